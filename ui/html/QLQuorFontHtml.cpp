#include "ui/html/QLQuorFontHtml.h"

#include "ui/base/QLQuorFont.h"
#include "ui/html/QLHTMLUtils.h"

namespace Quorlin {

String InfoCharEnImageHtml(int32_t ACote, const TypeInfoChar& AInfo, TColor ACouleurPolice) {
  const auto png = InfoCharEnPng({ACote, ACote}, AInfo, true, ACouleurPolice);
  if (!png) return {};
  return BaliseImgGraphiqueHtml(png.get(), ImagePng, TRect{}, u"", u"");
}

} // namespace Quorlin
