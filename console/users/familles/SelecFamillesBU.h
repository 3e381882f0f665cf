// The families picker: one or several users (or user groups) put into
// sub-families.  Families show as folding headers, their sub-families as
// check lines, checked when every element belongs to them, unchecked when
// none does, mixed when some do.  Validating changes the memberships by
// difference: a relation is deleted only on a line the user unchecked, and
// created only where a checked line lacks it; a mixed line left as it is
// changes nothing.  Every failed call is kept and told after validation.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLContenuSelecBalaise.h"
#include "userbase/Types_BaseUtilisateurs.h"

#include "foundation/GenericsEnsemble.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <span>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
class TBaseXiUTI;

QL_RESSOURCE(AffCP_SelecFamillesBU, RS_Familles, u"Familles")
QL_RESSOURCE(AffCP_SelecFamillesBU, RS_FamilleUtilisateurs, u"Familles d'utilisateurs")
QL_RESSOURCE(AffCP_SelecFamillesBU, RS_FamilleGroupesUtilisateurs, u"Familles de profils d'utilisation")
QL_RESSOURCE(AffCP_SelecFamillesBU, RS_EchecsModification,
             u"%d modification(s) des familles n'ont pas pu être enregistrées :")

// The kinds of line.
inline constexpr TypeGenreLigne cGenreLigneFamille = 1;
inline constexpr TypeGenreLigne cGenreLigneSousFamille = 2;

class TContenuSelecCP_Familles : public TContenuSelecBalaise {
public:
  TContenuSelecCP_Familles(IGestionBaseUtilisateurs* ABaseUTI, std::span<const uint32_t> AElements,
                           TypeGenreFamilleBU AGenre, uint32_t ANumeroFamille, bool AAvecFamilles);

  // Changes the relations by difference; always True.  The failures are
  // kept (Echecs) for the caller to tell once the dialog is closed.
  bool Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
               const std::vector<int32_t>& ADeselectionnes) override;
  // The "new" line opens the family editor (OuvrirEditeur), then the lines
  // are built again.
  void SurEtatValidation(TListeSelec* AListe, TypeEtatValidation AEtat) override;
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  bool RemplirOptionsLigne(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne,
                           int32_t AElement, TypeOptionsAffichageCellule& AOptions) override;
  void CreerLignes() override;
  void GetTexteChamp(String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne) override;

  // The sub-family lines whose current state is checked, or mixed.
  std::vector<uint32_t> GetSousFamillesCochees();
  std::vector<uint32_t> GetSousFamillesMixtes();
  // All the elements in it, some, or none (none for no element).
  TypeEtatCoche GetEtatSousFamille(uint32_t ANumeroFamille, uint32_t ANumeroSousFamille);

  // The failed calls of the last validation, each as its own text.
  const std::vector<String>& Echecs() const { return FEchecs; }
  // Opens the family editor; the dialog's lines are built again after.
  std::function<void()> OuvrirEditeur;
  TCrochetsObjet FCrochetsObjet{"TContenuSelecCP_Familles", {QL_CROCHET_OBJET(OuvrirEditeur)}};

private:
  TBaseXiUTI* Base() const;
  // The families the lines show and validation treats, in name order.
  std::vector<uint32_t> FamillesTraitees() const;
  std::vector<uint32_t> SousFamillesDEtat(TypeEtatCoche AEtat);

  TRef<IGestionBaseUtilisateurs> FBaseUTI;
  TypeEnsemble<uint32_t> FElements;
  TypeGenreFamilleBU FGenre;
  uint32_t FNumeroFamille;
  bool FAvecFamilles;
  std::vector<String> FEchecs;
};

// The picker as the user list opens it; True when validated (the relations
// are then written, and any failure told).  AEditeur opens the family
// editor from the "new" line.
bool SaisirFamillesBU(IGestionBaseUtilisateurs* ABaseUTI, std::span<const uint32_t> AElements,
                      TypeGenreFamilleBU AGenre, uint32_t ANumeroFamille, bool AAvecFamilles,
                      const std::function<void()>& AEditeur);

} // namespace Quorlin
