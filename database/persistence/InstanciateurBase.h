// Base instantiators: one per kind of base and process.  An instantiator
// creates a persisted base with its base of tables, then serves as the
// base's customisation (file object, formatter classes, serialisation
// context, work session, verifier, patches, default opening modes) and binds
// the base to the process's peers.  At most one base of a process is
// published to the peers.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "database/bases/BaseXiAvecSession.h"
#include "database/persistence/I_GestionChiffrementAsymSecretChiffrementSymetrique.h"
#include "foundation/FluxFichierPartage.h"
#include "foundation/I_AfficheurTrace.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

#include <vector>

namespace Quorlin {

class TBaseXi;
class TNetBase;
class TVerificateurBase;
class TGestionnaireInvocateursMultiples;
struct IAfficheurTrace;
struct IContexteSerialisation;
struct IControleBase;
struct IDossierSpecial;
struct IFichierNetBase;
struct IGestionChiffrementAsymSecretChiffrementSymetrique;
struct IInformationApplication;
struct IInterlocuteur;
struct IListeNetFormatterClass;
struct IObservateurEcritureFichier;
struct IPatchsNetBase;
struct IResultat;
struct ISessionDeTravail;

QL_RESSOURCE(InstanciateurBase, RS_PublierDeuxBases, u"Impossible de publier deux bases")

// What a persisted base asks of its creator.
struct IPersonnalisationNetBase : IInterface {
  QL_INTERFACE(IPersonnalisationNetBase, IInterface, "{45DFB8A5-6756-4C53-9ECA-E6CB874A16B4}")
  virtual TRef<IContexteSerialisation> CreerContexteSerialisation(TNetBase* ABase) = 0;
  virtual TRef<IFichierNetBase> CreerFichierNetBase(TNetBase* ABase) = 0;
  virtual std::vector<TypeModeOuvertureFichier> ModesOuvertureParDefaut() = 0;
  virtual TRef<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples* AEvenements,
                                                        TNetBase* ABase, IControleBase* AControleur) = 0;
  virtual TRef<IPatchsNetBase> GetPatches(TNetBase* ABase) = 0;
  virtual void ActiverInterlocuteurBase(TNetBase* ABase) = 0;
  virtual void LierInterlocuteurReference(TNetBase* ABase, bool AReserve) = 0;
  virtual void DetacherBase(TNetBase* ABase) = 0;
  virtual void AvantFermeture(TNetBase* ABase) = 0;
  virtual TRef<IListeNetFormatterClass> CreerListeFormatters() = 0;
  // The caller owns the verifier (nil: none).
  virtual TVerificateurBase* CreerVerificateur(TBaseXi* ABaseXi) = 0;
  virtual bool IndicateurReserve() = 0;
  virtual void AvantGestionProxies(TNetBase* ABase) = 0;
  virtual TRef<IObservateurEcritureFichier> GetObservateurEcritureFichier() = 0;
  virtual void LierContexteInterlocuteur(TNetBase* ABase) = 0;
};

struct IInstanciateurBase : IInterface {
  QL_INTERFACE(IInstanciateurBase, IInterface, "{306B57BD-4EEB-472F-A0ED-86CC50A73444}")
  // The caller owns both bases.
  virtual void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) = 0;
  virtual TNetBase* GetBasePubliee() = 0;
  virtual void DefinirBasePubliee(TNetBase* ABase, bool AAvecInterlocuteurs) = 0;
  // Passed on to the trace display.
  virtual void Tracer(const String& ACategorie, const String& ATexte, int32_t ANiveau) = 0;
  virtual void TracerResultat(const String& ACategorie, IResultat* AResultat, int32_t ANiveau) = 0;
};

class TCustomInstanciateurBase : public TImplemente<TObjetInterfacable, IPersonnalisationNetBase, IInstanciateurBase> {
  QL_CLASSE(TCustomInstanciateurBase, TObjetInterfacable)
public:
  TCustomInstanciateurBase(IInformationApplication* AInfoApplication, IAfficheurTrace* AAfficheurTrace);
  ~TCustomInstanciateurBase() override;

  // IInstanciateurBase
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override = 0;
  TNetBase* GetBasePubliee() override { return FBasePubliee; }
  void DefinirBasePubliee(TNetBase* ABase, bool AAvecInterlocuteurs) override;
  void Tracer(const String& ACategorie, const String& ATexte, int32_t ANiveau) override;
  void TracerResultat(const String& ACategorie, IResultat* AResultat, int32_t ANiveau) override;

  // IPersonnalisationNetBase, and the hooks of derived instantiators.
  void ActiverInterlocuteurBase(TNetBase* ABase) override;
  void LierInterlocuteurReference(TNetBase* ABase, bool AReserve) override;
  void DetacherBase(TNetBase* ABase) override;
  void AvantFermeture(TNetBase*) override {}
  TRef<IListeNetFormatterClass> CreerListeFormatters() override;
  virtual TRef<IInterlocuteur> GetInterlocuteurReference() = 0;
  bool IndicateurReserve() override { return true; }
  TRef<IContexteSerialisation> CreerContexteSerialisation(TNetBase* ABase) override;
  TRef<IFichierNetBase> CreerFichierNetBase(TNetBase* ABase) override = 0;
  // A fresh one-element array each time.
  std::vector<TypeModeOuvertureFichier> ModesOuvertureParDefaut() override;
  TRef<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples* AEvenements, TNetBase* ABase,
                                                IControleBase* AControleur) override;
  TRef<IPatchsNetBase> GetPatches(TNetBase* ABase) override;
  TVerificateurBase* CreerVerificateur(TBaseXi*) override { return nullptr; }
  void AvantGestionProxies(TNetBase*) override {}
  TRef<IObservateurEcritureFichier> GetObservateurEcritureFichier() override;
  void LierContexteInterlocuteur(TNetBase* ABase) override;

protected:
  TRef<IInformationApplication> FInfoApplication;
  TRef<IAfficheurTrace> FAfficheurTrace;
  TRef<IDossierSpecial> FDossierSpecial;  // set by derived constructors

private:
  // The peer of the base's own kind among the reference peer's, raising
  // when there is none; nil without a reference peer.
  TRef<IInterlocuteur> InterlocuteurDuGenreDeLaBase(TNetBase* ABase);

  TNetBase* FBasePubliee = nullptr;  // not owned
};

// What the server gives every session-bound instantiator.
struct TypeExtensionsBaseAvecSession {
  TRef<IDossierSpecial> FDossierSpecial;
  TRef<IInformationApplication> FInformationApplication;
  TRef<IInterface> FGestionSessions;  // the user-session manager
  TRef<IAfficheurTrace> FAfficheurTrace;
  TRef<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> FGestionChiffrementAsymSecretNetBase;

  static TypeExtensionsBaseAvecSession Create(IInformationApplication* AInformationApplication,
                                              IDossierSpecial* ADossierSpecial, IAfficheurTrace* AAfficheurTrace,
                                              IInterface* AGestionSessions,
                                              INotifieurEventImpactantSession* ANotifieurEventImpactantSession,
                                              IGestionChiffrementAsymSecretChiffrementSymetrique*
                                                  AGestionChiffrementAsymSecretNetBase);
};

class TInstanciateurBaseAvecSession : public TCustomInstanciateurBase {
  QL_CLASSE(TInstanciateurBaseAvecSession, TCustomInstanciateurBase)
public:
  explicit TInstanciateurBaseAvecSession(const TypeExtensionsBaseAvecSession& AExtensions);

  // With the user-session manager.
  TRef<IContexteSerialisation> CreerContexteSerialisation(TNetBase* ABase) override;

protected:
  TRef<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> FGestionChiffrementAsymSecretNetBase;
  TRef<IInterface> FGestionSessions;
};

} // namespace Quorlin
