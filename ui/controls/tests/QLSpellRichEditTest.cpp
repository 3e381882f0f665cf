// The spell-checking rich edit's spelling, typed into and right-clicked as
// a user would, on the manual clock, with a scripted checker: when passes
// run, what they mark, the word menu and the settings popup.
#include "common/foundation/UtilitairesHote.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSpellRichEdit.h"
#include "ui/controls/tests/support/CorrecteurEssai.h"
#include "ui/controls/tests/support/MessagesEssai.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace QuorlinTest::QLSpellRichEditTest {

using namespace Quorlin;

// A scripted checker that knows one misspelling and three languages, with messages recorded and
// answered by the test. The clock is manual, so a pass runs when the test moves the time and not
// before.
class SpellRichEdit : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FCorrecteur = Nouveau<TCorrecteurEssai>();
    // The one wrong word, with its suggestions in the order the menu must show them.
    FCorrecteur->Fautes[u"erreurr"] = {u"erreur", u"erreurs"};
    FCorrecteur->AjouterDico(u"fr-FR", u"Français", true);
    FCorrecteur->AjouterDico(u"en-US", u"Anglais");
    FCorrecteur->AjouterDico(u"de-DE", u"Allemand");
    FInstalle.emplace(FCorrecteur.Get());
    FMessages = Nouveau<TMessagesVus>();
    FPile = Nouveau<TPileGestionMessageSimple>(FMessages.Get());
    // The control's messages and questions reach FMessages through this registry, which also gives
    // back the answers a test prepares.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, FPile.Get());
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 420, 260);
    FEdit = Nouveau<TQLSpellRichEdit>(FForme);
    FEdit->SetParent(FForme);
    FEdit->SetBounds(10, 10, 300, 120);
  }
  // The menu goes first, then the checker. The registry outlives a test: left filled, it would
  // offer this test's message stack to the next one.
  void TearDown() override {
    FermerMenu();
    Application->ProcessMessages();
    FInstalle.reset();
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TEssaiIhm::TearDown();
  }
  // Shown and focused, the pass that the window's creation asked for done.
  void Montrer() {
    FForme->Show();
    Application->ProcessMessages();
    FEdit->SetFocus();
    Application->ProcessMessages();
    THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  }
  // Typed, then checked.
  void Saisir(const String& ATexte) {
    TaperTexte(FEdit, ATexte);
    THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  }
  // A point on the character at that position, in the window.
  TPoint Sur(int32_t APosition) const {
    const TPoint p = FEdit->PositionCaractere(APosition);
    return {p.X + 2, p.Y + 4};
  }
  static std::vector<std::string> Libelles() {
    std::vector<TElementMenuMontre> elements;
    TPoint ecran;
    std::vector<std::string> r;
    // No menu shown gives an empty list, which is how the tests check that none opened.
    if (!MenuMontre(elements, ecran)) return r;
    for (const auto& e : elements) r.push_back(e.Libelle);
    return r;
  }
  // The menu's entries as the user reads them.
  std::vector<std::string> MenuSur(int32_t APosition) {
    FermerMenu();
    DemanderMenuContextuel(FEdit, Sur(APosition));
    return Libelles();
  }
  // Searches depth first: an entry, then all that is under it, then the next one. Null when no
  // caption matches exactly.
  static TMenuItem* Entree(TMenuItem* AParent, const String& ACaption) {
    for (int32_t i = 0; i < AParent->Count(); ++i) {
      if (AParent->Items(i)->Caption() == ACaption) return AParent->Items(i);
      if (TMenuItem* e = Entree(AParent->Items(i), ACaption)) return e;
    }
    return nullptr;
  }

  TRef<TCorrecteurEssai> FCorrecteur;
  std::optional<TCorrecteurInstalle> FInstalle;
  TRef<TMessagesVus> FMessages;
  TRef<IPileGestionMessageSimple> FPile;
  TForm* FForme = nullptr;
  TQLSpellRichEdit* FEdit = nullptr;
};

// The entries a word adds nothing to.
const std::vector<std::string> KEntreesTexte{"-",       "Annuler",   "-", "Couper", "Copier", "Coller",
                                             "Supprimer", "-", "Sélectionner tout", "-",
                                             "Afficher le correcteur avancé"};

// Each keystroke restarts the 500 ms wait. At 400 ms apart none runs out while typing; after the
// last one, 400 + 99 is still too early and one more millisecond starts the single pass.
TEST_F(SpellRichEdit, UnePasseCinqCentsMillisecondesApresLaDerniereModificationSurToutLeTexte) {
  Montrer();
  const int avant = FCorrecteur->Verifications;
  for (char16_t c : String(u"erreurr, une erreurr")) {
    TaperCaractere(FEdit, c);
    THorlogeIhm::Avancer(400);
  }
  EXPECT_EQ(FCorrecteur->Verifications, avant);
  THorlogeIhm::Avancer(99);
  EXPECT_EQ(FCorrecteur->Verifications, avant);
  THorlogeIhm::Avancer(1);
  EXPECT_EQ(FCorrecteur->Verifications, avant + 1);
  ASSERT_EQ(FEdit->Erreurs().size(), 2u);
  EXPECT_EQ(FEdit->Erreurs()[0].Start, 0u);
  // "erreurr" fills 0 to 6, then come the comma, a blank, "une" and a blank, so the second one
  // starts at 13.
  EXPECT_EQ(FEdit->Erreurs()[1].Start, 13u);
  // Nothing more until the text changes.
  THorlogeIhm::Avancer(5000);
  EXPECT_EQ(FCorrecteur->Verifications, avant + 1);
}

// Any one of the three conditions stops the passes. Each case is undone at the start of the next
// round, so it is tested alone.
TEST_F(SpellRichEdit, AucunePasseSansCorrecteurActifNiVerificationDemandee) {
  struct TCas {
    const char* Nom;
    std::function<void()> Preparer;
  };
  const TCas cas[] = {
      {"correcteur désactivé", [this] { FCorrecteur->Actif = false; }},
      {"vérification du contrôle coupée", [this] { FEdit->SetSpellCheckingQuorlin(false); }},
      {"aucun correcteur", [this] { FInstalle.reset(); }},
  };
  Montrer();
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Needed after the round that removed the checker; in the others it replaces the installation
    // in place.
    FInstalle.emplace(FCorrecteur.Get());
    FCorrecteur->Actif = true;
    FEdit->SetSpellCheckingQuorlin(true);
    c.Preparer();
    const int avant = FCorrecteur->Verifications;
    TaperTexte(FEdit, u" erreurr");
    // Four times the usual wait, so a pass that was merely late would show too.
    THorlogeIhm::Avancer(2000);
    EXPECT_EQ(FCorrecteur->Verifications, avant);
    // The text commands still work; the dialog is not offered.
    std::vector<std::string> attendu(KEntreesTexte.begin(), KEntreesTexte.end() - 1);
    EXPECT_EQ(MenuSur(1), attendu);
  }
}

// Marks are kept beside the text: putting them on fires no OnChange and adds no undo step, so the
// user's history holds what was typed and nothing else.
TEST_F(SpellRichEdit, MarquesSurChaqueErreurHorsDuTexteEtDeSonHistorique) {
  Montrer();
  TaperTexte(FEdit, u"Bonjour erreurr le le chat");
  int changes = 0;
  // Set after the typing, so that it counts what the pass itself would cause.
  FEdit->OnChange = [&](TObjet*) { ++changes; };
  const int32_t annulations = FEdit->NombreAnnulations();
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  // "erreurr" is at 8, the first "le" at 16 and the repeated one at 19; the mark goes on the
  // repetition.
  const std::vector<TMarqueTexte> attendues{{8, 7, smOndulation, TColor(0x0000FF)},
                                            {19, 2, smPointille, TColor(0xFF00FF)}};
  EXPECT_EQ(FEdit->Marques(), attendues);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(FEdit->NombreAnnulations(), annulations);
  EXPECT_EQ(FEdit->Text(), u"Bonjour erreurr le le chat");

  // On the screen: red under the misspelt word only, magenta under the
  // repetition only.
  Application->ProcessMessages();
  auto image = Capturer(FEdit);
  // Three pixels more than the line, to take in the underlines drawn below the letters.
  const int32_t haut = FEdit->PositionCaractere(0).Y, bas = haut + FEdit->HauteurLigne() + 3;
  // The boxes start reversed, left beyond right, so the ASSERT_LT checks fail if no pixel of the
  // colour was found.
  TRect rouge{9999, 0, -1, 0}, magenta{9999, 0, -1, 0};
  for (int32_t y = haut; y < bas; ++y)
    for (int32_t x = 0; x < image->Width(); ++x) {
      const TColor c = image->Pixel(x, y);
      // Both need strong red and weak green; blue alone tells red from magenta. The margins let in
      // blended pixels and leave out dark text.
      const bool r = GetRValue(c) > 180 && GetGValue(c) < 110 && GetBValue(c) < 110;
      const bool m = GetRValue(c) > 180 && GetGValue(c) < 110 && GetBValue(c) > 180;
      TRect& boite = r ? rouge : magenta;
      if (!r && !m) continue;
      boite.Left = std::min(boite.Left, x);
      boite.Right = std::max(boite.Right, x + 1);
    }
  ASSERT_LT(rouge.Left, rouge.Right);
  ASSERT_LT(magenta.Left, magenta.Right);
  EXPECT_GE(rouge.Left, FEdit->PositionCaractere(8).X);
  EXPECT_LE(rouge.Right, FEdit->PositionCaractere(15).X + 1);
  // Three quarters of the word at least: a few stray red pixels inside its bounds would not be
  // enough.
  EXPECT_GT(rouge.Right - rouge.Left, (FEdit->PositionCaractere(15).X - FEdit->PositionCaractere(8).X) * 3 / 4);
  EXPECT_GE(magenta.Left, FEdit->PositionCaractere(19).X);
  EXPECT_LE(magenta.Right, FEdit->PositionCaractere(21).X + 1);

  // A failing check leaves them as they were.
  FCorrecteur->Charge = false;
  TaperTexte(FEdit, u"!");
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  EXPECT_EQ(FEdit->Marques(), attendues);
}

// The menu on a misspelt word has three parts in order: adding it, the usual entries, then a dash
// and the suggestions.
TEST_F(SpellRichEdit, MotMalOrthographieAjoutAuDictionnaireEtSuggestionsEnFinDeMenu) {
  Montrer();
  Saisir(u"Bonjour erreurr le chat");
  std::vector<std::string> attendu{"Ajouter au dictionnaire"};
  attendu.insert(attendu.end(), KEntreesTexte.begin(), KEntreesTexte.end());
  attendu.insert(attendu.end(), {"-", "erreur", "erreurs"});
  EXPECT_EQ(MenuSur(10), attendu);
  EXPECT_EQ(FEdit->MotMenu(), u"erreurr");
  // Chosen, a suggestion takes exactly the word's place, the caret after it.
  ASSERT_TRUE(ChoisirDansMenu("erreurs"));
  Application->ProcessMessages();
  EXPECT_EQ(FEdit->Text(), u"Bonjour erreurs le chat");
  // The word started at 8 and its replacement has 7 letters, hence 15, with nothing selected.
  EXPECT_EQ(FEdit->SelStart(), 15);
  EXPECT_EQ(FEdit->SelLength(), 0);

  // The word added is no error at the next pass.
  FEdit->SetSelStart(99);
  Saisir(u" erreurr");
  ASSERT_EQ(FEdit->Erreurs().size(), 1u);
  EXPECT_EQ(MenuSur(26)[0], "Ajouter au dictionnaire");
  ASSERT_TRUE(ChoisirDansMenu("Ajouter au dictionnaire"));
  Application->ProcessMessages();
  EXPECT_EQ(FCorrecteur->Ajoutes, std::vector<String>{u"erreurr"});
  // Adding the word does not clear its mark by itself here: the next pass does, no longer finding
  // an error.
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  EXPECT_TRUE(FEdit->Erreurs().empty());
  EXPECT_TRUE(FEdit->Marques().empty());
}

// A repeated word gets its own first entry and no suggestions at the end. Position 4 is in the
// second "le"; the blanks on both sides of it stay.
TEST_F(SpellRichEdit, MotRepeteEffaceSansLesBlancsAutour) {
  Montrer();
  Saisir(u"le le chat");
  std::vector<std::string> attendu{"Effacer mot dupliqué"};
  attendu.insert(attendu.end(), KEntreesTexte.begin(), KEntreesTexte.end());
  EXPECT_EQ(MenuSur(4), attendu);
  ASSERT_TRUE(ChoisirDansMenu("Effacer mot dupliqué"));
  Application->ProcessMessages();
  EXPECT_EQ(FEdit->Text(), u"le  chat");
}

// The words fill 2 to 8 and 10 to 16, blanks following from 17. The selection from 2 to 11 covers
// the first word and the start of the second, and the click at 5 falls inside it.
TEST_F(SpellRichEdit, SansMotSousLaSourisLesSeulesEntreesDuTexte) {
  struct TCas {
    const char* Nom;
    int32_t Debut, Longueur, Clic;
  };
  // "a" is one letter; a selection over two words is left as it is.
  const TCas cas[] = {{"mot d'une lettre", 0, 0, 0}, {"deux mots sélectionnés", 2, 10, 5}, {"blancs", 0, 0, 18}};
  Montrer();
  Saisir(u"a erreurr erreurr       ");
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FEdit->SetSelStart(c.Debut);
    FEdit->SetSelLength(c.Longueur);
    FCorrecteur->SuggestionsDemandees.clear();
    EXPECT_EQ(MenuSur(c.Clic), KEntreesTexte);
    // The checker is not even asked for suggestions, and opening the menu leaves the selection as
    // it was.
    EXPECT_TRUE(FCorrecteur->SuggestionsDemandees.empty());
    EXPECT_EQ(FEdit->MotMenu(), u"");
    EXPECT_EQ(FEdit->SelLength(), c.Longueur);
  }
}

TEST_F(SpellRichEdit, ToucheMenuAvecSelectionLeMotAuDebutLeMenuAuCurseur) {
  Montrer();
  Saisir(u"Bonjour erreurr le chat");
  FEdit->SetSelStart(8);
  FEdit->SetSelLength(3);
  // The last argument makes it the menu key and not the mouse. The point {4, 4} plays no part in
  // the result: the word comes from the start of the selection and the menu opens at its end, 8 +
  // 7 = 15.
  DemanderMenuContextuel(FEdit, {4, 4}, true);
  std::vector<TElementMenuMontre> elements;
  TPoint ecran;
  ASSERT_TRUE(MenuMontre(elements, ecran));
  EXPECT_EQ(elements.back().Libelle, "erreurs");
  EXPECT_EQ(FEdit->MotMenu(), u"erreurr");
  // Where the word ends, below the top of its line.
  const TPoint caret = FEdit->ClientToScreen(FEdit->PositionCaractere(15));
  EXPECT_EQ(ecran.X, caret.X);
  EXPECT_EQ(ecran.Y, caret.Y);
}

// Read-only or disabled, the edit opens no menu even on a misspelt word. Both properties are put
// back after each case so the second is tested alone.
TEST_F(SpellRichEdit, LectureSeuleOuInactifAucunMenuPropre) {
  const std::function<void(TQLSpellRichEdit*)> cas[] = {[](TQLSpellRichEdit* E) { E->SetReadOnly(true); },
                                                        [](TQLSpellRichEdit* E) { E->SetEnabled(false); }};
  Montrer();
  Saisir(u"Bonjour erreurr");
  for (const auto& preparer : cas) {
    preparer(FEdit);
    EXPECT_TRUE(MenuSur(10).empty());
    FEdit->SetReadOnly(false);
    FEdit->SetEnabled(true);
  }
}

TEST_F(SpellRichEdit, CorrecteurAvanceOffertSaufAuDialogueEtAvecUnCompteurPropre) {
  Montrer();
  Saisir(u"Bonjour erreurr");
  const auto offert = [&] {
    const auto l = MenuSur(10);
    return std::find(l.begin(), l.end(), "Afficher le correcteur avancé") != l.end();
  };
  EXPECT_TRUE(offert());
  FEdit->SetAvecCorrecteurAvance(false);
  EXPECT_FALSE(offert());
  // Allowed again first, so that the handler is the one reason left for the entry to go. The
  // handler does nothing: being set is enough.
  FEdit->SetAvecCorrecteurAvance(true);
  FEdit->OnCountChar = [](TObjet*, const String&, TCountCharInfo&) {};
  EXPECT_FALSE(offert());
}

TEST_F(SpellRichEdit, BoutonDesParametresLanguesDuCorrecteurEtReactivation) {
  Montrer();
  const TRect r = FEdit->RectBoutonParametres();
  ASSERT_FALSE(r.IsEmpty());
  const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  // The menu is read after the press and the release, a full click. Any menu still open is closed
  // before, so an empty list means that this click opened none.
  const auto cliquerBouton = [&] {
    FermerMenu();
    Cliquer(FEdit, centre, mbLeft);
    Cliquer(FEdit, centre, mbLeft, TGenreClic::Relache);
    return Libelles();
  };
  EXPECT_EQ(cliquerBouton(), (std::vector<std::string>{"Dictionnaires personnalisés", "Dictionnaire actif"}));
  TMenuItem* langues = Entree(FEdit->MenuParametres()->Items(), u"Dictionnaire actif");
  ASSERT_TRUE(langues);
  ASSERT_EQ(langues->Count(), 3);
  // The dictionary added with true in SetUp gets the mention, and is the one checked at the start.
  EXPECT_EQ(langues->Items(0)->Caption(), u"Français (par défaut)");
  EXPECT_TRUE(langues->Items(0)->Checked());
  EXPECT_FALSE(langues->Items(1)->Checked());

  // A language that does not load: the message, the mark where it was.
  FermerMenu();
  // The choice fails: one message naming the language, and both the check mark and the checker's
  // language stay on French.
  langues->Items(2)->Click();
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte, TGenHTML::SpellCheckerNotSupported(u"Allemand", u""));
  EXPECT_TRUE(langues->Items(0)->Checked());
  EXPECT_EQ(FCorrecteur->Langue, u"fr-FR");
  // One that does: checked, and the text checked again.
  const int avant = FCorrecteur->Verifications;
  langues->Items(1)->Click();
  EXPECT_EQ(FCorrecteur->Langue, u"en-US");
  EXPECT_TRUE(langues->Items(1)->Checked());
  EXPECT_FALSE(langues->Items(0)->Checked());
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiVerificationMs);
  EXPECT_EQ(FCorrecteur->Verifications, avant + 1);

  // Switched off: the button asks to switch it on again.
  FCorrecteur->Actif = false;
  FMessages->Vus.clear();
  // The answers are given in advance. No leaves the checker off and opens nothing; yes switches it
  // on and the same click goes on to open the menu.
  FMessages->Reponses = {KReponseNon};
  EXPECT_TRUE(cliquerBouton().empty());
  FMessages->Reponses = {KReponseOui};
  EXPECT_FALSE(cliquerBouton().empty());
  ASSERT_EQ(FMessages->Vus.size(), 2u);
  EXPECT_EQ(FMessages->Vus[1].Texte, u"Le correcteur orthographique a été désactivé.<br />Souhaitez-vous le réactiver ?");
  // One activation for two questions: the refusal did not call the checker.
  EXPECT_EQ(FCorrecteur->Activations, std::vector<bool>{true});
}

// Hiding the count removes the footer and the button with it, so the settings must stay reachable
// from the text's own menu, at its head.
TEST_F(SpellRichEdit, SansCompteurLesParametresPassentDansLeMenuDuTexte) {
  FEdit->SetShowCharCount(false);
  Montrer();
  EXPECT_TRUE(FEdit->RectBoutonParametres().IsEmpty());
  Saisir(u"Bonjour");
  const auto l = MenuSur(2);
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "Paramètres des dictionnaires");
  TMenuItem* parametres = Entree(FEdit->MenuContextuelControle()->Items(), u"Paramètres des dictionnaires");
  ASSERT_TRUE(parametres);
  std::vector<String> sous;
  for (int32_t i = 0; i < parametres->Count(); ++i)
    if (parametres->Items(i)->Visible()) sous.push_back(parametres->Items(i)->Caption());
  EXPECT_EQ(sous, (std::vector<String>{u"Dictionnaires personnalisés", u"Dictionnaire actif"}));
  // The entries were moved and not copied: the settings popup is left empty.
  EXPECT_EQ(FEdit->MenuParametres()->Items()->Count(), 0);
}

TEST_F(SpellRichEdit, UneAdresseCliqueeSOuvreParLOuvreurDUrl) {
  std::vector<String> ouvertes;
  // Replaces the program's way of opening an address, so the test collects addresses and no
  // browser starts. The previous opener is returned, and put back below because this one refers to
  // a local list.
  const TOuvreurUrl avant = DefinirOuvreurUrl([&](const String& A) {
    ouvertes.push_back(A);
    return true;
  });
  Montrer();
  Saisir(u"Voir www.exemple.fr ou https://a.fr/b.");
  ASSERT_EQ(FEdit->Liens().size(), 2u);
  // The first address fills 4 to 17 and the second 22 to 35, so 8 and 27 fall inside them. The
  // full stop at 36 is not part of the link.
  for (int32_t position : {8, 27}) {
    Cliquer(FEdit, Sur(position), mbLeft);
    Cliquer(FEdit, Sur(position), mbLeft, TGenreClic::Relache);
  }
  DefinirOuvreurUrl(avant);
  // Without its scheme, a web page's address.
  EXPECT_EQ(ouvertes, (std::vector<String>{u"http://www.exemple.fr", u"https://a.fr/b"}));
}

} // namespace QuorlinTest::QLSpellRichEditTest
