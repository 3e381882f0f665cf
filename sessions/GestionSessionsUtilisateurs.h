// The controller's one manager of user sessions: it makes them, keeps the
// active ones by identifier, chooses the session of the code now running,
// freezes a closed client session under its reconnection token so that a
// client that comes back within the purge delay gets it again, and purges
// the frozen ones afterwards.
//
// Calls come from several threads: the current session is the calling
// thread's own (so is a close waiting for the next change of it), and one
// mutex guards the maps and every change of them.  The call path (find a
// session by identifier, make it current, put the previous one back) writes
// only to its own thread's slot: the lookup takes no lock, and the slot
// borrows the active map's reference instead of counting one of its own, so
// that calls on other threads never share a cache line that is written.  A
// change that takes a session out of the active map waits for the lookups
// then running, and gives a reference of their own to the slots that still
// borrow it.  Sessions are told (invalidated, revalidated) and the hooks are
// called outside the locks.
#pragma once

#include "application/TachePlanifiee.h"
#include "database/bases/BaseXiAvecSession.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "foundation/Temps.h"
#include "sessions/CrochetsSessions.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"

#include <array>
#include <atomic>
#include <deque>
#include <map>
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

namespace GestionSessionsDetail {
// Plain values, so that nothing runs when a thread ends: the holder the
// thread used last, and its slot there.
extern thread_local constinit uint64_t GSerieEnCache;
extern thread_local constinit void* GEmplacementEnCache;
} // namespace GestionSessionsDetail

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

private:
  // The manager's call path works on the slots themselves.
  friend class TGestionSessionsUtilisateurs;

  // A thread's slot, its words on a cache line of their own: the slots of
  // threads on other cores are never in the same line.  Its thread alone
  // writes the words, with plain stores; a change of the active map that
  // takes out a session the slot borrows leaves it a reference instead,
  // which the thread lets go after its next change of session.
  struct alignas(64) TEmplacement {
    TEmplacement() = default;
    TEmplacement(const TEmplacement&) = delete;
    TEmplacement& operator=(const TEmplacement&) = delete;
    ~TEmplacement();
    ISessionUtilisateur* Session() const;
    // Lets go of the references left that neither word holds any more.
    void ReprendreDepot();

    // The current session; bit 0 set when the slot holds a reference to
    // it, clear when it borrows the active map's.
    std::atomic<uintptr_t> Courante{0};
    // In the same form, the session a change leaves, until the change is
    // through.
    std::atomic<uintptr_t> Quittee{0};
    // Odd while the thread looks the active map up.
    std::atomic<uint64_t> Lectures{0};
    std::atomic<bool> DepotPresent{false};
    std::mutex VerrouDepot;
    std::vector<TRef<ISessionUtilisateur>> Depot;
  };
  TEmplacement* EmplacementDuThread() {
    if (GestionSessionsDetail::GSerieEnCache == FSerie)
      return static_cast<TEmplacement*>(GestionSessionsDetail::GEmplacementEnCache);
    return TrouverEmplacement();
  }
  // The thread's current session without a reference taken: it stays
  // while the thread does not change it.
  ISessionUtilisateur* SessionCouranteDuThread() { return EmplacementDuThread()->Session(); }

  // A lookup of the active map by the calling thread.  What it finds stays
  // until the section ends, and afterwards as long as the thread's slot
  // holds it.
  class TSectionLecture {
  public:
    explicit TSectionLecture(TEmplacement* AEmplacement);
    ~TSectionLecture() { Terminer(); }
    TSectionLecture(const TSectionLecture&) = delete;
    TSectionLecture& operator=(const TSectionLecture&) = delete;
    // Before the object goes, once what was found is in the slot.
    void Terminer() {
      if (!FEmplacement) return;
      FEmplacement->Lectures.store(FNumero + 1, std::memory_order_release);
      FEmplacement = nullptr;
    }

  private:
    TEmplacement* FEmplacement;
    uint64_t FNumero;
  };

  // One change of the calling thread's current session.  With AGarder, the
  // session it leaves stays alive until the object goes, so that the change
  // may still tell it and empty it: counted when the slot counted it,
  // otherwise kept in the slot's second word, which a change of the active
  // map counts like the first.
  class TChangement {
  public:
    // ACompter: the slot takes a reference to ASession.  Otherwise it
    // borrows the active map's, which only a session found within the
    // running read section may do.
    TChangement(TEmplacement* AEmplacement, ISessionUtilisateur* ASession, bool ACompter, bool AGarder);
    ~TChangement();
    TChangement(const TChangement&) = delete;
    TChangement& operator=(const TChangement&) = delete;
    // Nil unless kept.
    ISessionUtilisateur* Precedente() const { return FPrecedente; }

  private:
    void Garder(uintptr_t AEmpruntee);

    TEmplacement* FEmplacement;
    ISessionUtilisateur* FPrecedente = nullptr;
    // The references this change gives back when it ends: the slot's own to
    // the session it left, and one taken here to keep it.
    ISessionUtilisateur* FComptee = nullptr;
    bool FGardee = false;
    bool FQuitteeEnPlace = false;
  };

  // For a change of the active map, once the entries it took out are out of
  // reach of new lookups: returns when no lookup that may still see them
  // runs.
  void AttendreLectures();
  // Every slot that may still borrow ASession gets a reference of its own;
  // the caller still holds one.
  void CompterEmprunts(ISessionUtilisateur* ASession);
  TEmplacement* TrouverEmplacement();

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
  void TerminerSessionsUtilisateur(uint32_t AIdentUtilisateur, uint8_t AGenres, const String& ARaison) override;
  void TerminerSession(const TGUID& AIdSession, const String& ARaison) override;
  String RaisonFinSession(const TGUID& AIdSession) override;
  // How many closings' reasons are kept, the oldest forgotten first.
  static constexpr size_t NombreMaxRaisonsFin = 4096;
  ISessionUtilisateur* ActiverSession(const TGUID& AIdSession, bool AExigee) override;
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
  // AInformations goes under AGuidInformations before the session is
  // registered: a lookup on another thread may find it from then on.
  TRef<TSessionUtilisateur> CreerEtEnregistrerSession(TypeGenreSession AGenre, const TGUID& AIdSession,
                                                      const TGUID& AJeton, const TGUID& AIdInterlocuteur,
                                                      IInterlocuteur* AInterlocuteur,
                                                      const TypeInfosQuiSession& AInfosQui, bool AClientLocal,
                                                      bool ARendreCourante, uint32_t ADonneeCreation,
                                                      const TGUID& AGuidInformations, IInterface* AInformations);
  void FermerSessionDeInterlocuteur(ISessionUtilisateur* ASession, const TGUID& AIdInterlocuteur,
                                    IInterlocuteur* AInterlocuteur, bool ADefinitive);
  // The active sessions of those kinds that pass ATest, copied under the lock.
  template <class F>
  std::vector<TRef<ISessionUtilisateur>> Collecter(F ATest);
  void Surveiller(const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur, const String& AInfo);
  TGUID IdSessionClientLocale();
  void EntrerSection(TypeContexteImpersonnalisation& AContexte, ISessionUtilisateur* ASession);
  TRef<ICrochetNotificationsSessions> Notifications() {
    return FNotificationsDefinies.load(std::memory_order_acquire) ? NotificationsSousVerrou() : nullptr;
  }
  TRef<ICrochetNotificationsSessions> NotificationsSousVerrou();
  // The active session of that identifier with a reference taken; the null
  // identifier finds the applicative one.
  TRef<ISessionUtilisateur> Active(const TGUID& AIdSession);
  // The active session of that identifier becomes current, found or not
  // when AMemeAbsente, else only when found; gives it or nil.
  ISessionUtilisateur* BasculerVersActive(const TGUID& AIdSession, bool AMemeAbsente, int32_t ANiveau);
  // What a change of current session does once the slot holds the new one;
  // APrecedente is kept by the change when ATraceur or ANiveau >= 0.
  void AcheverChangement(ISessionUtilisateur* APrecedente, ISessionUtilisateur* ASession, int32_t ANiveau,
                         ICrochetTraceSessions* ATraceur);
  // The thread's session whose close was asked, unless it is ANouvelle.
  void FermerSessionEnAttente(ISessionUtilisateur* ANouvelle);

  TRef<IInformationApplication> FInformationApplication;
  TRef<IGestionSessionCourante> FSessionCourante;
  // The same when it is this unit's holder: the call path swaps the current
  // session there without taking and dropping references.
  TGestionSessionCourante* FSessionCouranteLocale;
  // Whose slots count the lookups of the active map: the holder when it is
  // this unit's, else one of the manager's own.
  TRef<TGestionSessionCourante> FLecteurs;
  TRef<INotifieurEventImpactantSession> FNotifieurImpact;
  TRef<IGestionDeconnexions> FDeconnexions;
  TRef<ICrochetNotificationsSessions> FNotifications;
  TypeHorlogeTicks FHorloge;
  int64_t FDelaiPurge;
  String FNomCompletPosteLocal;

  // The active sessions by identifier, holding a reference to each.
  // Changed only under the manager's mutex, which therefore reads them
  // without more.  A lookup without that mutex runs inside a read section
  // of its thread: the entries are linked lists that a change never alters
  // but for the links, and an entry a change takes out is freed (and its
  // session let go) only once the lookups that may still see it are over.
  class TSessionsActives {
  public:
    explicit TSessionsActives(TGestionSessionCourante& ALecteurs);
    ~TSessionsActives();
    TSessionsActives(const TSessionsActives&) = delete;
    TSessionsActives& operator=(const TSessionsActives&) = delete;
    // Inside a read section of the calling thread, or under the manager's
    // mutex.
    ISessionUtilisateur* Chercher(const TGUID& AId) const;
    // The rest under the manager's mutex.
    // ASession under AId; returns the session it replaces, if any.
    TRef<ISessionUtilisateur> Poser(const TGUID& AId, ISessionUtilisateur* ASession);
    // Takes AId out when it holds ASession; true when it did.
    bool RetirerSi(const TGUID& AId, ISessionUtilisateur* ASession);
    // Takes them all out.
    std::vector<TRef<ISessionUtilisateur>> Extraire();
    size_t Taille() const { return FTaille; }
    template <class F> void PourChacune(F AAction) const {
      const TTable& table = *FTable.load(std::memory_order_relaxed);
      for (size_t i = 0; i < table.NbSeaux(); ++i)
        for (TEntree* e = table.Seaux[i].load(std::memory_order_relaxed); e;
             e = e->Suivante.load(std::memory_order_relaxed))
          AAction(e->Session);
    }

  private:
    // Immutable once linked, but for the link to the next one.
    struct TEntree {
      TGUID Id;
      ISessionUtilisateur* Session;  // counted
      std::atomic<TEntree*> Suivante{nullptr};
    };
    struct TTable {
      explicit TTable(unsigned ABits);
      size_t NbSeaux() const { return size_t(1) << Bits; }
      std::atomic<TEntree*>& Seau(const TGUID& AId) const;
      unsigned Bits;
      std::unique_ptr<std::atomic<TEntree*>[]> Seaux;
    };
    // Once the entries a change took out are out of reach of new lookups:
    // frees them, and hands their sessions back counted.
    std::vector<TRef<ISessionUtilisateur>> Liberer(std::vector<TEntree*> AEntrees);
    void Agrandir();

    TGestionSessionCourante& FLecteurs;
    std::atomic<TTable*> FTable;
    size_t FTaille = 0;
  };

  std::mutex FVerrou;
  std::vector<TRef<IInstanciateurQui>> FInstanciateurs;
  std::vector<TRef<IRemplisseurSessionUtilisateur>> FRemplisseurs;
  TSessionsActives FActives;
  std::unordered_map<TypeCleSessionGelee, TRef<ISessionUtilisateur>, THacheurCleSessionGelee> FGelees;
  TGUID FIdSessionClientLocale;
  // What ended the sessions closed with a reason, by identifier, and their
  // order of closing.
  std::map<TGUID, String> FRaisonsFin;
  std::deque<TGUID> FOrdreRaisonsFin;
  void NoterRaisonFin(const TGUID& AIdSession, const String& ARaison);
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
