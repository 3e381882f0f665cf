// The layout pass on the fixed-metrics canvas (see EssaiDocumentHtml.h):
// characters 10 px wide, lines of 25 px advancing by 28.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/CanvasMetriqueFixe.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/tests/EssaiDocumentHtml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace QuorlinTest::QLDrawHTMLMiseEnPageTest {

using namespace Quorlin;

using QLDrawHTMLMiseEnPage = TEssaiDocumentHtml;

// ---------------------------------------------------------------------------
// Alignment: the free space at the end of a line moves the line right.

TEST_F(QLDrawHTMLMiseEnPage, LesLignesAligneesADroiteOuCentreesCommencentApresLEspaceLibre) {
  struct TCas {
    const char16_t* Alignement;
    int32_t Largeur;
    int32_t X;
  };
  // "abcd" is 40 px wide.
  for (const TCas& cas : {TCas{u"right", 80, 40}, TCas{u"center", 80, 20}, TCas{u"center", 81, 20},
                          TCas{u"left", 80, 0}}) {
    SCOPED_TRACE(U8(String(cas.Alignement) + u" " + IntToStr(cas.Largeur)));
    Charger(String(u"<p style=\"text-align: ") + cas.Alignement + u"\">abcd</p>");
    Mesurer(Rect(0, 0, cas.Largeur, 200));
    Dessiner(Rect(0, 0, cas.Largeur, 200));
    ASSERT_FALSE(Inacheve());
    EXPECT_EQ(Ou(u"abcd").Left, cas.X);
  }
}

TEST_F(QLDrawHTMLMiseEnPage, UneLigneCentreeNeDependPasDUneMesurePrealable) {
  // Drawing straight away measures the aligned block first.
  Charger(u"<p style=\"text-align: right\">abcd</p>");
  Dessiner(Rect(0, 0, 80, 200));
  EXPECT_EQ(Ou(u"abcd").Left, 40);
}

// ---------------------------------------------------------------------------
// Margin, zoom and the destination rectangle

TEST_F(QLDrawHTMLMiseEnPage, LaMargeParDefautSuitLaResolution) {
  struct TCas {
    int32_t Dpi;
    int32_t Marge;
    int32_t Pixels;
  };
  for (const TCas& cas : {TCas{96, -1, 3}, TCas{144, -1, 4}, TCas{96, 0, 0}, TCas{144, 6, 9}}) {
    SCOPED_TRACE(U8(IntToStr(cas.Dpi) + u" dpi, margin " + IntToStr(cas.Marge)));
    FixerDPI(cas.Dpi);
    Charger(u"a", 0);
    const TRect sansMarge = Mesurer(Rect(0, 0, 200, 200));
    Charger(u"a", cas.Marge);
    const TRect r = Mesurer(Rect(0, 0, 200, 200));
    EXPECT_EQ(FDoc->DocMargin(), cas.Pixels);
    // The same line of text, inside the margin on every side.
    EXPECT_EQ(r.Bottom, sansMarge.Bottom + 2 * cas.Pixels);
    EXPECT_EQ(r.Right, sansMarge.Right + 2 * cas.Pixels);
  }
  FixerDPI(96);
}

TEST_F(QLDrawHTMLMiseEnPage, UnRectangleMoinsLargeQueDeuxMargesNeRecoitRien) {
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    Charger(u"abc", -1);
    const int32_t marge = dpi == 96 ? 3 : 4;
    const TRect r = Dessiner(Rect(10, 10, 10 + 2 * marge - 1, 200));
    EXPECT_TRUE(Inacheve());
    EXPECT_TRUE(Textes().empty());
    EXPECT_EQ(r.Height(), 2 * marge);
  }
  FixerDPI(96);
}

TEST_F(QLDrawHTMLMiseEnPage, LeZoomSArrondiALEntierProcheEtIgnoreLesValeursHorsBornes) {
  struct TCas {
    float Ecrit;
    float Lu;
  };
  // Each value is written after the previous one: an ignored value leaves
  // the last one.
  for (const TCas& cas : {TCas{1.05f, 1.0f}, TCas{1.2f, 1.2f}, TCas{9.0f, 1.2f}, TCas{0.2f, 1.2f},
                          TCas{2.95f, 3.0f}, TCas{0.25f, 0.25f}, TCas{8.0f, 8.0f}}) {
    SCOPED_TRACE(cas.Ecrit);
    FDoc->SetZoomFactor(cas.Ecrit);
    EXPECT_FLOAT_EQ(FDoc->ZoomFactor(), cas.Lu);
  }
}

TEST_F(QLDrawHTMLMiseEnPage, LaMesureIgnoreLaHauteurDuRectangleQueLeDessinRespecte) {
  Charger(u"a<br>b<br>c");
  // Three lines: two of 28 and a last one of 25.
  const TRect mesure = Mesurer(Rect(0, 0, 100, 10));
  EXPECT_FALSE(Inacheve());
  EXPECT_EQ(mesure.Height(), 28 + 28 + 25);

  Dessiner(Rect(0, 0, 100, 10));
  EXPECT_TRUE(Inacheve());
  EXPECT_TRUE(Textes().empty());

  Dessiner(Rect(0, 0, 100, 30));
  EXPECT_TRUE(Inacheve());
  EXPECT_EQ(Textes(), std::vector<String>{u"a"});
  EXPECT_FALSE(FDoc->FullyVisible());
}

TEST_F(QLDrawHTMLMiseEnPage, LeCanevasRetrouveSesCouleursEtSaPoliceApresLaPasse) {
  Charger(u"<b>gras</b> <span style=\"color: #00FF00; font-size: 30pt\">vert</span>");
  FCanvas.Font()->SetName(u"Tahoma");
  FCanvas.Font()->SetSize(9);
  FCanvas.Font()->SetColor(clMaroon);
  FCanvas.Brush()->SetColor(clTeal);
  FCanvas.Pen()->SetColor(clOlive);
  Dessiner(Rect(0, 0, 400, 200));
  EXPECT_EQ(FCanvas.Font()->Name(), u"Tahoma");
  EXPECT_EQ(FCanvas.Font()->Size(), 9);
  EXPECT_TRUE(FCanvas.Font()->Style().EstVide());
  EXPECT_EQ(FCanvas.Font()->Color(), clMaroon);
  EXPECT_EQ(FCanvas.Brush()->Color(), clTeal);
  EXPECT_EQ(FCanvas.Pen()->Color(), clOlive);
  EXPECT_TRUE(FDoc->DocumentLoaded());
  Mesurer(Rect(0, 0, 400, 200));
  EXPECT_FALSE(FDoc->DocumentLoaded());
}

TEST_F(QLDrawHTMLMiseEnPage, LEspacementDesLignesSAjouteSousChaqueLigne) {
  struct TCas {
    TypeLineSpacing Espacement;
    int32_t Pixels;
  };
  for (const TCas& cas : {TCas{TypeLineSpacing::lsTiny, 3}, TCas{TypeLineSpacing::lsNormal, 6},
                          TCas{TypeLineSpacing::lsLarge, 12}, TCas{TypeLineSpacing::lsMemo, 0}}) {
    SCOPED_TRACE(cas.Pixels);
    Charger(u"a<br>b");
    FDoc->SetLineSpacing(cas.Espacement);
    Dessiner(Rect(0, 0, 100, 200));
    EXPECT_EQ(FDoc->LineSpacingPx(), cas.Pixels);
    EXPECT_EQ(Ou(u"b").Top, 25 + cas.Pixels);
  }
}

TEST_F(QLDrawHTMLMiseEnPage, LaTailleImposeeRemplaceCelleDesNoeudsSaufSurDemande) {
  struct TCas {
    const char16_t* Span;
    bool Imposee;
    int32_t Largeur;  // of "ab": two advances of half the em
  };
  for (const TCas& cas : {TCas{u"style=\"font-size: 16px\"", false, 16},  // 16 px of cell: 12 pt
                          TCas{u"style=\"font-size: 16px\"", true, 20},
                          TCas{u"style=\"font-size: 30pt\"", false, 40},
                          TCas{u"style=\"font-size: 30pt\"", true, 20},
                          TCas{u"overrideftsize style=\"font-size: 30pt\"", true, 40}}) {
    SCOPED_TRACE(U8(String(cas.Span) + (cas.Imposee ? u" forced" : u"")));
    Charger(String(u"<span ") + cas.Span + u">ab</span>c");
    TypeDrawOptions options;
    if (cas.Imposee) options.Inclure(TypeDrawOption::doForceFontSize);
    Dessiner(Rect(0, 0, 400, 200), options);
    EXPECT_EQ(Ou(u"c").Left, cas.Largeur);
  }
}

TEST_F(QLDrawHTMLMiseEnPage, UnNoeudSeRedessineSeulALaMemePlace) {
  Charger(u"<p>a</p>b");
  Dessiner(Rect(0, 0, 100, 400));
  THtmlContent* b = nullptr;
  for (THtmlContent* n : FDoc->FlatChildNodes())
    if (THtmlInLine* i = n->AsInLine(); i && i->FClearText == u"b") b = n;
  ASSERT_NE(b, nullptr);
  const TRect place = Ou(u"b");
  FCanvas.Vider();
  FDoc->ReDrawNode(b);
  EXPECT_EQ(Textes(), std::vector<String>{u"b"});
  EXPECT_EQ(Ou(u"b"), place);

  // After a measure the node has no drawn place left: nothing is redrawn.
  Mesurer(Rect(0, 0, 100, 400));
  FCanvas.Vider();
  FDoc->ReDrawNode(b);
  EXPECT_TRUE(Textes().empty());
}

TEST_F(QLDrawHTMLMiseEnPage, LaLegendeDUnGroupeSeTientDansLeCadreQuiPasseParSonMilieu) {
  Charger(u"<fieldset><legend>L</legend>x</fieldset>");
  Dessiner(Rect(0, 0, 200, 400));
  ASSERT_FALSE(Inacheve());
  // The content starts inside 7 px of padding and 1 px of border; the
  // legend one "M" height (25) further in, on the group's first line.
  EXPECT_EQ(Ou(u"L").Left, 8 + 25);
  EXPECT_EQ(Ou(u"L").Top, 0);
  EXPECT_EQ(Ou(u"x").Left, 8);
  EXPECT_EQ(Ou(u"x").Top, 8 + 28);
  THtmlBlock* groupe = FDoc->FlatChildNodes()[0]->AsBlock();
  THtmlBlock* legende = FDoc->FlatChildNodes()[1]->AsBlock();
  ASSERT_TRUE(groupe && legende);
  // The frame passes through the middle of the legend's 28 px.
  EXPECT_EQ(groupe->FRects.at(1).Top, 14);
  EXPECT_EQ(legende->FRects.at(0), Rect(33, 0, 43, 28));
}

// The page behind the content, on a real bitmap.
TEST_F(QLDrawHTMLMiseEnPage, LeFondVientDuDocumentDuCanevasOuDeLAppelant) {
  struct TCas {
    const char* Nom;
    TColor FondDocument;
    bool PinceauTransparent;
    bool SansEffacer;
    TColor Attendu;  // clNone: the window's colour
  };
  const TCas cas[] = {
      {"the document's colour over a solid brush", TColor(0x00FFFF), false, false, TColor(0x00FFFF)},
      {"the window's over a clear brush", TColor(0x00FFFF), true, false, clNone},
      {"the window's without a colour", clNone, false, false, clNone},
      {"the caller's when not erased", TColor(0x00FFFF), false, true, clRed},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    THtmlDocument doc;
    doc.SetHTMLString(u"a");
    int32_t appels = 0;
    TRect recu;
    TBitmap image(100, 100);
    image.Canvas()->Brush()->SetColor(clRed);
    image.Canvas()->FillRect(Rect(0, 0, 100, 100));
    if (c.PinceauTransparent) image.Canvas()->Brush()->SetStyle(bsClear);
    doc.SetOnBackgroundReady([&](THtmlDocument*, TCanvas*, const TRect& ARect) {
      ++appels;
      recu = ARect;
    });
    // A handler clears the document's colour when it parses: the colour is
    // given after.
    doc.PrepareDocument();
    doc.SetColorBack(c.FondDocument);
    TypeDrawErrors erreurs;
    TypeDrawOptions options;
    if (c.SansEffacer) options.Inclure(TypeDrawOption::doDoNotEraseBkg);
    doc.Draw(image.Canvas(), Rect(10, 10, 90, 90), options, erreurs);
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(recu, Rect(10, 10, 90, 90));
    EXPECT_EQ(image.Pixel(80, 80), c.Attendu == clNone ? doc.GetColorWindow() : c.Attendu);
    EXPECT_EQ(image.Pixel(5, 5), clRed);
  }
}

TEST_F(QLDrawHTMLMiseEnPage, UnBalisageTropProfondNEstPasPoseEtLaPasseLeDit) {
  // Deep enough to exhaust the stack if it were followed.  A table lays its
  // cells out apart and says nothing of what they did not show.
  struct TCas {
    const char16_t* Balise;
    bool Inacheve;
  };
  for (const TCas& cas : {TCas{u"<b>", true}, TCas{u"<div>", true}, TCas{u"<fieldset>", true},
                          TCas{u"<ul><li>", true}, TCas{u"<table><tr><td>", false}}) {
    SCOPED_TRACE(U8(cas.Balise));
    String html = u"a";
    for (int32_t i = 0; i < 20000; ++i) html += cas.Balise;
    Charger(html + u"x");
    Mesurer(Rect(0, 0, 400, 1000));
    EXPECT_EQ(Inacheve(), cas.Inacheve);
    Dessiner(Rect(0, 0, 400, 1000));
    EXPECT_EQ(Inacheve(), cas.Inacheve);
    EXPECT_NE(Trace(u"a"), nullptr);
    EXPECT_EQ(Trace(u"x"), nullptr);
  }
  // Markup a hundred levels deep is laid out whole.
  String html;
  for (int32_t i = 0; i < 100; ++i) html += u"<span>";
  Charger(html + u"x");
  Dessiner(Rect(0, 0, 400, 1000));
  EXPECT_FALSE(Inacheve());
  EXPECT_NE(Trace(u"x"), nullptr);
}

// ---------------------------------------------------------------------------
// Pages

TEST_F(QLDrawHTMLMiseEnPage, SansHauteursDePagesLePassageMultiPagesEstRefuse) {
  Charger(u"a<br>b");
  FCanvas.Font()->SetName(u"Tahoma");
  try {
    Dessiner(Rect(0, 0, 100, 100), {TypeDrawOption::doMultiPages});
    FAIL() << "no exception";
  } catch (const EMultiPageException& e) {
    EXPECT_EQ(e.Message(), u"Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode multi-pages");
  }
  EXPECT_EQ(FCanvas.Font()->Name(), u"Tahoma");
}

TEST_F(QLDrawHTMLMiseEnPage, ChaquePageReprendOuLaPrecedenteSEstArretee) {
  Charger(u"a<br>b<br>c<br>d");
  FDoc->SetPagesHeights({60, 60});
  auto visibles = [this] {
    std::vector<std::pair<String, int32_t>> v;
    for (const auto& t : FCanvas.Traces())
      if (t.Rect.Top >= 0) v.emplace_back(t.Texte, t.Rect.Top);
    return v;
  };
  using TVus = std::vector<std::pair<String, int32_t>>;

  Dessiner(Rect(0, 0, 100, 60), {TypeDrawOption::doMultiPages});
  EXPECT_TRUE(Inacheve());
  EXPECT_EQ(visibles(), (TVus{{u"a", 0}, {u"b", 28}}));
  EXPECT_EQ(FDoc->PageIndex(), 1);

  Dessiner(Rect(0, 0, 100, 60), {TypeDrawOption::doMultiPages});
  EXPECT_FALSE(Inacheve());
  EXPECT_EQ(visibles(), (TVus{{u"c", 0}, {u"d", 28}}));
}

TEST_F(QLDrawHTMLMiseEnPage, UnGroupeDontLaLegendeNeTientPasPasseALaPageSuivante) {
  Charger(u"a<br>b<fieldset><legend>L</legend>x</fieldset>");
  FDoc->SetPagesHeights({60, 100});
  // The group starts at 56: its legend needs 25 more.
  Dessiner(Rect(0, 0, 100, 60), {TypeDrawOption::doMultiPages});
  EXPECT_TRUE(Inacheve());
  EXPECT_EQ(Textes(), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(FDoc->PageIndex(), 1);

  Dessiner(Rect(0, 0, 100, 100), {TypeDrawOption::doMultiPages});
  EXPECT_FALSE(Inacheve());
  EXPECT_EQ(Ou(u"L").Top, 0);
  EXPECT_EQ(Ou(u"x").Top, 8 + 28);
}

TEST_F(QLDrawHTMLMiseEnPage, UnePageSArreteAussiSousUnFond) {
  Charger(u"<div style=\"background-color: #FFFF00\">a<br>b<br>c<br>d</div>");
  FDoc->SetPagesHeights({60, 60});
  Dessiner(Rect(0, 0, 100, 60), {TypeDrawOption::doMultiPages});
  EXPECT_TRUE(Inacheve());
  EXPECT_EQ(Textes(), (std::vector<String>{u"a", u"b"}));
  Dessiner(Rect(0, 0, 100, 60), {TypeDrawOption::doMultiPages});
  EXPECT_FALSE(Inacheve());
  EXPECT_EQ(Ou(u"c").Top, 0);
  EXPECT_EQ(Ou(u"d").Top, 28);
}

TEST_F(QLDrawHTMLMiseEnPage, LaMesureMultiPagesProposeLesCoupuresAuxLignesQuiDebordent) {
  Charger(u"a<br>b<br>c<br>d<br>e<br>f");
  // Pages of the destination's height: two lines of 28 fit in 60.
  Mesurer(Rect(0, 0, 100, 60), {TypeDrawOption::doMultiPages});
  EXPECT_EQ(FDoc->SuggestedCuts(), (std::vector<int32_t>{56, 112}));
}

// ---------------------------------------------------------------------------
// Paragraphs, headings and lists

TEST_F(QLDrawHTMLMiseEnPage, LesParagraphesSontSeparesParUneLigneBlancheSaufEnModeCompact) {
  Charger(u"<p>a</p><p>b</p>");
  Dessiner(Rect(0, 0, 100, 400));
  // A blank line before the first, one between them.
  EXPECT_EQ(Ou(u"a").Top, 28);
  EXPECT_EQ(Ou(u"b").Top, 28 + 28 + 28);

  Dessiner(Rect(0, 0, 100, 400), {TypeDrawOption::doCompactMode});
  EXPECT_EQ(Ou(u"a").Top, 0);
  EXPECT_EQ(Ou(u"b").Top, 28);
  Charger(u"<p></p>x");
  Dessiner(Rect(0, 0, 100, 400), {TypeDrawOption::doCompactMode});
  EXPECT_EQ(Ou(u"x").Top, 0);
}

TEST_F(QLDrawHTMLMiseEnPage, UnTitreCommenceSousUneLigneVide) {
  Charger(u"<h6>t</h6>x");
  Dessiner(Rect(0, 0, 100, 400));
  EXPECT_EQ(Ou(u"t").Top, 28);
  EXPECT_EQ(Ou(u"x").Top, 56);
}

TEST_F(QLDrawHTMLMiseEnPage, LaLegendeDUneTableEstCentreeAuDessusDesCellules) {
  Charger(u"<table><caption>c</caption><tr><td>abcd</td></tr></table>");
  Mesurer(Rect(0, 0, 400, 400));
  Dessiner(Rect(0, 0, 400, 400));
  ASSERT_FALSE(Inacheve());
  // The table is 43 px wide (42 for the cell, 1 for the grid): 33 px free
  // around the caption, and its line of 28 above the row.
  EXPECT_EQ(Ou(u"c").Left, 16);
  EXPECT_EQ(Ou(u"c").Top, 0);
  EXPECT_EQ(Ou(u"abcd").Left, 1);
  EXPECT_EQ(Ou(u"abcd").Top, 28 + 1);
}

TEST_F(QLDrawHTMLMiseEnPage, UnFondNeDeplaceNiNeRenumeroteLeContenuQuIlPasseSous) {
  // Each text at the same place with and without a background; a list's
  // numbers the same too.
  for (const char16_t* bloc : {u"div", u"blockquote", u"fieldset", u"ol", u"ul", u"h3"}) {
    SCOPED_TRACE(U8(bloc));
    const String contenu = u"><li>a</li><li>b b</li><p>c</p><p>d</p><li> e</li></" + String(bloc) + u"><p>f</p>";
    std::vector<std::pair<String, TRect>> sans, avec;
    for (auto* vus : {&sans, &avec}) {
      Charger(u"<p>x</p><" + String(bloc) + (vus == &avec ? u" style=\"background-color: #FFFF00\"" : u"") + contenu);
      Mesurer(Rect(0, 0, 400, 1000));
      Dessiner(Rect(0, 0, 400, 1000));
      ASSERT_FALSE(Inacheve());
      for (const auto& t : FCanvas.Traces()) vus->emplace_back(t.Texte, t.Rect);
    }
    EXPECT_EQ(avec, sans);
  }
}

String ListeNumerotee(const String& AType, int32_t AElements) {
  String html = u"<ol" + AType + u">";
  for (int32_t i = 1; i <= AElements; ++i) html += u"<li>e" + IntToStr(i) + u"</li>";
  return html + u"</ol>";
}

TEST_F(QLDrawHTMLMiseEnPage, LesNumerosDUneListeSAlignentAGaucheDUneReserveAUneFoisEtDemie) {
  // The list indent is the height of "M" (25); the gap after a number is
  // 25 / 3 made odd upwards (9).
  struct TCas {
    const char16_t* Type;
    const char16_t* Douzieme;
    const char16_t* Premier;
    int32_t Reserve;
  };
  for (const TCas& cas : {TCas{u"", u"12.", u"1.", 30},            // 1.5 x "12"
                          TCas{u" type=\"i\"", u"xii.", u"i.", 90},  // 1.5 x 2 x "xii"
                          TCas{u" type=\"I\"", u"XII.", u"I.", 90},
                          TCas{u" type=\"a\"", u"l.", u"a.", 15}}) {
    SCOPED_TRACE(U8(cas.Douzieme));
    Charger(ListeNumerotee(cas.Type, 12));
    Dessiner(Rect(0, 0, 400, 1000));
    ASSERT_FALSE(Inacheve());
    const int32_t bordNumeros = 25 + cas.Reserve + 9;
    for (const char16_t* numero : {cas.Premier, cas.Douzieme}) EXPECT_EQ(Ou(numero).Right, bordNumeros);
    EXPECT_EQ(Ou(u"e12").Left, bordNumeros + 9);
  }
}

TEST_F(QLDrawHTMLMiseEnPage, UneListeReprendSaNumerotationApresUneListeImbriquee) {
  Charger(u"<ol><li>a<ol><li>x</li><li>y</li><li>z</li></ol></li><li>b</li><li>c</li></ol>");
  Dessiner(Rect(0, 0, 400, 1000));
  ASSERT_FALSE(Inacheve());
  // The marker written on the same line as a text.
  auto numeroDe = [this](const String& ATexte) -> const TCanvasMetriqueFixe::TTrace& {
    static const TCanvasMetriqueFixe::TTrace aucune;
    const int32_t haut = Ou(ATexte).Top;
    for (const auto& t : FCanvas.Traces())
      if (t.Rect.Top == haut && t.Texte != ATexte) return t;
    return aucune;
  };
  EXPECT_EQ(numeroDe(u"a").Texte, u"1.");
  EXPECT_EQ(numeroDe(u"x").Texte, u"1.");
  EXPECT_EQ(numeroDe(u"z").Texte, u"3.");
  EXPECT_EQ(numeroDe(u"b").Texte, u"2.");
  EXPECT_EQ(numeroDe(u"c").Texte, u"3.");
  // The outer numbers keep their own edge, left of the nested ones.
  EXPECT_EQ(numeroDe(u"b").Rect.Right, numeroDe(u"a").Rect.Right);
  EXPECT_LT(numeroDe(u"b").Rect.Right, numeroDe(u"x").Rect.Right);
}

TEST_F(QLDrawHTMLMiseEnPage, UnElementAligneNEstNumeroteQuUneFois) {
  // An aligned item is measured ahead of its drawing.
  Charger(u"<ol><li style=\"text-align: right\">a</li><li>b</li></ol>");
  Dessiner(Rect(0, 0, 400, 1000));
  ASSERT_FALSE(Inacheve());
  EXPECT_EQ(Ou(u"1.").Top, Ou(u"a").Top);
  EXPECT_EQ(Ou(u"2.").Top, Ou(u"b").Top);
  EXPECT_EQ(Ou(u"a").Right, 400);
}

TEST_F(QLDrawHTMLMiseEnPage, UnElementVideOccupeUneLigne) {
  Charger(u"<ul><li></li><li>b</li></ul>");
  Dessiner(Rect(0, 0, 400, 1000));
  EXPECT_EQ(Ou(u"b").Top, 28);
}

TEST_F(QLDrawHTMLMiseEnPage, UneCitationEstRetireeDeTroisHauteursDeLigneDesDeuxCotes) {
  Charger(u"<blockquote>aa bb cc dd</blockquote>");
  // 3 x 25 on each side of 220 leaves 70: two words of 30 a line.
  Dessiner(Rect(0, 0, 220, 1000));
  ASSERT_FALSE(Inacheve());
  EXPECT_EQ(Ou(u"aa ").Left, 75);
  EXPECT_EQ(Ou(u"cc ").Left, 75);
  EXPECT_EQ(Ou(u"cc ").Top, Ou(u"aa ").Top + 28);
}

// Bullets are drawn shapes: they are told apart on a real bitmap by where
// their colour lands in the marker's square.
class QLDrawHTMLPuces : public TEssaiIhm {};

TEST_F(QLDrawHTMLPuces, LaPuceChangeAvecLaProfondeur) {
  THtmlDocument doc;
  String html;
  for (int32_t i = 0; i < 6; ++i) html += u"<ul><li>x" + IntToStr(i + 1);
  for (int32_t i = 0; i < 6; ++i) html += u"</li></ul>";
  doc.SetHTMLString(html);
  doc.SetDefaultFont(u"Arial", 30, {});
  doc.SetColorFont(TColor(0xFF00FF));
  doc.SetDocMargin(0);
  TBitmap image(900, 600);
  TypeDrawErrors erreurs;
  doc.Draw(image.Canvas(), Rect(0, 0, 900, 600), {TypeDrawOption::doCalcSize}, erreurs);
  doc.Draw(image.Canvas(), Rect(0, 0, 900, 600), {}, erreurs);
  ASSERT_FALSE(erreurs.Contient(TypeDrawError::deNotFinished));

  const int32_t ecart = AjusterParite(doc.FDefaultCharHeight / 3, true);
  auto magenta = [&](int32_t X, int32_t Y) {
    const TColor c = image.Pixel(X, Y);
    return (c & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x60;
  };
  auto sombre = [&](int32_t X, int32_t Y) {
    const TColor c = image.Pixel(X, Y);
    return (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
  };
  std::vector<String> vues;
  int32_t profondeur = 0;
  for (THtmlContent* n : doc.FlatChildNodes()) {
    if (!THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbLi})) continue;
    ++profondeur;
    const TRect ligne = n->FRects.at(0);
    // The marker's square ends a gap before the item's text, centred on its
    // first line (one text height).
    const int32_t m = ligne.Left - ecart;
    const int32_t hauteur = doc.FDefaultCharHeight;
    int32_t nbMagenta = 0, lignesSombres = 0;
    for (int32_t y = ligne.Top; y < ligne.Top + hauteur; ++y) {
      bool sombreIci = false;
      for (int32_t x = m - 2 * doc.FDefaultCharHeight; x < m; ++x) {
        if (magenta(x, y)) ++nbMagenta;
        if (sombre(x, y)) sombreIci = true;
      }
      lignesSombres += sombreIci;
    }
    const int32_t y0 = ligne.Top + (hauteur - ecart) / 2;
    const int32_t cx = m - ecart / 2 - 1, cy = y0 + ecart / 2;
    String forme;
    if (nbMagenta == 0)
      forme = lignesSombres <= 2 ? u"dash" : u"arrow";
    else if (!magenta(cx, cy))
      forme = u"circle";
    else
      forme = magenta(m - ecart, y0) ? u"square" : u"disc";
    vues.push_back(forme);
  }
  EXPECT_EQ(profondeur, 6);
  EXPECT_EQ(vues, (std::vector<String>{u"disc", u"square", u"circle", u"dash", u"arrow", u"disc"}));
}

// The width a box asks of a measuring pass: its widest content plus what it
// keeps right of that content (margin, padding, border), never the free space
// a box narrower than the area leaves beside it.  "ab" is 20 px wide.
TEST_F(QLDrawHTMLMiseEnPage, LaMesureDUneBoiteEtroiteNeComptePasLaPlaceLibreASaDroite) {
  struct Cas {
    const char16_t* Html;
    int32_t Largeur;
  } const cas[] = {
      {u"<div>ab</div>", 20},
      {u"<div style=\"width:50px\">ab</div>", 20},
      {u"<div style=\"width:100px\">ab</div>", 20},
      {u"<div style=\"width:174px\">ab</div>", 20},
      {u"<div style=\"width:300px\">ab</div>", 20},
      {u"<div style=\"width:100px; margin-right:30px\">ab</div>", 50},
      {u"<div style=\"margin-right:30px\">ab</div>", 50},
      {u"<div style=\"width:25%\">ab</div>", 20},
      {u"<p style=\"width:120px\">ab</p>", 20},
      {u"<div style=\"width:100px\"><div style=\"width:60px\">abcdef</div></div>", 60},
      // Indented by three lines of 25 px on each side.
      {u"<blockquote>ab</blockquote>", 75 + 20 + 75},
      {u"<blockquote style=\"width:200px\">ab</blockquote>", 75 + 20 + 75},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Html));
    Charger(c.Html);
    EXPECT_EQ(Mesurer(Rect(0, 0, 400, 400)).Right, c.Largeur);
  }
}

} // namespace QuorlinTest::QLDrawHTMLMiseEnPageTest
