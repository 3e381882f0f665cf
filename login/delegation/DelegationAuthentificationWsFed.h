// The controller as a WS-Federation relying party (typically of an ADFS
// server) for one configured delegation: it publishes its federation
// metadata, gives the client the provider's passive sign-in address
// ("wsignin1.0") and reads the security token the provider posts back
// ("wresult"), checked against what the provider's metadata and our own
// settings expect.  Its instantiators build it with the controller's
// identification chain, its WS-Federation client and its TLS keeper.
#pragma once

#include "login/delegation/DelegationAuthentificationCas.h"  // TProtocoleAuthentification
#include "login/delegation/ParametresDelegationWsFed.h"
#include "login/saml/InterpreteurSamlAssertion.h"  // RS_EchecAuthentificationWsFed
#include "login/saml/LectureJetonSaml.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct IGestionBaseUtilisateurs;

QL_RESSOURCE(DelegationAuthentificationWsFed, RS_ClientWsFedImpossible, u"Impossible de créer le client Ws-Federation")
QL_RESSOURCE(DelegationAuthentificationWsFed, RS_AucuneIdentite_S,
             u"Aucune information d'identité n'a été trouvé dans l'assertion %0:s")
QL_RESSOURCE(DelegationAuthentificationWsFed, RS_PorteeInattendue_S,
             u"Le jeton s'applique à \"%s\" et non à ce service")

// The fixed identifier of our federation metadata documents.
inline constexpr const char16_t* KIdFederationMetadata = u"_C624A9BC-4C4A-4120-BC0A-E0F2E69D4D27";
inline constexpr const char16_t* KNamespaceWsPolicy = u"http://schemas.xmlsoap.org/ws/2004/09/policy";

// What a token must satisfy: the provider's entity id and signing keys, our
// realm as audience (and as AppliesTo when the token names one), our
// addresses as recipients.  An assertion ID is accepted once.
struct TAttentesWsFed {
  TAttentesJetonSaml Jeton;
  String Realm;
};

// The token posted by the provider: the form's first pair named exactly
// "wresult", form-decoded; an XML text, not Base64.
class TProtocoleAuthentificationWsFed : public TProtocoleAuthentification {
public:
  // AAttentes' replay cache, when set, must outlive the reader.
  // ACertificatChiffrement: ours, for encrypted tokens (may be nil).
  TProtocoleAuthentificationWsFed(TAttentesWsFed AAttentes, ICertificat* ACertificatChiffrement);
  bool PeutTraiterLaRequete(const String& AData) override;
  // Raises for a token that cannot be read or is refused (EJetonSamlRefuse
  // for the latter, its detail journalled); a failure result only when the
  // assertion names nobody.
  std::unique_ptr<TResultatAuthentification> RecupererVecteurIdentite(const String& AData,
                                                                      ICustomJournal* AJournal) override;
  static String Jeton(const String& AData);

private:
  TAttentesWsFed FAttentes;
  TRef<ICertificat> FCertificatChiffrement;
};

struct IDelegationAuthentificationWsFed : IDelegationAuthentification {
  QL_INTERFACE(IDelegationAuthentificationWsFed, IDelegationAuthentification, "{9F578B2A-BB99-4327-9CA1-2F27E080D74B}")
  virtual TClientWsFed* GetClient() = 0;
  // Frees the client held and keeps the new one.
  virtual void SetClient(TClientWsFed* AClient) = 0;
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  virtual TRef<ICertificat> GetCertificatChiffrement() = 0;
  virtual TTableauCertificats GetCertificats() = 0;
  virtual String GetUrlService() = 0;
  virtual String GetFederationMetadata() = 0;
  virtual String GetUrlAuthentification(const String& AParam = String()) = 0;
  // A reader of tokens for this delegation, with its expectations.
  virtual std::unique_ptr<TProtocoleAuthentificationWsFed> CreerProtocole() = 0;
};

class TDelegationAuthentificationWsFed
    : public TImplemente<TDelegationAuthentification, IDelegationAuthentificationWsFed> {
  QL_CLASSE(TDelegationAuthentificationWsFed, TDelegationAuthentification)
public:
  // AUrlsSecondaires: our other public addresses a token may be sent to
  // (nil: none).
  TDelegationAuthentificationWsFed(IParametresDelegationAuthentificationWsFed* AParametres,
                                   IParametresCommunDelegationAuthentification* AParametresCommuns,
                                   ICustomJournal* AJournal, IGestionnaireIdentification* AGestionnaireIdentification,
                                   ISourceUrlsService* AUrlsSecondaires = nullptr);

  TGUID GetId() override { return TDelegationAuthentification::GetId(); }
  TypeDelegationAuthentification GetProtocole() override { return TDelegationAuthentification::GetProtocole(); }
  String GetNom() override { return TDelegationAuthentification::GetNom(); }
  TGUID GetIdSourceIdentifiant() override { return TDelegationAuthentification::GetIdSourceIdentifiant(); }
  void AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) override {
    TDelegationAuthentification::AjouterDecoration(AGuid, ADecoration);
  }
  TRef<ICustomJournal> GetJournal() override { return Journal; }
  TRef<IResultatIdentification> Identifier(const TypeVecteurIdentite& AVecteurIdentite,
                                           IInformationsConnexionProduit* AInformations) override;

  TClientWsFed* GetClient() override { return Client.Get(); }
  void SetClient(TClientWsFed* AClient) override { Client = TRef<TClientWsFed>(AClient); }
  TypeParamAuthWsFed GetParamAuthWsFed() override { return ParamAuthWsFed; }
  TRef<ICertificat> GetCertificatChiffrement() override;
  TTableauCertificats GetCertificats() override { return Certificats; }
  String GetUrlService() override { return UrlService; }
  String GetFederationMetadata() override;
  String GetUrlAuthentification(const String& AParam = String()) override;
  std::unique_ptr<TProtocoleAuthentificationWsFed> CreerProtocole() override;

  const String& GetRealm() const { return Realm; }

private:
  TRef<IGestionnaireIdentification> GestionnaireIdentification;
  TRef<TClientWsFed> Client;
  TRef<ICustomJournal> Journal;
  TTableauCertificats Certificats;
  TypeParamAuthWsFed ParamAuthWsFed;
  String Realm;
  String UrlService;
  String EmetteurFournisseur;
  TRef<ISourceUrlsService> UrlsSecondaires;
  // The assertion IDs already presented, until their assertion expires.
  TCacheRejeuSaml FRejeu{10000};
};

// Creates and decorates the delegation, then asks the factory for the
// WS-Federation client of this kind of client.
class TInstanciateurDelegationWsFed : public TInstanciateurDelegation {
  QL_CLASSE(TInstanciateurDelegationWsFed, TInstanciateurDelegation)
public:
  using TInstanciateurDelegation::TInstanciateurDelegation;
  TRef<IDelegationAuthentification> Instancier(TypeDelegationClient ADelegationClient,
                                               IParametresDelegationAuthentification* AParametres,
                                               IParametresCommunDelegationAuthentification* AParametresCommuns) override;
};

// The controller's: identification by the unique identifier's claim, a
// certificate that serves the service URL, and a TLS keeper on it.
class TInstanciateurDelegationWsFedRoduruziva : public TInstanciateurDelegationWsFed {
  QL_CLASSE(TInstanciateurDelegationWsFedRoduruziva, TInstanciateurDelegationWsFed)
public:
  TInstanciateurDelegationWsFedRoduruziva(IDossierSpecial* ADossierSpecial,
                                          IGestionBaseUtilisateurs* AGestionBaseUtilisateurs);

protected:
  TDelegationAuthentification* CreerDelegation(TypeDelegationClient ADelegationClient,
                                               IParametresDelegationAuthentification* AParametres,
                                               IParametresCommunDelegationAuthentification* AParametresCommuns) override;
  void Decorer(TDelegationAuthentification* ADelegation, IParametresDelegationAuthentification* AParametres) override;

private:
  TRef<IGestionBaseUtilisateurs> GestionBaseUtilisateurs;
};

// The controller's WS-Federation settings: their metadata list the public
// addresses of the secondary HTTP servers too.
class TInstanciateurParametresDelegationWsFedRoduruziva : public TInstanciateurParametresDelegationWsFed {
  QL_CLASSE(TInstanciateurParametresDelegationWsFedRoduruziva, TInstanciateurParametresDelegationWsFed)
public:
  TInstanciateurParametresDelegationWsFedRoduruziva(IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                                    IGestionBaseUtilisateurs* AGestionBaseUtilisateurs);
  TRef<ISourceUrlsService> SourceUrlsSupplementaires() override;

private:
  TRef<IGestionBaseUtilisateurs> GestionBaseUtilisateurs;
};

} // namespace Quorlin
