// The programs' end of the link with the local update service: a local
// socket in message mode, the service's two interfaces called on behalf of
// the program, the program's two small services offered to it, the update
// parameters kept in the settings file, reconnection every 30 s, and the
// stop for update.  Nothing is downloaded, installed or run here: the
// service alone does that.
#pragma once

#include "communication/AbonneInterlocuteurBase.h"
#include "communication/PointDAttacheTubesNommes.h"
#include "common/foundation/GestionArretApp.h"
#include "serialisation/I_Interlocuteur.h"
#include "foundation/I_Attente.h"
#include "operations/update/MajProgrammee.h"
#include "operations/update/TypesSvcMaj.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Quorlin {

struct IPersistanceParametresApplicatif;
struct IConfigClientsHttp;
struct IParametresServicesNT;
class TTimeoutInterlocuteur;
class TInterlocuteurServiceCommunication;

// The first two messages leave through Abandonner as an EAbort. The three whose names end in _S
// carry a %s that Format fills with the folder, the reason for the refusal or the list of fields.
QL_RESSOURCE(ImplClientBasNiveauSvcMaj, ImplClientBasNiveauSvcMaj_RS_SvcMajNonConnecte,
             u"La connexion avec le service de mise à jour n'est pas établie.")
QL_RESSOURCE(ImplClientBasNiveauSvcMaj, ImplClientBasNiveauSvcMaj_RS_SvcMajSansCapaciteMiseAJourMajeure,
             u"Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures.")
QL_RESSOURCE(ImplClientBasNiveauSvcMaj, ImplClientBasNiveauSvcMaj_RS_DossierInaccessible_S,
             u"Le service de mise à jour ne parvient pas à écrire dans le dossier %s.")
QL_RESSOURCE(ImplClientBasNiveauSvcMaj, ImplClientBasNiveauSvcMaj_RS_ServiceNonAutorise_S,
             u"Connexion au service de mise à jour refusée : %s")
QL_RESSOURCE(ImplClientBasNiveauSvcMaj, ImplClientBasNiveauSvcMaj_RS_ParametresIllisibles_S,
             u"Paramètres de mise à jour illisibles, valeurs par défaut reprises : %s")

inline constexpr const char16_t* NomTubeServiceMiseAJour = u"\\\\.\\pipe\\Quorlin\\ServiceMiseAJour\\v1.0";
// Searched among the direct children of the settings root; the first match is the one read and
// written, and it is created when absent.
inline constexpr const char16_t* NomElementParamClientSvcMaj = u"TypeParamClientSvcMajV1";
// The account the update service runs as, besides root: an attribute of
// this element of the settings (a user name or a uid).
inline constexpr const char16_t* NomElementServiceMiseAJour = u"ServiceMiseAJour";
// A non-negative number is read as a uid, other text as an account name.
inline constexpr const char16_t* AttributUtilisateurServiceMiseAJour = u"Utilisateur";
// Serves twice in AttendreConnexionServiceMaj: as the deadline held by the condition and as the
// limit given to Attendre.
inline constexpr int64_t AttenteServiceMajMs = 3000;
// Counted from the last retry, successful or not. The reconnection service checks it on its idle
// turns, so the real gap can be longer.
inline constexpr int64_t DelaiReconnexionSvcMajMs = 30000;

// What the program sees of the link. The requests from ChercherDerniereVersionEx to
// InstallerVersionMajeure need a service that has said it is ready and throw otherwise; the
// accessors and the parameter calls work without one.
struct IClientBasNiveauSvcMaj : IInterface {
  QL_INTERFACE(IClientBasNiveauSvcMaj, IInterface, "{04ACE108-3DF2-4D02-9BFC-D3BAC006B3F0}")
  virtual TRef<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeParamClientSvcMaj GetParam() = 0;
  virtual void SetParam(const TypeParamClientSvcMaj& AParam) = 0;
  // True after the service's PretAServir and not as soon as the socket opens; false again after a
  // break, a stop for update or Arreter.
  virtual bool EstConnecte() = 0;
  virtual bool EstLanceEnModeMaj() = 0;
  virtual TypeVersion GetMeilleureVersion() = 0;
  virtual void SetMeilleureVersion(const TypeVersion& AVersion) = 0;
  virtual bool GetMajProgrammeeActive() = 0;
  virtual void SetMajProgrammeeActive(bool AActive) = 0;
  // Once true it stays true, and the reconnection service then leaves the link closed.
  virtual bool GetArretPourMajDemande() = 0;
  virtual void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) = 0;
  virtual bool VersionDisponible(const TypeVersion& AVersion) = 0;
  virtual void TelechargerVersion(const TypeVersion& AVersion) = 0;
  virtual int32_t NombreAutresClientsDeMemeExecutable() = 0;
  virtual void InstallerVersion(const TypeVersion& AVersion) = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual bool DroitDEcrireDans(const String& AChemin) = 0;
  virtual String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) = 0;
  virtual bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) = 0;
  // This request and InstallerVersionMajeure also need a service that offers
  // IServiceSvcMajMajeure; a working link is not enough.
  virtual String LaVersionEstInstallee(const TypeVersion& AVersion) = 0;
  virtual String InstallerVersionMajeure(const TypeVersion& AVersion) = 0;
  virtual bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) = 0;
  // A second call has no effect. The first can block while it waits for the service, and a service
  // that does not answer raises no error: EstConnecte tells the outcome.
  virtual void Demarrer() = 0;
  // Final for this object: the connector is released, and a later Demarrer returns at once.
  virtual void Arreter() = 0;
  virtual void AttendreConnexionServiceMaj() = 0;
  virtual bool MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp,
                             TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                             TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
  virtual void Abonner(IAbonneClientSvcMaj* AAbonne) = 0;
  virtual void Desabonner(IAbonneClientSvcMaj* AAbonne) = 0;
};

// Who may stand for the update service: root or the configured account,
// with the socket's folder owned by that account and closed to group and
// others.  Empty when the peer may be served, else why not.
String RefusPairServiceMaj(uint32_t AUidPair, const std::string& ACheminSocket, int64_t AUidService);

// The client end of the service's socket: the peer is checked before any
// byte is read; a refused peer is closed and reported once per attempt.
class TPointDAttacheClientSvcMaj : public TPointDAttacheClientTubeNomme {
  QL_CLASSE(TPointDAttacheClientSvcMaj, TPointDAttacheClientTubeNomme)
public:
  using TypeSignalementRefus = std::function<void(const String&)>;
  // ANom serves both the base class and the search for the socket's path. ASignalerRefus may be
  // empty: the peer is then refused without a report.
  TPointDAttacheClientSvcMaj(const String& ANom, int64_t AUidService, TypeSignalementRefus ASignalerRefus);
  bool DecrireCanal(uint64_t ACanal, String& ANomCanal) override;

private:
  String FNomTube;
  // Negative when no account is configured; root is then the only accepted peer.
  int64_t FUidService;
  TypeSignalementRefus FSignalerRefus;
};

// Adds only its attachment point to the generic connector, so the peer check goes with the
// connector when the link is reopened.
class TConnecteurClientSvcMaj : public TConnecteurServiceCommunication {
  QL_CLASSE(TConnecteurClientSvcMaj, TConnecteurServiceCommunication)
public:
  TConnecteurClientSvcMaj(IAttente* AAttente, const String& ANom, IFabriqueInvocateursInterlocuteurs* AFabrique,
                          int64_t AUidService, TPointDAttacheClientSvcMaj::TypeSignalementRefus ASignalerRefus);
};

class TClientBasNiveauSvcMaj;

// Keeps the interlocutor's events out of the client's public interface: the client's private
// SurConnexion and SurDeconnexion are reached through friendship.
class TAbonneSvcMaj : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneSvcMaj, TAbonneInterlocuteurBase)
public:
  explicit TAbonneSvcMaj(TClientBasNiveauSvcMaj* AClient) : FClient(AClient) {}
  void SurConnexion(IInterlocuteur* AInterlocuteur) override;
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override;

private:
  // Not owned; Arreter unsubscribes this object before the client goes.
  TClientBasNiveauSvcMaj* FClient;
};

// The link has three states: closed, open with the proxies fetched by SurConnexion, and ready
// after PretAServir; requests need the third. Derived classes adapt the behaviour through the
// protected virtual methods, while the private ones keep FParam, FInfoMaj and the schedule in
// step.
class TClientBasNiveauSvcMaj : public TImplemente<TObjetInterfacable, IClientBasNiveauSvcMaj> {
  QL_CLASSE(TClientBasNiveauSvcMaj, TObjetInterfacable)
public:
  // Nothing is opened here.  AGestionArret: the application's terminate
  // request; AHorloge: the clocks of the scheduled-update notices and of
  // the reconnection.
  TClientBasNiveauSvcMaj(IInformationApplication* AInformationApplication, IAttente* AAttente,
                         IPersistanceParametresApplicatif* APersistanceParametres,
                         IConfigClientsHttp* AConfigClientsHttp, const TypeParamClientSvcMaj& AParamDefaut,
                         TTimeoutInterlocuteur* ATimeout,
                         IParametresServicesNT* AParametresServiceNT, IGestionArretApp* AGestionArret,
                         THorlogeMajProgrammee AHorloge = THorlogeMajProgrammee::Systeme());
  ~TClientBasNiveauSvcMaj() override;

  TRef<IInformationApplication> GetInformationApplication() override { return FInformationApplication; }
  // A copy: changes to it have no effect until they go back through SetParam.
  TypeParamClientSvcMaj GetParam() override { return FParam; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  bool EstConnecte() override { return FConnecte; }
  bool EstLanceEnModeMaj() override { return FLanceEnModeMaj; }
  TypeVersion GetMeilleureVersion() override { return FMeilleureVersion; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  bool GetMajProgrammeeActive() override { return FMajProgrammeeActive; }
  void SetMajProgrammeeActive(bool AActive) override;
  bool GetArretPourMajDemande() override { return FArretPourMajDemande; }
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const String& AChemin) override;
  String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) override;
  String LaVersionEstInstallee(const TypeVersion& AVersion) override;
  String InstallerVersionMajeure(const TypeVersion& AVersion) override;
  // Goes through the same test as the service's question; false marks a request that comes from
  // the program.
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override { return ArretPossible(false, ARaisonRefus); }
  void Demarrer() override;
  void Arreter() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override;
  void Abonner(IAbonneClientSvcMaj* AAbonne) override;
  void Desabonner(IAbonneClientSvcMaj* AAbonne) override;

  // Passes a change of the HTTP client settings on to the service.
  void ValiderParametresWinhttp();

  // What the service is told about this program.
  const TypeInfoMajSvcMaj& InfoMaj() const { return FInfoMaj; }
  TNotificateurMajProgrammee* Notificateur() const { return FNotificateurMajProgrammee.get(); }
  // Peers refused so far (each also journalled once).
  int32_t NombreRefusService() const { return FNombreRefus.load(); }

  // Served to the service.
  void PretAServir() { FConnecte = true; }
  void NouvelleVersionDisponibleV1(const TypeVersionV1& AVersion);
  // Refreshes the effective options before answering, unlike InfoMaj, which gives the structure as
  // it stands.
  TypeInfoMajSvcMaj GetInfoMaj();
  bool ArretPossiblePourMaj(String& ARaisonRefus);
  void ArretPourMaj(bool& ARelancer);

protected:
  // An override has to call this version to keep the best version and the schedule up to date.
  virtual void SurNouvelleVersionDisponible(const TypeVersion& AVersion);
  virtual void SurProgressionTelechargement(int32_t, int32_t) {}
  // ADemandeDuService is true when the service asks and false when the program does. An override
  // that returns false should fill ARaisonRefus, which goes back to whoever asked.
  virtual bool ArretPossible(bool ADemandeDuService, String& ARaisonRefus);

private:
  friend class TAbonneSvcMaj;
  friend class TNotifClientSvcMaj;
  void LireParametres();
  void EcrireParametres();
  bool CalculerOptionsEffectives();
  void Replanifier();
  void VerifierConnecte();
  void VerifierConnecteMajeure();
  void SurConnexion(IInterlocuteur* AInterlocuteur);
  void SurDeconnexion();
  void SignalerRefus(const String& ARaison);

  // The parameters as chosen and saved. FInfoMaj holds the options reduced to what applies, so the
  // two can differ.
  TypeParamClientSvcMaj FParam;
  uint32_t FIdProcessus = 0;
  bool FLanceEnModeMaj = false;
  TypeInfoMajSvcMaj FInfoMaj;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<IAbonneInterlocuteur> FAbonneInterlocuteur;
  // Filled by SurConnexion and dropped on a break. It can be set while FConnecte is still false,
  // so its presence alone does not mean ready.
  TRef<IServiceSvcMaj> FServiceSvcMaj;
  TRef<IServiceSvcMajMajeure> FServiceSvcMajMajeure;
  bool FConnecte = false;
  bool FArretPourMajDemande = false;
  // Set by SetMeilleureVersion, or raised by a notice when osmDerniereVersion is chosen.
  TypeVersion FMeilleureVersion;
  // Speaks of FMeilleureVersion only, so it is reset when the program sets another version.
  bool FMeilleureVersionDisponible = false;
  TRef<IInformationApplication> FInformationApplication;
  TRef<IAttente> FAttente;
  TRef<IPersistanceParametresApplicatif> FPersistanceParametres;
  TRef<IParametresServicesNT> FParametresServiceNT;
  TRef<IGestionArretApp> FGestionArret;
  std::vector<String> FIdsProduit;
  String FMeilleurIdProduit;
  TRef<IInvocateurMultiple<IAbonneClientSvcMaj>> FInvocateurAbonnes;
  TRef<IConfigClientsHttp> FConfigClientsHttp;
  TRef<IInterface> FAbonneConfigHttp;
  TRef<IServiceQuorlin> FServiceReconnexion;
  // Null after Arreter, which is why Replanifier, MajProgrammee and ArretPossiblePourMaj test it.
  std::unique_ptr<TNotificateurMajProgrammee> FNotificateurMajProgrammee;
  // Main switch of the schedule, off until the program turns it on.
  bool FMajProgrammeeActive = false;
  THorlogeMajProgrammee FHorloge;
  // Index 0 receives the notifications and index 1 the questions; both are cleared once the link
  // is closed.
  TRef<IInterface> FServicesServis[2];
  // Atomic, so the count can be read on a thread other than the one that reports a refusal.
  std::atomic<int32_t> FNombreRefus{0};
};

// The variant without user interface (the controller's).
class TClientBasNiveauSvcMajNonGraphique : public TClientBasNiveauSvcMaj {
  QL_CLASSE(TClientBasNiveauSvcMajNonGraphique, TClientBasNiveauSvcMaj)
public:
  // Takes no timeout argument and supplies a default one; the rest goes to the base class
  // unchanged.
  TClientBasNiveauSvcMajNonGraphique(IInformationApplication* AInformationApplication, IAttente* AAttente,
                                     IPersistanceParametresApplicatif* APersistanceParametres,
                                     IConfigClientsHttp* AConfigClientsHttp, const TypeParamClientSvcMaj& AParamDefaut,
                                     IParametresServicesNT* AParametresServiceNT, IGestionArretApp* AGestionArret,
                                     THorlogeMajProgrammee AHorloge = THorlogeMajProgrammee::Systeme());
};

} // namespace Quorlin
