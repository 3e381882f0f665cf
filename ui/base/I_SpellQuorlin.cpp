/*
 * Converts custom word lists between file bytes and lines, keeps the process's checker reference,
 * and finds where words end. Loading passes the whole file to LireLignesDico, which decodes it,
 * splits it and sets a "#LID" header apart; saving writes the words back with line feeds. IndexOf
 * compares words without regard to case, while FinMotOrthographe walks UTF-16 text by code point.
 * The checker lives in one global that Init and SetNil change and TryGet reads.
 */
#include "ui/base/I_SpellQuorlin.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Format.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Quorlin {

namespace {

// These characters belong to a word only between two word characters, a condition
// FinMotOrthographe checks. The typographic apostrophe and the non-breaking hyphen count like
// their ASCII forms.
bool EstLiaisonMotOrthographe(UChar32 C) { return C == u'\'' || C == 0x2019 || C == u'-' || C == 0x2011; }

// Case-insensitive equality of words, as the word lists compare them.
bool MemeMotDico(StringView A, StringView B) {
  // Comparing lengths first spares two upper-case conversions for most words of a list.
  return A.size() == B.size() && AnsiUpperCase(A) == AnsiUpperCase(B);
}

TRef<IQuorlinSpellChecker> GSpellQuorlin;

} // namespace

void LireLignesDico(const void* AOctets, size_t ATaille, String& AEntete, std::vector<String>& ALignes) {
  AEntete.clear();
  ALignes.clear();
  const auto* octets = static_cast<const uint8_t*>(AOctets);
  TEncoding* encodage = nullptr;
  // marque is the length of the byte-order mark, skipped in the decoding so that it does not end
  // up in the first word.
  const int32_t marque = TEncoding::GetBufferEncoding(octets, ATaille, encodage, TEncoding::UTF8());
  const String texte = encodage->GetString(octets + marque, ATaille - static_cast<size_t>(marque));
  // Lines as a string list reads them: CR, LF or CR LF end a line, and a
  // last line break opens no empty line.
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = debut;
    while (fin < texte.size() && texte[fin] != u'\r' && texte[fin] != u'\n') ++fin;
    ALignes.emplace_back(texte, debut, fin - debut);
    // A CR takes a following LF with it, so "a", CR, LF, "b" gives two lines, while two LF in a
    // row give an empty line between them.
    if (fin < texte.size() && texte[fin] == u'\r') {
      ++fin;
      if (fin < texte.size() && texte[fin] == u'\n') ++fin;
    } else if (fin < texte.size()) {
      ++fin;
    }
    debut = fin;
  }
  if (!ALignes.empty() && ALignes.front().find(u"#LID") != String::npos) {
    AEntete = std::move(ALignes.front());
    ALignes.erase(ALignes.begin());
  }
}

bool TFileDicObj::DicIsPresent() const {
  if (FilePath.empty()) return false;
  // The overload taking an error code reports a failure as false instead of throwing.
  std::error_code erreur;
  return std::filesystem::is_regular_file(std::filesystem::path(U8(FilePath)), erreur);
}

void TFileDicObj::LoadDic() {
  if (!DicIsPresent()) return;
  std::ifstream f(std::filesystem::path(U8(FilePath)), std::ios::binary);
  if (!f) return;
  const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  String entete;
  std::vector<String> lignes;
  LireLignesDico(octets.data(), octets.size(), entete, lignes);
  FileLines = std::move(lignes);
  // A file without a header leaves the one already held, whereas the words are replaced even by an
  // empty list.
  if (!entete.empty()) DicFileHeaderLangID = std::move(entete);
}

void TFileDicObj::SaveDic() {
  // UTF-8 with its mark, so that a first word opening on U+FEFF reads back.
  std::string texte = "\xEF\xBB\xBF";
  for (const String& ligne : FileLines) {
    texte += U8(ligne);
    texte += '\n';
  }
  RemplacerFichierAtomique(FilePath, texte.data(), texte.size(), 0644);
}

int32_t TFileDicObj::IndexOf(StringView AMot) const {
  // With duplicates, the first in file order is returned.
  for (size_t i = 0; i < FileLines.size(); ++i)
    if (MemeMotDico(FileLines[i], AMot)) return static_cast<int32_t>(i);
  return -1;
}

void TSpellQuorlin::Init(IQuorlinSpellChecker* AChecker) { GSpellQuorlin = AChecker; }

void TSpellQuorlin::SetNil() { GSpellQuorlin = nullptr; }

bool TSpellQuorlin::TryGet(TRef<IQuorlinSpellChecker>& AChecker) {
  AChecker = GSpellQuorlin;
  return bool(AChecker);
}

String TGenHTML::SpellCheckerNotSupported(const String& ALangue, const String& AParametreWnd) {
  String r = Format(Res(I_SpellQuorlin_RS_SpellCheckerNotSupported_l1), {ALangue}) + u"<br />" +
             Res(I_SpellQuorlin_RS_SpellCheckerNotSupported_l2);
  if (!AParametreWnd.empty())
    r += u"<br />" + Format(Res(I_SpellQuorlin_RS_SpellCheckerNotSupported_l3), {AParametreWnd});
  return r;
}

bool EstCaractereMotOrthographe(char32_t C) {
  const UChar32 c = static_cast<UChar32>(C);
  // Combining marks count, so an accent stored as a separate code point does not cut its word.
  return u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

int32_t FinMotOrthographe(StringView ATexte, int32_t ADebut) {
  const char16_t* t = ATexte.data();
  const int32_t n = int32_t(ATexte.size());
  int32_t fin = ADebut;
  while (fin < n) {
    UChar32 c = 0;
    int32_t k = fin;
    U16_NEXT(t, k, n, c);
    if (EstCaractereMotOrthographe(char32_t(c))) {
      fin = k;
      continue;
    }
    // A joiner cannot open a word, and one at the end of the text stays outside it. In
    // "peut-être," from 0, the hyphen at 4 is accepted because a letter follows, and the comma
    // stops the scan at 9.
    if (fin == ADebut || !EstLiaisonMotOrthographe(c) || k >= n) break;
    UChar32 apres = 0;
    int32_t l = k;
    U16_NEXT(t, l, n, apres);
    if (!EstCaractereMotOrthographe(char32_t(apres))) break;
    fin = k;
  }
  return fin;
}

} // namespace Quorlin
