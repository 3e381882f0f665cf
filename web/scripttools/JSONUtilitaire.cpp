#include "web/scripttools/JSONUtilitaire.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Quorlin {

namespace detail_json_utilitaire {

std::vector<std::string> PartiesChemin(StringView AChemin) {
  std::vector<std::string> parties;
  size_t debut = 0;
  for (;;) {
    const size_t point = AChemin.find(u'.', debut);
    parties.push_back(ChaineVersUtf8(AChemin.substr(debut, point == StringView::npos ? StringView::npos : point - debut)));
    if (point == StringView::npos) break;
    debut = point + 1;
  }
  return parties;
}

// The object that holds the last part of the path; nil when one on the way is
// missing or is not an object.
const TObjetJson* ObjetDuCheminLecture(const TObjetJson* AJSON, const std::vector<std::string>& AParties) {
  if (!AJSON || !AJSON->is_object()) return nullptr;
  for (size_t i = 0; i + 1 < AParties.size(); ++i) {
    auto it = AJSON->find(AParties[i]);
    if (it == AJSON->end() || !it->is_object()) return nullptr;
    AJSON = &*it;
  }
  return AJSON;
}

// The same, creating the objects on the way: a pair that holds something else
// gives way to a new empty object at the end.
TObjetJson* ObjetDuCheminEcriture(TObjetJson* AJSON, const std::vector<std::string>& AParties) {
  for (size_t i = 0; i + 1 < AParties.size(); ++i) {
    auto it = AJSON->find(AParties[i]);
    if (it != AJSON->end() && it->is_object()) {
      AJSON = &*it;
      continue;
    }
    if (it != AJSON->end()) AJSON->erase(AParties[i]);
    AJSON->push_back(TObjetJson::object_t::value_type(AParties[i], TObjetJson::object()));
    AJSON = &AJSON->back();
  }
  return AJSON;
}

const TObjetJson* ValeurDuChemin(const TObjetJson* AJSON, StringView AChemin) {
  const std::vector<std::string> parties = PartiesChemin(AChemin);
  const TObjetJson* objet = ObjetDuCheminLecture(AJSON, parties);
  if (!objet) return nullptr;
  auto it = objet->find(parties.back());
  return it == objet->end() ? nullptr : &*it;
}

} // namespace detail_json_utilitaire

using namespace detail_json_utilitaire;

String RemplacerSautsDeLigne(StringView ATexte, StringView ASaut) {
  String r;
  r.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == u'\r') {
      if (i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      r += ASaut;
    } else if (c == u'\n') {
      r += ASaut;
    } else {
      r += c;
    }
  }
  return r;
}

std::unique_ptr<TObjetJson> TJSONUtilitaire::Parse(StringView AChaine) {
  const std::string utf8 = ChaineVersUtf8(AChaine);
  if (!ImbricationJsonAcceptable(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size())) return nullptr;
  TObjetJson valeur = TObjetJson::parse(utf8, nullptr, false);
  if (valeur.is_discarded() || !valeur.is_object()) return nullptr;
  return std::make_unique<TObjetJson>(std::move(valeur));
}

String TJSONUtilitaire::ToStr(const TObjetJson* AJSON) {
  if (!AJSON) return String();
  try {
    return Utf8VersChaine(JsonVersTexteCompact(*AJSON));
  } catch (const std::exception&) {
    return String();
  }
}

TObjetJson* TJSONUtilitaire::AddPair(TObjetJson* AJSON, StringView AStr, TObjetJson AVal) {
  const String chemin = Trim(AStr);
  if (!AJSON || !AJSON->is_object() || chemin.empty() || AVal.is_discarded()) return nullptr;
  const std::vector<std::string> parties = PartiesChemin(chemin);
  TObjetJson* objet = ObjetDuCheminEcriture(AJSON, parties);
  objet->erase(parties.back());
  objet->push_back(TObjetJson::object_t::value_type(parties.back(), std::move(AVal)));
  return objet;
}

TObjetJson* TJSONUtilitaire::CreerTableau(TObjetJson* AJSON, StringView ANom) {
  TObjetJson* objet = AddPair(AJSON, ANom, TObjetJson::array());
  return objet ? &objet->back() : nullptr;
}

bool TJSONUtilitaire::GetTableau(TObjetJson* AJSON, StringView ANom, TObjetJson*& ATableau) {
  const TObjetJson* valeur = ValeurDuChemin(AJSON, ANom);
  ATableau = valeur && valeur->is_array() ? const_cast<TObjetJson*>(valeur) : nullptr;
  return ATableau != nullptr;
}

TObjetJson* TJSONUtilitaire::GetTableau(TObjetJson* AJSON, StringView ANom) {
  TObjetJson* tableau = nullptr;
  GetTableau(AJSON, ANom, tableau);
  return tableau;
}

TJSONHttpObjectDynArray TJSONUtilitaire::GetItemsObject(TObjetJson* AJSONArray) {
  TJSONHttpObjectDynArray objets;
  if (!AJSONArray || !AJSONArray->is_array()) return objets;
  for (TObjetJson& element : *AJSONArray)
    if (element.is_object()) objets.push_back(&element);
  return objets;
}

TypeListe<int32_t> TJSONUtilitaire::GetTableauListeInteger(const TObjetJson* AJSONTableau) {
  TypeListe<int32_t> liste;
  if (!AJSONTableau || !AJSONTableau->is_array()) return liste;
  for (const TObjetJson& element : *AJSONTableau) {
    if (!element.is_number()) continue;
    int32_t valeur = 0;
    if (element.is_number_unsigned()) {
      const uint64_t u = element.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) valeur = static_cast<int32_t>(u);
    } else if (element.is_number_integer()) {
      const int64_t i = element.get<int64_t>();
      if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
        valeur = static_cast<int32_t>(i);
    }
    liste.Ajouter(valeur);
  }
  return liste;
}

TypeListe<String> TJSONUtilitaire::GetTableauListeString(const TObjetJson* AJSONTableau) {
  TypeListe<String> liste;
  if (!AJSONTableau || !AJSONTableau->is_array()) return liste;
  for (const TObjetJson& element : *AJSONTableau)
    if (element.is_string()) liste.Ajouter(Utf8VersChaine(element.get_ref<const std::string&>()));
  return liste;
}

TObjetJson* TJSONUtilitaire::SetString(TObjetJson* AJSON, StringView AStr, StringView AVal) {
  return AddPair(AJSON, AStr, TObjetJson(ChaineVersUtf8(RemplacerSautsDeLigne(AVal, u"\n"))));
}

bool TJSONUtilitaire::GetStringNative(const TObjetJson* AJSON, StringView AStr, String& AVal) {
  AVal.clear();
  const TObjetJson* valeur = ValeurDuChemin(AJSON, AStr);
  if (!valeur || !valeur->is_string()) return false;
  AVal = Utf8VersChaine(valeur->get_ref<const std::string&>());
  return true;
}

bool TJSONUtilitaire::GetString(const TObjetJson* AJSON, StringView AStr, String& AVal, int32_t ATailleMax) {
  if (!GetStringNative(AJSON, AStr, AVal)) return false;
  if (ATailleMax != 0) {
    AVal = RemplacerSautsDeLigne(AVal, u"\n");
    const size_t taille = ATailleMax == -1 ? 10000 : ATailleMax < 0 ? 0 : static_cast<size_t>(ATailleMax);
    if (AVal.size() > taille) {
      // Never half of a surrogate pair.
      size_t coupe = taille;
      if (coupe > 0 && AVal[coupe - 1] >= 0xD800 && AVal[coupe - 1] <= 0xDBFF) --coupe;
      AVal.resize(coupe);
    }
  }
  AVal = RemplacerSautsDeLigne(AVal, u"\r\n");
  return true;
}

TObjetJson* TJSONUtilitaire::SetInteger(TObjetJson* AJSON, StringView AStr, int32_t AVal) {
  return AddPair(AJSON, AStr, TObjetJson(AVal));
}

bool TJSONUtilitaire::GetCardinal(const TObjetJson* AJSON, StringView AStr, uint32_t& AVal) {
  AVal = 0;
  const TObjetJson* valeur = ValeurDuChemin(AJSON, AStr);
  if (!valeur) return false;
  if (valeur->is_number_unsigned()) {
    const uint64_t u = valeur->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    AVal = static_cast<uint32_t>(u);
    return true;
  }
  if (valeur->is_number_integer()) {
    const int64_t i = valeur->get<int64_t>();
    if (i < 0) return false;
    AVal = static_cast<uint32_t>(i);
    return true;
  }
  return false;
}

TObjetJson* TJSONUtilitaire::SetBoolean(TObjetJson* AJSON, StringView AStr, bool AVal) {
  return AddPair(AJSON, AStr, TObjetJson(AVal));
}

bool TJSONUtilitaire::GetBoolean(const TObjetJson* AJSON, StringView AStr, bool& AVal) {
  AVal = false;
  const TObjetJson* valeur = ValeurDuChemin(AJSON, AStr);
  if (!valeur || !valeur->is_boolean()) return false;
  AVal = valeur->get<bool>();
  return true;
}

bool TJSONUtilitaire::GetBoolean(const TObjetJson* AJSON, StringView AStr) {
  bool valeur = false;
  GetBoolean(AJSON, AStr, valeur);
  return valeur;
}

} // namespace Quorlin
