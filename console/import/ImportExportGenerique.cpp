/*
 * Runs a tabular import: a source yields rows, a mapping sends each column to a field, and the
 * import checks the mandatory fields and applies the row. Fields form a tree owned from the top by
 * TImportExport, and the same obligation rules serve twice, first against the mapping (is a column
 * associated?) and then against the row's values (is the field filled?). Mappings point to fields
 * without deleting them, so they must not be used once the import is gone. Importer drives it all,
 * records row failures in FEchecs and goes on until the source ends or an interruption is raised.
 */
#include "console/import/ImportExportGenerique.h"

#include "console/import/ChiffrementFormatsImport.h"

#include "foundation/SauvegardeurProprietes.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"
#include "security/Chiffreur.h"

#include <algorithm>
#include <utility>

namespace Quorlin {

// The length test and the exact comparison settle most calls cheaply; folding to capitals is left
// for names of equal length that differ somewhere.
bool MemesNomsImport(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  if (A == B) return true;
  return AnsiUpperCase(A) == AnsiUpperCase(B);
}

// --- Fields ------------------------------------------------------------------

TChampImportExport::TChampImportExport(const String& ANom, bool AObligatoire)
    : FNom(ANom), FEstObligatoire(AObligatoire) {}

// A composite owns its sub-fields, so a field must stand in one list only or it would be deleted
// twice.
TChampImportExport::~TChampImportExport() {
  for (TChampImportExport* s : FSousChamps) delete s;
}

// Takes over the given fields and sets their parent link, on which paths and obligation rules
// depend.
void TChampImportExport::DefinirSousChamps(const TListeChampsImportExport& ASousChamps) {
  FSousChamps = ASousChamps;
  for (TChampImportExport* s : FSousChamps) s->FPereComposite = this;
}

void TChampImportExport::Initialiser(TOptionsFormatImportExport* AFormat) {
  for (TChampImportExport* s : FSousChamps) s->Initialiser(AFormat);
}

void TChampImportExport::InitialiserValeur() {
  for (TChampImportExport* s : FSousChamps) s->InitialiserValeur();
}

// Climbs to the top and puts each ancestor in front: a field C in B, itself in A, gives A~B~C.
String TChampImportExport::GetPath() const {
  String chemin = FNom;
  for (const TChampImportExport* p = FPereComposite; p; p = p->FPereComposite) chemin = p->FNom + u"~" + chemin;
  return chemin;
}

// This decides how a composite is read. With at least one mandatory direct child it is a group
// whose mandatory children are needed together; with none it is an alternative, where one
// satisfied child is enough. Marking a child mandatory therefore changes the rule for its siblings
// too.
bool TChampImportExport::AUnFilsDirectObligatoire() const {
  return std::any_of(FSousChamps.begin(), FSousChamps.end(), [](auto* s) { return s->FEstObligatoire; });
}

// The path starts below this field: on A, "B~C" finds B among its children, then C among B's. A
// step that finds nothing ends the search with null, and an empty path gives the field itself.
TChampImportExport* TChampImportExport::GetSousChamp(StringView ASousNoms) {
  if (ASousNoms.empty()) return this;
  TChampImportExport* courant = this;
  size_t debut = 0;
  while (courant) {
    const size_t fin = ASousNoms.find(u'~', debut);
    const StringView nom = ASousNoms.substr(debut, fin == StringView::npos ? StringView::npos : fin - debut);
    TChampImportExport* trouve = nullptr;
    // The loop has no break, so among children of the same name the last one is kept.
    for (TChampImportExport* s : courant->FSousChamps)
      if (MemesNomsImport(s->FNom, nom)) trouve = s;
    courant = trouve;
    if (fin == StringView::npos) break;
    debut = fin + 1;
  }
  return courant;
}

// A field without a parent is attached here directly. One that already sits in a composite brings
// that composite along instead, climbing until it reaches a parentless ancestor, and stops if a
// child with the composite's name is already present.
void TChampImportExport::AddSousChamp(TChampImportExport* ASousChamp) {
  if (!ASousChamp) return;
  TChampImportExport* pere = ASousChamp->FPereComposite;
  if (!pere) {
    FSousChamps.push_back(ASousChamp);
    ASousChamp->FPereComposite = this;
    return;
  }
  for (TChampImportExport* s : FSousChamps)
    if (s->FNom == pere->FNom) return;
  AddSousChamp(pere);
}

bool TChampImportExport::EstObligatoireEffectif() const {
  // Under an optional parent a mandatory field is not binding by itself, since the whole group may
  // be left out.
  return FEstObligatoire && !EstComposite() && (!FPereComposite || FPereComposite->FEstObligatoire);
}

// ATest says whether a leaf is present, which lets one set of rules check both a mapping and a
// row's values. An optional leaf passes untested; composites are handled below as a group or an
// alternative.
bool TChampImportExport::VerifierObligations(const TypeHandlerImportExport& AHandler, const TypeTestChamp& ATest) {
  if (!EstComposite()) {
    if (FEstObligatoire && !ATest(this)) {
      if (AHandler) AHandler(CVIE_Obligation, this, nullptr, 0, {});
      return false;
    }
    return true;
  }
  // A composite that is one branch of an alternative is checked even when optional, because its
  // parent is asking whether this branch is complete.
  const bool estAlternative = FPereComposite && !FPereComposite->AUnFilsDirectObligatoire();
  if (!FEstObligatoire && !estAlternative) return true;
  if (AUnFilsDirectObligatoire()) {
    bool resultat = true;
    // The children get no handler, so a failure is reported once, at this level, with the child as
    // sender. The loop goes on after a failure so that the other failing children are reported as
    // well.
    for (TChampImportExport* s : FSousChamps)
      if (!s->VerifierObligations(nullptr, ATest)) {
        resultat = false;
        if (AHandler) AHandler(CVIE_Obligation, s, nullptr, 0, {});
      }
    return resultat;
  }
  // One satisfied branch is enough; when none is, the handler receives the alternative itself and
  // not its branches.
  for (TChampImportExport* s : FSousChamps)
    if (s->EstSatisfait(nullptr, ATest)) return true;
  if (AHandler) AHandler(CVIE_Obligation, this, nullptr, 0, {});
  return false;
}

// A leaf is tested here even when optional, since VerifierObligations would accept it unfilled and
// make any alternative containing it look satisfied.
bool TChampImportExport::EstSatisfait(const TypeHandlerImportExport& AHandler, const TypeTestChamp& ATest) {
  return EstComposite() ? VerifierObligations(AHandler, ATest) : ATest(this);
}

bool TChampImportExport::ObligationsValeursValidees(const TypeHandlerImportExport& AHandlerErreur) {
  return VerifierObligations(AHandlerErreur, [](TChampImportExport* c) { return c->EstRenseigne(); });
}

// Adds the paths of unfilled leaves. Rely on the return value and not on an empty list: in an
// alternative, paths noted for a first empty branch stay in AManquants even if the next branch
// succeeds.
bool TChampImportExport::CollecterManquants(std::vector<String>& AManquants) {
  if (EstComposite()) {
    if (AUnFilsDirectObligatoire()) {
      bool resultat = true;
      for (TChampImportExport* s : FSousChamps)
        if (s->FEstObligatoire && !s->CollecterManquants(AManquants)) resultat = false;
      return resultat;
    }
    if (!FEstObligatoire) return true;
    for (TChampImportExport* s : FSousChamps)
      if (s->CollecterManquants(AManquants)) return true;
    return false;
  }
  // An optional leaf still counts as missing when its parent is an alternative, because it is one
  // of the choices that could have satisfied it.
  const bool estAlternative = FPereComposite && !FPereComposite->AUnFilsDirectObligatoire();
  if (!FEstObligatoire && !estAlternative) return true;
  const bool renseigne = EstRenseigne();
  if (!renseigne) AManquants.push_back(GetPath());
  return renseigne;
}

bool TChampImportExport::VerificationDependances(const TypeHandlerImportExport& AHandlerErreur, int32_t ANumTuple) {
  // A composite or a top-level leaf depends on no sibling, so there is nothing to check.
  if (EstComposite() || !FPereComposite) return true;
  const auto signaler = [&](TypeCodeValidationImportExport ACode, const std::vector<String>& AListe) {
    if (AHandlerErreur) AHandlerErreur(ACode, this, nullptr, ANumTuple, AListe);
  };
  bool resultat = true;
  std::vector<String> manquants;
  TChampImportExport* pere = FPereComposite;
  const bool pereToutDe = pere->AUnFilsDirectObligatoire();
  // In a mandatory alternative an empty field is acceptable as long as a sibling satisfies the
  // group; the error is raised when none does.
  if (pere->FEstObligatoire && !pereToutDe) {
    if (!EstRenseigne()) {
      resultat = pere->CollecterManquants(manquants);
      if (!resultat) signaler(CVIE_AlternativeVide, {});
    }
  } else if (pereToutDe) {
    const bool renseigne = EstRenseigne();
    if (FEstObligatoire && !renseigne) {
      // An empty mandatory field is an error here only if the group itself is mandatory; an
      // optional group may stay empty.
      if (pere->FEstObligatoire) {
        resultat = false;
        signaler(CVIE_AlternativeVide, {});
      }
    } else if (renseigne) {
      // Filling one field of a group calls for the rest: with A and B both mandatory in it, a
      // value in A alone reports B as the missing complement.
      resultat = pere->CollecterManquants(manquants);
      if (!resultat) signaler(CVIE_ComplementManquant, manquants);
    }
  }
  TChampImportExport* sommet = pere;
  for (TChampImportExport* g = pere->FPereComposite; g; g = g->FPereComposite) {
    sommet = g;
    resultat = g->CollecterManquants(manquants);
    if (!resultat) signaler(CVIE_ComplementManquant, manquants);
  }
  if (!resultat && sommet->FEstObligatoire) signaler(CVIE_Obligation, {});
  return resultat;
}

// --- Mapping -----------------------------------------------------------------

namespace {
// Names that folding leaves as they are (digits, capitals: the text source's
// "1", "2"...) are looked up without a folded copy.
bool DejaReplie(StringView ANom) {
  for (char16_t c : ANom)
    if (c >= 0x80 || (c >= u'a' && c <= u'z')) return false;
  return true;
}
}  // namespace

int32_t TCorrespondanceImportExport::IndiceDe(StringView ANomSource) const {
  // The index is rebuilt on the first lookup after a change, which keeps a long run of insertions
  // cheap. Code that adds, removes or moves entries of FListe must clear FIndexAJour, or lookups
  // would return stale positions.
  if (!FIndexAJour) {
    FIndex.clear();
    // The first of equal names, as a search from the start finds it.
    for (size_t i = FListe.size(); i-- > 0;) FIndex[FListe[i].Cle] = static_cast<int32_t>(i);
    FIndexAJour = true;
  }
  const auto it = FIndex.find(DejaReplie(ANomSource) ? String(ANomSource) : AnsiUpperCase(ANomSource));
  return it == FIndex.end() ? -1 : it->second;
}

// A field that does not accept several columns is first detached from those that held it, so it
// follows the latest one. A null AChamp keeps the column in the list with no field.
void TCorrespondanceImportExport::Associer(const String& ANomSource, TChampImportExport* AChamp) {
  if (AChamp && !AChamp->AutoriseAssociationMultiple())
    for (TEntree& e : FListe)
      if (e.Champ == AChamp) e.Champ = nullptr, e.ChampImport = nullptr;
  // The cast is done once and stored in the entry, so GetChamp needs no cast for each cell.
  auto* champImport = dynamic_cast<TChampImport*>(AChamp);
  const int32_t i = IndiceDe(ANomSource);
  // Changing an entry in place moves nothing, so the index stays valid.
  if (i >= 0) {
    FListe[size_t(i)].Champ = AChamp;
    FListe[size_t(i)].ChampImport = champImport;
    return;
  }
  TEntree entree{ANomSource, AnsiUpperCase(ANomSource), AChamp, champImport};
  FIndexAJour = false;
  if (FTrie) {
    // Inserts by folded name: B goes between A and C. This relies on FListe being sorted already
    // whenever FTrie is set.
    auto it = std::lower_bound(FListe.begin(), FListe.end(), entree.Cle,
                               [](const TEntree& e, const String& c) { return e.Cle < c; });
    FListe.insert(it, std::move(entree));
  } else {
    FListe.push_back(std::move(entree));
  }
}

bool TCorrespondanceImportExport::EstAssocie(TChampImportExport* AChamp) const {
  return std::any_of(FListe.begin(), FListe.end(), [&](const TEntree& e) { return e.Champ == AChamp; });
}

// A composite is covered as soon as it or one of its descendants has a column, even if the group
// is still incomplete.
bool TCorrespondanceImportExport::EstCouvert(TChampImportExport* AChamp) const {
  if (!AChamp) return false;
  if (EstAssocie(AChamp)) return true;
  for (TChampImportExport* s : AChamp->FSousChamps)
    if (EstCouvert(s)) return true;
  return false;
}

// Answers whether the field is called for given the present mapping, so the result can change
// after each Associer. A mandatory field is required if its ancestors are, and an optional one can
// become so through its group or alternative.
bool TCorrespondanceImportExport::EstRequis(TChampImportExport* AChamp) const {
  if (!AChamp) return false;
  TChampImportExport* pere = AChamp->FPereComposite;
  if (AChamp->FEstObligatoire) return !pere || EstRequis(pere);
  if (AChamp->EstComposite()) {
    // An optional group becomes required once part of it is mapped: a column on one child makes
    // its mandatory children required too.
    if (EstCouvert(AChamp) && AChamp->AUnFilsDirectObligatoire()) return true;
    // A branch of a required alternative is called for only while no branch has a column.
    return pere && !pere->AUnFilsDirectObligatoire() && EstRequis(pere) && !EstCouvert(pere);
  }
  return pere && EstRequis(pere) && !pere->AUnFilsDirectObligatoire();
}

// In a required alternative, a column on any branch clears the others: with A or B expected, both
// are missing until one is mapped, then neither is.
bool TCorrespondanceImportExport::EstRequisManquant(TChampImportExport* AChamp) const {
  if (!EstRequis(AChamp) || EstCouvert(AChamp)) return false;
  TChampImportExport* pere = AChamp->FPereComposite;
  if (pere && EstRequis(pere) && !pere->AUnFilsDirectObligatoire()) return !EstCouvert(pere);
  return true;
}

// The percent sign is escaped along with the dot to keep the coding reversible: Prix.HT 5% becomes
// Prix%2EHT 5%25, and a column really named A%2EB does not come back as A.B.
String EchapperSegmentChemin(StringView ANom) {
  String r;
  r.reserve(ANom.size());
  for (char16_t c : ANom) {
    if (c == u'%') r += u"%25";
    else if (c == u'.') r += u"%2E";
    else r += c;
  }
  return r;
}

String DesechapperSegmentChemin(StringView ASegment) {
  String r;
  r.reserve(ASegment.size());
  for (size_t i = 0; i < ASegment.size(); ++i) {
    // A percent sign not followed by a known code is kept as it stands. Decoded text is not read
    // again, so %252E gives %2E and not a dot.
    if (ASegment[i] == u'%' && i + 2 < ASegment.size()) {
      const String code = AnsiUpperCase(ASegment.substr(i + 1, 2));
      if (code == u"25") { r += u'%'; i += 2; continue; }
      if (code == u"2E") { r += u'.'; i += 2; continue; }
    }
    r += ASegment[i];
  }
  return r;
}

// Columns without a field are written too, with an empty text. The field's plain name is stored,
// not its path, and ChargerCorrespondance finds it again through ChercherChamp.
void TCorrespondanceImportExport::Sauvegarder(TProprietes* AProprietes) const {
  for (const TEntree& e : FListe)
    AProprietes->Ajouter(EchapperSegmentChemin(e.Nom), TypeValeurProp(e.Champ ? e.Champ->FNom : String()));
}

// Null means either an unknown column or one with no import field; ImporterValeur treats both as a
// column to skip.
TChampImport* TCorrespondanceImportExport::GetChamp(StringView ANomSource) const {
  const int32_t i = IndiceDe(ANomSource);
  return i < 0 ? nullptr : FListe[size_t(i)].ChampImport;
}

TChampImport* TCorrespondanceImportExport::GetChampParIndex(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetNombre()) return nullptr;
  return FListe[size_t(AIndex)].ChampImport;
}

TChampImportExport* TCorrespondanceImportExport::GetChampImportExportParIndex(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetNombre()) return nullptr;
  return FListe[size_t(AIndex)].Champ;
}

String TCorrespondanceImportExport::GetNomSource(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetNombre()) return String();
  return FListe[size_t(AIndex)].Nom;
}

int32_t TCorrespondanceImportExport::GetNombreAssociations() const {
  return static_cast<int32_t>(std::count_if(FListe.begin(), FListe.end(), [](const TEntree& e) { return e.Champ; }));
}

String TCorrespondanceImportExport::GetSourcePourChamp(TChampImportExport* AChamp) const {
  if (!AChamp) return String();
  int32_t n;
  // A field whose name is a number is taken as its own source column, so the mapping is not
  // searched.
  if (TryStrToInt(Trim(AChamp->FNom), n)) return AChamp->FNom;
  for (const TEntree& e : FListe)
    if (e.Champ == AChamp) return e.Nom;
  return String();
}

std::vector<String> TCorrespondanceImportExport::GetSourcesPourChamp(TChampImportExport* AChamp) const {
  std::vector<String> r;
  if (!AChamp) return r;
  int32_t n;
  if (TryStrToInt(Trim(AChamp->FNom), n)) return {AChamp->FNom};
  for (const TEntree& e : FListe)
    if (e.Champ == AChamp && std::find(r.begin(), r.end(), e.Nom) == r.end()) r.push_back(e.Nom);
  return r;
}

bool TCorrespondanceImport::ImporterValeur(StringView AChampSource, TOptionsFormatImportExport* AOptions,
                                           String& AValeur) {
  TChampImport* champ = GetChamp(AChampSource);
  if (!champ) return false;
  // Noted before the conversion, so that Importer can name the column if the field throws an error
  // that does not carry it.
  FDerniereColonne.assign(AChampSource);
  try {
    champ->ImporterValeur(AValeur, AOptions, FTolerant);
  } catch (const EExceptionImportExport&) {
    throw;
  } catch (const Exception& e) {
    throw EWrappeurExceptionChampImportExport(FDerniereColonne, e.Message());
  } catch (const std::exception& e) {
    throw EWrappeurExceptionChampImportExport(FDerniereColonne, Utf8VersChaine(e.what()));
  }
  return true;
}

// Removing the field first keeps it in the list once; adding it again moves it to the end.
void TCorrespondanceExport::Ajouter(TChampImportExport* AChamp) {
  if (!AChamp) return;
  Retirer(AChamp);
  FListe.push_back(TEntree{AChamp->FNom, AnsiUpperCase(AChamp->FNom), AChamp, nullptr});
  FIndexAJour = false;
}

void TCorrespondanceExport::Retirer(TChampImportExport* AChamp) {
  std::erase_if(FListe, [&](const TEntree& e) { return e.Champ == AChamp; });
  FIndexAJour = false;
}

// --- Options, sources --------------------------------------------------------

namespace {
// Zero means not read yet; SeparateurDecimalImportExport fills it on first use. It is shared by
// the whole process, and a later change of the local formats is picked up only by calling
// SetLocaleModeImportExport again.
char16_t SeparateurDecimalCourant = 0;
}

void SetLocaleModeImportExport(int32_t) { SeparateurDecimalCourant = FormatsLocaux().SeparateurDecimal; }

char16_t SeparateurDecimalImportExport() {
  if (!SeparateurDecimalCourant) SetLocaleModeImportExport(1024);
  return SeparateurDecimalCourant;
}

TOptionsFormatImportExport::TOptionsFormatImportExport(int32_t AParametre)
    : FParametre(AParametre), FChiffreur(CreerChiffreurFormatsImport()) {}

TOptionsFormatImportExport::~TOptionsFormatImportExport() { delete FObjetCache; }

void TOptionsFormatImportExport::SetFormatDuree(uint8_t AFormat) {
  if (AFormat == FFormatDuree) return;
  FFormatDuree = AFormat;
  // The cached object goes when the duration format changes. The pointer is reset because the
  // destructor deletes it as well.
  delete FObjetCache;
  FObjetCache = nullptr;
}

String TSourceImport::GetChampSource(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FChampsSources.size())) return String();
  return FChampsSources[size_t(AIndex)];
}

// --- Imports -----------------------------------------------------------------

TImportExport::TImportExport(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                             const TypeMapInterfaces& AInterfaces)
    : FBase(ABase), FContexte(AContexte), FInterfaces(AInterfaces) {}

TImportExport::~TImportExport() {
  // Top-level fields are deleted here and each takes its sub-fields with it.
  for (TChampImportExport* c : FChamps) delete c;
}

void TImportExport::AfterConstruction() {
  // Services come before fields, so that declaring the fields can already rely on them.
  InitialiserServices();
  DeclarerChamps();
}

// The import takes ownership. Adding the same field again returns its existing index, which also
// prevents a double deletion.
int32_t TImportExport::AjouterChamp(TChampImportExport* AChamp) {
  auto it = std::find(FChamps.begin(), FChamps.end(), AChamp);
  if (it != FChamps.end()) return static_cast<int32_t>(it - FChamps.begin());
  FChamps.push_back(AChamp);
  return static_cast<int32_t>(FChamps.size()) - 1;
}

TChampImportExport* TImportExport::GetChamp(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GetNombreChamps()) return nullptr;
  return FChamps[size_t(AIndex)];
}

namespace {
TChampImportExport* ChercherDans(const TListeChampsImportExport& AChamps, StringView ANom) {
  // The search goes depth first: a field's descendants are tried before its next sibling.
  for (TChampImportExport* c : AChamps) {
    if (MemesNomsImport(c->FNom, ANom)) return c;
    if (TChampImportExport* s = ChercherDans(c->FSousChamps, ANom)) return s;
  }
  return nullptr;
}
}  // namespace

// A top-level field of that name comes first, wherever it stands.
TChampImportExport* TImportExport::ChercherChamp(StringView ANom) const {
  for (TChampImportExport* c : FChamps)
    if (MemesNomsImport(c->FNom, ANom)) return c;
  return ChercherDans(FChamps, ANom);
}

// The part before the first tilde must name a top-level field, and the rest is followed from
// there. The first field with that name decides, even if the rest of the path does not exist below
// it.
TChampImportExport* TImportExport::ChercherChampParChemin(StringView APath) const {
  const size_t tilde = APath.find(u'~');
  const StringView tete = APath.substr(0, tilde);
  for (TChampImportExport* c : FChamps)
    if (MemesNomsImport(c->FNom, tete))
      return tilde == StringView::npos ? c : c->GetSousChamp(APath.substr(tilde + 1));
  return nullptr;
}

TChampImport* TImportExport::GetChampImport(StringView APath) const {
  TChampImportExport* c = ChercherChampParChemin(APath);
  if (!c) return nullptr;
  auto* r = dynamic_cast<TChampImport*>(c);
  // An unknown path gives null, whereas a field of the wrong kind is a programming error and
  // throws.
  if (!r) throw EInvalidCast(u"Invalid class typecast");
  return r;
}

TChampExport* TImportExport::GetChampExport(StringView APath) const {
  TChampImportExport* c = ChercherChampParChemin(APath);
  if (!c) return nullptr;
  auto* r = dynamic_cast<TChampExport*>(c);
  if (!r) throw EInvalidCast(u"Invalid class typecast");
  return r;
}

String TImportExport::GetNomChampParChemin(StringView APath) const {
  if (APath.empty()) return String();
  TChampImportExport* c = ChercherChampParChemin(APath);
  return c ? c->FNom : String();
}

String TImportExport::GetPathDuChamp(StringView ANom) const {
  if (ANom.empty()) return String();
  TChampImportExport* c = ChercherChamp(ANom);
  return c ? c->GetPath() : String();
}

TChampImportExport* TImportExport::DupliquerChamp(StringView ANom) {
  TChampImportExport* champ = ChercherChamp(ANom);
  if (!champ || !champ->FEstDuplicable) return nullptr;
  TChampImportExport* copie = champ->Dupliquer();
  if (!copie) return nullptr;
  // The copy joins the original's parent, or the top level, which gives it an owner.
  if (champ->FPereComposite) champ->FPereComposite->AddSousChamp(copie);
  else AjouterChamp(copie);
  return copie;
}

void TImportExport::InitialiserValeurs() {
  for (TChampImportExport* c : FChamps) c->InitialiserValeur();
}

// Applies the obligation rules with "has a column" as the test, and a null mapping counts as
// having none. Without a handler the first failure ends the check; with one, the remaining fields
// are still checked and a last call reports the mapping as incomplete.
bool TImportExport::ValiderCorrespondance(TCorrespondanceImport* ACorrespondance,
                                          const TypeHandlerImportExport& AHandler) {
  const TypeTestChamp estAssocie = [ACorrespondance](TChampImportExport* c) {
    return ACorrespondance && ACorrespondance->EstAssocie(c);
  };
  bool resultat = true;
  for (TChampImportExport* c : FChamps)
    if (!c->VerifierObligations(AHandler, estAssocie)) {
      resultat = false;
      if (!AHandler) break;
    }
  if (!resultat && AHandler) AHandler(CVIE_CorrespondanceIncomplete, ACorrespondance, nullptr, 0, {});
  return resultat;
}

void TImportExport::ChargerCorrespondance(TCorrespondanceImport* ACorrespondance, TProprietes* AProprietes) {
  ACorrespondance->Vider();
  if (!AProprietes) return;
  // Copies are made before the names below are resolved, so that a column can find a field that
  // exists only as a copy.
  if (AProprietes->ProprieteExiste(u"Duplique")) {
    TypeValeurProp noeud = AProprietes->GetAvecException(u"Duplique");
    if (noeud.TypeProp == TypeTypeProp::tvProprietes && noeud.VProprietes) {
      TProprietes* duplique = noeud.VProprietes;
      for (int32_t i = 0; i < duplique->NbProprietes(); ++i) {
        String nom;
        TypeValeurProp v;
        duplique->GetPropNumero(i, nom, v);
        if (v.TypeProp != TypeTypeProp::tvCardinal) continue;
        // A count of 2 makes two copies. A field that cannot be duplicated would fail each time,
        // so the first refusal ends the loop.
        for (uint32_t n = 0; n < v.VCardinal; ++n)
          if (!DupliquerChamp(nom)) break;
      }
    }
  }
  for (int32_t i = 0; i < AProprietes->NbProprietes(); ++i) {
    String nom;
    TypeValeurProp v;
    AProprietes->GetPropNumero(i, nom, v);
    // Entries other than texts are not columns; this also passes over a Duplique section. A name
    // that matches no field leaves its column unassociated.
    if (v.TypeProp != TypeTypeProp::tvString) continue;
    ACorrespondance->Associer(DesechapperSegmentChemin(nom), ChercherChamp(v.EnString()));
  }
}

// The counterpart of ValiderCorrespondance for one row: it tests the values just read, so
// InitialiserValeurs must have cleared those of the previous row.
bool TImport::ValiderObligations(const TypeHandlerImportExport& AHandler) {
  bool resultat = true;
  for (TChampImportExport* c : FChamps)
    if (!c->ObligationsValeursValidees(AHandler)) {
      resultat = false;
      if (!AHandler) break;
    }
  return resultat;
}

// Outer blanks and case do not make a difference: " Dupont" and "DUPONT " are the same.
bool TImport::SontDifferents(StringView A, StringView B) { return !MemesNomsImport(Trim(A), Trim(B)); }

int32_t TImport::NbEchecs(TypeCodeValidationImportExport ACode) const {
  return static_cast<int32_t>(
      std::count_if(FEchecs.begin(), FEchecs.end(), [&](const auto& e) { return e.Code == ACode; }));
}

String TImport::MotifChampObligatoireVide(TChampImportExport* AChamp) {
  return Format(Res(ImportExportRes_RS_ChampObligatoireVide), {AChamp ? AChamp->GetPath() : String()});
}

// False means the run must stop, not that the row was refused; a refusal is true with AApplique
// false. On an interruption AApplique is not written, so the caller has to initialise it.
bool TImport::TraiterTupleOuInterrompre(int32_t ALigne, TCorrespondanceImport* ACorrespondance,
                                        const TypeHandlerImportExport& AHandler, bool& AApplique) {
  try {
    AApplique = TraiterTuple(ALigne, ACorrespondance, AHandler);
    return true;
  } catch (const EImportInterrompu& E) {
    FInterruption = E.Message();
    return false;
  }
}

// Returns the number of rows applied. A row can fail at three points, reading, mandatory values
// and application, and the first one reached puts its entry in FEchecs; the loop then goes on to
// the next row.
int32_t TImport::Importer(TSourceImport* ASource, TCorrespondanceImport* ACorrespondance,
                          const TypeHandlerImportExport& AHandler) {
  FNbEntitesPrincipales = 0;
  FNbLignesRefusees = 0;
  FEchecs.clear();
  FInterruption.clear();
  int32_t appliquees = 0;
  int32_t ligne = 0;
  DebutImport(ACorrespondance);
  // Calls Terminer on every way out from here. An error from Terminer gets through on a normal
  // exit but is swallowed during unwinding, where a second exception would end the process.
  struct TTerminer {
    TImport* Import;
    ~TTerminer() noexcept(false) { if (std::uncaught_exceptions() == 0) Import->Terminer(); else try { Import->Terminer(); } catch (...) {} }
  } terminer{this};
  {
    // Built before Debut, so Fin runs even if Debut throws. Its block closes before terminer is
    // destroyed, so the source is ended before the import.
    struct TFin {
      TSourceImport* Source;
      ~TFin() noexcept(false) { if (std::uncaught_exceptions() == 0) Source->Fin(); else try { Source->Fin(); } catch (...) {} }
    } fin{ASource};
    ASource->Debut();
    // The interruption is tested first so that no further row is read after one.
    while (FInterruption.empty() && ASource->Suivant()) {
      ++ligne;
      DebutTuple(ligne, ASource, ACorrespondance);
      // Clears the previous row's values; otherwise a column missing from this row would keep the
      // old one.
      InitialiserValeurs();
      bool echec = false;
      try {
        ASource->ImporterTuple(ACorrespondance);
      } catch (EExceptionImportExport& e) {
        echec = true;
        const auto* wrappeur = dynamic_cast<const EWrappeurExceptionChampImportExport*>(&e);
        FEchecs.push_back({CVIE_ErreurLecture, ligne,
                           wrappeur ? wrappeur->FChampSource
                                    : (ACorrespondance ? ACorrespondance->DerniereColonne() : String()),
                           e.Message(), ASource->GetPositionCourante()});
        if (AHandler) AHandler(CVIE_ErreurLecture, this, &e, ligne, {});
      }
      // Read: the source stands on the row's line.
      FLigneCourante = ASource->GetPositionCourante() > 0 ? ASource->GetPositionCourante() : ligne;
      if (!echec) {
        TChampImportExport* manquant = nullptr;
        const TypeHandlerImportExport relais = [&](TypeCodeValidationImportExport ACode, TObjet* ASender,
                                                   EExceptionImportExport* AExcept, int32_t ANumero,
                                                   const std::vector<String>& AListe) {
          // Keeps the first field reported, which gives the failure its message. As relais is
          // always set, ValiderObligations checks the remaining fields too and the caller's
          // handler hears of each.
          if (!manquant) manquant = dynamic_cast<TChampImportExport*>(ASender);
          if (AHandler) AHandler(ACode, ASender, AExcept, ANumero, AListe);
        };
        if (!ValiderObligations(relais)) {
          FEchecs.push_back({CVIE_ObligationsLigne, ligne, String(), MotifChampObligatoireVide(manquant),
                             ASource->GetPositionCourante()});
          if (AHandler) AHandler(CVIE_ObligationsLigne, ASource, nullptr, ligne, {});
        } else {
          // Cleared before each attempt so that a refusal without a reason does not show the
          // previous row's.
          FMotifRefus.clear();
          bool applique = false;
          if (!TraiterTupleOuInterrompre(ligne, ACorrespondance, AHandler, applique)) {
            // Interrupted: the row is neither applied nor refused.
          } else if (applique) {
            ++appliquees;
          } else {
            ++FNbLignesRefusees;
            FEchecs.push_back({CVIE_LigneRefusee, ligne, String(), std::exchange(FMotifRefus, String()),
                               ASource->GetPositionCourante()});
            if (AHandler) AHandler(CVIE_LigneRefusee, ASource, nullptr, ligne, {});
          }
        }
      }
      // Called for failed and interrupted rows as well, with the total so far: if row 3 is refused
      // after two applied rows, it receives 3 and 2.
      FinTuple(ligne, appliquees);
    }
    // Runs after an interruption too, while the source is still open.
    FinImport(AHandler, ACorrespondance);
  }
  return appliquees;
}

} // namespace Quorlin
