// The chooser of a model of assignments: every model by name as a folded
// line, under it the user groups it uses by name, under each the users it
// puts there by name.  Only model lines are chosen; deleting models asks
// first and goes through the copy's model service.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLContenuSelecBalaise.h"

#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
class TBaseXiUTI;

QL_RESSOURCE(SupContenuModelesUtilisateur, SupModeles_RS_Modeles, u"Modèles")
QL_RESSOURCE(SupContenuModelesUtilisateur, SupModeles_RS_ConfirmerSuppressionModele,
             u"Confirmez vous la suppression de ce modèle ?")
QL_RESSOURCE(SupContenuModelesUtilisateur, SupModeles_RS_ErreurSuppressionModele,
             u"Une erreur est survenue lors de la suppression de ce modèle")
QL_RESSOURCE(SupContenuModelesUtilisateur, SupModeles_RS_SelectionnezModele, u"Sélectionnez le modèle à appliquer")

// The kinds of line.
inline constexpr TypeGenreLigne cGenreLigneModele = 1;
inline constexpr TypeGenreLigne cGenreLigneGroupeModele = 2;
inline constexpr TypeGenreLigne cGenreLigneUtilisateurModele = 3;

class TContenuSelecModeleUtilisateur : public TContenuSelecBalaise {
  QL_CLASSE(TContenuSelecModeleUtilisateur, TContenuSelecBalaise)
public:
  explicit TContenuSelecModeleUtilisateur(IGestionBaseUtilisateurs* ABase);

  // The selected models deleted once confirmed, in ascending number; the
  // first refusal told, the following models left.  False when nothing was
  // deleted (no model line among the elements, the question answered No, a
  // refusal).
  bool SupprimerModeles(TListeSelec* AListe, const std::vector<int32_t>& AElements);
  bool ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;
  // The lowest model among the elements' model lines; 0 when none.
  uint32_t ModeleDesElements(const std::vector<int32_t>& AElements);

  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  bool RemplirOptionsLigne(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne,
                           int32_t AElement, TypeOptionsAffichageCellule& AOptions) override;
  void CreerLignes() override;
  void GetTexteChamp(String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne) override;

  // The models of the elements' model lines, ascending.
  std::vector<uint32_t> ModelesDesElements(const std::vector<int32_t>& AElements);

private:
  TBaseXiUTI* Base() const;

  TRef<IGestionBaseUtilisateurs> FBase;
};

// The chooser run modally.  True when validated: AModele is then the
// chosen model (0 when no model line was chosen); unchanged otherwise.
bool ChoisirModeleUtilisateur(uint32_t& AModele, IGestionBaseUtilisateurs* ABase);

} // namespace Quorlin
