#include "console/mail/FicheLancementAuthNavigateur.h"

#include "common/foundation/UtilitairesHote.h"
#include "foundation/CustomTraceur.h"
#include "foundation/FinDePortee.h"
#include "platform/http/ClientHttp.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/PressePapiers.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/QLHTMLViewer.h"

#include <algorithm>
#include <cstring>

namespace Quorlin {

namespace {

// The copy glyph of the icon font.
constexpr TypeCodeChar KGlypheCopier = 0xF0C5;

bool ContientOctets(const TBytes& ACorps, const char* AMotif) {
  const size_t n = std::strlen(AMotif);
  return std::search(ACorps.begin(), ACorps.end(), AMotif, AMotif + n) != ACorps.end();
}

TQLSkinPanel* FicheAuthPanneau(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t AHauteur) {
  auto* panneau = Nouveau<TQLSkinPanel>(AOwner);
  panneau->SetName(ANom);
  panneau->SetBevelOuter(bvNone);
  panneau->SetAlign(alTop);
  panneau->SetHeight(AHauteur);
  panneau->SetParent(AParent);
  return panneau;
}

TQLLabel* FicheAuthLibelle(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, const String& ACaption) {
  auto* libelle = Nouveau<TQLLabel>(AOwner);
  libelle->SetName(ANom);
  libelle->SetAlign(alTop);
  libelle->SetAlignWithMargins(true);
  libelle->SetCaption(ACaption);
  libelle->SetParent(AParent);
  return libelle;
}

TQLFlatBoutonImage* FicheAuthBouton(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom) {
  auto* bouton = Nouveau<TQLFlatBoutonImage>(AOwner);
  bouton->SetName(ANom);
  bouton->SetParent(AParent);
  return bouton;
}

// A read-only edit and its copy button on one line.
void FicheAuthLigneCopie(TComponent* AOwner, TQLSkinPanel* APanneau, const char16_t* ANomEdit,
                         const char16_t* ANomBouton, const String& ATexte, TQLEdit*& AEdit,
                         TQLFlatBoutonImage*& ABouton) {
  ABouton = FicheAuthBouton(AOwner, APanneau, ANomBouton);
  ABouton->SetAlign(alRight);
  ABouton->SetWidth(APanneau->Height());
  ABouton->SetImageQuorFont(KGlypheCopier, clNone);
  ABouton->SetHint(Res(RS_CopierPressePapiers));
  ABouton->SetShowHint(true);
  AEdit = Nouveau<TQLEdit>(AOwner);
  AEdit->SetName(ANomEdit);
  AEdit->SetAlign(alClient);
  AEdit->SetReadOnly(true);
  AEdit->SetText(ATexte);
  AEdit->SetParent(APanneau);
}

} // namespace

TypeSuitePoll AnalyserReponsePoll(const String& AStatut, const TBytes& ACorps) {
  if (AStatut == u"428" || ContientOctets(ACorps, "\"authorization_pending\"")) return TypeSuitePoll::spContinuer;
  if (AStatut != u"200" && ContientOctets(ACorps, "\"slow_down\"")) return TypeSuitePoll::spRalentir;
  return TypeSuitePoll::spFinal;
}

void TImageCodeQR::SetCode(const TypeCodeQR& ACode) {
  FCode = ACode;
  Invalidate();
}

void TImageCodeQR::Paint() { DessinerCodeQR(Canvas(), ClientRect(), FCode); }

TFicheLancementAuthNavigateur::TFicheLancementAuthNavigateur(TComponent* AOwner, IAttente* AAttente,
                                                             const TypeDemandeAutorisation& ADemande)
    : TQLSkinForm(AOwner, 1), FAttente(AAttente), FDemande(ADemande) {
  SetName(u"FicheLancementAuthNavigateur");
  SetCaption(Res(RS_DemandeAutorisation));
  SetClientWidth(460);
  SetResizeable(false);
  SetMaximiser(false);
  SetKeyPreview(true);

  // Top to bottom; alTop panels stack in creation order.
  FPanelAnnuler = FicheAuthPanneau(this, this, u"PanelAnnuler", 34);
  FPanelAnnuler->SetAlignWithMargins(true);
  FBtnAnnuler = FicheAuthBouton(this, FPanelAnnuler, u"btnAnnuler");
  FBtnAnnuler->SetAlign(alRight);
  FBtnAnnuler->SetWidth(150);
  FBtnAnnuler->SetSansImage();
  FBtnAnnuler->SetCaption(Res(RS_AnnulerDemande));
  FBtnAnnuler->OnClick = [this](TObjet*) {
    // A poll that waits would keep the window until the server answers.
    if (FRequete) FRequete->Interrompre();
    SetModalResult(mrCancel);
  };
  FQLGauge = Nouveau<TQLGaugeInfinie>(this);
  FQLGauge->SetName(u"QLGauge");
  FQLGauge->SetAlign(alRight);
  FQLGauge->SetWidth(80);
  FQLGauge->SetParent(FPanelAnnuler);
  FLabelPatience = Nouveau<TQLLabel>(this);
  FLabelPatience->SetName(u"LabelPatience");
  FLabelPatience->SetAlign(alClient);
  FLabelPatience->SetLayout(tlCenter);
  FLabelPatience->SetCaption(Res(RS_AttenteAuthentification));
  FLabelPatience->SetParent(FPanelAnnuler);

  FHtmlViewerExplications = Nouveau<TQLHTMLViewer>(this);
  FHtmlViewerExplications->SetName(u"HtlmViewerExplications");
  FHtmlViewerExplications->SetAlign(alTop);
  FHtmlViewerExplications->SetEditable(false);
  FHtmlViewerExplications->VertScrollBar()->SetVisible(false);
  FHtmlViewerExplications->SetHeight(40);
  FHtmlViewerExplications->SetParent(this);

  FPanelDemandes = FicheAuthPanneau(this, this, u"PanelDemandes", 400);
  FPanelDemandes->SetBorderWidth(8);
  FLabelErreur = FicheAuthLibelle(this, FPanelDemandes, u"LabelErreur", Res(RS_NavigateurImpossible));
  FLabelErreur->SetWordWrap(true);
  FLabelErreur->Font()->SetColor(clRed);
  FLabelErreur->SetVisible(false);
  FLabelDepuisCePoste = FicheAuthLibelle(this, FPanelDemandes, u"LabelDepuisCePoste", Res(RS_DepuisCePoste));
  FLabelDepuisCePoste->Font()->SetStyle({fsBold});
  FPanelBoutonNavigateur = FicheAuthPanneau(this, FPanelDemandes, u"PanelBoutonNavigateur", 30);
  FBtnNavigateur = FicheAuthBouton(this, FPanelBoutonNavigateur, u"btnNavigateur");
  FBtnNavigateur->SetAlign(alClient);
  FBtnNavigateur->SetSansImage();
  FBtnNavigateur->SetCaption(Res(RS_DemandeDepuisNavigateur));
  FBtnNavigateur->OnClick = [this](TObjet*) { BtnNavigateurClick(); };
  FLabelDepuisAutrePeripherique =
      FicheAuthLibelle(this, FPanelDemandes, u"LabelDepuisAutrePeripherique", Res(RS_DepuisAutreAppareil));
  FLabelDepuisAutrePeripherique->Font()->SetStyle({fsBold});
  FLabelQRCode = FicheAuthLibelle(this, FPanelDemandes, u"LabelQRCode", Res(RS_EnFlashantLeCode));
  FPanelFlashCode = FicheAuthPanneau(this, FPanelDemandes, u"PanelFlashCode", 180);
  FImgFlashCode = Nouveau<TImageCodeQR>(this);
  FImgFlashCode->SetName(u"imgFlashCode");
  FImgFlashCode->SetBounds(0, 0, 180, 180);
  FImgFlashCode->SetAlign(alLeft);
  FImgFlashCode->SetParent(FPanelFlashCode);
  FImgFlashCode->SetCode(EncoderCodeQR(FDemande.Url));
  FLabelAdresse = FicheAuthLibelle(this, FPanelDemandes, u"LabelAdresse", Res(RS_EnRecopiantAdresse));
  FPanelUrl = FicheAuthPanneau(this, FPanelDemandes, u"PanelUrl", 24);
  FicheAuthLigneCopie(this, FPanelUrl, u"edUrl", u"btnCopierUrl", FDemande.Url, FEdUrl, FBtnCopierUrl);
  FBtnCopierUrl->OnClick = [this](TObjet*) { BtnCopierUrlClick(); };
  FLabelCode = FicheAuthLibelle(this, FPanelDemandes, u"LabelCode", Res(RS_SaisirCode));
  FPanelCode = FicheAuthPanneau(this, FPanelDemandes, u"PanelCode", 24);
  FicheAuthLigneCopie(this, FPanelCode, u"edCode", u"btnCopierCode", FDemande.Code, FEdCode, FBtnCopierCode);
  FBtnCopierCode->OnClick = [this](TObjet*) { BtnCopierCodeClick(); };

  FHtmlViewerExplications->AfficherHTML(FDemande.HtmlExplications);

  // On from creation: the first poll comes one interval later.
  FTmPull = Nouveau<TTimer>(this);
  FTmPull->SetName(u"tmPull");
  FTmPull->OnTimer = [this](TObjet*) { TmPullTimer(); };
  FTmPull->SetInterval(std::max<uint32_t>(FDemande.Intervalle, 1));
  FTmPull->SetEnabled(true);
}

TFicheLancementAuthNavigateur::~TFicheLancementAuthNavigateur() {
  if (FRequete) FRequete->Interrompre();
}

uint32_t TFicheLancementAuthNavigateur::IntervalleCourant() const { return FTmPull->Interval(); }

void TFicheLancementAuthNavigateur::DoShow() {
  TQLSkinForm::DoShow();
  AjusterHauteur();
}

void TFicheLancementAuthNavigateur::AjusterHauteur() {
  TRect rect{};
  FHtmlViewerExplications->MesurerDocument(rect, FHtmlViewerExplications->Width());
  FHtmlViewerExplications->SetHeight(std::max(rect.Height(), 1));
  int32_t hauteur = 2 * FPanelDemandes->BorderWidth();
  for (int32_t i = 0; i < FPanelDemandes->ControlCount(); ++i) {
    TControl* c = FPanelDemandes->Controls(i);
    if (c->Visible()) hauteur += c->Height() + c->Margins().Top() + c->Margins().Bottom();
  }
  FPanelDemandes->SetHeight(hauteur);
  SetClientHeight(FPanelAnnuler->Top() + FPanelAnnuler->Height() + FPanelAnnuler->Margins().Top() +
                  FPanelAnnuler->Margins().Bottom() + FHtmlViewerExplications->Height() + hauteur);
}

void TFicheLancementAuthNavigateur::DoClose(TCloseAction& AAction) {
  if (FRequete) FRequete->Interrompre();
  FTmPull->SetEnabled(false);
  TQLSkinForm::DoClose(AAction);
}

void TFicheLancementAuthNavigateur::TmPullTimer() {
  // The wait of a poll under way lets the timer fire again: skip the tick.
  if (FRequete) return;
  FEcoule += FTmPull->Interval();
  // A device code dies at its "expires_in": no poll past it; the last
  // answer says why.
  if (FDemande.Echeance > 0 && FEcoule >= FDemande.Echeance) {
    FTmPull->SetEnabled(false);
    SetModalResult(mrOk);
    return;
  }
  TRequeteHttp requete(FDemande.ClientHttp, FAttente.Get(), u"POST", FDemande.Chemin, FDemande.Https, false,
                       u"HTTP/1.1");
  FRequete = &requete;
  try {
    TFinDePortee oublier([this] { FRequete = nullptr; });
    requete.Executer(FDemande.Corps, FDemande.Entetes, false, 0, {});
  } catch (const EAbort&) {
    // Interrupted by the window's closing: nothing to tell.
    return;
  }
  FReponse = {requete.StatutReponse(), requete.StrStatutReponse(), requete.TypeMimeReponse(), requete.Reponse()};
  if (FDemande.Traceur) {
    FDemande.Traceur->TracerChaine(u"[TFicheLancementAuthNavigateur.tmPullTimer]");
    FDemande.Traceur->TracerChaine(FReponse.Statut + u", " + FReponse.TypeContenu);
    FDemande.Traceur->TracerChaine(ReponseVisibleDansTrace(FReponse.Corps));
  }
  const TypeSuitePoll suite = AnalyserReponsePoll(FReponse.Statut, FReponse.Corps);
  if (suite == TypeSuitePoll::spRalentir) FTmPull->SetInterval(FTmPull->Interval() + RalentissementPoll);
  if (suite == TypeSuitePoll::spFinal) {
    FTmPull->SetEnabled(false);
    SetModalResult(mrOk);
  }
}

void TFicheLancementAuthNavigateur::BtnNavigateurClick() {
  // An address from a provider's answer: a web page, nothing else.
  const bool web = StartsText(u"https://", FDemande.Url) || StartsText(u"http://", FDemande.Url);
  if (web && OuvrirUrl(FDemande.Url)) return;
  FLabelErreur->SetVisible(true);
  AjusterHauteur();
}

void TFicheLancementAuthNavigateur::BtnCopierUrlClick() { FixerTextePressePapiers(FDemande.Url); }

void TFicheLancementAuthNavigateur::BtnCopierCodeClick() { FixerTextePressePapiers(FDemande.Code); }

bool LancerFicheAutorisation(TComponent* AOwner, IAttente* AAttente, const TypeDemandeAutorisation& ADemande,
                             TypeReponsePoll& AReponse) {
  auto* fiche = Nouveau<TFicheLancementAuthNavigateur>(AOwner, AAttente, ADemande);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  if (fiche->ShowModal() != mrOk) return false;
  AReponse = fiche->DerniereReponse();
  return true;
}

} // namespace Quorlin
