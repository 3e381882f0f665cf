// Named sets of parameters of a base: written and read through the element
// format, bound by the persisted base to its transaction manager and to a
// persistence adapter (through which their changes become parameter
// commands), and published under the event path "PARAMBASE".
#pragma once

#include "database/commands/ExceptionNet.h"
#include "foundation/Publisher.h"
#include "foundation/Type_PublishSubscribeStd.h"

#include <span>
#include <vector>

namespace Quorlin {

struct IBaseTrans;
struct IChiffreurBase;

inline constexpr const char16_t* SegmentParametresBase = u"PARAMBASE";

// What a parameters object asks of the base that persists it.
struct IPersistanceParametresBase : IInterface {
  QL_INTERFACE(IPersistanceParametresBase, IInterface, "{3687E391-72A0-466A-B749-50A70439AAAD}")
  // The change, with the parameters name, becomes a parameter command.
  virtual void NotifierModificationParametre(int32_t ACodeModification,
                                             std::span<ICustomParametre* const> AParametres, bool AForcer) = 0;
  virtual bool PeutModifier() = 0;
  virtual uint32_t GetGenreBase() = 0;
  virtual String GetNomFichierBase() = 0;
  // The base holds data (read, or created empty); false without a base.
  virtual bool EstBaseChargee() = 0;
};

// The transactional base turns the change of a named set of parameters
// into a parameter command.
struct IGestionNetModifParametreBase : IInterface {
  QL_INTERFACE(IGestionNetModifParametreBase, IInterface, "{F3CFB414-BA89-4C0E-84D2-4A1BF1FAA7A9}")
  virtual void ModifierParametres(const String& ANomParametres, int32_t ACodeModification,
                                  std::span<ICustomParametre* const> AParametres, bool AForcer) = 0;
};

// Told of the modifications of a parameters object.
struct IHookModificationParametresBase : IInterface {
  QL_INTERFACE(IHookModificationParametresBase, IInterface, "{2BFAE353-5AAF-4FBA-AEE7-D0F07FBF18E1}")
};

// Base of the objects holding one named set of parameters of a base.
class TParametresBase : public TImplemente<TObjetInterfacable, IFSRollbackTransaction, IFSPersistanceParametresBase> {
  QL_CLASSE(TParametresBase, TObjetInterfacable)
public:
  TParametresBase();
  ~TParametresBase() override;

  virtual void EcrireElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void LireElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  // The values of a parameter command addressed to this object, by name.
  virtual void AppliquerModification(int32_t ACodeModification, const TDictionnaireParametres& AParametres) = 0;

  void SerialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireElements(AFormateur, AFormat);
  }
  void DeserialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    LireElements(AFormateur, AFormat);
  }
  void LirePersistance(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    LireElements(AFormateur, AFormat);
  }
  void EcrireRollback(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireElements(AFormateur, AFormat);
  }
  void LireRollback(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    LireElements(AFormateur, AFormat);
  }

  // Set and cleared by the persistence adapter, which this object does not
  // keep alive: the adapter unbinds itself when it goes.
  void DefinirPersistance(IPersistanceParametresBase* APersistance, IBaseTrans* AGestionnaireTransactions);
  TRef<IPersistanceParametresBase> GetPersistance() const { return TRef<IPersistanceParametresBase>(FPersistance); }
  TRef<IBaseTrans> GetGestionnaireTransactions() const;
  void DefinirChiffreur(IChiffreurBase* AChiffreur);
  TRef<IChiffreurBase> GetChiffreur() const;
  void AjouterHook(IHookModificationParametresBase* AHook) { FHooks.emplace_back(AHook); }

protected:
  TRef<IBaseTrans> FGestionnaireTransactions;
  TRef<IChiffreurBase> FChiffreur;
  std::vector<TRef<IHookModificationParametresBase>> FHooks;
  IPersistanceParametresBase* FPersistance = nullptr;  // not owned
};

// ["PARAMBASE", class name, operation name, parameter name]: the operation
// only when it is not cNotifGenerique, the name only then and when it is
// not empty.
std::vector<String> CheminNotificationParametre(const TParametresBase& AParametreBase, TypeOperation AOperation,
                                                const String& ANomParametre);

// Publishes the changes of parameters objects and suspends them with the
// base's other events.
class TPublisherParametresBase : public TPublisherStd {
  QL_CLASSE(TPublisherParametresBase, TPublisherStd)
public:
  // True while the base forbids modifications.
  virtual bool NotificationsSuspendues() = 0;
  // Also deactivates "PARAMBASE"; pairs nest.
  void InhiberEvenementsBase() override;
  void DesinhiberEvenementsBase() override;
  // AArg reaches the subscribers unchanged; their exceptions pass.
  virtual void NotifierParametreBase(TParametresBase* AParametreBase, TypeOperation AOperation,
                                     const String& ANomParametre, void* AArg);
  // Subscribes (or unsubscribes) ACallback to the notifications of that
  // object, operation and parameter name; False when nothing changed.
  bool GestionAbonnementParametreBase(bool AAbonner, const TypeCallbackNotification& ACallback,
                                      TParametresBase* AParametreBase, const String& ANomParametre,
                                      TypeOperation AOperation);
};

} // namespace Quorlin
