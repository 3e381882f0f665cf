/*
 * Sends mail through a worker thread while the calling thread waits and runs the callbacks. The
 * SMTP client on the worker talks to a proxy, which turns its reports into queued objects; the
 * wait's condition takes them out and runs them against the real callback. Mails travel the other
 * way, stored batch by batch in the worker under the same lock as the queue. A sending supplies
 * the first batch, starts the worker, waits, joins it, drains the queue and only then lets the
 * worker's exception out. The settings test at the end sends one mail through whichever sending
 * method its manager supplies.
 */
#include "console/mail/EnvoiSmtpAsync.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/FinDePortee.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "platform/rtl/Format.h"
#include "serialisation/Erreur.h"

namespace Quorlin {

namespace {

// The worker's callbacks, each carrying copies of what it was told.
class TParamDemanderApprovisionement : public TParamThreadClientSmtp {
public:
  explicit TParamDemanderApprovisionement(TThreadClientSmtp* AThread) : FThread(AThread) {}
  // Runs on the caller's thread like the other callbacks: it asks the real callback for the next
  // batch and stores it in the worker.
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override { FThread->Approvisionner(ACallBack); }

private:
  // Not owned. The thread is still there at delivery, because Lancer drains the queue before it
  // releases the worker.
  TThreadClientSmtp* FThread;
};

class TParamTraiterTrace : public TParamThreadClientSmtp {
public:
  explicit TParamTraiterTrace(const String& ATrace) : FTrace(ATrace) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override { ACallBack->TraiterTrace(FTrace); }

private:
  String FTrace;
};

class TParamTraiterErreur : public TParamThreadClientSmtp {
public:
  explicit TParamTraiterErreur(const String& AErreur) : FErreur(AErreur) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override { ACallBack->TraiterErreur(FErreur); }

private:
  String FErreur;
};

class TParamTraiterEchecCourrierEnvoye : public TParamThreadClientSmtp {
public:
  TParamTraiterEchecCourrierEnvoye(const String& AErreur, const TypeCourrierSmtp& ACourrier)
      : FErreur(AErreur), FCourrier(ACourrier) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override {
    ACallBack->TraiterEchecCourrier(FErreur, FCourrier);
  }

private:
  String FErreur;
  TypeCourrierSmtp FCourrier;
};

class TParamTraiterSuccesCourrierEnvoye : public TParamThreadClientSmtp {
public:
  explicit TParamTraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) : FCourrier(ACourrier) {}
  void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override { ACallBack->TraiterCourrierEnvoye(FCourrier); }

private:
  TypeCourrierSmtp FCourrier;
};

// What the SMTP client sees on the worker: every call becomes a queued
// callback; the mails come from what the caller's thread supplied.
class TProxyCallBackClientSmtp : public TImplemente<TObjetInterfacable, ICallBackClientSmtp> {
  QL_CLASSE(TProxyCallBackClientSmtp, TObjetInterfacable)
public:
  explicit TProxyCallBackClientSmtp(TThreadClientSmtp* AThread) : FThread(AThread) {}
  // With two batches, the first is stored before the start; taking it posts the request that
  // brings the second. An empty batch posts no request.
  void RecupererCourriers(TypeCourriersSmtp& ACourriers) override {
    ACourriers = FThread->RecupererCourriersNonSoumis();
    // The caller fetches the next batch while the client sends this one.
    if (!ACourriers.empty()) FThread->PosterParam(std::make_unique<TParamDemanderApprovisionement>(FThread));
  }
  void TraiterTrace(const String& ATrace) override {
    // Tested before the trace is copied, so an unread trace costs neither a queue entry nor a
    // wake-up.
    if (FThread->TracesUtiles()) FThread->PosterParam(std::make_unique<TParamTraiterTrace>(ATrace));
  }
  void TraiterErreur(const String& AMessage) override {
    FThread->PosterParam(std::make_unique<TParamTraiterErreur>(AMessage));
  }
  void TraiterEchecCourrier(const String& AMessage, const TypeCourrierSmtp& ACourrier) override {
    FThread->PosterParam(std::make_unique<TParamTraiterEchecCourrierEnvoye>(AMessage, ACourrier));
  }
  void TraiterCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override {
    FThread->PosterParam(std::make_unique<TParamTraiterSuccesCourrierEnvoye>(ACourrier));
  }

private:
  TThreadClientSmtp* FThread;
};

// Delivers every callback of APile in order; one that raises is freed and
// its exception goes on.
void LivrerParam(TPileParamThreadClientSmtp& APile, ICallBackClientSmtp* ACallBack) {
  while (!APile.empty()) {
    // Taken out of the queue before the call: if the callback raises, it cannot be delivered
    // twice, and those behind it stay in APile.
    std::unique_ptr<TParamThreadClientSmtp> param = std::move(APile.front());
    APile.pop_front();
    param->InvoquerCallBack(ACallBack);
  }
}

} // namespace

TThreadClientSmtp::TThreadClientSmtp(IReveilThread* AReveilThreadControle, const TypeConfigSmtp& AConfigSmtp)
    : TQLThread(AReveilThreadControle, false), FReveil(AReveilThreadControle) {
  auto* proxy = Nouveau<TProxyCallBackClientSmtp>(this);
  // The reference is taken before the client receives the bare pointer, so the proxy already has
  // an owner by then.
  FProxy = TRef<ICallBackClientSmtp>(proxy);
  FClientSmtp = std::make_unique<TClientSmtp>(AConfigSmtp, proxy, false);
}

TThreadClientSmtp::~TThreadClientSmtp() {
  // The body uses the client: it must be over before the client goes.
  WaitFor();
}

// The whole dialogue runs here, on the worker's thread. An exception that ends it reaches the
// caller through AttendreArret in Lancer.
void TThreadClientSmtp::Execute() { FClientSmtp->EnvoyerTout(); }

// The callback is called outside the lock, so the worker can go on posting while the caller
// prepares its mails. The lock covers only the move into FCourriers, behind any mails not yet
// taken.
void TThreadClientSmtp::Approvisionner(ICallBackClientSmtp* ACallBack) {
  TypeCourriersSmtp courriers;
  ACallBack->RecupererCourriers(courriers);
  if (courriers.empty()) return;
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  for (TypeCourrierSmtp& c : courriers) FCourriers.push_back(std::move(c));
}

TypeCourriersSmtp TThreadClientSmtp::RecupererCourriersNonSoumis() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  TypeCourriersSmtp resultat;
  // The swap hands over the whole batch and leaves FCourriers empty in one step under the lock, so
  // no mail is given to the client twice. The result is empty when nothing is pending.
  resultat.swap(FCourriers);
  return resultat;
}

void TThreadClientSmtp::RecupererParam(TPileParamThreadClientSmtp& APileParam) {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  // Appended, not assigned: callbacks left in APileParam by a pass that raised keep their place
  // ahead of the newer ones.
  for (auto& p : FPileParam) APileParam.push_back(std::move(p));
  FPileParam.clear();
}

void TThreadClientSmtp::PosterParam(std::unique_ptr<TParamThreadClientSmtp> AParam) {
  bool etaitVide;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // Tested under the same lock as the insertion, so it cannot miss a collection made in between.
    // If three callbacks are posted before the caller collects, only the first wakes it; after the
    // collection the next one wakes it again.
    etaitVide = FPileParam.empty();
    FPileParam.push_back(std::move(AParam));
  }
  // One wake-up per batch: the caller takes the whole queue at once.
  if (etaitVide && FReveil) FReveil->Reveiller();
}

void TThreadClientSmtp::DemanderInterruption(const String& ARaison) {
  // The first reason is the one the client receives. The flag has no lock because it is read and
  // written on the caller's thread only.
  if (FInterruptionDemandee) return;
  FInterruptionDemandee = true;
  FClientSmtp->DemanderInterruption(ARaison);
}

bool TConditionAttenteThreadClientSmtp::EstRemplie(bool AArretApplication, bool) {
  // Once the end has been seen and everything delivered, later calls answer without touching the
  // thread.
  if (FFinVue) return true;
  // Read before delivering, so that what was posted just before the end is
  // still delivered in this pass.
  const bool fini = FThread->Finished();
  FThread->RecupererParam(FPileParam);
  LivrerParam(FPileParam, FCallBack.Get());
  // A worker that has already finished, or was already asked to stop, is not asked again.
  if (AArretApplication && !fini && !FThread->InterruptionDemandee())
    FThread->DemanderInterruption(Res(RS_ArretApplication));
  // Set after the delivery: if a callback raises, the end does not count as seen.
  FFinVue = fini;
  // A wait that gives up ends here; the sender still waits for the worker.
  return fini || AArretApplication;
}

TMethodeSmtpAsync::TMethodeSmtpAsync(const TypeParametresSmtp& AParametres, IAttente* AAttente)
    : TMethodeSmtp(AParametres), FAttente(AAttente) {}

TMethodeSmtpAsync::~TMethodeSmtpAsync() = default;

void TMethodeSmtpAsync::DemanderInterruption(const String& ARaison) {
  if (FThread) FThread->DemanderInterruption(ARaison);
}

void TMethodeSmtpAsync::Lancer(ICallBackClientSmtp* ACallBack) {
  const TypeParametresSmtp parametres = FParametres;
  // Goes through the virtual CreerThread, so a derived class can supply another worker.
  FThread = CreerThread(parametres.ConfigSmtp);
  // Releases the worker on every way out, exceptions included, and its destructor waits for the
  // body to end. FThread is therefore null between sendings, which DemanderInterruption relies on.
  TFinDePortee oublier([this] { FThread.reset(); });
  // The sending's callback only hands its traces to the tracer.
  FThread->SetTracesUtiles(FTraceur != nullptr);
  // The first batch must be in place before the start, or the client's first request could find
  // nothing to send.
  FThread->Approvisionner(ACallBack);
  FThread->Start();
  auto* condition = Nouveau<TConditionAttenteThreadClientSmtp>(FThread.get(), ACallBack);
  TRef<IConditionFinDAttente> refCondition(condition);
  try {
    FAttente->Attendre(condition, 0);
  } catch (const std::exception& e) {
    // A callback failed: the dialogue stops at the server's next reply
    // instead of sending the rest unseen.
    FThread->DemanderInterruption(MessageException(e));
    throw;
  }
  // The wait also ends when the application stops, with the worker possibly still running. The
  // queue is complete only after this join.
  FThread->WaitFor();
  // What the worker posted after a wait that gave up, then its exception.
  TPileParamThreadClientSmtp restants;
  FThread->RecupererParam(restants);
  LivrerParam(restants, ACallBack);
  // Comes last, so that the reports already posted reach the callback before the worker's
  // exception leaves this method.
  FThread->AttendreArret();
}

std::unique_ptr<TThreadClientSmtp> TMethodeSmtpAsync::CreerThread(const TypeConfigSmtp& AConfigSmtp) {
  // The worker wakes the same FAttente in which Lancer waits; with another object its callbacks
  // would not end that sleep.
  return std::make_unique<TThreadClientSmtp>(FAttente.Get(), AConfigSmtp);
}

TRef<IMethodeEnvoiEMail> TConstructeurMethodeSmtpAsync::Construire(const TypeParametresSmtp& AParametres) {
  return TRef<IMethodeEnvoiEMail>(Nouveau<TMethodeSmtpAsync>(AParametres, FAttente.Get()));
}

TTestParametresSMTP::TTestParametresSMTP(IInformationApplication* AInformationApplication)
    : FInformationApplication(AInformationApplication) {}

TTestParametresSMTP::~TTestParametresSMTP() = default;

TRef<IResultat> TTestParametresSMTP::Tester(ICallbackEMail* ACallback) {
  try {
    // The sender and the server settings are marked as confirmed in this object's own
    // ParametresSmtp before the completeness check.
    TypeInfoExpediteurSmtp info = ParametresSmtp.GetInfoExpediteur();
    info.Confirmes = true;
    ParametresSmtp.ComptesExpediteur.AjouterInfoExpediteur(info);
    ParametresSmtp.ConfigSmtp.Confirmes = true;
    if (ParametresSmtp.ParametresIncomplets()) throw Exception(Res(RS_ParametresEnvoiIncomplets));
    if (!GestionnaireMethodeEnvoiEMail) throw Exception(Res(RS_ParametresEnvoiIncomplets));

    TypeParametresEmail parametres;
    GestionnaireMethodeEnvoiEMail->GetMethodeEnvoiEMail(parametres.MethodeEnvoiEMail, ParametresSmtp);
    GestionnaireMethodeEnvoiEMail->GetConvertisseurEMail(parametres.ConvertisseurEMail, ParametresSmtp);
    GestionnaireMethodeEnvoiEMail->GetProtectionEnvoi(parametres.ProtectionEnvoi, ParametresSmtp);
    parametres.VerifierParametresComplets();

    // Without application information both texts are empty and the test still goes on.
    const String nomGenerique = FInformationApplication ? FInformationApplication->GetNomProduit() : String();
    const String produitEtVersion =
        FInformationApplication ? FInformationApplication->TexteVersion(4, 0) : String();
    const String objet = Format(Res(RS_TestEnvoiEMail_SS), {ParametresSmtp.ConfigSmtp.NomClient, produitEtVersion});

    TEnvoiCourriersHtml envoi(nomGenerique, produitEtVersion, false);
    TCourrierHtml* courrier = envoi.AjouterCourrier();
    // The recipient is the sender's own address.
    courrier->AjouterDestinataireDeGenre(info.NomEtAdresse, TypeGenreDestinataireEMail::gdeDirect);
    courrier->FObjet = objet;
    courrier->SetContenuHtml(Format(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                                    u"<html>\r\n  <head>\r\n    <meta http-equiv=\"Content-Type\"\r\n"
                                    u"          content=\"text/html; charset=us-ascii\">\r\n"
                                    u"    <title>%0:s</title>\r\n  </head>\r\n  <body>\r\n    <p>%1:s</p>\r\n"
                                    u"  </body>\r\n</html>",
                                    {objet, Res(RS_CeciEstUnTest)}));
    return envoi.EnvoyerTout(parametres, false, Traceur, true, ACallback);
  } catch (const std::exception& e) {
    return TRef<IResultat>(CreerErreur(MessageException(e)).Get());
  }
}

} // namespace Quorlin
