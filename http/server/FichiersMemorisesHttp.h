// The files the HTTP handlers answer with, kept in memory: a request for an
// unchanged file costs neither opening, reading and closing it nor, most of
// the time, a stat(), and its compressed forms are made once.  The system
// tells of every write to a file kept, of a change of its times or links,
// and of a name of its folder made, removed or renamed (inotify): such a
// file is read again, or not found, exactly as without the memory.  A file
// is looked at again at least once a second all the same, for what comes
// by another way (a folder above renamed, a symbolic link changed).
#pragma once

#include "http/server/CompresseurHttp.h"
#include "web/projects/EspaceHttp.h"

#include <sys/stat.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Quorlin {

// Shared bytes as a response takes them: their compressed forms are made
// once and kept beside them.
class TFluxContenuPartageHttp : public TFluxOctetsPartages, public IFluxCompressionMemorisee {
  QL_CLASSE(TFluxContenuPartageHttp, TFluxOctetsPartages)
public:
  using TFluxOctetsPartages::TFluxOctetsPartages;
  const TBytes& FormeCompressee(ICompresseurHttp* ACompresseur) override;
  const TBytes& ContenuEntier() const override { return Contenu()->Octets(); }
  std::shared_ptr<const void> Proprietaire() const override { return Contenu(); }
};

class TFichiersMemorisesHttp {
public:
  // Seconds since 1970 by the system's wall clock, the file times' own.
  using TypeHorloge = int64_t (*)();

  static constexpr int64_t TailleMaxFichier = 1024 * 1024;
  static constexpr size_t TailleMaxTotale = 32 * 1024 * 1024;
  static constexpr size_t NbMaxFichiers = 1024;
  // File times move by the kernel's clock tick: a file written within the
  // last seconds may be written again with the same size and times.  Its
  // bytes are read at each request until it has been left alone that long.
  static constexpr int64_t DelaiStabiliteSecondes = 2;
  // A file the system watches is looked at again after that long.
  static constexpr int64_t DelaiRevisionMs = 1000;

  // AHorloge: the system's clock when none.
  explicit TFichiersMemorisesHttp(TypeHorloge AHorloge = nullptr);
  ~TFichiersMemorisesHttp();
  TFichiersMemorisesHttp(const TFichiersMemorisesHttp&) = delete;
  TFichiersMemorisesHttp& operator=(const TFichiersMemorisesHttp&) = delete;
  // The one the file handlers share; any thread.
  static TFichiersMemorisesHttp& Processus();

  // The file for reading, others may still read and write it: a stream over
  // its bytes in memory when they are known and the file is unchanged, else
  // the file itself (kept in memory when it may be).  Raises as opening the
  // file does (a missing file, a folder).  AEtat: the file's state, when
  // AEtatConnu.  Any thread.
  std::unique_ptr<TStream> Ouvrir(const String& AChemin, struct stat& AEtat, bool& AEtatConnu);

  size_t NbFichiers();
  // The number of stat() calls made on the files kept (for the tests).
  uint64_t NbRevisions();

private:
  struct TEntree {
    struct stat Etat;
    std::shared_ptr<TContenuPartage> Contenu;
    std::list<std::string>::iterator Place;
    // The watches of the file and of its folder; -1 when the system gave
    // none (the file is then looked at at each request).
    int SurveillanceFichier = -1;
    int SurveillanceDossier = -1;
    // When its state was last compared (monotonic milliseconds).
    int64_t Revise = 0;
  };
  using TEntrees = std::unordered_map<std::string, TEntree>;

  // The file's bytes while it is watched and was compared within the last
  // second; AEtat then gets its state.
  std::shared_ptr<TContenuPartage> ChercherSurveille(const std::string& AChemin, struct stat& AEtat);
  // AEtat: the file's state now; nullptr when it is no regular file.
  std::shared_ptr<TContenuPartage> Chercher(const std::string& AChemin, const struct stat* AEtat);
  // With the lock held: forgets the files the system told of.
  void LireEvenements();
  void Surveiller(int ASurveillance, const std::string& AChemin);
  void CesserSurveillance(int ASurveillance, const std::string& AChemin);
  void Garder(const std::string& AChemin, const struct stat& AEtat, const std::shared_ptr<TContenuPartage>& AContenu);
  void Enlever(TEntrees::iterator AEntree);

  TypeHorloge FHorloge;
  std::mutex FVerrou;
  TEntrees FEntrees;
  // The oldest kept first: it goes first when room is needed.
  std::list<std::string> FOrdre;
  size_t FOctets = 0;
  // Non-blocking; -1 when the system refused one.
  int FInotify = -1;
  // The files kept under each watch (a file's own, or its folder's).
  std::unordered_map<int, std::vector<std::string>> FSurveilles;
  uint64_t FNbRevisions = 0;
};

} // namespace Quorlin
