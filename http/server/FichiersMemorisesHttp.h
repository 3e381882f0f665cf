// The files the HTTP handlers answer with, kept in memory and looked at
// again at each request: a request for an unchanged file costs one stat()
// rather than opening, reading and closing it, and its compressed forms are
// made once.  A changed, replaced or removed file is read again, or not
// found, exactly as without the memory.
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

  // AHorloge: the system's clock when none.
  explicit TFichiersMemorisesHttp(TypeHorloge AHorloge = nullptr);
  // The one the file handlers share; any thread.
  static TFichiersMemorisesHttp& Processus();

  // The file for reading, others may still read and write it: a stream over
  // its bytes in memory when they are known and the file is unchanged, else
  // the file itself (kept in memory when it may be).  Raises as opening the
  // file does (a missing file, a folder).  AEtat: the file's state, when
  // AEtatConnu.  Any thread.
  std::unique_ptr<TStream> Ouvrir(const String& AChemin, struct stat& AEtat, bool& AEtatConnu);

  size_t NbFichiers();

private:
  struct TEntree {
    struct stat Etat;
    std::shared_ptr<TContenuPartage> Contenu;
    std::list<std::string>::iterator Place;
  };
  using TEntrees = std::unordered_map<std::string, TEntree>;

  // AEtat: the file's state now; nullptr when it is no regular file.
  std::shared_ptr<TContenuPartage> Chercher(const std::string& AChemin, const struct stat* AEtat);
  void Garder(const std::string& AChemin, const struct stat& AEtat, const std::shared_ptr<TContenuPartage>& AContenu);
  void Enlever(TEntrees::iterator AEntree);

  TypeHorloge FHorloge;
  std::mutex FVerrou;
  TEntrees FEntrees;
  // The oldest kept first: it goes first when room is needed.
  std::list<std::string> FOrdre;
  size_t FOctets = 0;
};

} // namespace Quorlin
