#include "platform/rtl/Exception.h"

#include "platform/rtl/ErreurSysteme.h"

#include <system_error>

namespace Quorlin {

namespace {

// The standard library words a system error in English: "epoll: Too many
// open files", "filesystem error: cannot copy: No such file or directory [a]".
// The code's text is the administrator's own; the rest stays as it is.
String TexteSystemError(const std::system_error& e) {
  std::string texte = e.what();
  const std::string anglais = e.code().message();
  const size_t position = anglais.empty() ? std::string::npos : texte.rfind(anglais);
  if (position == std::string::npos) return Utf8VersChaine(texte);
  return Utf8VersChaine(texte.substr(0, position)) + TexteErreurSysteme(e.code()) +
         Utf8VersChaine(texte.substr(position + anglais.size()));
}

} // namespace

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
  if (auto* s = dynamic_cast<const std::system_error*>(&e)) return TexteSystemError(*s);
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
    return std::make_unique<EOSError>(TexteSystemError(e));
  } catch (const std::exception& e) {
    return std::make_unique<Exception>(Utf8VersChaine(e.what()));
  } catch (...) {
    return std::make_unique<Exception>(u"Exception inconnue");
  }
}

} // namespace Quorlin
