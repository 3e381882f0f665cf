/*
 * Maps cursor numbers to resource names and fills the screen's cursor table from those resources.
 * Registration adds a procedure to the application's initialisation, which then runs the loading;
 * the loading walks the number range and asks for each name in turn.
 */
#include "ui/base/QLCurseurs.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Flux.h"

#include <array>

namespace Quorlin {

void InscrireRessourcesUiBase();

namespace {

// The position gives the number: entry 0 is cursor 1 and entry 41 is cursor 42. Inserting or
// reordering names shifts the numbers that callers use, and the size must match the range in the
// header.
constexpr std::array<const char16_t*, 42> NomsCurseurs{
    u"CurseurDoubleClic",
    u"CurseurClicDroit",
    u"CurseurFlecheAvecPoigneeVersLeBas",
    u"CurseurFlecheAvecPoigneeVersLeHaut",
    u"CurseurFlecheAvecPoigneeDoubleVerticale",
    u"CurseurFlecheAvecPoigneeVersLaDroite",
    u"CurseurFlecheAvecPoigneeVersLaGauche",
    u"CurseurFlecheAvecPoigneeDoubleHorizontale",
    u"CurseurAbsence",
    u"CurseurRetard",
    u"CurseurEclusion",
    u"CurseurSensInterdit",
    u"CurseurPinceau",
    u"CurseurPinceauBleu",
    u"CurseurPinceauMagenta",
    u"CurseurPinceauViolet",
    u"CurseurPinceauBleuClair",
    u"CurseurPinceauOrange",
    u"CurseurPinceauRouge",
    u"CurseurPinceauVert",
    u"CurseurCliclong",
    u"CurseurMainOuverte",
    u"CurseurCreationCours",
    u"CurseurInfirmerie",
    u"CurseurClic",
    u"CurseurPinceauGris",
    u"CurseurAssistantActive",
    u"CurseurPeriodeCloturee",
    u"CurseurPinceauBlanc",
    u"CurseurCtrl+Clic",
    u"CurseurInclureDans",
    u"CurseurDeplacerIci",
    u"CurseurCalcul2",
    u"CurseurDevoirCloture",
    u"CurseurSilhouetteEleve",
    u"CurseurAppelVerrouille",
    u"CurseurSeuil",
    u"CurseurActionImpossible",
    u"CurseurChangerGroupe",
    u"CurseurChangerListe",
    u"CurseurChangerOrdre",
    u"CurseurSuppression",
};

bool GChargementInscrit = false;

} // namespace

StringView NomRessourceCurseurQL(TCursor ANumero) {
  // The bounds are tested before the subtraction, which would otherwise index outside the table
  // for 0 or 43.
  if (ANumero < crPremierCurseurQL || ANumero > crDernierCurseurQL) return {};
  return NomsCurseurs[size_t(ANumero - crPremierCurseurQL)];
}

int32_t ChargerCurseursQL() {
  if (!Screen) return 0;
  InscrireRessourcesUiBase();
  int32_t charges = 0;
  for (TCursor n = crPremierCurseurQL; n <= crDernierCurseurQL; ++n) {
    const uint8_t* octets = nullptr;
    size_t taille = 0;
    // A missing resource or an unreadable image skips only its own number; the others still load
    // and the count leaves it out.
    if (!ChercherRessource(NomRessourceCurseurQL(n), u"RCDATA", octets, taille)) continue;
    HCURSOR curseur = CreerCurseurImage(octets, taille, 0, 0);
    if (!curseur) continue;
    Screen->SetCursors(n, curseur);
    ++charges;
  }
  return charges;
}

void InscrireChargementCurseursQL() {
  if (GChargementInscrit) return;
  // Set before the procedure is added, so later calls add nothing.
  GChargementInscrit = true;
  TApplication::AjouterProcedureInitialisation([] { ChargerCurseursQL(); });
}

} // namespace Quorlin
