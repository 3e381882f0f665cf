#include "userbase/services/ServiceASImportUtilisateurs.h"

#include "serialisation/ExceptionSerialisable.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

namespace DetailServiceASImportUtilisateurs {

// A right held by the session for the length of one operation.
class TDroitTemporaireImport {
public:
  TDroitTemporaireImport(ISessionUtilisateur* ASession, const TGUID& AGuid, IInterface* ADroit)
      : FSession(ASession), FGuid(AGuid) {
    FSession->AjouterExtensionTemporaire(FGuid, ADroit);
  }
  ~TDroitTemporaireImport() { FSession->RetirerExtensionTemporaire(FGuid); }
  TDroitTemporaireImport(const TDroitTemporaireImport&) = delete;
  TDroitTemporaireImport& operator=(const TDroitTemporaireImport&) = delete;

private:
  ISessionUtilisateur* FSession;
  TGUID FGuid;
};

} // namespace DetailServiceASImportUtilisateurs

using namespace DetailServiceASImportUtilisateurs;

TServiceASImportUtilisateurs::TServiceASImportUtilisateurs(TListeProxiesServicesInvocables* AListeProxies,
                                                           IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                           IEtatMiseEnServiceControleur* AMiseEnService,
                                                           IGestionNetBaseUtilisateurs* AGestionBase)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FMiseEnService(AMiseEnService),
      FGestionBase(AGestionBase) {}

void TServiceASImportUtilisateurs::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceASImportUtilisateurs>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TypeClientsAdministrationDistante, false).Get());
}

void TServiceASImportUtilisateurs::VerifierImportPossible() {
  VerifierDroit(GetExtensionSession<IDroitAdministrationServeur>()->PeutAdministrerServeur());
  // Without a way to know, the controller is taken as in service: the base
  // of a serving controller is never swapped under its sessions.
  if (!FMiseEnService || FMiseEnService->EstEnService())
    throw EExceptionSerialisable(Res(RS_ImportImpossibleControleurActif));
}

void TServiceASImportUtilisateurs::ImporterUtilisateurs(const String& ANomFichier) {
  VerifierImportPossible();
  FGestionBase->RemplacerBase(ANomFichier);
  EffacerIndicatifsSansNumero();
}

void TServiceASImportUtilisateurs::FusionnerUtilisateurs(const String& ANomFichier, bool AAvecPolitiquesSecurite) {
  FusionnerUtilisateursAvecRefus(ANomFichier, AAvecPolitiquesSecurite);
}

String TServiceASImportUtilisateurs::FusionnerUtilisateursAvecRefus(const String& ANomFichier,
                                                                    bool AAvecPolitiquesSecurite) {
  VerifierImportPossible();
  String refus;
  FGestionBase->FusionnerBase(ANomFichier, AAvecPolitiquesSecurite, &refus);
  return refus;
}

void TServiceASImportUtilisateurs::EffacerIndicatifsSansNumero() {
  TBaseXiUTI* base = FGestionBase->BaseXiUTI();
  if (!base) return;
  // The administrator replaced the whole base: clearing a code left alone by
  // its number needs no right of its own on the users.
  TDroitTemporaireImport droit(GetSession().Get(), IDroitAdministrationUtilisateurs::IID,
                               TRef<IInterface>(static_cast<IDroitAdministrationUtilisateurs*>(
                                                    Nouveau<TDroitAdministrationUtilisateurs>()))
                                   .Get());
  Quorlin::EffacerIndicatifsSansNumero(base);
}

void EffacerIndicatifsSansNumero(TBaseXiUTI* ABase) {
  TRef<IServiceUtilisateur> service = ABase->GetServiceUtilisateur();
  TRef<IFournisseurChiffreurs> chiffreurs = ABase->GetFournisseurChiffreurs();
  for (uint32_t numero : ABase->Utilisateur()->GetNumeros()) {
    const TypeUtilisateur u = ABase->Utilisateur()->Get(numero);
    if (u.TelephonePortable.GetNumero(chiffreurs.Get()).empty())
      service->ModifierIndicatifTelephonePortable(numero, String());
    if (u.TelephoneFixe.GetNumero(chiffreurs.Get()).empty()) service->ModifierIndicatifTelephoneFixe(numero, String());
  }
}

} // namespace Quorlin
