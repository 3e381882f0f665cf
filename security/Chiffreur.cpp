#include "security/Chiffreur.h"

#include "security/Hachage.h"

#include <cstring>

namespace Quorlin {

namespace {
// A negative length from a caller is a programming error that must not reach
// the library as a huge unsigned count.
size_t Longueur(int32_t ALongueur) {
  if (ALongueur < 0) throw EExceptionChiffrement();
  return static_cast<size_t>(ALongueur);
}

// Key material copied out is overwritten before it is freed.
struct TSecret {
  TBytes Octets;
  ~TSecret() { EffacerSecret(Octets.data(), Octets.size()); }
};
} // namespace

// --- TChiffreur --------------------------------------------------------------------

TBytes TChiffreur::Chiffrer(const TBytes& AOctets) {
  return ChiffrerTampon(AOctets.data(), static_cast<int32_t>(AOctets.size()));
}

bool TChiffreur::TenterDechiffrer(const TBytes& AOctets, TBytes& AResultat) {
  return TenterDechiffrerTampon(AOctets.data(), static_cast<int32_t>(AOctets.size()), AResultat);
}

TBytes TChiffreur::DechiffrerTampon(const void* ATampon, int32_t ALongueur) {
  if (!PeutDechiffrer()) throw Exception(Res(RS_DechiffrementImpossible));
  TBytes r;
  if (!TenterDechiffrerTampon(ATampon, ALongueur, r)) throw EExceptionChiffrement();
  return r;
}

TBytes TChiffreur::Dechiffrer(const TBytes& AOctets) {
  return DechiffrerTampon(AOctets.data(), static_cast<int32_t>(AOctets.size()));
}

bool TChiffreur::EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  TBytes r;
  return TenterDechiffrer(AChiffre, r) && r == AClair;
}

void TChiffreur::VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  if (!EstChiffrementDe(AClair, AChiffre)) throw EExceptionChiffrement();
}

// --- TChiffreurSymetriqueCng ----------------------------------------------------------

TChiffreurSymetriqueCng::TChiffreurSymetriqueCng(TypeHandleAlgo AAlgo, const TBytes& ACle, const TBytes& AVecteur,
                                                 int32_t ATailleBloc)
    : TChiffreurSymetriqueCng(AAlgo, ACle.data(), ACle.size(), AVecteur.empty() ? nullptr : AVecteur.data(),
                              !AVecteur.empty() && AVecteur.size() != static_cast<size_t>(ATailleBloc) ? -1
                                                                                                      : ATailleBloc) {}

TChiffreurSymetriqueCng::TChiffreurSymetriqueCng(TypeHandleAlgo AAlgo, const uint8_t* ACle, size_t ALongueurCle,
                                                 const uint8_t* AVecteur, int32_t ATailleBloc)
    : FTailleBloc(ATailleBloc) {
  if (ATailleBloc <= 0 || ATailleBloc > TailleBlocMax) throw EExceptionChiffrement();
  if (AVecteur) std::memcpy(FVecteurInitial, AVecteur, static_cast<size_t>(ATailleBloc));
  FCle.emplace(ResoudreHandleBCrypt(AAlgo), ACle, ALongueurCle);
  if (FCle->TailleBloc() != static_cast<uint32_t>(ATailleBloc)) throw EExceptionChiffrement();
}

TChiffreurSymetriqueCng::~TChiffreurSymetriqueCng() = default;

TBytes TChiffreurSymetriqueCng::ChiffrerTampon(const void* ATampon, int32_t ALongueur) {
  size_t n = Longueur(ALongueur);
  size_t b = static_cast<size_t>(FTailleBloc);
  // Padding always adds 1 to b bytes: a whole number of blocks gains one.
  TBytes r(b * (n / b + 1));
  ChiffrerDans(ATampon, n, r.data());
  return r;
}

size_t TChiffreurSymetriqueCng::ChiffrerDans(const void* ATampon, size_t ALongueur, uint8_t* ASortie) {
  size_t b = static_cast<size_t>(FTailleBloc);
  size_t c = b * (ALongueur / b + 1);
  std::memcpy(FVecteurCourant, FVecteurInitial, b);
  if (FCle->Chiffrer(ATampon, ALongueur, FVecteurCourant, ASortie) != c) throw EExceptionChiffrement();
  return c;
}

bool TChiffreurSymetriqueCng::TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) {
  AResultat.clear();
  if (ALongueur < 0) return false;
  std::memcpy(FVecteurCourant, FVecteurInitial, static_cast<size_t>(FTailleBloc));
  TBytes r(static_cast<size_t>(ALongueur) + static_cast<size_t>(FTailleBloc));
  size_t ecrits = 0;
  if (!FCle->Dechiffrer(ATampon, static_cast<size_t>(ALongueur), FVecteurCourant, r.data(), ecrits))
    return false;
  r.resize(ecrits);
  AResultat = std::move(r);
  return true;
}

// --- Factories ---------------------------------------------------------------------------

TRef<IChiffreur> CreerChiffreurSymetrique(TypeHandleAlgo AAlgo, const TBytes& ACle, const TBytes& AVecteur,
                                          int32_t ATailleBloc) {
  // One implementation serves with or without a vector: the library has no
  // second interface to fall back on.
  return TRef<IChiffreur>(Nouveau<TChiffreurSymetriqueCng>(AAlgo, ACle, AVecteur, ATailleBloc));
}

TRef<IChiffreur> CreerChiffreurAesCbc(const TBytes& ACle, const TBytes& AVecteur) {
  return CreerChiffreurSymetrique(BCRYPT_AES_CBC_ALG_HANDLE, ACle, AVecteur, 16);
}

TRef<IChiffreur> CreerChiffreur3DesCbc(const TBytes& ACle, const TBytes& AVecteur) {
  return CreerChiffreurSymetrique(BCRYPT_3DES_CBC_ALG_HANDLE, ACle, AVecteur, 8);
}

TRef<IChiffreur> CreerChiffreurAesDepuisOctets(const TBytes& ASecret) {
  return CreerChiffreurAesDepuisTampon(ASecret.data(), ASecret.size());
}

TRef<IChiffreur> CreerChiffreurAesDepuisTampon(const void* ASecret, size_t ALongueur) {
  // The digest's first 32 bytes are the key, the last 16 the vector.
  TEmpreinteSHA384 d;
  HacherSHA384Dans(ASecret, ALongueur, d);
  struct TEffacement {
    TEmpreinteSHA384& Octets;
    ~TEffacement() { EffacerSecret(Octets.data(), Octets.size()); }
  } effacement{d};
  return TRef<IChiffreur>(Nouveau<TChiffreurSymetriqueCng>(BCRYPT_AES_CBC_ALG_HANDLE, d.data(), 32, d.data() + 32, 16));
}

TRef<IChiffreur> CreerChiffreurAesDepuisMotDePasse(StringView ASecret) {
  std::string utf8 = ChaineVersUtf8(ASecret);
  struct TEffacement {
    std::string& Texte;
    ~TEffacement() { EffacerSecret(Texte.data(), Texte.size()); }
  } effacement{utf8};
  return CreerChiffreurAesDepuisTampon(utf8.data(), utf8.size());
}

TRef<IChiffreur> CreerChiffreurAesAleatoire() {
  TSecret cle{OctetsAleatoires(32)};
  return CreerChiffreurAesCbc(cle.Octets, OctetsAleatoires(16));
}

void RemplirOctetsAleatoires(void* ATampon, size_t ALongueur) { RemplirAleatoireCrypto(ATampon, ALongueur); }

TBytes OctetsAleatoires(int32_t ANombre) {
  if (ANombre <= 0) return {};
  TBytes r(static_cast<size_t>(ANombre));
  RemplirOctetsAleatoires(r.data(), r.size());
  return r;
}

} // namespace Quorlin
