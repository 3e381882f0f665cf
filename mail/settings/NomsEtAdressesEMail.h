// Display names and addresses of senders and recipients, and the header form
// ("name" <address>) in which they are compared and listed.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quorlin {

struct TypeNomEtAdresseEMail {
  String Nom;
  String Adresse;  // as given, unchecked

  // The name loses its double quotes and angle brackets (each becomes "_").
  static TypeNomEtAdresseEMail Create(const String& ANom, const String& AAdresse);
  static String RemplacerCaracteresIndesirables(const String& ANom);
  // The name holds none of the characters above: it would not be kept as is.
  static bool NomSansCaractereIndesirable(const String& ANom);
  // "\"Nom\" <Adresse>", or the bare address when the name is empty.
  explicit operator String() const;
  bool operator==(const TypeNomEtAdresseEMail&) const = default;
};
QL_CHAMPS(TypeNomEtAdresseEMail, Nom, Adresse)

using TypeNomsEtAdressesEMail = std::vector<TypeNomEtAdresseEMail>;

// The form of an address the administration accepts (the browser console
// checks the same expression): one "@", no blank, dot-separated parts none of
// them empty, at least two after the "@".
inline constexpr const char16_t* MotifAdresseEMail = u"^([^\\s@\\.]+\\.)*[^\\s@\\.]+@([^\\s@\\.]+\\.)+[^\\s@\\.]+$";
bool EstAdresseEMailValide(const String& AAdresse);
// The address in ASCII: as it is when it already is, its domain in its
// ASCII form (IDNA) when only the domain is not.  False when its local part
// is not ASCII (only a server that offers SMTPUTF8 can carry it), when it
// has no "@" or when its domain has no ASCII form.
bool AdresseEMailEnAscii(const String& AAdresse, String& AAscii);
bool EstAscii(StringView ATexte);

// Also a stored field of the outbox's recipients.
QL_ENUMERATION(TypeGenreDestinataireEMail, gdeDirect, gdeEnCopie, gdeEnCopieCachee)
inline constexpr size_t NombreGenresDestinataireEMail = 3;

// One list per kind, indexed by the kind.
using TypeDestinatairesEMail = std::array<TypeNomsEtAdressesEMail, NombreGenresDestinataireEMail>;

inline TypeNomsEtAdressesEMail& DestinatairesDeGenre(TypeDestinatairesEMail& ADestinataires,
                                                     TypeGenreDestinataireEMail AGenre) {
  return ADestinataires[static_cast<size_t>(AGenre)];
}

inline const TypeNomsEtAdressesEMail& DestinatairesDeGenre(const TypeDestinatairesEMail& ADestinataires,
                                                           TypeGenreDestinataireEMail AGenre) {
  return ADestinataires[static_cast<size_t>(AGenre)];
}

std::vector<String> NomsEtAdressesEnChaines(const TypeNomsEtAdressesEMail& AListe);
// To, then Cc, then Bcc; duplicates kept.
std::vector<String> DestinatairesEnChaines(const TypeDestinatairesEMail& ADestinataires);

} // namespace Quorlin
