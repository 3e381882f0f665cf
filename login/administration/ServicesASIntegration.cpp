#include "login/administration/ServicesASIntegration.h"

#include "common/foundation/DossierSpecial.h"
#include "application/NotifieursServeur.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "login/administration/DelegationsAS.h"
#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "security/ContexteSecuriteTLS.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"
#include "application/GestionnaireMiseAJourFichiers.h"

#include <filesystem>

namespace Quorlin {

namespace DetailServicesASIntegration {

// Follows one verification for its service, which outlives it.
class TAbonneNotificationsMiseAJourAS : public TImplemente<TObjetInterfacable, INotifMiseAJourFichier> {
  QL_CLASSE(TAbonneNotificationsMiseAJourAS, TObjetInterfacable)
public:
  TAbonneNotificationsMiseAJourAS(const TGUID& AIdAppel, TServiceASIntegrationMetadata* AService)
      : FIdAppel(AIdAppel), FService(AService) {}

  // Held through the call: the service drops its subscription meanwhile.
  void SurReponse(const TGUID& AIdentifiant, bool) override {
    TRef<INotifMiseAJourFichier> garde(this);
    if (AIdentifiant == FIdAppel && FService) FService->SurReponse(FIdAppel);
  }
  void SurErreur(const TGUID& AIdentifiant, const String& AMessage) override {
    TRef<INotifMiseAJourFichier> garde(this);
    if (AIdentifiant == FIdAppel && FService) FService->SurErreur(FIdAppel, AMessage);
  }
  void Oublier() { FService = nullptr; }

private:
  TGUID FIdAppel;
  TServiceASIntegrationMetadata* FService;  // not counted: it owns the subscription
};

// 32 hexadecimal digits: the call identifier without its braces and dashes.
String NomFichierVerificationAS(const TGUID& AIdAppel) {
  String nom;
  for (char16_t c : GuidEnTexteRegistre(AIdAppel))
    if (c != u'{' && c != u'}' && c != u'-') nom += c;
  return nom;
}

TRef<IProxyServiceInvocable> ProxyServiceIntegrationAS(TInfoServiceInvocableAuto* AInfo) {
  TRef<TInfoServiceInvocableAuto> garde(AInfo);
  return ProxyGenerique(AInfo, TousLesTypesDeClient, false);
}

} // namespace DetailServicesASIntegration

using namespace DetailServicesASIntegration;

void TImplNotifieurASIntegrationWsFed::DefinirProxies() {
  DeclarerProxy(ProxyNotificationServeur(NouvelleInfoServiceInvocable<INotifASIntegrationWsFed>(0),
                                         {u"SurErreurVerificationMetadata", u"SurReussiteVerificationMetadata"},
                                         KTypeClientAdministrationControleur)
                    .Get());
}

// ---------------------------------------------------------------------------

TServiceASIntegrationMetadata::TServiceASIntegrationMetadata(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IGestionDelegationDAuthentification* AGestionDelegation, IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
    IDossierSpecial* ADossierSpecial, IInterlocuteur* AInterlocuteur)
    : TServiceInvocableAvecSession(AListeProxies, AAccesseurSessionCourante),
      FGestionDelegation(AGestionDelegation),
      FGestionnaireFichiers(AGestionnaireFichiers),
      FDossierSpecial(ADossierSpecial),
      FInterlocuteur(AInterlocuteur) {}

TServiceASIntegrationMetadata::~TServiceASIntegrationMetadata() {
  // Downloads still under way end unheard.
  for (TypeAbonneMaj& a : FAbonnements) {
    static_cast<TAbonneNotificationsMiseAJourAS*>(a.Abonne.Get())->Oublier();
    if (FGestionnaireFichiers) {
      FGestionnaireFichiers->Desabonner(a.Abonne.Get());
      FGestionnaireFichiers->SupprimerFichier(a.IdAppel);
    }
  }
}

void TServiceASIntegrationMetadata::Verifier(const TGUID& AIdAppel, const String& AUrl) {
  VerifierDroit(GetExtensionSession<IDroitGestionServeur>()->PeutGererServeurs());
  // The provider's document comes over TLS or not at all.
  VerifierAdresseHttpsObligatoire(AUrl);
  if (!FDossierSpecial || !FGestionnaireFichiers) return;
  TRef<INotifMiseAJourFichier> abonne(
      static_cast<INotifMiseAJourFichier*>(Nouveau<TAbonneNotificationsMiseAJourAS>(AIdAppel, this)));
  FGestionnaireFichiers->Abonner(abonne.Get());
  FAbonnements.push_back({AIdAppel, abonne});
  FGestionnaireFichiers->AjouterFichier(AIdAppel, NomFichierVerificationAS(AIdAppel),
                                        FDossierSpecial->GetDossierTravail(), String(), {AUrl}, false, false);
  // A file of that name already there would be taken for the copy, and a
  // call identifier asked again is already registered: fetched again.
  if (!FGestionnaireFichiers->GetCheminFichier(AIdAppel).empty()) FGestionnaireFichiers->ForcerTelechargement(AIdAppel);
}

void TServiceASIntegrationMetadata::SupprimerFichier(const TGUID& AIdAppel, const String& AChemin) {
  if (!AChemin.empty()) {
    std::error_code erreur;
    std::filesystem::remove(std::filesystem::path(ChaineVersUtf8(AChemin)), erreur);
  }
  // Kept registered, the file would be fetched again each day into the data
  // folder, and a second check under the same identifier never started.
  if (FGestionnaireFichiers) FGestionnaireFichiers->SupprimerFichier(AIdAppel);
}

void TServiceASIntegrationMetadata::Desabonner(const TGUID& AIdAppel) {
  // Every subscriber of that call, the others keeping their order.
  std::vector<TypeAbonneMaj> restants;
  std::vector<TypeAbonneMaj> finis;
  for (TypeAbonneMaj& a : FAbonnements) (a.IdAppel == AIdAppel ? finis : restants).push_back(std::move(a));
  FAbonnements = std::move(restants);
  for (TypeAbonneMaj& a : finis) {
    static_cast<TAbonneNotificationsMiseAJourAS*>(a.Abonne.Get())->Oublier();
    if (FGestionnaireFichiers) FGestionnaireFichiers->Desabonner(a.Abonne.Get());
  }
}

void TServiceASIntegrationMetadata::SurErreur(const TGUID& AIdAppel, const String& AMessage) {
  // Held for the call: the last subscription may be what keeps it alive.
  TRef<IInterface> garde(CommeInterface());
  const String chemin = FGestionnaireFichiers ? FGestionnaireFichiers->GetCheminFichier(AIdAppel) : String();
  SupprimerFichier(AIdAppel, chemin);
  NotifierSansInterrompre([&] { NotifierErreur(AIdAppel, AMessage); });
  Desabonner(AIdAppel);
}

void TServiceASIntegrationMetadata::NotifierSansInterrompre(const std::function<void()>& ANotifier) {
  // A console that went away must not stop the manager telling its other
  // subscribers of the other files.
  try {
    ANotifier();
  } catch (const Exception&) {
  }
}

void TServiceASIntegrationMetadata::SurReponse(const TGUID& AIdAppel) {
  TRef<IInterface> garde(CommeInterface());
  const String chemin = FGestionnaireFichiers ? FGestionnaireFichiers->GetCheminFichier(AIdAppel) : String();
  // The file goes whatever the reading does.
  try {
    NotifierSansInterrompre([&] { NotifierReponse(AIdAppel, chemin); });
  } catch (...) {
    SupprimerFichier(AIdAppel, chemin);
    Desabonner(AIdAppel);
    throw;
  }
  SupprimerFichier(AIdAppel, chemin);
  Desabonner(AIdAppel);
}

// ---------------------------------------------------------------------------

void TServiceASIntegrationSaml::DeclarerProxies() {
  AjouterProxy(ProxyServiceIntegrationAS(NouvelleInfoServiceInvocable<IServiceASIntegrationSaml>(0)).Get());
}

void TServiceASIntegrationSaml::VerifierUrlMetadata(const TGUID& AIdAppel, const TGUID&, const String&,
                                                    const String& AUrl) {
  Verifier(AIdAppel, AUrl);
}

void TServiceASIntegrationSaml::NotifierReponse(const TGUID& AIdAppel, const String& AChemin) {
  const TResultatInterpretation r = TInterpreteurMetadataSaml::Interpreter(AChemin, u"url");
  if (TRef<INotifASIntegrationSaml> n = Notification<INotifASIntegrationSaml>())
    n->SurReussiteVerificationMetadata(AIdAppel, r.UrlLogin, r.Claims, r.ServeurWsFedContacte);
}

void TServiceASIntegrationSaml::NotifierErreur(const TGUID& AIdAppel, const String& AMessage) {
  if (TRef<INotifASIntegrationSaml> n = Notification<INotifASIntegrationSaml>())
    n->SurErreurVerificationMetadata(AIdAppel, AMessage, TypeStatutContactServeur::scs_Erreur);
}

// ---------------------------------------------------------------------------

void TServiceASIntegrationWsFed::DeclarerProxies() {
  AjouterProxy(ProxyServiceIntegrationAS(NouvelleInfoServiceInvocable<IServiceASIntegrationWsFed>(0)).Get());
}

String TServiceASIntegrationWsFed::GetFederationMetadata(const TGUID&, const String&) {
  VerifierDroit(GetExtensionSession<IDroitGestionServeur>()->PeutGererServeurs());
  if (!GestionDelegation()) return String();
  TRef<IDelegationAuthentificationWsFed> d = Supports<IDelegationAuthentificationWsFed>(TRef<IInterface>(
      GestionDelegation()->GetDelegation(TypeDelegationClient::dcLourd, TypeDelegationAuthentification::daWsFed)));
  return d ? d->GetFederationMetadata() : String();
}

void TServiceASIntegrationWsFed::VerifierUrlMetadata(const TGUID& AIdAppel, const TGUID&, const String&,
                                                     const String& AUrl) {
  Verifier(AIdAppel, AUrl);
}

void TServiceASIntegrationWsFed::NotifierReponse(const TGUID& AIdAppel, const String& AChemin) {
  const TResultatInterpretationWsFed r = TInterpreteurMetadataWsFed::Interpreter(AChemin, u"url");
  if (TRef<INotifASIntegrationWsFed> n = Notification<INotifASIntegrationWsFed>())
    n->SurReussiteVerificationMetadata(AIdAppel, r.ParamAuthWsFed, r.ServeurWsFedContacte);
}

void TServiceASIntegrationWsFed::NotifierErreur(const TGUID& AIdAppel, const String& AMessage) {
  if (TRef<INotifASIntegrationWsFed> n = Notification<INotifASIntegrationWsFed>())
    n->SurErreurVerificationMetadata(AIdAppel, AMessage, TypeStatutContactServeur::scs_Erreur);
}

} // namespace Quorlin
