// The controller's own network settings between runs: the address and TCP
// port it listens on, its UDP announcement settings, and the public address
// it may publish.  Two sections of the controller's settings file.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Interface.h"
#include "publication/ParamSignalementUdp.h"

#include <cstdint>

namespace Quorlin {

struct IPersistanceParametresApplicatif;

inline constexpr const char16_t* NomSectionParametresConnexionServeur = u"ParametresConnexionServeur";
inline constexpr const char16_t* NomSectionAdressePubliqueTCP = u"InformationsAdressePubliqueTCP";

struct IStockageParametresConnexionServeur : IInterface {
  QL_INTERFACE(IStockageParametresConnexionServeur, IInterface, "{BEC5A417-8DAE-4EAB-A8CE-B08970416D00}")
  // The caller's defaults in, the stored values out where the file has
  // them.  A section missing or of another version is replaced by the
  // defaults; one found only in the shared file is copied into the own one.
  virtual void Lire(String& AAdresseEcoute, uint16_t& APortTCP, TParamSignalementUdp* AParamUdp) = 0;
  // Rebuilds the section and saves the file.
  virtual void Ecrire(const String& AAdresseEcoute, uint16_t APortTCP, const TParamSignalementUdp* AParamUdp) = 0;
  // Saves only a change.
  virtual void SetInformationsAdressePubliqueTCP(const String& AAdresse, uint16_t APort) = 0;
  virtual void GetInformationsAdressePubliqueTCP(String& AAdresse, uint16_t& APort) = 0;
};

class TStockageParametresConnexionServeur
    : public TImplemente<TObjetInterfacable, IStockageParametresConnexionServeur> {
  QL_CLASSE(TStockageParametresConnexionServeur, TObjetInterfacable)
public:
  // Loads the public address at once, from the own file only.
  explicit TStockageParametresConnexionServeur(IPersistanceParametresApplicatif* APersistance);

  void Lire(String& AAdresseEcoute, uint16_t& APortTCP, TParamSignalementUdp* AParamUdp) override;
  void Ecrire(const String& AAdresseEcoute, uint16_t APortTCP, const TParamSignalementUdp* AParamUdp) override;
  void SetInformationsAdressePubliqueTCP(const String& AAdresse, uint16_t APort) override;
  void GetInformationsAdressePubliqueTCP(String& AAdresse, uint16_t& APort) override;

private:
  TRef<IPersistanceParametresApplicatif> FPersistance;
  String FAdressePublique;
  uint16_t FPortPublic = 0;
};

} // namespace Quorlin
