// TypeVersion: the system's version number, a list of unsigned numbers such as
// 2024.0.3.7, most significant first.  An empty list is "no version known".
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include "platform/xml/DomXml.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Quorlin {

struct IFormatter;

QL_ENUMERATION(TypePlateforme, win32, win64, osx64)

struct TypeVersion {
  std::vector<uint32_t> Numeros;

  TypeVersion() = default;
  TypeVersion(std::initializer_list<uint32_t> ANumeros) : Numeros(ANumeros) {}
  explicit TypeVersion(std::vector<uint32_t> ANumeros) : Numeros(std::move(ANumeros)) {}
  // A copy of AVersion cut to ANombreNumeros numbers; with AAgrandireSiNecessaire
  // it has exactly that many, padded with zeros.
  static TypeVersion Create(const TypeVersion& AVersion, int32_t ANombreNumeros,
                            bool AAgrandireSiNecessaire);

  bool EstVide() const { return Numeros.empty(); }
  size_t Nombre() const { return Numeros.size(); }
  uint32_t GetNumeroOuZero(int32_t AIndice) const;
  uint32_t VersionMajeure() const { return GetNumeroOuZero(0); }
  void EnleverZerosALaFin();

  // Numbers from ACommencerA on, joined by ASeparateur ("" past the end).
  String EnChaine(StringView ASeparateur = u".", int32_t ACommencerA = 0) const;
  // Every run of decimal digits is a number, anything else separates; False
  // (and an empty version) only for a run of more than 9 digits.
  static bool TryDepuisChaine(StringView AChaine, TypeVersion& AVersion);

  // Compact binary form: one byte per number when the first is below 255 and
  // the others at most 255, else 0xFF then four big-endian bytes per number.
  TBytes EnOctets() const;
  // Raises Exception "Numéros de version invalides." on a long form of bad length.
  static TypeVersion DepuisOctets(const TBytes& AOctets);

  // Formatter form: the count (signed 32-bit), then each number (unsigned 32-bit).
  // Defined with the formatters (serialisation library).
  void Serialiser(IFormatter* AFormateur) const;
  void Deserialiser(IFormatter* AFormateur);
  // XML form: a "TypeVersion" element, replacing the node's first one, with
  // one "Numero" child per number.  Returns the new element.
  TNoeudXml SerialiserDansXml(const TNoeudXml& ANoeud) const;
  // Empty without a "TypeVersion" element; a "Numero" that is not an unsigned
  // 32-bit decimal raises EConvertError.
  void DeserialiserDepuisXml(const TNoeudXml& ANoeud);

  // -1, 0 or 1, number by number as unsigned; more numbers wins a tie.
  static int32_t Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite);
  friend bool operator==(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) == 0; }
  friend bool operator!=(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) != 0; }
  friend bool operator<(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) < 0; }
  friend bool operator>(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) > 0; }
  friend bool operator>=(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) >= 0; }
};
QL_CHAMPS(TypeVersion, Numeros)

// Exactly four numbers, the fourth above 127.
bool EstVersionIntermediaire(const TypeVersion& AVersion);
// First two numbers (padded), the second divided by 256.
TypeVersion VersionCommerciale(const TypeVersion& AVersion);

// Version of the running program, given by the build (QUORLIN_VERSION, for
// instance "2024.0.3.7"); empty when the build gives none.  Read once.  The
// build also writes it into the programs as an ELF note (owner "Quorlin",
// type KGenreNoteVersionQuorlin, four 32-bit numbers) that VersionDeFichier
// reads back from any file.
inline constexpr uint32_t KGenreNoteVersionQuorlin = 0x5156;
TypeVersion VersionExecutable();
// The programs are 64-bit builds; packages keep the platform names they had.
TypePlateforme PlateformeExecutable();
TypePlateforme PlateformeCible();

} // namespace Quorlin
