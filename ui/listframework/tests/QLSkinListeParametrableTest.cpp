// The printed-zone column list on a shown form: millimetres to pixels and
// back at the printed width it was built with, the separator, the hints,
// the resize bar and the properties that refuse what makes no sense.
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "foundation/ObjetInterfacable.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLSkinListeParametrable.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeParametrableTest {

using namespace Quorlin;

class QLSkinListeParametrable : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 700, 400);
    FForme->Show();
  }
  void TearDown() override {
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  // A box 500 pixels wide whose owner adds columns of these tenths of a
  // millimetre when it is parented.
  TQLSkinListeParametrable* Creer(double AMM, std::vector<int32_t> ALargeursMM) {
    auto* p = Nouveau<TQLSkinListeParametrable>(FForme, AMM);
    p->SetBounds(0, 0, 500, 200);
    p->SurDefinirColonne = [p, ALargeursMM](TObjet*) {
      int32_t i = 0;
      for (int32_t mm : ALargeursMM) {
        auto* c = Nouveau<TInfoColonne>(u"C" + IntToStr(++i), 50, String());
        c->TitreLong = c->Nom;
        c->LargeurMM = mm;
        p->Liste()->AjouterColonne(c);
      }
    };
    p->SetParent(FForme);
    p->CalculerZoneImprimee();
    return p;
  }
  TForm* FForme = nullptr;
};

TEST_F(QLSkinListeParametrable, LesMillimetresAuxPixelsEtRetour) {
  TQLSkinListeParametrable* p = Creer(200, {500, 500});
  TQLSkinListe& l = *p->Liste();
  EXPECT_EQ(p->LargeurZone(), 400);
  EXPECT_EQ(l.GetColWidths(0), 100);
  EXPECT_EQ(l.GetColWidths(1), 100);
  // The separator stands where 200 mm end, after the two columns.
  const int32_t trait = l.ListLineWidth();
  EXPECT_EQ(p->PanelSeparation()->Left(), p->PanelZoneImprimee()->Left() + 200 + 2 * trait + 200);
  // The user widens the first column to 130 pixels.
  int actualisations = 0;
  p->ActualiserPointeurInfosColonne = [&](TObjet*) { ++actualisations; };
  TAbstractInfoColonne* c = l.GetInfoColonne(l.GetNumeroColonneAffichee(1));
  l.SetLargeurColonneNumero(c->Numero, 130);
  ASSERT_EQ(c->Largeur, 130);
  ASSERT_TRUE(l.SurTailleColonneChangee);
  l.SurTailleColonneChangee(&l, c->Numero);
  EXPECT_EQ(c->LargeurMM, 650);
  EXPECT_EQ(actualisations, 1);

  // The same columns on a 180 mm page fill the same zone.
  TQLSkinListeParametrable* q = Creer(180, {900, 900});
  EXPECT_EQ(q->Liste()->GetColWidths(0) + q->Liste()->GetColWidths(1), q->LargeurZone());
  EXPECT_EQ(q->Liste()->GetColWidths(0), 200);
  // A wider box rescales the columns, not their millimetres.
  q->SetBounds(0, 0, 600, 200);
  EXPECT_EQ(q->LargeurZone(), 480);
  EXPECT_EQ(q->Liste()->GetColWidths(0), 240);
  EXPECT_EQ(q->Liste()->GetInfoColonne(1)->LargeurMM, 900);
}

TEST_F(QLSkinListeParametrable, UneLargeurImprimeeNulleEstRefusee) {
  for (const double mm : {0.0, -10.0, std::nan("")})
    EXPECT_THROW(Nouveau<TQLSkinListeParametrable>(FForme, mm), EArgumentException) << mm;
}

TEST_F(QLSkinListeParametrable, ProprietesEtBulles) {
  TQLSkinListeParametrable* p = Creer(200, {452, 300});
  EXPECT_DOUBLE_EQ(p->RapportPositionHorsZone(), 0.8);
  for (const double v : {0.0, 1.5, -0.2}) {
    p->SetRapportPositionHorsZone(v);
    EXPECT_DOUBLE_EQ(p->RapportPositionHorsZone(), 0.8) << v;
  }
  p->SetRapportPositionHorsZone(1);
  EXPECT_DOUBLE_EQ(p->RapportPositionHorsZone(), 1.0);
  EXPECT_EQ(p->LargeurZone(), 400) << "the zone waits for the next resize";
  p->CalculerZoneImprimee();
  EXPECT_EQ(p->LargeurZone(), 500);

  p->SetNombreLignesTitre(2);
  EXPECT_EQ(p->Liste()->RowCount(), 3);
  EXPECT_EQ(p->Liste()->FixedRows(), 2);
  EXPECT_EQ(p->NombreLignesTitre(), 2);

  TQLSkinListe& l = *p->Liste();
  int32_t sup = 0;
  EXPECT_EQ(l.SurAccederHint(&l, 1, 1, u"C1", sup), u"45 mm");
  EXPECT_EQ(l.SurAccederHint(&l, 2, 1, u"C2", sup), u"30 mm");
  EXPECT_EQ(l.SurAccederHint(&l, 1, 0, u"C1", sup), u"") << "no width on the titles";
  EXPECT_EQ(p->Caption(), u" Organisation des colonnes ");
  // Parented, the box holds the list, the ruler and three rows more.
  p->SetNombreLignesTitre(1);
  EXPECT_EQ(p->GetClientRectAtypique().Height(),
            l.GetHauteurIdeale() + p->PanelZoneImprimee()->Height() + 3 * l.DefaultRowHeight());
  // The pointer tells a double click over the sample row only.
  const TRect echantillon = l.Liste()->CellRect(0, 1);
  l.OnMouseMove(&l, {}, echantillon.Left + 5, echantillon.Top + 3);
  EXPECT_EQ(l.GetCursor(), TCursor(1));
  l.OnMouseMove(&l, {}, echantillon.Left + 5, 3);
  EXPECT_EQ(l.GetCursor(), crDefault);
}

TEST_F(QLSkinListeParametrable, LaBarreRougeDUnRetaillage) {
  // 200 mm: 120 mm and 50 mm; the first column resized.
  TQLSkinListeParametrable* p = Creer(200, {1200, 500});
  TQLSkinListe& l = *p->Liste();
  ASSERT_EQ(l.GetColWidths(0), 240);
  ASSERT_EQ(l.GetColWidths(1), 100);
  const int32_t separateur = p->PanelSeparation()->Left() - l.Left();
  struct TCas {
    int32_t Pixels;  // the marker's width
    int32_t MM;
    bool Exacte;
  };
  const TCas cas[] = {{300, 150, true}, {302, 151, false}, {298, 149, false}};
  for (const TCas& c : cas) {
    const TRect marqueur = Rect(0, 0, c.Pixels, 60);
    const auto m = p->MarqueRetaillage(0, marqueur);
    EXPECT_EQ(m.LargeurMM, c.MM) << c.Pixels;
    EXPECT_TRUE(m.Trace);
    EXPECT_EQ(m.Exacte, c.Exacte) << c.Pixels;
    EXPECT_EQ(m.X, c.Exacte ? separateur : 100 + l.ListLineWidth() + c.Pixels) << c.Pixels;
    // Drawn: the red bar, and the arrows only in the exact case.
    TBitmap b(700, 80);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 700, 80));
    p->DessinerRetaillageColonne(*b.Canvas(), 0, marqueur);
    EXPECT_EQ(b.Pixel(m.X, 30), GetCouleurRouge(false)) << c.Pixels;
    const int32_t o = l.DefaultRowHeight() / 2;
    bool fleche = false;
    for (int32_t y = 60 - l.DefaultRowHeight(); y < 60; ++y)
      for (int32_t x = m.X + 4; x < m.X + 4 + o; ++x) fleche = fleche || b.Pixel(x, y) == p->PanelSeparation()->Color();
    EXPECT_EQ(fleche, c.Exacte) << c.Pixels;
  }
}

// The owner's view of the columns, told where no event is set.
class TGestionnaireEssai : public TImplemente<TObjetInterfacable, IGestionnaireColonnes> {
public:
  std::vector<std::string> Appels;
  void ActualiserColonnes() override { Appels.push_back("actualiser"); }
  void ColonneDeplacee() override { Appels.push_back("deplacee"); }
  void TrisChanges(const TypeEnsemble<int32_t>& ATris) override {
    Appels.push_back("tris " + std::to_string(ATris.Nombre()));
  }
};

TEST_F(QLSkinListeParametrable, LesChangementsVontAuxEvenementsSinonAuGestionnaire) {
  TQLSkinListeParametrable* p = Creer(200, {500, 500});
  TQLSkinListe& l = *p->Liste();
  TRef<TGestionnaireEssai> g = Nouveau<TGestionnaireEssai>();
  p->GestionnaireColonnes = g.Get();
  l.OnColumnMoved(&l, 0, 1);
  l.SurTrierColonnes(&l, TypeTrisChanges{1, 2});
  EXPECT_EQ(g->Appels, (std::vector<std::string>{"actualiser", "deplacee", "tris 2"}));
  // With the events set, the manager hears nothing.
  g->Appels.clear();
  std::vector<std::string> evenements;
  p->ActualiserPointeurInfosColonne = [&](TObjet*) { evenements.push_back("actualiser"); };
  p->SurColonneDeplacee = [&](TObjet* S, int32_t De, int32_t Vers) {
    EXPECT_EQ(S, p);
    evenements.push_back("deplacee " + std::to_string(De) + " " + std::to_string(Vers));
  };
  p->SurTrierColonnes = [&](TObjet*, const TypeEnsemble<int32_t>&) { evenements.push_back("tris"); };
  l.OnColumnMoved(&l, 1, 0);
  l.SurTrierColonnes(&l, TypeTrisChanges{1});
  EXPECT_EQ(evenements, (std::vector<std::string>{"actualiser", "deplacee 1 0", "tris"}));
  EXPECT_TRUE(g->Appels.empty());
}

TEST_F(QLSkinListeParametrable, LeDefilementEtLesHachuresAuDelaDeLaZone) {
  // 150 mm and 100 mm on 200: the printed zone ends inside the second column.
  TQLSkinListeParametrable* p = Creer(200, {1500, 1000});
  TQLSkinListe& l = *p->Liste();
  ASSERT_EQ(l.GetColWidths(0), 300);
  const int32_t trait = l.ListLineWidth();
  const int32_t x = p->PanelZoneImprimee()->Left() + 300 + trait + 100;
  EXPECT_EQ(p->PanelSeparation()->Left(), x);
  // Scrolled by one column, the separator moves with the columns.
  l.OnPreTopLeftChanged(&l, {0, 1}, {1, 1});
  EXPECT_EQ(p->Decalage(), -300);
  EXPECT_EQ(p->PanelSeparation()->Left(), x - 300);
  l.OnPreTopLeftChanged(&l, {1, 1}, {0, 1});
  EXPECT_EQ(p->PanelSeparation()->Left(), x);
  // Painted: the sample row is hatched beyond the separator only.
  const auto capture = Capturer(l.Liste());
  const TBitmap& image = *capture;
  const TColor couleur = p->PanelSeparation()->Color();
  const int32_t xGrille = x - l.Left();
  auto compter = [&](int32_t ADe, int32_t AVers) {
    int32_t n = 0;
    const int32_t y = l.Liste()->CellRect(0, 1).Top + 2;
    for (int32_t i = ADe; i < AVers; ++i) n += image.Pixel(i, y) == couleur || image.Pixel(i, y + 3) == couleur;
    return n;
  };
  EXPECT_GT(compter(xGrille + 4, xGrille + 60), 4);
  EXPECT_EQ(compter(40, 96), 0);
}

} // namespace QuorlinTest::QLSkinListeParametrableTest
