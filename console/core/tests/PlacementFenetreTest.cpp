// Window placements in the user's settings hive: saved maximised over the
// restored rectangle, read back strictly as five numbers, and restored on
// the monitors there are now, with the fallbacks of each mode; the session
// values beside them.
#include "console/core/PlacementFenetre.h"

#include "common/foundation/RucheParametres.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/Version.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

namespace QuorlinTest::PlacementFenetreTest {

using namespace Quorlin;

namespace {

// Of the four version numbers given to InitialiserRegistre, the first two enter the key:
// 2026.0.3.1 gives 2026.0. The trailing backslash lets the tests append a subkey directly.
const String KRacine = u"Software\\Quorlin\\AdminEssai\\2026.0\\";

// The class name is also the name of the saved value, so renaming this class changes the values
// expected below.
class TFicheApercuImp : public TForm {
  QL_CLASSE(TFicheApercuImp, TForm)
public:
  using TForm::TForm;
};

} // namespace

class Placement : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // A hive of the test's own.
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    InitialiserRegistre(u"AdminEssai", TypeVersion{2026, 0, 3, 1});
    FForme = Nouveau<TFicheApercuImp>(nullptr);
    FForme->SetBounds(5, 5, 400, 300);
  }
  void TearDown() override {
    // The module is released before its hive is replaced, and the base class is torn down last,
    // the reverse of SetUp.
    LibererRegistre();
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    TEssaiIhm::TearDown();
  }
  static void Ecrire(const String& ACle, const String& ANom, const String& AValeur) {
    RucheParametres(TypeRucheParametres::rpUtilisateur)->EcrireChaine(ACle, ANom, AValeur);
  }
  // An absent value reads as an empty string, since the result of LireChaine is ignored; the last
  // test relies on this to show that nothing was written.
  static String Lire(const String& ACle, const String& ANom) {
    String v;
    RucheParametres(TypeRucheParametres::rpUtilisateur)->LireChaine(ACle, ANom, v);
    return v;
  }
  TFicheApercuImp* FForme = nullptr;
};

TEST_F(Placement, SauveeMaximiseeRevientMaximiseeSurSonRectangle) {
  EXPECT_EQ(CleRacineRegistre(), KRacine);
  FForme->SetBounds(20, 10, 780, 590);
  FForme->SetWindowState(wsMaximized);
  SauverPlacementFenetre(FForme, {u"Print"}, u"poPortrait");
  // The saved order is flag, top, left, bottom, right. SetBounds(20, 10, 780, 590) ends at 20 +
  // 780 = 800 and 10 + 590 = 600. The subkey Print goes under Windows, and the suffix is joined to
  // the class name.
  EXPECT_EQ(Lire(KRacine + u"Windows\\Print", u"TFicheApercuImppoPortrait"), u"1;10;20;600;800");

  // Read back by another window of the class, normal and elsewhere.
  auto* autre = Nouveau<TFicheApercuImp>(nullptr);
  autre->SetBounds(0, 0, 100, 100);
  RestaurerPlacementFenetre(autre, {u"Print"}, u"poPortrait", KPlacementTailleConception);
  EXPECT_EQ(autre->WindowState(), wsMaximized);
  EXPECT_EQ(autre->BornesNormales(), Rect(20, 10, 800, 600));
  TypePlacementFenetre lu;
  ASSERT_TRUE(LirePlacementFenetre(autre, {u"Print"}, u"poPortrait", lu));
  EXPECT_TRUE(lu.Maximisee);
  EXPECT_EQ(lu.Moniteur, 0);

  // Closed normal: flag 0 and its bounds.
  autre->SetWindowState(wsNormal);
  EXPECT_EQ(autre->BoundsRect(), Rect(20, 10, 800, 600));
  SauverPlacementFenetre(autre);
  // With neither subkey nor suffix the value sits directly under Windows, apart from the one saved
  // for Print.
  EXPECT_EQ(Lire(KRacine + u"Windows", u"TFicheApercuImp"), u"0;10;20;600;800");
}

TEST_F(Placement, ValeursIllisiblesCommeRienDeSauve) {
  struct TCas {
    const char* Nom;
    const char16_t* Valeur;
    bool Lu;
  };
  // The flag may be a digit or the word True, but one bad part rejects the whole value: 2x is not
  // taken as 2.
  const TCas cas[] = {
      {"cinq nombres", u"1;10;20;600;800", true},
      {"un mot vrai", u"True;10;20;600;800", true},
      {"quatre parties", u"1;10;20;600", false},
      {"six parties", u"1;10;20;600;800;9", false},
      {"premier non booléen", u"oui;10;20;600;800", false},
      {"un nombre illisible", u"0;10;2x;600;800", false},
      {"vide", u"", false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Ecrire(KRacine + u"Windows", u"TFicheApercuImp", c.Valeur);
    TypePlacementFenetre lu;
    EXPECT_EQ(LirePlacementFenetre(FForme, {}, {}, lu), c.Lu);
    if (c.Lu) {
      EXPECT_EQ(lu.Rectangle, Rect(20, 10, 800, 600));
    }
    // Not read: centred at its design size on the primary monitor.
    FForme->SetWindowState(wsNormal);
    FForme->SetBoundsRect(Rect(5, 5, 405, 305));
    RestaurerPlacementFenetre(FForme, {}, {}, KPlacementTailleConception);
    // The restored bounds are compared because the readable rows come back maximised. Centring 400
    // by 300 on 1920 by 1080 gives (1920 - 400) / 2 = 760 and (1080 - 300) / 2 = 390.
    EXPECT_EQ(FForme->BornesNormales(), c.Lu ? Rect(20, 10, 800, 600) : Bounds(760, 390, 400, 300));
  }
}

TEST_F(Placement, MoniteursDisparusEtReplisSelonLeMode) {
  // A primary monitor with its bar at the bottom, a second on its right.
  Screen->FixerMoniteurs({TMoniteur{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 96, true},
                          TMoniteur{Rect(1920, 0, 3200, 1024), Rect(1920, 0, 3200, 1024), 96, false}});
  struct TCas {
    const char* Nom;
    const char16_t* Valeur;  // nullptr: nothing saved
    // Mode 1 falls back to the design size, mode 2 to 80 % of the work area.
    int32_t Mode;
    TRect Attendu;
  };
  // Row 2 starts at x 4000, past the desktop's right edge at 3200, and keeps its 600 by 400 size
  // at the corner. Row 3 is 2500 by 1200, too large for 1920 by 1040, so the design size is
  // centred: (1040 - 300) / 2 = 370. Row 4 touches the second monitor but ends at x 3300, so it
  // takes 80 % of 1280 by 1024, with 819.2 cut to 819.
  const TCas cas[] = {
      {"sur le second moniteur", u"0;100;2000;500;2600", 1, Rect(2000, 100, 2600, 500)},
      {"moniteur disparu : au coin de la zone de travail", u"0;100;4000;500;4600", 1, Rect(0, 0, 600, 400)},
      {"disparu et trop grand : recentré", u"0;100;4000;1300;6500", 1, Bounds(760, 370, 400, 300)},
      {"débordant du bureau : recentré sur son moniteur", u"0;900;3000;1200;3300", 2, Bounds(2048, 103, 1024, 819)},
      {"rien de sauvé, taille de conception", nullptr, 1, Bounds(760, 370, 400, 300)},
      {"rien de sauvé, 80 % de la zone de travail", nullptr, 2, Bounds(192, 104, 1536, 832)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Installing the hive again drops what the previous row wrote, so the rows with a null Valeur
    // really find nothing saved.
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    if (c.Valeur) Ecrire(KRacine + u"Windows", u"TFicheApercuImp", c.Valeur);
    FForme->SetBoundsRect(Bounds(5, 5, 400, 300));
    RestaurerPlacementFenetre(FForme, {}, {}, c.Mode);
    EXPECT_EQ(FForme->BoundsRect(), c.Attendu);
    EXPECT_EQ(FForme->WindowState(), wsNormal);
  }

  // Another mode computes nothing: with nothing saved the window stays.
  DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
  FForme->SetBoundsRect(Bounds(5, 5, 400, 300));
  RestaurerPlacementFenetre(FForme, {}, {}, 0);
  EXPECT_EQ(FForme->BoundsRect(), Bounds(5, 5, 400, 300));

  // The smaller monitor when asked for, at the same pixels per inch.
  OptionsLibrairies.DemarrerSurPlusPetitEcran = true;
  RestaurerPlacementFenetre(FForme, {}, {}, KPlacementQuatreVingtPourCent);
  OptionsLibrairies.DemarrerSurPlusPetitEcran = false;
  // Centre of the second monitor less half the size: 1920 + 640 - 512 = 2048, and 512 - 409 = 103,
  // half of 819 being cut to 409.
  EXPECT_EQ(FForme->BoundsRect(), Bounds(1920 + 640 - 512, 512 - 409, 1024, 819));
}

TEST_F(Placement, ValeursDeSessionEtModuleNonInitialise) {
  EXPECT_EQ(LireParametreSession(u"DernierFormatImport"), u"");
  EcrireParametreSession(u"DernierFormatImport", u"CSV ; Excel");
  EXPECT_EQ(LireParametreSession(u"DernierFormatImport"), u"CSV ; Excel");
  EXPECT_EQ(Lire(KRacine + u"Session", u"DernierFormatImport"), u"CSV ; Excel");

  // Not initialised: nothing written, nothing read, nothing moved.
  LibererRegistre();
  EXPECT_EQ(CleRacineRegistre(), u"");
  EXPECT_EQ(LireParametreSession(u"DernierFormatImport"), u"");
  FForme->SetWindowState(wsMaximized);
  SauverPlacementFenetre(FForme);
  // The hive is read directly with the full key, since the module's own root is now empty.
  EXPECT_EQ(Lire(KRacine + u"Windows", u"TFicheApercuImp"), u"");
  TypePlacementFenetre lu;
  EXPECT_FALSE(LirePlacementFenetre(FForme, {}, {}, lu));
  FForme->SetWindowState(wsNormal);
  // In the previous test this mode resizes the window when nothing is saved; without the module
  // even that fallback is skipped, and the bounds from SetUp remain.
  RestaurerPlacementFenetre(FForme, {}, {}, KPlacementQuatreVingtPourCent);
  EXPECT_EQ(FForme->BoundsRect(), Bounds(5, 5, 400, 300));
}

} // namespace QuorlinTest::PlacementFenetreTest
