// What the grid tells the developer tools: the table of where a cell under
// the mouse comes from (added to its hint while the paint trace is on), the
// source of an HTML cell opened from its debug button, the debug commands
// and information by kind the structure spy shows, and the evaluation of
// whether the outer list's SurAccederHint still gives more than the
// automatic hint.
#include "ui/list/QLSkinListe.h"

#include "common/foundation/UtilitairesHote.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InfoType.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/html/DebugImagesControles.h"
#include "ui/html/FichierPrive.h"
#include "ui/html/I_HTMLDebug.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/list/I_ListeExterne.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeMetaCellules.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>
#include <set>

namespace Quorlin {

namespace {

// The evaluation stops at this many duplicates, differences or tests.
constexpr int32_t KMaxEssaisHint = 200;

// The title is inserted as HTML in a header cell that spans the two columns LigneDebug fills, so a
// section title lines up with the rows under it.
String EnTeteDebug(const String& ATitre) {
  return u"<tr><th colspan=\"2\" style=\"font-weight: bold; background-color: gray; color: white;\">" + ATitre +
         u"</th></tr>";
}

// Both arguments are taken as HTML, which is what lets InfosDebugCellule pass a label that opens
// with a red span.
String LigneDebug(const String& ALibelle, const String& AValeur) {
  return u"<tr><td>" + ALibelle + u"</td><td>" + AValeur + u"</td></tr>";
}

String TitreDebug(const String& ATitre) {
  return u"<div style=\"font-weight: bold; font-size: 11pt; margin-bottom: 3px;\">" + ATitre + u"</div>";
}

// The pictures of one part of a cell, each followed by ", ".
String TexteElements(const std::vector<TElementInfo>& AElements) {
  String r;
  // Kinds without a case here add nothing, and neither does a pkDrawCtrl element whose widget is
  // null. A part with no describable picture therefore gives an empty string, which
  // InfosDebugCellule uses to leave its row out of the table.
  for (const TElementInfo& e : AElements) switch (e.FKind) {
      case TElementInfoKind::pkQuor: r += CodeEtNomGlyphe(char16_t(e.FInfoChar.FCodeChar)) + u", "; break;
      case TElementInfoKind::pkShapeEF:
        r += NomValeur(e.FInfoShape.FShape) + u" " + CodeEtNomGlyphe(char16_t(e.FInfoChar.FCodeChar)) + u", ";
        break;
      case TElementInfoKind::pkShapeTxt: r += NomValeur(e.FInfoShape.FShape) + u" " + e.FText + u", "; break;
      case TElementInfoKind::pkPng: r += e.FText + u", "; break;
      case TElementInfoKind::pkDrawCtrl:
        if (e.FDrawCtrl) r += String(e.FDrawCtrl->ClassName()) + u", ";
        break;
      default: break;
    }
  return r;
}

// The answer is a single character from the Unicode private use area, so the "Hint auto" column of
// the report reads properly only in a font that has these glyphs.
String TexteEfficaciteHint(bool AAutoFonctionne) {
  return AAutoFonctionne ? String(1, char16_t(0xE941)) : String(1, char16_t(0xF071));
}

} // namespace

// ---------------------------------------------------------------------------
// The cell's provenance

String TQuorlinListe::InfosDebugCellule(const String& AHint, int32_t X, int32_t Y) {
  // Builds one HTML hint out of the cell's normal hint followed by a table. The table asks, in
  // this order, the column, the list's interfaceur, the total information and the cell
  // description, so a reader sees which of them supplied what the cell shows.
  const TListCoord c = MouseCoord(X, Y);
  String texte = AHint;
  // A hint already marked as HTML is decoded back to its bare markup first, because the whole text
  // is marked once more on return. Marking it twice would leave the first mark inside the visible
  // text.
  if (EstTexteHtml(AHint)) {
    int32_t largeur = 0;
    texte = DecoderTexteHtml(AHint, 0, largeur);
  }
  if (texte.empty()) texte = u"<i>Pas de hint sur place suffisante</i>";
  String table = u"<table style=\"border: 1px black solid; font-family: courier new; margin-top: 12px;\">";
  // Outside the known columns there is no column to describe. The table then stays empty and only
  // the hint text is shown.
  TAbstractInfoColonne* colonne = c.X >= 0 && c.X < Colonnes.Count() ? Colonnes[c.X] : nullptr;
  if (colonne) {
    // The rank counts data rows from 1. With 2 fixed rows, grid row 2 has rank 1 and row 5 has
    // rank 4, while the fixed rows themselves get 0 or less.
    const int32_t rang = c.Y - FixedRows() + 1;
    table += EnTeteDebug(u"Info colonne") + LigneDebug(u"ClassName", String(colonne->ClassName())) +
             LigneDebug(u"Nom", colonne->Nom) + LigneDebug(u"Titre Long", colonne->TitreLong) +
             LigneDebug(u"Titrel Court", colonne->TitreCourt);
    table += EnTeteDebug(u"DrawCell") + LigneDebug(u"Coord", Format(u"Col %d, Row %d", {c.X, c.Y})) +
             LigneDebug(u"Rang", IntToStr(rang));
    if (const TRef<IInterfaceurListe>& interfaceur = InterfaceurListe()) {
      table += EnTeteDebug(u"Interfaceur liste");
      if (interfaceur->GetIndexTri()) {
        uint32_t numero = 0;
        NumeroDeLigne(c.Y, numero);
        table += LigneDebug(u"Numero", IntToStr(numero)) +
                 LigneDebug(u"GestionParente", interfaceur->GetHierarchique() ? u"True" : u"False");
      } else {
        table += LigneDebug(u"<span style=\"color: red;\">SansIndexAffichage", u"");
      }
    }
    TypeInfoCumul cumul;
    TypeInfosCell infos;
    // This call may fill the description as well as the total information. The test on infos after
    // it relies on that: the column is asked only when the total has not already given a
    // description.
    if (GetInfoCumulCellule(c.X, c.Y, cumul, infos)) {
      table += EnTeteDebug(u"Info cumuls") +
               LigneDebug(u"Level/LevelMax", Format(u"%d/%d", {cumul.FLevel, cumul.FLevelMax})) +
               LigneDebug(u"DessinCumul", NomValeur(cumul.DessinCumul));
      if (!cumul.Texte.empty())
        table += infos.Initialized() ? LigneDebug(u"<span style=\"color: red;\">Texte + InfosCell ???", cumul.Texte)
                                     : LigneDebug(u"Texte", cumul.Texte);
    }
    // Reaching this row of the table means that neither the total nor the column described the
    // cell, so its content comes from the column's own DessinerCellule.
    if (!infos.Initialized() && !GetInfosCellColonne(c.X, c.Y, CellRect(c.X, c.Y), infos))
      table += LigneDebug(u"DessinerCellule", u"");
    if (infos.Initialized()) {
      table += EnTeteDebug(u"Info Cells") + LigneDebug(u"TypeInfoCell", NomValeur(infos.FDrawCell)) +
               LigneDebug(u"ToString", infos.ToString(TypeInfoCellExport::iceDefault));
      const std::pair<const char16_t*, String> elements[] = {
          {u"ElementInfo", TexteElements({infos.FSingleElementInfo})},
          {u"EltsInfosLeft", TexteElements(infos.FLeftElementInfos)},
          {u"EltsInfosCenter", TexteElements(infos.FCenterElementInfos)},
          {u"EltsInfosRight", TexteElements(infos.FRightElementInfos)}};
      for (const auto& [libelle, valeur] : elements)
        if (!valeur.empty()) table += LigneDebug(libelle, valeur);
      // A custom CSV text replaces the one derived from the value, as it does when
      // DessinerInfosCell captures a CSV export, so only the text that counts is listed.
      table += infos.CustomExportCSV.empty() ? LigneDebug(u"ExportCSV", infos.ToString(TypeInfoCellExport::iceCsv))
                                             : LigneDebug(u"CustomExportCSV", infos.CustomExportCSV);
    }
  }
  return MarquerTexteHtml(texte + table + u"</table>", 0);
}

void TQuorlinListe::OnShowSourceButtonClick(THtmlDebugButton* AButton) {
  THtmlDocument* document = AButton ? AButton->Document : nullptr;
  if (!document) return;
  TRef<IHTMLMemoDebug> memo = CreerMemoDebugger(this);
  if (!memo) return;
  // The source window can hand back its text after the grid has been destroyed. The callback
  // therefore holds a weak pointer and drops the text when the grid is gone; otherwise it puts the
  // edited source into the document and repaints.
  TPointeurFaible<TQuorlinListe> grille(this);
  memo->AfficherSource(document->HTMLString(), RectDebugMemorise(), [grille, document](const String& ATexte) {
    TQuorlinListe* g = grille.Get();
    if (!g) return;
    document->SetHTMLString(ATexte);
    document->FReserved = nullptr;
    g->Invalidate();
  });
}

// ---------------------------------------------------------------------------
// The developer tools' entries

std::unique_ptr<TDbgCommandList> TQuorlinListe::GetCommandesDebug() {
  auto liste = std::make_unique<TDbgCommandList>();
  TWinControl* externe = FProprietaire ? FProprietaire->ControleListe() : nullptr;
  // One handler serves both trace commands and tells them apart by the tag: 1 turns the trace on,
  // 0 turns it off. Both the outer list and the grid are repainted, so the counts appear or vanish
  // at once.
  auto trace = [this, externe](const TDbgCommand& ACmd) {
    DebugProcsPeinture = ACmd.Tag == 1;
    if (externe) externe->Repaint();
    Repaint();
  };
  liste->Ajouter(u"Activer espion structure peintures", trace, 1, nullptr);
  liste->Ajouter(u"Désactiver espion structure peintures", trace, 0, nullptr);
  liste->Ajouter(u"ClampInView pire cellule", [this](const TDbgCommand&) { MontrerPireCellule(); }, 0, nullptr);
  // The set keeps one command per column class, in sorted order, however many columns share that
  // class. Null entries are passed over.
  std::set<String> classes;
  for (int32_t i = 0; i < ColonnesOrdonnees.Count(); ++i)
    if (ColonnesOrdonnees[i]) classes.insert(String(ColonnesOrdonnees[i]->ClassName()));
  for (const String& classe : classes) liste->Ajouter(u"Ouvrir unité infocolonne " + classe, classe);
  if (FInterfaceurListe)
    if (const String table = FInterfaceurListe->GetNomClasseTable(); !table.empty())
      liste->Ajouter(u"Ouvrir unité table affichage " + table, table);
  // The report compares the outer list's handler with the automatic hint, so the command is
  // offered only when the outer control is of the expected class and has such a handler.
  if (auto* l = dynamic_cast<TQLCustomSkinListe*>(externe); l && l->SurAccederHint)
    liste->Ajouter(
        u"Exporter le rapport éradication SurAccederHint",
        [this](const TDbgCommand&) {
          String chemin;
          // The path is opened only when the export reports success; on failure the command ends
          // without a message.
          if (ExporterEvaluationSurAccederHint(chemin)) OuvrirCheminLocal(chemin);
        },
        0, nullptr);
  return liste;
}

void TQuorlinListe::MontrerPireCellule() {
  // DessinerMetaCellule counts paint procedures only while this flag is set, and it keeps the
  // highest count in MaxProcs and CelluleMaxProcs. Both are reset first so that an earlier paint
  // cannot win. The flag stays on afterwards, so the cell shown at the end displays its count.
  DebugProcsPeinture = true;
  MaxProcs = 0;
  CelluleMaxProcs = {-1, -1};
  // Every cell painted once on the capturing canvas, as an export does.
  TListOrvikDrawInfo info;
  CalculerAxes(info, 65535, 65535, 0);
  CreerCanvasExport(TModeExport::meInfosCell);
  try {
    for (int32_t row = 0; row < FRowCount; ++row) {
      // The outer list is moved to the row before its cells are prepared and drawn, since the
      // cells of a row are read with the list standing on it.
      Externe().Avancer({0, row});
      for (int32_t col = 0; col < FColCount; ++col)
        if (TMetaInfosCell* m = MetaCelluleDeCellule({col, row})) {
          PreparerCelluleExport(m->FCellRect);
          DessinerMetaCellule(info, *m);
        }
    }
  } catch (...) {
    // The export canvas has to go on both ways out. If it stayed after an exception, the grid's
    // next paint would still find itself in export mode.
    LibererCanvasExport();
    throw;
  }
  LibererCanvasExport();
  // A negative column means that no cell recorded a procedure, for instance in a grid without
  // rows, so there is nothing to scroll to or select.
  if (CelluleMaxProcs.X < 0) return;
  MontrerCellule(CelluleMaxProcs);
  ViderSelectionLignes();
  SelectionnerLigne(CelluleMaxProcs);
}

void TQuorlinListe::EnvoyerSelectionEspion() {
  IListeExterne& e = Externe();
  // Nothing is gathered while the structure spy is inactive, which spares a description request
  // for each selected cell.
  if (!e.EspionStructureActif()) return;
  std::vector<TypeInfosCell> cellules;
  cellules.reserve(CellulesSelectionnees.size());
  for (const TListCoord& c : CellulesSelectionnees) {
    TypeInfosCell infos;
    GetInfosCell(infos, c);
    // The description is moved into the list, so infos must not be read after this line. It is
    // declared inside the loop so that each cell starts from an empty one.
    cellules.push_back(std::move(infos));
  }
  e.EnvoyerInfosCellsEspion(cellules, -1);
  e.RafraichirEspion();
}

// ARang is read and advanced by reference, so a second table can carry on the numbering of the
// first. If the first call lists 5 columns starting at 1, the next one starts at 6. Null columns
// take no rank.
String TQuorlinListe::TableColonnesDebug(const TTableInfoColonneOrdonnee& AColonnes, bool AAffichees,
                                         int32_t& ARang) const {
  String t = u"<table border=\"1\"><tr><th>Rang</th><th>TInfoColonne</th><th>Numero</th><th>Nom</th><th>Long</th>"
             u"<th>Court</th><th>DPI96</th><th>Largeur</th><th>LuePersistance</th><th>Rect</th></tr>";
  for (int32_t i = 0; i < AColonnes.Count(); ++i) {
    const TAbstractInfoColonne* c = AColonnes[i];
    if (!c) continue;
    String classe(c->ClassName());
    // The 12 characters removed are the length of "TInfoColonne", which leaves just the part of
    // the class name that sets one column class apart from another.
    const size_t p = classe.find(u"TInfoColonne");
    if (p != String::npos) classe.erase(p, 12);
    // Ranks start at 1, hence the subtraction. With 2 fixed columns, ranks 1 and 2 are in italics
    // and rank 3 is not.
    const bool fixe = ARang - 1 < FixedCols();
    t += Format(u"<tr style=\"%s\">", {fixe ? String(u"font-style: italic;") : String()}) + u"<td>" +
         IntToStr(ARang++) + u"</td><td>" + EncoderTexteHtml(classe) + u"</td><td>" + IntToStr(c->Numero) +
         u"</td><td>" + EncoderTexteHtml(c->Nom) + u"</td><td>" + EncoderTexteHtml(c->TitreLong) + u"</td><td>" +
         EncoderTexteHtml(c->TitreCourt) + u"</td><td>" + IntToStr(c->FLargeurDefautDPI96) + u"</td><td>" +
         IntToStr(c->Largeur) + u"</td><td>" + (c->FLargeurLuePersistance ? u"True" : u"False") + u"</td><td>" +
         (AAffichees ? RectEnTexte(c->DisplayRect()) : String(u"Null")) + u"</td></tr>";
  }
  return t + u"</table>";
}

String TQuorlinListe::TableGroupesDebug() const {
  // A missing button, or one without a glyph code, still gives an empty cell, so that the cells
  // after it stay under their own headings.
  auto glyphe = [](const TDrawButton* B) {
    return B && B->Glyphe.FCodeChar ? u"<td>" + CodeEtNomGlyphe(char16_t(B->Glyphe.FCodeChar)) + u"</td>"
                                    : String(u"<td></td>");
  };
  String t = u"<table border=\"1\"><caption>Groupes de colonnes</caption><tr><th>ID</th><th>Titre</th><th>Rect</th>"
             u"<th>BtnPop</th><th>BtnAct</th><th>BtnPrm</th><th>NomsColonnes</th><th>Row</th></tr>";
  for (const TGroupeColonne& g : GroupesColonnes) {
    String rect = RectEnTexte(g.Rect);
    // A group the last paint did not lay out was drawn over by the titles.
    if (!g.PeintureOk)
      rect = g.Rect.Width() > 0 ? rect + u"<br/>DessinerCelluleTitre à éradiquer"
                                : String(u"Groupe non appliqué<br/>peinture écrasée");
    String noms;
    for (int32_t i = 0; i < g.NomsColonnes.Nombre(); ++i) noms += EncoderTexteHtml(g.NomsColonnes[i]) + u"<br />";
    // A group that the last paint did not lay out stands out as a red bold row.
    t += (g.PeintureOk ? String(u"<tr>") : String(u"<tr style=\"color: red; font-weight: bold;\">")) + u"<td>" +
         IntToStr(g.ID) + u"</td><td>" + EncoderTexteHtml(g.Titre) + u"</td><td>" + rect + u"</td>" +
         glyphe(g.BtnPopup) + glyphe(g.BtnAction) + glyphe(g.BtnParametres) + u"<td>" + noms + u"</td><td>" +
         IntToStr(g.Row) + u"</td></tr>";
  }
  return t + u"</table>";
}

std::unique_ptr<TypeDicoDebug> TQuorlinListe::GetInfosDebug(TypeDebugGeneriques AGenres) {
  using G = TypeDebugGenerique;
  auto dico = std::make_unique<TypeDicoDebug>();
  // The counts of fixed columns and rows are given whatever kinds are asked for. The hint
  // evaluation and the column tables depend on AGenres, because the first calls a handler row by
  // row and the second builds whole tables.
  dico->Ajouter(G::dgInfos, Format(u"FixedCols: %d", {FixedCols()}));
  dico->Ajouter(G::dgInfos, Format(u"FixedRows: %d", {FixedRows()}));
  auto* externe = dynamic_cast<TQLCustomSkinListe*>(FProprietaire ? FProprietaire->ControleListe() : nullptr);
  if (AGenres.Contient(G::dgSurAccederHint) && externe && externe->SurAccederHint)
    dico->Ajouter(G::dgSurAccederHint, TitreDebug(u"Evaluation SurAccederHint") + EvaluationSurAccederHint());
  if (AGenres.Contient(G::dgInfosColonnes)) {
    if (ColCount() == 0) {
      dico->Ajouter(G::dgInfos, TitreDebug(u"Aucune colonne"));
    } else if (ColonnesOrdonnees.Count() > 0) {
      // The rank is shared by both calls below, so the table of all columns continues the
      // numbering of the visible ones.
      int32_t rang = 1;
      dico->Ajouter(G::dgInfosColonnes, TitreDebug(u"Triées visibles") + TableColonnesDebug(Colonnes, true, rang));
      dico->Ajouter(G::dgInfosColonnes,
                    TitreDebug(u"Triées toutes") + TableColonnesDebug(ColonnesOrdonnees, false, rang));
    } else {
      dico->Ajouter(G::dgRecommande, ErreurDebugEnHtml(u"Liste codée sans InfoColonnes !"));
    }
    if (!GroupesColonnes.empty()) dico->Ajouter(G::dgInfosColonnes, TableGroupesDebug());
    if (externe) externe->Repaint();
  }
  return dico;
}

// ---------------------------------------------------------------------------
// Is SurAccederHint still needed?

String TQuorlinListe::HintAutomatique(TListCoord ACellule) {
  // What the list shows of the cell without the screen's handler.
  String h;
  TypeInfosCell infos;
  try {
    // The description's own hint comes first, and the displayed text is only the fallback when
    // that hint is empty.
    if (GetInfosCellColonne(ACellule.X, ACellule.Y, CellRect(ACellule.X, ACellule.Y), infos)) h = infos.ToHint();
    if (h.empty()) {
      int32_t largeur = 0;
      TexteAfficheCellule(ACellule, h, largeur);
    }
  } catch (...) {
    // A cell that cannot be read counts as having no automatic hint, so one failing cell does not
    // stop the whole evaluation.
    h.clear();
  }
  return h;
}

// For each column, the handler's text is compared row by row with HintAutomatique. Equal texts
// count as duplicates and unequal ones as differences. The balance of the two picks the
// suggestion, and only the first difference is kept as an example.
String TQuorlinListe::EvaluationSurAccederHint() {
  auto* externe = dynamic_cast<TQLCustomSkinListe*>(FProprietaire ? FProprietaire->ControleListe() : nullptr);
  // Without a data row there is nothing to compare.
  if (!externe || !externe->SurAccederHint || FixedRows() >= RowCount()) return u"<div>Erreur données</div>";
  String lignes;
  bool avecDifference = false;
  for (int32_t i = 0; i < ColCount(); ++i) {
    const String nom = i < Colonnes.Count() && Colonnes[i] ? Colonnes[i]->Nom : String();
    int32_t doublons = 0, differences = 0, essaisAuto = 0;
    bool largeurSup = false, autoFonctionne = false;
    String exemple;
    for (int32_t r = FixedRows(); r < RowCount(); ++r) {
      // Each counter has its own limit, and whichever reaches 200 first ends the column. On a list
      // of 10,000 rows where the handler always repeats the automatic hint, the loop stops after
      // 200 rows.
      if (doublons >= KMaxEssaisHint || differences >= KMaxEssaisHint || essaisAuto >= KMaxEssaisHint) break;
      int32_t extra = 0;
      // The handler counts columns and data rows from 1. With 2 fixed rows, grid cell (0, 2) is
      // passed as column 1, row 1.
      const String h = externe->SurAccederHint(externe, i + 1, r - FixedRows() + 1, nom, extra);
      largeurSup = largeurSup || extra > 0;
      if (!h.empty()) {
        if (HintAutomatique({i, r}) == h) {
          ++doublons;
        } else {
          if (differences == 0) exemple = Format(u"Row %d, %s", {r, h}) + u"<br/>";
          ++differences;
        }
      } else if (!autoFonctionne) {
        ++essaisAuto;
        autoFonctionne = !HintAutomatique({i, r}).empty();
      }
    }
    String verdict;
    // The verdict follows from the two counts. 0 and 0 means the handler gave nothing; 0
    // differences with 12 duplicates suggests it is redundant; 5 differences with 0 duplicates
    // suggests it is specific; 5 with 12 is reported as mixed. At 200 differences the text also
    // says that the count was cut short.
    if (differences == 0 && doublons == 0) {
      exemple = u"SurAccederHint ne renvoie rien";
      verdict = autoFonctionne ? String(u"Le hint auto fonctionne")
                               : Format(u"Stoppé à %d test auto, pas de données !", {essaisAuto});
    } else if (differences == 0) {
      verdict = u"DOUBLONS (100%) => SurAccederHint inutile ?";
    } else if (differences < KMaxEssaisHint) {
      verdict = doublons == 0 ? String(u"Aucun doublon => SurAccederHint spécifique ?")
                              : String(u"Différence et doublons trouvés => SurAccederHint spécifique ou erreur ? ?");
    } else {
      verdict = doublons == 0
                    ? Format(u"Stoppé à %d différences trouvées => SurAccederHint spécifique (à conserver) ?",
                             {differences})
                    : Format(u"Stoppé à %d différences trouvées, et %d doublons => SurAccederHint spécifique ou "
                             u"erreur ?",
                             {differences, doublons});
    }
    avecDifference = avecDifference || differences > 0;
    if (largeurSup) exemple = u"<span style=\"color: red;\"><b>LRG SUP !</span> " + exemple;
    // The handler's texts are the screen's: escaped.
    lignes += Format(u"<tr><td>%s</td><td>%d</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>",
                     {EncoderTexteHtml(nom), doublons, differences, exemple, TexteEfficaciteHint(autoFonctionne),
                      verdict});
  }
  if (lignes.empty()) return u"<div>Erreur données</div>";
  const String entete = avecDifference
                            ? String(u"<div>DessinerCellule : conserver seulement les hints non déductibles dans "
                                     u"SurAccederHint</div><div>GetInfosCell : renseigner seulement les hints non "
                                     u"déductibles dans TypeInfosCell.HintCell</div>")
                            : String(u"<div>AUCUNE DIFFERENCE TROUVEE - Supprimer SurAccederHint ??" u"?</div>");
  return entete +
         u"<div style=\"color: red;\">Pour être sûr : pré-remplir qq lignes en entier, avec si possible toutes les "
         u"combinaisons métiers pouvant faire varier les hints</div><table border=\"1\"><tr><th>NomColonne</th>"
         u"<th>Doublons</th><th>Différents</th><th>SurAccederHint</th><th>Hint auto</th><th>Suggestion</th></tr>" +
         lignes + u"</table>";
}

bool TQuorlinListe::ExporterEvaluationSurAccederHint(String& AChemin) {
  TWinControl* externe = FProprietaire ? FProprietaire->ControleListe() : nullptr;
  // The file is named after the outer control, or "Liste" when there is no control or it has no
  // name.
  const String nom = externe && !externe->Name().empty() ? externe->Name() : String(u"Liste");
  // A new private file each time: nothing of another user's is written
  // over, nothing is read by others.
  if (!CreerFichierPrive(nom + u".html", AChemin)) return false;
  // The page is encoded before it is written, so that size() counts bytes and not characters, and
  // so that the content agrees with the charset the page declares.
  const std::string html = U8(u"<html><head><meta charset=\"utf-8\"></head><body>" + EvaluationSurAccederHint() +
                              u"</body></html>\r\n");
  try {
    // CreerFichierPrive has already made the file, so it is opened for writing and not created
    // again, which keeps the access it was created with.
    TFileStream f(AChemin, fmOpenWrite);
    f.WriteBuffer(html.data(), int64_t(html.size()));
  } catch (const Exception&) {
    return false;
  }
  return true;
}

} // namespace Quorlin
