// Work that another thread does for a waiting thread, which the waiting
// thread may take over while it sleeps.
#pragma once

#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

// Work that another thread does for a waiting thread (a communication
// thread's completion loop, whose events are for this thread) and that the
// waiting thread may take over while it sleeps, so that what it waits for
// wakes it directly rather than through that other thread.
struct ITourEmpruntable : IInterface {
  QL_INTERFACE(ITourEmpruntable, IInterface, "{0BC41D65-7CCB-4F46-92C6-20CC5B607F28}")
  // The waiting thread, about to sleep: takes the work over when its own
  // thread has left it, and answers the descriptor that turns readable when
  // some is ready; -1 when the own thread still holds it (it is then asked
  // to leave it for a later sleep).
  virtual int Emprunter() = 0;
  // In place of a sleep on that descriptor, when this is the only work
  // taken: sleeps at most ABorneMs (negative: no limit) on the work itself,
  // woken also when ASignal (the waiting thread's eventfd, not read here) is
  // written, and takes in what woke it, which Rendre(true) then runs.  True
  // when ASignal was written.
  virtual bool Dormir(int ASignal, int64_t ABorneMs) = 0;
  // After the sleep: runs what is ready without waiting (APret: the
  // descriptor was readable), then gives the work back.
  virtual void Rendre(bool APret) = 0;
};

// A wait that sleeps on the work it was given (see ITourEmpruntable).
struct IAttenteAvecTours : IInterface {
  QL_INTERFACE(IAttenteAvecTours, IInterface, "{B242D22F-DC52-4009-A21D-B9DE642AD5FE}")
  virtual void AjouterTour(ITourEmpruntable* ATour) = 0;
  virtual void RetirerTour(ITourEmpruntable* ATour) = 0;
};

} // namespace Quorlin
