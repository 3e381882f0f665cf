// Exceptions of the TCP layer.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(Type_CommIp, RS_ActivationImpossiblePortUtilise_SDS,
             u"Impossible d'activer l'application sur le port %s %d car l'application %s utilise ce port.")
QL_RESSOURCE(Type_CommIp, RS_ActivationImpossible_SD,
             u"Impossible d'activer l'application sur le port %s %d. Vérifiez qu'il n'est pas déjà utilisé par une "
             u"autre application.")

// Network failures; the message is the class's own text.
class EExceptionReseau : public Exception {
  QL_CLASSE(EExceptionReseau, Exception)
public:
  using Exception::Exception;
  virtual String GetTexte() const = 0;
};

// A TCP port that cannot be listened on; names the program holding it when
// the system tells.
class EActivationImpossible : public EExceptionReseau {
  QL_CLASSE(EActivationImpossible, EExceptionReseau)
public:
  explicit EActivationImpossible(uint16_t aPortNum);
  String GetTexte() const override;
  uint16_t PortNum() const { return FPortNum; }
  Exception* Cloner() const override { return new EActivationImpossible(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

private:
  uint16_t FPortNum;
};

} // namespace Quorlin
