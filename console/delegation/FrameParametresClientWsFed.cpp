#include "console/delegation/FrameParametresClientWsFed.h"

#include "console/delegation/ControlesFenetresDelegation.h"
#include "console/delegation/FicheAS_ConfigClientWsFed.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"

#include <memory>

namespace Quorlin {

namespace {

TypeTextesFenetreMetadata TextesWsFed() {
  return {u"FrameParametresClientWsFed",    u"WsFed",
          Res(RS_HintIdentificationWsFed),  Res(RS_ErreurContactServeurWsFed),
          Res(RS_UrlServeurWsFed),          Res(RS_UrlPubliqueWsFed_S),
          Res(RS_TelechargerMetadataWsFed), Res(RS_LoginDirectWsFed_S),
          Res(RS_PasDeReponseWsFed),
          {u"MFicheAuthentificationRoduruzivaAdfs", u"MFicheUrlServeurAdfs", u"MFicheUrlPubliqueAdfs",
           u"MFicheTelechargerMetadataAdfs"}};
}

} // namespace

std::vector<TypeProfilGroupesWsFed> ProfilsGroupesWsFedControleur() {
  using P = TypeProfilUtilisateurCas;
  return {{P::pucProfesseurs, Res(RS_ProfilEnseignants)},
          {P::pucEleves, Res(RS_ProfilEtudiants)},
          {P::pucParents, Res(RS_ProfilParents)},
          {P::pucPersonnelsAdministratifs, Res(RS_ProfilSecretariat)},
          {P::pucPersonnelsTechniques, Res(RS_ProfilAppariteurs)},
          {P::pucMaitresDeStage, Res(RS_ProfilMaitresDeStage)}};
}

TFrameParametresClientWsFedVN::TFrameParametresClientWsFedVN(
    TComponent* AOwner, IFournisseurInformationWsFed* AFournisseur,
    IInvocateurMultiple<INotifASIntegrationWsFed>* AInvocateur, const std::vector<TypeProfilGroupesWsFed>& AProfils,
    const String& ANomApplication, IMonsieurFiche* AMonsieurFiche)
    : TFrameParametresClientMetadataDe(AOwner, TextesWsFed(), AFournisseur, AInvocateur, ANomApplication,
                                       AMonsieurFiche),
      FProfils(AProfils) {
  FChkEntityIdForce = ControleDeFiche<TQLCheckBox>(this, this, u"chkEntityIdForce", 12, 310, ClientWidth() - 24, 36);
  FChkEntityIdForce->SetCaption(Res(RS_EntityIdForce));
  FChkEntityIdForce->SetWordWrap(true);
  // Shown only when the controller handles a forced EntityId.
  FChkEntityIdForce->SetVisible(FFournisseur->GereEntityIdForce());
  SetCheckedSansOnClick(FChkEntityIdForce, FFournisseur->EstEntityIdForce());
  FEditables.push_back(FChkEntityIdForce);
}

void TFrameParametresClientWsFedVN::Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) {
  FParametres = FFournisseur->GetParamAuthWsFed();
  TypeValeursFenetreMetadata v;
  v.Nom = FFournisseur->GetNom();
  v.UrlService = FFournisseur->GetUrlDeService();
  v.UrlMetadataServeur = FParametres.URLMetadataServeur;
  v.UrlLogin = FParametres.UrlLogin;
  v.Statut = FFournisseur->GetStatutContactServeur();
  v.LoginDirect = FParametres.LoginDirect;
  v.DirectToutLeTemps = FParametres.DirectToutLeTemps;
  v.DirectPasDeReponse = FParametres.DirectPasDeReponse;
  v.Claims = FParametres.Claims;
  Charger(ALectureSeule, ATitre, ACertificat, v);
}

TypeParamAuthWsFed TFrameParametresClientWsFedVN::LireParametres() const {
  TypeParamAuthWsFed p = FParametres;
  p.LoginDirect = ChkLoginDirect()->GetChecked();
  p.DirectToutLeTemps = RbToutLeTemps()->GetChecked();
  p.DirectPasDeReponse = RbPasDeReponse()->GetChecked();
  p.URLMetadataServeur = EditUrlServeur()->Text();
  // What the latest answer brought.
  p.UrlLogin = FUrlLogin;
  p.Claims = FClaims;
  return p;
}

void TFrameParametresClientWsFedVN::Enregistrer() {
  FFournisseur->SetNom(EditNomDelegation()->Text());
  FFournisseur->SetParamAuthWsFed(LireParametres());
  FFournisseur->SetUrlDeService(EditUrlService()->Text());
  FFournisseur->SetEntityIdForce(FChkEntityIdForce->GetChecked());
}

void TFrameParametresClientWsFedVN::OuvrirParametresIdentification() {
  std::unique_ptr<TFicheAS_ConfigClientWsFed, void (*)(TFicheAS_ConfigClientWsFed*)> fiche(
      Nouveau<TFicheAS_ConfigClientWsFed>(this), [](TFicheAS_ConfigClientWsFed* F) { F->Free(); });
  auto* frame = Nouveau<TFrameASConfigClientWsFed>(fiche.get(), FProfils);
  frame->SetLectureSeule(FLectureSeule);
  frame->SetParametres(LireParametres());
  fiche->SetLectureSeule(FLectureSeule);
  fiche->SetFrameConfiguration(frame);
  if (fiche->ShowModal() == mrOk) FParametres = frame->GetParametres();
}

std::unique_ptr<TObjet>
TFournisseurFrameParametresDelegationWsFedVN::CreerFrameParametres(IFournisseurInformationDelegation* AFournisseur) {
  TRef<IFournisseurInformationWsFed> wsFed = Supports<IFournisseurInformationWsFed>(AFournisseur);
  if (!wsFed) return nullptr;
  return std::unique_ptr<TObjet>(Nouveau<TFrameParametresClientWsFedVN>(FParent, wsFed.Get(),
                                                                        Invocateur<INotifASIntegrationWsFed>().Get(),
                                                                        ProfilsGroupesWsFedControleur(),
                                                                        NomApplicationControleur(FEntite),
                                                                        FMonsieurFiche.Get()));
}

} // namespace Quorlin
