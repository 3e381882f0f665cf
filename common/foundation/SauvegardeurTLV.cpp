#include "common/foundation/SauvegardeurTLV.h"

#include "platform/rtl/Flux.h"

#include <cstring>

namespace Quorlin {

namespace {

constexpr char KEntete[6] = {'T', 'L', 'V', 't', 'l', 'v'};

template <class T> T LireLE(TStream& F) {
  uint8_t o[sizeof(T)];
  F.ReadBuffer(o, sizeof(T));
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(o[i]) << (8 * i);
  T r;
  if constexpr (sizeof(T) == 8) { std::memcpy(&r, &v, 8); }
  else { auto w = static_cast<uint32_t>(v); std::memcpy(&r, &w, sizeof(T)); }
  return r;
}

template <class T> void EcrireLE(TStream& F, T AValeur) {
  uint64_t v = 0;
  std::memcpy(&v, &AValeur, sizeof(T));
  uint8_t o[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) o[i] = static_cast<uint8_t>(v >> (8 * i));
  F.WriteBuffer(o, sizeof(T));
}

// Bytes announced by a length field.  A length beyond the end of the stream
// fails as a short read would, before anything is allocated for it.
std::string LireOctets(TStream& F, int32_t ALongueur) {
  if (ALongueur > F.Size() - F.Position()) throw EReadError(Res(RS_ErreurLectureFlux));
  std::string r(static_cast<size_t>(ALongueur), '\0');
  if (ALongueur > 0) F.ReadBuffer(r.data(), ALongueur);
  return r;
}

void Sauter(TStream& F, int32_t ALongueur) { F.Seek(ALongueur, TSeekOrigin::soCurrent); }

int32_t TailleFixe(TypeTypeProp ATag) {
  switch (ATag) {
    case TypeTypeProp::tvInteger:
    case TypeTypeProp::tvCardinal: return 4;
    case TypeTypeProp::tvBoolean: return 1;
    case TypeTypeProp::tvInt64:
    case TypeTypeProp::tvDouble:
    case TypeTypeProp::tvTDateTime: return 8;
    case TypeTypeProp::tvSet: return 32;
    default: return -1;
  }
}

} // namespace

int32_t TSauvegardeurTLV::Lire(TProprietes* AProps) {
  TStream& f = *FSTream;
  AProps->Vider();
  char entete[6];
  f.ReadBuffer(entete, 6);
  if (std::memcmp(entete, KEntete, 6) != 0) {
    String hexa;
    for (char c : entete) hexa += IntToHex(static_cast<uint8_t>(c), 2);
    throw EExceptionSauvegardeurTLV(Res(RS_HeaderNonRespecte_SS), {u"TLVtlv", hexa});
  }
  int32_t nombre = LireLE<int32_t>(f);
  if (nombre < 0) throw EExceptionSauvegardeurTLV(Res(RS_CorruptionHeader_D), {nombre});
  int32_t ignorees = 0;
  for (int32_t n = 0; n < nombre; ++n) {
    int32_t longueurNom = LireLE<int32_t>(f);
    if (longueurNom <= 0) throw EExceptionSauvegardeurTLV(Res(RS_CorruptionNomVide));
    String nom = U(LireOctets(f, longueurNom));
    uint8_t tag = LireLE<uint8_t>(f);
    int32_t longueur = 0;
    if (tag != static_cast<uint8_t>(TypeTypeProp::tvProprietes)) {
      longueur = LireLE<int32_t>(f);
      if (longueur < 0) throw EExceptionSauvegardeurTLV(Res(RS_CorruptionTailleVide));
    }
    std::unique_ptr<TValeurProp> entree;
    if (tag > static_cast<uint8_t>(TypeTypeProp::tvTDateTime)) {
      Sauter(f, longueur);
      ++ignorees;
      continue;
    }
    auto type = static_cast<TypeTypeProp>(tag);
    switch (type) {
      case TypeTypeProp::tvString:
        entree = TValeurProp::Create(TypeValeurProp(U(LireOctets(f, longueur))));
        break;
      case TypeTypeProp::tvBlob: {
        std::string octets = LireOctets(f, longueur);
        entree = TValeurProp::CreateBlob(octets.data(), longueur);
        break;
      }
      case TypeTypeProp::tvProprietes: {
        entree = TValeurProp::Create(TypeValeurProp(new TProprietes()));
        ignorees += LireTLV(entree->Valeur().VProprietes, &f);
        break;
      }
      default: {
        if (longueur != TailleFixe(type)) {
          // A known tag with the wrong length is skipped whole, not counted.
          Sauter(f, longueur);
          continue;
        }
        switch (type) {
          case TypeTypeProp::tvInteger: entree = TValeurProp::Create(LireLE<int32_t>(f)); break;
          case TypeTypeProp::tvCardinal: entree = TValeurProp::Create(LireLE<uint32_t>(f)); break;
          case TypeTypeProp::tvInt64: entree = TValeurProp::Create(LireLE<int64_t>(f)); break;
          case TypeTypeProp::tvDouble: entree = TValeurProp::Create(LireLE<double>(f)); break;
          case TypeTypeProp::tvTDateTime:
            entree = TValeurProp::Create(TypeValeurProp::DepuisDateTime(LireLE<double>(f)));
            break;
          case TypeTypeProp::tvBoolean: entree = TValeurProp::Create(LireLE<uint8_t>(f) != 0); break;
          case TypeTypeProp::tvSet: {
            TypeByteSet s;
            f.ReadBuffer(s.data(), 32);
            entree = TValeurProp::CreateSet(32, s.data());
            break;
          }
          default: break;
        }
      }
    }
    AProps->SetValeur(nom, std::move(entree), false);
  }
  return ignorees;
}

void TSauvegardeurTLV::Ecrire(TProprietes* AProps) {
  if (!AProps) return;
  TStream& f = *FSTream;
  f.WriteBuffer(KEntete, 6);
  int32_t nombre = AProps->NbProprietes();
  EcrireLE<int32_t>(f, nombre);
  for (int32_t i = 0; i < nombre; ++i) {
    String nom;
    TypeValeurProp v;
    AProps->GetPropNumero(i, nom, v);
    std::string nomUtf8 = U8(nom);
    if (nomUtf8.empty()) throw EExceptionSauvegardeurTLV(Res(RS_EcrireNomVide));
    auto tag = static_cast<uint8_t>(v.TypeProp);
    if (tag > static_cast<uint8_t>(TypeTypeProp::tvTDateTime))
      throw EExceptionSauvegardeurTLV(Res(RS_TagInconnu_D), {static_cast<int32_t>(tag)});
    EcrireLE<int32_t>(f, static_cast<int32_t>(nomUtf8.size()));
    f.WriteBuffer(nomUtf8.data(), static_cast<int64_t>(nomUtf8.size()));
    EcrireLE<uint8_t>(f, tag);
    switch (v.TypeProp) {
      case TypeTypeProp::tvInteger: EcrireLE<int32_t>(f, 4); EcrireLE(f, v.VInteger); break;
      case TypeTypeProp::tvCardinal: EcrireLE<int32_t>(f, 4); EcrireLE(f, v.VCardinal); break;
      case TypeTypeProp::tvInt64: EcrireLE<int32_t>(f, 8); EcrireLE(f, v.VInt64); break;
      case TypeTypeProp::tvDouble: EcrireLE<int32_t>(f, 8); EcrireLE(f, v.VDouble); break;
      case TypeTypeProp::tvTDateTime: EcrireLE<int32_t>(f, 8); EcrireLE(f, v.VTDateTime); break;
      case TypeTypeProp::tvBoolean:
        EcrireLE<int32_t>(f, 1);
        EcrireLE<uint8_t>(f, v.VBoolean ? 1 : 0);
        break;
      case TypeTypeProp::tvString:
        EcrireLE<int32_t>(f, static_cast<int32_t>(v.VString.size()));
        if (!v.VString.empty()) f.WriteBuffer(v.VString.data(), static_cast<int64_t>(v.VString.size()));
        break;
      case TypeTypeProp::tvSet: EcrireLE<int32_t>(f, 32); f.WriteBuffer(v.VSet.data(), 32); break;
      case TypeTypeProp::tvBlob: {
        int32_t taille = v.VBuffer ? std::max(v.VTaille, 0) : 0;
        EcrireLE<int32_t>(f, taille);
        if (taille > 0) f.WriteBuffer(v.VBuffer, taille);
        break;
      }
      case TypeTypeProp::tvProprietes: EcrireTLV(v.VProprietes, &f); break;
    }
  }
}

void TSauvegardeurTLV::Rewind() { FSTream->SetPosition(0); }

int32_t TSauvegardeurTLV::LireTLV(TProprietes* AProps, TStream* AStream) {
  TSauvegardeurTLV s(AStream);
  return s.Lire(AProps);
}

void TSauvegardeurTLV::EcrireTLV(TProprietes* AProps, TStream* AStream) {
  TSauvegardeurTLV s(AStream);
  s.Ecrire(AProps);
}

} // namespace Quorlin
