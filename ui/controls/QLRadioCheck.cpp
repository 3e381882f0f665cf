#include "ui/controls/QLRadioCheck.h"

#include "platform/rtl/Format.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

namespace Quorlin {

String SourceHtmlCaption(const String& ACaption, bool AIsHtml) {
  if (AIsHtml) return ACaption;
  // Accelerator marks, left to right; the marker's place is kept as an
  // index so that a caption holding the marker character itself is safe.
  String texte;
  texte.reserve(ACaption.size());
  size_t marqueur = String::npos;
  for (size_t i = 0; i < ACaption.size(); ++i) {
    const char16_t c = ACaption[i];
    if (c != u'&') {
      texte += c;
      continue;
    }
    if (i + 1 == ACaption.size()) break;
    if (ACaption[i + 1] == u'&') {
      texte += u'&';
      ++i;
    } else if (marqueur == String::npos) {
      marqueur = texte.size();
    }
  }
  String corps;
  if (marqueur != String::npos && marqueur < texte.size()) {
    corps = EncoderTexteMultiligneHtml(StringView(texte).substr(0, marqueur)) +
            Format(u"<span style=\"text-decoration: underline;\">%s</span>",
                   {EncoderTexteHtml(StringView(texte).substr(marqueur, 1))}) +
            EncoderTexteMultiligneHtml(StringView(texte).substr(marqueur + 1));
  } else {
    corps = EncoderTexteMultiligneHtml(texte);
  }
  return Format(u"<pre style=\"font-family: %s;\">%s</pre>", {String(u"Arial"), corps});
}

void AffecterCaptionDocument(const String& ACaption, bool AIsHtml, THtmlDocument& ADocument) {
  ADocument.SetHTMLString(SourceHtmlCaption(ACaption, AIsHtml));
}

} // namespace Quorlin
