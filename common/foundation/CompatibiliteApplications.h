// The answers to the system's UDP search, and whether a server found by it
// suits this program.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeCompatibiliteApplications, CA_MiseAJourInutile, CA_MiseAJourPossible, CA_MiseAJourObligatoire,
               CA_InstallationMillesimeObligatoire, CA_VersionsCompatibles, CA_VersionsIncompatibles,
               CA_ApplicationsIncompatibles)

using TypeProduitsQuorlin = TEnsemble<TypeProduitQuorlin>;
using TypeGenresApplicationQuorlin = TEnsemble<TypeGenreApplicationQuorlin>;

// Datagram of the search and its answer: the kind byte, "Quorlin", a check
// value (CRC-32 of the payload continued from 0xFFFFFFFF, exclusive-or this
// mask, little-endian), then the payload.
inline constexpr uint8_t KGenreDatagrammeReponse = 0x50;
// The mask the controller's announcement writes (its published blocks' own).
inline constexpr uint32_t KMasqueControleDatagramme = 0x51D0C2A7;
inline constexpr size_t KTailleEnteteDatagramme = 12;

// The payload; empty when the datagram is too short, not of the system, or
// damaged.
TBytes ExtraireContenuDatagramme(const TBytes& ADatagramme);
// The check value of a payload.
uint32_t ControleDatagramme(const uint8_t* AContenu, size_t ATaille);

// Reasons given with an incompatibility.
inline constexpr int32_t KRaisonProduitIncompatible = 1;
inline constexpr int32_t KRaisonGenreIncompatible = 2;
inline constexpr int32_t KRaisonVersion = 4;

// Judges a remote program against this one's version (VersionExecutable).
// ANombreNumeros numbers are compared; the tolerances allow that many steps
// of the third number ahead of or behind this version.  AReason is set only
// when the result says why.
TypeCompatibiliteApplications CompatibiliteApplications(const TypeVersion& AVersionDistante,
                                                        TypeProduitQuorlin AProduitDistant,
                                                        TypeGenreApplicationQuorlin AGenreDistant,
                                                        int32_t ANombreNumeros, int32_t AToleranceAvance,
                                                        int32_t AToleranceRetard,
                                                        const TypeProduitsQuorlin& AProduitsAcceptes,
                                                        const TypeGenresApplicationQuorlin& AGenresAcceptes,
                                                        int32_t& AReason);
// The same against a given local version.
TypeCompatibiliteApplications CompatibiliteApplications(const TypeVersion& AVersionLocale,
                                                        const TypeVersion& AVersionDistante,
                                                        TypeProduitQuorlin AProduitDistant,
                                                        TypeGenreApplicationQuorlin AGenreDistant,
                                                        int32_t ANombreNumeros, int32_t AToleranceAvance,
                                                        int32_t AToleranceRetard,
                                                        const TypeProduitsQuorlin& AProduitsAcceptes,
                                                        const TypeGenresApplicationQuorlin& AGenresAcceptes,
                                                        int32_t& AReason);

} // namespace Quorlin
