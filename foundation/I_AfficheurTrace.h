// A display of traces: verification results kept under a key, and lines of
// text.  Optional everywhere it is taken.
#pragma once

#include "foundation/I_Resultat.h"

namespace Quorlin {

struct IAfficheurTrace : IInterface {
  QL_INTERFACE(IAfficheurTrace, IInterface, "{AEF44BCD-AD98-4D93-847E-286E926C3E11}")
  virtual void Vider() = 0;
  // Shows a result under ACle, replacing what was shown there.
  virtual void Afficher(const String& ATitre, IResultat* AResultat, const String& ACle, bool AVisible,
                        bool APeriodique) = 0;
  virtual void Retirer(const String& ACle) = 0;
  virtual void Tracer(const String& ACategorie, const String& ATexte, int32_t ANiveau) = 0;
  virtual void TracerResultat(const String& ACategorie, IResultat* AResultat, int32_t ANiveau) = 0;
};

} // namespace Quorlin
