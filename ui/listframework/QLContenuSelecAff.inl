// Definitions of TContenuSelecAff<T>, included by its header.
#pragma once

namespace Quorlin {

template <class T>
TContenuSelecAff<T>::TContenuSelecAff(TTableAff<T>* ATable, TMethodeSaisieCustom<T> ASaisieCustom)
    : FTable(ATable), FEditeur(std::make_unique<TEditeurSelecXi<T>>(this, std::move(ASaisieCustom))) {
  FLibelleExtraction = [this] { return GetTexteNombreReferences(); };
  FLibelleSelection = [this] { return GetTexteNombreSelection(); };
}

template <class T> TContenuSelecAff<T>::~TContenuSelecAff() {
  delete FTable;
  FEditeur.reset();
}

// --- selection for owners --------------------------------------------------------------------------

template <class T> String TContenuSelecAff<T>::GetTexteNombreSelection() {
  TypeEnsemble<uint32_t> refs;
  for (const uint32_t n : FCochesOuMixtesNaturels)
    if (!FDeselectionnes.Contient(n))
      if (const T* l = FTable->Table().DonneesSiExiste(n)) refs.Ajouter(FTable->GetRef(*l));
  for (const uint32_t n : FSelectionnes)
    if (const T* l = FTable->Table().DonneesSiExiste(n))
      if (!EstCumulAvecCoche(n, *l))
        if (const uint32_t r = FTable->GetRef(*l)) refs.Ajouter(r);
  return ContenuSelecAff::FormaterNombre(refs.Nombre());
}

template <class T> std::vector<uint32_t> TContenuSelecAff<T>::GetReferencesSelectionnees() {
  TypeEnsemble<uint32_t> effectifs = FSelectionnes;
  effectifs.AjouterEnsemble(FCochesOuMixtesNaturels);
  TypeEnsemble<uint32_t> refs;
  for (const uint32_t n : effectifs)
    if (!FDeselectionnes.Contient(n))
      if (const T* l = FTable->Table().DonneesSiExiste(n)) refs.Ajouter(FTable->GetRef(*l));
  return refs.VersTableau();
}

template <class T> uint32_t TContenuSelecAff<T>::GetPremiereRefSelectionnee() {
  TIndexComparaison_* index = FTable->GetIndexValeurTri();
  if (!index) return 0;
  for (const uint32_t n : index->GetNumeros()) {
    if (FDeselectionnes.Contient(n) || !(FSelectionnes.Contient(n) || FCochesOuMixtesNaturels.Contient(n))) continue;
    if (const T* l = FTable->Table().DonneesSiExiste(n)) return FTable->GetRef(*l);
  }
  return 0;
}

template <class T>
void TContenuSelecAff<T>::SetArticlesSelectionnes(TListeSelec* AListe, std::span<const uint32_t> AArticles) {
  const TypeEnsemble<uint32_t> rejetes = FTable->GetArticlesFiltres();
  TypeEnsemble<uint32_t> donnes;
  for (const uint32_t n : AArticles)
    if (!rejetes.Contient(n)) donnes.Ajouter(n);
  FSelectionnes.Vider();
  FDeselectionnes.Vider();
  if (ContenuSelecAff::AvecCheck(AListe)) {
    T ligne;
    for (const uint32_t n : FTable->Table().GetNumeros()) {
      Lire(n, ligne);
      if (donnes.Contient(n)) {
        if (!EstParentPropageant(n, ligne)) FSelectionnes.Ajouter(n);
      } else if (GetEtatCocheLigne(AListe, n, ligne) != TypeEtatCoche::cEtatDecoche && !EstCumulAvecCoche(n, ligne)) {
        FDeselectionnes.Ajouter(n);
      }
    }
  } else {
    FSelectionnes = donnes;
  }
  MemoriserReferences();
  if (AListe) {
    const std::vector<int32_t> rangs = Rangs(FSelectionnes);
    AListe->SetElementsSelectionnes(rangs);
  }
}

template <class T>
TypeEtatCoche TContenuSelecAff<T>::GetEtatEffectif(TListeSelec* AListe, uint32_t ANumero, const T& ALigne) {
  if (EstElementSelectionnable(ALigne)) {
    if (FSelectionnes.Contient(ANumero)) return TypeEtatCoche::cEtatCoche;
    if (FDeselectionnes.Contient(ANumero)) return TypeEtatCoche::cEtatDecoche;
  }
  return GetEtatCocheLigne(AListe, ANumero, ALigne);
}

// --- check states -----------------------------------------------------------------------------------

template <class T>
TypeEtatCoche TContenuSelecAff<T>::GetEtatNaturel(TListeSelec* AListe, const T& ALigne, uint32_t ANumero,
                                                  bool AEtatsLignes) {
  if (EstCumulAvecCoche(ANumero, ALigne)) return GetEtatCumul(AListe, ANumero, AEtatsLignes);
  return GetEtatCocheLigne(AListe, ANumero, ALigne);
}

template <class T> TypeEtatCoche TContenuSelecAff<T>::GetEtatLigne(TListeSelec* AListe, uint32_t ANumero, const T& ALigne) {
  if (EstElementSelectionnable(ALigne)) {
    if (FSelectionnes.Contient(ANumero)) return TypeEtatCoche::cEtatCoche;
    if (FDeselectionnes.Contient(ANumero)) return TypeEtatCoche::cEtatDecoche;
  }
  return GetEtatNaturel(AListe, ALigne, ANumero, false);
}

template <class T> std::vector<uint32_t> TContenuSelecAff<T>::DescendantsConcernes(TListeSelec* AListe, uint32_t ANumeroPere) {
  std::vector<uint32_t> descendants = FTable->GetListeFils(ANumeroPere, false);
  if (descendants.empty() || !FTable->EstDeployeArticle(ANumeroPere) || !ContenuSelecAff::RechercheEnCours(AListe))
    return descendants;
  const std::vector<int32_t> visibles =
      AListe->FiltrerElementsVisibles(FTable->GetRangsDArticles(std::span<const uint32_t>(descendants)));
  if (visibles.empty()) return descendants;
  return FTable->GetRangsDeNumeros(std::span<const int32_t>(visibles)).VersTableau();
}

template <class T>
TypeEtatCoche TContenuSelecAff<T>::GetEtatCumul(TListeSelec* AListe, uint32_t ANumeroPere, bool AEtatsLignes) {
  uint32_t masque = 0;
  T ligne;
  for (const uint32_t d : DescendantsConcernes(AListe, ANumeroPere)) {
    if (!Lire(d, ligne) || !FTable->EstVisibleLigne(ligne)) continue;
    const TypeEtatCoche s = AEtatsLignes ? GetEtatCocheLigne(AListe, d, ligne) : GetEtatLigne(AListe, d, ligne);
    if (s != TypeEtatCoche::cEtatCoche && !EstCochable(AListe, d, ligne, -1)) continue;
    masque |= 1u << static_cast<uint32_t>(s);
  }
  if (masque == 0 || masque == 1) return TypeEtatCoche::cEtatDecoche;
  const uint32_t coches =
      (1u << static_cast<uint32_t>(TypeEtatCoche::cEtatCoche)) | (1u << static_cast<uint32_t>(TypeEtatCoche::cEtatPseudoCoche));
  return (masque & ~coches) ? TypeEtatCoche::cEtatPseudoMixte : TypeEtatCoche::cEtatPseudoCoche;
}

template <class T> TypeEtatCoche TContenuSelecAff<T>::GetEtatCoche(TListeSelec* AListe, int32_t AElement) {
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  T ligne;
  if (n == 0 || !Lire(n, ligne)) return TypeEtatCoche::cEtatDecoche;
  if (EstCumulAvecCoche(n, ligne)) return GetEtatCumul(AListe, n, false);
  return GetEtatCocheLigne(AListe, n, ligne);
}

template <class T>
bool TContenuSelecAff<T>::EstCochable(TListeSelec* AListe, uint32_t ANumero, const T& ALigne, int32_t AColonne) {
  if (EstParentPropageant(ANumero, ALigne) && ContenuSelecAff::AvecCheck(AListe) &&
      (!ContenuSelecAff::ColonneCheckSeparee(AListe) || AColonne == -1))
    return true;
  return FTable->AvecFiltre() ? FTable->EstFiltree(ALigne) : true;
}

// --- filling --------------------------------------------------------------------------------------

template <class T>
bool TContenuSelecAff<T>::Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes,
                                  std::vector<int32_t>& ADeselectionnes, int32_t& ANombre, bool AConserverSelection) {
  ChargerLignes(AListe, AConserverSelection);
  FCochesOuMixtesNaturels.Vider();
  FCochesNaturels.Vider();
  if (!AConserverSelection) {
    AppliquerSelectionInitiale(AListe);
    FRefsDeselectionnees.clear();
    FRefsSelectionnees = FSelectionInitiale.VersTableau();
  }
  if (FReselectionPendante || FTable->GetRechargee()) {
    RestaurerSelection();
    FReselectionPendante = false;
    FTable->SetRechargee(false);
  }
  FReferencesComptees.Vider();
  const bool check = ContenuSelecAff::AvecCheck(AListe);
  const int32_t c1 = AListe ? AListe->FColonneTri1 : -1;
  const int32_t c2 = AListe ? AListe->FColonneTri2 : -1;
  T ligne;
  for (const uint32_t n : FTable->Table().GetNumeros()) {
    Lire(n, ligne);
    if (FTable->CalculerValeursTri(c1, c2, ligne)) FTable->Table().Modifier(n, ligne);
    const TypeOptionsAffichageCumul options = Options(n, ligne);
    if (FComptage && !options.FEstUnCumul && FTable->EstVisibleLigne(ligne))
      if (const uint32_t r = FTable->GetRef(ligne)) FReferencesComptees.Ajouter(r);
    if (check && !(options.FEstUnCumul && options.FEstCheckCumul)) {
      const TypeEtatCoche e = GetEtatNaturel(AListe, ligne, n, true);
      if (e == TypeEtatCoche::cEtatCoche || e == TypeEtatCoche::cEtatMixte) FCochesOuMixtesNaturels.Ajouter(n);
      if (e == TypeEtatCoche::cEtatCoche) FCochesNaturels.Ajouter(n);
    }
  }
  FTable->ActualiserAffichage();
  FTable->FEdites.Vider();
  ANombre = FTable->NombreRangs();
  ASelectionnes = Rangs(FSelectionnes);
  ADeselectionnes = Rangs(FDeselectionnes);
  return false;
}

template <class T> void TContenuSelecAff<T>::RestaurerSelection() {
  FDeselectionnes = ArticlesDeReferences(FRefsDeselectionnees);
  FSelectionnes = ArticlesDeReferences(FRefsSelectionnees);
}

template <class T> void TContenuSelecAff<T>::AppliquerSelectionInitiale(TListeSelec* AListe) {
  FDeselectionnes.Vider();
  const std::vector<uint32_t> refs = FSelectionInitiale.VersTableau();
  FSelectionnes = ArticlesDeReferences(refs);
  if (ContenuSelecAff::AvecCheck(AListe)) {
    FCochesOuMixtesNaturels = FSelectionnes;
    FCochesNaturels = FSelectionnes;
  }
}

template <class T> std::vector<uint32_t> TContenuSelecAff<T>::ReferencesDArticles(const TypeEnsemble<uint32_t>& AArticles) {
  TypeEnsemble<uint32_t> refs;
  for (const uint32_t n : AArticles)
    if (const T* l = FTable->Table().DonneesSiExiste(n)) refs.Ajouter(FTable->GetRef(*l));
  return refs.VersTableau();
}

template <class T> TypeEnsemble<uint32_t> TContenuSelecAff<T>::ArticlesDeReferences(std::span<const uint32_t> ARefs) {
  TypeEnsemble<uint32_t> articles;
  T sonde = FTable->FLigneVide;
  for (const uint32_t r : ARefs) {
    FTable->SetRef(sonde, r);
    const std::vector<uint32_t> trouves = FTable->GetArticlesDeRef(sonde);
    articles.AjouterTableau(std::span<const uint32_t>(trouves));
  }
  return articles;
}

// --- merging the list's selection ------------------------------------------------------------------

template <class T>
void TContenuSelecAff<T>::FusionnerSelection(bool AModeCheck, bool AAjout, bool ADirect,
                                             TypeEnsemble<uint32_t>& AEnsemble, const TypeEnsemble<uint32_t>& ANouveau) {
  TypeEnsemble<uint32_t> nouveau = ANouveau;
  const std::vector<uint32_t> courants = AEnsemble.VersTableau();
  for (const uint32_t x : courants) {
    if (!Existe(x)) {
      AEnsemble.Retirer(x);
      continue;
    }
    const std::vector<uint32_t> memes = ArticlesMemeRef(x);
    // A group of lines sharing a reference stays whole: one left out takes
    // the others with it.
    if (!AModeCheck && !AAjout &&
        std::any_of(memes.begin(), memes.end(), [&](uint32_t m) { return !nouveau.Contient(m); }))
      for (const uint32_t m : memes) nouveau.Retirer(m);
    // Rows hidden by a collapse keep their selection.
    if (FTable->EstVisible(x) || !ADirect)
      for (const uint32_t m : memes) AEnsemble.Retirer(m);
  }
  const std::vector<uint32_t> etendus =
      FTable->GetArticlesMemeRef(std::span<const uint32_t>(nouveau.begin(), nouveau.end()));
  AEnsemble.AjouterEnsemble(nouveau);
  AEnsemble.AjouterTableau(std::span<const uint32_t>(etendus));
}

template <class T>
bool TContenuSelecAff<T>::SurChangementSelection(TListeSelec* AListe, bool AAjout, bool ADirect,
                                                 std::vector<int32_t>& ASelectionnes,
                                                 std::vector<int32_t>& ADeselectionnes) {
  const TypeEnsemble<uint32_t> rejetesAvant = FTable->GetArticlesFiltres();
  const TypeEnsemble<uint32_t> s1 = FTable->GetRangsDeNumeros(std::span<const int32_t>(ASelectionnes));
  const TypeEnsemble<uint32_t> s2 = FTable->GetRangsDeNumeros(std::span<const int32_t>(ADeselectionnes));
  const bool check = ContenuSelecAff::AvecCheck(AListe);
  FusionnerSelection(check, AAjout, ADirect, FSelectionnes, s1);
  FusionnerSelection(check, AAjout, ADirect, FDeselectionnes, s2);
  ApresFusionSelection(AListe);
  const bool r = !check && (FSelectionnes.Nombre() != s1.Nombre() || FDeselectionnes.Nombre() != s2.Nombre());
  if (!r && AListe) {
    const TypeEnsemble<uint32_t> rejetes = FTable->GetArticlesFiltres();
    if (rejetes.Nombre() != rejetesAvant.Nombre() ||
        !std::equal(rejetes.begin(), rejetes.end(), rejetesAvant.begin()))
      AListe->InvaliderListe();
  }
  MemoriserReferences();
  ASelectionnes = Rangs(FSelectionnes);
  ADeselectionnes = Rangs(FDeselectionnes);
  return r;
}

// --- selecting one row ------------------------------------------------------------------------------

template <class T>
void TContenuSelecAff<T>::AutoriserSelection(TListeSelec* AListe, int32_t AElement, int32_t ACol, bool& AAutorise) {
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  T ligne;
  if (n == 0 || !Lire(n, ligne)) return;
  if (AAutorise && ContenuSelecAff::AvecCheck(AListe) && (!ContenuSelecAff::ColonneCheckSeparee(AListe) || ACol == -1)) {
    if (FTable->GetIndexParPere() && EstParentPropageant(n, ligne)) {
      const TypeEtatCoche etat = GetEtatLigne(AListe, n, ligne);
      const bool cumul = EstCumulAvecCoche(n, ligne);
      const TypeEtatCoche cible = ContenuSelecAff::EtatCibleCumul(etat, cumul);
      AAutorise = CocherDescendants(AListe, n, cible, 1);
    } else {
      const uint32_t parent = FTable->GetRefParent(&ligne);
      T lp;
      if (parent != 0 && Lire(parent, lp) && !EstCumulAvecCoche(parent, lp) && EstParentPropageant(parent, lp) &&
          GetEtatLigne(AListe, parent, lp) == TypeEtatCoche::cEtatCoche &&
          GetEtatLigne(AListe, n, ligne) == TypeEtatCoche::cEtatCoche)
        SetEtatArticle(AListe, parent, TypeEtatCoche::cEtatDecoche, 0);
    }
  }
  TContenuSelec::AutoriserSelection(AListe, AElement, ACol, AAutorise);
}

template <class T>
bool TContenuSelecAff<T>::CocherDescendants(TListeSelec* AListe, uint32_t ANumeroPere, TypeEtatCoche AEtat,
                                            int32_t AMode) {
  T ligne;
  if (!Lire(ANumeroPere, ligne) || !FTable->GetIndexParPere() || !Options(ANumeroPere, ligne).FPropagerCoche)
    return true;
  const std::vector<uint32_t> descendants = DescendantsConcernes(AListe, ANumeroPere);
  if (descendants.empty()) return true;
  if (!EstCumulAvecCoche(ANumeroPere, ligne)) SetEtatArticle(AListe, ANumeroPere, AEtat, 1);
  T ld;
  for (const uint32_t d : descendants) {
    if (!Lire(d, ld)) continue;
    if (EstParentPropageant(d, ld)) {
      CocherDescendants(AListe, d, AEtat, 2);
      continue;
    }
    if (AEtat == TypeEtatCoche::cEtatMixte && GetEtatLigne(AListe, d, ld) != TypeEtatCoche::cEtatDecoche) continue;
    if (FTable->EstVisibleLigne(ld)) SetEtatArticle(AListe, d, AEtat, 2);
  }
  if (AMode == 1 && AListe)
    AListe->MettreAJourApresSelection(-1, AEtat == TypeEtatCoche::cEtatCoche || AEtat == TypeEtatCoche::cEtatMixte);
  return false;
}

template <class T>
void TContenuSelecAff<T>::SetEtatArticle(TListeSelec* AListe, uint32_t ANumero, TypeEtatCoche AEtat, int32_t AMode) {
  using E = TypeEtatCoche;
  T ligne;
  for (const uint32_t a : ArticlesMemeRef(ANumero)) {
    if (!Lire(a, ligne) || !EstElementSelectionnable(ligne) || !EstCochable(AListe, a, ligne, -1)) continue;
    const E naturel = GetEtatNaturel(AListe, ligne, a, true);
    const E courant = GetEtatLigne(AListe, a, ligne);
    const bool besoin = AEtat == E::cEtatMixte ? courant != naturel : AEtat != courant;
    const int32_t rang = FTable->GetRangDArticle(a);
    if (besoin && rang >= 0) {
      AppliquerExclusivite(AListe, a, AEtat);
      if (AListe) AListe->SetEtatElement(rang, ContenuSelecAff::EtatElement(AEtat), AMode, false);
    }
    FSelectionnes.Retirer(a);
    FDeselectionnes.Retirer(a);
    if (AEtat == E::cEtatDecoche && naturel != E::cEtatDecoche) FDeselectionnes.Ajouter(a);
    if (AEtat == E::cEtatCoche) {
      if (rang < 0) AppliquerExclusivite(AListe, a, AEtat);
      if (naturel != E::cEtatCoche) FSelectionnes.Ajouter(a);
    }
    ApresChangementEtat(AListe);
  }
}

template <class T>
void TContenuSelecAff<T>::AppliquerExclusivite(TListeSelec* AListe, uint32_t ANumero, TypeEtatCoche AEtat) {
  if (!FCompatibles || AEtat == TypeEtatCoche::cEtatDecoche) return;
  T ligne, autre;
  if (!Lire(ANumero, ligne)) return;
  TypeEnsemble<uint32_t> candidats = FSelectionnes;
  candidats.AjouterEnsemble(FCochesOuMixtesNaturels);
  for (const uint32_t n : candidats.VersTableau())
    if (n != ANumero && !FDeselectionnes.Contient(n) && Lire(n, autre) && !FCompatibles(ligne, autre))
      SetEtatArticle(AListe, n, TypeEtatCoche::cEtatDecoche, 2);
}

template <class T>
bool TContenuSelecAff<T>::SelectionsCompatibles(TListeSelec* AListe, int32_t AElement, int32_t AReference) {
  (void)AListe;
  if (!FCompatibles) return true;
  T a, b;
  if (!FTable->LireLigneDeRang(a, AElement, {}) || !FTable->LireLigneDeRang(b, AReference, {})) return true;
  return FCompatibles(b, a);
}

template <class T>
void TContenuSelecAff<T>::CocherElements(TListeSelec* AListe, TypeEtatCoche AEtat, const std::vector<int32_t>& AElements) {
  T ligne;
  for (const int32_t e : AElements) {
    const uint32_t n = FTable->GetArticleDeRang(e);
    if (n != 0 && Lire(n, ligne) && EstParentPropageant(n, ligne)) {
      if (!FTable->EstDeployeArticle(n) && !CocheBloquee(e)) CocherDescendants(AListe, n, AEtat, 1);
    } else if (EstSelectionnable(AListe, e, -1)) {
      AListe->SetEtatElement(e, ContenuSelecAff::EtatElement(AEtat), 1, true);
    }
    ApresChangementEtat(AListe);
  }
}

template <class T> bool TContenuSelecAff<T>::EstSelectionnable(TListeSelec* AListe, int32_t AElement, int32_t ACol) {
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  T ligne;
  const bool article = n != 0 && Lire(n, ligne);
  if (ACol == -1) {
    if (AListe && AListe->EstLigneTitre(AElement)) return EstCocheTitreModifiable();
    return EstCocheModifiable(AElement);
  }
  if (!article) return true;
  return TContenuSelec::EstSelectionnable(AListe, AElement, ACol) && EstCochable(AListe, n, ligne, ACol);
}

template <class T> bool TContenuSelecAff<T>::EstCocheModifiable(int32_t AElement) {
  if (!AvecCoche(AElement) || CocheBloquee(AElement)) return false;
  T ligne;
  return !FTable->LireLigneDeRang(ligne, AElement, {}) || EstElementSelectionnable(ligne);
}

template <class T> std::vector<int32_t> TContenuSelecAff<T>::GetElementsAssocies(int32_t AElement) {
  std::vector<int32_t> elements{AElement};
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  if (n == 0) return elements;
  const std::vector<uint32_t> memes = ArticlesMemeRef(n);
  if (memes.size() <= 1) return elements;
  for (const int32_t r : FTable->GetRangsDArticles(std::span<const uint32_t>(memes)))
    if (r != AElement) elements.push_back(r);
  return elements;
}

template <class T> void TContenuSelecAff<T>::SurDeselection(TListeSelec* AListe, int32_t AElement) {
  TContenuSelec::SurDeselection(AListe, AElement);
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  if (n == 0) return;
  for (const uint32_t d : FTable->GetListeFils(n, false)) SetEtatArticle(AListe, d, TypeEtatCoche::cEtatDecoche, 0);
}

template <class T> bool TContenuSelecAff<T>::EstLigneCumul(int32_t AElement) {
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  T ligne;
  return n != 0 && Lire(n, ligne) && Options(n, ligne).FEstUnCumul;
}

template <class T>
bool TContenuSelecAff<T>::AutoriserDessinCoche(TListeSelec* AListe, int32_t AElement, const TRect& ARect,
                                               const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas) {
  (void)AOptions, (void)ACanvas;
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  T ligne;
  if (n == 0 || !Lire(n, ligne)) return true;
  return AvecCocheLigne(AListe, n, ligne, ARect, -1);
}

// --- title check box --------------------------------------------------------------------------------

template <class T> std::vector<uint32_t> TContenuSelecAff<T>::GetArticlesCocheTitre(TListeSelec* AListe) {
  std::vector<uint32_t> articles;
  T ligne;
  const bool recherche = ContenuSelecAff::RechercheEnCours(AListe);
  TypeEnsemble<int32_t> montres;
  if (recherche) {
    std::vector<int32_t> tous(static_cast<size_t>(FTable->NombreRangs()));
    for (size_t i = 0; i < tous.size(); ++i) tous[i] = static_cast<int32_t>(i);
    const std::vector<int32_t> v = AListe->FiltrerElementsVisibles(tous);
    montres.AjouterTableau(std::span<const int32_t>(v));
  }
  for (const uint32_t n : FTable->Table().GetNumeros()) {
    if (!Lire(n, ligne) || !FTable->EstVisibleLigne(ligne)) continue;
    if (recherche && !montres.Contient(FTable->GetRangDArticle(n))) continue;
    articles.push_back(n);
  }
  return articles;
}

template <class T> TypeEtatCoche TContenuSelecAff<T>::GetEtatCocheGenerale(TListeSelec* AListe) {
  using E = TypeEtatCoche;
  bool coches = false, decoches = false;
  T ligne;
  for (const uint32_t n : GetArticlesCocheTitre(AListe)) {
    Lire(n, ligne);
    const E e = GetEtatLigne(AListe, n, ligne);
    if (e == E::cEtatMixte || e == E::cEtatPseudoMixte) return E::cEtatMixte;
    if (e == E::cEtatCoche || e == E::cEtatPseudoCoche)
      coches = true;
    else if (ParticipeCocheGlobale(ligne) && EstCochable(AListe, n, ligne, -1))
      decoches = true;
  }
  if (coches && decoches) return E::cEtatMixte;
  return coches ? E::cEtatCoche : E::cEtatDecoche;
}

template <class T>
bool TContenuSelecAff<T>::GetElementsCocheGenerale(TListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                                   std::vector<int32_t>& AElements) {
  using E = TypeEtatCoche;
  int32_t action = 2;
  if (AEtatGeneral == E::cEtatCoche || AEtatGeneral == E::cEtatPseudoCoche)
    action = 0;
  else if (AEtatGeneral == E::cEtatMixte || AEtatGeneral == E::cEtatPseudoMixte)
    action = 1;
  std::vector<uint32_t> articles = GetArticlesCocheTitre(AListe);
  if (AEtatGeneral == E::cEtatMixte || action == 2) {
    bool tousCoches = true, tousDecoches = true;
    T ligne;
    for (const uint32_t n : articles) {
      Lire(n, ligne);
      const E e = GetEtatNaturel(AListe, ligne, n, true);
      if (e != E::cEtatCoche) tousCoches = false;
      if (e != E::cEtatDecoche) tousDecoches = false;
    }
    if (AEtatGeneral == E::cEtatMixte && tousCoches) action = 0;
    if (action == 2 && tousDecoches) action = 1;
  }
  const bool r = AppliquerActionTitre(AListe, action, articles);
  AElements = FTable->GetRangsDArticles(std::span<const uint32_t>(articles));
  return r;
}

template <class T>
bool TContenuSelecAff<T>::AppliquerActionTitre(TListeSelec* AListe, int32_t AAction, std::vector<uint32_t>& AArticles) {
  using E = TypeEtatCoche;
  T ligne;
  if (AAction == 0) {
    for (const uint32_t n : AArticles) {
      FDeselectionnes.Retirer(n);
      if (!Lire(n, ligne)) continue;
      const bool parent = EstParentPropageant(n, ligne);
      const bool cumul = EstCumulAvecCoche(n, ligne);
      if (!parent && !cumul && GetEtatNaturel(AListe, ligne, n, true) != E::cEtatDecoche &&
          EstCochable(AListe, n, ligne, -1))
        FDeselectionnes.Ajouter(n);
      if (!parent || cumul) FSelectionnes.Retirer(n);
    }
    TypeEnsemble<uint32_t> donnes;
    donnes.AjouterTableau(std::span<const uint32_t>(AArticles));
    AArticles.clear();
    for (const uint32_t n : FSelectionnes)
      if (!donnes.Contient(n)) AArticles.push_back(n);
    return true;
  }
  if (AAction == 1) {
    TypeEnsemble<uint32_t> concernes, parents;
    for (const uint32_t n : AArticles) {
      if (!Lire(n, ligne)) continue;
      if (EstParentPropageant(n, ligne)) {
        T ld;
        for (const uint32_t d : FTable->GetListeFils(n, false))
          if (Lire(d, ld) && FTable->EstVisibleLigne(ld)) concernes.Ajouter(d);
        if (EstCumulAvecCoche(n, ligne)) continue;
        parents.Ajouter(n);
      }
      concernes.Ajouter(n);
    }
    std::vector<uint32_t> avant;
    for (const uint32_t n : FSelectionnes)
      if (Lire(n, ligne) && ParticipeCocheGlobale(ligne)) avant.push_back(n);
    std::vector<uint32_t> collectes;
    std::vector<uint32_t> ordre =
        FTable->GetIndexValeurTri() ? FTable->GetIndexValeurTri()->GetNumeros() : concernes.VersTableau();
    for (const uint32_t n : ordre) {
      if (!concernes.Contient(n) || FSelectionnes.Contient(n)) continue;
      FDeselectionnes.Retirer(n);
      if (!Lire(n, ligne) || !EstCochable(AListe, n, ligne, -1) || !ParticipeCocheGlobale(ligne)) continue;
      AppliquerExclusivite(AListe, n, E::cEtatCoche);
      if (!parents.Contient(n)) FSelectionnes.Ajouter(n);
      collectes.push_back(n);
      ApresChangementEtat(AListe);
    }
    AArticles = std::move(avant);
    AArticles.insert(AArticles.end(), collectes.begin(), collectes.end());
    return true;
  }
  for (const uint32_t n : AArticles) {
    FSelectionnes.Retirer(n);
    FDeselectionnes.Retirer(n);
  }
  FRefsSelectionnees.clear();
  FRefsDeselectionnees.clear();
  if (AListe) AListe->Actualiser(true);
  return false;
}

// --- deployment, validation, search and sorting ---------------------------------------------------

template <class T> void TContenuSelecAff<T>::SurDeploiement(TListeSelec* AListe, int32_t ALigne, bool ADeploye) {
  TContenuSelec::SurDeploiement(AListe, ALigne, ADeploye);
  if (!ContenuSelecAff::AvecCheck(AListe))
    for (const uint32_t n : FSelectionnes.VersTableau())
      if (!FTable->EstVisible(n)) FSelectionnes.Retirer(n);
  if (FTable->GetXi()->AvecFiltreVisibilite()) FTable->GetXi()->ActualiserFiltreVisibilite();
  if (AListe) AListe->SetSelection(Rangs(FSelectionnes), Rangs(FDeselectionnes));
}

template <class T> bool TContenuSelecAff<T>::ValiderSurDoubleClic(TListeSelec* AListe) {
  (void)AListe;
  return FRefsSelectionnees.size() == 1 && FRefsDeselectionnees.empty();
}

template <class T>
bool TContenuSelecAff<T>::ControlerValidation(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
                                              const std::vector<int32_t>& ADeselectionnes) {
  (void)ASelectionnes, (void)ADeselectionnes;
  if (ContenuSelecAff::AvecCheck(AListe)) return !FSelectionnes.EstVide() || !FDeselectionnes.EstVide();
  if (!FDeselectionnes.EstVide()) return true;
  return std::any_of(FSelectionnes.begin(), FSelectionnes.end(),
                     [&](uint32_t n) { return !FCochesOuMixtesNaturels.Contient(n); });
}

template <class T> int32_t TContenuSelecAff<T>::RechercherElement(TListeSelec* AListe, const String& ATexte) {
  if (!AListe || !AListe->AOption(TypeOptionListeSelec::cSelecParseurSurColonneDeTri))
    return TContenuSelec::RechercherElement(AListe, ATexte);
  T sonde;
  CreerLigneRecherche(sonde, AListe, ATexte, FTable->FColonnesTri.empty() ? -1 : FTable->FColonnesTri.front());
  const int32_t nombre = FTable->NombreRangs();
  T ligne;
  for (int32_t r = 0; r < nombre; ++r) {
    if (!EstElementRecherchable(AListe, r) || !FTable->LireLigneDeRang(ligne, r, {})) continue;
    if (FTable->Comparer(&ligne, &sonde) >= 0) return r;
  }
  return nombre - 1;
}

template <class T> void TContenuSelecAff<T>::Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) {
  const int32_t colonnes[] = {AColonneTri1, AColonneTri2};
  FTable->DefinirColonnesTri(colonnes, AListe && AListe->MiseEnPlaceFaite());
}

// --- cells ------------------------------------------------------------------------------------------

template <class T> String TContenuSelecAff<T>::GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) {
  String texte;
  if (ACol == -1) return texte;
  if (AListe && FEditeur->GetTexteStd(AListe, ACol, AElement, texte)) return texte;
  if (AElement < 0) return texte;
  T lue;
  if (const T* ligne = LigneColonne(lue, AElement, ACol))
    FTable->GetTexteCellule(texte, FTable->GetArticleDeRang(AElement), *ligne, ACol);
  return texte;
}

template <class T>
bool TContenuSelecAff<T>::GetOptionsCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                            TypeOptionsAffichageCellule& AOptions) {
  T lue;
  const T* ligne = LigneColonne(lue, AElement, ACol);
  if (!ligne) return true;
  return RemplirOptionsLigne(AListe, FTable->GetArticleDeRang(AElement), *ligne, ACol, AElement, AOptions);
}

template <class T>
TQLPngImage* TContenuSelecAff<T>::GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                                  TypeOptionsAffichageImageCellule& AOptionsImage) {
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  if (n == 0) return nullptr;
  // No sort value to refresh: the stored line itself, not a copy, at each cell drawn.
  if (const T* ligne = FTable->Table().DonneesSiExiste(n))
    return GetImageLigne(AListe, n, *ligne, ACol, AElement, AOptionsImage);
  return GetImageLigne(AListe, n, T(), ACol, AElement, AOptionsImage);
}

template <class T>
TypeInfoChar TContenuSelecAff<T>::GetInfoCharCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                                     TypeOptionsAffichageImageCellule& AOptionsImage) {
  TypeInfoChar info{};
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  if (n == 0) return info;
  // As for the image: the stored line itself.
  if (const T* ligne = FTable->Table().DonneesSiExiste(n))
    GetCaractereLigne(info, AListe, n, *ligne, ACol, AElement, AOptionsImage);
  else
    GetCaractereLigne(info, AListe, n, T(), ACol, AElement, AOptionsImage);
  return info;
}

template <class T>
void TContenuSelecAff<T>::ApresDessinCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                             const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas,
                                             const TRect& ARect) {
  if (AListe && FEditeur->DessinerCellule(AListe, ACol, AElement, AOptions, ACanvas, ARect)) return;
  T lue;
  if (const T* ligne = LigneColonne(lue, AElement, ACol))
    DessinerLigneCellule(AListe, FTable->GetArticleDeRang(AElement), *ligne, ACol, AElement, AOptions, ACanvas, ARect);
}

template <class T>
bool TContenuSelecAff<T>::EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement) {
  return !(AListe && FEditeur->EstEditable(AListe, ACol, AElement));
}

template <class T>
String TContenuSelecAff<T>::GetHintForce(TListeSelec* AListe, int32_t ACol, int32_t AElement, bool& AForcer) {
  String texte;
  AForcer = false;
  T ligne;
  if (FTable->LireLigneDeRang(ligne, AElement, {}))
    GetHintLigne(texte, AListe, FTable->GetArticleDeRang(AElement), ligne, ACol, AElement, AForcer);
  if (!texte.empty()) return texte;
  return TContenuSelec::GetHintForce(AListe, ACol, AElement, AForcer);
}

template <class T> String TContenuSelecAff<T>::GetHintBoutonCumul(TListeSelec* AListe, int32_t AElement, int32_t ABouton) {
  String texte;
  T ligne;
  if (FTable->LireLigneDeRang(ligne, AElement, {}))
    GetHintBoutonCumulLigne(texte, AListe, FTable->GetArticleDeRang(AElement), ligne, AElement, ABouton);
  return texte;
}

template <class T>
void TContenuSelecAff<T>::SurClicCellule(TListeSelec* AListe, int32_t AElement, int32_t ACol, TShiftState AShift,
                                         TPoint APoint) {
  TContenuSelec::SurClicCellule(AListe, AElement, ACol, AShift, APoint);
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  T ligne;
  if (n == 0 || !Lire(n, ligne) || !SurClicLigne(AListe, n, ligne, AElement, ACol, AShift)) return;
  FTable->Table().Modifier(n, ligne);
  SurModificationLigne(n, ligne);
  if (AListe) AListe->Actualiser(true);
}

template <class T>
void TContenuSelecAff<T>::SurClicBoutonCumul(TListeSelec* AListe, int32_t AElement, int32_t ABouton, const TRect& ARect) {
  const uint32_t n = FTable->GetArticleDeRang(AElement);
  T ligne;
  if (n == 0 || !Lire(n, ligne) || !SurClicBoutonCumulLigne(AListe, n, ligne, AElement, ABouton, ARect)) return;
  FTable->Table().Modifier(n, ligne);
  SurModificationLigne(n, ligne);
  if (AListe) AListe->Actualiser(true);
}

// --- in-place edition ------------------------------------------------------------------------------

template <class T> void TContenuSelecAff<T>::RafraichirTri(TListeSelec* AListe, uint32_t ANumero) {
  T ligne;
  if (!AListe || !Lire(ANumero, ligne)) return;
  if (FTable->CalculerValeursTri(AListe->FColonneTri1, AListe->FColonneTri2, ligne))
    FTable->Table().Modifier(ANumero, ligne);
}

template <class T>
void TContenuSelecAff<T>::ApresStockage(TListeSelec* AListe, uint32_t ANumero, bool ASelectionner, int32_t AElement,
                                        int32_t ACol) {
  T ligne;
  Lire(ANumero, ligne);
  SurModificationLigne(ANumero, ligne);
  FTable->FEdites.Ajouter(ANumero);
  if (ContenuSelecAff::AvecCheck(AListe)) return;
  FSelectionnes.Vider();
  if (ASelectionner && Existe(ANumero) && (AElement == INT32_MIN || EstSelectionnable(AListe, AElement, ACol)))
    FSelectionnes.Ajouter(ANumero);
}

template <class T>
bool TContenuSelecAff<T>::Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement) {
  // The flag goes on every way out but the one that keeps it for the
  // edited row.
  struct TGarde {
    bool& FDrapeau;
    bool FGarder = false;
    ~TGarde() {
      if (!FGarder) FDrapeau = false;
    }
  } garde{FTable->FEnEdition};
  // A custom input stores its lines and refills: its rows must move.
  FTable->FEnEdition = !(AMode == TypeModeEditionSelec::cEditSelecNouveau && FEditeur->AvecSaisieCustom());
  const int32_t avant = AElement;
  T contenu;
  const uint32_t n = FEditeur->OnEdit(AListe, AMode, ACol, AElement, contenu);
  garde.FGarder = n != 0 && AElement != avant && AElement < FTable->NombreRangs();
  if (n == 0) {
    FTable->FEnEdition = false;
    FTable->ActualiserAffichage();
    return false;
  }
  if (AMode == TypeModeEditionSelec::cEditSelecCellule) RafraichirTri(AListe, n);
  ApresStockage(AListe, n, true, AElement, ACol);
  return true;
}

template <class T> void TContenuSelecAff<T>::SurEtatValidation(TListeSelec* AListe, TypeEtatValidation AEtat) {
  const uint32_t n = FEditeur->OnNouveau(AListe, AEtat);
  if (AEtat != TypeEtatValidation::cValidationDebut) FTable->Table().InitialiserContenu(FTable->FLigneVide);
  if (!Existe(n)) return;
  RafraichirTri(AListe, n);
  const bool selectionner = !(AListe && AListe->AOption(TypeOptionListeSelec::cSelecItererCreation));
  ApresStockage(AListe, n, selectionner, INT32_MIN, -1);
}

template <class T> bool TContenuSelecAff<T>::EditerElement(TListeSelec* AListe, int32_t AEtape, int32_t& AElement) {
  const TypeEtatValidation etat = AEtape == 0   ? TypeEtatValidation::cValidationDebut
                                  : AEtape == 3 ? TypeEtatValidation::cValidationOk
                                                : TypeEtatValidation::cValidationAbort;
  const uint32_t n = FEditeur->OnMultiEdit(AListe, etat, AElement);
  if (n == 0) return false;
  if (etat == TypeEtatValidation::cValidationOk) {
    RafraichirTri(AListe, n);
    FTable->FEdites.Ajouter(n);
    T ligne;
    Lire(n, ligne);
    SurModificationLigne(n, ligne);
  }
  return true;
}

} // namespace Quorlin
