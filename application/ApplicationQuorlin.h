// The application object: one per run.  It owns the process's use of the
// extension dictionary, registers the services every application needs and
// removes them, in reverse order, when it goes.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/ContexteExecution.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"

#include <vector>

namespace Quorlin {

struct IGestionGlobaleEvenements;

class TApplicationQuorlin : public TObjet {
  QL_CLASSE(TApplicationQuorlin, TObjet)
public:
  // Both interfaces may be nil; the context is registered only together with
  // the information.  On failure what was registered is removed again.
  TApplicationQuorlin(IInformationApplication* AInformationApplication,
                      IContexteExecution* AContexteExecution, bool AOrdreStrictSuppressions);
  // Removes its own services, then runs the early finalisation, which frees
  // the process's extension dictionary.
  ~TApplicationQuorlin() override;
  TApplicationQuorlin(const TApplicationQuorlin&) = delete;
  TApplicationQuorlin& operator=(const TApplicationQuorlin&) = delete;

  // Registers the special folders when the application information is known
  // and no special folders are registered yet, then the ICU collation service
  // and the global events when none are registered yet.
  virtual void Initialiser();
  // Tells the subscribers of TNotifFermetureApplication that the application
  // closes (their first exception is raised once the services below are
  // removed), then removes the global events, the collation service and the
  // special folders.
  virtual void Finaliser();
  // The run phase; a plain application has nothing to run.
  virtual void Lancer() {}
  // Reports of a failed phase, with the exception's class name and message.
  virtual void SignalerEchecInitialisation(StringView, const String&) {}
  virtual void SignalerEchecExecution(StringView, const String&) {}
  virtual void SignalerEchecFinalisation(StringView, const String&) {}
  virtual void AfficherAide(const String&) {}
  virtual String TitreAide(const String&) { return {}; }

  // Initialise, then run unless initialise failed, then finalise in every
  // case.  Each phase's Exception goes to its report; anything else escapes
  // once finalise has run.
  void Execute();

  void AjouterExtension(const TGUID& AGuid, IInterface* AExtension);
  void AjouterExtensions(const std::vector<TGUID>& AGuids, IInterface* AExtension);
  void SupprimerExtension(const TGUID& AGuid);
  // False and nil for a missing service when AAutoriserNil; raises otherwise.
  template <class I> bool GetExtension(TRef<I>& AExtension, bool AAutoriserNil) {
    AExtension = FDictionnaireExtensions->Get<I>(AAutoriserNil);
    return bool(AExtension);
  }

  // Raise EExtensionNonSupportee_GraveNePasIgnorer when the service is missing.
  TRef<IDossierSpecial> DossierSpecial();
  TRef<IInformationApplication> InformationApplication();
  TRef<ISurchargeRepertoiresWindows> SurchargeRepertoiresWindows();
  TRef<IGestionGlobaleEvenements> GestionGlobaleEvenements();

  TDictionnaireExtensions* DictionnaireExtensions() const { return FDictionnaireExtensions; }

protected:
  TDictionnaireExtensions* FDictionnaireExtensions = nullptr;  // not owned

private:
  void RetirerExtensionsDeCreation();
};

} // namespace Quorlin
