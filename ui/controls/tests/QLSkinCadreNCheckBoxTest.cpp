// The questions' content: controls added by name and position, the HTML
// built from the texts, the bottom check box.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Chaine.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinCadreNCheckBox.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinCadreNCheckBoxTest {

using namespace Quorlin;

class CadreNCheckBox : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TQLSkinForm>(nullptr);
    FForme->SetBounds(0, 0, 600, 500);
    FCadre = Nouveau<TFrameNCheckBox>(FForme);
    FCadre->SetParent(FForme);
    FForme->Show();
  }
  TQLCheckBox* AjouterCase(const String& ACaption, const String& ANom, int32_t APosition, int32_t ANiveau = 0) {
    auto* c = Nouveau<TQLCheckBox>(FCadre);
    FCadre->AjouterControle(c, ANom, APosition, ANiveau, ACaption, false, nullptr);
    return c;
  }
  TQLSkinForm* FForme = nullptr;
  TFrameNCheckBox* FCadre = nullptr;
};

// Names, ranks and places: an empty name is the caption; position 0 puts
// the control first in the list and at the top of the panel; a position
// past the end appends; hidden controls are neither counted nor named.
TEST_F(CadreNCheckBox, ControlesParNomEtPosition) {
  EXPECT_FALSE(FCadre->PanelCheckBox()->Visible());
  TQLCheckBox* a = AjouterCase(u"Première", u"a", -1);
  TQLCheckBox* b = AjouterCase(u"Sans nom", String(), 7);
  TQLCheckBox* c = AjouterCase(u"En tête", u"c", 0, 2);
  EXPECT_TRUE(FCadre->PanelCheckBox()->Visible());

  ASSERT_EQ(FCadre->NombreControles(), 3);
  EXPECT_EQ(FCadre->NomControle(0), u"c");
  EXPECT_EQ(FCadre->NomControle(1), u"a");
  EXPECT_EQ(FCadre->NomControle(2), u"Sans nom");
  EXPECT_EQ(FCadre->ControleParNom(u"Sans nom"), b);
  EXPECT_EQ(FCadre->ControleParNom(u"A"), a);
  EXPECT_EQ(FCadre->ControleParNom(u"jamais ajouté"), nullptr);

  // Stacked in list order, the indented one first.
  EXPECT_LT(c->Top(), a->Top());
  EXPECT_LT(a->Top(), b->Top());
  EXPECT_EQ(c->Margins().Left(), 2 * 3);
  EXPECT_EQ(a->Margins().Left(), 0);
  EXPECT_EQ(FCadre->PanelCheckBox()->Height(), b->Top() + b->Height() + b->Margins().Bottom());

  a->SetVisible(false);
  EXPECT_EQ(FCadre->NombreControlesVisibles(), 2);
  EXPECT_EQ(FCadre->NomIemeControleVisible(0), u"c");
  EXPECT_EQ(FCadre->NomIemeControleVisible(1), u"Sans nom");
  EXPECT_EQ(FCadre->NomIemeControleVisible(2), String());
  EXPECT_EQ(FCadre->NomIemeControleVisible(-1), String());

  // A control freed elsewhere leaves the list.
  b->Free();
  EXPECT_EQ(FCadre->NombreControles(), 2);
  EXPECT_EQ(FCadre->ControleParNom(u"Sans nom"), nullptr);
}

// Radio buttons and check boxes take the state and caption given without
// a click; a choice button keeps the width of its caption in the panel.
TEST_F(CadreNCheckBox, EtatsEtLargeurDesBoutons) {
  int clics = 0;
  auto* radio = Nouveau<TQLRadioButton>(FCadre);
  FCadre->AjouterControle(radio, u"r", -1, 0, u"Option", true, [&](TObjet*) { ++clics; });
  EXPECT_TRUE(radio->Checked());
  EXPECT_EQ(radio->Caption(), u"Option");
  EXPECT_EQ(clics, 0);
  EXPECT_TRUE(radio->WordWrap());

  auto* bouton = Nouveau<TButtonChoix>(FCadre);
  FCadre->AjouterControle(bouton, u"b", -1, 0, u"Choisir", false, nullptr);
  EXPECT_EQ(bouton->Caption(), u"Choisir");
  const int32_t naturelle = bouton->TailleTexte().cx;
  ASSERT_GT(naturelle, 0);
  ASSERT_GT(FCadre->PanelCheckBox()->Width(), naturelle);
  EXPECT_EQ(bouton->Width(), naturelle);
}

// The HTML: the non-empty texts in order, titles bold, joined by "<br />";
// lines kept as "<br />"; special characters shown as they are unless the
// message is declared HTML before it is given.
TEST_F(CadreNCheckBox, TexteHtml) {
  FCadre->SetTexte(ttnTexteMessage, u"  ligne 1\r\nligne 2 \n");
  EXPECT_EQ(FCadre->SourceHtml(), u"<div style=\"overflow-wrap: anywhere;\">ligne 1<br />ligne 2</div>");
  EXPECT_TRUE(FCadre->HTMLViewer()->Visible());

  FCadre->SetTexte(ttnTitreQuestion, u"Question");
  FCadre->SetTexte(ttnTitreMessage, u"Titre");
  EXPECT_EQ(FCadre->SourceHtml(),
            u"<div style=\"font-weight: bold; overflow-wrap: anywhere;\">Titre</div><br />"
            u"<div style=\"overflow-wrap: anywhere;\">ligne 1<br />ligne 2</div><br />"
            u"<div style=\"font-weight: bold; overflow-wrap: anywhere;\">Question</div>");

  for (int32_t genre : {ttnTitreMessage, ttnTexteMessage, ttnTitreQuestion}) FCadre->SetTexte(genre, u" ");
  EXPECT_EQ(FCadre->SourceHtml(), String());
  EXPECT_FALSE(FCadre->HTMLViewer()->Visible());

  const String special = u"a < b & <i>c</i>";
  FCadre->SetTexte(ttnTexteQuestion, special);
  EXPECT_EQ(FCadre->SourceHtml(),
            u"<div style=\"overflow-wrap: anywhere;\">a &lt; b &amp; &lt;i&gt;c&lt;/i&gt;</div>");
  EXPECT_NE(FCadre->HTMLViewer()->GetTexteBrut().find(special), String::npos);

  // Declared HTML, the message goes in as it stands; the question does not.
  FCadre->SetDisplayHTML(true);
  FCadre->SetTexte(ttnTexteMessage, u"<i>c</i>");
  EXPECT_EQ(FCadre->SourceHtml(), u"<div style=\"overflow-wrap: anywhere;\"><i>c</i></div><br />"
                                  u"<div style=\"overflow-wrap: anywhere;\">a &lt; b &amp; &lt;i&gt;c&lt;/i&gt;</div>");
  const String brut = FCadre->HTMLViewer()->GetTexteBrut();
  // The literal tags are the question's alone.
  ASSERT_NE(brut.find(special), String::npos);
  EXPECT_EQ(brut.find(u"<i>"), brut.rfind(u"<i>"));
}

// A certificate's fingerprint (hex pairs joined by ":", 16 pairs at least)
// goes on lines of its own, 16 pairs a line, each kept whole: it breaks only
// between whole groups, whatever the width. Shorter runs of pairs, or hex
// digits not in pairs, stay in the text as they are.
TEST_F(CadreNCheckBox, EmpreinteEnGroupesEntiers) {
  const String sha256 = u"09:76:5D:AA:48:62:4C:76:1F:E7:B7:B4:84:08:6B:EE:83:43:D8:E8:A7:D1:CA:36:6A:D5:2E:21:FD:31:D4:8E";
  const String debut = u"09:76:5D:AA:48:62:4C:76:1F:E7:B7:B4:84:08:6B:EE:";
  const String fin = u"83:43:D8:E8:A7:D1:CA:36:6A:D5:2E:21:FD:31:D4:8E";
  const String bloc = u"<div style=\"white-space: nowrap;\">";
  FCadre->SetTexte(ttnTexteMessage, u"Le serveur présente un certificat.\r\nEmpreinte SHA-256 : " + sha256 +
                                        u"\r\n\r\nVérifiez cette empreinte.");
  EXPECT_EQ(FCadre->SourceHtml(), u"<div style=\"overflow-wrap: anywhere;\">Le serveur présente un certificat.<br />"
                                  u"Empreinte SHA-256 : " + bloc + debut + u"</div>" + bloc + fin + u"</div>"
                                  u"<br />Vérifiez cette empreinte.</div>");
  // Read back, the fingerprint is whole once the line ends are taken out.
  String brut = FCadre->HTMLViewer()->GetTexteBrut();
  SupprimerCaracteres(brut, u"\r\n ", false);
  EXPECT_NE(brut.find(u"SHA-256:" + sha256 + u"Vérifiez"), String::npos) << U8(brut);

  struct TCas {
    String Texte;
    int Lignes;  // the lines of a fingerprint shown
  };
  const TCas cas[] = {
      {u"Empreinte : " + sha256 + u" (SHA-256), à comparer", 2},
      {sha256.substr(0, 3 * 20 - 1), 2},              // SHA-1: 16 pairs, then 4
      {sha256.substr(0, 3 * 15 - 1), 0},              // too short for a fingerprint
      {u"Identifiant AB:CD, port 12:34", 0},
      {u"0" + sha256, 0},                             // the first pair is not one
      {sha256 + u"F", 0},                             // nor the last
      {StringReplaceTout(sha256, u":", u""), 0},      // no pairs
      {u"présentée : " + sha256 + u"\nde confiance : " + sha256, 4},
  };
  for (const TCas& c : cas) {
    FCadre->SetTexte(ttnTexteMessage, c.Texte);
    const String& html = FCadre->SourceHtml();
    int lignes = 0;
    for (size_t p = html.find(bloc); p != String::npos; p = html.find(bloc, p + 1)) ++lignes;
    EXPECT_EQ(lignes, c.Lignes) << U8(c.Texte) << "\n" << U8(html);
  }
}

// The stored texts are trimmed: the same text with blanks around does not
// rebuild; the bottom check box shows exactly while its text is not empty.
TEST_F(CadreNCheckBox, TexteIdentiqueEtCaseDuBas) {
  FCadre->SetTexte(ttnTexteMessage, u"Message");
  const int32_t misesAJour = FCadre->NombreMisesAJour();
  FCadre->SetTexte(ttnTexteMessage, u"\t Message  ");
  EXPECT_EQ(FCadre->NombreMisesAJour(), misesAJour);
  EXPECT_EQ(FCadre->Texte(ttnTexteMessage), u"Message");

  EXPECT_FALSE(FCadre->CheckBoxBas()->Visible());
  FCadre->SetTexte(ttnTexteCheckBoxBas, u"Ne plus me poser la question");
  EXPECT_TRUE(FCadre->CheckBoxBas()->Visible());
  EXPECT_EQ(FCadre->CheckBoxBas()->Caption(), u"Ne plus me poser la question");
  EXPECT_GT(FCadre->CheckBoxBas()->Top(), FCadre->HTMLViewer()->Top());
  FCadre->SetTexte(ttnTexteCheckBoxBas, String());
  EXPECT_FALSE(FCadre->CheckBoxBas()->Visible());
}

// Laid out at 96 dpi, the frame takes the DPI of the window it is placed
// in (rounded, as windows scale); the texts' height limit stays unscaled.
TEST_F(CadreNCheckBox, MiseALEchelleDuParent) {
  FixerDPI(144);
  auto* forme = Nouveau<TQLSkinForm>(nullptr);
  auto* cadre = Nouveau<TFrameNCheckBox>(forme);
  cadre->SetParent(forme);
  EXPECT_EQ(cadre->Padding().Left(), 23);
  EXPECT_EQ(cadre->Width(), 627);
  EXPECT_EQ(cadre->PanelCheckBox()->Margins().Left(), 23);
  EXPECT_EQ(cadre->CheckBoxBas()->Margins().Top(), 23);
  EXPECT_EQ(cadre->Constraints().MaxHeight(), TFrameNCheckBox::HauteurMaximale);
  forme->Free();
}

} // namespace QuorlinTest::QLSkinCadreNCheckBoxTest
