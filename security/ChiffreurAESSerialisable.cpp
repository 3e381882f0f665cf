#include "security/ChiffreurAESSerialisable.h"

#include "security/OffuscationMemoire.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

namespace {
struct TSecretAESSerialisable {
  TBytes Octets;
  ~TSecretAESSerialisable() { EffacerSecret(Octets.data(), Octets.size()); }
};
} // namespace

TChiffreurAESSerialisable::TChiffreurAESSerialisable(bool ALiberationAuto) : TImplemente(ALiberationAuto) {}

TChiffreurAESSerialisable::TChiffreurAESSerialisable(const TBytes& ACle, const TBytes& AVecteur)
    : TImplemente(true),
      FCleOffusquee(ObfusquerOctets(ACle)),
      FVecteurOffusque(ObfusquerOctets(AVecteur)),
      FChiffreur(CreerChiffreurAesCbc(ACle, AVecteur)) {}

void TChiffreurAESSerialisable::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireBytes(FCleOffusquee);
  AFormateur->EcrireBytes(FVecteurOffusque);
}

void TChiffreurAESSerialisable::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  TBytes cleOffusquee = AFormateur->LireBytes();
  TBytes vecteurOffusque = AFormateur->LireBytes();
  TSecretAESSerialisable cle{DesoffusquerOctets(cleOffusquee)};
  TSecretAESSerialisable vecteur{DesoffusquerOctets(vecteurOffusque)};
  FChiffreur = CreerChiffreurAesCbc(cle.Octets, vecteur.Octets);
  FCleOffusquee = std::move(cleOffusquee);
  FVecteurOffusque = std::move(vecteurOffusque);
}

IChiffreur& TChiffreurAESSerialisable::Interne() {
  // Made by the framework and not read yet: no key.
  if (!FChiffreur) throw EExceptionChiffrement();
  return *FChiffreur;
}

TBytes TChiffreurAESSerialisable::ChiffrerTampon(const void* ATampon, int32_t ALongueur) {
  return Interne().ChiffrerTampon(ATampon, ALongueur);
}
TBytes TChiffreurAESSerialisable::Chiffrer(const TBytes& AOctets) { return Interne().Chiffrer(AOctets); }
bool TChiffreurAESSerialisable::PeutDechiffrer() { return Interne().PeutDechiffrer(); }
bool TChiffreurAESSerialisable::TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) {
  return Interne().TenterDechiffrerTampon(ATampon, ALongueur, AResultat);
}
bool TChiffreurAESSerialisable::TenterDechiffrer(const TBytes& AOctets, TBytes& AResultat) {
  return Interne().TenterDechiffrer(AOctets, AResultat);
}
TBytes TChiffreurAESSerialisable::DechiffrerTampon(const void* ATampon, int32_t ALongueur) {
  return Interne().DechiffrerTampon(ATampon, ALongueur);
}
TBytes TChiffreurAESSerialisable::Dechiffrer(const TBytes& AOctets) { return Interne().Dechiffrer(AOctets); }
bool TChiffreurAESSerialisable::EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  return Interne().EstChiffrementDe(AClair, AChiffre);
}
void TChiffreurAESSerialisable::VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  Interne().VerifierChiffrementDe(AClair, AChiffre);
}

} // namespace Quorlin
