/*
 * Builds the list of addresses an identity provider's answer may be meant for, and hands out a
 * rich-client delegation's certificate once it fits the service address.
 * TFournisseurUrlSecondaires draws addresses from the user base; UrlsDestinatairesDelegation
 * receives such a source as ISourceUrlsService and puts its addresses after the main one. Both
 * normalise an address before looking for duplicates, so two spellings that differ by one final
 * slash count once.
 */
#include "login/delegation/UrlsDelegationRoduruziva.h"

#include "security/ContexteSecuriteTLS.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace Quorlin {

namespace {

constexpr StringView UrlsDelegation_Http = u"http://";

} // namespace

String UrlEnHttps(const String& AUrl) {
  if (AUrl.size() < UrlsDelegation_Http.size() ||
      !SameText(StringView(AUrl).substr(0, UrlsDelegation_Http.size()), UrlsDelegation_Http))
    return AUrl;
  return u"https://" + AUrl.substr(UrlsDelegation_Http.size());
}

String NormaliserUrlService(const String& AUrl) {
  const size_t schema = AUrl.find(u"://");
  const size_t debutAutorite = schema == String::npos ? 0 : schema + 3;
  const size_t finChemin = std::min(AUrl.find_first_of(u"?#", debutAutorite), AUrl.size());
  const size_t debutChemin = std::min(AUrl.find(u'/', debutAutorite), finChemin);
  if (finChemin == debutChemin || AUrl[finChemin - 1] != u'/') return AUrl;
  return AUrl.substr(0, finChemin - 1) + AUrl.substr(finChemin);
}

std::vector<String> UrlsDestinatairesDelegation(const String& AUrlService, ISourceUrlsService* ASource) {
  std::vector<String> urls;
  auto ajouter = [&urls](const String& AUrl) {
    const String url = NormaliserUrlService(AUrl);
    if (!url.empty() && std::find(urls.begin(), urls.end(), url) == urls.end()) urls.push_back(url);
  };
  ajouter(AUrlService);
  if (ASource)
    for (const String& url : ASource->UrlsService()) ajouter(url);
  return urls;
}

TFournisseurUrlSecondaires::TFournisseurUrlSecondaires(IGestionBaseUtilisateurs* AGestionBaseUtilisateurs)
    : GestionBaseUtilisateurs(AGestionBaseUtilisateurs) {}

std::vector<String> TFournisseurUrlSecondaires::UrlsService() {
  std::vector<String> urls;
  TBaseXiUTI* base = GestionBaseUtilisateurs ? GestionBaseUtilisateurs->BaseXiUTI() : nullptr;
  if (!base || !base->ServeurSecondaire()) return urls;
  TXiServeurSecondaire* table = base->ServeurSecondaire();
  for (uint32_t numero : table->GetNumeros()) {
    const TypeServeurSecondaire* serveur = table->DonneesSiExiste(numero);
    if (!serveur || serveur->Genre != TypeGenreServeurSecondaire::GSS_ServeurHttp) continue;
    const String url = NormaliserUrlService(UrlEnHttps(serveur->ParametresPublication.GetAdressePublique()));
    if (!url.empty() && std::find(urls.begin(), urls.end(), url) == urls.end()) urls.push_back(url);
  }
  return urls;
}

TRef<ICertificat> CertificatClientLourdPourUrlService(IParametresDelegationAuthentification* AParametres,
                                                      const String& AUrlService,
                                                      const String& AMessageSansCertificat) {
  TRef<IDecorationParametresAvecCertificat> decoration = Supports<IDecorationParametresAvecCertificat>(AParametres);
  // Parameters without the decoration and a decoration without a certificate end in the same
  // error.
  TRef<ICertificat> certificat = decoration ? decoration->GetCertificat() : TRef<ICertificat>();
  if (!certificat) throw Exception(AMessageSansCertificat);
  try {
    TesterCertificatServeurPourUrl(AUrlService, certificat.Get());
  } catch (const Exception&) {
    // Whatever the check raised, the caller gets this single message and the first reason is
    // dropped.
    throw Exception(Res(RS_CertificatHorsUrlService));
  }
  return certificat;
}

} // namespace Quorlin
