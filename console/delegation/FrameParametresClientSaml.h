// The window in which an administrator edits one SAML settings set of a
// controller: its name, the identity provider's metadata address (checked
// by the controller, the answer coming back as a notification), the login
// URL and claims the provider offers, the claim of the unique identifier,
// the controller's service URL, the direct login, and the download of the
// controller's configuration.  Only the answer to the latest check is
// listened to.
#pragma once

#include "console/delegation/FrameParametresClientMetadata.h"

namespace Quorlin {

QL_RESSOURCE(FrameParametresClientSaml, RS_HintIdentificationSaml,
             u"Il est nécessaire de rapprocher les informations fournies par le serveur SAML (Claims ou revendications) "
             u"des informations connues dans la base de données (identifiant unique) pour pouvoir identifier "
             u"l'utilisateur connecté.")
QL_RESSOURCE(FrameParametresClientSaml, RS_ErreurContactServeurSaml, u"Impossible de contacter le serveur SAML")
QL_RESSOURCE(FrameParametresClientSaml, RS_UrlServeurSaml, u"URL du serveur SAML")
QL_RESSOURCE(FrameParametresClientSaml, RS_UrlPubliqueSaml_S, u"URL de %0:s pour le serveur SAML :")
QL_RESSOURCE(FrameParametresClientSaml, RS_TelechargerMetadataSaml,
             u"Téléchargez la configuration pour la communiquer au serveur SAML.")
QL_RESSOURCE(FrameParametresClientSaml, RS_LoginDirectSaml_S,
             u"Autoriser l'authentification par le %0:s, sans interroger le serveur SAML")
QL_RESSOURCE(FrameParametresClientSaml, RS_PasDeReponseSaml, u"Uniquement lorsque le serveur SAML ne répond pas")

class TAbonneVerificationSaml : public TAbonneVerificationMetadata<INotifASIntegrationSaml> {
  QL_CLASSE(TAbonneVerificationSaml, TObjetInterfacable)
public:
  using TAbonneVerificationMetadata::TAbonneVerificationMetadata;
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const String& AUrlLogin,
                                       const TypeTableauClaims& AClaims, TypeStatutContactServeur AStatut) override {
    Rapporter(AIdAppel, true, AUrlLogin, AClaims, AStatut);
  }
};

class TFrameParametresClientSamlVN
    : public TFrameParametresClientMetadataDe<IFournisseurInformationSaml, INotifASIntegrationSaml,
                                              TAbonneVerificationSaml> {
  QL_CLASSE(TFrameParametresClientSamlVN, TFrameParametresClientMetadataVN)
public:
  // AInvocateur: the controller's SAML notifications on the console's link
  // (none: no check is listened to).
  TFrameParametresClientSamlVN(TComponent* AOwner, IFournisseurInformationSaml* AFournisseur,
                               IInvocateurMultiple<INotifASIntegrationSaml>* AInvocateur, const String& ANomApplication,
                               IMonsieurFiche* AMonsieurFiche);

  void Initialiser(bool ALectureSeule, const String& ATitre, ICertificat* ACertificat) override;
  void Enregistrer() override;

  const String& IdentifiantUnique() const { return FIdentifiantUnique; }

protected:
  void OuvrirParametresIdentification() override;

private:
  String FIdentifiantUnique;
};

// The SAML frame provider the controller's entity gives its SAML factory.
class TFournisseurFrameParametresDelegationSamlVN : public TFournisseurFrameParametresMetadataVN {
  QL_CLASSE(TFournisseurFrameParametresDelegationSamlVN, TFournisseurFrameParametresMetadataVN)
public:
  using TFournisseurFrameParametresMetadataVN::TFournisseurFrameParametresMetadataVN;
  std::unique_ptr<TObjet> CreerFrameParametres(IFournisseurInformationDelegation* AFournisseurInformation) override;
};

} // namespace Quorlin
