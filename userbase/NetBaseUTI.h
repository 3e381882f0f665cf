// The user base kept in its ".profils" file: the stored form of each of its
// tables, the file base that creates them by the version of the file, and
// the product a file must come from.
//
// A stored record refers to other articles by their Ident, never by article
// number; the stored tables turn one into the other as they read and write.
#pragma once

#include "database/commands/NetBaseTrans.h"
#include "database/persistence/ChiffreurBase.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/NotifieursBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(NetBaseUTI, RS_VersionTropAncienne, u"La version de la base utilisateurs est trop ancienne.")
QL_RESSOURCE(NetBaseUTI, RS_Decalage, u"décalage")
QL_RESSOURCE(NetBaseUTI, RS_DecalageNombreArticles, u"décalage entre nombre d'articles")
QL_RESSOURCE(NetBaseUTI, RS_Version12Illisible, u"Version 12 de la base utilisateurs devenue illisible.")
QL_RESSOURCE(NetBaseUTI, RS_UtilisateursNonLus_S,
             u"Les utilisateurs d'une base utilisateurs de version %s ne peuvent pas être lus par cette version.")
QL_RESSOURCE(NetBaseUTI, RS_ArticleInexistantPourGenre_S, u"Article %s inexistant pour le genre")

// The version the user base writes in its file header.
inline const TypeVersion VersionFichierProfils{13};
// First word of a table's count trailer.
inline constexpr uint32_t MarqueDonneesVolatiles = 0x01020304;

// A stored table of the user base.
class TNetXiBaseUtilisateurs : public TNetXiTrans {
  QL_OBJET_SERIALISABLE(TNetXiBaseUtilisateurs, TNetXiTrans)
public:
  explicit TNetXiBaseUtilisateurs(const TypeCreationNetXi& ACreation);

  TBaseXiUTI* BaseUTI() const { return FBaseUTI; }
  void DefinirInterventions(IInterventionsBaseUtilisateurs* AInterventions) { FInterventions = AInterventions; }

  // The count trailer (marker and number of articles) and, for the server
  // tables, their run states.  A wrong marker or count stops the reading.
  virtual void EcrireDonneesVolatiles(IFormatter* AFormateur);
  virtual void LireDonneesVolatiles(IFormatter* AFormateur);

protected:
  // References: an Ident read from the file into the article number of
  // ACible, and back.  A required reference that is 0, or one ACible does
  // not hold, gives 0 and an error in AErreur.
  uint32_t NumeroDe(TRef<IErreur>& AErreur, TXiClientServeur_* ACible, uint32_t AIdent, bool ARequis = true);
  uint32_t IdentDe(TRef<IErreur>& AErreur, TXiClientServeur_* ACible, uint32_t ANumero, bool ARequis = true);
  void EnChiffree(TypeChaineChiffree& AResultat, const TypeNetChaineChiffree& AValeur) {
    EnChaineChiffree(AResultat, AValeur);
  }

  TRef<IInterventionsBaseUtilisateurs> FInterventions;

private:
  TBaseXiUTI* FBaseUTI;  // not owned
};

// A stored table whose in-memory record is T and stored record N.
template <class T, class N> class TNetXiBaseUtilisateursType : public TNetXiBaseUtilisateurs {
public:
  using TNetXiBaseUtilisateurs::TNetXiBaseUtilisateurs;
  using TypeArticle = T;
  using TypeStocke = N;

  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<N>());
  }
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    TRef<IErreur> erreur;
    ConvertirDepuisNet(erreur, *static_cast<const N*>(ADonnees), *static_cast<T*>(AArticle));
    return erreur;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    TRef<IErreur> erreur;
    N& stocke = *static_cast<N*>(ADonnees);
    stocke = N{};
    ConvertirVersNet(erreur, *static_cast<const T*>(AArticle), stocke);
    return erreur;
  }

protected:
  virtual void ConvertirDepuisNet(TRef<IErreur>& AErreur, const N& ANet, T& AArticle) = 0;
  // Only the current form writes: a base is always written in it.
  virtual void ConvertirVersNet(TRef<IErreur>&, const T&, N&) {}
};

// --- stored records of the current version ----------------------------------------------------

struct TypeNetCompteExpediteur {
  uint32_t Ident = 0;
  TypeLoginOffusque Nom;
  TypeNetChaineChiffree Adresse;
  TypeNetChaineChiffree CleRecuperation;
  bool EstPartage = false;
};
QL_CHAMPS(TypeNetCompteExpediteur, Ident, Nom, Adresse, CleRecuperation, EstPartage)

struct TypeNetFamilleBU {
  uint32_t Ident = 0;
  TGUID GUID;
  String Nom;
  TypeGenresFamillesBU GenresFamilles;
};
QL_CHAMPS(TypeNetFamilleBU, Ident, GUID, Nom, GenresFamilles)

struct TypeNetGroupeUtilisateurs {
  uint32_t Ident = 0;
  String Nom;
  uint32_t Autorisations = 0;  // the ordinal of TypeGenreAutorisation
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee{};
  TBytes Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = TypeOrigineCreationGroupeUtilisateur::OCGU_Utilisateur;
};
QL_CHAMPS(TypeNetGroupeUtilisateurs, Ident, Nom, Autorisations, ConnexionAutorisee, Droits, DeconnexionAuto,
          DelaiDeconnexion, OrigineCreation)

struct TypeNetModeleServeurDonnees {
  uint32_t Ident = 0;
  String NomModeleServeurDonnees;
};
QL_CHAMPS(TypeNetModeleServeurDonnees, Ident, NomModeleServeurDonnees)

struct TypeNetNotificationApplicative {
  uint32_t Ident = 0;
  TypeGenreNotificationApplicative GenreNotifApp = TypeGenreNotificationApplicative::GNotifApp_ModifCours;
  TypeNetChaineChiffree Titre;
  TypeNetChaineChiffree Message;
  TDateTime DateExpiration = 0;
  TDateTime DateCreation = 0;
};
QL_CHAMPS(TypeNetNotificationApplicative, Ident, GenreNotifApp, Titre, Message, DateExpiration, DateCreation)

struct TypeNetPaysBU {
  uint32_t Ident = 0;
  String Code;
  String Nom;
  String Nationalite;
};
QL_CHAMPS(TypeNetPaysBU, Ident, Code, Nom, Nationalite)

// Same fields, same order as the in-memory record.
using TypeNetPolitiqueSecurite = TypePolitiqueSecurite;

struct TypeNetRegionBU {
  uint32_t Ident = 0;
  String Nom;
};
QL_CHAMPS(TypeNetRegionBU, Ident, Nom)

struct TypeNetVilleBU {
  uint32_t Ident = 0;
  String Nom;
};
QL_CHAMPS(TypeNetVilleBU, Ident, Nom)

// Two arrays of ten values no longer used, written as zeros.
struct TypeNetReserveServeur {
  std::array<uint32_t, 10> Premier{};
  std::array<uint32_t, 10> Second{};
};
QL_CHAMPS(TypeNetReserveServeur, Premier, Second)

struct TypeNetServeurDonnees {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;
  String FichierBase;
  TypeNetReserveServeur Reserve;
  TypeParametresPublication ParametresPublication;
};
QL_CHAMPS(TypeNetServeurDonnees, Ident, GUID, NomSysteme, NomPublie, FichierBase, Reserve, ParametresPublication)

struct TypeNetServeurSecondaire {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = TypeGenreServeurSecondaire::GSS_ServeurHttp;
  uint32_t IdentServeurDonnees = 0;
  TypeParametresPublication ParametresPublication;
};
QL_CHAMPS(TypeNetServeurSecondaire, Ident, GUID, NomPublie, Genre, IdentServeurDonnees, ParametresPublication)

struct TypeNetSousFamilleBU {
  uint32_t Ident = 0;
  TGUID GUID;
  String Nom;
  uint32_t IdentFamille = 0;
};
QL_CHAMPS(TypeNetSousFamilleBU, Ident, GUID, Nom, IdentFamille)

struct TypeNetUtilisateurServeurDonnees {
  uint32_t Ident = 0;
  TGUID Identifiant;
  String Nom;
  uint32_t IdentServeurDonnees = 0;
};
QL_CHAMPS(TypeNetUtilisateurServeurDonnees, Ident, Identifiant, Nom, IdentServeurDonnees)

struct TypeNetUtilisateur {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  TypeSecretAuthentification SecretAuthentification;
  TypeNetGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;   // an Ident, as the two below
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
QL_CHAMPS(TypeNetUtilisateur, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite, Nom, Prenom,
          SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3, Adresse4, CodePostal,
          NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
          AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
          DateGenerationMotDePasseTelechargementCertificat)

// The user as the versions 11 to 12 stored it (B), and 8.0.5 to 10 (C):
// the current layout with an older secret.
struct TypeNetUtilisateurAvant_13_0 {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin SecretAuthentification;
  TypeNetGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
QL_CHAMPS(TypeNetUtilisateurAvant_13_0, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite, Nom,
          Prenom, SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3, Adresse4,
          CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
          AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
          DateGenerationMotDePasseTelechargementCertificat)

struct TypeNetUtilisateurAvant_11_0 {
  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantExpirationMDP SecretAuthentification;
  TypeNetGestionDoubleAuthentification GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
QL_CHAMPS(TypeNetUtilisateurAvant_11_0, Ident, FonctionsUtilisateur, CaracteristiquesUtilisateur, Civilite, Nom,
          Prenom, SecretAuthentification, GestionDoubleAuthentification, Adresse1, Adresse2, Adresse3, Adresse4,
          CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable,
          AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
          DateGenerationMotDePasseTelechargementCertificat)

struct TypeNetAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentServeurDonnees = 0;
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
};
QL_CHAMPS(TypeNetAffectationUtilisateur, Ident, IdentServeurDonnees, IdentUtilisateur, IdentGroupeUtilisateurs)

struct TypeNetCibleNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t IdentNotificationApplicative = 0;
  uint32_t IdentUtilisateur = 0;
  bool Lu = false;
};
QL_CHAMPS(TypeNetCibleNotificationApplicative, Ident, IdentNotificationApplicative, IdentUtilisateur, Lu)

struct TypeNetContexteNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t IdentNotificationApplicative = 0;
  TypeGenreContexteNotifApp GenreContexte = TypeGenreContexteNotifApp::GContexteNotif_Utilisateur;
  uint32_t IdentContexte = 0;
  TBytes Info;
};
QL_CHAMPS(TypeNetContexteNotificationApplicative, Ident, IdentNotificationApplicative, GenreContexte, IdentContexte,
          Info)

struct TypeNetIdSourceIdentifiant {
  uint32_t Ident = 0;
  uint32_t IdentUtilisateur = 0;
  TypeSrcIdentifiant SourceIdentifiant = TypeSrcIdentifiant::SI_WsFed;
  TypeLoginOffusque Identifiant;
};
QL_CHAMPS(TypeNetIdSourceIdentifiant, Ident, IdentUtilisateur, SourceIdentifiant, Identifiant)

struct TypeNetInformationsExpediteur {
  uint32_t Ident = 0;
  uint32_t IdentUtilisateur = 0;
  TypeNetChaineChiffree AdresseReponse;
  uint32_t IdentCompteExpediteur = 0;
  bool TousEnCopieCachee = false;
  bool EnvoyerSurLeServeur = false;
  bool Utilise = false;
  bool AUneQuestionSecrete = false;
  uint32_t IdentServeurDonnees = 0;
  TypeGenreUtilisateur GenreUtilisateur = TypeGenreUtilisateur::GU_BaseUti;
};
QL_CHAMPS(TypeNetInformationsExpediteur, Ident, IdentUtilisateur, AdresseReponse, IdentCompteExpediteur,
          TousEnCopieCachee, EnvoyerSurLeServeur, Utilise, AUneQuestionSecrete, IdentServeurDonnees,
          GenreUtilisateur)

struct TypeNetModeleAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentModeleServeurDonnees = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
  uint32_t IdentUtilisateur = 0;
  bool Synchronise = false;
};
QL_CHAMPS(TypeNetModeleAffectationUtilisateur, Ident, IdentModeleServeurDonnees, IdentGroupeUtilisateurs,
          IdentUtilisateur, Synchronise)

struct TypeNetRelationFamilleBU {
  uint32_t Ident = 0;
  TypeGenreFamilleBU GenreElement = TypeGenreFamilleBU::GFBU_Utilisateur;
  uint32_t IdentElement = 0;
  uint32_t IdentFamille = 0;
  uint32_t IdentSousFamille = 0;
};
QL_CHAMPS(TypeNetRelationFamilleBU, Ident, GenreElement, IdentElement, IdentFamille, IdentSousFamille)

struct TypeNetSourceConnexionConnue {
  uint32_t Ident = 0;
  uint32_t IdentUtilisateur = 0;
  TypeGenreSourceConnexion Genre = TypeGenreSourceConnexion::GSC_ClientLourd;
  TypeNetChaineChiffree IdentifiantSysteme;
  TypeNetChaineChiffree LibelleSysteme;
  TypeNetChaineChiffree LibelleSaisi;
  TDateTime DatePremiereConnexion = 0;
  TDateTime DateDerniereConnexion = 0;
};
QL_CHAMPS(TypeNetSourceConnexionConnue, Ident, IdentUtilisateur, Genre, IdentifiantSysteme, LibelleSysteme,
          LibelleSaisi, DatePremiereConnexion, DateDerniereConnexion)

// --- stored tables of the current version -----------------------------------------------------

#define QL_NET_TABLE_UTI(NomClasse, TypeT, TypeN)                                                        \
  using NomClasse##_Base = TNetXiBaseUtilisateursType<TypeT, TypeN>;                                    \
  class NomClasse : public NomClasse##_Base {                                                           \
    QL_OBJET_SERIALISABLE(NomClasse, NomClasse##_Base)                                                  \
  public:                                                                                               \
    using NomClasse##_Base::NomClasse##_Base;                                                           \
                                                                                                        \
  protected:                                                                                            \
    void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeN& ANet, TypeT& AArticle) override;       \
    void ConvertirVersNet(TRef<IErreur>& AErreur, const TypeT& AArticle, TypeN& ANet) override;        \
  };

QL_NET_TABLE_UTI(TNetCompteExpediteur, TypeCompteExpediteur, TypeNetCompteExpediteur)
QL_NET_TABLE_UTI(TNetFamilleBU, TypeFamilleBU, TypeNetFamilleBU)
QL_NET_TABLE_UTI(TNetGroupeUtilisateurs, TypeGroupeUtilisateurs, TypeNetGroupeUtilisateurs)
QL_NET_TABLE_UTI(TNetModeleServeurDonnees, TypeModeleServeurDonnees, TypeNetModeleServeurDonnees)
QL_NET_TABLE_UTI(TNetNotificationApplicativeUTI, TypeNotificationApplicativeCP, TypeNetNotificationApplicative)
QL_NET_TABLE_UTI(TNetPaysBU, TypePaysBU, TypeNetPaysBU)
QL_NET_TABLE_UTI(TNetPolitiqueSecurite, TypePolitiqueSecurite, TypeNetPolitiqueSecurite)
QL_NET_TABLE_UTI(TNetRegionBU, TypeRegionBU, TypeNetRegionBU)
QL_NET_TABLE_UTI(TNetSousFamilleBU, TypeSousFamilleBU, TypeNetSousFamilleBU)
QL_NET_TABLE_UTI(TNetUtilisateurServeurDonnees, TypeUtilisateurServeurDonnees, TypeNetUtilisateurServeurDonnees)
QL_NET_TABLE_UTI(TNetVilleBU, TypeVilleBU, TypeNetVilleBU)
QL_NET_TABLE_UTI(TNetAffectationUtilisateur, TypeAffectationUtilisateur, TypeNetAffectationUtilisateur)
QL_NET_TABLE_UTI(TNetCibleNotificationApplicative, TypeCibleNotificationApplicative,
                 TypeNetCibleNotificationApplicative)
QL_NET_TABLE_UTI(TNetContexteNotificationApplicative, TypeContexteNotificationApplicative,
                 TypeNetContexteNotificationApplicative)
QL_NET_TABLE_UTI(TNetIdSourceIdentifiant, TypeIdSourceIdentifiant, TypeNetIdSourceIdentifiant)
QL_NET_TABLE_UTI(TNetInformationsExpediteur, TypeInformationsExpediteur, TypeNetInformationsExpediteur)
QL_NET_TABLE_UTI(TNetModeleAffectationUtilisateur, TypeModeleAffectationUtilisateur,
                 TypeNetModeleAffectationUtilisateur)
QL_NET_TABLE_UTI(TNetRelationFamilleBU, TypeRelationFamilleBU, TypeNetRelationFamilleBU)
QL_NET_TABLE_UTI(TNetSourceConnexionConnue, TypeSourceConnexionConnue, TypeNetSourceConnexionConnue)

#undef QL_NET_TABLE_UTI

// The users: every stored form from 8.0.5 on shares its layout but for the
// secret; the forms differ in which enciphered values were stored under the
// sensitive keys.
struct TypeSensibilitesUtilisateur {
  bool DoubleAuthentification = true;
  bool Email = true;
  bool Telephones = true;
  // A double authentication that no longer deciphers is reset.
  bool ReinitialiserDoubleAuthentificationIllisible = false;
};

template <class N> class TNetUtilisateurLu : public TNetXiBaseUtilisateursType<TypeUtilisateur, N> {
public:
  using TNetXiBaseUtilisateursType<TypeUtilisateur, N>::TNetXiBaseUtilisateursType;

protected:
  // Everything but the secret.
  void LireUtilisateur(TRef<IErreur>& E, const N& ANet, TypeUtilisateur& A, const TypeSensibilitesUtilisateur& S);
};

#define QL_NET_UTILISATEUR_ANCIEN(NomClasse, TypeN)                                                      \
  class NomClasse : public TNetUtilisateurLu<TypeN> {                                                   \
    QL_OBJET_SERIALISABLE(NomClasse, TNetUtilisateurLu<TypeN>)                                          \
  public:                                                                                               \
    using TNetUtilisateurLu<TypeN>::TNetUtilisateurLu;                                                  \
                                                                                                        \
  protected:                                                                                            \
    void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeN& ANet, TypeUtilisateur& AArticle) override; \
  };

class TNetUtilisateur : public TNetUtilisateurLu<TypeNetUtilisateur> {
  QL_OBJET_SERIALISABLE(TNetUtilisateur, TNetUtilisateurLu<TypeNetUtilisateur>)
public:
  using TNetUtilisateurLu<TypeNetUtilisateur>::TNetUtilisateurLu;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeNetUtilisateur& ANet, TypeUtilisateur& AArticle) override;
  void ConvertirVersNet(TRef<IErreur>& AErreur, const TypeUtilisateur& AArticle, TypeNetUtilisateur& ANet) override;
};
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_13_0, TypeNetUtilisateurAvant_13_0)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_11_0, TypeNetUtilisateurAvant_11_0)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_12, TypeNetUtilisateurAvant_11_0)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_11, TypeNetUtilisateurAvant_11_0)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_10, TypeNetUtilisateurAvant_11_0)
#undef QL_NET_UTILISATEUR_ANCIEN

// The users of a version whose stored form this version does not read:
// opening such a file stops instead of loading users it would misread.
class TNetUtilisateurNonLu : public TNetXiBaseUtilisateursType<TypeUtilisateur, TypeNetUtilisateur> {
  QL_OBJET_SERIALISABLE(TNetUtilisateurNonLu, TNetXiBaseUtilisateurs)
public:
  using TNetXiBaseUtilisateursType<TypeUtilisateur, TypeNetUtilisateur>::TNetXiBaseUtilisateursType;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeNetUtilisateur& ANet, TypeUtilisateur& AArticle) override;
};

// The two server tables add their run states after the count trailer.
using TNetServeurDonnees_Base = TNetXiBaseUtilisateursType<TypeServeurDonnees, TypeNetServeurDonnees>;
class TNetServeurDonnees : public TNetServeurDonnees_Base {
  QL_OBJET_SERIALISABLE(TNetServeurDonnees, TNetServeurDonnees_Base)
public:
  using TNetServeurDonnees_Base::TNetServeurDonnees_Base;
  void EcrireDonneesVolatiles(IFormatter* AFormateur) override;
  void LireDonneesVolatiles(IFormatter* AFormateur) override;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeNetServeurDonnees& ANet,
                          TypeServeurDonnees& AArticle) override;
  void ConvertirVersNet(TRef<IErreur>& AErreur, const TypeServeurDonnees& AArticle,
                        TypeNetServeurDonnees& ANet) override;
};

using TNetServeurSecondaire_Base = TNetXiBaseUtilisateursType<TypeServeurSecondaire, TypeNetServeurSecondaire>;
class TNetServeurSecondaire : public TNetServeurSecondaire_Base {
  QL_OBJET_SERIALISABLE(TNetServeurSecondaire, TNetServeurSecondaire_Base)
public:
  using TNetServeurSecondaire_Base::TNetServeurSecondaire_Base;
  void EcrireDonneesVolatiles(IFormatter* AFormateur) override;
  void LireDonneesVolatiles(IFormatter* AFormateur) override;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeNetServeurSecondaire& ANet,
                          TypeServeurSecondaire& AArticle) override;
  void ConvertirVersNet(TRef<IErreur>& AErreur, const TypeServeurSecondaire& AArticle,
                        TypeNetServeurSecondaire& ANet) override;
};

// --- the file base -------------------------------------------------------------------------------

class TNetBaseUTI : public TNetBaseTrans {
  QL_CLASSE(TNetBaseUTI, TNetBaseTrans)
public:
  using TNetBaseTrans::TNetBaseTrans;

  TBaseXiUTI* BaseUTI() const { return dynamic_cast<TBaseXiUTI*>(BaseXi()); }

  // The product a file header must name, and the other ones taken (0 to 31).
  void DefinirProduit(uint8_t AProduitAttendu, uint32_t AProduitsAcceptes);
  bool ProduitAccepte(uint8_t AProduit) const;
  bool AccepteProduitEcrivain(TypeProduitQuorlin AProduit) override {
    return ProduitAccepte(static_cast<uint8_t>(AProduit));
  }
  int32_t ControlerFichier(IListeNetFormatterClass* AListe, int32_t ACodeEntete, const TClasseNetFormatter* AClasse,
                           const TypeVersion& AVersionFichier, uint8_t AGenreFichier,
                           TRef<IResultat>& AErreur) override;
  void InstancierTables() override;
  // The user base's own numbering, whatever the application's version: it is
  // what the header carries and what newer files are refused by.
  TypeVersion GetVersionLogiciel() override { return VersionFichierProfils; }

  void DefinirInterventions(IInterventionsBaseUtilisateurs* AInterventions) { FInterventions = AInterventions; }

  // The run states of the data servers, then of the secondary servers.
  void EcrireEtatsServeurs(IFormatter* AFormateur);
  void LireEtatsServeurs(IFormatter* AFormateur);

  TNetXiBaseUtilisateurs* TableStockee(const String& ANom);

protected:
  TNetBase* NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                             IPersonnalisationNetBase* APersonnalisation,
                             IInformationApplication* AInfoApplication) override;

private:
  uint8_t FProduitAttendu = 4;
  uint32_t FProduitsAcceptes = 0;
  TRef<IInterventionsBaseUtilisateurs> FInterventions;
};

} // namespace Quorlin
