// What the SAML and WS-Federation parameter windows share: the delegation's
// name, the identity provider's metadata address (checked by the
// controller, the answer coming back as a notification), the login URL the
// provider gives, the controller's service URL, the download of the
// controller's configuration and the direct login.  Only the answer to the
// latest check is listened to: each accepted address replaces the
// subscriber, which is dropped when an answer arrives and with the window.
#pragma once

#include "console/delegation/FrameParametresClientCas.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/InvocateurMultiple.h"

#include <array>
#include <functional>

namespace Quorlin {

class TQLFlatBoutonImage;
class TQLGaugeInfinie;

QL_RESSOURCE(FrameParametresClientMetadata, RS_UrlLoginMetadata, u"URL d'authentification :")
QL_RESSOURCE(FrameParametresClientMetadata, RS_Telecharger, u"Télécharger")
QL_RESSOURCE(FrameParametresClientMetadata, FrameParametresClientMetadata_RS_TelechargementImpossible,
             u"Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation pour au "
             u"moins un mode de connexion.")
QL_RESSOURCE(FrameParametresClientMetadata, RS_IdentifiantUnique, u"Identifiant unique")
QL_RESSOURCE(FrameParametresClientMetadata, RS_NePasLireAttribut, u"Ne pas lire cet attribut")
QL_RESSOURCE(FrameParametresClientMetadata, RS_ChoixRevendication_S,
             u"Choix de la revendication pour l'attribut : %0:s")

// The protocol's texts of the window; Suffixe names its controls
// ("EditUrlServeur" + Suffixe).
struct TypeTextesFenetreMetadata {
  String Nom;
  String Suffixe;
  String HintIdentification;
  String ErreurContactServeur;
  String UrlServeur;
  String UrlPublique_S;
  String TelechargerMetadata;
  String LoginDirect_S;
  String PasDeReponse;
  // The help sheets of the four help buttons, by TypeContexteAideMetadata;
  // a button without one is not shown.
  std::array<String, 4> ClesAide;
};

// The help buttons of a metadata window, in the order of their keys.
QL_ENUMERATION(TypeContexteAideMetadata, cam_LoginDirect, cam_UrlServeur, cam_UrlPublique, cam_TelechargerMetadata)

// What a window is loaded with.
struct TypeValeursFenetreMetadata {
  String Nom;
  String UrlService;
  String UrlMetadataServeur;
  String UrlLogin;
  TypeStatutContactServeur Statut = TypeStatutContactServeur::scs_Inconnu;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  TypeTableauClaims Claims;
};

class TFrameParametresClientMetadataVN : public TImplemente<TQLSkinForm, IFrameASParametresDelegation> {
  using THerite = TImplemente<TQLSkinForm, IFrameASParametresDelegation>;
  QL_CLASSE(TFrameParametresClientMetadataVN, TQLSkinForm)
public:
  ~TFrameParametresClientMetadataVN() override;

  bool EstSansCertificat() override { return !FCertificat; }
  bool Editer() override;

  // Leaving the metadata address: a new check (the previous one no longer
  // listened to), or the state unknown for an empty address.
  bool SortieUrlServeur();
  bool PeutValider();
  // The answer to a check, from the subscriber of its call.
  void SurReponse(const TGUID& AIdAppel, bool AReussite, const String& AUrlLogin, const TypeTableauClaims& AClaims,
                  TypeStatutContactServeur AStatut);
  void TelechargerConfiguration();

  TypeStatutContactServeur Statut() const { return FStatut; }
  const TypeTableauClaims& Claims() const { return FClaims; }
  TQLEdit* EditNomDelegation() const { return FEditNomDelegation; }
  TQLEdit* EditUrlServeur() const { return FEditUrlServeur; }
  TQLEdit* EdtUrlLogin() const { return FEdtUrlLogin; }
  TQLEdit* EditUrlService() const { return FEditUrlService; }
  TQLLabel* LblErreurContactServeur() const { return FLblErreurContactServeur; }
  TQLGaugeInfinie* GaugeContactServeur() const { return FGauge; }
  TQLSkinPanel* PnlUrlLogin() const { return FPnlUrlLogin; }
  TQLButton* BtnParametresIdentification() const { return FBtnParametresIdentification; }
  TQLButton* BtnTelechargerMetadata() const { return FBtnTelechargerMetadata; }
  TQLCheckBox* ChkLoginDirect() const { return FChkLoginDirect; }
  TQLRadioButton* RbToutLeTemps() const { return FRbToutLeTemps; }
  TQLRadioButton* RbPasDeReponse() const { return FRbPasDeReponse; }
  TQLButton* BtnOK() const { return FBtnOK; }
  TQLFlatBoutonImage* BtnAide(TypeContexteAideMetadata AContexte) const { return FBtnsAide[size_t(AContexte)]; }

protected:
  TFrameParametresClientMetadataVN(TComponent* AOwner, const TypeTextesFenetreMetadata& ATextes,
                                   const String& ANomApplication, IMonsieurFiche* AMonsieurFiche);

  void Charger(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat,
               const TypeValeursFenetreMetadata& AValeurs);
  void ActualiserAffichage();
  // The subscriber of a new check, for AIdAppel's answers.
  template <class TAbonne, class INotif>
  void AbonnerVerification(IInvocateurMultiple<INotif>* AInvocateur, const TGUID& AIdAppel) {
    TRef<TAbonne> abonne(Nouveau<TAbonne>(AIdAppel, this));
    TRef<INotif> notification(static_cast<INotif*>(abonne.Get()));
    TRef<IInvocateurMultiple<INotif>> invocateur(AInvocateur);
    if (invocateur) invocateur->Abonner(notification.Get(), false);
    FFinAbonnement = [abonne, notification, invocateur] {
      abonne->Oublier();
      if (invocateur) invocateur->Desabonner(notification.Get());
    };
  }

  virtual void Abonner(const TGUID& AIdAppel) = 0;
  virtual void DemanderVerification(const TGUID& AIdAppel, const String& AUrl) = 0;
  // The controller's configuration as XML text, empty when it has none.
  virtual String ConfigurationControleur() = 0;
  virtual void OuvrirParametresIdentification() = 0;
  // The help sheet of the button's context, when it has one.
  virtual void AfficherAide(TypeContexteAideMetadata AContexte);
  // The provider receives the window's values ("Valider").
  virtual void Enregistrer() = 0;

  bool FLectureSeule = false;
  TRef<ICertificat> FCertificat;
  TypeStatutContactServeur FStatut = TypeStatutContactServeur::scs_Inconnu;
  String FUrlService;
  String FUrlLogin;
  TypeTableauClaims FClaims;
  TRef<IMonsieurFiche> FMonsieurFiche;
  // The controls the read-only flag disables.
  std::vector<TControl*> FEditables;

private:
  void Desabonner();
  void AfficherStatut();

  std::function<void()> FFinAbonnement;
  TGUID FIdAppel{};

  TQLEdit* FEditNomDelegation = nullptr;
  TQLButton* FBtnParametresIdentification = nullptr;
  TQLLabel* FLblErreurContactServeur = nullptr;
  TQLEdit* FEditUrlServeur = nullptr;
  TQLGaugeInfinie* FGauge = nullptr;
  TQLSkinPanel* FPnlUrlLogin = nullptr;
  TQLEdit* FEdtUrlLogin = nullptr;
  TQLEdit* FEditUrlService = nullptr;
  TQLLabel* FLblTelechargerMetadata = nullptr;
  TQLButton* FBtnTelechargerMetadata = nullptr;
  TQLCheckBox* FChkLoginDirect = nullptr;
  TQLRadioButton* FRbToutLeTemps = nullptr;
  TQLRadioButton* FRbPasDeReponse = nullptr;
  TQLButton* FBtnOK = nullptr;
  std::array<String, 4> FClesAide;
  std::array<TQLFlatBoutonImage*, 4> FBtnsAide{};
};

// The notifications of the link of the controller's entity AEntite, and the
// controller's name (none and empty for another entity).
TGestionnaireInvocateursMultiplesCS* NotificationsControleur(TGestionServeurAdministre* AEntite);
String NomApplicationControleur(TGestionServeurAdministre* AEntite);

// The subscriber of one check: its call's error reaches the window; each
// protocol's subscriber passes on its success.
template <class INotif> class TAbonneVerificationMetadata : public TImplemente<TObjetInterfacable, INotif> {
public:
  TAbonneVerificationMetadata(const TGUID& AIdAppel, TFrameParametresClientMetadataVN* AFenetre)
      : FIdAppel(AIdAppel), FFenetre(AFenetre) {}
  void SurErreurVerificationMetadata(const TGUID& AIdAppel, const String&, TypeStatutContactServeur AStatut) override {
    Rapporter(AIdAppel, false, {}, {}, AStatut);
  }
  void Oublier() { FFenetre = nullptr; }

protected:
  void Rapporter(const TGUID& AIdAppel, bool AReussite, const String& AUrlLogin, const TypeTableauClaims& AClaims,
                 TypeStatutContactServeur AStatut) {
    if (AIdAppel == FIdAppel && FFenetre) FFenetre->SurReponse(AIdAppel, AReussite, AUrlLogin, AClaims, AStatut);
  }

private:
  TGUID FIdAppel;
  TFrameParametresClientMetadataVN* FFenetre;
};

// A protocol's window on its provider IFournisseur, told by the
// notifications INotif through its subscriber TAbonne.
template <class IFournisseur, class INotif, class TAbonne>
class TFrameParametresClientMetadataDe : public TFrameParametresClientMetadataVN {
protected:
  TFrameParametresClientMetadataDe(TComponent* AOwner, const TypeTextesFenetreMetadata& ATextes,
                                   IFournisseur* AFournisseur, IInvocateurMultiple<INotif>* AInvocateur,
                                   const String& ANomApplication, IMonsieurFiche* AMonsieurFiche)
      : TFrameParametresClientMetadataVN(AOwner, ATextes, ANomApplication, AMonsieurFiche),
        FFournisseur(AFournisseur), FInvocateur(AInvocateur) {}
  void Abonner(const TGUID& AIdAppel) override { AbonnerVerification<TAbonne>(FInvocateur.Get(), AIdAppel); }
  void DemanderVerification(const TGUID& AIdAppel, const String& AUrl) override {
    FFournisseur->VerifierMetadata(AIdAppel, AUrl);
  }
  String ConfigurationControleur() override { return FFournisseur->GetFederationMetadata(); }

  TRef<IFournisseur> FFournisseur;
  TRef<IInvocateurMultiple<INotif>> FInvocateur;
};

// What the controller's SAML and WS-Federation frame providers hold: the
// entity (not owned), whose link gives the notifications and the
// controller's name, the help service and the windows' owner.
class TFournisseurFrameParametresMetadataVN
    : public TImplemente<TObjetInterfacable, IFournisseurFrameConfigurationDelegation> {
  QL_CLASSE(TFournisseurFrameParametresMetadataVN, TObjetInterfacable)
public:
  TFournisseurFrameParametresMetadataVN(TGestionServeurAdministre* AEntite, IMonsieurFiche* AMonsieurFiche,
                                        TComponent* AParent = nullptr)
      : FEntite(AEntite), FMonsieurFiche(AMonsieurFiche), FParent(AParent) {}

protected:
  template <class INotif> TRef<IInvocateurMultiple<INotif>> Invocateur() const {
    TGestionnaireInvocateursMultiplesCS* notifications = NotificationsControleur(FEntite);
    return notifications ? TRef<IInvocateurMultiple<INotif>>(notifications->GetInvocateur<INotif>())
                         : TRef<IInvocateurMultiple<INotif>>();
  }

  TGestionServeurAdministre* FEntite;
  TRef<IMonsieurFiche> FMonsieurFiche;
  TComponent* FParent;
};

} // namespace Quorlin
