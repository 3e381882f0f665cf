// The first page of a controller, "Ruvuveres du réseau": the data servers
// of its user base, each with its publications (its secondary servers)
// under it, created, duplicated, renamed and deleted from the list; beside
// it, the details of the single element selected.  Every change is a call
// of the copy's services, carried out by the controller; its notified
// commands are played before the call returns, so that the rows touched
// are read again at once.
#pragma once

#include "console/core/MoteurAffichageAS.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"
#include "userbase/Types_BaseUtilisateurs.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

struct IAccesseurBaseUTI;
struct IGestionNetBaseUtilisateurs;
class TAffichageListeServeurRuvuvere;
class TBaseXiUTI;
class TContenuVN_AffectationsUtilisateurs;
class TFrameParametresServeurDonnees;
class TFrameListeServeursRuvuvere;
class TGestionServeurAdministreRoduruzivaVN;
class TQLComboBox;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLPopupMenu;
class TQLPngImage;
class TQLSkinListe;
class TQLSkinPanel;
class TEntiteAdministrable;
class TTraitementImportProfilsGUI;
struct TypeAffichageServeurRuvuvere;

QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_TitrePage, u"Ruvuveres du réseau")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_ZoneLibre,
             u"Créer un ruvuvere en cliquant sur le «\u00A0+\u00A0» ou récupérer la configuration d'une version "
             u"précédente à l'aide de la commande «\u00A0Récupérer\u00A0» ci-dessous, une fois le contrôleur hors service")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_AucunRuvuvere,
             u"La création et la gestion des ruvuveres peuvent aussi se faire directement à partir du programme "
             u"Serveur Varnelle.")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_SelectionnezElement, u"Sélectionnez un élément pour le modifier")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_RecupererConfiguration,
             u"Récupérer la configuration (utilisateurs, profils et ruvuveres) d'une version précédente, une fois le "
             u"contrôleur hors service")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_AnneeVersion, u"L'année de la version précédente à récupérer")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_Recuperer, u"Récupérer")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_RecuperationIndisponible,
             u"La récupération n'est pas disponible pour le moment.")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_AjouterRuvuvere, u"Ajouter un ruvuvere")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_Dupliquer, u"Dupliquer")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_AjouterPublicationNet, u"Ajouter une publication Varnelle.net")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_AjouterPublicationServiceWeb, u"Ajouter une publication Service Web")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_AjouterPublicationData, u"Ajouter une publication Varnelle.data")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_Supprimer, u"Supprimer")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_VoirGUID, u"Voir le GUID")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_CreationImpossible, u"Création impossible !")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_ServeurNonCree, u"Le serveur de ruvuvere n'a pas pu être créé")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_PasAdministrateur, u"Vous n'êtes pas administrateur de ce ruvuvere.")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_PublicationExiste, u"Une publication de ce nom existe déjà.")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_DuplicationImpossible, u"Duplication impossible !")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_NonDuplique, u"Le ruvuvere n'a pas pu être dupliqué.")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_ConfirmerSuppression,
             u"Voulez-vous vraiment supprimer le(s) ruvuvere(s) sélectionné(s) ?")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_RuvuvereOuvert, u"Il est impossible de supprimer un ruvuvere ouvert !")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_SuppressionImpossible, u"Suppression impossible !")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_SuppressionPartielle,
             u"Certains ruvuveres ne peuvent pas être supprimés. Confirmez vous la suppression des autres "
             u"ruvuveres sélectionnés ?")
QL_RESSOURCE(EcrListeServeursRuvuvere, RS_SR_DonneeExiste, u"Cette donnée existe déjà !")

// The list's one column, "Nom": the kind's picture (grey unless in
// service) and the row's name, renamed in place.
class TInfoColonneServeurRuvuvere : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneServeurRuvuvere, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  static TInfoColonneServeurRuvuvere* CreateCol(TFrameListeServeursRuvuvere* AFrame, TQLSkinListe* AListe,
                                                const String& ANom, int32_t ALargeur,
                                                const String& AHintCelluleTitre, bool AEditionAutorisee);
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;
  bool EnEdition() const { return FEnEdition; }

private:
  TFrameListeServeursRuvuvere* FFrame = nullptr;
  bool FEditable = false;
  TQLPngImage* FImageApplicationNet = nullptr;
  TQLPngImage* FImageApplicationServiceWeb = nullptr;
  TQLPngImage* FImageApplicationData = nullptr;
  TQLPngImage* FImageApplicationServeur = nullptr;
  TQLPngImage* FImageApplicationNetGris = nullptr;
  TQLPngImage* FImageApplicationServiceWebGris = nullptr;
  TQLPngImage* FImageApplicationDataGris = nullptr;
  TQLPngImage* FImageApplicationServeurGris = nullptr;
  bool FEnEdition = false;
};

class TFrameListeServeursRuvuvere : public TImplemente<TQLSkinFrame, IActualisable> {
  using THerite = TImplemente<TQLSkinFrame, IActualisable>;
  QL_CLASSE(TFrameListeServeursRuvuvere, TQLSkinFrame)
public:
  // AGestionBase: the console's copy (its base nil while closed); ABase
  // the same copy as its publication frames read it; ATraitementImport:
  // the recovery of a previous version's users, profiles and ruvuveres
  // (owned; none hides its bar).
  TFrameListeServeursRuvuvere(TComponent* AOwner, IGestionNetBaseUtilisateurs* AGestionBase, IAccesseurBaseUTI* ABase,
                              std::unique_ptr<TTraitementImportProfilsGUI> ATraitementImport = nullptr);
  ~TFrameListeServeursRuvuvere() override;

  // Everything read again; nothing while the copy is closed.
  void Actualiser() override;
  void RafraichirListe();
  void AfficherDetails();

  // The actions of the menus.
  void CreerRuvuvere();
  void AjouterPublication(TypeGenreServeurSecondaire AGenre);
  void DupliquerRuvuvere();
  void SupprimerRuvuveres();
  void VoirGUIDSelection();
  // The menu of the list ("+" menu: without "Supprimer").
  void ConstruireMenu(TQLPopupMenu* AMenu, bool AMenuPlus);
  // The user may administer that data server.
  bool PeutAdministrer(uint32_t ANumeroServeurDonnees);
  // The rename of a row (from 1) to a typed text; false when refused.
  bool Renommer(int32_t ALigne, const String& ATexte);

  // The handlers of the list.
  void ListeProfilsSurSelection();
  void ListeProfilsBoutonPlusClick();
  void BtnSupprimerRuvuvereClick() { SupprimerRuvuveres(); }
  // The recovery of the version chosen in CBVersions.
  void BtnValiderClick();
  void PanelParametresPostResize();

  TAffichageListeServeurRuvuvere* TableAffichage() const { return FTableAffichage.get(); }
  TFrameParametresServeurDonnees* Details() const { return FDetails; }
  TQLPopupMenu* MenuPlus() const { return FMenuPlus; }
  TBaseXiUTI* Base() const;
  IGestionNetBaseUtilisateurs* GestionBase() const { return FGestionBase.Get(); }
  // The selected data servers and publications.
  std::vector<uint32_t> ServeursDonneesSelectionnes() const;
  std::vector<uint32_t> PublicationsSelectionnees() const;
  void Selectionner(const std::vector<uint32_t>& AServeursDonnees, const std::vector<uint32_t>& APublications);

  TQLSkinListe* ListeProfils = nullptr;
  TQLSkinPanel* PanelParametres = nullptr;
  TQLLabel* LabelSelectionVide = nullptr;
  // The bar of the import of a previous version's users, profiles and
  // ruvuveres: shown with an import treatment, which fills its combo.
  TQLSkinPanel* PanelImportProfil = nullptr;
  TQLLabel* LabelRecupererUtilisateurs = nullptr;
  TQLComboBox* CBVersions = nullptr;
  TQLFlatBoutonImage* BtnValider = nullptr;
  TTraitementImportProfilsGUI* TraitementImport() const { return FTraitementImport.get(); }

private:
  void QLSkinFrameCreate();
  void DefinirColonnes();
  bool LireLigne(int32_t ALigne, TypeAffichageServeurRuvuvere& ARow) const;
  uint32_t CreerServeurSecondaire(uint32_t ANumeroServeurDonnees, TypeGenreServeurSecondaire AGenre);

  TRef<IGestionNetBaseUtilisateurs> FGestionBase;
  TRef<IAccesseurBaseUTI> FBase;
  std::unique_ptr<TTraitementImportProfilsGUI> FTraitementImport;
  std::unique_ptr<TAffichageListeServeurRuvuvere> FTableAffichage;
  TFrameParametresServeurDonnees* FDetails = nullptr;  // owned by the frame
  std::unique_ptr<TContenuVN_AffectationsUtilisateurs> FContenuUtilisateurs;
  TQLPopupMenu* FMenuPlus = nullptr;                   // owned by the list
  bool FSelectionParProgramme = false;
};

// The page bound to a controller's entity, in its refresh service.
class TFrameServeursRuvuveresAS : public TFrameListeServeursRuvuvere {
  QL_CLASSE(TFrameServeursRuvuveresAS, TFrameListeServeursRuvuvere)
public:
  TFrameServeursRuvuveresAS(TComponent* AOwner, TGestionServeurAdministreRoduruzivaVN* AEntite);
  ~TFrameServeursRuvuveresAS() override;

private:
  TGestionServeurAdministreRoduruzivaVN* FEntite;  // not owned
};

class TInstanciateurFrameServeursRuvuveres : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurFrameServeursRuvuveres, TInstanciateurFrameAS)
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  TControl* CreerFrame(TComponent* AOwner) override;
};

} // namespace Quorlin
