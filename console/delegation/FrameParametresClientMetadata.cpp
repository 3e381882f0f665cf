#include "console/delegation/FrameParametresClientMetadata.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "console/delegation/ControlesFenetresDelegation.h"
#include "console/delegation/VerificationUrlsCas.h"
#include "platform/rtl/Format.h"
#include "ui/base/DocumentConsole.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"


namespace Quorlin {

namespace {
constexpr int32_t KLargeurFenetreMetadata = 560;
} // namespace

TFrameParametresClientMetadataVN::TFrameParametresClientMetadataVN(TComponent* AOwner,
                                                                   const TypeTextesFenetreMetadata& ATextes,
                                                                   const String& ANomApplication,
                                                                   IMonsieurFiche* AMonsieurFiche)
    : THerite(AOwner, 1), FMonsieurFiche(AMonsieurFiche) {
  SetName(ATextes.Nom);
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(KLargeurFenetreMetadata);
  SetClientHeight(392);
  const auto nom = [&](const char16_t* ARacine) { return String(ARacine) + ATextes.Suffixe; };

  auto* labelNom = EtiquetteDelegation(this, this, u"LabelNomDelegation", 12, 14, 136, Res(RS_NomDelegation));
  FEditNomDelegation = ControleDeFiche<TQLEdit>(this, this, u"EditNomDelegation", 150, 10, 170, 21);
  FBtnParametresIdentification =
      ControleDeFiche<TQLButton>(this, this, u"btnParametresIdentification", 328, 9, 220, 23);
  FBtnParametresIdentification->SetCaption(Res(RS_ParametresIdentification));
  FBtnParametresIdentification->SetHint(ATextes.HintIdentification);
  FBtnParametresIdentification->SetShowHint(true);
  FBtnParametresIdentification->OnClick = [this](TObjet*) { OuvrirParametresIdentification(); };

  auto* titreServeur =
      EtiquetteDelegation(this, this, nom(u"lblTitreUrlServeur").c_str(), 12, 46, 300, ATextes.UrlServeur);
  FLblErreurContactServeur =
      EtiquetteDelegation(this, this, u"lblErreurContactServeur", 320, 46, 228, ATextes.ErreurContactServeur);
  FLblErreurContactServeur->Font()->SetColor(clRed);
  FLblErreurContactServeur->SetVisible(false);
  FEditUrlServeur = ControleDeFiche<TQLEdit>(this, this, nom(u"EditUrlServeur").c_str(), 12, 64, KLargeurFenetreMetadata - 24, 21);
  FGauge = ControleDeFiche<TQLGaugeInfinie>(this, this, u"gaugeContactServeur", 12, 90, KLargeurFenetreMetadata - 24, 8);
  FGauge->SetVisible(false);
  FPnlUrlLogin = ControleDeFiche<TQLSkinPanel>(this, this, u"pnlUrlLogin", 12, 102, KLargeurFenetreMetadata - 24, 24);
  auto* labelLogin = EtiquetteDelegation(this, FPnlUrlLogin, u"lblUrlLogin", 0, 4, 136, Res(RS_UrlLoginMetadata));
  FEdtUrlLogin = ControleDeFiche<TQLEdit>(this, FPnlUrlLogin, u"edtUrlLogin", 138, 0, KLargeurFenetreMetadata - 24 - 138, 21);
  FEdtUrlLogin->SetReadOnly(true);

  auto* titrePublique = EtiquetteDelegation(this, this, u"lblTitrelUrlPublique", 12, 140, KLargeurFenetreMetadata - 24,
                                            Format(ATextes.UrlPublique_S, {ANomApplication}));
  FEditUrlService = ControleDeFiche<TQLEdit>(this, this, u"EditUrlService", 12, 158, KLargeurFenetreMetadata - 24, 21);

  FLblTelechargerMetadata =
      EtiquetteDelegation(this, this, u"lblTelechargerMetadata", 12, 196, 400, ATextes.TelechargerMetadata);
  FBtnTelechargerMetadata = ControleDeFiche<TQLButton>(this, this, u"BtnTelechargerMetadata", 420, 192, 128, 23);
  FBtnTelechargerMetadata->SetCaption(Res(RS_Telecharger));
  FBtnTelechargerMetadata->OnClick = [this](TObjet*) { TelechargerConfiguration(); };

  FChkLoginDirect = ControleDeFiche<TQLCheckBox>(this, this, u"chkLoginDirect", 12, 232, KLargeurFenetreMetadata - 24, 20);
  FChkLoginDirect->SetCaption(Format(ATextes.LoginDirect_S, {ANomApplication}));
  FRbToutLeTemps = ControleDeFiche<TQLRadioButton>(this, this, u"rbToutLeTemps", 32, 256, 200, 20);
  FRbToutLeTemps->SetCaption(Res(RS_ToutLeTemps));
  FRbToutLeTemps->SetCheckedSansOnClick(true);
  FRbPasDeReponse = ControleDeFiche<TQLRadioButton>(this, this, u"rbPasDeReponse", 32, 278, 400, 20);
  FRbPasDeReponse->SetCaption(ATextes.PasDeReponse);
  FChkLoginDirect->OnClick = [this](TObjet*) { ActualiserAffichage(); };

  auto* annuler = ControleDeFiche<TQLButton>(this, this, u"BtnCancel", KLargeurFenetreMetadata - 170, 360, 75, 23);
  annuler->SetCaption(Res(RS_BtnAnnuler));
  annuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  annuler->SetCancel(true);
  // The server's address is checked when the focus moves on in the window;
  // "Valider" checks it again, "Annuler" and Escape do not.
  FEditUrlServeur->OnExit = [this, annuler](TObjet*) {
    if (FocusPasseAUnAutreControle(this, annuler)) SortieUrlServeur();
  };
  FBtnOK = ControleDeFiche<TQLButton>(this, this, u"BtnOK", KLargeurFenetreMetadata - 87, 360, 75, 23);
  FBtnOK->SetCaption(Res(RS_BtnValider));
  FBtnOK->OnClick = [this](TObjet*) {
    if (PeutValider()) SetModalResult(mrOk);
  };
  // The help buttons beside what they explain, shown when they have a sheet.
  FClesAide = ATextes.ClesAide;
  const struct {
    TypeContexteAideMetadata Contexte;
    String Nom;
    int32_t Left, Top;
  } aides[] = {{TypeContexteAideMetadata::cam_LoginDirect, u"BtnAideLoginDirect", KLargeurFenetreMetadata - 32, 232},
               {TypeContexteAideMetadata::cam_UrlServeur, nom(u"BtnAideUrlServeur"), 292, 44},
               {TypeContexteAideMetadata::cam_UrlPublique, u"BtnAideUrlPublique", KLargeurFenetreMetadata - 32, 138},
               {TypeContexteAideMetadata::cam_TelechargerMetadata, u"BtnAideTelechargerMetadata", 396, 193}};
  for (const auto& a : aides) {
    auto* b = ControleDeFiche<TQLFlatBoutonImage>(this, this, a.Nom.c_str(), a.Left, a.Top, 20, 20);
    b->SetImageQuorFont(0xF128, clNone);
    b->SetVisible(!FClesAide[size_t(a.Contexte)].empty());
    b->OnClick = [this, c = a.Contexte](TObjet*) { AfficherAide(c); };
    FBtnsAide[size_t(a.Contexte)] = b;
  }
  titreServeur->SetWidth(276);
  titrePublique->SetWidth(KLargeurFenetreMetadata - 24 - 28);
  FLblTelechargerMetadata->SetWidth(380);
  FChkLoginDirect->SetWidth(KLargeurFenetreMetadata - 24 - 28);
  FEditables = {labelNom,        FEditNomDelegation, titreServeur,    FEditUrlServeur,
                FPnlUrlLogin,    labelLogin,         FEdtUrlLogin,    titrePublique,
                FEditUrlService, FChkLoginDirect,    FBtnsAide[size_t(TypeContexteAideMetadata::cam_UrlServeur)],
                FBtnsAide[size_t(TypeContexteAideMetadata::cam_UrlPublique)],
                FBtnsAide[size_t(TypeContexteAideMetadata::cam_LoginDirect)]};
}

void TFrameParametresClientMetadataVN::AfficherAide(TypeContexteAideMetadata AContexte) {
  const String& cle = FClesAide[size_t(AContexte)];
  if (!cle.empty() && FMonsieurFiche) FMonsieurFiche->AfficherFiche(cle);
}

TFrameParametresClientMetadataVN::~TFrameParametresClientMetadataVN() { Desabonner(); }

void TFrameParametresClientMetadataVN::Desabonner() {
  if (!FFinAbonnement) return;
  const std::function<void()> fin = std::move(FFinAbonnement);
  FFinAbonnement = nullptr;
  fin();
}

void TFrameParametresClientMetadataVN::Charger(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat,
                                               const TypeValeursFenetreMetadata& AValeurs) {
  SetCaption(ATitre);
  FLectureSeule = ALectureSeule;
  FCertificat = ACertificat;
  FEditNomDelegation->SetText(AValeurs.Nom);
  FUrlService = AValeurs.UrlService;
  FStatut = AValeurs.Statut;
  FUrlLogin = AValeurs.UrlLogin;
  FClaims = AValeurs.Claims;
  SetCheckedSansOnClick(FChkLoginDirect, AValeurs.LoginDirect);
  // Both cases alike (neither or both chosen): all the time.
  const bool toutLeTemps = AValeurs.DirectToutLeTemps == AValeurs.DirectPasDeReponse || AValeurs.DirectToutLeTemps;
  FRbToutLeTemps->SetCheckedSansOnClick(toutLeTemps);
  FRbPasDeReponse->SetCheckedSansOnClick(!toutLeTemps);
  FEditUrlServeur->SetText(AValeurs.UrlMetadataServeur);
  FEdtUrlLogin->SetText(FUrlLogin);
  FEditUrlService->SetText(FUrlService);
  ActualiserAffichage();
}

void TFrameParametresClientMetadataVN::ActualiserAffichage() {
  for (TControl* c : FEditables) c->SetEnabled(!FLectureSeule);
  const bool direct = !FLectureSeule && FChkLoginDirect->GetChecked();
  FRbToutLeTemps->SetEnabled(direct);
  FRbPasDeReponse->SetEnabled(direct);
  AfficherStatut();
}

void TFrameParametresClientMetadataVN::AfficherStatut() {
  using S = TypeStatutContactServeur;
  const bool contacte = FStatut == S::scs_Contacte;
  FLblErreurContactServeur->SetVisible(FStatut == S::scs_Erreur);
  FGauge->SetVisible(FStatut == S::scs_EnCours);
  FPnlUrlLogin->SetVisible(contacte);
  FBtnParametresIdentification->SetEnabled(contacte);
  // The controller's configuration is downloaded from a read-only window.
  FLblTelechargerMetadata->SetEnabled(contacte && FLectureSeule);
  FBtnTelechargerMetadata->SetEnabled(contacte && FLectureSeule);
  FBtnsAide[size_t(TypeContexteAideMetadata::cam_TelechargerMetadata)]->SetEnabled(contacte && FLectureSeule);
  FBtnOK->SetEnabled(contacte && !FLectureSeule);
  // A help button without its sheet stays greyed, its hint saying why.
  for (size_t i = 0; i < FBtnsAide.size(); ++i)
    if (FBtnsAide[i]->Visible()) GriserBoutonAideSansFiche(FBtnsAide[i], FMonsieurFiche.Get(), FClesAide[i]);
}

bool TFrameParametresClientMetadataVN::SortieUrlServeur() {
  const String url = FEditUrlServeur->Text();
  if (!url.empty() && !StartsText(u"HTTPS:", url)) {
    AfficherMessageErreur(StartsText(u"HTTP:", url) ? Res(RS_UrlDoitCommencerParHttps) : Res(RS_UrlDoitCommencerPar),
                          Res(RS_UrlSaisieInvalide));
    return false;
  }
  Desabonner();
  FIdAppel = TGUID::Nouveau();
  Abonner(FIdAppel);
  if (url.empty()) {
    FStatut = TypeStatutContactServeur::scs_Inconnu;
  } else {
    FStatut = TypeStatutContactServeur::scs_EnCours;
    DemanderVerification(FIdAppel, url);
  }
  AfficherStatut();
  return true;
}

void TFrameParametresClientMetadataVN::SurReponse(const TGUID& AIdAppel, bool AReussite, const String& AUrlLogin,
                                                  const TypeTableauClaims& AClaims, TypeStatutContactServeur AStatut) {
  if (!FFinAbonnement || AIdAppel != FIdAppel) return;
  Desabonner();
  FStatut = AStatut;
  if (AReussite) {
    FUrlLogin = AUrlLogin;
    FEdtUrlLogin->SetText(AUrlLogin);
    FClaims = AClaims;
  }
  AfficherStatut();
}

bool TFrameParametresClientMetadataVN::PeutValider() {
  if (FLectureSeule || FStatut != TypeStatutContactServeur::scs_Contacte) return false;
  return VerifierUrlServiceALaValidation(FEditUrlService, FUrlService, FCertificat);
}

bool TFrameParametresClientMetadataVN::Editer() {
  if (ShowModal() != mrOk) return false;
  Enregistrer();
  return true;
}

void TFrameParametresClientMetadataVN::TelechargerConfiguration() {
  const String texte = ConfigurationControleur();
  if (texte.empty()) {
    AfficherMessageInformation(Res(FrameParametresClientMetadata_RS_TelechargementImpossible));
    return;
  }
  String fichier;
  if (!TQLDialogueFichiers::ChoisirFichierPourSauvegarde(
          fichier, u"|*.xml", u"xml", u"", u"", u"",
          {TOpenOption::ofOverwritePrompt, TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing}, this))
    return;
  const std::string octets = U8(texte);
  try {
    EnregistrerDocumentConsole(fichier, octets.data(), octets.size());
  } catch (const Exception& e) {
    AfficherMessageErreur(e.Message());
  }
}

TGestionnaireInvocateursMultiplesCS* NotificationsControleur(TGestionServeurAdministre* AEntite) {
  auto* entite = dynamic_cast<TGestionServeurAdministreSignale*>(AEntite);
  if (!entite || !entite->Interlocuteur()) return nullptr;
  return entite->Interlocuteur()->GetGestionnaireInvocateursMultiplesCS();
}

String NomApplicationControleur(TGestionServeurAdministre* AEntite) {
  auto* entite = dynamic_cast<TGestionServeurAdministreSignale*>(AEntite);
  IInformationApplication* information = entite ? entite->InformationApplicationServeur() : nullptr;
  return information ? information->GetNom() : String();
}

} // namespace Quorlin
