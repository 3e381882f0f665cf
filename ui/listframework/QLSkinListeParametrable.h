// A group box in which the user arranges the columns of a list for
// printing: a list with its title rows and one sample row, whose columns
// the owner defines.  Widths live in millimetres in the column
// descriptions and show at a scale that makes the printed width fill a
// share of the box; a ruler above tells that width, a separator marks
// where it ends and what lies beyond is hatched.  While a column is
// resized its new width shows beside the pointer, with a red bar where
// the columns will end.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"
#include "ui/base/QLGroupBox.h"
#include "ui/listvalues/TypesListeQuorlin.h"

namespace Quorlin {

class TCanvas;
class TQLSkinListe;
class TQLSkinPanel;

QL_RESSOURCE(QLSkinListeParametrable, QLSkinListeParametrable_RS_Titre, u"Organisation des colonnes")
QL_RESSOURCE(QLSkinListeParametrable, QLSkinListeParametrable_RS_InfoHaut,
             u"Modifiez l'ordre des colonnes en les déplaçant à la souris.")
QL_RESSOURCE(QLSkinListeParametrable, QLSkinListeParametrable_RS_InfoBas,
             u"Modifiez la largeur des colonnes à la souris ou en saisissant une nouvelle valeur en mm.")
QL_RESSOURCE(QLSkinListeParametrable, QLSkinListeParametrable_RS_ZoneImprimee, u"Zone imprimée :")
QL_RESSOURCE(QLSkinListeParametrable, QLSkinListeParametrable_RS_MM, u"mm")
QL_RESSOURCE(QLSkinListeParametrable, QLSkinListeParametrable_RS_LargeurInvalide,
             u"La largeur imprimée doit être un nombre positif de millimètres.")

// Who keeps the owner's view of the columns, told where no event is set.
struct IGestionnaireColonnes : IInterface {
  QL_INTERFACE(IGestionnaireColonnes, IInterface, "{5C0F2E7B-8A41-4C36-9E1D-3B7A6F20D914}")
  // The columns' order or widths changed.
  virtual void ActualiserColonnes() = 0;
  virtual void ColonneDeplacee() = 0;
  virtual void TrisChanges(const TypeEnsemble<int32_t>& ATrisChanges) = 0;
};

class TQLSkinListeParametrable : public TQLCustomGroupBox {
  QL_CLASSE(TQLSkinListeParametrable, TQLCustomGroupBox)
public:
  using TTrisChangesEvent = std::function<void(TObjet* Sender, const TypeEnsemble<int32_t>& TrisChanges)>;

  // ALargeurImprimeeMM: the printed width of the zone, in millimetres;
  // anything but a positive number is refused (EArgumentException).
  TQLSkinListeParametrable(TComponent* AOwner, double ALargeurImprimeeMM);
  ~TQLSkinListeParametrable() override;

  TQLSkinListe* Liste() const { return FListe; }
  TQLSkinPanel* PanelSeparation() const { return FPanelSeparation; }
  TQLSkinPanel* PanelZoneImprimee() const { return FPanelZoneImprimee; }

  double LargeurImprimeeMM() const { return FLargeurImprimee; }
  // The on-screen width, in pixels, that stands for the printed width.
  int32_t LargeurZone() const { return FLargeurZone; }
  int32_t Decalage() const { return FDecalage; }

  // 0 < A <= 1, else ignored.
  double RapportPositionHorsZone() const { return FRapportPositionHorsZone; }
  void SetRapportPositionHorsZone(double A);
  int32_t NombreLignesTitre() const;
  // A title rows and one sample row below them.
  void SetNombreLignesTitre(int32_t A);
  int32_t NombreTris() const;
  void SetNombreTris(int32_t A);

  double PixelsVersMM(double APixels) const;
  int32_t MMVersPixels(double AMM) const;
  // The whole-millimetre width of the displayed column at APosition (from 1).
  int32_t LargeurMMAffichee(int32_t APosition) const;

  // The zone follows the box's width, then every column its millimetres.
  void CalculerZoneImprimee();
  void AppliquerLargeursMM();
  void PlacerSeparateur();
  void AjusterHauteur();
  void SignalerActualisation();

  // Where the red bar of a resize goes (grid coordinates) and whether the
  // columns would then fill the printed width exactly.
  struct TypeMarqueRetaillage {
    int32_t LargeurMM = 0;  // the new width, whole millimetres
    bool Trace = false;     // a bar is drawn at all
    int32_t X = 0;          // its centre
    bool Exacte = false;
  };
  TypeMarqueRetaillage MarqueRetaillage(int32_t ACol, const TRect& AMarqueur) const;
  // The grid's hooks: its column-sizing drawing and the stage after its cells.
  void DessinerRetaillageColonne(TCanvas& ACanvas, int32_t ACol, const TRect& AMarqueur);
  void HachurerHorsZone(TCanvas& ACanvas);
  void DessinerZoneImprimee(TCanvas& ACanvas);

  void SetParent(TWinControl* AParent) override;

  TMovedEvent SurColonneDeplacee;
  TTrisChangesEvent SurTrierColonnes;
  TNotifyEvent ActualiserPointeurInfosColonne;
  TNotifyEvent SurDefinirColonne;
  TRef<IGestionnaireColonnes> GestionnaireColonnes;

protected:
  void Resize() override;

private:
  class TPanneauRegle;
  void TailleColonneChangee(int32_t ANumero);
  void ColonneDeplacee(int32_t ADe, int32_t AVers);
  void TrisChanges(const TypeEnsemble<int32_t>& ATris);
  void PointeurDeplace(int32_t X, int32_t Y);
  String HintCellule(int32_t AColonne, int32_t ALigne) const;

  TQLSkinListe* FListe = nullptr;
  TQLSkinPanel* FPanelSeparation = nullptr;
  TQLSkinPanel* FPanelZoneImprimee = nullptr;
  int32_t FDecalage = 0;
  double FRapportPositionHorsZone = 0.8;
  double FLargeurImprimee = 0;
  int32_t FLargeurZone = 0;
  String FLibelleZone;
  String FUnite;
};

} // namespace Quorlin
