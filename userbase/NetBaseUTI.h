// The user base kept in its ".profils" file: the stored form of each of its
// tables, the file base that creates them by the version of the file, and
// the product a file must come from.
//
// A stored record refers to other articles by their Ident, never by article
// number; the stored tables turn one into the other as they read and write.
#pragma once

#include "database/commands/NetBaseTrans.h"
#include "database/persistence/ChiffreurBase.h"
#include "database/persistence/DictionnaireConvertisseurs.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/NotifieursBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(NetBaseUTI, RS_VersionTropAncienne, u"La version de la base utilisateurs est trop ancienne.")
QL_RESSOURCE(NetBaseUTI, RS_Decalage, u"décalage")
QL_RESSOURCE(NetBaseUTI, RS_DecalageNombreArticles, u"décalage entre nombre d'articles")
QL_RESSOURCE(NetBaseUTI, RS_Version12Illisible, u"Version 12 de la base utilisateurs devenue illisible.")
QL_RESSOURCE(NetBaseUTI, RS_ArticleInexistantPourGenre_S, u"Article %s inexistant pour le genre")

// The version the user base writes in its file header.
inline const TypeVersion VersionFichierProfils{13};
// The product whose files the controller's user base reads.
inline constexpr uint8_t ProduitBaseUtilisateursControleur = 4;
// First word of a table's count trailer.
inline constexpr uint32_t MarqueDonneesVolatiles = 0x01020304;

// A stored table of the user base.
class TNetXiBaseUtilisateurs : public TNetXiTrans {
  QL_OBJET_SERIALISABLE(TNetXiBaseUtilisateurs, TNetXiTrans)
public:
  explicit TNetXiBaseUtilisateurs(const TypeCreationNetXi& ACreation);

  TBaseXiUTI* BaseUTI() const { return FBaseUTI; }
  void DefinirInterventions(IInterventionsBaseUtilisateurs* AInterventions) { FInterventions = AInterventions; }
  // The base's converters while a file of another version is read.
  TDictionnaireConvertisseurs* Convertisseurs() const { return FConvertisseurs; }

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

// The groups before 9.0.0 kept one rights set per client, and before 8.0.4
// an Office 365 identifier too.
template <bool AIdentO365> struct TypeNetGroupeUtilisateursAncien {
  uint32_t Ident = 0;
  String Nom;
  uint32_t Autorisations = 0;
  TypeConnexionAutoriseeGenreClientMetier ConnexionAutorisee{};
  TypeDroitsGenreClientMetierAvant_9_0_0 Droits{};
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  uint32_t IdentO365 = 0;
  TypeOrigineCreationGroupeUtilisateur OrigineCreation = TypeOrigineCreationGroupeUtilisateur::OCGU_Utilisateur;
};
template <bool O> void QlDeclarerType(TypeNetGroupeUtilisateursAncien<O>*, TInfoType& a) {
  using T = TypeNetGroupeUtilisateursAncien<O>;
  a.Nom = u"TypeNetGroupeUtilisateurs";
  a.Genre = TypeGenreType::tkRecord;
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, Ident, Nom, Autorisations, ConnexionAutorisee, Droits, DeconnexionAuto,
                 DelaiDeconnexion)
  if constexpr (O) QL_CHAMP_ACCES_(T, IdentO365)
  QL_CHAMP_ACCES_(T, OrigineCreation)
}
using TypeNetGroupeUtilisateursAvant_9_0_0 = TypeNetGroupeUtilisateursAncien<false>;
using TypeNetGroupeUtilisateursAvant_8_0_4 = TypeNetGroupeUtilisateursAncien<true>;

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

// The servers: the forms before 8.0.3 kept the ports of their publication
// as texts (P: TypeParametresPublicationV1).
template <class P> struct TypeNetServeurDonneesForme {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;
  String FichierBase;
  TypeNetReserveServeur Reserve;
  P ParametresPublication;
};
template <class P> void QlDeclarerType(TypeNetServeurDonneesForme<P>*, TInfoType& a) {
  using T = TypeNetServeurDonneesForme<P>;
  a.Nom = u"TypeNetServeurDonnees";
  a.Genre = TypeGenreType::tkRecord;
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, Ident, GUID, NomSysteme, NomPublie, FichierBase, Reserve, ParametresPublication)
}
using TypeNetServeurDonnees = TypeNetServeurDonneesForme<TypeParametresPublication>;
using TypeNetServeurDonneesAvant_8_0_3 = TypeNetServeurDonneesForme<TypeParametresPublicationV1>;

template <class P> struct TypeNetServeurSecondaireForme {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = TypeGenreServeurSecondaire::GSS_ServeurHttp;
  uint32_t IdentServeurDonnees = 0;
  P ParametresPublication;
};
template <class P> void QlDeclarerType(TypeNetServeurSecondaireForme<P>*, TInfoType& a) {
  using T = TypeNetServeurSecondaireForme<P>;
  a.Nom = u"TypeNetServeurSecondaire";
  a.Genre = TypeGenreType::tkRecord;
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, Ident, GUID, NomPublie, Genre, IdentServeurDonnees, ParametresPublication)
}
using TypeNetServeurSecondaire = TypeNetServeurSecondaireForme<TypeParametresPublication>;
using TypeNetServeurSecondaireAvant_8_0_3 = TypeNetServeurSecondaireForme<TypeParametresPublicationV1>;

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

// --- the users' stored forms ---------------------------------------------------------------------

// A field a stored form of the users does not have.
struct TypeChampAbsent {};

// Every form of the users from 7.0.1 on: one layout, which differs by the
// secret S, the double-authentication record G (TypeChampAbsent: none), the
// characteristics and the Office 365 identifier.  A field the form does not
// have is neither read nor written.
template <class S, class G, bool ACaracteristiques, bool AIdentO365> struct TypeNetUtilisateurForme {
  static constexpr bool AvecCaracteristiques = ACaracteristiques;
  static constexpr bool AvecIdentO365 = AIdentO365;
  using TypeSecret = S;
  using TypeDoubleAuthentification = G;

  uint32_t Ident = 0;
  TypeFonctionsUtilisateur FonctionsUtilisateur;
  TypeCaracteristiquesUtilisateur CaracteristiquesUtilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  S SecretAuthentification;
  G GestionDoubleAuthentification;
  TypeNetChaineChiffree Adresse1;
  TypeNetChaineChiffree Adresse2;
  TypeNetChaineChiffree Adresse3;
  TypeNetChaineChiffree Adresse4;
  TypeNetChaineChiffree CodePostal;
  uint32_t NumeroVille = 0;  // an Ident, as the two below
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  TypeNetChaineChiffreeSensible Email;
  TypeNetTelephoneChiffreSensible TelephoneFixe;
  TypeNetTelephoneChiffreSensible TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};

template <class S, class G, bool C, bool O>
void QlDeclarerType(TypeNetUtilisateurForme<S, G, C, O>*, TInfoType& a) {
  using T = TypeNetUtilisateurForme<S, G, C, O>;
  a.Nom = u"TypeNetUtilisateur";
  a.Genre = TypeGenreType::tkRecord;
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, Ident, FonctionsUtilisateur)
  if constexpr (C) QL_CHAMP_ACCES_(T, CaracteristiquesUtilisateur)
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, Civilite, Nom, Prenom, SecretAuthentification)
  if constexpr (!std::is_same_v<G, TypeChampAbsent>) QL_CHAMP_ACCES_(T, GestionDoubleAuthentification)
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, Adresse1, Adresse2, Adresse3, Adresse4, CodePostal, NumeroVille, NumeroRegion,
                 NumeroPays, Email, TelephoneFixe, TelephonePortable)
  if constexpr (O) QL_CHAMP_ACCES_(T, IdentO365)
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, AutorisationAccesConsoleHebergement, MotDePasseTelechargementCertificat,
                 DateGenerationMotDePasseTelechargementCertificat)
}

using TypeNetUtilisateur =
    TypeNetUtilisateurForme<TypeSecretAuthentification, TypeNetGestionDoubleAuthentification, true, false>;
// Versions 11 to 12: the secret without the login's double hash.
using TypeNetUtilisateurAvant_13_0 = TypeNetUtilisateurForme<TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin,
                                                             TypeNetGestionDoubleAuthentification, true, false>;
// 8.0.5 to 10: the secret without the date an expired password was told.
using TypeNetUtilisateurAvant_11_0 = TypeNetUtilisateurForme<TypeNetSecretAuthentificationAvantExpirationMDP,
                                                             TypeNetGestionDoubleAuthentification, true, false>;
using TypeNetUtilisateurAvant_8_0_5 = TypeNetUtilisateurForme<TypeNetSecretAuthentificationAvantExpirationMDP,
                                                              TypeNetGestionDoubleAuthentificationAvantPINTemporaire,
                                                              true, false>;
using TypeNetUtilisateurAvant_8_0_4 = TypeNetUtilisateurForme<TypeNetSecretAuthentificationAvantExpirationMDP,
                                                              TypeNetGestionDoubleAuthentificationAvantPINTemporaire,
                                                              true, true>;
using TypeNetUtilisateurAvant_8_0_2 = TypeNetUtilisateurForme<TypeNetSecretAuthentificationAvantExpirationMDP,
                                                              TypeNetGestionDoubleAuthentification, false, true>;
using TypeNetUtilisateurAvant_8_0_0 =
    TypeNetUtilisateurForme<TypeNetSecretAuthentificationAvantExpirationMDP, TypeChampAbsent, false, true>;

// The kind of user before 7.0.1; its functions came from it.
QL_ENUMERATION(TypeOldGenreUtilisateur, OGU_SuperAdministrateur, OGU_Invite, OGU_ENT, OGU_SSO, OGU_Standard)

// A phone number stored in clear before 7.0.1.
struct TypeNetTelephoneEnClair {
  String FIndicatif;
  String FNumero;
};
QL_CHAMPS(TypeNetTelephoneEnClair, FIndicatif, FNumero)

// Before 7.0.1 the postal and contact data were stored in clear.
struct TypeNetUtilisateurAvant_7_0_1 {
  uint32_t Ident = 0;
  TypeOldGenreUtilisateur GenreUtilisateur = TypeOldGenreUtilisateur::OGU_Standard;
  String Civilite;
  String Nom;
  String Prenom;
  TypeNetSecretAuthentificationAvantExpirationMDP SecretAuthentification;
  bool AdminPotentiel = false;
  String Adresse1;
  String Adresse2;
  String Adresse3;
  String Adresse4;
  String CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  String Email;
  TypeNetTelephoneEnClair TelephoneFixe;
  TypeNetTelephoneEnClair TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
QL_CHAMPS(TypeNetUtilisateurAvant_7_0_1, Ident, GenreUtilisateur, Civilite, Nom, Prenom, SecretAuthentification,
          AdminPotentiel, Adresse1, Adresse2, Adresse3, Adresse4, CodePostal, NumeroVille, NumeroRegion, NumeroPays,
          Email, TelephoneFixe, TelephonePortable, IdentO365, AutorisationAccesConsoleHebergement,
          MotDePasseTelechargementCertificat, DateGenerationMotDePasseTelechargementCertificat)

// Before 6.0.1 the password itself was kept, obfuscated.
struct TypeNetUtilisateurAvant_6_0_1 {
  uint32_t Ident = 0;
  TypeOldGenreUtilisateur GenreUtilisateur = TypeOldGenreUtilisateur::OGU_Standard;
  String Civilite;
  String Nom;
  String Prenom;
  TypeLoginOffusque LoginUtilisateur;
  TypeMotDePasseOffusque MotDePasse;
  bool MasquerMdP = false;
  bool MDPTemporaire = false;
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  String Adresse1;
  String Adresse2;
  String Adresse3;
  String Adresse4;
  String CodePostal;
  uint32_t NumeroVille = 0;
  uint32_t NumeroRegion = 0;
  uint32_t NumeroPays = 0;
  String Email;
  TypeNetTelephoneEnClair TelephoneFixe;
  TypeNetTelephoneEnClair TelephonePortable;
  uint32_t IdentO365 = 0;
  bool AutorisationAccesConsoleHebergement = false;
  TypeMotDePasseOffusque MotDePasseTelechargementCertificat;
  TDateTime DateGenerationMotDePasseTelechargementCertificat = 0;
};
QL_CHAMPS(TypeNetUtilisateurAvant_6_0_1, Ident, GenreUtilisateur, Civilite, Nom, Prenom, LoginUtilisateur, MotDePasse,
          MasquerMdP, MDPTemporaire, MDPModifiable, AdminPotentiel, Adresse1, Adresse2, Adresse3, Adresse4,
          CodePostal, NumeroVille, NumeroRegion, NumeroPays, Email, TelephoneFixe, TelephonePortable, IdentO365,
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

// Same fields, read the same way.
using TypeNetNotificationApplicativeAvant_8_0_6 = TypeNetNotificationApplicative;
class TNetNotificationApplicativeUTIAvant_8_0_6 : public TNetNotificationApplicativeUTI {
  QL_OBJET_SERIALISABLE(TNetNotificationApplicativeUTIAvant_8_0_6, TNetNotificationApplicativeUTI)
public:
  using TNetNotificationApplicativeUTI::TNetNotificationApplicativeUTI;
};

// The groups before 9.0.0: the product's rights conversion receives the
// rights of each client when the group cannot take them as its own.
template <class N>
class TNetGroupeUtilisateursAncienLu : public TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, N> {
public:
  using TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, N>::TNetXiBaseUtilisateursType;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const N& ANet, TypeGroupeUtilisateurs& AArticle) override;
};

#define QL_NET_GROUPE_ANCIEN(NomClasse, TypeN)                                                           \
  class NomClasse : public TNetGroupeUtilisateursAncienLu<TypeN> {                                      \
    QL_OBJET_SERIALISABLE(NomClasse, TNetGroupeUtilisateursAncienLu<TypeN>)                             \
  public:                                                                                               \
    using TNetGroupeUtilisateursAncienLu<TypeN>::TNetGroupeUtilisateursAncienLu;                        \
  };
QL_NET_GROUPE_ANCIEN(TNetGroupeUtilisateursAvant_9_0_0, TypeNetGroupeUtilisateursAvant_9_0_0)
QL_NET_GROUPE_ANCIEN(TNetGroupeUtilisateursAvant_8_0_4, TypeNetGroupeUtilisateursAvant_8_0_4)
#undef QL_NET_GROUPE_ANCIEN

// The rights conversion after a group is read: an administration group
// always, the others when the file is older than what the base writes.
void ConvertirDroitsGroupeLu(TNetBase* ANetBase, IInterventionsBaseUtilisateurs* AInterventions,
                             TypeGroupeUtilisateurs& AGroupe, const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits);

// The users.  The forms from 7.0.1 on differ, beyond their layout, in which
// enciphered values were stored under the sensitive keys.
struct TypeSensibilitesUtilisateur {
  bool DoubleAuthentification = true;
  bool Email = true;
  bool Telephones = true;
  // A double authentication that no longer deciphers is reset.
  bool ReinitialiserDoubleAuthentificationIllisible = false;
};

QL_RESSOURCE(NetBaseUTI, RS_GenreUtilisateurAbandonne, u"Ne gère plus ce genre d'utilisateur")
QL_RESSOURCE(NetBaseUTI, RS_UtilisateurSupprimeConversion_DSS,
             u"Base utilisateurs d'une version antérieure à 8.0.9 : utilisateur %d (%s %s) supprimé à la conversion.")

// Raised by a conversion to drop the article being read.
QL_EXCEPTION(EArticleAIgnorer, Exception)

// What every stored form of the users holds alike.
template <class N> class TNetUtilisateurStocke : public TNetXiBaseUtilisateursType<TypeUtilisateur, N> {
public:
  using TNetXiBaseUtilisateursType<TypeUtilisateur, N>::TNetXiBaseUtilisateursType;

protected:
  // The places (optional references) and the last fields.
  void LirePlacesEtCertificat(TRef<IErreur>& E, const N& ANet, TypeUtilisateur& A);
};

template <class N> class TNetUtilisateurLu : public TNetUtilisateurStocke<N> {
public:
  using TNetUtilisateurStocke<N>::TNetUtilisateurStocke;

protected:
  void LireUtilisateur(TRef<IErreur>& E, const N& ANet, TypeUtilisateur& A, const TypeSensibilitesUtilisateur& S);
};

// Which values each form stored under the sensitive keys.
inline constexpr TypeSensibilitesUtilisateur SensibilitesUtilisateurActuelles{};
inline constexpr TypeSensibilitesUtilisateur SensibilitesUtilisateurTelephonesNormaux{true, true, false, false};
inline constexpr TypeSensibilitesUtilisateur SensibilitesUtilisateurContactsNormaux{true, false, false, false};
inline constexpr TypeSensibilitesUtilisateur SensibilitesUtilisateurToutNormal{false, false, false, false};
// The double authentication of 8.0.5 to 8.0.9 may no longer decipher.
inline constexpr TypeSensibilitesUtilisateur SensibilitesUtilisateurAvant_8_0_10{false, false, false, true};

#define QL_NET_UTILISATEUR_ANCIEN(NomClasse, TypeN, Sensibilites)                                        \
  class NomClasse : public TNetUtilisateurLu<TypeN> {                                                   \
    QL_OBJET_SERIALISABLE(NomClasse, TNetUtilisateurLu<TypeN>)                                          \
  public:                                                                                               \
    using TNetUtilisateurLu<TypeN>::TNetUtilisateurLu;                                                  \
                                                                                                        \
  protected:                                                                                            \
    void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeN& ANet, TypeUtilisateur& AArticle) override { \
      LireUtilisateur(AErreur, ANet, AArticle, Sensibilites);                                           \
    }                                                                                                   \
  };

class TNetUtilisateur : public TNetUtilisateurLu<TypeNetUtilisateur> {
  QL_OBJET_SERIALISABLE(TNetUtilisateur, TNetUtilisateurLu<TypeNetUtilisateur>)
public:
  using TNetUtilisateurLu<TypeNetUtilisateur>::TNetUtilisateurLu;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeNetUtilisateur& ANet, TypeUtilisateur& AArticle) override {
    LireUtilisateur(AErreur, ANet, AArticle, SensibilitesUtilisateurActuelles);
  }
  void ConvertirVersNet(TRef<IErreur>& AErreur, const TypeUtilisateur& AArticle, TypeNetUtilisateur& ANet) override;
};
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_13_0, TypeNetUtilisateurAvant_13_0, SensibilitesUtilisateurActuelles)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_11_0, TypeNetUtilisateurAvant_11_0, SensibilitesUtilisateurActuelles)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_12, TypeNetUtilisateurAvant_11_0,
                          SensibilitesUtilisateurTelephonesNormaux)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_11, TypeNetUtilisateurAvant_11_0,
                          SensibilitesUtilisateurContactsNormaux)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_10, TypeNetUtilisateurAvant_11_0,
                          SensibilitesUtilisateurAvant_8_0_10)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_5, TypeNetUtilisateurAvant_8_0_5, SensibilitesUtilisateurToutNormal)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_4, TypeNetUtilisateurAvant_8_0_4, SensibilitesUtilisateurToutNormal)
QL_NET_UTILISATEUR_ANCIEN(TNetUtilisateurAvant_8_0_2, TypeNetUtilisateurAvant_8_0_2, SensibilitesUtilisateurToutNormal)
#undef QL_NET_UTILISATEUR_ANCIEN

// Before 8.0.0, the historical administrator was known by its login alone.
class TNetUtilisateurAvant_8_0_0 : public TNetUtilisateurLu<TypeNetUtilisateurAvant_8_0_0> {
  QL_OBJET_SERIALISABLE(TNetUtilisateurAvant_8_0_0, TNetUtilisateurLu<TypeNetUtilisateurAvant_8_0_0>)
public:
  using TNetUtilisateurLu<TypeNetUtilisateurAvant_8_0_0>::TNetUtilisateurLu;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeNetUtilisateurAvant_8_0_0& ANet,
                          TypeUtilisateur& AArticle) override;
};

// The forms before 7.0.1: the functions came from a kind of user, and the
// kinds no longer handled drop the user.
template <class N> class TNetUtilisateurGenreAncien : public TNetUtilisateurStocke<N> {
public:
  using TNetUtilisateurStocke<N>::TNetUtilisateurStocke;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const N& ANet, TypeUtilisateur& AArticle) override;
  // Everything but the secret; raises EArticleAIgnorer for a kind dropped.
  void LireUtilisateurAncien(TRef<IErreur>& E, const N& ANet, TypeUtilisateur& A);
  virtual void LireSecret(const N& ANet, TypeUtilisateur& A) = 0;
};

class TNetUtilisateurAvant_7_0_1 : public TNetUtilisateurGenreAncien<TypeNetUtilisateurAvant_7_0_1> {
  QL_OBJET_SERIALISABLE(TNetUtilisateurAvant_7_0_1, TNetUtilisateurGenreAncien<TypeNetUtilisateurAvant_7_0_1>)
public:
  using TNetUtilisateurGenreAncien<TypeNetUtilisateurAvant_7_0_1>::TNetUtilisateurGenreAncien;

protected:
  void LireSecret(const TypeNetUtilisateurAvant_7_0_1& ANet, TypeUtilisateur& A) override;
};

class TNetUtilisateurAvant_6_0_1 : public TNetUtilisateurGenreAncien<TypeNetUtilisateurAvant_6_0_1> {
  QL_OBJET_SERIALISABLE(TNetUtilisateurAvant_6_0_1, TNetUtilisateurGenreAncien<TypeNetUtilisateurAvant_6_0_1>)
public:
  using TNetUtilisateurGenreAncien<TypeNetUtilisateurAvant_6_0_1>::TNetUtilisateurGenreAncien;

protected:
  void LireSecret(const TypeNetUtilisateurAvant_6_0_1& ANet, TypeUtilisateur& A) override;
};

// Run once a base older than 8.0.9 is loaded: deletes the users of Ident 5
// and, when asked, 7, which those versions created for their own use.  Each
// deletion is written to the system's log.
class TConvertisseurUtilisateurAvant8_0_9_0 : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
  QL_CLASSE(TConvertisseurUtilisateurAvant8_0_9_0, TObjetInterfacable)
public:
  // Owned by the converters' dictionary, not by its references.
  TConvertisseurUtilisateurAvant8_0_9_0(TBaseXiUTI* ABase, bool AAvecIdent7)
      : TImplemente(false), FBase(ABase), FAvecIdent7(AAvecIdent7) {}

  TRef<IErreur> Traiter() override {
    SupprimerUtilisateurs();
    return nullptr;
  }
  void SupprimerUtilisateurs();

protected:
  // Through the users service, which also deletes what depends on the user.
  virtual void SupprimerUtilisateur(uint32_t ANumero);

private:
  void SupprimerUtilisateurIdent(uint32_t AIdent);

  TBaseXiUTI* FBase;  // not owned
  bool FAvecIdent7;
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

// The servers before 8.0.3: read only, and their state block is the count
// trailer alone.
using TNetServeurDonneesAvant_8_0_3_Base =
    TNetXiBaseUtilisateursType<TypeServeurDonnees, TypeNetServeurDonneesAvant_8_0_3>;
class TNetServeurDonneesAvant_8_0_3 : public TNetServeurDonneesAvant_8_0_3_Base {
  QL_OBJET_SERIALISABLE(TNetServeurDonneesAvant_8_0_3, TNetServeurDonneesAvant_8_0_3_Base)
public:
  using TNetServeurDonneesAvant_8_0_3_Base::TNetServeurDonneesAvant_8_0_3_Base;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeNetServeurDonneesAvant_8_0_3& ANet,
                          TypeServeurDonnees& AArticle) override;
};

using TNetServeurSecondaireAvant_8_0_3_Base =
    TNetXiBaseUtilisateursType<TypeServeurSecondaire, TypeNetServeurSecondaireAvant_8_0_3>;
class TNetServeurSecondaireAvant_8_0_3 : public TNetServeurSecondaireAvant_8_0_3_Base {
  QL_OBJET_SERIALISABLE(TNetServeurSecondaireAvant_8_0_3, TNetServeurSecondaireAvant_8_0_3_Base)
public:
  using TNetServeurSecondaireAvant_8_0_3_Base::TNetServeurSecondaireAvant_8_0_3_Base;

protected:
  void ConvertirDepuisNet(TRef<IErreur>& AErreur, const TypeNetServeurSecondaireAvant_8_0_3& ANet,
                          TypeServeurSecondaire& AArticle) override;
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
  // After the reading: the interventions bring the content up to date.
  TRef<IResultat> VerifierApresLecture(IProgression* AProgression) override;
  // Whether the conversion of a base older than 8.0.9 also deletes the user
  // of Ident 7: only for the product that created it.
  virtual bool SupprimeAussiUtilisateur7();
  // The converter run after a base older than 8.0.9 is loaded.
  virtual TObjetInterfacable* CreerConvertisseurUtilisateurs(bool AAvecIdent7) {
    return Nouveau<TConvertisseurUtilisateurAvant8_0_9_0>(BaseUTI(), AAvecIdent7);
  }

  // The run states of the data servers, then of the secondary servers.
  void EcrireEtatsServeurs(IFormatter* AFormateur);
  void LireEtatsServeurs(IFormatter* AFormateur);

  TNetXiBaseUtilisateurs* TableStockee(const String& ANom);

protected:
  TNetBase* NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                             IPersonnalisationNetBase* APersonnalisation,
                             IInformationApplication* AInfoApplication) override;

private:
  uint8_t FProduitAttendu = ProduitBaseUtilisateursControleur;
  uint32_t FProduitsAcceptes = 0;
  TRef<IInterventionsBaseUtilisateurs> FInterventions;
};

} // namespace Quorlin
