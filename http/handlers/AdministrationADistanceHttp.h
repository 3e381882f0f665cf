// The remote administration site over HTTP: the browser console's files and
// the SOAP administration services under one published path.  Every
// request runs in the administrator's session that it names in
// "X-IdSessionAdministrateur"; POST requests without a route of their own
// reach the SOAP handler, GET requests the web console's files.  The
// controller's administration site derives from it, registers its SOAP
// services and adds its own routes.
#pragma once

#include "http/server/GestionServeurHttp.h"

#include <vector>

namespace Quorlin {

struct IAdminJournalEvenement;
struct IClientSvcMaj;
struct IDossierSpecial;
struct IGestionAdministrationADistance;
struct IGestionBaseUtilisateurs;
struct IGestionParametresServiceWebAdmin;
struct IGestionSessionsUtilisateurs;
struct IInformationApplication;
struct IInfosSurveillanceServeur;
struct IListeFournisseurLogStatistiques;
struct IListePersistanceParametresApplicatif;
struct INotifieurMessagesServeur;
struct IPersistanceEmpreinteCertificats;
struct ISessionsClientsHttp;
class IConteneurProjetsHttp;
class ISourcePageConsoleHttp;
class TAbonneServeurHttpAdministrationADistance;
class TTraitementRequeteSoap;
class TTraitementRequeteWsdl;

QL_RESSOURCE(AdministrationADistanceHttp, RS_ConsoleAdministrationArretee,
             u"La console d'administration s'est arretée.")

// The services the site and its SOAP services work with.  Any may be nil
// but the user sessions and the web-administration parameters.
struct TypeExtensionsAdministrationADistanceHttp {
  TypeExtensionsAdministrationADistanceHttp();
  TypeExtensionsAdministrationADistanceHttp(const TypeExtensionsAdministrationADistanceHttp&);
  TypeExtensionsAdministrationADistanceHttp& operator=(const TypeExtensionsAdministrationADistanceHttp&);
  ~TypeExtensionsAdministrationADistanceHttp();

  TRef<IInformationApplication> FInformationApplication;
  TRef<IPersistanceParametresApplicatif> FPersistanceParametres;
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  TRef<IInfosSurveillanceServeur> FSurveillance;
  TRef<IClientSvcMaj> FClientSvcMaj;
  TRef<IGestionAdministrationADistance> FAdministrationADistance;
  TRef<IListePersistanceParametresApplicatif> FListePersistanceParametres;
  TRef<IGestionBaseUtilisateurs> FBaseUtilisateurs;
  TRef<IPersistanceEmpreinteCertificats> FEmpreintesCertificats;
  TRef<ISessionsClientsHttp> FSessionsClientsHttp;
  TRef<IAdminJournalEvenement> FJournalAdmin;
  TRef<IAdministrationJournal> FJournalApplication;
  TRef<IGestionParametresServiceWebAdmin> FGestionParametresServiceWebAdmin;
  TRef<IListeFournisseurLogStatistiques> FListeFournisseursLog;
  TRef<IDossierSpecial> FDossierSpecial;
};

class TAdministrationADistanceHttp : public TGestionServeurHttp {
  QL_CLASSE(TAdministrationADistanceHttp, TGestionServeurHttp)
public:
  // AConteneur and ASourcePages (not owned) must outlive the site: the
  // console's files, and the styles and scripts of its start pages.
  // AUrlDocumentation: the services' namespace, given to every WSDL;
  // AEspaceNomsSoap: the actions' prefix; AServicesSoap: the WSDL names, the
  // first one the SOAP handler's.  Raises when a WSDL resource is missing.
  TAdministrationADistanceHttp(const String& ANom, const TypeExtensionsAdministrationADistanceHttp& AExtensions,
                               const String& ACheminJournaux, INotifieurMessagesServeur* ANotifieurMessages,
                               IConteneurProjetsHttp* AConteneur, ISourcePageConsoleHttp* ASourcePages,
                               const String& AUrlDocumentation, const String& AEspaceNomsSoap,
                               const std::vector<String>& AServicesSoap, IAttente* AAttente = nullptr);
  ~TAdministrationADistanceHttp() override;
  void AfterConstruction() override;

  // Written to the administration journal ("HIST") and posted to the
  // administrators as a server message.
  void SignalerErreur(const String& ATitre, const String& AMessage) override;

  // The public URL written into the WSDL documents; "" (the default) takes
  // it from each request.
  void SetUrlPublique(const String& AUrl);

  TTraitementRequeteSoap* GetTraitementSoap() const;
  const TypeExtensionsAdministrationADistanceHttp& GetExtensions() const { return FExtensions; }

protected:
  void InitialiserJournaux(const String& ACheminJournaux) override;
  void DeclarerTraitements() override;
  void CreerServeur() override;
  void LibererServeur() override;
  // Registers the site's SOAP services with the dispatcher (always document
  // style, elements qualified by the services' namespace).
  virtual void EnregistrerServicesSoap() = 0;

  IConteneurProjetsHttp* GetConteneurProjets() const { return FConteneur; }
  ISourcePageConsoleHttp* GetSourcePages() const { return FSourcePages; }

  TypeExtensionsAdministrationADistanceHttp FExtensions;
  TRef<INotifieurMessagesServeur> FNotifieurMessages;
  TRef<ITraitementRequeteHttp> FTraitementSoap;
  String FUrlDocumentation;
  String FEspaceNomsSoap;
  std::vector<String> FServicesSoap;
  TRef<IAbonneServeurHttp> FAbonne;

private:
  IConteneurProjetsHttp* FConteneur;
  ISourcePageConsoleHttp* FSourcePages;
  std::vector<TRef<TTraitementRequeteWsdl>> FTraitementsWsdl;
};

// Reports the server's failures through the site.
class TAbonneServeurHttpAdministrationADistance : public TImplemente<TObjetInterfacable, IAbonneServeurHttp> {
  QL_CLASSE(TAbonneServeurHttpAdministrationADistance, TObjetInterfacable)
public:
  // The site owns the subscriber and unsubscribes it before going.
  explicit TAbonneServeurHttpAdministrationADistance(TAdministrationADistanceHttp* ASite) : FSite(ASite) {}

  void TraiterFinInitialisation() override {}
  void TraiterTrace(const String&) override {}
  void TraiterErreur(const String& ATexte) override;
  void TraiterArret(int32_t) override {}

private:
  TAdministrationADistanceHttp* FSite;
};

} // namespace Quorlin
