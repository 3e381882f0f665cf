// The memo form driven as a user would: cancelled three ways, validated
// with or without a change, read-only, Enter validating or breaking the
// line, and the label row hidden without a label.
#include "console/core/SaisirMemo.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSpellRichEdit.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::SaisirMemoTest {

using namespace Quorlin;

// Drives the modal memo form from inside its own message loop and checks what the call hands back.
// Each test passes a script to Saisir, which queues it and then opens the form, so the script runs
// while the call is still waiting. The outcome comes back through the return value, the two
// reference arguments and FResteeOuverte, which every call resets. Values read from the form are
// copied to locals and compared after it has closed.
class Memo : public TEssaiIhm {
protected:
  static TFicheMemo* FicheOuverte() {
    // Other forms on the screen are passed over by the cast; a memo form that exists but is hidden
    // does not count, and null means none is shown.
    for (TCustomForm* f : Screen->OrdreEmpilement())
      if (auto* m = dynamic_cast<TFicheMemo*>(f); m && m->Visible()) return m;
    return nullptr;
  }
  // Runs AActions on the form once shown; a form they leave open is
  // cancelled (FResteeOuverte tells).
  bool Saisir(std::function<void(TFicheMemo*)> AActions, String& ATexte, bool& AModifie, bool AEditable = true,
              const String& AAide = u"Une aide", bool AEntreeNouvelleLigne = false,
              const String& ALibelle = u"Commentaire :") {
    FResteeOuverte = false;
    // Must be queued before SaisirMemo is called, since that call returns only once the form is
    // closed.
    TBoucle::DuThread().Poster([this, AActions] {
      TFicheMemo* fiche = FicheOuverte();
      ASSERT_NE(fiche, nullptr);
      AActions(fiche);
      // The form is looked up again before it is touched, because the script may have closed it;
      // mrNone means that no outcome was chosen.
      if ((FicheOuverte() == fiche) && fiche->ModalResult() == mrNone) {
        FResteeOuverte = true;
        fiche->SetModalResult(mrCancel);
      }
    });
    return SaisirMemo(u"Saisie", ALibelle, 0, ATexte, AModifie, AEditable, AAide, AEntreeNouvelleLigne);
  }
  bool FResteeOuverte = false;
};

TEST_F(Memo, AnnulationLaisseLeTexte) {
  struct TCas {
    const char* Nom;
    std::function<void(TFicheMemo*)> Action;
  };
  const TCas cas[] = {
      {"bouton Annuler", [](TFicheMemo* F) { F->BtnAnnule()->Click(); }},
      {"Échap", [](TFicheMemo* F) { TaperTouche(F->MemoTexte(), VK_ESCAPE, {}, u"\x1b"); }},
      {"fermeture de la fenêtre", [](TFicheMemo* F) { F->Close(); }},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    String texte = u"avant";
    // Starts true so that the check below proves a cancelled form resets it.
    bool modifie = true;
    EXPECT_FALSE(Saisir(
        [&](TFicheMemo* F) {
          TaperTexte(F->MemoTexte(), u" et après");
          c.Action(F);
        },
        texte, modifie));
    EXPECT_FALSE(FResteeOuverte);
    EXPECT_EQ(texte, u"avant");
    EXPECT_FALSE(modifie);
  }
}

TEST_F(Memo, ValidationEtToucheEntree) {
  String texte = u"Ligne";
  bool modifie = true;
  EXPECT_TRUE(Saisir([](TFicheMemo* F) { F->BtnValider()->Click(); }, texte, modifie));
  EXPECT_EQ(texte, u"Ligne");
  EXPECT_FALSE(modifie) << "unchanged";

  // Enter validates; Shift+Enter breaks the line; the help line says so.
  String aide;
  // The text is still "Ligne" here: the break and "deux" go after it, giving "Ligne\r\ndeux".
  EXPECT_TRUE(Saisir(
      [&](TFicheMemo* F) {
        aide = F->LabelRetourALaLigne()->Caption();
        EXPECT_EQ(F->ActiveControl(), F->MemoTexte());
        TaperTouche(F->MemoTexte(), VK_RETURN, {ssShift}, u"\r");
        TaperTexte(F->MemoTexte(), u"deux");
        TaperTouche(F->MemoTexte(), VK_RETURN, {}, u"\r");
      },
      texte, modifie));
  // False shows that plain Enter ended the form, not the fallback cancel in Saisir.
  EXPECT_FALSE(FResteeOuverte);
  EXPECT_EQ(texte, u"Ligne\r\ndeux");
  EXPECT_TRUE(modifie);
  EXPECT_EQ(aide, u"Une aide\r\nPour insérer un retour à la ligne taper Maj. + Entrée");

  // Enter breaks the line when asked; the help line is the caller's alone.
  texte.clear();
  EXPECT_TRUE(Saisir(
      [&](TFicheMemo* F) {
        aide = F->LabelRetourALaLigne()->Caption();
        TaperTexte(F->MemoTexte(), u"un");
        TaperTouche(F->MemoTexte(), VK_RETURN, {}, u"\r");
        TaperTexte(F->MemoTexte(), u"deux");
        // Read before the click, to show that Enter added a line without choosing an outcome.
        EXPECT_EQ(F->ModalResult(), mrNone);
        F->BtnValider()->Click();
      },
      texte, modifie, true, u"Une aide", true));
  EXPECT_EQ(texte, u"un\r\ndeux");
  EXPECT_EQ(aide, u"Une aide");
}

TEST_F(Memo, LectureSeuleEtSansLibelle) {
  String texte = u"Figé";
  bool modifie = false;
  // Each flag starts opposite to the value expected, so a script that never ran would fail the
  // checks.
  bool validerActif = true, lectureSeule = false, titreVisible = true;
  EXPECT_FALSE(Saisir(
      [&](TFicheMemo* F) {
        validerActif = F->BtnValider()->Enabled();
        lectureSeule = F->MemoTexte()->ReadOnly();
        titreVisible = F->PanelTitre()->Visible();
        EXPECT_EQ(F->ActiveControl(), F->BtnAnnule());
        // Nothing to validate: Enter does nothing.
        TaperTouche(F->MemoTexte(), VK_RETURN, {}, u"\r");
      },
      texte, modifie, false, u"", false, u""));
  // Enter left the form open, so the false result comes from the cancel made by Saisir.
  EXPECT_TRUE(FResteeOuverte);
  EXPECT_FALSE(validerActif);
  EXPECT_TRUE(lectureSeule);
  EXPECT_FALSE(titreVisible) << "no label, no label row";
  EXPECT_EQ(texte, u"Figé");
}

} // namespace QuorlinTest::SaisirMemoTest
