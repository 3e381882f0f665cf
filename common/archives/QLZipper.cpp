/*
 * Matches zip entry names against masks and drives a TQLZipFile for the reader and the writer.
 * Names and masks are compared with backslashes, whatever slash the archive stores. The reader
 * walks its entries by index, filters them with CorrespondMasquesZip, then hands the index to
 * Extract with FPath and the subfolder option, so path and options must be set before extracting.
 * A selection is two parallel vectors, and the writer mostly forwards to its archive once Open has
 * chosen the mode.
 */
#include "common/archives/QLZipper.h"

#include "platform/rtl/Flux.h"

#include <sys/stat.h>

namespace Quorlin {

namespace DetailQLZipper {

String AntislashesZip(String s) {
  for (auto& c : s)
    if (c == u'/') c = u'\\';
  return s;
}

// "*.*" needs this special case: matched character by character it would require a dot and refuse
// "README".
bool EstJokerTout(StringView AMotif) { return AMotif == u"*" || AMotif == u"*.*"; }

// A star tries each remaining start in the text by recursion: for "A*C" on "ABC", "C" fails
// against "BC", then matches "C". Text left over after the pattern is a refusal.
bool CorrespondDepuis(StringView m, StringView t) {
  size_t i = 0, j = 0;
  while (i < m.size()) {
    if (j >= t.size()) return false;  // checked before the next pattern character
    const char16_t c = m[i];
    if (c == u'*') {
      if (i + 1 == m.size()) return true;
      for (size_t k = j; k <= t.size(); ++k)
        if (CorrespondDepuis(m.substr(i + 1), t.substr(k))) return true;
      return false;
    }
    if (c != u'?' && c != t[j]) return false;
    ++i;
    ++j;
  }
  return j == t.size();
}

// One mask against a name, both with backslashes.
bool CorrespondMasque(String AMasque, const String& ANom) {
  AMasque = AntislashesZip(std::move(AMasque));
  // "\\srv\part\DOC\*" has its fourth backslash after "part", so the mask becomes "DOC\*",
  // relative like the entry names. With fewer than four the mask becomes empty.
  if (AMasque.size() >= 2 && AMasque[0] == u'\\' && AMasque[1] == u'\\') {
    // UNC prefix: up to its fourth backslash
    size_t n = 0, i = 0;
    for (; i < AMasque.size(); ++i)
      if (AMasque[i] == u'\\' && ++n == 4) break;
    AMasque = i < AMasque.size() ? AMasque.substr(i + 1) : String();
  } else {
    const size_t deuxPoints = AMasque.find(u":\\");
    if (deuxPoints != String::npos) AMasque = AMasque.substr(deuxPoints + 2);
  }
  // CorrespondJokersZip compares characters as given, so ignoring case depends on raising both
  // sides here.
  const String masque = AnsiUpperCase(AMasque);
  const String nom = AnsiUpperCase(ANom);
  const size_t barreMasque = masque.rfind(u'\\');
  const size_t barreNom = nom.rfind(u'\\');
  const String dossierNom = barreNom == String::npos ? String() : nom.substr(0, barreNom + 1);
  const String feuilleNom = barreNom == String::npos ? nom : nom.substr(barreNom + 1);
  if (barreMasque != String::npos) {
    // Folder and leaf are matched apart, so the leaf mask cannot run across a backslash:
    // "DOC\*.TXT" takes "DOC\A.TXT" but not "DOC\SUB\A.TXT".
    if (!CorrespondJokersZip(StringView(masque).substr(0, barreMasque + 1), dossierNom)) return false;
    return CorrespondJokersZip(StringView(masque).substr(barreMasque + 1), feuilleNom);
  }
  // A mask without a folder looks at the leaf alone: "*.TXT" takes "DOC\A.TXT" at any depth.
  return CorrespondJokersZip(masque, feuilleNom);
}

} // namespace DetailQLZipper

using namespace DetailQLZipper;

bool CorrespondJokersZip(StringView AMotif, StringView ATexte) {
  if (EstJokerTout(AMotif)) return !ATexte.empty();
  if (ATexte.empty() || AMotif.empty()) return ATexte.empty() && AMotif.empty();
  return CorrespondDepuis(AMotif, ATexte);
}

bool CorrespondMasquesZip(const String& AMasques, const String& ANomEntree, bool AEstDossier, bool AUnSeulMasque) {
  String nom = AntislashesZip(ANomEntree);
  // Without its final backslash "DOC\" has the leaf "DOC"; otherwise the leaf would be empty and
  // no name mask could take it.
  if (AEstDossier && !nom.empty() && nom.back() == u'\\') nom.pop_back();
  // A single mask is neither split nor trimmed, so a semicolon in it is an ordinary character.
  if (AUnSeulMasque) return CorrespondMasque(AMasques, nom);
  size_t debut = 0;
  while (debut <= AMasques.size()) {
    size_t fin = AMasques.find(u';', debut);
    if (fin == String::npos) fin = AMasques.size();
    const String masque = Trim(StringView(AMasques).substr(debut, fin - debut));
    if (!masque.empty() && CorrespondMasque(masque, nom)) return true;
    debut = fin + 1;
  }
  return false;
}

// Rounds down, so 199 of 200 gives 99 and 100 appears only once the position reaches the size. An
// empty entry reports 0, which also avoids dividing by zero.
int32_t PourcentageProgressionZip(int64_t APosition, int64_t ATaille) {
  if (APosition <= 0 || ATaille <= 0) return 0;
  if (APosition >= ATaille) return 100;
  return static_cast<int32_t>(APosition * 100 / ATaille);
}

void TQLUnZipper::Open(const String& AZipFileName) {
  FSurFlux = false;
  FZip.Open(AZipFileName, TZipMode::zmRead);
}

void TQLUnZipper::OpenStream(TStream* AZipFileStream) {
  FSurFlux = true;
  // TQLZipFile takes the stream's position as the first byte of the archive, hence the rewind.
  AZipFileStream->SetPosition(0);
  FZip.Open(AZipFileStream, TZipMode::zmRead);
}

void TQLUnZipper::Close() {
  // An archive on the caller's stream stays open until the reader goes.
  if (!FSurFlux) FZip.Close();
}

// Either sign is enough: the attribute bit, or a stored name ending in one of the two separators.
bool TQLUnZipper::EstDossier(int32_t AIndex) const {
  const TZipHeader& h = FZip.FileInfo(AIndex);
  if (h.ExternalAttributes & 0x10) return true;
  return !h.FileName.empty() && (h.FileName.back() == '/' || h.FileName.back() == '\\');
}

void TQLUnZipper::ExtractAll() {
  if (FZip.Mode() != TZipMode::zmRead && FZip.Mode() != TZipMode::zmReadWrite)
    throw EZipException(Res(RS_ZipOuvertLecture));
  for (int32_t i = 0; i < FZip.FileCount(); ++i) {
    const String nom = AntislashesZip(FZip.FileName(i));
    // Only the name decides here; the attribute bit that EstDossier also reads is not consulted.
    if (!nom.empty() && nom.back() == u'\\') continue;
    FZip.Extract(i, FPath, (FOptions & OptionZipSousDossiers) != 0);
  }
}

void TQLUnZipper::ExtractMasks(const String& AMasks) {
  for (int32_t i = 0; i < FZip.FileCount(); ++i) {
    const bool dossier = EstDossier(i);
    if (dossier && !(FOptions & OptionZipDossiersParMasques)) continue;
    if (CorrespondMasquesZip(AMasks, FZip.FileName(i), dossier))
      FZip.Extract(i, FPath, (FOptions & OptionZipSousDossiers) != 0);
  }
}

void TQLUnZipper::ExtractIndex(int32_t AIndex) {
  // The archive restores the entry's date on the file it makes.
  FZip.Extract(AIndex, FPath, (FOptions & OptionZipSousDossiers) != 0);
}

void TQLUnZipper::ExtractIndexAs(int32_t AIndex, const String& ANomFichierRelatifImpose) {
  FZip.Extract(AIndex, FPath, (FOptions & OptionZipSousDossiers) != 0, ANomFichierRelatifImpose);
}

// Adds to the current selection without clearing it, so an entry matched by two calls is listed
// twice. Both vectors must grow together to stay aligned.
void TQLUnZipper::Select(const String& AMasks, bool AUnSeulMasque) {
  for (int32_t i = 0; i < FZip.FileCount(); ++i)
    if (CorrespondMasquesZip(AMasks, FZip.FileName(i), EstDossier(i), AUnSeulMasque)) {
      FSelection.push_back(FZip.FileInfo(i));
      FIndexSelection.push_back(i);
    }
}

void TQLUnZipper::ClearSelection() {
  FSelection.clear();
  FIndexSelection.clear();
}

String TQLUnZipper::GetFileName(int32_t AIndex) { return AntislashesZip(FZip.FileName(AIndex)); }

bool TQLUnZipper::IsSelected(int32_t AIndex) {
  for (int32_t i : FIndexSelection)
    if (i == AIndex) return true;
  return false;
}

void TQLUnZipper::SetOnProgress(TZipProgressionPourcent AValeur) {
  FOnProgress = std::move(AValeur);
  if (!FOnProgress) {
    FZip.SetOnProgress(nullptr);
    return;
  }
  // The callback captures this, which holds because FZip is a member and goes with the reader. The
  // sender passed on is the archive, not the reader.
  FZip.SetOnProgress([this](TQLZipFile* AArchive, const TZipHeader& AHeader, int64_t APosition) {
    if (FOnProgress)
      FOnProgress(AArchive, PourcentageProgressionZip(APosition, static_cast<int64_t>(AHeader.TailleDecompressee())));
  });
}

void TQLZipper::Open(const String& AZipFileName) {
  struct stat st {};
  const bool existe = ::stat(U8(AZipFileName).c_str(), &st) == 0;
  // zmReadWrite is refused on a missing file, so a new archive needs zmWrite; an existing one
  // keeps its entries.
  FZip.Open(AZipFileName, existe ? TZipMode::zmReadWrite : TZipMode::zmWrite);
}

void TQLZipper::AddBytes(const String& AArchiveFileName, const TBytes& AData) {
  FZip.Add(AData, AArchiveFileName, ZipMethodeDeflate);
}

void TQLZipper::AddStream(const String& AArchiveFileName, TStream& AStream) {
  // Add reads from the current position to the end; rewinding makes it take the whole stream.
  AStream.SetPosition(0);
  FZip.Add(AStream, AArchiveFileName, ZipMethodeDeflate, 0);
}

void TQLZipper::AddFile(const String& AFileName, const String& AArchiveFileName) {
  FZip.Add(AFileName, AArchiveFileName, ZipMethodeDeflate);
}

} // namespace Quorlin
