/*
 * Builds the application object around the process's extension dictionary and drives one run
 * through it. The constructor and destructor handle the services that live as long as the object,
 * while Initialiser and Finaliser handle those of a single run. Execute ties the phases together
 * and turns their failures into reports. The services reach one another through the dictionary, so
 * the order of registration and removal matters throughout.
 */
#include "application/ApplicationQuorlin.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "application/JournalEvenementsWindows.h"

#include "foundation/GestionIcu.h"
#include "serialisation/ImplGestionGlobaleEvenements.h"

#include <exception>


namespace Quorlin {

TApplicationQuorlin::TApplicationQuorlin(IInformationApplication* AInformationApplication,
                                         IContexteExecution* AContexteExecution,
                                         bool AOrdreStrictSuppressions) {
  // Stays outside the try: if this call throws, nothing has been registered and there is no
  // dictionary to clean up.
  FDictionnaireExtensions = TSingletonDictionnaireExtensions::GetDictionnaireExtensions(AOrdreStrictSuppressions);
  try {
    if (AInformationApplication) {
      FDictionnaireExtensions->AjouterExtension(IInformationApplication::IID, AInformationApplication);
      if (AContexteExecution)
        FDictionnaireExtensions->AjouterExtension(IContexteExecution::IID, AContexteExecution);
    }
    // Registered whether or not there is application information, because Initialiser fetches it
    // with the accessor that raises when it is missing.
    TRef<ISurchargeRepertoiresWindows> surcharges(Nouveau<TSurchargeRepertoireWindows>());
    FDictionnaireExtensions->AjouterExtension(ISurchargeRepertoiresWindows::IID, surcharges.Get());
  } catch (...) {
    // The destructor will not run for a half-built object.
    RetirerExtensionsDeCreation();
    throw;
  }
}

TApplicationQuorlin::~TApplicationQuorlin() { RetirerExtensionsDeCreation(); }

// Shared by the destructor and the constructor's failure path, so it also runs when some of these
// services were never registered. SupprimerExtension therefore has to accept an absent identifier.
void TApplicationQuorlin::RetirerExtensionsDeCreation() {
  FDictionnaireExtensions->SupprimerExtension(ISurchargeRepertoiresWindows::IID);
  FDictionnaireExtensions->SupprimerExtension(IContexteExecution::IID);
  FDictionnaireExtensions->SupprimerExtension(IInformationApplication::IID);
  // Cleared before the early finalisation, which frees the dictionary; otherwise the member would
  // dangle. No method that goes through the dictionary may be called from here on.
  FDictionnaireExtensions = nullptr;
  TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable::cfFinalisationPrecoce);
}

// Looks each service up before creating it, so one registered earlier by a derived class or the
// caller is kept, and a second call adds no duplicates. Without application information, neither
// the special folders nor the event journal is created.
void TApplicationQuorlin::Initialiser() {
  TRef<IContexteExecution> contexte;
  TRef<IDossierSpecial> dossierSpecial;
  TRef<IInformationApplication> information;
  GetExtension(contexte, true);
  GetExtension(dossierSpecial, true);
  GetExtension(information, true);
  TRef<ISurchargeRepertoiresWindows> surcharges = SurchargeRepertoiresWindows();
  // The main thread keeps the program's name: the process is found under
  // it (top, pgrep -x); only the worker threads are named.
  if (information && !dossierSpecial) {
    // The context can still be nil here, since the constructor accepts information without a
    // context.
    dossierSpecial = Nouveau<TDossierSpecial>(information.Get(), contexte.Get(), surcharges.Get());
    AjouterExtension(IDossierSpecial::IID, dossierSpecial.Get());
  }
  TRef<IListePersistanceParametresApplicatif> persistances;
  if (!GetExtension(persistances, true)) {
    persistances = Nouveau<TListePersistanceParametresApplicatif>();
    AjouterExtension(IListePersistanceParametresApplicatif::IID, persistances.Get());
  }
  TRef<IJournalEvenements> journal;
  if (information && !GetExtension(journal, true)) {
    journal = Nouveau<TJournalEvenementsWindows>(information.Get());
    AjouterExtension(IJournalEvenements::IID, journal.Get());
  }
  TRef<IGestionIcu> gestionIcu;
  if (!GetExtension(gestionIcu, true)) {
    gestionIcu = Nouveau<TGestionIcu>();
    AjouterExtension(IGestionIcu::IID, gestionIcu.Get());
  }
  TRef<IGestionGlobaleEvenements> evenements;
  if (!GetExtension(evenements, true)) {
    evenements = Nouveau<TGestionGlobaleEvenements>();
    AjouterExtension(IGestionGlobaleEvenements::IID, evenements.Get());
  }
}

// Also runs after an Initialiser that failed halfway, hence the tolerant lookup of the events.
// Removal is by identifier, so a service that was already registered before Initialiser is removed
// too.
void TApplicationQuorlin::Finaliser() {
  std::exception_ptr echec;
  TRef<IGestionGlobaleEvenements> evenements;
  if (GetExtension(evenements, true)) {
    try {
      // Sent first, while the other services are still registered, so that subscribers can use
      // them as they close.
      evenements->GetGestionnaire()->GetInvocateur<TNotifFermetureApplication>()->Invocateur()();
    } catch (...) {
      // A failing subscriber must not keep the services registered.
      echec = std::current_exception();
    }
    // Drops the local reference so that it does not hold the events object beyond its removal just
    // below.
    evenements = nullptr;
  }
  // The reverse of the order in Initialiser, so a service goes before those registered ahead of
  // it.
  SupprimerExtension(IGestionGlobaleEvenements::IID);
  SupprimerExtension(IGestionIcu::IID);
  SupprimerExtension(IJournalEvenements::IID);
  SupprimerExtension(IListePersistanceParametresApplicatif::IID);
  SupprimerExtension(IDossierSpecial::IID);
  if (echec) std::rethrow_exception(echec);
}

void TApplicationQuorlin::Execute() {
  // Holds what the two inner handlers let through: an exception of some other type, or one thrown
  // by a report method itself. It waits there until Finaliser has run.
  std::exception_ptr autre;
  try {
    // Stays false when Initialiser throws, which skips Lancer but not Finaliser.
    bool initialise = false;
    // An error of the system (std::system_error, std::bad_alloc) fails its
    // phase like one of the system's exceptions.
    try {
      Initialiser();
      initialise = true;
    } catch (const Exception& e) {
      SignalerEchecInitialisation(e.ClassName(), e.Message());
    } catch (const std::exception&) {
      // Converts the standard exception into an Exception, so that the report receives a class
      // name and a message in both cases. It relies on the exception being handled, so it belongs
      // inside the catch block.
      const std::unique_ptr<Exception> e = CopieExceptionCourante();
      SignalerEchecInitialisation(e->ClassName(), e->Message());
    }
    if (initialise) {
      try {
        Lancer();
      } catch (const Exception& e) {
        SignalerEchecExecution(e.ClassName(), e.Message());
      } catch (const std::exception&) {
        const std::unique_ptr<Exception> e = CopieExceptionCourante();
        SignalerEchecExecution(e->ClassName(), e->Message());
      }
    }
  } catch (...) {
    autre = std::current_exception();
  }
  try {
    Finaliser();
  } catch (const Exception& e) {
    SignalerEchecFinalisation(e.ClassName(), e.Message());
  } catch (const std::exception&) {
    const std::unique_ptr<Exception> e = CopieExceptionCourante();
    SignalerEchecFinalisation(e->ClassName(), e->Message());
  }
  if (autre) std::rethrow_exception(autre);
}

void TApplicationQuorlin::AjouterExtension(const TGUID& AGuid, IInterface* AExtension) {
  FDictionnaireExtensions->AjouterExtension(AGuid, AExtension);
}

void TApplicationQuorlin::AjouterExtensions(const std::vector<TGUID>& AGuids, IInterface* AExtension) {
  FDictionnaireExtensions->AjouterExtensions(AGuids, AExtension);
}

void TApplicationQuorlin::SupprimerExtension(const TGUID& AGuid) {
  FDictionnaireExtensions->SupprimerExtension(AGuid);
}

TRef<IDossierSpecial> TApplicationQuorlin::DossierSpecial() {
  return FDictionnaireExtensions->Get<IDossierSpecial>(false);
}

TRef<IInformationApplication> TApplicationQuorlin::InformationApplication() {
  return FDictionnaireExtensions->Get<IInformationApplication>(false);
}

TRef<ISurchargeRepertoiresWindows> TApplicationQuorlin::SurchargeRepertoiresWindows() {
  return FDictionnaireExtensions->Get<ISurchargeRepertoiresWindows>(false);
}

TRef<IGestionGlobaleEvenements> TApplicationQuorlin::GestionGlobaleEvenements() {
  return FDictionnaireExtensions->Get<IGestionGlobaleEvenements>(false);
}

} // namespace Quorlin
