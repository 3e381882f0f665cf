// What the tests and benchmarks of the links to controllers share, without
// the test framework: the console's ground (the interface's loop running the
// application's services, its wait, the message boxes answered by script,
// the dialogs of the links scripted), a lock that records what it is told, a
// session of the controller kind with nothing of its own, and the real
// controller on folders of its own.
#pragma once

#include "application/GestionTraitementDiffere.h"
#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/tests/OutilsCommunication.h"
#include "console/core/DialoguesServeurAdministre.h"
#include "application/OptionsWrapper.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "tests/support/BancControleur.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"
#include "platform/ihm/Application.h"
#include "ui/base/AttenteIhm.h"
#include "ui/base/ServicesInactiviteIhm.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "operations/update/ClientSvcMaj.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuorlinTest::ServeurAdministreEssai {

using namespace Quorlin;
namespace fs = std::filesystem;

// The login and password of the controllers' first super administrator.
inline constexpr const char16_t* KLoginAdmin = u"admin";
inline constexpr const char16_t* KMotDePasseAdmin = u"Un-secret-1234";

// The dialogs, answered from lists: an exhausted list cancels.
class TDialoguesEssai : public TImplemente<TObjetInterfacable, IDialoguesServeurAdministre> {
  QL_CLASSE(TDialoguesEssai, TObjetInterfacable)
public:
  struct TIdentifiants {
    String Login;
    String MotDePasse;
  };
  struct TNouvelUtilisateur {
    String Nom, Prenom, Login, MotDePasse;
  };

  bool SaisirLogin(const String& ALoginPropose, String& ALogin, String& AMotDePasse) override {
    LoginsProposes.push_back(ALoginPropose);
    if (Logins.empty()) return false;
    ALogin = Logins.front().Login;
    AMotDePasse = Logins.front().MotDePasse;
    Logins.erase(Logins.begin());
    return true;
  }
  bool SaisirNouvelUtilisateur(const String& ATitre, const String& AExplication, TypeOptionsGenerationMotDePasse,
                               int32_t, IInformationApplication*, String& ANom, String& APrenom, String& ALogin,
                               String& AMotDePasse) override {
    TitresNouvelUtilisateur.push_back(ATitre);
    Explication = AExplication;
    if (NouveauxUtilisateurs.empty()) return false;
    const TNouvelUtilisateur u = NouveauxUtilisateurs.front();
    NouveauxUtilisateurs.erase(NouveauxUtilisateurs.begin());
    ANom = u.Nom;
    APrenom = u.Prenom;
    ALogin = u.Login;
    AMotDePasse = u.MotDePasse;
    return true;
  }
  bool SaisirLibelles(const String& ATitre, String& ANom, String& ADescriptif) override {
    TitresLibelles.push_back(ATitre);
    if (!Libelles) return false;
    ANom = Libelles->first;
    ADescriptif = Libelles->second;
    return true;
  }
  bool EditerOptions(const String& ATitre, const std::vector<TOptionsWrapper*>& AWrappers,
                     std::vector<String>& AOptionsASauvegarder, std::vector<String>&) override {
    TitresOptions.push_back(ATitre);
    WrappersOptions = AWrappers.size();
    AOptionsASauvegarder = OptionsASauvegarder;
    return ValiderOptions;
  }

  std::vector<TIdentifiants> Logins;
  std::vector<String> LoginsProposes;
  std::vector<TNouvelUtilisateur> NouveauxUtilisateurs;
  std::vector<String> TitresNouvelUtilisateur;
  String Explication;
  std::optional<std::pair<String, String>> Libelles;
  std::vector<String> TitresLibelles;
  bool ValiderOptions = false;
  std::vector<String> OptionsASauvegarder;
  std::vector<String> TitresOptions;
  size_t WrappersOptions = 0;
};

// The lock as the entities see it: the active entity's flag, set as the lock
// sets it, and every change it is told.
class TVerrouillageEssai
    : public TImplemente<TObjetInterfacable, IVerrouillageAdministrationAuthentification, IVerrouillageAdminAS> {
  QL_CLASSE(TVerrouillageEssai, TObjetInterfacable)
public:
  bool EstVerrouille() override { return Active && Active->Verrouille(); }
  void Verrouiller(bool AVerrou) override {
    Demandes.push_back(AVerrou);
    if (EstVerrouille() != AVerrou) AppliquerVerrouillage(AVerrou);
  }
  void VerrouillerTout() override { AppliquerVerrouillage(true); }
  void AppliquerVerrouillage(bool AVerrou) override {
    if (Active) Active->SetVerrouille(AVerrou);
    Changements.push_back(AVerrou);
  }
  int32_t GetDelaiVerrouillage() override { return 180; }
  void SetDelaiVerrouillage(int32_t) override {}
  void ActiverSurveillance(bool) override {}
  TDateTime GetHeureVerrouillage() override { return 0; }
  void AssocierBouton(TQLFlatBoutonImage*) override {}
  void ActualiserBouton(TQLFlatBoutonImage*) override {}
  TRef<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU>> GetAbonnesChangement() override {
    return nullptr;
  }
  void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrou) override {
    if (AEntite) AEntite->SetVerrouille(AVerrou);
    Entites.emplace_back(AEntite, AVerrou);
  }

  TEntiteAdministrable* Active = nullptr;
  std::vector<bool> Demandes;
  std::vector<bool> Changements;
  std::vector<std::pair<TEntiteAdministrable*, bool>> Entites;
};

// A controller session with no pages and no service unit of its own.
class TServeurAdministreEssai : public TGestionServeurAdministreSignale {
  QL_CLASSE(TServeurAdministreEssai, TGestionServeurAdministreSignale)
public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  ~TServeurAdministreEssai() override {
    ++Detruits;
    LibererCollectionAffichage();
  }
  // How many went, for the tests of their owners.
  static inline int32_t Detruits = 0;
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override {
    return std::make_unique<TGestionOptionsDynamiques>(this, std::vector<std::unique_ptr<TOptionsWrapper>>{});
  }
  void ApresConstruction() override {}
  String GetLibelleActionServiceWindows(uint8_t AGenre) override { return u"Service " + IntToStr(AGenre); }
  TypeParamGestionServiceWindows CreerParametresServiceWindows() override { return {}; }
};

// An answer that first notes the box's message.
inline TRepondeurBoites::TReponse Noter(TRepondeurBoites::TReponse AReponse, std::vector<String>& AMessages) {
  return TRepondeurBoites::Avec(AReponse, [&AMessages](TQLCustomBoiteDeDialogue* B) {
    TRef<INCheckBoxable> n = Supports<INCheckBoxable>(static_cast<TComponent*>(B));
    AMessages.push_back(n ? n->GetTexteMessage() : TRepondeurBoites::TexteDe(B->Controle()));
  });
}

// Where a remote entry would keep its pinned thumbprint.
class TEpinglageEssai : public TImplemente<TObjetInterfacable, IEpinglageCertificatServeur> {
  QL_CLASSE(TEpinglageEssai, TObjetInterfacable)
public:
  explicit TEpinglageEssai(const TBytes& AEmpreinte = {}) : Empreinte(AEmpreinte) {}
  TBytes LireEmpreinteCertificat() override { return Empreinte; }
  void EpinglerEmpreinteCertificat(const TBytes& AEmpreinte) override {
    Empreinte = AEmpreinte;
    ++Epinglages;
  }
  void RemplacerEmpreinteCertificat(const TBytes& AAncienne, const TBytes& ANouvelle) override {
    if (Empreinte != AAncienne) throw Exception(u"another pin");
    EpinglerEmpreinteCertificat(ANouvelle);
  }
  TBytes Empreinte;
  int Epinglages = 0;
};

// The console's update client: the version it knows and what it is asked.
class TClientSvcMajEssai : public TImplemente<TObjetInterfacable, IClientSvcMajSecondaire> {
  QL_CLASSE(TClientSvcMajEssai, TObjetInterfacable)
public:
  explicit TClientSvcMajEssai(const TypeVersion& AVersion) : Meilleure(AVersion) {}
  TDocumentXml GetDocumentEvenements(const std::vector<String>&, int32_t) override { return {}; }
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal&) override { return {}; }
  bool EstConnecte() override { return false; }
  bool ServiceTelechargementAccessible() override { return false; }
  TypeParamClientSvcMaj GetParam() override { return {}; }
  void SetParam(const TypeParamClientSvcMaj&) override {}
  TRef<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TypeVersion GetMeilleureVersion() override { return Meilleure; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { Meilleure = AVersion; }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override {}
  bool MettreAJour() override { return false; }
  bool MajProgrammee(TypeProduitQuorlin&, TypeGenreApplicationQuorlin&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void Abonner(IAbonneClientSvcMaj*) override {}
  void Desabonner(IAbonneClientSvcMaj*) override {}
  TRef<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool, bool) override {
    Demandees.push_back(AVersion);
    return false;
  }
  bool EstSecondaireActif() override { return false; }

  TypeVersion Meilleure;
  std::vector<TypeVersion> Demandees;
};

// The console of a given version; the build's by default.
inline TRef<IInformationApplication> InformationConsole(const TypeVersion& AVersion = VersionExecutable(),
                                                        TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, AVersion, TypePlateforme{},
      APays));
}

// The console's ground for its sessions, made by the fixture's SetUp.
class TConsoleEssai {
public:
  TConsoleEssai() {
    BrancherServicesApplication(Application);
    Attente = TRef<IAttente>(Nouveau<TAttenteIhm>());
    TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID, Attente.Get());
    Pile = TRef<IPileGestionMessageSimple>(
        Nouveau<TPileGestionMessageSimple>(TRef<IGestionMessageSimple>(Nouveau<TGestionMessageSimpleSkin>(1)).Get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Pile.Get());
    Dialogues = TRef<TDialoguesEssai>(Nouveau<TDialoguesEssai>());
    TSingletonDictionnaireExtensions::AjouterExtension(IDialoguesServeurAdministre::IID,
                                                       static_cast<IDialoguesServeurAdministre*>(Dialogues.Get()));
    Traitements = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>());
    Verrou = TRef<TVerrouillageEssai>(Nouveau<TVerrouillageEssai>());
  }
  ~TConsoleEssai() {
    // The sessions close their links while the loop still runs the services.
    Sessions.clear();
    Traitements->Arreter();
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesServeurAdministre::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    DebrancherServicesApplication(Application);
  }
  TConsoleEssai(const TConsoleEssai&) = delete;
  TConsoleEssai& operator=(const TConsoleEssai&) = delete;

  // A session on that factory, for a console of AInformation (the build's
  // version by default); freed with the test.
  TServeurAdministreEssai* Session(IFabriqueConnecteursServicesCommunication* AFabrique,
                                   IInformationApplication* AInformation = nullptr,
                                   IClientSvcMajSecondaire* AClientSvcMaj = nullptr,
                                   const String& AGUID = u"{7A2B5C1E-0F3D-4E6A-9B8C-1D2E3F4A5B6C}") {
    TRef<IInformationApplication> information(AInformation ? AInformation : InformationConsole().Get());
    TRef<IRefJsonObject> identification = TUtilitaireInfoProtection::ConstruireInfoStd(information.Get());
    auto* s = Nouveau<TServeurAdministreEssai>(
        AFabrique, 0, AGUID, static_cast<IVerrouillageAdministrationAuthentification*>(Verrou.Get()), Traitements.Get(),
        information.Get(), true, u"", u"", TypeGenreApplicationQuorlin::GAQ_Roduruziva, Attente.Get(), AClientSvcMaj,
        identification.Get());
    Sessions.emplace_back(s);
    Verrou->Active = s;
    return s;
  }
  // Frees a session before the others.
  void Liberer(TServeurAdministreEssai* ASession) {
    for (auto it = Sessions.begin(); it != Sessions.end(); ++it)
      if (it->get() == ASession) {
        if (Verrou->Active == ASession) Verrou->Active = nullptr;
        Sessions.erase(it);
        return;
      }
  }
  bool Attendre(std::function<bool()> ATest, int64_t ADelaiMs = 10000) {
    return AttendreQue(Attente.Get(), std::move(ATest), ADelaiMs);
  }

  TRef<IAttente> Attente;
  TRef<IPileGestionMessageSimple> Pile;
  TRef<TDialoguesEssai> Dialogues;
  TRef<TGestionTraitementDiffere> Traitements;
  TRef<TVerrouillageEssai> Verrou;

private:
  struct TLibereur {
    void operator()(TServeurAdministreEssai* A) const { A->Liberer(); }
  };
  std::vector<std::unique_ptr<TServeurAdministreEssai, TLibereur>> Sessions;
};

// The pipe name a local socket below the runtime folder stands for.
inline String NomTubeDeSocket(const fs::path& ADossierExecution, const fs::path& ASocket) {
  String nom = u"\\\\.\\pipe";
  for (const fs::path& composant : fs::relative(ASocket, ADossierExecution)) nom += u"\\" + U(composant.string());
  return nom;
}

// The controller's runtime folder is where the console looks for sockets
// while the object lives.
class TDossierExecutionEssai : public TVariableEnvironnementEssai {
public:
  explicit TDossierExecutionEssai(const fs::path& ADossier)
      : TVariableEnvironnementEssai("XDG_RUNTIME_DIR", ADossier.string()) {}
};

// The real controller: started as its service manager starts it, on the
// bench's folders.
class TControleurReel {
public:
  ~TControleurReel() { Arreter(); }
  ControleurEssai::TBancControleur Banc;

  // The program to run is there.
  static bool ProgrammePresent() {
    return !ControleurEssai::ProgrammeControleur().empty() && fs::exists(ControleurEssai::ProgrammeControleur());
  }
  // Empty once it told its READY=1; else what went wrong.
  std::string Demarrer() {
    Banc.OublierNotifications();
    FExecution = Banc.Lancer({"-svc"});
    if (Banc.AttendreNotification("READY=1", 120000, FExecution.Pid)) return {};
    return "not ready: " + FExecution.Texte();
  }
  // Stopped as its service manager stops it; empty when it ended cleanly.
  std::string Arreter() {
    if (FExecution.Pid <= 0) return {};
    ::kill(FExecution.Pid, SIGTERM);
    const int statut = ControleurEssai::TBancControleur::AttendreFin(FExecution);
    FExecution.Pid = -1;
    if (statut == 0) return {};
    return "status " + std::to_string(statut) + ": " + FExecution.Texte();
  }
  void Tuer() {
    if (FExecution.Pid <= 0) return;
    ::kill(FExecution.Pid, SIGKILL);
    ControleurEssai::TBancControleur::AttendreFin(FExecution);
    FExecution.Pid = -1;
  }
  String NomTube() const { return NomTubeDeSocket(Banc.Execution(), Banc.Socket()); }
  // The folder of its data, settings and user base.
  fs::path Travail() const { return Banc.Chercher("Ruvuvere.profils").parent_path(); }
  std::string Sortie() const { return FExecution.Texte(); }

  // Its settings, written while it is stopped: the main TCP listening on a
  // free port of the loopback, the announcement off, the administrators'
  // group, and remote administration on APortAdmin (0: off) for the blocks
  // given; the announcement on APortUdp when not 0.  Returns the main TCP
  // port.
  int EcrireParametres(uint16_t APortAdmin, const std::vector<std::string>& ABlocs, const std::string& AGroupe,
                       const std::string& AAdresseEcoute = "::1", uint16_t APortUdp = 0) {
    const std::string signalement = APortUdp ? "true" : "false";
    const int port = QuorlinTest::Pairs::PortLibre();
    std::ofstream f(Travail() / "RoduruzivaVN.xcfg", std::ios::trunc);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>"
      << "<ParametresConnexionServeur VERSION=\"2\"><PortTCP>" << port
      << "</PortTCP><AdresseEcoute>127.0.0.1</AdresseEcoute><ServeurSignalementUdp><EcouterIpV4>" << signalement
      << "</EcouterIpV4><EcouterIpV6>false</EcouterIpV6><PortUdp>" << APortUdp
      << "</PortUdp></ServeurSignalementUdp></ParametresConnexionServeur>"
      << "<GROUPEADMINISTRATION VERSION=\"1\">" << AGroupe << "</GROUPEADMINISTRATION>";
    if (APortAdmin) {
      f << "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM></NOM><DESCRIPTIF></DESCRIPTIF>"
        << "<TCPACTIF>true</TCPACTIF><ADRESSEECOUTE>" << AAdresseEcoute << "</ADRESSEECOUTE><PORTTCP>" << APortAdmin
        << "</PORTTCP>";
      for (const std::string& bloc : ABlocs) f << "<ADRESSESAUTORISEES>" << bloc << "</ADRESSESAUTORISEES>";
      f << "</PARAMETRESADMINISTRATIONADISTANCE>";
    }
    f << "</ROOT>\n";
    return port;
  }

private:
  ControleurEssai::TExecution FExecution;
};

// The ground a benchmark (or a fixture made outside a test) starts from:
// the controller's program there, the console's interface offscreen, the
// controller started; what went wrong, empty when done.
inline std::string DemarrerHorsEcran(TControleurReel& AControleur) {
  if (!TControleurReel::ProgrammePresent()) return "no controller to run (QUORLIN_CONTROLEUR)";
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!Application) Nouveau<TApplication>(nullptr)->Initialize();
  return AControleur.Demarrer();
}

// The controller's first super administrator, made over its local link,
// which alone may make him; false when the link or the login failed.
inline bool CreerPremierSuperAdministrateur(TConsoleEssai& AConsole, TControleurReel& AControleur) {
  TDossierExecutionEssai execution(AControleur.Banc.Execution());
  TRef<IFabriqueConnecteursServicesCommunication> local(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(AControleur.NomTube()));
  TServeurAdministreEssai* session = AConsole.Session(local.Get());
  bool ok = AConsole.Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 5000);
  AConsole.Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
  ok = ok && session->Authentifier();
  AConsole.Liberer(session);
  return ok;
}

} // namespace QuorlinTest::ServeurAdministreEssai
