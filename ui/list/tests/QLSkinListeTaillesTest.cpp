// What screens size their lists by, checked against the layout they lead
// to; the fixed bottom rows' heights; the free zone's height, layout and
// painting; the row size levels; the width spread over the columns; and
// the progress dial of long operations on the progress clock.
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLHourglass.h"
#include "ui/base/QLProgressionTypes.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/tests/GrilleEssai.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"

#include <gtest/gtest.h>

#include <array>

namespace QuorlinTest::QLSkinListeTaillesTest {

using namespace Quorlin;

TDateTime GMaintenant = 45000.0;
TDateTime Horloge() { return GMaintenant; }

class QLSkinListeTailles : public ListeExterneEssai::TEssaiListe {
protected:
  void TearDown() override {
    SetHorlogeProgression(nullptr);
    TEssaiListe::TearDown();
  }
  bool ToutesLesLignesVisibles() {
    TListOrvikDrawInfo info;
    FGrille->CalculerDrawInfo(info);
    return info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete) == FGrille->RowCount() - 1;
  }
};

TEST_F(QLSkinListeTailles, HauteurPourDesLignes) {
  // Ten rows of 22, lines of 1 and the horizontal bar of 19.
  EXPECT_EQ(FListe->GetHauteurPourLignes(10), 1 + 9 + 220 + 19);
  FListe->SetScrollBars(ssVertical);
  FListe->LibelleExtraction().SetVisible(false);
  FListe->LibelleSelection().SetVisible(false);
  ASSERT_FALSE(FListe->GetBarreHorizontaleVisible());
  EXPECT_EQ(FListe->GetHauteurPourLignes(10), 1 + 9 + 220 + 1);
}

// The ideal sizes show every row and column: a list given them scrolls
// neither way.
TEST_F(QLSkinListeTailles, TaillesIdeales) {
  // No data row: the minimum, what the bars need (two arrows and the export
  // button, the horizontal bar).
  FListe->SetRowCount(1);
  EXPECT_EQ(FListe->GetHauteurMinimale(), 2 * 17 + 19 + 19);
  EXPECT_EQ(FListe->GetHauteurIdeale(), FListe->GetHauteurMinimale());

  FListe->SetRowCount(21);
  // Frame, 20 lines, the bar, the 30-pixel title and 20 rows of 22.
  EXPECT_EQ(FListe->GetHauteurIdeale(), 1 + 20 + 19 + 30 + 440);
  EXPECT_EQ(FListe->GetLargeurIdeale(), 1 + 4 + 19 + 5 * 64);
  FListe->SetBounds(0, 0, FListe->GetLargeurIdeale(), FListe->GetHauteurIdeale());
  EXPECT_TRUE(ToutesLesLignesVisibles());
  EXPECT_FALSE(FListe->AscenseurV()->ScrollBar()->Enabled());
  EXPECT_FALSE(FListe->AscenseurH()->ScrollBar()->Enabled());
  // One pixel less and the rows scroll.
  FListe->SetBounds(0, 0, FListe->Width(), FListe->Height() - 1);
  EXPECT_FALSE(ToutesLesLignesVisibles());
  EXPECT_TRUE(FListe->AscenseurV()->ScrollBar()->Enabled());
}

TEST_F(QLSkinListeTailles, LargeurPourRemplir) {
  GrilleEssai::AjouterColonnes(*FGrille, {40, 60, 80});
  const int32_t b = FGrille->GetNumeroColonneNommee(u"B");
  const int32_t l = FListe->GetLargeurColonnePourRemplir(b);
  EXPECT_EQ(FListe->GetLargeurColonnePourRemplirNom(u"B"), l);
  EXPECT_EQ(FListe->GetLargeurColonnePourRemplirNom(u"Z"), 0);
  FGrille->SetLargeurColonneNumero(b, l);
  EXPECT_EQ(FListe->GetLargeurIdeale(), FListe->Width());
}

// A row given its own height no longer follows the grid's default; a
// change of scale scales only such rows.
TEST_F(QLSkinListeTailles, HauteursDesLignesFixesDuBas) {
  FListe->SetNombreLignesFixesBas(2);
  EXPECT_EQ(FListe->GetHauteurLignesFixesBas(), 44);
  EXPECT_EQ(FListe->GetEpaisseurLignesFixesBas(1), 1);
  EXPECT_EQ(FListe->GetHauteurLigneFixeBas(2), 0);
  EXPECT_EQ(FListe->GetHauteurLigneFixeBas(-1), 0);
  FListe->LigneFixeBas(1).SetRowHeight(30);
  FListe->SetDefaultRowHeight(26);
  EXPECT_EQ(FListe->GetHauteurLigneFixeBas(0), 26);
  EXPECT_EQ(FListe->GetHauteurLigneFixeBas(1), 30);
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  EXPECT_EQ(info.FSumFixedBottom, 26 + 1 + 30);

  FListe->ChangeScale(3, 2);
  EXPECT_EQ(FListe->GetHauteurLigneFixeBas(0), 39);
  EXPECT_EQ(FListe->GetHauteurLigneFixeBas(1), 45);
  EXPECT_TRUE(FListe->LigneFixeBas(0).SuitHauteurParDefaut());

  FListe->SetNombreLignesFixesBas(1);
  EXPECT_EQ(FListe->NombreLignesFixesBas(), 1);
  EXPECT_EQ(FListe->GetHauteurLignesFixesBas(), 39);
}

TEST_F(QLSkinListeTailles, NiveauxDeTailleDesLignes) {
  struct TCas {
    int32_t Dpi;
    uint8_t Niveau;
    int32_t Ligne, Titre1, Titre2;
  };
  const TCas cas[] = {{96, 0, 18, 30, 18}, {96, 1, 22, 30, 18}, {96, 2, 26, 30, 18}, {144, 0, 27, 45, 27},
                      {144, 2, 39, 45, 27}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Dpi << " " << int(c.Niveau));
    FixerDPI(c.Dpi);
    FListe->AppliquerTailleLignes(c.Niveau);
    EXPECT_EQ(FGrille->TailleLignes, c.Niveau);
    EXPECT_EQ(FListe->DefaultRowHeight(), c.Ligne);
    EXPECT_EQ(FGrille->HauteurTitre1, c.Titre1);
    EXPECT_EQ(FGrille->HauteurTitre2, c.Titre2);
  }
}

// The free zone under the cells: one line is one and a half rows high and
// centred, a long caption wraps and starts at the left; the grid gives it
// its room; writing the same caption changes nothing.
TEST_F(QLSkinListeTailles, ZoneLibre) {
  FListe->AfficherZoneLibre(true, u"  Total : 12  ");
  EXPECT_EQ(ChaineVersUtf8(FListe->GetZoneLibre().Caption()), "Total : 12");
  FGrille->AppliquerPoliceDessin();
  const int32_t ligne = FGrille->GetCanvasDessin()->TextHeight(u"Total");
  ASSERT_LT(int32_t(1.2 * ligne), 33);
  EXPECT_EQ(FListe->HauteurZoneLibre, 33);
  EXPECT_EQ(FGrille->Height(), 280 - 33);

  const uint32_t dispositions = FListe->NombreDispositions();
  FListe->GetZoneLibre().SetCaption(u"Total : 12");
  EXPECT_EQ(FListe->NombreDispositions(), dispositions);
  FListe->GetZoneLibre().SetCaption(u" Total : 12");
  EXPECT_EQ(FListe->NombreDispositions(), dispositions + 1);
  EXPECT_EQ(ChaineVersUtf8(FListe->GetZoneLibre().Caption()), "Total : 12");

  FForme->Show();
  Application->ProcessMessages();
  // Inside the frame, under the grid's bottom line.
  auto encre = [&] {
    const int32_t bas = FGrille->BoundsRect().Bottom;
    const TRect zone = Rect(1, bas + 1, 1 + FGrille->Width(), bas + FListe->HauteurZoneLibre);
    auto image = Capturer(FListe);
    TBitmap morceau;
    morceau.SetSize(zone.Width(), zone.Height());
    for (int32_t y = 0; y < zone.Height(); ++y)
      for (int32_t x = 0; x < zone.Width(); ++x) morceau.Canvas()->SetPixel(x, y, image->Pixel(zone.Left + x, zone.Top + y));
    return BoiteEncre(morceau, FListe->Color());
  };
  const TRect centre = encre();
  ASSERT_FALSE(centre.IsEmpty());
  EXPECT_NEAR(centre.Left + centre.Width() / 2, FGrille->Width() / 2, 2);
  // The line along the grid's bottom.
  EXPECT_EQ(Capturer(FListe)->Pixel(100, FGrille->BoundsRect().Bottom), FGrille->CouleurLignes());

  FListe->GetZoneLibre().SetCaption(
      u"Une légende longue qui ne tient pas sur une seule ligne de la liste, ni sur deux, et qui passe donc à la "
      u"ligne suivante, puis à celle d'après, sur toute la largeur de la grille, jusqu'à son dernier mot.");
  EXPECT_GT(FListe->HauteurZoneLibre, 33);
  Application->ProcessMessages();
  EXPECT_LE(encre().Left, FGrille->MargeCellule());

  FListe->GetZoneLibre().SetVisible(false);
  EXPECT_EQ(FListe->HauteurZoneLibre, 0);
  EXPECT_EQ(FGrille->Height(), 280);
}

// The list's width spread over the columns by their natural widths: a
// column whose share is below its minimum keeps the minimum, the others
// share the rest, the pixels lost to truncation go to the first column.
TEST_F(QLSkinListeTailles, ProportionsDesColonnes) {
  TObjet* emetteur = nullptr;
  FListe->OnCalcColWidth = [&](TObjet* Sender, int32_t ACol, int32_t& ALargeur, bool&) {
    emetteur = Sender;
    ALargeur = std::array<int32_t, 5>{40, 120, 60, 4, 76}[size_t(ACol)];
  };
  FListe->SetBounds(0, 0, 250, 300);
  // The grid's measure adds the cell margins and keeps the widths within
  // their bounds (three to a hundred characters of 7 pixels).
  EXPECT_EQ(FListe->CalculerLargeursNaturelles(), 1 + 4 + 19 + 357);
  EXPECT_EQ(emetteur, FGrille);
  ASSERT_EQ(FListe->LargeursInitiales(), (std::vector<int32_t>{48, 128, 68, 29, 84}));
  ASSERT_EQ(FGrille->BornerLargeurColonne(3, 0), 21);

  const uint32_t dispositions = FListe->NombreDispositions();
  FListe->AjusterLargeursColonnes();
  std::vector<int32_t> largeurs;
  for (int32_t c = 0; c < 5; ++c) largeurs.push_back(FGrille->GetColWidth(c));
  // 226 pixels: column 3's share of 18 is raised to 21, the other four
  // share 205 (30, 80, 42, 52) and the pixel left goes to the first.
  EXPECT_EQ(largeurs, (std::vector<int32_t>{31, 80, 42, 21, 52}));
  EXPECT_EQ(FListe->GetLargeurIdeale(), FListe->Width());
  EXPECT_LE(FListe->NombreDispositions(), dispositions + 1);

  // Natural widths of nothing leave the widths as they are.
  FListe->OublierLargeursInitiales();
  FListe->OnCalcColWidth = [&](TObjet*, int32_t, int32_t&, bool& AAccepte) { AAccepte = false; };
  FListe->AjusterLargeursColonnes();
  for (int32_t c = 0; c < 5; ++c) EXPECT_EQ(FGrille->GetColWidth(c), largeurs[size_t(c)]);
}

// The dial shows once an operation has run half a second, centred on the
// grid, and goes when it ends.
TEST_F(QLSkinListeTailles, Progression) {
  SetHorlogeProgression(&Horloge);
  const TDateTime debut = GMaintenant;
  IListeExterne& e = FListe->Externe();
  e.DebutProgression();
  GMaintenant = debut + 0.4 / 86400;
  e.AfficherProgression(0, 100, 10);
  EXPECT_EQ(FListe->Sablier(), nullptr);
  GMaintenant = debut + 0.6 / 86400;
  e.AfficherProgression(0, 100, 20);
  THourglass* s = FListe->Sablier();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Visible());
  // The grid is 325 x 280 at (1, 1): a square of 2 x 60 at its centre.
  EXPECT_EQ(s->BoundsRect(), Rect(163 - 60, 141 - 60, 163 + 60, 141 + 60));
  EXPECT_EQ(s->Debut(), debut);
  EXPECT_EQ(s->Position(), 20);
  EXPECT_EQ(s->Max(), 100);
  e.MasquerProgression();
  EXPECT_FALSE(s->Visible());
  // A small grid: a quarter of its side.
  FListe->SetBounds(0, 0, 200, 120);
  e.AfficherProgression(0, 100, 50);
  EXPECT_TRUE(s->Visible());
  EXPECT_EQ(s->Width(), 2 * (FGrille->Height() / 4));
}

} // namespace QuorlinTest::QLSkinListeTaillesTest
