// The selection dialog on an offscreen screen whose work area is pinned
// (1920 x 1040 under a 1920 x 1080 screen): its results (validated,
// cancelled, aborted, closed by the activation of another window, ended by
// the loss of its owner), the empty list's caption, the placement beside a
// rectangle and the fit into the work area, and the standard pickers
// driven by keys.
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLSelec.h"
#include "ui/listframework/tests/AttenteSelecEssai.h"
#include "ui/listframework/QLSelecStd.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::QLSelecTest {

using namespace Quorlin;
using OS = TypeOptionSelec;
using OL = TypeOptionListeSelec;
using EC = TypeEtatCoche;

// A content of N elements whose validation and fill the test decides.
class TContenuEssai : public TContenuSelec {
public:
  explicit TContenuEssai(int32_t ANombre) : FNombre(ANombre) {}
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override {
    ++FValidations;
    return FAccepter;
  }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANombre, bool) override {
    ++FRemplissages;
    if (FRefuser) return true;
    ANombre = FNombre;
    return false;
  }
  String GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) override { return u"Élément " + IntToStr(AElement); }

  int32_t FNombre;
  bool FAccepter = true;
  bool FRefuser = false;
  int32_t FValidations = 0;
  int32_t FRemplissages = 0;
};

void PendantAttente(std::function<void(TQLSelec*)> AAction) { PendantAttenteSelec(std::move(AAction)); }

class QLSelec : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    if (FFiche) FFiche->Free();
    TEssaiIhm::TearDown();
  }
  TQLSelec* Dialogue(const TRect& ARect = Rect(100, 100, 150, 120)) {
    FFiche = Nouveau<TQLSelec>(nullptr, u"Choix", 1, ARect);
    return FFiche.Get();
  }

  TPointeurFaible<TQLSelec> FFiche;
};

TEST_F(QLSelec, ContenuQuiRefuseDeRemplir) {
  TContenuEssai contenu(3);
  contenu.FRefuser = true;
  bool attendu = false;
  PendantAttente([&](TQLSelec*) { attendu = true; });
  TQLSelec* f = Dialogue();
  EXPECT_EQ(f->Executer(&contenu, {OS::cSelecModale}, {}), mrAbort);
  EXPECT_FALSE(f->Visible());
  EXPECT_FALSE(attendu);
}

TEST_F(QLSelec, ResultatsDesBoutonsEtDeLaListe) {
  struct TCas {
    const char* Libelle;
    TypeOptionsListeSelec OptionsListe;
    bool Accepter;
    bool RefuserApresRefus;
    bool Valider;  // else the cancel button
    TModalResult Resultat;
    int32_t Validations;
  };
  const std::vector<TCas> cas = {
      {"valider accepte", {}, true, false, true, mrOk, 1},
      {"annuler", {}, true, false, false, mrCancel, 0},
      // Without a validate button the cancel button validates first.
      {"annuler sans bouton valider", {OL::cSelecSansColorierSelection}, true, false, false, mrCancel, 1},
      {"validation abandonnee", {}, false, true, true, mrAbort, 1},
  };
  for (const TCas& c : cas)
    for (const bool modal : {true, false}) {
      SCOPED_TRACE(std::string(c.Libelle) + (modal ? " modal" : " non modal"));
      TContenuEssai contenu(3);
      contenu.FAccepter = c.Accepter;
      bool valideVisible = true;
      PendantAttente([&](TQLSelec* f) {
        valideVisible = f->BoutonValider()->Visible();
        // The refill after a refused validation is refused in its turn.
        contenu.FRefuser = c.RefuserApresRefus;
        (c.Valider ? f->BoutonValider() : f->BoutonFermer())->Click();
      });
      TQLSelec* f = Dialogue();
      TypeOptionsSelec options;
      if (modal) options.Inclure(OS::cSelecModale);
      EXPECT_EQ(f->Executer(&contenu, options, c.OptionsListe), c.Resultat);
      EXPECT_EQ(contenu.FValidations, c.Validations);
      EXPECT_EQ(valideVisible, !c.OptionsListe.Contient(OL::cSelecSansColorierSelection));
      EXPECT_FALSE(f->Visible());
      f->Free();
    }
}

TEST_F(QLSelec, NonModalFermeQuandUneAutreFenetreSActive) {
  for (const bool rester : {false, true}) {
    SCOPED_TRACE(rester ? "reste sur perte de focus" : "popup");
    TForm* autre = Nouveau<TForm>(nullptr);
    TContenuEssai contenu(3);
    bool encoreVisible = false;
    PendantAttente([&](TQLSelec* f) {
      autre->Show();
      autre->Activer();
      encoreVisible = f->Visible();
      if (f->Visible()) f->Fermer(mrOk);
    });
    TQLSelec* f = Dialogue();
    TypeOptionsSelec options;
    if (rester) options.Inclure(OS::cSelecResterSurPerteFocus);
    EXPECT_EQ(f->Executer(&contenu, options, {}), rester ? mrOk : mrCancel);
    EXPECT_EQ(encoreVisible, rester);
    f->Free();
    autre->Free();
  }
}

TEST_F(QLSelec, AttenteQuiSurvitASonProprietaire) {
  for (const bool modal : {true, false}) {
    SCOPED_TRACE(modal ? "modal" : "non modal");
    TForm* proprietaire = Nouveau<TForm>(nullptr);
    proprietaire->Show();
    TContenuEssai contenu(3);
    TModalResult imbrique = mrNone;
    PendantAttente([&](TQLSelec* f) {
      // Not entered again while it waits.
      imbrique = f->Executer(&contenu, {}, {});
      proprietaire->Free();
    });
    TQLSelec* f = Nouveau<TQLSelec>(proprietaire, u"Choix", 1, Rect(100, 100, 150, 120));
    TypeOptionsSelec options;
    if (modal) options.Inclure(OS::cSelecModale);
    EXPECT_EQ(f->Executer(&contenu, options, {}), mrAbort);
    EXPECT_EQ(imbrique, mrAbort);
  }
}

TEST_F(QLSelec, ListeVideMontreLeTitreDuPanneau) {
  for (const String& titre : {String(u"Aucun élément à choisir"), String()}) {
    SCOPED_TRACE(ChaineVersUtf8(titre));
    TContenuEssai contenu(0);
    bool listeVisible = false;
    TQLSelec* f = Dialogue();
    f->PanelPrincipal()->SetCaption(titre);
    PendantAttente([&](TQLSelec* d) {
      listeVisible = d->Liste()->Visible();
      d->Fermer(mrCancel);
    });
    f->Executer(&contenu, {OS::cSelecModale}, {});
    EXPECT_EQ(listeVisible, titre.empty());
    f->Free();
  }
}

TEST(QLSelecPlacement, SelonLeRectangleDansLaZoneDeTravail) {
  struct TCas {
    const char* Libelle;
    TRect R, W;
    int32_t Largeur, Hauteur;
    TRect Attendu;
  };
  const TRect w = Rect(0, 0, 1920, 1040);
  const std::vector<TCas> cas = {
      {"en bas a droite, tient", Rect(100, 100, 150, 150), w, 400, 300, Bounds(155, 155, 400, 300)},
      {"deborde a droite", Rect(1700, 100, 1750, 150), w, 400, 300, Bounds(1520, 155, 400, 300)},
      {"deborde en bas", Rect(100, 900, 150, 950), w, 400, 300, Bounds(155, 740, 400, 300)},
      // Both ways: left of the rectangle when wider than high, above it otherwise.
      {"coin, plus large que haut", Rect(1700, 900, 1750, 950), w, 400, 300, Bounds(1295, 740, 400, 300)},
      {"coin, plus haut que large", Rect(1700, 900, 1750, 950), w, 300, 400, Bounds(1620, 495, 300, 400)},
      {"au-dessus du haut", Rect(100, 100, 150, 150), w, 300, 1200, Bounds(155, 0, 300, 1040)},
      {"jamais sous 20 pixels", Rect(10, 100, 20, 105), Rect(0, 100, 1920, 110), 50, 30, Bounds(25, 100, 50, 20)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Libelle);
    const TRect r = TQLSelec::PlacementSelonRect(c.R, c.W, c.Largeur, c.Hauteur);
    EXPECT_EQ(r.Left, c.Attendu.Left);
    EXPECT_EQ(r.Top, c.Attendu.Top);
    EXPECT_EQ(r.Width(), c.Attendu.Width());
    EXPECT_EQ(r.Height(), c.Attendu.Height());
  }
}

TEST_F(QLSelec, OuvertAColeDuRectangle) {
  TContenuEssai contenu(3);
  TRect bornes;
  PendantAttente([&](TQLSelec* f) {
    bornes = f->BoundsRect();
    f->Fermer(mrCancel);
  });
  TQLSelec* f = Dialogue(Rect(1700, 900, 1750, 950));
  f->Executer(&contenu, {OS::cSelecModale}, {});
  // Wider than high near the corner: left of the rectangle, inside the area.
  EXPECT_EQ(bornes, TQLSelec::PlacementSelonRect(Rect(1700, 900, 1750, 950), Rect(0, 0, 1920, 1040),
                                                 bornes.Width(), bornes.Height()));
  EXPECT_LE(bornes.Bottom, 1040);
  EXPECT_LT(bornes.Right, 1700);
}

TEST_F(QLSelec, AdaptationAuMoniteurReduitLaListeAvantDeMonter) {
  TContenuEssai contenu(3);
  TQLSelec* f = Dialogue(Rect(100, 800, 150, 850));
  // Shown without waiting, to be handled from here.
  f->Executer(&contenu, {OS::cSelecResizeable, OS::cSelecAutodetruire, OS::cSelecResterSurPerteFocus}, {});
  ASSERT_TRUE(f->Visible());
  f->Activer();
  // The first fit: nothing to shrink yet.
  EXPECT_TRUE(f->AdapterAuMoniteur(f->Liste()->Height()));
  const int32_t haut = f->Top();
  const int32_t h0 = f->Liste()->Height();
  EXPECT_EQ(haut, 855);

  // A list that grows past the bottom gives up the overflow: the dialog stays.
  contenu.FNombre = 12;
  f->Liste()->Actualiser(true);
  EXPECT_EQ(f->Top(), haut);
  EXPECT_EQ(f->BoundsRect().Bottom, 1040);
  EXPECT_GT(f->Liste()->Height(), h0);

  // Moved down, the dialog shrinks its list to the minimum, then moves up.
  const int32_t minimum = f->Liste()->Height() - 10;
  f->SetBounds(f->Left(), 1040 - f->Height() + 50, f->Width(), f->Height());
  const int32_t hauteurFiche = f->Height();
  EXPECT_FALSE(f->AdapterAuMoniteur(minimum));
  EXPECT_EQ(f->Liste()->Height(), minimum);
  EXPECT_EQ(f->Height(), hauteurFiche - 10);
  EXPECT_EQ(f->BoundsRect().Bottom, 1040);
  f->Fermer(mrCancel);
  Application->ProcessMessages();
}

TEST_F(QLSelec, EnumerationAuClavier) {
  const std::vector<String> libelles = {u"Lundi", u"Mardi", u"Mercredi", u"Jeudi"};
  PendantAttente([](TQLSelec* f) {
    TaperTouche(f->Liste()->Grille(), VK_DOWN, {}, String());
    TaperTouche(f->Liste()->Grille(), VK_DOWN, {}, String());
    TaperTouche(f->Liste()->Grille(), VK_RETURN, {}, u"\r");
  });
  EXPECT_EQ(TSaisieStd::SaisirEnumeration(u"Jour", libelles, {}, {}, {}, 0, -1, {OS::cSelecModale}, {},
                                          Rect(100, 100, 150, 120), nullptr),
            2);

  // Cancelled, or validated with nothing selected: the cancellation value.
  PendantAttente([](TQLSelec* f) { f->BoutonFermer()->Click(); });
  EXPECT_EQ(TSaisieStd::SaisirEnumeration(u"Jour", libelles, {}, {}, {}, 1, -7, {OS::cSelecModale}, {},
                                          Rect(100, 100, 150, 120), nullptr),
            -7);
  PendantAttente([](TQLSelec* f) { f->BoutonValider()->Click(); });
  EXPECT_EQ(TSaisieStd::SaisirEnumeration(u"Jour", libelles, {}, {}, {}, -1, -7, {OS::cSelecModale}, {},
                                          Rect(100, 100, 150, 120), nullptr),
            -7);
}

TEST_F(QLSelec, EnumerationsAnnuleesEtPositionRetournee) {
  const std::vector<String> libelles = {u"Rouge", u"Vert", u"Bleu"};
  TModalResult mr = mrNone;
  PendantAttente([](TQLSelec* f) { f->BoutonFermer()->Click(); });
  EXPECT_TRUE(TSaisieStd::SaisirEnumerationsAvecRetourModalResult(u"Couleurs", libelles, {}, {}, {}, {0, 2},
                                                                   Rect(100, 100, 150, 120), {OS::cSelecModale}, {},
                                                                   String(), nullptr, mr)
                  .empty());
  EXPECT_EQ(mr, mrCancel);
  PendantAttente([](TQLSelec* f) { f->BoutonValider()->Click(); });
  EXPECT_EQ(TSaisieStd::SaisirEnumerationsAvecRetourModalResult(u"Couleurs", libelles, {}, {}, {}, {2, 0},
                                                                 Rect(100, 100, 150, 120), {OS::cSelecModale}, {},
                                                                 u"Couleur", nullptr, mr),
            (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(mr, mrOk);

  // Reopened with the rectangle it gave back, the dialog opens where it was.
  TRect rect = Rect(1700, 900, 1750, 950);
  TPoint premier, second;
  PendantAttente([&](TQLSelec* f) {
    premier = {f->Left(), f->Top()};
    f->BoutonFermer()->Click();
  });
  TSaisieStd::SaisirEnumerationAvecRetourPosition(u"Couleur", libelles, {}, {}, {}, 0, -1, {OS::cSelecModale}, {},
                                                  rect, nullptr);
  PendantAttente([&](TQLSelec* f) {
    second = {f->Left(), f->Top()};
    f->BoutonFermer()->Click();
  });
  TSaisieStd::SaisirEnumerationAvecRetourPosition(u"Couleur", libelles, {}, {}, {}, 0, -1, {OS::cSelecModale}, {},
                                                  rect, nullptr);
  EXPECT_EQ(second.X, premier.X);
  EXPECT_EQ(second.Y, premier.Y);
}

TEST_F(QLSelec, LargeurDesLibellesSurDeuxLignes) {
  TContenuSelecEnum court({u"Court"}, {}, {}, {}, String());
  TContenuSelecEnum deuxLignes({u"Court\r\nUne ligne bien plus longue"}, {}, {}, {}, String());
  TContenuSelecEnum longue({u"Une ligne bien plus longue"}, {}, {}, {}, String());
  TQLSelec* f = Dialogue();
  EXPECT_EQ(deuxLignes.LargeurNecessaire(f->Liste()), longue.LargeurNecessaire(f->Liste()));
  EXPECT_GT(longue.LargeurNecessaire(f->Liste()), court.LargeurNecessaire(f->Liste()));
  // Some element without picture nor glyph: pictures stand right of the texts.
  EXPECT_TRUE(court.ImagesADroite());
  TypeInfoChar glyphe;
  glyphe.FCodeChar = 0x41;
  EXPECT_FALSE(TContenuSelecEnum({u"A"}, {}, {}, {glyphe}, String()).ImagesADroite());
}

TEST_F(QLSelec, ActionCustomEtEdition) {
  TContenuEssai contenu(3);
  TRect rectRecu;
  int32_t elementsApres = 0;
  bool boutonsPendantEdition = true;
  TQLSelec* f = Dialogue();
  f->SetActionCustom(u"Ajouter", [&](const TRect& ARect) {
    rectRecu = ARect;
    ++contenu.FNombre;
    return TypeResultatActionCustom::cActionMajOublierSelection;
  });
  PendantAttente([&](TQLSelec* d) {
    d->BoutonCustom()->Click();
    elementsApres = d->Liste()->NombreElements();
    d->SurEdition(d->Liste(), true);
    boutonsPendantEdition = d->BoutonFermer()->Enabled() || d->BoutonValider()->Enabled() || d->BoutonCustom()->Enabled();
    d->SurEdition(d->Liste(), false);
    // The refresh after the action is refused: the dialog ends as aborted.
    contenu.FRefuser = true;
    d->BoutonCustom()->Click();
  });
  EXPECT_TRUE(f->BoutonCustom()->Visible());
  EXPECT_EQ(f->Executer(&contenu, {OS::cSelecModale}, {}), mrAbort);
  EXPECT_EQ(elementsApres, 4);
  EXPECT_EQ(rectRecu, f->Liste()->ListeChoix()->ClientRect());
  EXPECT_FALSE(boutonsPendantEdition);
  EXPECT_TRUE(f->BoutonFermer()->Enabled());
  f->SetActionCustom(String(), nullptr);
  EXPECT_FALSE(f->BoutonCustom()->Visible());
}

TEST_F(QLSelec, CocheDuTitreDesContenusSimples) {
  const std::vector<String> lignes = {u"Un", u"Deux", u"Trois"};
  TContenuSelecStrings chaines(&lignes, u"Nombres");
  TContenuSelecEnum enumeration(lignes, {u"Le premier"}, {}, {}, u"Nombres");
  TQLSelec* f = Dialogue();
  TListeSelec* l = f->Liste();
  l->SetContenuSimple(&chaines, 3, {}, {OL::cSelecAvecCheck}, 100);
  struct TCas {
    std::vector<int32_t> Coches;
    EC Etat;
    std::vector<int32_t> ApresClic;
  };
  for (const TCas& c : std::vector<TCas>{{{}, EC::cEtatDecoche, {0, 1, 2}},
                                         {{1}, EC::cEtatMixte, {0, 1, 2}},
                                         {{0, 1, 2}, EC::cEtatCoche, {}}}) {
    for (TContenuSelec* contenu : {static_cast<TContenuSelec*>(&chaines), static_cast<TContenuSelec*>(&enumeration)}) {
      l->SetContenuSimple(contenu, 3, c.Coches, {OL::cSelecAvecCheck}, 100);
      const EC etat = contenu->GetEtatCocheGenerale(l);
      EXPECT_EQ(etat, c.Etat);
      std::vector<int32_t> elements = {9};
      EXPECT_TRUE(contenu->GetElementsCocheGenerale(l, etat, elements));
      EXPECT_EQ(elements, c.ApresClic);
    }
  }
  bool force = false;
  EXPECT_EQ(enumeration.GetHintForce(l, 0, 0, force), u"Le premier");
  EXPECT_TRUE(force);
  force = false;
  EXPECT_EQ(enumeration.GetHintForce(l, 0, 1, force), String());
  EXPECT_FALSE(force);
  EXPECT_EQ(chaines.GetTexteCellule(l, 0, 2), u"Trois");
}

TEST_F(QLSelec, ControleParalleleAuDessusDeLaListe) {
  TContenuEssai contenu(3);
  TQLSelec* f = Dialogue();
  auto* controle = Nouveau<TQLButton>(f);
  controle->SetBounds(0, 0, 400, 40);
  f->SetControleParallele(controle, alTop, true);
  TRect zoneControle, zoneListe;
  int32_t largeurClient = 0;
  PendantAttente([&](TQLSelec* d) {
    zoneControle = controle->BoundsRect();
    zoneListe = d->PanelPrincipal()->BoundsRect();
    largeurClient = d->ClientWidth();
    d->Fermer(mrCancel);
  });
  f->Executer(&contenu, {OS::cSelecModale}, {});
  EXPECT_EQ(controle->Parent(), f);
  // Above the list, and the dialog as wide as the control asks.
  EXPECT_LE(zoneControle.Bottom, zoneListe.Top);
  EXPECT_GE(largeurClient, 400);
  EXPECT_EQ(zoneControle.Height(), 40);
}

TEST_F(QLSelec, RedimensionnementParLUtilisateur) {
  TContenuEssai contenu(3);
  TQLSelec* f = Dialogue();
  f->Executer(&contenu, {OS::cSelecResizeable, OS::cSelecAutodetruire, OS::cSelecResterSurPerteFocus}, {});
  ASSERT_TRUE(f->Visible());
  EXPECT_FALSE(f->Redimensionne());
  f->Activer();
  const int32_t largeurListe = f->Liste()->Width();
  f->SetBounds(f->Left(), f->Top(), f->Width() + 40, f->Height() + 20);
  EXPECT_TRUE(f->Redimensionne());
  EXPECT_EQ(f->Liste()->Width(), largeurListe + 40);
  // Never below the list's minimum and the buttons.
  EXPECT_EQ(f->Constraints().MinHeight(), f->Liste()->HauteurMin() + f->HauteurHorsListe());
  EXPECT_GE(f->Constraints().MinWidth(), f->LargeurBoutons() + f->LargeurHorsListe());
  f->Fermer(mrCancel);
  Application->ProcessMessages();
}

} // namespace QuorlinTest::QLSelecTest
