// Progress of long operations, shown in the process that owns the display.
//
// The operation receives an IFabriqueProgression; every progress it creates
// forwards each change to the factory's asynchronous interface, addressed by
// the progress's own GUID.  Position updates are throttled to one every
// 250 ms so that a tight loop does not flood the link; reaching either bound
// is always sent.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

// Bits 3 to 7 only concern the display and are passed on unchanged.
QL_ENUMERATION(TQLPatienceOption, QLPOAvecInterruption, QLPOInfinie, QLPODecroissant, QLPOInfoSecondaire,
               QLPOPourcentageProgression, QLPOChiffreProgression, QLPOAfficherRestant,
               QLPOForcerProcessMessage)
using TQLPatienceOptions = TEnsemble<TQLPatienceOption>;

struct IProgression : IInterface {
  QL_INTERFACE(IProgression, IInterface, "{6690DAC9-3298-4B0B-85A8-3BD4688EC613}")
  virtual bool Interrompue() = 0;
  virtual void Actualiser() = 0;
  virtual void SetTexte(const String& ATexte) = 0;
  virtual void SetTexteSecondaire(const String& ATexte) = 0;
  virtual int32_t GetPosition() = 0;
  virtual void SetPosition(int32_t APosition) = 0;
  virtual int32_t GetMin() = 0;
  virtual void SetMin(int32_t AMin) = 0;
  virtual int32_t GetMax() = 0;
  virtual void SetMax(int32_t AMax) = 0;
  virtual void Avancer(int32_t APas) = 0;
  virtual TQLPatienceOptions GetOptions() = 0;
  virtual void SetOptions(TQLPatienceOptions AOptions) = 0;
  virtual bool GetEnCours() = 0;
  virtual TGUID GetIdentifiant() = 0;
  virtual void Demarrer() = 0;
  virtual void Arreter() = 0;
};

// Lives in the process that shows the progresses, which it keeps by GUID.
// Remotely callable: its calls may cross to another process.
struct IFabriqueProgressionAsync : IInterface {
  QL_INTERFACE(IFabriqueProgressionAsync, IInterface, "{894EF628-A664-48B0-9B11-8D16CFE8ECC8}")
  virtual void Creer(const TGUID& AId, TQLPatienceOptions AOptions, const String& ATitre) = 0;
  virtual void Liberer(const TGUID& AId) = 0;
  virtual void Demarrer(const TGUID& AId) = 0;
  virtual void Arreter(const TGUID& AId) = 0;
  virtual void SetTexte(const TGUID& AId, const String& ATexte) = 0;
  virtual void SetTexteSecondaire(const TGUID& AId, const String& ATexte) = 0;
  virtual void SetPosition(const TGUID& AId, int32_t APosition) = 0;
  virtual void SetMin(const TGUID& AId, int32_t AMin) = 0;
  virtual void SetMax(const TGUID& AId, int32_t AMax) = 0;
  virtual void SetOptions(const TGUID& AId, TQLPatienceOptions AOptions) = 0;
};

// Offered only in the showing process; only it can report an interruption.
struct IFabriqueProgressionAsyncLocale : IFabriqueProgressionAsync {
  QL_INTERFACE(IFabriqueProgressionAsyncLocale, IFabriqueProgressionAsync,
               "{A16925AC-5AF5-4EB9-A1DC-C386ED34862B}")
  virtual bool Interrompue(const TGUID& AId) = 0;
  virtual void Actualiser(const TGUID& AId) = 0;
  virtual TGUID GetIdentifiant(const TGUID& AId) = 0;
};

struct IFabriqueProgression : IInterface {
  QL_INTERFACE(IFabriqueProgression, IInterface, "{33FEF2AC-6559-4444-9872-F302E9D9EC63}")
  virtual TRef<IFabriqueProgressionAsync> GetFabriqueAsync() = 0;
  virtual TRef<IProgression> CreerProgression(TQLPatienceOptions AOptions, const String& ATitre) = 0;
};

// Raises EArgumentException for a nil factory.
TRef<IFabriqueProgression> CreerFabriqueProgression(IFabriqueProgressionAsync* AFabriqueAsync);

class TFabriqueProgression : public TImplemente<TObjetInterfacable, IFabriqueProgression> {
  QL_CLASSE(TFabriqueProgression, TObjetInterfacable)
public:
  explicit TFabriqueProgression(IFabriqueProgressionAsync* AFabriqueAsync);
  TRef<IFabriqueProgressionAsync> GetFabriqueAsync() override;
  TRef<IProgression> CreerProgression(TQLPatienceOptions AOptions, const String& ATitre) override;

private:
  TRef<IFabriqueProgressionAsync> FFabriqueAsync;
};

class TProgressionFabriqueAsync : public TImplemente<TObjetInterfacable, IProgression> {
  QL_CLASSE(TProgressionFabriqueAsync, TObjetInterfacable)
public:
  static constexpr int64_t IntervalleEnvoiPositionMs = 250;
  using TypeHorloge = int64_t (*)();

  // Registers the progress with the factory (Creer).  AHorloge gives the
  // tick clock that paces position updates.
  TProgressionFabriqueAsync(IFabriqueProgressionAsync* AFabrique, TQLPatienceOptions AOptions,
                            const String& ATitre, TypeHorloge AHorloge = nullptr);
  // Releases the progress from the factory (Liberer).
  ~TProgressionFabriqueAsync() override;

  bool Interrompue() override;
  void Actualiser() override;
  void SetTexte(const String& ATexte) override;
  void SetTexteSecondaire(const String& ATexte) override;
  int32_t GetPosition() override;
  void SetPosition(int32_t APosition) override;
  int32_t GetMin() override;
  void SetMin(int32_t AMin) override;
  int32_t GetMax() override;
  void SetMax(int32_t AMax) override;
  void Avancer(int32_t APas) override;
  TQLPatienceOptions GetOptions() override;
  void SetOptions(TQLPatienceOptions AOptions) override;
  bool GetEnCours() override;
  TGUID GetIdentifiant() override;
  void Demarrer() override;
  void Arreter() override;

private:
  bool Infinie() const { return FOptions.Contient(TQLPatienceOption::QLPOInfinie); }

  TGUID FId;
  TRef<IFabriqueProgressionAsync> FFabrique;
  TRef<IFabriqueProgressionAsyncLocale> FFabriqueLocale;  // nil when not offered
  TypeHorloge FHorloge;
  int64_t FTickProchainEnvoi = 0;
  int32_t FPosition = 0;
  int32_t FPositionEnvoyee = 0;
  int32_t FMin = 0;
  int32_t FMax = 100;
  TQLPatienceOptions FOptions;
  bool FDemarree = false;
};

} // namespace Quorlin
