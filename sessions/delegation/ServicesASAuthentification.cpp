#include "sessions/delegation/ServicesASAuthentification.h"

namespace Quorlin {

namespace DetailServicesASAuthentification {

constexpr size_t TailleEnteteReponseAuthentification = 5;

// They cross processes as themselves.
const bool GDeclareesSAAuthentification = [] {
  EExceptionSerialisable::DeclarerMetaInfoClasse<ESAEchecAuthentification>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<ESANonAutorise>();
  return true;
}();

} // namespace DetailServicesASAuthentification

using namespace DetailServicesASAuthentification;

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
