// Root of the system's exceptions.  Thrown by value, caught by reference.
#pragma once

#include "platform/rtl/Classe.h"
#include "platform/rtl/Format.h"

#include <exception>
#include <memory>
#include <string>

namespace Quorlin {

class Exception : public TObjet, public std::exception {
  QL_CLASSE(Exception, TObjet)
public:
  Exception() = default;
  explicit Exception(String AMessage) : FMessage(std::move(AMessage)) {}
  Exception(const String& AFormat, std::initializer_list<TArgFormat> AArgs)
      : FMessage(Format(AFormat, AArgs)) {}

  const String& Message() const { return FMessage; }
  void SetMessage(String AMessage) { FMessage = std::move(AMessage); FUtf8.clear(); }
  const char* what() const noexcept override;

  // Polymorphic copy and rethrow, so that an exception can be kept (for another
  // thread, a deferred report) and raised again with its own class.
  virtual Exception* Cloner() const { return new Exception(*this); }
  [[noreturn]] virtual void Relancer() const { throw *this; }

private:
  String FMessage;
  mutable std::string FUtf8;
};

// Declares an exception class derived from another with the usual constructors.
#define QL_EXCEPTION(NomClasse, NomParent)                                 \
  class NomClasse : public NomParent {                                     \
    QL_CLASSE(NomClasse, NomParent)                                        \
  public:                                                                  \
    using NomParent::NomParent;                                            \
    NomClasse() = default;                                                 \
    ::Quorlin::Exception* Cloner() const override { return new NomClasse(*this); } \
    [[noreturn]] void Relancer() const override { throw *this; }           \
  };

QL_EXCEPTION(EConvertError, Exception)
QL_EXCEPTION(EArgumentException, Exception)
QL_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
QL_EXCEPTION(ERangeError, Exception)
QL_EXCEPTION(EInvalidOperation, Exception)
QL_EXCEPTION(EAbort, Exception)
QL_EXCEPTION(EInOutError, Exception)
QL_EXCEPTION(EFileNotFoundException, EInOutError)
QL_EXCEPTION(EDirectoryNotFoundException, EInOutError)
QL_EXCEPTION(EPathTooLongException, EInOutError)
QL_EXCEPTION(EOSError, Exception)
QL_EXCEPTION(ENotSupportedException, Exception)
QL_EXCEPTION(EStreamError, Exception)
QL_EXCEPTION(EReadError, EStreamError)
QL_EXCEPTION(EWriteError, EStreamError)
QL_EXCEPTION(EListError, Exception)
QL_EXCEPTION(EEncodingError, Exception)
QL_EXCEPTION(EIntOverflow, Exception)
QL_EXCEPTION(EInvalidCast, Exception)
QL_EXCEPTION(EIntfCastError, Exception)

// Message of any caught exception, for reports.
String MessageException(const std::exception& AException);

// Inside a catch block: the exception being handled as one of the system's,
// for a report that names its class.  A copy of it when it is one; an
// EOSError for an error of the system (descriptors, threads…); an Exception
// with the message of any other.
std::unique_ptr<Exception> CopieExceptionCourante();

} // namespace Quorlin
