// Server side of HTTP(S): listens on one URL prefix and hands each request
// over in two steps (headers, then the body once the owner asked for it),
// and sends one response per request.  A small body already received with
// the head is read at once and travels with it (CorpsJoint), so that the
// owner may process the whole request in its header step.  The I/O runs on
// the thread that calls Executer and on threads of its own, one per core of
// the process up to four in all; each connection stays on the one it was
// given at its accept, so that the owner's calls for one exchange never come
// from two threads at once, though those for two exchanges may.  The owner
// may process requests on any other thread and resumes them with Continuer.  Kept free of the network library's headers: they
// stay in the one unit that implements it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorlin {

// Method numbers of the request, in the order the system stores them.
enum class TypeVerbeHttp : int32_t {
  HttpVerbUnparsed, HttpVerbUnknown, HttpVerbInvalid, HttpVerbOPTIONS, HttpVerbGET, HttpVerbHEAD,
  HttpVerbPOST, HttpVerbPUT, HttpVerbDELETE, HttpVerbTRACE, HttpVerbCONNECT, HttpVerbTRACK, HttpVerbMOVE,
  HttpVerbCOPY, HttpVerbPROPFIND, HttpVerbPROPPATCH, HttpVerbMKCOL, HttpVerbLOCK, HttpVerbUNLOCK,
  HttpVerbSEARCH, HttpVerbMaximum
};

// Known request headers 0..40 and known response headers 0..29 by number;
// the first 20 are shared.
constexpr int32_t NombreEntetesRequeteConnus = 41;
constexpr int32_t NombreEntetesReponseConnus = 30;

class TTablesHttp {
public:
  // "GET", … ; '' for the numbers that have no method text.
  static const char* TexteVerbe(TypeVerbeHttp AVerbe);
  // "HttpVerbGET", …
  static const char* NomVerbe(TypeVerbeHttp AVerbe);
  // HttpVerbUnknown for a method outside the table (compared exactly).
  static TypeVerbeHttp VerbeDepuisTexte(std::string_view AMethode);
  // "Cache-Control", … ; nullptr outside 0..40.
  static const char* NomEnteteRequete(int32_t ANumero);
  // "HttpHeaderCacheControl", …
  static const char* IdentifiantEnteteRequete(int32_t ANumero);
  // nullptr outside 0..29.
  static const char* NomEnteteReponse(int32_t ANumero);
  // -1 when the name is not a known request header (case ignored).
  static int32_t NumeroEnteteRequete(std::string_view ANom);
  // -1 when the name is not a known response header (case ignored).
  static int32_t NumeroEnteteReponse(std::string_view ANom);
};

struct TypeAdresseSocketHttp {
  std::string Adresse;  // IPv4-mapped IPv6 addresses given in IPv4 form
  uint16_t Port = 0;
  bool IPv4 = false;
  // The same address as the socket gave it, in the same form (4 bytes for
  // IPv4, mapped ones too, 16 for IPv6): read where a request is checked,
  // never parsed again from the text.  None when only the text is known.
  uint8_t NbOctets = 0;
  std::array<uint8_t, 16> Octets{};
};

struct TRequeteHttpBrute {
  TypeVerbeHttp Verbe = TypeVerbeHttp::HttpVerbUnparsed;
  std::string Methode;  // as the client wrote it
  std::string Cible;    // raw request target
  uint16_t VersionMajeure = 1;
  uint16_t VersionMineure = 1;
  std::string EntetesConnus[NombreEntetesRequeteConnus];
  std::vector<std::pair<std::string, std::string>> EntetesInconnus;
  TypeAdresseSocketHttp Locale;
  TypeAdresseSocketHttp Distante;
  bool Https = false;
  std::vector<uint8_t> Corps;
  // Set when the body outgrew the limit the owner gave: the rest is not read
  // and the connection is closed after the response.
  bool CorpsRefuse = false;
  // Set when the whole body came with the head: Corps holds it from the
  // header step on, not yet checked against the owner's limit.
  bool CorpsJoint = false;
};

struct TReponseHttpBrute {
  uint16_t Statut = 0;
  std::string Raison;
  std::string EntetesConnus[NombreEntetesReponseConnus];
  std::vector<std::pair<std::string, std::string>> EntetesInconnus;
  const uint8_t* Donnees = nullptr;
  size_t TailleDonnees = 0;
  bool Fermer = false;

  // As new, its strings keeping their buffers for the next response.
  void Vider() {
    Statut = 0;
    Raison.clear();
    for (std::string& e : EntetesConnus) e.clear();
    EntetesInconnus.clear();
    Donnees = nullptr;
    TailleDonnees = 0;
    Fermer = false;
  }
};

// The layer's view of an exchange; the owner derives its own from it.
class TEchangeHttpPlateforme {
public:
  virtual ~TEchangeHttpPlateforme() = default;

  TRequeteHttpBrute Requete;
  // Largest body the owner accepts; set at the header step.
  int64_t TailleMaxCorps = 0;
  int64_t TickReception = 0;

  // Filled by the owner just before the response goes out (I/O thread).
  virtual void PreparerEnvoi(TReponseHttpBrute& AReponse) = 0;
  // Non-zero once the owner has answered (the body is then never read).
  virtual uint16_t StatutReponse() const = 0;
  // Set by the owner when it processed a joined body at the header step:
  // the response goes out next, without a body step.
  bool CorpsTraite = false;

  // The layer's connection while the exchange is in flight, and the I/O
  // thread it runs on.
  std::shared_ptr<void> FConnexion;
  size_t FBoucle = 0;
};

// What the layer tells its owner; called on the I/O threads, any of them.
class IHoteServeurHttpPlateforme {
public:
  virtual ~IHoteServeurHttpPlateforme() = default;
  virtual TEchangeHttpPlateforme* CreerEchange() = 0;
  virtual void LibererEchange(TEchangeHttpPlateforme* AEchange) = 0;
  // The owner answers with Continuer; until then the connection reads nothing.
  virtual void EntetesRecus(TEchangeHttpPlateforme* AEchange) = 0;
  virtual void CorpsRecu(TEchangeHttpPlateforme* AEchange) = 0;
  // The connection closed before the response: the exchange is released next.
  virtual void EchangeAbandonne(TEchangeHttpPlateforme* AEchange) = 0;
  // ACode 0 or the system error; the exchange is released next.
  virtual void ReponseEnvoyee(TEchangeHttpPlateforme* AEchange, int32_t ACode, uint64_t AOctets) = 0;
  virtual void Tracer(const std::string& ATexte) = 0;
};

struct TConfigServeurHttpPlateforme {
  bool Https = false;
  std::string Hote;  // "+" or "*": every address, both IP versions
  uint16_t Port = 0;
  // PEM texts of the certificate (with its chain) and of its private key.
  std::string CertificatPem;
  std::string ClePem;
  size_t TailleMaxEntetes = 64 * 1024;
  // Handshake, then the first request's headers (each), and the headers of
  // any request once it has begun.
  int64_t DelaiEntetesMs = 20000;
  // The same steps up to the first request's headers, for a connection that
  // comes when the listener holds three quarters of its connections or the
  // process is short of places.
  int64_t DelaiEntetesSousChargeMs = 5000;
  int64_t DelaiCorpsMs = 30000;        // without progress
  int64_t DelaiInactiviteMs = 120000;  // between two requests of a connection
  int64_t DelaiEnvoiMs = 60000;        // without progress
  // Also bounded by the allowance of network connections the whole process
  // shares (Descripteurs.h).  A newcomer is never refused for the cap while
  // a connection has sent no whole request yet, or waits between two: the
  // oldest of the client that holds the most of them is closed for it.
  size_t MaxConnexions = 1024;
  // An IPv6 client is counted by its /64.
  size_t MaxConnexionsParClient = 64;
  // Requests held by the owner at once; beyond it connections pause.
  size_t MaxRequetesRemises = 64;
  // Peers exempt from the per-client cap (IPv4 texts or IPv6 texts).
  std::function<bool(const std::string& AAdresse)> EstProxyDeConfiance;
};

class TServeurHttpPlateforme {
public:
  TServeurHttpPlateforme(const TConfigServeurHttpPlateforme& AConfig, IHoteServeurHttpPlateforme* AHote);
  ~TServeurHttpPlateforme();
  TServeurHttpPlateforme(const TServeurHttpPlateforme&) = delete;
  TServeurHttpPlateforme& operator=(const TServeurHttpPlateforme&) = delete;

  // On the I/O thread: binds and listens.  False with the errno and the
  // name of the call that failed.
  bool Ouvrir(int32_t& ACodeErreur, std::string& AAppel, std::string& AMessage);
  // Runs the I/O until a stop has closed everything and no request is left
  // with the owner.
  void Executer();
  // Any thread: closes listeners and connections; requests held by the
  // owner are released when they come back.
  void DemanderArret();
  // Any thread: resumes an exchange after EntetesRecus (a status set in the
  // response sends it at once, otherwise the body is read) or after
  // CorpsRecu (sends the response).
  void Continuer(TEchangeHttpPlateforme* AEchange);
  // Any thread: runs an action on the first I/O thread (the listeners').
  void Poster(std::function<void()> AAction);
  // The port actually bound (useful with port 0).
  uint16_t PortEcoute() const;

  struct TEtat;

private:
  std::shared_ptr<TEtat> F;
};

// Reads one request from raw bytes the way a connection does (parser and
// header tables); false when the bytes are not a complete request head.
// For the fuzz target and the tests.
bool AnalyserRequeteHttp(const std::string& AOctets, size_t ATailleMaxEntetes, TRequeteHttpBrute& ARequete);

} // namespace Quorlin
