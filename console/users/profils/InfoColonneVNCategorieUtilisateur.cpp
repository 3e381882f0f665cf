#include "console/users/profils/InfoColonneVNCategorieUtilisateur.h"

#include "console/users/profils/CatalogueAutorisations.h"
#include "ui/list/QLSkinListe.h"

namespace Quorlin {

namespace {
TypeUtilisateurCategorie CategorieClasse = TypeUtilisateurCategorie::TUC_Modif;

TypeGenreSection GenreSection() {
  switch (CategorieClasse) {
    case TypeUtilisateurCategorie::TUC_Admin: return TypeGenreSection::Administration;
    case TypeUtilisateurCategorie::TUC_Modif: return TypeGenreSection::Modification;
    default: return TypeGenreSection::Consultation;
  }
}
} // namespace

TInfoColonneVNCategorieUtilisateur* TInfoColonneVNCategorieUtilisateur::Create(TQLCustomSkinListe* AListe,
                                                                               int32_t ALargeur) {
  TDictionnaireObjetsColonne objets;
  auto* c = CreateTitre<TInfoColonneVNCategorieUtilisateur>(AListe, objets, u"0", Res(RS_TitreCategorie),
                                                           Res(RS_TitreCategorie), ALargeur, String(), true, nullptr);
  c->SetEditable(false);
  SetCategorie(TypeUtilisateurCategorie::TUC_Modif);
  return c;
}

void TInfoColonneVNCategorieUtilisateur::SetCategorie(TypeUtilisateurCategorie ACategorie) {
  CategorieClasse = ACategorie;
}

TypeUtilisateurCategorie TInfoColonneVNCategorieUtilisateur::Categorie() { return CategorieClasse; }

int32_t TInfoColonneVNCategorieUtilisateur::GetNbElement() {
  return TCatalogueAutorisations::NombreSections(GenreSection());
}

String TInfoColonneVNCategorieUtilisateur::TexteElement(int32_t AElement) {
  return TCatalogueAutorisations::TexteCategorie(GenreSection(), AElement);
}

void TInfoColonneVNCategorieUtilisateur::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect,
                                                         TListOrvikDrawState AState) {
  if (!ORVIKStringList) return;
  TRect sortie;
  ORVIKStringList->DrawStdCell(sortie, ARect, TexteElement(ARow - ORVIKStringList->FixedRows()), AState,
                               taLeftJustify, {}, clNone, bsSolid);
}

} // namespace Quorlin
