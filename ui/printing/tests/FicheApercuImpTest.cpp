// The preview's rules without its drawing: the zoom steps and the fitted
// zoom within 20..240, the captions after the target, no report refused, and
// the page range of the page selection dialog that only shrinks.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/printing/FicheApercuImp.h"
#include "ui/printing/OptionsCible.h"


#include <gtest/gtest.h>

#include <optional>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FicheApercuImpTest {

TEST(ZoomApercu, LesPasRestentDansLesBornes) {
  const std::tuple<int, int, int> cas[] = {// zoom, minus, plus
                                           {30, 20, 50}, {39, 20, 59}, {40, 20, 60}, {100, 80, 120},
                                           {220, 200, 240}, {221, 201, 240}, {230, 210, 240}, {240, 220, 240}};
  for (const auto& [z, moins, plus] : cas) {
    EXPECT_EQ(moins, TFicheApercuImp::ZoomMoins(TypeZoom(z))) << z;
    EXPECT_EQ(plus, TFicheApercuImp::ZoomPlus(TypeZoom(z))) << z;
  }
}

TEST(ZoomApercu, LeZoomAjusteEstBorne) {
  const TSize a4{21000, 29700};
  // A window of a few pixels: never below 20.
  EXPECT_EQ(20, TFicheApercuImp::ZoomPourZone({30, 20}, {}, a4, true));
  // A huge one: never above 240.
  EXPECT_EQ(240, TFicheApercuImp::ZoomPourZone({20000, 20000}, {}, a4, true));
  // 96 pixels per inch: 794 + 1 pixels hold 210 mm, less one percent.
  const TypeZoom largeur = TFicheApercuImp::ZoomPourZone({795, 400}, {}, a4, false);
  EXPECT_GE(largeur, 98);
  EXPECT_LE(largeur, 99);
  EXPECT_LT(TFicheApercuImp::ZoomPourZone({795, 400}, {}, a4, true), largeur);
}

class FicheApercu : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Installes.emplace();
    Messages = Installes->Messages;
  }
  void TearDown() override {
    Installes.reset();
    TEssaiIhm::TearDown();
  }
  std::optional<TMessagesInstalles> Installes;
  TRef<TMessagesVus> Messages;
};

TEST_F(FicheApercu, SansRapportLAperculEstRefuse) {
  TFicheApercuImp* f = Nouveau<TFicheApercuImp>(nullptr);
  f->SetRapport(nullptr);
  EXPECT_FALSE(f->Afficher());
  ASSERT_EQ(1u, Messages->Vus.size());
  EXPECT_EQ(u"Impossible d'afficher l'aperçu, une erreur s'est produite.", Messages->Vus[0].Texte);
  EXPECT_EQ(u"Aperçu impossible", Messages->Vus[0].Titre);
  f->Free();
}

TEST_F(FicheApercu, LesLibellesSuiventLaCible) {
  using T = TypeCibleRapport;
  const std::tuple<T, const char16_t*, const char16_t*> cas[] = {
      {T::impCibleImprimante, u"Aperçu avant impression", u"Imprimer"},
      {T::impCibleMail, u"Aperçu avant impression", u"Imprimer/Mailer"},
      {T::impCiblePDF, u"Aperçu avant génération", u"Générer"},
      {T::impCiblePublication, u"Aperçu avant génération", u"Générer"},
      {T::impCibleMaileva, u"Aperçu avant génération", u"Envoyer"},
  };
  for (const auto& [type, titre, bouton] : cas) {
    TFicheApercuImp* f = Nouveau<TFicheApercuImp>(nullptr);
    f->SetTypeCible(type);
    EXPECT_EQ(titre, f->Caption());
    EXPECT_EQ(bouton, f->LibelleImprimer());
    f->Free();
  }
}

TEST_F(FicheApercu, LaPlageDuDialogueNeSAgranditQueParToutes) {
  TFicheApercuImpConfiguration* f = Nouveau<TFicheApercuImpConfiguration>(nullptr);
  EXPECT_EQ(u"Pages à imprimer", f->Caption());
  TDocumentImprime& d = f->Document;
  d.FNombrePage = 10;
  d.FPageCourante = 4;
  f->ChoisirToutes();
  EXPECT_EQ(1, d.FPremierePage);
  EXPECT_EQ(10, d.FDernierePage);
  f->SortieDernierePage(u"12");
  EXPECT_EQ(10, d.FDernierePage);
  f->SortieDernierePage(u"7");
  f->SortiePremierePage(u"8");
  EXPECT_EQ(1, d.FPremierePage);
  f->SortiePremierePage(u"3");
  EXPECT_EQ(3, d.FPremierePage);
  f->SortieDernierePage(u"9");
  EXPECT_EQ(7, d.FDernierePage);
  EXPECT_THROW(f->SortieDernierePage(u"x"), EConvertError);
  EXPECT_EQ(7, d.FDernierePage);
  f->ChoisirToutes();
  EXPECT_EQ(10, d.FDernierePage);
  f->ChoisirPageEnCours();
  EXPECT_EQ(4, d.FPremierePage);
  EXPECT_EQ(4, d.FDernierePage);
  f->SortieNombreCopies(u"0");
  EXPECT_EQ(1, d.FNombreCopie);
  f->SortieNombreCopies(u"3");
  EXPECT_EQ(3, d.FNombreCopie);
  f->Free();
}

} // namespace FicheApercuImpTest
