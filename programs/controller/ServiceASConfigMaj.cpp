#include "programs/controller/ServiceASConfigMaj.h"

#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"

namespace Quorlin {

TServiceASConfigMaj::TServiceASConfigMaj(TListeProxiesServicesInvocables* AListeProxies,
                                         IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                         IClientSvcMaj* AClientSvcMaj)
    : TImplemente(AListeProxies, AAccesseurSessionCourante),
      FClientBasNiveau(AClientSvcMaj ? AClientSvcMaj->GetClientBasNiveau() : nullptr) {}

void TServiceASConfigMaj::DeclarerProxies() {
  AjouterProxy(
      ProxyGenerique(TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServiceASConfigMaj>(0)).Get(),
                     TousLesTypesDeClient, false)
          .Get());
}

IClientBasNiveauSvcMaj* TServiceASConfigMaj::Client() {
  GetExtensionSession<IDroitAdministrationServeur>();
  if (!FClientBasNiveau) throw EAbort(Res(ImplClientBasNiveauSvcMaj_RS_SvcMajNonConnecte));
  return FClientBasNiveau.Get();
}

void TServiceASConfigMaj::GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte,
                                          TypeVersion& AMeilleureVersion) {
  IClientBasNiveauSvcMaj* c = Client();
  AParam = c->GetParam();
  AConnecte = c->EstConnecte();
  AMeilleureVersion = c->GetMeilleureVersion();
}
void TServiceASConfigMaj::SetParam(const TypeParamClientSvcMaj& AParam) { Client()->SetParam(AParam); }
void TServiceASConfigMaj::SetMeilleureVersion(const TypeVersion& AVersion) { Client()->SetMeilleureVersion(AVersion); }
void TServiceASConfigMaj::ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) {
  Client()->ChercherDerniereVersionEx(AForcerInterrogation, AVersion);
}
bool TServiceASConfigMaj::VersionDisponible(const TypeVersion& AVersion) { return Client()->VersionDisponible(AVersion); }
void TServiceASConfigMaj::TelechargerVersion(const TypeVersion& AVersion) { Client()->TelechargerVersion(AVersion); }
int32_t TServiceASConfigMaj::NombreAutresClientsDeMemeExecutable() {
  return Client()->NombreAutresClientsDeMemeExecutable();
}
void TServiceASConfigMaj::InstallerVersion(const TypeVersion& AVersion) { Client()->InstallerVersion(AVersion); }
bool TServiceASConfigMaj::ServiceTelechargementAccessible() { return Client()->ServiceTelechargementAccessible(); }
bool TServiceASConfigMaj::DroitDEcrireDans(const String& ACheminUnc) { return Client()->DroitDEcrireDans(ACheminUnc); }
String TServiceASConfigMaj::GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) {
  return Client()->GetJournal(ACategories, AIndiceJournal);
}
bool TServiceASConfigMaj::ArretPossiblePourDemandeMaj(String& ARaisonRefus) {
  return Client()->ArretPossiblePourDemandeMaj(ARaisonRefus);
}
void TServiceASConfigMaj::Demarrer() { Client()->Demarrer(); }
void TServiceASConfigMaj::AttendreConnexionServiceMaj() { Client()->AttendreConnexionServiceMaj(); }
bool TServiceASConfigMaj::MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp,
                                        TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                        TypeNatureDelaiAvantMaj& ANatureDelai) {
  return Client()->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
}

} // namespace Quorlin
