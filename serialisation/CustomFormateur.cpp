#include "serialisation/CustomFormateur.h"

#include "platform/rtl/Flux.h"
#include "serialisation/ContexteSerialisation.h"
#include "foundation/FinDePortee.h"

#include <cstring>
#include <typeinfo>

namespace Quorlin {

namespace {

// Runs AFin after AAction, also when AAction raises (the failure is then
// passed on).
template <class A, class F> void AvecFin(A&& AAction, F&& AFin) {
  try {
    AAction();
  } catch (...) {
    AFin();
    throw;
  }
  AFin();
}

// The capacity of a memory stream, reached through the member the stream
// keeps its bytes in.
struct TAccesMemoire : TMemoryStream {
  static TBytes TMemoryStream::*Donnees() { return &TAccesMemoire::FDonnees; }
};

const String NomObjet = u"Objet";
const String NomMetaInfo = u"NomMetaInfo";
const String NomNil = u"NIL";

} // namespace

// --- TMethodesParametreesCustomFormateur --------------------------------------

void TMethodesParametreesCustomFormateur::Ecrire(const void* AValeur, TypeOptionsFormateur AOptions,
                                                 const TInfoType& ATypeInfo) {
  FFormateur->Write(AValeur, AOptions, ATypeInfo);
}

void TMethodesParametreesCustomFormateur::Lire(void* AValeur, TypeOptionsFormateur AOptions,
                                               const TInfoType& ATypeInfo) {
  FFormateur->Read(AValeur, AOptions, ATypeInfo);
}

// --- TCustomFormateur ----------------------------------------------------------

TCustomFormateur::TCustomFormateur(TEncoding* AEncodage, TStream* AFlux, bool ALibererFlux)
    : TObjetInterfacable(false),
      FMethodesParametrees(this),
      FLibererFlux(ALibererFlux || !AFlux),
      FFlux(AFlux ? AFlux : new TBytesStream()),
      FEncodage(AEncodage) {}

bool TCustomFormateur::ObtenirInterface(const TGUID& AIID, void** AObjet) {
  if (AIID == IFormatter::IID) {
    auto* p = static_cast<IFormatter*>(this);
    p->_AddRef();
    *AObjet = p;
    return true;
  }
  return TObjetInterfacable::ObtenirInterface(AIID, AObjet);
}

TCustomFormateur::~TCustomFormateur() {
  if (FLibererFlux) delete FFlux;
  FFlux = nullptr;
}

TRef<IContexteSerialisation> TCustomFormateur::Contexte() { return FContexte; }

void TCustomFormateur::SetContexte(IContexteSerialisation* AContexte) { FContexte = AContexte; }

void TCustomFormateur::ErreurEcriture() { throw ERangeError(Res(RS_ErreurEcritureDansFlux)); }

void ErreurLectureDuFlux() { throw EReadError(Res(RS_ErreurLectureDuFlux)); }

void TCustomFormateur::ErreurLecture() { throw ERangeError(Res(RS_ErreurLectureDuFlux)); }

uint64_t TCustomFormateur::LireOrdinal(const void* AValeur, size_t ATaille) {
  switch (ATaille) {
    case 1: { uint8_t v; std::memcpy(&v, AValeur, 1); return v; }
    case 2: { uint16_t v; std::memcpy(&v, AValeur, 2); return v; }
    case 4: { uint32_t v; std::memcpy(&v, AValeur, 4); return v; }
    default: { uint64_t v; std::memcpy(&v, AValeur, 8); return v; }
  }
}

void TCustomFormateur::StockerOrdinal(void* AValeur, size_t ATaille, uint64_t AOrdinal) {
  switch (ATaille) {
    case 1: { auto v = static_cast<uint8_t>(AOrdinal); std::memcpy(AValeur, &v, 1); break; }
    case 2: { auto v = static_cast<uint16_t>(AOrdinal); std::memcpy(AValeur, &v, 2); break; }
    case 4: { auto v = static_cast<uint32_t>(AOrdinal); std::memcpy(AValeur, &v, 4); break; }
    default: std::memcpy(AValeur, &AOrdinal, 8); break;
  }
}

namespace {

// Bit APosition (relative to the image's base) of a set's storage.
bool BitEnsemble(const void* AValeur, size_t ATaille, size_t APosition) {
  if (APosition / 8 >= ATaille) return false;
  return (static_cast<const uint8_t*>(AValeur)[APosition / 8] >> (APosition % 8)) & 1;
}

void FixerBitEnsemble(void* AValeur, size_t ATaille, size_t APosition) {
  if (APosition / 8 >= ATaille) return;
  static_cast<uint8_t*>(AValeur)[APosition / 8] |= static_cast<uint8_t>(1u << (APosition % 8));
}

} // namespace

void TCustomFormateur::Write(const void* AValeur, TypeOptionsFormateur, const TInfoType& ATypeInfo) {
  switch (ATypeInfo.Genre) {
    case TypeGenreType::tkInteger:
      switch (ATypeInfo.Ordinal) {
        case TypeOrdinal::otSByte: EcrireShortInt(*static_cast<const int8_t*>(AValeur)); return;
        case TypeOrdinal::otUByte: EcrireByte(*static_cast<const uint8_t*>(AValeur)); return;
        case TypeOrdinal::otSWord: EcrireSmallInt(*static_cast<const int16_t*>(AValeur)); return;
        case TypeOrdinal::otUWord: EcrireWord(*static_cast<const uint16_t*>(AValeur)); return;
        case TypeOrdinal::otSLong: EcrireInt32(*static_cast<const int32_t*>(AValeur)); return;
        case TypeOrdinal::otULong: EcrireUInt32(*static_cast<const uint32_t*>(AValeur)); return;
      }
      break;
    case TypeGenreType::tkEnumeration: {
      uint64_t ordinal = LireOrdinal(AValeur, ATypeInfo.Taille);
      if (static_cast<int64_t>(ordinal) < ATypeInfo.Min || static_cast<int64_t>(ordinal) > ATypeInfo.Max)
        ErreurEcriture();
      EcrireString(ATypeInfo.NomValeur(static_cast<int64_t>(ordinal)));
      return;
    }
    case TypeGenreType::tkFloat:
      if (ATypeInfo.Reel == TypeReel::ftSingle) EcrireSingle(*static_cast<const float*>(AValeur));
      else if (ATypeInfo.Reel == TypeReel::ftDouble) EcrireDouble(*static_cast<const double*>(AValeur));
      return;
    case TypeGenreType::tkSet: {
      const TInfoType* base = ATypeInfo.Element;
      if (!base) break;
      const int64_t m8 = ATypeInfo.BaseImageEnsemble();
      const size_t taille = ATypeInfo.Taille;
      // Every bit of the storage outside [min, max] is refused, those of the
      // first and last bytes of the image as those beyond it.
      std::vector<int64_t> membres;
      for (size_t p = 0; p < 256 && p / 8 < taille; ++p) {
        if (!BitEnsemble(AValeur, taille, p)) continue;
        int64_t v = m8 + static_cast<int64_t>(p);
        if (v < base->Min || v > base->Max) ErreurEcriture();
        membres.push_back(v);
      }
      EcrireInteger(static_cast<int32_t>(membres.size()));
      for (int64_t v : membres) EcrireString(base->NomValeur(v));
      return;
    }
    case TypeGenreType::tkClassRef:
      EcrireClasse(*static_cast<const TClasse* const*>(AValeur));
      return;
    case TypeGenreType::tkInt64:
      if (ATypeInfo.Min != 0) EcrireInt64(*static_cast<const int64_t*>(AValeur));
      else EcrireUInt64(*static_cast<const uint64_t*>(AValeur));
      return;
    case TypeGenreType::tkUString:
      EcrireString(*static_cast<const String*>(AValeur));
      return;
    default:
      break;
  }
  throw Exception(Res(RS_WriteTypeInconnu_SS), {ClassName(), ATypeInfo.NomGenre()});
}

void TCustomFormateur::Read(void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) {
  const bool tolerante = AOptions.Contient(TypeOptionFormateur::ofLectureTolerante);
  switch (ATypeInfo.Genre) {
    case TypeGenreType::tkInteger:
      switch (ATypeInfo.Ordinal) {
        case TypeOrdinal::otSByte: *static_cast<int8_t*>(AValeur) = LireShortInt(); return;
        case TypeOrdinal::otUByte: *static_cast<uint8_t*>(AValeur) = LireByte(); return;
        case TypeOrdinal::otSWord: *static_cast<int16_t*>(AValeur) = LireSmallInt(); return;
        case TypeOrdinal::otUWord: *static_cast<uint16_t*>(AValeur) = LireWord(); return;
        case TypeOrdinal::otSLong: *static_cast<int32_t*>(AValeur) = LireInt32(); return;
        case TypeOrdinal::otULong: *static_cast<uint32_t*>(AValeur) = LireUInt32(); return;
      }
      break;
    case TypeGenreType::tkEnumeration: {
      int64_t v = ATypeInfo.ValeurDuNom(LireString());
      if (v < ATypeInfo.Min || v > ATypeInfo.Max) {
        if (!tolerante) ErreurLecture();
        v = ATypeInfo.Min;
      }
      StockerOrdinal(AValeur, ATypeInfo.Taille, static_cast<uint64_t>(v));
      return;
    }
    case TypeGenreType::tkFloat:
      if (ATypeInfo.Reel == TypeReel::ftSingle) *static_cast<float*>(AValeur) = LireSingle();
      else if (ATypeInfo.Reel == TypeReel::ftDouble) *static_cast<double*>(AValeur) = LireDouble();
      return;
    case TypeGenreType::tkSet: {
      const TInfoType* base = ATypeInfo.Element;
      if (!base) break;
      const int64_t m8 = ATypeInfo.BaseImageEnsemble();
      std::memset(AValeur, 0, ATypeInfo.Taille);
      int32_t nombre = LireInteger();
      for (int32_t i = 0; i < nombre; ++i) {
        int64_t v = base->ValeurDuNom(LireString());
        if (v < base->Min || v > base->Max) {
          if (!tolerante) ErreurLecture();
          continue;
        }
        int64_t p = v - m8;
        if (p >= 0 && p <= 255) FixerBitEnsemble(AValeur, ATypeInfo.Taille, static_cast<size_t>(p));
      }
      return;
    }
    case TypeGenreType::tkClassRef:
      *static_cast<const TClasse**>(AValeur) = LireClasse();
      return;
    case TypeGenreType::tkInt64:
      if (ATypeInfo.Min != 0) *static_cast<int64_t*>(AValeur) = LireInt64();
      else *static_cast<uint64_t*>(AValeur) = LireUInt64();
      return;
    case TypeGenreType::tkUString:
      *static_cast<String*>(AValeur) = LireString();
      return;
    default:
      break;
  }
  throw Exception(Res(RS_ReadTypeInconnu_SS), {ClassName(), ATypeInfo.NomGenre()});
}

void TCustomFormateur::EcrireMetaInfo(IMetaInfo* AMetaInfo) {
  const String nom = AMetaInfo ? AMetaInfo->GetNom() : NomNil;
  EcrireDebutElement(NomMetaInfo);
  AvecFin([&] { EcrireString(nom); }, [&] { EcrireFinElement(); });
}

TRef<IMetaInfo> TCustomFormateur::LireMetaInfo() {
  LireDebutElement(NomMetaInfo);
  const String nom = LireString();
  LireFinElement();
  if (nom == NomNil) return nullptr;
  TRef<IMetaInfo> meta = TSingletonMetaInfo::GetMetaInfoParNom(nom);
  if (!meta) throw Exception(Res(MetaInfo_RS_MetaInfoIncomplete_S), {nom});
  return meta;
}

void TCustomFormateur::EcrireClasse(const TClasse* AClasse) {
  TVerrouMetaInfo verrou;
  TRef<IMetaInfoClasse> meta = TSingletonMetaInfo::GetMetaInfoClasse(AClasse);
  EcrireMetaInfo(meta.Get());
}

const TClasse* TCustomFormateur::LireClasse() {
  TVerrouMetaInfo verrou;
  TRef<IMetaInfo> meta = LireMetaInfo();
  if (!meta) return nullptr;
  auto metaClasse = Supports<IMetaInfoClasse>(meta);
  if (!metaClasse) throw Exception(Res(RS_PasUneClasse_S), {meta->GetNom()});
  return metaClasse->GetClasse();
}

void TCustomFormateur::EcrireTableauEntiers(const std::vector<int32_t>& AValeur) {
  EcrireInteger(static_cast<int32_t>(AValeur.size()));
  for (int32_t v : AValeur) EcrireInteger(v);
}

// The count comes from the stream: the array grows as values are actually
// read, so a false count fails at the end of the stream instead of
// allocating first.
std::vector<int32_t> TCustomFormateur::LireTableauEntiers() {
  std::vector<int32_t> r;
  const int32_t n = LireInteger();
  for (int32_t i = 0; i < n; ++i) r.push_back(LireInteger());
  return r;
}

void TCustomFormateur::EcrireTableauCardinaux(const std::vector<uint32_t>& AValeur) {
  EcrireInteger(static_cast<int32_t>(AValeur.size()));
  for (uint32_t v : AValeur) EcrireCardinal(v);
}

std::vector<uint32_t> TCustomFormateur::LireTableauCardinaux() {
  std::vector<uint32_t> r;
  const int32_t n = LireInteger();
  for (int32_t i = 0; i < n; ++i) r.push_back(LireCardinal());
  return r;
}

void TCustomFormateur::EcrireObjet(IInterface* AObjet, TypeClasseFormatSerialisation AFormat) {
  if (!AFormat) AFormat = TFSTout::ClasseFormat();
  EcrireDebutElement(NomObjet);
  AvecFin(
      [&] {
        if (!AObjet) {
          EcrireMetaInfo(nullptr);
          return;
        }
        auto avecMetaInfo = Supports<IAvecMetaInfoClasse>(AObjet);
        if (!avecMetaInfo) throw Exception(Res(RS_SansIAvecMetaInfoClasse));
        {
          TVerrouMetaInfo verrou;
          TRef<IMetaInfoClasse> meta = avecMetaInfo->GetMetaInfoClasse();
          EcrireMetaInfo(meta.Get());
        }
        AFormat->Serialiser(AObjet, this);
      },
      [&] { EcrireFinElement(); });
}

TObjet* TCustomFormateur::LireObjetInterne(TypeClasseFormatSerialisation AFormat, TRef<IInterface>* AInterface) {
  if (!AFormat) AFormat = TFSTout::ClasseFormat();
  if (FProfondeurLecture >= ProfondeurMaxObjets) throw EReadError(Res(RS_ErreurLectureDuFlux));
  ++FProfondeurLecture;
  TFinDePortee sortie([this] { --FProfondeurLecture; });

  LireDebutElement(NomObjet);
  TObjet* objet = nullptr;
  {
    TVerrouMetaInfo verrou;
    TRef<IMetaInfo> meta = LireMetaInfo();
    if (meta) {
      auto instanciateur = Supports<IInstanciateur>(meta);
      if (!instanciateur) throw Exception(Res(RS_PasDInstanciateur_S), {meta->GetNom()});
      objet = instanciateur->CreerObjet();
    }
  }
  if (objet) {
    IInterface* i = InterfaceDeObjet(objet);
    if (!i) {
      LibererObjet(objet);
      throw Exception(Res(RS_ObjetsInterfacablesSeulement));
    }
    // The object is held while its members are read, so that one freed on
    // its last release survives the references its readers take and drop.  A
    // caller that wants the interface keeps that reference; otherwise it is
    // dropped without freeing, and the caller owns the object.
    auto* interfacable = AInterface ? nullptr : dynamic_cast<TObjetInterfacable*>(objet);
    // Read as an interface, nobody owns it but its references, even when its
    // class is not freed on its last release by default.
    if (AInterface) {
      if (auto* partage = dynamic_cast<TObjetInterfacable*>(objet)) partage->ConfierAuxReferences();
      *AInterface = i;
    } else if (interfacable) {
      interfacable->_AddRef();
    }
    try {
      AFormat->Deserialiser(i, this);
      LireFinElement();
    } catch (...) {
      if (AInterface) {
        *AInterface = nullptr;
      } else {
        if (interfacable) interfacable->RelacherSansLiberer();
        LibererObjet(objet);
      }
      throw;
    }
    if (interfacable) interfacable->RelacherSansLiberer();
  } else {
    LireFinElement();
  }
  return objet;
}

TRef<IInterface> TCustomFormateur::LireInterface(TypeClasseFormatSerialisation AFormat) {
  TRef<IInterface> i;
  LireObjetInterne(AFormat, &i);
  return i;
}

TObjet* TCustomFormateur::LireObjet(TypeClasseFormatSerialisation AFormat) {
  return LireObjetInterne(AFormat, nullptr);
}

void TCustomFormateur::EcrireException(TObjet* AException, TypeClasseFormatSerialisation AFormat) {
  if (!AException) {
    EcrireObjet(nullptr, AFormat);
    return;
  }
  IInterface* i = InterfaceDeObjet(AException);
  if (!i) throw Exception(Res(RS_SansIInterface_S), {String(AException->ClassName())});
  EcrireObjet(i, AFormat);
}

void TCustomFormateur::Reserver(int64_t ATaille) {
  if (ATaille <= 0) return;
  // Called before every array written: the usual streams are told apart by
  // their exact class before asking the run time to walk the hierarchy.
  const std::type_info& classe = typeid(*FFlux);
  auto* memoire = classe == typeid(TBytesStream) || classe == typeid(TMemoryStream)
                      ? static_cast<TMemoryStream*>(FFlux)
                      : dynamic_cast<TMemoryStream*>(FFlux);
  if (!memoire) return;
  TBytes& octets = memoire->*TAccesMemoire::Donnees();
  const int64_t voulu = memoire->Position() + ATaille;
  if (voulu > static_cast<int64_t>(octets.capacity())) octets.reserve(static_cast<size_t>(voulu));
}

} // namespace Quorlin
