#include "serialisation/CustomVerifiable.h"

namespace Quorlin {

// The dictionary's duplicate-key error.
QL_RESSOURCE(CustomVerifiable, CustomVerifiable_RS_DoublonsNonAutorises, u"Doublons non autorisés")

void TCustomVerifiable::Invalider() { SetEstVerifie(false); }

TRef<IResultat> TCustomVerifiable::Verifier(IOptionsVerification*) { return nullptr; }

void TCustomVerifiable::SetEstVerifie(bool AValeur) {
  if (AValeur == FEstVerifie) return;
  FEstVerifie = AValeur;
  if (FSurChangementEtat) FSurChangementEtat(static_cast<IVerifiable*>(this));
}

void TRapportVerification::Actualiser() {}

TImplOptionsVerification::TImplOptionsVerification(uint8_t AOptions, std::vector<TRapportVerification*> ARapports)
    : TImplemente(true), FOptions(AOptions) {
  if (ARapports.empty()) return;
  FOptions |= OptionVerificationRapportsSpecifiques;
  for (TRapportVerification* r : ARapports)
    if (r && !FRapportsParNom.emplace(r->Nom(), r).second) throw EListError(Res(CustomVerifiable_RS_DoublonsNonAutorises));
  FRapports = std::move(ARapports);
}

TRapportVerification* TImplOptionsVerification::GetRapport(const String& ANom) {
  if (!(FOptions & OptionVerificationRapportsSpecifiques)) return nullptr;
  auto i = FRapportsParNom.find(ANom);
  return i == FRapportsParNom.end() ? nullptr : i->second;
}

TRef<IOptionsVerification> CreerOptionsVerification(uint8_t AOptions, const std::vector<TRapportVerification*>& ARapports) {
  return TRef<IOptionsVerification>(Nouveau<TImplOptionsVerification>(AOptions, ARapports));
}

} // namespace Quorlin
