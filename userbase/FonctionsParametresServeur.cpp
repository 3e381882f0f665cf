#include "userbase/FonctionsParametresServeur.h"

#include <type_traits>

namespace Quorlin {

namespace DetailParametresServeur {

// The service of the server's kind, the one call, and false for whatever
// was raised on the way.
template <class I, class M, class V> bool Essayer(TBaseXiUTI* ABase, uint32_t ANumero, M AMethode, const V& AValeur) {
  try {
    if (!ABase) return false;
    TRef<I> service;
    if constexpr (std::is_same_v<I, IServiceServeurDonnees>) service = ABase->GetServiceServeurDonnees();
    else service = ABase->GetServiceServeurSecondaire();
    if (!service) return false;
    (service.Get()->*AMethode)(ANumero, AValeur);
    return true;
  } catch (...) {
    return false;
  }
}

} // namespace DetailParametresServeur

bool EssayerModifierAdresseIpEcoute(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurDonnees>(ABase, ANumero, &IServiceServeurDonnees::ModifierAdresseIpEcoute, AValeur);
}
bool EssayerModifierPortTcpEcoute(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurDonnees>(ABase, ANumero, &IServiceServeurDonnees::ModifierPortTcpEcoute, AValeur);
}
bool EssayerModifierAdresseIpEcouteAdmin(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurDonnees>(ABase, ANumero, &IServiceServeurDonnees::ModifierAdresseIpEcouteAdmin, AValeur);
}
bool EssayerModifierPortTcpEcouteAdmin(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurDonnees>(ABase, ANumero, &IServiceServeurDonnees::ModifierPortTcpEcouteAdmin, AValeur);
}
bool EssayerModifierAdressesIpLocales(TBaseXiUTI* ABase, uint32_t ANumero, const std::vector<String>& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurDonnees>(ABase, ANumero, &IServiceServeurDonnees::ModifierAdressesIpLocales, AValeur);
}
bool EssayerModifierNomMachineLocale(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurDonnees>(ABase, ANumero, &IServiceServeurDonnees::ModifierNomMachineLocale, AValeur);
}
bool EssayerModifierAdressePublique(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurDonnees>(ABase, ANumero, &IServiceServeurDonnees::ModifierAdressePublique, AValeur);
}
bool EssayerModifierPortTcpPublic(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurDonnees>(ABase, ANumero, &IServiceServeurDonnees::ModifierPortTcpPublic, AValeur);
}
bool EssayerModifierAdresseIpEcouteDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierAdresseIpEcouteDonnees, AValeur);
}
bool EssayerModifierPortTcpEcouteDonnees(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierPortTcpEcouteDonnees, AValeur);
}
bool EssayerModifierChiffre(TBaseXiUTI* ABase, uint32_t ANumero, bool AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierChiffre, AValeur);
}
bool EssayerModifierRacine(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierRacine, AValeur);
}
bool EssayerModifierAdresseIpEcouteAdminDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierAdresseIpEcouteAdminDonnees, AValeur);
}
bool EssayerModifierPortTcpEcouteAdminDonnees(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierPortTcpEcouteAdminDonnees, AValeur);
}
bool EssayerModifierAdressesIpLocalesDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const std::vector<String>& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierAdressesIpLocalesDonnees, AValeur);
}
bool EssayerModifierNomMachineLocaleDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierNomMachineLocaleDonnees, AValeur);
}
bool EssayerModifierUrlPubliqueDonnees(TBaseXiUTI* ABase, uint32_t ANumero, const String& AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierUrlPubliqueDonnees, AValeur);
}
bool EssayerModifierPortTcpPublicDonnees(TBaseXiUTI* ABase, uint32_t ANumero, uint16_t AValeur) {
  return DetailParametresServeur::Essayer<IServiceServeurSecondaire>(ABase, ANumero, &IServiceServeurSecondaire::ModifierPortTcpPublicDonnees, AValeur);
}

} // namespace Quorlin
