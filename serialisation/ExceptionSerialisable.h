// Exceptions that cross processes: raised in a remote call on one side, written
// as an object by a formatter (their meta-information name, then their fields)
// and raised again, with the same class, on the calling side.
//
// A descendant with no fields of its own is declared as usual:
//
//   QL_EXCEPTION(EInterruptionAttenteReponse, EExceptionSerialisable)
//
// and its unit calls EExceptionSerialisable::DeclarerMetaInfoClasse<E>() when
// it initialises, so that the receiving side can create it by name.  One that
// adds fields overrides Serialiser/Deserialiser (base fields first) and
// Cloner/Relancer.
//
// The exceptions answer IInterface without reference counting: whoever holds
// the object (the throw machinery, the reader of a remote answer) owns it.
// An exception read from a stream is a new object owned by the reader, who
// raises it with Relancer and then frees it.
#pragma once

#include "platform/rtl/Exception.h"
#include "serialisation/FormatSerialisation.h"
#include "serialisation/MetaInfo.h"

namespace Quorlin {

class EExceptionSerialisable : public Exception,
                               public IFSTout,
                               public IAvecMetaInfoClasse,
                               public TAvecInterface {
  QL_CLASSE(EExceptionSerialisable, Exception)
public:
  EExceptionSerialisable() = default;
  explicit EExceptionSerialisable(String AMessage) : Exception(std::move(AMessage)) {}
  EExceptionSerialisable(const String& AFormat, std::initializer_list<TArgFormat> AArgs)
      : Exception(AFormat, AArgs) {}
  EExceptionSerialisable(const EExceptionSerialisable&) = default;
  EExceptionSerialisable& operator=(const EExceptionSerialisable&) = default;

  Exception* Cloner() const override { return new EExceptionSerialisable(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  // IInterface, not counted.
  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  IInterface* CommeInterface() override { return static_cast<IFSTout*>(this); }

  // IFSTout: the message; descendants write their own fields after it.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // IAvecMetaInfoClasse: the entry of the exception's actual class.
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override;

  // Attaches to the entry of this object's class the instantiator that creates
  // the class with an empty message.  Stands for a class-level operation: it is
  // called on a fresh instance of the class, so a descendant can override it.
  virtual void DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) const;

  // The entry of a class, with its instantiator attached the first time.  The
  // class must derive from EExceptionSerialisable and be default-constructible.
  static TRef<IMetaInfoClasse> DeclarerMetaInfoClasse(const TClasse& AClasse);
  template <class E> static TRef<IMetaInfoClasse> DeclarerMetaInfoClasse() {
    return DeclarerMetaInfoClasse(E::Classe());
  }
};

// A serialisable exception with a title, written after the message.
class EExceptionSerialisableAvecTitre : public EExceptionSerialisable {
  QL_CLASSE(EExceptionSerialisableAvecTitre, EExceptionSerialisable)
public:
  EExceptionSerialisableAvecTitre() = default;
  EExceptionSerialisableAvecTitre(String AMessage, String ATitre)
      : EExceptionSerialisable(std::move(AMessage)), FTitre(std::move(ATitre)) {}

  Exception* Cloner() const override { return new EExceptionSerialisableAvecTitre(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  const String& Titre() const { return FTitre; }

private:
  String FTitre;
};

// Carries an ordinary exception of the other side across: its message and the
// name of its class (written after the message).
class EExceptionRendueSerialisable : public EExceptionSerialisable {
  QL_CLASSE(EExceptionRendueSerialisable, EExceptionSerialisable)
public:
  EExceptionRendueSerialisable() = default;
  EExceptionRendueSerialisable(String AMessage, String ANomClasseExceptionOrigine)
      : EExceptionSerialisable(std::move(AMessage)), FNomClasseExceptionOrigine(std::move(ANomClasseExceptionOrigine)) {}

  Exception* Cloner() const override { return new EExceptionRendueSerialisable(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  const String& NomClasseExceptionOrigine() const { return FNomClasseExceptionOrigine; }

private:
  String FNomClasseExceptionOrigine;
};

// Creates an exception of its class with an empty message; the reader then
// fills its fields.
class TInstanciateurExceptionSerialisable : public TCustomInstanciateur {
  QL_CLASSE(TInstanciateurExceptionSerialisable, TCustomInstanciateur)
public:
  explicit TInstanciateurExceptionSerialisable(const TClasse* AClasse) : TCustomInstanciateur(AClasse) {}
  TObjet* CreerObjet() override;
};

} // namespace Quorlin
