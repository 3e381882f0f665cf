// The chart page of a list's statistics: the values of one column (the
// ordinate column), or the cells selected in the list, as a point cloud of
// the sorted values or a frequency histogram of their texts; with a second
// column (the abscissa column), the ordinate values summed per abscissa
// value, or the ordinate texts counted per abscissa text.  Where dots of
// the cloud cover one another, a disc tells how many.
#pragma once

#include "ui/controls/QLSkinForm.h"
#include "ui/list/I_GenerationStatistiquesListe.h"

#include <vector>

namespace Quorlin {

class TQLComboBox;
class TQLDrawGraphique;
class TQLGraphique;
class TQLLabel;
class TQLPanelTitre;

QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_Caption, u"Graphique")
QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_ColonneOrdonnees, u"Colonne des ordonnées")
QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_ColonneAbscisses, u"Colonne des abscisses")
QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_ChoisirOrdonnee,
             u"Sélectionner une colonne en ordonnée contenant des valeurs numériques")
QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_SelectionPersonnalisee, u"Sélection personnalisée")
QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_NuagePoints, u"Nuage des valeurs de points de \"%s\"")
QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_Repartition, u"Répartition de \"%s\"")
QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_RepartitionValeursPar,
             u"Répartition des valeurs de \"%s\" par \"%s\"")
QL_RESSOURCE(FicheCP_GenerationGraphiquePointHisto, FicheCP_GenerationGraphiquePointHisto_RS_RepartitionPar, u"Répartition de \"%s\" par \"%s\"")

class TFormGenerationGraphiquePointHisto : public TImplemente<TQLSkinForm, IFicheStats> {
  using THerite = TImplemente<TQLSkinForm, IFicheStats>;
  QL_CLASSE(TFormGenerationGraphiquePointHisto, TQLSkinForm)
public:
  TFormGenerationGraphiquePointHisto(TComponent* AOwner, const TRef<IDataSourceListe>& ASource);
  ~TFormGenerationGraphiquePointHisto() override;

  // IFicheStats.
  void Actualiser() override;
  void Vider() override;
  void Notifier() override {}
  // At least one series.
  bool AvecDonnees() override;
  TCustomForm* GetFiche() override { return this; }

  // Handlers.
  void QLSkinFormCreate(TObjet* Sender);
  void QLSkinFormDestroy(TObjet* Sender);
  void CBColonneOrdChange(TObjet* Sender);
  void CBColonneAbsChange(TObjet* Sender);
  void CBLevelsChange(TObjet*) { ConstruireGraphique(); }
  void QLGraphiqueOrdTxtEvt(TQLDrawGraphique* Sender, double AOrd, String& ACaption);
  void QLGraphiqueTargetTextEvent(TQLDrawGraphique* Sender, int32_t AX, int32_t AY, double AAbs, double AOrd,
                                  String& ATargetStr);
  void QLGraphiqueRecreateBuffer(TObjet* Sender);

  TQLPanelTitre* PanelTitre = nullptr;
  TQLComboBox* CBColonneOrd = nullptr;
  TQLLabel* LblCaptionColAbs = nullptr;
  TQLComboBox* CBColonneAbs = nullptr;
  TQLGraphique* QLGraphique = nullptr;

  TAbstractInfoColonneBase* ColonneOrd() const { return FColonneOrd; }
  TAbstractInfoColonneBase* ColonneAbs() const { return FColonneAbs; }
  TypeDrawCell TypeValeurs() const { return FTypeValeurs; }

private:
  String TexteValeur(double AValeur) const;
  static bool EstValeurNumerique(const TypeInfosCell& ACellule);
  void ReinitialiserGraphique();
  void ChoisirColonnes();
  void SurlignerColonnesChoisies();
  void ConstruireGraphique();
  void ConstruireUneColonne(const std::vector<TypeInfosCell>& AOrdonnees, const String& ACaptionOrd);
  void ConstruireDeuxColonnes(const std::vector<TypeInfosCell>& AOrdonnees,
                              const std::vector<TypeInfosCell>& AAbscisses, const String& ACaptionOrd,
                              const String& ACaptionAbs);
  void DessinerMarqueurSuperposition(int32_t ANombre, const TRect& ARect, int32_t ALargeurTexte,
                                     int32_t ADemiLargeur);
  // The column of a combo box's item; nil for none, and once the list no
  // longer has it (a list that is gone has none).
  TAbstractInfoColonneBase* ColonneDeItem(int32_t AIndex) const;
  bool ColonneVivante(const TAbstractInfoColonneBase* AColonne) const;
  int32_t ItemDeColonne(const TAbstractInfoColonneBase* AColonne) const;

  TRef<IDataSourceListe> FSource;
  std::vector<TypeInfosCell>* FCellules = nullptr;  // the source's own
  TypeDrawCell FTypeValeurs = TypeDrawCell::dwDefault;
  std::vector<TAbstractInfoColonneBase*> FColonnes;
  // The object of each item, the same in both combo boxes.
  std::vector<TAbstractInfoColonneBase*> FObjetsItems;
  TAbstractInfoColonneBase* FColonneOrd = nullptr;
  TAbstractInfoColonneBase* FColonneAbs = nullptr;
  bool FConstructionEnCours = false;
};

// The view of the list statistics window, for CreateurVuePointHisto.
TRef<IFicheStats> CreerVuePointHisto(TComponent* AOwner, const TRef<IDataSourceListe>& ASource);

} // namespace Quorlin
