#include "operations/update/TypesSvcMaj.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

bool BooleenDepuisTexte(StringView ATexte) {
  int64_t nombre = 0;
  if (TryStrToInt64(ATexte, nombre)) return nombre != 0;
  if (SameText(ATexte, u"True")) return true;
  if (SameText(ATexte, u"False")) return false;
  throw EConvertError(Format(u"'%s' is not a valid boolean value", {ATexte}));
}

} // namespace Quorlin
