// The modal window shown while the user authenticates to a mail provider:
// the address to open (as text with a copy button, and as a QR code for
// another device), the code the user may be asked to type, a button that
// opens the address in the browser, and "Annuler ma demande".  Meanwhile it
// polls one URL on a window timer and closes by itself, OK, when the answer
// is final.  It knows nothing of OAuth but the polling answers' meaning.
#pragma once

#include "console/mail/CodeQR.h"
#include "console/mail/RecuperateurJetonsOAuth2.h"
#include "platform/sync/Attente.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLFlatBoutonImage;
class TQLEdit;
class TQLGaugeInfinie;
class TQLHTMLViewer;
class TQLLabel;
class TQLSkinPanel;
class TRequeteHttp;
class TTimer;

QL_RESSOURCE(FicheLancementAuthNavigateur, RS_DemandeAutorisation, u"Demande d'autorisation")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_DemandeDepuisNavigateur, u"Faire la demande depuis mon navigateur")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_AnnulerDemande, u"Annuler ma demande")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_DepuisCePoste, u"Authentification depuis ce poste")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_DepuisAutreAppareil, u"Authentification depuis un autre appareil")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_EnFlashantLeCode, u"... en flashant le code ci-dessous...")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_EnRecopiantAdresse, u"... en recopiant l'adresse ci-dessous...")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_SaisirCode,
             u"Il peut vous être demandé de saisir ou de confirmer ce code :")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_AttenteAuthentification, u"En attente de l'authentification")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_CopierPressePapiers, u"Copier dans le presse-paprier")
QL_RESSOURCE(FicheLancementAuthNavigateur, RS_NavigateurImpossible,
             u"Impossible de lancer votre navigateur par défaut")

// What a polling answer means.
enum class TypeSuitePoll : uint8_t { spContinuer, spRalentir, spFinal };
// 428, or an "authorization_pending" error: go on; a "slow_down" error: go
// on 5 s slower; anything else is final.
TypeSuitePoll AnalyserReponsePoll(const String& AStatut, const TBytes& ACorps);
inline constexpr uint32_t RalentissementPoll = 5000;

// The QR code as a control: white, its modules black, stretched to whole
// modules.
class TImageCodeQR : public TGraphicControl {
  QL_CLASSE(TImageCodeQR, TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
  void SetCode(const TypeCodeQR& ACode);
  const TypeCodeQR& Code() const { return FCode; }
  void Paint() override;

private:
  TypeCodeQR FCode;
};

class TFicheLancementAuthNavigateur : public TQLSkinForm {
  QL_CLASSE(TFicheLancementAuthNavigateur, TQLSkinForm)
public:
  TFicheLancementAuthNavigateur(TComponent* AOwner, IAttente* AAttente, const TypeDemandeAutorisation& ADemande);
  ~TFicheLancementAuthNavigateur() override;

  // After ShowModal: the last poll's answer.
  const TypeReponsePoll& DerniereReponse() const { return FReponse; }
  uint32_t IntervalleCourant() const;

  TQLSkinPanel* PanelAnnuler() const { return FPanelAnnuler; }
  TQLLabel* LabelPatience() const { return FLabelPatience; }
  TQLGaugeInfinie* QLGauge() const { return FQLGauge; }
  TQLFlatBoutonImage* BtnAnnuler() const { return FBtnAnnuler; }
  TQLHTMLViewer* HtlmViewerExplications() const { return FHtmlViewerExplications; }
  TQLSkinPanel* PanelDemandes() const { return FPanelDemandes; }
  TQLLabel* LabelErreur() const { return FLabelErreur; }
  TQLFlatBoutonImage* BtnNavigateur() const { return FBtnNavigateur; }
  TImageCodeQR* ImgFlashCode() const { return FImgFlashCode; }
  TQLEdit* EdUrl() const { return FEdUrl; }
  TQLFlatBoutonImage* BtnCopierUrl() const { return FBtnCopierUrl; }
  TQLEdit* EdCode() const { return FEdCode; }
  TQLFlatBoutonImage* BtnCopierCode() const { return FBtnCopierCode; }
  TTimer* TmPull() const { return FTmPull; }

  void TmPullTimer();
  void BtnNavigateurClick();
  void BtnCopierUrlClick();
  void BtnCopierCodeClick();

protected:
  void DoShow() override;
  void DoClose(TCloseAction& AAction) override;

private:
  void AjusterHauteur();

  TRef<IAttente> FAttente;
  TypeDemandeAutorisation FDemande;
  TypeReponsePoll FReponse;
  TRequeteHttp* FRequete = nullptr;  // the poll under way
  int64_t FEcoule = 0;               // ms of polling so far

  TQLSkinPanel* FPanelAnnuler = nullptr;
  TQLLabel* FLabelPatience = nullptr;
  TQLGaugeInfinie* FQLGauge = nullptr;
  TQLFlatBoutonImage* FBtnAnnuler = nullptr;
  TQLHTMLViewer* FHtmlViewerExplications = nullptr;
  TQLSkinPanel* FPanelDemandes = nullptr;
  TQLLabel* FLabelErreur = nullptr;
  TQLLabel* FLabelDepuisCePoste = nullptr;
  TQLSkinPanel* FPanelBoutonNavigateur = nullptr;
  TQLFlatBoutonImage* FBtnNavigateur = nullptr;
  TQLLabel* FLabelDepuisAutrePeripherique = nullptr;
  TQLLabel* FLabelQRCode = nullptr;
  TQLSkinPanel* FPanelFlashCode = nullptr;
  TImageCodeQR* FImgFlashCode = nullptr;
  TQLLabel* FLabelAdresse = nullptr;
  TQLSkinPanel* FPanelUrl = nullptr;
  TQLEdit* FEdUrl = nullptr;
  TQLFlatBoutonImage* FBtnCopierUrl = nullptr;
  TQLLabel* FLabelCode = nullptr;
  TQLSkinPanel* FPanelCode = nullptr;
  TQLEdit* FEdCode = nullptr;
  TQLFlatBoutonImage* FBtnCopierCode = nullptr;
  TTimer* FTmPull = nullptr;
};

} // namespace Quorlin
