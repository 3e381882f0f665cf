// The HTML viewer: how it sizes itself to its document, zooms, keeps the
// keys it gets, orders the pieces of a selection and names the file it
// saves.
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/tests/VisionneuseEssai.h"

#include "common/foundation/UtilitairesHote.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/rtl/Format.h"
#include "platform/ihm/MinuterieFenetre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class Visionneuse : public TEssaiVisionneuse {
protected:
  void TearDown() override {
    OptionsLibrairies.debug = false;
    TEssaiIhm::TearDown();
  }
  // The document's height at the viewer's width, scroll bar room included.
  int32_t HauteurContenu(const String& AHTML) {
    FVue->AfficherHTML(AHTML);
    TRect r;
    FVue->MesurerDocument(r, FVue->Width());
    return r.Bottom;
  }
  int32_t Barre() const { return TControlScrollBar::Epaisseur(96); }
};

TEST_F(Visionneuse, PrendLaHauteurDuContenuJusquAuMaximumPuisDefile) {
  const int32_t court = HauteurContenu(LignesHtml(2));
  const int32_t long_ = HauteurContenu(LignesHtml(40));
  ASSERT_GT(court, 0);
  ASSERT_GT(long_, 200);

  FVue->SetDimensionsMax(0, court + 80);
  FVue->AfficherHTML(LignesHtml(2));
  EXPECT_EQ(FVue->Height(), court);
  EXPECT_FALSE(FVue->VertScrollBar()->Visible());

  FVue->SetDimensionsMax(0, 200);
  FVue->AfficherHTML(LignesHtml(40));
  EXPECT_EQ(FVue->Height(), 200);
  EXPECT_TRUE(FVue->VertScrollBar()->Visible());
  EXPECT_EQ(FVue->VertScrollBar()->Range(), long_);
  EXPECT_EQ(FVue->VertScrollBar()->Position(), 0);
  EXPECT_EQ(FVue->Zone()->Height(), long_);
  EXPECT_TRUE(FVue->MiseEnPageFaite());
}

// Content 120 and 500 pixels high (a block of 114 or 494 pixels within the
// document's 3-pixel edges) in a viewer of at most 200.
TEST_F(Visionneuse, HauteurMaximaleDeDeuxCents) {
  struct TCas {
    int32_t Bloc;
    int32_t Hauteur;
    bool Barre;
    int32_t Etendue;
  };
  const TCas cas[] = {{114, 120, false, 0}, {494, 200, true, 500}};
  for (const TCas& c : cas) {
    FVue->SetDimensionsMax(0, 200);
    FVue->VertScrollBar()->SetPosition(40);
    ASSERT_TRUE(FVue->AfficherHTML(Format(u"<div style=\"height:%dpx\"></div>", {c.Bloc})));
    EXPECT_EQ(FVue->Height(), c.Hauteur) << c.Bloc;
    EXPECT_EQ(FVue->VertScrollBar()->Visible(), c.Barre) << c.Bloc;
    EXPECT_EQ(FVue->VertScrollBar()->Range(), c.Etendue) << c.Bloc;
    EXPECT_EQ(FVue->VertScrollBar()->Position(), 0) << c.Bloc;
    EXPECT_EQ(FVue->Zone()->Height(), c.Barre ? 500 : 120) << c.Bloc;
    // The bar's room is kept whether it shows or not.
    EXPECT_EQ(FVue->Zone()->Width(), 400 - Barre()) << c.Bloc;
  }
}

TEST_F(Visionneuse, UneLargeurFixeDonneLaLargeurDuContenuPlusLaBarre) {
  FVue->SetDimensionsMax(300, 0);
  FVue->AfficherHTML(u"<p>abc</p>");
  TRect r;
  FVue->MesurerDocument(r, 300);
  ASSERT_LT(r.Right, 300 - Barre());
  EXPECT_EQ(FVue->Width(), r.Right + Barre());
}

TEST_F(Visionneuse, SansBarreLeLongDocumentGardeLaHauteurEtNeZoomePas) {
  FVue->RemoveScroll = true;
  FVue->AfficherHTML(LignesHtml(40));
  EXPECT_FALSE(FVue->VertScrollBar()->Visible());
  EXPECT_EQ(FVue->Height(), 300);
  EXPECT_EQ(FVue->Zone()->Width(), 400);

  EXPECT_FALSE(FVue->DoMouseWheel(TShiftState{ssCtrl}, 120, TPoint{10, 10}));
  EXPECT_EQ(FVue->Document()->ZoomFactor(), 1.0f);
  OptionsLibrairies.debug = true;
  EXPECT_TRUE(FVue->DoMouseWheel(TShiftState{ssCtrl}, 120, TPoint{10, 10}));
  EXPECT_EQ(FVue->Document()->ZoomFactor(), 2.0f);
}

TEST_F(Visionneuse, LaMoletteAvecCtrlZoomeParPasBornes) {
  FVue->AfficherHTML(u"<p>abc</p>");
  struct TCas {
    float Depart;
    int32_t Delta;
    float Attendu;
  };
  const TCas cas[] = {
      {1.0f, 120, 2.0f}, {2.0f, 120, 3.0f},   {1.0f, -120, 0.5f}, {0.5f, -120, 0.25f},
      {0.5f, 120, 1.0f}, {0.25f, -120, 0.25f}, {8.0f, 120, 8.0f},
  };
  for (const TCas& c : cas) {
    FVue->Document()->SetZoomFactor(c.Depart);
    ASSERT_EQ(FVue->Document()->ZoomFactor(), c.Depart);
    EXPECT_TRUE(FVue->DoMouseWheel(TShiftState{ssCtrl}, c.Delta, TPoint{10, 10}));
    EXPECT_EQ(FVue->Document()->ZoomFactor(), c.Attendu) << c.Depart << " " << c.Delta;
  }
  uint16_t touche = u'0';
  FVue->KeyDown(touche, TShiftState{ssCtrl});
  EXPECT_EQ(FVue->Document()->ZoomFactor(), 1.0f);
}

// The viewer keeps the keys it acts on; any other key-down goes on to its
// form, once, whether or not the form previews keys.
TEST_F(Visionneuse, GardeSesTouchesEtLaisseLesAutresASaForme) {
  FVue->SetDimensionsMax(0, 200);
  FVue->AfficherHTML(LignesHtml(40));
  ASSERT_TRUE(FVue->VertScrollBar()->Visible());
  std::vector<uint16_t> recues;
  FForme->OnKeyDown = [&](TObjet*, uint16_t& ATouche, TShiftState) { recues.push_back(ATouche); };
  struct TCas {
    uint16_t Touche;
    TShiftState Etat;
    bool Gardee;
    int32_t Position;  // -1: not looked at
  };
  const int32_t page = FVue->ClientHeight();
  const TCas cas[] = {
      {0x22, {}, true, page},  {0x28, {}, true, page + 10}, {0x26, {}, true, page}, {0x21, {}, true, 0},
      {0x23, {}, true, -1},    {0x24, {}, true, 0},         {u'X', {}, false, 0},   {0x0D, {}, false, 0},
      {0x1B, {}, false, 0},    {u'A', {ssCtrl}, true, 0},   {u'C', {ssCtrl}, true, 0},
      {u'0', {ssCtrl}, true, 0}, {0x60, {ssCtrl}, true, 0}, {u'V', {ssCtrl}, false, 0}, {0x70, {}, false, 0},
  };
  for (const TCas& c : cas) {
    recues.clear();
    uint16_t t = c.Touche;
    FVue->KeyDown(t, c.Etat);
    EXPECT_EQ(t == 0, c.Gardee) << c.Touche;
    EXPECT_EQ(recues, c.Gardee ? std::vector<uint16_t>{} : std::vector<uint16_t>{c.Touche}) << c.Touche;
    if (c.Position >= 0) EXPECT_EQ(FVue->VertScrollBar()->Position(), c.Position) << c.Touche;
    EXPECT_EQ(FVue->Zone()->Top(), -FVue->VertScrollBar()->Position()) << c.Touche;
  }

  // Without a scroll bar the scrolling keys are the form's too.
  FVue->SetDimensionsMax(0, 0);
  FVue->AfficherHTML(LignesHtml(1));
  ASSERT_FALSE(FVue->VertScrollBar()->Visible());
  for (uint16_t touche : {0x21, 0x22, 0x23, 0x24, 0x26, 0x28}) {
    recues.clear();
    uint16_t t = touche;
    FVue->KeyDown(t, {});
    EXPECT_EQ(recues, std::vector<uint16_t>{touche}) << touche;
  }

  // A form that previews keys has had them already.
  FForme->SetKeyPreview(true);
  recues.clear();
  uint16_t t = u'X';
  FVue->KeyDown(t, {});
  EXPECT_TRUE(recues.empty());
}

// A burst of zoom steps, scrolls or size changes gives one action, after the
// last one.
TEST_F(Visionneuse, LesRafalesNeDonnentQuUneActionApresLaDerniere) {
  FVue->SetDimensionsMax(0, 200);
  FVue->AfficherHTML(LignesHtml(40));
  int zooms = 0, defilements = 0;
  FVue->OnPostZoom = [&](TQLCustomHTMLViewer*) { ++zooms; };
  FVue->OnPostScroll = [&](TQLCustomHTMLViewer*) { ++defilements; };

  for (int i = 0; i < 3; ++i) {
    FVue->DoMouseWheel(TShiftState{ssCtrl}, 120, TPoint{10, 10});
    THorlogeIhm::Avancer(300);
  }
  EXPECT_EQ(zooms, 0);
  THorlogeIhm::Avancer(200);
  EXPECT_EQ(zooms, 1);
  THorlogeIhm::Avancer(2000);
  EXPECT_EQ(zooms, 1);

  ASSERT_TRUE(FVue->VertScrollBar()->Visible());
  for (int i = 0; i < 3; ++i) {
    FVue->DoMouseWheel(TShiftState{}, -120, TPoint{10, 10});
    THorlogeIhm::Avancer(100);
  }
  EXPECT_GT(FVue->VertScrollBar()->Position(), 0);
  EXPECT_EQ(defilements, 0);
  THorlogeIhm::Avancer(400);
  EXPECT_EQ(defilements, 1);

  // A move made through the scroll bar is told the same way.
  const int32_t avant = FVue->VertScrollBar()->Position();
  const TPoint piste{FVue->ClientWidth() + Barre() / 2, FVue->ClientHeight() - 5};
  FVue->MouseDown(mbLeft, {}, piste.X, piste.Y);
  FVue->MouseUp(mbLeft, {}, piste.X, piste.Y);
  EXPECT_EQ(FVue->VertScrollBar()->Position(), avant + FVue->ClientHeight());
  EXPECT_EQ(FVue->Zone()->Top(), -FVue->VertScrollBar()->Position());
  THorlogeIhm::Avancer(499);
  EXPECT_EQ(defilements, 1);
  THorlogeIhm::Avancer(1);
  EXPECT_EQ(defilements, 2);

  // A new width is laid out 50 ms after the last change.
  FVue->SetBounds(0, 0, 350, FVue->Height());
  FVue->SetBounds(0, 0, 320, FVue->Height());
  EXPECT_EQ(FVue->Zone()->Width(), 400 - Barre());
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(FVue->Zone()->Width(), 320 - Barre());
}

TEST(ListeTextes, TrieeParHautPuisGauche) {
  TListTxtInfo l = TListTxtInfo::CreateSort();
  l.Ajouter({u"c", Rect(50, 20, 60, 30)});
  l.Ajouter({u"b", Rect(40, 0, 50, 10)});
  l.Ajouter({u"a", Rect(0, 0, 10, 10)});
  l.Ajouter({u"d", Rect(0, 20, 10, 30)});
  String ordre;
  for (const TRectTextInfo& i : l) ordre += i.FTxtInfo;
  EXPECT_EQ(ordre, u"abdc");
}

// The context menu, asked for as the window system asks (right button or
// menu key) over the zone: what it shows at each opening, where, and what
// its items do.
class MenuVisionneuse : public Visionneuse {
protected:
  void TearDown() override {
    FermerMenu();
    Visionneuse::TearDown();
  }
  // Asks for the menu at a client point of the viewer; the captions of the
  // menu shown ("-" for separators), none when no menu shows.
  std::vector<std::string> Demander(TPoint APoint, bool AClavier = false) {
    FermerMenu();
    DemanderMenuContextuel(FVue, APoint, AClavier);
    FElements.clear();
    if (!MenuMontre(FElements, FEcran)) return {};
    std::vector<std::string> l;
    for (const TElementMenuMontre& e : FElements) l.push_back(e.Libelle);
    return l;
  }
  const TElementMenuMontre& Element(const std::string& ALibelle) const {
    for (const TElementMenuMontre& e : FElements)
      if (e.Libelle == ALibelle) return e;
    throw std::runtime_error("not in the menu: " + ALibelle);
  }
  std::vector<TElementMenuMontre> FElements;
  TPoint FEcran;
};

TEST_F(MenuVisionneuse, OutilsVisiblesSelonLOptionDebugAChaqueOuverture) {
  FVue->AfficherHTML(LignesHtml(3));
  std::vector<bool> rechargerVisible;
  FVue->OnBeforePopup = [&](TObjet* S) {
    EXPECT_EQ(S, FVue);
    std::vector<TElementMenuMontre> e;
    TPoint p;
    EXPECT_FALSE(MenuMontre(e, p)) << "fired before the menu shows";
    rechargerVisible.push_back(FVue->MenuItem(mvRecharger).Visible());
  };

  EXPECT_EQ(Demander({30, 12}), (std::vector<std::string>{"-", "Copier la sélection", "Transformer en texte brut"}));
  EXPECT_FALSE(Element("Copier la sélection").Actif) << "nothing selected";
  EXPECT_EQ(FEcran, FVue->ClientToScreen({30, 12}));
  EXPECT_EQ(FVue->MenuContextuel()->PopupComponent(), FVue);

  // The option is looked at each time the menu opens; the menu key opens
  // it at the pointer.
  OptionsLibrairies.debug = true;
  FVue->SelectionnerTout();
  EXPECT_EQ(Demander({50, 40}, true),
            (std::vector<std::string>{"Afficher les contours des blocs", "Afficher les contours des inlines",
                                      "Afficher les parents", "Voir debugger", "Voir le source", "SaveToFile",
                                      "Extraire le texte", "Navigation automatique", "Recharger", "-",
                                      "Copier la sélection", "Transformer en texte brut"}));
  EXPECT_EQ(FEcran, FVue->ClientToScreen({50, 40}));
  EXPECT_FALSE(Element("Navigation automatique").Actif) << "no debugger attached";
  EXPECT_TRUE(Element("Copier la sélection").Actif);

  OptionsLibrairies.debug = false;
  FVue->SelectText = false;
  EXPECT_EQ(Demander({30, 12}), (std::vector<std::string>{"-", "Transformer en texte brut"}));
  EXPECT_EQ(rechargerVisible, (std::vector<bool>{false, true, false}));
}

// Choosing an item runs its action: an outline toggles its check mark, the
// reload lays the document out again, the plain text goes to the clipboard.
TEST_F(MenuVisionneuse, UnChoixExecuteSonAction) {
  OptionsLibrairies.debug = true;
  FVue->AfficherHTML(u"<p>un</p><p>deux</p>");
  Demander({10, 5});
  ASSERT_FALSE(Element("Afficher les contours des blocs").Coche);
  ASSERT_TRUE(ChoisirDansMenu("Afficher les contours des blocs"));
  EXPECT_TRUE(FVue->MenuItem(mvContoursBlocs).Checked());
  EXPECT_FALSE(FVue->MenuItem(mvContoursInlines).Checked());
  Demander({10, 5});
  EXPECT_TRUE(Element("Afficher les contours des blocs").Coche);
  ASSERT_TRUE(ChoisirDansMenu("Afficher les contours des blocs"));
  EXPECT_FALSE(FVue->MenuItem(mvContoursBlocs).Checked());

  // The reload lays out afresh from the top.
  FVue->SetDimensionsMax(0, 100);
  FVue->AfficherHTML(u"<p>un</p><p>deux</p>" + LignesHtml(30));
  FVue->SetPositionDefilement(60);
  FVue->SelectionnerTout();
  ASSERT_EQ(FVue->PositionDefilement(), 60);
  Demander({10, 5});
  ASSERT_TRUE(ChoisirDansMenu("Recharger"));
  EXPECT_EQ(FVue->PositionDefilement(), 0);
  EXPECT_TRUE(FVue->Selection().Vide());

  FixerPressePapiers(u"avant");
  Demander({10, 5});
  ASSERT_TRUE(ChoisirDansMenu("Transformer en texte brut"));
  EXPECT_EQ(TextePressePapiers(), FVue->GetTexteBrut());
  EXPECT_NE(FVue->GetTexteBrut().find(u"deux"), String::npos);
}

// Each debug command is the menu item at its tag, and runs it.
TEST_F(MenuVisionneuse, CommandesDebugSurLesMemesElements) {
  auto commandes = FVue->GetCommandesDebug();
  std::vector<String> noms;
  for (const TDbgCommand& c : *commandes) {
    EXPECT_EQ(FVue->MenuItem(TypeMenuViewer(c.Tag)).Caption(), c.Name);
    noms.push_back(c.Name);
  }
  // Neither the separator nor the automatic navigation, which does nothing.
  EXPECT_EQ(noms, (std::vector<String>{u"Afficher les contours des blocs", u"Afficher les contours des inlines",
                                       u"Afficher les parents", u"Voir debugger", u"Voir le source", u"SaveToFile",
                                       u"Extraire le texte", u"Recharger", u"Copier la sélection",
                                       u"Transformer en texte brut"}));
  for (const TDbgCommand& c : *commandes)
    if (c.Name == u"Afficher les contours des inlines") c.Execute(c);
  EXPECT_TRUE(FVue->MenuItem(mvContoursInlines).Checked());
}

TEST(NomSauvegarde, JourHeureEtNomDeLApplication) {
  // Tuesday 2 January 2024, 09:05:07.
  const TDateTime instant = 45293.0 + (9 * 3600 + 5 * 60 + 7) / 86400.0;
  const String nom = TQLCustomHTMLViewer::NomFichierSauvegarde(u"Console", instant);
  EXPECT_EQ(nom.substr(0, 15), u"Html Console - ");
  EXPECT_NE(nom.find(u" 02 01 09h05 07.html"), String::npos) << U8(nom);
}

// Saving hands a file to another program: it goes to the user's own folder,
// private, never over a file already there, and is opened through the
// console's opener.
TEST_F(Visionneuse, SauveDansUnDossierPriveSansEcraserPuisOuvre) {
  namespace fs = std::filesystem;
  const fs::path racine = fs::temp_directory_path() / ("visionneuse-" + std::to_string(::getpid()));
  fs::remove_all(racine);
  fs::create_directories(racine);
  const char* avant = std::getenv("XDG_RUNTIME_DIR");
  const std::string ancien = avant != nullptr ? avant : "";
  ::setenv("XDG_RUNTIME_DIR", racine.c_str(), 1);
  std::vector<String> ouverts;
  TOuvreurUrl ancienOuvreur = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return true;
  });
  FVue->AfficherHTML(u"<p>été</p>");
  FVue->MenuItem(mvSaveToFile).Click();
  FVue->MenuItem(mvSaveToFile).Click();

  const fs::path dossier = racine / "quorlin-html";
  struct stat etat;
  ASSERT_EQ(::stat(dossier.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0700u);
  std::vector<fs::path> fichiers;
  for (const auto& e : fs::directory_iterator(dossier)) fichiers.push_back(e.path());
  ASSERT_EQ(fichiers.size(), 2u);
  std::sort(fichiers.begin(), fichiers.end());
  std::sort(ouverts.begin(), ouverts.end());
  ASSERT_EQ(ouverts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(U8(ouverts[i]), fichiers[i].string());
  for (const fs::path& f : fichiers) {
    ASSERT_EQ(::stat(f.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0600u) << f;
    std::ifstream in(f);
    std::string premiere, seconde;
    std::getline(in, premiere);
    std::getline(in, seconde);
    EXPECT_EQ(premiere, "<meta charset=\"utf-8\">\r");
    EXPECT_EQ(seconde, "<p>\xC3\xA9t\xC3\xA9</p>\r");
  }

  // A folder opened to others is not used.
  ::chmod(dossier.c_str(), 0755);
  FVue->MenuItem(mvSaveToFile).Click();
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 2);
  EXPECT_EQ(ouverts.size(), 2u);

  DefinirOuvreurUrl(ancienOuvreur);

  if (avant != nullptr)
    ::setenv("XDG_RUNTIME_DIR", ancien.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(racine);
}

// The overlays (outlines, selection) go over the buffer at every painting
// of the window, follow the scrolling and never stay in the buffer.
class VisionneuseEcran : public Visionneuse {
protected:
  void SetUp() override {
    Visionneuse::SetUp();
    OptionsLibrairies.debug = true;
    FVue->SetBounds(0, 0, 320, 300);
    FVue->SetDimensionsMax(0, 160);
    ASSERT_TRUE(FVue->AfficherHTML(
        u"<h3>Contours</h3><p id=\"p\">Un paragraphe avec un <a href=\"https://exemple.org\">lien</a>.</p>"
        u"<table border=\"1\"><tr><td>a</td><td>b</td></tr></table><ul><li>un</li><li>deux</li></ul>" +
        LignesHtml(8)));
    ASSERT_TRUE(FVue->VertScrollBar()->Visible());
  }
  THtmlContent* ParId(const String& AId) {
    for (THtmlContent* n : FVue->Document()->FlatChildNodes())
      if (n->FId == AId) return n;
    ADD_FAILURE() << "no id " << U8(AId);
    return nullptr;
  }
  // Pixels of row Y, between AGauche and ADroite, that differ in the two pictures.
  static int32_t Ecarts(const TBitmap& A, const TBitmap& B, int32_t Y, int32_t AGauche, int32_t ADroite) {
    int32_t n = 0;
    for (int32_t x = AGauche; x < ADroite; ++x) n += A.Pixel(x, Y) != B.Pixel(x, Y);
    return n;
  }
};

TEST_F(VisionneuseEcran, LesContoursEtLaSelectionPassentSurLeTamponEtSuiventLeDefilement) {
  const TRect r = ParId(u"p")->Rects().at(0);
  ASSERT_GT(r.Width(), 100);
  const auto nu = Capturer(FVue);
  FVue->MenuItem(mvContoursBlocs).Click();
  const auto contours = Capturer(FVue);
  EXPECT_GT(Ecarts(*nu, *contours, r.Top, r.Left, r.Right), r.Width() / 2);
  EXPECT_GT(Ecarts(*nu, *contours, r.Bottom - 1, r.Left, r.Right), r.Width() / 2);

  // Scrolled by 20 pixels: the outline moves with the text.
  for (int i = 0; i < 2; ++i) {
    uint16_t bas = 0x28;
    FVue->KeyDown(bas, {});
  }
  ASSERT_EQ(FVue->VertScrollBar()->Position(), 20);
  const auto defile = Capturer(FVue);
  int32_t decales = 0;
  for (int32_t y = 0; y + 20 < FVue->ClientHeight(); ++y)
    for (int32_t x = 0; x < FVue->Zone()->Width(); ++x) decales += defile->Pixel(x, y) != contours->Pixel(x, y + 20);
  // Only the dots of a dotted outline cut by the window's edge may start
  // elsewhere; an outline left where it was would differ on whole rows.
  EXPECT_LT(decales, 40);

  // Unchecked, the outlines are gone: nothing of them stayed in the buffer.
  FVue->MenuItem(mvContoursBlocs).Click();
  uint16_t debut = 0x24;
  FVue->KeyDown(debut, {});
  EXPECT_TRUE(ComparerImages(*nu, *Capturer(FVue)).PixelsDifferents == 0);

  // The selection is blended over the text, and leaves with it.
  FVue->SelectionnerTout();
  const auto choisi = Capturer(FVue);
  EXPECT_GT(Ecarts(*nu, *choisi, (r.Top + r.Bottom) / 2, r.Left, r.Right), r.Width() / 4);
  FVue->EffacerSelection();
  FVue->DessinerSurcouches();
  EXPECT_TRUE(ComparerImages(*nu, *Capturer(FVue)).PixelsDifferents == 0);
}

// The debugger's outline of a node stays over the painted buffer until the
// overlays are drawn afresh; the zoom's label until the zoom settles.
TEST_F(VisionneuseEcran, ContourDeNoeudEtLibelleDeZoomJusquAuProchainPassage) {
  THtmlContent* p = ParId(u"p");
  const TRect r = p->Rects().at(0);
  const TPoint coin{r.Left + 1, r.Top + 1};
  const auto nu = Capturer(FVue);
  ASSERT_NE(nu->Pixel(coin.X, coin.Y), clRed);
  FVue->DessinerContourNoeud(p);
  EXPECT_EQ(Capturer(FVue)->Pixel(coin.X, coin.Y), clRed);
  EXPECT_EQ(Capturer(FVue)->Pixel(coin.X, coin.Y), clRed) << "a second painting";
  FVue->DessinerSurcouches();
  EXPECT_EQ(ComparerImages(*nu, *Capturer(FVue)).PixelsDifferents, 0);

  // The label's halo makes hundreds of pixels of that grey, the text's
  // smoothing a few.
  auto halo = [](const TBitmap& AImage) {
    int32_t n = 0;
    for (int32_t y = 0; y < AImage.Height(); ++y)
      for (int32_t x = 0; x < AImage.Width(); ++x) n += AImage.Pixel(x, y) == TColor(0x444444);
    return n;
  };
  ASSERT_LT(halo(*nu), 10);
  EXPECT_TRUE(FVue->DoMouseWheel(TShiftState{ssCtrl}, 120, TPoint{10, 10}));
  EXPECT_GT(halo(*Capturer(FVue)), 100);
  THorlogeIhm::Avancer(500);
  EXPECT_LT(halo(*Capturer(FVue)), 10);
}

TEST_F(VisionneuseEcran, EcranAvecContoursDeDebug) {
  FVue->MenuItem(mvContoursBlocs).Click();
  FVue->MenuItem(mvContoursInlines).Click();
  EXPECT_TRUE(ConformeAReference(*Capturer(FVue), DossierReferences() / "visionneuse-contours-debug.png"));
}

} // namespace
