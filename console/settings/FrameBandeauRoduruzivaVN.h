// The strip above a controller's pages: whether the controller is off (no
// process), stopped (running, out of service) or in service in one large
// line, or that the console is locked (it then cannot know), and one button
// whose action is the one that state calls for (the service unit's while the
// controller is off, putting it into or out of service while it runs, the
// login while the console is locked).
// Its factory gives the main window the controller's menu entries beside it.
#pragma once

#include "console/core/GestionServeurAdministre.h"
#include "console/core/UtilitairesAffichageAdminServeur.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TAction;
class TBitmap;
class TButton;
class TQLLabel;
class TQLSkinPanel;
class TGestionASBaseUTI;
class TGestionServeurAdministreRoduruzivaVN;

QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_ControleurEteint, u"Contrôleur éteint")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_ControleurInjoignable, u"Contrôleur injoignable")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_CertificatServeurRefuse, u"Certificat du serveur refusé")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_ControleurArrete, u"Contrôleur hors service")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_ControleurEnService, u"Contrôleur en service")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_ConsoleVerrouillee, u"Console verrouillée")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_SeConnecter, u"Se connecter...")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_ModifierMotDePasse, u"Modifier le mot de passe...")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_MenuFichier, u"Fichier")
QL_RESSOURCE(FrameBandeauRoduruzivaVN, RS_MenuUtilitaires, u"Utilitaires")

// Between the button and the strip's right edge.
inline constexpr int32_t MargeDroiteBoutonBandeau = 6;

class TFrameBandeauRoduruzivaVN
    : public TImplemente<TQLSkinFrame, IActualisable, IAbonneGestionServeurAdministre> {
  QL_CLASSE(TFrameBandeauRoduruzivaVN, TQLSkinFrame)
public:
  TFrameBandeauRoduruzivaVN(TComponent* AOwner, TQLSkinData* ASkinData, TColor ACouleur);
  ~TFrameBandeauRoduruzivaVN() override;

  // Subscribed to the entity's events and refreshed with its pages.
  void LierEntite(TGestionServeurAdministreRoduruzivaVN* AEntite);
  virtual void ConstruireMenus(std::vector<TypeInfosMenus>& AMenus);

  // The label from the state: below 2 off, 2 stopped, 3 in service;
  // from 2 on, while the entity is locked, the lock (a locked console reads
  // nothing of the controller's publication).
  void Actualiser() override;
  void SurSignalement(TGestionServeurAdministre* AGestion) override;
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override;
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

  TQLSkinPanel* PanelEtat() const { return FPanelEtat; }
  TQLLabel* LabelEtat() const { return FLabelEtat; }
  TButton* BtnAction() const { return FBtnAction; }
  // The action the button stands for now.
  TAction* ActionBouton() const { return FActionBouton; }
  // Off and not root: starting or installing the unit asks for elevation.
  bool AvecBouclier() const { return FAvecBouclier; }
  // Where the shield is drawn on the button; empty without it.
  TRect RectBouclier() const;
  TAction* ActionModifierMotDePasse() const { return FActionModifierMotDePasse.get(); }
  // The login the button offers while the console is locked.
  TAction* ActionConnexion() const { return FActionConnexion.get(); }
  // What "Modifier le mot de passe..." opens on the copy once the
  // administrator is authenticated; empty, it authenticates only.
  std::function<void(TGestionASBaseUTI* ABase)> OnModifierMotDePasse;
  TCrochetsObjet FCrochetsObjet{"TFrameBandeauRoduruzivaVN", {QL_CROCHET_OBJET(OnModifierMotDePasse)}};

private:
  void MettreAJourBouton();
  // The button's action for the entity's state and lock; nil to keep it.
  TAction* ActionPourEtat(TypeEtatServeurAdministre AEtat) const;
  void PlacerBouton();
  void DelierEntite();
  void PeindreBouclier();

  TGestionServeurAdministreRoduruzivaVN* FEntite = nullptr;  // not owned; tells before it goes
  TQLSkinPanel* FPanelEtat;
  TQLLabel* FLabelEtat;
  TButton* FBtnAction;
  TQLSkinPanel* FPanelSeparation;
  TAction* FActionBouton = nullptr;
  bool FAvecBouclier = false;
  std::unique_ptr<TAction> FActionModifierMotDePasse;
  std::unique_ptr<TAction> FActionConnexion;
  mutable std::unique_ptr<TBitmap> FBouclier;  // read at the first need
};

// The connected administrator's password change window on the copy;
// nothing while it is closed.
void ModifierMotDePasseCopie(TGestionASBaseUTI* ABase);

// The banner's factory the console registers beside the entities'.
class TInstanciateurFrameBandeauRoduruzivaVN
    : public TImplemente<TObjetInterfacable, IInstanciateurFrameAdminServeur> {
  QL_CLASSE(TInstanciateurFrameBandeauRoduruzivaVN, TObjetInterfacable)
public:
  // What the configuration menu's "about" runs for the banner's controller;
  // empty, the entry does nothing.
  std::function<void(TGestionServeurAdministreRoduruzivaVN* AEntite)> OnAPropos;
  // Given to each banner it makes: by default the password change window
  // on the copy (ModifierMotDePasseCopie).
  std::function<void(TGestionASBaseUTI* ABase)> OnModifierMotDePasse = ModifierMotDePasseCopie;
  TCrochetsObjet FCrochetsObjet{"TInstanciateurFrameBandeauRoduruzivaVN",
                               {QL_CROCHET_OBJET(OnAPropos), QL_CROCHET_OBJET(OnModifierMotDePasse)}};

  TControl* CreerFrameBandeau(TComponent* AOwner, TMenuItem* AMenu, TEntiteAdministrable* AEntite,
                              TQLSkinData* ASkinData, TColor ACouleur, const String& ATexteAssistance,
                              TGestionMenuConfigurationAdminServeur* AMenuConfiguration,
                              std::vector<TypeInfosMenus>& AMenus, TRef<IInterface>& AFournisseurAssistance) override;
};

} // namespace Quorlin
