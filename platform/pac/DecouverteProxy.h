// Finds the proxy of a URL from a proxy script, given by its address or
// found by WPAD (DNS names "wpad.<suffix>" of the machine's domain).  Scripts
// are fetched without credentials, bounded in size and time, and kept per
// address and configuration revision for a while; a discovery only reports,
// it never changes any configuration.
#pragma once

#include "platform/pac/AidesPac.h"
#include "platform/pac/MoteurPac.h"
#include "platform/rtl/ChaineRessource.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace Quorlin {

QL_RESSOURCE(DecouverteProxy, RS_DecouverteAvecScript_S,
             u"Appel au service AutoProxy en utilisant l'adresse de configuration automatique %s")
QL_RESSOURCE(DecouverteProxy, RS_DecouverteAutomatique, u"Appel au service AutoProxy en mode automatique")
QL_RESSOURCE(DecouverteProxy, RS_DecouverteAdresse_S, u"Adresse évaluée : %s")
QL_RESSOURCE(DecouverteProxy, RS_DecouverteProxies_S, u"Serveurs proxy obtenus : %s")
QL_RESSOURCE(DecouverteProxy, RS_DecouverteTelechargement_S,
             u"Le script de configuration automatique n'a pas pu être téléchargé : %s")
QL_RESSOURCE(DecouverteProxy, RS_DecouverteStatut_S, u"le serveur a répondu %s")
QL_RESSOURCE(DecouverteProxy, RS_DecouverteSchema, u"seules les adresses http et https sont admises")
QL_RESSOURCE(DecouverteProxy, RS_DecouverteWpadAbsent_S,
             u"Aucun script de configuration automatique n'a été trouvé (domaine '%s').")
QL_RESSOURCE(DecouverteProxy, RS_DecouverteReponse_S,
             u"La réponse du script de configuration automatique n'est pas utilisable : '%s'")

// Codes of the failures, as the system's auto-proxy service numbers them.
inline constexpr uint32_t ErreurScriptAutoProxyInvalide = 12166;
inline constexpr uint32_t ErreurTelechargementScriptAutoProxy = 12167;
inline constexpr uint32_t ErreurServiceAutoProxy = 12178;
inline constexpr uint32_t ErreurDetectionAutoProxy = 12180;

inline constexpr uint64_t TailleMaxScriptPac = 1u << 20;

struct TypeOptionsDecouverteProxy {
  String UserAgent = u"Quorlin";
  // The script's helpers; their resolver also finds the WPAD servers.
  TAidesPac Aides;
  TypeLimitesPac Limites;
  // The machine's DNS domain; '' asks the system.
  String DomaineMachine;
  uint16_t PortWpad = 80;
  std::chrono::milliseconds DelaiTelechargement{30000};
  std::chrono::milliseconds DureeConservation{600000};
  std::function<std::chrono::steady_clock::time_point()> Horloge = [] { return std::chrono::steady_clock::now(); };
  // PEM file of trusted authorities instead of the system's ('' the system's).
  String FichierAutoritesCertification;
};

struct TypeResultatDecouverteProxy {
  bool Succes = false;
  String Proxies;  // "host:port" entries separated by ";", '' for a direct connection
  String Traces;   // lines each ended by CR LF
};

// Thread-safe: one object serves every discovery of a client-sessions object.
class TDecouverteProxy {
public:
  explicit TDecouverteProxy(TypeOptionsDecouverteProxy AOptions = {});
  ~TDecouverteProxy();

  // AUrlConfig: the script's address, '' for WPAD.  ARevision: the revision of
  // the configuration the discovery serves.
  TypeResultatDecouverteProxy Decouvrir(const String& AUrlConfig, const String& AUrl, int64_t ARevision);

  // The WPAD addresses of a DNS domain, the most specific first, never
  // above a two-label suffix.
  static std::vector<String> CandidatsWpad(StringView ADomaine);
  // The machine's DNS domain ('' when unknown).
  static String DomaineMachineSysteme();

private:
  struct TScript;
  std::shared_ptr<TScript> Script(const String& AUrlConfig, int64_t ARevision);
  std::shared_ptr<TScript> ScriptWpad(int64_t ARevision);
  std::shared_ptr<TScript> Conserve(const String& ACle, int64_t ARevision);
  std::shared_ptr<TScript> Garder(const String& ACle, int64_t ARevision, std::string ATexte);
  std::string Telecharger(const String& AUrl, const String& AAdresse) const;

  TypeOptionsDecouverteProxy FOptions;
  std::mutex FVerrou;
  std::map<String, std::shared_ptr<TScript>> FScripts;  // by address and revision
};

} // namespace Quorlin
