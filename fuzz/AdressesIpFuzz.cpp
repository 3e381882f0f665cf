// Feeds arbitrary bytes to the address readers: the first byte chooses the
// address text, the block text, or a range given as two raw addresses (then
// converted to blocks and merged with another list).  A crash, an exception
// of another kind than the readers' own, a text that does not read back as
// the same address or block, or blocks that do not cover exactly their range
// are findings.
#include "communication/AdressesIp.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

namespace {

void Verifier(bool ACondition) {
  if (!ACondition) std::abort();
}

String TexteDepuis(const uint8_t* AOctets, size_t ATaille) {
  String texte;
  for (size_t i = 0; i < ATaille; ++i) texte.push_back(char16_t(AOctets[i]));
  return texte;
}

void Adresse(const String& ATexte) {
  TBytes adresse;
  if (!TryChaineVersAdresseIp(ATexte, adresse)) return;
  Verifier(adresse.empty() || adresse.size() == 4 || adresse.size() == 16);
  for (int32_t forme = 0; forme <= 2; ++forme) {
    TBytes relue;
    Verifier(TryChaineVersAdresseIp(AdresseIpVersChaine(adresse, forme), relue));
    Verifier(relue == adresse);
  }
}

void Bloc(const String& ATexte) {
  TypeBlocIp bloc;
  if (!TryChaineVersBlocIp(ATexte, bloc)) return;
  const size_t longueur = bloc.Plage.Debut.size();
  Verifier(longueur == 4 || longueur == 16);
  Verifier(bloc.NombreBits >= 0 && size_t(bloc.NombreBits) <= 8 * longueur);
  TypeBlocIp relu;
  Verifier(TryChaineVersBlocIp(BlocIpVersChaine(bloc), relu));
  Verifier(relu.Plage.Debut == bloc.Plage.Debut && relu.Plage.Fin == bloc.Plage.Fin &&
           relu.NombreBits == bloc.NombreBits);
}

// The blocks follow each other without a gap from the range's first address
// to its last, each one a true block of its prefix.
void VerifierCouverture(const TypeBlocsIp& ABlocs, const TypePlageIp& APlage) {
  Verifier(!ABlocs.empty());
  Verifier(ABlocs.front().Plage.Debut == APlage.Debut && ABlocs.back().Plage.Fin == APlage.Fin);
  for (size_t i = 0; i < ABlocs.size(); ++i) {
    const TypeBlocIp recree = TypeBlocIp::Create(ABlocs[i].Plage.Debut, ABlocs[i].NombreBits);
    Verifier(recree.Plage.Debut == ABlocs[i].Plage.Debut && recree.Plage.Fin == ABlocs[i].Plage.Fin);
    if (i == 0) continue;
    TBytes suivante;
    Verifier(IncrementerAdresse(ABlocs[i - 1].Plage.Fin, suivante) && suivante == ABlocs[i].Plage.Debut);
  }
}

void Plage(const uint8_t* AOctets, size_t ATaille) {
  // Bit 0 of the first byte: IPv6; then the two ends and the range to merge.
  if (ATaille < 1) return;
  const size_t longueur = (AOctets[0] & 1) ? 16 : 4;
  if (ATaille < 1 + 4 * longueur) return;
  auto adresse = [&](size_t AIndice) {
    return TBytes(AOctets + 1 + AIndice * longueur, AOctets + 1 + (AIndice + 1) * longueur);
  };
  TypePlageIp a{adresse(0), adresse(1)};
  TypePlageIp b{adresse(2), adresse(3)};
  // Ordered byte by byte, as the ranges are.
  if (a.Fin < a.Debut) std::swap(a.Debut, a.Fin);
  if (b.Fin < b.Debut) std::swap(b.Debut, b.Fin);
  const TypeBlocsIp blocsA = PlageVersBlocs(a);
  VerifierCouverture(blocsA, a);
  const TypeBlocsIp blocsB = PlageVersBlocs(b);
  const TypeBlocsIp union_ = FusionnerListesBlocsIp(blocsA, blocsB);
  // Every end of both ranges is in the union, which stays sorted.  An
  // IPv4-mapped end is searched and compared as its IPv4 address, which no
  // IPv6 block holds: those checks leave it out.
  bool mappee = false;
  for (const TBytes& bout : {a.Debut, a.Fin, b.Debut, b.Fin}) {
    if (NormaliserAdresseIp(bout).size() != bout.size()) {
      mappee = true;
      continue;
    }
    Verifier(EstDansBlocs(union_, bout));
  }
  for (size_t i = 1; i < union_.size() && !mappee; ++i)
    Verifier(ComparerAdressesIp(union_[i - 1].Plage.Fin, union_[i].Plage.Debut) < 0);
  // Merging again what is already there changes nothing.
  const TypeBlocsIp encore = FusionnerListesBlocsIp(union_, blocsA);
  Verifier(encore.size() == union_.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille < 1) return 0;
  const uint8_t* reste = AOctets + 1;
  const size_t tailleReste = ATaille - 1;
  try {
    switch (AOctets[0] % 3) {
      case 0: Adresse(TexteDepuis(reste, tailleReste)); break;
      case 1: Bloc(TexteDepuis(reste, tailleReste)); break;
      default: Plage(reste, tailleReste); break;
    }
  } catch (const EConvertError&) {
    // The readers' own refusal.
  }
  return 0;
}
