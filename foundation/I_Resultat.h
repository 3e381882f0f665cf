// Results of operations that can succeed, fail or be cancelled with
// explanations: a message, two flags and an ordered tree of sub-results.  An
// operation returns nil for plain success; the caller raises a result it
// receives through CreerException.
#pragma once

#include "platform/rtl/Exception.h"
#include "platform/rtl/Interface.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct IResultat;
using TTableauResultats = std::vector<TRef<IResultat>>;

struct IResultat : IInterface {
  QL_INTERFACE(IResultat, IInterface, "{AC15BF1D-9D54-4066-8558-52E28EF62EC8}")
  virtual String GetMessage() = 0;
  virtual bool EstErreur() = 0;
  virtual bool EstAnnulation() = 0;
  virtual int32_t NbSousResultats() = 0;
  // The direct sub-results in order (the same objects, not copies).
  virtual TTableauResultats SousResultats() = 0;
  // Every descendant, depth first, each before its own descendants; the
  // result itself is not included.
  virtual TTableauResultats TousLesResultats() = 0;
  // A new exception carrying this result, for the caller to raise
  // (Relancer): a cancellation's exception for a cancellation.
  virtual std::unique_ptr<Exception> CreerException() = 0;
  // Nil is ignored; the same result may be added several times.
  virtual void AjouterSousResultat(IResultat* AResultat) = 0;
  // Adds this result under AParent; a nil parent is ignored.
  virtual void AjouterDans(IResultat* AParent) = 0;
};

struct IResultatAvecTitre : IInterface {
  QL_INTERFACE(IResultatAvecTitre, IInterface, "{1EAFF3FC-B25F-42B0-81AA-AFA9D7773B01}")
  virtual String GetTitre() = 0;
};

// The message of AResultat followed, for each descendant in the order of
// TousLesResultats, by ASeparateur, its title and CR LF (with AAvecTitres, for
// results that have a title) and its message.  Empty for nil.
String TexteCompletResultat(IResultat* AResultat, bool AAvecTitres, const String& ASeparateur);

} // namespace Quorlin
