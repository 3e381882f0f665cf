// Feeds arbitrary text to the reader of the update service's journal, as if
// the service had answered it: every entry that names an event is read and
// asked for its line.  Refusals are exceptions of the system; a crash, a
// leak or any other escaping exception is a finding.  A written event must
// read back to the same line.
#include "common/foundation/FSSerialisationXml.h"
#include "operations/update/EvenementsSvcMaj.h"
#include "platform/rtl/Chaine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TDocumentXml document;
  try {
    document = DocumentJournalSvcMaj(texte);
  } catch (const Exception&) {
    return 0;
  }
  for (const TNoeudXml& element : ElementsEvenementsSvcMaj(document)) {
    TRef<IEvenementJournal> evenement;
    String ligne;
    try {
      evenement = LireEvenementSvcMaj(element);
      if (!evenement) continue;
      ligne = evenement->GetTexteJournal();
    } catch (const Exception&) {
      continue;
    }
    TDocumentXml copie = TDocumentXml::DepuisTexte(u"<E/>");
    TFSSerialisationXml::SerialiserDansXml(copie.Racine(), evenement.Get());
    TRef<IEvenementJournal> relu = LireEvenementSvcMaj(copie.Racine());
    if (!relu || relu->GetTexteJournal() != ligne) std::abort();
  }
  return 0;
}
