// Feeds arbitrary bytes to the reading of the header that names the hosting
// console's administrator session, and to the masked description of a
// request's headers.  The first line of the input is the header's value (each
// byte one character, as the server reads it); the rest are "name:value"
// headers.  Findings: a crash, an identifier read from a text that does not
// write it, or a description that changes with a masked header's value.
#include "platform/rtl/Chaine.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Quorlin;

namespace {

String Latin1(std::string_view AOctets) {
  String r;
  for (char c : AOctets) r.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const std::string_view entree(reinterpret_cast<const char*>(AOctets), ATaille);
  const size_t finLigne = entree.find('\n');
  const String valeur = Latin1(entree.substr(0, finLigne));

  TGUID id;
  if (LireIdSessionAdministrateur(valeur, id)) {
    // Read only from its own text form, blanks and letter case aside.
    if (UpperCase(Trim(valeur)) != id.EnChaine()) std::abort();
  } else if (!id.EstVide()) {
    std::abort();
  }

  std::vector<TypeEnteteRequeteHttp> entetes, masques;
  entetes.push_back({NomEnteteIdSessionAdministrateur, valeur});
  std::string_view reste = finLigne == std::string_view::npos ? std::string_view() : entree.substr(finLigne + 1);
  while (!reste.empty()) {
    const size_t fin = reste.find('\n');
    const std::string_view ligne = reste.substr(0, fin);
    const size_t deuxPoints = ligne.find(':');
    entetes.push_back({Latin1(ligne.substr(0, deuxPoints)),
                       deuxPoints == std::string_view::npos ? String() : Latin1(ligne.substr(deuxPoints + 1))});
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
  }
  for (const TypeEnteteRequeteHttp& e : entetes) {
    masques.push_back(e);
    const String nom = Trim(e.Nom);
    for (const char16_t* secret : {u"Authorization", u"Cookie", u"Proxy-Authorization", NomEnteteIdSessionAdministrateur})
      if (SameText(nom, secret)) masques.back().Valeur = u"x";
  }
  if (DescriptionEntetesMasquee(entetes) != DescriptionEntetesMasquee(masques)) std::abort();
  return 0;
}
