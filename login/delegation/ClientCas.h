// The controller as a CAS client: the three ways of asking a CAS server to
// validate a service ticket ("serviceValidate", "proxyValidate" and
// "samlValidate"), each turning a ticket into one HTTP request handed to a
// sender the caller supplies, and what travels with an asynchronous
// validation until its answer is told.
#pragma once

#include "login/GestionCallbackPasserellesLogin.h"
#include "login/GestionDonneesLogin.h"
#include "login/delegation/TableCP_JournalisationEchecCAS.h"

namespace Quorlin {

struct IServiceValidationTicket : IInterface {
  QL_INTERFACE(IServiceValidationTicket, IInterface, "{74D16019-33FA-4BF7-BB17-8ED244310009}")
  // Sends the request; the answer comes later through INotifEvenementCas.
  virtual void EnvoyerRequeteValidation(const String& AMethode, const String& AUrl, const TBytes& ARequete,
                                        const String& AEntetes) = 0;
};

struct IMethodeValidationCas : IInterface {
  QL_INTERFACE(IMethodeValidationCas, IInterface, "{B17D7CC4-701A-4990-BAAB-856554144222}")
  virtual String GetNomMethode() = 0;
  // Builds the request for the ticket and sends it through AService, once.
  // AChemin: the page asked for, relative to the service URL;
  // AComplementRequete: appended to the query as it stands.
  virtual void Valider(const String& ATicket, const String& AChemin, const String& AComplementRequete,
                       IServiceValidationTicket* AService) = 0;
};

// One asynchronous validation, from the login request to its answer.
struct TIdentifiantCasAsync {
  TGUID IdInterlocuteurLogin{};
  TypeDonneesClientLogin DonneesClientLogin;
  TGUID IdentifiantDelegation{};
  TRef<ICallbackLoginCas> Callback;
  bool PourVerification = false;  // checks a session's user, logs nobody in
  TGUID IdSession{};
  // The method the request used, whose answers the reader must expect.
  String MethodeValidation;
};

struct INotifEvenementCas : IInterface {
  QL_INTERFACE(INotifEvenementCas, IInterface, "{F414FAF4-E861-4870-88D8-E6B43CFE1B54}")
  virtual void SurErreur(const TIdentifiantCasAsync& AIdentifiantAppel, const String& AMessage,
                         const TypeJournalisationEchecCASCP& AJournalisationEchec) = 0;
  // AReponse: the raw body of the CAS server's answer.
  virtual void SurReussite(const TIdentifiantCasAsync& AIdentifiantAppel, const String& ATicketCas,
                           const TBytes& AReponse) = 0;
};

inline constexpr const char16_t* NomMethodeServiceValidate = u"serviceValidate";
inline constexpr const char16_t* NomMethodeProxyValidate = u"proxyValidate";
inline constexpr const char16_t* NomMethodeSamlValidate = u"samlValidate";

class TMethodeValidationCas : public TImplemente<TObjetInterfacable, IMethodeValidationCas> {
  QL_CLASSE(TMethodeValidationCas, TObjetInterfacable)
public:
  String GetNomMethode() override { return Nom; }

  const String& GetUrlServeur() const { return UrlServeur; }
  const String& GetUrlService() const { return UrlService; }
  // The validation URL, the ticket percent-encoded (it comes from the client
  // and must not add query keys); no ticket parameter when it is empty.
  String UrlValidation(const String& ATicket, const String& AChemin, const String& AComplementRequete) const;

protected:
  // A server URL ending with "/" and the method's name (case ignored) loses
  // that ending.
  TMethodeValidationCas(const String& ANom, const String& ADebutRequete, const String& AUrlServeur,
                        const String& AUrlService);

  String Nom;
  String UrlService;
  String UrlServeur;
  String DebutRequete;
};

class TMethodeServiceValidate : public TMethodeValidationCas {
  QL_CLASSE(TMethodeServiceValidate, TMethodeValidationCas)
public:
  TMethodeServiceValidate(const String& AUrlServeur, const String& AUrlService);
  void Valider(const String& ATicket, const String& AChemin, const String& AComplementRequete,
               IServiceValidationTicket* AService) override;
};

class TMethodeProxyValidate : public TMethodeValidationCas {
  QL_CLASSE(TMethodeProxyValidate, TMethodeValidationCas)
public:
  TMethodeProxyValidate(const String& AUrlServeur, const String& AUrlService);
  void Valider(const String& ATicket, const String& AChemin, const String& AComplementRequete,
               IServiceValidationTicket* AService) override;
};

class TMethodeSamlValidate : public TMethodeValidationCas {
  QL_CLASSE(TMethodeSamlValidate, TMethodeValidationCas)
public:
  TMethodeSamlValidate(const String& AUrlServeur, const String& AUrlService);
  void Valider(const String& ATicket, const String& AChemin, const String& AComplementRequete,
               IServiceValidationTicket* AService) override;
  // The SOAP 1.1 envelope of a SAML 1.1 request for the ticket.
  static String Enveloppe(const String& ATicket, const TGUID& ARequestID, const String& AIssueInstant);
};

} // namespace Quorlin
