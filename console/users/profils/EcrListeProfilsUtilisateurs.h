// The "Profils d'utilisation" tab of a controller's users page: the user
// profiles of the controller's user base with their kind on the left; on
// the right, for the selected profiles, a category list, the rights of the
// chosen category and the automatic disconnection of idle users.  Every
// change goes to the controller through the profile service of the client
// copy; the screen then reads the copy again, so it shows what the
// controller stored.
#pragma once

#include "console/users/profils/CatalogueAutorisations.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IGestionDroitsFonctionnelsAdmin;
struct IInformationApplication;
class TContenuAutorisationUtilisateur;
class TFicheProfilsUtilisateurs;
class TListeSelec;
class TQLCheckBox;
class TQLGroupBox;
class TQLLabel;
class TQLPanelEdit;
class TQLPanelTitre;
class TQLPngImage;
class TQLSkinListe;
class TQLSkinPanel;
class TQLSplitter;

QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_ProfilsUtilisation, u"Profils d'utilisation")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_AutorisationsDuProfil, u"Autorisations du profil")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_ChoisirProfil,
             u"Choisissez un profil dans la liste pour voir ses autorisations.")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_ProfilsSelectionnes, u"profils d'utilisation sélectionnés")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Type, u"Type")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Administrateur, u"Administrateur")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Modifiant, u"Modifiant")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Consultant, u"Consultant")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, EcrListeProfils_RS_Nom, u"Nom")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Adm, u"Adm.")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Mod, u"Mod.")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Cons, u"Cons.")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Nouveau, u"Nouveau")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_CreerProfil, u"Créer un profil")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_DeconnexionAutomatique, u"Déconnexion automatique")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_TexteDeconnexion,
             u"Déconnecter les utilisateurs de ce profil en cas d'inactivité supérieure à %d mn.")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_TypesDifferents,
             u"Les profils d'utilisation n'étant pas du même type, ils ne peuvent pas être modifiés en multisélection")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_ProfilExisteDeja, u"Création impossible\r\n\r\nCe profil d'autorisation existe déjà")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, EcrListeProfilsUtilisateurs_RS_ModificationImpossible, u"Modification impossible !")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_AuMoinsUnAdministration,
             u"Il est obligatoire d'avoir au moins un profil \"Administration\".")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_EnleverUtilisateurs,
             u"Vous devez enlever les utilisateurs du profil avant de le transformer en \"Administration\"")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_ToujoursUnAdministration,
             u"Il doit toujours y avoir au moins un profil d'utilisation \"Administration\".")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_DernierAdministration,
             u"Il est impossible de supprimer le dernier profil d'utilisation \"Administration\".")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_ConfirmerSuppression, u"Confirmez-vous cette suppression ?")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_AffectesDansProfil,
             u"Des utilisateurs sont affectés dans le profil d'utilisation sélectionné.")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_AffectesDansProfils,
             u"Des utilisateurs sont affectés dans %d/%d profils d'utilisation sélectionnés.")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_ProfilAvecAffectes,
             u"Impossible de modifier ou de supprimer un profil d'utilisation dans lequel sont affectés des "
             u"utilisateurs pour au moins un ruvuvere !")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_ConfirmerDuplication, u"Confirmez-vous la duplication de la sélection ?")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, EcrListeProfilsUtilisateurs_RS_ToutSelectionner, u"Tout sélectionner")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Dupliquer, u"Dupliquer")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_Transformer, u"Transformer...")
QL_RESSOURCE(EcrListeProfilsUtilisateurs, RS_SupprimerSelection, u"Supprimer la sélection")

QL_ENUMERATION(TypeColListeProfilsUtilisateurs, c1_Liste, c2_Liste, c3_Liste, c4_Liste)

// The longest profile name typed.
inline constexpr int32_t LongueurMaxNomProfil = 32;

class TInfoColonneListeProfilsUtilisateurs : public TQLInfoColonneSuppressionDefinirColonnesAEradiquer {
  QL_CLASSE(TInfoColonneListeProfilsUtilisateurs, TQLInfoColonneSuppressionDefinirColonnesAEradiquer)
public:
  using TQLInfoColonneSuppressionDefinirColonnesAEradiquer::TQLInfoColonneSuppressionDefinirColonnesAEradiquer;
  static TInfoColonneListeProfilsUtilisateurs* CreateCol(TFicheProfilsUtilisateurs* AFiche, TQLSkinListe* AListe,
                                                         TypeColListeProfilsUtilisateurs AColonne, int32_t ALargeur,
                                                         const String& ADefaultHintCelluleTitre);
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  TFicheProfilsUtilisateurs* FFiche = nullptr;
  TypeColListeProfilsUtilisateurs FColonne = TypeColListeProfilsUtilisateurs::c1_Liste;
};

class TFicheProfilsUtilisateurs : public TQLSkinFrame {
  QL_CLASSE(TFicheProfilsUtilisateurs, TQLSkinFrame)
public:
  // AEstSuperAdministrateur: the session's user is a super administrator.
  TFicheProfilsUtilisateurs(TComponent* AOwner, IGestionBaseUtilisateurs* AAccesBase,
                            IGestionDroitsFonctionnelsAdmin* AGestionDroitsFonctionnels,
                            IInformationApplication* AInformationApplication, bool AEstSuperAdministrateur);
  ~TFicheProfilsUtilisateurs() override;

  // Everything shown read again from the copy.
  void Actualiser();

  // --- the profiles ------------------------------------------------------------------------------
  // In the order of the names; rank from 1.
  uint32_t ProfilDeRang(int32_t ARang) const;
  int32_t RangDeProfil(uint32_t AProfil) const;
  // The profile of a grid row; 0 for the fixed and creation rows.
  uint32_t ProfilDeLigne(int32_t ARow) const;
  int32_t LigneDeProfil(uint32_t AProfil) const;
  const std::vector<uint32_t>& ProfilsSelectionnes() const { return FProfilsSelectionnes; }
  // The list's selection made of these profiles' rows, then followed.
  void SelectionnerProfils(const std::vector<uint32_t>& AProfils);

  // --- handlers ----------------------------------------------------------------------------------
  void ListeProfilsUtilisateursSurSelection();
  void ListeCategorieSurSelection();
  bool ListeProfilsUtilisateursSurRequeteModification(int32_t ARow);
  bool ListeProfilsUtilisateursSurRequeteSuppression(int32_t ARow);
  void ListeProfilsUtilisateursSurSuppression();
  String ListeProfilsUtilisateursSurAccederInfoFantome();
  void CBDeconnexionAutomatiqueClick();
  void LabelFinDeconnexionAutomatiqueClick();
  void EditDelaiDeconnexionEdit();
  // The name input over a row (the creation row: a new profile), and what
  // its validated text does; False when the text is refused.
  void EditerNom(int32_t ARow);
  bool AppliquerNom(int32_t ARow, const String& ANom);
  // A click in a kind column.
  void ChangerGenre(int32_t ARow, TypeGenreAutorisation AGenre);
  // The context menu's commands.
  void ToutSelectionner();
  void Dupliquer();
  void Transformer();
  // The delay typed in minutes, sent to every selected profile.
  void AppliquerDelaiDeconnexion(int32_t AMinutes);

  // --- what draws ----------------------------------------------------------------------------------
  void DessinerCelluleProfil(TypeColListeProfilsUtilisateurs AColonne, int32_t ARow, const TRect& ARect,
                             TListOrvikDrawState AState);

  TQLSkinPanel* PanelPrincipal = nullptr;
  TQLSplitter* Splitter = nullptr;
  TQLSkinPanel* PanelGauche = nullptr;
  TQLPanelTitre* TitreListeProfils = nullptr;
  TQLSkinListe* ListeProfilsUtilisateurs = nullptr;
  TQLSkinPanel* PanelDroit = nullptr;
  TQLPanelTitre* PanelTitreAutorisations = nullptr;
  TQLSkinPanel* PanelDetailsAutorisations = nullptr;
  TQLSkinListe* ListeCategorie = nullptr;
  TQLGroupBox* GBDeconnexionAutomatique = nullptr;
  TQLCheckBox* CBDeconnexionAutomatique = nullptr;
  TQLPanelEdit* EditDelaiDeconnexion = nullptr;
  TQLLabel* LabelFinDeconnexionAutomatique = nullptr;
  TQLSkinPanel* PanelAutorisation = nullptr;
  TListeSelec* ListeDroits = nullptr;
  TContenuAutorisationUtilisateur* ContenuDroits() const { return FContenuDroits.get(); }
  TypeCategorie CategorieCourante() const { return FCategorieCourante; }
  // The delay shown: minutes, or "xxx" when the selected profiles differ.
  const String& TexteDelai() const { return FTexteDelai; }

private:
  void FormCreate();
  TBaseXiUTI* Base() const;
  bool LireProfil(uint32_t AProfil, TypeGroupeUtilisateurs& AProfilLu) const;
  bool AvecAffectations(uint32_t AProfil) const;
  // The profile is the base's only administration one.
  bool EstDernierAdmin(uint32_t AProfil) const;
  std::vector<uint32_t> ProfilsDesLignesSelectionnees() const;
  void ActualiserDeconnexionAutomatique();
  void SelectionnerCategorie(int32_t ALigne);
  void ConstruireMenu();

  TRef<IGestionBaseUtilisateurs> FAccesBase;
  TRef<IGestionDroitsFonctionnelsAdmin> FGestionDroitsFonctionnels;
  TRef<IInformationApplication> FInformationApplication;
  bool FEstSuperAdministrateur;
  TypeCategorie FCategorieCourante = TypeCategorie::GroupeTravail;
  std::unique_ptr<TContenuAutorisationUtilisateur> FContenuDroits;
  TQLPngImage* FImageCoche = nullptr;
  std::vector<uint32_t> FProfilsSelectionnes;
  bool FActualisationEnCours = false;
  String FTexteDelai;
};

} // namespace Quorlin
