/*
 * Publishes three SOAP operations on the daily log export and checks a requested setting before
 * handing it to the hosting-statistics manager. Each call builds a fresh instance whose
 * constructor copies the references held at namespace level, runs one method on it and converts
 * the result to a SOAP value. AffecterClassVar therefore has to run before the first call, and
 * LibererClassVar only affects instances built after it. A new setting goes through the hour check
 * and the folder check, and reaches Configurer only when both pass.
 */
#include "http/soap/SWGestionStatistiques.h"

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/I_GestionnaireRepertoire.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Format.h"
#include "platform/systeme/DossierSur.h"
#include "http/soap/I_GestionStatistiquesHebergement.h"
#include "sessions/rights/Droits.h"

#include <memory>

namespace Quorlin {

namespace {

TRef<IGestionStatistiquesHebergement> CVSWGestionStatistiquesGestion;
TRef<IGestionnaireRepertoire> CVSWGestionStatistiquesRepertoires;
TRef<IDossierSpecial> CVSWGestionStatistiquesDossierSpecial;

// Shared by the operations that read the destination or force an export; changing the setting uses
// a different policy, given in Description().
const TPolitiqueAccesSoap SWGestionStatistiquesAcces =
    TPolitiqueAccesSoap::AvecDroit(IDroitAdministrationUtilisateurs::IID);

// A double on purpose: dividing the unsigned minutes by an integer 1440 would give 0 for every
// accepted hour.
constexpr double SWGestionStatistiquesMinutesParJour = 1440.0;

// The function is captured by copy because the returned closure outlives this call. The unique_ptr
// destroys the instance on return and also when the method raises.
template <class F> TExecutionSoap SWGestionStatistiquesAppel(F AFonction) {
  return [AFonction](const std::vector<TValeurSoap>& AParametres) {
    std::unique_ptr<TSWGestionStatistiques> instance(Nouveau<TSWGestionStatistiques>());
    return AFonction(*instance, AParametres);
  };
}

} // namespace

bool DestinationSousRacine(StringView ADestination, StringView ARacine) {
  return CheminSousRacine(U8(ADestination), U8(ARacine));
}

TSWGestionStatistiques::TSWGestionStatistiques()
    : FGestionStatistiquesHebergement(CVSWGestionStatistiquesGestion),
      FGestionnaireRepertoire(CVSWGestionStatistiquesRepertoires),
      FDossierSpecial(CVSWGestionStatistiquesDossierSpecial) {}

// The true argument lets a dependency be missing, so its reference may stay null; Gestion() and
// RacineExport() test for that at call time.
void TSWGestionStatistiques::AffecterClassVar(TDictionnaireExtensions* ADependances) {
  CVSWGestionStatistiquesGestion = ADependances->Get<IGestionStatistiquesHebergement>(true);
  CVSWGestionStatistiquesRepertoires = ADependances->Get<IGestionnaireRepertoire>(true);
  CVSWGestionStatistiquesDossierSpecial = ADependances->Get<IDossierSpecial>(true);
}

void TSWGestionStatistiques::LibererClassVar() {
  CVSWGestionStatistiquesGestion = nullptr;
  CVSWGestionStatistiquesRepertoires = nullptr;
  CVSWGestionStatistiquesDossierSpecial = nullptr;
}

// The pointer is borrowed from the instance's own reference, so it must not be kept beyond the
// instance.
IGestionStatistiquesHebergement* TSWGestionStatistiques::Gestion() {
  if (!FGestionStatistiquesHebergement) throw Exception(Res(RS_GestionStatistiquesIndisponible));
  return FGestionStatistiquesHebergement.Get();
}

// A configured path is returned as it stands, while the fallback gets the subfolder: a working
// folder of "/srv/data" or "/srv/data/" gives "/srv/data/Exports" either way.
String TSWGestionStatistiques::RacineExport() {
  if (FGestionnaireRepertoire) {
    const String configuree = FGestionnaireRepertoire->GetChemin(CodeRepertoireExportsStatistiques);
    if (!configuree.empty()) return configuree;
  }
  if (!FDossierSpecial) return String();
  String dossier = FDossierSpecial->GetDossierTravail();
  if (dossier.empty()) return String();
  // back() needs a non-empty string, which the return just above guarantees.
  if (dossier.back() != u'/') dossier += u'/';
  return dossier + SousDossierExportsStatistiques;
}

void TSWGestionStatistiques::DefinirParametresExportLogJournaliers(bool AActif, uint32_t AHeure,
                                                                   const String& ADestination) {
  IGestionStatistiquesHebergement* gestion = Gestion();
  // AHeure is unsigned, so only the upper bound needs a test: 1439 passes, 1440 is refused.
  if (AHeure >= SWGestionStatistiquesMinutesParJour)
    throw EArgumentException(Format(Res(RS_HeureExportIncorrecte_D), {AHeure}));
  // An empty destination skips the root lookup, so the export can be configured without a folder
  // even when no root is known.
  if (!ADestination.empty()) {
    const String racine = RacineExport();
    if (racine.empty()) throw Exception(Res(RS_RacineExportInconnue));
    if (!DestinationSousRacine(ADestination, racine))
      throw EArgumentException(Format(Res(RS_DestinationHorsRacine_SS), {ADestination, racine}));
  }
  // The hour becomes a fraction of a day: 390 minutes, 06:30, gives 390 / 1440 = 0.2708. The final
  // false asks for the setting to be saved.
  gestion->Configurer(AActif, AHeure / SWGestionStatistiquesMinutesParJour, ADestination, false);
}

String TSWGestionStatistiques::GetRepertoireLogs() { return Gestion()->GetDestination(); }

void TSWGestionStatistiques::ForcerSauvegardeLogs(int32_t ADeltaJour) { Gestion()->ExporterMaintenant(ADeltaJour); }

const TServiceSoap& TSWGestionStatistiques::Description() {
  using T = TSWGestionStatistiques;
  // Declared before the service, which stores its address, and static so that the address stays
  // valid. The field order is the order in which the handler below reads Fils.
  static const TTypeSoap parametres = TTypeSoap::Classe(
      u"TParametresExportLog",
      {{u"Actif", &TTypesSoap::Booleen}, {u"Heure", &TTypesSoap::Cardinal}, {u"Destination", &TTypesSoap::Chaine}});
  static const TServiceSoap service{
      u"GestionStatistiques",
      u"GestionStatistiques",
      {&parametres},
      // Where the exports are written is the super-administrators' to choose.
      {{u"DefinirParametresExportLogJournaliers", {{u"AParametres", &parametres}}, nullptr, {},
        AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur), SWGestionStatistiquesAppel([](T& S, const std::vector<TValeurSoap>& P) {
          // The fields are read by position, so their count is checked before any of them is
          // indexed.
          if (P[0].Nul || P[0].Fils.size() != 3) throw EConvertError(Res(RS_ParametresExportAbsents));
          S.DefinirParametresExportLogJournaliers(BooleenSoap(P[0].Fils[0]), CardinalSoap(P[0].Fils[1]),
                                                  P[0].Fils[2].Texte);
          return TValeurSoap();
        })},
       {u"GetRepertoireLogs", {}, &TTypesSoap::Chaine, {}, SWGestionStatistiquesAcces,
        SWGestionStatistiquesAppel([](T& S, const auto&) { return TValeurSoap(S.GetRepertoireLogs()); })},
       {u"ForcerSauvegardeLogs", {{u"ADeltaJour", &TTypesSoap::Entier}}, nullptr, {}, SWGestionStatistiquesAcces,
        SWGestionStatistiquesAppel([](T& S, const auto& P) {
          S.ForcerSauvegardeLogs(EntierSoap(P[0]));
          return TValeurSoap();
        })}}};
  return service;
}

} // namespace Quorlin
