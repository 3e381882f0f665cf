// Objects whose consistency is verified on demand: a verified state, cleared
// when the object changes, and a check that returns a result.
#pragma once

#include "foundation/I_Resultat.h"
#include "serialisation/ObjetSerialisable.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Quorlin {


struct IOptionsVerification;
class TRapportVerification;

struct IVerifiable : IInterface {
  QL_INTERFACE(IVerifiable, IInterface, "{8DA79C1D-901D-4D7B-A53C-B7C615F57A0A}")
  virtual void Invalider() = 0;
  virtual bool GetEstVerifie() = 0;
  virtual void SetEstVerifie(bool AValeur) = 0;
  // AOptions may be nil; nil result: nothing found.
  virtual TRef<IResultat> Verifier(IOptionsVerification* AOptions) = 0;
};

// Option flags of a check run: the meanings belong to the verifiers, except
// this one, set whenever specific reports are supplied.
constexpr uint8_t OptionVerificationRapportsSpecifiques = 8;

struct IOptionsVerification : IInterface {
  QL_INTERFACE(IOptionsVerification, IInterface, "{54D36AA6-CA43-401D-A86B-3360684C3DB6}")
  virtual uint8_t GetOptions() = 0;
  virtual bool GetIndicateur() = 0;
  virtual void SetIndicateur(bool AValeur) = 0;
  // The reports given at creation; they belong to the caller.
  virtual const std::vector<TRapportVerification*>& GetRapports() = 0;
  // The report of that name, or nil.
  virtual TRapportVerification* GetRapport(const String& ANom) = 0;
};

using TSurChangementEtatVerifiable = std::function<void(IVerifiable* AVerifiable)>;

class TCustomVerifiable : public TImplemente<TObjetInterfacable, IVerifiable> {
  QL_CLASSE(TCustomVerifiable, TObjetInterfacable)
public:
  explicit TCustomVerifiable(bool ALibererSurDernierRelache = true) : TImplemente(ALibererSurDernierRelache) {}

  // Clears the verified state.
  void Invalider() override;
  // Nothing to check here: nil.
  TRef<IResultat> Verifier(IOptionsVerification* AOptions) override;

  bool GetEstVerifie() final { return FEstVerifie; }
  // A change of state calls SurChangementEtat; setting the same value calls
  // nothing.
  void SetEstVerifie(bool AValeur) final;

  void SetSurChangementEtat(TSurChangementEtatVerifiable AEvenement) { FSurChangementEtat = std::move(AEvenement); }

private:
  bool FEstVerifie = true;
  TSurChangementEtatVerifiable FSurChangementEtat;
};

// A report filled by a check run, found by its name in the run's options.
class TRapportVerification : public TObjetSerialisable {
  QL_OBJET_SERIALISABLE(TRapportVerification, TObjetSerialisable)
public:
  explicit TRapportVerification(bool ALiberationAuto = false) : TObjetSerialisable(ALiberationAuto) {}
  TRapportVerification(String ANom, bool ALiberationAuto) : TObjetSerialisable(ALiberationAuto), FNom(std::move(ANom)) {}

  const String& Nom() const { return FNom; }
  void SetNom(String ANom) { FNom = std::move(ANom); }
  // Brings the report up to date with the data; nothing here.
  virtual void Actualiser();

private:
  String FNom;
};

class TImplOptionsVerification : public TImplemente<TObjetInterfacable, IOptionsVerification> {
  QL_CLASSE(TImplOptionsVerification, TObjetInterfacable)
public:
  // EListError when two reports share a name.
  TImplOptionsVerification(uint8_t AOptions, std::vector<TRapportVerification*> ARapports);

  uint8_t GetOptions() override { return FOptions; }
  bool GetIndicateur() override { return FIndicateur; }
  void SetIndicateur(bool AValeur) override { FIndicateur = AValeur; }
  const std::vector<TRapportVerification*>& GetRapports() override { return FRapports; }
  TRapportVerification* GetRapport(const String& ANom) override;

private:
  uint8_t FOptions;
  bool FIndicateur = false;
  std::unordered_map<String, TRapportVerification*> FRapportsParNom;
  std::vector<TRapportVerification*> FRapports;  // not owned
};

TRef<IOptionsVerification> CreerOptionsVerification(uint8_t AOptions,
                                                    const std::vector<TRapportVerification*>& ARapports = {});

} // namespace Quorlin
