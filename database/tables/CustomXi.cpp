#include "database/tables/CustomXi.h"

#include "foundation/OptionsLibrairies.h"
#include "database/tables/InfosChamps.h"
#include "serialisation/InfoServiceInvocableAuto.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace Quorlin {

namespace {

// Shared by every table of the process, so that with an offset the numbers
// of two tables built one after the other start 1000 apart.
uint32_t ProchainDecalage(TypeOptionDecalage AOption) {
  static std::mutex verrou;
  static uint32_t compteur = 0;
  std::lock_guard<std::mutex> garde(verrou);
  if (compteur == 0 || compteur >= (1u << 30)) {
    compteur = 10000;
    if (AOption == TypeOptionDecalage::cDecalageAleatoire) {
      std::random_device alea;
      compteur += 1000 * std::uniform_int_distribution<uint32_t>(0, 98)(alea);
    }
  }
  compteur += 1000;
  return compteur;
}

} // namespace

// --- missing article ------------------------------------------------------------

EExceptionArticleInexistant::EExceptionArticleInexistant(const TCustomXi* ATable, uint32_t ANumero)
    : Exception(OptionsLibrairies.debug && ATable
                    ? String(ATable->ClassName()) + u" " + Res(RS_ArticleInexistant)
                    : Res(RS_ArticleInexistant)),
      FTable(ATable), FNumero(ANumero) {}

// --- hooks -------------------------------------------------------------------------

bool THookXi::AvantAjout(uint32_t, const void*) { return true; }
void THookXi::ApresAjout(uint32_t) {}
bool THookXi::AvantModification(uint32_t, const void*, const void*) { return true; }
void THookXi::ApresModification(uint32_t) {}
bool THookXi::AvantSuppression(const std::vector<uint32_t>&) { return true; }
void THookXi::PendantSuppression(const std::vector<uint32_t>&) {}
void THookXi::ApresSuppression(const std::vector<uint32_t>&) {}
void THookXi::AvantVidage() {}
bool THookXi::RendreUnique(void*) { return false; }

String TIndexXi::ToString() const {
  String texte(ClassName());
  const String comparateur = TexteComparateur();
  if (!comparateur.empty()) texte += u" " + comparateur;
  return texte;
}

// --- number-order index -------------------------------------------------------------

TIndexCreation_::TIndexCreation_(TCustomXi* ATable)
    : TIndexXi(ATable, [](const void*, const void*, int32_t) { return 0; }) {}

uint32_t TIndexCreation_::NumeroDeRang(int32_t ARang) {
  if (ARang <= 0 || ARang > FTable->NbArticles()) return 0;
  const TEnsemble_Transactionnel& libres = FTable->ListeNumerosLibres();
  const uint32_t r = static_cast<uint32_t>(ARang);
  const int32_t nbLibres = libres.Count();
  if (nbLibres == 0) return r + FTable->NumeroBase();
  if (r >= libres.GetElement(nbLibres - 1)) return r + static_cast<uint32_t>(nbLibres) + FTable->NumeroBase();
  // The r-th relative number that is not free: as many free numbers come
  // before it as there are free numbers f (the i-th, from 0) with f - i <= r.
  int32_t k = 0;
  if (nbLibres <= 7) {
    uint32_t v = r;
    for (; k < nbLibres && v >= libres.GetElement(k); ++k) ++v;
  } else {
    int32_t bas = 0, haut = nbLibres;
    while (bas < haut) {
      const int32_t milieu = (bas + haut) / 2;
      if (libres.GetElement(milieu) - static_cast<uint32_t>(milieu) <= r)
        bas = milieu + 1;
      else
        haut = milieu;
    }
    k = bas;
  }
  return r + static_cast<uint32_t>(k) + FTable->NumeroBase();
}

int32_t TIndexCreation_::RangDeNumero(uint32_t ANumero) {
  if (ANumero == 0) return 0;
  const uint32_t a = ANumero - FTable->NumeroBase();
  int32_t indice = 0;
  if (FTable->ListeNumerosLibres().Rechercher(a, indice)) return 0;
  return static_cast<int32_t>(a) - indice;
}

std::vector<uint32_t> TIndexCreation_::GetNumeros() { return FTable->GetNumeros(); }

int32_t TIndexCreation_::Count() { return FTable->NbArticles(); }

void TIndexCreation_::InitialiserParcours(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur,
                                          uint32_t& ANumero) {
  APosition = 1;
  ACompteur = -1;
  ANoeud = LeafNodeRef();
  ANumero = NumeroDeRang(1);
}

// By rank: articles deleted during the walk are not followed.
void TIndexCreation_::ParcoursSuivant(int32_t& APosition, LeafNodeRef&, int32_t&, uint32_t& ANumero) {
  ++APosition;
  ANumero = NumeroDeRang(APosition);
}

// --- slot list ----------------------------------------------------------------------

void TListeArticlesXi::AppliquerOperation(TypeGenreRollback AGenre, TypeOpRollback* AOperation) {
  const int32_t indice = AOperation->Indice();
  switch (AGenre) {
  case TypeGenreRollback::opInsert: Inserer(indice, AOperation->Valeur<TArticleXi_*>()); break;
  case TypeGenreRollback::opDel: Extraire(indice); break;
  case TypeGenreRollback::opMove: Deplacer(indice, static_cast<int32_t>(AOperation->Valeur<uint32_t>())); break;
  case TypeGenreRollback::opSet: Ecrire(indice, AOperation->Valeur<TArticleXi_*>()); break;
  case TypeGenreRollback::opRestore: break;
  }
}

// --- enumeration --------------------------------------------------------------------

bool TEnumerateurNumerosXi::MoveNext() {
  while (FPosition < FTable->NumeroBase() + static_cast<uint32_t>(FTable->LongueurLogique())) {
    ++FPosition;
    if (FTable->ListeNumerosLibres().Count() == 0 || FTable->GetArticle(FPosition, 0)) return true;
  }
  return false;
}

// --- the table ----------------------------------------------------------------------

TCustomXi::TCustomXi(const TClasseArticleXi& AClasseArticle)
    : TObjetInterfacable(false), FClasseArticle(&AClasseArticle) {
  const TypeOptionDecalage decalage = OptionsLibrairies.xi.decalagenumeros;
  if (decalage != TypeOptionDecalage::cDecalageAucun) FNumeroBase = ProchainDecalage(decalage);
  FDescripteur = AClasseArticle.Decrire();
  FAllocArticles = new TAllocateurRawObjects(AClasseArticle.Objets, 10, FDescripteur.DestructeurNecessaire);
  FAllocSauvegardes = new TAllocateurRawObjects(AClasseArticle.Objets, 5, FDescripteur.DestructeurNecessaire);
  FAllocBufferTmp = new TAllocateurParBloc(static_cast<uint32_t>(FDescripteur.TailleDonnees), 1);
  FArticles = new TListeArticlesXi();
  FNumerosLibres = new TEnsemble_Transactionnel();
  FIndexCreation = new TIndexCreation_(this);
  // Never in a slot: what missing numbers read as.
  void* vide = ::operator new(AClasseArticle.Objets.TailleInstance);
  FArticleVide = static_cast<TArticleXi_*>(AClasseArticle.Objets.Initialiser(vide));
}

TCustomXi::TCustomXi(TCoquilleXi) : TObjetInterfacable(false), FCoquille(true) {}

TCustomXi::~TCustomXi() {
  if (FCoquille) return;  // the saved state refers to what the table owns
  while (FTransaction) {
    FNbDebutsEnAttente = 0;
    AnnulerTransaction();
  }
  delete FIndexCreation;
  // A hook that unregisters itself as it goes finds the list already empty.
  std::vector<THookXi*> hooks;
  hooks.swap(FHooks);
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) delete *it;
  delete FNumerosLibres;
  delete FArticles;
  delete FAllocArticles;
  delete FAllocSauvegardes;
  delete FAllocBufferTmp;
  FInfosChamps.reset();
  FArticleVide->~TArticleXi_();
  ::operator delete(FArticleVide);
}

TCustomXi* TCustomXi::NouvelleCoquille() const { return new TCustomXi(TCoquilleXi()); }

TCustomXi* TCustomXi::CreerCoquille() {
  TCustomXi* shell = NouvelleCoquille();
  shell->AssignerEtat(*this);
  return shell;
}

void TCustomXi::AssignerEtat(TCustomXi& ASource) {
  FTransaction = ASource.FTransaction;
  FAllocSauvegardes = ASource.FAllocSauvegardes;
  FAllocArticles = ASource.FAllocArticles;
  FDescripteur = ASource.FDescripteur;
  FNbDebutsEnAttente = ASource.FNbDebutsEnAttente;
  FNbArticles = ASource.FNbArticles;
  FNumeroBase = ASource.FNumeroBase;
}

void TCustomXi::RendreArticle(TArticleXi_* AArticle) {
  AArticle->FEtat = -1;
  FAllocArticles->DetruireObjet(AArticle);
}

void TCustomXi::RendreSauvegarde(TArticleXi_* ASauvegarde) { FAllocSauvegardes->DetruireObjet(ASauvegarde); }

void TCustomXi::RestaurerDonnees(TArticleXi_* ASauvegarde, TArticleXi_* AArticle) {
  FDescripteur.Copier(DonneesDe(ASauvegarde), DonneesModifiables(AArticle));
}

uint32_t TCustomXi::PremierNumeroLibre() const {
  if (FNumerosLibres->Count() > 0) return FNumerosLibres->GetElement(0) + FNumeroBase;
  return static_cast<uint32_t>(FNbArticles) + FNumeroBase + 1;
}

TArticleXi_* TCustomXi::GetArticle(uint32_t ANumero, int32_t AMode) const {
  TArticleXi_* a = nullptr;
  if (ANumero > FNumeroBase && ANumero - FNumeroBase <= static_cast<uint32_t>(LongueurLogique()))
    a = Emplacement(ANumero);
  if (a) return a;
  switch (AMode) {
  case 0: return nullptr;
  case 1: throw EExceptionArticleInexistant(this, ANumero);
  default: return FArticleVide;
  }
}

bool TCustomXi::ArticleExiste(uint32_t ANumero) const {
  if (ANumero <= FNumeroBase || ANumero - FNumeroBase > static_cast<uint32_t>(LongueurLogique())) return false;
  return FNumerosLibres->Count() == 0 || Emplacement(ANumero) != nullptr;
}

void TCustomXi::VerifierArticleExiste(const TCustomXi* ATable, uint32_t ANumero, bool AZeroAutorise) {
  if (AZeroAutorise && ANumero == 0) return;
  if (!ATable || !ATable->ArticleExiste(ANumero)) throw EExceptionArticleInexistant(ATable, ANumero);
}

const void* TCustomXi::DonneesSiExiste(const TCustomXi* ATable, uint32_t ANumero) {
  if (!ATable) return nullptr;
  const TArticleXi_* a = ATable->GetArticle(ANumero, 0);
  return a ? ATable->DonneesDe(a) : nullptr;
}

uint32_t TCustomXi::NumeroDeDonnees(const void* AContenu) const {
  return reinterpret_cast<const TArticleXi_*>(static_cast<const std::byte*>(AContenu) - FDescripteur.OffsetDonnees)
      ->FNumero;
}

bool TCustomXi::Lire(uint32_t ANumero, void* AContenu) const {
  const TArticleXi_* a = GetArticle(ANumero, 3);
  FDescripteur.Copier(DonneesDe(a), AContenu);
  return ANumero != 0 && a->FNumero == ANumero;
}

std::vector<uint32_t> TCustomXi::GetNumeros() const {
  std::vector<uint32_t> numeros;
  numeros.reserve(static_cast<size_t>(FNbArticles));
  const int32_t longueur = LongueurLogique();
  const bool toutes = FNumerosLibres->Count() == 0;
  for (int32_t i = 0; i < longueur; ++i)
    if (toutes || FArticles->GetElement(i)) numeros.push_back(static_cast<uint32_t>(i) + 1 + FNumeroBase);
  return numeros;
}

void TCustomXi::AjouterHook(THookXi* AHook) { FHooks.push_back(AHook); }

void TCustomXi::RetirerHook(THookXi* AHook) {
  const auto it = std::find(FHooks.rbegin(), FHooks.rend(), AHook);
  if (it == FHooks.rend()) return;
  const size_t i = static_cast<size_t>(std::distance(it, FHooks.rend()) - 1);
  FHooks.erase(FHooks.begin() + static_cast<std::ptrdiff_t>(i));
  // The open levels keep one saved state per hook, by position: the hook's
  // goes with it, so that the others are still told theirs.
  for (TInfosTransaction<TCustomXi>* t = FTransaction; t; t = t->FEtatSauve->FTransaction) {
    std::vector<TObjet*>& etats = t->FEtatSauve->FEtatsHooks;
    if (i < etats.size()) {
      delete etats[i];
      etats.erase(etats.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void TCustomXi::CreerArticle(uint32_t ANumero, const void* AContenu, void* ADeplacable) {
  auto* a = static_cast<TArticleXi_*>(FAllocArticles->AllouerObjet());
  if (FTransaction) FTransaction->EnregistrerCreation(a);
  a->FNumero = ANumero;
  if (ADeplacable)
    FDescripteur.Deplacer(ADeplacable, DonneesModifiables(a));
  else
    FDescripteur.Copier(AContenu, DonneesModifiables(a));
  const int32_t i = static_cast<int32_t>(ANumero - FNumeroBase - 1);
  if (FArticles->Count() > i)
    FArticles->Remplacer(i, a);
  else
    FArticles->Ajouter(a);
}

uint32_t TCustomXi::Ajouter(const void* AContenu) { return AjouterArticle(AContenu, nullptr); }

uint32_t TCustomXi::AjouterEnDeplacant(void* AContenu) { return AjouterArticle(AContenu, AContenu); }

uint32_t TCustomXi::AjouterArticle(const void* AContenu, void* ADeplacable) {
  FHookRefus = nullptr;
  const uint32_t n = PremierNumeroLibre();
  const size_t nbHooks = FHooks.size();
  for (size_t i = 0; i < nbHooks; ++i)
    if (!FHooks[i]->AvantAjout(n, AContenu)) {
      FHookRefus = FHooks[i];
      FResultat = cResultatAjoutRefuse;
      return 0;
    }
  ConcretiserTransaction();
  if (FNumerosLibres->Count() > 0) FNumerosLibres->Retirer(FNumerosLibres->GetElement(0));
  CreerArticle(n, AContenu, ADeplacable);
  ++FNbArticles;
  for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->ApresAjout(n);
  FResultat = cResultatAjoute;
  return n;
}

void TCustomXi::DebutChargement(int32_t ANombreAttendu) {
  if (FNbArticles != 0 || EnTransaction()) return;
  if (ANombreAttendu > 0) FAllocArticles->Reserver(ANombreAttendu);
  for (THookXi* hook : FHooks) hook->DebutChargement(std::max(ANombreAttendu, 0));
}

void TCustomXi::FinChargement(bool AConstruire) {
  for (THookXi* hook : FHooks) hook->FinChargement(AConstruire);
}

void TCustomXi::EcrireDonnees(TArticleXi_* AArticle, const void* AContenu) {
  if (FTransaction && !FTransaction->DejaSauvegardeOuCree(AArticle)) {
    auto* sauvegarde = static_cast<TArticleXi_*>(FAllocSauvegardes->AllouerObjet());
    FTransaction->EnregistrerSauvegarde(AArticle, sauvegarde);
    sauvegarde->FNumero = AArticle->FNumero;
    FDescripteur.Copier(DonneesDe(AArticle), DonneesModifiables(sauvegarde));
  }
  FDescripteur.Copier(AContenu, DonneesModifiables(AArticle));
}

bool TCustomXi::Modifier(uint32_t ANumero, const void* AContenu) {
  FHookRefus = nullptr;
  TArticleXi_* a = GetArticle(ANumero, 0);
  if (!a) {
    FResultat = cResultatModificationInexistant;
    return false;
  }
  const size_t nbHooks = FHooks.size();
  for (size_t i = 0; i < nbHooks; ++i)
    if (!FHooks[i]->AvantModification(ANumero, DonneesDe(a), AContenu)) {
      FHookRefus = FHooks[i];
      FResultat = cResultatModificationRefusee;
      return false;
    }
  ConcretiserTransaction();
  EcrireDonnees(a, AContenu);
  for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->ApresModification(ANumero);
  FResultat = cResultatAccepte;
  return true;
}

bool TCustomXi::Supprimer(const std::vector<uint32_t>& ANumeros) {
  FResultat = cResultatAccepte;
  FHookRefus = nullptr;
  for (uint32_t n : ANumeros)
    if (!ArticleExiste(n)) {
      FResultat = cResultatSuppressionInexistant;
      return false;
    }
  if (!ANumeros.empty()) EffectuerSuppression(ANumeros);
  return true;
}

void TCustomXi::EffectuerSuppression(const std::vector<uint32_t>& ANumeros) {
  const size_t nbHooks = FHooks.size();
  for (size_t i = 0; i < nbHooks; ++i)
    if (!FHooks[i]->AvantSuppression(ANumeros)) return;
  ConcretiserTransaction();
  for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->PendantSuppression(ANumeros);
  for (uint32_t c : ANumeros) {
    // The highest number shortens the logical length instead of becoming
    // free, together with the free numbers that trailed it.
    const uint32_t h = FIndexCreation->NumeroDeRang(FNbArticles);
    if (c < h) {
      FNumerosLibres->Ajouter(c - FNumeroBase);
    } else if (c == h) {
      const uint32_t p = FNbArticles == 1 ? 0 : FIndexCreation->NumeroDeRang(FNbArticles - 1) - FNumeroBase;
      while (FNumerosLibres->Count() > 0 && FNumerosLibres->GetElement(FNumerosLibres->Count() - 1) > p)
        FNumerosLibres->Extraire(FNumerosLibres->Count() - 1);
    }
    TArticleXi_* a = FArticles->Remplacer(static_cast<int32_t>(c - FNumeroBase - 1), nullptr);
    LibererArticle(a);
  }
  FNbArticles -= static_cast<int32_t>(ANumeros.size());
  for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->ApresSuppression(ANumeros);
}

void TCustomXi::Vider() {
  ConcretiserTransaction();
  const size_t nbHooks = FHooks.size();
  for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->AvantVidage();
  if (EnTransaction()) {
    // Articles created in the level are given back, the others kept for
    // rollback; emptying the creations first spares a search per article.
    FTransaction->FCreations.Vider();
    const int32_t longueur = LongueurLogique();
    for (int32_t i = 0; i < longueur; ++i)
      if (TArticleXi_* a = FArticles->GetElement(i)) {
        if (FTransaction->CreeDansNiveau(a))
          RendreArticle(a);
        else
          FTransaction->FSuppressions.Ajouter(a);
      }
  } else {
    FAllocArticles->Clear();
  }
  FNumerosLibres->Vider();
  FArticles->Vider();
  FNbArticles = 0;
}

bool TCustomXi::ModificationAutorisee(uint32_t) { return true; }
bool TCustomXi::SuppressionAutorisee(uint32_t) { return true; }
bool TCustomXi::CreationAutorisee() { return true; }

void TCustomXi::InitialiserArticle(void*) {}

bool TCustomXi::ValeursValides(const void* AContenu, const std::vector<TInfoChamp*>& AChamps, int32_t ANombre) {
  const size_t n = ANombre <= 0 || static_cast<size_t>(ANombre) >= AChamps.size() ? AChamps.size()
                                                                                   : static_cast<size_t>(ANombre);
  for (size_t i = 0; i < n; ++i)
    if (!AChamps[i]->CheckValue(AContenu)) return false;
  return true;
}

void* TCustomXi::AllouerBufferTmp() {
  void* p = FAllocBufferTmp->Allouer();
  FDescripteur.Construire(p);
  return p;
}

void TCustomXi::LibererBufferTmp(void* AContenu) {
  if (!AContenu) return;
  FDescripteur.Detruire(AContenu);
  FAllocBufferTmp->Liberer(AContenu);
}

TInfosChamps& TCustomXi::GetInfosChamps() {
  if (!FInfosChamps) FInfosChamps = CreerInfosChamps(FDescripteur.TypeDonnees, true);
  return *FInfosChamps;
}

TRef<ISerialisateurParametre> TCustomXi::GetSerialiseur() {
  if (!FSerialiseur) FSerialiseur = CreerSerialisateurParametre(*FDescripteur.TypeDonnees);
  return FSerialiseur;
}

std::vector<uint32_t> TCustomXi::TrierNumeros(const std::vector<uint32_t>& ANumeros,
                                              const std::function<int32_t(const void*, const void*)>& AComparateur,
                                              const std::function<bool(uint32_t, const void*)>& AFiltre,
                                              bool ASupprimerDoublons) const {
  std::vector<const TArticleXi_*> articles;
  articles.reserve(ANumeros.size());
  for (uint32_t n : ANumeros)
    if (const TArticleXi_* a = GetArticle(n, 0))
      if (!AFiltre || AFiltre(n, DonneesDe(a))) articles.push_back(a);
  std::stable_sort(articles.begin(), articles.end(), [&](const TArticleXi_* a, const TArticleXi_* b) {
    const int32_t c = AComparateur(DonneesDe(a), DonneesDe(b));
    return c != 0 ? c < 0 : a->FNumero < b->FNumero;
  });
  std::vector<uint32_t> resultat;
  resultat.reserve(articles.size());
  for (const TArticleXi_* a : articles)
    if (!ASupprimerDoublons || resultat.empty() || resultat.back() != a->FNumero) resultat.push_back(a->FNumero);
  return resultat;
}

} // namespace Quorlin
