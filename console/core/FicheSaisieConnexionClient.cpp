/*
 * Asks for the host, port and description of a server, typed by hand or filled in by a network
 * search. Executer takes one dialog from creation to release: Initialiser fills it, the modal loop
 * lets the user or the search change the fields, and Resultat turns them into a connection. The
 * search is a function registered beforehand through DefinirRechercheServeurUdp, and without one
 * the fields alone are offered. FServeurChoisi joins the two ways in: it keeps the server found
 * until the host or port field is left with another value, and gives the result its product kind.
 */
#include "console/core/FicheSaisieConnexionClient.h"

#include <algorithm>
#include <utility>

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "communication/AnalysePort.h"
#include "communication/UtilitairesWinsock.h"
#include "console/core/ComposantsFiches.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

namespace {

// Built on the first call, so a registration made during static initialisation finds it ready
// whatever the order of the source files.
TypeRechercheServeurUdp& RechercheEnregistree() {
  static TypeRechercheServeurUdp recherche;
  return recherche;
}

TQLLabel* EtiquetteConnexion(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t AHaut) {
  return ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, 10, AHaut, 300, 15);
}

// From 10 and 330 wide in a dialog 350 wide: a margin of 10 is left on both sides, at 96 dpi.
TQLEdit* ChampConnexion(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t AHaut) {
  return ControleDeFiche<TQLEdit>(AOwner, AParent, ANom, 10, AHaut, 330, 21);
}

// The file name of a base without its extension.
String SansExtension(const String& ANom) {
  // Only the last dot counts, and only inside the last path element: "compta.v2.db" gives
  // "compta.v2", while "bases.v1/compta" is returned whole because its dot comes before the
  // separator. A name without a dot, or whose one dot is its first character, is returned whole
  // too. The folder part is not removed.
  const size_t point = ANom.find_last_of(u'.');
  const size_t separateur = ANom.find_last_of(u"/\\");
  if (point == String::npos || point == 0 || (separateur != String::npos && point < separateur)) return ANom;
  return ANom.substr(0, point);
}

} // namespace

// Replaces the search registered before; an empty function withdraws it, and the next Executer
// then offers none.
void DefinirRechercheServeurUdp(TypeRechercheServeurUdp ARecherche) { RechercheEnregistree() = std::move(ARecherche); }

bool EstDefiniRechercheServeurUdp() { return bool(RechercheEnregistree()); }

// The order matters: controls first, then captions, then the scaling to the screen's dpi, and last
// the placing that reads the real sizes of the labels. A caption set after that would leave the
// search button and the fields placed for the old text.
TFicheSaisieConnexionClient::TFicheSaisieConnexionClient(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheSaisieConnexionClient");
  SetCaption(u"Ajouter un serveur");
  SetClientWidth(350);
  SetMaximiser(false);
  // KeyDown relies on this to see Return while one of the fields has the focus.
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);

  FPanelSaisieManuelle = PanneauDeFiche(this, this, u"PanelSaisieManuelle", alTop, 168);
  FPanelRechercheUDP = PanneauDeFiche(this, this, u"PanelRechercheUDP", alTop, 34);
  FPanelRechercheUDP->SetTop(168);
  FPanelBoutons = PanneauDeFiche(this, this, u"PanelBoutons", alBottom, 32);

  FLabelExplications = EtiquetteConnexion(this, FPanelSaisieManuelle, u"LabelExplications", 8);
  FLabelNomDomaine = EtiquetteConnexion(this, FPanelSaisieManuelle, u"LabelNomDomaine", 32);
  FEditNomDHote = ChampConnexion(this, FPanelSaisieManuelle, u"EditNomDHote", 48);
  FLabelPort = EtiquetteConnexion(this, FPanelSaisieManuelle, u"LabelPort", 74);
  FEditPort = ChampConnexion(this, FPanelSaisieManuelle, u"EditPort", 90);
  FLabelDescription = EtiquetteConnexion(this, FPanelSaisieManuelle, u"LabelDescription", 116);
  FEditDescription = ChampConnexion(this, FPanelSaisieManuelle, u"EditDescription", 132);
  TQLLabel* const nomDomaine = FLabelNomDomaine;
  TQLLabel* const port = FLabelPort;
  TQLLabel* const description = FLabelDescription;
  for (TQLEdit* champ : {FEditNomDHote, FEditPort, FEditDescription})
    champ->OnChange = [this](TObjet*) { ActualiserBoutonValider(); };
  FEditNomDHote->OnExit = [this](TObjet*) { EditNomDHoteExit(); };
  FEditPort->OnExit = [this](TObjet*) { EditPortExit(); };

  FLabelRechercherServeurUDP = EtiquetteConnexion(this, FPanelRechercheUDP, u"LabelRechercherServeurUDP", 9);
  FBtnRechercherServeurUDP = Nouveau<TQLFlatBoutonImage>(this);
  FBtnRechercherServeurUDP->SetName(u"BtnRechercherServeurUDP");
  FBtnRechercherServeurUDP->SetParent(FPanelRechercheUDP);
  FBtnRechercherServeurUDP->OnClick = [this](TObjet*) { RechercherServeurUDP(); };

  // Its top is the 34 of the panel's height, so it lies just below the visible part until
  // Initialiser makes the panel taller for it.
  FLabelIndicationPort = ControleDeFiche<TQLLabel>(this, FPanelRechercheUDP, u"LabelIndicationPort", 10, 34, 330, 44);
  FLabelIndicationPort->SetAutoSize(false);
  FLabelIndicationPort->SetWordWrap(true);
  FLabelIndicationPort->SetVisible(false);

  FBtnValider = BoutonDeFiche(this, FPanelBoutons, u"BtnValider", alRight, {3, 5, 8, 5});
  FBtnValider->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  FBtnAnnuler = BoutonDeFiche(this, FPanelBoutons, u"BtnAnnuler", alRight, {3, 5, 3, 5});
  FBtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };

  FLabelExplications->SetCaption(Res(Fiche_SaisieConnexionClient_RS_Explication));
  nomDomaine->SetCaption(Res(Fiche_SaisieConnexionClient_RS_LabelNomDomaine));
  port->SetCaption(Res(Fiche_SaisieConnexionClient_RS_LabelPort));
  description->SetCaption(Res(Fiche_SaisieConnexionClient_RS_LabelDescription));
  FLabelRechercherServeurUDP->SetCaption(Res(Fiche_SaisieConnexionClient_RS_LabelRecherche));
  FLabelRechercherServeurUDP->SetAutoSize(true);
  FBtnValider->SetCaption(Res(ChainesStd_RS_Valider));
  FBtnAnnuler->SetCaption(Res(ChainesStd_RS_Annuler));
  // One picture, not a strip of its states.
  FBtnRechercherServeurUDP->SetButtonStates(TypeButtonStates::bs1Etat);
  FBtnRechercherServeurUDP->SetImagePng(u"SystemeRechercher");
  // Laid out in pixels at 96 dpi: places, sizes and margins grow with the
  // screen's dpi as the fonts do.
  EchelonnerDepuis96Dpi();
  // Placed after the scaling, with values already converted by Dpi; done before, they would be
  // scaled twice.
  FBtnRechercherServeurUDP->SetBounds(FLabelRechercherServeurUDP->Left() + FLabelRechercherServeurUDP->Width() + Dpi(10),
                                      Dpi(5), Dpi(24), Dpi(24));
  // The search button beside its sentence stays inside the dialog.
  SetClientWidth(
      std::max(ClientWidth(), FBtnRechercherServeurUDP->Left() + FBtnRechercherServeurUDP->Width() + Dpi(10)));
  Empiler();
}

// Takes a length drawn for 96 dpi: 10 becomes 15 at 144 dpi.
int32_t TFicheSaisieConnexionClient::Dpi(int32_t APixels) const { return ValeurPourDPI(APixels, CurrentPPI()); }

// At 96 dpi, an explanation at 8 and 15 high puts the first label at 8 + 15 + 9 = 32. If that
// label is 15 high its field goes to 49, and a field 21 high puts the next label at 76.
void TFicheSaisieConnexionClient::Empiler() {
  // Each label above its field, each field above the next label, as tall
  // as their font makes them, the gaps between them as wide as the dpi
  // makes them.
  int32_t haut = FLabelExplications->Top() + FLabelExplications->Height() + Dpi(9);
  for (const auto& [etiquette, champ] : {std::pair<TQLLabel*, TQLEdit*>{FLabelNomDomaine, FEditNomDHote},
                                         {FLabelPort, FEditPort},
                                         {FLabelDescription, FEditDescription}}) {
    etiquette->SetTop(haut);
    champ->SetTop(haut + etiquette->Height() + Dpi(2));
    haut = champ->Top() + champ->Height() + Dpi(6);
  }
  // Initialiser starts from this height, and raises it only when the port indication moves into
  // this panel.
  FPanelSaisieManuelle->SetHeight(FEditDescription->Top() + FEditDescription->Height() + Dpi(15));
}

void TFicheSaisieConnexionClient::Initialiser(IInformationApplication* AInformationApplication,
                                              const TypeParametresRechercheUDP& ADefaut,
                                              const TypeParametresRechercheUDP& AParametres, bool AAvecRecherche,
                                              int32_t ANombreNumeros, const TypeProduitsQuorlin& AProduitsAcceptes,
                                              const TypeGenresApplicationQuorlin& AApplicationsAcceptees,
                                              std::vector<uint16_t> APortsRefuses,
                                              const TypeConnexionClient& AConnexion, bool ACreation,
                                              uint16_t APortAdministration) {
  FInformationApplication = AInformationApplication;
  FPortAdministration = APortAdministration;
  FParametresParDefaut = ADefaut;
  FParametres = AParametres;
  FNombreNumeros = ANombreNumeros;
  FProduitsAcceptes = AProduitsAcceptes;
  FApplicationsAcceptees = AApplicationsAcceptees;
  FPortsRefuses = std::move(APortsRefuses);
  SetCaption(Res(ACreation ? Fiche_SaisieConnexionClient_RS_TitreDialogueCreation
                           : Fiche_SaisieConnexionClient_RS_TitreDialogueModification));
  // A remote controller's port: said under the search, which does not give
  // it; without the search (a server modified), under the fields.
  FLabelIndicationPort->SetVisible(FPortAdministration != 0);
  if (FLabelIndicationPort->Visible()) {
    FLabelIndicationPort->SetCaption(
        Format(Res(AAvecRecherche ? Fiche_SaisieConnexionClient_RS_IndicationPortAdministration_D
                                  : Fiche_SaisieConnexionClient_RS_IndicationPortAdministrationSansRecherche_D),
               {int32_t(FPortAdministration)}));
    if (!AAvecRecherche) {
      FLabelIndicationPort->SetParent(FPanelSaisieManuelle);
      FLabelIndicationPort->SetLeft(FEditDescription->Left());
      FLabelIndicationPort->SetTop(FEditDescription->Top() + FEditDescription->Height() + Dpi(10));
    }
    // Its lines within the dialog's width, as tall as they need.
    FLabelIndicationPort->SetAutoSize(false);
    // The width is fixed while the automatic size is off, so the text wraps at that width; turning
    // it on again gives the height which the panel is then sized from.
    FLabelIndicationPort->SetWidth(ClientWidth() - FLabelIndicationPort->Left() - Dpi(10));
    FLabelIndicationPort->SetAutoSize(true);
    if (AAvecRecherche)
      FPanelRechercheUDP->SetHeight(FLabelIndicationPort->Top() + FLabelIndicationPort->Height() + Dpi(8));
    else
      FPanelSaisieManuelle->SetHeight(FLabelIndicationPort->Top() + FLabelIndicationPort->Height() + Dpi(15));
  }
  FPanelRechercheUDP->SetVisible(AAvecRecherche);
  // Margins add to the room a panel takes only when its alignment uses them.
  auto hauteur = [](TControl* A) {
    return A->Height() + (A->AlignWithMargins() ? A->Margins().Top() + A->Margins().Bottom() : 0);
  };
  // Summed after the panels have their final heights; a hidden search panel must not leave an
  // empty band.
  SetClientHeight(hauteur(FPanelSaisieManuelle) + (AAvecRecherche ? hauteur(FPanelRechercheUDP) : 0) +
                  hauteur(FPanelBoutons));
  FEditNomDHote->SetText(AConnexion.Hote);
  // Only a new entry without a port is offered the administration port; a port already given is
  // kept, and so is a 0 in an entry being modified.
  FEditPort->SetText(PortEnTexte(AConnexion.Port == 0 && ACreation ? FPortAdministration : AConnexion.Port));
  FEditDescription->SetText(AConnexion.Description);
  // Called once the three fields are filled, so the button starts in the right state.
  ActualiserBoutonValider();
}

// An empty port is refused without a message, even when one is asked for. The refused ports come
// from the caller and are checked along with the text itself.
bool TFicheSaisieConnexionClient::VerifierPort(bool AAvecMessage) {
  const String texte = Trim(FEditPort->Text());
  if (texte.empty()) return false;
  uint16_t port = 0;
  String message;
  const bool valide = VerifierTextePort(texte, false, FPortsRefuses, port, message);
  if (AAvecMessage && !message.empty()) AfficherMessageErreur(message);
  return valide;
}

// Runs at each change of a field, hence the silent port check: a message here would interrupt the
// typing. A host or port made of spaces counts as empty.
void TFicheSaisieConnexionClient::ActualiserBoutonValider() {
  FBtnValider->SetEnabled(!Trim(FEditNomDHote->Text()).empty() && !Trim(FEditPort->Text()).empty() &&
                          !FEditDescription->Text().empty() && VerifierPort(false));
}

// A refused port brings the focus back to its field.
void TFicheSaisieConnexionClient::EditPortExit() {
  // Leaving for Annuler: nothing to say.
  if (FBtnAnnuler->Focused()) return;
  if (!VerifierPort(true)) {
    if (FEditPort->CanFocus()) FEditPort->SetFocus();
    return;
  }
  // With 8295 found by the search and 8300 typed over it, the server found no longer describes the
  // entry: it is dropped, and Resultat will not take its product kind.
  if (Trim(FEditPort->Text()) != PortEnTexte(FServeurChoisi.PortTCP)) FServeurChoisi = TypeAffichageServeurUDP{};
}

void TFicheSaisieConnexionClient::EditNomDHoteExit() {
  if (FEditNomDHote->Text() != FServeurChoisi.Hote) FServeurChoisi = TypeAffichageServeurUDP{};
}

// Fills the fields from the server picked. It closes the dialog itself only when the announced
// port is the one to use and is not refused.
void TFicheSaisieConnexionClient::RechercherServeurUDP() {
  const TypeRechercheServeurUdp& recherche = RechercheEnregistree();
  if (!recherche) return;
  TypeDemandeRechercheUdp demande;
  // The request points at this dialog's own settings, which outlive the call.
  demande.Parametres = &FParametres;
  demande.ParametresParDefaut = &FParametresParDefaut;
  demande.InformationApplication = FInformationApplication.Get();
  demande.NombreNumeros = FNombreNumeros;
  demande.ProduitsAcceptes = FProduitsAcceptes;
  demande.ApplicationsAcceptees = FApplicationsAcceptees;
  demande.LibelleCreer = Res(Fiche_SaisieConnexionClient_RS_CreerConnexion);
  demande.PortAdministration = FPortAdministration;
  TypeAffichageServeurUDP serveur;
  if (!recherche(demande, serveur)) return;
  // Judged on the port as announced. The administration branch replaces that port and returns
  // without using this.
  const bool portRefuse = std::find(FPortsRefuses.begin(), FPortsRefuses.end(), serveur.PortTCP) != FPortsRefuses.end();
  if (FPortAdministration != 0) {
    // A remote controller announces the port of its data servers, not its
    // administration's: reached at the address that answered (its host name
    // may mean nothing on this network), named as it announces itself, on
    // the administration port, which its administrator confirms.
    String adresse;
    // A copy, so that clearing the port for the text leaves the server's own address as it was.
    // For a family other than IPv4 the text stays empty and the announced host name is used.
    TypeAdresseSocket emetteur = serveur.Adresse;
    if (emetteur.Famille == FamilleIPv4) {
      SetPortIPv4(emetteur, 0);
      AdresseSocketVersTexte(&emetteur, sizeof(emetteur), adresse);
    }
    serveur.PortTCP = FPortAdministration;
    // Read before Hote is replaced by the address: a controller announced as SRV1 keeps that name
    // as its description.
    FEditDescription->SetText(serveur.Hote.empty() ? adresse : serveur.Hote);
    if (!adresse.empty()) serveur.Hote = adresse;
    FEditNomDHote->SetText(serveur.Hote);
    FEditPort->SetText(PortEnTexte(serveur.PortTCP));
    // Stored with the address and port just written to the fields, so the exit handlers find them
    // equal and keep the record.
    FServeurChoisi = serveur;
    FChoisiParRecherche = true;
    if (FEditPort->CanFocus()) {
      FEditPort->SetFocus();
      // Selected whole, so that typing replaces the proposed port. The dialog stays open for it to
      // be confirmed.
      FEditPort->SelectAll();
    }
    return;
  }
  FEditNomDHote->SetText(serveur.Hote);
  FEditPort->SetText(PortEnTexte(serveur.PortTCP));
  FEditDescription->SetText(SansExtension(serveur.NomBase));
  FServeurChoisi = serveur;
  FChoisiParRecherche = true;
  // A port this console may not use is said, and another asked.
  if (portRefuse) {
    VerifierPort(true);
    if (FEditPort->CanFocus()) FEditPort->SetFocus();
    return;
  }
  SetModalResult(mrOk);
}

// Starts from the initial connection, so whatever the dialog does not edit is carried over. The
// product kind changes only if the host or port text differs from the initial one, and is then
// that of FServeurChoisi, a default record when the server was typed by hand. After a search, an
// entry that already had a description keeps it.
TypeConnexionClient TFicheSaisieConnexionClient::Resultat(const TypeConnexionClient& AInitiale) const {
  TypeConnexionClient r = AInitiale;
  const String hote = Trim(FEditNomDHote->Text());
  const String port = Trim(FEditPort->Text());
  if (FEditNomDHote->Text() != AInitiale.Hote || FEditPort->Text() != PortEnTexte(AInitiale.Port))
    r.GenreProduit = FServeurChoisi.GenreProduit;
  r.Hote = hote;
  r.Port = PortDepuisTexte(port);
  // A new entry chosen by the search takes the name the dialog shows.
  if (!FChoisiParRecherche || AInitiale.Description.empty()) r.Description = FEditDescription->Text();
  return r;
}

void TFicheSaisieConnexionClient::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (AKey == VK_RETURN && AShift.EstVide() && FBtnValider->Enabled()) {
    // The key is consumed before the click, so no other control handles it. While Valider is
    // disabled, Return follows the usual path.
    AKey = 0;
    FBtnValider->Click();
    return;
  }
  TQLSkinForm::KeyDown(AKey, AShift);
}

bool TFicheSaisieConnexionClient::Executer(IInformationApplication* AInformationApplication,
                                           const TypeParametresRechercheUDP& ADefaut,
                                           TypeParametresRechercheUDP& AParametres, bool AAvecRecherche,
                                           int32_t ANombreNumeros, const TypeProduitsQuorlin& AProduitsAcceptes,
                                           const TypeGenresApplicationQuorlin& AApplicationsAcceptees,
                                           std::vector<uint16_t> APortsRefuses, TypeConnexionClient& AConnexion,
                                           bool ACreation, uint16_t APortAdministration) {
  auto* fiche = Nouveau<TFicheSaisieConnexionClient>(Application ? Application->MainForm() : nullptr);
  // Frees the dialog on every way out, exceptions included.
  TFinDePortee liberer([fiche] { fiche->Free(); });
  // No search registered: none is offered.
  fiche->Initialiser(AInformationApplication, ADefaut, AParametres, AAvecRecherche && bool(RechercheEnregistree()),
                     ANombreNumeros, AProduitsAcceptes, AApplicationsAcceptees, std::move(APortsRefuses), AConnexion,
                     ACreation, APortAdministration);
  const bool valide = fiche->ShowModal() == mrOk;
  // Copied back even after a cancel, so search settings changed in the dialog are not lost; the
  // connection changes only on acceptance.
  AParametres = fiche->Parametres();
  if (valide) AConnexion = fiche->Resultat(AConnexion);
  return valide;
}

} // namespace Quorlin
