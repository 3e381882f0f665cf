// A small tree of files addressed by paths ("/a/b", attributes as "/a/@x"),
// each file holding one value, named references to child files and named
// attributes.  Files are kept as encoded byte strings under integer idents of
// an abstract storage; decoded files and typed values are cached per
// (isolation level, path) and every hit is checked against the storage's
// revision of the file that holds it.
#pragma once

#include "database/store/EncodeurDecodeurSfv.h"
#include "foundation/Temps.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(SystemeFichiersVirtuel, SystemeFichiersVirtuel_RS_NomCheminMalForme, u"Nom de chemin mal formé.")
QL_RESSOURCE(SystemeFichiersVirtuel, SystemeFichiersVirtuel_RS_ElementIntrouvable, u"Élément introuvable")
QL_RESSOURCE(SystemeFichiersVirtuel, SystemeFichiersVirtuel_RS_DoublonsNonAutorises, u"Doublons non autorisés")

// Total order of names and paths: by Unicode code point.
int32_t ComparerNomsSfv(StringView A, StringView B);

// Describes a value without carrying its bytes, so that a file's metadata can be handed out
// without copying what it holds.
struct TypeInfoValeurSfv {
  int32_t Genre = 0;
  // Count of bytes in the raw content, taken from Contenu.size(); it is not the encoded size,
  // which GetTailleEncodage gives.
  int64_t TailleContenu = 0;
};

// Kinds of value: 0 none, 1 bytes, 2 string, 3 Integer, 4 Double, 5 Boolean.
struct TypeValeurSfv {
  // Tells how Contenu is to be read; the bytes alone do not show whether they are a string, a
  // number or raw data.
  int32_t Genre = 0;
  TBytes Contenu;

  // Looks at the kind alone. A value of kind 2 with no bytes in Contenu still counts as present;
  // only kind 0 means that there is no value.
  bool EstVide() const { return Genre == 0; }
  TypeInfoValeurSfv GetInfo() const { return {Genre, static_cast<int64_t>(Contenu.size())}; }
  int64_t GetTailleEncodage(const TEncodeurDecodeurSfv& AEncodeur) const;
  // Buffer pointer and remaining size are passed by reference, so that a caller laying several
  // parts one after the other can carry the same pair from one call to the next.
  void Encoder(const TEncodeurDecodeurSfv& AEncodeur, uint8_t*& APtrTampon, int64_t& ATailleRestant) const;
  void Decoder(const TEncodeurDecodeurSfv& AEncodeur, const uint8_t*& APtrTampon, int64_t& ATailleRestant);
};

// Ties a child's name to the ident its own content is stored under. The child is not embedded in
// its parent, so following a path means going from one stored file to the next through these
// idents.
struct TypeRefElementFichierSfv {
  String Nom;
  int32_t Ident = 0;
};

struct TypeInfoAttributFichierSfv {
  String Nom;
  TypeInfoValeurSfv InfoValeur;
};

struct TypeAttributFichierSfv {
  String Nom;
  TypeValeurSfv Valeur;
  TypeInfoAttributFichierSfv GetInfo() const { return {Nom, Valeur.GetInfo()}; }
};

// What TryGetInfoFichier gives back: kinds and sizes of the values, plus the names of children and
// attributes, without any content or child ident.
struct TypeInfoFichierSfv {
  TypeInfoValeurSfv InfoValeur;
  std::vector<String> NomsElements;
  std::vector<TypeInfoAttributFichierSfv> InfoAttributs;
};

struct TypeFichierSfv {
  TypeValeurSfv Valeur;
  std::vector<TypeRefElementFichierSfv> RefElements;  // sorted by name
  std::vector<TypeAttributFichierSfv> Attributs;      // sorted by name

  // A file with no value of its own is still not empty while it has a child or an attribute;
  // dropping it then would cut off whatever hangs below it.
  bool EstVide() const { return Valeur.EstVide() && RefElements.empty() && Attributs.empty(); }
  TypeInfoFichierSfv GetInfo() const;
  int64_t GetTailleEncodage(const TEncodeurDecodeurSfv& AEncodeur) const;
  void Encoder(const TEncodeurDecodeurSfv& AEncodeur, uint8_t*& APtrTampon, int64_t& ATailleRestant) const;
  void Decoder(const TEncodeurDecodeurSfv& AEncodeur, const uint8_t*& APtrTampon, int64_t& ATailleRestant);
};

// Compares the name and leaves the ident out, so two references of the same name are equal here
// even when they point at different files.
class TComparateurRefElementsFichierSfv {
public:
  static int32_t Compare(const TypeRefElementFichierSfv& A, const TypeRefElementFichierSfv& B) {
    return ComparerNomsSfv(A.Nom, B.Nom);
  }
};

class TComparateurAttributsFichierSfv {
public:
  static int32_t Compare(const TypeAttributFichierSfv& A, const TypeAttributFichierSfv& B) {
    return ComparerNomsSfv(A.Nom, B.Nom);
  }
};

class TSousSystemeSfv;

// ---- caches ----

struct TypeEntreeCacheSfv {
  // Path and isolation level together form the key. The same path may therefore have one entry for
  // each level, with its own ident and revision.
  String Chemin;
  int32_t NiveauIsolation = 0;
  int32_t Ident = 0;
  // Revision the storage had for Ident when the value was cached. TryGetValeur compares the two
  // for equality, not for order, so any difference makes the entry stale.
  int32_t Revision = 0;
  int64_t TickcountDernierAcces = 0;

  // Fills in the key only. Ident, revision and time stamp stay 0 until InsererEntree sets them, so
  // the result is not yet an entry that may be kept.
  static TypeEntreeCacheSfv Create(const String& AChemin, int32_t ANiveauIsolation) {
    TypeEntreeCacheSfv e;
    e.Chemin = AChemin;
    e.NiveauIsolation = ANiveauIsolation;
    return e;
  }
  bool SousCheminDe(StringView AChemin, int32_t ANiveauIsolation) const;
};

class TComparateurEntreesCachesSfv {
public:
  static int32_t Compare(const TypeEntreeCacheSfv& A, const TypeEntreeCacheSfv& B);
};

// Holds the keys and stamps but no values, so that forgetting and purging by path need not know
// the value type. A derived class keeps its values in an array of its own and follows removals
// through SupprimerEntrees.
class TCustomCacheSfv : public TObjet {
  QL_CLASSE(TCustomCacheSfv, TObjet)
public:
  TCustomCacheSfv() = default;

  // Forgets the entry of the path and every entry below it.
  void Oublier(const String& AChemin, int32_t ANiveauIsolation);
  // Forgets the entry of the key alone.
  void Retirer(const String& AChemin, int32_t ANiveauIsolation) {
    int32_t i;
    if (Rechercher(AChemin, ANiveauIsolation, i)) SupprimerEntrees(i, 1);
  }
  // High(Int64) forgets everything; otherwise entries stamped before the limit.
  void PurgerEntreesInactives(int64_t ATickcountMin);
  int32_t Nombre() const { return static_cast<int32_t>(FEntreesCache.size()); }

protected:
  // An override must also call this one: the entries and the values of the derived class have to
  // lose the same range, or each later index would pair a path with another path's value.
  virtual void SupprimerEntrees(int32_t AIndex, int32_t ANombre);
  // Index of the key, or where it would go.
  bool Rechercher(const String& AChemin, int32_t ANiveauIsolation, int32_t& AIndex) const;

  // Kept in key order: Rechercher gives the place where a missing key belongs and InsererEntree
  // puts it exactly there. An index is good only until the next insertion or removal.
  std::vector<TypeEntreeCacheSfv> FEntreesCache;
  TComparateurEntreesCachesSfv FComparateur;
};

// Adds the values to the keys of the base class. FValeurs[i] belongs to FEntreesCache[i], which
// holds only as long as both arrays are changed at the same index in the same call.
template <class T> class TCacheSfv_ : public TCustomCacheSfv {
public:
  bool TryGetValeur(const String& AChemin, int32_t ANiveauIsolation, TSousSystemeSfv* ASousSysteme,
                    int32_t& AIdent, int32_t& ARevision, T& AValeur);
  void SetValeur(const String& AChemin, int32_t ANiveauIsolation, int32_t AIdent, int32_t ARevision,
                 const T& AValeur);

protected:
  void SupprimerEntrees(int32_t AIndex, int32_t ANombre) override {
    TCustomCacheSfv::SupprimerEntrees(AIndex, ANombre);
    FValeurs.erase(FValeurs.begin() + AIndex, FValeurs.begin() + AIndex + ANombre);
  }
  void InsererEntree(int32_t AIndex, const String& AChemin, int32_t ANiveauIsolation, int32_t AIdent,
                     int32_t ARevision, const T& AValeur);

  std::vector<T> FValeurs;
};

// Adds the conversion between a typed value and its stored form. TCacheFichiersSfv derives from
// TCacheSfv_ instead, since a file is encoded to a byte string and not to a TypeValeurSfv.
template <class T> class TCacheSfv : public TCacheSfv_<T> {
public:
  virtual TypeValeurSfv Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const T& AValeur) const = 0;
  // The source is const and stays with the caller, so a type that keeps the content as it is has
  // to copy it here.
  virtual T Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeValeurSfv& AValeur) const = 0;
  // From a value read for this call only.
  virtual T DeserialiserTemporaire(const TEncodeurDecodeurSfv& AEncodeur, TypeValeurSfv&& AValeur) const {
    // Falls back on the copying form, for types that gain nothing from taking over the buffer.
    return Deserialiser(AEncodeur, AValeur);
  }
};

class TCacheTBytesSfv : public TCacheSfv<TBytes> {
  // The parent named here is TCustomCacheSfv because the template classes in between have no
  // QL_CLASSE of their own; the other value caches do the same.
  QL_CLASSE(TCacheTBytesSfv, TCustomCacheSfv)
public:
  TypeValeurSfv Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const TBytes& AValeur) const override;
  TBytes Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeValeurSfv& AValeur) const override;
  // The bytes read are handed over, not copied.
  TBytes DeserialiserTemporaire(const TEncodeurDecodeurSfv& AEncodeur, TypeValeurSfv&& AValeur) const override;
};

class TCacheStringSfv : public TCacheSfv<String> {
  QL_CLASSE(TCacheStringSfv, TCustomCacheSfv)
public:
  TypeValeurSfv Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const String& AValeur) const override;
  String Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeValeurSfv& AValeur) const override;
};

class TCacheIntegerSfv : public TCacheSfv<int32_t> {
  QL_CLASSE(TCacheIntegerSfv, TCustomCacheSfv)
public:
  TypeValeurSfv Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const int32_t& AValeur) const override;
  int32_t Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeValeurSfv& AValeur) const override;
};

class TCacheDoubleSfv : public TCacheSfv<double> {
  QL_CLASSE(TCacheDoubleSfv, TCustomCacheSfv)
public:
  TypeValeurSfv Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const double& AValeur) const override;
  double Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeValeurSfv& AValeur) const override;
};

class TCacheBooleanSfv : public TCacheSfv<bool> {
  QL_CLASSE(TCacheBooleanSfv, TCustomCacheSfv)
public:
  TypeValeurSfv Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const bool& AValeur) const override;
  bool Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeValeurSfv& AValeur) const override;
};

// The value cache of each value type.
template <class T> struct TCacheValeursSfvDe;
// The general template is declared without a body, so reading or writing a value of a type not
// listed here fails to compile instead of failing at run time.
template <> struct TCacheValeursSfvDe<TBytes> { using Type = TCacheTBytesSfv; };
template <> struct TCacheValeursSfvDe<String> { using Type = TCacheStringSfv; };
template <> struct TCacheValeursSfvDe<int32_t> { using Type = TCacheIntegerSfv; };
template <> struct TCacheValeursSfvDe<double> { using Type = TCacheDoubleSfv; };
template <> struct TCacheValeursSfvDe<bool> { using Type = TCacheBooleanSfv; };

class TCacheFichiersSfv : public TCacheSfv_<TypeFichierSfv> {
  QL_CLASSE(TCacheFichiersSfv, TCustomCacheSfv)
public:
  TBytes Serialiser(const TEncodeurDecodeurSfv& AEncodeur, const TypeFichierSfv& AFichier) const;
  TypeFichierSfv Deserialiser(const TEncodeurDecodeurSfv& AEncodeur, const TBytes& ABlob) const;
  void MajFichier(const String& AChemin, int32_t ANiveauIsolation, int32_t AIdent, int32_t ARevision,
                  const TypeFichierSfv& AFichier);

private:
  TComparateurRefElementsFichierSfv FComparateurRefElements;
  TComparateurAttributsFichierSfv FComparateurAttributs;
};

// One owned cache and the class it is filed under. The unique_ptr makes the element movable but
// not copyable.
struct TypeElementListeCachesSfv {
  const TClasse* Classe = nullptr;
  std::unique_ptr<TCustomCacheSfv> Cache;
};

class TComparateurElementsListeCachesSfv {
public:
  // Orders classes by the address of their TClasse. That is enough to find one again, but the
  // order may differ from one run to the next and must not be stored.
  static int32_t Compare(const TClasse* A, const TClasse* B) { return A < B ? -1 : A > B ? 1 : 0; }
};

class TCachesValeursSfv : public TObjet {
  QL_CLASSE(TCachesValeursSfv, TObjet)
public:
  TCachesValeursSfv() = default;
  // Takes ownership; "Doublons non autorisés" for a class already there.
  void AjouterCache(const TClasse& AClasse, std::unique_ptr<TCustomCacheSfv> ACache);
  TCustomCacheSfv* GetCache(const TClasse& AClasse) const;
  // The downcast is unchecked: the cache filed under this class must really be a TCacheSfv of T.
  // AjouterCache accepts any TCustomCacheSfv, so it is up to the caller to file each one under its
  // own class.
  template <class T> TCacheSfv<T>* GetCache() const {
    return static_cast<TCacheSfv<T>*>(GetCache(TCacheValeursSfvDe<T>::Type::Classe()));
  }
  void Oublier(const String& AChemin, int32_t ANiveauIsolation);
  void PurgerEntreesInactives(int64_t ATickcountMin);

private:
  std::vector<TypeElementListeCachesSfv> FElements;
  TComparateurElementsListeCachesSfv FComparateur;
};

// ---- storage and file system ----

class TSousSystemeSfv : public TObjet {
  QL_CLASSE(TSousSystemeSfv, TObjet)
public:
  // A storage without isolation levels can leave this as it is; its cache entries then all carry
  // level 0.
  virtual int32_t GetNiveauIsolation() { return 0; }
  // Empty: nothing stored under the ident.
  virtual TBytes LireContenuFichier(int32_t AIdent, int32_t ANiveauIsolation) = 0;
  // Empty content deletes.
  virtual void EcrireContenuFichier(int32_t AIdent, int32_t ANiveauIsolation, const TBytes& AContenu) = 0;
  // Called for each cached value that is found, so it should cost less than reading the content.
  // It must give another number once the content has changed, otherwise TryGetValeur goes on
  // returning the old value.
  virtual int32_t GetRevision(int32_t AIdent, int32_t ANiveauIsolation) = 0;
  virtual int32_t NouvelIdent(int32_t ANiveauIsolation) = 0;
};

class TSystemeFichiersVirtuel : public TSousSystemeSfv {
  QL_CLASSE(TSystemeFichiersVirtuel, TSousSystemeSfv)
public:
  explicit TSystemeFichiersVirtuel(int32_t AIdentRacine);
  ~TSystemeFichiersVirtuel() override;

  bool TryGetInfoFichier(const String& AChemin, TypeInfoFichierSfv& AInfo, bool AGarderEnCache);
  void SupprimerFichier(const String& AChemin);
  bool EstVide();

  template <class T> void EcrireValeur(const String& AChemin, const T& AValeur, bool AGarderEnCache);
  template <class T> bool TryLireValeur(const String& AChemin, T& AValeur, bool AGarderEnCache);
  // For values that must exist: the throwing form of TryLireValeur, which does the locking and the
  // work with the caches.
  template <class T> T LireValeur(const String& AChemin, bool AGarderEnCache) {
    T v{};
    if (!TryLireValeur<T>(AChemin, v, AGarderEnCache))
      throw Exception(Res(SystemeFichiersVirtuel_RS_ElementIntrouvable));
    return v;
  }

  // Milliseconds; 0 forgets every entry.
  void PurgerCaches(int64_t ADelai);
  // A cache for T has to be present before EcrireValeur or TryLireValeur is called with T, because
  // both use the pointer from GetCache at once.
  void AjouterCacheValeurs(const TClasse& AClasse, std::unique_ptr<TCustomCacheSfv> ACache);

  // Path helpers.  SeparerChemin splits at the last "/"; false when there is none.
  static bool SeparerChemin(const String& AChemin, String& AParent, String& ANom);
  static void SeparerCheminOuErreur(const String& AChemin, String& AParent, String& ANom);
  // Splits at the first "/@"; false for a path that names no attribute.
  static bool SeparerCheminAttribut(const String& AChemin, String& AFichier, String& AAttribut);

protected:
  bool LireFichier(const String& AChemin, int32_t ANiveau, bool AMettreEnCache, TypeFichierSfv& AFichier,
                   int32_t& AIdent, int32_t& ARevision);
  int32_t EcrireFichier(const String& AChemin, int32_t ANiveau, TypeFichierSfv& AFichier, int32_t AIdent,
                        bool AMettreEnCache, bool ASupprimerSiVide, bool ASousCheminsValides);
  void CreerFichier(const String& AChemin, int32_t ANiveau, TypeFichierSfv& AFichier, bool AMettreEnCache,
                    int32_t& AIdent, int32_t& ARevision);
  void AjouterRefElement(const String& AChemin, int32_t ANiveau, const String& ANom, int32_t AIdent);
  void SupprimerRefElement(const String& AChemin, int32_t ANiveau, const String& ANom);
  void DetacherDeParent(const String& AChemin, int32_t ANiveau);
  bool LireValeurSfv(const String& AChemin, int32_t ANiveau, bool AMettreEnCache, TypeValeurSfv& AValeur,
                     int32_t& AIdent, int32_t& ARevision);
  void EcrireValeurSfv(const String& AChemin, int32_t ANiveau, const TypeValeurSfv& AValeur, bool AMettreEnCache,
                       int32_t& AIdent, int32_t& ARevision);
  void SupprimerContenuRecursif(const String& AChemin, int32_t ANiveau, int32_t AIdent,
                                const TypeFichierSfv& AFichier, bool AUtiliserCache);
  void OublierChemin(const String& AChemin, int32_t ANiveau);

  int32_t FIdentRacine;
  std::unique_ptr<TEncodeurDecodeurSfv> FEncodeur;
  std::unique_ptr<TCacheFichiersSfv> FCacheFichiers;
  std::unique_ptr<TCachesValeursSfv> FCachesValeurs;
  TComparateurRefElementsFichierSfv FComparateurRefElements;
  TComparateurAttributsFichierSfv FComparateurAttributs;
  // Guards the caches together with the storage calls made on their behalf. It is recursive, so a
  // method that holds it can call another one that takes it again on the same thread.
  std::recursive_mutex FSectionCritique;
};

// ---- templates ----

template <class T>
bool TCacheSfv_<T>::TryGetValeur(const String& AChemin, int32_t ANiveauIsolation, TSousSystemeSfv* ASousSysteme,
                                 int32_t& AIdent, int32_t& ARevision, T& AValeur) {
  int32_t i;
  if (!Rechercher(AChemin, ANiveauIsolation, i)) return false;
  const TypeEntreeCacheSfv& e = FEntreesCache[i];
  // The revision is asked for the ident kept in the entry, so a hit needs no walk along the path.
  // An entry cached at revision 3 while the storage now says 4 is dropped, and the caller reads
  // the value again.
  if (ASousSysteme->GetRevision(e.Ident, ANiveauIsolation) != e.Revision) {
    // The reference e points into the array that shrinks here, so nothing may use it after this
    // call.
    SupprimerEntrees(i, 1);
    return false;
  }
  AIdent = e.Ident;
  ARevision = e.Revision;
  // The caller gets a copy and can change it without touching the cached value.
  AValeur = FValeurs[i];
  return true;
}

template <class T>
void TCacheSfv_<T>::SetValeur(const String& AChemin, int32_t ANiveauIsolation, int32_t AIdent, int32_t ARevision,
                              const T& AValeur) {
  int32_t i;
  // An existing key is an error, not an update: callers must first have missed in TryGetValeur or
  // called Retirer. When the key is missing, i is already the place that keeps the order.
  if (Rechercher(AChemin, ANiveauIsolation, i)) throw Exception(Res(SystemeFichiersVirtuel_RS_DoublonsNonAutorises));
  InsererEntree(i, AChemin, ANiveauIsolation, AIdent, ARevision, AValeur);
}

template <class T>
void TCacheSfv_<T>::InsererEntree(int32_t AIndex, const String& AChemin, int32_t ANiveauIsolation, int32_t AIdent,
                                  int32_t ARevision, const T& AValeur) {
  TypeEntreeCacheSfv e = TypeEntreeCacheSfv::Create(AChemin, ANiveauIsolation);
  e.Ident = AIdent;
  e.Revision = ARevision;
  // Time stamp in milliseconds, the figure against which PurgerEntreesInactives measures its
  // limit.
  e.TickcountDernierAcces = TickCountMs();
  FEntreesCache.insert(FEntreesCache.begin() + AIndex, std::move(e));
  FValeurs.insert(FValeurs.begin() + AIndex, AValeur);
}

template <class T>
void TSystemeFichiersVirtuel::EcrireValeur(const String& AChemin, const T& AValeur, bool AGarderEnCache) {
  std::lock_guard<std::recursive_mutex> verrou(FSectionCritique);
  TCacheSfv<T>* cache = FCachesValeurs->GetCache<T>();
  // Asked once per operation, so that the storage access and the cache keys below use the same
  // level.
  const int32_t niveau = GetNiveauIsolation();
  int32_t ident = 0, revision = 0;
  // Ident and revision come back from the write. The typed entry made below thus carries the
  // revision that belongs to the new content and is not taken for stale at the next read.
  EcrireValeurSfv(AChemin, niveau, cache->Serialiser(*FEncodeur, AValeur), AGarderEnCache, ident, revision);
  // A typed entry left for the same key is stale now.
  cache->Retirer(AChemin, niveau);
  // Works only after Retirer, since SetValeur refuses a key that is already there. Without
  // AGarderEnCache the key simply stays out of this cache.
  if (AGarderEnCache) cache->SetValeur(AChemin, niveau, ident, revision, AValeur);
}

template <class T> bool TSystemeFichiersVirtuel::TryLireValeur(const String& AChemin, T& AValeur, bool AGarderEnCache) {
  std::lock_guard<std::recursive_mutex> verrou(FSectionCritique);
  TCacheSfv<T>* cache = FCachesValeurs->GetCache<T>();
  const int32_t niveau = GetNiveauIsolation();
  int32_t ident = 0, revision = 0;
  // The file system passes itself as the storage whose revisions are compared. On a miss AValeur
  // is left untouched, and it still is when the read below fails as well.
  if (cache->TryGetValeur(AChemin, niveau, this, ident, revision, AValeur)) return true;
  TypeValeurSfv valeur;
  if (!LireValeurSfv(AChemin, niveau, AGarderEnCache, valeur, ident, revision)) return false;
  // The value read belongs to this call alone, so its buffer may be taken over.
  AValeur = cache->DeserialiserTemporaire(*FEncodeur, std::move(valeur));
  // Cannot meet a duplicate: TryGetValeur above either did not find the key or removed its stale
  // entry.
  if (AGarderEnCache) cache->SetValeur(AChemin, niveau, ident, revision, AValeur);
  return true;
}

} // namespace Quorlin
