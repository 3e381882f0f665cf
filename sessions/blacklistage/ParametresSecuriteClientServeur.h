// The vocabulary of the controller's connection security: the kinds of
// address (controlled, privileged, forbidden, and one per kind of program),
// the block lists of each kind, and the pairs of kinds that exclude each
// other (a client must not connect from a data server's address).
#pragma once

#include "communication/AdressesIp.h"
#include "common/foundation/InformationApplication.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <array>
#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(ParametresSecuriteClientServeur, RS_GenreParametreSecuriteInconnu,
             u"Genre de paramètre de sécurité inconnu.")

// The order indexes every per-kind array.
QL_ENUMERATION(TypeParametreSecuriteClientServeur, ParametreSecurite_AdresseControlee,
               ParametreSecurite_AdressePrivilegiee, ParametreSecurite_AdresseInterdite,
               ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseServeurHttp,
               ParametreSecurite_AdresseRelais, ParametreSecurite_AdresseServiceWeb,
               ParametreSecurite_AdresseClient, ParametreSecurite_AdresseClientEchangeData)
using TypeParametresSecuriteClientServeur = TEnsemble<TypeParametreSecuriteClientServeur>;
inline constexpr size_t NombreParametresSecuriteClientServeur = 9;

using TypeGenresApplicationsQuorlin = TEnsemble<TypeGenreApplicationQuorlin>;

// One list per kind, each sorted by address as the block search needs.
using TypeBlocsIpBlacklistage = std::array<TypeBlocsIp, NombreParametresSecuriteClientServeur>;
using TypePlagesIpBlacklistage = std::array<TypePlagesIp, NombreParametresSecuriteClientServeur>;

// Forbidden pairs (privileged kind whose list is consulted, kind of the
// connection refused from it).  Only nine pairs have a bit; any other pair
// has none, so setting it changes nothing and testing it gives false.
struct TypeParametreInterdictionApplication {
  uint32_t FValeur = 0;

  // The bit of the pair, 0 for a pair without one.
  static uint32_t Masque(TypeParametreSecuriteClientServeur APrivilege, TypeParametreSecuriteClientServeur AInterdiction);
  bool EstInterdit(TypeParametreSecuriteClientServeur AInterdiction, TypeParametreSecuriteClientServeur APrivilege) const;
  void Affecter(TypeParametreSecuriteClientServeur AInterdiction, TypeParametreSecuriteClientServeur APrivilege,
                bool AValeur);
  bool operator==(const TypeParametreInterdictionApplication&) const = default;
};
QL_CHAMPS(TypeParametreInterdictionApplication, FValeur)

// The address kind of a kind of program; raises RS_GenreParametreSecuriteInconnu
// for a kind without one.
TypeParametreSecuriteClientServeur GenreParametreSecuriteDeGenreApplication(TypeGenreApplicationQuorlin AGenre);
TypeParametresSecuriteClientServeur ParametresSecuriteDeGenresApplications(const TypeGenresApplicationsQuorlin& AGenres);

// Each list of ranges turned into the fewest blocks covering it.
TypeBlocsIpBlacklistage BlocsIpBlacklistageDePlages(const TypePlagesIpBlacklistage& APlages);

} // namespace Quorlin
