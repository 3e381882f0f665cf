/*
 * Posts a document to a web service and hands the outcome to a callback. EnvoyerEnArrierePlan
 * checks the address, then uses the simulation if there is one, otherwise the sessions supplied by
 * the TypeEnvoiRequeteEditeur it was given. Refusals, simulated answers and failed starts are told
 * through the loop's posted work, while a started request ends in TraiterReponseBrute. The
 * callback is moved from holder to holder on the way.
 */
#include "operations/notifications/RequeteHttpEditeur.h"

#include "platform/boucle/Boucle.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Format.h"
#include "security/SessionsClientsHttp.h"
#include "security/ThreadRequeteHttp.h"

#include <mutex>

namespace Quorlin {

namespace DetailRequeteHttpEditeur {

using TypeFinRequeteEditeur = std::function<void(const TypeReponseRequeteEditeur&)>;

TypeReponseRequeteEditeur EchecRequeteEditeur(const String& AClasse, const String& AMessage) {
  TypeReponseRequeteEditeur r;
  r.Echec = true;
  r.ClasseErreur = AClasse;
  r.MessageErreur = AMessage;
  return r;
}

// The outcome told after the caller's own work, as a real answer would be.
void DifererFinRequeteEditeur(TypeFinRequeteEditeur AFin, TypeReponseRequeteEditeur AReponse) {
  // The callback and the answer are moved into the posted closure, so they outlive the frame of
  // the caller that queued them.
  TBoucle::DuThread().Poster([fin = std::move(AFin), reponse = std::move(AReponse)] { fin(reponse); });
}

// One POST; the application's services hold it until its end is told.
class TServiceRequeteEditeur : public TServiceRequeteHttpThreadSecondaire {
  QL_CLASSE(TServiceRequeteEditeur, TServiceRequeteHttpThreadSecondaire)
public:
  explicit TServiceRequeteEditeur(TypeFinRequeteEditeur AFin) : FFin(std::move(AFin)) {}

  void Lancer(ISessionsClientsHttp* ASessions, const String& AUrl, const TBytes& ACorps, uint64_t ATailleMax) {
    auto thread = std::make_unique<TThreadRequeteHttp>(ASessions, AUrl, u"POST", EnteteXmlUtf8, ACorps,
                                                       std::vector<String>{}, 0, DelaiConnexionEditeurMs,
                                                       DelaiEnvoiEditeurMs, DelaiReceptionEditeurMs);
    // The size limit is set before LancerRequete, because ownership of the thread object is given
    // up there.
    thread->LimiterTransfert(ATailleMax, true);
    LancerRequete(std::move(thread));
  }
  // The end, taken back when the request could not start.
  TypeFinRequeteEditeur Reprendre() { return std::move(FFin); }

protected:
  // A transport error is looked at first, then the status. A 404, for instance, yields class
  // "Exception" with the status text as message, and its body is dropped: type and body are filled
  // in on success only.
  void TraiterReponseBrute(const TBytes& AReponse, const String& AStatut, const String& AStrStatut,
                           const String& ATypeMime, const TypeTabEntetesReponse&,
                           std::unique_ptr<Exception> AErreur) override {
    TypeReponseRequeteEditeur r;
    if (AErreur) {
      r = EchecRequeteEditeur(String(AErreur->ClassName()), AErreur->Message());
    } else if (!EstStatutSucces(AStatut)) {
      r = EchecRequeteEditeur(u"Exception", AStrStatut);
    } else {
      r.TypeMime = ATypeMime;
      r.Corps = AReponse;
    }
    // Moving the callback to a local releases what it captured when this method returns, and keeps
    // it valid while it runs even if it leads to the release of this service.
    TypeFinRequeteEditeur fin = std::move(FFin);
    if (fin) fin(r);
  }

private:
  TypeFinRequeteEditeur FFin;
};

} // namespace DetailRequeteHttpEditeur


TypeEnvoiRequeteEditeur EnvoiRequeteEditeur(ISessionsClientsHttp* ASessions) {
  // The closure captures this counted reference instead of the raw argument, so the sessions live
  // as long as a copy of the returned value.
  TRef<ISessionsClientsHttp> sessions(ASessions);
  TypeEnvoiRequeteEditeur envoi;
  envoi.Sessions = [sessions] { return sessions; };
  return envoi;
}

TypeEnvoiRequeteEditeur EnvoiRequeteEditeurDiffere(std::function<TRef<ISessionsClientsHttp>()> ACreer) {
  // Copying a std::function copies its closure, so the state sits behind a shared pointer: every
  // copy of the returned value then shares one lock and one set of sessions.
  struct TEtat {
    std::mutex Verrou;
    std::function<TRef<ISessionsClientsHttp>()> Creer;
    TRef<ISessionsClientsHttp> Sessions;
  };
  auto etat = std::make_shared<TEtat>();
  etat->Creer = std::move(ACreer);
  TypeEnvoiRequeteEditeur envoi;
  envoi.Sessions = [etat] {
    // The lock is held during creation, so two simultaneous first requests do not create two sets
    // of sessions. The creation function must not ask for these sessions itself, or it would wait
    // on its own lock.
    std::lock_guard<std::mutex> verrou(etat->Verrou);
    if (!etat->Sessions && etat->Creer) {
      try {
        etat->Sessions = etat->Creer();
      } catch (...) {
        // Tried again at the next request.
      }
    }
    // After a failed creation this is null, which EnvoyerEnArrierePlan reports as a missing HTTP
    // session.
    return etat->Sessions;
  };
  return envoi;
}

TypeEnvoiRequeteEditeur EnvoiRequeteEditeurSimule(TypeReponseSimuleeEditeur ASimulation) {
  TypeEnvoiRequeteEditeur envoi;
  envoi.Simulation = std::move(ASimulation);
  return envoi;
}

void EnvoyerEnArrierePlan(const TypeEnvoiRequeteEditeur& AEnvoi, const String& AUrl, TBytes ACorps,
                          uint64_t ATailleMax, std::function<void(const TypeReponseRequeteEditeur&)> AFin) {
  using namespace DetailRequeteHttpEditeur;
  TypeUrlDecomposee url;
  // The address is checked before the simulation is considered, so simulated requests obey the
  // https rule too.
  if (!url.TrySetUrlComplete(AUrl) || !url.Https) {
    DifererFinRequeteEditeur(std::move(AFin),
                             EchecRequeteEditeur(u"Exception", Format(Res(RS_AdresseNonHttps_S), {AUrl})));
    return;
  }
  if (AEnvoi.Simulation) {
    // The simulation runs now, inside the call; only the telling of its answer is deferred.
    DifererFinRequeteEditeur(std::move(AFin), AEnvoi.Simulation(AUrl, ACorps, ATailleMax));
    return;
  }
  TRef<ISessionsClientsHttp> sessions = AEnvoi.Sessions ? AEnvoi.Sessions() : TRef<ISessionsClientsHttp>();
  if (!sessions) {
    DifererFinRequeteEditeur(std::move(AFin), EchecRequeteEditeur(u"Exception", Res(RS_AucuneSessionHttp)));
    return;
  }
  TRef<TServiceRequeteEditeur> service(Nouveau<TServiceRequeteEditeur>(std::move(AFin)));
  try {
    service->Lancer(sessions.Get(), AUrl, ACorps, ATailleMax);
  } catch (const Exception& e) {
    // The service already owns the callback at this point, so it is taken back in order to report
    // the failed start.
    DifererFinRequeteEditeur(service->Reprendre(), EchecRequeteEditeur(String(e.ClassName()), e.Message()));
  }
}

} // namespace Quorlin
