// Feeds arbitrary text to the JSON utility: the parser, then the typed path
// getters on what it parsed, with paths taken from the input itself.  A
// crash, a leak or an exception is a finding; a parsed object must write
// back to text that parses to the same object.
#include "web/scripttools/JSONUtilitaire.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  // The first line, when there is one, is a path; the rest is the document.
  const std::string entree(reinterpret_cast<const char*>(AOctets), ATaille);
  const size_t saut = entree.find('\n');
  const String chemin = saut == std::string::npos ? String(u"a.b") : Utf8VersChaine(entree.substr(0, saut));
  const String texte = Utf8VersChaine(saut == std::string::npos ? entree : entree.substr(saut + 1));

  std::unique_ptr<TObjetJson> objet = TJSONUtilitaire::Parse(texte);
  if (!objet) return 0;
  const String ecrit = TJSONUtilitaire::ToStr(objet.get());
  std::unique_ptr<TObjetJson> relu = TJSONUtilitaire::Parse(ecrit);
  if (!relu || TJSONUtilitaire::ToStr(relu.get()) != ecrit) std::abort();

  String valeur;
  uint32_t cardinal = 0;
  bool booleen = false;
  for (const String& c : {chemin, String(u""), String(u"."), chemin + u".x"}) {
    TJSONUtilitaire::GetString(objet.get(), c, valeur, -1);
    TJSONUtilitaire::GetString(objet.get(), c, valeur, 3);
    TJSONUtilitaire::GetStringNative(objet.get(), c, valeur);
    TJSONUtilitaire::GetCardinal(objet.get(), c, cardinal);
    TJSONUtilitaire::GetBoolean(objet.get(), c, booleen);
    TObjetJson* tableau = TJSONUtilitaire::GetTableau(objet.get(), c);
    (void)TJSONUtilitaire::GetItemsObject(tableau);
    (void)TJSONUtilitaire::GetTableauListeInteger(tableau);
    (void)TJSONUtilitaire::GetTableauListeString(tableau);
  }
  // Writing at the path keeps a document that writes back (paths come from
  // the code, a few levels deep).
  if (std::count(chemin.begin(), chemin.end(), u'.') < 64 && TJSONUtilitaire::SetString(objet.get(), chemin, u"v") && TJSONUtilitaire::ToStr(objet.get()).empty())
    std::abort();
  return 0;
}
