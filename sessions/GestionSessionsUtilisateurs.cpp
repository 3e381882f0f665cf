/*
 * Keeps the program's user sessions: active ones in a map by identifier, frozen ones in a map by a
 * hash of their reconnection token, and the current one in a slot per thread. Creation builds a
 * session, registers it and may make it current; closing takes it out, invalidates it, then
 * forgets it or freezes it until a thaw or a purge. Lookups of active sessions can run without the
 * manager's lock, inside a per-thread read section; changes of the map are made under that lock
 * and wait for those sections before they free an entry. Notification and trace hooks are called
 * with the lock released.
 */
#include "sessions/GestionSessionsUtilisateurs.h"

#include "communication/GestionDeconnexions.h"
#include "communication/Type_ModeDeLogin.h"
#include "communication/UtilitairesIpHlpApi.h"
#include "common/foundation/InformationApplication.h"
#include "platform/sync/BarriereAsymetrique.h"
#include "security/Hachage.h"
#include "sessions/ImplInformationsSessionApi.h"
#include "sessions/ImplInformationsSessionApplicative.h"
#include "sessions/ImplInformationsSessionClientExecutable.h"
#include "sessions/ImplInformationsSessionClientHttp.h"
#include "sessions/SessionUtilisateur.h"

#include <algorithm>
#include <optional>

namespace Quorlin {

namespace GestionSessionsDetail {

// The %s of the labels that have one receives "#" followed by EmpreinteIdentifiant of the session
// identifier, so the identifier itself does not appear in the surveillance text.
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SurveillanceCreation_S,
             u"pour TGestionSessionsUtilisateurs (suite à une création de la session %s)")
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SurveillanceFermeture_S,
             u"pour TGestionSessionsUtilisateurs suite à la fermeture de la session %s")
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SurveillancePartage_S,
             u"pour TGestionSessionsUtilisateurs (suite au partage du jeton %s)")
QL_RESSOURCE(GestionSessionsUtilisateurs, RS_SurveillanceDegel, u"Dégel de la session")

// The manager's hands on the base's notifier; uncounted, so that the
// manager's own subscription does not keep it alive.
class TAbonneEventImpactantSession : public TImplemente<TObjetInterfacable, INotifImpactSessionsUtilisateur> {
  QL_CLASSE(TAbonneEventImpactantSession, TObjetInterfacable)
public:
  // FGestion is a plain pointer: the manager's destructor unsubscribes this object, since a later
  // event would reach a destroyed manager.
  explicit TAbonneEventImpactantSession(TGestionSessionsUtilisateurs* AGestion) : FGestion(AGestion) {}
  void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) override {
    FGestion->SurEvenementImpactantSessions(AEvenement);
  }
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation& AContexte) override {
    FGestion->EntrerSectionImpersonnalisationEnTantQueApp(AContexte);
  }
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation& AContexte,
                                                            bool ATolererAbsenceSession) override {
    FGestion->EntrerSectionImpersonnalisationEnTantQueClientLocale(AContexte, ATolererAbsenceSession);
  }
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) override {
    FGestion->SortirSectionImpersonnalisation(AContexte);
  }
  void BasculerSurLaSessionApplicative() override { FGestion->BasculerSurLaSessionApplicative(); }

private:
  TGestionSessionsUtilisateurs* FGestion;
};

// A client that went away: its sessions are frozen.  Called on the
// communication thread.
class TAbonneDeconnexions : public TImplemente<TObjetInterfacable, IAbonneDeconnexions> {
  QL_CLASSE(TAbonneDeconnexions, TObjetInterfacable)
public:
  explicit TAbonneDeconnexions(TGestionSessionsUtilisateurs* AGestion) : FGestion(AGestion) {}
  // The empty action list and the false flag make this a temporary close: with a positive purge
  // delay the sessions wait frozen and DegelerSession can bring them back by their token. With a
  // delay of zero they are forgotten at once.
  void SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur) override {
    FGestion->FermerSessionsInterlocuteur(AIdInterlocuteur, AInterlocuteur, {}, false);
  }

private:
  TGestionSessionsUtilisateurs* FGestion;
};

// Created by the manager's AfterConstruction only when the purge delay is positive; with a delay
// of zero nothing is ever frozen, so there would be nothing to purge.
class TTacheAutoPurgeVieillesSessionsGelees : public TTachePlanifiee {
  QL_CLASSE(TTacheAutoPurgeVieillesSessionsGelees, TTachePlanifiee)
public:
  // Runs on the creating thread's loop; the manager frees it before it goes.
  explicit TTacheAutoPurgeVieillesSessionsGelees(TGestionSessionsUtilisateurs* AGestion)
      : TTachePlanifiee(false, true), FGestion(AGestion) {}
  // True limits the purge to the sessions whose delay has run out; Finaliser is the caller that
  // passes false to empty the frozen map.
  void Executer() override { FGestion->PurgerSessionsGelees(true); }

private:
  TGestionSessionsUtilisateurs* FGestion;
};

// The two kinds that belong to a connected party. Application and API sessions fall outside, so a
// disconnection or a close by client identifier leaves them alone.
bool EstSessionClient(TypeGenreSession AGenre) {
  return AGenre == TypeGenreSession::gsClientExecutable || AGenre == TypeGenreSession::gsClientHttp;
}

// The kind without the validity check: the manager also looks at frozen
// and closing sessions.
TypeGenreSession GenreDe(ISessionUtilisateur* ASession) {
  // Only this program's own class offers the raw kind; another implementation of the interface is
  // asked through GetGenreSession.
  if (auto* session = dynamic_cast<TSessionUtilisateur*>(ASession)) return session->GenreSessionBrut();
  return ASession->GetGenreSession();
}

// The session's information extension when it is of interface I.
template <class I> TRef<I> InformationsSessionDe(ISessionUtilisateur* ASession) {
  TGUID guid;
  TRef<IInterface> informations;
  // Null covers two cases that callers do not tell apart: no information extension at all, or one
  // of another interface than I. Each caller tests the result before using it.
  if (!ASession->GetInformationsSession(guid, informations)) return nullptr;
  return Supports<I>(informations);
}

// The application kinds of the connected programs an administrator sees.
bool EstGenreAffiche(uint8_t AGenreApplication) {
  switch (static_cast<TypeGenreApplicationQuorlin>(AGenreApplication)) {
    case TypeGenreApplicationQuorlin::GAQ_Client:
    case TypeGenreApplicationQuorlin::GAQ_ServeurDonnees:
    case TypeGenreApplicationQuorlin::GAQ_Relais:
    case TypeGenreApplicationQuorlin::GAQ_ServeurHttp:
    case TypeGenreApplicationQuorlin::GAQ_ServiceWeb:
    case TypeGenreApplicationQuorlin::GAQ_ClientEchangeData:
      return true;
    // The byte is cast without a range check, so values outside the enumeration end here too and
    // stay hidden.
    default:
      return false;
  }
}

// A new object of the same class as a session's information extension, so
// that a copy never shares the source's; nil for an unknown class.
TRef<IInterface> CopieInformationsSession(IInterface* AInformations) {
  // Each branch rebuilds the object from what its getters return, so a property added to one of
  // these classes must be added to its constructor call here too, or copies will lack it.
  if (auto a = Supports<IInformationsSessionApplicative>(AInformations))
    return TRef<IInformationsSessionApplicative>(
        Nouveau<TInformationsSessionApplicative>(a->GetGenreProduit(), a->GetGenreApplication(), a->GetVersion()));
  if (auto c = Supports<IInformationsSessionClientExecutable>(AInformations))
    return TRef<IInformationsSessionClientExecutable>(Nouveau<TInformationsSessionClientExecutable>(
        c->GetGenreProduit(), c->GetGenreApplication(), c->GetVersion(), c->GetDonneeClient(), c->GetNomPoste(),
        c->GetConnexionDirecte(), c->GetIdentifiantPasserelle()));
  if (auto h = Supports<IInformationsSessionClientHttp>(AInformations))
    return TRef<IInformationsSessionClientHttp>(Nouveau<TInformationsSessionClientHttp>(h->GetNomEspace()));
  if (auto i = Supports<IInformationsSessionApi>(AInformations))
    return TRef<IInformationsSessionApi>(Nouveau<TInformationsSessionApi>(i->GetGenreProduit()));
  // CreerCopieSession then gives the copy no information extension rather than the source's own
  // object.
  return nullptr;
}

// The flag of the sessions of a space's HTTP clients.
constexpr uint8_t ProtocoleSessionEspace = 4;

// Swallows whatever AAppel throws, including types not derived from std::exception. The tracer
// calls go through it after the maps have changed, when an exception would make the caller believe
// that the operation had not taken place.
void AppelerSansEchec(const std::function<void()>& AAppel) {
  try {
    AAppel();
  } catch (...) {
    // A trace line never makes a session operation fail.
  }
}

} // namespace GestionSessionsDetail

using namespace GestionSessionsDetail;

namespace GestionSessionsDetail {

// One counter numbers both the threads and the holders of current sessions. It is incremented
// before use, so the first number given is 1 and 0 can mean "none yet" in the two thread-local
// values below.
std::atomic<uint64_t> GDernierNumero{0};
// A plain value too: the thread's own number.
thread_local uint64_t GNumeroThread = 0;
// Series of the holder whose slot this thread used last. Series are not given twice, so a new
// holder created at the address of a destroyed one cannot be mistaken for it, as it could if
// addresses were compared.
thread_local constinit uint64_t GSerieEnCache = 0;
// Meaningful only while GSerieEnCache equals the series of the holder being asked; the two are
// written together.
thread_local constinit void* GEmplacementEnCache = nullptr;

// Drawn on the thread's first call and kept for its life. A std::thread::id may be reused after a
// thread ends; this number is not, so a new thread cannot inherit the slot, and the current
// session, of a finished one.
uint64_t NumeroDuThread() {
  if (GNumeroThread == 0) GNumeroThread = ++GDernierNumero;
  return GNumeroThread;
}

} // namespace GestionSessionsDetail

namespace GestionSessionsDetail {

// A slot word is a session's address with the lowest bit set when the slot owns a reference to it.
// Alignment leaves that bit free: a session at 0x1000 is stored as 0x1000 when borrowed and 0x1001
// when counted, and SessionDuMot gives 0x1000 for both. An empty slot is 0.
constexpr uintptr_t BitComptee = 1;

ISessionUtilisateur* SessionDuMot(uintptr_t AMot) { return reinterpret_cast<ISessionUtilisateur*>(AMot & ~BitComptee); }

// The slot's reference to what a word held, when it counted it.
TRef<ISessionUtilisateur> ReferenceDuMot(uintptr_t AMot) {
  // A borrowed or empty word gives null, so dropping the result releases nothing. A counted word
  // is adopted without a new count, so dropping the result gives back exactly the reference the
  // slot owned.
  if (!(AMot & BitComptee)) return nullptr;
  return TRef<ISessionUtilisateur>::Adopter(SessionDuMot(AMot));
}

} // namespace GestionSessionsDetail

// Both results are temporaries that die at the end of their statement, which is what releases the
// references. Borrowed words are left alone, since the active map or the deposit holds the count
// for them.
TGestionSessionCourante::TEmplacement::~TEmplacement() {
  ReferenceDuMot(Courante.load());
  ReferenceDuMot(Quittee.load());
}

ISessionUtilisateur* TGestionSessionCourante::TEmplacement::Session() const {
  // Relaxed is enough for the owning thread, which alone writes this word; other threads that
  // examine it, as CompterEmprunts does, load it with acquire.
  return SessionDuMot(Courante.load(std::memory_order_relaxed));
}

// Drops the references that CompterEmprunts deposited for borrowed sessions this slot no longer
// uses. Those for the session still current, or still held as the one being left, stay, because
// the slot's word carries no count of its own for them.
void TGestionSessionCourante::TEmplacement::ReprendreDepot() {
  std::vector<TRef<ISessionUtilisateur>> liberees;  // released outside the lock
  // Another thread that takes a session out of the active map may be adding to the deposit at this
  // moment.
  std::lock_guard<std::mutex> verrou(VerrouDepot);
  const ISessionUtilisateur* courante = Session();
  const ISessionUtilisateur* quittee = SessionDuMot(Quittee.load(std::memory_order_relaxed));
  for (auto it = Depot.begin(); it != Depot.end();)
    if (it->Get() == courante || it->Get() == quittee)
      ++it;
    else {
      liberees.push_back(std::move(*it));
      it = Depot.erase(it);
    }
  // Written under the deposit's lock, so a deposit made right after this one sets the flag again
  // and is not lost.
  DepotPresent.store(!Depot.empty(), std::memory_order_relaxed);
}

// The fresh series keeps slot pointers cached by threads for an earlier holder from matching this
// one.
TGestionSessionCourante::TGestionSessionCourante() : FSerie(++GDernierNumero) {}

TGestionSessionCourante::~TGestionSessionCourante() {
  // Only the calling thread's cache can be reached from here. Other threads may keep the old
  // series, which does no harm because no later holder receives the same number.
  if (GSerieEnCache != FSerie) return;
  GSerieEnCache = 0;
  GEmplacementEnCache = nullptr;
}

TGestionSessionCourante::TEmplacement* TGestionSessionCourante::TrouverEmplacement() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  // The slots are held through unique_ptr, so their addresses stay the same when the map grows and
  // the pointer cached by the thread remains good until the holder is destroyed.
  std::unique_ptr<TEmplacement>& emplacement = FEmplacements[NumeroDuThread()];
  if (!emplacement) emplacement = std::make_unique<TEmplacement>();
  GSerieEnCache = FSerie;
  GEmplacementEnCache = emplacement.get();
  return emplacement.get();
}

TRef<ISessionUtilisateur> TGestionSessionCourante::GetSessionCourante() {
  // The thread's own slot: nothing takes its session away meanwhile.
  return TRef<ISessionUtilisateur>(EmplacementDuThread()->Session());
}

void TGestionSessionCourante::SetSessionCourante(ISessionUtilisateur* ASession) {
  // The slot takes its own reference to the new session and the previous one is not asked for. The
  // reference the slot had to the old session is released when this local object is destroyed,
  // after the new one is in place.
  TChangement changement(EmplacementDuThread(), ASession, true, false);
}

// Marks the thread as being in a lookup by making its counter odd, for example 6 becomes 7;
// AttendreLectures waits on odd values. Sections must therefore not nest on a thread, since 8
// would look idle. Code inside a section must not change the active map or wait for the manager's
// lock either: the writer holds that lock while it waits for the section to end.
TGestionSessionCourante::TSectionLecture::TSectionLecture(TEmplacement* AEmplacement)
    : FEmplacement(AEmplacement), FNumero(AEmplacement->Lectures.load(std::memory_order_relaxed) + 1) {
  FEmplacement->Lectures.store(FNumero, std::memory_order_relaxed);
  // With the change's heavy side: a change that does not see the section
  // running took its entries out before the lookup began.
  BarriereLegere();
}

// Replaces the slot's current session and keeps the previous one usable until this object is
// destroyed. ACompter false borrows the new session without a count, which is right only inside a
// read section in which the active map gave it. AGarder asks for Precedente; without it
// FPrecedente is not filled in.
TGestionSessionCourante::TChangement::TChangement(TEmplacement* AEmplacement, ISessionUtilisateur* ASession,
                                                  bool ACompter, bool AGarder)
    : FEmplacement(AEmplacement) {
  const uintptr_t avant = FEmplacement->Courante.load(std::memory_order_relaxed);
  if (AGarder && avant) {
    FPrecedente = SessionDuMot(avant);
    // A counted previous session needs no extra care: its reference moves to FComptee below and is
    // released only by the destructor.
    if (!(avant & BitComptee)) Garder(avant);
  }
  uintptr_t nouveau = reinterpret_cast<uintptr_t>(ASession);
  if (ASession && ACompter) {
    // Counted before it is published and before the old reference is released, so setting the
    // session that is already current cannot bring its count to zero on the way.
    ASession->_AddRef();
    nouveau |= BitComptee;
  }
  // Release order makes the earlier store to Quittee visible to a thread that already sees the new
  // current word. CompterEmprunts relies on this to find a session that is just being left.
  FEmplacement->Courante.store(nouveau, std::memory_order_release);
  if (avant & BitComptee) FComptee = SessionDuMot(avant);
}

// Keeps a borrowed previous session reachable for the notifications. Suppose the slot goes from S
// to T: Quittee receives S, then Courante receives T. A thread removing S from the active map
// meets S in one word or the other and deposits a reference for it.
void TGestionSessionCourante::TChangement::Garder(uintptr_t AEmpruntee) {
  // Borrowed: in the second word before it leaves the first one, which a
  // change of the map reads first.  A change nested in this one's
  // notifications counts it instead.
  if (FEmplacement->Quittee.load(std::memory_order_relaxed) == 0) {
    FEmplacement->Quittee.store(AEmpruntee, std::memory_order_release);
    FQuitteeEnPlace = true;
  } else {
    // The session is still in the current word at this point, so it stays protected until this
    // count is taken.
    FPrecedente->_AddRef();
    FGardee = true;
  }
}

// Ends the change in a fixed order: the second word, then the deposit, then the reference to the
// previous session.
TGestionSessionCourante::TChangement::~TChangement() {
  // Cleared before the deposit is examined; otherwise ReprendreDepot would take the session just
  // left for one in use and keep its reference until the thread's next change. Only the change
  // that filled the word clears it, so a nested one leaves the outer one's session in place.
  if (FQuitteeEnPlace) FEmplacement->Quittee.store(0, std::memory_order_release);
  if (FEmplacement->DepotPresent.load(std::memory_order_acquire)) FEmplacement->ReprendreDepot();
  // The previous session goes last: its release may run code that reads
  // the current session.
  if (FGardee) FPrecedente->_Release();
  // At most one of the two releases applies to a given change: FGardee is set for a borrowed
  // previous session, FComptee for a counted one.
  if (FComptee) FComptee->_Release();
}

// Returns once the lookups that could have seen an entry before it was unlinked have ended. The
// caller must have published its change of the map first and must not itself be in a read section,
// or it would wait for its own counter.
void TGestionSessionCourante::AttendreLectures() {
  // Pairs with the light barrier at the start of a section. It must stand between the change of
  // the map and the reading of the counters, or a lookup that still sees the old entry could go
  // unnoticed.
  BarriereLourde();
  std::lock_guard<std::mutex> verrou(FVerrou);
  for (const auto& [numero, emplacement] : FEmplacements) {
    // An even count means no lookup is running in that slot. For an odd one the loop waits for a
    // different value, not for an even one: if 7 has become 9, the lookup numbered 7 is over and
    // the one numbered 9 began after the entry had gone.
    const uint64_t lectures = emplacement->Lectures.load(std::memory_order_acquire);
    if (!(lectures & 1)) continue;
    // A lookup is a few loads: it ends soon unless its thread was put aside.
    while (emplacement->Lectures.load(std::memory_order_acquire) == lectures) std::this_thread::yield();
  }
}

// Gives every slot that borrows ASession a reference of its own, because the reference of the
// active map, on which those slots relied, is about to leave it.
void TGestionSessionCourante::CompterEmprunts(ISessionUtilisateur* ASession) {
  // Compared as a bare address, without the count bit, so slots that already own a reference do
  // not match and are passed over.
  const uintptr_t emprunte = reinterpret_cast<uintptr_t>(ASession);
  std::lock_guard<std::mutex> verrou(FVerrou);
  for (const auto& [numero, emplacement] : FEmplacements) {
    // The current word first: a change stores what it leaves in the second
    // word before it changes the first.  A word read as it was a moment ago
    // only leaves a reference that the thread's next change lets go.
    if (emplacement->Courante.load(std::memory_order_acquire) != emprunte &&
        emplacement->Quittee.load(std::memory_order_acquire) != emprunte)
      continue;
    std::lock_guard<std::mutex> depot(emplacement->VerrouDepot);
    // Building the TRef takes the new reference. The caller must still hold the session here, as
    // Liberer does.
    emplacement->Depot.emplace_back(ASession);
    // Set after the reference is in the deposit; the owning thread then picks it up at the end of
    // its next change.
    emplacement->DepotPresent.store(true, std::memory_order_release);
  }
}

TRef<IGestionSessionCourante> CreerGestionSessionCourante() {
  return TRef<IGestionSessionCourante>(Nouveau<TGestionSessionCourante>());
}

namespace GestionSessionsDetail {

TypeCleSessionGelee CleDeEmpreinte(const TBytes& AEmpreinte) {
  // Starts from zeros, so a digest shorter than the key leaves a zero tail and a longer one is cut
  // to the key's size.
  TypeCleSessionGelee cle{};
  std::copy_n(AEmpreinte.begin(), std::min(AEmpreinte.size(), cle.size()), cle.begin());
  return cle;
}

} // namespace GestionSessionsDetail

// The text's UTF-8 bytes, as the client holds them.
TypeCleSessionGelee CleSessionGelee(const TGUID& AJeton) {
  // GetSessionGeleeParJeton hashes the bytes received from the client and looks them up under this
  // key, so the text form hashed here must stay byte for byte the one the client sends back.
  // Changing its case or braces would leave frozen sessions unreachable by that path.
  return CleDeEmpreinte(HacherTexteSHA256(AJeton.EnChaine()));
}

// --- active sessions --------------------------------------------------------------------------

namespace GestionSessionsDetail {

// A new table has 1 << 6 = 64 buckets. The value must stay at least 1, because Seau shifts a
// 64-bit value by 64 minus the number of bits, and a shift by 64 is undefined.
constexpr unsigned BitsTableInitiale = 6;

} // namespace GestionSessionsDetail

// The empty parentheses after the array value-initialise the buckets, so each list starts out
// null.
TGestionSessionsUtilisateurs::TSessionsActives::TTable::TTable(unsigned ABits)
    : Bits(ABits), Seaux(new std::atomic<TEntree*>[size_t(1) << ABits]()) {}

std::atomic<TGestionSessionsUtilisateurs::TSessionsActives::TEntree*>&
TGestionSessionsUtilisateurs::TSessionsActives::TTable::Seau(const TGUID& AId) const {
  // The high bits of a multiplicative mix: the GUID hash's low bits alone
  // would leave most of its bits out.
  const uint64_t melange = static_cast<uint64_t>(THacheurGUID()(AId)) * 0x9E3779B97F4A7C15ull;
  // With 6 bits the shift is 58 and the index lies between 0 and 63; with 7 bits it is 57 and the
  // index goes up to 127.
  return Seaux[static_cast<size_t>(melange >> (64 - Bits))];
}

// Only a reference to the holder is kept, so the holder must outlive the map. Lookups must use
// read sections of this same holder, since removals wait on its slots and on no others.
TGestionSessionsUtilisateurs::TSessionsActives::TSessionsActives(TGestionSessionCourante& ALecteurs)
    : FLecteurs(ALecteurs), FTable(new TTable(BitsTableInitiale)) {}

TGestionSessionsUtilisateurs::TSessionsActives::~TSessionsActives() {
  // The slots that still borrow a session get their own reference.
  Extraire();
  delete FTable.load(std::memory_order_relaxed);
}

// Returns an uncounted pointer. The caller must be inside a read section or hold the manager's
// lock until it has counted the session or placed it in its slot; after that the map alone no
// longer keeps it alive. The acquire loads pair with the release stores that publish entries, so
// an entry found is fully built.
ISessionUtilisateur* TGestionSessionsUtilisateurs::TSessionsActives::Chercher(const TGUID& AId) const {
  for (TEntree* e = FTable.load(std::memory_order_acquire)->Seau(AId).load(std::memory_order_acquire); e;
       e = e->Suivante.load(std::memory_order_acquire))
    if (e->Id == AId) return e->Session;
  return nullptr;
}

// Frees entries already unlinked from the map and hands their references to the caller. Nothing is
// released here, so the caller can let the sessions go after it has unlocked.
std::vector<TRef<ISessionUtilisateur>> TGestionSessionsUtilisateurs::TSessionsActives::Liberer(
    std::vector<TEntree*> AEntrees) {
  // Must come before CompterEmprunts: once the running lookups are over, each thread that found
  // one of these sessions has either counted it or put it in its slot, where the scan can see it.
  FLecteurs.AttendreLectures();
  std::vector<TRef<ISessionUtilisateur>> sessions;
  sessions.reserve(AEntrees.size());
  for (TEntree* e : AEntrees) {
    // Takes over the count that Poser took for the map; deleting the entry itself does not release
    // the session.
    TRef<ISessionUtilisateur> session = TRef<ISessionUtilisateur>::Adopter(e->Session);
    FLecteurs.CompterEmprunts(session.Get());
    sessions.push_back(std::move(session));
    delete e;
  }
  return sessions;
}

// Doubles the number of buckets, from 64 to 128 the first time, by building a second table from
// copies. The old lists are left untouched until no lookup can be walking them.
void TGestionSessionsUtilisateurs::TSessionsActives::Agrandir() {
  TTable* ancienne = FTable.load(std::memory_order_relaxed);
  auto nouvelle = std::make_unique<TTable>(ancienne->Bits + 1);
  std::vector<TEntree*> anciennes;
  anciennes.reserve(FTaille);
  // New entries: lookups still walking the old lists must find what they
  // held.
  for (size_t i = 0; i < ancienne->NbSeaux(); ++i)
    for (TEntree* e = ancienne->Seaux[i].load(std::memory_order_relaxed); e;
         e = e->Suivante.load(std::memory_order_relaxed)) {
      std::atomic<TEntree*>& seau = nouvelle->Seau(e->Id);
      // The copy takes over the map's single reference to the session: nothing is counted here,
      // and deleting the old entry below releases nothing.
      auto* copie = new TEntree{e->Id, e->Session};
      copie->Suivante.store(seau.load(std::memory_order_relaxed), std::memory_order_relaxed);
      seau.store(copie, std::memory_order_relaxed);
      anciennes.push_back(e);
    }
  // From this store on new lookups use the new table; the wait that follows lets the earlier ones
  // leave the old lists before these are freed.
  FTable.store(nouvelle.release(), std::memory_order_release);
  FLecteurs.AttendreLectures();
  for (TEntree* e : anciennes) delete e;
  delete ancienne;
}

// Registers ASession under AId and returns the session that was there, or null. The caller holds
// the manager's lock and should let the returned reference go only after unlocking, since the last
// release may run a destructor.
TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::TSessionsActives::Poser(const TGUID& AId,
                                                                                ISessionUtilisateur* ASession) {
  // Takes a count and detaches it from the temporary, which makes it the map's own reference.
  // RetirerSi and Extraire give it back through Liberer.
  TRef<ISessionUtilisateur>(ASession).Detacher();
  std::atomic<TEntree*>* lien = &FTable.load(std::memory_order_relaxed)->Seau(AId);
  for (TEntree* e; (e = lien->load(std::memory_order_relaxed)); lien = &e->Suivante)
    if (e->Id == AId) {
      // A new entry replaces the old one instead of its Session being overwritten, so a concurrent
      // lookup sees one complete entry or the other. The number of entries does not change.
      auto* nouvelle = new TEntree{AId, ASession};
      // The link to the rest of the list is set before the entry is published; otherwise a lookup
      // passing at that moment would miss what follows.
      nouvelle->Suivante.store(e->Suivante.load(std::memory_order_relaxed), std::memory_order_relaxed);
      lien->store(nouvelle, std::memory_order_release);
      return std::move(Liberer({e}).front());
    }
  // Keeps the average list at one entry or fewer: with 64 buckets, the 65th session makes the
  // table grow to 128 before it is added.
  if (FTaille >= FTable.load(std::memory_order_relaxed)->NbSeaux()) Agrandir();
  // Read again because Agrandir may have replaced the table, which leaves lien pointing into freed
  // memory.
  std::atomic<TEntree*>& seau = FTable.load(std::memory_order_relaxed)->Seau(AId);
  auto* nouvelle = new TEntree{AId, ASession};
  nouvelle->Suivante.store(seau.load(std::memory_order_relaxed), std::memory_order_relaxed);
  seau.store(nouvelle, std::memory_order_release);
  ++FTaille;
  return nullptr;
}

// Removes the entry only when it still holds this very session, and tells whether it did. A newer
// session registered under the same identifier is thus left in place when the older one is closed
// late.
bool TGestionSessionsUtilisateurs::TSessionsActives::RetirerSi(const TGUID& AId, ISessionUtilisateur* ASession) {
  std::atomic<TEntree*>* lien = &FTable.load(std::memory_order_relaxed)->Seau(AId);
  for (TEntree* e; (e = lien->load(std::memory_order_relaxed)); lien = &e->Suivante)
    if (e->Id == AId) {
      if (e->Session != ASession) return false;
      // The removed entry keeps its own link to the next one, so a lookup standing on it can still
      // walk to the end of the list.
      lien->store(e->Suivante.load(std::memory_order_relaxed), std::memory_order_release);
      --FTaille;
      // The caller holds the session too: this is not its last reference.
      Liberer({e});
      return true;
    }
  return false;
}

// Swaps in an empty table so that new lookups find nothing at once, then collects the old entries
// at leisure. The sessions are returned still counted; the caller decides whether they are
// invalidated.
std::vector<TRef<ISessionUtilisateur>> TGestionSessionsUtilisateurs::TSessionsActives::Extraire() {
  std::unique_ptr<TTable> ancienne(FTable.exchange(new TTable(BitsTableInitiale), std::memory_order_acq_rel));
  std::vector<TEntree*> entrees;
  entrees.reserve(FTaille);
  for (size_t i = 0; i < ancienne->NbSeaux(); ++i)
    for (TEntree* e = ancienne->Seaux[i].load(std::memory_order_relaxed); e;
         e = e->Suivante.load(std::memory_order_relaxed))
      entrees.push_back(e);
  FTaille = 0;
  // Liberer waits for the lookups, which may still walk the old table.
  std::vector<TRef<ISessionUtilisateur>> sessions = Liberer(std::move(entrees));
  return sessions;
}

// FSessionCouranteLocale is null when the holder supplied is of another class. The manager then
// goes through the interface with counted references, and FLecteurs is a private holder used only
// for the read sections of the active map. A negative purge delay becomes 0, which means that
// closed sessions are forgotten and not frozen.
TGestionSessionsUtilisateurs::TGestionSessionsUtilisateurs(IInformationApplication* AInformationApplication,
                                                           IGestionSessionCourante* ASessionCourante,
                                                           INotifieurEventImpactantSession* ANotifieurImpact,
                                                           int64_t ADelaiPurgeMs, IGestionDeconnexions* ADeconnexions,
                                                           TypeHorlogeTicks AHorloge)
    : FInformationApplication(AInformationApplication),
      FSessionCourante(ASessionCourante ? TRef<IGestionSessionCourante>(ASessionCourante)
                                        : CreerGestionSessionCourante()),
      FSessionCouranteLocale(dynamic_cast<TGestionSessionCourante*>(FSessionCourante.Get())),
      FLecteurs(FSessionCouranteLocale ? TRef<TGestionSessionCourante>(FSessionCouranteLocale)
                                       : TRef<TGestionSessionCourante>(Nouveau<TGestionSessionCourante>())),
      FNotifieurImpact(ANotifieurImpact),
      FDeconnexions(ADeconnexions),
      FHorloge(AHorloge ? AHorloge : &TickCountMs),
      FDelaiPurge(std::max<int64_t>(0, ADelaiPurgeMs)),
      FActives(*FLecteurs) {}

// Makes a manager with no application information, no event or disconnection sources and a delay
// of 0, hence without a purge task or frozen sessions.
TGestionSessionsUtilisateurs::TGestionSessionsUtilisateurs(IGestionSessionCourante* ASessionCourante)
    : TGestionSessionsUtilisateurs(nullptr, ASessionCourante, nullptr, 0, nullptr) {}

// The subscriptions and the task receive this object's address, so they are made here, once the
// constructor has finished, and not in the constructor itself.
void TGestionSessionsUtilisateurs::AfterConstruction() {
  TImplemente::AfterConstruction();
  try {
    FNomCompletPosteLocal = NomCompletPosteLocal();
  } catch (const Exception&) {
    // Without the name no client is taken for this machine.
  }
  if (FDeconnexions) {
    TRef<IAbonneDeconnexions> abonne(Nouveau<TAbonneDeconnexions>(this));
    // Kept as a plain IInterface; the destructor asks it for IAbonneDeconnexions again in order to
    // unsubscribe.
    FAbonneDeconnexions = TRef<IInterface>(abonne.Get());
    FDeconnexions->GetAbonnes()->Abonner(abonne.Get(), false);
  }
  FAbonneImpact = TRef<INotifImpactSessionsUtilisateur>(Nouveau<TAbonneEventImpactantSession>(this));
  if (FNotifieurImpact)
    if (auto invocateur = FNotifieurImpact->GetInvocateurMultiple()) invocateur->Abonner(FAbonneImpact.Get(), false);
  // The null identifier stands for "no local client session".
  FIdSessionClientLocale = TGUID();
  if (FDelaiPurge > 0) {
    FTachePurge = TRef<TTachePlanifiee>(Nouveau<TTacheAutoPurgeVieillesSessionsGelees>(this));
    // Periods and dates are fractions of a day: 30.0 / 86400 is 30 seconds, and 4.0 / 1440 on the
    // next line puts the first run 4 minutes from now.
    FTachePurge->SetPeriode(30.0 / 86400);
    FTachePurge->SetDateDebut(TTachePlanifiee::Maintenant() + 4.0 / 1440);
    FTachePurge->SetActif(true);
  }
}

TGestionSessionsUtilisateurs::~TGestionSessionsUtilisateurs() {
  // The task goes first because it calls back through a plain pointer; a purge must not start
  // while the maps are being emptied.
  FTachePurge = nullptr;
  try {
    if (FNotifieurImpact)
      if (auto invocateur = FNotifieurImpact->GetInvocateurMultiple()) invocateur->Desabonner(FAbonneImpact.Get());
    if (FDeconnexions && FAbonneDeconnexions)
      FDeconnexions->GetAbonnes()->Desabonner(Supports<IAbonneDeconnexions>(FAbonneDeconnexions).Get());
  } catch (...) {
    // Nothing may escape a destructor.
  }
  // Declared ahead of the locked block, so the sessions are released after the lock is given back
  // and their destructors may call code that locks it.
  std::vector<TRef<ISessionUtilisateur>> actives;
  decltype(FGelees) gelees;
  decltype(FSessionsAFermer) aFermer;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    actives = FActives.Extraire();
    gelees.swap(FGelees);
    aFermer.swap(FSessionsAFermer);
    FInstanciateurs.clear();
    FRemplisseurs.clear();
  }
  // What the manager still held is over.
  for (const TRef<ISessionUtilisateur>& session : actives) session->Invalider();
}

TRef<ICrochetNotificationsSessions> TGestionSessionsUtilisateurs::NotificationsSousVerrou() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  // A counted copy, so the hook stays alive while it is called outside the lock, even if
  // DefinirNotifications replaces it meanwhile.
  return FNotifications;
}

void TGestionSessionsUtilisateurs::DefinirNotifications(ICrochetNotificationsSessions* ANotifications) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FNotifications = ANotifications;
  // Stored after the hook itself, with release order: a thread that sees the flag set also finds
  // the hook.
  FNotificationsDefinies.store(ANotifications != nullptr, std::memory_order_release);
}

size_t TGestionSessionsUtilisateurs::NbSessionsActives() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FActives.Taille();
}

size_t TGestionSessionsUtilisateurs::NbSessionsGelees() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FGelees.size();
}

// The reference returned is counted while the section still runs, so a removal on another thread
// cannot free the session between the lookup and the count. The null identifier gives the
// application session; callers that must not obtain it go through GetSession.
TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::Active(const TGUID& AIdSession) {
  TGestionSessionCourante::TSectionLecture section(FLecteurs->EmplacementDuThread());
  return TRef<ISessionUtilisateur>(FActives.Chercher(AIdSession));
}

// CreerSessionApplicative registers that session under the null identifier, which is why this
// lookup finds it. Null when none is registered.
TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::SessionApplicative() { return Active(TGUID()); }

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSession(const TGUID& AIdSession) {
  // The null identifier would give the caller the application session, so it is refused here. An
  // unknown identifier is not an error: the result is null.
  if (AIdSession.EstVide()) throw Exception(Res(RS_SessionApplicativeUsurpee));
  return Active(AIdSession);
}

bool TGestionSessionsUtilisateurs::ExisteSession(const TGUID& AIdSession, bool AInclureGelees) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  // No read section is needed, because changes of the active map are made under the lock held
  // here.
  if (FActives.Chercher(AIdSession)) return true;
  if (!AInclureGelees) return false;
  // Frozen sessions are keyed by the hash of their token, so looking for an identifier means going
  // through them one by one.
  return std::any_of(FGelees.begin(), FGelees.end(),
                     [&](const auto& AGelee) { return AGelee.second->GetIdSession() == AIdSession; });
}

// The order of addition counts: CreerSession uses the first one that declares itself concerned.
void TGestionSessionsUtilisateurs::AjouterInstanciateurQui(IInstanciateurQui* AInstanciateur) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FInstanciateurs.emplace_back(AInstanciateur);
}

void TGestionSessionsUtilisateurs::AjouterRemplisseurSession(IRemplisseurSessionUtilisateur* ARemplisseur) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FRemplisseurs.emplace_back(ARemplisseur);
}

// Empties the manager without invalidating, announcing or tracing a session. The local containers
// stand before the lock, so they are destroyed after it is released and the last references go
// outside it. The end reasons and the hooks stay.
void TGestionSessionsUtilisateurs::Vider() {
  std::vector<TRef<ISessionUtilisateur>> actives;
  decltype(FGelees) gelees;
  decltype(FSessionsAFermer) aFermer;
  std::vector<TRef<IInstanciateurQui>> instanciateurs;
  std::vector<TRef<IRemplisseurSessionUtilisateur>> remplisseurs;
  std::lock_guard<std::mutex> verrou(FVerrou);
  actives = FActives.Extraire();
  gelees.swap(FGelees);
  aFermer.swap(FSessionsAFermer);
  FFermeturesEnAttente.store(false, std::memory_order_release);
  instanciateurs.swap(FInstanciateurs);
  remplisseurs.swap(FRemplisseurs);
  FIdSessionClientLocale = TGUID();
}

// Builds and announces a session but does not register it: until EnregistrerSession is called,
// lookups by identifier do not find it. Copies are left in that state.
TRef<TSessionUtilisateur> TGestionSessionsUtilisateurs::CreerSession(TypeGenreSession AGenre, const TGUID& AIdSession,
                                                                     const TGUID& AJeton, const TGUID& AIdInterlocuteur,
                                                                     const TypeInfosQuiSession& AInfosQui,
                                                                     std::vector<TRef<IInterface>> AExtensionsCreation,
                                                                     uint32_t ADonneeCreation) {
  // Each creation also clears out the expired frozen sessions, so they do not have to wait for the
  // task's next run.
  PurgerSessionsGelees(true);
  std::vector<TRef<IInstanciateurQui>> instanciateurs;
  std::vector<TRef<IRemplisseurSessionUtilisateur>> remplisseurs;
  {
    // The lists are copied so that the callbacks below run without the lock and may call the
    // manager.
    std::lock_guard<std::mutex> verrou(FVerrou);
    instanciateurs = FInstanciateurs;
    remplisseurs = FRemplisseurs;
  }
  TQui* qui = nullptr;
  for (const TRef<IInstanciateurQui>& instanciateur : instanciateurs)
    if (instanciateur->EstConcernePar(AGenre, AIdSession, nullptr, AInfosQui.GenreUtilisateur,
                                      AInfosQui.IdentUtilisateur)) {
      qui = instanciateur->Creer(AGenre, AIdSession, nullptr, AInfosQui.GenreUtilisateur, AInfosQui.IdentUtilisateur);
      break;
    }
  // No registered instantiator accepted this kind and user, so no session is built and nothing has
  // to be undone.
  if (!qui) throw Exception(Res(RS_AucunQui));
  TRef<TSessionUtilisateur> session(
      Nouveau<TSessionUtilisateur>(AGenre, AIdSession, AJeton, std::move(AExtensionsCreation), AIdInterlocuteur, qui,
                                   AInfosQui, std::move(remplisseurs), ADonneeCreation, FHorloge));
  // Announced before registration: a hook that looks for the identifier at this point does not
  // find this session yet.
  if (TRef<ICrochetNotificationsSessions> notifications = Notifications())
    notifications->NouvelleSession(session.Get());
  return session;
}

// Puts the session in the active map and removes what stood in its place: an active session with
// the same identifier and a frozen one with the same token.
void TGestionSessionsUtilisateurs::EnregistrerSession(ISessionUtilisateur* ASession) {
  const TGUID id = ASession->GetIdSession();
  TRef<ISessionUtilisateur> ancienne = Active(id);
  // If the old session is current on this thread it is only marked for closing, and Poser below
  // takes its place in the map. The mark closes it when the thread switches to another session.
  if (ancienne) FermerSession(ancienne.Get(), true);
  int32_t ouvertes, gelees;
  // Released outside the lock.
  TRef<ISessionUtilisateur> remplacee;
  TRef<ISessionUtilisateur> remplaceeActive;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    auto gelee = FGelees.find(CleSessionGelee(ASession->GetJetonReconnexion()));
    if (gelee != FGelees.end()) {
      remplacee = std::move(gelee->second);
      FGelees.erase(gelee);
    }
    // Another thread may have registered the same identifier meanwhile.
    remplaceeActive = FActives.Poser(id, ASession);
    ouvertes = static_cast<int32_t>(FActives.Taille());
    gelees = static_cast<int32_t>(FGelees.size());
  }
  // The counts were read under the lock together with the change, so the trace shows the state
  // right after this registration even if other threads have gone on since.
  if (TRef<ICrochetTraceSessions> traceur = TSessionUtilisateur::Traceur())
    AppelerSansEchec([&] { traceur->TracerMemorisation(id, ouvertes, gelees); });
}

TRef<TSessionUtilisateur> TGestionSessionsUtilisateurs::CreerEtEnregistrerSession(
    TypeGenreSession AGenre, const TGUID& AIdSession, const TGUID& AJeton, const TGUID& AIdInterlocuteur,
    IInterlocuteur* AInterlocuteur, const TypeInfosQuiSession& AInfosQui, bool AClientLocal, bool ARendreCourante,
    uint32_t ADonneeCreation, const TGUID& AGuidInformations, IInterface* AInformations) {
  TRef<TSessionUtilisateur> session =
      CreerSession(AGenre, AIdSession, AJeton, AIdInterlocuteur, AInfosQui, {}, ADonneeCreation);
  // Added before registration, because from then on another thread may find the session and read
  // its information extension.
  session->AjouterExtension(AGuidInformations, AInformations);
  if (AClientLocal) {
    if (TRef<ICrochetTraceSessions> traceur = TSessionUtilisateur::Traceur())
      AppelerSansEchec([&] { traceur->TracerAffectationSessionLocale(AIdSession); });
    std::lock_guard<std::mutex> verrou(FVerrou);
    FIdSessionClientLocale = AIdSession;
  }
  EnregistrerSession(session.Get());
  // Surveillance starts once the session is registered: a disconnection reported at once then
  // finds it and can freeze it. The other way round, the session of a client already gone would
  // stay active.
  if (AInterlocuteur)
    Surveiller(AIdInterlocuteur, AInterlocuteur,
               Format(Res(RS_SurveillanceCreation_S), {u"#" + EmpreinteIdentifiant(AIdSession)}));
  // Level 0, as for an ordinary change: the temporary extensions of the session that was current
  // are cleared.
  if (ARendreCourante) ChangerSessionCourante(session.Get(), 0);
  return session;
}

void TGestionSessionsUtilisateurs::Surveiller(const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur,
                                              const String& AInfo) {
  // Without a disconnection manager or an interlocutor there is nothing to watch, and the session
  // simply stays until it is closed explicitly.
  if (FDeconnexions && AInterlocuteur) FDeconnexions->DemarrerSurveillance(AIdInterlocuteur, AInterlocuteur, AInfo);
}

// The null identifier is what sets this session apart: SessionApplicative looks for it, while
// GetSession and ActiverSession refuse it. The session becomes current on the calling thread only.
void TGestionSessionsUtilisateurs::CreerSessionApplicative() {
  TRef<TSessionUtilisateur> session = CreerSession(TypeGenreSession::gsApplicative, TGUID(), TGUID(), TGUID(),
                                                   TypeInfosQuiSession::Create(3, 0, 0, 0, 0), {}, 0);
  if (FInformationApplication)
    session->AjouterExtension(
        IInformationsSessionApplicative::IID,
        TRef<IInformationsSessionApplicative>(
            Nouveau<TInformationsSessionApplicative>(static_cast<uint8_t>(FInformationApplication->GetProduit()),
                                                     static_cast<uint8_t>(FInformationApplication->GetGenre()),
                                                     FInformationApplication->GetVersion()))
            .Get());
  EnregistrerSession(session.Get());
  ChangerSessionCourante(session.Get(), 0);
}

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionClientExecutable(
    uint8_t AProduit, uint8_t AGenreClient, const TypeVersion& AVersion, const String& ANomPoste,
    bool AConnexionDirecte, const TGUID& AIdPasserelle, bool AClientLocal, const TGUID& AIdSession, const TGUID& AJeton,
    const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur, uint8_t AStatutDemande, uint8_t AStatut,
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateurBasePubliee, uint8_t AProtocole, uint8_t AModeLogin,
    bool ARendreCourante, uint32_t ADonneeCreation) {
  const TypeInfosQuiSession infos =
      TypeInfosQuiSession::Create(AStatutDemande, AStatut, AGenreUtilisateur, AIdentUtilisateurBasePubliee, AProtocole);
  // A returning client gets its frozen session back, with its old identifier: AIdSession, the
  // version, the machine name and AClientLocal are not used, and the session is not made current.
  // Callers must go on with the session returned and not with the identifier they passed.
  if (TRef<ISessionUtilisateur> degelee = DegelerSession(AJeton, AIdInterlocuteur, AInterlocuteur, AJeton, infos))
    return degelee;
  // The machine's own full name is shown as "localhost". The test for an empty name matters when
  // the local name could not be read, since an empty ANomPoste would otherwise count as this
  // machine. The comparison is exact, case included.
  const String nomPoste =
      !FNomCompletPosteLocal.empty() && ANomPoste == FNomCompletPosteLocal ? String(u"localhost") : ANomPoste;
  // The login mode travels as the extension's client data; GetDecompteSurveillanceSessions reads
  // it back with GetDonneeClient.
  TRef<IInformationsSessionClientExecutable> informations(Nouveau<TInformationsSessionClientExecutable>(
      AProduit, AGenreClient, AVersion, AModeLogin, nomPoste, AConnexionDirecte, AIdPasserelle));
  TRef<TSessionUtilisateur> session = CreerEtEnregistrerSession(
      TypeGenreSession::gsClientExecutable, AIdSession, AJeton, AIdInterlocuteur, AInterlocuteur, infos, AClientLocal,
      ARendreCourante, ADonneeCreation, IInformationsSessionClientExecutable::IID, informations.Get());
  return TRef<ISessionUtilisateur>(session.Get());
}

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionClientHttp(
    const TGUID& AIdSession, const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur, uint8_t AStatutDemande,
    uint8_t AStatut, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AProtocole, bool ARendreCourante,
    const String& ANomEspace) {
  // No thaw is attempted for an HTTP client. The creation below draws a new token for each
  // session, so two of them do not compete for one place among the frozen ones.
  TRef<IInformationsSessionClientHttp> informations(Nouveau<TInformationsSessionClientHttp>(ANomEspace));
  TRef<TSessionUtilisateur> session = CreerEtEnregistrerSession(
      TypeGenreSession::gsClientHttp, AIdSession, TGUID::Nouveau(), AIdInterlocuteur, AInterlocuteur,
      TypeInfosQuiSession::Create(AStatutDemande, AStatut, AGenreUtilisateur, AIdentUtilisateur, AProtocole), false,
      ARendreCourante, 0, IInformationsSessionClientHttp::IID, informations.Get());
  return TRef<ISessionUtilisateur>(session.Get());
}

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerSessionApi(const TGUID& AIdSession,
                                                                        uint8_t AGenreUtilisateur,
                                                                        uint32_t AIdentUtilisateur,
                                                                        IInterface* ADroitsApi) {
  // The rights go in as a creation extension and not through AjouterExtension, so
  // CreerCopieSession passes them on with GetExtensionsCreation.
  std::vector<TRef<IInterface>> extensions;
  if (ADroitsApi) extensions.emplace_back(ADroitsApi);
  TRef<TSessionUtilisateur> session = CreerSession(
      TypeGenreSession::gsApi, AIdSession, TGUID::Nouveau(), TGUID(),
      TypeInfosQuiSession::Create(3, 0, AGenreUtilisateur, AIdentUtilisateur, 0), std::move(extensions), 0);
  // The product is 0 when the manager was built without application information.
  const uint8_t produit = FInformationApplication ? static_cast<uint8_t>(FInformationApplication->GetProduit()) : 0;
  session->AjouterExtension(IInformationsSessionApi::IID,
                            TRef<IInformationsSessionApi>(Nouveau<TInformationsSessionApi>(produit)).Get());
  // The session has no interlocutor and is not made current: disconnections do not touch it, and
  // it ends through FermerSessionApi, TerminerSessionsUtilisateur or Finaliser.
  EnregistrerSession(session.Get());
  return TRef<ISessionUtilisateur>(session.Get());
}

// Closes a session for good or freezes it. If it is current on the calling thread it is only
// marked, and the thread's next switch does the work. Otherwise it leaves the active map, is
// invalidated, then takes its place among the frozen ones unless ADefinitive is set or the purge
// delay is 0. Null is ignored.
void TGestionSessionsUtilisateurs::FermerSession(ISessionUtilisateur* ASession, bool ADefinitive) {
  if (!ASession) return;
  // ASession may be a pointer whose last reference is in one of the maps changed below; this one
  // keeps it alive to the end of the method.
  TRef<ISessionUtilisateur> garde(ASession);
  const bool courante = FSessionCouranteLocale ? FSessionCouranteLocale->SessionCouranteDuThread() == ASession
                                               : FSessionCourante->GetSessionCourante().Get() == ASession;
  if (courante) {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // Filed under the thread's id, since only that thread's own switch shows that it has finished
    // with the session. A session current on another thread is not deferred: that thread's slot
    // receives a reference when the session leaves the map.
    FSessionsAFermer[std::this_thread::get_id()] = ASession;
    FFermeturesEnAttente.store(true, std::memory_order_release);
    return;
  }
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // The session is being closed now, so marks left for it by other threads are withdrawn; they
    // would otherwise close it a second time when those threads switch.
    for (auto it = FSessionsAFermer.begin(); it != FSessionsAFermer.end();)
      it = it->second.Get() == ASession ? FSessionsAFermer.erase(it) : std::next(it);
    // The flag must follow the map's content under the same lock, because AcheverChangement reads
    // it without locking to skip the search.
    FFermeturesEnAttente.store(!FSessionsAFermer.empty(), std::memory_order_release);
  }
  // Announced while the session has not yet been taken out or invalidated by this call, so the
  // hook can still read it.
  if (TRef<ICrochetNotificationsSessions> notifications = Notifications()) notifications->FermetureSession(ASession);
  const TGUID id = ASession->GetIdSession();
  const TypeGenreSession genre = GenreDe(ASession);
  bool retiree = false;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // Once the local client is gone, the listings have no session to leave out and a section
    // entered as the local client finds none.
    if (genre == TypeGenreSession::gsClientExecutable && id == FIdSessionClientLocale) FIdSessionClientLocale = TGUID();
    retiree = FActives.RetirerSi(id, ASession);
  }
  // Closed already (by another thread): nothing more.
  auto* propre = dynamic_cast<TSessionUtilisateur*>(ASession);
  // Absence from the map is not enough to stop: a session replaced by EnregistrerSession, or never
  // registered, is out of the map but still valid and has to be invalidated below.
  if (!retiree && propre && propre->Etat() == EtatSession::Invalide) return;
  ASession->Invalider();
  int32_t ouvertes, gelees;
  TRef<ISessionUtilisateur> remplacee;
  // Without a purge delay a frozen session could expire at once, so each close is then treated as
  // definitive.
  const bool oublier = ADefinitive || FDelaiPurge == 0;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    if (!oublier) {
      // Two sessions with one token (a client back before its first
      // connection was seen to drop): the older one is purged, so that a
      // disconnection never fails and no session is lost unannounced.
      TRef<ISessionUtilisateur>& place = FGelees[CleSessionGelee(ASession->GetJetonReconnexion())];
      remplacee = std::move(place);
      place = ASession;
    }
    ouvertes = static_cast<int32_t>(FActives.Taille());
    gelees = static_cast<int32_t>(FGelees.size());
  }
  // Announced once the lock is free, as the hook may call the manager.
  if (remplacee)
    if (TRef<ICrochetNotificationsSessions> notifications = Notifications())
      notifications->SuppressionSession(remplacee.Get());
  if (TRef<ICrochetTraceSessions> traceur = TSessionUtilisateur::Traceur())
    AppelerSansEchec([&] {
      if (oublier)
        traceur->TracerDesenregistrement(id, ouvertes, gelees);
      else
        traceur->TracerGel(id, ouvertes, gelees);
    });
}

// Returns counted references to the active sessions that pass ATest. Callers then work without the
// lock, which is not recursive and which FermerSession takes itself. For the same reason ATest,
// which runs under the lock, must not call a manager method that locks. The result is a snapshot:
// a session in it may be closed by another thread before the caller reaches it.
template <class F>
std::vector<TRef<ISessionUtilisateur>> TGestionSessionsUtilisateurs::Collecter(F ATest) {
  std::vector<TRef<ISessionUtilisateur>> sessions;
  std::lock_guard<std::mutex> verrou(FVerrou);
  FActives.PourChacune([&](ISessionUtilisateur* ASession) {
    if (ATest(ASession)) sessions.emplace_back(ASession);
  });
  return sessions;
}

// Closes the session, then stops the surveillance that Surveiller started for its interlocutor.
// With a null AInterlocuteur only the close takes place.
void TGestionSessionsUtilisateurs::FermerSessionDeInterlocuteur(ISessionUtilisateur* ASession,
                                                                const TGUID& AIdInterlocuteur,
                                                                IInterlocuteur* AInterlocuteur, bool ADefinitive) {
  const TGUID id = ASession->GetIdSession();
  FermerSession(ASession, ADefinitive);
  if (FDeconnexions && AInterlocuteur)
    FDeconnexions->ArreterSurveillance(AIdInterlocuteur, AInterlocuteur->GetIdentifiant(),
                                       Format(Res(RS_SurveillanceFermeture_S), {u"#" + EmpreinteIdentifiant(id)}));
}

std::vector<TGUID> TGestionSessionsUtilisateurs::FermerSessionsInterlocuteur(
    const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur, const std::vector<TRef<IActionSurSession>>& AActions,
    bool ADefinitive) {
  const std::vector<TRef<ISessionUtilisateur>> sessions = Collecter([&](ISessionUtilisateur* S) {
    return EstSessionClient(GenreDe(S)) && S->GetIdInterlocuteur() == AIdInterlocuteur;
  });
  std::vector<TGUID> ids;
  // The identifiers are gathered before the first close, so the caller receives the whole list,
  // including a session that another thread closes meanwhile.
  for (const TRef<ISessionUtilisateur>& session : sessions) ids.push_back(session->GetIdSession());
  for (const TRef<ISessionUtilisateur>& session : sessions) {
    // The actions run before the close, while the session is still in service as far as this
    // thread is concerned.
    for (const TRef<IActionSurSession>& action : AActions) action->Executer(session.Get());
    FermerSessionDeInterlocuteur(session.Get(), AIdInterlocuteur, AInterlocuteur, ADefinitive);
  }
  return ids;
}

// The filter on the kind matters as much as the identifier: an API session's identifier, or the
// null one of the application session, closes nothing here. The close is definitive, so the
// session is not kept for a reconnection.
void TGestionSessionsUtilisateurs::FermerSessionClient(const TGUID& AIdSession, IInterlocuteur* AInterlocuteur) {
  for (const TRef<ISessionUtilisateur>& session : Collecter(
           [&](ISessionUtilisateur* S) { return EstSessionClient(GenreDe(S)) && S->GetIdSession() == AIdSession; }))
    FermerSessionDeInterlocuteur(session.Get(), session->GetIdInterlocuteur(), AInterlocuteur, true);
}

// Counterpart of FermerSessionClient for API sessions, which have no interlocutor; hence the null
// arguments and no surveillance to stop.
void TGestionSessionsUtilisateurs::FermerSessionApi(const TGUID& AIdSession) {
  for (const TRef<ISessionUtilisateur>& session : Collecter([&](ISessionUtilisateur* S) {
         return GenreDe(S) == TypeGenreSession::gsApi && S->GetIdSession() == AIdSession;
       }))
    FermerSessionDeInterlocuteur(session.Get(), TGUID(), nullptr, true);
}

// Remembers why a session ended, for at most NombreMaxRaisonsFin identifiers. The map and the
// order list hold the same identifiers, once each. Noting a known identifier again changes its
// text and keeps its rank.
void TGestionSessionsUtilisateurs::NoterRaisonFin(const TGUID& AIdSession, const String& ARaison) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto [place, nouvelle] = FRaisonsFin.insert_or_assign(AIdSession, ARaison);
  if (!nouvelle) return;
  FOrdreRaisonsFin.push_back(AIdSession);
  if (FOrdreRaisonsFin.size() <= NombreMaxRaisonsFin) return;
  // The oldest identifier leaves both containers. One addition can exceed the limit by one entry
  // at most, so a single removal is enough.
  FRaisonsFin.erase(FOrdreRaisonsFin.front());
  FOrdreRaisonsFin.pop_front();
}

String TGestionSessionsUtilisateurs::RaisonFinSession(const TGUID& AIdSession) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  const auto place = FRaisonsFin.find(AIdSession);
  // An empty string means that no reason is known: none was noted, or it has been pushed out by
  // newer ones. ActiverSession picks its exception on that basis.
  return place == FRaisonsFin.end() ? String() : place->second;
}

// The reason is noted even when no client session carries this identifier; ActiverSession will
// then report it for a session that is already gone.
void TGestionSessionsUtilisateurs::TerminerSession(const TGUID& AIdSession, const String& ARaison) {
  // Said before the session goes: a call on another thread that misses it
  // finds the reason already there.
  NoterRaisonFin(AIdSession, ARaison);
  FermerSessionClient(AIdSession, nullptr);
}

// Ends the sessions of one user, frozen and active, among the kinds chosen by AGenres. Bit n
// selects the kind whose numeric value is n, so a mask of 6 (binary 110) keeps the kinds 1 and 2.
// The application session is left out whatever the mask says.
void TGestionSessionsUtilisateurs::TerminerSessionsUtilisateur(uint32_t AIdentUtilisateur, uint8_t AGenres,
                                                               const String& ARaison) {
  auto siennes = [&](ISessionUtilisateur* S) {
    const TypeGenreSession genre = GenreDe(S);
    if (genre == TypeGenreSession::gsApplicative || !((AGenres >> static_cast<int>(genre)) & 1)) return false;
    // The raw identity is read because the same test serves for frozen sessions, which are already
    // invalidated.
    auto* propre = dynamic_cast<TSessionUtilisateur*>(S);
    const TypeInfosQuiSession qui = propre ? propre->InfosQuiBrut() : S->GetInfosQui();
    // Only user kind 0 is matched, so an equal number under another kind does not end that
    // session.
    return qui.GenreUtilisateur == 0 && qui.IdentUtilisateur == AIdentUtilisateur;
  };
  std::vector<TRef<ISessionUtilisateur>> gelees;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    for (auto it = FGelees.begin(); it != FGelees.end();) {
      if (siennes(it->second.Get())) {
        // Taken out of the frozen map, the session can no longer be brought back by its token. It
        // has already been invalidated, so what remains is to note the reason and announce its
        // removal, outside the lock.
        gelees.push_back(std::move(it->second));
        it = FGelees.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const TRef<ISessionUtilisateur>& session : gelees) {
    NoterRaisonFin(session->GetIdSession(), ARaison);
    if (TRef<ICrochetNotificationsSessions> notifications = Notifications())
      notifications->SuppressionSession(session.Get());
  }
  for (const TRef<ISessionUtilisateur>& session : Collecter(siennes)) {
    // Noted before the close, for the same reason as in TerminerSession: a thread that misses the
    // session must already find the text.
    NoterRaisonFin(session->GetIdSession(), ARaison);
    FermerSessionDeInterlocuteur(session.Get(), session->GetIdInterlocuteur(), nullptr, true);
  }
}

void TGestionSessionsUtilisateurs::FermerSessionsClientsHttp() {
  for (const TRef<ISessionUtilisateur>& session :
       Collecter([&](ISessionUtilisateur* S) { return GenreDe(S) == TypeGenreSession::gsClientHttp; }))
    FermerSessionDeInterlocuteur(session.Get(), session->GetIdInterlocuteur(), nullptr, true);
}

void TGestionSessionsUtilisateurs::FermerSessionCourante() {
  TRef<ISessionUtilisateur> courante = FSessionCourante->GetSessionCourante();
  // The application session cannot be closed this way, and a thread without a session has nothing
  // to close.
  if (!courante || GenreDe(courante.Get()) == TypeGenreSession::gsApplicative) return;
  // The thread switches first; if the session were still current, FermerSession would only mark
  // it. Without an application session the thread is left with none.
  ChangerSessionCourante(SessionApplicative().Get(), 0);
  // Not definitive: with a positive purge delay the session is frozen and can be brought back by
  // its token.
  FermerSession(courante.Get(), false);
}

// Switches the calling thread to ASession, or to no session when it is null, with a counted
// reference. A level of 0 or more also clears the temporary extensions of the session left; a
// negative level, used when entering a section, keeps them because the thread will come back to
// it.
void TGestionSessionsUtilisateurs::ChangerSessionCourante(ISessionUtilisateur* ASession, int32_t ANiveau) {
  TRef<ICrochetTraceSessions> traceur = TSessionUtilisateur::Traceur();
  if (FSessionCouranteLocale) {
    // The previous session is kept only if the trace or the clearing of its extensions will read
    // it. The change object lives until after AcheverChangement, so Precedente stays usable there.
    TGestionSessionCourante::TChangement changement(FSessionCouranteLocale->EmplacementDuThread(), ASession, true,
                                                    traceur || ANiveau >= 0);
    AcheverChangement(changement.Precedente(), ASession, ANiveau, traceur.Get());
    return;
  }
  // Another class of holder promises nothing about the life of the session it lets go, so a
  // counted reference is held here until the end.
  TRef<ISessionUtilisateur> precedente = FSessionCourante->GetSessionCourante();
  FSessionCourante->SetSessionCourante(ASession);
  AcheverChangement(precedente.Get(), ASession, ANiveau, traceur.Get());
}

// Makes an active session current without touching its count: it is found in a read section and
// placed in the slot before the section ends. When the identifier is unknown, AMemeAbsente chooses
// between leaving the thread as it is and giving it no session. The pointer returned is meant for
// use while the session stays current on this thread.
ISessionUtilisateur* TGestionSessionsUtilisateurs::BasculerVersActive(const TGUID& AIdSession, bool AMemeAbsente,
                                                                      int32_t ANiveau) {
  if (!FSessionCouranteLocale) {
    TRef<ISessionUtilisateur> session = Active(AIdSession);
    if (session || AMemeAbsente) ChangerSessionCourante(session.Get(), ANiveau);
    // The holder counts it while it is current.
    return session.Get();
  }
  // Obtained before the read section, which should last only a few loads since a thread changing
  // the map waits for it.
  TRef<ICrochetTraceSessions> traceur = TSessionUtilisateur::Traceur();
  TGestionSessionCourante::TEmplacement* emplacement = FSessionCouranteLocale->EmplacementDuThread();
  TGestionSessionCourante::TSectionLecture section(emplacement);
  ISessionUtilisateur* session = FActives.Chercher(AIdSession);
  if (!session && !AMemeAbsente) return nullptr;
  // Passed uncounted: the active map's reference keeps the session alive, and if it is taken out
  // later, CompterEmprunts leaves one in this slot's deposit.
  TGestionSessionCourante::TChangement changement(emplacement, session, false, traceur || ANiveau >= 0);
  // In the slot before the section ends: from then on a change of the map
  // that takes it out finds it there.  The rest may change the map.
  section.Terminer();
  AcheverChangement(changement.Precedente(), session, ANiveau, traceur.Get());
  return session;
}

// The common end of a switch, run once the new session is in place. APrecedente may be null
// although there was a previous session, when the caller found that neither the trace nor the
// level needed it.
void TGestionSessionsUtilisateurs::AcheverChangement(ISessionUtilisateur* APrecedente, ISessionUtilisateur* ASession,
                                                     int32_t ANiveau, ICrochetTraceSessions* ATraceur) {
  if (ATraceur) AppelerSansEchec([&] { ATraceur->TracerChangementSessionCourante(APrecedente, ASession, ANiveau); });
  // The flag spares the lock on each switch when no close is waiting on any thread.
  if (FFermeturesEnAttente.load(std::memory_order_acquire)) FermerSessionEnAttente(ASession);
  if (TRef<ICrochetNotificationsSessions> notifications = Notifications())
    notifications->ChangementSessionCourante(ASession, ANiveau);
  // Last, so the trace and the hook run before the temporary extensions of the session just left
  // are cleared.
  if (ANiveau >= 0 && APrecedente) APrecedente->ViderExtensionsTemporaires();
}

// Carries out the close that FermerSession put off for this thread, provided the thread has really
// left the session.
void TGestionSessionsUtilisateurs::FermerSessionEnAttente(ISessionUtilisateur* ANouvelle) {
  TRef<ISessionUtilisateur> aFermer;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    auto it = FSessionsAFermer.find(std::this_thread::get_id());
    // Made current again: it simply stays waiting.
    if (it != FSessionsAFermer.end() && it->second.Get() != ANouvelle) {
      aFermer = std::move(it->second);
      FSessionsAFermer.erase(it);
      FFermeturesEnAttente.store(!FSessionsAFermer.empty(), std::memory_order_release);
    }
  }
  // Outside the lock, which FermerSession takes itself. The session is no longer current on this
  // thread, so it is closed this time and not marked again.
  if (aFermer) FermerSession(aFermer.Get(), false);
}

// Makes a client's or an API's session current for a call. If the identifier is unknown and
// AExigee is false, the result is null and the thread keeps the session it had.
ISessionUtilisateur* TGestionSessionsUtilisateurs::ActiverSession(const TGUID& AIdSession, bool AExigee) {
  if (AIdSession.EstVide()) throw Exception(Res(RS_SessionApplicativeUsurpee));
  // Level -1 keeps the temporary extensions of the session that was current.
  ISessionUtilisateur* session = BasculerVersActive(AIdSession, false, -1);
  if (!session && AExigee) {
    const String raison = RaisonFinSession(AIdSession);
    // A session ended on purpose has its own exception type with the reason noted by
    // TerminerSession; an identifier that is unknown, or whose reason has been forgotten, gives
    // the general error.
    if (!raison.empty()) throw ESessionTerminee(Res(RS_SessionTerminee_S), {raison});
    throw Exception(Res(RS_SessionUtilisateurInvalide_S), {AIdSession.EnChaine()});
  }
  return session;
}

void TGestionSessionsUtilisateurs::EntrerSection(TypeContexteImpersonnalisation& AContexte,
                                                 ISessionUtilisateur* ASession) {
  // Read before the push below, so that SortirSectionImpersonnalisation can tell from a higher
  // level that this section's entry is still on the stack.
  AContexte.NiveauImpersonnalisation = ASession->NiveauImpersonnalisation();
  // Read before the switch, and counted, because it goes on the stack of the session being
  // entered, which is where leaving will look for it.
  TRef<ISessionUtilisateur> precedente = FSessionCourante->GetSessionCourante();
  ChangerSessionCourante(ASession, -1);
  // Pushed even when the thread had none, so that leaving gives it none again.
  ASession->EmpilerSessionImpersonnalisee(precedente.Get());
}

void TGestionSessionsUtilisateurs::EntrerSectionImpersonnalisationEnTantQueApp(
    TypeContexteImpersonnalisation& AContexte) {
  TRef<ISessionUtilisateur> applicative = SessionApplicative();
  if (!applicative) throw Exception(Res(RS_SessionApplicativeInvalide));
  EntrerSection(AContexte, applicative.Get());
}

void TGestionSessionsUtilisateurs::EntrerSectionImpersonnalisationEnTantQueClientLocale(
    TypeContexteImpersonnalisation& AContexte, bool ATolererAbsenceSession) {
  TGUID idLocale;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    idLocale = FIdSessionClientLocale;
  }
  // Only the absence of a local client is tolerated. When it is not, the null identifier goes on
  // to GetSession, which refuses it; a recorded identifier whose session is gone is an error in
  // both cases.
  if (ATolererAbsenceSession && idLocale.EstVide()) {
    // Tells SortirSectionImpersonnalisation that nothing was entered, so callers can leave
    // unconditionally.
    AContexte.NiveauImpersonnalisation = NiveauImpersonnalisationAucun;
    return;
  }
  TRef<ISessionUtilisateur> locale = GetSession(idLocale);
  if (!locale) throw Exception(Res(RS_SessionUtilisateurInvalide_S), {idLocale.EnChaine()});
  // Already in the local client's session: nothing is pushed, and the context says so, so that
  // leaving takes nothing off.
  if (FSessionCourante->GetSessionCourante() == locale) {
    AContexte.NiveauImpersonnalisation = NiveauImpersonnalisationAucun;
    return;
  }
  EntrerSection(AContexte, locale.Get());
}

// Goes back to the session that was current on entry. The entry is taken from the current
// session's stack, so a thread that has since moved to another session is judged by that session's
// level and may be left as it is.
void TGestionSessionsUtilisateurs::SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation& AContexte) {
  if (AContexte.NiveauImpersonnalisation == NiveauImpersonnalisationAucun) return;
  TRef<ISessionUtilisateur> courante = FSessionCourante->GetSessionCourante();
  // Only the section's own entry is taken off the stack.
  if (!courante || courante->NiveauImpersonnalisation() <= AContexte.NiveauImpersonnalisation) return;
  TRef<ISessionUtilisateur> precedente = courante->DepilerSessionImpersonnalisee();
  // The saved level is passed on; when it is 0 or more, the temporary extensions of the session
  // being left are cleared. A null entry gives the thread no session, as it had on entry.
  ChangerSessionCourante(precedente.Get(), AContexte.NiveauImpersonnalisation);
}

// Switches without pushing, so there is nothing to leave afterwards; a caller that wants to return
// must save a context with GetContexteRestauration.
void TGestionSessionsUtilisateurs::BasculerSurLaSessionApplicative() {
  TRef<ISessionUtilisateur> applicative = SessionApplicative();
  if (!applicative) throw Exception(Res(RS_SessionApplicativeInvalide));
  ChangerSessionCourante(applicative.Get(), -1);
}

TypeContexteRestaurationSession TGestionSessionsUtilisateurs::GetContexteRestauration() {
  TypeContexteRestaurationSession contexte;
  TRef<ISessionUtilisateur> reference;
  ISessionUtilisateur* courante;
  if (FSessionCouranteLocale) {
    // The plain pointer is enough here, because the session stays current on this thread while the
    // two values are read, and it spares a count.
    courante = FSessionCouranteLocale->SessionCouranteDuThread();
  } else {
    reference = FSessionCourante->GetSessionCourante();
    courante = reference.Get();
  }
  if (courante) {
    contexte.IdSession = courante->GetIdSession();
    // The level tells two cases with a null identifier apart: -1 means the thread had no session,
    // 0 or more means it had the application session.
    contexte.NiveauImpersonnalisation = courante->NiveauImpersonnalisation();
  } else
    contexte.NiveauImpersonnalisation = -1;
  return contexte;
}

// If the saved session has since been closed, the thread ends up with none: BasculerVersActive is
// told to switch even when the lookup fails, so the thread does not go on under the session it had
// in between.
void TGestionSessionsUtilisateurs::RestaurerContexte(const TypeContexteRestaurationSession& AContexte) {
  // Saved with no session: none again, never the application's own (the
  // thread would go on with the application's rights).
  if (AContexte.IdSession.EstVide() && AContexte.NiveauImpersonnalisation < 0)
    ChangerSessionCourante(nullptr, AContexte.NiveauImpersonnalisation);
  else
    // Looked up directly: the null identifier finds the application's own.
    BasculerVersActive(AContexte.IdSession, true, AContexte.NiveauImpersonnalisation);
}

void TGestionSessionsUtilisateurs::SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) {
  // Only the loading of a base matters here; other events leave the sessions as they are.
  if (AEvenement == TypeEventImpactantSession::EIS_ChargementBase) ActualiserSessions();
}

void TGestionSessionsUtilisateurs::ActualiserSessions() {
  // The base loaded is a new object: what the sessions kept of the one
  // before (its address, their articles' numbers) is gone with it.
  for (const TRef<ISessionUtilisateur>& session : Collecter([](ISessionUtilisateur*) { return true; })) {
    // Cleared first, so the filling that follows cannot build on values read from the previous
    // base.
    session->ViderCaches();
    session->ContinuerRemplissage();
  }
}

// Drops what the active sessions have cached and leaves them open. Unlike ActualiserSessions, it
// does not start filling them again.
void TGestionSessionsUtilisateurs::LibererSessions() {
  for (const TRef<ISessionUtilisateur>& session : Collecter([](ISessionUtilisateur*) { return true; }))
    session->ViderCaches();
}

// Removes frozen sessions for good: the expired ones, or the whole frozen map when
// AVieillesSeulement is false. Their tokens then bring nothing back.
void TGestionSessionsUtilisateurs::PurgerSessionsGelees(bool AVieillesSeulement) {
  std::vector<TRef<ISessionUtilisateur>> purgees;
  int32_t ouvertes, gelees;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // Leaves early without reading the clock, since this runs at each session creation and most
    // calls may have nothing to do.
    if (FGelees.empty()) return;
    // The + 1 includes a session that has been frozen for exactly the delay: with a clock at 5000
    // and a delay of 1000 the limit is 4001, and a session frozen at 4000 lies before it.
    const int64_t limite = FHorloge() - FDelaiPurge + 1;
    for (auto it = FGelees.begin(); it != FGelees.end();) {
      if (!AVieillesSeulement || it->second->EstInvalideDepuisAvant(limite)) {
        purgees.push_back(std::move(it->second));
        it = FGelees.erase(it);
      } else
        ++it;
    }
    ouvertes = static_cast<int32_t>(FActives.Taille());
    gelees = static_cast<int32_t>(FGelees.size());
  }
  if (purgees.empty()) return;
  // The purged sessions are held by the local vector, so they are still readable while the hook
  // runs outside the lock.
  if (TRef<ICrochetNotificationsSessions> notifications = Notifications())
    for (const TRef<ISessionUtilisateur>& session : purgees) notifications->SuppressionSession(session.Get());
  if (TRef<ICrochetTraceSessions> traceur = TSessionUtilisateur::Traceur())
    AppelerSansEchec([&] { traceur->TracerPurge(ouvertes, gelees); });
}

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSessionGeleeParJeton(const TBytes& AJetonOffusque) {
  // Done first, so an expired session is not returned merely because the task has not run yet.
  PurgerSessionsGelees(true);
  TBytes clair;
  if (!TenterDesoffusquerOctets(AJetonOffusque, clair)) return nullptr;
  // The decoded bytes must be the token's text exactly as CleSessionGelee hashes it for the two
  // keys to meet.
  const TypeCleSessionGelee cle = CleDeEmpreinte(HacherSHA256(clair));
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto it = FGelees.find(cle);
  return it == FGelees.end() ? nullptr : it->second;
}

// Brings a frozen session back under a new token and interlocutor. Null means that the token has
// no frozen session or that it belonged to another user; CreerSessionClientExecutable then creates
// a new one.
TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::DegelerSession(const TGUID& AJeton,
                                                                       const TGUID& AIdInterlocuteur,
                                                                       IInterlocuteur* AInterlocuteur,
                                                                       const TGUID& ANouveauJeton,
                                                                       const TypeInfosQuiSession& AInfosQui) {
  const TypeCleSessionGelee cle = CleSessionGelee(AJeton);
  TRef<ISessionUtilisateur> session;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    auto it = FGelees.find(cle);
    if (it == FGelees.end()) return nullptr;
    // Refused before anything changes: the frozen session stays.
    if (FActives.Chercher(it->second->GetIdSession())) throw EListError(Res(GestionSessionsUtilisateurs_RS_DoublonsNonAutorises));
    // Taken out under the same lock as the search, so when two connections present one token, only
    // one of them gets the session.
    session = std::move(it->second);
    FGelees.erase(it);
  }
  // A token never hands one user's session to another: the frozen session
  // of another identity is purged.
  auto* gelee = dynamic_cast<TSessionUtilisateur*>(session.Get());
  // A session of another class has no raw identity to compare, so it is treated as a mismatch and
  // purged too. Both the kind and the number of the user must agree.
  if (!gelee || gelee->InfosQuiBrut().GenreUtilisateur != AInfosQui.GenreUtilisateur ||
      gelee->InfosQuiBrut().IdentUtilisateur != AInfosQui.IdentUtilisateur) {
    if (TRef<ICrochetNotificationsSessions> notifications = Notifications())
      notifications->SuppressionSession(session.Get());
    return nullptr;
  }
  TGUID guidInformations;
  TRef<IInterface> informations;
  // Taken before Revalider so that it can be put back after it; the thawed session then describes
  // its client as it did before.
  session->GetInformationsSession(guidInformations, informations);
  session->Revalider(ANouveauJeton, AIdInterlocuteur, AInfosQui);
  // Back before the session is active again: a lookup on another thread may
  // find it from then on.
  if (informations) session->AjouterExtension(guidInformations, informations.Get());
  int32_t ouvertes, gelees;
  const TGUID id = session->GetIdSession();
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // Checked again because the lock was free during the steps above and another thread may have
    // registered this identifier. Poser alone would silently replace that session.
    if (FActives.Chercher(id)) throw EListError(Res(GestionSessionsUtilisateurs_RS_DoublonsNonAutorises));
    FActives.Poser(id, session.Get());
    ouvertes = static_cast<int32_t>(FActives.Taille());
    gelees = static_cast<int32_t>(FGelees.size());
  }
  // The surveillance of the new interlocutor starts once the session is active, as at a creation,
  // so an immediate disconnection finds it.
  Surveiller(AIdInterlocuteur, AInterlocuteur, Res(RS_SurveillanceDegel));
  if (TRef<ICrochetTraceSessions> traceur = TSessionUtilisateur::Traceur())
    AppelerSansEchec([&] { traceur->TracerDegel(id, ouvertes, gelees); });
  return session;
}

// Hands a session over to another interlocutor, and only at the request of the one that holds it:
// an unknown session or another holder changes nothing and raises no error. A null identifier is
// refused by GetSession.
void TGestionSessionsUtilisateurs::PartagerJetonSession(const TGUID& AIdInterlocuteurCourant,
                                                        const TGUID& AIdNouvelInterlocuteur,
                                                        IInterlocuteur* ANouvelInterlocuteur, const TGUID& AIdSession) {
  TRef<ISessionUtilisateur> session = GetSession(AIdSession);
  if (!session || session->GetIdInterlocuteur() != AIdInterlocuteurCourant) return;
  // From here on the disconnection of the former interlocutor no longer closes this session, since
  // FermerSessionsInterlocuteur selects by this identifier.
  session->SetIdInterlocuteur(AIdNouvelInterlocuteur);
  Surveiller(AIdNouvelInterlocuteur, ANouvelInterlocuteur,
             Format(Res(RS_SurveillancePartage_S), {u"#" + EmpreinteIdentifiant(AIdSession)}));
}

// Counts the connected programs by application kind. The local client's session and those without
// an interlocutor are left out, and a kind not listed in the switch adds to no counter.
TypeDecompteSessions TGestionSessionsUtilisateurs::GetDecompteSessions() {
  // Copied before Collecter, whose test runs under the lock and so could not take it to read the
  // identifier.
  TGUID idLocale;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    idLocale = FIdSessionClientLocale;
  }
  TypeDecompteSessions decompte;
  for (const TRef<ISessionUtilisateur>& session : Collecter([&](ISessionUtilisateur* S) {
         return GenreDe(S) == TypeGenreSession::gsClientExecutable && S->GetIdSession() != idLocale &&
                !S->GetIdInterlocuteur().EstVide();
       })) {
    TGUID guid;
    TRef<IInterface> informations;
    if (!session->GetInformationsSession(guid, informations)) continue;
    TRef<IInformationsSessionClientExecutable> client = Supports<IInformationsSessionClientExecutable>(informations);
    if (!client) continue;
    switch (static_cast<TypeGenreApplicationQuorlin>(client->GetGenreApplication())) {
      case TypeGenreApplicationQuorlin::GAQ_Client:
        ++decompte.NbClientsLourd;
        break;
      case TypeGenreApplicationQuorlin::GAQ_ServeurDonnees:
        ++decompte.NbServeurs;
        break;
      case TypeGenreApplicationQuorlin::GAQ_Relais:
        ++decompte.NbRelais;
        break;
      case TypeGenreApplicationQuorlin::GAQ_ServeurHttp:
        ++decompte.NbServeursHttp;
        break;
      case TypeGenreApplicationQuorlin::GAQ_ServiceWeb:
        ++decompte.NbServicesWeb;
        break;
      case TypeGenreApplicationQuorlin::GAQ_ClientEchangeData:
        ++decompte.NbClientsEchangeData;
        break;
      default:
        break;
    }
  }
  return decompte;
}

// Ends the sessions in an order that matters: the purge task, the application session, the frozen
// ones, then the remaining active ones. The instantiators and fillers go last.
void TGestionSessionsUtilisateurs::Finaliser() {
  FTachePurge = nullptr;
  TRef<ISessionUtilisateur> applicative = SessionApplicative();
  ChangerSessionCourante(applicative.Get(), -1);
  if (applicative) {
    // Current: only marked; the switch to no session closes it.
    FermerSession(applicative.Get(), true);
    ChangerSessionCourante(nullptr, 0);
  }
  // Comes after the application session's close: that deferred close is not definitive, so with a
  // positive delay it leaves the session among the frozen ones, from where this call removes it.
  PurgerSessionsGelees(false);
  // This thread has no current session any more, so none of these closes is merely marked.
  for (const TRef<ISessionUtilisateur>& session : Collecter([](ISessionUtilisateur*) { return true; }))
    FermerSession(session.Get(), true);
  // Declared before the lock, so the objects are released after it is given back.
  std::vector<TRef<IInstanciateurQui>> instanciateurs;
  std::vector<TRef<IRemplisseurSessionUtilisateur>> remplisseurs;
  std::lock_guard<std::mutex> verrou(FVerrou);
  instanciateurs.swap(FInstanciateurs);
  remplisseurs.swap(FRemplisseurs);
}

// --- lists, searches and copies --------------------------------------------------------------------

TGUID TGestionSessionsUtilisateurs::IdSessionClientLocale() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FIdSessionClientLocale;
}

std::vector<TRef<ISessionUtilisateur>> TGestionSessionsUtilisateurs::GetSessions(uint8_t AGenres) {
  // AGenres is read as in TerminerSessionsUtilisateur: bit n selects the kind whose numeric value
  // is n, and a mask of 0 gives an empty list.
  return Collecter([&](ISessionUtilisateur* S) { return (AGenres >> static_cast<int>(GenreDe(S))) & 1; });
}

// Returns the first active session of this kind and individual whose information matches. The
// order is that of the map, so with several candidates the choice is not defined. For an HTTP
// client the product and application kind are not compared; for an API session only the product
// is.
TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::ChercherSession(TypeGenreSession AGenre, uint8_t AProduit,
                                                                        uint8_t AGenreApplication,
                                                                        uint8_t AGenreIndividu,
                                                                        uint32_t AIdentIndividu) {
  for (const TRef<ISessionUtilisateur>& session :
       Collecter([&](ISessionUtilisateur* S) { return GenreDe(S) == AGenre; })) {
    // The try block stands inside the loop so that a session closed after the snapshot is skipped
    // and the search goes on.
    try {
      TQui* qui = session->GetQui();
      if (!qui || qui->GetGenre() != AGenreIndividu || qui->GetIdent() != AIdentIndividu) continue;
      bool trouvee = false;
      switch (AGenre) {
        case TypeGenreSession::gsApplicative:
          if (auto i = InformationsSessionDe<IInformationsSessionApplicative>(session.Get()))
            trouvee = i->GetGenreProduit() == AProduit && i->GetGenreApplication() == AGenreApplication;
          break;
        case TypeGenreSession::gsClientExecutable:
          if (auto i = InformationsSessionDe<IInformationsSessionClientExecutable>(session.Get()))
            trouvee = i->GetGenreProduit() == AProduit && i->GetGenreApplication() == AGenreApplication;
          break;
        case TypeGenreSession::gsClientHttp:
          trouvee = true;
          break;
        case TypeGenreSession::gsApi:
          if (auto i = InformationsSessionDe<IInformationsSessionApi>(session.Get()))
            trouvee = i->GetGenreProduit() == AProduit;
          break;
      }
      if (trouvee) return session;
    } catch (const Exception&) {
      // Closed meanwhile: no longer active.
    }
  }
  return nullptr;
}

// Lists the sessions shown to an administrator, one row each, for the groups chosen by the bits of
// AOptions. The local client's session is left out.
std::vector<TypeAffichageSession> TGestionSessionsUtilisateurs::GetSessionsAffichage(uint8_t AOptions) {
  const TGUID idLocale = IdSessionClientLocale();
  std::vector<TypeAffichageSession> lignes;
  for (const TRef<ISessionUtilisateur>& session : Collecter([&](ISessionUtilisateur* S) {
         return S->GetIdSession() != idLocale;
       })) {
    try {
      const TypeGenreSession genre = GenreDe(session.Get());
      const TypeInfosQuiSession infosQui = session->GetInfosQui();
      // Fills the columns shared by both groups. It is called only when a row is wanted, so
      // sessions that are not shown cost no name lookup.
      auto commune = [&] {
        TypeAffichageSession ligne;
        TQui* qui = session->GetQui();
        ligne.IdSession = session->GetIdSession();
        ligne.IdInterlocuteur = session->GetIdInterlocuteur();
        ligne.IdentUtilisateur = qui ? qui->GetIdent() : 0;
        ligne.GetGenreIndividuGUC = qui ? qui->GetGenre() : 0;
        ligne.StrIdentite = qui ? qui->GetNom(3) : String();
        ligne.HeureCreation = session->GetDateDerniereActivite();
        ligne.Statut = infosQui.Statut;
        return ligne;
      };
      // A client without an interlocutor is not connected and is therefore not shown, as in
      // GetDecompteSessions.
      if ((AOptions & AffichageSessionsClientsLourds) && genre == TypeGenreSession::gsClientExecutable &&
          !session->GetIdInterlocuteur().EstVide()) {
        auto client = InformationsSessionDe<IInformationsSessionClientExecutable>(session.Get());
        if (client && EstGenreAffiche(client->GetGenreApplication())) {
          TypeAffichageSession ligne = commune();
          ligne.ConnexionDirecte = client->GetConnexionDirecte();
          ligne.IdentifiantPasserelle = client->GetIdentifiantPasserelle();
          ligne.NomPoste = client->GetNomPoste();
          ligne.GenreProduit = client->GetGenreProduit();
          ligne.GenreApplication = client->GetGenreApplication();
          // The version text stays empty when the manager has no application information to format
          // it with.
          if (FInformationApplication)
            ligne.StrVersion = FInformationApplication->TexteVersionProduit(
                client->GetVersion(), 4, 2, static_cast<TypeProduitQuorlin>(client->GetGenreProduit()),
                static_cast<TypeGenreApplicationQuorlin>(client->GetGenreApplication()));
          // Added only once the row is complete; an exception while it is being filled drops the
          // row and leaves no half-filled one.
          lignes.push_back(std::move(ligne));
        }
      }
      if ((AOptions & AffichageSessionsEspaces) && genre == TypeGenreSession::gsClientHttp &&
          infosQui.Protocole == ProtocoleSessionEspace) {
        TypeAffichageSession ligne = commune();
        // Without the extension the row is still shown, with an empty space name.
        if (auto http = InformationsSessionDe<IInformationsSessionClientHttp>(session.Get()))
          ligne.NomEspace = http->GetNomEspace();
        lignes.push_back(std::move(ligne));
      }
    } catch (const Exception&) {
      // Closed meanwhile: no longer active.
    }
  }
  return lignes;
}

// Groups the active sessions by product and space and counts each group. For client programs the
// space column holds the text of the login mode; for HTTP clients it holds the space's name.
std::vector<TypeDecompteSurveillanceSessions> TGestionSessionsUtilisateurs::GetDecompteSurveillanceSessions() {
  const TGUID idLocale = IdSessionClientLocale();
  std::vector<TypeDecompteSurveillanceSessions> decomptes;
  // Gives the index of each group's row in decomptes, which keeps the groups in the order in which
  // they were first met.
  std::unordered_map<String, size_t> parCle;
  auto compter = [&](const String& AProduit, const String& AEspace, bool AClientLourd) {
    // The index offered is the current size, which is where a new row will go: the first key gets
    // 0 and its row is added with a count of 1; when it returns, emplace changes nothing and the
    // row at index 0 goes to 2.
    auto [it, nouvelle] = parCle.emplace(AProduit + AEspace, decomptes.size());
    if (nouvelle) decomptes.push_back(TypeDecompteSurveillanceSessions{AProduit, AEspace, AClientLourd, 1});
    else ++decomptes[it->second].Nombre;
  };
  for (const TRef<ISessionUtilisateur>& session : Collecter([&](ISessionUtilisateur* S) {
         return S->GetIdSession() != idLocale;
       })) {
    try {
      const TypeGenreSession genre = GenreDe(session.Get());
      if (genre == TypeGenreSession::gsClientExecutable && !session->GetIdInterlocuteur().EstVide()) {
        auto client = InformationsSessionDe<IInformationsSessionClientExecutable>(session.Get());
        // Narrower than the administrator's list: only the GAQ_Client kind is counted, not
        // servers, relays or web services.
        if (client && client->GetGenreApplication() == static_cast<uint8_t>(TypeGenreApplicationQuorlin::GAQ_Client))
          compter(CodeProduit(static_cast<TypeProduitQuorlin>(client->GetGenreProduit())),
                  ModeDeLoginEnTexte(static_cast<TypeModeDeLogin>(client->GetDonneeClient())), true);
      } else if (genre == TypeGenreSession::gsClientHttp &&
                 session->GetInfosQui().Protocole == ProtocoleSessionEspace) {
        auto http = InformationsSessionDe<IInformationsSessionClientHttp>(session.Get());
        compter(FInformationApplication ? CodeProduit(FInformationApplication->GetProduit()) : String(),
                http ? http->GetNomEspace() : String(), false);
      }
    } catch (const Exception&) {
      // Closed meanwhile: no longer active.
    }
  }
  return decomptes;
}

// Makes a session of the same kind and user, with a token of its own and neither identifier nor
// interlocutor. It is neither registered nor made current, and must not be passed to
// EnregistrerSession as it is: its null identifier is the application session's place.
TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerCopieSession(ISessionUtilisateur* ASource) {
  const TypeGenreSession genre = ASource->GetGenreSession();
  TGUID guid;
  TRef<IInterface> informations;
  const bool avecInformations = ASource->GetInformationsSession(guid, informations);
  // The creation extensions are passed by reference, so the copy and the source share those
  // objects; only the information extension is rebuilt.
  TRef<TSessionUtilisateur> copie = CreerSession(genre, TGUID(), TGUID::Nouveau(), TGUID(), ASource->GetInfosQui(),
                                                 ASource->GetExtensionsCreation(), 0);
  // A new object of the same class: the copy never shares the source's.
  TRef<IInterface> copieInformations;
  if (avecInformations) copieInformations = CopieInformationsSession(informations.Get());
  if (copieInformations) copie->AjouterExtension(guid, copieInformations.Get());
  return TRef<ISessionUtilisateur>(copie.Get());
}

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::CreerCopieSessionCourante() {
  TRef<ISessionUtilisateur> courante = FSessionCourante->GetSessionCourante();
  // A thread without a session has nothing to copy, and an exception is raised rather than null
  // returned, so callers need not test the result.
  if (!courante) throw Exception(Res(RS_AucuneSessionCourante));
  return CreerCopieSession(courante.Get());
}

} // namespace Quorlin
