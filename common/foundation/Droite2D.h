// Straight lines of the plane, as a direction and one of their points.
#pragma once

#include "common/foundation/Point2D.h"

namespace Quorlin {

class TDroite2D : public TObjet {
  QL_CLASSE(TDroite2D, TObjet)
public:
  TDroite2D() = default;

  void Assign(const TDroite2D* ADroite);
  void ConstructFrom2Point(const TPoint2D& AP1, const TPoint2D& AP2);
  void ConstructFromVecteurAndPoint(const TPoint2D& AVecteur, const TPoint2D& APoint);

  const TPoint2D& GetVecteur() const { return FVecteur; }
  const TPoint2D& GetPoint() const { return FPoint; }
  // Copy the given point; none changes nothing.
  void SetVecteur(const TPoint2D* AVecteur) { FVecteur.Assign(AVecteur); }
  void SetPoint(const TPoint2D* APoint) { FPoint.Assign(APoint); }

  // AA·x + AB·y + AC = 0; false (and 0, 0, 0) for a null direction.
  bool GetEquationForme(double& AA, double& AB, double& AC) const;
  // False when the line is parallel to the axis of the known coordinate.
  bool CalcXFromY(double AY, double& AX) const;
  bool CalcYFromX(double AX, double& AY) const;
  // y where the line crosses x = 0.
  bool GetOrd0(double& AY) const;
  bool EstParallele(const TDroite2D& ADroite) const;
  bool GetPointIntersection(const TDroite2D& ADroite, TPoint2D& APoint) const;
  // (AA, AB) of the equation: perpendicular to the direction.
  std::unique_ptr<TPoint2D> GetVecteurNormal() const;

private:
  TPoint2D FVecteur;
  TPoint2D FPoint;
};

} // namespace Quorlin
