/*
 * Keeps an in-memory record table and the list that displays it in step: which articles are rows,
 * in what order, which parents are open and which rows are selected. List calls go from the
 * interfaceur through callbacks to the table's virtual methods; changes go back through the
 * modification hook. DeclarerChamps comes before sorting or visibility, since it binds the fields
 * and creates the display index. A deployment writes the deployed field, then has the visible
 * field recomputed. Selections are held as reference keys and turned back into rows through the
 * display index. Key and child look-ups share one scratch record, FTampon.
 */
#include "ui/listframework/XiTableAffListe.h"

#include "database/tables/ChampTri.h"
#include "database/tables/IndexComparaison.h"
#include "database/tables/InfosChamps.h"
#include "foundation/FinDePortee.h"
#include "ui/listframework/XiObj.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Sorting comes first because std::unique drops only neighbouring duplicates: {5, 2, 5} becomes
// {2, 5, 5}, then {2, 5}.
std::vector<uint32_t> EnsembleTrie(std::vector<uint32_t> AValeurs) {
  std::sort(AValeurs.begin(), AValeurs.end());
  AValeurs.erase(std::unique(AValeurs.begin(), AValeurs.end()), AValeurs.end());
  return AValeurs;
}

// A role's field: nil when the name is empty, names no field, or names one
// of another type.
TInfoChamp* ChampDuType(TInfosChamps& AInfos, const String& ANom, const TInfoType* AType) {
  if (ANom.empty()) return nullptr;
  TInfoChamp* champ = AInfos.GetInfoChamp(ANom);
  // A null AType accepts a field of whatever type; the sort rank is looked up that way and then
  // checked by EntierSur32Bits.
  if (!champ || (AType && champ->FTypeInfo != AType)) return nullptr;
  return champ;
}

// Takes a null field as a plain "no", so the result of a look-up can be passed in untested.
bool EntierSur32Bits(const TInfoChamp* AChamp) {
  return AChamp && AChamp->FTypeKind == TypeGenreType::tkInteger && AChamp->FSize == 4;
}

// Being [[noreturn]], it lets callers use the field straight after their test, without an else
// branch.
[[noreturn]] void ChampIndexInexistant(const String& ANom) {
  throw EExceptionErreurCreationIndex(Res(RS_ChampIndexInexistant_S), {ANom});
}

} // namespace

// --- selection by reference keys ----------------------------------------------------

void TSelectionManagerLigneRef::SetLignes(const std::vector<uint32_t>& ALignes) {
  FCles.clear();
  AjouterLignes(ALignes);
}

// Each row is turned into a key through the display index as it stands now, so call this while the
// row numbers still match what the list shows.
void TSelectionManagerLigneRef::AjouterLignes(const std::vector<uint32_t>& ALignes) {
  bool sansCle = false;
  for (uint32_t ligne : ALignes) {
    TypeCleReference cle = FTable->CleDeLigne(static_cast<int32_t>(ligne));
    if (cle.empty())
      sansCle = true;
    else
      FCles.push_back(std::move(cle));
  }
  if (sansCle) FCles.shrink_to_fit();
}

void TSelectionManagerLigneRef::AjouterLigne(uint32_t ALigne) { AjouterLignes({ALigne}); }

void TSelectionManagerLigneRef::RetirerLigne(uint32_t ALigne) {
  // The key is read from the article now at that row, so the row must be given before a re-sort or
  // deletion moves it.
  const TypeCleReference cle = FTable->CleDeLigne(static_cast<int32_t>(ALigne));
  if (cle.empty()) return;
  const auto it = std::find(FCles.begin(), FCles.end(), cle);
  if (it != FCles.end()) FCles.erase(it);
}

std::vector<TypeCleReference> TSelectionManagerLigneRef::GetCles(bool AAfficheesSeulement) const {
  if (!AAfficheesSeulement) return FCles;
  std::vector<TypeCleReference> cles;
  for (const TypeCleReference& cle : FCles)
    if (FTable->LigneDeCle(cle) > 0) cles.push_back(cle);
  return cles;
}

// In mode 0 without a bound list, the rows come from the kept keys, as in mode 1.
std::vector<uint32_t> TSelectionManagerLigneRef::GetLignes(int32_t AMode) {
  if (AMode == 0)
    if (TRef<ISelectionManagerListe> grille = FTable->Interfaceur()->GetSelectionManager())
      return EnsembleTrie(grille->GetSelection());
  std::vector<uint32_t> lignes;
  // Runs backwards so that erasing a key does not shift those still to be visited: with three
  // keys, i is 2, 1, 0, and erasing at 1 moves only the key already handled. The test precedes the
  // decrement, so an empty list gives no pass and the unsigned index is not used after wrapping.
  for (size_t i = FCles.size(); i-- > 0;) {
    // Row 0 stands for a deleted article as well as one the display index leaves out, so mode 2
    // forgets the keys of hidden articles too.
    const int32_t ligne = FTable->LigneDeCle(FCles[i]);
    if (ligne > 0)
      lignes.push_back(static_cast<uint32_t>(ligne));
    else if (AMode == 2)
      FCles.erase(FCles.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return EnsembleTrie(std::move(lignes));
}

// --- the interfaceur ----------------------------------------------------------------------

bool TInterfaceurListe::GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfoCumul) {
  return FGetInfoCumul && FGetInfoCumul(ANumero, AInfoCumul);
}

bool TInterfaceurListe::DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t& AOption,
                                        std::vector<uint32_t>& ANumeros) {
  // Emptied before the callback is tested, so that after DetacherTable the caller gets no numbers
  // rather than those it had passed in.
  ANumeros.clear();
  return FDeployerArticle && FDeployerArticle(ANumero, ADeployer, AOption, ANumeros);
}

bool TInterfaceurListe::DeployerArticles(const std::vector<uint32_t>& ANumerosADeployer, bool ADeployer,
                                         int32_t& AOption, std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  return FDeployerArticles && FDeployerArticles(ANumerosADeployer, ADeployer, AOption, ANumeros);
}

bool TInterfaceurListe::DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  return FDeployerTout && FDeployerTout(ADeployer, AOption, ANumeros);
}

bool TInterfaceurListe::ToutEstDeploye() { return FToutEstDeploye && FToutEstDeploye(); }

std::vector<uint32_t> TInterfaceurListe::GetNumerosFils(uint32_t ANumero, bool ADirectsSeulement, bool ATries) {
  // Calling an empty std::function throws, hence the test before each forwarded call.
  if (!FGetNumerosFils) return {};
  return FGetNumerosFils(ANumero, ADirectsSeulement, ATries);
}

uint32_t TInterfaceurListe::GetNumeroPere(uint32_t ANumero) { return FGetNumeroPere ? FGetNumeroPere(ANumero) : 0; }

bool TInterfaceurListe::AFils(uint32_t ANumero) { return FAFils && FAFils(ANumero); }

// Goes straight to the table instead of through a callback; FTable is null once the table has
// detached itself.
bool TInterfaceurListe::ArticleExiste(uint32_t ANumero) { return FTable && FTable->ArticleExiste(ANumero); }

void TInterfaceurListe::SetSelectionLignes(const std::vector<uint32_t>& ALignes) {
  if (FSelectionManagerRef) FSelectionManagerRef->SetLignes(ALignes);
}

void TInterfaceurListe::AjouterLigneSelection(uint32_t ALigne) {
  if (FSelectionManagerRef) FSelectionManagerRef->AjouterLigne(ALigne);
}

void TInterfaceurListe::RetirerLigneSelection(uint32_t ALigne) {
  if (FSelectionManagerRef) FSelectionManagerRef->RetirerLigne(ALigne);
}

// Mode 2: keys that no longer lead to a row are forgotten along the way.
void TInterfaceurListe::RestaurerSelection() {
  if (FRestaurerSelection) FRestaurerSelection(2);
}

bool TInterfaceurListe::AvecSelectionParReferences() { return FAvecReferences && FAvecReferences(); }

// The interfaceur is reference-counted and can outlive the table while the list holds it. Every
// callback cleared here captures the table, and the raw pointers belong to it, so whatever stayed
// set would dangle. The list's own callbacks and managers are left alone.
void TInterfaceurListe::DetacherTable() {
  FGetInfoCumul = nullptr;
  FDeployerArticle = nullptr;
  FDeployerArticles = nullptr;
  FDeployerTout = nullptr;
  FToutEstDeploye = nullptr;
  FGetNumerosFils = nullptr;
  FAFils = nullptr;
  FGetNumeroPere = nullptr;
  FRestaurerSelection = nullptr;
  FAvecReferences = nullptr;
  // Cleared with the table's operations because the table's constructor set it to a lambda that
  // captures the table.
  FSurColonnesModifiees = nullptr;
  FSelectionManagerRef = nullptr;
  FIndexTri = nullptr;
  FTable = nullptr;
}

// --- the modification hook -------------------------------------------------------------------

void THookXiModification::Signaler(const std::vector<uint32_t>& ANumeros, uint8_t AGenre) {
  if (!FInterfaceur) return;
  // The callback is held in a local variable during the call, so it stays alive even if the list
  // sets another one meanwhile.
  if (TSurModificationListe surModification = FInterfaceur->GetSurModification()) surModification(ANumeros, AGenre);
}

void THookXiModification::ApresAjout(uint32_t ANumero) { Signaler({ANumero}, cModificationAjout); }

void THookXiModification::ApresModification(uint32_t ANumero) { Signaler({ANumero}, cModificationModification); }

// Only the table hears of a coming deletion; the list is told afterwards, by ApresSuppression.
bool THookXiModification::AvantSuppression(const std::vector<uint32_t>& ANumeros) {
  if (FAvantSuppression) FAvantSuppression(ANumeros);
  return true;
}

void THookXiModification::ApresSuppression(const std::vector<uint32_t>& ANumeros) {
  Signaler(ANumeros, cModificationSuppression);
}

// The numbers have to be read now: after the clear there would be none left to pass on.
void THookXiModification::AvantVidage() { AvantSuppression(FTable->GetNumeros()); }

// Sends no numbers: the kind alone says that the whole table was emptied.
void THookXiModification::ApresVidage() { Signaler({}, cModificationVidage); }

// --- the display table -------------------------------------------------------------------------

TXiTableAffListe_::TXiTableAffListe_(const TClasseArticleXi& AClasseArticle) : TCustomXi(AClasseArticle) {
  FInterfaceur = Nouveau<TInterfaceurListe>(this);
  // This member holds the counted reference that keeps the interfaceur alive; FInterfaceur is a
  // plain typed pointer to the same object.
  FInterfaceurListe = FInterfaceur;
  // Through the virtual operations, so that a subclass's are reached.
  FInterfaceur->FGetInfoCumul = [this](uint32_t n, TypeInfoCumul& info) { return GetInfoCumul(n, info); };
  FInterfaceur->FDeployerArticle = [this](uint32_t n, bool d, int32_t& o, std::vector<uint32_t>& r) {
    return DeployerArticle(n, d, o, r);
  };
  FInterfaceur->FDeployerArticles = [this](const std::vector<uint32_t>& a, bool d, int32_t& o,
                                           std::vector<uint32_t>& r) { return DeployerArticles(a, d, o, r); };
  FInterfaceur->FDeployerTout = [this](bool d, int32_t& o, std::vector<uint32_t>& r) { return DeployerTout(d, o, r); };
  FInterfaceur->FToutEstDeploye = [this] { return ToutEstDeploye(); };
  FInterfaceur->FGetNumerosFils = [this](uint32_t n, bool d, bool t) { return GetNumerosFils(n, d, t); };
  FInterfaceur->FAFils = [this](uint32_t n) { return AFils(n); };
  FInterfaceur->FGetNumeroPere = [this](uint32_t n) { return GetNumeroPere(n); };
  FInterfaceur->FRestaurerSelection = [this](int32_t m) { RestaurerSelection(m); };
  FInterfaceur->FAvecReferences = [this] { return AvecReferences(); };
  FSelectionManager = std::make_unique<TSelectionManagerLigneRef>(this);
  FInterfaceur->FSelectionManagerRef = FSelectionManager.get();
  FInterfaceur->SetSurColonnesModifiees([this](const std::vector<String>& noms) { ColonnesModifiees(noms); });
  // The hook is given the counted interface and a lambda back to the virtual AvantSuppression;
  // AnnoncerDestruction removes and deletes it.
  FHookModification = new THookXiModification(this, FInterfaceurListe,
                                              [this](const std::vector<uint32_t>& n) { AvantSuppression(n); });
  AjouterHook(FHookModification);
  // A record type without data gets no buffers, which is why NumeroDeCle tests FTampon. The three
  // are separate because EstVisible needs an article and its parent at the same time, while the
  // key look-ups it can set off write into FTampon.
  if (Descripteur().TailleDonnees > 0) {
    FTampon = AllouerBufferTmp();
    FTamponVisibilite = AllouerBufferTmp();
    FTamponParent = AllouerBufferTmp();
  }
}

void TXiTableAffListe_::AfterConstruction() {
  TCustomXi::AfterConstruction();
  // Waits for the end of construction: inside this class's constructor the object does not yet
  // have its subclass's type.
  FInterfaceur->FNomClasseTable = String(ClassName());
}

// Can be reached twice, from a subclass's destructor and then from this class's; the flag makes
// the second call do nothing. It is set before the callbacks run, so a call made from within them
// returns at once as well.
void TXiTableAffListe_::AnnoncerDestruction() {
  if (FDestructionAnnoncee) return;
  FDestructionAnnoncee = true;
  // The list lets go of the interfaceur here.
  if (TSurDestructionListe surDestruction = FInterfaceur->GetSurDestruction()) surDestruction(this);
  if (FHookModification) {
    // The hook leaves the table before it is deleted, so the table keeps no pointer to a freed
    // hook. The pointer is then nulled, which Vider tests.
    RetirerHook(FHookModification);
    FHookModification->FInterfaceur = nullptr;
    delete FHookModification;
    FHookModification = nullptr;
  }
  // Called directly, since the hook that would have passed it on is gone. The articles still exist
  // here and can be read.
  AvantSuppression(GetNumeros());
}

TXiTableAffListe_::~TXiTableAffListe_() {
  AnnoncerDestruction();
  // Detaching comes before the references are dropped: FInterfaceur counts for nothing, so
  // releasing FInterfaceurListe first could free the object it points to. It also cuts the
  // interfaceur's raw pointer before the selection manager is freed.
  FInterfaceur->DetacherTable();
  FInterfaceur = nullptr;
  FInterfaceurListe = nullptr;
  FSelectionManager.reset();
  LibererBufferTmp(FTampon);
  LibererBufferTmp(FTamponVisibilite);
  LibererBufferTmp(FTamponParent);
}

void TXiTableAffListe_::ColonnesModifiees(const std::vector<String>&) {}

void TXiTableAffListe_::AvantSuppression(const std::vector<uint32_t>&) {}

bool TXiTableAffListe_::SuitSonParent(const void*) { return true; }

bool TXiTableAffListe_::EstVisible(uint32_t ANumero, const void*) {
  // No computation means no visible field is bound, and then nothing is hidden.
  if (!GetCalculVisibilite()) return true;
  // The first article tested in a computation opens the parents of the kept selection, and the
  // flag spares the others that work. It has to happen before a parent is read below, or a
  // selected row would be hidden under a parent about to open. The caller of the computation
  // resets the flag when it ends.
  if (EstHierarchique() && !FAscendantsDeployes) {
    DeployerAscendantsSelection();
    FAscendantsDeployes = true;
  }
  if (!Lire(ANumero, FTamponVisibilite)) return false;
  if (!PasseFiltre(FTamponVisibilite)) return false;
  // Parent 0 marks a top-level article, for which the filter alone decides.
  const uint32_t pere = FChampPere ? FChampPere->GetCardinal(FTamponVisibilite) : 0;
  if (pere == 0) return true;
  if (!EstHierarchique()) return true;
  if (!SuitSonParent(FTamponVisibilite)) return true;
  // Only the direct parent is read, because its own visible value already sums up the levels
  // above. With 1 closed, 2 under 1 and 3 under 2, article 2 is hidden because 1 is closed, and 3
  // is hidden because 2 is, even if 2 is marked deployed.
  if (!Lire(pere, FTamponParent)) return false;
  // The parent-aware computation has given the parent its value already.
  return EstDeploye(FTamponParent) && FChampVisible->GetBoolean(FTamponParent);
}

// The deployable field decides when there is one. Without it, a total row is deployable unless its
// level equals the maximum level, and an article that is no total row is not.
bool TXiTableAffListe_::EstDeployable(uint32_t ANumero, const void* AContenu) {
  if (FChampDeployable) return FChampDeployable->GetBoolean(AContenu);
  if (FGereParObjetAttache) return false;
  TypeInfoCumul info;
  if (!GetInfoCumul(ANumero, info)) return false;
  return info.FLevel != info.FLevelMax;
}

void TXiTableAffListe_::DeploiementModifie(uint32_t, const void*, bool) {}

bool TXiTableAffListe_::GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) {
  // Total rows count only in a hierarchy: the same article answers False once the list is flat.
  if (!FChampCumul || !EstHierarchique()) return false;
  const void* contenu = DonneesSiExiste(this, ANumero);
  if (!contenu || !FChampCumul->GetBoolean(contenu)) return false;
  TypeInfoCumul info;
  RemplirInfoCumul(info, ANumero, contenu);
  AInfo = std::move(info);
  return true;
}

bool TXiTableAffListe_::ChangerDeploiement(uint32_t ANumero, void* ATampon, bool ADeploye) {
  if (!FChampDeploye || !Lire(ANumero, ATampon)) return false;
  // An article already in the wanted state counts as not written, which spares the callers a
  // visibility computation for nothing.
  if (!EstDeployable(ANumero, ATampon) || FChampDeploye->GetBoolean(ATampon) == ADeploye) return false;
  // The caller's buffer keeps the new state, and the callers hand it on to DeploiementModifie
  // without reading the article again.
  FChampDeploye->SetBoolean(ATampon, ADeploye);
  return Modifier(ANumero, ATampon);
}

bool TXiTableAffListe_::EstDeploye(const void* AContenu) const {
  return FChampDeploye && FChampDeploye->GetBoolean(AContenu);
}

// Without the flag, closing the parent of a selected row would fail to show: the computation would
// open that parent again through EstVisible.
void TXiTableAffListe_::ApresDeploiement(int32_t& AOption, std::vector<uint32_t>& ANumeros) {
  // The selection's ancestors stay as the user left them.
  FAscendantsDeployes = true;
  {
    // Resets the flag when the inner block ends, even on an exception and before
    // NotifierDeploiements runs, so the next computation opens the selection's ancestors again.
    TFinDePortee remettre([this] { FAscendantsDeployes = false; });
    if (TRef<IMajChampBool> calcul = GetCalculVisibilite()) calcul->MettreAJour();
  }
  NotifierDeploiements(AOption, ANumeros);
}

void TXiTableAffListe_::NotifierDeploiements(int32_t&, std::vector<uint32_t>& ANumeros) { ANumeros.clear(); }

bool TXiTableAffListe_::DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t& AOption,
                                        std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  if (!FChampDeploye || !ArticleExiste(ANumero)) return false;
  TEnregistrementTemporaireXi tampon(this);
  const bool ecrit = ChangerDeploiement(ANumero, tampon.Contenu(), ADeployer);
  // Visibility is already up to date when DeploiementModifie is called here; in DeployerArticles
  // those calls come first and the single computation follows.
  if (ecrit) ApresDeploiement(AOption, ANumeros);
  DeploiementModifie(ANumero, tampon.Contenu(), ADeployer);
  return ecrit;
}

bool TXiTableAffListe_::DeployerArticles(const std::vector<uint32_t>& ANumeros, bool ADeployer, int32_t& AOption,
                                         std::vector<uint32_t>& ANumerosARafraichir) {
  // Emptied before ANumeros is read, so the two must not be the same vector.
  ANumerosARafraichir.clear();
  if (!FChampDeploye) return false;
  TEnregistrementTemporaireXi tampon(this);
  bool ecrit = false;
  for (uint32_t n : ANumeros)
    if (ChangerDeploiement(n, tampon.Contenu(), ADeployer)) {
      DeploiementModifie(n, tampon.Contenu(), ADeployer);
      ecrit = true;
    }
  if (ecrit) ApresDeploiement(AOption, ANumerosARafraichir);
  return ecrit;
}

bool TXiTableAffListe_::DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) {
  // Every article can be passed: ChangerDeploiement skips those that are not deployable or already
  // in the wanted state.
  return DeployerArticles(GetNumeros(), ADeployer, AOption, ANumeros);
}

// Only writes the deployed fields and starts no visibility computation itself: EstVisible calls it
// from inside one.
void TXiTableAffListe_::DeployerAscendantsSelection() {
  std::vector<uint32_t> ascendants;  // sorted
  auto collecte = [&](uint32_t n) { return std::binary_search(ascendants.begin(), ascendants.end(), n); };
  // Takes all keys, even those without a row, since a selected article hidden under a closed
  // parent is the very case to handle.
  for (const TypeCleReference& cle : FSelectionManager->GetCles(false)) {
    const uint32_t n = NumeroDeCle(cle);
    const void* contenu = DonneesSiExiste(this, n);
    // A selected article that the filter rejects would stay hidden anyway, so it opens nothing.
    // For the others, with 7 under 4 and 4 under 2, article 7 collects 4 and 2; then 9, also under
    // 4, stops at once, because the ancestors of 4 were collected with it.
    if (!contenu || !PasseFiltre(contenu)) continue;
    // A chain ends at an ancestor already collected, which also ends a loop.
    for (uint32_t p = GetNumeroPere(n); p != 0 && ArticleExiste(p) && !collecte(p); p = GetNumeroPere(p))
      ascendants.insert(std::upper_bound(ascendants.begin(), ascendants.end(), p), p);
  }
  if (ascendants.empty() || !FChampDeploye) return;
  if (TIndexComparaison_* parPere = GetIndexParPere()) ascendants = parPere->TrierNumeros(ascendants, true);
  TEnregistrementTemporaireXi tampon(this);
  for (uint32_t a : ascendants)
    if (ChangerDeploiement(a, tampon.Contenu(), true)) DeploiementModifie(a, tampon.Contenu(), true);
}

// Depth first: each child is followed by its own descendants. AVus stays sorted for the binary
// search and starts with the article asked for.
void TXiTableAffListe_::AjouterDescendants(uint32_t ANumero, bool ADirectsSeulement, std::vector<uint32_t>& AResultat,
                                           std::vector<uint32_t>& AVus) {
  FChampPere->SetCardinal(FTampon, ANumero);
  // The search runs once, before the recursion writes another parent into FTampon.
  for (uint32_t fils : GetIndexParPere()->ChercherNumeros(FTampon, 1)) {
    AResultat.push_back(fils);
    if (ADirectsSeulement) continue;
    // Parents that loop would give descendants without end.
    const auto place = std::lower_bound(AVus.begin(), AVus.end(), fils);
    // A child met again is listed but not entered. If 5 is under 3 and 3 under 5, a search from 3
    // gives 5, then 3, and ends.
    if (place != AVus.end() && *place == fils) continue;
    AVus.insert(place, fils);
    AjouterDescendants(fils, false, AResultat, AVus);
  }
}

std::vector<uint32_t> TXiTableAffListe_::GetNumerosFils(uint32_t ANumero, bool ADirectsSeulement, bool ATries) {
  std::vector<uint32_t> fils;
  if (!FChampPere) return fils;
  std::vector<uint32_t> vus{ANumero};
  AjouterDescendants(ANumero, ADirectsSeulement, fils, vus);
  if (ATries)
    if (TIndexComparaison_* index = GetIndexTri()) fils = index->TrierNumeros(fils, false);
  return fils;
}

// Looks for one entry instead of building the list of children. The index by parent has no
// visibility condition, so hidden children count too.
bool TXiTableAffListe_::AFils(uint32_t ANumero) {
  if (!FChampPere) return false;
  FChampPere->SetCardinal(FTampon, ANumero);
  LeafNodeRef position;
  return GetIndexParPere()->PositionnerSurCle(FTampon, 1, position);
}

// Counts direct children only, hidden ones included.
int32_t TXiTableAffListe_::NbFils(uint32_t ANumero) {
  if (!FChampPere) return 0;
  FChampPere->SetCardinal(FTampon, ANumero);
  LeafNodeRef position;
  return GetIndexParPere()->CompterEgaux(FTampon, 1, position);
}

// 0 stands for no parent field, no such article or a top-level article. The hierarchical flag
// plays no part, so a flat list still gets the stored parent.
uint32_t TXiTableAffListe_::GetNumeroPere(uint32_t ANumero) {
  if (!FChampPere) return 0;
  const void* contenu = DonneesSiExiste(this, ANumero);
  return contenu ? FChampPere->GetCardinal(contenu) : 0;
}

// The flag lives in the interfaceur alone, so the table and the list cannot disagree on it.
bool TXiTableAffListe_::EstHierarchique() { return FInterfaceur->GetHierarchique(); }

void TXiTableAffListe_::SetHierarchique(bool AValeur) {
  // The flag has to be stored first: EstVisible reads it, and GetChampTri picks the flat or the
  // parent-aware ranks by it.
  FInterfaceur->SetHierarchique(AValeur);
  if (GetCalculVisibilite()) ActualiserFiltreVisibilite();
  if (GetChampTri()) ActualiserIndexTri();
}

bool TXiTableAffListe_::ToutEstDeploye() {
  if (!FChampDeploye) return false;
  // Articles that are not deployable are passed over, so a table with articles of which none is
  // deployable answers True.
  for (uint32_t n : Numeros()) {
    const void* contenu = DonneesArticle(n);
    if (EstDeployable(n, contenu) && !FChampDeploye->GetBoolean(contenu)) return false;
  }
  return NbArticles() > 0;
}

bool TXiTableAffListe_::Supprimer(const std::vector<uint32_t>& ANumeros) {
  const bool resultat = TCustomXi::Supprimer(ANumeros);
  // Runs after the base class has deleted, so the rows found are those of the remaining articles.
  RestaurerSelection(2);
  return resultat;
}

void TXiTableAffListe_::Vider() {
  TCustomXi::Vider();
  // Told from here rather than by the hook itself because the table is empty only once the base
  // call returns. The hook is null after AnnoncerDestruction.
  if (FHookModification) FHookModification->ApresVidage();
}

void TXiTableAffListe_::DeclarerChamps(const String& APere, const String& ACumul, const String& ADeployable,
                                       const String& ADeploye, const String& AValeurTri, const String& AVisible) {
  TInfosChamps& infos = GetInfosChamps();
  const TInfoType* booleen = &InfoType<bool>();
  TInfoChamp* pere = ChampDuType(infos, APere, &InfoType<uint32_t>());
  TInfoChamp* valeurTri = ChampDuType(infos, AValeurTri, nullptr);
  // Both checks come before the first member is assigned, so an exception leaves the previous
  // binding as it was.
  if (!EntierSur32Bits(valeurTri)) ChampIndexInexistant(AValeurTri);
  if (!APere.empty() && !pere) ChampIndexInexistant(APere);
  FChampPere = pere;
  FChampCumul = ChampDuType(infos, ACumul, booleen);
  FChampDeployable = ChampDuType(infos, ADeployable, booleen);
  FChampDeploye = ChampDuType(infos, ADeploye, booleen);
  FChampVisible = ChampDuType(infos, AVisible, booleen);
  FChampValeurTri = valeurTri;
  FChampCumulDeclare = FChampCumul != nullptr;
  // Sets the bare flag on the interfaceur: the table's own SetHierarchique would start
  // computations whose fields and index are not set up yet.
  FInterfaceur->SetHierarchique(!APere.empty());
  SetIndexTri(CreerIndexAffichage());
  // The flat computation is built even in a hierarchy, so that SetHierarchique can switch between
  // the two later without declaring the fields again.
  FChampTri = CreerChampTri(this, FChampValeurTri, [this](const void* a, const void* b) {
    return ComparerArticles(a, b);
  });
  if (!APere.empty())
    FChampTriAvecParente = CreerChampTriAvecParente(
        this, FChampValeurTri, FChampPere, [this](const void* a, const void* b) { return ComparerArticles(a, b); });
  else
    FChampTriAvecParente = nullptr;
}

// A row is a position in this index, not the value of the rank field: if ranks 1, 2 and 3 exist
// and the second article is hidden, the third is row 2.
TIndexComparaison_* TXiTableAffListe_::CreerIndexAffichage() {
  return TIndexComparaison_::CreerDepuisNoms(this, {FChampValeurTri->FNomChamp}, false,
                                             FChampVisible ? FChampVisible->FNomChamp : String());
}

TRef<IChampTri> TXiTableAffListe_::GetChampTri() {
  // The flag alone is not enough: without a parent field, a table set hierarchical still sorts
  // flat.
  if (EstHierarchique() && FChampTriAvecParente) return FChampTriAvecParente;
  return FChampTri;
}

TRef<IMajChampBool> TXiTableAffListe_::GetCalculVisibilite() {
  if (!FCalculVisibilite && FChampVisible) {
    auto methode = [this](uint32_t n, const void* contenu) { return EstVisible(n, contenu); };
    // Chosen by the parent field rather than the hierarchical flag, because the computation is
    // kept while the flag can change; EstVisible tests the flag itself.
    FCalculVisibilite = FChampPere ? CreerCalculChampBoolAvecParente(this, FChampVisible, FChampPere, methode)
                                   : CreerCalculChampBool(this, FChampVisible, methode);
  }
  return FCalculVisibilite;
}

void TXiTableAffListe_::ActualiserIndexTri() {
  if (TRef<IChampTri> tri = GetChampTri()) tri->MettreAJour();
  // Mode 1 keeps the keys without a row, so an article hidden for now is selected again when it
  // comes back.
  RestaurerSelection(1);
}

void TXiTableAffListe_::CalculerVisibilite() {
  // Resets the flag however the computation ends; if it stayed set, later computations would no
  // longer open the selection's ancestors.
  TFinDePortee remettre([this] { FAscendantsDeployes = false; });
  if (TRef<IMajChampBool> calcul = GetCalculVisibilite()) calcul->MettreAJour();
}

// The test covers calls made after the destructor has cleared FInterfaceur.
TIndexComparaison_* TXiTableAffListe_::GetIndexTri() { return FInterfaceur ? FInterfaceur->GetIndexTri() : nullptr; }

void TXiTableAffListe_::SetIndexTri(TIndexComparaison_* AIndex) { FInterfaceur->SetIndexTri(AIndex); }

// Made at the first request and then kept. It holds hidden articles too, as child searches need
// them.
TIndexComparaison_* TXiTableAffListe_::GetIndexParPere() {
  if (!FIndexParPere && FChampPere)
    FIndexParPere = TIndexComparaison_::CreerDepuisNoms(this, {FChampPere->FNomChamp}, false);
  return FIndexParPere;
}

uint32_t TXiTableAffListe_::NumeroDeLigne(int32_t ALigne) {
  TIndexComparaison_* index = GetIndexTri();
  return index ? index->NumeroDeRang(ALigne) : 0;
}

int32_t TXiTableAffListe_::LigneDeNumero(uint32_t ANumero) {
  TIndexComparaison_* index = GetIndexTri();
  // Number 0 means no article and is answered without asking the index, so LigneDeCle gives 0 for
  // an unknown key.
  return index && ANumero != 0 ? index->RangDeNumero(ANumero) : 0;
}

int32_t TXiTableAffListe_::NbLignes() {
  TIndexComparaison_* index = GetIndexTri();
  return index ? index->Count() : 0;
}

int8_t TXiTableAffListe_::GetSensTri(int32_t ANiveau) {
  const TypeSensDeTri sens = FInterfaceur->GetSensDeTri();
  // Only the first two levels have a direction of their own.
  return ANiveau == 1 ? sens.Niveau1 : ANiveau == 2 ? sens.Niveau2 : 1;
}

void TXiTableAffListe_::RestaurerSelection(int32_t AMode) {
  // Without reference fields there are no keys, and going on would replace the list's own
  // selection with an empty one.
  if (!AvecReferences()) return;
  TRef<ISelectionManagerListe> grille = FInterfaceur->GetSelectionManager();
  // With no list bound, the keys are left untouched, even in mode 2.
  if (!grille) return;
  grille->SetSelection(FSelectionManager->GetLignes(AMode));
}

void TXiTableAffListe_::DeclarerChampsReferences(const std::vector<String>& ANoms) {
  // Collected apart and moved in only once all names are found, so an exception keeps the former
  // fields.
  std::vector<TInfoChamp*> champs;
  for (const String& nom : ANoms) {
    TInfoChamp* champ = ChampDuType(GetInfosChamps(), nom, &InfoType<uint32_t>());
    if (!champ) ChampIndexInexistant(nom);
    champs.push_back(champ);
  }
  FChampsReferences = std::move(champs);
  // Indexes of the former fields stay with the table, unused.
  FIndexReferencesEtRang = nullptr;
  // One slot per reference field, in the same order; NumeroDeCle fills a slot when it first needs
  // it.
  FIndexParReference.assign(FChampsReferences.size(), nullptr);
}

TypeCleReference TXiTableAffListe_::CleDeNumero(uint32_t ANumero) const {
  TypeCleReference cle;
  const void* contenu = DonneesSiExiste(this, ANumero);
  if (FChampsReferences.empty() || !contenu) return cle;
  for (const TInfoChamp* champ : FChampsReferences) cle.push_back(champ->GetCardinal(contenu));
  return cle;
}

TypeCleReference TXiTableAffListe_::CleDeLigne(int32_t ALigne) { return CleDeNumero(NumeroDeLigne(ALigne)); }

// Finds an article from its key, in two steps: the values given together, then one value alone. A
// key may give only the first fields, but not more than there are. FTampon is overwritten, so
// callers cannot rely on its contents afterwards.
uint32_t TXiTableAffListe_::NumeroDeCle(const TypeCleReference& ACle) {
  if (FChampsReferences.empty() || ACle.size() > FChampsReferences.size() || ACle.empty() || !FTampon) return 0;
  for (size_t i = 0; i < ACle.size(); ++i) FChampsReferences[i]->SetCardinal(FTampon, ACle[i]);
  if (!FIndexReferencesEtRang) {
    std::vector<String> noms;
    for (const TInfoChamp* champ : FChampsReferences) noms.push_back(champ->FNomChamp);
    // The rank comes last, so articles that share a key stand in display order in the index.
    if (FChampValeurTri) noms.push_back(FChampValeurTri->FNomChamp);
    FIndexReferencesEtRang = TIndexComparaison_::CreerDepuisNoms(this, noms, false);
  }
  // Compares only as many fields as the key has, so what FTampon holds in the remaining ones does
  // not matter.
  if (const uint32_t n = FIndexReferencesEtRang->ChercherNumero(FTampon, static_cast<int32_t>(ACle.size()))) return n;
  // With a single reference field, the second step would repeat the search that just failed.
  if (FChampsReferences.size() < 2) return 0;
  // Then by the last value given alone.
  size_t i = ACle.size();
  while (i > 1 && ACle[i - 1] == 0) --i;
  --i;
  if (!FIndexParReference[i])
    FIndexParReference[i] = TIndexComparaison_::CreerDepuisNoms(this, {FChampsReferences[i]->FNomChamp}, false);
  FChampsReferences[i]->SetCardinal(FTampon, ACle[i]);
  // This looser match accepts only an article that passes the display filter; the match on the
  // whole key above has no such condition.
  for (uint32_t n : FIndexParReference[i]->ChercherNumeros(FTampon, 1))
    if (PasseFiltre(DonneesArticle(n))) return n;
  return 0;
}

// Applies the same field checks as DeclarerChamps and raises the same exception, before a
// computation is created.
TRef<IChampTri> CreerChampTriParNoms(TCustomXi* ATable, const String& ANomChamp, const String& ANomChampParent,
                                     std::function<int32_t(const void*, const void*)> AComparateur) {
  TInfosChamps& infos = ATable->GetInfosChamps();
  TInfoChamp* champ = infos.GetInfoChamp(ANomChamp);
  if (!EntierSur32Bits(champ)) ChampIndexInexistant(ANomChamp);
  if (ANomChampParent.empty()) return CreerChampTri(ATable, champ, std::move(AComparateur));
  TInfoChamp* pere = ChampDuType(infos, ANomChampParent, &InfoType<uint32_t>());
  if (!pere) ChampIndexInexistant(ANomChampParent);
  return CreerChampTriAvecParente(ATable, champ, pere, std::move(AComparateur));
}

} // namespace Quorlin
