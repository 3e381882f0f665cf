/*
 * Binds each entry of the user list's menu to a method of the list content. Small factories build
 * the hooks: some read the selection from the list when the command runs, others receive the
 * selected elements as an argument. In both cases the elements are turned into row numbers before
 * the content is called.
 */
#include "console/users/affichage/CommandesMenuUtilisateurs.h"

#include "ui/listframework/QLListeSelec.h"

namespace Quorlin {

namespace {

// The display-table rows of elements.
std::vector<uint32_t> ArticlesDe(TContenuAffUtilisateur* AContenu, const std::vector<int32_t>& AElements) {
  // Elements without a row, or with row 0, are dropped, so the result can be shorter than
  // AElements. The order is kept.
  std::vector<uint32_t> r;
  for (int32_t e : AElements) {
    uint32_t n = 0;
    if (AContenu->GetNumeroDElement(e, n) && n != 0) r.push_back(n);
  }
  return r;
}

std::vector<uint32_t> ArticlesSelectionnes(TContenuAffUtilisateur* AContenu, TListeSelec* AListe) {
  return AListe ? ArticlesDe(AContenu, AListe->GetElementsSelectionnes()) : std::vector<uint32_t>{};
}

} // namespace

// Without a content the hooks stay as the structure's default leaves them. The hooks hold the
// plain pointer.
TypeCommandesMenuUtilisateurs CommandesMenuUtilisateurs(TContenuAffUtilisateur* AContenu) {
  TypeCommandesMenuUtilisateurs c;
  if (!AContenu) return c;
  TContenuAffUtilisateur* contenu = AContenu;
  using TSurLignes = void (TContenuAffUtilisateur::*)(const std::vector<uint32_t>&);
  // The selection is read at the moment of the command, not at binding, so a hook made once
  // follows later selections. Without a list the method receives no rows.
  const auto surListe = [contenu](TSurLignes ACommande) -> TypeCommandesMenuUtilisateurs::TCommandeListe {
    return [contenu, ACommande](TListeSelec* AListe) { (contenu->*ACommande)(ArticlesSelectionnes(contenu, AListe)); };
  };
  using TSurSelection = bool (TContenuAffUtilisateur::*)(const std::vector<uint32_t>&);
  const auto surSelection = [contenu](TSurSelection ACommande) -> TypeCommandesMenuUtilisateurs::TCommandeSelection {
    return [contenu, ACommande](TListeSelec*, const std::vector<int32_t>& ASelection) {
      return (contenu->*ACommande)(ArticlesDe(contenu, ASelection));
    };
  };
  const auto effacement = [contenu](TypeSrcIdentifiant ASource) -> TypeCommandesMenuUtilisateurs::TEffacement {
    return [contenu, ASource](TListeSelec*, const std::vector<int32_t>& ASelection) {
      contenu->EffacerIdentifiants(ArticlesDe(contenu, ASelection), ASource);
    };
  };
  c.ModifierFamille = [contenu](TListeSelec* AListe, uint32_t AFamille) {
    contenu->ModifierFamille(AListe, ArticlesSelectionnes(contenu, AListe), AFamille);
  };
  c.ModifierCodePostal = surListe(&TContenuAffUtilisateur::ModifierCodePostal);
  c.ModifierVille = surListe(&TContenuAffUtilisateur::ModifierVille);
  c.ModifierRegion = surListe(&TContenuAffUtilisateur::ModifierRegion);
  c.ModifierPays = surListe(&TContenuAffUtilisateur::ModifierPays);
  c.ModifierIndicatifTelFixe = surListe(&TContenuAffUtilisateur::ModifierIndicatifTelFixe);
  // The count passed is that of all selected elements, dropped ones included: three elements of
  // which one has no row give two rows and a count of 3.
  c.ModifierStatut = [contenu](TListeSelec*, const std::vector<int32_t>& ASelection) {
    return contenu->ModifierStatut(ArticlesDe(contenu, ASelection), int32_t(ASelection.size()));
  };
  c.ReinitialiserMotDePasse = surSelection(&TContenuAffUtilisateur::ReinitialiserMotDePasse);
  c.ModifierMotDePasse = surSelection(&TContenuAffUtilisateur::ModifierMotDePasse);
  c.ForcerChangementMotDePasse = surSelection(&TContenuAffUtilisateur::ForcerChangementMotDePasse);
  c.PeutForcerChangementMotDePasse = surSelection(&TContenuAffUtilisateur::PeutForcerChangementMotDePasse);
  c.EffacerIdentifiantsCAS = effacement(TypeSrcIdentifiant::SI_Cas);
  c.EffacerIdentifiantsWsFed = effacement(TypeSrcIdentifiant::SI_WsFed);
  c.EffacerIdentifiantsSaml = effacement(TypeSrcIdentifiant::SI_Saml);
  return c;
}

} // namespace Quorlin
