// A small persisted base for the tests and benchmarks of base files: groups,
// and accounts that refer to their group by Ident and hold an enciphered
// address and a sensitive enciphered password; its persisted tables, its
// instantiator, and an asymmetric manager whose keys are reproducible.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "database/bases/BaseXi.h"
#include "database/bases/VerificateurBase.h"
#include "database/commands/CommandeModification.h"
#include "database/persistence/CustomNetDonnee.h"
#include "database/persistence/FichierNetBase.h"
#include "database/persistence/InstanciateurBase.h"
#include "database/persistence/NetBase.h"
#include "database/persistence/NetDatabaseFormatter.h"
#include "database/persistence/NetXi.h"
#include "database/store/AccesDisqueMft.h"
#include "database/tables/InfosChamps.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Erreur.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "serialisation/BinaryFormatter.h"
#include "security/Chiffreur.h"

#include <map>
#include <memory>
#include <random>

namespace EssaiComptes {

using namespace Quorlin;

// A stand-in for the holder of the asymmetric keys: the "sealed" data A is
// the keys in the clear behind a marker, the certificate reference one byte;
// keys are drawn from a seeded generator.  For tests only.
class TGestionAsymReproductible
    : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique> {
  QL_CLASSE(TGestionAsymReproductible, TObjetInterfacable)
public:
  uint32_t Graine = 7;
  int32_t Generations = 0;
  int32_t Ouvertures = 0;

  void GetRotationClesSymetriques(bool& AActive, int32_t& APeriode) override {
    AActive = false;
    APeriode = 0;
  }
  void GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                          TypeStrategieCertificatChiffrement, TBytes& AEmpreinte,
                                          TypeTableauChiffreurs& AChiffreurs, TBytes& ABlocClient,
                                          TBytes& ABlocSAV) override {
    std::mt19937 alea(Graine + static_cast<uint32_t>(Generations++));
    TBytes cles;
    for (int32_t i = 0; i < 2; ++i)
      for (int32_t n : {ATailleCles[i], ATailleIV})
        for (int32_t k = 0; k < n; ++k) cles.push_back(static_cast<uint8_t>(alea()));
    ABlocClient = DonneesA(cles);
    Ouvrir(ABlocClient, ATailleCles, ATailleIV, AChiffreurs);
    AEmpreinte = {'C'};
    ABlocSAV.clear();
  }
  void DechiffrerBlocClient(int32_t, const TBytes&, const TBytes& AContenu, const TypeTableauTailleCles& ATailleCles,
                            int32_t ATailleIV, TBytes& AEmpreinte, TDateTime& ADate,
                            TypeTableauChiffreurs& AChiffreurs) override {
    ++Ouvertures;
    Ouvrir(AContenu, ATailleCles, ATailleIV, AChiffreurs);
    AEmpreinte = {'C'};
    ADate = 0;
  }
  void DechiffrerBlocSAV(int32_t, const TBytes&, const TypeTableauTailleCles&, int32_t,
                         TypeTableauChiffreurs&) override {
    throw EExceptionBaseSAVPerimee(Res(RS_BaseSAVPerimee));
  }
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes&, const TypeTableauTailleCles&, int32_t, TDateTime) override {
    return {};
  }
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement, const TBytes& AContenuChiffreClient, const TBytes&,
                            const TypeTableauTailleCles&, int32_t, TBytes&) override {
    return AContenuChiffreClient;
  }
  bool StrategieNecessiteRechiffrement(const TBytes&, TypeStrategieCertificatChiffrement) override { return false; }
  bool EstDansUnContexteEmploye() override { return false; }

  // "A" then the keys and vectors of both ciphers.
  static TBytes DonneesA(const TBytes& ACles) {
    TBytes a{'A'};
    a.insert(a.end(), ACles.begin(), ACles.end());
    return a;
  }

private:
  static void Ouvrir(const TBytes& AContenu, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                     TypeTableauChiffreurs& AChiffreurs) {
    size_t p = 1;
    for (int32_t i = 0; i < 2; ++i) {
      TBytes cle(AContenu.begin() + p, AContenu.begin() + p + ATailleCles[i]);
      p += ATailleCles[i];
      TBytes iv(AContenu.begin() + p, AContenu.begin() + p + ATailleIV);
      p += ATailleIV;
      AChiffreurs[i] = CreerChiffreurAesCbc(cle, iv);
    }
  }
};

// --- the base of tables ------------------------------------------------------------------------

struct TypeGroupeCompte {
  uint32_t Ident = 0;
  String Nom;
};
QL_CHAMPS(TypeGroupeCompte, Ident, Nom)

struct TypeCompte {
  uint32_t Ident = 0;
  String Login;
  String Nom;
  String Prenom;
  uint32_t Groupe = 0;  // Ident of a group, 0 for none
  TypeChaineChiffree Email;
  TypeChaineChiffreeSensible MotDePasse;
  int32_t Profil = 0;
  double DateCreation = 0;
  String Commentaire;
};
QL_CHAMPS(TypeCompte, Ident, Login, Nom, Prenom, Groupe, Email, MotDePasse, Profil, DateCreation, Commentaire)

class TTableGroupesComptes : public TXiClientServeur<TypeGroupeCompte> {
  QL_CLASSE(TTableGroupesComptes, TXiClientServeur<TypeGroupeCompte>)
public:
  TIndexType<TypeGroupeCompte> ParNom = CreerIndex({u"Nom"}, true);
};

class TTableComptes : public TXiClientServeur<TypeCompte> {
  QL_CLASSE(TTableComptes, TXiClientServeur<TypeCompte>)
public:
  explicit TTableComptes(TTableGroupesComptes* AGroupes) : FGroupes(AGroupes) {}
  TIndexType<TypeCompte> ParLogin = CreerIndex({u"Login"}, true);

  void DeclarerReferencements() override {
    AjouterReferencement(
        TReferencementSimple::CreateParIdent(this, GetInfosChamps().GetInfoChamp(u"Groupe"), FGroupes, true));
  }

private:
  TTableGroupesComptes* FGroupes;
};

class TBaseComptes : public TBaseXi {
  QL_CLASSE(TBaseComptes, TBaseXi)
public:
  TBaseComptes() : TBaseXi(0) {}
  void CreerTables() override {
    Groupes = Nouveau<TTableGroupesComptes>();
    AjouterTable(Groupes);
    Comptes = Nouveau<TTableComptes>(Groupes);
    AjouterTable(Comptes);
  }
  TTableGroupesComptes* Groupes = nullptr;
  TTableComptes* Comptes = nullptr;
};

// --- the persisted tables ------------------------------------------------------------------------

struct TypeGroupeCompteNet {
  uint32_t Ident = 0;
  String Nom;
};
QL_CHAMPS(TypeGroupeCompteNet, Ident, Nom)

struct TypeCompteNet {
  uint32_t Ident = 0;
  String Login;
  String Nom;
  String Prenom;
  uint32_t Groupe = 0;
  TypeNetChaineChiffree Email;
  TypeNetChaineChiffreeSensible MotDePasse;
  int32_t Profil = 0;
  double DateCreation = 0;
  String Commentaire;
};
QL_CHAMPS(TypeCompteNet, Ident, Login, Nom, Prenom, Groupe, Email, MotDePasse, Profil, DateCreation, Commentaire)

// Changes made through a table land in it directly (no journal): the
// persisted table numbers the Idents and opens the work session.
class TNetXiEssai : public TNetXi {
  QL_OBJET_SERIALISABLE(TNetXiEssai, TNetXi)
public:
  using TNetXi::TNetXi;
  // The base's states as the table was told them.
  std::vector<int> EtatsEntres, EtatsQuittes;
  void SurEntreeEtatBase(uint8_t AEtat) override { EtatsEntres.push_back(AEtat); }
  void SurSortieEtatBase(uint8_t AEtat) override { EtatsQuittes.push_back(AEtat); }
  uint32_t Creer(void* AContenu) override {
    TXiClientServeur_* t = Table();
    t->EcrireIdent(AContenu, t->ProchainIdent());
    const uint32_t n = t->Ajouter(AContenu);
    if (n == 0) {
      t->SetDernierIdent(t->DernierIdent() - 1);
      throw EExceptionCreationImpossible(t);
    }
    if (SessionDeTravail()) SessionDeTravail()->OuvrirSession();
    return n;
  }
  bool Modifier(uint32_t ANumero, const void* AContenu) override {
    const bool ok = Table()->ModifierAvecControle(ANumero, AContenu, true);
    if (ok && SessionDeTravail()) SessionDeTravail()->OuvrirSession();
    return ok;
  }
  bool Supprimer(const std::vector<uint32_t>& ANumeros) override {
    const bool ok = Table()->Supprimer(ANumeros);
    if (ok && SessionDeTravail()) SessionDeTravail()->OuvrirSession();
    return ok;
  }
};

class TNetGroupesComptes : public TNetXiEssai {
  QL_OBJET_SERIALISABLE(TNetGroupesComptes, TNetXiEssai)
public:
  using TNetXiEssai::TNetXiEssai;
  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<TypeGroupeCompteNet>());
  }
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    const auto& p = *static_cast<const TypeGroupeCompteNet*>(ADonnees);
    auto& g = *static_cast<TypeGroupeCompte*>(AArticle);
    g.Ident = p.Ident;
    g.Nom = p.Nom;
    return nullptr;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    const auto& g = *static_cast<const TypeGroupeCompte*>(AArticle);
    auto& p = *static_cast<TypeGroupeCompteNet*>(ADonnees);
    p.Ident = g.Ident;
    p.Nom = g.Nom;
    return nullptr;
  }
};

class TNetComptes : public TNetXiEssai {
  QL_OBJET_SERIALISABLE(TNetComptes, TNetXiEssai)
public:
  using TNetXiEssai::TNetXiEssai;
  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<TypeCompteNet>());
  }
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    const auto& p = *static_cast<const TypeCompteNet*>(ADonnees);
    auto& c = *static_cast<TypeCompte*>(AArticle);
    c.Ident = p.Ident;
    c.Login = p.Login;
    c.Nom = p.Nom;
    c.Prenom = p.Prenom;
    c.Groupe = p.Groupe;
    EnChaineChiffree(c.Email, p.Email);
    EnChaineChiffreeSensible(c.MotDePasse, p.MotDePasse, true);
    c.Profil = p.Profil;
    c.DateCreation = p.DateCreation;
    c.Commentaire = p.Commentaire;
    return nullptr;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    const auto& c = *static_cast<const TypeCompte*>(AArticle);
    auto& p = *static_cast<TypeCompteNet*>(ADonnees);
    p.Ident = c.Ident;
    p.Login = c.Login;
    p.Nom = c.Nom;
    p.Prenom = c.Prenom;
    p.Groupe = c.Groupe;
    p.Email.DepuisChaineChiffree(c.Email);
    p.MotDePasse.DepuisChaineChiffree(c.MotDePasse);
    p.Profil = c.Profil;
    p.DateCreation = c.DateCreation;
    p.Commentaire = c.Commentaire;
    return nullptr;
  }
};

// --- a block that commands change ---------------------------------------------------------------

class TCommandeCompteur;

// One counter; the commands addressed to it set it.
class TNetDonneeCompteur : public TCustomNetDonnee {
  QL_OBJET_SERIALISABLE(TNetDonneeCompteur, TCustomNetDonnee)
public:
  explicit TNetDonneeCompteur(TNetBase* ABase) : TCustomNetDonnee(ABase, u"COMPTEUR", ABase) {}
  int32_t Valeur = 0;
  int32_t CommandesAppliquees = 0;
  // Writing the block fails with an error result.
  bool EchecEcriture = false;

  TRef<IResultat> LireEnteteDonnee(IFormatter*, TypeClasseFormatSerialisation) override { return nullptr; }
  TRef<IResultat> LireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    Valeur = AFormateur->LireInt32();
    return nullptr;
  }
  TRef<IResultat> EcrireEnteteDonnee(IFormatter*, TypeClasseFormatSerialisation) override { return nullptr; }
  TRef<IResultat> EcrireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur->EcrireInt32(Valeur);
    return EchecEcriture ? TRef<IResultat>(CreerErreur(u"compteur illisible").Get()) : nullptr;
  }
  void AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) override;
};

class TCommandeCompteur : public TCommandeModification {
  QL_OBJET_SERIALISABLE(TCommandeCompteur, TCommandeModification)
public:
  TCommandeCompteur() = default;
  TCommandeCompteur(TNetDonneeCompteur* ABloc, int32_t AValeur)
      : TCommandeModification(ABloc, {TypeActionCommandeSerialisee::ACS_EcritureDansFichier}), Valeur(AValeur) {}
  int32_t Valeur = 0;

  void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TCommandeModification::EcrireContenu(AFormateur, AFormat);
    AFormateur->EcrireInt32(Valeur);
  }
  void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TCommandeModification::LireContenu(AFormateur, AFormat);
    Valeur = AFormateur->LireInt32();
  }
};

// Readers of command records find the class by its name from the start.
inline const bool GCommandeCompteurDeclaree = (TCommandeCompteur::MetaInfoClasse(), true);

inline void TNetDonneeCompteur::AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) {
  AResultat = nullptr;
  Valeur = dynamic_cast<TCommandeCompteur&>(*ACommande).Valeur;
  ++CommandesAppliquees;
}

// --- the persisted base and its instantiator ------------------------------------------------------

class TNetBaseComptes : public TNetBase {
  QL_CLASSE(TNetBaseComptes, TNetBase)
public:
  using TNetBase::TNetBase;
  // The accounts' records are enciphered whole.
  static inline bool ComptesChiffres = true;

  void InstancierTables() override {
    TNetBase::InstancierTables();
    DeclarerDonnee(&CreerNetDonnee<TNetGroupesComptes>, &TTableGroupesComptes::Classe(), u"GROUPES", TypeVersion{2020},
                   40, false, false, TypeSensibiliteDonnees::SD_Normale);
    DeclarerDonnee(&CreerNetDonnee<TNetComptes>, &TTableComptes::Classe(), u"COMPTES", TypeVersion{2020}, 300, false,
                   ComptesChiffres, TypeSensibiliteDonnees::SD_Sensible);
    AjouterDonnee(Nouveau<TNetDonneeParametresBase>(this));
    AjouterDonnee(Nouveau<TNetDonneeCompteur>(this));
  }
  TNetDonneeCompteur* Compteur() { return static_cast<TNetDonneeCompteur*>(TrouverDonnee(u"COMPTEUR")); }
  // The product the base takes files from (PQL_NONASSIGNE: any).
  TypeProduitQuorlin ProduitAccepte = TypeProduitQuorlin::PQL_NONASSIGNE;
  bool AccepteProduitEcrivain(TypeProduitQuorlin AProduit) override {
    return ProduitAccepte == TypeProduitQuorlin::PQL_NONASSIGNE || AProduit == ProduitAccepte;
  }
  int32_t ControlerFichier(IListeNetFormatterClass* AListe, int32_t ACodeEntete, const TClasseNetFormatter* AClasse,
                           const TypeVersion& AVersionFichier, uint8_t AGenreFichier, TRef<IResultat>& AErreur) override {
    const int32_t r = TNetBase::ControlerFichier(AListe, ACodeEntete, AClasse, AVersionFichier, AGenreFichier, AErreur);
    return r == 0 && ACodeEntete == CodeEnteteLu ? 1 : r;
  }

protected:
  TNetBase* NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                             IPersonnalisationNetBase* APersonnalisation,
                             IInformationApplication* AInfoApplication) override {
    return Nouveau<TNetBaseComptes>(AGenre, ABaseXi, AOptions, APersonnalisation, AInfoApplication);
  }
};

// Accounts whose group is gone are deleted when correction is asked.
class TVerificateurComptes : public TVerificateurBase {
  QL_CLASSE(TVerificateurComptes, TVerificateurBase)
public:
  using TVerificateurBase::TVerificateurBase;

protected:
  void DeclarerVerificateursTables() override {
    auto* base = static_cast<TBaseComptes*>(FBaseXi);
    auto* v = Nouveau<TVerificateurTable>(FBaseXi, base->Comptes, false);
    v->DeclarerCorrecteurReference(Nouveau<TCorrecteurSuppression>(u"Groupe"));
    AjouterVerificateurTable(v);
  }
};

inline TRef<IInformationApplication> InformationEssai(const TypeVersion& AVersion = TypeVersion{2026, 1, 5}) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, AVersion,
      TypePlateforme::win64, TypePaysDistribution::BELGIQUE, 0));
}

class TInstanciateurComptes : public TCustomInstanciateurBase {
  QL_CLASSE(TInstanciateurComptes, TCustomInstanciateurBase)
public:
  explicit TInstanciateurComptes(IInformationApplication* AInfo = nullptr, IGestionChiffrementAsymSecretChiffrementSymetrique* AAsym = nullptr)
      : TCustomInstanciateurBase(AInfo ? AInfo : InformationEssai().Get(), nullptr),
        Asym(AAsym ? AAsym : Nouveau<TGestionAsymReproductible>()) {}

  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> Asym;
  std::shared_ptr<TAccesDisqueMft> Acces;  // nil: the system's
  bool AvecVerificateur = false;
  bool Correction = false;
  uint8_t OptionsBase = 0;
  // The user database's file classes in place of the outbox's.
  bool FichiersProfils = false;

  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseComptes>();
    ANetBase = Nouveau<TNetBaseComptes>(AGenre, ABaseXi, OptionsBase, this, FInfoApplication.Get());
  }
  TRef<IListeNetFormatterClass> CreerListeFormatters() override {
    if (FichiersProfils) return TRef<IListeNetFormatterClass>(Nouveau<TListeNetFormatterClassBaseUtilisateurs>(Asym.Get()));
    return TRef<IListeNetFormatterClass>(Nouveau<TListeNetFormatterClassBaseBBEE>(Asym.Get()));
  }
  TRef<IFichierNetBase> CreerFichierNetBase(TNetBase* ABase) override {
    auto* fichier = Nouveau<TFichierNetBase>(ABase, u".bee");
    if (Acces) fichier->DefinirAccesDisque(Acces);
    return TRef<IFichierNetBase>(fichier);
  }
  TRef<IInterlocuteur> GetInterlocuteurReference() override { return nullptr; }
  TVerificateurBase* CreerVerificateur(TBaseXi* ABaseXi) override {
    if (!AvecVerificateur) return nullptr;
    auto* v = Nouveau<TVerificateurComptes>(ABaseXi, true, nullptr);
    v->DemanderCorrection(Correction);
    return v;
  }
};

// A base and its base of tables, freed in that order.
struct TBaseComptesOuverte {
  TRef<TInstanciateurComptes> Instanciateur;
  TBaseXi* BaseXi = nullptr;
  TNetBase* Base = nullptr;

  explicit TBaseComptesOuverte(TInstanciateurComptes* AInstanciateur = nullptr)
      : Instanciateur(AInstanciateur ? AInstanciateur : Nouveau<TInstanciateurComptes>()) {
    Instanciateur->InstancierBase(0, BaseXi, Base);
  }
  ~TBaseComptesOuverte() {
    Base->Liberer();
    delete BaseXi;
  }
  TBaseComptesOuverte(const TBaseComptesOuverte&) = delete;
  TBaseComptesOuverte& operator=(const TBaseComptesOuverte&) = delete;

  TBaseComptes* Tables() const { return static_cast<TBaseComptes*>(BaseXi); }
  TNetDonneeCompteur* Compteur() const { return static_cast<TNetBaseComptes*>(Base)->Compteur(); }
  // One "CMD" record setting the counter.
  TypeCommandeSerialisee CommandeCompteur(int32_t AValeur) const {
    TCommandeCompteur commande(Compteur(), AValeur);
    TBytesStream flux;
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> binaire(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    std::unique_ptr<TNetFormatter, TLibereurObjet> formateur(
        Base->ListeFormatters()->GetClasseEcriture()->Creer(binaire.get(), nullptr));
    formateur->SetContexte(Base->ContexteSerialisation().Get());
    TRef<IResultat> r;
    formateur->EcrireCommande(r, &commande);
    formateur.reset();
    binaire.reset();
    return TypeCommandeSerialisee{flux.ExtraireBytes(), commande.Actions()};
  }
  TFichierNetBase* Fichier() const { return static_cast<TFichierNetBase*>(Base->GetFichierNetBase().Get()); }

  uint32_t AjouterGroupe(const String& ANom) {
    TypeGroupeCompte g;
    g.Nom = ANom;
    Tables()->Groupes->CreerArticle(g);
    return g.Ident;
  }
  uint32_t AjouterCompte(int32_t AIndice, uint32_t AGroupe) {
    TTableComptes* t = Tables()->Comptes;
    TypeCompte c;
    c.Login = Format(u"login%d", {AIndice});
    c.Nom = Format(u"Nom de famille numéro %d", {AIndice});
    c.Prenom = u"Prénom";
    c.Groupe = AGroupe;
    c.Email = t->Chiffrer(Format(u"utilisateur%d@etablissement.example", {AIndice}));
    c.MotDePasse = t->ChiffrerSensible(Format(u"secret-%d", {AIndice}));
    c.Profil = AIndice % 7;
    c.DateCreation = 45000.5 + AIndice;
    c.Commentaire = u"Compte créé par l'import de rentrée, classe de seconde, option latin et théâtre.";
    t->CreerArticle(c);
    return c.Ident;
  }
};

// The content of a base by Ident, enciphered fields deciphered.
inline std::map<uint32_t, String> ContenuParIdent(TBaseComptesOuverte& ABase) {
  std::map<uint32_t, String> r;
  TBaseComptes* b = ABase.Tables();
  for (uint32_t n : b->Groupes->GetNumeros()) {
    const TypeGroupeCompte& g = b->Groupes->Donnees(n);
    r[g.Ident] = u"G " + g.Nom;
  }
  for (uint32_t n : b->Comptes->GetNumeros()) {
    const TypeCompte& c = b->Comptes->Donnees(n);
    r[0x80000000u | c.Ident] = Format(u"C %s|%s|%s|%d|%s|%s|%d|%s|%s",
                                      {c.Login, c.Nom, c.Prenom, int32_t(c.Groupe), b->Dechiffrer(c.Email),
                                       b->DechiffrerSensible(c.MotDePasse), c.Profil,
                                       FloatToStr(c.DateCreation), c.Commentaire});
  }
  return r;
}

} // namespace EssaiComptes
