#include "platform/registre/RucheJson.h"

#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/LectureJusquALaFin.h"
#include "platform/systeme/CreationDossiers.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_ruche_json {

// A hive rewritten keeps the mode its file has (an administrator may have
// chosen it); a new one gets ADefaut.
uint32_t DroitsRuche(const std::string& AFichier, uint32_t ADefaut) {
  struct stat etat {};
  return ::stat(AFichier.c_str(), &etat) == 0 ? (etat.st_mode & 0777) : ADefaut;
}

} // namespace detail_ruche_json

TRucheJson::TRucheJson(const String& AFichier, uint32_t ADroitsFichier)
    : FFichier(AFichier), FDroitsFichier(ADroitsFichier & 0775), FVerrouFichier(AFichier) {}

String TRucheJson::CleNormalisee(StringView ACle) {
  String cle;
  for (char16_t c : ACle) {
    if (c == u'\\' && (cle.empty() || cle.back() == u'\\')) continue;
    cle += c;
  }
  if (!cle.empty() && cle.back() == u'\\') cle.pop_back();
  return AnsiUpperCase(cle);
}

TRucheJson::TContenu TRucheJson::Decoder(const std::string& ATexte) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(ATexte);
  } catch (const nlohmann::json::exception& e) {
    throw ERucheIllisible(u"Ruche illisible : %s", {U(e.what())});
  }
  if (!document.is_object()) throw ERucheIllisible(u"Ruche illisible : la racine n'est pas un objet");
  TContenu contenu;
  for (const auto& [nomCle, valeurs] : document.items()) {
    if (!valeurs.is_object())
      throw ERucheIllisible(u"Ruche illisible : la clé \"%s\" n'est pas un objet", {U(nomCle)});
    TCle& cle = contenu[CleNormalisee(U(nomCle))];
    if (cle.Nom.empty()) cle.Nom = U(nomCle);
    for (const auto& [nomValeur, valeur] : valeurs.items()) {
      TValeur v;
      if (valeur.is_string())
        v = U(valeur.get<std::string>());
      else if (valeur.is_number_integer())
        v = valeur.get<int64_t>();
      else
        throw ERucheIllisible(u"Ruche illisible : la valeur \"%s\" n'est ni un texte ni un entier", {U(nomValeur)});
      cle.Valeurs.insert_or_assign(AnsiUpperCase(U(nomValeur)), TValeurNommee{U(nomValeur), std::move(v)});
    }
  }
  return contenu;
}

std::string TRucheJson::Encoder(const TContenu& AContenu) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  for (const auto& [_, cle] : AContenu) {
    nlohmann::ordered_json valeurs = nlohmann::ordered_json::object();
    for (const auto& [__, valeur] : cle.Valeurs) {
      if (const String* texte = std::get_if<String>(&valeur.Valeur))
        valeurs[U8(valeur.Nom)] = U8(*texte);
      else
        valeurs[U8(valeur.Nom)] = std::get<int64_t>(valeur.Valeur);
    }
    document[U8(cle.Nom)] = std::move(valeurs);
  }
  return document.dump(2) + "\n";
}

const TRucheJson::TContenu& TRucheJson::Contenu() {
  const std::string nom = U8(FFichier);
  const int fd = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT)
      throw EInOutError(u"Ruche \"%s\" illisible : %s", {FFichier, TexteErreurSysteme(errno)});
    FContenu.clear();
    FEmpreinte.reset();
    return FContenu;
  }
  struct stat etat {};
  ::fstat(fd, &etat);
  const TEmpreinte empreinte{static_cast<uint64_t>(etat.st_dev), static_cast<uint64_t>(etat.st_ino),
                             static_cast<uint64_t>(etat.st_size),
                             int64_t(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec};
  if (FEmpreinte && *FEmpreinte == empreinte) {
    ::close(fd);
    return FContenu;
  }
  std::string texte;
  const int e = LireJusquALaFin(fd, texte);
  ::close(fd);
  if (e != 0) throw EInOutError(u"Ruche \"%s\" illisible : %s", {FFichier, TexteErreurSysteme(e)});
  FEmpreinte.reset();
  FContenu.clear();
  // An empty file is an empty hive (one an administrator just created).
  if (texte.find_first_not_of(" \t\r\n") != std::string::npos) {
    try {
      FContenu = Decoder(texte);
    } catch (ERucheIllisible& e) {
      e.SetMessage(e.Message() + u" (" + FFichier + u")");
      throw;
    }
  }
  FEmpreinte = empreinte;
  return FContenu;
}

void TRucheJson::EcrireContenu(TContenu&& AContenu) {
  const std::string texte = Encoder(AContenu);
  RemplacerFichierAtomique(FFichier, texte.data(), texte.size(),
                           detail_ruche_json::DroitsRuche(U8(FFichier), FDroitsFichier));
  FContenu = std::move(AContenu);
  FEmpreinte.reset();  // read again next time: the new file's identity is not known here
}

std::optional<TRucheJson::TValeur> TRucheJson::Lire(const String& ACle, const String& ANom) {
  std::lock_guard garde(FVerrou);
  const TContenu& contenu = Contenu();
  auto cle = contenu.find(CleNormalisee(ACle));
  if (cle == contenu.end()) return std::nullopt;
  auto valeur = cle->second.Valeurs.find(AnsiUpperCase(ANom));
  if (valeur == cle->second.Valeurs.end()) return std::nullopt;
  return valeur->second.Valeur;
}

std::vector<String> TRucheJson::NomsValeurs(const String& ACle) {
  std::lock_guard garde(FVerrou);
  const TContenu& contenu = Contenu();
  std::vector<String> noms;
  auto cle = contenu.find(CleNormalisee(ACle));
  if (cle != contenu.end())
    for (const auto& [_, valeur] : cle->second.Valeurs) noms.push_back(valeur.Nom);
  return noms;
}

void TRucheJson::Ecrire(const String& ACle, const String& ANom, const TValeur& AValeur) {
  std::lock_guard garde(FVerrou);
  const std::string nom = U8(FFichier);
  const size_t barre = nom.rfind('/');
  if (barre != std::string::npos && barre > 0)
    CreerDossiersManquants(U(nom.substr(0, barre)), (FDroitsFichier & 0044) ? 0755 : 0700);
  TPriseVerrouFichier prise(FVerrouFichier);
  TContenu contenu = Contenu();
  const String nomCle = CleNormalisee(ACle);
  TCle& cle = contenu[nomCle];
  if (cle.Nom.empty()) {
    // Kept as written, less the separators that do not count.
    size_t debut = 0;
    while (debut < ACle.size() && ACle[debut] == u'\\') ++debut;
    cle.Nom = ACle.substr(debut);
    while (!cle.Nom.empty() && cle.Nom.back() == u'\\') cle.Nom.pop_back();
  }
  auto [valeur, nouvelle] = cle.Valeurs.try_emplace(AnsiUpperCase(ANom), TValeurNommee{ANom, AValeur});
  if (!nouvelle) valeur->second.Valeur = AValeur;
  EcrireContenu(std::move(contenu));
}

bool TRucheJson::Supprimer(const String& ACle, const String& ANom) {
  std::lock_guard garde(FVerrou);
  if (::access(U8(FFichier).c_str(), F_OK) != 0) return false;
  TPriseVerrouFichier prise(FVerrouFichier);
  TContenu contenu = Contenu();
  auto cle = contenu.find(CleNormalisee(ACle));
  if (cle == contenu.end() || cle->second.Valeurs.erase(AnsiUpperCase(ANom)) == 0) return false;
  EcrireContenu(std::move(contenu));
  return true;
}

String TRucheJson::CheminRucheMachine() { return u"/etc/quorlin/registre.json"; }

String TRucheJson::CheminRucheUtilisateur() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return U(xdg) + u"/quorlin/registre.json";
  const char* home = std::getenv("HOME");
  std::string maison = home && home[0] == '/' ? home : "";
  if (maison.empty()) {
    // A service may run without HOME: the account's own folder, never a
    // shared one that another user could prepare.
    char tampon[4096];
    passwd compte{};
    passwd* trouve = nullptr;
    if (::getpwuid_r(::getuid(), &compte, tampon, sizeof tampon, &trouve) == 0 && trouve && trouve->pw_dir &&
        trouve->pw_dir[0] == '/')
      maison = trouve->pw_dir;
  }
  return maison.empty() ? String() : U(maison) + u"/.config/quorlin/registre.json";
}

} // namespace Quorlin
