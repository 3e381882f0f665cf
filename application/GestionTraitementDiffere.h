// The main thread's queue of deferred work.  Two application services, one
// on the main loop and one at idle time, each run at most one ready item
// per pass; they share one guard so that a running item is never
// interrupted by another one unless it allows it.  While work is pending a
// 500 ms timer keeps the loop turning, so that items waiting for a
// condition are asked again.
#pragma once

#include "application/TraitementDiffere.h"
#include "common/foundation/ServiceQuorlin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Quorlin {

class TBoucle;

class TGestionTraitementDiffere : public TImplemente<TObjetInterfacable, IGestionTraitementDiffere> {
  QL_CLASSE(TGestionTraitementDiffere, TObjetInterfacable)
public:
  // ATermine tells whether the application terminates (its main loop got
  // the quit request); nil: the calling thread's loop says so.
  explicit TGestionTraitementDiffere(std::function<bool()> ATermine = {});
  ~TGestionTraitementDiffere() override;
  void AfterConstruction() override;

  void EnregistrerMenu(TMenu* AMenu) override;
  void EnregistrerElementMenu(TElementMenu* AElement) override;
  bool AjouterNotifyEvent(TNotifyEvent AEvenement, TObjet* ASender, bool ALibererSender,
                          bool ABouclePrincipale) override;
  bool ExecuterElementMenu(const String& ANom, TObjet* ASender, bool AImmediat, bool ABouclePrincipale) override;
  bool Ajouter(ITraitementDiffere* ATraitement, bool ABouclePrincipale) override;
  bool AjouterMethode(std::function<void()> AMethode, bool ABouclePrincipale) override;
  bool TraitementEnAttente() override;
  bool ContientTraitement(const String& ANom) override;
  void Arreter() override;

  // One pass over a list: True when the list is now empty.
  bool Traiter(bool ABouclePrincipale);
  // The wake-up timer is armed.
  bool TimerActif() const { return FTimer != 0; }

  // Shared by the two services.
  int32_t CompteurEntree = 0;

private:
  void ActiverTimer(bool AActif);
  std::vector<TRef<ITraitementDiffere>>& Liste(bool ABouclePrincipale) {
    return ABouclePrincipale ? FListeBouclePrincipale : FListeIdle;
  }

  std::function<bool()> FTermine;
  TBoucle* FBoucle;
  std::map<String, TElementMenu*> FElementsMenu;
  std::vector<TRef<ITraitementDiffere>> FListeIdle;
  std::vector<TRef<ITraitementDiffere>> FListeBouclePrincipale;
  TRef<IServiceQuorlin> FServiceIdle;
  TRef<IServiceQuorlin> FServiceBouclePrincipale;
  uint64_t FTimer = 0;
};

} // namespace Quorlin
