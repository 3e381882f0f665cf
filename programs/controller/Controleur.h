// What the program body needs of the controller: its service's names, its
// fixed values, and its run.
#pragma once

#include "http/hostconfig/ConfigAdminWindows.h"
#include "publication/ParamSignalementUdp.h"
#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

struct IInformationApplication;

// The controller's service (the only one the elevated host configuration
// acts on).
inline constexpr const char16_t* PrefixeNomServiceControleur = KPrefixeNomServiceProduit;
inline constexpr const char16_t* PrefixeTitreServiceControleur = u"Contrôleur Varnelle";
// The exit status of a run refused because the instance slot is taken.
inline constexpr int StatutSortieInstanceDejaLancee = 101;
// The TCP listening the controller falls back to.
inline constexpr const char16_t* AdresseEcouteControleurParDefaut = u"0.0.0.0";
inline constexpr uint16_t PortTcpControleurParDefaut = 21200;
// The port of the announcement consoles search for controllers on.
inline constexpr uint16_t PortUdpControleurParDefaut = PortSignalementUdpParDefaut;
// Roles of the controller's two peers: the main one (TCP), the local
// administration pipe's.
inline constexpr int32_t RolesInterlocuteurControleur = 0xA000A8;
inline constexpr int32_t RolesInterlocuteurTubeAdministration = 0x100;
// File names of the working folder.
inline constexpr const char16_t* NomTraceFormatEchanges = u"TraceFormatEchangesServeur";
inline constexpr const char16_t* FichierTraceFormatEchanges = u"Journaux/FormatEchanges/FormatEchangesRoduruziva.traces";
// The variable by which a test shortens the minute between two checks of
// the mail's OAuth2 tokens: whole seconds, from 1 to 59; any other value
// leaves the minute.
inline constexpr char VariablePeriodeJetonsMessagerie[] = "QUORLIN_PERIODE_JETONS_MESSAGERIE";

// Runs the controller's application object; its exit status.
int ExecuterControleurRoduruzivaVN(IInformationApplication* AInformation);

} // namespace Quorlin
