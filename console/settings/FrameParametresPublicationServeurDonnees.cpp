/*
 * Shows and edits how one data server is published: its addresses, name and port on the internal
 * network, its public address and port, and its publication name. Afficher chooses the server by
 * number and fills the page from the user base; FNumero then tells the handlers which record to
 * change. A typical handler closes any open entry, checks the lock, opens its own entry, sends the
 * result through Envoyer and shows what Lire reads back. The internal network has two layouts,
 * several cards or one card, whose radio buttons decide which fields are filled and enabled.
 * Disposer places everything again after a change of text, visibility or width.
 */
#include "console/settings/FrameParametresPublicationServeurDonnees.h"

#include "application/MessageSimple.h"
#include "communication/AnalysePort.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/SaisiePort.h"
#include "console/settings/ContenuAffAdresseIP.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/QLUtilitairesAffichage.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The limit SaisirTexte applies to machine names, addresses and the publication name alike.
constexpr int32_t LongueurMaxTexteServeur = 100;
// The list of addresses at 96 dpi: its title, three rows and its
// counters, its scroll bar with room beside its search and copy buttons.
constexpr int32_t HauteurListeAdresses = 150;

// The width a one-line caption takes whole: a radio button's as its box
// lays it out, a label's text in its font.
int32_t LargeurEntiere(const TControl* AControle) {
  // For a radio button the right edge of the caption zone counts the box in front of the text;
  // measuring the text alone would give too small a width.
  if (const auto* r = dynamic_cast<const TQLRadioButton*>(AControle)) return r->ZoneCaption().Right;
  return TQLRetaillageObjet::LargeurTexteSelonPolice(AControle->Font(), AControle->Caption());
}

} // namespace

// Builds an empty page. No server is chosen until Afficher receives a number.
TFrameParametresPublicationServeurDonnees::TFrameParametresPublicationServeurDonnees(TComponent* AOwner,
                                                                                     IAccesseurBaseUTI* ABase)
    : TImplemente(AOwner, ABase) {
  CreerControles();
}

void TFrameParametresPublicationServeurDonnees::CreerControles() {
  // The places and sizes of the design at 96 dpi, at the screen's.
  const auto d = [](int32_t AValeur) { return ValeurAuDPI(AValeur); };
  SetBounds(0, 0, d(560), d(430));
  // The internal network.
  PanelReseauInterne = PanneauDeFiche(this, this, u"PanelReseauInterne", alTop, d(HauteurListeAdresses + 140));
  LabelReseauInterne = Etiquette(PanelReseauInterne, u"LabelReseauInterne", d(4), d(4));
  LabelReseauInterne->SetCaption(Res(RS_ReseauInterne));

  PanelPlusieursCartesReseau =
      ControleDeFiche<TQLSkinPanel>(this, PanelReseauInterne, u"PanelPlusieursCartesReseau", 0, d(24), d(560),
                                    d(HauteurListeAdresses + 30));
  RBPlusieursCartesReseau = ControleDeFiche<TQLRadioButton>(this, PanelPlusieursCartesReseau,
                                                            u"RBPlusieursCartesReseau", d(8), d(2), d(520), d(17));
  // The two layout buttons sit in different panels, so each one's click handler unchecks the other
  // explicitly.
  RBPlusieursCartesReseau->SetGroupeIndex(1);
  // At the same place as the radio button above and with the same text: Afficher shows the label
  // when the page is locked and the button when it is not.
  LabelPlusieursCartesReseau = Etiquette(PanelPlusieursCartesReseau, u"LabelPlusieursCartesReseau", d(8), d(2));
  PanelPCRListe = ControleDeFiche<TQLSkinPanel>(this, PanelPlusieursCartesReseau, u"PanelPCRListe", d(24), d(24),
                                                d(200), d(HauteurListeAdresses));
  PanelPCRParametres = ControleDeFiche<TQLSkinPanel>(this, PanelPlusieursCartesReseau, u"PanelPCRParametres", d(232),
                                                     d(24), d(320), d(120));
  LabelPCRNom = Etiquette(PanelPCRParametres, u"LabelPCRNom", 0, d(4));
  EditPCRNom = ControleDeFiche<TQLPanelEdit>(this, PanelPCRParametres, u"EditPCRNom", d(60), 0, d(200), d(21));
  LabelPCRPortEcoute = Etiquette(PanelPCRParametres, u"LabelPCRPortEcoute", 0, d(32));
  EditPCRPortEcoute =
      ControleDeFiche<TQLPanelEdit>(this, PanelPCRParametres, u"EditPCRPortEcoute", d(100), d(28), d(70), d(21));
  LabelPCREcouterSur = Etiquette(PanelPCRParametres, u"LabelPCREcouterSur", 0, d(60));
  RBPCRToutesLesAdresses =
      ControleDeFiche<TQLRadioButton>(this, PanelPCRParametres, u"RBPCRToutesLesAdresses", d(10), d(78), d(200), d(17));
  RBPCRUniquementAdresse = ControleDeFiche<TQLRadioButton>(this, PanelPCRParametres, u"RBPCRUniquementAdresse", d(10),
                                                           d(100), d(160), d(17));
  // A separate group from the layout buttons: this one chooses between listening on all addresses
  // and on a single one.
  for (TQLRadioButton* r : {RBPCRToutesLesAdresses, RBPCRUniquementAdresse}) r->SetGroupeIndex(2);
  CBPCRUniquementAdresse =
      ControleDeFiche<TQLComboBox>(this, PanelPCRParametres, u"CBPCRUniquementAdresse", d(170), d(97), d(140), d(21));

  PanelUneCarteReseau =
      ControleDeFiche<TQLSkinPanel>(this, PanelReseauInterne, u"PanelUneCarteReseau", 0, d(HauteurListeAdresses + 56),
                                    d(560), d(80));
  RBUneCarteReseau =
      ControleDeFiche<TQLRadioButton>(this, PanelUneCarteReseau, u"RBUneCarteReseau", d(8), d(2), d(520), d(17));
  RBUneCarteReseau->SetGroupeIndex(1);
  LabelUneCarteReseau = Etiquette(PanelUneCarteReseau, u"LabelUneCarteReseau", d(8), d(2));
  Label1CRAdresseIP = Etiquette(PanelUneCarteReseau, u"Label1CRAdresseIP", d(24), d(28));
  Edit1CRAdresseIP =
      ControleDeFiche<TQLPanelEdit>(this, PanelUneCarteReseau, u"Edit1CRAdresseIP", d(24), d(46), d(150), d(21));
  Label1CRNom = Etiquette(PanelUneCarteReseau, u"Label1CRNom", d(184), d(28));
  Edit1CRNom = ControleDeFiche<TQLPanelEdit>(this, PanelUneCarteReseau, u"Edit1CRNom", d(184), d(46), d(200), d(21));
  Label1CRPort = Etiquette(PanelUneCarteReseau, u"Label1CRPort", d(394), d(28));
  Edit1CRPort = ControleDeFiche<TQLPanelEdit>(this, PanelUneCarteReseau, u"Edit1CRPort", d(394), d(46), d(70), d(21));

  // Outside access.
  PanelAccesExterieur = PanneauDeFiche(this, this, u"PanelAccesExterieur", alTop, d(76));
  LabelAccesExterieur = Etiquette(PanelAccesExterieur, u"LabelAccesExterieur", d(4), d(4));
  LabelAccesExterieur->SetCaption(Res(RS_AccesExterieur));
  LabelURLPubliqueServeur = Etiquette(PanelAccesExterieur, u"LabelURLPubliqueServeur", d(24), d(26));
  EditURLServeurExterne =
      ControleDeFiche<TQLPanelEdit>(this, PanelAccesExterieur, u"EditURLServeurExterne", d(24), d(44), d(340), d(21));
  LabelPortTCPServeur = Etiquette(PanelAccesExterieur, u"LabelPortTCPServeur", d(384), d(26));
  EditTCPServeurExterne =
      ControleDeFiche<TQLPanelEdit>(this, PanelAccesExterieur, u"EditTCPServeurExterne", d(384), d(44), d(70), d(21));

  // The publication name.
  PanelNomPublication = PanneauDeFiche(this, this, u"PanelNomPublication", alTop, d(60));
  LabelNomPublication = Etiquette(PanelNomPublication, u"LabelNomPublication", d(4), d(6));
  EditNomPublication =
      ControleDeFiche<TQLPanelEdit>(this, PanelNomPublication, u"EditNomPublication", d(4), d(24), d(300), d(21));
  ImageExplication =
      ControleDeFiche<TQLFlatBoutonImage>(this, PanelNomPublication, u"ImageExplication", d(316), d(22), d(24), d(24));
  ImageExplication->SetImageQuorFont(C_icon_info_sign, clNone);
  // The image is there for its hint, which tells why fields are locked, so the Tab key passes over
  // it.
  ImageExplication->SetTabStop(false);
  ImageExplication->SetShowHint(true);

  // Fills the page in place of the three other panels when there is no user base to read.
  PanelErreur = PanneauDeFiche(this, this, u"PanelErreur", alClient, 0);
  PanelErreur->SetCaption(Res(RS_DoitEtreConnecte));
  PanelErreur->SetVisible(false);
  // Top to bottom.
  PanelAccesExterieur->SetTop(PanelReseauInterne->Top() + PanelReseauInterne->Height());
  // Each top is computed from the panel above, which sets the order of the panels aligned to the
  // top.
  PanelNomPublication->SetTop(PanelAccesExterieur->Top() + PanelAccesExterieur->Height());

  // The captions that do not depend on the server.
  LabelPCRNom->SetCaption(Res(RS_NomDeuxPoints));
  LabelPCRPortEcoute->SetCaption(Res(RS_PortEcoute));
  LabelPCREcouterSur->SetCaption(Res(RS_EcouterSur));
  RBPCRToutesLesAdresses->SetCaption(Res(RS_ToutesLesAdresses));
  RBPCRUniquementAdresse->SetCaption(Res(RS_UniquementAdresse));
  Label1CRAdresseIP->SetCaption(Res(RS_AdresseIPUneCarte));
  Label1CRNom->SetCaption(Res(FrameParametresPublicationServeurDonnees_RS_Nom));
  Label1CRPort->SetCaption(Res(RS_PortEcoute));
  LabelPortTCPServeur->SetCaption(Res(RS_PortEcoute));
  LabelNomPublication->SetCaption(Res(RS_NomPublication));

  RBUneCarteReseau->OnClick = [this](TObjet*) { RBUneCarteReseauClick(); };
  RBPlusieursCartesReseau->OnClick = [this](TObjet*) { RBPlusieursCartesReseauClick(); };
  for (TQLRadioButton* r : {RBPCRToutesLesAdresses, RBPCRUniquementAdresse})
    r->OnClick = [this](TObjet*) { RadioBoutonAdresseServeurClick(); };
  CBPCRUniquementAdresse->OnChange = [this](TObjet*) { CBPCRUniquementAdresseChange(); };
  // The two layouts have their own name and port fields for the same stored values, so they share
  // a handler. The field is captured by value, since the loop variable is gone when the click
  // comes.
  for (TQLPanelEdit* e : {EditPCRNom, Edit1CRNom}) e->OnClick = [this, e](TObjet*) { EditNomClick(e); };
  for (TQLPanelEdit* e : {EditPCRPortEcoute, Edit1CRPort})
    e->OnClick = [this, e](TObjet*) { EditTCPServeurInterneClick(e); };
  Edit1CRAdresseIP->OnClick = [this](TObjet*) { Edit1CRAdresseIPClick(); };
  EditURLServeurExterne->OnClick = [this](TObjet*) { EditURLServeurExterneClick(); };
  EditTCPServeurExterne->OnClick = [this](TObjet*) { EditTCPServeurExterneClick(); };
  EditNomPublication->OnClick = [this](TObjet*) { EditNomPublicationClick(); };
  // Laid out again at each new width of the page: it is narrower while its
  // controls are placed than once it is shown in its tab.
  PanelReseauInterne->OnResize = [this](TObjet*) {
    // Disposer itself changes this panel's height, which would call it again from inside; the flag
    // stops that. The width test ignores resizes that change the height alone.
    if (!FEnDisposition && PanelReseauInterne->Width() != FLargeurDisposee) Disposer();
  };
}

// Reads the record afresh and returns it by value. It raises when there is no base, so a handler
// that calls it needs no null test of its own.
TypeServeurDonnees TFrameParametresPublicationServeurDonnees::Lire() const {
  TBaseXiUTI* base = Base();
  if (!base) throw Exception(Res(RS_DoitEtreConnecte));
  return base->ServeurDonnees()->Get(FNumero);
}

// Fills the page for server ANumero in state AEtat. It sends nothing: buttons are set without
// their events and RemplirCombo is called with AEnvoyer false.
void TFrameParametresPublicationServeurDonnees::Afficher(uint32_t ANumero, TypeEtatServeur AEtat) {
  TBaseXiUTI* base = Base();
  if (!base) {
    // Without a base the three panels give way to the message, and FNumero and FEtat keep the last
    // server shown.
    for (TControl* c : {static_cast<TControl*>(PanelReseauInterne), static_cast<TControl*>(PanelAccesExterieur),
                        static_cast<TControl*>(PanelNomPublication)})
      c->SetVisible(false);
    PanelErreur->SetVisible(true);
    Disposer();
    return;
  }
  PanelErreur->SetVisible(false);
  for (TControl* c : {static_cast<TControl*>(PanelReseauInterne), static_cast<TControl*>(PanelAccesExterieur),
                      static_cast<TControl*>(PanelNomPublication)})
    c->SetVisible(true);
  // The address list is made at the first display that has a base, and must exist before
  // AttacherContenu and the FListe line at the end.
  CreerListeSiAbsente(PanelPCRListe);
  const bool editable = PeutAdministrerServeurDonnees(base, ANumero);
  // Kept before FNumero is overwritten, to tell a change of server from a refresh of the same one.
  const uint32_t precedent = FNumero;
  // Set before Lire, which reads the record by this number.
  FNumero = ANumero;
  FEtat = AEtat;
  // Nothing to explain for a stopped server, so the image goes. For ES_Lance the hint says the
  // server is in use; for another state that is not stopped, that it is in service.
  ImageExplication->SetVisible(AEtat != TypeEtatServeur::ES_Arrete);
  ImageExplication->SetHint(Res(AEtat == TypeEtatServeur::ES_Lance ? RS_ServeurUtilise : RS_ServeurEnService));

  const TypeServeurDonnees serveur = Lire();
  const TypeParametresPublication& p = serveur.ParametresPublication;
  Nommer(serveur.NomSysteme);

  // Zero or one address counts as one card; two or more as several.
  const bool plusieurs = p.AdressesIPLocale.size() > 1;
  const bool verrouille = Verrouille();
  LabelPlusieursCartesReseau->SetVisible(verrouille);
  LabelUneCarteReseau->SetVisible(verrouille);
  RBPlusieursCartesReseau->SetVisible(!verrouille);
  RBUneCarteReseau->SetVisible(!verrouille);
  // Locked, the layout that matches the record shows alone, with its label as title: with two
  // addresses, the several cards' panel. Unlocked, both panels show so that the user can switch.
  PanelUneCarteReseau->SetVisible(!verrouille || !plusieurs);
  PanelPlusieursCartesReseau->SetVisible(!verrouille || plusieurs);
  // On a refresh of the same unlocked server the user's choice stands. Someone who has picked
  // "several cards" for a server with one address, to add a second, would otherwise be thrown back
  // to "one card" at the next refresh.
  if (precedent != ANumero || verrouille) {
    // With the event, the click handler would run and could write to the server during a display.
    RBUneCarteReseau->SetCheckedSansEvenement(!plusieurs);
    RBPlusieursCartesReseau->SetCheckedSansEvenement(plusieurs);
  }

  EditNomPublication->SetCaption(serveur.NomPublie);
  EditURLServeurExterne->SetCaption(p.AdressePublique);
  EditTCPServeurExterne->SetCaption(PortEnTexte(p.PortTcpPublic));
  // Taken from the button and not from the number of addresses, as the two can differ while the
  // user is switching layouts.
  const bool uneCarte = RBUneCarteReseau->Checked();
  if (uneCarte) {
    // The layout not chosen is emptied below, so that the same values do not appear twice.
    Edit1CRAdresseIP->SetCaption(p.AdressesIPLocale.empty() ? String() : p.AdressesIPLocale.front());
    Edit1CRPort->SetCaption(PortEnTexte(p.PortTcpEcoute));
    Edit1CRNom->SetCaption(p.NomMachineLocal);
    EditPCRNom->SetCaption(String());
    EditPCRPortEcoute->SetCaption(String());
  } else {
    EditPCRNom->SetCaption(p.NomMachineLocal);
    EditPCRPortEcoute->SetCaption(PortEnTexte(p.PortTcpEcoute));
    for (TQLPanelEdit* e : {Edit1CRAdresseIP, Edit1CRPort, Edit1CRNom}) e->SetCaption(String());
  }
  // An empty AdresseIPEcoute means the server listens on all its addresses.
  RBPCRToutesLesAdresses->SetCheckedSansEvenement(p.AdresseIPEcoute.empty());
  RBPCRUniquementAdresse->SetCheckedSansEvenement(!p.AdresseIPEcoute.empty());
  // After the two buttons are set, because RemplirCombo tests them and may check "all addresses"
  // itself.
  RemplirCombo(p.AdresseIPEcoute, false);

  const bool enService = EnService();
  const bool parPlusieurs = RBPlusieursCartesReseau->Checked();
  RBUneCarteReseau->SetEnabled(editable);
  RBPlusieursCartesReseau->SetEnabled(editable);
  for (TQLPanelEdit* e : {Edit1CRAdresseIP, Edit1CRNom, Edit1CRPort}) e->SetEnabled(editable && uneCarte);
  for (TQLPanelEdit* e : {EditPCRNom, EditPCRPortEcoute}) e->SetEnabled(editable && parPlusieurs);
  // Choosing one address needs at least two to choose from. With one address, a stopped server and
  // the several cards' layout, "all addresses" is enabled and this button is not.
  RBPCRUniquementAdresse->SetEnabled(editable && parPlusieurs && !enService && plusieurs);
  RBPCRToutesLesAdresses->SetEnabled(editable && parPlusieurs && !enService);
  CBPCRUniquementAdresse->SetEnabled(editable && parPlusieurs && RBPCRUniquementAdresse->Checked() && !enService);
  for (TQLPanelEdit* e : {EditNomPublication, EditURLServeurExterne, EditTCPServeurExterne}) e->SetEnabled(editable);

  // AttacherContenu enables the list by the layout alone. The next line adds the user's rights and
  // must come after it, or someone who may not edit would get an enabled list.
  AttacherContenu();
  FListe->SetEnabled(editable && (!RBUneCarteReseau->Visible() || !RBUneCarteReseau->Checked()));
  Disposer();
}

// Puts the server's name into the captions and hints that carry it. A button and its label get one
// text, as either may be the one shown.
void TFrameParametresPublicationServeurDonnees::Nommer(const String& ANom) {
  LabelPlusieursCartesReseau->SetCaption(Format(Res(RS_PlusieursCartes_S), {ANom}));
  LabelUneCarteReseau->SetCaption(Format(Res(RS_UneCarte_S), {ANom}));
  RBPlusieursCartesReseau->SetCaption(LabelPlusieursCartesReseau->Caption());
  RBUneCarteReseau->SetCaption(LabelUneCarteReseau->Caption());
  LabelURLPubliqueServeur->SetCaption(Format(Res(RS_AdressePublique_S), {ANom}));
  // What each port is for, on its caption and its field.
  const String ecoute = Format(Res(RS_HintPortEcoute_S), {ANom});
  const String publique = Format(Res(RS_HintPortPublic_S), {ANom});
  for (TControl* c : {static_cast<TControl*>(LabelPCRPortEcoute), static_cast<TControl*>(EditPCRPortEcoute),
                      static_cast<TControl*>(Label1CRPort), static_cast<TControl*>(Edit1CRPort),
                      static_cast<TControl*>(LabelPortTCPServeur), static_cast<TControl*>(EditTCPServeurExterne)}) {
    // The two controls of the public port get the outside access hint, the other four the
    // listening port's.
    c->SetHint(c == LabelPortTCPServeur || c == EditTCPServeurExterne ? publique : ecoute);
    c->SetShowHint(true);
  }
}

// Renames the captions without refilling the fields or changing the layout buttons.
void TFrameParametresPublicationServeurDonnees::ActualiserNom() {
  TBaseXiUTI* base = Base();
  // Leaves quietly with no server chosen, no base, or a record that is gone; Lire goes straight to
  // Get and does not make these checks for the number.
  if (!FNumero || !base || !base->ServeurDonnees()->ArticleExiste(FNumero)) return;
  // The captions all change with the same name, so comparing one of them is enough to detect a new
  // name.
  const String avant = LabelUneCarteReseau->Caption();
  Nommer(Lire().NomSysteme);
  // A longer name may need another layout.
  if (LabelUneCarteReseau->Caption() != avant) Disposer();
}

void TFrameParametresPublicationServeurDonnees::Actualiser() {
  // FNumero is 0 until a server has been shown; the layout below is done in both cases.
  if (FNumero) Afficher(FNumero, FEtat);
  Disposer();
}

void TFrameParametresPublicationServeurDonnees::AttacherContenu() {
  if (!FListe) return;
  FListe->SetEnabled(!RBUneCarteReseau->Visible() || !RBUneCarteReseau->Checked());
  // The content gets its server number before it is attached to the list, so that it does not load
  // with the previous one.
  FContenu->NumeroServeurDonnees = FNumero;
  AttacherContenuAdresses(FListe, FContenu, Verrouille());
}

// Refills the combo of listening addresses from the record and selects AAdresseEcoute. AEnvoyer
// tells whether a correction of the listening choice may go to the controller (after an edit) or
// must stay on screen (a display).
void TFrameParametresPublicationServeurDonnees::RemplirCombo(const String& AAdresseEcoute, bool AEnvoyer) {
  // Emptied before the tests, so that leaving early for want of a base or a record, or in the one
  // card layout, leaves no old addresses in it.
  CBPCRUniquementAdresse->ClearItems();
  TBaseXiUTI* base = Base();
  TypeServeurDonnees serveur;
  if (!base || !base->ServeurDonnees()->Lire(FNumero, serveur) || RBUneCarteReseau->Checked()) return;
  const std::vector<String>& adresses = serveur.ParametresPublication.AdressesIPLocale;
  RemplirComboAdresses(CBPCRUniquementAdresse, adresses, AAdresseEcoute);
  // With one address at most, the server listens on all: said to the
  // controller when it was not so already, after an edit only (a display
  // never writes).
  if (adresses.size() > 1 || RBPCRToutesLesAdresses->Checked()) return;
  // With its event, so that RadioBoutonAdresseServeurClick runs and sends the empty address
  // meaning "all"; the other branch changes the button alone.
  if (AEnvoyer) RBPCRToutesLesAdresses->SetChecked(true);
  else RBPCRToutesLesAdresses->SetCheckedSansEvenement(true);
}

// Follows an edit in the address list. If a server listening on one of two addresses loses one,
// the combo is refilled with a single item and RemplirCombo switches the server to listening on
// all.
void TFrameParametresPublicationServeurDonnees::SurModification(IListeSelec*, int32_t, int32_t) {
  TBaseXiUTI* base = Base();
  TypeServeurDonnees serveur;
  if (!base || !base->ServeurDonnees()->Lire(FNumero, serveur)) return;
  RemplirCombo(serveur.ParametresPublication.AdresseIPEcoute, true);
  // The rule of Afficher again, since the edit may have crossed the limit between one and two
  // addresses.
  RBPCRUniquementAdresse->SetEnabled(RBPlusieursCartesReseau->Checked() && !EnService() &&
                                     serveur.ParametresPublication.AdressesIPLocale.size() > 1);
}

// Runs one call on the data server service. On failure AMessage is shown instead of the
// exception's own text, and false returned; the caller then restores its field from the record. A
// missing base follows the same path, being raised inside the try.
bool TFrameParametresPublicationServeurDonnees::Envoyer(const String& AMessage,
                                                        const std::function<void(IServiceServeurDonnees&)>& AAppel) {
  try {
    TBaseXiUTI* base = Base();
    if (!base) throw Exception(Res(RS_DoitEtreConnecte));
    AAppel(*base->GetServiceServeurDonnees());
    return true;
  } catch (const Exception&) {
    AfficherMessageErreur(AMessage, Res(RS_ModificationImpossible));
    return false;
  }
}

// ATexte is both the starting text and the result, so callers fill it from the caption first and
// use it only when this returns true.
bool TFrameParametresPublicationServeurDonnees::SaisirTexte(TQLPanelEdit* AEdit, String& ATexte) {
  TypeToucheDeValidation touche = tvAucune;
  return SaisirTexteEnPlace(AEdit, AEdit->GetRectangleEdition(0), LongueurMaxTexteServeur, true, false, nullptr,
                            touche, ATexte);
}

void TFrameParametresPublicationServeurDonnees::EditNomPublicationClick() {
  // Before the lock test, so that a click on a locked field also ends an entry open in another
  // one.
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (EnService()) return;
  String texte = EditNomPublication->Caption();
  if (!SaisirTexte(EditNomPublication, texte)) return;
  // Trimmed before the test, so that a name of spaces alone is refused here without a call; "
  // Compta " is sent as "Compta".
  texte = Trim(texte);
  bool accepte = false;
  if (texte.empty()) AfficherMessageErreur(Res(RS_NomPublicationVide), Res(RS_ModificationImpossible));
  else accepte = Envoyer(Res(RS_EchecNomPublication), [&](IServiceServeurDonnees& S) { S.ModifierNomPublie(FNumero, texte); });
  // A refused or empty name puts the stored one back.
  EditNomPublication->SetCaption(accepte ? texte : Lire().NomPublie);
  ActualiserNom();
}

void TFrameParametresPublicationServeurDonnees::EditTCPServeurExterneClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (EnService()) return;
  // Starts at 0 so that the entry has a defined value whatever AnalyserPort makes of the caption.
  uint16_t port = 0;
  AnalyserPort(EditTCPServeurExterne->Caption(), port);
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirPortEnPlace(port, EditTCPServeurExterne, EditTCPServeurExterne->GetRectangleEdition(0), touche, true,
                        false, true, false, {}))
    Envoyer(Res(RS_EchecPort), [&](IServiceServeurDonnees& S) { S.ModifierPortTcpPublic(FNumero, port); });
  // Runs whether the port was sent, refused or the entry abandoned, so the field ends on the
  // stored port.
  EditTCPServeurExterne->SetCaption(PortEnTexte(Lire().ParametresPublication.PortTcpPublic));
}

// AEdit is the port field of either layout; both change the same PortTcpEcoute.
void TFrameParametresPublicationServeurDonnees::EditTCPServeurInterneClick(TQLPanelEdit* AEdit) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (EnService()) return;
  // Raises "%s n'est pas un numéro de port valide." for a caption that is
  // no port: the entry does not open.
  uint16_t port = PortDepuisTexte(AEdit->Caption());
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirPortEnPlace(port, AEdit, AEdit->GetRectangleEdition(0), touche, true, false, true, false, {}))
    Envoyer(Res(RS_EchecPort), [&](IServiceServeurDonnees& S) { S.ModifierPortTcpEcoute(FNumero, port); });
  AEdit->SetCaption(PortEnTexte(Lire().ParametresPublication.PortTcpEcoute));
}

// AEdit is the name field of either layout. The stored name is read back at the end, which also
// undoes an abandoned or refused entry.
void TFrameParametresPublicationServeurDonnees::EditNomClick(TQLPanelEdit* AEdit) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (Verrouille()) return;
  String texte = AEdit->Caption();
  if (SaisirTexte(AEdit, texte))
    Envoyer(Res(RS_EchecNomPoste), [&](IServiceServeurDonnees& S) { S.ModifierNomMachineLocale(FNumero, texte); });
  AEdit->SetCaption(Lire().ParametresPublication.NomMachineLocal);
}

void TFrameParametresPublicationServeurDonnees::EditURLServeurExterneClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (EnService()) return;
  String texte = EditURLServeurExterne->Caption();
  if (!SaisirTexte(EditURLServeurExterne, texte)) return;
  // An IP address loses its spaces; a name goes as typed.
  String sansEspaces = texte;
  if (NormaliserAdresseIPSaisie(sansEspaces)) texte = sansEspaces;
  Envoyer(Res(RS_EchecAdresse), [&](IServiceServeurDonnees& S) { S.ModifierAdressePublique(FNumero, texte); });
  EditURLServeurExterne->SetCaption(Lire().ParametresPublication.AdressePublique);
}

void TFrameParametresPublicationServeurDonnees::Edit1CRAdresseIPClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (Verrouille()) return;
  String texte = Edit1CRAdresseIP->Caption();
  if (!SaisirTexte(Edit1CRAdresseIP, texte)) return;
  // Unlike the public address, this field takes no host name: what does not pass as an IP address
  // is reported and not sent.
  if (!NormaliserAdresseIPSaisie(texte)) {
    AfficherMessageErreur(Res(RS_AdresseIPInvalide));
    return;
  }
  // Replaces the whole list of local addresses: one item for a typed address, none for an empty
  // text, which clears the list.
  std::vector<String> adresses;
  if (!texte.empty()) adresses.push_back(texte);
  Envoyer(Res(RS_EchecAdresse), [&](IServiceServeurDonnees& S) { S.ModifierAdressesIpLocales(FNumero, adresses); });
  // Binding the reference to a member of the returned record keeps that record alive to the end of
  // the method.
  const std::vector<String>& lues = Lire().ParametresPublication.AdressesIPLocale;
  Edit1CRAdresseIP->SetCaption(lues.empty() ? String() : lues.front());
}

// Shared by both listening buttons. With "all addresses" the text sent stays empty; with "only
// this address" it is the one selected in the combo.
void TFrameParametresPublicationServeurDonnees::RadioBoutonAdresseServeurClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  const bool uniquement = RBPCRUniquementAdresse->Checked();
  CBPCRUniquementAdresse->SetEnabled(uniquement);
  String adresse;
  if (uniquement) {
    // The combo lists the record's addresses in order; one that no longer
    // matches the record sends nothing.
    const std::vector<String> locales = Lire().ParametresPublication.AdressesIPLocale;
    const int32_t i = CBPCRUniquementAdresse->ItemIndex();
    // ItemIndex is -1 when nothing is selected. If the combo shows two addresses and the record
    // now has three, the lists differ and the click sends nothing.
    if (i < 0 || i >= int32_t(locales.size()) || CBPCRUniquementAdresse->Items() != locales) return;
    adresse = locales[size_t(i)];
  }
  if (!Envoyer(Res(RS_EchecAdresse), [&](IServiceServeurDonnees& S) { S.ModifierAdresseIpEcoute(FNumero, adresse); }))
    RBPCRUniquementAdresse->SetCheckedSansEvenement(true);
}

void TFrameParametresPublicationServeurDonnees::CBPCRUniquementAdresseChange() {
  const int32_t i = CBPCRUniquementAdresse->ItemIndex();
  // Emptying the combo leaves no selection, and the index would then be no position in Items.
  if (i < 0 || i >= CBPCRUniquementAdresse->Count()) return;
  const String adresse = CBPCRUniquementAdresse->Items()[size_t(i)];
  if (!Envoyer(Res(RS_EchecAdresse), [&](IServiceServeurDonnees& S) { S.ModifierAdresseIpEcoute(FNumero, adresse); }))
    RBPCRToutesLesAdresses->SetChecked(true);
}

// Switches to the several cards' layout: moves the name and port into its fields, empties those of
// the other layout and enables the address list. The addresses already recorded are kept.
void TFrameParametresPublicationServeurDonnees::RBPlusieursCartesReseauClick() {
  const TypeServeurDonnees serveur = Lire();
  const TypeParametresPublication& p = serveur.ParametresPublication;
  const bool enService = EnService();
  // Must come before RemplirCombo and AttacherContenu: while the one card button is checked, the
  // first returns at once and the second leaves the list disabled.
  RBUneCarteReseau->SetCheckedSansEvenement(false);
  EditPCRNom->SetCaption(p.NomMachineLocal);
  EditPCRPortEcoute->SetCaption(PortEnTexte(p.PortTcpEcoute));
  EditPCRNom->SetEnabled(!enService);
  EditPCRPortEcoute->SetEnabled(!enService);
  // Same limit as in Afficher: with zero or one address there is no single address to choose.
  RBPCRUniquementAdresse->SetEnabled(!enService && p.AdressesIPLocale.size() > 1);
  RBPCRToutesLesAdresses->SetEnabled(!enService);
  for (TQLPanelEdit* e : {Edit1CRAdresseIP, Edit1CRPort, Edit1CRNom}) {
    e->SetEnabled(false);
    e->SetCaption(String());
  }
  // May write, this being a user's action: a record with one address that still names a listening
  // address is changed to listen on all.
  RemplirCombo(p.AdresseIPEcoute, true);
  if (p.AdresseIPEcoute.empty()) RBPCRToutesLesAdresses->SetChecked(true);
  // After the two lines above, which can both change which button is checked.
  CBPCRUniquementAdresse->SetEnabled(RBPCRUniquementAdresse->Checked());
  AttacherContenu();
}

// Switches to the one card layout. This is more than a change of view: a server with several
// addresses is cut down to its first one, so going back to several cards does not bring the others
// back.
void TFrameParametresPublicationServeurDonnees::RBUneCarteReseauClick() {
  RBPlusieursCartesReseau->SetCheckedSansEvenement(false);
  for (TQLPanelEdit* e : {EditPCRNom, EditPCRPortEcoute}) {
    e->SetEnabled(false);
    e->SetCaption(String());
  }
  RBPCRToutesLesAdresses->SetEnabled(false);
  RBPCRUniquementAdresse->SetEnabled(false);
  CBPCRUniquementAdresse->SetEnabled(false);
  // The combo's addresses belong to the other layout; RemplirCombo fills it again when that layout
  // returns.
  CBPCRUniquementAdresse->ClearItems();
  for (TQLPanelEdit* e : {Edit1CRAdresseIP, Edit1CRPort, Edit1CRNom}) e->SetEnabled(!EnService());
  TBaseXiUTI* base = Base();
  TypeServeurDonnees serveur;
  // This form of Lire answers false instead of raising, so without a base or a record the switch
  // still completes on screen.
  if (base && base->ServeurDonnees()->Lire(FNumero, serveur)) {
    const TypeParametresPublication& p = serveur.ParametresPublication;
    Edit1CRNom->SetCaption(p.NomMachineLocal);
    Edit1CRPort->SetCaption(PortEnTexte(p.PortTcpEcoute));
    // One card: the first address alone, listened on as all addresses.
    if (!p.AdressesIPLocale.empty()) {
      try {
        TRef<IServiceServeurDonnees> service = base->GetServiceServeurDonnees();
        // The listening address is cleared first: a server listening on the second of two
        // addresses would otherwise name one that the shortened list no longer holds. If this call
        // raises, the list is left as it is.
        service->ModifierAdresseIpEcoute(FNumero, String());
        service->ModifierAdressesIpLocales(FNumero, {p.AdressesIPLocale.front()});
      } catch (const Exception&) {
        // What the controller kept shows at the next display.
      }
      Edit1CRAdresseIP->SetCaption(p.AdressesIPLocale.front());
    }
  }
  // The list may not have been made yet if no display with a base has taken place.
  if (FListe) FListe->SetEnabled(false);
}

// Recomputes places and sizes from the current captions, visibility and width. It goes from widths
// to heights, since a wrapped caption's height depends on its width and the fields below depend on
// that height.
void TFrameParametresPublicationServeurDonnees::Disposer() {
  FEnDisposition = true;
  // Noted so that OnResize can tell a new width from one already laid out.
  FLargeurDisposee = PanelReseauInterne->Width();
  // The cards' panels as wide as the page; the several cards' settings in
  // the room right of their list, to the page's right edge.
  const int32_t largeur = PanelReseauInterne->ClientWidth();
  for (TQLSkinPanel* p : {PanelPlusieursCartesReseau, PanelUneCarteReseau}) p->SetWidth(largeur);
  // At 96 dpi a page 560 wide leaves 560 - 232 - 8 = 320; one 400 wide would leave 160 and gets
  // the minimum of 200, running past the edge.
  PanelPCRParametres->SetWidth(std::max(ValeurAuDPI(200), largeur - PanelPCRParametres->Left() - ValeurAuDPI(8)));
  // The name's edit after its label's text, at the width of the one card's
  // name, narrower only when the room right of the list is short: the
  // fields keep their sizes however wide the window; the port after its
  // label; the combo after its button.
  const int32_t marge = ValeurAuDPI(5);
  EditPCRNom->SetLeft(LabelPCRNom->Left() + LabelPCRNom->Width() + marge);
  // With a label 60 wide at 0 the edit starts at 65: a panel of 320 leaves 252, cut to the 200 of
  // Edit1CRNom, and a panel of 200 leaves 132. The upper limit must not fall below 20, as
  // std::clamp needs its bounds in order.
  EditPCRNom->SetWidth(std::clamp(PanelPCRParametres->ClientWidth() - EditPCRNom->Left() - 3, 20, Edit1CRNom->Width()));
  EditPCRPortEcoute->SetLeft(LabelPCRPortEcoute->Left() + LabelPCRPortEcoute->Width() + marge);
  // At least 170, further right when the button's caption is long: a button at 10, 170 wide, puts
  // the combo at 185.
  CBPCRUniquementAdresse->SetLeft(
      std::max(ValeurAuDPI(170), RBPCRUniquementAdresse->Left() + RBPCRUniquementAdresse->Width() + marge));
  CBPCRUniquementAdresse->SetWidth(std::clamp(PanelPCRParametres->ClientWidth() - CBPCRUniquementAdresse->Left() - 3,
                                              ValeurAuDPI(60), ValeurAuDPI(140)));
  // The internal network as high as its title and the card panels shown.
  int32_t hauteur = LabelReseauInterne->Top() + LabelReseauInterne->Height() + 4;
  // The running top of the next card panel, starting just under the title.
  int32_t haut = hauteur;
  for (TQLSkinPanel* p : {PanelPlusieursCartesReseau, PanelUneCarteReseau}) {
    // A hidden panel takes no room. With a title 15 high at 4, the first panel goes to 23; if it
    // is 180 high the second goes to 203, and if hidden the second takes 23 itself.
    if (!p->Visible()) continue;
    p->SetTop(haut);
    haut += p->Height();
  }
  PanelReseauInterne->SetHeight(haut + 4);
  // The public address's caption, which names the data server, in the room
  // left of the port's column, on more lines when the name is long; its
  // field right under it.
  LabelURLPubliqueServeur->SetWordWrap(true);
  // At 96 dpi, with the port's column at 384 and this label at 24: 384 - 24 - 10 = 350. The width
  // is set before the label's height is read below, as it decides the number of lines.
  LabelURLPubliqueServeur->SetWidth(
      std::max(ValeurAuDPI(40), LabelPortTCPServeur->Left() - LabelURLPubliqueServeur->Left() - 2 * marge));
  EditURLServeurExterne->SetTop(LabelURLPubliqueServeur->Top() + LabelURLPubliqueServeur->Height() + ValeurAuDPI(2));
  EditTCPServeurExterne->SetTop(EditURLServeurExterne->Top());
  PanelAccesExterieur->SetHeight(EditURLServeurExterne->Top() + EditURLServeurExterne->Height() + ValeurAuDPI(11));
  // Texts longer than their room are narrowed and shown whole as a hint;
  // given their whole width back once the room is there.
  for (TControl* c :
       {static_cast<TControl*>(RBPlusieursCartesReseau), static_cast<TControl*>(RBUneCarteReseau),
        static_cast<TControl*>(LabelPlusieursCartesReseau), static_cast<TControl*>(LabelUneCarteReseau)}) {
    // Hidden ones are passed over; they are measured when Afficher shows them and calls Disposer.
    if (!c->Visible() || !c->Parent()) continue;
    // The room keeps the same margin right as left: 560 - 2 * 8 = 544 at 96 dpi. A caption needing
    // 600 is cut to 544 and gets a hint, one needing 300 takes 300 and loses any earlier hint.
    const int32_t place = c->Parent()->ClientWidth() - 2 * c->Left();
    const int32_t entiere = LargeurEntiere(c);
    const bool coupe = entiere > place;
    c->SetWidth(coupe ? place : entiere);
    c->SetHint(coupe ? c->Caption() : String());
    c->SetShowHint(coupe);
  }
  // Lowered after the last change of size, so that OnResize reacts again to the page's own
  // resizes.
  FEnDisposition = false;
}

} // namespace Quorlin
