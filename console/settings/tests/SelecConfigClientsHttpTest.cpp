// The pickers of the HTTP client configuration window over the console's
// sessions on folders of the test's own: the proxy list and its "Tester"
// through tinyproxy (Basic) and squid (Digest), the login window cancelled
// then typed; the read-only elements and the deletions; addresses refused
// when they are none; the results dialog and its search button; the
// discovery traces written to a private file; a proxy script served on the
// loopback tested from its list; the proposals escaped and applied only
// once accepted.
#include "console/settings/SelecConfigClientsHttp.h"
#include "console/settings/tests/PairsProxiesEssai.h"
#include "console/settings/tests/ScenarioDialoguesEssai.h"

#include "common/foundation/UtilitairesHote.h"
#include "console/settings/DialoguesIdentification.h"
#include "console/settings/SessionsClientsHttpAppGraphique.h"
#include "foundation/AttenteBloquante.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "security/ResultatsTestsConfigClientsHttp.h"
#include "tests/support/PairsReseauEssai.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/listframework/QLListeSelec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace QuorlinTest::SelecConfigClientsHttpTest {

using namespace Quorlin;
using namespace QuorlinTest::Pairs;
namespace fs = std::filesystem;
using G = TypeGenreConfigProxyClientsHttp;
using E = TypeEtatTestConfigClientsHttp;

// Tests its own addresses only; the system has no proxy, unless given.
class TSessionsEssai : public TSessionsClientsHttpAppGraphique {
public:
  TSessionsEssai(const String& ADossier, std::vector<String> AUrls, String AProxySysteme = {})
      : TSessionsClientsHttpAppGraphique(ADossier, u"Essai", TAccesProxySysteme{[AProxySysteme] {
                                           return AProxySysteme.empty() ? TypeInfoProxyHttp{1, {}, {}}
                                                                        : TypeInfoProxyHttp{3, AProxySysteme, {}};
                                         }, nullptr}),
        FUrls(std::move(AUrls)) {}

  // The searches the window asks for are the test's.
  void LancerRecherchesProxy() override { ++Recherches; }
  int Recherches = 0;

protected:
  std::vector<String> UrlsTest(const TypeConfigClientsHttp& AConfig) override {
    return FUrls.empty() ? TSessionsClientsHttpAppGraphique::UrlsTest(AConfig) : FUrls;
  }

private:
  std::vector<String> FUrls;
};

// A cell of the dialog's list as its content gives it.
String Cellule(TCustomForm* ADialogue, int32_t ACol, int32_t AElement) {
  TListeSelec* liste = static_cast<TQLSelec*>(ADialogue)->Liste();
  return liste->Contenu()->GetTexteCellule(liste, ACol, AElement);
}

// The row of the results list that stands for AUrl (-1 when none).
int32_t LigneDe(TCustomForm* ADialogue, const String& AUrl) {
  auto* contenu = static_cast<TContenuSelecConfigHttp*>(static_cast<TQLSelec*>(ADialogue)->Liste()->Contenu());
  const std::vector<String>& el = contenu->Elements();
  const auto it = std::find(el.begin(), el.end(), AUrl);
  return it == el.end() ? -1 : int32_t(it - el.begin());
}

class SelecConfigHttp : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FMessages = std::make_unique<TMessagesInstalles>();
    // The pictures of the results' states.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID, TRef<IGestionCacheImages>(Nouveau<TGestionCacheImages>(uint8_t(0), false)).Get());
    DefinirDossierCleSecretsClientsHttp(FCle.CheminChaine());
  }
  void TearDown() override {
    if (FFiche) FFiche->Free();
    DefinirDossierCleSecretsClientsHttp(String());
    FMessages.reset();
    TEssaiIhm::TearDown();
  }
  TFicheConfigClientsHttp* Fiche(ISessionsClientsHttp* ASessions) {
    if (FFiche) FFiche->Free();
    FFiche = Nouveau<TFicheConfigClientsHttp>(nullptr, ASessions, FAttente.Get(), false);
    return FFiche;
  }
  std::vector<String> Textes() const { return FMessages->Messages->Textes(); }

  TDossierTemporaire FCle;
  TRef<TAttenteBloquante> FAttente = Nouveau<TAttenteBloquante>();
  std::unique_ptr<TMessagesInstalles> FMessages;
  TFicheConfigClientsHttp* FFiche = nullptr;
};

// "Tester" in the proxy list: the proxy wants credentials; the login window
// cancelled, the result says so and nothing is kept; typed, a success, the
// credentials kept sealed, the list showing proxies' names only.  The list
// closed without validation leaves the custom proxy as it was.
TEST_F(SelecConfigHttp, TesterAProxyAsksForCredentialsOnceCancelledThenTyped) {
  TPairsProxiesAuth pairs("selec-www");
  const String& page = pairs.Page;
  for (const TPairsProxiesAuth::TCas& c : pairs.Cas()) {
    SCOPED_TRACE(c.Nom);
    const String proxy = u"127.0.0.1:" + IntToStr(c.Port);
    TDossierTemporaire d;
    TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{page});
    s->AjouterProxyConnu(proxy);
    s->AjouterUrlTest(page);
    const String titreResultats = u"Test du serveur proxy " + proxy;
    std::vector<String> resultats, elements;
    const auto tester = [](TCustomForm* F) {
      auto* selec = static_cast<TQLSelec*>(F);
      selec->Liste()->SetElementsSelectionnes({1});
      selec->BoutonCustom()->Click();
    };
    TScenario scenario({
        {ParTitre(u"Serveurs proxy"),
         [&](TCustomForm* F) {
           elements = {Cellule(F, 0, 0), Cellule(F, 0, 1)};
           EXPECT_EQ(static_cast<TQLSelec*>(F)->BoutonCustom()->Caption(), u"Tester");
           tester(F);  // cancelled
           tester(F);  // typed
         },
         mrCancel},
        {ParClasse<TDlgVerificationMDP>(), nullptr, mrCancel},
        {ParTitre(titreResultats), [&](TCustomForm* F) { resultats.push_back(Cellule(F, 1, LigneDe(F, page))); },
         mrCancel},
        {ParClasse<TDlgVerificationMDP>(),
         [&](TCustomForm* F) {
           auto* dlg = static_cast<TDlgVerificationMDP*>(F);
           dlg->PUserName()->SetText(u"moi");
           dlg->EditMotDePasse()->SetText(U(c.MotDePasse));
         },
         mrOk},
        {ParTitre(titreResultats),
         [&](TCustomForm* F) {
           resultats.push_back(Cellule(F, 1, LigneDe(F, page)));
           resultats.push_back(Cellule(F, 3, LigneDe(F, page)));
         },
         mrCancel},
    });
    ChoisirProxyConfigClientsHttp(Fiche(s.Get()), false);
    EXPECT_EQ(scenario.Restantes(), 0u);
    EXPECT_EQ(elements, (std::vector<String>{u"(pas de serveur proxy)", proxy}));
    EXPECT_EQ(resultats, (std::vector<String>{u"Authentification nécessaire", u"Succès", proxy}));
    EXPECT_EQ(s->GetTabProxiesAvecInfoAuth(), std::vector<String>{proxy});
    EXPECT_EQ(s->GetProxyHttpQuorlin(), u"");  // closed without validation
    s->VerifierChangementConfig(false);
    const std::string stocke = TexteDossier(d.Chemin());
    EXPECT_EQ(stocke.find(c.MotDePasse), std::string::npos);
    EXPECT_EQ(stocke.find(">moi<"), std::string::npos);
    EXPECT_NE(stocke.find(">v2:"), std::string::npos);
  }
}

// The proxy list: the empty element (no proxy) and the system's proxies
// chosen but neither edited nor deleted; one element deleted at a time;
// the current proxy first selected (case ignored); an edit becomes the
// current value; validation sets the proxy of the list's protocol.  The
// direct-access servers: several selected replace the whole custom list.
TEST_F(SelecConfigHttp, ProxiesAndDirectAccessServersEditedAndChosen) {
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{}, u"systeme.lycee.fr:3128");
  s->AjouterProxyConnu(u"cache.lycee.fr:8080");
  s->SetProxyHttpsQuorlin(u"CACHE.lycee.fr:8080");
  TContenuSelecProxy https(s.Get(), true, nullptr);
  int32_t nombre = 0;
  std::vector<int32_t> selection, deselection;
  https.Remplir(nullptr, selection, deselection, nombre, false);
  const std::vector<String>& el = https.Elements();
  ASSERT_EQ(nombre, int32_t(el.size()));
  ASSERT_GE(el.size(), 3u);
  EXPECT_EQ(el[0], u"");
  const auto position = [&](const String& AProxy) {
    return int32_t(std::find(el.begin(), el.end(), AProxy) - el.begin());
  };
  const int32_t cache = position(u"cache.lycee.fr:8080"), systeme = position(u"systeme.lycee.fr:3128");
  ASSERT_LT(cache, nombre);
  ASSERT_LT(systeme, nombre);
  EXPECT_EQ(selection, std::vector<int32_t>{cache});
  EXPECT_EQ(https.GetTexteCellule(nullptr, 0, 0), u"(pas de serveur proxy)");
  const struct {
    int32_t Element;
    bool LectureSeule;
  } lignes[] = {{0, true}, {systeme, true}, {cache, false}};
  for (const auto& l : lignes) {
    EXPECT_EQ(https.EstCelluleEnLectureSeule(nullptr, 0, l.Element), l.LectureSeule) << l.Element;
    String texte;
    EXPECT_EQ(https.AutoriserSuppression(nullptr, {l.Element}, texte), !l.LectureSeule) << l.Element;
  }
  String texte;
  EXPECT_FALSE(https.AutoriserSuppression(nullptr, {cache, systeme}, texte));
  EXPECT_TRUE(https.AutoriserSuppression(nullptr, {cache}, texte));
  EXPECT_EQ(texte, u"cache.lycee.fr:8080");

  // The read-only elements take no input.
  const std::vector<String> avant = s->GetTabProxiesConnus();
  EXPECT_FALSE(https.EnregistrerSaisie(0, u"vide.lycee.fr:1"));
  EXPECT_FALSE(https.EnregistrerSaisie(systeme, u"autre.lycee.fr:1"));
  EXPECT_EQ(s->GetTabProxiesConnus(), avant);
  // New, then renamed: the current value follows; the blank input stores nothing.
  EXPECT_FALSE(https.EnregistrerSaisie(-1, u"   "));
  EXPECT_TRUE(https.EnregistrerSaisie(-1, u"  neuf.lycee.fr:3128 "));
  EXPECT_EQ(https.Courant(), u"neuf.lycee.fr:3128");
  const int32_t neuf = position(u"neuf.lycee.fr:3128");
  ASSERT_LT(neuf, int32_t(el.size()));
  EXPECT_TRUE(https.EnregistrerSaisie(neuf, u"renomme.lycee.fr:3128"));
  EXPECT_EQ(https.Courant(), u"renomme.lycee.fr:3128");
  std::vector<String> connus = s->GetTabProxiesConnus();
  EXPECT_NE(std::find(connus.begin(), connus.end(), u"renomme.lycee.fr:3128"), connus.end());
  EXPECT_EQ(std::find(connus.begin(), connus.end(), u"neuf.lycee.fr:3128"), connus.end());
  https.SupprimerElements(nullptr, {position(u"renomme.lycee.fr:3128")});
  connus = s->GetTabProxiesConnus();
  EXPECT_EQ(std::find(connus.begin(), connus.end(), u"renomme.lycee.fr:3128"), connus.end());

  EXPECT_TRUE(https.Valider(nullptr, {position(u"systeme.lycee.fr:3128")}, {}));
  EXPECT_EQ(s->GetProxyHttpsQuorlin(), u"systeme.lycee.fr:3128");
  EXPECT_EQ(s->GetProxyHttpQuorlin(), u"");
  EXPECT_TRUE(https.Valider(nullptr, {0}, {}));
  EXPECT_EQ(s->GetProxyHttpsQuorlin(), u"");

  s->SetTabExceptionsProxiesQuorlin({u"intranet"});
  s->AjouterExceptionProxiesConnue(u"*.lycee.fr");
  s->AjouterExceptionProxiesConnue(u"imprimante");
  TContenuSelecException exceptions(s.Get());
  exceptions.Remplir(nullptr, selection, deselection, nombre, false);
  const std::vector<String>& ex = exceptions.Elements();
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_EQ(ex[size_t(selection[0])], u"intranet");
  std::vector<int32_t> deux;
  for (size_t i = 0; i < ex.size(); ++i)
    if (ex[i] == u"*.lycee.fr" || ex[i] == u"imprimante") deux.push_back(int32_t(i));
  ASSERT_EQ(deux.size(), 2u);
  EXPECT_TRUE(exceptions.Valider(nullptr, deux, {}));
  EXPECT_EQ(s->GetTabExceptionsProxiesQuorlin(), (std::vector<String>{u"*.lycee.fr", u"imprimante"}));
  EXPECT_TRUE(Textes().empty());
}

// The address lists refuse a text that is no address, with their message,
// and store nothing; the results list's built-in address is neither edited
// nor deleted, a missing result gives empty cells.
TEST_F(SelecConfigHttp, AddressesThatAreNoneAreRefusedAndResultsShowWhatWasTested) {
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{});
  TContenuSelecUrlConfig urls(s.Get(), nullptr);
  const std::vector<String> avant = s->GetTabUrlConfigProxiesConnues();
  EXPECT_FALSE(urls.EnregistrerSaisie(-1, u"http://"));
  EXPECT_EQ(Textes(), std::vector<String>{u"\"http://\" n'est pas une adresse bien formée."});
  EXPECT_EQ(s->GetTabUrlConfigProxiesConnues(), avant);
  EXPECT_TRUE(urls.EnregistrerSaisie(-1, u"http://wpad.lycee.fr/wpad.dat"));
  EXPECT_EQ(urls.Courant(), u"http://wpad.lycee.fr/wpad.dat");
  int32_t nombre = 0;
  std::vector<int32_t> selection, deselection;
  urls.Remplir(nullptr, selection, deselection, nombre, false);
  ASSERT_EQ(selection.size(), 1u);
  EXPECT_TRUE(urls.Valider(nullptr, selection, {}));
  EXPECT_EQ(s->GetUrlConfigProxies(), u"http://wpad.lycee.fr/wpad.dat");

  const String configuree = u"https://configuree.lycee.fr/";
  s->AjouterUrlTest(configuree);
  TContenuSelecResultat resultats(s.Get(), {{configuree, E::etcErreurServeur, u"Code HTTP 500", u"p:1", {}}});
  resultats.EtatClavier = [] { return TShiftState{}; };
  resultats.Remplir(nullptr, selection, deselection, nombre, false);
  const std::vector<String>& el = resultats.Elements();
  EXPECT_EQ(el, s->GetTabUrlTest());
  ASSERT_EQ(el[0], TypeConfigClientsHttp::UrlTestIntegree);
  const int32_t ligne = int32_t(std::find(el.begin(), el.end(), configuree) - el.begin());
  ASSERT_LT(ligne, int32_t(el.size()));
  EXPECT_TRUE(selection.empty());
  EXPECT_EQ(resultats.GetTexteCellule(nullptr, 1, 0), u"");  // not tested
  EXPECT_EQ(resultats.GetTexteCellule(nullptr, 2, 0), u"");
  EXPECT_EQ(resultats.GetTexteCellule(nullptr, 1, ligne), u"Avertissement");
  EXPECT_EQ(resultats.GetTexteCellule(nullptr, 2, ligne), u"Code HTTP 500");
  EXPECT_EQ(resultats.GetTexteCellule(nullptr, 3, ligne), u"p:1");
  EXPECT_EQ(resultats.GetTitreColonne(nullptr, 3, 0), u"Serveur proxy utilisé");
  EXPECT_TRUE(resultats.EstCelluleEnLectureSeule(nullptr, 0, 0));
  EXPECT_FALSE(resultats.EstCelluleEnLectureSeule(nullptr, 0, ligne));
  String texte;
  EXPECT_FALSE(resultats.AutoriserSuppression(nullptr, {0}, texte));
  EXPECT_TRUE(resultats.AutoriserSuppression(nullptr, {ligne}, texte));
  FMessages->Messages->Vus.clear();
  const std::vector<String> testees = s->GetTabUrlTest();
  EXPECT_FALSE(resultats.EnregistrerSaisie(ligne, u"pas une adresse"));
  EXPECT_EQ(Textes(), std::vector<String>{u"\"pas une adresse\" n'est pas une adresse bien formée."});
  EXPECT_EQ(s->GetTabUrlTest(), testees);
}

// The results dialog: three columns and the search button with option 3;
// it answers true only through that button, never through a close or its
// validation.
TEST_F(SelecConfigHttp, TheResultsDialogAnswersTrueOnlyThroughItsSearchButton) {
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{});
  const TypeTabResultatsTestsConfigClientsHttp r{{TypeConfigClientsHttp::UrlTestIntegree, E::etcErreurComm, u"x", {}, {}}};
  const auto bouton = [](TCustomForm* F) { static_cast<TQLSelec*>(F)->BoutonCustom()->Click(); };
  const auto valider = [](TCustomForm* F) { static_cast<TQLSelec*>(F)->BoutonValider()->Click(); };
  const struct {
    const char* Nom;
    int32_t Options;
    std::function<void(TCustomForm*)> Action;
    bool Attendu;
  } cas[] = {{"bouton", 3, bouton, true}, {"fermé", 3, nullptr, false}, {"validé", 3, valider, false},
             {"sans bouton", 1, nullptr, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    bool boutonVisible = false;
    TScenario scenario({{ParTitre(u"Test"),
                         [&](TCustomForm* F) {
                           boutonVisible = static_cast<TQLSelec*>(F)->BoutonCustom()->Visible();
                           if (c.Action) c.Action(F);
                         },
                         mrCancel}});
    EXPECT_EQ(TContenuSelecResultat::AfficherResultats(s.Get(), u"Test", r, c.Options), c.Attendu);
    EXPECT_EQ(boutonVisible, c.Options == 3);
  }
}

// The results of a test with every state, the detail column and the
// search button: its picture.
TEST_F(SelecConfigHttp, TheResultsDialogMatchesItsPicture) {
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{});
  s->AjouterUrlTest(u"https://intranet.lycee.fr/");
  const TypeTabResultatsTestsConfigClientsHttp r{
      {TypeConfigClientsHttp::UrlTestIntegree, E::etcSucces, u"Code HTTP 200 (OK)", u"cache.lycee.fr:8080", {}},
      {u"https://intranet.lycee.fr/", E::etcAuthProxyNecessaire, u"Code HTTP 407", u"cache.lycee.fr:8080", {}},
      {u"https://www.debian.org/", E::etcErreurServeur, u"Code HTTP 503", u"", {}},
      {u"https://www.wikipedia.org/", E::etcErreurComm, u"Délai dépassé", u"", {}}};
  bool conforme = false;
  TScenario scenario({{ParTitre(u"Test de la configuration courante"),
                       [&](TCustomForm* F) {
                         TBoucle::DuThread().Traiter(0);
                         std::unique_ptr<TBitmap> image = Capturer(F);
                         conforme = ConformeAReference(*image, DossierReferences() / "ResultatsTestConfigHttp.png");
                         EXPECT_TRUE(conforme);
                       },
                       mrCancel}});
  TContenuSelecResultat::AfficherResultats(s.Get(), u"Test de la configuration courante", r, 3);
  EXPECT_EQ(scenario.Restantes(), 0u);
}

// With Shift + Ctrl held, editing an address opens its discovery traces: a
// new private file under the runtime folder, 0600, in UTF-8, handed to the
// opener; nothing is edited.
TEST_F(SelecConfigHttp, ShiftCtrlOpensTheTracesInANewPrivateFile) {
  TDossierTemporaire execution;
  ::chmod(execution.Chemin().c_str(), 0700);
  const char* ancien = std::getenv("XDG_RUNTIME_DIR");
  const std::string avant = ancien ? ancien : "";
  ::setenv("XDG_RUNTIME_DIR", execution.Chemin().c_str(), 1);
  std::vector<String> ouverts;
  TOuvreurUrl precedent = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return true;
  });
  TFinDePortee retablir([&] {
    DefinirOuvreurUrl(precedent);
    if (ancien) ::setenv("XDG_RUNTIME_DIR", avant.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
  });
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{});
  const String traces = u"Script http://wpad/wpad.dat : PROXY é:1\r\n";
  const std::vector<String> urls = s->GetTabUrlTest();
  TContenuSelecResultat resultats(s.Get(), {{TypeConfigClientsHttp::UrlTestIntegree, E::etcSucces, {}, {}, traces}});
  TShiftState touches{ssShift, ssCtrl};
  resultats.EtatClavier = [&] { return touches; };
  int32_t nombre = 0;
  std::vector<int32_t> selection, deselection;
  resultats.Remplir(nullptr, selection, deselection, nombre, false);
  EXPECT_FALSE(resultats.EstCelluleEnLectureSeule(nullptr, 0, 0));
  for (int fois = 1; fois <= 2; ++fois) {
    int32_t element = 0;
    EXPECT_FALSE(resultats.Editer(nullptr, TypeModeEditionSelec::cEditSelecCellule, 0, element));
    ASSERT_EQ(ouverts.size(), size_t(fois));
    const std::string fichier = U8(ouverts.back());
    EXPECT_EQ(fichier.rfind(execution.Chemin().string() + "/", 0), 0u) << fichier;
    struct stat etat{};
    ASSERT_EQ(::stat(fichier.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0600u);
    EXPECT_EQ(Lire(fichier), U8(traces));
  }
  EXPECT_NE(ouverts[0], ouverts[1]);  // each a new file
  EXPECT_EQ(s->GetTabUrlTest(), urls);
  // Ctrl alone: read-only again; no traces: nothing opened.
  touches = TShiftState{ssCtrl};
  EXPECT_TRUE(resultats.EstCelluleEnLectureSeule(nullptr, 0, 0));
  TContenuSelecResultat sansTraces(s.Get(), {{TypeConfigClientsHttp::UrlTestIntegree, E::etcSucces, {}, {}, {}}});
  sansTraces.EtatClavier = [] { return TShiftState{ssShift, ssCtrl}; };
  sansTraces.Remplir(nullptr, selection, deselection, nombre, false);
  EXPECT_FALSE(sansTraces.OuvrirTracesAutoProxy(0));
  EXPECT_EQ(ouverts.size(), 2u);
  EXPECT_TRUE(Textes().empty());
}

// A proxy script served on the loopback, tested from the list of
// auto-configuration addresses the window opens: the page goes through the
// proxy the script names; validated, the address is the configuration's.
TEST_F(SelecConfigHttp, AProxyScriptOnTheLoopbackIsTestedFromItsList) {
  TDossier www("selec-pac");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TTinyproxyEssai proxy;
  const String adresse = u"127.0.0.1:" + IntToStr(proxy.Port());
  Ecrire(www.Chemin() / "proxy.pac",
         "function FindProxyForURL(url, host) { return \"PROXY " + U8(adresse) + "\"; }\n");
  TNginxEssai nginx(www.Chemin());
  const String base = u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/";
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{base + u"page.txt"});
  s->AjouterUrlConfigProxiesConnue(base + u"proxy.pac");
  s->AjouterUrlTest(base + u"page.txt");
  s->SetGenreConfigProxy(G::gcpUrlConfig);
  std::vector<String> resultats;
  std::vector<int32_t> elementsValides;
  DefinirDialoguesConfigClientsHttp(DialoguesSelecConfigClientsHttp());
  TFinDePortee oublier([] { DefinirDialoguesConfigClientsHttp({}); });
  TScenario scenario({
      {ParClasse<TFicheConfigClientsHttp>(),
       [](TCustomForm* F) { static_cast<TFicheConfigClientsHttp*>(F)->BtnUrlConfigProxiesClick(); }, mrCancel},
      {ParTitre(u"Adresses de configuration automatique"),
       [&](TCustomForm* F) {
         auto* selec = static_cast<TQLSelec*>(F);
         selec->Liste()->SetElementsSelectionnes({0});
         selec->BoutonCustom()->Click();
         elementsValides = selec->Liste()->GetElementsSelectionnes();
         // What the test found (the script's proxy joins the known ones)
         // is taken over at the next idle time, before the validation.
         TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
         selec->BoutonValider()->Click();
       },
       std::nullopt},
      {ParTitre(u"Test de l'adresse de configuration automatique " + base + u"proxy.pac"),
       [&](TCustomForm* F) {
         const int32_t ligne = LigneDe(F, base + u"page.txt");
         resultats = {Cellule(F, 1, ligne), Cellule(F, 3, ligne)};
         TypeResultatTestConfigClientsHttp r;
         auto* contenu = static_cast<TContenuSelecResultat*>(static_cast<TQLSelec*>(F)->Liste()->Contenu());
         ASSERT_TRUE(contenu->ResultatDe(ligne, r));
         EXPECT_FALSE(r.TracesAutoProxy.empty());
       },
       mrCancel},
  });
  s->AfficherConfigClientsHttp(nullptr, FAttente.Get(), false);
  EXPECT_EQ(scenario.Restantes(), 0u);
  EXPECT_EQ(resultats, (std::vector<String>{u"Succès", adresse}));
  EXPECT_NE(proxy.Journal().find("page.txt"), std::string::npos);
  EXPECT_EQ(elementsValides, std::vector<int32_t>{0});
  EXPECT_EQ(s->GetUrlConfigProxies(), base + u"proxy.pac");
}

// Every value of a proposal is escaped; the dialog applies the selected one
// only once validated.  A search over a script whose address carries
// markup proposes it, escaped, and adopts nothing by itself.
TEST_F(SelecConfigHttp, ProposalsAreEscapedAndAppliedOnlyOnceAccepted) {
  TypePropositionModifConfigClientsHttp q;
  q.GenreConfigProxy = G::gcpConfigQuorlin;
  q.ProxyHttpQuorlin = u"<script>alert(1)</script>:80";
  q.TabExceptionsProxiesQuorlin = {u"a&b", u"<i>"};
  EXPECT_EQ(TContenuSelecProposition::TexteProposition(q),
            u"<b>Utiliser des paramètres personnalisés</b><br/><table><tr><td>Pour les connexions HTTP :</td><td>"
            u"&lt;script&gt;alert(1)&lt;/script&gt;:80</td></tr><tr><td>Pour les connexions HTTPS :</td><td>"
            u"(pas de serveur proxy)</td></tr><tr><td>Serveurs en accès direct :</td><td>a&amp;b, &lt;i&gt;"
            u"</td></tr></table>");
  TypePropositionModifConfigClientsHttp u;
  u.GenreConfigProxy = G::gcpUrlConfig;
  u.UrlConfigProxies = u"http://x/<script>";
  EXPECT_EQ(TContenuSelecProposition::TexteProposition(u),
            u"<b>Utiliser une adresse de configuration automatique (peut être lent)</b><br/>http://x/&lt;script&gt;");
  TypePropositionModifConfigClientsHttp w;
  w.GenreConfigProxy = G::gcpWpad;
  EXPECT_EQ(TContenuSelecProposition::TexteProposition(w),
            u"<b>Détecter automatiquement les paramètres (protocole WPAD, peut être très lent)</b>");

  TDossier www("selec-propositions");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TTinyproxyEssai proxy;
  Ecrire(www.Chemin() / "proxy.pac",
         "function FindProxyForURL(url, host) { return \"PROXY 127.0.0.1:" + std::to_string(proxy.Port()) + "\"; }\n");
  TNginxEssai nginx(www.Chemin());
  const String base = u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/";
  const String script = base + u"proxy.pac?<script>";
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{base + u"page.txt"});
  s->AjouterUrlConfigProxiesConnue(script);
  const std::vector<TypePropositionModifConfigClientsHttp> propositions = s->RechercherAutresConfigs(FAttente.Get());
  s->VerifierChangementConfig(false);
  EXPECT_EQ(s->GetGenreConfigProxy(), G::gcpConfigSysteme);  // nothing adopted by the search
  String html;
  size_t rang = propositions.size();
  for (size_t i = 0; i < propositions.size(); ++i)
    if (propositions[i].GenreConfigProxy == G::gcpUrlConfig && propositions[i].UrlConfigProxies == script) rang = i;
  ASSERT_LT(rang, propositions.size());

  for (const bool accepter : {false, true}) {
    SCOPED_TRACE(accepter);
    TScenario scenario({{ParTitre(u"Modifications suggérées"),
                         [&](TCustomForm* F) {
                           html = Cellule(F, 0, int32_t(rang));
                           auto* selec = static_cast<TQLSelec*>(F);
                           selec->Liste()->SetElementsSelectionnes({int32_t(rang)});
                           if (accepter) selec->BoutonValider()->Click();
                         },
                         accepter ? std::nullopt : std::optional<TModalResult>(mrCancel)}});
    AfficherPropositions(s.Get(), propositions);
    EXPECT_EQ(scenario.Restantes(), 0u);
    EXPECT_NE(html.find(u"proxy.pac?&lt;script&gt;"), String::npos) << U8(html);
    EXPECT_EQ(html.find(u"<script>"), String::npos);
    EXPECT_EQ(s->GetGenreConfigProxy(), accepter ? G::gcpUrlConfig : G::gcpConfigSysteme);
  }
  EXPECT_EQ(s->GetUrlConfigProxies(), script);
}

class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneChangementConfigClientsHttp> {
public:
  void ConfigClientsHttpChangee() override { ++Appels; }
  int Appels = 0;
};

// While the window is open, what the configuration thread changed is taken
// over at the next idle time and the window redraws; an idle time without
// a change notifies nobody; once it is closed, no check runs any more.
TEST_F(SelecConfigHttp, TheWindowTakesOverTheThreadsChangesAtIdleTimesOnlyWhileOpen) {
  TDossierTemporaire d;
  TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{});
  TRef<ISessionsClientsHttp> thread = s->CreerSessionsClientsHttp();  // another copy on the same thread
  TRef<TAbonneEssai> abonne = Nouveau<TAbonneEssai>();
  s->Abonner(abonne.Get());
  const auto inactivite = [] { TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle); };
  std::vector<String> vus;
  int appelsSansChangement = -1;
  TScenario scenario({{ParClasse<TFicheConfigClientsHttp>(),
                       [&](TCustomForm* F) {
                         auto* fiche = static_cast<TFicheConfigClientsHttp*>(F);
                         inactivite();
                         const int avant = abonne->Appels;
                         inactivite();
                         appelsSansChangement = abonne->Appels - avant;
                         thread->SetProxyHttpQuorlin(u"cache.lycee.fr:8080");
                         vus.push_back(fiche->EdProxyHttpQuorlin()->Text());
                         inactivite();
                         vus.push_back(fiche->EdProxyHttpQuorlin()->Text());
                       },
                       mrCancel}});
  s->AfficherConfigClientsHttp(nullptr, FAttente.Get(), false);
  EXPECT_EQ(scenario.Restantes(), 0u);
  EXPECT_EQ(s->Recherches, 1);
  EXPECT_EQ(appelsSansChangement, 0);
  EXPECT_EQ(vus, (std::vector<String>{u"(pas de serveur proxy)", u"cache.lycee.fr:8080"}));
  const int appels = abonne->Appels;
  thread->SetProxyHttpQuorlin(u"autre.lycee.fr:3128");
  inactivite();
  EXPECT_EQ(s->GetProxyHttpQuorlin(), u"cache.lycee.fr:8080");
  EXPECT_EQ(abonne->Appels, appels);
  s->Desabonner(abonne.Get());
}

} // namespace QuorlinTest::SelecConfigClientsHttpTest
