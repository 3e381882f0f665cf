// The machine's and the user's hives of the settings store: string values
// filed under keys ("SOFTWARE\Quorlin\…"), keys and value names compared
// without regard to case.  The programs install the hives kept in files
// (InstallerRuchesFichiers); until then, each hive is kept in memory for the
// life of the process.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"
#include "platform/registre/RucheJson.h"

#include <map>
#include <mutex>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeRucheParametres, rpMachine, rpUtilisateur)

struct IRucheParametres : IInterface {
  QL_INTERFACE(IRucheParametres, IInterface, "{BCCE06D3-AEB1-45FF-9722-742C2B04D0CC}")
  // False when the key or the value is missing.
  virtual bool LireChaine(const String& ACle, const String& ANom, String& AValeur) = 0;
  // The names of the key's values; empty for a missing key.
  virtual std::vector<String> NomsValeurs(const String& ACle) = 0;
  // Creates the key when missing.  Raises when the hive refuses the write.
  virtual void EcrireChaine(const String& ACle, const String& ANom, const String& AValeur) = 0;
};

// The hive installed for the process (the memory one when none was).
TRef<IRucheParametres> RucheParametres(TypeRucheParametres ARuche);
// Installs a hive; nil goes back to a new, empty memory hive.
void DefinirRucheParametres(TypeRucheParametres ARuche, IRucheParametres* AImplementation);

// The hives of the machine and of the user in their JSON files.
void InstallerRuchesFichiers();

// A hive in a JSON file.  A whole-number value reads as its decimal text; a
// file that is not a hive reads as empty and refuses writes.
class TRucheParametresFichier : public TImplemente<TObjetInterfacable, IRucheParametres> {
  QL_CLASSE(TRucheParametresFichier, TObjetInterfacable)
public:
  TRucheParametresFichier(const String& AFichier, uint32_t ADroitsFichier) : FRuche(AFichier, ADroitsFichier) {}
  bool LireChaine(const String& ACle, const String& ANom, String& AValeur) override;
  std::vector<String> NomsValeurs(const String& ACle) override;
  void EcrireChaine(const String& ACle, const String& ANom, const String& AValeur) override;

  TRucheJson& Ruche() { return FRuche; }

private:
  TRucheJson FRuche;
};

class TRucheParametresMemoire : public TImplemente<TObjetInterfacable, IRucheParametres> {
  QL_CLASSE(TRucheParametresMemoire, TObjetInterfacable)
public:
  bool LireChaine(const String& ACle, const String& ANom, String& AValeur) override;
  std::vector<String> NomsValeurs(const String& ACle) override;
  void EcrireChaine(const String& ACle, const String& ANom, const String& AValeur) override;

private:
  struct TValeur {
    String Nom;  // as first written
    String Texte;
  };
  std::mutex FVerrou;
  // Key and value name in capitals, without a leading separator.
  std::map<String, std::map<String, TValeur>> FCles;
};

} // namespace Quorlin
