// The places each login succeeded from lately: the login suspension lets
// them through when strangers have used up a login's attempts elsewhere, so
// that the owner keeps his way in from where he usually works.
//
// A place is a key the caller makes from the login and the address; only
// its SHA-256 is kept, in memory and in the file.  A success is remembered
// for 30 days; its date is refreshed at most once a day, so a place is
// remembered at least 29 days after its last success.  At most a given
// number of places are kept; past that the oldest go.
//
// Across a restart the memory goes through a file of its own: a header
// ("QRSL", version), then one record per remembered success (the key's
// SHA-256, the UTC date in milliseconds since 1601, little-endian), the
// latest record of a key holding.  A success appends its record at once; the
// file is rewritten whole, atomically, at load and when it holds many stale
// records.  A file that cannot be read (damaged, of a later version) is left
// for an empty memory; a record cut short by a crash is ignored.  Failing to
// write only forgets: the memory goes on in RAM.  No lock: the callers
// serialise their calls.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace Quorlin {

inline constexpr char16_t NomFichierReussitesLogins[] = u"ReussitesLogins.bin";

class TReussitesRecentesLogin {
public:
  using TEmpreinte = std::array<uint8_t, 32>;
  static constexpr int64_t DureeMemoireMs = 30LL * 86400000;
  static constexpr int64_t RafraichissementMs = 86400000;
  static constexpr size_t NombreMaxParDefaut = 100000;
  static constexpr uint32_t VersionFichier = 1;
  static constexpr size_t TailleEntete = 8;
  static constexpr size_t TailleEnregistrement = 40;

  // AFichier: where the memory outlives the process, loaded now ("" keeps it
  // in memory only).  AHorlogeUtc: UTC milliseconds since 1601.
  explicit TReussitesRecentesLogin(String AFichier = String(), TypeHorlogeTicks AHorlogeUtc = &MaintenantUtcMs,
                                   size_t ANombreMax = NombreMaxParDefaut);
  TReussitesRecentesLogin(const TReussitesRecentesLogin&) = delete;
  TReussitesRecentesLogin& operator=(const TReussitesRecentesLogin&) = delete;

  // A success from that place within the memory's duration.
  bool Contient(const void* ACle, size_t ALongueur) const;
  void Ajouter(const void* ACle, size_t ALongueur);
  size_t Taille() const { return FDates.size(); }
  const String& Fichier() const { return FFichier; }

private:
  struct THachage {
    size_t operator()(const TEmpreinte& AEmpreinte) const;
  };
  static TEmpreinte Empreinte(const void* ACle, size_t ALongueur);
  void Charger();
  void Reecrire();
  void AjouterAuFichier(const TEmpreinte& AEmpreinte, int64_t ADate);
  void OublierPlusAnciens();

  String FFichier;
  TypeHorlogeTicks FHorlogeUtc;
  size_t FNombreMax;
  std::unordered_map<TEmpreinte, int64_t, THachage> FDates;
  // Records in the file beyond one per key kept: the file is rewritten
  // once they outnumber the keys.
  size_t FEnregistrementsPerimes = 0;
  // The file does not hold what the memory holds (never written, a write
  // failed, keys forgotten): the next change rewrites it.
  bool FReecrire = false;
};

} // namespace Quorlin
