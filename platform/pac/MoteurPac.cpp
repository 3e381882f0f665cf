/*
 * Runs a proxy script in a Duktape heap under a time and a memory bound, and turns a failed run
 * into an EExceptionPac. Charger and TrouverProxy pass an action to MoteurPacExecuter, which arms
 * the thread's timer, runs the action and sorts the outcome into a TIssue. Signal handler,
 * allocator and helpers share the thread-local tMoteurPacEtat, so a run stays on one thread. A
 * helper called by the script goes through MoteurPacNatif and MoteurPacAppeler to the TAidesPac in
 * tMoteurPacAides, which must be set before the run.
 */
#include "platform/pac/MoteurPac.h"

#include <duktape.h>

#include <dlfcn.h>
#include <link.h>
#include <setjmp.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

// A script is stopped from a per-thread timer signal.  The handler leaves the
// engine by a jump only when the thread is executing the engine's own code
// (never inside the C library, the allocator or a helper, whose locks and
// objects a jump would strand); the engine's heap is then dropped whole, every
// block of it being known to the allocator.  Elsewhere the handler only marks
// the run as late: the allocator then refuses memory and the helpers raise a
// script error, and the signal comes back every few milliseconds.

namespace Quorlin {

namespace MoteurPacDetail {

// Shared between a run and the signal handler that interrupts it on the same thread. Actif says
// that Saut holds a valid return point, Expire that the deadline has passed, Natif that a helper
// with C++ objects is running and must not be jumped over, Fatal that the engine itself gave up.
struct TEtatExecution {
  sigjmp_buf Saut;
  volatile sig_atomic_t Actif = 0;
  volatile sig_atomic_t Expire = 0;
  volatile sig_atomic_t Natif = 0;
  volatile sig_atomic_t Fatal = 0;
};

// With the initial-exec model the handler reaches this variable without a call into the dynamic
// linker, which could allocate.
thread_local TEtatExecution tMoteurPacEtat __attribute__((tls_model("initial-exec")));

uintptr_t gMoteurPacDebutCode = 0, gMoteurPacFinCode = 0;
int gMoteurPacSignal = 0;

// Keeps the bounds of the executable segment that holds duk_create_heap; returning 1 ends the
// walk. A base of 0x7000000, a p_vaddr of 0x1000 and a p_memsz of 0x5000 give 0x7001000 up to, but
// not including, 0x7006000.
int MoteurPacSegmentCode(dl_phdr_info* AInfo, size_t, void* AData) {
  auto base = *static_cast<uintptr_t*>(AData);
  if (AInfo->dlpi_addr != base) return 0;
  for (int i = 0; i < AInfo->dlpi_phnum; ++i) {
    const auto& ph = AInfo->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
      uintptr_t debut = base + ph.p_vaddr;
      uintptr_t adresse = reinterpret_cast<uintptr_t>(&duk_create_heap);
      if (adresse >= debut && adresse < debut + ph.p_memsz) {
        gMoteurPacDebutCode = debut;
        gMoteurPacFinCode = debut + ph.p_memsz;
        return 1;
      }
    }
  }
  return 0;
}

uintptr_t MoteurPacCompteurOrdinal(void* AContexte) {
  auto* uc = static_cast<ucontext_t*>(AContexte);
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
#error "program counter of a signal context unknown on this architecture"
#endif
}

// Outside a run a late tick is ignored. In a helper or outside the engine's segment only Expire is
// set, and the next tick tries again. Inside the segment the run is left through Saut.
void MoteurPacSurSignal(int, siginfo_t*, void* AContexte) {
  TEtatExecution& e = tMoteurPacEtat;
  if (!e.Actif) return;
  e.Expire = 1;
  if (e.Natif) return;
  uintptr_t pc = MoteurPacCompteurOrdinal(AContexte);
  if (pc < gMoteurPacDebutCode || pc >= gMoteurPacFinCode) return;
  e.Actif = 0;
  siglongjmp(e.Saut, 1);
}

// False when the engine's code cannot be located or the signal installed.
bool MoteurPacPreparer() {
  // An early return from the lambda still counts as done for call_once, so a failed preparation is
  // not tried again.
  static std::once_flag fait;
  static bool pret = false;
  std::call_once(fait, [] {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&duk_create_heap), &info) || !info.dli_fbase) return;
    uintptr_t base = reinterpret_cast<uintptr_t>(info.dli_fbase);
    dl_iterate_phdr(MoteurPacSegmentCode, &base);
    if (!gMoteurPacFinCode) {
      // Linked into the executable: its base address is 0 for dl_iterate_phdr.
      base = 0;
      dl_iterate_phdr(MoteurPacSegmentCode, &base);
    }
    if (!gMoteurPacFinCode) return;
    gMoteurPacSignal = SIGRTMIN + 7;
    struct sigaction action {};
    action.sa_sigaction = MoteurPacSurSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    pret = sigaction(gMoteurPacSignal, &action, nullptr) == 0;
  });
  return pret;
}

struct TMinuterie {
  timer_t Id{};
  bool Creee = false;
  ~TMinuterie() {
    if (Creee) timer_delete(Id);
  }
};
thread_local TMinuterie tMoteurPacMinuterie;

bool MoteurPacArmer(long AMs) {
  // Threads started with every signal blocked must still get this one.
  sigset_t signaux;
  sigemptyset(&signaux);
  sigaddset(&signaux, gMoteurPacSignal);
  pthread_sigmask(SIG_UNBLOCK, &signaux, nullptr);
  TMinuterie& m = tMoteurPacMinuterie;
  if (!m.Creee) {
    sigevent ev{};
    // The signal must reach this very thread: the handler reads thread-local state and jumps
    // within the stack it runs on.
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = gMoteurPacSignal;
    ev._sigev_un._tid = static_cast<pid_t>(gettid());
    if (timer_create(CLOCK_MONOTONIC, &ev, &m.Id) != 0) return false;
    m.Creee = true;
  }
  itimerspec t{};
  // 1500 ms become 1 s and 500000000 ns. AMs must be above zero, since a zero first expiry disarms
  // the timer. After the deadline the signal returns every 2 ms.
  t.it_value.tv_sec = AMs / 1000;
  t.it_value.tv_nsec = (AMs % 1000) * 1000000L;
  t.it_interval.tv_nsec = 2000000L;
  return timer_settime(m.Id, 0, &t, nullptr) == 0;
}

void MoteurPacDesarmer() {
  itimerspec t{};
  if (tMoteurPacMinuterie.Creee) timer_settime(tMoteurPacMinuterie.Id, 0, &t, nullptr);
}

enum class TIssue { Ok, Erreur, Temps, Fatal };

using TActionPac = int (*)(duk_context*, void*);

// No object with a destructor may live in this frame: the timer may leave
// the engine by jumping back here.
TIssue MoteurPacExecuter(duk_context* ACtx, TActionPac AAction, void* AData, long AMs) {
  TEtatExecution& e = tMoteurPacEtat;
  e.Expire = 0;
  e.Natif = 0;
  e.Fatal = 0;
  // The signal mask is saved too, because a jump out of the handler skips the return that would
  // restore it. The saved mask predates MoteurPacArmer, so that function has to unblock the signal
  // on each run.
  if (sigsetjmp(e.Saut, 1) != 0) {
    MoteurPacDesarmer();
    e.Actif = 0;
    return e.Fatal ? TIssue::Fatal : TIssue::Temps;
  }
  // Set only once Saut is filled: from here the handler and MoteurPacFatal may jump through it.
  e.Actif = 1;
  if (!MoteurPacArmer(AMs)) {
    e.Actif = 0;
    return TIssue::Fatal;
  }
  int rc = AAction(ACtx, AData);
  MoteurPacDesarmer();
  e.Actif = 0;
  // A run that ends after its deadline counts as late, even if the script caught the error raised
  // for it.
  if (e.Expire) return TIssue::Temps;
  return rc == DUK_EXEC_SUCCESS ? TIssue::Ok : TIssue::Erreur;
}

// Duktape does not allow its fatal handler to return. Within a run it jumps back to
// MoteurPacExecuter; outside one there is no valid Saut, so the process aborts.
void MoteurPacFatal(void*, const char*) {
  TEtatExecution& e = tMoteurPacEtat;
  if (!e.Actif) std::abort();
  e.Actif = 0;
  e.Fatal = 1;
  siglongjmp(e.Saut, 1);
}

} // namespace MoteurPacDetail

using namespace MoteurPacDetail;

// Every block the engine holds, so that a heap left by a jump is freed whole.
struct TMoteurPac::TTas {
  // Header in front of each block. Its 16-byte alignment carries over to b + 1, the address the
  // engine receives.
  struct alignas(16) TBloc {
    TBloc* Prec;
    TBloc* Suiv;
    size_t Taille;
  };
  TBloc* Premier = nullptr;
  size_t Utilise = 0;
  size_t Limite = 0;
  bool Depasse = false;  // memory refused for the bound
  duk_context* Ctx = nullptr;
  const TAidesPac* Aides = nullptr;

  void Lier(TBloc* b) {
    b->Prec = nullptr;
    b->Suiv = Premier;
    if (Premier) Premier->Prec = b;
    Premier = b;
    Utilise += b->Taille;
  }
  void Delier(TBloc* b) {
    if (b->Prec) b->Prec->Suiv = b->Suiv;
    else Premier = b->Suiv;
    if (b->Suiv) b->Suiv->Prec = b->Prec;
    Utilise -= b->Taille;
  }
  bool Admis(size_t ATaille) {
    // A refusal for lateness leaves Depasse alone, so that MoteurPacEchec reports the time bound
    // and not the memory bound.
    if (tMoteurPacEtat.Actif && tMoteurPacEtat.Expire) return false;
    // With a limit of 100 and 60 in use, 40 more pass and 41 are refused. Testing ATaille alone
    // first keeps a huge request from wrapping the sum.
    if (ATaille > Limite || Utilise + ATaille > Limite) {
      Depasse = true;
      return false;
    }
    return true;
  }
  static void* Allouer(void* AData, duk_size_t ATaille) {
    auto* t = static_cast<TTas*>(AData);
    if (!t->Admis(ATaille)) return nullptr;
    auto* b = static_cast<TBloc*>(std::malloc(sizeof(TBloc) + ATaille));
    if (!b) return nullptr;
    b->Taille = ATaille;
    t->Lier(b);
    return b + 1;
  }
  static void Liberer(void* AData, void* APtr) {
    if (!APtr) return;
    auto* t = static_cast<TTas*>(AData);
    TBloc* b = static_cast<TBloc*>(APtr) - 1;
    t->Delier(b);
    std::free(b);
  }
  static void* Reallouer(void* AData, void* APtr, duk_size_t ATaille) {
    if (!APtr) return Allouer(AData, ATaille);
    if (ATaille == 0) {
      Liberer(AData, APtr);
      return nullptr;
    }
    auto* t = static_cast<TTas*>(AData);
    TBloc* b = static_cast<TBloc*>(APtr) - 1;
    // Only growth is charged: going from 100 to 150 bytes needs room for 50.
    if (ATaille > b->Taille && !t->Admis(ATaille - b->Taille)) return nullptr;
    // Unlinked first, because realloc may move the block and leave its neighbours pointing at
    // freed memory. If it fails, the old block is still valid and is linked again with its old
    // size.
    t->Delier(b);
    auto* n = static_cast<TBloc*>(std::realloc(b, sizeof(TBloc) + ATaille));
    if (!n) {
      t->Lier(b);
      return nullptr;
    }
    n->Taille = ATaille;
    t->Lier(n);
    return n + 1;
  }

  // The heap is never destroyed through the engine, which would run the
  // script's finalizers outside the bounds, nor after a jump left it.
  ~TTas() {
    while (Premier) {
      TBloc* b = Premier;
      Premier = b->Suiv;
      std::free(b);
    }
  }
};

namespace MoteurPacDetail {

thread_local const TAidesPac* tMoteurPacAides = nullptr;
// Helper results wait here, not in locals: a push in MoteurPacNatif can fail and leave by longjmp,
// which would skip the destructor of a local std::string.
thread_local std::string tMoteurPacTexte;
thread_local bool tMoteurPacBooleen = false;
thread_local double tMoteurPacNombre = 0;

enum TGenreResultat { grBooleen, grTexte, grTexteOuNul, grNombre, grRien, grErreur };
using TArgs = std::vector<TAidesPac::TypeArgument>;
using TFonctionAide = TGenreResultat (*)(const TAidesPac&, const TArgs&);

// Reads only primitive arguments: coercing an object would run the script's
// own code outside the bounds.
TGenreResultat MoteurPacAppeler(duk_context* ACtx, TFonctionAide AFonction) {
  TEtatExecution& e = tMoteurPacEtat;
  if (e.Expire) return grErreur;  // late already: no new lookup
  // Until the reset below the handler only marks the run as late, so args and the helper's own
  // objects are destroyed normally.
  e.Natif = 1;
  TGenreResultat genre = grErreur;
  try {
    TArgs args;
    duk_idx_t n = duk_get_top(ACtx);
    // Arguments past the eighth are ignored. One that is neither number nor string still adds a
    // default entry, so later ones keep their positions.
    for (duk_idx_t i = 0; i < n && i < 8; ++i) {
      TAidesPac::TypeArgument a;
      if (duk_is_number(ACtx, i)) {
        a.Nombre = true;
        a.Valeur = duk_get_number(ACtx, i);
      } else if (duk_is_string(ACtx, i)) {
        duk_size_t longueur = 0;
        const char* s = duk_get_lstring(ACtx, i, &longueur);
        a.Texte.assign(s, longueur);
      }
      args.push_back(std::move(a));
    }
    genre = AFonction(*tMoteurPacAides, args);
  } catch (...) {
    // A C++ exception must not unwind through the engine's frames; MoteurPacNatif raises a script
    // error instead.
    genre = grErreur;
  }
  e.Natif = 0;
  return genre;
}

template <TFonctionAide F>
duk_ret_t MoteurPacNatif(duk_context* ACtx) {
  TGenreResultat genre = MoteurPacAppeler(ACtx, F);
  // Expire is read again because the deadline may have passed inside the helper, where no jump is
  // made.
  if (genre == grErreur || tMoteurPacEtat.Expire) return duk_error(ACtx, DUK_ERR_RANGE_ERROR, "pac");
  switch (genre) {
    case grBooleen:
      duk_push_boolean(ACtx, tMoteurPacBooleen);
      return 1;
    case grTexte:
      duk_push_lstring(ACtx, tMoteurPacTexte.data(), tMoteurPacTexte.size());
      return 1;
    case grTexteOuNul:
      if (tMoteurPacTexte.empty()) duk_push_null(ACtx);
      else duk_push_lstring(ACtx, tMoteurPacTexte.data(), tMoteurPacTexte.size());
      return 1;
    case grNombre:
      duk_push_number(ACtx, tMoteurPacNombre);
      return 1;
    default:
      return 0;
  }
}

const std::string& MoteurPacTexte(const TArgs& AArgs, size_t AIndice) {
  // Static, so that the reference returned for a missing argument stays valid after the call.
  static const std::string vide;
  return AIndice < AArgs.size() ? AArgs[AIndice].Texte : vide;
}
TGenreResultat MoteurPacBooleen(bool AValeur) {
  tMoteurPacBooleen = AValeur;
  return grBooleen;
}
TGenreResultat MoteurPacChaine(std::string AValeur, TGenreResultat AGenre = grTexte) {
  tMoteurPacTexte = std::move(AValeur);
  return AGenre;
}

struct TFonctionGlobale {
  const char* Nom;
  duk_c_function Fonction;
};

// Each captureless lambda is its own template argument, which gives a distinct plain
// duk_c_function per helper with no data to attach.
#define QL_PAC_AIDE(Nom, Corps) \
  {Nom, MoteurPacNatif<[](const TAidesPac& A, const TArgs& P) -> TGenreResultat { (void)A; (void)P; Corps }>}

const TFonctionGlobale MoteurPacFonctions[] = {
    QL_PAC_AIDE("isPlainHostName", return MoteurPacBooleen(TAidesPac::IsPlainHostName(MoteurPacTexte(P, 0)));),
    QL_PAC_AIDE("dnsDomainIs",
                return MoteurPacBooleen(TAidesPac::DnsDomainIs(MoteurPacTexte(P, 0), MoteurPacTexte(P, 1)));),
    QL_PAC_AIDE("localHostOrDomainIs",
                return MoteurPacBooleen(TAidesPac::LocalHostOrDomainIs(MoteurPacTexte(P, 0), MoteurPacTexte(P, 1)));),
    QL_PAC_AIDE("isResolvable", return MoteurPacBooleen(A.IsResolvable(MoteurPacTexte(P, 0)));),
    QL_PAC_AIDE("isResolvableEx", return MoteurPacBooleen(A.IsResolvableEx(MoteurPacTexte(P, 0)));),
    QL_PAC_AIDE("isInNet", return MoteurPacBooleen(
                               A.IsInNet(MoteurPacTexte(P, 0), MoteurPacTexte(P, 1), MoteurPacTexte(P, 2)));),
    QL_PAC_AIDE("isInNetEx",
                return MoteurPacBooleen(TAidesPac::IsInNetEx(MoteurPacTexte(P, 0), MoteurPacTexte(P, 1)));),
    QL_PAC_AIDE("dnsResolve", return MoteurPacChaine(A.DnsResolve(MoteurPacTexte(P, 0)), grTexteOuNul);),
    QL_PAC_AIDE("dnsResolveEx", return MoteurPacChaine(A.DnsResolveEx(MoteurPacTexte(P, 0)));),
    QL_PAC_AIDE("myIpAddress", return MoteurPacChaine(A.MyIpAddress());),
    QL_PAC_AIDE("myIpAddressEx", return MoteurPacChaine(A.MyIpAddressEx());),
    QL_PAC_AIDE("dnsDomainLevels",
                tMoteurPacNombre = TAidesPac::DnsDomainLevels(MoteurPacTexte(P, 0)); return grNombre;),
    QL_PAC_AIDE("shExpMatch",
                return MoteurPacBooleen(TAidesPac::ShExpMatch(MoteurPacTexte(P, 0), MoteurPacTexte(P, 1)));),
    QL_PAC_AIDE("weekdayRange", return MoteurPacBooleen(A.WeekdayRange(P));),
    QL_PAC_AIDE("dateRange", return MoteurPacBooleen(A.DateRange(P));),
    QL_PAC_AIDE("timeRange", return MoteurPacBooleen(A.TimeRange(P));),
    // Scripts written for browsers report with alert: nobody to show it to.
    QL_PAC_AIDE("alert", return grRien;),
};

#undef QL_PAC_AIDE

duk_ret_t MoteurPacEnregistrer(duk_context* ACtx, void*) {
  // The engine's own object gives finalizers, which would run outside the bounds.
  duk_push_global_object(ACtx);
  duk_del_prop_string(ACtx, -1, "Duktape");
  duk_pop(ACtx);
  for (const auto& f : MoteurPacFonctions) {
    // DUK_VARARGS keeps the number of arguments really passed, which MoteurPacAppeler reads with
    // duk_get_top.
    duk_push_c_function(ACtx, f.Fonction, DUK_VARARGS);
    duk_put_global_string(ACtx, f.Nom);
  }
  return 0;
}

struct TTexteScript {
  const char* Texte;
  size_t Taille;
};

// Leaves a text on the stack: the message of a failure, coerced within the bounds.
int MoteurPacMessage(duk_context* ACtx, int ARc) {
  if (ARc != DUK_EXEC_SUCCESS) duk_safe_to_string(ACtx, -1);
  return ARc;
}

int MoteurPacActionCharger(duk_context* ACtx, void* AData) {
  auto* s = static_cast<TTexteScript*>(AData);
  // MoteurPacEnregistrer returns nothing but one result is asked for, so an undefined fills the
  // slot and is popped below.
  int rc = duk_safe_call(ACtx, MoteurPacEnregistrer, nullptr, 0, 1);
  if (rc != DUK_EXEC_SUCCESS) return MoteurPacMessage(ACtx, rc);
  duk_pop(ACtx);
  return MoteurPacMessage(ACtx, duk_peval_lstring(ACtx, s->Texte, s->Taille));
}

struct TArgsEvaluation {
  const char* Url;
  const char* Hote;
  bool NonTexte;
};

duk_ret_t MoteurPacEvaluerSur(duk_context* ACtx, void* AData) {
  auto* a = static_cast<TArgsEvaluation*>(AData);
  // If the script defines no such function, this pushes undefined and duk_call raises an error, so
  // the lack shows at evaluation and not at loading.
  duk_get_global_string(ACtx, "FindProxyForURL");
  duk_push_string(ACtx, a->Url);
  duk_push_string(ACtx, a->Hote);
  duk_call(ACtx, 2);
  return 1;
}

int MoteurPacActionEvaluer(duk_context* ACtx, void* AData) {
  int rc = duk_safe_call(ACtx, MoteurPacEvaluerSur, AData, 0, 1);
  // An answer such as 42 or null is refused as it stands, with no conversion to text.
  if (rc == DUK_EXEC_SUCCESS && !duk_is_string(ACtx, -1)) {
    static_cast<TArgsEvaluation*>(AData)->NonTexte = true;
    return DUK_EXEC_ERROR;
  }
  return MoteurPacMessage(ACtx, rc);
}

} // namespace MoteurPacDetail

TMoteurPac::TMoteurPac(std::string AScript, TAidesPac AAides, TypeLimitesPac ALimites)
    : FScript(std::move(AScript)), FAides(std::move(AAides)), FLimites(ALimites) {
  Charger();
}

// Defined here because destroying FTas needs the complete TTas, which the header only declares.
TMoteurPac::~TMoteurPac() = default;

namespace MoteurPacDetail {

// Raises the failure of a run; the heap is dropped when a bound was passed.
void MoteurPacEchec(std::unique_ptr<TMoteurPac::TTas>& ATas, TIssue AIssue, const TypeLimitesPac& ALimites,
                    bool ANonTexte) {
  // A refused allocation is reported as the memory bound whatever the issue. A non-text answer
  // arrives as TIssue::Erreur and must be told apart before the engine's error text is read.
  bool memoire = ATas->Depasse;
  String message;
  if (AIssue == TIssue::Temps && !memoire)
    message = Format(Res(RS_PacDureeDepassee_D), {static_cast<int64_t>(ALimites.Duree.count())});
  else if (memoire)
    message = Format(Res(RS_PacMemoireDepassee_D), {static_cast<int64_t>(ALimites.Memoire)});
  else if (ANonTexte)
    message = Res(RS_PacReponseNonTexte);
  else if (AIssue == TIssue::Fatal)
    message = Res(RS_PacMoteurIndisponible);
  else
    message = Format(Res(RS_PacErreurScript_S), {Utf8VersChaine(duk_get_string(ATas->Ctx, -1) ? duk_get_string(ATas->Ctx, -1) : "")});
  // Comes after the message is built, since the error text lives in this heap. A plain script
  // error or a non-text answer keeps the heap, and the script's globals with it, for the next
  // call.
  if (AIssue != TIssue::Erreur || memoire) ATas.reset();
  throw EExceptionPac(message);
}

} // namespace MoteurPacDetail

void TMoteurPac::Charger() {
  if (!MoteurPacPreparer()) throw EExceptionPac(Res(RS_PacMoteurIndisponible));
  auto tas = std::make_unique<TTas>();
  tas->Limite = FLimites.Memoire;
  tas->Aides = &FAides;
  // The engine hands tas.get() back to the allocator functions, so the TTas must keep its address;
  // moving the unique_ptr into FTas does not change it.
  tas->Ctx = duk_create_heap(TTas::Allouer, TTas::Reallouer, TTas::Liberer, tas.get(), MoteurPacFatal);
  if (!tas->Ctx) throw EExceptionPac(Format(Res(RS_PacMemoireDepassee_D), {static_cast<int64_t>(FLimites.Memoire)}));
  TTexteScript texte{FScript.data(), FScript.size()};
  tMoteurPacAides = &FAides;
  TIssue issue = MoteurPacExecuter(tas->Ctx, MoteurPacActionCharger, &texte, static_cast<long>(FLimites.Duree.count()));
  // This throws and tas is destroyed on the way out, so FTas stays null and a later TrouverProxy
  // loads the script again.
  if (issue != TIssue::Ok) MoteurPacEchec(tas, issue, FLimites, false);
  duk_set_top(tas->Ctx, 0);
  FTas = std::move(tas);
}

std::string TMoteurPac::TrouverProxy(const std::string& AUrl, const std::string& AHote) {
  if (!FTas) Charger();
  duk_set_top(FTas->Ctx, 0);
  FTas->Depasse = false;
  TArgsEvaluation args{AUrl.c_str(), AHote.c_str(), false};
  tMoteurPacAides = &FAides;
  TIssue issue = MoteurPacExecuter(FTas->Ctx, MoteurPacActionEvaluer, &args, static_cast<long>(FLimites.Duree.count()));
  if (issue != TIssue::Ok) MoteurPacEchec(FTas, issue, FLimites, args.NonTexte);
  duk_size_t longueur = 0;
  const char* s = duk_get_lstring(FTas->Ctx, -1, &longueur);
  // Copied before the stack is cleared, because s points into the engine's heap.
  std::string reponse(s ? s : "", longueur);
  duk_set_top(FTas->Ctx, 0);
  return reponse;
}

} // namespace Quorlin
