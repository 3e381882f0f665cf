#include "ui/listframework/XiObj.h"

#include "database/tables/InfosChamps.h"

#include <memory>

namespace Quorlin {

// --- computed Boolean fields ------------------------------------------------------

TCalculChampBool::TCalculChampBool(TCustomXi* ATable, const TInfoChamp* AChamp, TMethodeCalculChampBool AMethode)
    : FTable(ATable), FChamp(AChamp), FMethode(std::move(AMethode)) {}

void TCalculChampBool::CalculerArticle(uint32_t ANumero, const void* AContenu,
                                       std::unique_ptr<TEnregistrementTemporaireXi>& ATampon) {
  const bool actuel = *static_cast<const uint8_t*>(FChamp->Adresse(AContenu)) != 0;
  const bool calcule = FMethode(ANumero, AContenu);
  if (actuel == calcule) return;
  // Most runs change nothing: the scratch record is taken at the first write.
  if (!ATampon) ATampon = std::make_unique<TEnregistrementTemporaireXi>(FTable);
  FTable->Descripteur().Copier(AContenu, ATampon->Contenu());
  *static_cast<bool*>(FChamp->Adresse(ATampon->Contenu())) = calcule;
  FTable->Modifier(ANumero, ATampon->Contenu());
}

void TCalculChampBool::MettreAJour() {
  std::unique_ptr<TEnregistrementTemporaireXi> tampon;
  for (uint32_t n : FTable->Numeros()) CalculerArticle(n, FTable->DonneesArticle(n), tampon);
}

TCalculChampBoolAvecParente::TCalculChampBoolAvecParente(TCustomXi* ATable, const TInfoChamp* AChamp,
                                                         const TInfoChamp* AChampParent,
                                                         TMethodeCalculChampBool AMethode)
    : TCalculChampBool(ATable, AChamp, std::move(AMethode)), FChampParent(AChampParent) {}

void TCalculChampBoolAvecParente::MettreAJour() {
  // One state per article slot: 0 to do, 1 on the chain being walked, 2 done.
  std::vector<uint8_t> etats(static_cast<size_t>(FTable->LongueurLogique()), 0);
  const uint32_t base = FTable->NumeroBase();
  auto etat = [&](uint32_t ANumero) -> uint8_t& { return etats[ANumero - base - 1]; };
  std::unique_ptr<TEnregistrementTemporaireXi> tampon;
  std::vector<uint32_t> chaine;
  for (uint32_t n : FTable->Numeros()) {
    if (etat(n) == 2) continue;
    // Up from the article to the first ancestor that is done, missing or
    // already on the chain (a loop), then down again.
    chaine.clear();
    uint32_t racine = 0;
    for (uint32_t m = n;;) {
      chaine.push_back(m);
      etat(m) = 1;
      const uint32_t p = FChampParent->GetCardinal(FTable->DonneesArticle(m));
      if (p == 0 || !FTable->ArticleExiste(p) || etat(p) == 2) break;
      if (etat(p) == 1) {
        racine = p;
        break;
      }
      m = p;
    }
    auto calculer = [&](uint32_t ANumero) {
      if (etat(ANumero) == 2) return;
      CalculerArticle(ANumero, FTable->DonneesArticle(ANumero), tampon);
      etat(ANumero) = 2;
    };
    // In a loop, the article met again comes first, then the others in
    // the order their parents allow.
    if (racine) calculer(racine);
    for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) calculer(*it);
  }
}

TRef<IMajChampBool> CreerCalculChampBool(TCustomXi* ATable, const TInfoChamp* AChamp,
                                         TMethodeCalculChampBool AMethode) {
  return TRef<IMajChampBool>(Nouveau<TCalculChampBool>(ATable, AChamp, std::move(AMethode)));
}

TRef<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* ATable, const TInfoChamp* AChamp,
                                                    const TInfoChamp* AChampParent, TMethodeCalculChampBool AMethode) {
  return TRef<IMajChampBool>(Nouveau<TCalculChampBoolAvecParente>(ATable, AChamp, AChampParent, std::move(AMethode)));
}

// --- the hook of a collection ------------------------------------------------------------

TWrapperCollection::TWrapperCollection(TCustomXi* ATable, TEnsemble_Transactionnel* ACollection)
    : THookXi(ATable), FCollection(ACollection) {
  ATable->AjouterHook(this);
}

TWrapperCollection::~TWrapperCollection() {
  FTable->RetirerHook(this);
  TEnsemble_Transactionnel* collection = FCollection;
  FCollection = nullptr;
  delete collection;
}

void TWrapperCollection::ApresSuppression(const std::vector<uint32_t>& ANumeros) {
  if (!FCollection) return;
  for (uint32_t n : ANumeros) FCollection->Retirer(n);
}

void TWrapperCollection::AvantVidage() {
  if (FCollection) FCollection->Vider();
}

TObjet* TWrapperCollection::DebutTransaction() {
  if (FCollection) FCollection->DebutTransaction();
  return nullptr;
}

void TWrapperCollection::AnnulationTransaction(TObjet*) {
  if (FCollection) FCollection->AnnulerTransaction();
}

void TWrapperCollection::ValidationTransaction(TObjet*) {
  if (FCollection) FCollection->ValiderTransaction();
}

// --- the set of article numbers -------------------------------------------------------------

TEnsembleNumerosArticles::TEnsembleNumerosArticles(TCustomXi* ATable)
    : FWrapper(new TWrapperCollection(ATable, this)) {}

TEnsembleNumerosArticles::~TEnsembleNumerosArticles() {
  // Freed by its hook, the hook no longer points here.
  if (FWrapper && FWrapper->FCollection == this) {
    FWrapper->FCollection = nullptr;
    delete FWrapper;
  }
  FWrapper = nullptr;
}

void TEnsembleNumerosArticles::OuvrirNiveauTable() {
  if (FWrapper && FWrapper->FCollection == this) FWrapper->Table()->ConcretiserTransaction();
}

bool TEnsembleNumerosArticles::Ajouter(uint32_t AValeur) {
  OuvrirNiveauTable();
  return TEnsemble_Transactionnel::Ajouter(AValeur);
}

bool TEnsembleNumerosArticles::Retirer(uint32_t AValeur) {
  OuvrirNiveauTable();
  return TEnsemble_Transactionnel::Retirer(AValeur);
}

void TEnsembleNumerosArticles::Vider() {
  OuvrirNiveauTable();
  TEnsemble_Transactionnel::Vider();
}

} // namespace Quorlin
