/*
 * Copies the records of a table into rows of typed cells, which can then be sorted, filtered and
 * grouped while the source stays as it is. Charger does the copy: TypeAffichableDe picks a kind
 * per field, CelluleDuChamp reads the raw value, and FormaterCellule gives a text to cells that
 * have none. A cell index means the same column in FColonnes, Champs, FGroupBy and FColonneTri,
 * with 0 for the record number. Filtering sets a flag on record rows, while grouping adds parent
 * rows and moves the records under them through FNumeroPere. FIndexNumeroDistant leads from a
 * source record's number back to its row.
 */
#include "console/support/QLXiTableOverview.h"

#include "common/foundation/DateFormat.h"
#include "database/tables/CustomXi.h"
#include "database/tables/InfosChamps.h"
#include "foundation/GenericsCommun.h"
#include "foundation/GestionIcu.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/base/QLDrawTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace Quorlin {

namespace {

// A day's millisecond: below it a date has no time of day worth showing.
constexpr double KMilliseconde = 1.0 / 86400000.0;

// Copies the bytes instead of casting the pointer, so a field at an unaligned offset in its record
// is read correctly. T must be trivially copyable, and AAdresse must have sizeof(T) readable
// bytes.
template <class T> T LireValeur(const void* AAdresse) {
  T v;
  std::memcpy(&v, AAdresse, sizeof v);
  return v;
}

// An ordinal field of any width, signed as its type.
int64_t LireOrdinal(const TInfoType& AType, const void* AAdresse) {
  // The declared width and sign decide how the bytes widen: four bytes FF give 4294967295 as
  // otULong but -1 as otSLong. CelluleDuChamp then narrows the result to the 32-bit member it
  // fills.
  switch (AType.Ordinal) {
    case TypeOrdinal::otSByte: return LireValeur<int8_t>(AAdresse);
    case TypeOrdinal::otUByte: return LireValeur<uint8_t>(AAdresse);
    case TypeOrdinal::otSWord: return LireValeur<int16_t>(AAdresse);
    case TypeOrdinal::otUWord: return LireValeur<uint16_t>(AAdresse);
    case TypeOrdinal::otSLong: return LireValeur<int32_t>(AAdresse);
    case TypeOrdinal::otULong: return LireValeur<uint32_t>(AAdresse);
  }
  return 0;
}

// Only the member that c.TypeAff names is filled, the others keeping their defaults, so readers of
// a cell must choose the member by its kind. Champ stays empty for the numeric and date kinds;
// Charger fills it afterwards through FormaterCellule.
TChampInfo CelluleDuChamp(const TInfoChamp& AChamp, const void* AArticle) {
  TChampInfo c;
  c.TypeAff = TypeAffichableDe(&AChamp);
  const void* adresse = AChamp.Adresse(AArticle);
  const TInfoType* type = AChamp.FTypeInfo;
  switch (c.TypeAff) {
    case TypeAffichable::sColor:
    case TypeAffichable::sInt: c.IntValue = static_cast<int32_t>(LireOrdinal(*type, adresse)); break;
    case TypeAffichable::sUInt: c.UIntValue = static_cast<uint32_t>(LireOrdinal(*type, adresse)); break;
    case TypeAffichable::sInt64: c.Int64Value = LireValeur<int64_t>(adresse); break;
    case TypeAffichable::sUInt64: c.UInt64Value = LireValeur<uint64_t>(adresse); break;
    case TypeAffichable::sPointer:
      // The address is kept as an integer so that the cell holds a plain value to compare and
      // print, and nothing follows the pointer later.
      c.Int64Value = static_cast<int64_t>(reinterpret_cast<uintptr_t>(LireValeur<const void*>(adresse)));
      break;
    case TypeAffichable::sDate:
    case TypeAffichable::sTime:
    case TypeAffichable::sDuree:
    case TypeAffichable::sFloat:
      c.Value = type->Reel == TypeReel::ftSingle ? LireValeur<float>(adresse) : LireValeur<double>(adresse);
      break;
    case TypeAffichable::sString:
    case TypeAffichable::sDynArray:
    // These kinds take their text from the field itself and never touch type, which matters
    // because TypeAffichableDe answers sOther for a field whose FTypeInfo is null.
    case TypeAffichable::sOther: c.Champ = AChamp.StrContenuChamp(AArticle); break;
  }
  return c;
}

// The fraction is measured from floor, so it is never negative even for dates before day zero:
// -1.25 has floor -2 and a fraction of 0.75, hence a time to show.
bool EstDateSeule(double AValeur) { return AValeur - std::floor(AValeur) < KMilliseconde; }

int32_t Signe(int32_t A) { return A < 0 ? -1 : A > 0 ? 1 : 0; }
// Uses comparisons rather than a subtraction, which could overflow for signed values and wrap for
// unsigned ones: 3u - 5u is a large positive number, yet 3 must sort before 5.
template <class T> int32_t ComparerValeurs(T A, T B) { return A < B ? -1 : B < A ? 1 : 0; }

bool Contient(const String& ATexte, const String& AValeur, bool ACasse) {
  if (ACasse) return ATexte.find(AValeur) != String::npos;
  return AnsiLowerCase(ATexte).find(AnsiLowerCase(AValeur)) != String::npos;
}

// An operator that is not one of the six comparisons lets the value pass, so it hides no row by
// itself.
template <class T> bool PasseComparaison(T ACellule, T AValeur, TypeOperateurFiltre AOperateur) {
  switch (AOperateur) {
    case TypeOperateurFiltre::ofEgal: return ACellule == AValeur;
    case TypeOperateurFiltre::ofDifferent: return ACellule != AValeur;
    case TypeOperateurFiltre::ofSuperieur: return ACellule > AValeur;
    case TypeOperateurFiltre::ofSuperieurOuEgal: return ACellule >= AValeur;
    case TypeOperateurFiltre::ofInferieur: return ACellule < AValeur;
    case TypeOperateurFiltre::ofInferieurOuEgal: return ACellule <= AValeur;
    default: return true;
  }
}

bool PasseTexte(const String& ATexte, const String& AValeur, TypeOperateurFiltre AOperateur) {
  switch (AOperateur) {
    // Equality follows the user's comparison rules with case ignored, while the plain "contains"
    // operators lower both texts before searching. Only the Strict ones search the exact
    // characters.
    case TypeOperateurFiltre::ofEgal: return ComparerChainesUtilisateur(ATexte, AValeur, NORM_IGNORECASE) == 0;
    case TypeOperateurFiltre::ofDifferent: return ComparerChainesUtilisateur(ATexte, AValeur, NORM_IGNORECASE) != 0;
    case TypeOperateurFiltre::ofContient: return Contient(ATexte, AValeur, false);
    case TypeOperateurFiltre::ofNeContientPas: return !Contient(ATexte, AValeur, false);
    case TypeOperateurFiltre::ofContientStrict: return Contient(ATexte, AValeur, true);
    case TypeOperateurFiltre::ofNeContientPasStrict: return !Contient(ATexte, AValeur, true);
    default: return true;
  }
}

} // namespace

// ---------------------------------------------------------------------------
// Cells

String TypeLigneTable::GetStrChamp(int32_t AIndex) const {
  if (AIndex < 0 || size_t(AIndex) >= Champs.size()) return Res(RS_ChampInexistant);
  return Champs[size_t(AIndex)].Champ;
}

// An index beyond the cells answers false here, where GetStrChamp answers with the error text.
// Both accept a negative index.
bool TypeLigneTable::GetRefInvalide(int32_t AIndex) const {
  return AIndex >= 0 && size_t(AIndex) < Champs.size() && Champs[size_t(AIndex)].RefInvalide;
}

TypeAffichable TypeAffichableDe(const TInfoChamp* AChamp) {
  if (!AChamp) return TypeAffichable::sUInt;
  const TInfoType* type = AChamp->FTypeInfo;
  if (!type) return TypeAffichable::sOther;
  // Aliases (TDateTime, TColor…) are told by the name the record gives.
  const String nom = AChamp->NomType();
  // The genre alone can't tell an alias from its base type, so the name is tested within a genre.
  // A float named TDateTime becomes sDate, one named TypeDuree becomes sDuree, and one with any
  // other unlisted name stays sFloat.
  switch (type->Genre) {
    case TypeGenreType::tkInteger:
      if (nom == u"Cardinal") return TypeAffichable::sUInt;
      if (nom == u"TColor") return TypeAffichable::sColor;
      return TypeAffichable::sInt;
    case TypeGenreType::tkFloat:
      if (nom == u"TDate" || nom == u"TDateTime") return TypeAffichable::sDate;
      if (nom == u"TTime") return TypeAffichable::sTime;
      if (nom == u"TypeDuree") return TypeAffichable::sDuree;
      return TypeAffichable::sFloat;
    case TypeGenreType::tkInt64: return nom == u"UInt64" ? TypeAffichable::sUInt64 : TypeAffichable::sInt64;
    case TypeGenreType::tkChar:
    case TypeGenreType::tkWChar:
    case TypeGenreType::tkString:
    case TypeGenreType::tkLString:
    case TypeGenreType::tkWString:
    case TypeGenreType::tkUString: return TypeAffichable::sString;
    case TypeGenreType::tkDynArray: return TypeAffichable::sDynArray;
    case TypeGenreType::tkClassRef:
    case TypeGenreType::tkPointer: return TypeAffichable::sPointer;
    default: return TypeAffichable::sOther;
  }
}

bool FormaterCellule(const TChampInfo& AChamp, TypeInfosCell& ACellule) {
  switch (AChamp.TypeAff) {
    case TypeAffichable::sDate: {
      TypeDateTimeFormat format{TypeOptionDateTimeFormat::dfAnnee4Digits};
      // Hours and seconds are added only when the value has a time of day: 45000.0 shows the date
      // alone, 45000.5 shows noon as well.
      if (!EstDateSeule(AChamp.Value)) {
        format.Inclure(TypeOptionDateTimeFormat::dfAvecHeures);
        format.Inclure(TypeOptionDateTimeFormat::dfAvecSecondes);
      }
      ACellule.CreateDate(AChamp.Value, format);
      return true;
    }
    case TypeAffichable::sTime: ACellule.CreateTime(AChamp.Value); return true;
    case TypeAffichable::sDuree: ACellule.CreateDuree(AChamp.Value, nullptr, TypeAffichageZero::azDefaut); return true;
    case TypeAffichable::sColor: {
      const TColor couleur = AChamp.IntValue;
      const TShapeInfos carre = TShapeInfos::CreateFull(
          TypeCharShape::csFixedRect, String(), TCtrlColors::CreateMulti(couleur, couleur, clBlack, couleur), String(),
          TypePerimetre::pFin);
      // Padding to six digits keeps small values aligned: 255 gives "#0000ff".
      ACellule.CreateShapeText(carre, taLeftJustify, taVerticalCenter,
                               u"#" + LowerCase(IntToHex(uint32_t(couleur), 6)), taLeftJustify);
      return true;
    }
    case TypeAffichable::sFloat:
      ACellule.CreateNombre(AChamp.Value, 2, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sInt:
      ACellule.CreateNombre(AChamp.IntValue, 0, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sInt64:
      ACellule.CreateNombre(double(AChamp.Int64Value), 0, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sUInt:
      ACellule.CreateNombre(AChamp.UIntValue, 0, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sUInt64:
      ACellule.CreateNombre(double(AChamp.UInt64Value), 0, TypeAffichageZero::azDefaut, false);
      return true;
    case TypeAffichable::sPointer:
      // The cast back to unsigned undoes the signed storage, so a high address doesn't print as a
      // negative number. A null pointer gives "$0".
      ACellule.CreateStd(u"$" + LowerCase(IntToHex(uint64_t(AChamp.Int64Value), 1)), taRightJustify);
      return true;
    case TypeAffichable::sString: ACellule.CreateStd(AChamp.Champ); return true;
    case TypeAffichable::sDynArray:
    // False tells the caller that ACellule was left untouched and that Champ is the text to show.
    case TypeAffichable::sOther: return false;
  }
  return false;
}

std::vector<TInfoChamp*> ChampsAffiches(TCustomXi& ASource) {
  // The leading null entry stands for the record number, so the first displayed field has index 1.
  // Code that walks the list must test for null before using an entry.
  std::vector<TInfoChamp*> champs{nullptr};
  for (TInfoChamp* c : ASource.GetInfosChamps().GetListeChamps())
    if (c->PasseFiltre(TypeModeFiltreChamps::mfStd)) champs.push_back(c);
  return champs;
}

// ---------------------------------------------------------------------------
// The table

TTableAffDebug::TTableAffDebug(TCustomXi* ASource, const TRef<IInterfaceurListe>& AInterfaceur)
    : FSource(ASource), FInterfaceurSource(AInterfaceur) {
  // The names are passed as text and match members of TypeLigneTable, so renaming one of those
  // members means changing it here and in QL_CHAMPS too.
  DeclarerChamps(u"FNumeroPere", String(), String(), u"FEstDeploye", u"FChampTri", u"FVisible");
  Charger(ASource);
}

// Done in this destructor, while the overrides of this class can still be reached; once the base
// destructor runs, virtual calls no longer arrive here.
TTableAffDebug::~TTableAffDebug() { AnnoncerDestruction(); }

void TTableAffDebug::Charger(TCustomXi* ASource) {
  Vider();
  // Groups, sort column and number index all refer to the old rows and columns, so they are reset
  // before the new source is read. Column 3 of one table says nothing about column 3 of another.
  FGroupBy.clear();
  FColonneTri = 0;
  FIndexNumeroDistant.clear();
  FSource = ASource;
  FColonnes = ASource ? ChampsAffiches(*ASource) : std::vector<TInfoChamp*>{nullptr};
  if (ASource && ASource->NbArticles() > 0) {
    try {
      std::vector<uint32_t> numeros = ASource->GetNumeros();
      std::sort(numeros.begin(), numeros.end());
      for (const uint32_t numero : numeros) {
        const void* article = ASource->DonneesArticle(numero);
        TypeLigneTable ligne;
        ligne.FNumeroDistant = numero;
        ligne.Champs.reserve(FColonnes.size());
        for (const TInfoChamp* champ : FColonnes) {
          TChampInfo c;
          if (!champ) {
            c.TypeAff = TypeAffichable::sUInt;
            c.UIntValue = numero;
            c.Champ = UIntToStr(numero);
          } else {
            c = CelluleDuChamp(*champ, article);
            TypeInfosCell cellule;
            // Gives the typed kinds a text as well, since grouping, ValeursColonne and the text
            // filters work on Champ. A kind that FormaterCellule refuses keeps what CelluleDuChamp
            // stored.
            if (c.Champ.empty() && FormaterCellule(c, cellule)) c.Champ = cellule.ToString(TypeInfoCellExport::iceDefault);
          }
          ligne.Champs.push_back(std::move(c));
        }
        // The row is added only once its cells are complete, so an exception while reading a
        // record leaves no partial row. The index maps the source's number to the number Ajouter
        // returns, and the two need not be equal.
        FIndexNumeroDistant[numero] = Ajouter(ligne);
      }
    } catch (const std::exception&) {
      // A record that cannot be read ends the copy: what was read stays.
    }
  }
  Rafraichir();
}

void TTableAffDebug::Rafraichir() { SetHierarchique(true); }

bool TTableAffDebug::EstGroupePar(int32_t AIndex) const {
  return std::find(FGroupBy.begin(), FGroupBy.end(), AIndex) != FGroupBy.end();
}

void TTableAffDebug::GrouperLignes(uint32_t APere, int32_t AIndex) {
  // Maps a cell's text to the number of its group row, for this parent only. The same text under
  // two parents therefore gives two group rows, one under each.
  std::unordered_map<String, uint32_t> groupes;
  for (const uint32_t numero : GetNumeros()) {
    TypeLigneTable ligne = Lire(numero);
    if (ligne.FEstUnPere || ligne.FNumeroPere != APere) continue;
    // Rows are matched by displayed text, so two values that format alike share a group. An index
    // beyond the cells gives the same error text for such rows and gathers them in one group.
    const String cle = ligne.GetStrChamp(AIndex);
    auto [it, nouveau] = groupes.try_emplace(cle, 0);
    if (nouveau) {
      TypeLigneTable groupe;
      groupe.FGroupByColonne = AIndex;
      // The title takes the whole typed cell of the first row met, not just its text, so
      // ComparerCellules can order group rows by value: 9 before 10, where a text order could
      // reverse them.
      if (AIndex >= 0 && size_t(AIndex) < ligne.Champs.size()) groupe.FTitle = ligne.Champs[size_t(AIndex)];
      else groupe.FTitle.Champ = cle;
      groupe.FEstDeploye = true;
      groupe.FEstUnPere = true;
      groupe.FNumeroPere = APere;
      it->second = Ajouter(groupe);
    }
    ligne.FNumeroPere = it->second;
    Modifier(numero, ligne);
  }
}

void TTableAffDebug::GrouperPar(int32_t AIndex) {
  if (EstGroupePar(AIndex)) {
    for (const uint32_t numero : GetNumeros()) {
      // Supprimer takes rows away during this loop, so a number is checked again before its row is
      // read.
      if (!ArticleExiste(numero)) continue;
      const TypeLigneTable groupe = Lire(numero);
      if (!groupe.FEstUnPere || groupe.FGroupByColonne != AIndex) continue;
      for (const uint32_t fils : GetNumeros()) {
        if (!ArticleExiste(fils)) continue;
        TypeLigneTable l = Lire(fils);
        if (l.FNumeroPere != numero) continue;
        // The children move up to the removed group's own parent before the group is deleted;
        // otherwise their FNumeroPere would name a row that is gone. With groups by 2 then 3,
        // ungrouping 2 puts the rows of column 3 at the root.
        l.FNumeroPere = groupe.FNumeroPere;
        Modifier(fils, l);
      }
      Supprimer({numero});
    }
    FGroupBy.erase(std::find(FGroupBy.begin(), FGroupBy.end(), AIndex));
  } else {
    std::vector<uint32_t> peres;
    for (const uint32_t numero : GetNumeros()) {
      // Collected before AIndex is pushed, because FGroupBy.back() must still be the previous
      // deepest level. With FGroupBy at {2}, grouping by 5 gathers the rows of column 2 and splits
      // each of them; with no grouping yet, the records under parent 0 are split instead.
      const TypeLigneTable& l = Donnees(numero);
      // The deepest group rows: those whose children are records.
      if (l.FEstUnPere && !FGroupBy.empty() && l.FGroupByColonne == FGroupBy.back()) peres.push_back(numero);
    }
    FGroupBy.push_back(AIndex);
    if (peres.empty()) GrouperLignes(0, AIndex);
    for (const uint32_t pere : peres) GrouperLignes(pere, AIndex);
  }
  // Counts are rebuilt from the links after either branch, since both change parents. Only direct
  // children count, filtered ones included: a group of 6 records split into 2 subgroups goes from
  // 6 to 2.
  std::unordered_map<uint32_t, int32_t> fils;
  for (const uint32_t numero : GetNumeros()) ++fils[Donnees(numero).FNumeroPere];
  for (const uint32_t numero : GetNumeros()) {
    TypeLigneTable l = Lire(numero);
    if (!l.FEstUnPere) continue;
    l.FCntFils = fils[numero];
    Modifier(numero, l);
  }
}

void TTableAffDebug::SetColonneTri(int32_t AIndex) {
  // Stored before the ranks are updated, because ComparerContenus reads FColonneTri to choose the
  // cells it compares.
  FColonneTri = AIndex;
  ActualiserIndexTri();
}

std::vector<String> TTableAffDebug::ValeursColonne(int32_t AIndex) const {
  // The set removes duplicates and also gives the order, that of String's own comparison rather
  // than the locale order used for sorting rows. Rows filtered out still contribute their texts.
  std::set<String> textes;
  for (const uint32_t numero : GetNumeros()) {
    const TypeLigneTable& l = Donnees(numero);
    if (!l.FEstUnPere) textes.insert(l.GetStrChamp(AIndex));
  }
  return {textes.begin(), textes.end()};
}

bool TTableAffDebug::Filtrer(int32_t AIndex, TypeOperateurFiltre AOperateur, const String& AValeur) {
  // The value is checked and converted before the loop touches a row, which is how a False answer
  // leaves the rows unchanged.
  if (Trim(AValeur).empty() || AIndex < 0 || size_t(AIndex) >= FColonnes.size()) return false;
  const TypeAffichable genre = TypeAffichableDe(FColonnes[size_t(AIndex)]);
  double reel = 0;
  int32_t entier = 0;
  if (genre == TypeAffichable::sFloat) {
    // A point is read as the decimal separator, whatever the user's.
    const char16_t separateur = FormatsLocaux().SeparateurDecimal;
    // With a comma as separator, "3.5" becomes "3,5" before it is read, and "3,5" is accepted as
    // it is.
    if (!LireReel(StringReplaceTout(AValeur, u".", String(1, separateur)), separateur, reel)) return false;
  } else if (genre == TypeAffichable::sInt) {
    if (!TryStrToInt(Trim(AValeur), entier)) return false;
  }
  for (const uint32_t numero : GetNumeros()) {
    TypeLigneTable l = Lire(numero);
    // Successive filters add up: a row hidden by an earlier condition is not tested again, so it
    // must pass all of them to stay visible until AnnulerFiltre.
    if (l.FEstUnPere || l.FFiltre) continue;
    const TChampInfo* c = size_t(AIndex) < l.Champs.size() ? &l.Champs[size_t(AIndex)] : nullptr;
    bool passe;
    if (genre == TypeAffichable::sFloat) passe = c && PasseComparaison(c->Value, reel, AOperateur);
    else if (genre == TypeAffichable::sInt) passe = c && PasseComparaison(c->IntValue, entier, AOperateur);
    else passe = PasseTexte(l.GetStrChamp(AIndex), AValeur, AOperateur);
    if (passe) continue;
    l.FFiltre = true;
    Modifier(numero, l);
  }
  // The loop only sets flags, which PasseFiltreContenu reads; the refresh makes them count.
  Rafraichir();
  return true;
}

void TTableAffDebug::AnnulerFiltre() {
  for (const uint32_t numero : GetNumeros()) {
    if (!Donnees(numero).FFiltre) continue;
    TypeLigneTable l = Lire(numero);
    l.FFiltre = false;
    Modifier(numero, l);
  }
  Rafraichir();
}

bool TTableAffDebug::LireLigneDonnee(uint32_t ANumero, TypeLigneTable& ALigne) const {
  const TypeLigneTable* l = DonneesSiExiste(ANumero);
  // ALigne is written only on success, so the caller's row keeps its former content when the
  // answer is False.
  if (!l || l->FEstUnPere) return false;
  ALigne = *l;
  return true;
}

uint32_t TTableAffDebug::LigneDeNumeroDistant(uint32_t ANumeroDistant) const {
  // Takes a number of the source table, not one of this table. Group rows have no entry in the
  // index.
  const auto it = FIndexNumeroDistant.find(ANumeroDistant);
  return it == FIndexNumeroDistant.end() ? 0 : it->second;
}

bool TTableAffDebug::InfoCumulSource(uint32_t ANumeroDistant, TypeInfoCumul& AInfo) const {
  return FInterfaceurSource && FInterfaceurSource->GetInfoCumul(ANumeroDistant, AInfo);
}

int32_t TTableAffDebug::ComparerCellules(const TChampInfo& A, const TChampInfo& B) {
  // The kind of A decides for both cells, so the two must come from the same column.
  switch (A.TypeAff) {
    case TypeAffichable::sColor:
    case TypeAffichable::sInt: return ComparerValeurs(A.IntValue, B.IntValue);
    case TypeAffichable::sInt64:
    case TypeAffichable::sPointer: return ComparerValeurs(A.Int64Value, B.Int64Value);
    case TypeAffichable::sUInt: return ComparerValeurs(A.UIntValue, B.UIntValue);
    case TypeAffichable::sUInt64: return ComparerValeurs(A.UInt64Value, B.UInt64Value);
    case TypeAffichable::sString:
    case TypeAffichable::sDynArray:
    case TypeAffichable::sOther: return Signe(ComparerChainesLocale(A.Champ, B.Champ));
    default: {
      // NaN compares false with everything and would look equal to any value, which breaks the
      // consistent order a sort needs. It is ranked as 0.
      const double a = std::isnan(A.Value) ? 0 : A.Value;
      const double b = std::isnan(B.Value) ? 0 : B.Value;
      return ComparerValeurs(a, b);
    }
  }
}

int32_t TTableAffDebug::ComparerContenus(const TypeLigneTable& A, const TypeLigneTable& B) {
  int32_t r;
  // Only A is tested, so this relies on comparing group rows with group rows and records with
  // records.
  if (A.FEstUnPere) {
    r = ComparerCellules(A.FTitle, B.FTitle);
  } else if (A.FReference != B.FReference) {
    r = A.FReference ? -1 : 1;
  } else {
    static const TChampInfo vide;
    // A negative sort column falls back to 0, the record number, and a row too short for the
    // column is compared as an empty cell.
    const size_t i = size_t(std::max(FColonneTri, 0));
    const TChampInfo& a = i < A.Champs.size() ? A.Champs[i] : vide;
    const TChampInfo& b = i < B.Champs.size() ? B.Champs[i] : vide;
    r = !a.Vue.empty() ? Signe(ComparerChainesLocale(a.Vue, b.Vue)) : ComparerCellules(a, b);
  }
  return r * GetSensTri(1);
}

bool TTableAffDebug::GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) {
  AInfo.OptionsCumul = {TypeOptionCumul::ocSelectionnable, TypeOptionCumul::ocDeployable};
  const TypeLigneTable* l = DonneesSiExiste(ANumero);
  if (!l || !l->FEstUnPere) return false;
  const auto position = std::find(FGroupBy.begin(), FGroupBy.end(), l->FGroupByColonne) - FGroupBy.begin();
  // CreateLevel replaces the whole structure, so the options set above are saved and put back.
  // With FGroupBy at {4, 2}, a group row of column 2 has position 1 and is passed as level 2 with
  // 3 as the total, the extra one being the records' level.
  const TypeOptionsCumul options = AInfo.OptionsCumul;
  AInfo = TypeInfoCumul::CreateLevel(l->FEstDeploye, int32_t(position) + 1, int32_t(FGroupBy.size()) + 1,
                                     TypeDessinCumul::dcLigne);
  AInfo.OptionsCumul = options;
  AInfo.Texte = l->FTitle.Champ;
  return true;
}

} // namespace Quorlin
