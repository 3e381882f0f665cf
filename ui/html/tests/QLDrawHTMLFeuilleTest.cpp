// The engine's sheet: every kind of content the console's rich texts use,
// drawn with the real canvas and the registered fonts at 96 and 144 dpi,
// plain and with the debug outlines, compared with its reference pictures
// (tests/data/references/moteur-html-<dpi>[-bordures].png).  After a
// deliberate change of drawing:
//   QUORLIN_REGENERER_REFERENCES=1 ctest -R QLDrawHTMLFeuille
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLQuorFontHtml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace QuorlinTest::QLDrawHTMLFeuilleTest {

using namespace Quorlin;

// Builds the one HTML string behind every picture of the sheet, so any edit to its text or styles
// changes all the references together. It calls ValeurAuDPI for the embedded picture, so the dpi
// must already be set when it runs; Dessiner does that first.
String HtmlFeuille() {
  TypeInfoChar coche = TypeInfoChar::CreateFull(C_icon_user, TypeQuorFontSuperposition::fsCheckAll, taAlignBottom,
                                                TypeQuorFontColor::fcGreen, TypeQuorFontState::efsNormal);
  // Set after the factory call, which was given fcGreen, so this glyph cannot be const as etoile
  // is.
  coche.FontColor = clNavy;
  const TypeInfoChar etoile =
      TypeInfoChar::CreateBasic(C_icon_star, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
  // The table has three columns: 2 + 1 in the heading row, and in the last row two cells beside
  // the one that spans down from the row above.
  return String(u"<h1>Titre de niveau 1</h1><h2>Titre de niveau 2</h2><h3>Titre de niveau 3</h3>"
                u"<ul><li>Premier point<ul><li>Sous-point<ul><li>Plus profond</li></ul></li><li>Autre sous-point</li>"
                u"</ul></li><li>Second point</li></ul>"
                u"<ol><li>Un</li><li>Deux<ol type=\"a\"><li>deux a</li><li>deux b</li></ol></li><li>Trois</li></ol>"
                u"<table border=\"1\" cellpadding=\"3\"><caption>Tableau</caption>"
                u"<tr><th colspan=\"2\">Deux colonnes</th><th>C</th></tr>"
                u"<tr><td rowspan=\"2\">Deux lignes</td><td>b1</td><td style=\"background-color: #ffff00\">c1</td></tr>"
                u"<tr><td>b2</td><td>c2</td></tr></table>"
                u"<fieldset><legend>Légende du cadre</legend>Contenu du cadre</fieldset>"
                u"<p>Saisies : <input type=\"text\" value=\"texte\"> <input type=\"submit\" value=\"Valider\"> "
                u"<input type=\"button\" value=\"Bouton\"> <input type=\"checkbox\" checked> "
                u"<input type=\"checkbox\"> <input type=\"radio\" checked> <input type=\"radio\"> "
                u"<input type=\"toggleswitch\" checked> <input type=\"toggleswitch\"> "
                u"<input type=\"chips\" value=\"étiquette\"> <input type=\"flat\" value=\"plat\"> "
                u"<input type=\"hidden\" value=\"caché\"> <input type=\"button\" value=\"Inactif\" disabled> "
                u"<select><option>choix</option></select> <textarea rows=\"2\" cols=\"14\">zone de texte</textarea></p>"
                u"<p>x<sup>2</sup> + y<sub>i</sub> et H<sub>2</sub>O, <a href=\"#ancre\">un lien</a>, "
                u"<b>gras</b>, <i>italique</i>, <ins>souligné</ins>, <del>barré</del>, <mark>marqué</mark>, "
                u"<code>code</code></p>"
                u"<div style=\"transform: rotate(90deg)\">tourné</div>"
                u"<p style=\"text-align: justify\">Un paragraphe justifié dont les lignes s'étendent d'un bord "
                u"à l'autre de la zone, sauf la dernière qui reste alignée à gauche comme il se doit.</p>"
                u"<p>Images ") +
         InfoCharEnImageHtml(ValeurAuDPI(24), etoile, clRed) + u" et glyphes " +
         BaliseQuorFontHtml(coche, u"", 14, u"", u"") + u" " + BaliseQuorFontHtml(etoile, u"", 10, u"color: red;", u"") +
         u"</p>";
}

class QLDrawHTMLFeuille : public TEssaiIhm {
protected:
  void SetUp() override {
    // gtest runs only the most derived SetUp, so the base one has to be called by hand.
    TEssaiIhm::SetUp();
    ChargerPoliceQuorFont();
  }

  // The sheet measured, then drawn into a picture of the measured size.
  std::unique_ptr<TBitmap> Dessiner(int32_t ADpi, bool ABordures) {
    // Comes first because both the sheet's HTML and the width below depend on the current dpi.
    FixerDPI(ADpi);
    THtmlDocument doc;
    doc.SetHTMLString(HtmlFeuille());
    doc.SetDefaultFont(u"Arial", 9, {});
    const int32_t largeur = ValeurAuDPI(560);
    // One pixel high for now: measuring needs a canvas, but the height is known only afterwards.
    auto image = std::make_unique<TBitmap>(largeur, 1);
    TypeDrawErrors erreurs;
    // The height of 10 is far less than the sheet takes, yet the pass is expected to finish: when
    // measuring, it must not act as a limit.
    const TRect mesure = doc.Draw(image->Canvas(), Rect(0, 0, largeur, 10), {TypeDrawOption::doCalcSize}, erreurs);
    // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_FALSE(erreurs.Contient(TypeDrawError::deNotFinished));
    image->SetSize(largeur, mesure.Height());
    // Same width as the measure, so lines break at the same places, and exactly the measured
    // height: a drawing that needed more room would show up in the two checks below.
    const TRect dessin = doc.Draw(image->Canvas(), Rect(0, 0, largeur, mesure.Height()), {}, erreurs);
    EXPECT_FALSE(erreurs.Contient(TypeDrawError::deNotFinished));
    EXPECT_EQ(dessin.Height(), mesure.Height());
    // Outlines go on last, over the finished drawing, so they take no part in the layout checked
    // above.
    if (ABordures) doc.ShowDebugBorders(image->Canvas(), true, true);
    return image;
  }
};

TEST_F(QLDrawHTMLFeuille, FeuilleDeReference) {
  for (int32_t dpi : {96, 144}) {
    for (bool bordures : {false, true}) {
      // Gives for instance moteur-html-96.png and moteur-html-144-bordures.png. The brackets are
      // needed because + binds tighter than ?:.
      const std::string nom = "moteur-html-" + std::to_string(dpi) + (bordures ? "-bordures" : "") + ".png";
      // Also names the picture in failures raised inside Dessiner.
      SCOPED_TRACE(nom);
      const std::unique_ptr<TBitmap> feuille = Dessiner(dpi, bordures);
      // A mismatch does not end the loop, so one run reports every picture that differs.
      EXPECT_TRUE(ConformeAReference(*feuille, DossierReferences() / nom));
    }
  }
}

} // namespace QuorlinTest::QLDrawHTMLFeuilleTest
