// The statistics window of a list in its spreadsheet mode: a title that
// names the selected range over three tabs, the grouped calculations, the
// pie charts and the point and histogram charts, each a statistics view
// the window forwards the list's calls to.
#pragma once

#include "ui/controls/QLSkinForm.h"
#include "ui/list/I_GenerationStatistiquesListe.h"

namespace Quorlin {

class TQLPageControl;
class TQLPanelTitre;
class TTabSheet;

QL_RESSOURCE(FicheCP_SkinListeStats, RS_SelectionnerDesCellules, u"Sélectionner des cellules")
QL_RESSOURCE(FicheCP_SkinListeStats, RS_PlageDeSelection_SS, u"Plage de sélection de %s à %s")
QL_RESSOURCE(FicheCP_SkinListeStats, RS_EnCoursDeSelection, u"En cours de sélection")
QL_RESSOURCE(FicheCP_SkinListeStats, RS_StatistiquesNumeriques, u"Statistiques numériques")
QL_RESSOURCE(FicheCP_SkinListeStats, RS_StatistiquesCamembert, u"Statistiques Camembert")
QL_RESSOURCE(FicheCP_SkinListeStats, RS_StatistiquePointHistogramme, u"Statistique point / histogramme")

class TFormSkinListeStats : public TImplemente<TQLSkinForm, IFicheStats> {
  QL_CLASSE(TFormSkinListeStats, TQLSkinForm)
public:
  TFormSkinListeStats(TComponent* AOwner, const TRef<IDataSourceListe>& ASource);
  ~TFormSkinListeStats() override;

  // The title names the range from the first cell off (0, 0) to the last.
  void Actualiser() override;
  void Vider() override;
  // The toast "En cours de sélection"; the views are not told.
  void Notifier() override;
  bool AvecDonnees() override;
  TCustomForm* GetFiche() override { return this; }

  TQLPanelTitre* PanelTitre = nullptr;
  TQLPageControl* PageCtrlStats = nullptr;
  TTabSheet* TSFunc = nullptr;
  TTabSheet* TSPie = nullptr;
  TTabSheet* TSHistoBase = nullptr;
  // The views, nil when absent (the charts' without their library).
  IFicheStats* FicheFonctions() const { return FFicheFonctions.Get(); }
  IFicheStats* FicheCamembert() const { return FFicheCamembert.Get(); }
  IFicheStats* FicheHisto() const { return FFicheHisto.Get(); }

protected:
  // The first showing: the views refreshed, then the tab that has
  // something to show.
  void PositionnerALAffichage() override;

private:
  TRef<IDataSourceListe> FSource;
  std::vector<TypeInfosCell>* FCellules = nullptr;  // the source's
  TRef<IFicheStats> FFicheFonctions;
  TRef<IFicheStats> FFicheCamembert;
  TRef<IFicheStats> FFicheHisto;
};

// The process's statistics-window factory, installed at start-up.
class TInstanciateurStatistiquesListe : public TImplemente<TObjetInterfacable, IInstanciateurStatistiquesListe> {
  QL_CLASSE(TInstanciateurStatistiquesListe, TObjetInterfacable)
public:
  // Owned by AControl's outermost form, else by the main form.
  TRef<IFicheStats> CreerFicheStats(TControl* AControl, const TRef<IDataSourceListe>& ASource) override;
};

} // namespace Quorlin
