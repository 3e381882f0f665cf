// Removal of a child whose nodes are freed at once.
//
// RetirerFils keeps what it removes allocated as long as the document, since
// a handle may still point into it: a document that lives as long as the
// program and keeps giving children up (a journal that moves its oldest
// entries out) would grow without end.  SupprimerFilsXml frees the child and
// its whole subtree now; the caller vouches that no handle into that subtree
// is used afterwards (such handles may still be destroyed).  Namespace
// declarations made inside the subtree stay allocated with the document: a
// node taken out of the subtree earlier may still use them.
#pragma once

#include "platform/xml/DomXml.h"

namespace Quorlin {

// EDomXml when AFils is not a child of AParent (an attribute never is).
void SupprimerFilsXml(const TNoeudXml& AParent, const TNoeudXml& AFils);

} // namespace Quorlin
