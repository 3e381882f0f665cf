// The text source of imports over any bytes: byte-order marks or none,
// quotes, separators, line ends; every column read into a text field.
#include "console/import/ImportExportTxt.h"
#include "console/import/ChampsImportStandards.h"

#include "platform/rtl/Flux.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace Quorlin;

// Two bytes set the options and the rest is the text; up to 64 source columns are tied to string
// fields, then tuples are read until none is left. Nothing is caught, so an exception from the
// reader stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize < 2) return 0;
  static const char16_t Separateurs[] = {u';', u',', u'\t', u' ', u'"', u'|'};
  const char16_t separateur = Separateurs[AData[0] % std::size(Separateurs)];
  // This byte serves twice: 0x82 gives 2 here from its low bits, and a tuple limit of 10 below
  // from its top bit.
  const int32_t entetes = AData[1] % 4;
  TBytesStream flux(TBytes(AData + 2, AData + ASize));
  TSourceImportTxt source(&flux, separateur, entetes, nullptr, nullptr);
  source.FNbMaxTuples = (AData[1] & 0x80) ? 10 : -1;
  TCorrespondanceImport* corresp = nullptr;
  source.InitialiserCorrespondance(corresp);
  std::unique_ptr<TCorrespondanceImport> garde(corresp);
  // corresp may still be null here; garde then owns the replacement.
  if (!corresp) corresp = new TCorrespondanceImport(true), garde.reset(corresp);
  std::vector<std::unique_ptr<TChampImportString>> champs;
  for (int32_t i = 0; i < corresp->GetNombre() && i < 64; ++i) {
    champs.push_back(std::make_unique<TChampImportString>(corresp->GetNomSource(i), false, 20));
    // Associer gets a raw pointer, so champs must hold the field throughout the reading loop.
    corresp->Associer(corresp->GetNomSource(i), champs.back().get());
  }
  source.Debut();
  while (source.Suivant()) {
    std::vector<String> valeurs;
    char16_t sep;
    source.GetValeursTuple(valeurs, sep);
    for (auto& c : champs) c->InitialiserValeur();
    source.ImporterTuple(corresp);
  }
  source.Fin();
  return 0;
}
