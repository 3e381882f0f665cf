// The password rules shown where a password is typed: the list's text for
// each set of rules and marks, the check's dialog, and the one-password
// window (blanks kept, blanks only refused).
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/settings/ContraintesMotDePasse.h"
#include "ui/controls/LabelLienPolitiqueMdP.h"

#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

namespace QuorlinTest::MotsDePasseTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using O = TypeOptionGenerationMotDePasse;

// Checks password rules at three levels: the HTML built from rule lines, the verdict and marks
// computed for a given password, and the dialog and window that use them. CreerLignes or
// LignesSansCoches produces the lines and ConstruireHTML turns them into text, which is compared
// whole with strings assembled by the small helpers below. The first two tests need no console;
// the last two run on the console fixture, where the window's button state must follow both typed
// fields.
const TypeOptionsGenerationMotDePasse KToutes{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                             O::OGMDP_AvecAuMoinsUnCaractereSpecial,
                                             O::OGMDP_AvecMelangeMinusculeMajuscule};

const String KTitre = u"<div>Le mot de passe doit :</div><table>";
// An unmarked row keeps an empty 22px cell where a marked row has its image, so the two kinds of
// list need separate expected strings.
String Ligne(const String& ATexte) { return u"<tr><td style=\"width: 22px;\"></td><td>" + ATexte + u"</td></tr>"; }
// A met rule gives CocheVerte, a missed one CocheCroixRouge. The window test at the end searches
// the HTML for that second name to detect a missed rule.
String LigneMarquee(bool AMet, const String& ATexte) {
  return String(u"<tr><td style=\"vertical-align: top;\"><img style=\"margin-left: 3px; margin-right: 3px;\" "
                u"resourceid=\"") +
         (AMet ? u"CocheVerte" : u"CocheCroixRouge") + u"\"/></td><td>" + ATexte + u"</td></tr>";
}

TEST(ListeContraintes, TexteSelonLesReglesDemandees) {
  struct TCas {
    const char* Nom;
    int32_t Taille;
    TypeOptionsGenerationMotDePasse Options;
    bool Interdites;
    bool Identique;
    String Attendu;
  };
  // A size of 0 leaves out the length row, and a false flag leaves out its row. The digit row
  // comes before the letter row although KToutes names the letter first: the order belongs to the
  // list, not to the option set.
  const TCas cas[] = {
      {"nothing asked: the title only", 0, {}, false, false, KTitre + u"</table>"},
      {"every rule, in the list's order", 12, KToutes, true, true,
       KTitre + Ligne(u"contenir au moins 12 caractères") + Ligne(u"contenir au moins un caractère numérique") +
           Ligne(u"contenir au moins une lettre") +
           Ligne(u"contenir au moins un caractère spécial <br/>(ni lettre, ni chiffre)") +
           Ligne(u"mélanger des minuscules et des majuscules") + Ligne(u"être différent du nom et de l'identifiant") +
           Ligne(u"être différent du mot de passe actuel") + u"</table>"},
      {"digits and the names only", 0, {O::OGMDP_AvecAuMoinsUnChiffre}, true, false,
       KTitre + Ligne(u"contenir au moins un caractère numérique") +
           Ligne(u"être différent du nom et de l'identifiant") + u"</table>"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The last argument selects rows without marks, so no password is needed here; the next test
    // passes true and expects images.
    EXPECT_EQ(TViewerContraintesMDP::ConstruireHTML(
                  c.Taille, TUtilitaireMotDePasseFrame::LignesSansCoches(c.Taille, c.Options, c.Interdites, c.Identique),
                  false),
              c.Attendu);
  }
}

TEST(ListeContraintes, MarquesDUneVerification) {
  struct TCas {
    const char* Nom;
    String MotDePasse;
    bool Valide;
    std::vector<bool> Marques;  // length, digit, letter, special, case, names
  };
  // The third case below differs from the second entry only by capitals. JDUPONT3!abcd has 13
  // characters, a digit, a sign and both cases, so the names rule alone makes it invalid.
  const std::vector<String> interdites{u"Dupont", u"Jdupont3!abcd"};
  const TCas cas[] = {
      {"too short, letters only", u"abc", false, {false, false, true, false, false, true}},
      {"everything met", u"Az3!rty-Uiop9", true, {true, true, true, true, true, true}},
      {"the login, case aside", u"JDUPONT3!abcd", false, {true, true, true, true, true, false}},
      {"digits and signs only", u"1234567890!!", false, {true, true, false, true, false, true}},
  };
  // Same order as Marques, since the loop pairs them by index. There is no row about the current
  // password because both flags passed to CreerLignes are false.
  const String textes[] = {u"contenir au moins 12 caractères",
                           u"contenir au moins un caractère numérique",
                           u"contenir au moins une lettre",
                           u"contenir au moins un caractère spécial <br/>(ni lettre, ni chiffre)",
                           u"mélanger des minuscules et des majuscules",
                           u"être différent du nom et de l'identifiant"};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    bool valide = false;
    const TLignesContraintes lignes =
        TUtilitaireMotDePasseFrame::CreerLignes(12, KToutes, c.MotDePasse, interdites, false, false, valide);
    EXPECT_EQ(valide, c.Valide);
    String attendu = KTitre;
    for (size_t i = 0; i < c.Marques.size(); ++i) attendu += LigneMarquee(c.Marques[i], textes[i]);
    EXPECT_EQ(TViewerContraintesMDP::ConstruireHTML(12, lignes, true), attendu + u"</table>");
  }
  // The rule against the current password follows what the caller compared.
  bool valide = true;
  // Size 0, no options and no forbidden names leave a single row, NouveauMDP. Its false mark alone
  // must turn valide, set to true beforehand, to false.
  TLignesContraintes lignes =
      TUtilitaireMotDePasseFrame::CreerLignes(0, {}, u"meme", {}, true, true, valide);
  EXPECT_FALSE(valide);
  EXPECT_EQ(lignes, (TLignesContraintes{{TLigneAAfficher::NouveauMDP, false}}));
}

// The dialog and the window need the console this fixture sets up, for instance
// InformationConsole(); the list tests above only compare values.
class SaisieMotDePasse : public TEssaiConsole {};

TEST_F(SaisieMotDePasse, DialogueDesReglesManquees) {
  TRepondeurBoites repondeur({TRepondeurBoites::Fermeture(), TRepondeurBoites::Fermeture()});
  // The cell's placeholder is never a password: refused with no dialog.
  EXPECT_FALSE(TUtilitaireMotDePasseFrame::VerifContraintesMessageQL(12, KToutes, KMotDePasseMasque, {}, false,
                                                                     false));
  EXPECT_TRUE(repondeur.Vues().empty());
  EXPECT_TRUE(TUtilitaireMotDePasseFrame::VerifContraintesMessageQL(12, KToutes, u"Az3!rty-Uiop9", {}, false, false));
  EXPECT_TRUE(repondeur.Vues().empty());
  // Az3! has a letter, a digit, a sign and both cases but only 4 of the 12 characters, so length
  // is the one rule missed. Vues() accumulates, so a size of 1 also confirms that the two earlier
  // calls opened nothing.
  EXPECT_FALSE(TUtilitaireMotDePasseFrame::VerifContraintesMessageQL(12, KToutes, u"Az3!", {}, false, false));
  ASSERT_EQ(repondeur.Vues().size(), 1u);
  EXPECT_EQ(repondeur.Vues()[0].Caption, u"Modification impossible");
  EXPECT_EQ(repondeur.Vues()[0].Boutons, TQLBDBoutons{QLBFermer});
}

TEST_F(SaisieMotDePasse, LesBlancsFontPartieDuMotDePasse) {
  struct TCas {
    const char* Nom;
    String Texte;
    String Confirmation;
    bool Active;
    TModalResult Resultat;
    bool LongueurMarqueeRouge;
  };
  // The minimum is 12. The first text has 14 characters with its blanks and 10 without, so it
  // passes only if they count. The blanks-only row is refused without any red mark: that refusal
  // is separate from the listed rules. The confirmation must match exactly, blanks included.
  const TCas cas[] = {
      // Long enough only with its blanks: sent with them.
      {"blanks around", u"  abcdefghij  ", u"  abcdefghij  ", true, mrOk, false},
      // Long enough, but no password at all.
      {"blanks only", u"              ", u"              ", false, mrNone, false},
      {"too short", u"abc", u"abc", false, mrNone, true},
      // Typed again otherwise, or not yet: not taken.
      {"confirmation differs", u"abcdefghijkl", u"abcdefghijkm", false, mrNone, false},
      {"confirmation blanks trimmed", u"  abcdefghij  ", u"abcdefghij", false, mrNone, false},
      {"no confirmation", u"abcdefghijkl", u"", false, mrNone, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new window for each case, without an owner, so the unique_ptr frees it and no typed text
    // carries over.
    std::unique_ptr<TFicheSaisirMotDePasse> fiche(Nouveau<TFicheSaisirMotDePasse>(nullptr));
    fiche->Initialiser({}, 12, 32, {u"Dupont"}, InformationConsole().Get());
    EXPECT_NE(fiche->Viewer()->HTML().find(u"être différent du nom et de l'identifiant"), String::npos);
    // Someone else's password: the link does not speak of "my account".
    ASSERT_TRUE(fiche->LabelLien());
    EXPECT_EQ(fiche->LabelLien()->Caption(), u"Comment choisir un mot de passe sûr ?");
    fiche->Show();
    // Nothing typed yet: nothing to validate.
    EXPECT_FALSE(fiche->BtnValider()->Enabled());
    fiche->EditTexte()->SetText(c.Texte);
    EXPECT_FALSE(fiche->BtnValider()->Enabled()) << "not before it is typed again";
    fiche->EditConfirmation()->SetText(c.Confirmation);
    EXPECT_EQ(fiche->BtnValider()->Enabled(), c.Active);
    // Cleared first so that the result read below can come only from this click. A disabled button
    // must leave it at mrNone.
    fiche->SetModalResult(mrNone);
    fiche->BtnValider()->Click();
    EXPECT_EQ(fiche->ModalResult(), c.Resultat);
    // The getter returns the text as typed, untrimmed, even when the window refused it.
    EXPECT_EQ(fiche->GetMotDePasse(), c.Texte);
    // No case types Dupont and letters alone raise no mark, so a red cross here can only come from
    // the length rule: abc has 3 characters of 12.
    EXPECT_EQ(fiche->Viewer()->HTML().find(u"CocheCroixRouge") != String::npos, c.LongueurMarqueeRouge);
  }
}

} // namespace QuorlinTest::MotsDePasseTest
