// Multicast of one notification type: an invoker holds a list of subscribers
// and gives one object of the notification type whose calls are repeated on
// every subscriber.  The type is either a service interface (declared with
// QL_SERVICE_INVOCABLE: a concentrator implements it) or a method pointer
// (TypePtrMethode).  The calls of one multicast wait on a first-in first-out
// stack and run one after the other; an exception policy decides whether a
// failing subscriber stops the rest.  A manager keeps one invoker per type,
// so that every part of a process reaches the same subscribers.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "foundation/ObjetInterfacable.h"
#include "serialisation/ConcentrateurDInterface.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/InfoServiceInvocable.h"

#include <algorithm>
#include <exception>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeGestionExceptionInvocationMultiple, geiAbandonner, geiPoursuivre)

// A method pointer: a function receiving the object, and the object.  Two are
// the same subscriber when both match.  An event type derives from it:
//   QL_EVENEMENT(TNotifFermetureApplication)          (no argument)
//   QL_EVENEMENT(TNotifChange, const String&, int32_t)
template <class... A> struct TypePtrMethode {
  using TPtrMethode = TypePtrMethode;
  using TCode = void (*)(void* AData, A... AArgs);

  TCode Code = nullptr;
  void* Data = nullptr;

  constexpr TypePtrMethode() = default;
  constexpr TypePtrMethode(TCode ACode, void* AData) : Code(ACode), Data(AData) {}
  // Method M of AObjet.
  template <auto M, class C> static TypePtrMethode De(C* AObjet) { return TypePtrMethode(&Appeler<C, M>, AObjet); }

  void operator()(A... AArgs) const { Code(Data, static_cast<A>(AArgs)...); }
  explicit operator bool() const { return Code != nullptr; }
  friend bool operator==(const TypePtrMethode& X, const TypePtrMethode& Y) {
    return X.Code == Y.Code && X.Data == Y.Data;
  }

private:
  template <class C, auto M> static void Appeler(void* AData, A... AArgs) {
    (static_cast<C*>(AData)->*M)(static_cast<A>(AArgs)...);
  }
};

namespace Detail {
template <class T, class = void> struct TEstPtrMethode : std::false_type {};
template <class T>
struct TEstPtrMethode<T, std::void_t<typename T::TPtrMethode>>
    : std::is_base_of<typename T::TPtrMethode, T> {};
} // namespace Detail

// Type information of an event type: its own entry, whatever its signature.
template <class... A> inline void QlDeclarerType(TypePtrMethode<A...>*, TInfoType& AInfo) {
  AInfo.Genre = TypeGenreType::tkMethod;
  AInfo.Nom = u"procedure of object";
}

template <class T> const TInfoType& InfoTypeNotification() {
  if constexpr (Detail::TEstPtrMethode<T>::value) return InfoType<T>();
  else return InfoTypeInterface<T>();
}

// What the invoker of notification type T takes and gives.
template <class T, bool = Detail::TEstPtrMethode<T>::value> struct TTraitsNotification {
  static_assert(std::is_base_of_v<IInterface, T>, "a notification type is an interface or a method pointer");
  using TMulticast = TRef<T>;
  using TAbonne = T*;
};
template <class T> struct TTraitsNotification<T, true> {
  using TMulticast = T;
  using TAbonne = const T&;
};

// The invoker of T.  It has no GUID of its own: it is reached through the
// typed calls below, never by a query.
template <class T> struct IInvocateurMultiple : IInterface {
  using TInterfaceParente = IInterface;
  static constexpr TGUID IID = TGUID::Vide();
  static constexpr const char16_t* NomInterface = u"IInvocateurMultiple";

  // The multicast object (the concentrator's interface, or the method pointer).
  virtual typename TTraitsNotification<T>::TMulticast Invocateur() = 0;
  virtual int32_t NbAbonnes() = 0;
  // False, and nothing changes, for a subscriber already listed.
  virtual bool Abonner(typename TTraitsNotification<T>::TAbonne AAbonne, bool AEnTete) = 0;
  virtual bool Desabonner(typename TTraitsNotification<T>::TAbonne AAbonne) = 0;
  virtual void ViderAbonnes() = 0;
  // A counter: as many Desinhiber as Inhiber.
  virtual void Inhiber() = 0;
  virtual void Desinhiber() = 0;
};

// One pending call of one subscriber.
class TInvocationMultiple : public TObjetEmpilable {
  QL_CLASSE(TInvocationMultiple, TObjetEmpilable)
public:
  virtual void Traiter() = 0;
  // False for an item its multicast keeps in its own frame: the queue runs it
  // but does not free it.
  bool LibereParLaPile() const { return FLibereParLaPile; }

protected:
  explicit TInvocationMultiple(bool ALibereParLaPile = true) : FLibereParLaPile(ALibereParLaPile) {}

private:
  bool FLibereParLaPile;
};

class TPileInvocationsMultiples : public TPileObjetsEmpilables {
  QL_CLASSE(TPileInvocationsMultiples, TPileObjetsEmpilables)
public:
  TPileInvocationsMultiples() = default;
  // Runs what is still queued: no call is lost.
  ~TPileInvocationsMultiples() override;
  // Runs and frees the items from the front until none is left, also those
  // queued meanwhile; an item is freed even when it raised.
  void Traiter();
};

class TConcentrateurInvocateurMultiple;

// Invoker of an interface type, on the type's description; subscribers are
// held as the described interface.
class TObjInvocateurMultipleInterface
    : public TImplemente<TObjetInterfacable, IAvecInfoServiceInvocable, IInvocateurMultiple<IInterface>> {
  QL_CLASSE(TObjInvocateurMultipleInterface, TObjetInterfacable)
public:
  // Without a stack it makes its own and owns it.
  TObjInvocateurMultipleInterface(IInfoServiceInvocable* AInfoService,
                                  TypeGestionExceptionInvocationMultiple AGestionException,
                                  TPileInvocationsMultiples* APile, bool APossedePile);
  ~TObjInvocateurMultipleInterface() override;

  TRef<IInfoServiceInvocable> GetInfoService() override { return FInfoService; }

  // The multicast interface (counts on this invoker).
  TRef<IInterface> Invocateur() override;
  int32_t NbAbonnes() override { return static_cast<int32_t>(FAbonnes.size()); }
  // Any interface of the subscriber: it is asked for the described one (a
  // subscriber without it is refused).
  bool Abonner(IInterface* AAbonne, bool AEnTete) override;
  bool Desabonner(IInterface* AAbonne) override;
  void ViderAbonnes() override { FAbonnes.clear(); }
  void Inhiber() override { ++FInhibition; }
  void Desinhiber() override { --FInhibition; }

  // AInterface is already the described interface of the subscriber.
  bool AbonnerInterface(IInterface* AInterface, bool AEnTete);
  bool DesabonnerInterface(IInterface* AInterface);
  // One call of method AIndice (3 on) repeated on every subscriber.
  int32_t Multidiffuser(int32_t AIndice, const TypeEnregistrementAppel& AAppel);
  // The same fan-out, queue and policy, but AAppel makes the call itself on
  // each subscriber's described interface: no call record for a caller who
  // knows the interface.
  using TAppelDirect = void (*)(IInterface* AAbonne, void* AArguments);
  void MultidiffuserDirect(TAppelDirect AAppel, void* AArguments);

private:
  template <class FItem> void Diffuser(const FItem& ANouvelItem);
  TRef<IInterface> InterfaceDecrite(IInterface* AAbonne);

  TRef<IInfoServiceInvocable> FInfoService;
  TypeGestionExceptionInvocationMultiple FGestionException;
  TPileInvocationsMultiples* FPile;
  bool FPossedePile;
  std::vector<TRef<IInterface>> FAbonnes;
  TConcentrateurInvocateurMultiple* FConcentrateur;  // owned
  int32_t FInhibition = 0;
};

class TConcentrateurInvocateurMultiple : public TConcentrateurDInterface {
  QL_CLASSE(TConcentrateurInvocateurMultiple, TConcentrateurDInterface)
public:
  explicit TConcentrateurInvocateurMultiple(TObjInvocateurMultipleInterface* AInvocateur);
  int32_t Invoquer(int32_t AIndice, const TypeEnregistrementAppel& AAppel) override;

private:
  TObjInvocateurMultipleInterface* FInvocateur;  // the owner
};

class TInvocationMultipleInterface : public TInvocationMultiple {
  QL_CLASSE(TInvocationMultipleInterface, TInvocationMultiple)
public:
  TInvocationMultipleInterface(TConcentrateurDInterface* AConcentrateur, IInterface* AAbonne, int32_t AIndiceMethode,
                               const TypeEnregistrementAppel* APtrPile, std::exception_ptr* APtrException,
                               bool ALibereParLaPile = true)
      : TInvocationMultiple(ALibereParLaPile), FConcentrateur(AConcentrateur), FAbonne(AAbonne),
        FIndiceMethode(AIndiceMethode), FPtrPile(APtrPile), FPtrException(APtrException) {}
  // A call made by AAppel on the subscriber (see MultidiffuserDirect).
  TInvocationMultipleInterface(TObjInvocateurMultipleInterface::TAppelDirect AAppel, void* AArguments,
                               IInterface* AAbonne, std::exception_ptr* APtrException, bool ALibereParLaPile = true)
      : TInvocationMultiple(ALibereParLaPile), FAbonne(AAbonne), FPtrException(APtrException), FAppelDirect(AAppel),
        FArguments(AArguments) {}
  // Skipped once the call holds an exception; otherwise the subscriber's
  // exception is kept (policy geiAbandonner) or dropped.  The subscriber is
  // let go once its turn is over, also by an item the queue does not free.
  void Traiter() override;

private:
  TConcentrateurDInterface* FConcentrateur = nullptr;
  TRef<IInterface> FAbonne;
  int32_t FIndiceMethode = 0;
  const TypeEnregistrementAppel* FPtrPile = nullptr;
  std::exception_ptr* FPtrException;
  TObjInvocateurMultipleInterface::TAppelDirect FAppelDirect = nullptr;
  void* FArguments = nullptr;
};

// A typed view of an interface invoker: the same subscribers.
template <class I> class TVueInvocateurMultiple : public TImplemente<TObjetInterfacable, IInvocateurMultiple<I>> {
public:
  // The multicast interface is fixed for the invoker's life: it is asked for
  // once, here, and not at every call.
  explicit TVueInvocateurMultiple(TObjInvocateurMultipleInterface* AInvocateur)
      : FInvocateur(AInvocateur), FMulticast(Supports<I>(AInvocateur->Invocateur())) {}

  TRef<I> Invocateur() override { return FMulticast; }
  // AAppel(I*) made on every subscriber as a call of Invocateur() would be
  // (same order, queue, policy and inhibition), without a call record.
  template <class F> void Multidiffuser(F& AAppel) {
    FInvocateur->MultidiffuserDirect(
        [](IInterface* AAbonne, void* AArguments) { (*static_cast<F*>(AArguments))(static_cast<I*>(AAbonne)); },
        &AAppel);
  }
  int32_t NbAbonnes() override { return FInvocateur->NbAbonnes(); }
  bool Abonner(I* AAbonne, bool AEnTete) override {
    return FInvocateur->AbonnerInterface(static_cast<IInterface*>(AAbonne), AEnTete);
  }
  bool Desabonner(I* AAbonne) override { return FInvocateur->DesabonnerInterface(static_cast<IInterface*>(AAbonne)); }
  void ViderAbonnes() override { FInvocateur->ViderAbonnes(); }
  void Inhiber() override { FInvocateur->Inhiber(); }
  void Desinhiber() override { FInvocateur->Desinhiber(); }

private:
  TRef<TObjInvocateurMultipleInterface> FInvocateur;
  TRef<I> FMulticast;  // counts on the invoker, as the view does
};

template <class... A> class TInvocationMultiplePtrMethode : public TInvocationMultiple {
public:
  TInvocationMultiplePtrMethode(const TypePtrMethode<A...>& AAbonne, const std::tuple<A...>* APtrParametres,
                                std::exception_ptr* APtrException)
      : FAbonne(AAbonne), FPtrParametres(APtrParametres), FPtrException(APtrException) {}
  void Traiter() override {
    if (FPtrException && *FPtrException) return;
    try {
      // Each subscriber gets its own copy of the arguments.
      std::tuple<A...> parametres = *FPtrParametres;
      std::apply(FAbonne, parametres);
    } catch (...) {
      if (FPtrException) *FPtrException = std::current_exception();
    }
  }

private:
  TypePtrMethode<A...> FAbonne;
  const std::tuple<A...>* FPtrParametres;
  std::exception_ptr* FPtrException;
};

// Invoker of an event type T (a TypePtrMethode<A...>).
template <class T, class = typename T::TPtrMethode> class TObjInvocateurMultiplePtrMethode;
template <class T, class... A>
class TObjInvocateurMultiplePtrMethode<T, TypePtrMethode<A...>>
    : public TImplemente<TObjetInterfacable, IInvocateurMultiple<T>> {
public:
  TObjInvocateurMultiplePtrMethode(TypeGestionExceptionInvocationMultiple AGestionException,
                                   TPileInvocationsMultiples* APile, bool APossedePile)
      : FGestionException(AGestionException),
        FPile(APile ? APile : new TPileInvocationsMultiples()),
        FPossedePile(APile ? APossedePile : true) {}
  ~TObjInvocateurMultiplePtrMethode() override {
    if (FPossedePile) delete FPile;
  }

  // Valid while this invoker lives (it holds no reference to it).
  T Invocateur() override { return T(TypePtrMethode<A...>(&Multidiffuser, this)); }
  int32_t NbAbonnes() override { return static_cast<int32_t>(FAbonnes.size()); }
  bool Abonner(const T& AAbonne, bool AEnTete) override {
    if (std::find(FAbonnes.begin(), FAbonnes.end(), AAbonne) != FAbonnes.end()) return false;
    FAbonnes.insert(AEnTete ? FAbonnes.begin() : FAbonnes.end(), AAbonne);
    return true;
  }
  bool Desabonner(const T& AAbonne) override {
    auto it = std::find(FAbonnes.begin(), FAbonnes.end(), AAbonne);
    if (it == FAbonnes.end()) return false;
    FAbonnes.erase(it);
    return true;
  }
  void ViderAbonnes() override { FAbonnes.clear(); }
  void Inhiber() override { ++FInhibition; }
  void Desinhiber() override { --FInhibition; }

private:
  static void Multidiffuser(void* AData, A... AArgs) {
    auto* moi = static_cast<TObjInvocateurMultiplePtrMethode*>(AData);
    TRef<IInterface> garde(moi->CommeInterface());
    if (moi->FInhibition != 0) return;
    std::exception_ptr exception;
    std::exception_ptr* ptrException =
        moi->FGestionException == TypeGestionExceptionInvocationMultiple::geiAbandonner ? &exception : nullptr;
    const std::tuple<A...> parametres(static_cast<A>(AArgs)...);
    for (const TypePtrMethode<A...>& abonne : moi->FAbonnes)
      moi->FPile->Empiler(Nouveau<TInvocationMultiplePtrMethode<A...>>(abonne, &parametres, ptrException));
    moi->FPile->Traiter();
    if (exception) std::rethrow_exception(exception);
  }

  TypeGestionExceptionInvocationMultiple FGestionException;
  TPileInvocationsMultiples* FPile;
  bool FPossedePile;
  std::vector<TypePtrMethode<A...>> FAbonnes;
  int32_t FInhibition = 0;
};

class TInvocateurMultiple : public TClasseNonInstanciable {
public:
  // The invoker of notification type T: an interface declared with
  // QL_SERVICE_INVOCABLE (described with special options 0) or an event type.
  template <class T>
  static TRef<IInvocateurMultiple<T>> Creer(TypeGestionExceptionInvocationMultiple AGestionException,
                                            TPileInvocationsMultiples* APile = nullptr, bool APossedePile = false) {
    if constexpr (Detail::TEstPtrMethode<T>::value) {
      return TRef<IInvocateurMultiple<T>>(
          Nouveau<TObjInvocateurMultiplePtrMethode<T>>(AGestionException, APile, APossedePile));
    } else {
      TRef<IInfoServiceInvocable> info(NouvelleInfoServiceInvocable<T>(0));
      auto* invocateur = Nouveau<TObjInvocateurMultipleInterface>(info.Get(), AGestionException, APile, APossedePile);
      TRef<IInterface> garde(invocateur->CommeInterface());
      return TRef<IInvocateurMultiple<T>>(Nouveau<TVueInvocateurMultiple<T>>(invocateur));
    }
  }
  // The interface invoker over a description (one received from a peer).
  static TRef<IInvocateurMultiple<IInterface>> CreerDepuisInfo(IInfoServiceInvocable* AInfoService,
                                                               TypeGestionExceptionInvocationMultiple AGestionException,
                                                               TPileInvocationsMultiples* APile = nullptr,
                                                               bool APossedePile = false);
};

// One invoker per notification type, made with the manager's policy.
class TGestionnaireInvocateursMultiples : public TObjet {
  QL_CLASSE(TGestionnaireInvocateursMultiples, TObjet)
public:
  explicit TGestionnaireInvocateursMultiples(TypeGestionExceptionInvocationMultiple AGestionException)
      : FGestionException(AGestionException) {}
  ~TGestionnaireInvocateursMultiples() override;
  TGestionnaireInvocateursMultiples(const TGestionnaireInvocateursMultiples&) = delete;
  TGestionnaireInvocateursMultiples& operator=(const TGestionnaireInvocateursMultiples&) = delete;

  TypeGestionExceptionInvocationMultiple GestionException() const { return FGestionException; }

  template <class T> TRef<IInvocateurMultiple<T>> GetInvocateur() {
    const TInfoType* info = &InfoTypeNotification<T>();
    auto it = FDictParTypeInfo.find(info);
    if (it != FDictParTypeInfo.end()) return TRef<IInvocateurMultiple<T>>(static_cast<IInvocateurMultiple<T>*>(it->second.Get()));
    TRef<IInvocateurMultiple<T>> invocateur;
    if constexpr (Detail::TEstPtrMethode<T>::value) {
      invocateur = TInvocateurMultiple::Creer<T>(FGestionException);
    } else {
      // Shares the subscribers of an invoker made from the description.
      TRef<IInvocateurMultiple<IInterface>> noyau = InvocateurInterface(T::IID, &CreerInfo<T>);
      invocateur = TRef<IInvocateurMultiple<T>>(
          Nouveau<TVueInvocateurMultiple<T>>(static_cast<TObjInvocateurMultipleInterface*>(noyau.Get())));
    }
    FDictParTypeInfo[info] = static_cast<IInterface*>(invocateur.Get());
    return invocateur;
  }
  // The interface invoker recorded under the description's GUID, made from
  // the description when absent.
  TRef<IInvocateurMultiple<IInterface>> GetInvocateurDeInfo(IInfoServiceInvocable* AInfoService);

private:
  template <class T> static TRef<IInfoServiceInvocable> CreerInfo() {
    return TRef<IInfoServiceInvocable>(NouvelleInfoServiceInvocable<T>(0));
  }
  // The invoker recorded under AGuid, else one over ACreerInfo's description
  // (recorded unless AGuid is empty).
  TRef<IInvocateurMultiple<IInterface>> InvocateurInterface(const TGUID& AGuid,
                                                            TRef<IInfoServiceInvocable> (*ACreerInfo)(),
                                                            IInfoServiceInvocable* AInfo = nullptr);

  TypeGestionExceptionInvocationMultiple FGestionException;
  std::unordered_map<const TInfoType*, TRef<IInterface>> FDictParTypeInfo;
  std::unordered_map<TGUID, TRef<IInvocateurMultiple<IInterface>>> FDictParGuid;
};

} // namespace Quorlin

#define QL_EVENEMENT(Nom, ...)                                                        \
  struct Nom : ::Quorlin::TypePtrMethode<__VA_ARGS__> {                              \
    using ::Quorlin::TypePtrMethode<__VA_ARGS__>::TypePtrMethode;                    \
    Nom() = default;                                                                 \
    Nom(const ::Quorlin::TypePtrMethode<__VA_ARGS__>& A)                             \
        : ::Quorlin::TypePtrMethode<__VA_ARGS__>(A) {}                               \
  };
