#include "communication/Type_MethodeDeLogin.h"

namespace Quorlin {

String MethodeDeLoginEnTexte(TypeMethodeDeLogin AMethode) {
  switch (AMethode) {
    case TypeMethodeDeLogin::ML_Standard: return u"Standard";
    case TypeMethodeDeLogin::ML_ServiceAuto: return u"Service Auto";
    default: return u"???";
  }
}

} // namespace Quorlin
