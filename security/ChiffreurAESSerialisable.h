// An AES-CBC cipher that the serialisation framework writes and reads: its key
// and vector are kept obfuscated in memory and written in that form, so two
// writings of one cipher differ.
#pragma once

#include "security/Chiffreur.h"
#include "serialisation/ObjetSerialisable.h"

namespace Quorlin {

class TChiffreurAESSerialisable : public TImplemente<TObjetSerialisable, IChiffreur> {
  QL_OBJET_SERIALISABLE(TChiffreurAESSerialisable, TObjetSerialisable)
public:
  // The framework's constructor: empty until read.
  explicit TChiffreurAESSerialisable(bool ALiberationAuto = true);
  TChiffreurAESSerialisable(const TBytes& ACle, const TBytes& AVecteur);

  // After the inherited part: the obfuscated key, then the obfuscated vector.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TBytes ChiffrerTampon(const void* ATampon, int32_t ALongueur) override;
  TBytes Chiffrer(const TBytes& AOctets) override;
  bool PeutDechiffrer() override;
  bool TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) override;
  bool TenterDechiffrer(const TBytes& AOctets, TBytes& AResultat) override;
  TBytes DechiffrerTampon(const void* ATampon, int32_t ALongueur) override;
  TBytes Dechiffrer(const TBytes& AOctets) override;
  bool EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override;
  void VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override;

  const TBytes& CleOffusquee() const { return FCleOffusquee; }
  const TBytes& VecteurOffusque() const { return FVecteurOffusque; }

private:
  IChiffreur& Interne();

  TBytes FCleOffusquee;
  TBytes FVecteurOffusque;
  TRef<IChiffreur> FChiffreur;
};

} // namespace Quorlin
