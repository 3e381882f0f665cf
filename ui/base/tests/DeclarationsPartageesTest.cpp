#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/CurseurGlisserCopier.h"
#include "ui/base/FeuillesCourrierPostal.h"
#include "ui/base/IconeBouclier.h"
#include "ui/base/I_QLForm.h"
#include "ui/base/I_RequeteFenetreDesactivable.h"
#include "ui/base/TypesTransfertQuorlin.h"

#include <gtest/gtest.h>

namespace QuorlinTest::DeclarationsPartageesTest {

using namespace Quorlin;

TEST(DeclarationsPartagees, RequetesDeTransfert) {
  EXPECT_TRUE(EstRequeteSurSelection(TypeRequete::SelecVersOrig));
  EXPECT_TRUE(EstRequeteSurSelection(TypeRequete::SelecVersDest));
  EXPECT_FALSE(EstRequeteSurSelection(TypeRequete::ToutVersOrig));
  EXPECT_FALSE(EstRequeteSurSelection(TypeRequete::ToutVersDest));
}

TEST(DeclarationsPartagees, PlusDeCinqFeuilles) {
  struct TCas {
    int32_t Pages;
    bool RectoVerso;
    bool Supplement;
    bool Attendu;
  };
  const TCas cas[] = {{10, true, false, false}, {10, true, true, true}, {11, false, false, true},
                      {5, false, false, false}, {9, true, true, true}, {8, true, true, false}, {11, true, false, true},
                      {5, false, true, true},   {0, false, false, false}};
  for (const TCas& c : cas)
    EXPECT_EQ(DepasseCinqFeuilles(c.Pages, c.RectoVerso, c.Supplement), c.Attendu)
        << c.Pages << (c.RectoVerso ? " both sides" : "") << (c.Supplement ? " + sheet" : "");
}

// A form that answers the two contracts of the window utilities.
class TFormeContrats : public TImplemente<TForm, IQLForm, IRequeteFenetreDesactivable> {
public:
  explicit TFormeContrats(TComponent* AOwner) : TImplemente(AOwner) {}
  void SetFermetureForcee(bool A) override { FForcee = A; }
  bool GetFermetureForcee() override { return FForcee; }
  bool EstModale() override { return FormState().Contient(fsModal); }
  bool ResterActive() override { return true; }

private:
  bool FForcee = false;
};

using Contrats = TEssaiIhm;

TEST_F(Contrats, UnControleRepondAuxContratsQuIlDeclare) {
  auto* forme = Nouveau<TFormeContrats>(nullptr);
  TCustomForm* commeForme = forme;
  TRef<IQLForm> qf = Supports<IQLForm>(commeForme);
  ASSERT_TRUE(qf);
  qf->SetFermetureForcee(true);
  EXPECT_TRUE(forme->GetFermetureForcee());
  EXPECT_TRUE(Supports<IRequeteFenetreDesactivable>(commeForme));
  // A plain form answers neither; components are not counted.
  auto* simple = Nouveau<TForm>(nullptr);
  EXPECT_FALSE(Supports<IQLForm>(static_cast<TCustomForm*>(simple)));
  EXPECT_EQ(simple->_AddRef(), -1);
}

TEST_F(Contrats, BouclierEtCurseurDeCopie) {
  TBitmap b;
  ASSERT_TRUE(ChargerIconeBouclier(&b));
  EXPECT_EQ(b.Width(), 16);
  EXPECT_EQ(b.Height(), 16);
  EXPECT_TRUE(b.Transparent());
  // Transparent corners, an opaque middle.
  EXPECT_EQ(b.PixelARGB(0, 15) >> 24, 0u);
  EXPECT_EQ(b.PixelARGB(8, 8) >> 24, 255u);
  EXPECT_FALSE(ChargerIconeBouclier(nullptr));

  EXPECT_EQ(Screen->Cursors(crGlisserCopier), Screen->Cursors(crDefault));
  ASSERT_TRUE(InscrireCurseurGlisserCopier());
  EXPECT_NE(Screen->Cursors(crGlisserCopier), Screen->Cursors(crDefault));
  LibererCurseurGlisserCopier();
  EXPECT_EQ(Screen->Cursors(crGlisserCopier), Screen->Cursors(crDefault));
}

} // namespace QuorlinTest::DeclarationsPartageesTest
