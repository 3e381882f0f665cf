// The base of everything the console shows as one entry of its server bar:
// the session with an administered controller, and the list of remote
// servers.  An entity keeps the companion objects of its pages (one per
// class), runs a refresh service of its own, forces refreshes through the
// deferred-work queue, and tells its subscribers before it goes: the
// deferred tasks bound to it forget it then, and do nothing when they run.
#pragma once

#include "application/TraitementDiffere.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "platform/sync/Attente.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/InvocateurMultiple.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

struct IActualisable;
struct IDossierSpecial;
struct IGestionTraitementDiffere;
struct IInformationApplication;
struct IVerrouillageAdministrationAuthentification;
class TDictionnaireObjetParClasse;
class TServiceQuorlinActualisation;
// The tree of an entity's page displays and the tab strip that shows them
// belong to the page engine; the entity owns the one and knows the other.
class TCollectionAffichage;
class TQLControleCollectionAffichage;

struct IAbonneDemandeActionSurEntiteAdministrable : IInterface {
  QL_INTERFACE(IAbonneDemandeActionSurEntiteAdministrable, IInterface, "{4EC6FE18-D41B-4DBF-94D1-AF75F947C34B}")
  // Show that entity.
  virtual void BasculerVers(const String& AIdentifiantUnique) = 0;
  // Refresh that entity.
  virtual void Actualiser(const String& AIdentifiantUnique) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneDemandeActionSurEntiteAdministrable, (BasculerVers, AIdentifiantUnique),
                     (Actualiser, AIdentifiantUnique))

struct IAbonneAvantDestructionEntiteAdministrable : IInterface {
  QL_INTERFACE(IAbonneAvantDestructionEntiteAdministrable, IInterface, "{9EDBD116-A5E1-4C79-B1D4-8F0428DDCD0F}")
  virtual void AvantDestruction() = 0;
};
QL_SERVICE_INVOCABLE(IAbonneAvantDestructionEntiteAdministrable, (AvantDestruction))

// Kinds of entity (GetNatureEntite).
inline constexpr uint8_t NatureEntiteListeServeursADistance = 1;
inline constexpr uint8_t NatureEntiteServeurDistant = 2;
inline constexpr uint8_t NatureEntiteServeurLocal = 3;

class TEntiteAdministrable : public TObjetInterfacable {
  QL_CLASSE(TEntiteAdministrable, TObjetInterfacable)
public:
  // Owned by whoever made it (never freed by a last release).  The refresh
  // service (10 s) starts inactive.  AHorloge: the tick clock of
  // the refresh service and of the forced refreshes (the system's by
  // default).
  TEntiteAdministrable(IVerrouillageAdministrationAuthentification* AVerrouillage,
                       IGestionTraitementDiffere* AGestionTraitementDiffere, const String& AIcone,
                       const String& AIconeGrande, TypeHorlogeTicks AHorloge = nullptr);
  // The pages first (unless a descendant freed them already), then the
  // subscribers are told, the refresh service stops, the companion objects
  // go (the last registered first).
  ~TEntiteAdministrable() override;
  // Builds the collection of pages.
  void AfterConstruction() override;

  // The descendants' part, in this order.
  virtual std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() = 0;
  virtual void SetVerrouille(bool AVerrouille) = 0;
  virtual bool EstConnecte() { return false; }
  // 1 the remote-server list, 2 a controller over TCP, 3 a local controller.
  virtual uint8_t GetNatureEntite() = 0;
  // The name, and the description after an empty line when there is one.
  virtual String GetDescription();
  // The administered application's titled name with its version on four
  // numbers.
  virtual String GetTitre();
  virtual bool EstAccessible() = 0;
  virtual void Actualiser() { ProgrammerActualisation(true); }
  // HTML shown in place of the pages when the entity cannot be used.
  virtual String GetTexteInaccessible() = 0;
  // Logs the administrator in: true when the pages may be used.
  virtual bool Authentifier() = 0;
  virtual bool AfficherBoutonVerrou() { return EstAccessible(); }

  // AObjet goes under AClasse (owned when ATenirObjet); with AActualisable,
  // an object that is an IActualisable joins the refresh service's priority
  // or normal list.  A class registered twice raises the registry's
  // "Doublons non autorisés".
  void EnregistrerObjet(const TClasse& AClasse, TObjet* AObjet, bool AActualisable, bool APrioritaire,
                        bool ATenirObjet);
  // Nil when nothing is registered under that class.
  TObjet* GetObjet(const TClasse& AClasse) const;
  template <class T> T* GetObjet() const { return static_cast<T*>(GetObjet(T::Classe())); }

  void ActiverActualisation(bool AActif);
  bool ActualisationActive() const;
  void AjouterActualisable(IActualisable* AActualisable, bool APrioritaire);
  void RetirerActualisable(IActualisable* AActualisable, bool APrioritaire);
  // A forced refresh on the queue's main-loop list; ADelai (ms) puts it off,
  // ARepeterJusquA (ticks) has it posted again after each run until then.
  void ProgrammerActualisation(bool AAvecPrioritaires, int64_t ARepeterJusquA = 0, int64_t ADelai = 0);
  bool EstAffichee() const { return FControleAffichage != nullptr; }

  const String& Nom() const { return FNom; }
  const String& Descriptif() const { return FDescriptif; }
  const String& IdentifiantUnique() const { return FIdentifiantUnique; }
  void SetIdentifiantUnique(const String& AIdentifiant) { FIdentifiantUnique = AIdentifiant; }
  bool EstAdministrateurWindows() const { return FEstAdministrateurWindows; }
  // Read from the process at creation; set for a console that shows what an
  // elevated (or an unelevated) one would.
  void SetEstAdministrateurWindows(bool A) { FEstAdministrateurWindows = A; }
  IDossierSpecial* DossierSpecial() const { return FDossierSpecial.Get(); }
  IGestionTraitementDiffere* GestionTraitementDiffere() const { return FGestionTraitementDiffere.Get(); }
  bool EstLocal() const { return FEstLocal; }
  IInformationApplication* InformationApplication() const { return FInformationApplication.Get(); }
  const String& Icone() const { return FIcone; }
  const String& IconeGrande() const { return FIconeGrande; }
  TServiceQuorlinActualisation* Actualisation() const { return FActualisation; }
  TCollectionAffichage* CollectionAffichage() const { return FCollectionAffichage.get(); }
  TQLControleCollectionAffichage* ControleAffichage() const { return FControleAffichage; }
  // Set by the main window while the entity is the one on screen.
  void SetControleAffichage(TQLControleCollectionAffichage* AControle) { FControleAffichage = AControle; }
  IVerrouillageAdministrationAuthentification* Verrouillage() const { return FVerrouillage.Get(); }
  bool Verrouille() const { return FVerrouille; }
  // Locked because its link, lost, was made again: a new login is needed
  // (until it is unlocked).
  bool VerrouilleApresCoupure() const { return FVerrouille && FVerrouilleApresCoupure; }
  IInvocateurMultiple<IAbonneDemandeActionSurEntiteAdministrable>* AbonnesDemandeAction() const {
    return FAbonnesDemandeAction.Get();
  }
  IInvocateurMultiple<IAbonneAvantDestructionEntiteAdministrable>* AbonnesAvantDestruction() const {
    return FAbonnesAvantDestruction.Get();
  }
  TypeHorlogeTicks Horloge() const { return FHorloge; }

protected:
  // The first step of a destruction, before any part of the descendant
  // goes: the pages.  Descendants call it at the start of their
  // destructors; the base does it when none did.
  void LibererCollectionAffichage();

  String FNom;
  String FDescriptif;
  String FIdentifiantUnique;
  bool FEstAdministrateurWindows = false;
  TRef<IDossierSpecial> FDossierSpecial;
  bool FEstLocal = false;
  TRef<IInformationApplication> FInformationApplication;
  bool FVerrouille = false;
  bool FVerrouilleApresCoupure = false;

private:
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
  String FIcone;
  String FIconeGrande;
  std::unique_ptr<TDictionnaireObjetParClasse> FObjets;
  TServiceQuorlinActualisation* FActualisation = nullptr;  // owned
  std::shared_ptr<TCollectionAffichage> FCollectionAffichage;
  TQLControleCollectionAffichage* FControleAffichage = nullptr;
  TRef<IVerrouillageAdministrationAuthentification> FVerrouillage;
  TRef<IInvocateurMultiple<IAbonneDemandeActionSurEntiteAdministrable>> FAbonnesDemandeAction;
  TRef<IInvocateurMultiple<IAbonneAvantDestructionEntiteAdministrable>> FAbonnesAvantDestruction;
  TypeHorlogeTicks FHorloge;
};

// A deferred task bound to an entity: once the entity is gone it runs as
// nothing.  It leaves the entity's subscribers when the queue is done with
// it.
class TTraitementDiffereAbonneEntiteAdministrable
    : public TImplemente<TTraitementDiffere, IAbonneAvantDestructionEntiteAdministrable> {
  QL_CLASSE(TTraitementDiffereAbonneEntiteAdministrable, TTraitementDiffere)
public:
  explicit TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* AEntite);
  ~TTraitementDiffereAbonneEntiteAdministrable() override;
  void AfterConstruction() override;

  void AvantDestruction() override;
  // Dropped once the entity went.
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override;
  // True exactly while the entity is there, after TraiterEntite.
  bool Executer() override;

protected:
  // The task's work, run only while the entity is there.
  virtual void TraiterEntite() {}
  TEntiteAdministrable* Entite() const { return FEntite; }
  void Detacher();

private:
  TEntiteAdministrable* FEntite;  // not counted: it tells before it goes
};

// A refresh pass of the entity's service, forced from the main loop.
class TTraitementDiffereForcerActualisation : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereForcerActualisation, TTraitementDiffereAbonneEntiteAdministrable)
public:
  TTraitementDiffereForcerActualisation(TEntiteAdministrable* AEntite, bool AAvecPrioritaires,
                                        int64_t ARepeterJusquA, int64_t ADelai);

  // Dropped when the application terminates, the service is off or the
  // entity went; kept back until PasAvant.
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override;

  bool AvecPrioritaires() const { return FAvecPrioritaires; }
  int64_t PasAvant() const { return FPasAvant; }
  int64_t RepeterJusquA() const { return FRepeterJusquA; }
  int64_t Delai() const { return FDelai; }

protected:
  void TraiterEntite() override;

private:
  int64_t Maintenant() const;

  TServiceQuorlinActualisation* FServiceActualisation;  // the entity's; not counted
  bool FAvecPrioritaires;
  int64_t FPasAvant = 0;
  int64_t FRepeterJusquA;
  int64_t FDelai;
};

// Holds from the first time deferred work is pending, the application
// terminates, or 2000 ms have passed since its creation.
class TConditionAttenteTraitementDiffere : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionAttenteTraitementDiffere, TObjetInterfacable)
public:
  static constexpr int64_t DelaiMaxMs = 2000;
  explicit TConditionAttenteTraitementDiffere(IGestionTraitementDiffere* AGestionTraitementDiffere,
                                              TypeHorlogeTicks AHorloge = nullptr);
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;

private:
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
  TypeHorlogeTicks FHorloge;
  int64_t FEcheance;
  bool FRemplie = false;
};

} // namespace Quorlin
