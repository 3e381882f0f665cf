#include "outbox/SWBaseBBEE.h"

#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Format.h"
#include "platform/systeme/CreationDossiers.h"
#include "sessions/rights/Droits.h"

#include <memory>

namespace Quorlin {

namespace {

TRef<IGestionnaireRepertoire> CVSWBaseBBEERepertoires;
TRef<IGestionBaseBBEE> CVSWBaseBBEEGestion;
TRef<IConfigurationGestionBaseBBEE> CVSWBaseBBEEConfiguration;

// The store's state without a persistence thread.
constexpr int32_t EtatSansPersistanceBBEE = -3;

// Every operation is the server administrators'; where the base and its
// copies are written, and the copy made now, are the super-administrators'
// (the right to configure the outbox base).
const TPolitiqueAccesSoap SWBaseBBEEAcces = TPolitiqueAccesSoap::AvecDroit(IDroitGestionServeur::IID);
const TPolitiqueAccesSoap SWBaseBBEEAccesDossiers = AccesAdministrationServeur(&IDroitAdministrationServeur::PeutConfigurerBEE);

// Each call runs on a new instance, which takes the class-level references.
template <class F> TExecutionSoap SWBaseBBEEAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWBaseBBEE> instance(Nouveau<TSWBaseBBEE>());
    return AFonction(*instance, AParametres);
  };
}

} // namespace

TSWBaseBBEE::TSWBaseBBEE()
    : FGestionnaireRepertoire(CVSWBaseBBEERepertoires),
      FGestionBaseBBEE(CVSWBaseBBEEGestion),
      FConfiguration(CVSWBaseBBEEConfiguration) {}

void TSWBaseBBEE::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSWBaseBBEERepertoires = ADependances->Get<IGestionnaireRepertoire>(false);
  CVSWBaseBBEEGestion = ADependances->Get<IGestionBaseBBEE>(false);
  CVSWBaseBBEEConfiguration = ADependances->Get<IConfigurationGestionBaseBBEE>(false);
}

void TSWBaseBBEE::LibererClassVar() {
  CVSWBaseBBEERepertoires = nullptr;
  CVSWBaseBBEEGestion = nullptr;
  CVSWBaseBBEEConfiguration = nullptr;
}

void TSWBaseBBEE::ConfigurerCompactage(int32_t APeriode, int32_t ADecalage) {
  FGestionBaseBBEE->ConfigurerCompactage(APeriode, ADecalage);
}

void TSWBaseBBEE::ForcerRelecture() { FGestionBaseBBEE->ForcerRelecture(); }

bool TSWBaseBBEE::LaBaseEstChargee() { return FGestionBaseBBEE->LaBaseEstChargee(); }

String TSWBaseBBEE::GetStatistiquesBaseBBEE() { return FGestionBaseBBEE->GetStatistiquesBaseBBEE(); }

void TSWBaseBBEE::VerifierEmpreintesBaseBBEE() {
  const int32_t incorrectes = FGestionBaseBBEE->VerifierEmpreintesBaseBBEE();
  if (incorrectes > 0) throw Exception(Format(Res(RS_EmpreintesIncorrectes_D), {incorrectes}));
}

int32_t TSWBaseBBEE::GetEtatPersistanceBaseBBEE() { return FGestionBaseBBEE->GetEtatPersistanceBaseBBEE(); }

void TSWBaseBBEE::DefinirRepertoire(const char16_t* ACode, const String& AChemin, bool AVideAccepte) {
  if (AChemin.empty()) {
    if (!AVideAccepte) throw Exception(Res(RS_CreationRepertoireBEEImpossible));
  } else {
    // A relative path would depend on the controller's working folder.
    if (AChemin[0] != u'/' || AChemin.find(u'\0') != String::npos)
      throw Exception(Format(Res(RS_CheminBEENonAbsolu_S), {AChemin}));
    // The controller may run as root: a folder of its choosing only.
    FConfiguration->VerifierDossierEcriture(AChemin);
    try {
      CreerDossiersManquants(AChemin, 0700);
    } catch (const Exception&) {
      throw Exception(Res(RS_CreationRepertoireBEEImpossible));
    }
  }
  FGestionnaireRepertoire->DefinirRepertoire(ACode, CategorieRepertoiresBEE, AChemin, false);
}

void TSWBaseBBEE::SetCheminBase(const String& AChemin) {
  if (AChemin == FConfiguration->GetCheminBase()) return;
  if (!FGestionBaseBBEE->LaBEEEstVide()) throw Exception(Res(RS_CheminBaseBEENonModifiable));
  DefinirRepertoire(CodeRepertoireBaseBEE, AChemin, true);
}

String TSWBaseBBEE::GetCheminBase() { return FConfiguration->GetCheminBase(); }

void TSWBaseBBEE::SetCheminSauvegardesNetBase(const String& AChemin) {
  DefinirRepertoire(CodeRepertoireSauvegardeBEE, AChemin, true);
}

String TSWBaseBBEE::GetCheminSauvegardesNetBase() { return FConfiguration->GetCheminSauvegardesNetBase(); }

void TSWBaseBBEE::ConfigurerSauvegardeMonoFichier(int32_t ADecalageEnMinutes) {
  FGestionBaseBBEE->ConfigurerSauvegardeMonoFichier(ADecalageEnMinutes);
}

String TSWBaseBBEE::GetCheminSauvegardeMonoFichier() { return FConfiguration->GetCheminSauvegardeMonoFichier(); }

void TSWBaseBBEE::SetCheminSauvegardeMonoFichier(const String& AChemin) {
  DefinirRepertoire(CodeRepertoireSauvegardeMonoBEE, AChemin, false);
}

void TSWBaseBBEE::LancerSauvegardeMonoFichierManuelle() { FGestionBaseBBEE->LancerSauvegardeMonoFichierManuelle(); }

void TSWBaseBBEE::SetCheminSauvegardesNetBaseMillesimePrecedent(const String& AChemin) {
  DefinirRepertoire(CodeRepertoireSauvegardePrecBEE, AChemin, true);
}

String TSWBaseBBEE::GetCheminSauvegardesNetBaseMillesimePrecedent() {
  return FConfiguration->GetCheminSauvegardesNetBaseMillesimePrecedent();
}

String TSWBaseBBEE::GetCheminSauvegardeMonoFichierMillesimePrecedent() {
  return FConfiguration->GetCheminSauvegardeMonoFichierMillesimePrecedent();
}

void TSWBaseBBEE::SetCheminSauvegardeMonoFichierMillesimePrecedent(const String& AChemin) {
  DefinirRepertoire(CodeRepertoireSauvegardeMonoPrecBEE, AChemin, false);
}

const TServiceSoap& TSWBaseBBEE::Description() {
  using T = TSWBaseBBEE;
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  const TTypeSoap* entier = &TTypesSoap::Entier;
  auto rien = [](auto AAction) {
    return SWBaseBBEEAppel([AAction](T& S, const std::vector<TValeurSoap>& P) {
      AAction(S, P);
      return TValeurSoap();
    });
  };
  auto chemin = [&](StringView ANom, void (T::*ASetter)(const String&)) {
    return TOperationSoap{String(ANom), {{u"AChemin", chaine}}, nullptr, {}, SWBaseBBEEAccesDossiers,
                          rien([ASetter](T& S, const auto& P) { (S.*ASetter)(P[0].Texte); })};
  };
  auto lecture = [&](StringView ANom, String (T::*AGetter)()) {
    return TOperationSoap{String(ANom), {}, chaine, {}, SWBaseBBEEAcces,
                          SWBaseBBEEAppel([AGetter](T& S, const auto&) { return ValeurSoap((S.*AGetter)()); })};
  };
  static const TServiceSoap service{
      u"BaseBBEE",
      u"BaseBBEE",
      {},
      {{u"ConfigurerCompactage", {{u"APeriode", entier}, {u"ADecalage", entier}}, nullptr, {}, SWBaseBBEEAcces,
        rien([](T& S, const auto& P) { S.ConfigurerCompactage(EntierSoap(P[0]), EntierSoap(P[1])); })},
       {u"ForcerRelecture", {}, nullptr, {}, SWBaseBBEEAcces, rien([](T& S, const auto&) { S.ForcerRelecture(); })},
       {u"LaBaseEstChargee", {}, &TTypesSoap::Booleen, {}, SWBaseBBEEAcces,
        SWBaseBBEEAppel([](T& S, const auto&) { return ValeurSoap(S.LaBaseEstChargee()); })},
       lecture(u"GetStatistiquesBaseBBEE", &T::GetStatistiquesBaseBBEE),
       {u"VerifierEmpreintesBaseBBEE", {}, nullptr, {}, SWBaseBBEEAcces,
        rien([](T& S, const auto&) { S.VerifierEmpreintesBaseBBEE(); })},
       {u"GetEtatPersistanceBaseBBEE", {}, entier, {}, SWBaseBBEEAcces,
        SWBaseBBEEAppel([](T& S, const auto&) { return ValeurSoap(S.GetEtatPersistanceBaseBBEE()); })},
       chemin(u"SetCheminBase", &T::SetCheminBase),
       lecture(u"GetCheminBase", &T::GetCheminBase),
       chemin(u"SetCheminSauvegardesNetBase", &T::SetCheminSauvegardesNetBase),
       lecture(u"GetCheminSauvegardesNetBase", &T::GetCheminSauvegardesNetBase),
       {u"ConfigurerSauvegardeMonoFichier", {{u"ADecalageEnMinutes", entier}}, nullptr, {}, SWBaseBBEEAcces,
        rien([](T& S, const auto& P) { S.ConfigurerSauvegardeMonoFichier(EntierSoap(P[0])); })},
       lecture(u"GetCheminSauvegardeMonoFichier", &T::GetCheminSauvegardeMonoFichier),
       chemin(u"SetCheminSauvegardeMonoFichier", &T::SetCheminSauvegardeMonoFichier),
       {u"LancerSauvegardeMonoFichierManuelle", {}, nullptr, {}, SWBaseBBEEAccesDossiers,
        rien([](T& S, const auto&) { S.LancerSauvegardeMonoFichierManuelle(); })},
       chemin(u"SetCheminSauvegardesNetBaseMillesimePrecedent", &T::SetCheminSauvegardesNetBaseMillesimePrecedent),
       lecture(u"GetCheminSauvegardesNetBaseMillesimePrecedent", &T::GetCheminSauvegardesNetBaseMillesimePrecedent),
       lecture(u"GetCheminSauvegardeMonoFichierMillesimePrecedent",
               &T::GetCheminSauvegardeMonoFichierMillesimePrecedent),
       chemin(u"SetCheminSauvegardeMonoFichierMillesimePrecedent",
              &T::SetCheminSauvegardeMonoFichierMillesimePrecedent)}};
  return service;
}

int32_t TEtatBaseBBEESurveillance::GetEtatPersistanceBaseBEE() {
  return FGestion->LaBaseEstChargee() ? FGestion->GetEtatPersistanceBaseBBEE() : EtatSansPersistanceBBEE;
}

bool TEtatBaseBBEESurveillance::BaseBEELisible() { return FGestion->LaBaseEstChargee(); }

void InscrireServiceAdministrationBaseBBEE() {
  AjouterServiceAdministration({&TSWBaseBBEE::Description, &TSWBaseBBEE::AffecterClassVar, &TSWBaseBBEE::LibererClassVar});
}

} // namespace Quorlin
