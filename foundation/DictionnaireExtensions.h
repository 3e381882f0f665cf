// Services found by interface GUID: the dictionary of extensions (one per
// process, owned by the main thread, plus private ones held by some objects),
// objects whose set of interfaces grows by attaching extension objects, and the
// first-in first-out queue of chainable objects.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(DictionnaireExtensions, RS_ExtensionIntrouvable_S, u"Extension non recensée %s")
QL_RESSOURCE(DictionnaireExtensions, RS_ExtensionsPlusieursThreads,
             u"On ne doit pas accéder aux extensions plusieurs threads.")

// The GUID under which an interface type is registered.
template <class I> constexpr TGUID GuidDeTypeInterface() { return I::IID; }

QL_EXCEPTION(EExtensionNonSupportee_GraveNePasIgnorer, Exception)

class TDictionnaireExtensions : public TObjet {
  QL_CLASSE(TDictionnaireExtensions, TObjet)
public:
  // AOrdreStrictSuppressions is accepted for the callers' sake; it changes
  // nothing here.
  explicit TDictionnaireExtensions(bool AOrdreStrictSuppressions = false);
  ~TDictionnaireExtensions() override;
  TDictionnaireExtensions(const TDictionnaireExtensions&) = delete;
  TDictionnaireExtensions& operator=(const TDictionnaireExtensions&) = delete;

  // Removes every GUID whose value is this very interface pointer.
  virtual void SupprimerExtensionsDe(IInterface* AExtension);
  // Nothing happens for a nil extension; a GUID already present raises
  // EListError and leaves the dictionary as it was.
  virtual void AjouterExtension(const TGUID& AGuid, IInterface* AExtension);
  // First to last; a duplicate stops the loop, the GUIDs before it stay.
  virtual void AjouterExtensions(const std::vector<TGUID>& AGuids, IInterface* AExtension);
  // Removes the object registered under AGuid from every GUID it is
  // registered under (same interface pointer); an absent GUID is ignored.
  virtual void SupprimerExtension(const TGUID& AGuid);

  bool EstVide() const { return FExtensions.empty(); }
  void Vider();
  // An empty dictionary, the usual state of a session's temporary one, is
  // answered without hashing the GUID.
  bool Connait(const TGUID& AGuid) const { return !FExtensions.empty() && FExtensions.count(AGuid) != 0; }
  // The stored interfaces, one per GUID, in no set order.
  std::vector<TRef<IInterface>> Valeurs() const {
    std::vector<TRef<IInterface>> valeurs;
    valeurs.reserve(FExtensions.size());
    for (const auto& [guid, extension] : FExtensions) valeurs.push_back(extension);
    return valeurs;
  }

  // The registered object's own interface for AGuid (asked by interface
  // query, counted).  False and nil when the GUID is absent or the object
  // does not implement it.
  bool TryGetNonType(const TGUID& AGuid, TRef<IInterface>& AExtension);
  // Nil on failure when AAutoriserNil, else raises
  // EExtensionNonSupportee_GraveNePasIgnorer.
  TRef<IInterface> GetNonType(const TGUID& AGuid, bool AAutoriserNil);

  template <class I> TRef<I> Get(bool AAutoriserNil) {
    void* p = nullptr;
    if (Chercher(GuidDeTypeInterface<I>(), &p)) return TRef<I>::Adopter(static_cast<I*>(p));
    if (!AAutoriserNil) LeverExtensionIntrouvable(GuidDeTypeInterface<I>());
    return nullptr;
  }
  template <class I> bool TryGet(TRef<I>& AExtension) {
    AExtension = nullptr;
    void* p = nullptr;
    if (!Chercher(GuidDeTypeInterface<I>(), &p)) return false;
    AExtension = TRef<I>::Adopter(static_cast<I*>(p));
    return true;
  }

private:
  // Interface query of the registered object; *AObjet is counted on success.
  bool Chercher(const TGUID& AGuid, void** AObjet);
  [[noreturn]] static void LeverExtensionIntrouvable(const TGUID& AGuid);

  std::unordered_map<TGUID, TRef<IInterface>> FExtensions;
};

// The process-wide dictionary.  It belongs to the first thread that asks for
// it; any other thread is refused.
class TSingletonDictionnaireExtensions : public TClasseFinalisable {
public:
  static TDictionnaireExtensions* GetDictionnaireExtensions(bool AOrdreStrictSuppressions);
  static void AjouterExtension(const TGUID& AGuid, IInterface* AExtension);
  static void AjouterExtensions(const std::vector<TGUID>& AGuids, IInterface* AExtension);
  static void SupprimerExtension(const TGUID& AGuid);
  static bool Connait(const TGUID& AGuid);
  // Early finalisation: frees the dictionary.  The owning thread stays
  // recorded, so a later request from another thread is still refused.
  static void Finaliser();

  template <class I> static TRef<I> GetExtension(bool AAutoriserNil) {
    return GetDictionnaireExtensions(false)->Get<I>(AAutoriserNil);
  }
  template <class I> static bool TryGetExtension(TRef<I>& AExtension) {
    return GetDictionnaireExtensions(false)->TryGet<I>(AExtension);
  }

  // For tests only: forgets the owning thread, so that one test's thread does
  // not decide for the next.
  static void OublierThreadProprietairePourTests();
};

struct IInterfaceExtensible : IInterface {
  QL_INTERFACE(IInterfaceExtensible, IInterface, "{E9500582-8844-43F5-AF12-3923B0E5892D}")
  virtual bool AjouterExtension(const TGUID& AGuid, IAvecConteneur* AExtension) = 0;
};

// An object that answers, besides its own interfaces, those of the extension
// objects attached to it.  An attached extension is aggregated: its references
// count on this object, its interface queries are answered here, and it goes
// with this object.
class TObjetInterfacableExtensible : public TImplemente<TObjetInterfacable, IInterfaceExtensible> {
  QL_CLASSE(TObjetInterfacableExtensible, TObjetInterfacable)
public:
  explicit TObjetInterfacableExtensible(bool ALibererSurDernierRelache = true)
      : TImplemente(ALibererSurDernierRelache) {}
  ~TObjetInterfacableExtensible() override;

  // False, with no change, when AExtension does not implement AGuid, already
  // has a container, or AGuid is already attached.
  bool AjouterExtension(const TGUID& AGuid, IAvecConteneur* AExtension) override;

  int32_t _Release() override { return DoRelease(); }

protected:
  bool ObtenirInterface(const TGUID& AIID, void** AObjet) override;
  // Descendants built with TImplemente reach this one through Base::DoRelease.
  int32_t DoRelease();

private:
  // Uncounted: every reference to an extension counts on this object.
  std::unique_ptr<std::unordered_map<TGUID, IInterface*>> FExtensions;
};

// An object that can wait in a TPileObjetsEmpilables.
class TObjetEmpilable : public TObjet {
  QL_CLASSE(TObjetEmpilable, TObjet)
public:
  TObjetEmpilable() = default;
  TObjetEmpilable(const TObjetEmpilable&) = delete;
  TObjetEmpilable& operator=(const TObjetEmpilable&) = delete;

  TObjetEmpilable* Suivant() const { return FSuivant; }
  void SetSuivant(TObjetEmpilable* ASuivant) { FSuivant = ASuivant; }

private:
  friend class TPileObjetsEmpilables;
  TObjetEmpilable* FSuivant = nullptr;
};

// First-in first-out queue of chainable objects; it owns what it holds.  No
// lock: its owner serialises the calls.
class TPileObjetsEmpilables : public TObjet {
  QL_CLASSE(TPileObjetsEmpilables, TObjet)
public:
  TPileObjetsEmpilables() = default;
  ~TPileObjetsEmpilables() override { Vider(true); }
  TPileObjetsEmpilables(const TPileObjetsEmpilables&) = delete;
  TPileObjetsEmpilables& operator=(const TPileObjetsEmpilables&) = delete;

  // Appends at the tail; nil is ignored.  The object is expected to be out of
  // any queue (no successor).
  void Empiler(TObjetEmpilable* AObjetEmpilable);
  // Takes the head off, unless the queue is empty or its head is APasLui;
  // AObjetEmpilable is written only on success.
  bool TryDepiler(TObjetEmpilable*& AObjetEmpilable, TObjetEmpilable* APasLui = nullptr);
  // With ADetruireObjets, frees every queued object; otherwise only forgets them.
  void Vider(bool ADetruireObjets);
  bool EstVide() const { return FPremierObjetEmpilable == nullptr; }
  // Moves the whole of APile, in order, to the tail of this queue.
  void TransfererDepuis(TPileObjetsEmpilables& APile);

  TObjetEmpilable* Premier() const { return FPremierObjetEmpilable; }
  TObjetEmpilable* Dernier() const { return FDernierObjetEmpilable; }

private:
  TObjetEmpilable* FPremierObjetEmpilable = nullptr;  // next to leave
  TObjetEmpilable* FDernierObjetEmpilable = nullptr;  // last to enter
};

} // namespace Quorlin
