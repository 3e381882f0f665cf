// The export of the displayed rows: the line format, the title and data
// lines read back from what the cells give or paint, the selection of
// rows or cells, one grouping level, total rows, the owner's indexation,
// and the copy to the clipboard with its notice.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/PressePapiers.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeExportTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// The outer list hears the notices and indexes the rows as told.
class TListeExport : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  void AfficherNotice(const String& AMessage, uint32_t ADureeMs) override {
    Notices.push_back(AMessage);
    Durees.push_back(ADureeMs);
  }
  void IndexationLigne(int32_t ACol, int32_t ARow, TypeIndexation& AType, String& ATexte) override {
    if (Indexation) Indexation(ACol, ARow, AType, ATexte);
  }
  int32_t ColonneFixeTotal() override { return DebutBas; }
  int32_t LignesPiedColonneDroite(int32_t) override { return Pieds; }
  int32_t DebutBas = 0;
  int32_t Pieds = 0;
  std::vector<String> Notices;
  std::vector<uint32_t> Durees;
  std::function<void(int32_t, int32_t, TypeIndexation&, String&)> Indexation;
};

// A column that gives no description and paints its text itself, and
// its bottom row's.
class TColonnePeinte : public TColonneEssai {
public:
  using TColonneEssai::TColonneEssai;
  std::function<String(int32_t)> Texte;
  std::function<void(TCanvas&, const TRect&)> Dessin;
  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) override {
    if (Texte) ORVIKStringList->GetCanvasDessin()->TextOut(ARect.Left, ARect.Top, Texte(ARow));
    if (Dessin) Dessin(*ORVIKStringList->GetCanvasDessin(), ARect);
  }
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AEtat) override {
    if (Dessin)
      Dessin(*ORVIKStringList->GetCanvasDessin(), ARect);
    else
      TColonneEssai::DessinerCelluleTitre(ACol, ARow, ARect, AEtat);
  }
  void DessinerFixedBottomRow(int32_t, int32_t ARow, TRect& ARect, TListOrvikDrawState) override {
    ORVIKStringList->GetCanvasDessin()->TextOut(ARect.Left, ARect.Top, u"Σ" + IntToStr(ARow));
  }
};

// A column that describes the fixed cells of the outer list: bottom rows,
// the cells of a fixed right column and its footers.
class TColonneFixe : public TColonneEssai {
public:
  using TColonneEssai::TColonneEssai;
  bool GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind AGenre, int32_t AIndex, TListOrvikDrawState AEtat,
                         TypeInfosCell& AInfos) override {
    switch (AGenre) {
      case TypeFixedCellKind::fckFixedBottomRow: AInfos.CreateStd(u"Total " + IntToStr(AIndex)); return true;
      case TypeFixedCellKind::fckFixedRightCol: AInfos.CreateStd(u"R " + IntToStr(int64_t(ANumero))); return true;
      case TypeFixedCellKind::fckFooter: AInfos.CreateStd(u"pied"); return true;
      default: return TColonneEssai::GetFixedInfosCell(ANumero, AGenre, AIndex, AEtat, AInfos);
    }
  }
  bool GetFixedBottomTitleInfosCell(int32_t AIndex, TListOrvikDrawState, TypeInfosCell& AInfos) override {
    AInfos.CreateStd(u"Libellé " + IntToStr(AIndex));
    return true;
  }
};

// Four records under one title row: "Nom" gives "Salle A".."Salle D",
// "Code" paints C1..C4, "Vide" gives an empty text, and record 3's "Nom"
// spans the three columns.
class QLSkinListeExport : public TEssaiGrilleDans<TListeExport> {
protected:
  void SetUp() override {
    TEssaiGrilleDans<TListeExport>::SetUp();
    FGrille->SetFixedCols(0);
    auto* nom = Nouveau<TColonneFixe>(u"Nom", 80);
    nom->TitreLong = u"Nom";
    nom->Cellule = [this](uint32_t N, TypeInfosCell& I) {
      const char16_t lettre = char16_t(u'A' + N - 1);
      I.CreateStd(String(u"Salle ") + lettre);
      if (N == 3 && Fusion) I.ColSpan = 3;
      return true;
    };
    auto* code = Nouveau<TColonnePeinte>(u"Code", 60);
    code->TitreLong = u"Code";
    code->Texte = [this](int32_t ARow) { return String(u"C") + char16_t(u'0' + ARow - FGrille->FixedRows() + 1); };
    auto* vide = Nouveau<TColonneEssai>(u"Vide", 60);
    vide->TitreLong = u"Vide";
    vide->Cellule = [](uint32_t, TypeInfosCell& I) {
      I.CreateStd(String());
      return true;
    };
    for (TColonneEssai* c : std::initializer_list<TColonneEssai*>{nom, code, vide}) {
      c->FLargeurLuePersistance = true;
      FGrille->AjouterColonne(c);
    }
    FGrille->SetRowCount(5);
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FixerTextePressePapiers(u"avant");
  }
  std::vector<String> Exporter(bool ASelection = false, int32_t ANiveau = -1) {
    return FGrille->ExporterLignes(u'\t', nullptr, ANiveau, ASelection, false);
  }
  TTableEssai FTable{4};
  TRef<TInterfaceurEssai> FInterfaceur;
  bool Fusion = false;
};

TEST(QLSkinListeLignes, FormatDesLignes) {
  struct TCas {
    std::vector<String> Champs;
    char16_t Delimiteur;
    const char16_t* Ligne;
  };
  const TCas cas[] = {
      {{u"A1", u"B"}, u'\t', u"A1\tB"},
      {{u"Salle B", u"x"}, u'\t', u"\"Salle B\"\tx"},
      {{u"a\tb"}, u'\t', u"\"a\tb\""},
      {{u"a;b", u"c"}, u';', u"\"a;b\";c"},
      {{u"dit \"oui\""}, u'\t', u"\"dit \"\"oui\"\"\""},
      {{u"deux\r\nlignes"}, u'\t', u"\"deux\r\nlignes\""},
      {{String()}, u'\t', u"\"\""},
      {{String(), String()}, u'\t', u"\t"},
      {{u"a", String(), u"b"}, u'\t', u"a\t\tb"},
      {{}, u'\t', u""},
  };
  for (const TCas& c : cas) EXPECT_EQ(TQuorlinListe::LigneDelimitee(c.Champs, c.Delimiteur), String(c.Ligne));
}

TEST_F(QLSkinListeExport, LignesAffichees) {
  Fusion = true;
  FListe->Recherche = true;
  FListe->MasquerLigne(2);
  // The title line; record 2's row is hidden; record 3 spans three columns.
  EXPECT_EQ(Exporter(), (std::vector<String>{u"Nom\tCode\tVide", u"\"Salle A\"\tC1\t", u"\"Salle C\"\t\t",
                                             u"\"Salle D\"\tC4\t"}));
}

TEST_F(QLSkinListeExport, CopieDansLePressePapiers) {
  FGrille->ExporterLignes(u'\t', nullptr, -1, false, true);
  EXPECT_EQ(TextePressePapiers(), String(u"Nom\tCode\tVide\r\n\"Salle A\"\tC1\t\r\n\"Salle B\"\tC2\t\r\n"
                                         u"\"Salle C\"\tC3\t\r\n\"Salle D\"\tC4\t\r\n"));
  EXPECT_EQ(FListe->Notices, std::vector<String>{u"La liste a été copiée dans le presse-papiers"});
  EXPECT_EQ(FListe->Durees, std::vector<uint32_t>{2500});

  // The selected rows alone, without titles.
  FGrille->SetLignesSelectionnees({4, 2});
  FGrille->ExporterLignes(u'\t', nullptr, -1, true, true);
  EXPECT_EQ(TextePressePapiers(), String(u"\"Salle B\"\tC2\t\r\n\"Salle D\"\tC4\t\r\n"));
  EXPECT_EQ(FListe->Notices.back(), u"La sélection a été copiée dans le presse-papiers");

  // Cells asked for, rows selected: nothing selected, the whole list.
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goCellSelect});
  FGrille->ExporterLignes(u'\t', nullptr, -1, true, true);
  EXPECT_EQ(TextePressePapiers().substr(0, 14), u"Nom\tCode\tVide\r");
  EXPECT_EQ(FListe->Notices.back(), u"La liste a été copiée dans le presse-papiers");

  // One level: the rows of that level in the grid's level list, up to its end.
  FGrille->SetOptions(FGrille->Options() - TListOptions{TListOption::goCellSelect});
  FGrille->NiveauxLignes.assign(4, TypeInfosCell());
  FGrille->NiveauxLignes[1].Level = 1;
  FGrille->NiveauxLignes[3].Level = 1;
  FGrille->ExporterLignes(u'\t', nullptr, 1, false, true);
  EXPECT_EQ(TextePressePapiers(), String(u"Nom\tCode\tVide\r\n\"Salle A\"\tC1\t\r\n\"Salle C\"\tC3\t\r\n"));
  EXPECT_EQ(FListe->Notices.back(), u"Les lignes ont été copiées dans le presse-papiers");
  EXPECT_EQ(FListe->Notices.size(), 4u);
}

TEST_F(QLSkinListeExport, SelectionDeCellules) {
  // The bounding rectangle of the cells, the others in it empty.
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goCellSelect});
  FGrille->CellulesSelectionnees = {{1, 2}, {0, 3}};
  EXPECT_EQ(Exporter(true), (std::vector<String>{u"\tC2", u"\"Salle C\"\t"}));
}

TEST_F(QLSkinListeExport, LignesDeTotalEtIndexation) {
  // Record 2 is a total drawn as a line: its text alone.
  FInterfaceur->Cumul = [](uint32_t N, TypeInfoCumul& I) {
    if (N != 2) return false;
    I.FLevel = 1;
    I.FLevelMax = 2;
    I.DessinCumul = TypeDessinCumul::dcLigne;
    I.Texte = u"Groupe 1";
    return true;
  };
  // The owner replaces record 4's row by one text, and adds one before
  // record 1's code.
  FListe->Indexation = [](int32_t ACol, int32_t ARow, TypeIndexation& AType, String& ATexte) {
    if (ARow == 3 && ACol == 0) {
      AType = TypeIndexation::idxRemplacerLigne;
      ATexte = u"remplacée";
    } else if (ARow == 0 && ACol == 1) {
      ATexte = u"avant";
    }
  };
  const std::vector<String> l = Exporter();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1], u"\"Salle A\"\tavant\tC1\t");
  EXPECT_EQ(l[2], u"\"Groupe 1\"");
  EXPECT_EQ(l[4], u"remplacée");
}

TEST_F(QLSkinListeExport, ImagesSeules) {
  // "Code" paints a picture alone: its data cells take the owner's hint,
  // its title the column's default title hint.
  TBitmap image(8, 8);
  auto* code = static_cast<TColonnePeinte*>(FGrille->Colonnes[1]);
  code->Texte = nullptr;
  code->TitreLong.clear();
  code->FDefaultHintCelluleTitre = u"Codes";
  code->Dessin = [&](TCanvas& ACanvas, const TRect& ARect) { ACanvas.Draw(ARect.Left, ARect.Top, image); };
  std::vector<std::string> demandes;
  const TSurAccederHintEvent hint = [&](TObjet*, int32_t AColonne, int32_t ALigne, const String& ANom, int32_t&) {
    demandes.push_back(std::to_string(AColonne) + ":" + std::to_string(ALigne) + ":" + U8(ANom));
    return u"image " + IntToStr(ALigne);
  };
  const std::vector<String> l = FGrille->ExporterLignes(u'\t', hint, -1, false, false);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], u"Nom\tCodes\tVide");
  EXPECT_EQ(l[2], u"\"Salle B\"\t\"image 2\"\t");
  EXPECT_EQ(demandes.front(), "2:1:Code");
  // Without the owner's event the cell is empty.
  EXPECT_EQ(Exporter()[1], u"\"Salle A\"\t\t");
}

TEST_F(QLSkinListeExport, ColonnesSansDescriptionsRienCopie) {
  // One more grid column than descriptions: nothing exported, nothing
  // copied, no notice.
  FGrille->SetColCount(4);
  EXPECT_TRUE(Exporter().empty());
  FGrille->ExporterLignes(u'\t', nullptr, -1, false, true);
  EXPECT_EQ(TextePressePapiers(), u"avant");
  EXPECT_TRUE(FListe->Notices.empty());
  // An empty text is never copied.
  FGrille->CopierDansPressePapiers(String(), u"rien");
  EXPECT_EQ(TextePressePapiers(), u"avant");
  EXPECT_TRUE(FListe->Notices.empty());
}

TEST_F(QLSkinListeExport, LignesDuBasEtColonnesDeDroite) {
  // One bottom row: "Nom" describes it, "Code" paints it, "Vide" neither.
  FListe->Bas = {TypeFixedBottomRow{20}};
  FListe->Recherche = true;
  FListe->MasquerLigne(2);
  EXPECT_EQ(Exporter().back(), u"\"Total 0\"\tΣ0\t");
  // Starting at "Code": the label in the column before, "Nom"'s.
  FListe->DebutBas = 2;
  EXPECT_EQ(Exporter().back(), u"\"Libellé 0\"\tΣ0\t");

  // A fixed right column: its title, each shown row's text unquoted, the
  // hidden row's none, and its footer after the bottom line.
  TColonneFixe droite(u"Droite", 40);
  droite.TitreLong = u"A droite";
  FListe->Droite = {TypeFixedRightCol{40, &droite}, TypeFixedRightCol{40, nullptr}};
  FListe->Pieds = 1;
  const std::vector<String> l = Exporter();
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], u"Nom\tCode\tVide\t\"A droite\"");
  EXPECT_EQ(l[1], u"\"Salle A\"\tC1\t\tR 1");
  EXPECT_EQ(l[2], u"\"Salle C\"\tC3\t\tR 3");
  EXPECT_EQ(l[4], u"\"Libellé 0\"\tΣ0\t\tpied\t");
  // The selection writes no bottom line and no title, its rows' texts yes.
  FGrille->SetLignesSelectionnees({3});
  EXPECT_EQ(Exporter(true), std::vector<String>{u"\"Salle C\"\tC3\t\tR 3"});
  FListe->Droite.clear();
}

// A painted column reads its record from the row's number, asked again by
// every cell of the row: when the owner's indexation reorders the records
// in the middle of a row, the cells after it read the new order.
TEST_F(QLSkinListeExport, OrdreChangeEnCoursDeLigne) {
  auto* numero = Nouveau<TColonnePeinte>(u"Numéro", 60);
  numero->TitreLong = u"Numéro";
  numero->FLargeurLuePersistance = true;
  numero->Texte = [this](int32_t ARow) {
    uint32_t n = 0;
    FGrille->NumeroDeLigne(ARow, n);
    return u"N" + IntToStr(int64_t(n));
  };
  FGrille->AjouterColonne(numero);
  FListe->Indexation = [this](int32_t ACol, int32_t ARow, TypeIndexation&, String&) {
    // Before the last cell of the second row, records 2 and 3 swap ranks.
    if (ACol != 3 || ARow != 1) return;
    FTable.Modifier(2, TypeFicheEssai{30});
    FTable.Modifier(3, TypeFicheEssai{2});
    FTable.Modifier(2, TypeFicheEssai{3});
  };
  EXPECT_EQ(Exporter(), (std::vector<String>{u"Nom\tCode\tVide\tNuméro", u"\"Salle A\"\tC1\t\tN1",
                                             u"\"Salle B\"\tC2\t\tN3", u"\"Salle B\"\tC3\t\tN2",
                                             u"\"Salle D\"\tC4\t\tN4"}));
}

TEST_F(QLSkinListeExport, TextesDesDescriptions) {
  // Plain texts read as their description's text form would give them.
  TypeInfosCell c;
  String t;
  const String textes[] = {u"  Salle B ", u"", u"a\tb"};
  for (const String& x : textes) {
    c.CreateStd(x);
    ASSERT_TRUE(FGrille->TexteInfosCell(c, t));
    EXPECT_EQ(t, c.ToString(TypeInfoCellExport::iceCsv));
  }
  c.CreateStd(u"caché");
  c.FXXX = true;
  FGrille->TexteInfosCell(c, t);
  EXPECT_EQ(t, u"xxx");
  c.CreateStd(u"texte");
  c.CustomExportCSV = u"export";
  FGrille->TexteInfosCell(c, t);
  EXPECT_EQ(t, u"export");
  // HTML: its export text, else its plain text.
  c.Initialize();
  c.FDrawCell = TypeDrawCell::dwHtml;
  c.FTexte = u"<b>gras</b> et maigre";
  FGrille->CreerCanvasExport(TModeExport::meCSV);
  FGrille->TexteInfosCell(c, t);
  FGrille->LibererCanvasExport();
  EXPECT_EQ(t, u"gras et maigre");
  c.CustomExportCSV = u"à la place";
  FGrille->TexteInfosCell(c, t);
  EXPECT_EQ(t, u"à la place");
  // Not set: no text.
  c.Initialize();
  EXPECT_FALSE(FGrille->TexteInfosCell(c, t));
  EXPECT_TRUE(t.empty());
}

} // namespace QuorlinTest::QLSkinListeExportTest
