#include "login/administration/SWHttpGestionWsFed.h"

#include "login/administration/DelegationsAS.h"
#include "application/MiseAJourFichiers.h"
#include "foundation/DictionnaireExtensions.h"
#include "login/administration/SWHttpGestionSaml.h"
#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "platform/rtl/Format.h"
#include "sessions/rights/Droits.h"

#include <algorithm>
#include <memory>

namespace Quorlin {

namespace {

TRef<IGestionDelegationDAuthentification> CVSWGWsFedGestion;
TRef<IAuxSWGestionWsFed> CVSWGWsFedAux;
TRef<IVerificateurMetadata> CVSWGWsFedVerificateur;

// Where the sets of WS-Federation identifiers come from.
constexpr TGUID SWGWsFedSourceIdentifiants = TGUID::De("{BFF141AD-E178-4144-A321-F3EA162CEF4C}");

const TPolitiqueAccesSoap SWGWsFedAcces = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);

const TTypeSoap SWGWsFedAttribut = TTypeSoap::Enumeration(
    u"TypeAttributUtilisateurWsFedSvcW", {u"Auwf_IdentifiantUnique", u"Auwf_Nom", u"Auwf_Prenom",
                                         u"Auwf_DateNaissance", u"Auwf_CodePostal", u"Auwf_Groupe"});
const TTypeSoap SWGWsFedStatut = TTypeSoap::Enumeration(
    u"TypeStatutContactServeurSvcW", {u"Scs_Inconnu", u"Scs_Contacte", u"Scs_EnCours", u"Scs_Erreur"});
const TTypeSoap SWGWsFedProfil = TTypeSoap::Enumeration(
    u"TypeProfilUtilisateurSvcW", {u"Pu_Inconnu", u"Pu_Professeurs", u"Pu_Eleves", u"Pu_Parents", u"Pu_MaitresDeStage",
                                  u"Pu_Inspecteurs", u"Pu_PersonnelsAdministratifs", u"Pu_PersonnelsTechniques"});
const TTypeSoap SWGWsFedCorrespondance = TTypeSoap::Classe(
    u"TCorrespondanceAttributNamespce", {{u"Attribut", &SWGWsFedAttribut}, {u"Namespace", &TTypesSoap::Chaine}});
const TTypeSoap SWGWsFedClaim =
    TTypeSoap::Classe(u"TClaim", {{u"Uri", &TTypesSoap::Chaine}, {u"Description", &TTypesSoap::Chaine}});
const TTypeSoap SWGWsFedProfilGroupes = TTypeSoap::Classe(
    u"TCorrespProfilsUtilisateurGroupes", {{u"ProfilUtilisateur", &SWGWsFedProfil}, {u"Groupes", &TTypesSoap::Chaine}});
const TTypeSoap SWGWsFedCorrespondances = TTypeSoap::Tableau(u"TArrayOfCorrespondances", &SWGWsFedCorrespondance);
const TTypeSoap SWGWsFedClaims = TTypeSoap::Tableau(u"TArrayOfClaims", &SWGWsFedClaim);
const TTypeSoap SWGWsFedProfilsGroupes =
    TTypeSoap::Tableau(u"TArrayOfCorrespProfilsUtilisateurGroupes", &SWGWsFedProfilGroupes);
const TTypeSoap SWGWsFedParametres =
    TTypeSoap::Classe(u"TParametresWsFed", {{u"UrlMetadataServeur", &TTypesSoap::Chaine},
                                           {u"RevendicationsDisponibles", &SWGWsFedClaims},
                                           {u"CorrespondancesRevendications", &SWGWsFedCorrespondances},
                                           {u"RechercheParIdentite", &TTypesSoap::Booleen},
                                           {u"CorrespondancesProfilsUtilisateurGroupes", &SWGWsFedProfilsGroupes},
                                           {u"AccesDirectAuxEspaces", &TTypesSoap::Booleen},
                                           {u"AccesDirectToutLeTemps", &TTypesSoap::Booleen},
                                           {u"AccesDirectPasDeReponse", &TTypesSoap::Booleen},
                                           {u"URLAccesDirect", &TTypesSoap::Chaine},
                                           {u"AccesInviteSansWsFed", &TTypesSoap::Booleen},
                                           {u"URLAccesInviteSansWsFed", &TTypesSoap::Chaine},
                                           {u"UrlPublique", &TTypesSoap::Chaine},
                                           {u"UseEntityIdForce", &TTypesSoap::Booleen},
                                           {u"UrlLogin", &TTypesSoap::Chaine}});
const TTypeSoap SWGWsFedResultat = TTypeSoap::Classe(
    u"TResultatInterrogationMetadata", {{u"StatutContactServeur", &SWGWsFedStatut}, {u"Parametres", &SWGWsFedParametres}});

enum SWGWsFedMembre : size_t {
  mwUrlMetadataServeur, mwRevendications, mwCorrespondances, mwRechercheParIdentite, mwProfilsGroupes,
  mwAccesDirectAuxEspaces, mwAccesDirectToutLeTemps, mwAccesDirectPasDeReponse, mwURLAccesDirect,
  mwAccesInviteSansWsFed, mwURLAccesInviteSansWsFed, mwUrlPublique, mwUseEntityIdForce, mwUrlLogin, mwNombre
};

size_t SWGWsFedOrdinal(const TTypeSoap& AType, const TValeurSoap& AValeur, const String& AMessage) {
  const auto it = std::find(AType.Valeurs.begin(), AType.Valeurs.end(), AValeur.Texte);
  if (it == AType.Valeurs.end()) throw Exception(Format(AMessage, {AValeur.Texte}));
  return size_t(it - AType.Valeurs.begin());
}

template <class F> TExecutionSoap SWGWsFedAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWHttpGestionWsFed> instance(Nouveau<TSWHttpGestionWsFed>());
    return AFonction(*instance, AParametres);
  };
}

} // namespace

TSWHttpGestionWsFed::TSWHttpGestionWsFed()
    : FGestionDelegation(CVSWGWsFedGestion), FAuxSWGestionWsFed(CVSWGWsFedAux), FVerificateurMetadata(CVSWGWsFedVerificateur) {}

void TSWHttpGestionWsFed::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSWGWsFedGestion = ADependances->Get<IGestionDelegationDAuthentification>(false);
  CVSWGWsFedAux = ADependances->Get<IAuxSWGestionWsFed>(false);
  CVSWGWsFedVerificateur = ADependances->Get<IVerificateurMetadata>(false);
}

void TSWHttpGestionWsFed::LibererClassVar() {
  CVSWGWsFedGestion = nullptr;
  CVSWGWsFedAux = nullptr;
  CVSWGWsFedVerificateur = nullptr;
}

TRef<IParametresDelegationAuthentificationWsFed> TSWHttpGestionWsFed::Parametres(const TGUID& AIdParametres,
                                                                                 bool AExiste) {
  TRef<IParametresDelegationAuthentificationWsFed> wsFed = Supports<IParametresDelegationAuthentificationWsFed>(
      FGestionDelegation->GetParametresParId(TypeDelegationAuthentification::daWsFed, AIdParametres));
  if (!wsFed && AExiste) throw Exception(Res(RS_MauvaisIdentifiantParametre));
  return wsFed;
}

void TSWHttpGestionWsFed::Charger(const TGUID& AIdParametres, TypeParamAuthWsFed& AParam, bool& AEntityIdForce) {
  TRef<IParametresDelegationAuthentificationWsFed> wsFed = Parametres(AIdParametres, false);
  AParam = wsFed ? wsFed->GetParamAuthWsFed() : TypeParamAuthWsFed();
  AEntityIdForce = wsFed && !wsFed->GetEntityIdForce().empty();
}

TValeurSoap TSWHttpGestionWsFed::VersSoap(const TGUID& AIdParametres, const TypeParamAuthWsFed& AParam,
                                          bool AEntityIdForce) {
  const String publique = FAuxSWGestionWsFed->GetUrlPublique(AIdParametres);
  TValeurSoap claims = TValeurSoap::Objet({});
  for (const TypeClaim& c : AParam.Claims)
    claims.Fils.push_back(TValeurSoap::Objet({TValeurSoap(c.Uri), TValeurSoap(c.Description)}));
  TValeurSoap correspondances = TValeurSoap::Objet({});
  for (size_t i = 0; i < AParam.NamespacesAttributs.size(); ++i)
    if (!AParam.NamespacesAttributs[i].empty())
      correspondances.Fils.push_back(
          TValeurSoap::Objet({TValeurSoap(SWGWsFedAttribut.Valeurs[i]), TValeurSoap(AParam.NamespacesAttributs[i])}));
  TValeurSoap profils = TValeurSoap::Objet({});
  for (const TCorrespProfilsUtilisateurGroupes& c : FAuxSWGestionWsFed->GetCorrespondancesProfilsGroupes(AParam))
    profils.Fils.push_back(TValeurSoap::Objet(
        {TValeurSoap(SWGWsFedProfil.Valeurs.at(size_t(c.ProfilUtilisateur))), TValeurSoap(c.Groupes)}));
  std::vector<TValeurSoap> m(mwNombre);
  m[mwUrlMetadataServeur] = TValeurSoap(AParam.URLMetadataServeur);
  m[mwRevendications] = std::move(claims);
  m[mwCorrespondances] = std::move(correspondances);
  m[mwRechercheParIdentite] = ValeurSoap(AParam.RechercheParIdentite);
  m[mwProfilsGroupes] = std::move(profils);
  m[mwAccesDirectAuxEspaces] = ValeurSoap(AParam.LoginDirect);
  m[mwAccesDirectToutLeTemps] = ValeurSoap(AParam.DirectToutLeTemps);
  m[mwAccesDirectPasDeReponse] = ValeurSoap(AParam.DirectPasDeReponse);
  m[mwURLAccesDirect] = TValeurSoap(TypeParamAuthWsFed::GetUrlLoginDirect(publique));
  m[mwAccesInviteSansWsFed] = ValeurSoap(AParam.AccesInviteSansWsFed);
  m[mwURLAccesInviteSansWsFed] = TValeurSoap(FAuxSWGestionWsFed->GetUrlAccesInviteSansWsFed());
  m[mwUrlPublique] = TValeurSoap(publique);
  m[mwUseEntityIdForce] = ValeurSoap(AEntityIdForce);
  m[mwUrlLogin] = TValeurSoap(AParam.UrlLogin);
  return TValeurSoap::Objet(std::move(m));
}

void TSWHttpGestionWsFed::DepuisSoap(const TValeurSoap& AValeur, TypeParamAuthWsFed& AParam) {
  const auto& m = AValeur.Fils;
  if (m.size() != mwNombre)
    throw EConvertError(Format(Res(RS_ValeurInvalide_SS), {String(), String(u"AParametres")}));
  AParam.URLMetadataServeur = m[mwUrlMetadataServeur].Texte;
  for (const TValeurSoap& c : m[mwCorrespondances].Fils)
    AParam.NamespacesAttributs[SWGWsFedOrdinal(SWGWsFedAttribut, c.Fils.at(0), Res(RS_AttributWsFedInconnu_S))] =
        c.Fils.at(1).Texte;
  AParam.RechercheParIdentite = BooleenSoap(m[mwRechercheParIdentite]);
  for (const TValeurSoap& c : m[mwProfilsGroupes].Fils)
    AParam.FiltresGroupes[SWGWsFedOrdinal(SWGWsFedProfil, c.Fils.at(0), Res(RS_ProfilUtilisateurInconnu_S))] =
        ValeursSeparees(c.Fils.at(1).Texte);
  AParam.LoginDirect = BooleenSoap(m[mwAccesDirectAuxEspaces]);
  AParam.DirectToutLeTemps = BooleenSoap(m[mwAccesDirectToutLeTemps]);
  AParam.DirectPasDeReponse = BooleenSoap(m[mwAccesDirectPasDeReponse]);
}

TValeurSoap TSWHttpGestionWsFed::GetParametresWsFed(const TGUID& AIdParametres) {
  TypeParamAuthWsFed param;
  bool force = false;
  Charger(AIdParametres, param, force);
  return VersSoap(AIdParametres, param, force);
}

TValeurSoap TSWHttpGestionWsFed::InitialiserParametresWsFedPourCreation() {
  return VersSoap(TGUID::Vide(), TypeParamAuthWsFed(), false);
}

TGUID TSWHttpGestionWsFed::CreerParametresWsFed(const String& ANom, const TValeurSoap& AParametres) {
  TypeParamAuthWsFed param;
  DepuisSoap(AParametres, param);
  TRef<IParametresDelegationAuthentificationWsFed> wsFed =
      Supports<IParametresDelegationAuthentificationWsFed>(FGestionDelegation->CreerParametres(
          TypeDelegationAuthentification::daWsFed, TGUID::Nouveau(), ANom, SWGWsFedSourceIdentifiants,
          FGestionDelegation->GetUrlPubliqueModele(TypeDelegationAuthentification::daWsFed)));
  if (!wsFed) throw Exception(Res(RS_MauvaisIdentifiantParametre));
  wsFed->SetParamAuthWsFed(param);
  wsFed->ForcerEntityId(BooleenSoap(AParametres.Fils[mwUseEntityIdForce]) ? FGestionDelegation->GenererEntityId()
                                                                          : String());
  return FGestionDelegation->AjouterParametres(wsFed.Get(), false);
}

void TSWHttpGestionWsFed::SetParametresWsFed(const TGUID& AIdParametres, const String& ANom,
                                             const TValeurSoap& AParametres) {
  TRef<IParametresDelegationAuthentificationWsFed> wsFed = Parametres(AIdParametres, true);
  TypeParamAuthWsFed param = wsFed->GetParamAuthWsFed();
  DepuisSoap(AParametres, param);
  wsFed->SetNom(ANom);
  wsFed->SetParamAuthWsFed(param);
  const bool voulu = BooleenSoap(AParametres.Fils[mwUseEntityIdForce]);
  const bool force = !wsFed->GetEntityIdForce().empty();
  if (voulu && !force) wsFed->ForcerEntityId(FGestionDelegation->GenererEntityId());
  else if (!voulu && force) wsFed->ForcerEntityId(String());
  FGestionDelegation->SetParametresDelegation(wsFed.Get());
}

String TSWHttpGestionWsFed::GetUrlFederationMetataClient(const TGUID& AIdParametres) {
  return TypeParamAuthWsFed::GetUrlFederationMetadata(FAuxSWGestionWsFed->GetUrlPublique(AIdParametres));
}

TypeStatutContactServeur TSWHttpGestionWsFed::GetServeurWsFedContacte(const TGUID& AIdParametres) {
  const TypeStatutContactServeur statut = Parametres(AIdParametres, true)->GetStatutContactServeur();
  if (size_t(statut) >= SWGWsFedStatut.Valeurs.size()) throw Exception(Res(RS_StatutContactServeurIndefini));
  return statut;
}

TValeurSoap TSWHttpGestionWsFed::VerifierAdresseMetadata(const TGUID& AIdParametres, const String& AAdresseMetadata) {
  VerifierAdresseHttpsObligatoire(AAdresseMetadata);
  TValeurSoap statut(SWGWsFedStatut.Valeurs[size_t(TypeStatutContactServeur::scs_EnCours)]);
  TValeurSoap parametres = TValeurSoap::Vide();
  bool succes = false;
  String fichier;
  if (FVerificateurMetadata->VerifierMetadata(AAdresseMetadata, succes, fichier)) {
    if (succes) {
      const TResultatInterpretationWsFed lu = TInterpreteurMetadataWsFed::Interpreter(fichier, u"url");
      statut = TValeurSoap(SWGWsFedStatut.Valeurs[size_t(TypeStatutContactServeur::scs_Contacte)]);
      parametres = VersSoap(AIdParametres, lu.ParamAuthWsFed, false);
    } else {
      statut = TValeurSoap(SWGWsFedStatut.Valeurs[size_t(TypeStatutContactServeur::scs_Erreur)]);
    }
  }
  return TValeurSoap::Objet({std::move(statut), std::move(parametres)});
}

String TSWHttpGestionWsFed::GetFederationMetadata(const TGUID& AIdParametres) {
  TRef<IDelegationAuthentificationWsFed> delegation = Supports<IDelegationAuthentificationWsFed>(
      FGestionDelegation->GetDelegationParametres(TypeDelegationClient::dcLourd, TypeDelegationAuthentification::daWsFed,
                                                  AIdParametres));
  return delegation ? delegation->GetFederationMetadata() : String();
}

void TSWHttpGestionWsFed::SetEntityIdForce(const TGUID& AIdParametres, const String& AEntityIdForce) {
  Parametres(AIdParametres, true)->ForcerEntityId(AEntityIdForce);
  FGestionDelegation->SetGereEntityIdForce(true);
}

const TServiceSoap& TSWHttpGestionWsFed::Description() {
  using T = TSWHttpGestionWsFed;
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  auto id = [](const TValeurSoap& AValeur) { return TGUID::DepuisChaine(AValeur.Texte); };
  auto statut = [](TypeStatutContactServeur AStatut) { return TValeurSoap(SWGWsFedStatut.Valeurs[size_t(AStatut)]); };
  static const TServiceSoap service{
      u"GestionWsFed",
      u"GestionWsFed",
      {&SWGWsFedAttribut, &SWGWsFedStatut, &SWGWsFedProfil, &SWGWsFedCorrespondance, &SWGWsFedClaim,
       &SWGWsFedProfilGroupes, &SWGWsFedCorrespondances, &SWGWsFedClaims, &SWGWsFedProfilsGroupes,
       &SWGWsFedParametres, &SWGWsFedResultat},
      {{u"GetParametresWsFed", {{u"AIdParametres", chaine}}, &SWGWsFedParametres, {}, SWGWsFedAcces,
        SWGWsFedAppel([id](T& S, const auto& P) { return S.GetParametresWsFed(id(P[0])); })},
       {u"InitialiserParametresWsFedPourCreation", {}, &SWGWsFedParametres, {}, SWGWsFedAcces,
        SWGWsFedAppel([](T& S, const auto&) { return S.InitialiserParametresWsFedPourCreation(); })},
       {u"CreerParametresWsFed", {{u"ANom", chaine}, {u"AParametres", &SWGWsFedParametres}}, chaine, {}, SWGWsFedAcces,
        SWGWsFedAppel(
            [](T& S, const auto& P) { return TValeurSoap(S.CreerParametresWsFed(P[0].Texte, P[1]).EnChaine()); })},
       {u"SetParametresWsFed",
        {{u"AIdParametres", chaine}, {u"ANom", chaine}, {u"AParametres", &SWGWsFedParametres}}, nullptr, {},
        SWGWsFedAcces,
        SWGWsFedAppel([id](T& S, const auto& P) {
          S.SetParametresWsFed(id(P[0]), P[1].Texte, P[2]);
          return TValeurSoap();
        })},
       {u"GetUrlFederationMetataClient", {{u"AIdParametres", chaine}}, chaine, {}, SWGWsFedAcces,
        SWGWsFedAppel([id](T& S, const auto& P) { return TValeurSoap(S.GetUrlFederationMetataClient(id(P[0]))); })},
       {u"GetServeurWsFedContacte", {{u"AIdParametres", chaine}}, &SWGWsFedStatut, {}, SWGWsFedAcces,
        SWGWsFedAppel([id, statut](T& S, const auto& P) { return statut(S.GetServeurWsFedContacte(id(P[0]))); })},
       {u"VerifierAdresseMetadata", {{u"AIdParametres", chaine}, {u"AAdresseMetadata", chaine}}, &SWGWsFedResultat,
        {}, SWGWsFedAcces,
        SWGWsFedAppel([id](T& S, const auto& P) { return S.VerifierAdresseMetadata(id(P[0]), P[1].Texte); })},
       {u"GetFederationMetadata", {{u"AIdParametres", chaine}}, chaine, {}, SWGWsFedAcces,
        SWGWsFedAppel([id](T& S, const auto& P) { return TValeurSoap(S.GetFederationMetadata(id(P[0]))); })},
       {u"SetEntityIdForce", {{u"AIdParametres", chaine}, {u"AEntityIdForce", chaine}}, nullptr, {}, SWGWsFedAcces,
        SWGWsFedAppel([id](T& S, const auto& P) {
          S.SetEntityIdForce(id(P[0]), P[1].Texte);
          return TValeurSoap();
        })}}};
  return service;
}

} // namespace Quorlin
