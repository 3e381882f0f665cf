#include "security/OffuscationMemoire.h"

#include "foundation/EntitesSgml.h"
#include "foundation/GestionIcu.h"
#include "platform/rtl/Exception.h"

#include <array>
#include <random>

namespace Quorlin {

int32_t ComparerOffusques(const TBytes& AGauche, const TBytes& ADroite, TCompareOptions AOptions) {
  if (&AGauche == &ADroite || AGauche == ADroite) return 0;
  uint32_t options = 0;
  if (AOptions.Contient(TCompareOption::coIgnoreCase)) options |= NORM_IGNORECASE;
  if (AOptions.Contient(TCompareOption::coIgnoreNonSpace)) options |= NORM_IGNORENONSPACE;
  return ComparerChainesUtilisateur(DesoffusquerTexte(AGauche), DesoffusquerTexte(ADroite), options);
}

int32_t RangModeComparaison(TCompareOptions AMode) {
  return (AMode.Contient(TCompareOption::coIgnoreCase) ? 1 : 0) +
         (AMode.Contient(TCompareOption::coIgnoreNonSpace) ? 2 : 0);
}

TCompareOptions ModeComparaisonDeRang(int32_t ARang) {
  TCompareOptions mode;
  if (ARang & 1) mode.Inclure(TCompareOption::coIgnoreCase);
  if (ARang & 2) mode.Inclure(TCompareOption::coIgnoreNonSpace);
  return mode;
}

template <bool I> TypeValeurOffusquee<I> TypeValeurOffusquee<I>::Create(StringView AValeur) {
  TypeValeurOffusquee v;
  v.SetEnClair(AValeur);
  return v;
}

template <bool I> TypeValeurOffusquee<I> TypeValeurOffusquee<I>::CreateHexa(StringView AValeurHexa) {
  TypeValeurOffusquee v;
  // A form shorter than the mode's 8 digits holds no value: the mode is
  // read from what there is.
  const size_t nbValeur = AValeurHexa.size() > 8 ? AValeurHexa.size() - 8 : 0;
  // An odd last digit of the value is ignored.
  v.ValeurOffusquee = HexaVersOctets(AValeurHexa.substr(0, nbValeur & ~size_t(1)));
  const TBytes rang = HexaVersOctets(AValeurHexa.substr(nbValeur, (AValeurHexa.size() - nbValeur) & ~size_t(1)));
  uint32_t r = 0;
  for (size_t i = 0; i < rang.size() && i < 4; ++i) r |= uint32_t(rang[i]) << (8 * i);
  v.ModeComparaison = ModeComparaisonDeRang(static_cast<int32_t>(r & 3));
  return v;
}

template <bool I> String TypeValeurOffusquee<I>::GetHexa() const {
  const uint32_t rang = static_cast<uint32_t>(RangModeComparaison(ModeComparaison));
  TBytes r{static_cast<uint8_t>(rang), static_cast<uint8_t>(rang >> 8), static_cast<uint8_t>(rang >> 16),
           static_cast<uint8_t>(rang >> 24)};
  return OctetsVersHexa(ValeurOffusquee, true) + OctetsVersHexa(r, true);
}

template <bool I> String TypeValeurOffusquee<I>::GetEnClair() const { return DesoffusquerTexte(ValeurOffusquee); }

template <bool I> void TypeValeurOffusquee<I>::SetEnClair(StringView AValeur) {
  String clair = Trim(AValeur);
  ValeurOffusquee = ObfusquerTexte(clair);
  std::fill(clair.begin(), clair.end(), u'\0');
  ModeComparaison = I ? TCompareOptions{TCompareOption::coIgnoreCase} : TCompareOptions{};
}

template <bool I>
int32_t TypeValeurOffusquee<I>::Comparer(const TypeValeurOffusquee& AGauche, const TypeValeurOffusquee& ADroite) {
  return ComparerOffusques(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee,
                           AGauche.ModeComparaison + ADroite.ModeComparaison);
}

template <bool I>
int32_t TypeValeurOffusquee<I>::ComparerPourIndex(const TypeValeurOffusquee& AGauche,
                                                  const TypeValeurOffusquee& ADroite,
                                                  TCompareOptions AModeComparaison) {
  return ComparerOffusques(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee, AModeComparaison);
}

template <bool I>
int32_t TypeValeurOffusquee<I>::ComparerAvecMode(const TypeValeurOffusquee& AGauche,
                                                 const TypeValeurOffusquee& ADroite) {
  const int32_t g = RangModeComparaison(AGauche.ModeComparaison);
  const int32_t d = RangModeComparaison(ADroite.ModeComparaison);
  if (g != d) return g < d ? -1 : 1;
  return Comparer(AGauche, ADroite);
}

template <bool I> bool TypeValeurOffusquee<I>::MemeValeurQue(StringView AValeurEnClair) const {
  uint32_t options = 0;
  if (ModeComparaison.Contient(TCompareOption::coIgnoreCase)) options |= NORM_IGNORECASE;
  if (ModeComparaison.Contient(TCompareOption::coIgnoreNonSpace)) options |= NORM_IGNORENONSPACE;
  String clair = GetEnClair();
  const bool egal = ComparerChainesUtilisateur(Trim(clair), Trim(AValeurEnClair), options) == 0;
  std::fill(clair.begin(), clair.end(), u'\0');
  return egal;
}

template struct TypeValeurOffusquee<true>;
template struct TypeValeurOffusquee<false>;

} // namespace Quorlin
