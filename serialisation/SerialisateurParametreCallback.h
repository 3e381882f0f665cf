// An interface passed to an asynchronous method as a callback does not
// travel as data: the caller registers a response subscriber and sends its
// number; the owning side gets a proxy whose calls come back under that
// number to the caller's object.
#pragma once

#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/SerialisateurParametre.h"

namespace Quorlin {

struct IFabriqueInvocateursInterlocuteurs;
struct IInfoServiceInvocable;

// Bit that the calls of a callback carry.
inline constexpr int32_t AutorisationAppelCallback = 0x100000;

// Turns a local interface into one that can be called back from a peer, and
// a received one into the local interface.
struct IConvertisseurInterfaceAsync : IInterface {
  QL_INTERFACE(IConvertisseurInterfaceAsync, IInterface, "{5208B61E-752C-482D-B076-9B4F477DE66B}")
  virtual TGUID GetGuidInterface() = 0;
  virtual TRef<IInterface> ConvertirVersAsync(IInterface* AValeur) = 0;
  virtual TRef<IInterface> ConvertirDepuisAsync(IInterface* AValeur) = 0;
};

class TSerialisateurParametreCallback : public TSerialisateurParametreInterface {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreCallback, TSerialisateurParametreInterface)
public:
  explicit TSerialisateurParametreCallback(bool ALiberationAuto = true);
  TSerialisateurParametreCallback(IInfoServiceInvocable* AInfoService, IFabriqueInvocateursInterlocuteurs* AFabrique);
  ~TSerialisateurParametreCallback() override;
  // Takes the parameter's GUID from the converter when the class has one.
  void AfterConstruction() override;

  // Nil here: the callback is the described interface itself.
  virtual TRef<IConvertisseurInterfaceAsync> GetConvertisseur() { return nullptr; }
  TRef<IInfoServiceInvocable> InfoService() const { return FInfoService; }

  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TRef<IInfoServiceInvocable> FInfoService;
  TRef<IFabriqueInvocateursInterlocuteurs> FFabriqueInvocateurs;
  TRef<IConvertisseurInterfaceAsync> FConvertisseur;
};

// The serialiser of a callback interface I, its description built with
// AAutorisationsSpeciales (the options its calls carry).
TRef<TSerialisateurParametreCallback> CreerSerialisateurCallback(IInfoServiceInvocable* AInfoService,
                                                                 IFabriqueInvocateursInterlocuteurs* AFabrique);
template <class I>
TRef<TSerialisateurParametreCallback> CreerSerialisateurCallback(IFabriqueInvocateursInterlocuteurs* AFabrique,
                                                                 int32_t AAutorisationsSpeciales) {
  TRef<IInfoServiceInvocable> info(NouvelleInfoServiceInvocable<I>(AAutorisationsSpeciales));
  return CreerSerialisateurCallback(info.Get(), AFabrique);
}

} // namespace Quorlin
