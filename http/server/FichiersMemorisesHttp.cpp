/*
 * Answers file requests from memory and drops a kept file once inotify, or a fresh stat, shows
 * that it changed. Ouvrir tries an entry still watched and lately compared, then an entry
 * confirmed by a stat, then the disk, from which Garder may keep a small, stable file. FEntrees,
 * FOrdre, FOctets and FSurveilles describe the same set of files and change together under
 * FVerrou: Enlever undoes what Garder records.
 */
#include "http/server/FichiersMemorisesHttp.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace Quorlin {

namespace DetailFichiersMemorisesHttp {

int64_t HorlogeSysteme() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec;
}

int64_t MillisecondesMonotones() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// IN_ATTRIB matters for deletions too: while a descriptor holds the file open, removing its name
// only changes its link count, and IN_DELETE_SELF does not come yet.
constexpr uint32_t EvenementsFichier = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t EvenementsDossier =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

// "/a/b/c.txt" -> "/a/b", "c.txt"; "c.txt" -> ".", "c.txt".
std::pair<std::string, std::string> DossierEtNom(const std::string& AChemin) {
  const size_t p = AChemin.rfind('/');
  if (p == std::string::npos) return {".", AChemin};
  return {p == 0 ? "/" : AChemin.substr(0, p), AChemin.substr(p + 1)};
}

bool MemeInstant(const timespec& A, const timespec& B) { return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec; }

// The same file, unchanged as far as the system can tell.
bool MemeEtat(const struct stat& A, const struct stat& B) {
  // The change time counts because a program can set the modification time back after a write, but
  // not the change time.
  return A.st_dev == B.st_dev && A.st_ino == B.st_ino && A.st_size == B.st_size && A.st_mode == B.st_mode &&
         MemeInstant(A.st_mtim, B.st_mtim) && MemeInstant(A.st_ctim, B.st_ctim);
}

// ATaille bytes from the stream's position; false when it came short.
bool LireEntier(TStream& AFlux, TBytes& AOctets, size_t ATaille) {
  AOctets.resize(ATaille);
  size_t lus = 0;
  // Read may give fewer bytes than asked, hence the loop. An ATaille of 0 reads nothing and
  // succeeds, so an empty file can be kept.
  while (lus < ATaille) {
    const int64_t n = AFlux.Read(AOctets.data() + lus, static_cast<int64_t>(ATaille - lus));
    if (n <= 0) return false;
    lus += static_cast<size_t>(n);
  }
  return true;
}

} // namespace DetailFichiersMemorisesHttp

using namespace DetailFichiersMemorisesHttp;

const TBytes& TFluxContenuPartageHttp::FormeCompressee(ICompresseurHttp* ACompresseur) {
  return Contenu()->Forme(ACompresseur, [ACompresseur](TBytes& AOctets) { ACompresseur->Compresser(AOctets); });
}

TFichiersMemorisesHttp::TFichiersMemorisesHttp(TypeHorloge AHorloge)
    : FHorloge(AHorloge ? AHorloge : HorlogeSysteme), FInotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

TFichiersMemorisesHttp::~TFichiersMemorisesHttp() {
  if (FInotify >= 0) ::close(FInotify);
}

TFichiersMemorisesHttp& TFichiersMemorisesHttp::Processus() {
  // Never destroyed: a server may still answer while the process exits.
  static TFichiersMemorisesHttp* instance = new TFichiersMemorisesHttp();
  return *instance;
}

std::unique_ptr<TStream> TFichiersMemorisesHttp::Ouvrir(const String& AChemin, struct stat& AEtat, bool& AEtatConnu) {
  const std::string chemin = U8(AChemin);
  AEtatConnu = false;
  // A name the system would read cut short at a NUL is never kept.
  const bool memorisable = !chemin.empty() && chemin.find('\0') == std::string::npos;
  if (memorisable) {
    if (std::shared_ptr<TContenuPartage> contenu = ChercherSurveille(chemin, AEtat)) {
      AEtatConnu = true;
      return std::make_unique<TFluxContenuPartageHttp>(std::move(contenu));
    }
    // A failed stat and a path that is no regular file are treated alike: Chercher gets nullptr
    // and drops the entry, then the opening below behaves as without the memory.
    const bool fichier = ::stat(chemin.c_str(), &AEtat) == 0 && S_ISREG(AEtat.st_mode);
    // A file gone is forgotten: its bytes are not held for nothing.
    if (std::shared_ptr<TContenuPartage> contenu = Chercher(chemin, fichier ? &AEtat : nullptr)) {
      AEtatConnu = true;
      return std::make_unique<TFluxContenuPartageHttp>(std::move(contenu));
    }
  }
  // Denying nothing, the opening takes no sharing lock: a plain stream reads
  // the same and costs no lock bookkeeping per request.
  auto flux = std::make_unique<TFileStream>(AChemin, fmOpenRead | fmShareDenyNone);
  // The state now comes from the descriptor, not the path, so it describes the very file being
  // read even if the name has moved to another.
  if (::fstat(flux->Handle(), &AEtat) != 0) return flux;
  AEtatConnu = true;
  if (!memorisable || !S_ISREG(AEtat.st_mode) || AEtat.st_size > TailleMaxFichier) return flux;
  // Kept only when nothing changed the file while it was read.
  TBytes octets;
  struct stat apres {};
  // A file that grew meanwhile yields all the bytes asked for but fails the second comparison. The
  // reading moved the stream, so it is rewound before being handed out.
  if (!LireEntier(*flux, octets, static_cast<size_t>(AEtat.st_size)) || ::fstat(flux->Handle(), &apres) != 0 ||
      !MemeEtat(AEtat, apres)) {
    flux->SetPosition(0);
    return flux;
  }
  auto contenu = std::make_shared<TContenuPartage>(std::move(octets));
  Garder(chemin, AEtat, contenu);
  return std::make_unique<TFluxContenuPartageHttp>(std::move(contenu));
}

size_t TFichiersMemorisesHttp::NbFichiers() {
  std::lock_guard verrou(FVerrou);
  LireEvenements();
  return FEntrees.size();
}

uint64_t TFichiersMemorisesHttp::NbRevisions() {
  std::lock_guard verrou(FVerrou);
  return FNbRevisions;
}

std::shared_ptr<TContenuPartage> TFichiersMemorisesHttp::ChercherSurveille(const std::string& AChemin,
                                                                           struct stat& AEtat) {
  std::lock_guard verrou(FVerrou);
  LireEvenements();
  const auto i = FEntrees.find(AChemin);
  // With Revise at 5000, the entry is used without a stat up to 5999 and goes to Chercher from
  // 6000.
  if (i == FEntrees.end() || i->second.SurveillanceFichier < 0 || i->second.SurveillanceDossier < 0 ||
      MillisecondesMonotones() - i->second.Revise >= DelaiRevisionMs)
    return nullptr;
  AEtat = i->second.Etat;
  return i->second.Contenu;
}

std::shared_ptr<TContenuPartage> TFichiersMemorisesHttp::Chercher(const std::string& AChemin,
                                                                      const struct stat* AEtat) {
  std::lock_guard verrou(FVerrou);
  const auto i = FEntrees.find(AChemin);
  if (i == FEntrees.end()) return nullptr;
  ++FNbRevisions;
  if (AEtat && MemeEtat(i->second.Etat, *AEtat)) {
    // Renewing Revise reopens the way through ChercherSurveille for another DelaiRevisionMs.
    i->second.Revise = MillisecondesMonotones();
    return i->second.Contenu;
  }
  Enlever(i);
  return nullptr;
}

void TFichiersMemorisesHttp::LireEvenements() {
  if (FInotify < 0 || FSurveilles.empty()) return;
  alignas(inotify_event) char tampon[4096];
  for (;;) {
    // The descriptor is non-blocking: an empty queue makes read fail, which ends the draining,
    // while an interruption by a signal only repeats it.
    const ssize_t n = ::read(FInotify, tampon, sizeof tampon);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    for (ssize_t p = 0; p < n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(tampon + p);
      p += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
      if (ev->mask & IN_Q_OVERFLOW) {
        // Events were lost: nothing kept is trusted.
        while (!FEntrees.empty()) Enlever(FEntrees.begin());
        continue;
      }
      const auto s = FSurveilles.find(ev->wd);
      // Events can remain for a watch already given up, such as the IN_IGNORED that its removal
      // queues.
      if (s == FSurveilles.end()) continue;
      // A name of a folder: its file only; the file or the folder itself:
      // all those it holds.
      std::vector<std::string> chemins;
      const std::string nom = ev->len > 0 ? std::string(ev->name) : std::string();
      // The paths are copied first because Enlever shortens, and may erase, the very list walked
      // here.
      for (const std::string& c : s->second)
        if (nom.empty() || DossierEtNom(c).second == nom) chemins.push_back(c);
      for (const std::string& c : chemins)
        if (const auto e = FEntrees.find(c); e != FEntrees.end()) Enlever(e);
    }
  }
}

void TFichiersMemorisesHttp::Surveiller(int ASurveillance, const std::string& AChemin) {
  if (ASurveillance >= 0) FSurveilles[ASurveillance].push_back(AChemin);
}

void TFichiersMemorisesHttp::CesserSurveillance(int ASurveillance, const std::string& AChemin) {
  // The files kept from one folder share its watch, which is removed only with the last of them.
  // An entry without a watch passes -1, which is never a key here.
  const auto s = FSurveilles.find(ASurveillance);
  if (s == FSurveilles.end()) return;
  auto& chemins = s->second;
  if (const auto c = std::find(chemins.begin(), chemins.end(), AChemin); c != chemins.end()) chemins.erase(c);
  if (!chemins.empty()) return;
  FSurveilles.erase(s);
  ::inotify_rm_watch(FInotify, ASurveillance);
}

void TFichiersMemorisesHttp::Garder(const std::string& AChemin, const struct stat& AEtat,
                                    const std::shared_ptr<TContenuPartage>& AContenu) {
  const int64_t maintenant = FHorloge();
  // A file changed at second 100 is still refused at 102 and accepted from 103. A time in the
  // future gives a negative age and is refused too.
  if (maintenant - AEtat.st_mtim.tv_sec <= DelaiStabiliteSecondes ||
      maintenant - AEtat.st_ctim.tv_sec <= DelaiStabiliteSecondes)
    return;
  std::lock_guard verrou(FVerrou);
  LireEvenements();
  // The old entry must go before the watches are asked for: inotify returns the same descriptor
  // for a file already watched, so removing the entry later would cancel the new watch.
  if (const auto i = FEntrees.find(AChemin); i != FEntrees.end()) Enlever(i);
  // Watched first, then looked at once more: a change after the reading is
  // either seen now or told by the system.
  TEntree entree{AEtat, AContenu, {}};
  if (FInotify >= 0) {
    entree.SurveillanceFichier = ::inotify_add_watch(FInotify, AChemin.c_str(), EvenementsFichier);
    entree.SurveillanceDossier =
        ::inotify_add_watch(FInotify, DossierEtNom(AChemin).first.c_str(), EvenementsDossier);
    struct stat maintenant {};
    if (::stat(AChemin.c_str(), &maintenant) != 0 || !MemeEtat(AEtat, maintenant)) {
      // A descriptor found in FSurveilles serves other kept files and must stay; the others are
      // given back.
      for (int s : {entree.SurveillanceFichier, entree.SurveillanceDossier})
        if (s >= 0 && FSurveilles.find(s) == FSurveilles.end()) ::inotify_rm_watch(FInotify, s);
      return;
    }
    // Registered before room is made below: evicting the last other file of the same folder would
    // otherwise remove the watch this entry needs.
    Surveiller(entree.SurveillanceFichier, AChemin);
    Surveiller(entree.SurveillanceDossier, AChemin);
  }
  entree.Revise = MillisecondesMonotones();
  const size_t taille = AContenu->Octets().size();
  // Being used does not move a file in FOrdre. Ouvrir admits at most 1 MiB against a total of 32
  // MiB, so evictions end with enough room.
  while (!FOrdre.empty() && (FEntrees.size() >= NbMaxFichiers || FOctets + taille > TailleMaxTotale))
    Enlever(FEntrees.find(FOrdre.front()));
  FOrdre.push_back(AChemin);
  entree.Place = std::prev(FOrdre.end());
  FEntrees.emplace(AChemin, std::move(entree));
  FOctets += taille;
}

// The entry is erased last, since the steps before it still read its key, watches, size and place.
void TFichiersMemorisesHttp::Enlever(TEntrees::iterator AEntree) {
  CesserSurveillance(AEntree->second.SurveillanceFichier, AEntree->first);
  CesserSurveillance(AEntree->second.SurveillanceDossier, AEntree->first);
  FOctets -= AEntree->second.Contenu->Octets().size();
  FOrdre.erase(AEntree->second.Place);
  FEntrees.erase(AEntree);
}

} // namespace Quorlin
