#include "ui/html/bench/DocumentBench.h"

#include "platform/ihm/Application.h"

#include <cstdlib>
#include <string>

using namespace Quorlin;

namespace QuorlinBench {

namespace {

// A phrase of words drawn from a vocabulary of 4,000 made-up words, more
// often the first ones (as in a text, a few words make most of it): the
// same every run.
String Phrase(uint32_t& AGraine, int32_t AMots) {
  static const char16_t* const syllabes[] = {u"ra", u"to", u"lé", u"mi", u"su", u"ver", u"con", u"dan",
                                             u"pè", u"chi", u"bor", u"nu", u"qué", u"fa", u"li", u"gon"};
  String p;
  for (int32_t i = 0; i < AMots; ++i) {
    AGraine = AGraine * 1103515245u + 12345u;
    const uint32_t tirage = (AGraine >> 8) % 4000;
    uint32_t n = tirage * tirage / 4000;  // the first words come more often
    String mot;
    do {
      mot += syllabes[n % 16];
      n /= 16;
    } while (n);
    p += (i ? u" " : u"") + mot;
  }
  return p;
}


} // namespace

void AssurerApplication() {
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

// The document, built the same way every run.
const String& Document() {
  static const String html = [] {
    uint32_t graine = 1;
    String h;
    int n = 0;
    // 200 K characters, nearly all ASCII: about 200 KB of UTF-8.
    while (h.size() < KTaille) {
      ++n;
      const String num = IntToStr(n);
      h += u"<h2>Section " + num + u" " + Phrase(graine, 3) + u"</h2>";
      h += u"<p>" + Phrase(graine, 25) + u" <b>" + Phrase(graine, 3) + u"</b> " + Phrase(graine, 20) + u" <i>" +
           Phrase(graine, 2) + u"</i> " + Phrase(graine, 15) + u" <a href=\"#profil\">" + Phrase(graine, 2) +
           u"</a>; " + Phrase(graine, 30) + u".</p>";
      h += u"<ul><li>" + Phrase(graine, 4) + u"<ul><li>" + Phrase(graine, 3) + u"</li><li>" + Phrase(graine, 5) +
           u"</li></ul></li><li>" + Phrase(graine, 6) + u"</li></ul>";
      h += u"<ol><li>" + Phrase(graine, 2) + u"</li><li>" + Phrase(graine, 3) + u"</li><li>" + Phrase(graine, 4) +
           u"</li></ol>";
      h += u"<table border=\"1\" cellpadding=\"2\"><tr><th>Nom</th><th>Profil</th><th>Serveur</th></tr>";
      for (int r = 0; r < 4; ++r)
        h += u"<tr><td>" + Phrase(graine, 2) + u"</td><td>" + Phrase(graine, 1) + u"</td><td>serveur-" + num +
             u"</td></tr>";
      h += u"</table>";
      h += u"<p>" + Phrase(graine, 20) + u" <b>" + Phrase(graine, 4) + u".</b></p>";
    }
    return h;
  }();
  return html;
}


} // namespace QuorlinBench
