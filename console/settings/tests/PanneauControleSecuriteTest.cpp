// The security page's connections panel: anonymous rows that a named row of
// their address makes redundant, the texts of each order, the suspended
// state and counts (with the debug option), the caption of each level, the
// sort by state, the default sort cursor, and the times of a remote
// controller left out; the lifting of the suspensions greyed over an empty
// list; the buttons and margins at 144 dpi.
#include "console/settings/PanneauControleSecuriteClientServeur.h"

#include "communication/AdressesIp.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/Temps.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <gtest/gtest.h>

#include <tuple>

namespace QuorlinTest::PanneauControleSecuriteTest {

using namespace Quorlin;

TypeIPPosteConnecte Poste(const char16_t* AAdresse, const char16_t* AMachine, bool ASuspendu = false,
                          uint32_t ASuspensions = 0, uint32_t APoints = 0, int64_t ATick = 0) {
  TypeIPPosteConnecte p;
  p.IP = ChaineVersAdresseIp(AAdresse);
  p.IdentifiantMachine = AMachine;
  p.EnBlackListe = ASuspendu;
  p.NombreSuspension = ASuspensions;
  p.PointBlackList = APoints;
  p.TickcountDernierEvenement = ATick;
  return p;
}

class Panneau : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 700, 400);
    FPanneau = Nouveau<TFrameCP_PanneauControleSecuriteClientServeur>(FForme);
    FPanneau->SetParent(FForme);
    FPanneau->SetAlign(alClient);
    FForme->Show();
  }
  void TearDown() override {
    OptionsLibrairies.debug = false;
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  void Trier(const char16_t* AColonne) {
    FPanneau->Liste()->SetNomColonneTri(1, AColonne);
    FPanneau->ConstruireListe();
  }
  std::vector<String> Colonne(int32_t AColonne) const {
    std::vector<String> r;
    for (int32_t ligne = 1; ligne <= int32_t(FPanneau->Postes().size()); ++ligne)
      r.push_back(FPanneau->Cellule(AColonne, ligne).Texte);
    return r;
  }
  TForm* FForme = nullptr;
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneau = nullptr;
};

TEST_F(Panneau, LignesAnonymesEtTextesDesAdresses) {
  FPanneau->RemplirTablePostes({Poste(u"10.0.0.5", u""), Poste(u"10.0.0.5", u"PC-B", false, 0, 0, 2),
                                Poste(u"10.0.0.5", u"PC-A", false, 0, 0, 1), Poste(u"10.0.0.9", u""),
                                Poste(u"10.0.0.9", u"PC-C"), Poste(u"2001:db8::1", u"")});
  FPanneau->ConstruireListe();
  EXPECT_EQ(FPanneau->ModeTri(), 1) << "no sort column: by time";
  EXPECT_EQ(FPanneau->Liste()->GetNomColonneTri(1), u"ColPosteconnecteHeure");
  EXPECT_EQ(FPanneau->Liste()->RowCount(), 6) << "the anonymous row of 10.0.0.9 dropped";
  EXPECT_EQ(Colonne(1), (std::vector<String>{u"10.0.0.5", u"10.0.0.9 - PC-C", u"2001:db8::1", u"10.0.0.5 - PC-A",
                                             u"10.0.0.5 - PC-B"}));
  Trier(u"ColPosteconnecteIP");
  EXPECT_EQ(FPanneau->ModeTri(), 2);
  EXPECT_EQ(Colonne(1), (std::vector<String>{u"10.0.0.5", u"   PC-A (10.0.0.5)", u"   PC-B (10.0.0.5)",
                                             u"10.0.0.9 - PC-C", u"2001:db8::1"}));
  EXPECT_TRUE(FPanneau->Cellule(1, 1).Gras);
  EXPECT_TRUE(FPanneau->Cellule(1, 2).Italique);
  EXPECT_FALSE(FPanneau->Cellule(1, 4).Italique);
}

TEST_F(Panneau, SuspensionsEtTriParEtat) {
  FPanneau->RemplirTablePostes({Poste(u"10.0.0.7", u"", true, 2, 7), Poste(u"10.0.0.3", u"", false, 0, 4),
                                Poste(u"10.0.0.1", u"", true, 1, 0), Poste(u"10.0.0.2", u"")});
  Trier(u"ColPosteconnecteEtat");
  EXPECT_EQ(FPanneau->ModeTri(), 3);
  EXPECT_EQ(Colonne(1), (std::vector<String>{u"10.0.0.2", u"10.0.0.3", u"10.0.0.1", u"10.0.0.7"}));
  EXPECT_EQ(Colonne(2), (std::vector<String>{u"", u"", u"S", u"S"}));
  EXPECT_TRUE(FPanneau->Cellule(2, 4).FondRouge);
  EXPECT_EQ(Colonne(3), (std::vector<String>{u"", u"", u"1", u"2"}));
  EXPECT_TRUE(FPanneau->Cellule(3, 4).Rouge);
  OptionsLibrairies.debug = true;
  EXPECT_EQ(Colonne(3), (std::vector<String>{u"(0)", u"(4)", u"1 (0)", u"2 (7)"}));
  Trier(u"ColPosteconnecteNbSusp");
  EXPECT_EQ(Colonne(1), (std::vector<String>{u"10.0.0.2", u"10.0.0.3", u"10.0.0.1", u"10.0.0.7"}));
}

TEST_F(Panneau, LibelleDuNiveauEtHeures) {
  const String initial = FPanneau->LabelDerniereConnexion()->Caption();
  const std::pair<uint32_t, String> cas[] = {
      {0, initial},
      {1, u"Dernières connexions TCP (60 dernières minutes)"},
      {3, u"Dernières connexions TCP (30 dernières minutes)"},
      {4, u"Dernières connexions TCP (10 dernières minutes)"},
      {7, u"Dernières connexions TCP (10 dernières minutes)"},
  };
  for (const auto& [niveau, texte] : cas) {
    FPanneau->NiveauSecurite = niveau;
    FPanneau->ConstruireListe();
    EXPECT_EQ(FPanneau->LabelDerniereConnexion()->Caption(), texte) << niveau;
  }
  // 14:25:36.5 of the day of a tick, in this machine's ticks: the ticks and
  // the clock are read at two moments, so the round trip may move it by a
  // few milliseconds, never out of its second.
  const double jour = double(int64_t(double(TickVersDateTime(1000000, false))));
  const int64_t tick = DateTimeVersTick(jour + (14 * 3600 + 25 * 60 + 36.5) / 86400.0, false);
  FPanneau->RemplirTablePostes({Poste(u"10.0.0.1", u"PC", false, 0, 0, tick)});
  FPanneau->ConstruireListe();
  EXPECT_EQ(FPanneau->Cellule(0, 1).Texte, u"14:25:36");
  FPanneau->ControleurLocal = false;
  EXPECT_EQ(FPanneau->Cellule(0, 1).Texte, u"") << "another machine's ticks";
}

// Nothing suspended, nothing to lift: greyed, its reason in its hint (the
// list empty, or its addresses all allowed, even those suspended before);
// a suspended address listed at the next build enables it, the list
// emptied greys it again.
TEST_F(Panneau, DeblocageGriseSansAdresse) {
  int vidages = 0;
  FPanneau->OnViderListeIPSuspendues = [&](TObjet*) { ++vidages; };
  TQLButton* bouton = FPanneau->BoutonViderListeIPSuspendues();
  const auto etat = [&] {
    return std::tuple(bouton->Enabled(), bouton->ShowHint(), bouton->Hint());
  };
  const auto grise = std::tuple(false, true, String(u"Aucune adresse IP dans la liste : il n'y a rien à débloquer."));
  const auto actif = std::tuple(true, false, String());
  EXPECT_EQ(etat(), grise) << "built empty";
  FPanneau->RemplirTablePostes({Poste(u"10.0.0.8", u"", false, 0, 3), Poste(u"10.0.0.9", u"PC", false, 2, 5)});
  FPanneau->ConstruireListe();
  EXPECT_EQ(etat(), std::tuple(false, true,
                               String(u"Aucune adresse IP de la liste n'est suspendue : il n'y a rien à débloquer.")))
      << "addresses listed, none suspended";
  FPanneau->RemplirTablePostes({Poste(u"10.0.0.8", u"", false, 0, 3), Poste(u"10.0.0.7", u"", true, 1, 7)});
  FPanneau->ConstruireListe();
  EXPECT_EQ(etat(), actif);
  bouton->Click();
  EXPECT_EQ(vidages, 1);
  FPanneau->RemplirTablePostes({});
  FPanneau->ConstruireListe();
  EXPECT_EQ(etat(), grise);
}

// Made on a 144-dpi screen, the panel is the 96-dpi one scaled: both
// buttons as high, and their distance to the tab's frame, half as large
// again, so that their grown captions keep their room.
TEST_F(Panneau, BoutonsEtMargesALEchelleDuDPI) {
  struct TMesure {
    TRect Rafraichir, Vider;
    int32_t Gauche, Haut;
  };
  const auto mesurer = [](int32_t ADpi) {
    FixerDPI(ADpi);
    auto* forme = Nouveau<TForm>(nullptr);
    forme->SetBounds(0, 0, ADpi * 700 / 96, ADpi * 400 / 96);
    auto* panneau = Nouveau<TFrameCP_PanneauControleSecuriteClientServeur>(forme);
    panneau->SetParent(forme);
    panneau->SetAlign(alClient);
    forme->Show();
    const auto taille = [](const TControl* C) { return TRect{0, 0, C->Width(), C->Height()}; };
    const TControl* haut = panneau->BoutonRafraichir()->Parent();
    const TMesure m{taille(panneau->BoutonRafraichir()), taille(panneau->BoutonViderListeIPSuspendues()),
                    haut->Left(), haut->Top()};
    forme->Free();
    return m;
  };
  const TMesure a96 = mesurer(96), a144 = mesurer(144);
  FixerDPI(96);
  for (const auto& [nom, petit, grand] : {std::tuple("Rafraichir", a96.Rafraichir, a144.Rafraichir),
                                          std::tuple("Debloquer", a96.Vider, a144.Vider)}) {
    SCOPED_TRACE(nom);
    EXPECT_GE(petit.Height(), 20);
    EXPECT_EQ(grand.Height(), petit.Height() * 3 / 2);
  }
  EXPECT_EQ(a144.Gauche, a96.Gauche * 3 / 2);
  EXPECT_EQ(a144.Haut, a96.Haut * 3 / 2);
}

} // namespace QuorlinTest::PanneauControleSecuriteTest
