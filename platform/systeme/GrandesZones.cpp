#include "platform/systeme/GrandesZones.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <csignal>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Quorlin {

namespace {

// A huge page covers only a span aligned on its size and wholly inside the
// zone: the zone starts on such a boundary and ends on one.
constexpr size_t cTailleGrandePage = size_t(2) << 20;

size_t TailleGrandesPages(size_t ATaille) { return (ATaille + cTailleGrandePage - 1) & ~(cTailleGrandePage - 1); }

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// How far ahead of the heap's end the filler goes: more than the start
// allocates while the filler faults in one huge page (a few milliseconds).
// No further: what lies beyond the heap's end when the start is over was
// faulted in for nothing, and on a virtual machine whose host takes freed
// memory back a fresh huge page costs as much as a few milliseconds of the
// start's own work.
constexpr uintptr_t cAvanceTas = uintptr_t(4) << 20;

// How often the heap's end is read while it stays nearly put: from the
// shortest wait, doubled at each look that finds it within a quarter of the
// lead from where it was, up to the longest (the start allocates far less
// than the filler's lead in that time).
constexpr std::chrono::milliseconds cAttenteTasMin{2}, cAttenteTasMax{8};

// Faults in, from threads of their own, the memory a start is about to
// write: the large zones (filled as soon as allocated) and the heap's
// reserve, a little ahead of its end.  Faulting in never changes what a page
// holds, so the writer may meet a filler anywhere.  Two fillers: on a virtual
// machine a fresh page costs about as much as the start's own work over it,
// and one filler falls behind; the first prefers the zones, the second the
// heap.  Each claims one huge page at a time under the lock and faults it in
// outside it; a zone's release waits until no filler is inside the zone, and
// the zone is never touched again.  Reading where the heap's end lies walks
// the heap's free lists under its lock, which the start's own allocations
// then wait for: only the heap-first filler reads it, at most every few
// milliseconds (filling the heap, once half its lead is used), and
// publishes the target to the other.
// The state lives as long as the process (the threads may still run when
// the program ends).
class TRemplisseurZones {
public:
  // The heap's reserve from ATasDebut to ATasFin, both on page boundaries.
  void Demarrer(uintptr_t ATasDebut, uintptr_t ATasFin, uintptr_t ATaillePage) {
    std::lock_guard<std::mutex> verrou(FVerrou);
    if (FNbActifs > 0) return;
    FTaillePage = ATaillePage;
    FTasFait = ATasDebut;
    FTasFin = ATasFin;
    FCibleTas = 0;
    // The threads take no signal: the program later blocks those it waits
    // for, and a stop request delivered here would end the process.
    sigset_t tous, avant;
    sigfillset(&tous);
    ::pthread_sigmask(SIG_SETMASK, &tous, &avant);
    try {
      // The heap-first one first: alone, it does both tasks.
      for (bool tasDabord : {true, false}) {
        std::thread([this, tasDabord] { Boucle(tasDabord); }).detach();
        ++FNbActifs;
      }
    } catch (...) {
      ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
      if (FNbActifs == 0) throw;
      return;
    }
    ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
  }

  void Arreter() noexcept {
    std::unique_lock<std::mutex> verrou(FVerrou);
    if (FNbActifs == 0) return;
    FArret = true;
    FReveil.notify_all();
    FFin.wait(verrou, [this] { return FNbActifs == 0; });
    OublierZones();
  }

  void AjouterZone(void* AZone, size_t ATaille) {
    std::lock_guard<std::mutex> verrou(FVerrou);
    if (FNbActifs == 0 || FArret || FNonSupporte) return;
    const auto debut = reinterpret_cast<uintptr_t>(AZone);
    try {
      FZones.push_back({debut, debut, debut + ATaille, 0, false});
    } catch (const std::bad_alloc&) {
      return;
    }
    FReveil.notify_all();
  }

  // Called before the zone is unmapped: returns once no filler is inside it.
  void RetirerZone(void* AZone) noexcept {
    std::unique_lock<std::mutex> verrou(FVerrou);
    const auto debut = reinterpret_cast<uintptr_t>(AZone);
    for (auto it = FZones.begin(); it != FZones.end(); ++it) {
      if (it->Debut != debut || it->Retiree) continue;
      it->Retiree = true;
      FFin.wait(verrou, [&] { return it->EnCours == 0; });
      FZones.erase(it);
      return;
    }
  }

private:
  struct TZone {
    uintptr_t Debut, Fait, Fin;
    int EnCours;   // fillers inside the zone
    bool Retiree;  // its release waits for them
  };

  // False when the range could not be faulted in; a kernel that cannot
  // (before Linux 5.14) ends the fillers.
  bool Remplir(uintptr_t ADebut, uintptr_t AFin) {
    if (::madvise(reinterpret_cast<void*>(ADebut), AFin - ADebut, MADV_POPULATE_WRITE) == 0) return true;
    if (errno == EINVAL) FNonSupporte = true;
    return false;
  }

  // Where the heap's free end begins: the top chunk ends at the break.
  static uintptr_t FinTasUtilise() {
#if defined(__GLIBC__)
    const size_t libre = ::mallinfo2().keepcost;
    const auto rupture = reinterpret_cast<uintptr_t>(::sbrk(0));
    return rupture > libre ? rupture - libre : 0;
#else
    return 0;
#endif
  }

  // One huge page of the oldest zone still to fill, claimed: false when none.
  bool PrendreZone(std::list<TZone>::iterator& AZone, uintptr_t& ADebut, uintptr_t& AFin) {
    for (auto it = FZones.begin(); it != FZones.end(); ++it) {
      if (it->Retiree || it->Fait >= it->Fin) continue;
      ADebut = it->Fait;
      AFin = std::min(it->Fin, it->Fait + cTailleGrandePage);
      it->Fait = AFin;
      ++it->EnCours;
      AZone = it;
      return true;
    }
    return false;
  }

  // The next piece of the heap's reserve below ACible, claimed: false when none.
  bool PrendreTas(uintptr_t ACible, uintptr_t& ADebut, uintptr_t& AFin) {
    if (FTasFait >= std::min(ACible, FTasFin)) return false;
    ADebut = FTasFait;
    // Up to the next huge page's boundary, so that each step is one.
    AFin = std::min(std::min(ACible, FTasFin), (FTasFait + cTailleGrandePage) & ~(cTailleGrandePage - 1));
    FTasFait = AFin;
    return true;
  }

  // Reads the heap's end (outside the lock) and publishes the target: true
  // when it moved on by a quarter of the lead or more.
  bool RelireCibleTas(std::unique_lock<std::mutex>& AVerrou) {
    AVerrou.unlock();
    const uintptr_t cible = FinTasUtilise() + cAvanceTas;
    const auto instant = std::chrono::steady_clock::now();
    AVerrou.lock();
    FCibleLue = instant;
    if (cible <= FCibleTas) return false;
    const bool loin = cible - FCibleTas >= cAvanceTas / 4;
    FCibleTas = cible;
    FReveil.notify_all();
    return loin;
  }

  void Boucle(bool ATasDabord) {
    // The heap's reserve is the heap's own and stays mapped while the
    // reserve is kept (nothing shrinks the heap below its pad).
    std::unique_lock<std::mutex> verrou(FVerrou);
    if (ATasDabord) RelireCibleTas(verrou);
    auto attente = cAttenteTasMin;
    while (!FArret && !FNonSupporte) {
      const uintptr_t cibleTas = FCibleTas & ~(FTaillePage - 1);
      std::list<TZone>::iterator zone;
      uintptr_t debut = 0, fin = 0;
      bool dansZone = false, prise = false;
      if (ATasDabord) {
        prise = PrendreTas(cibleTas, debut, fin) || (dansZone = PrendreZone(zone, debut, fin));
      } else {
        prise = (dansZone = PrendreZone(zone, debut, fin)) || PrendreTas(cibleTas, debut, fin);
      }
      if (!prise) {
        // Nothing to do until a zone comes or the heap's end moves on.
        FReveil.wait_for(verrou, attente);
        if (ATasDabord && !FArret)
          attente = RelireCibleTas(verrou) ? cAttenteTasMin : std::min(attente * 2, cAttenteTasMax);
        continue;
      }
      verrou.unlock();
      const bool rempli = Remplir(debut, fin);
      verrou.lock();
      if (dansZone) {
        if (!rempli) zone->Fait = zone->Fin;
        if (--zone->EnCours == 0) {
          if (zone->Retiree)
            FFin.notify_all();
          else if (zone->Fait >= zone->Fin)
            FZones.erase(zone);
        }
      } else if (!rempli) {
        FTasFin = FTasFait;
      }
      // Read again at most as often as when waiting: filling a zone, or
      // the heap once half the lead is used.
      if (ATasDabord && std::chrono::steady_clock::now() - FCibleLue >= cAttenteTasMin &&
          (dansZone || FTasFait + cAvanceTas / 2 >= FCibleTas) && RelireCibleTas(verrou))
        attente = cAttenteTasMin;
    }
    if (--FNbActifs == 0) OublierZones();
    FFin.notify_all();
  }

  // The zones no release waits for (a waiting release removes its own).
  void OublierZones() {
    FZones.remove_if([](const TZone& AZone) { return !AZone.Retiree; });
  }

  std::mutex FVerrou;
  std::condition_variable FReveil, FFin;
  std::list<TZone> FZones;
  uintptr_t FTasFait = 0, FTasFin = 0, FTaillePage = 0;
  // The heap-first filler's last reading: how far the heap is to be faulted
  // in, and when it was read.
  uintptr_t FCibleTas = 0;
  std::chrono::steady_clock::time_point FCibleLue;
  int FNbActifs = 0;
  bool FArret = false;
  std::atomic<bool> FNonSupporte{false};
};

TRemplisseurZones& RemplisseurZones() {
  static auto* const remplisseur = new TRemplisseurZones;
  return *remplisseur;
}

} // namespace

void* AllouerGrandeZone(size_t ATaille) {
  const size_t taille = TailleGrandesPages(ATaille);
  // One huge page more than needed, then the unaligned ends given back.
  void* brute = ::mmap(nullptr, taille + cTailleGrandePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (brute == MAP_FAILED) throw std::bad_alloc();
  const auto debut = reinterpret_cast<uintptr_t>(brute);
  const uintptr_t alignee = (debut + cTailleGrandePage - 1) & ~uintptr_t(cTailleGrandePage - 1);
  if (alignee > debut) ::munmap(brute, alignee - debut);
  const size_t fin = cTailleGrandePage - (alignee - debut);
  if (fin > 0) ::munmap(reinterpret_cast<void*>(alignee + taille), fin);
  void* zone = reinterpret_cast<void*>(alignee);
  // Only advice: without transparent huge pages the zone works page by page.
  ::madvise(zone, taille, MADV_HUGEPAGE);
  RemplisseurZones().AjouterZone(zone, taille);
  return zone;
}

void LibererGrandeZone(void* AZone, size_t ATaille) noexcept {
  if (!AZone) return;
  RemplisseurZones().RetirerZone(AZone);
  ::munmap(AZone, TailleGrandesPages(ATaille));
}

void PreparerTasServeur(size_t AReserve) {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it as it goes: the
  // buffers of a start stay in the heap instead of being mapped and faulted
  // in each time.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TOP_PAD, static_cast<int>(AReserve));
  // A block larger than what the heap has left at its end makes it grow by
  // the reserve; the grown part is advised before anything touches it.
  const size_t libre = ::mallinfo2().keepcost;
  if (libre >= (size_t(32) << 20) - cTailleGrandeZone) return;
  auto* const avant = static_cast<char*>(::sbrk(0));
  // Volatile: the compiler may otherwise drop an allocation nobody reads.
  void* volatile amorce = std::malloc(libre + cTailleGrandeZone);
  auto* const apres = static_cast<char*>(::sbrk(0));
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  // From the block on: the heap's free end, where it was carved, lay below
  // the former break.
  const uintptr_t debut = reinterpret_cast<uintptr_t>(static_cast<void*>(amorce)) & ~(page - 1);
  const auto fin = reinterpret_cast<uintptr_t>(apres);
  // Only advice, as for the zones above.
  const bool grandi = amorce && avant != reinterpret_cast<char*>(-1) && apres != reinterpret_cast<char*>(-1) &&
                      apres > avant && fin > debut;
  if (grandi) ::madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
  std::free(amorce);
  if (!grandi) return;
  // The filler starts on the heap's free end, which begins at the block
  // just given back.
  try {
    RemplisseurZones().Demarrer(debut, fin & ~(page - 1), page);
  } catch (const std::system_error&) {
    // No thread: the start faults its pages in itself.
  }
#else
  (void)AReserve;
#endif
}

void TerminerPreparationTas() noexcept {
  RemplisseurZones().Arreter();
#if defined(__GLIBC__)
  // glibc's documented default pad: the heap's free end beyond it goes back
  // to the system at the next release there.
  ::mallopt(M_TOP_PAD, 128 * 1024);
#endif
}

} // namespace Quorlin
