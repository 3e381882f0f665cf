// Helpers shared by the test suites.
#pragma once

#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace QuorlinTest {

// Message of the exception of the system that AAction raises; "" when it
// raises none.
Quorlin::String MessageDe(const std::function<void()>& AAction);
// The same preceded by the exception's class name ("EListError: …").
Quorlin::String ClasseEtMessageDe(const std::function<void()>& AAction);

// Seed of a test that explores at random (moments of a kill, sizes): drawn
// afresh at each run so that repeats explore, or taken from QUORLIN_GRAINE
// to replay a failure; printed either way.
uint32_t GraineDeCetteExecution();

// Damages a file behind its owner's back: the byte at APosition of each of
// the blocks ABlocs (of ATailleBloc bytes) has its bits flipped by 0x5A.
void EndommagerBlocs(const std::filesystem::path& AFichier, std::initializer_list<int> ABlocs, int64_t ATailleBloc,
                     int64_t APosition);

// Under the sanitizers' run (scripts/sanitizers.sh): AddressSanitizer's or
// ThreadSanitizer's allocator stands in for glibc's heap;
// UndefinedBehaviorSanitizer checks an object's dynamic type through a pipe
// the first time it meets the type, so in a process out of descriptors it
// reports its own failed check.
bool SousAllocateurSanitizer();
bool SousControleTypesUbsan();

// This process out of descriptors while the object lives: the soft limit
// brought down to just above the numbers in use, and every free number below
// it taken.  Rendre (or the destructor) gives them back and restores the
// limit.  Sockets a test needs later are made before.
class TDescripteursEpuises {
public:
  TDescripteursEpuises();
  ~TDescripteursEpuises() { Rendre(); }
  TDescripteursEpuises(const TDescripteursEpuises&) = delete;
  TDescripteursEpuises& operator=(const TDescripteursEpuises&) = delete;
  // False when the limit could not be brought down.
  bool Epuises() const { return FLimiteBaissee; }
  void Rendre();

private:
  std::vector<int> FPris;
  bool FLimiteBaissee = false;
  uint64_t FLimiteSouple = 0;
};

// A fresh folder under the system's temporary folder, removed with the object.
class TDossierTemporaire {
public:
  TDossierTemporaire();
  ~TDossierTemporaire();
  const std::filesystem::path& Chemin() const { return FChemin; }
  Quorlin::String CheminChaine() const;

private:
  std::filesystem::path FChemin;
};

// An environment variable set while the object lives, then put back as it
// was (or removed).
class TVariableEnvironnementEssai {
public:
  TVariableEnvironnementEssai(const char* ANom, const std::string& AValeur);
  ~TVariableEnvironnementEssai();
  TVariableEnvironnementEssai(const TVariableEnvironnementEssai&) = delete;
  TVariableEnvironnementEssai& operator=(const TVariableEnvironnementEssai&) = delete;

private:
  const char* FNom;
  std::optional<std::string> FAncien;
};

} // namespace QuorlinTest
