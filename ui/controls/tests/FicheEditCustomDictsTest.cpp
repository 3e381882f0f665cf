// The editor of the user's word lists over the hunspell checker and a
// spelling folder of the test's own; the question boxes answered by the
// box answerer, the information messages recorded.
#include "ui/controls/FicheEditCustomDicts.h"

#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Flux.h"
#include "ui/base/I_SpellQuorlin.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLMSQuorlinSpellChecker.h"
#include "ui/base/tests/DossierOrthographeEssai.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLInputBox.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLWineQuorlinSpellChecker.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <gtest/gtest.h>


namespace QuorlinTest::FicheEditCustomDictsTest {

using namespace Quorlin;

// Drives the word list editor against real files in a temporary spelling folder. A test writes the
// lists of its languages, installs the checker, then opens the form, which loads what it finds at
// that moment. It acts through the form's handlers and compares three places that must agree: the
// list on screen, the lines held by the dictionary and, after OK or Cancel, the file on disk. The
// checker and the message stack are shared by the whole program, so TearDown has to remove them
// for the next test.
class EditeurDictionnaires : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // A fatal failure here skips the test body but not TearDown, which therefore has to cope with
    // a form that was never opened.
    ASSERT_TRUE(LangueHunspellDisponible(u"fr-FR")) << "the package hunspell-fr is needed";
    Messages = Nouveau<TMessagesVus>();
    Pile = Nouveau<TPileGestionMessageSimple>(Messages.Get());
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Pile.Get());
  }
  void TearDown() override {
    // The form goes first, while the checker whose dictionaries it edits is still installed.
    if (FForme) FForme->Free();
    // Without this the next test would inherit the checker, and SansCorrecteurNiDictionnaire
    // starts from having none.
    TSpellQuorlin::SetNil();
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TEssaiIhm::TearDown();
  }

  // Without AContenu the language exists but has no word list file, a case the editor has to leave
  // out.
  void CreerLangue(const std::string& ABalise, const char* AContenu = nullptr) { Dossier.CreerLangue(ABalise, AContenu); }
  std::string Fichier(const std::string& ABalise) { return Dossier.Fichier(ABalise); }
  void InstallerCorrecteur() { TSpellQuorlin::Init(Nouveau<TMSQuorlinSpellChecker>()); }
  TFormEditCustomDicts* Ouvrir() {
    // Opening again frees the previous form, so a pointer kept from an earlier call is dead from
    // here on.
    if (FForme) FForme->Free();
    FForme = Nouveau<TFormEditCustomDicts>(nullptr);
    return FForme;
  }
  // The words the list shows and those chosen in it.
  std::vector<String> Mots() const { return FForme->LBWords->Items(); }
  std::vector<int32_t> Choisis() const {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < FForme->LBWords->Count(); ++i)
      if (FForme->LBWords->Selected(i)) r.push_back(i);
    return r;
  }
  // The question box answered with that text (or cancelled).
  static TRepondeurBoites::TReponse Taper(const String& ATexte) {
    // The text is captured by copy because the answer is played later, when the box appears, long
    // after this function has returned.
    return TRepondeurBoites::Avec(TRepondeurBoites::Clic(QLBOK),
                                  [ATexte](TQLCustomBoiteDeDialogue*) { ChampInputBoxAffichee()->SetText(ATexte); });
  }
  // One digit each for add, modify and delete, 1 when enabled: "101" means that only modify is
  // off.
  String Boutons() const {
    String r;
    for (TQLButton* b : {FForme->BtnAdd, FForme->BtnMod, FForme->BtnDel}) r += b->Enabled() ? u'1' : u'0';
    return r;
  }
  std::vector<String> TextesMessages() const {
    std::vector<String> r;
    for (const auto& v : Messages->Vus) r.push_back(v.Texte);
    return r;
  }

  TDossierOrthographeEssai Dossier;
  TRef<TMessagesVus> Messages;
  TRef<IPileGestionMessageSimple> Pile;
  TFormEditCustomDicts* FForme = nullptr;
};

TEST_F(EditeurDictionnaires, Disposition) {
  CreerLangue("fr-FR", "un\n");
  InstallerCorrecteur();
  auto* f = Ouvrir();
  // The numbers fit together inside margins of 5: the top panel ends at 5 + 22 = 27, the list at
  // 27 + 204 = 231, the bottom panel at 231 + 24 = 255, for a height of 260. Across, the list ends
  // at 5 + 352 = 357, where the button panel starts, and that ends at 357 + 138 = 495 out of 500.
  f->Show();
  // The least size of the form is its designed size.
  EXPECT_EQ(ArbreControles(f),
            u"TFormEditCustomDicts (710, 410, 500, 260) \"Edition des dictionnaires personnalisés du système\"\n"
            u"  TQLSkinPanel (5, 5, 490, 22)\n"
            u"    TQLLabel (0, 0, 150, 22) \"Liste des dictionnaires installés\"\n"
            u"    TQLComboBox (150, 0, 340, 20) \"fr-FR (par défaut)\"\n"
            u"  TQLSkinPanel (5, 231, 490, 24)\n"
            u"    TQLButton (352, 0, 69, 24) \"&Valider\"\n"
            u"    TQLButton (421, 0, 69, 24) \"&Annuler\"\n"
            u"  TQLSkinPanel (357, 27, 138, 204)\n"
            u"    TQLButton (3, 3, 132, 22) \"Ajouter...\"\n"
            u"    TQLButton (3, 28, 132, 22) \"Modifier\"\n"
            u"    TQLButton (3, 53, 132, 22) \"Supprimer\"\n"
            u"  TQLListBox (5, 27, 352, 204)\n");
}

TEST_F(EditeurDictionnaires, LanguesAvecFichierSeulementEtEnteteGardee) {
  CreerLangue("de-DE", "Straße\n");
  CreerLangue("en-US");
  CreerLangue("fr-FR", "#LID 1036\r\nVarnelle\r\nQuorlin\r\n");
  InstallerCorrecteur();
  auto* f = Ouvrir();
  EXPECT_TRUE(Messages->Vus.empty());
  // "en-US" has no file and is missing; the default language comes first, ahead of "de-DE".
  EXPECT_EQ(f->CBDictNames->Items(), (std::vector<String>{u"fr-FR (par défaut)", u"de-DE"}));
  EXPECT_EQ(f->CBDictNames->ItemIndex(), 0);
  EXPECT_EQ(Mots(), (std::vector<String>{u"Varnelle", u"Quorlin"}));
  // Nothing is selected yet, so adding is the only thing possible.
  EXPECT_EQ(Boutons(), u"100");

  // The first answer is added without its spaces, the second is the same word in capitals and the
  // third is blank, so three questions add a single word.
  TRepondeurBoites repondeur({Taper(u"  mot "), Taper(u"MOT"), Taper(u"   ")});
  f->BtnAddClick(f->BtnAdd);
  EXPECT_EQ(Mots(), (std::vector<String>{u"Varnelle", u"Quorlin", u"mot"}));
  EXPECT_EQ(Choisis(), std::vector<int32_t>{2});
  EXPECT_EQ(Boutons(), u"111");
  f->BtnAddClick(f->BtnAdd);
  f->BtnAddClick(f->BtnAdd);
  EXPECT_EQ(Mots(), (std::vector<String>{u"Varnelle", u"Quorlin", u"mot"}));
  ASSERT_EQ(repondeur.ReponsesJouees(), 3u);
  EXPECT_EQ(repondeur.Vues()[0].Caption, u"Ajouter un mot dans le dictionnaire personnalisé");

  f->BtnOKClick(f->BtnOK);
  EXPECT_EQ(f->ModalResult(), mrOk);
  // The file was read with CR LF and no byte order mark; it is written with the mark and plain LF,
  // its header line still first.
  EXPECT_EQ(Fichier("fr-FR"), "\xEF\xBB\xBF#LID 1036\nVarnelle\nQuorlin\nmot\n");
  EXPECT_EQ(Fichier("de-DE"), "Straße\n");  // unchanged, not written
  // The header stays out of the words, in memory as on disk.
  EXPECT_EQ(f->Dico()->FileLines, (std::vector<String>{u"Varnelle", u"Quorlin", u"mot"}));
  Ouvrir();
  EXPECT_EQ(Mots(), (std::vector<String>{u"Varnelle", u"Quorlin", u"mot"}));
}

TEST_F(EditeurDictionnaires, RenommerUnMot) {
  CreerLangue("fr-FR", "Varnelle\nQuorlin\n");
  InstallerCorrecteur();
  auto* f = Ouvrir();
  f->LBWords->SetSelected(1, true);
  // The selection is set by code, so the click handler is called by hand to bring the buttons up
  // to date.
  f->LBWordsClick(f->LBWords);
  EXPECT_EQ(Boutons(), u"111");
  // Other capitals, a blank answer, a word already there, the question
  // closed (its default, the word itself): nothing.
  TRepondeurBoites repondeur({Taper(u"QUORLIN"), Taper(u" "), Taper(u"varnelle"), TRepondeurBoites::Fermeture(),
                              Taper(u" Roduruziva ")});
  // Each call uses up one answer, and none of these four may mark the dictionary as modified; the
  // fifth answer is left for the call below.
  for (int i = 0; i < 4; ++i) f->BtnModClick(f->BtnMod);
  EXPECT_EQ(Mots(), (std::vector<String>{u"Varnelle", u"Quorlin"}));
  EXPECT_FALSE(f->Dico()->Modified);
  f->BtnModClick(f->BtnMod);
  // The new word loses its outer spaces and takes the place of the old one, at index 1, instead of
  // going to the end.
  EXPECT_EQ(Mots(), (std::vector<String>{u"Varnelle", u"Roduruziva"}));
  EXPECT_EQ(f->Dico()->FileLines, Mots());
  EXPECT_EQ(Choisis(), std::vector<int32_t>{1});
  EXPECT_TRUE(f->Dico()->Modified);
  EXPECT_EQ(repondeur.Vues()[0].Caption, u"Modifier le mot du dictionnaire personnalisé");
}

TEST_F(EditeurDictionnaires, SupprimerChoisitLeMotQuiSuit) {
  CreerLangue("fr-FR", "m0\nm1\nm2\nm3\nm4\nm5\n");
  InstallerCorrecteur();
  auto* f = Ouvrir();
  f->LBWords->SetSelected(2, true);
  f->LBWords->SetSelected(5, true);
  f->LBWordsClick(f->LBWords);
  // Two words are selected: they can be deleted together, but modifying needs exactly one.
  EXPECT_EQ(Boutons(), u"101");
  f->BtnDelClick(f->BtnDel);
  EXPECT_EQ(Mots(), (std::vector<String>{u"m0", u"m1", u"m3", u"m4"}));
  EXPECT_EQ(f->Dico()->FileLines, Mots());
  // Removing 2 and 5 moves "m3" to index 2: the selection goes to the word that followed the first
  // one deleted, and being single it allows modifying again.
  EXPECT_EQ(Choisis(), std::vector<int32_t>{2});
  EXPECT_EQ(Boutons(), u"111");
  // The keys the form sees first: Ctrl+A then Delete empties the list.
  uint16_t a = u'A';
  f->QLSkinFormKeyUp(f, a, {ssCtrl});
  uint16_t suppr = VK_DELETE;
  f->QLSkinFormKeyUp(f, suppr, {});
  EXPECT_TRUE(Mots().empty());
  EXPECT_FALSE(f->LBWords->Enabled());
  EXPECT_EQ(f->LBWords->Color(), GetCouleurFondSaisie(true));
  EXPECT_EQ(Boutons(), u"100");
}

TEST_F(EditeurDictionnaires, AnnulerNEcritRien) {
  CreerLangue("fr-FR", "Varnelle\n");
  InstallerCorrecteur();
  auto* f = Ouvrir();
  f->LBWords->SetSelected(0, true);
  f->BtnDelClick(f->BtnDel);
  f->BtnCancel->Click();
  EXPECT_EQ(f->ModalResult(), mrCancel);
  // The deletion stayed in memory: the file has not even gained the byte order mark that writing
  // adds. The form opened next reads the word back.
  EXPECT_EQ(Fichier("fr-FR"), "Varnelle\n");
  Ouvrir();
  EXPECT_EQ(Mots(), std::vector<String>{u"Varnelle"});
}

TEST_F(EditeurDictionnaires, EcritureImpossibleLaFicheResteEtLEnteteNeDoublePas) {
  CreerLangue("fr-FR", "#LID 1036\nVarnelle\n");
  InstallerCorrecteur();
  auto* f = Ouvrir();
  // Marked by hand, since OK leaves an unmodified dictionary unwritten and the failure could not
  // happen.
  f->Dico()->Modified = true;
  const String chemin = f->Dico()->FilePath;
  // The folder "absent" does not exist, so the file cannot be created.
  f->Dico()->FilePath = Dossier.CheminChaine() + u"/absent/default.dic";
  EXPECT_THROW(f->BtnOKClick(f->BtnOK), EFCreateError);
  EXPECT_EQ(f->ModalResult(), mrNone);
  // The header belongs to the file and not to the words; a failed write must not leave it among
  // them, or the second attempt would write it twice.
  EXPECT_EQ(f->Dico()->FileLines, std::vector<String>{u"Varnelle"});
  f->Dico()->FilePath = chemin;
  f->BtnOKClick(f->BtnOK);
  EXPECT_EQ(Fichier("fr-FR"), "\xEF\xBB\xBF#LID 1036\nVarnelle\n");
}

TEST_F(EditeurDictionnaires, SansCorrecteurNiDictionnaire) {
  const struct {
    bool Inactif;
    const char16_t* Message;
  } cas[] = {{false, u"Il n'y a pas de correcteur orthographique chargé"},
             {true, u"Il n'y a pas de dictionnaires recensés"}};
  for (const auto& k : cas) {
    // Each case expects exactly one message, so the one from the previous case is cleared.
    Messages->Vus.clear();
    // The order of the cases matters: the first needs no checker at all, the second installs one
    // that has no dictionaries.
    if (k.Inactif) TSpellQuorlin::Init(Nouveau<TWineQuorlinSpellChecker>());
    auto* f = Ouvrir();
    EXPECT_EQ(TextesMessages(), std::vector<String>{k.Message});
    EXPECT_EQ(f->CBDictNames->Count(), 0);
    // The form stays usable without a dictionary, so its handlers have to accept a null one; OK
    // then has nothing to write and still closes with mrOk.
    EXPECT_EQ(f->Dico(), nullptr);
    EXPECT_EQ(Boutons(), u"000");
    // The keys find nothing to act on.
    for (uint16_t touche : {uint16_t(VK_INSERT), uint16_t(VK_DELETE), uint16_t(VK_F2)}) {
      uint16_t t = touche;
      f->QLSkinFormKeyUp(f, t, {});
    }
    f->BtnOKClick(f->BtnOK);
    EXPECT_EQ(f->ModalResult(), mrOk);
  }
}

} // namespace QuorlinTest::FicheEditCustomDictsTest
