/*
 * Keeps a tree of named files, each with a value, attributes and references to child files, as
 * encoded blobs that a derived class stores by ident and isolation level. A path is resolved from
 * the root: each parent's sorted references give the ident of the next file, and decoded files are
 * cached on the way. A write encodes the file, stores it, reads back its revision, updates or
 * forgets the cached paths, and links or unlinks the file in its parent. The decoded files and the
 * typed values sit in separate caches sharing one path order, so both must be forgotten together.
 * The helpers take no lock themselves: they rely on their caller holding FSectionCritique.
 */
#include "database/store/SystemeFichiersVirtuel.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Quorlin {

namespace {

[[noreturn]] void ErreurEncodageSfv() { throw CreerExceptionErreurEncodage(); }

// UTF-16 units above the surrogates must sort after them to follow code points.
inline uint32_t CleCodePoint(char16_t c) {
  // Moves 0xE000-0xFFFF down to 0xD800-0xF7FF and the surrogates up to 0xF800-0xFFFF. U+FFFD (key
  // 0xF7FD) thus sorts before a pair starting with 0xD83D (key 0xF83D), as their code points do.
  if (c >= 0xD800) return c >= 0xE000 ? c - 0x800u : c + 0x2000u;
  return c;
}

// Binary search over a list that must already be in ComparerNomsSfv order. When the name is
// absent, the index returned is where inserting it keeps that order; the callers that add
// references or attributes depend on this.
template <class T, class C> int32_t RechercherNom(const std::vector<T>& AListe, StringView ANom, bool& ATrouve) {
  int32_t bas = 0, haut = static_cast<int32_t>(AListe.size()) - 1;
  while (bas <= haut) {
    const int32_t m = (bas + haut) / 2;
    const int32_t c = ComparerNomsSfv(AListe[m].Nom, ANom);
    if (c == 0) { ATrouve = true; return m; }
    if (c < 0) bas = m + 1; else haut = m - 1;
  }
  ATrouve = false;
  return bas;
}

} // namespace

// Gives 0 only for identical names; a name that is a prefix of another comes first, so "/a"
// precedes "/a/b". Name searches and cache searches both rest on this order, so changing it means
// changing every sort that feeds them.
int32_t ComparerNomsSfv(StringView A, StringView B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i)
    if (A[i] != B[i]) return CleCodePoint(A[i]) < CleCodePoint(B[i]) ? -1 : 1;
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

// ---- values and files ----

int64_t TypeValeurSfv::GetTailleEncodage(const TEncodeurDecodeurSfv& AEncodeur) const {
  // The 4 bytes are the Genre integer that Encoder writes ahead of the contents.
  return 4 + AEncodeur.GetTailleEncodageBytes(static_cast<int64_t>(Contenu.size()));
}

void TypeValeurSfv::Encoder(const TEncodeurDecodeurSfv& AEncodeur, uint8_t*& APtrTampon,
                            int64_t& ATailleRestant) const {
  AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, Genre);
  AEncodeur.EcrireBytes(APtrTampon, ATailleRestant, Contenu);
}

void TypeValeurSfv::Decoder(const TEncodeurDecodeurSfv& AEncodeur, const uint8_t*& APtrTampon,
                            int64_t& ATailleRestant) {
  Genre = AEncodeur.LireInteger(APtrTampon, ATailleRestant);
  Contenu = AEncodeur.LireBytes(APtrTampon, ATailleRestant);
}

TypeInfoFichierSfv TypeFichierSfv::GetInfo() const {
  TypeInfoFichierSfv r;
  r.InfoValeur = Valeur.GetInfo();
  for (const auto& ref : RefElements) r.NomsElements.push_back(ref.Nom);
  for (const auto& a : Attributs) r.InfoAttributs.push_back(a.GetInfo());
  return r;
}

// Must count at least what Encoder writes, because TCacheFichiersSfv::Serialiser allocates its
// buffer from this figure. The 8 is for the two list counts, and each reference adds 4 for its
// ident.
int64_t TypeFichierSfv::GetTailleEncodage(const TEncodeurDecodeurSfv& AEncodeur) const {
  int64_t t = Valeur.GetTailleEncodage(AEncodeur) + 8;
  for (const auto& ref : RefElements) t += AEncodeur.GetTailleEncodageString(ref.Nom) + 4;
  for (const auto& a : Attributs) t += AEncodeur.GetTailleEncodageString(a.Nom) + a.Valeur.GetTailleEncodage(AEncodeur);
  return t;
}

// The order here is the stored format: value, reference count, references, attribute count,
// attributes. Decoder reads in exactly this order, so the two change together.
void TypeFichierSfv::Encoder(const TEncodeurDecodeurSfv& AEncodeur, uint8_t*& APtrTampon,
                             int64_t& ATailleRestant) const {
  Valeur.Encoder(AEncodeur, APtrTampon, ATailleRestant);
  AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, static_cast<int32_t>(RefElements.size()));
  for (const auto& ref : RefElements) {
    AEncodeur.EcrireString(APtrTampon, ATailleRestant, ref.Nom);
    AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, ref.Ident);
  }
  AEncodeur.EcrireInteger(APtrTampon, ATailleRestant, static_cast<int32_t>(Attributs.size()));
  for (const auto& a : Attributs) {
    AEncodeur.EcrireString(APtrTampon, ATailleRestant, a.Nom);
    a.Valeur.Encoder(AEncodeur, APtrTampon, ATailleRestant);
  }
}

void TypeFichierSfv::Decoder(const TEncodeurDecodeurSfv& AEncodeur, const uint8_t*& APtrTampon,
                             int64_t& ATailleRestant) {
  Valeur.Decoder(AEncodeur, APtrTampon, ATailleRestant);
  // Each reference and attribute takes at least 5 bytes: a count beyond that is damage.
  int32_t n = AEncodeur.LireInteger(APtrTampon, ATailleRestant);
  // Checked before the list is allocated, so a damaged count cannot ask for a huge one: with 100
  // bytes left, at most 20 references are accepted.
  if (n < 0 || n > ATailleRestant / 5) ErreurEncodageSfv();
  RefElements.assign(static_cast<size_t>(n), {});
  for (auto& ref : RefElements) {
    ref.Nom = AEncodeur.LireString(APtrTampon, ATailleRestant);
    ref.Ident = AEncodeur.LireInteger(APtrTampon, ATailleRestant);
  }
  n = AEncodeur.LireInteger(APtrTampon, ATailleRestant);
  // The same bound, now against what the references have left in the buffer.
  if (n < 0 || n > ATailleRestant / 5) ErreurEncodageSfv();
  Attributs.assign(static_cast<size_t>(n), {});
  for (auto& a : Attributs) {
    a.Nom = AEncodeur.LireString(APtrTampon, ATailleRestant);
    a.Valeur.Decoder(AEncodeur, APtrTampon, ATailleRestant);
  }
}

// ---- caches ----

bool TypeEntreeCacheSfv::SousCheminDe(StringView AChemin, int32_t ANiveauIsolation) const {
  // The length test comes first so that the character after the prefix exists. Requiring '/' there
  // makes "/a/b" lie below "/a" but not "/ab"; with the empty root path, any path of the level
  // that starts with '/' matches. Attribute paths such as "/a/@x" count as below "/a" too.
  return NiveauIsolation == ANiveauIsolation && Chemin.size() > AChemin.size() &&
         StringView(Chemin).substr(0, AChemin.size()) == AChemin && Chemin[AChemin.size()] == u'/';
}

// Level first, then path, which keeps each level's entries contiguous; Rechercher applies the same
// order and must stay in step with it.
int32_t TComparateurEntreesCachesSfv::Compare(const TypeEntreeCacheSfv& A, const TypeEntreeCacheSfv& B) {
  if (A.NiveauIsolation != B.NiveauIsolation) return A.NiveauIsolation < B.NiveauIsolation ? -1 : 1;
  return ComparerNomsSfv(A.Chemin, B.Chemin);
}

// On failure AIndex is the insertion point, which Oublier and MajFichier use, so it is meaningful
// whatever the result.
bool TCustomCacheSfv::Rechercher(const String& AChemin, int32_t ANiveauIsolation, int32_t& AIndex) const {
  int32_t bas = 0, haut = static_cast<int32_t>(FEntreesCache.size()) - 1;
  while (bas <= haut) {
    const int32_t m = (bas + haut) / 2;
    const TypeEntreeCacheSfv& e = FEntreesCache[m];
    int32_t c = e.NiveauIsolation != ANiveauIsolation ? (e.NiveauIsolation < ANiveauIsolation ? -1 : 1)
                                                      : ComparerNomsSfv(e.Chemin, AChemin);
    if (c == 0) { AIndex = m; return true; }
    if (c < 0) bas = m + 1; else haut = m - 1;
  }
  AIndex = bas;
  return false;
}

void TCustomCacheSfv::SupprimerEntrees(int32_t AIndex, int32_t ANombre) {
  FEntreesCache.erase(FEntreesCache.begin() + AIndex, FEntreesCache.begin() + AIndex + ANombre);
}

void TCustomCacheSfv::Oublier(const String& AChemin, int32_t ANiveauIsolation) {
  int32_t i;
  // The path's own entry goes before the search for its descendants, since removing it afterwards
  // would shift the indexes found.
  if (Rechercher(AChemin, ANiveauIsolation, i)) SupprimerEntrees(i, 1);
  // In code-point order every path below AChemin sits in one run starting at
  // AChemin + "/" ('/' + 1 ends it), though siblings such as "/a!b" may come
  // between "/a" and "/a/b": search the run instead of scanning from the entry.
  Rechercher(AChemin + u'/', ANiveauIsolation, i);
  // Usually no entry is named exactly AChemin + "/", so i is the insertion point, which is the
  // first descendant if there is one. SousCheminDe also compares the level, so the run cannot
  // spill into the next one.
  int32_t fin = i;
  while (fin < Nombre() && FEntreesCache[fin].SousCheminDe(AChemin, ANiveauIsolation)) ++fin;
  if (fin > i) SupprimerEntrees(i, fin - i);
}

void TCustomCacheSfv::PurgerEntreesInactives(int64_t ATickcountMin) {
  // The largest value stands for "drop everything"; PurgerCaches passes it for a zero delay.
  if (ATickcountMin == std::numeric_limits<int64_t>::max()) {
    if (!FEntreesCache.empty()) SupprimerEntrees(0, Nombre());
    return;
  }
  // From the end, so that each removal leaves the indexes still to visit alone.
  for (int32_t i = Nombre() - 1; i >= 0; --i) {
    // An entry last used exactly at the limit is kept.
    if (FEntreesCache[i].TickcountDernierAcces >= ATickcountMin) continue;
    // Neighbouring stale entries are erased in one call: with 3, 4 and 5 stale and i at 5, debut
    // goes down to 3, three entries are removed, and the loop goes on at 2.
    int32_t debut = i;
    while (debut > 0 && FEntreesCache[debut - 1].TickcountDernierAcces < ATickcountMin) --debut;
    SupprimerEntrees(debut, i - debut + 1);
    i = debut;
  }
}

namespace {
// A negative ATaille leaves the length unchecked, for kinds of variable length. A value read as
// another type than it was written raises the encoding error instead of being converted.
void VerifierGenre(const TypeValeurSfv& AValeur, int32_t AGenre, int64_t ATaille) {
  if (AValeur.Genre != AGenre || (ATaille >= 0 && static_cast<int64_t>(AValeur.Contenu.size()) != ATaille))
    ErreurEncodageSfv();
}
} // namespace

// The Genre numbers 1 to 5 given by these caches are stored with the values: renumbering one makes
// values already written fail VerifierGenre.
TypeValeurSfv TCacheTBytesSfv::Serialiser(const TEncodeurDecodeurSfv&, const TBytes& AValeur) const {
  return {1, AValeur};
}
TBytes TCacheTBytesSfv::Deserialiser(const TEncodeurDecodeurSfv&, const TypeValeurSfv& AValeur) const {
  VerifierGenre(AValeur, 1, -1);
  return AValeur.Contenu;
}
// Takes over the buffer of a value the caller no longer needs, sparing a copy; the contents must
// not be used afterwards.
TBytes TCacheTBytesSfv::DeserialiserTemporaire(const TEncodeurDecodeurSfv&, TypeValeurSfv&& AValeur) const {
  VerifierGenre(AValeur, 1, -1);
  return std::move(AValeur.Contenu);
}

TypeValeurSfv TCacheStringSfv::Serialiser(const TEncodeurDecodeurSfv&, const String& AValeur) const {
  // Strings are stored as UTF-8, so the stored length is in bytes and differs from the number of
  // UTF-16 units once a character is not ASCII.
  const std::string u = ChaineVersUtf8(AValeur);
  return {2, TBytes(u.begin(), u.end())};
}
String TCacheStringSfv::Deserialiser(const TEncodeurDecodeurSfv&, const TypeValeurSfv& AValeur) const {
  VerifierGenre(AValeur, 2, -1);
  return Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AValeur.Contenu.data()), AValeur.Contenu.size()));
}

TypeValeurSfv TCacheIntegerSfv::Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const int32_t& AValeur) const {
  TypeValeurSfv v{3, TBytes(4)};
  uint8_t* p = v.Contenu.data();
  int64_t reste = 4;
  AEncodeur.EcrireInteger(p, reste, AValeur);
  return v;
}
int32_t TCacheIntegerSfv::Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeValeurSfv& AValeur) const {
  // The length must be exactly 4, which is what lets the read below start with a fixed remainder.
  VerifierGenre(AValeur, 3, 4);
  const uint8_t* p = AValeur.Contenu.data();
  int64_t reste = 4;
  return AEncodeur.LireInteger(p, reste);
}

// Stores the bit pattern with the lowest byte first, whatever the machine's byte order: 1.0 gives
// 00 00 00 00 00 00 F0 3F. Copying bits rather than formatting a number keeps -0.0 and NaN as they
// are.
TypeValeurSfv TCacheDoubleSfv::Serialiser(const TEncodeurDecodeurSfv&, const double& AValeur) const {
  uint64_t bits;
  std::memcpy(&bits, &AValeur, 8);
  TypeValeurSfv v{4, TBytes(8)};
  for (int i = 0; i < 8; ++i) v.Contenu[i] = static_cast<uint8_t>(bits >> (8 * i));
  return v;
}
double TCacheDoubleSfv::Deserialiser(const TEncodeurDecodeurSfv&, const TypeValeurSfv& AValeur) const {
  VerifierGenre(AValeur, 4, 8);
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint64_t(AValeur.Contenu[i]) << (8 * i);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

TypeValeurSfv TCacheBooleanSfv::Serialiser(const TEncodeurDecodeurSfv&, const bool& AValeur) const {
  return {5, TBytes{static_cast<uint8_t>(AValeur ? 1 : 0)}};
}
bool TCacheBooleanSfv::Deserialiser(const TEncodeurDecodeurSfv&, const TypeValeurSfv& AValeur) const {
  VerifierGenre(AValeur, 5, 1);
  // Any non-zero byte reads as true, though Serialiser writes just 0 or 1.
  return AValeur.Contenu[0] != 0;
}

TBytes TCacheFichiersSfv::Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeFichierSfv& AFichier) const {
  int64_t taille = AFichier.GetTailleEncodage(AEncodeur);
  TBytes r(static_cast<size_t>(taille));
  uint8_t* p = r.data();
  int64_t reste = taille;
  AFichier.Encoder(AEncodeur, p, reste);
  // Cuts the buffer to the bytes really written, because Deserialiser refuses a blob with bytes
  // left over.
  r.resize(static_cast<size_t>(taille - reste));
  return r;
}

TypeFichierSfv TCacheFichiersSfv::Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TBytes& ABlob) const {
  TypeFichierSfv f;
  const uint8_t* p = ABlob.data();
  int64_t reste = static_cast<int64_t>(ABlob.size());
  f.Decoder(AEncodeur, p, reste);
  // Leftover bytes mean the blob is not one encoded file, so it is refused even though decoding
  // went through.
  if (reste != 0) ErreurEncodageSfv();
  // RechercherNom needs both lists sorted, and the stored order is not relied on. The comparators
  // must agree with ComparerNomsSfv, or names present in the file would not be found.
  std::stable_sort(f.RefElements.begin(), f.RefElements.end(), [&](const auto& a, const auto& b) {
    return FComparateurRefElements.Compare(a, b) < 0;
  });
  std::stable_sort(f.Attributs.begin(), f.Attributs.end(), [&](const auto& a, const auto& b) {
    return FComparateurAttributs.Compare(a, b) < 0;
  });
  return f;
}

// Refreshes one path and leaves the entries below it alone. AIdent is used only for a new entry;
// an existing one keeps the ident it has. FValeurs runs parallel to FEntreesCache, so one index
// serves both.
void TCacheFichiersSfv::MajFichier(const String& AChemin, int32_t ANiveauIsolation, int32_t AIdent,
                                   int32_t ARevision, const TypeFichierSfv& AFichier) {
  int32_t i;
  if (Rechercher(AChemin, ANiveauIsolation, i)) {
    FEntreesCache[i].Revision = ARevision;
    FEntreesCache[i].TickcountDernierAcces = TickCountMs();
    FValeurs[i] = AFichier;
  } else {
    InsererEntree(i, AChemin, ANiveauIsolation, AIdent, ARevision, AFichier);
  }
}

// Keeps the list ordered by FComparateur for the binary search in GetCache. A class can be
// registered once; the second attempt raises and its cache is destroyed with the argument.
void TCachesValeursSfv::AjouterCache(const TClasse& AClasse, std::unique_ptr<TCustomCacheSfv> ACache) {
  auto it = std::lower_bound(FElements.begin(), FElements.end(), &AClasse, [&](const auto& e, const TClasse* c) {
    return FComparateur.Compare(e.Classe, c) < 0;
  });
  if (it != FElements.end() && it->Classe == &AClasse)
    throw Exception(Res(SystemeFichiersVirtuel_RS_DoublonsNonAutorises));
  FElements.insert(it, TypeElementListeCachesSfv{&AClasse, std::move(ACache)});
}

TCustomCacheSfv* TCachesValeursSfv::GetCache(const TClasse& AClasse) const {
  auto it = std::lower_bound(FElements.begin(), FElements.end(), &AClasse, [&](const auto& e, const TClasse* c) {
    return FComparateur.Compare(e.Classe, c) < 0;
  });
  // The class must be the very one registered: a class derived from it is not matched here and
  // raises. The list keeps ownership of the cache returned.
  if (it == FElements.end() || it->Classe != &AClasse)
    throw Exception(Res(SystemeFichiersVirtuel_RS_ElementIntrouvable));
  return it->Cache.get();
}

void TCachesValeursSfv::Oublier(const String& AChemin, int32_t ANiveauIsolation) {
  // A path does not tell the type of its value, so every cache is asked.
  for (auto& e : FElements) e.Cache->Oublier(AChemin, ANiveauIsolation);
}

void TCachesValeursSfv::PurgerEntreesInactives(int64_t ATickcountMin) {
  for (auto& e : FElements) e.Cache->PurgerEntreesInactives(ATickcountMin);
}

// ---- file system ----

TSystemeFichiersVirtuel::TSystemeFichiersVirtuel(int32_t AIdentRacine)
    : FIdentRacine(AIdentRacine),
      FEncodeur(std::make_unique<TEncodeurDecodeurSfv>()),
      FCacheFichiers(std::make_unique<TCacheFichiersSfv>()),
      FCachesValeurs(std::make_unique<TCachesValeursSfv>()) {
  // These registrations use up the five built-in classes: adding a cache for one of them again
  // raises the duplicate error.
  AjouterCacheValeurs(TCacheTBytesSfv::Classe(), std::make_unique<TCacheTBytesSfv>());
  AjouterCacheValeurs(TCacheStringSfv::Classe(), std::make_unique<TCacheStringSfv>());
  AjouterCacheValeurs(TCacheIntegerSfv::Classe(), std::make_unique<TCacheIntegerSfv>());
  AjouterCacheValeurs(TCacheDoubleSfv::Classe(), std::make_unique<TCacheDoubleSfv>());
  AjouterCacheValeurs(TCacheBooleanSfv::Classe(), std::make_unique<TCacheBooleanSfv>());
}

TSystemeFichiersVirtuel::~TSystemeFichiersVirtuel() = default;

void TSystemeFichiersVirtuel::AjouterCacheValeurs(const TClasse& AClasse, std::unique_ptr<TCustomCacheSfv> ACache) {
  std::lock_guard<std::recursive_mutex> verrou(FSectionCritique);
  FCachesValeurs->AjouterCache(AClasse, std::move(ACache));
}

// Cuts at the last '/': "/a/b" gives "/a" and "b", and "/a" gives the empty root path and "a".
// Without a '/', as for the root itself, it returns false and leaves both results untouched.
bool TSystemeFichiersVirtuel::SeparerChemin(const String& AChemin, String& AParent, String& ANom) {
  const size_t p = AChemin.rfind(u'/');
  if (p == String::npos) return false;
  AParent = AChemin.substr(0, p);
  ANom = AChemin.substr(p + 1);
  return true;
}

void TSystemeFichiersVirtuel::SeparerCheminOuErreur(const String& AChemin, String& AParent, String& ANom) {
  if (!SeparerChemin(AChemin, AParent, ANom))
    throw Exception(Res(SystemeFichiersVirtuel_RS_NomCheminMalForme));
}

// Cuts at the first "/@": "/a/b/@x" names attribute "x" of "/a/b", and "/@x" an attribute of the
// root. Everything after it belongs to the attribute's name, further '/' included.
bool TSystemeFichiersVirtuel::SeparerCheminAttribut(const String& AChemin, String& AFichier, String& AAttribut) {
  const size_t p = AChemin.find(u"/@");
  if (p == String::npos) return false;
  AFichier = AChemin.substr(0, p);
  AAttribut = AChemin.substr(p + 2);
  return true;
}

// Drops the path and all below it at this level, decoded files and typed values alike.
void TSystemeFichiersVirtuel::OublierChemin(const String& AChemin, int32_t ANiveau) {
  FCacheFichiers->Oublier(AChemin, ANiveau);
  FCachesValeurs->Oublier(AChemin, ANiveau);
}

// Resolves a path by recursion on its parent until a cached file or the root, whose ident is
// fixed. False means that the parent, the name or the contents are missing; a malformed path
// raises instead.
bool TSystemeFichiersVirtuel::LireFichier(const String& AChemin, int32_t ANiveau, bool AMettreEnCache,
                                          TypeFichierSfv& AFichier, int32_t& AIdent, int32_t& ARevision) {
  if (FCacheFichiers->TryGetValeur(AChemin, ANiveau, this, AIdent, ARevision, AFichier)) return true;
  int32_t ident;
  if (AChemin.empty()) {
    ident = FIdentRacine;
  } else {
    String parent, nom;
    SeparerCheminOuErreur(AChemin, parent, nom);
    TypeFichierSfv fp;
    int32_t ip, rp;
    // Parents are cached whatever AMettreEnCache says, so reading siblings one after another does
    // not decode the parent each time.
    if (!LireFichier(parent, ANiveau, true, fp, ip, rp)) return false;
    bool trouve;
    const int32_t i = RechercherNom<TypeRefElementFichierSfv, void>(fp.RefElements, nom, trouve);
    if (!trouve) return false;
    ident = fp.RefElements[i].Ident;
  }
  const TBytes contenu = LireContenuFichier(ident, ANiveau);
  // Empty contents mark a deleted or unwritten file. This is unambiguous, since an encoded file
  // holds at least its value's kind and two counts.
  if (contenu.empty()) return false;
  AFichier = FCacheFichiers->Deserialiser(*FEncodeur, contenu);
  AIdent = ident;
  ARevision = GetRevision(ident, ANiveau);
  if (AMettreEnCache) {
    // An entry that TryGetValeur did not accept may still hold this key, so it gives way to the
    // fresh one.
    FCacheFichiers->Retirer(AChemin, ANiveau);
    FCacheFichiers->SetValeur(AChemin, ANiveau, ident, ARevision, AFichier);
  }
  return true;
}

// ASousCheminsValides says that cached entries for the path's values and descendants still hold
// after this write; pass false when a value or reference they came from has changed. With
// ASupprimerSiVide, an empty file is unlinked and its contents cleared instead of being stored.
int32_t TSystemeFichiersVirtuel::EcrireFichier(const String& AChemin, int32_t ANiveau, TypeFichierSfv& AFichier,
                                               int32_t AIdent, bool AMettreEnCache, bool ASupprimerSiVide,
                                               bool ASousCheminsValides) {
  const bool supprimer = ASupprimerSiVide && AFichier.EstVide();
  const bool cacher = AMettreEnCache && !supprimer;
  TBytes contenu;
  if (supprimer)
    DetacherDeParent(AChemin, ANiveau);
  else
    contenu = FCacheFichiers->Serialiser(*FEncodeur, AFichier);
  EcrireContenuFichier(AIdent, ANiveau, contenu);
  // Read after the write, so that the cached copy carries the revision the write left behind.
  const int32_t revision = GetRevision(AIdent, ANiveau);
  if (cacher && ASousCheminsValides) {
    FCacheFichiers->MajFichier(AChemin, ANiveau, AIdent, revision, AFichier);
  } else {
    // Besides the descendants, this removes the path's typed value, which MajFichier does not
    // touch.
    OublierChemin(AChemin, ANiveau);
    if (cacher) FCacheFichiers->SetValeur(AChemin, ANiveau, AIdent, revision, AFichier);
  }
  return revision;
}

// Expects no readable file at the path. The contents are written first and the reference added
// after, and AjouterRefElement comes back here for a missing parent: creating "/a/b" in an empty
// store writes "/a/b", then "/a", then the root.
void TSystemeFichiersVirtuel::CreerFichier(const String& AChemin, int32_t ANiveau, TypeFichierSfv& AFichier,
                                           bool AMettreEnCache, int32_t& AIdent, int32_t& ARevision) {
  String parent, nom;
  if (AChemin.empty()) {
    AIdent = FIdentRacine;
  } else {
    SeparerCheminOuErreur(AChemin, parent, nom);
    AIdent = NouvelIdent(ANiveau);
  }
  // Passing true keeps cached children: when a missing parent is created, the child just written
  // below it may already be in the cache.
  ARevision = EcrireFichier(AChemin, ANiveau, AFichier, AIdent, AMettreEnCache, false, true);
  if (!AChemin.empty()) AjouterRefElement(parent, ANiveau, nom, AIdent);
}

void TSystemeFichiersVirtuel::AjouterRefElement(const String& AChemin, int32_t ANiveau, const String& ANom,
                                                int32_t AIdent) {
  TypeFichierSfv f;
  int32_t ident, revision;
  if (LireFichier(AChemin, ANiveau, false, f, ident, revision)) {
    bool trouve;
    // The name can be present although its file was unreadable, when the contents are empty. The
    // reference is then pointed at the new ident rather than duplicated.
    const int32_t i = RechercherNom<TypeRefElementFichierSfv, void>(f.RefElements, ANom, trouve);
    if (trouve)
      f.RefElements[i].Ident = AIdent;
    else
      f.RefElements.insert(f.RefElements.begin() + i, TypeRefElementFichierSfv{ANom, AIdent});
    // A new name changes nothing cached below this path, but a redirected reference does, since
    // entries under it may describe the old ident.
    EcrireFichier(AChemin, ANiveau, f, ident, true, false, !trouve);
  } else {
    f.RefElements.push_back(TypeRefElementFichierSfv{ANom, AIdent});
    CreerFichier(AChemin, ANiveau, f, true, ident, revision);
  }
}

void TSystemeFichiersVirtuel::SupprimerRefElement(const String& AChemin, int32_t ANiveau, const String& ANom) {
  TypeFichierSfv f;
  int32_t ident, revision;
  if (!LireFichier(AChemin, ANiveau, false, f, ident, revision)) return;
  bool trouve;
  const int32_t i = RechercherNom<TypeRefElementFichierSfv, void>(f.RefElements, ANom, trouve);
  if (!trouve) return;
  f.RefElements.erase(f.RefElements.begin() + i);
  // With ASupprimerSiVide set, a parent left empty is removed in its turn, and so on upwards:
  // removing "/a/b" also removes "/a" if it held nothing else.
  EcrireFichier(AChemin, ANiveau, f, ident, false, true, false);
}

void TSystemeFichiersVirtuel::DetacherDeParent(const String& AChemin, int32_t ANiveau) {
  // The root has no parent, which is also where the upward removal stops.
  if (AChemin.empty()) return;
  String parent, nom;
  SeparerCheminOuErreur(AChemin, parent, nom);
  SupprimerRefElement(parent, ANiveau, nom);
}

// AIdent and ARevision are those of the file holding the value, for an attribute as well. A file
// that exists just to hold children has an empty value and gives false.
bool TSystemeFichiersVirtuel::LireValeurSfv(const String& AChemin, int32_t ANiveau, bool AMettreEnCache,
                                            TypeValeurSfv& AValeur, int32_t& AIdent, int32_t& ARevision) {
  String cheminFichier, attribut;
  TypeFichierSfv f;
  if (SeparerCheminAttribut(AChemin, cheminFichier, attribut)) {
    if (!LireFichier(cheminFichier, ANiveau, AMettreEnCache, f, AIdent, ARevision)) return false;
    bool trouve;
    const int32_t i = RechercherNom<TypeAttributFichierSfv, void>(f.Attributs, attribut, trouve);
    if (!trouve) return false;
    // f is a local copy, so moving out of it leaves the cached file whole.
    AValeur = std::move(f.Attributs[i].Valeur);
    return true;
  }
  if (!LireFichier(AChemin, ANiveau, AMettreEnCache, f, AIdent, ARevision) || f.Valeur.EstVide()) return false;
  AValeur = std::move(f.Valeur);
  return true;
}

void TSystemeFichiersVirtuel::EcrireValeurSfv(const String& AChemin, int32_t ANiveau, const TypeValeurSfv& AValeur,
                                              bool AMettreEnCache, int32_t& AIdent, int32_t& ARevision) {
  String cheminFichier, attribut;
  TypeFichierSfv f;
  if (SeparerCheminAttribut(AChemin, cheminFichier, attribut)) {
    if (LireFichier(cheminFichier, ANiveau, false, f, AIdent, ARevision)) {
      bool trouve;
      const int32_t i = RechercherNom<TypeAttributFichierSfv, void>(f.Attributs, attribut, trouve);
      if (trouve)
        f.Attributs[i].Valeur = AValeur;
      else
        f.Attributs.insert(f.Attributs.begin() + i, TypeAttributFichierSfv{attribut, AValeur});
      // Typed values of attributes are cached under paths such as "/a/@x", below the file.
      // Replacing an attribute must therefore forget them, while adding one leaves nothing
      // outdated.
      ARevision = EcrireFichier(cheminFichier, ANiveau, f, AIdent, AMettreEnCache, false, !trouve);
    } else {
      f.Attributs.push_back(TypeAttributFichierSfv{attribut, AValeur});
      CreerFichier(cheminFichier, ANiveau, f, AMettreEnCache, AIdent, ARevision);
    }
    return;
  }
  if (LireFichier(AChemin, ANiveau, false, f, AIdent, ARevision)) {
    f.Valeur = AValeur;
    // The old value may be cached under this very path, hence false, which sends EcrireFichier
    // through OublierChemin.
    ARevision = EcrireFichier(AChemin, ANiveau, f, AIdent, AMettreEnCache, false, false);
  } else {
    f.Valeur = AValeur;
    CreerFichier(AChemin, ANiveau, f, AMettreEnCache, AIdent, ARevision);
  }
}

// Clears the contents of a whole subtree but leaves the references and caches to SupprimerFichier.
// AFichier was read beforehand, so its references remain usable after its own contents are
// emptied.
void TSystemeFichiersVirtuel::SupprimerContenuRecursif(const String& AChemin, int32_t ANiveau, int32_t AIdent,
                                                       const TypeFichierSfv& AFichier, bool AUtiliserCache) {
  EcrireContenuFichier(AIdent, ANiveau, {});
  for (const auto& ref : AFichier.RefElements) {
    const String chemin = AChemin + u'/' + ref.Nom;
    TypeFichierSfv f;
    int32_t ident, revision;
    if (AUtiliserCache && FCacheFichiers->TryGetValeur(chemin, ANiveau, this, ident, revision, f)) {
      SupprimerContenuRecursif(chemin, ANiveau, ident, f, true);
    } else {
      // Once a child is not in the cache, its whole subtree is read from storage by ident. If its
      // contents are already empty, f has no references and the recursion ends there.
      const TBytes contenu = LireContenuFichier(ref.Ident, ANiveau);
      if (!contenu.empty()) f = FCacheFichiers->Deserialiser(*FEncodeur, contenu);
      SupprimerContenuRecursif(chemin, ANiveau, ref.Ident, f, false);
    }
  }
}

bool TSystemeFichiersVirtuel::TryGetInfoFichier(const String& AChemin, TypeInfoFichierSfv& AInfo,
                                                bool AGarderEnCache) {
  std::lock_guard<std::recursive_mutex> verrou(FSectionCritique);
  TypeFichierSfv f;
  int32_t ident, revision;
  if (!LireFichier(AChemin, GetNiveauIsolation(), AGarderEnCache, f, ident, revision)) return false;
  AInfo = f.GetInfo();
  return true;
}

void TSystemeFichiersVirtuel::SupprimerFichier(const String& AChemin) {
  std::lock_guard<std::recursive_mutex> verrou(FSectionCritique);
  const int32_t niveau = GetNiveauIsolation();
  TypeFichierSfv f;
  int32_t ident, revision;
  // Deleting a path that does not exist is not an error and changes nothing.
  if (!LireFichier(AChemin, niveau, false, f, ident, revision)) return;
  SupprimerContenuRecursif(AChemin, niveau, ident, f, true);
  // Idents freed here can be given again in this transaction, at the same
  // revision: nothing cached below the path may survive.
  OublierChemin(AChemin, niveau);
  // Last step, because it may remove emptied parents as well. For the root it does nothing:
  // clearing the contents was enough to delete it.
  DetacherDeParent(AChemin, niveau);
}

bool TSystemeFichiersVirtuel::EstVide() {
  TypeInfoFichierSfv info;
  // The store is empty when the root file cannot be read; removing the last file leads there,
  // since emptied parents are removed up to the root.
  return !TryGetInfoFichier(String(), info, true);
}

void TSystemeFichiersVirtuel::PurgerCaches(int64_t ADelai) {
  std::lock_guard<std::recursive_mutex> verrou(FSectionCritique);
  // A zero delay clears the caches. Otherwise entries last used before the limit go: at tick
  // 100000 with a delay of 30000, those under 70000.
  const int64_t limite = ADelai == 0 ? std::numeric_limits<int64_t>::max() : TickCountMs() - ADelai;
  FCacheFichiers->PurgerEntreesInactives(limite);
  FCachesValeurs->PurgerEntreesInactives(limite);
}

} // namespace Quorlin
