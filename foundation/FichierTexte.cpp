#include "foundation/FichierTexte.h"

#include <climits>

namespace Quorlin {

namespace {

int32_t TailleTexte(int64_t ATaille) {
  if (ATaille > INT32_MAX) throw EStreamError(Res(RS_FluxTexteTropGrand_D), {ATaille});
  return static_cast<int32_t>(ATaille);
}

} // namespace

int32_t DetecterEncodage(const TBytes& ABuffer, TEncoding*& AEncodage, TEncoding* AEncodageParDefaut) {
  AEncodage = nullptr;
  return TEncoding::GetBufferEncoding(ABuffer.data(), ABuffer.size(), AEncodage, AEncodageParDefaut);
}

void LibererEncodage(TEncoding*& AEncodage) {
  TEncoding::FreeEncoding(AEncodage);
  AEncodage = nullptr;
}

String ConvertirParEncodage(StringView ATexte, TEncoding* AEncodage) {
  return AEncodage->GetString(AEncodage->GetBytes(ATexte));
}

int32_t LireTexteEtEncodage(TStream& AFlux, String& AContenu, TEncoding* AEncodageParDefaut,
                            TEncoding*& AEncodageEffectif) {
  AContenu.clear();
  AFlux.SetPosition(0);
  int32_t n = TailleTexte(AFlux.Size());
  if (n == 0) return 0;
  TBytes tampon(static_cast<size_t>(n));
  AFlux.ReadBuffer(tampon.data(), n);
  LibererEncodage(AEncodageEffectif);
  int32_t k = DetecterEncodage(tampon, AEncodageEffectif, AEncodageParDefaut);
  AContenu = AEncodageEffectif->GetString(tampon.data() + k, static_cast<size_t>(n - k));
  return n;
}

int32_t LireTexteFlux(TStream& AFlux, String& AContenu, TEncoding* AEncodageParDefaut) {
  TEncoding* effectif = nullptr;
  int32_t n = LireTexteEtEncodage(AFlux, AContenu, AEncodageParDefaut, effectif);
  if (effectif != AEncodageParDefaut) LibererEncodage(effectif);
  return n;
}

int32_t EcrireTexteFlux(TStream& AFlux, StringView AContenu, TEncoding* AEncodage) {
  AFlux.SetSize(0);
  AFlux.SetPosition(0);
  if (AContenu.empty()) return 0;
  TBytes octets = AEncodage->GetPreamble();
  TBytes texte = AEncodage->GetBytes(AContenu);
  octets.insert(octets.end(), texte.begin(), texte.end());
  int32_t n = TailleTexte(static_cast<int64_t>(octets.size()));
  AFlux.WriteBuffer(octets.data(), n);
  return n;
}

} // namespace Quorlin
