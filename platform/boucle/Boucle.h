// Event loop of one thread: what the window-message loop was on the original
// platform.  Other threads post work to it (the message queue), timers fire on
// it, and file descriptors can be watched.  Waits may nest: a handler may run
// the loop again (a modal wait keeps handling events).
//
// One loop per thread that needs one; TBoucle::DuThread() gives the calling
// thread's.  Descripteur() is readable whenever the loop has something to do,
// so a foreign loop (Qt) can drive it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Quorlin {

class TBoucle {
public:
  using TAction = std::function<void()>;
  using TIdentifiant = uint64_t;

  TBoucle();
  ~TBoucle();
  TBoucle(const TBoucle&) = delete;
  TBoucle& operator=(const TBoucle&) = delete;

  // The calling thread's loop, created on first use.
  static TBoucle& DuThread();

  // Queues an action; callable from any thread.  Actions run in posting order.
  void Poster(TAction AAction);
  // Wakes a thread sleeping in Traiter without queuing anything.
  void Reveiller();

  // Repeating timer (period in ms, first firing after one period); returns its
  // identifier.  Owner thread only.
  TIdentifiant AjouterMinuterie(int64_t APeriodeMs, TAction AAction);
  void SupprimerMinuterie(TIdentifiant AId);

  // Calls AAction with the ready events (EPOLLIN…) whenever AFd is ready.
  TIdentifiant Surveiller(int AFd, uint32_t AEvenements, std::function<void(uint32_t)> AAction);
  void CesserSurveillance(TIdentifiant AId);

  // Waits up to ADelaiMs (negative: no limit, 0: just poll) for something to
  // do, then does all that is ready.  True when anything ran or a wake-up came.
  bool Traiter(int64_t ADelaiMs);
  // Runs until Quitter.
  void Executer();
  void Quitter();
  bool QuitterDemande() const;
  // Forgets a quit request, for a loop run again by a new owner.
  void AnnulerQuitter();

  int Descripteur() const;

  // Expires when the loop goes (a thread's loop goes with its thread): what
  // holds a timer or a watch here and may outlive the loop checks it before
  // touching the loop again.
  std::weak_ptr<const void> Temoin() const;

private:
  struct TEtat;
  std::unique_ptr<TEtat> F;
};

} // namespace Quorlin
