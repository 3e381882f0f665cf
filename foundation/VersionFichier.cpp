#include "foundation/VersionFichier.h"

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(VersionFichier, RS_LectureVersionImpossible_SSD,
             u"Impossible de lire les informations de version du fichier %s\r\n%s (%d)")

namespace detail_version_fichier {

// Notes larger than this are not version notes: they are skipped unread.
constexpr uint64_t KTailleMaxSectionNotes = 1 << 20;

class TFichierElf {
public:
  explicit TFichierElf(const std::string& AChemin) : FDescripteur(::open(AChemin.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~TFichierElf() {
    if (FDescripteur >= 0) ::close(FDescripteur);
  }
  TFichierElf(const TFichierElf&) = delete;
  TFichierElf& operator=(const TFichierElf&) = delete;

  bool Ouvert() const { return FDescripteur >= 0; }
  // Exactly ATaille bytes at APosition.
  bool Lire(uint64_t APosition, void* ATampon, uint64_t ATaille) const {
    auto* o = static_cast<char*>(ATampon);
    while (ATaille > 0) {
      const ssize_t n = ::pread(FDescripteur, o, ATaille, static_cast<off_t>(APosition));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      o += n;
      APosition += uint64_t(n);
      ATaille -= uint64_t(n);
    }
    return true;
  }

private:
  int FDescripteur;
};

// The four numbers of the version note found in the notes of one section.
bool ChercherNoteVersion(const std::vector<uint8_t>& ANotes, TypeVersion& AVersion) {
  size_t p = 0;
  auto mot = [&](size_t APosition) {
    uint32_t v;
    std::memcpy(&v, ANotes.data() + APosition, 4);
    return v;
  };
  auto arrondi4 = [](uint64_t n) { return (n + 3) & ~uint64_t(3); };
  while (ANotes.size() - p >= 12) {
    const uint64_t tailleNom = mot(p), tailleDescription = mot(p + 4), genre = mot(p + 8);
    const uint64_t debutNom = p + 12;
    const uint64_t debutDescription = debutNom + arrondi4(tailleNom);
    const uint64_t fin = debutDescription + arrondi4(tailleDescription);
    if (fin > ANotes.size()) return false;
    if (genre == KGenreNoteVersionQuorlin && tailleNom == 8 && tailleDescription == 16 &&
        std::memcmp(ANotes.data() + debutNom, "Quorlin", 8) == 0) {
      AVersion = TypeVersion();
      for (size_t i = 0; i < 4; ++i) AVersion.Numeros.push_back(mot(debutDescription + 4 * i));
      return true;
    }
    p = fin;
  }
  return false;
}

// 0 and the version, or the error code explaining why there is none.
int LireVersionElf(const std::string& AChemin, TypeVersion& AVersion) {
  TFichierElf fichier(AChemin);
  if (!fichier.Ouvert()) return errno;
  struct stat etat {};
  if (::stat(AChemin.c_str(), &etat) != 0) return errno;
  if (!S_ISREG(etat.st_mode)) return EISDIR;
  const uint64_t tailleFichier = uint64_t(etat.st_size);
  Elf64_Ehdr entete{};
  if (!fichier.Lire(0, &entete, sizeof entete) || std::memcmp(entete.e_ident, ELFMAG, SELFMAG) != 0 ||
      entete.e_ident[EI_CLASS] != ELFCLASS64 || entete.e_ident[EI_DATA] != ELFDATA2LSB ||
      entete.e_shentsize != sizeof(Elf64_Shdr))
    return ENOEXEC;
  for (uint32_t i = 0; i < entete.e_shnum; ++i) {
    Elf64_Shdr section{};
    const uint64_t position = entete.e_shoff + uint64_t(i) * sizeof(Elf64_Shdr);
    if (position > tailleFichier || !fichier.Lire(position, &section, sizeof section)) return ENOEXEC;
    if (section.sh_type != SHT_NOTE || section.sh_size > KTailleMaxSectionNotes ||
        section.sh_offset > tailleFichier || section.sh_size > tailleFichier - section.sh_offset)
      continue;
    std::vector<uint8_t> notes(section.sh_size);
    if (!fichier.Lire(section.sh_offset, notes.data(), notes.size())) return ENOEXEC;
    if (ChercherNoteVersion(notes, AVersion)) return 0;
  }
  return ENODATA;
}

} // namespace detail_version_fichier

TypeVersion VersionDeFichier(StringView AFichier) {
  TypeVersion version;
  const int code = AFichier.empty() ? ENOENT : detail_version_fichier::LireVersionElf(U8(AFichier), version);
  if (code != 0)
    throw Exception(Format(Res(RS_LectureVersionImpossible_SSD),
                           {String(AFichier), TexteErreurSysteme(code), code}));
  version.EnleverZerosALaFin();
  return version;
}

TypeVersion VersionDuProgramme() {
  // The note holds what VersionExecutable gives: no need to read the file.
  static const TypeVersion version = [] {
    TypeVersion v = VersionExecutable();
    v.EnleverZerosALaFin();
    return v;
  }();
  return version;
}

} // namespace Quorlin
