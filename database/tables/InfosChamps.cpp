/*
 * Turns the run-time description of a record type into a flat list of named fields at byte
 * offsets, then reads, prints, compares and encodes records through that list. CreerInfosChamps
 * walks the type and registers a field before its sub-fields; key comparers are then built from
 * names looked up in the list or from its field pointers. They keep those raw pointers, so the
 * list must outlive them. A key of one or two built-in integers gets a direct comparison, and
 * TEncodeurClesTri turns a comparer into bytes meant to sort the same way. Both recognise a
 * field's order by the identity of its comparer object, not by its type.
 */
#include "database/tables/InfosChamps.h"

#include "foundation/DictionnaireObjetParClasse.h"
#include "foundation/GestionIcu.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cstring>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Typed values

TValeurTypee::TValeurTypee(const TInfoType* AType, const void* AValeur) : FType(AType) {
  // A null value, or a type without constructor or copier, leaves FStockage null: the type is
  // known but no value is held.
  if (!AType || !AValeur || !AType->Construire || !AType->Copier) return;
  // Rounds the size up to whole max_align_t units, which aligns the storage for ordinary types.
  // With 16-byte units, 20 bytes give (20 + 15) / 16 = 2 units; a size of 0 still takes one.
  const size_t mots = (AType->Taille + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  FStockage.reset(new std::max_align_t[mots ? mots : 1]);
  // The storage is raw memory until Construire has run, so Copier must come second: it works on a
  // live value, as strings and vectors need.
  AType->Construire(FStockage.get());
  AType->Copier(FStockage.get(), AValeur);
}

TValeurTypee& TValeurTypee::operator=(const TValeurTypee& A) {
  if (this != &A) {
    // The copy is made first, so an exception while copying leaves this value as it was. Type and
    // storage are swapped together, and the old value is then destroyed with its own type when
    // copie goes out of scope.
    TValeurTypee copie(A);
    std::swap(FType, copie.FType);
    std::swap(FStockage, copie.FStockage);
  }
  return *this;
}

TValeurTypee::~TValeurTypee() {
  // FType needs no test here: the constructor above fills FStockage only after checking the type.
  if (FStockage && FType->Detruire) FType->Detruire(FStockage.get());
}

// ---------------------------------------------------------------------------
// Reading values through their type

namespace {

// Copies the bytes instead of casting the pointer, so the address need not be aligned for T.
template <class T> T Lire(const void* AAdresse) {
  T v;
  std::memcpy(&v, AAdresse, sizeof v);
  return v;
}

// Ordinal value of an integer, character or enumeration of 1, 2 or 4 bytes.
bool LireOrdinal(const TInfoType& AType, const void* AAdresse, int64_t& AValeur) {
  // The sign decides how a small value widens to 64 bits: the byte 0xFF reads as -1 when signed
  // and as 255 otherwise.
  const bool signe = AType.Ordinal == TypeOrdinal::otSByte || AType.Ordinal == TypeOrdinal::otSWord ||
                     AType.Ordinal == TypeOrdinal::otSLong;
  switch (AType.Taille) {
    case 1: AValeur = signe ? int64_t(Lire<int8_t>(AAdresse)) : int64_t(Lire<uint8_t>(AAdresse)); return true;
    case 2: AValeur = signe ? int64_t(Lire<int16_t>(AAdresse)) : int64_t(Lire<uint16_t>(AAdresse)); return true;
    case 4: AValeur = signe ? int64_t(Lire<int32_t>(AAdresse)) : int64_t(Lire<uint32_t>(AAdresse)); return true;
    // AValeur is left untouched for other sizes, so the caller's initial value stands.
    default: return false;
  }
}

String TexteValeur(const TInfoType& AType, const void* AAdresse);

// Calls TexteValeur for the elements, and TexteValeur calls it for arrays, so nested arrays print
// as nested brackets. Elements are reached through the type's own callback, which knows how they
// are stored. No element gives "[]".
String TexteElements(const TInfoType& AElement, void* ATableau, size_t ANombre,
                     void* (*AAdresseElement)(void*, size_t)) {
  String texte = u"[";
  for (size_t i = 0; i < ANombre; ++i) {
    if (i) texte += u',';
    texte += TexteValeur(AElement, AAdresseElement(ATableau, i));
  }
  return texte + u"]";
}

String TexteValeur(const TInfoType& AType, const void* AAdresse) {
  // The callbacks that give addresses take a non-const pointer; the value is only read through it.
  void* adresse = const_cast<void*>(AAdresse);
  int64_t ordinal = 0;
  switch (AType.Genre) {
    case TypeGenreType::tkInteger:
      // The result is not tested: an unsupported size prints the initial 0.
      LireOrdinal(AType, AAdresse, ordinal);
      return IntToStr(ordinal);
    case TypeGenreType::tkInt64:
      // A minimum of 0 marks the unsigned type; read as signed, values from 2^63 up would print as
      // negative.
      return AType.Min == 0 ? UIntToStr(Lire<uint64_t>(AAdresse)) : IntToStr(Lire<int64_t>(AAdresse));
    case TypeGenreType::tkEnumeration: {
      // A value that has no name prints as its number, and an unsupported size as an empty text.
      if (!LireOrdinal(AType, AAdresse, ordinal)) return String();
      String nom = AType.NomValeur(ordinal);
      return nom.empty() ? IntToStr(ordinal) : nom;
    }
    case TypeGenreType::tkWChar:
      return String(1, Lire<char16_t>(AAdresse));
    case TypeGenreType::tkChar:
      return String(1, static_cast<char16_t>(Lire<uint8_t>(AAdresse)));
    case TypeGenreType::tkFloat:
      return AType.Taille == 4 ? FloatToStr(Lire<float>(AAdresse)) : FloatToStr(Lire<double>(AAdresse));
    case TypeGenreType::tkUString:
      return *static_cast<const String*>(AAdresse);
    case TypeGenreType::tkArray:
      if (!AType.Element || !AType.AdresseElement) return String();
      return TexteElements(*AType.Element, adresse, AType.NombreElements, AType.AdresseElement);
    case TypeGenreType::tkDynArray:
      // The number of elements belongs to the value, not to the type, hence the need for Longueur.
      // A type that cannot be walked gives an empty text, whereas an empty array gives "[]".
      if (!AType.Element || !AType.AdresseElement || !AType.Longueur) return String();
      return TexteElements(*AType.Element, adresse, AType.Longueur(AAdresse), AType.AdresseElement);
    case TypeGenreType::tkSet: {
      String texte = u"[";
      const TInfoType* e = AType.Element;
      const auto* octets = static_cast<const uint8_t*>(AAdresse);
      bool premier = true;
      if (e)
        for (int64_t v = e->Min; v <= e->Max && v < 256; ++v) {
          // The bit of value v is v % 8 of byte v / 8, counted from 0 and not from the element
          // type's minimum: 10 is bit 2 of byte 1.
          if (v < 0 || !((octets[v >> 3] >> (v & 7)) & 1)) continue;
          if (!premier) texte += u',';
          premier = false;
          String nom = e->NomValeur(v);
          texte += nom.empty() ? IntToStr(v) : nom;
        }
      return texte + u"]";
    }
    case TypeGenreType::tkRecord: {
      // A TGUID is described as a record too, so it must be recognised before the general form
      // that lists the fields.
      if (&AType == &InfoType<TGUID>()) return static_cast<const TGUID*>(AAdresse)->EnChaine();
      String texte = u"(";
      for (size_t i = 0; i < AType.Champs.size(); ++i) {
        const TChampType& c = AType.Champs[i];
        if (i) texte += u"; ";
        texte += c.Nom + u'=';
        // A field without type or address callback still shows its name, with nothing after the
        // equals sign.
        if (c.Type && c.Adresse) texte += TexteValeur(*c.Type, c.Adresse(adresse));
      }
      return texte + u")";
    }
    case TypeGenreType::tkClassRef: {
      const TClasse* classe = Lire<const TClasse*>(AAdresse);
      return classe ? String(classe->ClassName()) : String(u"nil");
    }
    default:
      return String();
  }
}

} // namespace

// ---------------------------------------------------------------------------
// TInfoChamp

TInfoChamp::TInfoChamp(TInfoChamp* AParent, String ANom, int32_t AOffset, int32_t ASize,
                       const TInfoType* ATypeInfo)
    : FNomChamp(std::move(ANom)), FParent(AParent), FOffset(AOffset), FSize(ASize), FTypeInfo(ATypeInfo),
      FTypeKind(ATypeInfo ? ATypeInfo->Genre : TypeGenreType::tkUnknown) {
  // The registries choose by the size the type had in the original layout.
  const int32_t tailleReference = ATypeInfo ? static_cast<int32_t>(ATypeInfo->TailleReference) : -1;
  // Each of the three may be null. Without a comparer the field cannot be named in a key, unless
  // AjouterChampsType gives it one for byte arrays; without a text form StrContenuChamp falls back
  // on TexteValeur.
  FComparateur = ComparateurDuType(ATypeInfo, tailleReference);
  FSerialiseur = SerialiseurDuType(ATypeInfo, tailleReference);
  FStringRepr = StringReprDuType(ATypeInfo, tailleReference);
}

// Only enumerations can fail, when their size cannot be read or the stored value lies outside the
// type's bounds; other kinds pass without being read.
bool TInfoChamp::CheckValue(const void* AArticle) const {
  if (!FTypeInfo || FTypeKind != TypeGenreType::tkEnumeration) return true;
  int64_t valeur = 0;
  if (!LireOrdinal(*FTypeInfo, Adresse(AArticle), valeur)) return false;
  const auto v = static_cast<int32_t>(valeur);
  return v >= static_cast<int32_t>(FTypeInfo->Min) && v <= static_cast<int32_t>(FTypeInfo->Max);
}

// The type's registered text form goes before the general one. An exception becomes a fixed text,
// so one unreadable field does not stop the listing of the others.
String TInfoChamp::StrContenuChamp(const void* AArticle) const {
  try {
    if (FStringRepr) return FStringRepr->ToStringRepr(Adresse(AArticle));
    if (!FTypeInfo) return String();
    return TexteValeur(*FTypeInfo, Adresse(AArticle));
  } catch (...) {
    return Res(RS_ContenuChampInvalide);
  }
}

String TInfoChamp::ToString() const {
  const String genre = FTypeInfo ? FTypeInfo->NomGenre() : String(u"tkUnknown");
  return FNomChamp + u" @" + IntToStr(FOffset) + u" : " + genre;
}

String TInfoChamp::NomType() const {
  if (!FNomType.empty()) return FNomType;
  return FTypeInfo ? FTypeInfo->Nom : String();
}

// Looks at the ancestors alone, not at the field itself: a field below a record that prints as one
// text is already covered by that text.
bool TInfoChamp::Parent_Has_Repr() const {
  for (const TInfoChamp* p = FParent; p; p = p->FParent)
    if (p->FStringRepr) return true;
  return false;
}

// Outside mfRaw a record's content appears once: a record with a text form is kept and its
// descendants are dropped, while a record without one is dropped and its fields stand for it.
bool TInfoChamp::PasseFiltre(TypeModeFiltreChamps AMode) const {
  if (AMode == TypeModeFiltreChamps::mfRaw) return true;
  return !Parent_Has_Repr() && (FStringRepr || FTypeKind != TypeGenreType::tkRecord);
}

TValeurTypee TInfoChamp::GetValue(const void* AArticle) const { return TValeurTypee(FTypeInfo, Adresse(AArticle)); }

// Requires the exact bool type; a field of another one-byte type reads as False. The byte is read
// as a number, so any value but 0 counts as True.
bool TInfoChamp::GetBoolean(const void* AArticle) const {
  return FTypeInfo == &InfoType<bool>() && Lire<uint8_t>(Adresse(AArticle)) != 0;
}

void TInfoChamp::SetBoolean(void* AArticle, bool AValeur) const {
  // On a field of another type nothing is written and nothing is reported.
  if (FTypeInfo == &InfoType<bool>()) *static_cast<bool*>(Adresse(AArticle)) = AValeur;
}

uint32_t TInfoChamp::GetCardinal(const void* AArticle) const {
  // 0 is also the answer for a field of another type, so the caller cannot tell it from a stored
  // 0.
  return FTypeInfo == &InfoType<uint32_t>() ? Lire<uint32_t>(Adresse(AArticle)) : 0;
}

void TInfoChamp::SetCardinal(void* AArticle, uint32_t AValeur) const {
  if (FTypeInfo == &InfoType<uint32_t>()) std::memcpy(Adresse(AArticle), &AValeur, sizeof AValeur);
}

// ---------------------------------------------------------------------------
// TInfosChamps

TInfoChamp* TInfosChamps::AjouterChamp(std::unique_ptr<TInfoChamp> AChamp) {
  // Names are unique without regard to case. The name is registered first: on a duplicate the map
  // and the list are both unchanged when the exception leaves. The pointer kept in the map stays
  // valid after the move below, which transfers ownership without moving the object.
  if (!FChampsParNom.try_emplace(AnsiLowerCase(AChamp->FNomChamp), AChamp.get()).second)
    throw EListError(Res(RS_DoublonsNonAutorises));
  FChamps.push_back(std::move(AChamp));
  return FChamps.back().get();
}

TInfoChamp* TInfosChamps::GetInfoChamp(StringView ANom) const {
  // Must fold the name as AjouterChamp does, or registered fields would not be found.
  auto it = FChampsParNom.find(AnsiLowerCase(ANom));
  return it == FChampsParNom.end() ? nullptr : it->second;
}

TInfoChamp* TInfosChamps::GetInfoChamp(const TInfosChamps* AInfos, StringView ANom) {
  return AInfos ? AInfos->GetInfoChamp(ANom) : nullptr;
}

// Expands "[*]" into the labels of the array named before it: with labels 0 and 1, "Prix[*].Taux"
// gives the fields "Prix[0].Taux" and "Prix[1].Taux". Without a joker the answer is one entry. A
// field that is not found stays in the list as a null pointer, so callers must test the entries.
std::vector<TInfoChamp*> TInfosChamps::GetChamps(const String& ANom) const {
  static constexpr StringView joker = u"[*]";
  const size_t position = ANom.find(joker);
  if (position == String::npos) return {GetInfoChamp(ANom)};
  // The part before the first joker must name an array whose labels AjouterElementsTableau
  // recorded; otherwise the list is empty. Later jokers are not expanded.
  const TInfoChamp* tableau = GetInfoChamp(StringView(ANom).substr(0, position));
  if (!tableau || tableau->FValeursEnum.empty()) return {};
  std::vector<TInfoChamp*> champs;
  champs.reserve(tableau->FValeursEnum.size());
  for (const String& libelle : tableau->FValeursEnum) {
    String nom = ANom;
    nom.replace(position, joker.size(), u"[" + libelle + u"]");
    champs.push_back(GetInfoChamp(nom));
  }
  return champs;
}

// In order of registration, a parent before its sub-fields. The pointers remain owned by this
// object.
std::vector<TInfoChamp*> TInfosChamps::GetListeChamps() const {
  std::vector<TInfoChamp*> champs;
  champs.reserve(FChamps.size());
  for (const auto& c : FChamps) champs.push_back(c.get());
  return champs;
}

std::vector<String> TInfosChamps::GetNomChamps() const {
  std::vector<String> noms;
  for (const auto& c : FChamps) noms.push_back(c->FNomChamp);
  return noms;
}

std::vector<String> TInfosChamps::NomsChamps(TypeModeFiltreChamps AFiltre) const {
  std::vector<String> noms;
  for (const auto& c : FChamps)
    if (c->PasseFiltre(AFiltre)) noms.push_back(c->ToString());
  return noms;
}

// Goes through the same fields in the same order as NomsChamps for a given filter, so texts and
// names match by position.
std::vector<String> TInfosChamps::StrContenuSimple(const void* AArticle, TypeModeFiltreChamps AFiltre) const {
  std::vector<String> textes;
  for (const auto& c : FChamps)
    if (c->PasseFiltre(AFiltre)) textes.push_back(c->StrContenuChamp(AArticle));
  return textes;
}

// Gives as many "<>" as StrContenuSimple gives texts with the same filter, which keeps columns
// aligned when there is no record to show.
std::vector<String> TInfosChamps::ContenuInexistant(TypeModeFiltreChamps AFiltre) const {
  std::vector<String> textes;
  for (const auto& c : FChamps)
    if (c->PasseFiltre(AFiltre)) textes.push_back(u"<>");
  return textes;
}

// Pairs each displayed text with a copy of the value, which therefore does not depend on the
// record afterwards.
std::vector<TValueAffichable> TInfosChamps::GetValuesAffichables(const void* AArticle,
                                                                 TypeModeFiltreChamps AFiltre) const {
  std::vector<TValueAffichable> valeurs;
  for (const auto& c : FChamps)
    if (c->PasseFiltre(AFiltre)) valeurs.push_back(TValueAffichable{c->StrContenuChamp(AArticle), c->GetValue(AArticle)});
  return valeurs;
}

String TInfosChamps::ToString() const {
  String texte;
  for (const auto& c : FChamps) texte += c->ToString() + u"; ";
  return texte;
}

// ---------------------------------------------------------------------------
// Building the list

namespace {

// Byte offsets of a record's fields in its C++ layout, taken on a value built
// for the purpose.
std::vector<int32_t> OffsetsChamps(const TInfoType& ARecord) {
  std::vector<int32_t> offsets;
  offsets.reserve(ARecord.Champs.size());
  const size_t mots = (ARecord.Taille + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  std::unique_ptr<std::max_align_t[]> stockage(new std::max_align_t[mots ? mots : 1]);
  void* base = stockage.get();
  const bool construit = ARecord.Construire != nullptr;
  // The callbacks receive an object, so one is built when the type knows how; without a
  // constructor the addresses are taken over the bare storage.
  if (construit) ARecord.Construire(base);
  // A field without an address callback gets 0 instead of being skipped: AjouterChampsType reads
  // offsets[i] for Champs[i], so both lists must have the same length.
  for (const TChampType& c : ARecord.Champs)
    offsets.push_back(c.Adresse ? static_cast<int32_t>(static_cast<std::byte*>(c.Adresse(base)) -
                                                       static_cast<std::byte*>(base))
                                : 0);
  // Destroyed only if it was constructed; stockage itself releases only the memory.
  if (construit && ARecord.Detruire) ARecord.Detruire(base);
  return offsets;
}

int32_t TailleType(const TInfoType* AType) { return AType ? static_cast<int32_t>(AType->Taille) : -1; }

// Index types of a fixed array; std::array has one, from 0, not listed.
std::vector<const TInfoType*> DimensionsTableau(const TInfoType& ATableau) {
  // The answer has at least one entry. A null entry stands for an index that counts from 0 and
  // whose extent is the type's NombreElements.
  std::vector<const TInfoType*> dimensions;
  for (const TChampType& c : ATableau.Champs) dimensions.push_back(c.Type);
  if (dimensions.empty()) dimensions.push_back(nullptr);
  return dimensions;
}

// Labels of a one-dimension array's elements; false when it gets no elements.
bool LibellesTableau(const TInfoType& ATableau, std::vector<String>& ALibelles) {
  const auto dimensions = DimensionsTableau(ATableau);
  // Arrays of several dimensions get no element fields; the array field itself remains.
  if (dimensions.size() != 1) return false;
  const TInfoType* indice = dimensions[0];
  if (!indice) {
    for (size_t i = 0; i < ATableau.NombreElements; ++i) ALibelles.push_back(IntToStr(static_cast<int64_t>(i)));
    return true;
  }
  if (indice->Genre == TypeGenreType::tkEnumeration) {
    // Labels follow the values from Min to Max, so label k belongs to the element at position k in
    // memory.
    for (int64_t v = indice->Min; v <= indice->Max; ++v) ALibelles.push_back(indice->NomValeur(v));
    return true;
  }
  if (indice->EstOrdinal()) {
    // Other ordinals are labelled by position, not by index value: an index type running from 1 to
    // 3 gives the labels 0, 1 and 2.
    for (int64_t i = 0; i <= indice->Max - indice->Min; ++i) ALibelles.push_back(IntToStr(i));
    return true;
  }
  return false;
}

void AjouterChampsType(TInfosChamps& AInfos, TInfoChamp* AParent, const TInfoType* AType, const String& APrefixe,
                       int32_t AOffsetBase, bool ARecursif);

// Adds one field per element, named "Tableau[libelle]". Nothing is added without labels or an
// element type.
void AjouterElementsTableau(TInfosChamps& AInfos, TInfoChamp& ATableau) {
  const TInfoType& type = *ATableau.FTypeInfo;
  std::vector<String> libelles;
  if (!LibellesTableau(type, libelles) || !type.Element) return;
  // GetChamps expands "[*]" from this list, so it must hold the very labels used in the names
  // below.
  ATableau.FValeursEnum = libelles;
  const TInfoType* element = type.Element;
  const int32_t taille = TailleType(element);
  for (size_t k = 0; k < libelles.size(); ++k) {
    // Elements are contiguous, so the step is the element's size in memory, not its reference
    // size. For an array at offset 16 with elements of 12 bytes, element 2 is at 16 + 2 * 12 = 40.
    const int32_t offset = ATableau.FOffset + static_cast<int32_t>(k) * taille;
    const String nom = ATableau.FNomChamp + u"[" + libelles[k] + u"]";
    TInfoChamp* e = AInfos.AjouterChamp(std::make_unique<TInfoChamp>(&ATableau, nom, offset, taille, element));
    // Adds the sub-fields of an element that is a record. For any other kind the call returns at
    // once, so an element that is itself an array is not expanded.
    AjouterChampsType(AInfos, e, element, nom + u".", offset, true);
  }
}

// Accepts signed and unsigned one-byte integers; arrays of booleans or characters have another
// kind and do not qualify.
bool EstTableauOctets(const TInfoType& ATableau) {
  const TInfoType* e = ATableau.Element;
  return e && e->Genre == TypeGenreType::tkInteger && e->Taille == 1;
}

int32_t ComparerTableauxOctetsSignes(const void* A, const void* B) {
  // Signed bytes are ordered as their unsigned images, like TBytes.
  const auto& a = *static_cast<const std::vector<int8_t>*>(A);
  const auto& b = *static_cast<const std::vector<int8_t>*>(B);
  // Length decides before content: {9} comes before {1, 1}. Among equal lengths -1, stored as
  // 0xFF, comes after 1.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // An empty vector may have a null data pointer, which must not reach memcmp.
  const int r = a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Gives the suffix that shows an array's extent in a list without sub-fields: "[5]" for five
// elements, "[3]" for an index from 1 to 3, "[Dyn(4)]" for a dynamic array of 4-byte elements.
// AIgnorer is set for an array of several dimensions, which the caller then leaves out of the
// list.
String SuffixePlat(const TInfoType* AType, bool& AIgnorer) {
  AIgnorer = false;
  if (!AType) return String();
  if (AType->Genre == TypeGenreType::tkArray) {
    const auto dimensions = DimensionsTableau(*AType);
    if (dimensions.size() != 1) { AIgnorer = true; return String(); }
    const TInfoType* indice = dimensions[0];
    if (!indice) return Format(u"[%d]", {static_cast<int64_t>(AType->NombreElements)});
    if (indice->EstOrdinal()) return Format(u"[%d]", {indice->Max - indice->Min + 1});
    return String();
  }
  if (AType->Genre == TypeGenreType::tkDynArray)
    return Format(u"[Dyn(%d)]", {static_cast<int64_t>(AType->Element ? AType->Element->Taille : 0)});
  return String();
}

// Adds the fields of a record, and nothing for another kind of type. AOffsetBase is where this
// record starts within the outermost one, so the offsets registered count from the start of the
// whole article. Without ARecursif it stays at the first level; with it, records and fixed arrays
// are entered. Dynamic arrays are not, since their elements lie outside the record.
void AjouterChampsType(TInfosChamps& AInfos, TInfoChamp* AParent, const TInfoType* AType, const String& APrefixe,
                       int32_t AOffsetBase, bool ARecursif) {
  if (!AType || AType->Genre != TypeGenreType::tkRecord) return;
  const std::vector<int32_t> offsets = OffsetsChamps(*AType);
  for (size_t i = 0; i < AType->Champs.size(); ++i) {
    const TChampType& champ = AType->Champs[i];
    const TInfoType* type = champ.Type;
    const int32_t offset = AOffsetBase + offsets[i];
    if (!ARecursif) {
      bool ignorer = false;
      const String suffixe = SuffixePlat(type, ignorer);
      if (!ignorer)
        AInfos.AjouterChamp(
            std::make_unique<TInfoChamp>(AParent, APrefixe + champ.Nom + suffixe, offset, TailleType(type), type))
            ->FNomType = champ.NomType;
      continue;
    }
    // The field goes in before its children, which take their parent and name prefix from it. The
    // pointer stays good while the list grows, because the list holds owners and not the objects
    // themselves.
    TInfoChamp* info = AInfos.AjouterChamp(
        std::make_unique<TInfoChamp>(AParent, APrefixe + champ.Nom, offset, TailleType(type), type));
    info->FNomType = champ.NomType;
    if (!type) continue;
    if (type->Genre == TypeGenreType::tkRecord) {
      AjouterChampsType(AInfos, info, type, info->FNomChamp + u".", offset, true);
    } else if (type->Genre == TypeGenreType::tkArray) {
      AjouterElementsTableau(AInfos, *info);
    } else if (type->Genre == TypeGenreType::tkDynArray && !info->FComparateur && EstTableauOctets(*type)) {
      // Reached when the registry has no comparer for this byte array. The mark is 2 for signed
      // bytes and 1 for the others; OctetsCle and the key encoder rely on it to know which vector
      // type lies in the record.
      const bool signes = type->Element == &InfoType<int8_t>();
      info->FComparateur = ComparateurDeFonction(signes ? &ComparerTableauxOctetsSignes : &TBaseComparer::ComparerBlob);
      info->FComparaisonOctets = signes ? 2 : 1;
      // Remembers which comparer the mark was set for. If FComparateur is replaced later,
      // ComparaisonParOctets sees the difference and the byte order is no longer assumed.
      info->FComparateurOctets = info->FComparateur.Get();
    }
  }
}

} // namespace

// The caller owns the list. A null type or one that is not a record gives an empty list, not a
// null pointer.
std::unique_ptr<TInfosChamps> CreerInfosChamps(const TInfoType* AType, bool ARecursif) {
  auto infos = std::make_unique<TInfosChamps>();
  AjouterChampsType(*infos, nullptr, AType, String(), 0, ARecursif);
  return infos;
}

// ---------------------------------------------------------------------------
// Key comparers

bool ComparaisonParOctets(const TInfoChamp& AChamp, const IComparateurNonType* AComparateur) {
  // The comparer asked about must be the one the mark was set for and must still be the field's
  // own. Otherwise the order could be another one, and raw bytes could not stand for it.
  return AChamp.FComparaisonOctets != 0 && AComparateur && AComparateur == AChamp.FComparateurOctets &&
         AChamp.FComparateur.Get() == AComparateur;
}

// To be called on a field marked 1 or 2, since the cast depends on it. The span points into the
// record's own vector and holds only as long as that vector is neither changed nor destroyed.
std::span<const uint8_t> OctetsCle(const TInfoChamp& AChamp, const void* AArticle) {
  const void* valeur = AChamp.Adresse(AArticle);
  if (AChamp.FComparaisonOctets == 2) {
    const auto& v = *static_cast<const std::vector<int8_t>*>(valeur);
    return {reinterpret_cast<const uint8_t*>(v.data()), v.size()};
  }
  const auto& v = *static_cast<const TBytes*>(valeur);
  return {v.data(), v.size()};
}

// These options must stay the same as those Ajouter uses for TexteSansAccents, or the sort keys
// would follow another order than this comparer.
int32_t ComparerTexteSansCasseNiAccents(const void* A, const void* B) {
  return ComparerChainesUtilisateur(*static_cast<const String*>(A), *static_cast<const String*>(B),
                                    NORM_IGNORECASE | NORM_IGNORENONSPACE);
}

// One object for every "Nom^" key field, so that sort keys can know it.
const TRef<IComparateurNonType>& ComparateurTexteSansCasseNiAccents() {
  // Created at the first call and not deleted, so the address others compare against stays valid
  // up to the end of the program.
  static const auto* comparateur = new TRef<IComparateurNonType>(ComparateurDeFonction(&ComparerTexteSansCasseNiAccents));
  return *comparateur;
}

// --- built-in integers ---------------------------------------------------------

uint8_t EntierConnu(const IComparateurNonType* AComparateur) {
  // The registry's comparers of the built-in types, one object each.
  static const struct {
    const TInfoType* Type;
    // Size in bytes, combined with EntierSigne for signed types. Booleans and UTF-16 characters
    // count as unsigned integers of 1 and 2 bytes.
    uint8_t Entier;
  } connus[] = {
      {&InfoType<bool>(), 1},
      {&InfoType<uint16_t>(), 2},
      {&InfoType<char16_t>(), 2},
      {&InfoType<uint32_t>(), 4},
      {&InfoType<int32_t>(), EntierSigne | 4},
      {&InfoType<int64_t>(), EntierSigne | 8},
  };
  // 0 means "not a known integer": the direct comparison and the integer encoding are then ruled
  // out.
  if (!AComparateur) return 0;
  // Matched by the comparer object and not by the field's type, so an integer field with a
  // comparer of its own is not taken for a plain integer.
  for (const auto& c : connus)
    if (ComparateurDuType(c.Type, static_cast<int32_t>(c.Type->TailleReference)).Get() == AComparateur) return c.Entier;
  return 0;
}

// --- sort keys ---------------------------------------------------------------

std::unique_ptr<TEncodeurClesTri> TEncodeurClesTri::Creer(const TComparateurChamps& AComparateur) {
  if (AComparateur.FNbChamps <= 0) return nullptr;
  auto encodeur = std::unique_ptr<TEncodeurClesTri>(new TEncodeurClesTri());
  for (int32_t i = 0; i < AComparateur.FNbChamps; ++i) {
    const TypeComparateur& cle = AComparateur.FComparateurs[static_cast<size_t>(i)];
    // One key field that cannot be encoded makes the whole answer null: a key that left it out
    // would make different records look equal.
    if (!cle.FField || !cle.FComparateur) return nullptr;
    TChampCle champ{TypeCodage::NonSigne, 0, cle.FInverse, cle.FOffset};
    if (ComparaisonParOctets(*cle.FField, cle.FComparateur.Get())) {
      champ.Codage = cle.FField->FComparaisonOctets == 2 ? TypeCodage::OctetsSignes : TypeCodage::Octets;
    } else {
      const IComparateurNonType* comparateur = cle.FComparateur.Get();
      if (comparateur == ComparateurTexteSansCasseNiAccents().Get()) {
        champ.Codage = TypeCodage::TexteSansAccents;
      } else if (comparateur == ComparateurDuType(&InfoType<String>(), sizeof(String)).Get()) {
        champ.Codage = TypeCodage::Texte;
      } else {
        // The last chance after byte arrays and texts. For int32_t the code is EntierSigne | 4,
        // which gives the Signe encoding and a size of 4.
        const uint8_t entier = EntierConnu(comparateur);
        if (!entier) return nullptr;
        champ.Codage = entier & EntierSigne ? TypeCodage::Signe : TypeCodage::NonSigne;
        champ.Taille = entier & ~EntierSigne;
      }
    }
    encodeur->FChamps.push_back(champ);
  }
  return encodeur;
}

// Asked apart from Creer because it depends on the collation and not on the fields. A key without
// texts does not need it and is available in any case.
bool TEncodeurClesTri::Disponible() const {
  for (const TChampCle& c : FChamps) {
    if (c.Codage == TypeCodage::Texte && !CleTriUtilisateurDisponible(NORM_IGNORECASE)) return false;
    if (c.Codage == TypeCodage::TexteSansAccents &&
        !CleTriUtilisateurDisponible(NORM_IGNORECASE | NORM_IGNORENONSPACE))
      return false;
  }
  return true;
}

TMemoireClesTri::TMemoireClesTri() = default;
TMemoireClesTri::~TMemoireClesTri() = default;

// Byte arrays compare on their lengths first: the length in eight bytes,
// then the bytes.  Integers big-endian, the sign bit turned over.  A
// descending field has its bytes inverted, which keeps each field's end
// where it was.
bool TEncodeurClesTri::Ajouter(const void* AArticle, std::vector<uint8_t>& ACle, TMemoireClesTri* AMemoire) const {
  // The key is appended to what ACle already holds. On failure it is cut back to this size, so
  // keys gathered before it in the same buffer are kept.
  const size_t debutCle = ACle.size();
  for (size_t indice = 0; indice < FChamps.size(); ++indice) {
    const TChampCle& c = FChamps[indice];
    // Where this field's bytes start: the memory copies from here and the inversion below must not
    // touch earlier fields.
    const size_t debut = ACle.size();
    const auto* valeur = static_cast<const uint8_t*>(AArticle) + c.Offset;
    switch (c.Codage) {
    case TypeCodage::Octets:
    case TypeCodage::OctetsSignes: {
      std::span<const uint8_t> octets;
      if (c.Codage == TypeCodage::OctetsSignes) {
        const auto& v = *reinterpret_cast<const std::vector<int8_t>*>(valeur);
        octets = {reinterpret_cast<const uint8_t*>(v.data()), v.size()};
      } else {
        const auto& v = *reinterpret_cast<const TBytes*>(valeur);
        octets = {v.data(), v.size()};
      }
      // The length first, in as few bytes as keep its order: below 0xF0 in
      // one byte, else 0xEF + n followed by its n big-endian bytes.
      const uint64_t longueur = octets.size();
      // Lengths up to 239 are their own first byte. 300 is 0x012C, so n = 2 and the bytes are F1
      // 01 2C. More length bytes mean a higher first byte, so a longer array sorts after a shorter
      // one.
      if (longueur < 0xF0) {
        ACle.push_back(static_cast<uint8_t>(longueur));
      } else {
        // The test on n comes first and keeps the shift below 64, the width of the length.
        int n = 1;
        while (n < 8 && longueur >> (8 * n) != 0) ++n;
        ACle.push_back(static_cast<uint8_t>(0xEF + n));
        for (int decalage = 8 * (n - 1); decalage >= 0; decalage -= 8)
          ACle.push_back(static_cast<uint8_t>(longueur >> decalage));
      }
      ACle.insert(ACle.end(), octets.begin(), octets.end());
      break;
    }
    case TypeCodage::Texte:
    case TypeCodage::TexteSansAccents: {
      const uint32_t options =
          c.Codage == TypeCodage::Texte ? NORM_IGNORECASE : NORM_IGNORECASE | NORM_IGNORENONSPACE;
      const String& texte = *reinterpret_cast<const String*>(valeur);
      TMemoireClesTri::TEntree* entree = nullptr;
      // The memory has one table per key field position, since the same text has different keys
      // under different options. It must therefore not be shared between encoders of different
      // keys. Empty texts are not stored.
      if (AMemoire && !texte.empty()) {
        if (AMemoire->FChamps.size() < FChamps.size()) AMemoire->FChamps.resize(FChamps.size());
        std::unique_ptr<TMemoireClesTri::TEntree[]>& places = AMemoire->FChamps[indice];
        if (!places) places = std::make_unique<TMemoireClesTri::TEntree[]>(TMemoireClesTri::cPlaces);
        // One place per hash value: a text that falls on an occupied place replaces the entry
        // there. The full text is compared before the key is reused, so a collision costs a new
        // computation and not a wrong key.
        entree = &places[std::hash<StringView>()(texte) % TMemoireClesTri::cPlaces];
        if (entree->Pleine && entree->Texte == texte) {
          // Leaves the switch, not the loop body, so a remembered key still gets the inversion of
          // a descending field.
          ACle.insert(ACle.end(), entree->Cle.begin(), entree->Cle.end());
          break;
        }
      }
      if (!AjouterCleTriUtilisateur(texte, options, ACle)) {
        // Also removes the fields already encoded for this record; a partial key must not stay in
        // the buffer.
        ACle.resize(debutCle);
        return false;
      }
      if (entree) {
        entree->Texte = texte;
        // Stored before the inversion, so the memory holds ascending keys whatever the direction
        // of the field.
        entree->Cle.assign(ACle.begin() + static_cast<std::ptrdiff_t>(debut), ACle.end());
        entree->Pleine = true;
      }
      break;
    }
    case TypeCodage::Signe:
    case TypeCodage::NonSigne: {
      uint64_t v = 0;
      switch (c.Taille) {
      case 1: v = valeur[0]; break;
      case 2: { uint16_t x; std::memcpy(&x, valeur, 2); v = x; break; }
      case 4: { uint32_t x; std::memcpy(&x, valeur, 4); v = x; break; }
      default: std::memcpy(&v, valeur, 8); break;
      }
      // Puts negative numbers before positive ones in unsigned order: for 4 bytes, -1 goes from
      // FFFFFFFF to 7FFFFFFF and 0 becomes 80000000.
      if (c.Codage == TypeCodage::Signe) v ^= uint64_t{1} << (8 * c.Taille - 1);
      // The heaviest byte goes first, so that a comparison byte by byte decides as the numbers
      // would: 256 gives 01 00 and 255 gives 00 FF on two bytes.
      for (int decalage = 8 * (c.Taille - 1); decalage >= 0; decalage -= 8)
        ACle.push_back(static_cast<uint8_t>(v >> decalage));
      break;
    }
    }
    // Inverted bytes sort in reverse: 05 and 07 become FA and F8, so 7 now comes first.
    if (c.Inverse)
      for (size_t i = debut; i < ACle.size(); ++i) ACle[i] = static_cast<uint8_t>(~ACle[i]);
  }
  return true;
}

String TypeComparateur::ToString() const {
  if (!FField) return u"(nil)";
  // Writes the descending mark as CreerDepuisChamps reads it; the "^" of a text field is not
  // shown.
  return (FInverse ? u"!" : u"") + FField->FNomChamp;
}

struct TComparateurChamps::TSpecialisations {
  template <class T> static int32_t Ordre(const void* A, const void* B, int32_t AOffset) {
    T a, b;
    std::memcpy(&a, static_cast<const std::byte*>(A) + AOffset, sizeof a);
    std::memcpy(&b, static_cast<const std::byte*>(B) + AOffset, sizeof b);
    // Gives -1, 0 or 1 without subtracting the values, which could overflow for distant integers.
    return (b < a) - (a < b);
  }
  // The level is ignored: with one field, the first field and the whole key are the same.
  template <class T> static int32_t Un(const TComparateurChamps& C, const void* A, const void* B, int32_t) {
    return Ordre<T>(A, B, C.FOffsets[0]) * C.FSens[0];
  }
  template <class T1, class T2>
  static int32_t Deux(const TComparateurChamps& C, const void* A, const void* B, int32_t ANiveau) {
    // The second field is read only when the first ones are equal. The direction, 1 or -1, turns
    // the result for a descending field.
    if (const int32_t r = Ordre<T1>(A, B, C.FOffsets[0])) return r * C.FSens[0];
    // Level 1 stops at the first field; any other level, 0 and below included, goes on to the
    // second.
    if (ANiveau == 1) return 0;
    return Ordre<T2>(A, B, C.FOffsets[1]) * C.FSens[1];
  }
  // The comparison of a key whose first field is of type T1, by the kind
  // (EntierConnu) of its second, if any.
  template <class T1> static TComparaison Choisir(uint8_t ASecond, bool AUnSeul) {
    // Tested before ASecond, which is 0 when there is no second field and would otherwise lead to
    // a null answer.
    if (AUnSeul) return &Un<T1>;
    switch (ASecond) {
      case 1: return &Deux<T1, uint8_t>;
      case 2: return &Deux<T1, uint16_t>;
      case 4: return &Deux<T1, uint32_t>;
      case EntierSigne | 4: return &Deux<T1, int32_t>;
      case EntierSigne | 8: return &Deux<T1, int64_t>;
      default: return nullptr;
    }
  }
};

void TComparateurChamps::Specialiser() {
  // Set first, so that every way out of this method leaves a usable comparison: keys of three
  // fields or more, and fields that are not known integers, stay with the general one.
  FComparaison = &ComparaisonGenerale;
  if (FNbChamps < 1 || FNbChamps > 2 || FComparateurs.size() != static_cast<size_t>(FNbChamps)) return;
  for (int32_t i = 0; i < FNbChamps; ++i) {
    FOffsets[i] = FComparateurs[i].FOffset;
    FSens[i] = FComparateurs[i].FInverse ? -1 : 1;
  }
  const uint8_t second = FNbChamps == 2 ? FComparateurs[1].FEntier : 0;
  const bool unSeul = FNbChamps == 1;
  TComparaison c = nullptr;
  switch (FComparateurs[0].FEntier) {
    case 1: c = TSpecialisations::Choisir<uint8_t>(second, unSeul); break;
    case 2: c = TSpecialisations::Choisir<uint16_t>(second, unSeul); break;
    case 4: c = TSpecialisations::Choisir<uint32_t>(second, unSeul); break;
    case EntierSigne | 4: c = TSpecialisations::Choisir<int32_t>(second, unSeul); break;
    case EntierSigne | 8: c = TSpecialisations::Choisir<int64_t>(second, unSeul); break;
    default: break;
  }
  if (c) FComparaison = c;
}

// Builds the key in the order of the names given. An unknown field or one without a comparer
// raises an exception, so a comparer returned from here has both for each field.
std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisChamps(const std::vector<String>& ANoms,
                                                                          const TInfosChamps& AInfos) {
  auto resultat = std::make_unique<TComparateurChamps>();
  resultat->FComparateurs.resize(ANoms.size());
  for (size_t i = 0; i < ANoms.size(); ++i) {
    String nom = ANoms[i];
    TypeComparateur& cle = resultat->FComparateurs[i];
    // A name may carry two marks: "!" in front for descending order and "^" at the end to ignore
    // accents as well as case. "!Nom^" is stripped to "Nom" before the look-up, and the error
    // messages show the stripped name.
    if (!nom.empty() && nom.front() == u'!') {
      cle.FInverse = true;
      nom.erase(0, 1);
    }
    bool sansAccents = false;
    if (!nom.empty() && nom.back() == u'^') {
      sansAccents = true;
      nom.pop_back();
    }
    cle.FField = AInfos.GetInfoChamp(nom);
    if (!cle.FField) throw EExceptionErreurCreationIndex(Res(RS_ChampIndexInexistant_S), {nom});
    // The "^" has an effect on text fields only; on another type the field's own comparer is kept.
    cle.FComparateur = sansAccents && cle.FField->FTypeKind == TypeGenreType::tkUString
                           ? ComparateurTexteSansCasseNiAccents()
                           : cle.FField->FComparateur;
    cle.FOffset = cle.FField->FOffset;
    if (!cle.FComparateur) throw EExceptionErreurCreationIndex(Res(RS_PasDeComparateurChamp_S), {nom});
    cle.FEntier = EntierConnu(cle.FComparateur.Get());
  }
  resultat->FNbChamps = static_cast<int32_t>(ANoms.size());
  // Must come last: it reads the number of fields and each one's offset, direction and integer
  // code.
  resultat->Specialiser();
  return resultat;
}

std::unique_ptr<TComparateurChamps>
TComparateurChamps::CreerDepuisInfosChamps(const std::vector<TInfoChamp*>& AChamps) {
  auto resultat = std::make_unique<TComparateurChamps>();
  resultat->FComparateurs.resize(AChamps.size());
  for (size_t i = 0; i < AChamps.size(); ++i) {
    TypeComparateur& cle = resultat->FComparateurs[i];
    cle.FField = AChamps[i];
    // A null field keeps its place in the key but stays empty; TEncodeurClesTri::Creer refuses
    // such a key.
    if (!cle.FField) continue;
    cle.FOffset = cle.FField->FOffset;
    // Unlike the creation by names, a field without a comparer raises nothing here, and no
    // direction is set.
    cle.FComparateur = cle.FField->FComparateur;
    cle.FEntier = EntierConnu(cle.FComparateur.Get());
  }
  resultat->FNbChamps = static_cast<int32_t>(AChamps.size());
  resultat->Specialiser();
  return resultat;
}

std::vector<TInfoChamp*> TComparateurChamps::GetChamps() const {
  std::vector<TInfoChamp*> champs;
  // Key order is kept, and an entry without a field comes out as a null pointer.
  for (int32_t i = 0; i < FNbChamps; ++i) champs.push_back(FComparateurs[i].FField);
  return champs;
}

String TComparateurChamps::ToString() const {
  String texte = u"[";
  for (int32_t i = 0; i < FNbChamps; ++i) {
    if (i) texte += u", ";
    texte += FComparateurs[i].ToString();
  }
  return texte + u"]";
}

// Inserts the suffix before the last dot so that an extension survives: "photo.jpg" becomes
// "photo_dupl.jpg", and "a.b.c" becomes "a.b_dupl.c". Without a dot it goes at the end. Applied
// again, it adds a further suffix and so gives yet another text.
String AjouterSuffixeDuplication(const String& ATexte) {
  const size_t point = ATexte.rfind(u'.');
  if (point == String::npos) return ATexte + u"_dupl";
  String texte = ATexte;
  texte.insert(point, u"_dupl");
  return texte;
}

} // namespace Quorlin
