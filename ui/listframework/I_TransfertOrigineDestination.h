// The contract of a two-list transfer: elements (numbers the owner
// chooses) on an origin side kept in ascending order and a destination
// side kept in the user's order, the lists' columns, and the events that
// let the owner refuse a passage or a transfer.  The column chooser drives
// the transfer control through it.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"
#include "platform/ihm/Control.h"
#include "platform/rtl/Interface.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TQLSkinTransfert;

// The way an element is asked to pass.
enum TypeRequete : uint8_t { SelecVersOrig, SelecVersDest, ToutVersOrig, ToutVersDest };

using TRequetePassage = std::function<bool(TObjet* Sender, uint32_t AElement, TypeRequete ARequete)>;
// Accordes of the Demandes elements asked for may pass.
using TRequeteTransfert = std::function<bool(TObjet* Sender, uint32_t Demandes, uint32_t Accordes)>;
// A destination row is to move: the element at its row and the one at the
// row it goes to.
using TTriEvent = std::function<void(TObjet* Sender, uint32_t NouvelElementInf, uint32_t NouvelElementSup)>;
using TTriAcceptEvent = std::function<bool(TObjet* Sender, int32_t AOldPos, int32_t ANewPos)>;
using TPassageEvent = std::function<void(TObjet* Sender, const std::vector<uint32_t>& AElements)>;
using TRequeteAutoriser = std::function<bool(TObjet* Sender)>;

struct ITransfertOrigineDestination : IInterface {
  QL_INTERFACE(ITransfertOrigineDestination, IInterface, "{1FDD3AB9-0B33-4F9B-A143-23041FC1C1DA}")
  virtual TypeEnsemble<uint32_t> GetElementsOrigine() = 0;
  virtual TypeListe<uint32_t> GetElementsDestination() = 0;
  // The destination list's selected rows (from 1).
  virtual TypeEnsemble<uint32_t> GetSelectionDestination() = 0;
  // 0-based; an index outside the destination raises the lists' range error.
  virtual void DeplacerElementDestination(int32_t ADe, int32_t AVers) = 0;
  // Ascending numbers without a comparer.
  virtual void TrierDestination(const TypeListe<uint32_t>::TypeComparateurTri& AComparateur) = 0;
  // Appended, even when already there.
  virtual void AjouterDestination(uint32_t AElement) = 0;
  // True when it was not there.
  virtual bool AjouterOrigine(uint32_t AElement) = 0;
  // Both sides, both selections and both lists' columns.
  virtual void Vider() = 0;
  // Button states, row counts, column widths.
  virtual void Actualiser() = 0;
  virtual bool AjouterElement(uint32_t AElement, bool AVersDestination, bool AActualiser) = 0;
  virtual void RetirerElement(uint32_t AElement) = 0;
  // The destination's arrow buttons show exactly when the event is set.
  virtual void SetOnMoveItem(const TTriEvent& AEvent) = 0;
  virtual void SetLibellesBoutonsTout(const String& ATous, const String& AAucun) = 0;
  // A column description to one list; any other object is ignored.
  virtual void AjouterColonne(bool AVersDestination, TObjet* AColonne) = 0;
  virtual void ViderColonnes() = 0;
  // Each list's displayed columns under one group titled by the first
  // long title.
  virtual void GrouperColonnes() = 0;
  virtual TQLSkinTransfert* GetTransfert() = 0;
  virtual void SetOnListeChange(const TNotifyEvent& AEvent) = 0;
  virtual void SetSurRequetePassage(const TRequetePassage& AEvent) = 0;
  virtual void SetSurRequeteTransfert(const TRequeteTransfert& AEvent) = 0;
  virtual void SetOnAcceptMove(const TTriAcceptEvent& AEvent) = 0;
  virtual void SetSurInfoDragDestination(const TChaineEvent& AEvent) = 0;
  virtual void SetSurInfoDragOrigine(const TChaineEvent& AEvent) = 0;
  virtual void SetSurPassageVersOrigine(const TPassageEvent& AEvent) = 0;
  virtual void SetSurPassageVersDestination(const TPassageEvent& AEvent) = 0;
  virtual void SetSurAutoriserBoutonHaut(const TRequeteAutoriser& AEvent) = 0;
  virtual void SetSurAutoriserBoutonBas(const TRequeteAutoriser& AEvent) = 0;
};

} // namespace Quorlin
