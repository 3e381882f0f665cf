// The column that lists the rights categories of the profiles screen, and
// the common base of the console's own columns.  One category is kept for
// the whole class: every instance shows the same list.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

namespace Quorlin {

class TQLCustomSkinListe;

QL_RESSOURCE(InfoColonneVNCategorieUtilisateur, RS_TitreCategorie, u"Catégorie")

QL_ENUMERATION(TypeUtilisateurCategorie, TUC_Admin, TUC_Modif, TUC_Consult)

// The console's columns derive from it; it adds nothing.
class TInfoColonneVNCommun : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneVNCommun, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
};

class TInfoColonneVNCategorieUtilisateur : public TInfoColonneVNCommun {
  QL_CLASSE(TInfoColonneVNCategorieUtilisateur, TInfoColonneVNCommun)
public:
  using TInfoColonneVNCommun::TInfoColonneVNCommun;
  // A column named "0", not editable, registered with the list's grid; the
  // class's category becomes TUC_Modif.
  static TInfoColonneVNCategorieUtilisateur* Create(TQLCustomSkinListe* AListe, int32_t ALargeur);

  static void SetCategorie(TypeUtilisateurCategorie ACategorie);
  static TypeUtilisateurCategorie Categorie();
  // 15 for administration and modification, 10 for consultation.
  static int32_t GetNbElement();
  // The text of a data row (from 0); empty beyond the list.
  static String TexteElement(int32_t AElement);

  // The category of row ARow less the grid's fixed rows.
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
};

} // namespace Quorlin
