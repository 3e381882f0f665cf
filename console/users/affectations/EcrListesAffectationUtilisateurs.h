// The "Affectation des utilisateurs dans les profils" tab of a controller's
// users page: the ruvuveres on the left (hidden on the page of one data
// server, which shows its own), on the right the user groups of the chosen
// ruvuvere with the users assigned to them; a model of assignments taken
// from what is shown, or applied to the chosen ruvuveres.  Every change
// goes to the controller through the copy's services; the lists then read
// the copy again, so they show what the controller stored.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/list/Type_ListeSelec.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IInformationApplication;
class TBaseXiUTI;
class TContenuSelecServeurDonnees;
class TContenuVN_AffectationsUtilisateurs;
class TListeSelec;
class TQLButton;
class TQLFlatBoutonImage;
class TQLPanelTitre;
class TQLSkinPanel;

QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_Ruvuveres, u"Ruvuveres")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_AffectationUtilisateurs,
             u"Affectation des utilisateurs dans les profils")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_AppliquerModele,
             u"Appliquer un modèle d'affectations")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_CreerModele,
             u"Enregistrer ces affectations dans un modèle")
// Why the models' buttons are greyed.
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_AucunRuvuvereListe,
             u"La liste «\u00A0Ruvuveres\u00A0» est vide : créez d'abord un ruvuvere sur la page «\u00A0Ruvuveres du "
             u"réseau\u00A0».")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_ChoisirRuvuvere,
             u"Choisissez d'abord un ruvuvere dans la liste «\u00A0Ruvuveres\u00A0».")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_UnSeulRuvuvere,
             u"Choisissez un seul ruvuvere dans la liste «\u00A0Ruvuveres\u00A0» : le modèle reprend ses affectations.")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_RetirerDuProfil, u"Retirer du profil")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_ConnexionNecessaire,
             u"Vous devez être connecté au contrôleur pour accéder à ces informations.")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_SelectionnezRuvuvere, u"Sélectionnez un ruvuvere")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_ConfirmerApplicationModele,
             u"Les affectations existantes seront remplacées par les affectations du modèle. Confirmez-vous cette "
             u"modification ?")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_ImpossibleAppliquerModele,
             u"Impossible d'appliquer ce modèle.")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_CreationImpossible, u"Création impossible !")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_CreerUnModele, u"Créer un modèle")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_Nom, u"Nom :")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_Modele, u"Modèle")
QL_RESSOURCE(EcrListesAffectationUtilisateurs, EcrAffectations_RS_ModeleExisteDeja, u"Un modèle de ce nom existe déjà")

// The help sheets of the tab and of its models.
inline constexpr const char16_t* AideFicheAffectationUtilisateurs = u"MFicheAffectationUtilisateurs";
inline constexpr const char16_t* AideFicheModeleAffectation = u"MFicheModeleAffectation";
// The longest model name typed.
inline constexpr int32_t LongueurMaxNomModele = 255;

class TFicheListesAffectationUtilisateurs : public TImplemente<TQLSkinFrame, IContainerListeSelec, IActualisable> {
  using THerite = TImplemente<TQLSkinFrame, IContainerListeSelec, IActualisable>;
  QL_CLASSE(TFicheListesAffectationUtilisateurs, TQLSkinFrame)
public:
  // ANumeroServeurDonnees: the page's data server, 0 (or a server the base
  // does not hold) for the controller-wide page.  AInformationApplication
  // may be nil (the buttons then shown, as on the console).
  TFicheListesAffectationUtilisateurs(TComponent* AOwner, IGestionBaseUtilisateurs* ABase,
                                      IInformationApplication* AInformationApplication,
                                      uint32_t ANumeroServeurDonnees);
  ~TFicheListesAffectationUtilisateurs() override;

  // Everything shown read again from the copy.
  void Actualiser() override;

  // IContainerListeSelec: a new choice of ruvuveres shows their assignments.
  void SurChangementSelection(IListeSelec* AListe) override;
  void SurValidation(IListeSelec*, TypeEtatValidation) override {}
  void SurModification(IListeSelec*, int32_t, int32_t) override {}
  void SurEdition(IListeSelec*, bool) override {}
  void SurRedimensionnement(IListeSelec*, int32_t, int32_t) override {}

  // --- handlers ----------------------------------------------------------------------------------
  void ibtnAppliquerModeleClick();
  void ibtnCreerModeleClick();
  void BtnMonsieurFicheClick();
  void PanelPrincipalPostResize();

  // The page's server when the base holds it, else the ruvuveres selected.
  std::vector<uint32_t> ServeursChoisis() const;

  TQLSkinPanel* PanelPrincipal = nullptr;
  TQLSkinPanel* PanelGauche = nullptr;
  TQLPanelTitre* TitreListeProfils = nullptr;
  TQLSkinPanel* PanelDroit = nullptr;
  TQLPanelTitre* PanelTitreUtilisateurs = nullptr;
  TQLSkinPanel* PanelBoutons = nullptr;
  TQLButton* ibtnAppliquerModele = nullptr;
  TQLButton* ibtnCreerModele = nullptr;
  TQLFlatBoutonImage* BtnMonsieurFiche = nullptr;
  TQLSkinPanel* PanelListe = nullptr;

  TListeSelec* ListeServeurs() const { return FListeServeurs; }
  TListeSelec* ListeAffectations() const { return FListeAffectations; }
  TContenuSelecServeurDonnees* ContenuServeurs() const { return FContenuServeurs.get(); }
  TContenuVN_AffectationsUtilisateurs* ContenuAffectations() const { return FContenuAffectations.get(); }

private:
  void FormCreate();
  TBaseXiUTI* Base() const;
  bool EstServeurDeLaPage() const;
  void ActiverBoutons(const std::vector<uint32_t>& AServeurs);
  void AfficherAffectations();

  TRef<IGestionBaseUtilisateurs> FBase;
  TRef<IInformationApplication> FInformationApplication;
  std::unique_ptr<TContenuSelecServeurDonnees> FContenuServeurs;
  TListeSelec* FListeServeurs = nullptr;
  std::unique_ptr<TContenuVN_AffectationsUtilisateurs> FContenuAffectations;
  TListeSelec* FListeAffectations = nullptr;
  uint32_t FNumeroServeurDonnees;
  bool FSuspendu = false;
};

} // namespace Quorlin
