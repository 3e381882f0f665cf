// The settings of a delegation to a SAML 2.0 identity provider: the address
// of its metadata, the attribute that identifies users, the direct-login and
// guest switches; and what the metadata tell (login address, claims offered,
// signing certificates, the provider's entity id), read again whenever the
// file-update manager brings a new copy.  They also write their part of the
// controller's service-provider metadata.
#pragma once

#include "login/delegation/GestionDelegationDAuthentification.h"  // IAlimentationMetadata
#include "login/delegation/MetadataDelegation.h"

namespace Quorlin {

struct TResultatInterpretation {
  String UrlLogin;
  TypeTableauClaims Claims;
  TypeStatutContactServeur ServeurWsFedContacte = TypeStatutContactServeur::scs_Inconnu;
  TTableauCertificats CertificatsSignature;
  String EntityId;
};

class TInterpreteurMetadataSaml : public TClasseNonInstanciable {
public:
  // Never raises: a missing, oversized or unreadable file, an undecodable
  // certificate or an incomplete claim give scs_Erreur and nothing else.
  // Only a root EntityDescriptor is searched.  AUrlMetadata is only tested
  // for emptiness.
  static TResultatInterpretation Interpreter(const String& ANomFichier, const String& AUrlMetadata);
};

class TParametresDelegationSaml
    : public TImplemente<TParametresDelegationSur<IParametresDelegationAuthentificationSaml>, IAlimentationMetadata,
                         IFournisseurIdentiteMetadata> {
  QL_CLASSE(TParametresDelegationSaml, TParametresDelegationAuthentification)
public:
  // AGestionnaireFichiers, AChemins and ASourceUrls may be nil.
  TParametresDelegationSaml(const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant,
                            IGenreEspaceAdaptateur* AAdaptateurEspaces,
                            IGestionnaireMiseAjourFichiers* AGestionnaireFichiers, IDossierSpecial* AChemins,
                            ISourceUrlsService* ASourceUrls);

  void DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  bool GetAccesInvite() override { return FAccesInvite; }
  void SetAccesInvite(bool AValeur) override { FAccesInvite = AValeur; }
  void EcrireXML(TNoeudXml& ANoeud, bool AComplet) override;
  bool LireXML(const TNoeudXml& ANoeud, int32_t AVersion) override;
  void AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) override;

  TTableauCertificats GetCertificatsSignature() override { return FCertificatsSignature; }
  TypeStatutContactServeur GetServeurSamlContacte() override { return FCopie.FStatut; }
  String GetUrlLogin() override { return FUrlLogin; }
  TypeTableauClaims GetClaims() override { return FClaims; }
  bool GetLoginDirect() override { return FLoginDirect; }
  void SetLoginDirect(bool AValeur) override { FLoginDirect = AValeur; }
  bool GetLoginDirectToutLeTemps() override { return FDirectToutLeTemps; }
  void SetLoginDirectToutLeTemps(bool AValeur) override { FDirectToutLeTemps = AValeur; }
  bool GetLoginDirectPasDeReponse() override { return FDirectPasDeReponse; }
  void SetLoginDirectPasDeReponse(bool AValeur) override { FDirectPasDeReponse = AValeur; }
  String GetIdentifiantUnique() override { return FIdentifiantUnique; }
  void SetIdentifiantUnique(const String& AClaim) override { FIdentifiantUnique = AClaim; }
  String GetUrlMetadataServeur() override { return FUrlMetadataServeur; }
  // An empty address forgets what was read; a new one is fetched at once.
  // Raises for an address other than https.
  void SetUrlMetadataServeur(const String& AUrl) override;

  void AlimenterMetadata(const TNoeudXml& ARacine, ICertificat* ACertificat) override;
  String GetEntityIdFournisseur() override { return FEntityIdFournisseur; }

  const String& CheminMetadata() const { return FCopie.FCheminMetadata; }

private:
  void RelireMetadata();

  String FUrlLogin;
  String FIdentifiantUnique;
  String FUrlMetadataServeur;
  TypeTableauClaims FClaims;
  TTableauCertificats FCertificatsSignature;
  String FEntityIdFournisseur;
  bool FLoginDirect = false;
  bool FDirectToutLeTemps = false;
  bool FDirectPasDeReponse = false;
  bool FAccesInvite = false;
  TRef<ISourceUrlsService> FSourceUrls;
  TCopieMetadataDelegation FCopie;
};

// Creates SAML settings for the factory.
class TInstanciateurParametresDelegationSaml : public TInstanciateurParametresDelegationMetadata {
  QL_CLASSE(TInstanciateurParametresDelegationSaml, TInstanciateurParametresDelegationMetadata)
public:
  using TInstanciateurParametresDelegationMetadata::TInstanciateurParametresDelegationMetadata;

protected:
  TRef<IParametresDelegationAuthentification> Creer(const TGUID& AIdParametres, const String& ANom,
                                                    const TGUID& AIdSourceIdentifiant,
                                                    IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                                    IGestionnaireMiseAjourFichiers* AGestionnaireFichiers,
                                                    IDossierSpecial* AChemins, ISourceUrlsService* ASourceUrls) override;
};

// The SAML settings declared for the peers that send them by class name.
void DeclarerParametresDelegationSaml();

} // namespace Quorlin
