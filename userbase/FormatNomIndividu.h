// How a person's name is written in documents, mails and lists: 27 display
// genres combining the title, the last name, the first names (or their
// initials) and the usual first name; and the texts of the sexes.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <vector>

namespace Quorlin {

// 0 to 26; any other value gives an empty name.
using TypeFormatNomIndividu = uint8_t;
// Title, last name, usual first name: what the user lists show.
inline constexpr TypeFormatNomIndividu FormatNomCiviliteNomPrenom = 5;

// Empty for an empty text, else its first character (a surrogate pair is
// one) in capitals as the language writes it, then ".".
String InitialeNom(StringView ATexte);

// AUsuel: the usual first name, the first of APrenoms when empty.
String FormaterNomIndividu(StringView ANom, const std::vector<String>& APrenoms, StringView AUsuel,
                           StringView ACivilite, TypeFormatNomIndividu AGenre);

QL_ENUMERATION(TypeSexe, TS_Masculin, TS_Feminin, TS_Neutre)
QL_RESSOURCE(Type_Sexe, RS_Masculin, u"Masculin")
QL_RESSOURCE(Type_Sexe, RS_Feminin, u"Féminin")
QL_RESSOURCE(Type_Sexe, RS_Neutre, u"Neutre")

String LibelleSexe(TypeSexe ASexe);
// "M", "F" or "N".
String AbreviationSexe(TypeSexe ASexe);

} // namespace Quorlin
