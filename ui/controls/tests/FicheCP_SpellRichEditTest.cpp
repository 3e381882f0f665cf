// The rich-edit correction dialog run through its instantiator as a caller
// runs it, with a scripted checker and the manual clock moved one
// millisecond at each idle pass of its wait; scripted steps act on it as the
// user would.
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/FicheCP_SpellRichEdit.h"
#include "ui/controls/InstanciateurSpellRichEditDialog.h"
#include "ui/controls/QLSpellRichEdit.h"
#include "ui/controls/tests/support/CorrecteurEssai.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/PiloteCorrection.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace QuorlinTest::FicheCP_SpellRichEditTest {

using namespace Quorlin;

// The current error selected in the dialog's edit.
bool SurErreur(TFormSpellRichEdit* D, int32_t ADebut, int32_t ALongueur) {
  // The timer must be off as well: while it is enabled the dialog has yet to move on, and a step
  // acting then could hit a selection about to change.
  return D->Visible() && D->RichEditCorrecteurSaisie->SelStart() == ADebut &&
         D->RichEditCorrecteurSaisie->SelLength() == ALongueur && !D->NextTimer->Enabled();
}

// Runs the dialog for real: Executer returns once the dialog is done, so a test builds its
// TPiloteCorrection first and the pilot plays the steps during the wait. A step returns false
// until the dialog is in the state it expects, then acts and returns true, which hands over to the
// next step. Results are checked after Executer, starting with Bloque, since a script that got
// stuck makes the other values meaningless.
class FicheCorrection : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FCorrecteur = Nouveau<TCorrecteurEssai>();
    // The lists are in the order the dialog shows them, and the first suggestion is the one
    // selected at the start, so the order decides what a plain click on the apply button writes.
    FCorrecteur->Fautes[u"erreurr"] = {u"erreur", u"erreurs"};
    FCorrecteur->Fautes[u"fautte"] = {u"faute"};
    FInstalle.emplace(FCorrecteur.Get());
    FMessages = Nouveau<TMessagesVus>();
    FPile = Nouveau<TPileGestionMessageSimple>(FMessages.Get());
    // The dialog finds the message stack through this dictionary; its messages are then recorded
    // in FMessages and answered from there instead of opening a box.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, FPile.Get());
    FInstanciateur = Nouveau<TInstanciateurRichEditDialog>();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 200);
    FForme->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    // The instantiator and the checker go before the extensions are finalised, and the base class,
    // which SetUp started first, closes last.
    FInstanciateur = nullptr;
    FInstalle.reset();
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TEssaiIhm::TearDown();
  }
  // The dialog on a text for the form, beside (200, 100)-(300, 150).
  bool Executer(const String& ATexte, String& ACorrige, int32_t AMode, const TOnValiderCorrection& AValider = nullptr,
                int32_t AMax = 0) {
    // AMax is the greatest length allowed for the text, and its default 0 sets no limit. The
    // callback counts in FAffichages how often the dialog reports being shown.
    return FInstanciateur->Executer(FForme, AMax, Rect(200, 100, 300, 150), 0, 2, ATexte, ACorrige, nullptr, AValider,
                                    [this](TObjet*) { ++FAffichages; }, AMode);
  }
  static std::vector<String> Liste(TFormSpellRichEdit* D) { return D->ListboxSuggestions->Items(); }

  TRef<TCorrecteurEssai> FCorrecteur;
  std::optional<TCorrecteurInstalle> FInstalle;
  TRef<TMessagesVus> FMessages;
  TRef<IPileGestionMessageSimple> FPile;
  TRef<TInstanciateurRichEditDialog> FInstanciateur;
  TForm* FForme = nullptr;
  int FAffichages = 0;
};

// In mode 0 a text without errors comes straight back with a true result: no step is scripted, and
// the display callback must not have run.
TEST_F(FicheCorrection, ModeZeroSansErreurRendLeTexteSansJamaisSeMontrer) {
  TPiloteCorrection pilote({});
  String corrige;
  EXPECT_TRUE(Executer(u"Bonjour le chat", corrige, 0));
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_EQ(corrige, u"Bonjour le chat");
  EXPECT_EQ(FAffichages, 0);
  EXPECT_FALSE(TPiloteCorrection::Dialogue());
}

TEST_F(FicheCorrection, ModeZeroSeMontreSurUneErreur) {
  TPiloteCorrection pilote({[](TFormSpellRichEdit* D) {
                              // "Bonjour " takes 8 characters, so the 7 letters of "erreurr" start
                              // at 8.
                              if (!SurErreur(D, 8, 7)) return false;
                              D->BtnAppliquerCorrection->Click();
                              return true;
                            }});
  String corrige;
  EXPECT_TRUE(Executer(u"Bonjour erreurr", corrige, 0));
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_TRUE(pilote.Vu);
  EXPECT_EQ(FAffichages, 1);
  EXPECT_EQ(corrige, u"Bonjour erreur");
}

TEST_F(FicheCorrection, ModeUnSansErreurListeVideFermerRendLeTexte) {
  // Starts with a dummy entry, so that an empty list at the end shows that the step really read
  // it.
  std::vector<String> liste{u"?"};
  TPiloteCorrection pilote({[&](TFormSpellRichEdit* D) {
    if (!D->Visible()) return false;
    liste = Liste(D);
    D->BtnFermer->Click();
    return true;
  }});
  String corrige;
  // Mode 1 shows the dialog even without errors, and the text comes back without its outer spaces.
  EXPECT_TRUE(Executer(u"  Bonjour le chat ", corrige, 1));
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_TRUE(liste.empty());
  EXPECT_EQ(corrige, u"Bonjour le chat");
}

TEST_F(FicheCorrection, LaDerniereCorrectionAppliqueeFermeAvecOk) {
  // Both start false and are read inside the step, because the dialog is no longer there to ask
  // once Executer has returned.
  bool appliquer = false, ignorer = false;
  TPiloteCorrection pilote({[&](TFormSpellRichEdit* D) {
    if (!SurErreur(D, 8, 7)) return false;
    EXPECT_EQ(Liste(D), (std::vector<String>{u"erreur", u"erreurs"}));
    EXPECT_EQ(D->ListboxSuggestions->ItemIndex(), 0);
    appliquer = D->BtnAppliquerCorrection->Enabled();
    ignorer = D->BtnIgnoreAll->Enabled();
    // Takes the second suggestion, so the result "erreurs" shows that the selected entry is
    // applied and not simply the first. No step clicks BtnFermer: with no error left, the dialog
    // closes by itself.
    D->ListboxSuggestions->SetItemIndex(1);
    D->BtnAppliquerCorrection->Click();
    return true;
  }});
  String corrige;
  EXPECT_TRUE(Executer(u"Bonjour erreurr le chat", corrige, 1));
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_TRUE(appliquer);
  EXPECT_TRUE(ignorer);
  EXPECT_EQ(corrige, u"Bonjour erreurs le chat");
}

TEST_F(FicheCorrection, MotEnDoublonSupprimeParDoubleClicPuisLaSuite) {
  std::vector<String> liste;
  // Both start true, as the test expects a repeated word to leave these two buttons disabled.
  bool appliquer = true, ignorer = true;
  TPiloteCorrection pilote({[&](TFormSpellRichEdit* D) {
                              // The second "le" of "le le chat fautte" is the error: position 3,
                              // length 2.
                              if (!SurErreur(D, 3, 2)) return false;
                              liste = Liste(D);
                              appliquer = D->BtnAppliquerCorrection->Enabled();
                              ignorer = D->BtnIgnoreAll->Enabled();
                              EXPECT_EQ(D->ListboxSuggestions->Marque(0), TFormSpellRichEdit::KMarqueDoublon);
                              D->ListboxSuggestions->DblClick();
                              return true;
                            },
                            [](TFormSpellRichEdit* D) {
                              // Removing the word leaves the spaces on both sides of it, so the
                              // text is now "le  chat fautte" and "fautte" starts at 9 instead of
                              // 11. The result keeps the double space too.
                              if (!SurErreur(D, 9, 6)) return false;
                              D->ListboxSuggestions->SetFocus();
                              TaperTouche(D->ListboxSuggestions, VK_RETURN, {}, u"\r");
                              return true;
                            }});
  String corrige;
  EXPECT_TRUE(Executer(u"le le chat fautte", corrige, 1));
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_EQ(liste, std::vector<String>{u"Supprimer le mot en doublon"});
  EXPECT_FALSE(appliquer);
  EXPECT_FALSE(ignorer);
  EXPECT_EQ(corrige, u"le  chat faute");
}

TEST_F(FicheCorrection, IgnorerToutEtAjouterAuDictionnaire) {
  TPiloteCorrection pilote({[](TFormSpellRichEdit* D) {
                              if (!SurErreur(D, 0, 6)) return false;
                              D->BtnIgnoreAll->Click();
                              return true;
                            },
                            [](TFormSpellRichEdit* D) {
                              // "fautte" is also the last word, at 18. Ignoring all of them covers
                              // that one as well, so after "erreurr" at 10 is added to the
                              // dictionary no error is left and the dialog closes with the text
                              // unchanged.
                              if (!SurErreur(D, 10, 7)) return false;
                              D->BtnAdd->Click();
                              return true;
                            }});
  String corrige;
  EXPECT_TRUE(Executer(u"fautte et erreurr fautte", corrige, 1));
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_EQ(FCorrecteur->Ignores, std::vector<String>{u"fautte"});
  EXPECT_EQ(FCorrecteur->Ajoutes, std::vector<String>{u"erreurr"});
  EXPECT_EQ(corrige, u"fautte et erreurr fautte");
}

TEST_F(FicheCorrection, ValidationRefuseeLeDialogueResteEtRepartDeLaPremiereErreur) {
  int validations = 0;
  const TOnValiderCorrection valider = [&](ISpellRichEditDialog* ADialogue) {
    String texte;
    ADialogue->GetTexte(texte);
    EXPECT_EQ(texte, u"fautte et erreurr");
    // The first call gives 1 > 1, a refusal; the second gives 2 > 1, an agreement that lets the
    // dialog close.
    return ++validations > 1;
  };
  TPiloteCorrection pilote({[](TFormSpellRichEdit* D) {
                              if (!SurErreur(D, 0, 6)) return false;
                              // The user goes to the second word and closes.
                              D->RichEditCorrecteurSaisie->SetSelStart(10);
                              D->RichEditCorrecteurSaisie->SetSelLength(7);
                              D->BtnFermer->Click();
                              return true;
                            },
                            [&](TFormSpellRichEdit* D) {
                              // The user had selected the word at 10, yet after the refusal the
                              // selection is back at 0 with the suggestions of "fautte": the
                              // search starts again from the beginning of the text.
                              if (!SurErreur(D, 0, 6)) return false;
                              EXPECT_EQ(validations, 1);
                              EXPECT_EQ(Liste(D), std::vector<String>{u"faute"});
                              D->BtnFermer->Click();
                              return true;
                            }});
  String corrige;
  EXPECT_TRUE(Executer(u"fautte et erreurr", corrige, 1, valider));
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_EQ(pilote.EtapesFaites(), 2u);
  EXPECT_EQ(validations, 2);
}

TEST_F(FicheCorrection, RefusSansPlusAucuneErreurLeDialogueAttendLUtilisateur) {
  int validations = 0;
  // Refuses once, then accepts. The text has no error, so after the refusal there is nothing for
  // the dialog to go back to.
  const TOnValiderCorrection valider = [&](ISpellRichEditDialog*) { return ++validations > 1; };
  int passages = 0;
  TPiloteCorrection pilote({[](TFormSpellRichEdit* D) {
                              if (!D->Visible()) return false;
                              D->BtnFermer->Click();
                              return true;
                            },
                            [&](TFormSpellRichEdit* D) {
                              // Still there, not asking again on its own.
                              if (++passages < 50) return false;
                              EXPECT_EQ(validations, 1);
                              D->BtnFermer->Click();
                              return true;
                            }});
  String corrige;
  EXPECT_TRUE(Executer(u"Bonjour le chat", corrige, 1, valider));
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_EQ(pilote.EtapesFaites(), 2u);
  EXPECT_EQ(validations, 2);
}

TEST_F(FicheCorrection, TexteTropLongCoupeSeulementApresAccord) {
  // One answer for each attempt to close: the first refuses the cut and keeps the dialog open, the
  // second accepts it.
  FMessages->Reponses = {KReponseNon, KReponseOui};
  TPiloteCorrection pilote({[](TFormSpellRichEdit* D) {
                              if (!D->Visible()) return false;
                              D->BtnFermer->Click();
                              return true;
                            },
                            [](TFormSpellRichEdit* D) {
                              // Refused: the excess selected, the dialog open.
                              EXPECT_EQ(D->RichEditCorrecteurSaisie->SelStart(), 5);
                              EXPECT_EQ(D->RichEditCorrecteurSaisie->SelLength(), 3);
                              EXPECT_TRUE(D->Visible());
                              D->BtnFermer->Click();
                              return true;
                            }});
  String corrige;
  // With a limit of 5, "abc" counts 3, the line break 1 and "e" 1. The excess "fgh" therefore
  // starts at 5 and is 3 long, which is the selection the second step expects.
  EXPECT_TRUE(Executer(u"abc\r\nefgh", corrige, 1, nullptr, 5));
  EXPECT_FALSE(pilote.Bloque);
  ASSERT_EQ(FMessages->Vus.size(), 2u);
  EXPECT_EQ(FMessages->Vus[0].Texte, u"Le texte corrigé est plus long que le maximum autorisé, il va être tronqué");
  // A line break counts one.
  EXPECT_EQ(corrige, u"abc\r\ne");
}

TEST_F(FicheCorrection, EchangerLeTexteDuDialogueAffiche) {
  String ancien;
  // With no dialog shown there is no text to exchange, and the call says so by returning false.
  EXPECT_FALSE(FInstanciateur->EchangerTexte(u"x", ancien));
  bool echange = false;
  TPiloteCorrection pilote({[&](TFormSpellRichEdit* D) {
    if (!D->Visible()) return false;
    // Swaps in both directions: ancien receives the text the dialog held, and closing then returns
    // the new one.
    echange = FInstanciateur->EchangerTexte(u"nouveau texte", ancien);
    D->BtnFermer->Click();
    return true;
  }});
  String corrige;
  EXPECT_TRUE(Executer(u"premier texte", corrige, 1));
  EXPECT_TRUE(echange);
  EXPECT_EQ(ancien, u"premier texte");
  EXPECT_EQ(corrige, u"nouveau texte");
  EXPECT_FALSE(FInstanciateur->DialogueAffiche());
}

TEST_F(FicheCorrection, OuvertDepuisLeMenuDeLEditLeTexteCorrigeRevient) {
  // The edit's menu opens its dialog through this global, so it must be set before the menu is
  // asked for; it is cleared once the dialog has run.
  InstanciateurDialogueCorrection = FInstanciateur.Get();
  auto* edit = Nouveau<TQLSpellRichEdit>(FForme);
  edit->SetParent(FForme);
  edit->SetBounds(10, 10, 300, 120);
  Application->ProcessMessages();
  edit->SetFocus();
  TaperTexte(edit, u"Bonjour erreurr");
  int fins = 0;
  edit->OnEndEdit = [&](TObjet*) { ++fins; };
  // Lets the edit's own check run on the typed text before its menu is opened.
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  // Starts true, as the expected answer is false: the edit inside the dialog must not offer the
  // advanced corrector, which is the dialog already open.
  bool proprePropose = true;
  TRect place;
  TPiloteCorrection pilote({[&](TFormSpellRichEdit* D) {
    if (!SurErreur(D, 8, 7)) return false;
    proprePropose = D->RichEditCorrecteurSaisie->AvecCorrecteurAvance();
    place = D->BoundsRect();
    D->BtnAppliquerCorrection->Click();
    return true;
  }});
  // A point just inside the third character, within "Bonjour" and away from the error, so the menu
  // is the one of a correct word.
  const TPoint p = edit->PositionCaractere(2);
  DemanderMenuContextuel(edit, {p.X + 1, p.Y + 3});
  ASSERT_TRUE(ChoisirDansMenu("Afficher le correcteur avancé"));
  Application->ProcessMessages();
  InstanciateurDialogueCorrection = nullptr;
  EXPECT_FALSE(pilote.Bloque);
  EXPECT_EQ(edit->Text(), u"Bonjour erreur");
  EXPECT_FALSE(proprePropose);
  // Just right of the edit, centred on its height.
  const TPoint origine = edit->ClientOrigin();
  EXPECT_EQ(place.Left, origine.X + edit->Width());
  // Compares the middles: the top of each plus half its height, both halves rounded down.
  EXPECT_EQ(place.Top + place.Height() / 2, origine.Y + edit->Height() / 2);
  // Going through the dialog and getting the corrected text back does not count as the end of the
  // edit.
  EXPECT_EQ(fins, 0);
}

} // namespace QuorlinTest::FicheCP_SpellRichEditTest
