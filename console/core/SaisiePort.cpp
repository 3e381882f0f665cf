/*
 * Runs the in-place input of a port, then checks what was typed and shows the resulting message.
 * SaisirPortEnPlace works over a control, as text or as an integer, and SaisirPortCellule over a
 * list cell; text ends in ControlerTextePort and integers in ControlerNumeroPort. Both checks
 * share AfficherSiMessage, so acceptance and display stay separate. Callers must rely on the
 * returned bool, since APort may already have changed when a port is refused.
 */
#include "console/core/SaisiePort.h"

#include "application/MessageSimple.h"
#include "communication/AnalysePort.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/listframework/SaisieEnPlaceListe.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t LongueurMaxTextePort = 30;

// Every caller asks for the standard box; the other form shows the same
// box, so that no problem ever goes unseen.
bool AfficherSiMessage(bool AAccepte, const String& AMessage, bool /*AMessageErreurStandard*/) {
  // The message doesn't imply a refusal: an accepted port may carry a warning, which is shown
  // while true is still returned.
  if (!AMessage.empty()) AfficherMessageErreur(AMessage);
  return AAccepte;
}

} // namespace

bool ControlerTextePort(String& ATexte, bool ASansAvertissementReserve, const std::vector<uint16_t>& APortsInterdits,
                        uint16_t& APort, bool AMessageErreurStandard) {
  // Edits the caller's string: "80 80" becomes "8080". Only the plain space is removed, not tabs
  // or other blanks.
  ATexte.erase(std::remove(ATexte.begin(), ATexte.end(), u' '), ATexte.end());
  String message;
  const bool accepte = VerifierTextePort(ATexte, ASansAvertissementReserve, APortsInterdits, APort, message);
  return AfficherSiMessage(accepte, message, AMessageErreurStandard);
}

bool ControlerNumeroPort(uint16_t APort, bool ASansAvertissementReserve, bool AMessageErreurStandard,
                         const std::vector<uint16_t>& APortsInterdits) {
  String message;
  const bool accepte = VerifierNumeroPort(APort, ASansAvertissementReserve, APortsInterdits, message);
  return AfficherSiMessage(accepte, message, AMessageErreurStandard);
}

bool SaisirPortEnPlace(uint16_t& APort, TWinControl* AControle, const TRect& ARect, TypeToucheDeValidation& ATouche,
                       bool AEnTexte, bool ASansAvertissementReserve, bool AMessageErreurStandard, bool AAnnulerSiVide,
                       const std::vector<uint16_t>& APortsInterdits) {
  // Set before the first exit, so a call that opens no input doesn't leave an earlier key in
  // ATouche.
  ATouche = tvAucune;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  if (AEnTexte) {
    String texte = PortEnTexte(APort);
    // Empty texts are taken here, so that Enter on one ends the input.
    if (!SaisirTexteEnPlace(AControle, ARect, LongueurMaxTextePort, true, false, &FiltreRetourTabulation, ATouche,
                            texte))
      return false;
    // Tested before the check, so that an empty entry cancels without a message and leaves APort
    // as it was.
    if (AAnnulerSiVide && Trim(texte).empty()) return false;
    return ControlerTextePort(texte, ASansAvertissementReserve, APortsInterdits, APort, AMessageErreurStandard);
  }
  int32_t valeur = APort;
  // Port 0 means none, so the field opens empty instead of showing a 0 outside its range of 1 to
  // 65535.
  bool vide = APort == 0;
  if (!SaisirEntierEnPlace(AControle, ARect, false, 1, 65535, true, false, &FiltreRetourTabulation, ATouche, valeur,
                           vide, AAnnulerSiVide, false, String(), true))
    return false;
  if (AAnnulerSiVide && vide) return false;
  // Assigned before the check, so a refused number still reaches the caller's variable.
  APort = static_cast<uint16_t>(std::clamp(valeur, 0, 65535));
  // When empty isn't a cancel, 0 is a valid choice of no port and skips the check, forbidden ports
  // included.
  if (APort == 0 && !AAnnulerSiVide) return true;
  return ControlerNumeroPort(APort, ASansAvertissementReserve, AMessageErreurStandard, APortsInterdits);
}

bool SaisirPortCellule(uint16_t& APort, TQuorlinListe* AListe, TypeToucheDeValidation& ATouche, bool AAnnulerSiVide,
                       const std::vector<uint16_t>& APortsInterdits) {
  ATouche = tvAucune;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  String texte = PortEnTexte(APort);
  if (!SaisirTexteEnPlaceListe(AListe, LongueurMaxTextePort, true, AAnnulerSiVide, &FiltreRetourTabulation, ATouche,
                               texte))
    return false;
  // The first true silences the reserved port warning; the forbidden ports still apply.
  return ControlerTextePort(texte, true, APortsInterdits, APort, true);
}

} // namespace Quorlin
