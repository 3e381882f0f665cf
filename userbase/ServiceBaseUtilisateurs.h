// The base of every service that changes the user base: the user base and
// the file base it is stored in, and the synchronisation needs of the
// product bases, sent once the outermost transaction is validated and never
// when it is cancelled.  Also the generator of copy names.
#pragma once

#include "database/persistence/ServiceBase.h"
#include "foundation/I_JournalException.h"
#include "userbase/BaseXiUTI.h"

namespace Quorlin {

class TNetBase;

QL_ENUMERATION(TypeGenreOperationSynchroBaseProduit, GOSBP_Utilisateur, GOSBP_AffectationUtilisateur,
               GOSBP_GroupeUtilisateur, GOSBP_Famille, GOSBP_SousFamille, GOSBP_RelationFamille)

QL_RESSOURCE(ServiceBaseUtilisateurs, RS_SansNotifieurBesoinsSynchro,
             u"Aucun notifieur des besoins de synchronisation des bases produits")

inline constexpr const char16_t* NomTraitementBesoinSynchro = u"InfoRollback_BesoinSynchro";

// The needs collected in one transaction: on its validation they move up
// to the enclosing transaction's treatment, or, at the outermost, become one
// notification each, in signal order.
class TTraitementPostCommitBesoinSynchro : public TTraitementPostCommit {
  QL_CLASSE(TTraitementPostCommitBesoinSynchro, TTraitementPostCommit)
public:
  TTraitementPostCommitBesoinSynchro(TNetBase* ANetBase, const String& ANom, IJournalException* AJournal = nullptr);

  void AjouterBesoin(TypeGenreOperationSynchroBaseProduit ABesoin) { FBesoinsSynchro.push_back(ABesoin); }
  // Never raises: a failure is written to the journal (when there is one).
  void Traiter();
  void Executer() override { Traiter(); }

  const std::vector<TypeGenreOperationSynchroBaseProduit>& BesoinsSynchro() const { return FBesoinsSynchro; }

private:
  void Notifier();

  TNetBase* FNetBase;  // not owned
  std::vector<TypeGenreOperationSynchroBaseProduit> FBesoinsSynchro;
  TRef<IJournalException> FJournal;
};

class TServiceBaseUtilisateurs : public TServiceBaseAvecSession {
  QL_CLASSE(TServiceBaseUtilisateurs, TServiceBaseAvecSession)
public:
  TServiceBaseUtilisateurs(TListeProxiesServicesInvocables* AProprietaire, TBaseXiUTI* ABaseXi, TNetBase* ANetBase,
                           IJournalException* AJournal = nullptr);

  // The file base is there and fully read.
  bool BaseChargee() const;
  // Called after a change, inside the operation's transaction; nothing while
  // the base is not loaded.
  void SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit ABesoin);

  TBaseXiUTI* BaseXiUTI() const { return FBaseXiUTI; }
  TNetBase* NetBase() const { return FNetBase; }

protected:
  TBaseXiUTI* FBaseXiUTI;  // not owned
  TNetBase* FNetBase;      // not owned
  TRef<IJournalException> FJournal;
};

QL_RESSOURCE(ServiceBaseUtilisateurs, RS_Copie, u"Copie")

// The names of copies of a source name: "Nom - Copie", "Nom - Copie (2)", …
// or, numbers only, "Nom (1)", "Nom (2)", …; the source name is shortened so
// that a name never exceeds the largest length, the suffix stays whole.
struct TNomCopie {
  String FNomOrigine;
  String FNomRepertoire;
  String FNomExtension;
  int32_t FEssai = 0;
  String FChaineCopie;
  int32_t FTailleMaxi = 0;
  int32_t FNombreMaxEssai = 0;
  bool FCommencerParNomIdentique = false;

  static TNomCopie Create(const String& ANomOrigine, const String& ANomLecteurEtRepertoire,
                          const String& ANomExtension, int32_t ATailleMaxi, int32_t ANombreMaxEssai,
                          bool AUniquementNumero, bool ACommencerParNomIdentique);
  void Init(const String& ANomOrigine, const String& ANomLecteurEtRepertoire, const String& ANomExtension,
            int32_t ATailleMaxi, int32_t ANombreMaxEssai, bool AUniquementNumero, bool ACommencerParNomIdentique);
  // Empty when no name can be formed.
  String ProchainNomDestination();
  bool NombreMaximalEssaiAtteint() const { return FEssai >= FNombreMaxEssai; }
};

} // namespace Quorlin
