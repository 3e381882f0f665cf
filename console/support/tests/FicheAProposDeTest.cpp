// The About box: its measures at 96 and 144 dpi, the pictures each kind of
// application and each country gets, the credits link, its screen.
#include "console/support/FicheAProposDe.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace Quorlin;

namespace {

TRef<IInformationApplication> Information(TypeGenreApplicationQuorlin AGenre,
                                          TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, AGenre, TypeVersion{2025, 1, 2, 345}, TypePlateforme{}, APays));
}

class AProposDe : public QuorlinTest::TEssaiIhm {
protected:
  std::unique_ptr<TFicheAProposDeVN> Ouvrir(TypeGenreApplicationQuorlin AGenre, TypePaysDistribution APays) {
    std::unique_ptr<TFicheAProposDeVN> f(Nouveau<TFicheAProposDeVN>(nullptr));
    f->Initialiser(nullptr, Information(AGenre, APays).Get(), nullptr, false);
    return f;
  }
};

TEST_F(AProposDe, MesuresSelonLaResolution) {
  struct TCas {
    int32_t Dpi, W, M, G;
  } cas[] = {{96, 391, 10, 5}, {144, 586, 15, 7}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Dpi);
    FixerDPI(c.Dpi);
    auto f = Ouvrir(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, TypePaysDistribution::FRANCE);
    EXPECT_EQ(f->LargeurContenu(), c.W);
    EXPECT_EQ(f->ClientWidth(), c.W + 2 * c.M);
    EXPECT_EQ(f->PanelCopyRight()->Width(), c.W);
    EXPECT_EQ(f->PanelCopyRight()->Left(), c.M - 3);
    EXPECT_TRUE(f->Image1()->Visible());
    EXPECT_EQ(f->PanelCopyRight()->Top(), f->Image1()->Top() + f->Image1()->Height());
    EXPECT_EQ(f->Image1()->Height(), 90 * c.Dpi / 96);
    // The banner's picture as wide as the content at every resolution,
    // not its 96-dpi size in the middle of a wider box.
    ASSERT_NE(f->Image1()->Image(), nullptr);
    EXPECT_EQ(f->Image1()->Image()->Width(), c.W);
    EXPECT_EQ(f->Image1()->Image()->Height(), 90 * c.Dpi / 96);
    EXPECT_EQ(f->PanelFermer()->Top(), f->PanelCopyRight()->Top() + f->PanelCopyRight()->Height() + c.G);
    EXPECT_EQ(f->ClientHeight(), f->PanelFermer()->Top() + f->PanelFermer()->Height() + c.G);
    EXPECT_EQ(f->BtnFermer()->Left() + f->BtnFermer()->Width(), f->PanelFermer()->ClientWidth() - c.M);
    // The name centred in the window, the icon G to its left, the link
    // against the content's right edge.
    TQLLabel* nom = f->LabelNomApplication();
    EXPECT_EQ(nom->Left(), (f->ClientWidth() - nom->Width()) / 2 - f->PanelCopyRight()->Left());
    EXPECT_EQ(f->ImageIconeProduit()->Left() + f->ImageIconeProduit()->Width() + c.G, nom->Left());
    EXPECT_EQ(f->LabelWebML()->Left() + f->LabelWebML()->Width(), c.W);
  }
}

TEST_F(AProposDe, ImagesSelonLeGenreEtLePays) {
  // The product icon by kind of application.
  struct TCasGenre {
    TypeGenreApplicationQuorlin Genre;
    bool Icone;
  } genres[] = {{TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, true},
                {TypeGenreApplicationQuorlin::GAQ_Roduruziva, true},
                {TypeGenreApplicationQuorlin::GAQ_Relais, false},
                {TypeGenreApplicationQuorlin::GAQ_Tarvisel, false}};
  for (const TCasGenre& g : genres) {
    SCOPED_TRACE(int(g.Genre));
    auto f = Ouvrir(g.Genre, TypePaysDistribution::FRANCE);
    EXPECT_EQ(f->ImageIconeProduit()->Visible(), g.Icone);
    EXPECT_FALSE(f->LabelNomApplication()->Caption().empty());
    EXPECT_TRUE(f->LabelNomApplication()->Font()->Style().Contient(fsBold));
  }
  // The flag: none for the country of no flag, none when its picture is
  // missing, else at the banner's top right.
  struct TCasPays {
    TypePaysDistribution Pays;
    bool Drapeau;
  } pays[] = {{TypePaysDistribution::FRANCE, false},
              {TypePaysDistribution::BELGIQUE, true},
              {TypePaysDistribution::USA, false}};
  for (const TCasPays& p : pays) {
    SCOPED_TRACE(int(p.Pays));
    auto f = Ouvrir(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, p.Pays);
    EXPECT_EQ(f->ImageFlagPays()->Visible(), p.Drapeau);
    if (!p.Drapeau) continue;
    EXPECT_EQ(f->ImageFlagPays()->Top(), f->Image1()->Top() + 2);
    const int32_t droite = f->Image1()->Left() + f->Image1()->Width() -
                           ((f->Image1()->Width() - f->Image1()->Image()->Width()) / 2 + 1);
    EXPECT_EQ(f->ImageFlagPays()->Left() + f->ImageFlagPays()->Width(), droite - 2);
  }
}

TEST_F(AProposDe, LienDesCredits) {
  auto f = Ouvrir(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, TypePaysDistribution::FRANCE);
  std::vector<std::pair<int, String>> ouverts;
  f->OuvrirMentionsLegales = [&](uint8_t AMasque, const String& AProduit) { ouverts.emplace_back(AMasque, AProduit); };
  EXPECT_EQ(f->LabelWebML()->Caption(), u"Crédits aux composants");
  // The skin's hyperlink: its own hand cursor.
  EXPECT_EQ(f->LabelWebML()->LblStyle(), lHyperText);
  EXPECT_EQ(f->LabelWebML()->Cursor(), crCurseurClic);
  f->LabelWebML()->Click();
  ASSERT_EQ(ouverts.size(), 1u);
  EXPECT_EQ(ouverts[0].first, 7);
  EXPECT_EQ(ouverts[0].second, Information(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva)->TexteVersion(1, 0));
}

TEST_F(AProposDe, EcranAProposDe) {
  // At 144 dpi, the banner drawn from its picture for the higher
  // resolutions: its name's edges as sharp as at 96 dpi.
  for (const auto& [dpi, reference] : {std::pair<int32_t, const char*>{96, "AProposDe.png"}, {144, "AProposDe144.png"}}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto f = Ouvrir(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, TypePaysDistribution::BELGIQUE);
    f->Show();
    Application->ProcessMessages();
    f->Repaint();
    Application->ProcessMessages();
    EXPECT_TRUE(QuorlinTest::ConformeAReference(*QuorlinTest::Capturer(f.get()),
                                                QuorlinTest::DossierReferences() / reference));
  }
}

} // namespace
