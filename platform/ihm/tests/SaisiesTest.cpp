// The edits hosted in a control's window: what keys reach the control's
// handlers and what the text becomes, for the single-line edit and the memo.
#include "platform/ihm/Boutons.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/DepotEssai.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Records the keys its handlers see.
template <class TBase> class TEnregistreur : public TBase {
public:
  using TBase::TBase;
  std::vector<uint16_t> Enfoncees;
  std::vector<char16_t> Caracteres;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override {
    Enfoncees.push_back(AKey);
    TBase::KeyDown(AKey, AShift);
  }
  void KeyPress(char16_t& AKey) override {
    Caracteres.push_back(AKey);
    TBase::KeyPress(AKey);
  }
};

class Saisies : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 300);
    FForme->Show();
  }
  template <class T> T* Placer() {
    T* c = Nouveau<T>(FForme);
    c->SetParent(FForme);
    c->SetBounds(10, 10, 200, 100);
    return c;
  }
  TForm* FForme = nullptr;
};

TEST_F(Saisies, MemoEntreeCoupeLaLigneEchapNEcritRien) {
  auto* memo = Placer<TEnregistreur<TCustomMemo>>();
  TaperTexte(memo, u"ab");
  TaperTouche(memo, VK_RETURN, {}, u"\r");
  TaperTexte(memo, u"c");
  TaperTouche(memo, VK_ESCAPE, {}, u"\x1b");
  EXPECT_EQ(memo->Caption(), u"ab\r\nc");
  EXPECT_EQ(memo->LineCount(), 2);
  // Enter and Escape reach KeyDown; Enter is also a character.
  EXPECT_NE(std::find(memo->Enfoncees.begin(), memo->Enfoncees.end(), VK_ESCAPE), memo->Enfoncees.end());
  EXPECT_NE(std::find(memo->Caracteres.begin(), memo->Caracteres.end(), u'\r'), memo->Caracteres.end());
}

TEST_F(Saisies, LigneEntreeNiEchapNEcrivent) {
  auto* ligne = Placer<TEnregistreur<TCustomEdit>>();
  TaperTexte(ligne, u"ab");
  TaperTouche(ligne, VK_RETURN, {}, u"\r");
  TaperTouche(ligne, VK_ESCAPE, {}, u"\x1b");
  EXPECT_EQ(ligne->Caption(), u"ab");
  EXPECT_NE(std::find(ligne->Enfoncees.begin(), ligne->Enfoncees.end(), VK_RETURN), ligne->Enfoncees.end());
}

TEST_F(Saisies, MemoTexteSelectionLongueurEtLectureSeule) {
  auto* memo = Placer<TCustomMemo>();
  memo->SetCaption(u"un\r\ndeux");
  EXPECT_EQ(memo->LineCount(), 2);
  // Positions count the CR LF as two characters, as the text does.
  memo->SetSelStart(4);
  memo->SetSelLength(4);
  EXPECT_EQ(memo->SelStart(), 4);
  EXPECT_EQ(memo->SelLength(), 4);
  memo->SelectAll();
  EXPECT_EQ(memo->SelLength(), 8);
  // Typed over the selection, cut at the limit.
  memo->SetMaxLength(3);
  TaperTexte(memo, u"wxyz");
  EXPECT_EQ(memo->Caption(), u"wxy");
  memo->SetReadOnly(true);
  TaperTexte(memo, u"q");
  EXPECT_EQ(memo->Caption(), u"wxy");
}

TEST_F(Saisies, MemoUneToucheMiseAZeroNArrivePas) {
  auto* memo = Placer<TCustomMemo>();
  memo->OnKeyPress = [](TObjet*, char16_t& AKey) {
    if (AKey == u'x') AKey = 0;
  };
  TaperTexte(memo, u"axb");
  EXPECT_EQ(memo->Caption(), u"ab");
}

TEST_F(Saisies, MemoFormatsParPlagesEtRemplacementDeLaSelection) {
  auto* memo = Placer<TCustomMemo>();
  memo->SetCaption(u"ab\r\ncdef");
  using F = TCustomMemo::TFormatCaracteres;
  const F erreur{clRed, true, true}, bleu{clBlue, true, false};
  // A line break counts one: "d" is at 4.  A range past the end stops there.
  memo->FormaterPlage(1, 4, erreur);
  memo->FormaterPlage(4, 99, bleu);
  memo->FormaterPlage(5, 6, {});
  const F attendus[] = {F{}, erreur, erreur, erreur, bleu, F{}, bleu};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(memo->FormatCaractere(i), attendus[i]) << i;
  // Formats are no change of the text.
  bool change = false;
  memo->OnChange = [&](TObjet*) { change = true; };
  memo->FormaterPlage(0, 7, erreur);
  EXPECT_FALSE(change);

  // Characters further right, and lines further down, stand further.
  EXPECT_GT(memo->PositionCaractere(1).X, memo->PositionCaractere(0).X);
  EXPECT_EQ(memo->PositionCaractere(3).X, memo->PositionCaractere(0).X);
  EXPECT_GT(memo->PositionCaractere(3).Y, memo->PositionCaractere(0).Y);

  // The selection is replaced in the CR LF positions of Text; what follows
  // is typed in the format set for typing.
  memo->SetSelStart(5);
  memo->SetSelLength(2);
  EXPECT_EQ(memo->SelText(), u"de");
  memo->SetSelText(u"X\r\nY");
  EXPECT_TRUE(change);
  EXPECT_EQ(memo->Caption(), u"ab\r\ncX\r\nYf");
  EXPECT_EQ(memo->SelStart(), 9);
  memo->SetFormatSaisie({clGreen, false, false});
  TaperTexte(memo, u"z");
  EXPECT_EQ(memo->Caption(), u"ab\r\ncX\r\nYzf");
  EXPECT_EQ(memo->FormatCaractere(7), (F{clGreen, false, false}));
}

// The rich edit with its text in a band of its window, and what reaches
// its handlers.
class TRicheEssai : public TCustomRichEdit {
public:
  using TCustomRichEdit::TCustomRichEdit;
  bool PrendreMenu = true;
  std::vector<TPoint> Menus;
  std::vector<TPoint> Popups;
  std::vector<String> Collages;
  struct TAppui {
    TPoint Point;
    bool Double;
  };
  std::vector<TAppui> Appuis;
  TRect ZoneEdition() const override { return Rect(1, 10, Width() - 1, Height() - 10); }
  bool MenuContextuel(TPoint AEcran) override {
    Menus.push_back(AEcran);
    return PrendreMenu;
  }
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override {
    Popups.push_back(AMousePos);
    AHandled = true;
  }
  std::vector<String> LiensSuivis;
  void LienClique(const String& AUrl) override { LiensSuivis.push_back(AUrl); }
  void CollerTexte(const String& ATexte) override {
    Collages.push_back(ATexte);
    TCustomRichEdit::CollerTexte(ATexte);
  }
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    Appuis.push_back({{X, Y}, AShift.Contient(ssDouble)});
    TCustomRichEdit::MouseDown(AButton, AShift, X, Y);
  }
};

TEST_F(Saisies, RicheUnSautDeLigneCompteUnCaractereDansLesPositions) {
  auto* riche = Placer<TCustomRichEdit>();
  riche->SetCaption(u"un\r\ndeux\u00a0!");
  EXPECT_EQ(riche->GetTextLen(), 9);
  riche->SetSelStart(3);
  riche->SetSelLength(4);
  EXPECT_EQ(riche->SelText(), u"deux");
  riche->SetSelStart(1);
  riche->SetSelLength(3);
  EXPECT_EQ(riche->SelText(), u"n\r\nd");
  riche->SetSelText(u"X\r\nY");
  // The no-break space stays what it is.
  EXPECT_EQ(riche->Caption(), u"uX\r\nYeux\u00a0!");
  EXPECT_EQ(riche->SelStart(), 4);
  EXPECT_EQ(riche->LineCount(), 2);
  // Points and characters answer each other.
  const TPoint p = riche->PositionCaractere(5);
  EXPECT_GT(p.Y, riche->PositionCaractere(0).Y);
  EXPECT_EQ(riche->CaractereAuPoint({p.X + 1, p.Y + 2}), 5);
  riche->SetSelStart(99);
  EXPECT_EQ(riche->SelStart(), 9);
}

TEST_F(Saisies, RicheLesMarquesNeTouchentNiLeTexteNiLHistorique) {
  auto* riche = Placer<TCustomRichEdit>();
  TaperTexte(riche, u"abc def");
  int changes = 0;
  riche->OnChange = [&](TObjet*) { ++changes; };
  const int32_t annulations = riche->NombreAnnulations();
  ASSERT_GT(annulations, 0);
  const std::vector<TMarqueTexte> marques{{0, 3, smOndulation, clRed}, {4, 3, smPointille, clFuchsia}};
  riche->SetMarques(marques);
  EXPECT_EQ(riche->Marques(), marques);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(riche->NombreAnnulations(), annulations);
  // They follow the text they mark.
  riche->SetSelStart(0);
  riche->SetSelText(u"XY");
  const std::vector<TMarqueTexte> deplacees{{2, 3, smOndulation, clRed}, {6, 3, smPointille, clFuchsia}};
  EXPECT_EQ(riche->Marques(), deplacees);
  riche->Undo();
  EXPECT_EQ(riche->Caption(), u"abc def");
}

TEST_F(Saisies, RicheLeCollageArriveEnTexteParLeControleEtLeDepotEstRefuse) {
  auto* riche = Placer<TRicheEssai>();
  FixerPressePapiersRiche(u"gras\nsuite", "<b>gras</b><br>suite");
  riche->PasteFromClipboard();
  TaperTouche(riche, 'V', {ssCtrl}, u"\x16");
  ASSERT_EQ(riche->Collages.size(), 2u);
  EXPECT_EQ(riche->Collages[0], u"gras\r\nsuite");
  EXPECT_EQ(riche->Caption(), u"gras\r\nsuitegras\r\nsuite");
  EXPECT_EQ(DeposerTexte(riche, {20, 20}, u"déposé"), 0);
  EXPECT_EQ(riche->Caption(), u"gras\r\nsuitegras\r\nsuite");
}

TEST_F(Saisies, RicheRetourSeulSansWantReturnsMajRetourCoupeLaLigne) {
  auto* riche = Placer<TCustomRichEdit>();
  riche->SetWantReturns(false);
  TaperTexte(riche, u"a");
  TaperTouche(riche, VK_RETURN, {}, u"\r");
  EXPECT_EQ(riche->Caption(), u"a");
  TaperTouche(riche, VK_RETURN, {ssShift}, u"\r");
  TaperTexte(riche, u"b");
  EXPECT_EQ(riche->Caption(), u"a\r\nb");
  EXPECT_EQ(riche->GetTextLen(), 3);
  riche->SetWantReturns(true);
  TaperTouche(riche, VK_RETURN, {}, u"\r");
  EXPECT_EQ(riche->Caption(), u"a\r\nb\r\n");
}

// Enter and Escape that the control with the focus leaves go to the form's
// buttons: Enter to the focused button, else to the default one; Escape to
// the cancel one; never with a modifier, never from a memo (its line break),
// never what a handler took.
TEST_F(Saisies, EntreeEtEchapVontAuxBoutonsDeLaFiche) {
  auto* ligne = Placer<TCustomEdit>();
  auto* memo = Placer<TCustomMemo>();
  memo->SetTop(120);
  std::string presses;
  const auto bouton = [&](const char* ANom, int32_t ALeft) {
    auto* b = Nouveau<TButton>(FForme);
    b->SetParent(FForme);
    b->SetBounds(ALeft, 250, 75, 25);
    b->OnClick = [&presses, ANom](TObjet*) { presses += ANom; };
    return b;
  };
  TButton* valider = bouton("valider", 10);
  TButton* annuler = bouton("annuler", 100);
  TButton* autre = bouton("autre", 190);
  valider->SetDefault(true);
  annuler->SetCancel(true);
  struct TCas {
    const char* Nom;
    TWinControl* Controle;
    uint16_t Touche;
    TShiftState Etat;
    const char* Presse;
  };
  const TCas cas[] = {
      {"Entrée dans la ligne", ligne, VK_RETURN, {}, "valider"},
      {"Échap dans la ligne", ligne, VK_ESCAPE, {}, "annuler"},
      {"Maj+Entrée dans la ligne", ligne, VK_RETURN, {ssShift}, ""},
      {"Entrée dans le mémo", memo, VK_RETURN, {}, ""},
      {"Échap dans le mémo", memo, VK_ESCAPE, {}, "annuler"},
      {"Entrée sur un autre bouton", autre, VK_RETURN, {}, "autre"},
      {"Échap sur un autre bouton", autre, VK_ESCAPE, {}, "annuler"},
      {"Espace sur un autre bouton", autre, VK_SPACE, {}, "autre"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    presses.clear();
    c.Controle->SetFocus();
    TaperTouche(c.Controle, c.Touche, c.Etat, c.Touche == VK_RETURN ? u"\r" : c.Touche == VK_SPACE ? u" " : u"\x1b");
    EXPECT_EQ(presses, c.Presse);
  }
  EXPECT_EQ(memo->Caption(), u"\r\n");
  // A disabled default button takes nothing; a key a handler took goes no
  // further.
  presses.clear();
  valider->SetEnabled(false);
  ligne->SetFocus();
  TaperTouche(ligne, VK_RETURN, {}, u"\r");
  valider->SetEnabled(true);
  ligne->OnKeyDown = [](TObjet*, uint16_t& AKey, TShiftState) { AKey = 0; };
  TaperTouche(ligne, VK_RETURN, {}, u"\r");
  TaperTouche(ligne, VK_ESCAPE, {}, u"\x1b");
  EXPECT_EQ(presses, "");
}

TEST_F(Saisies, RicheMenuEtSourisSurLeTexteEtAutour) {
  auto* riche = Placer<TRicheEssai>();
  riche->SetCaption(u"mot");
  DemanderMenuContextuel(riche, {20, 20});
  DemanderMenuContextuel(riche, {20, 20}, true);
  ASSERT_EQ(riche->Menus.size(), 2u);
  EXPECT_EQ(riche->Menus[0], riche->ClientToScreen({20, 20}));
  EXPECT_EQ(riche->Menus[1], (TPoint{-1, -1}));
  EXPECT_TRUE(riche->Popups.empty());
  // Not taken: the request goes the usual way.
  riche->PrendreMenu = false;
  DemanderMenuContextuel(riche, {20, 20});
  ASSERT_EQ(riche->Popups.size(), 1u);
  EXPECT_EQ(riche->Popups[0], (TPoint{20, 20}));

  // Presses on the text and on the band above it, in window coordinates.
  Cliquer(riche, {20, 20}, mbLeft);
  Cliquer(riche, {20, 20}, mbLeft, TGenreClic::Relache);
  Cliquer(riche, {20, 20}, mbLeft, TGenreClic::Double);
  Cliquer(riche, {20, 4}, mbLeft);
  ASSERT_EQ(riche->Appuis.size(), 3u);
  EXPECT_EQ(riche->Appuis[0].Point, (TPoint{20, 20}));
  EXPECT_FALSE(riche->Appuis[0].Double);
  EXPECT_TRUE(riche->Appuis[1].Double);
  EXPECT_EQ(riche->Appuis[2].Point, (TPoint{20, 4}));
}

TEST_F(Saisies, RicheAdressesEnLiensSuivisSurUnClicSansSelection) {
  struct TCas {
    const char16_t* Texte;
    std::vector<std::pair<int32_t, int32_t>> Liens;
  };
  const TCas cas[] = {
      {u"voir https://exemple.org/page. et (www.site.fr)!", {{5, 24}, {35, 11}}},
      {u"MAILTO:a@b.fr, ftp://x", {{0, 13}, {15, 7}}},
      {u"pas d'adresse: http:// ni xwww.site.fr", {}},
      {u"un\r\nwww.a.fr", {{3, 8}}},
  };
  auto* riche = Placer<TRicheEssai>();
  EXPECT_FALSE(riche->EnableURLs());
  riche->SetEnableURLs(true);
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::string(U8(c.Texte)));
    riche->SetCaption(c.Texte);
    std::vector<std::pair<int32_t, int32_t>> vus;
    for (const TMarqueTexte& l : riche->Liens()) vus.push_back({l.Debut, l.Longueur});
    EXPECT_EQ(vus, c.Liens);
  }
  // The links beside the marks, which keep their own.
  riche->SetCaption(u"lien https://a.fr/x et faute");
  const std::vector<TMarqueTexte> marques{{22, 5, smOndulation, clRed}};
  riche->SetMarques(marques);
  EXPECT_EQ(riche->Marques(), marques);
  ASSERT_EQ(riche->Liens().size(), 1u);
  const TPoint p = riche->PositionCaractere(10);
  Cliquer(riche, {p.X + 1, p.Y + 3}, mbLeft);
  Cliquer(riche, {p.X + 1, p.Y + 3}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(riche->LiensSuivis, std::vector<String>{u"https://a.fr/x"});
  // Off: plain text again.
  riche->SetEnableURLs(false);
  EXPECT_TRUE(riche->Liens().empty());
  Cliquer(riche, {p.X + 1, p.Y + 3}, mbLeft);
  Cliquer(riche, {p.X + 1, p.Y + 3}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(riche->LiensSuivis.size(), 1u);
}

// A window disabled while some work runs (a call to a controller disables
// every window for its length, every few seconds): the edit typed into
// keeps the focus, with no exit and no entry, takes no key and no click
// meanwhile, and takes the keys again once the window is enabled; asking
// for the active window's activation again changes nothing either.
TEST_F(Saisies, UneFenetreDesactiveeGardeLeChampQuiALeFocus) {
  auto* autre = Placer<TEnregistreur<TCustomEdit>>();
  auto* saisie = Placer<TEnregistreur<TCustomEdit>>();
  saisie->SetTop(150);
  int32_t sorties = 0, entrees = 0;
  saisie->OnExit = [&](TObjet*) { ++sorties; };
  saisie->OnEnter = [&](TObjet*) { ++entrees; };
  saisie->SetFocus();
  ASSERT_TRUE(saisie->Focused());
  entrees = 0;
  TaperTexte(saisie, u"ab");
  const HWND fenetre = FForme->Handle();
  for (int tour = 0; tour < 3; ++tour) {
    SCOPED_TRACE(tour);
    EXPECT_FALSE(EnableWindow(fenetre, false));
    EXPECT_FALSE(IsWindowEnabled(fenetre));
    EXPECT_TRUE(saisie->Focused());
    TaperTexte(saisie, u"x");
    Cliquer(autre, {5, 5}, mbLeft);
    Cliquer(autre, {5, 5}, mbLeft, TGenreClic::Relache);
    EXPECT_TRUE(EnableWindow(fenetre, true));
    SetActiveWindow(fenetre);
    EXPECT_TRUE(saisie->Focused());
    EXPECT_FALSE(autre->Focused());
    TaperTexte(saisie, u"c");
  }
  EXPECT_EQ(saisie->Caption(), u"abccc");
  EXPECT_TRUE(autre->Caracteres.empty());
  EXPECT_EQ(sorties, 0);
  EXPECT_EQ(entrees, 0);
  // A control's window (not a form) is disabled as before, its focus too.
  EXPECT_FALSE(EnableWindow(saisie->Handle(), false));
  EXPECT_FALSE(IsWindowEnabled(saisie->Handle()));
  EXPECT_TRUE(EnableWindow(saisie->Handle(), true));
}

} // namespace
