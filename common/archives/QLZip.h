// Zip archives (local headers, file data, central directory, end record and
// their Zip64 forms).  TQLZipFile keeps a hash index of entry names and moves
// an entry between archives without recompressing it.
//
// An archive opened by name for writing is never changed in place: what is
// added goes to a hidden temporary file, and Close puts the whole new archive
// in place in one rename, so that a crash leaves the old archive or the new.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Exception.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TStream;
using TDateTime = double;

QL_RESSOURCE(QLZip, RS_ZipErreurLecture, u"Erreur de lecture du fichier zip")
QL_RESSOURCE(QLZip, RS_ZipErreurEcriture, u"Erreur d'écriture du fichier zip")
QL_RESSOURCE(QLZip, RS_ZipOuvertEcriture, u"Le fichier doit être ouvert en écriture")
QL_RESSOURCE(QLZip, RS_ZipOuvertLecture, u"Le fichier doit être ouvert en lecture")
QL_RESSOURCE(QLZip, RS_ZipNomVide, u"Le nom de fichier ne doit pas être vide")
QL_RESSOURCE(QLZip, RS_ZipSignatureCentrale, u"Signature de l'en-tête central Zip non valide")
QL_RESSOURCE(QLZip, RS_ZipSignatureLocale, u"Signature de l'en-tête local Zip non valide")
QL_RESSOURCE(QLZip, RS_ZipMethodeInconnue_S, u"Support de la méthode de compression non recensé : %s")
QL_RESSOURCE(QLZip, RS_ZipDonneesEndommagees, u"Données compressées du fichier zip endommagées")
QL_RESSOURCE(QLZip, RS_ZipTropGrand_S, u"L'élément \"%s\" du fichier zip dépasse sa taille annoncée ou la taille permise")
QL_RESSOURCE(QLZip, RS_ZipCrc_S, u"Somme de contrôle erronée pour l'élément \"%s\" du fichier zip")
QL_RESSOURCE(QLZip, RS_ZipNomRefuse_S, u"Le nom \"%s\" de l'élément du fichier zip sort du dossier de destination")
QL_RESSOURCE(QLZip, RS_ZipIndex_D, u"Index d'élément du fichier zip hors limites : %d")

QL_EXCEPTION(EZipException, Exception)

// One entry, in central-directory order.  Sizes and offsets above 0xFFFFFFFE
// are 0xFFFFFFFF here with the real value in the Zip64 block of ExtraField:
// read them through TailleCompressee, TailleDecompressee, PositionEnTeteLocal.
struct TZipHeader {
  uint16_t MadeByVersion = 0;
  uint16_t RequiredVersion = 0;
  uint16_t Flag = 0;
  uint16_t CompressionMethod = 0;
  uint32_t ModifiedDateTime = 0;  // MS-DOS date and time
  uint32_t CRC32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t FileNameLength = 0;
  uint16_t ExtraFieldLength = 0;
  uint16_t FileCommentLength = 0;
  uint16_t DiskNumberStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;
  TBytes FileName;
  TBytes ExtraField;
  TBytes FileComment;
  int32_t NextItemIndex = -1;

  uint64_t TailleCompressee() const;
  uint64_t TailleDecompressee() const;
  uint64_t PositionEnTeteLocal() const;
};

enum class TZipMode { zmClosed, zmRead, zmReadWrite, zmWrite };

constexpr uint16_t ZipMethodeStockee = 0;
constexpr uint16_t ZipMethodeDeflate = 8;
constexpr uint16_t ZipMethodeDeflate64 = 9;

class TQLZipFile;
// Extraction progress: the entry and how many of its bytes are out so far.
using TZipProgression = std::function<void(TQLZipFile* AArchive, const TZipHeader& AHeader, int64_t APosition)>;

class TQLZipFile : public TObjet {
  QL_CLASSE(TQLZipFile, TObjet)
public:
  static constexpr int32_t NombreSeaux = 1021;
  static constexpr int64_t PlafondDecompressionParDefaut = int64_t{4} << 30;

  TQLZipFile();
  ~TQLZipFile() override;
  TQLZipFile(const TQLZipFile&) = delete;
  TQLZipFile& operator=(const TQLZipFile&) = delete;

  // Read-write on a missing file is refused like read; Open of another
  // archive closes this one first.  Raises EZipException, EFOpenError.
  void Open(const String& AZipFileName, TZipMode AMode);
  // The stream stays the caller's; the archive starts at its position.
  void Open(TStream* AZipFileStream, TZipMode AMode);
  // Writes the central directory when anything changed, then closes.
  void Close();

  TZipMode Mode() const { return FMode; }
  int32_t FileCount() const { return static_cast<int32_t>(FFiles.size()); }
  // Decoded entry name, as stored (slashes as written).
  String FileName(int32_t AIndex) const;
  const TZipHeader& FileInfo(int32_t AIndex) const;
  int32_t IndexOf(const String& AFileName) const;
  bool HasFile(const String& AFileName) const { return IndexOf(AFileName) >= 0; }
  // End of the file data: where the next entry goes.
  int64_t Size() const { return static_cast<int64_t>(FFinDonnees); }

  // A file from disk, with its date and attributes; its own name when
  // AArchiveFileName is empty.  Nothing is added when an entry with
  // AArchiveFileName already exists.
  void Add(const String& AFileName, const String& AArchiveFileName = String(),
           uint16_t ACompression = ZipMethodeDeflate);
  // The stream from its position to its end, dated now.
  void Add(TStream& AData, const String& AArchiveFileName, uint16_t ACompression = ZipMethodeDeflate,
           uint32_t AExternalAttributes = 0);
  void Add(const TBytes& AData, const String& AArchiveFileName, uint16_t ACompression = ZipMethodeDeflate);

  // Decompresses the entry at AOutput's position.  Checks the CRC-32 only when
  // asked (extraction to a file does).
  void Read(int32_t AIndex, TStream& AOutput, bool AVerifierCrc = false);
  // Writes the entry under APath (relative folders kept and made when
  // ACreateSubDirs); under ANomImpose when given.  Names leaving APath are
  // refused; an entry whose name ends with "/" makes nothing.  Restores the
  // date and, for entries made on MS-DOS hosts, the read-only bit.  Answers
  // the path of the file made, empty when none.
  String Extract(int32_t AIndex, const String& APath, bool ACreateSubDirs = true,
                 const String& ANomImpose = String());

  // The entry as a compressed-entry stream (the caller frees it), positioned at its end.
  TStream* RecupererFluxCompresse(int32_t AIndex);
  // Appends the entry carried by a compressed-entry stream, renamed when
  // ANomFichier is not empty.
  void AjouterFluxCompresse(const String& ANomFichier, TStream& AStream);
  // False when a Unicode Path block is damaged or stale.
  bool TesterExtraFields(const TZipHeader& AHeader) const;
  void ChangerDateDerniereModification(int32_t AIndex, TDateTime ADerniereModification);
  void ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur);
  void GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee);

  bool UTF8Support() const { return FUtf8; }
  void SetUTF8Support(bool AValeur) { FUtf8 = AValeur; }
  const TBytes& Comment() const { return FCommentaire; }
  void SetComment(const TBytes& AComment);
  void SetOnProgress(TZipProgression AProgression) { FProgression = std::move(AProgression); }
  // Most bytes one entry may inflate to.
  int64_t PlafondDecompression() const { return FPlafondDecompression; }
  void SetPlafondDecompression(int64_t AValeur) { FPlafondDecompression = AValeur; }

  // MS-DOS date and time of a local date.
  static uint32_t DateTimeVersDos(TDateTime ADate);

private:
  void VerifierIndex(int32_t AIndex) const;
  void VerifierEcriture() const;
  void VerifierLecture() const;
  void ClearFiles();
  void SetFileInfo(TZipHeader AHeader, int32_t AIndex, bool ADirty);
  void LireCentrale();
  String DecoderNom(const TZipHeader& AHeader) const;
  TBytes EncoderNom(const String& ANom, uint16_t& AFlag) const;
  void AjouterFlux(TStream& AData, const String& AArchiveFileName, uint16_t ACompression, uint32_t ADate,
                   uint32_t AExternalAttributes);
  void EcrireCentrale();
  // Position of the entry's data, checked against the file.
  uint64_t DebutDonnees(const TZipHeader& AHeader);
  void Decompresser(const TZipHeader& AHeader, const std::function<void(const uint8_t*, size_t)>& AEcrire);

  TStream* FStream = nullptr;
  std::unique_ptr<TStream> FStreamPossede;
  uint32_t FDroits = 0644;
  uint64_t FDebut = 0;      // first byte of the archive in the stream
  uint64_t FFinDonnees = 0; // relative to FDebut
  std::vector<TZipHeader> FFiles;
  std::vector<int32_t> FHashTable;
  TBytes FCommentaire;
  bool FUtf8 = true;
  TZipMode FMode = TZipMode::zmClosed;
  bool FIsDirty = false;
  TZipProgression FProgression;
  int64_t FPlafondDecompression = PlafondDecompressionParDefaut;
  std::vector<uint8_t> FTamponEntree, FTamponSortie;
  struct TFluxZlib;
  std::unique_ptr<TFluxZlib> FDeflate, FInflate;
};

// Bucket of a name: backslashes count as slashes and ASCII letters ignore case.
uint32_t HachageNomZip(StringView ANom);

} // namespace Quorlin
