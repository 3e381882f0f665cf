// The users chooser of a group on a ruvuvere: the users that may sit in
// it there, those already in it checked; validating adds the newly
// checked ones and takes out the unchecked ones.  The administrator
// connected to the ruvuvere cannot uncheck himself.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLSelecXi.h"

#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
class TBaseXiUTI;

QL_RESSOURCE(SupContenuUtilisateurs, SupUtilisateurs_RS_IdConnexion, u"Id. de connexion")
QL_RESSOURCE(SupContenuUtilisateurs, SupUtilisateurs_RS_Nom, u"Nom")
QL_RESSOURCE(SupContenuUtilisateurs, SupUtilisateurs_RS_Utilisateurs, u"Utilisateurs")
QL_RESSOURCE(SupContenuUtilisateurs, SupUtilisateurs_RS_PasAdministrateurDisponible,
             u"Pas d'administrateur disponible.")
QL_RESSOURCE(SupContenuUtilisateurs, SupUtilisateurs_RS_PasUtilisateurDisponible, u"Pas d'utilisateur disponible.")
QL_RESSOURCE(SupContenuUtilisateurs, SupUtilisateurs_RS_AffectationImpossible, u"Affectation impossible !")
QL_RESSOURCE(SupContenuUtilisateurs, SupUtilisateurs_RS_PasSeDesaffecter,
             u"Un administrateur ne peut pas se désaffecter du ruvuvere sur lequel il est connecté.")

class TContenuSelecUtilisateurs : public TContenuSelecXi {
  QL_CLASSE(TContenuSelecUtilisateurs, TContenuSelecXi)
public:
  // ACandidats: the users offered; AConnecte the one who may not be
  // unchecked (0 for none).
  TContenuSelecUtilisateurs(IGestionBaseUtilisateurs* ABase, const std::vector<uint32_t>& ACandidats,
                            uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe, uint32_t AConnecte);

  // The newly checked users added to the group, ascending, in one call;
  // then the unchecked ones taken out, in one call.
  bool Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
               const std::vector<int32_t>& ADeselectionnes) override;
  // Whether the user sits in the group on the ruvuvere.
  bool EstElementSelectionne(uint32_t ANumeroUtilisateur) const;
  void Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) override;
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  bool CocheBloquee(int32_t AElement) override;
  String GetHintForce(TListeSelec* AListe, int32_t ACol, int32_t AElement, bool& AForcer) override;

  // The users the chooser would offer, in number order.
  static std::vector<uint32_t> Candidats(TBaseXiUTI* ABase, uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe);

protected:
  String GetTexteArticle(uint32_t ANumero, int32_t ACol) override;
  // By name (the names' index), or by the logins as they read (their index
  // holds digests, whose order means nothing to a reader).
  std::vector<uint32_t> GetNumerosArticles() override;

private:
  TBaseXiUTI* Base() const;
  bool FTriParLogin = false;

  TRef<IGestionBaseUtilisateurs> FBase;
  uint32_t FNumeroServeurDonnees;
  uint32_t FNumeroGroupe;
  uint32_t FConnecte;
};

// The chooser run modally over the candidates; none: told, and False.
// True when validated.
bool ChoisirUtilisateursAAffecter(IGestionBaseUtilisateurs* ABase, uint32_t ANumeroServeurDonnees,
                                  uint32_t ANumeroGroupe, uint32_t AConnecte);

} // namespace Quorlin
