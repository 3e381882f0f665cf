// TCP ports typed by an administrator: their kind, and the checks with the
// messages shown to them.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(AnalysePort, RS_PortInvalide_D, u"%d n'est pas un numéro de port valide.")
QL_RESSOURCE(AnalysePort, RS_PortReserve_D,
             u"%d est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité "
             u"avec d'autres applications.")
QL_RESSOURCE(AnalysePort, RS_PortNonAutorise_D, u"Le port %d n'est pas autorisé dans ce contexte")
QL_RESSOURCE(AnalysePort, RS_ServiceInconnu_S,
             u"Impossible de trouver le service %s. Vérifier l'orthographe ou définir le service.")
QL_RESSOURCE(AnalysePort, RS_TextePortInvalide_S, u"%s n'est pas un numéro de port valide.")

// vpServiceInconnu: the text names no known service; vpInvalide: a number
// outside 0..65535; vpAucun: empty text or 0; then 1..1023, 1024..49151 and
// 49152..65535.
QL_ENUMERATION(TypeValiditePort, vpServiceInconnu, vpInvalide, vpAucun, vpReserve, vpEnregistre, vpDynamique)

TypeValiditePort GenreDePort(uint16_t APort);
// A number, or the name of a TCP service.
TypeValiditePort AnalyserPort(StringView ATexte, uint16_t& APort);
// Raises "%s n'est pas un numéro de port valide." unless the text gives a port.
uint16_t PortDepuisTexte(StringView ATexte);
// Empty for 0.
String PortEnTexte(uint16_t APort);
// AMessage: the failure, or the warning that goes with a success.
bool VerifierNumeroPort(uint16_t APort, bool AReserveAccepteSansAvertir, const std::vector<uint16_t>& APortsInterdits,
                        String& AMessage);
bool VerifierTextePort(StringView ATexte, bool AReserveAccepteSansAvertir, const std::vector<uint16_t>& APortsInterdits,
                       uint16_t& APort, String& AMessage);

} // namespace Quorlin
