// The end of the console's session on a controller, as the controller tells
// it in the answer of the session's next call (the administrator's account
// was deactivated, deleted, demoted, lost its console access or was given a
// new temporary password): the link's invokers recognise that answer,
// whichever page made the call, and tell the entity, which says it once and
// goes back to its login.
#pragma once

#include "application/MessageSimple.h"
#include "serialisation/I_Interlocuteur.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <atomic>

namespace Quorlin {

class TGestionServeurAdministreSignale;

// The invokers of an entity's link: AFabrique's, whose synchronous calls
// answered that the session ended tell the entity before their caller
// hears of it.
class TFabriqueInvocateursServeurAdministre
    : public TImplemente<TObjetInterfacable, IFabriqueInvocateursInterlocuteurs> {
  QL_CLASSE(TFabriqueInvocateursServeurAdministre, TObjetInterfacable)
public:
  TFabriqueInvocateursServeurAdministre(TGestionServeurAdministreSignale* AEntite,
                                        IFabriqueInvocateursInterlocuteurs* AFabrique);
  TRef<IInvocateurService> CreerInvocateur(IInterlocuteur* AInterlocuteur, const TGUID& AIdCible, int32_t AIdRequete,
                                           int32_t AAutorisations) override;
  // A call failed with AErreur (on the main thread, the entity hears of an
  // ended session).
  void SurEchec(const Exception& AErreur);
  // The entity goes before the invokers its proxies hold.
  void Detacher() { FEntite = nullptr; }
  // The synchronous calls waiting for their answer (main thread's and
  // others').
  int32_t AppelsEnCours() const { return FAppelsEnCours.load(); }
  void CompterAppel(int32_t AIncrement) { FAppelsEnCours += AIncrement; }

private:
  TGestionServeurAdministreSignale* FEntite;  // the owner, cleared when it goes
  TRef<IFabriqueInvocateursInterlocuteurs> FFabrique;
  std::atomic<int32_t> FAppelsEnCours{0};
};

// Put on top of the message boxes while an ended session waits to be told:
// the error boxes of what the action under way still tried are not shown
// (they all failed for that one reason, said once afterwards); every other
// message goes to the handler below.  Switched off, it lets everything
// through.
class TGestionMessageSimpleFinSession : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TGestionMessageSimpleFinSession, TObjetInterfacable)
public:
  explicit TGestionMessageSimpleFinSession(IGestionMessageSimple* ADessous) : FDessous(ADessous) {}
  int32_t AfficherMessage(bool AAfficher, const String& AMessage, const String& ADetails, uint8_t AGenre,
                          uint16_t ABoutons, void* AControle, bool AAjusterLargeur, bool ALibererBoite,
                          uint8_t AEtatCase, uint8_t AOptionsAffichage) override;
  int32_t AfficherMessageAvecDelai(const String& AMessage, const String& ADetails, int32_t ADelai, uint8_t AGenre,
                                   uint16_t ABoutons, bool ALibererBoite, uint8_t AEtatCase,
                                   uint8_t AOptionsAffichage) override;
  uint8_t GetNiveauGestion() override { return FDessous ? FDessous->GetNiveauGestion() : 0; }
  void Eteindre() { FActif = false; }

private:
  TRef<IGestionMessageSimple> FDessous;
  bool FActif = true;
};

} // namespace Quorlin
