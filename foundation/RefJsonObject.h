// JSON objects held through a counted interface, so that they can be kept and
// passed like the system's other objects, and their conversions to and from
// JSON text and UTF-8 bytes.  Code that reads or writes members includes
// <nlohmann/json.hpp> in its own .cpp.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Quorlin {

QL_RESSOURCE(RefJsonObject, RS_JsonIllisible_D, u"Texte JSON illisible (%d octets) : un objet vide le remplace.")

// Members keep the order in which they were read or added.
using TObjetJson = nlohmann::ordered_json;

// The run time's error for a value of the wrong kind.

struct IRefJsonObject : IInterface {
  QL_INTERFACE(IRefJsonObject, IInterface, "{0C9D8977-009F-4F92-AF69-8208908A81A4}")
  // The JSON object; the reference keeps ownership.
  virtual TObjetJson* ObjetJson() = 0;
};

class TRefJsonObject : public TImplemente<TObjetInterfacable, IRefJsonObject> {
  QL_CLASSE(TRefJsonObject, TObjetInterfacable)
public:
  // Wraps AObjet, freed with the reference when ALiberer; with nullptr, a new
  // empty object owned by the reference.
  TRefJsonObject(TObjetJson* AObjet, bool ALiberer);
  ~TRefJsonObject() override;

  TObjetJson* ObjetJson() override { return FObjetJson; }

private:
  TObjetJson* FObjetJson;
  bool FLibererObjet;
};

// Writing JSON text recurses once per level, so a peer's deeply nested text
// could exhaust the stack later on: text nested deeper is taken as not
// parsing.
constexpr int NiveauMaxImbricationJson = 512;
bool ImbricationJsonAcceptable(const uint8_t* AOctets, size_t ATaille);
// Compact text; ill-formed UTF-8 in strings is written as U+FFFD.
std::string JsonVersTexteCompact(const TObjetJson& AValeur);

TRef<IRefJsonObject> CreerRefJsonObject(TObjetJson* AObjet, bool ALiberer);
// nullptr for no bytes; text that is not one JSON value gives an empty
// object; a value that is not an object raises EInvalidCast.
TRef<IRefJsonObject> OctetsVersRefJson(const TBytes& AOctets);
TRef<IRefJsonObject> TexteVersRefJson(StringView ATexte);
// Compact JSON text; empty for nullptr.
TBytes RefJsonVersOctets(const TRef<IRefJsonObject>& ARef);
String RefJsonVersTexte(const TRef<IRefJsonObject>& ARef);

} // namespace Quorlin
