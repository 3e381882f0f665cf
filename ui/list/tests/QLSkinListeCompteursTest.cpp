// What follows a selection change in the outer list: the two counters,
// the arrow buttons, the list's own keys and its copies to the clipboard.
#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/I_Toast.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/list/tests/ListeVillesEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeCompteursTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;
using B = TypeBoutonInterne;

// The fixture puts a city list in front of each test: FListe is the outer list under test, FGrille
// the grid inside it and FInterfaceur the table bound to it. Tests change the selection, the row
// count or an option, then read what the list derives from it: the counters' captions, colours and
// hints, and the state of the inner buttons. A row selection refreshes these by itself; values
// written straight into a field are followed by AfficherInfos or UpdateEtatBoutonsFleches before
// they are checked.
class QLSkinListeCompteurs : public TEssaiVilles {
protected:
  TInfosLibelle& Extraction() { return FListe->LibelleExtraction(); }
  TInfosLibelle& Selection() { return FListe->LibelleSelection(); }
  TQLSkinListeBoutonImage* Bouton(B AGenre) { return FListe->GetBoutonInterne(AGenre); }
  // Replaces the whole row selection instead of adding to it, so an empty vector clears it. The
  // numbers are data rows, the first being 1.
  void Selectionner(const std::vector<uint32_t>& ALignes) {
    TypeEnsemble<uint32_t> e;
    for (uint32_t l : ALignes) e.Ajouter(l);
    FGrille->SetSelectionLignes(e);
  }
};

TEST_F(QLSkinListeCompteurs, CompteurDesLignesAvecSeparateurDeMilliers) {
  // With the table unbound, the row count is the one the test sets.
  FListe->SetInterfaceurListe(nullptr);
  // The row count includes the title row: 12346 grid rows make 12345 data rows.
  FListe->SetRowCount(12346);
  FListe->AfficherInfos();
  const String& texte = Extraction().Caption();
  EXPECT_EQ(texte, FormaterEntierMilliers(12345));
  // More than five characters for five digits means a separator was inserted. The checks below pin
  // only the digits at both ends, not which separator is used.
  ASSERT_GT(texte.size(), 5u);
  EXPECT_EQ(texte.substr(0, 2), u"12");
  EXPECT_EQ(texte.substr(texte.size() - 3), u"345");
  // A screen writing its own counter keeps it.
  Extraction().Automatique = false;
  Extraction().SetCaption(u"quelques lignes");
  // An automatic counter would now read 2, so the unchanged caption shows that the refresh left it
  // alone.
  FListe->SetRowCount(3);
  FListe->AfficherInfos();
  EXPECT_EQ(Extraction().Caption(), u"quelques lignes");
}

// Emptied, a list counts no row, with or without its title row; the title
// row itself stays.
TEST_F(QLSkinListeCompteurs, UneListeVideCompteZeroLigne) {
  FListe->SetInterfaceurListe(nullptr);
  for (const int32_t titres : {0, 1}) {
    FListe->SetFixedRows(titres);
    FListe->SetRowCount(3 + titres);
    // With one title row, subtracting it from a count of 0 would give -1; the caption must read 0
    // in both passes.
    FListe->SetRowCount(0);
    FListe->AfficherInfos();
    EXPECT_EQ(Extraction().Caption(), u"0") << titres;
    EXPECT_EQ(FListe->FixedRows(), titres);
  }
}

TEST_F(QLSkinListeCompteurs, CompteurDeLaSelection) {
  TQLLabel& l = *Selection().Label();
  // Nothing is selected yet: the label shows its neutral colours, black on grey.
  FListe->AfficherInfos();
  EXPECT_EQ(Selection().Caption(), u"0");
  EXPECT_EQ(l.Color(), clGray);
  EXPECT_EQ(l.Font()->Color(), clBlack);
  // No AfficherInfos here: the change of selection must refresh the counter by itself.
  Selectionner({2, 4});
  EXPECT_EQ(Selection().Caption(), u"2");
  EXPECT_EQ(l.Color(), FGrille->CouleurSelection());
  EXPECT_EQ(l.Font()->Color(), clHighlightText);
  // A custom colour takes the place of the selection colour while rows are still selected, and the
  // text colour is then computed from it to stay readable.
  Selection().SetCustomColor(TColor(0x00FFFF));
  EXPECT_EQ(l.Color(), TColor(0x00FFFF));
  EXPECT_EQ(l.Font()->Color(), GetCouleurTexteContrastee(TColor(0x00FFFF)));

  // Cells: their number on one row or one column, rows x columns beyond.
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goCellSelect});
  struct TCas {
    std::vector<TListCoord> Cellules;
    const char16_t* Texte;
  };
  // Four rows of two columns, eight cells: the counter must read "4x2", not 8.
  std::vector<TListCoord> bloc;
  for (int32_t r = 1; r <= 4; ++r)
    for (int32_t c = 0; c < 2; ++c) bloc.push_back({c, r});
  // Two cells on row 1 give 2 and three cells in column 1 give 3; only the block that extends both
  // ways is written as a product.
  for (const TCas& cas : {TCas{{{0, 1}, {1, 1}}, u"2"}, TCas{{{1, 1}, {1, 2}, {1, 3}}, u"3"}, TCas{bloc, u"4x2"}}) {
    FGrille->CellulesSelectionnees = cas.Cellules;
    FListe->AfficherInfos();
    EXPECT_EQ(Selection().Caption(), cas.Texte);
  }
}

// The two bare numbers say in their hints what they count: the selected
// rows out of the rows listed, singular up to one; while cells are
// selected, the cells, or the block, and the rows listed.  A counter the
// screen writes itself keeps its own hint.
TEST_F(QLSkinListeCompteurs, LesCompteursDisentCeQuIlsComptent) {
  FListe->SetInterfaceurListe(nullptr);
  // Adding the title rows keeps the number of rows listed at 12, whatever the fixture's title
  // count.
  FListe->SetRowCount(FListe->FixedRows() + 12);
  struct TCas {
    std::vector<uint32_t> Lignes;
    const char16_t* Bulle;
  };
  // Zero and one both take the singular; the plural starts at two. Both counters carry the same
  // sentence.
  for (const TCas& cas : {TCas{{}, u"0 ligne sélectionnée sur 12"}, TCas{{3}, u"1 ligne sélectionnée sur 12"},
                          TCas{{2, 4}, u"2 lignes sélectionnées sur 12"}}) {
    Selectionner(cas.Lignes);
    FListe->AfficherInfos();
    EXPECT_EQ(Selection().Hint(), cas.Bulle);
    EXPECT_EQ(Extraction().Hint(), cas.Bulle);
    EXPECT_TRUE(Selection().Label()->ShowHint());
    EXPECT_TRUE(Extraction().Label()->ShowHint());
  }

  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goCellSelect});
  struct TCasCellules {
    std::vector<TListCoord> Cellules;
    const char16_t* Bulle;
  };
  // The last case covers rows 1 to 3 and columns 0 and 1, hence 3 lines by 2 columns. The
  // selection is then told by its own counter only, and the other hint falls back to the rows
  // listed.
  for (const TCasCellules& cas : {TCasCellules{{{1, 1}}, u"1 cellule sélectionnée"},
                                  TCasCellules{{{0, 1}, {1, 1}}, u"2 cellules sélectionnées"},
                                  TCasCellules{{{0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}},
                                               u"Bloc de 3 lignes sur 2 colonnes sélectionné"}}) {
    FGrille->CellulesSelectionnees = cas.Cellules;
    FListe->AfficherInfos();
    EXPECT_EQ(Selection().Hint(), cas.Bulle);
    EXPECT_EQ(Extraction().Hint(), u"12 lignes dans la liste");
  }

  // Beside a selection counter the screen writes, the rows listed alone.
  FGrille->SetOptions(FGrille->Options() - TListOptions{TListOption::goCellSelect});
  // Automatique goes off before the refresh, which would otherwise write the selection's own count
  // over the caption.
  Selection().Automatique = false;
  Selection().SetCaption(u"3");
  FListe->AfficherInfos();
  EXPECT_EQ(Extraction().Hint(), u"12 lignes dans la liste");

  Extraction().Automatique = false;
  Extraction().SetCaption(u"5 %");
  Extraction().SetHint(u"Zoom");
  FListe->AfficherInfos();
  EXPECT_EQ(Extraction().Hint(), u"Zoom");
}

TEST_F(QLSkinListeCompteurs, CouleursDuCompteurDesLignes) {
  TQLLabel& l = *Extraction().Label();
  int32_t rafraichissements = 0;
  // Counts the refreshes: setting a colour must cause one without AfficherInfos being called here.
  FListe->SurAfficherInfos = [&](TObjet*) { ++rafraichissements; };
  Extraction().SetCustomColor(TColor(0x202020));
  EXPECT_EQ(rafraichissements, 1);
  EXPECT_EQ(l.Color(), TColor(0x202020));
  EXPECT_EQ(l.Font()->Color(), GetCouleurTexteContrastee(TColor(0x202020)));
  // The same colour again refreshes nothing.
  Extraction().SetCustomColor(TColor(0x202020));
  EXPECT_EQ(rafraichissements, 1);
  // A font colour given explicitly wins over the contrast colour worked out from the background.
  Extraction().SetFontColor(TColor(0x0000FF));
  EXPECT_EQ(l.Font()->Color(), TColor(0x0000FF));
}

TEST_F(QLSkinListeCompteurs, FlechesSelonLaLigneChoisie) {
  FListe->SetAvecBouton(B::bFlecheHaut, true);
  struct TCas {
    std::vector<uint32_t> Lignes;
    bool Haut, Bas;
  };
  // The table has six rows: the first cannot go up, the sixth cannot go down, and with several
  // rows or none there is no single row to move.
  for (const TCas& cas : {TCas{{1}, false, true}, TCas{{3}, true, true}, TCas{{6}, true, false},
                          TCas{{2, 3}, false, false}, TCas{{}, false, false}}) {
    // The trace shows the row number for a single row, otherwise minus the number of rows: {2, 3}
    // gives -2.
    SCOPED_TRACE(cas.Lignes.size() == 1 ? int(cas.Lignes[0]) : -int(cas.Lignes.size()));
    Selectionner(cas.Lignes);
    EXPECT_EQ(Bouton(B::bFlecheHaut)->Enabled(), cas.Haut);
    EXPECT_EQ(Bouton(B::bFlecheBas)->Enabled(), cas.Bas);
  }
  // The spreadsheet mode has no arrows; a handler decides in their place.
  Selectionner({3});
  FListe->ModeTableur = true;
  // Row 3 is still selected and would enable both arrows, so the mode alone turns them off.
  // Setting the field is followed by an explicit update.
  FListe->UpdateEtatBoutonsFleches();
  EXPECT_FALSE(Bouton(B::bFlecheHaut)->Enabled());
  EXPECT_FALSE(Bouton(B::bFlecheBas)->Enabled());
  FListe->ModeTableur = false;
  // The handler receives the down state first, then the up state. Its answers are the reverse of
  // what row 1 gets by default, so the checks below can only pass if it decides.
  FListe->SurUpdateEtatBoutonsFleches = [](TObjet*, bool& ABas, bool& AHaut) {
    ABas = false;
    AHaut = true;
  };
  Selectionner({1});
  EXPECT_TRUE(Bouton(B::bFlecheHaut)->Enabled());
  EXPECT_FALSE(Bouton(B::bFlecheBas)->Enabled());
  // Without rows the search button waits.
  FListe->SetAvecBouton(B::bRecherche, true);
  FListe->SetInterfaceurListe(nullptr);
  // The one row left is the title row: the list has no data row to search.
  FListe->SetRowCount(1);
  FListe->UpdateEtatBoutonsFleches();
  EXPECT_FALSE(Bouton(B::bRecherche)->Enabled());
}

// The deploy button and the level buttons act on the table's groups; the
// deploy button shows whether everything is deployed.
TEST_F(QLSkinListeCompteurs, DeploiementParLesBoutons) {
  FListe->SetAvecBouton(B::bDeploiement, true);
  Bouton(B::bDeploiement)->Click();
  Bouton(B::bDeploiement)->Click();
  // Each click asks for the opposite of the one before: deploy everything, then fold everything.
  EXPECT_EQ(FInterfaceur->Deploiements, (std::vector<bool>{true, false}));
  FInterfaceur->Deploye = true;
  FListe->UpdateEtatBoutonsFleches();
  EXPECT_TRUE(Bouton(B::bDeploiement)->Down());
  // Emptied so that the last check sees only the request made by the level button.
  FInterfaceur->Deploiements.clear();
  FListe->SetNombreNiveaux(2);
  FListe->AscenseurV()->BoutonNiveau(0)->Click();  // level 2: everything
  EXPECT_EQ(FListe->NiveauCourant(), 2);
  EXPECT_EQ(FInterfaceur->Deploiements, (std::vector<bool>{true}));
}

TEST_F(QLSkinListeCompteurs, DeselectionnerUneLigneNonChoisie) {
  FInterfaceur->SelectionParReferences = true;
  FInterfaceur->Appels.clear();
  // Deselecting a row that is not selected returns false and sends the table nothing; after a real
  // selection, the table gets one call each way.
  EXPECT_FALSE(FListe->DeselectionnerLigne(3));
  EXPECT_TRUE(FInterfaceur->Appels.empty());
  EXPECT_TRUE(FListe->SelectionnerLigne(3));
  EXPECT_TRUE(FListe->DeselectionnerLigne(3));
  EXPECT_EQ(FInterfaceur->Appels, (std::vector<std::string>{"+3", "-3"}));
}

TEST_F(QLSkinListeCompteurs, ToucheCtrlDuZoom) {
  // The zoom wants the vertical bar to scroll.
  FListe->SetInterfaceurListe(nullptr);
  FListe->SetRowCount(200);
  ASSERT_TRUE(FListe->Externe().BarreVerticaleDefilante());
  struct TCas {
    uint16_t Touche;
    int32_t Zoom;
  };
  // The cases run in sequence, each starting from the level the previous one left: 1, 2, 3, 2, 1,
  // 2, 1. The last VK_ADD raises the level again so that the reset by the plain 0 key can be seen.
  for (const TCas& cas : {TCas{VK_ADD, 2}, TCas{VK_ADD, 3}, TCas{VK_SUBTRACT, 2}, TCas{VK_NUMPAD0, 1}, TCas{VK_ADD, 2},
                          TCas{u'0', 1}}) {
    TaperTouche(FGrille, cas.Touche, {ssCtrl}, String());
    EXPECT_EQ(FGrille->NiveauZoom(), cas.Zoom) << cas.Touche;
  }
  // Not while a cell is edited in place.
  FGrille->EditionEnCours = true;
  TaperTouche(FGrille, VK_ADD, {ssCtrl}, String());
  FGrille->EditionEnCours = false;
  EXPECT_EQ(FGrille->NiveauZoom(), 1);
}

// The toasts the list shows over itself.
class TToastEssai : public TImplemente<TObjetInterfacable, IToast> {
public:
  // Both ways of showing a toast record their text in the same vector, in order, and Masquer
  // removes nothing, so a test can read the notices afterwards.
  void Afficher(uint8_t, const String& ATexte, bool) override { Textes.push_back(ATexte); }
  void Masquer() override {}
  void AfficherToastTemporaire(uint8_t, const String& ATexte, bool, uint32_t) override { Textes.push_back(ATexte); }
  bool EstVisible() override { return !Textes.empty(); }
  std::vector<String> Textes;
};

class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurToast> {
public:
  // Every request gets the same toast, so all notices end up in one place.
  TRef<IToast> CreerToast(TControl*) override { return TRef<IToast>(Toast.Get()); }
  TRef<TToastEssai> Toast{Nouveau<TToastEssai>()};
};

class TGestionMultiListes : public TImplemente<TObjetInterfacable, IGestionExportCSVMultiListes> {
public:
  // The delimiter is built into the text, so the clipboard shows which one the list passed.
  String TexteListes(const String& ADelimiteur) override { return u"a" + ADelimiteur + u"b\r\n"; }
};

class QLSkinListeCopie : public QLSkinListeCompteurs {
protected:
  void SetUp() override {
    QLSkinListeCompteurs::SetUp();
    InstanciateurToast = TRef<IInstanciateurToast>(FInstanciateur.Get());
    // A known text in the clipboard: if it is still there after the keys, nothing was copied.
    FixerPressePapiers(u"avant");
  }
  void TearDown() override {
    InstanciateurToast = nullptr;
    QLSkinListeCompteurs::TearDown();
  }
  void CtrlC(bool AShift) {
    // The key comes with the control character that Ctrl+C types, U+0003.
    TaperTouche(FGrille, u'C', AShift ? TShiftState{ssCtrl, ssShift} : TShiftState{ssCtrl}, u"\x03");
  }
  std::vector<String>& Notices() { return FInstanciateur->Toast->Textes; }
  TRef<TInstanciateurEssai> FInstanciateur{Nouveau<TInstanciateurEssai>()};
};

TEST_F(QLSkinListeCopie, CtrlCCopieLaSelectionCtrlShiftCLaListe) {
  FListe->SelectionnerLigne(2);
  CtrlC(false);
  // The selection is copied without the titles; the whole list, below, starts with them. Cells are
  // separated by tabs and each row ends with CR LF.
  EXPECT_EQ(TextePressePapiers(), u"Lyon\tC2\r\n");
  CtrlC(true);
  EXPECT_EQ(TextePressePapiers(), u"Ville\tCode\r\nParis\tC1\r\nLyon\tC2\r\nLille\tC3\r\nNantes\tC4\r\nLens\tC5\r\n"
                                  u"Nice\tC6\r\n");
  EXPECT_EQ(Notices(), (std::vector<String>{u"La sélection a été copiée dans le presse-papiers",
                                            u"La liste a été copiée dans le presse-papiers"}));
}

TEST_F(QLSkinListeCopie, SansBoutonDExportNiGestionnaireRienNEstCopie) {
  FListe->SetAvecBouton(B::bExport, false);
  CtrlC(false);
  EXPECT_EQ(TextePressePapiers(), u"avant");
  EXPECT_TRUE(Notices().empty());
  // A disabled export button copies nothing either.
  FListe->SetAvecBouton(B::bExport, true);
  Bouton(B::bExport)->SetEnabled(false);
  CtrlC(false);
  EXPECT_EQ(TextePressePapiers(), u"avant");
}

TEST_F(QLSkinListeCopie, LeGestionnaireDesListesDonneLeTexte) {
  // Without the export button, only the manager set on the next line makes the copy possible.
  FListe->SetAvecBouton(B::bExport, false);
  FListe->SetGestionExportCSVMultiListes(TRef<IGestionExportCSVMultiListes>(Nouveau<TGestionMultiListes>()));
  CtrlC(false);
  EXPECT_EQ(TextePressePapiers(), u"a\tb\r\n");
  // The known text is put back because CopierNiveau must produce the same text as Ctrl+C;
  // otherwise the check would pass on the earlier copy.
  FixerPressePapiers(u"avant");
  FListe->CopierNiveau(1, 0, nullptr);
  EXPECT_EQ(TextePressePapiers(), u"a\tb\r\n");
  // Plain Ctrl+C announces the list here, not the selection, since the text comes from the
  // manager.
  EXPECT_EQ(Notices(), (std::vector<String>(2, u"La liste a été copiée dans le presse-papiers")));
}

} // namespace QuorlinTest::QLSkinListeCompteursTest
