// The console's update client in windows: its offers against the update
// service's stand-in over a real local socket (which version, which
// question, what is downloaded and installed), and the service's request
// to stop the console (the box that consents by itself after 20 s on the
// manual clock, Annuler and Escape refusing, an input going on refusing
// without a box).
#include "console/support/ImplClientBasNiveauSvcMajGraphique.h"
#include "console/support/ImplClientSvcMajGraphique.h"
#include "console/support/FrameConfigMaj.h"

#include "operations/tests/FauxServiceMaj.h"
#include "foundation/FinDePortee.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "common/foundation/ServiceControlManager.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLSkinPanel.h"
#include "tests/support/PersistanceMemoire.h"
#include "ui/base/I_Saisies.h"
#include "ui/controls/QLMessagesAvecDelai.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ClientSvcMajGraphiqueTest {

TEST(FauxServiceMaj, DISABLED_Servir) { ServirFauxServiceMaj(); }

std::string ProgrammeCourant() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

TRef<IInformationApplication> Information(const TypeVersion& AVersion) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Console Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, AVersion,
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
}

// A client of the console with its settings in memory, in a private
// runtime folder, the messages recorded and answered.
class ClientSvcMajGraphique : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, FPile.Get());
  }
  void TearDown() override {
    if (Client) Client->Arreter();
    Client = nullptr;
    BasNiveau = nullptr;
    Faux.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TEssaiIhm::TearDown();
  }
  void Creer(const TypeVersion& AVersion = {5, 1, 2, 0}, bool AMajDemarrage = false) {
    Client = nullptr;
    BasNiveau = nullptr;
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
    TNoeudXml e = Persistance->GetNodeRoot().Document().CreerElement(NomElementServiceMiseAJour);
    e.AffecterAttribut(AttributUtilisateurServiceMiseAJour, IntToStr(int64_t(geteuid())));
    Persistance->GetNodeRoot().AjouterFils(e);
    BasNiveau = TRef<TClientBasNiveauSvcMajGraphique>(Nouveau<TClientBasNiveauSvcMajGraphique>(
        Information(AVersion).Get(), Attente.Get(), Persistance.Get(), nullptr,
        TypeParamClientSvcMaj{{TypeOptionSvcMaj::osmMajAutomatique}, 0, AMajDemarrage}, nullptr, nullptr));
    Client = TRef<TClientSvcMajGraphiqueSecondaire>(Nouveau<TClientSvcMajGraphiqueSecondaire>(BasNiveau.Get()));
  }
  // The stand-in started with its script, the client connected to it.
  void Servir(const TypeScriptFauxServiceMaj& AScript, const TypeVersion& AVersion = {5, 1, 2, 0},
              bool AMajDemarrage = false) {
    // A new stand-in, with a log of its own.
    if (Client) Client->Arreter();
    Faux.reset();
    std::filesystem::remove(Environnement.Dossier() + "/appels.txt");
    Faux = std::make_unique<TProcessusFauxServiceMaj>(Environnement.Dossier(), AScript);
    ASSERT_TRUE(Faux->Demarrer(ProgrammeCourant())) << "the fake update service did not start";
    Creer(AVersion, AMajDemarrage);
    Client->Demarrer();
    ASSERT_TRUE(Client->EstConnecte());
  }
  // The calls of the offer; the link's greetings and the check of the
  // console's folder before an installation left out.
  std::vector<std::string> Offre() const {
    std::vector<std::string> r;
    for (const std::string& a : Faux->Appels())
      if (a.rfind("GetInfoMaj", 0) != 0 && a.rfind("ChangerOptionsMaj", 0) != 0 &&
          a.rfind("DroitDEcrireDans", 0) != 0)
        r.push_back(a);
    return r;
  }

  TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  TRef<TPersistanceMemoire> Persistance;
  TRef<TMessagesVus> Messages{Nouveau<TMessagesVus>()};
  TRef<IPileGestionMessageSimple> FPile{Nouveau<TPileGestionMessageSimple>(Messages.Get())};
  TRef<TClientBasNiveauSvcMajGraphique> BasNiveau;
  TRef<TClientSvcMajGraphiqueSecondaire> Client;
  std::unique_ptr<TProcessusFauxServiceMaj> Faux;
};

const String KTelecharger = u"Voulez-vous télécharger et installer une version plus récente ?";
const String KInstaller = u"Une version plus récente est disponible. Voulez-vous l'installer ?";
const String KAutres = Information({5, 1, 2, 0})->GetTitreApplication() +
                       u" est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à jour ?";
const String KDerniere = u"Vous disposez déjà de la dernière version.";

// Asked by the user: the latest version is offered, downloaded, and
// installed once the other instances' stop is accepted; refused at that
// question, nothing is installed; an older one is no offer.
TEST_F(ClientSvcMajGraphique, LaDerniereVersionProposeeTelechargeeInstallee) {
  struct TCas {
    const char* Nom;
    std::string Derniere;
    std::deque<int32_t> Reponses;
    std::vector<String> Questions;
    std::vector<std::string> Appels;
  };
  const TCas cas[] = {
      {"oui, oui", "5.2.0.0", {KReponseOui, KReponseOui}, {KTelecharger, KAutres},
       {"ChercherDerniereVersionEx forcer=1", "VersionDisponible 5.2.0.0", "TelechargerVersion 5.2.0.0",
        "InstallerVersion 5.2.0.0"}},
      {"oui, non", "5.2.0.0", {KReponseOui, KReponseNon}, {KTelecharger, KAutres},
       {"ChercherDerniereVersionEx forcer=1", "VersionDisponible 5.2.0.0", "TelechargerVersion 5.2.0.0"}},
      {"non", "5.2.0.0", {KReponseNon}, {KTelecharger},
       {"ChercherDerniereVersionEx forcer=1", "VersionDisponible 5.2.0.0"}},
      {"la même", "5.1.2.0", {}, {KDerniere}, {"ChercherDerniereVersionEx forcer=1"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Servir({{"derniere", c.Derniere}, {"disponible", "0"}});
    Messages->Vus.clear();
    Messages->Reponses = c.Reponses;
    EXPECT_FALSE(Client->MettreAJourVersDerniereVersion(false));
    EXPECT_EQ(Messages->Textes(), c.Questions);
    EXPECT_EQ(Offre(), c.Appels);
    EXPECT_EQ(Client->GetMeilleureVersion(), VersionDeTexte(c.Derniere));
    EXPECT_TRUE(BasNiveau->GetMajProgrammeeActive());
    Client->Arreter();
  }
}

// A given version: an exact build is offered as it is; a version of three
// numbers becomes the latest of the same three, else those three; what is
// downloaded already is only installed; an exact build against a console
// that is none is no offer.
TEST_F(ClientSvcMajGraphique, LaVersionCibleSelonLaVersionDonnee) {
  struct TCas {
    const char* Nom;
    TypeVersion Console;
    TypeVersion Donnee;
    std::string Disponible;
    std::vector<String> Questions;
    std::vector<std::string> Appels;
  };
  const TCas cas[] = {
      {"build exact", {5, 1, 2, 130}, {5, 2, 0, 140}, "1", {KInstaller, KAutres},
       {"VersionDisponible 5.2.0.140", "InstallerVersion 5.2.0.140"}},
      {"trois numéros, la dernière en est", {5, 1, 2, 0}, {5, 2, 0}, "0", {KTelecharger, KAutres},
       {"ChercherDerniereVersionEx forcer=1", "VersionDisponible 5.2.0.7", "TelechargerVersion 5.2.0.7",
        "InstallerVersion 5.2.0.7"}},
      {"trois numéros, la dernière est ailleurs", {5, 1, 2, 0}, {5, 3, 0}, "1", {KInstaller, KAutres},
       {"ChercherDerniereVersionEx forcer=1", "VersionDisponible 5.3.0", "InstallerVersion 5.3.0"}},
      {"build exact pour une console qui n'en est pas", {5, 1, 2, 0}, {5, 2, 0, 140}, "1", {KDerniere}, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Servir({{"derniere", "5.2.0.7"}, {"disponible", c.Disponible}}, c.Console);
    Messages->Vus.clear();
    Messages->Reponses = {KReponseOui, KReponseOui};
    EXPECT_FALSE(Client->MettreAJourVersVersion(c.Donnee, true, false));
    EXPECT_EQ(Messages->Textes(), c.Questions);
    EXPECT_EQ(Offre(), c.Appels);
    Client->Arreter();
  }
}

// Without the user: an optional version is offered only with MajDemarrage
// and once downloaded; a version the console needs is always offered,
// saying why.
TEST_F(ClientSvcMajGraphique, EnAutomatiqueLaVersionOptionnelleSeulementTelechargeeEtAvecMajDemarrage) {
  struct TCas {
    const char* Nom;
    bool MajDemarrage;
    std::string Disponible;
    bool Optionnelle;
    std::vector<String> Questions;
  };
  const TCas cas[] = {
      {"sans MajDemarrage", false, "1", true, {}},
      {"pas encore téléchargée", true, "0", true, {}},
      {"téléchargée, avec MajDemarrage", true, "1", true, {KInstaller}},
      {"nécessaire", false, "0", false,
       {u"Cette version ne vous permet pas de vous connecter.\r\n" + KTelecharger}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Servir({{"derniere", "5.2.0.7"}, {"disponible", c.Disponible}}, {5, 1, 2, 0}, c.MajDemarrage);
    Messages->Vus.clear();
    Messages->Reponses = {KReponseNon};
    EXPECT_FALSE(Client->MettreAJourVersVersion({5, 2, 0}, c.Optionnelle, true));
    EXPECT_EQ(Messages->Textes(), c.Questions);
    // Automatic: the service's cache is enough.
    EXPECT_TRUE(Faux->AAppele("ChercherDerniereVersionEx forcer=0"));
    EXPECT_FALSE(Faux->AAppele("InstallerVersion"));
    Client->Arreter();
  }
}

// The update window over the client linked to the stand-in, in its full
// form: connected, a newer version known.
TEST_F(ClientSvcMajGraphique, EcranMiseAJour) {
  FixerDPI(96);
  Servir({{"derniere", "5.2.0.7"}, {"disponible", "0"}});
  BasNiveau->SetMeilleureVersion({5, 2, 0, 7});
  TFrameConfigMaj::MajEtCtrlSeulesEnfoncees = [] { return true; };
  TFrameConfigMaj::EtatServiceMaj = [] { return KEtatServiceLance; };
  TFinDePortee remettre([] {
    TFrameConfigMaj::MajEtCtrlSeulesEnfoncees = nullptr;
    TFrameConfigMaj::EtatServiceMaj = nullptr;
  });
  TFrameConfigMaj* frame = nullptr;
  std::unique_ptr<TQLBoiteDeDialogueGenerale> boite(
      TAction_MiseAJour::CreerBoite(static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(Client.Get())), frame));
  std::unique_ptr<TFrameConfigMaj> contenu(frame);
  EXPECT_EQ(boite->Caption(), u"Mise à jour");
  EXPECT_EQ(frame->LabelConnecte->Caption(), Information({5, 1, 2, 0})->GetTitreApplication() + u" est connecté au service de mise à jour.");
  EXPECT_EQ(frame->LabelConnecte->Font()->Color(), clGreen);
  EXPECT_EQ(frame->LabelMeilleureVersion->Caption(),
            u"Il existe une mise à jour plus récente : " +
                Trim(Information({5, 1, 2, 0})->TexteVersionDe({5, 2, 0, 7}, 4, otvSansNom)) +
                u", nous vous recommandons de l'installer.");
  EXPECT_TRUE(frame->btnRechercherMaj->Visible());
  EXPECT_TRUE(frame->btnJournal->Enabled());
  boite->Show();
  Application->ProcessMessages();
  boite->Repaint();
  Application->ProcessMessages();
  EXPECT_TRUE(ConformeAReference(*Capturer(boite.get()), DossierReferences() / "MiseAJour.png"));
  boite.reset();
}

// "Mise à jour...": the dialog over the console's registered client; an
// error without one.
TEST_F(ClientSvcMajGraphique, LActionOuvreLaBoiteSurLeClientDeLaConsole) {
  Creer();
  TFrameConfigMaj::EtatServiceMaj = [] { return KEtatServiceLance; };
  TFinDePortee remettre([] { TFrameConfigMaj::EtatServiceMaj = nullptr; });
  std::unique_ptr<TAction_MiseAJour> action(Nouveau<TAction_MiseAJour>(nullptr));
  EXPECT_EQ(action->Caption(), u"Mise à jour...");
  EXPECT_THROW(action->Executer(), Exception);
  TSingletonDictionnaireExtensions::AjouterExtension(
      IClientSvcMaj::IID, static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(Client.Get())));
  TFinDePortee retirer([] { TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMaj::IID); });
  IClientSvcMaj* lie = nullptr;
  String titre;
  RepondreFiche<TQLBoiteDeDialogueGenerale>(
      [&](TQLBoiteDeDialogueGenerale* B) {
        titre = B->Caption();
        if (auto* f = dynamic_cast<TFrameConfigMaj*>(B->Controle())) lie = f->Client();
      },
      mrOk);
  action->Execute();
  EXPECT_EQ(titre, u"Mise à jour");
  ASSERT_NE(lie, nullptr);
  EXPECT_EQ(lie->GetClientBasNiveau().Get(), static_cast<IClientBasNiveauSvcMaj*>(BasNiveau.Get()));
}

// Without a link to the service the buttons are off, each saying why in
// its hint, and the frame says so with the cause this machine's service
// manager tells (not installed, started but silent, on its way); the
// search is still the client's.
TEST_F(ClientSvcMajGraphique, SansServiceLesBoutonsSontInactifs) {
  Creer();
  TFinDePortee remettre([] { TFrameConfigMaj::EtatServiceMaj = nullptr; });
  const String titre = Information({5, 1, 2, 0})->GetTitreApplication();
  const String refus = titre + u" ne parvient pas à accéder au service de mise à jour.";
  const struct {
    uint32_t Etat;
    const char16_t* Cause;
  } cas[] = {
      {KEtatServiceInconnu, u"Aucun service de mise à jour n'est installé sur ce poste, et aucun n'est livré avec la "
                            u"console : il n'y a donc rien à rechercher ici. La console est mise à jour par la personne "
                            u"qui l'a installée, comme l'explique le fichier README.md du dossier d'où elle a été "
                            u"installée."},
      {KEtatServiceLance, u"Le service «\u00A0MajQuorlinService\u00A0» est démarré mais ne répond pas : redémarrez-le "
                          u"(systemctl restart MajQuorlinService), puis revenez sur cette page."},
      {KEtatServiceDemarrage, u"Le service «\u00A0MajQuorlinService\u00A0» est en train de démarrer ou de s'arrêter : "
                              u"revenez sur cette page dans un instant."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Etat);
    TFrameConfigMaj::EtatServiceMaj = [e = c.Etat] { return e; };
    std::unique_ptr<TFrameConfigMaj> frame(Nouveau<TFrameConfigMaj>(nullptr));
    frame->Initialiser(static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(Client.Get())));
    // The failure in red, its cause a paragraph of its own under it in the
    // text's colour, both at the page's width.
    EXPECT_EQ(frame->LabelConnecte->Caption(), refus);
    EXPECT_EQ(frame->LabelConnecte->Font()->Color(), clRed);
    EXPECT_TRUE(frame->LabelCause->Visible());
    EXPECT_EQ(frame->LabelCause->Caption(), c.Cause);
    EXPECT_EQ(frame->LabelCause->Font()->Color(), clWindowText);
    EXPECT_GE(frame->LabelCause->Top(), frame->LabelConnecte->Top() + frame->LabelConnecte->Height());
    EXPECT_LT(frame->LabelCause->Top() + frame->LabelCause->Height(), frame->PanelBoutons->Top() + 1);
    EXPECT_EQ(frame->LabelCause->Width(), frame->LabelConnecte->Width());
    EXPECT_FALSE(frame->btnRechercherMaj->Enabled());
    EXPECT_FALSE(frame->btnJournal->Enabled());
    EXPECT_EQ(frame->btnRechercherMaj->Hint(),
              u"La recherche passe par le service de mise à jour, dont " + titre + u" ne dispose pas : la raison est donnée sur la page.");
    EXPECT_EQ(frame->btnJournal->Hint(),
              u"Le journal est tenu par le service de mise à jour, dont " + titre + u" ne dispose pas : la raison est donnée sur la page.");
    EXPECT_TRUE(frame->btnRechercherMaj->ShowHint() && frame->btnJournal->ShowHint());
  }
  TFrameConfigMaj::EtatServiceMaj = [] { return KEtatServiceInconnu; };
  std::unique_ptr<TFrameConfigMaj> frame(Nouveau<TFrameConfigMaj>(nullptr));
  frame->Initialiser(static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(Client.Get())));
  // No best version and not the latest-version option: no search button.
  EXPECT_FALSE(frame->btnRechercherMaj->Visible());
  EXPECT_EQ(frame->btnJournal->Left(), frame->btnRechercherMaj->Left());
  // The search's EAbort (no link) is swallowed.
  frame->btnRechercherMajClick();
  EXPECT_TRUE(Messages->Vus.empty());
}

// A stopped update service: the start link, and the frame filled again
// once it is asked to start.
TEST_F(ClientSvcMajGraphique, ServiceArreteLienDeDemarrage) {
  Creer();
  uint32_t etat = KEtatServiceArrete;
  int demarrages = 0;
  TFrameConfigMaj::EtatServiceMaj = [&etat] { return etat; };
  TFrameConfigMaj::DemarrerServiceMaj = [&] {
    ++demarrages;
    etat = KEtatServiceLance;
  };
  TFinDePortee remettre([] {
    TFrameConfigMaj::EtatServiceMaj = nullptr;
    TFrameConfigMaj::DemarrerServiceMaj = nullptr;
  });
  std::unique_ptr<TFrameConfigMaj> frame(Nouveau<TFrameConfigMaj>(nullptr));
  frame->Initialiser(static_cast<IClientSvcMaj*>(static_cast<TClientSvcMaj*>(Client.Get())));
  EXPECT_EQ(frame->LabelConnecte->Caption(), u"Le service de mise à jour est arrêté.");
  EXPECT_FALSE(frame->LabelCause->Visible());
  EXPECT_TRUE(frame->hlAction->Visible());
  EXPECT_EQ(frame->hlAction->Caption(), u"Démarrer le service de mise à jour");
  frame->hlAction->Click();
  EXPECT_EQ(demarrages, 1);
  EXPECT_FALSE(frame->hlAction->Visible());
  EXPECT_EQ(frame->LabelConnecte->Caption(),
            Information({5, 1, 2, 0})->GetTitreApplication() + u" ne parvient pas à accéder au service de mise à jour.");
  EXPECT_EQ(frame->LabelCause->Caption(),
            u"Le service «\u00A0MajQuorlinService\u00A0» est démarré mais ne répond pas : redémarrez-le (systemctl "
            u"restart MajQuorlinService), puis revenez sur cette page.");
}

// A controller's version this console cannot connect to: the compatible
// version the service says installed is started (here a name the system
// cannot start: its refusal is raised, the console goes on).
TEST_F(ClientSvcMajGraphique, LaVersionCompatibleInstalleeEstLancee) {
  Servir({{"majeure", "1"}});
  try {
    Client->LancerVersionCompatible({6, 0, 0});
    ADD_FAILURE() << "started";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind(u"Impossible de lancer installee (", 0), 0u) << U8(e.Message());
  }
  EXPECT_EQ(Messages->Textes(), std::vector<String>{u"Cette version ne vous permet pas de vous connecter.\r\n"
                                                    u"La version compatible étant déjà installée, elle va être "
                                                    u"lancée."});
  EXPECT_TRUE(Faux->AAppele("LaVersionEstInstallee"));
  EXPECT_FALSE(Faux->AAppele("InstallerVersionMajeure"));
  EXPECT_FALSE(Application->Terminated());
}

// Once the service stops the console for an update, nothing more is asked
// or shown.
TEST_F(ClientSvcMajGraphique, PendantLArretPourMajNiQuestionNiMessage) {
  Creer();
  Messages->Reponses = {KReponseOui};
  EXPECT_TRUE(Client->Demander(u"Question ?"));
  bool relancer = false;
  BasNiveau->ArretPourMaj(relancer);
  EXPECT_FALSE(Client->Demander(u"Question ?"));
  Client->Informer(u"Information");
  EXPECT_EQ(Messages->Textes(), std::vector<String>{u"Question ?"});
}

// The stop box as the service's request shows it.
class ArretPourMaj : public ClientSvcMajGraphique {
protected:
  void SetUp() override {
    ClientSvcMajGraphique::SetUp();
    THorlogeIhm::PasserEnManuel();
    Creer();
  }
  void TearDown() override {
    TSingletonGestionSaisies::SetFonctionTestEnSaisie(&TSingletonGestionSaisies::TestEnSaisieParDefaut);
    ClientSvcMajGraphique::TearDown();
  }
  static TQLConfirmationNCheckBoxAvecDelai* Boite() {
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<TQLConfirmationNCheckBoxAvecDelai*>(Screen->Forms(i)); f && f->Visible()) return f;
    return nullptr;
  }
  // The service's question, AGeste done once the box shows.
  bool Demander(std::function<void(TQLConfirmationNCheckBoxAvecDelai*)> AGeste, String& ARaison) {
    TBoucle::DuThread().Poster([this, AGeste] {
      Vue = Boite();
      if (!Vue) return;
      Texte = Supports<INCheckBoxable>(static_cast<TComponent*>(Vue))->GetTexteMessage();
      AGeste(Vue);
    });
    return BasNiveau->ArretPossiblePourMaj(ARaison);
  }
  TQLConfirmationNCheckBoxAvecDelai* Vue = nullptr;
  String Texte;
};

TEST_F(ArretPourMaj, SansReponseEnVingtSecondesLaBoiteConsent) {
  bool ouverteAvant = false;
  String raison = u"?";
  EXPECT_TRUE(Demander(
      [&](TQLConfirmationNCheckBoxAvecDelai* B) {
        THorlogeIhm::Avancer(19999);
        ouverteAvant = B->Visible() && B->ModalResult() == mrNone;
        THorlogeIhm::Avancer(1);
      },
      raison));
  ASSERT_NE(Vue, nullptr);
  EXPECT_TRUE(ouverteAvant);
  EXPECT_EQ(raison, u"");
  EXPECT_EQ(Texte, u"Le service de mise à jour demande l'arrêt de l'application pour installer une version plus "
                   u"récente. Cliquez sur \"Annuler\" si vous souhaitez annuler cette installation.");
}

TEST_F(ArretPourMaj, AnnulerEtEchapRefusentOkConsent) {
  struct TCas {
    const char* Nom;
    std::function<void(TQLConfirmationNCheckBoxAvecDelai*)> Geste;
    bool Possible;
    String Raison;
  };
  const TCas cas[] = {
      {"Annuler", [](TQLConfirmationNCheckBoxAvecDelai* B) { B->BoutonClick(B->Bouton(QLBCancel)); }, false,
       u"L'installation a été annulée par l'utilisateur."},
      {"Échap",
       [](TQLConfirmationNCheckBoxAvecDelai* B) {
         uint16_t touche = VK_ESCAPE;
         B->DialogueKeyDown(B, touche, {});
       },
       false, u"L'installation a été annulée par l'utilisateur."},
      {"OK", [](TQLConfirmationNCheckBoxAvecDelai* B) { B->BoutonClick(B->Bouton(QLBOK)); }, true, u""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Vue = nullptr;
    String raison = u"?";
    EXPECT_EQ(Demander(c.Geste, raison), c.Possible);
    EXPECT_NE(Vue, nullptr);
    EXPECT_EQ(raison, c.Raison);
  }
}

// An input going on refuses, without a box, asked by the service or not.
TEST_F(ArretPourMaj, UneSaisieEnCoursRefuseSansBoite) {
  TSingletonGestionSaisies::SetFonctionTestEnSaisie([] { return true; });
  String raison;
  EXPECT_FALSE(Demander([](TQLConfirmationNCheckBoxAvecDelai*) {}, raison));
  EXPECT_EQ(raison, u"Une saisie est en cours.");
  raison.clear();
  EXPECT_FALSE(BasNiveau->ArretPossiblePourDemandeMaj(raison));
  EXPECT_EQ(raison, u"Une saisie est en cours.");
  // Drain the posted check: no box came.
  TBoucle::DuThread().Poster([] {});
  Application->ProcessMessages();
  EXPECT_EQ(Vue, nullptr);
  EXPECT_TRUE(Messages->Vus.empty());
}

} // namespace ClientSvcMajGraphiqueTest
