/*
 * Adds links between tables to the article table: references held in 32-bit fields, the optional
 * Ident key, the checks before each change and the ciphers of enciphered strings. A declared
 * reference belongs to the table that holds the field, finds or creates a search index there, and
 * registers itself with its destination tables as an inverse reference. CreerArticle and
 * ModifierArticle follow the forward references to see that the targets exist; SupprimerArticles
 * follows the inverse ones to see that nothing still points at the article. These checks come
 * before the change is stored here or handed to the modification delegate. Genre associations must
 * be in place before by-genre references are declared, since each reference copies the table list
 * when it is built.
 */
#include "database/bases/XiClientServeur.h"

#include "foundation/OptionsLibrairies.h"
#include "database/persistence/ChiffreurBase.h"
#include "database/tables/InfosChamps.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace Quorlin {

namespace {

String NomClasse(const TObjet* AObjet) { return AObjet ? String(AObjet->ClassName()) : String(u"NIL"); }

// Copies byte by byte because a field's offset in a record need not be aligned for a 32-bit
// access; LireCardinal does the same for reads.
void EcrireCardinal(void* AContenu, int32_t AOffset, uint32_t AValeur) {
  std::memcpy(static_cast<uint8_t*>(AContenu) + AOffset, &AValeur, sizeof AValeur);
}

uint32_t LireCardinal(const void* AContenu, int32_t AOffset) {
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(AContenu) + AOffset, sizeof v);
  return v;
}

// A table of the base (not a shell's own class): shells of client-server
// tables hold saved state only.
class TCoquilleXiClientServeur : public TXiClientServeur_ {
  QL_CLASSE(TCoquilleXiClientServeur, TXiClientServeur_)
public:
  explicit TCoquilleXiClientServeur(TCoquilleXi A) : TXiClientServeur_(A) {}
  // A shell has no ident index, so the ident lookups on it answer 0 and EcrireIdent writes
  // nothing.
  TIndexComparaison_* CreerIndexIdent(bool) override { return nullptr; }
};

} // namespace

// --- forbidden values -------------------------------------------------------------------

TListeValInterdites::~TListeValInterdites() {
  // The rest of the list first, without recursing along it.
  TListeValInterdites* suivant = FNext;
  // Each node is cut from its successor before it is deleted, so its own destructor finds an empty
  // rest and the depth stays at one call however long the list is.
  while (suivant) {
    TListeValInterdites* n = suivant->FNext;
    suivant->FNext = nullptr;
    delete suivant;
    suivant = n;
  }
}

// Walks from this node to the end, so the head must be asked for the whole list to be searched.
bool TListeValInterdites::Contient(uint32_t AValeur) const {
  for (const TListeValInterdites* n = this; n; n = n->FNext)
    if (n->FValeur == AValeur) return true;
  return false;
}

// --- genre associations -----------------------------------------------------------------

void TAssocParGenreValeurEtTable::Associer(const TInfoType& ATypeGenre, int64_t AValeur, TXiClientServeur_* ATable) {
  // The slots are created on the first association of a type, one per value from Min to Max, all
  // null. A value outside that range makes at() throw std::out_of_range, and associating the same
  // value again replaces the table.
  std::vector<TXiClientServeur_*>& tables = FAssoc[&ATypeGenre];
  if (tables.empty()) tables.assign(static_cast<size_t>(ATypeGenre.Max - ATypeGenre.Min + 1), nullptr);
  tables.at(static_cast<size_t>(AValeur - ATypeGenre.Min)) = ATable;
}

// Returns a copy: associations made later do not reach a caller that already holds its list. A
// type that was never associated gives an empty list.
std::vector<TXiClientServeur_*> TAssocParGenreValeurEtTable::Tables(const TInfoType* ATypeGenre) const {
  auto it = FAssoc.find(ATypeGenre);
  return it == FAssoc.end() ? std::vector<TXiClientServeur_*>() : it->second;
}

// --- references ---------------------------------------------------------------------------

uint32_t TReferencement::ValeurChamp(const void* ARecord) const { return LireCardinal(ARecord, FChamp->FOffset); }

// Gives for instance "... -> TDest[3, 7]" for the numbers 3 and 7.
String TReferencement::ToStringAvecNumeros(const std::vector<uint32_t>& ANumeros) const {
  String r = ToString() + u"[";
  for (size_t i = 0; i < ANumeros.size(); ++i) {
    if (i > 0) r += u", ";
    r += IntToStr(static_cast<int64_t>(ANumeros[i]));
  }
  return r + u"]";
}

TImplReferencement::TImplReferencement(TXiClientServeur_* AOwner, TInfoChamp* AChamp, bool ANullAutorise,
                                       bool AParIdent)
    : TReferencement(AOwner, AChamp), FNullAutorise(ANullAutorise), FParIdent(AParIdent) {}

// Decides whether the reference in the record holds. The steps run from cheapest to most specific:
// genre, destination, null value, existence, forbidden values. With AMasqueRecherche the record is
// a search mask, and the forbidden values do not apply to it.
bool TImplReferencement::Verifier(const void* ARecord, bool AMasqueRecherche) {
  // Kept after the call so that ValeursValides can tell a refused genre from a missing article;
  // the next call overwrites it.
  FErreurGenre = !EstApplicable(ARecord);
  if (FErreurGenre) return false;
  TXiClientServeur_* destination = TableDestination(ARecord);
  // An applicable reference without a destination table has nothing to resolve, so whatever value
  // it holds is accepted.
  if (!destination) return true;
  const uint32_t v = ValeurChamp(ARecord);
  if (v == 0) return FNullAutorise;
  // Forbidden values are compared as article numbers. If the field holds Ident 120 and that
  // article has number 7, existence is tested through the ident and the forbidden list is searched
  // for 7.
  const uint32_t n = FParIdent ? destination->NumeroParIdent(v) : v;
  const bool valide = FParIdent ? n != 0 : destination->ArticleExiste(v);
  if (!valide) return false;
  if (AMasqueRecherche) return true;
  const TListeValInterdites* interdites = ValeursInterdites(ARecord);
  return !interdites || !interdites->Contient(n);
}

// Gives the article number behind the field, 0 when a reference by ident does not resolve. A
// reference by number is returned as stored, without a test that the article exists.
uint32_t TImplReferencement::NumeroReference(const void* ARecord) const {
  const uint32_t v = ValeurChamp(ARecord);
  if (!FParIdent) return v;
  TXiClientServeur_* destination = TableDestination(ARecord);
  return destination ? destination->NumeroParIdent(v) : 0;
}

// Replaces the reference by what the callback returns. The callback is given the article number
// even for a reference by ident, but its result is written to the field as it is, so with
// FParIdent set it must return an ident.
void TImplReferencement::TransformerReference(void* ARecord, const TypeTransformationReference& ATransformation) {
  TXiClientServeur_* destination = TableDestination(ARecord);
  if (!destination) return;
  const uint32_t v = ValeurChamp(ARecord);
  const uint32_t n = FParIdent ? destination->NumeroParIdent(v) : v;
  const TypeAccepteClasse accepte = [this](TClassXiCS A, TClassXiCS B) { return AccepteClasse(A, B); };
  EcrireCardinal(ARecord, FChamp->FOffset,
                 ATransformation(FChamp->FNomChamp, destination, n, FParIdent, FNullAutorise, accepte));
}

// With both options set this reads "TSource : (par_ident, null_ok) Champ -> TDest"; with none the
// parentheses are left out.
String TImplReferencement::ToString() const {
  String options;
  if (FParIdent) options = u"par_ident";
  if (FNullAutorise) options += options.empty() ? u"null_ok" : u", null_ok";
  if (!options.empty()) options = u"(" + options + u") ";
  return NomClasse(FOwner) + u" : " + options + FChamp->FNomChamp + u" -> " + NomDestination();
}

// Finds the articles of the owner table that designate the given article, by filling a blank
// record with the value they would hold and searching the index for it.
std::vector<uint32_t> TImplReferencement::ListeNumerosReferencant(TXiClientServeur_* ATableDest,
                                                                  uint32_t ANumeroArticle, bool AIgnorerAutoreference) {
  std::vector<uint32_t> numeros;
  // An article designating itself is an article number, by Ident too.
  const uint32_t exclu = AIgnorerAutoreference && ATableDest == FOwner ? ANumeroArticle : 0;
  // The probe must hold what the field stores: for article number 7 with Ident 120, that is 120
  // for a reference by ident and 7 otherwise.
  const uint32_t sonde = FParIdent && ANumeroArticle != 0 && ATableDest ? ATableDest->IdentParNumero(ANumeroArticle)
                                                                        : ANumeroArticle;
  TEnregistrementTemporaireXi probe(FOwner);
  EcrireCardinal(probe.Contenu(), FChamp->FOffset, sonde);
  Sonder(ATableDest, probe.Contenu(), exclu, numeros);
  return numeros;
}

// FNbChamps limits the comparison to the reference's own key fields, the others in the probe being
// blank. An AExclu of 0 excludes nothing, 0 being the null number.
void TImplReferencement::CollecterNumeros(const void* AProbe, uint32_t AExclu, std::vector<uint32_t>& ANumeros) const {
  for (uint32_t n : FIndexRecherche_->ChercherNumeros(AProbe, FNbChamps))
    if (n != AExclu) ANumeros.push_back(n);
}

// Simple references.

TReferencementSimple::TReferencementSimple(TXiClientServeur_* AOwner, TInfoChamp* AChamp,
                                           TXiClientServeur_* ATableDest, bool ANullAutorise)
    : TReferencementSimple(AOwner, AChamp, ATableDest, ANullAutorise, false) {}

TReferencementSimple::TReferencementSimple(TXiClientServeur_* AOwner, TInfoChamp* AChamp,
                                           TXiClientServeur_* ATableDest, bool ANullAutorise, bool AParIdent)
    : TImplReferencement(AOwner, AChamp, ANullAutorise, AParIdent), FTableDest(ATableDest) {
  // The index is on the owner's field, not on the destination: it answers "who points at this
  // article", which deletion checks need.
  FIndexRecherche_ = AOwner->IndexPourChamps({AChamp});
  FNbChamps = 1;
}

TReferencementSimple* TReferencementSimple::CreateParIdent(TXiClientServeur_* AOwner, TInfoChamp* AChamp,
                                                           TXiClientServeur_* ATableDest, bool ANullAutorise) {
  return new TReferencementSimple(AOwner, AChamp, ATableDest, ANullAutorise, true);
}

TReferencementSimple::~TReferencementSimple() { LibererValeursInterdites(); }

bool TReferencementSimple::EstAutoReferencement() const { return FTableDest == FOwner; }

// A null destination is allowed; the reference is then known to its owner alone.
void TReferencementSimple::DeclarerAuxTablesDestination() {
  if (FTableDest) FTableDest->AjouterReferencementInverse(this);
}

bool TReferencementSimple::MemeReference(const void* ARecordA, const void* ARecordB) const {
  return ValeurChamp(ARecordA) == ValeurChamp(ARecordB);
}

void TReferencementSimple::LibererValeursInterdites() {
  delete FValsInterdites;
  FValsInterdites = nullptr;
}

// Takes ownership of the list and frees the previous one. Setting the same list again must do
// nothing, otherwise it would be deleted and then kept.
void TReferencementSimple::DefinirValeursInterdites(TListeValInterdites* AListe) {
  if (AListe == FValsInterdites) return;
  delete FValsInterdites;
  FValsInterdites = AListe;
}

// A simple reference leads to a single table, so asking about another one finds nothing instead of
// matching equal numbers that belong elsewhere.
void TReferencementSimple::Sonder(TXiClientServeur_* ATableDest, void* AProbe, uint32_t AExclu,
                                  std::vector<uint32_t>& ANumeros) const {
  if (FTableDest == ATableDest) CollecterNumeros(AProbe, AExclu, ANumeros);
}

String TReferencementSimple::NomDestination() const { return NomClasse(FTableDest); }

// By-genre references.

TReferencementParGenre::TReferencementParGenre(TXiClientServeur_* AOwner, const TInfoType& AInfos,
                                               TInfoChamp* AChamp, TInfoChamp* AChampGenre, bool ANullAutorise)
    : TImplReferencement(AOwner, AChamp, ANullAutorise, false), FChampGenre(AChampGenre),
      FTypeInfoChampGenre(&AInfos) {
  // The genre is part of the key because a number alone does not identify the target: number 5
  // under one genre and under another are articles of different tables. Sonder fills both fields
  // of the probe.
  FIndexRecherche_ = AOwner->IndexPourChamps({AChampGenre, AChamp});
  FNbChamps = 2;
  // Without associations the list stays empty, FMaxValGenre is 0 and the loops over genres do
  // nothing.
  if (AOwner->AssocGenres()) FTables = AOwner->AssocGenres()->Tables(&AInfos);
  FMaxValGenre = static_cast<int32_t>(FTables.size());
  FValsInterdites.assign(FTables.size(), nullptr);
  // Every genre is allowed until DefinirGenresAutorises narrows the set.
  FAutorises.assign(FTables.size(), true);
}

TReferencementParGenre::~TReferencementParGenre() {
  LibererValeursInterdites();
  FValsInterdites.clear();
}

uint8_t TReferencementParGenre::Genre(const void* ARecord) const { return LireOctet(ARecord, FChampGenre->FOffset); }

bool TReferencementParGenre::EstApplicable(const void* ARecord) const { return Autorise(Genre(ARecord)); }

// The applicability test comes first since the genre byte is read from the record and is then used
// as an index.
TXiClientServeur_* TReferencementParGenre::TableDestination(const void* ARecord) const {
  return EstApplicable(ARecord) ? FTables[Genre(ARecord)] : nullptr;
}

// Moves the reference and, when the new target is in another table, its genre as well. The flag is
// cleared first so that a genre chosen for an earlier record is not written into this one;
// AccepteClasse sets it again while the callback runs.
void TReferencementParGenre::TransformerReference(void* ARecord, const TypeTransformationReference& ATransformation) {
  FAvecTransfo = false;
  TImplReferencement::TransformerReference(ARecord, ATransformation);
  // The genre is written after the base method has finished, because the destination table is read
  // from the old genre.
  if (FAvecTransfo) EcrireOctet(ARecord, FChampGenre->FOffset, FGenreCibleTransfo);
}

// Tells the transformation whether a target of class B may replace one of class A. The same class
// needs no genre change; otherwise the first allowed genre whose table is of class B is remembered
// for TransformerReference to write.
bool TReferencementParGenre::AccepteClasse(TClassXiCS AClasseA, TClassXiCS AClasseB) {
  FGenreCibleTransfo = 0;
  if (AClasseA == AClasseB) return true;
  for (int32_t g = 0; g < FMaxValGenre; ++g)
    if (FAutorises[g] && FTables[g] && &FTables[g]->ClasseDe() == AClasseB) {
      FGenreCibleTransfo = static_cast<uint8_t>(g);
      FAvecTransfo = true;
      return true;
    }
  return false;
}

bool TReferencementParGenre::EstAutoReferencement() const {
  for (int32_t g = 0; g < FMaxValGenre; ++g)
    if (FAutorises[g] && FTables[g] == FOwner) return true;
  return false;
}

// Once per destination table, even when several genres lead to it: the
// deletion checks walk every genre of the table anyway.
void TReferencementParGenre::DeclarerAuxTablesDestination() {
  std::vector<TXiClientServeur_*> declarees;
  for (TXiClientServeur_* t : FTables)
    if (t && std::find(declarees.begin(), declarees.end(), t) == declarees.end()) {
      declarees.push_back(t);
      t->AjouterReferencementInverse(this);
    }
}

// The genre counts too: keeping number 5 while changing the genre designates another article, so
// it must be verified as a changed reference.
bool TReferencementParGenre::MemeReference(const void* ARecordA, const void* ARecordB) const {
  return ValeurChamp(ARecordA) == ValeurChamp(ARecordB) && Genre(ARecordA) == Genre(ARecordB);
}

// One entry per allowed genre: a table reached by two genres appears twice, and a genre without a
// table gives a null entry that callers must expect.
std::vector<TXiClientServeur_*> TReferencementParGenre::TablesDestination() const {
  std::vector<TXiClientServeur_*> tables;
  for (int32_t g = 0; g < FMaxValGenre; ++g)
    if (FAutorises[g]) tables.push_back(FTables[g]);
  return tables;
}

// Frees the lists but keeps one slot per genre, so that new lists can be set afterwards.
void TReferencementParGenre::LibererValeursInterdites() {
  for (TListeValInterdites*& liste : FValsInterdites) {
    delete liste;
    liste = nullptr;
  }
}

// Takes ownership of the list for one genre. A genre beyond the known ones makes at() throw
// std::out_of_range.
void TReferencementParGenre::DefinirValeursInterdites(uint8_t AGenre, TListeValInterdites* AListe) {
  TListeValInterdites*& liste = FValsInterdites.at(AGenre);
  if (liste == AListe) return;
  delete liste;
  liste = AListe;
}

// Several genres may lead to the same table, so the probe is searched once for each of them with
// its genre byte rewritten. An article holds one genre, so it is found at most once.
void TReferencementParGenre::Sonder(TXiClientServeur_* ATableDest, void* AProbe, uint32_t AExclu,
                                    std::vector<uint32_t>& ANumeros) const {
  for (int32_t g = 0; g < FMaxValGenre; ++g)
    if (FAutorises[g] && FTables[g] == ATableDest) {
      EcrireOctet(AProbe, FChampGenre->FOffset, static_cast<uint8_t>(g));
      CollecterNumeros(AProbe, AExclu, ANumeros);
    }
}

TListeValInterdites* TReferencementParGenre::ValeursInterdites(const void* ARecord) const {
  const uint8_t g = Genre(ARecord);
  return g < FMaxValGenre ? FValsInterdites[g] : nullptr;
}

String TReferencementParGenre::NomDestination() const { return u"Table du genre " + FChampGenre->FNomChamp; }

// A table leaves the reference's inverse list only when no allowed genre
// leads to it any more: otherwise its referenced articles could be deleted
// unchecked.
void TReferencementParGenre::DefinirGenresAutorises(const std::vector<uint8_t>& AGenres) {
  // The given genres replace the former set rather than adding to it; those beyond the table list
  // are ignored.
  std::fill(FAutorises.begin(), FAutorises.end(), false);
  for (uint8_t g : AGenres)
    if (g < FMaxValGenre) FAutorises[g] = true;
  std::vector<TXiClientServeur_*> retirees;
  for (int32_t g = 0; g < FMaxValGenre; ++g) {
    TXiClientServeur_* t = FTables[g];
    if (!t || FAutorises[g] || std::find(retirees.begin(), retirees.end(), t) != retirees.end()) continue;
    bool encoreAutorisee = false;
    // Example: genres 1 and 2 both lead to table T. Allowing {2} keeps T informed of this
    // reference, whereas allowing {3} retires it from T.
    for (int32_t h = 0; h < FMaxValGenre; ++h) encoreAutorisee = encoreAutorisee || (FAutorises[h] && FTables[h] == t);
    if (encoreAutorisee) continue;
    retirees.push_back(t);
    t->RetirerReferencementInverse(this);
  }
}

// --- comparers of enciphered strings ---------------------------------------------------

TRef<IChiffreur> TComparateurChaineChiffreeXi::GetChiffreur() { return FXi->GetChiffreurSensibilite(FSensibiliteDonnees); }

// --- exceptions ------------------------------------------------------------------------------

String TexteReferencements(const std::vector<TReferencement*>& AReferencements, bool AAvecEntete) {
  // The names of classes and fields are added in debug mode only; otherwise the text is the
  // general message, or empty without the header.
  String texte = AAvecEntete ? Res(RS_ErreurReferencement) : String();
  if (!OptionsLibrairies.debug) return texte;
  texte += u" :";
  for (size_t i = 0; i < AReferencements.size(); ++i) texte += (i == 0 ? u" " : u", ") + AReferencements[i]->ToString();
  return texte;
}

// The base is initialised before the member, so the text is built from the list before it is
// moved. The exception borrows the references: they die with their table.
EExceptionReferencementInvalide::EExceptionReferencementInvalide(std::vector<TReferencement*> AReferencements)
    : EOperationImpossibleCS(TexteReferencements(AReferencements, true)),
      ReferencementsInvalides(std::move(AReferencements)) {}

EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(
    TXiClientServeur_* ATable, uint32_t ANumero, const std::vector<TReferencement*>& AReferences)
    : EOperationImpossibleCS(Res(RS_SuppressionArticleReference)), Table(ATable), NumeroArticle(ANumero) {
  // Outside debug mode the exception keeps the plain message and ReferencementsInverses stays
  // empty, so a handler cannot rely on that list.
  if (!OptionsLibrairies.debug) return;
  String texte = Message();
  if (!AReferences.empty()) texte += u" :";
  for (TReferencement* r : AReferences) {
    const std::vector<uint32_t> numeros = r->ListeNumerosReferencant(ATable, ANumero, true);
    if (numeros.empty()) continue;
    // ReferencementsInverses doubles as the test for the first entry, which is why the reference
    // is added to it only after the separator is chosen.
    texte += (ReferencementsInverses.empty() ? u" " : u", ") + r->ToStringAvecNumeros(numeros);
    ReferencementsInverses.push_back(r);
  }
  SetMessage(texte);
}

EExceptionCreationImpossible::EExceptionCreationImpossible(const TXiClientServeur_* ATable)
    : EOperationImpossibleCS(OptionsLibrairies.debug ? Res(RS_ErreurCreation) + u"\n\r" + NomClasse(ATable)
                                                     : Res(RS_ErreurCreation)) {}

// --- the table --------------------------------------------------------------------------------

TXiClientServeur_::TXiClientServeur_(const TClasseArticleXi& AClasseArticle) : TImplemente(AClasseArticle) {
  TInfoChamp* ident = GetInfosChamps().GetInfoChamp(u"Ident");
  // A field named Ident counts as the key only when it is a 32-bit unsigned integer; LireCardinal
  // and EcrireCardinal depend on that size.
  if (ident && ident->FTypeInfo == &InfoType<uint32_t>()) {
    FChampIdent = ident;
    FOffsetIdent = ident->FOffset;
  }
  // Before the concrete table builds its keys on them.
  AffecterComparateurType(InfoType<TypeChaineChiffree>(),
                          TRef<IComparateurNonType>(Nouveau<TComparateurChaineChiffreeXi>(this, TypeSensibiliteDonnees::SD_Normale)).Get());
  AffecterComparateurType(InfoType<TypeChaineChiffreeSensible>(),
                          TRef<IComparateurNonType>(Nouveau<TComparateurChaineChiffreeXi>(this, TypeSensibiliteDonnees::SD_Sensible)).Get());
}

void TXiClientServeur_::AfterConstruction() {
  TImplemente::AfterConstruction();
  // Done here rather than in the constructor because ModeIndexIdent and CreerIndexIdent are
  // virtual, and during construction the calls would not reach the concrete table.
  switch (ModeIndexIdent()) {
  case TypeModeIndexation::modeNonIndexe: break;
  case TypeModeIndexation::modeUnique: FIndexIdent = CreerIndexIdent(true); break;
  case TypeModeIndexation::modeNonUnique: FIndexIdent = CreerIndexIdent(false); break;
  }
}

TXiClientServeur_::~TXiClientServeur_() {
  // The table owns the references it declared. The inverse ones belong to the tables that declared
  // them and are merely forgotten; a reference from the table to itself is in both lists and must
  // be deleted once.
  for (TReferencement* r : FReferencements) delete r;
  FReferencements.clear();
  FReferencementsInverses.clear();
}

TXiClientServeur_::TXiClientServeur_(TCoquilleXi A) : TImplemente(A) {}

TCustomXi* TXiClientServeur_::NouvelleCoquille() const { return new TCoquilleXiClientServeur(TCoquilleXi()); }

// The ident counter travels with the articles, otherwise a restored table could hand out idents
// already in use. The source must be a TXiClientServeur_, as NouvelleCoquille provides.
void TXiClientServeur_::AssignerEtat(TCustomXi& ASource) {
  TImplemente::AssignerEtat(ASource);
  FDernierIdent = static_cast<TXiClientServeur_&>(ASource).FDernierIdent;
}

TIndexComparaison_* TXiClientServeur_::CreerIndexSurChampIdent(bool AUnique) {
  if (!FChampIdent) return nullptr;
  return TIndexComparaison_::CreerDepuisNoms(this, {FChampIdent->FNomChamp}, AUnique);
}

void TXiClientServeur_::DefinirChiffreur(IChiffreurBase* AChiffreur) { FChiffreur = AChiffreur; }

TRef<IChiffreurBase> TXiClientServeur_::GetChiffreurBase() const { return FChiffreur; }

// Idents.

uint32_t TXiClientServeur_::NumeroParIdent(uint32_t AIdent) {
  if (!FIndexIdent) return 0;
  TEnregistrementTemporaireXi probe(this);
  EcrireCardinal(probe.Contenu(), FOffsetIdent, AIdent);
  return FIndexIdent->ChercherNumero(probe.Contenu(), 0);
}

uint32_t TXiClientServeur_::IdentParNumero(uint32_t ANumero) const {
  if (!FIndexIdent) return 0;
  const void* contenu = DonneesSiExiste(this, ANumero);
  return contenu ? LireCardinal(contenu, FOffsetIdent) : 0;
}

// 0 is the null reference and passes through; any other ident that finds no article throws. In a
// table without an ident index that is every non-zero value.
uint32_t TXiClientServeur_::NumeroParIdentObligatoire(uint32_t AIdent) {
  if (AIdent == 0) return 0;
  const uint32_t n = NumeroParIdent(AIdent);
  if (n == 0) throw EExceptionArticleInexistant(this, AIdent);
  return n;
}

uint32_t TXiClientServeur_::IdentParNumeroObligatoire(uint32_t ANumero) const {
  if (ANumero == 0) return 0;
  const uint32_t ident = IdentParNumero(ANumero);
  if (ident == 0) throw EExceptionArticleInexistant(this, ANumero);
  return ident;
}

// Answers 0 without an index, as IdentParNumero does, so that the ident comparisons made before a
// modification hold trivially in such tables.
uint32_t TXiClientServeur_::IdentDeDonnees(const void* AContenu) const {
  return FIndexIdent ? LireCardinal(AContenu, FOffsetIdent) : 0;
}

void TXiClientServeur_::EcrireIdent(void* AContenu, uint32_t AIdent) const {
  if (FIndexIdent) EcrireCardinal(AContenu, FOffsetIdent, AIdent);
}

// Changes.

uint32_t TXiClientServeur_::CreerArticle(void* AContenu) {
  VerifierContenu(AContenu, nullptr);
  VerifierReferencements(AContenu);
  if (FDelegueModifications) return FDelegueModifications->Creer(AContenu);
  if (FIndexIdent) EcrireIdent(AContenu, ProchainIdent());
  const uint32_t n = Ajouter(AContenu);
  if (n != 0) return n;
  // Gives back the ident just taken: if the counter went from 41 to 42 for this article, a refused
  // addition returns it to 41 and leaves no gap.
  if (FIndexIdent) --FDernierIdent;
  throw EExceptionCreationImpossible(this);
}

// VerifierModification must come first: it throws when the article does not exist, so
// VerifierContenu has the current content to compare with. The local path returns true or throws.
bool TXiClientServeur_::ModifierArticle(uint32_t ANumero, const void* AContenu) {
  VerifierModification(ANumero, AContenu);
  VerifierContenu(AContenu, DonneesSiExiste(this, ANumero));
  if (FDelegueModifications) return FDelegueModifications->Modifier(ANumero, AContenu);
  if (!ModifierAvecControle(ANumero, AContenu, true))
    throw EExceptionModificationImpossible(Res(RS_ErreurModification));
  return true;
}

// The whole list is checked before anything is deleted, so a refused article leaves the others in
// place.
bool TXiClientServeur_::SupprimerArticles(const std::vector<uint32_t>& ANumeros) {
  VerifierSuppression(ANumeros);
  if (FDelegueModifications) return FDelegueModifications->Supprimer(ANumeros);
  return Supprimer(ANumeros);
}

// The direct form is stricter than ModifierArticle: it refuses a change to any reference, even a
// valid one, and answers false instead of throwing.
bool TXiClientServeur_::Modifier(uint32_t ANumero, const void* AContenu) {
  return ModifierAvecControle(ANumero, AContenu, false);
}

bool TXiClientServeur_::ModifierAvecControle(uint32_t ANumero, const void* AContenu, bool AReferencesModifiables) {
  return ModificationConforme(ANumero, AContenu, AReferencesModifiables) && TCustomXi::Modifier(ANumero, AContenu);
}

// Silent counterpart of VerifierModification. A missing article is let through, leaving the answer
// to TCustomXi::Modifier.
bool TXiClientServeur_::ModificationConforme(uint32_t ANumero, const void* AContenu, bool AReferencesModifiables) {
  const void* actuel = DonneesSiExiste(this, ANumero);
  if (!actuel) return true;
  // References that keep their value are not verified again, so an article with an already broken
  // reference can still have its other fields changed.
  for (TReferencement* r : FReferencements)
    if (!r->MemeReference(AContenu, actuel) && (!AReferencesModifiables || !r->Verifier(AContenu, false)))
      return false;
  return IdentParNumero(ANumero) == IdentDeDonnees(AContenu);
}

// Collects all the changed references that fail before throwing, so that the error names them
// together. The ident may not change at all.
void TXiClientServeur_::VerifierModification(uint32_t ANumero, const void* AContenu) {
  const void* actuel = DonneesSiExiste(this, ANumero);
  if (!actuel) throw EExceptionArticleInexistant(this, ANumero);
  std::vector<TReferencement*> invalides;
  for (TReferencement* r : FReferencements)
    if (!r->MemeReference(AContenu, actuel) && !r->Verifier(AContenu, false)) invalides.push_back(r);
  if (!invalides.empty()) throw EExceptionReferencementInvalide(std::move(invalides));
  if (IdentParNumero(ANumero) != IdentDeDonnees(AContenu))
    throw EExceptionModificationIdent(Res(RS_ModificationChampProtege) + u" (ident)");
}

// Unlike the modification checks, this tests the unchanged references too, there being no previous
// content to compare with.
std::vector<TReferencement*> TXiClientServeur_::ReferencementsInvalides(const void* AContenu) {
  std::vector<TReferencement*> invalides;
  for (TReferencement* r : FReferencements)
    if (!r->Verifier(AContenu, false)) invalides.push_back(r);
  return invalides;
}

void TXiClientServeur_::VerifierReferencements(const void* AContenu) {
  std::vector<TReferencement*> invalides = ReferencementsInvalides(AContenu);
  if (!invalides.empty()) throw EExceptionReferencementInvalide(std::move(invalides));
}

// Refuses the deletion while an article that remains refers to one of those listed. An article
// that refers to itself does not prevent its own deletion.
void TXiClientServeur_::VerifierSuppression(const std::vector<uint32_t>& ANumeros) {
  if (ANumeros.empty()) return;
  if (ANumeros.size() == 1) {
    const uint32_t n = ANumeros[0];
    if (n != 0 && EstReference(n)) throw EExceptionReferencementArticleSurSuppression(this, n, FReferencementsInverses);
    return;
  }
  std::unordered_set<uint32_t> supprimes;
  // The set is needed only when the table can refer to itself; otherwise it stays empty and no
  // referring article is excused.
  for (TReferencement* r : FReferencementsInverses)
    if (r->EstAutoReferencement()) {
      supprimes.insert(ANumeros.begin(), ANumeros.end());
      break;
    }
  for (TReferencement* r : FReferencementsInverses)
    for (uint32_t n : ANumeros)
      for (uint32_t m : r->ListeNumerosReferencant(this, n, true)) {
        // A referring article that is deleted in the same call does not count. If article 5 refers
        // to article 4, deleting {4} throws but {4, 5} passes. The owner must be this table,
        // because number 5 in another table is a different article.
        if (r->Owner() == this && supprimes.count(m) != 0) continue;
        throw EExceptionReferencementArticleSurSuppression(this, n, FReferencementsInverses);
      }
}

bool TXiClientServeur_::EstReference(uint32_t ANumero) {
  for (TReferencement* r : FReferencementsInverses)
    if (!r->ListeNumerosReferencant(this, ANumero, true).empty()) return true;
  return false;
}

// Counts references, not articles: one article that designates the target through two fields adds
// 2.
int32_t TXiClientServeur_::NbReferencements(uint32_t ANumero) {
  int32_t nombre = 0;
  for (TReferencement* r : FReferencementsInverses)
    nombre += static_cast<int32_t>(r->ListeNumerosReferencant(this, ANumero, true).size());
  return nombre;
}

// Checks a search mask: beyond the inherited test, each reference among the first ANombre fields
// must resolve. With three fields and ANombre 2 the third is ignored; 0 or less, or more than the
// size, means all of them.
bool TXiClientServeur_::ValeursValides(const void* AContenu, const std::vector<TInfoChamp*>& AChamps, int32_t ANombre) {
  if (!TImplemente::ValeursValides(AContenu, AChamps, ANombre)) return false;
  size_t d = AChamps.size();
  if (ANombre > 0 && static_cast<size_t>(ANombre) < d) d = static_cast<size_t>(ANombre);
  const auto debut = AChamps.begin();
  const auto fin = debut + static_cast<std::ptrdiff_t>(d);
  for (TReferencement* r : FReferencements) {
    if (std::find(debut, fin, r->Champ()) == fin || r->Verifier(AContenu, true)) continue;
    // Two options relax the mask: one accepts a reference that resolves to 0, the other a genre
    // that is not allowed.
    if (OptionsLibrairies.xi.autoriseZeroDansMasqueRecherche && r->NumeroReference(AContenu) == 0) continue;
    auto* impl = dynamic_cast<TImplReferencement*>(r);
    // ErreurGenre describes the last Verifier call, made a few lines above for the same reference;
    // another call in between would falsify it.
    if (OptionsLibrairies.xi.autoriseErreurGenreDansMasqueRecherche && impl && impl->ErreurGenre()) continue;
    return false;
  }
  return true;
}

// References.

void TXiClientServeur_::ReinitialiserContraintes() {
  for (TReferencement* r : FReferencements) r->LibererValeursInterdites();
}

void TXiClientServeur_::DeclarerReferencementsSimples(const String& ANomsChamps, TXiClientServeur_* ATableDest,
                                                      bool ANullAutorise) {
  // Names that match no field are skipped without an error.
  for (TInfoChamp* champ : GetInfosChamps().GetChamps(ANomsChamps))
    if (champ) AjouterReferencement(new TReferencementSimple(this, champ, ATableDest, ANullAutorise));
}

void TXiClientServeur_::DeclarerReferencementsParGenre(const TInfoType& ATypeGenre, bool AParIdent,
                                                       const String& ANomsChamps, const String& ANomChampGenre,
                                                       bool ANullAutorise) {
  // The genre field is required and its absence throws, whereas unknown reference fields are
  // skipped.
  TInfoChamp* champGenre = GetInfosChamps().GetInfoChamp(ANomChampGenre);
  if (!champGenre) throw Exception(u"Reference champ invalide : " + ANomChampGenre);
  for (TInfoChamp* champ : GetInfosChamps().GetChamps(ANomsChamps)) {
    if (!champ) continue;
    auto* r = new TReferencementParGenre(this, ATypeGenre, champ, champGenre, ANullAutorise);
    // Set before the reference is added to the table, since from then on checks can use it and
    // must know whether the field holds an ident or a number.
    r->SetParIdent(AParIdent);
    AjouterReferencement(r);
  }
}

void TXiClientServeur_::DefinirGenresAutorises(const String& ANomChamp, const std::vector<uint8_t>& AGenres) {
  TInfoChamp* champ = GetInfosChamps().GetInfoChamp(ANomChamp);
  if (!champ) throw Exception(u"Reference champ invalide : " + ANomChamp);
  // Throws both when the field has no reference and when its reference is a simple one, which has
  // no genres.
  auto* r = dynamic_cast<TReferencementParGenre*>(ChercherReferencement(champ));
  if (!r) throw Exception(u"Referencement non declare sur champ : " + ANomChamp);
  r->DefinirGenresAutorises(AGenres);
}

// Takes ownership of the reference and makes it known to its destinations; without that second
// step they would let referenced articles be deleted.
void TXiClientServeur_::AjouterReferencement(TReferencement* AReferencement) {
  FReferencements.push_back(AReferencement);
  AReferencement->DeclarerAuxTablesDestination();
}

void TXiClientServeur_::AjouterReferencementInverse(TReferencement* AReferencement) {
  FReferencementsInverses.push_back(AReferencement);
}

void TXiClientServeur_::RetirerReferencementInverse(TReferencement* AReferencement) {
  // Removing one entry is enough, as a reference registers once per destination table.
  auto it = std::find(FReferencementsInverses.begin(), FReferencementsInverses.end(), AReferencement);
  if (it != FReferencementsInverses.end()) FReferencementsInverses.erase(it);
}

TReferencement* TXiClientServeur_::ChercherReferencement(const TInfoChamp* AChamp) const {
  for (TReferencement* r : FReferencements)
    if (r->Champ() == AChamp) return r;
  return nullptr;
}

// Reuses an index already held on these fields, so references sharing a key do not each add one to
// maintain at every change.
TIndexComparaison_* TXiClientServeur_::IndexPourChamps(const std::vector<TInfoChamp*>& AChamps) {
  if (TIndexComparaison_* index = ChercherIndex(AChamps)) return index;
  return CreerIndexInterne(TComparateurChamps::CreerDepuisInfosChamps(AChamps));
}

// Enciphered strings.

TRef<IFournisseurChiffreurs> TXiClientServeur_::GetFournisseurChiffreurs() const {
  return Supports<IFournisseurChiffreurs>(FChiffreur);
}

namespace {
// Turns a missing provider into a clear exception, whether no cipher was assigned or the assigned
// one does not supply ciphers.
TRef<IFournisseurChiffreurs> FournisseurExige(const TXiClientServeur_& ATable) {
  TRef<IFournisseurChiffreurs> f = ATable.GetFournisseurChiffreurs();
  if (!f) throw Exception(Res(RS_ChiffreurNonAssigne));
  return f;
}
} // namespace

TypeChaineChiffree TXiClientServeur_::Chiffrer(const String& AClair) const {
  // The temporary reference lives until the end of the full expression, so the provider stays
  // alive during the call.
  return TypeChaineChiffree::CreateAvecFournisseur(AClair, FournisseurExige(*this).Get());
}

TypeChaineChiffreeSensible TXiClientServeur_::ChiffrerSensible(const String& AClair) const {
  return TypeChaineChiffreeSensible::CreateAvecFournisseur(AClair, FournisseurExige(*this).Get());
}

String TXiClientServeur_::DechiffrerSensible(const TypeChaineChiffreeSensible& AValeur) const {
  return TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(AValeur, FournisseurExige(*this).Get());
}

// Returns nil without a cipher instead of throwing, unlike Chiffrer; the comparers go through
// here.
TRef<IChiffreur> TXiClientServeur_::GetChiffreurSensibilite(TypeSensibiliteDonnees ASensibilite) const {
  if (!FChiffreur) return nullptr;
  return FChiffreur->GetChiffreur(ChiffreurBaseEcriture, static_cast<int32_t>(ASensibilite));
}

void TXiClientServeur_::AffecterComparateurType(const TInfoType& ATypeInfo, IComparateurNonType* AComparateur) {
  // A field that already has its own comparer keeps it.
  for (TInfoChamp* champ : GetInfosChamps().GetListeChamps())
    if (champ->FTypeInfo == &ATypeInfo && !champ->FComparateur) champ->FComparateur = AComparateur;
}

} // namespace Quorlin
