// The lock that every process and thread working on one file takes: flock on
// "<file>.verrou" between processes, and a recursive mutex per path inside
// the process (flock alone does not exclude two threads of one process that
// open the lock file each).
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

// The lock was not obtained in time, or its file could not be opened.
QL_EXCEPTION(EVerrouFichier, EInOutError)

class TVerrouFichier {
public:
  // AFichier is the file protected; the lock file is AFichier + ".verrou",
  // created with ADroits (never more than the owner and the group may write).
  explicit TVerrouFichier(const String& AFichier, uint32_t ADroits = 0660);
  ~TVerrouFichier();
  TVerrouFichier(const TVerrouFichier&) = delete;
  TVerrouFichier& operator=(const TVerrouFichier&) = delete;

  // Re-entrant on one thread.  Raises EVerrouFichier when not obtained
  // within ADelaiMs.
  void Acquerir(uint32_t ADelaiMs = KDelaiDefautMs);
  void Liberer();

  const String& NomFichierVerrou() const { return FNomVerrou; }

  static constexpr uint32_t KDelaiDefautMs = 10000;

  struct TPartage;

private:
  String FNomVerrou;
  uint32_t FDroits;
  std::shared_ptr<TPartage> FPartage;
};

// Holds the lock for a scope.
class TPriseVerrouFichier {
public:
  explicit TPriseVerrouFichier(TVerrouFichier& AVerrou, uint32_t ADelaiMs = TVerrouFichier::KDelaiDefautMs)
      : FVerrou(AVerrou) {
    FVerrou.Acquerir(ADelaiMs);
  }
  ~TPriseVerrouFichier() { FVerrou.Liberer(); }
  TPriseVerrouFichier(const TPriseVerrouFichier&) = delete;
  TPriseVerrouFichier& operator=(const TPriseVerrouFichier&) = delete;

private:
  TVerrouFichier& FVerrou;
};

} // namespace Quorlin
