/*
 * Keeps a tree of mixed lines in an in-memory table and drives a selection list from it. A load
 * first saves the fold state of the categories and the identities of the selected lines, then
 * empties the table, lets the subclass add its lines again, prepares sort texts, restores the
 * folds and sorts. Article numbers don't survive a rebuild, so the selection is found again
 * afterwards by identity. The fold state lives twice in a line, as cDeployee and as FEstDeploye,
 * and the methods that change one bring the other into step. FReconstructionDemandee links the
 * sort and refresh hooks to the load: when false, the next load keeps the lines as they are.
 */
#include "ui/listframework/QLContenuSelecBalaise.h"

#include "platform/rtl/Chaine.h"

#include <set>

namespace Quorlin {

using OC = TypeOptionCliquabiliteLigne;

namespace {

// Compares rather than subtracts, since A - B overflows for distant values such as -2147483648 and
// 1.
int32_t ComparerEntiers(int32_t A, int32_t B) { return A < B ? -1 : A > B ? 1 : 0; }

} // namespace

// --- the table --------------------------------------------------------------------------------------

TTableAffBalaise::TTableAffBalaise(TypeMethodeGetTexteChamp AGetTexteChamp,
                                   TypeMethodeSurDeploiementArticle ASurDeploiementArticle,
                                   TypeMethodeRemplirContenuRef ARemplirContenuRef)
    : TTableAff(u"FValeurTri", u"FEstVisible", u"FChampParente", u"FEstDeployable", u"FEstDeploye",
                {u"NumeroRef", u"GenreLigne", u"ComplementRef", u"ChaineComplementRef"}),
      FGetTexteChamp(std::move(AGetTexteChamp)), FSurDeploiementArticle(std::move(ASurDeploiementArticle)),
      FRemplirContenuRef(std::move(ARemplirContenuRef)) {}

// The three resets belong together: a level map kept from the old lines would give new lines
// parents that are gone. The counter goes back to 0, so the first line added gets creation order
// 1.
void TTableAffBalaise::Recommencer() {
  Table().Vider();
  FDernierParNiveau.clear();
  FCompteurCreation = 0;
}

// The order of calls shapes the tree: a parent must be added before its children. Adding a
// shallower line doesn't clear deeper levels, so no level may be skipped. After articles 1 (level
// 0), 2 (level 1) and 3 (level 0), a line at level 2 would hang under 2, not under 3.
uint32_t TTableAffBalaise::AjouterLigne(TypeGenreLigne AGenreLigne, uint32_t ANumeroRef, uint32_t AComplementRef,
                                        TypeIndentation AIndentation, TypeCliquabiliteLigne ACliquabilite,
                                        TypeEtatCoche ACheckInitiale, TypeSelectionLigne ASelection) {
  // A line at level 0 looks for level -1, normally finds nothing and becomes a root with parent 0.
  const auto dernier = FDernierParNiveau.find(AIndentation - 1);
  const uint32_t parent = dernier == FDernierParNiveau.end() ? 0 : dernier->second;
  // Starting from the empty line gives the fields not set below, such as ChaineComplementRef,
  // their blank values.
  TypeContenuLigne ligne = FLigneVide;
  ligne.GenreLigne = AGenreLigne;
  ligne.NumeroRef = ANumeroRef;
  ligne.ComplementRef = AComplementRef;
  ligne.Indentation = AIndentation;
  ligne.Cliquabilite = ACliquabilite;
  ligne.CheckInitiale = ACheckInitiale;
  ligne.Selection = ASelection;
  ligne.FChampParente = parent;
  ligne.FEstDeployable = ACliquabilite.Contient(OC::cCategorie);
  // False just for a category without cDeployee. A line that can't fold counts as unfolded.
  ligne.FEstDeploye = !(ligne.FEstDeployable && !ACliquabilite.Contient(OC::cDeployee));
  ligne.InfosLibres = 0;
  ligne.NbSousNoeudsSelectionnables = 0;
  ligne.FStringTri.clear();
  ligne.FOrdreCreation = ++FCompteurCreation;
  // True until a selectable line is added below; the walk that follows clears it on the ancestors
  // of such a line.
  ligne.FCumulSansEsclave = true;
  const uint32_t numero = Table().Ajouter(ligne);
  FDernierParNiveau[AIndentation] = numero;
  // Tells the whole chain of parents that something selectable lies below. With a category, a
  // subcategory and a selectable element added in that order, the element clears the flag on both.
  // CocheBloquee later relies on it to free the box of a cumulating category.
  if (!ACliquabilite.Contient(OC::cNonSelectionnable)) {
    // A loop of parents ends the walk.
    std::set<uint32_t> vus;
    TypeContenuLigne ancetre;
    // The walk also stops at a root or at a parent that can't be read. It goes on past an ancestor
    // already cleared, and writes just those that change.
    for (uint32_t p = parent; p != 0 && vus.insert(p).second && Table().Lire(p, ancetre); p = ancetre.FChampParente)
      if (ancetre.FCumulSansEsclave) {
        ancetre.FCumulSansEsclave = false;
        Table().Modifier(p, ancetre);
      }
  }
  return numero;
}

uint32_t TTableAffBalaise::AjouterLigneTriee(TypeGenreLigne AGenreLigne, uint32_t ANumeroRef, uint32_t AComplementRef,
                                             TypeIndentation AIndentation, TypeCliquabiliteLigne ACliquabilite,
                                             const String& ATexteTri, TypeEtatCoche ACheckInitiale,
                                             TypeSelectionLigne ASelection) {
  const uint32_t numero =
      AjouterLigne(AGenreLigne, ANumeroRef, AComplementRef, AIndentation, ACliquabilite, ACheckInitiale, ASelection);
  // AjouterLigne stores an empty sort text, so the stored line is read back and completed. If
  // FGetStringTri is set, ChargerLignes later replaces this text.
  TypeContenuLigne ligne;
  if (Table().Lire(numero, ligne)) {
    ligne.FStringTri = ATexteTri;
    Table().Modifier(numero, ligne);
  }
  return numero;
}

// The kind is set before the callback, which may therefore replace it. The text complement is
// cleared after the callback, so a probe carries an empty one whatever the callback wrote there.
void TTableAffBalaise::SetRef(TypeContenuLigne& ALigne, uint32_t ARef) {
  ALigne.NumeroRef = ARef;
  ALigne.GenreLigne = FGenreParDefaut;
  if (FRemplirContenuRef) FRemplirContenuRef(ALigne);
  ALigne.ChaineComplementRef.clear();
}

void TTableAffBalaise::GetTexteCellule(String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne,
                                       int32_t AColonne) {
  // Cleared first, so that a table without a text callback shows an empty cell rather than the
  // caller's previous text.
  ATexte.clear();
  if (FGetTexteChamp) FGetTexteChamp(ATexte, ANumero, ALigne, AColonne);
}

void TTableAffBalaise::SurDeploiementArticle(uint32_t ANumero, const TypeContenuLigne& ALigne, bool ADeploye) {
  TTableAff::SurDeploiementArticle(ANumero, ALigne, ADeploye);
  if (FSurDeploiementArticle) FSurDeploiementArticle(ANumero, ALigne, ADeploye);
}

void TTableAffBalaise::RemplirOptionsCumul(uint32_t ANumero, const TypeContenuLigne& ALigne,
                                           TypeOptionsAffichageCumul& AOptions) {
  (void)ANumero;
  // Levels are passed counted from 1, and the total is never below the line's own level. With
  // levels 0 to 2 in use, a category at indentation 1 passes 2 and 3.
  if (ALigne.A(OC::cCategorie))
    AOptions.InitCumulLigne(ALigne.A(OC::cDeployee), false, ALigne.Indentation + 1,
                            std::max<int32_t>(static_cast<int32_t>(FDernierParNiveau.size()), ALigne.Indentation + 1));
  // cColonneCocheRecuperable cancels the echo towards the children, but not the propagation that
  // cCumulableSiCheck asks for.
  const bool echo = ALigne.A(OC::cEchoSelectionVersFils) && !ALigne.A(OC::cColonneCocheRecuperable);
  AOptions.FPropagerCoche = ALigne.A(OC::cCumulableSiCheck) || echo;
  // Narrower than FPropagerCoche: a line with both cCumulableSiCheck and cEchoSelectionVersFils
  // propagates its check but isn't marked as a cumulated one.
  AOptions.FEstCheckCumul = ALigne.A(OC::cCumulableSiCheck) && !ALigne.A(OC::cEchoSelectionVersFils) &&
                            !ALigne.A(OC::cColonneCocheRecuperable);
  AOptions.FEstSelectionnable = !ALigne.A(OC::cNonSelectionnable);
}

// Column -1 is the pass that settles ties: there, lines equal in content fall back on creation
// order, which differs for each line added since the last reset.
int32_t TTableAffBalaise::ComparerColonne(const TypeContenuLigne& A, const TypeContenuLigne& B, int32_t AColonne) {
  const bool speciale1 = A.GenreLigne == cGenreLigneSpeciale;
  const bool speciale2 = B.GenreLigne == cGenreLigneSpeciale;
  if (speciale1 || speciale2) {
    // On another column a special line compares equal to whatever it meets; its place ahead of
    // ordinary lines comes from column -1.
    if (AColonne != -1) return 0;
    if (speciale1 && speciale2) return ComparerEntiers(A.FOrdreCreation, B.FOrdreCreation);
    return speciale1 ? -1 : 1;
  }
  // FComparaison, when set, replaces the text comparison entirely. The default ignores both case
  // and the column asked for.
  int32_t r = FComparaison ? FComparaison(A, B, AColonne)
                           : ComparerChainesLocale(AnsiLowerCase(A.FStringTri), AnsiLowerCase(B.FStringTri));
  if (r == 0 && AColonne == -1) r = ComparerEntiers(A.FOrdreCreation, B.FOrdreCreation);
  return r;
}

// False for an empty table, but true for a filled one without categories. Invisible categories and
// those with cSansEffetSurToutDeployer don't count against it.
bool TTableAffBalaise::ToutEstDeploye() {
  if (Table().NbArticles() == 0) return false;
  for (const uint32_t n : Table().GetNumeros()) {
    const TypeContenuLigne& l = Table().Donnees(n);
    if (l.A(OC::cCategorie) && !l.A(OC::cSansEffetSurToutDeployer) && EstVisible(n) && !l.A(OC::cDeployee)) return false;
  }
  return true;
}

// Both forms of the fold state are written together, so that ToutEstDeploye, which reads
// cDeployee, agrees with FEstDeploye. Categories with cSansEffetSurToutDeployer keep their state,
// and invisible ones are changed as well.
bool TTableAffBalaise::ToutDeployer(bool AValeur) {
  TypeContenuLigne ligne;
  for (const uint32_t n : Table().GetNumeros()) {
    if (!Table().Lire(n, ligne) || !ligne.A(OC::cCategorie) || ligne.A(OC::cSansEffetSurToutDeployer)) continue;
    if (AValeur)
      ligne.Cliquabilite.Inclure(OC::cDeployee);
    else
      ligne.Cliquabilite.Exclure(OC::cDeployee);
    ligne.FEstDeploye = AValeur;
    Table().Modifier(n, ligne);
  }
  ActualiserAffichage();
  return true;
}

// --- the content --------------------------------------------------------------------------------------

TContenuSelecBalaise::TContenuSelecBalaise()
    : TContenuSelecAff(Nouveau<TTableAffBalaise>(
          [this](String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne) {
            // Goes through the content's virtual method, so the subclass's override answers once
            // the object is built. The callbacks hold this, and so must not be called after the
            // content is destroyed.
            GetTexteChamp(ATexte, ANumero, ALigne, AColonne);
          },
          [this](uint32_t ANumero, const TypeContenuLigne& ALigne, bool ADeploye) {
            SurDeploiementLigne(ANumero, ALigne, ADeploye);
          },
          [this](TypeContenuLigne& ALigne) { RemplirContenuRef(ALigne); })) {
  FLibelleExtraction = [this] { return GetLibelleExtraction(); };
  FLibelleSelection = [this] { return GetLibelleSelection(); };
}

TypeEtatCoche TContenuSelecBalaise::GetEtatSelectionLigne(const TypeContenuLigne& ALigne) {
  if (ALigne.A(OC::cNonSelectionnable)) return TypeEtatCoche::cEtatDecoche;
  switch (ALigne.Selection) {
  case TypeSelectionLigne::cSelectionPlus:
    return TypeEtatCoche::cEtatCoche;
  case TypeSelectionLigne::cSelectionMoins:
    return TypeEtatCoche::cEtatDecoche;
  // No choice is recorded here, so the line's own state comes back unchanged, mixed states
  // included.
  default:
    return ALigne.CheckInitiale;
  }
}

bool TContenuSelecBalaise::LireLigneDeRang(int32_t ARang, TypeContenuLigne& ALigne) {
  return FTable->LireLigneDeRang(ALigne, ARang, {});
}

std::vector<uint32_t> TContenuSelecBalaise::GetArticlesDEtat(bool AEtat) {
  std::vector<uint32_t> articles;
  for (const uint32_t n : FTable->Table().GetNumeros()) {
    const TypeContenuLigne& l = FTable->Table().Donnees(n);
    if (l.A(OC::cElementMasque) || l.A(OC::cNonSelectionnable)) continue;
    // Whatever isn't cEtatDecoche counts as checked, so a line in a mixed state is returned for
    // AEtat true.
    if ((GetEtatSelectionLigne(l) != TypeEtatCoche::cEtatDecoche) == AEtat) articles.push_back(n);
  }
  return articles;
}

void TContenuSelecBalaise::GetReferencesDEtat(TypeEnsemble<uint32_t>& ARefs, TypeGenreLigne AGenre, bool AEtat) {
  // Adds to ARefs without emptying it, so that successive calls can gather several kinds.
  for (const uint32_t n : GetArticlesDEtat(AEtat))
    if (FTable->Table().Donnees(n).GenreLigne == AGenre) ARefs.Ajouter(FTable->Table().Donnees(n).NumeroRef);
}

String TContenuSelecBalaise::CompterReferences(bool ASelectionSeulement) {
  // The same element under two categories counts once.
  std::set<std::pair<TypeGenreLigne, uint32_t>> elements;
  for (const uint32_t n : FTable->Table().GetNumeros()) {
    const TypeContenuLigne& l = FTable->Table().Donnees(n);
    // A category that cumulates its children's checks isn't an element of its own. A selectable
    // category without cCumulableSiCheck is counted.
    if (l.A(OC::cElementMasque) || l.A(OC::cNonSelectionnable) || (l.A(OC::cCategorie) && l.A(OC::cCumulableSiCheck)))
      continue;
    // The same rule as GetEtatSelectionLigne, written out for lines already known to be
    // selectable.
    if (ASelectionSeulement &&
        !(l.Selection == TypeSelectionLigne::cSelectionPlus ||
          (l.Selection == TypeSelectionLigne::cSelectionInitiale && l.CheckInitiale != TypeEtatCoche::cEtatDecoche)))
      continue;
    // The complements are left out of the key: kind 2, reference 7 with complements 0 and 1 counts
    // once, though these are two identities for MemeRefQue.
    elements.insert({l.GenreLigne, l.NumeroRef});
  }
  return ContenuSelecAff::FormaterNombre(static_cast<int64_t>(elements.size()));
}

String TContenuSelecBalaise::GetLibelleExtraction() { return CompterReferences(false); }

String TContenuSelecBalaise::GetLibelleSelection() { return CompterReferences(true); }

// Turns saved identities into current article numbers. One identity can match several lines, for
// instance an element shown under two categories, and the set keeps each number once. An identity
// that matches no line adds nothing.
std::vector<uint32_t> TContenuSelecBalaise::ArticlesDIdentites(const std::vector<TypeInfoSelectionBalaise>& AIdentites) {
  TypeEnsemble<uint32_t> articles;
  TypeContenuLigne sonde = FTable->FLigneVide;
  for (const TypeInfoSelectionBalaise& i : AIdentites) {
    sonde.NumeroRef = i.NumeroRef;
    sonde.GenreLigne = i.GenreLigne;
    sonde.ComplementRef = i.ComplementRef;
    sonde.ChaineComplementRef = i.ChaineComplementRef;
    const std::vector<uint32_t> trouves = FTable->GetArticlesDeRef(sonde);
    articles.AjouterTableau(std::span<const uint32_t>(trouves));
  }
  return articles.VersTableau();
}

void TContenuSelecBalaise::ChargerLignes(TListeSelec* AListe, bool AConserverSelection) {
  // A cleared flag skips one load and is set again at once, so the load after that rebuilds
  // normally.
  if (!FReconstructionDemandee) {
    FReconstructionDemandee = true;
    return;
  }
  TTableAffBalaise& table = *GetTableAffBalaise();
  TXiTableAffListeSelec<TypeContenuLigne>& xi = table.Table();
  // Called while the old lines are still in the table, so the subclass can read them before they
  // go.
  AvantCreationLignes(AListe, AConserverSelection);
  // An empty table has nothing to keep, so a first load takes the selection given by the new lines
  // even when asked to preserve one.
  FConserverSurReconstruction = AConserverSelection && xi.NbArticles() > 0;
  FLignesSelectionnees.clear();
  FLignesDeselectionnees.clear();
  if (!FConserverSurReconstruction) {
    FSelectionnes.Vider();
    FDeselectionnes.Vider();
  }
  auto identite = [](const TypeContenuLigne& l) {
    return TypeInfoSelectionBalaise{l.NumeroRef, l.GenreLigne, l.ComplementRef, l.ChaineComplementRef};
  };
  // Whole copies, because the table is emptied before they are compared with the new categories.
  std::vector<TypeContenuLigne> deployees, repliees;
  for (const uint32_t n : xi.GetNumeros()) {
    const TypeContenuLigne& l = xi.Donnees(n);
    if (l.A(OC::cCategorie)) (l.A(OC::cDeployee) ? deployees : repliees).push_back(l);
    // FSelectionnes holds article numbers, which mean nothing after the rebuild, so the identity
    // is saved while the number can still be resolved.
    if (FSelectionnes.Contient(n))
      FLignesSelectionnees.push_back(identite(l));
    else if (FDeselectionnes.Contient(n))
      FLignesDeselectionnees.push_back(identite(l));
  }
  // Must come after the saving above and before CreerLignes, which counts on an empty table and
  // level map.
  table.Recommencer();
  CreerLignes();
  ApresChangementEtat(AListe);

  if (table.FGetStringTri) {
    static const char16_t cRangs[] = u"01589";
    TypeContenuLigne ligne;
    for (const uint32_t n : xi.GetNumeros()) {
      xi.Lire(n, ligne);
      // A proposal: special lines start at rank 0 and others at 2, and the callback may change the
      // rank through its reference.
      uint8_t rang = ligne.GenreLigne == cGenreLigneSpeciale ? 0 : 2;
      // Called in its own statement, because the rank it may change is read just after to choose
      // the prefix.
      const String texte = table.FGetStringTri(ligne, rang);
      // One leading character makes the rank weigh before the text: rank 2 with "abc" gives
      // "5abc". A rank above 4 is brought down to 4.
      ligne.FStringTri = String(1, cRangs[std::min<uint8_t>(rang, 4)]) + texte;
      xi.Modifier(n, ligne);
    }
  }

  // The categories that hold an element selected before come unfolded.
  TypeEnsemble<uint32_t> ancetres;
  // Lists with checks skip this. The ancestors found serve further down, and just when the
  // previous state is being kept.
  if (!ContenuSelecAff::AvecCheck(AListe)) {
    const TypeEnsemble<uint32_t> selectionnes = ArticlesDeReferences(FRefsSelectionnees);
    for (const uint32_t n : selectionnes) {
      // A new set for each selected line, since two lines may share ancestors and a shared one
      // would cut the second walk short.
      std::set<uint32_t> vus;
      for (uint32_t p = xi.Donnees(n).FChampParente; p != 0 && vus.insert(p).second && xi.ArticleExiste(p);
           p = xi.Donnees(p).FChampParente)
        ancetres.Ajouter(p);
    }
  }

  TypeEnsemble<uint32_t> collectes;
  TypeContenuLigne ligne;
  for (const uint32_t n : xi.GetNumeros()) {
    xi.Lire(n, ligne);
    // Done before the category filter, so that plain element lines are gathered too.
    if (ligne.Selection == TypeSelectionLigne::cSelectionPlus) collectes.Ajouter(n);
    if (!ligne.A(OC::cCategorie)) continue;
    if (FConserverSurReconstruction) {
      // Applies to categories that weren't there before; the saved states below take precedence.
      bool deploye = ligne.A(OC::cDeployee) || ancetres.Contient(n);
      auto meme = [&](const TypeContenuLigne& l) { return l.MemeRefQue(ligne); };
      // The user's folding wins: a category folded before the rebuild stays folded even if it
      // holds a selected element. If the same identity was saved both ways, unfolded wins.
      if (std::any_of(deployees.begin(), deployees.end(), meme))
        deploye = true;
      else if (std::any_of(repliees.begin(), repliees.end(), meme))
        deploye = false;
      ligne.FEstDeploye = deploye;
      if (deploye)
        ligne.Cliquabilite.Inclure(OC::cDeployee);
      else
        ligne.Cliquabilite.Exclure(OC::cDeployee);
    }
    ligne.NbSousNoeudsSelectionnables = 0;
    for (const uint32_t d : table.GetListeFils(n, false)) {
      const TypeContenuLigne& ld = xi.Donnees(d);
      if (ld.A(OC::cElementMasque) || ld.A(OC::cNonSelectionnable) || ld.A(OC::cEchoSelectionVersFils)) continue;
      ++ligne.NbSousNoeudsSelectionnables;
      // Ends as the kind of the last child counted, which SetRef then gives to its probes. With no
      // child counted, the earlier value stays.
      table.FGenreParDefaut = ld.GenreLigne;
    }
    xi.Modifier(n, ligne);
  }
  Trier(AListe, AListe ? AListe->FColonneTri1 : -1, AListe ? AListe->FColonneTri2 : -1);
  table.ActualiserAffichage();
  // On a fresh load the lines created with cSelectionPlus become the selection. On a preserving
  // load RestaurerSelection fills it instead.
  if (!FConserverSurReconstruction && !collectes.EstVide()) FSelectionnes = collectes;
  // Trier may have cleared the flag a few lines above. Without this, the next load would be
  // skipped.
  FReconstructionDemandee = true;
}

// Must run after ChargerLignes, which saves the identities and sets the flag tested here. Both
// sets are emptied before being refilled, because they still hold numbers from the old table.
void TContenuSelecBalaise::RestaurerSelection() {
  if (!FConserverSurReconstruction) return;
  const std::vector<uint32_t> s = ArticlesDIdentites(FLignesSelectionnees);
  const std::vector<uint32_t> d = ArticlesDIdentites(FLignesDeselectionnees);
  FSelectionnes.Vider();
  FSelectionnes.AjouterTableau(std::span<const uint32_t>(s));
  FDeselectionnes.Vider();
  FDeselectionnes.AjouterTableau(std::span<const uint32_t>(d));
}

TypeEtatCoche TContenuSelecBalaise::GetEtatCocheLigne(TListeSelec* AListe, uint32_t ANumero,
                                                      const TypeContenuLigne& ALigne) {
  // A cumulating category takes its state from GetEtatCumul. For other lines this is the state
  // before the user's choice: Selection isn't looked at, and SurChangementSelection depends on
  // that to detect a change.
  if (ALigne.A(OC::cNonSelectionnable) && ALigne.A(OC::cCumulableSiCheck)) return GetEtatCumul(AListe, ANumero, true);
  return ALigne.CheckInitiale;
}

bool TContenuSelecBalaise::SurChangementSelection(TListeSelec* AListe, bool AAjout, bool ADirect,
                                                  std::vector<int32_t>& ASelectionnes,
                                                  std::vector<int32_t>& ADeselectionnes) {
  using E = TypeEtatCoche;
  // The base runs first, so that the effective states read below include the change.
  const bool r = TContenuSelecAff::SurChangementSelection(AListe, AAjout, ADirect, ASelectionnes, ADeselectionnes);
  TXiTableAffListeSelec<TypeContenuLigne>& xi = FTable->Table();
  TypeContenuLigne ligne;
  for (const uint32_t n : xi.GetNumeros()) {
    xi.Lire(n, ligne);
    const E c = GetEtatEffectif(AListe, n, ligne);
    const E d = GetEtatCocheLigne(AListe, n, ligne);
    TypeSelectionLigne s = ligne.Selection;
    // Back at its starting state, a line records no choice. One unchecked at first becomes
    // cSelectionPlus when checked, and cSelectionInitiale when unchecked again.
    if (c == d)
      s = TypeSelectionLigne::cSelectionInitiale;
    else if (!ligne.A(OC::cNonSelectionnable)) {
      // The pseudo states are sorted with the plain state they lean to. Another state, such as a
      // true mix, counts as a move away from the start: cSelectionPlus from unchecked, otherwise
      // cSelectionMoins.
      if (c == E::cEtatDecoche || c == E::cEtatPseudoMixte)
        s = TypeSelectionLigne::cSelectionMoins;
      else if (c == E::cEtatCoche || c == E::cEtatPseudoCoche)
        s = TypeSelectionLigne::cSelectionPlus;
      else
        s = d == E::cEtatDecoche ? TypeSelectionLigne::cSelectionPlus : TypeSelectionLigne::cSelectionMoins;
    }
    if (s != ligne.Selection) {
      ligne.Selection = s;
      xi.Modifier(n, ligne);
    }
  }
  // Comes after the loop, so that the hook sees the choices of the whole table up to date.
  ApresChangementEtat(AListe);
  return r;
}

bool TContenuSelecBalaise::EstElementSelectionnable(const TypeContenuLigne& ALigne) {
  return !((ALigne.A(OC::cNonSelectionnable) && !ALigne.A(OC::cCumulableSiCheck)) ||
           ALigne.A(OC::cSelectionImposee) || ALigne.A(OC::cNonMultiSelectionnable));
}

bool TContenuSelecBalaise::ParticipeCocheGlobale(const TypeContenuLigne& ALigne) {
  // A special line stays out of the global check unless cSpecialeNonExclusive lets it in.
  if (ALigne.GenreLigne == cGenreLigneSpeciale && !ALigne.A(OC::cSpecialeNonExclusive)) return false;
  return !ALigne.A(OC::cNonSelectionnable) && !ALigne.A(OC::cElementMasque);
}

bool TContenuSelecBalaise::EstCochable(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne,
                                       int32_t AColonne) {
  const bool check = ContenuSelecAff::AvecCheck(AListe);
  TypeCliquabiliteLigne options = ALigne.Cliquabilite;
  // An imposed selection matters just where there are checks; without them the line can be picked
  // like another.
  if (!check) options.Exclure(OC::cSelectionImposee);
  // A cumulating category can be clicked for its box, so it passes when the list has checks and is
  // refused otherwise.
  if (options.Contient(OC::cNonSelectionnable) && !(options.Contient(OC::cCumulableSiCheck) && check)) return false;
  if (options.Contient(OC::cSelectionImposee)) return false;
  if (options.Contient(OC::cNonMultiSelectionnable) && check) return false;
  return TContenuSelecAff::EstCochable(AListe, ANumero, ALigne, AColonne);
}

bool TContenuSelecBalaise::AvecCoche(int32_t AElement) {
  TypeContenuLigne ligne;
  if (!FTable->LireLigneDeRang(ligne, AElement, {})) return true;
  // An imposed line keeps its box although CocheBloquee blocks it: the user sees the check but
  // can't change it.
  if (ligne.A(OC::cSelectionImposee)) return true;
  return !(ligne.A(OC::cNonSelectionnable) && CocheBloquee(AElement));
}

bool TContenuSelecBalaise::CocheBloquee(int32_t AElement) {
  TypeContenuLigne ligne;
  if (!FTable->LireLigneDeRang(ligne, AElement, {})) return false;
  // A cumulating category is blocked while nothing selectable lies below it, and AvecCoche then
  // shows no box for it.
  if (ligne.A(OC::cNonSelectionnable)) return !(ligne.A(OC::cCumulableSiCheck) && !ligne.FCumulSansEsclave);
  return ligne.A(OC::cSelectionImposee) || ligne.A(OC::cNonMultiSelectionnable);
}

bool TContenuSelecBalaise::EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement) {
  (void)ACol;
  if (AListe && AListe->EstLigneCreation(AElement)) return false;
  TypeContenuLigne ligne;
  FTable->LireLigneDeRang(ligne, AElement, {});
  return ligne.A(OC::cNonSelectionnable);
}

void TContenuSelecBalaise::SurEtatValidation(TListeSelec* AListe, TypeEtatValidation AEtat) {
  TContenuSelecAff::SurEtatValidation(AListe, AEtat);
  // In a list with neither checks nor multiple selection, a validated pick isn't kept as a
  // recorded choice: cSelectionPlus returns to cSelectionInitiale, while cSelectionMoins is left
  // alone.
  if (AEtat != TypeEtatValidation::cValidationOk || !AListe || AListe->AvecCheck() ||
      AListe->AOption(TypeOptionListeSelec::cSelecAvecMultiSelection))
    return;
  TXiTableAffListeSelec<TypeContenuLigne>& xi = FTable->Table();
  TypeContenuLigne ligne;
  for (const uint32_t n : xi.GetNumeros()) {
    xi.Lire(n, ligne);
    if (ligne.Selection != TypeSelectionLigne::cSelectionPlus) continue;
    ligne.Selection = TypeSelectionLigne::cSelectionInitiale;
    xi.Modifier(n, ligne);
  }
}

void TContenuSelecBalaise::SurDeploiement(TListeSelec* AListe, int32_t ALigne, bool ADeploye) {
  TContenuSelecAff::SurDeploiement(AListe, ALigne, ADeploye);
  TXiTableAffListeSelec<TypeContenuLigne>& xi = FTable->Table();
  TypeContenuLigne ligne;
  for (const uint32_t n : xi.GetNumeros()) {
    xi.Lire(n, ligne);
    // FEstDeploye leads here and cDeployee follows, because a rebuild reads cDeployee to remember
    // the folds. Lines that aren't categories start with FEstDeploye true and so gain cDeployee as
    // well, which is why its readers test cCategorie first.
    if (ligne.A(OC::cDeployee) == ligne.FEstDeploye) continue;
    if (ligne.FEstDeploye)
      ligne.Cliquabilite.Inclure(OC::cDeployee);
    else
      ligne.Cliquabilite.Exclure(OC::cDeployee);
    xi.Modifier(n, ligne);
  }
}

void TContenuSelecBalaise::SurListePrete(TListeSelec* AListe) {
  TContenuSelecAff::SurListePrete(AListe);
  FReconstructionDemandee = true;
}

void TContenuSelecBalaise::ApresChangementTri(TListeSelec* AListe) {
  TContenuSelecAff::ApresChangementTri(AListe);
  // Set before the refresh, in case the sort cleared it, so that a load started by Actualiser
  // creates the lines again.
  FReconstructionDemandee = true;
  if (AListe) AListe->Actualiser(true);
}

void TContenuSelecBalaise::Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) {
  // Once the list is set up, a sort works on the lines already there, so the next load is told to
  // keep them. A null list leaves the flag alone.
  if (AListe && AListe->MiseEnPlaceFaite()) FReconstructionDemandee = false;
  TContenuSelecAff::Trier(AListe, AColonneTri1, AColonneTri2);
}

void TContenuSelecBalaise::SurBoutonDeploiement(TListeSelec* AListe, bool AEnfonce) {
  (void)AEnfonce;
  // Must precede Actualiser: the refresh then keeps the lines with their current fold flags
  // instead of creating them again.
  FReconstructionDemandee = false;
  if (AListe) AListe->Actualiser(true);
}

bool TContenuSelecBalaise::EstElementRecherchable(TListeSelec* AListe, int32_t AElement) {
  (void)AListe;
  TypeContenuLigne ligne;
  // Leaves out unfolded categories. A folded one can still be found, as can a rank whose line
  // can't be read.
  return !(FTable->LireLigneDeRang(ligne, AElement, {}) && ligne.A(OC::cCategorie) && ligne.A(OC::cDeployee));
}

void TContenuSelecBalaise::SurElementTrouve(TListeSelec* AListe, int32_t AElement) {
  TContenuSelecAff::SurElementTrouve(AListe, AElement);
  // Unfolds the categories so that the found line isn't hidden under a folded one; those with
  // cSansEffetSurToutDeployer stay as they are.
  GetTableAffBalaise()->ToutDeployer(true);
}

} // namespace Quorlin
