#include "console/settings/FrameAdministrationADistance.h"

#include "application/MessageSimple.h"
#include "console/core/EntiteAdministrable.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/SaisiePort.h"
#include "platform/ihm/Canvas.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

namespace Quorlin {

namespace {

class TInfoColonneQLSkinListe1 : public TQLInfoColonneSuppressionDefinirColonnesAEradiquer {
  QL_CLASSE(TInfoColonneQLSkinListe1, TQLInfoColonneSuppressionDefinirColonnesAEradiquer)
public:
  using TQLInfoColonneSuppressionDefinirColonnesAEradiquer::TQLInfoColonneSuppressionDefinirColonnesAEradiquer;

  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) override {
    FFiche->DessinerCellule(ARow, ARect);
  }
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override {
    ORVIKStringList->GetCanvasDessin()->Font()->SetStyle({fsBold});
    TQLInfoColonneSuppressionDefinirColonnesAEradiquer::DessinerCelluleTitre(ACol, ARow, ARect, AState);
  }
  void AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&, bool& AContinuerEdition) override {
    AContinuerEdition = false;
    FFiche->EditerCellule(ARow);
  }

  TFrameAdministrationADistance* FFiche = nullptr;
};

TQLLabel* EtiquetteDistance(TComponent* AOwner, TWinControl* AParent, const String& ACaption) {
  auto* etiquette = Nouveau<TQLLabel>(AOwner);
  etiquette->SetParent(AParent);
  etiquette->SetAlign(alTop);
  etiquette->SetCaption(ACaption);
  return etiquette;
}

} // namespace

// --- TGestionASAdministrationADistance ---

TGestionASAdministrationADistance::TGestionASAdministrationADistance(TGestionServeurAdministre* AEntite)
    : TImplemente(AEntite == nullptr), FEntite(AEntite) {
  if (FEntite) FEntite->EnregistrerObjet(TGestionASAdministrationADistance::Classe(), this, true, true, true);
}

bool TGestionASAdministrationADistance::TryService(TRef<IServiceASAdministrationDistance>& AService) {
  return FEntite && FEntite->TryGetService(AService);
}

TRef<IServiceASAdministrationDistance> TGestionASAdministrationADistance::Service() {
  TRef<IServiceASAdministrationDistance> service;
  if (FEntite) return FEntite->GetService<IServiceASAdministrationDistance>();
  TryService(service);
  return service;
}

void TGestionASAdministrationADistance::Actualiser() {
  TRef<IServiceASAdministrationDistance> service;
  if (!TryService(service)) return;
  service->GetParametresAdministration(Parametres, BlocsIpAutorises, Message);
}

// --- TFrameAdministrationADistance ---

TFrameAdministrationADistance::TFrameAdministrationADistance(TComponent* AOwner, TEntiteAdministrable* AEntite,
                                                             TGestionASAdministrationADistance* AGestion)
    : THerite(AOwner), FEntite(AEntite), FGestion(AGestion) {
  SetName(u"FrameAdministrationADistance");
  FPanelTitre = Nouveau<TQLPanelTitre>(this);
  FPanelTitre->SetName(u"QLPanelTitre");
  FPanelTitre->SetParent(this);
  FPanelTitre->SetAlign(alTop);
  FChkAutoriser = Nouveau<TQLCheckBox>(this);
  FChkAutoriser->SetName(u"chkAutoriser");
  FChkAutoriser->SetParent(FPanelTitre);
  FChkAutoriser->SetBounds(6, 4, 320, 20);
  FChkAutoriser->SetCaption(Res(RS_AutoriserAdministrationDistance));
  FChkAutoriser->Font()->SetStyle(FPanelTitre->Font()->Style());
  FChkAutoriser->OnClick = [this](TObjet*) { chkActiverClick(); };

  auto* principal = Nouveau<TQLSkinPanel>(this);
  principal->SetName(u"PanelPrincipal");
  principal->SetParent(this);
  principal->SetAlign(alClient);
  principal->SetBorderWidth(8);
  FLabelExplication = EtiquetteDistance(this, principal, String());
  FLabelErreurActivation = EtiquetteDistance(this, principal, String());
  FLabelErreurActivation->Font()->SetColor(clRed);
  EtiquetteDistance(this, principal, Res(RS_PortAdministrationTCP));
  FPanelEditPort = Nouveau<TQLPanelEdit>(this);
  FPanelEditPort->SetName(u"QLPanelEditPort");
  FPanelEditPort->SetParent(principal);
  FPanelEditPort->SetAlign(alTop);
  FPanelEditPort->SetHint(Res(RS_HintConfigurerAdministration));
  FPanelEditPort->OnClick = [this](TObjet*) { QLPanelEditPortClick(); };
  FPanelEditPort->OnMouseDown = [](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  };
  EtiquetteDistance(this, principal, Res(RS_ParametresSecuriteDistance))->Font()->SetStyle({fsBold});
  auto* boutons = Nouveau<TQLSkinPanel>(this);
  boutons->SetParent(principal);
  boutons->SetAlign(alTop);
  boutons->SetHeight(26);
  FBtnDefaut = Nouveau<TQLButton>(this);
  FBtnDefaut->SetName(u"btnDefaut");
  FBtnDefaut->SetParent(boutons);
  FBtnDefaut->SetAlign(alLeft);
  FBtnDefaut->SetWidth(130);
  FBtnDefaut->SetCaption(Res(RS_ValeursParDefaut));
  FBtnDefaut->OnClick = [this](TObjet*) { btnDefautClick(); };
  EtiquetteDistance(this, principal, Res(RS_InfoBlocsAutorises));
  FLabelAucuneAdresse = Nouveau<TQLLabel>(this);
  FLabelAucuneAdresse->SetName(u"LabelAucuneAdresseDefinie");
  FLabelAucuneAdresse->SetParent(principal);
  FLabelAucuneAdresse->SetAlign(alBottom);
  FLabelAucuneAdresse->SetCaption(Res(RS_AucuneAdresseDefinie));
  FLabelAucuneAdresse->Font()->SetColor(clRed);
  FLabelAucuneAdresse->SetVisible(false);

  FListe = Nouveau<TQLSkinListe>(this);
  FListe->SetName(u"QLSkinListe1");
  FListe->SetParent(principal);
  FListe->SetAlign(alClient);
  FListe->SetShowHint(true);
  FListe->SetHint(Res(RS_HintConfigurerAdministration));
  FListe->LibelleCreationCourt = Res(RS_AjouterBlocIp);
  FListe->LibelleCreationLong = Res(RS_AjouterBlocIp);
  FListe->SetFixedCols(0);
  FListe->SetColCount(0);
  // Creation, deletion and modification.
  FListe->SetOrvikOptions({TOrvikOption::AvecCreation, TOrvikOption::AvecSuppression, TOrvikOption::AvecModification});
  FListe->SetFixedRows(2);
  TDictionnaireObjetsColonne objets;
  const String titre = Res(RS_BlocAdressesIp);
  auto* colonne = TInfoColonneQLSkinListe1::CreateTitre<TInfoColonneQLSkinListe1>(
      FListe, objets, u"BlocIp", titre, titre, std::max(100, FListe->Width()), titre, true, nullptr);
  colonne->FFiche = this;
  FListe->SurSuppression = [this](TObjet*) { SupprimerSelection(); };
  FListe->SurAccederHint = [this](TObjet*, int32_t, int32_t ALigne, const String& ANom, int32_t&) {
    if (ALigne >= 1 && ALigne <= FEdition.NombreBlocsIp) return FEdition.HintsBlocsIp[size_t(ALigne - 1)];
    return ANom.empty() ? String() : String();
  };
  FListe->SurForcerHint = [](TObjet*, int32_t, const String&) { return true; };
  FListe->OnDragTitle = [this](TObjet*, int32_t, int32_t ARow) {
    const int32_t position = ARow - FListe->Liste()->FixedRows();
    return position >= 0 && position < FEdition.NombreBlocsIp ? FEdition.NomsBlocsIp[size_t(position)] : String();
  };
  if (FEntite) FEntite->AjouterActualisable(this, false);
  Afficher();
}

TFrameAdministrationADistance::~TFrameAdministrationADistance() {
  if (FEntite) FEntite->RetirerActualisable(this, false);
}

void TFrameAdministrationADistance::Afficher() {
  FParametres = FGestion->Parametres;
  FEdition.BlocsIp = FGestion->BlocsIpAutorises;
  FEdition.ConstruireDonneesAffichage();
  FLabelErreurActivation->SetCaption(FGestion->Message);
  FPanelEditPort->SetCaption(IntToStr(FParametres.PortTCP));
  SetCheckedSansOnClick(FChkAutoriser, FParametres.Activer);
  const bool actif = FChkAutoriser->GetChecked();
  FPanelEditPort->SetEnabled(actif);
  FPanelEditPort->SetShowHint(!actif);
  FListe->SetEnabled(actif);
  FBtnDefaut->SetEnabled(actif);
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::AjusterNombreLignes() {
  FListe->SetRowCount(FListe->Liste()->FixedRows() + FEdition.NombreBlocsIp);
  FListe->Invalidate();
  FLabelAucuneAdresse->SetVisible(FEdition.NombreBlocsIp == 0 && FChkAutoriser->GetChecked());
}

void TFrameAdministrationADistance::EnvoyerParametres(bool AActiver, const String& AAdresseEcoute, uint16_t APortTCP) {
  try {
    FGestion->Service()->SetParametresAdministration(AActiver, AAdresseEcoute, APortTCP);
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message(), Res(FChkAutoriser->GetChecked() ? RS_ImpossibleActiver : RS_ImpossibleDesactiver));
  }
  FGestion->Actualiser();
}

void TFrameAdministrationADistance::chkActiverClick() {
  EnvoyerParametres(FChkAutoriser->GetChecked(), FParametres.AdresseEcoute, FParametres.PortTCP);
  Afficher();
}

void TFrameAdministrationADistance::QLPanelEditPortClick() {
  if (!FPanelEditPort->Enabled()) return;
  uint16_t port = FParametres.PortTCP;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirPortEnPlace(port, FPanelEditPort, FPanelEditPort->GetRectangleEdition(0), touche, true, false, true, false,
                         {}))
    return;
  PortSaisi(port);
}

void TFrameAdministrationADistance::PortSaisi(uint16_t APort) {
  EnvoyerParametres(FChkAutoriser->GetChecked(), FParametres.AdresseEcoute, APort);
  Afficher();
}

void TFrameAdministrationADistance::btnDefautClick() {
  try {
    TRef<IServiceASAdministrationDistance> service = FGestion->Service();
    service->InitialiserParametres();
    FGestion->Actualiser();
    Afficher();
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
  }
}

void TFrameAdministrationADistance::EnvoyerBlocs() {
  try {
    FGestion->Service()->AffecterBlocsIpAutorisees(FEdition.BlocsIp);
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
  }
}

void TFrameAdministrationADistance::EditerCellule(int32_t ARow) {
  if (!FEdition.EditerBlocIp(this, ARow - FListe->Liste()->FixedRows())) return;
  EnvoyerBlocs();
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::SupprimerSelection() {
  TQuorlinListe* grille = FListe->Liste();
  if (grille->NombreLignesSelectionnees() > 0)
    FEdition.SupprimerBlocIp(int32_t(grille->GetLigneSelectionnee(1)) - 1);
  grille->ViderSelectionLignes();
  EnvoyerBlocs();
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::DessinerCellule(int32_t ARow, const TRect& ARect) {
  const int32_t position = ARow - FListe->Liste()->FixedRows();
  if (position < 0 || position >= FEdition.NombreBlocsIp) return;
  TCanvas* canvas = FListe->Liste()->GetCanvasDessin();
  canvas->FillRect(ARect);
  canvas->Font()->SetStyle({fsBold});
  canvas->TextOut(ARect.Left + 2, ARect.Top + 2, FEdition.NomsBlocsIp[size_t(position)]);
}

// --- TInstanciateurFrameAdministrationADistance ---

TControl* TInstanciateurFrameAdministrationADistance::CreerFrame(TComponent* AOwner) {
  auto* frame = Nouveau<TFrameAdministrationADistance>(AOwner, Entite,
                                                       Entite->GetObjet<TGestionASAdministrationADistance>());
  frame->SetAlign(alClient);
  return frame;
}

} // namespace Quorlin
