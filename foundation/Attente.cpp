#include "foundation/AttenteBloquante.h"

#include "foundation/Temps.h"
#include "foundation/FinDePortee.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Quorlin {

EAbort CreerExceptionArretApplication() { return EAbort(Res(RS_ArretApplication)); }

void AttendreDelai(IAttente* AAttente, int64_t ADelai, int64_t ADelaiMaxAvantVerif) {
  if (ADelai == 0) return;
  TRef<IConditionFinDAttente> condition(Nouveau<TConditionAttenteDelai>(ADelai));
  AAttente->Attendre(condition.Get(), ADelaiMaxAvantVerif != 0 ? ADelaiMaxAvantVerif : ADelai);
}

TConditionAttenteDelai::TConditionAttenteDelai(int64_t ADelai) : FEcheance(TickCountMs() + ADelai) {}

bool TConditionAttenteDelai::EstRemplie(bool AArretApplication, bool) {
  if (!FRemplie) FRemplie = AArretApplication || TickCountMs() > FEcheance;
  return FRemplie;
}

TAttenteBloquante::~TAttenteBloquante() {
  if (FSignalSommeil >= 0) close(FSignalSommeil);
}

void TAttenteBloquante::Reveiller() {
  FEvenement.Signaler();
  // Sequentially consistent with the sleeper's flag then look at the event:
  // either it sees the event set, or this sees it asleep on the descriptors.
  if (FSommeilSurTours.load()) {
    const uint64_t un = 1;
    [[maybe_unused]] ssize_t r = write(FSignalSommeil, &un, sizeof un);
  }
}

void TAttenteBloquante::AjouterTour(ITourEmpruntable* ATour) {
  std::lock_guard<std::mutex> verrou(FVerrouTours);
  FTours.emplace_back(ATour);
  FAvecTours = true;
}

void TAttenteBloquante::RetirerTour(ITourEmpruntable* ATour) {
  std::lock_guard<std::mutex> verrou(FVerrouTours);
  FTours.erase(std::remove_if(FTours.begin(), FTours.end(),
                              [ATour](const TRef<ITourEmpruntable>& t) { return t.Get() == ATour; }),
               FTours.end());
  FAvecTours = !FTours.empty();
}

void TAttenteBloquante::TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue) {
  APeutBloquer = true;
  ATraitementEffectue = false;
}

void TAttenteBloquante::DormirSansTours(int64_t ABorneMs) { FEvenement.Attendre(ABorneMs > 0 ? ABorneMs : -1); }

void TAttenteBloquante::Dormir(int64_t ABorneMs) {
  // A thread has a few loops at most: the lists of a sleep stay on the stack.
  std::byte memoire[512];
  std::pmr::monotonic_buffer_resource ressource(memoire, sizeof memoire);
  std::pmr::vector<TRef<ITourEmpruntable>> pris(&ressource);
  std::pmr::vector<pollfd> descripteurs(&ressource);
  // Every loop taken is given back, whatever happens.
  size_t rendus = 0;
  TFinDePortee rendu([&pris, &rendus] {
    while (rendus < pris.size()) pris[rendus++]->Rendre(false);
  });
  // A wait that sleeps elsewhere (an event loop) watches that loop's
  // descriptor beside the loops it takes; its own wake-ups go there.
  const int reveil = DescripteurReveil();
  if (FAvecTours.load(std::memory_order_relaxed)) {
    if (reveil < 0 && FSignalSommeil < 0) FSignalSommeil = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::pmr::vector<TRef<ITourEmpruntable>> tours(&ressource);
    if (reveil >= 0 || FSignalSommeil >= 0) {
      std::lock_guard<std::mutex> verrou(FVerrouTours);
      tours.assign(FTours.begin(), FTours.end());
    }
    pris.reserve(tours.size());
    descripteurs.reserve(tours.size() + 1);
    for (TRef<ITourEmpruntable>& t : tours)
      if (int fd = t->Emprunter(); fd >= 0) {
        descripteurs.push_back({fd, POLLIN, 0});
        pris.push_back(std::move(t));
      }
  }
  if (pris.empty()) {
    DormirSansTours(ABorneMs);
    return;
  }
  const int64_t borne = ABorneMs > 0 ? std::min<int64_t>(ABorneMs, INT32_MAX) : -1;
  if (reveil >= 0) {
    // Level-triggered on both sides: what the loop already holds ends the
    // sleep at once, and the turns of the loops taken run after it.
    descripteurs.push_back({reveil, POLLIN, 0});
    poll(descripteurs.data(), descripteurs.size(), static_cast<int>(borne));
    while (rendus < pris.size()) {
      const size_t i = rendus++;
      pris[i]->Rendre(descripteurs[i].revents != 0);
    }
    ApresReveil(descripteurs.back().revents != 0);
    return;
  }
  FSommeilSurTours.store(true);
  bool signal = false;
  if (!FEvenement.Attendre(0)) {
    if (pris.size() == 1) {
      // The one loop taken sleeps in its own wait, which takes in what woke
      // it: no second look once awake.
      signal = pris[0]->Dormir(FSignalSommeil, borne);
      descripteurs[0].revents = POLLIN;
    } else {
      descripteurs.push_back({FSignalSommeil, POLLIN, 0});
      poll(descripteurs.data(), descripteurs.size(), static_cast<int>(borne));
      signal = descripteurs.back().revents & POLLIN;
    }
  }
  FSommeilSurTours.store(false);
  if (signal) {
    uint64_t valeur;
    [[maybe_unused]] ssize_t r = read(FSignalSommeil, &valeur, sizeof valeur);
  }
  // The turn that follows runs whatever woke the thread.
  FEvenement.Attendre(0);
  while (rendus < pris.size()) {
    const size_t i = rendus++;
    pris[i]->Rendre(descripteurs[i].revents != 0);
  }
}

void TAttenteBloquante::Attendre(IConditionFinDAttente* ACondition, int64_t ADelaiMaxAvantVerif) {
  const int64_t ancienneBorne = FDelaiMaxAvantVerif;
  // An inner wait never lengthens the bound of the wait it runs in.
  if (ADelaiMaxAvantVerif != 0 && (ancienneBorne == 0 || ancienneBorne > ADelaiMaxAvantVerif))
    FDelaiMaxAvantVerif = ADelaiMaxAvantVerif;
  ++FCompteurAttentesEnCours;
  TFinDePortee restauration([this, ancienneBorne] {
    --FCompteurAttentesEnCours;
    FDelaiMaxAvantVerif = ancienneBorne;
  });

  for (;;) {
    if (ACondition->EstRemplie(ArretApplicationDemande(), false)) return;
    bool peutBloquer = true, traitementEffectue = false;
    // A turn that does work answers the wake-ups given before it, and the
    // condition is asked again right after it: those wake-ups are taken in
    // here, so that the sleep below does not return at once for work already
    // done.  A turn that did nothing leaves them for the sleep; a wake-up
    // given during the turn always cuts the sleep short.
    const bool reveille = FEvenement.Attendre(0);
    TraiterPendantAttente(peutBloquer, traitementEffectue);
    if (reveille && !traitementEffectue) FEvenement.Signaler();
    if (traitementEffectue && ACondition->EstRemplie(ArretApplicationDemande(), true)) return;
    if (!peutBloquer) continue;
    int64_t borne = FDelaiMaxAvantVerif;
    if (FCompteurActivationsReveilSurInactiviteLongue > 0 && (borne == 0 || borne > DelaiReveilSurInactiviteLongue))
      borne = DelaiReveilSurInactiviteLongue;
    Dormir(borne);
  }
}

} // namespace Quorlin
