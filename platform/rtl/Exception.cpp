#include "platform/rtl/Exception.h"

namespace Quorlin {

const char* Exception::what() const noexcept {
  try {
    if (FUtf8.empty()) FUtf8 = ChaineVersUtf8(FMessage);
    return FUtf8.c_str();
  } catch (...) {
    return "Exception";
  }
}

String MessageException(const std::exception& e) {
  if (auto* q = dynamic_cast<const Exception*>(&e)) return q->Message();
  return Utf8VersChaine(e.what());
}

} // namespace Quorlin
