#include "console/delegation/FrameParametresClientCas.h"

#include "application/MessageSimple.h"
#include "console/delegation/ControlesFenetresDelegation.h"
#include "console/delegation/FicheAS_ConfigClientCas.h"
#include "console/delegation/VerificationUrlsCas.h"
#include "security/ContexteSecuriteTLS.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"

#include <memory>

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t KLargeurCas = 560;
constexpr int32_t KGaucheEdit = 150;
constexpr int32_t KLargeurEdit = KLargeurCas - KGaucheEdit - 24;

// The window's places and sizes are given at 96 dpi and taken at the
// screen's.
int32_t D(int32_t AValeur) { return ValeurAuDPI(AValeur); }

TQLLabel* EtiquetteCas(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                    const String& ACaption) {
  return EtiquetteDelegation(AOwner, AParent, ANom, D(ALeft), D(ATop), D(KGaucheEdit - ALeft - 4), ACaption);
}

TQLEdit* Saisie(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                bool ALectureSeule = false) {
  auto* e = ControleDeFiche<TQLEdit>(AOwner, AParent, ANom, D(ALeft), D(ATop), D(KLargeurEdit + KGaucheEdit - ALeft),
                                     D(21));
  e->SetReadOnly(ALectureSeule);
  return e;
}

} // namespace

bool VerifierUrlServiceALaValidation(TQLEdit* AEdit, const String& AUrlChargee, TRef<ICertificat>& ACertificat,
                                     const String& ATitre) {
  const String service = AEdit->Text();
  if (service.empty()) return true;
  if (!StartsText(u"HTTPS:", service)) {
    AfficherMessageErreur(Res(RS_UrlDoitCommencerParHttps), ATitre.empty() ? Res(RS_UrlSaisieInvalide) : ATitre);
    AEdit->FocaliserSaisieSiPossible();
    return false;
  }
  if (!ACertificat) return true;
  try {
    TesterCertificatServeurPourUrl(service, ACertificat.Get());
    return true;
  } catch (const std::exception&) {
  }
  if (PoserQuestionOuiNon(Res(RS_CertificatInutilisable)) == KReponseOui) {
    ACertificat = nullptr;
    return true;
  }
  AEdit->SetText(AUrlChargee);
  return false;
}

TFrameParametresClientCasVN::TFrameParametresClientCasVN(TComponent* AOwner, IFournisseurInformationCas* AFournisseur,
                                                         IMonsieurFiche* AMonsieurFiche)
    : THerite(AOwner, 1), FFournisseur(AFournisseur), FMonsieurFiche(AMonsieurFiche) {
  SetName(u"FrameParametresClientCas");
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetClientWidth(D(KLargeurCas));
  SetClientHeight(D(400));

  // Header.
  FLabelNomDelegation = EtiquetteCas(this, this, u"LabelNomDelegation", 12, 14, Res(RS_NomDelegation));
  FEditNomDelegation = ControleDeFiche<TQLEdit>(this, this, u"EditNomDelegation", D(KGaucheEdit), D(10), D(170), D(21));
  FBtnParametresIdentification =
      ControleDeFiche<TQLButton>(this, this, u"btnParametresIdentification", D(KGaucheEdit + 178), D(9), D(220), D(23));
  FBtnParametresIdentification->SetCaption(Res(RS_ParametresIdentification));
  FBtnParametresIdentification->SetHint(Res(RS_HintParametresIdentification));
  FBtnParametresIdentification->SetShowHint(true);
  FBtnParametresIdentification->OnClick = [this](TObjet*) { OuvrirParametresIdentification(); };
  // The button sized to its caption ends where the window's buttons do; the
  // name's field stops before it rather than under it.
  FBtnParametresIdentification->SetLeft(ClientWidth() - D(12) - FBtnParametresIdentification->Width());
  FEditNomDelegation->SetWidth(std::max(D(60), FBtnParametresIdentification->Left() - D(8) - FEditNomDelegation->Left()));

  // The CAS server's addresses.
  FGrpURLCas = ControleDeFiche<TQLGroupBox>(this, this, u"grpURLCas", D(8), D(42), D(KLargeurCas - 16), D(180));
  FGrpURLCas->SetCaption(Res(RS_UrlServeurCas));
  FRbConfigStd = ControleDeFiche<TQLRadioButton>(this, FGrpURLCas, u"rbConfigStd", D(10), D(20), D(200), D(20));
  FRbConfigStd->SetCaption(Res(RS_ConfigStandard));
  FRbConfigStd->SetHint(Res(RS_HintConfigStandard));
  FRbConfigStd->SetShowHint(true);
  FRbConfigPerso = ControleDeFiche<TQLRadioButton>(this, FGrpURLCas, u"rbConfigPerso", D(220), D(20), D(250), D(20));
  FRbConfigPerso->SetCaption(Res(RS_ConfigPerso));
  FRbConfigPerso->SetHint(Res(RS_HintConfigPerso));
  FRbConfigPerso->SetShowHint(true);
  for (TQLRadioButton* r : {FRbConfigStd, FRbConfigPerso})
    r->OnClick = [this](TObjet*) {
      SurModificationParametre();
      ActualiserAffichage();
    };
  // The root's field in the column of the links it gives, under its label.
  FLabelUrlServeurCas = EtiquetteCas(this, FGrpURLCas, u"LabelUrlServeurCas", 10, 52, Res(RS_LibelleUrlServeurCas));
  FEditUrlServeurCas = Saisie(this, FGrpURLCas, u"EditUrlServeurCas", KGaucheEdit - 8, 48);
  // Its right edge on the links' below, whose panel stands 2 px in.
  FEditUrlServeurCas->SetWidth(FEditUrlServeurCas->Width() + D(2));
  FEditUrlServeurCas->SetHint(Res(RS_HintUrlServeurCas));
  FEditUrlServeurCas->SetShowHint(true);
  FGridConfigStd = ControleDeFiche<TQLSkinPanel>(this, FGrpURLCas, u"GridConfigStd",
                                                 D(2), D(76), D(KLargeurCas - 20), D(60));
  EtiquetteCas(this, FGridConfigStd, u"LabelUrlAuthServeurCas", 8, 4, Res(RS_LienAuthentification));
  FEditUrlAuthServeurCas = Saisie(this, FGridConfigStd, u"EditUrlAuthServeurCas", KGaucheEdit - 10, 0, true);
  EtiquetteCas(this, FGridConfigStd, u"LabelUrlValidServeurCas", 8, 32, Res(RS_LienValidation));
  FEditUrlValidServeurCas = Saisie(this, FGridConfigStd, u"EditUrlValidServeurCas", KGaucheEdit - 10, 28, true);
  FGridConfigPerso = ControleDeFiche<TQLSkinPanel>(this, FGrpURLCas, u"GridConfigPerso",
                                                   D(2), D(48), D(KLargeurCas - 20), D(120));
  EtiquetteCas(this, FGridConfigPerso, u"LabelUrlLoginCas", 8, 4, Res(RS_UrlAuthentification));
  FEditUrlLoginCas = Saisie(this, FGridConfigPerso, u"EditUrlLoginCas", KGaucheEdit - 10, 0);
  EtiquetteCas(this, FGridConfigPerso, u"LabelUrlLoginCasComplet", 8, 32, Res(RS_LienComplet));
  FEditUrlLoginCasComplet = Saisie(this, FGridConfigPerso, u"EditUrlLoginCasComplet", KGaucheEdit - 10, 28, true);
  EtiquetteCas(this, FGridConfigPerso, u"LabelUrlValidationCas", 8, 64, Res(RS_UrlValidation));
  FEditUrlValidationCas = Saisie(this, FGridConfigPerso, u"EditUrlValidationCas", KGaucheEdit - 10, 60);
  EtiquetteCas(this, FGridConfigPerso, u"LabelUrlValidationCasComplet", 8, 92, Res(RS_LienComplet));
  FEditUrlValidationCasComplet =
      Saisie(this, FGridConfigPerso, u"EditUrlValidationCasComplet", KGaucheEdit - 10, 88, true);
  // The links follow what is typed; an address is checked when the focus
  // moves on in the window; "Valider" checks them all again, "Annuler" and
  // Escape none.
  for (TQLEdit* e : {FEditUrlServeurCas, FEditUrlLoginCas, FEditUrlValidationCas})
    e->OnChange = [this](TObjet*) { SurModificationParametre(); };
  FEditUrlServeurCas->OnExit = [this](TObjet*) {
    if (FocusPasseAUnAutreControle(this, FBtnCancel)) SortieUrlServeurCas();
  };
  FEditUrlLoginCas->OnExit = [this](TObjet*) {
    if (FocusPasseAUnAutreControle(this, FBtnCancel)) SortieUrlLoginCas();
  };
  FEditUrlValidationCas->OnExit = [this](TObjet*) {
    if (FocusPasseAUnAutreControle(this, FBtnCancel)) SortieUrlValidationCas();
  };

  // The controller's service URL.
  FLabelUrlService = EtiquetteCas(this, this, u"LabelUrlService", 12, 236, Res(RS_UrlServiceCas));
  FLabelUrlService->SetWidth(D(KLargeurCas - 24));
  FEditUrlService = ControleDeFiche<TQLEdit>(this, this, u"EditUrlService", D(12), D(254), D(KLargeurCas - 24), D(21));
  FEditUrlService->OnChange = [this](TObjet*) { SurModificationParametre(); };
  for (TControl* c : std::initializer_list<TControl*>{FLabelUrlService, FEditUrlService}) {
    c->SetHint(Res(RS_HintUrlServiceCas));
    c->SetShowHint(true);
  }

  // The direct login.
  FChkLoginDirect = ControleDeFiche<TQLCheckBox>(this, this, u"chkLoginDirect",
                                                 D(12), D(288), D(KLargeurCas - 60), D(20));
  FChkLoginDirect->SetCaption(Res(RS_LoginDirect));
  FBtnAideLoginDirect = ControleDeFiche<TQLFlatBoutonImage>(this, this, u"BtnAideLoginDirect",
                                                            D(KLargeurCas - 40), D(288), D(20), D(20));
  FBtnAideLoginDirect->SetImageQuorFont(0xF128, clNone);
  FBtnAideLoginDirect->OnClick = [this](TObjet*) {
    if (FMonsieurFiche) FMonsieurFiche->AfficherFiche(Res(RS_FicheAideLoginDirect));
  };
  FRbToutLeTemps = ControleDeFiche<TQLRadioButton>(this, this, u"rbToutLeTemps", D(32), D(312), D(200), D(20));
  FRbToutLeTemps->SetCaption(Res(RS_ToutLeTemps));
  FRbToutLeTemps->SetCheckedSansOnClick(true);
  FRbPasDeReponse = ControleDeFiche<TQLRadioButton>(this, this, u"rbPasDeReponse", D(32), D(334), D(400), D(20));
  FRbPasDeReponse->SetCaption(Res(RS_PasDeReponse));
  FChkLoginDirect->OnClick = [this](TObjet*) { SurModificationParametre(); ActualiserAffichage(); };
  FRbToutLeTemps->OnClick = [this](TObjet*) { SurModificationParametre(); };
  FRbPasDeReponse->OnClick = [this](TObjet*) { SurModificationParametre(); };

  FBtnCancel = ControleDeFiche<TQLButton>(this, this, u"BtnCancel", D(KLargeurCas - 170), D(368), D(75), D(23));
  FBtnCancel->SetCaption(Res(RS_BtnAnnuler));
  FBtnCancel->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBtnCancel->SetCancel(true);
  FBtnOK = ControleDeFiche<TQLButton>(this, this, u"BtnOK", D(KLargeurCas - 87), D(368), D(75), D(23));
  FBtnOK->SetCaption(Res(RS_BtnValider));
  FBtnOK->OnClick = [this](TObjet*) {
    if (PeutValider()) SetModalResult(mrOk);
  };

  FEditables = {FLabelNomDelegation,   FEditNomDelegation,    FGrpURLCas,        FGridConfigStd,
                FGridConfigPerso,      FRbConfigStd,          FRbConfigPerso,    FLabelUrlServeurCas,
                FEditUrlServeurCas,
                FEditUrlLoginCas,      FEditUrlValidationCas, FEditUrlLoginCasComplet,
                FEditUrlValidationCasComplet, FLabelUrlService, FEditUrlService, FChkLoginDirect,
                FBtnAideLoginDirect};
}

void TFrameParametresClientCasVN::Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) {
  SetCaption(ATitre);
  FLectureSeule = ALectureSeule;
  FCertificat = ACertificat;
  FEditNomDelegation->SetText(FFournisseur->GetNom());
  FEditUrlService->SetText(FFournisseur->GetUrlDeService());
  ChargerParametres(FFournisseur->GetParamAuthCas(), FFournisseur->GetUrlDeService(), true);
  ActualiserAffichage();
}

void TFrameParametresClientCasVN::ChargerParametres(const TypeParamAuthCas& AParametres, const String& AUrlService,
                                                    bool AComposerSeulement) {
  FCharge = false;
  FParametres = AParametres;
  FUrlService = AUrlService;
  SetCheckedSansOnClick(FChkLoginDirect, AParametres.LoginDirect);
  bool toutLeTemps = AParametres.DirectToutLeTemps;
  // One of the two cases, "all the time" when the record says both or none.
  if (AParametres.DirectToutLeTemps == AParametres.DirectPasDeReponse) toutLeTemps = true;
  FRbToutLeTemps->SetCheckedSansOnClick(toutLeTemps);
  FRbPasDeReponse->SetCheckedSansOnClick(!toutLeTemps);
  FRbConfigStd->SetCheckedSansOnClick(AParametres.ConfigStandard);
  FRbConfigPerso->SetCheckedSansOnClick(!AParametres.ConfigStandard);
  FEditUrlServeurCas->SetText(AParametres.UrlServeurCas);
  FEditUrlLoginCas->SetText(AParametres.UrlLoginCas.empty() ? String(KUrlLoginCasParDefaut) : AParametres.UrlLoginCas);
  FEditUrlValidationCas->SetText(AParametres.UrlValidationCas.empty() ? String(KUrlValidationCasParDefaut)
                                                                      : AParametres.UrlValidationCas);
  FCharge = true;
  if (AComposerSeulement)
    ComposerUrls(LireParametres());
  else
    SurModificationParametre();
}

TypeParamAuthCas TFrameParametresClientCasVN::LireParametres() const {
  TypeParamAuthCas p = FParametres;
  p.LoginDirect = FChkLoginDirect->GetChecked();
  p.DirectToutLeTemps = FRbToutLeTemps->GetChecked();
  p.DirectPasDeReponse = FRbPasDeReponse->GetChecked();
  p.ConfigStandard = FRbConfigStd->GetChecked();
  p.UrlServeurCas = FEditUrlServeurCas->Text();
  p.UrlLoginCas = FEditUrlLoginCas->Text();
  p.UrlValidationCas = FEditUrlValidationCas->Text();
  CorrigerParamAuthCas(p);
  return p;
}

void TFrameParametresClientCasVN::ComposerUrls(const TypeParamAuthCas& AParametres) {
  // The service URL as typed: the links are those the window would store.
  const TypeLiensCas liens = ComposerLiensCas(AParametres, FEditUrlService->Text());
  FEditUrlAuthServeurCas->SetText(liens.Authentification);
  FEditUrlLoginCasComplet->SetText(liens.Authentification);
  FEditUrlValidServeurCas->SetText(liens.Validation);
  FEditUrlValidationCasComplet->SetText(liens.Validation);
}

void TFrameParametresClientCasVN::SurModificationParametre() {
  if (!FCharge) return;
  ComposerUrls(LireParametres());
}

void TFrameParametresClientCasVN::ActualiserAffichage() {
  const bool standard = FRbConfigStd->GetChecked();
  FGridConfigStd->SetVisible(standard);
  FEditUrlServeurCas->SetVisible(standard);
  FLabelUrlServeurCas->SetVisible(standard);
  FGridConfigPerso->SetVisible(!standard);
  for (TControl* c : FEditables) c->SetEnabled(!FLectureSeule);
  const bool direct = !FLectureSeule && FChkLoginDirect->GetChecked();
  FRbToutLeTemps->SetEnabled(direct);
  FRbPasDeReponse->SetEnabled(direct);
  // A read-only window still shows the identification (read-only too).
  FBtnParametresIdentification->SetEnabled(true);
  FBtnOK->SetEnabled(!FLectureSeule);
  GriserBoutonAideSansFiche(FBtnAideLoginDirect, FMonsieurFiche.Get(), Res(RS_FicheAideLoginDirect));
  Disposer();
}

void TFrameParametresClientCasVN::Disposer() {
  // The grid shown as high as its fields, the box closing a margin under it.
  TQLSkinPanel* grille = FRbConfigStd->GetChecked() ? FGridConfigStd : FGridConfigPerso;
  int32_t bas = 0;
  for (int32_t i = 0; i < grille->ControlCount(); ++i) {
    const TControl* c = grille->Controls(i);
    bas = std::max(bas, c->Top() + c->Height());
  }
  grille->SetHeight(bas + D(2));
  FGrpURLCas->SetHeight(grille->Top() + grille->Height() + D(8));
  // What stands under the box keeps its distances to the box's bottom.
  const int32_t haut = FGrpURLCas->Top() + FGrpURLCas->Height();
  FLabelUrlService->SetTop(haut + D(14));
  FEditUrlService->SetTop(haut + D(32));
  FChkLoginDirect->SetTop(haut + D(66));
  FBtnAideLoginDirect->SetTop(haut + D(66));
  FRbToutLeTemps->SetTop(haut + D(90));
  FRbPasDeReponse->SetTop(haut + D(112));
  FBtnCancel->SetTop(haut + D(146));
  FBtnOK->SetTop(haut + D(146));
  SetClientHeight(FBtnOK->Top() + FBtnOK->Height() + D(9));
}

bool TFrameParametresClientCasVN::Refuser(TQLEdit* AEdit, const String& AMessage, const String& ADetail) {
  AfficherMessageErreur(AMessage, ADetail);
  AEdit->FocaliserSaisieSiPossible();
  return false;
}

bool TFrameParametresClientCasVN::SortieUrlServeurCas() {
  const TypeVerificationUrlCas v = VerifierUrlServeurCas(FEditUrlServeurCas->Text());
  if (!v.Acceptee) return Refuser(FEditUrlServeurCas, v.Message, v.Detail);
  SurModificationParametre();
  ActualiserAffichage();
  return true;
}

bool TFrameParametresClientCasVN::SortieUrlLoginCas() {
  const TypeVerificationUrlCas v = VerifierUrlLoginCas(FEditUrlLoginCas->Text());
  if (!v.Acceptee) return Refuser(FEditUrlLoginCas, v.Message, v.Detail);
  FEditUrlLoginCas->SetText(v.Texte);
  SurModificationParametre();
  ActualiserAffichage();
  return true;
}

bool TFrameParametresClientCasVN::SortieUrlValidationCas() {
  const TypeVerificationUrlCas v = VerifierUrlValidationCas(FEditUrlValidationCas->Text());
  if (!v.Acceptee) return Refuser(FEditUrlValidationCas, v.Message, v.Detail);
  FEditUrlValidationCas->SetText(v.Texte);
  SurModificationParametre();
  ActualiserAffichage();
  return true;
}

bool TFrameParametresClientCasVN::PeutValider() {
  if (FLectureSeule) return false;
  // Every address of the chosen configuration is checked again: an edit may
  // not have been left.  Those of the other one are hidden, unused, and
  // could not take the focus back.
  if (FRbConfigStd->GetChecked()) {
    if (!SortieUrlServeurCas()) return false;
  } else if (!SortieUrlLoginCas() || !SortieUrlValidationCas()) {
    return false;
  }
  return VerifierUrlServiceALaValidation(FEditUrlService, FUrlService, FCertificat, Res(RS_UrlServiceCasInvalide));
}

void TFrameParametresClientCasVN::Enregistrer() {
  FFournisseur->SetNom(FEditNomDelegation->Text());
  FFournisseur->SetParamAuthCas(LireParametres());
  FFournisseur->SetUrlDeService(FEditUrlService->Text());
}

bool TFrameParametresClientCasVN::Editer() {
  if (ShowModal() != mrOk) return false;
  Enregistrer();
  return true;
}

void TFrameParametresClientCasVN::OuvrirParametresIdentification() {
  std::unique_ptr<TFicheAS_ConfigClientCas, void (*)(TFicheAS_ConfigClientCas*)> fiche(
      FFournisseur->CreerFicheConfiguration(this, FLectureSeule), [](TFicheAS_ConfigClientCas* F) {
        if (F) F->Free();
      });
  if (!fiche) return;
  fiche->SetParametres(LireParametres());
  if (fiche->ShowModal() != mrOk) return;
  TypeParamAuthCas p = fiche->GetParametres();
  CorrigerParamAuthCas(p);
  ChargerParametres(p, FUrlService, false);
}

std::unique_ptr<TObjet>
TFournisseurFrameParametresDelegationCasVN::CreerFrameParametres(IFournisseurInformationDelegation* AFournisseur) {
  TRef<IFournisseurInformationCas> cas = Supports<IFournisseurInformationCas>(AFournisseur);
  if (!cas) return nullptr;
  return std::unique_ptr<TObjet>(Nouveau<TFrameParametresClientCasVN>(FParent, cas.Get(), FMonsieurFiche.Get()));
}

} // namespace Quorlin
