// What the controller's SAML and WS-Federation instantiators share: the
// public addresses of the controller's secondary HTTP servers (more places an
// identity provider may send users back to), the one form every service
// address is compared in, and the certificate a rich-client delegation must
// carry for the TLS tunnel its clients hand their tokens through.
#pragma once

#include "login/delegation/MetadataDelegation.h"

#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;

QL_RESSOURCE(UrlsDelegationRoduruziva, RS_CertificatObligatoireSaml,
             u"L'utilisation d'un certificat est obligatoire pour utiliser la délégation Saml sur le client lourd")
QL_RESSOURCE(UrlsDelegationRoduruziva, RS_CertificatObligatoireWsFed,
             u"L'utilisation d'un certificat est obligatoire pour utiliser la délégation Ws-Federation sur le client lourd")
QL_RESSOURCE(UrlsDelegationRoduruziva, RS_CertificatHorsUrlService,
             u"Le certificat ne convient pas car il ne correspond pas à l'url de service")

// An "http://" scheme, in any case, becomes "https://"; nothing else of the
// address changes, its query included.  Other addresses are returned as they are.
String UrlEnHttps(const String& AUrl);

// The form service addresses are published and compared in: the path loses
// one trailing "/", nothing else changes ("https://h/a/" → "https://h/a",
// "https://h/" → "https://h", "https://h/a/?x=/" → "https://h/a?x=/").
String NormaliserUrlService(const String& AUrl);

// The service address then ASource's (nil: none), normalised, each once, in
// that order: the addresses an identity provider's answer may be meant for.
std::vector<String> UrlsDestinatairesDelegation(const String& AUrlService, ISourceUrlsService* ASource);

// The public addresses of the secondary HTTP servers of the user base, in
// the table's order: in https, normalised, each once.  Empty while the user
// base is not loaded; relays and web-service servers give none.
class TFournisseurUrlSecondaires : public TImplemente<TObjetInterfacable, ISourceUrlsService> {
  QL_CLASSE(TFournisseurUrlSecondaires, TObjetInterfacable)
public:
  explicit TFournisseurUrlSecondaires(IGestionBaseUtilisateurs* AGestionBaseUtilisateurs);
  std::vector<String> UrlsService() override;
  std::vector<String> GetUrlsSecondaires() { return UrlsService(); }

private:
  TRef<IGestionBaseUtilisateurs> GestionBaseUtilisateurs;
};

// The certificate of the parameters' decoration, once checked against the
// service address (an https address the certificate can serve a TLS
// handshake for).  Raises AMessageSansCertificat without a certificate,
// RS_CertificatHorsUrlService when it does not serve that address.
TRef<ICertificat> CertificatClientLourdPourUrlService(IParametresDelegationAuthentification* AParametres,
                                                      const String& AUrlService,
                                                      const String& AMessageSansCertificat);

} // namespace Quorlin
