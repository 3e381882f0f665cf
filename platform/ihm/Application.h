// The application of the interface: Qt's event loop is the main loop, the
// main TBoucle is driven from it (its descriptor watched), the idle handler
// runs each time the loop is about to block, at every depth, and every
// nested wait goes through AttendreQue.
#pragma once

#include "platform/ihm/Control.h"

#include <exception>
#include <functional>
#include <vector>

namespace Quorlin {

class TScreen;
class Exception;

using TIdleEvent = std::function<void(TObjet* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObjet* Sender, const Exception& E)>;

class TApplication : public TComponent {
  QL_CLASSE(TApplication, TComponent)
public:
  explicit TApplication(TComponent* AOwner = nullptr);
  ~TApplication() override;

  // Makes the Qt application (once per process: device-pixel ratio 1, the
  // event dispatcher that reports true idleness), then watches the calling
  // thread's TBoucle.  Runs the initialisation procedures.
  void Initialize();
  bool Initialisee() const;
  // Procedures run by Initialize, in the order they were added (the units
  // that fill tables at start-up).
  static void AjouterProcedureInitialisation(std::function<void()> AProcedure);

  TCustomForm* MainForm() const { return FFormePrincipale.Get(); }
  void SetMainForm(TCustomForm* A);
  template <class T> T* CreateForm() {
    T* f = Nouveau<T>(this);
    if (!MainForm()) SetMainForm(f);
    return f;
  }

  // Shows the main form and runs the main loop until Terminate.
  void Run();
  // Ends the main loop and every wait.
  void Terminate();
  bool Terminated() const { return FTermine; }
  // Handles what is waiting, without blocking.
  void ProcessMessages();

  // The one nested wait: runs the loop until ACondition holds (True), the
  // host is destroyed or the application ends (False).  The condition is
  // checked each time the loop is about to block.
  bool AttendreQue(const std::function<bool()>& ACondition, TComponent* AHote = nullptr);
  // Number of nested waits running (0 in the main loop).
  int32_t ProfondeurAttente() const { return int32_t(FAttentes.size()); }
  // Makes the loop check the waits again soon.
  void Reveiller();
  // The user's keys and clicks held back by the waits and ProcessMessages,
  // not lost: they reach the windows once the last hold ends.  For the
  // short waits that disable the windows before any waiting window shows,
  // as a busy program's input waits in its queue.  Counted.
  void RetenirSaisies();
  void LibererSaisies();
  bool SaisiesRetenues() const { return FSaisiesRetenues > 0; }

  // Each time the loop is about to block; Done False asks for another pass
  // at once.
  TIdleEvent OnIdle;
  // An exception escaped an event handler; without a handler its message
  // goes to the standard error.
  TExceptionEvent OnException;
  // The desktop's session manager asks whether the session may end: False
  // keeps it going.  Without a handler it may.
  std::function<bool()> OnFinSessionDemandee;
  void HandleException(TObjet* ASender, const std::exception& AErreur);
  void HandleException(TObjet* ASender);

  const String& Title() const { return FTitre; }
  void SetTitle(const String& A) { FTitre = A; }

  // Internal: the loop is about to block.
  void Inactivite();

private:
  // The flags of the waits' loops (Qt's): the user's input kept in the
  // queue while a hold lives and every window shown is disabled.
  int DrapeauxAttente() const;
  struct TAttente;
  struct TEtat;
  std::unique_ptr<TEtat> F;
  TPointeurFaible<TCustomForm> FFormePrincipale;
  bool FTermine = false;
  // Depth of the idle pass under way, -1 outside one.
  int32_t FProfondeurInactivite = -1;
  std::vector<TAttente*> FAttentes;
  int32_t FSaisiesRetenues = 0;
  String FTitre;
};

extern TApplication* Application;

// A hold of the user's input for the life of the object (nothing without an
// initialised application).
class TRetenueSaisies {
public:
  TRetenueSaisies();
  ~TRetenueSaisies();
  TRetenueSaisies(const TRetenueSaisies&) = delete;
  TRetenueSaisies& operator=(const TRetenueSaisies&) = delete;

private:
  TPointeurFaible<TApplication> FApplication;
};

} // namespace Quorlin
