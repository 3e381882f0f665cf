// The distribution page of a list's statistics: the engine's value groups
// of the selected cells, or of one chosen column, as a pie with its
// legend.  A click on a slice selects the group's cells in the list and
// lists the texts of those cells (or of another column on the same rows)
// with how often each occurs.
#pragma once

#include "ui/controls/QLSkinForm.h"
#include "ui/list/I_GenerationStatistiquesListe.h"

#include <vector>

namespace Quorlin {

class TGraphValue;
class TQLComboBox;
class TQLLabel;
class TQLListeValeurs;
class TQLPanelTitre;
class TQLPieGraph;
class TQLPieLegend;
class TQLScrollBox;
class TQLSkinPanel;
class TQLSplitter;

QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_Caption, u"Graphique")
QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_AfficherLibelles,
             u"Afficher les libellés de")
QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_DonneesARepartir,
             u"Données source à répartir")
QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_DonneesSources,
             u"<Données sources>")
QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_SelectionPersonnalisee,
             u"Sélection personnalisée")
QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_Series, u"%d séries")
QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_ValeursDe,
             u"Valeurs de %s")
QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_TitreValeur, u"Valeur")
QL_RESSOURCE(FicheCP_GenerationStatistiquesListe, FicheCP_GenerationStatistiquesListe_RS_TitreNombre, u"Nombre")

class TFormGenerationStatistiquesListe : public TImplemente<TQLSkinForm, IFicheStats> {
  using THerite = TImplemente<TQLSkinForm, IFicheStats>;
  QL_CLASSE(TFormGenerationStatistiquesListe, TQLSkinForm)
public:
  TFormGenerationStatistiquesListe(TComponent* AOwner, const TRef<IDataSourceListe>& ASource);
  ~TFormGenerationStatistiquesListe() override;

  // IFicheStats.
  void Actualiser() override;
  void Vider() override;
  void Notifier() override {}
  // At least one slice.
  bool AvecDonnees() override;
  TCustomForm* GetFiche() override { return this; }

  // Handlers.
  void QLSkinFormCreate(TObjet* Sender);
  void QLSkinFormDestroy(TObjet* Sender);
  void QLSkinFormPostResize(TObjet* Sender);
  void CBColonnesChange(TObjet* Sender);
  void CBCaptionsChange(TObjet* Sender);
  void CBLevelsChange(TObjet*) { ConstruireCamembert(); }
  void PieGraphValueClick(TQLPieGraph* Sender, TGraphValue* AValeur, int32_t X, int32_t Y);

  TQLSkinPanel* PanelRight = nullptr;
  TQLLabel* LblValues = nullptr;
  TQLSplitter* QLSplitterRight = nullptr;
  TQLPanelTitre* PanelTitreRight = nullptr;
  TQLComboBox* CBCaptions = nullptr;
  TQLListeValeurs* ValueList = nullptr;
  TQLScrollBox* SBLegend = nullptr;
  TQLPieLegend* PieLegend = nullptr;
  TQLSkinPanel* PanelLeft = nullptr;
  TQLSplitter* QLSplitterGraph = nullptr;
  TQLPanelTitre* PanelTitreLeft = nullptr;
  TQLComboBox* CBColonnes = nullptr;
  TQLPieGraph* PieGraph = nullptr;

  TAbstractInfoColonneBase* Colonne() const { return FColonne; }
  TAbstractInfoColonneBase* ColonneLibelles() const { return FColonneLibelles; }

private:
  void ViderCamembert();
  bool EstSelectionPersonnalisee() const;
  void ChoisirColonne();
  void SurlignerColonnesChoisies();
  void ConstruireCamembert();
  TAbstractInfoColonneBase* ColonneDeItem(int32_t AIndex) const;

  TRef<IDataSourceListe> FSource;
  // The engine's own.
  std::vector<TypeInfosCell>* FCellules = nullptr;
  TIndexParValeur* FIndexParValeur = nullptr;
  std::vector<TGroupedValues>* FValeursGroupees = nullptr;
  std::vector<TAbstractInfoColonneBase*> FColonnes;
  // The object of each item of CBColonnes; CBCaptions has one item more
  // before them.
  std::vector<TAbstractInfoColonneBase*> FObjetsItems;
  TAbstractInfoColonneBase* FColonne = nullptr;
  TAbstractInfoColonneBase* FColonneLibelles = nullptr;
  std::vector<TypeInfosCell> FValeursLibelles;
  bool FConstructionEnCours = false;
};

// The view of the list statistics window, for CreateurVueCamembert.
TRef<IFicheStats> CreerVueCamembert(TComponent* AOwner, const TRef<IDataSourceListe>& ASource);

} // namespace Quorlin
