// The text members of a channel's JSON description, read without building it.
//
// A login reads one or two members of its channel's description at each of
// its steps; building the whole JSON value each time for them costs more than
// the parse.  LireMembresTexteJson answers only when its answer is the one a
// full parse and a look-up give; otherwise the caller takes the full parse.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quorlin {

struct TMembreTexteJson {
  TMembreTexteJson(std::string_view ANom) : Nom(ANom) {}  // NOLINT(google-explicit-constructor)
  std::string_view Nom;
  bool Trouve = false;
  std::string Valeur;
};

// True when AJson (UTF-8) is a JSON object whose members named in AMembres
// are each absent at its top level or a text there: each is then marked
// found or not, with its text (the last one when the name comes more than
// once, as a parse keeps it).  False for anything else (not JSON, not an
// object, a member holding another kind of value): the caller parses.
bool LireMembresTexteJson(std::string_view AJson, TMembreTexteJson* AMembres, size_t ANombre);

} // namespace Quorlin
