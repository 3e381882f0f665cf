#include "database/bases/BaseXi.h"

#include "serialisation/I_Interlocuteur.h"
#include "database/commands/I_BaseTrans.h"
#include "database/persistence/ChiffreurBase.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <algorithm>

namespace Quorlin {

// --- initial articles ----------------------------------------------------------------------

void TGestionArticlesInitiauxEtCommandes::MemoriserNbArticles(std::vector<int32_t>& ANbArticles) const {
  ANbArticles.clear();
  for (int32_t i = 0; i < FBase->NbTables(); ++i) ANbArticles.push_back(FBase->Table(i)->NbArticles());
}

void TGestionArticlesInitiauxEtCommandes::NoterTablesAugmentees(const std::vector<int32_t>& ANbArticles) {
  const int32_t n = std::min(FBase->NbTables(), static_cast<int32_t>(ANbArticles.size()));
  for (int32_t i = 0; i < n; ++i) {
    TXiClientServeur_* t = FBase->Table(i);
    if (t->NbArticles() <= ANbArticles[static_cast<size_t>(i)]) continue;
    const TClassXiCS c = &t->ClasseDe();
    auto it = std::lower_bound(FClassesAvecArticlesInitiaux.begin(), FClassesAvecArticlesInitiaux.end(), c);
    if (it == FClassesAvecArticlesInitiaux.end() || *it != c) FClassesAvecArticlesInitiaux.insert(it, c);
  }
}

bool TGestionArticlesInitiauxEtCommandes::SansArticlesInitiauxCrees(TClassXiCS AClasse) const {
  return !std::binary_search(FClassesAvecArticlesInitiaux.begin(), FClassesAvecArticlesInitiaux.end(), AClasse);
}

// --- publisher ------------------------------------------------------------------------------

bool TPublisherBaseXi::NotificationsSuspendues() { return FBase->EstBloquee(); }

void TPublisherBaseXi::InhiberEvenementsBase() {
  TPublisherParametresBase::InhiberEvenementsBase();
  if (++FCompteurInhibition == 1) {
    const String chemin[] = {SegmentXiClientServeur};
    ActivationEvenement(chemin, false);
  }
}

void TPublisherBaseXi::DesinhiberEvenementsBase() {
  if (--FCompteurInhibition == 0) {
    const String chemin[] = {SegmentXiClientServeur};
    ActivationEvenement(chemin, true);
  }
  TPublisherParametresBase::DesinhiberEvenementsBase();
}

void TPublisherBaseXi::NotifierParametreBase(TParametresBase* AParametreBase, TypeOperation AOperation,
                                             const String& ANomParametre, void* AArg) {
  if (NotificationsSuspendues()) return;
  try {
    TPublisherParametresBase::NotifierParametreBase(AParametreBase, AOperation, ANomParametre, AArg);
  } catch (const std::exception&) {
    // A subscriber's failure must not undo the change that was notified.
  }
}

bool TPublisherBaseXi::Abonner(const TypeCallbackNotificationXi& ACallback, TCustomXi* ATable) {
  std::vector<TypeCallbackNotificationXi>& liste = FAbonnes[ATable];
  if (std::find(liste.begin(), liste.end(), ACallback) != liste.end()) return false;
  liste.push_back(ACallback);
  return true;
}

bool TPublisherBaseXi::Desabonner(const TypeCallbackNotificationXi& ACallback, TCustomXi* ATable) {
  auto it = FAbonnes.find(ATable);
  if (it == FAbonnes.end()) return false;
  auto position = std::find(it->second.begin(), it->second.end(), ACallback);
  const bool trouve = position != it->second.end();
  if (trouve) it->second.erase(position);
  if (it->second.empty()) FAbonnes.erase(it);
  return trouve;
}

void TPublisherBaseXi::NotifierOperationXi(TCustomXi* ATable, TypeOperation AOperation,
                                           const std::vector<uint32_t>& ANumeros,
                                           const std::vector<const void*>& APointeurs) {
  if (NotificationsSuspendues() || FCompteurInhibition != 0) return;
  const TypeOperationXi operation{AOperation, ATable, ANumeros, APointeurs};
  // Copies: a subscriber may subscribe or unsubscribe while it is called.
  std::vector<TypeCallbackNotificationXi> appels;
  if (auto it = FAbonnes.find(ATable); ATable && it != FAbonnes.end()) appels = it->second;
  if (auto it = FAbonnes.find(nullptr); it != FAbonnes.end())
    appels.insert(appels.end(), it->second.begin(), it->second.end());
  for (const TypeCallbackNotificationXi& appel : appels) {
    try {
      appel(operation);
    } catch (const std::exception&) {
      // The other subscribers are still told.
    }
  }
}

// --- queries --------------------------------------------------------------------------------

TRequetesXi::TRequetesXi() : TObjetInterfacable(false) {}

TRequetesXi::~TRequetesXi() = default;

void TRequetesXi::DefinirChiffreur(IChiffreurBase* AChiffreur) { FChiffreur = AChiffreur; }

TRef<IFournisseurChiffreurs> TRequetesXi::GetFournisseurChiffreurs() const {
  return Supports<IFournisseurChiffreurs>(FChiffreur);
}

String TRequetesXi::Dechiffrer(const TypeChaineChiffree& AValeur) const {
  TRef<IFournisseurChiffreurs> f = GetFournisseurChiffreurs();
  if (!f) throw Exception(Res(RS_ChiffreurNonAssigne));
  return TypeChaineChiffree::DechiffrerAvecFournisseur(AValeur, f.Get());
}

// --- base transaction -------------------------------------------------------------------------

void TypeTransactionBaseXi::Valider() {
  for (TypeTransactionXiTable& t : TransactionsTables) t.Valider();
  TransactionsTables.clear();
  if (ObjetsTransactionnels) ObjetsTransactionnels->ValiderTransaction();
  ObjetsTransactionnels = nullptr;
}

void TypeTransactionBaseXi::Annuler() {
  for (TypeTransactionXiTable& t : TransactionsTables) t.Annuler();
  TransactionsTables.clear();
  if (ObjetsTransactionnels) ObjetsTransactionnels->AnnulerTransaction();
  ObjetsTransactionnels = nullptr;
}

void TypeTransactionBaseXi::Abandonner() {
  ObjetsTransactionnels = nullptr;
  TransactionsTables.clear();
}

void TSetupBaseXi::DemarrerTransaction(TypeTransactionBaseXi& ATransaction, TBaseXi* ABase) {
  ATransaction.TransactionsTables.clear();
  ATransaction.TransactionsTables.reserve(static_cast<size_t>(ABase->NbTables()));
  for (TXiClientServeur_* t : ABase->FTables) ATransaction.TransactionsTables.push_back(t->DebuterTransaction());
  ATransaction.ObjetsTransactionnels = ABase->FObjetsTransactionnels.get();
  ATransaction.ObjetsTransactionnels->DebuterTransaction();
}

void TSetupBaseXi::DefinirGestionnaireTransactions(TBaseXi* ABase, IBaseTrans* AGestionnaire) {
  ABase->FGestionnaireTransactions = AGestionnaire;
}

void TSetupBaseXi::DefinirNomBase(TBaseXi* ABase, const String& ANom) { ABase->FNom = ANom; }

void TSetupBaseXi::DefinirServices(TBaseXi* ABase, IInterlocuteur* AServices,
                                   TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS) {
  ABase->FServices = AServices;
  ABase->FGestInvocateursCS = AGestInvocateursCS;
}

// --- the base ---------------------------------------------------------------------------------

TBaseXi::TBaseXi(int32_t AGenreBase)
    : FObjets(std::make_unique<TDictionnaireObjetParClasse>(true)), FGenreBase(AGenreBase),
      FObjetsTransactionnels(std::make_unique<TListeObjetsTransactionnels>()) {
  FExtensions = std::make_unique<TDictionnaireExtensions>();
  FAssocGenres = std::make_unique<TAssocParGenreValeurEtTable>();
  FPublisher = std::make_unique<TPublisherBaseXi>(this);
  FChiffreur = TRef<IChiffreurBase>(Nouveau<TChiffreurBase>());
}

TBaseXi::~TBaseXi() {
  FExtensions->Vider();
  FExtensions.reset();
  FObjets.reset();
  FGestionnairesArticlesInitiaux.clear();
  FObjetsTransactionnels.reset();
  for (auto it = FRequetes.rbegin(); it != FRequetes.rend(); ++it) (*it)->Liberer();
  FRequetes.clear();
  FTablesParClasse.clear();
  // Tables of one base refer to one another: they go together.
  for (auto it = FTables.rbegin(); it != FTables.rend(); ++it) (*it)->Liberer();
  FTables.clear();
  for (auto it = FParametres.rbegin(); it != FParametres.rend(); ++it) (*it)->Liberer();
  FParametres.clear();
  FPublisher.reset();
  FAssocGenres.reset();
}

void TBaseXi::AfterConstruction() {
  TObjet::AfterConstruction();
  InitialiserAvantTables();
  CreerTables();
  AssocierGenres();
  CreerRequetes();
  CreerRequetesVisualisation();
  FinaliserConstruction();
}

void TBaseXi::FinaliserConstruction() {
  for (TXiClientServeur_* t : FTables) t->DefinirAssociationGenres(FAssocGenres.get());
  for (TXiClientServeur_* t : FTables) t->DeclarerReferencements();
  for (TRequetesXi* r : FRequetes) r->DefinirAssociationGenres(FAssocGenres.get());
}

void TBaseXi::AjouterTable(TXiClientServeur_* ATable) {
  FTables.push_back(ATable);
  FTablesParClasse[&ATable->ClasseDe()] = ATable;
  ATable->DefinirExtensionsBase(FExtensions.get());
  ATable->DefinirChiffreur(FChiffreur.Get());
}

void TBaseXi::AjouterRequetes(TRequetesXi* ARequetes) {
  FRequetes.push_back(ARequetes);
  ARequetes->DefinirExtensions(FExtensions.get());
  ARequetes->DefinirChiffreur(FChiffreur.Get());
  for (TObjetTransactionnel* o : ARequetes->GetObjetsTransactionnels()) FObjetsTransactionnels->Ajouter(o);
}

void TBaseXi::AjouterParametres(TParametresBase* AParametres) {
  FParametres.push_back(AParametres);
  AParametres->DefinirChiffreur(FChiffreur.Get());
}

TXiClientServeur_* TBaseXi::Table(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= NbTables()) throw ERangeError(u"Index de liste hors limites (%d)", {AIndex});
  return FTables[static_cast<size_t>(AIndex)];
}

TXiClientServeur_* TBaseXi::TableParClasse(TClassXiCS AClasse) const {
  auto it = FTablesParClasse.find(AClasse);
  return it == FTablesParClasse.end() ? nullptr : it->second;
}

bool TBaseXi::TryGetService(const TGUID& AGuid, TRef<IInterface>& AService) const {
  AService = nullptr;
  if (!FServices) return false;
  TListeProxiesServicesInvocables* proxies = FServices->GetListeProxies();
  return proxies && proxies->TryGetServiceDeGuid(AGuid, AService);
}

TRef<IInterface> TBaseXi::GetService(const TGUID& AGuid) const {
  TRef<IInterface> service;
  if (!TryGetService(AGuid, service))
    throw EProxyNonRecense_GraveNePasIgnorer(Res(RS_ProxyIntrouvable_S), {AGuid.EnChaine()});
  return service;
}

void TBaseXi::EnregistrerObjet(const TClasse& AClasse, TObjet* AObjet, bool ATenirObjet) {
  FObjets->EnregistrerObjet(AClasse, AObjet, ATenirObjet);
}

void TBaseXi::DesenregistrerObjet(const TClasse& AClasse, bool ALibererSiProprietaire) {
  FObjets->DeEnregistrerObjet(AClasse, ALibererSiProprietaire);
}

TGestionArticlesInitiauxEtCommandes* TBaseXi::GestionArticlesInitiauxEtCommandes() const {
  return FObjets->Get<TGestionArticlesInitiauxEtCommandes>(true);
}

void TBaseXi::EnregistrerGestionnaireArticlesInitiaux(TClassXiCS AClasse,
                                                      IGestionnaireArticlesInitiaux* AGestionnaire) {
  FGestionnairesArticlesInitiaux[AClasse] = AGestionnaire;
  if (AGestionnaire) AGestionnaire->DefinirContexte(FContexteArticlesInitiaux.Get());
}

void TBaseXi::DefinirContexteArticlesInitiaux(IContexteArticlesInitiaux* AContexte) {
  for (auto& [classe, gestionnaire] : FGestionnairesArticlesInitiaux)
    if (gestionnaire) gestionnaire->DefinirContexte(AContexte);
  FContexteArticlesInitiaux = AContexte;
}

void TBaseXi::CreerArticlesInitiaux(TClassXiCS AClasseTable, bool ASansCreation) {
  if (!AClasseTable) {
    // The list may not change under the walk, but the managers might add
    // tables: walk a copy.
    const std::vector<TXiClientServeur_*> tables = FTables;
    for (TXiClientServeur_* t : tables) CreerArticlesInitiaux(&t->ClasseDe(), ASansCreation);
    return;
  }
  auto it = FGestionnairesArticlesInitiaux.find(AClasseTable);
  TXiClientServeur_* table = TableParClasse(AClasseTable);
  if (it == FGestionnairesArticlesInitiaux.end() || !it->second || !table) return;
  TRef<IGestionnaireArticlesInitiaux> gestionnaire = it->second;
  const int32_t nombreAvant = table->NbArticles();
  TGestionArticlesInitiauxEtCommandes* suivi = GestionArticlesInitiauxEtCommandes();
  std::vector<int32_t> nombres;
  if (suivi) suivi->MemoriserNbArticles(nombres);
  try {
    gestionnaire->AvantCreation(ASansCreation);
    gestionnaire->CreerArticles(ASansCreation);
    if (!ASansCreation) gestionnaire->ApresCreation(nombreAvant);
  } catch (const std::exception&) {
    // A base still opens without its default articles.
  }
  if (suivi) suivi->NoterTablesAugmentees(nombres);
}

void TBaseXi::Vider() {
  for (TXiClientServeur_* t : FTables) t->Vider();
  FObjetsTransactionnels->Vider();
}

void TBaseXi::ReinitialiserContraintes() {
  for (TXiClientServeur_* t : FTables) t->ReinitialiserContraintes();
}

void TBaseXi::PurgerArticlesNonReferences() {
  for (TClassXiCS classe : ClassesAPurger()) {
    TXiClientServeur_* table = TableParClasse(classe);
    if (!table) continue;
    for (uint32_t n : table->GetNumeros()) {
      if (table->EstReference(n)) continue;
      try {
        table->SupprimerArticles({n});
      } catch (const std::exception&) {
        // The purge goes on with the next article.
      }
    }
  }
}

TRef<IBaseTrans> TBaseXi::GestionnaireTransactions() const { return FGestionnaireTransactions; }

TRef<ITransactionBase> TBaseXi::DemarrerTransaction(bool ASimulation) {
  if (!FGestionnaireTransactions) throw EInvalidOperation(u"Base sans gestionnaire de transactions");
  TRef<ITransactionBase> transaction;
  FGestionnaireTransactions->DemarrerTransaction(transaction, ASimulation);
  return transaction;
}

bool TBaseXi::EstBloquee() const {
  return FGestionnaireTransactions && FGestionnaireTransactions->ModificationsInterdites();
}

TRef<IChiffreurBase> TBaseXi::GetChiffreur() const { return FChiffreur; }

TRef<IFournisseurChiffreurs> TBaseXi::GetFournisseurChiffreurs() const {
  return Supports<IFournisseurChiffreurs>(FChiffreur);
}

TRef<IChiffreur> TBaseXi::GetChiffreurSensibilite(TypeSensibiliteDonnees ASensibilite) const {
  return FChiffreur->GetChiffreur(ChiffreurBaseEcriture, static_cast<int32_t>(ASensibilite));
}

TypeChaineChiffree TBaseXi::Chiffrer(const String& AClair) const {
  return TypeChaineChiffree::CreateAvecFournisseur(AClair, GetFournisseurChiffreurs().Get());
}

String TBaseXi::Dechiffrer(const TypeChaineChiffree& AValeur) const {
  return TypeChaineChiffree::DechiffrerAvecFournisseur(AValeur, GetFournisseurChiffreurs().Get());
}

TypeChaineChiffreeSensible TBaseXi::ChiffrerSensible(const String& AClair) const {
  return TypeChaineChiffreeSensible::CreateAvecFournisseur(AClair, GetFournisseurChiffreurs().Get());
}

String TBaseXi::DechiffrerSensible(const TypeChaineChiffreeSensible& AValeur) const {
  return TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(AValeur, GetFournisseurChiffreurs().Get());
}

} // namespace Quorlin
