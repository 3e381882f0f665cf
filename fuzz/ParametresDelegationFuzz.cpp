// Feeds arbitrary bytes to what the controller reads of delegation settings
// inside remote calls: the binary form of the settings (CAS, EduConnect,
// the common settings) and the XML record of CAS settings carried in it.
// Findings: a crash, a read past the input, or settings read back that do
// not write themselves to the same bytes twice.
#include "login/delegation/FabriqueDelegation.h"
#include "login/delegation/ParametresDelegationCas.h"
#include "fuzz/FormeBinaireFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Quorlin;
using FuzzFormeBinaire::EcrireFuzz;
using FuzzFormeBinaire::LireFuzz;

namespace {

// The factory as on the controller, so that EduConnect embeds CAS settings.
const bool GFabrique = [] {
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      TypeDelegationAuthentification::daCAS,
      TRef<IInstanciateurParametresDelegationAuthentification>(Nouveau<TInstanciateurParametresDelegationCas>(nullptr))
          .Get());
  TParametresCommunDelegationAuthentification::MetaInfoClasse();
  return true;
}();

String TexteCas(const TypeParamAuthCas& AParam) {
  TDocumentXml d = TDocumentXml::DepuisTexte(u"<Cas/>");
  AParam.SerialiserDansXml(d.Racine());
  return d.Racine().EnTexte();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const TBytes entree(AOctets, AOctets + ATaille);

  // The record alone, read from a document as the remote form carries it.
  {
    TDocumentXml d;
    try {
      d = TDocumentXml::DepuisOctets(entree);
    } catch (const Exception&) {
    }
    if (d && d.Racine()) {
      TypeParamAuthCas p;
      p.DeserialiserDepuisXml(d.Racine(), nullptr);
      const String premier = TexteCas(p);
      TypeParamAuthCas relu;
      relu.DeserialiserDepuisXml(TDocumentXml::DepuisTexte(premier).Racine(), nullptr);
      if (TexteCas(relu) != premier) std::abort();
    }
  }

  TRef<IInterface> lu;
  try {
    lu = LireFuzz(entree);
  } catch (const Exception&) {
    return 0;
  }
  if (!Supports<IParametresDelegationAuthentification>(lu) && !Supports<IParametresCommunDelegationAuthentification>(lu))
    return 0;
  const TBytes premiere = EcrireFuzz(lu.Get());
  TRef<IInterface> relu = LireFuzz(premiere);
  if (EcrireFuzz(relu.Get()) != premiere) std::abort();
  return 0;
}
