// Reference-counted interfaces identified by GUID.
//
// An interface is an abstract struct deriving from IInterface (or from its
// parent interface) with `static constexpr TGUID IID` and pure virtual methods:
//
//   struct IFoo : IInterface {
//     QL_INTERFACE(IFoo, IInterface, "{...}")
//     virtual int32_t Valeur() = 0;
//   };
//
// A class implements interfaces through TImplemente<Base, I1, I2...>, which
// gives the one QueryInterface/_AddRef/_Release and the table of implemented
// interfaces.  A query matches a listed interface or one of its ancestors
// below IInterface (an interface's parent is part of it in C++, so it is
// answered through the same sub-object); IInterface itself is answered by the
// base, so that every object has one identity.
#pragma once

#include "platform/rtl/Guid.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Quorlin {

constexpr int32_t S_OK = 0;
constexpr int32_t E_NOINTERFACE = static_cast<int32_t>(0x80004002u);

struct IInterface {
  static constexpr TGUID IID = TGUID::De("{00000000-0000-0000-C000-000000000046}");
  static constexpr const char16_t* NomInterface = u"IInterface";
  // On success *AObjet holds a counted reference to the requested interface.
  virtual int32_t QueryInterface(const TGUID& AIID, void** AObjet) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

protected:
  ~IInterface() = default;
};

#define QL_INTERFACE(NomI, NomParent, TexteGuid)                           \
public:                                                                    \
  using TInterfaceParente = NomParent;                                     \
  static constexpr ::Quorlin::TGUID IID = ::Quorlin::TGUID::De(TexteGuid); \
  static constexpr const char16_t* NomInterface = u## #NomI;

// Intrusive counted pointer to an interface (or to any class with
// _AddRef/_Release).
template <class T> class TRef {
public:
  TRef() noexcept = default;
  TRef(std::nullptr_t) noexcept {}
  TRef(T* A) noexcept : FPtr(A) { if (FPtr) FPtr->_AddRef(); }
  TRef(const TRef& A) noexcept : TRef(A.FPtr) {}
  TRef(TRef&& A) noexcept : FPtr(std::exchange(A.FPtr, nullptr)) {}
  template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
  TRef(const TRef<U>& A) noexcept : TRef(static_cast<T*>(A.Get())) {}
  template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
  TRef(TRef<U>&& A) noexcept : FPtr(static_cast<T*>(A.Detacher())) {}
  ~TRef() { if (FPtr) FPtr->_Release(); }

  TRef& operator=(const TRef& A) { TRef(A).Echanger(*this); return *this; }
  TRef& operator=(TRef&& A) noexcept { TRef(std::move(A)).Echanger(*this); return *this; }
  TRef& operator=(T* A) { TRef(A).Echanger(*this); return *this; }
  TRef& operator=(std::nullptr_t) { TRef().Echanger(*this); return *this; }

  // Takes over a reference already counted (a QueryInterface result).
  static TRef Adopter(T* A) noexcept { TRef r; r.FPtr = A; return r; }
  // Gives up the reference without releasing it.
  T* Detacher() noexcept { return std::exchange(FPtr, nullptr); }
  void Echanger(TRef& A) noexcept { std::swap(FPtr, A.FPtr); }

  T* Get() const noexcept { return FPtr; }
  T* operator->() const noexcept { return FPtr; }
  T& operator*() const noexcept { return *FPtr; }
  explicit operator bool() const noexcept { return FPtr != nullptr; }
  friend bool operator==(const TRef& A, const TRef& B) { return A.FPtr == B.FPtr; }
  friend bool operator==(const TRef& A, std::nullptr_t) { return A.FPtr == nullptr; }

private:
  T* FPtr = nullptr;
};

// The run time's Supports: queries AObjet for I.
template <class I, class T> TRef<I> Supports(T* AObjet) {
  if (!AObjet) return nullptr;
  void* p = nullptr;
  if (AObjet->QueryInterface(I::IID, &p) != S_OK) return nullptr;
  return TRef<I>::Adopter(static_cast<I*>(p));
}
template <class I, class T> TRef<I> Supports(const TRef<T>& AObjet) { return Supports<I>(AObjet.Get()); }
template <class I, class T> bool Supports(T* AObjet, TRef<I>& AResultat) {
  AResultat = Supports<I>(AObjet);
  return bool(AResultat);
}
template <class I, class T> bool Supports(const TRef<T>& AObjet, TRef<I>& AResultat) {
  return Supports<I>(AObjet.Get(), AResultat);
}

// The same object behind two interface references (identity through IInterface).
template <class A, class B> bool MemeObjet(A* X, B* Y) {
  if (!X || !Y) return !X && !Y;
  return Supports<IInterface>(X).Get() == Supports<IInterface>(Y).Get();
}

namespace Detail {
// Looks AIID up in the listed interfaces of a class; gives a counted pointer.
template <class Self> bool ChercherInterface(Self*, const TGUID&, void**) { return false; }
// AIID among I and its ancestors (IInterface excluded): the matching
// sub-object of AInterface, or nullptr.
template <class I> void* SousObjetInterface(I* AInterface, const TGUID& AIID) {
  if constexpr (std::is_same_v<I, IInterface>) {
    return nullptr;
  } else {
    if (AIID == I::IID) return AInterface;
    return SousObjetInterface<typename I::TInterfaceParente>(AInterface, AIID);
  }
}
template <class Self, class I, class... Reste>
bool ChercherInterface(Self* AObjet, const TGUID& AIID, void** AResultat) {
  if (void* p = SousObjetInterface<I>(static_cast<I*>(AObjet), AIID)) {
    static_cast<I*>(AObjet)->_AddRef();
    *AResultat = p;
    return true;
  }
  return ChercherInterface<Self, Reste...>(AObjet, AIID, AResultat);
}
} // namespace Detail

// Base class plus implemented interfaces.  Base must provide the protected
// virtual ObtenirInterface and the non-virtual DoQueryInterface/DoAddRef/DoRelease
// (TObjetInterfacable does).
template <class Base, class... Is> class TImplemente : public Base, public Is... {
public:
  using Base::Base;
  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override { return Base::DoQueryInterface(AIID, AObjet); }
  int32_t _AddRef() override { return Base::DoAddRef(); }
  int32_t _Release() override { return Base::DoRelease(); }

protected:
  bool ObtenirInterface(const TGUID& AIID, void** AObjet) override {
    if (Detail::ChercherInterface<TImplemente, Is...>(this, AIID, AObjet)) return true;
    return Base::ObtenirInterface(AIID, AObjet);
  }
};

} // namespace Quorlin
