// The remote controllers' own entry of the server bar: an entity always
// usable with no connection, whose one page is the list of the controllers
// administered from a distance (created on its creation row, edited in
// place, deleted there, and the switch to the selected controller).
#pragma once

#include "console/core/EntiteAdministrable.h"
#include "console/core/MoteurAffichageAS.h"
#include "console/core/UtilitairesAffichageAdminServeur.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/list/Type_ListeSelec.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

class TContenuServeursADistance;
class TListeSelec;
class TQLLabel;
class TQLButton;
class TQLPanelTitre;
class TQLPopupMenu;
class TQLSkinPanel;
struct IListeServeursAdministresADistance;

QL_RESSOURCE(ListeServeursADistanceAS, RS_Administrer, u"Administrer")
QL_RESSOURCE(ListeServeursADistanceAS, RS_SupprimerAdministration, u"Supprimer l'administration à distance")
QL_RESSOURCE(ListeServeursADistanceAS, RS_AdministrerNouveauServeur, u"Administrer un nouveau serveur")
QL_RESSOURCE(ListeServeursADistanceAS, RS_TitreListeServeurs, u"Liste des serveurs administrés à distance")
QL_RESSOURCE(ListeServeursADistanceAS, RS_OngletListeServeurs, u"Liste des serveurs")
QL_RESSOURCE(ListeServeursADistanceAS, RS_AdministrationADistance, u"Administration à distance")
QL_RESSOURCE(ListeServeursADistanceAS, RS_GestionServeursADistance, u"Gestion des serveurs administrés à distance")

// The remote console's window title, whichever of its pages is shown: the
// console's title and version, its platform ("64 bits"), "Administration à
// distance", then " / " and the address of the controller shown, if one is.
// Without the console's information, its title is left out.
String TitreConsoleADistance(IInformationApplication* AConsole, const String& AAdresseServeur = {});

// What the console gives its entity.
inline constexpr const char16_t* NomEntiteListeServeursADistance = u"Gestion des contrôleurs distants";
inline constexpr const char16_t* OngletListeControleurs = u"Liste des contrôleurs";
inline constexpr const char16_t* TitreListeControleurs = u"Liste des contrôleurs administrés à distance";
inline constexpr const char16_t* CreationListeControleurs = u"Administrer un nouveau contrôleur";
inline constexpr uint16_t PortParDefautControleurs = 8295;
inline constexpr const char16_t* BandeauListeControleurs = u"Gestion des contrôleurs administrés à distance";
inline constexpr const char16_t* IdentifiantOngletListeServeursADistance = u"LISTESERVEURSADISTANCE";

class TEntiteAdministrableListeServeursADistance : public TEntiteAdministrable {
  QL_CLASSE(TEntiteAdministrableListeServeursADistance, TEntiteAdministrable)
public:
  // The application's information and special folders come from the
  // process's extensions when registered there.  Empty texts: the standard
  // ones.
  TEntiteAdministrableListeServeursADistance(IVerrouillageAdministrationAuthentification* AVerrouillage,
                                             IGestionTraitementDiffere* AGestionTraitementDiffere,
                                             const String& ANom, const String& AOnglet, const String& AIcone,
                                             const String& AIconeGrande, IListeServeursAdministresADistance* AListe,
                                             uint16_t APortParDefaut, const String& ATitreListe,
                                             const String& ALibelleCreation);
  ~TEntiteAdministrableListeServeursADistance() override;

  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override;
  void SetVerrouille(bool AVerrouille) override { FVerrouille = AVerrouille; }
  bool EstConnecte() override { return true; }
  uint8_t GetNatureEntite() override { return NatureEntiteListeServeursADistance; }
  // The remote console's title, no controller named.
  String GetTitre() override;
  bool EstAccessible() override { return true; }
  String GetTexteInaccessible() override { return {}; }
  // Unlocks the console's administration; always true.
  bool Authentifier() override;
  bool AfficherBoutonVerrou() override { return false; }

  IListeServeursAdministresADistance* Liste() const { return FListe.Get(); }

private:
  TRef<IListeServeursAdministresADistance> FListe;
  String FOnglet;
  uint16_t FPortParDefaut;
  String FTitreListe;
  String FLibelleCreation;
};

// The page: a title, the list, "Administrer" under it.
class TFrameASListeServeursADistance : public TImplemente<TQLSkinFrame, IContainerListeSelec> {
  using THerite = TImplemente<TQLSkinFrame, IContainerListeSelec>;
  QL_CLASSE(TFrameASListeServeursADistance, TQLSkinFrame)
public:
  // Empty title or label: the standard ones.
  TFrameASListeServeursADistance(TComponent* AOwner, TEntiteAdministrableListeServeursADistance* AEntite,
                                 uint16_t APortParDefaut, const String& ATitre, const String& ALibelleCreation);
  ~TFrameASListeServeursADistance() override;
  // Lays the page out and fills the list from the stored one.
  void AfterConstruction() override;

  // Shows the selected controller.
  void BtnAdministrerClick(TObjet* Sender);
  void PanelPrincipalResize(TObjet* Sender);
  // Built again each time the list's context menu opens.
  void InitialiserPopupMenuListeServeurs(TQLPopupMenu* AMenu, TListeSelec* AListe,
                                         const std::vector<int32_t>& AElements);

  // "Administrer" follows the selection: one element.
  void SurChangementSelection(IListeSelec* AListe) override;
  void SurValidation(IListeSelec*, TypeEtatValidation) override {}
  void SurModification(IListeSelec*, int32_t, int32_t) override {}
  void SurEdition(IListeSelec*, bool) override {}
  void SurRedimensionnement(IListeSelec*, int32_t, int32_t) override {}

  TQLSkinPanel* PanelPrincipal() const { return FPanelPrincipal; }
  TQLPanelTitre* PanelTitreListe() const { return FPanelTitreListe; }
  TQLButton* BtnAdministrer() const { return FBtnAdministrer; }
  TListeSelec* Liste() const { return FListe; }
  TContenuServeursADistance* Contenu() const { return FContenu; }

private:
  void CreerComposants();
  void MettreEnPlaceListe();

  TQLSkinPanel* FPanelPrincipal = nullptr;
  TQLPanelTitre* FPanelTitreListe = nullptr;
  TQLSkinPanel* FPanelBouton = nullptr;
  TQLButton* FBtnAdministrer = nullptr;
  TQLSkinPanel* FPanelListe = nullptr;

  TEntiteAdministrableListeServeursADistance* FEntite;  // not owned
  TListeSelec* FListe = nullptr;
  TContenuServeursADistance* FContenu = nullptr;  // owned, with its table
  uint16_t FPortParDefaut;
  String FLibelleCreation;
};

class TInstanciateurFrameASListeServeursADistance : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurFrameASListeServeursADistance, TInstanciateurFrameAS)
public:
  TInstanciateurFrameASListeServeursADistance(TEntiteAdministrable* AEntite, uint16_t APortParDefaut,
                                              const String& ATitre, const String& ALibelleCreation);
  // Raises when the entity is of another class.
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  uint16_t FPortParDefaut;
  String FTitre;
  String FLibelleCreation;
};

// The banner over the page while the entity is on screen: one large label.
class TFrameBandeauListeServeursADistance : public TQLSkinFrame {
  QL_CLASSE(TFrameBandeauListeServeursADistance, TQLSkinFrame)
public:
  // Empty caption: the standard one.
  TFrameBandeauListeServeursADistance(TComponent* AOwner, TQLSkinData* ASkinData, TColor ACouleur,
                                      const String& ACaption);
  // The menus it merges into the main window's: none.
  virtual std::vector<TypeInfosMenus> GetInfosMenus() { return {}; }

  TQLLabel* LabelGestion() const { return FLabelGestion; }
  TEntiteAdministrableListeServeursADistance* Entite = nullptr;  // not owned
  TMenuItem* MenuPrincipal = nullptr;                           // not owned

private:
  TQLSkinPanel* FPanelEtat = nullptr;
  TQLLabel* FLabelGestion = nullptr;
};

class TInstanciateurFrameBandeauListeServeursADistance
    : public TImplemente<TObjetInterfacable, IInstanciateurFrameAdminServeur> {
  QL_CLASSE(TInstanciateurFrameBandeauListeServeursADistance, TObjetInterfacable)
public:
  // AAPropos: what the configuration menu's "about" runs.
  TInstanciateurFrameBandeauListeServeursADistance(std::function<void()> AAPropos, const String& ACaption)
      : FAPropos(std::move(AAPropos)), FCaption(ACaption) {}
  // Raises when AEntite is another kind of entity.
  TControl* CreerFrameBandeau(TComponent* AOwner, TMenuItem* AMenu, TEntiteAdministrable* AEntite,
                              TQLSkinData* ASkinData, TColor ACouleur, const String& ATexteAssistance,
                              TGestionMenuConfigurationAdminServeur* AMenuConfiguration,
                              std::vector<TypeInfosMenus>& AMenus, TRef<IInterface>& AFournisseurAssistance) override;

private:
  std::function<void()> FAPropos;
  String FCaption;
};

} // namespace Quorlin
