#include "database/persistence/InstanciateurBase.h"

#include "common/foundation/DossierSpecial.h"
#include "serialisation/I_Interlocuteur.h"
#include "database/bases/VerificateurBase.h"
#include "database/persistence/ContexteSerialisationNetBase.h"
#include "database/persistence/FichierNetBase.h"
#include "database/persistence/NetBase.h"
#include "database/persistence/NetSessionDeTravail.h"
#include "foundation/I_AfficheurTrace.h"

#include <memory>

namespace Quorlin {

TCustomInstanciateurBase::TCustomInstanciateurBase(IInformationApplication* AInfoApplication,
                                                   IAfficheurTrace* AAfficheurTrace)
    : FInfoApplication(AInfoApplication), FAfficheurTrace(AAfficheurTrace) {}

TCustomInstanciateurBase::~TCustomInstanciateurBase() = default;

void TCustomInstanciateurBase::DefinirBasePubliee(TNetBase* ABase, bool AAvecInterlocuteurs) {
  if (ABase == FBasePubliee) return;
  if (FBasePubliee && ABase) throw Exception(Res(RS_PublierDeuxBases));
  if (AAvecInterlocuteurs) {
    TRef<IInterlocuteur> reference = GetInterlocuteurReference();
    if (FBasePubliee)
      if (IInterlocuteur* ancien = FBasePubliee->Interlocuteur()) {
        ancien->SetContexteSerialisationBase(nullptr);
        if (reference) DelierInterlocuteurs(ancien, reference.Get());
      }
    if (ABase)
      if (IInterlocuteur* nouveau = ABase->Interlocuteur()) {
        nouveau->SetContexteSerialisationBase(ABase->ContexteSerialisation().Get());
        if (!reference) {
          std::unique_ptr<Exception> e(CreerExceptionInterlocuteurNonTrouve());
          e->Relancer();
        }
        RelierInterlocuteurs(reference.Get(), nouveau);
      }
  }
  if (FBasePubliee) FBasePubliee->DefinirPubliee(false);
  if (ABase) ABase->DefinirPubliee(true);
  FBasePubliee = ABase;
}

void TCustomInstanciateurBase::Tracer(const String& ACategorie, const String& ATexte, int32_t ANiveau) {
  if (FAfficheurTrace) FAfficheurTrace->Tracer(ACategorie, ATexte, ANiveau);
}

void TCustomInstanciateurBase::TracerResultat(const String& ACategorie, IResultat* AResultat, int32_t ANiveau) {
  if (FAfficheurTrace) FAfficheurTrace->TracerResultat(ACategorie, AResultat, ANiveau);
}

void TCustomInstanciateurBase::ActiverInterlocuteurBase(TNetBase* ABase) {
  if (IInterlocuteur* interlocuteur = ABase->Interlocuteur()) interlocuteur->Activer(true);
}

TRef<IInterlocuteur> TCustomInstanciateurBase::InterlocuteurDuGenreDeLaBase(TNetBase* ABase) {
  IInterlocuteur* propre = ABase->Interlocuteur();
  if (ABase->GetGenre() != 0 || !propre) return nullptr;
  TRef<IInterlocuteur> reference = GetInterlocuteurReference();
  if (reference && reference->GetRoles() == propre->GetRoles()) return reference;
  return TrouverInterlocuteurExige(reference.Get(), propre->GetRoles());
}

void TCustomInstanciateurBase::LierInterlocuteurReference(TNetBase* ABase, bool) {
  TRef<IInterlocuteur> trouve = InterlocuteurDuGenreDeLaBase(ABase);
  IInterlocuteur* propre = ABase->Interlocuteur();
  if (!trouve || trouve.Get() == propre) return;
  trouve->SetContexteSerialisationBase(ABase->ContexteSerialisation().Get());
  trouve->ChargerProxies(propre->GetGestionnaireInvocateursMultiplesCS());
  ABase->DefinirInterlocuteurSubstitut(trouve.Get());
}

void TCustomInstanciateurBase::LierContexteInterlocuteur(TNetBase* ABase) {
  TRef<IInterlocuteur> trouve = InterlocuteurDuGenreDeLaBase(ABase);
  if (trouve && trouve.Get() != ABase->Interlocuteur())
    trouve->SetContexteSerialisationBase(ABase->ContexteSerialisation().Get());
}

void TCustomInstanciateurBase::DetacherBase(TNetBase* ABase) {
  if (ABase == FBasePubliee) DefinirBasePubliee(nullptr, true);
  IInterlocuteur* propre = ABase->Interlocuteur();
  if (IInterlocuteur* substitut = ABase->InterlocuteurSubstitut()) {
    TRef<IInterlocuteur> garde(substitut);
    if (propre) substitut->LibererProxies(propre->GetGestionnaireInvocateursMultiplesCS());
    substitut->SetContexteSerialisationBase(nullptr);
    ABase->DefinirInterlocuteurSubstitut(nullptr);
  }
  if (propre) propre->Activer(false);
}

TRef<IListeNetFormatterClass> TCustomInstanciateurBase::CreerListeFormatters() { return nullptr; }

TRef<IContexteSerialisation> TCustomInstanciateurBase::CreerContexteSerialisation(TNetBase* ABase) {
  return TRef<IContexteSerialisation>(Nouveau<TContexteSerialisationNetBase>(nullptr, ABase));
}

std::vector<TypeModeOuvertureFichier> TCustomInstanciateurBase::ModesOuvertureParDefaut() {
  return {TypeModeOuvertureFichier::GOF_LectureEcriture};
}

TRef<ISessionDeTravail> TCustomInstanciateurBase::CreerSessionDeTravail(TGestionnaireInvocateursMultiples* AEvenements,
                                                                       TNetBase* ABase, IControleBase* AControleur) {
  return TRef<ISessionDeTravail>(Nouveau<TNetSessionDeTravail>(ABase->BaseXi(), AEvenements, ABase, AControleur));
}

TRef<IPatchsNetBase> TCustomInstanciateurBase::GetPatches(TNetBase*) { return nullptr; }

TRef<IObservateurEcritureFichier> TCustomInstanciateurBase::GetObservateurEcritureFichier() { return nullptr; }

// --- with sessions ------------------------------------------------------------------------------

TypeExtensionsBaseAvecSession TypeExtensionsBaseAvecSession::Create(
    IInformationApplication* AInformationApplication, IDossierSpecial* ADossierSpecial,
    IAfficheurTrace* AAfficheurTrace, IInterface* AGestionSessions,
    INotifieurEventImpactantSession* ANotifieurEventImpactantSession,
    IGestionChiffrementAsymSecretChiffrementSymetrique* AGestionChiffrementAsymSecretNetBase) {
  TypeExtensionsBaseAvecSession r;
  r.FDossierSpecial = ADossierSpecial;
  r.FInformationApplication = AInformationApplication;
  r.FGestionSessions = AGestionSessions;
  r.FAfficheurTrace = AAfficheurTrace;
  r.FNotifieurEventImpactantSession = ANotifieurEventImpactantSession;
  r.FGestionChiffrementAsymSecretNetBase = AGestionChiffrementAsymSecretNetBase;
  return r;
}

TInstanciateurBaseAvecSession::TInstanciateurBaseAvecSession(const TypeExtensionsBaseAvecSession& AExtensions)
    : TCustomInstanciateurBase(AExtensions.FInformationApplication.Get(), AExtensions.FAfficheurTrace.Get()),
      FNotifieurEventImpactantSession(AExtensions.FNotifieurEventImpactantSession),
      FGestionChiffrementAsymSecretNetBase(AExtensions.FGestionChiffrementAsymSecretNetBase),
      FGestionSessions(AExtensions.FGestionSessions) {
  FDossierSpecial = AExtensions.FDossierSpecial;
}

TRef<IContexteSerialisation> TInstanciateurBaseAvecSession::CreerContexteSerialisation(TNetBase* ABase) {
  return TRef<IContexteSerialisation>(Nouveau<TContexteSerialisationNetBase>(FGestionSessions.Get(), ABase));
}

} // namespace Quorlin
