// The daily export of the controller's log statistics: once a day, at a
// configured time, the previous day's files of the log-statistics providers
// are copied to a destination folder.  The setting lives in the controller's
// settings file.
#pragma once

#include "application/TachePlanifiee.h"
#include "http/soap/I_GestionStatistiquesHebergement.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

struct IListeFournisseurLogStatistiques;
struct IPersistanceParametresApplicatif;
class TGestionnaireInvocateursMultiplesCS;

QL_RESSOURCE(GestionStatistiquesHebergement, RS_ExportActive_S, u"Export activé à %s")
QL_RESSOURCE(GestionStatistiquesHebergement, RS_ExportDesactive, u"Export stats hébergement désactivé")
QL_RESSOURCE(GestionStatistiquesHebergement, RS_ExecutionTache_S, u"Exécution de la tâche vers %s")
QL_RESSOURCE(GestionStatistiquesHebergement, RS_DestinationNonAbsolue_S,
             u"La destination de l'export des statistiques doit être un chemin absolu : \"%s\"")

inline constexpr const char16_t* NomSectionStatistiquesHebergement = u"GESTIONSTATISTIQUESHEBERGEMENT";
inline constexpr const char16_t* CategorieTraceStatsHebergement = u"StatsHebergement";

// The export task's own operation; the task answers ITachePlanifiee beside it.
struct ITachePlanifieeExportLogJournaliers : IInterface {
  QL_INTERFACE(ITachePlanifieeExportLogJournaliers, IInterface, "{CC82C9DA-C7D2-45CB-A7C9-AE6CABFA8AA8}")
  virtual void ExporterLogs(int32_t ADeltaJour) = 0;
};

class TTacheExportLogJournaliers : public TImplemente<TTachePlanifiee, ITachePlanifieeExportLogJournaliers> {
  QL_CLASSE(TTacheExportLogJournaliers, TTachePlanifiee)
public:
  // AInvocateurs (may be nil) multicasts the request to the connected client
  // programs when ADemanderProgrammes is set.
  TTacheExportLogJournaliers(IListeFournisseurLogStatistiques* AListe, bool ADemanderProgrammes,
                             TGestionnaireInvocateursMultiplesCS* AInvocateurs = nullptr);

  // First run today at AHeure, or tomorrow when that is past; then daily.
  void Programmer(bool AActif, TDateTime AHeure, const String& ADestination);
  void ExporterLogs(int32_t ADeltaJour) override;
  // The previous day.
  void Executer() override { ExporterLogs(1); }

  const String& Destination() const { return FDestination; }

private:
  TRef<IListeFournisseurLogStatistiques> FListe;
  String FDestination;
  bool FDemanderProgrammes;
  TGestionnaireInvocateursMultiplesCS* FInvocateurs;
};

class TGestionStatistiquesHebergement : public TImplemente<TObjetInterfacable, IGestionStatistiquesHebergement> {
  QL_CLASSE(TGestionStatistiquesHebergement, TObjetInterfacable)
public:
  TGestionStatistiquesHebergement(IPersistanceParametresApplicatif* AParametres, IListeFournisseurLogStatistiques* AListe,
                                  bool ADemanderProgrammes,
                                  TGestionnaireInvocateursMultiplesCS* AInvocateurs = nullptr);
  ~TGestionStatistiquesHebergement() override;
  void AfterConstruction() override;

  void Configurer(bool AActif, TDateTime AHeure, const String& ADestination, bool ASansSauvegarde) override;
  String GetDestination() override { return FDestination; }
  void ExporterMaintenant(int32_t ADeltaJour) override;

  bool Actif() const { return FActif; }
  TDateTime Heure() const { return FHeure; }
  TTacheExportLogJournaliers& Tache() { return *FTache; }

private:
  void Charger();
  void Sauver();

  bool FActif = false;
  String FDestination;
  TDateTime FHeure = 0;
  TRef<TTacheExportLogJournaliers> FTache;
  TRef<IPersistanceParametresApplicatif> FParametres;
};

} // namespace Quorlin
