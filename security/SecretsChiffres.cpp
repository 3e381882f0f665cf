#include "security/SecretsChiffres.h"

#include "platform/crypto/CleFichier.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Chaine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace Quorlin {

namespace {

String Variable(const char* ANom) {
  const char* v = std::getenv(ANom);
  String r = v ? Utf8VersChaine(v) : String();
  r = r.substr(0, r.find(u':'));  // systemd lists several folders with ':'
  return !r.empty() && r[0] == u'/' ? r : String();
}

String AvecSeparateur(String ADossier) {
  if (!ADossier.empty() && ADossier.back() != u'/') ADossier += u'/';
  return ADossier;
}

bool DecoderBase64Strict(StringView ATexte, TBytes& AOctets) {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (ATexte.size() % 4 != 0) return false;
  uint32_t accumulateur = 0;
  int bits = 0;
  size_t remplissage = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == u'=') {
      if (i + 2 < ATexte.size()) return false;
      ++remplissage;
      continue;
    }
    if (remplissage || c > 127) return false;
    const char* p = std::strchr(Alphabet, char(c));
    if (!p || !c) return false;
    accumulateur = (accumulateur << 6) | uint32_t(p - Alphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      AOctets.push_back(uint8_t(accumulateur >> bits));
    }
  }
  return true;
}

} // namespace

void TCoffreSecrets::DefinirDossier(const String& ADossier) {
  std::lock_guard verrou(FVerrou);
  FDossier = ADossier;
}

String TCoffreSecrets::CheminCle() {
  std::lock_guard verrou(FVerrou);
  return CheminCleSansVerrou();
}

String TCoffreSecrets::CheminCleSansVerrou() {
  const String credentials = Variable("CREDENTIALS_DIRECTORY");
  if (!credentials.empty()) {
    const String chemin = AvecSeparateur(credentials) + FNomCle;
    struct stat s;
    if (::stat(ChaineVersUtf8(chemin).c_str(), &s) == 0) return chemin;
  }
  String dossier = FDossier;
  if (dossier.empty()) dossier = Variable("STATE_DIRECTORY");
  if (dossier.empty()) {
    dossier = Variable("XDG_STATE_HOME");
    if (dossier.empty()) {
      const String maison = Variable("HOME");
      dossier = maison.empty() ? String(u"/var/lib") : AvecSeparateur(maison) + u".local/state";
    }
    dossier = AvecSeparateur(dossier) + u"quorlin";
  }
  return AvecSeparateur(dossier) + FNomCle;
}

std::array<uint8_t, 32> TCoffreSecrets::Cle() {
  std::lock_guard verrou(FVerrou);
  const String chemin = CheminCleSansVerrou();
  auto it = FCles.find(chemin);
  if (it != FCles.end()) return it->second;
  std::array<uint8_t, 32> cle;
  if (const int code = LireOuCreerCleFichier(ChaineVersUtf8(chemin), cle.data(), cle.size(), false))
    throw EInOutError(Format(Res(FErreurCle), {chemin + u" (" + TexteErreurSysteme(code) + u")"}));
  FCles.emplace(chemin, cle);
  return cle;
}

String TCoffreSecrets::Chiffrer(StringView ANom, StringView AClair) {
  std::array<uint8_t, 32> cle = Cle();
  std::array<uint8_t, TailleNonceAesGcm> nonce;
  RemplirAleatoireCrypto(nonce.data(), nonce.size());
  std::string clair = ChaineVersUtf8(AClair);
  const std::string nom = ChaineVersUtf8(ANom);
  const TBytes chiffre = ChiffrerAesGcm(cle.data(), nonce.data(), clair.data(), clair.size(), nom.data(), nom.size());
  EffacerSecret(cle.data(), cle.size());
  if (!clair.empty()) EffacerSecret(clair.data(), clair.size());
  TBytes bloc(nonce.begin(), nonce.end());
  bloc.insert(bloc.end(), chiffre.begin(), chiffre.end());
  return String(KPrefixeSecretChiffre) + Utf8VersChaine(EncoderBase64(bloc.data(), bloc.size()));
}

bool TCoffreSecrets::Dechiffrer(StringView ANom, StringView ATexte, String& AClair, const String& AErreur) {
  const StringView prefixe(KPrefixeSecretChiffre);
  if (!ATexte.starts_with(prefixe)) return false;
  TBytes bloc;
  if (!DecoderBase64Strict(ATexte.substr(prefixe.size()), bloc) ||
      bloc.size() < TailleNonceAesGcm + TailleTagAesGcm)
    throw EConvertError(AErreur);
  std::array<uint8_t, 32> cle = Cle();
  const std::string nom = ChaineVersUtf8(ANom);
  TBytes clair;
  const bool ok = DechiffrerAesGcm(cle.data(), bloc.data(), bloc.data() + TailleNonceAesGcm,
                                   bloc.size() - TailleNonceAesGcm, nom.data(), nom.size(), clair);
  EffacerSecret(cle.data(), cle.size());
  if (!ok) throw EConvertError(AErreur);
  AClair = Utf8VersChaine(std::string(clair.begin(), clair.end()));
  if (!clair.empty()) EffacerSecret(clair.data(), clair.size());
  return true;
}

} // namespace Quorlin
