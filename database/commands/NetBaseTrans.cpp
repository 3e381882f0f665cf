#include "database/commands/NetBaseTrans.h"

#include "serialisation/I_Interlocuteur.h"
#include "database/commands/NotificationCommandes.h"
#include "database/persistence/FichierNetBase.h"
#include "database/tables/JournalRollback.h"
#include "foundation/FinDePortee.h"
#include "platform/rtl/Format.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Erreur.h"

#include <algorithm>

namespace Quorlin {

// --- transactions -------------------------------------------------------------------------------

TNetTransaction::TNetTransaction(TNetBaseTrans* ABase, bool ASimulation) : FBase(ABase) {
  FTransactionParente = FBase->GetTransactionCourante();
  if (FTransactionParente) FNiveau = FTransactionParente->GetNiveau() + 1;
  if (FTransactionParente && FTransactionParente->EnSimulation())
    FCasSimulation = TypeCasSimuRollback::cRollbackRestantSimu;
  else if (ASimulation)
    FCasSimulation = TypeCasSimuRollback::cRollBackSortieSimu;
}

TNetTransaction::~TNetTransaction() {
  if (FCommandesNonTraitees && FBase) {
    FCommandesNonTraitees = false;
    try {
      FBase->ExecuterCommandesNonTraiteesCarTransaction();
    } catch (const std::exception&) {
      // Kept for the next stream received.
    }
  }
}

void TNetTransaction::Evenement(TypeEvenementTransaction AEvenement) {
  if (TGestionnaireInvocateursMultiples* evenements = FBase->GetEvenements())
    evenements->GetInvocateur<TEvenementTransaction>()->Invocateur()(this, AEvenement);
}

int32_t TNetTransaction::AjouterInfosSupplementaires(std::span<TInfosTransactionSupplementaire* const> AInfos) {
  int32_t n = 0;
  for (TInfosTransactionSupplementaire* info : AInfos)
    if (info) {
      FInfosSupplementaires.emplace_back(info);
      ++n;
    }
  return n;
}

TInfosTransactionSupplementaire* TNetTransaction::GetInfosSupplementaires(const String& ANom) {
  for (auto& info : FInfosSupplementaires)
    if (info->Nom() == ANom) return info.get();
  return nullptr;
}

void TNetTransaction::AjouterTraitementPostCommit(TTraitementPostCommit* ATraitement) {
  if (ATraitement) FTraitementsPostCommit.emplace_back(ATraitement);
}

TTraitementPostCommit* TNetTransaction::GetTraitementPostCommit(const String& ANom) {
  for (auto& t : FTraitementsPostCommit)
    if (t->Nom() == ANom) return t.get();
  return nullptr;
}

void TNetTransaction::DemarrerSousTransaction(TRef<ITransactionBase>& ATransaction) {
  FBase->DemarrerTransaction(ATransaction, false);
}

void TNetTransaction::AjouterCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) {
  for (TypeCommandeSerialisee& c : ACommandes) FCommandesTransaction.push_back(std::move(c));
  ACommandes.clear();
}

// False when this transaction is not the base's current one: the ones left
// open inside it, and it, are then rolled back.
bool TNetTransaction::VerifierTransactionCourante() {
  TRef<ITransactionBase> courante = FBase->GetTransactionCourante();
  if (courante && courante->GetNiveau() == FNiveau) return true;
  TraceDebogueur(Res(RS_OubliFermetureTransaction), {static_cast<const void*>(this)});
  while (courante && courante->GetNiveau() != FNiveau) {
    courante->Annuler();
    courante = FBase->GetTransactionCourante();
  }
  if (courante) {
    AnnulerModifications();
    Terminer();
  }
  return false;
}

void TNetTransaction::AnnulerModifications() {
  if (FTransactionXiOuverte) {
    FTransactionXiOuverte = false;
    FTransactionXi.Annuler();
  }
  Evenement(TypeEvenementTransaction::evtTransactionRollback);
  for (auto& info : FInfosSupplementaires) info->Rollback(FCasSimulation);
  FCommandesTransaction.clear();
}

void TNetTransaction::ValiderModifications() {
  if (FTransactionXiOuverte) {
    FTransactionXiOuverte = false;
    FTransactionXi.Valider();
  }
  Evenement(TypeEvenementTransaction::evtTransactionCommit);
  for (auto& info : FInfosSupplementaires) info->Commit();
}

void TNetTransaction::ExecuterTraitementsPostCommit() {
  for (auto& t : FTraitementsPostCommit) t->Executer();
}

void TNetTransaction::Terminer() {
  if (FTerminee) return;
  FTerminee = true;
  FBase->SetTransactionCourante(FTransactionParente.Get());
  if (FCasSimulation != TypeCasSimuRollback::cRollbackHorsSimu) FBase->DiminuerProfondeurTransactions();
  if (FCommandesNonTraitees) {
    FCommandesNonTraitees = false;
    FBase->ExecuterCommandesNonTraiteesCarTransaction();
  }
}

void TNetTransaction::Valider() {
  if (FTerminee) return;
  TRef<ITransactionBase> garde(this);
  if (!VerifierTransactionCourante()) throw Exception(Res(RS_GestionOubliFinTransaction));
  std::vector<TypeCommandeSerialisee> lot;
  lot.swap(FCommandesTransaction);
  const bool externe = !FTransactionParente;
  // The batch reaches the disk before anything is committed in memory: a
  // write that fails leaves the base as it was before the transaction.
  if (externe && !lot.empty()) {
    try {
      FBase->EcrireCommandes(lot, false);
    } catch (...) {
      try {
        AnnulerModifications();
      } catch (...) {
      }
      Terminer();
      throw;
    }
  }
  try {
    ValiderModifications();
    if (!lot.empty()) {
      if (externe) FBase->NotifierCommandes(lot);
      else if (auto parente = Supports<ITransactionNetBase>(FTransactionParente)) parente->AjouterCommandes(lot);
    }
    ExecuterTraitementsPostCommit();
    // What the treatments recorded (a notice sent once the change holds)
    // was recorded in this transaction, still the current one: it leaves
    // now rather than with the transaction's end.
    if (!FCommandesTransaction.empty()) {
      std::vector<TypeCommandeSerialisee> suite;
      suite.swap(FCommandesTransaction);
      if (externe) FBase->DiffuserCommandes(suite, false);
      else if (auto parente = Supports<ITransactionNetBase>(FTransactionParente)) parente->AjouterCommandes(suite);
    }
  } catch (...) {
    Terminer();
    throw;
  }
  Terminer();
}

void TNetTransaction::Annuler() {
  if (FTerminee) return;
  TRef<ITransactionBase> garde(this);
  if (!VerifierTransactionCourante()) throw Exception(Res(RS_GestionOubliFinTransaction));
  try {
    AnnulerModifications();
  } catch (...) {
    Terminer();
    throw;
  }
  Terminer();
}

// --- the base -----------------------------------------------------------------------------------

TNetBaseTrans::TNetBaseTrans(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                             IPersonnalisationNetBase* APersonnalisation, IInformationApplication* AInfoApplication)
    : TImplemente(AGenre, ABaseXi, AOptions, APersonnalisation, AInfoApplication) {}

TNetBaseTrans::~TNetBaseTrans() {
  DefinirRoduruziva(nullptr, nullptr);
  if (!(FOptions & OptionBaseDetachee) && FBaseXi) TSetupBaseXi::DefinirGestionnaireTransactions(FBaseXi, nullptr);
}

void TNetBaseTrans::AfterConstruction() {
  TNetBase::AfterConstruction();
  if (TRef<IListeNetFormatterClass> liste = ListeFormatters())
    FCommandes = std::make_unique<TLectureEcritureCommandesModifications>(liste.Get(), ContexteSerialisation().Get());
}

void TNetBaseTrans::DefinirRoduruziva(IEcrivainDirectCommandesModifications* AEcrivain,
                                      INotifiantCommandesModifications* ANotifiant) {
  TNetBase::DefinirRoduruziva(AEcrivain);
  FEcrivain = AEcrivain;
  FNotifiant = ANotifiant;
}

void TNetBaseTrans::DefinirBaseXi(TBaseXi* ABaseXi) {
  const bool detachee = (FOptions & OptionBaseDetachee) != 0;
  if (!detachee && FBaseXi) TSetupBaseXi::DefinirGestionnaireTransactions(FBaseXi, nullptr);
  TNetBase::DefinirBaseXi(ABaseXi);
  if (!detachee && ABaseXi) TSetupBaseXi::DefinirGestionnaireTransactions(ABaseXi, static_cast<IBaseTrans*>(this));
}

void TNetBaseTrans::TerminerLecture() {
  TNetBase::TerminerLecture();
  if (FCommandes) FCommandes->DeverrouillerMAJ(FBaseXi ? FBaseXi->GestInvocateursCS() : nullptr);
}

TRef<IInfosInterlocuteurBase> TNetBaseTrans::InfosInterlocuteur() {
  IInterlocuteur* interlocuteur = FBaseXi ? FBaseXi->Services() : nullptr;
  return interlocuteur ? Supports<IInfosInterlocuteurBase>(interlocuteur) : nullptr;
}

bool TNetBaseTrans::EstDistante() {
  TRef<IInfosInterlocuteurBase> infos = InfosInterlocuteur();
  return infos && infos->EstBaseDistante();
}

void TNetBaseTrans::VerifierEcrivable() {
  if (FArretNecessaire)
    throw EExceptionArretServeurNecessaire(CreerErreur(Res(RS_BaseArreteeEcriture)).Get());
}

void TNetBaseTrans::DemarrerTransaction(TRef<ITransactionBase>& ATransaction, bool ASimulation) {
  if (!ASimulation && EstDistante()) throw Exception(Res(RS_TransactionBaseDistante));
  if (!ASimulation) VerifierEcrivable();
  auto* transaction = Nouveau<TNetTransaction>(this, ASimulation);
  TRef<ITransactionNetBase> t(transaction);
  FTransactionCourante = t;
  if (FBaseXi) {
    TSetupBaseXi::DemarrerTransaction(transaction->FTransactionXi, FBaseXi);
    transaction->FTransactionXiOuverte = true;
  }
  transaction->Evenement(TypeEvenementTransaction::evtTransactionDebut);
  if (transaction->FCasSimulation != TypeCasSimuRollback::cRollbackHorsSimu) AugmenterProfondeurTransactions();
  ATransaction = TRef<ITransactionBase>(t.Get());
}

void TNetBaseTrans::SetTransactionCourante(ITransactionBase* ATransaction) {
  FTransactionCourante = Supports<ITransactionNetBase>(ATransaction);
}

bool TNetBaseTrans::ModificationsInterdites() {
  return TNetBase::ModificationsInterdites() || (FTransactionCourante && FTransactionCourante->EnSimulation());
}

bool TNetBaseTrans::Flush() {
  while (FTransactionCourante) FTransactionCourante->Annuler();
  return TNetBase::Flush();
}

bool TNetBaseTrans::JournalisationPossible() {
  return !ModificationsInterdites() && !EstDistante() && !EstEtat(EtatLectureDonnees) && !EstEtat(EtatEcriture) &&
         EstEtat(EtatChargee);
}

void TNetBaseTrans::JournaliserCommande(TCommandeModification* ACommande, bool AForcer) {
  if (!FCommandes) return;
  JournaliserCommandeSerialisee(FCommandes->SerialiserCommande(ACommande), AForcer);
}

void TNetBaseTrans::JournaliserCommandeSerialisee(TypeCommandeSerialisee ACommande, bool AForcer) {
  std::vector<TypeCommandeSerialisee> lot;
  lot.push_back(std::move(ACommande));
  if (FTransactionCourante) FTransactionCourante->AjouterCommandes(lot);
  else DiffuserCommandes(lot, AForcer);
}

void TNetBaseTrans::EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, bool AForcer) {
  if (ACommandes.empty() || !(GetEcritureDirecte() || AForcer)) return;
  VerifierEcrivable();
  if (!FEcrivain) throw EExceptionEcritureCommande(CreerErreur(Res(RS_BaseArreteeEcriture)).Get());
  try {
    FEcrivain->EcrireCommandes(ACommandes);
  } catch (const EExceptionArretServeurNecessaire&) {
    // What reached the file is unknown: the base may not diverge from it.
    FArretNecessaire = true;
    throw;
  }
}

void TNetBaseTrans::NotifierCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) {
  if (ACommandes.empty() || !GetEcritureDirecte() || !FNotifiant) return;
  TGUID source;
  if (TRef<IInfosInterlocuteurBase> infos = InfosInterlocuteur()) source = infos->GetIdProxiesRequeteCourante();
  FNotifiant->NotifierCommandes(ACommandes, source);
}

void TNetBaseTrans::DiffuserCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, bool AForcer) {
  if (ACommandes.empty()) return;
  EcrireCommandes(ACommandes, AForcer);
  NotifierCommandes(ACommandes);
}

void TNetBaseTrans::EnregistrerBaseEntiere() {
  TRef<IResultat> r = EcrireBase(nullptr, 0, 0);
  // A whole write either replaced the file or left the old one.
  if (r && r->EstErreur()) throw EExceptionEcritureFichier(r.Get());
}

void TNetBaseTrans::AjouterCommandesAuFichier(const std::vector<TypeCommandeSerialisee>& ACommandes) {
  TRef<IFichierNetBase> fichier = GetFichierNetBase();
  if (!fichier) throw EExceptionEcritureFichier(CreerErreur(Res(RS_BaseArreteeEcriture)).Get());
  TRef<IResultat> r;
  fichier->EcrireCommandes(r, ACommandes);
  if (r && r->EstErreur()) throw EExceptionEcritureFichier(r.Get());
  // Acknowledged only once on the disk.
  TNetBase::Flush();
}

void TNetBaseTrans::ExecuterCommandesNonTraiteesCarTransaction() {
  if (FCommandes) FCommandes->ExecuterCommandesNonTraiteesCarTransaction(FBaseXi ? FBaseXi->GestInvocateursCS() : nullptr);
}

void TNetBaseTrans::MarquerCommandesNonTraitees() {
  TRef<ITransactionBase> t(FTransactionCourante.Get());
  while (t) {
    TRef<ITransactionBase> parente = t->GetTransactionParente();
    if (!parente) break;
    t = parente;
  }
  if (auto externe = Supports<ITransactionNetBase>(t)) externe->SignalerCommandesNonTraitees();
}

void TNetBaseTrans::ModifierParametres(const String& ANomParametres, int32_t ACodeModification,
                                       std::span<ICustomParametre* const> AParametres, bool AForcer) {
  if (!EstControlee()) return;
  if (JournalisationPossible()) {
    if (!AForcer && !GetEcritureDirecte()) return;
    auto* bloc = dynamic_cast<TNetDonneeParametresBase*>(TrouverDonnee(NomNetDonneeParametresBase));
    if (!bloc) return;
    TCommandeModificationParametreBase commande(bloc, ANomParametres, ACodeModification, AParametres);
    JournaliserCommande(&commande, AForcer);
    return;
  }
  if (!EstEtat(EtatLectureDonnees))
    if (TRef<ISessionDeTravail> session = SessionDeTravail()) session->OuvrirSession();
}

// --- its persisted tables -----------------------------------------------------------------------

TNetBaseTrans* TNetXiTrans::BaseTrans() const { return dynamic_cast<TNetBaseTrans*>(NetBase()); }

bool TNetXiTrans::DoitJournaliser() {
  TNetBaseTrans* base = BaseTrans();
  return base && base->EstControlee() && base->JournalisationPossible() && base->GetEcritureDirecte();
}

void TNetXiTrans::AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) {
  AResultat = nullptr;
  TNetBaseTrans* base = BaseTrans();
  if (base && base->EnTransaction()) {
    base->MarquerCommandesNonTraitees();
    throw EExceptionTraitementCommandeSousTransaction(Res(RS_ModificationPendantTransaction));
  }
  TNetXi::AppliquerCommande(AResultat, ACommande);
}

template <class F> auto TNetXiTrans::DansUneTransaction(F AChangement) -> decltype(AChangement()) {
  TNetBaseTrans* base = BaseTrans();
  if (!base || base->EnTransaction() || !DoitJournaliser()) return AChangement();
  TRef<ITransactionBase> transaction;
  base->DemarrerTransaction(transaction, false);
  try {
    auto resultat = AChangement();
    transaction->Valider();
    return resultat;
  } catch (...) {
    // A refused change, or a write that failed (the transaction then
    // already put the tables back).
    SansException([&] { transaction->Annuler(); });
    throw;
  }
}

uint32_t TNetXiTrans::Creer(void* AContenu) {
  return DansUneTransaction([&] { return TNetXi::Creer(AContenu); });
}

bool TNetXiTrans::Modifier(uint32_t ANumero, const void* AContenu) {
  return DansUneTransaction([&] { return TNetXi::Modifier(ANumero, AContenu); });
}

bool TNetXiTrans::Supprimer(const std::vector<uint32_t>& ANumeros) {
  return DansUneTransaction([&] { return TNetXi::Supprimer(ANumeros); });
}

void TNetXiTrans::Publier(TypeOperation AOperation, std::vector<uint32_t> ANumeros,
                          std::vector<const void*> APointeurs) {
  if (FOwner && FOwner->Publisher()) FOwner->Publisher()->NotifierOperationXi(FTable, AOperation, ANumeros, APointeurs);
}

void TNetXiTrans::AvantCreation(void* AContenu, uint32_t) {
  Publier(TypeOperation::cNotifAvantCreation, {0}, {AContenu});
}
void TNetXiTrans::ApresCreation(uint32_t ANumero) { Publier(TypeOperation::cNotifApresCreation, {ANumero}, {}); }
void TNetXiTrans::AvantModification(uint32_t ANumero, const void* AContenu) {
  Publier(TypeOperation::cNotifAvantModification, {ANumero}, {AContenu});
}
void TNetXiTrans::ApresModification(uint32_t ANumero) {
  Publier(TypeOperation::cNotifApresModification, {ANumero}, {});
}
void TNetXiTrans::AvantSuppression(const std::vector<uint32_t>& ANumeros) {
  Publier(TypeOperation::cNotifAvantSuppression, ANumeros, {});
}
void TNetXiTrans::ApresSuppression(const std::vector<uint32_t>& ANumeros) {
  Publier(TypeOperation::cNotifApresSuppression, ANumeros, {});
}

void TNetXiTrans::EnregistrerCreation(uint32_t ANumero) {
  if (!DoitJournaliser()) return;
  TCommandeModificationArticleElementaire commande(this, 0, ANumero);
  BaseTrans()->JournaliserCommande(&commande, false);
}

void TNetXiTrans::EnregistrerModification(uint32_t ANumero) {
  if (!DoitJournaliser()) return;
  TCommandeModificationArticleElementaire commande(this, 1, ANumero);
  BaseTrans()->JournaliserCommande(&commande, false);
}

// Serialised now, while the articles still have their Idents; journaled
// only once the table has deleted them, so that a refused deletion never
// reaches the file or the consoles.
void TNetXiTrans::EnregistrerSuppression(const std::vector<uint32_t>& ANumeros) {
  FSuppressionEnAttente.reset();
  if (ANumeros.empty() || !DoitJournaliser() || !BaseTrans()->Commandes()) return;
  TCommandeSuppressionArticles commande(this, ANumeros);
  FSuppressionEnAttente =
      std::make_unique<TypeCommandeSerialisee>(BaseTrans()->Commandes()->SerialiserCommande(&commande));
}

void TNetXiTrans::ConfirmerSuppression(bool ASupprime) {
  std::unique_ptr<TypeCommandeSerialisee> commande = std::move(FSuppressionEnAttente);
  if (ASupprime && commande) BaseTrans()->JournaliserCommandeSerialisee(std::move(*commande), false);
}

} // namespace Quorlin
