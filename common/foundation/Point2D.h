// Two-dimensional points; a point doubles as a vector.
#pragma once

#include "platform/rtl/Classe.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

QL_ENUMERATION(TypeSensRotation, srHoraire, srTrigonometrique, srAucun)

class TPoint2D : public TObjet {
  QL_CLASSE(TPoint2D, TObjet)
public:
  TPoint2D() = default;
  TPoint2D(double AX, double AY) : FCoord{AX, AY} {}
  explicit TPoint2D(const TPoint2D* APoint) { Assign(APoint); }
  TPoint2D(const TPoint2D& APoint) : TObjet(), FCoord{APoint.FCoord[0], APoint.FCoord[1]} {}
  TPoint2D& operator=(const TPoint2D& APoint) { Assign(&APoint); return *this; }

  void Assign(const TPoint2D* APoint);
  // 0 for x, 1 for y; another index raises ERangeError.
  double GetCoord(int32_t AIndex) const;
  void SetCoord(int32_t AIndex, double AValeur);
  double X() const { return FCoord[0]; }
  double Y() const { return FCoord[1]; }

  // New points, the caller's own.
  std::unique_ptr<TPoint2D> Moins(const TPoint2D& APoint) const;
  std::unique_ptr<TPoint2D> Plus(const TPoint2D& APoint) const;
  std::unique_ptr<TPoint2D> Multiplie(double AFacteur) const;
  std::unique_ptr<TPoint2D> Divise(double ADiviseur) const;
  void PlusEgale(const TPoint2D& APoint);
  void MoinsEgale(const TPoint2D& APoint);
  void MultiplieEgale(double AFacteur);
  void DiviseEgale(double ADiviseur);
  double ProduitScalaire(const TPoint2D& APoint) const;
  bool EstEgalA(const TPoint2D& APoint) const;

  void SetNull();
  // Both coordinates exactly 0.0 (a NaN coordinate makes it false).
  bool EstVecteurNul() const;

private:
  double FCoord[2] = {0.0, 0.0};
};

} // namespace Quorlin
