#include "login/administration/SWGestionDelegationsAuthentification.h"

#include "foundation/DictionnaireExtensions.h"
#include "foundation/EntitesSgml.h"
#include "login/administration/SWHttpGestionCAS.h"
#include "login/administration/SWHttpGestionSaml.h"
#include "login/administration/SWHttpGestionWsFed.h"
#include "platform/rtl/Format.h"
#include "sessions/rights/Droits.h"

#include <algorithm>
#include <memory>

namespace Quorlin {

namespace {

TRef<IGestionDelegationDAuthentification> CVSWGDAGestion;
TRef<IAuxSWGestionDelegationsAuthentification> CVSWGDAAux;

// Every operation is the server administrators'.
const TPolitiqueAccesSoap SWGDAAcces = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);

const TTypeSoap SWGDATypeDelegation = TTypeSoap::Enumeration(
    u"TypeDelegationAuthentificationSvcW", {u"DA_Aucune", u"DA_Cas", u"DA_WsFed", u"DA_EduConnect", u"DA_Saml"});
const TTypeSoap SWGDATypeModeDeLogin =
    TTypeSoap::Enumeration(u"TypeModeDeLoginSvcW", {u"ML_Administratif", u"ML_Enseignant", u"ML_DodOzezavod"});
const TTypeSoap SWGDAModes = TTypeSoap::Tableau(u"TArrayOfModesDeLogin", &SWGDATypeModeDeLogin);
const TTypeSoap SWGDAEspaces = TTypeSoap::Tableau(u"TArrayEspacesDA", &TTypesSoap::Entier);
const TTypeSoap SWGDADescriptionParametres =
    TTypeSoap::Classe(u"TDescriptionParametresDelegation", {{u"IdParametres", &TTypesSoap::Chaine},
                                                           {u"Nom", &TTypesSoap::Chaine},
                                                           {u"Actif", &TTypesSoap::Booleen},
                                                           {u"ModesDeLogin", &SWGDAModes},
                                                           {u"Espaces", &SWGDAEspaces}});
const TTypeSoap SWGDATableauDescriptionParametres =
    TTypeSoap::Tableau(u"TArrayOfDescriptionParametres", &SWGDADescriptionParametres);
const TTypeSoap SWGDADescriptionDelegations =
    TTypeSoap::Classe(u"TDescriptionDelegations", {{u"Protocole", &SWGDATypeDelegation},
                                                  {u"ModesDeLoginAutorises", &SWGDAModes},
                                                  {u"EspacesAutorises", &SWGDAEspaces},
                                                  {u"MultiInstanceAutorise", &TTypesSoap::Booleen},
                                                  {u"Parametres", &SWGDATableauDescriptionParametres}});
const TTypeSoap SWGDATableauDescriptionDelegations =
    TTypeSoap::Tableau(u"TArrayOfDescriptionDelegations", &SWGDADescriptionDelegations);
const TTypeSoap SWGDAAffectationMode = TTypeSoap::Classe(
    u"TAffectationModeDeLogin", {{u"Delegation", &SWGDATypeDelegation}, {u"ModesDeLogin", &SWGDAModes}});
const TTypeSoap SWGDAAffectationEspace =
    TTypeSoap::Classe(u"TAffectationEspace", {{u"Delegation", &SWGDATypeDelegation}, {u"Espaces", &SWGDAEspaces}});
const TTypeSoap SWGDATableauAffectationsMode =
    TTypeSoap::Tableau(u"TArrayOfAffectationsModeDeLogin", &SWGDAAffectationMode);
const TTypeSoap SWGDATableauAffectationsEspace =
    TTypeSoap::Tableau(u"TArrayOfAffectationsEspace", &SWGDAAffectationEspace);

// The protocols the affectations list, in this order.
constexpr TypeDelegationAuthentification SWGDAProtocoles[] = {
    TypeDelegationAuthentification::daCAS, TypeDelegationAuthentification::daWsFed,
    TypeDelegationAuthentification::daEduConnect, TypeDelegationAuthentification::daSAML};

int32_t SWGDAOrdinal(const TTypeSoap& AType, const TValeurSoap& AValeur) {
  const auto it = std::find(AType.Valeurs.begin(), AType.Valeurs.end(), AValeur.Texte);
  return it == AType.Valeurs.end() ? -1 : int32_t(it - AType.Valeurs.begin());
}

TypeDelegationAuthentification SWGDADelegation(const TValeurSoap& AValeur) {
  const int32_t ordinal = SWGDAOrdinal(SWGDATypeDelegation, AValeur);
  if (ordinal < 0 || ordinal > int32_t(TypeDelegationAuthentification::daSAML))
    throw Exception(Format(Res(RS_DelegationInconnue_D), {ordinal}));
  return TypeDelegationAuthentification(ordinal);
}

TypeModesDeLogin SWGDAModesDepuis(const TValeurSoap& AListe) {
  TypeModesDeLogin modes;
  for (const TValeurSoap& item : AListe.Fils) {
    const int32_t ordinal = SWGDAOrdinal(SWGDATypeModeDeLogin, item);
    if (ordinal < 0 || ordinal > int32_t(TypeModeDeLogin::ML_DodOzezavod))
      throw Exception(Format(Res(RS_ModeDeLoginInconnu_D), {ordinal}));
    modes.Inclure(TypeModeDeLogin(ordinal));
  }
  return modes;
}

TypeOrdinauxEspaces SWGDAEspacesDepuis(const TValeurSoap& AListe) {
  TypeOrdinauxEspaces espaces;
  for (const TValeurSoap& item : AListe.Fils) {
    const int32_t espace = EntierSoap(item);
    if (espace >= 0 && espace <= 255) espaces.Inclure(uint8_t(espace));
  }
  return espaces;
}

TValeurSoap SWGDAValeurModes(const TypeModesDeLogin& AModes) {
  TValeurSoap liste = TValeurSoap::Objet({});
  for (size_t i = 0; i < SWGDATypeModeDeLogin.Valeurs.size(); ++i)
    if (AModes.Contient(TypeModeDeLogin(i))) liste.Fils.emplace_back(SWGDATypeModeDeLogin.Valeurs[i]);
  return liste;
}

TValeurSoap SWGDAValeurEspaces(const TypeOrdinauxEspaces& AEspaces) {
  TValeurSoap liste = TValeurSoap::Objet({});
  for (unsigned i = 0; i < 256; ++i)
    if (AEspaces.Bit(i)) liste.Fils.push_back(ValeurSoap(int32_t(i)));
  return liste;
}

TValeurSoap SWGDAValeurDelegation(TypeDelegationAuthentification AProtocole) {
  return TValeurSoap(SWGDATypeDelegation.Valeurs[size_t(AProtocole)]);
}

// Each call runs on a new instance, which takes the class-level references.
template <class F> TExecutionSoap SWGDAAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWGestionDelegationsAuthentification> instance(
        Nouveau<TSWGestionDelegationsAuthentification>());
    return AFonction(*instance, AParametres);
  };
}

} // namespace

TSWGestionDelegationsAuthentification::TSWGestionDelegationsAuthentification()
    : FGestionDelegation(CVSWGDAGestion), FAuxSWGestionDA(CVSWGDAAux) {}

void TSWGestionDelegationsAuthentification::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSWGDAGestion = ADependances->Get<IGestionDelegationDAuthentification>(false);
  CVSWGDAAux = ADependances->Get<IAuxSWGestionDelegationsAuthentification>(false);
}

void TSWGestionDelegationsAuthentification::LibererClassVar() {
  CVSWGDAGestion = nullptr;
  CVSWGDAAux = nullptr;
}

void TSWGestionDelegationsAuthentification::SetEmpreinteSHA1(const String& AEmpreinteSHA1) {
  const TBytes empreinte = HexaVersOctets(AEmpreinteSHA1);
  if (empreinte == FAuxSWGestionDA->GetEmpreinteCertificat()) return;
  FAuxSWGestionDA->AffecterCertificatParEmpreinte(empreinte);
}

void TSWGestionDelegationsAuthentification::SetUrlPubliqueModele(TypeDelegationAuthentification AProtocole,
                                                                 const String& AUrlPublique) {
  if (FAuxSWGestionDA->GetUrlPubliqueModele(AProtocole) != AUrlPublique)
    FAuxSWGestionDA->SetUrlPubliqueModele(AProtocole, AUrlPublique);
}

TValeurSoap TSWGestionDelegationsAuthentification::GetInfosListeParametresDelegation() {
  TValeurSoap resultat = TValeurSoap::Objet({});
  for (TypeDelegationAuthentification protocole : SWGDAProtocoles) {
    TValeurSoap parametres = TValeurSoap::Objet({});
    for (const auto& p : FGestionDelegation->GetParametresParProtocole(protocole))
      parametres.Fils.push_back(TValeurSoap::Objet({TValeurSoap(p->GetId().EnChaine()), TValeurSoap(p->GetNom()),
                                                    ValeurSoap(p->GetActif()), SWGDAValeurModes(p->GetModes()),
                                                    SWGDAValeurEspaces(p->GetEspaces())}));
    resultat.Fils.push_back(
        TValeurSoap::Objet({SWGDAValeurDelegation(protocole),
                            SWGDAValeurModes(FGestionDelegation->GetModesDeLoginSupportes(protocole)),
                            SWGDAValeurEspaces(FGestionDelegation->GetEspacesSupportes(protocole)),
                            ValeurSoap(protocole != TypeDelegationAuthentification::daEduConnect),
                            std::move(parametres)}));
  }
  return resultat;
}

TValeurSoap TSWGestionDelegationsAuthentification::Affectations(bool AModes) {
  std::vector<TValeurSoap> listes(std::size(SWGDAProtocoles), TValeurSoap::Objet({}));
  for (const auto& p : FGestionDelegation->GetParametres()) {
    const auto it = std::find(std::begin(SWGDAProtocoles), std::end(SWGDAProtocoles), p->GetProtocole());
    if (it == std::end(SWGDAProtocoles)) continue;
    listes[size_t(it - std::begin(SWGDAProtocoles))] =
        AModes ? SWGDAValeurModes(p->GetModes()) : SWGDAValeurEspaces(p->GetEspaces());
  }
  TValeurSoap resultat = TValeurSoap::Objet({});
  for (size_t i = 0; i < listes.size(); ++i)
    resultat.Fils.push_back(TValeurSoap::Objet({SWGDAValeurDelegation(SWGDAProtocoles[i]), std::move(listes[i])}));
  return resultat;
}

TValeurSoap TSWGestionDelegationsAuthentification::GetModesDeLogin() { return Affectations(true); }

TValeurSoap TSWGestionDelegationsAuthentification::GetEspaces() { return Affectations(false); }

void TSWGestionDelegationsAuthentification::AffecterEspacesModes(
    const std::vector<TAffectationDelegationSvcW>& AAffectations) {
  std::vector<TypeAffectationsProtocole> affectations;
  for (const auto& a : AAffectations) {
    TypeAffectationsProtocole r;
    r.Protocole = a.Delegation;
    r.ModesDeLogin = a.ModesDeLogin;
    r.Espaces = a.Espaces;
    affectations.push_back(r);
  }
  FGestionDelegation->AffecterEspacesModes(affectations);
}

void TSWGestionDelegationsAuthentification::AffecterActif(TypeDelegationAuthentification AProtocole,
                                                          const TGUID& AIdParametres, bool AActif) {
  FGestionDelegation->ActiverParametres(AProtocole, AIdParametres, AActif);
}

void TSWGestionDelegationsAuthentification::SupprimerParametres(TypeDelegationAuthentification AProtocole,
                                                                const TGUID& AIdParametres) {
  FGestionDelegation->SupprimerParametres(AProtocole, AIdParametres);
}

bool TSWGestionDelegationsAuthentification::GetGereEntityIdForce() {
  return FGestionDelegation->GetGereEntityIdForce();
}

void TSWGestionDelegationsAuthentification::AppliquerChangementsAChaud() {
  FGestionDelegation->InstancierDelegations();
}

const TServiceSoap& TSWGestionDelegationsAuthentification::Description() {
  using T = TSWGestionDelegationsAuthentification;
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  auto rien = [](auto AAction) {
    return SWGDAAppel([AAction](T& S, const std::vector<TValeurSoap>& P) {
      AAction(S, P);
      return TValeurSoap();
    });
  };
  // Each item: its protocol, then the modes (AModes) or the spaces.
  auto affecter = [&](StringView ANom, StringView AParametre, const TTypeSoap* ATableau, bool AModes) {
    return TOperationSoap{String(ANom), {{String(AParametre), ATableau}}, nullptr, {}, SWGDAAcces,
                          rien([AModes](T& S, const auto& P) {
                            std::vector<TAffectationDelegationSvcW> affectations;
                            for (const TValeurSoap& item : P[0].Fils) {
                              TAffectationDelegationSvcW a;
                              a.Delegation = SWGDADelegation(item.Fils.at(0));
                              if (AModes) a.ModesDeLogin = SWGDAModesDepuis(item.Fils.at(1));
                              else a.Espaces = SWGDAEspacesDepuis(item.Fils.at(1));
                              affectations.push_back(a);
                            }
                            S.AffecterEspacesModes(affectations);
                          })};
  };
  static const TServiceSoap service{
      u"GestionDelegationsAuthentification",
      u"GestionDelegationsAuthentification",
      {&SWGDATypeDelegation, &SWGDATypeModeDeLogin, &SWGDAModes, &SWGDAEspaces, &SWGDADescriptionParametres,
       &SWGDATableauDescriptionParametres, &SWGDADescriptionDelegations, &SWGDATableauDescriptionDelegations,
       &SWGDAAffectationMode, &SWGDAAffectationEspace, &SWGDATableauAffectationsMode,
       &SWGDATableauAffectationsEspace},
      {{u"SetEmpreinteSHA1", {{u"AEmpreinteSHA1", chaine}}, nullptr, {}, SWGDAAcces,
        rien([](T& S, const auto& P) { S.SetEmpreinteSHA1(P[0].Texte); })},
       {u"SetUrlPubliqueModele", {{u"AProtocole", &SWGDATypeDelegation}, {u"AUrlPublique", chaine}}, nullptr, {},
        SWGDAAcces, rien([](T& S, const auto& P) { S.SetUrlPubliqueModele(SWGDADelegation(P[0]), P[1].Texte); })},
       {u"GetInfosListeParametresDelegation", {}, &SWGDATableauDescriptionDelegations, {}, SWGDAAcces,
        SWGDAAppel([](T& S, const auto&) { return S.GetInfosListeParametresDelegation(); })},
       {u"GetModesDeLogin", {}, &SWGDATableauAffectationsMode, {}, SWGDAAcces,
        SWGDAAppel([](T& S, const auto&) { return S.GetModesDeLogin(); })},
       affecter(u"SetModesDeLogin", u"AModesDeLogin", &SWGDATableauAffectationsMode, true),
       {u"GetEspaces", {}, &SWGDATableauAffectationsEspace, {}, SWGDAAcces,
        SWGDAAppel([](T& S, const auto&) { return S.GetEspaces(); })},
       affecter(u"SetEspaces", u"AEspaces", &SWGDATableauAffectationsEspace, false),
       {u"AffecterActif",
        {{u"AProtocole", &SWGDATypeDelegation}, {u"AIdParametres", chaine}, {u"AActif", &TTypesSoap::Booleen}},
        nullptr, {}, SWGDAAcces,
        rien([](T& S, const auto& P) {
          S.AffecterActif(SWGDADelegation(P[0]), TGUID::DepuisChaine(P[1].Texte), BooleenSoap(P[2]));
        })},
       {u"SupprimerParametres", {{u"AProtocole", &SWGDATypeDelegation}, {u"AIdParametres", chaine}}, nullptr, {},
        SWGDAAcces,
        rien([](T& S, const auto& P) {
          S.SupprimerParametres(SWGDADelegation(P[0]), TGUID::DepuisChaine(P[1].Texte));
        })},
       {u"GetGereEntityIdForce", {}, &TTypesSoap::Booleen, {}, SWGDAAcces,
        SWGDAAppel([](T& S, const auto&) { return ValeurSoap(S.GetGereEntityIdForce()); })},
       {u"AppliquerChangementsAChaud", {}, nullptr, {}, SWGDAAcces,
        rien([](T& S, const auto&) { S.AppliquerChangementsAChaud(); })}}};
  return service;
}

void InscrireServicesAdministrationDelegations() {
  AjouterServiceAdministration({&TSWGestionDelegationsAuthentification::Description,
                                &TSWGestionDelegationsAuthentification::AffecterClassVar,
                                &TSWGestionDelegationsAuthentification::LibererClassVar});
  AjouterServiceAdministration(
      {&TSWHttpGestionCAS::Description, &TSWHttpGestionCAS::AffecterClassVar, &TSWHttpGestionCAS::LibererClassVar});
  AjouterServiceAdministration(
      {&TSWHttpGestionSaml::Description, &TSWHttpGestionSaml::AffecterClassVar, &TSWHttpGestionSaml::LibererClassVar});
  AjouterServiceAdministration({&TSWHttpGestionWsFed::Description, &TSWHttpGestionWsFed::AffecterClassVar,
                                &TSWHttpGestionWsFed::LibererClassVar});
}

} // namespace Quorlin
