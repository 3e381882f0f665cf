// The sharing information of a single-file store: which thread persists,
// the persisted revision and size, the read brackets open per thread, and
// the lock and events that go with them.  Autonomous stores keep it in the
// instance; an owner process and reading processes keep it in a shared
// record under the runtime folder, with a robust process-shared mutex, events
// over futex words, and an advisory lock that the owner holds while its
// persistence thread runs (the kernel drops it when the owner dies).
#pragma once

#include "database/store/AccesDisqueMft.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(InfoPartageMft, RS_PrefixePartageInvalide_S, u"Préfixe de partage invalide : %s")
QL_RESSOURCE(InfoPartageMft, RS_DossierPartageInvalide_S, u"Dossier de partage non sûr : %s")

inline constexpr int32_t NbInterdictionsMaxMft = 128;

// One thread's open read brackets.  Beside the system id, the thread is
// known by its process and its start time, so that an id reused by another
// thread never inherits the brackets of a dead one.
struct TypeInterdictionsThreadMft {
  uint32_t IdThread = 0;
  int32_t NbInterdictions = 0;
  int32_t IdProcessus = 0;
  uint64_t DebutThread = 0;

  bool MemeThread(const TypeInterdictionsThreadMft& A) const {
    return IdThread == A.IdThread && IdProcessus == A.IdProcessus && DebutThread == A.DebutThread;
  }
};

// The calling thread, with NbInterdictions 0.
TypeInterdictionsThreadMft ThreadCourantMft();
// ADefaut for id 0; True for the calling thread; otherwise whether that
// thread of that process still runs (a zombie does not), and True when the
// system cannot tell.
bool ThreadExisteMft(const TypeInterdictionsThreadMft& AThread, bool ADefaut);

class TVerrouPartageMft {
public:
  virtual ~TVerrouPartageMft() = default;
  virtual void lock() = 0;
  virtual void unlock() = 0;
};

// An event over two words that may live in shared memory: its state, and a
// sequence that every signal of the events waited on together moves on.
class TEvenementMft {
public:
  // Without AEtat the event keeps its state in itself (an unnamed event that
  // wakes the waiters of ASequence).
  TEvenementMft(std::atomic<uint32_t>* AEtat, std::atomic<uint32_t>* ASequence, bool AReinitialisationManuelle);
  TEvenementMft(const TEvenementMft&) = delete;
  TEvenementMft& operator=(const TEvenementMft&) = delete;

  void Signaler();
  void Reinitialiser();
  // True when set; an auto-reset event is reset by the call.
  bool Consommer();
  bool Attendre(int64_t ADelaiMs) {
    TEvenementMft* e = this;
    return Attendre(&e, 1, ADelaiMs, u"WaitForMultipleObjectsEx") == 0;
  }
  // The index of the first event set (reset when auto-reset), or -1 after
  // ADelaiMs.  The events must share their sequence.
  static int32_t Attendre(TEvenementMft* const* AEvenements, int32_t ANombre, int64_t ADelaiMs,
                          const char16_t* AContexte);

private:
  std::atomic<uint32_t> FEtatPropre{0};
  std::atomic<uint32_t>* FEtat;
  std::atomic<uint32_t>* FSequence;
  bool FManuel;
};

struct IInfoPartageMft : IInterface {
  QL_INTERFACE(IInfoPartageMft, IInterface, "{7BE0DED9-7C8E-4E90-B1C4-14A8A9D68820}")
  virtual String GetNomFileMapping() = 0;
  virtual uint32_t GetIdThreadPersistance() = 0;
  virtual void SetIdThreadPersistance(uint32_t AValeur) = 0;
  virtual int32_t GetRevisionFichier() = 0;
  virtual void SetRevisionFichier(int32_t AValeur) = 0;
  virtual int32_t GetNbBlocsFichier() = 0;
  virtual void SetNbBlocsFichier(int32_t AValeur) = 0;
  virtual std::vector<TypeInterdictionsThreadMft> GetInterdictionsEcriture() = 0;
  virtual void SetInterdictionsEcriture(const std::vector<TypeInterdictionsThreadMft>& AValeur) = 0;
  virtual bool GetEcritureInterdite() = 0;
  virtual bool GetLectureInterdite() = 0;
  virtual void SetLectureInterdite(bool AValeur) = 0;
  virtual bool GetServeurEnErreur() = 0;
  virtual void SetServeurEnErreur(bool AValeur) = 0;
  virtual std::unique_ptr<TVerrouPartageMft> CreerAccesInfoPartage() = 0;
  virtual std::unique_ptr<TEvenementMft> CreerEvtAutoriserEcriture() = 0;
  virtual std::unique_ptr<TEvenementMft> CreerEvtAutoriserLecture() = 0;
  virtual std::unique_ptr<TEvenementMft> CreerEvtLectureDemandee() = 0;
  virtual void InitialiserPartage() = 0;
  // Nothing in the client mode.
  virtual std::unique_ptr<TFichierDisqueMft> OuvrirFichier() = 0;

  // The persistence thread's new-command event: unnamed, but waking the same
  // waits as the write-allowed and read-requested events.
  virtual std::unique_ptr<TEvenementMft> CreerEvtNouvelleCommande() = 0;
  // Whether the recorded persistence thread still runs (ADefaut when none is
  // recorded).  Under the sharing lock.
  virtual bool PersistanceExiste(bool ADefaut) = 0;
  // Under the sharing lock, at the persistence thread's start: False when
  // another one runs; otherwise the calling thread is recorded.
  virtual bool DebuterPersistance() = 0;
  // Under the sharing lock, at its end.
  virtual void TerminerPersistance() = 0;
  // The data file readers open by themselves (the client mode's name for the
  // owner's mapping).
  virtual String NomFichierDonnees() = 0;
};

TRef<IInfoPartageMft> CreerInfoPartageAutonomeMft(const String& ANomFichier,
                                                   std::shared_ptr<TAccesDisqueMft> AAcces);
TRef<IInfoPartageMft> CreerInfoPartageServeurMft(const String& APrefixePartage, const String& ANomFichier,
                                                  std::shared_ptr<TAccesDisqueMft> AAcces);
TRef<IInfoPartageMft> CreerInfoPartageClientMft(const String& APrefixePartage);

// The folder that holds a prefix's shared record and owner lock.
String DossierPartageMft(const String& APrefixePartage);

} // namespace Quorlin
