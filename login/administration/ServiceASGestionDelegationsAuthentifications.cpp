#include "login/administration/ServiceASGestionDelegationsAuthentifications.h"

#include "login/delegation/ParametresDelegation.h"
#include "security/Certificat.h"
#include "security/GestionChiffrementAsymServeur.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"

namespace Quorlin {

namespace DetailServiceASGestionDelegations {

TTableauParametresASDelegation InstantanesParametres(const TTableauParametresDelegation& AParametres,
                                                     TypeDelegationAuthentification AProtocole) {
  using DA = TypeDelegationAuthentification;
  TTableauParametresASDelegation r;
  for (const TRef<IParametresDelegationAuthentification>& p : AParametres) {
    switch (AProtocole) {
    case DA::daCAS:
      r.emplace_back(static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationCAS>(p.Get())));
      break;
    case DA::daWsFed:
      r.emplace_back(static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationWsFed>(p.Get())));
      break;
    case DA::daSAML:
      if (TRef<IParametresDelegationAuthentificationSaml> saml =
              Supports<IParametresDelegationAuthentificationSaml>(TRef<IInterface>(p.Get())))
        r.emplace_back(static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationSaml>(saml.Get())));
      break;
    default:
      break;
    }
  }
  return r;
}

// The service URL of a set, its decoration attached first when missing.
void AffecterUrlDeServiceASGestion(IParametresDelegationAuthentification* AParametres, const String& AUrl) {
  TRef<IDecorationParametresAvecUrlDeService> d =
      Supports<IDecorationParametresAvecUrlDeService>(TRef<IInterface>(AParametres));
  if (!d) {
    TRef<IInterface> nouvelle(
        static_cast<IDecorationParametresAvecUrlDeService*>(Nouveau<TDecorationParametresAvecUrlDeService>()));
    AParametres->AjouterDecoration(IDecorationParametresAvecUrlDeService::IID, nouvelle.Get());
    d = Supports<IDecorationParametresAvecUrlDeService>(TRef<IInterface>(AParametres));
  }
  if (d) d->SetUrlDeService(AUrl);
}

// A validation path ("/samlValidate") is the CAS server's: only an address
// of its own must be https.
void VerifierAdressesCasASGestion(const TypeParamAuthCas& AParamAuthCas) {
  VerifierAdresseHttpsDelegation(AParamAuthCas.UrlServeurCas);
  if (AParamAuthCas.UrlValidationCas.rfind(u"/", 0) != 0) VerifierAdresseHttpsDelegation(AParamAuthCas.UrlValidationCas);
}

template <class I> TRef<I> CommeASGestion(IParametresDelegationAuthentification* AParametres) {
  TRef<I> p = Supports<I>(TRef<IInterface>(AParametres));
  if (!p) throw Exception(Res(RS_SansInstanciateurParametres_S), {NomValeur(AParametres->GetProtocole())});
  return p;
}

// The SAML values of a set, in the order the console gives them.
std::function<void(IParametresDelegationAuthentification*)> RemplissageSamlASGestion(
    const String& AUrlMetadataServeur, const String& AIdentifiantUnique, bool ALoginDirect, bool ADirectToutLeTemps,
    bool ADirectPasDeReponse) {
  return [=](IParametresDelegationAuthentification* AParametres) {
    TRef<IParametresDelegationAuthentificationSaml> saml =
        CommeASGestion<IParametresDelegationAuthentificationSaml>(AParametres);
    saml->SetUrlMetadataServeur(AUrlMetadataServeur);
    saml->SetLoginDirect(ALoginDirect);
    saml->SetLoginDirectToutLeTemps(ADirectToutLeTemps);
    saml->SetLoginDirectPasDeReponse(ADirectPasDeReponse);
    saml->SetIdentifiantUnique(AIdentifiantUnique);
  };
}

} // namespace DetailServiceASGestionDelegations

using namespace DetailServiceASGestionDelegations;
using DA = TypeDelegationAuthentification;

TServiceASGestionDelegationsAuthentifications::TServiceASGestionDelegationsAuthentifications(
    TListeProxiesServicesInvocables* AListeProxies, IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
    IGestionDelegationDAuthentification* AGestionDelegation, TRechercheCertificat ACertificatParEmpreinte)
    : TImplemente(AListeProxies, AAccesseurSessionCourante),
      FGestionDelegation(AGestionDelegation),
      FCertificatParEmpreinte(ACertificatParEmpreinte ? std::move(ACertificatParEmpreinte)
                                                      : TRechercheCertificat(&THlpCertificat::CertificatParEmpreinte)) {}

void TServiceASGestionDelegationsAuthentifications::DeclarerProxies() {
  // Every call carries the caller's session and travels on its channel's
  // key, reading included.
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceASGestionDelegationsAuthentifications>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

IGestionDelegationDAuthentification* TServiceASGestionDelegationsAuthentifications::Gestion() {
  VerifierDroit(GetExtensionSession<IDroitGestionServeur>()->PeutGererServeurs());
  if (!FGestionDelegation) LeverDroitsInsuffisants();
  return FGestionDelegation.Get();
}

void TServiceASGestionDelegationsAuthentifications::GetInfos(
    TBytes& AEmpreinteCertificat, bool& AGereEntityIdForce,
    TArrayDelegationAuthentification& ADelegationsAuthentification) {
  IGestionDelegationDAuthentification* g = Gestion();
  AEmpreinteCertificat = g->GetEmpreinteCertificatTLS();
  AGereEntityIdForce = g->GetGereEntityIdForce();
  ADelegationsAuthentification.clear();
  for (DA p : {DA::daCAS, DA::daWsFed, DA::daEduConnect, DA::daSAML}) {
    const TypeModesDeLogin modes = g->GetModesDeLoginSupportes(p);
    const TypeOrdinauxEspaces espaces = g->GetEspacesSupportes(p);
    const TTableauParametresDelegation parametres = g->GetParametresParProtocole(p);
    IDelegationAuthentificationAS* d = nullptr;
    switch (p) {
    case DA::daCAS:
      d = Nouveau<TDelegationCASAS>(g->GetUrlPubliqueModele(p), modes, espaces, InstantanesParametres(parametres, p));
      break;
    case DA::daWsFed:
      d = Nouveau<TDelegationWsFedAS>(g->GetUrlPubliqueModele(p), modes, espaces, AGereEntityIdForce,
                                      InstantanesParametres(parametres, p));
      break;
    case DA::daEduConnect: {
      // One EduConnect set is the only one that can be shown.
      TTableauParametresASDelegation eduConnect;
      if (parametres.size() == 1)
        eduConnect.emplace_back(
            static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationEduConnect>(parametres[0].Get())));
      d = Nouveau<TDelegationEduConnectAS>(modes, espaces, std::move(eduConnect));
      break;
    }
    default:
      d = Nouveau<TDelegationSamlAS>(g->GetUrlPubliqueModele(p), modes, espaces, InstantanesParametres(parametres, p));
      break;
    }
    ADelegationsAuthentification.emplace_back(d);
  }
}

TGUID TServiceASGestionDelegationsAuthentifications::Creer(
    TypeDelegationAuthentification AProtocole, const String& ANom, const TGUID& AIdSource, const String& AUrlDeService,
    const std::function<void(IParametresDelegationAuthentification*)>& ARemplir) {
  IGestionDelegationDAuthentification* g = Gestion();
  TRef<IParametresDelegationAuthentification> p =
      g->CreerParametres(AProtocole, TGUID::Nouveau(), ANom, AIdSource, AUrlDeService);
  if (!p) throw Exception(Res(RS_SansInstanciateurParametres_S), {NomValeur(AProtocole)});
  ARemplir(p.Get());
  return g->AjouterParametres(p.Get(), false);
}

void TServiceASGestionDelegationsAuthentifications::Modifier(
    TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, const String& ANom,
    const String& AUrlDeService, const std::function<void(IParametresDelegationAuthentification*)>& ARemplir) {
  IGestionDelegationDAuthentification* g = Gestion();
  TRef<IParametresDelegationAuthentification> p = g->GetParametresParId(AProtocole, AIdParametres);
  if (!p) return;
  p->SetNom(ANom);
  ARemplir(p.Get());
  AffecterUrlDeServiceASGestion(p.Get(), AUrlDeService);
  g->SetParametresDelegation(p.Get());
}

TGUID TServiceASGestionDelegationsAuthentifications::CreerParametresCas(const String& ANom,
                                                                        const String& AUrlDeService,
                                                                        const TypeParamAuthCas& AParamAuthCas) {
  Gestion();
  VerifierAdressesCasASGestion(AParamAuthCas);
  return Creer(DA::daCAS, ANom, KIdSourceIdentifiantCas, AUrlDeService,
               [&](IParametresDelegationAuthentification* AParametres) {
                 CommeASGestion<IParametresDelegationAuthentificationCAS>(AParametres)->SetParamAuthCas(AParamAuthCas);
               });
}

void TServiceASGestionDelegationsAuthentifications::ModifierParametresCas(const TGUID& AIdParametres,
                                                                          const String& ANom,
                                                                          const String& AUrlDeService,
                                                                          const TypeParamAuthCas& AParamAuthCas) {
  Gestion();
  VerifierAdressesCasASGestion(AParamAuthCas);
  Modifier(DA::daCAS, AIdParametres, ANom, AUrlDeService, [&](IParametresDelegationAuthentification* AParametres) {
    CommeASGestion<IParametresDelegationAuthentificationCAS>(AParametres)->SetParamAuthCas(AParamAuthCas);
  });
}

TGUID TServiceASGestionDelegationsAuthentifications::CreerParametresWsFed(const String& ANom,
                                                                          const String& AUrlDeService,
                                                                          const TypeParamAuthWsFed& AParamAuthWsFed) {
  return Creer(DA::daWsFed, ANom, KIdSourceIdentifiantWsFed, AUrlDeService,
               [&](IParametresDelegationAuthentification* AParametres) {
                 CommeASGestion<IParametresDelegationAuthentificationWsFed>(AParametres)
                     ->SetParamAuthWsFed(AParamAuthWsFed);
               });
}

void TServiceASGestionDelegationsAuthentifications::ModifierParametresWsFed(const TGUID& AIdParametres,
                                                                            const String& ANom,
                                                                            const String& AUrlDeService,
                                                                            const TypeParamAuthWsFed& AParamAuthWsFed,
                                                                            bool AEstEntityIdForce) {
  IGestionDelegationDAuthentification* g = Gestion();
  Modifier(DA::daWsFed, AIdParametres, ANom, AUrlDeService, [&](IParametresDelegationAuthentification* AParametres) {
    CommeASGestion<IParametresDelegationAuthentificationWsFed>(AParametres)->SetParamAuthWsFed(AParamAuthWsFed);
    const bool force = !AParametres->GetEntityIdForce().empty();
    if (AEstEntityIdForce && !force) AParametres->ForcerEntityId(g->GenererEntityId());
    else if (!AEstEntityIdForce && force) AParametres->ForcerEntityId(String());
  });
}

TGUID TServiceASGestionDelegationsAuthentifications::CreerParametresSaml(
    const String& ANom, const String& AUrlDeService, const String& AUrlMetadataServeur,
    const String& AIdentifiantUnique, bool ALoginDirect, bool ADirectToutLeTemps, bool ADirectPasDeReponse) {
  return Creer(DA::daSAML, ANom, KIdSourceIdentifiantSaml, AUrlDeService,
               RemplissageSamlASGestion(AUrlMetadataServeur, AIdentifiantUnique, ALoginDirect, ADirectToutLeTemps,
                                        ADirectPasDeReponse));
}

void TServiceASGestionDelegationsAuthentifications::ModifierParametresSaml(
    const TGUID& AIdParametres, const String& ANom, const String& AUrlDeService, const String& AUrlMetadataServeur,
    const String& AIdentifiantUnique, bool ALoginDirect, bool ADirectToutLeTemps, bool ADirectPasDeReponse) {
  Modifier(DA::daSAML, AIdParametres, ANom, AUrlDeService,
           RemplissageSamlASGestion(AUrlMetadataServeur, AIdentifiantUnique, ALoginDirect, ADirectToutLeTemps,
                                    ADirectPasDeReponse));
}

void TServiceASGestionDelegationsAuthentifications::AffecterEmpreinteCertificat(const TBytes& AEmpreinteSha1) {
  IGestionDelegationDAuthentification* g = Gestion();
  TRef<ICertificat> certificat;
  if (!AEmpreinteSha1.empty()) {
    certificat = FCertificatParEmpreinte(AEmpreinteSha1);
    // Taken as is, a thumbprint the stores do not know would remove the
    // certificate in use.
    if (!certificat) throw Exception(Res(RS_CertificatManquant));
  }
  g->SetCertificatTLS(certificat.Get());
}

void TServiceASGestionDelegationsAuthentifications::AffecterActif(TypeDelegationAuthentification AProtocole,
                                                                  const TGUID& AIdParametres, bool AActif) {
  Gestion()->ActiverParametres(AProtocole, AIdParametres, AActif);
}

void TServiceASGestionDelegationsAuthentifications::AffecterModesDeLoginOuEspaces(
    const TArrayAffectationProtocole& AAffectations) {
  Gestion()->AffecterEspacesModes(AAffectations);
}

void TServiceASGestionDelegationsAuthentifications::SupprimerConfiguration(TypeDelegationAuthentification AProtocole,
                                                                           const TGUID& AIdParametres) {
  Gestion()->SupprimerParametres(AProtocole, AIdParametres);
}

String TServiceASGestionDelegationsAuthentifications::GetFederationMetadata() {
  return Gestion()->GenererMetadata(TGUID());
}

} // namespace Quorlin
