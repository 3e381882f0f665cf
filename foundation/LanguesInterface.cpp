#include "foundation/LanguesInterface.h"

#include "foundation/ExceptionSysteme.h"
#include "platform/rtl/Exception.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

namespace Quorlin {

namespace {

constexpr uint16_t AnglaisEtatsUnis = 0x0409;

std::mutex GVerrouProcessus;
TypeLanguesInterface GLanguesProcessus;
thread_local TypeLanguesInterface TLanguesThread;

// "fr_FR.UTF-8@euro", "fr-FR", "fr" → identifier; 0 when unknown.
uint16_t LangueDeLocale(std::string ALocale) {
  ALocale = ALocale.substr(0, ALocale.find_first_of(".@"));
  std::replace(ALocale.begin(), ALocale.end(), '-', '_');
  if (ALocale.empty() || ALocale == "C" || ALocale == "POSIX") return 0;
  return static_cast<uint16_t>(uloc_getLCID(ALocale.c_str()));
}

std::string NomLocale(uint16_t ALangue) {
  char nom[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(ALangue, nom, sizeof nom, &statut);
  return U_FAILURE(statut) || n <= 0 ? std::string() : std::string(nom, n);
}

bool EstLangueConnue(uint16_t ALangue) {
  return LanguePrimaire(ALangue) != 0 && !NomLocale(ALangue).empty();
}

void Ajouter(TypeLanguesInterface& ALangues, uint16_t ALangue) {
  if (ALangue && std::find(ALangues.begin(), ALangues.end(), ALangue) == ALangues.end())
    ALangues.push_back(ALangue);
}

TypeLanguesInterface LanguesUtilisateur() {
  TypeLanguesInterface langues;
  if (const char* liste = std::getenv("LANGUAGE")) {
    std::string s = liste;
    size_t debut = 0;
    while (debut <= s.size()) {
      size_t fin = s.find(':', debut);
      if (fin == std::string::npos) fin = s.size();
      Ajouter(langues, LangueDeLocale(s.substr(debut, fin - debut)));
      debut = fin + 1;
    }
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* valeur = std::getenv(variable);
    if (valeur && *valeur) {
      Ajouter(langues, LangueDeLocale(valeur));
      break;
    }
  }
  return langues;
}

TypeLanguesInterface LanguesProcessus() {
  std::lock_guard<std::mutex> verrou(GVerrouProcessus);
  return GLanguesProcessus;
}

void Verifier(const TypeLanguesInterface& ALangues, const char16_t* AContexte) {
  for (uint16_t langue : ALangues)
    if (!EstLangueConnue(langue)) {
      errno = EINVAL;
      throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, AContexte);
    }
}

TypeLanguesInterface AvecNeutres(const TypeLanguesInterface& ALangues) {
  TypeLanguesInterface r;
  for (uint16_t langue : ALangues) {
    Ajouter(r, langue);
    Ajouter(r, LanguePrimaire(langue));
  }
  return r;
}

uint16_t LangueParDefaut() {
  const TypeLanguesInterface utilisateur = LanguesUtilisateur();
  return utilisateur.empty() ? AnglaisEtatsUnis : utilisateur.front();
}

} // namespace

String LanguesEnMultiChaine(const TypeLanguesInterface& ALangues) {
  if (ALangues.empty()) return String();
  String r;
  for (uint16_t langue : ALangues) {
    r += IntToHex(langue, 4);
    r.push_back(u'\0');
  }
  r.push_back(u'\0');
  return r;
}

TypeLanguesInterface LanguesDepuisMultiChaine(StringView AMultiChaine, int32_t ANombre) {
  TypeLanguesInterface langues;
  size_t debut = 0;
  for (int32_t i = 0; (ANombre < 0 || i < ANombre) && debut < AMultiChaine.size(); ++i) {
    size_t fin = AMultiChaine.find(u'\0', debut);
    if (fin == StringView::npos) fin = AMultiChaine.size();
    const StringView entree = AMultiChaine.substr(debut, fin - debut);
    if (entree.empty()) break;  // the final NUL
    uint32_t valeur = 0;
    for (char16_t c : entree) {
      const int chiffre = c >= u'0' && c <= u'9' ? c - u'0'
                          : c >= u'A' && c <= u'F' ? c - u'A' + 10
                          : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
      if (chiffre < 0 || entree.size() > 4) throw EConvertError(u"'%s' is not a valid integer value", {entree});
      valeur = valeur * 16 + chiffre;
    }
    if (LanguePrimaire(static_cast<uint16_t>(valeur)) != 0) langues.push_back(static_cast<uint16_t>(valeur));
    debut = fin + 1;
  }
  return langues;
}

void ForcerLanguesInterface(const TypeLanguesInterface& ALangues) {
  Verifier(ALangues, u"SetProcessPreferredUILanguages");
  std::lock_guard<std::mutex> verrou(GVerrouProcessus);
  GLanguesProcessus = ALangues;
}

void SetLanguesInterfacePreferees(const TypeLanguesInterface& ALangues) { ForcerLanguesInterface(ALangues); }

void SetLanguesInterfaceThread(const TypeLanguesInterface& ALangues) {
  Verifier(ALangues, u"SetThreadPreferredUILanguages");
  TLanguesThread = ALangues;
}

TypeLanguesInterface GetLanguesInterfaceThreadPropres() { return TLanguesThread; }

TypeLanguesInterface GetLanguesInterfaceThread() {
  if (!TLanguesThread.empty()) return AvecNeutres(TLanguesThread);
  TypeLanguesInterface processus = LanguesProcessus();
  if (!processus.empty()) return AvecNeutres(processus);
  TypeLanguesInterface utilisateur = LanguesUtilisateur();
  if (utilisateur.empty()) utilisateur.push_back(AnglaisEtatsUnis);
  return AvecNeutres(utilisateur);
}

TypeLanguesInterface GetLanguesInterfacePreferees() {
  TypeLanguesInterface r;
  for (const TypeLanguesInterface& liste : {TLanguesThread, LanguesProcessus(), LanguesUtilisateur()})
    for (uint16_t langue : liste)
      if (LanguePrimaire(langue) != 0) Ajouter(r, langue);
  if (r.empty()) {
    const uint16_t defaut = LangueParDefaut();
    r.push_back(defaut);
    if (LanguePrimaire(defaut) != 0 && LanguePrimaire(defaut) != defaut) r.push_back(LanguePrimaire(defaut));
  }
  return r;
}

std::vector<String> GetNomsLanguesInterfacePreferees() {
  std::vector<String> noms;
  for (uint16_t langue : GetLanguesInterfacePreferees()) {
    const std::string locale = NomLocale(langue);
    char balise[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode statut = U_ZERO_ERROR;
    const int32_t n = uloc_toLanguageTag(locale.c_str(), balise, sizeof balise, true, &statut);
    if (!locale.empty() && U_SUCCESS(statut) && n > 0) noms.push_back(Utf8VersChaine(std::string_view(balise, n)));
  }
  return noms;
}

String NomLocaleLangue(uint16_t ALangue) { return Utf8VersChaine(NomLocale(ALangue)); }

} // namespace Quorlin
