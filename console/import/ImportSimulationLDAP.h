// The simulation view of a directory import: the grid of verdicts of its
// base, over a directory source view, and the directory's connection and
// queries kept in saved formats (the address, root and login enciphered;
// the password only when it is to be remembered, enciphered too; the file
// of the certificates that vouch for the server, a path, plain).
#pragma once

#include "console/import/ImportExportSimulation.h"

namespace Quorlin {

class TViewSourceImportLDAP;

inline constexpr char16_t KTypeFormatLDAP[] = u"LDAP";

class TViewImportSimulationLDAP : public TViewImportSimulation {
  QL_CLASSE(TViewImportSimulationLDAP, TViewImportSimulation)
public:
  TViewImportSimulationLDAP();

  // "GENERAL": the preview settings, then the connection.
  void LireOptions(TProprietes* AProprietes) override;
  void EcrireOptions(TProprietes* AProprietes) override;
  // The table's classes and filter in "REQUETES"; when the format maps the
  // table, the source's columns become the offered attributes it maps.
  void LireOptionsTable(TProprietes* AProprietes, const String& ANomTable) override;
  void EcrireOptionsTable(TProprietes* AProprietes, const String& ANomTable) override;

  TViewSourceImportLDAP* ViewSourceLDAP() const;

  // The connection entries' version in the format last read.
  int32_t FVersionProprietes = 4;
};

} // namespace Quorlin
