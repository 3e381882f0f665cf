/*
 * Compares letter recipients field by field, so one differing field, even the landscape flag of
 * the first page, makes them different.
 */
#include "ui/printing/SourceImprimableCourrier.h"

namespace Quorlin {

bool TypeDestinataireImpressionCourrier::Equals(const TypeDestinataireImpressionCourrier& A) const {
  // The class is compared by address, not by name.
  return GenreIndividu == A.GenreIndividu && Nom == A.Nom && NumeroRessource == A.NumeroRessource &&
         NomCible == A.NomCible && NomClasseCible == A.NomClasseCible && NumeroEleveCible == A.NumeroEleveCible &&
         EnvoyerMail == A.EnvoyerMail && NumeroSupport == A.NumeroSupport &&
         PremierePagePaysage == A.PremierePagePaysage && ClassDestinataire == A.ClassDestinataire;
}

} // namespace Quorlin
