// One outgoing HTTP(S) request on a thread of its own, and the base of the
// services that send one without blocking the main thread: the thread runs
// the request on its own copy of the HTTP client sessions; the service is
// told of its end on the main thread, turns a transport failure or a status
// other than 2xx into an error and hands the answer to its descendant.
#pragma once

#include "common/foundation/SurveillantModificationFichier.h"
#include "foundation/QLThread.h"
#include "security/SessionsClientsHttp.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

// A response header the caller wants: its name and, once the request is
// done, its value ('' when the response has none).
struct TypeEnteteReponse {
  String Nom;
  String Valeur;
};
using TypeTabEntetesReponse = std::vector<TypeEnteteReponse>;

// The value of the first entry of that name (case ignored).
bool TrouverEnteteReponse(const TypeTabEntetesReponse& AEntetes, StringView ANom, String& AValeur);

class TThreadRequeteHttp : public TThread {
  QL_CLASSE(TThreadRequeteHttp, TThread)
public:
  // Created suspended.  Every input is copied; the request goes through a new
  // sessions object over ASessionsHttp's settings, so that no client session
  // is shared with another thread.  AEntetes: header lines separated by CR
  // LF.  Time-outs in milliseconds (0 or less: the library's default);
  // resolving counts in the connection time, sending and receiving bound the
  // time without any byte moving.
  TThreadRequeteHttp(ISessionsClientsHttp* ASessionsHttp, const String& AUrl, const String& AMethode,
                     const String& AEntetes, const TBytes& ARequete, const std::vector<String>& ANomsEntetesReponse,
                     int32_t AnResolveTimeout, int32_t AnConnectTimeout, int32_t AnSendTimeout,
                     int32_t AnReceiveTimeout);
  ~TThreadRequeteHttp() override;

  // Before Start: a cap on the response body (0: the session's) and https
  // only, redirects included.
  void LimiterTransfert(uint64_t ATailleMaxReponse, bool AHttpsSeulement);

  // Read once the thread has ended.
  const TBytes& Reponse() const { return FReponse; }
  const String& TypeMimeReponse() const { return FTypeMimeReponse; }
  const String& SetCookieReponse() const { return FSetCookieReponse; }
  const String& StatutReponse() const { return FStatutReponse; }
  const String& StrStatutReponse() const { return FStrStatutReponse; }
  const TypeTabEntetesReponse& EntetesReponse() const { return FEntetesReponse; }

protected:
  void Execute() override;

private:
  String FUrl;
  String FMethode;
  String FEntetes;
  TBytes FRequete;
  TypeTabEntetesReponse FEntetesReponse;
  int32_t FnResolveTimeout;
  int32_t FnConnectTimeout;
  int32_t FnSendTimeout;
  int32_t FnReceiveTimeout;
  uint64_t FTailleMaxReponse = 0;
  bool FHttpsSeulement = false;
  TRef<ISessionsClientsHttp> FSessionsHttp;
  TBytes FReponse;
  String FTypeMimeReponse;
  String FSetCookieReponse;
  String FStatutReponse;
  String FStrStatutReponse;
};

class TServiceRequeteHttpThreadSecondaire : public TServiceTraitementLongBloquantThreadSecondaire {
  QL_CLASSE(TServiceRequeteHttpThreadSecondaire, TServiceTraitementLongBloquantThreadSecondaire)
public:
  // Exactly three characters beginning with "2".
  static bool EstStatutSucces(StringView AStatut);

protected:
  // Takes the thread, starts it and watches for its end; the service is held
  // by the application's services until its end treatment has run.
  void LancerRequete(std::unique_ptr<TThreadRequeteHttp> AThread);

  void TraitementFin() override { TraiterFinThread(); }
  // The thread's failure, if any, then the answer to TraiterReponseBrute.
  virtual void TraiterFinThread();
  // The descendant's treatment: AErreur is the transport failure or the
  // refused status, nil on success.  The base does nothing.
  virtual void TraiterReponse(const TBytes& AReponse, const String& ATypeMime,
                              const TypeTabEntetesReponse& AEntetesReponse, const Exception* AErreur);
  // A status other than 2xx, without a failure, becomes an Exception whose
  // message is the status text.
  virtual void TraiterReponseBrute(const TBytes& AReponse, const String& AStatut, const String& AStrStatut,
                                   const String& ATypeMime, const TypeTabEntetesReponse& AEntetesReponse,
                                   std::unique_ptr<Exception> AErreur);

  TThreadRequeteHttp* ThreadRequete() const { return static_cast<TThreadRequeteHttp*>(Thread.get()); }
};

} // namespace Quorlin
