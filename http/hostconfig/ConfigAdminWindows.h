// What the console's host configuration does when it runs elevated: the
// parameter text it hands to its own elevated instance ("CAW3"), the
// service action it may carry, and the granting of folder rights to the
// administrators' group.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IAttente;

QL_ENUMERATION(TypeAffichageConfigAdminWindows, cawServeurHttp, cawServices)
using TypeAffichagesConfigAdminWindows = TEnsemble<TypeAffichageConfigAdminWindows>;

QL_ENUMERATION(TypeGenreActionServiceWindows, GASW_Aucune, GASW_Creation, GASW_CreationDemarrage, GASW_Suppression,
               GASW_SuppressionServicesWindowsQuorlin, GASW_Demarrage, GASW_Arret)

struct TypeParamGestionServiceWindows {
  TypeGenreActionServiceWindows Action = TypeGenreActionServiceWindows::GASW_Aucune;
  String NomApplication;
  String Identifiant;
  String Titre;
  String Description;
  String Executable;
  String LigneDeCommande;
  String CritereTitre;
  std::vector<String> Dependances;
};

struct TypeParamConfigAdminWindows {
  bool ModeSilencieux = false;
  bool SansMessageReussite = false;
  TypeAffichagesConfigAdminWindows Affichages;
  String Titre;
  bool SignalementSvcMiseAJour = false;
  String DossierConfig;
  bool ChangerConfigHttpSysteme = false;
  String UrlAReserver;
  String FiltreReservations;
  String HotePourLiaisonSni;
  TypeParamGestionServiceWindows ServiceWindows;
};

inline constexpr char16_t KSignatureParamConfigAdminWindows[] = u"CAW3";
// The argument before the parameter text on the elevated command line.
inline constexpr char16_t KOptionConfigAdminWindows[] = u"CONFIG_ADMIN_WINDOWS";

// The twenty fields, ";" closing each, "\" escaping.
String ParamConfigAdminWindowsVersTexte(const TypeParamConfigAdminWindows& AParam);
// Raises "Paramètre incorrect" on a wrong field count or signature or on
// pages beyond the two known, EConvertError on a field that is not a
// Boolean.  An unknown action name reads as a value outside the
// enumeration, which does nothing.
TypeParamConfigAdminWindows TexteVersParamConfigAdminWindows(StringView ATexte);

// The start of the product's service names: the controller's services are
// "CTRLVN<major><minor>Service<key in hexadecimal>".
inline constexpr char16_t KPrefixeNomServiceProduit[] = u"CTRLVN";
// Whether a unit name is one of the product's services, in that form.
bool EstNomServiceProduit(const String& ANom);

// What the elevated instance checks before acting, nothing being done when
// one fails: an absolute configuration folder; an action of the
// enumeration; the product's service names only; for a creation, an
// executable under the installation's folder (AInstallation, by default the
// parent of the running program's folder) that only root may write, like
// every folder of the way down to it, and dependencies that are plain unit
// names.  Raises "Paramètre incorrect" otherwise.
void VerifierParamConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& AParam,
                                          const String& AInstallation = String());

// The elevated relaunch: pkexec, the executable, "CONFIG_ADMIN_WINDOWS" and
// the text.  ExecuterConfigAdminWindowsEleve runs it and gives its exit
// status (-1 when it could not start).
std::vector<String> ArgumentsRelanceElevee(const String& AExecutable, const TypeParamConfigAdminWindows& AParam);
int32_t ExecuterConfigAdminWindowsEleve(const String& AExecutable, const TypeParamConfigAdminWindows& AParam);

// Runs the service action on the service manager; false when the manager
// refused.  AMessage gets the report of a family-wide removal.
bool ExecuterActionServiceWindows(const TypeParamGestionServiceWindows& AParam, IAttente* AAttente,
                                  String& AMessage);

// Gives the controller's administrators' group read, write and traversal
// rights on the folder and what it holds, inherited by what is created in
// it.  Unless forced, a folder already granted so is left as it is.
// Returns 0 or the errno; EPERM for the system's, the program's and the
// settings' folders.
uint32_t DonnerDroitsUtilisateursSurDossier(const String& ADossier, bool AForcer);
// The group that gets those rights; a test may name another ('' restores it).
void DefinirGroupeDroitsDossier(const String& AGroupe);

} // namespace Quorlin
