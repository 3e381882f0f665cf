#include "sessions/session/NotificationsSessions.h"

#include "serialisation/I_Interlocuteur.h"
#include "serialisation/Formatter.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/SerialisateurParametreCallback.h"

namespace Quorlin {

TNotifieurChangementSession::TNotifieurChangementSession()
    : FInvocateur(TInvocateurMultiple::Creer<INotifSession>(TypeGestionExceptionInvocationMultiple::geiPoursuivre)) {}

void TNotifieurChangementSession::NouvelleSession(ISessionUtilisateur* ASession) {
  FInvocateur->Invocateur()->NouvelleSession(ASession);
}

void TNotifieurChangementSession::ChangementSessionCourante(ISessionUtilisateur* ASession,
                                                            int32_t ANiveauImpersonnalisation) {
  FInvocateur->Invocateur()->ChangementSessionCourante(ASession, ANiveauImpersonnalisation);
}

void TNotifieurChangementSession::FermetureSession(ISessionUtilisateur* ASession) {
  FInvocateur->Invocateur()->FermetureSession(ASession);
}

void TNotifieurChangementSession::SuppressionSession(ISessionUtilisateur* ASession) {
  FInvocateur->Invocateur()->SuppressionSession(ASession);
}

TNotifieurEventImpactantSession::TNotifieurEventImpactantSession()
    : FInvocateur(TInvocateurMultiple::Creer<INotifImpactSessionsUtilisateur>(
          TypeGestionExceptionInvocationMultiple::geiPoursuivre)) {}

TGestionEvenementsLogin::TGestionEvenementsLogin()
    : FInvocateurs(Nouveau<TGestionnaireInvocateursMultiples>(TypeGestionExceptionInvocationMultiple::geiAbandonner)) {}

void TNotifCPSessionConsoleHeb::DefinirProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifCPSessionConsoleHeb>(0));
  DeclarerProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

void TImplNotifSystemeDeconnexion::DefinirProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifCSDeconnexion>(0));
  info->GetMethodeParNom(u"SurDeconnexionImminente")->AutorisationsSpeciales = OptionsSurDeconnexionImminente;
  info->GetMethodeParNom(u"SurNotificationBlacklistage")->AutorisationsSpeciales = OptionsSurNotificationBlacklistage;
  DeclarerProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

TServiceLoginQuorlinAsync::TServiceLoginQuorlinAsync(TListeProxiesServicesInvocables* AListeProxies,
                                                     IFabriqueInvocateursInterlocuteurs* AFabriqueCallbacks)
    : TImplemente(AListeProxies), FFabriqueCallbacks(AFabriqueCallbacks) {}

TServiceLoginQuorlinAsync::~TServiceLoginQuorlinAsync() = default;

void TServiceLoginQuorlinAsync::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceLoginQuorlinAsync>(0));
  TRef<TSerialisateurParametreCallback> callback =
      CreerSerialisateurCallback<ICallbackCreationSessionUtilisateurHttp>(FFabriqueCallbacks.Get(), 0);
  info->GetMethodeParNom(u"CreerSessionUtilisateurHttp")
      ->DefinirSerialisateurParametre(u"ACallback", static_cast<ISerialisateurParametre*>(callback.Get()));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
}

void EExceptionDeconnexionClient::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireByte(static_cast<uint8_t>(FModeDeconnexion));
  AFormateur->EcrireString(FTitre);
}

void EExceptionDeconnexionClient::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FModeDeconnexion = static_cast<TypeModeDeconnexionApplicatif>(AFormateur->LireByte());
  FTitre = AFormateur->LireString();
}

namespace DetailNotificationsSessions {
const bool GExceptionDeclaree =
    (EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDeconnexionClient>(), true);
} // namespace DetailNotificationsSessions

} // namespace Quorlin
