/*
 * Keeps a doubly linked list of the live TCrochetsObjet, joined at the tail by the constructor and
 * left by the destructor, and walks it from the head to read each hook's state; one mutex guards
 * all three.
 */
#include "ui/base/CrochetsObjets.h"

#include <mutex>

namespace Quorlin {

namespace {

// The objects alive, linked through themselves: making one costs a link.
std::mutex GVerrou;
TCrochetsObjet* GPremier = nullptr;
TCrochetsObjet* GDernier = nullptr;

} // namespace

TCrochetsObjet::TCrochetsObjet(const char* AClasse, std::vector<TCrochet> ACrochets)
    : FClasse(AClasse), FCrochets(std::move(ACrochets)) {
  std::lock_guard<std::mutex> verrou(GVerrou);
  FPrecedent = GDernier;
  if (GDernier) GDernier->FSuivant = this;
  else GPremier = this;
  GDernier = this;
}

TCrochetsObjet::~TCrochetsObjet() {
  std::lock_guard<std::mutex> verrou(GVerrou);
  if (FPrecedent) FPrecedent->FSuivant = FSuivant;
  else GPremier = FSuivant;
  if (FSuivant) FSuivant->FPrecedent = FPrecedent;
  else GDernier = FPrecedent;
}

std::vector<TEtatCrochetObjet> CrochetsObjetsVivants() {
  std::vector<TEtatCrochetObjet> etats;
  // The predicates run under this lock, so none may make or destroy a TCrochetsObjet: the mutex is
  // not recursive.
  std::lock_guard<std::mutex> verrou(GVerrou);
  for (const TCrochetsObjet* o = GPremier; o; o = o->FSuivant)
    for (const TCrochetsObjet::TCrochet& c : o->FCrochets)
      etats.push_back({o->FClasse, c.Nom, c.EstDefini && c.EstDefini()});
  return etats;
}

} // namespace Quorlin
