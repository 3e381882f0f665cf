#include "console/delegation/FournisseursInformationDelegation.h"

#include "application/MessageSimple.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/delegation/FicheAS_ConfigClientCas.h"
#include "login/administration/ServiceASGestionDelegationsAuthentifications.h"
#include "sessions/delegation/ServicesASAuthentification.h"

namespace Quorlin {

namespace {

// The interface of the protocol, or the cast error the caller gets.
template <class I> TRef<I> CommeProtocole(IInterface* AObjet) {
  TRef<I> r = Supports<I>(AObjet);
  if (!r) throw EIntfCastError(u"Interface non supportée");
  return r;
}

String MetadataFederation(TGestionServeurAdministre* AEntite) {
  try {
    TRef<IServiceASGestionDelegationsAuthentifications> service;
    if (!AEntite || !AEntite->TryGetService(service)) return {};
    return service->GetFederationMetadata();
  } catch (const std::exception& E) {
    AfficherMessageErreur(MessageException(E));
    return {};
  }
}

template <class IIntegration>
void DemanderVerification(TGestionServeurAdministre* AEntite, const TGUID& AIdAppel, const TGUID& AIdParametres,
                          const String& ANom, const String& AUrl) {
  try {
    TRef<IIntegration> service;
    if (!AEntite || !AEntite->TryGetService(service)) return;
    service->VerifierUrlMetadata(AIdAppel, AIdParametres, ANom, AUrl);
  } catch (const std::exception& E) {
    AfficherMessageErreur(MessageException(E));
  }
}

// The service URL the controller proposes for a new set.
template <class I> String UrlProposee(IDelegationAuthentificationAS* ADelegation) {
  return CommeProtocole<I>(ADelegation)->GetUrlPubliqueModele();
}

} // namespace

TypeChampsFournisseurDelegation TypeChampsFournisseurDelegation::De(IDelegationAuthentificationAS* ADelegation,
                                                                    IParametresASDelegation* AParametres) {
  TypeChampsFournisseurDelegation c;
  c.IdParametres = AParametres->GetId();
  c.Nom = AParametres->GetNom();
  c.ModesDeLogin = AParametres->GetModes();
  c.Espaces = AParametres->GetEspaces();
  c.GereEntityIdForce = ADelegation && ADelegation->GetOptionProtocole();
  return c;
}

// --- CAS ---

TFournisseurInformationsCas::TFournisseurInformationsCas(const TypeChampsFournisseurDelegation& AChamps,
                                                         const String& AUrlDeService,
                                                         const TypeParamAuthCas& AParamAuthCas,
                                                         TGestionServeurAdministre* AEntite,
                                                         IFournisseurFrameConfigurationDelegation* AFrames)
    : TFournisseurInformationsDelegation(TypeDelegationAuthentification::daCAS, AChamps, AEntite, AFrames),
      FParamAuthCas(AParamAuthCas) {
  FUrlDeService = AUrlDeService;
}

TypeParamAuthCas TFournisseurInformationsCas::GetParamAuthCasDuModele(uint32_t) {
  TypeParamAuthCas vide;
  vide.DirectToutLeTemps = false;
  vide.ConfigStandard = false;
  vide.ModePremiereConnexion = TypeModePremiereConnexion(0);
  vide.IdentifiantIntegrateur = TypeDestExportCasIdProduit(0);
  for (String& n : vide.NomsAttributs) n.clear();
  for (std::vector<String>& f : vide.FiltresCategories) f.clear();
  vide.ErreursAEnvoyer = {};
  return vide;
}

TFicheAS_ConfigClientCas* TFournisseurInformationsCas::CreerFicheConfiguration(TComponent* AParent,
                                                                               bool ALectureSeule) {
  auto* fiche = Nouveau<TFicheAS_ConfigClientCas>(AParent);
  fiche->SetLectureSeule(ALectureSeule);
  return fiche;
}

TFicheAS_ConfigClientCas* TFournisseurInformationsCasVN::CreerFicheConfiguration(TComponent* AParent,
                                                                                 bool ALectureSeule) {
  TFicheAS_ConfigClientCas* fiche = TFournisseurInformationsCas::CreerFicheConfiguration(AParent, ALectureSeule);
  auto* frame = Nouveau<TFrameASConfigClientCasVN>(fiche);
  frame->SetLectureSeule(ALectureSeule);
  fiche->SetFrameConfiguration(frame);
  return fiche;
}

// --- SAML ---

TFournisseurInformationsSaml::TFournisseurInformationsSaml(const TypeChampsFournisseurDelegation& AChamps,
                                                           const TypeValeurs& AValeurs,
                                                           TGestionServeurAdministre* AEntite,
                                                           IFournisseurFrameConfigurationDelegation* AFrames)
    : TFournisseurInformationsDelegation(TypeDelegationAuthentification::daSAML, AChamps, AEntite, AFrames),
      FValeurs(AValeurs) {
  FUrlDeService = AValeurs.UrlDeService;
}

String TFournisseurInformationsSaml::GetFederationMetadata() { return MetadataFederation(Entite()); }

void TFournisseurInformationsSaml::VerifierMetadata(const TGUID& AIdAppel, const String& AUrlMetadataServeur) {
  DemanderVerification<IServiceASIntegrationSaml>(Entite(), AIdAppel, FChamps.IdParametres, FChamps.Nom,
                                                  AUrlMetadataServeur);
}

// --- WS-Federation ---

TFournisseurInformationsWsFed::TFournisseurInformationsWsFed(
    const TypeChampsFournisseurDelegation& AChamps, const String& AUrlDeService,
    const TypeParamAuthWsFed& AParamAuthWsFed, TypeStatutContactServeur AStatut, bool AEstEntityIdForce,
    TGestionServeurAdministre* AEntite, IFournisseurFrameConfigurationDelegation* AFrames)
    : TFournisseurInformationsDelegation(TypeDelegationAuthentification::daWsFed, AChamps, AEntite, AFrames),
      FParamAuthWsFed(AParamAuthWsFed), FStatut(AStatut), FEstEntityIdForce(AEstEntityIdForce) {
  FUrlDeService = AUrlDeService;
}

String TFournisseurInformationsWsFed::GetFederationMetadata() { return MetadataFederation(Entite()); }

void TFournisseurInformationsWsFed::VerifierMetadata(const TGUID& AIdAppel, const String& AUrlMetadataServeur) {
  DemanderVerification<IServiceASIntegrationWsFed>(Entite(), AIdAppel, FChamps.IdParametres, FChamps.Nom,
                                                   AUrlMetadataServeur);
}

// --- Factories ---

TRef<IFournisseurInformationDelegation>
TInstanciateurFournisseurInformationsCasVN::InstancierFournisseur(IDelegationAuthentificationAS* ADelegation,
                                                                  IParametresASDelegation* AParametres) {
  TRef<IParametresASDelegationCAS> p = CommeProtocole<IParametresASDelegationCAS>(AParametres);
  return TRef<IFournisseurInformationDelegation>(
      static_cast<IFournisseurInformationCas*>(Nouveau<TFournisseurInformationsCasVN>(
          TypeChampsFournisseurDelegation::De(ADelegation, AParametres), p->GetUrlDeService(), p->GetParamAuthCas(),
          FEntite, FFrames.Get())));
}

TRef<IFournisseurInformationDelegation>
TInstanciateurFournisseurInformationsCasVN::InstancierFournisseurNouveau(IDelegationAuthentificationAS* ADelegation) {
  if (!ADelegation) return nullptr;
  TypeChampsFournisseurDelegation champs;
  champs.GereEntityIdForce = ADelegation->GetOptionProtocole();
  return TRef<IFournisseurInformationDelegation>(
      static_cast<IFournisseurInformationCas*>(Nouveau<TFournisseurInformationsCasVN>(
          champs, UrlProposee<IDelegationCASAS>(ADelegation), TypeParamAuthCas(), FEntite, FFrames.Get())));
}

TRef<IFournisseurInformationDelegation>
TInstanciateurFournisseurInformationsSaml::InstancierFournisseur(IDelegationAuthentificationAS* ADelegation,
                                                                 IParametresASDelegation* AParametres) {
  TRef<IParametresASDelegationSaml> p = CommeProtocole<IParametresASDelegationSaml>(AParametres);
  TFournisseurInformationsSaml::TypeValeurs v;
  v.UrlDeService = p->GetUrlDeService();
  v.StatutContactServeur = p->GetServeurSamlContacte();
  v.LoginDirect = p->GetLoginDirect();
  v.DirectToutLeTemps = p->GetLoginDirectToutLeTemps();
  v.DirectPasDeReponse = p->GetLoginDirectPasDeReponse();
  v.IdentifiantUnique = p->GetIdentifiantUnique();
  v.UrlMetadataServeur = p->GetUrlMetadataServeur();
  v.UrlLogin = p->GetUrlLogin();
  v.Claims = p->GetClaims();
  return TRef<IFournisseurInformationDelegation>(
      static_cast<IFournisseurInformationSaml*>(Nouveau<TFournisseurInformationsSaml>(
          TypeChampsFournisseurDelegation::De(ADelegation, AParametres), v, FEntite, FFrames.Get())));
}

TRef<IFournisseurInformationDelegation>
TInstanciateurFournisseurInformationsSaml::InstancierFournisseurNouveau(IDelegationAuthentificationAS* ADelegation) {
  if (!ADelegation) return nullptr;
  TypeChampsFournisseurDelegation champs;
  champs.GereEntityIdForce = ADelegation->GetOptionProtocole();
  TFournisseurInformationsSaml::TypeValeurs v;
  v.UrlDeService = UrlProposee<IDelegationSamlAS>(ADelegation);
  return TRef<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationSaml*>(
      Nouveau<TFournisseurInformationsSaml>(champs, v, FEntite, FFrames.Get())));
}

TRef<IFournisseurInformationDelegation>
TInstanciateurFournisseurInformationsWsFed::InstancierFournisseur(IDelegationAuthentificationAS* ADelegation,
                                                                  IParametresASDelegation* AParametres) {
  TRef<IParametresASDelegationWsFed> p = CommeProtocole<IParametresASDelegationWsFed>(AParametres);
  return TRef<IFournisseurInformationDelegation>(
      static_cast<IFournisseurInformationWsFed*>(Nouveau<TFournisseurInformationsWsFed>(
          TypeChampsFournisseurDelegation::De(ADelegation, AParametres), p->GetUrlDeService(), p->GetParamAuthWsFed(),
          p->GetStatutContactServeur(), AParametres->GetEntityIdForceActif(), FEntite, FFrames.Get())));
}

TRef<IFournisseurInformationDelegation>
TInstanciateurFournisseurInformationsWsFed::InstancierFournisseurNouveau(IDelegationAuthentificationAS* ADelegation) {
  if (!ADelegation) return nullptr;
  TypeChampsFournisseurDelegation champs;
  champs.GereEntityIdForce = ADelegation->GetOptionProtocole();
  return TRef<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationWsFed*>(
      Nouveau<TFournisseurInformationsWsFed>(champs, UrlProposee<IDelegationWsFedAS>(ADelegation),
                                             TypeParamAuthWsFed(), TypeStatutContactServeur::scs_Inconnu, false,
                                             FEntite, FFrames.Get())));
}

} // namespace Quorlin
