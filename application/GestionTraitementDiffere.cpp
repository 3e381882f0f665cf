/*
 * Wraps events, functions and menu clicks as work items, queues them in one of two lists and runs
 * them from application services. An added item arms the timer; the service of its list then calls
 * Traiter, which asks the items in turn whether they are ready and runs the first that is. Both
 * services go through the same CompteurEntree, which Traiter lowers for an item that accepts
 * nested work. Items and services are counted references, while menu elements are bare pointers
 * that must outlive their registration. Arreter takes the services out before it drops the items.
 */
#include "application/GestionTraitementDiffere.h"

#include "platform/boucle/Boucle.h"

namespace Quorlin {

QL_RESSOURCE(GestionTraitementDiffere, RS_ElementMenuEnDoublon_S, u"Doublons non autorisés : %s")

namespace GestionTraitementDiffereDetail {

// The run time's Free of a sender, whatever its kind.
void LibererSender(TObjet* ASender) {
  // Interfaced objects are released through Liberer, the others by delete, which does nothing on
  // null.
  if (auto* o = dynamic_cast<TObjetInterfacable*>(ASender))
    o->Liberer();
  else
    delete ASender;
}

class TServiceTraitementDiffere : public TImplemente<TObjetInterfacable, IServiceQuorlin> {
  QL_CLASSE(TServiceTraitementDiffere, TObjetInterfacable)
public:
  TServiceTraitementDiffere(TGestionTraitementDiffere* AGestion, bool ABouclePrincipale)
      : FGestion(AGestion), FBouclePrincipale(ABouclePrincipale) {}
  bool GetActif() override { return true; }
  // Ignored, so SetActif(false) in Arreter does not stop this service: taking it out of the
  // application's services does.
  void SetActif(bool) override {}
  bool Executer() override { return FGestion->Traiter(FBouclePrincipale); }
  // Refuses entry while either service is inside an item, since both test the manager's counter.
  bool EntrerInvocation() override {
    if (FGestion->CompteurEntree != 0) return false;
    FGestion->CompteurEntree = 1;
    return true;
  }
  // Counts down from the value Traiter has put back. With a nested pass: entry 1, lowered to 0,
  // nested entry 1, nested exit 0, put back to 1, then 0 here.
  void SortirInvocation() override { --FGestion->CompteurEntree; }

private:
  TGestionTraitementDiffere* FGestion;  // not counted: the manager owns this service
  bool FBouclePrincipale;
};

class TTraitementDiffereNotifyEvent : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereNotifyEvent, TTraitementDiffere)
public:
  TTraitementDiffereNotifyEvent(TNotifyEvent AEvenement, TObjet* ASender, bool ALibererSender)
      : FEvenement(std::move(AEvenement)), FSender(ASender), FLibererSender(ALibererSender) {}
  ~TTraitementDiffereNotifyEvent() override {
    // Dropped without running: the sender entrusted to the item goes with it.
    if (FLibererSender && FSender) LibererSender(FSender);
  }
  bool Executer() override {
    bool resultat = true;
    try {
      if (FEvenement) FEvenement(FSender);
    } catch (const Exception&) {
      // The failure ends here: an Exception from the event never reaches TraiterException in
      // Traiter, which also ignores this result.
      resultat = false;
    }
    if (FLibererSender) {
      TObjet* sender = FSender;
      // Cleared before the release, so that the destructor does not free the sender a second time.
      FSender = nullptr;
      if (sender) LibererSender(sender);
    }
    return resultat;
  }

private:
  TNotifyEvent FEvenement;
  TObjet* FSender;
  bool FLibererSender;
};

class TTraitementDiffereCallback : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereCallback, TTraitementDiffere)
public:
  explicit TTraitementDiffereCallback(std::function<void()> AMethode) : FMethode(std::move(AMethode)) {}
  bool Executer() override {
    try {
      if (FMethode) FMethode();
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

private:
  std::function<void()> FMethode;
};

class TTraitementDiffereMenu : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereMenu, TTraitementDiffere)
public:
  TTraitementDiffereMenu(TElementMenu* AElement, TObjet* ASender) : FElement(AElement), FSender(ASender) {}
  bool Executer() override {
    try {
      // The handler is tested again because it may have been cleared since the item was queued.
      if (FElement->OnClick) FElement->OnClick(FSender);
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

private:
  TElementMenu* FElement;
  TObjet* FSender;
};

// Registers each element before its children. With names a, b, a, c on one level, a and b are
// registered with their children, the second a throws, and c is not reached.
void EnregistrerNiveauMenu(TGestionTraitementDiffere* AGestion,
                           const std::vector<std::unique_ptr<TElementMenu>>& AElements) {
  // A duplicate name stops the walk of its own level only.
  try {
    for (const auto& element : AElements) {
      AGestion->EnregistrerElementMenu(element.get());
      // The nested call catches its own duplicates, so the next elements of this level are still
      // registered.
      EnregistrerNiveauMenu(AGestion, element->Elements);
    }
  } catch (const Exception&) {
  }
}

} // namespace GestionTraitementDiffereDetail

using namespace GestionTraitementDiffereDetail;

TGestionTraitementDiffere::TGestionTraitementDiffere(std::function<bool()> ATermine)
    : FTermine(std::move(ATermine)), FBoucle(&TBoucle::DuThread()) {
  // Without a test from the caller, the loop of the constructing thread answers, the same one that
  // carries the timer.
  if (!FTermine) {
    TBoucle* boucle = FBoucle;
    FTermine = [boucle] { return boucle->QuitterDemande(); };
  }
}

void TGestionTraitementDiffere::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FServiceIdle = TRef<IServiceQuorlin>(Nouveau<TServiceTraitementDiffere>(this, false));
  TServicesApplication::Ajouter(FServiceIdle.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiEnPremier, true);
  FServiceBouclePrincipale = TRef<IServiceQuorlin>(Nouveau<TServiceTraitementDiffere>(this, true));
  TServicesApplication::Ajouter(FServiceBouclePrincipale.Get(), TypeDeclenchementServiceQuorlin::dsiBouclePrincApp,
                                TypePrioriteServiceQuorlin::psiEnPremier, true);
}

// The timer is stopped last, because an item released by Arreter may queue another and arm it
// again.
TGestionTraitementDiffere::~TGestionTraitementDiffere() {
  Arreter();
  ActiverTimer(false);
}

void TGestionTraitementDiffere::ActiverTimer(bool AActif) {
  // Zero means no timer, so repeated calls neither stack timers nor remove one twice.
  if (AActif == (FTimer != 0)) return;
  if (AActif) {
    // Does nothing but make the loop turn, so that waiting items are asked again.
    FTimer = FBoucle->AjouterMinuterie(500, [] {});
  } else {
    FBoucle->SupprimerMinuterie(FTimer);
    FTimer = 0;
  }
}

void TGestionTraitementDiffere::EnregistrerElementMenu(TElementMenu* AElement) {
  // On a duplicate name the first element stays registered and the new one is refused.
  if (!FElementsMenu.emplace(AElement->Name, AElement).second)
    throw EListError(Res(RS_ElementMenuEnDoublon_S), {AElement->Name});
}

void TGestionTraitementDiffere::EnregistrerMenu(TMenu* AMenu) {
  if (!AMenu || AMenu->Elements.empty()) return;
  EnregistrerNiveauMenu(this, AMenu->Elements);
}

bool TGestionTraitementDiffere::Ajouter(ITraitementDiffere* ATraitement, bool ABouclePrincipale) {
  Liste(ABouclePrincipale).emplace_back(ATraitement);
  ActiverTimer(true);
  return true;
}

bool TGestionTraitementDiffere::AjouterNotifyEvent(TNotifyEvent AEvenement, TObjet* ASender, bool ALibererSender,
                                                   bool ABouclePrincipale) {
  // The local reference keeps the item alive until the list holds its own.
  TRef<ITraitementDiffere> t(Nouveau<TTraitementDiffereNotifyEvent>(std::move(AEvenement), ASender, ALibererSender));
  return Ajouter(t.Get(), ABouclePrincipale);
}

bool TGestionTraitementDiffere::AjouterMethode(std::function<void()> AMethode, bool ABouclePrincipale) {
  TRef<ITraitementDiffere> t(Nouveau<TTraitementDiffereCallback>(std::move(AMethode)));
  return Ajouter(t.Get(), ABouclePrincipale);
}

// An immediate call returns true when the handler ran without an Exception; a deferred one only
// says that the click was queued. An unknown name, a missing handler or a disabled element gives
// false.
bool TGestionTraitementDiffere::ExecuterElementMenu(const String& ANom, TObjet* ASender, bool AImmediat,
                                                    bool ABouclePrincipale) {
  auto it = FElementsMenu.find(ANom);
  if (it == FElementsMenu.end()) return false;
  TElementMenu* element = it->second;
  if (!element->OnClick || !element->Enabled) return false;
  TObjet* sender = ASender ? ASender : element;
  if (AImmediat) {
    try {
      element->OnClick(sender);
      return true;
    } catch (const Exception&) {
      return false;
    }
  }
  TRef<ITraitementDiffere> t(Nouveau<TTraitementDiffereMenu>(element, sender));
  return Ajouter(t.Get(), ABouclePrincipale);
}

bool TGestionTraitementDiffere::TraitementEnAttente() {
  return !FListeIdle.empty() || !FListeBouclePrincipale.empty();
}

// An item leaves its list before it runs, so it is not found under its name during its own
// execution.
bool TGestionTraitementDiffere::ContientTraitement(const String& ANom) {
  for (const auto* liste : {&FListeBouclePrincipale, &FListeIdle})
    for (const auto& t : *liste)
      if (t->GetNom() == ANom) return true;
  return false;
}

void TGestionTraitementDiffere::Arreter() {
  for (TRef<IServiceQuorlin>* service : {&FServiceIdle, &FServiceBouclePrincipale}) {
    // A second call, such as the destructor's after an explicit stop, finds no service and skips
    // this part.
    if (!*service) continue;
    (*service)->SetActif(false);
    TServicesApplication::Enlever(service->Get());
    *service = nullptr;
  }
  // Moved out first: releasing an item may queue another one.
  std::vector<TRef<ITraitementDiffere>> idle, principale;
  idle.swap(FListeIdle);
  principale.swap(FListeBouclePrincipale);
}

bool TGestionTraitementDiffere::Traiter(bool ABouclePrincipale) {
  auto& liste = Liste(ABouclePrincipale);
  bool resultat = true;
  if (!liste.empty()) {
    // Searches by pointer at each call, since positions may have changed meanwhile; an item queued
    // twice loses only its first entry.
    auto retirer = [&liste](ITraitementDiffere* ATraitement) {
      for (auto it = liste.begin(); it != liste.end(); ++it)
        if (it->Get() == ATraitement) {
          liste.erase(it);
          return;
        }
    };
    // The copy lets items be added or removed while they are questioned, and keeps each one alive
    // after its removal. Items added meanwhile wait for a later pass.
    const std::vector<TRef<ITraitementDiffere>> instantane(liste);
    const bool termine = FTermine();
    TRef<ITraitementDiffere> choisi;
    for (const auto& t : instantane) {
      TypeEtatTraitementDiffere etat;
      try {
        etat = t->GetEtat(termine);
      } catch (const Exception& e) {
        // Removed before its handler is asked, so a failing item is not questioned again at the
        // next pass.
        retirer(t.Get());
        if (!t->TraiterException(false, e)) {
          // The rethrow skips the end of the method, so the timer is brought up to date here.
          ActiverTimer(TraitementEnAttente());
          throw;
        }
        continue;
      }
      // With a waiting, an abandoned, a ready and another item in the list, the second is dropped,
      // the third chosen and the fourth not asked. The first keeps its place, and two items
      // remain.
      if (etat == TypeEtatTraitementDiffere::etdExecuter) {
        choisi = t;
        break;
      }
      if (etat == TypeEtatTraitementDiffere::etdAbandonner) retirer(t.Get());
    }
    if (choisi) {
      // Taken out before it runs, so that a nested pass cannot start it again; choisi keeps it
      // alive.
      retirer(choisi.Get());
      const bool imbriques = choisi->AutoriserTraitementsImbriques();
      const int32_t compteur = CompteurEntree;
      // At zero, the guard lets a service enter again if the item turns the loop itself.
      if (imbriques) CompteurEntree = 0;
      try {
        choisi->Executer();
      } catch (const EAbort&) {
      } catch (const Exception& e) {
        choisi->TraiterException(true, e);
      } catch (...) {
        // The count must be back before the exception leaves, or the matching SortirInvocation
        // would take it below zero.
        if (imbriques) CompteurEntree = compteur;
        throw;
      }
      if (imbriques) CompteurEntree = compteur;
      // False when an item ran and others remain, including those it queued itself. A pass that
      // found nothing ready leaves the result true, even with items waiting.
      resultat = liste.empty();
    }
  }
  // Looks at both lists: emptying one does not stop the timer while the other still has work.
  ActiverTimer(TraitementEnAttente());
  return resultat;
}

} // namespace Quorlin
