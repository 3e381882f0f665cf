// The controller's user base and settings as a test or a benchmark prepares
// them in its working folder before a start: the same instantiator and keys
// as the controller's.
#pragma once

#include "application/tests/DossierFixeEssai.h"
#include "database/commands/I_BaseTrans.h"
#include "programs/controller/ApplicationRoduruzivaVN.h"
#include "security/GestionChiffrementAsymServeur.h"
#include "security/Hachage.h"
#include "serialisation/ContexteSerialisation.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "sessions/GestionChiffrementAsymSecretChiffrementSymetriqueServeur.h"
#include "database/commands/ExceptionNet.h"
#include "database/commands/NetBaseTrans.h"
#include "database/persistence/NetBase.h"
#include "platform/rtl/Encodage.h"
#include "serialisation/BinaryFormatter.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace BaseControleurEssai {

using namespace Quorlin;
namespace fs = std::filesystem;

inline TRef<IInformationApplication> InformationControleurEssai() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2));
}

// The base of the working folder, opened as the controller opens it; each
// change saved whole.
class TBaseControleurEssai {
public:
  // AEnregistrer: saved once read as the controller's start saves it (whole
  // when the file needs it).
  explicit TBaseControleurEssai(const fs::path& ADossierTravail, bool AEnregistrer = false) {
    TRef<IPersistanceEmpreinteCertificats> empreintes(Nouveau<TPersistanceEmpreinteCertificats>(nullptr));
    TRef<IInformationApplication> information = InformationControleurEssai();
    TRef<IDossierSpecial> dossier(Nouveau<EssaiDossiers::TDossierFixeEssai>(U(ADossierTravail.string())));
    FInstanciateur = CreerInstanciateurBaseControleur(information.Get(), dossier.Get(), empreintes.Get(), nullptr);
    FGestion = TRef<TGestionBaseUtilisateurs>(Nouveau<TGestionBaseUtilisateurs>(
        information.Get(), FInstanciateur.Get(), nullptr, nullptr, dossier.Get(), NomFichierBaseUtilisateursControleur,
        false));
    FGestion->CreerBase();
    Resultat = FGestion->OuvrirBase(AEnregistrer, false, false);
  }
  ~TBaseControleurEssai() { FGestion->LibererBase(); }

  // AAdminBasePotentiel: he may also administer the base from a console.
  void AjouterSuperAdministrateur(const String& ALogin, bool AAdminBasePotentiel = false) {
    TypeFonctionsUtilisateur fonctions{TypeFonctionUtilisateur::FU_UtilisateurBase,
                                       TypeFonctionUtilisateur::FU_SuperAdministrateur};
    if (AAdminBasePotentiel) fonctions.Inclure(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
    AjouterUtilisateur(ALogin, u"Administrateur", u"Premier", fonctions);
  }
  // A teacher with a password of his own.
  void AjouterEnseignant(const String& ALogin, const String& ANom) {
    AjouterUtilisateur(ALogin, ANom, u"Prénom",
                       {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_Enseignant});
  }
  // A user whose password is "Un-secret-1234", the file written whole.
  void AjouterUtilisateur(const String& ALogin, const String& ANom, const String& APrenom,
                          const TypeFonctionsUtilisateur& AFonctions) {
    TBaseXiUTI* base = FGestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeUtilisateur u;
    base->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = ANom;
    u.Prenom = APrenom;
    u.FonctionsUtilisateur = AFonctions;
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
    u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Un-secret-1234"));
    base->Utilisateur()->CreerArticle(u);
    t->Valider();
    FGestion->Enregistrer();
  }
  // The user's name set past the base's checks (a file another program
  // wrote), the file written whole.
  void ForcerNom(const String& ALogin, const String& ANom) {
    TBaseXiUTI* base = FGestion->BaseXiUTI();
    const uint32_t n = base->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(ALogin));
    const_cast<TypeUtilisateur*>(base->Utilisateur()->DonneesSiExiste(n))->Nom = ANom;
    FGestion->Enregistrer();
  }
  // AUtilisateurs teachers as a school's base holds them, in one
  // transaction, then the file written whole.
  void AjouterUtilisateurs(int32_t AUtilisateurs) {
    TBaseXiUTI* base = FGestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    for (int32_t i = 0; i < AUtilisateurs; ++i) {
      TypeUtilisateur u;
      base->Utilisateur()->InitialiserNouvelArticle(&u);
      u.Nom = Format(u"Nom de famille %d", {i});
      u.Prenom = u"Prénom";
      u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_Enseignant};
      u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(Format(u"login%d", {i})));
      base->Utilisateur()->CreerArticle(u);
    }
    t->Valider();
    FGestion->Enregistrer();
  }
  // That login's user gets that e-mail address, the file written whole.
  void AffecterEMail(const String& ALogin, const String& AAdresse) {
    TBaseXiUTI* base = FGestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeUtilisateur u = base->Utilisateur()->Get(NumeroParLogin(ALogin));
    u.Email = TypeChaineChiffreeSensible::CreateAvecFournisseur(AAdresse, base->GetFournisseurChiffreurs().Get());
    base->Utilisateur()->ModifierArticle(NumeroParLogin(ALogin), u);
    t->Valider();
    FGestion->Enregistrer();
  }
  // A data server of that GUID and system name, the file written whole; its
  // number.
  uint32_t AjouterServeurDonnees(const String& AGUID, const String& ANomSysteme) {
    TBaseXiUTI* base = FGestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeServeurDonnees s;
    base->ServeurDonnees()->InitialiserNouvelArticle(&s);
    s.GUID = AGUID;
    s.NomSysteme = ANomSysteme;
    const uint32_t numero = base->ServeurDonnees()->CreerArticle(s);
    t->Valider();
    FGestion->Enregistrer();
    return numero;
  }
  // A group whose users may open a rich client, the file written whole; its
  // number.
  uint32_t AjouterGroupe(const String& ANom, TypeGenreAutorisation AAutorisations) {
    TBaseXiUTI* base = FGestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeGroupeUtilisateurs g;
    base->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisations;
    g.ConnexionAutorisee[TypeGenreClientMetier::GCM_ORVIK] = true;
    const uint32_t numero = base->GroupeUtilisateurs()->CreerArticle(g);
    t->Valider();
    FGestion->Enregistrer();
    return numero;
  }
  // That login's user in that group on that data server, the file written
  // whole.
  void Affecter(const String& ALogin, uint32_t AServeurDonnees, uint32_t AGroupe) {
    TBaseXiUTI* base = FGestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeAffectationUtilisateur a;
    base->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    a.NumeroServeurDonnees = AServeurDonnees;
    a.NumeroGroupeUtilisateurs = AGroupe;
    a.NumeroUtilisateur = NumeroParLogin(ALogin);
    base->AffectationUtilisateur()->CreerArticle(a);
    t->Valider();
    FGestion->Enregistrer();
  }
  int32_t NbGroupes() const { return FGestion->BaseXiUTI()->GroupeUtilisateurs()->NbArticles(); }
  int32_t NbUtilisateurs() const { return FGestion->BaseXiUTI()->Utilisateur()->NbArticles(); }
  // The user of that login; 0 when there is none.
  uint32_t NumeroParLogin(const String& ALogin) const {
    return FGestion->BaseXiUTI()->Utilisateur()->NumeroParEmpreinteLogin(HacherSHA256(CalculerEmpreinteLogin(ALogin)));
  }
  String NomParLogin(const String& ALogin) const {
    TypeUtilisateur u;
    return FGestion->BaseXiUTI()->Utilisateur()->TryGetArticle(NumeroParLogin(ALogin), u) ? u.Nom : String();
  }
  // Whether that login's user has that password.
  bool MotDePasseEst(const String& ALogin, const String& AMotDePasse) const {
    TypeUtilisateur u;
    return FGestion->BaseXiUTI()->Utilisateur()->TryGetArticle(NumeroParLogin(ALogin), u) &&
           u.SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(AMotDePasse));
  }
  // The data server of that system name (Ident 0 when there is none).
  TypeServeurDonnees ServeurDonnees(const String& ANomSysteme) const {
    TXiServeurDonnees* serveurs = FGestion->BaseXiUTI()->ServeurDonnees();
    const uint32_t numero = serveurs->NumeroParNomSysteme(ANomSysteme);
    return numero ? serveurs->Get(numero) : TypeServeurDonnees{};
  }
  bool ASuperAdministrateur() const {
    return FGestion->BaseXiUTI()->Utilisateur()->ExisteSuperAdministrateurActif(false);
  }

  TGestionBaseUtilisateurs* Gestion() const { return FGestion.Get(); }

  int32_t Resultat = 0;

private:
  TRef<TInstanciateurBaseUTIVNRoduruziva> FInstanciateur;
  TRef<TGestionBaseUtilisateurs> FGestion;
};

// An empty base of the controller's kind, never written: a peer's copy
// whose serialisation context reads the controller's calls.
class TBaseVideEssai {
public:
  TBaseVideEssai() {
    TRef<IPersistanceEmpreinteCertificats> empreintes(Nouveau<TPersistanceEmpreinteCertificats>(nullptr));
    // No folder: no token file; no peer: no services.
    FInstanciateur = CreerInstanciateurBaseControleur(InformationControleurEssai().Get(), nullptr, empreintes.Get(),
                                                      nullptr);
    FInstanciateur->InstancierBase(0, FBaseXi, FNet);
    // Its tables are known once the base exists.
    FNet->CreerBase(U((FDossier / "copie.profils").string()), {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  }
  ~TBaseVideEssai() {
    FNet->Liberer();
    delete FBaseXi;
    std::error_code erreur;
    fs::remove_all(FDossier, erreur);
  }
  TBaseVideEssai(const TBaseVideEssai&) = delete;
  TBaseVideEssai& operator=(const TBaseVideEssai&) = delete;
  TRef<IContexteSerialisation> Contexte() const { return FNet->ContexteSerialisation(); }
  // Where the command streams of the controller's later changes are played.
  TNetBaseTrans* Net() const { return dynamic_cast<TNetBaseTrans*>(FNet); }
  // Becomes the base the controller's recovery service wrote for a peer;
  // emptied first, its tables kept (the peer's calls read against them).
  void Charger(const TBytes& AOctets) {
    FNet->FermerBase();
    TBytesStream flux(AOctets);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    TRef<IResultat> r =
        FNet->LireBaseDepuisStream(f.get(), nullptr, nullptr, OptionFluxPartiel | OptionFluxAgglomere, nullptr, nullptr);
    if (r && r->EstErreur()) throw EExceptionNet(r.Get());
  }
  // The number of that login's user in this copy; 0 when none.
  uint32_t NumeroParLogin(const String& ALogin) const {
    return static_cast<TBaseXiUTI*>(FBaseXi)->Utilisateur()->NumeroParEmpreinteLogin(
        HacherSHA256(CalculerEmpreinteLogin(ALogin)));
  }
  // The number of that data server in this copy; 0 when none.
  uint32_t NumeroServeurDonnees(const String& ANomSysteme) const {
    return static_cast<TBaseXiUTI*>(FBaseXi)->ServeurDonnees()->NumeroParNomSysteme(ANomSysteme);
  }

private:
  static fs::path DossierTemporaire() {
    std::string modele = (fs::temp_directory_path() / "quorlin-copie-XXXXXX").string();
    if (!::mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
    return modele;
  }

  fs::path FDossier = DossierTemporaire();
  TRef<TInstanciateurBaseUTIVNRoduruziva> FInstanciateur;
  TBaseXi* FBaseXi = nullptr;
  TNetBase* FNet = nullptr;
};

// The announcement's settings: off without a port, so that runs side by
// side do not fight for the default one.
inline std::string ParametresSignalementUdp(uint16_t APortUdp) {
  const std::string actif = APortUdp ? "true" : "false";
  return "<ServeurSignalementUdp><EcouterIpV4>" + actif + "</EcouterIpV4><EcouterIpV6>" + actif +
         "</EcouterIpV6><PortUdp>" + std::to_string(APortUdp) + "</PortUdp></ServeurSignalementUdp>";
}

// The controller's settings file: its TCP listening, its announcement, its
// administration group and the features switched on.
inline void EcrireParametres(const fs::path& ADossierTravail, uint16_t APort, const std::string& AGroupe,
                             const std::vector<std::string>& AFonctionnalites = {}, uint16_t APortUdp = 0) {
  std::ofstream f(ADossierTravail / "RoduruzivaVN.xcfg", std::ios::trunc);
  f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>"
    << "<ParametresConnexionServeur VERSION=\"2\"><PortTCP>" << APort
    << "</PortTCP><AdresseEcoute>127.0.0.1</AdresseEcoute>" << ParametresSignalementUdp(APortUdp)
    << "</ParametresConnexionServeur>"
    << "<GROUPEADMINISTRATION VERSION=\"1\">" << AGroupe << "</GROUPEADMINISTRATION>";
  if (!AFonctionnalites.empty()) {
    f << "<ACTIVATIONFONCTIONALITE VERSION=\"1\">";
    for (const std::string& id : AFonctionnalites) f << "<FONCTIONALITE identifiant=\"" << id << "\"/>";
    f << "</ACTIVATIONFONCTIONALITE>";
  }
  f << "</ROOT>\n";
}

} // namespace BaseControleurEssai
