#include "foundation/AllocateurParBloc.h"

#include "platform/rtl/Exception.h"
#include "platform/systeme/GrandesZones.h"

#include <algorithm>
#include <climits>

namespace Quorlin {

namespace {
constexpr uint32_t ArrondiA8(uint64_t ATaille) {
  return static_cast<uint32_t>((ATaille + 7) & ~uint64_t(7));
}

// Bytes of a block, header included.  Large blocks come from their own zone
// of memory; the element size never changes once a block exists, so the size
// is found again when the block goes.
size_t TailleBlocMemoireAllocateur(uint32_t ATailleElement, int32_t ANbElems) {
  return sizeof(TypeBlocMemoire) + size_t(ATailleElement) * size_t(ANbElems);
}
} // namespace

TAllocateurParBloc::TAllocateurParBloc(uint32_t ATailleElement, int32_t ATailleBlocInitial)
    // Every element must hold the free-list link; every block at least one element.
    : FTailleBloc(std::max<uint32_t>(8, ArrondiA8(ATailleElement))),
      FNbElementsProchaineAlloc(std::max<int32_t>(1, ATailleBlocInitial)) {}

TAllocateurParBloc::~TAllocateurParBloc() { TAllocateurParBloc::Clear(); }

uint32_t TAllocateurParBloc::AjouterChamp(uint32_t ATaille) {
  // Elements already carved have the former size.
  if (FDernierBloc) throw EInvalidOperation(Res(RS_ChampApresAllocation));
  uint32_t offset = FTailleBloc;
  FTailleBloc = ArrondiA8(uint64_t(FTailleBloc) + ATaille);
  return offset;
}

void* TAllocateurParBloc::Allouer() {
  uint8_t* element;
  if (FAddrRecyclage) {
    element = FAddrRecyclage;
    std::memcpy(&FAddrRecyclage, element, sizeof FAddrRecyclage);
  } else {
    if (FNbElemsAvantNouvelleAlloc == 0) NouveauBloc(FNbElementsProchaineAlloc);
    element = FAddrElementLibre;
    FAddrElementLibre += FTailleBloc;
    --FNbElemsAvantNouvelleAlloc;
  }
  ++FNbElemsAlloues;
  if (FOffsetOwner > 0) {
    void* moi = this;
    std::memcpy(element + FOffsetOwner, &moi, sizeof moi);
  }
  return element;
}

void TAllocateurParBloc::NouveauBloc(int32_t ANbElems) {
  const size_t taille = TailleBlocMemoireAllocateur(FTailleBloc, ANbElems);
  void* memoire = taille >= cTailleGrandeZone ? AllouerGrandeZone(taille) : ::operator new(taille);
  auto* bloc = new (memoire) TypeBlocMemoire{static_cast<uint8_t*>(memoire) + sizeof(TypeBlocMemoire), ANbElems,
                                              FDernierBloc};
  FDernierBloc = bloc;
  FAddrElementLibre = bloc->Adresse;
  FNbElemsAvantNouvelleAlloc = ANbElems;
  FNbElementsProchaineAlloc = static_cast<int32_t>(
      std::min<int64_t>(INT32_MAX, std::max<int64_t>(FNbElementsProchaineAlloc, int64_t(ANbElems) + ANbElems / 2 + 1)));
}

void TAllocateurParBloc::Reserver(int32_t ANombre) {
  if (ANombre <= FNbElemsAvantNouvelleAlloc) return;
  // The block is sized for the whole count; the uncarved rest of the current
  // block joins the free list, so that every element of a block but the last
  // is carved, as the walk over live objects expects.
  const int32_t n = std::max(ANombre, FNbElementsProchaineAlloc);
  TypeBlocMemoire* const ancien = FDernierBloc;
  uint8_t* const reste = FAddrElementLibre;
  const int32_t nbReste = FNbElemsAvantNouvelleAlloc;
  try {
    NouveauBloc(n);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (!ancien) return;
  for (int32_t i = 0; i < nbReste; ++i) {
    uint8_t* element = reste + size_t(i) * FTailleBloc;
    if (FOffsetOwner > 0) std::memset(element + FOffsetOwner, 0, sizeof(void*));
    std::memcpy(element, &FAddrRecyclage, sizeof FAddrRecyclage);
    FAddrRecyclage = element;
  }
}

void TAllocateurParBloc::Liberer(void* AElement) {
  auto* element = static_cast<uint8_t*>(AElement);
  if (FOffsetOwner > 0) {
    void* aucun = nullptr;
    std::memcpy(element + FOffsetOwner, &aucun, sizeof aucun);
  }
  if (element == FElementEnDestruction) {
    FRenduEnDestruction = true;
    return;
  }
  std::memcpy(element, &FAddrRecyclage, sizeof FAddrRecyclage);
  FAddrRecyclage = element;
  --FNbElemsAlloues;
}

void TAllocateurParBloc::Clear() {
  TypeBlocMemoire* bloc = FDernierBloc;
  while (bloc) {
    TypeBlocMemoire* precedent = bloc->BlocPrecedent;
    if (!precedent) FNbElementsProchaineAlloc = bloc->NbElems;  // the first block's size
    const size_t taille = TailleBlocMemoireAllocateur(FTailleBloc, bloc->NbElems);
    bloc->~TypeBlocMemoire();
    if (taille >= cTailleGrandeZone)
      LibererGrandeZone(bloc, taille);
    else
      ::operator delete(bloc);
    bloc = precedent;
  }
  FDernierBloc = nullptr;
  FAddrRecyclage = nullptr;
  FAddrElementLibre = nullptr;
  FNbElemsAvantNouvelleAlloc = 0;
  // The elements are gone with their blocks.
  FNbElemsAlloues = 0;
}

TAllocateurRawObjects::TAllocateurRawObjects(const TypeClasseObjetsBruts& AClass, int32_t ATailleBlocInitial,
                                             bool ADestructeurNecessaire)
    : TAllocateurParBloc(AClass.TailleInstance, ATailleBlocInitial),
      FClass(&AClass),
      FDestructeurNecessaire(ADestructeurNecessaire),
      FCleanupNecessaire(AClass.NettoyageNecessaire) {
  // The owner word tells live objects from given-back elements.
  if ((FDestructeurNecessaire || FCleanupNecessaire) && FOffsetOwner == 0) FOffsetOwner = AjouterChamp(8);
}

TAllocateurRawObjects::~TAllocateurRawObjects() { TAllocateurRawObjects::Clear(); }

void TAllocateurRawObjects::Clear() {
  if (FNbElemsAlloues > 0 && (FDestructeurNecessaire || FCleanupNecessaire)) DetruireTousLesObjets();
  TAllocateurParBloc::Clear();
}

TObjet* TAllocateurRawObjects::AllouerObjet() {
  void* element = Allouer();
  try {
    return FClass->Initialiser(element);
  } catch (...) {
    Liberer(element);
    throw;
  }
}

void TAllocateurRawObjects::Detruire(TObjet* AObjet, void* AElement) {
  if (FDestructeurNecessaire || FCleanupNecessaire) {
    // The destructor may give the element back itself; the free-list link is
    // written only after the whole destructor chain has run.
    uint8_t* const precedent = FElementEnDestruction;
    const bool renduPrecedent = FRenduEnDestruction;
    FElementEnDestruction = static_cast<uint8_t*>(AElement);
    FRenduEnDestruction = false;
    AObjet->~TObjet();
    const bool aRendre = FRenduEnDestruction || Owner(AElement);
    FElementEnDestruction = precedent;
    FRenduEnDestruction = renduPrecedent;
    if (aRendre) Liberer(AElement);
  } else {
    Liberer(AElement);
  }
}

void TAllocateurRawObjects::DetruireObjet(TObjet* AObjet) {
  if (!AObjet) return;
  Detruire(AObjet, dynamic_cast<void*>(AObjet));
}

void TAllocateurRawObjects::DetruireTousLesObjets() {
  if (!FDernierBloc || FOffsetOwner == 0) return;
  for (TypeBlocMemoire* bloc = FDernierBloc; bloc; bloc = bloc->BlocPrecedent) {
    const int32_t carves = bloc == FDernierBloc ? bloc->NbElems - FNbElemsAvantNouvelleAlloc : bloc->NbElems;
    for (int32_t i = 0; i < carves; ++i) {
      uint8_t* element = bloc->Adresse + size_t(i) * FTailleBloc;
      if (Owner(element)) Detruire(FClass->Objet(element), element);
    }
  }
}

} // namespace Quorlin
