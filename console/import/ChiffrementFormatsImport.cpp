#include "console/import/ChiffrementFormatsImport.h"

#include "platform/crypto/Crypto.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "security/Chiffreur.h"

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

namespace detail_chiffrement_formats_import {

std::mutex Verrou;
String DossierConfiguration;                         // under Verrou
std::map<String, std::array<uint8_t, 32>> Cles;      // by file, under Verrou
// The program's former key of saved formats.
TBytes CleHistorique = {0x51, 0x75, 0x6F, 0x72, 0x6C, 0x69, 0x6E, 0x2D, 0x46, 0x6F, 0x72,
                        0x6D, 0x61, 0x74, 0x73, 0x2D, 0x49, 0x6D, 0x70, 0x6F, 0x72, 0x74,
                        0x2D, 0x41, 0x45, 0x53, 0x2D, 0x43, 0x42, 0x43, 0x2D, 0x31};

String AvecSeparateur(String ADossier) {
  if (!ADossier.empty() && ADossier.back() != u'/') ADossier += u'/';
  return ADossier;
}

[[noreturn]] void EchecCle(const String& AFichier, int ACode) {
  throw EInOutError(Format(Res(RS_CleFormatsImportIllisible_S),
                           {AFichier + u" (" + Utf8VersChaine(std::strerror(ACode)) + u")"}));
}

String CheminSansVerrou() {
  String dossier = DossierConfiguration;
  if (dossier.empty()) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') dossier = Utf8VersChaine(xdg);
    else {
      const char* maison = std::getenv("HOME");
      dossier = AvecSeparateur(maison && *maison == '/' ? Utf8VersChaine(maison) : String(u"/tmp")) + u".config";
    }
  }
  return AvecSeparateur(dossier) + u"quorlin/import/cle-formats";
}

// The key is refused when someone else owns it or may read it.
bool LireCle(const std::string& AFichier, std::array<uint8_t, 32>& ACle) {
  const int fd = ::open(AFichier.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    EchecCle(Utf8VersChaine(AFichier), errno);
  }
  struct stat s;
  if (::fstat(fd, &s) != 0 || s.st_uid != ::getuid() || (s.st_mode & 077) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    EchecCle(Utf8VersChaine(AFichier), EACCES);
  }
  size_t lus = 0;
  while (lus < ACle.size()) {
    const ssize_t n = ::read(fd, ACle.data() + lus, ACle.size() - lus);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lus += size_t(n);
  }
  uint8_t reste;
  const bool tropLong = ::read(fd, &reste, 1) > 0;
  ::close(fd);
  if (lus != ACle.size() || tropLong) EchecCle(Utf8VersChaine(AFichier), EINVAL);
  return true;
}

// Written under a temporary name, then linked in place: of two processes
// starting together, the second reads the first one's key.
void CreerCle(const std::string& AFichier, std::array<uint8_t, 32>& ACle) {
  const size_t barre = AFichier.rfind('/');
  for (size_t i = 1; i <= barre; ++i)
    if (i == barre || AFichier[i] == '/') {
      const std::string dossier = AFichier.substr(0, i);
      if (::mkdir(dossier.c_str(), 0700) != 0 && errno != EEXIST) EchecCle(Utf8VersChaine(AFichier), errno);
    }
  // The key's own folder is the user's alone.
  const std::string dossierCle = AFichier.substr(0, barre);
  struct stat s;
  if (::lstat(dossierCle.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::getuid())
    EchecCle(Utf8VersChaine(AFichier), EACCES);
  if ((s.st_mode & 077) != 0 && ::chmod(dossierCle.c_str(), 0700) != 0) EchecCle(Utf8VersChaine(AFichier), errno);

  std::array<uint8_t, 32> nouvelle;
  RemplirAleatoireCrypto(nouvelle.data(), nouvelle.size());
  std::array<uint8_t, 8> suffixe;
  RemplirAleatoireCrypto(suffixe.data(), suffixe.size());
  std::string temporaire = AFichier + ".";
  for (uint8_t o : suffixe) temporaire += "0123456789abcdef"[o & 15];
  const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) EchecCle(Utf8VersChaine(AFichier), errno);
  const bool ecrit = ::write(fd, nouvelle.data(), nouvelle.size()) == ssize_t(nouvelle.size()) && ::fsync(fd) == 0;
  const int codeEcriture = errno;
  ::close(fd);
  EffacerSecret(nouvelle.data(), nouvelle.size());
  if (!ecrit) {
    ::unlink(temporaire.c_str());
    EchecCle(Utf8VersChaine(AFichier), codeEcriture);
  }
  const int lien = ::link(temporaire.c_str(), AFichier.c_str());
  const int codeLien = errno;
  ::unlink(temporaire.c_str());
  if (lien != 0 && codeLien != EEXIST) EchecCle(Utf8VersChaine(AFichier), codeLien);
  if (!LireCle(AFichier, ACle)) EchecCle(Utf8VersChaine(AFichier), ENOENT);
}

std::array<uint8_t, 32> Cle() {
  std::lock_guard verrou(Verrou);
  const String chemin = CheminSansVerrou();
  auto it = Cles.find(chemin);
  if (it != Cles.end()) return it->second;
  std::array<uint8_t, 32> cle;
  const std::string chemin8 = ChaineVersUtf8(chemin);
  if (!LireCle(chemin8, cle)) CreerCle(chemin8, cle);
  Cles.emplace(chemin, cle);
  return cle;
}

class TChiffreurFormatsImport : public TChiffreur {
  QL_CLASSE(TChiffreurFormatsImport, TChiffreur)
public:
  TBytes ChiffrerTampon(const void* ATampon, int32_t ALongueur) override {
    std::array<uint8_t, 32> cle = Cle();
    std::array<uint8_t, TailleNonceAesGcm> nonce;
    RemplirAleatoireCrypto(nonce.data(), nonce.size());
    const size_t prefixe = std::strlen(KPrefixeChiffrementFormatsImport);
    const TBytes chiffre = ChiffrerAesGcm(cle.data(), nonce.data(), ATampon, size_t(std::max(ALongueur, 0)),
                                          KPrefixeChiffrementFormatsImport, prefixe);
    EffacerSecret(cle.data(), cle.size());
    TBytes r(KPrefixeChiffrementFormatsImport, KPrefixeChiffrementFormatsImport + prefixe);
    r.insert(r.end(), nonce.begin(), nonce.end());
    r.insert(r.end(), chiffre.begin(), chiffre.end());
    return r;
  }
  bool PeutDechiffrer() override { return true; }
  bool TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) override {
    AResultat.clear();
    const auto* octets = static_cast<const uint8_t*>(ATampon);
    const size_t longueur = size_t(std::max(ALongueur, 0));
    const size_t prefixe = std::strlen(KPrefixeChiffrementFormatsImport);
    if (longueur >= prefixe && std::memcmp(octets, KPrefixeChiffrementFormatsImport, prefixe) == 0) {
      if (longueur < prefixe + TailleNonceAesGcm + TailleTagAesGcm) return false;
      std::array<uint8_t, 32> cle = Cle();
      const bool ok = DechiffrerAesGcm(cle.data(), octets + prefixe, octets + prefixe + TailleNonceAesGcm,
                                       longueur - prefixe - TailleNonceAesGcm, KPrefixeChiffrementFormatsImport,
                                       prefixe, AResultat);
      EffacerSecret(cle.data(), cle.size());
      if (!ok) AResultat.clear();
      return ok;
    }
    TBytes cleHistorique;
    {
      std::lock_guard verrou(Verrou);
      cleHistorique = CleHistorique;
    }
    try {
      return CreerChiffreurAesCbc(cleHistorique)->TenterDechiffrerTampon(ATampon, ALongueur, AResultat);
    } catch (const Exception&) {
      AResultat.clear();
      return false;
    }
  }
};

} // namespace detail_chiffrement_formats_import

using namespace detail_chiffrement_formats_import;

TRef<IChiffreur> CreerChiffreurFormatsImport() { return TRef<IChiffreur>(Nouveau<TChiffreurFormatsImport>()); }

void DefinirDossierConfigurationFormatsImport(const String& ADossier) {
  std::lock_guard verrou(Verrou);
  DossierConfiguration = ADossier;
}

String CheminCleFormatsImport() {
  std::lock_guard verrou(Verrou);
  return CheminSansVerrou();
}

void DefinirCleHistoriqueFormatsImport(const TBytes& ACle) {
  std::lock_guard verrou(Verrou);
  CleHistorique = ACle;
}

} // namespace Quorlin
