// The grouped calculations table of the list statistics window: for the
// numeric selected cells of a list, one row per function (Min, Max,
// Somme, Moyenne, Occurence), one column per kind and source column, a
// "Calculs groupés" column per kind over several source columns, and on
// demand one block of rows per level of the source list.  Selecting a Min
// or Max result shows its source cell in the list.
#pragma once

#include "ui/controls/QLSkinForm.h"
#include "ui/list/I_GenerationStatistiquesListe.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/listframework/XiTableAffListe.h"

#include <map>
#include <memory>
#include <utility>

namespace Quorlin {

class TFormFonctionsStats;
class TQLCheckBox;
class TQLPanelTitre;
class TQLSkinListe;

QL_RESSOURCE(FicheCP_FonctionsStats, RS_Min, u"Min")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_Max, u"Max")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_Somme, u"Somme")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_Moyenne, u"Moyenne")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_Occurence, u"Occurence")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_Fonctions, u"Fonctions")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_TitreNombre, u"Nombre")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_TitreDate, u"Date")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_TitreHeures, u"Heures")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_TitreVolumeHoraire, u"Volume horaire")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_TitreValeur, u"Valeur")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_CalculsGroupes, u"Calculs groupés")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_DetaillerParNiveau, u"Détailler par niveau")
QL_RESSOURCE(FicheCP_FonctionsStats, RS_NiveauSansLibelle_D, u"Niveau %d")

// What the statistics windows share: the caption "Graphique", keys seen
// first, hints, the designed client size; and their title panel on top,
// with its help button.
void PreparerFicheStats(TQLSkinForm& AForme, int32_t ALargeur, int32_t AHauteur);
TQLPanelTitre* CreerPanelTitreStats(TQLSkinForm& AForme);

// One row of the table: a level row, or one function of its level.
struct TLigneAffichage {
  int32_t FChampTri = 0;
  bool FVisible = true;
  bool FEstDeploye = false;
  uint32_t FNumeroPere = 0;  // the level row of a function row
  bool FCumul = false;       // a level row
  TFuncType FFuncType = TFuncType::ftMin;
  int32_t FRangAffiche = 0;  // of the level, from 1
  String FLevelString;
};
QL_CHAMPS(TLigneAffichage, FChampTri, FVisible, FEstDeploye, FNumeroPere, FCumul, FFuncType, FRangAffiche,
          FLevelString)

// The results of one level: by the kind and source column of a column.
using TResultatsNiveau = std::map<std::pair<TypeDrawCell, int32_t>, TFuncResult>;

class TXiLignesAffichage : public TXiTableAffListe<TLigneAffichage> {
  QL_CLASSE(TXiLignesAffichage, TXiTableAffListe<TLigneAffichage>)
public:
  TXiLignesAffichage();
  ~TXiLignesAffichage() override;
  // The levels' results go with the rows.
  void Vider() override;
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) override;
  int32_t ComparerContenus(const TLigneAffichage& A, const TLigneAffichage& B) override;
  // False when the article does not exist.
  bool GetLigne(uint32_t ANumero, TLigneAffichage& ALigne) const;
  // The results of a level row; nil for none.
  const TResultatsNiveau* Resultats(uint32_t ANumeroNiveau) const;
  TResultatsNiveau& NouveauxResultats(uint32_t ANumeroNiveau) { return FResultats[ANumeroNiveau]; }

private:
  std::map<uint32_t, TResultatsNiveau> FResultats;
};

// A column of the table: its kind (dwDefault for the labels) and its
// source column (-1 for the grouped calculations of its kind).
class TInfoColStat : public TInfoColonne {
  QL_CLASSE(TInfoColStat, TInfoColonne)
public:
  TInfoColStat(TypeDrawCell AType, TFormFonctionsStats* AForm, int32_t AIndexOrigine);
  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState AState, TypeInfosCell& AInfosCell) override;

  TypeDrawCell FType;
  TFormFonctionsStats* FForm;
  int32_t FIndexColOrigine;
};

class TFormFonctionsStats : public TImplemente<TQLSkinForm, IFicheStats> {
  QL_CLASSE(TFormFonctionsStats, TQLSkinForm)
public:
  TFormFonctionsStats(TComponent* AOwner, const TRef<IDataSourceListe>& ASource);
  ~TFormFonctionsStats() override;

  // IFicheStats: the table is rebuilt at each refresh; the other two have
  // nothing to do here.
  void Actualiser() override;
  void Vider() override {}
  void Notifier() override {}
  bool AvecDonnees() override;
  TCustomForm* GetFiche() override { return this; }

  // The label of a function.
  static String LibelleFonction(TFuncType AFonction);
  // The cells of the table selected: the source cells of the Min and Max
  // results among them are shown in the list.
  void ListeFuncSurSelection();

  TQLPanelTitre* PanelTitre = nullptr;
  TQLCheckBox* CBSepLvl = nullptr;
  TQLSkinListe* ListeFunc = nullptr;
  TXiLignesAffichage* Lignes() const { return FLignes; }

private:
  TRef<IDataSourceListe> FSource;
  std::vector<String> FLibellesNiveaux;
  TXiStatsData* FDonneesStats = nullptr;  // the source's
  std::vector<TypeInfosCell>* FCellules = nullptr;  // the source's
  TXiLignesAffichage* FLignes = nullptr;
  int32_t FNombreLignes = 0;
};

} // namespace Quorlin
