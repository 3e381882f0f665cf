#include "security/ThreadRequeteHttp.h"

#include "foundation/AttenteBloquante.h"
#include "platform/http/UrlDecomposee.h"

namespace Quorlin {

bool TrouverEnteteReponse(const TypeTabEntetesReponse& AEntetes, StringView ANom, String& AValeur) {
  for (const TypeEnteteReponse& e : AEntetes)
    if (SameText(e.Nom, ANom)) {
      AValeur = e.Valeur;
      return true;
    }
  AValeur.clear();
  return false;
}

// ---------------------------------------------------------------------------
// TThreadRequeteHttp

TThreadRequeteHttp::TThreadRequeteHttp(ISessionsClientsHttp* ASessionsHttp, const String& AUrl,
                                       const String& AMethode, const String& AEntetes, const TBytes& ARequete,
                                       const std::vector<String>& ANomsEntetesReponse, int32_t AnResolveTimeout,
                                       int32_t AnConnectTimeout, int32_t AnSendTimeout, int32_t AnReceiveTimeout)
    : FUrl(AUrl), FMethode(AMethode), FEntetes(AEntetes), FRequete(ARequete), FnResolveTimeout(AnResolveTimeout),
      FnConnectTimeout(AnConnectTimeout), FnSendTimeout(AnSendTimeout), FnReceiveTimeout(AnReceiveTimeout),
      FSessionsHttp(ASessionsHttp->CreerSessionsClientsHttp()) {
  FEntetesReponse.reserve(ANomsEntetesReponse.size());
  for (const String& nom : ANomsEntetesReponse) FEntetesReponse.push_back({nom, String()});
}

TThreadRequeteHttp::~TThreadRequeteHttp() { WaitFor(); }

void TThreadRequeteHttp::LimiterTransfert(uint64_t ATailleMaxReponse, bool AHttpsSeulement) {
  FTailleMaxReponse = ATailleMaxReponse;
  FHttpsSeulement = AHttpsSeulement;
}

void TThreadRequeteHttp::Execute() {
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(FUrl);
  TClientHttp client(FSessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(&client, attente.Get(), FMethode, url.ParamUrl + url.ExtraInfo, url.Https, false,
                       u"HTTP/1.1");
  requete.AffecterTimeOuts(FnResolveTimeout, FnConnectTimeout, FnSendTimeout, FnReceiveTimeout);
  if (FTailleMaxReponse != 0 || FHttpsSeulement) requete.LimiterTransfert(FTailleMaxReponse, 0, FHttpsSeulement);
  // Credentials named in the URL never travel in clear.
  if (url.Https && !url.Identifiant.empty()) {
    if (!FEntetes.empty()) FEntetes += u"\r\n";
    FEntetes += url.AuthentificationBasique();
  }
  requete.Executer(FRequete, FEntetes, false, 0, nullptr);
  FReponse = requete.Reponse();
  FTypeMimeReponse = requete.TypeMimeReponse();
  FSetCookieReponse = requete.SetCookie();
  FStatutReponse = requete.StatutReponse();
  FStrStatutReponse = requete.StrStatutReponse();
  for (TypeEnteteReponse& e : FEntetesReponse) e.Valeur = requete.GetEnteteHttpParNom(e.Nom);
}

// ---------------------------------------------------------------------------
// TServiceRequeteHttpThreadSecondaire

namespace {

// The thread's failure as one of the system's exceptions.
std::unique_ptr<Exception> ThreadRequeteHttp_Erreur(std::exception_ptr AErreur) {
  if (!AErreur) return nullptr;
  try {
    std::rethrow_exception(AErreur);
  } catch (const Exception& e) {
    return std::unique_ptr<Exception>(e.Cloner());
  } catch (const std::exception& e) {
    return std::make_unique<Exception>(MessageException(e));
  } catch (...) {
    return std::make_unique<Exception>(Res(RS_AucunMessage));
  }
}

} // namespace

bool TServiceRequeteHttpThreadSecondaire::EstStatutSucces(StringView AStatut) {
  return AStatut.size() == 3 && AStatut[0] == u'2';
}

void TServiceRequeteHttpThreadSecondaire::LancerRequete(std::unique_ptr<TThreadRequeteHttp> AThread) {
  Thread = std::move(AThread);
  Thread->Start();
  SurveillerFinThread();
}

void TServiceRequeteHttpThreadSecondaire::TraiterFinThread() {
  TThreadRequeteHttp* t = ThreadRequete();
  std::unique_ptr<Exception> erreur = ThreadRequeteHttp_Erreur(t->GetExceptionNonGeree(true, false));
  if (erreur)
    TraiterReponseBrute(TBytes(), String(), String(), String(), t->EntetesReponse(), std::move(erreur));
  else
    TraiterReponseBrute(t->Reponse(), t->StatutReponse(), t->StrStatutReponse(), t->TypeMimeReponse(),
                        t->EntetesReponse(), nullptr);
}

void TServiceRequeteHttpThreadSecondaire::TraiterReponse(const TBytes&, const String&, const TypeTabEntetesReponse&,
                                                         const Exception*) {}

void TServiceRequeteHttpThreadSecondaire::TraiterReponseBrute(const TBytes& AReponse, const String& AStatut,
                                                              const String& AStrStatut, const String& ATypeMime,
                                                              const TypeTabEntetesReponse& AEntetesReponse,
                                                              std::unique_ptr<Exception> AErreur) {
  if (!AErreur && !EstStatutSucces(AStatut)) AErreur = std::make_unique<Exception>(AStrStatut);
  TraiterReponse(AReponse, ATypeMime, AEntetesReponse, AErreur.get());
}

} // namespace Quorlin
