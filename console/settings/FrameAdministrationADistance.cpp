/*
 * Builds the settings page for remote administration and carries its edits to the controller
 * through a service. Data goes round in a loop: the entity's copy is read from the service,
 * Afficher copies it into FParametres and FEdition and sets the controls from them, and an edit is
 * sent, after which the entity's copy is read again. What the controls show after a change of
 * settings is therefore what was read back, not what was typed. Handlers that send settings must
 * call Afficher afterwards, since EnvoyerParametres refreshes just the shared copy; the handlers
 * of the block list work on FEdition directly and end with AjusterNombreLignes instead.
 */
#include "console/settings/FrameAdministrationADistance.h"

#include "application/MessageSimple.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/core/EntiteAdministrable.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/SaisiePort.h"
#include "platform/ihm/Canvas.h"
#include "platform/rtl/Format.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "platform/reseau/Reseau.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Hands the drawing and the editing of the list's single column over to the page. FFiche is used
// without a null test, so it has to be set as soon as the column is created.
class TInfoColonneQLSkinListe1 : public TQLInfoColonneSuppressionDefinirColonnesAEradiquer {
  QL_CLASSE(TInfoColonneQLSkinListe1, TQLInfoColonneSuppressionDefinirColonnesAEradiquer)
public:
  using TQLInfoColonneSuppressionDefinirColonnesAEradiquer::TQLInfoColonneSuppressionDefinirColonnesAEradiquer;

  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) override {
    FFiche->DessinerCellule(ARow, ARect);
  }
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override {
    // Set before the inherited drawing, which then writes the title with the bold font already on
    // the canvas.
    ORVIKStringList->GetCanvasDessin()->Font()->SetStyle({fsBold});
    TQLInfoColonneSuppressionDefinirColonnesAEradiquer::DessinerCelluleTitre(ACol, ARow, ARect, AState);
  }
  void AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&, bool& AContinuerEdition) override {
    // The list must not go on with an edit of its own: EditerCellule does the whole job, from the
    // entry to the sending.
    AContinuerEdition = false;
    FFiche->EditerCellule(ARow);
  }

  TFrameAdministrationADistance* FFiche = nullptr;
};

} // namespace

// --- TGestionASAdministrationADistance ---

TGestionASAdministrationADistance::TGestionASAdministrationADistance(TGestionServeurAdministre* AEntite)
    : TImplemente(AEntite == nullptr), FEntite(AEntite) {
  // Registered under its class, which is how CreerFrame later finds this same object through
  // GetObjet and gives it to the page.
  if (FEntite) FEntite->EnregistrerObjet(TGestionASAdministrationADistance::Classe(), this, true, true, true);
}

// Gives false, without raising, when there is no entity or when the entity does not offer the
// service. Actualiser relies on this to stay silent.
bool TGestionASAdministrationADistance::TryService(TRef<IServiceASAdministrationDistance>& AService) {
  return FEntite && FEntite->TryGetService(AService);
}

// With an entity, the raising GetService is used, so that a sender's catch block can show the
// reason. Without one, the virtual TryService decides, which lets a derived class supply a service
// of its own.
TRef<IServiceASAdministrationDistance> TGestionASAdministrationADistance::Service() {
  TRef<IServiceASAdministrationDistance> service;
  if (FEntite) return FEntite->GetService<IServiceASAdministrationDistance>();
  TryService(service);
  return service;
}

void TGestionASAdministrationADistance::Actualiser() {
  TRef<IServiceASAdministrationDistance> service;
  if (!TryService(service)) return;
  // The three fields are filled by one call, so the settings, the blocks and the message come from
  // the same reading.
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

  // The controls stand at fixed places down the page, each label on its
  // field's line; only the list grows with the page.
  // Laid out at its least size: the anchored controls follow the page's.
  SetBounds(Left(), Top(), std::max(Width(), ValeurAuDPI(600)), std::max(Height(), ValeurAuDPI(480)));
  // Created after SetBounds, so that its client alignment already gives it the enlarged size from
  // which the positions below are computed.
  auto* principal = Nouveau<TQLSkinPanel>(this);
  principal->SetName(u"PanelPrincipal");
  principal->SetParent(this);
  principal->SetAlign(alClient);
  const int32_t marge = ValeurAuDPI(8);
  const int32_t colonneChamps = ValeurAuDPI(210);
  const int32_t largeur = principal->Width();
  int32_t y = marge;
  const auto etiquette = [&](const String& ACaption, int32_t ATop) {
    auto* e = Nouveau<TQLLabel>(this);
    e->SetParent(principal);
    e->SetCaption(ACaption);
    e->SetLeft(marge);
    e->SetTop(ATop);
    return e;
  };
  const auto pleineLargeur = [&](TControl* AControle) {
    AControle->SetWidth(largeur - 2 * marge);
    // Anchored on both sides, the control keeps its two margins when the page is widened; the
    // width set just before is what fixes the right one.
    AControle->SetAnchors({akLeft, akTop, akRight});
  };
  // Why remote administration could not be switched on, right under its
  // box, when there is a why; the fields then stand under it (Afficher).
  FLabelExplication = etiquette(String(), y);
  pleineLargeur(FLabelExplication);
  FLabelExplication->SetVisible(false);
  FLabelErreurActivation = etiquette(String(), y);
  FLabelErreurActivation->SetName(u"LabelErreurActivation");
  FLabelErreurActivation->Font()->SetColor(clRed);
  FLabelErreurActivation->SetWordWrap(true);
  pleineLargeur(FLabelErreurActivation);
  FLabelErreurActivation->SetHeight(ValeurAuDPI(45));
  FLabelErreurActivation->SetVisible(false);
  const int32_t hauteurChamp = ValeurAuDPI(22);
  const int32_t decalageEtiquette = ValeurAuDPI(3);
  etiquette(Res(RS_AdresseEcoute), y + decalageEtiquette)->SetName(u"lblAdresseEcoute");
  FComboAdresse = Nouveau<TQLComboBox>(this);
  FComboAdresse->SetName(u"cbAdresseEcoute");
  FComboAdresse->SetParent(principal);
  FComboAdresse->SetStyle(csDropDownList);
  FComboAdresse->SetBounds(colonneChamps, y, ValeurAuDPI(260), hauteurChamp);
  FComboAdresse->SetHint(Res(RS_HintConfigurerAdministration));
  FComboAdresse->OnSelect = [this](TObjet*) { cbAdresseEcouteSelect(); };
  y += hauteurChamp + ValeurAuDPI(8);
  etiquette(Res(RS_PortAdministrationTCP), y + decalageEtiquette)->SetName(u"lblPort");
  FPanelEditPort = Nouveau<TQLPanelEdit>(this);
  FPanelEditPort->SetName(u"QLPanelEditPort");
  FPanelEditPort->SetParent(principal);
  FPanelEditPort->SetBounds(colonneChamps, y, ValeurAuDPI(90), hauteurChamp);
  FPanelEditPort->SetHint(Res(RS_HintConfigurerAdministration));
  FPanelEditPort->OnClick = [this](TObjet*) { QLPanelEditPortClick(); };
  // The press comes before the click, so an entry still open is left before QLPanelEditPortClick
  // opens another.
  FPanelEditPort->OnMouseDown = [](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  };
  y += hauteurChamp + ValeurAuDPI(16);
  TQLLabel* politique = etiquette(Res(RS_ParametresSecuriteDistance), y);
  politique->SetName(u"lblPolitique");
  politique->Font()->SetStyle({fsBold});
  y += ValeurAuDPI(22);
  FBtnDefaut = Nouveau<TQLButton>(this);
  FBtnDefaut->SetName(u"btnDefaut");
  FBtnDefaut->SetParent(principal);
  FBtnDefaut->SetCaption(Res(RS_ValeursParDefaut));
  FBtnDefaut->SetBounds(marge, y, ValeurAuDPI(150), ValeurAuDPI(25));
  FBtnDefaut->SetHint(Res(RS_HintValeursParDefaut));
  FBtnDefaut->SetShowHint(true);
  FBtnDefaut->OnClick = [this](TObjet*) { btnDefautClick(); };
  y += ValeurAuDPI(25) + ValeurAuDPI(12);
  etiquette(Res(RS_InfoBlocsAutorises), y)->SetName(u"lblInfoSecurite");
  y += ValeurAuDPI(20);
  const int32_t hauteur = principal->Height();
  // Under the list, the removal of the selected block on the right, the
  // notes on the list on its left.
  const int32_t hauteurBouton = ValeurAuDPI(25);
  const int32_t largeurBouton = ValeurAuDPI(150);
  FBtnSupprimer = Nouveau<TQLButton>(this);
  FBtnSupprimer->SetName(u"btnSupprimerBloc");
  FBtnSupprimer->SetParent(principal);
  FBtnSupprimer->SetCaption(Res(RS_SupprimerBloc));
  FBtnSupprimer->SetBounds(largeur - marge - largeurBouton, hauteur - marge - hauteurBouton, largeurBouton,
                           hauteurBouton);
  FBtnSupprimer->SetAnchors({akRight, akBottom});
  FBtnSupprimer->SetShowHint(true);
  FBtnSupprimer->OnClick = [this](TObjet*) { SupprimerSelection(); };
  // Centres a line of text about 16 high on the button. At a scale of 1, (25 + 16) / 2 gives 20,
  // so the notes start 28 above the bottom edge and the button 33 above it.
  const int32_t hautNotes = hauteur - marge - (hauteurBouton + ValeurAuDPI(16)) / 2;
  FLabelAucuneAdresse = etiquette(Res(RS_AucuneAdresseDefinie), hautNotes);
  FLabelAucuneAdresse->SetName(u"LabelAucuneAdresseDefinie");
  FLabelAucuneAdresse->Font()->SetColor(clRed);
  FLabelAucuneAdresse->SetAnchors({akLeft, akBottom});
  FLabelAucuneAdresse->SetVisible(false);
  FLabelBlocsRemplaces = etiquette(String(), hautNotes);
  FLabelBlocsRemplaces->SetName(u"LabelBlocsRemplaces");
  // Three margins are taken off: left of the note, between note and button, and right of the
  // button. In a width of 600 the note runs from 8 to 434 and the button starts at 442.
  FLabelBlocsRemplaces->SetWidth(largeur - 3 * marge - largeurBouton);
  FLabelBlocsRemplaces->SetAnchors({akLeft, akRight, akBottom});
  FLabelBlocsRemplaces->SetVisible(false);

  FListe = Nouveau<TQLSkinListe>(this);
  FListe->SetName(u"QLSkinListe1");
  FListe->SetParent(principal);
  // The height leaves one margin under the list, the button, and one margin under the button, so
  // the list ends just above the button whatever the height of the panel.
  FListe->SetBounds(marge, y, largeur - 2 * marge, hauteur - y - 2 * marge - hauteurBouton);
  FListe->SetAnchors({akLeft, akTop, akRight, akBottom});
  FListe->SetShowHint(true);
  FListe->SetHint(Res(RS_HintConfigurerAdministration));
  FListe->LibelleCreationCourt = Res(RS_AjouterBlocIp);
  FListe->LibelleCreationLong = Res(RS_AjouterBlocIp);
  FListe->SetFixedCols(0);
  FListe->SetColCount(0);
  // Creation, deletion and modification.
  FListe->SetOrvikOptions({TOrvikOption::AvecCreation, TOrvikOption::AvecSuppression, TOrvikOption::AvecModification});
  // The fixed rows come first in the grid's numbering. Row numbers are turned into block positions
  // by subtracting FixedRows, so with two of them row 2 is block 0 and row 1 gives -1.
  FListe->SetFixedRows(2);
  TDictionnaireObjetsColonne objets;
  const String titre = Res(RS_BlocAdressesIp);
  auto* colonne = TInfoColonneQLSkinListe1::CreateTitre<TInfoColonneQLSkinListe1>(
      FListe, objets, u"BlocIp", titre, titre, std::max(100, FListe->Width()), titre, true, nullptr);
  // Needed before the first drawing or edit of a cell, both of which go through this pointer.
  colonne->FFiche = this;
  // The one column takes the list's width, as the list follows the page's.
  FListe->OnResize = [this](TObjet*) {
    if (FListe->ColCount() > 0) FListe->SetColWidths(0, FListe->Width() - FListe->GetLargeurHorsColonnes());
  };
  FListe->SurSuppression = [this](TObjet*) { SupprimerSelection(); };
  FListe->SurSelection = [this](TObjet*) { ActualiserBoutonSupprimer(); };
  FListe->SurAccederHint = [this](TObjet*, int32_t, int32_t ALigne, const String& ANom, int32_t&) {
    if (ALigne >= 1 && ALigne <= FEdition.NombreBlocsIp) return FEdition.HintsBlocsIp[size_t(ALigne - 1)];
    return ANom.empty() ? String() : String();
  };
  FListe->SurForcerHint = [](TObjet*, int32_t, const String&) { return true; };
  FListe->OnDragTitle = [this](TObjet*, int32_t, int32_t ARow) {
    const int32_t position = ARow - FListe->Liste()->FixedRows();
    return position >= 0 && position < FEdition.NombreBlocsIp ? FEdition.NomsBlocsIp[size_t(position)] : String();
  };
  // The places of what stands under the refusal's line, without it.
  for (int32_t i = 0; i < principal->ControlCount(); ++i) {
    TControl* c = principal->Controls(i);
    // The two labels at the top stay where the refusal is shown, and the notes and the removal
    // button hang on the bottom edge, where a shift downwards would push them out of the panel.
    // The list does go in, since its top has to move.
    if (c != FLabelExplication && c != FLabelErreurActivation && c != FLabelAucuneAdresse &&
        c != FLabelBlocsRemplaces && c != FBtnSupprimer)
      FPlaces.emplace_back(c, c->Top());
  }
  // Registered once the controls exist, because a refresh calls Afficher, which uses nearly all of
  // them.
  if (FEntite) FEntite->AjouterActualisable(this, false);
  Afficher();
}

TFrameAdministrationADistance::~TFrameAdministrationADistance() {
  // The entity is not owned and may outlive the page; left registered, it would refresh a
  // destroyed object.
  if (FEntite) FEntite->RetirerActualisable(this, false);
}

// Brings the page in line with the entity's copy without asking the controller, so a caller that
// wants fresh values runs FGestion->Actualiser first. It can be called any number of times, as
// nothing here adds up from one call to the next.
void TFrameAdministrationADistance::Afficher() {
  FParametres = FGestion->Parametres;
  FEdition.BlocsIp = FGestion->BlocsIpAutorises;
  FEdition.ConstruireDonneesAffichage();
  // The controller's reason, else the refusal this page met: the box
  // unticked says why.
  if (!FGestion->Message.empty() || FParametres.Activer) FRefusActivation.clear();
  // Once remote administration is on, the address and port have been accepted, and there is no
  // other choice to ask for. While it stays off, the flag survives refreshes and keeps the two
  // fields open.
  if (FParametres.Activer) FEcouteARevoir = false;
  String refus = FGestion->Message.empty() ? FRefusActivation : FGestion->Message;
  // Settings only a super-administrator may change: shown, not offered,
  // the reason on the refusal's line.
  FRefusReglages = TGestionASBaseUTI::RefusReglagesEntite(FEntite);
  const bool modifiable = FRefusReglages.empty();
  // The lack of rights takes the place of any other reason, as no other choice of port or address
  // would help this account.
  if (!modifiable) refus = FRefusReglages;
  // Refused to switch on, the page says how to go on: the box alone would
  // send the same port again.
  if (FEcouteARevoir)
    refus += (refus.empty() ? String() : refus.back() == u'.' ? String(u" ") : String(u". ")) +
             Res(RS_ChoisirAutreEcoute);
  FLabelErreurActivation->SetCaption(refus);
  FLabelErreurActivation->SetVisible(!refus.empty());
  // At a scale of 1 the shift is 45 + 4 = 49: the refusal takes 8 to 53 and the address field goes
  // from 8 to 57.
  const int32_t decalage = refus.empty() ? 0 : FLabelErreurActivation->Height() + ValeurAuDPI(4);
  for (const auto& [controle, haut] : FPlaces) {
    // Tops are worked out from the stored ones, never from the current ones, so repeated calls
    // with the same refusal leave the controls where they are.
    if (controle->Top() == haut + decalage) continue;
    // The list keeps its bottom, which follows the page's.
    const int32_t bas = controle->Top() + controle->Height();
    // The bottom is read before this move. The list then gives up at the top what the refusal
    // takes, 49 in the example above, and still ends above the button.
    controle->SetTop(haut + decalage);
    if (controle == FListe) controle->SetHeight(bas - controle->Top());
  }
  FPanelEditPort->SetCaption(IntToStr(FParametres.PortTCP));
  RemplirAdresses();
  // Set without firing OnClick, which would send the settings to the controller and come back into
  // this method.
  SetCheckedSansOnClick(FChkAutoriser, FParametres.Activer);
  const bool actif = FChkAutoriser->GetChecked();
  // After a refusal to listen, another port or address may be chosen
  // before the box is ticked again.
  const bool ecoute = modifiable && (actif || FEcouteARevoir);
  FChkAutoriser->SetEnabled(modifiable);
  const String bulle = modifiable ? Res(RS_HintConfigurerAdministration) : FRefusReglages;
  FPanelEditPort->SetHint(bulle);
  FComboAdresse->SetHint(bulle);
  FPanelEditPort->SetEnabled(ecoute);
  // The hints say why a field is closed, so they are shown just while it is.
  FPanelEditPort->SetShowHint(!ecoute);
  FComboAdresse->SetEnabled(ecoute);
  FComboAdresse->SetShowHint(!ecoute);
  FListe->SetEnabled(actif && modifiable);
  FBtnDefaut->SetEnabled(actif && modifiable);
  // Comes last, since the state of the removal button and of the notes depends on the box, on
  // FRefusReglages and on the blocks set above.
  AjusterNombreLignes();
}

String TFrameAdministrationADistance::AdresseEcoute() const {
  return FParametres.AdresseEcoute.empty() ? String(u"0.0.0.0") : FParametres.AdresseEcoute;
}

void TFrameAdministrationADistance::RemplirAdresses() {
  // The wildcards by what they mean, the host's own addresses as they are.
  std::vector<String> adresses{u"0.0.0.0", u"::"};
  std::vector<String> libelles{Res(RS_ToutesAdressesIPv4), Res(RS_ToutesAdressesIPv6)};
  const auto ajouter = [&](const String& AAdresse) {
    if (AAdresse.empty() || std::find(adresses.begin(), adresses.end(), AAdresse) != adresses.end()) return;
    adresses.push_back(AAdresse);
    libelles.push_back(AAdresse);
  };
  for (const TypeInterfaceReseau& i : InterfacesReseau())
    if (i.Active)
      for (const TBytes& a : i.Adresses) ajouter(AdresseIpVersChaine(a));
  // An address kept that the host no longer offers still shows.
  ajouter(AdresseEcoute());
  FAdresses = adresses;
  // This runs at each refresh, so the items are replaced just when they differ.
  if (libelles != FComboAdresse->Items()) FComboAdresse->SetItems(libelles);
  const auto choisie = std::find(FAdresses.begin(), FAdresses.end(), AdresseEcoute());
  FComboAdresse->SetItemIndex(int32_t(choisie - FAdresses.begin()));
}

void TFrameAdministrationADistance::cbAdresseEcouteSelect() {
  const int32_t choix = FComboAdresse->ItemIndex();
  // Choosing the address already in force sends nothing, and an index outside FAdresses is
  // ignored.
  if (choix < 0 || size_t(choix) >= FAdresses.size() || FAdresses[size_t(choix)] == AdresseEcoute()) return;
  EnvoyerParametres(FChkAutoriser->GetChecked(), FAdresses[size_t(choix)], FParametres.PortTCP);
  Afficher();
}

void TFrameAdministrationADistance::ActualiserBoutonSupprimer() {
  TQuorlinListe* grille = FListe->Liste();
  const int32_t position = grille->NombreLignesSelectionnees() > 0 ? int32_t(grille->GetLigneSelectionnee(1)) - 1 : -1;
  const bool possible =
      FRefusReglages.empty() && FChkAutoriser->GetChecked() && position >= 0 && position < FEdition.NombreBlocsIp;
  FBtnSupprimer->SetEnabled(possible);
  // The reasons go from the strongest to the weakest: no rights, then the box unticked, then no
  // block selected. An enabled button has no hint.
  FBtnSupprimer->SetHint(possible                  ? String()
                         : !FRefusReglages.empty() ? FRefusReglages
                                                   : Res(FChkAutoriser->GetChecked() ? RS_HintSupprimerBloc
                                                                                     : RS_HintConfigurerAdministration));
}

void TFrameAdministrationADistance::AjusterNombreLignes() {
  // Three blocks under two fixed rows make five rows. To be called after any change to FEdition,
  // or the grid would keep the former count.
  FListe->SetRowCount(FListe->Liste()->FixedRows() + FEdition.NombreBlocsIp);
  FListe->Invalidate();
  ActualiserBoutonSupprimer();
  FLabelAucuneAdresse->SetVisible(FEdition.NombreBlocsIp == 0 && FChkAutoriser->GetChecked());
  // Both notes stand at the same place, so this one gives way when the list is empty. Its caption
  // must be set before this method is called.
  FLabelBlocsRemplaces->SetVisible(!FLabelAucuneAdresse->Visible() && !FLabelBlocsRemplaces->Caption().empty());
}

// Sends the three settings together, so a caller that changes one passes the kept values of the
// others. An exception from the service is shown and held here, which lets callers go on to
// Afficher in either case.
void TFrameAdministrationADistance::EnvoyerParametres(bool AActiver, const String& AAdresseEcoute, uint16_t APortTCP) {
  try {
    FGestion->Service()->SetParametresAdministration(AActiver, AAdresseEcoute, APortTCP);
    FRefusActivation.clear();
  } catch (const Exception& E) {
    // The box still holds what the user asked for, as Afficher has not yet put it back to the
    // controller's state.
    const String titre = Res(FChkAutoriser->GetChecked() ? RS_ImpossibleActiver : RS_ImpossibleDesactiver);
    // The address named as its field reads it ("Toutes les adresses IPv4",
    // not 0.0.0.0).
    String message = E.Message();
    const auto choisie = std::find(FAdresses.begin(), FAdresses.end(), AAdresseEcoute);
    const std::vector<String> libelles = FComboAdresse->Items();
    const size_t indice = size_t(choisie - FAdresses.begin());
    if (choisie != FAdresses.end() && indice < libelles.size() && libelles[indice] != AAdresseEcoute) {
      const String cite = u"sur " + AAdresseEcoute + u",";
      const size_t ou = message.find(cite);
      if (ou != String::npos) message.replace(ou, cite.size(), u"sur « " + libelles[indice] + u" »,");
    }
    // The page has room for a short reason, so the first line is kept there; the dialog shows the
    // whole message. Without a line break, find_first_of gives npos and substr keeps everything.
    FRefusActivation = message.substr(0, message.find_first_of(u"\r\n"));
    if (AActiver) FEcouteARevoir = true;
    AfficherMessageErreur(message, titre);
  }
  // Done after a refusal too, so that Afficher shows what the controller really holds and not what
  // was asked.
  FGestion->Actualiser();
}

void TFrameAdministrationADistance::chkActiverClick() {
  // The note of the last merge is of the list as it was then.
  FLabelBlocsRemplaces->SetCaption(String());
  // The box already has its new state here. If the controller refuses, Afficher sets it back from
  // the settings read again.
  EnvoyerParametres(FChkAutoriser->GetChecked(), AdresseEcoute(), FParametres.PortTCP);
  Afficher();
}

void TFrameAdministrationADistance::QLPanelEditPortClick() {
  if (!FPanelEditPort->Enabled()) return;
  uint16_t port = FParametres.PortTCP;
  TypeToucheDeValidation touche = tvAucune;
  // The entry starts from the kept port and writes into the local variable. When it gives false,
  // nothing is sent and FParametres is untouched.
  if (!SaisirPortEnPlace(port, FPanelEditPort, FPanelEditPort->GetRectangleEdition(0), touche, true, false, true, false,
                         {}))
    return;
  PortSaisi(port);
}

void TFrameAdministrationADistance::PortSaisi(uint16_t APort) {
  // With the box unticked, as after a refusal to switch on, the new port is sent without switching
  // anything on; the user ticks the box again afterwards.
  EnvoyerParametres(FChkAutoriser->GetChecked(), AdresseEcoute(), APort);
  Afficher();
}

void TFrameAdministrationADistance::btnDefautClick() {
  // The defaults switch remote administration off: the consoles that
  // administer from elsewhere lose the controller.  Asked first.
  if (FParametres.Activer && PoserQuestionOuiNon(Res(RS_ConfirmerValeursParDefaut)) != KReponseOui) return;
  try {
    TRef<IServiceASAdministrationDistance> service = FGestion->Service();
    // If this raises, the lines below are skipped: the note, the flag and the page stay as they
    // were.
    service->InitialiserParametres();
    FLabelBlocsRemplaces->SetCaption(String());
    // Closes the port and address fields again, which would otherwise stay open with the box
    // unticked.
    FEcouteARevoir = false;
    FGestion->Actualiser();
    // The button greys itself with the box unticked: the keyboard goes on
    // from the box.
    if (FChkAutoriser->CanFocus()) FChkAutoriser->SetFocus();
    Afficher();
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
  }
}

void TFrameAdministrationADistance::EnvoyerBlocs() {
  try {
    // The whole list is sent, not the difference, so FEdition.BlocsIp must already hold the
    // change.
    FGestion->Service()->AffecterBlocsIpAutorisees(FEdition.BlocsIp);
    // Actualiser leaves the copy as it is when it finds no service, so the accepted blocks are
    // written here as well.
    FGestion->BlocsIpAutorises = FEdition.BlocsIp;
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
  }
  // The entity's copy follows what the controller kept: the page shown
  // again from it (as the entity's refreshes do) keeps the blocks.
  FGestion->Actualiser();
}

void TFrameAdministrationADistance::EditerCellule(int32_t ARow) {
  const int32_t position = ARow - FListe->Liste()->FixedRows();
  // A copy, because EditerBlocIp changes the names in place and the comparison below needs both
  // states.
  std::vector<String> avant = FEdition.NomsBlocsIp;
  // The block edited goes by the administrator's own doing.
  if (position >= 0 && size_t(position) < avant.size()) avant.erase(avant.begin() + position);
  // A false result means there is nothing to send, and the list and its note stay as they are. A
  // fixed row passes on a negative position, for which no name was taken out of the copy.
  if (!FEdition.EditerBlocIp(this, position)) return;
  // A block that holds others takes their place: said, with their names.
  const std::vector<String>& apres = FEdition.NomsBlocsIp;
  const auto absent = [](const std::vector<String>& ADans, const String& ANom) {
    return std::find(ADans.begin(), ADans.end(), ANom) == ADans.end();
  };
  std::vector<String> remplaces, nouveaux;
  for (const String& nom : avant)
    if (absent(apres, nom)) remplaces.push_back(nom);
  for (const String& nom : apres)
    if (absent(avant, nom)) nouveaux.push_back(nom);
  String texte;
  // With blocks A and B, adding C that holds both leaves C alone: A and B are replaced, C is the
  // new one, and the plural text is used. The text names a single holder, hence the test for
  // exactly one new name. An edit that leaves the name unchanged replaces nothing and gives an
  // empty text.
  if (!remplaces.empty() && nouveaux.size() == 1) {
    String noms;
    for (const String& nom : remplaces) noms += (noms.empty() ? String() : String(u", ")) + nom;
    texte = Format(Res(remplaces.size() == 1 ? RS_BlocRemplace_SS : RS_BlocsRemplaces_SS), {noms, nouveaux.front()});
  }
  FLabelBlocsRemplaces->SetCaption(texte);
  EnvoyerBlocs();
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::SupprimerSelection() {
  TQuorlinListe* grille = FListe->Liste();
  // Tested here as well as on the button, because the list's deletion event reaches this method
  // without going through the button.
  if (!FChkAutoriser->GetChecked() || grille->NombreLignesSelectionnees() == 0) return;
  const int32_t position = int32_t(grille->GetLigneSelectionnee(1)) - 1;
  if (position < 0 || position >= FEdition.NombreBlocsIp) return;
  if (PoserQuestionNonParDefaut(Format(Res(RS_ConfirmerSuppressionBloc_S), {FEdition.NomsBlocsIp[size_t(position)]})) !=
      KReponseOui)
    return;
  FEdition.SupprimerBlocIp(position);
  // The selected line would now designate the next block, or none, and a second deletion would aim
  // at the wrong one.
  grille->ViderSelectionLignes();
  FLabelBlocsRemplaces->SetCaption(String());
  EnvoyerBlocs();
  AjusterNombreLignes();
}

void TFrameAdministrationADistance::DessinerCellule(int32_t ARow, const TRect& ARect) {
  const int32_t position = ARow - FListe->Liste()->FixedRows();
  // The grid may ask for rows that hold no block; nothing is drawn for them, and NomsBlocsIp is
  // not read out of range.
  if (position < 0 || position >= FEdition.NombreBlocsIp) return;
  TCanvas* canvas = FListe->Liste()->GetCanvasDessin();
  // The background is filled first, as it would otherwise cover the text.
  canvas->FillRect(ARect);
  // In bold, as the column's title, at the creation row's inset.
  canvas->Font()->SetStyle({fsBold});
  // Greyed with the list while the administration is not allowed.
  if (!FListe->GetEnabled()) canvas->Font()->SetColor(GetCouleurTexte(false));
  canvas->TextOut(ARect.Left + ValeurAuDPI(4), ARect.Top + 2, FEdition.NomsBlocsIp[size_t(position)]);
}

// --- TInstanciateurFrameAdministrationADistance ---

TControl* TInstanciateurFrameAdministrationADistance::CreerFrame(TComponent* AOwner) {
  // The entity is passed twice over: as the source of refreshes for the page, and through the
  // settings object registered with it, which the page shares and does not own.
  auto* frame = Nouveau<TFrameAdministrationADistance>(AOwner, Entite,
                                                       Entite->GetObjet<TGestionASAdministrationADistance>());
  frame->SetAlign(alClient);
  return frame;
}

} // namespace Quorlin
