// Sending mail without freezing the windows: the SMTP dialogue runs on a
// worker thread while the caller waits in its IAttente, and everything the
// dialogue reports (traces, errors, each mail's outcome, the requests for
// more mails) is queued by the worker and run on the caller's thread, from
// inside that wait, in the order the worker posted it.
#pragma once

#include "foundation/QLThread.h"
#include "mail/smtp/MethodeEnvoiEMail.h"

#include <deque>
#include <memory>
#include <mutex>

namespace Quorlin {

struct IGestionnaireMethodeEnvoiEMail;
struct IInformationApplication;
class TThreadClientSmtp;

QL_RESSOURCE(EnvoiSmtpAsync, RS_TestEnvoiEMail_SS, u"Test d'envoi d'e-mail (%0:s, %1:s)")
QL_RESSOURCE(EnvoiSmtpAsync, RS_CeciEstUnTest, u"Ceci est un test.")

// One callback of the worker, waiting to run on the caller's thread.  What
// it carries is its own copy: nothing counted is shared between the threads.
class TParamThreadClientSmtp {
public:
  virtual ~TParamThreadClientSmtp() = default;
  virtual void InvoquerCallBack(ICallBackClientSmtp* ACallBack) = 0;
};
using TPileParamThreadClientSmtp = std::deque<std::unique_ptr<TParamThreadClientSmtp>>;

// The worker: runs one TClientSmtp on a copy of the configuration.
class TThreadClientSmtp : public TQLThread {
  QL_CLASSE(TThreadClientSmtp, TQLThread)
public:
  // Suspended; AReveilThreadControle is woken when the queue of callbacks
  // goes from empty to not empty, and when the thread ends.
  TThreadClientSmtp(IReveilThread* AReveilThreadControle, const TypeConfigSmtp& AConfigSmtp);
  ~TThreadClientSmtp() override;

  // Caller's thread: the next batch of ACallBack, copied for the worker.
  void Approvisionner(ICallBackClientSmtp* ACallBack);
  // Caller's thread: moves the pending callbacks to the end of APileParam.
  void RecupererParam(TPileParamThreadClientSmtp& APileParam);
  // Caller's thread; only the first request counts.
  void DemanderInterruption(const String& ARaison);
  bool InterruptionDemandee() const { return FInterruptionDemandee; }
  // Before Start: with false, the dialogue's traces are not carried back
  // (nobody reads them); errors and outcomes always are.
  void SetTracesUtiles(bool A) { FTracesUtiles = A; }
  bool TracesUtiles() const { return FTracesUtiles; }

  // Worker's thread (the proxy callback).
  TypeCourriersSmtp RecupererCourriersNonSoumis();
  void PosterParam(std::unique_ptr<TParamThreadClientSmtp> AParam);

protected:
  void Execute() override;

private:
  TRef<IReveilThread> FReveil;
  std::unique_ptr<TClientSmtp> FClientSmtp;
  TRef<ICallBackClientSmtp> FProxy;
  std::mutex FSectionCritique;  // guards FCourriers and FPileParam
  TypeCourriersSmtp FCourriers;
  TPileParamThreadClientSmtp FPileParam;
  bool FInterruptionDemandee = false;
  bool FTracesUtiles = true;
};

// Ends the caller's wait once the worker has ended; meanwhile delivers what
// it posted.  When the application stops, asks the worker to stop, once.
class TConditionAttenteThreadClientSmtp : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionAttenteThreadClientSmtp, TObjetInterfacable)
public:
  TConditionAttenteThreadClientSmtp(TThreadClientSmtp* AThread, ICallBackClientSmtp* ACallBack)
      : FThread(AThread), FCallBack(ACallBack) {}
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;

private:
  TThreadClientSmtp* FThread;  // owned by the sending method
  TRef<ICallBackClientSmtp> FCallBack;
  TPileParamThreadClientSmtp FPileParam;
  bool FFinVue = false;
};

// The sending method of the console's chain.
class TMethodeSmtpAsync : public TMethodeSmtp {
  QL_CLASSE(TMethodeSmtpAsync, TMethodeSmtp)
public:
  TMethodeSmtpAsync(const TypeParametresSmtp& AParametres, IAttente* AAttente);
  ~TMethodeSmtpAsync() override;

  // Passed on to the running worker; nothing between sendings.
  void DemanderInterruption(const String& ARaison) override;

protected:
  // Returns once the worker has ended; raises again what ended its body.
  void Lancer(ICallBackClientSmtp* ACallBack) override;
  virtual std::unique_ptr<TThreadClientSmtp> CreerThread(const TypeConfigSmtp& AConfigSmtp);

private:
  TRef<IAttente> FAttente;
  std::unique_ptr<TThreadClientSmtp> FThread;
};

class TConstructeurMethodeSmtpAsync : public TImplemente<TObjetInterfacable, IConstructeurMethodeEnvoiEMail> {
  QL_CLASSE(TConstructeurMethodeSmtpAsync, TObjetInterfacable)
public:
  explicit TConstructeurMethodeSmtpAsync(IAttente* AAttente) : FAttente(AAttente) {}
  bool EstApplicable(const TypeParametresSmtp&) override { return true; }
  TRef<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& AParametres) override;

private:
  TRef<IAttente> FAttente;
};

// Sends one mail from the sender account to itself with the given settings.
class TTestParametresSMTP : public TObjet {
  QL_CLASSE(TTestParametresSMTP, TObjet)
public:
  explicit TTestParametresSMTP(IInformationApplication* AInformationApplication);
  ~TTestParametresSMTP() override;

  // Never raises: a failure is an error result carrying its message.
  TRef<IResultat> Tester(ICallbackEMail* ACallback);

  TypeParametresSmtp ParametresSmtp;
  TCustomTraceur* Traceur = nullptr;  // not owned, may be nil
  TRef<IGestionnaireMethodeEnvoiEMail> GestionnaireMethodeEnvoiEMail;

private:
  TRef<IInformationApplication> FInformationApplication;
};

} // namespace Quorlin
