// Socket addresses for the socket code of the system: text forms, ports and
// address bytes of IPv4 and IPv6 addresses, DNS resolution, and the messages
// of failed socket calls.
#pragma once

#include "platform/reseau/Reseau.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(UtilitairesWinsock, RS_MauvaisProtocole, u"L'adresse n'est pas une adresse valide pour ce protocole.")
QL_RESSOURCE(UtilitairesWinsock, RS_EchecWSAStringToAddress_DS, u"Adresse invalide : %1:s")
QL_RESSOURCE(UtilitairesWinsock, RS_EchecWSAAddressToString_DS, u"Adresse invalide : %1:s")
QL_RESSOURCE(UtilitairesWinsock, RS_EchecGetAddrInfo_SDS,
             u"Le nom « %0:s » n'a pas pu être résolu en adresse : %2:s.\r\n"
             u"Veuillez vérifier que l'adresse saisie « %0:s » est correcte.")

QL_RESSOURCE(UtilitairesWinsock, RS_PortEcouteHorsLimites_D,
             u"Port %d refusé : un port d'écoute est compris entre 1 et 65535.")
QL_RESSOURCE(UtilitairesWinsock, RS_AdresseEcouteInconnue_S, u"Adresse d'écoute invalide : \"%s\".")
QL_RESSOURCE(UtilitairesWinsock, RS_EcouteImpossible_SDS, u"Le contrôleur ne peut pas écouter sur %s, port %d : %s.")
QL_RESSOURCE(UtilitairesWinsock, RS_EcouteImpossibleProgramme_SDSS,
             u"Le contrôleur ne peut pas écouter sur %s, port %d : %s ; port tenu par %s.")

// Socket code calls this before its first socket.  The sockets of this
// system need no start-up: it stays as the one entry point, and does nothing.
inline void InitialiserWinsock() {}

// A connection that was aborted or reset by its peer is not fatal to the
// communication; every other socket error is.
bool EstErreurSocketFatale(int32_t ACode);

// 0 when ASucces, else the calling thread's last socket error.
int32_t ErreurWinsockSiEchec(bool ASucces);
// AFormat with the last socket error (0), its text (1) and AContexte (2),
// usually the name of the failing socket call.
String FormaterErreurWinsock(StringView AFormat, StringView AContexte);
// Built, not raised.
Exception CreerExceptionWinsock(StringView AFormat, StringView AContexte);

// For IPv4, groups written with leading zeros are read in decimal
// ("010.001.000.001" is 10.1.0.1).  An optional ":port" follows the address
// (IPv6 in brackets).  False, and the address zero, when the text is not an
// address of the family.
bool EssayerChaineVersAdresseSocket(uint16_t AFamille, StringView ATexte, TypeAdresseSocket& AAdresse);
// Raise RS_EchecWSAStringToAddress_DS on failure.
TypeAdresseSocket ChaineVersAdresseSocket(uint16_t AFamille, StringView ATexte);
void ChaineVersAdresseSocket(uint16_t AFamille, StringView ATexte, TypeAdresseSocket& AAdresse);
// "a.b.c.d", "a.b.c.d:port", "addr" or "[addr]:port"; the port only when it
// is not 0.  Raise RS_EchecWSAAddressToString_DS for an address of another
// family.
String AdresseSocketVersChaine(const TypeAdresseSocket& AAdresse);
String AdresseSocketVersChaine(const void* AAdresse, size_t ALongueur);

// The address seen in its family's layout; raise RS_MauvaisProtocole for an
// address of another family.
const TypeAdresseSocketIPv4& VerifierAdresseIPv4(const TypeAdresseSocket& AAdresse);
TypeAdresseSocketIPv4& VerifierAdresseIPv4(TypeAdresseSocket& AAdresse);
const TypeAdresseSocketIPv6& VerifierAdresseIPv6(const TypeAdresseSocket& AAdresse);
TypeAdresseSocketIPv6& VerifierAdresseIPv6(TypeAdresseSocket& AAdresse);
// Ports in host order; raise as the checks above.
uint16_t GetPortIPv4(const TypeAdresseSocket& AAdresse);
void SetPortIPv4(TypeAdresseSocket& AAdresse, uint16_t APort);
uint16_t GetPortIPv6(const TypeAdresseSocket& AAdresse);
void SetPortIPv6(TypeAdresseSocket& AAdresse, uint16_t APort);
// The address bytes, most significant first; the family is the caller's
// business.
TBytes AdresseIPv4EnOctets(const TypeAdresseSocket& AAdresse);
TBytes AdresseIPv6EnOctets(const TypeAdresseSocket& AAdresse);

// A system's text put after a colon, mid-sentence: its first letter in
// lower case ("… port 8295 : adresse déjà utilisée"), unless it starts a
// word in capitals (an acronym).
String EnCoursDePhrase(const String& ATexte);

// Raises, with a message for the administrator who chose them, unless this
// process could listen on AAdresse (an IPv4 or IPv6 literal; empty: every
// IPv4 address) at APort (TCP, or UDP with ADatagramme): the port between 1
// and 65535, and a socket bound there at once and closed
// (EssayerLierAdresse: privileged ports, ports held, foreign addresses).
// Without AEssayer the caller's own listener already holds that port: the
// address alone is tried (a socket bound there on any port).
void VerifierEcoutePossible(StringView AAdresse, uint16_t APort, bool ADatagramme, bool AEssayer = true);

// Every address the name resolves to, in the answer's order; raises
// RS_EchecGetAddrInfo_SDS when it resolves to none.
std::vector<TypeAdresseSocket> ResoudreNomDns(StringView ANom, StringView AService, int32_t AIndicateurs,
                                              int32_t AFamille, int32_t ATypeSocket, int32_t AProtocole);
// The first IPv4 address, else the first address; AAdresses is not empty.
TypeAdresseSocket PremiereAdresseIPv4(const std::vector<TypeAdresseSocket>& AAdresses);

} // namespace Quorlin
