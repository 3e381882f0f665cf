/*
 * Orders the identifier rows in two ways, by source then identifier and by user then source, and
 * answers lookups from those two indexes. A login is resolved in two steps: the row is found by
 * source and identifier, then its user number is read.
 */
#include "userbase/TableUTI_IdSourceIdentifiant.h"

namespace Quorlin {

namespace {

// With these options "Élodie" and "ELODIE" from one source count as the same identifier.
constexpr TCompareOptions ModeComparaisonIdentifiantSource{TCompareOption::coIgnoreCase,
                                                           TCompareOption::coIgnoreNonSpace};

// Needs nothing but operator<, so it serves both the enumeration and the numbers; a non-zero
// result ends the comparison in the callers below.
template <class T> int32_t ComparerValeursIdSource(const T& A, const T& B) { return A < B ? -1 : B < A ? 1 : 0; }

} // namespace

TXiIdSourceIdentifiant_Base::TXiIdSourceIdentifiant_Base(TXiUtilisateur* AUtilisateurs)
    : TableUtilisateurs(AUtilisateurs) {
  FIndexSource = CreerIndex(
      [](const TypeIdSourceIdentifiant& a, const TypeIdSourceIdentifiant& b, int32_t niveau) {
        if (int32_t r = ComparerValeursIdSource(a.SourceIdentifiant, b.SourceIdentifiant)) return r;
        // At level 1 the rows of one source compare equal whatever their identifiers.
        if (niveau == 1) return 0;
        // Identifiers are kept scrambled, so their own class compares them instead of operator<.
        return TypeLoginOffusque::ComparerPourIndex(a.Identifiant, b.Identifiant, ModeComparaisonIdentifiantSource);
      },
      true);
  FIndexUtilisateur = CreerIndex(
      [](const TypeIdSourceIdentifiant& a, const TypeIdSourceIdentifiant& b, int32_t niveau) {
        if (int32_t r = ComparerValeursIdSource(a.NumeroUtilisateur, b.NumeroUtilisateur)) return r;
        if (niveau == 1) return 0;
        return ComparerValeursIdSource(a.SourceIdentifiant, b.SourceIdentifiant);
      },
      true);
}

void TXiIdSourceIdentifiant_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  // Each row's user number is declared as a reference into the table received by the constructor.
  DeclarerReferencementsSimples(u"NumeroUtilisateur", TableUtilisateurs, false);
}

uint32_t TXiIdSourceIdentifiant::NumeroParSourceEtIdentifiant(TypeSrcIdentifiant ASource,
                                                              const TypeLoginOffusque& AIdentifiant) const {
  TypeIdSourceIdentifiant cle;
  // Both fields must be set, since a key left alone would search under SI_WsFed.
  cle.SourceIdentifiant = ASource;
  cle.Identifiant = AIdentifiant;
  return FIndexSource.ChercherNumero(cle);
}

uint32_t TXiIdSourceIdentifiant::NumeroParUtilisateurEtSource(uint32_t ANumeroUtilisateur,
                                                              TypeSrcIdentifiant ASource) const {
  TypeIdSourceIdentifiant cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  cle.SourceIdentifiant = ASource;
  return FIndexUtilisateur.ChercherNumero(cle);
}

uint32_t TXiIdSourceIdentifiant::NumeroUtilisateurParSourceEtIdentifiant(TypeSrcIdentifiant ASource,
                                                                         const TypeLoginOffusque& AIdentifiant) const {
  const uint32_t n = NumeroParSourceEtIdentifiant(ASource, AIdentifiant);
  // 0 means that no row was found, and Donnees is then not called.
  return n ? Donnees(n).NumeroUtilisateur : 0;
}

} // namespace Quorlin
