// Where a published site listens: scheme, port, address and path, with a
// complementary text and value its owner may attach.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

// Callers change each value separately but read most of them back together through GetParametres.
// The machine name has no setter.
struct IParametresPublicationServeurHttp : IInterface {
  QL_INTERFACE(IParametresPublicationServeurHttp, IInterface, "{6E1F0B47-3A9C-4D28-9B65-C0E47A2D83F1}")
  virtual void SetPort(uint16_t APort) = 0;
  virtual void SetHttps(bool AHttps) = 0;
  virtual void SetAdresse(const String& AAdresse) = 0;
  virtual void SetChemin(const String& AChemin) = 0;
  virtual void SetTexteComplementaire(const String& ATexte) = 0;
  // GetParametres leaves this value out, hence the separate getter.
  virtual int32_t GetValeurComplementaire() = 0;
  virtual void SetValeurComplementaire(int32_t AValeur) = 0;
  // Reloads the parameters from where they come from.
  virtual void Actualiser() = 0;
  // Four of the outputs are String references, so two of them swapped at a call still compile: the
  // order is address, path, complementary text, machine name.
  virtual void GetParametres(bool& AHttps, uint16_t& APort, String& AAdresse, String& AChemin,
                             String& ATexteComplementaire, String& ANomMachine) = 0;
  virtual String GetTexteComplementaire() = 0;
};

// Parameters held in memory; the machine name is this machine's fully
// qualified name, taken once.
class TParametresPublicationServeurHttpSimple
    : public TImplemente<TObjetInterfacable, IParametresPublicationServeurHttp> {
  QL_CLASSE(TParametresPublicationServeurHttpSimple, TObjetInterfacable)
public:
  // With the last two arguments left out, the complementary text is empty and the value 0.
  TParametresPublicationServeurHttpSimple(bool AHttps, uint16_t APort, const String& AAdresse, const String& AChemin,
                                          const String& ATexteComplementaire = String(),
                                          int32_t AValeurComplementaire = 0);

  // The setters only replace the field: the new value shows at the next GetParametres, and nothing
  // here tells a server that is already listening.
  void SetPort(uint16_t APort) override { FPort = APort; }
  void SetHttps(bool AHttps) override { FHttps = AHttps; }
  void SetAdresse(const String& AAdresse) override { FAdresse = AAdresse; }
  void SetChemin(const String& AChemin) override { FChemin = AChemin; }
  void SetTexteComplementaire(const String& ATexte) override { FTexteComplementaire = ATexte; }
  int32_t GetValeurComplementaire() override { return FValeurComplementaire; }
  void SetValeurComplementaire(int32_t AValeur) override { FValeurComplementaire = AValeur; }
  // Nothing to reload: the fields are the only source, so values given to the setters survive this
  // call.
  void Actualiser() override {}
  void GetParametres(bool& AHttps, uint16_t& APort, String& AAdresse, String& AChemin, String& ATexteComplementaire,
                     String& ANomMachine) override;
  String GetTexteComplementaire() override { return FTexteComplementaire; }

private:
  bool FHttps;
  uint16_t FPort;
  // Kept as given: address and path are not normalised here.
  String FAdresse;
  String FChemin;
  String FTexteComplementaire;
  String FNomMachine;
  int32_t FValeurComplementaire;
};

} // namespace Quorlin
