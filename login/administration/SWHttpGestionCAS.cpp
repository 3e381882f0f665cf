#include "login/administration/SWHttpGestionCAS.h"

#include "application/MiseAJourFichiers.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/server/CompresseurHttp.h"
#include "login/administration/DelegationsAS.h"
#include "login/administration/SWHttpGestionSaml.h"
#include "platform/rtl/Format.h"
#include "sessions/rights/Droits.h"

#include <algorithm>
#include <memory>

namespace Quorlin {

namespace {

TRef<IAuxSWGestionCAS> CVSWGCASAux;
TRef<IGestionDelegationDAuthentification> CVSWGCASGestion;

// Where the sets of CAS identifiers come from.
constexpr TGUID SWGCASSourceIdentifiants = TGUID::De("{1EA5E584-FD10-4C2E-970C-769F88922141}");

const TPolitiqueAccesSoap SWGCASAcces = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);

const TTypeSoap SWGCASAttribut =
    TTypeSoap::Enumeration(u"TypeAttributUtilisateurCASSvcW", {u"AUC_Login", u"AUC_Categories", u"AUC_Nom",
                                                               u"AUC_Prenom", u"AUC_DateNaissance", u"AUC_CodePostal",
                                                               u"AUC_IdProduit"});
const TTypeSoap SWGCASModePremiereConnexion = TTypeSoap::Enumeration(
    u"TypeModePremiereConnexionCasSvcW",
    {u"MPC_ChercherParIdentite", u"MPC_ChercherParIdProduit", u"MPC_DoubleAuth", u"MPC_RefuserAcces"});
const TTypeSoap SWGCASDestExport = TTypeSoap::Enumeration(u"TypeDestExportCasIdProduitSvcW", {u"DEC_Aucun", u"DEC_Kosmos"});
const TTypeSoap SWGCASCorrespondance = TTypeSoap::Classe(
    u"TCorrespEspaceCategories", {{u"Espace", &TTypesSoap::Entier}, {u"Categories", &TTypesSoap::Chaine}});
const TTypeSoap SWGCASAttributCAS =
    TTypeSoap::Classe(u"TAttributCAS", {{u"Genre", &SWGCASAttribut}, {u"Nom", &TTypesSoap::Chaine}});
const TTypeSoap SWGCASModele = TTypeSoap::Classe(u"TModeleConfigENT", {{u"IDModeleConfig", &TTypesSoap::Cardinal},
                                                                     {u"Libelle", &TTypesSoap::Chaine},
                                                                     {u"Description", &TTypesSoap::Chaine},
                                                                     {u"URLDocumentation", &TTypesSoap::Chaine}});
const TTypeSoap SWGCASCorrespondances = TTypeSoap::Tableau(u"TArrayOfCorrespEspaceCategories", &SWGCASCorrespondance);
const TTypeSoap SWGCASAttributs = TTypeSoap::Tableau(u"TArrayOfAttributCAS", &SWGCASAttributCAS);
const TTypeSoap SWGCASModeles = TTypeSoap::Tableau(u"TArrayOfModeleConfigENT", &SWGCASModele);
const TTypeSoap SWGCASParametres = TTypeSoap::Classe(
    u"TParametresCAS",
    {{u"ConfigStandard", &TTypesSoap::Booleen},      {u"URLServeurCAS", &TTypesSoap::Chaine},
     {u"URLAuthentificationCAS", &TTypesSoap::Chaine}, {u"URLValidationCAS", &TTypesSoap::Chaine},
     {u"Perso_URLLoginCas", &TTypesSoap::Chaine},      {u"Perso_URLValidationCas", &TTypesSoap::Chaine},
     {u"URLClientCAS", &TTypesSoap::Chaine},           {u"AccesDirectAuxEspaces", &TTypesSoap::Booleen},
     {u"AccesDirectToutLeTemps", &TTypesSoap::Booleen}, {u"AccesDirectPasDeReponse", &TTypesSoap::Booleen},
     {u"URLAccesDirect", &TTypesSoap::Chaine},         {u"AccesInviteSansCAS", &TTypesSoap::Booleen},
     {u"URLAccesInviteSansCAS", &TTypesSoap::Chaine},  {u"ActivationLogs", &TTypesSoap::Booleen},
     {u"CorrespondancesEspacesCategories", &SWGCASCorrespondances},
     {u"AttributsCAS", &SWGCASAttributs},              {u"UtiliserAttributLogin", &TTypesSoap::Booleen},
     {u"ModePremiereConnexion", &SWGCASModePremiereConnexion},
     {u"ModelePersonnalise", &TTypesSoap::Booleen},    {u"IDModeleConfig", &TTypesSoap::Cardinal},
     {u"ActiverEmail", &TTypesSoap::Booleen},          {u"AdresseEmail", &TTypesSoap::Chaine}});

// The members of TParametresCAS, in order.
enum SWGCASMembre : size_t {
  mcConfigStandard, mcURLServeurCAS, mcURLAuthentificationCAS, mcURLValidationCAS, mcPersoURLLoginCas,
  mcPersoURLValidationCas, mcURLClientCAS, mcAccesDirectAuxEspaces, mcAccesDirectToutLeTemps,
  mcAccesDirectPasDeReponse, mcURLAccesDirect, mcAccesInviteSansCAS, mcURLAccesInviteSansCAS, mcActivationLogs,
  mcCorrespondances, mcAttributsCAS, mcUtiliserAttributLogin, mcModePremiereConnexion, mcModelePersonnalise,
  mcIDModeleConfig, mcActiverEmail, mcAdresseEmail, mcNombre
};

size_t SWGCASOrdinal(const TTypeSoap& AType, const TValeurSoap& AValeur) {
  const auto it = std::find(AType.Valeurs.begin(), AType.Valeurs.end(), AValeur.Texte);
  if (it == AType.Valeurs.end())
    throw EConvertError(Format(Res(RS_ValeurEnumeration_SS), {AValeur.Texte, AType.Nom}));
  return size_t(it - AType.Valeurs.begin());
}

// "a; b;;a " → a, b: trimmed, no empty piece, each piece once.
std::vector<String> SWGCASCategories(const String& ATexte) {
  std::vector<String> categories;
  size_t debut = 0;
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find(u';', debut);
    if (fin == String::npos) fin = ATexte.size();
    String piece = Trim(ATexte.substr(debut, fin - debut));
    if (!piece.empty() && std::find(categories.begin(), categories.end(), piece) == categories.end())
      categories.push_back(std::move(piece));
    debut = fin + 1;
  }
  return categories;
}

template <class F> TExecutionSoap SWGCASAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWHttpGestionCAS> instance(Nouveau<TSWHttpGestionCAS>());
    return AFonction(*instance, AParametres);
  };
}

} // namespace

TSWHttpGestionCAS::TSWHttpGestionCAS()
    : FAuxSWGestionCAS(CVSWGCASAux), FGestionDelegationDAuthentification(CVSWGCASGestion) {}

void TSWHttpGestionCAS::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSWGCASAux = ADependances->Get<IAuxSWGestionCAS>(false);
  CVSWGCASGestion = ADependances->Get<IGestionDelegationDAuthentification>(false);
}

void TSWHttpGestionCAS::LibererClassVar() {
  CVSWGCASAux = nullptr;
  CVSWGCASGestion = nullptr;
}

void TSWHttpGestionCAS::Charger(const TGUID& AIdParametres, TypeParamAuthCas& AParam, String& ANom) {
  TRef<IParametresDelegationAuthentificationCAS> cas = Supports<IParametresDelegationAuthentificationCAS>(
      FGestionDelegationDAuthentification->GetParametresParId(TypeDelegationAuthentification::daCAS, AIdParametres));
  if (cas) {
    AParam = cas->GetParamAuthCas();
    ANom = cas->GetNom();
  } else {
    AParam = TypeParamAuthCas();
    ANom.clear();
  }
}

void TSWHttpGestionCAS::Stocker(const TGUID& AIdParametres, const TypeParamAuthCas& AParam, const String& ANom) {
  TRef<IParametresDelegationAuthentificationCAS> cas = Supports<IParametresDelegationAuthentificationCAS>(
      FGestionDelegationDAuthentification->GetParametresParId(TypeDelegationAuthentification::daCAS, AIdParametres));
  if (!cas) return;
  cas->SetParamAuthCas(AParam);
  cas->SetNom(ANom);
  FGestionDelegationDAuthentification->SetParametresDelegation(cas.Get());
}

TValeurSoap TSWHttpGestionCAS::VersSoap(const TGUID& AIdParametres, const TypeParamAuthCas& AParam) {
  const String publique = FAuxSWGestionCAS->GetUrlPublique(AIdParametres);
  TValeurSoap correspondances = TValeurSoap::Objet({});
  for (const TCorrespEspaceCategories& c : FAuxSWGestionCAS->GetCorrespondancesEspacesCategories(AParam))
    correspondances.Fils.push_back(TValeurSoap::Objet({ValeurSoap(c.Espace), TValeurSoap(c.Categories)}));
  TValeurSoap attributs = TValeurSoap::Objet({});
  for (size_t i = 0; i < SWGCASAttribut.Valeurs.size(); ++i)
    attributs.Fils.push_back(
        TValeurSoap::Objet({TValeurSoap(SWGCASAttribut.Valeurs[i]), TValeurSoap(AParam.NomsAttributs[i])}));
  std::vector<TValeurSoap> m(mcNombre);
  m[mcConfigStandard] = ValeurSoap(AParam.ConfigStandard);
  m[mcURLServeurCAS] = TValeurSoap(AParam.UrlServeurCas);
  m[mcURLAuthentificationCAS] = TValeurSoap(AParam.GetUrlAuthServeurCas(publique, u"/"));
  m[mcURLValidationCAS] = TValeurSoap(AParam.GetUrlValidServeurCas(publique, u"/", u"/samlValidate?TARGET=", u""));
  m[mcPersoURLLoginCas] = TValeurSoap(AParam.UrlLoginCas);
  m[mcPersoURLValidationCas] = TValeurSoap(AParam.UrlValidationCas);
  m[mcURLClientCAS] = TValeurSoap(TypeParamAuthCas::GetConfigServeurCas(publique));
  m[mcAccesDirectAuxEspaces] = ValeurSoap(AParam.LoginDirect);
  m[mcAccesDirectToutLeTemps] = ValeurSoap(AParam.DirectToutLeTemps);
  m[mcAccesDirectPasDeReponse] = ValeurSoap(AParam.DirectPasDeReponse);
  m[mcURLAccesDirect] = TValeurSoap(TypeParamAuthCas::GetUrlLoginDirect(publique));
  m[mcAccesInviteSansCAS] = ValeurSoap(AParam.AccesInviteSansCAS);
  m[mcURLAccesInviteSansCAS] = TValeurSoap(FAuxSWGestionCAS->GetUrlAccesInviteSansCAS());
  m[mcActivationLogs] = ValeurSoap(true);
  m[mcCorrespondances] = std::move(correspondances);
  m[mcAttributsCAS] = std::move(attributs);
  m[mcUtiliserAttributLogin] = ValeurSoap(AParam.UtiliserAttributLogin);
  m[mcModePremiereConnexion] = TValeurSoap(SWGCASModePremiereConnexion.Valeurs.at(size_t(AParam.ModePremiereConnexion)));
  m[mcModelePersonnalise] = ValeurSoap(AParam.ModelePersonnalisee);
  m[mcIDModeleConfig] = ValeurSoap(AParam.IDModeleConfig);
  m[mcActiverEmail] = ValeurSoap(AParam.ActiverEMail);
  m[mcAdresseEmail] = TValeurSoap(AParam.AdresseEMail);
  return TValeurSoap::Objet(std::move(m));
}

void TSWHttpGestionCAS::DepuisSoap(const TValeurSoap& AValeur, TypeParamAuthCas& AParam) {
  const auto& m = AValeur.Fils;
  if (m.size() != mcNombre)
    throw EConvertError(Format(Res(RS_ValeurInvalide_SS), {String(), String(u"AParametresCAS")}));
  VerifierAdresseHttpsDelegation(m[mcURLServeurCAS].Texte);
  VerifierAdresseHttpsDelegation(m[mcPersoURLValidationCas].Texte);
  AParam.ConfigStandard = BooleenSoap(m[mcConfigStandard]);
  AParam.UrlServeurCas = m[mcURLServeurCAS].Texte;
  AParam.UrlLoginCas = m[mcPersoURLLoginCas].Texte;
  AParam.UrlValidationCas = m[mcPersoURLValidationCas].Texte;
  AParam.LoginDirect = BooleenSoap(m[mcAccesDirectAuxEspaces]);
  AParam.DirectToutLeTemps = BooleenSoap(m[mcAccesDirectToutLeTemps]);
  AParam.DirectPasDeReponse = BooleenSoap(m[mcAccesDirectPasDeReponse]);
  AParam.AccesInviteSansCAS = BooleenSoap(m[mcAccesInviteSansCAS]);
  for (const TValeurSoap& c : m[mcCorrespondances].Fils)
    AParam.Filtres(FAuxSWGestionCAS->GetProfilEspace(EntierSoap(c.Fils.at(0)))) = SWGCASCategories(c.Fils.at(1).Texte);
  for (const TValeurSoap& a : m[mcAttributsCAS].Fils)
    AParam.NomsAttributs[SWGCASOrdinal(SWGCASAttribut, a.Fils.at(0))] = a.Fils.at(1).Texte;
  AParam.UtiliserAttributLogin = BooleenSoap(m[mcUtiliserAttributLogin]);
  AParam.ModePremiereConnexion =
      TypeModePremiereConnexion(SWGCASOrdinal(SWGCASModePremiereConnexion, m[mcModePremiereConnexion]));
  AParam.ModelePersonnalisee = BooleenSoap(m[mcModelePersonnalise]);
  AParam.IDModeleConfig = CardinalSoap(m[mcIDModeleConfig]);
  AParam.ActiverEMail = BooleenSoap(m[mcActiverEmail]);
  AParam.AdresseEMail = m[mcAdresseEmail].Texte;
}

TValeurSoap TSWHttpGestionCAS::GetParametresCAS(const TGUID& AIdParametres) {
  TypeParamAuthCas param;
  String nom;
  Charger(AIdParametres, param, nom);
  return VersSoap(AIdParametres, param);
}

TValeurSoap TSWHttpGestionCAS::InitialiserParametresCASPourCreation() {
  return VersSoap(TGUID::Vide(), TypeParamAuthCas());
}

TGUID TSWHttpGestionCAS::CreerParametresCAS(const String& ANom, const TValeurSoap& AParametresCAS) {
  TypeParamAuthCas param;
  DepuisSoap(AParametresCAS, param);
  TRef<IParametresDelegationAuthentification> nouveaux = FGestionDelegationDAuthentification->CreerParametres(
      TypeDelegationAuthentification::daCAS, TGUID::Nouveau(), ANom, SWGCASSourceIdentifiants,
      FGestionDelegationDAuthentification->GetUrlPubliqueModele(TypeDelegationAuthentification::daCAS));
  TRef<IParametresDelegationAuthentificationCAS> cas = Supports<IParametresDelegationAuthentificationCAS>(nouveaux);
  if (!cas) throw Exception(Res(RS_MauvaisIdentifiantParametre));
  cas->SetParamAuthCas(param);
  return FGestionDelegationDAuthentification->AjouterParametres(cas.Get(), false);
}

void TSWHttpGestionCAS::SetParametresCAS(const TGUID& AIdParametres, const String& ANom,
                                         const TValeurSoap& AParametresCAS) {
  TypeParamAuthCas param;
  String nom;
  Charger(AIdParametres, param, nom);
  DepuisSoap(AParametresCAS, param);
  Stocker(AIdParametres, param, ANom);
  FAuxSWGestionCAS->SurParametresCASModifies(AIdParametres);
}

TValeurSoap TSWHttpGestionCAS::GetModelesConfigENT(const TGUID& AIdParametres) {
  TValeurSoap modeles = TValeurSoap::Objet({});
  for (const TModeleConfigENT& m : FAuxSWGestionCAS->GetModelesConfigENT(AIdParametres))
    modeles.Fils.push_back(TValeurSoap::Objet(
        {ValeurSoap(m.IDModeleConfig), TValeurSoap(m.Libelle), TValeurSoap(m.Description), TValeurSoap(m.URLDocumentation)}));
  return modeles;
}

void TSWHttpGestionCAS::AppliquerModeleConfigENT(const TGUID& AIdParametres, uint32_t AIdModele) {
  FAuxSWGestionCAS->AppliquerModeleConfigENT(AIdParametres, AIdModele);
}

TValeurSoap TSWHttpGestionCAS::GetModeleConfigCAS(const TGUID& AIdParametres, uint32_t AIdModele) {
  return VersSoap(AIdParametres, FAuxSWGestionCAS->GetModeleConfigCAS(AIdParametres, AIdModele));
}

void TSWHttpGestionCAS::MAJModelesConfigENT() { FAuxSWGestionCAS->MAJModelesConfigENT(); }

void TSWHttpGestionCAS::SetURLServeurCAS(const TGUID& AIdParametres, const String& AURLServeurCAS) {
  const String url = TFiltreFailleXSS::FiltrerURL(AURLServeurCAS, u"");
  VerifierAdresseHttpsDelegation(url);
  TypeParamAuthCas param;
  String nom;
  Charger(AIdParametres, param, nom);
  if (param.UrlServeurCas == url) return;
  param.UrlServeurCas = url;
  Stocker(AIdParametres, param, nom);
  FAuxSWGestionCAS->SurParametresCASModifies(AIdParametres);
}

const TServiceSoap& TSWHttpGestionCAS::Description() {
  using T = TSWHttpGestionCAS;
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  const TTypeSoap* cardinal = &TTypesSoap::Cardinal;
  auto rien = [](auto AAction) {
    return SWGCASAppel([AAction](T& S, const std::vector<TValeurSoap>& P) {
      AAction(S, P);
      return TValeurSoap();
    });
  };
  auto id = [](const TValeurSoap& AValeur) { return TGUID::DepuisChaine(AValeur.Texte); };
  static const TServiceSoap service{
      u"GestionCAS",
      u"GestionCAS",
      {&SWGCASAttribut, &SWGCASModePremiereConnexion, &SWGCASDestExport, &SWGCASCorrespondance, &SWGCASAttributCAS,
       &SWGCASModele, &SWGCASCorrespondances, &SWGCASAttributs, &SWGCASModeles, &SWGCASParametres},
      {{u"GetParametresCAS", {{u"AIdParametres", chaine}}, &SWGCASParametres, {}, SWGCASAcces,
        SWGCASAppel([id](T& S, const auto& P) { return S.GetParametresCAS(id(P[0])); })},
       {u"InitialiserParametresCASPourCreation", {}, &SWGCASParametres, {}, SWGCASAcces,
        SWGCASAppel([](T& S, const auto&) { return S.InitialiserParametresCASPourCreation(); })},
       {u"CreerParametresCAS", {{u"ANom", chaine}, {u"AParametresCAS", &SWGCASParametres}}, chaine, {}, SWGCASAcces,
        SWGCASAppel([](T& S, const auto& P) { return TValeurSoap(S.CreerParametresCAS(P[0].Texte, P[1]).EnChaine()); })},
       {u"SetParametresCAS",
        {{u"AIdParametres", chaine}, {u"ANom", chaine}, {u"AParametresCAS", &SWGCASParametres}}, nullptr, {},
        SWGCASAcces, rien([id](T& S, const auto& P) { S.SetParametresCAS(id(P[0]), P[1].Texte, P[2]); })},
       {u"GetModelesConfigENT", {{u"AIdParametres", chaine}}, &SWGCASModeles, {}, SWGCASAcces,
        SWGCASAppel([id](T& S, const auto& P) { return S.GetModelesConfigENT(id(P[0])); })},
       {u"AppliquerModeleConfigENT", {{u"AIdParametres", chaine}, {u"AIdModele", cardinal}}, nullptr, {},
        SWGCASAcces, rien([id](T& S, const auto& P) { S.AppliquerModeleConfigENT(id(P[0]), CardinalSoap(P[1])); })},
       {u"GetModeleConfigCAS", {{u"AIdParametres", chaine}, {u"AIdModele", cardinal}}, &SWGCASParametres, {},
        SWGCASAcces,
        SWGCASAppel([id](T& S, const auto& P) { return S.GetModeleConfigCAS(id(P[0]), CardinalSoap(P[1])); })},
       {u"MAJModelesConfigENT", {}, nullptr, {}, SWGCASAcces, rien([](T& S, const auto&) { S.MAJModelesConfigENT(); })},
       {u"SetURLServeurCAS", {{u"AIdParametres", chaine}, {u"AURLServeurCAS", chaine}}, nullptr, {}, SWGCASAcces,
        rien([id](T& S, const auto& P) { S.SetURLServeurCAS(id(P[0]), P[1].Texte); })}}};
  return service;
}

} // namespace Quorlin
