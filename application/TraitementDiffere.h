// Deferred work: a piece of work that must not run where it is asked for
// (inside a notification, a remote call's callback, a handler that would
// free its own sender) is wrapped in a work item and queued; the main thread
// runs the queued items later, one at a time.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

// etdExecuter: ready, runs now; etdAttendre: stays queued, asked again at the
// next pass; etdAbandonner: leaves the queue without running.
QL_ENUMERATION(TypeEtatTraitementDiffere, etdExecuter, etdAttendre, etdAbandonner)

struct ITraitementDiffere : IInterface {
  QL_INTERFACE(ITraitementDiffere, IInterface, "{043B3F62-9AA6-446E-8362-72AB4B7D15EB}")
  virtual String GetNom() = 0;
  // True when the work ran without error; the queue does not use the answer.
  virtual bool Executer() = 0;
  virtual TypeEtatTraitementDiffere GetEtat(bool ATerminaison) = 0;
  // AEnExecution: raised by Executer (the queue swallows it whatever the
  // answer); otherwise raised by GetEtat, and re-raised unless True.
  virtual bool TraiterException(bool AEnExecution, const Exception& E) = 0;
  // True lets deferred work run while this item runs (a wait inside it).
  virtual bool AutoriserTraitementsImbriques() = 0;
};

// Base of the work items: dropped once the application terminates, ready
// otherwise.
class TTraitementDiffere : public TImplemente<TObjetInterfacable, ITraitementDiffere> {
  QL_CLASSE(TTraitementDiffere, TObjetInterfacable)
public:
  TTraitementDiffere() = default;
  explicit TTraitementDiffere(const String& ANom) : Nom(ANom) {}

  String GetNom() override { return Nom; }
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    return ATerminaison ? TypeEtatTraitementDiffere::etdAbandonner : TypeEtatTraitementDiffere::etdExecuter;
  }
  bool TraiterException(bool, const Exception&) override { return false; }
  bool AutoriserTraitementsImbriques() override { return false; }

protected:
  String Nom;
};

// The work items' sender and event handler.
using TNotifyEvent = std::function<void(TObjet* ASender)>;

// A named action of a menu: what the console's menus bind to.  The tree
// owns its sub-items.
class TElementMenu : public TObjet {
  QL_CLASSE(TElementMenu, TObjet)
public:
  explicit TElementMenu(const String& ANom, TNotifyEvent AOnClick = {}, bool AEnabled = true)
      : Name(ANom), OnClick(std::move(AOnClick)), Enabled(AEnabled) {}
  TElementMenu* Ajouter(std::unique_ptr<TElementMenu> AElement) {
    Elements.push_back(std::move(AElement));
    return Elements.back().get();
  }

  String Name;
  TNotifyEvent OnClick;
  bool Enabled = true;
  std::vector<std::unique_ptr<TElementMenu>> Elements;
};

class TMenu : public TObjet {
  QL_CLASSE(TMenu, TObjet)
public:
  TElementMenu* Ajouter(std::unique_ptr<TElementMenu> AElement) {
    Elements.push_back(std::move(AElement));
    return Elements.back().get();
  }
  std::vector<std::unique_ptr<TElementMenu>> Elements;
};

// The queue of deferred work of the main thread.  ABouclePrincipale picks
// the list: True, the one processed from the main loop; False, at idle time.
struct IGestionTraitementDiffere : IInterface {
  QL_INTERFACE(IGestionTraitementDiffere, IInterface, "{E8540033-B8D2-47A6-96C8-0DF357408A50}")
  virtual void EnregistrerMenu(TMenu* AMenu) = 0;
  virtual void EnregistrerElementMenu(TElementMenu* AElement) = 0;
  // With ALibererSender the sender is freed after the call, whatever happens.
  virtual bool AjouterNotifyEvent(TNotifyEvent AEvenement, TObjet* ASender, bool ALibererSender,
                                  bool ABouclePrincipale) = 0;
  // ASender nil: the item itself.  False when the item is unknown, disabled
  // or has no handler.
  virtual bool ExecuterElementMenu(const String& ANom, TObjet* ASender, bool AImmediat, bool ABouclePrincipale) = 0;
  virtual bool Ajouter(ITraitementDiffere* ATraitement, bool ABouclePrincipale) = 0;
  virtual bool AjouterMethode(std::function<void()> AMethode, bool ABouclePrincipale) = 0;
  virtual bool TraitementEnAttente() = 0;
  // Exact, case-sensitive name.
  virtual bool ContientTraitement(const String& ANom) = 0;
  // Drops every queued item without running it; nothing runs afterwards.
  virtual void Arreter() = 0;
};

} // namespace Quorlin
