// The bar and dot chart's pictures at 400 x 300, light and dark, compared
// with the reference pictures (written again with
// QUORLIN_REGENERER_REFERENCES=1).
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/charts/QLDrawGraphiques.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace QuorlinTest::QLDrawGraphiquesReferencesTest {

using namespace Quorlin;

// Marks a missing value in a series, which leaves a gap in the line or area.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Builds a chart at the size of the reference pictures and fills it with fixed data. The helpers
// are static so that the captureless lambdas of the case table can call them.
class ImagesGraphiques : public TEssaiIhm {
protected:
  void TearDown() override {
    // The mode is global and the loop below ends with dark, so it is put back here, even when an
    // assertion ends the test early.
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    TEssaiIhm::TearDown();
  }

  // A chart of the statistics windows' kind, in the theme's colours when
  // dark.
  static TQLDrawGraphique* Graphique(TForm* AForme, bool ASombre) {
    auto* g = Nouveau<TQLDrawGraphique>(AForme);
    g->SetBounds(0, 0, 400, 300);
    g->SetParent(AForme);
    // The theme's colours are read once, here, and copied into the chart; the dark mode must
    // therefore be set before this call. A light chart keeps its own defaults.
    if (ASombre) {
      g->SetColor(GetCouleurFond());
      TGraphColors& c = *g->GraphColors();
      c.SetGraphBkgClr(GetCouleurFondFenetre());
      c.SetGraphTxtColor(GetCouleurTexte(true));
      c.SetAxisColor(GetCouleurPremierPlan());
      c.SetAbsColor(GetCouleurBordure());
      c.SetOrdsColor(GetCouleurBordure());
    }
    return g;
  }

  static void Abscisses(TQLDrawGraphique* AGraphique) {
    const char16_t* noms[] = {u"Lun.", u"Mar.", u"Mer.", u"Jeu.", u"Ven.", u"Sam."};
    auto& abscisses = AGraphique->Abscisses();
    // Names only the slots that exist, at most six, so it has to run after the values have been
    // added.
    for (size_t i = 0; i < abscisses.size() && i < 6; ++i) abscisses[i].AbsText = noms[i];
  }

  static void Barres(TQLDrawGraphique* G) {
    G->GraphStrings()->SetTitle(u"Connexions");
    G->GraphStrings()->SetAbsString(u"Jours");
    G->GraphStrings()->SetOrdString(u"Nombre");
    // Six values per series, one per day. When stacked, Thursday is the tallest with 22 + 9 + 8 =
    // 39.
    const double a[] = {12, 18, 7, 22, 15, 4};
    const double b[] = {8, 10, 14, 9, 11, 2};
    const double c[] = {3, 6, 5, 8, 2, 1};
    TSerie* sa = G->AddSerie(u"Élèves", RGB(0x33, 0x99, 0xCC), skBars);
    TSerie* sb = G->AddSerie(u"Profs", RGB(0xFF, 0x99, 0x66), skBars);
    TSerie* sc = G->AddSerie(u"Admin.", RGB(0x66, 0xCC, 0x99), skBars);
    for (int i = 0; i < 6; ++i) {
      sa->AddValue(u"", a[i]);
      sb->AddValue(u"", b[i]);
      sc->AddValue(u"", c[i]);
    }
    Abscisses(G);
  }

  static void Points(TQLDrawGraphique* G) {
    G->GraphStrings()->SetTitle(u"Mesures");
    G->GraphStrings()->SetAbsString(u"");
    G->GraphStrings()->SetOrdString(u"");
    TSerie* aire = G->AddSerie(u"Aire", RGB(0x66, 0x99, 0xFF), skDots);
    aire->SerArea = true;
    aire->SerDotShape = dsCircle;
    // The area lacks its third value and the line its fourth, so the two gaps fall on different
    // days.
    for (double v : {4.0, 7.5, NaN, 6.0, 9.0, 5.5}) aire->AddValue(u"", v);
    TSerie* ligne = G->AddSerie(u"Ligne", RGB(0xCC, 0x33, 0x33), skDots);
    ligne->SerDotShape = dsTriangle;
    ligne->SerPenWidth = 2;
    for (double v : {2.0, 3.0, 2.5, NaN, 4.0, 3.5}) ligne->AddValue(u"", v);
    Abscisses(G);
  }

  static void Depassements(TQLDrawGraphique* G) {
    G->GraphStrings()->SetTitle(u"");
    G->GraphStrings()->SetOrdString(u"");
    G->GraphStrings()->SetAbsString(u"");
    // Without this the scale would follow the values, and nothing would stick out of 0 to 10.
    G->GraphAxisOptions()->SetAutoOrds(false);
    G->GraphAxisOptions()->SetMaxOrd(10);
    G->GraphAxisOptions()->SetMinOrd(0);
    TSerie* s = G->AddSerie(u"Charge", RGB(0xCC, 0x66, 0x99), skBars);
    // 15 and 12.5 pass the top, -3 falls under the bottom, and the other three fit; 0.5 gives a
    // very low bar.
    for (double v : {15.0, -3.0, 5.0, 12.5, 8.0, 0.5}) s->AddValue(u"", v);
    Abscisses(G);
  }
};

TEST_F(ImagesGraphiques, GraphiquesEnBarresEtEnPoints) {
  struct TCas {
    const char* Nom;
    std::function<void(TQLDrawGraphique*)> Remplir;
  };
  // The name becomes part of the picture's file name, as in graphique-histogramme-clair.png, so
  // renaming a case calls for new references in both modes.
  const TCas cas[] = {
      {"histogramme", [](TQLDrawGraphique* G) { Barres(G); }},
      {"barres-empilees",
       [](TQLDrawGraphique* G) {
         // Same data as the histogram; only the two styles set after it tell the pictures apart.
         Barres(G);
         G->GraphDrawOptions()->SetDrawBarStyle(bsRepartition);
         G->GraphDrawOptions()->SetDrawValueBarStyle(dvsHorizontal);
       }},
      {"points-aire-trou", [](TQLDrawGraphique* G) { Points(G); }},
      {"depassements", [](TQLDrawGraphique* G) { Depassements(G); }},
  };
  for (bool sombre : {false, true}) {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    for (const TCas& c : cas) {
      SCOPED_TRACE(std::string(c.Nom) + (sombre ? " sombre" : " clair"));
      auto* forme = Nouveau<TForm>(nullptr);
      // Larger than the chart, so that its 400 x 300 fit inside the form.
      forme->SetBounds(0, 0, 500, 400);
      TQLDrawGraphique* g = Graphique(forme, sombre);
      g->BeginUpdate();
      c.Remplir(g);
      g->EndUpdate();
      forme->Show();
      auto image = Capturer(g);
      // Checks the size first, so a wrong size is reported as such and not as a difference between
      // pictures.
      ASSERT_EQ(image->Width(), 400);
      ASSERT_EQ(image->Height(), 300);
      EXPECT_TRUE(ConformeAReference(
          *image, DossierReferences() / ("graphique-" + std::string(c.Nom) + (sombre ? "-sombre" : "-clair") + ".png")));
      forme->Free();
    }
  }
}

} // namespace QuorlinTest::QLDrawGraphiquesReferencesTest
