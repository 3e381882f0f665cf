// One setting of a data or secondary server changed through the user base's
// own service, for callers that only need to know whether it worked: every
// failure (no base, no service, refused right, unknown server, rejected
// value) gives false.  The services keep their own checks.
#pragma once

#include "userbase/BaseXiUTI.h"

namespace Quorlin {

bool EssayerModifierAdresseIpEcoute(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierPortTcpEcoute(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur);
bool EssayerModifierAdresseIpEcouteAdmin(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierPortTcpEcouteAdmin(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur);
bool EssayerModifierAdressesIpLocales(TBaseXiUTI* ABase, uint32_t ANumero, const std::vector<String>& AValeur);
bool EssayerModifierNomMachineLocale(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierAdressePublique(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierPortTcpPublic(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur);

bool EssayerModifierAdresseIpEcouteDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierPortTcpEcouteDonnees(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur);
bool EssayerModifierChiffre(TBaseXiUTI* ABase, uint32_t ANumero, bool AValeur);
bool EssayerModifierRacine(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierAdresseIpEcouteAdminDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierPortTcpEcouteAdminDonnees(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur);
bool EssayerModifierAdressesIpLocalesDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const std::vector<String>& AValeur);
bool EssayerModifierNomMachineLocaleDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierUrlPubliqueDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur);
bool EssayerModifierPortTcpPublicDonnees(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur);

} // namespace Quorlin
