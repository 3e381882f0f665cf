// Collecting child errors under a parent error created on first need:
//
//   TRef<IErreur> erreur;
//   ...
//   catch (const Exception& e) {
//     AjouterResultatFille(ResultatDeException(e), erreur, u"Erreur de lecture donnees");
//   }
//   ...
//   if (erreur) erreur->CreerException()->Relancer();
#pragma once

#include "foundation/I_Erreur.h"
#include "platform/rtl/Format.h"

#include <initializer_list>

namespace Quorlin {

// Each does nothing for a nil child (the parent is not created then).
// Otherwise a nil AErreur becomes a new error with the message (the format is
// applied only then), and the child is added under it.
void AjouterResultatFille(IResultat* AResultat, TRef<IErreur>& AErreur, const String& AMessage);
void AjouterResultatFilleFmt(IResultat* AResultat, TRef<IErreur>& AErreur, const String& AFormat,
                             std::initializer_list<TArgFormat> AArgs);
// The child is any interface converted to IResultat: EInvalidCast when it is
// not a result (the parent may already have been created then).
void AjouterErreurFille(IInterface* AErreurFille, TRef<IErreur>& AErreur, const String& AMessage);
void AjouterErreurFilleFmt(IInterface* AErreurFille, TRef<IErreur>& AErreur, const String& AFormat,
                           std::initializer_list<TArgFormat> AArgs);

template <class I> void AjouterResultatFille(const TRef<I>& AResultat, TRef<IErreur>& AErreur, const String& AMessage) {
  AjouterResultatFille(static_cast<IResultat*>(AResultat.Get()), AErreur, AMessage);
}

} // namespace Quorlin
