#include "foundation/GestionIcu.h"

#include "foundation/ExceptionSysteme.h"
#include "foundation/OptionsLibrairies.h"

#include <unicode/uclean.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace Quorlin {

namespace {

[[noreturn]] void ErreurIcu(UErrorCode AStatut, const char16_t* AFonction) {
  throw Exception(Res(RS_ErreurIcu_DS), {static_cast<int32_t>(AStatut), AFonction});
}

int32_t Signe(int64_t A) { return A < 0 ? -1 : A > 0 ? 1 : 0; }

int32_t LongueurEffective(const char16_t* AChaine, int32_t ALongueur) {
  if (ALongueur >= 0) return ALongueur;
  if (!AChaine) return 0;
  int32_t n = 0;
  while (AChaine[n]) ++n;
  return n;
}

int32_t VersCstr(UCollationResult R) {
  return R == UCOL_LESS ? CSTR_LESS_THAN : R == UCOL_GREATER ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

// The system comparison's collators: the pinned user locale and the root
// collation, at the strengths its options select.  Opened once and kept for
// the life of the process, so that nothing compared late in the exit path
// finds them closed.  ucol_strcoll only reads a collator (ICU's rule for
// const use), so every thread shares them.
struct TCollationneursSysteme {
  enum { Primaire, Secondaire, Tertiaire, NbForces };
  UCollator* Utilisateur[NbForces];
  UCollator* Invariant[NbForces];

  TCollationneursSysteme() {
    static constexpr uint32_t forces[NbForces] = {UCOL_PRIMARY, UCOL_SECONDARY, UCOL_TERTIARY};
    for (int i = 0; i < NbForces; ++i) {
      Utilisateur[i] = OuvrirCollationneurIcu(forces[i], LocaleUtilisateurEpinglee);
      Invariant[i] = OuvrirCollationneurIcu(forces[i], String());
    }
  }

  static const TCollationneursSysteme& Instance() {
    static const TCollationneursSysteme* instance = new TCollationneursSysteme();
    return *instance;
  }

  static int Indice(uint32_t AOptions) {
    return (AOptions & NORM_IGNORENONSPACE) ? Primaire : (AOptions & NORM_IGNORECASE) ? Secondaire : Tertiaire;
  }
};

int32_t ComparerSysteme(bool AInvariant, uint32_t AOptions, const char16_t* AChaine1, int32_t ALongueur1,
                        const char16_t* AChaine2, int32_t ALongueur2) {
  ALongueur1 = LongueurEffective(AChaine1, ALongueur1);
  ALongueur2 = LongueurEffective(AChaine2, ALongueur2);
  if (ALongueur1 == 0 || ALongueur2 == 0) return Signe(int64_t(ALongueur1) - ALongueur2) + 2;
  const TCollationneursSysteme& c = TCollationneursSysteme::Instance();
  const int i = TCollationneursSysteme::Indice(AOptions);
  const UCollator* collationneur = AInvariant ? c.Invariant[i] : c.Utilisateur[i];
  return VersCstr(ucol_strcoll(collationneur, reinterpret_cast<const UChar*>(AChaine1), ALongueur1,
                               reinterpret_cast<const UChar*>(AChaine2), ALongueur2));
}

uint32_t OptionsDeForce(uint32_t AForce) {
  switch (AForce) {
  case ForceCollationPrimaire: return NORM_IGNORENONSPACE | NORM_IGNORECASE;
  case ForceCollationSecondaire: return NORM_IGNORECASE;
  default: return 0;
  }
}

std::atomic<IIntercepteurCompareString*> GIntercepteur{nullptr};

} // namespace

// ---------------------------------------------------------------------------
// Interceptor and wrappers

IIntercepteurCompareString* GetIntercepteurCompareString() {
  return GIntercepteur.load(std::memory_order_acquire);
}

void SetIntercepteurCompareString(IIntercepteurCompareString* AIntercepteur) {
  if (AIntercepteur) AIntercepteur->_AddRef();
  if (IIntercepteurCompareString* ancien = GIntercepteur.exchange(AIntercepteur, std::memory_order_acq_rel))
    ancien->_Release();
}

int32_t CompareString(uint32_t ALcid, uint32_t AOptions, const char16_t* AChaine1, int32_t ALongueur1,
                      const char16_t* AChaine2, int32_t ALongueur2) {
  if (IIntercepteurCompareString* i = GetIntercepteurCompareString())
    return i->CompareString(ALcid, AOptions, AChaine1, ALongueur1, AChaine2, ALongueur2);
  return CompareStringSysteme(ALcid, AOptions, AChaine1, ALongueur1, AChaine2, ALongueur2);
}

int32_t CompareStringEx(const char16_t* ALocale, uint32_t AOptions, const char16_t* AChaine1,
                        int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2) {
  if (IIntercepteurCompareString* i = GetIntercepteurCompareString())
    return i->CompareStringEx(ALocale, AOptions, AChaine1, ALongueur1, AChaine2, ALongueur2);
  return CompareStringExSysteme(ALocale, AOptions, AChaine1, ALongueur1, AChaine2, ALongueur2);
}

int32_t ComparerChainesUtilisateur(StringView A, StringView B, uint32_t AOptions) {
  return CompareString(LOCALE_USER_DEFAULT, AOptions, A.data(), static_cast<int32_t>(A.size()), B.data(),
                       static_cast<int32_t>(B.size())) - 2;
}

int32_t CompareStringSysteme(uint32_t ALcid, uint32_t AOptions, const char16_t* AChaine1,
                             int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2) {
  return ComparerSysteme(ALcid == LOCALE_INVARIANT, AOptions, AChaine1, ALongueur1, AChaine2, ALongueur2);
}

int32_t CompareStringExSysteme(const char16_t* ALocale, uint32_t AOptions, const char16_t* AChaine1,
                               int32_t ALongueur1, const char16_t* AChaine2, int32_t ALongueur2) {
  return ComparerSysteme(ALocale && !*ALocale, AOptions, AChaine1, ALongueur1, AChaine2, ALongueur2);
}

bool CleTriUtilisateurDisponible(uint32_t AOptions) {
  if (!(AOptions & (NORM_IGNORECASE | NORM_IGNORENONSPACE))) return false;
  IIntercepteurCompareString* i = GetIntercepteurCompareString();
  return !i || dynamic_cast<TIntercepteurCompareStringIcu*>(i) != nullptr;
}

// The comparison puts an empty text before any other, even one ICU finds
// empty (ignorable characters only): a 0 alone for it, and a 1 before the
// collation key of any other text.
bool AjouterCleTriUtilisateur(StringView ATexte, uint32_t AOptions, std::vector<uint8_t>& ACle) {
  const size_t debut = ACle.size();
  if (ATexte.empty()) {
    ACle.push_back(0);
    return true;
  }
  const TCollationneursSysteme& c = TCollationneursSysteme::Instance();
  const UCollator* collationneur = c.Utilisateur[TCollationneursSysteme::Indice(AOptions)];
  const auto* texte = reinterpret_cast<const UChar*>(ATexte.data());
  const auto longueur = static_cast<int32_t>(ATexte.size());
  size_t place = 4 * ATexte.size() + 16;
  for (int essai = 0; essai < 2; ++essai) {
    ACle.resize(debut + 1 + place);
    ACle[debut] = 1;
    const int32_t n =
        ucol_getSortKey(collationneur, texte, longueur, ACle.data() + debut + 1, static_cast<int32_t>(place));
    if (n <= 0) break;
    if (static_cast<size_t>(n) <= place) {
      ACle.resize(debut + 1 + static_cast<size_t>(n));
      return true;
    }
    place = static_cast<size_t>(n);
  }
  ACle.resize(debut);
  return false;
}

String LocaleDeLcid(uint32_t ALcid) {
  switch (ALcid) {
  case LOCALE_INVARIANT: return String();
  case 0:
  case LOCALE_USER_DEFAULT:
  case LOCALE_SYSTEM_DEFAULT: return LocaleUtilisateurEpinglee;
  default: break;
  }
  char locale[ULOC_FULLNAME_CAPACITY];
  char balise[ULOC_FULLNAME_CAPACITY];
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(ALcid, locale, sizeof locale, &statut);
  if (U_SUCCESS(statut) && n > 0 && statut != U_STRING_NOT_TERMINATED_WARNING) {
    uloc_toLanguageTag(locale, balise, sizeof balise, true, &statut);
    if (U_SUCCESS(statut) && statut != U_STRING_NOT_TERMINATED_WARNING) return U(balise);
  }
  throw CreerExceptionSystemeRes(RS_ErreurInterne_DSS, EINVAL, u"LCIDToLocaleName");
}

UCollator* OuvrirCollationneurIcu(uint32_t AForce, const String& ALocale) {
  const std::string locale = U8(ALocale);
  UErrorCode statut = U_ZERO_ERROR;
  UCollator* c = ucol_open(locale.c_str(), &statut);
  if (U_FAILURE(statut)) ErreurIcu(statut, u"ucol_open");
  ucol_setAttribute(c, UCOL_STRENGTH, static_cast<UColAttributeValue>(AForce), &statut);
  if (U_FAILURE(statut)) {
    ucol_close(c);
    ErreurIcu(statut, u"ucol_setAttribute");
  }
  return c;
}

void FermerCollationneur(UCollator* ACollationneur) {
  if (ACollationneur) ucol_close(ACollationneur);
}

UCollator* OuvrirCollationneurNaturel(uint32_t AForce, const String& ALocale) {
  UCollator* c = nullptr;
  try {
    c = OuvrirCollationneurIcu(AForce, ALocale);
  } catch (const std::exception&) {
    return nullptr;
  }
  UErrorCode statut = U_ZERO_ERROR;
  ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &statut);
  if (U_FAILURE(statut)) {
    FermerCollationneur(c);
    return nullptr;
  }
  return c;
}

// ---------------------------------------------------------------------------
// Comparers

TComparateurChainesNatif::TComparateurChainesNatif(uint32_t AForce, const String& ALocale)
    : FLocale(ALocale), FOptions(OptionsDeForce(AForce)) {}

int32_t TComparateurChainesNatif::Compare(const String& A, const String& B) {
  return ComparerTampons(A.data(), static_cast<int32_t>(A.size()), B.data(), static_cast<int32_t>(B.size()));
}

int32_t TComparateurChainesNatif::ComparerTampons(const char16_t* AChaine1, int32_t ALongueur1,
                                                  const char16_t* AChaine2, int32_t ALongueur2) {
  return CompareStringExSysteme(FLocale.c_str(), FOptions, AChaine1, ALongueur1, AChaine2, ALongueur2) - 2;
}

TComparateurChainesIcu::TComparateurChainesIcu(TGestionIcu* AGestionIcu, uint32_t AForce, const String& ALocale)
    : FCollationneur(AGestionIcu->OuvrirCollationneur(AForce, ALocale)) {
  if (AForce == ForceCollationPrimaire || AForce == ForceCollationSecondaire)
    FComparateurNatif = Nouveau<TComparateurChainesNatif>(AForce, ALocale);
}

TComparateurChainesIcu::~TComparateurChainesIcu() { FermerCollationneur(FCollationneur); }

int32_t TComparateurChainesIcu::Compare(const String& A, const String& B) {
  return ComparerTampons(A.data(), static_cast<int32_t>(A.size()), B.data(), static_cast<int32_t>(B.size()));
}

int32_t TComparateurChainesIcu::ComparerTampons(const char16_t* AChaine1, int32_t ALongueur1,
                                                const char16_t* AChaine2, int32_t ALongueur2) {
  if (ALongueur1 == 0 || ALongueur2 == 0 || AChaine1 == AChaine2) return Signe(int64_t(ALongueur1) - ALongueur2);
  const UCollationResult r = ucol_strcoll(FCollationneur, reinterpret_cast<const UChar*>(AChaine1), ALongueur1,
                                          reinterpret_cast<const UChar*>(AChaine2), ALongueur2);
  if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
  if (FComparateurNatif && ALongueur1 != ALongueur2)
    return FComparateurNatif->ComparerTampons(AChaine1, ALongueur1, AChaine2, ALongueur2);
  return 0;
}

TJeuComparateursChaines::TJeuComparateursChaines(TGestionIcu* AGestionIcu, const String& ALocale)
    : FComparateurPrimaire(Nouveau<TComparateurChainesIcu>(AGestionIcu, ForceCollationPrimaire, ALocale)),
      FComparateurSecondaire(Nouveau<TComparateurChainesIcu>(AGestionIcu, ForceCollationSecondaire, ALocale)),
      FComparateurIdentique(Nouveau<TComparateurChainesIcu>(AGestionIcu, ForceCollationIdentique, ALocale)) {}

IComparateurChaines* TJeuComparateursChaines::GetComparateur(uint32_t AOptions) const {
  if (AOptions & NORM_IGNORENONSPACE) return FComparateurPrimaire.Get();
  if (AOptions & NORM_IGNORECASE) return FComparateurSecondaire.Get();
  return FComparateurIdentique.Get();
}

// ---------------------------------------------------------------------------
// Interceptor

TIntercepteurCompareStringIcu::TIntercepteurCompareStringIcu(TGestionIcu* AGestionIcu)
    : FIdLocaleUtilisateur(IdLocaleUtilisateurEpinglee),
      FLocaleUtilisateur(LocaleDeLcid(FIdLocaleUtilisateur)),
      FJeuComparateursUtilisateur(Nouveau<TJeuComparateursChaines>(AGestionIcu, FLocaleUtilisateur)),
      FJeuComparateursInvariant(Nouveau<TJeuComparateursChaines>(AGestionIcu, String())) {}

int32_t TIntercepteurCompareStringIcu::Comparer(const TJeuComparateursChaines& AJeu, uint32_t AOptions,
                                                const char16_t* AChaine1, int32_t ALongueur1,
                                                const char16_t* AChaine2, int32_t ALongueur2) const {
  ALongueur1 = LongueurEffective(AChaine1, ALongueur1);
  ALongueur2 = LongueurEffective(AChaine2, ALongueur2);
  if (ALongueur1 != 0 && ALongueur2 != 0 && AChaine1 != AChaine2)
    return AJeu.GetComparateur(AOptions)->ComparerTampons(AChaine1, ALongueur1, AChaine2, ALongueur2) + 2;
  return Signe(int64_t(ALongueur1) - ALongueur2) + 2;
}

int32_t TIntercepteurCompareStringIcu::CompareString(uint32_t ALcid, uint32_t AOptions, const char16_t* AChaine1,
                                                     int32_t ALongueur1, const char16_t* AChaine2,
                                                     int32_t ALongueur2) {
  const TJeuComparateursChaines& jeu =
      ALcid == LOCALE_INVARIANT ? *FJeuComparateursInvariant : *FJeuComparateursUtilisateur;
  return Comparer(jeu, AOptions, AChaine1, ALongueur1, AChaine2, ALongueur2);
}

int32_t TIntercepteurCompareStringIcu::CompareStringEx(const char16_t* ALocale, uint32_t AOptions,
                                                       const char16_t* AChaine1, int32_t ALongueur1,
                                                       const char16_t* AChaine2, int32_t ALongueur2) {
  const TJeuComparateursChaines& jeu =
      ALocale && !*ALocale ? *FJeuComparateursInvariant : *FJeuComparateursUtilisateur;
  return Comparer(jeu, AOptions, AChaine1, ALongueur1, AChaine2, ALongueur2);
}

// ---------------------------------------------------------------------------
// Manager

TGestionIcu::TGestionIcu() {
  if (!OptionsLibrairies.ComparaisonsParIcu) return;
  UErrorCode statut = U_ZERO_ERROR;
  u_init(&statut);
  if (U_FAILURE(statut)) ErreurIcu(statut, u"u_init");
  FIntercepteur = Nouveau<TIntercepteurCompareStringIcu>(this);
  FIcuChargee = true;
  SetIntercepteurCompareString(FIntercepteur.Get());
}

TGestionIcu::~TGestionIcu() {
  if (!FIcuChargee) return;
  // Another manager may have installed its own since.
  if (GetIntercepteurCompareString() == FIntercepteur.Get()) SetIntercepteurCompareString(nullptr);
  // ICU stays initialised: the system comparison keeps using it after us,
  // so u_cleanup would pull the data from under it.
}

bool TGestionIcu::IcuDisponible() { return FIcuChargee; }

TRef<IComparateurChaines> TGestionIcu::CreerComparateur(uint32_t AForce, uint32_t ALcid) {
  return CreerComparateurLocale(AForce, LocaleDeLcid(ALcid));
}

TRef<IComparateurChaines> TGestionIcu::CreerComparateurLocale(uint32_t AForce, const String& ALocale) {
  if (IcuDisponible()) return TRef<IComparateurChaines>(Nouveau<TComparateurChainesIcu>(this, AForce, ALocale));
  return TRef<IComparateurChaines>(Nouveau<TComparateurChainesNatif>(AForce, ALocale));
}

UCollator* TGestionIcu::OuvrirCollationneur(uint32_t AForce, const String& ALocale) {
  return OuvrirCollationneurIcu(AForce, ALocale);
}

} // namespace Quorlin
