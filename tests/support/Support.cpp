/*
 * Puts a test process into states that are hard to reach by chance, such as no free descriptors, a
 * damaged file or a changed environment variable, and turns raised exceptions into text to
 * compare. The objects that alter the process or the disk undo it in their destructors, so their
 * scope bounds the effect; EndommagerBlocs leaves its damage in place.
 */
#include "tests/support/Support.h"

#include "platform/rtl/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Present only when the sanitizers' run time is linked in.
extern "C" void __asan_init() __attribute__((weak));
extern "C" void __tsan_init() __attribute__((weak));
extern "C" void __ubsan_handle_dynamic_type_cache_miss() __attribute__((weak));

namespace QuorlinTest {

// A weak symbol that nothing defines has a null address, so these comparisons tell at run time
// what was linked in.
bool SousAllocateurSanitizer() { return &__asan_init != nullptr || &__tsan_init != nullptr; }
bool SousControleTypesUbsan() { return &__ubsan_handle_dynamic_type_cache_miss != nullptr; }

TDescripteursEpuises::TDescripteursEpuises() {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0) return;
  FLimiteSouple = limite.rlim_cur;
  // The duplicate lands on the lowest free number: if that is 7, the soft limit becomes 39 and the
  // loop below takes the free numbers from 7 to 38.
  const int plusHaut = ::fcntl(0, F_DUPFD_CLOEXEC, 0);
  if (plusHaut < 0) return;
  ::close(plusHaut);
  limite.rlim_cur = static_cast<rlim_t>(plusHaut + 32);
  if (::setrlimit(RLIMIT_NOFILE, &limite) != 0) return;
  FLimiteBaissee = true;
  for (int fd; (fd = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;) FPris.push_back(fd);
}

void TDescripteursEpuises::Rendre() {
  for (int fd : FPris) ::close(fd);
  FPris.clear();
  // A second call, such as the destructor's after an explicit Rendre, stops here.
  if (!FLimiteBaissee) return;
  rlimit limite{};
  ::getrlimit(RLIMIT_NOFILE, &limite);
  limite.rlim_cur = static_cast<rlim_t>(FLimiteSouple);
  ::setrlimit(RLIMIT_NOFILE, &limite);
  FLimiteBaissee = false;
}

Quorlin::String MessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Quorlin::Exception& e) {
    return e.Message();
  }
  return Quorlin::String();
}

Quorlin::String ClasseEtMessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Quorlin::Exception& e) {
    return Quorlin::String(e.ClassName()) + u": " + e.Message();
  }
  return Quorlin::String();
}

uint32_t GraineDeCetteExecution() {
  uint32_t graine;
  // An empty value counts as unset, and a seed is drawn.
  if (const char* impose = std::getenv("QUORLIN_GRAINE"); impose && *impose)
    graine = static_cast<uint32_t>(std::strtoul(impose, nullptr, 10));
  else
    graine = std::random_device()();
  std::printf("Seed %u (QUORLIN_GRAINE=%u to replay)\n", graine, graine);
  std::fflush(stdout);
  ::testing::Test::RecordProperty("graine", std::to_string(graine));
  return graine;
}

void EndommagerBlocs(const std::filesystem::path& AFichier, std::initializer_list<int> ABlocs, int64_t ATailleBloc,
                     int64_t APosition) {
  std::fstream f(AFichier, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(f.is_open()) << AFichier;
  for (int bloc : ABlocs) {
    f.seekg(bloc * ATailleBloc + APosition);
    const char c = char(f.get() ^ 0x5A);
    // The read moved the position on by one, and a file stream needs a seek between a read and a
    // write.
    f.seekp(bloc * ATailleBloc + APosition);
    f.put(c);
  }
}

TDossierTemporaire::TDossierTemporaire() {
  std::random_device rd;
  FChemin = std::filesystem::temp_directory_path() /
            ("quorlin-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(FChemin);
}

TDossierTemporaire::~TDossierTemporaire() {
  std::error_code ec;
  std::filesystem::remove_all(FChemin, ec);
}

Quorlin::String TDossierTemporaire::CheminChaine() const { return Quorlin::Utf8VersChaine(FChemin.string()); }

TVariableEnvironnementEssai::TVariableEnvironnementEssai(const char* ANom, const std::string& AValeur) : FNom(ANom) {
  // Copied, since setenv may invalidate the text getenv returned; without a value, the destructor
  // removes the variable.
  if (const char* ancien = std::getenv(ANom)) FAncien = ancien;
  ::setenv(ANom, AValeur.c_str(), 1);
}

TVariableEnvironnementEssai::~TVariableEnvironnementEssai() {
  if (FAncien) ::setenv(FNom, FAncien->c_str(), 1);
  else ::unsetenv(FNom);
}

} // namespace QuorlinTest
