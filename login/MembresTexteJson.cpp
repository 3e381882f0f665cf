/*
 * Picks chosen text members out of a JSON object without building a tree. LireMembresTexteJson
 * resets the caller's entries, then nlohmann's SAX parser drives TLecteurMembres, whose callbacks
 * track the depth and the entry awaiting its value; a callback returning false ends the parse with
 * false.
 */
#include "login/MembresTexteJson.h"

#include <nlohmann/json.hpp>

namespace Quorlin {

namespace {

using json = nlohmann::ordered_json;

// Follows the parse's events and keeps only the wanted members at the top
// level; stops at the first thing it cannot answer for.
class TLecteurMembres {
public:
  TLecteurMembres(TMembreTexteJson* AMembres, size_t ANombre) : FMembres(AMembres), FNombre(ANombre) {}

  bool null() { return Valeur(); }
  bool boolean(bool) { return Valeur(); }
  bool number_integer(json::number_integer_t) { return Valeur(); }
  bool number_unsigned(json::number_unsigned_t) { return Valeur(); }
  bool number_float(json::number_float_t, const json::string_t&) { return Valeur(); }
  bool binary(json::binary_t&) { return false; }
  bool string(json::string_t& AValeur) {
    if (FNiveau == 0) return false;
    // When a is wanted, {"a":"x","b":{"a":"y"}} yields x: the inner text arrives at level 2 and is
    // skipped.
    if (FNiveau == 1 && FCourant) {
      FCourant->Trouve = true;
      FCourant->Valeur = std::move(AValeur);
      FCourant = nullptr;
    }
    return true;
  }
  bool start_object(std::size_t) { return Ouvrir(); }
  bool start_array(std::size_t) {
    // With a root array refused, level 1 is always the root object.
    if (FNiveau == 0) return false;
    return Ouvrir();
  }
  bool end_object() { return Fermer(); }
  bool end_array() { return Fermer(); }
  bool key(json::string_t& ANom) {
    FCourant = nullptr;
    if (FNiveau != 1) return true;
    // A key repeated in the JSON overwrites its entry, so the last text stays.
    for (size_t i = 0; i < FNombre; ++i)
      if (FMembres[i].Nom == ANom) FCourant = &FMembres[i];
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
  // A wanted member holding something else than a text: not for us.
  bool Valeur() { return FNiveau != 0 && !(FNiveau == 1 && FCourant); }
  bool Ouvrir() {
    if (FNiveau == 1 && FCourant) return false;
    ++FNiveau;
    return true;
  }
  bool Fermer() {
    --FNiveau;
    return true;
  }

  TMembreTexteJson* FMembres;
  size_t FNombre;
  TMembreTexteJson* FCourant = nullptr;
  size_t FNiveau = 0;
};

} // namespace

bool LireMembresTexteJson(std::string_view AJson, TMembreTexteJson* AMembres, size_t ANombre) {
  for (size_t i = 0; i < ANombre; ++i) {
    AMembres[i].Trouve = false;
    AMembres[i].Valeur.clear();
  }
  TLecteurMembres lecteur(AMembres, ANombre);
  // True does not mean every member was found: Trouve tells that. After false, entries filled
  // before the stop keep their values.
  return json::sax_parse(AJson.begin(), AJson.end(), &lecteur);
}

} // namespace Quorlin
