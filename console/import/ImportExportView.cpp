/*
 * Holds what the import and export screens show and remember: the fields of a table with their
 * labels and categories, the export selection, the repeated groups and the saved options. Tables
 * are first declared as descriptions, and SetTableActive builds the TViewImportExportTable for one
 * of them, replacing the previous view. Within that view, FListeViewChamps describes the fields
 * and FChampsDisponibles gives their order, with the field's path as the key between them.
 * LireOptions and EcrireOptions work on the active table's own node in the property tree, so a
 * table must be active before they have any effect.
 */
#include "console/import/ImportExportView.h"

#include "foundation/SauvegardeurProprietes.h"

#include <algorithm>

namespace Quorlin {

// --- Field display lists -----------------------------------------------------

namespace {
// The suffix goes on the reference name only, not on the label. A missing label becomes an empty
// one, which AjouterChamps later takes as a field not to be shown.
TypeViewImportExportChamp Convertir(const TypeViewImportExportPRS& AElement, const String& ASuffixe) {
  return {AElement.NomRef + ASuffixe, AElement.NomAffichage ? Res(*AElement.NomAffichage) : String(),
          AElement.TailleFixe};
}
}  // namespace

// ADernier is an index and is included: 2 on a list of five fields gives three entries, -1 gives
// none, and a value past the end takes them all.
void ConstruireListeChamps(TListeViewImportExportChamps& AListe, const std::vector<TypeViewImportExportPRS>& AChamps,
                           int32_t ADernier) {
  AListe.clear();
  for (int32_t i = 0; i <= ADernier && i < static_cast<int32_t>(AChamps.size()); ++i)
    AListe.push_back(Convertir(AChamps[size_t(i)], String()));
}

void InsererChampsApres(TListeViewImportExportChamps& AListe, const String& ANomRef, const String& ASuffixe,
                        const TListeViewImportExportChamps& AExistants,
                        const std::vector<TypeViewImportExportPRS>& AChamps, int32_t ADernier) {
  TListeViewImportExportChamps inseres;
  for (int32_t i = 0; i <= ADernier && i < static_cast<int32_t>(AChamps.size()); ++i)
    inseres.push_back(Convertir(AChamps[size_t(i)], ASuffixe));
  // The result is built apart and moved in at the end, so AListe may be the same object as
  // AExistants.
  TListeViewImportExportChamps r;
  r.reserve(AExistants.size() + inseres.size());
  auto it = std::find_if(AExistants.begin(), AExistants.end(),
                         [&](const TypeViewImportExportChamp& c) { return c.NomRef == ANomRef; });
  if (it == AExistants.end()) {
    r = AExistants;
    r.resize(AExistants.size() + inseres.size());
  } else {
    // Inserting X and Y after B in A, B, C gives A, B, X, Y, C.
    r.assign(AExistants.begin(), it + 1);
    r.insert(r.end(), inseres.begin(), inseres.end());
    r.insert(r.end(), it + 1, AExistants.end());
  }
  AListe = std::move(r);
}

// --- Source view -------------------------------------------------------------

int32_t TViewImportSource::GetNbChampsSources() { return FSource ? FSource->GetNbChampsSources() : 0; }

String TViewImportSource::GetChampSource(int32_t AIndex) { return FSource ? FSource->GetChampSource(AIndex) : String(); }

// Position of a column in the source, compared by MemesNomsImport rather than by plain equality;
// -1 when there is no source or no such column.
int32_t TViewImportSource::IndexDuChamp(const String& AChampSource) {
  if (!FSource) return -1;
  for (size_t i = 0; i < FSource->FChampsSources.size(); ++i)
    if (MemesNomsImport(FSource->FChampsSources[i], AChampSource)) return static_cast<int32_t>(i);
  return -1;
}

// --- Table view --------------------------------------------------------------

namespace {
// The size test comes first because std::equal would otherwise read past the end of a shorter
// list. An empty prefix matches any list. Elements are compared whole, so "Adresse 2" does not
// match "Adresse".
bool CommencePar(const std::vector<String>& AListe, const std::vector<String>& APrefixe) {
  return AListe.size() >= APrefixe.size() && std::equal(APrefixe.begin(), APrefixe.end(), AListe.begin());
}

String JoindreLibellesVue(const std::vector<String>& AListe, StringView ASeparateur) {
  String r;
  for (size_t i = 0; i < AListe.size(); ++i) {
    if (i) r += ASeparateur;
    r += AListe[i];
  }
  return r;
}
}  // namespace

TViewImportExportTable::TViewImportExportTable(
    TBaseXiAvecSession* ABaseXi, const String& ANomRef, const String& ALibelle, const TImportExportClass& ATable,
    const std::vector<TypeViewImportExportChamp>& AListeChamp,
    const std::vector<TypeViewImportExportChampCategorie>& ACategorieChamp, const TypeContexteImportExport& AContexte,
    const TypeMapInterfaces& AHashMapInterfaces)
    : FBase(ABaseXi), FNomRef(ANomRef), FLibelle(ALibelle) {
  // The view owns this object and deletes it in its destructor. Without a table class it stays nil
  // and the view has no fields, which is why other methods test it.
  FTable = ATable ? ATable(ABaseXi, AContexte, AHashMapInterfaces) : nullptr;
  if (!FTable) return;
  // Entries must exist before categories are attached to them. No entry is added later in this
  // constructor, so the pointers EntreeParChemin returns stay valid.
  AjouterChamps(AListeChamp);
  for (const auto& c : ACategorieChamp)
    if (auto* e = EntreeParChemin(FTable->GetPathDuChamp(c.NomRef)))
      e->Categories.push_back(c.Categorie ? Res(*c.Categorie) : String());
  for (TChampImportExport* f : FTable->FChamps) {
    if (f->EstComposite()) {
      // A composite passes down the categories declared for it, followed by its own label. With
      // category "Client" and label "Adresse", its sub-fields receive "Client" then "Adresse".
      std::vector<String> categories;
      for (const auto& c : ACategorieChamp)
        if (MemesNomsImport(c.NomRef, f->FNom)) categories.push_back(c.Categorie ? Res(*c.Categorie) : String());
      auto element = std::find_if(AListeChamp.begin(), AListeChamp.end(),
                                  [&](const auto& c) { return MemesNomsImport(c.NomRef, f->GetPath()); });
      // A composite absent from the list is not spread, so its sub-fields get no categories
      // through it and it is not registered for duplication here.
      if (element == AListeChamp.end()) continue;
      if (!element->NomAffichage.empty()) categories.push_back(element->NomAffichage);
      Repandre(f, categories, AListeChamp);
    } else if (f->FEstDuplicable) {
      // A simple duplicable field can be registered only if it has a category, since duplicable
      // groups are identified by their list of categories.
      auto* e = EntreeParChemin(f->GetPath());
      if (e && !e->Categories.empty()) {
        // Repandre modifies the list it is given and also writes into the entries' own lists, so
        // it must not receive the entry's list itself.
        std::vector<String> categories = e->Categories;
        Repandre(f, categories, AListeChamp);
      }
    }
  }
}

TViewImportExportTable::~TViewImportExportTable() { delete FTable; }

// Walks down the composites with ACategories as the current path of labels. A label is added for
// the time of its subtree and taken off afterwards, so that siblings do not inherit it. A
// duplicable field is registered with the path as it stands on arrival, which
// DupliquerCategorieParPosition relies on later.
void TViewImportExportTable::Repandre(TChampImportExport* AChamp, std::vector<String>& ACategories,
                                      const std::vector<TypeViewImportExportChamp>& AListeChamp) {
  if (AChamp->FEstDuplicable && !ACategories.empty())
    FListeCategoriesDuplicables.push_back({AChamp->GetPath(), ACategories, 0, AChamp->FNombreDuplicationParDefaut});
  for (TChampImportExport* s : AChamp->FSousChamps) {
    // Sub-fields that are not displayed have no entry and are passed over, but a composite among
    // them may still be walked below.
    if (auto* e = EntreeParChemin(s->GetPath()))
      if (!s->EstComposite() || e->TailleFixe > 0)
        e->Categories.insert(e->Categories.end(), ACategories.begin(), ACategories.end());
    if (!s->EstComposite()) continue;
    auto element = std::find_if(AListeChamp.begin(), AListeChamp.end(),
                                [&](const auto& c) { return MemesNomsImport(c.NomRef, s->FNom); });
    // A composite missing from the list ends the descent on this branch.
    if (element == AListeChamp.end()) continue;
    const String nom = element->NomAffichage;
    if (!nom.empty()) ACategories.push_back(nom);
    Repandre(s, ACategories, AListeChamp);
    if (!nom.empty())
      if (auto it = std::find(ACategories.begin(), ACategories.end(), nom); it != ACategories.end())
        ACategories.erase(it);
  }
}

// Returns a pointer into FListeViewChamps, valid only until that vector is changed. The empty path
// is refused at once because it is what the position lookups give for an invalid position, and it
// must not match an entry without a path.
TypeViewImportExportChampComplet* TViewImportExportTable::EntreeParChemin(const String& APath) {
  if (APath.empty()) return nullptr;
  for (auto& e : FListeViewChamps)
    if (e.NomRef == APath) return &e;
  return nullptr;
}

const TypeViewImportExportChampComplet* TViewImportExportTable::EntreeParChemin(const String& APath) const {
  // The const_cast only shares the search; the other overload changes nothing.
  return const_cast<TViewImportExportTable*>(this)->EntreeParChemin(APath);
}

void TViewImportExportTable::AjouterChamps(const std::vector<TypeViewImportExportChamp>& AListeChamp) {
  if (!FTable) return;
  for (const auto& c : AListeChamp) {
    // An empty label or a width of zero or less marks a field that is not displayed. It still
    // matters to the constructor, which reads composites from the full list.
    if (c.NomAffichage.empty() || c.TailleFixe <= 0) continue;
    const String chemin = FTable->GetPathDuChamp(c.NomRef);
    // Paths are unique in FChampsDisponibles. A name the table does not know, or one that leads to
    // a path already present, adds nothing.
    if (chemin.empty() || std::find(FChampsDisponibles.begin(), FChampsDisponibles.end(), chemin) !=
                              FChampsDisponibles.end())
      continue;
    FListeViewChamps.push_back({chemin, {}, c.NomAffichage, c.TailleFixe});
    // Both lists receive the field in the same order here, but Exchange reorders only this one.
    // Code that has a position must therefore go through the path to find the description.
    FChampsDisponibles.push_back(chemin);
  }
}

String TViewImportExportTable::GetNomChampParPosition(int32_t APosition) const {
  if (APosition < 0 || APosition >= GetNombreChamps()) return String();
  return FChampsDisponibles[size_t(APosition)];
}

int32_t TViewImportExportTable::GetPositionChampParNom(const String& ANomChamp) const {
  auto it = std::find(FChampsDisponibles.begin(), FChampsDisponibles.end(), ANomChamp);
  return it == FChampsDisponibles.end() ? -1 : static_cast<int32_t>(it - FChampsDisponibles.begin());
}

String TViewImportExportTable::GetLibelleChampParPosition(int32_t APosition, bool AAvecCategorie) const {
  // An invalid position gives an empty path, which finds no entry and so gives an empty label.
  return GetLibelleChampParNom(GetNomChampParPosition(APosition), AAvecCategorie);
}

String TViewImportExportTable::GetLibelleChampParNom(const String& ANomChamp, bool AAvecCategorie) const {
  const auto* e = EntreeParChemin(ANomChamp);
  if (!e) return String();
  if (!AAvecCategorie) return e->NomAffichage;
  // With categories "Client" and "Adresse" and the label "Ville", the result is "Client - Adresse
  // - Ville". The work is done on a copy so that the label does not join the stored categories.
  std::vector<String> morceaux = e->Categories;
  morceaux.push_back(e->NomAffichage);
  return JoindreLibellesVue(morceaux, u" - ");
}

String TViewImportExportTable::GetCategorieChampParNom(const String& ANomChamp) const {
  const auto* e = EntreeParChemin(ANomChamp);
  return e ? JoindreLibellesVue(e->Categories, u" - ") : String();
}

std::vector<String> TViewImportExportTable::GetCategoriesChampParPosition(int32_t APosition) const {
  const auto* e = EntreeParChemin(GetNomChampParPosition(APosition));
  return e ? e->Categories : std::vector<String>();
}

// Swaps two available fields, and their places in the export selection when both are selected.
// With A, B, C available and A, C selected, exchanging 0 and 2 gives C, B, A and C, A. If just one
// is selected, the selection is left alone.
void TViewImportExportTable::Exchange(int32_t AOrig, int32_t ADestin) {
  if (AOrig < 0 || ADestin < 0 || AOrig >= GetNombreChamps() || ADestin >= GetNombreChamps()) return;
  // Copies, because the names are still needed after the swap to search the selection.
  const String a = FChampsDisponibles[size_t(AOrig)];
  const String b = FChampsDisponibles[size_t(ADestin)];
  std::swap(FChampsDisponibles[size_t(AOrig)], FChampsDisponibles[size_t(ADestin)]);
  auto ia = std::find(FChampsAExporter.begin(), FChampsAExporter.end(), a);
  auto ib = std::find(FChampsAExporter.begin(), FChampsAExporter.end(), b);
  if (ia != FChampsAExporter.end() && ib != FChampsAExporter.end()) std::iter_swap(ia, ib);
}

// Adds a field to the selection at the place its available position calls for. Invalid positions
// and fields already selected are ignored, so the selection has no duplicates.
void TViewImportExportTable::SetExportChampParPosition(int32_t APosition) {
  const String chemin = GetNomChampParPosition(APosition);
  if (chemin.empty() || GetPositionExportParNom(chemin) >= 0) return;
  // The place is after the last selected field that comes earlier among the available ones. With
  // A, B, C, D available and A, D selected, adding C (position 2) passes A and not D, which gives
  // A, C, D.
  size_t insertion = 0;
  for (size_t i = 0; i < FChampsAExporter.size(); ++i)
    if (GetPositionChampParNom(FChampsAExporter[i]) < APosition) insertion = i + 1;
  FChampsAExporter.insert(FChampsAExporter.begin() + static_cast<std::ptrdiff_t>(insertion), chemin);
}

void TViewImportExportTable::SetExportChampParNom(const String& ANom) {
  // An unknown name gives position -1, which the call ignores.
  SetExportChampParPosition(GetPositionChampParNom(ANom));
}

void TViewImportExportTable::SetChoixTous(bool AEstAExporter) {
  FChampsAExporter.clear();
  if (AEstAExporter) FChampsAExporter = FChampsDisponibles;
}

// The selection follows the order of the available fields; names in ASauf that are not available
// have no effect.
void TViewImportExportTable::SetChoixTousSauf(const std::vector<String>& ASauf) {
  FChampsAExporter.clear();
  for (const String& c : FChampsDisponibles)
    if (std::find(ASauf.begin(), ASauf.end(), c) == ASauf.end()) FChampsAExporter.push_back(c);
}

int32_t TViewImportExportTable::GetPositionExportParNom(const String& ANom) const {
  auto it = std::find(FChampsAExporter.begin(), FChampsAExporter.end(), ANom);
  return it == FChampsAExporter.end() ? -1 : static_cast<int32_t>(it - FChampsAExporter.begin());
}

bool TViewImportExportTable::MemoriserOrdreDesChamps() const { return !FTable || FTable->FMemoriserOrdreDesChamps; }

// Columns come out in the order of FChampsAExporter. A path that no longer leads to a TChampExport
// is left out, and without a table the mapping is empty but not nil.
std::unique_ptr<TCorrespondanceExport> TViewImportExportTable::CreerCorrespondanceExport() {
  auto r = std::make_unique<TCorrespondanceExport>(FLibelle);
  if (FTable)
    for (const String& chemin : FChampsAExporter)
      if (auto* c = dynamic_cast<TChampExport*>(FTable->ChercherChampParChemin(chemin))) r->Ajouter(c);
  return r;
}

// The whole list must be equal: neither a parent category nor a deeper one matches. APosition is
// set to -1 when nothing is found.
bool TViewImportExportTable::EstCategorieDuplicable(const std::vector<String>& ACategorie, int32_t& APosition) const {
  for (size_t i = 0; i < FListeCategoriesDuplicables.size(); ++i)
    if (FListeCategoriesDuplicables[i].Categories == ACategorie) {
      APosition = static_cast<int32_t>(i);
      return true;
    }
  APosition = -1;
  return false;
}

void TViewImportExportTable::DupliquerCategorieParPosition(int32_t APosition) {
  if (!FTable || APosition < 0 || APosition >= static_cast<int32_t>(FListeCategoriesDuplicables.size())) return;
  auto& categorie = FListeCategoriesDuplicables[size_t(APosition)];
  TChampImportExport* champ = FTable->ChercherChampParChemin(categorie.NomRef);
  if (!champ) return;
  // The table makes its copy first, because AjouterBlocCopie finds the new fields by name in the
  // table. The number comes from the copy, and the count rises only once the copy exists.
  TChampImportExport* copie = FTable->DupliquerChamp(champ->FNom);
  if (!copie) return;
  AjouterBlocCopie(categorie, copie->FNumeroDuplique);
  ++categorie.NombreDuplication;
}

// Adds the display entries for copy ANumero of a group, next to the ones already shown. The
// original group is the span from the first to the last entry whose categories start with the
// group's. Those entries are copied, pointed at the duplicated fields, numbered, and inserted in
// both FListeViewChamps and FChampsDisponibles.
void TViewImportExportTable::AjouterBlocCopie(TypeViewImportExportCategorieDuplicable& ACategorie, uint32_t ANumero) {
  const std::vector<String> prefixe = ACategorie.Categories;
  int32_t premier = -1, dernier = -1;
  for (size_t i = 0; i < FListeViewChamps.size(); ++i)
    if (CommencePar(FListeViewChamps[i].Categories, prefixe)) {
      if (premier < 0) premier = static_cast<int32_t>(i);
      dernier = static_cast<int32_t>(i);
    }
  if (premier < 0) return;
  // A copy, since the insertion below would invalidate iterators into the list.
  std::vector<TypeViewImportExportChampComplet> bloc(FListeViewChamps.begin() + premier,
                                                     FListeViewChamps.begin() + dernier + 1);
  TChampImportExport* f0 = FTable->ChercherChampParChemin(bloc.front().NomRef);
  const bool f0Racine = f0 && !f0->FPereComposite;
  size_t insertion = size_t(dernier) + 1;
  // Copies of a root field keep its categories and carry the number in their label, so earlier
  // copies fall within the span too. Only the first entry is kept, to avoid copying the copies.
  if (ANumero > 1 && f0Racine && f0->FEstDuplicable) {
    bloc.resize(1);
  } else if (ANumero > 1 && !prefixe.empty()) {
    // Copies of a composite carry the number in their last category, so the previous one can be
    // found by it. For copy 3 of "Client", "Adresse", this looks for "Client", "Adresse 2" and
    // inserts after its last entry. If nothing matches, the place stays after the original group.
    std::vector<String> precedent = prefixe;
    precedent.back() += u" " + IntToStr(ANumero - 1);
    for (size_t i = 0; i < FListeViewChamps.size(); ++i)
      if (CommencePar(FListeViewChamps[i].Categories, precedent)) insertion = i + 1;
  }
  const String suffixe = u" " + IntToStr(ANumero);
  std::vector<TypeViewImportExportChampComplet> nouvelles;
  for (const auto& e : bloc) {
    TChampImportExport* source = FTable->ChercherChampParChemin(e.NomRef);
    // The name of the duplicate is derived from the original field's name and the number, then
    // looked up in the table.
    const String nom = source ? FTable->NomChampDuplique(source->FNom, static_cast<int32_t>(ANumero)) : String();
    TChampImportExport* champ = nom.empty() ? nullptr : FTable->ChercherChamp(nom);
    if (!champ) {
      nouvelles.push_back({});
      continue;
    }
    TypeViewImportExportChampComplet n{champ->GetPath(), e.Categories, e.NomAffichage, e.TailleFixe};
    // Inside a composite the number goes on the category at the group's level, and deeper ones are
    // kept: "Client", "Adresse", "Geo" becomes "Client", "Adresse 2", "Geo". The format must match
    // the one used above to find the previous copy. Otherwise the label takes the number, as in
    // "Ville 2".
    if (f0 && f0->FPereComposite) {
      const size_t rang = prefixe.empty() ? 0 : prefixe.size() - 1;
      if (rang < n.Categories.size()) n.Categories[rang] += suffixe;
    } else {
      n.NomAffichage += suffixe;
    }
    nouvelles.push_back(std::move(n));
  }
  insertion = std::min(insertion, FListeViewChamps.size());
  FListeViewChamps.insert(FListeViewChamps.begin() + static_cast<std::ptrdiff_t>(insertion), nouvelles.begin(),
                          nouvelles.end());
  std::vector<String> chemins;
  for (const auto& n : nouvelles) chemins.push_back(n.NomRef);
  // The paths go in at the same index as the entries, limited to the end of this list in case it
  // is shorter.
  const size_t position = std::min(insertion, FChampsDisponibles.size());
  FChampsDisponibles.insert(FChampsDisponibles.begin() + static_cast<std::ptrdiff_t>(position), chemins.begin(),
                            chemins.end());
}

void TViewImportExportTable::DupliquerCategorieParNomRef(const String& ANomRef, uint32_t ANombreDuplication) {
  int32_t position = -1;
  for (size_t i = 0; i < FListeCategoriesDuplicables.size(); ++i)
    if (FListeCategoriesDuplicables[i].NomRef == ANomRef) position = static_cast<int32_t>(i);
  if (position < 0) return;
  // The position stays valid through the loop, because duplicating a group does not change the
  // list of groups.
  for (uint32_t n = 0; n < ANombreDuplication; ++n) DupliquerCategorieParPosition(position);
}

// Restores the number of copies of each group, saved as a cardinal under the group's path. It adds
// display entries only and does not ask the table to duplicate anything, so the table must already
// hold the copies.
void TViewImportExportTable::ChargerCategoriesDupliques(TProprietes* AProprietes) {
  if (!AProprietes) return;
  for (int32_t i = 0; i < AProprietes->NbProprietes(); ++i) {
    String nom;
    TypeValeurProp v;
    AProprietes->GetPropNumero(i, nom, v);
    if (v.TypeProp != TypeTypeProp::tvCardinal) continue;
    for (auto& categorie : FListeCategoriesDuplicables) {
      // A group that already has copies is left as it is, so loading twice does not add its copies
      // again.
      if (categorie.NomRef != nom || categorie.NombreDuplication != 0) continue;
      // The original counts as number 1, so copies start at 2: a saved count of 2 adds numbers 2
      // and 3.
      for (uint32_t n = 2; n <= v.VCardinal + 1; ++n) AjouterBlocCopie(categorie, n);
      categorie.NombreDuplication = v.VCardinal;
    }
  }
}

void TViewImportExportTable::ChargerDefautCategoriesDupliques() {
  for (size_t i = 0; i < FListeCategoriesDuplicables.size(); ++i)
    for (uint32_t n = 0; n < FListeCategoriesDuplicables[i].NombreDuplicationParDefaut; ++n)
      DupliquerCategorieParPosition(static_cast<int32_t>(i));
}

void TViewImportExportTable::SauvegarderCategoriesDupliques(TProprietes* AProprietes) const {
  // Groups without copies are not written; on loading, a missing value leaves the count at zero.
  for (const auto& c : FListeCategoriesDuplicables)
    if (c.NombreDuplication > 0) AProprietes->Affecter(c.NomRef, TypeValeurProp(c.NombreDuplication));
}

// --- Views of several tables -------------------------------------------------

TViewImportExportBase::TViewImportExportBase(TBaseXiAvecSession* ABaseXi, const TypeContexteImportExport& AContexte,
                                             const TypeMapInterfaces& AInterfaces)
    : FBase(ABaseXi), FContexte(AContexte), FHashMapInterfaces(AInterfaces) {}

TViewImportExportBase::~TViewImportExportBase() = default;

// Stores the description only; the table itself is created when SetTableActive is called. The
// order of declaration gives the position used by the other methods.
void TViewImportExportBase::DeclarerTable(const String& ANomRef, const String& ALibelle,
                                          const TImportExportClass& ATable,
                                          const std::vector<TypeViewImportExportChamp>& AChamps, const String& ANomFic,
                                          const std::vector<TypeViewImportExportChampCategorie>& ACategories) {
  FListeDescTable.push_back({ANomRef, ALibelle, ATable, AChamps, ACategories, ANomFic});
}

String TViewImportExportBase::GetLibelleTableParPosition(int32_t APosition) const {
  if (APosition < 0 || APosition >= GetNombreTables()) return String();
  return FListeDescTable[size_t(APosition)].Libelle;
}

String TViewImportExportBase::GetNomFichierTableCourante() const {
  if (!FViewTable || FPositionCourante < 0) return String();
  return FListeDescTable[size_t(FPositionCourante)].NomFic;
}

String TViewImportExportBase::GetNomRefTableCourante() const {
  if (!FViewTable || FPositionCourante < 0) return String();
  return FListeDescTable[size_t(FPositionCourante)].NomRef;
}

void TViewImportExportBase::SetTableActive(int32_t APosition) {
  // An invalid position keeps the current table active.
  if (APosition < 0 || APosition >= GetNombreTables()) return;
  // The old view and its table are destroyed before the new table is created, so the two never
  // exist together.
  FViewTable.reset();
  const auto& d = FListeDescTable[size_t(APosition)];
  FViewTable = std::make_unique<TViewImportExportTable>(FBase, d.NomRef, d.Libelle, d.QLTable, d.Champs, d.Categories,
                                                        FContexte, FHashMapInterfaces);
  // Set last: if building the view throws, FViewTable is nil and the methods that name the current
  // table return an empty text.
  FPositionCourante = APosition;
}

// Gives nil when the path is missing or holds something other than a subtree. The result still
// belongs to the tree, so writing through it changes AProprietes.
TProprietes* SousArbreProprietes(TProprietes* AProprietes, StringView AChemin) {
  TypeValeurProp v;
  if (!AProprietes || !AProprietes->TrouverValeur(AChemin, v) || v.TypeProp != TypeTypeProp::tvProprietes)
    return nullptr;
  return v.VProprietes;
}

// As above, but the subtree is created when needed. AProprietes must not be nil here.
TProprietes* CreerSousArbreProprietes(TProprietes* AProprietes, StringView AChemin) {
  if (TProprietes* p = SousArbreProprietes(AProprietes, AChemin)) return p;
  // A plain value under the same path would stand in the way of the subtree, so it is removed
  // first.
  if (AProprietes->ProprieteExiste(AChemin)) AProprietes->Supprimer(AChemin, false);
  AProprietes->Ajouter(AChemin, TypeValeurProp(new TProprietes()));
  return SousArbreProprietes(AProprietes, AChemin);
}

TProprietes* TViewImportExportBase::NoeudTable(TProprietes* AProprietes) const {
  // The reference name is escaped so that it counts as a single segment of the path, even if it
  // contains a separator.
  return FViewTable ? SousArbreProprietes(AProprietes, EchapperSegmentChemin(FViewTable->FNomRef)) : nullptr;
}

TProprietes* TViewImportExportBase::CreerNoeudTable(TProprietes* AProprietes) const {
  return FViewTable ? CreerSousArbreProprietes(AProprietes, EchapperSegmentChemin(FViewTable->FNomRef)) : nullptr;
}

void TViewExportBase::SetNombreDeLignes(bool AToutes) {
  // -1 lifts the limit and 10 gives a short extract. A table that is not a TExport is left
  // unchanged.
  if (auto* e = dynamic_cast<TExport*>(GetTable())) e->FNombreDeLignes = AToutes ? -1 : 10;
}

std::unique_ptr<TCorrespondanceExport> TViewExportBase::CreerCorrespondanceExport() {
  return FViewTable ? FViewTable->CreerCorrespondanceExport() : nullptr;
}

void TViewExportBase::LireOptions(TProprietes* AProprietes) {
  if (!FViewTable) return;
  TProprietes* noeud = NoeudTable(AProprietes);
  // The earlier selection is dropped first, so only fields marked in the options, or the default
  // choice below, end up selected.
  FViewTable->SetChoixTous(false);
  if (noeud) {
    if (noeud->ProprieteExiste(u"DernierFichier")) FViewTable->FNomFichier = noeud->Get(u"DernierFichier", String());
    // Iterates over a copy, because Exchange reorders FChampsDisponibles during the loop.
    const std::vector<String> ordre = FViewTable->FChampsDisponibles;
    for (const String& chemin : ordre) {
      const String cle = EchapperSegmentChemin(chemin);
      if (FViewTable->MemoriserOrdreDesChamps()) {
        // Ranks are saved from 1, so 0 means none was saved. For A, B, C with ranks 3, 1, 2: A
        // swaps with C (C, B, A), B swaps with C (B, C, A), and C is already in place. Ranks
        // outside the list are ignored.
        const int32_t rang = noeud->Get(cle, int32_t(0));
        const int32_t courant = FViewTable->GetPositionChampParNom(chemin);
        if (rang >= 1 && rang <= FViewTable->GetNombreChamps() && rang - 1 != courant)
          FViewTable->Exchange(courant, rang - 1);
      }
      if (noeud->Get(u"Exporter_" + cle, false)) FViewTable->SetExportChampParNom(chemin);
    }
  }
  FFormatTableVide = false;
  // With nothing selected, whether the node is missing or marks no field, the table's default
  // choice applies. FFormatTableVide keeps track of that case.
  if (FViewTable->GetNombreChampsAExporter() == 0) {
    FFormatTableVide = true;
    auto* e = dynamic_cast<TExport*>(GetTable());
    FViewTable->SetChoixTousSauf(e ? e->ChampsNonExportesParDefaut() : std::vector<String>());
  }
}

void TViewExportBase::EcrireOptions(TProprietes* AProprietes) {
  if (!FViewTable) return;
  TProprietes* noeud = CreerNoeudTable(AProprietes);
  noeud->Affecter(u"DernierFichier", TypeValeurProp(FViewTable->FNomFichier));
  for (int32_t i = 0; i < FViewTable->GetNombreChamps(); ++i) {
    const String chemin = FViewTable->GetNomChampParPosition(i);
    const String cle = EchapperSegmentChemin(chemin);
    // The rank is the position plus one, as LireOptions expects. It is written only for tables
    // that remember the order of their fields.
    if (FViewTable->MemoriserOrdreDesChamps()) noeud->Affecter(cle, TypeValeurProp(int32_t(i + 1)));
    noeud->Affecter(u"Exporter_" + cle, TypeValeurProp(FViewTable->GetPositionExportParNom(chemin) >= 0));
  }
}

// Loads the mapping, the last file name and the repeated groups of the active table. Without saved
// options the mapping is emptied and each group gets its default number of copies.
void TViewImportBase::LireOptions(TProprietes* AProprietes, TCorrespondanceImport* ACorresp) {
  if (!FViewTable) return;
  TProprietes* noeud = NoeudTable(AProprietes);
  if (!noeud) {
    FViewTable->ChargerDefautCategoriesDupliques();
    if (ACorresp) ACorresp->Vider();
    return;
  }
  TypeValeurProp v;
  // Only a text is accepted as the file name; with any other type the current name stays.
  if (noeud->TrouverValeur(u"DernierFichier.Nom", v) && v.TypeProp == TypeTypeProp::tvString)
    FViewTable->FNomFichier = v.EnString();
  if (ACorresp) {
    // The mapping is loaded through the table before the groups, because
    // ChargerCategoriesDupliques needs the duplicated fields to be in the table already.
    FViewTable->FTable->ChargerCorrespondance(ACorresp, noeud);
    if (TProprietes* duplique = SousArbreProprietes(noeud, u"Duplique")) FViewTable->ChargerCategoriesDupliques(duplique);
  }
}

bool TViewImportBase::ExisteOptions(TProprietes* AProprietes) { return NoeudTable(AProprietes) != nullptr; }

void TViewImportBase::EcrireOptions(TProprietes* AProprietes, TCorrespondanceImport* ACorresp) {
  if (!FViewTable) return;
  TProprietes* noeud = CreerNoeudTable(AProprietes);
  // The node is rewritten from nothing, so columns no longer in the mapping do not survive from an
  // earlier save. Without a mapping, only the file name remains.
  noeud->Vider();
  if (ACorresp) {
    ACorresp->Sauvegarder(noeud);
    if (FViewTable->AvecDuplicationCategorie()) {
      TProprietes* duplique = CreerSousArbreProprietes(noeud, u"Duplique");
      duplique->Vider();
      FViewTable->SauvegarderCategoriesDupliques(duplique);
    }
  }
  // The file name is kept as Nom inside a DernierFichier subtree. Anything else found under that
  // name without a Nom is removed before the subtree is created.
  if (!noeud->ProprieteExiste(u"DernierFichier.Nom") && noeud->ProprieteExiste(u"DernierFichier"))
    noeud->Supprimer(u"DernierFichier", false);
  TProprietes* dernier = CreerSousArbreProprietes(noeud, u"DernierFichier");
  dernier->Affecter(u"Nom", TypeValeurProp(FViewTable->FNomFichier));
}

// --- Export target -----------------------------------------------------------

String TViewExportCible::GetExtensionCible() const {
  // The two text targets share one extension, given without a dot, whereas GetFiltreCible gives it
  // with one. Targets not listed have an empty extension and no filter.
  switch (FTypeCible) {
    case TypeCibleExport::tceTexteLongueurFixe:
    case TypeCibleExport::tceTexteAvecSeparateur: return u"txt";
    case TypeCibleExport::tceCSV: return u"csv";
    case TypeCibleExport::tceDBASE: return u"dbf";
    case TypeCibleExport::tceXML: return u"xml";
    default: return String();
  }
}

std::vector<TypeFiltreFichierImport> TViewExportCible::GetFiltreCible() const {
  switch (FTypeCible) {
    case TypeCibleExport::tceTexteLongueurFixe:
    case TypeCibleExport::tceTexteAvecSeparateur: return {{Res(ImportExportRes_RS_FiltreFichierTXT), u".txt", {}}};
    case TypeCibleExport::tceCSV: return {{Res(ImportExportRes_RS_FiltreFichierCSV), u".csv", {}}};
    case TypeCibleExport::tceDBASE: return {{Res(ImportExportRes_RS_FiltreFichierDBF), u".dbf", {}}};
    case TypeCibleExport::tceXML: return {{Res(ImportExportRes_RS_FiltreFichierXML), u".xml", {}}};
    default: return {};
  }
}

void TViewExportCible::LireOptions(TProprietes* AProprietes) {
  const int32_t cible = AProprietes->Get(u"TYPECIBLE", int32_t(1));
  // The number is checked before the cast, so an unknown one does not become an invalid
  // enumeration value: 9 gives delimited text. The encoding below is treated the same way and
  // falls back to TEF_Unicode.
  FTypeCible = cible >= 0 && cible <= 6 ? static_cast<TypeCibleExport>(cible) : TypeCibleExport::tceTexteAvecSeparateur;
  FAvecEntete = AProprietes->Get(u"AVECENTETE", true);
  // The separator is stored as its character code; the default, 9, is the tab.
  FSeparateur = static_cast<char16_t>(AProprietes->Get(u"SEPARATEUR", int32_t(9)));
  const int32_t encodage = AProprietes->Get(u"ENCODAGE", int32_t(1));
  FEncodage = encodage >= 0 && encodage <= 2 ? static_cast<TypeEncodageFichier>(encodage) : TypeEncodageFichier::TEF_Unicode;
}

void TViewExportCible::EcrireOptions(TProprietes* AProprietes) {
  // Enumerations and the separator are written as integers because LireOptions reads them back
  // with integer defaults under the same keys.
  AProprietes->Affecter(u"TYPECIBLE", TypeValeurProp(int32_t(FTypeCible)));
  AProprietes->Affecter(u"AVECENTETE", TypeValeurProp(FAvecEntete));
  AProprietes->Affecter(u"SEPARATEUR", TypeValeurProp(int32_t(FSeparateur)));
  AProprietes->Affecter(u"ENCODAGE", TypeValeurProp(int32_t(FEncodage)));
}

} // namespace Quorlin
