#include "platform/rtl/Exception.h"

#include <system_error>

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

std::unique_ptr<Exception> CopieExceptionCourante() {
  // Outside a catch block there is nothing to rethrow.
  if (!std::current_exception()) return std::make_unique<Exception>(u"Exception inconnue");
  try {
    throw;
  } catch (const Exception& e) {
    return std::unique_ptr<Exception>(e.Cloner());
  } catch (const std::system_error& e) {
    return std::make_unique<EOSError>(Utf8VersChaine(e.what()));
  } catch (const std::exception& e) {
    return std::make_unique<Exception>(Utf8VersChaine(e.what()));
  } catch (...) {
    return std::make_unique<Exception>(u"Exception inconnue");
  }
}

} // namespace Quorlin
