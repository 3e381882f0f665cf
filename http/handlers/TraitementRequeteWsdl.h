// Publishes the WSDL of a SOAP administration service, filled in for the
// address under which the request reached the controller: raw, or as an
// XHTML documentation page with "?documentation=true".
#pragma once

#include "http/server/AiguilleurHttp.h"

#include <mutex>
#include <string>

namespace Quorlin {

class TStream;

class TTraitementRequeteWsdl : public TTraitementRequeteHttpAvecReponsePrechargee {
  QL_CLASSE(TTraitementRequeteWsdl, TTraitementRequeteHttpAvecReponsePrechargee)
public:
  // AWsdl: the stored text with its placeholders; all but "_UrlPublique_"
  // are replaced in a copy of it, at the first request (most sites never
  // serve their WSDL).
  TTraitementRequeteWsdl(TStream& AWsdl, const String& ANomWsdl, const String& ANamespace,
                         const String& APrefixeAction);

  // The site's configured public URL; empty to take it from the request.
  // Any thread.
  void SetUrlPublique(const String& AUrl);
  // The public URL of a request: the configured one, else the scheme, the
  // Host header (only when it is a plain host[:port]) and the base path,
  // else the local address and port in place of the header.
  String UrlPublique(TEchangeConnexionHttp* AEchange) const;

  static String TransformerEnHtml(const String& AWsdl);

  // The raw text is answered on the I/O thread; the documentation page,
  // a transformation, on the main thread.
  bool SansEtatPartage(TEchangeConnexionHttp* AEchange) override;

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;

private:
  // The stored text and the escaped values of its marks, until the first
  // request makes the answer from them.
  std::string FTexte;
  std::string FNomService, FEspaceDeNoms, FPrefixeAction;
  std::once_flag FReponsePreparee;
  mutable std::mutex FVerrouUrl;
  String FUrlPublique;
};

// Whether a Host header is a plain host name, IPv4 or bracketed IPv6
// address, with an optional port.
bool EstHoteHttpSimple(StringView AHote);

} // namespace Quorlin
