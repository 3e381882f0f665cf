// Errors of a print run, and how each is put before the user.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

QL_RESSOURCE(ExceptionImpression, RS_AucuneDonneeAImprimer, u"Aucune donnée à imprimer !")
QL_RESSOURCE(ExceptionImpression, RS_EspaceTropRestreint, u"Espace trop restreint sur la page.")
QL_RESSOURCE(ExceptionImpression, RS_ImpressionImpossible, u"Impression impossible !")

// Silent abandon of a print.
QL_EXCEPTION(EAbortImpression, EAbort)
QL_EXCEPTION(EExceptionImpression, Exception)
// The user interrupted the print.
QL_EXCEPTION(EExceptionImpressionInterruption, EExceptionImpression)
// Its message is meant for the user.
QL_EXCEPTION(EExceptionImpressionAnnoncee, EExceptionImpression)
QL_EXCEPTION(EExceptionImpressionImpossibleEspace, EExceptionImpressionAnnoncee)
// An error of one printable's block, which the engine passes over.
QL_EXCEPTION(EExceptionImpressionErreur, EExceptionImpressionAnnoncee)

class EExceptionImpressionAucuneDonnee : public EExceptionImpressionAnnoncee {
  QL_CLASSE(EExceptionImpressionAucuneDonnee, EExceptionImpressionAnnoncee)
public:
  EExceptionImpressionAucuneDonnee() : EExceptionImpressionAnnoncee(Res(RS_AucuneDonneeAImprimer)) {}
  ::Quorlin::Exception* Cloner() const override { return new EExceptionImpressionAucuneDonnee(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

class TExceptionImpression {
public:
  TExceptionImpression() = delete;
  // True when the exception was handled (shown, or deliberately silent);
  // never raises.
  static bool Traiter(const std::exception& E);
};

} // namespace Quorlin
