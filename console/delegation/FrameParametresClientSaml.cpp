#include "console/delegation/FrameParametresClientSaml.h"

#include "console/delegation/FicheAS_ConfigClientSaml.h"

#include "platform/rtl/Format.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"

#include <memory>

namespace Quorlin {

namespace {

TypeTextesFenetreMetadata TextesSaml() {
  return {u"FrameParametresClientSaml",       u"Saml",
          Res(RS_HintIdentificationSaml),     Res(RS_ErreurContactServeurSaml),
          Res(RS_UrlServeurSaml),             Res(RS_UrlPubliqueSaml_S),
          Res(RS_TelechargerMetadataSaml),    Res(RS_LoginDirectSaml_S),
          Res(RS_PasDeReponseSaml),
          {u"MFicheAuthentificationRoduruzivaSaml", u"MFicheUrlServeurSaml", u"MFicheUrlPubliqueSaml",
           u"MFicheTelechargerMetadataSaml"}};
}

} // namespace

TFrameParametresClientSamlVN::TFrameParametresClientSamlVN(TComponent* AOwner, IFournisseurInformationSaml* AFournisseur,
                                                           IInvocateurMultiple<INotifASIntegrationSaml>* AInvocateur,
                                                           const String& ANomApplication,
                                                           IMonsieurFiche* AMonsieurFiche)
    : TFrameParametresClientMetadataDe(AOwner, TextesSaml(), AFournisseur, AInvocateur, ANomApplication,
                                       AMonsieurFiche) {}

void TFrameParametresClientSamlVN::Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) {
  FIdentifiantUnique = FFournisseur->GetIdentifiantUnique();
  TypeValeursFenetreMetadata v;
  v.Nom = FFournisseur->GetNom();
  v.UrlService = FFournisseur->GetUrlDeService();
  v.UrlMetadataServeur = FFournisseur->GetUrlMetadataServeur();
  v.UrlLogin = FFournisseur->GetUrlLogin();
  v.Statut = FFournisseur->GetStatutContactServeur();
  v.LoginDirect = FFournisseur->GetLoginDirect();
  v.DirectToutLeTemps = FFournisseur->GetDirectToutLeTemps();
  v.DirectPasDeReponse = FFournisseur->GetDirectPasDeReponse();
  v.Claims = FFournisseur->GetClaims();
  Charger(ALectureSeule, ATitre, ACertificat, v);
}

void TFrameParametresClientSamlVN::Enregistrer() {
  FFournisseur->SetNom(EditNomDelegation()->Text());
  FFournisseur->SetUrlDeService(EditUrlService()->Text());
  FFournisseur->SetUrlMetadataServeur(EditUrlServeur()->Text());
  FFournisseur->SetLoginDirect(ChkLoginDirect()->GetChecked());
  FFournisseur->SetDirectToutLeTemps(RbToutLeTemps()->GetChecked());
  FFournisseur->SetDirectPasDeReponse(RbPasDeReponse()->GetChecked());
  FFournisseur->SetIdentifiantUnique(FIdentifiantUnique);
}

// The claim of the unique identifier, in its dialog; read-only, the
// dialog shows it without "Valider".
void TFrameParametresClientSamlVN::OuvrirParametresIdentification() {
  std::unique_ptr<TFicheAS_ConfigClientSaml, void (*)(TFicheAS_ConfigClientSaml*)> fiche(
      Nouveau<TFicheAS_ConfigClientSaml>(this), [](TFicheAS_ConfigClientSaml* F) { F->Free(); });
  auto* frame = Nouveau<TFrameASConfigClientSaml>(fiche.get());
  frame->SetLectureSeule(FLectureSeule);
  frame->ChargerClaims(FClaims, FIdentifiantUnique);
  fiche->SetLectureSeule(FLectureSeule);
  fiche->SetFrameConfiguration(frame);
  if (fiche->ShowModal() == mrOk) FIdentifiantUnique = frame->GetIdentifiantUnique();
}

std::unique_ptr<TObjet>
TFournisseurFrameParametresDelegationSamlVN::CreerFrameParametres(IFournisseurInformationDelegation* AFournisseur) {
  TRef<IFournisseurInformationSaml> saml = Supports<IFournisseurInformationSaml>(AFournisseur);
  if (!saml) return nullptr;
  return std::unique_ptr<TObjet>(Nouveau<TFrameParametresClientSamlVN>(
      FParent, saml.Get(), Invocateur<INotifASIntegrationSaml>().Get(), NomApplicationControleur(FEntite),
      FMonsieurFiche.Get()));
}

} // namespace Quorlin
