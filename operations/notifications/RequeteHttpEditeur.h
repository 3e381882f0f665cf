// The controller's requests to the maker's web services (error reports,
// notification activation): one UTF-8 XML document POSTed over HTTPS on a
// thread of its own, its outcome handed back on the thread that asked.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

#include <functional>

namespace Quorlin {

class TSessionClientsHttp;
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

// One POST, synchronously; never raises.  ATailleMax bounds the answer's
// body (0: the session's bound).
using TypeEnvoiRequeteEditeur =
    std::function<TypeReponseRequeteEditeur(const String& AUrl, const TBytes& ACorps, uint64_t ATailleMax)>;

// The POST over a session of the client library (TLS verified).  An address
// that is not https is refused without any byte sent.
TypeReponseRequeteEditeur PosterXmlEditeur(TSessionClientsHttp* ASession, const String& AUrl, const TBytes& ACorps,
                                           uint64_t ATailleMax);
// The same over the application's sessions (its recent-TLS session).
TypeEnvoiRequeteEditeur EnvoiRequeteEditeur(ISessionsClientsHttp* ASessions);

// The same over sessions made at the first request (none is made while
// nothing is sent).
TypeEnvoiRequeteEditeur EnvoiRequeteEditeurDiffere(std::function<TRef<ISessionsClientsHttp>()> ACreer);

// Runs AEnvoi on a thread of its own, then AFin with its outcome on the
// calling thread's loop.
void EnvoyerEnArrierePlan(TypeEnvoiRequeteEditeur AEnvoi, const String& AUrl, TBytes ACorps, uint64_t ATailleMax,
                          std::function<void(const TypeReponseRequeteEditeur&)> AFin);

} // namespace Quorlin
