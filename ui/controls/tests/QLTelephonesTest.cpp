// The phone-number editor on a shown form: rows by kind, the SMS box,
// numbers kept as digits, the layout asked only by real changes.
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/controls/QLTelephones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace QuorlinTest::QLTelephonesTest {

using namespace Quorlin;
using enum TypeGenreTelephone;

// Drives a phone editor through its setters, simulated typing and captured pictures, then reads
// back rows, pixels and counters. A change of kinds or numbers is stored at once but only asks for
// a layout; the rows catch up when DisposerSiNecessaire runs or the editor is painted, so the
// tests go through one of these before they read a row. Typing goes the other way: the row's
// masked field feeds the stored digits and fires the editor's events. The tests that change the
// resolution build a form of their own, because the fixture's form already exists by then.
class EditeurTelephones : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 500, 300);
    FEditeur = Nouveau<TQLTelephonesEdit>(FForme);
    FEditeur->SetParent(FForme);
    // A starting size only: the layout fits the editor to its rows, so no test can count on 300 by
    // 200 afterwards.
    FEditeur->SetBounds(10, 10, 300, 200);
    FForme->Show();
  }
  TForm* FForme = nullptr;
  TQLTelephonesEdit* FEditeur = nullptr;
};

TEST_F(EditeurTelephones, SeulsLesGenresChoisisOntUneLigneEtLEditeurSAjuste) {
  FEditeur->DisposerSiNecessaire();
  std::vector<TypeGenreTelephone> visibles;
  for (TypeGenreTelephone g : {TGTFixe, TGTMobile, TGTBureau, TGTFax})
    if (FEditeur->Ligne(g)->Visible()) visibles.push_back(g);
  // No kinds have been chosen yet, so this is the default set: fax has a row object but stays
  // hidden until it is asked for.
  EXPECT_EQ(visibles, (std::vector<TypeGenreTelephone>{TGTFixe, TGTMobile, TGTBureau}));

  FEditeur->SetGenreTelephones({TGTMobile});
  EXPECT_TRUE(FEditeur->DispositionAFaire());
  EXPECT_TRUE(FEditeur->Ligne(TGTFixe)->Visible()) << "nothing moves before the next paint";
  // Capturing paints the editor, and it is the paint that runs the pending layout here; calling
  // DisposerSiNecessaire instead would leave that path untested.
  Capturer(FEditeur);
  EXPECT_FALSE(FEditeur->DispositionAFaire()) << "the paint laid the rows out";
  TPanelTelephoneEdition* mobile = FEditeur->Ligne(TGTMobile);
  EXPECT_TRUE(FEditeur->Titre()->Visible());
  EXPECT_EQ(FEditeur->Titre()->Caption(), u"Téléphones");
  for (TypeGenreTelephone g : {TGTFixe, TGTBureau, TGTFax}) EXPECT_FALSE(FEditeur->Ligne(g)->Visible());
  EXPECT_TRUE(mobile->Visible());
  EXPECT_EQ(mobile->Height(), 20);
  EXPECT_EQ(mobile->Top(), FEditeur->Titre()->Height()) << "the row right under the title";
  // The title, one row of 20 pixels and 1 pixel more; hidden rows take no height.
  EXPECT_EQ(FEditeur->Height(), FEditeur->Titre()->Height() + 20 + 1);
  EXPECT_EQ(FEditeur->Width(), mobile->LargeurNecessaire());
  EXPECT_EQ(mobile->EditIndicatif()->Left(), 23) << "room for the glyph";
  EXPECT_EQ(mobile->EditNumero()->Left(), 23 + mobile->EditIndicatif()->Width() + 3) << "code, then number";
}

TEST_F(EditeurTelephones, A144PointsParPouceLesLignesSAgrandissent) {
  // Set before the form is created, so that the new controls are built at 144 dpi, one and a half
  // times the 96 dpi base.
  FixerDPI(144);
  TForm* forme = Nouveau<TForm>(nullptr);
  TQLTelephonesEdit* editeur = Nouveau<TQLTelephonesEdit>(forme);
  editeur->SetParent(forme);
  forme->Show();
  editeur->SetGenreTelephones({TGTFax});
  editeur->DisposerSiNecessaire();
  TPanelTelephoneEdition* fax = editeur->Ligne(TGTFax);
  EXPECT_EQ(fax->Height(), 30);
  // The row height scales exactly, 20 x 1.5 = 30, but the left margin does not: 23 x 1.5 would be
  // 34.5, and 33 is expected. The extra pixel under the last row stays 1.
  EXPECT_EQ(fax->EditIndicatif()->Left(), 33);
  EXPECT_EQ(editeur->Height(), editeur->Titre()->Height() + 30 + 1);
  // Created without an owner, so the test frees it itself.
  forme->Free();
}

TEST_F(EditeurTelephones, UnNumeroCompletTientDansSonChamp) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    TForm* forme = Nouveau<TForm>(nullptr);
    forme->SetBounds(100, 100, 600, 300);
    TQLTelephonesEdit* editeur = Nouveau<TQLTelephonesEdit>(forme);
    editeur->SetParent(forme);
    forme->Show();
    editeur->DisposerSiNecessaire();
    TQLEditMask* numero = editeur->Ligne(TGTMobile)->EditNumero();
    // Twelve digits is the longest number the editor keeps, hence the widest text the field has to
    // show: six pairs and five spaces.
    numero->SetText(u"061234567890");
    ASSERT_EQ(numero->Text(), u"06 12 34 56 78 90");
    // The ink of the text, inside the border: as wide as the text, and
    // clear of the line's right margin.
    auto image = Capturer(numero);
    const int32_t b = numero->EpaisseurBord();
    // The first pixel inside the border serves as background; it must lie clear of the text for
    // the scan to work.
    const TColor fond = image->Pixel(b, b);
    // Starting values outside the picture, so that the first ink pixel sets both ends. With no ink
    // at all the width below comes to -1 - Width() + 1, a negative number, and the test fails
    // instead of passing on an empty field.
    int32_t gauche = image->Width(), droite = -1;
    for (int32_t y = b; y < image->Height() - b; ++y)
      for (int32_t x = b; x < image->Width() - b; ++x)
        if (image->Pixel(x, y) != fond) {
          gauche = std::min(gauche, x);
          droite = std::max(droite, x);
        }
    const int32_t texte = GetTailleTexteAuDPI(numero->Font(), u"06 12 34 56 78 90", dpi).cx;
    // The ink may be up to 2 pixels narrower than the measured text; a larger gap means that
    // digits were cut off.
    EXPECT_GE(droite - gauche + 1, texte - 2);
    // The last column inside the border is Width() - b - 1, so this leaves at least two clear
    // columns after the last digit. Text cut at the right edge would put ink there.
    EXPECT_LT(droite, image->Width() - b - 2);
    forme->Free();
  }
}

TEST_F(EditeurTelephones, ChaqueLigneDessineLeGlypheDeSonGenreDansSaMarge) {
  FEditeur->DisposerSiNecessaire();
  EXPECT_EQ(GlypheGenreTelephone(TGTFixe), u'\uF015');
  EXPECT_EQ(GlypheGenreTelephone(TGTMobile), u'\uF10B');
  EXPECT_EQ(GlypheGenreTelephone(TGTBureau), u'\uF0B1');
  EXPECT_EQ(GlypheGenreTelephone(TGTFax), u'\uE936');
  // Pixels of the text colour in the margin left of the calling code, none
  // to the left of its centred glyph.
  std::vector<int> encres;
  for (TypeGenreTelephone g : {TGTFixe, TGTMobile}) {
    TPanelTelephoneEdition* ligne = FEditeur->Ligne(g);
    auto image = Capturer(ligne);
    const TColor fond = image->Pixel(0, 0);
    int encre = 0;
    // Stops at the left edge of the calling code, so neither field's border nor its text is
    // counted as glyph ink.
    for (int32_t y = 0; y < image->Height(); ++y)
      for (int32_t x = 0; x < ligne->EditIndicatif()->Left(); ++x)
        if (image->Pixel(x, y) != fond) ++encre;
    // A threshold well above zero, so a few stray pixels do not pass for a glyph.
    EXPECT_GT(encre, 20) << int(g);
    for (int32_t y = 0; y < image->Height(); ++y) EXPECT_EQ(image->Pixel(1, y), fond) << "centred: the edge is clear";
    encres.push_back(encre);
  }
  // Compares amounts of ink, not shapes: different counts prove different drawings, while equal
  // counts would not prove the same one.
  EXPECT_NE(encres[0], encres[1]) << "two kinds, two glyphs";
}

TEST_F(EditeurTelephones, LaCaseSMSNeVitQueSurLaLigneMobileEtSuitLeNumero) {
  FEditeur->DisposerSiNecessaire();
  for (TypeGenreTelephone g : {TGTFixe, TGTMobile, TGTBureau})
    EXPECT_FALSE(FEditeur->Ligne(g)->CaseSMS()->Visible()) << "no SMS handling: no box";

  FEditeur->SetGestionSMS(true);
  // SMS is accepted before any number exists. The box must still show unchecked, then take up this
  // stored choice once a number is typed.
  FEditeur->SetAccepteSMS(true);
  FEditeur->DisposerSiNecessaire();
  TQLCheckBox* sms = FEditeur->Ligne(TGTMobile)->CaseSMS();
  EXPECT_FALSE(FEditeur->Ligne(TGTFixe)->CaseSMS()->Visible());
  ASSERT_TRUE(sms->Visible());
  EXPECT_EQ(sms->Caption(), u"SMS");
  EXPECT_FALSE(sms->Enabled()) << "an empty number";
  EXPECT_FALSE(sms->Checked());

  // Starts true and is cleared by the handler, so one unwanted event during the typing is enough
  // to fail the test.
  bool sansEvenement = true;
  FEditeur->AccepteSMSChanged = [&](bool) { sansEvenement = false; };
  TQLEditMask* numero = FEditeur->Ligne(TGTMobile)->EditNumero();
  // Puts the caret on the first place of the mask, so the digits fill it from the left.
  numero->SetSelStart(0);
  TaperTexte(numero, u"0612");
  EXPECT_TRUE(sms->Enabled()) << "typing a number enables the box";
  EXPECT_TRUE(sms->Checked()) << "and checks it again, SMS being accepted";
  EXPECT_TRUE(sansEvenement) << "checking it back is no user choice";
  EXPECT_EQ(FEditeur->GetNumero(TGTMobile), u"0612");
}

TEST_F(EditeurTelephones, LesNumerosSontGardesEnChiffres) {
  FEditeur->DisposerSiNecessaire();
  // Baseline of the counter of layout requests; the checks below are relative to it, since the
  // set-up has already made some of its own.
  const int32_t avant = FEditeur->DemandesDisposition();
  FEditeur->SetNumero(TGTFixe, u"01 23 45 67 89");
  EXPECT_EQ(FEditeur->GetNumero(TGTFixe), u"0123456789");
  EXPECT_EQ(FEditeur->DemandesDisposition(), avant + 1);
  FEditeur->SetNumero(TGTFixe, u"0123456789");
  EXPECT_EQ(FEditeur->DemandesDisposition(), avant + 1) << "the same digits: nothing stored, no layout";

  FEditeur->SetNumero(TGTBureau, u"+33 (0)1 23 45 67 89 01");
  // The digits are 33012345678901; dropping the first two leaves 012345678901, so the country code
  // goes and the end of the number stays.
  EXPECT_EQ(FEditeur->GetNumero(TGTBureau), u"012345678901") << "14 digits keep their last 12";
  const int32_t apres = FEditeur->DemandesDisposition();
  // Again 14 digits, with another prefix. The number is cut to 12 before it is compared with the
  // stored one, so this counts as no change.
  FEditeur->SetNumero(TGTBureau, u"77 012345678901");
  EXPECT_EQ(FEditeur->DemandesDisposition(), apres) << "the same last 12 digits";

  FEditeur->SetIndicatif(TGTFixe, u"+ 33");
  EXPECT_EQ(FEditeur->GetIndicatif(TGTFixe), u"33");
  FEditeur->DisposerSiNecessaire();
  // The fields hold masked text, so only their digits are compared with the stored number.
  EXPECT_EQ(ExtraireChiffres(FEditeur->Ligne(TGTFixe)->EditNumero()->Text()), u"0123456789");
  EXPECT_EQ(ExtraireChiffres(FEditeur->Ligne(TGTFixe)->EditIndicatif()->Text()), u"33");

  FEditeur->Vider();
  // Covers fax too, which has no visible row: clearing is not limited to the kinds shown.
  for (TypeGenreTelephone g : {TGTFixe, TGTMobile, TGTBureau, TGTFax}) {
    EXPECT_EQ(FEditeur->GetNumero(g), u"");
    EXPECT_EQ(FEditeur->GetIndicatif(g), u"");
  }
}

TEST_F(EditeurTelephones, LaSaisieAnnonceLeTexteTelQuAffiche) {
  FEditeur->DisposerSiNecessaire();
  std::vector<std::pair<TypeGenreTelephone, String>> numeros, indicatifs;
  FEditeur->NumeroDuGenreChanged = [&](TypeGenreTelephone G, const String& V) { numeros.emplace_back(G, V); };
  FEditeur->IndicatifDuGenreChanged = [&](TypeGenreTelephone G, const String& V) { indicatifs.emplace_back(G, V); };
  TQLEditMask* numero = FEditeur->Ligne(TGTBureau)->EditNumero();
  numero->SetSelStart(0);
  TaperTexte(numero, u"01");
  // Stops the test here if no event came, since back() on an empty vector is undefined.
  ASSERT_FALSE(numeros.empty());
  EXPECT_EQ(numeros.back().first, TGTBureau);
  EXPECT_EQ(numeros.back().second, numero->Text()) << "the row's text, mask included";
  // The handler gets the two digits and an en dash for each of the ten places still empty, whereas
  // GetNumero gives the digits alone. A handler that wants the number must extract the digits or
  // ask the editor.
  EXPECT_EQ(numeros.back().second, u"01 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013 \u2013\u2013");
  EXPECT_EQ(FEditeur->GetNumero(TGTBureau), u"01");
  EXPECT_TRUE(indicatifs.empty());

  // Another row than the one used for the number, so the kind passed to the handler is checked as
  // well as the text.
  TQLEditMask* indicatif = FEditeur->Ligne(TGTFixe)->EditIndicatif();
  indicatif->SetSelStart(0);
  TaperTexte(indicatif, u"41");
  ASSERT_FALSE(indicatifs.empty());
  EXPECT_EQ(indicatifs.back().first, TGTFixe);
  EXPECT_EQ(FEditeur->GetIndicatif(TGTFixe), u"41");
}

} // namespace QuorlinTest::QLTelephonesTest
