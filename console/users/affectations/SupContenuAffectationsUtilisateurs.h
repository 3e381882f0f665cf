// The assignments list of one ruvuvere: every user group by name, the
// users assigned to it there under it.  A click on a group adds users to
// it (the users chooser), users dragged onto a line move to its group,
// and removal takes users out of their group; the assignment rules are
// checked here before anything is sent, and the list then reads the copy
// again, so it shows what the controller accepted.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/listframework/QLContenuSelecBalaise.h"

#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
class TBaseXiUTI;

QL_RESSOURCE(SupContenuAffectationsUtilisateurs, SupAffectations_RS_IdentifiantConnexion, u"Identifiant de connexion")
QL_RESSOURCE(SupContenuAffectationsUtilisateurs, SupAffectations_RS_Nom, u"Nom")
QL_RESSOURCE(SupContenuAffectationsUtilisateurs, SupAffectations_RS_ChangerDeProfil, u"Changer de profil")
QL_RESSOURCE(SupContenuAffectationsUtilisateurs, SupAffectations_RS_AffecterAutresAdministrateurs,
             u"Un administrateur ne peut affecter d'autres administrateurs que dans son propre profil d'utilisation.")
QL_RESSOURCE(SupContenuAffectationsUtilisateurs, SupAffectations_RS_DoitEtreAdministrateur,
             u"Un utilisateur doit être désigné comme administrateur (cf liste des utilisateurs) pour appartenir au "
             u"profil d'utilisation \"Administration\"")
QL_RESSOURCE(SupContenuAffectationsUtilisateurs, SupAffectations_RS_ConfirmerRetrait,
             u"Confirmez-vous le retrait des utilisateurs de leur profil ?")
QL_RESSOURCE(SupContenuAffectationsUtilisateurs, SupAffectations_RS_DroitsInsuffisants,
             u"Vos droits sont insuffisants.")
QL_RESSOURCE(SupContenuAffectationsUtilisateurs, SupAffectations_RS_AffectationsNonSupprimees,
             u"affectations n'ont pas pu être supprimées")

// The kinds of line.
inline constexpr TypeGenreLigne cGenreLigneGroupe = 1;
inline constexpr TypeGenreLigne cGenreLigneUtilisateur = 2;
// The picture of a group's line, and its registration among the
// program's resources (made by the content).
inline constexpr const char16_t* ImageAjoutItem = u"+AjoutItem";
void InscrireImagesAffectations();

class TContenuVN_AffectationsUtilisateurs : public TContenuSelecBalaise {
  QL_CLASSE(TContenuVN_AffectationsUtilisateurs, TContenuSelecBalaise)
public:
  explicit TContenuVN_AffectationsUtilisateurs(IGestionBaseUtilisateurs* ABase);

  // The ruvuvere shown (0: nothing), and the one the page was opened for
  // (0 on the controller-wide page); the screen sets both before it
  // attaches the content.
  uint32_t FNumeroServeurDonnees = 0;
  uint32_t FNumeroServeurConnecte = 0;
  // Whether the session's user may change what is shown; read again at
  // each fill.
  bool PeutGerer() const { return FPeutGerer; }

  // --- the commands ------------------------------------------------------------------------------
  // The users of the elements' lines taken out of their group, once
  // confirmed; the session's own user kept on the ruvuvere he is connected
  // to.  False when the session may not manage the ruvuvere.
  bool RetirerDuProfil(TListeSelec* AListe, const std::vector<int32_t>& AElements);
  // Users added to a group: the chooser, then the list read again.
  void AjouterAuGroupe(TListeSelec* AListe, uint32_t ANumeroGroupe);
  // Whether the user of the dragged element may go to the target's group.
  bool AutoriserDepot(int32_t AElementGlisse, int32_t AElementCible);
  // The selected users moved to the target's group, each refusal told.
  void DeposerSur(TListeSelec* AListe, int32_t AElementCible);
  // The group of a line: its own, or the group of a user's line.
  uint32_t GroupeDeLigne(int32_t AElement);
  // The session's own user on the shown ruvuvere when he sits in that
  // group and the ruvuvere is the one he is connected to; 0 otherwise.
  uint32_t UtilisateurConnecteDansGroupe(uint32_t ANumeroGroupe);

  // --- hooks -------------------------------------------------------------------------------------
  void Initialiser(TListeSelec* AListe) override;
  bool ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;
  String GetTitreDrag(TListeSelec* AListe, TListCoord ACoord) override;
  bool AutoriserDragCreation(TListeSelec* AListe, int32_t AParametre, TListCoord ACoord) override;
  void SurDragInfos(TListeSelec* AListe, TDragControlQuorlin* ADragInfos, TDragState AEtat, TListCoord AOrigine,
                    TListCoord ADestination) override;
  bool AutoriserDeplacement(TListeSelec* AListe, int32_t AOrigine, int32_t ADestination, bool AEchange) override;
  void SurDrop(TListeSelec* AListe, TDragControlQuorlin* ADragInfos, TDropTargetInfo ACible, TListCoord AOrigine,
               TListCoord ADestination) override;
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  TQLPngImage* GetImageLigne(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne,
                             int32_t AElement, TypeOptionsAffichageImageCellule& AOptionsImage) override;
  bool RemplirOptionsLigne(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne,
                           int32_t AElement, TypeOptionsAffichageCellule& AOptions) override;
  void SurClicCellule(TListeSelec* AListe, int32_t AElement, int32_t ACol, TShiftState AShift, TPoint APoint) override;
  bool SurClicLigne(TListeSelec* AListe, uint32_t ANumero, TypeContenuLigne& ALigne, int32_t AElement,
                    int32_t AColonne, TShiftState AShift) override;
  bool EstElementSelectionnable(const TypeContenuLigne& ALigne) override;
  void CreerLignes() override;
  void GetTexteChamp(String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne) override;

private:
  TBaseXiUTI* Base() const;
  bool CalculerPeutGerer();
  // The session's own user; 0 for an identity that is not a user of the base.
  uint32_t UtilisateurSession();
  bool SessionEstSuperAdministrateur();
  bool PeutAffecterDansGroupe(uint32_t ANumeroGroupe);
  bool LireLigne(int32_t AElement, TypeContenuLigne& ALigne);

  TRef<IGestionBaseUtilisateurs> FBase;
  bool FPeutGerer = false;
  // A click on a group's arrow folds or unfolds it and adds nobody.
  bool FClicSurFleche = false;
};

} // namespace Quorlin
