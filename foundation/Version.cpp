#include "foundation/Version.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <array>

namespace Quorlin {

TypeVersion TypeVersion::Create(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                bool AAgrandireSiNecessaire) {
  size_t n = ANombreNumeros > 0 ? static_cast<size_t>(ANombreNumeros) : 0;
  TypeVersion r;
  if (AAgrandireSiNecessaire) {
    r.Numeros.assign(n, 0);
    std::copy_n(AVersion.Numeros.begin(), std::min(n, AVersion.Numeros.size()), r.Numeros.begin());
  } else {
    r.Numeros.assign(AVersion.Numeros.begin(),
                     AVersion.Numeros.begin() + std::min(n, AVersion.Numeros.size()));
  }
  return r;
}

uint32_t TypeVersion::GetNumeroOuZero(int32_t AIndice) const {
  if (AIndice < 0 || static_cast<size_t>(AIndice) >= Numeros.size()) return 0;
  return Numeros[AIndice];
}

void TypeVersion::EnleverZerosALaFin() {
  while (!Numeros.empty() && Numeros.back() == 0) Numeros.pop_back();
}

String TypeVersion::EnChaine(StringView ASeparateur, int32_t ACommencerA) const {
  String r;
  if (ACommencerA < 0) ACommencerA = 0;
  for (size_t i = ACommencerA; i < Numeros.size(); ++i) {
    if (i > static_cast<size_t>(ACommencerA)) r += ASeparateur;
    r += UIntToStr(Numeros[i]);
  }
  return r;
}

bool TypeVersion::TryDepuisChaine(StringView AChaine, TypeVersion& AVersion) {
  AVersion = TypeVersion();
  std::vector<uint32_t> numeros;
  size_t i = 0;
  while (i < AChaine.size()) {
    if (AChaine[i] < u'0' || AChaine[i] > u'9') { ++i; continue; }
    size_t debut = i;
    uint32_t v = 0;
    while (i < AChaine.size() && AChaine[i] >= u'0' && AChaine[i] <= u'9') {
      v = v * 10 + (AChaine[i] - u'0');
      ++i;
      if (i - debut > 9) return false;
    }
    numeros.push_back(v);
  }
  AVersion.Numeros = std::move(numeros);
  return true;
}

TBytes TypeVersion::EnOctets() const {
  TBytes r;
  if (Numeros.empty()) return r;
  bool court = Numeros[0] < 255 &&
               std::all_of(Numeros.begin() + 1, Numeros.end(), [](uint32_t n) { return n <= 255; });
  if (court) {
    for (uint32_t n : Numeros) r.push_back(static_cast<uint8_t>(n));
    return r;
  }
  r.push_back(255);
  for (uint32_t n : Numeros)
    for (int d = 24; d >= 0; d -= 8) r.push_back(static_cast<uint8_t>(n >> d));
  return r;
}

TypeVersion TypeVersion::DepuisOctets(const TBytes& AOctets) {
  TypeVersion r;
  if (AOctets.empty()) return r;
  if (AOctets[0] != 255) {
    for (uint8_t b : AOctets) r.Numeros.push_back(b);
    return r;
  }
  if ((AOctets.size() - 1) % 4 != 0) throw Exception(u"Numéros de version invalides.");
  for (size_t i = 1; i < AOctets.size(); i += 4)
    r.Numeros.push_back((uint32_t(AOctets[i]) << 24) | (uint32_t(AOctets[i + 1]) << 16) |
                        (uint32_t(AOctets[i + 2]) << 8) | AOctets[i + 3]);
  return r;
}

TNoeudXml TypeVersion::SerialiserDansXml(const TNoeudXml& ANoeud) const {
  TNoeudXml parent = ANoeud;  // a handle: the node itself changes
  if (TNoeudXml ancien = parent.SelectionnerNoeud(u"TypeVersion")) parent.RetirerFils(ancien);
  const TDocumentXml document = ANoeud.Document();
  TNoeudXml element = parent.AjouterFils(document.CreerElement(u"TypeVersion"));
  for (uint32_t n : Numeros)
    element.AjouterFils(document.CreerElement(u"Numero")).AjouterFils(document.CreerTexte(UIntToStr(n)));
  return element;
}

void TypeVersion::DeserialiserDepuisXml(const TNoeudXml& ANoeud) {
  std::vector<uint32_t> numeros;
  if (TNoeudXml element = ANoeud.SelectionnerNoeud(u"TypeVersion")) {
    for (const TNoeudXml& texte : element.SelectionnerNoeuds(u"Numero/text()")) {
      // Written unsigned, so read back unsigned: 2^31 and above included.
      int64_t v = 0;
      const String t = texte.Valeur();
      if (!TryStrToInt64(t, v) || v < 0 || v > int64_t(UINT32_MAX) || t.empty() || t[0] < u'0' || t[0] > u'9')
        throw EConvertError(Format(u"'%s' is not a valid integer value", {t}));
      numeros.push_back(static_cast<uint32_t>(v));
    }
  }
  Numeros = std::move(numeros);
}

int32_t TypeVersion::Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite) {
  size_t n = std::min(AGauche.Numeros.size(), ADroite.Numeros.size());
  for (size_t i = 0; i < n; ++i)
    if (AGauche.Numeros[i] != ADroite.Numeros[i]) return AGauche.Numeros[i] < ADroite.Numeros[i] ? -1 : 1;
  if (AGauche.Numeros.size() == ADroite.Numeros.size()) return 0;
  return AGauche.Numeros.size() < ADroite.Numeros.size() ? -1 : 1;
}

bool EstVersionIntermediaire(const TypeVersion& AVersion) {
  return AVersion.Numeros.size() == 4 && AVersion.Numeros[3] > 127;
}

TypeVersion VersionCommerciale(const TypeVersion& AVersion) {
  TypeVersion r = TypeVersion::Create(AVersion, 2, true);
  r.Numeros[1] >>= 8;
  return r;
}

} // namespace Quorlin

namespace Quorlin {

namespace detail_note_version {

#ifdef QUORLIN_VERSION
constexpr const char* KTexteVersion = QUORLIN_VERSION;
#else
constexpr const char* KTexteVersion = "";
#endif

constexpr std::array<uint32_t, 4> NumerosDuTexte(const char* ATexte) {
  std::array<uint32_t, 4> r{};
  size_t i = 0;
  for (const char* c = ATexte; *c && i < r.size(); ++c) {
    if (*c >= '0' && *c <= '9') r[i] = r[i] * 10 + uint32_t(*c - '0');
    else ++i;
  }
  return r;
}

struct TNoteElf {
  uint32_t TailleNom;
  uint32_t TailleDescription;
  uint32_t Genre;
  char Nom[8];
  std::array<uint32_t, 4> Numeros;
};

// The section name makes the assembler give it the note type, so the note
// lands in the executable's notes where VersionDeFichier looks for it.
[[gnu::used, gnu::section(".note.quorlin.version"), gnu::aligned(4)]] const TNoteElf KNoteVersion = {
    8, 16, KGenreNoteVersionQuorlin, {'Q', 'u', 'o', 'r', 'l', 'i', 'n', 0}, NumerosDuTexte(KTexteVersion)};

} // namespace detail_note_version

TypeVersion VersionExecutable() {
  static const TypeVersion version = [] {
    TypeVersion v;
#ifdef QUORLIN_VERSION
    TypeVersion::TryDepuisChaine(U(QUORLIN_VERSION), v);
#endif
    return v;
  }();
  return version;
}

TypePlateforme PlateformeExecutable() { return TypePlateforme::win64; }
TypePlateforme PlateformeCible() { return TypePlateforme::win64; }

} // namespace Quorlin
