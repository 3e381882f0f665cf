#include "database/tables/Domaine.h"

#include "database/tables/SingletonInfosGlobales.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

bool TypeDomaine::Contient(TypeNumeroCycle ACycle) const {
  return ACycle >= NumeroCycleMin && ACycle <= NumeroCycleMax && ((Valeur >> ACycle) & 1);
}

void TypeDomaine::Inclure(TypeNumeroCycle ACycle) {
  if (ACycle >= NumeroCycleMin && ACycle <= NumeroCycleMax) Valeur |= uint64_t(1) << ACycle;
}

void TypeDomaine::Exclure(TypeNumeroCycle ACycle) {
  if (ACycle >= NumeroCycleMin && ACycle <= NumeroCycleMax) Valeur &= ~(uint64_t(1) << ACycle);
}

int32_t TypeDomaine::Comparer(const TypeDomaine& A, const TypeDomaine& B) {
  return A.Valeur < B.Valeur ? -1 : (A.Valeur > B.Valeur ? 1 : 0);
}

String TypeDomaine::ToString() const {
  String texte = u"[";
  bool premier = true;
  unsigned bit = 1;
  while (bit <= 63) {
    if (!((Valeur >> bit) & 1)) { ++bit; continue; }
    unsigned fin = bit;
    while (fin + 1 <= 63 && ((Valeur >> (fin + 1)) & 1)) ++fin;
    if (!premier) texte += u',';
    premier = false;
    texte += IntToStr(bit);
    if (fin > bit) texte += u".." + IntToStr(fin);
    bit = fin + 1;
  }
  return texte + u"]";
}

TRef<IComparateurNonType> TComparerDomaine::GetComparateur() {
  return ComparateurDeFonction(&TComparerDomaine::ComparerDomaines);
}

int32_t TComparerDomaine::ComparerDomaines(const void* A, const void* B) {
  return TypeDomaine::Comparer(*static_cast<const TypeDomaine*>(A), *static_cast<const TypeDomaine*>(B));
}

TSerialiseur TSerializerDomaine::GetSerialiseur() { return &TSerializerDomaine::SerialiserDomaine; }

void TSerializerDomaine::SerialiserDomaine(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur) {
  auto& domaine = *static_cast<TypeDomaine*>(AContenu);
  if (AMode == TypeModeSerialisation::mSerialise) AFormateur->EcrireInt64(static_cast<int64_t>(domaine.Valeur));
  else domaine.Valeur = static_cast<uint64_t>(AFormateur->LireInt64());
}

String TStringReprDomaine::ToStringRepr(const void* AContenu) {
  return static_cast<const TypeDomaine*>(AContenu)->ToString();
}

} // namespace Quorlin
