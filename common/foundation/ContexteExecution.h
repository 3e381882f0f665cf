// Execution context of a process: an identifier of this execution, the kind of
// process and a free text, registered in the application's extension dictionary.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ContexteExecution, RS_LanceSansParametresExecution,
             u"ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !")

struct IContexteExecution : IInterface {
  QL_INTERFACE(IContexteExecution, IInterface, "{E6DCE300-4977-43EE-B67C-2FAC5A354AB8}")
  virtual String GetIdentifiant() = 0;
  virtual String GetDonnee() = 0;
  virtual void SetDonnee(const String& ATexte) = 0;
  virtual int32_t GetGenre() = 0;
};

class TContexteExecution : public TImplemente<TObjetInterfacable, IContexteExecution> {
  QL_CLASSE(TContexteExecution, TObjetInterfacable)
public:
  TContexteExecution(uint8_t AGenreProcessus, const String& AIdentifiant)
      : FGenreProcessus(AGenreProcessus), FIdentifiant(AIdentifiant) {}

  String GetIdentifiant() override { return FIdentifiant; }
  String GetDonnee() override { return FTexteAssocie; }
  void SetDonnee(const String& ATexte) override { FTexteAssocie = ATexte; }
  int32_t GetGenre() override { return FGenreProcessus; }

private:
  uint8_t FGenreProcessus;
  String FIdentifiant;
  String FTexteAssocie;
};

// The identifier is AIdentifiant when given, else the value of the command-line
// switch ANomCommutateur, else (ADeriverDeLExecutable) IdentifiantExecutable;
// without any, nullptr when ATolererAbsence, else raises Exception.
TRef<IContexteExecution> CreerContexteExecution(const String& ANomCommutateur,
                                                uint8_t AGenreProcessus,
                                                const std::optional<String>& AIdentifiant,
                                                bool ADeriverDeLExecutable,
                                                bool ATolererAbsence);

// Stable identifier of the executable: MD5 of its full path in capitals
// (UTF-8), written as a braced GUID.
String IdentifiantExecutable();
// The same for a given path (the executable's, normally).
String IdentifiantExecutableDe(StringView ACheminComplet);


} // namespace Quorlin
