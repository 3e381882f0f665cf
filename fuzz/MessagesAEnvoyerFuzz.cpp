// Feeds arbitrary bytes, as UTF-8, to the text form of a recipient's stored
// messages.  Reading either fails with an exception of the system or gives a
// list whose text form reads back to the same text.  A crash, a leak, an
// escaping foreign exception or a text that does not come back is a finding.
#include "operations/messages/ListeMessagesParDestinataire.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte = Utf8VersChaine(std::string(reinterpret_cast<const char*>(AOctets), ATaille));
  TRef<TListeMessagesParDestinataire> liste = Nouveau<TListeMessagesParDestinataire>();
  try {
    liste->DepuisTexte(texte);
  } catch (const Exception&) {
    return 0;
  }
  const String ecrit = liste->EnTexte();
  TRef<TListeMessagesParDestinataire> relue = Nouveau<TListeMessagesParDestinataire>();
  relue->DepuisTexte(ecrit);
  if (relue->EnTexte() != ecrit) std::abort();
  return 0;
}
