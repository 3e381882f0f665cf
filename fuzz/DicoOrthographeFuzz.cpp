// The reader of the spell checker's word lists ("default.dic") over any
// bytes: no line may keep a line break, the header is a "#LID" line or
// nothing, and what the lists write back (UTF-8 with its mark, one word a
// line after the header) reads back the same.
#include "platform/rtl/Chaine.h"
#include "ui/base/I_SpellQuorlin.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  String entete;
  std::vector<String> lignes;
  LireLignesDico(AData, ATaille, entete, lignes);
  if (!entete.empty() && entete.find(u"#LID") == String::npos) __builtin_trap();
  for (const String& l : lignes)
    if (l.find_first_of(u"\r\n") != String::npos) __builtin_trap();

  std::string ecrit = "\xEF\xBB\xBF";
  if (!entete.empty()) ecrit += U8(entete) + "\n";
  for (const String& l : lignes) ecrit += U8(l) + "\n";
  String entete2;
  std::vector<String> lignes2;
  LireLignesDico(ecrit.data(), ecrit.size(), entete2, lignes2);
  // UTF-8 keeps every character; a lone surrogate of a damaged UTF-16 file
  // comes back as U+FFFD.
  if (entete2 != U(U8(entete)) || lignes2.size() != lignes.size()) __builtin_trap();
  for (size_t i = 0; i < lignes.size(); ++i)
    if (lignes2[i] != U(U8(lignes[i]))) __builtin_trap();
  return 0;
}
