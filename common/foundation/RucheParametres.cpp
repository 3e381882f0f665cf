#include "common/foundation/RucheParametres.h"

#include <array>

namespace Quorlin {

namespace detail_ruche_parametres {

String CleNormalisee(const String& ACle) {
  size_t debut = 0;
  while (debut < ACle.size() && ACle[debut] == u'\\') ++debut;
  return AnsiUpperCase(StringView(ACle).substr(debut));
}

struct TRuches {
  std::mutex Verrou;
  std::array<TRef<IRucheParametres>, 2> Ruches;
};

TRuches& Ruches() {
  static TRuches r;
  return r;
}

} // namespace detail_ruche_parametres

TRef<IRucheParametres> RucheParametres(TypeRucheParametres ARuche) {
  auto& r = detail_ruche_parametres::Ruches();
  std::lock_guard verrou(r.Verrou);
  auto& ruche = r.Ruches[static_cast<size_t>(ARuche)];
  if (!ruche) ruche = TRef<IRucheParametres>(Nouveau<TRucheParametresMemoire>());
  return ruche;
}

void DefinirRucheParametres(TypeRucheParametres ARuche, IRucheParametres* AImplementation) {
  auto& r = detail_ruche_parametres::Ruches();
  std::lock_guard verrou(r.Verrou);
  r.Ruches[static_cast<size_t>(ARuche)] = TRef<IRucheParametres>(AImplementation);
}

bool TRucheParametresMemoire::LireChaine(const String& ACle, const String& ANom, String& AValeur) {
  std::lock_guard verrou(FVerrou);
  auto cle = FCles.find(detail_ruche_parametres::CleNormalisee(ACle));
  if (cle == FCles.end()) return false;
  auto valeur = cle->second.find(AnsiUpperCase(ANom));
  if (valeur == cle->second.end()) return false;
  AValeur = valeur->second.Texte;
  return true;
}

std::vector<String> TRucheParametresMemoire::NomsValeurs(const String& ACle) {
  std::lock_guard verrou(FVerrou);
  std::vector<String> noms;
  auto cle = FCles.find(detail_ruche_parametres::CleNormalisee(ACle));
  if (cle != FCles.end())
    for (const auto& [nom, valeur] : cle->second) noms.push_back(valeur.Nom);
  return noms;
}

void TRucheParametresMemoire::EcrireChaine(const String& ACle, const String& ANom, const String& AValeur) {
  std::lock_guard verrou(FVerrou);
  auto& valeurs = FCles[detail_ruche_parametres::CleNormalisee(ACle)];
  auto [valeur, nouvelle] = valeurs.try_emplace(AnsiUpperCase(ANom), TValeur{ANom, AValeur});
  if (!nouvelle) valeur->second.Texte = AValeur;
}

bool TRucheParametresFichier::LireChaine(const String& ACle, const String& ANom, String& AValeur) {
  std::optional<TRucheJson::TValeur> valeur;
  try {
    valeur = FRuche.Lire(ACle, ANom);
  } catch (const Exception&) {
    return false;  // an unreadable hive holds nothing for its readers
  }
  if (!valeur) return false;
  if (const String* texte = std::get_if<String>(&*valeur))
    AValeur = *texte;
  else
    AValeur = IntToStr(std::get<int64_t>(*valeur));
  return true;
}

std::vector<String> TRucheParametresFichier::NomsValeurs(const String& ACle) {
  try {
    return FRuche.NomsValeurs(ACle);
  } catch (const Exception&) {
    return {};
  }
}

void TRucheParametresFichier::EcrireChaine(const String& ACle, const String& ANom, const String& AValeur) {
  FRuche.Ecrire(ACle, ANom, AValeur);
}

void InstallerRuchesFichiers() {
  DefinirRucheParametres(TypeRucheParametres::rpMachine,
                         Nouveau<TRucheParametresFichier>(TRucheJson::CheminRucheMachine(), 0644));
  // Without a home folder the user's settings last for the process only.
  const String utilisateur = TRucheJson::CheminRucheUtilisateur();
  if (!utilisateur.empty())
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, Nouveau<TRucheParametresFichier>(utilisateur, 0600));
}

} // namespace Quorlin
