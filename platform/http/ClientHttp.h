// Outgoing HTTP(S): a session (user agent, proxy, TLS versions), a client (one
// server and port within a session) and a request run to completion by
// Executer.  The transfer runs on a thread of its own while the calling thread
// blocks on its wait object, which keeps doing its per-turn work and gives up
// when the application stops.
//
// The wait interfaces are the foundation's; only their declarations are used
// here (virtual calls), so this library does not link against the foundation.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Offuscation.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace Quorlin {

struct IAttente;
class TCertificatNatif;

QL_RESSOURCE(ClientHttp, RS_EchecRequeteHttp, u"Échec de la requête http")
QL_RESSOURCE(ClientHttp, RS_ErreurNonPrecisee, u"Erreur non précisée.")
QL_RESSOURCE(ClientHttp, RS_RequeteHttpInterrompue, u"La requête HTTP a été interrompue.")
QL_RESSOURCE(ClientHttp, RS_ArretApplicationHttp, u"Arrêt de l'application en cours...")
QL_RESSOURCE(ClientHttp, RS_SquidSansHttp11_SS,
             u"L'authentification Windows a échoué car vous utilisez la version %0:s de Squid qui ne gère pas HTTP version 1.1\r\nEntêtes HTTP :\r\n%1:s")
QL_RESSOURCE(ClientHttp, RS_ReponseTropGrande_D,
             u"La réponse dépasse la taille maximale admise (%d octets).")
QL_RESSOURCE(ClientHttp, RS_ProxySansHttp11_S,
             u"L'authentification Windows a échoué car vous utilisez un proxy qui ne gère pas HTTP version 1.1\r\nEntêtes HTTP :\r\n%s")

QL_RESSOURCE(ClientHttp, RS_CertificatClientSansCle, u"Le certificat client n'a pas de clé privée.")
// What a failed transfer means, in the administrator's words (the library's
// own text, in English, goes to the system's journal).
QL_RESSOURCE(ClientHttp, RS_CurlAdresseInvalide, u"L'adresse demandée n'est pas valide.")
QL_RESSOURCE(ClientHttp, RS_CurlNomIntrouvable, u"Le nom du serveur est introuvable (DNS).")
QL_RESSOURCE(ClientHttp, RS_CurlProxyIntrouvable, u"Le nom du proxy est introuvable (DNS).")
QL_RESSOURCE(ClientHttp, RS_CurlConnexionImpossible, u"Le serveur ne répond pas à cette adresse (connexion refusée ou impossible).")
QL_RESSOURCE(ClientHttp, RS_CurlDelaiDepasse, u"Le serveur n'a pas répondu à temps.")
QL_RESSOURCE(ClientHttp, RS_CurlEchecTLS, u"La connexion sécurisée (TLS) avec le serveur a échoué.")
QL_RESSOURCE(ClientHttp, RS_CurlCertificatServeur, u"Le certificat du serveur n'a pas pu être vérifié.")
QL_RESSOURCE(ClientHttp, RS_CurlCertificatClient, u"Le certificat client n'a pas pu être utilisé.")
QL_RESSOURCE(ClientHttp, RS_CurlAutoritesIllisibles, u"Les certificats d'autorité n'ont pas pu être lus.")
QL_RESSOURCE(ClientHttp, RS_CurlRienRecu, u"Le serveur a fermé la connexion sans répondre.")
QL_RESSOURCE(ClientHttp, RS_CurlConnexionCoupee, u"La connexion avec le serveur a été coupée.")
QL_RESSOURCE(ClientHttp, RS_CurlErreur_D, u"Le transfert HTTP a échoué (code %d).")

// Failure of the transfer library.  The code is the library's own error code
// (CURLcode, shown in hexadecimal), 0 when there is none.
// A transfer's failure (a CURLcode) in the administrator's words.
String TexteEchecTransfert(int ACode);

class EExceptionWinhttp : public Exception {
  QL_CLASSE(EExceptionWinhttp, Exception)
public:
  EExceptionWinhttp() = default;
  EExceptionWinhttp(uint32_t ACode, StringView AComplInfo, StringView ATexteErreur = {});
  uint32_t Code() const { return FCode; }
  Exception* Cloner() const override { return new EExceptionWinhttp(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

private:
  uint32_t FCode = 0;
};

// Proxy settings of a session: access type 1 (no proxy) or 3 (named proxy);
// 0 also means no proxy, 4 lets the transfer library follow the environment.
struct TypeInfoProxyHttp {
  uint32_t GenreConfig = 0;
  String ServeurProxy;    // host:port, or scheme=host:port entries separated by ";"
  String PasDeProxyPour;  // entries separated by ";"
  friend bool operator==(const TypeInfoProxyHttp&, const TypeInfoProxyHttp&) = default;
};

// Authentication schemes, one bit each.
inline constexpr uint32_t SchemaAuthBasique = 1;
inline constexpr uint32_t SchemaAuthNtlm = 2;
inline constexpr uint32_t SchemaAuthPassport = 4;
inline constexpr uint32_t SchemaAuthDigest = 8;
inline constexpr uint32_t SchemaAuthNegotiate = 16;

// Credentials for a proxy, held scrambled until the call that hands them to
// the transfer library.
struct TypeInfoAuthHttp {
  uint32_t Schema = 0;
  TypeLoginOffusque Identifiant;
  TypeMotDePasseOffusque MotDePasse;
  TypeInfoAuthHttp Dupliquer() const { return *this; }
};

// Bodies larger than this end the request with an error.
inline constexpr uint64_t TailleMaxReponseParDefaut = 64ull * 1024 * 1024;

struct TypeInfoCreationSessionClientsHttp {
  String UserAgent;
  TypeInfoProxyHttp InfoProxy;
  bool UtiliserVersionsTLSDuSysteme = false;  // leaves the TLS versions to the library
  bool SansSupportTls1_3 = false;
  bool AnciennesVersionsTLS = false;
  uint64_t TailleMaxReponse = TailleMaxReponseParDefaut;
  // PEM file of the certification authorities trusted instead of the
  // system's; empty: the system's.
  String FichierAutoritesCertification;
};

// Next chunk of a request body, given the number of bytes already written.
using TGetDonneesAEnvoyer = std::function<TBytes(uint32_t AOctetsEcrits)>;

struct TPartageSessionHttp;

// TLS is always verified (peer and host name) against the system's
// authorities and the machine's "ROOT" and "CA" certificate folders; the
// environment's proxy variables are never read.
class TSessionClientsHttp : public TObjet {
  QL_CLASSE(TSessionClientsHttp, TObjet)
public:
  explicit TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& AInfoCreation);
  ~TSessionClientsHttp() override;
  TSessionClientsHttp(const TSessionClientsHttp&) = delete;
  TSessionClientsHttp& operator=(const TSessionClientsHttp&) = delete;

  // Requests already created keep their settings.
  void Reconfigurer(const TypeInfoProxyHttp& AInfoProxy, bool AAnciennesVersionsTLS);
  const TypeInfoCreationSessionClientsHttp& InfoCreation() const { return FInfoCreation; }

  // Told when a request on this session is created and destroyed.
  virtual void CommencerUtilisation() {}
  virtual void TerminerUtilisation() {}
  // AProxy: the proxy that will carry a request to that host ('' when none or
  // unknown).  True when it must be set on the request because the session's
  // own proxy setting does not name it.  May block on AAttente.
  virtual bool TryGetProxyPourServeur(const String& ANomServeur, uint16_t APortTcp, bool AHttps, IAttente* AAttente,
                                      String& AProxy);
  // True with the credentials for a proxy in AInfoAuth, which holds on entry
  // those already tried.  ASchemas and APremierSchema: what the proxy offered
  // (both 0 before any answer).
  virtual bool TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                   TypeInfoAuthHttp& AInfoAuth);

  // The proxy of the session's own setting for a host ('' for a direct
  // connection), its bypass list applied.
  String ProxyConfigurePour(const String& ANomServeur, bool AHttps) const;
  // Loads libcurl on the first call (throws EExceptionWinhttp when it cannot).
  TPartageSessionHttp* Partage() const;

private:
  TypeInfoCreationSessionClientsHttp FInfoCreation;
  // Connections and TLS sessions reused by its requests, made with the first.
  mutable std::once_flag FPartageCree;
  mutable std::unique_ptr<TPartageSessionHttp> FPartage;
};

class TClientHttp : public TObjet {
  QL_CLASSE(TClientHttp, TObjet)
public:
  TClientHttp(TSessionClientsHttp* ASession, const String& ANomServeur, uint16_t APortTcp);
  TClientHttp(const TClientHttp&) = delete;
  TClientHttp& operator=(const TClientHttp&) = delete;

  TSessionClientsHttp* Session() const { return FSession; }
  const String& NomServeur() const { return FNomServeur; }
  uint16_t PortTcp() const { return FPortTcp; }

private:
  TSessionClientsHttp* FSession;  // not owned
  String FNomServeur;
  uint16_t FPortTcp;
};

// Response header query levels accepted by GetEnteteHttpParNiveau.
inline constexpr uint32_t NiveauEnteteTypeMime = 1;
inline constexpr uint32_t NiveauEnteteLastModified = 11;
inline constexpr uint32_t NiveauEnteteVersion = 18;
inline constexpr uint32_t NiveauEnteteStatut = 19;
inline constexpr uint32_t NiveauEnteteTexteStatut = 20;
inline constexpr uint32_t NiveauEntetesBruts = 22;
inline constexpr uint32_t NiveauEnteteEncodageContenu = 29;
inline constexpr uint32_t NiveauEnteteLocation = 33;
inline constexpr uint32_t NiveauEnteteSetCookie = 43;
inline constexpr uint32_t NiveauEnteteContentRange = 53;
inline constexpr uint32_t NiveauEnteteRange = 62;

class TRequeteHttp : public TObjet {
  QL_CLASSE(TRequeteHttp, TObjet)
public:
  // AParamUrl: the path with its query.  AAttente is held while the request lives.
  TRequeteHttp(TClientHttp* AClient, IAttente* AAttente, const String& AMethode, const String& AParamUrl,
               bool AHttps, bool APragmaNoCache, const String& AVersionHttp);
  ~TRequeteHttp() override;
  TRequeteHttp(const TRequeteHttp&) = delete;
  TRequeteHttp& operator=(const TRequeteHttp&) = delete;

  // Milliseconds; 0 or less keeps the default.  Sending and receiving bound
  // the time without any byte moving.
  void AffecterTimeOuts(int32_t AnResolveTimeout, int32_t AnConnectTimeout, int32_t AnSendTimeout,
                        int32_t AnReceiveTimeout);

  // Bounds of the transfers to come: the response body (bytes, 0: none), the
  // whole transfer, redirects included (ms, 0: none), and https only, for
  // the redirects too.  A transfer past a bound raises EExceptionWinhttp.
  void LimiterTransfert(uint64_t ATailleMaxReponse, int32_t ADelaiTotalMs, bool AHttpsSeulement);

  // Sends the request and waits for the whole response.  AEntetesSupplementaires:
  // header lines separated by CR LF.  ATailleTotale: body length (0: the length
  // of ADonnees); past ADonnees the body comes from ADonneesAEnvoyerCallback.
  // A status other than 200 is not an error: read StatutReponse.  Transport
  // failures raise EExceptionWinhttp; a wait given up raises EAbort.
  void Executer(const TBytes& ADonnees, const String& AEntetesSupplementaires, bool AVerifierVersionHttp,
                uint32_t ATailleTotale, const TGetDonneesAEnvoyer& ADonneesAEnvoyerCallback);
  // The same with the body's first bytes where they lie (they must stay
  // there until the call returns).
  void Executer(std::span<const uint8_t> ADonnees, const String& AEntetesSupplementaires, bool AVerifierVersionHttp,
                uint32_t ATailleTotale, const TGetDonneesAEnvoyer& ADonneesAEnvoyerCallback);

  // Stops a running Executer (from another thread), which then raises EAbort.
  void Interrompre();

  // Proxy credentials for the scheme of the record only, sent in answer to
  // the proxy's demand (never ahead of it).
  void SetInfoAuthProxy(const TypeInfoAuthHttp& AInfoAuthProxy);
  // The certificate presented to a server that asks for one, with its
  // private key: kept in memory only and wiped with the request.  Raises
  // EExceptionWinhttp when the certificate has no private key.
  void DefinirCertificatClient(const TCertificatNatif& ACertificat);
  // The proxy that carries this request ('' when none).
  const String& Proxy() const { return FProxy; }

  // A response header by query level, '' when absent or unknown.
  String GetEnteteHttpParNiveau(uint32_t ANiveau) const;
  // A response header by name (case ignored), '' when absent.
  String GetEnteteHttpParNom(StringView ANom) const;

  String VersionReponse() const { return GetEnteteHttpParNiveau(NiveauEnteteVersion); }
  String StatutReponse() const { return GetEnteteHttpParNiveau(NiveauEnteteStatut); }
  String StrStatutReponse() const { return GetEnteteHttpParNiveau(NiveauEnteteTexteStatut); }
  String TypeMimeReponse() const { return GetEnteteHttpParNiveau(NiveauEnteteTypeMime); }
  String TousLesEntetesReponse() const { return GetEnteteHttpParNiveau(NiveauEntetesBruts); }
  String Location() const { return GetEnteteHttpParNiveau(NiveauEnteteLocation); }
  String EncodageContenu() const { return GetEnteteHttpParNiveau(NiveauEnteteEncodageContenu); }
  String SetCookie() const { return GetEnteteHttpParNiveau(NiveauEnteteSetCookie); }
  String ContentRange() const { return GetEnteteHttpParNiveau(NiveauEnteteContentRange); }
  String Range() const { return GetEnteteHttpParNiveau(NiveauEnteteRange); }
  String LastModified() const { return GetEnteteHttpParNiveau(NiveauEnteteLastModified); }
  const TBytes& Reponse() const { return FReponse; }

  // Re-sends after a proxy's demand for credentials, per Executer.
  static constexpr int MaxRenvois = 3;

private:
  struct TEtat;
  void VerifierVersionHttp() const;
  void Transferer(const String& AEntetesSupplementaires);

  TClientHttp* FClient;  // not owned
  IAttente* FAttente;    // counted reference
  std::unique_ptr<TEtat> FEtat;
  TBytes FReponse;
  String FVersionHttpAttendue;
  String FProxy;
  bool FHttps;
};

} // namespace Quorlin
