#include "application/NotifieursServeur.h"

namespace Quorlin {

String TexteResultatAvecDetail(IResultat* AResultat, uint32_t AOptions) {
  if (!AResultat) return String();
  String texte = AResultat->GetMessage();
  const TTableauResultats details = AResultat->TousLesResultats();
  if (details.empty()) return texte;
  const bool enLigne = (AOptions & KTexteResultatEnLigne) != 0;
  texte += enLigne ? u" (" : u"\r\n\r\n";
  texte += Res(RS_Detail);
  texte += enLigne ? u" " : u"\r\n";
  for (size_t i = 0; i < details.size(); ++i) {
    if (!enLigne) texte += u"\r\n";
    else if (i > 0) texte += u" - ";
    texte += details[i]->GetMessage();
  }
  if (enLigne) texte += u")";
  return texte;
}

} // namespace Quorlin
