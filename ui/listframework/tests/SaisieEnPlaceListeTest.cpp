// Typing into a cell of a real list: the editor over the edited cell, the
// keys that end it in a plain edit and while a new row is typed column
// after column, and what a click elsewhere means in each.
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/list/tests/ListeExterneEssai.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"
#include "ui/listframework/SaisieEnPlaceListe.h"

#include <gtest/gtest.h>

namespace QuorlinTest::SaisieEnPlaceListeTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeExterneEssai;

// A column whose edit procedure types its text in place, as the console's
// editable columns do.
class TColonneSaisie : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TColonneSaisie, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  // Handed as it stands to SaisirTexteEnPlaceListe, null in the click test. In a sequential edit
  // it does not decide: the key test sets FiltreRetour here and still expects Tab to validate.
  TypeFiltreToucheValidation Filtre = nullptr;
  // Both the starting text and the result: a validated input replaces it, a refused one must leave
  // it as it was.
  String Texte;
  bool Resultat = false;
  // SaisirSequentiel does not reset this. "Droite au milieu" runs right after a case that left
  // tvRetour and expects tvAucune, so the test also relies on the input clearing the key itself.
  TypeToucheDeValidation Touche = tvAucune;
  TRect Zone;  // where the field stood
  // Set back to 0 by SaisirSequentiel, so 1 means that the sequence came to this column exactly
  // once.
  int32_t Editions = 0;
  // The grid calls this when the creation row reaches the column. The outcome goes into the fields
  // above because the test has no other way to get it: SaisirLigneCreation's caller sees neither
  // the result nor the key. AContinuer is false whatever key ended the input.
  void AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation& AToucheFinale, bool& AContinuer) override {
    ++Editions;
    Resultat = SaisirTexteEnPlaceListe(ORVIKStringList, 0, false, false, Filtre, Touche, Texte);
    AToucheFinale = Touche;
    AContinuer = false;
  }
};

class SaisieEnPlaceListe : public TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    FAutre = Nouveau<TZoneComptee>(FForme);
    FAutre->SetParent(FForme);
    FAutre->SetBounds(450, 10, 100, 100);
    FForme->Show();
    TDictionnaireObjetsColonne objets;
    FColonne = TQLInfoColonneClientGraphique::CreateNom<TColonneSaisie>(FListe, objets, u"Nom", 150, u"");
    // Rows 0 and 1 are fixed, so row 2, the one SaisirNormal edits, is the first ordinary row;
    // five rows leave 2 to 4 free.
    FGrille->SetFixedRows(2);
    FGrille->SetRowCount(5);
  }
  // The application's idle handler and the input singleton are not members of the fixture, so they
  // are emptied first, before the base takes down the controls they could still refer to.
  void TearDown() override {
    Application->OnIdle = nullptr;
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TEssaiListe::TearDown();
  }
  // A plain edit of the cell (column 0, row 2).
  bool SaisirNormal(TypeFiltreToucheValidation AFiltre, TypeToucheDeValidation& ATouche, String& ATexte) {
    // The same rectangle is expected back from the field's BoundsRect in the key test; change both
    // together.
    FGrille->OuvrirEditionRect({0, 2}, TRect{4, 40, 140, 60});
    // Returns only when the input is over, so everything a test does to the field has to come from
    // the steps of a script set up before this call.
    const bool r = SaisirTexteEnPlaceListe(FGrille, 0, false, false, AFiltre, ATouche, ATexte);
    FGrille->FermerEdition();
    return r;
  }
  // The creation row typed column after column: the one column's edit.
  void SaisirSequentiel(TypeFiltreToucheValidation AFiltre, const String& ATexte) {
    // The sequential path gives no way to pass arguments down to the edit: filter and text travel
    // through the column, which reads them in AppliquerProcedureEdition.
    FColonne->Filtre = AFiltre;
    FColonne->Texte = ATexte;
    FColonne->Editions = 0;
    FGrille->SetOrvikOptions({TOrvikOption::AvecCreation});
    FGrille->ColonnesEnEdition = {FColonne->Numero};
    FGrille->SaisirLigneCreation(0);
  }
  TZoneComptee* FAutre = nullptr;
  TColonneSaisie* FColonne = nullptr;
};

// Keys typed after "ab" (the caret at the end), or after one Left arrow.
struct TCasTouche {
  const char* Nom;
  uint16_t Touche;
  TShiftState Etat;
  // Read by the sequential test alone, where Right means something different at the end of the
  // text and inside it.
  bool CurseurAuMilieu;
  // Whether the key by itself ended the input, which is not the same as validating: Escape has
  // Termine true and Resultat false.
  bool Termine;
  bool Resultat;
  // tvAucune for each case that does not validate, including those the script has to close with
  // Escape.
  TypeToucheDeValidation Attendue;
};

// Each case runs a whole input. The first step types "ab", the second presses the key, and the
// checks follow once the blocking call has returned.
TEST_F(SaisieEnPlaceListe, LesTouchesDUneSaisieNormaleSuiventLeFiltre) {
  const TCasTouche cas[] = {
      {"Entrée", VK_RETURN, {}, false, true, true, tvRetour},
      {"Tab", VK_TAB, {}, false, true, true, tvTabulationAvant},
      {"Maj+Tab", VK_TAB, {ssShift}, false, true, true, tvTabulationArriere},
      {"Droite à la fin", VK_RIGHT, {}, false, false, false, tvAucune},
      {"Ctrl+Fin", VK_END, {ssCtrl}, false, false, false, tvAucune},
      {"Échap", VK_ESCAPE, {}, false, true, false, tvAucune},
      {"Maj+Entrée", VK_RETURN, {ssShift}, false, false, false, tvAucune},
  };
  for (const TCasTouche& c : cas) {
    String texte = u"av";
    TypeToucheDeValidation touche = tvAucune;
    bool termine = false;
    TRect zone;
    TScriptSaisieEnPlace script({
        [&] {
          // Taken during the input, since the field exists only as long as it lasts.
          zone = ChampEnSaisie()->BoundsRect();
          TaperTexte(ChampEnSaisie(), u"ab");
        },
        [&] {
          TaperTouche(ChampEnSaisie(), c.Touche, c.Etat, TexteTouche(c.Touche));
          // esInit means the input is still going on; this must be read before the Escape below,
          // which would end it in every case.
          termine = TSingletonGestionSaisies::GetEtatSaisie() != esInit;
          // A key that leaves the field open would keep SaisirNormal from returning. Escape closes
          // it, and so those cases also expect false, tvAucune and the old text.
          if (!termine) TaperTouche(ChampEnSaisie(), VK_ESCAPE, {}, u"\x1b");
        },
    });
    EXPECT_EQ(SaisirNormal(&FiltreRetourTabulation, touche, texte), c.Resultat) << c.Nom;
    EXPECT_FALSE(script.Bloque()) << c.Nom;
    EXPECT_EQ(termine, c.Termine) << c.Nom;
    EXPECT_EQ(touche, c.Attendue) << c.Nom;
    // "ab" is typed after the initial "av", so a validated input gives "avab"; a cancelled one
    // keeps "av".
    EXPECT_EQ(texte, c.Resultat ? u"avab" : u"av") << c.Nom;
    EXPECT_EQ(zone, (TRect{4, 40, 140, 60})) << c.Nom << ": the field stands over the edited cell";
  }
}

// Differs from the plain edit in two ways: Right at the end of the text validates, and Tab and
// Shift+Tab report tvRetour instead of their own direction.
TEST_F(SaisieEnPlaceListe, EnSaisieSequentielleToutCeQuiValideRendRetour) {
  const TCasTouche cas[] = {
      {"Entrée", VK_RETURN, {}, false, true, true, tvRetour},
      {"Tab", VK_TAB, {}, false, true, true, tvRetour},
      {"Maj+Tab", VK_TAB, {ssShift}, false, true, true, tvRetour},
      {"Droite à la fin", VK_RIGHT, {}, false, true, true, tvRetour},
      {"Droite au milieu", VK_RIGHT, {}, true, false, false, tvAucune},
      {"Ctrl+Fin", VK_END, {ssCtrl}, false, false, false, tvAucune},
      {"Échap", VK_ESCAPE, {}, false, true, false, tvAucune},
      {"Maj+Entrée", VK_RETURN, {ssShift}, false, false, false, tvAucune},
  };
  for (const TCasTouche& c : cas) {
    bool termine = false;
    bool sequentielle = false;
    TScriptSaisieEnPlace script({
        [&] {
          // Must be read inside the input: once the sequence is over the same question answers
          // false, as the last check shows.
          sequentielle = EnSaisieSequentielle(*FGrille);
          TaperTexte(ChampEnSaisie(), u"ab");
          // The text is "avab"; after Left the caret stands before the last "b", so the Right of
          // the next step only moves it and the input goes on.
          if (c.CurseurAuMilieu) TaperTouche(ChampEnSaisie(), VK_LEFT, {}, {});
        },
        [&] {
          TaperTouche(ChampEnSaisie(), c.Touche, c.Etat, TexteTouche(c.Touche));
          termine = TSingletonGestionSaisies::GetEtatSaisie() != esInit;
          if (!termine) TaperTouche(ChampEnSaisie(), VK_ESCAPE, {}, u"\x1b");
        },
    });
    // The column's own filter (Return alone) gives way to the sequence's.
    SaisirSequentiel(&FiltreRetour, u"av");
    EXPECT_FALSE(script.Bloque()) << c.Nom;
    EXPECT_EQ(FColonne->Editions, 1) << c.Nom;
    EXPECT_TRUE(sequentielle) << c.Nom;
    EXPECT_EQ(termine, c.Termine) << c.Nom;
    EXPECT_EQ(FColonne->Resultat, c.Resultat) << c.Nom;
    EXPECT_EQ(FColonne->Touche, c.Attendue) << c.Nom;
    EXPECT_EQ(FColonne->Texte, c.Resultat ? u"avab" : u"av") << c.Nom;
  }
  EXPECT_FALSE(EnSaisieSequentielle(*FGrille));
}

TEST_F(SaisieEnPlaceListe, UnClicAilleursSansChangementValideSeulementEnSaisieSequentielle) {
  // Sequential: the unchanged (even empty) value moves on.
  for (const String& initial : {String(u"nom"), String()}) {
    // A single step with no typing, so the text is unchanged at the moment of the click.
    TScriptSaisieEnPlace script({[&] { Cliquer(FAutre, {5, 5}, mbLeft); }});
    SaisirSequentiel(nullptr, initial);
    EXPECT_FALSE(script.Bloque());
    EXPECT_TRUE(FColonne->Resultat) << "sequential, «" << ChaineVersUtf8(initial) << "»";
    EXPECT_EQ(FColonne->Texte, initial);
  }
  // Normal: the same click cancels; a changed text is taken.
  for (const bool change : {false, true}) {
    String texte = u"nom";
    TypeToucheDeValidation touche = tvAucune;
    // Both rounds use the same two steps; when nothing is to change, the first one simply types
    // nothing.
    TScriptSaisieEnPlace script({
        [&] {
          if (change) TaperTexte(ChampEnSaisie(), u"2");
        },
        [&] { Cliquer(FAutre, {5, 5}, mbLeft); },
    });
    // Unchanged, the click gives false and "nom"; with "2" typed it gives true and "nom2".
    EXPECT_EQ(SaisirNormal(nullptr, touche, texte), change);
    EXPECT_FALSE(script.Bloque());
    EXPECT_EQ(texte, change ? u"nom2" : u"nom");
  }
  // Covers four clicks, two from sequential inputs and two from plain ones.
  EXPECT_EQ(FAutre->Appuis, 0) << "the clicks that ended the inputs were swallowed";
  Cliquer(FAutre, {5, 5}, mbLeft);
  EXPECT_EQ(FAutre->Appuis, 1) << "with no input going on, a click goes through";
}

TEST_F(SaisieEnPlaceListe, UneSeuleSaisieALaFoisEtLaListeQuiMeurtLaTermine) {
  String texte = u"nom";
  TypeToucheDeValidation touche = tvAucune;
  bool seconde = true;
  TScriptSaisieEnPlace script({
      [&] {
        String autre = u"autre";
        TypeToucheDeValidation t = tvAucune;
        // Called from a step of the input already open, with its own text and key so that it
        // cannot disturb those of the outer call.
        seconde = SaisirTexteEnPlaceListe(FGrille, 0, false, false, nullptr, t, autre);
      },
      [&] {
        FListe->Free();
        // The field went with its list: nothing may still name it.
        EXPECT_EQ(TSingletonGestionSaisies::ControleEnSaisie(), nullptr);
      },
  });
  // SaisirNormal would not do here: it calls FermerEdition on the grid after the input, and by
  // then the grid has been freed with its list.
  FGrille->OuvrirEditionRect({0, 2}, TRect{4, 40, 140, 60});
  EXPECT_FALSE(SaisirTexteEnPlaceListe(FGrille, 0, false, false, nullptr, touche, texte));
  // Both pointers now name freed objects; they are cleared so that the teardown does not use them.
  FListe = nullptr;
  FGrille = nullptr;
  EXPECT_FALSE(script.Bloque());
  EXPECT_FALSE(seconde) << "the input going on is not entered again";
  EXPECT_EQ(texte, u"nom");
}

TEST(FiltreToucheSaisieSequentielle, ToujoursRetourEtSeulementLesTouchesDeLaSequence) {
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(FiltreToucheSaisieSequentielle(VK_RIGHT, {ssCtrl}, false, false, touche));
  EXPECT_EQ(touche, tvRetour);
  // Put back to tvAucune, otherwise the tvRetour of the accepted key would hide whether the two
  // refusals below write to it.
  touche = tvAucune;
  EXPECT_FALSE(FiltreToucheSaisieSequentielle(VK_DOWN, {}, false, true, touche));
  EXPECT_FALSE(FiltreToucheSaisieSequentielle(VK_LEFT, {}, true, false, touche));
  EXPECT_EQ(touche, tvAucune) << "a key that does not end the input leaves the final key alone";
}

} // namespace QuorlinTest::SaisieEnPlaceListeTest
