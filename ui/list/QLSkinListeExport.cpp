// The displayed rows as delimited text.  The grid keeps no text: each cell
// is painted once more on the capturing canvas, or read from the
// description its column gives, and the lines are built from that (titles
// once per column, the selection or one grouping level alone, the fixed
// bottom rows and right columns of the outer list).  The copy puts the
// text on the clipboard and tells the user.
#include "ui/list/QLSkinListeMetaCellules.h"

#include "platform/ihm/PressePapiers.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/listvalues/CanvasExportCSV.h"

#include <algorithm>
#include <map>

namespace Quorlin {

namespace {

constexpr uint32_t KDureeNoticeCopie = 2500;
constexpr int32_t KTailleIllimitee = 1073741823;

bool ChampAGuillemets(const String& AChamp, char16_t ADelimiteur) {
  return std::any_of(AChamp.begin(), AChamp.end(),
                     [ADelimiteur](char16_t c) { return c == u'"' || c == ADelimiteur || (c >= 1 && c <= 32); });
}

} // namespace

// The lines of an export being gathered: what the grid reads once for
// their cells, forgotten at the end, whatever happens.
struct TExportEnCours {
  explicit TExportEnCours(TQuorlinListe& AGrille) : Grille(AGrille) {
    Grille.FRetenuesExport = TQuorlinListe::TRetenuesExport{};
    Grille.FRetenuesExport.Dpi = GetDPICourant();
    Grille.FRetenuesExport.Actif = true;
  }
  ~TExportEnCours() { Grille.FRetenuesExport = TQuorlinListe::TRetenuesExport{}; }
  TExportEnCours(const TExportEnCours&) = delete;
  TExportEnCours& operator=(const TExportEnCours&) = delete;
  TQuorlinListe& Grille;
};

namespace {

// Frees the capturing canvas on the way out, whatever happens.
struct TCaptureExport {
  explicit TCaptureExport(TQuorlinListe& AGrille) : Grille(AGrille) { Grille.CreerCanvasExport(TModeExport::meCSV); }
  ~TCaptureExport() { Grille.LibererCanvasExport(); }
  TCaptureExport(const TCaptureExport&) = delete;
  TCaptureExport& operator=(const TCaptureExport&) = delete;
  TQuorlinListe& Grille;
};

} // namespace

String TQuorlinListe::LigneDelimitee(const std::vector<String>& AChamps, char16_t ADelimiteur) {
  return LigneDelimitee(std::span<const String>(AChamps), ADelimiteur);
}

String TQuorlinListe::LigneDelimitee(std::span<const String> AChamps, char16_t ADelimiteur) {
  if (AChamps.size() == 1 && AChamps[0].empty()) return u"\"\"";
  size_t taille = AChamps.size();
  for (const String& champ : AChamps) taille += champ.size() + 2;
  String ligne;
  ligne.reserve(taille);
  for (size_t i = 0; i < AChamps.size(); ++i) {
    if (i > 0) ligne += ADelimiteur;
    const String& champ = AChamps[i];
    if (!ChampAGuillemets(champ, ADelimiteur)) {
      ligne += champ;
      continue;
    }
    ligne += u'"';
    // Each double quote inside is doubled.
    for (size_t debut = 0;;) {
      const size_t guillemet = champ.find(u'"', debut);
      if (guillemet == String::npos) {
        ligne.append(champ, debut, String::npos);
        break;
      }
      ligne.append(champ, debut, guillemet + 1 - debut);
      ligne += u'"';
      debut = guillemet + 1;
    }
    ligne += u'"';
  }
  return ligne;
}

int32_t TQuorlinListe::GetLargeurExport() const { return CanvasExport ? CanvasExport->GetWidth() : 0; }

const TGraphic* TQuorlinListe::GetImageExport() const { return CanvasExport ? CanvasExport->Graphic() : nullptr; }

void TQuorlinListe::NoterImageExport(const TGraphic* AImage, const TypeInfoChar& AGlyphe) {
  if (!CanvasExport) return;
  if (AImage) CanvasExport->NoterImage(AImage);
  if (AGlyphe.Initialized()) CanvasExport->NoterGlyphe(AGlyphe);
}

String TQuorlinListe::GetTexteExport() const { return CanvasExport ? CanvasExport->GetTexte() : String(); }

void TQuorlinListe::LireTexteExport(String& ATexte) const {
  if (CanvasExport)
    CanvasExport->LireTexte(ATexte);
  else
    ATexte.clear();
}

bool TQuorlinListe::TexteInfosCell(const TypeInfosCell& AInfos, String& ATexte) {
  ATexte.clear();
  if (!AInfos.Initialized()) return false;
  if (AInfos.FDrawCell == TypeDrawCell::dwHtml) {
    if (!AInfos.CustomExportCSV.empty()) {
      ATexte = AInfos.CustomExportCSV;
    } else if (AInfos.FHtmlDoc) {
      ATexte = AInfos.FHtmlDoc->ToPlainText(true, true);
    } else {
      const TRect r = Rect(0, 0, Width(), Height());
      PreparerCelluleExport(r);
      TRect o;
      DrawStdHTML(o, r, AInfos.FTexte, {}, true);
      ATexte = GetTexteExport();
    }
    return true;
  }
  // A plain text without pictograms reads as its trimmed text, as
  // ToString would give it, without building its parts.
  const bool texteSeul = (AInfos.FDrawCell == TypeDrawCell::dwTexte || AInfos.FDrawCell == TypeDrawCell::dwMail ||
                          AInfos.FDrawCell == TypeDrawCell::dwLink) &&
                         !AInfos.FXXX && AInfos.CustomExportCSV.empty() && AInfos.FLeftElementInfos.empty() &&
                         AInfos.FCenterElementInfos.empty() && AInfos.FRightElementInfos.empty();
  ATexte = texteSeul ? Trim(AInfos.FTexte) : AInfos.ToString(TypeInfoCellExport::iceCsv);
  return true;
}

// The text a cell's paint writes, or, for a picture alone, its hint, into
// ATexte (which keeps its room).
static void TexteMetaRepeinte(TQuorlinListe& AGrille, const TListOrvikDrawInfo& AInfo,
                              TQuorlinListe::TMetaInfosCell& AMeta, const TSurAccederHintEvent& ASurAccederHint,
                              String& ATexte) {
  const int32_t col = AMeta.FPositionCell.X, row = AMeta.FPositionCell.Y;
  AGrille.PreparerCelluleExport(AMeta.FCellRect);
  AGrille.DessinerMetaCellule(AInfo, AMeta);
  AGrille.LireTexteExport(ATexte);
  if (!ATexte.empty() || !AGrille.GetImageExport()) return;
  TAbstractInfoColonne* colonne = AGrille.Colonnes[col];
  if (!colonne) return;
  if (row < AGrille.FixedRows()) {
    ATexte = colonne->FDefaultHintCelluleTitre;
    return;
  }
  if (ASurAccederHint) {
    int32_t largeurSup = 0;
    ATexte = ASurAccederHint(&AGrille, col + 1, row - AGrille.FixedRows() + 1, colonne->Nom, largeurSup);
  }
}

namespace {

// The fields of the line being built.  The strings of the last line are
// written over: once the first lines have made their room, the fields of a
// line allocate nothing.
class TChampsLigne {
public:
  void clear() { FNombre = 0; }
  size_t size() const { return FNombre; }
  String& Nouveau() {
    if (FNombre == FChamps.size()) FChamps.emplace_back();
    String& s = FChamps[FNombre++];
    s.clear();
    return s;
  }
  void push_back(StringView ATexte) { Nouveau().assign(ATexte); }
  void emplace_back() { Nouveau(); }
  std::span<const String> Vue() const { return {FChamps.data(), FNombre}; }

private:
  std::vector<String> FChamps;
  size_t FNombre = 0;
};

} // namespace

String TQuorlinListe::TexteCelluleExport(int32_t ACol, int32_t ARow, const TSurAccederHintEvent& ASurAccederHint) {
  TListOrvikDrawInfo info;
  CalculerAxes(info, KTailleIllimitee, KTailleIllimitee, 0);
  return TexteCelluleExportDans(info, ACol, ARow, ASurAccederHint);
}

String TQuorlinListe::TexteCelluleExportDans(const TListOrvikDrawInfo& AInfo, int32_t ACol, int32_t ARow,
                                             const TSurAccederHintEvent& ASurAccederHint) {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount || ACol >= Colonnes.Count()) return String();
  TMetaInfosCell& m = MetaCelluleTravail();
  m.Invalider();
  m.FInitialized = true;
  m.FInfoCol = Colonnes[ACol];
  const TRect r = Rect(0, 0, GetColWidth(ACol), GetRowHeight(ARow));
  uint32_t numero = 0;
  TypeInfoCumul cumul;
  if (ARow >= FFixedRows && NumeroDeLigne(ARow, numero) && GetInfoCumulLigne(ARow, cumul)) cumul.Initialized = true;
  if (ARow < FFixedRows) {
    // A title paints itself through its column.
    m.FState = {TOrvikDrawState::gdFixed, TOrvikDrawState::gdNotEditable};
    m.FInfosCell.Initialize();
    m.FInfosCell.DefaultsProps(r, {ACol, ARow});
  } else {
    RemplirMetaInfosCell(m, r, numero, cumul, ACol, ARow, cToutesBordures);
  }
  m.AssignPosCellRect(ACol, ARow, r);
  String texte;
  TexteMetaRepeinte(*this, AInfo, m, ASurAccederHint, texte);
  return texte;
}

// The texts the columns give of the outer list's fixed cells.
static String TexteCelluleFixe(TQuorlinListe& AGrille, TAbstractInfoColonneBase& AColonne, int32_t AIndiceColonne,
                               uint32_t ANumero, TypeFixedCellKind AGenre, int32_t AIndex) {
  TypeInfosCell infos;
  infos.DefaultsProps(TRect(), {AIndiceColonne, AIndex});
  String texte;
  if (AColonne.GetFixedInfosCell(ANumero, AGenre, AIndex, {}, infos)) AGrille.TexteInfosCell(infos, texte);
  return texte;
}

static String TexteLibelleFixe(TQuorlinListe& AGrille, TAbstractInfoColonneBase& AColonne, int32_t AIndex,
                               bool ATitreColonneDroite) {
  TypeInfosCell infos;
  const TListOrvikDrawState etat{TOrvikDrawState::gdFixed, TOrvikDrawState::gdNotEditable};
  const bool donne = ATitreColonneDroite ? AColonne.GetTitleInfosCellAtypique(AIndex, etat, infos)
                                         : AColonne.GetFixedBottomTitleInfosCell(AIndex, etat, infos);
  String texte;
  if (donne) AGrille.TexteInfosCell(infos, texte);
  return texte;
}

void TQuorlinListe::CopierDansPressePapiers(const String& ATexte, const String& AMessage) {
  if (ATexte.empty()) return;
  FixerTextePressePapiers(ATexte);
  Externe().AfficherNotice(AMessage, KDureeNoticeCopie);
}

std::vector<String> TQuorlinListe::ExporterLignes(char16_t ADelimiteur, const TSurAccederHintEvent& ASurAccederHint,
                                                  int32_t ANiveau, bool ASelection, bool APressePapiers,
                                                  std::vector<std::vector<TImageCelluleExportee>>* AImages) {
  if (AImages) AImages->clear();
  std::vector<String> lignes;
  if (FColCount != Colonnes.Count()) return lignes;
  IListeExterne& e = Externe();
  const bool avecCreation = FOrvikOptions.Contient(TOrvikOption::AvecCreation) && FFixedRows > 0;
  const int32_t nombreTitres = avecCreation ? FFixedRows - 1 : FFixedRows;
  lignes.reserve(size_t(std::max(0, avecCreation ? FRowCount - 1 : FRowCount)));
  TMetaInfosCell meta;
  std::vector<String> champs;
  TListOrvikDrawInfo info;
  e.DebutProgression();
  CalculerAxes(info, KTailleIllimitee, KTailleIllimitee, 0);
  const bool avecIndex = FInterfaceurListe && FInterfaceurListe->GetIndexTri();

  // What is exported: every cell, the selected rows, or the bounding
  // rectangle of the selected cells with the columns each row selects.
  int32_t col1 = 0, col2 = FColCount - 1, row1 = FFixedRows, row2 = FRowCount - 1;
  std::map<int32_t, std::vector<int32_t>> carte;
  bool parCellule = false;
  if (ASelection) {
    if (FOptions.Contient(TListOption::goCellSelect)) {
      if (!CellulesSelectionnees.empty()) {
        col1 = row1 = INT32_MAX;
        col2 = row2 = -1;
        for (const TListCoord& c : CellulesSelectionnees) {
          carte[c.Y].push_back(c.X);
          col1 = std::min(col1, c.X);
          col2 = std::max(col2, c.X);
          row1 = std::min(row1, c.Y);
          row2 = std::max(row2, c.Y);
        }
        parCellule = true;
      }
    } else if (LignesSelectionnees.Nombre() > 0) {
      row1 = INT32_MAX;
      row2 = -1;
      for (uint32_t n : LignesSelectionnees) {
        const int32_t r = int32_t(n) + FFixedRows - 1;
        carte[r];
        row1 = std::min(row1, r);
        row2 = std::max(row2, r);
      }
    }
    if (carte.empty()) ASelection = false;
  }

  {
    TCaptureExport capture(*this);
    // Title lines: a title repeated on the next title row is written once.
    if (!ASelection) {
      std::vector<String> memoire(static_cast<size_t>(FColCount));
      for (int32_t t = 0; t < nombreTitres; ++t) {
        champs.clear();
        for (int32_t c = 0; c < FColCount;) {
          TAbstractInfoColonne* colonne = Colonnes[c];
          TGroupeColonne groupe;
          if (colonne && AvecGroupesColonnes() && TrouverGroupeDeColonne(colonne->Nom, groupe, t)) {
            champs.push_back(groupe.Titre.empty() ? TexteCelluleExportDans(info, c, t, ASurAccederHint) : groupe.Titre);
            ++c;
            while (c < FColCount && Colonnes[c] &&
                   std::find(groupe.NomsColonnes.begin(), groupe.NomsColonnes.end(), Colonnes[c]->Nom) !=
                       groupe.NomsColonnes.end()) {
              champs.emplace_back();
              ++c;
            }
            continue;
          }
          const String texte = TexteCelluleExportDans(info, c, t, ASurAccederHint);
          if (texte == memoire[size_t(c)]) {
            champs.emplace_back();
          } else {
            memoire[size_t(c)] = texte;
            champs.push_back(texte);
          }
          ++c;
        }
        lignes.push_back(LigneDelimitee(champs, ADelimiteur));
        if (AImages) AImages->emplace_back();
      }
    }

    // Data rows.
    TExportEnCours enCours(*this);
    TChampsLigne champsLigne;
    e.SauverPointeurs();
    e.AccederAuPremier({0, row1});
    std::vector<int32_t> largeurs(static_cast<size_t>(FColCount));
    for (int32_t c = 0; c < FColCount; ++c) largeurs[size_t(c)] = GetColWidth(c);
    for (int32_t r = row1; r <= row2; ++r) {
      // The gauge follows the rows without asking the clock for each.
      if ((r - row1) % 128 == 0 || r == row2) e.AfficherProgression(row1, row2, r);
      const int32_t hauteur = GetRowHeight(r);
      if (hauteur == 0) continue;
      auto entree = carte.find(r);
      if (ASelection && entree == carte.end()) continue;
      if (ANiveau >= 0 && !NiveauxLignes.empty()) {
        if (r >= int32_t(NiveauxLignes.size())) break;
        if (NiveauxLignes[size_t(r)].Level != ANiveau) continue;
      }
      TypeInfoCumul cumul;
      uint32_t numero = 0;
      if (avecIndex) {
        if (NumeroDeLigne(r, numero) && FInterfaceurListe->GetInfoCumul(numero, cumul)) {
          cumul.Initialized = true;
          cumul.NumeroArticle = numero;
        }
      } else if (r > row1) {
        e.Avancer({0, r});
      }
      champsLigne.clear();
      std::vector<TImageCelluleExportee> imagesLigne;
      // The picture of the field just added.
      const auto noterImage = [&](TImageCelluleExportee AImage) {
        if (!AImages || AImage.Vide() || champsLigne.size() == 0) return;
        imagesLigne.resize(champsLigne.size());
        imagesLigne.back() = std::move(AImage);
      };
      const std::vector<int32_t>* colonnesLigne = parCellule ? &entree->second : nullptr;
      auto horsSelection = [&](int32_t c) {
        return colonnesLigne && std::find(colonnesLigne->begin(), colonnesLigne->end(), c) == colonnesLigne->end();
      };
      for (int32_t c = col1; c <= col2;) {
        TypeIndexation indexation = TypeIndexation::idxAjouter;
        String ajout;
        e.IndexationLigne(c, r - FFixedRows, indexation, ajout);
        if (!ajout.empty()) champsLigne.push_back(ajout);
        if (indexation == TypeIndexation::idxRemplacerLigne) break;
        if (indexation == TypeIndexation::idxRemplacerCellule) {
          ++c;
          continue;
        }
        TAbstractInfoColonne* colonne = c < Colonnes.Count() ? Colonnes[c] : nullptr;
        if (!colonne) {
          ++c;
          continue;
        }
        const TRect rect = Rect(0, 0, largeurs[size_t(c)], hauteur);
        // The meta-cell is reused as a paint leaves it: what the cell's
        // reading sets is set again for each cell (its reading sets its
        // position and rectangle).
        meta.FInitialized = true;
        meta.FInfoCol = colonne;
        meta.FState = {};
        meta.FResultatGetInfosCell = false;
        bool repeindre = true;
        if (numero != 0) {
          RemplirMetaInfosCell(meta, rect, numero, cumul, c, r, cToutesBordures);
          const TypeInfoCumul& total = meta.FInfosCumul;
          if (total.Initialized && total.NumeroArticle != 0) {
            if (total.DessinCumul == TypeDessinCumul::dcLigne || total.DessinCumul == TypeDessinCumul::dcTitre) {
              String texte;
              if (!TexteInfosCell(meta.FInfosCell, texte)) texte = total.Texte;
              if (!texte.empty()) {
                if (AvecColonneCoche && c == 0 && meta.FInfosCell.FDrawCell == TypeDrawCell::dwCoche) {
                  champsLigne.push_back(texte);
                  c += std::max(1, meta.FInfosCell.ColSpan);
                  continue;
                }
                champsLigne.push_back(texte);
                break;
              }
            }
          } else if (meta.FResultatGetInfosCell) {
            String texte;
            if (horsSelection(c)) {
              champsLigne.emplace_back();
            } else {
              TexteInfosCell(meta.FInfosCell, texte);
              champsLigne.push_back(std::move(texte));
              const TElementInfo& seul = meta.FInfosCell.FSingleElementInfo;
              if (seul.FKind == TElementInfoKind::pkQuor) noterImage({seul.FInfoChar, nullptr});
              for (int32_t k = 1; k < meta.FInfosCell.ColSpan && int32_t(champsLigne.size()) < FColCount; ++k)
                champsLigne.emplace_back();
            }
            c += std::max(1, meta.FInfosCell.ColSpan);
            repeindre = false;
          }
        } else {
          RemplirMetaInfosCell(meta, rect, 0, cumul, c, r, cToutesBordures);
        }
        if (!repeindre) continue;
        String& champ = champsLigne.Nouveau();
        if (!horsSelection(c)) {
          TexteMetaRepeinte(*this, info, meta, ASurAccederHint, champ);
          if (AImages && CanvasExport) {
            TImageCelluleExportee image{CanvasExport->Glyphe(), nullptr};
            if (const auto* b = dynamic_cast<const TBitmap*>(CanvasExport->ImageNotee()); b && b->Width() > 0) {
              auto copie = std::make_shared<TBitmap>();
              copie->Assign(*b);
              image.Image = std::move(copie);
            }
            noterImage(std::move(image));
          }
        }
        ++c;
      }
      lignes.push_back(LigneDelimitee(champsLigne.Vue(), ADelimiteur));
      if (AImages) {
        imagesLigne.resize(champsLigne.size());
        AImages->push_back(std::move(imagesLigne));
      }
    }
    e.RestaurerPointeurs();
  }
  e.MasquerProgression();

  // The outer list's fixed bottom rows, their label in the column before
  // the first of theirs.
  const int32_t nombreBas = e.NombreLignesFixesBas();
  if (!ASelection && nombreBas > 0) {
    lignes.reserve(lignes.size() + size_t(nombreBas));
    TCaptureExport capture(*this);
    const int32_t debut = std::max(0, e.ColonneFixeTotal() - 1);
    for (int32_t b = 0; b < nombreBas; ++b) {
      champs.assign(size_t(std::max(0, debut - 1)), String());
      TypeInfosCell dernier;
      for (int32_t c = debut; c < FColCount;) {
        TAbstractInfoColonne* colonne = Colonnes[c];
        // The label is the title cell's, which the columns before the
        // first of the row's cells make up.
        if (c == debut && debut > 0) {
          TAbstractInfoColonne* titre = Colonnes[debut - 1];
          champs.push_back(titre ? TexteLibelleFixe(*this, *titre, b, false) : String());
        }
        String texte;
        dernier = TypeInfosCell();
        if (colonne) {
          dernier.DefaultsProps(TRect(), {c - debut, b});
          if (colonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFixedBottomRow, b, {}, dernier)) {
            TexteInfosCell(dernier, texte);
          } else {
            // The column paints the cell instead.
            TRect r = Rect(0, 0, GetColWidth(c), e.LigneFixeBas(b).RowHeight);
            PreparerCelluleExport(r);
            colonne->DessinerFixedBottomRow(c - debut, b, r, {});
            texte = GetTexteExport();
          }
        }
        if (c == 0 && debut <= 0) {
          champs.clear();
          for (size_t i = 0, j; i < texte.size(); i = j + 1) {
            j = texte.find_first_of(u"\r\n", i);
            if (j == String::npos) j = texte.size();
            champs.push_back(texte.substr(i, j - i));
            if (j + 1 < texte.size() && texte[j] == u'\r' && texte[j + 1] == u'\n') ++j;
          }
        } else {
          champs.push_back(std::move(texte));
        }
        for (int32_t k = 1; k < dernier.ColSpan && int32_t(champs.size()) < FColCount; ++k) champs.emplace_back();
        c += std::max(1, dernier.ColSpan);
      }
      lignes.push_back(LigneDelimitee(champs, ADelimiteur));
      if (AImages) AImages->emplace_back();
    }
  }

  // The outer list's fixed right columns: their titles after the title
  // lines, their texts after each exported row's, their footers after the
  // bottom lines; nothing quoted.
  const int32_t nombreDroite = e.NombreColonnesFixesDroite();
  if (!parCellule && nombreDroite > 0) {
    TCaptureExport capture(*this);
    if (!ASelection) {
      for (int32_t t = 0; t < nombreTitres && size_t(t) < lignes.size(); ++t) {
        champs.clear();
        for (int32_t k = 0; k < nombreDroite; ++k) {
          TAbstractInfoColonne* colonne = e.ColonneFixeDroite(k).InfoColonne;
          if (!colonne) continue;
          TGroupeColonne groupe;
          if (AvecGroupesColonnes() && TrouverGroupeDeColonne(colonne->Nom, groupe, t)) {
            champs.push_back(groupe.Titre);
            while (k + 1 < nombreDroite && e.ColonneFixeDroite(k + 1).InfoColonne &&
                   std::find(groupe.NomsColonnes.begin(), groupe.NomsColonnes.end(),
                             e.ColonneFixeDroite(k + 1).InfoColonne->Nom) != groupe.NomsColonnes.end()) {
              champs.emplace_back();
              ++k;
            }
          } else if (!colonne->TitreLong.empty()) {
            champs.push_back(colonne->TitreLong);
          } else if (!colonne->TitreCourt.empty()) {
            champs.push_back(colonne->TitreCourt);
          } else {
            champs.push_back(TexteLibelleFixe(*this, *colonne, t, true));
          }
        }
        lignes[size_t(t)] += u'\t' + LigneDelimitee(champs, ADelimiteur);
      }
    }
    // The rows the data stage wrote, in its order and by its rules.
    size_t indice = ASelection ? 0 : size_t(nombreTitres);
    for (int32_t r = row1; r <= row2 && indice < lignes.size(); ++r) {
      if (GetRowHeight(r) == 0) continue;
      if (ASelection && !carte.contains(r)) continue;
      if (ANiveau >= 0 && !NiveauxLignes.empty()) {
        if (r >= int32_t(NiveauxLignes.size())) break;
        if (NiveauxLignes[size_t(r)].Level != ANiveau) continue;
      }
      uint32_t numero = 0;
      NumeroDeLigne(r, numero);
      for (int32_t k = 0; k < nombreDroite; ++k) {
        TAbstractInfoColonne* colonne = e.ColonneFixeDroite(k).InfoColonne;
        if (!colonne) continue;
        TypeInfoCumul cumul;
        TypeInfosCell infos;
        String texte;
        if (numero != 0 && FInterfaceurListe && FInterfaceurListe->GetInfoCumul(numero, cumul) &&
            colonne->CompleterInfosCumul(numero, cumul, infos) && cumul.FLevel < cumul.FLevelMax) {
          if (!TexteInfosCell(infos, texte)) texte = cumul.Texte;
        } else {
          texte = TexteCelluleFixe(*this, *colonne, k, numero, TypeFixedCellKind::fckFixedRightCol, r);
        }
        lignes[indice] += u'\t' + texte;
      }
      ++indice;
    }
    if (!ASelection && nombreBas > 0) {
      int32_t pieds = 0;
      for (int32_t k = 0; k < nombreDroite; ++k) pieds = std::max(pieds, e.LignesPiedColonneDroite(k));
      pieds = std::min(pieds, nombreBas);
      for (int32_t i = 0; i < pieds; ++i) {
        String& ligne = lignes[lignes.size() - size_t(nombreBas) + size_t(i)];
        for (int32_t k = 0; k < nombreDroite; ++k) {
          TAbstractInfoColonne* colonne = e.ColonneFixeDroite(k).InfoColonne;
          const bool pied = colonne && i < e.LignesPiedColonneDroite(k);
          ligne += u'\t' + (pied ? TexteCelluleFixe(*this, *colonne, k, 0, TypeFixedCellKind::fckFooter, FRowCount + i)
                                 : String());
        }
      }
    }
  }

  if (!APressePapiers) return lignes;
  String texte;
  for (const String& l : lignes) texte += l + u"\r\n";
  CopierDansPressePapiers(texte, Res(ASelection       ? QLSkinListe_RS_ClipboardCountOk
                                     : ANiveau != -1 ? QLSkinListe_RS_ClipboardCumul
                                                     : QLSkinListe_RS_ClipboardList));
  return {};
}

} // namespace Quorlin
