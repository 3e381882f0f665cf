/*
 * Timers register their state in one shared clock, which is either real, with a QTimer for each
 * running timer, or manual, where a timer only holds a due time that Avancer compares with the
 * clock. LancerMinuterie picks the mode when a timer starts, and changing the clock restarts the
 * active timers in the new mode. Both modes end in Declencher. TTimer wraps one such timer as a
 * component.
 */
#include "platform/ihm/MinuterieFenetre.h"

#include "platform/ihm/Application.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace Quorlin {

struct TMinuterieFenetre::TEtat {
  std::function<void()> Action;
  uint32_t Intervalle = 0;
  bool Active = false;
  std::unique_ptr<QTimer> Minuteur;
  // On the manual clock: when it falls due next.
  bool Manuelle = false;
  int64_t Echeance = 0;
  uint64_t Ordre = 0;

  // Exceptions end here, so that none passes through Qt's event loop or cuts short the loop in
  // Avancer.
  void Declencher() {
    try {
      Action();
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(nullptr, e);
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
    }
  }
};

namespace {

struct THorloge {
  bool Manuelle = false;
  int64_t Maintenant = 0;
  uint64_t Ordre = 0;
  std::vector<TMinuterieFenetre::TEtat*> Minuteries;
};

// Never destroyed: a timer may go with the program's global finalisation,
// which runs after the statics built later than it are gone.
THorloge& Horloge() {
  static THorloge* h = new THorloge;
  return *h;
}

// Also serves as a restart: the old QTimer goes and the full interval is waited again. The rising
// Ordre settles which timer fires first when two fall due together.
void LancerMinuterie(TMinuterieFenetre::TEtat& e) {
  THorloge& h = Horloge();
  e.Active = true;
  e.Minuteur.reset();
  e.Manuelle = h.Manuelle;
  if (e.Manuelle) {
    e.Echeance = h.Maintenant + e.Intervalle;
    e.Ordre = ++h.Ordre;
    return;
  }
  e.Minuteur = std::make_unique<QTimer>();
  e.Minuteur->setInterval(int(e.Intervalle));
  QObject::connect(e.Minuteur.get(), &QTimer::timeout, [p = &e] { p->Declencher(); });
  e.Minuteur->start();
}

// Active timers begin a whole new interval on the other clock; the time already waited is lost.
void ChangerHorloge(bool AManuelle) {
  THorloge& h = Horloge();
  if (h.Manuelle == AManuelle) return;
  h.Manuelle = AManuelle;
  for (TMinuterieFenetre::TEtat* e : h.Minuteries)
    if (e->Active) LancerMinuterie(*e);
}

} // namespace

void THorlogeIhm::PasserEnManuel() { ChangerHorloge(true); }
void THorlogeIhm::PasserEnReel() { ChangerHorloge(false); }
bool THorlogeIhm::Manuelle() { return Horloge().Manuelle; }
int64_t THorlogeIhm::Maintenant() { return Horloge().Maintenant; }

void THorlogeIhm::Avancer(int64_t AMillisecondes) {
  THorloge& h = Horloge();
  // With a 100 ms timer started at 0, Avancer(250) fires it at 100 and 200, leaves it due at 300
  // and sets the clock to 250. A negative step counts as 0.
  const int64_t cible = h.Maintenant + std::max<int64_t>(0, AMillisecondes);
  for (;;) {
    // The next timer due, the earliest started first among equals; the list
    // is read again after each firing, which may stop or start timers.
    TMinuterieFenetre::TEtat* prochaine = nullptr;
    for (TMinuterieFenetre::TEtat* e : h.Minuteries) {
      if (!e->Active || !e->Manuelle || e->Echeance > cible) continue;
      if (!prochaine || e->Echeance < prochaine->Echeance ||
          (e->Echeance == prochaine->Echeance && e->Ordre < prochaine->Ordre))
        prochaine = e;
    }
    if (!prochaine) break;
    h.Maintenant = prochaine->Echeance;
    // Moved on before the action runs, so that an action calling Demarrer keeps the due time it
    // sets.
    prochaine->Echeance += prochaine->Intervalle;
    prochaine->Declencher();
  }
  h.Maintenant = cible;
}

TMinuterieFenetre::TMinuterieFenetre(std::function<void()> AAction) : F(std::make_unique<TEtat>()) {
  F->Action = std::move(AAction);
  Horloge().Minuteries.push_back(F.get());
}

TMinuterieFenetre::~TMinuterieFenetre() {
  Arreter();
  // The list holds bare pointers: the state must leave it before F is freed.
  std::erase(Horloge().Minuteries, F.get());
}

void TMinuterieFenetre::Demarrer(uint32_t AIntervalleMs) {
  // An interval of 0 would keep the due time still and Avancer would never end.
  F->Intervalle = std::max<uint32_t>(1, AIntervalleMs);
  LancerMinuterie(*F);
}

void TMinuterieFenetre::Arreter() {
  F->Active = false;
  F->Minuteur.reset();
}

bool TMinuterieFenetre::Active() const { return F->Active; }
uint32_t TMinuterieFenetre::Intervalle() const { return F->Intervalle; }

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FMinuterie([this] {
        if (FActive && OnTimer) OnTimer(this);
      }) {
  Actualiser();
}

TTimer::~TTimer() { FMinuterie.Arreter(); }

void TTimer::SetInterval(uint32_t A) {
  FIntervalle = A;
  Actualiser();
}

void TTimer::SetEnabled(bool A) {
  FActive = A;
  Actualiser();
}

// Every change of interval or state comes through here and restarts the wait. An interval of 0
// stops the timer while Enabled stays true.
void TTimer::Actualiser() {
  if (FActive && FIntervalle > 0) FMinuterie.Demarrer(FIntervalle);
  else FMinuterie.Arreter();
}

} // namespace Quorlin
