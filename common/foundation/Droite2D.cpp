/*
 * Computes with lines held as a direction and a point. GetEquationForme turns that pair into
 * equation coefficients, on which the coordinate and intersection methods are built; they return
 * false, leaving their output untouched, when there is no single answer.
 */
#include "common/foundation/Droite2D.h"

namespace Quorlin {

void TDroite2D::Assign(const TDroite2D* ADroite) {
  if (!ADroite) return;
  FVecteur.Assign(&ADroite->FVecteur);
  FPoint.Assign(&ADroite->FPoint);
}

void TDroite2D::ConstructFrom2Point(const TPoint2D& AP1, const TPoint2D& AP2) {
  FVecteur.Assign(AP2.Moins(AP1).get());
  FPoint.Assign(&AP1);
}

void TDroite2D::ConstructFromVecteurAndPoint(const TPoint2D& AVecteur, const TPoint2D& APoint) {
  FVecteur.Assign(&AVecteur);
  FPoint.Assign(&APoint);
}

bool TDroite2D::GetEquationForme(double& AA, double& AB, double& AC) const {
  if (FVecteur.EstVecteurNul()) {
    AA = AB = AC = 0.0;
    return false;
  }
  AA = FVecteur.Y();
  AB = -FVecteur.X();
  // Chosen so that FPoint satisfies the equation: direction (2, 4) through (1, 3) gives 4, -2 and
  // 2, that is y = 2x + 1.
  AC = FVecteur.X() * FPoint.Y() - FPoint.X() * FVecteur.Y();
  return true;
}

bool TDroite2D::CalcXFromY(double AY, double& AX) const {
  double a, b, c;
  if (!GetEquationForme(a, b, c) || a == 0.0) return false;
  AX = -(b * AY + c) / a;
  return true;
}

bool TDroite2D::CalcYFromX(double AX, double& AY) const {
  double a, b, c;
  if (!GetEquationForme(a, b, c) || b == 0.0) return false;
  AY = -(a * AX + c) / b;
  return true;
}

bool TDroite2D::GetOrd0(double& AY) const { return CalcYFromX(0.0, AY); }

bool TDroite2D::EstParallele(const TDroite2D& ADroite) const {
  // The cross product of the directions, compared with exactly zero, without tolerance. A null
  // direction therefore counts as parallel to any line.
  return FVecteur.X() * ADroite.FVecteur.Y() - FVecteur.Y() * ADroite.FVecteur.X() == 0.0;
}

bool TDroite2D::GetPointIntersection(const TDroite2D& ADroite, TPoint2D& APoint) const {
  double a1, b1, c1, a2, b2, c2;
  if (!GetEquationForme(a1, b1, c1) || !ADroite.GetEquationForme(a2, b2, c2)) return false;
  // Cramer's rule; this determinant equals the cross product tested in EstParallele.
  const double d = a1 * b2 - a2 * b1;
  if (d == 0.0) return false;
  APoint.SetCoord(0, (b1 * c2 - b2 * c1) / d);
  APoint.SetCoord(1, (a2 * c1 - a1 * c2) / d);
  return true;
}

std::unique_ptr<TPoint2D> TDroite2D::GetVecteurNormal() const {
  return std::make_unique<TPoint2D>(FVecteur.Y(), -FVecteur.X());
}

} // namespace Quorlin
