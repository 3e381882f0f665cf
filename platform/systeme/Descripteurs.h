// Open descriptors of the process.  A service manager's usual soft limit
// (1,024) is far below what the system allows a service: the process raises
// it to its hard limit at start.  The connections its listeners accept from
// the network all draw on one allowance, the limit less what the process
// keeps for its own files, pipes, timers and threads, so that strangers who
// open connections and hold them never leave it without a descriptor.
//
// A listener that knows when a peer has shown it is a client (a whole
// request, its identification) takes the places of new connections as
// strangers'.  Strangers hold at most three quarters of the allowance
// together: past that share, or when no place is left, a listener closes one
// of its own strangers to take the newcomer, so that they never keep a
// fresh client out, and the known clients never lose their places to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Quorlin {

// Raises the soft limit of open descriptors to the hard one; the soft limit
// after (unchanged when it could not be raised).
uint64_t ReleverLimiteDescripteurs();

// Connections accepted from the network that every listener holds at most,
// together: the soft limit now, less an eighth of it and never less than
// 256 (half of a limit below 512).
size_t NbMaxConnexionsReseau();
// Those held now.
size_t NbConnexionsReseau();

// An accepted connection takes its place in the allowance before anything is
// done with it; false when none is left, the connection is then closed at
// once.  Each place taken is given back once, when its connection closes.
// Any thread.
bool PrendrePlaceConnexionReseau();
// AInconnue: the place of a stranger (DemanderPlaceInconnu) still unknown.
void RendrePlaceConnexionReseau(bool AInconnue = false);

// The strangers' share of the allowance, and the places they hold now.
size_t NbMaxInconnusReseau();
size_t NbInconnusReseau();
// Three quarters of the allowance in use, or half of the strangers' share:
// the listeners then give strangers less time.
bool ReseauSousCharge();

enum class TypeDemandePlaceReseau : uint8_t {
  Accordee,
  // The caller closes one of its strangers, gives its place back, and asks
  // again.
  ContreUnInconnu,
  Refusee
};
// A new connection's place as a stranger's.  AInconnuCessible: the caller
// has a stranger it could close for it; without one, the newcomer takes a
// place beyond the strangers' share as long as the allowance has one.
TypeDemandePlaceReseau DemanderPlaceInconnu(bool AInconnuCessible);
// The stranger showed it is a client: it keeps its place as a known one.
void ReconnaitrePlaceReseau();

// The time a stranger has to show itself: ADelai, or ADelaiSousCharge when it
// is shorter and the network is under load (ReseauSousCharge).
uint32_t DelaiInconnusReseau(uint32_t ADelai, uint32_t ADelaiSousCharge);

// Called once, the first time the allowance or the strangers' share is full
// (a stranger is closed for a newcomer, or a connection refused), with the
// soft limit of descriptors; any thread.  Nil: nothing is said.
void DefinirSignalementManqueDescripteurs(std::function<void(uint64_t ALimite)> ASignalement);

// The strangers of one listener, each under an identifier of the listener's
// own, by client (CleClientAdresseSocket), in the order they came.  What
// every listener that knows its clients decides by: which stranger gives its
// place to a newcomer, which ones were given their time.  Not locked: the
// listener's thread only.
class TInconnusEcoute {
public:
  // AInstant: when it came, on the listener's clock.
  void Ajouter(uint64_t AId, std::vector<uint8_t> AClient, int64_t AInstant = 0);
  // False when AId was no stranger (known already, or never one).
  bool Retirer(uint64_t AId);
  bool Vide() const { return FOrdre.empty(); }
  size_t Nombre() const { return FOrdre.size(); }
  // The stranger that gives its place to a newcomer of AClient: the oldest of
  // the client that holds the most, as long as AClient holds fewer by two at
  // least (strangers of one address do not push each other out, a client of
  // another address always gets in).
  std::optional<uint64_t> ACeder(const std::vector<uint8_t>& AClient) const;
  // Those that came at or before ALimite, oldest first.
  std::vector<uint64_t> VenusAvant(int64_t ALimite) const;

private:
  struct TEntree {
    uint64_t Id;
    std::vector<uint8_t> Client;
    int64_t Instant;
  };
  std::list<TEntree> FOrdre;
  std::unordered_map<uint64_t, std::list<TEntree>::iterator> FParId;
  std::map<std::vector<uint8_t>, size_t> FParClient;
};

// A newcomer's place as a stranger's (DemanderPlaceInconnu), taken from a
// stranger of AInconnus when the strangers' share, or the allowance, is full:
// ACeder closes the stranger it is given, gives its place back
// (RendrePlaceConnexionReseau(true)) and takes it out of AInconnus; it
// answers false when the listener went with it.  True when the newcomer has
// its place (the caller then adds it to AInconnus).
bool PrendrePlaceInconnu(TInconnusEcoute& AInconnus, const std::vector<uint8_t>& AClient,
                         const std::function<bool(uint64_t AId)>& ACeder);

} // namespace Quorlin
