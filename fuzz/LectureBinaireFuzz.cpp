// Feeds arbitrary bytes to the binary reader.  The input is a sequence of
// operations: one byte chooses the read, the bytes that follow are its data.
// Errors the reader reports (Quorlin exceptions) are expected; anything else
// (a crash, a leak, an overlong allocation, std::bad_alloc) is a finding.
#include "serialisation/ExceptionSerialisable.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace QuorlinFuzz {
QL_ENUMERATION(TypeCouleur, coRouge, coVert, coBleu)
QL_ENUMERATION(TypeQuarante, q00, q01, q02, q03, q04, q05, q06, q07, q08, q09, q10, q11, q12, q13, q14, q15, q16,
               q17, q18, q19, q20, q21, q22, q23, q24, q25, q26, q27, q28, q29, q30, q31, q32, q33, q34, q35, q36,
               q37, q38, q39)
} // namespace QuorlinFuzz

using namespace Quorlin;
using namespace QuorlinFuzz;

namespace {

template <class T> void LireType(TBinaryFormatter& F, TypeOptionsFormateur AOptions = {}) {
  (void)F.MethodesParametrees()->Lire<T>(AOptions);
}

void LireUneOperation(TBinaryFormatter& F, uint8_t AOperation) {
  const TypeOptionsFormateur parNom{TypeOptionFormateur::ofParNom};
  const TypeOptionsFormateur tolerante{TypeOptionFormateur::ofLectureTolerante};
  switch (AOperation % 24) {
    case 0: {
      std::unique_ptr<TObjet, void (*)(TObjet*)> objet(F.LireObjet(TFSTout::ClasseFormat()), &LibererObjet);
      break;
    }
    case 1: F.LireString(); break;
    case 2: F.LireBytes(); break;
    case 3: F.LireTableauEntiers(); break;
    case 4: F.LireTableauCardinaux(); break;
    case 5: LireType<std::vector<std::vector<int32_t>>>(F); break;
    case 6: LireType<std::vector<String>>(F); break;
    case 7: LireType<TEnsemble<TypeQuarante>>(F); break;
    case 8: LireType<TEnsemble<TypeQuarante>>(F, tolerante); break;
    case 9: LireType<TypeCouleur>(F); break;
    case 10: LireType<TypeCouleur>(F, tolerante); break;
    case 11: LireType<std::vector<TypeCouleur>>(F, parNom); break;
    case 12: LireType<std::vector<TEnsemble<TypeCouleur>>>(F, parNom); break;
    case 13: {
      TBytesStream cible;
      F.LireFlux(&cible);
      break;
    }
    case 14: F.LireSiChaine(u"abc"); break;
    case 15: F.LireSiInteger(7); break;
    case 16: F.LireSiOctets({1, 2, 3}); break;
    case 17: F.LireGUID(); break;
    case 18: F.LireDouble(); F.LireDateTime(false); F.LireSingle(); break;
    case 19: F.LireChar(); F.LireWord(); F.LireSmallInt(); F.LireShortInt(); F.LireBoolean(); break;
    case 20: F.LireInt64(); F.LireUInt64(); F.LireCardinal(); break;
    case 21: LireType<std::vector<double>>(F); break;
    case 22: F.LireClasse(); break;
    case 23: LireType<TBytes>(F); break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  // The serialisable exceptions must be known by name, as on the receiving
  // side of a remote call.
  static const bool declarees = [] {
    EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisable>();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisableAvecTitre>();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionRendueSerialisable>();
    return true;
  }();
  (void)declarees;

  TBytesStream flux(TBytes(AData, AData + ATaille));
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  try {
    while (flux.Position() < flux.Size()) LireUneOperation(*f, f->LireByte());
  } catch (const Exception&) {
    // A refused input: the reader's normal answer.
  }
  return 0;
}
