// The HTTP client configuration window over the console's sessions on a
// folder of the test's own: which "..." buttons each kind of proxy
// configuration allows (double clicks included), a radio button changing
// the kind and the window redrawn from the change notified, the old-TLS box
// when the system imposes its versions, the test's results and the search
// it leads to (Shift + Ctrl: the search alone), the search asked at showing
// and given up when the window was closed first, and its picture.
#include "console/settings/FicheConfigClientsHttp.h"

#include "console/settings/SessionsClientsHttpAppGraphique.h"
#include "console/settings/TesterAccesInternet.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "security/SessionsClientsHttp.h"
#include "tests/support/PairsReseauEssai.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <gtest/gtest.h>

namespace QuorlinTest::FicheConfigClientsHttpTest {

using namespace Quorlin;
using G = TypeGenreConfigProxyClientsHttp;
using E = TypeEtatTestConfigClientsHttp;

// The system's proxy is fixed; the tests and the search answer what the
// test says, and are counted.
class TSessionsEssai : public TSessionsClientsHttp {
public:
  // The system's proxy comes from a lambda, so the machine's own settings play no part. Its
  // exception list is given as "intranet;*.local", and the window is expected to show it as
  // "*.local, intranet".
  explicit TSessionsEssai(const String& ADossier)
      : TSessionsClientsHttp(ADossier, u"Essai", TAccesProxySysteme{[] {
                               return TypeInfoProxyHttp{3, u"proxy.lycee.fr:3128", u"intranet;*.local"};
                             }, nullptr}) {}
  // Answers from a plain field, so a test sets VersionsSysteme before it builds the window that is
  // to show the result.
  bool GetUtiliserVersionsTLSDuSysteme() override { return VersionsSysteme; }
  // The call is counted and the prepared list returned at once; the wait object is ignored, so a
  // test never depends on a network or on time.
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(IAttente*) override {
    ++Tests;
    return Resultats;
  }
  // The empty list means that no better configuration exists. A search asked for through the test
  // button therefore ends with the "Aucune meilleure configuration" message, while the count tells
  // whether it ran at all.
  std::vector<TypePropositionModifConfigClientsHttp> RechercherAutresConfigs(IAttente*) override {
    ++Recherches;
    return {};
  }
  bool VersionsSysteme = false;
  TypeTabResultatsTestsConfigClientsHttp Resultats;
  int Tests = 0;
  int Recherches = 0;
};

// Holds one window at a time over sessions stored in a temporary folder. The four dialogs the
// window would open are replaced by lambdas that write to Choix and Resultats, so no test waits
// for a user.
class FicheConfigHttp : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FMessages = std::make_unique<TMessagesInstalles>();
    // The folder must exist before the sessions, which are given its path when they are
    // constructed.
    FDossier = std::make_unique<Pairs::TDossier>("fiche-config-http");
    FSessions = TRef<TSessionsEssai>(Nouveau<TSessionsEssai>(U(FDossier->Chemin().string())));
    TypeDialoguesConfigClientsHttp d;
    d.ChoisirProxy = [this](TFicheConfigClientsHttp*, bool AHttps) { Choix.push_back(AHttps ? u"https" : u"http"); };
    d.ChoisirExceptions = [this](TFicheConfigClientsHttp*) { Choix.push_back(u"exceptions"); };
    d.ChoisirUrlConfig = [this](TFicheConfigClientsHttp*) { Choix.push_back(u"url"); };
    // Stands for the results window: it keeps the title and the options it was opened with, and
    // its return value plays the user who asks, or does not ask, for the search.
    d.AfficherResultats = [this](TFicheConfigClientsHttp*, const TypeTabResultatsTestsConfigClientsHttp&,
                                 const String& ATitre,
                                 int32_t AOptions) {
      Resultats.push_back({ATitre, AOptions});
      return ChercherDemande;
    };
    // The replacements are installed by a free function and capture this fixture, so TearDown has
    // to take them out again before the fixture is destroyed.
    DefinirDialoguesConfigClientsHttp(std::move(d));
  }
  void TearDown() override {
    // The window goes first because it was built on a bare pointer to the sessions. A test that
    // frees its window itself must set FFiche back to nullptr, or this line would free it a second
    // time.
    if (FFiche) FFiche->Free();
    DefinirDialoguesConfigClientsHttp({});
    // Sessions before folder: they were opened on its path, so they are released while it is still
    // there.
    FSessions = nullptr;
    FDossier.reset();
    FMessages.reset();
    TEssaiIhm::TearDown();
  }
  // Remembers the window so that TearDown can free it. Calling this again without freeing the
  // previous window overwrites FFiche, and the earlier one is then no longer freed by the fixture.
  TFicheConfigClientsHttp* Fiche(bool ARechercher = false) {
    FFiche = Nouveau<TFicheConfigClientsHttp>(nullptr, FSessions.Get(), nullptr, ARechercher);
    return FFiche;
  }
  std::vector<String> Textes() const { return FMessages->Messages->Textes(); }

  std::vector<String> Choix;
  std::vector<std::pair<String, int32_t>> Resultats;
  bool ChercherDemande = false;
  std::unique_ptr<TMessagesInstalles> FMessages;
  std::unique_ptr<Pairs::TDossier> FDossier;
  TRef<TSessionsEssai> FSessions;
  TFicheConfigClientsHttp* FFiche = nullptr;
};

TEST_F(FicheConfigHttp, EachKindAllowsOnlyItsOwnPickersButtonsAndDoubleClicks) {
  // One row for each kind: Quorlin tells whether the three pickers of the custom settings are
  // open, Url whether the picker of the configuration address is. The system and WPAD kinds open
  // neither.
  const struct {
    G Genre;
    bool Quorlin, Url;
  } cas[] = {{G::gcpConfigSysteme, false, false},
             {G::gcpConfigQuorlin, true, false},
             {G::gcpUrlConfig, false, true},
             {G::gcpWpad, false, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.Genre));
    // Set before the window is built, so this checks the first drawing; the redraw that follows a
    // change is checked in the next test.
    FSessions->SetGenreConfigProxy(c.Genre);
    TFicheConfigClientsHttp* f = Fiche();
    EXPECT_EQ(f->RbConfigSysteme()->Checked(), c.Genre == G::gcpConfigSysteme);
    EXPECT_EQ(f->RbConfigQuorlin()->Checked(), c.Quorlin);
    EXPECT_EQ(f->RbUrlConfigProxies()->Checked(), c.Url);
    EXPECT_EQ(f->RbWpad()->Checked(), c.Genre == G::gcpWpad);
    EXPECT_EQ(f->BtnProxyHttpQuorlin()->Enabled(), c.Quorlin);
    EXPECT_EQ(f->BtnProxyHttpsQuorlin()->Enabled(), c.Quorlin);
    EXPECT_EQ(f->BtnTabExceptionsProxiesQuorlin()->Enabled(), c.Quorlin);
    EXPECT_EQ(f->BtnUrlConfigProxies()->Enabled(), c.Url);
    // Greyed, a picker names the choice that offers it.
    EXPECT_EQ(f->BtnProxyHttpQuorlin()->ShowHint() ? f->BtnProxyHttpQuorlin()->Hint() : String(),
              c.Quorlin ? u"" : u"Choisissez d'abord «\u00A0Utiliser des paramètres personnalisés\u00A0».");
    EXPECT_EQ(f->BtnUrlConfigProxies()->ShowHint() ? f->BtnUrlConfigProxies()->Hint() : String(),
              c.Url ? u"" : u"Choisissez d'abord «\u00A0Utiliser une adresse de configuration automatique\u00A0».");
    // The colour of a field follows the same rule as its button, so that a field whose picker is
    // closed looks read-only. The system's field stays read-only for all four kinds.
    EXPECT_EQ(f->EdProxyHttpQuorlin()->Color(), c.Quorlin ? f->CouleurEditable() : f->CouleurLectureSeule());
    EXPECT_EQ(f->EdUrlConfigProxies()->Color(), c.Url ? f->CouleurEditable() : f->CouleurLectureSeule());
    EXPECT_EQ(f->EdProxyHttpSysteme()->Color(), f->CouleurLectureSeule());
    // The system's values whatever the kind; placeholders for what is unset.
    EXPECT_EQ(f->EdProxyHttpSysteme()->Text(), u"proxy.lycee.fr:3128");
    EXPECT_EQ(f->EdTabExceptionsProxiesSysteme()->Text(), u"*.local, intranet");
    EXPECT_EQ(f->EdProxyHttpQuorlin()->Text(), u"(pas de serveur proxy)");
    EXPECT_EQ(f->EdTabExceptionsProxiesQuorlin()->Text(), u"(aucun serveur)");
    EXPECT_EQ(f->EdUrlConfigProxies()->Text(), u"(adresse à définir)");

    Choix.clear();
    // The event is called directly, which also reaches the fields that look read-only: the window
    // itself has to ignore the double click, not the mouse handling.
    for (TQLEdit* e : {f->EdProxyHttpQuorlin(), f->EdProxyHttpsQuorlin(), f->EdTabExceptionsProxiesQuorlin(),
                       f->EdUrlConfigProxies()})
      e->OnDblClick(e);
    // Calling the handlers skips the disabled state of the buttons in the same way, so each
    // handler must check the kind before it opens a dialog.
    f->BtnProxyHttpQuorlinClick();
    f->BtnProxyHttpsQuorlinClick();
    f->BtnTabExceptionsProxiesQuorlinClick();
    f->BtnUrlConfigProxiesClick();
    // For the custom kind the list holds six entries, three from the double clicks and then the
    // same three from the buttons. For the address kind it holds "url" twice, and for the other
    // two kinds it stays empty.
    std::vector<String> attendus;
    if (c.Quorlin) attendus = {u"http", u"https", u"exceptions", u"http", u"https", u"exceptions"};
    if (c.Url) attendus = {u"url", u"url"};
    EXPECT_EQ(Choix, attendus);
    // Freed inside the loop because the next turn builds a new window, and cleared so that
    // TearDown does not free the last one again.
    FFiche->Free();
    FFiche = nullptr;
  }
}

TEST_F(FicheConfigHttp, ARadioButtonChangesTheKindAndTheWindowRedrawsFromTheNotification) {
  TFicheConfigClientsHttp* f = Fiche();
  ASSERT_TRUE(f->RbConfigSysteme()->Checked());
  // Nothing in the test asks for a refresh after this click: the checks below pass when the
  // sessions store the new kind and the window redraws itself from their notification.
  f->RbConfigQuorlin()->Click();
  EXPECT_EQ(FSessions->GetGenreConfigProxy(), G::gcpConfigQuorlin);
  EXPECT_TRUE(f->RbConfigQuorlin()->Checked());
  EXPECT_TRUE(f->BtnProxyHttpQuorlin()->Enabled());
  // A change made elsewhere shows too.
  FSessions->SetProxyHttpQuorlin(u"cache.lycee.fr:8080");
  // This time the kind changes through the sessions and not through the window, so the radio
  // buttons have to follow a change they did not cause.
  FSessions->SetGenreConfigProxy(G::gcpWpad);
  EXPECT_TRUE(f->RbWpad()->Checked());
  EXPECT_FALSE(f->RbConfigQuorlin()->Checked());
  EXPECT_FALSE(f->BtnProxyHttpQuorlin()->Enabled());
  // The custom proxy stays readable although WPAD is now the active kind: changing the kind closes
  // the picker but does not erase the stored value.
  EXPECT_EQ(f->EdProxyHttpQuorlin()->Text(), u"cache.lycee.fr:8080");
  // No credentials: the empty-list text under the grid's titles, the bin
  // button disabled.
  EXPECT_TRUE(f->LbAucunAuthentifiant()->Visible());
  EXPECT_GT(f->LbAucunAuthentifiant()->Top(), f->LstProxiesAvecInfoAuth()->Liste()->CellRect(0, 0).Bottom);
  EXPECT_FALSE(f->LstProxiesAvecInfoAuth()->GetBoutonInterne(TypeBoutonInterne::bPoubelle)->Enabled());
  // Nothing to scroll or count: no bars.
  EXPECT_EQ(f->LstProxiesAvecInfoAuth()->ScrollBars(), ssNone);
  EXPECT_FALSE(f->LstProxiesAvecInfoAuth()->GetBarreHorizontaleVisible());
}

TEST_F(FicheConfigHttp, TheBinForgetsTheCredentialsOfTheSelectedProxiesOnly) {
  // Both proxies get the same credentials, so the deletion below can tell them apart by address
  // alone.
  TypeInfoAuthHttp info;
  info.Schema = SchemaAuthBasique;
  info.Identifiant = TypeLoginOffusque::Create(u"eleve");
  info.MotDePasse = TypeMotDePasseOffusque::Create(u"secret");
  FSessions->ThreadConfig()->SetInfoAuthProxy(u"a.lycee.fr:3128", info);
  FSessions->ThreadConfig()->SetInfoAuthProxy(u"b.lycee.fr:3128", info);
  TFicheConfigClientsHttp* f = Fiche();
  TQLSkinListe* liste = f->LstProxiesAvecInfoAuth();
  // Three rows are the title row and two proxies; the data rows are therefore numbered from 1, as
  // the two lookups below use them.
  ASSERT_EQ(liste->RowCount(), 3);
  EXPECT_FALSE(f->LbAucunAuthentifiant()->Visible());
  EXPECT_EQ(liste->ScrollBars(), ssBoth);
  EXPECT_TRUE(liste->GetBarreHorizontaleVisible());
  EXPECT_TRUE(liste->GetBoutonInterne(TypeBoutonInterne::bPoubelle)->Enabled());
  EXPECT_EQ(f->ColProxyAvecAuth()->GetProxyALaLigne(1), u"a.lycee.fr:3128");
  EXPECT_EQ(f->LstProxiesAvecInfoAuthSurAccederInfoFantome(2), u"b.lycee.fr:3128");
  // Emptied first so that row 2, b.lycee.fr, is the whole selection whatever the list selected
  // when it was filled.
  liste->Liste()->ViderSelectionLignes();
  liste->Liste()->AjouterLigneSelection(2);
  liste->OnBoutonPoubelleClick(liste);
  // Read from the sessions and not from the list, to show that the credentials themselves were
  // forgotten and that those of the unselected proxy were kept.
  EXPECT_EQ(FSessions->GetTabProxiesAvecInfoAuth(), std::vector<String>{u"a.lycee.fr:3128"});
  EXPECT_EQ(liste->RowCount(), 2);
  liste->Liste()->ViderSelectionLignes();
  // After the first deletion the remaining proxy, a.lycee.fr, is at row 1. Removing it must bring
  // back the empty state: the label shown, the bin disabled and no bars.
  liste->Liste()->AjouterLigneSelection(1);
  liste->OnBoutonPoubelleClick(liste);
  EXPECT_TRUE(FSessions->GetTabProxiesAvecInfoAuth().empty());
  EXPECT_TRUE(f->LbAucunAuthentifiant()->Visible());
  EXPECT_FALSE(liste->GetBoutonInterne(TypeBoutonInterne::bPoubelle)->Enabled());
  EXPECT_EQ(liste->ScrollBars(), ssNone);
  EXPECT_FALSE(liste->GetBarreHorizontaleVisible());
}

TEST_F(FicheConfigHttp, TheOldTlsBoxIsOffWhenTheSystemImposesItsVersionsWhateverIsStored) {
  // The columns are the system's rule, the stored value, then the expected state of the box. In
  // the third row the stored value is true, yet the box is disabled and unchecked, because the
  // system's versions win in the display.
  const struct {
    bool Systeme, Stocke, Active, Cochee;
  } cas[] = {{false, false, true, false}, {false, true, true, true}, {true, true, false, false},
             {true, false, false, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Systeme << c.Stocke);
    FSessions->VersionsSysteme = c.Systeme;
    FSessions->SetAnciennesVersionsTLS(c.Stocke);
    TFicheConfigClientsHttp* f = Fiche();
    EXPECT_EQ(f->CbAnciennesVersionsTLS()->Enabled(), c.Active);
    EXPECT_EQ(f->CbAnciennesVersionsTLS()->Checked(), c.Cochee);
    EXPECT_EQ(FSessions->GetAnciennesVersionsTLS(), c.Stocke);  // drawing changes nothing
    FFiche->Free();
    FFiche = nullptr;
  }
  FSessions->VersionsSysteme = false;
  FSessions->SetAnciennesVersionsTLS(false);
  TFicheConfigClientsHttp* f = Fiche();
  // The setter runs the box's handler, so the stored value must change without any further call.
  f->CbAnciennesVersionsTLS()->SetChecked(true);  // as a click does
  EXPECT_TRUE(FSessions->GetAnciennesVersionsTLS());
  EXPECT_TRUE(f->CbAnciennesVersionsTLS()->Checked());
}

TEST_F(FicheConfigHttp, TheTestLeadsToTheSearchOnlyOnFailuresAndWhenAsked) {
  const TypeResultatTestConfigClientsHttp succes{u"https://a.fr/", E::etcSucces, {}, {}};
  const TypeResultatTestConfigClientsHttp serveur{u"https://b.fr/", E::etcErreurServeur, {}, {}};
  const TypeResultatTestConfigClientsHttp auth{u"https://c.fr/", E::etcAuthProxyNecessaire, {}, {}};
  // The first row answers yes to the search and still gets none, since a server error is not a
  // failure another proxy configuration is searched for. In the second the proxy asks for
  // authentication but the user declines. The third has both conditions and is the one that
  // searches.
  const struct {
    TypeTabResultatsTestsConfigClientsHttp Resultats;
    bool Demande;
    int32_t Options;
    int Recherches;
  } cas[] = {{{succes, serveur}, true, 1, 0}, {{succes, auth}, false, 3, 0}, {{succes, auth}, true, 3, 1}};
  TFicheConfigClientsHttp* f = Fiche();
  for (const auto& c : cas) {
    FSessions->Resultats = c.Resultats;
    // One window serves all the rows, so the counters, the recorded results and the messages are
    // cleared before each click; otherwise a row would also count what the previous one did.
    FSessions->Tests = FSessions->Recherches = 0;
    Resultats.clear();
    FMessages->Messages->Vus.clear();
    ChercherDemande = c.Demande;
    f->BtnTesterClick({});
    EXPECT_EQ(FSessions->Tests, 1);
    // Fatal, because the next lines read the first element and an empty vector has none.
    ASSERT_EQ(Resultats.size(), 1u);
    EXPECT_EQ(Resultats[0].first, u"Test de la configuration courante");
    EXPECT_EQ(Resultats[0].second, c.Options);
    EXPECT_EQ(FSessions->Recherches, c.Recherches);
    EXPECT_EQ(Textes(), c.Recherches ? std::vector<String>{u"Aucune meilleure configuration n'a été trouvée."}
                                     : std::vector<String>{});
  }
  // Shift + Ctrl: the search alone.
  FSessions->Tests = FSessions->Recherches = 0;
  Resultats.clear();
  FMessages->Messages->Vus.clear();
  f->BtnTesterClick({ssShift, ssCtrl});
  EXPECT_EQ(FSessions->Tests, 0);
  EXPECT_TRUE(Resultats.empty());
  EXPECT_EQ(FSessions->Recherches, 1);
  EXPECT_EQ(Textes(), std::vector<String>{u"Aucune meilleure configuration n'a été trouvée."});
}

TEST_F(FicheConfigHttp, TheSearchAskedAtShowingIsGivenUpWhenTheWindowWasClosedFirst) {
  TFicheConfigClientsHttp* f = Fiche(true);
  f->Show();
  // Showing the window leaves the search to the message loop, so one pass of the loop is needed
  // before it can be counted.
  TBoucle::DuThread().Traiter(0);
  EXPECT_EQ(FSessions->Recherches, 1);
  EXPECT_TRUE(Textes().empty());  // nothing better: no message here
  FFiche->Free();
  FFiche = nullptr;

  f = Fiche(true);
  f->Show();
  // Closed between the showing and the pass of the loop, which is the moment when the pending
  // search has to notice that its window is gone.
  f->Close();
  TBoucle::DuThread().Traiter(0);
  // The counter is not reset between the two windows: the 1 is the first window's search, and a
  // search by the second would make it 2.
  EXPECT_EQ(FSessions->Recherches, 1);
}

TEST_F(FicheConfigHttp, TheConsolesSessionsOpenTheWindowOverThemselves) {
  // This test uses the console's real session class and a folder of its own, not the fixture's
  // sessions, because the opening of the window by that class is what is checked.
  Pairs::TDossier dossier("fiche-config-http-console");
  TRef<TSessionsClientsHttpAppGraphique> sessions(Nouveau<TSessionsClientsHttpAppGraphique>(
      U(dossier.Chemin().string()), u"Essai", TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr}));
  sessions->SetGenreConfigProxy(G::gcpWpad);
  TRef<ISessionsClientsHttpAppGraphique> graphique = Supports<ISessionsClientsHttpAppGraphique>(sessions.Get());
  ASSERT_TRUE(graphique);
  // Starts false and is set inside the answer, so the test also fails if the window never opens.
  bool vue = false;
  // The answer has to be in place before the window is opened: it inspects the window while it is
  // shown, then closes it with mrCancel.
  RepondreFiche<TFicheConfigClientsHttp>(
      [&](TFicheConfigClientsHttp* AFiche) {
        vue = AFiche->Caption() == u"Configuration HTTP" && AFiche->Config() == sessions.Get() &&
              AFiche->RbWpad()->Checked();
      },
      mrCancel);
  graphique->AfficherConfigClientsHttp(nullptr, nullptr, false);
  EXPECT_TRUE(vue);
}

TEST_F(FicheConfigHttp, TheWindowMatchesItsPicture) {
  FSessions->SetProxyHttpQuorlin(u"cache.lycee.fr:8080");
  FSessions->SetTabExceptionsProxiesQuorlin({u"intranet", u"*.lycee.fr"});
  FSessions->SetGenreConfigProxy(G::gcpConfigQuorlin);
  TFicheConfigClientsHttp* f = Fiche();
  f->Show();
  // Lets the work that showing has queued finish, so the picture is taken of a settled window.
  TBoucle::DuThread().Traiter(0);
  std::unique_ptr<TBitmap> image = Capturer(f);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FicheConfigClientsHttp.png"));
}

} // namespace QuorlinTest::FicheConfigClientsHttpTest
