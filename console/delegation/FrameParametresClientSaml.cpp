#include "console/delegation/FrameParametresClientSaml.h"

#include "platform/rtl/Format.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/listframework/QLSelecStd.h"

#include <memory>

namespace Quorlin {

namespace {

TypeTextesFenetreMetadata TextesSaml() {
  return {u"FrameParametresClientSaml",       u"Saml",
          Res(RS_HintIdentificationSaml),     Res(RS_ErreurContactServeurSaml),
          Res(RS_UrlServeurSaml),             Res(RS_UrlPubliqueSaml_S),
          Res(RS_TelechargerMetadataSaml),    Res(RS_LoginDirectSaml_S),
          Res(RS_PasDeReponseSaml)};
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

std::unique_ptr<TObjet>
TFournisseurFrameParametresDelegationSamlVN::CreerFrameParametres(IFournisseurInformationDelegation* AFournisseur) {
  TRef<IFournisseurInformationSaml> saml = Supports<IFournisseurInformationSaml>(AFournisseur);
  if (!saml) return nullptr;
  return std::unique_ptr<TObjet>(Nouveau<TFrameParametresClientSamlVN>(
      FParent, saml.Get(), Invocateur<INotifASIntegrationSaml>().Get(), NomApplicationControleur(FEntite),
      FMonsieurFiche.Get()));
}

} // namespace Quorlin
