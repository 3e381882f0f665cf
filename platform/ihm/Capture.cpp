#include "platform/ihm/Capture.h"

#include "platform/ihm/Control.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/Saisies.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace Quorlin {

std::unique_ptr<TBitmap> CapturerControle(TWinControl* AControle) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf32bit);
  QWidget* w = WidgetDe(AControle);
  if (!w) return b;
  TAccesCanvas::Image(*b) = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return b;
}

String LegendeDecrite(const TControl* AControle) {
  const String legende = AControle->Caption();
  if (const auto* saisie = dynamic_cast<const TCustomEdit*>(AControle); saisie && saisie->TexteSecret())
    return String(legende.size(), u'*');
  return legende;
}

namespace {

void DecrireControle(const TControl* AControle, int AProfondeur, String& ATexte) {
  const int32_t ppp = AControle->CurrentPPI();
  auto a96 = [&](int32_t v) { return MulDiv(v, 96, ppp); };
  ATexte += String(size_t(2 * AProfondeur), u' ');
  ATexte += String(AControle->ClassName());
  if (!AControle->Name().empty()) ATexte += u" " + AControle->Name();
  ATexte += u" (" + IntToStr(a96(AControle->Left())) + u", " + IntToStr(a96(AControle->Top())) + u", " +
            IntToStr(a96(AControle->Width())) + u", " + IntToStr(a96(AControle->Height())) + u")";
  if (const String legende = LegendeDecrite(AControle); !legende.empty()) ATexte += u" \"" + legende + u"\"";
  ATexte += u"\n";
  if (auto* w = dynamic_cast<const TWinControl*>(AControle))
    for (int32_t i = 0; i < w->ControlCount(); ++i) DecrireControle(w->Controls(i), AProfondeur + 1, ATexte);
}

} // namespace

String ArbreControles(const TControl* ARacine) {
  String texte;
  if (ARacine) DecrireControle(ARacine, 0, texte);
  return texte;
}

} // namespace Quorlin
