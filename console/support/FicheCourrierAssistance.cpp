/*
 * Shows the form for an assistance request, checks what the user typed and sends the request once
 * it is accepted. Lancer owns both the request and the window: it prepares the request, binds it
 * with Initialiser, runs the window modally and sends on mrOk. Initialiser must come before the
 * showing, since the field handlers write straight into the bound request. Remplir carries values
 * from the request to the fields and Recopier carries them back. Closing with mrOk goes through
 * PeutEnvoyer, which can keep the window open. A second small dialog changes the recipient's
 * address.
 */
#include "console/support/FicheCourrierAssistance.h"

#include "application/MessageSimple.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/UtilitaireAdresseEmail.h"
#include "foundation/FinDePortee.h"
#include "mail/settings/CourrierHtml.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSpellRichEdit.h"
#include "ui/controls/QLTelephones.h"

namespace Quorlin {

namespace {

// The columns of the form: labels start at 12, fields at 12 + 215 = 227 with a width of 560 - 215
// = 345, so they end at 572. The same margin of 12 on the right gives a client width of 584.
constexpr int32_t KGauche = 12;
constexpr int32_t KLargeur = 560;
constexpr int32_t KLargeurLibelle = 215;

// AHaut is the top of the field beside the label. A label 15 high placed 3 lower is centred on a
// field 21 high (3 + 15 + 3), so both are given the same y.
TQLLabel* Libelle(TWinControl* AFiche, const char16_t* ANom, const String& ATexte, int32_t AHaut,
                  bool AObligatoire = false) {
  auto* l = ControleDeFiche<TQLLabel>(AFiche, AFiche, ANom, KGauche, AHaut + 3, KLargeurLibelle, 15);
  l->SetCaption(AObligatoire ? ATexte + u" *" : ATexte);
  return l;
}

TQLEdit* Champ(TWinControl* AFiche, const char16_t* ANom, int32_t AHaut) {
  return ControleDeFiche<TQLEdit>(AFiche, AFiche, ANom, KGauche + KLargeurLibelle, AHaut,
                                  KLargeur - KLargeurLibelle, 21);
}

void Rouge(TQLLabel* ALabel) { ALabel->Font()->SetColor(clRed); }
void Gras(TQLLabel* ALabel) { ALabel->Font()->SetStyle(TFontStyles{fsBold}); }

String TexteMemo(TQLSpellRichEdit* AMemo) { return AMemo->Text(); }

} // namespace

// Empty until something sets it. The double click on the recipient tests for that first, because
// calling an empty std::function throws.
std::function<bool()> TFicheEnvoiCourrierAssistance::MajEtCtrlEnfoncees;
// The showing of the address dialog is held in a variable so that it can be replaced. True means
// the new address is to be taken.
std::function<bool(TFicheChangementAdresseContact*)> TFicheEnvoiCourrierAssistance::MontrerChangementAdresse =
    [](TFicheChangementAdresseContact* AFiche) { return AFiche->ShowModal() == mrOk; };

TFicheChangementAdresseContact::TFicheChangementAdresseContact(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheChangementAdresseContact");
  SetCaption(Res(RS_EmailDestinataire));
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(320);
  SetClientHeight(70);
  edtEmailContact = ControleDeFiche<TQLEdit>(this, this, u"edtEmailContact", 10, 10, 300, 21);
  btnCancel = ControleDeFiche<TQLButton>(this, this, u"btnCancel", 164, 40, 69, 22);
  btnCancel->SetCaption(Res(ChainesStd_RS_Annuler));
  btnCancel->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  btnOk = ControleDeFiche<TQLButton>(this, this, u"btnOk", 241, 40, 69, 22);
  btnOk->SetCaption(Res(ChainesStd_RS_Valider));
  btnOk->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  edtEmailContact->OnExit = [this](TObjet*) {
    TUtilitaireAdresseEmail::EditerDesAdresses(edtEmailContact->Text(), edtEmailContact);
  };
  // "Valider" needs a well-formed address; "Annuler" closes whatever is typed.
  OnCloseQuery = [this](TObjet*, bool& APeutFermer) {
    APeutFermer = ModalResult() != mrOk ||
                  TUtilitaireAdresseEmail::SetFontPourAdresseMail(edtEmailContact->Text(), edtEmailContact->Font(), true);
  };
}

void TFicheChangementAdresseContact::SetAdresse(const String& AAdresse) {
  TUtilitaireAdresseEmail::EditerDesAdresses(AAdresse, edtEmailContact);
}

String TFicheChangementAdresseContact::Adresse() const { return edtEmailContact->Text(); }

// Lays the controls out from top to bottom, with y as the running position, and connects the
// handlers. FCourrier is not bound yet at this stage: most handlers use it without a test, so the
// window must not be shown before Initialiser.
TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheEnvoiCourrierAssistance");
  SetCaption(Res(RS_TitreCourrierAssistance));
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(KLargeur + 2 * KGauche);
  int32_t y = 10;
  LabelReference = ControleDeFiche<TQLLabel>(this, this, u"LabelReference", KGauche, y, KLargeur, 15);
  Gras(LabelReference);
  y += 24;
  Rouge(Libelle(this, u"LabelNom", Res(RS_VotreNom), y, true));
  EditNom = Champ(this, u"EditNom", y);
  y += 28;
  Rouge(Libelle(this, u"LabelEmail", Res(RS_VotreEmail), y, true));
  EditEmail = Champ(this, u"EditEmail", y);
  y += 28;
  Libelle(this, u"LabelEtablissement", Res(RS_VotreEtablissement), y);
  EditEtablissement = Champ(this, u"EditEtablissement", y);
  y += 28;
  PanelTelephone = ControleDeFiche<TQLTelephonesEdit>(this, this, u"PanelTelephone", KGauche, y, 168, 60);
  PanelTelephone->SetGenreTelephones(TypeGenresTelephones{TypeGenreTelephone::TGTFixe, TypeGenreTelephone::TGTMobile});
  PanelTelephone->SetGestionSMS(false);
  PanelTelephone->SetColor(clWhite);
  y += 68;
  LabelAdresseDestinataire =
      ControleDeFiche<TQLLabel>(this, this, u"LabelAdresseDestinataire", KGauche, y, KLargeur, 15);
  Gras(LabelAdresseDestinataire);
  y += 24;
  Libelle(this, u"LabelNumTicket", Res(RS_NumeroTicketEnCours), y);
  EditNumTicket = Champ(this, u"EditNumTicket", y);
  y += 28;
  Libelle(this, u"LabelObjet", Res(RS_Objet), y);
  EditObjet = Champ(this, u"EditObjet", y);
  y += 32;
  ControleDeFiche<TQLLabel>(this, this, u"LabelDetailDemande", KGauche, y, KLargeur, 15)
      ->SetCaption(Res(RS_DetailDemande));
  y += 20;
  // The height of 24 and the step of 28 leave a gap of 4 below this panel and the next one.
  // Initialiser relies on that gap when it hides a panel and closes up the space, so the figures
  // have to change together.
  PanelFonctionDemande = ControleDeFiche<TQLSkinPanel>(this, this, u"PanelFonctionDemande", KGauche, y, KLargeur, 24);
  Rouge(ControleDeFiche<TQLLabel>(this, PanelFonctionDemande, u"LabelFonctionDemande", 0, 3, KLargeurLibelle, 15));
  // The label is found again by the name given on the line above. The result is used without a
  // null test, so the two names must stay the same.
  static_cast<TQLLabel*>(FindComponent(u"LabelFonctionDemande"))->SetCaption(Res(RS_FonctionConcernee) + u" *");
  ComboFonction = ControleDeFiche<TQLComboBox>(this, PanelFonctionDemande, u"ComboFonction", KLargeurLibelle, 0,
                                               KLargeur - KLargeurLibelle, 21);
  y += 28;
  PanelPiecesJointes = ControleDeFiche<TQLSkinPanel>(this, this, u"PanelPiecesJointes", KGauche, y, KLargeur, 24);
  for (size_t i = 0; i < CBPiecesJointes.size(); ++i) {
    // The boxes share the panel in halves: the first at 0, the second at 280, each 276 wide, which
    // leaves 4 between them.
    CBPiecesJointes[i] = ControleDeFiche<TQLCheckBox>(this, PanelPiecesJointes, i ? u"CBPieceJointe1" : u"CBPieceJointe0",
                                                      int32_t(i) * (KLargeur / 2), 2, KLargeur / 2 - 4, 20);
    // Copied into a local so that the handler captures this box and not the loop index, which is
    // gone by the time of a click.
    TQLCheckBox* boite = CBPiecesJointes[i];
    boite->OnClick = [this, boite](TObjet*) {
      // The tag is the attachment's index in the request, given by Initialiser. It is read at the
      // click, as it is not known here, and checked against the list before use.
      if (FCourrier && boite->Tag() >= 0 && size_t(boite->Tag()) < FCourrier->PiecesJointes().size())
        FCourrier->PiecesJointes()[size_t(boite->Tag())]->SetJointe(boite->GetChecked());
    };
  }
  y += 28;
  Rouge(ControleDeFiche<TQLLabel>(this, this, u"LabelDescription", KGauche, y, KLargeur, 15));
  static_cast<TQLLabel*>(FindComponent(u"LabelDescription"))->SetCaption(Res(RS_DescriptionDuProbleme) + u" *");
  y += 20;
  MemoDescription = ControleDeFiche<TQLSpellRichEdit>(this, this, u"MemoDescription", KGauche, y, KLargeur, 140);
  MemoDescription->SetCaptionBande(Res(RS_PlaceholderDescription));
  y += 146;
  ControleDeFiche<TQLLabel>(this, this, u"LabelCourtoisie", KGauche, y, KLargeur, 15)->SetCaption(Res(RS_Courtoisie));
  y += 24;
  auto* obligatoire = ControleDeFiche<TQLLabel>(this, this, u"LabelObligatoire", KGauche, y + 4, 360, 15);
  obligatoire->SetCaption(Res(RS_ChampsObligatoiresAsterisque));
  Rouge(obligatoire);
  BtnAnnuler = ControleDeFiche<TQLButton>(this, this, u"BtnAnnuler", KGauche + KLargeur - 148, y, 69, 22);
  BtnAnnuler->SetCaption(Res(ChainesStd_RS_Annuler));
  BtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  BtnValider = ControleDeFiche<TQLButton>(this, this, u"BtnValider", KGauche + KLargeur - 69, y, 69, 22);
  BtnValider->SetCaption(Res(RS_EnvoyerDemande));
  BtnValider->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  // With these steps y ends at 536, which gives a client height of 568 before Initialiser hides a
  // section.
  SetClientHeight(y + 32);

  // Each field goes into the request as it is left.
  EditNom->OnExit = [this](TObjet*) { FCourrier->SetNomExpediteur(EditNom->Text()); };
  // The field is handled first and then read again, so the request receives the address as the
  // field holds it after EditerDesAdresses.
  EditEmail->OnExit = [this](TObjet*) {
    TUtilitaireAdresseEmail::EditerDesAdresses(EditEmail->Text(), EditEmail);
    FCourrier->SetAdresseExpediteur(EditEmail->Text());
  };
  EditEtablissement->OnExit = [this](TObjet*) { FCourrier->SetNomEtablissement(EditEtablissement->Text()); };
  EditNumTicket->OnExit = [this](TObjet*) { FCourrier->SetNumTicket(EditNumTicket->Text()); };
  EditObjet->OnExit = [this](TObjet*) { FCourrier->SetObjetDemande(EditObjet->Text()); };
  // Leaving the description copies the whole form, because the cutting of the text into lines is
  // done in Recopier. This also brings in the telephone numbers, which have no exit handler here.
  MemoDescription->OnExit = [this](TObjet*) { Recopier(); };
  // The choice goes into the request here and nowhere else in this window: Recopier does not copy
  // it. The item's index is used directly in the request's list, and an index of -1, no selection,
  // leaves the code as it was.
  ComboFonction->OnChange = [this](TObjet*) {
    const int32_t i = ComboFonction->ItemIndex();
    if (i >= 0 && size_t(i) < FCourrier->FonctionsDemandes().size())
      FCourrier->SetCodeFonctionDemande(FCourrier->FonctionsDemandes()[size_t(i)].CodeWDI);
  };
  // A cancelled form closes without checks. With mrOk the checks in PeutEnvoyer decide, and a
  // refusal keeps the window open with what was typed.
  OnCloseQuery = [this](TObjet*, bool& APeutFermer) { APeutFermer = ModalResult() != mrOk || PeutEnvoyer(); };
  LabelAdresseDestinataire->OnDblClick = [this](TObjet*) {
    // The recipient can be changed by a double click with the keys held, provided the key test has
    // been supplied; otherwise the double click does nothing.
    if (MajEtCtrlEnfoncees && MajEtCtrlEnfoncees()) ChangerDestinataire();
  };
}

// A heading with its value, nothing when there is none to give (no
// heading left alone).
String TFicheEnvoiCourrierAssistance::LegendeSiValeur(const TChaineRessource& AFormat, const String& AValeur) {
  // Blanks alone count as no value, but a real value is inserted as it stands, its surrounding
  // blanks included.
  return Trim(AValeur).empty() ? String() : Format(Res(AFormat), {AValeur});
}

void TFicheEnvoiCourrierAssistance::ChangerDestinataire() {
  auto* dialogue = Nouveau<TFicheChangementAdresseContact>(this);
  // Frees the dialog on both ways out, the cancelled one included, without waiting for this
  // window, its owner, to go.
  TFinDePortee liberer([dialogue] { dialogue->Free(); });
  dialogue->SetAdresse(FCourrier->EmailContact());
  if (!MontrerChangementAdresse(dialogue)) return;
  FCourrier->SetEmailContact(dialogue->Adresse());
  // The caption is made from the request and not from the dialog, so it shows the address the
  // request actually kept.
  LabelAdresseDestinataire->SetCaption(LegendeSiValeur(FicheCourrierAssistance_RS_Destinataire_S, FCourrier->EmailContact()));
}

// Binds the window to a request it does not own, which must stay alive as long as the window can
// use it. The sections are fitted first, then the list and boxes are set up, and Remplir fills the
// remaining fields.
void TFicheEnvoiCourrierAssistance::Initialiser(TCourrierAssistance* ACourrier) {
  FCourrier = ACourrier;
  // The hidden sections give their height back to the window.
  auto masquer = [this](TControl* APanneau, bool AVisible) {
    // Without this return, a panel already in the wanted state would still shift the controls
    // below it and resize the window.
    if (APanneau->Visible() == AVisible) return;
    APanneau->SetVisible(AVisible);
    // The panel's 24 plus the gap of 4 from the constructor make 28. Hiding one panel takes the
    // height from 568 to 540, hiding both to 512.
    const int32_t decalage = (AVisible ? 1 : -1) * (APanneau->Height() + 4);
    // Only the window's direct children that start lower than the panel are moved. Controls inside
    // a panel move with their parent, so they need no shift of their own.
    for (int32_t i = 0; i < ControlCount(); ++i)
      if (TControl* c = Controls(i); c != APanneau && c->Top() > APanneau->Top()) c->SetTop(c->Top() + decalage);
    SetClientHeight(ClientHeight() + decalage);
  };
  masquer(PanelPiecesJointes, !FCourrier->PiecesJointes().empty());
  masquer(PanelFonctionDemande, !FCourrier->FonctionsDemandes().empty());
  std::vector<String> fonctions;
  // The items keep the order of the request's list, which lets the combo's handler use the item
  // index as the index of the function.
  for (const TypeFonctionDemandeWDI& f : FCourrier->FonctionsDemandes()) fonctions.push_back(f.Libelle);
  ComboFonction->SetItems(fonctions);
  // Nothing is preselected, so the user has to make the choice.
  ComboFonction->SetItemIndex(-1);
  size_t boite = 0;
  // Pairs boxes with the attachments that want one. The tag keeps the attachment's place in the
  // full list: if the first of three has no box, the first box gets tag 1 and the second tag 2.
  // When the boxes run out, the remaining attachments are not shown and keep their state.
  for (size_t i = 0; i < FCourrier->PiecesJointes().size() && boite < CBPiecesJointes.size(); ++i) {
    IPieceJointeCourrierAssistance* pj = FCourrier->PiecesJointes()[i].Get();
    if (!pj->AvecCaseACocher()) continue;
    TQLCheckBox* b = CBPiecesJointes[boite++];
    b->SetTag(int32_t(i));
    b->SetCaption(pj->GetLibelle());
    b->SetEnabled(pj->EstDisponible());
    b->SetCheckedSansEvenement(pj->GetJointe());
  }
  // The boxes left over are hidden, and PeutEnvoyer passes over hidden boxes when it copies the
  // ticks.
  for (; boite < CBPiecesJointes.size(); ++boite) CBPiecesJointes[boite]->SetVisible(false);
  Remplir();
}

// Covers the text fields, telephones and headings. The function and the attachment boxes are not
// refreshed here, as Initialiser sets them itself.
void TFicheEnvoiCourrierAssistance::Remplir() {
  EditNom->SetText(FCourrier->NomExpediteur());
  EditEtablissement->SetText(FCourrier->NomEtablissement());
  PanelTelephone->SetNumero(TypeGenreTelephone::TGTFixe, FCourrier->Telephone().GetNumero());
  PanelTelephone->SetIndicatif(TypeGenreTelephone::TGTFixe, FCourrier->Telephone().GetIndicatif());
  PanelTelephone->SetNumero(TypeGenreTelephone::TGTMobile, FCourrier->Portable().GetNumero());
  PanelTelephone->SetIndicatif(TypeGenreTelephone::TGTMobile, FCourrier->Portable().GetIndicatif());
  TUtilitaireAdresseEmail::EditerDesAdresses(FCourrier->AdresseExpediteur(), EditEmail);
  LabelReference->SetCaption(LegendeSiValeur(RS_NumeroCompte_S, FCourrier->InformationClient().NumeroClient));
  EditNumTicket->SetText(FCourrier->NumTicket());
  LabelAdresseDestinataire->SetCaption(LegendeSiValeur(FicheCourrierAssistance_RS_Destinataire_S, FCourrier->EmailContact()));
  EditObjet->SetText(FCourrier->ObjetDemande());
  String description;
  // The break goes between items and not after the last, so "a" and "b" give "a\r\nb", which
  // Recopier cuts back into the same two items.
  for (size_t i = 0; i < FCourrier->Description().size(); ++i)
    description += (i ? u"\r\n" : u"") + FCourrier->Description()[i];
  MemoDescription->SetText(description);
}

// Copies the fields into the request, the reverse of Remplir. The function chosen and the ticks of
// the attachments are left out; they come through their handlers and PeutEnvoyer.
void TFicheEnvoiCourrierAssistance::Recopier() {
  FCourrier->SetNomExpediteur(EditNom->Text());
  FCourrier->SetAdresseExpediteur(EditEmail->Text());
  FCourrier->SetNomEtablissement(EditEtablissement->Text());
  FCourrier->SetNumTicket(EditNumTicket->Text());
  FCourrier->SetObjetDemande(EditObjet->Text());
  TypeTelephone t;
  t.SetNumero(PanelTelephone->GetNumero(TypeGenreTelephone::TGTFixe));
  t.SetIndicatif(PanelTelephone->GetIndicatif(TypeGenreTelephone::TGTFixe));
  // The setters are called only for a real change, number and prefix being compared separately.
  // The second comparison reads the request again, so it takes into account whatever the first
  // setter stored.
  if (t.GetNumero() != FCourrier->Telephone().GetNumero()) FCourrier->SetTelephone(t);
  if (t.GetIndicatif() != FCourrier->Telephone().GetIndicatif()) FCourrier->SetTelephoneInd(t);
  TypeTelephone p;
  p.SetNumero(PanelTelephone->GetNumero(TypeGenreTelephone::TGTMobile));
  p.SetIndicatif(PanelTelephone->GetIndicatif(TypeGenreTelephone::TGTMobile));
  if (p.GetNumero() != FCourrier->Portable().GetNumero()) FCourrier->SetPortable(p);
  if (p.GetIndicatif() != FCourrier->Portable().GetIndicatif()) FCourrier->SetPortableInd(p);
  // One item per line of the memo.
  FCourrier->Description().clear();
  const String texte = TexteMemo(MemoDescription);
  size_t debut = 0;
  // "a\r\nb" gives "a", skips both characters of the break, then gives "b". The test with <= keeps
  // an empty last line: "a\r\n" gives "a" and "". The second condition makes an empty memo give no
  // item at all instead of one empty one.
  while (debut <= texte.size() && !texte.empty()) {
    size_t fin = texte.find_first_of(u"\r\n", debut);
    if (fin == String::npos) fin = texte.size();
    FCourrier->Description().push_back(texte.substr(debut, fin - debut));
    // A "\r\n" pair counts as one break, so it adds no empty item between two lines. A lone "\r"
    // or "\n" is a break by itself.
    if (fin < texte.size() && texte[fin] == u'\r' && fin + 1 < texte.size() && texte[fin + 1] == u'\n') ++fin;
    debut = fin + 1;
  }
}

// The message comes first and the keyboard moves once it is dismissed, onto the field to correct.
// AFocus may be null when no field can be named.
void TFicheEnvoiCourrierAssistance::Refuser(const String& AMessage, TWinControl* AFocus) {
  AfficherMessageInformationDetaille(AMessage, Res(RS_EnvoiImpossible));
  if (AFocus && AFocus->CanFocus()) AFocus->SetFocus();
}

// Runs when the window is about to close with mrOk, and true lets it close. The checks stop at the
// first failure, so the user gets one message at a time. The copy comes first because the field
// being edited may not have been left yet, and the checks read the request, not the fields.
bool TFicheEnvoiCourrierAssistance::PeutEnvoyer() {
  Recopier();
  // This refusal adds no message of its own and moves no focus, unlike the ones below.
  if (!FCourrier->VerifierConnectionInternet()) return false;
  FCourrier->SetEmailContact(FCourrier->EmailContact());
  for (TQLCheckBox* b : CBPiecesJointes)
    if (b->Visible() && b->Tag() >= 0 && size_t(b->Tag()) < FCourrier->PiecesJointes().size())
      FCourrier->PiecesJointes()[size_t(b->Tag())]->SetJointe(b->Enabled() && b->GetChecked());
  if (!TOutilsAdresseMail::SontCorrectementFormees(FCourrier->AdresseExpediteur())) {
    Refuser(Res(RS_FormatEmailIncorrect), EditEmail);
    return false;
  }
  String message;
  // The check writes the reason for its refusal into message, and that text is shown as it is.
  if (!VerifierFormatNumeroTicket(FCourrier->NumTicket(), FCourrier->InformationClient().NumeroClient, false,
                                  message)) {
    Refuser(message, EditNumTicket);
    return false;
  }
  // Maps the missing item to the field that receives the keyboard. A kind of error not listed
  // still refuses the sending, but leaves the focus where it is.
  switch (FCourrier->VerificationConformiteInfos()) {
    case TypeErreurConformiteInfos::TECIAucun: return true;
    case TypeErreurConformiteInfos::TECIDescription: Refuser(Res(RS_ChampObligatoireVide), MemoDescription); break;
    case TypeErreurConformiteInfos::TECINomExpediteur: Refuser(Res(RS_ChampObligatoireVide), EditNom); break;
    case TypeErreurConformiteInfos::TECITelephone: Refuser(Res(RS_ChampObligatoireVide), PanelTelephone); break;
    case TypeErreurConformiteInfos::TECIEmail: Refuser(Res(RS_ChampObligatoireVide), EditEmail); break;
    case TypeErreurConformiteInfos::TECIFonctionDemande: Refuser(Res(RS_ChampObligatoireVide), ComboFonction); break;
    default: Refuser(Res(RS_ChampObligatoireVide), nullptr); break;
  }
  return false;
}

// Returns false when the form is cancelled, otherwise the result of the sending. The request is a
// local object, so nothing typed outlives the call unless it was sent or kept by the request
// itself.
bool TFicheEnvoiCourrierAssistance::Lancer(IInformationApplication* AInformationApplication,
                                           ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                           const TypePiecesJointesCourrierAssistance& APiecesJointes) {
  TCourrierAssistanceUtile courrier(AInformationApplication, ASessionsHttp, AAttente, APiecesJointes);
  // Done before the window is bound, as Initialiser and Remplir read the request's values straight
  // away.
  courrier.Init();
  // Shown while the request leaves: endless until the attachments' sizes are known.
  courrier.SetProgression(
      CreerFenetrePatience(TQLPatienceOptions{TQLPatienceOption::QLPOInfinie}, Res(RS_EnvoiEmailEnCours)).Get());
  auto* fiche = Nouveau<TFicheEnvoiCourrierAssistance>(nullptr);
  // Declared after the request, so it runs first when the function ends: the window is freed while
  // the request it points to still exists. This holds for a cancelled form and for an exception
  // too.
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->Initialiser(&courrier);
  if (fiche->ShowModal() != mrOk) return false;
  // The form is closed but not yet freed while the request is sent; it goes once the result is
  // known.
  return courrier.EnvoyerMailAssistance(false, String());
}

} // namespace Quorlin
