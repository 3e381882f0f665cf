#include "login/administration/ServiceParametrageDelegation.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/XMLUtils.h"
#include "login/delegation/ParametresDelegationCas.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "serialisation/InfoServiceInvocableAuto.h"

namespace Quorlin {

namespace DetailServiceParametrageDelegation {

template <class I> TRef<I> CommeParametrage(IParametresDelegationAuthentification* AParametres) {
  return Supports<I>(TRef<IInterface>(AParametres));
}

// The protocol's own settings as one text, to compare two sets.
String TexteProtocoleParametrage(IParametresDelegationAuthentification* AParametres) {
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  TNoeudXml racine = document.Racine();
  if (auto cas = CommeParametrage<IParametresDelegationAuthentificationCAS>(AParametres)) {
    cas->GetParamAuthCas().SerialiserDansXml(racine);
  } else if (auto wsFed = CommeParametrage<IParametresDelegationAuthentificationWsFed>(AParametres)) {
    wsFed->GetParamAuthWsFed().SerialiserDansXml(racine, false);
  } else if (auto saml = CommeParametrage<IParametresDelegationAuthentificationSaml>(AParametres)) {
    TXMLUtils::AjouterNoeudTexte(racine, u"UrlMetadataServeur", saml->GetUrlMetadataServeur());
    TXMLUtils::AjouterNoeudTexte(racine, u"IdentifiantUnique", saml->GetIdentifiantUnique());
    TXMLUtils::AjouterNoeudBool(racine, u"LoginDirect", saml->GetLoginDirect());
    TXMLUtils::AjouterNoeudBool(racine, u"LoginDirectToutLeTemps", saml->GetLoginDirectToutLeTemps());
    TXMLUtils::AjouterNoeudBool(racine, u"LoginDirectPasDeReponse", saml->GetLoginDirectPasDeReponse());
  } else if (auto eduConnect = CommeParametrage<IParametresDelegationAuthentificationEduConnect>(AParametres)) {
    TXMLUtils::AjouterNoeudBool(racine, u"Pilote", eduConnect->GetPilote());
    for (const String& url : eduConnect->GetUrlsServiceDeclarees()) TXMLUtils::AjouterNoeudTexte(racine, u"Url", url);
    if (TRef<IParametresDelegationAuthentificationCAS> cas = eduConnect->GetParametresCas())
      cas->GetParamAuthCas().SerialiserDansXml(TXMLUtils::AjouterNoeudFils(racine, u"Cas"));
  }
  TXMLUtils::AjouterNoeudBool(racine, u"AccesInvite", AParametres->GetAccesInvite());
  return TXMLUtils::DocumentEnChaine(document, false);
}

} // namespace DetailServiceParametrageDelegation

using namespace DetailServiceParametrageDelegation;

bool ParametresDelegationEgaux(IParametresDelegationAuthentification* A, IParametresDelegationAuthentification* B) {
  if (!A || !B) return A == B;
  return A->GetProtocole() == B->GetProtocole() && A->GetIdSourceIdentifiant() == B->GetIdSourceIdentifiant() &&
         A->GetEntityIdForce() == B->GetEntityIdForce() && A->GetModes() == B->GetModes() &&
         A->GetEspaces() == B->GetEspaces() && TexteProtocoleParametrage(A) == TexteProtocoleParametrage(B);
}

void AssignerParametresDelegation(IParametresDelegationAuthentification* ACible,
                                  IParametresDelegationAuthentification* ASource) {
  ACible->VerifierProtocole(ASource);
  ACible->SetIdSourceIdentifiant(ASource->GetIdSourceIdentifiant());
  ACible->ForcerEntityId(ASource->GetEntityIdForce());
  ACible->SetModes(ASource->GetModes());
  ACible->SetEspaces(ASource->GetEspaces());
  if (auto cas = CommeParametrage<IParametresDelegationAuthentificationCAS>(ACible)) {
    cas->SetParamAuthCas(CommeParametrage<IParametresDelegationAuthentificationCAS>(ASource)->GetParamAuthCas());
  } else if (auto wsFed = CommeParametrage<IParametresDelegationAuthentificationWsFed>(ACible)) {
    wsFed->SetParamAuthWsFed(CommeParametrage<IParametresDelegationAuthentificationWsFed>(ASource)->GetParamAuthWsFed());
  } else if (auto saml = CommeParametrage<IParametresDelegationAuthentificationSaml>(ACible)) {
    auto source = CommeParametrage<IParametresDelegationAuthentificationSaml>(ASource);
    saml->SetUrlMetadataServeur(source->GetUrlMetadataServeur());
    saml->SetIdentifiantUnique(source->GetIdentifiantUnique());
    saml->SetLoginDirect(source->GetLoginDirect());
    saml->SetLoginDirectToutLeTemps(source->GetLoginDirectToutLeTemps());
    saml->SetLoginDirectPasDeReponse(source->GetLoginDirectPasDeReponse());
  } else if (auto eduConnect = CommeParametrage<IParametresDelegationAuthentificationEduConnect>(ACible)) {
    auto source = CommeParametrage<IParametresDelegationAuthentificationEduConnect>(ASource);
    eduConnect->SetPilote(source->GetPilote());
    eduConnect->SetUrlsServiceDeclarees(source->GetUrlsServiceDeclarees());
    TRef<IParametresDelegationAuthentificationCAS> cas = eduConnect->GetParametresCas();
    TRef<IParametresDelegationAuthentificationCAS> casSource = source->GetParametresCas();
    if (cas && casSource) cas->SetParamAuthCas(casSource->GetParamAuthCas());
  }
  ACible->SetAccesInvite(ASource->GetAccesInvite());
}

TServiceParametrageDelegation::TServiceParametrageDelegation(TListeProxiesServicesInvocables* AListeProxies,
                                                             IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                             IGestionDelegationDAuthentification* AGestionDelegation)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FGestionDelegation(AGestionDelegation) {}

void TServiceParametrageDelegation::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceParametrageDelegation>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

IGestionDelegationDAuthentification* TServiceParametrageDelegation::Gestion() {
  // A data-exchange program's own session, as the notifications choose
  // their recipients: these calls can add an identity provider.
  VerifierSessionClientExecutable([](uint8_t AGenre) {
    return AGenre == static_cast<uint8_t>(TypeGenreApplicationQuorlin::GAQ_ClientEchangeData);
  });
  if (!FGestionDelegation) LeverDroitsInsuffisants();
  return FGestionDelegation.Get();
}

TRef<IParametresDelegationAuthentification> TServiceParametrageDelegation::VerifierParametresV1(
    IParametresDelegationAuthentification* AParametres) {
  IGestionDelegationDAuthentification* g = Gestion();
  if (!AParametres) return nullptr;
  TRef<IParametresDelegationAuthentification> stockes = g->TrouverParametresCorrespondants(AParametres);
  if (!stockes) {
    const TypeDelegationAuthentification protocole = AParametres->GetProtocole();
    TRef<IParametresDelegationAuthentification> nouveaux =
        g->CreerParametres(protocole, AParametres->GetId(), g->NomUnique(protocole, AParametres->GetNom()),
                           AParametres->GetIdSourceIdentifiant(), String());
    if (!nouveaux) throw Exception(Res(RS_SansInstanciateurParametres_S), {NomValeur(protocole)});
    AssignerParametresDelegation(nouveaux.Get(), AParametres);
    g->SetParametresDelegation(nouveaux.Get());
    return nouveaux;
  }
  if (!stockes->GetActif() && !ParametresDelegationEgaux(AParametres, stockes.Get())) {
    AssignerParametresDelegation(stockes.Get(), AParametres);
    g->SetParametresDelegation(stockes.Get());
  }
  return stockes;
}

TRef<IParametresDelegationAuthentification> TServiceParametrageDelegation::VerifierParametresV2(
    TypeDelegationAuthentification AProtocole, const TGUID& AIdentifiant, bool& AActif) {
  TRef<IParametresDelegationAuthentification> p = Gestion()->GetParametresParId(AProtocole, AIdentifiant);
  AActif = p && p->GetActif();
  return p;
}

TGUID TServiceParametrageDelegation::AjouterParametres(IParametresDelegationAuthentification* AParametres) {
  IGestionDelegationDAuthentification* g = Gestion();
  if (!AParametres) return TGUID();
  return g->AjouterParametres(AParametres, true);
}

void TServiceParametrageDelegation::ModifierParametres(IParametresDelegationAuthentification* AParametres) {
  IGestionDelegationDAuthentification* g = Gestion();
  TRef<IParametresDelegationAuthentification> stockes =
      AParametres ? g->GetParametresParId(AParametres->GetProtocole(), AParametres->GetId()) : nullptr;
  if (!stockes) throw Exception(Res(RS_ConfigurationDelegationIntrouvable));
  if (stockes->GetNom() != AParametres->GetNom()) stockes->SetNom(AParametres->GetNom());
  AssignerParametresDelegation(stockes.Get(), AParametres);
  g->SetParametresDelegation(stockes.Get());
}

TRef<IParametresDelegationAuthentification> TServiceParametrageDelegation::GetParametresDeProtocole(
    TypeDelegationAuthentification AProtocole, const TGUID& AIdentifiant) {
  return Gestion()->GetParametresParId(AProtocole, AIdentifiant);
}

TArrayParametresDelegationAuthentification TServiceParametrageDelegation::RecupererTousLesParametres() {
  return Gestion()->GetParametres();
}

TArrayParametresDelegationAuthentification TServiceParametrageDelegation::SupprimerParametres(
    TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres) {
  Gestion()->SupprimerParametres(AProtocole, AIdParametres);
  return {};
}

TRef<IParametresCommunDelegationAuthentification> TServiceParametrageDelegation::RecupererConfigurationCommune() {
  IGestionDelegationDAuthentification* g = Gestion();
  TRef<IParametresCommunDelegationAuthentification> communs(
      static_cast<IParametresCommunDelegationAuthentification*>(Nouveau<TParametresCommunDelegationAuthentification>()));
  communs->SetCertificatTLS(g->GetCertificatTLS().Get());
  communs->SetGereEntityIdForce(g->GetGereEntityIdForce());
  communs->SetEntityId(g->GetEntityId());
  TypeUrlsPubliquesModeles modeles;
  for (size_t p = 0; p < modeles.size(); ++p)
    modeles[p] = g->GetUrlPubliqueModele(static_cast<TypeDelegationAuthentification>(p));
  communs->SetUrlPubliquesModeles(modeles);
  return communs;
}

} // namespace Quorlin
