// The readers of rich texts written by others: colours in CSS text, the
// marker and its width, HTML turned into plain text.  The first byte
// chooses; the rest is UTF-8.  Only the two entity errors may escape.
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"
#include "ui/html/QLHTMLUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  using namespace Quorlin;
  if (ATaille == 0) return 0;
  const String texte = U(std::string(reinterpret_cast<const char*>(AData) + 1, ATaille - 1));
  switch (AData[0] % 3) {
    case 0: {
      TColor couleur = 0;
      if (TexteVersCouleur(texte, couleur, clNone)) {
        // What is read is a plain colour, and its text reads back to it.
        if (couleur & 0xFF000000) __builtin_trap();
        TColor relue = clNone;
        if (!TexteVersCouleur(CouleurVersTexteHtml(couleur), relue, clNone) || relue != couleur) __builtin_trap();
      } else if (couleur != clNone) {
        __builtin_trap();
      }
      break;
    }
    case 1: {
      int32_t n = 0;
      (void)DecoderTexteHtml(texte, 450, n);
      if (n == 0) __builtin_trap();
      if (!texte.empty() && texte[0] != u'[') {
        int32_t relu = 0;
        if (DecoderTexteHtml(MarquerTexteHtml(texte, 120), 450, relu) != texte || relu != 120) __builtin_trap();
      }
      break;
    }
    default:
      try {
        (void)HtmlVersTexteBrut(texte);
      } catch (const Exception& e) {
        const String m = e.Message();
        if (!m.starts_with(u"Une entité n'est pas terminée") && !m.starts_with(u"L'entité '")) __builtin_trap();
      }
      break;
  }
  return 0;
}
