/*
 * Picks the cipher for a read or a write of the base and turns stored enciphered bytes into
 * in-memory enciphered strings. Ciphers come from GetChiffreur, which asks the secret manager with
 * a side (read or write) and an index, 0 for normal strings and 1 for sensitive ones. A missing
 * cipher travels as null until Exiger or ChiffreurFournisseur turns it into an exception.
 * SetGestionSecret comes first: without a manager there is no cipher and ChangementDeCle answers
 * false.
 */
#include "database/persistence/ChiffreurBase.h"

#include "foundation/OptionsLibrairies.h"

namespace Quorlin {

namespace {

[[noreturn]] void ErreurChiffreurNonAssigne() { throw Exception(Res(RS_ChiffreurNonAssigne)); }

// The pointer is borrowed from the reference passed in. Several calls below pass a temporary,
// which lives to the end of the full expression, so the pointer is used there and not stored.
IChiffreur* Exiger(const TRef<IChiffreur>& AChiffreur) {
  if (!AChiffreur) ErreurChiffreurNonAssigne();
  return AChiffreur.Get();
}

} // namespace

TRef<IChiffreur> TChiffreurBase::ChiffreurFournisseur(uint8_t ASelecteur, int32_t AIndice) {
  TRef<IChiffreur> c;
  if (ASelecteur != SelecteurChiffreurCourant) c = GetChiffreur(ChiffreurBaseLecture, AIndice);
  // Without renewed keys the previous keys are the current ones.
  if (!c) c = GetChiffreur(ChiffreurBaseEcriture, AIndice);
  if (!c) ErreurChiffreurNonAssigne();
  return c;
}

TRef<IChiffreur> TChiffreurBase::ChiffreurNormal(uint8_t ASelecteur) { return ChiffreurFournisseur(ASelecteur, 0); }

TRef<IChiffreur> TChiffreurBase::ChiffreurSensible(uint8_t ASelecteur) {
  return ChiffreurFournisseur(ASelecteur, 1);
}

bool TChiffreurBase::ChangementDeCle() { return FGestionSecret && FGestionSecret->ChangementDeCle(); }

TRef<IChiffreur> TChiffreurBase::GetChiffreur(uint8_t AQuel, int32_t AIndice) {
  if (!FGestionSecret) return nullptr;
  if (AQuel == ChiffreurBaseLecture) return FGestionSecret->GetChiffreurLecture(AIndice);
  if (AQuel == ChiffreurBaseEcriture) return FGestionSecret->GetChiffreurEcriture(AIndice);
  return nullptr;
}

void TChiffreurBase::OublierChiffreursLecture() {
  if (FGestionSecret) FGestionSecret->OublierChiffreursLecture();
}

TBytes TChiffreurBase::Dechiffrer(const TBytes& AOctets, uint8_t AMode, int32_t AIndice) {
  TRef<IChiffreur> c;
  if (AMode == DechiffrementLectureSinonEcriture) {
    c = GetChiffreur(ChiffreurBaseLecture, AIndice);
    if (!c) c = GetChiffreur(ChiffreurBaseEcriture, AIndice);
  } else if (AMode == DechiffrementEcriture) {
    c = GetChiffreur(ChiffreurBaseEcriture, AIndice);
  }
  // An unknown AMode leaves c null and ends in the same exception as a missing cipher.
  return Exiger(c)->Dechiffrer(AOctets);
}

TBytes TChiffreurBase::Chiffrer(const TBytes& AOctets, int32_t AIndice) {
  return Exiger(GetChiffreur(ChiffreurBaseEcriture, AIndice))->Chiffrer(AOctets);
}

// --- Persisted strings ----------------------------------------------------------------

void TypeNetChaineChiffree::EnChaineChiffree(TypeChaineChiffree& AResultat, IChiffreurBase* ADetenteur) const {
  if (ADetenteur->ChangementDeCle()) {
    // The bytes are still under read key 0, so they are deciphered with it and enciphered again
    // with write key 0.
    const String clair =
        DechiffrerChaine(FValeurChiffree, Exiger(ADetenteur->GetChiffreur(ChiffreurBaseLecture, 0)));
    AResultat = TypeChaineChiffree::CreateValChiffree(
        ChiffrerChaine(clair, Exiger(ADetenteur->GetChiffreur(ChiffreurBaseEcriture, 0))));
  } else {
    AResultat = TypeChaineChiffree::CreateValChiffree(FValeurChiffree);
  }
  // This deciphers AResultat, not the stored field, so bytes just enciphered again are covered
  // too; the text itself is dropped.
  if (OptionsLibrairies.netbase.VerifierDechiffrementALaLecture)
    DechiffrerChaine(AResultat.FValeurChiffree, Exiger(ADetenteur->GetChiffreur(ChiffreurBaseEcriture, 0)));
}

void TypeNetChaineChiffreeSensible::EnChaineChiffreeSensible(TypeChaineChiffreeSensible& AResultat,
                                                             IChiffreurBase* ADetenteur,
                                                             bool AEtaitSensible) const {
  if (ADetenteur->ChangementDeCle() || !AEtaitSensible) {
    // A value written as a normal string was under the normal keys.
    const int32_t indiceLu = AEtaitSensible ? 1 : 0;
    TRef<IChiffreur> lecture = ADetenteur->GetChiffreur(ChiffreurBaseLecture, indiceLu);
    // With no renewal and a value stored as a normal string, a null read cipher 0 gives way to
    // write cipher 0, and write cipher 1 then enciphers the text.
    if (!lecture) lecture = ADetenteur->GetChiffreur(ChiffreurBaseEcriture, indiceLu);
    const String clair = DechiffrerChaine(FValeurChiffree, Exiger(lecture));
    AResultat = TypeChaineChiffreeSensible::CreateValChiffree(
        ChiffrerChaine(clair, Exiger(ADetenteur->GetChiffreur(ChiffreurBaseEcriture, 1))));
  } else {
    AResultat = TypeChaineChiffreeSensible::CreateValChiffree(FValeurChiffree);
  }
  if (OptionsLibrairies.netbase.VerifierDechiffrementALaLecture)
    DechiffrerChaine(AResultat.FValeurChiffree, Exiger(ADetenteur->GetChiffreur(ChiffreurBaseEcriture, 1)));
}

} // namespace Quorlin
