// Thumbprints of the certificates the controller signs and encrypts with, the
// rotation period of the symmetric keys and the urgent re-encryption flag,
// kept in the "EmpreintesCertificats" element of its settings file.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

constexpr int32_t PeriodeRotationClesSymParDefaut = 31536000;  // 365 days, in seconds

struct IPersistanceEmpreinteCertificats : IInterface {
  QL_INTERFACE(IPersistanceEmpreinteCertificats, IInterface, "{32901398-1AAE-4217-BEF7-6884A32B9729}")
  // Every setter saves the element at once.
  virtual void SetEmpreinteCertificatSignature(const TBytes& AEmpreinte) = 0;
  virtual TBytes GetEmpreinteCertificatSignature() = 0;
  virtual void SetEmpreinteCertificatChiffrement(const TBytes& AEmpreinte) = 0;
  virtual TBytes GetEmpreinteCertificatChiffrement() = 0;
  virtual void SetPeriodeRotationClesSym(int32_t APeriode) = 0;
  virtual int32_t GetPeriodeRotationClesSym() = 0;
  virtual void SetRechiffrementUrgence(bool AUrgence) = 0;
  virtual bool GetRechiffrementUrgence() = 0;
};

class TPersistanceEmpreinteCertificats : public TImplemente<TObjetInterfacable, IPersistanceEmpreinteCertificats> {
  QL_CLASSE(TPersistanceEmpreinteCertificats, TObjetInterfacable)
public:
  // APersistance may be nil: the defaults stay and nothing is saved.
  explicit TPersistanceEmpreinteCertificats(IPersistanceParametresApplicatif* APersistance);

  void SetEmpreinteCertificatSignature(const TBytes& AEmpreinte) override;
  TBytes GetEmpreinteCertificatSignature() override { return FEmpreinteSignature; }
  void SetEmpreinteCertificatChiffrement(const TBytes& AEmpreinte) override;
  TBytes GetEmpreinteCertificatChiffrement() override { return FEmpreinteChiffrement; }
  void SetPeriodeRotationClesSym(int32_t APeriode) override;
  int32_t GetPeriodeRotationClesSym() override { return FPeriodeRotationClesSym; }
  void SetRechiffrementUrgence(bool AUrgence) override;
  bool GetRechiffrementUrgence() override { return FRechiffrementUrgence; }

private:
  void Sauver();

  TRef<IPersistanceParametresApplicatif> FPersistance;
  TBytes FEmpreinteSignature;
  TBytes FEmpreinteChiffrement;
  int32_t FPeriodeRotationClesSym = PeriodeRotationClesSymParDefaut;
  bool FRechiffrementUrgence = false;
};

} // namespace Quorlin
