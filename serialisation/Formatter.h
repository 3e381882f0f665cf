// The one abstraction through which every serialiser writes and reads: a
// formatter bound to a stream and a text encoding, with one write/read pair
// per value kind.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"
#include "serialisation/FormatSerialisation.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TStream;
class TEncoding;
class TClasse;
class TObjet;
struct IContexteSerialisation;

QL_ENUMERATION(TypeOptionFormateur, ofParNom, ofLectureTolerante)
// One byte on the wire of the original layout; only the first two bits are used.
using TypeOptionsFormateur = TEnsemble<TypeOptionFormateur>;

// Typed writes and reads of values whose type is known where they are called
// (enumerations, sets, records).
class TMethodesParametreesFormateur {
public:
  virtual ~TMethodesParametreesFormateur() = default;
  virtual void Ecrire(const void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) = 0;
  virtual void Lire(void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) = 0;

  template <class T> void Ecrire(const T& AValeur, TypeOptionsFormateur AOptions = {}) {
    Ecrire(static_cast<const void*>(&AValeur), AOptions, InfoType<T>());
  }
  template <class T> T Lire(TypeOptionsFormateur AOptions = {}) {
    T valeur{};
    Lire(static_cast<void*>(&valeur), AOptions, InfoType<T>());
    return valeur;
  }
};

struct IFormatter : IInterface {
  QL_INTERFACE(IFormatter, IInterface, "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}")
  virtual TStream* Flux() = 0;
  // Owned by the formatter; valid while it exists.
  virtual TMethodesParametreesFormateur* MethodesParametrees() = 0;
  virtual TEncoding* Encodage() = 0;
  virtual void SetEncodage(TEncoding* AEncodage) = 0;
  virtual TRef<IContexteSerialisation> Contexte() = 0;
  virtual void SetContexte(IContexteSerialisation* AContexte) = 0;
  virtual void EcrireBoolean(bool AValeur) = 0;
  virtual bool LireBoolean() = 0;
  virtual void EcrireShortInt(int8_t AValeur) = 0;
  virtual int8_t LireShortInt() = 0;
  virtual void EcrireSmallInt(int16_t AValeur) = 0;
  virtual int16_t LireSmallInt() = 0;
  virtual void EcrireInt32(int32_t AValeur) = 0;
  virtual int32_t LireInt32() = 0;
  virtual void EcrireInt64(int64_t AValeur) = 0;
  virtual int64_t LireInt64() = 0;
  virtual void EcrireInteger(int32_t AValeur) = 0;
  virtual int32_t LireInteger() = 0;
  virtual void EcrireByte(uint8_t AValeur) = 0;
  virtual uint8_t LireByte() = 0;
  virtual void EcrireWord(uint16_t AValeur) = 0;
  virtual uint16_t LireWord() = 0;
  virtual void EcrireUInt32(uint32_t AValeur) = 0;
  virtual uint32_t LireUInt32() = 0;
  virtual void EcrireUInt64(uint64_t AValeur) = 0;
  virtual uint64_t LireUInt64() = 0;
  virtual void EcrireCardinal(uint32_t AValeur) = 0;
  virtual uint32_t LireCardinal() = 0;
  virtual void EcrireSingle(float AValeur) = 0;
  virtual float LireSingle() = 0;
  virtual void EcrireDouble(double AValeur) = 0;
  virtual double LireDouble() = 0;
  // AUTC: the value is already UTC (on reading: return it in UTC).
  virtual void EcrireDateTime(TDateTime AValeur, bool AUTC) = 0;
  virtual TDateTime LireDateTime(bool AUTC) = 0;
  virtual void EcrireChar(char16_t AValeur) = 0;
  virtual char16_t LireChar() = 0;
  virtual void EcrireString(const String& AValeur) = 0;
  virtual String LireString() = 0;
  virtual void EcrireClasse(const TClasse* AClasse) = 0;
  virtual const TClasse* LireClasse() = 0;
  virtual void EcrireGUID(const TGUID& AValeur) = 0;
  virtual TGUID LireGUID() = 0;
  virtual void EcrireBytes(const TBytes& AValeur) = 0;
  virtual TBytes LireBytes() = 0;
  virtual void EcrireTableauEntiers(const std::vector<int32_t>& AValeur) = 0;
  virtual std::vector<int32_t> LireTableauEntiers() = 0;
  virtual void EcrireTableauCardinaux(const std::vector<uint32_t>& AValeur) = 0;
  virtual std::vector<uint32_t> LireTableauCardinaux() = 0;
  virtual void EcrireBloc(const void* ABuffer, uint32_t ATaille) = 0;
  virtual void LireBloc(void* ABuffer, uint32_t ATaille) = 0;
  virtual void EcrireDebutElement(const String& ANom) = 0;
  virtual void LireDebutElement(const String& ANom) = 0;
  virtual void EcrireFinElement() = 0;
  virtual void LireFinElement() = 0;
  // AObjet may be nil: written as the name "NIL".
  virtual void EcrireObjet(IInterface* AObjet, TypeClasseFormatSerialisation AFormat) = 0;
  virtual TRef<IInterface> LireInterface(TypeClasseFormatSerialisation AFormat) = 0;
  // Any object (an exception among them) that implements IInterface; nil allowed.
  virtual void EcrireException(TObjet* AException, TypeClasseFormatSerialisation AFormat) = 0;
  // A new object owned by the caller (LibererObjet), nil for "NIL".  An
  // exception read this way is raised by the caller with its Relancer.
  virtual TObjet* LireObjet(TypeClasseFormatSerialisation AFormat) = 0;
  virtual void Reserver(int64_t ATaille) = 0;
};

} // namespace Quorlin
