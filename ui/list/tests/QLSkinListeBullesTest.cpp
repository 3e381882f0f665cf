// The hints of a list: what the paint registered (a pictogram wins inside
// its cell), nothing registered by an export, a data cell's own text only
// when it does not fit (or when the screen forces it), escaped.
#include "ui/list/tests/ListeVillesEssai.h"

#include "platform/ihm/FenetreBulle.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeBullesTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;

class QLSkinListeBulles : public TEssaiVilles {
protected:
  void Peindre() {
    FGrille->Invalidate();
    Application->ProcessMessages();
    FGrille->DessinerGrille();
  }
  String HintAu(TPoint APoint) {
    THintInfo info;
    info.HintControl = FGrille;
    info.CursorPos = APoint;
    FGrille->HintShow(info);
    return info.HintStr;
  }
  TPoint CentreCellule(int32_t ACol, int32_t ARow) {
    const TRect r = FGrille->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TColonneEssai* Colonne(int32_t ACol) { return static_cast<TColonneEssai*>(FGrille->Colonnes[ACol]); }
};

// A pictogram inside a text cell with a hint of its own: each answers in
// its region; the export's repaint registers nothing.
TEST_F(QLSkinListeBulles, PictogrammeDansCelluleEtExport) {
  Colonne(0)->Cellule = [](uint32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"ville", taLeftJustify, u"cellule");
    TypeInfoChar picto = TypeInfoChar::CreateBasic(C_icon_star, clBlack, TypeQuorFontState::efsNormal,
                                                   TypeQuorFontRatio::rNormal);
    picto.HintQuorFont = u"picto";
    AInfos.AddElementsToCell({TElementInfo::CreateQuorFont(picto, taVerticalCenter)}, taLeftJustify);
    return true;
  };
  Peindre();
  const TypeDrawHint* picto = nullptr;
  for (const TypeDrawHint& h : FGrille->HintsDessines)
    if (h.FPicto != 0 && h.FTexte == u"picto") picto = &h;
  ASSERT_NE(picto, nullptr);
  const TRect rp = picto->FRect;
  const TListCoord c = FGrille->MouseCoord(rp.Left + 1, rp.Top + 1);
  ASSERT_EQ(c.X, 0);
  const TRect cellule = FGrille->CellRect(c.X, c.Y);
  EXPECT_EQ(HintAu({(rp.Left + rp.Right) / 2, (rp.Top + rp.Bottom) / 2}), u"picto");
  EXPECT_EQ(HintAu({cellule.Right - 3, (cellule.Top + cellule.Bottom) / 2}), u"cellule");

  const size_t avant = FGrille->HintsDessines.size();
  FGrille->HintsDessines.clear();
  (void)FGrille->ExporterLignes(u'\t', TSurAccederHintEvent(), -1, false, false);
  EXPECT_TRUE(FGrille->HintsDessines.empty()) << avant;
}

// A data cell's own text: no hint while it fits, one in a narrower column
// or when SurForcerHint forces it; the text goes escaped, never as markup.
TEST_F(QLSkinListeBulles, TexteDeCelluleSeulementTronque) {
  const struct {
    int32_t Largeur;
    bool Force;
    bool Hint;
  } cas[] = {{200, false, false}, {20, false, true}, {200, true, true}};
  Colonne(0)->Cellule = [](uint32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"<b>Nantes</b>");
    return true;
  };
  for (const auto& c : cas) {
    FGrille->SetColWidths(0, c.Largeur);
    FListe->SurForcerHint = [&c](TObjet*, int32_t ALigne, const String& ANom) {
      EXPECT_EQ(ALigne, 1);
      EXPECT_EQ(ANom, u"Ville");
      return c.Force;
    };
    Peindre();
    const String hint = HintAu(CentreCellule(0, 1));
    EXPECT_EQ(!hint.empty(), c.Hint) << c.Largeur << " " << c.Force;
    if (!c.Hint) continue;
    EXPECT_TRUE(EstTexteHtml(hint));
    EXPECT_NE(hint.find(u"&lt;b&gt;Nantes"), String::npos) << ChaineVersUtf8(hint);
    EXPECT_EQ(hint.find(u"<b>"), String::npos) << ChaineVersUtf8(hint);
  }
}

// A data cell's hint beside the pointer, its top on the row under the
// pointer, whichever row: below the pointer it covered the next row.
TEST_F(QLSkinListeBulles, LaBulleDUneCelluleResteSurSaLigne) {
  Colonne(0)->Cellule = [](uint32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"ville", taLeftJustify, u"cellule");
    return true;
  };
  Peindre();
  for (const int32_t ligne : {1, 2}) {
    SCOPED_TRACE(ligne);
    const TPoint p = CentreCellule(0, ligne);
    THintInfo info;
    info.HintControl = FGrille;
    info.CursorPos = p;
    const TPoint pointeur = FGrille->ClientToScreen(p);
    info.HintPos = {pointeur.X, pointeur.Y + 20};
    FGrille->HintShow(info);
    ASSERT_EQ(info.HintStr, u"cellule");
    const TRect rangee = FGrille->CellRect(0, ligne);
    EXPECT_EQ(info.HintPos.Y, FGrille->ClientToScreen({0, rangee.Top}).Y);
    EXPECT_GT(info.HintPos.X, pointeur.X);
  }
  // A title's hint stays where the hint machinery puts it.
  Colonne(0)->FDefaultHintCelluleTitre = u"Nom de la ville";
  FListe->ShowHintTitre = true;
  THintInfo titre;
  titre.HintControl = FGrille;
  titre.CursorPos = CentreCellule(0, 0);
  titre.HintPos = {1, 2};
  FGrille->HintShow(titre);
  ASSERT_FALSE(titre.HintStr.empty());
  EXPECT_EQ(titre.HintPos.X, 1);
  EXPECT_EQ(titre.HintPos.Y, 2);
}

// Over a title: nothing without ShowHintTitre, the column's title hint
// with it; nothing past the cells.
TEST_F(QLSkinListeBulles, TitreEtHorsCellules) {
  Colonne(0)->FDefaultHintCelluleTitre = u"Nom de la ville";
  Peindre();
  EXPECT_EQ(HintAu(CentreCellule(0, 0)), u"");
  FListe->ShowHintTitre = true;
  const String hint = HintAu(CentreCellule(0, 0));
  EXPECT_NE(hint.find(u"Nom de la ville"), String::npos) << ChaineVersUtf8(hint);
  EXPECT_EQ(HintAu({FGrille->ClientWidth() - 2, FGrille->ClientHeight() - 2}), u"");
}

// A link of an HTML cell: the title of its paragraph, unless the link has
// its own, which shows where it leads (escaped, styled as a link).
TEST_F(QLSkinListeBulles, LienHtmlEtTitre) {
  const struct {
    const char16_t* Html;
    const char16_t* Attendu;
    bool Cible;
  } cas[] = {
      {u"<p title=\"Salle\"><a href=\"https://exemple.fr/?a=1&amp;b=<2>\">Salle B</a></p>", u"Salle", false},
      {u"<p title=\"Salle\"><a title=\"t\" href=\"https://exemple.fr/?a=1&amp;b=<2>\">Salle B</a></p>",
       u"https://exemple.fr/?a=1&amp;b=&lt;2&gt;", true},
  };
  for (const auto& c : cas) {
    auto document = std::make_unique<THtmlDocument>();
    document->SetHTMLString(c.Html);
    Colonne(0)->Cellule = [&](uint32_t ANumero, TypeInfosCell& AInfos) {
      if (ANumero == NumeroDe(2))
        AInfos.CreateHtmlCache(document.get());
      else
        AInfos.CreateStd(u"x");
      return true;
    };
    Peindre();
    ASSERT_FALSE(FGrille->DocumentsHtml().empty());
    const TRect cellule = FGrille->CellRect(0, 2);
    const String hint = HintAu({cellule.Left + FGrille->MargeCellule() + 3, (cellule.Top + cellule.Bottom) / 2});
    EXPECT_NE(hint.find(c.Attendu), String::npos) << ChaineVersUtf8(hint);
    EXPECT_EQ(EstTexteHtml(hint), c.Cible) << ChaineVersUtf8(hint);
    if (c.Cible) {
      EXPECT_NE(hint.find(u"underline"), String::npos) << ChaineVersUtf8(hint);
    }
    Colonne(0)->Cellule = nullptr;
    Peindre();
  }
}

// The creation row, under the titles, gives no hint even when cut.
TEST_F(QLSkinListeBulles, LigneCreationSansHint) {
  FGrille->SetOrvikOptions(FGrille->OrvikOptions() + TOrvikOptions{TOrvikOption::AvecCreation});
  FGrille->SetFixedRows(2);
  FGrille->SetColWidths(0, 20);
  FListe->SurForcerHint = [](TObjet*, int32_t, const String&) { return true; };
  Peindre();
  String texte, hint;
  EXPECT_TRUE(FListe->ConstruireHintCellule({0, 1}, CentreCellule(0, 1), texte, hint));
  EXPECT_EQ(hint, u"");
  EXPECT_EQ(HintAu(CentreCellule(0, 1)), u"");
  // The first data row below it does.
  EXPECT_NE(HintAu(CentreCellule(0, 2)), u"");
}

// With the paint trace on, the hint lists the cell's paint procedures
// after the hint it had, which stays plain data.
TEST_F(QLSkinListeBulles, ListeDesProceduresDePeinture) {
  Colonne(0)->Cellule = [](uint32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"ville", taLeftJustify, u"<i>note</i>");
    return true;
  };
  Peindre();
  TQuorlinListe::DebugProcsPeinture = true;
  const String hint = HintAu(CentreCellule(0, 1));
  TQuorlinListe::DebugProcsPeinture = false;
  EXPECT_TRUE(EstTexteHtml(hint));
  EXPECT_NE(hint.find(u"<p>&lt;i&gt;note&lt;/i&gt;</p>"), String::npos) << ChaineVersUtf8(hint);
  EXPECT_NE(hint.find(u"Liste des proc peinture</b></u><ol><li>"), String::npos) << ChaineVersUtf8(hint);
  EXPECT_EQ(HintAu(CentreCellule(0, 1)), u"<i>note</i>");
}

// Over a sizable title's border (the sizing cursor shown) the advice to
// double-click shows, even without title hints.
TEST_F(QLSkinListeBulles, ConseilDeRedimensionnement) {
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goColSizing});
  Peindre();
  const TRect titre = FGrille->CellRect(0, 0);
  FGrille->SetCursor(crHSplit);
  const String conseil = HintAu({titre.Right - 1, (titre.Top + titre.Bottom) / 2});
  EXPECT_NE(conseil.find(u"Double-cliquer pour redimensionner automatiquement la colonne"), String::npos)
      << ChaineVersUtf8(conseil);
  FGrille->SetCursor(crDefault);
  EXPECT_EQ(HintAu({titre.Right - 1, (titre.Top + titre.Bottom) / 2}), u"");
}

} // namespace QuorlinTest::QLSkinListeBullesTest
