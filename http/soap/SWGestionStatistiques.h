// The SOAP service of the hosting statistics: the daily export of the
// controller's logs (on or off, its time of day, its destination), where the
// logs go, and an export at once.  A thin layer over the controller's
// hosting-statistics manager, which keeps and saves the setting.
//
// The destination is a folder on the controller's machine, chosen by a
// remote caller: it must lie under the export root, the named directory
// "EXPORTSSTATISTIQUES" of the controller's settings, or by default the
// folder "Exports" of the application's data folder.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

struct IDossierSpecial;
struct IGestionnaireRepertoire;
struct IGestionStatistiquesHebergement;

inline constexpr char16_t CodeRepertoireExportsStatistiques[] = u"EXPORTSSTATISTIQUES";
inline constexpr char16_t SousDossierExportsStatistiques[] = u"Exports";

QL_RESSOURCE(SWGestionStatistiques, RS_ParametresExportAbsents, u"Paramètres d'export absents")
QL_RESSOURCE(SWGestionStatistiques, RS_DestinationHorsRacine_SS,
             u"La destination de l'export \"%s\" doit se trouver dans le dossier \"%s\"")
QL_RESSOURCE(SWGestionStatistiques, RS_HeureExportIncorrecte_D,
             u"Heure d'export incorrecte : %d minutes après minuit (de 0 à 1439 attendu)")
QL_RESSOURCE(SWGestionStatistiques, RS_RacineExportInconnue, u"Dossier racine des exports inconnu")
QL_RESSOURCE(SWGestionStatistiques, RS_GestionStatistiquesIndisponible,
             u"La gestion des statistiques d'hébergement n'est pas disponible")

// Whether ADestination, once "." and ".." are resolved, is ARacine or a
// folder below it; both must be absolute.
bool DestinationSousRacine(StringView ADestination, StringView ARacine);

class TSWGestionStatistiques : public TSWInvokableClass {
  QL_CLASSE(TSWGestionStatistiques, TSWInvokableClass)
public:
  TSWGestionStatistiques();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // AHeure: minutes after midnight, below 1440.  An empty destination
  // exports nothing.
  void DefinirParametresExportLogJournaliers(bool AActif, uint32_t AHeure, const String& ADestination);
  String GetRepertoireLogs();
  void ForcerSauvegardeLogs(int32_t ADeltaJour);

  // The configured root, else the data folder's; empty when neither is known.
  String RacineExport();

private:
  IGestionStatistiquesHebergement* Gestion();

  TRef<IGestionStatistiquesHebergement> FGestionStatistiquesHebergement;
  TRef<IGestionnaireRepertoire> FGestionnaireRepertoire;
  TRef<IDossierSpecial> FDossierSpecial;
};

} // namespace Quorlin
