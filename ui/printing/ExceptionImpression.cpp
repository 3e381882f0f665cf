/*
 * Sorts an error of a print run by its type and either shows its message, passes it over silently,
 * or reports it as not handled.
 */
#include "ui/printing/ExceptionImpression.h"

#include "application/MessageSimple.h"

namespace Quorlin {

bool TExceptionImpression::Traiter(const std::exception& E) {
  try {
    if (dynamic_cast<const EExceptionImpressionInterruption*>(&E)) return true;
    if (const auto* e = dynamic_cast<const EExceptionImpressionAucuneDonnee*>(&E)) {
      AfficherMessageInformationDetaille(e->Message(), String());
      return true;
    }
    if (const auto* e = dynamic_cast<const EExceptionImpressionImpossibleEspace*>(&E)) {
      String texte = Res(RS_EspaceTropRestreint);
      if (!e->Message().empty()) texte += u"\r\n" + e->Message();
      AfficherMessageInformationDetaille(texte, Res(RS_ImpressionImpossible));
      return true;
    }
    if (dynamic_cast<const EExceptionImpressionErreur*>(&E)) return true;
    // Must stay after the tests above: three of those types derive from this one, and would
    // otherwise be shown as plain messages, without the space texts or the silence they get there.
    if (const auto* e = dynamic_cast<const EExceptionImpressionAnnoncee*>(&E)) {
      AfficherMessageInformationDetaille(e->Message(), String());
      return true;
    }
  } catch (...) {
    // Showing a message must not raise out of the handler of another error.
  }
  return false;
}

} // namespace Quorlin
