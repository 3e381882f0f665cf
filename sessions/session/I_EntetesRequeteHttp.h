// The headers of an HTTP request as the session code reads them, so that it
// needs nothing of the HTTP server itself.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <vector>

namespace Quorlin {

struct TypeEnteteRequeteHttp {
  String Nom;
  String Valeur;
};

struct IEntetesRequeteHttp : IInterface {
  QL_INTERFACE(IEntetesRequeteHttp, IInterface, "{3E8C2D71-5A04-4F6B-9D1E-7C20B8A4F615}")
  // The value of the header of that name (case ignored); empty when absent.
  virtual String GetEnteteRequeteParNom(StringView ANom) = 0;
  // Every header of the request, in the order the server keeps them.
  virtual std::vector<TypeEnteteRequeteHttp> GetEntetesRequete() = 0;
};

} // namespace Quorlin
