// The controller's CAS client for one configured CAS delegation: the
// delegation object chooses how tickets are validated, sends each validation
// to the CAS server on a worker thread, reads the server's answer into an
// identity vector and identifies the user it names; its instantiator builds
// it with its identification chain and its TLS keeper.
#pragma once

#include "login/delegation/ClientCas.h"
#include "login/delegation/DelegationAuthentification.h"
#include "operations/journals/I_CustomJournal.h"
#include "security/ThreadRequeteHttp.h"

#include <memory>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IServiceIdSourceIdentifiant;

QL_RESSOURCE(DelegationAuthentificationCas, RS_EchecAuthentificationCas, u"Échec de l'authentification avec CAS.")
QL_RESSOURCE(DelegationAuthentificationCas, RS_ProblemeConfiguration, u"Problème de configuration.")
QL_RESSOURCE(DelegationAuthentificationCas, RS_FormatErreurCas_S, u"(erreur %0:s)")
QL_RESSOURCE(DelegationAuthentificationCas, RS_UaiManquant,
             u"Le numéro UAI de l'établissement doit être renseigné dans la configuration de l'intégration CAS.")
QL_RESSOURCE(DelegationAuthentificationCas, RS_ValidationTicket_SSDDS,
             u"Validation du ticket [%0:s, %1:s, %2:d, %3:d, %4:s]")
QL_RESSOURCE(DelegationAuthentificationCas, RS_EchecAvantValidation,
             u"Échec avant la validation du ticket CAS : \r\n")
QL_RESSOURCE(DelegationAuthentificationCas, RS_IdentifiantCasIntrouvable,
             u"L'identifiant CAS de l'utilisateur est introuvable")
QL_RESSOURCE(DelegationAuthentificationCas, RS_RejetMotif_S, u"Le serveur CAS a rejeté le ticket CAS pour le motif : %s")
QL_RESSOURCE(DelegationAuthentificationCas, RS_RejetCode_S, u"Le serveur CAS a rejeté le ticket CAS avec le code \"%s\".")
QL_RESSOURCE(DelegationAuthentificationCas, RS_TraceReponse,
             u"Échec de l'authentification avec CAS. Réponse du serveur :\r\n")
QL_RESSOURCE(DelegationAuthentificationCas, RS_TraceSansResponse,
             u"Échec de l'authentification avec CAS. L'élément \"Response\" est introuvable. Réponse du serveur :\r\n")
QL_RESSOURCE(DelegationAuthentificationCas, RS_CertificatObligatoire,
             u"L'utilisation d'un certificat est obligatoire pour utiliser la délégation CAS sur le client lourd")
QL_RESSOURCE(DelegationAuthentificationCas, RS_PeutTraiterLaRequete, u"TProtocoleAuthentificationCAS.PeutTraiterLaRequete")

// Namespace of CAS 2.0 "serviceResponse" documents.
inline constexpr const char16_t* KNamespaceCas2 = u"http://www.yale.edu/tp/cas";
// Largest answer of a CAS server that is read.
inline constexpr uint64_t TailleMaxReponseCas = 1024 * 1024;
// Each of the resolve, connect, send and receive time-outs of a validation.
inline constexpr int32_t DelaiValidationCasMs = 10000;

// The title, "(erreur <code>)", a line break and the message; the failure
// record gets the code, the message and the kind of failure.
TExceptionCas CreerExceptionCas(const String& ATitre, TypeErreurAuthentification ACode, const String& AMessage,
                                TypeJournalisationEchecCASCP& AJournalisationEchec);

// Reader of an identity provider's answer.
class TProtocoleAuthentification {
public:
  virtual ~TProtocoleAuthentification() = default;
  virtual bool PeutTraiterLaRequete(const String& AData) = 0;
  // Never raises for a bad answer: a failure result says what was wrong.
  virtual std::unique_ptr<TResultatAuthentification> RecupererVecteurIdentite(const String& AData,
                                                                              ICustomJournal* AJournal) = 0;
};

// A CAS 2.0 answer, or a SAML 1.1 one (samlValidate) when ASamlAttendu.
class TProtocoleAuthentificationCAS : public TProtocoleAuthentification {
public:
  explicit TProtocoleAuthentificationCAS(bool ASamlAttendu) : FSamlAttendu(ASamlAttendu) {}
  // Raises ENotImplemented.
  bool PeutTraiterLaRequete(const String& AData) override;
  std::unique_ptr<TResultatAuthentification> RecupererVecteurIdentite(const String& AData,
                                                                      ICustomJournal* AJournal) override;
  bool SamlAttendu() const { return FSamlAttendu; }

private:
  bool FSamlAttendu;
};

// Provider of the institution's UAI code.
struct IFournisseurCodeEtablissement : IInterface {
  QL_INTERFACE(IFournisseurCodeEtablissement, IInterface, "{0F7A2C5B-3E91-4D68-B2A4-6C1E8D9F3A57}")
  virtual String GetCodeEtablissement() = 0;
};

struct IDelegationAuthentificationCas : IDelegationAuthentification {
  QL_INTERFACE(IDelegationAuthentificationCas, IDelegationAuthentification, "{A26405EE-D02F-446D-8111-2779BF30AF48}")
  // Starts the validation of one ticket; its answer goes to ANotification,
  // later, on the main thread.  AChemin loses its "methode" parameter.
  virtual void ValiderTicket(String& AChemin, const String& ATicket, INotifEvenementCas* ANotification,
                             const TIdentifiantCasAsync& AIdentifiantAppel,
                             TypeJournalisationEchecCASCP& AJournalisationEchec) = 0;
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  // Owned by the delegation: the reader of the configured method's answers.
  virtual TProtocoleAuthentification* GetProtocoleAuthentification() = 0;
  virtual String GetUrlService() = 0;
  // The reader of the answers of the method a validation used (the
  // configured one when ANomMethode is empty).
  virtual TProtocoleAuthentification* GetProtocolePourMethode(const String& ANomMethode) = 0;
};

// One validation request: sends on its own thread, answers on the main one,
// exactly once.
class TServiceValidationTicket
    : public TImplemente<TServiceRequeteHttpThreadSecondaire, IServiceValidationTicket> {
  QL_CLASSE(TServiceValidationTicket, TServiceRequeteHttpThreadSecondaire)
public:
  TServiceValidationTicket(INotifEvenementCas* ANotification, const TIdentifiantCasAsync& AIdentifiantAppel,
                           const String& ATicket, ISessionsClientsHttp* ASessionsHttp,
                           const TypeJournalisationEchecCASCP& AJournalisationEchec);
  void EnvoyerRequeteValidation(const String& AMethode, const String& AUrl, const TBytes& ARequete,
                                const String& AEntetes) override;

protected:
  void TraiterReponse(const TBytes& AReponse, const String& ATypeMime, const TypeTabEntetesReponse& AEntetesReponse,
                      const Exception* AErreur) override;

private:
  TRef<INotifEvenementCas> Notification;
  TIdentifiantCasAsync IdentifiantAppel;
  String Ticket;
  TypeJournalisationEchecCASCP JournalisationEchec;
  TRef<ISessionsClientsHttp> SessionsHttp;
};

class TDelegationAuthentificationCas
    : public TImplemente<TDelegationAuthentification, IDelegationAuthentificationCas> {
  QL_CLASSE(TDelegationAuthentificationCas, TDelegationAuthentification)
public:
  // Raises TExceptionCas ("13h") when the validation URL names no known
  // method.  AFournisseurCodeEtablissement may be nil.
  TDelegationAuthentificationCas(IParametresDelegationAuthentificationCAS* AParametres,
                                 IGestionnaireIdentification* AGestionnaireIdentification,
                                 ISessionsClientsHttp* ASessionsHttp, ICustomJournal* AJournal,
                                 IFournisseurCodeEtablissement* AFournisseurCodeEtablissement);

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

  void ValiderTicket(String& AChemin, const String& ATicket, INotifEvenementCas* ANotification,
                     const TIdentifiantCasAsync& AIdentifiantAppel,
                     TypeJournalisationEchecCASCP& AJournalisationEchec) override;
  TypeParamAuthCas GetParamAuthCas() override { return ParamAuthCas; }
  TProtocoleAuthentification* GetProtocoleAuthentification() override { return Protocole.get(); }
  String GetUrlService() override { return UrlService; }
  TProtocoleAuthentification* GetProtocolePourMethode(const String& ANomMethode) override;

  IMethodeValidationCas* GetMethodeValidation() const { return MethodeValidation.Get(); }
  // The method named (case ignored), or the configured one for another name.
  TRef<IMethodeValidationCas> MethodeParNom(const String& ANomMethode);

private:
  void ChoisirMethodeValidation();

  TRef<IMethodeValidationCas> MethodeValidation;
  TRef<ISessionsClientsHttp> SessionsHttp;
  TRef<ICustomJournal> Journal;
  std::unique_ptr<TProtocoleAuthentificationCAS> Protocole;
  std::unique_ptr<TProtocoleAuthentificationCAS> ProtocoleAutre;  // the other kind of answers
  bool SamlAttendu = false;
  TRef<IGestionnaireIdentification> GestionnaireIdentification;
  TRef<IFournisseurCodeEtablissement> FournisseurCodeEtablissement;
  String UrlService;
  TypeParamAuthCas ParamAuthCas;
};

class TInstanciateurDelegationCasRoduruziva : public TInstanciateurDelegation {
  QL_CLASSE(TInstanciateurDelegationCasRoduruziva, TInstanciateurDelegation)
public:
  // AServiceIdSource records the CAS identifier of a user found by name; nil:
  // the controller records it itself.
  TInstanciateurDelegationCasRoduruziva(IDossierSpecial* ADossierSpecial,
                                        IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                                        ISessionsClientsHttp* ASessionsHttp,
                                        IServiceIdSourceIdentifiant* AServiceIdSource = nullptr);

protected:
  TDelegationAuthentification* CreerDelegation(TypeDelegationClient ADelegationClient,
                                               IParametresDelegationAuthentification* AParametres,
                                               IParametresCommunDelegationAuthentification* AParametresCommuns) override;
  void Decorer(TDelegationAuthentification* ADelegation, IParametresDelegationAuthentification* AParametres) override;

private:
  TRef<IGestionBaseUtilisateurs> GestionBaseUtilisateurs;
  TRef<ISessionsClientsHttp> SessionsHttp;
  TRef<IServiceIdSourceIdentifiant> ServiceIdSource;
};

} // namespace Quorlin
