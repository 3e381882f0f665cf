#include "console/import/ChiffrementFormatsImport.h"

#include "platform/crypto/CleFichier.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "security/Chiffreur.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>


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
                           {AFichier + u" (" + TexteErreurSysteme(ACode) + u")"}));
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

std::array<uint8_t, 32> Cle() {
  std::lock_guard verrou(Verrou);
  const String chemin = CheminSansVerrou();
  auto it = Cles.find(chemin);
  if (it != Cles.end()) return it->second;
  std::array<uint8_t, 32> cle;
  // Refused when someone else owns it or may read it.
  if (const int code = LireOuCreerCleFichier(ChaineVersUtf8(chemin), cle.data(), cle.size(), true))
    EchecCle(chemin, code);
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
