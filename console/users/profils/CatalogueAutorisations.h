// The console's whole vocabulary of profile rights: the categories in which
// the profiles screen groups them for each profile kind, the rights
// enumerations of each category with their texts and stored right numbers,
// the heading and sub-right structure read from the value names, and the
// rules by which writing one right sets or clears another.
//
// A rights enumeration is a table of values in declaration order; a value is
// its position in the table.  The value names are kept as text (a sub-right's
// name holds "_§_", which no C++ name can), so the structure is read from
// them as it stands.  Where a category has an administration and a
// modification enumeration, the shorter one turns each value into its twin
// in the longer one, whose text and right it takes.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"
#include "userbase/Types_BaseUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"

#include <cstdint>
#include <span>

namespace Quorlin {

QL_ENUMERATION(TypeCategorie, GroupeTravail, Matieres, Enseignants, Salles, Promotions, Etudiants, AutresDonnees,
               Cours, Horaire, Notation, Competence, Absence, Communication, Import, Admin)

QL_ENUMERATION(TypeEnumerationUA, TypeUA_GTr, TypeUA_Admin_Adm, TypeUA_Modif_Adm, TypeUA_Modif_Imp,
               TypeUA_Modif_Mat, TypeUA_Admin_Ens, TypeUA_Modif_Ens, TypeUA_Modif_Prm, TypeUA_Admin_Etu,
               TypeUA_Modif_Etu, TypeUA_Modif_Sal, TypeUA_Modif_Crs, TypeUA_Modif_Don, TypeUA_Modif_Hor,
               TypeUA_Modif_Not, TypeUA_Modif_Cpt, TypeUA_Modif_Abs, TypeUA_Modif_Com, TypeUA_Consult_Imp,
               TypeUA_Consult_Ens, TypeUA_Consult_Etu, TypeUA_Consult_Sal, TypeUA_Consult_Crs, TypeUA_Consult_Hor,
               TypeUA_Consult_Not, TypeUA_Consult_Cpt, TypeUA_Consult_Com)

// Which list of categories, and which variant of its enumerations, a
// profile kind is shown with.
enum class TypeGenreSection : uint8_t { Administration = 0, Modification = 1, Consultation = 2 };
TypeGenreSection GenreSectionDeGenreAutorisation(TypeGenreAutorisation AGenre);

// Heading: a line with a text and no stored right.
enum class TypeStructureValeurUA : uint8_t { Entete, Droit, SousDroit };

// No right: a heading or a value out of range.
inline constexpr int32_t AucunDroitUA = -1;

class TCatalogueAutorisations {
public:
  // --- categories -------------------------------------------------------------------------------
  // 15 for administration and modification, 10 for consultation, in their
  // constant order.
  static std::span<const TypeCategorie> Categories(TypeGenreSection AGenre);
  static int32_t NombreSections(TypeGenreSection AGenre) { return static_cast<int32_t>(Categories(AGenre).size()); }
  // The section of a category in the kind's list; -1 when it lacks it.
  static int32_t SectionDeCategorie(TypeGenreSection AGenre, TypeCategorie ACategorie);
  // Empty texts for a section out of range.
  static String TexteCategorie(TypeGenreSection AGenre, int32_t ASection);
  static String TitreSection(TypeGenreSection AGenre, int32_t ASection);
  // The section's enumeration; TypeUA_GTr for a section out of range.
  static TypeEnumerationUA EnumerationDeSection(TypeGenreSection AGenre, int32_t ASection);

  // --- values of an enumeration -----------------------------------------------------------------
  static int32_t NombreValeurs(TypeEnumerationUA AEnum);
  // Empty out of range.
  static String NomValeur(TypeEnumerationUA AEnum, int32_t AValeur);
  static TypeStructureValeurUA Structure(TypeEnumerationUA AEnum, int32_t AValeur);
  // The value's text (headings included); empty out of range.
  static String Texte(TypeEnumerationUA AEnum, int32_t AValeur);
  // The stored right; AucunDroitUA for a heading or out of range.
  static int32_t Droit(TypeEnumerationUA AEnum, int32_t AValeur);
  // Whether the rights hold the value's right; False for a heading or out
  // of range.
  static bool Lire(TypeEnumerationUA AEnum, int32_t AValeur, const EnsembleDroitsFonctionnels& ADroits);
  // Sets or clears the value's right, with the rights it carries along;
  // a heading or a value out of range changes nothing.
  static void Ecrire(TypeEnumerationUA AEnum, int32_t AValeur, bool AValeurDroit, EnsembleDroitsFonctionnels& ADroits);
};

} // namespace Quorlin
