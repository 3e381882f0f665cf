/*
 * Reads, creates and extends ZIP archives held in a stream. Opening loads the central directory
 * into a list of headers chained by name hash, and lookups, reads and extraction start from those
 * headers. Additions are written where the data end, over the place of the old directory, and
 * closing a changed archive writes a new directory after them. An archive opened by name for
 * writing goes through an overlay stream that leaves the original file alone until the close
 * publishes the result. Offsets are relative to where the archive begins in its stream.
 */
#include "common/archives/QLZip.h"

#include "common/archives/Deflate64.h"
#include "common/foundation/Times.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/ValiditeUtf8.h"
#include "platform/systeme/CreationDossiers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Quorlin {

namespace DetailQLZip {

constexpr uint32_t SigLocal = 0x04034B50;
constexpr uint32_t SigCentral = 0x02014B50;
constexpr uint32_t SigFin = 0x06054B50;
constexpr uint32_t SigFin64 = 0x06064B50;
constexpr uint32_t SigLocalisateur64 = 0x07064B50;
// In a 32-bit size or offset field, says that the real value is in the Zip64 block.
constexpr uint32_t Marque32 = 0xFFFFFFFF;
// Largest value written in a 32-bit field: one less than the marker, so that a real 0xFFFFFFFF is
// not taken for it.
constexpr uint64_t Limite32 = 0xFFFFFFFE;
constexpr uint16_t TagZip64 = 0x0001;
constexpr uint16_t TagCheminUnicode = 0x7075;
constexpr size_t TailleTampon = 1 << 20;
constexpr uint16_t DrapeauUtf8 = 1 << 11;
constexpr uint16_t DrapeauDescripteur = 1 << 3;

[[noreturn]] void ErreurLecture() { throw EZipException(Res(RS_ZipErreurLecture)); }
[[noreturn]] void ErreurEcriture() { throw EZipException(Res(RS_ZipErreurEcriture)); }

// The bytes are little-endian. These readers check no length: the caller must have made sure that
// 2, 4 or 8 bytes are there.
uint16_t Lire16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Lire32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Lire64(const uint8_t* p) { return Lire32(p) | (static_cast<uint64_t>(Lire32(p + 4)) << 32); }

void Ajouter16(TBytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Ajouter32(TBytes& b, uint32_t v) {
  Ajouter16(b, static_cast<uint16_t>(v));
  Ajouter16(b, static_cast<uint16_t>(v >> 16));
}
void Ajouter64(TBytes& b, uint64_t v) {
  Ajouter32(b, static_cast<uint32_t>(v));
  Ajouter32(b, static_cast<uint32_t>(v >> 32));
}
void Ajouter(TBytes& b, const TBytes& a) { b.insert(b.end(), a.begin(), a.end()); }

// A header as the central directory holds it, and as a compressed-entry
// stream carries it (another signature, no local header offset).
void AjouterEnTete(TBytes& b, const TZipHeader& h, uint32_t ASignature, bool AAvecPosition) {
  // The fixed part takes 46 bytes with the offset and 42 without it. The lengths written come from
  // the arrays themselves, not from the FileNameLength, ExtraFieldLength and FileCommentLength
  // fields.
  Ajouter32(b, ASignature);
  Ajouter16(b, h.MadeByVersion);
  Ajouter16(b, h.RequiredVersion);
  Ajouter16(b, h.Flag);
  Ajouter16(b, h.CompressionMethod);
  Ajouter32(b, h.ModifiedDateTime);
  Ajouter32(b, h.CRC32);
  Ajouter32(b, h.CompressedSize);
  Ajouter32(b, h.UncompressedSize);
  Ajouter16(b, static_cast<uint16_t>(h.FileName.size()));
  Ajouter16(b, static_cast<uint16_t>(h.ExtraField.size()));
  Ajouter16(b, static_cast<uint16_t>(h.FileComment.size()));
  Ajouter16(b, h.DiskNumberStart);
  Ajouter16(b, h.InternalAttributes);
  Ajouter32(b, h.ExternalAttributes);
  if (AAvecPosition) Ajouter32(b, h.LocalHeaderOffset);
  Ajouter(b, h.FileName);
  Ajouter(b, h.ExtraField);
  Ajouter(b, h.FileComment);
}

// The fixed fields that AjouterEnTete writes, read back.
void LireEnTete(const uint8_t* p, TZipHeader& h, bool AAvecPosition) {
  // The caller has checked the signature at p and provides 46 bytes, or 42 without the offset. The
  // three lengths read here only announce the arrays that follow; the caller still has to fill
  // those.
  h.MadeByVersion = Lire16(p + 4);
  h.RequiredVersion = Lire16(p + 6);
  h.Flag = Lire16(p + 8);
  h.CompressionMethod = Lire16(p + 10);
  h.ModifiedDateTime = Lire32(p + 12);
  h.CRC32 = Lire32(p + 16);
  h.CompressedSize = Lire32(p + 20);
  h.UncompressedSize = Lire32(p + 24);
  h.FileNameLength = Lire16(p + 28);
  h.ExtraFieldLength = Lire16(p + 30);
  h.FileCommentLength = Lire16(p + 32);
  h.DiskNumberStart = Lire16(p + 34);
  h.InternalAttributes = Lire16(p + 36);
  h.ExternalAttributes = Lire32(p + 38);
  if (AAvecPosition) h.LocalHeaderOffset = Lire32(p + 42);
}

// Values of the Zip64 block, in the order the standard gives them: each is
// present only when its 32-bit field holds the marker.
struct TZip64 {
  bool Present = false;
  uint64_t Decompressee = 0, Compressee = 0, Position = 0;
  // False when the block ends before a value that a marker announces.
  bool Valide = true;
};

// Which fields hold the marker decides how the block is read: if the compressed size alone is
// marked, the first 8 bytes are that size. So the header's three fields and its extra field must
// be passed as they were stored together.
TZip64 LireZip64(const TZipHeader& h) {
  TZip64 r;
  const TBytes& e = h.ExtraField;
  size_t i = 0;
  while (i + 4 <= e.size()) {
    const uint16_t tag = Lire16(&e[i]);
    const uint16_t taille = Lire16(&e[i + 2]);
    // A block said to run past the end stops the walk, leaving Present false; Valeur64 then raises
    // if a marker needed it.
    if (i + 4 + taille > e.size()) break;
    if (tag == TagZip64) {
      r.Present = true;
      const uint8_t* p = &e[i + 4];
      size_t reste = taille;
      auto prendre = [&](uint64_t& AValeur) {
        if (reste < 8) {
          r.Valide = false;
          return;
        }
        AValeur = Lire64(p);
        p += 8;
        reste -= 8;
      };
      if (h.UncompressedSize == Marque32) prendre(r.Decompressee);
      if (h.CompressedSize == Marque32) prendre(r.Compressee);
      if (h.LocalHeaderOffset == Marque32) prendre(r.Position);
      return r;
    }
    i += 4 + taille;
  }
  return r;
}

// Gives the 32-bit field unless it is the marker, in which case a missing or short Zip64 block is
// a read error rather than a size of 4 GiB.
uint64_t Valeur64(uint32_t AChamp, bool APresent, bool AValide, uint64_t AValeur64) {
  if (AChamp != Marque32) return AChamp;
  if (!APresent || !AValide) ErreurLecture();
  return AValeur64;
}

// The extra field less its blocks tagged ATag.
TBytes SansBloc(const TBytes& e, uint16_t ATag, bool APremierSeulement = false) {
  // With APremierSeulement, only the first matching block goes: for tags A, B, A the result is B,
  // A. Otherwise B alone remains.
  TBytes r;
  size_t i = 0;
  bool retire = false;
  while (i + 4 <= e.size()) {
    const uint16_t tag = Lire16(&e[i]);
    const size_t taille = Lire16(&e[i + 2]);
    // A last block that claims more bytes than there are is cut to the end, so the copy stays
    // within the field.
    const size_t fin = std::min(e.size(), i + 4 + taille);
    if (tag != ATag || (APremierSeulement && retire))
      r.insert(r.end(), e.begin() + static_cast<ptrdiff_t>(i), e.begin() + static_cast<ptrdiff_t>(fin));
    else
      retire = true;
    i = fin;
  }
  // One to three bytes too short to form a block header are kept as they are.
  r.insert(r.end(), e.begin() + static_cast<ptrdiff_t>(std::min(i, e.size())), e.end());
  return r;
}

// Puts sizes and offset into the header's 32-bit fields, or the marker with a
// Zip64 block (central form: only the values that need it).
void FixerTailles(TZipHeader& h, uint64_t ADecompressee, uint64_t ACompressee, uint64_t APosition) {
  TBytes bloc;
  auto champ = [&](uint32_t& AChamp, uint64_t AValeur) {
    // 4294967294 still fits the field; 4294967295 goes to the block, and the field gets the
    // marker.
    if (AValeur > Limite32) {
      AChamp = Marque32;
      Ajouter64(bloc, AValeur);
    } else {
      AChamp = static_cast<uint32_t>(AValeur);
    }
  };
  // These three calls fix the order of the values in the block, the same order in which LireZip64
  // takes them.
  champ(h.UncompressedSize, ADecompressee);
  champ(h.CompressedSize, ACompressee);
  champ(h.LocalHeaderOffset, APosition);
  // The old Zip64 block must go first: it holds values for the previous sizes and offset, and
  // LireZip64 stops at the first one it meets.
  TBytes extra = SansBloc(h.ExtraField, TagZip64);
  if (!bloc.empty()) {
    TBytes tete;
    Ajouter16(tete, TagZip64);
    Ajouter16(tete, static_cast<uint16_t>(bloc.size()));
    Ajouter(tete, bloc);
    extra.insert(extra.begin(), tete.begin(), tete.end());
    h.RequiredVersion = std::max<uint16_t>(h.RequiredVersion, 45);
  }
  // The length of the extra field is stored on 16 bits, and the added block may push it past them.
  if (extra.size() > 0xFFFF) ErreurEcriture();
  h.ExtraField = std::move(extra);
  h.ExtraFieldLength = static_cast<uint16_t>(h.ExtraField.size());
}

// Local header; when AZip64 it carries both sizes in a Zip64 block, as the
// standard asks of a local header.
TBytes EnTeteLocal(const TZipHeader& h, bool AZip64, uint64_t ADecompressee, uint64_t ACompressee) {
  // The length of the result depends on the name, the extra field and AZip64, not on the sizes.
  // AjouterFlux relies on this to write the header once with zeros and again over it with the real
  // values.
  TBytes extra = SansBloc(h.ExtraField, TagZip64);
  TBytes b;
  Ajouter32(b, SigLocal);
  Ajouter16(b, AZip64 ? std::max<uint16_t>(h.RequiredVersion, 45) : h.RequiredVersion);
  Ajouter16(b, h.Flag);
  Ajouter16(b, h.CompressionMethod);
  Ajouter32(b, h.ModifiedDateTime);
  Ajouter32(b, h.CRC32);
  Ajouter32(b, AZip64 ? Marque32 : static_cast<uint32_t>(ACompressee));
  Ajouter32(b, AZip64 ? Marque32 : static_cast<uint32_t>(ADecompressee));
  Ajouter16(b, static_cast<uint16_t>(h.FileName.size()));
  if (AZip64) {
    TBytes bloc;
    Ajouter16(bloc, TagZip64);
    Ajouter16(bloc, 16);
    // In the block the decompressed size comes first, the reverse of the 32-bit fields above.
    Ajouter64(bloc, ADecompressee);
    Ajouter64(bloc, ACompressee);
    extra.insert(extra.begin(), bloc.begin(), bloc.end());
  }
  if (extra.size() > 0xFFFF) ErreurEcriture();
  Ajouter16(b, static_cast<uint16_t>(extra.size()));
  Ajouter(b, h.FileName);
  Ajouter(b, extra);
  return b;
}

// A short read counts as an error, so callers can use the whole buffer afterwards.
void LireTout(TStream& s, void* p, int64_t n) {
  if (s.Read(p, n) != n) ErreurLecture();
}
void EcrireTout(TStream& s, const void* p, int64_t n) {
  if (n > 0 && s.Write(p, n) != n) ErreurEcriture();
}

// The system may take fewer bytes than asked, hence the loop. A result of 0 counts as failure, as
// retrying it could go on without end.
void EcrireDescripteur(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t e = ::write(fd, p, n);
    if (e < 0 && errno == EINTR) continue;
    if (e <= 0) ErreurEcriture();
    p += e;
    n -= static_cast<size_t>(e);
  }
}

// The code page of names written without the UTF-8 flag.
String DecoderCp437(const TBytes& b) {
  static constexpr char16_t Haut[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
      0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
      0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
      0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
      0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
      0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
      0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
      0x25A0, 0x00A0};
  String r;
  r.reserve(b.size());
  // Bytes below 0x80 are kept; 0x82 takes entry 2 of the table.
  for (uint8_t c : b) r.push_back(c < 0x80 ? static_cast<char16_t>(c) : Haut[c - 0x80]);
  return r;
}

// The archive's reusable buffer, at least ATaille long: one allocation per
// archive, not per entry (an archive of many small files spent its time there).
std::span<uint8_t> TamponDe(std::vector<uint8_t>& ATampon, size_t ATaille) {
  // The buffer grows and does not shrink, but the span covers just ATaille bytes. A later, larger
  // request on the same buffer may move it and leave earlier spans dangling, so input and output
  // use separate buffers.
  if (ATampon.size() < ATaille) ATampon.resize(ATaille);
  return {ATampon.data(), ATaille};
}

String SlashesAvant(String s) {
  std::replace(s.begin(), s.end(), u'\\', u'/');
  return s;
}

// Packs the year since 1980, month, day, hour, minute and half seconds into 32 bits. The year is
// clamped to what 7 bits hold: 1975 becomes 1980. Seconds lose their parity: 15 is stored as 7 and
// comes back as 14.
uint32_t TmVersDos(const std::tm& t) {
  const int annee = std::clamp(t.tm_year + 1900, 1980, 2107);
  return (static_cast<uint32_t>(annee - 1980) << 25) | (static_cast<uint32_t>(t.tm_mon + 1) << 21) |
         (static_cast<uint32_t>(t.tm_mday) << 16) | (static_cast<uint32_t>(t.tm_hour) << 11) |
         (static_cast<uint32_t>(t.tm_min) << 5) | static_cast<uint32_t>(t.tm_sec / 2);
}

uint32_t MaintenantDos() {
  const time_t t = ::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return TmVersDos(tm);
}

// A stream over an archive opened by name for writing.  The bytes before the
// base are the original file's and are never written; new bytes go at their
// own offsets into the replacement file, made at the first write, which
// Publier completes with the original's bytes and puts in place in one
// rename.
class TFluxSuperpose : public TStream {
public:
  // AOriginal may be null when ABase is 0, as for a new archive: no read then falls below the
  // base. The size starts at the base, so the old directory after it is already out of sight.
  TFluxSuperpose(std::unique_ptr<TFileStream> AOriginal, uint64_t ABase, String ANomFichier, uint32_t ADroits)
      : FOriginal(std::move(AOriginal)), FBase(ABase), FTaille(ABase), FNomFichier(std::move(ANomFichier)),
        FDroits(ADroits) {}
  using TStream::Read;
  using TStream::Write;

  int64_t Read(void* ABuffer, int64_t ACount) override {
    uint8_t* p = static_cast<uint8_t*>(ABuffer);
    int64_t lu = 0;
    if (FPosition < FBase && ACount > 0) {
      const int64_t n = std::min<int64_t>(ACount, static_cast<int64_t>(FBase - FPosition));
      // The original has a position of its own, so it is set before each read from this stream's
      // position.
      FOriginal->SetPosition(static_cast<int64_t>(FPosition));
      const int64_t r = FOriginal->Read(p, n);
      FPosition += static_cast<uint64_t>(r);
      lu += r;
      // A short read from the original ends the call; going on would put bytes from the
      // replacement after a gap.
      if (r < n) return lu;
    }
    // Past the base, data exist only once something was written. They sit in the replacement at
    // their final offsets, while the range below the base is filled in by Publier.
    while (lu < ACount && FRemplacement && FPosition < FTaille) {
      const ssize_t r = ::pread(FRemplacement->Descripteur(), p + lu,
                                static_cast<size_t>(std::min<uint64_t>(ACount - lu, FTaille - FPosition)),
                                static_cast<off_t>(FPosition));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      FPosition += static_cast<uint64_t>(r);
      lu += r;
    }
    return lu;
  }

  int64_t Write(const void* ABuffer, int64_t ACount) override {
    if (FPosition < FBase) ErreurEcriture();  // the original's bytes are never touched
    // Made this late, no replacement file appears for an archive that is opened for update and
    // closed unchanged.
    if (!FRemplacement) FRemplacement = std::make_unique<TRemplacementFichierAtomique>(FNomFichier, FDroits);
    const uint8_t* p = static_cast<const uint8_t*>(ABuffer);
    int64_t ecrit = 0;
    while (ecrit < ACount) {
      const ssize_t r = ::pwrite(FRemplacement->Descripteur(), p + ecrit, static_cast<size_t>(ACount - ecrit),
                                 static_cast<off_t>(FPosition));
      if (r < 0 && errno == EINTR) continue;
      // A failure gives a short count, which EcrireTout turns into an exception.
      if (r <= 0) break;
      FPosition += static_cast<uint64_t>(r);
      ecrit += r;
    }
    FTaille = std::max(FTaille, FPosition);
    return ecrit;
  }

  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override {
    // A position past the end is accepted; a negative one raises and leaves the position as it
    // was.
    int64_t p = AOffset;
    if (AOrigine == TSeekOrigin::soCurrent) p += static_cast<int64_t>(FPosition);
    if (AOrigine == TSeekOrigin::soEnd) p += static_cast<int64_t>(FTaille);
    if (p < 0) throw EStreamError(Res(RS_ErreurLectureFlux));
    FPosition = static_cast<uint64_t>(p);
    return p;
  }
  int64_t GetSize() override { return static_cast<int64_t>(FTaille); }
  void SetSize(int64_t ANouvelleTaille) override {
    const uint64_t t = static_cast<uint64_t>(std::max<int64_t>(ANouvelleTaille, 0));
    // Cutting into the original's bytes is refused, and so is any call before the first write,
    // when there is no file to cut. EcrireCentrale calls this just after writing.
    if (t < FBase || !FRemplacement || ::ftruncate(FRemplacement->Descripteur(), static_cast<off_t>(t)) != 0)
      ErreurEcriture();
    FTaille = t;
    FPosition = std::min(FPosition, FTaille);
  }

  // The original's kept bytes into their place, then the whole file into the target's.
  void Publier() {
    if (!FRemplacement) ErreurEcriture();
    const int fd = FRemplacement->Descripteur();
    uint64_t position = 0;
    if (FBase > 0) {
      loff_t source = 0, cible = 0;
      while (position < FBase) {
        // Both offsets are passed explicitly and the call advances them. An error or a count of 0
        // leaves the loop, and the copy through memory resumes from what was done: after 3 MiB out
        // of 10, it starts at 3 MiB.
        const ssize_t n = ::copy_file_range(FOriginal->Handle(), &source, fd, &cible, FBase - position, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        position += static_cast<uint64_t>(n);
      }
      // Where the kernel cannot copy between these files, through memory.
      std::vector<uint8_t> tampon(position < FBase ? TailleTampon : 0);
      while (position < FBase) {
        const int64_t n = static_cast<int64_t>(std::min<uint64_t>(FBase - position, tampon.size()));
        FOriginal->SetPosition(static_cast<int64_t>(position));
        LireTout(*FOriginal, tampon.data(), n);
        for (int64_t fait = 0; fait < n;) {
          const ssize_t e = ::pwrite(fd, tampon.data() + fait, static_cast<size_t>(n - fait),
                                     static_cast<off_t>(position + static_cast<uint64_t>(fait)));
          if (e < 0 && errno == EINTR) continue;
          if (e <= 0) ErreurEcriture();
          fait += e;
        }
        position += static_cast<uint64_t>(n);
      }
    }
    // Comes last, once the bytes below the base are in place; an exception before this point
    // leaves the replacement unvalidated.
    FRemplacement->Valider();
  }

private:
  std::unique_ptr<TFileStream> FOriginal;
  uint64_t FBase;
  uint64_t FTaille;
  String FNomFichier;
  uint32_t FDroits;
  std::unique_ptr<TRemplacementFichierAtomique> FRemplacement;
  uint64_t FPosition = 0;
};

// Opens AComposant under ADossier without following a link, making the
// folder when asked.  -1 with errno on failure.
int OuvrirDossierSous(int ADossier, const std::string& AComposant, bool ACreer) {
  // An existing entry is accepted here whatever it is, because the open that follows fails on a
  // link or on anything but a folder. The caller owns the descriptor returned.
  if (ACreer && ::mkdirat(ADossier, AComposant.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  return ::openat(ADossier, AComposant.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Owns one descriptor, with -1 for none. It cannot be copied, as two owners would close the same
// number twice.
class TDescripteur {
public:
  explicit TDescripteur(int AFd = -1) : Fd(AFd) {}
  ~TDescripteur() {
    if (Fd >= 0) ::close(Fd);
  }
  TDescripteur(const TDescripteur&) = delete;
  TDescripteur& operator=(const TDescripteur&) = delete;
  // The new descriptor is already open when the old one is closed, which lets Extract open a
  // folder relative to the one being replaced.
  void Remplacer(int AFd) {
    if (Fd >= 0) ::close(Fd);
    Fd = AFd;
  }
  int Fd;
};

} // namespace DetailQLZip

using namespace DetailQLZip;

// The extra field is parsed only when the marker asks for it. Like the two methods below, it
// raises when the marker is set without a usable Zip64 block.
uint64_t TZipHeader::TailleCompressee() const {
  if (CompressedSize != Marque32) return CompressedSize;
  const TZip64 z = LireZip64(*this);
  return Valeur64(CompressedSize, z.Present, z.Valide, z.Compressee);
}
uint64_t TZipHeader::TailleDecompressee() const {
  if (UncompressedSize != Marque32) return UncompressedSize;
  const TZip64 z = LireZip64(*this);
  return Valeur64(UncompressedSize, z.Present, z.Valide, z.Decompressee);
}
uint64_t TZipHeader::PositionEnTeteLocal() const {
  if (LocalHeaderOffset != Marque32) return LocalHeaderOffset;
  const TZip64 z = LireZip64(*this);
  return Valeur64(LocalHeaderOffset, z.Present, z.Valide, z.Position);
}

// ASCII letters are upper-cased and backslashes become slashes, so that spellings IndexOf treats
// as equal share a bucket: "ab" and "AB" both reach 0x452 before the modulo. The top four bits are
// folded back in, which keeps the value within 28 bits.
uint32_t HachageNomZip(StringView ANom) {
  uint32_t h = 0;
  for (char16_t c : ANom) {
    if (c == u'\\') c = u'/';
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    h = (h << 4) + c;
    const uint32_t haut = h & 0xF0000000u;
    if (haut != 0) h ^= haut >> 24;
    h &= 0x0FFFFFFFu;
  }
  return h % TQLZipFile::NombreSeaux;
}

// Ends the zlib state with the call that matches its direction. Z starts zeroed, so zlib uses its
// own allocators and ending a stream whose initialization failed finds nothing to free. It is held
// by pointer because zlib's state refers back to the address of Z.
struct TQLZipFile::TFluxZlib {
  explicit TFluxZlib(bool ACompression) : Compression(ACompression) {}
  ~TFluxZlib() { Compression ? deflateEnd(&Z) : inflateEnd(&Z); }
  z_stream Z{};
  bool Compression;
};

// -1 marks an empty bucket and the end of a chain.
TQLZipFile::TQLZipFile() : FHashTable(NombreSeaux, -1) {}

// Closing may write the directory and publish the file, and a destructor must not let that raise.
// Code that needs to know whether the archive was written has to call Close itself.
TQLZipFile::~TQLZipFile() {
  try {
    Close();
  } catch (...) {
  }
}

uint32_t TQLZipFile::DateTimeVersDos(TDateTime ADate) {
  const TypeDateDecomposee d = DecomposerDate(ADate);
  std::tm t{};
  t.tm_year = d.Annee - 1900;
  t.tm_mon = d.Mois - 1;
  t.tm_mday = d.Jour;
  t.tm_hour = d.Heure;
  t.tm_min = d.Minute;
  t.tm_sec = d.Seconde;
  return TmVersDos(t);
}

void TQLZipFile::VerifierIndex(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FileCount()) throw ERangeError(Res(RS_ZipIndex_D), {AIndex});
}
void TQLZipFile::VerifierEcriture() const {
  if (FMode != TZipMode::zmReadWrite && FMode != TZipMode::zmWrite) throw EZipException(Res(RS_ZipOuvertEcriture));
}
void TQLZipFile::VerifierLecture() const {
  if (FMode != TZipMode::zmRead && FMode != TZipMode::zmReadWrite) throw EZipException(Res(RS_ZipOuvertLecture));
}

// List and buckets are emptied together: an index left in a bucket would point to a header that is
// gone.
void TQLZipFile::ClearFiles() {
  FFiles.clear();
  std::fill(FHashTable.begin(), FHashTable.end(), -1);
  FIsDirty = false;
}

String TQLZipFile::DecoderNom(const TZipHeader& AHeader) const {
  if (AHeader.Flag & DrapeauUtf8)
    return U(std::string_view(reinterpret_cast<const char*>(AHeader.FileName.data()), AHeader.FileName.size()));
  return DecoderCp437(AHeader.FileName);
}

TBytes TQLZipFile::EncoderNom(const String& ANom, uint16_t& AFlag) const {
  // The flag is set or cleared along with the encoding, because DecoderNom relies on it to read
  // the bytes back. Without UTF-8, each UTF-16 unit from 0x80 up becomes an underscore, so "é.txt"
  // is stored as "_.txt".
  if (FUtf8) {
    AFlag |= DrapeauUtf8;
    const std::string s = U8(ANom);
    return TBytes(s.begin(), s.end());
  }
  AFlag &= static_cast<uint16_t>(~DrapeauUtf8);
  TBytes r;
  for (char16_t c : ANom) r.push_back(c < 0x80 ? static_cast<uint8_t>(c) : '_');
  return r;
}

void TQLZipFile::SetFileInfo(TZipHeader AHeader, int32_t AIndex, bool ADirty) {
  const uint32_t seau = HachageNomZip(DecoderNom(AHeader));
  AHeader.NextItemIndex = FHashTable[seau];
  if (AIndex == FileCount())
    FFiles.push_back(std::move(AHeader));
  else
    FFiles[static_cast<size_t>(AIndex)] = std::move(AHeader);
  // The entry becomes the head of its chain: with 2 at the head, adding entry 5 gives it 2 as its
  // next and puts 5 in the bucket. Of two entries with the same name, the later is therefore found
  // first.
  FHashTable[seau] = AIndex;
  FIsDirty = ADirty;
}

String TQLZipFile::FileName(int32_t AIndex) const {
  VerifierIndex(AIndex);
  return DecoderNom(FFiles[static_cast<size_t>(AIndex)]);
}

const TZipHeader& TQLZipFile::FileInfo(int32_t AIndex) const {
  VerifierIndex(AIndex);
  return FFiles[static_cast<size_t>(AIndex)];
}

// A bucket can hold different names, so each candidate is compared in full, with case and kind of
// slash ignored. Gives -1 when there is none.
int32_t TQLZipFile::IndexOf(const String& AFileName) const {
  const String cherche = SlashesAvant(AFileName);
  for (int32_t i = FHashTable[HachageNomZip(cherche)]; i >= 0; i = FFiles[static_cast<size_t>(i)].NextItemIndex)
    if (SameText(SlashesAvant(DecoderNom(FFiles[static_cast<size_t>(i)])), cherche)) return i;
  return -1;
}

void TQLZipFile::Open(const String& AZipFileName, TZipMode AMode) {
  // Finishes the archive open until now, which may write and publish it, and may raise before the
  // new one is touched.
  Close();
  try {
    switch (AMode) {
      case TZipMode::zmRead:
        FStreamPossede = std::make_unique<TFileStream>(AZipFileName, fmOpenRead | fmShareDenyWrite);
        Open(FStreamPossede.get(), AMode);
        break;
      case TZipMode::zmReadWrite: {
        auto original = std::make_unique<TFileStream>(AZipFileName, fmOpenRead | fmShareDenyWrite);
        TFileStream* lecteur = original.get();
        // The central directory is read from the original, then the archive
        // continues in the overlay from where that directory began.
        Open(lecteur, TZipMode::zmRead);
        struct stat st {};
        // The replacement file is created with the original's permissions, or 0644 when they
        // cannot be read.
        FDroits = ::fstat(lecteur->Handle(), &st) == 0 ? (st.st_mode & 07777) : 0644;
        // The base is where the central directory began: entry data below it stay in the original,
        // while additions and the new directory go above. The reader moves into the overlay, so
        // FStream has to be switched to the overlay next.
        FStreamPossede = std::make_unique<TFluxSuperpose>(std::move(original), FFinDonnees, AZipFileName, FDroits);
        FStream = FStreamPossede.get();
        FMode = TZipMode::zmReadWrite;
        break;
      }
      case TZipMode::zmWrite: {
        FDroits = 0644;
        // No original and a base of 0: a file already there under this name is not read, and is
        // replaced when the archive is published.
        FStreamPossede = std::make_unique<TFluxSuperpose>(nullptr, 0, AZipFileName, FDroits);
        Open(FStreamPossede.get(), AMode);
        break;
      }
      default:
        throw EArgumentException(u"TZipMode");
    }
  } catch (...) {
    // The mode is set to closed without going through Close, so nothing is written for an archive
    // that failed to open.
    FStream = nullptr;
    FStreamPossede.reset();
    FMode = TZipMode::zmClosed;
    ClearFiles();
    throw;
  }
}

void TQLZipFile::Open(TStream* AZipFileStream, TZipMode AMode) {
  // When the call comes from the overload above with the stream it has just stored, Close must not
  // run, as it could release that very stream. A stream given by a caller is not owned and must
  // live until Close.
  if (AZipFileStream != FStreamPossede.get()) {
    Close();
  } else {
    ClearFiles();
  }
  if (AMode != TZipMode::zmRead && AMode != TZipMode::zmReadWrite && AMode != TZipMode::zmWrite)
    throw EArgumentException(u"TZipMode");
  FStream = AZipFileStream;
  // The archive begins at the stream's current position, so it can follow other data; FDebut is
  // added at each positioning.
  FDebut = static_cast<uint64_t>(FStream->Position());
  FCommentaire.clear();
  try {
    if (AMode == TZipMode::zmWrite) {
      FFinDonnees = 0;
    } else {
      LireCentrale();
    }
  } catch (...) {
    FStream = nullptr;
    FMode = TZipMode::zmClosed;
    ClearFiles();
    throw;
  }
  // Set once the directory has been read without error, so a failed opening does not count as
  // open.
  FMode = AMode;
  FIsDirty = false;
}

void TQLZipFile::LireCentrale() {
  TStream& s = *FStream;
  const int64_t tailleFlux = s.Size();
  if (tailleFlux <= static_cast<int64_t>(FDebut)) throw EReadError(Res(RS_ErreurLectureFlux));
  const uint64_t taille = static_cast<uint64_t>(tailleFlux) - FDebut;
  if (taille < 22) ErreurLecture();
  // The end record is 22 bytes plus a comment of at most 65535, so it lies within the last 65557
  // bytes.
  const uint64_t fenetre = std::min<uint64_t>(taille, 22 + 65535);
  TBytes queue(fenetre);
  s.SetPosition(static_cast<int64_t>(FDebut + taille - fenetre));
  LireTout(s, queue.data(), static_cast<int64_t>(fenetre));
  int64_t trouve = -1;
  // Searched from the end, so the last candidate wins. The signature is not enough: the comment
  // length that follows must also fit in what remains.
  for (int64_t i = static_cast<int64_t>(fenetre) - 22; i >= 0; --i)
    if (Lire32(&queue[static_cast<size_t>(i)]) == SigFin &&
        static_cast<uint64_t>(i) + 22 + Lire16(&queue[static_cast<size_t>(i) + 20]) <= fenetre) {
      trouve = i;
      break;
    }
  if (trouve < 0) ErreurLecture();
  const uint8_t* fin = &queue[static_cast<size_t>(trouve)];
  // In an archive of 1000000 bytes without a comment, the window is 65557 and the record is found
  // at 65535: 1000000 - 65557 + 65535 = 999978, which is 22 from the end.
  const uint64_t positionFin = taille - fenetre + static_cast<uint64_t>(trouve);  // relative
  uint64_t nombre = Lire16(fin + 10);
  uint64_t tailleCentrale = Lire32(fin + 12);
  uint64_t debutCentrale = Lire32(fin + 16);
  const uint16_t longueurCommentaire = Lire16(fin + 20);
  FCommentaire.assign(fin + 22, fin + 22 + longueurCommentaire);
  // The central directory must end at or before this point: the end record, or the Zip64 end
  // record when there is one.
  uint64_t limite = positionFin;
  if (nombre == 0xFFFF || tailleCentrale == Marque32 || debutCentrale == Marque32) {
    // The Zip64 locator takes the 20 bytes just before the end record and gives the offset of the
    // 56-byte record with the real values.
    if (positionFin < 20) ErreurLecture();
    uint8_t loc[20];
    s.SetPosition(static_cast<int64_t>(FDebut + positionFin - 20));
    LireTout(s, loc, 20);
    if (Lire32(loc) != SigLocalisateur64) ErreurLecture();
    const uint64_t position64 = Lire64(loc + 8);
    // The first test makes the subtraction in the second one valid, as these numbers are unsigned
    // and would wrap.
    if (position64 > positionFin - 20 || positionFin - 20 - position64 < 56) ErreurLecture();
    uint8_t rec[56];
    s.SetPosition(static_cast<int64_t>(FDebut + position64));
    LireTout(s, rec, 56);
    if (Lire32(rec) != SigFin64) ErreurLecture();
    nombre = Lire64(rec + 32);
    tailleCentrale = Lire64(rec + 40);
    debutCentrale = Lire64(rec + 48);
    limite = position64;
  }
  // Written as subtractions and a division so that large values cannot overflow. Each entry takes
  // at least 46 bytes: a directory of 100 bytes holds 2 at most, so a count of 3 is refused before
  // any memory is reserved for it.
  if (debutCentrale > limite || tailleCentrale > limite - debutCentrale || nombre > tailleCentrale / 46)
    ErreurLecture();
  TBytes centrale(tailleCentrale);
  s.SetPosition(static_cast<int64_t>(FDebut + debutCentrale));
  LireTout(s, centrale.data(), static_cast<int64_t>(tailleCentrale));
  FFiles.reserve(nombre);
  size_t p = 0;
  for (uint64_t i = 0; i < nombre; ++i) {
    if (p + 46 > centrale.size()) ErreurLecture();
    const uint8_t* c = &centrale[p];
    if (Lire32(c) != SigCentral) throw EZipException(Res(RS_ZipSignatureCentrale));
    TZipHeader h;
    LireEnTete(c, h, true);
    // The first length is widened so that the sum is made in size_t.
    const size_t variable = size_t{h.FileNameLength} + h.ExtraFieldLength + h.FileCommentLength;
    if (p + 46 + variable > centrale.size()) ErreurLecture();
    const uint8_t* v = c + 46;
    h.FileName.assign(v, v + h.FileNameLength);
    v += h.FileNameLength;
    h.ExtraField.assign(v, v + h.ExtraFieldLength);
    v += h.ExtraFieldLength;
    h.FileComment.assign(v, v + h.FileCommentLength);
    p += 46 + variable;
    // Every offset and size must lie inside the file data before anything is read through it.
    const uint64_t position = h.PositionEnTeteLocal();
    const uint64_t compressee = h.TailleCompressee();
    // Called for its check alone: it raises if the marker is set without a usable Zip64 block.
    h.TailleDecompressee();
    // 30 is the fixed part of a local header. Its name and extra field have lengths of their own,
    // known and checked only in DebutDonnees.
    if (position > debutCentrale || debutCentrale - position < 30 || compressee > debutCentrale - position - 30)
      ErreurLecture();
    SetFileInfo(std::move(h), static_cast<int32_t>(i), false);
  }
  // Additions start here, over the old directory, whose contents are now in FFiles.
  FFinDonnees = debutCentrale;
}

void TQLZipFile::Close() {
  if (FMode == TZipMode::zmClosed) return;
  // An archive left unchanged is not rewritten.
  if (!FIsDirty) FMode = TZipMode::zmRead;
  // An error is kept until everything is reset, then raised again. The object thus ends up closed
  // either way, and the destructor does not try a second time.
  std::exception_ptr erreur;
  if (FMode == TZipMode::zmReadWrite || FMode == TZipMode::zmWrite) {
    try {
      // The directory has to be in the overlay before the file is published. A caller's own stream
      // receives the directory directly and has nothing to publish.
      EcrireCentrale();
      if (auto* superposition = dynamic_cast<TFluxSuperpose*>(FStreamPossede.get()))
        superposition->Publier();
    } catch (...) {
      erreur = std::current_exception();
    }
  }
  ClearFiles();
  FCommentaire.clear();
  FStream = nullptr;
  FStreamPossede.reset();
  FMode = TZipMode::zmClosed;
  if (erreur) std::rethrow_exception(erreur);
}

void TQLZipFile::EcrireCentrale() {
  TStream& s = *FStream;
  s.SetPosition(static_cast<int64_t>(FDebut + FFinDonnees));
  TBytes b;
  b.reserve(FFiles.size() * 80 + 200);
  for (const TZipHeader& h : FFiles) AjouterEnTete(b, h, SigCentral, true);
  const uint64_t tailleCentrale = b.size();
  const uint64_t nombre = FFiles.size();
  // 65535 entries already need Zip64, since 0xFFFF is the marker of the 16-bit count.
  const bool zip64 = nombre > 65534 || FFinDonnees > Limite32 || tailleCentrale > Limite32;
  if (zip64) {
    const uint64_t position64 = FFinDonnees + tailleCentrale;
    Ajouter32(b, SigFin64);
    // The record's size without its first 12 bytes, the signature and this field: 56 - 12 = 44.
    Ajouter64(b, 44);
    Ajouter16(b, 45);
    Ajouter16(b, 45);
    Ajouter32(b, 0);
    Ajouter32(b, 0);
    Ajouter64(b, nombre);
    Ajouter64(b, nombre);
    Ajouter64(b, tailleCentrale);
    Ajouter64(b, FFinDonnees);
    Ajouter32(b, SigLocalisateur64);
    Ajouter32(b, 0);
    Ajouter64(b, position64);
    Ajouter32(b, 1);
  }
  Ajouter32(b, SigFin);
  Ajouter16(b, 0);
  Ajouter16(b, 0);
  // All the fields get their marker together, even if only one value is too large, because the
  // Zip64 record supplies them all.
  Ajouter16(b, zip64 ? 0xFFFF : static_cast<uint16_t>(nombre));
  Ajouter16(b, zip64 ? 0xFFFF : static_cast<uint16_t>(nombre));
  Ajouter32(b, zip64 ? Marque32 : static_cast<uint32_t>(tailleCentrale));
  Ajouter32(b, zip64 ? Marque32 : static_cast<uint32_t>(FFinDonnees));
  const size_t longueur = std::min<size_t>(FCommentaire.size(), 0xFFFF);
  Ajouter16(b, static_cast<uint16_t>(longueur));
  b.insert(b.end(), FCommentaire.begin(), FCommentaire.begin() + static_cast<ptrdiff_t>(longueur));
  EcrireTout(s, b.data(), static_cast<int64_t>(b.size()));
  // Cuts off what the stream held beyond the new end, such as the rest of a longer old directory.
  s.SetSize(s.Position());
}

void TQLZipFile::SetComment(const TBytes& AComment) {
  VerifierEcriture();
  FCommentaire.assign(AComment.begin(), AComment.begin() + static_cast<ptrdiff_t>(std::min<size_t>(AComment.size(), 0xFFFF)));
  FIsDirty = true;
}

void TQLZipFile::Add(const String& AFileName, const String& AArchiveFileName, uint16_t ACompression) {
  VerifierEcriture();
  if (AFileName.empty()) throw EZipException(Res(RS_ZipNomVide));
  // A name already in the archive ends the call without an error and without a change.
  if (HasFile(AArchiveFileName)) return;
  String nom = AArchiveFileName;
  if (nom.empty()) {
    const size_t barre = AFileName.find_last_of(u"/\\");
    nom = barre == String::npos ? AFileName : AFileName.substr(barre + 1);
  }
  TFileStream source(AFileName, fmOpenRead | fmShareDenyNone);
  struct stat st {};
  // Values used when the file's status cannot be read.
  uint32_t date = MaintenantDos();
  uint32_t attributs = 0x20;  // archive
  if (::fstat(source.Handle(), &st) == 0) {
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    date = TmVersDos(tm);
    // Set when nobody may write the file. MadeByVersion is 20, whose high byte is 0, so Extract
    // reads this bit and takes the write permissions away again.
    if ((st.st_mode & 0222) == 0) attributs |= 0x01;  // read-only
  }
  AjouterFlux(source, nom, ACompression, date, attributs);
}

void TQLZipFile::Add(TStream& AData, const String& AArchiveFileName, uint16_t ACompression,
                     uint32_t AExternalAttributes) {
  VerifierEcriture();
  if (AArchiveFileName.empty()) throw EZipException(Res(RS_ZipNomVide));
  AjouterFlux(AData, AArchiveFileName, ACompression, MaintenantDos(), AExternalAttributes);
}

void TQLZipFile::Add(const TBytes& AData, const String& AArchiveFileName, uint16_t ACompression) {
  TBytesStream flux(AData);
  Add(flux, AArchiveFileName, ACompression, 0);
}

void TQLZipFile::AjouterFlux(TStream& AData, const String& AArchiveFileName, uint16_t ACompression, uint32_t ADate,
                             uint32_t AExternalAttributes) {
  // Checked before anything is written. From here on, FFinDonnees moves only when the entry is
  // complete, so a failure on the way leaves the list unchanged and the next entry starts at the
  // same place.
  if (ACompression != ZipMethodeStockee && ACompression != ZipMethodeDeflate)
    throw EZipException(Res(RS_ZipMethodeInconnue_S), {IntToStr(ACompression)});
  TStream& s = *FStream;
  TZipHeader h;
  h.MadeByVersion = 20;
  h.RequiredVersion = 20;
  // Must come before the local header is built, as it also sets the name's flag bit in h.Flag.
  h.FileName = EncoderNom(AArchiveFileName, h.Flag);
  if (h.FileName.size() > 0xFFFF) throw EZipException(Res(RS_ZipNomVide));
  h.FileNameLength = static_cast<uint16_t>(h.FileName.size());
  h.CompressionMethod = ACompression;
  h.ModifiedDateTime = ADate;
  h.ExternalAttributes = AExternalAttributes;
  const uint64_t position = FFinDonnees;
  // Serves to choose the header form and the buffer sizes. The loops below read until the stream
  // gives nothing more, whatever this says.
  const int64_t restant = std::max<int64_t>(AData.Size() - AData.Position(), 0);
  // Deflate may grow incompressible data a little: keep room for that.
  const bool zip64Local = static_cast<uint64_t>(restant) + (static_cast<uint64_t>(restant) >> 8) + 4096 > Limite32;
  if (zip64Local) h.RequiredVersion = 45;
  s.SetPosition(static_cast<int64_t>(FDebut + position));
  // Holds the place with zero sizes and CRC, to be overwritten once the data are through.
  const TBytes local = EnTeteLocal(h, zip64Local, 0, 0);
  EcrireTout(s, local.data(), static_cast<int64_t>(local.size()));

  // Small entries get small buffers: an archive of many little files stays fast.
  const size_t tailleEntree = static_cast<size_t>(std::clamp<int64_t>(restant, 1, TailleTampon));
  const std::span<uint8_t> entree = TamponDe(FTamponEntree, tailleEntree);
  // For 1000 bytes of input, 1000 + 125 + 1024 = 2149 bytes, with TailleTampon as the ceiling.
  const std::span<uint8_t> sortie =
      TamponDe(FTamponSortie, std::min<size_t>(TailleTampon, tailleEntree + tailleEntree / 8 + 1024));
  uLong crc = ::crc32(0, nullptr, 0);
  uint64_t decompressee = 0, compressee = 0;
  if (ACompression == ZipMethodeStockee) {
    for (;;) {
      const int64_t n = AData.Read(entree.data(), static_cast<int64_t>(entree.size()));
      if (n <= 0) break;
      crc = ::crc32(crc, entree.data(), static_cast<uInt>(n));
      EcrireTout(s, entree.data(), n);
      decompressee += static_cast<uint64_t>(n);
    }
    compressee = decompressee;
  } else {
    // One compressor per archive, reset between entries.
    if (!FDeflate) {
      auto f = std::make_unique<TFluxZlib>(true);
      // The negative window size asks zlib for raw deflate, without the zlib header and checksum
      // that ZIP entries do not carry.
      if (deflateInit2(&f->Z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        ErreurEcriture();
      // Stored only once initialized, so after a failure the next entry starts afresh instead of
      // resetting an unusable stream.
      FDeflate = std::move(f);
    } else if (deflateReset(&FDeflate->Z) != Z_OK) {
      ErreurEcriture();
    }
    z_stream& z = FDeflate->Z;
    // The reset leaves this field alone; input pending from an entry that failed must not enter
    // this one.
    z.avail_in = 0;
    bool finEntree = false;
    while (true) {
      if (z.avail_in == 0 && !finEntree) {
        const int64_t n = AData.Read(entree.data(), static_cast<int64_t>(entree.size()));
        if (n <= 0) {
          finEntree = true;
        } else {
          crc = ::crc32(crc, entree.data(), static_cast<uInt>(n));
          decompressee += static_cast<uint64_t>(n);
          z.next_in = entree.data();
          z.avail_in = static_cast<uInt>(n);
        }
      }
      z.next_out = sortie.data();
      z.avail_out = static_cast<uInt>(sortie.size());
      // After the input ends, the call is repeated with Z_FINISH until Z_STREAM_END, as one output
      // buffer may not hold all that is still pending.
      const int r = deflate(&z, finEntree ? Z_FINISH : Z_NO_FLUSH);
      if (r == Z_STREAM_ERROR) ErreurEcriture();
      const size_t produit = sortie.size() - z.avail_out;
      EcrireTout(s, sortie.data(), static_cast<int64_t>(produit));
      compressee += produit;
      if (r == Z_STREAM_END) break;
    }
  }
  h.CRC32 = static_cast<uint32_t>(crc);
  // The stream gave more than its size announced, and the local header has no room for a Zip64
  // block.
  if (!zip64Local && (compressee > Limite32 || decompressee > Limite32)) ErreurEcriture();
  const int64_t finEntree = s.Position();
  // Sizes and CRC go back into the local header now that they are known.
  const TBytes complet = EnTeteLocal(h, zip64Local, decompressee, compressee);
  // The rewritten header has the same length as the first, because h still has the same name and
  // extra field and zip64Local has not changed; it therefore ends exactly where the data begin.
  s.SetPosition(static_cast<int64_t>(FDebut + position));
  EcrireTout(s, complet.data(), static_cast<int64_t>(complet.size()));
  s.SetPosition(finEntree);
  // Done after the local header: it turns h into the form for the central directory, with the
  // entry's offset.
  FixerTailles(h, decompressee, compressee, position);
  FFinDonnees = static_cast<uint64_t>(finEntree) - FDebut;
  SetFileInfo(std::move(h), FileCount(), true);
}

uint64_t TQLZipFile::DebutDonnees(const TZipHeader& AHeader) {
  const uint64_t position = AHeader.PositionEnTeteLocal();
  const uint64_t compressee = AHeader.TailleCompressee();
  if (position > FFinDonnees || FFinDonnees - position < 30) ErreurLecture();
  uint8_t l[30];
  FStream->SetPosition(static_cast<int64_t>(FDebut + position));
  LireTout(*FStream, l, 30);
  if (Lire32(l) != SigLocal) throw EZipException(Res(RS_ZipSignatureLocale));
  // The lengths come from the local header, which may differ from those in the directory. Offset
  // 100 with a name of 8 and an extra field of 20 gives 100 + 30 + 8 + 20 = 158, relative to the
  // start of the archive.
  const uint64_t debut = position + 30 + Lire16(l + 26) + Lire16(l + 28);
  if (debut > FFinDonnees || compressee > FFinDonnees - debut) ErreurLecture();
  return debut;
}

// Delivers the entry's bytes in order, piece by piece, and checks their total but not their CRC,
// which is left to the callers. Since pieces go out before the end is known to be good, a caller
// must discard them if this raises.
void TQLZipFile::Decompresser(const TZipHeader& AHeader,
                              const std::function<void(const uint8_t*, size_t)>& AEcrire) {
  const String nom = DecoderNom(AHeader);
  const uint64_t annoncee = AHeader.TailleDecompressee();
  if (AHeader.CompressionMethod != ZipMethodeStockee && AHeader.CompressionMethod != ZipMethodeDeflate &&
      AHeader.CompressionMethod != ZipMethodeDeflate64)
    throw EZipException(Res(RS_ZipMethodeInconnue_S), {IntToStr(AHeader.CompressionMethod)});
  if (AHeader.Flag & 1) throw EZipException(Res(RS_ZipMethodeInconnue_S), {String(u"chiffrement")});
  // The announced size is compared with the ceiling before any data are read. A negative ceiling
  // counts as 0 and lets through only empty entries.
  if (annoncee > static_cast<uint64_t>(std::max<int64_t>(FPlafondDecompression, 0)))
    throw EZipException(Res(RS_ZipTropGrand_S), {nom});
  const uint64_t debut = DebutDonnees(AHeader);
  uint64_t resteCompresse = AHeader.TailleCompressee();
  FStream->SetPosition(static_cast<int64_t>(FDebut + debut));
  uint64_t total = 0;
  // Output past the announced size fails: a small entry never fills a disk.
  auto emettre = [&](const uint8_t* p, size_t n) {
    if (n == 0) return;
    // The total never exceeds the announced size, so the subtraction cannot wrap.
    if (n > annoncee - total) throw EZipException(Res(RS_ZipTropGrand_S), {nom});
    AEcrire(p, n);
    total += n;
    if (FProgression) FProgression(this, AHeader, static_cast<int64_t>(total));
  };
  auto lire = [&](uint8_t* p, size_t n) -> size_t {
    // Reads stop at the entry's compressed size, so a decoder cannot run on into the next entry. 0
    // then tells it that the input has ended.
    const size_t a = static_cast<size_t>(std::min<uint64_t>(n, resteCompresse));
    if (a == 0) return 0;
    LireTout(*FStream, p, static_cast<int64_t>(a));
    resteCompresse -= a;
    return a;
  };
  const std::span<uint8_t> entree =
      TamponDe(FTamponEntree, static_cast<size_t>(std::clamp<uint64_t>(resteCompresse, 1, TailleTampon)));
  if (AHeader.CompressionMethod == ZipMethodeStockee) {
    for (size_t n; (n = lire(entree.data(), entree.size())) > 0;) emettre(entree.data(), n);
  } else if (AHeader.CompressionMethod == ZipMethodeDeflate64) {
    DecompresserDeflate64(lire, emettre);
  } else {
    const std::span<uint8_t> sortie =
        TamponDe(FTamponSortie, static_cast<size_t>(std::clamp<uint64_t>(annoncee, 1, TailleTampon)));
    if (!FInflate) {
      auto f = std::make_unique<TFluxZlib>(false);
      if (inflateInit2(&f->Z, -15) != Z_OK) ErreurLecture();
      FInflate = std::move(f);
    } else if (inflateReset(&FInflate->Z) != Z_OK) {
      ErreurLecture();
    }
    z_stream& z = FInflate->Z;
    z.avail_in = 0;
    for (;;) {
      if (z.avail_in == 0) {
        const size_t n = lire(entree.data(), entree.size());
        if (n == 0) throw EZipException(Res(RS_ZipDonneesEndommagees));
        z.next_in = entree.data();
        z.avail_in = static_cast<uInt>(n);
      }
      z.next_out = sortie.data();
      z.avail_out = static_cast<uInt>(sortie.size());
      const int r = inflate(&z, Z_NO_FLUSH);
      if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) throw EZipException(Res(RS_ZipDonneesEndommagees));
      emettre(sortie.data(), sortie.size() - z.avail_out);
      if (r == Z_STREAM_END) break;
    }
  }
  // Output that stops short of the announced size is damage too, even when the compressed stream
  // ended properly.
  if (total != annoncee) throw EZipException(Res(RS_ZipDonneesEndommagees));
}

void TQLZipFile::Read(int32_t AIndex, TStream& AOutput, bool AVerifierCrc) {
  VerifierLecture();
  VerifierIndex(AIndex);
  // A copy, which stays valid even if the list of entries changes while the data are being passed
  // on.
  const TZipHeader h = FFiles[static_cast<size_t>(AIndex)];
  uLong crc = ::crc32(0, nullptr, 0);
  Decompresser(h, [&](const uint8_t* p, size_t n) {
    if (AVerifierCrc) crc = ::crc32(crc, p, static_cast<uInt>(n));
    EcrireTout(AOutput, p, static_cast<int64_t>(n));
  });
  // The CRC is known once the data are already in AOutput, so on this error the caller has to
  // throw them away.
  if (AVerifierCrc && crc != h.CRC32) throw EZipException(Res(RS_ZipCrc_S), {DecoderNom(h)});
}

// Writes one entry under APath and returns its path, or an empty string for a folder entry, which
// creates nothing. An imposed name replaces the entry's own but goes through the same checks.
// Below APath, folders and file are opened one from another by descriptor, so that no link is
// followed.
String TQLZipFile::Extract(int32_t AIndex, const String& APath, bool ACreateSubDirs, const String& ANomImpose) {
  VerifierLecture();
  VerifierIndex(AIndex);
  const TZipHeader h = FFiles[static_cast<size_t>(AIndex)];
  String nom = ANomImpose;
  if (nom.empty()) {
    // A sound Unicode Path block names the entry better than a code-page name.
    if (!(h.Flag & DrapeauUtf8) && TesterExtraFields(h)) {
      const TBytes& e = h.ExtraField;
      for (size_t i = 0; i + 4 <= e.size();) {
        const size_t taille = Lire16(&e[i + 2]);
        if (i + 4 + taille > e.size()) break;
        // The data begin with one version byte and a CRC of 4 bytes, so the name starts 9 bytes
        // into the block, counting its own header of 4.
        if (Lire16(&e[i]) == TagCheminUnicode && taille >= 5) {
          nom = U(std::string_view(reinterpret_cast<const char*>(&e[i + 9]), taille - 5));
          break;
        }
        i += 4 + taille;
      }
    }
    if (nom.empty()) nom = DecoderNom(h);
  }
  // Comes before the checks, so that names written with backslashes are split and tested like the
  // others.
  nom = SlashesAvant(nom);
  if (nom.empty() || nom.back() == u'/') return String();
  auto refuser = [&]() -> String { throw EZipException(Res(RS_ZipNomRefuse_S), {nom}); };
  // A high byte of 3 stands for Unix, where the upper 16 bits of the attributes hold the file
  // mode; an entry that is a symbolic link is refused.
  const bool lien = (h.MadeByVersion >> 8) == 3 && ((h.ExternalAttributes >> 16) & S_IFMT) == S_IFLNK;
  // A zero character would cut the name short in the system calls. A leading slash or a drive
  // letter would make the path absolute.
  if (lien || nom.find(u'\0') != String::npos || nom.front() == u'/' || (nom.size() >= 2 && nom[1] == u':'))
    refuser();
  std::vector<std::string> composants;
  // "a//./b.txt" gives a and b.txt. Two dots are refused wherever they stand, even in "a/../b",
  // which would stay inside the folder.
  for (size_t debut = 0; debut <= nom.size();) {
    size_t barre = nom.find(u'/', debut);
    if (barre == String::npos) barre = nom.size();
    const String c = nom.substr(debut, barre - debut);
    if (c == u"..") refuser();
    if (!c.empty() && c != u".") composants.push_back(U8(c));
    debut = barre + 1;
  }
  if (composants.empty()) refuser();
  // Keeps the file name alone. The dropped folders have been checked already, so a refused name is
  // refused in this case too.
  if (!ACreateSubDirs) composants.erase(composants.begin(), composants.end() - 1);

  CreerDossiersManquants(APath, 0777);
  // A link is followed here, because the destination is the caller's choice; links are refused
  // from the next level down.
  TDescripteur dossier(::open(U8(APath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dossier.Fd < 0) throw EFCreateError(Res(RS_CreationFichier_SS), {APath, TexteErreurSysteme(errno)});
  // Serves for the result and for error messages; the opens below go by descriptor.
  std::string chemin = U8(APath);
  for (size_t i = 0; i + 1 < composants.size(); ++i) {
    const int fd = OuvrirDossierSous(dossier.Fd, composants[i], true);
    if (fd < 0) refuser();  // a link or a file where a folder should be
    dossier.Remplacer(fd);
    chemin += "/" + composants[i];
  }
  const std::string& feuille = composants.back();
  chemin += "/" + feuille;
  const int drapeaux = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
  TDescripteur fichier(::openat(dossier.Fd, feuille.c_str(), drapeaux, 0666));
  if (fichier.Fd < 0 && errno == EACCES) {
    // An earlier extraction's read-only file is made writable again.
    TDescripteur existant(::openat(dossier.Fd, feuille.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    // The permission is changed through the descriptor just examined, not by name, so it applies
    // to that same regular file. Then the first open is tried again.
    if (existant.Fd >= 0 && ::fstat(existant.Fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::fchmod(existant.Fd, (st.st_mode & 07777) | S_IWUSR) == 0)
      fichier.Remplacer(::openat(dossier.Fd, feuille.c_str(), drapeaux, 0666));
  }
  if (fichier.Fd < 0) {
    if (errno == ELOOP) refuser();
    throw EFCreateError(Res(RS_CreationFichier_SS), {U(chemin), TexteErreurSysteme(errno)});
  }
  try {
    // The CRC is checked for every extraction, while Read leaves that to its caller.
    uLong crc = ::crc32(0, nullptr, 0);
    Decompresser(h, [&](const uint8_t* p, size_t n) {
      crc = ::crc32(crc, p, static_cast<uInt>(n));
      EcrireDescripteur(fichier.Fd, p, n);
    });
    if (crc != h.CRC32) throw EZipException(Res(RS_ZipCrc_S), {nom});
  } catch (...) {
    // No half-written file is left to be taken for the real one.
    ::unlinkat(dossier.Fd, feuille.c_str(), 0);
    throw;
  }
  std::tm tm{};
  // Undoes TmVersDos: a stored 46 becomes 126 for tm, which counts from 1900, that is 2026.
  tm.tm_year = static_cast<int>(h.ModifiedDateTime >> 25) + 80;
  tm.tm_mon = static_cast<int>((h.ModifiedDateTime >> 21) & 15) - 1;
  tm.tm_mday = static_cast<int>((h.ModifiedDateTime >> 16) & 31);
  tm.tm_hour = static_cast<int>((h.ModifiedDateTime >> 11) & 31);
  tm.tm_min = static_cast<int>((h.ModifiedDateTime >> 5) & 63);
  tm.tm_sec = static_cast<int>((h.ModifiedDateTime & 31) * 2);
  // Leaves it to mktime to find out whether summer time applied on that date.
  tm.tm_isdst = -1;
  const time_t quand = ::mktime(&tm);
  // Set after the data, as writing them would change the date again. A date that cannot be
  // converted leaves the file with its time of writing.
  if (quand != static_cast<time_t>(-1)) {
    const struct timespec temps[2] = {{quand, 0}, {quand, 0}};
    ::futimens(fichier.Fd, temps);
  }
  if ((h.MadeByVersion >> 8) == 0 && (h.ExternalAttributes & 0x01)) {
    struct stat st {};
    // Removes every write permission. Extracting over this file later meets the EACCES case above.
    if (::fstat(fichier.Fd, &st) == 0) ::fchmod(fichier.Fd, st.st_mode & 07555);
  }
  return U(chemin);
}

// True when each Unicode Path block met is sound, and also when there is none. A block that runs
// past the end stops the walk without making the result false.
bool TQLZipFile::TesterExtraFields(const TZipHeader& AHeader) const {
  const TBytes& e = AHeader.ExtraField;
  for (size_t i = 0; i + 4 <= e.size();) {
    const uint16_t tag = Lire16(&e[i]);
    const size_t taille = Lire16(&e[i + 2]);
    if (i + 4 + taille > e.size()) break;
    if (tag == TagCheminUnicode) {
      if (taille < 5 || e[i + 4] != 1) return false;
      const TBytes nom(e.begin() + static_cast<ptrdiff_t>(i + 9), e.begin() + static_cast<ptrdiff_t>(i + 4 + taille));
      if (!EstUtf8Valide(std::string_view(reinterpret_cast<const char*>(nom.data()), nom.size()))) return false;
      // The block carries the CRC of the name it was made for, taken over the stored bytes. A
      // mismatch means that the name was changed afterwards and the block no longer describes it.
      const uLong crc = ::crc32(0, AHeader.FileName.data(), static_cast<uInt>(AHeader.FileName.size()));
      if (Lire32(&e[i + 5]) != crc) return false;
    }
    i += 4 + taille;
  }
  return true;
}

// Copies an entry without decompressing it: a directory-style header of 42 fixed bytes under the
// local signature, then name, extra field, comment and compressed data. AjouterFluxCompresse reads
// this form back. The caller owns the stream, which is left positioned at its end.
TStream* TQLZipFile::RecupererFluxCompresse(int32_t AIndex) {
  VerifierLecture();
  VerifierIndex(AIndex);
  const TZipHeader& h = FFiles[static_cast<size_t>(AIndex)];
  const uint64_t debut = DebutDonnees(h);
  uint64_t reste = h.TailleCompressee();
  auto flux = std::make_unique<TMemoryStream>();
  TBytes b;
  AjouterEnTete(b, h, SigLocal, false);
  EcrireTout(*flux, b.data(), static_cast<int64_t>(b.size()));
  FStream->SetPosition(static_cast<int64_t>(FDebut + debut));
  std::vector<uint8_t> tampon(static_cast<size_t>(std::min<uint64_t>(reste, TailleTampon)));
  while (reste > 0) {
    const int64_t n = static_cast<int64_t>(std::min<uint64_t>(reste, tampon.size()));
    LireTout(*FStream, tampon.data(), n);
    EcrireTout(*flux, tampon.data(), n);
    reste -= static_cast<uint64_t>(n);
  }
  return flux.release();
}

// Adds an entry from such a stream with its data unchanged, so nothing is compressed or checked
// against the CRC. The stream is read from its start, whatever its position.
void TQLZipFile::AjouterFluxCompresse(const String& ANomFichier, TStream& AStream) {
  VerifierEcriture();
  AStream.SetPosition(0);
  uint8_t f[42];
  LireTout(AStream, f, 42);
  if (Lire32(f) != SigLocal) throw EZipException(Res(RS_ZipSignatureLocale));
  TZipHeader h;
  LireEnTete(f, h, false);
  h.FileName.resize(h.FileNameLength);
  LireTout(AStream, h.FileName.data(), h.FileNameLength);
  // An empty ANomFichier keeps the name carried by the stream.
  if (h.FileNameLength != 0 && !ANomFichier.empty()) {
    h.FileName = EncoderNom(ANomFichier, h.Flag);
    h.FileNameLength = static_cast<uint16_t>(h.FileName.size());
  } else if (h.FileNameLength != 0 && FUtf8) {
    h.Flag |= DrapeauUtf8;
  }
  h.ExtraField.resize(h.ExtraFieldLength);
  LireTout(AStream, h.ExtraField.data(), h.ExtraFieldLength);
  // A new name no longer matches the CRC in a Unicode Path block, which would still give the old
  // name, so the block is removed.
  if (!TesterExtraFields(h)) {
    h.ExtraField = SansBloc(h.ExtraField, TagCheminUnicode, true);
    h.ExtraFieldLength = static_cast<uint16_t>(h.ExtraField.size());
  }
  h.FileComment.resize(h.FileCommentLength);
  LireTout(AStream, h.FileComment.data(), h.FileCommentLength);
  // Both sizes are taken now because FixerTailles replaces the fields and the Zip64 block they are
  // read from.
  const uint64_t compressee = h.TailleCompressee();
  const uint64_t decompressee = h.TailleDecompressee();
  // The data travel without their descriptor: the sizes are in the headers.
  h.Flag &= static_cast<uint16_t>(~DrapeauDescripteur);
  const uint64_t position = FFinDonnees;
  FixerTailles(h, decompressee, compressee, position);
  // The offset does not count here, as a local header has no field for it; a small entry far into
  // a large archive keeps the plain form.
  const bool zip64Local = compressee > Limite32 || decompressee > Limite32;
  const TBytes local = EnTeteLocal(h, zip64Local, decompressee, compressee);
  FStream->SetPosition(static_cast<int64_t>(FDebut + position));
  EcrireTout(*FStream, local.data(), static_cast<int64_t>(local.size()));
  std::vector<uint8_t> tampon(static_cast<size_t>(std::min<uint64_t>(compressee, TailleTampon)));
  uint64_t reste = compressee;
  while (reste > 0) {
    const int64_t n = static_cast<int64_t>(std::min<uint64_t>(reste, tampon.size()));
    LireTout(AStream, tampon.data(), n);
    EcrireTout(*FStream, tampon.data(), n);
    reste -= static_cast<uint64_t>(n);
  }
  // Moved forward after the whole copy, so that an error on the way leaves the place free for the
  // next entry.
  FFinDonnees = static_cast<uint64_t>(FStream->Position()) - FDebut;
  SetFileInfo(std::move(h), FileCount(), false);
  FIsDirty = true;
}

void TQLZipFile::ChangerDateDerniereModification(int32_t AIndex, TDateTime ADerniereModification) {
  VerifierEcriture();
  VerifierIndex(AIndex);
  // Changes the header in memory, which goes into the new directory at Close. The local header
  // keeps its old date; Extract uses the one from the directory.
  FFiles[static_cast<size_t>(AIndex)].ModifiedDateTime = DateTimeVersDos(ADerniereModification);
  FIsDirty = true;
}

void TQLZipFile::ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) {
  VerifierEcriture();
  VerifierIndex(AIndex);
  // As with the date, the change reaches the archive through the directory written at Close.
  FFiles[static_cast<size_t>(AIndex)].ExternalAttributes = AValeur;
  FIsDirty = true;
}

void TQLZipFile::GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) {
  // Has an effect only when the archive lives in a memory stream; with any other stream the call
  // does nothing.
  if (auto* memoire = dynamic_cast<TMemoryStream*>(FStream)) {
    // With the data ending at 1000 and 500 more expected, the stream is brought to 1500 in one
    // step, so the additions to come need not enlarge it piece by piece.
    const int64_t voulu = static_cast<int64_t>(FDebut + FFinDonnees) + ATailleMajoreeProchainementAjoutee;
    if (voulu > memoire->Size()) {
      // Growing the capacity without changing the size: grow then shrink back.
      const int64_t taille = memoire->Size();
      const int64_t position = memoire->Position();
      memoire->SetSize(voulu);
      memoire->SetSize(taille);
      memoire->SetPosition(position);
    }
  }
}

} // namespace Quorlin
