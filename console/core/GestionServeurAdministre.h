// The console's session with one administered controller: one per server of
// the server bar.  It carries the server's state with its label and diode,
// reaches the server's services through their proxies, keeps a client-side
// record of the user sessions, remembers the administrator's login (kept
// obfuscated) and tells the login events, and holds the texts shown when the
// server cannot be reached.  The link itself is the signalled session's.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "console/core/EntiteAdministrable.h"
#include "foundation/FabriqueProgression.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Offuscation.h"
#include "security/OffuscationMemoire.h"
#include "sessions/session/NotificationsSessions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace Quorlin {

struct IAttente;
struct IConnecteurServiceCommunication;
struct IDroitAdministrationServeur;
struct IFabriqueInvocateursInterlocuteurs;
struct IGestionSessionsUtilisateurs;
struct IInterlocuteur;
struct INotifieurCSAdministrationApplicatifServeur;
struct INotifieurChangementSession;
struct INotifieurEventImpactantSession;
struct IServiceAdministrationApplicatifServeur;
struct IServiceASAuthentification;
struct IServiceASGestionUtilisateurs;
struct IServiceASOptionsDynamiquesServeur;
class TAction;
class TGestionOptionsDynamiques;
class TGestionServeurAdministre;
class TGestionServeurAdministreSignale;

QL_RESSOURCE(GestionServeurAdministre, RS_Eteint, u"Éteint")
QL_RESSOURCE(GestionServeurAdministre, RS_Inaccessible, u"Injoignable")
QL_RESSOURCE(GestionServeurAdministre, RS_AVerifier, u"À vérifier")
QL_RESSOURCE(GestionServeurAdministre, RS_EtatCertificatRefuse, u"Certificat refusé")
QL_RESSOURCE(GestionServeurAdministre, RS_Arrete, u"Hors service")
QL_RESSOURCE(GestionServeurAdministre, RS_EnService, u"En service")
QL_RESSOURCE(GestionServeurAdministre, RS_ServiceWindowsArrete,
             u"Le service systemd associé à ce serveur est arrêté, vous devez le redémarrer pour pouvoir piloter votre serveur")
QL_RESSOURCE(GestionServeurAdministre, RS_ServeurInaccessible, u"Le contrôleur est injoignable.")
QL_RESSOURCE(GestionServeurAdministre, RS_TitreServeurInaccessible, u"Contrôleur injoignable")
QL_RESSOURCE(GestionServeurAdministre, RS_ListeVerificationsServeurInaccessible,
             u"Veuillez vérifier :\r\nque le serveur est démarré,\r\nque le serveur est administrable à distance,\r\nque votre adresse IP est autorisée sur le serveur,\r\nque cet applicatif est compatible avec le serveur,\r\nles paramètres de connexion\r\nVoir la dernière erreur")
QL_RESSOURCE(GestionServeurAdministre, RS_SaisieLibellesServeur, u"Saisie des libellés du serveur")
QL_RESSOURCE(GestionServeurAdministre, RS_RoduruzivaDesactive, u"Le roduruziva est désactivé")
QL_RESSOURCE(GestionServeurAdministre, RS_ModificationImpossible, u"Modification impossible !")
QL_RESSOURCE(GestionServeurAdministre, RS_LibellesNonEnregistres_S,
             u"Les libellés n'ont pas été enregistrés sur le serveur.\r\n%s\r\nLes libellés vous sont proposés de nouveau tels que vous les avez saisis.")
QL_RESSOURCE(GestionServeurAdministre, RS_FaireConfianceNouveauCertificat, u"Faire confiance au nouveau certificat...")
QL_RESSOURCE(GestionServeurAdministre, RS_ReposerQuestionCertificat, u"Vérifier de nouveau le certificat du serveur...")
QL_RESSOURCE(GestionServeurAdministre, RS_ParametresConnexion, u"Les paramètres de connexion")
QL_RESSOURCE(GestionServeurAdministre, RS_CertificatAVerifier, u"Certificat du serveur à vérifier")
QL_RESSOURCE(GestionServeurAdministre, RS_AttenteReponseCertificat,
             u"La console attend votre réponse : faites-vous confiance au certificat que présente le serveur ?")

// The element of the unreachable page whose hint is the last error; its
// title names the session.
inline constexpr const char16_t* IdentifiantElementErreurConnexion = u"IDErreurConnexion";
// The address of the unreachable page's link to what its refusal allows
// (trusting a renewed certificate, being asked again), followed by the
// session's identifier.
inline constexpr const char16_t* PrefixeLienActionErreurConnexion = u"action-erreur:";

// What the unreachable page offers beside its last error.
enum class TypeActionErreurConnexion : uint8_t { aecAucune, aecNouveauCertificat, aecReposerQuestion };

// The states of an administered server.
inline constexpr uint8_t ESA_NonConnecte = 0;
inline constexpr uint8_t ESA_ServiceInstalle = 1;
inline constexpr uint8_t ESA_Arrete = 2;
inline constexpr uint8_t ESA_EnService = 3;
using TypeEtatServeurAdministre = uint8_t;

// The action groups of the session's actions.
inline constexpr int32_t GroupeActionArreterApplication = 40;
inline constexpr int32_t GroupeActionServiceWindows = 41;
inline constexpr int32_t GroupeActionServeur = 42;

struct IAbonneGestionServeurAdministre : IInterface {
  QL_INTERFACE(IAbonneGestionServeurAdministre, IInterface, "{65E0277A-6D48-46FE-B342-B70512BFBB2E}")
  virtual void SurSignalement(TGestionServeurAdministre* AGestion) = 0;
  virtual void SurChangementEtat(TGestionServeurAdministre* AGestion) = 0;
  virtual void SurModificationLibelles(TGestionServeurAdministre* AGestion) = 0;
};
// Its description is declared once the session's class is complete (below).

struct IAbonneEvenementLoginServeurAdministre : IInterface {
  QL_INTERFACE(IAbonneEvenementLoginServeurAdministre, IInterface, "{09C52222-472F-46F2-9C2A-C4B98436B408}")
  virtual void SurMemorisationLogin(const TypeLoginOffusque& ALoginOffusque) = 0;
  virtual void SurServeurBaseUtilisateursPret() = 0;
  virtual void SurReussiteLogin(const TypeLoginOffusque& ALoginOffusque, const TypeIdSession& AIdSession,
                                uint32_t AIdentUtilisateur) = 0;
  virtual void SurDeLogin(bool ASurVerrouillage) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneEvenementLoginServeurAdministre, (SurMemorisationLogin, ALoginOffusque),
                     (SurServeurBaseUtilisateursPret), (SurReussiteLogin, ALoginOffusque, AIdSession, AIdentUtilisateur),
                     (SurDeLogin, ASurVerrouillage))

struct IGestionServeurAdministre : IInterface {
  QL_INTERFACE(IGestionServeurAdministre, IInterface, "{C3BF25EA-B84B-4C8A-83C9-A40FDB5EC8A8}")
  virtual IInvocateurMultiple<IAbonneGestionServeurAdministre>* GetAbonnesGestionServeurAdministre() = 0;
  virtual std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() = 0;
};

// Builds the connectors of one kind of link to a controller.
struct IFabriqueConnecteursServicesCommunication : IInterface {
  QL_INTERFACE(IFabriqueConnecteursServicesCommunication, IInterface, "{68C680FA-C504-40AF-B5DD-3844A22E9DF0}")
  virtual TRef<IConnecteurServiceCommunication> CreerConnecteur(IAttente* AAttente,
                                                                IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs) = 0;
  // Points an existing connector at this factory's target.
  virtual void ConfigurerConnecteur(IConnecteurServiceCommunication* AConnecteur) = 0;
  virtual bool EstLocal() = 0;
};

// Creates the session of a declared server (owned by the caller).
struct IInstanciateurGestionServeurAdministre : IInterface {
  QL_INTERFACE(IInstanciateurGestionServeurAdministre, IInterface, "{97D1E095-4633-4C89-A165-C0C1B1ED540E}")
  virtual TGestionServeurAdministreSignale* CreerGestionServeurAdministre(
      IFabriqueConnecteursServicesCommunication* AFabriqueConnecteurs, const String& AGUIDDeclaration) = 0;
};

// The lock's side that hears of links: a session is locked when its link
// comes up and unlocked when it goes.
struct IVerrouillageAdminAS : IInterface {
  QL_INTERFACE(IVerrouillageAdminAS, IInterface, "{B3D1402D-C9BE-4E7F-8A4A-C35CD952F8C2}")
  virtual void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrou) = 0;
};

class TGestionServeurAdministre : public TImplemente<TEntiteAdministrable, IGestionServeurAdministre> {
  QL_CLASSE(TGestionServeurAdministre, TEntiteAdministrable)
public:
  // Locked and not linked; the console user's membership of the
  // administrators (root, or the controller's administration group) is
  // read once here.
  TGestionServeurAdministre(IVerrouillageAdministrationAuthentification* AVerrouillage,
                            IGestionTraitementDiffere* AGestionTraitementDiffere,
                            IInformationApplication* AInformationApplicationConsole,
                            bool AProposerCreationSuperAdministrateur, const String& AIcone,
                            const String& AIconeGrande, TypeGenreApplicationQuorlin AGenreApplication,
                            IAttente* AAttente, TypeHorlogeTicks AHorloge = nullptr);
  // The waiting windows hidden and released, the actions freed, the user
  // sessions closed, then the entity's destruction.
  ~TGestionServeurAdministre() override;
  // The pages, ApresConstruction, then the action of the server.
  void AfterConstruction() override;

  // IGestionServeurAdministre
  IInvocateurMultiple<IAbonneGestionServeurAdministre>* GetAbonnesGestionServeurAdministre() override {
    return FAbonnesGestionServeurAdministre.Get();
  }
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override = 0;

  // The identities of the console's user sessions, asked in their order:
  // by default any identity is the server's administrator (added last by
  // the descendants that know better ones).
  virtual void DeclarerInstanciateursSession();
  // The session's own operations, in this order.
  virtual void ApresConstruction() = 0;
  virtual void ActionServeurUpdate() = 0;
  virtual void ActionServeurExecute() = 0;
  // The state to report while linked.
  virtual TypeEtatServeurAdministre GetEtatConnecte() { return ESA_Arrete; }
  virtual TypeEtatServeurAdministre GetEtat() = 0;
  virtual TypeEtatServeurAdministre GetLibelleEtat(String& AImage, String& ALibelle);
  virtual bool ServiceRecense(const TGUID& AGuid) = 0;
  virtual bool TryGetServiceDeGuid(const TGUID& AGuid, TRef<IInterface>& AService) = 0;
  virtual TRef<IInterlocuteur> GetInterlocuteurPourRoles(int32_t ARoles) = 0;

  // TEntiteAdministrable
  // Locking tells SurDeLogin (on lock), ends the user session and forgets
  // the memorised login.
  void SetVerrouille(bool AVerrouille) override;
  bool EstAccessible() override { return !EstInaccessible(); }
  String GetTexteInaccessible() override;

  bool EstInaccessible() { return GetEtat() <= ESA_ServiceInstalle; }
  // What a box says when a command finds the server unreachable: that it
  // is, then why (the last error of its link) and what to check; for this
  // machine's own controller, its stopped service.
  String TexteServeurInaccessible();

  // Raises "Service non recensé {…}" when the server does not offer it.
  TRef<IInterface> GetServiceDeGuid(const TGUID& AGuid);
  template <class I> TRef<I> GetService() { return Supports<I>(GetServiceDeGuid(I::IID)); }
  template <class I> bool TryGetService(TRef<I>& AService) {
    TRef<IInterface> service;
    AService = nullptr;
    if (!TryGetServiceDeGuid(I::IID, service)) return false;
    AService = Supports<I>(service);
    return bool(AService);
  }
  TRef<IServiceAdministrationApplicatifServeur> GetServiceAdministrationApplicatif();
  TRef<IServiceASAuthentification> GetServiceAuthentification();
  bool TryGetServiceAuthentification(TRef<IServiceASAuthentification>& AService);
  TRef<IServiceASGestionUtilisateurs> GetServiceGestionUtilisateurs();
  TRef<IServiceASOptionsDynamiquesServeur> GetServiceOptionsDynamiques();
  // The right of the current user session, when there is one and it holds
  // it.
  bool TryGetDroitAdministrationServeur(TRef<IDroitAdministrationServeur>& ADroit);

  void MemoriserIdentifiants(const String& ALogin, const String& AMotDePasse);
  // A one-shot read: true only when both are there, which are then
  // forgotten.
  bool RecupererIdentifiantsMemorises(String& ALogin, String& AMotDePasse);
  // From the server's notification; the subscribers hear of a change only.
  void SurChangementsLibelles(const String& ANom, const String& ADescriptif);
  // Stops the administered application (every failure swallowed: the link
  // may drop on the way), then locks.
  void ArreterApplication();
  // After a login, the labels dialog, then the server is told of them.
  void SaisirLibelles();

  // The waiting windows the server opens on this console, by identifier.
  void AjouterProgression(const TGUID& AIdentifiant, IProgression* AProgression);
  void RetirerProgression(const TGUID& AIdentifiant);
  bool TryGetProgression(const TGUID& AIdentifiant, TRef<IProgression>& AProgression);
  bool AuMoinsUneProgressionVisible();
  void MasquerProgressions();

  IAttente* Attente() const { return FAttente.Get(); }
  // Set from the link's threads as from the main one; a new text tells
  // the subscribers, from the main loop, that the page must say it.
  String DerniereErreur() const;
  void SetDerniereErreur(const String& AErreur);
  // The link under the last error on the unreachable page, and what it
  // does (nothing by default).
  virtual TypeActionErreurConnexion ActionErreurConnexion() { return TypeActionErreurConnexion::aecAucune; }
  virtual void ExecuterActionErreurConnexion() {}
  // The administrator is being asked whether to trust the server's
  // certificate: the unreachable page says it waits for his answer.
  virtual bool QuestionCertificatEnCours() const { return false; }
  bool ProposerCreationSuperAdministrateur() const { return FProposerCreationSuperAdministrateur; }
  IGestionSessionsUtilisateurs* GestionSessions() const { return FGestionSessions.Get(); }
  const String& CheminCompletExe() const { return FCheminCompletExe; }
  void SetCheminCompletExe(const String& AChemin) { FCheminCompletExe = AChemin; }
  TAction* ActionServeur() const { return FActionServeur.get(); }
  IInformationApplication* InformationApplicationConsole() const { return FInformationApplicationConsole.Get(); }
  IInformationApplication* InformationApplicationServeur() const { return FInformationApplicationServeur.Get(); }
  const TypeLoginOffusque& DernierLogin() const { return FDernierLogin; }
  void SetDernierLogin(const TypeLoginOffusque& ALogin) { FDernierLogin = ALogin; }
  IInvocateurMultiple<IAbonneEvenementLoginServeurAdministre>* AbonnesEvenementLogin() const {
    return FAbonnesEvenementLogin.Get();
  }
  void SetLibelles(const String& ANom, const String& ADescriptif) {
    FNom = ANom;
    FDescriptif = ADescriptif;
  }

protected:
  // The identity of the administered application (Part of the identity is
  // the console's until the server tells its own).
  void SetInformationApplicationServeur(IInformationApplication* AInformation);
  void SetFabriqueProgression(IFabriqueProgressionAsync* AFabrique) { FFabriqueProgression = AFabrique; }
  IFabriqueProgressionAsync* FabriqueProgression() const { return FFabriqueProgression.Get(); }
  void SetNotifieurAdministrationApplicatif(INotifieurCSAdministrationApplicatifServeur* ANotifieur);
  INotifieurCSAdministrationApplicatifServeur* NotifieurAdministrationApplicatif() const;
  // The user session the server gave at login becomes the one this
  // console's calls to it carry.
  void AdopterSessionUtilisateur(const TypeIdSession& AIdSession, uint32_t AIdentUtilisateur);
  void TerminerSessionUtilisateur();
  // A new last error, on the thread that set it.
  virtual void SurNouvelleDerniereErreur() {}

  TypeEtatServeurAdministre FDernierEtat = ESA_NonConnecte;
  TypeLoginOffusque FLoginMemorise;
  TypeMotDePasseOffusque FMotDePasseMemorise;

private:
  TRef<IAttente> FAttente;
  mutable std::mutex FVerrouDerniereErreur;
  String FDerniereErreur;
  bool FProposerCreationSuperAdministrateur;
  TRef<INotifieurChangementSession> FNotifieurChangementSession;
  TRef<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  TRef<IInvocateurMultiple<IAbonneGestionServeurAdministre>> FAbonnesGestionServeurAdministre;
  TRef<IInterface> FNotifieurAdministrationApplicatif;
  TRef<IFabriqueProgressionAsync> FFabriqueProgression;
  std::map<TGUID, TRef<IProgression>> FProgressions;
  String FCheminCompletExe;
  std::unique_ptr<TAction> FActionServeur;
  TRef<IInformationApplication> FInformationApplicationConsole;
  TRef<IInformationApplication> FInformationApplicationServeur;
  TypeLoginOffusque FDernierLogin;
  TRef<IInvocateurMultiple<IAbonneEvenementLoginServeurAdministre>> FAbonnesEvenementLogin;
  TypeIdSession FIdSessionUtilisateur{};
};

QL_SERVICE_INVOCABLE(IAbonneGestionServeurAdministre, (SurSignalement, AGestion), (SurChangementEtat, AGestion),
                     (SurModificationLibelles, AGestion))

// The controller the console works with is not reachable.
class ERoduruzivaDeconnecte : public Exception {
  QL_CLASSE(ERoduruzivaDeconnecte, Exception)
public:
  using Exception::Exception;
};

// An interlocutor of the controller (role 8) is registered here, or is among
// those connected to the one of role 4.
bool RoduruzivaActif();
// "Le roduruziva est désactivé", captioned "Modification impossible !".
void AfficherErreurRoduruzivaDeconnecte();
bool VerifierRoduruzivaActif();

// The lines of a connection's error from AErreur's line ADebut on, as HTML,
// a block a line: a thumbprint whole on a line of its own after its name,
// to be compared with openssl's; a command to type whole on its line, never
// wrapped at its hyphens.
String LignesErreurConnexionEnHtml(const String& AErreur, size_t ADebut);
// The hint of the red "Voir la dernière erreur": AErreur as HTML, wide
// enough for a thumbprint or the command on one line.
String BulleErreurConnexion(const String& AErreur);

// The two sizes of the console's main screens at 96 dpi, scaled to APixelsParPouce.
inline constexpr int32_t LargeurEcranPrincipalMin96 = 750;
inline constexpr int32_t LargeurEcranPrincipalMax96 = 1110;
int32_t TailleEcranPrincipal(int32_t AValeur96, int32_t APixelsParPouce);

} // namespace Quorlin
