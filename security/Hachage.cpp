#include "security/Hachage.h"

#include "foundation/EntitesSgml.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <openssl/sha.h>

#include <algorithm>

namespace Quorlin {

namespace {

TBytes Verifier(TBytes AEmpreinte, size_t ALongueur) {
  if (AEmpreinte.size() != ALongueur) throw Exception(Res(RS_TailleHachageInattendue));
  return AEmpreinte;
}

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace DetailHachageSHA256 {

// The context of the thread, reset after each digest.  SHA-256's own
// functions, not a digest context: these digests sit on the path of every
// login (the login's digests, the password's fingerprint), and a digest
// context of OpenSSL 3.0 makes and frees its state anew at every start,
// which costs as much as hashing a short text.  They are deprecated since
// OpenSSL 3.0 but give the same digest.
class TContexteSHA256 {
public:
  TContexteSHA256() = default;
  ~TContexteSHA256() { EffacerSecret(&FEtat, sizeof FEtat); }
  TContexteSHA256(const TContexteSHA256&) = delete;
  TContexteSHA256& operator=(const TContexteSHA256&) = delete;

  // Before the first input of a digest.
  void Preparer() {
    if (!FPret && !Reinitialiser()) LeverErreurCrypto(RS_EchecHachage_DSS, u"SHA256_Init");
  }
  void Ajouter(const void* ADonnees, size_t ALongueur) {
    if (ALongueur && !SHA256_Update(&FEtat, ADonnees, ALongueur)) {
      FPret = false;
      LeverErreurCrypto(RS_EchecHachage_DSS, u"SHA256_Update");
    }
  }
  // The state is reset at once, so that the context does not keep what the
  // last input made of it until the next digest.
  void Terminer(TEmpreinteSHA256& AEmpreinte) {
    const bool termine = SHA256_Final(AEmpreinte.data(), &FEtat);
    Reinitialiser();
    if (!termine) LeverErreurCrypto(RS_EchecHachage_DSS, u"SHA256_Final");
  }

private:
  bool Reinitialiser() {
    FPret = SHA256_Init(&FEtat);
    return FPret;
  }

  SHA256_CTX FEtat{};
  bool FPret = false;
};

TContexteSHA256& ContexteSHA256() {
  thread_local TContexteSHA256 contexte;
  contexte.Preparer();
  return contexte;
}

// The UTF-8 encoder of ChaineVersUtf8, into a buffer hashed when full.
class TTexteVersSHA256 {
public:
  explicit TTexteVersSHA256(TContexteSHA256& AContexte) : FContexte(AContexte) {}
  ~TTexteVersSHA256() { EffacerSecret(FTampon, sizeof FTampon); }
  TTexteVersSHA256(const TTexteVersSHA256&) = delete;
  TTexteVersSHA256& operator=(const TTexteVersSHA256&) = delete;

  void Ajouter(StringView ATexte) {
    for (size_t i = 0; i < ATexte.size(); ++i) {
      char32_t point = ATexte[i];
      if (point >= 0xD800 && point <= 0xDBFF && i + 1 < ATexte.size() && ATexte[i + 1] >= 0xDC00 &&
          ATexte[i + 1] <= 0xDFFF) {
        point = 0x10000 + ((point - 0xD800) << 10) + (ATexte[i + 1] - 0xDC00);
        ++i;
      } else if (point >= 0xD800 && point <= 0xDFFF) {
        point = 0xFFFD;
      }
      if (FLongueur + 4 > sizeof FTampon) Vider();
      if (point < 0x80) {
        FTampon[FLongueur++] = static_cast<uint8_t>(point);
      } else if (point < 0x800) {
        FTampon[FLongueur++] = static_cast<uint8_t>(0xC0 | (point >> 6));
        FTampon[FLongueur++] = static_cast<uint8_t>(0x80 | (point & 0x3F));
      } else if (point < 0x10000) {
        FTampon[FLongueur++] = static_cast<uint8_t>(0xE0 | (point >> 12));
        FTampon[FLongueur++] = static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F));
        FTampon[FLongueur++] = static_cast<uint8_t>(0x80 | (point & 0x3F));
      } else {
        FTampon[FLongueur++] = static_cast<uint8_t>(0xF0 | (point >> 18));
        FTampon[FLongueur++] = static_cast<uint8_t>(0x80 | ((point >> 12) & 0x3F));
        FTampon[FLongueur++] = static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F));
        FTampon[FLongueur++] = static_cast<uint8_t>(0x80 | (point & 0x3F));
      }
    }
  }
  void Vider() {
    FContexte.Ajouter(FTampon, FLongueur);
    FLongueur = 0;
  }

private:
  TContexteSHA256& FContexte;
  uint8_t FTampon[256];
  size_t FLongueur = 0;
};

// SHA-384's own functions likewise, on a state of the call's own, wiped
// after use (making it costs less than resetting a kept one).
void HacherSHA384(const void* ATampon, size_t ALongueur, uint8_t* ASortie) {
  SHA512_CTX etat;
  const bool ok = SHA384_Init(&etat) && (!ALongueur || SHA384_Update(&etat, ATampon, ALongueur)) &&
                  SHA384_Final(ASortie, &etat);
  EffacerSecret(&etat, sizeof etat);
  if (!ok) LeverErreurCrypto(RS_EchecHachage_DSS, u"SHA384_Final");
}

} // namespace DetailHachageSHA256

#pragma GCC diagnostic pop

uint32_t LongueurEmpreinte(TypeHandleAlgo AAlgo) { return LongueurEmpreinteAlgo(ResoudreHandleBCrypt(AAlgo)); }

TBytes HacherTampon(TypeHandleAlgo AAlgo, const void* ATampon, size_t ALongueur) {
  TypeHandleAlgo algo = ResoudreHandleBCrypt(AAlgo);
  TBytes r(LongueurEmpreinteAlgo(algo));
  HacherEnUneFois(algo, ATampon, ALongueur, r.data(), static_cast<uint32_t>(r.size()));
  return r;
}

TBytes HacherOctets(TypeHandleAlgo AAlgo, const TBytes& AOctets) {
  return HacherTampon(AAlgo, AOctets.data(), AOctets.size());
}

TBytes HacherTexte(TypeHandleAlgo AAlgo, StringView ATexte) {
  std::string utf8 = ChaineVersUtf8(ATexte);
  return HacherTampon(AAlgo, utf8.data(), utf8.size());
}

TBytes HacherFlux(TypeHandleAlgo AAlgo, TStream& AFlux) {
  TypeHandleAlgo algo = ResoudreHandleBCrypt(AAlgo);
  int64_t taille = AFlux.Size();
  if (auto* memoire = dynamic_cast<TMemoryStream*>(&AFlux))
    return HacherTampon(algo, memoire->Memory(), static_cast<size_t>(taille));

  TBytes r(LongueurEmpreinteAlgo(algo));
  TEmpreinteEnCours empreinte(algo);
  {
    TGardePositionFlux garde(AFlux);
    AFlux.SetPosition(0);
    TBytes morceau(static_cast<size_t>(std::min<int64_t>(taille, TailleMorceauHachageFlux)));
    for (int64_t reste = taille; reste > 0;) {
      int64_t n = std::min<int64_t>(reste, TailleMorceauHachageFlux);
      AFlux.ReadBuffer(morceau.data(), n);
      empreinte.Ajouter(morceau.data(), static_cast<size_t>(n));
      reste -= n;
    }
    garde.Restaurer();
  }
  empreinte.Terminer(r.data(), static_cast<uint32_t>(r.size()));
  return r;
}

TBytes HacherSHA256(const TBytes& AOctets) {
  TEmpreinteSHA256 empreinte;
  HacherSHA256Dans(AOctets.data(), AOctets.size(), empreinte);
  return TBytes(empreinte.begin(), empreinte.end());
}
TBytes HacherTexteSHA256(StringView ATexte) {
  TEmpreinteSHA256 empreinte;
  HacherTextesSHA256Dans({ATexte}, empreinte);
  return TBytes(empreinte.begin(), empreinte.end());
}
TBytes HacherFluxSHA256(TStream& AFlux) { return Verifier(HacherFlux(BCRYPT_SHA256_ALG_HANDLE, AFlux), 32); }
TBytes HacherTamponMD5(const void* ATampon, size_t ALongueur) {
  return Verifier(HacherTampon(BCRYPT_MD5_ALG_HANDLE, ATampon, ALongueur), 16);
}
TBytes HacherMD5(const TBytes& AOctets) { return Verifier(HacherOctets(BCRYPT_MD5_ALG_HANDLE, AOctets), 16); }
TBytes HacherTexteMD5(StringView ATexte) { return Verifier(HacherTexte(BCRYPT_MD5_ALG_HANDLE, ATexte), 16); }
TBytes HacherFluxMD5(TStream& AFlux) { return Verifier(HacherFlux(BCRYPT_MD5_ALG_HANDLE, AFlux), 16); }
TBytes HacherTexteSHA1(StringView ATexte) { return Verifier(HacherTexte(BCRYPT_SHA1_ALG_HANDLE, ATexte), 20); }

void HacherSHA256Dans(const void* ATampon, size_t ALongueur, TEmpreinteSHA256& AEmpreinte) {
  DetailHachageSHA256::TContexteSHA256& contexte = DetailHachageSHA256::ContexteSHA256();
  contexte.Ajouter(ATampon, ALongueur);
  contexte.Terminer(AEmpreinte);
}

void HacherTextesSHA256Dans(std::initializer_list<StringView> ATextes, TEmpreinteSHA256& AEmpreinte) {
  DetailHachageSHA256::TContexteSHA256& contexte = DetailHachageSHA256::ContexteSHA256();
  DetailHachageSHA256::TTexteVersSHA256 utf8(contexte);
  for (StringView texte : ATextes) utf8.Ajouter(texte);
  utf8.Vider();
  contexte.Terminer(AEmpreinte);
}

void HacherSHA384Dans(const void* ATampon, size_t ALongueur, TEmpreinteSHA384& AEmpreinte) {
  DetailHachageSHA256::HacherSHA384(ATampon, ALongueur, AEmpreinte.data());
}

String EmpreinteIdentifiant(const TGUID& AIdentifiant) {
  TEmpreinteSHA256 empreinte;
  const String texte = AIdentifiant.EnChaine();
  HacherTextesSHA256Dans({texte}, empreinte);
  return TamponVersHexa(empreinte.data(), 4, false);
}

bool OctetsIdentiques(const TBytes& A, const TBytes& B) { return A == B; }

String Base64TexteAnsi(StringView ATexte) {
  TBytes ansi = TEncoding::ANSI()->GetBytes(ATexte);
  return Utf8VersChaine(EncoderBase64(ansi.data(), ansi.size()));
}

} // namespace Quorlin
