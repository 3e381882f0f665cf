// A TCP port typed in place over a control or in a list's cell: a number or
// the name of a service, checked, its problems shown in an error box.
// 0 means no port.
#pragma once

#include "platform/rtl/Chaine.h"
#include "ui/base/I_Saisies.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TQuorlinListe;
class TWinControl;
struct TRect;

// The check of a typed text: spaces removed, then a number or a service
// name; a failure, or the warning of a reserved port unless
// ASansAvertissementReserve, is shown in an error box.  APort gets the
// number read even when refused (0 when none).
bool ControlerTextePort(String& ATexte, bool ASansAvertissementReserve, const std::vector<uint16_t>& APortsInterdits,
                        uint16_t& APort, bool AMessageErreurStandard);
bool ControlerNumeroPort(uint16_t APort, bool ASansAvertissementReserve, bool AMessageErreurStandard,
                         const std::vector<uint16_t>& APortsInterdits);

// Over ARect of AControle: as text (AEnTexte) or as an integer from 1 to
// 65535.  False when another input was open (it is only ended), when
// cancelled (an empty entry is a cancel with AAnnulerSiVide) or refused;
// ATouche: the key that ended the input.
bool SaisirPortEnPlace(uint16_t& APort, TWinControl* AControle, const TRect& ARect, TypeToucheDeValidation& ATouche,
                       bool AEnTexte, bool ASansAvertissementReserve, bool AMessageErreurStandard, bool AAnnulerSiVide,
                       const std::vector<uint16_t>& APortsInterdits);
// Over AListe's edited cell, as text, never warning of a reserved port.
bool SaisirPortCellule(uint16_t& APort, TQuorlinListe* AListe, TypeToucheDeValidation& ATouche, bool AAnnulerSiVide,
                       const std::vector<uint16_t>& APortsInterdits);

} // namespace Quorlin
