// The widgets contents ask the grid for: radio groups across the three
// lists, no input during an export, the size of a glyph button made
// without one, finding and removing, and a click reaching the list with
// the row's record.
#include "ui/list/tests/ListeVillesEssai.h"

#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLDrawChoix.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeControlesTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;

class QLSkinListeControles : public TEssaiVilles {
protected:
  IDrawControlManager& Gestion() { return *FGrille->GestionControles(); }
};

TEST_F(QLSkinListeControles, GroupeRadioDansLesTroisListes) {
  TDrawRadioButton* a = Gestion().CreerBoutonRadio(u"a", u"A", u"", 3, nullptr, TypeDrawCtrlKind::dckInnerCells);
  TDrawRadioButton* b =
      Gestion().CreerBoutonRadio(u"b", u"B", u"", 3, nullptr, TypeDrawCtrlKind::dckFixedBottomCells);
  TDrawRadioButton* c = Gestion().CreerBoutonRadio(u"c", u"C", u"", 4, nullptr, TypeDrawCtrlKind::dckInnerCells);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(FGrille->ControlesDessines(2).Count(), 1u);
  c->SetChecked(true);
  b->SetChecked(true);
  EXPECT_TRUE(b->Checked);
  a->SetChecked(true);
  EXPECT_TRUE(a->Checked);
  EXPECT_FALSE(b->Checked);
  EXPECT_TRUE(c->Checked);
}

// A widget reports itself disabled while the grid exports its cells.
TEST_F(QLSkinListeControles, InactifPendantExport) {
  TDrawButton* bouton = Gestion().CreerBoutonGlyphe(u"b", C_icon_star, u"", nullptr, 0, 0,
                                                    TypeDrawCtrlKind::dckInnerCells);
  TDrawCheckbox* caseC = Gestion().CreerCaseACocher(u"c", u"C", u"", nullptr, TypeDrawCtrlKind::dckFixedRightCells);
  ASSERT_TRUE(bouton && caseC);
  EXPECT_TRUE(bouton->GetEnabled());
  std::vector<bool> pendant;
  auto* colonne = static_cast<TColonneEssai*>(FGrille->Colonnes[0]);
  colonne->Cellule = [&](uint32_t, TypeInfosCell& AInfos) {
    if (FGrille->CanvasExport) {
      pendant.push_back(bouton->GetEnabled());
      pendant.push_back(caseC->GetEnabled());
      // Nor are they drawn while the export fills the cells.
      pendant.push_back(bouton->OnCanDraw(bouton));
      pendant.push_back(caseC->OnCanDraw(caseC));
    }
    AInfos.CreateStd(u"x");
    return true;
  };
  (void)FGrille->ExporterLignes(u'\t', TSurAccederHintEvent(), -1, false, false);
  ASSERT_FALSE(pendant.empty());
  EXPECT_EQ(std::count(pendant.begin(), pendant.end(), true), 0);
  EXPECT_TRUE(bouton->GetEnabled());
  EXPECT_TRUE(bouton->OnCanDraw(bouton));
}

// In the titles a widget that takes the title look has the titles' font
// and colour; one that does not, or one below them, the cells'.
TEST_F(QLSkinListeControles, LookTitre) {
  TDrawImage* image = Gestion().CreerImage(u"i", u"", u"", TypeDrawCtrlKind::dckInnerCells);
  TDrawCheckbox* coche = Gestion().CreerCaseACocher(u"c", u"C", u"", nullptr, TypeDrawCtrlKind::dckInnerCells);
  ASSERT_TRUE(image && coche);
  const TRect titre = FGrille->CellRect(0, 0), cellule = FGrille->CellRect(0, 2);
  struct TCas {
    TDrawControl* W;
    TPoint Position;
    bool Titre;
  };
  for (const TCas& k : {TCas{image, {titre.Left, titre.Top}, true}, TCas{coche, {titre.Left, titre.Top}, false},
                        TCas{image, {cellule.Left, cellule.Top}, false}}) {
    SCOPED_TRACE(U8(k.W->Nom + (k.Titre ? u" titre" : u"")));
    k.W->SetPosition(k.Position);
    k.W->OnSetFont(k.W);
    const TFont& f = *k.W->Canvas->Font();
    EXPECT_EQ(f.Style().Contient(fsBold), k.Titre);
    EXPECT_EQ(f.Color(), k.Titre ? FGrille->CouleurTexteTitre() : GetCouleurTexte(true));
  }
}

// While the grid holds a windowed child other than the combo boxes' list
// (an editor), the hover is not followed.
TEST_F(QLSkinListeControles, EnfantSuspendLeSurvol) {
  ASSERT_TRUE(Gestion().CreerListeDeroulante(u"l", u"", nullptr, TypeDrawCtrlKind::dckInnerCells));
  EXPECT_FALSE(FGrille->AvecControleEnfant);
  const TRect r = FGrille->CellRect(1, 2);
  const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  auto* enfant = Nouveau<TWinControl>(FForme);
  enfant->SetBounds(0, 0, 10, 10);
  enfant->SetParent(FGrille);
  EXPECT_TRUE(FGrille->AvecControleEnfant);
  FGrille->SuivreSurvol({}, p.X, p.Y, 0);
  EXPECT_EQ(FGrille->EtatSurvol, 0);
  enfant->SetParent(nullptr);
  EXPECT_FALSE(FGrille->AvecControleEnfant);
  FGrille->SuivreSurvol({}, p.X, p.Y, 0);
  EXPECT_EQ(FGrille->EtatSurvol, 4);
  FGrille->MasquerSurvol();
  enfant->Free();
}

TEST_F(QLSkinListeControles, TailleParDefautRechercheEtSuppression) {
  TDrawButton* bouton = Gestion().CreerBoutonGlyphe(u"etoile", C_icon_star, u"", nullptr, 0, 0,
                                                    TypeDrawCtrlKind::dckInnerCells);
  TDrawButton* large = Gestion().CreerBoutonGlyphe(u"large", C_icon_star, u"", nullptr, 40, 30,
                                                   TypeDrawCtrlKind::dckInnerCells);
  TDrawCheckbox* caseC = Gestion().CreerCaseACocher(u"etoile", u"C", u"", nullptr, TypeDrawCtrlKind::dckInnerCells);
  ASSERT_TRUE(bouton && large && caseC);
  const int32_t cote = FGrille->TaillePictoInterieur(int32_t(TypeQuorFontRatio::rNormal));
  EXPECT_EQ(bouton->LargeurPicto, cote);
  EXPECT_EQ(bouton->HauteurPicto, cote);
  EXPECT_EQ(large->LargeurPicto, 40);
  EXPECT_EQ(large->HauteurPicto, 30);
  // Found by name and class.
  EXPECT_EQ(FGrille->ChercherBouton(u"etoile"), bouton);
  EXPECT_EQ(FGrille->ChercherControle(u"etoile", TDrawCheckbox::Classe()), caseC);

  // A widget the grid has not: negative, nothing removed.
  TCellButton* etranger = Nouveau<TCellButton>(FGrille, FGrille->GetCanvasDessin(), FGrille->Canvas(), false, crDefault);
  EXPECT_LT(Gestion().SupprimerControle(etranger), 0);
  EXPECT_EQ(FGrille->ControlesDessines(0).Count(), 3u);
  etranger->Liberer();

  EXPECT_EQ(Gestion().SupprimerControle(large), 1);
  Gestion().SupprimerControlesDeClasse(TDrawCheckbox::Classe());
  ASSERT_EQ(FGrille->ControlesDessines(0).Count(), 1u);
  EXPECT_EQ(FGrille->ControlesDessines(0)[0], bouton);
  Gestion().SupprimerTousLesControles();
  EXPECT_EQ(FGrille->ControlesDessines(0).Count(), 0u);
}

// A button placed in a cell: hovered it shows on the window, clicked it
// reaches the list with the record of its row.
TEST_F(QLSkinListeControles, BoutonSurvoleEtClique) {
  int32_t clics = 0;
  TDrawButton* bouton = Gestion().CreerBoutonGlyphe(u"b", C_icon_star, u"", [&](TObjet*) { ++clics; }, 0, 0,
                                                    TypeDrawCtrlKind::dckInnerCells);
  std::vector<uint32_t> numeros;
  FListe->OnDrawControlClick = [&](TDrawControl* ACtrl, uint32_t ANumero, TAbstractInfoColonneBase*,
                                   TypeDrawCtrlKind) {
    EXPECT_EQ(ACtrl, bouton);
    numeros.push_back(ANumero);
  };
  Application->ProcessMessages();
  const TRect cellule = FGrille->CellRect(1, 3);
  const TRect place = FGrille->PlacerControle(bouton, cellule, taCenter, false, taVerticalCenter);
  ASSERT_TRUE(bouton->GetVisible());
  EXPECT_EQ(place.Left, cellule.Left + (cellule.Width() - place.Width()) / 2);
  const TPoint centre{(place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2};
  // The picture as painted, before the pointer comes.
  std::unique_ptr<TBitmap> avant = Capturer(FGrille);
  FGrille->SuivreSurvol({}, centre.X, centre.Y, 0);
  EXPECT_EQ(FGrille->ControleSurvole, bouton);
  std::unique_ptr<TBitmap> survol = Capturer(FGrille);
  bool different = false;
  for (int32_t x = place.Left; x < place.Right && !different; ++x)
    for (int32_t y = place.Top; y < place.Bottom && !different; ++y)
      different = avant->Pixel(x, y) != survol->Pixel(x, y);
  EXPECT_TRUE(different);

  Cliquer(FGrille, centre, mbLeft, TGenreClic::Appui);
  Cliquer(FGrille, centre, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(clics, 1);
  ASSERT_EQ(numeros.size(), 1u);
  EXPECT_EQ(numeros[0], NumeroDe(3));
}

// A column's parameters button: made once, a second declaration changes
// only its hint (its handler stays); the defaults of both title buttons.
TEST_F(QLSkinListeControles, BoutonsDeTitreRedeclares) {
  TAbstractInfoColonne* colonne = FGrille->Colonnes[0];
  int32_t clics = 0;
  colonne->DeclarerBtnTitreParametre(u"Réglages", [&](TObjet*) { ++clics; });
  TDrawButton* bouton = colonne->FBtnTitleParametre;
  ASSERT_NE(bouton, nullptr);
  colonne->DeclarerBtnTitreParametre(u"Réglages de la colonne", nullptr);
  EXPECT_EQ(colonne->FBtnTitleParametre, bouton);
  EXPECT_EQ(bouton->Hint, u"Réglages de la colonne");
  EXPECT_EQ(bouton->Glyphe.FCodeChar, C_icon_cog);
  ASSERT_TRUE(bouton->OnClick);
  bouton->OnClick(bouton);
  EXPECT_EQ(clics, 1);
  colonne->DeclarerBtnTitreParametre(u"", nullptr);
  EXPECT_EQ(bouton->Hint, u"Ouvrir les paramètres");
  colonne->DeclarerBtnTitrePopup(nullptr, u"", nullptr);
  ASSERT_NE(colonne->FBtnTitlePopupMenu, nullptr);
  EXPECT_EQ(colonne->FBtnTitlePopupMenu->Hint, u"Afficher les options");
  EXPECT_EQ(colonne->FBtnTitlePopupMenu->Glyphe.FCodeChar, C_icon_fleche_num_bas);
}

} // namespace QuorlinTest::QLSkinListeControlesTest
