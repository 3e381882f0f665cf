#include "operations/notifications/RequeteHttpEditeur.h"

#include "foundation/AttenteBloquante.h"
#include "platform/boucle/Boucle.h"
#include "platform/http/ClientHttp.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Format.h"
#include "security/SessionsClientsHttp.h"

#include <mutex>
#include <thread>

namespace Quorlin {

TypeReponseRequeteEditeur PosterXmlEditeur(TSessionClientsHttp* ASession, const String& AUrl, const TBytes& ACorps,
                                           uint64_t ATailleMax) {
  TypeReponseRequeteEditeur r;
  try {
    TypeUrlDecomposee url;
    if (!url.TrySetUrlComplete(AUrl) || !url.Https) throw Exception(Format(Res(RS_AdresseNonHttps_S), {AUrl}));
    if (!ASession) throw Exception(Res(RS_AucuneSessionHttp));
    TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
    TClientHttp client(ASession, url.NomServeur, url.PortTcp);
    TRequeteHttp requete(&client, attente.Get(), u"POST", url.ParamUrl + url.ExtraInfo, true, false, u"HTTP/1.1");
    requete.AffecterTimeOuts(0, DelaiConnexionEditeurMs, DelaiEnvoiEditeurMs, DelaiReceptionEditeurMs);
    requete.LimiterTransfert(ATailleMax, 0, true);
    requete.Executer(ACorps, EnteteXmlUtf8, false, 0, nullptr);
    const String statut = requete.StatutReponse();
    if (statut.size() != 3 || statut[0] != u'2') {
      r.Echec = true;
      r.ClasseErreur = u"Exception";
      r.MessageErreur = requete.StrStatutReponse();
      return r;
    }
    r.TypeMime = requete.TypeMimeReponse();
    r.Corps = requete.Reponse();
  } catch (const Exception& e) {
    r = TypeReponseRequeteEditeur();
    r.Echec = true;
    r.ClasseErreur = String(e.ClassName());
    r.MessageErreur = e.Message();
  } catch (const std::exception& e) {
    r = TypeReponseRequeteEditeur();
    r.Echec = true;
    r.ClasseErreur = u"Exception";
    r.MessageErreur = U(e.what());
  }
  return r;
}

TypeEnvoiRequeteEditeur EnvoiRequeteEditeur(ISessionsClientsHttp* ASessions) {
  TRef<ISessionsClientsHttp> sessions(ASessions);
  return [sessions](const String& AUrl, const TBytes& ACorps, uint64_t ATailleMax) {
    return PosterXmlEditeur(sessions ? sessions->GetSessionTLSRecentes() : nullptr, AUrl, ACorps, ATailleMax);
  };
}

TypeEnvoiRequeteEditeur EnvoiRequeteEditeurDiffere(std::function<TRef<ISessionsClientsHttp>()> ACreer) {
  struct TEtat {
    std::mutex Verrou;
    std::function<TRef<ISessionsClientsHttp>()> Creer;
    TRef<ISessionsClientsHttp> Sessions;
  };
  auto etat = std::make_shared<TEtat>();
  etat->Creer = std::move(ACreer);
  return [etat](const String& AUrl, const TBytes& ACorps, uint64_t ATailleMax) {
    TRef<ISessionsClientsHttp> sessions;
    {
      std::lock_guard<std::mutex> verrou(etat->Verrou);
      if (!etat->Sessions && etat->Creer) {
        try {
          etat->Sessions = etat->Creer();
        } catch (...) {
          // Tried again at the next request.
        }
      }
      sessions = etat->Sessions;
    }
    return PosterXmlEditeur(sessions ? sessions->GetSessionTLSRecentes() : nullptr, AUrl, ACorps, ATailleMax);
  };
}

void EnvoyerEnArrierePlan(TypeEnvoiRequeteEditeur AEnvoi, const String& AUrl, TBytes ACorps, uint64_t ATailleMax,
                          std::function<void(const TypeReponseRequeteEditeur&)> AFin) {
  TBoucle* boucle = &TBoucle::DuThread();
  std::thread([boucle, envoi = std::move(AEnvoi), url = AUrl, corps = std::move(ACorps), ATailleMax,
               fin = std::move(AFin)]() mutable {
    TypeReponseRequeteEditeur reponse = envoi(url, corps, ATailleMax);
    boucle->Poster([fin = std::move(fin), reponse = std::move(reponse)] { fin(reponse); });
  }).detach();
}

} // namespace Quorlin
