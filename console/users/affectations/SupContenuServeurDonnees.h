// The ruvuveres picker of the assignments screen: the data servers of the
// copy by system name, those the session's user may manage only (all for
// a super administrator, those he administers otherwise, none for an
// identity that is not a user of the base).
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLSelecXi.h"

#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
class TBaseXiUTI;

QL_RESSOURCE(SupContenuServeurDonnees, SupServeurs_RS_Nom, u"Nom")

class TContenuSelecServeurDonnees : public TContenuSelecXi {
  QL_CLASSE(TContenuSelecServeurDonnees, TContenuSelecXi)
public:
  // The copy must be there: its data-server table is the picker's.
  TContenuSelecServeurDonnees(IGestionBaseUtilisateurs* ABase, const std::vector<uint32_t>& ASelection);

  // Whether the session's user may see that server here.
  bool EstServeurListe(uint32_t ANumeroServeurDonnees) const;
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  // The data servers selected in the list, ascending.
  std::vector<uint32_t> ServeursSelectionnes(TListeSelec* AListe) const;

protected:
  String GetTexteArticle(uint32_t ANumero, int32_t ACol) override;
  // Only the name's column may be edited.
  bool GetOptionsAffichageArticle(TListeSelec* AListe, uint32_t ANumero, int32_t ACol,
                                  TypeOptionsAffichageCellule& AOptions) override;

private:
  TBaseXiUTI* Base() const;

  TRef<IGestionBaseUtilisateurs> FBase;
};

} // namespace Quorlin
