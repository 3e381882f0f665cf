#include "security/Hachage.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <algorithm>

namespace Quorlin {

namespace {

TBytes Verifier(TBytes AEmpreinte, size_t ALongueur) {
  if (AEmpreinte.size() != ALongueur) throw Exception(Res(RS_TailleHachageInattendue));
  return AEmpreinte;
}

} // namespace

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

TBytes HacherSHA256(const TBytes& AOctets) { return Verifier(HacherOctets(BCRYPT_SHA256_ALG_HANDLE, AOctets), 32); }
TBytes HacherTexteSHA256(StringView ATexte) { return Verifier(HacherTexte(BCRYPT_SHA256_ALG_HANDLE, ATexte), 32); }
TBytes HacherFluxSHA256(TStream& AFlux) { return Verifier(HacherFlux(BCRYPT_SHA256_ALG_HANDLE, AFlux), 32); }
TBytes HacherTamponMD5(const void* ATampon, size_t ALongueur) {
  return Verifier(HacherTampon(BCRYPT_MD5_ALG_HANDLE, ATampon, ALongueur), 16);
}
TBytes HacherMD5(const TBytes& AOctets) { return Verifier(HacherOctets(BCRYPT_MD5_ALG_HANDLE, AOctets), 16); }
TBytes HacherTexteMD5(StringView ATexte) { return Verifier(HacherTexte(BCRYPT_MD5_ALG_HANDLE, ATexte), 16); }
TBytes HacherFluxMD5(TStream& AFlux) { return Verifier(HacherFlux(BCRYPT_MD5_ALG_HANDLE, AFlux), 16); }
TBytes HacherTexteSHA1(StringView ATexte) { return Verifier(HacherTexte(BCRYPT_SHA1_ALG_HANDLE, ATexte), 20); }

bool OctetsIdentiques(const TBytes& A, const TBytes& B) { return A == B; }

String Base64TexteAnsi(StringView ATexte) {
  TBytes ansi = TEncoding::ANSI()->GetBytes(ATexte);
  return Utf8VersChaine(EncoderBase64(ansi.data(), ansi.size()));
}

} // namespace Quorlin
