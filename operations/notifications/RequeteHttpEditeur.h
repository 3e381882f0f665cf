// The controller's requests to the maker's web services (error reports,
// notification activation): one UTF-8 XML document POSTed over HTTPS on a
// request thread of its own, its outcome handed back on the main thread.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

#include <functional>

namespace Quorlin {

struct ISessionsClientsHttp;

QL_RESSOURCE(RequeteHttpEditeur, RS_AdresseNonHttps_S,
             u"Adresse refusée : seul https est accepté pour les services de l'éditeur (%s)")
QL_RESSOURCE(RequeteHttpEditeur, RS_AucuneSessionHttp, u"Aucune session HTTP")

inline constexpr const char16_t* EnteteXmlUtf8 = u"Content-Type: application/xml; charset=\"utf-8\"";
inline constexpr int32_t DelaiConnexionEditeurMs = 60000;
inline constexpr int32_t DelaiEnvoiEditeurMs = 30000;
inline constexpr int32_t DelaiReceptionEditeurMs = 30000;

struct TypeReponseRequeteEditeur {
  // A transport failure or a status other than 2xx; the class name and the
  // message of the error (the status text for a status).
  bool Echec = false;
  String ClasseErreur;
  String MessageErreur;
  String TypeMime;
  TBytes Corps;
};

// A stand-in for the maker's services: answers on the calling thread and
// never raises.  ATailleMax bounds the answer's body (0: the session's bound).
using TypeReponseSimuleeEditeur =
    std::function<TypeReponseRequeteEditeur(const String& AUrl, const TBytes& ACorps, uint64_t ATailleMax)>;

// Where the requests to the maker go: over the HTTP sessions that Sessions
// hands (TLS verified), or to Simulation in their place.
struct TypeEnvoiRequeteEditeur {
  std::function<TRef<ISessionsClientsHttp>()> Sessions;
  TypeReponseSimuleeEditeur Simulation;
  explicit operator bool() const { return Sessions || Simulation; }
};

// Over the application's sessions.
TypeEnvoiRequeteEditeur EnvoiRequeteEditeur(ISessionsClientsHttp* ASessions);
// Over sessions made at the first request (none is made while nothing is
// sent; a failed creation is tried again at the next one).
TypeEnvoiRequeteEditeur EnvoiRequeteEditeurDiffere(std::function<TRef<ISessionsClientsHttp>()> ACreer);
TypeEnvoiRequeteEditeur EnvoiRequeteEditeurSimule(TypeReponseSimuleeEditeur ASimulation);

// POSTs ACorps to AUrl on a request thread of its own, then calls AFin with
// the outcome on the main thread, at idle time (the loop's posted work for a
// stand-in).  An address that is not https is refused without any byte sent.
void EnvoyerEnArrierePlan(const TypeEnvoiRequeteEditeur& AEnvoi, const String& AUrl, TBytes ACorps,
                          uint64_t ATailleMax, std::function<void(const TypeReponseRequeteEditeur&)> AFin);

} // namespace Quorlin
