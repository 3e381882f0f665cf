// Feeds arbitrary bytes to the console's reading of the delegation records
// the controller sends, and to the reading of the authentication step's
// answer.  Findings: a crash, a read past the input, or a record read back
// that does not write itself to the same bytes twice.
#include "fuzz/FormeBinaireFuzz.h"
#include "sessions/delegation/DelegationAuthentificationAS.h"
#include "sessions/delegation/ServicesASAuthentification.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Quorlin;
using FuzzFormeBinaire::EcrireFuzz;
using FuzzFormeBinaire::LireFuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const TBytes entree(AOctets, AOctets + ATaille);

  TypeReponseAuthentificationASUtilisateur reponse;
  if (TypeReponseAuthentificationASUtilisateur::DepuisOctets(entree, reponse) && reponse.EnOctets() != entree)
    std::abort();

  TRef<IInterface> lu;
  try {
    lu = LireFuzz(entree);
  } catch (const Exception&) {
    return 0;
  }
  if (!Supports<IDelegationAuthentificationAS>(lu) && !Supports<IParametresASDelegation>(lu)) return 0;
  const TBytes premiere = EcrireFuzz(lu.Get());
  TRef<IInterface> relu = LireFuzz(premiere);
  if (EcrireFuzz(relu.Get()) != premiere) std::abort();
  return 0;
}
