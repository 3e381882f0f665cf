// The controller's one manager of user sessions: it makes them, keeps the
// active ones by identifier, chooses the session of the code now running,
// freezes a closed client session under its reconnection token so that a
// client that comes back within the purge delay gets it again, and purges
// the frozen ones afterwards.
//
// Calls come from several threads: the current session is the calling
// thread's own (so is a close waiting for the next change of it), and one
// mutex guards the maps and every change of them.  The call path only finds
// one active session by identifier: it takes a lock of its thread's band
// alone, which a change takes for every band, so that calls on other
// threads never wait on it nor share its lock's memory.  Sessions are told
// (invalidated, revalidated) and the hooks are called outside the locks.
#pragma once

#include "application/TachePlanifiee.h"
#include "database/bases/BaseXiAvecSession.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "foundation/Temps.h"
#include "sessions/CrochetsSessions.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Quorlin {

struct IGestionDeconnexions;
struct IInformationApplication;
class TSessionUtilisateur;

QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SessionApplicativeUsurpee,
             u"Erreur interne ! Session applicative usurpée ?")
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SessionUtilisateurInvalide_S, u"Erreur. Session utilisateur %s invalide")
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SessionApplicativeInvalide, u"Erreur. Session applicative invalide")
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_AucunQui, u"Aucun Qui trouvé pour cette session !")
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_AucuneSessionCourante, u"Aucune session courante")
QL_RESSOURCE(GestionSessionsUtilisateurs, GestionSessionsUtilisateurs_RS_DoublonsNonAutorises, u"Doublons non autorisés")

// The current session of each thread.  A thread reaches its own slot
// without a lock once it has found it; a thread that starts never inherits
// the slot of one that ended.
class TGestionSessionCourante : public TImplemente<TObjetInterfacable, IGestionSessionCourante> {
  QL_CLASSE(TGestionSessionCourante, TObjetInterfacable)
public:
  TGestionSessionCourante();
  ~TGestionSessionCourante() override;
  TRef<ISessionUtilisateur> GetSessionCourante() override;
  // Nil: the thread has none.
  void SetSessionCourante(ISessionUtilisateur* ASession) override;
  // The thread's current session without a reference taken: it stays
  // while the thread does not change it.
  ISessionUtilisateur* SessionCouranteDuThread() { return EmplacementDuThread()->Session.Get(); }
  // Makes ASession the thread's current one; gives back the previous one.
  TRef<ISessionUtilisateur> EchangerSessionCourante(ISessionUtilisateur* ASession);

private:
  // Touched by its thread only, on every call, on a cache line of its own:
  // the slots of threads on other cores are never in the same line.
  struct alignas(64) TEmplacement {
    TRef<ISessionUtilisateur> Session;
  };
  TEmplacement* EmplacementDuThread();

  const uint64_t FSerie;
  std::mutex FVerrou;
  std::unordered_map<uint64_t, std::unique_ptr<TEmplacement>> FEmplacements;
};

TRef<IGestionSessionCourante> CreerGestionSessionCourante();

// The SHA-256 of a reconnection token's text: frozen sessions are kept under
// it.
using TypeCleSessionGelee = std::array<uint8_t, 32>;
TypeCleSessionGelee CleSessionGelee(const TGUID& AJeton);

struct THacheurCleSessionGelee {
  size_t operator()(const TypeCleSessionGelee& ACle) const noexcept {
    size_t valeur = 0;
    for (size_t i = 0; i < sizeof(size_t); ++i) valeur = (valeur << 8) | ACle[i];
    return valeur;
  }
};

class TGestionSessionsUtilisateurs : public TImplemente<TObjetInterfacable, IGestionSessionsUtilisateurs> {
  QL_CLASSE(TGestionSessionsUtilisateurs, TObjetInterfacable)
public:
  // A holder of its own when none is given.  ADelaiPurgeMs 0: a closed
  // session is forgotten at once and no purge task runs.  ADeconnexions,
  // when given, tells which clients went away.  AHorloge gives the ticks of
  // freezing and purging.
  TGestionSessionsUtilisateurs(IInformationApplication* AInformationApplication,
                               IGestionSessionCourante* ASessionCourante,
                               INotifieurEventImpactantSession* ANotifieurImpact, int64_t ADelaiPurgeMs,
                               IGestionDeconnexions* ADeconnexions, TypeHorlogeTicks AHorloge = &TickCountMs);
  explicit TGestionSessionsUtilisateurs(IGestionSessionCourante* ASessionCourante = nullptr);
  ~TGestionSessionsUtilisateurs() override;
  void AfterConstruction() override;

  TRef<IGestionSessionCourante> GetAccesseurSessionCourante() override { return FSessionCourante; }
  TRef<ISessionUtilisateur> GetSession(const TGUID& AIdSession) override;
  bool ExisteSession(const TGUID& AIdSession, bool AInclureGelees) override;
  void AjouterInstanciateurQui(IInstanciateurQui* AInstanciateur) override;
  void AjouterRemplisseurSession(IRemplisseurSessionUtilisateur* ARemplisseur) override;
  void Vider() override;
  void CreerSessionApplicative() override;
  TRef<ISessionUtilisateur> CreerSessionClientExecutable(
      uint8_t AProduit, uint8_t AGenreClient, const TypeVersion& AVersion, const String& ANomPoste,
      bool AConnexionDirecte, const TGUID& AIdPasserelle, bool AClientLocal, const TGUID& AIdSession,
      const TGUID& AJeton, const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur, uint8_t AStatutDemande,
      uint8_t AStatut, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateurBasePubliee, uint8_t AProtocole,
      uint8_t AModeLogin, bool ARendreCourante, uint32_t ADonneeCreation) override;
  TRef<ISessionUtilisateur> CreerSessionClientHttp(const TGUID& AIdSession, const TGUID& AIdInterlocuteur,
                                                   IInterlocuteur* AInterlocuteur, uint8_t AStatutDemande,
                                                   uint8_t AStatut, uint8_t AGenreUtilisateur,
                                                   uint32_t AIdentUtilisateur, uint8_t AProtocole, bool ARendreCourante,
                                                   const String& ANomEspace) override;
  TRef<ISessionUtilisateur> CreerSessionApi(const TGUID& AIdSession, uint8_t AGenreUtilisateur,
                                            uint32_t AIdentUtilisateur, IInterface* ADroitsApi) override;
  void FermerSessionCourante() override;
  std::vector<TGUID> FermerSessionsInterlocuteur(const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur,
                                                 const std::vector<TRef<IActionSurSession>>& AActions,
                                                 bool ADefinitive) override;
  void FermerSessionsClientsHttp() override;
  void FermerSessionClient(const TGUID& AIdSession, IInterlocuteur* AInterlocuteur) override;
  void FermerSessionApi(const TGUID& AIdSession) override;
  TRef<ISessionUtilisateur> ActiverSession(const TGUID& AIdSession, bool AExigee) override;
  void ChangerSessionCourante(ISessionUtilisateur* ASession, int32_t ANiveau) override;
  void PartagerJetonSession(const TGUID& AIdInterlocuteurCourant, const TGUID& AIdNouvelInterlocuteur,
                            IInterlocuteur* ANouvelInterlocuteur, const TGUID& AIdSession) override;
  TypeContexteRestaurationSession GetContexteRestauration() override;
  void RestaurerContexte(const TypeContexteRestaurationSession& AContexte) override;
  void ActualiserSessions() override;
  void PurgerSessionsGelees(bool AVieillesSeulement) override;
  void Finaliser() override;
  TypeDecompteSessions GetDecompteSessions() override;
  void LibererSessions() override;
  TRef<ISessionUtilisateur> GetSessionGeleeParJeton(const TBytes& AJetonOffusque) override;
  TRef<ISessionUtilisateur> DegelerSession(const TGUID& AJeton, const TGUID& AIdInterlocuteur,
                                           IInterlocuteur* AInterlocuteur, const TGUID& ANouveauJeton,
                                           const TypeInfosQuiSession& AInfosQui) override;
  TRef<ISessionUtilisateur> CreerCopieSession(ISessionUtilisateur* ASource) override;
  TRef<ISessionUtilisateur> CreerCopieSessionCourante() override;
  TRef<ISessionUtilisateur> ChercherSession(TypeGenreSession AGenre, uint8_t AProduit, uint8_t AGenreApplication,
                                            uint8_t AGenreIndividu, uint32_t AIdentIndividu) override;
  std::vector<TRef<ISessionUtilisateur>> GetSessions(uint8_t AGenres) override;
  std::vector<TypeAffichageSession> GetSessionsAffichage(uint8_t AOptions) override;
  std::vector<TypeDecompteSurveillanceSessions> GetDecompteSurveillanceSessions() override;

  // Forwarded from the base's notifier.
  void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement);
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation& AContexte);
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation& AContexte,
                                                            bool ATolererAbsenceSession);
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte);
  void BasculerSurLaSessionApplicative();

  // A session of the same identifier is closed for good first; a frozen one
  // under the same token is dropped.
  void EnregistrerSession(ISessionUtilisateur* ASession);
  // Closed for good or frozen; the calling thread's current session is only
  // marked, and closed (frozen) at the thread's next change of session.
  void FermerSession(ISessionUtilisateur* ASession, bool ADefinitive);

  // Where the session notifications leave the manager; nil: nowhere.
  void DefinirNotifications(ICrochetNotificationsSessions* ANotifications);
  // The applicative session (null identifier), or nil.
  TRef<ISessionUtilisateur> SessionApplicative();
  int64_t DelaiPurgeMs() const { return FDelaiPurge; }
  // Nil when the delay is 0 or after Finaliser.
  TTachePlanifiee* TachePurge() const { return FTachePurge.Get(); }
  size_t NbSessionsActives();
  size_t NbSessionsGelees();

private:
  TRef<TSessionUtilisateur> CreerSession(TypeGenreSession AGenre, const TGUID& AIdSession, const TGUID& AJeton,
                                         const TGUID& AIdInterlocuteur, const TypeInfosQuiSession& AInfosQui,
                                         std::vector<TRef<IInterface>> AExtensionsCreation, uint32_t ADonneeCreation);
  TRef<TSessionUtilisateur> CreerEtEnregistrerSession(TypeGenreSession AGenre, const TGUID& AIdSession,
                                                      const TGUID& AJeton, const TGUID& AIdInterlocuteur,
                                                      IInterlocuteur* AInterlocuteur,
                                                      const TypeInfosQuiSession& AInfosQui, bool AClientLocal,
                                                      bool ARendreCourante, uint32_t ADonneeCreation);
  void FermerSessionDeInterlocuteur(ISessionUtilisateur* ASession, const TGUID& AIdInterlocuteur,
                                    IInterlocuteur* AInterlocuteur, bool ADefinitive);
  // The active sessions of those kinds that pass ATest, copied under the lock.
  template <class F>
  std::vector<TRef<ISessionUtilisateur>> Collecter(F ATest);
  void Surveiller(const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur, const String& AInfo);
  TGUID IdSessionClientLocale();
  void EntrerSection(TypeContexteImpersonnalisation& AContexte, ISessionUtilisateur* ASession);
  TRef<ICrochetNotificationsSessions> Notifications();

  TRef<IInformationApplication> FInformationApplication;
  TRef<IGestionSessionCourante> FSessionCourante;
  // The same when it is this unit's holder: the call path swaps the current
  // session there without taking and dropping references.
  TGestionSessionCourante* FSessionCouranteLocale;
  TRef<INotifieurEventImpactantSession> FNotifieurImpact;
  TRef<IGestionDeconnexions> FDeconnexions;
  TRef<ICrochetNotificationsSessions> FNotifications;
  TypeHorlogeTicks FHorloge;
  int64_t FDelaiPurge;
  String FNomCompletPosteLocal;

  // The active sessions by identifier.  Changed only under the manager's
  // mutex, which therefore reads them without more; a lookup without that
  // mutex takes the lock of its thread's band, a change those of all.
  class TSessionsActives {
  public:
    // Without the manager's mutex.
    TRef<ISessionUtilisateur> Chercher(const TGUID& AId) const;
    // Under the manager's mutex.
    ISessionUtilisateur* Trouver(const TGUID& AId) const;
    // ASession under AId; returns the session it replaces, if any.
    TRef<ISessionUtilisateur> Poser(const TGUID& AId, ISessionUtilisateur* ASession);
    // Takes AId out when it holds ASession; true when it did.
    bool RetirerSi(const TGUID& AId, ISessionUtilisateur* ASession);
    // Takes them all out.
    std::vector<TRef<ISessionUtilisateur>> Extraire();
    size_t Taille() const { return FSessions.size(); }
    template <class F> void PourChacune(F AAction) const {
      for (const auto& [id, session] : FSessions) AAction(session.Get());
    }

  private:
    static constexpr size_t NombreBandes = 16;
    struct alignas(64) TBande {
      std::mutex Verrou;
    };
    // Every band's lock, for a change.
    class TChangement {
    public:
      explicit TChangement(TSessionsActives& ASessions);
      ~TChangement();
      TChangement(const TChangement&) = delete;
      TChangement& operator=(const TChangement&) = delete;

    private:
      TSessionsActives& FSessions;
    };

    std::unordered_map<TGUID, TRef<ISessionUtilisateur>> FSessions;
    mutable std::array<TBande, NombreBandes> FBandes;
  };

  std::mutex FVerrou;
  std::vector<TRef<IInstanciateurQui>> FInstanciateurs;
  std::vector<TRef<IRemplisseurSessionUtilisateur>> FRemplisseurs;
  TSessionsActives FActives;
  std::unordered_map<TypeCleSessionGelee, TRef<ISessionUtilisateur>, THacheurCleSessionGelee> FGelees;
  TGUID FIdSessionClientLocale;
  // Per thread: its current session, whose close was asked.
  std::unordered_map<std::thread::id, TRef<ISessionUtilisateur>> FSessionsAFermer;
  // Read without the lock on every change of current session.
  std::atomic<bool> FFermeturesEnAttente{false};
  std::atomic<bool> FNotificationsDefinies{false};

  TRef<INotifImpactSessionsUtilisateur> FAbonneImpact;
  TRef<IInterface> FAbonneDeconnexions;
  TRef<TTachePlanifiee> FTachePurge;
};

} // namespace Quorlin
