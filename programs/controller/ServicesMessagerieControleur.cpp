#include "programs/controller/ServicesMessagerieControleur.h"

#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"

namespace Quorlin {

TServiceCapaciteEnvoiMailServeur::TServiceCapaciteEnvoiMailServeur(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IGestionEnvoiMail* AGestionEnvoiMail)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FGestionEnvoiMail(AGestionEnvoiMail) {}

void TServiceCapaciteEnvoiMailServeur::DeclarerProxies() {
  AjouterProxy(
      ProxyGenerique(
          TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServiceCapaciteEnvoiMailServeur>(0)).Get(),
          0xFFFFFFFF, false)
          .Get());
}

bool TServiceCapaciteEnvoiMailServeur::GetPermetEnvoi() {
  VerifierDroit(bool(GetSession()));
  return FGestionEnvoiMail && FGestionEnvoiMail->EnvoiMailPossible();
}

TServiceProfilsMessagerie::TServiceProfilsMessagerie(TListeProxiesServicesInvocables* AListeProxies,
                                                     IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                     IGestionProfilsMessagerie* AGestionProfils)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FGestionProfils(AGestionProfils) {}

void TServiceProfilsMessagerie::DeclarerProxies() {
  AjouterProxy(
      ProxyGenerique(TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServiceProfilsMessagerie>(0)).Get(),
                     0xFFFFFFFF, false)
          .Get());
}

IGestionProfilsMessagerie* TServiceProfilsMessagerie::Profils() {
  VerifierDroit(bool(GetSession()));
  GetExtensionSession<IDroitAdministrationServeur>();
  VerifierDroit(bool(FGestionProfils));
  return FGestionProfils.Get();
}

TArrayProfilMessagerie TServiceProfilsMessagerie::RecupererListe() { return Profils()->RecupererListe(); }
void TServiceProfilsMessagerie::AjouterProfil(const TypeProfilMessagerie& AProfil) { Profils()->AjouterProfil(AProfil); }
void TServiceProfilsMessagerie::ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) {
  Profils()->ModifierProfil(AIdentifiant, AProfil);
}
void TServiceProfilsMessagerie::SupprimerProfil(const String& AIdentifiant) { Profils()->SupprimerProfil(AIdentifiant); }

} // namespace Quorlin
