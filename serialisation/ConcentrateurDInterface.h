// An object that implements, at run time, an interface known by its
// description: every method of that interface lands in one virtual
// Invoquer(index, call record), indexes in slot order (0, 1, 2 being
// QueryInterface, _AddRef and _Release).
//
// The interface is implemented by the compiled proxy class of its
// declaration (DeclarationServiceInvocable.h), found by GUID; no code is
// generated.  That proxy object outlives its concentrator for ten minutes, so
// that a late call through a stale pointer raises instead of reaching freed
// memory, and is reused by the next concentrator of the same interface.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/InfoServiceInvocable.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ConcentrateurDInterface, RS_AccesVTableLiberee, u"Tentative d'accès à du code dynamique libéré.")
QL_RESSOURCE(ConcentrateurDInterface, RS_InterfaceNonDeclaree_S,
             u"Aucune interface invocable n'est déclarée sous le GUID %s.")

class TConcentrateurDInterface;

// Base of the compiled proxy classes: the interface a concentrator gives.
class TInterfaceConcentree {
public:
  virtual ~TInterfaceConcentree() = default;
  // The implemented interface (the described one), as IInterface.
  virtual IInterface* Interface() = 0;
  // Every method comes here; raises RS_AccesVTableLiberee once the
  // concentrator is gone.
  int32_t Appeler(int32_t AIndice, const TypeEnregistrementAppel& AAppel);
  TConcentrateurDInterface* Concentrateur() const { return FConcentrateur; }

private:
  friend class TConcentrateurDInterface;
  TConcentrateurDInterface* FConcentrateur = nullptr;
};

// Calls method AIndice of ACible (an object answering the described
// interface) with the values of a call record; indexes 0 to 2 included.
using TDispatcheurInterface = int32_t (*)(IInterface* ACible, int32_t AIndice,
                                          const TypeEnregistrementAppel& AAppel);

// What a declaration compiles for one interface.
struct TInterfaceCompilee {
  TGUID Guid;
  int32_t NombreMethodes = 0;  // counting the three of IInterface
  TInterfaceConcentree* (*Fabrique)() = nullptr;
  TDispatcheurInterface Dispatcheur = nullptr;
  // A new description built from the local declaration (count 0): what a
  // description received from a peer is checked against and bound to.
  IInfoServiceInvocable* (*NouvelleDescription)() = nullptr;
};

// Registry of the compiled interfaces, filled by the declarations.
void InscrireInterfaceCompilee(const TInterfaceCompilee& AInterface);
// Nil when nothing is declared under that GUID.
const TInterfaceCompilee* InterfaceCompilee(const TGUID& AGuid);

// Reads a service description sent by a peer.  When this process declares
// the same service, the description takes the local declaration's types, and
// one that differs from it is refused.
// AConforme given: a description that does not match the one declared here
// is read all the same and *AConforme set False, instead of raising.
TRef<IInfoServiceInvocable> LireDescriptionServiceRecue(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat,
                                                        bool* AConforme = nullptr);

struct TypeTableauARecycler {
  TInterfaceConcentree* Tableau = nullptr;
  int64_t TickcountMax = 0;  // after this tick its memory may be released
  const TInterfaceCompilee* Type = nullptr;
  static TypeTableauARecycler Create(TInterfaceConcentree* ATableau, int64_t ATickcountMax,
                                     const TInterfaceCompilee* AType);
};

// Keeps the proxy objects given back for ten minutes, then frees them.
class TInjecteurCode : public TObjet {
  QL_CLASSE(TInjecteurCode, TObjet)
public:
  static constexpr int64_t DelaiRecyclageMs = 600000;

  TInjecteurCode() = default;
  ~TInjecteurCode() override;
  TInjecteurCode(const TInjecteurCode&) = delete;
  TInjecteurCode& operator=(const TInjecteurCode&) = delete;

  // The first waiting object of that interface, whatever its delay, else a
  // new one; expired ones are freed on the way.
  TInterfaceConcentree* AllouerMemoire(const TInterfaceCompilee& AType);
  void LibererMemoire(TInterfaceConcentree* ATableau, const TInterfaceCompilee& AType);
  size_t NombreEnAttente();

private:
  void Purger(int64_t AMaintenant);
  std::mutex FVerrou;
  std::vector<TypeTableauARecycler> FTableauxARecycler;
};

class TSingletonInjecteurCode : public TClasseFinalisable {
public:
  static TInterfaceConcentree* AllouerMemoire(const TInterfaceCompilee& AType);
  // Does nothing once finalised.
  static void LibererMemoire(TInterfaceConcentree* ATableau, const TInterfaceCompilee& AType);
  static TInjecteurCode* Injecteur();  // nil until first needed
  static void Finaliser();
};

class TConcentrateurDInterface : public TObjetInterfacable {
  QL_CLASSE(TConcentrateurDInterface, TObjetInterfacable)
public:
  explicit TConcentrateurDInterface(bool ALibererSurDernierRelache = true);
  ~TConcentrateurDInterface() override;

  // Keeps the description and takes the compiled proxy of its interface;
  // raises RS_InterfaceNonDeclaree_S when none is declared.
  void Initialiser(IInfoServiceInvocable* ADescription);
  IInfoServiceInvocable* Description() const { return FDescription.Get(); }
  // The implemented interface, counted (its _AddRef reaches this object).
  TRef<IInterface> GetInterfaceConcentree();

  // Index 0: QueryInterface with the call's two arguments, result stored,
  // returns 24; 1 and 2: _AddRef and _Release, result stored, return 8;
  // others: 0 and nothing stored.  Subclasses handle 3 on.
  virtual int32_t Invoquer(int32_t AIndice, const TypeEnregistrementAppel& AAppel);
  // The same method of another implementation of the described interface,
  // with the same values (the result goes to the record's result address).
  int32_t RelayerAppel(IInterface* ACible, int32_t AIndice, const TypeEnregistrementAppel& AAppel);

protected:
  // Own interfaces first, then the described one.
  bool ObtenirInterface(const TGUID& AIID, void** AObjet) override;

private:
  TRef<IInfoServiceInvocable> FDescription;
  const TInterfaceCompilee* FType = nullptr;
  TInterfaceConcentree* FTableMethodes = nullptr;
};

} // namespace Quorlin
