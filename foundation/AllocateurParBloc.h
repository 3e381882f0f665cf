// Fixed-size elements carved from blocks that grow by half at each new block,
// with a free list for reuse: millions of small records cost one heap
// allocation per block.  TAllocateurRawObjects builds objects of one class in
// such elements.  No checks: giving back an element twice, or one that came
// from another allocator, corrupts the free list.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace Quorlin {

QL_RESSOURCE(AllocateurParBloc, RS_ChampApresAllocation,
             u"Erreur interne : un champ ne peut plus être ajouté aux éléments d'un allocateur déjà utilisé.")

// Header at the start of each block, followed by the elements.
struct TypeBlocMemoire {
  uint8_t* Adresse;                 // first element
  int32_t NbElems;
  TypeBlocMemoire* BlocPrecedent;  // nullptr for the first block
};
using TypePtrBlocMemoire = TypeBlocMemoire*;

class TAllocateurParBloc : public TObjet {
  QL_CLASSE(TAllocateurParBloc, TObjet)
public:
  TAllocateurParBloc(uint32_t ATailleElement, int32_t ATailleBlocInitial);
  ~TAllocateurParBloc() override;
  TAllocateurParBloc(const TAllocateurParBloc&) = delete;
  TAllocateurParBloc& operator=(const TAllocateurParBloc&) = delete;

  // Grows the element by ATaille bytes (before the first allocation); the
  // offset of the new field.
  uint32_t AjouterChamp(uint32_t ATaille);
  // An element, 8-byte aligned, its content left as it was.
  void* Allouer();
  void Liberer(void* AElement);
  // The next ANombre elements handed out come from blocks already there:
  // for a known count (a table read back), one block instead of a growing
  // series, each first touch of a fresh page being costly.  What is left of
  // the current block stays for reuse.  Only advice: a block the system
  // refuses is taken later, as usual.
  void Reserver(int32_t ANombre);
  // Gives every block back to the heap; derived classes that override it
  // must call it from their own destructor too.
  virtual void Clear();

  int32_t Count() const { return FNbElemsAlloues; }
  uint32_t TailleElement() const { return FTailleBloc; }

protected:
  // The owner word of an element: the allocator while the element is handed
  // out, nullptr once given back.
  void NouveauBloc(int32_t ANbElems);

  void* Owner(const void* AElement) const {
    void* p;
    std::memcpy(&p, static_cast<const uint8_t*>(AElement) + FOffsetOwner, sizeof p);
    return p;
  }

  TypeBlocMemoire* FDernierBloc = nullptr;
  int32_t FNbElemsAlloues = 0;
  uint32_t FTailleBloc;
  uint32_t FOffsetOwner = 0;
  int32_t FNbElementsProchaineAlloc;
  int32_t FNbElemsAvantNouvelleAlloc = 0;
  uint8_t* FAddrRecyclage = nullptr;
  uint8_t* FAddrElementLibre = nullptr;
  // Element whose object is being destroyed: given back from its own
  // destructor, it joins the free list only once every base destructor has
  // run, since those may still write into its first bytes.
  uint8_t* FElementEnDestruction = nullptr;
  bool FRenduEnDestruction = false;
};

// How objects of one class are built and destroyed in place: the class
// reference plus what C++ needs to stand in for the run time's raw instance
// operations.
struct TypeClasseObjetsBruts {
  const TClasse* Classe;
  uint32_t TailleInstance;
  // The default constructor in place.  C++ forgets whatever the storage held
  // before a constructor runs, so classes held here initialise their members
  // themselves instead of counting on a zero fill.
  TObjet* (*Initialiser)(void* AElement);
  // The object living in an element.
  TObjet* (*Objet)(void* AElement);
  bool NettoyageNecessaire;  // members to finalise (strings, interfaces…)
};

template <class T> const TypeClasseObjetsBruts& ClasseObjetsBruts() {
  static_assert(std::is_base_of_v<TObjet, T>);
  static_assert(alignof(T) <= 8, "elements are only 8-byte aligned");
  static const TypeClasseObjetsBruts c{
      &T::Classe(), static_cast<uint32_t>(sizeof(T)),
      [](void* AElement) -> TObjet* { return new (AElement) T(); },
      [](void* AElement) -> TObjet* { return static_cast<T*>(AElement); },
      !std::is_trivially_destructible_v<T>};
  return c;
}

// Objects built in the allocator's elements instead of the general heap.  An
// object is destroyed in place (C++ finalises members only through the
// destructor, so both kinds of release run it); its destructor may give the
// element back itself with Liberer, which the allocator then does not repeat.
// Classes held here must never delete themselves (no freeing on the last
// interface release).
class TAllocateurRawObjects : public TAllocateurParBloc {
  QL_CLASSE(TAllocateurRawObjects, TAllocateurParBloc)
public:
  TAllocateurRawObjects(const TypeClasseObjetsBruts& AClass, int32_t ATailleBlocInitial,
                        bool ADestructeurNecessaire);
  ~TAllocateurRawObjects() override;

  void Clear() override;
  virtual void DetruireObjet(TObjet* AObjet);
  virtual TObjet* AllouerObjet();
  void DetruireTousLesObjets();

  const TClasse& ClasseObjets() const { return *FClass->Classe; }

private:
  void Detruire(TObjet* AObjet, void* AElement);

  const TypeClasseObjetsBruts* FClass;
  bool FDestructeurNecessaire;
  bool FCleanupNecessaire;
};

} // namespace Quorlin
