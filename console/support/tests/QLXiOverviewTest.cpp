// The record viewer's window over a real list: opened by the list's viewer
// button, its columns and menus, its selection linked to the list's both
// ways, its refusals.
#include "console/support/QLXiOverview.h"
#include "ui/list/tests/InterfaceurEssai.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include "database/tables/InfosChamps.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Menus.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSmartSearch.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/QLSkinListeExterne.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace QLXiOverviewTest {

struct TypeLigneAppelante {
  int32_t FChampTri = 0;
  bool FVisible = true;
  String Nom;
  double Prix = 0;
  bool Cache = false;  // left out of the calling list
};
QL_CHAMPS(TypeLigneAppelante, FChampTri, FVisible, Nom, Prix, Cache)

// The calling list's rows: by number, the hidden ones left out.
class TTableAppelante : public TXiTableAffListe<TypeLigneAppelante> {
public:
  TTableAppelante() { DeclarerChamps(String(), String(), String(), String(), u"FChampTri", u"FVisible"); }
  ~TTableAppelante() override { AnnoncerDestruction(); }
  bool PasseFiltreContenu(const TypeLigneAppelante& A) override { return !A.Cache; }
};

class VisualisateurTable : public ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    FTable->ConfierAuxReferences();
    for (int32_t i = 1; i <= 1000; ++i)
      FTable->Ajouter(TypeLigneAppelante{0, true, u"Article " + IntToStr(i), i / 2.0, i % 10 == 0});
    FTable->ActualiserFiltreVisibilite();
    FTable->ActualiserIndexTri();
    FListe->AjouterColonne(Nouveau<TInfoColonne>(u"Nom", 100, String()));
    FListe->SetInterfaceurListe(FTable->GetInterfaceurListe());
    FListe->SetNombreLignes(FTable->NbLignes(), 0, 0);
    FListe->AvecVisualisation = true;
    TXiOverview::DerniereFichePosition = {-65535, -65535};
    // The console's main window: the viewer's placement goes by it.
    Application->SetMainForm(FForme);
    FForme->Show();
    InstanciateurVisuTableAff = TRef<IInstanciateurVisuTableAff>(Nouveau<TInstanciateurVisualisateurTableAffXi>());
  }
  void TearDown() override {
    FListe->FermerFenetreVisualisation();
    InstanciateurVisuTableAff = nullptr;
    FListe->SetInterfaceurListe(nullptr);
    TEssaiListe::TearDown();
  }
  TXiOverview* Ouvrir() {
    FListe->BasculerFenetreVisualisation();
    TXiOverview* v = nullptr;
    for (int32_t i = 0; i < FForme->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TXiOverview*>(FForme->Components(i))) v = f;
    return v;
  }
  // The source number of the viewer's selected row; 0 when none.
  static uint32_t ArticleSelectionne(TXiOverview& AVue) {
    if (AVue.ListeValeurs->GetNombreLignesSelectionnees() == 0) return 0;
    TypeLigneTable l;
    if (!AVue.Lignes()->LireLigneDonnee(
            AVue.Lignes()->NumeroDeLigne(int32_t(AVue.ListeValeurs->GetLigneSelectionnee(1))), l))
      return 0;
    return l.FNumeroDistant;
  }
  TInfoColonneDebug* Colonne(TXiOverview& AVue, StringView ANom) {
    TQuorlinListe& g = *AVue.ListeValeurs->Liste();
    for (int32_t i = 0; i < g.NombreColonnes(); ++i)
      if (auto* c = dynamic_cast<TInfoColonneDebug*>(g.GetColonneOrdonnee(i)); c && c->FChamp && c->FChamp->FNomChamp == ANom)
        return c;
    return nullptr;
  }

  TMessagesInstalles FMessages;
  TRef<TTableAppelante> FTable{Nouveau<TTableAppelante>()};
};

TEST_F(VisualisateurTable, ToutesLesLignesDeLaTableDAffichage) {
  TXiOverview* vue = Ouvrir();
  ASSERT_NE(vue, nullptr);
  EXPECT_TRUE(vue->Visible());
  EXPECT_EQ(vue->Caption(), u"Contenu de la table xi");
  // Every record of the display table, the hidden ones too.
  EXPECT_EQ(vue->Lignes()->NbLignes(), 1000);
  EXPECT_EQ(vue->ListeValeurs->Liste()->RowCount() - vue->ListeValeurs->Liste()->FixedRows(), 1000);
  EXPECT_EQ(vue->ListeValeurs->LibelleExtraction().Caption(), u"1000");
  std::vector<String> titres;
  TQuorlinListe& g = *vue->ListeValeurs->Liste();
  for (int32_t i = 0; i < g.NombreColonnes(); ++i) titres.push_back(g.GetColonneOrdonnee(i)->TitreLong);
  EXPECT_EQ(titres, (std::vector<String>{u"Numero", u"FChampTri\r\nInteger", u"FVisible\r\nBoolean", u"Nom\r\nstring",
                                         u"Prix\r\nDouble", u"Cache\r\nBoolean"}));
  EXPECT_FALSE(vue->LBlPasDIndex->Visible());
  // A thousand rows: as tall as allowed; as wide as its columns, up to 900.
  EXPECT_EQ(vue->ClientHeight(), 700);
  EXPECT_EQ(vue->ClientWidth(), std::min(vue->ListeValeurs->GetLargeurIdeale(), 900));
  // Sorted on the record number; only its column is always shown.
  EXPECT_EQ(vue->ListeValeurs->GetNomColonneTri(1), g.GetColonneOrdonnee(0)->Nom);
  EXPECT_TRUE(g.GetColonneOrdonnee(0)->ToujoursVisible);
  EXPECT_FALSE(g.GetColonneOrdonnee(1)->ToujoursVisible);
}

TEST_F(VisualisateurTable, MenuDesTitresSelonLeGenre) {
  TXiOverview* vue = Ouvrir();
  ASSERT_NE(vue, nullptr);
  using enum TypeOperateurFiltre;
  auto visibles = [&] {
    std::vector<bool> r;
    for (TypeOperateurFiltre o : {ofEgal, ofSuperieur, ofDifferent, ofContient, ofNeContientPasStrict})
      r.push_back(vue->ItemOperateur(o)->Visible());
    return r;
  };
  vue->BtnTitrePopupClick(Colonne(*vue, u"Prix"));
  EXPECT_EQ(visibles(), (std::vector<bool>{true, true, true, false, false}));
  vue->BtnTitrePopupClick(Colonne(*vue, u"Nom"));
  EXPECT_EQ(visibles(), (std::vector<bool>{true, false, true, true, true}));
  EXPECT_FALSE(vue->MnuGroupBy->Checked());

  // A filter from the bar, then another, then none.
  vue->PreparerFiltre(vue->ItemOperateur(ofContient));
  EXPECT_TRUE(vue->PanelSearch->Visible());
  EXPECT_EQ(vue->EdFilter->Items().size(), 1000u);
  vue->EdFilter->SetTexteSansRecherche(u"article 99");
  vue->EdFilterItemSelected();
  EXPECT_EQ(vue->Lignes()->NbLignes(), 11);  // 99, 990..999
  vue->BtnTitrePopupClick(Colonne(*vue, u"Prix"));
  vue->PreparerFiltre(vue->ItemOperateur(ofInferieur));
  vue->EdFilter->SetTexteSansRecherche(u"495.5");
  vue->EdFilterItemSelected();
  EXPECT_EQ(vue->Lignes()->NbLignes(), 2);  // 99 and 990
  EXPECT_EQ(vue->ListeValeurs->Liste()->RowCount() - vue->ListeValeurs->Liste()->FixedRows(), 2);
  vue->BtnCancelFilterClick();
  EXPECT_EQ(vue->Lignes()->NbLignes(), 1000);
  EXPECT_FALSE(vue->PanelSearch->Visible());

  // Grouping twice by a column ungroups it.
  vue->BtnTitrePopupClick(Colonne(*vue, u"Cache"));
  vue->MnuGroupByClick();
  EXPECT_EQ(vue->ListeValeurs->NombreNiveaux(), 2);
  EXPECT_EQ(vue->Lignes()->NbLignes(), 1002);
  vue->BtnTitrePopupClick(Colonne(*vue, u"Cache"));
  EXPECT_TRUE(vue->MnuGroupBy->Checked());
  vue->MnuGroupByClick();
  EXPECT_EQ(vue->ListeValeurs->NombreNiveaux(), 1);
  EXPECT_EQ(vue->Lignes()->NbLignes(), 1000);
}

// The list's selection shows in the viewer; the viewer's context menu
// selects its record in the list, or says it is not shown there.
TEST_F(VisualisateurTable, SelectionLieeDansLesDeuxSens) {
  TXiOverview* vue = Ouvrir();
  ASSERT_NE(vue, nullptr);
  vue->SelectionnerArticle(42);
  EXPECT_EQ(ArticleSelectionne(*vue), 42u);
  vue->SelectionnerArticle(4242);
  EXPECT_EQ(ArticleSelectionne(*vue), 0u);

  vue->SelectionnerArticle(7);
  vue->ListeValeursInitBeforePopup();
  ASSERT_NE(vue->MenuListeOrigine(), nullptr);
  EXPECT_TRUE(vue->MenuListeOrigine()->Visible());
  vue->MenuItemListeOrigineClick();
  EXPECT_TRUE(FMessages.Messages->Vus.empty());
  ASSERT_EQ(FListe->GetNombreLignesSelectionnees(), 1);
  EXPECT_EQ(FTable->NumeroDeLigne(int32_t(FListe->GetLigneSelectionnee(1))), 7u);

  vue->SelectionnerArticle(30);  // left out of the list
  vue->ListeValeursInitBeforePopup();
  vue->MenuItemListeOrigineClick();
  EXPECT_EQ(FMessages.Messages->Textes(), (std::vector<String>{u"L'article n'est pas visible dans la liste"}));

  vue->ListeValeurs->ViderSelection();
  vue->ListeValeursInitBeforePopup();
  EXPECT_FALSE(vue->MenuListeOrigine()->Visible());
}

// The first viewer opens beside the list; the next ones where the last was
// closed.
TEST_F(VisualisateurTable, LaFenetreRouvreOuElleAEteFermee) {
  TXiOverview* vue = Ouvrir();
  ASSERT_NE(vue, nullptr);
  const TPoint coin = FListe->ClientToScreen({0, 0});
  EXPECT_EQ(vue->Top(), coin.Y);
  EXPECT_GE(vue->Left(), coin.X);
  vue->SetBounds(321, 123, vue->Width(), vue->Height());
  FListe->FermerFenetreVisualisation();
  Application->ProcessMessages();
  EXPECT_EQ(TXiOverview::DerniereFichePosition, (TPoint{321, 123}));
  vue = Ouvrir();
  ASSERT_NE(vue, nullptr);
  EXPECT_EQ(vue->Left(), 321);
  EXPECT_EQ(vue->Top(), 123);
}

// The calling list's total rows stand out in the viewer with the colour of
// their level; its plain rows and its last level keep the viewer's own.
TEST_F(VisualisateurTable, LesLignesDeCumulDeLaListeAppelanteRessortent) {
  FTable->Interfaceur()->SetGetInfoCumul([](uint32_t ANumero, TypeInfoCumul& AInfo) {
    if (ANumero != 5 && ANumero != 6) return false;
    AInfo = TypeInfoCumul::CreateLevel(true, ANumero == 5 ? 1 : 3, 3, TypeDessinCumul::dcLigne);
    return true;
  });
  TXiOverview* vue = Ouvrir();
  ASSERT_NE(vue, nullptr);
  TInfoColonneDebug* nom = Colonne(*vue, u"Nom");
  auto fond = [&](uint32_t ANumero) {
    TypeInfosCell cellule;
    EXPECT_TRUE(nom->GetInfosCell(vue->Lignes()->LigneDeNumeroDistant(ANumero), {}, cellule));
    return cellule.FCustomBkgColor;
  };
  EXPECT_EQ(fond(5), vue->ListeValeurs->Liste()->CouleurNiveau({}, 1, 3));
  EXPECT_NE(fond(5), TypeInfosCell().FCustomBkgColor);
  EXPECT_EQ(fond(6), TypeInfosCell().FCustomBkgColor);
  EXPECT_EQ(fond(7), TypeInfosCell().FCustomBkgColor);
}

TEST_F(VisualisateurTable, RefusSansTable) {
  TRef<IInstanciateurVisuTableAff> fabrique = InstanciateurVisuTableAff;
  const std::pair<TRef<IInterface>, const char16_t*> cas[] = {
      {nullptr, u"La table d'affichage de cette liste n'implémente pas IInterfaceurListe"},
      {TRef<IInterface>(static_cast<IInterfaceurListe*>(Nouveau<GrilleEssai::TInterfaceurEssai>(nullptr))),
       u"La table d'affichage de cette liste n'implemente pas IGetCustomXi"},
      {TRef<IInterface>(static_cast<IInterfaceurListe*>(Nouveau<TInterfaceurListe>(nullptr))),
       u"Attention ! FXi de l'interfaceur n'est pas assigné !"},
  };
  for (const auto& [table, message] : cas) {
    TRef<IFicheVisuTableAff> fiche;
    fabrique->CreerFiche(fiche, FListe, {0, 0}, table, nullptr, nullptr, true);
    EXPECT_FALSE(fiche);
    ASSERT_FALSE(FMessages.Messages->Vus.empty());
    EXPECT_EQ(FMessages.Messages->Vus.back().Texte, message);
  }
}

} // namespace QLXiOverviewTest
