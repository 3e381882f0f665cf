#include "login/administration/SWHttpGestionSaml.h"

#include "login/administration/DelegationsAS.h"
#include "application/MiseAJourFichiers.h"
#include "foundation/DictionnaireExtensions.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Format.h"
#include "sessions/rights/Droits.h"

#include <memory>

namespace Quorlin {

namespace {

TRef<IGestionDelegationDAuthentification> CVSWGSamlGestion;
TRef<IAuxSWGestionSaml> CVSWGSamlAux;
TRef<IVerificateurMetadata> CVSWGSamlVerificateur;

// Where the sets of SAML identifiers come from.
constexpr TGUID SWGSamlSourceIdentifiants = TGUID::De("{8F0CA423-039E-4522-8C2F-C308EC88EB47}");

const TPolitiqueAccesSoap SWGSamlAcces = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);

const TTypeSoap SWGSamlStatut = TTypeSoap::Enumeration(
    u"TypeStatutContactServeurSamlSvcW", {u"Scs_Inconnu", u"Scs_Contacte", u"Scs_EnCours", u"Scs_Erreur"});
const TTypeSoap SWGSamlClaim =
    TTypeSoap::Classe(u"TClaimSaml", {{u"Uri", &TTypesSoap::Chaine}, {u"Description", &TTypesSoap::Chaine}});
const TTypeSoap SWGSamlClaims = TTypeSoap::Tableau(u"TArrayOfClaimsSaml", &SWGSamlClaim);
const TTypeSoap SWGSamlParametres =
    TTypeSoap::Classe(u"TParametresSaml", {{u"UrlMetadataServeur", &TTypesSoap::Chaine},
                                          {u"RevendicationsDisponibles", &SWGSamlClaims},
                                          {u"IdentifiantUnique", &TTypesSoap::Chaine},
                                          {u"AccesDirectAuxEspaces", &TTypesSoap::Booleen},
                                          {u"AccesDirectToutLeTemps", &TTypesSoap::Booleen},
                                          {u"AccesDirectPasDeReponse", &TTypesSoap::Booleen},
                                          {u"URLAccesDirect", &TTypesSoap::Chaine},
                                          {u"AccesInviteSansSaml", &TTypesSoap::Booleen},
                                          {u"URLAccesInviteSansSaml", &TTypesSoap::Chaine},
                                          {u"UrlPublique", &TTypesSoap::Chaine},
                                          {u"UrlLogin", &TTypesSoap::Chaine}});
const TTypeSoap SWGSamlResultat = TTypeSoap::Classe(
    u"TResultatInterrogationMetadataSaml", {{u"StatutContactServeur", &SWGSamlStatut}, {u"Parametres", &SWGSamlParametres}});

enum SWGSamlMembre : size_t {
  msUrlMetadataServeur, msRevendications, msIdentifiantUnique, msAccesDirectAuxEspaces, msAccesDirectToutLeTemps,
  msAccesDirectPasDeReponse, msURLAccesDirect, msAccesInviteSansSaml, msURLAccesInviteSansSaml, msUrlPublique,
  msUrlLogin, msNombre
};

// Every member empty or false.
std::vector<TValeurSoap> SWGSamlVide() {
  std::vector<TValeurSoap> m(msNombre);
  for (size_t i : {msAccesDirectAuxEspaces, msAccesDirectToutLeTemps, msAccesDirectPasDeReponse, msAccesInviteSansSaml})
    m[i] = ValeurSoap(false);
  m[msRevendications] = TValeurSoap::Objet({});
  return m;
}

TValeurSoap SWGSamlClaimsSoap(const TypeTableauClaims& AClaims) {
  TValeurSoap liste = TValeurSoap::Objet({});
  for (const TypeClaim& c : AClaims) liste.Fils.push_back(TValeurSoap::Objet({TValeurSoap(c.Uri), TValeurSoap(c.Description)}));
  return liste;
}

// The five settings written, in this order.
void SWGSamlEcrire(IParametresDelegationAuthentificationSaml* AParametres, const TValeurSoap& AValeur) {
  const auto& m = AValeur.Fils;
  if (m.size() != msNombre)
    throw EConvertError(Format(Res(RS_ValeurInvalide_SS), {String(), String(u"AParametres")}));
  AParametres->SetUrlMetadataServeur(m[msUrlMetadataServeur].Texte);
  AParametres->SetLoginDirect(BooleenSoap(m[msAccesDirectAuxEspaces]));
  AParametres->SetLoginDirectToutLeTemps(BooleenSoap(m[msAccesDirectToutLeTemps]));
  AParametres->SetLoginDirectPasDeReponse(BooleenSoap(m[msAccesDirectPasDeReponse]));
  AParametres->SetIdentifiantUnique(m[msIdentifiantUnique].Texte);
}

template <class F> TExecutionSoap SWGSamlAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWHttpGestionSaml> instance(Nouveau<TSWHttpGestionSaml>());
    return AFonction(*instance, AParametres);
  };
}

} // namespace

TSWHttpGestionSaml::TSWHttpGestionSaml()
    : FGestionDelegation(CVSWGSamlGestion), FAuxSWGestionSaml(CVSWGSamlAux), FVerificateurMetadata(CVSWGSamlVerificateur) {}

void TSWHttpGestionSaml::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSWGSamlGestion = ADependances->Get<IGestionDelegationDAuthentification>(false);
  CVSWGSamlAux = ADependances->Get<IAuxSWGestionSaml>(false);
  CVSWGSamlVerificateur = ADependances->Get<IVerificateurMetadata>(false);
}

void TSWHttpGestionSaml::LibererClassVar() {
  CVSWGSamlGestion = nullptr;
  CVSWGSamlAux = nullptr;
  CVSWGSamlVerificateur = nullptr;
}

TRef<IParametresDelegationAuthentificationSaml> TSWHttpGestionSaml::Parametres(const TGUID& AIdParametres) {
  TRef<IParametresDelegationAuthentificationSaml> saml = Supports<IParametresDelegationAuthentificationSaml>(
      FGestionDelegation->GetParametresParId(TypeDelegationAuthentification::daSAML, AIdParametres));
  if (!saml) throw Exception(Res(RS_MauvaisIdentifiantParametre));
  return saml;
}

TValeurSoap TSWHttpGestionSaml::GetParametresSaml(const TGUID& AIdParametres) {
  TRef<IParametresDelegationAuthentificationSaml> saml = Parametres(AIdParametres);
  std::vector<TValeurSoap> m(msNombre);
  m[msUrlMetadataServeur] = TValeurSoap(saml->GetUrlMetadataServeur());
  m[msRevendications] = SWGSamlClaimsSoap(saml->GetClaims());
  m[msIdentifiantUnique] = TValeurSoap(saml->GetIdentifiantUnique());
  m[msAccesDirectAuxEspaces] = ValeurSoap(saml->GetLoginDirect());
  m[msAccesDirectToutLeTemps] = ValeurSoap(saml->GetLoginDirectToutLeTemps());
  m[msAccesDirectPasDeReponse] = ValeurSoap(saml->GetLoginDirectPasDeReponse());
  m[msURLAccesDirect] = TValeurSoap(FAuxSWGestionSaml->GetUrlAccesDirect());
  m[msAccesInviteSansSaml] = ValeurSoap(saml->GetAccesInvite());
  m[msURLAccesInviteSansSaml] = TValeurSoap(FAuxSWGestionSaml->GetUrlAccesInviteSansSaml());
  m[msUrlPublique] = TValeurSoap(FAuxSWGestionSaml->GetUrlPublique(saml->GetId()));
  m[msUrlLogin] = TValeurSoap(saml->GetUrlLogin());
  return TValeurSoap::Objet(std::move(m));
}

TValeurSoap TSWHttpGestionSaml::InitialiserParametresSamlPourCreation() {
  std::vector<TValeurSoap> m = SWGSamlVide();
  m[msURLAccesDirect] = TValeurSoap(FAuxSWGestionSaml->GetUrlAccesDirect());
  m[msURLAccesInviteSansSaml] = TValeurSoap(FAuxSWGestionSaml->GetUrlAccesInviteSansSaml());
  return TValeurSoap::Objet(std::move(m));
}

TGUID TSWHttpGestionSaml::CreerParametresSaml(const String& ANom, const TValeurSoap& AParametres) {
  TRef<IParametresDelegationAuthentificationSaml> saml =
      Supports<IParametresDelegationAuthentificationSaml>(FGestionDelegation->CreerParametres(
          TypeDelegationAuthentification::daSAML, TGUID::Nouveau(), ANom, SWGSamlSourceIdentifiants,
          FGestionDelegation->GetUrlPubliqueModele(TypeDelegationAuthentification::daSAML)));
  if (!saml) throw Exception(Res(RS_MauvaisIdentifiantParametre));
  SWGSamlEcrire(saml.Get(), AParametres);
  return FGestionDelegation->AjouterParametres(saml.Get(), false);
}

void TSWHttpGestionSaml::SetParametresSaml(const TGUID& AIdParametres, const String& ANom,
                                           const TValeurSoap& AParametres) {
  TRef<IParametresDelegationAuthentificationSaml> saml = Parametres(AIdParametres);
  saml->SetNom(ANom);
  SWGSamlEcrire(saml.Get(), AParametres);
  FGestionDelegation->SetParametresDelegation(saml.Get());
}

String TSWHttpGestionSaml::GetUrlFederationMetataClientSaml(const TGUID& AIdParametres) {
  const String publique = FAuxSWGestionSaml->GetUrlPublique(AIdParametres);
  if (publique.empty()) return String();
  TypeUrlDecomposee url;
  url.SetUrlComplete(publique);
  String chemin = url.ParamUrl;
  if (!chemin.empty() && chemin.back() == u'/') chemin.pop_back();
  url.ParamUrl = chemin + u"/FederationMetadata/2007-06/FederationMetadata.xml";
  return url.GetUrlComplete();
}

TypeStatutContactServeur TSWHttpGestionSaml::GetServeurSamlContacte(const TGUID& AIdParametres) {
  const TypeStatutContactServeur statut = Parametres(AIdParametres)->GetServeurSamlContacte();
  if (size_t(statut) >= SWGSamlStatut.Valeurs.size()) throw Exception(Res(RS_StatutContactServeurIndefini));
  return statut;
}

TValeurSoap TSWHttpGestionSaml::VerifierAdresseMetadataSaml(const String& AAdresseMetadata) {
  VerifierAdresseHttpsObligatoire(AAdresseMetadata);
  TValeurSoap statut(SWGSamlStatut.Valeurs[size_t(TypeStatutContactServeur::scs_EnCours)]);
  TValeurSoap parametres = TValeurSoap::Objet(SWGSamlVide());
  bool succes = false;
  String fichier;
  if (FVerificateurMetadata->VerifierMetadata(AAdresseMetadata, succes, fichier)) {
    if (succes) {
      const TResultatInterpretation lu = TInterpreteurMetadataSaml::Interpreter(fichier, u"url");
      statut = TValeurSoap(SWGSamlStatut.Valeurs[size_t(TypeStatutContactServeur::scs_Contacte)]);
      parametres.Fils[msRevendications] = SWGSamlClaimsSoap(lu.Claims);
      parametres.Fils[msUrlLogin] = TValeurSoap(lu.UrlLogin);
    } else {
      statut = TValeurSoap(SWGSamlStatut.Valeurs[size_t(TypeStatutContactServeur::scs_Erreur)]);
    }
  }
  return TValeurSoap::Objet({std::move(statut), std::move(parametres)});
}

String TSWHttpGestionSaml::GetFederationMetadataSaml() { return FGestionDelegation->GenererMetadata(TGUID::Vide()); }

const TServiceSoap& TSWHttpGestionSaml::Description() {
  using T = TSWHttpGestionSaml;
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  auto id = [](const TValeurSoap& AValeur) { return TGUID::DepuisChaine(AValeur.Texte); };
  static const TServiceSoap service{
      u"GestionSaml",
      u"GestionSaml",
      {&SWGSamlStatut, &SWGSamlClaim, &SWGSamlClaims, &SWGSamlParametres, &SWGSamlResultat},
      {{u"GetParametresSaml", {{u"AIdParametres", chaine}}, &SWGSamlParametres, {}, SWGSamlAcces,
        SWGSamlAppel([id](T& S, const auto& P) { return S.GetParametresSaml(id(P[0])); })},
       {u"InitialiserParametresSamlPourCreation", {}, &SWGSamlParametres, {}, SWGSamlAcces,
        SWGSamlAppel([](T& S, const auto&) { return S.InitialiserParametresSamlPourCreation(); })},
       {u"CreerParametresSaml", {{u"ANom", chaine}, {u"AParametres", &SWGSamlParametres}}, chaine, {}, SWGSamlAcces,
        SWGSamlAppel([](T& S, const auto& P) { return TValeurSoap(S.CreerParametresSaml(P[0].Texte, P[1]).EnChaine()); })},
       {u"SetParametresSaml", {{u"AIdParametres", chaine}, {u"ANom", chaine}, {u"AParametres", &SWGSamlParametres}},
        nullptr, {}, SWGSamlAcces,
        SWGSamlAppel([id](T& S, const auto& P) {
          S.SetParametresSaml(id(P[0]), P[1].Texte, P[2]);
          return TValeurSoap();
        })},
       {u"GetUrlFederationMetataClientSaml", {{u"AIdParametres", chaine}}, chaine, {}, SWGSamlAcces,
        SWGSamlAppel([id](T& S, const auto& P) { return TValeurSoap(S.GetUrlFederationMetataClientSaml(id(P[0]))); })},
       {u"GetServeurSamlContacte", {{u"AIdParametres", chaine}}, &SWGSamlStatut, {}, SWGSamlAcces,
        SWGSamlAppel([id](T& S, const auto& P) {
          return TValeurSoap(SWGSamlStatut.Valeurs[size_t(S.GetServeurSamlContacte(id(P[0])))]);
        })},
       {u"VerifierAdresseMetadataSaml", {{u"AIdParametres", chaine}, {u"AAdresseMetadata", chaine}}, &SWGSamlResultat,
        {}, SWGSamlAcces, SWGSamlAppel([](T& S, const auto& P) { return S.VerifierAdresseMetadataSaml(P[1].Texte); })},
       {u"GetFederationMetadataSaml", {{u"AIdParametres", chaine}}, chaine, {}, SWGSamlAcces,
        SWGSamlAppel([](T& S, const auto&) { return TValeurSoap(S.GetFederationMetadataSaml()); })}}};
  return service;
}

} // namespace Quorlin
