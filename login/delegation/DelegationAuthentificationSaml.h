// The controller as a SAML 2.0 service provider for one configured
// delegation: it builds the AuthnRequest the rich client opens in a browser
// (HTTP-Redirect encoding), remembers the request's ID for ten minutes, and
// reads the Response the provider posted back only once it is proven: signed
// by the provider's metadata keys, issued by it, for our entity id and one of
// our service addresses, in answer to a request of ours not yet answered,
// never seen before.  Its instantiator adds the identification chain and
// checks the certificate the TLS tunnel runs on.
#pragma once

#include "login/delegation/DelegationAuthentificationCas.h"  // TProtocoleAuthentification
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/saml/LectureJetonSaml.h"

#include <map>
#include <memory>

namespace Quorlin {

struct IGestionBaseUtilisateurs;

QL_RESSOURCE(DelegationAuthentificationSaml, RS_AdresseConfigurationVide, u"L'adresse de configuration est vide.")
QL_RESSOURCE(DelegationAuthentificationSaml, RS_ServeurSamlIndisponible, u"Le serveur Saml n'est pas disponible.")
QL_RESSOURCE(DelegationAuthentificationSaml, RS_EchecAuthentificationSaml,
             u"Échec de l'authentification avec Saml 2.0.")
QL_RESSOURCE(DelegationAuthentificationSaml, RS_Base64ReponseSaml,
             u"Impossible de faire un Base64Decode de la réponse SAML")
QL_RESSOURCE(DelegationAuthentificationSaml, RS_ExceptionInterpretation_SS,
             u"Exception \"%0:s\" pendant l'interprétation du SecurityToken \"%1:s\"")
QL_RESSOURCE(DelegationAuthentificationSaml, RS_AucuneIdentiteAssertion_S,
             u"Aucune information d'identité n'a été trouvé dans l'assertion %0:s")

inline constexpr const char16_t* KChampReponseSaml = u"SAMLResponse";

struct IDelegationAuthentificationSaml : IDelegationAuthentification {
  QL_INTERFACE(IDelegationAuthentificationSaml, IDelegationAuthentification, "{235B5363-0EFE-4B89-BF14-B311F5E67CE6}")
  virtual String GetUrlService() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  // The address the client opens in a browser; APARAM, when given, travels
  // back in the assertion consumer address.  Each call is a new request.
  virtual String GetUrlAuthentification(const String& AParam = String()) = 0;
  // The assertion of a Base64, raw-DEFLATE SAML protocol message, read
  // without any check.  Raises on any fault.
  virtual TDocumentXml LireMessageSaml(const String& AMessage) = 0;
  // Reads a posted form ("SAMLResponse=…") against this delegation's
  // expectations; never raises for a bad answer.  A Response that names a
  // request still waiting consumes it, accepted or not.
  virtual std::unique_ptr<TResultatAuthentification> LireReponse(const String& AFormulaire) = 0;
};

// Reader of the posted form of a SAML 2.0 Response: against AAttentes and
// with ACertificatChiffrement (nil: only assertions in clear) for encrypted
// assertions.
class TProtocoleAuthentificationSaml20 : public TProtocoleAuthentification {
public:
  TProtocoleAuthentificationSaml20(const TAttentesJetonSaml& AAttentes, ICertificat* ACertificatChiffrement)
      : FAttentes(AAttentes), FCertificatChiffrement(ACertificatChiffrement) {}
  bool PeutTraiterLaRequete(const String& AData) override;
  std::unique_ptr<TResultatAuthentification> RecupererVecteurIdentite(const String& AData,
                                                                      ICustomJournal* AJournal) override;

private:
  const TAttentesJetonSaml& FAttentes;
  TRef<ICertificat> FCertificatChiffrement;
};

class TDelegationAuthentificationSaml
    : public TImplemente<TDelegationAuthentification, IDelegationAuthentificationSaml> {
  QL_CLASSE(TDelegationAuthentificationSaml, TDelegationAuthentification)
public:
  // How long a request waits for its answer, and how many wait at most (the
  // oldest are forgotten first).
  static constexpr int64_t DureeDemandeMs = 10 * 60 * 1000;
  static constexpr size_t MaxDemandesEnAttente = 10000;

  // Raises when the settings have no metadata address or their provider was
  // not reached.  AUrlsSecondaires (nil: none) gives more addresses answers
  // may be posted to.
  TDelegationAuthentificationSaml(IParametresDelegationAuthentificationSaml* AParametres,
                                  IParametresCommunDelegationAuthentification* AParametresCommuns,
                                  ICustomJournal* AJournal, IGestionnaireIdentification* AGestionnaireIdentification,
                                  ISourceUrlsService* AUrlsSecondaires = nullptr,
                                  TypeHorlogeTicks AHorloge = &TickCountMs);

  // IDelegationAuthentification, again for this interface.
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

  String GetUrlService() override { return UrlService; }
  bool GetLoginDirect() override { return LoginDirect; }
  bool GetLoginDirectToutLeTemps() override { return LoginDirectToutLeTemps; }
  String GetUrlAuthentification(const String& AParam = String()) override;
  TDocumentXml LireMessageSaml(const String& AMessage) override;
  std::unique_ptr<TResultatAuthentification> LireReponse(const String& AFormulaire) override;

  // The AuthnRequest, Base64 of its raw DEFLATE; ADemande gets its ID.
  String DemandeAuthentification(const String& ADestination, const String& AUrlRetour, String& ADemande);
  const String& GetEntityId() const { return EntityId; }
  // What answers are checked against now (the requests still waiting).
  TAttentesJetonSaml Attentes();
  // For tests: the wall clock of IssueInstant and of the validity checks,
  // in seconds since 1970 (nullptr: the system clock).
  void SetHorlogeSecondes(std::function<int64_t()> AHorloge) { FHorlogeSecondes = std::move(AHorloge); }

private:
  void Purger();

  TRef<ICustomJournal> Journal;
  String EntityId;
  String UrlSso;
  String UrlService;
  bool LoginDirect = false;
  bool LoginDirectToutLeTemps = false;
  TRef<IGestionnaireIdentification> GestionnaireIdentification;

  String Emetteur;
  TClesVerificationXml CertificatsSignature;
  TRef<ISourceUrlsService> UrlsSecondaires;
  TypeHorlogeTicks FHorloge;
  std::function<int64_t()> FHorlogeSecondes;
  struct TypeDemandeEnAttente {
    int64_t Expiration;
    String UrlRetour;  // the assertion consumer address it named
  };
  std::map<String, TypeDemandeEnAttente> FDemandes;  // by request ID
  TCacheRejeuSaml FRejeu;
};

class TInstanciateurDelegationSamlRoduruziva : public TInstanciateurDelegation {
  QL_CLASSE(TInstanciateurDelegationSamlRoduruziva, TInstanciateurDelegation)
public:
  TInstanciateurDelegationSamlRoduruziva(IDossierSpecial* ADossierSpecial,
                                         IGestionBaseUtilisateurs* AGestionBaseUtilisateurs);

protected:
  TDelegationAuthentification* CreerDelegation(TypeDelegationClient ADelegationClient,
                                               IParametresDelegationAuthentification* AParametres,
                                               IParametresCommunDelegationAuthentification* AParametresCommuns) override;
  // The certificate decoration only: the SAML login service keeps its own
  // TLS contexts.
  void Decorer(TDelegationAuthentification* ADelegation, IParametresDelegationAuthentification* AParametres) override;

private:
  TRef<IGestionBaseUtilisateurs> GestionBaseUtilisateurs;
};

// SAML settings whose metadata also list the secondary HTTP servers' addresses.
class TInstanciateurParametresDelegationSamlRoduruziva : public TInstanciateurParametresDelegationSaml {
  QL_CLASSE(TInstanciateurParametresDelegationSamlRoduruziva, TInstanciateurParametresDelegationSaml)
public:
  TInstanciateurParametresDelegationSamlRoduruziva(IGenreEspaceAdaptateur* AAdaptateurEspaces,
                                                   IGestionBaseUtilisateurs* AGestionBaseUtilisateurs);
  TRef<ISourceUrlsService> SourceUrlsSupplementaires() override;

private:
  TRef<IGestionBaseUtilisateurs> GestionBaseUtilisateurs;
};

} // namespace Quorlin
