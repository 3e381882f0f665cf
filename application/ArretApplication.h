// How the program is asked to stop and where it runs from: the stop request
// that ends the main loop from any thread, the terminal's stop signals turned
// into that request, and whether the program runs from a network or
// removable disk.
#pragma once

#include "common/foundation/GestionArretApp.h"
#include "foundation/ObjetInterfacable.h"

#include <atomic>
#include <cstdint>

namespace Quorlin {

class TBoucle;

// Codes handed to DemanderArret for the stop signals.
inline constexpr uint32_t KSignalArretInterruption = 0;  // SIGINT
inline constexpr uint32_t KSignalArretQuitter = 1;       // SIGQUIT
inline constexpr uint32_t KSignalArretTerminal = 2;      // SIGHUP
inline constexpr uint32_t KSignalArretSession = 5;
inline constexpr uint32_t KSignalArretSysteme = 6;       // SIGTERM

struct IGestionSignauxArretApp : IInterface {
  QL_INTERFACE(IGestionSignauxArretApp, IInterface, "{1B3B0AAF-BE9F-46F4-A742-DA79DF4DB728}")
  // True when the code is a stop signal (it is then handed to the stop request).
  virtual bool TraiterSignal(uint32_t ASignal) = 0;
};

// Ends a loop (the main thread's) from any thread, whatever the signal.
class TGestionArretAppBoucle : public TImplemente<TObjetInterfacable, IGestionArretApp> {
  QL_CLASSE(TGestionArretAppBoucle, TObjetInterfacable)
public:
  explicit TGestionArretAppBoucle(TBoucle& ABoucle) : FBoucle(ABoucle) {}
  void DemanderArret(uint32_t ASignal) override;
  // From the start of the program's stop on, a request asks for what is
  // already under way and is let go: ending the loop again would make every
  // wait of the stop give up at once, and its channels would never close.
  void SignalerArretEnCours(bool AEnCours) { FArretEnCours.store(AEnCours); }

private:
  TBoucle& FBoucle;
  std::atomic<bool> FArretEnCours{false};
};

class TGestionSignauxArretApp : public TImplemente<TObjetInterfacable, IGestionSignauxArretApp> {
  QL_CLASSE(TGestionSignauxArretApp, TObjetInterfacable)
public:
  explicit TGestionSignauxArretApp(IGestionArretApp* AGestionArret) : FGestionArret(AGestionArret) {}
  bool TraiterSignal(uint32_t ASignal) override;

private:
  TRef<IGestionArretApp> FGestionArret;
};

// With a stop request: SIGINT, SIGQUIT, SIGHUP and SIGTERM are read on the
// calling thread's loop and become stop requests; with nil they get their
// usual handling back.  Main thread only, before other threads start (they
// inherit the blocked signals).
void InstallerGestionArret(IGestionArretApp* AGestionArret);
// The code a signal number stands for, or -1 when it is not a stop signal.
int32_t CodeSignalArret(int ASignal);

// Where the program runs from, read once.  "DebugSimulerDistant" simulates a
// network disk; "CopieLocale" says this is a local copy of such a program,
// started on behalf of "ExeOriginal".
class TSingletonLancementADistance : public TClasseFinalisable {
public:
  static bool EstLanceSurDisqueDistant();
  static bool EstInitialementLanceSurDisqueDistant();
  static String ExeOriginalDistant();
  // The original program followed by every argument but the copy's own
  // switches, each followed by a space.
  static String LigneDeCommandeOriginale();
  static void Finaliser();
};

// True for a folder on a network file system (NFS, SMB, FUSE…) or on a
// removable device.
bool EstDisqueDistant(const String& ADossier);

} // namespace Quorlin
