// The fixture list on screen, light and dark, at zoom 1 and 3: its picture
// against the references, its colours probed at cell centres, and the same
// paint on the capturing canvas.
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "platform/ihm/Application.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeMetaCellules.h"
#include "ui/list/tests/ListeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuorlinTest::EcranListeTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeFixture;

class EcranListe : public TEssaiFixture {
protected:
  void TearDown() override {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    TEssaiFixture::TearDown();
  }
  // The layout of a cell after the last paint; a row past the grid's is
  // one of the fixed bottom rows.
  TQuorlinListe::TMetaInfosCell* Meta(TListCoord ACell) {
    if (ACell.X >= FGrille->ColCount()) {
      // The fixed right column.
      TQuorlinListe::TMetaInfosCell* m = nullptr;
      FGrille->LireMetaCellule({FGrille->IndiceMetaColonneDroite(0), FGrille->IndiceMetaLigne(ACell.Y)}, m);
      return m;
    }
    if (ACell.Y < FGrille->RowCount()) return FGrille->MetaCelluleDeCellule(ACell);
    TQuorlinListe::TMetaInfosCell* m = nullptr;
    FGrille->LireMetaCellule({FGrille->PositionVisibleColonne(ACell.X), FGrille->IndiceMetaLigneBas(ACell.Y - FGrille->RowCount())}, m);
    return m;
  }
  // The centre of the cell's layout after the last paint.
  TPoint Centre(TListCoord ACell) {
    TQuorlinListe::TMetaInfosCell* m = Meta(ACell);
    EXPECT_NE(m, nullptr);
    if (!m) return {0, 0};
    return {m->FCellRect.Left + m->FCellRect.Width() / 2, m->FCellRect.Top + m->FCellRect.Height() / 2};
  }
  TColor Sonde(TPoint P) { return FGrille->BitmapHorsEcran()->Pixel(P.X, P.Y); }
  // A point of the cell left of its text and below it (its background).
  TColor Fond(TListCoord ACell) {
    TQuorlinListe::TMetaInfosCell* m = Meta(ACell);
    EXPECT_NE(m, nullptr);
    if (!m) return clNone;
    return Sonde({m->FCellRect.Left + 1, m->FCellRect.Bottom - 2});
  }
};

TEST_F(EcranListe, References) {
  const struct {
    const char* Nom;
    bool Sombre;
    int32_t Zoom;
  } cas[] = {{"clair_z1", false, 1}, {"clair_z3", false, 3}, {"sombre_z1", true, 1}, {"sombre_z3", true, 3}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    OptionsLibrairies.GestionThemesVCL.ModeSombre = c.Sombre;
    FGrille->AppliquerJeuCouleurs(JeuCouleursNeutre());
    FGrille->ReinitialiserZoom(false);
    FGrille->ChangerZoom(c.Zoom - 1);
    ASSERT_EQ(FGrille->NiveauZoom(), c.Zoom);
    FGrille->DessinerGrille();
    EXPECT_TRUE(ConformeAReference(*FGrille->BitmapHorsEcran(),
                                   DossierReferences() / (std::string("EcranListe_") + c.Nom + ".png")));
  }
}

// Backgrounds at cell centres, light and dark, the grid focused or not.
TEST_F(EcranListe, CouleursAuCentreDesCellules) {
  struct TSonde {
    TListCoord Cellule;
    TColor Clair;
    TColor Sombre;
  };
  // Column 5 holds short texts, so that its centres show the background.
  const TSonde sondes[] = {
      {{5, 3}, TColor(0xFFFFFF), TColor(0x000000)},  // second data row: gdAlternate2
      {{5, 6}, TColor(0xF8F8F8), TColor(0x9C9C9C)},  // gdAlternate1 after the total row
      {{5, 5}, TColor(0xE2E2E2), TColor(0xE2E2E2)},  // the total row: level 1 of 2
      {{5, 9}, TColor(0xE2E2E2), TColor(0xE2E2E2)},  // the bottom row's total look
      {{7, 3}, TColor(0xEDEDED), TColor(0x776E6B)},  // the fixed right column, gdAlternate2
      {{7, 4}, TColor(0xE2E2E2), TColor(0x4B4B4B)},  // and gdAlternate1
  };
  for (const bool sombre : {false, true}) {
    for (const bool focus : {false, true}) {
      SCOPED_TRACE(testing::Message() << "sombre " << sombre << " focus " << focus);
      OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
      FGrille->AppliquerJeuCouleurs(JeuCouleursNeutre());
      FForme->SetActiveControl(focus ? static_cast<TWinControl*>(FGrille) : nullptr);
      FGrille->DessinerGrille();
      for (const TSonde& s : sondes)
        EXPECT_EQ(Sonde(Centre(s.Cellule)), sombre ? s.Sombre : s.Clair) << s.Cellule.X << "," << s.Cellule.Y;
      // The selected rows: focused blue, else the grey of the scale.
      EXPECT_EQ(Sonde(Centre({5, 2})), focus ? GetCouleurSurlignage() : TColor(0x776E6B));
      EXPECT_EQ(Sonde(Centre({5, 7})), focus ? GetCouleurSurlignage() : TColor(0x776E6B));
    }
  }
}

// In dark mode a text left black on a light background of the cell's own
// (a custom colour, a total's look) stays dark: turned light, it would not
// read there.  Elsewhere black text turns light on the dark rows.
TEST_F(EcranListe, TexteLisibleSurUnFondClairEnModeSombre) {
  OptionsLibrairies.GestionThemesVCL.ModeSombre = true;
  FGrille->AppliquerJeuCouleurs(JeuCouleursNeutre());
  FGrille->DessinerGrille();
  // The darkest and the lightest pixels of a cell: its text and its
  // background, or the other way round.
  // ADepuis: the part of the cell's width left out (a split cell's first part).
  auto Extremes = [&](TListCoord ACell, double ADepuis, int32_t& ASombre, int32_t& AClair, int32_t& AFond) {
    ASombre = 255;
    AClair = 0;
    TQuorlinListe::TMetaInfosCell* m = Meta(ACell);
    ASSERT_NE(m, nullptr);
    const int32_t gauche = m->FCellRect.Left + int32_t(m->FCellRect.Width() * ADepuis) + 1;
    const TColor fond = Sonde({gauche, m->FCellRect.Bottom - 2});
    AFond = (GetRValue(fond) + GetGValue(fond) + GetBValue(fond)) / 3;
    for (int32_t y = m->FCellRect.Top + 1; y < m->FCellRect.Bottom - 1; ++y)
      for (int32_t x = gauche; x < m->FCellRect.Right - 1; ++x) {
        const TColor p = Sonde({x, y});
        const int32_t l = (GetRValue(p) + GetGValue(p) + GetBValue(p)) / 3;
        ASombre = std::min(ASombre, l);
        AClair = std::max(AClair, l);
      }
  };
  struct TCas {
    TListCoord Cellule;
    double Depuis;
    bool TexteSombre;
    const char* Nom;
  };
  const TCas cas[] = {
      {{6, 3}, 0.65, true, "light custom background (G2b)"},
      {{0, 9}, 0.0, true, "the bottom row's total look (Total)"},
      {{5, 3}, 0.0, false, "a dark row (F2)"},
  };
  for (const TCas& c : cas) {
    int32_t sombre = 0, clair = 0, lFond = 0;
    Extremes(c.Cellule, c.Depuis, sombre, clair, lFond);
    if (c.TexteSombre) {
      EXPECT_GT(lFond, 0x80) << c.Nom;
      EXPECT_LT(sombre, 0x60) << c.Nom << ": the text is as light as its background";
    } else {
      EXPECT_LT(lFond, 0x80) << c.Nom;
      EXPECT_GT(clair, 0xC0) << c.Nom << ": the text is as dark as its background";
    }
  }
}

// The paint on the capturing canvas draws nothing and records each text
// with the colours it would have been drawn in.
TEST_F(EcranListe, PeintureCapturee) {
  FGrille->DessinerGrille();
  const auto avant = FGrille->BitmapHorsEcran()->EnregistrerPng();
  TCanvasExportCSV* capture = FGrille->CreerCanvasExport(TModeExport::meCSV);
  FGrille->DessinerGrille();
  std::vector<std::pair<String, TColor>> textes;
  for (const auto& t : capture->Textes()) textes.emplace_back(t.Texte, t.Police.Color());
  FGrille->LibererCanvasExport();
  EXPECT_EQ(FGrille->BitmapHorsEcran()->EnregistrerPng(), avant);

  // Titles in the title colour, each once; then row by row the data cells
  // in the cell's colour (black), the HTML pieces in the HTML engine's text
  // colours, the total row's text once; the right column; the bottom row.
  const TColor titre = FGrille->CouleurTexteTitre();
  std::vector<std::pair<String, TColor>> attendus;
  for (const char16_t* t : {u"Contenu", u"Nom", u"Coche", u"Glyphe", u"Html", u"Fusion", u"Suite", u"Decoupe"})
    attendus.emplace_back(t, titre);
  for (uint32_t n = 1; n <= uint32_t(KNombreFiches); ++n) {
    const String s = IntToStr(n);
    if (n == KFicheTotal) {
      attendus.emplace_back(u"Groupe des fiches", clBlack);
      continue;
    }
    const bool choisie = n == 1 || n == 6;
    attendus.emplace_back(u"A" + s, clBlack);
    attendus.emplace_back(u"D" + s, choisie ? clHighlightText : clWindowText);
    attendus.emplace_back(u"html", choisie ? clHighlightText : clWindowText);
    if (n == KFicheFusion) {
      attendus.emplace_back(u"Fusion sur deux", clBlack);
    } else {
      attendus.emplace_back(u"E" + s, clBlack);
      attendus.emplace_back(u"F" + s, clBlack);
    }
    attendus.emplace_back(u"G" + s + u"a", clBlack);
    attendus.emplace_back(u"G" + s + u"b", clBlack);
  }
  attendus.emplace_back(u"Droite", clBlack);
  for (uint32_t n = 1; n <= uint32_t(KNombreFiches); ++n)
    if (n != KFicheTotal) attendus.emplace_back(u"R" + IntToStr(n + 1), clBlack);
  attendus.emplace_back(u"Total", clBlack);
  for (int32_t c = 1; c < 7; ++c) attendus.emplace_back(u"T" + IntToStr(c), clBlack);
  EXPECT_EQ(textes, attendus);
}

// The same list in the outer list control: its bars, its fixed bottom
// row and right column, and its free zone under the grid.
class EcranListeExterne : public TEssaiIhm {
protected:
  void TearDown() override {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    TEssaiIhm::TearDown();
  }
};

TEST_F(EcranListeExterne, References) {
  for (const bool sombre : {false, true}) {
    SCOPED_TRACE(sombre);
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    TCacheImagesFixture cache;
    TTableEssai table(KNombreFiches);
    TForm* forme = Nouveau<TForm>(nullptr);
    forme->SetBounds(0, 0, 700, 400);
    TQLSkinListe* liste = Nouveau<TQLSkinListe>(forme);
    liste->SetParent(forme);
    liste->SetBounds(0, 0, 620, 300);
    liste->HandleNeeded();
    TQuorlinListe* grille = liste->Liste();
    RemplirGrilleFixture(*grille);
    auto droite = ColonneDroiteFixture(*grille);
    liste->AjouterColonneFixeDroite(droite.get()).SetColWidth(60);
    liste->SetNombreLignesFixesBas(1);
    liste->AfficherZoneLibre(true, u"Deux fiches choisies, une ligne de total.");
    TRef<TInterfaceurEssai> interfaceur = InterfaceurFixture(table);
    grille->LierInterfaceur(TRef<IInterfaceurListe>(interfaceur.Get()));
    grille->SetLignesSelectionnees({1, 6});
    liste->ArrangerControles();
    forme->Show();
    Application->ProcessMessages();
    EXPECT_GT(liste->HauteurZoneLibre, 0);
    auto image = Capturer(liste);
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() /
                                                 (std::string("EcranListeExterne_") + (sombre ? "sombre" : "clair") + ".png")));
    grille->DelierInterfaceur();
    forme->Free();
  }
}

} // namespace QuorlinTest::EcranListeTest
