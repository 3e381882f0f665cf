// Asynchronous writer of time-stamped lines into one file per UTC day
// ("2024-01-31.log") in a folder, keeping a bounded number of daily files.
// Callers only queue their line; a thread of its own writes the queue in
// batches, at least every ten seconds and once more when the tracer is
// destroyed.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/QLThread.h"
#include "foundation/Temps.h"
#include "platform/sync/Evenement.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Quorlin {

QL_RESSOURCE(TraceurAsync, RS_EcritureTracesImpossible_SS,
             u"Impossible d'écrire les traces dans le dossier \"%0:s\" : %1:s. Nouvel essai au prochain lot.")
QL_RESSOURCE(TraceurAsync, RS_TracesPerdues_DS,
             u"%0:d lignes de trace perdues (file d'attente pleine) pour le dossier \"%1:s\".")

struct TypeDateEtTrace {
  TSystemTime DateUtc;
  String Trace;
};

// UTC milliseconds since 1601-01-01.
using TypeHorlogeUtc = std::function<int64_t()>;

struct TypeOptionsTraceurAsync {
  TypeHorlogeUtc Horloge;                  // empty: the system's clock
  int32_t DelaiLotsMs = 10000;             // longest wait between two batches
  int32_t NbTracesMaxEnAttente = 100000;   // beyond, the oldest lines are dropped
};

class TThreadTraceurAsync : public TThread {
  QL_CLASSE(TThreadTraceurAsync, TThread)
public:
  TThreadTraceurAsync(const String& ANomDossier, int32_t ANbFichiersMax, int32_t ADelaiLotsMs,
                      int32_t ANbTracesMaxEnAttente);
  ~TThreadTraceurAsync() override;

  void AjouterTrace(const TSystemTime& ADateUtc, const String& ATrace);
  // The loop writes what is queued once more, then ends.
  void DemanderArret();
  String GetAvantDernierFichier();
  int64_t GetNbTracesPerdues();

protected:
  void Execute() override;

private:
  void PurgerFichiers(const String& ANouveauFichier);
  // Puts back, ahead of what arrived since, the lines a failed batch did not write.
  void RemettreEnTete(std::deque<TypeDateEtTrace>& ALignes);
  void EnfilerSousVerrou(TypeDateEtTrace&& ATrace, bool AEnTete);

  String FNomDossier;            // ends with "/"
  String FAvantDernierFichier;   // newest daily file other than the one being written
  int32_t FNbFichiersMax;        // at least 1, the current file included
  std::deque<TypeDateEtTrace> FDatesEtTraces;
  std::mutex FSectionCritique;   // guards the queue, FAvantDernierFichier and FNbTracesPerdues
  std::atomic<bool> FArretDemande{false};
  TEvenementSynchro FEvenementArretDemande{true, false};
  int32_t FDelaiLotsMs;
  size_t FNbTracesMaxEnAttente;
  int64_t FNbTracesPerdues = 0;
};

class TTraceurAsync : public TObjetInterfacable {
  QL_CLASSE(TTraceurAsync, TObjetInterfacable)
public:
  // Starts writing at once.  The folder is created (private to the account)
  // when missing.
  TTraceurAsync(const String& ANomDossier, int32_t ANbFichiersMax, TypeOptionsTraceurAsync AOptions = {});
  // Every line queued before is written.
  ~TTraceurAsync() override;

  // Stamps the line with the current UTC time and queues it; never waits on
  // the disk.  Callable from any thread.
  void Tracer(const String& ATrace);
  String GetAvantDernierFichier();
  // Lines dropped because the queue was full.
  int64_t GetNbTracesPerdues();

private:
  std::unique_ptr<TThreadTraceurAsync> FThread;
  TypeHorlogeUtc FHorloge;
};

} // namespace Quorlin
