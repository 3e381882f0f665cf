// The console's zip reader and writer, used through their interfaces, and the
// entry masks of the reader ("*.TXT;DOC\*").
#pragma once

#include "common/archives/QLZip.h"
#include "foundation/ObjetInterfacable.h"

#include <functional>

namespace Quorlin {

// Extraction progress of the current entry, in percent.
using TZipProgressionPourcent = std::function<void(TObjet* ASender, int32_t APourcentage)>;
// Carries nothing; kept for the interface's callers.
using TZipEvenement = std::function<void(TObjet* ASender)>;

// Reader options.
constexpr uint8_t OptionZipDossiersParMasques = 0x01;  // extraction by masks also takes directory entries
// Passed to Extract as ACreateSubDirs by the extraction methods of TQLUnZipper.
constexpr uint8_t OptionZipSousDossiers = 0x02;        // relative folders kept and made

// What callers of the reader see. Entries are designated by index in central-directory order, from
// 0 to FileCount() - 1, and the calls taking a name turn it into such an index first. Set the path
// and options before an extraction, since they are read at that moment.
struct IUnZipper : IInterface {
  QL_INTERFACE(IUnZipper, IInterface, "{5C1F7B6E-2D4A-4E83-9A51-7E0C3B9D2F14}")
  virtual void Open(const String& AZipFileName) = 0;
  // The stream is not taken over: the caller keeps it alive while the archive is open on it.
  virtual void OpenStream(TStream* AZipFileStream) = 0;
  virtual void OpenFromStream(TStream* AZipFileStream) = 0;
  virtual void Close() = 0;
  virtual void ExtractAll() = 0;
  // Takes a list separated by semicolons; directory entries are passed over unless
  // OptionZipDossiersParMasques is set.
  virtual void ExtractMasks(const String& AMasks) = 0;
  virtual void ExtractFile(const String& AFileName) = 0;
  virtual void ExtractIndex(int32_t AIndex) = 0;
  virtual void ExtractToStream(const String& AFileName, TStream& AStream) = 0;
  virtual void ExtractIndexToStream(int32_t AIndex, TStream& AStream) = 0;
  virtual void ExtractIndexAs(int32_t AIndex, const String& ANomFichierRelatifImpose) = 0;
  // The caller owns the stream returned and must free it.
  virtual TStream* RecupererFluxCompresse(int32_t AIndex) = 0;
  // With AUnSeulMasque the text is one mask and is not cut at semicolons. Successive calls add up
  // until ClearSelection.
  virtual void Select(const String& AMasks, bool AUnSeulMasque) = 0;
  virtual void ClearSelection() = 0;
  virtual int32_t FileCount() = 0;
  virtual int32_t IndexOf(const String& AFileName) = 0;
  virtual String GetFileName(int32_t AIndex) = 0;
  virtual String GetNomFichier(int32_t AIndex) = 0;
  virtual bool IsSelected(int32_t AIndex) = 0;
  virtual bool Active() = 0;
  virtual std::vector<int32_t> SelectedIndexes() = 0;
  virtual String GetPath() = 0;
  virtual void SetPath(const String& AValeur) = 0;
  virtual void SetOptions(uint8_t AOptions) = 0;
  virtual TZipProgressionPourcent GetOnProgress() = 0;
  virtual void SetOnProgress(TZipProgressionPourcent AValeur) = 0;
  virtual TZipEvenement GetOnEvenement1() = 0;
  virtual void SetOnEvenement1(TZipEvenement AValeur) = 0;
  virtual TZipEvenement GetOnEvenement2() = 0;
  virtual void SetOnEvenement2(TZipEvenement AValeur) = 0;
};

// What callers of the writer see: Open, add entries, then Close, which writes the central
// directory. An archive left without Close has not been through that last step.
struct IZipper : IInterface {
  QL_INTERFACE(IZipper, IInterface, "{8E4A2C1D-6B3F-4F70-8D92-1A5E7C4B0D63}")
  virtual void Open(const String& AZipFileName) = 0;
  virtual void OpenStream(TStream* AZipFileStream) = 0;
  virtual void OpenFromStream(TStream* AZipFileStream) = 0;
  virtual void Close() = 0;
  virtual void AddBytes(const String& AArchiveFileName, const TBytes& AData) = 0;
  virtual void AddStream(const String& AArchiveFileName, TStream& AStream) = 0;
  virtual void AddFile(const String& AFileName, const String& AArchiveFileName) = 0;
  virtual void GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) = 0;
  // Copies an entry from another archive as it is, without inflating and deflating it again; the
  // stream comes from RecupererFluxCompresse.
  virtual void AjouterFluxCompresse(const String& ANomFichier, TStream& AStream) = 0;
  // Does nothing in TQLZipper, but it holds a place among the virtual functions: removing it would
  // shift those declared after it.
  virtual void Reserve1() = 0;
  virtual TStream* RecupererFluxCompresse(int32_t AIndex) = 0;
  virtual int64_t Size() = 0;
  virtual int32_t FileCount() = 0;
  virtual int32_t IndexOf(const String& AFileName) = 0;
  virtual uint32_t GetCRC32(int32_t AIndex) = 0;
  virtual uint32_t GetLocalHeaderOffset(int32_t AIndex) = 0;
  virtual bool Disponible() = 0;
  virtual bool Active() = 0;
  virtual void ChangerDateDerniereModification(int32_t AIndex, TDateTime ADerniereModification) = 0;
  virtual void ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) = 0;
  virtual void Reserve2() = 0;
};

// True when the entry name matches one mask of the ";"-separated list.
bool CorrespondMasquesZip(const String& AMasques, const String& ANomEntree, bool AEstDossier, bool AUnSeulMasque = false);
// "*" any run (also none), "?" one character; "*" and "*.*" alone take any
// non-empty text.  Case as given.
bool CorrespondJokersZip(StringView AMotif, StringView ATexte);
// Percentage the reader reports for a position in an entry.
int32_t PourcentageProgressionZip(int64_t APosition, int64_t ATaille);

// Reader over one TQLZipFile held by value. It adds masks, a selection, the destination path and
// progress in percent; reading and decompression stay in the archive. Opening another archive does
// not clear the selection, so its indexes refer to the archive that was open when Select ran.
class TQLUnZipper : public TImplemente<TObjetInterfacable, IUnZipper> {
  QL_CLASSE(TQLUnZipper, TObjetInterfacable)
public:
  TQLUnZipper() = default;

  void Open(const String& AZipFileName) override;
  void OpenStream(TStream* AZipFileStream) override;
  void OpenFromStream(TStream* AZipFileStream) override { OpenStream(AZipFileStream); }
  void Close() override;
  void ExtractAll() override;
  void ExtractMasks(const String& AMasks) override;
  // A name that is not found gives a negative index, passed on without a test here; the archive
  // has to deal with it.
  void ExtractFile(const String& AFileName) override { ExtractIndex(FZip.IndexOf(AFileName)); }
  void ExtractIndex(int32_t AIndex) override;
  void ExtractToStream(const String& AFileName, TStream& AStream) override {
    ExtractIndexToStream(FZip.IndexOf(AFileName), AStream);
  }
  // AVerifierCrc stays false, so a wrong CRC-32 is not reported on this path, whereas extraction
  // to a file checks it.
  void ExtractIndexToStream(int32_t AIndex, TStream& AStream) override { FZip.Read(AIndex, AStream); }
  void ExtractIndexAs(int32_t AIndex, const String& ANomFichierRelatifImpose) override;
  TStream* RecupererFluxCompresse(int32_t AIndex) override { return FZip.RecupererFluxCompresse(AIndex); }
  void Select(const String& AMasks, bool AUnSeulMasque) override;
  void ClearSelection() override;
  int32_t FileCount() override { return FZip.FileCount(); }
  int32_t IndexOf(const String& AFileName) override { return FZip.IndexOf(AFileName); }
  String GetFileName(int32_t AIndex) override;
  String GetNomFichier(int32_t AIndex) override { return GetFileName(AIndex); }
  bool IsSelected(int32_t AIndex) override;
  bool Active() override { return FZip.Mode() != TZipMode::zmClosed; }
  // Returns a copy in the order of selection, so a later Select or ClearSelection does not alter
  // the caller's list.
  std::vector<int32_t> SelectedIndexes() override { return FIndexSelection; }
  String GetPath() override { return FPath; }
  void SetPath(const String& AValeur) override { FPath = AValeur; }
  // Replaces the whole set of options: to have both, pass OptionZipDossiersParMasques |
  // OptionZipSousDossiers, which is 0x03.
  void SetOptions(uint8_t AOptions) override { FOptions = AOptions; }
  TZipProgressionPourcent GetOnProgress() override { return FOnProgress; }
  void SetOnProgress(TZipProgressionPourcent AValeur) override;
  // The two plain events are not stored: the setters drop what they get and the getters answer an
  // empty function, so test it before calling.
  TZipEvenement GetOnEvenement1() override { return {}; }
  void SetOnEvenement1(TZipEvenement) override {}
  TZipEvenement GetOnEvenement2() override { return {}; }
  void SetOnEvenement2(TZipEvenement) override {}

  TQLZipFile& Archive() { return FZip; }

private:
  bool EstDossier(int32_t AIndex) const;

  TQLZipFile FZip;
  // Set by both ways of opening, before FZip.Open, and read by Close, which leaves an archive on a
  // caller's stream open.
  bool FSurFlux = false;
  String FPath;
  // Zero means neither option: masks skip directory entries and extraction does not keep relative
  // folders.
  uint8_t FOptions = 0;
  // Header copies taken when Select ran, one for each index in FIndexSelection and in the same
  // order.
  std::vector<TZipHeader> FSelection;
  std::vector<int32_t> FIndexSelection;
  // The caller's own callback; FZip holds a wrapper that turns byte positions into percentages
  // before calling it.
  TZipProgressionPourcent FOnProgress;
};

// Writer over one TQLZipFile, almost wholly by forwarding. The methods that add bytes, streams or
// files use deflate, while AjouterFluxCompresse keeps the data as already compressed.
class TQLZipper : public TImplemente<TObjetInterfacable, IZipper> {
  QL_CLASSE(TQLZipper, TObjetInterfacable)
public:
  TQLZipper() = default;

  void Open(const String& AZipFileName) override;
  // The stream is not rewound, unlike in the reader: the new archive starts wherever the stream
  // stands.
  void OpenStream(TStream* AZipFileStream) override { FZip.Open(AZipFileStream, TZipMode::zmWrite); }
  void OpenFromStream(TStream* AZipFileStream) override { OpenStream(AZipFileStream); }
  // Also closes an archive on a caller's stream, since the central directory still has to be
  // written to it.
  void Close() override { FZip.Close(); }
  void AddBytes(const String& AArchiveFileName, const TBytes& AData) override;
  void AddStream(const String& AArchiveFileName, TStream& AStream) override;
  void AddFile(const String& AFileName, const String& AArchiveFileName) override;
  void GererPreAllocation(int64_t ATaille) override { FZip.GererPreAllocation(ATaille); }
  void AjouterFluxCompresse(const String& ANomFichier, TStream& AStream) override {
    FZip.AjouterFluxCompresse(ANomFichier, AStream);
  }
  void Reserve1() override {}
  TStream* RecupererFluxCompresse(int32_t AIndex) override { return FZip.RecupererFluxCompresse(AIndex); }
  int64_t Size() override { return FZip.Size(); }
  int32_t FileCount() override { return FZip.FileCount(); }
  int32_t IndexOf(const String& AFileName) override { return FZip.IndexOf(AFileName); }
  uint32_t GetCRC32(int32_t AIndex) override { return FZip.FileInfo(AIndex).CRC32; }
  // This is the raw 32-bit field. It holds 0xFFFFFFFF when the real offset is in the Zip64 block;
  // PositionEnTeteLocal on the header gives the full value.
  uint32_t GetLocalHeaderOffset(int32_t AIndex) override { return FZip.FileInfo(AIndex).LocalHeaderOffset; }
  // Constant, and unrelated to whether an archive is open; Active answers that.
  bool Disponible() override { return true; }
  bool Active() override { return FZip.Mode() != TZipMode::zmClosed; }
  void ChangerDateDerniereModification(int32_t AIndex, TDateTime ADate) override {
    FZip.ChangerDateDerniereModification(AIndex, ADate);
  }
  void ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) override {
    FZip.ChangerExternalAttributes(AIndex, AValeur);
  }
  void Reserve2() override {}

  // Direct access to the archive for what IZipper lacks, such as SetComment. The reference is
  // valid only while this object lives.
  TQLZipFile& Archive() { return FZip; }

private:
  TQLZipFile FZip;
};

} // namespace Quorlin
