#include "foundation/I_Resultat.h"

namespace Quorlin {

String TexteCompletResultat(IResultat* AResultat, bool AAvecTitres, const String& ASeparateur) {
  if (!AResultat) return String();
  String texte = AResultat->GetMessage();
  for (const TRef<IResultat>& r : AResultat->TousLesResultats()) {
    texte += ASeparateur;
    if (AAvecTitres)
      if (TRef<IResultatAvecTitre> t = Supports<IResultatAvecTitre>(r)) texte += t->GetTitre() + u"\r\n";
    texte += r->GetMessage();
  }
  return texte;
}

} // namespace Quorlin
