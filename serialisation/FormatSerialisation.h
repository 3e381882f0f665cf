// Serialisation formats: stateless descriptors, passed as class references,
// that decide which serialisation interface of an object a formatter calls.
// Each format class has one shared instance, reached by ClasseFormat(); its
// virtual operations stand for the class-level operations of the format.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IFormatter;
class TCustomFormatSerialisation;

// Class reference of a format.
using TypeClasseFormatSerialisation = const TCustomFormatSerialisation*;

struct IFSTout : IInterface {
  QL_INTERFACE(IFSTout, IInterface, "{F6766612-2D48-4121-A057-46E58AF0585A}")
  virtual void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

struct IFSPourTrace : IInterface {
  QL_INTERFACE(IFSPourTrace, IInterface, "{D4A6F564-CD4E-408B-98B6-96CCB6025934}")
  virtual void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

struct IFSSerialisationGeneriqueV1 : IInterface {
  QL_INTERFACE(IFSSerialisationGeneriqueV1, IInterface, "{A6E66493-A0F3-40A1-B608-D3DE6A9E895D}")
  virtual void SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

struct IFSSerialisationGeneriqueV1SousParametre : IInterface {
  QL_INTERFACE(IFSSerialisationGeneriqueV1SousParametre, IInterface, "{F18F7CF8-43DF-40B9-A7EB-CBDA817A9AE6}")
  virtual void SerialiserV1SousParametre(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserV1SousParametre(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

class TCustomFormatSerialisation : public TObjet {
  QL_CLASSE(TCustomFormatSerialisation, TObjet)
public:
  TCustomFormatSerialisation(const TCustomFormatSerialisation&) = delete;
  TCustomFormatSerialisation& operator=(const TCustomFormatSerialisation&) = delete;

  // Write or read the members of one object through the formatter; an object
  // offering none of the format's interfaces is neither written nor read.
  virtual void Serialiser(IInterface* AObjet, IFormatter* AFormateur) const = 0;
  virtual void Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const = 0;
  // The same on a plain object reference; an object without IInterface is
  // skipped.
  void SerialiserObjet(TObjet* AObjet, IFormatter* AFormateur) const;
  void DeserialiserObjet(TObjet* AObjet, IFormatter* AFormateur) const;

protected:
  TCustomFormatSerialisation() = default;
};

class TFSTout : public TCustomFormatSerialisation {
  QL_CLASSE(TFSTout, TCustomFormatSerialisation)
public:
  static TypeClasseFormatSerialisation ClasseFormat();
  void Serialiser(IInterface* AObjet, IFormatter* AFormateur) const override;
  void Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const override;

protected:
  TFSTout() = default;
};

// Traces: never read back.
class TFSPourTrace : public TFSTout {
  QL_CLASSE(TFSPourTrace, TFSTout)
public:
  static TypeClasseFormatSerialisation ClasseFormat();
  void Serialiser(IInterface* AObjet, IFormatter* AFormateur) const override;
  void Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const override;

protected:
  TFSPourTrace() = default;
};

// The form the local update service expects.
class TFSSerialisationGeneriqueV1 : public TFSTout {
  QL_CLASSE(TFSSerialisationGeneriqueV1, TFSTout)
public:
  static TypeClasseFormatSerialisation ClasseFormat();
  void Serialiser(IInterface* AObjet, IFormatter* AFormateur) const override;
  void Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const override;

protected:
  TFSSerialisationGeneriqueV1() = default;
};

} // namespace Quorlin
