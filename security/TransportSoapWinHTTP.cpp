#include "security/TransportSoapWinHTTP.h"

#include "platform/http/ClientHttp.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/ValiditeUtf8.h"
#include "platform/xml/DomXml.h"
#include "security/Certificat.h"

namespace Quorlin {

namespace DetailTransportSoap {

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
    document.ContexteXPath().DeclarerNamespaces(u"xmlns:soap=\"" + U(ASoap12 ? NamespaceSoap12 : NamespaceSoap11) +
                                                u"\"");
    return !document.SelectionnerNoeuds(u"//soap:Fault").empty();
  } catch (const Exception&) {
    return false;
  }
}

TTransportSoapWinHTTP::TTransportSoapWinHTTP(const String& AUrl, TSessionClientsHttp* ASession, IAttente* AAttente,
                                             const String& AEntetesSupplementaires, ICertificat* ACertificatClient,
                                             bool ACookiesDesactives, IPatcheurAppelSoap* APatcheur,
                                             TypeTimeOutsSoap ATimeOuts)
    : FUrl(TypeUrlDecomposee::Create(AUrl)), FSession(ASession), FAttente(AAttente),
      FEntetesSupplementaires(AEntetesSupplementaires), FCertificatClient(ACertificatClient),
      FCookiesDesactives(ACookiesDesactives), FPatcheur(APatcheur), FTimeOuts(ATimeOuts) {}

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
  if (FCertificatClient) http.DefinirCertificatClient(*FCertificatClient->Contexte(false));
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

namespace DetailTransportSoap {

class TClientSoapWinHttp : public TImplemente<TObjetInterfacable, IClientSoap> {
  QL_CLASSE(TClientSoapWinHttp, TObjetInterfacable)
public:
  TClientSoapWinHttp(const TDescriptionClientSoap& ADescription, uint32_t AOptions, ITransportSoap* ATransport)
      : FService(ADescription.Service), FEcrivain(ADescription.Namespace, ADescription.PrefixeAction),
        FOptions(AOptions), FTransport(ATransport) {}

  TValeurSoap Appeler(StringView AOperation, const std::vector<TValeurSoap>& AParametres) override {
    const TOperationSoap* operation = FService->Operation(AOperation);
    if (!operation)
      throw EArgumentException(Format(Res(RS_OperationSoapInconnue_SS), {FService->Nom, String(AOperation)}));
    const bool soap12 = (FOptions & OptionConvertisseurSoap12) != 0;
    const TypeVersionSoap version = soap12 ? TypeVersionSoap::vs12 : TypeVersionSoap::vs11;
    FTransport->SetOptions(soap12 ? FTransport->GetOptions() | OptionTransportSoap12
                                  : FTransport->GetOptions() & ~OptionTransportSoap12);
    FTransport->BeforeExecute(FService->Action(FEcrivain.GetPrefixeAction(), operation->Nom));

    std::string enveloppe;
    DebutEnveloppeSoap(version, enveloppe);
    FEcrivain.EcrireAppel(*operation, AParametres, enveloppe);
    FinEnveloppeSoap(version, enveloppe);
    TBytesStream requete(TBytes(enveloppe.begin(), enveloppe.end()));
    TBytesStream reponse;
    FTransport->Execute(requete, reponse);

    const TBytes octets = LireFluxEntier(reponse);
    const TReponseSoapLue lue = LireReponseSoap(octets.data(), octets.size());
    const String ns = U(lue.Version == TypeVersionSoap::vs12 ? NamespaceSoap12 : NamespaceSoap11);
    if (lue.Operation.NomLocal() == u"Fault" && lue.Operation.NamespaceURI() == ns)
      throw FauteSoapRecue(lue.Version, lue.Operation);
    const String attendu = operation->Nom + u"Response";
    if (lue.Operation.NomLocal() != attendu)
      throw EFauteSoap(TypeCodeFauteSoap::cfsServeur,
                       Format(Res(RS_ReponseSoapInattendue_SS), {lue.Operation.NomLocal(), attendu}));
    return FEcrivain.LireResultat(*operation, lue.Operation);
  }

  TRef<ITransportSoap> GetTransport() override { return FTransport; }

private:
  const TServiceSoap* FService;
  TInvocateurSoap FEcrivain;  // writes and reads the calls; registers nothing
  uint32_t FOptions;
  TRef<ITransportSoap> FTransport;
};

} // namespace DetailTransportSoap

TRef<IInterface> TFabriqueInvocateursSoapWinHttp::Creer(const TGUID& AIID, const TDescriptionClientSoap& ADescription,
                                                        const String& AUrl, TSessionClientsHttp* ASession,
                                                        IAttente* AAttente, TypeTimeOutsSoap ATimeOuts,
                                                        const String& AEntetesSupplementaires,
                                                        uint32_t AOptionsConvertisseur, ICertificat* ACertificatClient,
                                                        bool ACookiesDesactives, IPatcheurAppelSoap* APatcheur) {
  if (!ADescription.Service) throw EArgumentException(u"TFabriqueInvocateursSoapWinHttp: service nil");
  constexpr uint32_t optionsParDefaut = 0;
  TRef<ITransportSoap> transport(Nouveau<TTransportSoapWinHTTP>(AUrl, ASession, AAttente, AEntetesSupplementaires,
                                                                ACertificatClient, ACookiesDesactives, APatcheur,
                                                                ATimeOuts));
  TRef<TClientSoapWinHttp> client(
      Nouveau<TClientSoapWinHttp>(ADescription, optionsParDefaut | AOptionsConvertisseur, transport.Get()));
  void* interface = nullptr;
  if (client->QueryInterface(AIID, &interface) != S_OK) throw EIntfCastError(Res(RS_InterfaceSoapNonSupportee));
  return TRef<IInterface>::Adopter(static_cast<IInterface*>(interface));
}

} // namespace Quorlin
