// In-place text and integer input: the key table alone, then real inputs
// on a shown form, driven from the idle passes of their own loop (keys
// typed into the field, clicks on another control), messages recorded.
#include "application/MessageSimple.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace QuorlinTest::QLChampsSaisieTest {

using namespace Quorlin;

// ---------------------------------------------------------------------------
// The key table

TEST(FiltreTouchesValidation, TableDesTouches) {
  // Debut and Fin matter to the plain arrows alone: Left validates when Debut holds, Right when
  // Fin holds, and otherwise the key stays with the field. Ctrl lifts that condition, and is what
  // Home and End need to validate at all.
  struct TCas {
    uint16_t Touche;
    TShiftState Etat;
    bool Debut;
    bool Fin;
    bool Valide;
    TypeToucheDeValidation Attendue;
  };
  const TCas cas[] = {
      {VK_TAB, {}, false, false, true, tvTabulationAvant},
      {VK_TAB, {ssShift}, false, false, true, tvTabulationArriere},
      {VK_RETURN, {}, false, false, true, tvRetour},
      {VK_RETURN, {ssShift}, false, false, false, tvAucune},
      {VK_PRIOR, {ssShift}, false, false, true, tvPageHaut},
      {VK_NEXT, {}, false, false, true, tvPageBas},
      {VK_END, {}, false, true, false, tvAucune},
      {VK_END, {ssCtrl}, false, false, true, tvFin},
      {VK_HOME, {}, true, false, false, tvAucune},
      {VK_HOME, {ssCtrl}, false, false, true, tvDebut},
      {VK_LEFT, {}, false, false, false, tvAucune},
      {VK_LEFT, {}, true, false, true, tvFlecheGauche},
      {VK_LEFT, {ssCtrl}, false, false, true, tvFlecheGauche},
      {VK_RIGHT, {}, true, false, false, tvAucune},
      {VK_RIGHT, {}, false, true, true, tvFlecheDroite},
      {VK_RIGHT, {ssCtrl}, false, false, true, tvFlecheDroite},
      {VK_UP, {}, false, false, true, tvFlecheHaut},
      {VK_UP, {ssShift}, false, false, false, tvAucune},
      {VK_DOWN, {}, false, false, true, tvFlecheBas},
      {VK_DOWN, {ssShift}, false, false, false, tvAucune},
      {VK_ESCAPE, {}, true, true, false, tvAucune},
      {uint16_t('A'), {}, true, true, false, tvAucune},
  };
  // All ten keys are allowed here, so the other refusals in the table come from the modifiers or
  // the flags. Escape and A are not in the list and are refused even with both flags set.
  const std::initializer_list<uint16_t> toutes = {VK_TAB,  VK_RETURN, VK_PRIOR, VK_NEXT,  VK_END,
                                                  VK_HOME, VK_LEFT,   VK_UP,    VK_RIGHT, VK_DOWN};
  for (const TCas& c : cas) {
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(FiltreToucheValidation(toutes, c.Touche, c.Etat, c.Debut, c.Fin, touche), c.Valide) << c.Touche;
    EXPECT_EQ(touche, c.Attendue) << c.Touche;
  }
  // The two standard filters accept only their keys.
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(FiltreRetour(VK_RETURN, {}, false, false, touche));
  EXPECT_FALSE(FiltreRetour(VK_TAB, {}, false, false, touche));
  EXPECT_FALSE(FiltreRetour(VK_DOWN, {}, false, false, touche));
  EXPECT_TRUE(FiltreRetourTabulation(VK_TAB, {ssShift}, false, false, touche));
  EXPECT_EQ(touche, tvTabulationArriere);
  EXPECT_FALSE(FiltreRetourTabulation(VK_NEXT, {}, false, false, touche));
}

// ---------------------------------------------------------------------------
// Inputs on a form

class SaisieTexteEnPlace : public TEssaiSaisieEnPlace {};

// Looks up the field of the input now running. The steps call it afresh because the field is freed
// when its input ends.
TCustomEdit* Champ() { return ChampEnSaisie(); }

TEST_F(SaisieTexteEnPlace, LesTouchesTerminentOuNonSelonLeFiltre) {
  struct TCas {
    const char* Nom;
    // A null filter still lets Enter validate, as the first row shows; Tab then does not end the
    // input.
    TypeFiltreToucheValidation Filtre;
    uint16_t Touche;
    TShiftState Etat;
    bool Termine;  // the key ends the input
    bool Resultat;
    TypeToucheDeValidation Attendue;
  };
  const TCas cas[] = {
      {"Entrée", nullptr, VK_RETURN, {}, true, true, tvRetour},
      {"Maj+Entrée", nullptr, VK_RETURN, {ssShift}, false, false, tvAucune},
      {"Échap", nullptr, VK_ESCAPE, {}, true, false, tvAucune},
      {"Tab", &FiltreRetourTabulation, VK_TAB, {}, true, true, tvTabulationAvant},
      {"Maj+Tab", &FiltreRetourTabulation, VK_TAB, {ssShift}, true, true, tvTabulationArriere},
      {"Tab sans le filtre", nullptr, VK_TAB, {}, false, false, tvAucune},
      {"Bas hors du filtre", &FiltreRetourTabulation, VK_DOWN, {}, false, false, tvAucune},
  };
  for (const TCas& c : cas) {
    String texte = u"avant";
    // Starts at a value other than tvAucune, so the rows that await tvAucune show that the call
    // writes it even when it returns false.
    TypeToucheDeValidation touche = tvTabulationArriere;
    TEtatSaisie apresTouche = esError;
    // The script has to exist before the call: SaisirTexteEnPlace returns only once the input is
    // over, and its loop runs the steps meanwhile.
    TScriptSaisieEnPlace script({
        [&] { TaperTexte(Champ(), u"xy"); },
        [&] {
          TaperTouche(Champ(), c.Touche, c.Etat, TexteTouche(c.Touche));
          apresTouche = TSingletonGestionSaisies::GetEtatSaisie();
          // An input the key left open is cancelled here.
          if (apresTouche == esInit) TaperTouche(Champ(), VK_ESCAPE, {}, u"\x1b");
        },
    });
    const bool resultat =
        SaisirTexteEnPlace(FHote, TRect{2, 2, 150, 22}, 0, false, false, c.Filtre, touche, texte);
    EXPECT_FALSE(script.Bloque()) << c.Nom;
    EXPECT_EQ(apresTouche != esInit, c.Termine) << c.Nom;
    EXPECT_EQ(resultat, c.Resultat) << c.Nom;
    EXPECT_EQ(touche, c.Attendue) << c.Nom;
    // Typing lands after the initial text, hence avantxy; when the call returns false the caller's
    // string keeps avant.
    EXPECT_EQ(texte, c.Resultat ? u"avantxy" : u"avant") << c.Nom;
    EXPECT_EQ(FHote->ControlCount(), 0) << c.Nom << ": the field is freed";
  }
}

TEST_F(SaisieTexteEnPlace, UnClicAilleursValideSaufTexteInchangeEtEstAvale) {
  struct TCas {
    String Tape;
    bool AnnulerSiInchange;
    bool Resultat;
    String Texte;
  };
  // With AnnulerSiInchange, a click elsewhere on an untouched nom returns false; without it the
  // same click validates. Once 2 has been typed the text is nom2 and the flag no longer stops it.
  const TCas cas[] = {
      {u"", true, false, u"nom"},
      {u"", false, true, u"nom"},
      {u"2", true, true, u"nom2"},
  };
  for (const TCas& c : cas) {
    String texte = u"nom";
    TypeToucheDeValidation touche = tvAucune;
    TScriptSaisieEnPlace script({
        [&] {
          if (!c.Tape.empty()) TaperTexte(Champ(), c.Tape);
        },
        [&] { Cliquer(FAutre, {5, 5}, mbLeft); },
    });
    EXPECT_EQ(SaisirTexteEnPlace(FHote, TRect{2, 2, 150, 22}, 0, false, false, nullptr, touche, texte, nullptr,
                                 c.AnnulerSiInchange),
              c.Resultat);
    EXPECT_EQ(texte, c.Texte);
    // A click is no key, so even a validated input reports tvAucune. The return value, not touche,
    // tells a validation by click from a cancel.
    EXPECT_EQ(touche, tvAucune);
  }
  EXPECT_EQ(FAutre->Appuis, 0) << "the clicks that ended the inputs were swallowed";
}

TEST_F(SaisieTexteEnPlace, RefuserVideBloqueEntreeEtAnnuleLeClicAilleurs) {
  String texte = u"abc";
  TypeToucheDeValidation touche = tvAucune;
  TEtatSaisie apresEntree = esError;
  TScriptSaisieEnPlace script({
      [&] {
        // Enter on the emptied field leaves the input open, which esInit shows. The click that
        // follows would otherwise validate a changed text, but an empty one is refused, so the
        // call returns false and abc is kept.
        Champ()->SetText(String());
        TaperTouche(Champ(), VK_RETURN, {}, u"\r");
        apresEntree = TSingletonGestionSaisies::GetEtatSaisie();
      },
      [&] { Cliquer(FAutre, {5, 5}, mbLeft); },
  });
  EXPECT_FALSE(SaisirTexteEnPlace(FHote, TRect{2, 2, 150, 22}, 0, false, true, nullptr, touche, texte));
  EXPECT_EQ(apresEntree, esInit);
  EXPECT_EQ(texte, u"abc");
}

TEST_F(SaisieTexteEnPlace, LeFiltreDeCaracteresPasseSurUnCollage) {
  // Upper case, digits dropped.
  TypeProcKeyOverride filtre = [](char16_t& C) {
    if (C >= u'a' && C <= u'z') C = char16_t(C - u'a' + u'A');
    else if (C >= u'0' && C <= u'9') C = 0;
  };
  String texte;
  TypeToucheDeValidation touche = tvAucune;
  String colle;
  TScriptSaisieEnPlace script({
      [&] {
        FixerPressePapiers(u"ab12c");
        TaperTouche(Champ(), uint16_t('V'), {ssCtrl}, u"\x16");
        // Read before anything else is typed, so that ABC comes from the paste alone: ab12c loses
        // 12 and the rest is raised. The d4 typed next adds only D.
        colle = Champ()->Text();
        TaperTexte(Champ(), u"d4");
        TaperTouche(Champ(), VK_RETURN, {}, u"\r");
      },
  });
  EXPECT_TRUE(SaisirTexteEnPlace(FHote, TRect{2, 2, 150, 22}, 0, false, false, nullptr, touche, texte, filtre));
  EXPECT_EQ(colle, u"ABC");
  EXPECT_EQ(texte, u"ABCD");
}

TEST_F(SaisieTexteEnPlace, UneSecondeOuvertureEstRefusee) {
  // On the same control: refused, the running input goes on.  On another:
  // refused, and the running input ends as when the focus leaves it.
  String texte = u"a";
  TypeToucheDeValidation touche = tvAucune;
  // Both start at true so that a step that never ran would fail the checks below.
  bool memeControle = true, autreControle = true;
  TEtatSaisie apresMeme = esError;
  TScriptSaisieEnPlace script({
      [&] {
        TaperTexte(Champ(), u"b");
        String t2 = u"x";
        TypeToucheDeValidation t;
        memeControle = SaisirTexteEnPlace(FHote, TRect{2, 30, 150, 50}, 0, false, false, nullptr, t, t2);
        apresMeme = TSingletonGestionSaisies::GetEtatSaisie();
      },
      [&] {
        String t2 = u"x";
        TypeToucheDeValidation t;
        // This refused call is what ends the outer input, and ends it as valid: no key closes it,
        // yet the outer call returns true with ab.
        autreControle = SaisirTexteEnPlace(FAutre, TRect{2, 2, 50, 22}, 0, false, false, nullptr, t, t2);
      },
  });
  EXPECT_TRUE(SaisirTexteEnPlace(FHote, TRect{2, 2, 150, 22}, 0, false, false, nullptr, touche, texte));
  EXPECT_FALSE(memeControle);
  EXPECT_EQ(apresMeme, esInit);
  EXPECT_FALSE(autreControle);
  EXPECT_EQ(texte, u"ab");
  EXPECT_EQ(FAutre->ControlCount(), 0);
}

TEST_F(SaisieTexteEnPlace, SurFacadeUneSaisieEnCoursEstTermineeEtRefusee) {
  String texte = u"a";
  TypeToucheDeValidation touche = tvAucune;
  bool surFacade = true;
  TScriptSaisieEnPlace script({
      [&] {
        TaperTexte(Champ(), u"z");
        String t2;
        TypeToucheDeValidation t;
        // The script types no Enter: the call refused here still closes the running input, which
        // validates with az. Nothing is edited through the facade.
        surFacade = SaisirTexteSurFacade(FFacade, 0, false, false, nullptr, t, t2);
      },
  });
  EXPECT_TRUE(SaisirTexteEnPlace(FHote, TRect{2, 2, 150, 22}, 0, false, false, nullptr, touche, texte));
  EXPECT_FALSE(surFacade);
  EXPECT_EQ(texte, u"az");
}

TEST_F(SaisieTexteEnPlace, LaFacadeDonneLaZoneEtAnnuleSiInchange) {
  String texte = u"pareil";
  TypeToucheDeValidation touche = tvAucune;
  TRect zone;
  TScriptSaisieEnPlace script({
      [&] {
        // Taken inside the step, since the field no longer exists once the call has returned.
        zone = Champ()->BoundsRect();
        TaperTouche(Champ(), VK_RETURN, {}, u"\r");
      },
  });
  // Enter on an unchanged text validates: only the endings without a key
  // compare with the initial text.
  EXPECT_TRUE(SaisirTexteSurFacade(FFacade, 0, false, false, nullptr, touche, texte));
  EXPECT_EQ(zone, FFacade->GetRectangleEdition(0));
  // No AnnulerSiInchange is passed here, yet a click elsewhere on the untouched pareil cancels: an
  // input through the facade behaves as if it were set.
  TScriptSaisieEnPlace clic({[&] { Cliquer(FAutre, {5, 5}, mbLeft); }});
  EXPECT_FALSE(SaisirTexteSurFacade(FFacade, 0, false, false, nullptr, touche, texte));
}

TEST_F(SaisieTexteEnPlace, LaMortDeLHotePendantLaBoucleTermineParFaux) {
  String texte = u"a";
  TypeToucheDeValidation touche = tvAucune;
  TCustomPanel* hote = FHote;
  TScriptSaisieEnPlace script({
      [&] { TaperTexte(Champ(), u"b"); },
      [&] {
        // Frees the host, and with it the field being edited, while the call is still in its loop.
        // The call must then come back with false, leave the typed b unused and clear the shared
        // input state, or that state would still name a control that is gone.
        hote->Free();
        // The fixture's pointer is cleared at once, so that nothing after this step reaches the
        // freed panel through it.
        FHote = nullptr;
      },
  });
  EXPECT_FALSE(SaisirTexteEnPlace(hote, TRect{2, 2, 150, 22}, 0, false, false, nullptr, touche, texte));
  EXPECT_EQ(texte, u"a");
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  EXPECT_EQ(TSingletonGestionSaisies::ControleEnSaisie(), nullptr);
}

TEST_F(SaisieTexteEnPlace, UneExceptionPendantLaBoucleTermineParFauxEtEstMontree) {
  String texte = u"a";
  TypeToucheDeValidation touche = tvAucune;
  String montree;
  // Kept so that it can be put back at the end: the lambda refers to the local montree, which is
  // gone once the test returns.
  const TExceptionEvent avant = Application->OnException;
  Application->OnException = [&](TObjet*, const Exception& E) { montree = E.Message(); };
  // With KeyPreview on, the form would see each key before the field, so the input turns it off
  // while it runs and puts it back even when an exception ends it.
  FForme->SetKeyPreview(true);
  bool previewPendant = true;
  TScriptSaisieEnPlace script({
      [&] {
        TaperTexte(Champ(), u"b");
        previewPendant = FForme->KeyPreview();
        // Thrown from an idle pass inside the input's own loop: it does not reach the caller of
        // SaisirTexteEnPlace, but goes to Application->OnException and makes the call return
        // false.
        throw Exception(u"panne");
      },
  });
  EXPECT_FALSE(SaisirTexteEnPlace(FHote, TRect{2, 2, 150, 22}, 0, false, false, nullptr, touche, texte));
  EXPECT_EQ(montree, u"panne");
  EXPECT_EQ(texte, u"a");
  EXPECT_FALSE(previewPendant);
  EXPECT_TRUE(FForme->KeyPreview()) << "the key preview comes back";
  // So does the application's handler: an exception now is only shown.
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  Application->HandleException(nullptr, Exception(u"après"));
  EXPECT_EQ(montree, u"après");
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esInit);
  Application->OnException = avant;
}

// A host that places its fields itself and gives their font size.
class THoteSurMesure : public TImplemente<TCustomControl, ISaisieCustomEdition> {
public:
  using TImplemente::TImplemente;
  // For the zone (2, 4, 150, 40) this gives (3, 5, 149, 40): one pixel off the left, top and
  // right, the bottom unchanged.
  TRect AjusterRectangleSaisie(const TRect& R) override { return Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom); }
  // This size wins over a font given later: the field stays at 11 after a font of size 20.
  int32_t GetTaillePoliceSaisie() override { return 11; }
};

TEST_F(SaisieTexteEnPlace, LeChampPrendLaZoneEtLaPoliceQueLHoteDonne) {
  struct TCas {
    bool SurMesure;
    TRect Attendu;
    int32_t TailleInitiale;
    int32_t TailleApres;  // after a font of size 20 was given
  };
  // The plain host gets the zone as passed, starts at size 8 and follows the later size 20.
  const TCas cas[] = {{true, Rect(3, 5, 149, 40), 11, 11}, {false, Rect(2, 4, 150, 40), 8, 20}};
  for (const TCas& c : cas) {
    TWinControl* hote = FHote;
    if (c.SurMesure) {
      hote = Nouveau<THoteSurMesure>(FForme);
      hote->SetParent(FForme);
      hote->SetBounds(10, 120, 200, 60);
    }
    String texte = u"a";
    TypeToucheDeValidation touche = tvAucune;
    TRect zone;
    String police;
    int32_t taille = 0, tailleInitiale = 0;
    bool gras = true;
    TScriptSaisieEnPlace script({[&] {
      TCustomEdit* champ = Champ();
      tailleInitiale = champ->Font()->Size();
      // A font given later still turns to the input's.
      TFont f;
      f.SetName(u"Courier New");
      f.SetSize(20);
      f.SetStyle({fsBold});
      // Only the size of this font can get through: name and style go back to Arial without bold
      // on both hosts.
      champ->Font()->Assign(f);
      zone = champ->BoundsRect();
      police = champ->Font()->Name();
      taille = champ->Font()->Size();
      gras = champ->Font()->Style().Contient(fsBold);
      // Escape lets the call return; its result is not used, as only the values read above count.
      TaperTouche(champ, VK_ESCAPE, {}, u"\x1b");
    }});
    SaisirTexteEnPlace(hote, Rect(2, 4, 150, 40), 0, true, false, nullptr, touche, texte);
    EXPECT_EQ(zone, c.Attendu) << c.SurMesure;
    EXPECT_EQ(police, u"Arial") << c.SurMesure;
    EXPECT_EQ(tailleInitiale, c.TailleInitiale) << c.SurMesure;
    EXPECT_EQ(taille, c.TailleApres) << c.SurMesure;
    EXPECT_FALSE(gras) << c.SurMesure;
  }
}

// ---------------------------------------------------------------------------
// Integers

class SaisieEntierEnPlace : public TEssaiSaisieEnPlace {};

TEST_F(SaisieEntierEnPlace, HorsBornesLeMessageEtLeTexteInitialReviennentEtLaSaisieContinue) {
  int32_t valeur = 42;
  TypeToucheDeValidation touche = tvAucune;
  String apresErreur;
  int32_t selection = -1;
  TEtatSaisie etatApresErreur = esError;
  TScriptSaisieEnPlace script({
      [&] {
        // Without this the digits would join the 42 already there instead of replacing it.
        Champ()->SelectAll();
        TaperTexte(Champ(), u"150");
        TaperTouche(Champ(), VK_RETURN, {}, u"\r");
      },
      [&] {
        // The second step finds the field still open, with 42 back and its two characters
        // selected, so the user can type straight over it.
        apresErreur = Champ()->Text();
        selection = Champ()->SelLength();
        etatApresErreur = TSingletonGestionSaisies::GetEtatSaisie();
        Champ()->SelectAll();
        TaperTexte(Champ(), u"99");
        TaperTouche(Champ(), VK_RETURN, {}, u"\r");
      },
  });
  EXPECT_TRUE(SaisirEntierEnPlace(FHote, TRect{2, 2, 100, 22}, false, 0, 100, false, false, nullptr, touche, valeur,
                                  false, String(), false));
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte, u"Le nombre saisi doit être compris entre 0 et 100.");
  EXPECT_EQ(FMessages->Vus[0].Titre, u"Saisie incorrecte");
  EXPECT_EQ(apresErreur, u"42");
  EXPECT_EQ(selection, 2);
  EXPECT_EQ(etatApresErreur, esInit);
  EXPECT_EQ(valeur, 99);
  EXPECT_EQ(touche, tvRetour);
}

TEST_F(SaisieEntierEnPlace, BornesEgalesNeBornentRienEtLeMessageDeLAppelantPasse) {
  int32_t valeur = 1;
  TypeToucheDeValidation touche = tvAucune;
  TScriptSaisieEnPlace script({[&] {
    Champ()->SelectAll();
    TaperTexte(Champ(), u"150");
    TaperTouche(Champ(), VK_RETURN, {}, u"\r");
  }});
  // Bounds 0 and 0 are equal and mean no bounds, so 150 is taken and no message is shown.
  EXPECT_TRUE(SaisirEntierEnPlace(FHote, TRect{2, 2, 100, 22}, false, 0, 0, false, false, nullptr, touche, valeur,
                                  false, String(), false));
  EXPECT_EQ(valeur, 150);
  EXPECT_TRUE(FMessages->Vus.empty());

  // A click elsewhere out of bounds: the caller's message, the click
  // swallowed, the input still open until Escape.
  TScriptSaisieEnPlace hors({
      [&] {
        Champ()->SelectAll();
        TaperTexte(Champ(), u"-5");
        Cliquer(FAutre, {5, 5}, mbLeft);
      },
      [&] { TaperTouche(Champ(), VK_ESCAPE, {}, u"\x1b"); },
  });
  EXPECT_FALSE(SaisirEntierEnPlace(FHote, TRect{2, 2, 100, 22}, true, -3, 3, false, false, nullptr, touche, valeur,
                                   false, u"Trop loin", false));
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte, u"Trop loin");
  EXPECT_EQ(FAutre->Appuis, 0);
  // Still the 150 of the first input: a cancelled one does not touch the caller's value.
  EXPECT_EQ(valeur, 150);
}

TEST_F(SaisieEntierEnPlace, VideEtIndefini) {
  struct TCas {
    const char* Nom;
    bool VideAutorise;
    bool VideAvant;
    bool Indefini;
    bool RefuserVide;
    String TexteInitial;
    bool Resultat;
    bool VideApres;
  };
  // The value is 7 in each row, yet the field opens empty when vide is true and shows XXX when the
  // value is undefined. Leaving XXX as it is returns false, so the caller does not take it for a
  // number.
  const TCas cas[] = {
      {"vide accepté", true, true, false, false, u"", true, true},
      {"vide refusé: Entrée bloquée puis clic", true, true, false, true, u"", false, true},
      {"indéfini laissé tel quel", false, false, true, false, u"XXX", false, false},
  };
  for (const TCas& c : cas) {
    int32_t valeur = 7;
    bool vide = c.VideAvant;
    TypeToucheDeValidation touche = tvAucune;
    String initial;
    TScriptSaisieEnPlace script({
        [&] {
          initial = Champ()->Text();
          // With RefuserVide this Enter does nothing, and it is the click of the next step that
          // ends the input, as a cancel.
          TaperTouche(Champ(), VK_RETURN, {}, u"\r");
        },
        [&] { Cliquer(FAutre, {5, 5}, mbLeft); },
    });
    EXPECT_EQ(SaisirEntierEnPlace(FHote, TRect{2, 2, 100, 22}, false, 0, 100, false, c.RefuserVide, nullptr, touche,
                                  valeur, vide, c.VideAutorise, c.Indefini, String(), false),
              c.Resultat)
        << c.Nom;
    EXPECT_EQ(initial, c.TexteInitial) << c.Nom;
    EXPECT_EQ(vide, c.VideApres) << c.Nom;
  }
}

TEST_F(SaisieEntierEnPlace, UnVideAutoriseResteVideQuandLeFocusPart) {
  // The focus leaving validates (the window system's focus-out notification
  // calls DoExit); the empty text allowed is no 0.
  int32_t valeur = 7;
  bool vide = false;
  TypeToucheDeValidation touche = tvAucune;
  // Starts at ? so that an empty string at the end shows that the step ran and that leaving did
  // not write 0 in the field.
  String apresSortie = u"?";
  TScriptSaisieEnPlace script({[&] {
    Champ()->SetText(String());
    Champ()->DoExit();
    apresSortie = Champ()->Text();
  }});
  EXPECT_TRUE(SaisirEntierEnPlace(FHote, TRect{2, 2, 100, 22}, false, 0, 100, false, false, nullptr, touche, valeur,
                                  vide, true, false, String(), false));
  EXPECT_EQ(apresSortie, u"");
  EXPECT_TRUE(vide);
  // The value is 0 here as it would be for a typed 0, so a caller that allows an empty text must
  // look at vide first.
  EXPECT_EQ(valeur, 0);
}

} // namespace QuorlinTest::QLChampsSaisieTest
