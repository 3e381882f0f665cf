// Locale-aware string comparisons of the process, and the ICU collation
// service that can take them over.
//
// Every locale comparison of the system goes through CompareString or
// CompareStringEx below, the run time's wrappers of the system comparison.
// When an interceptor is installed (TGestionIcu does it when the library
// option ComparaisonsParIcu is on) the wrappers hand the comparison to it;
// otherwise the system answers.
//
// The system comparison of this port is ICU collation too, with one collation
// per strength pinned to the French (France) locale for every locale asked,
// and the root collation for the invariant locale, so that orders and
// uniqueness in sorted sets are the same on every machine whatever the
// environment's locale says.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <memory>
#include <vector>

struct UCollator;

namespace Quorlin {

QL_RESSOURCE(GestionIcu, RS_ErreurIcu_DS, u"Erreur dans le composant ICU (%1:s, code %0:d)")

// Options of the system comparison; other bits are accepted and ignored.
inline constexpr uint32_t NORM_IGNORECASE = 0x00000001;
inline constexpr uint32_t NORM_IGNORENONSPACE = 0x00000002;

// Locale identifiers with a meaning of their own.
inline constexpr uint32_t LOCALE_INVARIANT = 0x007F;
inline constexpr uint32_t LOCALE_USER_DEFAULT = 0x0400;
inline constexpr uint32_t LOCALE_SYSTEM_DEFAULT = 0x0800;
// The user's default locale, whatever the environment says.
inline constexpr uint32_t IdLocaleUtilisateurEpinglee = 0x040C;
inline constexpr const char16_t* LocaleUtilisateurEpinglee = u"fr-FR";

// Results of CompareString and CompareStringEx.
inline constexpr int32_t CSTR_LESS_THAN = 1;
inline constexpr int32_t CSTR_EQUAL = 2;
inline constexpr int32_t CSTR_GREATER_THAN = 3;

// Collation strengths, ICU's values.
inline constexpr uint32_t ForceCollationPrimaire = 0;    // base letters only
inline constexpr uint32_t ForceCollationSecondaire = 1;  // accents count, not case
inline constexpr uint32_t ForceCollationIdentique = 15;  // everything counts

// Answers in place of the system comparison when installed.  Lengths of -1
// stand for NUL-terminated strings; results are CSTR_*.
struct IIntercepteurCompareString : IInterface {
  QL_INTERFACE(IIntercepteurCompareString, IInterface, "{236458AE-F0C9-41F0-B0FF-8ABF9ED6B0E2}")
  virtual int32_t CompareString(uint32_t ALcid, uint32_t AOptions, const char16_t* AChaine1,
                                int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2) = 0;
  // ALocale: nullptr for the user's default locale, "" for the invariant one.
  virtual int32_t CompareStringEx(const char16_t* ALocale, uint32_t AOptions, const char16_t* AChaine1,
                                  int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2) = 0;
};

// A string comparer of one strength and locale: negative, 0, positive.
struct IComparateurChaines : IInterface {
  QL_INTERFACE(IComparateurChaines, IInterface, "{4CBA2F67-38AF-48BC-BA80-7499D9F4C46D}")
  // The generic string comparer's one method.
  virtual int32_t Compare(const String& A, const String& B) = 0;
  virtual int32_t ComparerTampons(const char16_t* AChaine1, int32_t ALongueur1,
                                  const char16_t* AChaine2, int32_t ALongueur2) = 0;
};

struct IGestionIcu : IInterface {
  QL_INTERFACE(IGestionIcu, IInterface, "{44B5EEF8-E09E-4EC9-BEFB-D4F22BDC7FA6}")
  virtual bool IcuDisponible() = 0;
  virtual TRef<IComparateurChaines> CreerComparateur(uint32_t AForce, uint32_t ALcid) = 0;
  virtual TRef<IComparateurChaines> CreerComparateurLocale(uint32_t AForce, const String& ALocale) = 0;
};

// The process-wide interceptor; nil when none.  Installed and removed while
// no other thread compares strings (start-up and shutdown): readers take no
// lock and no reference.
IIntercepteurCompareString* GetIntercepteurCompareString();
void SetIntercepteurCompareString(IIntercepteurCompareString* AIntercepteur);

// The run time's wrappers: the interceptor when one is installed, else the
// system comparison.
int32_t CompareString(uint32_t ALcid, uint32_t AOptions, const char16_t* AChaine1, int32_t ALongueur1,
                      const char16_t* AChaine2, int32_t ALongueur2);
int32_t CompareStringEx(const char16_t* ALocale, uint32_t AOptions, const char16_t* AChaine1,
                        int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2);
// CompareString in the user's default locale brought to -1, 0, 1.
int32_t ComparerChainesUtilisateur(StringView A, StringView B, uint32_t AOptions);

// Sort keys of ComparerChainesUtilisateur: bytes whose unsigned order is the
// comparison's, equal exactly when it finds the texts equal.  A key costs
// about two comparisons, where sorting n texts compares each about log2(n)
// times.  Keys tell the comparison only with NORM_IGNORECASE or
// NORM_IGNORENONSPACE among the options and no interceptor other than
// TIntercepteurCompareStringIcu (whose collators at those strengths are the
// system's): CleTriUtilisateurDisponible says whether that holds now.
bool CleTriUtilisateurDisponible(uint32_t AOptions);
// Appends the key of a text, ended by its only 0 byte; False (ACle as it
// was) when ICU gives none.
bool AjouterCleTriUtilisateur(StringView ATexte, uint32_t AOptions, std::vector<uint8_t>& ACle);

// The system comparison itself, never intercepted.  NORM_IGNORENONSPACE
// ignores accents and case, NORM_IGNORECASE case only, no option compares
// letters, accents and case.
int32_t CompareStringSysteme(uint32_t ALcid, uint32_t AOptions, const char16_t* AChaine1,
                             int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2);
int32_t CompareStringExSysteme(const char16_t* ALocale, uint32_t AOptions, const char16_t* AChaine1,
                               int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2);

// The locale name (a language tag such as "fr-FR") of a locale identifier;
// "" for LOCALE_INVARIANT.  Raises the internal error naming
// "LCIDToLocaleName" for an unknown identifier.
String LocaleDeLcid(uint32_t ALcid);

// Opens an ICU collator of a strength on a locale name ("" is the root
// collation); raises RS_ErreurIcu_DS naming the ICU call that failed.  The
// caller closes it with FermerCollationneur.
UCollator* OuvrirCollationneurIcu(uint32_t AForce, const String& ALocale);
void FermerCollationneur(UCollator* ACollationneur);
// The same collator reading digits as numbers ("rapport 2" before
// "rapport 10"); nil when ICU cannot open it or refuses the numeric setting.
UCollator* OuvrirCollationneurNaturel(uint32_t AForce, const String& ALocale);

// Comparer over the system comparison.
class TComparateurChainesNatif : public TImplemente<TObjetInterfacable, IComparateurChaines> {
  QL_CLASSE(TComparateurChainesNatif, TObjetInterfacable)
public:
  TComparateurChainesNatif(uint32_t AForce, const String& ALocale);
  int32_t Compare(const String& A, const String& B) override;
  int32_t ComparerTampons(const char16_t* AChaine1, int32_t ALongueur1, const char16_t* AChaine2,
                          int32_t ALongueur2) override;

private:
  String FLocale;  // empty: the invariant locale
  uint32_t FOptions;
};

class TGestionIcu;

// Comparer over its own ICU collator.
class TComparateurChainesIcu : public TImplemente<TObjetInterfacable, IComparateurChaines> {
  QL_CLASSE(TComparateurChainesIcu, TObjetInterfacable)
public:
  TComparateurChainesIcu(TGestionIcu* AGestionIcu, uint32_t AForce, const String& ALocale);
  ~TComparateurChainesIcu() override;
  int32_t Compare(const String& A, const String& B) override;
  int32_t ComparerTampons(const char16_t* AChaine1, int32_t ALongueur1, const char16_t* AChaine2,
                          int32_t ALongueur2) override;

private:
  UCollator* FCollationneur = nullptr;  // owned
  // Orders texts that ICU finds equal but that differ in length; nil for the
  // identical strength.
  TRef<IComparateurChaines> FComparateurNatif;
};

// The three ICU comparers of one locale.
class TJeuComparateursChaines : public TObjet {
  QL_CLASSE(TJeuComparateursChaines, TObjet)
public:
  TJeuComparateursChaines(TGestionIcu* AGestionIcu, const String& ALocale);
  // Primary with NORM_IGNORENONSPACE, else secondary with NORM_IGNORECASE,
  // else identical; other bits are ignored.
  IComparateurChaines* GetComparateur(uint32_t AOptions) const;

private:
  TRef<TComparateurChainesIcu> FComparateurPrimaire;
  TRef<TComparateurChainesIcu> FComparateurSecondaire;
  TRef<TComparateurChainesIcu> FComparateurIdentique;
};

// Answers every locale comparison of the process with ICU: the invariant
// locale with the root collation, any other locale with the user's.  The
// collators are shared by all threads without a lock: comparing only reads
// them.
class TIntercepteurCompareStringIcu : public TImplemente<TObjetInterfacable, IIntercepteurCompareString> {
  QL_CLASSE(TIntercepteurCompareStringIcu, TObjetInterfacable)
public:
  explicit TIntercepteurCompareStringIcu(TGestionIcu* AGestionIcu);
  int32_t CompareString(uint32_t ALcid, uint32_t AOptions, const char16_t* AChaine1, int32_t ALongueur1,
                        const char16_t* AChaine2, int32_t ALongueur2) override;
  int32_t CompareStringEx(const char16_t* ALocale, uint32_t AOptions, const char16_t* AChaine1,
                          int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2) override;

  uint32_t IdLocaleUtilisateur() const { return FIdLocaleUtilisateur; }
  const String& LocaleUtilisateur() const { return FLocaleUtilisateur; }

private:
  int32_t Comparer(const TJeuComparateursChaines& AJeu, uint32_t AOptions, const char16_t* AChaine1,
                   int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2) const;

  uint32_t FIdLocaleUtilisateur;
  String FLocaleUtilisateur;
  std::unique_ptr<TJeuComparateursChaines> FJeuComparateursUtilisateur;
  std::unique_ptr<TJeuComparateursChaines> FJeuComparateursInvariant;
};

// The ICU collation service, one per process, registered under IGestionIcu.
// ICU is linked with the program: with the option ComparaisonsParIcu on, the
// manager makes the collators available and installs its interceptor; with
// it off, ICU stays unavailable and its comparers are native ones.
class TGestionIcu : public TImplemente<TObjetInterfacable, IGestionIcu> {
  QL_CLASSE(TGestionIcu, TObjetInterfacable)
public:
  // Raises RS_ErreurIcu_DS when ICU fails to start.
  TGestionIcu();
  ~TGestionIcu() override;

  bool IcuDisponible() override;
  TRef<IComparateurChaines> CreerComparateur(uint32_t AForce, uint32_t ALcid) override;
  TRef<IComparateurChaines> CreerComparateurLocale(uint32_t AForce, const String& ALocale) override;

  UCollator* OuvrirCollationneur(uint32_t AForce, const String& ALocale);

private:
  bool FIcuChargee = false;
  TRef<TIntercepteurCompareStringIcu> FIntercepteur;
};

} // namespace Quorlin
