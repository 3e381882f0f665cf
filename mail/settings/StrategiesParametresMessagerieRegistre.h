// The sender account and the SMTP configuration in the user's hive of the
// settings store, key "\Software\Quorlin\Parametres SMTP".  While that key
// does not exist, the readers propose what the mail clients of the account
// hold, never confirmed, so that a first configuration comes prefilled.
#pragma once

#include "mail/settings/StrategiesParametresMessagerie.h"

namespace Quorlin {

class TRucheJson;

inline constexpr char16_t KCleParametresSmtpRegistre[] = u"\\Software\\Quorlin\\Parametres SMTP";

// Both strategies open the user's hive anew for each read and write; a test
// or a tool may name another file.
class TStrategieParametresMessagerieRegistre : public TObjetInterfacable {
  QL_CLASSE(TStrategieParametresMessagerieRegistre, TObjetInterfacable)
public:
  // Empty: the user's hive of the machine.
  explicit TStrategieParametresMessagerieRegistre(const String& AFichierRuche = String());

protected:
  String FichierRuche() const;

  String FFichierRuche;
};

class TStrategieComptesExpediteurRegistre
    : public TImplemente<TStrategieParametresMessagerieRegistre, IStrategieComptesExpediteur> {
  QL_CLASSE(TStrategieComptesExpediteurRegistre, TStrategieParametresMessagerieRegistre)
public:
  using TImplemente::TImplemente;
  // The own key, else the mail clients' accounts, else the default.
  void LireComptesExpediteur(TypeComptesExpediteur& AComptes) override;
  // Raises the hive's error.
  void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) override;
};

class TStrategieConfigSmtpRegistre
    : public TImplemente<TStrategieParametresMessagerieRegistre, IStrategieConfigSmtp> {
  QL_CLASSE(TStrategieConfigSmtpRegistre, TStrategieParametresMessagerieRegistre)
public:
  using TImplemente::TImplemente;
  void LireConfigSmtp(TypeConfigSmtp& AConfig) override;
  void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) override;
};

} // namespace Quorlin
