#include "database/tables/SingletonInfosGlobales.h"

#include "foundation/DictionnaireObjetParClasse.h"

namespace Quorlin {

void ThrowDoublonInfosGlobales() { throw EListError(Res(RS_DoublonsNonAutorises)); }

TRef<IComparateurNonType> ComparateurDeFonction(TypeFoncComparaisonNonType AFonction) {
  return TRef<IComparateurNonType>(Nouveau<TComparateurNonTypeFoncComparaison>(AFonction));
}

// TDateTime is double in this port: one type identity, so the Double rows
// stand for dates too (same total order, same eight bytes in binary).
void TInfosGlobalesComparateurs::Enregistrements(TypeDictionnaire& D) {
  Enregistrer(D, InfoType<uint32_t>(), ComparateurDeFonction(&TBaseComparer::ComparerCardinal));
  Enregistrer(D, InfoType<bool>(), ComparateurDeFonction(&TBaseComparer::ComparerBoolean));
  Enregistrer(D, InfoType<int32_t>(), ComparateurDeFonction(&TBaseComparer::ComparerInteger));
  Enregistrer(D, InfoType<double>(), ComparateurDeFonction(&TBaseComparer::ComparerDouble));
  Enregistrer(D, InfoType<uint16_t>(), ComparateurDeFonction(&TBaseComparer::ComparerWord));
  Enregistrer(D, InfoType<char16_t>(), ComparateurDeFonction(&TBaseComparer::ComparerChar));
  Enregistrer(D, InfoType<int64_t>(), ComparateurDeFonction(&TBaseComparer::ComparerInt64));
  Enregistrer(D, InfoType<TGUID>(), ComparateurDeFonction(&TBaseComparer::ComparerTGUID));
}

namespace {

TypeFoncComparaisonNonType ComparaisonEnsemble(int32_t ATaille) {
  switch (ATaille) {
    case 1: return &TBaseComparer::ComparerByte;
    case 2: return &TBaseComparer::ComparerEnsembleDeuxOctets;
    case 4: return &TBaseComparer::ComparerEnsembleQuatreOctets;
    case 5: return &TBaseComparer::ComparerEnsembleCinqOctets;
    case 6: return &TBaseComparer::ComparerEnsembleSixOctets;
    case 7: return &TBaseComparer::ComparerEnsembleSeptOctets;
    case 8: return &TBaseComparer::ComparerEnsembleHuitOctets;
    case 9: return &TBaseComparer::ComparerEnsembleNeufOctets;
    default: return nullptr;
  }
}

} // namespace

TRef<IComparateurNonType> TInfosGlobalesComparateurs::CalculerInfo(const TInfoType* AType, int32_t ATaille) {
  if (!AType) return nullptr;
  if (auto decl = LireDefaultComparer(*AType)) return decl->Comparateur();
  switch (AType->Genre) {
    case TypeGenreType::tkInteger:
      if (ATaille == 4) return ComparateurDeFonction(&TBaseComparer::ComparerInteger);
      if (ATaille == 2) return ComparateurDeFonction(&TBaseComparer::ComparerWord);
      if (ATaille == 1) return ComparateurDeFonction(&TBaseComparer::ComparerByte);
      return nullptr;
    case TypeGenreType::tkChar:
      return ComparateurDeFonction(&TBaseComparer::ComparerAnsiChar);
    case TypeGenreType::tkEnumeration:
      if (ATaille == 1) return ComparateurDeFonction(&TBaseComparer::ComparerByte);
      if (ATaille == 2) return ComparateurDeFonction(&TBaseComparer::ComparerWord);
      return nullptr;
    case TypeGenreType::tkFloat:
      // Narrower or wider reals get none: no record of the engine has one.
      return ATaille == 8 ? ComparateurDeFonction(&TBaseComparer::ComparerDouble) : nullptr;
    case TypeGenreType::tkSet:
      if (ATaille <= 0) return nullptr;
      if (auto f = ComparaisonEnsemble(ATaille)) return ComparateurDeFonction(f);
      return TRef<IComparateurNonType>(Nouveau<TComparateurEnsemble>(static_cast<uint32_t>(ATaille)));
    case TypeGenreType::tkClass:
      return ComparateurDeFonction(&TBaseComparer::ComparerTObject);
    case TypeGenreType::tkUString:
      return ComparateurDeFonction(&TBaseComparer::ComparerTexte);
    default:
      return nullptr;
  }
}

void TInfosGlobalesSerialiseurs::Enregistrements(TypeDictionnaire& D) {
  Enregistrer(D, InfoType<uint32_t>(), &TBaseSerialiseur::SerialiserCardinal);
  Enregistrer(D, InfoType<bool>(), &TBaseSerialiseur::SerialiserBool);
  Enregistrer(D, InfoType<int32_t>(), &TBaseSerialiseur::SerialiserInteger);
  Enregistrer(D, InfoType<double>(), &TBaseSerialiseur::SerialiserDouble);
  Enregistrer(D, InfoType<uint16_t>(), &TBaseSerialiseur::SerialiserWord);
  Enregistrer(D, InfoType<char16_t>(), &TBaseSerialiseur::SerialiserChar);
  Enregistrer(D, InfoType<String>(), &TBaseSerialiseur::SerialiserString);
}

TSerialiseur TInfosGlobalesSerialiseurs::CalculerInfo(const TInfoType* AType, int32_t ATaille) {
  if (!AType) return nullptr;
  if (auto decl = LireDefaultSerializer(*AType)) return decl->Serialisateur();
  switch (AType->Genre) {
    case TypeGenreType::tkInteger:
      // Each width moves through the formatter's operation of that width, so
      // that the value read back is the value written.
      switch (ATaille) {
        case 4: return &TBaseSerialiseur::SerialiserInteger;
        case 2: return AType->Ordinal == TypeOrdinal::otSWord ? &TBaseSerialiseur::SerialiserSmallInt
                                                              : &TBaseSerialiseur::SerialiserWord;
        case 1: return AType->Ordinal == TypeOrdinal::otSByte ? &TBaseSerialiseur::SerialiserShortInt
                                                              : &TBaseSerialiseur::SerialiserByte;
        default: return nullptr;
      }
    case TypeGenreType::tkFloat:
      if (ATaille == 8) return &TBaseSerialiseur::SerialiserDouble;
      if (ATaille == 4) return &TBaseSerialiseur::SerialiserSingle;
      return nullptr;
    case TypeGenreType::tkUString:
      return &TBaseSerialiseur::SerialiserString;
    default:
      return nullptr;
  }
}

TClassStringReprDecl TInfosGlobalesStringRepr::CalculerInfo(const TInfoType* AType, int32_t) {
  if (!AType) return nullptr;
  auto decl = LireDefaultStringRepr(*AType);
  return decl ? decl->StringRepr() : nullptr;
}

TRef<IComparateurNonType> ComparateurDuType(const TInfoType* AType, int32_t ATaille) {
  return TInfosGlobalesComparateurs::GetInfo(AType, ATaille);
}

TSerialiseur SerialiseurDuType(const TInfoType* AType, int32_t ATaille) {
  return TInfosGlobalesSerialiseurs::GetInfo(AType, ATaille);
}

TClassStringReprDecl StringReprDuType(const TInfoType* AType, int32_t ATaille) {
  return TInfosGlobalesStringRepr::GetInfo(AType, ATaille);
}

} // namespace Quorlin
