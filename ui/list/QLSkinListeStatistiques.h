// The statistics source of a grid: the list's side of the statistics
// engine, which answers the engine's questions from the grid and shows on
// it the cells behind a figure.
#pragma once

#include "ui/list/I_GenerationStatistiquesListe.h"

namespace Quorlin {

class TQuorlinListe;

QL_RESSOURCE(QLSkinListeStatistiques, RS_NomNiveau_D, u"Niveau %d")
// The export menu's entry of the spreadsheet mode.
QL_RESSOURCE(QLSkinListeStatistiques, RS_ActiverModeTableur, u"Activer le mode \"Tableur et statistiques\"")
QL_RESSOURCE(QLSkinListeStatistiques, RS_QuitterModeTableur, u"Quitter le mode \"Tableur et statistiques\"")

class TGenStatsObjectListe : public TGenStatsObject {
  QL_CLASSE(TGenStatsObjectListe, TGenStatsObject)
public:
  // The nine levels a list names.
  static constexpr int32_t NombreNomsNiveaux = 9;

  explicit TGenStatsObjectListe(TQuorlinListe* AListe);

  bool ChargerValeursColonne(TAbstractInfoColonneBase* AColonne) override;
  void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, String& ANomTri1, String& ANomTri2) override;
  String GetNomCellule(TPoint APos) override;
  // Raises the list index error outside the displayed columns.
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override;
  std::vector<String> GetNomsNiveaux() override;
  void SurlignerColonnes(TAbstractInfoColonneBase* AColonne, TAbstractInfoColonneBase* AColonneLibelle) override;
  void SelectionnerCellules(const std::vector<TPoint>& ACellules) override;

  // The grid whose cells are counted, not owned; nil once it is gone (or
  // its list left the mode).
  TPointeurFaible<TQuorlinListe> Liste;
};

} // namespace Quorlin
