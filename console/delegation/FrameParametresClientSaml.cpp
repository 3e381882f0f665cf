#include "console/delegation/FrameParametresClientSaml.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "console/delegation/ControlesFenetresDelegation.h"
#include "console/delegation/VerificationUrlsCas.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLSelecStd.h"

#include <fstream>
#include <memory>

namespace Quorlin {

namespace {

constexpr int32_t KLargeurSaml = 560;

// The subscriber of one check: only its call's answers reach the window.
class TAbonneVerificationSaml : public TImplemente<TObjetInterfacable, INotifASIntegrationSaml> {
  QL_CLASSE(TAbonneVerificationSaml, TObjetInterfacable)
public:
  TAbonneVerificationSaml(const TGUID& AIdAppel, TFrameParametresClientSamlVN* AFenetre)
      : FIdAppel(AIdAppel), FFenetre(AFenetre) {}
  void SurErreurVerificationMetadata(const TGUID& AIdAppel, const String&, TypeStatutContactServeur AStatut) override {
    if (AIdAppel == FIdAppel && FFenetre) FFenetre->SurReponse(AIdAppel, false, {}, {}, AStatut);
  }
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const String& AUrlLogin,
                                       const TypeTableauClaims& AClaims, TypeStatutContactServeur AStatut) override {
    if (AIdAppel == FIdAppel && FFenetre) FFenetre->SurReponse(AIdAppel, true, AUrlLogin, AClaims, AStatut);
  }
  const TGUID& IdAppel() const { return FIdAppel; }
  void Oublier() { FFenetre = nullptr; }

private:
  TGUID FIdAppel;
  TFrameParametresClientSamlVN* FFenetre;
};


} // namespace

TFrameParametresClientSamlVN::TFrameParametresClientSamlVN(TComponent* AOwner, IFournisseurInformationSaml* AFournisseur,
                                                           IInvocateurMultiple<INotifASIntegrationSaml>* AInvocateur,
                                                           const String& ANomApplication,
                                                           IMonsieurFiche* AMonsieurFiche)
    : THerite(AOwner, 1), FFournisseur(AFournisseur), FInvocateur(AInvocateur), FMonsieurFiche(AMonsieurFiche) {
  SetName(u"FrameParametresClientSaml");
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(KLargeurSaml);
  SetClientHeight(392);

  auto* labelNom = EtiquetteDelegation(this, this, u"LabelNomDelegation", 12, 14, 136, Res(RS_NomDelegation));
  FEditNomDelegation = ControleDeFiche<TQLEdit>(this, this, u"EditNomDelegation", 150, 10, 170, 21);
  FBtnParametresIdentification =
      ControleDeFiche<TQLButton>(this, this, u"btnParametresIdentification", 328, 9, 220, 23);
  FBtnParametresIdentification->SetCaption(Res(RS_ParametresIdentification));
  FBtnParametresIdentification->SetHint(Res(RS_HintIdentificationSaml));
  FBtnParametresIdentification->SetShowHint(true);
  FBtnParametresIdentification->OnClick = [this](TObjet*) { OuvrirParametresIdentification(); };

  auto* titreServeur = EtiquetteDelegation(this, this, u"lblTitreUrlServeurSaml", 12, 46, 300, Res(RS_UrlServeurSaml));
  FLblErreurContactServeur =
      EtiquetteDelegation(this, this, u"lblErreurContactServeur", 320, 46, 228, Res(RS_ErreurContactServeurSaml));
  FLblErreurContactServeur->Font()->SetColor(clRed);
  FLblErreurContactServeur->SetVisible(false);
  FEditUrlServeurSaml = ControleDeFiche<TQLEdit>(this, this, u"EditUrlServeurSaml", 12, 64, KLargeurSaml - 24, 21);
  FEditUrlServeurSaml->OnExit = [this](TObjet*) { SortieUrlServeurSaml(); };
  FGauge = ControleDeFiche<TQLGaugeInfinie>(this, this, u"gaugeContactServeur", 12, 90, KLargeurSaml - 24, 8);
  FGauge->SetVisible(false);
  FPnlUrlLogin = ControleDeFiche<TQLSkinPanel>(this, this, u"pnlUrlLogin", 12, 102, KLargeurSaml - 24, 24);
  auto* labelLogin = EtiquetteDelegation(this, FPnlUrlLogin, u"lblUrlLogin", 0, 4, 136, Res(RS_UrlLoginSaml));
  FEdtUrlLogin = ControleDeFiche<TQLEdit>(this, FPnlUrlLogin, u"edtUrlLogin", 138, 0, KLargeurSaml - 24 - 138, 21);
  FEdtUrlLogin->SetReadOnly(true);

  auto* titrePublique = EtiquetteDelegation(this, this, u"lblTitrelUrlPublique", 12, 140, KLargeurSaml - 24,
                                  Format(Res(RS_UrlPubliqueSaml_S), {ANomApplication}));
  FEditUrlService = ControleDeFiche<TQLEdit>(this, this, u"EditUrlService", 12, 158, KLargeurSaml - 24, 21);

  FLblTelechargerMetadata = EtiquetteDelegation(this, this, u"lblTelechargerMetadata", 12, 196, 400,
                                      Res(RS_TelechargerMetadataSaml));
  FBtnTelechargerMetadata = ControleDeFiche<TQLButton>(this, this, u"BtnTelechargerMetadata", 420, 192, 128, 23);
  FBtnTelechargerMetadata->SetCaption(Res(RS_Telecharger));
  FBtnTelechargerMetadata->OnClick = [this](TObjet*) { TelechargerConfiguration(); };

  FChkLoginDirect = ControleDeFiche<TQLCheckBox>(this, this, u"chkLoginDirect", 12, 232, KLargeurSaml - 24, 20);
  FChkLoginDirect->SetCaption(Format(Res(RS_LoginDirectSaml_S), {ANomApplication}));
  FRbToutLeTemps = ControleDeFiche<TQLRadioButton>(this, this, u"rbToutLeTemps", 32, 256, 200, 20);
  FRbToutLeTemps->SetCaption(Res(RS_ToutLeTemps));
  FRbToutLeTemps->SetCheckedSansOnClick(true);
  FRbPasDeReponse = ControleDeFiche<TQLRadioButton>(this, this, u"rbPasDeReponse", 32, 278, 400, 20);
  FRbPasDeReponse->SetCaption(Res(RS_PasDeReponseSaml));
  FChkLoginDirect->OnClick = [this](TObjet*) { ActualiserAffichage(); };

  auto* annuler = ControleDeFiche<TQLButton>(this, this, u"BtnCancel", KLargeurSaml - 170, 360, 75, 23);
  annuler->SetCaption(Res(RS_BtnAnnuler));
  annuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBtnOK = ControleDeFiche<TQLButton>(this, this, u"BtnOK", KLargeurSaml - 87, 360, 75, 23);
  FBtnOK->SetCaption(Res(RS_BtnValider));
  FBtnOK->OnClick = [this](TObjet*) {
    if (PeutValider()) SetModalResult(mrOk);
  };
  FEditables = {labelNom,   FEditNomDelegation, titreServeur,    FEditUrlServeurSaml, FPnlUrlLogin,
                labelLogin, FEdtUrlLogin,       titrePublique,   FEditUrlService,     FChkLoginDirect};
}

TFrameParametresClientSamlVN::~TFrameParametresClientSamlVN() { Desabonner(); }

void TFrameParametresClientSamlVN::Desabonner() {
  if (!FAbonne) return;
  static_cast<TAbonneVerificationSaml*>(FAbonne.Get())->Oublier();
  if (FInvocateur) FInvocateur->Desabonner(FAbonne.Get());
  FAbonne = nullptr;
}

void TFrameParametresClientSamlVN::Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) {
  SetCaption(ATitre);
  FLectureSeule = ALectureSeule;
  FCertificat = ACertificat;
  FEditNomDelegation->SetText(FFournisseur->GetNom());
  FUrlService = FFournisseur->GetUrlDeService();
  FStatut = FFournisseur->GetStatutContactServeur();
  FIdentifiantUnique = FFournisseur->GetIdentifiantUnique();
  FClaims = FFournisseur->GetClaims();
  SetCheckedSansOnClick(FChkLoginDirect, FFournisseur->GetLoginDirect());
  bool toutLeTemps = FFournisseur->GetDirectToutLeTemps();
  if (toutLeTemps == FFournisseur->GetDirectPasDeReponse()) toutLeTemps = true;
  FRbToutLeTemps->SetCheckedSansOnClick(toutLeTemps);
  FRbPasDeReponse->SetCheckedSansOnClick(!toutLeTemps);
  FEditUrlServeurSaml->SetText(FFournisseur->GetUrlMetadataServeur());
  FEdtUrlLogin->SetText(FFournisseur->GetUrlLogin());
  FEditUrlService->SetText(FUrlService);
  ActualiserAffichage();
}

void TFrameParametresClientSamlVN::ActualiserAffichage() {
  for (TControl* c : FEditables) c->SetEnabled(!FLectureSeule);
  const bool direct = !FLectureSeule && FChkLoginDirect->GetChecked();
  FRbToutLeTemps->SetEnabled(direct);
  FRbPasDeReponse->SetEnabled(direct);
  AfficherStatut();
}

void TFrameParametresClientSamlVN::AfficherStatut() {
  using S = TypeStatutContactServeur;
  const bool contacte = FStatut == S::scs_Contacte;
  FLblErreurContactServeur->SetVisible(FStatut == S::scs_Erreur);
  FGauge->SetVisible(FStatut == S::scs_EnCours);
  FPnlUrlLogin->SetVisible(contacte);
  FBtnParametresIdentification->SetEnabled(contacte);
  // The controller's configuration is downloaded from a read-only window.
  FLblTelechargerMetadata->SetEnabled(contacte && FLectureSeule);
  FBtnTelechargerMetadata->SetEnabled(contacte && FLectureSeule);
  FBtnOK->SetEnabled(contacte && !FLectureSeule);
}

bool TFrameParametresClientSamlVN::SortieUrlServeurSaml() {
  const String url = FEditUrlServeurSaml->Text();
  if (!url.empty() && !StartsText(u"HTTPS:", url)) {
    AfficherMessageErreur(StartsText(u"HTTP:", url) ? Res(RS_UrlDoitCommencerParHttps) : Res(RS_UrlDoitCommencerPar),
                          Res(RS_UrlSaisieInvalide));
    return false;
  }
  Desabonner();
  const TGUID id = TGUID::Nouveau();
  FAbonne = TRef<INotifASIntegrationSaml>(Nouveau<TAbonneVerificationSaml>(id, this));
  if (FInvocateur) FInvocateur->Abonner(FAbonne.Get(), false);
  if (url.empty()) {
    FStatut = TypeStatutContactServeur::scs_Inconnu;
  } else {
    FStatut = TypeStatutContactServeur::scs_EnCours;
    FFournisseur->VerifierMetadata(id, url);
  }
  AfficherStatut();
  return true;
}

void TFrameParametresClientSamlVN::SurReponse(const TGUID& AIdAppel, bool AReussite, const String& AUrlLogin,
                                              const TypeTableauClaims& AClaims, TypeStatutContactServeur AStatut) {
  if (!FAbonne || static_cast<TAbonneVerificationSaml*>(FAbonne.Get())->IdAppel() != AIdAppel) return;
  Desabonner();
  FStatut = AStatut;
  if (AReussite) {
    FEdtUrlLogin->SetText(AUrlLogin);
    FClaims = AClaims;
  }
  AfficherStatut();
}

bool TFrameParametresClientSamlVN::PeutValider() {
  if (FLectureSeule || FStatut != TypeStatutContactServeur::scs_Contacte) return false;
  return VerifierUrlServiceALaValidation(FEditUrlService, FUrlService, FCertificat);
}

void TFrameParametresClientSamlVN::Enregistrer() {
  FFournisseur->SetNom(FEditNomDelegation->Text());
  FFournisseur->SetUrlDeService(FEditUrlService->Text());
  FFournisseur->SetUrlMetadataServeur(FEditUrlServeurSaml->Text());
  FFournisseur->SetLoginDirect(FChkLoginDirect->GetChecked());
  FFournisseur->SetDirectToutLeTemps(FRbToutLeTemps->GetChecked());
  FFournisseur->SetDirectPasDeReponse(FRbPasDeReponse->GetChecked());
  FFournisseur->SetIdentifiantUnique(FIdentifiantUnique);
}

bool TFrameParametresClientSamlVN::Editer() {
  if (ShowModal() != mrOk) return false;
  Enregistrer();
  return true;
}

// The unique identifier is one of the claims the provider offers.
void TFrameParametresClientSamlVN::OuvrirParametresIdentification() {
  if (FLectureSeule) return;
  std::vector<String> libelles, uris;
  int32_t defaut = -1;
  for (const TypeClaim& c : FClaims) {
    if (SameText(c.Uri, FIdentifiantUnique)) defaut = int32_t(libelles.size());
    libelles.push_back(c.Description.empty() ? c.Uri : c.Description);
    uris.push_back(c.Uri);
  }
  const int32_t choix = TSaisieStd::SaisirEnumeration(
      Format(Res(RS_ChoixRevendication_S), {Res(RS_IdentifiantUnique)}), libelles, uris, {}, {}, defaut, -1,
      {TypeOptionSelec::cSelecModale, TypeOptionSelec::cSelecResizeable}, {}, TRect{}, nullptr);
  if (choix >= 0 && size_t(choix) < uris.size()) FIdentifiantUnique = uris[size_t(choix)];
}

void TFrameParametresClientSamlVN::TelechargerConfiguration() {
  const String texte = FFournisseur->GetFederationMetadata();
  if (texte.empty()) {
    AfficherMessageInformation(Res(RS_TelechargementImpossible));
    return;
  }
  String fichier;
  if (!TQLDialogueFichiers::ChoisirFichierPourSauvegarde(
          fichier, u"|*.xml", u"xml", u"", u"", u"",
          {TOpenOption::ofOverwritePrompt, TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing}, this))
    return;
  std::ofstream sortie(U8(fichier), std::ios::binary | std::ios::trunc);
  sortie << U8(texte);
  if (!sortie) AfficherMessageErreur(fichier);
}

std::unique_ptr<TObjet>
TFournisseurFrameParametresDelegationSamlVN::CreerFrameParametres(IFournisseurInformationDelegation* AFournisseur) {
  TRef<IFournisseurInformationSaml> saml = Supports<IFournisseurInformationSaml>(AFournisseur);
  if (!saml) return nullptr;
  TRef<IInvocateurMultiple<INotifASIntegrationSaml>> invocateur;
  String nom;
  if (auto* entite = dynamic_cast<TGestionServeurAdministreSignale*>(FEntite)) {
    TGestionnaireInvocateursMultiplesCS* notifications =
        entite->Interlocuteur() ? entite->Interlocuteur()->GetGestionnaireInvocateursMultiplesCS() : nullptr;
    if (notifications) invocateur = notifications->GetInvocateur<INotifASIntegrationSaml>();
    if (IInformationApplication* information = entite->InformationApplicationServeur()) nom = information->GetNom();
  }
  return std::unique_ptr<TObjet>(
      Nouveau<TFrameParametresClientSamlVN>(FParent, saml.Get(), invocateur.Get(), nom, FMonsieurFiche.Get()));
}

} // namespace Quorlin
