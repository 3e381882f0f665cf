#include "security/OffuscationMemoire.h"

#include "foundation/EntitesSgml.h"
#include "foundation/GestionIcu.h"
#include "platform/rtl/Exception.h"

#include <array>
#include <random>

namespace Quorlin {

namespace {

// Constants of the scheme: blocks are only ever read by this program.
constexpr uint16_t EtatInitialA = 0x6A3D;
constexpr uint16_t EtatInitialB = 0x91C5;
constexpr uint16_t EtatInitialC = 0x2E87;
constexpr uint16_t EtatInitialD = 0xD4F1;
constexpr size_t TailleTable = 61;

class TFluxCle {
public:
  explicit TFluxCle(const uint8_t* AGraine) {
    for (int i = 0; i < 4; ++i) {
      const uint16_t c = AGraine[i];
      FA = static_cast<uint16_t>(c + Pas(FA, FC, FK));
      FB = static_cast<uint16_t>(c + Pas(FA, FD, FK));
      FC = static_cast<uint16_t>(c + Pas(FB, FC, FK));
      FD = static_cast<uint16_t>(c + Pas(FB, FD, FK));
    }
    for (uint16_t& e : FTable) e = Pas(FA, FC, FK);
  }

  // XORs the stream over ALongueur bytes.
  void Appliquer(uint8_t* AOctets, size_t ALongueur) {
    for (size_t i = 0; i < ALongueur; i += 2) {
      uint16_t& entree = FTable[Pas(FB, FD, FK2) % TailleTable];
      const uint16_t mot = entree;
      entree = Pas(FA, FC, FK);
      AOctets[i] ^= static_cast<uint8_t>(mot & 0xFF);
      if (i + 1 < ALongueur) AOctets[i + 1] ^= static_cast<uint8_t>(mot >> 8);
    }
  }

private:
  static uint16_t Pas(uint16_t& AX, uint16_t& AY, uint16_t& ACompteur) {
    const uint16_t t = static_cast<uint16_t>(AX + AY + ACompteur);
    ++ACompteur;
    AX = AY;
    AY = static_cast<uint16_t>((t << 8) | (t >> 8));
    return AY;
  }

  uint16_t FA = EtatInitialA, FB = EtatInitialB, FC = EtatInitialC, FD = EtatInitialD;
  uint16_t FK = 0, FK2 = 1;
  std::array<uint16_t, TailleTable> FTable{};
};

// Seeds need no strength: any value is valid.
uint32_t TirerGraine() {
  thread_local std::mt19937 generateur{std::random_device{}()};
  return static_cast<uint32_t>(generateur());
}

TBytes Utf8EnOctets(StringView ATexte) {
  const std::string u = ChaineVersUtf8(ATexte);
  return TBytes(u.begin(), u.end());
}

} // namespace

TBytes ObfusquerOctets(const TBytes& AOctets) {
  const size_t n = AOctets.size();
  const size_t l = (n | 15) + 1;
  TBytes bloc(4 + l, static_cast<uint8_t>(l - n));
  const uint32_t graine = TirerGraine();
  for (int i = 0; i < 4; ++i) bloc[i] = static_cast<uint8_t>(graine >> (8 * i));
  std::copy(AOctets.begin(), AOctets.end(), bloc.begin() + 4);
  TFluxCle(bloc.data()).Appliquer(bloc.data() + 4, l);
  return bloc;
}

bool TenterDesoffusquerOctets(const TBytes& ABloc, TBytes& AOctets) {
  AOctets.clear();
  if (ABloc.size() <= 4 || (ABloc.size() - 4) % 16 != 0) return false;
  const size_t l = ABloc.size() - 4;
  TBytes clair(ABloc.begin() + 4, ABloc.end());
  TFluxCle(ABloc.data()).Appliquer(clair.data(), l);
  const uint8_t p = clair.back();
  bool valide = p >= 1 && p <= 16 && p <= l;
  for (size_t i = l - (valide ? p : 0); valide && i < l; ++i) valide = clair[i] == p;
  if (!valide) {
    std::fill(clair.begin(), clair.end(), 0);
    return false;
  }
  clair.resize(l - p);
  AOctets = std::move(clair);
  return true;
}

TBytes DesoffusquerOctets(const TBytes& ABloc) {
  TBytes octets;
  if (!TenterDesoffusquerOctets(ABloc, octets)) throw Exception(Res(RS_ErreurDesoffuscation));
  return octets;
}

TBytes ObfusquerTexte(StringView ATexte) {
  TBytes octets = Utf8EnOctets(ATexte);
  TBytes bloc = ObfusquerOctets(octets);
  std::fill(octets.begin(), octets.end(), 0);
  return bloc;
}

bool TenterDesoffusquerTexte(const TBytes& ABloc, String& ATexte) {
  ATexte.clear();
  TBytes octets;
  if (!TenterDesoffusquerOctets(ABloc, octets)) return false;
  ATexte = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  std::fill(octets.begin(), octets.end(), 0);
  return true;
}

String DesoffusquerTexte(const TBytes& ABloc) {
  String texte;
  if (!TenterDesoffusquerTexte(ABloc, texte)) throw Exception(Res(RS_ErreurDesoffuscation));
  return texte;
}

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
