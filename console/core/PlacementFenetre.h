// Where the console's windows were, and a few values of the user's last
// work ("Session"), kept per user in the settings hive under one key per
// product and version: "Software\Quorlin\<application>\<year version>\".
// A window comes back where it was, maximised or not; with nothing saved, or
// saved off the desktop, it is centred on a monitor at its design size or
// at 80% of the work area.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Chaine.h"

#include <vector>

namespace Quorlin {

class TCustomForm;
struct IInformationApplication;
struct TMoniteur;
struct TypeVersion;

// The saved placement as read back.  Moniteur: the index, among the
// screen's monitors, of the one holding the rectangle's top-left corner; -1
// when none does.
struct TypePlacementFenetre {
  TRect Rectangle;
  bool Maximisee = false;
  int32_t Moniteur = -1;
};

// Restore modes: at the design size on the main form's monitor, or at 80%
// of the primary monitor's work area (of a smaller monitor with the library
// option DemarrerSurPlusPetitEcran).  Any other mode computes no rectangle.
inline constexpr int32_t KPlacementTailleConception = 1;
inline constexpr int32_t KPlacementQuatreVingtPourCent = 2;

// Until one of these ran, and after LibererRegistre, nothing is saved or read.
void InitialiserRegistreApplication(IInformationApplication* AInformation);
void InitialiserRegistre(const String& ANomApplication, const TypeVersion& AVersion);
void LibererRegistre();
// "Software\Quorlin\<application>\<version>\"; empty while not initialised.
String CleRacineRegistre();

// The value "maximised;top;left;bottom;right" named after the form's class
// and ASuffixe, under the root's "Windows" and the sub-keys in order.
void SauverPlacementFenetre(TCustomForm* AForme, const std::vector<String>& ASousCles = {},
                            const String& ASuffixe = {});
// False when nothing was saved or the value does not read as five numbers.
bool LirePlacementFenetre(TCustomForm* AForme, const std::vector<String>& ASousCles, const String& ASuffixe,
                          TypePlacementFenetre& APlacement);
void RestaurerPlacementFenetre(TCustomForm* AForme, const std::vector<String>& ASousCles, const String& ASuffixe,
                               int32_t AMode);
// ARect centred on the monitor for the mode (left unchanged by another mode).
void CalculerRectangleCentre(TRect& ARect, const TMoniteur& AMoniteur, TCustomForm* AForme, int32_t AMode);

// Free texts under the root's "Session"; a value never written reads empty.
void EcrireParametreSession(const String& ANom, const String& AValeur);
String LireParametreSession(const String& ANom);

} // namespace Quorlin
