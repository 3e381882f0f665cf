#include "database/store/InfoPartageMft.h"

#include "foundation/ExceptionSysteme.h"
#include "database/store/MonoFichierTransactionnel.h"
#include "platform/systeme/DossierSur.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Quorlin {

namespace {

static_assert(std::atomic<uint32_t>::is_always_lock_free && sizeof(std::atomic<uint32_t>) == 4,
              "events need plain 32-bit words in shared memory");

// ---- threads ----

enum class TypeEtatThread { etAbsent, etVivant, etInconnu };

// The thread's state and start time (clock ticks since boot) from /proc.
TypeEtatThread LireThread(int32_t AIdProcessus, uint32_t AIdThread, uint64_t& ADebut) {
  const std::string chemin =
      "/proc/" + std::to_string(AIdProcessus) + "/task/" + std::to_string(AIdThread) + "/stat";
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ESRCH ? TypeEtatThread::etAbsent : TypeEtatThread::etInconnu;
  char tampon[1024];
  const ssize_t n = ::read(fd, tampon, sizeof(tampon) - 1);
  ::close(fd);
  if (n <= 0) return n < 0 && errno == ESRCH ? TypeEtatThread::etAbsent : TypeEtatThread::etInconnu;
  tampon[n] = 0;
  // The command name may hold spaces and parentheses: fields start after the last ')'.
  const char* p = std::strrchr(tampon, ')');
  if (!p) return TypeEtatThread::etInconnu;
  ++p;
  while (*p == ' ') ++p;
  if (*p == 'Z' || *p == 'X' || *p == 'x') return TypeEtatThread::etAbsent;
  // The state is field 3, the start time field 22.
  for (int champ = 3; champ < 22; ++champ) {
    p = std::strchr(p, ' ');
    if (!p) return TypeEtatThread::etInconnu;
    ++p;
  }
  char* fin;
  ADebut = std::strtoull(p, &fin, 10);
  return fin == p ? TypeEtatThread::etInconnu : TypeEtatThread::etVivant;
}

struct TypeThreadCourant {
  int32_t IdProcessus = 0;
  TypeInterdictionsThreadMft Thread;
};
thread_local TypeThreadCourant GThreadCourant;
// Counts the forks: a child's copy of the forking thread's entry is seen as
// stale without asking the system for the process id on every bracket.
std::atomic<uint32_t> GForksInfoPartageMft{0};
thread_local uint32_t GForkThreadCourant = 0;

// ---- futex words ----

long Futex(std::atomic<uint32_t>* AMot, int AOperation, uint32_t AValeur, const timespec* ADelai) {
  return ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(AMot), AOperation, AValeur, ADelai, nullptr, 0);
}

// ---- the shared record ----

struct TypeEntreeInterdictionPartagee {
  uint32_t IdThread;
  int32_t NbInterdictions;
};

struct TypeRecInfoPartageMft {
  uint8_t Signature[16];
  int32_t Version;
  int32_t RevisionFichier;
  int32_t NbBlocsFichier;
  uint8_t LectureInterdite;
  uint8_t ServeurEnErreur;
  uint8_t Zero[2];
  uint32_t IdThreadPersistance;
  int32_t NbInterdictionsEcriture;
  TypeEntreeInterdictionPartagee TabInterdictionsEcriture[NbInterdictionsMaxMft];
};
static_assert(sizeof(TypeRecInfoPartageMft) == 1064);

struct TypeIdentitePartagee {
  int32_t IdProcessus;
  uint32_t Reserve;
  uint64_t DebutThread;
};

constexpr size_t TailleNomFichierMax = 4096;

// The record, then what Linux needs beside it: the lock, the event words,
// who the table's threads are, and the data file readers open.
struct TypeZonePartageeMft {
  TypeRecInfoPartageMft Rec;
  uint32_t TailleZone;
  uint32_t Reserve;
  pthread_mutex_t Mutex;
  std::atomic<uint32_t> EtatAutoriserEcriture;
  std::atomic<uint32_t> EtatAutoriserLecture;
  std::atomic<uint32_t> EtatLectureDemandee;
  // Woken by write allowed, read requested and the owner's new commands.
  std::atomic<uint32_t> SequencePersistance;
  // Woken by read allowed.
  std::atomic<uint32_t> SequenceLecture;
  uint32_t LongueurNomFichier;
  TypeIdentitePartagee Identites[NbInterdictionsMaxMft];
  char NomFichier[TailleNomFichierMax];
};

[[noreturn]] void ErreurRes(const TChaineRessource& AMessage) { throw Exception(Res(AMessage)); }

// ---- locks ----

class TVerrouLocalMft final : public TVerrouPartageMft {
public:
  void lock() override { FMutex.lock(); }
  void unlock() override { FMutex.unlock(); }

private:
  std::mutex FMutex;
};

class TVerrouRobusteMft final : public TVerrouPartageMft {
public:
  explicit TVerrouRobusteMft(TypeZonePartageeMft* AZone) : FZone(AZone) {}
  void lock() override {
    const int r = ::pthread_mutex_lock(&FZone->Mutex);
    if (r == EOWNERDEAD) {
      // The holder died inside: the few words it may have left half-written
      // are brought back into range; dead threads leave the table later.
      ::pthread_mutex_consistent(&FZone->Mutex);
      auto& rec = FZone->Rec;
      rec.NbInterdictionsEcriture = std::clamp(rec.NbInterdictionsEcriture, 0, NbInterdictionsMaxMft);
      rec.LectureInterdite = rec.LectureInterdite ? 1 : 0;
      rec.ServeurEnErreur = rec.ServeurEnErreur ? 1 : 0;
    } else if (r != 0) {
      throw CreerExceptionSystemeRes(static_cast<uint32_t>(r), u"WaitForSingleObject");
    }
  }
  void unlock() override { ::pthread_mutex_unlock(&FZone->Mutex); }

private:
  TypeZonePartageeMft* FZone;
};

// ---- the runtime folder ----

std::vector<std::string> ComposantsPrefixe(const String& APrefixe) {
  std::vector<std::string> composants;
  std::string courant;
  const std::string texte = ChaineVersUtf8(APrefixe);
  auto finir = [&] {
    if (courant == "." || courant == "..") throw EArgumentException(Res(RS_PrefixePartageInvalide_S), {APrefixe});
    if (!courant.empty()) composants.push_back(courant);
    courant.clear();
  };
  for (char c : texte) {
    if (c == '/' || c == '\\') finir();
    else if (c == 0) throw EArgumentException(Res(RS_PrefixePartageInvalide_S), {APrefixe});
    else courant += c;
  }
  finir();
  if (composants.empty()) throw EArgumentException(Res(RS_PrefixePartageInvalide_S), {APrefixe});
  return composants;
}

// A folder of ours that nobody else can write into.
void VerifierDossierSur(const std::string& AChemin) {
  struct stat st;
  if (::lstat(AChemin.c_str(), &st) != 0) throw CreerExceptionDerniereErreurRes(u"lstat");
  if (!CauseDossierNonSur(AChemin).empty())
    throw EInOutError(Res(RS_DossierPartageInvalide_S), {Utf8VersChaine(AChemin)});
}

void CreerDossier(const std::string& AChemin) {
  if (::mkdir(AChemin.c_str(), 0700) != 0 && errno != EEXIST) throw CreerExceptionDerniereErreurRes(u"mkdir");
}

std::string DossierPartage(const String& APrefixe, bool ACreer) {
  const std::vector<std::string> composants = ComposantsPrefixe(APrefixe);
  std::string base;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (xdg && xdg[0] == '/' && ::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) {
    base = std::string(xdg) + "/quorlin-mft";
  } else {
    base = (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ? "/dev/shm" : "/tmp";
    base += "/quorlin-mft-" + std::to_string(::geteuid());
  }
  if (ACreer) CreerDossier(base);
  if (::lstat(base.c_str(), &st) == 0) VerifierDossierSur(base);
  std::string chemin = base;
  for (const auto& c : composants) {
    chemin += "/" + c;
    if (ACreer) CreerDossier(chemin);
  }
  if (ACreer) VerifierDossierSur(chemin);
  return chemin;
}

// ---- sharing inside one process ----

class TInfoPartageAutonomeMft final : public TImplemente<TObjetInterfacable, IInfoPartageMft> {
  QL_CLASSE(TInfoPartageAutonomeMft, TObjetInterfacable)
public:
  TInfoPartageAutonomeMft(const String& ANomFichier, std::shared_ptr<TAccesDisqueMft> AAcces)
      : FNomFichier(ANomFichier), FAcces(std::move(AAcces)) {}

  String GetNomFileMapping() override { return String(); }
  uint32_t GetIdThreadPersistance() override { return FPersistance.IdThread; }
  void SetIdThreadPersistance(uint32_t AValeur) override {
    if (AValeur == 0) FPersistance = {};
  }
  int32_t GetRevisionFichier() override { return FRevisionFichier; }
  void SetRevisionFichier(int32_t AValeur) override { FRevisionFichier = AValeur; }
  int32_t GetNbBlocsFichier() override { return FNbBlocsFichier; }
  void SetNbBlocsFichier(int32_t AValeur) override { FNbBlocsFichier = AValeur; }
  std::vector<TypeInterdictionsThreadMft> GetInterdictionsEcriture() override { return FInterdictionsEcriture; }
  void SetInterdictionsEcriture(const std::vector<TypeInterdictionsThreadMft>& AValeur) override {
    FInterdictionsEcriture = AValeur;
  }
  bool GetEcritureInterdite() override { return !FInterdictionsEcriture.empty(); }
  bool GetLectureInterdite() override { return FLectureInterdite; }
  void SetLectureInterdite(bool AValeur) override { FLectureInterdite = AValeur; }
  bool GetServeurEnErreur() override { return FEnErreur; }
  void SetServeurEnErreur(bool AValeur) override { FEnErreur = AValeur; }
  std::unique_ptr<TVerrouPartageMft> CreerAccesInfoPartage() override { return std::make_unique<TVerrouLocalMft>(); }
  std::unique_ptr<TEvenementMft> CreerEvtAutoriserEcriture() override {
    return std::make_unique<TEvenementMft>(&FEtats[0], &FSequencePersistance, false);
  }
  std::unique_ptr<TEvenementMft> CreerEvtAutoriserLecture() override {
    return std::make_unique<TEvenementMft>(&FEtats[1], &FSequenceLecture, true);
  }
  std::unique_ptr<TEvenementMft> CreerEvtLectureDemandee() override {
    return std::make_unique<TEvenementMft>(&FEtats[2], &FSequencePersistance, false);
  }
  void InitialiserPartage() override {}
  std::unique_ptr<TFichierDisqueMft> OuvrirFichier() override {
    return FAcces->Ouvrir(FNomFichier, TypeOuvertureDisqueMft::odEcritureExclusive);
  }
  std::unique_ptr<TEvenementMft> CreerEvtNouvelleCommande() override {
    return std::make_unique<TEvenementMft>(nullptr, &FSequencePersistance, false);
  }
  bool PersistanceExiste(bool ADefaut) override { return ThreadExisteMft(FPersistance, ADefaut); }
  bool DebuterPersistance() override {
    if (ThreadExisteMft(FPersistance, false)) return false;
    FPersistance = ThreadCourantMft();
    return true;
  }
  void TerminerPersistance() override { FPersistance = {}; }
  String NomFichierDonnees() override { return FNomFichier; }

private:
  String FNomFichier;
  std::shared_ptr<TAccesDisqueMft> FAcces;
  TypeInterdictionsThreadMft FPersistance;
  int32_t FRevisionFichier = 0;
  int32_t FNbBlocsFichier = 0;
  std::vector<TypeInterdictionsThreadMft> FInterdictionsEcriture;
  bool FLectureInterdite = false;
  bool FEnErreur = false;
  std::atomic<uint32_t> FEtats[3] = {0, 0, 0};
  std::atomic<uint32_t> FSequencePersistance{0};
  std::atomic<uint32_t> FSequenceLecture{0};
};

// ---- sharing between processes ----

// The shared record of a prefix, and the lock file its owner holds while
// its persistence thread runs.
class TInfoPartageProcessusMft : public TImplemente<TObjetInterfacable, IInfoPartageMft> {
  QL_CLASSE(TInfoPartageProcessusMft, TObjetInterfacable)
public:
  TInfoPartageProcessusMft(const String& APrefixePartage, bool AServeur)
      : FPrefixePartage(APrefixePartage), FServeur(AServeur) {
    FDossier = DossierPartage(APrefixePartage, AServeur);
    try {
      Ouvrir();
      FFdVerrou = ::open((FDossier + "/Persistance").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (FFdVerrou < 0) throw CreerExceptionDerniereErreurRes(u"open");
    } catch (...) {
      Fermer();
      throw;
    }
  }
  ~TInfoPartageProcessusMft() override { Fermer(); }

  String GetNomFileMapping() override { return FPrefixePartage + u"/MonoFichier"; }
  uint32_t GetIdThreadPersistance() override { return FZone->Rec.IdThreadPersistance; }
  void SetIdThreadPersistance(uint32_t AValeur) override { FZone->Rec.IdThreadPersistance = AValeur; }
  int32_t GetRevisionFichier() override { return FZone->Rec.RevisionFichier; }
  void SetRevisionFichier(int32_t AValeur) override {
    if (FServeur) FZone->Rec.RevisionFichier = AValeur;
  }
  int32_t GetNbBlocsFichier() override { return FZone->Rec.NbBlocsFichier; }
  void SetNbBlocsFichier(int32_t AValeur) override {
    if (FServeur) FZone->Rec.NbBlocsFichier = AValeur;
  }
  std::vector<TypeInterdictionsThreadMft> GetInterdictionsEcriture() override {
    const int32_t n = std::clamp(FZone->Rec.NbInterdictionsEcriture, 0, NbInterdictionsMaxMft);
    std::vector<TypeInterdictionsThreadMft> r(n);
    for (int32_t i = 0; i < n; ++i)
      r[i] = {FZone->Rec.TabInterdictionsEcriture[i].IdThread, FZone->Rec.TabInterdictionsEcriture[i].NbInterdictions,
              FZone->Identites[i].IdProcessus, FZone->Identites[i].DebutThread};
    return r;
  }
  void SetInterdictionsEcriture(const std::vector<TypeInterdictionsThreadMft>& AValeur) override {
    if (AValeur.size() > size_t(NbInterdictionsMaxMft)) ErreurRes(RS_MemoirePartageInsuffisante);
    for (size_t i = 0; i < AValeur.size(); ++i) {
      FZone->Rec.TabInterdictionsEcriture[i] = {AValeur[i].IdThread, AValeur[i].NbInterdictions};
      FZone->Identites[i] = {AValeur[i].IdProcessus, 0, AValeur[i].DebutThread};
    }
    FZone->Rec.NbInterdictionsEcriture = static_cast<int32_t>(AValeur.size());
  }
  bool GetEcritureInterdite() override { return FZone->Rec.NbInterdictionsEcriture != 0; }
  bool GetLectureInterdite() override { return FZone->Rec.LectureInterdite != 0; }
  void SetLectureInterdite(bool AValeur) override { FZone->Rec.LectureInterdite = AValeur ? 1 : 0; }
  bool GetServeurEnErreur() override { return FZone->Rec.ServeurEnErreur != 0; }
  void SetServeurEnErreur(bool AValeur) override {
    if (FServeur) FZone->Rec.ServeurEnErreur = AValeur ? 1 : 0;
  }
  std::unique_ptr<TVerrouPartageMft> CreerAccesInfoPartage() override {
    return std::make_unique<TVerrouRobusteMft>(FZone);
  }
  std::unique_ptr<TEvenementMft> CreerEvtAutoriserEcriture() override {
    return std::make_unique<TEvenementMft>(&FZone->EtatAutoriserEcriture, &FZone->SequencePersistance, false);
  }
  std::unique_ptr<TEvenementMft> CreerEvtAutoriserLecture() override {
    return std::make_unique<TEvenementMft>(&FZone->EtatAutoriserLecture, &FZone->SequenceLecture, true);
  }
  std::unique_ptr<TEvenementMft> CreerEvtLectureDemandee() override {
    return std::make_unique<TEvenementMft>(&FZone->EtatLectureDemandee, &FZone->SequencePersistance, false);
  }
  std::unique_ptr<TEvenementMft> CreerEvtNouvelleCommande() override {
    return std::make_unique<TEvenementMft>(nullptr, &FZone->SequencePersistance, false);
  }
  bool PersistanceExiste(bool ADefaut) override {
    if (FZone->Rec.IdThreadPersistance == 0) return ADefaut;
    if (FProprietaire) return true;
    struct flock v = {};
    v.l_type = F_WRLCK;
    v.l_whence = SEEK_SET;
    // Another description of the file than the owner's: the owner's lock shows.
    if (::fcntl(FFdVerrou, F_OFD_GETLK, &v) != 0) return true;
    return v.l_type != F_UNLCK;
  }
  bool DebuterPersistance() override {
    struct flock v = {};
    v.l_type = F_WRLCK;
    v.l_whence = SEEK_SET;
    if (::fcntl(FFdVerrou, F_OFD_SETLK, &v) != 0) {
      if (errno == EAGAIN || errno == EACCES) return false;
      throw CreerExceptionDerniereErreurRes(u"fcntl");
    }
    FProprietaire = true;
    FZone->Rec.IdThreadPersistance = ThreadCourantMft().IdThread;
    return true;
  }
  void TerminerPersistance() override {
    FZone->Rec.IdThreadPersistance = 0;
    if (!FProprietaire) return;
    struct flock v = {};
    v.l_type = F_UNLCK;
    v.l_whence = SEEK_SET;
    ::fcntl(FFdVerrou, F_OFD_SETLK, &v);
    FProprietaire = false;
  }
  String NomFichierDonnees() override {
    const size_t n = std::min<size_t>(FZone->LongueurNomFichier, TailleNomFichierMax);
    return Utf8VersChaine(std::string(FZone->NomFichier, n));
  }

protected:
  TypeZonePartageeMft* FZone = nullptr;

private:
  void Ouvrir() {
    const std::string nom = FDossier + "/InfoPartage";
    for (int essai = 0; essai < 100; ++essai) {
      const int fd = ::open(nom.c_str(), O_RDWR | O_CLOEXEC);
      if (fd >= 0) {
        FFdZone = fd;
        Projeter(false);
        return;
      }
      if (errno != ENOENT || !FServeur) throw CreerExceptionDerniereErreurRes(u"OpenFileMapping");
      // Built whole under another name, then given its name in one step, so
      // that nobody maps a record half made.
      const std::string temporaire = nom + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(essai);
      FFdZone = ::open(temporaire.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (FFdZone < 0) throw CreerExceptionDerniereErreurRes(u"CreateFileMapping");
      bool lie = false;
      try {
        if (::ftruncate(FFdZone, sizeof(TypeZonePartageeMft)) != 0) throw CreerExceptionDerniereErreurRes(u"CreateFileMapping");
        Projeter(true);
        if (::link(temporaire.c_str(), nom.c_str()) == 0) lie = true;
        else if (errno != EEXIST) throw CreerExceptionDerniereErreurRes(u"CreateFileMapping");
      } catch (...) {
        ::unlink(temporaire.c_str());
        throw;
      }
      ::unlink(temporaire.c_str());
      if (lie) return;
      // Another server made it first: use that one.
      ::munmap(FZone, sizeof(TypeZonePartageeMft));
      FZone = nullptr;
      ::close(FFdZone);
      FFdZone = -1;
    }
    throw CreerExceptionSystemeRes(EEXIST, u"CreateFileMapping");
  }

  void Projeter(bool ANouveau) {
    struct stat st;
    if (::fstat(FFdZone, &st) != 0) throw CreerExceptionDerniereErreurRes(u"MapViewOfFile");
    if (st.st_size < static_cast<off_t>(sizeof(TypeRecInfoPartageMft))) ErreurRes(RS_SignatureIncorrecte);
    if (st.st_size != static_cast<off_t>(sizeof(TypeZonePartageeMft))) ErreurRes(RS_VersionNonGeree);
    void* p = ::mmap(nullptr, sizeof(TypeZonePartageeMft), PROT_READ | PROT_WRITE, MAP_SHARED, FFdZone, 0);
    if (p == MAP_FAILED) throw CreerExceptionDerniereErreurRes(u"MapViewOfFile");
    FZone = static_cast<TypeZonePartageeMft*>(p);
    if (ANouveau) {
      std::memset(p, 0, sizeof(TypeZonePartageeMft));
      pthread_mutexattr_t attr;
      ::pthread_mutexattr_init(&attr);
      ::pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
      ::pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
      const int r = ::pthread_mutex_init(&FZone->Mutex, &attr);
      ::pthread_mutexattr_destroy(&attr);
      if (r != 0) throw CreerExceptionSystemeRes(static_cast<uint32_t>(r), u"CreateMutex");
      const auto sig = SignatureFichierMft.Octets();
      std::memcpy(FZone->Rec.Signature, sig.data(), 16);
      FZone->Rec.Version = 1;
      FZone->TailleZone = sizeof(TypeZonePartageeMft);
      return;
    }
    if (TGUID::DepuisOctets(FZone->Rec.Signature) != SignatureFichierMft) ErreurRes(RS_SignatureIncorrecte);
    if (FZone->Rec.Version != 1 || FZone->TailleZone != sizeof(TypeZonePartageeMft)) ErreurRes(RS_VersionNonGeree);
  }

  void Fermer() {
    if (FZone) ::munmap(FZone, sizeof(TypeZonePartageeMft));
    FZone = nullptr;
    if (FFdZone >= 0) ::close(FFdZone);
    FFdZone = -1;
    // Closing the last description of the lock file drops the owner's lock.
    if (FFdVerrou >= 0) ::close(FFdVerrou);
    FFdVerrou = -1;
  }

  String FPrefixePartage;
  bool FServeur;
  std::string FDossier;
  int FFdZone = -1;
  int FFdVerrou = -1;
  bool FProprietaire = false;
};

class TInfoPartageServeurMft final : public TInfoPartageProcessusMft {
  QL_CLASSE(TInfoPartageServeurMft, TInfoPartageProcessusMft)
public:
  TInfoPartageServeurMft(const String& APrefixePartage, const String& ANomFichier,
                         std::shared_ptr<TAccesDisqueMft> AAcces)
      : TInfoPartageProcessusMft(APrefixePartage, true), FNomFichier(ANomFichier), FAcces(std::move(AAcces)) {}

  // Under the sharing lock: readers learn where the data file is.
  void InitialiserPartage() override {
    std::error_code ec;
    const std::string nom = std::filesystem::absolute(ChaineVersUtf8(FNomFichier), ec).string();
    if (ec || nom.size() >= TailleNomFichierMax) throw EArgumentException(Res(RS_PrefixePartageInvalide_S), {FNomFichier});
    std::memcpy(FZone->NomFichier, nom.data(), nom.size());
    FZone->LongueurNomFichier = static_cast<uint32_t>(nom.size());
  }
  // One owner per data file, whatever the prefix: two would tear it.
  std::unique_ptr<TFichierDisqueMft> OuvrirFichier() override {
    return FAcces->Ouvrir(FNomFichier, TypeOuvertureDisqueMft::odEcritureExclusive);
  }

private:
  String FNomFichier;
  std::shared_ptr<TAccesDisqueMft> FAcces;
};

class TInfoPartageClientMft final : public TInfoPartageProcessusMft {
  QL_CLASSE(TInfoPartageClientMft, TInfoPartageProcessusMft)
public:
  explicit TInfoPartageClientMft(const String& APrefixePartage) : TInfoPartageProcessusMft(APrefixePartage, false) {}
  void InitialiserPartage() override {}
  std::unique_ptr<TFichierDisqueMft> OuvrirFichier() override { return nullptr; }
};

} // namespace

// ---- threads ----

TypeInterdictionsThreadMft ThreadCourantMft() {
  // Checked against the process: a forked child inherits the forking thread's copy.
  static const bool enregistre = [] {
    ::pthread_atfork(nullptr, nullptr, [] { GForksInfoPartageMft.fetch_add(1, std::memory_order_relaxed); });
    return true;
  }();
  (void)enregistre;
  const uint32_t fork = GForksInfoPartageMft.load(std::memory_order_relaxed);
  if (GThreadCourant.IdProcessus != 0 && GForkThreadCourant == fork) return GThreadCourant.Thread;
  GForkThreadCourant = fork;
  const int32_t pid = static_cast<int32_t>(::getpid());
  if (GThreadCourant.IdProcessus != pid) {
    TypeInterdictionsThreadMft t;
    t.IdThread = static_cast<uint32_t>(::syscall(SYS_gettid));
    t.IdProcessus = pid;
    uint64_t debut = 0;
    LireThread(pid, t.IdThread, debut);
    t.DebutThread = debut;
    GThreadCourant = {pid, t};
  }
  return GThreadCourant.Thread;
}

bool ThreadExisteMft(const TypeInterdictionsThreadMft& AThread, bool ADefaut) {
  if (AThread.IdThread == 0) return ADefaut;
  if (AThread.MemeThread(ThreadCourantMft())) return true;
  uint64_t debut = 0;
  switch (LireThread(AThread.IdProcessus, AThread.IdThread, debut)) {
    case TypeEtatThread::etAbsent: return false;
    case TypeEtatThread::etInconnu: return true;
    case TypeEtatThread::etVivant: break;
  }
  // The same id given again to another thread.
  return debut == AThread.DebutThread;
}

// ---- events ----

TEvenementMft::TEvenementMft(std::atomic<uint32_t>* AEtat, std::atomic<uint32_t>* ASequence,
                             bool AReinitialisationManuelle)
    : FEtat(AEtat ? AEtat : &FEtatPropre), FSequence(ASequence), FManuel(AReinitialisationManuelle) {}

void TEvenementMft::Signaler() {
  FEtat->store(1, std::memory_order_release);
  FSequence->fetch_add(1, std::memory_order_acq_rel);
  Futex(FSequence, FUTEX_WAKE, INT_MAX, nullptr);
}

void TEvenementMft::Reinitialiser() { FEtat->store(0, std::memory_order_release); }

bool TEvenementMft::Consommer() {
  if (FManuel) return FEtat->load(std::memory_order_acquire) != 0;
  uint32_t un = 1;
  return FEtat->compare_exchange_strong(un, 0, std::memory_order_acq_rel);
}

int32_t TEvenementMft::Attendre(TEvenementMft* const* AEvenements, int32_t ANombre, int64_t ADelaiMs,
                                const char16_t* AContexte) {
  using Horloge = std::chrono::steady_clock;
  const auto fin = Horloge::now() + std::chrono::milliseconds(std::max<int64_t>(ADelaiMs, 0));
  std::atomic<uint32_t>* sequence = AEvenements[0]->FSequence;
  for (;;) {
    // The sequence is read first: a signal after it wakes the wait below.
    const uint32_t s = sequence->load(std::memory_order_acquire);
    for (int32_t i = 0; i < ANombre; ++i)
      if (AEvenements[i]->Consommer()) return i;
    timespec delai{};
    if (ADelaiMs >= 0) {
      const auto reste = std::chrono::duration_cast<std::chrono::nanoseconds>(fin - Horloge::now()).count();
      if (reste <= 0) return -1;
      delai.tv_sec = static_cast<time_t>(reste / 1000000000);
      delai.tv_nsec = static_cast<long>(reste % 1000000000);
    }
    if (Futex(sequence, FUTEX_WAIT, s, ADelaiMs >= 0 ? &delai : nullptr) != 0 && errno != EAGAIN &&
        errno != EINTR && errno != ETIMEDOUT)
      throw CreerExceptionDerniereErreurRes(AContexte);
  }
}

// ---- factories ----

TRef<IInfoPartageMft> CreerInfoPartageAutonomeMft(const String& ANomFichier, std::shared_ptr<TAccesDisqueMft> AAcces) {
  return TRef<IInfoPartageMft>(Nouveau<TInfoPartageAutonomeMft>(ANomFichier, std::move(AAcces)));
}

TRef<IInfoPartageMft> CreerInfoPartageServeurMft(const String& APrefixePartage, const String& ANomFichier,
                                                  std::shared_ptr<TAccesDisqueMft> AAcces) {
  return TRef<IInfoPartageMft>(Nouveau<TInfoPartageServeurMft>(APrefixePartage, ANomFichier, std::move(AAcces)));
}

TRef<IInfoPartageMft> CreerInfoPartageClientMft(const String& APrefixePartage) {
  return TRef<IInfoPartageMft>(Nouveau<TInfoPartageClientMft>(APrefixePartage));
}

String DossierPartageMft(const String& APrefixePartage) {
  return Utf8VersChaine(DossierPartage(APrefixePartage, false));
}

} // namespace Quorlin
