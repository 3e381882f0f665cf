// The transactional persisted base: nested transactions over its in-memory
// base, the journal of modification commands, and the refusal of received
// commands while a local transaction is open.
//
// A change goes: the table's "before" announcement, the in-memory change,
// a command journaled into the innermost transaction, the "after"
// announcement.  Committing a nested transaction moves its commands up; at
// the outermost commit the batch is written (and flushed to the disk)
// before the in-memory levels are committed, and only then sent to the
// consoles.  A write that fails rolls the transaction back and reaches the
// caller; a change made outside any transaction runs in one of its own, so
// the same holds for it.  A base whose file could not be flushed refuses any
// further transaction.
#pragma once

#include "database/bases/BaseXi.h"
#include "database/commands/CommandeModification.h"
#include "database/commands/I_BaseTrans.h"
#include "database/commands/LectureEcritureCommandesModifications.h"
#include "database/bases/ParametresBase.h"
#include "database/persistence/NetBase.h"
#include "database/persistence/NetXi.h"

#include <memory>

namespace Quorlin {

struct INotifiantCommandesModifications;

QL_RESSOURCE(NetBaseTrans, RS_TransactionBaseDistante,
             u"Il est impossible de démarrer une transaction sur une base distante.")
QL_RESSOURCE(NetBaseTrans, RS_OubliFermetureTransaction, u"oubli de fermeture de commit ou rollback transaction %p")
QL_RESSOURCE(NetBaseTrans, RS_GestionOubliFinTransaction, u"GestionOubliFinTransaction")
QL_RESSOURCE(NetBaseTrans, RS_BaseArreteeEcriture,
             u"La base ne peut plus être écrite : aucune modification n'est plus acceptée.")

class TNetBaseTrans;

class TNetTransaction : public TImplemente<TObjetInterfacable, ITransactionNetBase> {
  QL_CLASSE(TNetTransaction, TObjetInterfacable)
public:
  TNetTransaction(TNetBaseTrans* ABase, bool ASimulation);
  ~TNetTransaction() override;

  int32_t GetNiveau() override { return FNiveau; }
  void Annuler() override;
  void Valider() override;
  void DemarrerSousTransaction(TRef<ITransactionBase>& ATransaction) override;
  int32_t AjouterInfosSupplementaires(std::span<TInfosTransactionSupplementaire* const> AInfos) override;
  TInfosTransactionSupplementaire* GetInfosSupplementaires(const String& ANom) override;
  void AjouterTraitementPostCommit(TTraitementPostCommit* ATraitement) override;
  TTraitementPostCommit* GetTraitementPostCommit(const String& ANom) override;
  TRef<ITransactionBase> GetTransactionParente() override { return FTransactionParente; }
  bool EnSimulation() override { return FCasSimulation != TypeCasSimuRollback::cRollbackHorsSimu; }
  void AjouterCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) override;
  void SignalerCommandesNonTraitees() override { FCommandesNonTraitees = true; }

  TypeCasSimuRollback CasSimulation() const { return FCasSimulation; }
  const std::vector<TypeCommandeSerialisee>& Commandes() const { return FCommandesTransaction; }

private:
  friend class TNetBaseTrans;
  bool VerifierTransactionCourante();
  void AnnulerModifications();
  void ValiderModifications();
  void ExecuterTraitementsPostCommit();
  void Terminer();
  void Evenement(TypeEvenementTransaction AEvenement);

  int32_t FNiveau = 0;
  TNetBaseTrans* FBase;  // not counted: the base outlives its transactions
  TRef<ITransactionBase> FTransactionParente;
  TypeTransactionBaseXi FTransactionXi;
  bool FTransactionXiOuverte = false;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> FInfosSupplementaires;
  std::vector<std::unique_ptr<TTraitementPostCommit>> FTraitementsPostCommit;
  TypeCasSimuRollback FCasSimulation = TypeCasSimuRollback::cRollbackHorsSimu;
  bool FCommandesNonTraitees = false;
  bool FTerminee = false;
  std::vector<TypeCommandeSerialisee> FCommandesTransaction;
};

class TNetBaseTrans : public TImplemente<TNetBase, INetBaseTrans, IGestionNetModifParametreBase> {
  QL_CLASSE(TNetBaseTrans, TNetBase)
public:
  TNetBaseTrans(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions, IPersonnalisationNetBase* APersonnalisation,
                IInformationApplication* AInfoApplication);
  ~TNetBaseTrans() override;
  void AfterConstruction() override;

  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  // The writer of committed batches and the notifier of the consoles;
  // without a writer nothing is journaled.
  void DefinirRoduruziva(IEcrivainDirectCommandesModifications* AEcrivain, INotifiantCommandesModifications* ANotifiant);
  using TNetBase::DefinirRoduruziva;

  // IBaseTrans
  void DemarrerTransaction(TRef<ITransactionBase>& ATransaction, bool ASimulation) override;
  TRef<ITransactionBase> GetTransactionCourante() override { return FTransactionCourante; }
  void SetTransactionCourante(ITransactionBase* ATransaction) override;
  bool ModificationsInterdites() override;
  TGestionnaireInvocateursMultiples* GetEvenements() override { return Evenements(); }

  // INetBaseTrans
  void AugmenterProfondeurTransactions() override { TNetBase::AugmenterProfondeurTransactions(); }
  void DiminuerProfondeurTransactions() override { TNetBase::DiminuerProfondeurTransactions(); }
  void DiffuserCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, bool AForcer) override;
  void EnregistrerBaseEntiere() override;
  void ExecuterCommandesNonTraiteesCarTransaction() override;
  void AjouterCommandesAuFichier(const std::vector<TypeCommandeSerialisee>& ACommandes) override;

  // IGestionNetModifParametreBase
  void ModifierParametres(const String& ANomParametres, int32_t ACodeModification,
                          std::span<ICustomParametre* const> AParametres, bool AForcer) override;

  bool EnTransaction() override { return FTransactionCourante != nullptr; }
  bool Flush() override;
  void DefinirBaseXi(TBaseXi* ABaseXi) override;
  void TerminerLecture() override;

  // The caller keeps the command.
  void JournaliserCommande(TCommandeModification* ACommande, bool AForcer);
  // An already serialised command, journaled the same way.
  void JournaliserCommandeSerialisee(TypeCommandeSerialisee ACommande, bool AForcer);
  bool JournalisationPossible();
  void MarquerCommandesNonTraitees();
  bool EstDistante();

  // Received streams of commands are played through it.
  TLectureEcritureCommandesModifications* Commandes() const { return FCommandes.get(); }
  // The file could not be flushed: no transaction is accepted any more.
  bool ArretNecessaire() const { return FArretNecessaire; }

private:
  friend class TNetTransaction;
  // The writer's part of distributing a batch (write, then flush).
  void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, bool AForcer);
  // The notifier's part.
  void NotifierCommandes(std::vector<TypeCommandeSerialisee>& ACommandes);
  void VerifierEcrivable();
  // What the in-memory base's peer tells of the base; nil for a local one.
  TRef<IInfosInterlocuteurBase> InfosInterlocuteur();

  TRef<IEcrivainDirectCommandesModifications> FEcrivain;
  TRef<INotifiantCommandesModifications> FNotifiant;
  TRef<ITransactionNetBase> FTransactionCourante;
  std::unique_ptr<TLectureEcritureCommandesModifications> FCommandes;
  bool FArretNecessaire = false;
};

// The persisted table of a transactional base: it announces its changes to
// the in-memory base's subscribers, journals them as commands, and refuses
// received commands while a transaction is open.
class TNetXiTrans : public TNetXi {
  QL_OBJET_SERIALISABLE(TNetXiTrans, TNetXi)
public:
  using TNetXi::TNetXi;

  void AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) override;

  // A change asked for outside any transaction runs in one of its own, so
  // that it holds only once its command is on the disk: a write that fails
  // takes it back out of memory before the caller hears of the failure.
  uint32_t Creer(void* AContenu) override;
  bool Modifier(uint32_t ANumero, const void* AContenu) override;
  bool Supprimer(const std::vector<uint32_t>& ANumeros) override;

  void AvantCreation(void* AContenu, uint32_t AIdent) override;
  void ApresCreation(uint32_t ANumero) override;
  void AvantModification(uint32_t ANumero, const void* AContenu) override;
  void ApresModification(uint32_t ANumero) override;
  void AvantSuppression(const std::vector<uint32_t>& ANumeros) override;
  void ApresSuppression(const std::vector<uint32_t>& ANumeros) override;

  void EnregistrerCreation(uint32_t ANumero) override;
  void EnregistrerModification(uint32_t ANumero) override;
  void EnregistrerSuppression(const std::vector<uint32_t>& ANumeros) override;
  void ConfirmerSuppression(bool ASupprime) override;

protected:
  TNetBaseTrans* BaseTrans() const;
  bool DoitJournaliser();
  template <class F> auto DansUneTransaction(F AChangement) -> decltype(AChangement());
  void Publier(TypeOperation AOperation, std::vector<uint32_t> ANumeros, std::vector<const void*> APointeurs);

private:
  std::unique_ptr<TypeCommandeSerialisee> FSuppressionEnAttente;
};

} // namespace Quorlin
