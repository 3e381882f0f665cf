// The few JSON operations the server needs around the document model: parse a
// text into an object, write a value back, and read or write typed members
// by path ("a.b.c": the pair c of the object in b of the object in a).  Every
// operation is tolerant: a missing object, a missing member or a value of the
// wrong kind gives False, nil or an empty value, never an exception.
//
// Pointers into a document stay valid until the object that holds them
// changes (an ordered object keeps its pairs in one array).
#pragma once

#include "foundation/GenericsListe.h"
#include "foundation/RefJsonObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

// Objects of an array; they stay owned by their document.
using TJSONHttpObjectDynArray = std::vector<TObjetJson*>;

class TJSONUtilitaire : public TClasseNonInstanciable {
public:
  // Nil when the text is not one JSON value, when that value is not an
  // object, or when it nests deeper than NiveauMaxImbricationJson.
  static std::unique_ptr<TObjetJson> Parse(StringView AChaine);
  // Compact text; empty for nil or when writing fails.
  static String ToStr(const TObjetJson* AJSON);

  // Puts AVal at the path (trimmed first), creating the objects on the way
  // and replacing whatever stands in their place; a pair of that name moves
  // to the end.  Answers the object that received the pair; nil, with
  // nothing changed, for a nil or non-object AJSON, an empty path or a
  // discarded AVal.
  static TObjetJson* AddPair(TObjetJson* AJSON, StringView AStr, TObjetJson AVal);
  // A new empty array put at the path; nil when AddPair put nothing.
  static TObjetJson* CreerTableau(TObjetJson* AJSON, StringView ANom);
  static bool GetTableau(TObjetJson* AJSON, StringView ANom, TObjetJson*& ATableau);
  static TObjetJson* GetTableau(TObjetJson* AJSON, StringView ANom);
  // The elements that are objects, in order.
  static TJSONHttpObjectDynArray GetItemsObject(TObjetJson* AJSONArray);
  // The elements that are numbers; a number that is not a whole 32-bit
  // value (2.5, 1e3, 3000000000) counts as 0.
  static TypeListe<int32_t> GetTableauListeInteger(const TObjetJson* AJSONTableau);
  // The elements that are strings (never numbers), in order.
  static TypeListe<String> GetTableauListeString(const TObjetJson* AJSONTableau);

  // Every line break (CR LF, CR or LF) of AVal is stored as LF.
  static TObjetJson* SetString(TObjetJson* AJSON, StringView AStr, StringView AVal);
  // The string at the path with its line breaks as CR LF; when ATailleMax is
  // not 0 it is first cut to ATailleMax characters (-1: 10000).
  static bool GetString(const TObjetJson* AJSON, StringView AStr, String& AVal, int32_t ATailleMax);
  // The string at the path unchanged; a number is not a string.
  static bool GetStringNative(const TObjetJson* AJSON, StringView AStr, String& AVal);
  static TObjetJson* SetInteger(TObjetJson* AJSON, StringView AStr, int32_t AVal);
  // False and 0 unless the path holds a whole number within 64 signed bits
  // that is not negative; then its low 32 bits.
  static bool GetCardinal(const TObjetJson* AJSON, StringView AStr, uint32_t& AVal);
  static TObjetJson* SetBoolean(TObjetJson* AJSON, StringView AStr, bool AVal);
  static bool GetBoolean(const TObjetJson* AJSON, StringView AStr, bool& AVal);
  static bool GetBoolean(const TObjetJson* AJSON, StringView AStr);
};

// Every CR LF, lone CR and lone LF of ATexte replaced by ASaut.
String RemplacerSautsDeLigne(StringView ATexte, StringView ASaut);

} // namespace Quorlin
