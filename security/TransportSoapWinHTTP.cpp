#include "security/TransportSoapWinHTTP.h"

#include "platform/http/ClientHttp.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/ValiditeUtf8.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

namespace DetailTransportSoap {

constexpr const char16_t* NamespaceSoap11 = u"http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char16_t* NamespaceSoap12 = u"http://www.w3.org/2003/05/soap-envelope";

// A server's error page as text: UTF-8 when it is, else byte for byte.
String TexteCorpsErreur(const TBytes& ACorps) {
  const std::string_view octets(reinterpret_cast<const char*>(ACorps.data()), ACorps.size());
  if (EstUtf8Valide(octets)) return U(octets);
  String r;
  r.reserve(ACorps.size());
  for (uint8_t c : ACorps) r.push_back(static_cast<char16_t>(c));
  return r;
}

TBytes LireFluxEntier(TStream& AFlux) {
  AFlux.SetPosition(0);
  TBytes r(static_cast<size_t>(std::max<int64_t>(AFlux.Size(), 0)));
  if (!r.empty()) AFlux.ReadBuffer(r.data(), static_cast<int64_t>(r.size()));
  return r;
}

} // namespace DetailTransportSoap

using namespace DetailTransportSoap;

String TypeContenuSoap(bool ASoap12, const String& AAction) {
  if (ASoap12) return u"application/soap+xml; charset=utf-8;action=\"" + AAction + u"\"";
  return u"text/xml; charset=utf-8";
}

String EntetesRequeteSoap(bool ASoap12, const String& AAction, const String& AEntetesSupplementaires) {
  String r = Format(u"Content-Type: %s", {TypeContenuSoap(ASoap12, AAction)});
  if (!ASoap12) {
    r += u"\r\nSOAPAction:";
    if (AAction == u"\"\"")
      r += u" " + AAction;
    else if (!AAction.empty())
      r += u" \"" + AAction + u"\"";
  }
  return r + u"\r\n" + AEntetesSupplementaires;
}

bool EstFauteSoap(const TBytes& ACorps, const String& ATypeContenu, bool ASoap12) {
  if (ATypeContenu.find(u"xml") == String::npos) return false;
  try {
    TDocumentXml document = TDocumentXml::DepuisOctets(ACorps);
    document.ContexteXPath().DeclarerNamespaces(u"xmlns:soap=\"" + String(ASoap12 ? NamespaceSoap12 : NamespaceSoap11) +
                                                u"\"");
    return !document.SelectionnerNoeuds(u"//soap:Fault").empty();
  } catch (const Exception&) {
    return false;
  }
}

TTransportSoapWinHTTP::TTransportSoapWinHTTP(const String& AUrl, TSessionClientsHttp* ASession, IAttente* AAttente,
                                             const String& AEntetesSupplementaires, bool ACookiesDesactives,
                                             IPatcheurAppelSoap* APatcheur, TypeTimeOutsSoap ATimeOuts)
    : FUrl(TypeUrlDecomposee::Create(AUrl)), FSession(ASession), FAttente(AAttente),
      FEntetesSupplementaires(AEntetesSupplementaires), FCookiesDesactives(ACookiesDesactives), FPatcheur(APatcheur),
      FTimeOuts(ATimeOuts) {}

void TTransportSoapWinHTTP::BeforeExecute(const String& AActionSoap) {
  FActionSoap = FPatcheur ? FPatcheur->PatcherActionSoap(AActionSoap) : AActionSoap;
}

TBytes TTransportSoapWinHTTP::EnvoyerRequeteSoap(const TBytes& ARequete) {
  const TBytes requete = FPatcheur ? FPatcheur->PatcherRequete(ARequete) : ARequete;
  const bool soap12 = (FOptions & OptionTransportSoap12) != 0;
  const String entetes = EntetesRequeteSoap(soap12, FActionSoap, FEntetesSupplementaires);
  TClientHttp client(FSession, FUrl.NomServeur, FUrl.PortTcp);
  TRequeteHttp http(&client, FAttente.Get(), u"POST", FUrl.ParamUrl + FUrl.ExtraInfo, FUrl.Https, false,
                    u"HTTP/1.1");
  http.AffecterTimeOuts(FTimeOuts.Resolution, FTimeOuts.Connexion, FTimeOuts.Envoi, FTimeOuts.Reception);
  (void)FCookiesDesactives;
  http.Executer(requete, entetes, false, 0, nullptr);
  const String statut = http.StatutReponse();
  if (statut != u"200") {
    // A fault goes on to the SOAP client, which raises it itself.
    if (!EstFauteSoap(http.Reponse(), http.TypeMimeReponse(), soap12)) {
      int32_t code = 0;
      TryStrToInt(statut, code);
      throw EExceptionSoapWinhttp(TexteCorpsErreur(http.Reponse()), code);
    }
  }
  TBytes reponse = http.Reponse();
  if (!reponse.empty() && FPatcheur) reponse = FPatcheur->PatcherReponse(reponse);
  return reponse;
}

void TTransportSoapWinHTTP::Execute(const String& ARequete, TStream& AReponse) {
  const std::string utf8 = U8(ARequete);
  const TBytes reponse = EnvoyerRequeteSoap(TBytes(utf8.begin(), utf8.end()));
  AReponse.WriteBuffer(reponse);
}

void TTransportSoapWinHTTP::Execute(TStream& ARequete, TStream& AReponse) {
  const TBytes reponse = EnvoyerRequeteSoap(LireFluxEntier(ARequete));
  AReponse.SetSize(0);
  AReponse.WriteBuffer(reponse);
}

TStream* TTransportSoapWinHTTP::Execute(TStream& ARequete) {
  return new TBytesStream(EnvoyerRequeteSoap(LireFluxEntier(ARequete)));
}

} // namespace Quorlin
