#include "sessions/delegation/ServicesASAuthentification.h"

#include <iterator>

namespace Quorlin {

namespace DetailServicesASAuthentification {

constexpr size_t TailleEnteteReponseAuthentification = 5;

// Our own bootstrap key: the controller and the console hold the same.
constexpr uint8_t KCleAmorceDefaut[32] = {0x51, 0x7A, 0x2C, 0x93, 0xE4, 0x08, 0xB6, 0x3D, 0x7F, 0xC1, 0x25,
                                          0x9E, 0x40, 0xDA, 0x6B, 0x18, 0xF3, 0x87, 0x0C, 0x5D, 0xA9, 0x34,
                                          0xE2, 0x71, 0x1F, 0xBC, 0x66, 0x0A, 0xD5, 0x49, 0x8E, 0x23};

// They cross processes as themselves.
const bool GDeclareesSAAuthentification = [] {
  EExceptionSerialisable::DeclarerMetaInfoClasse<ESAEchecAuthentification>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<ESANonAutorise>();
  return true;
}();

} // namespace DetailServicesASAuthentification

using namespace DetailServicesASAuthentification;

TBytes CleAmorceAuthentificationASParDefaut() { return TBytes(std::begin(KCleAmorceDefaut), std::end(KCleAmorceDefaut)); }

TBytes TypeReponseAuthentificationASUtilisateur::EnOctets() const {
  TBytes r;
  r.reserve(TailleEnteteReponseAuthentification + SecretChiffrement.size());
  for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(IdentUtilisateur >> (8 * i)));
  r.push_back(NecessiteCreationSuperAdministrateur ? 1 : 0);
  r.insert(r.end(), SecretChiffrement.begin(), SecretChiffrement.end());
  return r;
}

bool TypeReponseAuthentificationASUtilisateur::DepuisOctets(const TBytes& AOctets,
                                                           TypeReponseAuthentificationASUtilisateur& AReponse) {
  if (AOctets.size() < TailleEnteteReponseAuthentification || AOctets[4] > 1) return false;
  AReponse.IdentUtilisateur = 0;
  for (int i = 0; i < 4; ++i) AReponse.IdentUtilisateur |= uint32_t(AOctets[i]) << (8 * i);
  AReponse.NecessiteCreationSuperAdministrateur = AOctets[4] == 1;
  AReponse.SecretChiffrement.assign(AOctets.begin() + TailleEnteteReponseAuthentification, AOctets.end());
  return true;
}

} // namespace Quorlin
