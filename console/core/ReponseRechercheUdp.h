// What the console's UDP search sends and reads: the presence request, and
// a controller's answer (the framed XML description of itself).  Answers
// are hints only: the administrator still connects over TLS to the host
// and port they name.
#pragma once

#include "common/foundation/CompatibiliteApplications.h"
#include "foundation/Version.h"
#include "platform/reseau/Reseau.h"
#include "platform/rtl/Chaine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorlin {

// The largest UDP payload over IPv4.
inline constexpr size_t KTailleMaxReponseRechercheUdp = 65507;

// The controller as its answer describes it.
struct TypeHoteSignaleUdp {
  String GenreProduit;
  // "GenreApplication", else "GenreProcess".
  String GenreApplication;
  std::vector<int32_t> Version;
  String StrVersion;
  String PaysDistribution;
  String NomFichier;
  String Hote;
  uint16_t PortTcp = 0;
};

// Where the search asks: the UDP port (0: unset) and the IPv4 multicast
// group (its port part unused).
struct TypeParametresRechercheUDP {
  uint16_t Port = 0;
  TypeAdresseSocket AdresseMulticast{};
};

// One controller that answered.
struct TypeAffichageServeurUDP {
  // The sender as received.
  TypeAdresseSocket Adresse{};
  uint16_t PortTCP = 0;
  bool AdresseLocale = false;
  String Hote;
  TypeProduitQuorlin GenreProduit = TypeProduitQuorlin::PQL_NONASSIGNE;
  String NomBase;
  TypeVersion Version;
  String StrVersion;
  TypeCompatibiliteApplications VersionCompatible = TypeCompatibiliteApplications::CA_VersionsIncompatibles;
  // Steady milliseconds after which the row is stale.
  int64_t TickcountMax = 0;
};

// The signature, "Demande présence serveur depuis " and ATitre in UTF-8,
// zero bytes up to the request's fixed length.
TBytes DemandePresenceRechercheUdp(const String& ATitre);
// The payload of an answer; empty unless it has 13 to 65,507 bytes, the
// signature and its check value.
TBytes ExtraireContenuDatagrammeUDP(const uint8_t* AOctets, size_t ATaille);
// False unless the payload is an XML document (no DTD, no entities, nothing
// fetched) with every element a description needs and a TCP port of 1 to
// 65535.
bool LireHoteSignaleUdp(const TBytes& ACharge, TypeHoteSignaleUdp& AHote);

} // namespace Quorlin
