#include "console/delegation/FrameParametresClientWsFed.h"

#include "console/delegation/ControlesFenetresDelegation.h"
#include "console/delegation/FicheAS_ConfigClientWsFed.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLRadioCheck.h"

#include <memory>

namespace Quorlin {

namespace {

class TAbonneVerificationWsFed : public TAbonneVerificationMetadata<INotifASIntegrationWsFed> {
  QL_CLASSE(TAbonneVerificationWsFed, TObjetInterfacable)
public:
  using TAbonneVerificationMetadata::TAbonneVerificationMetadata;
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const TypeParamAuthWsFed& AParamAuthWsFed,
                                       TypeStatutContactServeur AStatut) override {
    Rapporter(AIdAppel, true, AParamAuthWsFed.UrlLogin, AParamAuthWsFed.Claims, AStatut);
  }
};

TypeTextesFenetreMetadata TextesWsFed() {
  return {u"FrameParametresClientWsFed",    u"WsFed",
          Res(RS_HintIdentificationWsFed),  Res(RS_ErreurContactServeurWsFed),
          Res(RS_UrlServeurWsFed),          Res(RS_UrlPubliqueWsFed_S),
          Res(RS_TelechargerMetadataWsFed), Res(RS_LoginDirectWsFed_S),
          Res(RS_PasDeReponseWsFed)};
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
    : TFrameParametresClientMetadataVN(AOwner, TextesWsFed(), ANomApplication, AMonsieurFiche),
      FFournisseur(AFournisseur), FInvocateur(AInvocateur), FProfils(AProfils) {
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

void TFrameParametresClientWsFedVN::Abonner(const TGUID& AIdAppel) {
  AbonnerVerification<TAbonneVerificationWsFed>(FInvocateur.Get(), AIdAppel);
}

void TFrameParametresClientWsFedVN::DemanderVerification(const TGUID& AIdAppel, const String& AUrl) {
  FFournisseur->VerifierMetadata(AIdAppel, AUrl);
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
  FFrameIdentification = Nouveau<TFrameASConfigClientWsFed>(fiche.get(), FProfils);
  FFrameIdentification->SetLectureSeule(FLectureSeule);
  FFrameIdentification->SetParametres(LireParametres());
  fiche->SetLectureSeule(FLectureSeule);
  fiche->SetFrameConfiguration(FFrameIdentification);
  if (fiche->ShowModal() == mrOk) FParametres = FFrameIdentification->GetParametres();
  FFrameIdentification = nullptr;
}

std::unique_ptr<TObjet>
TFournisseurFrameParametresDelegationWsFedVN::CreerFrameParametres(IFournisseurInformationDelegation* AFournisseur) {
  TRef<IFournisseurInformationWsFed> wsFed = Supports<IFournisseurInformationWsFed>(AFournisseur);
  if (!wsFed) return nullptr;
  TRef<IInvocateurMultiple<INotifASIntegrationWsFed>> invocateur;
  if (TGestionnaireInvocateursMultiplesCS* notifications = NotificationsControleur(FEntite))
    invocateur = notifications->GetInvocateur<INotifASIntegrationWsFed>();
  return std::unique_ptr<TObjet>(Nouveau<TFrameParametresClientWsFedVN>(FParent, wsFed.Get(), invocateur.Get(),
                                                                        ProfilsGroupesWsFedControleur(),
                                                                        NomApplicationControleur(FEntite),
                                                                        FMonsieurFiche.Get()));
}

} // namespace Quorlin
