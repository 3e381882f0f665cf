/*
 * Keeps the setting of the daily statistics export and drives the scheduled task that carries it
 * out. The manager reads the setting from the parameters once constructed, and Configurer checks a
 * new one, stores it, saves it unless told not to, and passes it to the task through Programmer.
 * The task holds its own copy of the destination, so a change has to go through Configurer to
 * reach it. Scheduled and immediate exports both end in ExporterLogs.
 */
#include "publication/GestionStatistiquesHebergement.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/TraceSimple.h"
#include "foundation/XMLUtils.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "platform/rtl/Format.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

#include <cmath>

namespace Quorlin {

namespace detail_stats_hebergement {

constexpr int32_t KVersionSection = 1;
constexpr double KMinutesParJour = 1440.0;

String TexteHeure(TDateTime AHeure) {
  // A time is a fraction of a day: 0.3125 * 1440 = 450 minutes, shown as 07:30. The modulo handles
  // a time just under midnight that rounds up to 1440, which shows as 00:00 instead of 24:00.
  const int32_t minutes = static_cast<int32_t>(std::lround(AHeure * KMinutesParJour)) % 1440;
  return Format(u"%.2d:%.2d", {minutes / 60, minutes % 60});
}

} // namespace detail_stats_hebergement

using namespace detail_stats_hebergement;

// --- the task --------------------------------------------------------------------------------------

TTacheExportLogJournaliers::TTacheExportLogJournaliers(IListeFournisseurLogStatistiques* AListe,
                                                       bool ADemanderProgrammes,
                                                       TGestionnaireInvocateursMultiplesCS* AInvocateurs)
    : TImplemente(false, true), FListe(AListe), FDemanderProgrammes(ADemanderProgrammes), FInvocateurs(AInvocateurs) {
}

void TTacheExportLogJournaliers::Programmer(bool AActif, TDateTime AHeure, const String& ADestination) {
  SetPeriode(1.0);
  FDestination = ADestination;
  const TDateTime maintenant = Maintenant();
  // The whole part of a date is its day, so floor gives today's midnight. At 45000.75 with AHeure
  // 0.25, the candidate 45000.25 is past and the first run becomes 45001.25.
  TDateTime premiere = std::floor(maintenant) + AHeure;
  // A time equal to now also moves to tomorrow, so the start date always lies after the moment
  // read above.
  if (premiere <= maintenant) premiere += 1.0;
  // Off first: switching on arms the timer for the new date.
  SetActif(false);
  SetDateDebut(premiere);
  SetActif(AActif);
}

void TTacheExportLogJournaliers::ExporterLogs(int32_t ADeltaJour) {
  // Without a destination there is nowhere to copy to, so the run ends before it is traced; a task
  // that is active with an empty path does nothing.
  if (FDestination.empty()) return;
  TTraceSimple::FormatterEtTracer(CategorieTraceStatsHebergement, Res(RS_ExecutionTache_S), {FDestination}, 0);
  if (FListe) FListe->TransfererLogJourPrecedentVers(FDestination, ADeltaJour);
  // The connected programs are asked in addition to the local list, not instead of it. Both the
  // flag and the invoker manager are needed, and the request is skipped when no invoker is
  // obtained. The manager is held by a plain pointer, so it must outlive the task.
  if (FDemanderProgrammes && FInvocateurs)
    if (auto invocateur = FInvocateurs->GetInvocateur<INotifCSFournisseurLogStatistiques>())
      invocateur->Invocateur()->TransfererLogJourPrecedentVers(FDestination, ADeltaJour);
}

// --- the manager -----------------------------------------------------------------------------------

TGestionStatistiquesHebergement::TGestionStatistiquesHebergement(IPersistanceParametresApplicatif* AParametres,
                                                                 IListeFournisseurLogStatistiques* AListe,
                                                                 bool ADemanderProgrammes,
                                                                 TGestionnaireInvocateursMultiplesCS* AInvocateurs)
    : FTache(Nouveau<TTacheExportLogJournaliers>(AListe, ADemanderProgrammes, AInvocateurs)),
      FParametres(AParametres) {}

// The task is reference counted and may be held elsewhere; switching it off here keeps it from
// running on after its manager is gone.
TGestionStatistiquesHebergement::~TGestionStatistiquesHebergement() {
  if (FTache) FTache->SetActif(false);
}

void TGestionStatistiquesHebergement::AfterConstruction() {
  TImplemente::AfterConstruction();
  Charger();
}

// When the parameters, their root or the section is missing, the defaults stay: inactive, no
// destination, and the task is not programmed.
void TGestionStatistiquesHebergement::Charger() {
  if (!FParametres) return;
  TNoeudXml racine = FParametres->GetNodeRoot();
  if (!racine) return;
  TNoeudXml section = TXMLUtils::NoeudXPath(racine, NomSectionStatistiquesHebergement);
  if (!section) return;
  const bool actif = TXMLUtils::ValeurBool(section, u"ACTIF", false);
  const int32_t minutes = TXMLUtils::ValeurInt(section, u"HEURE", 0);
  const String destination = TXMLUtils::ValeurTexte(section, u"DESTINATION", u"");
  // The file holds whole minutes since midnight: 450 becomes 450 / 1440 = 0.3125 of a day.
  const TDateTime heure = minutes / KMinutesParJour;
  try {
    // The last argument suppresses saving, so loading does not write the file it has just read.
    Configurer(actif, heure, destination, true);
  } catch (const Exception&) {
    // A destination edited by hand into a relative path: the export stays
    // off until it is configured again.
    Configurer(false, heure, String(), true);
    FActif = actif;
    // Only the manager's field gets the text back, so GetDestination still returns what the file
    // holds; the task keeps the empty path given to it by the call above.
    FDestination = destination;
  }
  if (FActif)
    TTraceSimple::FormatterEtTracer(CategorieTraceStatsHebergement, Res(RS_ExportActive_S), {TexteHeure(FHeure)}, 0);
  else
    TTraceSimple::Tracer(CategorieTraceStatsHebergement, Res(RS_ExportDesactive), 0);
}

// FParametres must not be null here; Configurer tests it before calling.
void TGestionStatistiquesHebergement::Sauver() {
  TNoeudXml section = FParametres->AjouterNoeud(NomSectionStatistiquesHebergement, KVersionSection, true);
  if (section) {
    TXMLUtils::AjouterNoeudBool(section, u"ACTIF", FActif);
    // Rounded: the time of day as a fraction of a day rarely holds a whole
    // number of minutes exactly.
    TXMLUtils::AjouterNoeudInt(section, u"HEURE", static_cast<int32_t>(std::lround(FHeure * KMinutesParJour)));
    TXMLUtils::AjouterNoeudTexte(section, u"DESTINATION", FDestination);
  }
  FParametres->EcrireFichier();
}

void TGestionStatistiquesHebergement::Configurer(bool AActif, TDateTime AHeure, const String& ADestination,
                                                 bool ASansSauvegarde) {
  // The check comes before any assignment, so a refused path leaves the fields, the file and the
  // task as they were. An empty path is accepted and means that nothing is exported.
  if (!ADestination.empty() && ADestination.front() != u'/')
    throw Exception(Format(Res(RS_DestinationNonAbsolue_S), {ADestination}));
  FActif = AActif;
  FHeure = AHeure;
  FDestination = ADestination;
  if (!ASansSauvegarde && FParametres) Sauver();
  FTache->Programmer(FActif, FHeure, FDestination);
}

// Runs in the caller's thread of control whether or not the daily export is active. A delta of 1
// means the previous day, as in the scheduled run, and the destination is the one last programmed.
void TGestionStatistiquesHebergement::ExporterMaintenant(int32_t ADeltaJour) { FTache->ExporterLogs(ADeltaJour); }

} // namespace Quorlin
