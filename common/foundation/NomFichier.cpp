#include "common/foundation/NomFichier.h"

#include "foundation/Chaine.h"

namespace Quorlin {

String NettoyerNomFichier(StringView ANom) {
  const String ascii = SupprimerAccents(DevelopperLigatures(ANom));
  static constexpr StringView cInterdits = u"?*,\"~/\\<>:|";
  String nom;
  for (char16_t c : ascii) {
    // Anything without an ASCII form would become "?", which goes too.
    if (c >= 0x80 || cInterdits.find(c) != StringView::npos) continue;
    nom += c;
  }
  return nom;
}

} // namespace Quorlin
