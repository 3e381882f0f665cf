// Feature identifiers that administrators switch on and off while the
// controller runs.  The set is kept in the application settings and pushed,
// whole, to the connected client programs on every change.
#pragma once

#include "application/DeclarationsServicesControleur.h"
#include "application/NotifieursServeur.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/ObjetInterfacable.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <set>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ActivationFonctionnalite, RS_EnregistrementActivationImpossible,
             u"Enregistrement impossible des fonctionnalités actives")

struct IActivationFonctionnalite : IInterface {
  QL_INTERFACE(IActivationFonctionnalite, IInterface, "{7417C0E1-3CBC-42CD-A761-08127457C3E6}")
  // True when the set changed.
  virtual bool SetActivation(const String& AIdentifiantFonctionnalite, bool AActif) = 0;
  virtual bool GetActivation(const String& AIdentifiantFonctionnalite) = 0;
};

// Element names as stored (one N in both).
inline constexpr char16_t KElementActivationFonctionnalite[] = u"ACTIVATIONFONCTIONALITE";
inline constexpr char16_t KElementFonctionnalite[] = u"FONCTIONALITE";
inline constexpr char16_t KAttributIdentifiantFonctionnalite[] = u"identifiant";

// The proxy of the activation notification, offered to every client kind;
// a notification raised while a new peer image attaches goes to it alone.
class TNotifActivationFonctionnalite : public TDeclProxyNotification {
  QL_CLASSE(TNotifActivationFonctionnalite, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

class TActivationFonctionnalite : public TImplemente<TObjetInterfacable, IActivationFonctionnalite> {
  QL_CLASSE(TActivationFonctionnalite, TObjetInterfacable)
public:
  bool SetActivation(const String& AIdentifiantFonctionnalite, bool AActif) override;
  bool GetActivation(const String& AIdentifiantFonctionnalite) override;
  // In the set's order.
  std::vector<String> Actives() const { return {FActives.begin(), FActives.end()}; }

protected:
  std::set<String> FActives;
};

class TActivationFonctionnaliteServeur : public TImplemente<TActivationFonctionnalite, INotifieurInitialisation> {
  QL_CLASSE(TActivationFonctionnaliteServeur, TActivationFonctionnalite)
public:
  // Both may be nil: nothing is then read, saved or sent.
  TActivationFonctionnaliteServeur(IPersistanceParametresApplicatif* APersistance,
                                   TGestionnaireInvocateursMultiplesCS* AGestionnaire);

  // Saves and notifies even when nothing changed; a failed save raises and
  // nothing is sent.
  bool SetActivation(const String& AIdentifiantFonctionnalite, bool AActif) override;
  // A peer image that attaches gets the whole set (the interlocutor already
  // targets it alone).
  void NotifierInitialisation(IInterlocuteur* AInterlocuteur) override;

private:
  void Notifier();
  void Lire();
  void Enregistrer();

  TRef<IPersistanceParametresApplicatif> FPersistance;
  TGestionnaireInvocateursMultiplesCS* FGestionnaire;  // not owned
};

} // namespace Quorlin
