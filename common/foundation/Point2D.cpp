#include "common/foundation/Point2D.h"

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

namespace {
QL_RESSOURCE(Point2D, RS_IndiceCoordonnee_D, u"Indice de coordonnée hors limites : %d")

void VerifierIndice(int32_t AIndex) {
  if (AIndex != 0 && AIndex != 1) throw ERangeError(Res(RS_IndiceCoordonnee_D), {AIndex});
}
} // namespace

void TPoint2D::Assign(const TPoint2D* APoint) {
  if (!APoint) return;
  FCoord[0] = APoint->FCoord[0];
  FCoord[1] = APoint->FCoord[1];
}

double TPoint2D::GetCoord(int32_t AIndex) const {
  VerifierIndice(AIndex);
  return FCoord[AIndex];
}

void TPoint2D::SetCoord(int32_t AIndex, double AValeur) {
  VerifierIndice(AIndex);
  FCoord[AIndex] = AValeur;
}

std::unique_ptr<TPoint2D> TPoint2D::Moins(const TPoint2D& APoint) const {
  return std::make_unique<TPoint2D>(FCoord[0] - APoint.FCoord[0], FCoord[1] - APoint.FCoord[1]);
}

std::unique_ptr<TPoint2D> TPoint2D::Plus(const TPoint2D& APoint) const {
  return std::make_unique<TPoint2D>(FCoord[0] + APoint.FCoord[0], FCoord[1] + APoint.FCoord[1]);
}

std::unique_ptr<TPoint2D> TPoint2D::Multiplie(double AFacteur) const {
  return std::make_unique<TPoint2D>(FCoord[0] * AFacteur, FCoord[1] * AFacteur);
}

std::unique_ptr<TPoint2D> TPoint2D::Divise(double ADiviseur) const {
  return std::make_unique<TPoint2D>(FCoord[0] / ADiviseur, FCoord[1] / ADiviseur);
}

void TPoint2D::PlusEgale(const TPoint2D& APoint) {
  FCoord[0] += APoint.FCoord[0];
  FCoord[1] += APoint.FCoord[1];
}

void TPoint2D::MoinsEgale(const TPoint2D& APoint) {
  FCoord[0] -= APoint.FCoord[0];
  FCoord[1] -= APoint.FCoord[1];
}

void TPoint2D::MultiplieEgale(double AFacteur) {
  FCoord[0] *= AFacteur;
  FCoord[1] *= AFacteur;
}

void TPoint2D::DiviseEgale(double ADiviseur) {
  FCoord[0] /= ADiviseur;
  FCoord[1] /= ADiviseur;
}

double TPoint2D::ProduitScalaire(const TPoint2D& APoint) const {
  return FCoord[0] * APoint.FCoord[0] + FCoord[1] * APoint.FCoord[1];
}

bool TPoint2D::EstEgalA(const TPoint2D& APoint) const {
  return FCoord[0] == APoint.FCoord[0] && FCoord[1] == APoint.FCoord[1];
}

void TPoint2D::SetNull() { FCoord[0] = FCoord[1] = 0.0; }

bool TPoint2D::EstVecteurNul() const { return FCoord[0] == 0.0 && FCoord[1] == 0.0; }

} // namespace Quorlin
