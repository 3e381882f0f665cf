// Message digests (MD5, SHA-1, SHA-256, SHA-384) of blocks, byte arrays, texts
// and streams, for thumbprints, key derivation, fingerprints and checks.
// Algorithms are designated by their handles (platform/crypto/Crypto.h).
#pragma once

#include "platform/crypto/Crypto.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Guid.h"

#include <array>
#include <initializer_list>

namespace Quorlin {

class TStream;

QL_RESSOURCE(Hachage, RS_TailleHachageInattendue, u"La valeur de hachage n'a pas la taille attendue")

// Bytes per read when a stream that is not in memory is hashed.
constexpr int32_t TailleMorceauHachageFlux = 16384;

uint32_t LongueurEmpreinte(TypeHandleAlgo AAlgo);
TBytes HacherTampon(TypeHandleAlgo AAlgo, const void* ATampon, size_t ALongueur);
TBytes HacherOctets(TypeHandleAlgo AAlgo, const TBytes& AOctets);
// Over the text's UTF-8 bytes, without byte-order mark or terminator.
TBytes HacherTexte(TypeHandleAlgo AAlgo, StringView ATexte);
// The whole content of the stream, whatever its position, which is kept
// (also when hashing fails).
TBytes HacherFlux(TypeHandleAlgo AAlgo, TStream& AFlux);

// Fixed algorithms: each checks the digest's length.
TBytes HacherSHA256(const TBytes& AOctets);
TBytes HacherTexteSHA256(StringView ATexte);
TBytes HacherFluxSHA256(TStream& AFlux);
TBytes HacherTamponMD5(const void* ATampon, size_t ALongueur);
TBytes HacherMD5(const TBytes& AOctets);
TBytes HacherTexteMD5(StringView ATexte);
TBytes HacherFluxMD5(TStream& AFlux);
TBytes HacherTexteSHA1(StringView ATexte);

// SHA-256 into a fixed array, through a context each thread keeps and resets
// after use (nothing of the input stays in it): no allocation per call on the
// paths every login takes.
using TEmpreinteSHA256 = std::array<uint8_t, 32>;
void HacherSHA256Dans(const void* ATampon, size_t ALongueur, TEmpreinteSHA256& AEmpreinte);
// Over the UTF-8 bytes of the texts put end to end, as HacherTexteSHA256 of
// their concatenation (a surrogate pair split between two texts aside); the
// converted bytes are wiped.
void HacherTextesSHA256Dans(std::initializer_list<StringView> ATextes, TEmpreinteSHA256& AEmpreinte);
// SHA-384 the same way (the login challenge's key and vector).
using TEmpreinteSHA384 = std::array<uint8_t, 48>;
void HacherSHA384Dans(const void* ATampon, size_t ALongueur, TEmpreinteSHA384& AEmpreinte);

// How the journals and traces name a bearer identifier (a session id, a
// reconnection token): the first 8 hexadecimal digits, in lower case, of the
// SHA-256 of its usual braced text.  Whoever holds the identifier finds its
// lines, the same in every journal; the lines do not give it away.
String EmpreinteIdentifiant(const TGUID& AIdentifiant);

// Same length and same bytes (two empty arrays are identical).
bool OctetsIdentiques(const TBytes& A, const TBytes& B);
// The text in the system's 8-bit code page, Base64-encoded (HTTP Basic).
String Base64TexteAnsi(StringView ATexte);

} // namespace Quorlin
