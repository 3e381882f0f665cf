// The texts of the directory source that need no connection: search
// filters (RFC 4515) checked and built, and attribute values turned into the
// text an import reads, by the kind of their syntax.
#pragma once

#include "console/import/ImportExportGenerique.h"

#include <string_view>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ValeursFiltresLDAP, RS_LDAPFiltreIncorrect, u"Le filtre LDAP \"%s\" n'est pas valide.")
QL_RESSOURCE(ValeursFiltresLDAP, RS_LDAPChaineOctets, u"Chaine d'octets.")
QL_RESSOURCE(ValeursFiltresLDAP, RS_LDAPVrai, u"VRAI")
QL_RESSOURCE(ValeursFiltresLDAP, RS_LDAPFaux, u"FAUX")
QL_RESSOURCE(ValeursFiltresLDAP, RS_LDAPDescripteurSecurite, u"Security Descriptor")

// The kinds of attribute values, by how their text is given.
enum class TypeValeurLDAP : uint8_t {
  Chaine,               // names, strings, numeric and printable strings, classes
  Booleen,              // "VRAI" or "FAUX"
  Entier,               // decimal, as received
  ChaineOctets,         // "Chaine d'octets."
  TempsUTC,             // the date alone, in the user's short date format
  GrandEntier,          // decimal, as received (64-bit time stamps)
  DescripteurSecurite,  // "Security Descriptor"
  Autre                 // the empty string
};

// The kind of the values of an attribute syntax, by its numeric OID.
TypeValeurLDAP TypeValeurDeSyntaxe(std::string_view AOidSyntaxe);

// The text of one value as the server sent it (UTF-8 for strings).  Never
// raises: a value that does not read as its kind says gives "".
String FormaterValeurLDAP(TypeValeurLDAP AType, std::string_view AValeur);

// The value escaped for a filter's assertion (RFC 4515): "*", "(", ")", "\"
// and NUL as "\2a", "\28", "\29", "\5c", "\00".
String EchapperValeurFiltreLDAP(StringView AValeur);

// One balanced filter, "(...)" (RFC 4515), and nothing after it.
bool EstFiltreLDAPValide(StringView AFiltre);

// "(&(|(objectClass=C1)(objectClass=C2)...)<AFiltreUtilisateur>)", the
// classes escaped; without user filter, the classes alone; without class,
// "(objectClass=*)".  A user filter that is not one balanced filter raises
// EErreurFiltreLDAP (a bare item, "mail=*", is taken as "(mail=*)").
String ConstruireFiltreLDAP(const std::vector<String>& AClasses, const String& AFiltreUtilisateur);

QL_EXCEPTION(EErreurFiltreLDAP, EExceptionImportExport)

} // namespace Quorlin
