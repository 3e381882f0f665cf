#include "serialisation/FormatSerialisation.h"

#include "serialisation/MetaInfo.h"

namespace Quorlin {

void TCustomFormatSerialisation::SerialiserObjet(TObjet* AObjet, IFormatter* AFormateur) const {
  if (IInterface* i = InterfaceDeObjet(AObjet)) Serialiser(i, AFormateur);
}

void TCustomFormatSerialisation::DeserialiserObjet(TObjet* AObjet, IFormatter* AFormateur) const {
  if (IInterface* i = InterfaceDeObjet(AObjet)) Deserialiser(i, AFormateur);
}

// Each fallback passes `this` on, so that nested objects keep the format the
// call came through.

TypeClasseFormatSerialisation TFSTout::ClasseFormat() {
  static const TFSTout instance;
  return &instance;
}

void TFSTout::Serialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSTout>(AObjet)) fs->Serialiser(AFormateur, this);
}

void TFSTout::Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSTout>(AObjet)) fs->Deserialiser(AFormateur, this);
}

TypeClasseFormatSerialisation TFSPourTrace::ClasseFormat() {
  static const TFSPourTrace instance;
  return &instance;
}

void TFSPourTrace::Serialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSPourTrace>(AObjet)) fs->SerialiserPourTrace(AFormateur, this);
  else TFSTout::Serialiser(AObjet, AFormateur);
}

void TFSPourTrace::Deserialiser(IInterface*, IFormatter*) const {}

TypeClasseFormatSerialisation TFSSerialisationGeneriqueV1::ClasseFormat() {
  static const TFSSerialisationGeneriqueV1 instance;
  return &instance;
}

void TFSSerialisationGeneriqueV1::Serialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSSerialisationGeneriqueV1>(AObjet)) fs->SerialiserV1(AFormateur, this);
  else TFSTout::Serialiser(AObjet, AFormateur);
}

void TFSSerialisationGeneriqueV1::Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSSerialisationGeneriqueV1>(AObjet)) fs->DeserialiserV1(AFormateur, this);
  else TFSTout::Deserialiser(AObjet, AFormateur);
}

namespace {
template <class I> void DeclarerInterface() { TSingletonMetaInfo::GetMetaInfo(I::IID, I::NomInterface); }

[[maybe_unused]] const bool GInterfacesDeclarees = [] {
  DeclarerInterface<IFSTout>();
  DeclarerInterface<IFSPourTrace>();
  DeclarerInterface<IFSSerialisationGeneriqueV1>();
  DeclarerInterface<IFSSerialisationGeneriqueV1SousParametre>();
  return true;
}();
} // namespace

} // namespace Quorlin
