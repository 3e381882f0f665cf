// How desktop (rich) clients reach the controller from outside: a
// designation, an external address and an external port, kept in a section
// of the controller's settings file, read once at creation and written back
// at each change.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

struct IPersistanceParametresApplicatif;

inline constexpr char16_t KSectionParametresConnexionClientRiche[] = u"PARAMETRESCONNEXIONCLIENTRICHE";

struct IParametresConnexionClientRiche : IInterface {
  QL_INTERFACE(IParametresConnexionClientRiche, IInterface, "{A3F1C6D2-5B84-4E07-9C3A-D16E2B8F4A95}")
  virtual String GetDesignation() = 0;
  virtual void SetDesignation(const String& AValeur) = 0;
  virtual String GetAdresseExterne() = 0;
  virtual void SetAdresseExterne(const String& AValeur) = 0;
  virtual uint16_t GetPortExterne() = 0;
  virtual void SetPortExterne(uint16_t AValeur) = 0;
};

class TParametresConnexionClientRiche : public TImplemente<TObjetInterfacable, IParametresConnexionClientRiche> {
  QL_CLASSE(TParametresConnexionClientRiche, TObjetInterfacable)
public:
  explicit TParametresConnexionClientRiche(IPersistanceParametresApplicatif* APersistance);

  String GetDesignation() override { return FDesignation; }
  void SetDesignation(const String& AValeur) override;
  String GetAdresseExterne() override { return FAdresseExterne; }
  void SetAdresseExterne(const String& AValeur) override;
  uint16_t GetPortExterne() override { return FPortExterne; }
  void SetPortExterne(uint16_t AValeur) override;

private:
  void Lire();
  // Rewrites the whole section and saves the file.
  void Ecrire();

  TRef<IPersistanceParametresApplicatif> FPersistance;
  String FDesignation;
  String FAdresseExterne;
  uint16_t FPortExterne = 0;
};

} // namespace Quorlin
