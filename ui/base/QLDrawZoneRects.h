// The zone bar: a row of coloured rectangles in one host rectangle, as a
// distribution bar (widths follow values, with percentages), a strip of
// equal cells with alternating colours and holiday marks, or cells sized
// from a sample text.  The user selects one zone, a range by dragging or
// toggles zones; an arrow shows that zones were cut off.
#pragma once

#include "ui/base/QLDrawControls.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

// The states of a zone (zsFerie: a holiday).
enum TDrawZoneState : uint8_t { zsSelected, zsDisabled, zsInvisible, zsFerie };
inline constexpr size_t QlNombreValeurs(TDrawZoneState) { return 4; }

// Frees a widget the way its hosts do.
struct TLibereurDrawControl {
  void operator()(TDrawControl* A) const {
    if (A) A->Liberer();
  }
};

class TDrawZoneRects : public TDrawControl {
  QL_CLASSE(TDrawZoneRects, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  using TZoneState = TDrawZoneState;
  using TZoneStates = TEnsemble<TDrawZoneState>;

  struct TZoneRect {
    // Computed by each paint.
    TRect FRect;
    TColor FColor = 0;
    String FCaption;
    TAlignment FPicHAlign = taLeftJustify;
    TAlignment FTxtHAlign = taLeftJustify;
    // Computed (percentage, or the number shown).
    String FNumCaption;
    String FHint;
    TypeInfoChar FQuorFont;
    TZoneStates FStates;
    double FValue = 0;
    int32_t FNumeroAffiche = 0;
    // bsSolid plain, bsClear not painted, another style hatched over.
    TBrushStyle FBrushStyle = bsSolid;
    TColor FHatchColor = 0;
    uint32_t FNumero = 0;
    int32_t FTag = 0;
    TObjet* FData = nullptr;  // not owned
  };

  using TEvenementZoneClic = std::function<void(TDrawZoneRects* Sender, int32_t AIndice)>;
  using TEvenementSelection =
      std::function<void(TDrawZoneRects* Sender, int32_t ADebut, int32_t AFin, bool ASelectionne)>;

  std::vector<TZoneRect> Zones;
  // The zones as they were when a range selection started.
  std::vector<TZoneRect> ZonesAvant;
  TEvenementZoneClic OnZoneClic;
  TEvenementSelection OnSelection;
  // The zone under the pointer, or the moving end of a drag.
  int32_t IndiceSurvol = -1;
  int32_t IndicePresse = -1;
  bool AfficherValeurs = false;
  bool RecalculerLibelles = false;
  // Sum of the absolute values, computed by each paint.
  double Total = 0;
  TColor CouleurPaire = 0;
  TColor CouleurImpaire = 0;
  TColor CouleurIndisponible = 0;
  // 0 widths by value, 1 fixed width from TexteModele, 2 equal widths,
  // 3 equal widths with alternating colours.
  uint8_t Disposition = 0;
  int32_t LargeurMax = 0;
  uint32_t LargeurZone = 0;
  String TexteModele;
  // Placed after the zones in layouts 2 and 3.
  std::unique_ptr<TDrawControl, TLibereurDrawControl> BoutonAssocie;
  // 0 none, 1 single zone, 2 range by dragging, 3 toggle.
  uint8_t ModeSelection = 0;

  // The general format with ADecimales digits after the integer part, in the
  // locale's decimal separator.
  static String FormaterValeur(double V, int32_t ADecimales);
  void CalculerLibelles();
  void SelectionnerSeule(int32_t I);
  // -1 off the zones and over a disabled or invisible one.
  int32_t ZoneEn(int32_t X, int32_t Y) const;

  void Dessiner() override;
  int32_t LargeurAuto() override;
  uint32_t GetWidth() override;
  uint32_t GetHeight() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  bool MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  bool ContraindrePoint(int32_t& X, int32_t& Y) override;
  String GetHintAt(int32_t X, int32_t Y) override;
  TCursor GetCursorAt(int32_t X, int32_t Y, TCursor ADefault) override;
  void Click() override;

protected:
  void Initialiser() override;
  void LibererRessources() override;

private:
  void CadreSelection(const TRect& R);
  void DessinerZone(const TZoneRect& Z, TColor AColor);
  TColor CouleurZoneDisposition3(size_t AIndice) const;
  void DessinerLibelle(TZoneRect& Z);
};

} // namespace Quorlin
