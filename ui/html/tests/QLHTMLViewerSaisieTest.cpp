// The viewer's selection and plain text, on a viewer shown in a form.
#include "common/foundation/UtilitairesHote.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLHTMLViewerSaisieTest {

using namespace Quorlin;

// Reaches the zone's events as the zone would fire them.
class TAccesViewer : public TQLHTMLViewer {
public:
  using TQLHTMLViewer::TQLHTMLViewer;
  using TQLHTMLViewer::ZoneClick;
  using TQLHTMLViewer::ZoneGetHint;
};

class QLHTMLViewerSaisie : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 400);
    FViewer = Nouveau<TAccesViewer>(FForme);
    FViewer->SetParent(FForme);
    FViewer->SetBounds(0, 0, 400, 300);
    FForme->Show();
    FixerDoubleClic(4, 500);
    FOuvreurAvant = DefinirOuvreurUrl([this](const String& A) {
      FOuverts.push_back(A);
      return true;
    });
  }
  void TearDown() override {
    DefinirOuvreurUrl(std::move(FOuvreurAvant));
    LibererDoubleClic();
    delete FForme;
    TEssaiIhm::TearDown();
  }
  THtmlContent* ParId(const String& AId) {
    for (THtmlContent* n : FViewer->Document()->FlatChildNodes())
      if (n->FId == AId) return n;
    ADD_FAILURE() << "no id " << U8(AId);
    return nullptr;
  }
  THtmlInLine* Saisie(const String& AId) { return ParId(AId)->AsInLine(); }
  THtmlInLine* Texte(const String& ATexte) {
    for (THtmlContent* n : FViewer->Document()->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText}) && n->AsInLine()->ClearText() == ATexte)
        return n->AsInLine();
    ADD_FAILURE() << "no text " << U8(ATexte);
    return nullptr;
  }
  static TPoint Centre(THtmlContent* ANoeud) {
    const TRect r = ANoeud->Rects().at(0);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // A press and a release of the left button, through the viewer's window.
  void Clic(TPoint AAppui, TPoint ARelache) {
    Cliquer(FViewer, AAppui, mbLeft, TGenreClic::Appui);
    Cliquer(FViewer, ARelache, mbLeft, TGenreClic::Relache);
  }
  void Clic(TPoint APoint) { Clic(APoint, APoint); }
  // Counts the events a release may fire.
  void CompterEvenements() {
    FViewer->OnMouseUp = [this](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) { ++FMouseUp; };
    FViewer->OnHitTestMouseUp = [this](auto...) { ++FHitTestMouseUp; };
    FViewer->OnHitTestClick = [this](auto...) { ++FHitTestClick; };
    FViewer->OnInlineChanged = [this](TQLCustomHTMLViewer*, THtmlInLine* A) { FChanges.push_back(A); };
  }
  TForm* FForme = nullptr;
  TAccesViewer* FViewer = nullptr;
  TOuvreurUrl FOuvreurAvant;
  std::vector<String> FOuverts;
  int FMouseUp = 0, FHitTestMouseUp = 0, FHitTestClick = 0;
  std::vector<THtmlInLine*> FChanges;
};

TEST_F(QLHTMLViewerSaisie, ToutSelectionnerPuisCopierEtTexteBrut) {
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p>un</p><p>deux</p><table><tr><td>a</td><td>b</td></tr></table>"));
  EXPECT_EQ(FViewer->GetTexteSelection(), u"");
  FViewer->SelectionnerTout();
  // The cells of one row share their line.
  EXPECT_EQ(FViewer->GetTexteSelection(), u"un\r\ndeux\r\nab");
  const String texte = FViewer->GetTexteBrut();
  EXPECT_NE(texte.find(u"│  a│  b│ \r\n"), String::npos) << U8(texte);
  FViewer->EffacerSelection();
  EXPECT_TRUE(FViewer->Selection().Vide());
}

} // namespace QuorlinTest::QLHTMLViewerSaisieTest

namespace QuorlinTest::QLHTMLViewerSaisieTest {

TEST_F(QLHTMLViewerSaisie, HintDuTitreEtClicDuViewer) {
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p title=\"t\">texte</p>"));
  THtmlContent* texte = nullptr;
  for (THtmlContent* n : FViewer->Document()->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText})) texte = n;
  ASSERT_TRUE(texte && !texte->Rects().empty());
  const TPoint p = texte->Rects()[0].TopLeft();
  String hint = u"avant";
  FViewer->ZoneGetHint(nullptr, p.X, p.Y, hint);
  EXPECT_EQ(hint, u"t");
  size_t vus = 0;
  FViewer->OnHint = [&](TQLCustomHTMLViewer*, const std::vector<THtmlContent*>& ANoeuds, String& AHint) {
    vus = ANoeuds.size();
    AHint = u"autre";
  };
  FViewer->ZoneGetHint(nullptr, p.X, p.Y, hint);
  EXPECT_EQ(hint, u"autre");
  EXPECT_GE(vus, 2u);
  TObjet* emetteur = nullptr;
  FViewer->OnClick = [&](TObjet* ASender) { emetteur = ASender; };
  FViewer->ZoneClick(FViewer->Zone());
  EXPECT_EQ(emetteur, FViewer);
}

} // namespace QuorlinTest::QLHTMLViewerSaisieTest

namespace QuorlinTest::QLHTMLViewerSaisieTest {

// A click on a link asks OnBeforeBrowse with the link element, then hands
// the address to the one opener, which takes only web and mail addresses.
TEST_F(QLHTMLViewerSaisie, UnLienPasseParOnBeforeBrowsePuisLOuvreur) {
  CompterEvenements();
  std::vector<THtmlContent*> demandes;
  bool executer = true;
  FViewer->OnBeforeBrowse = [&](TQLCustomHTMLViewer*, THtmlContent* AHC, bool& AExecute) {
    demandes.push_back(AHC);
    AExecute = executer;
  };
  struct TCas {
    String Url;
    bool Ouvert;
  };
  const TCas cas[] = {
      {u"https://exemple.org", true},
      {u"file:///x.html", false},
      {u"javascript:alert(1)", false},
      {String(MarqueurTexteHtml) + u"https://exemple.org", false},
      {u"-e x", false},
  };
  for (const TCas& c : cas) {
    ASSERT_TRUE(FViewer->AfficherHTML(u"<p>avant <a id=\"a\" href=\"https://exemple.org\">le lien</a></p>"));
    THtmlContent* lien = ParId(u"a");
    THtmlInLine* texte = Texte(u"le lien");
    lien->FURL = c.Url;
    texte->FURL = c.Url;
    demandes.clear();
    FOuverts.clear();
    Clic(Centre(texte));
    ASSERT_EQ(demandes.size(), 1u) << U8(c.Url);
    EXPECT_EQ(demandes[0], lien);
    EXPECT_EQ(FOuverts, c.Ouvert ? std::vector<String>{c.Url} : std::vector<String>{}) << U8(c.Url);
  }
  // A link ends the release: no OnMouseUp.
  EXPECT_EQ(FMouseUp, 0);
  executer = false;
  FOuverts.clear();
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p><a href=\"https://exemple.org\">lien</a></p>"));
  Clic(Centre(Texte(u"lien")));
  EXPECT_TRUE(FOuverts.empty());
}

TEST_F(QLHTMLViewerSaisie, RadiosCasesEtRefus) {
  CompterEvenements();
  ASSERT_TRUE(FViewer->AfficherHTML(
      u"<p><input type=\"radio\" name=\"g\" id=\"a\" checked> <input type=\"radio\" name=\"g\" id=\"b\"></p>"
      u"<table><tr><td><input type=\"radio\" name=\"g\" id=\"c\" checked></td></tr></table>"
      u"<p><input type=\"radio\" name=\"G\" id=\"d\" checked></p>"
      u"<p><span onclick=\"f\"><input type=\"checkbox\" id=\"k\"></span></p>"));
  std::vector<bool> demandes;
  bool accepter = true;
  FViewer->OnCanCheck = [&](TQLCustomHTMLViewer*, THtmlInLine*, bool& AAccept, bool AChecked) {
    demandes.push_back(AChecked);
    AAccept = accepter;
  };
  std::vector<String> clics;
  FViewer->NodeOnMouseClick = [&](TQLCustomHTMLViewer*, TShiftState, const String& AProc, THtmlContent*) {
    clics.push_back(AProc);
  };

  // A radio button unchecks every inline of the document with its name,
  // exactly that name, wherever it stands.
  Clic(Centre(Saisie(u"b")));
  EXPECT_TRUE(Saisie(u"b")->Checked());
  EXPECT_FALSE(Saisie(u"a")->Checked());
  EXPECT_FALSE(Saisie(u"c")->Checked());
  EXPECT_TRUE(Saisie(u"d")->Checked());
  EXPECT_EQ(demandes, std::vector<bool>{true});
  EXPECT_EQ(FChanges, std::vector<THtmlInLine*>{Saisie(u"b")});
  EXPECT_EQ(FMouseUp, 0);

  // A check box toggles; refused, nothing changes and the click goes on to
  // the onclick handlers and OnMouseUp.
  Clic(Centre(Saisie(u"k")));
  EXPECT_TRUE(Saisie(u"k")->Checked());
  EXPECT_TRUE(clics.empty());
  accepter = false;
  FChanges.clear();
  Clic(Centre(Saisie(u"k")));
  EXPECT_TRUE(Saisie(u"k")->Checked());
  EXPECT_EQ(demandes.back(), false);
  EXPECT_TRUE(FChanges.empty());
  EXPECT_EQ(clics, std::vector<String>{u"f"});
  EXPECT_EQ(FMouseUp, 1);

  // Not editable: nothing asked, nothing changed, no OnMouseUp.
  accepter = true;
  demandes.clear();
  FViewer->SetEditable(false);
  Clic(Centre(Saisie(u"k")));
  Clic(Centre(Saisie(u"a")));
  EXPECT_TRUE(Saisie(u"k")->Checked());
  EXPECT_FALSE(Saisie(u"a")->Checked());
  EXPECT_TRUE(demandes.empty());
  EXPECT_TRUE(FChanges.empty());
  EXPECT_EQ(FMouseUp, 1);
}

TEST_F(QLHTMLViewerSaisie, BoutonEnfonceEntreAppuiEtRelache) {
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p><input type=\"button\" id=\"b\" value=\"ok\"></p>"));
  std::vector<THtmlInLine*> boutons;
  FViewer->OnButtonClick = [&](TQLCustomHTMLViewer*, THtmlInLine* A) { boutons.push_back(A); };
  THtmlInLine* b = Saisie(u"b");
  Cliquer(FViewer, Centre(b), mbLeft, TGenreClic::Appui);
  EXPECT_TRUE(b->Down());
  EXPECT_TRUE(boutons.empty());
  Cliquer(FViewer, Centre(b), mbLeft, TGenreClic::Relache);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(boutons, std::vector<THtmlInLine*>{b});

  // A press whose handler loads another document: the release leaves the
  // freed button alone and clicks the one now under the pointer.
  const TPoint p = Centre(b);
  FViewer->OnMouseDown = [&](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {
    FViewer->OnMouseDown = nullptr;
    FViewer->AfficherHTML(u"<p><input type=\"button\" id=\"n\" value=\"ok\"></p>");
  };
  boutons.clear();
  Clic(p);
  THtmlInLine* n = Saisie(u"n");
  EXPECT_FALSE(n->Down());
  EXPECT_EQ(boutons, std::vector<THtmlInLine*>{n});
}

// The single-line editor: Escape leaves the input's text as it was, Enter
// writes the edited text back through OnCanEdit.
TEST_F(QLHTMLViewerSaisie, EditeurDUneLigne) {
  CompterEvenements();
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p>nom <input type=\"text\" id=\"t\" value=\"avant\"></p>"));
  THtmlInLine* t = Saisie(u"t");
  std::vector<String> prepares, demandes;
  bool accepter = true;
  FViewer->OnPrepareEdit = [&](TQLCustomHTMLViewer*, THtmlInLine*, const String& ATexte, TypePrepareEdit&) {
    prepares.push_back(ATexte);
  };
  FViewer->OnCanEdit = [&](TQLCustomHTMLViewer*, THtmlInLine*, bool& AAccept, const String& ATexte) {
    demandes.push_back(ATexte);
    AAccept = accepter;
  };
  auto ouvrir = [&]() -> TCustomEdit* {
    Clic(Centre(Saisie(u"t")));
    auto* edit = dynamic_cast<TCustomEdit*>(FViewer->EditeurActif());
    if (edit == nullptr) ADD_FAILURE() << "no edit shown";
    return edit;
  };

  TCustomEdit* edit = ouvrir();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(FViewer->InlineEdite(), t);
  EXPECT_EQ(edit->Text(), u"avant");
  EXPECT_EQ(prepares, std::vector<String>{u"avant"});
  // Over the input's inner text box.
  const TRect boite = t->Rects().size() > 1 ? t->Rects()[1] : t->Rects()[0];
  EXPECT_EQ(edit->BoundsRect(), boite);
  // Moves do nothing while editing.
  Deplacer(FViewer, Point(1, 1));
  EXPECT_EQ(FViewer->EditeurActif(), edit);

  TaperTexte(edit, u"X");
  EXPECT_EQ(edit->Text(), u"avantX");
  TaperTouche(edit, VK_ESCAPE, {}, u"\x1b");
  EXPECT_FALSE(edit->Visible());
  EXPECT_EQ(FViewer->EditeurActif(), nullptr);
  EXPECT_EQ(t->Value(), u"avant");
  EXPECT_TRUE(demandes.empty());
  EXPECT_TRUE(FChanges.empty());

  // Refused: the text stays.
  accepter = false;
  edit = ouvrir();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), u"avant");
  TaperTexte(edit, u"Y");
  TaperTouche(edit, VK_RETURN, {}, u"\r");
  EXPECT_FALSE(edit->Visible());
  EXPECT_EQ(demandes, std::vector<String>{u"avantY"});
  EXPECT_EQ(t->Value(), u"avant");
  EXPECT_TRUE(FChanges.empty());

  accepter = true;
  edit = ouvrir();
  ASSERT_NE(edit, nullptr);
  TaperTexte(edit, u"Z");
  TaperTouche(edit, VK_RETURN, {}, u"\r");
  EXPECT_FALSE(edit->Visible());
  EXPECT_EQ(demandes.back(), u"avantZ");
  t = Saisie(u"t");
  EXPECT_EQ(t->Value(), u"avantZ");
  EXPECT_EQ(FChanges.size(), 1u);
  // Unchanged text: nothing is asked, the input is written all the same.
  demandes.clear();
  edit = ouvrir();
  ASSERT_NE(edit, nullptr);
  FViewer->TerminerEdition();
  EXPECT_TRUE(demandes.empty());
  EXPECT_EQ(FChanges.size(), 2u);
}

// The memo takes Enter as a line break; Escape leaves the text area as it
// was.
TEST_F(QLHTMLViewerSaisie, EditeurMemo) {
  CompterEvenements();
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p><textarea id=\"m\" rows=\"3\" cols=\"20\">abc</textarea></p>"));
  THtmlInLine* m = Saisie(u"m");
  Clic(Centre(m));
  auto* memo = dynamic_cast<TCustomMemo*>(FViewer->EditeurActif());
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->Visible());
  EXPECT_EQ(memo->Text(), u"abc");
  EXPECT_EQ(memo->BoundsRect(), m->Rects()[0]);
  TaperTouche(memo, VK_RETURN, {}, u"\r");
  TaperTexte(memo, u"d");
  EXPECT_TRUE(memo->Visible());
  EXPECT_EQ(memo->Text(), u"abc\r\nd");
  TaperTouche(memo, VK_ESCAPE, {}, u"\x1b");
  EXPECT_FALSE(memo->Visible());
  EXPECT_EQ(m->ClearText(), u"abc");
  EXPECT_TRUE(FChanges.empty());

  Clic(Centre(m));
  ASSERT_EQ(FViewer->EditeurActif(), memo);
  TaperTexte(memo, u"e");
  FViewer->TerminerEdition();
  EXPECT_EQ(Saisie(u"m")->ClearText(), u"abce");
  EXPECT_EQ(FChanges.size(), 1u);

  // The editor has the focus; once it has lost it, the editor's timer ends
  // the edit and keeps the text.
  Clic(Centre(m));
  ASSERT_EQ(FViewer->EditeurActif(), memo);
  EXPECT_TRUE(memo->Focused());
  THorlogeIhm::Avancer(60);
  ASSERT_EQ(FViewer->EditeurActif(), memo);
  TaperTexte(memo, u"f");
  FViewer->SetFocus();
  EXPECT_FALSE(memo->Focused());
  THorlogeIhm::Avancer(60);
  EXPECT_FALSE(memo->Visible());
  EXPECT_EQ(FViewer->EditeurActif(), nullptr);
  EXPECT_EQ(Saisie(u"m")->ClearText(), u"abcef");
  EXPECT_EQ(FChanges.size(), 2u);
}

// A drop-down choice is written at once: neither OnCanEdit nor
// OnInlineChanged.
TEST_F(QLHTMLViewerSaisie, ChoixDUneListeDeroulante) {
  CompterEvenements();
  ASSERT_TRUE(FViewer->AfficherHTML(
      u"<p><select id=\"s\"><option>un</option><option>deux</option><option>trois</option></select></p>"));
  bool demande = false;
  FViewer->OnCanEdit = [&](auto...) { demande = true; };
  THtmlInLine* s = Saisie(u"s");
  Clic(Centre(s));
  auto* liste = dynamic_cast<TCustomListBox*>(FViewer->EditeurActif());
  ASSERT_NE(liste, nullptr);
  EXPECT_TRUE(liste->Visible());
  EXPECT_EQ(liste->Items(), (std::vector<String>{u"un", u"deux", u"trois"}));
  // Under the caption, at least as wide, one line more than the choices.
  EXPECT_EQ(liste->Top(), s->Rects()[0].Bottom);
  EXPECT_GE(liste->Width(), s->Rects()[0].Width());
  EXPECT_EQ(liste->Height(), liste->ItemHeight() * 4);

  const TRect deux = liste->ItemRect(1);
  const TPoint p = Point((deux.Left + deux.Right) / 2, (deux.Top + deux.Bottom) / 2);
  Cliquer(liste, p, mbLeft, TGenreClic::Appui);
  Cliquer(liste, p, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(s->ClearText(), u"deux");
  EXPECT_FALSE(liste->Visible());
  EXPECT_EQ(FViewer->EditeurActif(), nullptr);
  EXPECT_EQ(FViewer->InlineEdite(), nullptr);
  EXPECT_FALSE(demande);
  EXPECT_TRUE(FChanges.empty());
}

// A release within the double-click distance of the press is a click: it
// clears the selection; OnHitTestClick wants it strictly within.  A drag
// keeps its selection and fires neither OnMouseUp nor OnHitTestMouseUp.
TEST_F(QLHTMLViewerSaisie, SelectionALaSourisPuisClic) {
  CompterEvenements();
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p>aaa</p><p>bbb</p><p>ccc</p>"));
  const TRect a = Texte(u"aaa")->Rects()[0], c = Texte(u"ccc")->Rects()[0];
  const TPoint debut = Point(a.Left + 5, a.Top + 5), fin = Point(c.Left + 5, c.Top + 5);
  Cliquer(FViewer, debut, mbLeft, TGenreClic::Appui);
  Deplacer(FViewer, Point(debut.X, (debut.Y + fin.Y) / 2), {ssLeft});
  Deplacer(FViewer, fin, {ssLeft});
  Cliquer(FViewer, fin, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FViewer->GetTexteSelection(), u"aaa\r\nbbb\r\nccc");
  EXPECT_EQ(FMouseUp, 0);
  EXPECT_EQ(FHitTestMouseUp, 0);
  EXPECT_EQ(FHitTestClick, 0);
  FixerTextePressePapiers(u"");
  uint16_t touche = u'C';
  FViewer->KeyDown(touche, TShiftState{ssCtrl});
  EXPECT_EQ(TextePressePapiers(), u"aaa\r\nbbb\r\nccc");

  struct TCas {
    int32_t Ecart;
    bool Efface;
    int HitTestClick;
    int MouseUp;
  };
  // The tolerance is 4 pixels here.
  const TCas cas[] = {{0, true, 1, 1}, {4, true, 0, 1}, {5, false, 0, 0}};
  for (const TCas& k : cas) {
    FViewer->SelectionnerTout();
    ASSERT_FALSE(FViewer->Selection().Vide());
    FMouseUp = FHitTestMouseUp = FHitTestClick = 0;
    const TPoint p = Point(a.Left + 2, a.Top + 2);
    Clic(p, Point(p.X + k.Ecart, p.Y));
    EXPECT_EQ(FViewer->Selection().Vide(), k.Efface) << k.Ecart;
    EXPECT_EQ(FHitTestClick, k.HitTestClick) << k.Ecart;
    EXPECT_EQ(FMouseUp, k.MouseUp) << k.Ecart;
    EXPECT_EQ(FHitTestMouseUp, k.MouseUp) << k.Ecart;
  }
}

// The handlers of the elements under the pointer, the cursor it gets, and
// the hover clean-up once it has left the viewer.
TEST_F(QLHTMLViewerSaisie, SurvolGestionnairesEtCurseur) {
  ASSERT_TRUE(FViewer->AfficherHTML(
      u"<div id=\"d\" onmouseover=\"sur\" onmouseout=\"hors\" onclick=\"clic\"><p>dedans</p></div>"
      u"<p>dehors <a href=\"https://exemple.org\">lien</a> <input type=\"text\" id=\"t\" value=\"v\"></p>"));
  std::vector<String> vus;
  FViewer->NodeOnMouseOver = [&](TQLCustomHTMLViewer*, TShiftState, const String& AProc, THtmlContent* AHC,
                                 TypeNodeOverEffect& AEffet) {
    vus.push_back(AProc);
    EXPECT_EQ(AHC, ParId(u"d"));
    AEffet.Inclure(TypeNodeOverEffectElement::noeCustom);
  };
  FViewer->NodeOnMouseOut = [&](TQLCustomHTMLViewer*, TShiftState, const String& AProc, THtmlContent*) {
    vus.push_back(AProc);
  };
  FViewer->NodeOnMouseClick = [&](TQLCustomHTMLViewer*, TShiftState, const String& AProc, THtmlContent*) {
    vus.push_back(AProc);
  };
  const TPoint dedans = Centre(Texte(u"dedans"));
  FixerPositionCurseur(FViewer->ClientToScreen(dedans));
  Deplacer(FViewer, dedans);
  EXPECT_EQ(vus, std::vector<String>{u"sur"});
  EXPECT_FALSE(FViewer->EffetSurvol().EstVide());
  EXPECT_EQ(FViewer->Zone()->Cursor(), crIBeam);
  // Still the same element: nothing fired again.
  Deplacer(FViewer, Point(dedans.X + 1, dedans.Y));
  EXPECT_EQ(vus, std::vector<String>{u"sur"});
  // The click's overlay pass erases the element's effect and asks for it
  // again, the pointer being still over the viewer.
  Clic(dedans);
  EXPECT_EQ(vus, (std::vector<String>{u"sur", u"sur", u"clic"}));

  Deplacer(FViewer, Centre(Texte(u"dehors ")));
  EXPECT_EQ(vus.back(), u"hors");
  Deplacer(FViewer, Centre(Texte(u"lien")));
  EXPECT_EQ(FViewer->LienSurvole(), Texte(u"lien"));
  EXPECT_EQ(FViewer->Zone()->Cursor(), FViewer->CursorEdit);
  THtmlInLine* t = Saisie(u"t");
  Deplacer(FViewer, Centre(t));
  EXPECT_EQ(FViewer->LienSurvole(), nullptr);
  EXPECT_EQ(FViewer->SaisieSurvolee(), t);
  EXPECT_TRUE(t->Over);
  FViewer->NodeOnCustomCursor = [](TQLCustomHTMLViewer*, TCursor, const std::vector<THtmlBlock*>&,
                                   const std::vector<THtmlInLine*>& AInlines) {
    return AInlines.empty() ? crNo : crCross;
  };
  Deplacer(FViewer, Centre(Texte(u"dehors ")));
  EXPECT_EQ(FViewer->SaisieSurvolee(), nullptr);
  EXPECT_FALSE(t->Over);
  EXPECT_EQ(FViewer->Zone()->Cursor(), crCross);

  // Back over the element, then the pointer leaves: the hover timer fires
  // its onmouseout and clears the effect.
  Deplacer(FViewer, dedans);
  ASSERT_EQ(vus.back(), u"sur");
  FixerPositionCurseur(FViewer->ClientToScreen(Point(-50, -50)));
  FViewer->Minuterie(tvSurvol);
  EXPECT_EQ(vus.back(), u"hors");
  EXPECT_TRUE(FViewer->EffetSurvol().EstVide());
}

} // namespace QuorlinTest::QLHTMLViewerSaisieTest

namespace QuorlinTest::QLHTMLViewerSaisieTest {

// In a scrolled document the editor goes over the input where it shows.
TEST_F(QLHTMLViewerSaisie, EditeurSurLaSaisieDefilee) {
  String html;
  for (int i = 0; i < 40; ++i) html += u"<p>ligne</p>";
  html += u"<p><input type=\"text\" id=\"t\" value=\"v\"></p>";
  ASSERT_TRUE(FViewer->AfficherHTML(html));
  ASSERT_TRUE(FViewer->VertScrollBar()->Visible());
  THtmlInLine* t = Saisie(u"t");
  const TRect boite = t->Rects().size() > 1 ? t->Rects()[1] : t->Rects()[0];
  FViewer->SetPositionDefilement(boite.Top - 100);
  const int32_t position = FViewer->PositionDefilement();
  ASSERT_GT(position, 0);
  const TPoint p = Centre(t);
  Clic(Point(p.X, p.Y - position));
  auto* edit = dynamic_cast<TCustomEdit*>(FViewer->EditeurActif());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(FViewer->InlineEdite(), t);
  EXPECT_EQ(edit->BoundsRect(), Rect(boite.Left, boite.Top - position, boite.Right, boite.Bottom - position));
}

} // namespace QuorlinTest::QLHTMLViewerSaisieTest

namespace QuorlinTest::QLHTMLViewerSaisieTest {

// OnPrepareEdit decides what the editor does with the input's text.
TEST_F(QLHTMLViewerSaisie, PreparationDeLEditeur) {
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p><input type=\"text\" id=\"t\" value=\"avant\"></p>"
                                    u"<p><textarea id=\"m\" rows=\"2\" cols=\"10\">texte</textarea></p>"));
  struct TCas {
    TypePrepareEdit Preparation;
    String Texte;
    int32_t Debut, Longueur;
  };
  const TCas cas[] = {
      {TypePrepareEdit::peEraseAll, u"", 0, 0},
      {TypePrepareEdit::peSelectAll, u"avant", 0, 5},
      {TypePrepareEdit::peSelectEnd, u"avant", 5, 0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(int(c.Preparation));
    FViewer->OnPrepareEdit = [&](TQLCustomHTMLViewer*, THtmlInLine*, const String&, TypePrepareEdit& AP) {
      AP = c.Preparation;
    };
    Clic(Centre(Saisie(u"t")));
    auto* edit = dynamic_cast<TCustomEdit*>(FViewer->EditeurActif());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text(), c.Texte);
    EXPECT_EQ(edit->SelStart(), c.Debut);
    EXPECT_EQ(edit->SelLength(), c.Longueur);
    TaperTouche(edit, VK_ESCAPE, {}, u"\x1b");

    Clic(Centre(Saisie(u"m")));
    auto* memo = dynamic_cast<TCustomMemo*>(FViewer->EditeurActif());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Text(), c.Texte.empty() ? String() : String(u"texte"));
    EXPECT_EQ(memo->SelLength(), c.Longueur);
    TaperTouche(memo, VK_ESCAPE, {}, u"\x1b");
  }
  EXPECT_EQ(Saisie(u"t")->Value(), u"avant");
  EXPECT_EQ(Saisie(u"m")->ClearText(), u"texte");
}

} // namespace QuorlinTest::QLHTMLViewerSaisieTest
