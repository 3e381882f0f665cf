// The window in which an administrator edits one WS-Federation settings set
// of a controller (an ADFS-type identity provider): its name, the
// provider's federation metadata address (checked by the controller, the
// answer bringing the login URL and the claims), the service URL, the direct
// login, the forced EntityId when the controller handles it, and, in the
// dialog "Identification des utilisateurs", the claims of the user's
// attributes and the group values of each profile.
#pragma once

#include "console/delegation/FrameParametresClientMetadata.h"
#include "login/administration/ServicesASIntegration.h"
#include "login/delegation/ParametresDelegationWsFed.h"

#include <vector>

namespace Quorlin {

class TFrameASConfigClientWsFed;

QL_RESSOURCE(FrameParametresClientWsFed, RS_HintIdentificationWsFed,
             u"Il est nécessaire de rapprocher les informations fournies par le serveur WS-Federation (Claims ou "
             u"revendications) des informations connues dans la base de données (identifiant unique, nom...) pour "
             u"pouvoir identifier l'utilisateur connecté.")
QL_RESSOURCE(FrameParametresClientWsFed, RS_ErreurContactServeurWsFed,
             u"Impossible de contacter le serveur WS-Federation")
QL_RESSOURCE(FrameParametresClientWsFed, RS_UrlServeurWsFed, u"URL du serveur WS-Federation")
QL_RESSOURCE(FrameParametresClientWsFed, RS_UrlPubliqueWsFed_S, u"URL de %0:s pour le serveur WS-Federation :")
QL_RESSOURCE(FrameParametresClientWsFed, RS_TelechargerMetadataWsFed,
             u"Téléchargez la configuration pour la communiquer au serveur WS-Federation.")
QL_RESSOURCE(FrameParametresClientWsFed, RS_LoginDirectWsFed_S,
             u"Autoriser l'authentification par le %0:s, sans interroger le serveur WS-Federation")
QL_RESSOURCE(FrameParametresClientWsFed, RS_PasDeReponseWsFed,
             u"Uniquement lorsque le serveur WS-Federation ne répond pas")
QL_RESSOURCE(FrameParametresClientWsFed, RS_EntityIdForce,
             u"Forcer l'utilisation d'un identifiant unique dédié pour les échanges avec le fournisseur d'identité.")
QL_RESSOURCE(FrameParametresClientWsFed, RS_ProfilEnseignants, u"Enseignants")
QL_RESSOURCE(FrameParametresClientWsFed, RS_ProfilEtudiants, u"Étudiants")
QL_RESSOURCE(FrameParametresClientWsFed, RS_ProfilParents, u"Parents")
QL_RESSOURCE(FrameParametresClientWsFed, RS_ProfilSecretariat, u"Secrétariat")
QL_RESSOURCE(FrameParametresClientWsFed, RS_ProfilAppariteurs, u"Appariteurs")
QL_RESSOURCE(FrameParametresClientWsFed, RS_ProfilMaitresDeStage, u"Entreprise (Maîtres de stage)")

// One profile of the group values and its label.
struct TypeProfilGroupesWsFed {
  TypeProfilUtilisateurCas Profil;
  String Libelle;
};

// The profiles whose group values the controller's window edits.
std::vector<TypeProfilGroupesWsFed> ProfilsGroupesWsFedControleur();

class TAbonneVerificationWsFed : public TAbonneVerificationMetadata<INotifASIntegrationWsFed> {
  QL_CLASSE(TAbonneVerificationWsFed, TObjetInterfacable)
public:
  using TAbonneVerificationMetadata::TAbonneVerificationMetadata;
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const TypeParamAuthWsFed& AParamAuthWsFed,
                                       TypeStatutContactServeur AStatut) override {
    Rapporter(AIdAppel, true, AParamAuthWsFed.UrlLogin, AParamAuthWsFed.Claims, AStatut);
  }
};

class TFrameParametresClientWsFedVN
    : public TFrameParametresClientMetadataDe<IFournisseurInformationWsFed, INotifASIntegrationWsFed,
                                              TAbonneVerificationWsFed> {
  QL_CLASSE(TFrameParametresClientWsFedVN, TFrameParametresClientMetadataVN)
public:
  // AInvocateur: the controller's WS-Federation notifications on the
  // console's link (none: no check is listened to).
  TFrameParametresClientWsFedVN(TComponent* AOwner, IFournisseurInformationWsFed* AFournisseur,
                                IInvocateurMultiple<INotifASIntegrationWsFed>* AInvocateur,
                                const std::vector<TypeProfilGroupesWsFed>& AProfils, const String& ANomApplication,
                                IMonsieurFiche* AMonsieurFiche);

  void Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) override;
  void Enregistrer() override;
  // The kept record with the window's values.
  TypeParamAuthWsFed LireParametres() const;

  TQLCheckBox* ChkEntityIdForce() const { return FChkEntityIdForce; }

protected:
  void OuvrirParametresIdentification() override;

private:
  std::vector<TypeProfilGroupesWsFed> FProfils;
  TypeParamAuthWsFed FParametres;
  TQLCheckBox* FChkEntityIdForce = nullptr;
};

// The WS-Federation frame provider the controller's entity gives its
// WS-Federation factory.
class TFournisseurFrameParametresDelegationWsFedVN : public TFournisseurFrameParametresMetadataVN {
  QL_CLASSE(TFournisseurFrameParametresDelegationWsFedVN, TFournisseurFrameParametresMetadataVN)
public:
  using TFournisseurFrameParametresMetadataVN::TFournisseurFrameParametresMetadataVN;
  std::unique_ptr<TObjet> CreerFrameParametres(IFournisseurInformationDelegation* AFournisseurInformation) override;
};

} // namespace Quorlin
