// Object base of the system: reference counting through interfaces, optional
// attachment to a container (aggregation), and process-wide state released at
// chosen moments through TClasseFinalisable.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Interface.h"

#include <atomic>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ObjetInterfacable, RS_DoubleDestruction_S,
             u"Erreur interne : double destruction d'un objet de classe %s.")
QL_RESSOURCE(ObjetInterfacable, RS_ObjetReference_S,
             u"Erreur interne : tentative de destruction d'un objet de classe %s référencé comme interface.")

struct IAvecConteneur : IInterface {
  QL_INTERFACE(IAvecConteneur, IInterface, "{9F05F894-1D75-4419-9290-49726A62FAA8}")
  // The container, counted for the caller; nullptr when none.
  virtual TRef<IInterface> GetConteneur() = 0;
  virtual bool SetConteneur(IInterface* AConteneur, bool AAgrege) = 0;
};

class TObjetInterfacable : public TObjet, public IAvecConteneur {
  QL_CLASSE(TObjetInterfacable, TObjet)
public:
  explicit TObjetInterfacable(bool ALibererSurDernierRelache = true)
      : FLibererSurDernierRelache(ALibererSurDernierRelache) {}
  ~TObjetInterfacable() override;
  TObjetInterfacable(const TObjetInterfacable&) = delete;
  TObjetInterfacable& operator=(const TObjetInterfacable&) = delete;

  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override { return DoQueryInterface(AIID, AObjet); }
  int32_t _AddRef() override { return DoAddRef(); }
  int32_t _Release() override { return DoRelease(); }

  TRef<IInterface> GetConteneur() override;
  bool SetConteneur(IInterface* AConteneur, bool AAgrege) override;

  void AfterConstruction() override;
  // The run time's Free for objects owned by their creator.  Raises the
  // double-destruction error on an object already being destroyed, and the
  // destroyed-while-referenced error when interface references remain; in that
  // case the object is left allocated and is never destroyed (the references
  // that remain keep pointing at valid memory).
  void Liberer();

  // Drops a reference taken to keep the object alive through some work,
  // without freeing it when the count falls to zero (its owner then decides,
  // as right after construction).
  int32_t RelacherSansLiberer();

  // From now on the last release frees the object, whatever its class chose
  // at construction: for an object whose only owners are its references.
  void ConfierAuxReferences() { FLibererSurDernierRelache = true; }

  // This object as IInterface: the identity used to compare references.
  IInterface* CommeInterface() { return static_cast<IAvecConteneur*>(this); }
  int32_t CompteurReferences() const { return FCompteurReferences.load(std::memory_order_relaxed); }
  bool EstConstruit() const { return FConstruit; }
  bool EstDetruit() const { return FDetruit; }

protected:
  // Interface lookup used by QueryInterface; the base answers the interfaces
  // listed by the class and its ancestors (TImplemente adds to this).
  virtual bool ObtenirInterface(const TGUID& AIID, void** AObjet);

  // When AfterConstruction raises, the object is destroyed unless interface
  // references to it remain (Liberer's rule, without its own error).
  void AcheverCreation() override;

  int32_t DoQueryInterface(const TGUID& AIID, void** AObjet);
  int32_t DoAddRef();
  int32_t DoRelease();

private:
  void AvantDestruction();

  std::atomic<int32_t> FCompteurReferences{0};
  IInterface* FConteneur = nullptr;  // not counted
  bool FAgrege = false;
  bool FLibererSurDernierRelache;
  bool FConstruit = false;
  bool FDetruit = false;
  // While AfterConstruction runs under Nouveau or a class reference: the
  // object is its creator's until then, so a last release leaves it alone.
  std::atomic<bool> FEnCreation{false};
};

// Deleter for owners that keep a TObjetInterfacable in a std::unique_ptr.
struct TLibereurObjet {
  void operator()(TObjetInterfacable* AObjet) const { if (AObjet) AObjet->Liberer(); }
};

// Base of the classes used only through class members (utility classes,
// singletons).
class TClasseNonInstanciable {
public:
  TClasseNonInstanciable() = delete;
};

enum class TypeGenreClasseFinalisable : uint8_t {
  cfFinalisationPrecoce,
  cfFinalisationTardive,
  cfFinalisationThread
};

// A class holding process-wide or per-thread state provides a static Finaliser
// that releases it; its class reference here is that function.
using TypeClasseFinalisable = void (*)();

class TClasseFinalisable : public TClasseNonInstanciable {
public:
  // Early: early list then the calling thread's; thread: the thread's list;
  // late: early, thread, then late list.  Each list runs from its last entry;
  // a finaliser that raises does not stop the others.
  static void FinaliserTout(TypeGenreClasseFinalisable AGenre);
  // Number of entries in a list (the calling thread's for cfFinalisationThread).
  static size_t NombreInscrites(TypeGenreClasseFinalisable AGenre);
};

void InscrireClasseFinalisable(TypeClasseFinalisable AClasse, TypeGenreClasseFinalisable AGenre);

} // namespace Quorlin
