// SOAP calls through the program's own HTTP client, so that they use the
// same proxies, proxy credentials and time-outs as every other outgoing
// request.  SOAP 1.1 and 1.2.
#pragma once

#include "foundation/I_Attente.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/soap/InvocateurSoap.h"

namespace Quorlin {

class TSessionClientsHttp;
class TStream;
struct ICertificat;

QL_RESSOURCE(TransportSoapWinHTTP, RS_OperationSoapInconnue_SS, u"Opération SOAP inconnue du service %0:s : \"%1:s\"")
QL_RESSOURCE(TransportSoapWinHTTP, RS_ReponseSoapInattendue_SS,
             u"Réponse SOAP inattendue : élément \"%0:s\" au lieu de \"%1:s\"")
QL_RESSOURCE(TransportSoapWinHTTP, RS_InterfaceSoapNonSupportee, u"Interface non supportée par le client SOAP")

// Lets a program adjust a call on its way out and its answer on the way in.
struct IPatcheurAppelSoap : IInterface {
  QL_INTERFACE(IPatcheurAppelSoap, IInterface, "{A94A79A8-B923-4789-9D2F-F5A98C3A0CDE}")
  virtual TBytes PatcherRequete(const TBytes& ARequete) = 0;
  virtual TBytes PatcherReponse(const TBytes& AReponse) = 0;
  virtual String PatcherActionSoap(const String& AAction) = 0;
};

// An HTTP error that carries no SOAP fault: the body as message and the status.
class EExceptionSoapWinhttp : public Exception {
  QL_CLASSE(EExceptionSoapWinhttp, Exception)
public:
  EExceptionSoapWinhttp() = default;
  EExceptionSoapWinhttp(String AMessage, int32_t ACodeHttp) : Exception(std::move(AMessage)), FCodeHttp(ACodeHttp) {}
  int32_t CodeHttp() const { return FCodeHttp; }
  Exception* Cloner() const override { return new EExceptionSoapWinhttp(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

private:
  int32_t FCodeHttp = 0;
};

// The transport options; the only one that counts here.
inline constexpr uint32_t OptionTransportSoap12 = 1;

// The content type of a request: SOAP 1.2 carries the action in it.
String TypeContenuSoap(bool ASoap12, const String& AAction);
// The header lines of a request (CR LF apart): the content type, then for
// SOAP 1.1 the SOAPAction header, then AEntetesSupplementaires.
String EntetesRequeteSoap(bool ASoap12, const String& AAction, const String& AEntetesSupplementaires);
// True when an XML body holds a SOAP fault of the version's namespace.
// Parsed without network or DTD; any parsing error gives false.
bool EstFauteSoap(const TBytes& ACorps, const String& ATypeContenu, bool ASoap12);

// The replaceable transport of a SOAP client, in its order of operations.
struct ITransportSoap : IInterface {
  QL_INTERFACE(ITransportSoap, IInterface, "{3F6B9E21-8C47-4D1A-B5E2-7A09C4D6F831}")
  // The envelope sent in UTF-8; the answer's bytes written to AReponse.
  virtual void Execute(const String& ARequete, TStream& AReponse) = 0;
  // The action of the method about to be called (passed to the patcher).
  virtual void BeforeExecute(const String& AActionSoap) = 0;
  // The request's bytes from its start; AReponse's content replaced by the answer.
  virtual void Execute(TStream& ARequete, TStream& AReponse) = 0;
  // A new stream holding the answer (the caller frees it).
  virtual TStream* Execute(TStream& ARequete) = 0;
  virtual String GetMimeBoundary() = 0;
  virtual void SetMimeBoundary(const String& AValeur) = 0;
  virtual uint32_t GetOptions() = 0;
  virtual void SetOptions(uint32_t AValeur) = 0;
};

struct TypeTimeOutsSoap {
  int32_t Resolution = 0, Connexion = 0, Envoi = 0, Reception = 0;  // ms, 0: the client's default
};

class TTransportSoapWinHTTP : public TImplemente<TObjetInterfacable, ITransportSoap> {
  QL_CLASSE(TTransportSoapWinHTTP, TObjetInterfacable)
public:
  // The session must outlive the transport.  Cookies are never kept by our
  // client, so ACookiesDesactives changes nothing.  ACertificatClient (may be
  // nil) is presented to a server that asks for one.
  TTransportSoapWinHTTP(const String& AUrl, TSessionClientsHttp* ASession, IAttente* AAttente,
                        const String& AEntetesSupplementaires, ICertificat* ACertificatClient, bool ACookiesDesactives,
                        IPatcheurAppelSoap* APatcheur, TypeTimeOutsSoap ATimeOuts);

  void Execute(const String& ARequete, TStream& AReponse) override;
  void BeforeExecute(const String& AActionSoap) override;
  void Execute(TStream& ARequete, TStream& AReponse) override;
  TStream* Execute(TStream& ARequete) override;
  String GetMimeBoundary() override { return FMimeBoundary; }
  void SetMimeBoundary(const String& AValeur) override { FMimeBoundary = AValeur; }
  uint32_t GetOptions() override { return FOptions; }
  void SetOptions(uint32_t AValeur) override { FOptions = AValeur; }

  const String& ActionSoap() const { return FActionSoap; }
  // One envelope out, its answer back.  Raises EExceptionSoapWinhttp on an
  // HTTP error that is not a SOAP fault, the client's own exceptions on a
  // transport failure.
  TBytes EnvoyerRequeteSoap(const TBytes& ARequete);

private:
  TypeUrlDecomposee FUrl;
  TSessionClientsHttp* FSession;  // not owned
  TRef<IAttente> FAttente;
  String FEntetesSupplementaires;
  TRef<ICertificat> FCertificatClient;
  bool FCookiesDesactives;
  TRef<IPatcheurAppelSoap> FPatcheur;
  TypeTimeOutsSoap FTimeOuts;
  String FActionSoap;
  String FMimeBoundary;
  uint32_t FOptions = 0;
};

// The options of the client's envelopes, one bit each, combined with its
// defaults (none): SOAP 1.2 envelopes, sent with the transport's SOAP 1.2
// option.
inline constexpr uint32_t OptionConvertisseurSoap12 = 1;

// A SOAP client of one service, its calls written and read from the
// service's description table: document/literal wrapped, as the services
// of the table answer them.
struct IClientSoap : IInterface {
  QL_INTERFACE(IClientSoap, IInterface, "{8D2E4C61-57B3-4F0A-9C1E-36A5B7D90F42}")
  // Calls an operation with its parameters in the table's order; its result
  // (empty without one).  A fault received raises EExceptionRemotableSoap;
  // transport failures raise the transport's exceptions.
  virtual TValeurSoap Appeler(StringView AOperation, const std::vector<TValeurSoap>& AParametres) = 0;
  virtual TRef<ITransportSoap> GetTransport() = 0;
};

// The description a client is built on: its service, and the namespace and
// action prefix of the dispatcher that serves it.  The service must outlive
// the clients.
struct TDescriptionClientSoap {
  const TServiceSoap* Service = nullptr;
  String Namespace;
  String PrefixeAction;
};

class TFabriqueInvocateursSoapWinHttp {
public:
  // A client of the service bound to a new transport with these values, as
  // the interface AIID (EIntfCastError when the client has none such).
  static TRef<IInterface> Creer(const TGUID& AIID, const TDescriptionClientSoap& ADescription, const String& AUrl,
                                TSessionClientsHttp* ASession, IAttente* AAttente, TypeTimeOutsSoap ATimeOuts,
                                const String& AEntetesSupplementaires, uint32_t AOptionsConvertisseur,
                                ICertificat* ACertificatClient, bool ACookiesDesactives, IPatcheurAppelSoap* APatcheur);
  template <class I>
  static TRef<I> Creer(const TDescriptionClientSoap& ADescription, const String& AUrl, TSessionClientsHttp* ASession,
                       IAttente* AAttente, TypeTimeOutsSoap ATimeOuts, const String& AEntetesSupplementaires,
                       uint32_t AOptionsConvertisseur, ICertificat* ACertificatClient, bool ACookiesDesactives,
                       IPatcheurAppelSoap* APatcheur) {
    return Supports<I>(Creer(I::IID, ADescription, AUrl, ASession, AAttente, ATimeOuts, AEntetesSupplementaires,
                             AOptionsConvertisseur, ACertificatClient, ACookiesDesactives, APatcheur));
  }
};

} // namespace Quorlin
