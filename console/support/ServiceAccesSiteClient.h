// Access to the maker's customer site already signed in: the console posts
// an XML description of the customer, signed by a token header, and the
// service answers with a single-use sign-in link, opened in the browser, or
// with an error, shown.  The exchange runs on a request thread; the answer
// is handled on the main thread.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/Version.h"
#include "platform/rtl/ChaineRessource.h"
#include "security/ThreadRequeteHttp.h"

namespace Quorlin {

struct ISessionsClientsHttp;

QL_RESSOURCE(ServiceAccesSiteClient, RS_AccederForum, u"Accéder au forum de discussion")
QL_RESSOURCE(ServiceAccesSiteClient, RS_ServiceIndisponible,
             u"Ce service est momentanément indisponible, veuillez réessayer ultérieurement.")
QL_RESSOURCE(ServiceAccesSiteClient, RS_ErreurServeurMessage_SS,
             u"Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le serveur : %s (code = %s).")
QL_RESSOURCE(ServiceAccesSiteClient, RS_ErreurServeurCode_S,
             u"Une erreur inattendue s'est produite sur le serveur (code = %s).")
QL_RESSOURCE(ServiceAccesSiteClient, RS_ServiceForumNonConfigure, u"Le forum de discussion n'est pas configuré.")
QL_RESSOURCE(ServiceAccesSiteClient, RS_LienNonHttps_S, u"Lien refusé : seul https est accepté (%s).")

struct IExploitantReponseAccesSiteClient : IInterface {
  QL_INTERFACE(IExploitantReponseAccesSiteClient, IInterface, "{6E0C3B7A-41D2-4F5B-9A8E-2C7D1B5F3A90}")
  virtual void OuvrirUrl(const String& AUrl) = 0;
  virtual void AfficherErreur(const String& ATitre, const String& AMessage) = 0;
};

// The console's: the link to the desktop's opener when it is https, the
// error in a message box.
class TExploitationReponseAccesSiteClientGraphique
    : public TImplemente<TObjetInterfacable, IExploitantReponseAccesSiteClient> {
  QL_CLASSE(TExploitationReponseAccesSiteClientGraphique, TObjetInterfacable)
public:
  void OuvrirUrl(const String& AUrl) override;
  void AfficherErreur(const String& ATitre, const String& AMessage) override;
};

// The request document: the customer, distribution country, language,
// product and version, and what the caller asks for besides.
class TSerialisateurXML {
public:
  TSerialisateurXML(const String& ANumeroClient, const String& APaysDistribution, const String& AProduit,
                    const TypeVersion& AVersion, bool AAvecEstAdmin, bool AEstAdmin, const String& APageCible,
                    bool AAvecInfosPersonnelles, const String& ANom, const String& APrenom, const String& AEmail);
  // UTF-8, no byte-order mark, no indentation.
  const TBytes& Contenu() const { return FContenu; }

private:
  TBytes FContenu;
};

// Upper-case hexadecimal SHA-256 of the body followed by the secret.
String JetonAccesSiteClient(const TBytes& ACorps, const TBytes& ASecret);

class TServiceAccesSiteClient_Base : public TServiceRequeteHttpThreadSecondaire {
  QL_CLASSE(TServiceAccesSiteClient_Base, TServiceRequeteHttpThreadSecondaire)
public:
  TServiceAccesSiteClient_Base(ISessionsClientsHttp* ASessionsHttp, IExploitantReponseAccesSiteClient* AExploitant);

  // The answer, on the main thread: AErreur is the transport failure or
  // the refused status, nil on success.
  void TraiterReponse(const TBytes& AReponse, const String& ATypeMime, const TypeTabEntetesReponse& AEntetes,
                      const Exception* AErreur) override;
  virtual String GetTitre() = 0;

protected:
  // Signs the body with the forum's secret and starts the request; without
  // an endpoint or a secret the handler is told the service is not configured.
  void EnvoyerRequete(const TBytes& ACorps, const String& AUrl);

  TRef<ISessionsClientsHttp> FSessionsHttp;
  TRef<IExploitantReponseAccesSiteClient> FExploitant;
};

class TServiceDemandeAccesForum : public TServiceAccesSiteClient_Base {
  QL_CLASSE(TServiceDemandeAccesForum, TServiceAccesSiteClient_Base)
public:
  using TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base;
  String GetTitre() override { return Res(RS_AccederForum); }
  // APaysDistribution: the two-letter code ("IT" takes the Italian forum).
  void DemanderAcces(const String& ANumeroClient, const String& APaysDistribution, const String& AProduit,
                     const TypeVersion& AVersion, bool AEstAdmin);
  // The endpoint a request goes to for that country.
  static String UrlForum(const String& APaysDistribution);
  // Its address and its secret known: a request may be sent.
  static bool EstConfigure(const String& APaysDistribution);
};

} // namespace Quorlin
