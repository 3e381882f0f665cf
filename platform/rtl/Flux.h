// The run time's byte streams: an abstract TStream with positioned reads and
// writes, a growable memory stream, a byte-array stream, a file stream over a
// POSIX descriptor and a read-only stream over an embedded resource.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"

#include <cstddef>
#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(Flux, RS_ErreurLectureFlux, u"Erreur de lecture de flux")
QL_RESSOURCE(Flux, RS_ErreurEcritureFlux, u"Erreur d'écriture de flux")
QL_RESSOURCE(Flux, RS_TailleFlux_S, u"Impossible de changer la taille du flux : %s")
QL_RESSOURCE(Flux, RS_MemoireInsuffisanteFlux, u"Mémoire insuffisante pour le flux")
QL_RESSOURCE(Flux, RS_CreationFichier_SS, u"Impossible de créer le fichier \"%s\". %s")
QL_RESSOURCE(Flux, RS_OuvertureFichier_SS, u"Impossible d'ouvrir le fichier \"%s\". %s")
QL_RESSOURCE(Flux, RS_RessourceIntrouvable_S, u"Ressource %s non trouvée")
QL_RESSOURCE(Flux, RS_RessourceLectureSeule, u"Impossible d'écrire dans un flux ressource en lecture seule")

QL_EXCEPTION(EFCreateError, EStreamError)
QL_EXCEPTION(EFOpenError, EStreamError)
QL_EXCEPTION(EResNotFound, Exception)

QL_ENUMERATION(TSeekOrigin, soBeginning, soCurrent, soEnd)

class TStream : public TObjet {
  QL_CLASSE(TStream, TObjet)
public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads or writes up to ACount bytes at the position, which moves past them;
  // the result is the number of bytes transferred (0 at the end or on failure).
  virtual int64_t Read(void* ABuffer, int64_t ACount) = 0;
  virtual int64_t Write(const void* ABuffer, int64_t ACount) = 0;
  // New position; raises EStreamError when the stream cannot move there.
  virtual int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) = 0;
  virtual int64_t GetSize();
  virtual void SetSize(int64_t ANouvelleTaille) = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t APosition) { Seek(APosition, TSeekOrigin::soBeginning); }
  int64_t Size() { return GetSize(); }

  // Whole transfers: EReadError / EWriteError when fewer bytes move.
  void ReadBuffer(void* ABuffer, int64_t ACount);
  void WriteBuffer(const void* ABuffer, int64_t ACount);
  // Bytes of a byte array from AOffset (clamped to the array).
  int64_t Read(TBytes& ABuffer, int64_t AOffset, int64_t ACount);
  int64_t Write(const TBytes& ABuffer, int64_t AOffset, int64_t ACount);
  void WriteBuffer(const TBytes& ABuffer) { WriteBuffer(ABuffer.data(), static_cast<int64_t>(ABuffer.size())); }

  // Copies ACount bytes from ASource's position; ACount <= 0 copies the whole
  // of ASource from its start.  Returns the number of bytes copied.
  int64_t CopyFrom(TStream& ASource, int64_t ACount);
};

// Puts a stream back where it was when the guard was made, also when the work
// in between raises.
class TGardePositionFlux {
public:
  explicit TGardePositionFlux(TStream& AFlux) : FFlux(AFlux), FPosition(AFlux.Position()) {}
  ~TGardePositionFlux() {
    try {
      FFlux.SetPosition(FPosition);
    } catch (...) {
    }
  }
  TGardePositionFlux(const TGardePositionFlux&) = delete;
  TGardePositionFlux& operator=(const TGardePositionFlux&) = delete;
  // At once, letting a failure through.
  void Restaurer() { FFlux.SetPosition(FPosition); }

private:
  TStream& FFlux;
  int64_t FPosition;
};

// Growable memory.  Bytes between the old end and a write past it read as zero.
class TMemoryStream : public TStream {
  QL_CLASSE(TMemoryStream, TStream)
public:
  TMemoryStream() = default;
  using TStream::Read;
  using TStream::Write;

  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override;
  int64_t GetSize() override { return static_cast<int64_t>(FDonnees.size()); }
  // The position is kept unless it lies beyond the new end.
  void SetSize(int64_t ANouvelleTaille) override;

  uint8_t* Memory() { return FDonnees.data(); }
  const uint8_t* Memory() const { return FDonnees.data(); }
  void Clear();
  void LoadFromStream(TStream& ASource);
  void SaveToStream(TStream& ADestination);
  void LoadFromFile(const String& ANomFichier);
  void SaveToFile(const String& ANomFichier);

protected:
  TBytes FDonnees;  // size == stream size; the vector's capacity gives the growth
  int64_t FPosition = 0;
};

// A memory stream whose content is a byte array.  Unlike the original run time,
// Bytes() is exactly Size() long (never padded to the capacity).
class TBytesStream : public TMemoryStream {
  QL_CLASSE(TBytesStream, TMemoryStream)
public:
  TBytesStream() = default;
  explicit TBytesStream(TBytes AOctets) { FDonnees = std::move(AOctets); }
  const TBytes& Bytes() const { return FDonnees; }
  // Takes the bytes out; the stream is left empty.
  TBytes ExtraireBytes();
};

// File modes of the run time, combined with "|": an access mode or fmCreate,
// optionally fmExclusive (with fmCreate: fail when the file exists), plus one
// share flag.  Plain integers because callers or them together.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmExclusive = 0x0004;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// Stream over a file descriptor (close-on-exec).  fmShareExclusive and
// fmShareDenyWrite take an advisory flock (exclusive, shared) that other
// streams asking for them respect; the other share flags take no lock.
class TFileStream : public TStream {
  QL_CLASSE(TFileStream, TStream)
public:
  // Raises EFCreateError (fmCreate) or EFOpenError with the system's reason.
  TFileStream(const String& ANomFichier, uint16_t AMode, uint32_t ADroits = 0666);
  ~TFileStream() override;
  using TStream::Read;
  using TStream::Write;

  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override;
  int64_t GetSize() override;
  // As in the run time, the position moves to the new size.
  void SetSize(int64_t ANouvelleTaille) override;

  const String& FileName() const { return FNomFichier; }
  int Handle() const { return FDescripteur; }
  // Forces the written bytes to the disk.
  void Flush();

protected:
  // Takes over a descriptor its subclass opened with rules of its own.
  struct TDescripteurOuvert {
    int Valeur;
  };
  TFileStream(String ANomFichier, TDescripteurOuvert ADescripteur)
      : FNomFichier(std::move(ANomFichier)), FDescripteur(ADescripteur.Valeur) {}

private:
  String FNomFichier;
  int FDescripteur = -1;
};

// Resources embedded in the program at build time, found by name and type
// (names and types compare without regard to ASCII case).  The generated
// registration code calls InscrireRessource before main; the bytes must live
// as long as the program.
void InscrireRessource(StringView ANom, StringView AType, const uint8_t* ADonnees, size_t ATaille);
bool ChercherRessource(StringView ANom, StringView AType, const uint8_t*& ADonnees, size_t& ATaille);

// Read-only stream over an embedded resource; EResNotFound when absent.
class TResourceStream : public TStream {
  QL_CLASSE(TResourceStream, TStream)
public:
  TResourceStream(StringView ANom, StringView AType);
  using TStream::Read;
  using TStream::Write;

  int64_t Read(void* ABuffer, int64_t ACount) override;
  // Raises EStreamError: a resource cannot be written.
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigine) override;
  int64_t GetSize() override { return static_cast<int64_t>(FTaille); }
  void SetSize(int64_t ANouvelleTaille) override;

  const uint8_t* Memory() const { return FDonnees; }

private:
  const uint8_t* FDonnees = nullptr;
  size_t FTaille = 0;
  int64_t FPosition = 0;
};

} // namespace Quorlin
