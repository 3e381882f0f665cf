/*
 * Wraps the invokers of a link so that a call failing because the session ended is reported to the
 * entity before the exception goes on to the caller. The factory makes the wrappers, and they
 * share its atomic count of synchronous calls in progress. A separate message handler answers
 * error boxes by itself while it is active and passes the other messages to the handler below.
 */
#include "console/core/FinSessionServeurAdministre.h"

#include "console/core/GestionServeurAdministreSignale.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace Quorlin {

namespace {

// One service invoker of the link, its failures shown to the factory.
class TInvocateurServeurAdministre : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurServeurAdministre, TObjetInterfacable)
public:
  // Both objects are kept through counted references, so the factory outlives its last invoker;
  // after Detacher its entity pointer is null and failures are simply rethrown.
  TInvocateurServeurAdministre(TFabriqueInvocateursServeurAdministre* AFabrique, IInvocateurService* AInvocateur)
      : FFabrique(AFabrique), FInvocateur(AInvocateur) {}
  uint32_t GetTypeDeClient() override { return FInvocateur->GetTypeDeClient(); }
  bool EstInvocateurCallback() override { return FInvocateur->EstInvocateurCallback(); }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FInvocateur->GetContexteSerialisation(); }
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool AAsynchrone) override {
    // Asynchronous calls are left out of the count, here and on every way out, so each increment
    // has exactly one matching decrement.
    if (!AAsynchrone) FFabrique->CompterAppel(1);
    try {
      FInvocateur->Invoquer(AReponse, AGuidService, AIndiceMethode, AParametres, AAutorisations, AAsynchrone);
    } catch (const Exception& E) {
      // The count drops before the entity is told, so this finished call is no longer in it: with
      // no other call waiting, AppelsEnCours gives 0 inside SurSessionTerminee.
      if (!AAsynchrone) FFabrique->CompterAppel(-1);
      // Asynchronous failures are reported too, although they are not counted.
      FFabrique->SurEchec(E);
      throw;
    } catch (...) {
      // Something thrown that is not an Exception cannot be tested for an ended session; only the
      // count is put right.
      if (!AAsynchrone) FFabrique->CompterAppel(-1);
      throw;
    }
    if (!AAsynchrone) FFabrique->CompterAppel(-1);
  }

private:
  TRef<TFabriqueInvocateursServeurAdministre> FFabrique;
  TRef<IInvocateurService> FInvocateur;
};

} // namespace

TFabriqueInvocateursServeurAdministre::TFabriqueInvocateursServeurAdministre(
    TGestionServeurAdministreSignale* AEntite, IFabriqueInvocateursInterlocuteurs* AFabrique)
    : FEntite(AEntite), FFabrique(AFabrique) {}

TRef<IInvocateurService> TFabriqueInvocateursServeurAdministre::CreerInvocateur(IInterlocuteur* AInterlocuteur,
                                                                                const TGUID& AIdCible,
                                                                                int32_t AIdRequete,
                                                                                int32_t AAutorisations) {
  TRef<IInvocateurService> invocateur = FFabrique->CreerInvocateur(AInterlocuteur, AIdCible, AIdRequete, AAutorisations);
  // A request's identifier: the calls back of a peer's callback, not the
  // session's own.
  if (AIdRequete != 0 || !invocateur) return invocateur;
  return TRef<IInvocateurService>(Nouveau<TInvocateurServeurAdministre>(this, invocateur.Get()));
}

// Does nothing once detached, for any other error, or off the main thread. On Linux the main
// thread's id equals the process id: in process 4200, a call from thread 4207 returns here without
// telling the entity.
void TFabriqueInvocateursServeurAdministre::SurEchec(const Exception& AErreur) {
  // The boxes and the lock belong to the main thread; a call of another
  // thread leaves the news to the next call made from there.
  if (!FEntite || !EstSessionTerminee(AErreur) || ::syscall(SYS_gettid) != ::getpid()) return;
  FEntite->SurSessionTerminee(AErreur.Message());
}

int32_t TGestionMessageSimpleFinSession::AfficherMessage(bool AAfficher, const String& AMessage,
                                                         const String& ADetails, uint8_t AGenre, uint16_t ABoutons,
                                                         void* AControle, bool AAjusterLargeur, bool ALibererBoite,
                                                         uint8_t AEtatCase, uint8_t AOptionsAffichage) {
  // The caller gets the answer yes, as if the box had been acknowledged, so the action under way
  // carries on without waiting.
  if (FActif && AGenre == KGenreMessageErreur) return KReponseOui;
  // With no handler below nothing can be shown: a question is answered no, so nothing is agreed to
  // unasked, and any other message yes.
  if (!FDessous) return AGenre == KGenreMessageQuestion ? KReponseNon : KReponseOui;
  return FDessous->AfficherMessage(AAfficher, AMessage, ADetails, AGenre, ABoutons, AControle, AAjusterLargeur,
                                   ALibererBoite, AEtatCase, AOptionsAffichage);
}

int32_t TGestionMessageSimpleFinSession::AfficherMessageAvecDelai(const String& AMessage, const String& ADetails,
                                                                  int32_t ADelai, uint8_t AGenre, uint16_t ABoutons,
                                                                  bool ALibererBoite, uint8_t AEtatCase,
                                                                  uint8_t AOptionsAffichage) {
  // Here a suppressed error returns 0, not KReponseOui as in AfficherMessage; a missing handler
  // gives 0 as well, even for a question.
  if (FActif && AGenre == KGenreMessageErreur) return 0;
  if (!FDessous) return 0;
  return FDessous->AfficherMessageAvecDelai(AMessage, ADetails, ADelai, AGenre, ABoutons, ALibererBoite, AEtatCase,
                                            AOptionsAffichage);
}

} // namespace Quorlin
