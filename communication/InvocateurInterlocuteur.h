// The invokers that carry the calls of proxies through an interlocutor: a
// service call to one party (waiting for its answer unless asynchronous), the
// calls back of a callback a requester passed, and the client/server
// notifications sent to every image of an interlocutor.
#pragma once

#include "communication/AbonneInterlocuteurBase.h"
#include "foundation/I_Attente.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <memory>

namespace Quorlin {

QL_RESSOURCE(InvocateurInterlocuteur, RS_AttenteInterrompue,
             u"L'attente a été interrompue avant d'obtenir une réponse.")

// Bound on the sleeps of a watched wait, so the time-out's check runs.
inline constexpr int64_t DelaiVerificationAttenteSurveillee = 500;

// A synchronous call's subscriber, on which its caller waits.
struct IAbonneReponseServiceInvocableSynchrone : IAbonneReponseServiceInvocable {
  QL_INTERFACE(IAbonneReponseServiceInvocableSynchrone, IAbonneReponseServiceInvocable,
               "{909BE5E6-03B4-4C0C-BE28-87D1EF647399}")
  // The answer's bytes; raises the exception received, the cancellation, or
  // EAbort when the application's stop interrupted the wait.
  virtual TBytes AttendreReponse(IAttente* AAttente, int64_t ADelaiMaxAvantVerif) = 0;
};

class TAbonneReponseServiceInvocableSynchrone
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente, IAbonneReponseServiceInvocableSynchrone> {
  QL_CLASSE(TAbonneReponseServiceInvocableSynchrone, TObjetInterfacable)
public:
  explicit TAbonneReponseServiceInvocableSynchrone(bool AInterruptible);

  void ReponseRecue(int32_t AIndiceMethode, IContexteSerialisation* AContexte, const TBytes& AOctets,
                    int32_t AAutorisations) override;
  void ExceptionRecue(std::unique_ptr<Exception> AException) override;
  // A cancellation counts only when no exception came first.
  void Terminer(bool AAnnule, const String& AMessage) override;
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;
  TBytes AttendreReponse(IAttente* AAttente, int64_t ADelaiMaxAvantVerif) override;

private:
  bool FInterruptible;
  bool FInterrompu = false;
  bool FTermine = false;
  TBytes FReponse;
  std::unique_ptr<Exception> FException;
};

class TInvocateurInterlocuteur : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurInterlocuteur, TObjetInterfacable)
public:
  TInvocateurInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient, bool AEstInvocateurCallback);

  uint32_t GetTypeDeClient() override { return FTypeDeClient; }
  bool EstInvocateurCallback() override { return FEstInvocateurCallback; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override;

protected:
  TRef<IInterlocuteur> FInterlocuteur;
  uint32_t FTypeDeClient;
  bool FEstInvocateurCallback;
};

// Calls of one party's services.
class TInvocateurServiceInterlocuteur : public TInvocateurInterlocuteur {
  QL_CLASSE(TInvocateurServiceInterlocuteur, TInvocateurInterlocuteur)
public:
  // AGestionAttenteMax may be nil (no time-out).
  TInvocateurServiceInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient, const TGUID& AIdCible,
                                  IAttente* AAttente, IGestionAttenteMaxInterlocuteur* AGestionAttenteMax);

  // A call refused before it is sent (interruption under way, link closed)
  // leaves no subscriber behind and is never executed by the peer.
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override;

private:
  TGUID FIdCible;
  TRef<IAttente> FAttente;
  TRef<IGestionAttenteMaxInterlocuteur> FGestionAttenteMax;
};

class TInvocateurCallbackInterlocuteur;

// Watches that the requester of a callback is still there.
class TAbonneInterlocuteurPourCallback : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurPourCallback, TAbonneInterlocuteurBase)
public:
  explicit TAbonneInterlocuteurPourCallback(TInvocateurCallbackInterlocuteur* AInvocateur)
      : TAbonneInterlocuteurBase(true), FInvocateur(AInvocateur) {}
  void Detacher() { FInvocateur = nullptr; }
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override;

private:
  TInvocateurCallbackInterlocuteur* FInvocateur;  // not counted: the invoker holds this subscriber
};

// The owning side's calls on a callback a requester passed.  Its release
// tells the requester that no call will come any more.
class TInvocateurCallbackInterlocuteur : public TInvocateurInterlocuteur {
  QL_CLASSE(TInvocateurCallbackInterlocuteur, TInvocateurInterlocuteur)
public:
  TInvocateurCallbackInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient, const TGUID& AIdCible,
                                   int32_t AIdRequete, int32_t AAutorisations);
  ~TInvocateurCallbackInterlocuteur() override;

  // Never waits; nothing is sent once the requester is gone.
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override;
  void SignalerCibleDisparue(const TGUID& AIdentifiant);

private:
  TBytes AnnexesCallback(int32_t AAutorisations);

  TGUID FIdCible;
  int32_t FIdRequete;
  int32_t FAutorisations;
  bool FCibleDisparue = false;
  TRef<TAbonneInterlocuteurPourCallback> FAbonne;
};

// Client/server notifications to every image of the interlocutor.
class TInvocateurNotificationInterlocuteur : public TInvocateurInterlocuteur {
  QL_CLASSE(TInvocateurNotificationInterlocuteur, TInvocateurInterlocuteur)
public:
  TInvocateurNotificationInterlocuteur(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient)
      : TInvocateurInterlocuteur(AInterlocuteur, ATypeDeClient, true) {}

  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override;

protected:
  // Whether the notifications of this invoker go to that image.
  virtual bool EstDestinataire(const TGUID&) { return true; }
};

// One per link: the client kind it serves, the wait of its calls and its
// time-out manager (may be nil).
class TFabriqueInvocateursInterlocuteurs : public TImplemente<TObjetInterfacable, IFabriqueInvocateursInterlocuteurs> {
  QL_CLASSE(TFabriqueInvocateursInterlocuteurs, TObjetInterfacable)
public:
  TFabriqueInvocateursInterlocuteurs(uint32_t ATypeDeClient, IAttente* AAttente,
                                     IGestionAttenteMaxInterlocuteur* AGestionAttenteMax);

  // A request identifier gives a callback invoker, none a service invoker.
  TRef<IInvocateurService> CreerInvocateur(IInterlocuteur* AInterlocuteur, const TGUID& AIdCible, int32_t AIdRequete,
                                           int32_t AAutorisations) override;

private:
  uint32_t FTypeDeClient;
  TRef<IAttente> FAttente;
  TRef<IGestionAttenteMaxInterlocuteur> FGestionAttenteMax;
};

TRef<IInvocateurService> CreerInvocateurNotificationInterlocuteur(IInterlocuteur* AInterlocuteur,
                                                                  uint32_t ATypeDeClient);

} // namespace Quorlin
