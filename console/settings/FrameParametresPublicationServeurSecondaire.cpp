#include "console/settings/FrameParametresPublicationServeurSecondaire.h"

#include "application/MessageSimple.h"
#include "communication/AnalysePort.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/SaisiePort.h"
#include "console/settings/ContenuAffAdresseIP.h"
#include "console/settings/FrameParametresPublicationServeurDonnees.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t LongueurMaxTexteSecondaire = 100;
constexpr uint16_t PortHttp = 80;
constexpr uint16_t PortHttps = 443;

} // namespace

void FiltrerCaractereRacine(char16_t& ACaractere) {
  static const String acceptes = u"_-./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (ACaractere == u'\b' || acceptes.find(ACaractere) != String::npos) return;
  ACaractere = 0;
}

uint16_t PortSelonProtocole(uint16_t APort, bool AChiffre) {
  if (AChiffre && APort == PortHttp) return PortHttps;
  if (!AChiffre && APort == PortHttps) return PortHttp;
  return APort;
}

TFrameParametresPublicationServeurSecondaire::TFrameParametresPublicationServeurSecondaire(TComponent* AOwner,
                                                                                         IAccesseurBaseUTI* ABase)
    : TFramePublicationServeurUTI(AOwner, ABase) {
  CreerControles();
}

void TFrameParametresPublicationServeurSecondaire::CreerControles() {
  // The places and sizes of the design at 96 dpi, at the screen's.
  const auto d = [](int32_t AValeur) { return ValeurAuDPI(AValeur); };
  SetBounds(0, 0, d(600), d(420));
  PanelReseauInterne = PanneauDeFiche(this, this, u"PanelReseauInterne", alTop, d(300));
  LabelTitreConfiguration = Etiquette(PanelReseauInterne, u"LabelTitreConfiguration", d(4), d(4));
  LabelTitreConfiguration->Font()->SetStyle({fsBold});
  ImageExplication =
      ControleDeFiche<TQLFlatBoutonImage>(this, PanelReseauInterne, u"ImageExplication", d(560), 0, d(24), d(24));
  ImageExplication->SetImageQuorFont(C_icon_info_sign, clNone);
  ImageExplication->SetTabStop(false);
  ImageExplication->SetShowHint(true);

  // One network card.
  PanelUneCarteReseau =
      ControleDeFiche<TQLSkinPanel>(this, PanelReseauInterne, u"PanelUneCarteReseau", 0, d(24), d(600), d(110));
  RBUneCarteReseau =
      ControleDeFiche<TQLRadioButton>(this, PanelUneCarteReseau, u"RBUneCarteReseau", d(8), d(2), d(560), d(17));
  RBUneCarteReseau->SetGroupeIndex(1);
  LabelUneCarteReseau = Etiquette(PanelUneCarteReseau, u"LabelUneCarteReseau", d(8), d(2));
  Label1CRAdresseIP = Etiquette(PanelUneCarteReseau, u"Label1CRAdresseIP", d(24), d(28), Res(RS_AdresseIPUneCarte));
  Edit1CRAdresseIP =
      ControleDeFiche<TQLPanelEdit>(this, PanelUneCarteReseau, u"Edit1CRAdresseIP", d(110), d(24), d(150), d(21));
  Label1CRPort = Etiquette(PanelUneCarteReseau, u"Label1CRPort", d(24), d(56), Res(RS_PortEcoute));
  Edit1CRPort = ControleDeFiche<TQLPanelEdit>(this, PanelUneCarteReseau, u"Edit1CRPort", d(110), d(52), d(70), d(21));
  Label1CRNom = Etiquette(PanelUneCarteReseau, u"Label1CRNom", d(280), d(28), Res(RS_NomSecondaire));
  Edit1CRNom = ControleDeFiche<TQLPanelEdit>(this, PanelUneCarteReseau, u"Edit1CRNom", d(340), d(24), d(240), d(21));
  Label1CRPrefixe = Etiquette(PanelUneCarteReseau, u"Label1CRPrefixe", d(280), d(56), Res(RS_Racine));
  Edit1CRPrefixe =
      ControleDeFiche<TQLPanelEdit>(this, PanelUneCarteReseau, u"Edit1CRPrefixe", d(340), d(52), d(240), d(21));
  Label1CRChoixProtocole =
      Etiquette(PanelUneCarteReseau, u"Label1CRChoixProtocole", d(24), d(84), Res(RS_ChoixProtocole));
  RB1CRHTTP = ControleDeFiche<TQLRadioButton>(this, PanelUneCarteReseau, u"RB1CRHTTP", d(150), d(83), d(70), d(17));
  RB1CRHTTPS = ControleDeFiche<TQLRadioButton>(this, PanelUneCarteReseau, u"RB1CRHTTPS", d(230), d(83), d(80), d(17));
  for (TQLRadioButton* r : {RB1CRHTTP, RB1CRHTTPS}) r->SetGroupeIndex(3);

  // Several network cards.
  PanelPlusieursCartesReseau =
      ControleDeFiche<TQLSkinPanel>(this, PanelReseauInterne, u"PanelPlusieursCartesReseau", 0, d(136), d(600), d(160));
  RBPlusieursCartesReseau =
      ControleDeFiche<TQLRadioButton>(this, PanelPlusieursCartesReseau, u"RBPlusieursCartesReseau",
          d(8), d(2), d(560), d(17));
  RBPlusieursCartesReseau->SetGroupeIndex(1);
  LabelPlusieursCartesReseau = Etiquette(PanelPlusieursCartesReseau, u"LabelPlusieursCartesReseau", d(8), d(2));
  PanelPCRListe =
      ControleDeFiche<TQLSkinPanel>(this, PanelPlusieursCartesReseau, u"PanelPCRListe", d(24), d(24), d(200), d(130));
  LabelPCRNom = Etiquette(PanelPlusieursCartesReseau, u"LabelPCRNom", d(236), d(28), Res(RS_NomSecondaire));
  EditPCRNom =
      ControleDeFiche<TQLPanelEdit>(this, PanelPlusieursCartesReseau, u"EditPCRNom", d(340), d(24), d(240), d(21));
  LabelPCRPortEcoute =
      Etiquette(PanelPlusieursCartesReseau, u"LabelPCRPortEcoute", d(236), d(52), Res(RS_PortEcoute));
  EditPCRPortEcoute =
      ControleDeFiche<TQLPanelEdit>(this, PanelPlusieursCartesReseau, u"EditPCRPortEcoute",
                      d(340), d(48), d(70), d(21));
  LabelPCRPrefixe = Etiquette(PanelPlusieursCartesReseau, u"LabelPCRPrefixe", d(236), d(76), Res(RS_Racine));
  EditPCRPrefixe =
      ControleDeFiche<TQLPanelEdit>(this, PanelPlusieursCartesReseau, u"EditPCRPrefixe", d(340), d(72), d(240), d(21));
  LabelPCREcouterSur =
      Etiquette(PanelPlusieursCartesReseau, u"LabelPCREcouterSur", d(236), d(100), Res(RS_EcouterSur));
  RBPCRToutesLesAdresses =
      ControleDeFiche<TQLRadioButton>(this, PanelPlusieursCartesReseau, u"RBPCRToutesLesAdresses",
          d(330), d(99), d(200), d(17));
  RBPCRUniquementAdresse =
      ControleDeFiche<TQLRadioButton>(this, PanelPlusieursCartesReseau, u"RBPCRUniquementAdresse",
          d(330), d(119), d(150), d(17));
  for (TQLRadioButton* r : {RBPCRToutesLesAdresses, RBPCRUniquementAdresse}) r->SetGroupeIndex(2);
  CBPCRUniquementAdresse =
      ControleDeFiche<TQLComboBox>(this, PanelPlusieursCartesReseau, u"CBPCRUniquementAdresse",
          d(480), d(117), d(110), d(21));
  LabelPCRChoixProtocole =
      Etiquette(PanelPlusieursCartesReseau, u"LabelPCRChoixProtocole", d(236), d(142), Res(RS_ChoixProtocole));
  RBPCRHTTP =
      ControleDeFiche<TQLRadioButton>(this, PanelPlusieursCartesReseau, u"RBPCRHTTP", d(370), d(141), d(70), d(17));
  RBPCRHTTPS =
      ControleDeFiche<TQLRadioButton>(this, PanelPlusieursCartesReseau, u"RBPCRHTTPS", d(450), d(141), d(80), d(17));
  for (TQLRadioButton* r : {RBPCRHTTP, RBPCRHTTPS}) r->SetGroupeIndex(4);

  // Outside access.
  PanelAccesExterieur = PanneauDeFiche(this, this, u"PanelAccesExterieur", alTop, d(70));
  PanelAccesExterieur->SetTop(PanelReseauInterne->Top() + PanelReseauInterne->Height());
  LabelAdressePublique =
      Etiquette(PanelAccesExterieur, u"LabelAdressePublique", d(4), d(4), Res(RS_AdressePubliqueTitre));
  LabelAdressePublique->Font()->SetStyle({fsBold});
  LabelURLPublique = Etiquette(PanelAccesExterieur, u"LabelURLPublique", d(24), d(30));
  EditURLServeurExterne =
      ControleDeFiche<TQLPanelEdit>(this, PanelAccesExterieur, u"EditURLServeurExterne", d(200), d(26), d(380), d(21));

  PanelErreur = PanneauDeFiche(this, this, u"PanelErreur", alClient, 0);
  PanelErreur->SetCaption(Res(RS_DoitEtreConnecte));
  PanelErreur->SetVisible(false);

  RBPCRToutesLesAdresses->SetCaption(Res(RS_ToutesLesAdresses));
  RBPCRUniquementAdresse->SetCaption(Res(RS_UniquementAdresse));
  for (TQLRadioButton* r : {RB1CRHTTP, RBPCRHTTP}) {
    r->SetCaption(Res(RS_Http));
    r->OnClick = [this](TObjet*) { RbHttpClick(); };
  }
  for (TQLRadioButton* r : {RB1CRHTTPS, RBPCRHTTPS}) {
    r->SetCaption(Res(RS_Https));
    r->OnClick = [this](TObjet*) { RbHttpsClick(); };
  }
  RBUneCarteReseau->OnClick = [this](TObjet*) { RBUneCarteReseauClick(); };
  RBPlusieursCartesReseau->OnClick = [this](TObjet*) { RBPlusieursCartesReseauClick(); };
  for (TQLRadioButton* r : {RBPCRToutesLesAdresses, RBPCRUniquementAdresse})
    r->OnClick = [this](TObjet*) { RadioBoutonAdresseServeurClick(); };
  CBPCRUniquementAdresse->OnChange = [this](TObjet*) { CBPCRUniquementAdresseChange(); };
  for (TQLPanelEdit* e : {Edit1CRNom, EditPCRNom}) e->OnClick = [this, e](TObjet*) { EditPCRNomClick(e); };
  for (TQLPanelEdit* e : {Edit1CRPort, EditPCRPortEcoute}) e->OnClick = [this, e](TObjet*) { EditPortEcouteClick(e); };
  for (TQLPanelEdit* e : {Edit1CRPrefixe, EditPCRPrefixe}) e->OnClick = [this, e](TObjet*) { EditPCRPrefixeClick(e); };
  Edit1CRAdresseIP->OnClick = [this](TObjet*) { EditAdresseIPClick(); };
  EditURLServeurExterne->OnClick = [this](TObjet*) { EditURLServeurExterneClick(); };
}

bool TFrameParametresPublicationServeurSecondaire::Lire(TypeServeurSecondaire& AServeur) const {
  TBaseXiUTI* base = Base();
  return base && base->ServeurSecondaire()->Lire(FNumero, AServeur);
}

TypeServeurSecondaire TFrameParametresPublicationServeurSecondaire::Get() const {
  TBaseXiUTI* base = Base();
  if (!base) throw Exception(Res(RS_DoitEtreConnecte));
  return base->ServeurSecondaire()->Get(FNumero);
}

void TFrameParametresPublicationServeurSecondaire::Afficher(uint32_t ANumero, TypeEtatServeur AEtat) {
  TBaseXiUTI* base = Base();
  if (!base) {
    PanelReseauInterne->SetVisible(false);
    PanelAccesExterieur->SetVisible(false);
    PanelErreur->SetVisible(true);
    FNumero = 0;
    FEtat = TypeEtatServeur::ES_Arrete;
    Disposer();
    return;
  }
  PanelReseauInterne->SetVisible(true);
  PanelAccesExterieur->SetVisible(true);
  PanelErreur->SetVisible(false);
  const uint32_t precedent = FNumero;
  FNumero = ANumero;
  FEtat = AEtat;
  const TypeServeurSecondaire serveur = Get();
  const TypeParametresPublication& p = serveur.ParametresPublication;
  const bool editable = PeutAdministrerServeurDonnees(base, serveur.NumeroServeurDonnees);
  ImageExplication->SetVisible(AEtat != TypeEtatServeur::ES_Arrete);
  ImageExplication->SetHint(Res(AEtat == TypeEtatServeur::ES_Lance ? RS_PublicationUtilisee : RS_PublicationEnService));

  const bool plusieurs = p.AdressesIPLocale.size() > 1;
  const bool verrouille = Verrouille();
  LabelPlusieursCartesReseau->SetVisible(verrouille);
  LabelUneCarteReseau->SetVisible(verrouille);
  RBPlusieursCartesReseau->SetVisible(!verrouille);
  RBUneCarteReseau->SetVisible(!verrouille);
  PanelUneCarteReseau->SetVisible(!verrouille || !plusieurs);
  PanelPlusieursCartesReseau->SetVisible(!verrouille || plusieurs);
  if (precedent != ANumero || verrouille) {
    RBUneCarteReseau->SetCheckedSansEvenement(!plusieurs);
    RBPlusieursCartesReseau->SetCheckedSansEvenement(plusieurs);
  }
  CreerListeSiAbsente(PanelPCRListe);
  LabelPlusieursCartesReseau->SetCaption(Format(Res(RS_PlusieursCartes_S), {serveur.NomPublie}));
  LabelUneCarteReseau->SetCaption(Format(Res(RS_UneCarte_S), {serveur.NomPublie}));
  RBPlusieursCartesReseau->SetCaption(LabelPlusieursCartesReseau->Caption());
  RBUneCarteReseau->SetCaption(LabelUneCarteReseau->Caption());
  LabelURLPublique->SetCaption(Format(Res(RS_UrlPublique_S), {serveur.NomPublie}));
  LabelTitreConfiguration->SetCaption(Res(serveur.Genre == TypeGenreServeurSecondaire::GSS_ServeurHttp
                                              ? RS_ConfigurationServeurHttp
                                              : RS_ConfigurationServiceWeb));
  for (TQLRadioButton* r : {RB1CRHTTPS, RBPCRHTTPS}) r->SetCheckedSansEvenement(p.Chiffre);
  for (TQLRadioButton* r : {RB1CRHTTP, RBPCRHTTP}) r->SetCheckedSansEvenement(!p.Chiffre);
  Edit1CRAdresseIP->SetCaption(String());
  EditURLServeurExterne->SetCaption(p.GetAdressePublique());
  const bool modePlusieurs =
      !PanelUneCarteReseau->Visible() || (RBUneCarteReseau->Visible() && !RBUneCarteReseau->Checked());
  if (modePlusieurs) {
    EditPCRNom->SetCaption(p.NomMachineLocal);
    EditPCRPortEcoute->SetCaption(PortEnTexte(p.PortTcpEcoute));
    EditPCRPrefixe->SetCaption(p.Racine);
    for (TQLPanelEdit* e : {Edit1CRPrefixe, Edit1CRNom, Edit1CRPort}) e->SetCaption(String());
  } else {
    Edit1CRPort->SetCaption(PortEnTexte(p.PortTcpEcoute));
    Edit1CRNom->SetCaption(p.NomMachineLocal);
    Edit1CRPrefixe->SetCaption(p.Racine);
    for (TQLPanelEdit* e : {EditPCRNom, EditPCRPortEcoute, EditPCRPrefixe}) e->SetCaption(String());
    CBPCRUniquementAdresse->ClearItems();
    if (!p.AdressesIPLocale.empty()) Edit1CRAdresseIP->SetCaption(p.AdressesIPLocale.front());
  }
  RBPCRToutesLesAdresses->SetCheckedSansEvenement(p.AdresseIPEcoute.empty());
  RBPCRUniquementAdresse->SetCheckedSansEvenement(!p.AdresseIPEcoute.empty());

  const bool u = RBUneCarteReseau->Checked();
  const bool pl = RBPlusieursCartesReseau->Checked();
  const bool s = !EnService();
  for (TQLPanelEdit* e : {Edit1CRAdresseIP, Edit1CRNom, Edit1CRPort, Edit1CRPrefixe}) e->SetEnabled(editable && u);
  for (TQLRadioButton* r : {RB1CRHTTPS, RB1CRHTTP}) r->SetEnabled(editable && u && s);
  for (TQLPanelEdit* e : {EditPCRNom, EditPCRPortEcoute, EditPCRPrefixe}) e->SetEnabled(editable && pl);
  RBPCRUniquementAdresse->SetEnabled(editable && pl && s && plusieurs);
  for (TQLRadioButton* r : {RBPCRToutesLesAdresses, RBPCRHTTPS, RBPCRHTTP}) r->SetEnabled(editable && pl && s);
  EditURLServeurExterne->SetEnabled(editable);
  RBUneCarteReseau->SetEnabled(editable);
  RBPlusieursCartesReseau->SetEnabled(editable);
  RemplirCombo(p.AdresseIPEcoute);
  CBPCRUniquementAdresse->SetEnabled(editable && pl && RBPCRUniquementAdresse->Checked() && s);
  // The list follows the cards alone, whatever the user's rights.
  AttacherContenu();
  Disposer();
}

void TFrameParametresPublicationServeurSecondaire::AttacherContenu() {
  if (!FListe) return;
  FListe->SetEnabled(!RBUneCarteReseau->Visible() || !RBUneCarteReseau->Checked());
  FContenu->NumeroServeurDonnees = 0;
  FContenu->NumeroServeurSecondaire = FNumero;
  AttacherContenuAdresses(FListe, FContenu, Verrouille());
}

void TFrameParametresPublicationServeurSecondaire::RemplirCombo(const String& AAdresseEcoute) {
  CBPCRUniquementAdresse->ClearItems();
  TypeServeurSecondaire serveur;
  std::vector<String> adresses;
  if (Lire(serveur) && RBPlusieursCartesReseau->Checked()) adresses = serveur.ParametresPublication.AdressesIPLocale;
  RemplirComboAdresses(CBPCRUniquementAdresse, adresses, AAdresseEcoute);
  // One address at most: shown as all, nothing sent.
  if (adresses.size() <= 1) RBPCRToutesLesAdresses->SetCheckedSansEvenement(true);
}

void TFrameParametresPublicationServeurSecondaire::SurModification(IListeSelec*, int32_t, int32_t) {
  const TypeServeurSecondaire serveur = Get();
  RemplirCombo(serveur.ParametresPublication.AdresseIPEcoute);
  RBPCRUniquementAdresse->SetEnabled(RBPlusieursCartesReseau->Checked() && !EnService() &&
                                     serveur.ParametresPublication.AdressesIPLocale.size() > 1);
}

bool TFrameParametresPublicationServeurSecondaire::Envoyer(
    const String& AMessage, const std::function<void(IServiceServeurSecondaire&)>& AAppel) {
  try {
    TBaseXiUTI* base = Base();
    if (!base) throw Exception(Res(RS_DoitEtreConnecte));
    AAppel(*base->GetServiceServeurSecondaire());
    return true;
  } catch (const Exception&) {
    AfficherMessageErreur(AMessage, Res(RS_ModificationImpossible));
    return false;
  }
}

void TFrameParametresPublicationServeurSecondaire::ActualiserUrlPublique() {
  EditURLServeurExterne->SetCaption(Get().ParametresPublication.GetAdressePublique());
}

void TFrameParametresPublicationServeurSecondaire::EditPortEcouteClick(TQLPanelEdit* AEdit) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (EnService()) return;
  uint16_t port = PortDepuisTexte(AEdit->Caption());
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirPortEnPlace(port, AEdit, AEdit->GetRectangleEdition(0), touche, true, true, true, false, {}))
    Envoyer(Res(RS_EchecPortSecondaire),
            [&](IServiceServeurSecondaire& S) { S.ModifierPortTcpEcouteDonnees(FNumero, port); });
  TypeServeurSecondaire serveur;
  if (!Lire(serveur)) return;
  AEdit->SetCaption(PortEnTexte(serveur.ParametresPublication.PortTcpEcoute));
  ActualiserUrlPublique();
}

void TFrameParametresPublicationServeurSecondaire::EditPCRPrefixeClick(TQLPanelEdit* AEdit) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (EnService()) return;
  String texte = AEdit->Caption();
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteEnPlace(AEdit, AEdit->GetRectangleEdition(0), LongueurMaxTexteSecondaire, true, false, nullptr,
                          touche, texte, &FiltrerCaractereRacine))
    return;
  Envoyer(Res(RS_EchecRacine), [&](IServiceServeurSecondaire& S) { S.ModifierRacine(FNumero, texte); });
  AEdit->SetCaption(Get().ParametresPublication.Racine);
  ActualiserUrlPublique();
}

void TFrameParametresPublicationServeurSecondaire::EditPCRNomClick(TQLPanelEdit* AEdit) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (Verrouille()) return;
  String texte = AEdit->Caption();
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirTexteEnPlace(AEdit, AEdit->GetRectangleEdition(0), LongueurMaxTexteSecondaire, true, false, nullptr,
                         touche, texte))
    Envoyer(Res(RS_EchecNomPoste),
            [&](IServiceServeurSecondaire& S) { S.ModifierNomMachineLocaleDonnees(FNumero, texte); });
  AEdit->SetCaption(Get().ParametresPublication.NomMachineLocal);
}

void TFrameParametresPublicationServeurSecondaire::EditURLServeurExterneClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (EnService()) return;
  String texte = EditURLServeurExterne->Caption();
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteEnPlace(EditURLServeurExterne, EditURLServeurExterne->GetRectangleEdition(0),
                          LongueurMaxTexteSecondaire, true, false, nullptr, touche, texte))
    return;
  texte = Trim(texte);
  Envoyer(Res(RS_EchecUrlPublique), [&](IServiceServeurSecondaire& S) { S.ModifierUrlPubliqueDonnees(FNumero, texte); });
  ActualiserUrlPublique();
}

void TFrameParametresPublicationServeurSecondaire::EditAdresseIPClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (Verrouille()) return;
  String texte = Edit1CRAdresseIP->Caption();
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteEnPlace(Edit1CRAdresseIP, Edit1CRAdresseIP->GetRectangleEdition(0), LongueurMaxTexteSecondaire,
                          true, false, nullptr, touche, texte))
    return;
  if (!NormaliserAdresseIPSaisie(texte)) {
    AfficherMessageErreur(Res(RS_AdresseIPInvalide));
    return;
  }
  std::vector<String> adresses;
  if (!texte.empty()) adresses.push_back(texte);
  Envoyer(Res(RS_EchecUrlPublique),
          [&](IServiceServeurSecondaire& S) { S.ModifierAdressesIpLocalesDonnees(FNumero, adresses); });
  const std::vector<String> lues = Get().ParametresPublication.AdressesIPLocale;
  Edit1CRAdresseIP->SetCaption(lues.empty() ? String() : lues.front());
}

void TFrameParametresPublicationServeurSecondaire::RadioBoutonAdresseServeurClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  const bool uniquement = RBPCRUniquementAdresse->Checked();
  CBPCRUniquementAdresse->SetEnabled(uniquement);
  try {
    const TypeServeurSecondaire serveur = Get();
    String adresse;
    if (uniquement) {
      const std::vector<String>& locales = serveur.ParametresPublication.AdressesIPLocale;
      const int32_t i = CBPCRUniquementAdresse->ItemIndex();
      // A combo that no longer matches the record sends nothing.
      if (i < 0 || i >= int32_t(locales.size()) || CBPCRUniquementAdresse->Items() != locales) return;
      adresse = locales[size_t(i)];
    }
    Base()->GetServiceServeurSecondaire()->ModifierAdresseIpEcouteDonnees(FNumero, adresse);
  } catch (const Exception&) {
    AfficherMessageErreur(Res(RS_EchecUrlPublique), Res(RS_ModificationImpossible));
    RBPCRUniquementAdresse->SetChecked(true);
  }
}

void TFrameParametresPublicationServeurSecondaire::CBPCRUniquementAdresseChange() {
  const int32_t i = CBPCRUniquementAdresse->ItemIndex();
  if (i < 0 || i >= CBPCRUniquementAdresse->Count()) return;
  const String adresse = CBPCRUniquementAdresse->Items()[size_t(i)];
  if (!Envoyer(Res(RS_EchecUrlPublique),
               [&](IServiceServeurSecondaire& S) { S.ModifierAdresseIpEcouteDonnees(FNumero, adresse); }))
    RBPCRToutesLesAdresses->SetChecked(true);
  ActualiserUrlPublique();
}

void TFrameParametresPublicationServeurSecondaire::ChoisirProtocole(bool AChiffre) {
  TypeServeurSecondaire serveur;
  if (!Lire(serveur)) return;
  TRef<IServiceServeurSecondaire> service = Base()->GetServiceServeurSecondaire();
  // Both calls' failures are the next display's to show.
  const uint16_t port = serveur.ParametresPublication.PortTcpEcoute;
  const uint16_t nouveau = PortSelonProtocole(port, AChiffre);
  try {
    if (nouveau != port) {
      service->ModifierPortTcpEcouteDonnees(FNumero, nouveau);
      for (TQLPanelEdit* e : {Edit1CRPort, EditPCRPortEcoute}) e->SetCaption(PortEnTexte(nouveau));
    }
  } catch (const Exception&) {
  }
  try {
    service->ModifierChiffre(FNumero, AChiffre);
  } catch (const Exception&) {
  }
  ActualiserUrlPublique();
}

void TFrameParametresPublicationServeurSecondaire::RbHttpsClick() { ChoisirProtocole(true); }
void TFrameParametresPublicationServeurSecondaire::RbHttpClick() { ChoisirProtocole(false); }

void TFrameParametresPublicationServeurSecondaire::RBPlusieursCartesReseauClick() {
  const TypeServeurSecondaire serveur = Get();
  const TypeParametresPublication& p = serveur.ParametresPublication;
  const bool s = !EnService();
  RBUneCarteReseau->SetCheckedSansEvenement(false);
  EditPCRNom->SetCaption(p.NomMachineLocal);
  EditPCRPortEcoute->SetCaption(PortEnTexte(p.PortTcpEcoute));
  EditPCRPrefixe->SetCaption(p.Racine);
  for (TQLPanelEdit* e : {EditPCRNom, EditPCRPortEcoute, EditPCRPrefixe}) e->SetEnabled(s);
  RBPCRUniquementAdresse->SetEnabled(s && p.AdressesIPLocale.size() > 1);
  for (TQLRadioButton* r : {RBPCRToutesLesAdresses, RBPCRHTTPS, RBPCRHTTP}) r->SetEnabled(s);
  for (TQLPanelEdit* e : {Edit1CRAdresseIP, Edit1CRPort, Edit1CRNom, Edit1CRPrefixe}) {
    e->SetEnabled(false);
    e->SetCaption(String());
  }
  RB1CRHTTPS->SetEnabled(false);
  RB1CRHTTP->SetEnabled(false);
  RemplirCombo(p.AdresseIPEcoute);
  if (p.AdresseIPEcoute.empty()) RBPCRToutesLesAdresses->SetChecked(true);
  CBPCRUniquementAdresse->SetEnabled(RBPCRUniquementAdresse->Checked());
  AttacherContenu();
}

void TFrameParametresPublicationServeurSecondaire::RBUneCarteReseauClick() {
  RBPlusieursCartesReseau->SetCheckedSansEvenement(false);
  for (TControl* c : {static_cast<TControl*>(EditPCRNom), static_cast<TControl*>(EditPCRPortEcoute),
                      static_cast<TControl*>(EditPCRPrefixe), static_cast<TControl*>(RBPCRHTTPS),
                      static_cast<TControl*>(RBPCRHTTP), static_cast<TControl*>(RBPCRToutesLesAdresses),
                      static_cast<TControl*>(RBPCRUniquementAdresse), static_cast<TControl*>(CBPCRUniquementAdresse)})
    c->SetEnabled(false);
  const bool s = !EnService();
  for (TControl* c : {static_cast<TControl*>(Edit1CRAdresseIP), static_cast<TControl*>(Edit1CRPort),
                      static_cast<TControl*>(Edit1CRNom), static_cast<TControl*>(Edit1CRPrefixe),
                      static_cast<TControl*>(RB1CRHTTPS), static_cast<TControl*>(RB1CRHTTP)})
    c->SetEnabled(s);
  for (TQLPanelEdit* e : {EditPCRPrefixe, EditPCRNom, EditPCRPortEcoute}) e->SetCaption(String());
  CBPCRUniquementAdresse->ClearItems();
  TypeServeurSecondaire serveur;
  if (Lire(serveur)) {
    const TypeParametresPublication& p = serveur.ParametresPublication;
    Edit1CRNom->SetCaption(p.NomMachineLocal);
    Edit1CRPort->SetCaption(PortEnTexte(p.PortTcpEcoute));
    // One card: the first address alone, listened on as all addresses.
    if (!p.AdressesIPLocale.empty()) {
      try {
        TRef<IServiceServeurSecondaire> service = Base()->GetServiceServeurSecondaire();
        service->ModifierAdresseIpEcouteDonnees(FNumero, String());
        service->ModifierAdressesIpLocalesDonnees(FNumero, {p.AdressesIPLocale.front()});
      } catch (const Exception&) {
      }
    }
  }
  if (FListe) FListe->SetEnabled(false);
}

void TFrameParametresPublicationServeurSecondaire::Disposer() {
  int32_t haut = LabelTitreConfiguration->Top() + LabelTitreConfiguration->Height() + ValeurAuDPI(4);
  for (TQLSkinPanel* p : {PanelUneCarteReseau, PanelPlusieursCartesReseau}) {
    if (!p->Visible()) continue;
    p->SetTop(haut);
    haut += p->Height();
  }
  PanelReseauInterne->SetHeight(haut + ValeurAuDPI(5));
  PanelAccesExterieur->SetTop(PanelReseauInterne->Top() + PanelReseauInterne->Height());
  // The public URL after its label's text, at its designed width, narrower
  // only when the page has no room for it: the fields keep their places
  // and sizes however wide the window.
  EditURLServeurExterne->SetLeft(LabelURLPublique->Left() + LabelURLPublique->Width() + ValeurAuDPI(5));
  EditURLServeurExterne->SetWidth(std::clamp(PanelAccesExterieur->ClientWidth() - EditURLServeurExterne->Left() -
                                                 ValeurAuDPI(8),
                                             ValeurAuDPI(40), ValeurAuDPI(380)));
}

} // namespace Quorlin
