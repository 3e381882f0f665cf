// One declaration per remotely callable interface gives its description,
// its compiled proxy (every method hands a call record to a concentrator's
// Invoquer) and its dispatcher (calls an implementation by index).  See
// serialisation/README.md.
//
//   struct IServiceExemple : IInterface {
//     QL_INTERFACE(IServiceExemple, IInterface, "{...}")
//     virtual int32_t Additionner(int32_t A, int32_t B) = 0;
//     virtual void Renommer(const String& ANom, String& AAncien) = 0;
//   };
//   QL_SERVICE_INVOCABLE(IServiceExemple,
//     (Additionner, A, B),
//     (Renommer, ANom, QL_OUT(AAncien)))
//
// Methods are listed in declaration order (their slot order), each with its
// parameter names; types come from the interface.  A non-const reference is
// an in/out parameter unless written QL_OUT.  The macro goes at the
// interface's namespace scope, after the interface, in its header.
#pragma once

#include "platform/rtl/PourChaque.h"
#include "serialisation/ConcentrateurDInterface.h"
#include "serialisation/InfoServiceInvocableAuto.h"

#include <concepts>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Quorlin {

// The interface a compiled proxy implements; QueryInterface, _AddRef and
// _Release go through the concentrator too (indexes 0 to 2).
template <class I> class TInterfaceCompileeDe : public I, public TInterfaceConcentree {
public:
  IInterface* Interface() override { return static_cast<I*>(this); }
  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override {
    int32_t resultat = E_NOINTERFACE;
    void* adresses[] = {&resultat, const_cast<TGUID*>(&AIID), &AObjet};
    Appeler(0, TypeEnregistrementAppel{adresses, 3});
    return resultat;
  }
  int32_t _AddRef() override { return AppelerSansArgument(1); }
  int32_t _Release() override { return AppelerSansArgument(2); }

private:
  int32_t AppelerSansArgument(int32_t AIndice) {
    int32_t resultat = 0;
    void* adresses[] = {&resultat};
    Appeler(AIndice, TypeEnregistrementAppel{adresses, 1});
    return resultat;
  }
};

namespace Detail {

template <class F> struct TSignature;
template <class C, class R, class... A> struct TSignature<R (C::*)(A...)> {
  using Retour = R;
  using Arguments = std::tuple<A...>;
};
template <class F> using TRetour = typename TSignature<F>::Retour;
template <class F, size_t N> using TArgument = std::tuple_element_t<N, typename TSignature<F>::Arguments>;

// How a value of C++ type T is held where a call record points: most types
// as themselves; interface pointers as TRef<I>, objects as TObjet*, open
// arrays (std::span<const E>) as TypeTableauOuvert.
template <class T> struct TValeurAppel {
  using Stockage = T;
  static constexpr bool Objet = false;
  static constexpr bool TableauOuvert = false;
  static const TInfoType& Info() { return InfoType<T>(); }
};
template <class I> struct TValeurAppel<TRef<I>> {
  using Stockage = TRef<I>;
  static constexpr bool Objet = false;
  static constexpr bool TableauOuvert = false;
  static const TInfoType& Info() { return InfoTypeInterface<I>(); }
};
template <class T>
  requires std::derived_from<T, IInterface> && (!std::derived_from<T, TObjet>)
struct TValeurAppel<T*> {
  using Stockage = TRef<T>;
  static constexpr bool Objet = false;
  static constexpr bool TableauOuvert = false;
  static const TInfoType& Info() { return InfoTypeInterface<T>(); }
  static Stockage VersStockage(T* A) { return TRef<T>(A); }
  static T* DepuisStockage(const Stockage& A) { return A.Get(); }
};
template <class T>
  requires std::derived_from<T, TObjet>
struct TValeurAppel<T*> {
  using Stockage = TObjet*;
  static constexpr bool Objet = true;
  static constexpr bool TableauOuvert = false;
  static const TInfoType& Info() { return InfoTypeObjet<T>(); }
  static Stockage VersStockage(T* A) { return A; }
  // An object of another class than declared reads as nil.
  static T* DepuisStockage(TObjet* A) { return dynamic_cast<T*>(A); }
};
template <class E> struct TValeurAppel<std::span<const E>> {
  using Stockage = TypeTableauOuvert;
  static constexpr bool Objet = false;
  static constexpr bool TableauOuvert = true;
  static const TInfoType& Info() { return InfoType<E>(); }
  static Stockage VersStockage(std::span<const E> A) {
    return TypeTableauOuvert{A.data(), static_cast<int64_t>(A.size()) - 1};
  }
  static std::span<const E> DepuisStockage(const Stockage& A) {
    return {static_cast<const E*>(A.PtrValeurs), static_cast<size_t>(A.TailleMoinsUn + 1)};
  }
};

struct TVide {};

template <class A> constexpr bool EstReferenceModifiable =
    std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

// Calling side: one argument of declared type A.
template <class A> class TPassage {
  using T = std::remove_cvref_t<A>;
  using V = TValeurAppel<T>;
  using S = typename V::Stockage;
  static constexpr bool Direct = std::is_same_v<S, T>;
  static_assert(Direct || !EstReferenceModifiable<A> || !std::is_pointer_v<T> || V::Objet,
                "an interface given back must be a TRef");

public:
  TPassage(std::remove_reference_t<A>& AValeur) : FOrigine(&AValeur) {
    if constexpr (!Direct) FStockage = V::VersStockage(AValeur);
  }
  void* Adresse() {
    if constexpr (Direct) return const_cast<T*>(FOrigine);
    else return &FStockage;
  }
  void Restituer() {
    if constexpr (!Direct && EstReferenceModifiable<A>) *FOrigine = V::DepuisStockage(FStockage);
  }

private:
  std::remove_reference_t<A>* FOrigine;
  [[no_unique_address]] std::conditional_t<Direct, TVide, S> FStockage{};
};

template <class R> class TResultatProxy {
  using V = TValeurAppel<R>;
  using S = typename V::Stockage;
  static_assert(std::is_same_v<S, R> || V::Objet, "an interface result must be a TRef");

public:
  void* Adresse() { return &FValeur; }
  R Valeur() {
    if constexpr (std::is_same_v<S, R>) return std::move(FValeur);
    else return V::DepuisStockage(FValeur);
  }

private:
  S FValeur{};
};
template <> class TResultatProxy<void> {
public:
  void* Adresse() { return nullptr; }
  void Valeur() {}
};

// Executing side: the argument of declared type A read from a call record.
template <class A> class TRecu {
  using T = std::remove_cvref_t<A>;
  using V = TValeurAppel<T>;
  using S = typename V::Stockage;
  static constexpr bool Direct = std::is_same_v<S, T>;

public:
  explicit TRecu(void* AAdresse) : FStockage(static_cast<S*>(AAdresse)) {
    if constexpr (!Direct) FLocal = V::DepuisStockage(*FStockage);
  }
  T& Valeur() {
    if constexpr (Direct) return *FStockage;
    else return FLocal;
  }
  void Restituer() {
    if constexpr (!Direct && EstReferenceModifiable<A>) *FStockage = V::VersStockage(FLocal);
  }

private:
  S* FStockage;
  [[no_unique_address]] std::conditional_t<Direct, TVide, T> FLocal{};
};

template <class F> struct TAppel;
template <class C, class R, class... Args> struct TAppel<R (C::*)(Args...)> {
  // The arguments' passages are the parameters of Appeler, so that each one
  // lives until the call's values are given back; no tuple is built (this
  // code is instantiated for every method of every service header included).
  static R Executer(TInterfaceConcentree* AProxy, int32_t AIndice, std::remove_reference_t<Args>&... AArgs) {
    return Appeler(AProxy, AIndice, TPassage<Args>(AArgs)...);
  }
  static R Appeler(TInterfaceConcentree* AProxy, int32_t AIndice, TPassage<Args>... APassages) {
    TResultatProxy<R> resultat;
    void* adresses[] = {resultat.Adresse(), APassages.Adresse()...};
    AProxy->Appeler(AIndice, TypeEnregistrementAppel{adresses, static_cast<int32_t>(sizeof...(Args) + 1)});
    (APassages.Restituer(), ...);
    return resultat.Valeur();
  }

  template <auto M> static void Recevoir(C* ACible, const TypeEnregistrementAppel& AAppel) {
    Lire<M>(ACible, AAppel, std::index_sequence_for<Args...>{});
  }
  template <auto M, size_t... K>
  static void Lire(C* ACible, const TypeEnregistrementAppel& AAppel, std::index_sequence<K...>) {
    Appliquer<M>(ACible, AAppel, TRecu<Args>(AAppel.Argument(static_cast<int32_t>(K)))...);
  }
  template <auto M> static void Appliquer(C* ACible, const TypeEnregistrementAppel& AAppel, TRecu<Args>... ARecus) {
    if constexpr (std::is_void_v<R>) {
      (ACible->*M)(ARecus.Valeur()...);
    } else {
      using V = TValeurAppel<R>;
      using S = typename V::Stockage;
      if constexpr (std::is_same_v<S, R>)
        *static_cast<S*>(AAppel.Resultat()) = (ACible->*M)(ARecus.Valeur()...);
      else
        *static_cast<S*>(AAppel.Resultat()) = V::VersStockage((ACible->*M)(ARecus.Valeur()...));
    }
    (ARecus.Restituer(), ...);
  }

  static TDeclarationMethode Declarer(const char* ANom, const char* ANoms);
};

using TExecuteur = void (*)(IInterface* ACible, const TypeEnregistrementAppel& AAppel);

template <class I, auto M> void Executer(IInterface* ACible, const TypeEnregistrementAppel& AAppel) {
  TAppel<decltype(M)>::template Recevoir<M>(static_cast<I*>(ACible), AAppel);
}

// Indexes 0 to 2, then the table from index 3; returns 0.
int32_t Dispatcher(const TExecuteur* ATable, size_t ANombre, IInterface* ACible, int32_t AIndice,
                   const TypeEnregistrementAppel& AAppel);

// Splits "A, QlSortie_B" into names and out marks; raises unless there are
// exactly ANombre names.
struct TNomParametre {
  String Nom;
  bool Sortie = false;
};
std::vector<TNomParametre> LireNomsParametres(const char* ANomMethode, const char* ANoms, size_t ANombre);
// Raises when an out mark is put on anything but a non-const reference.
TypePassageParametre PassageDe(const char* ANomMethode, const TNomParametre& ANom, bool AReferenceModifiable,
                               bool AReferenceConstante, bool AObjet);

template <class C, class R, class... Args>
TDeclarationMethode TAppel<R (C::*)(Args...)>::Declarer(const char* ANom, const char* ANoms) {
  TDeclarationMethode m;
  m.Nom = Utf8VersChaine(ANom);
  m.AvecResultat = !std::is_void_v<R>;
  if constexpr (!std::is_void_v<R>) {
    m.Resultat.Nom = u"Result";
    m.Resultat.Type = &TValeurAppel<R>::Info();
    m.Resultat.Passage = TypePassageParametre::ppSortie;
  }
  std::vector<TNomParametre> noms = LireNomsParametres(ANom, ANoms, sizeof...(Args));
  size_t k = 0;
  auto ajouter = [&]<class A>(std::type_identity<A>) {
    using T = std::remove_cvref_t<A>;
    TDeclarationParametre p;
    p.Nom = noms[k].Nom;
    p.Type = &TValeurAppel<T>::Info();
    p.TableauOuvert = TValeurAppel<T>::TableauOuvert;
    p.Passage = PassageDe(ANom, noms[k], EstReferenceModifiable<A>,
                          std::is_lvalue_reference_v<A> && !EstReferenceModifiable<A>, TValeurAppel<T>::Objet);
    m.Parametres.push_back(std::move(p));
    ++k;
  };
  (ajouter(std::type_identity<Args>{}), ...);
  (void)ajouter;
  return m;
}

// Builds the declaration and registers the compiled interface.
TDeclarationServiceInvocable DeclarerService(const TGUID& AGuid, const char16_t* ANom,
                                             std::vector<TDeclarationMethode> AMethodes,
                                             TInterfaceConcentree* (*AFabrique)(),
                                             TDispatcheurInterface ADispatcheur,
                                             IInfoServiceInvocable* (*ANouvelleDescription)());

constexpr int32_t IndiceMethode(const char* const* ANoms, size_t ANombre, std::string_view ANom) {
  for (size_t i = 0; i < ANombre; ++i)
    if (std::string_view(ANoms[i]) == ANom) return static_cast<int32_t>(i) + 3;
  return -1;
}
constexpr bool NomsUniques(const char* const* ANoms, size_t ANombre) {
  for (size_t i = 0; i < ANombre; ++i)
    for (size_t j = i + 1; j < ANombre; ++j)
      if (std::string_view(ANoms[i]) == std::string_view(ANoms[j])) return false;
  return true;
}

} // namespace Detail

// The declaration of I (its QL_SERVICE_INVOCABLE).
template <class I> const TDeclarationServiceInvocable& DeclarationService() {
  return QlDeclarationService(static_cast<I*>(nullptr));
}

// A fresh description of I, to adjust (options, special serialisers,
// couplings) before it is shared; freed on its last release.
template <class I> TInfoServiceInvocableAuto* NouvelleInfoServiceInvocable(int32_t AAutorisationsSpeciales = 0) {
  return Nouveau<TInfoServiceInvocableAuto>(DeclarationService<I>(), AAutorisationsSpeciales);
}

} // namespace Quorlin

// An out parameter (a non-const reference whose value is not sent).
#define QL_OUT(Nom) QlSortie_##Nom

#define QL_SI_DEPLIER_(...) __VA_ARGS__
#define QL_SI_APPLIQUER_(M, Args) M Args
#define QL_SI_NOM_(I, t) QL_SI_NOM2_ t,
#define QL_SI_NOM2_(Nom, ...) #Nom
#define QL_SI_P_(F, K, a) ::Quorlin::Detail::TArgument<F, K> a
#define QL_SI_P_1(F, a) QL_SI_P_(F, 0, a)
#define QL_SI_P_2(F, a, b) QL_SI_P_1(F, a), QL_SI_P_(F, 1, b)
#define QL_SI_P_3(F, a, b, c) QL_SI_P_2(F, a, b), QL_SI_P_(F, 2, c)
#define QL_SI_P_4(F, a, b, c, d) QL_SI_P_3(F, a, b, c), QL_SI_P_(F, 3, d)
#define QL_SI_P_5(F, a, b, c, d, e) QL_SI_P_4(F, a, b, c, d), QL_SI_P_(F, 4, e)
#define QL_SI_P_6(F, a, b, c, d, e, f) QL_SI_P_5(F, a, b, c, d, e), QL_SI_P_(F, 5, f)
#define QL_SI_P_7(F, a, b, c, d, e, f, g) QL_SI_P_6(F, a, b, c, d, e, f), QL_SI_P_(F, 6, g)
#define QL_SI_P_8(F, a, b, c, d, e, f, g, h) QL_SI_P_7(F, a, b, c, d, e, f, g), QL_SI_P_(F, 7, h)
#define QL_SI_P_9(F, a, b, c, d, e, f, g, h, i) QL_SI_P_8(F, a, b, c, d, e, f, g, h), QL_SI_P_(F, 8, i)
#define QL_SI_P_10(F, a, b, c, d, e, f, g, h, i, j) QL_SI_P_9(F, a, b, c, d, e, f, g, h, i), QL_SI_P_(F, 9, j)
#define QL_SI_P_11(F, a, b, c, d, e, f, g, h, i, j, k) \
  QL_SI_P_10(F, a, b, c, d, e, f, g, h, i, j), QL_SI_P_(F, 10, k)
#define QL_SI_P_12(F, a, b, c, d, e, f, g, h, i, j, k, l) \
  QL_SI_P_11(F, a, b, c, d, e, f, g, h, i, j, k), QL_SI_P_(F, 11, l)
#define QL_SI_P_13(F, a, b, c, d, e, f, g, h, i, j, k, l, m) \
  QL_SI_P_12(F, a, b, c, d, e, f, g, h, i, j, k, l), QL_SI_P_(F, 12, m)
#define QL_SI_P_14(F, a, b, c, d, e, f, g, h, i, j, k, l, m, n) \
  QL_SI_P_13(F, a, b, c, d, e, f, g, h, i, j, k, l, m), QL_SI_P_(F, 13, n)
#define QL_SI_P_15(F, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o) \
  QL_SI_P_14(F, a, b, c, d, e, f, g, h, i, j, k, l, m, n), QL_SI_P_(F, 14, o)
#define QL_SI_P_16(F, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p) \
  QL_SI_P_15(F, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o), QL_SI_P_(F, 15, p)
#define QL_SI_PARAMS_(F, ...) __VA_OPT__(QL_PP_CAT(QL_SI_P_, QL_PP_NARG(__VA_ARGS__))(F, __VA_ARGS__))

#define QL_SI_METHODE_(I, t) QL_SI_APPLIQUER_(QL_SI_METHODE2_, (I, QL_SI_DEPLIER_ t))
#define QL_SI_METHODE2_(I, Nom, ...)                                                                 \
  ::Quorlin::Detail::TRetour<decltype(&I::Nom)> Nom(QL_SI_PARAMS_(decltype(&I::Nom) __VA_OPT__(, )    \
                                                                       __VA_ARGS__)) override {       \
    constexpr int32_t indice = QL_PP_CAT(QlDeclaration_, I)::Indice(#Nom);                           \
    return ::Quorlin::Detail::TAppel<decltype(&I::Nom)>::Executer(this, indice __VA_OPT__(, ) __VA_ARGS__); \
  }
#define QL_SI_EXECUTEUR_(I, t) QL_SI_APPLIQUER_(QL_SI_EXECUTEUR2_, (I, QL_SI_DEPLIER_ t))
#define QL_SI_EXECUTEUR2_(I, Nom, ...) &::Quorlin::Detail::Executer<I, &I::Nom>,
#define QL_SI_DECLARATION_(I, t) QL_SI_APPLIQUER_(QL_SI_DECLARATION2_, (I, QL_SI_DEPLIER_ t))
#define QL_SI_DECLARATION2_(I, Nom, ...) \
  ::Quorlin::Detail::TAppel<decltype(&I::Nom)>::Declarer(#Nom, "" #__VA_ARGS__),

#define QL_SERVICE_INVOCABLE(I, ...)                                                                 \
  struct QlDeclaration_##I {                                                                         \
    static constexpr const char* Noms[] = {QL_POUR_CHAQUE(QL_SI_NOM_, I, __VA_ARGS__)};              \
    static constexpr size_t Nombre = sizeof(Noms) / sizeof(Noms[0]);                                 \
    static_assert(::Quorlin::Detail::NomsUniques(Noms, Nombre), "one method per name");             \
    static constexpr int32_t Indice(std::string_view ANom) {                                         \
      return ::Quorlin::Detail::IndiceMethode(Noms, Nombre, ANom);                                   \
    }                                                                                                \
  };                                                                                                 \
  class QlProxy_##I final : public ::Quorlin::TInterfaceCompileeDe<I> {                             \
  public:                                                                                            \
    QL_POUR_CHAQUE(QL_SI_METHODE_, I, __VA_ARGS__)                                                   \
  };                                                                                                 \
  inline int32_t QlExecuter_##I(::Quorlin::IInterface* ACible, int32_t AIndice,                      \
                                const ::Quorlin::TypeEnregistrementAppel& AAppel) {                  \
    static constexpr ::Quorlin::Detail::TExecuteur table[] = {                                       \
        QL_POUR_CHAQUE(QL_SI_EXECUTEUR_, I, __VA_ARGS__)};                                           \
    return ::Quorlin::Detail::Dispatcher(table, sizeof(table) / sizeof(table[0]), ACible, AIndice,  \
                                         AAppel);                                                    \
  }                                                                                                  \
  inline const ::Quorlin::TDeclarationServiceInvocable& QlDeclarationService(I*) {                   \
    static const ::Quorlin::TDeclarationServiceInvocable declaration = ::Quorlin::Detail::DeclarerService( \
        I::IID, I::NomInterface, {QL_POUR_CHAQUE(QL_SI_DECLARATION_, I, __VA_ARGS__)},              \
        []() -> ::Quorlin::TInterfaceConcentree* { return new QlProxy_##I(); }, &QlExecuter_##I,     \
        []() -> ::Quorlin::IInfoServiceInvocable* { return ::Quorlin::NouvelleInfoServiceInvocable<I>(); }); \
    return declaration;                                                                              \
  }                                                                                                  \
  [[maybe_unused]] inline const bool QlInscrit_##I = (QlDeclarationService(static_cast<I*>(nullptr)), true);
