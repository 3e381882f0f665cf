// The checks of an identity provider's metadata address asked by an
// administration console before it saves SAML or WS-Federation settings:
// the document is fetched by the file-update manager into the data folder,
// read by the protocol's metadata reader, deleted, and the outcome goes back
// to the consoles as a notification under the caller's call identifier.
// One service of each per administration link; the right to manage the
// server is asked of the calling session.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "sessions/delegation/ServicesASAuthentification.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <functional>
#include <vector>

namespace Quorlin {

struct IDossierSpecial;
struct IGestionnaireMiseAjourFichiers;
struct IInterlocuteur;

// Outcome of a check of a WS-Federation provider's metadata: of the record,
// only the login URL and the claims are filled.
struct INotifASIntegrationWsFed : IInterface {
  QL_INTERFACE(INotifASIntegrationWsFed, IInterface, "{61D1EE21-CB38-4689-A431-11E093D66C9B}")
  virtual void SurErreurVerificationMetadata(const TGUID& AIdAppel, const String& AMessage,
                                             TypeStatutContactServeur AServeurWsFedContacte) = 0;
  virtual void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const TypeParamAuthWsFed& AParamAuthWsFed,
                                               TypeStatutContactServeur AServeurWsFedContacte) = 0;
};

// The proxy through which the consoles are told.
class TImplNotifieurASIntegrationWsFed : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifieurASIntegrationWsFed, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override;
};

// What both protocols' services share: the verifications under way, each
// followed by its own subscriber to the file-update manager until its first
// notification.
class TServiceASIntegrationMetadata : public TServiceInvocableAvecSession {
  QL_CLASSE(TServiceASIntegrationMetadata, TServiceInvocableAvecSession)
public:
  TServiceASIntegrationMetadata(TListeProxiesServicesInvocables* AListeProxies,
                                IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                IGestionDelegationDAuthentification* AGestionDelegation,
                                IGestionnaireMiseAjourFichiers* AGestionnaireFichiers, IDossierSpecial* ADossierSpecial,
                                IInterlocuteur* AInterlocuteur);
  ~TServiceASIntegrationMetadata() override;

  // From the file-update manager, for a verification under way.
  void SurReponse(const TGUID& AIdAppel);
  void SurErreur(const TGUID& AIdAppel, const String& AMessage);

  // The verifications under way.
  size_t NombreVerifications() const { return FAbonnements.size(); }

protected:
  // Starts one; the outcome comes later.  An address other than https is
  // refused at once.
  void Verifier(const TGUID& AIdAppel, const String& AUrl);
  // Reads the downloaded file (its path may be empty) and tells the
  // consoles.
  virtual void NotifierReponse(const TGUID& AIdAppel, const String& AChemin) = 0;
  virtual void NotifierErreur(const TGUID& AIdAppel, const String& AMessage) = 0;
  template <class I> TRef<I> Notification() {
    if (!FInterlocuteur || !FInterlocuteur->GetGestionnaireInvocateursMultiplesCS()) return nullptr;
    return FInterlocuteur->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<I>()->Invocateur();
  }
  IGestionDelegationDAuthentification* GestionDelegation() const { return FGestionDelegation.Get(); }

private:
  struct TypeAbonneMaj {
    TGUID IdAppel;
    TRef<INotifMiseAJourFichier> Abonne;
  };
  void SupprimerFichier(const TGUID& AIdAppel, const String& AChemin);
  void Desabonner(const TGUID& AIdAppel);
  static void NotifierSansInterrompre(const std::function<void()>& ANotifier);

  TRef<IGestionDelegationDAuthentification> FGestionDelegation;
  TRef<IGestionnaireMiseAjourFichiers> FGestionnaireFichiers;
  TRef<IDossierSpecial> FDossierSpecial;
  TRef<IInterlocuteur> FInterlocuteur;
  std::vector<TypeAbonneMaj> FAbonnements;
};

class TServiceASIntegrationSaml : public TImplemente<TServiceASIntegrationMetadata, IServiceASIntegrationSaml> {
  QL_CLASSE(TServiceASIntegrationSaml, TServiceASIntegrationMetadata)
public:
  using TImplemente::TImplemente;

  // AIdentifiant and ANom are not used.
  void VerifierUrlMetadata(const TGUID& AIdAppel, const TGUID& AIdentifiant, const String& ANom,
                           const String& AUrl) override;

protected:
  void DeclarerProxies() override;
  void NotifierReponse(const TGUID& AIdAppel, const String& AChemin) override;
  void NotifierErreur(const TGUID& AIdAppel, const String& AMessage) override;
};

class TServiceASIntegrationWsFed : public TImplemente<TServiceASIntegrationMetadata, IServiceASIntegrationWsFed> {
  QL_CLASSE(TServiceASIntegrationWsFed, TServiceASIntegrationMetadata)
public:
  using TImplemente::TImplemente;

  // The metadata of the desktop clients' WS-Federation delegation; empty
  // without one.  The arguments are not used.
  String GetFederationMetadata(const TGUID& AIdentifiant, const String& ANom) override;
  void VerifierUrlMetadata(const TGUID& AIdAppel, const TGUID& AIdentifiant, const String& ANom,
                           const String& AUrl) override;

protected:
  void DeclarerProxies() override;
  void NotifierReponse(const TGUID& AIdAppel, const String& AChemin) override;
  void NotifierErreur(const TGUID& AIdAppel, const String& AMessage) override;
};

} // namespace Quorlin

namespace Quorlin {
QL_SERVICE_INVOCABLE(INotifASIntegrationWsFed,
                     (SurErreurVerificationMetadata, AIdAppel, AMessage, AServeurWsFedContacte),
                     (SurReussiteVerificationMetadata, AIdAppel, AParamAuthWsFed, AServeurWsFedContacte))
} // namespace Quorlin
