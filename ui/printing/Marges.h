// Sets of margins and gutters: four values (left, top, right, bottom; even
// indices horizontal) in one unit, each class publishing its own subset.
#pragma once

#include "ui/printing/ConvertisseurUnitesImp.h"

#include <array>

namespace Quorlin {

// Stores the values and their unit without public names for each side; the derived classes name
// the slots they use. Unused slots still exist and are copied by Assign.
class TMargesBase {
public:
  virtual ~TMargesBase() = default;

  // The mask keeps the index within 0..3, so 4 reads the same slot as 0.
  double Valeur(int32_t AIndice) const { return FVals[AIndice & 3]; }
  void SetValeur(int32_t AIndice, double AValeur) { FVals[AIndice & 3] = AValeur; }
  TypeUniteImp Unite() const { return FUnite; }
  // Changes the unit alone. The stored numbers are not converted: 2 centimetres become 2 inches
  // after SetUnite(impInch).
  void SetUnite(TypeUniteImp A) { FUnite = A; }
  // The value in pixels of the current converter.
  int32_t ValeurEnPixels(int32_t AIndice) const;
  // Takes the base type, so any margin class can copy from any other; all four slots and the unit
  // are replaced together, which keeps the numbers meaningful.
  virtual void Assign(const TMargesBase& ASource);

protected:
  std::array<double, 4> FVals{};
  TypeUniteImp FUnite = TypeUniteImp::impCentimetre;
};

class TMarges : public TMargesBase {
public:
  double Gauche() const { return FVals[0]; }
  double Haut() const { return FVals[1]; }
  double Droite() const { return FVals[2]; }
  double Bas() const { return FVals[3]; }
  void SetGauche(double A) { FVals[0] = A; }
  void SetHaut(double A) { FVals[1] = A; }
  void SetDroite(double A) { FVals[2] = A; }
  void SetBas(double A) { FVals[3] = A; }

  int32_t GaucheEnPixels() const { return ValeurEnPixels(0); }
  int32_t HautEnPixels() const { return ValeurEnPixels(1); }
  int32_t DroiteEnPixels() const { return ValeurEnPixels(2); }
  int32_t BasEnPixels() const { return ValeurEnPixels(3); }
  // Writing one switches the unit to pixels for all four: set all four.
  void SetGaucheEnPixels(int32_t A) { SetEnPixels(0, A); }
  void SetHautEnPixels(int32_t A) { SetEnPixels(1, A); }
  void SetDroiteEnPixels(int32_t A) { SetEnPixels(2, A); }
  void SetBasEnPixels(int32_t A) { SetEnPixels(3, A); }

  // ADim is read in the current unit and need not be a stored margin. The axis matters only for
  // pixels, where it selects the X or Y conversion.
  TypeMillimetres EnMillimetres(double ADim, bool AEstHorizontale) const;
  TypeMillimetres GaucheEnMillimetres() const { return EnMillimetres(FVals[0], true); }
  TypeMillimetres HautEnMillimetres() const { return EnMillimetres(FVals[1], false); }
  TypeMillimetres DroiteEnMillimetres() const { return EnMillimetres(FVals[2], true); }
  TypeMillimetres BasEnMillimetres() const { return EnMillimetres(FVals[3], false); }

private:
  void SetEnPixels(int32_t AIndice, int32_t A);
};

// Shares slots 1 and 3 with TMarges, so Assign between the two keeps top and bottom in place.
class TMargesHautEtBas : public TMargesBase {
public:
  double Haut() const { return FVals[1]; }
  double Bas() const { return FVals[3]; }
  void SetHaut(double A) { FVals[1] = A; }
  void SetBas(double A) { FVals[3] = A; }
  int32_t HautEnPixels() const { return ValeurEnPixels(1); }
  int32_t BasEnPixels() const { return ValeurEnPixels(3); }
};

// One value, kept in the slot that TMarges uses for the top, so that it converts along the
// vertical axis.
class TMargeVerticale : public TMargesBase {
public:
  double Vertical() const { return FVals[1]; }
  void SetVertical(double A) { FVals[1] = A; }
  int32_t VerticalEnPixels() const { return ValeurEnPixels(1); }
};

// Slot 0 converts horizontally and slot 1 vertically, because ValeurEnPixels takes the axis from
// the parity of the index.
class TGouttieres : public TMargesBase {
public:
  double Horizontal() const { return FVals[0]; }
  double Vertical() const { return FVals[1]; }
  void SetHorizontal(double A) { FVals[0] = A; }
  void SetVertical(double A) { FVals[1] = A; }
  int32_t HorizontalEnPixels() const { return ValeurEnPixels(0); }
  int32_t VerticalEnPixels() const { return ValeurEnPixels(1); }
};

} // namespace Quorlin
