#include "mail/settings/SecretsMessagerie.h"

#include "platform/crypto/CleFichier.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_secrets_messagerie {

std::mutex Verrou;
String DossierCle;                         // under Verrou
std::map<String, std::array<uint8_t, 32>> Cles;  // by file, under Verrou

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

[[noreturn]] void EchecCle(const String& AFichier, int ACode) {
  throw EInOutError(Format(Res(RS_CleSecretsMessagerieIllisible_S),
                           {AFichier + u" (" + Utf8VersChaine(std::strerror(ACode)) + u")"}));
}

String CheminCleSansVerrou() {
  const String credentials = Variable("CREDENTIALS_DIRECTORY");
  if (!credentials.empty()) {
    const String chemin = AvecSeparateur(credentials) + KNomCleSecretsMessagerie;
    struct stat s;
    if (::stat(ChaineVersUtf8(chemin).c_str(), &s) == 0) return chemin;
  }
  String dossier = DossierCle;
  if (dossier.empty()) dossier = Variable("STATE_DIRECTORY");
  if (dossier.empty()) {
    dossier = Variable("XDG_STATE_HOME");
    if (dossier.empty()) {
      const String maison = Variable("HOME");
      dossier = maison.empty() ? String(u"/var/lib") : AvecSeparateur(maison) + u".local/state";
    }
    dossier = AvecSeparateur(dossier) + u"quorlin";
  }
  return AvecSeparateur(dossier) + KNomCleSecretsMessagerie;
}

std::array<uint8_t, 32> Cle() {
  std::lock_guard verrou(Verrou);
  const String chemin = CheminCleSansVerrou();
  auto it = Cles.find(chemin);
  if (it != Cles.end()) return it->second;
  std::array<uint8_t, 32> cle;
  if (const int code = LireOuCreerCleFichier(ChaineVersUtf8(chemin), cle.data(), cle.size(), false))
    EchecCle(chemin, code);
  Cles.emplace(chemin, cle);
  return cle;
}

String EncoderBase64Chaine(const TBytes& AOctets) {
  return Utf8VersChaine(EncoderBase64(AOctets.data(), AOctets.size()));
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

} // namespace detail_secrets_messagerie

using namespace detail_secrets_messagerie;

void DefinirDossierCleSecretsMessagerie(const String& ADossier) {
  std::lock_guard verrou(Verrou);
  DossierCle = ADossier;
}

String CheminCleSecretsMessagerie() {
  std::lock_guard verrou(Verrou);
  return CheminCleSansVerrou();
}

String ChiffrerSecretMessagerie(StringView ANom, const TypeMotDePasseOffusque& AValeur) {
  std::array<uint8_t, 32> cle = Cle();
  std::array<uint8_t, TailleNonceAesGcm> nonce;
  RemplirAleatoireCrypto(nonce.data(), nonce.size());
  std::string clair = ChaineVersUtf8(AValeur.GetHexa());
  const std::string nom = ChaineVersUtf8(ANom);
  const TBytes chiffre = ChiffrerAesGcm(cle.data(), nonce.data(), clair.data(), clair.size(), nom.data(), nom.size());
  EffacerSecret(cle.data(), cle.size());
  EffacerSecret(clair.data(), clair.size());
  TBytes bloc(nonce.begin(), nonce.end());
  bloc.insert(bloc.end(), chiffre.begin(), chiffre.end());
  return String(KPrefixeSecretChiffre) + EncoderBase64Chaine(bloc);
}

TypeMotDePasseOffusque DechiffrerSecretMessagerie(StringView ANom, StringView ATexte) {
  const StringView prefixe(KPrefixeSecretChiffre);
  if (!ATexte.starts_with(prefixe)) return TypeMotDePasseOffusque::CreateHexa(ATexte);
  TBytes bloc;
  const String nom16(ANom);
  if (!DecoderBase64Strict(ATexte.substr(prefixe.size()), bloc) ||
      bloc.size() < TailleNonceAesGcm + TailleTagAesGcm)
    throw EConvertError(Format(Res(RS_SecretMessagerieIllisible_S), {nom16}));
  std::array<uint8_t, 32> cle = Cle();
  const std::string nom = ChaineVersUtf8(ANom);
  TBytes clair;
  const bool ok = DechiffrerAesGcm(cle.data(), bloc.data(), bloc.data() + TailleNonceAesGcm,
                                   bloc.size() - TailleNonceAesGcm, nom.data(), nom.size(), clair);
  EffacerSecret(cle.data(), cle.size());
  if (!ok) throw EConvertError(Format(Res(RS_SecretMessagerieIllisible_S), {nom16}));
  const String hexa = Utf8VersChaine(std::string(clair.begin(), clair.end()));
  if (!clair.empty()) EffacerSecret(clair.data(), clair.size());
  return TypeMotDePasseOffusque::CreateHexa(hexa);
}

} // namespace Quorlin
