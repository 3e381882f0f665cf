#include "database/tables/IndexComparaison.h"

#include "foundation/GestionIcu.h"
#include "foundation/OptionsLibrairies.h"
#include "database/tables/InfosChamps.h"

#include <algorithm>

namespace Quorlin {

namespace {

const TypeModeIndexation cModeUnique = TypeModeIndexation::modeUnique;
const TypeModeIndexation cModeNonUnique = TypeModeIndexation::modeNonUnique;

int32_t ComparerModes(TypeModeIndexation A, TypeModeIndexation B) {
  const auto a = static_cast<uint8_t>(A), b = static_cast<uint8_t>(B);
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool VerificationActive() { return OptionsLibrairies.xi.verifindexes; }

// The value before a position, 0 when there is none.
uint32_t ValeurPrecedente(const LeafNodeRef& APosition) {
  if (APosition.index > 0) return APosition.node->keys()[APosition.index - 1];
  const Node* gauche = APosition.node->pLeft;
  return gauche && gauche->keysCount > 0 ? const_cast<Node*>(gauche)->keys()[gauche->keysCount - 1] : 0;
}

// The value at a position, or the first of the next leaf past its end.
uint32_t ValeurALaPosition(const LeafNodeRef& APosition) {
  if (APosition.IsValid()) return APosition.Value();
  const Node* droite = APosition.node->pRight;
  return droite && droite->keysCount > 0 ? const_cast<Node*>(droite)->keys()[0] : 0;
}

} // namespace

// --- declarations --------------------------------------------------------------------

TypeModeIndexation TAuxDeclIndex::DeclIndexUnique(const void*) { return cModeUnique; }
TypeModeIndexation TAuxDeclIndex::DeclIndexNonUnique(const void*) { return cModeNonUnique; }

TProcModeIndex_ TAuxDeclIndex::DeclIndexParDefaut(bool AUnique) {
  return AUnique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique;
}

TProcModeIndex_ TCustomXi::CreerDeclIndex(const String& ANomChamp, bool AUnique) {
  if (ANomChamp.empty()) return TAuxDeclIndex::DeclIndexParDefaut(AUnique);
  const TypeModeIndexation m = AUnique ? cModeUnique : cModeNonUnique;
  String nom = ANomChamp;
  TFiltreChampBool filtre;
  if (nom[0] == u'!') {
    nom.erase(0, 1);
    filtre.FVals[0] = m;
    filtre.FVals[1] = TypeModeIndexation::modeNonIndexe;
  } else {
    filtre.FVals[0] = TypeModeIndexation::modeNonIndexe;
    filtre.FVals[1] = m;
  }
  const TInfoChamp* champ = GetInfosChamps().GetInfoChamp(nom);
  if (!champ) throw EExceptionErreurCreationIndex(Res(RS_ChampIndexInexistant_S), {nom});
  filtre.FOffset = champ->FOffset;
  return filtre;
}

// --- construction ----------------------------------------------------------------------

TIndexComparaison_::TIndexComparaison_(TCustomXi* ATable, std::unique_ptr<TComparateurChamps> AComparateur,
                                       TProcModeIndex_ ADeclaration)
    : TIndexXi(ATable, nullptr), FDeclaration(std::move(ADeclaration)) {
  const TComparateurChamps* comparateur = AComparateur.get();
  FComparateur = [comparateur](const void* a, const void* b, int32_t n) {
    return comparateur->ComparerArticles(a, b, n);
  };
  FChampsIndex = comparateur->GetChamps();
  FObjetComparateur = std::move(AComparateur);
  FComparateurParChamps = true;
  FEncodeur = TEncodeurClesTri::Creer(*comparateur);
  Initialiser();
}

TIndexComparaison_::TIndexComparaison_(TCustomXi* ATable, std::vector<TInfoChamp*> AChampsIndex,
                                       TComparateurContenu_ AComparateur,
                                       std::unique_ptr<TComparateurChamps> AObjetComparateur,
                                       TProcModeIndex_ ADeclaration)
    : TIndexXi(ATable, std::move(AComparateur)), FChampsIndex(std::move(AChampsIndex)),
      FObjetComparateur(std::move(AObjetComparateur)), FDeclaration(std::move(ADeclaration)) {
  Initialiser();
}

void TIndexComparaison_::Initialiser() {
  using TFonction = TypeModeIndexation (*)(const void*);
  if (const TFonction* f = FDeclaration.target<TFonction>()) {
    static const TypeModeIndexation unique = cModeUnique, nonUnique = cModeNonUnique;
    if (*f == &TAuxDeclIndex::DeclIndexUnique) FModeFixe = &unique;
    if (*f == &TAuxDeclIndex::DeclIndexNonUnique) FModeFixe = &nonUnique;
  }
  if (const TFiltreChampBool* f = FDeclaration.target<TFiltreChampBool>()) {
    FFiltre = *f;
    FAvecFiltre = true;
  }
  FArbre = std::make_unique<TListeTrieeParNumeros>(this);
  FEnAttente = std::make_unique<BTreeSet>(32);
  // Articles already there with equal unique keys are all taken.  Filled
  // before it is attached: an index whose verification fails is not left
  // with the table.
  for (uint32_t n : FTable->GetNumeros()) FEnAttente->Add(n);
  Integrer();
  if (VerificationActive()) VerifierOrdre();
  FTable->AjouterHook(this);
}

TIndexComparaison_* TIndexComparaison_::CreerDepuisNoms(TCustomXi* ATable, const std::vector<String>& AChamps,
                                                       bool AUnique, const String& AFiltre) {
  TProcModeIndex_ declaration = ATable->CreerDeclIndex(AFiltre, AUnique);
  return new TIndexComparaison_(ATable, TComparateurChamps::CreerDepuisChamps(AChamps, ATable->GetInfosChamps()),
                                std::move(declaration));
}

TIndexComparaison_* TIndexComparaison_::CreerDepuisComparateur(TCustomXi* ATable, TComparateurContenu_ AComparateur,
                                                              TProcModeIndex_ ADeclaration) {
  return new TIndexComparaison_(ATable, {}, std::move(AComparateur), nullptr, std::move(ADeclaration));
}

TIndexComparaison_::~TIndexComparaison_() = default;

String TIndexComparaison_::TexteComparateur() const {
  return FObjetComparateur ? FObjetComparateur->ToString() : String();
}

String TIndexComparaisonInterne_::ToString() const { return Res(RS_IndexReferencement) + TIndexXi::ToString(); }

bool TIndexComparaison_::DeclarationParDefaut() const { return FModeFixe != nullptr; }
bool TIndexComparaison_::DeclarationUnique() const { return FModeFixe && *FModeFixe == cModeUnique; }

// --- order ---------------------------------------------------------------------------------

int32_t TIndexComparaison_::TListeTrieeParNumeros::ComparerValeurs(uint32_t A, uint32_t B) const {
  return FIndex->ComparerOrdre(A, B);
}

int32_t TIndexComparaison_::ComparerContenus(const void* A, const void* B, int32_t ANiveau) const {
  return FComparateurParChamps ? FObjetComparateur->ComparerArticles(A, B, ANiveau) : FComparateur(A, B, ANiveau);
}

namespace {

// What two kept keys cannot decide.
constexpr int32_t cIndecis = 2;

template <class TAbregee> int32_t ComparerAbregees(const TAbregee& A, const TAbregee& B) {
  if (A.Longueur > TAbregee::cTronquee || B.Longueur > TAbregee::cTronquee) return cIndecis;
  const size_t la = std::min<size_t>(A.Longueur, TAbregee::cTaille);
  const size_t lb = std::min<size_t>(B.Longueur, TAbregee::cTaille);
  if (const int c = std::memcmp(A.Octets, B.Octets, std::min(la, lb))) return c < 0 ? -1 : 1;
  // A key that ends within the bytes kept is a beginning of the other, or
  // equal to it.
  if (A.Longueur == TAbregee::cTronquee && B.Longueur == TAbregee::cTronquee) return cIndecis;
  return A.Longueur < B.Longueur ? -1 : (A.Longueur > B.Longueur ? 1 : 0);
}

template <class TAbregee> int32_t ComparerAbregeeEtCle(const TAbregee& A, const std::vector<uint8_t>& B) {
  if (A.Longueur > TAbregee::cTronquee) return cIndecis;
  const size_t la = std::min<size_t>(A.Longueur, TAbregee::cTaille);
  if (const int c = std::memcmp(A.Octets, B.data(), std::min(la, B.size()))) return c < 0 ? -1 : 1;
  if (A.Longueur == TAbregee::cTronquee) return B.size() <= TAbregee::cTaille ? 1 : cIndecis;
  return la < B.size() ? -1 : (la > B.size() ? 1 : 0);
}

} // namespace

inline bool TIndexComparaison_::ClesActives() const {
  if (!FEncodeur) return false;
  IIntercepteurCompareString* intercepteur = GetIntercepteurCompareString();
  if (!FClesEtablies || intercepteur != FIntercepteurCles) EtablirCles(intercepteur);
  return FClesActives;
}

void TIndexComparaison_::EtablirCles(IIntercepteurCompareString* AIntercepteur) const {
  if (FClesEtablies) {
    // Kept for another collation: none is worth anything now, nor after an
    // undo.
    FAbregees.clear();
    for (TAbregeeChangee& c : FAbregeesChangees) c.Avant.Longueur = TCleAbregee::cAbsente;
  }
  FClesEtablies = true;
  FIntercepteurCles = AIntercepteur;
  FClesActives = FEncodeur->Disponible();
}

void TIndexComparaison_::Abreger(const uint8_t* ACle, size_t ALongueur, TCleAbregee& AAbregee) {
  const size_t n = std::min<size_t>(ALongueur, TCleAbregee::cTaille);
  std::memcpy(AAbregee.Octets, ACle, n);
  std::memset(AAbregee.Octets + n, 0, TCleAbregee::cTaille - n);
  AAbregee.Longueur = ALongueur > TCleAbregee::cTaille ? TCleAbregee::cTronquee : static_cast<uint8_t>(n);
}

inline TIndexComparaison_::TCleAbregee TIndexComparaison_::Abregee(uint32_t ANumero) const {
  const size_t i = ANumero - FTable->NumeroBase() - 1;
  if (i < FAbregees.size() && FAbregees[i].Longueur != TCleAbregee::cAbsente) return FAbregees[i];
  return CalculerAbregee(ANumero);
}

TIndexComparaison_::TCleAbregee TIndexComparaison_::CalculerAbregee(uint32_t ANumero) const {
  const size_t i = ANumero - FTable->NumeroBase() - 1;
  if (i >= FAbregees.size()) FAbregees.resize(i + 1);
  TCleAbregee& a = FAbregees[i];
  FCleTravail.clear();
  if (FEncodeur->Ajouter(Donnees(ANumero), FCleTravail))
    Abreger(FCleTravail.data(), FCleTravail.size(), a);
  else
    a.Longueur = TCleAbregee::cSansCle;
  return a;
}

void TIndexComparaison_::RetenirAbregee(uint32_t ANumero, const uint8_t* ACle, size_t ALongueur) const {
  if (!ClesActives()) return;
  const size_t i = ANumero - FTable->NumeroBase() - 1;
  if (i >= FAbregees.size()) FAbregees.resize(i + 1);
  Abreger(ACle, ALongueur, FAbregees[i]);
}

void TIndexComparaison_::OublierAbregee(uint32_t ANumero) {
  const size_t i = ANumero - FTable->NumeroBase() - 1;
  if (!FDebutsNiveaux.empty()) FAbregeesChangees.push_back({ANumero, i < FAbregees.size() ? FAbregees[i] : TCleAbregee()});
  if (i < FAbregees.size()) FAbregees[i].Longueur = TCleAbregee::cAbsente;
}

void TIndexComparaison_::CalculerCleContenu(const void* AContenu, TCleContenu& ACle) const {
  ACle.Contenu = AContenu;
  ACle.Octets.clear();
  ACle.Valide = ClesActives() && FEncodeur->Ajouter(AContenu, ACle.Octets);
}

int32_t TIndexComparaison_::ComparerEntree(uint32_t AEntree, const TCleContenu& ACle) const {
  if (ACle.Valide)
    if (const int32_t c = ComparerAbregeeEtCle(Abregee(AEntree), ACle.Octets); c != cIndecis) return c;
  return ComparerContenus(Donnees(AEntree), ACle.Contenu, 0);
}

void TIndexComparaison_::PreparerCleNouvelle(uint32_t ANumero, const void* AContenu) {
  CalculerCleContenu(AContenu, FCleNouvelle);
  FNumeroCleNouvelle = ANumero;
}

// The article now holds the record whose key was prepared (or another one,
// whose key is computed when first needed).
void TIndexComparaison_::PoserCleNouvelle(uint32_t ANumero) {
  OublierAbregee(ANumero);
  if (FNumeroCleNouvelle == ANumero && FCleNouvelle.Valide)
    RetenirAbregee(ANumero, FCleNouvelle.Octets.data(), FCleNouvelle.Octets.size());
  FNumeroCleNouvelle = 0;
  FCleNouvelle.Valide = false;
  FCleNouvelle.Contenu = nullptr;
}

int32_t TIndexComparaison_::ComparerOrdre(uint32_t A, uint32_t B) const {
  if (A == B) return 0;
  int32_t c = ClesActives() ? ComparerAbregees(Abregee(A), Abregee(B)) : cIndecis;
  if (c == cIndecis) c = ComparerContenus(Donnees(A), Donnees(B), 0);
  if (c) return c;
  if (!FModeFixe)
    if (const int32_t m = ComparerModes(Mode(Donnees(A)), Mode(Donnees(B)))) return m;
  return A < B ? -1 : 1;
}

// Kept in the order the search went, which a second search follows as long
// as the two agree: probed there first.  A full list keeps what it has.
struct TIndexComparaison_::TPremiersChamps {
  static constexpr int32_t cCapacite = 64;
  uint32_t Numeros[cCapacite];
  int32_t Resultats[cCapacite];
  int32_t Nombre = 0;
  mutable int32_t Suivant = 0;

  void Retenir(uint32_t ANumero, int32_t AResultat) {
    if (Nombre == cCapacite) return;
    Numeros[Nombre] = ANumero;
    Resultats[Nombre++] = AResultat;
  }
  // The first field's result for that entry; 0 when equal or not known.
  int32_t Resultat(uint32_t ANumero) const {
    if (Suivant < Nombre && Numeros[Suivant] == ANumero) return Resultats[Suivant++];
    for (int32_t i = 0; i < Nombre; ++i)
      if (Numeros[i] == ANumero) {
        Suivant = i + 1;
        return Resultats[i];
      }
    return 0;
  }
};

// ComparerOrdre(v, ANumero) for every v: a first field that differs decides
// the whole comparison, with the same result.
LeafNodeRef TIndexComparaison_::ChercherPlaceActuelle(uint32_t ANumero, TPremiersChamps& APremiers) const {
  const void* actuel = Donnees(ANumero);
  const TypeModeIndexation mode = Mode(actuel);
  return FArbre->FindRef([&](uint32_t v) {
    if (v == ANumero) return 0;
    const void* r = Donnees(v);
    const int32_t premier = ComparerContenus(r, actuel, 1);
    APremiers.Retenir(v, premier);
    if (premier) return premier;
    if (const int32_t c = ComparerContenus(r, actuel, 0)) return c;
    if (const int32_t c = ComparerModes(Mode(r), mode)) return c;
    return v < ANumero ? -1 : 1;
  });
}

LeafNodeRef TIndexComparaison_::ChercherPlaceUnique(const TCleContenu& ACle, uint32_t ANumero, bool& ADoublon,
                                                    const TPremiersChamps* APremiers) const {
  auto ordre = [&](uint32_t v) {
    if (APremiers)
      if (const int32_t c = APremiers->Resultat(v)) return c;
    if (const int32_t c = ComparerEntree(v, ACle)) return c;
    if (!FModeFixe)
      if (const int32_t c = ComparerModes(Mode(Donnees(v)), cModeUnique)) return c;
    return v < ANumero ? -1 : (v > ANumero ? 1 : 0);
  };
  // Entries coming in index order (a table read back in key order) go after
  // the last one: one comparison instead of a search, tried again only once
  // a search lands at the end.
  LeafNodeRef position;
  bool aLaFin = false;
  if (FPlacesEnFin && FArbre->Count() > 0) {
    position = FArbre->FindLastRefForInsert();
    const uint32_t dernier = ValeurPrecedente(position);
    aLaFin = dernier != 0 && ordre(dernier) < 0;
  }
  if (!aLaFin) {
    position = FArbre->FindRef(ordre);
    aLaFin = !position.found && position.index == position.node->keysCount && !position.node->pRight;
  }
  FPlacesEnFin = aLaFin;
  // Unique entries of one key sort together, so a duplicate can only stand
  // right before or right after the place found.
  auto doublon = [&](uint32_t v) {
    if (v == 0 || v == ANumero) return false;
    return Mode(Donnees(v)) == cModeUnique && ComparerEntree(v, ACle) == 0;
  };
  ADoublon = doublon(ValeurPrecedente(position)) || doublon(ValeurALaPosition(position));
  return position;
}

void TIndexComparaison_::VerifierOrdre() {
  if (FArbre->Count() < 2) return;
  const std::vector<uint32_t> valeurs = FArbre->GetItems();
  for (size_t i = 1; i < valeurs.size(); ++i) {
    const uint32_t a = valeurs[i - 1], b = valeurs[i];
    const void* ra = Donnees(a);
    const void* rb = Donnees(b);
    const int32_t c = ComparerContenus(ra, rb, 0);
    if (c > 0) throw Exception(Res(RS_ErreurTri));
    if (c < 0) continue;
    const TypeModeIndexation ma = Mode(ra), mb = Mode(rb);
    const int32_t m = ComparerModes(ma, mb);
    if (m > 0) throw Exception(Res(RS_ErreurTriModeIndexation));
    if (m < 0) continue;
    if (ma == cModeUnique) throw Exception(Res(RS_ErreurTriDoublon));
    if (a >= b) throw Exception(Res(RS_ErreurTriNumeros));
  }
}

// --- pending numbers --------------------------------------------------------------------

void TIndexComparaison_::Integrer() {
  if (FChargement || !FCharges.empty()) ConstruireCharges();
  if (FEnAttente->Count() == 0) return;
  if (VerificationActive()) VerifierOrdre();
  if (FEnAttente->Count() == 1)
    IntegrerUnParUn();
  else
    IntegrerEnBloc();
  if (VerificationActive()) VerifierOrdre();
}

void TIndexComparaison_::IntegrerUnParUn() {
  for (uint32_t n : FEnAttente->GetItems())
    if (FModeFixe || Mode(Donnees(n)) != TypeModeIndexation::modeNonIndexe) FArbre->Add(n);
  FEnAttente->Clear();
}

void TIndexComparaison_::IntegrerEnBloc() {
  std::vector<uint32_t> numeros;
  numeros.reserve(static_cast<size_t>(FEnAttente->Count()));
  for (uint32_t n : FEnAttente->GetItems()) {
    const TArticleXi_* a = FTable->GetArticle(n, 1);
    if (FModeFixe || Mode(FTable->DonneesDe(a)) != TypeModeIndexation::modeNonIndexe) numeros.push_back(n);
  }
  // The index order is total (numbers break ties): any sort gives the
  // same sequence.
  // Sort keys cost about two comparisons each: worth it beyond a few numbers.
  if (numeros.size() < 16 || !TrierParClesTri(numeros))
    std::stable_sort(numeros.begin(), numeros.end(),
                     [this](uint32_t a, uint32_t b) { return ComparerOrdre(a, b) < 0; });
  FEnAttente->Clear();
  bool enFin = FArbre->Count() == 0;
  for (uint32_t n : numeros) {
    if (enFin) {
      FArbre->InsererALaPosition(n, FArbre->FindLastRefForInsert());
      continue;
    }
    const LeafNodeRef position = FArbre->FindRef([&](uint32_t v) { return ComparerOrdre(v, n); });
    enFin = position.IsMaxElem();
    FArbre->InsererALaPosition(n, position);
  }
}

// --- bulk load ------------------------------------------------------------------------------

namespace {

uint32_t HacherOctetsIndexComparaison(const uint8_t* AOctets, size_t ALongueur) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ ALongueur;
  size_t i = 0;
  for (; i + 8 <= ALongueur; i += 8) {
    uint64_t mot;
    std::memcpy(&mot, AOctets + i, 8);
    h = (h ^ mot) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
  }
  uint64_t reste = 0;
  if (i < ALongueur) std::memcpy(&reste, AOctets + i, ALongueur - i);
  // Keys often differ in a few bytes only (numbers, dates): every bit of
  // the state reaches the slot bits.
  h ^= reste;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<uint32_t>(h);
}

// Keys in one block: key r runs from Fins[r - 1] (0 for the first) to
// Fins[r]; Numeros[r] is its article.
struct TBlocClesIndexComparaison {
  const uint8_t* Octets;
  const uint32_t* Fins;
  const uint32_t* Numeros;
  uint32_t Debut(uint32_t ARang) const { return ARang == 0 ? 0 : Fins[ARang - 1]; }
};

// A key of a block as its first eight bytes past the prefix all of them
// share (big-endian, padded with zeros) and its rank in the block, so that
// most comparisons touch no key bytes.  Twelve bytes: at the read's peak of
// memory there is one for every article gathered.
#pragma pack(push, 4)
struct TCleIndexComparaison {
  uint64_t Debut;
  uint32_t Rang;
};
#pragma pack(pop)
static_assert(sizeof(TCleIndexComparaison) == 12);

// Places and lengths in a block of keys are 32-bit.
constexpr size_t cTailleMaxBlocCles = UINT32_MAX;

uint64_t DebutCleIndexComparaison(const uint8_t* ACle, size_t ALongueur) {
  uint64_t debut = 0;
  for (size_t i = 0; i < 8; ++i) debut = debut << 8 | (i < ALongueur ? ACle[i] : 0);
  return debut;
}

// The ranks of a block's ANombre keys in byte order, then in the order of
// their numbers (never reached between distinct unique keys).
// Keys of one field often begin alike (a common word, a year): the bytes
// they all share decide nothing and are skipped.
std::vector<TCleIndexComparaison> TrierClesIndexComparaison(size_t ANombre, const TBlocClesIndexComparaison& ABloc) {
  std::vector<TCleIndexComparaison> cles;
  if (ANombre == 0) return cles;
  const uint8_t* premiere = ABloc.Octets;
  size_t commun = ABloc.Fins[0];
  for (uint32_t r = 0; r < ANombre; ++r) {
    const uint32_t debut = ABloc.Debut(r);
    commun = std::min<size_t>(commun, ABloc.Fins[r] - debut);
    const uint8_t* cle = ABloc.Octets + debut;
    size_t i = 0;
    while (i < commun && cle[i] == premiere[i]) ++i;
    commun = i;
    if (commun == 0) break;
  }
  cles.reserve(ANombre);
  for (uint32_t r = 0; r < ANombre; ++r) {
    const uint32_t debut = ABloc.Debut(r);
    cles.push_back({DebutCleIndexComparaison(ABloc.Octets + debut + commun, ABloc.Fins[r] - debut - commun), r});
  }
  const size_t suite = commun + 8;
  std::sort(cles.begin(), cles.end(), [&ABloc, suite](const TCleIndexComparaison& a, const TCleIndexComparaison& b) {
    if (a.Debut != b.Debut) return a.Debut < b.Debut;
    const uint32_t da = ABloc.Debut(a.Rang), db = ABloc.Debut(b.Rang);
    const uint32_t la = ABloc.Fins[a.Rang] - da, lb = ABloc.Fins[b.Rang] - db;
    const size_t n = std::min(la, lb);
    if (n > suite)
      if (const int c = std::memcmp(ABloc.Octets + da + suite, ABloc.Octets + db + suite, n - suite)) return c < 0;
    if (la != lb) return la < lb;
    return ABloc.Numeros[a.Rang] < ABloc.Numeros[b.Rang];
  });
  return cles;
}

} // namespace

void TIndexComparaison_::DebutChargement(int32_t ANombreAttendu) {
  if (!FEncodeur || !DeclarationUnique() || FArbre->Count() != 0 || FEnAttente->Count() != 0 ||
      FArbre->EnTransaction() || !FEncodeur->Disponible())
    return;
  FChargement = true;
  FChargementEnOrdre = true;
  FNombreAttendu = ANombreAttendu;
  // Worth its table only where texts can repeat many times.
  if (ANombreAttendu >= 256) FMemoireCles = std::make_unique<TMemoireClesTri>();
  FCharges.clear();
  FFinsCles.clear();
  FClesCharges.clear();
}

// Sized for the articles announced, so that gathering them moves nothing;
// past a bound, the tables grow as they fill.  Articles that keep arriving
// in order never need them.
void TIndexComparaison_::PreparerCharges() {
  const size_t attendus =
      std::max(static_cast<size_t>(std::clamp(FNombreAttendu, 0, 1 << 21)), static_cast<size_t>(FArbre->Count()));
  FCharges.reserve(attendus);
  FFinsCles.reserve(attendus);
  // Each article gathered keeps its key's first bytes by its number.
  if (ClesActives()) FAbregees.reserve(FAbregees.size() + attendus);
  size_t places = 1024;
  while (places < 2 * (attendus + 1)) places *= 2;
  FHachesCharges.assign(places, 0);
}

bool TIndexComparaison_::RassemblerArbre() {
  FChargementEnOrdre = false;
  PreparerCharges();
  const std::vector<uint32_t> numeros = FArbre->GetItems();
  std::vector<uint8_t> cle;
  for (size_t i = 0; i < numeros.size(); ++i) {
    cle.clear();
    if (!FEncodeur->Ajouter(Donnees(numeros[i]), cle, FMemoireCles.get()) ||
        !RetenirCharge(cle.data(), cle.size(), HacherOctetsIndexComparaison(cle.data(), cle.size()), numeros[i])) {
      FCharges.clear();
      FFinsCles.clear();
      FClesCharges.clear();
      std::fill(FHachesCharges.begin(), FHachesCharges.end(), 0);
      return false;
    }
  }
  FArbre->Clear();
  return true;
}

void TIndexComparaison_::FinChargement(bool AConstruire) {
  if (!FChargement) return;
  if (AConstruire) {
    ConstruireCharges();
    return;
  }
  // What was gathered goes into the tree at the next question.
  FChargement = false;
  FChargementEnOrdre = false;
  FMemoireCles.reset();
  std::vector<uint32_t>().swap(FHachesCharges);
}

// The same question as ChercherPlaceUnique's: an entry whose key compares
// equal, that is whose sort key has the same bytes.
// The table is at most half full, so that 1 + a place fits below its size.
bool TIndexComparaison_::DoublonCharge(const uint8_t* ACle, size_t ALongueur, uint32_t AHache) const {
  const uint32_t masque = static_cast<uint32_t>(FHachesCharges.size() - 1);
  const uint32_t marque = AHache & ~masque;
  for (size_t i = AHache & masque; FHachesCharges[i] != 0; i = (i + 1) & masque) {
    const uint32_t entree = FHachesCharges[i];
    if ((entree & ~masque) != marque) continue;
    const size_t place = (entree & masque) - 1;
    const size_t debut = place == 0 ? 0 : FFinsCles[place - 1];
    if (FFinsCles[place] - debut == ALongueur && std::memcmp(FClesCharges.data() + debut, ACle, ALongueur) == 0)
      return true;
  }
  return false;
}

void TIndexComparaison_::PlacerHache(uint32_t AHache, uint32_t APlace) {
  const uint32_t masque = static_cast<uint32_t>(FHachesCharges.size() - 1);
  size_t i = AHache & masque;
  while (FHachesCharges[i] != 0) i = (i + 1) & masque;
  FHachesCharges[i] = (AHache & ~masque) | (APlace + 1);
}

bool TIndexComparaison_::RetenirCharge(const uint8_t* ACle, size_t ALongueur, uint32_t AHache, uint32_t ANumero) {
  if (ALongueur > cTailleMaxBlocCles - FClesCharges.size()) return false;
  if ((FCharges.size() + 1) * 2 > FHachesCharges.size()) {
    // The slots keep only part of each hash: the keys give them again.
    FHachesCharges.assign(FHachesCharges.size() * 2, 0);
    for (size_t place = 0; place < FCharges.size(); ++place) {
      const size_t debut = place == 0 ? 0 : FFinsCles[place - 1];
      PlacerHache(HacherOctetsIndexComparaison(FClesCharges.data() + debut, FFinsCles[place] - debut),
                  static_cast<uint32_t>(place));
    }
  }
  PlacerHache(AHache, static_cast<uint32_t>(FCharges.size()));
  FCharges.push_back(ANumero);
  const size_t taille = FClesCharges.size() + ALongueur;
  const size_t deja = FCharges.size() - 1, attendus = static_cast<size_t>(std::max(FNombreAttendu, 0));
  if (taille > FClesCharges.capacity() && deja >= 64 && attendus > deja) {
    // Room for the keys still announced at the mean length so far (and a
    // little more) when that is less than twice what is there.
    const uint64_t prevus = uint64_t{FClesCharges.size()} * (attendus - deja) / deja;
    const uint64_t cible =
        std::min<uint64_t>(FClesCharges.size() + prevus + prevus / 16, 2 * uint64_t{FClesCharges.size()});
    FClesCharges.reserve(
        static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(taille, cible), cTailleMaxBlocCles)));
  }
  FClesCharges.insert(FClesCharges.end(), ACle, ACle + ALongueur);
  FFinsCles.push_back(static_cast<uint32_t>(FClesCharges.size()));
  return true;
}

// Sorted on the sort keys, then laid in the tree from its end.
// Each list is given back as soon as it has served, the keys before the tree
// is laid.
void TIndexComparaison_::ConstruireCharges() {
  FChargement = false;
  FChargementEnOrdre = false;
  FMemoireCles.reset();
  std::vector<uint32_t>().swap(FHachesCharges);
  // An article accepted while gathering but not yet added has no place
  // kept in the tree: it is added by search.
  FNumeroInsertion = 0;
  std::vector<uint32_t> numeros;
  numeros.swap(FCharges);
  std::vector<uint32_t> fins;
  fins.swap(FFinsCles);
  std::vector<uint8_t> bloc;
  bloc.swap(FClesCharges);
  if (numeros.empty()) {
    if (VerificationActive()) VerifierOrdre();
    return;
  }
  {
    const std::vector<TCleIndexComparaison> cles =
        TrierClesIndexComparaison(numeros.size(), {bloc.data(), fins.data(), numeros.data()});
    std::vector<uint8_t>().swap(bloc);
    std::vector<uint32_t>().swap(fins);
    std::vector<uint32_t> tries;
    tries.reserve(cles.size());
    for (const TCleIndexComparaison& c : cles) tries.push_back(numeros[c.Rang]);
    numeros.swap(tries);
  }
  const bool vide = FArbre->Count() == 0;
  for (uint32_t n : numeros)
    if (vide)
      FArbre->InsererALaPosition(n, FArbre->FindLastRefForInsert());
    else
      FArbre->Add(n);
  if (VerificationActive()) VerifierOrdre();
}

// The whole index order in the bytes: the key, the mode, the number.
bool TIndexComparaison_::TrierParClesTri(std::vector<uint32_t>& ANumeros) const {
  if (!FEncodeur || !FEncodeur->Disponible()) return false;
  std::vector<uint8_t> bloc;
  std::vector<uint32_t> fins;
  fins.reserve(ANumeros.size());
  const bool abregees = ClesActives();
  const uint32_t base = FTable->NumeroBase();
  for (uint32_t n : ANumeros) {
    const void* r = Donnees(n);
    const size_t debut = bloc.size();
    // A key kept whole is the key itself.
    const size_t place = n - base - 1;
    if (abregees && place < FAbregees.size() && FAbregees[place].Longueur <= TCleAbregee::cTaille) {
      const TCleAbregee& a = FAbregees[place];
      bloc.insert(bloc.end(), a.Octets, a.Octets + a.Longueur);
    } else {
      if (!FEncodeur->Ajouter(r, bloc)) return false;
      RetenirAbregee(n, bloc.data() + debut, bloc.size() - debut);
    }
    bloc.push_back(static_cast<uint8_t>(Mode(r)));
    for (int decalage = 24; decalage >= 0; decalage -= 8) bloc.push_back(static_cast<uint8_t>(n >> decalage));
    if (bloc.size() > cTailleMaxBlocCles) return false;
    fins.push_back(static_cast<uint32_t>(bloc.size()));
  }
  const std::vector<TCleIndexComparaison> cles =
      TrierClesIndexComparaison(ANumeros.size(), {bloc.data(), fins.data(), ANumeros.data()});
  std::vector<uint32_t> tries;
  tries.reserve(cles.size());
  for (const TCleIndexComparaison& c : cles) tries.push_back(ANumeros[c.Rang]);
  ANumeros.swap(tries);
  return true;
}

// --- hooks ---------------------------------------------------------------------------------

bool TIndexComparaison_::AvantAjout(uint32_t ANumero, const void* AContenu) {
  FNumeroCleNouvelle = 0;
  FModeNouveau = Mode(AContenu);
  if (FModeNouveau != cModeUnique) return true;
  if (FChargementEnOrdre) {
    // After the last entry, so equal to none.
    const uint32_t dernier = ValeurPrecedente(FArbre->FindLastRefForInsert());
    FNumeroInsertion = ANumero;
    if (dernier == 0 || ComparerContenus(Donnees(dernier), AContenu, 0) < 0) return true;
    if (!RassemblerArbre()) ConstruireCharges();
  }
  if (FChargement) {
    FCleInsertion.clear();
    if (FEncodeur->Ajouter(AContenu, FCleInsertion, FMemoireCles.get())) {
      FHacheInsertion = HacherOctetsIndexComparaison(FCleInsertion.data(), FCleInsertion.size());
      FNumeroInsertion = ANumero;
      return !DoublonCharge(FCleInsertion.data(), FCleInsertion.size(), FHacheInsertion);
    }
    // No key from the collation: on one entry at a time.
    ConstruireCharges();
  }
  Integrer();
  PreparerCleNouvelle(ANumero, AContenu);
  bool doublon = false;
  const LeafNodeRef position = ChercherPlaceUnique(FCleNouvelle, ANumero, doublon);
  if (doublon) return false;
  FRefInsertion = position;
  FNumeroInsertion = ANumero;
  FCompteurInsertion = FArbre->FCompteurModifications;
  return true;
}

void TIndexComparaison_::ApresAjout(uint32_t ANumero) {
  PoserCleNouvelle(ANumero);
  switch (FModeNouveau) {
  case TypeModeIndexation::modeUnique:
    if (FChargementEnOrdre) {
      if (ANumero == FNumeroInsertion) {
        FArbre->InsererALaPosition(ANumero, FArbre->FindLastRefForInsert());
        break;
      }
      ConstruireCharges();
    }
    if (FChargement) {
      if (ANumero != FNumeroInsertion) {
        FCleInsertion.clear();
        if (!FEncodeur->Ajouter(Donnees(ANumero), FCleInsertion, FMemoireCles.get())) {
          ConstruireCharges();
          FArbre->Add(ANumero);
          break;
        }
        FHacheInsertion = HacherOctetsIndexComparaison(FCleInsertion.data(), FCleInsertion.size());
      }
      RetenirAbregee(ANumero, FCleInsertion.data(), FCleInsertion.size());
      if (!RetenirCharge(FCleInsertion.data(), FCleInsertion.size(), FHacheInsertion, ANumero)) {
        ConstruireCharges();
        FArbre->Add(ANumero);
      }
      break;
    }
    if (ANumero == FNumeroInsertion && FCompteurInsertion == FArbre->FCompteurModifications)
      FArbre->InsererALaPosition(ANumero, FRefInsertion);
    else
      FArbre->Add(ANumero);
    if (VerificationActive()) VerifierOrdre();
    break;
  case TypeModeIndexation::modeNonUnique: FEnAttente->Add(ANumero); break;
  case TypeModeIndexation::modeNonIndexe: break;
  }
}

bool TIndexComparaison_::AvantModification(uint32_t ANumero, const void* AContenuActuel,
                                           const void* ANouveauContenu) {
  if (FChargement || !FCharges.empty()) ConstruireCharges();
  FNumeroCleNouvelle = 0;
  FPlaceActuelle = 0;
  FModeNouveau = Mode(ANouveauContenu);
  const TypeModeIndexation m = Mode(AContenuActuel);
  if (FModeNouveau == m && m == TypeModeIndexation::modeNonIndexe) return true;
  PreparerCleNouvelle(ANumero, ANouveauContenu);
  if (FModeNouveau == m && ComparerEntree(ANumero, FCleNouvelle) == 0) return true;
  // Without keys, a change that keeps the first key field (a first name
  // under the same surname) finds its new place along the path to its
  // present one: the entries whose first field differs are compared once
  // for both.
  TPremiersChamps premiers;
  const bool premierChampGarde = !FCleNouvelle.Valide && FComparateurParChamps && FModeNouveau == cModeUnique &&
                                 ComparerContenus(AContenuActuel, ANouveauContenu, 1) == 0;
  if (m == TypeModeIndexation::modeNonIndexe) {
    FRangAncien = 0;
    FPlaceActuelle = 2;
  } else if (m == cModeNonUnique && FEnAttente->Contains(ANumero)) {
    FPlaceActuelle = 1;
  } else {
    const LeafNodeRef actuelle =
        premierChampGarde ? ChercherPlaceActuelle(ANumero, premiers) : FArbre->FindNodeRef(ANumero);
    FRangAncien = actuelle.GetOrder(FArbre->Count());
    FPlaceActuelle = 3;
  }
  if (FModeNouveau != cModeUnique) return true;
  bool doublon = false;
  const LeafNodeRef position =
      ChercherPlaceUnique(FCleNouvelle, ANumero, doublon, premierChampGarde ? &premiers : nullptr);
  if (doublon) return false;
  FRangNouveau = position.GetOrder(FArbre->Count());
  FApresDernier = position.AfterLastElemFromInnerNode();
  return true;
}

// By position only: the article may already hold its new record.
void TIndexComparaison_::Placer(uint32_t ANumero, int32_t ARang) {
  switch (FModeNouveau) {
  case TypeModeIndexation::modeUnique: FArbre->InsererALaPosition(ANumero, FArbre->FindNThElementNodeRef(ARang)); break;
  case TypeModeIndexation::modeNonUnique: FEnAttente->Add(ANumero); break;
  case TypeModeIndexation::modeNonIndexe: break;
  }
}

void TIndexComparaison_::ApresModification(uint32_t ANumero) {
  PoserCleNouvelle(ANumero);
  switch (FPlaceActuelle) {
  case 0: return;
  case 1:
    if (FModeNouveau == cModeNonUnique) return;
    FEnAttente->Remove(ANumero);
    Placer(ANumero, FRangNouveau);
    break;
  case 3:
    if (FModeNouveau == cModeUnique) {
      if (FRangAncien < FRangNouveau) --FRangNouveau;
      FArbre->SupprimerALaPosition(ANumero, FArbre->FindNThElementNodeRef(FRangAncien));
      FArbre->InsererALaPosition(ANumero, FArbre->FindNThRefForInsert(FRangNouveau, FApresDernier));
      break;
    }
    FArbre->SupprimerALaPosition(ANumero, FArbre->FindNThElementNodeRef(FRangAncien));
    Placer(ANumero, FRangNouveau);
    break;
  case 2: Placer(ANumero, FRangNouveau); break;
  }
  if (FModeNouveau == cModeUnique && VerificationActive()) VerifierOrdre();
}

void TIndexComparaison_::PendantSuppression(const std::vector<uint32_t>& ANumeros) {
  if (FChargement || !FCharges.empty()) ConstruireCharges();
  for (uint32_t n : ANumeros)
    if (!FEnAttente->Remove(n)) FArbre->Remove(n);
  for (uint32_t n : ANumeros) OublierAbregee(n);
}

void TIndexComparaison_::AvantVidage() {
  FChargement = false;
  FChargementEnOrdre = false;
  FMemoireCles.reset();
  FCharges.clear();
  FFinsCles.clear();
  FClesCharges.clear();
  std::vector<uint32_t>().swap(FHachesCharges);
  FArbre->Clear();
  FEnAttente->Clear();
  FAbregees.clear();
}

TObjet* TIndexComparaison_::DebutTransaction() {
  if (FChargement || !FCharges.empty()) ConstruireCharges();
  FArbre->InitTrans();
  FEnAttente->InitTrans();
  FDebutsNiveaux.push_back(FAbregeesChangees.size());
  return nullptr;
}

// The records the level changed are back as they were: so are their keys,
// the oldest kept for each number last.
void TIndexComparaison_::AnnulationTransaction(TObjet*) {
  FEnAttente->Rollback();
  FArbre->Rollback();
  if (FDebutsNiveaux.empty()) {
    FAbregees.clear();
    return;
  }
  const size_t debut = FDebutsNiveaux.back();
  FDebutsNiveaux.pop_back();
  const uint32_t base = FTable->NumeroBase();
  for (size_t k = FAbregeesChangees.size(); k-- > debut;) {
    const size_t place = FAbregeesChangees[k].Numero - base - 1;
    if (place >= FAbregees.size()) FAbregees.resize(place + 1);
    FAbregees[place] = FAbregeesChangees[k].Avant;
  }
  FAbregeesChangees.resize(debut);
}

void TIndexComparaison_::ValidationTransaction(TObjet*) {
  FArbre->Commit();
  FEnAttente->Commit();
  if (!FDebutsNiveaux.empty()) FDebutsNiveaux.pop_back();
  if (FDebutsNiveaux.empty()) FAbregeesChangees.clear();
}

bool TIndexComparaison_::RendreUnique(void* AContenu) {
  const auto champ = std::find_if(FChampsIndex.begin(), FChampsIndex.end(), [](const TInfoChamp* c) {
    return c && c->FTypeKind == TypeGenreType::tkUString;
  });
  if (champ == FChampsIndex.end()) return false;
  auto* texte = static_cast<String*>((*champ)->Adresse(AContenu));
  for (int32_t essai = 0; essai < 5; ++essai) {
    *texte = AjouterSuffixeDuplication(*texte);
    if (ChercherNumero(AContenu, 0) == 0) return true;
  }
  return false;
}

// --- reading -----------------------------------------------------------------------------

uint32_t TIndexComparaison_::NumeroDeRang(int32_t ARang) {
  Integrer();
  // A list asks each row's number several times per cell it paints, and
  // its rows in order: the last answer is kept, the next rank one step on.
  const int32_t compteur = FArbre->FCompteurModifications;
  if (FCacheNumero != 0 && FCacheCompteur == compteur) {
    if (ARang == FCacheRang) return FCacheNumero;
    LeafNodeRef suivant = FCacheRef;
    if (ARang == FCacheRang + 1 && suivant.Next()) {
      FCacheRef = suivant;
      FCacheNumero = suivant.Value();
      FCacheRang = ARang;
      return FCacheNumero;
    }
  }
  if (ARang < 1 || ARang > FArbre->Count()) return FArbre->FindNThElement(ARang);
  FCacheRef = FArbre->FindNThElementNodeRef(ARang);
  FCacheNumero = FCacheRef.Value();
  FCacheCompteur = compteur;
  FCacheRang = ARang;
  return FCacheNumero;
}

int32_t TIndexComparaison_::Count() {
  Integrer();
  return FArbre->Count();
}

std::vector<uint32_t> TIndexComparaison_::GetNumeros() {
  Integrer();
  return FArbre->GetItems();
}

int32_t TIndexComparaison_::RangDeNumero(uint32_t ANumero) {
  Integrer();
  const int32_t compteur = FArbre->FCompteurModifications;
  if (FCacheNumero != 0 && FCacheCompteur == compteur) {
    if (ANumero == FCacheNumero) return FCacheRang;
    // Consecutive questions of an ordered walk cost one step each.
    LeafNodeRef suivant = FCacheRef;
    if (suivant.Next() && suivant.Value() == ANumero) {
      FCacheRef = suivant;
      FCacheNumero = ANumero;
      return ++FCacheRang;
    }
  }
  if (!FTable->ArticleExiste(ANumero)) {
    FCacheNumero = 0;
    return 0;
  }
  const LeafNodeRef position = FArbre->FindNodeRef(ANumero);
  if (!position.found) {
    FCacheNumero = 0;
    return 0;
  }
  FCacheRef = position;
  FCacheNumero = ANumero;
  FCacheCompteur = compteur;
  FCacheRang = position.GetOrder(FArbre->Count());
  return FCacheRang;
}

void TIndexComparaison_::InitialiserParcours(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur,
                                             uint32_t& ANumero) {
  ANumero = 0;
  APosition = 1;
  Integrer();
  if (FArbre->Count() == 0) return;
  ANoeud = FArbre->FindNThElementNodeRef(1);
  ACompteur = FArbre->FCompteurModifications;
  ANumero = ANoeud.Value();
}

// Survives changes elsewhere in the index; ends when the current article is
// deleted, leaves the index or moves towards the start.
void TIndexComparaison_::ParcoursSuivant(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur,
                                         uint32_t& ANumero) {
  Integrer();
  ++APosition;
  if (APosition > FArbre->Count()) {
    ANumero = 0;
    return;
  }
  if (ACompteur != FArbre->FCompteurModifications) {
    ANoeud = FArbre->FindNThElementNodeRef(APosition - 1);
    ACompteur = FArbre->FCompteurModifications;
    if (ANoeud.Value() != ANumero) {
      const int32_t r = RangDeNumero(ANumero);
      if (r == 0 || r <= APosition - 1) {
        ANumero = 0;
        return;
      }
      // Moved further on: go on behind its new place, skipping the entry
      // that now follows it.
      ANoeud = FArbre->FindNThElementNodeRef(r + 1);
      APosition = r + 2;
    }
  }
  ANumero = ANoeud.Next() ? ANoeud.Value() : 0;
}

void TIndexComparaison_::PreparerRecherche(const void* ACle, int32_t ANiveau) {
  const bool tousLesChamps = ANiveau <= 0 || (FComparateurParChamps && ANiveau >= FObjetComparateur->FNbChamps);
  FNiveauRecherche = tousLesChamps ? 0 : ANiveau;
  if (tousLesChamps) {
    CalculerCleContenu(ACle, FCleRecherche);
  } else {
    FCleRecherche.Contenu = ACle;
    FCleRecherche.Valide = false;
  }
}

int32_t TIndexComparaison_::ComparerRecherche(uint32_t AEntree) const {
  if (FNiveauRecherche == 0) return ComparerEntree(AEntree, FCleRecherche);
  return ComparerContenus(Donnees(AEntree), FCleRecherche.Contenu, FNiveauRecherche);
}

bool TIndexComparaison_::PositionnerSurCle(const void* ACle, int32_t ANiveau, LeafNodeRef& APosition) {
  Integrer();
  PreparerRecherche(ACle, ANiveau);
  bool egalite = false;
  // Equal entries sort as if after the key: the search ends on the first
  // entry not below it.
  APosition = FArbre->FindRef([&](uint32_t v) {
    const int32_t c = ComparerRecherche(v);
    if (c == 0) egalite = true;
    return c == 0 ? 1 : c;
  });
  APosition.found = false;
  APosition.NextRealRef();
  if (!egalite) return false;
  for (;;) {
    if (!APosition.IsValid()) return false;
    const int32_t c = ComparerRecherche(APosition.Value());
    if (c >= 0) return c == 0;
    if (!APosition.Next()) return false;
  }
}

int32_t TIndexComparaison_::CompterEgaux(const void* ACle, int32_t ANiveau, LeafNodeRef& APosition) {
  if (!PositionnerSurCle(ACle, ANiveau, APosition)) return 0;
  int32_t nombre = 0;
  for (LeafNodeRef p = APosition; p.IsValid() && ComparerRecherche(p.Value()) == 0; p.Next()) ++nombre;
  return nombre;
}

uint32_t TIndexComparaison_::ChercherNumero(const void* ACle, int32_t ANiveau) {
  LeafNodeRef position;
  return PositionnerSurCle(ACle, ANiveau, position) ? position.Value() : 0;
}

std::vector<uint32_t> TIndexComparaison_::ChercherNumeros(const void* ACle, int32_t ANiveau) {
  std::vector<uint32_t> numeros;
  LeafNodeRef p;
  if (!PositionnerSurCle(ACle, ANiveau, p)) return numeros;
  for (; p.IsValid() && ComparerRecherche(p.Value()) == 0; p.Next()) numeros.push_back(p.Value());
  return numeros;
}

std::vector<TArticleXi_*> TIndexComparaison_::ChercherArticles(const void* ACle, int32_t ANiveau) {
  std::vector<TArticleXi_*> articles;
  for (uint32_t n : ChercherNumeros(ACle, ANiveau)) articles.push_back(FTable->GetArticle(n, 1));
  return articles;
}

std::vector<uint32_t> TIndexComparaison_::TrierNumeros(const std::vector<uint32_t>& ANumeros,
                                                       bool ASupprimerDoublons) {
  std::vector<uint32_t> numeros;
  numeros.reserve(ANumeros.size());
  for (uint32_t n : ANumeros)
    if (FTable->ArticleExiste(n) && Mode(Donnees(n)) != TypeModeIndexation::modeNonIndexe) numeros.push_back(n);
  std::stable_sort(numeros.begin(), numeros.end(), [this](uint32_t a, uint32_t b) { return ComparerOrdre(a, b) < 0; });
  if (ASupprimerDoublons) numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  return numeros;
}

// --- the table's look-up indexes ------------------------------------------------------------

TIndexComparaison_* TCustomXi::ChercherIndex(const std::vector<TInfoChamp*>& AChamps) const {
  TIndexComparaison_* retenu = nullptr;
  const size_t k = AChamps.size();
  for (THookXi* hook : FHooks) {
    auto* index = dynamic_cast<TIndexComparaison_*>(hook);
    if (!index || !index->DeclarationParDefaut() || index->ChampsIndex().size() < k) continue;
    const auto premiers = index->ChampsIndex().begin();
    const bool couvre = std::all_of(AChamps.begin(), AChamps.end(), [&](const TInfoChamp* c) {
      return std::find(premiers, premiers + static_cast<std::ptrdiff_t>(k), c) != premiers + static_cast<std::ptrdiff_t>(k);
    });
    if (!couvre) continue;
    if (!retenu || index->DeclarationUnique()) retenu = index;
    if (index->DeclarationUnique()) break;
  }
  return retenu;
}

TIndexComparaisonInterne_* TCustomXi::CreerIndexInterne(std::unique_ptr<TComparateurChamps> AComparateur) {
  return new TIndexComparaisonInterne_(this, std::move(AComparateur), &TAuxDeclIndex::DeclIndexNonUnique);
}

// --- cursor ------------------------------------------------------------------------------------

void TCurseurIndexXi::Initialiser(TIndexXi* AIndex) {
  Table = AIndex->Table();
  Index = AIndex;
  Index->InitialiserParcours(Rang, Position, Compteur, Numero);
  Etat = 0;
}

bool TCurseurIndexXi::InitialiserSurCle(TIndexComparaison_* AIndex, const void* ACle, int32_t ANiveau) {
  Table = AIndex->Table();
  Index = AIndex;
  LeafNodeRef position;
  const bool egal = AIndex->PositionnerSurCle(ACle, ANiveau, position);
  if (position.IsValid()) {
    Numero = position.Value();
    Rang = position.GetOrder(AIndex->Count());
    Position = position;
    Compteur = AIndex->CompteurModifications();
  } else {
    Numero = 0;
  }
  Etat = 0;
  return egal;
}

bool TCurseurIndexXi::Suivant() {
  switch (Etat) {
  case 0:
    if (Table->ArticleExiste(Numero)) {
      Etat = 1;
      return true;
    }
    Terminer();
    return false;
  case 1:
    Index->ParcoursSuivant(Rang, Position, Compteur, Numero);
    if (Numero > 0) return true;
    Terminer();
    return false;
  default: return false;
  }
}

bool TCurseurIndexXi::SuivantAvecDonnees(void* AContenu) {
  if (!Suivant()) return false;
  Table->Descripteur().Copier(Table->DonneesArticle(Numero), AContenu);
  return true;
}

} // namespace Quorlin
