#include "console/settings/FrameBandeauRoduruzivaVN.h"

#include "console/mail/ActionsConfigurationMail.h"
#include "console/core/EntiteAdministrable.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/EcranMotDePasse.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Boutons.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Polices.h"
#include "serialisation/InvocateurMultiple.h"
#include "ui/base/IconeBouclier.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLSkinPanel.h"
#include "userbase/GestionBaseUtilisateurs.h"

#include <algorithm>

namespace Quorlin {

TFrameBandeauRoduruzivaVN::TFrameBandeauRoduruzivaVN(TComponent* AOwner, TQLSkinData* ASkinData, TColor ACouleur)
    : TImplemente(AOwner, ASkinData) {
  SetColor(ACouleur);
  // The header takes the banner's height: the controller's 64-pixel picture
  // beside it, 10 pixels down, shows whole.
  SetHeight(80);
  FPanelEtat = Nouveau<TQLSkinPanel>(this);
  FPanelEtat->SetParent(this);
  FPanelEtat->SetAlign(alTop);
  FPanelEtat->SetHeight(44);
  FLabelEtat = Nouveau<TQLLabel>(this);
  FLabelEtat->SetParent(FPanelEtat);
  FLabelEtat->SetBounds(12, 4, 300, 36);
  FLabelEtat->Font()->SetSize(20);
  FLabelEtat->Font()->SetStyle({fsBold});
  FLabelEtat->SetCaption(Res(RS_ControleurEnService));
  FBtnAction = Nouveau<TButton>(this);
  FBtnAction->SetParent(FPanelEtat);
  // Wide enough for the longest of its captions (the service unit's), at
  // the screen's dots per inch: its caption keeps its room above and below.
  FBtnAction->SetBounds(0, ValeurAuDPI(8), ValeurAuDPI(300), ValeurAuDPI(28));
  FBtnAction->OnClick = [this](TObjet*) {
    if (FActionBouton) FActionBouton->Execute();
  };
  FBtnAction->OnPaint = [this](TObjet*) { PeindreBouclier(); };
  FPanelEtat->OnResize = [this](TObjet*) { PlacerBouton(); };
  FPanelSeparation = Nouveau<TQLSkinPanel>(this);
  FPanelSeparation->SetParent(this);
  FPanelSeparation->SetAlign(alTop);
  FPanelSeparation->SetHeight(1);
  FActionConnexion = std::make_unique<TAction>(nullptr);
  FActionConnexion->SetCaption(Res(RS_SeConnecter));
  FActionConnexion->OnExecute = [this](TObjet*) {
    if (FEntite && FEntite->Verrouille()) FEntite->Authentifier();
    MettreAJourBouton();
  };
  FActionModifierMotDePasse = std::make_unique<TAction>(nullptr);
  FActionModifierMotDePasse->SetCaption(Res(RS_ModifierMotDePasse));
  FActionModifierMotDePasse->OnUpdate = [this](TObjet*) {
    TGestionASBaseUTI* base = FEntite ? FEntite->GestionASBaseUTI() : nullptr;
    FActionModifierMotDePasse->SetEnabled(base && base->EstOuverte());
  };
  FActionModifierMotDePasse->OnExecute = [this](TObjet*) {
    if (!FEntite || !FEntite->Authentifier()) return;
    if (OnModifierMotDePasse) OnModifierMotDePasse(FEntite->GestionASBaseUTI());
  };
  PlacerBouton();
}

TFrameBandeauRoduruzivaVN::~TFrameBandeauRoduruzivaVN() { DelierEntite(); }

void TFrameBandeauRoduruzivaVN::LierEntite(TGestionServeurAdministreRoduruzivaVN* AEntite) {
  DelierEntite();
  FEntite = AEntite;
  if (!FEntite) return;
  FEntite->GetAbonnesGestionServeurAdministre()->Abonner(static_cast<IAbonneGestionServeurAdministre*>(this), false);
  FEntite->AjouterActualisable(static_cast<IActualisable*>(this), false);
  MettreAJourBouton();
}

void TFrameBandeauRoduruzivaVN::DelierEntite() {
  if (!FEntite) return;
  FEntite->RetirerActualisable(static_cast<IActualisable*>(this), false);
  FEntite->GetAbonnesGestionServeurAdministre()->Desabonner(static_cast<IAbonneGestionServeurAdministre*>(this));
  FEntite = nullptr;
}

TAction* TFrameBandeauRoduruzivaVN::ActionPourEtat(TypeEtatServeurAdministre AEtat) const {
  if (AEtat == ESA_Arrete || AEtat == ESA_EnService)
    return FEntite->Verrouille() ? FActionConnexion.get() : FEntite->ActionActivation();
  if (AEtat == ESA_NonConnecte || AEtat == ESA_ServiceInstalle) return FEntite->ActionServiceWindows();
  return nullptr;
}

void TFrameBandeauRoduruzivaVN::MettreAJourBouton() {
  if (!FEntite) return;
  const TypeEtatServeurAdministre etat = FEntite->GetEtat();
  if (TAction* action = ActionPourEtat(etat)) FActionBouton = action;
  const bool bouclier = etat <= ESA_ServiceInstalle && !FEntite->EstAdministrateurWindows();
  if (bouclier != FAvecBouclier) {
    FAvecBouclier = bouclier;
    FBtnAction->Invalidate();
  }
  Actualiser();
}

void TFrameBandeauRoduruzivaVN::Actualiser() {
  if (!FEntite) return;
  const TypeEtatServeurAdministre etat = FEntite->GetEtat();
  // A lock taken or left since the last notification changes the button too.
  if (TAction* action = ActionPourEtat(etat)) FActionBouton = action;
  // A controller of another machine is not known to be off: only that the
  // link to it is down.
  // While the administrator is asked whether to trust its certificate, the
  // link waits for his answer: the title says so, as the page does.
  if (etat < ESA_Arrete && FEntite->QuestionCertificatEnCours()) FLabelEtat->SetCaption(Res(RS_CertificatAVerifier));
  // A certificate refused (answered no, or not the one trusted): the
  // controller answered, the network is not the cause.
  else if (etat < ESA_Arrete && !FEntite->EstLocal() &&
           FEntite->ActionErreurConnexion() != TypeActionErreurConnexion::aecAucune)
    FLabelEtat->SetCaption(Res(RS_CertificatServeurRefuse));
  else if (etat < ESA_Arrete)
    FLabelEtat->SetCaption(Res(FEntite->EstLocal() ? RS_ControleurEteint : RS_ControleurInjoignable));
  else if (FEntite->Verrouille()) FLabelEtat->SetCaption(Res(RS_ConsoleVerrouillee));
  else if (etat == ESA_Arrete) FLabelEtat->SetCaption(Res(RS_ControleurArrete));
  else FLabelEtat->SetCaption(Res(RS_ControleurEnService));
  // The button follows its action: a remote controller has no unit here.
  if (FActionBouton) {
    FActionBouton->Update();
    FBtnAction->SetCaption(FActionBouton->Caption());
    FBtnAction->SetEnabled(FActionBouton->Enabled());
    FBtnAction->SetVisible(FActionBouton->Visible());
  }
  // The strip holds its title and the whole button, its bottom edge too.
  FPanelEtat->SetHeight(std::max(FLabelEtat->Top() + FLabelEtat->Height(),
                                 FBtnAction->Visible() ? FBtnAction->Top() + FBtnAction->Height() + 1 : 0));
}

void TFrameBandeauRoduruzivaVN::SurSignalement(TGestionServeurAdministre*) { MettreAJourBouton(); }

void TFrameBandeauRoduruzivaVN::SurChangementEtat(TGestionServeurAdministre*) {
  MettreAJourBouton();
  // Once reachable, a controller with no page shown lands on its servers.
  if (!FEntite || FEntite->EstInaccessible()) return;
  TCollectionAffichage* pages = FEntite->CollectionAffichage();
  if (!pages || pages->ObjetAffichageCourant()) return;
  if (TObjetAffichage* page = pages->GetItemFromID(IDAffichageRuvuveres)) page->Activer(true, false);
}

TRect TFrameBandeauRoduruzivaVN::RectBouclier() const {
  if (!FAvecBouclier) return TRect{};
  if (!FBouclier) {
    auto bouclier = std::make_unique<TBitmap>();
    if (!ChargerIconeBouclier(bouclier.get())) return TRect{};
    FBouclier = std::move(bouclier);
  }
  // Before the caption, centred on the button's height.
  const int32_t haut = (FBtnAction->Height() - FBouclier->Height()) / 2;
  return Rect(6, haut, 6 + FBouclier->Width(), haut + FBouclier->Height());
}

void TFrameBandeauRoduruzivaVN::PeindreBouclier() {
  const TRect r = RectBouclier();
  if (r.Right <= r.Left) return;
  FBtnAction->Canvas()->Draw(r.Left, r.Top, *FBouclier);
}

void TFrameBandeauRoduruzivaVN::PlacerBouton() {
  FBtnAction->SetLeft(FPanelEtat->Width() - FBtnAction->Width() - MargeDroiteBoutonBandeau);
}

void TFrameBandeauRoduruzivaVN::ConstruireMenus(std::vector<TypeInfosMenus>& AMenus) {
  AMenus.clear();
  if (!FEntite) return;
  AMenus.push_back(ConstruireInfosMenus({Res(RS_MenuFichier)}, {false}, {0},
                                        {FEntite->ActionArreterApplication(), FEntite->ActionServiceWindows()},
                                        {OFM_Break, OFM_Elevation}));
  AMenus.push_back(ConstruireInfosMenus({Res(RS_MenuFichier), Res(RS_MenuUtilitaires)}, {false, true}, {0, 50},
                                        {FActionModifierMotDePasse.get()}, {0}));
}

void ModifierMotDePasseCopie(TGestionASBaseUTI* ABase) {
  if (ABase && ABase->EstOuverte() && ABase->GestionBaseUtilisateurs())
    ModifierMotDePasseUtilisateurConnecte(ABase->GestionBaseUtilisateurs());
}

TControl* TInstanciateurFrameBandeauRoduruzivaVN::CreerFrameBandeau(
    TComponent* AOwner, TMenuItem*, TEntiteAdministrable* AEntite, TQLSkinData* ASkinData, TColor ACouleur,
    const String&, TGestionMenuConfigurationAdminServeur* AMenuConfiguration, std::vector<TypeInfosMenus>& AMenus,
    TRef<IInterface>& AFournisseurAssistance) {
  auto* entite = dynamic_cast<TGestionServeurAdministreRoduruzivaVN*>(AEntite);
  auto* bandeau = Nouveau<TFrameBandeauRoduruzivaVN>(AOwner, ASkinData, ACouleur);
  bandeau->OnModifierMotDePasse = OnModifierMotDePasse;
  bandeau->LierEntite(entite);
  bandeau->ConstruireMenus(AMenus);
  if (AMenuConfiguration && AMenuConfiguration->Action_APropos && entite)
    AMenuConfiguration->Action_APropos->OnExecute = [apropos = OnAPropos, entite](TObjet*) {
      if (apropos) apropos(entite);
    };
  // The controller's mail entries head the configuration menu; the
  // controller itself checks the rights of each change.
  if (AMenuConfiguration && entite) AjouterActionsMenuConfigurationMail(AMenuConfiguration, entite, true, false);
  // The support actions' provider comes with its own pages.
  AFournisseurAssistance = nullptr;
  return bandeau;
}

} // namespace Quorlin
