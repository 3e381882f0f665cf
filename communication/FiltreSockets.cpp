#include "communication/FiltreSockets.h"

#include "communication/UtilitairesWinsock.h"

namespace Quorlin {

bool TFiltreSocketsParAdresseIp::Accepter(const TypeAdresseSocket& AAdresse) {
  TBytes octets;
  if (AAdresse.Famille == FamilleIPv4) octets = AdresseIPv4EnOctets(AAdresse);
  else if (AAdresse.Famille == FamilleIPv6) octets = AdresseIPv6EnOctets(AAdresse);
  else return false;
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  bool trouve = EstDansBlocs(FBlocs, octets);
  return FIpAutorisees ? trouve : !trouve;
}

void TFiltreSocketsParAdresseIp::DefinirBlocs(const TypeBlocsIp& ABlocs, bool AIpAutorisees) {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  FBlocs = ABlocs;
  FIpAutorisees = AIpAutorisees;
}

} // namespace Quorlin
