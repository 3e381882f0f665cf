/*
 * Looks up families, sub-families and the relations that place users or groups in them, and turns
 * them into text for display. Searches fill a key record and pass it to an index, sometimes with
 * the number of leading fields to compare. Relations refer to families and sub-families by number,
 * and to their element by number and genre. The display queries accept numbers that no longer
 * exist and leave them out or give an empty text.
 */
#include "userbase/TableUTI_FamilleBU.h"

#include "foundation/GestionIcu.h"

namespace Quorlin {

String GenreFamilleBUEnChaine(TypeGenreFamilleBU AGenre) {
  switch (AGenre) {
    case TypeGenreFamilleBU::GFBU_Utilisateur: return Res(RS_Utilisateurs);
    case TypeGenreFamilleBU::GFBU_GroupeUtilisateurs: return Res(RS_Profils);
  }
  // Reached by a value outside the two cases, which then gives an empty text.
  return String();
}

String GenresFamillesBUEnChaine(TypeGenresFamillesBU AGenres) {
  std::vector<String> textes;
  // The kinds are listed by hand: a new one has to be added here and in the switch of
  // GenreFamilleBUEnChaine, or it will not be shown.
  for (auto g : {TypeGenreFamilleBU::GFBU_Utilisateur, TypeGenreFamilleBU::GFBU_GroupeUtilisateurs})
    if (AGenres.Contient(g)) textes.push_back(GenreFamilleBUEnChaine(g));
  // Sorts the displayed texts, since the order of the enum says nothing about the order of the
  // labels. Case is ignored.
  std::stable_sort(textes.begin(), textes.end(), [](const String& a, const String& b) {
    return ComparerChainesUtilisateur(a, b, NORM_IGNORECASE) < 0;
  });
  String r;
  // The separator is written only once r holds something: one kind gives its label alone, two give
  // both with ", " between, none gives an empty text.
  for (const String& t : textes) r += (r.empty() ? u"" : u", ") + t;
  return r;
}

// --- families ----------------------------------------------------------------------------------

std::vector<uint32_t> TXiFamilleBU::GetFamillesDeGenre(TypeGenreFamilleBU AGenre) const {
  std::vector<uint32_t> r;
  // Walking the name index instead of the table is what gives the result its name order.
  for (uint32_t n : FIndexNom.GetNumeros())
    if (Donnees(n).GenresFamilles.Contient(AGenre)) r.push_back(n);
  return r;
}

uint32_t TXiFamilleBU::NumeroParNom(const String& ANom) const {
  TypeFamilleBU cle;
  cle.Nom = ANom;
  return FIndexNom.ChercherNumero(cle);
}

uint32_t TXiFamilleBU::NumeroParGUID(const TGUID& AGUID) const {
  TypeFamilleBU cle;
  cle.GUID = AGUID;
  return FIndexGUID.ChercherNumero(cle);
}

// --- sub-families ------------------------------------------------------------------------------

void TXiSousFamilleBU_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroFamille", FTableFamilles, false);
}

uint32_t TXiSousFamilleBU_Base::NumeroParFamilleEtNom(uint32_t ANumeroFamille, const String& ANom) const {
  TypeSousFamilleBU cle;
  cle.NumeroFamille = ANumeroFamille;
  cle.Nom = ANom;
  return FIndexFamilleNom.ChercherNumero(cle);
}

uint32_t TXiSousFamilleBU_Base::NumeroParGUID(const TGUID& AGUID) const {
  TypeSousFamilleBU cle;
  cle.GUID = AGUID;
  return FIndexGUID.ChercherNumero(cle);
}

std::vector<uint32_t> TXiSousFamilleBU_Base::NumerosDeFamille(uint32_t ANumeroFamille) const {
  TypeSousFamilleBU cle;
  cle.NumeroFamille = ANumeroFamille;
  // The 1 keeps the empty Nom of the key out of the comparison; the second index field then gives
  // the order by name.
  return FIndexFamilleNom.ChercherNumeros(cle, 1);
}

uint32_t TXiSousFamilleBU_Base::NumeroFamilleDe(uint32_t ANumeroSousFamille) const {
  const TypeSousFamilleBU* d = DonneesSiExiste(ANumeroSousFamille);
  // 0 stands for a missing sub-family, so callers need not test for existence first.
  return d ? d->NumeroFamille : 0;
}

// --- relations ---------------------------------------------------------------------------------

void TXiRelationFamilleBU_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroFamille", FTableFamilles, false);
  DeclarerReferencementsSimples(u"NumeroSousFamille", FTableSousFamilles, false);
  // NumeroElement is a user or a group depending on GenreElement, so no single table can be named
  // here.
  DeclarerReferencementsParGenre(InfoType<TypeGenreFamilleBU>(), false, u"NumeroElement", u"GenreElement", false);
}

uint32_t TXiRelationFamilleBU_Base::NumeroRelation(TypeGenreFamilleBU AGenreElement, uint32_t ANumeroElement,
                                                   uint32_t ANumeroFamille, uint32_t ANumeroSousFamille) const {
  TypeRelationFamilleBU cle;
  cle.GenreElement = AGenreElement;
  cle.NumeroElement = ANumeroElement;
  cle.NumeroFamille = ANumeroFamille;
  cle.NumeroSousFamille = ANumeroSousFamille;
  return FIndexElement.ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationFamilleBU_Base::NumerosParFamille(uint32_t ANumeroFamille) const {
  TypeRelationFamilleBU cle;
  cle.NumeroFamille = ANumeroFamille;
  // Compares the family only. Otherwise the key's default genre, GFBU_Utilisateur, would take part
  // and the relations of groups would be missed.
  return FIndexFamilleGenre.ChercherNumeros(cle, 1);
}

std::vector<uint32_t> TXiRelationFamilleBU_Base::NumerosParElement(uint32_t ANumeroElement,
                                                                   TypeGenreFamilleBU AGenreElement) const {
  TypeRelationFamilleBU cle;
  cle.GenreElement = AGenreElement;
  cle.NumeroElement = ANumeroElement;
  // Compares genre and element, the first two of four index fields. If user 7 is in sub-families 3
  // and 4 of family 1, both relations are found; a group numbered 7 is not.
  return FIndexElement.ChercherNumeros(cle, 2);
}

std::vector<uint32_t> TXiRelationFamilleBU_Base::NumerosParSousFamille(uint32_t ANumeroSousFamille) const {
  TypeRelationFamilleBU cle;
  cle.NumeroSousFamille = ANumeroSousFamille;
  return FIndexSousFamille.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiRelationFamilleBU_Base::NumerosParFamilleEtGenre(uint32_t ANumeroFamille,
                                                                          TypeGenreFamilleBU AGenreElement) const {
  TypeRelationFamilleBU cle;
  cle.NumeroFamille = ANumeroFamille;
  cle.GenreElement = AGenreElement;
  // Here both index fields are filled in, so the whole key is compared, unlike in
  // NumerosParFamille.
  return FIndexFamilleGenre.ChercherNumeros(cle);
}

// --- display queries ---------------------------------------------------------------------------

String TRequetesVisuFamilleBU::NomFamille(uint32_t ANumeroFamille) const {
  const TypeFamilleBU* d = TableFamilles->DonneesSiExiste(ANumeroFamille);
  return d ? d->Nom : String();
}

String TRequetesVisuFamilleBU::NomSousFamille(uint32_t ANumeroSousFamille) const {
  const TypeSousFamilleBU* d = TableSousFamilles->DonneesSiExiste(ANumeroSousFamille);
  return d ? d->Nom : String();
}

String TRequetesVisuFamilleBU::NomsSousFamilles(const std::vector<uint32_t>& ANumeros) const {
  String r;
  bool premier = true;
  // TrierParFamilleEtNom drops the numbers that no longer exist, which is why Donnees can be
  // called on each one left. Repeats stay, so a number given twice shows its name twice.
  for (uint32_t n : TableSousFamilles->TrierParFamilleEtNom(ANumeros)) {
    // A flag is used instead of testing r for emptiness, so a first sub-family with an empty name
    // still gets its separator: "" and "A" give ", A".
    if (!premier) r += u", ";
    r += TableSousFamilles->Donnees(n).Nom;
    premier = false;
  }
  return r;
}

} // namespace Quorlin
