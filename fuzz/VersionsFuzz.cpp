// Feeds arbitrary bytes to the three version readers: the first byte chooses
// the text form, the compact binary form or the XML form, the rest is the
// input.  The errors the readers report are expected; a crash, a leak, an
// exception of another kind, or a version that does not survive being
// written and read back is a finding.
#include "foundation/Version.h"
#include "platform/rtl/Exception.h"
#include "platform/xml/DomXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

namespace {

void Verifier(bool ACondition) {
  if (!ACondition) std::abort();
}

void Texte(const uint8_t* AOctets, size_t ATaille) {
  String texte;
  for (size_t i = 0; i + 1 < ATaille; i += 2) texte.push_back(char16_t(AOctets[i] | AOctets[i + 1] << 8));
  TypeVersion v;
  if (!TypeVersion::TryDepuisChaine(texte, v)) {
    Verifier(v.EstVide());
    return;
  }
  TypeVersion relue;
  Verifier(TypeVersion::TryDepuisChaine(v.EnChaine(u"."), relue) && relue == v);
}

void Binaire(const uint8_t* AOctets, size_t ATaille) {
  TypeVersion v;
  try {
    v = TypeVersion::DepuisOctets(TBytes(AOctets, AOctets + ATaille));
  } catch (const Exception&) {
    return;
  }
  Verifier(TypeVersion::DepuisOctets(v.EnOctets()) == v);
}

void Xml(const uint8_t* AOctets, size_t ATaille) {
  TypeVersion v;
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisOctets(AOctets, ATaille);
    if (!document.Racine()) return;
    v.DeserialiserDepuisXml(document.Racine());
  } catch (const Exception&) {
    return;
  }
  TDocumentXml copie = TDocumentXml::DepuisTexte(u"<R/>");
  v.SerialiserDansXml(copie.Racine());
  TypeVersion relue;
  relue.DeserialiserDepuisXml(copie.Racine());
  Verifier(relue == v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  switch (AOctets[0] % 3) {
    case 0: Texte(AOctets + 1, ATaille - 1); break;
    case 1: Binaire(AOctets + 1, ATaille - 1); break;
    default: Xml(AOctets + 1, ATaille - 1); break;
  }
  return 0;
}
