// The skinned form as the console's screens are built: frames, captioned
// panels, a splitter, a separator line, labels of every style, buttons, a
// group box and a hint shown, in
// light and dark mode at 96 and 144 dpi: its control tree and its picture
// against their references (QUORLIN_REGENERER_REFERENCES=1 writes them).
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLFrame.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/QLSplitter.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/QLHint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace QuorlinTest::EcranFormeSkinneeTest {

using namespace Quorlin;

// Builds one skinned form in code for a given DPI, then checks it twice: as text, through its
// control tree, and as a picture with a hint drawn over it. One text reference serves the four
// cases, compared in full at 96 dpi and by the start of each line at 144, while each case has a
// picture of its own. Dark mode is a global option, so it is set before the controls are created
// and put back in TearDown.
struct TCas {
  bool Sombre;
  int32_t Dpi;
  // Used twice: as the suffix of the test's name and in the picture's file name, so renaming a
  // case needs its reference renamed too.
  const char* Nom;
};

class EcranFormeSkinnee : public TEssaiIhm, public ::testing::WithParamInterface<TCas> {
protected:
  void TearDown() override {
    // The hint has no owner to free it. It is still null when the test stopped at the tree's
    // reference, before the hint was created.
    if (FBulle) FBulle->Free();
    TEssaiIhm::TearDown();
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
  }

  // The screen, its sizes written at 96 dpi.
  TQLSkinForm* Construire(int32_t ADpi) {
    // Every size goes through v once, at the call that uses it: v(480) gives 480 at 96 dpi and 720
    // at 144.
    auto v = [ADpi](int32_t A) { return ValeurPourDPI(A, ADpi); };
    FSkin.JeuCouleurs.Nom = u"NEUTRE";
    auto* forme = Nouveau<TQLSkinForm>(nullptr);
    forme->SetName(u"FormeEcran");
    forme->SetCaption(u"Paramètres");
    forme->SetBounds(0, 0, v(480), v(320));
    forme->SetQLSkinData(&FSkin);

    auto* titre = Nouveau<TQLSkinPanel>(forme);
    titre->SetName(u"PanneauTitre");
    titre->SetBounds(0, 0, v(480), v(30));
    titre->SetAlign(alTop);
    titre->SetCaption(u"Connexions des utilisateurs");
    titre->SetCaptionFormat(TypePCaptionFormat::pcfMainInformation);
    titre->SetAlignment(taLeftJustify);
    titre->SetShowCaption(true);
    titre->SetParent(forme);

    auto* ligne = Nouveau<TQLLineSep>(forme);
    ligne->SetName(u"LigneTitre");
    // The thickness is not scaled: 2 pixels at both DPIs.
    ligne->SetBounds(0, v(30), v(480), 2);
    ligne->SetAlign(alTop);
    ligne->SetParent(forme);

    auto* cadre = Nouveau<TQLFrame>(forme);
    cadre->SetName(u"CadreListe");
    cadre->SetBounds(0, v(40), v(160), v(200));
    cadre->SetAlign(alLeft);
    cadre->SetShowCaption(u"Aucun serveur");
    cadre->SetParent(forme);

    auto* sep = Nouveau<TQLSplitter>(forme);
    sep->SetName(u"Separateur");
    // Same value as the frame's width, so the splitter starts on the frame's right edge; both are
    // aligned left.
    sep->SetLeft(v(160));
    sep->SetParent(forme);
    sep->SetAlign(alLeft);

    auto* bas = Nouveau<TQLSkinPanel>(forme);
    bas->SetName(u"PanneauBas");
    bas->SetBounds(0, v(280), v(480), v(40));
    bas->SetAlign(alBottom);
    bas->SetCaption(u"3 éléments");
    bas->SetAlignment(taLeftJustify);
    bas->SetShowCaption(true);
    bas->SetParent(forme);

    auto* contenu = Nouveau<TQLSkinPanel>(forme);
    contenu->SetName(u"PanneauContenu");
    contenu->SetAlign(alClient);
    contenu->SetParent(forme);

    auto* groupe = Nouveau<TQLGroupBox>(forme);
    groupe->SetName(u"GroupeSecurite");
    groupe->SetCaption(u"Sécurité");
    groupe->SetBounds(v(12), v(12), v(280), v(120));
    groupe->SetParent(contenu);

    // Owned by the form although its parent is the group box: the test walks the form's
    // Components, so a panel owned by another control would escape its skin check and its caption
    // line.
    auto* interieur = Nouveau<TQLSkinPanel>(forme);
    interieur->SetName(u"PanneauGroupe");
    interieur->SetBounds(v(16), v(28), v(240), v(60));
    interieur->SetCaption(u"Double authentification");
    interieur->SetShowCaption(true);
    interieur->SetParent(groupe);

    const std::pair<TypeLblStyle, const char16_t*> styles[] = {
        {lDefault, u"Libellé standard"},         {lHyperText, u"Lien vers la page"},
        {lBaseConnaissance, u"Base de connaissance"}, {LMainInformation, u"Information principale"},
        {lDark, u"Bandeau sombre"},              {lWarning, u"Avertissement"}};
    // Kept in 96 dpi units and scaled in SetBounds. The six labels start at 140, 157, ... 225, one
    // unit apart since each is 16 high.
    int32_t y = 140;
    for (const auto& [style, texte] : styles) {
      auto* l = Nouveau<TQLLabel>(forme);
      // The style's number keeps the names distinct under their common owner.
      l->SetName(String(u"Libelle") + IntToStr(int32_t(style)));
      l->SetBounds(v(12), v(y), v(200), v(16));
      l->SetCaption(texte);
      l->SetLblStyle(style);
      l->SetParent(contenu);
      y += 17;
    }

    // Buttons are placed from right to left: "Valider" at 399, ending 12 before the right edge,
    // then "Annuler" at 324, with a gap of 6.
    int32_t x = 480 - 12 - 69;
    for (const char16_t* texte : {u"Valider", u"Annuler"}) {
      auto* b = Nouveau<TQLButton>(forme);
      b->SetName(String(u"Bouton") + texte);
      b->SetCaption(texte);
      b->SetBounds(v(x), v(9), v(69), v(22));
      b->SetParent(bas);
      x -= 69 + 6;
    }
    return forme;
  }

  TQLSkinData FSkin{nullptr};
  TQLHintCommun* FBulle = nullptr;
};

TEST_P(EcranFormeSkinnee, ArbreEtImageConformes) {
  const TCas cas = GetParam();
  OptionsLibrairies.GestionThemesVCL.ModeSombre = cas.Sombre;
  FixerDPI(cas.Dpi);
  TQLSkinForm* forme = Construire(cas.Dpi);
  forme->Show();
  // Keeps the size and puts the form at the origin, so that the hint's corner can serve both as a
  // window position and as a position in the form's picture.
  forme->SetBounds(0, 0, forme->Width(), forme->Height());
  Application->ProcessMessages();

  // Every skinnable control took the form's skin.
  for (int32_t i = 0; i < forme->ComponentCount(); ++i)
    if (auto* p = dynamic_cast<TQLCustomSkinPanel*>(forme->Components(i))) EXPECT_EQ(p->GetQLSkinData(), &FSkin);

  // The tree, at 96 dpi whatever the DPI: the same text for every case.
  String arbre = ArbreControles(forme);
  // The panels draw captions of their own, which the tree does not show.
  for (int32_t i = 0; i < forme->ComponentCount(); ++i)
    if (auto* p = dynamic_cast<TQLCustomSkinPanel*>(forme->Components(i)); p && !p->Caption().empty())
      arbre += p->Name() + u" \"" + p->Caption() + u"\"\n";
  const std::filesystem::path refArbre = DossierReferences() / "EcranFormeSkinnee.arbre.txt";
  const char* regenerer = std::getenv("QUORLIN_REGENERER_REFERENCES");
  // Only the light 96 dpi case writes the tree. The other cases read it even when regenerating, so
  // that case has to run first, as it does in the order of the values below. The temporary stream
  // closes at the end of its statement, which leaves the file complete for them.
  if (regenerer && std::strcmp(regenerer, "1") == 0 && cas.Dpi == 96 && !cas.Sombre) {
    std::ofstream(refArbre, std::ios::binary) << ChaineVersUtf8(arbre);
  } else {
    std::ifstream f(refArbre, std::ios::binary);
    // Stops the test here, so without a tree reference the picture is not compared either.
    ASSERT_TRUE(f) << "no reference " << refArbre << " (QUORLIN_REGENERER_REFERENCES=1 writes it)";
    std::stringstream flux;
    flux << f.rdbuf();
    const std::string attendu = flux.str();
    const std::string vu = ChaineVersUtf8(arbre);
    // Sizes scaled to 144 dpi and back may differ by the rounding: there,
    // the same controls in the same order.
    if (cas.Dpi == 96) {
      EXPECT_EQ(vu, attendu);
    } else {
      // Cuts each line at its first " (", so "A (0, 0)" becomes "A". A line without it, such as a
      // panel's name and caption, is kept whole, because find then returns npos.
      auto noms = [](const std::string& A) {
        std::string r;
        std::istringstream l(A);
        for (std::string ligne; std::getline(l, ligne);) r += ligne.substr(0, ligne.find(" (")) + "\n";
        return r;
      };
      EXPECT_EQ(noms(vu), noms(attendu));
    }
  }

  // The picture: the form, and the hint shown over its content.
  auto image = Capturer(forme);
  FBulle = Nouveau<TQLHintCommun>(nullptr);
  const String texte = u"Demandé à chaque connexion depuis un poste inconnu.";
  TRect r = FBulle->CalcHintRect(ValeurPourDPI(450, cas.Dpi), texte, nullptr);
  const TPoint coin{ValeurPourDPI(8, cas.Dpi), ValeurPourDPI(64, cas.Dpi)};
  // Only the size of the computed rectangle is kept; it is moved to the corner, (8, 64) at 96 dpi
  // and (12, 96) at 144.
  r = Bounds(coin.X, coin.Y, r.Width(), r.Height());
  FBulle->ActivateHint(r, texte);
  auto bulle = Capturer(FBulle);
  // The hint is a window of its own, captured after the form, so it has to be drawn into the
  // form's picture.
  image->Canvas()->Draw(coin.X, coin.Y, *bulle);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / (std::string("EcranFormeSkinnee_") + cas.Nom + ".png")));
}

// The empty first argument means no prefix before the suite's name. The names returned by the
// lambda must be unique and made of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(, EcranFormeSkinnee,
                         ::testing::Values(TCas{false, 96, "clair_96"}, TCas{true, 96, "sombre_96"},
                                           TCas{false, 144, "clair_144"}, TCas{true, 144, "sombre_144"}),
                         [](const ::testing::TestParamInfo<TCas>& AInfo) { return std::string(AInfo.param.Nom); });

} // namespace QuorlinTest::EcranFormeSkinneeTest
