// IPv4 and IPv6 addresses held as big-endian byte arrays (4 or 16 bytes, empty
// for none): text forms, comparison, inclusive ranges, CIDR blocks, the fewest
// blocks covering a range, merging of block lists and the search of an
// address in a sorted block list.  The IP filter of the servers, the
// blacklisting and the connection-security settings stand on them.
//
// An IPv6 address that carries an IPv4 one (::ffff:a.b.c.d, as a dual-stack
// socket reports an IPv4 peer) is brought back to its 4 bytes before it is
// searched in blocks, tested for loopback or compared, so that a list written
// with IPv4 addresses applies to those peers too.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(AdressesIp, RS_AdresseIpInvalide, u"Adresse IP invalide.")
QL_RESSOURCE(AdressesIp, RS_PasUneAdresseIp_S, u"\"%s\" n'est pas une adresse IP valide.")
QL_RESSOURCE(AdressesIp, RS_PasUnBlocIp_S, u"\"%s\" n'est pas un bloc d'adresses IP valide.")
QL_RESSOURCE(AdressesIp, RS_SuffixeHorsBornes_DD,
             u"Le suffixe /%0.d est hors bornes, sa valeur doit être comprise entre 0 et %1:d.")
QL_RESSOURCE(AdressesIp, RS_PlageIpVide, u"Plage d'adresses IP vide.")

// Inclusive range; both ends have the same length.
struct TypePlageIp {
  TBytes Debut;
  TBytes Fin;
};
QL_CHAMPS(TypePlageIp, Debut, Fin)
using TypePlagesIp = std::vector<TypePlageIp>;

// CIDR block: Plage.Debut is the network address, Plage.Fin the last address.
struct TypeBlocIp {
  TypePlageIp Plage;
  int32_t NombreBits = 0;

  // Host bits of AAdresse cleared in Debut and set in Fin; raises
  // RS_SuffixeHorsBornes_DD when ANombreBits is outside 0..8 × length.
  static TypeBlocIp Create(const TBytes& AAdresse, int32_t ANombreBits);
};
QL_CHAMPS(TypeBlocIp, Plage, NombreBits)
using TypeBlocsIp = std::vector<TypeBlocIp>;

// 4 bytes for an IPv4-mapped IPv6 address, the address itself otherwise.
TBytes NormaliserAdresseIp(const TBytes& AAdresse);

// IPv6 layouts: 0 eight groups of four digits, 1 without leading zeros,
// 2 and above as 1 with the longest run of two or more zero groups as "::".
// Empty array: ""; a length other than 0, 4 or 16 raises RS_AdresseIpInvalide.
String AdresseIpVersChaine(const TBytes& AAdresse, int32_t AFormatIPv6 = 2);
// An empty text gives an empty array and true.  IPv4 is four integers read
// by the run time's parser, IPv6 eight hexadecimal groups with at most one
// "::" (which stands for two groups or more), the last two of which may be
// written as an IPv4 address ("::ffff:10.0.0.1"), optionally in brackets
// ("[::1]", as channel descriptions carry IPv6 peers).  A mapped address
// stays 16 bytes: NormaliserAdresseIp brings it back to IPv4.
bool TryChaineVersAdresseIp(StringView ATexte, TBytes& AAdresse);
// EConvertError RS_PasUneAdresseIp_S on failure.
TBytes ChaineVersAdresseIp(StringView ATexte);

// "192.168.0.0/16".
String BlocIpVersChaine(const TypeBlocIp& ABloc, int32_t AFormatIPv6 = 2);
// An address (not empty), "/" and a prefix length within its bits; the host
// bits of the address are cleared.
bool TryChaineVersBlocIp(StringView ATexte, TypeBlocIp& ABloc);
// EConvertError RS_PasUnBlocIp_S on failure.
TypeBlocIp ChaineVersBlocIp(StringView ATexte);

// Shorter first (every IPv4 before every IPv6 address), then byte by byte.
int32_t ComparerAdressesIp(const TBytes& A, const TBytes& B);
// 127.0.0.0/8 and ::1.
bool EstAdresseIpBoucleLocale(const TBytes& AAdresse);
// Binary search in blocks sorted by network address and without overlaps; a
// block never holds an address of the other length.
bool EstDansBlocs(const TypeBlocsIp& ABlocs, const TBytes& AAdresse);

// Big-endian +1 / -1 over the whole array; false on wrap-around and for an
// empty array.
bool IncrementerAdresse(const TBytes& AAdresse, TBytes& AResultat);
bool DecrementerAdresse(const TBytes& AAdresse, TBytes& AResultat);

// Inserts the range in a sorted list and merges it with the ranges it
// overlaps or touches.
void AjouterPlageIp(TypePlagesIp& APlages, const TypePlageIp& APlage);
// The fewest blocks covering exactly the range, in ascending order; raises
// RS_PlageIpVide when Fin is below Debut.
TypeBlocsIp PlageVersBlocs(const TypePlageIp& APlage);
TypeBlocsIp PlagesVersBlocs(const TypePlagesIp& APlages);
// Sorted ranges, touching blocks merged.
TypePlagesIp BlocsVersPlages(const TypeBlocsIp& ABlocs);
// Union of two lists, each sorted and without overlaps: where blocks of the
// two lists overlap or touch, the run is replaced by the fewest blocks of its
// union; blocks of one list side by side are kept as they are.
TypeBlocsIp FusionnerListesBlocsIp(const TypeBlocsIp& A, const TypeBlocsIp& B);

} // namespace Quorlin
