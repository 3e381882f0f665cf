// Header encoding both ways.  First byte even: the rest goes to the strict
// encoded-word decoder, which may refuse it but must not crash.  Odd: the rest
// read as UTF-8 is encoded (quote rule from bit 1); the result must be pure
// ASCII, with encoded words of at most 75 characters, and decode back to the
// text.  Texts that already hold "=?" are skipped: they read as encoded words.
#include "mail/smtp/EncodageEnteteMime.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize < 1) return 0;
  const std::string_view reste(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  if ((AData[0] & 1) == 0) {
    try {
      (void)TEncodageEnteteMime::DecoderEntete(reste);
    } catch (const Exception&) {
    }
    return 0;
  }
  String texte = Utf8VersChaine(reste);
  if (texte.find(u"=?") != String::npos || texte.find_first_of(u"\r\n") != String::npos) return 0;
  const String encode = TEncodageEnteteMime::EncoderEntete(texte, (AData[0] & 2) != 0);
  for (char16_t c : encode)
    if (c >= 128) std::abort();
  for (size_t p = encode.find(u"=?utf-8?Q?"); p != String::npos; p = encode.find(u"=?utf-8?Q?", p + 1)) {
    const size_t f = encode.find(u"?=", p + 10);
    if (f == String::npos || f + 2 - p > 75) std::abort();
  }
  if (TEncodageEnteteMime::DecoderEntete(ChaineVersUtf8(encode)) != texte) std::abort();
  return 0;
}
