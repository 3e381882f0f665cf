// Writes the security-relevant changes of a base's accounts to the security
// journal: user creations and deletions, changes of login, password, deactivation and
// super-administrator role, the known connection sources and the double
// authentication of a user; and, as a subscriber of the base's security
// changes, the changes of the security policy.
//
// A change made inside a transaction is held until the outermost transaction
// commits and dropped when it rolls back, so the journal only tells what
// really happened; the held changes are written with the author and session
// of the first change held.  Policy changes are written at once.
//
// How a change is read from the base is left to a subclass.
#pragma once

#include "database/bases/BaseXiAvecSession.h"
#include "database/commands/I_BaseTrans.h"
#include "userbase/journals/I_JournalChangementsMdP.h"

#include <vector>

namespace Quorlin {

class TNetBase;
class TCustomXi;
struct TypeOperationXi;

struct TypeJSCCreationUtilisateur {
  uint32_t NumeroArticle = 0;
  TypeSecretAuthentification Secret;
};

QL_ENUMERATION(TypeNatureChangementUtilisateur, NC_Login, NC_MotDePasse, NC_Desactivation, NC_SuperAdministrateur,
               NC_Statut, NC_AccesConsole)
using TypeNatureChangementsUtilisateur = TEnsemble<TypeNatureChangementUtilisateur>;

struct TypeJSCModificationUtilisateur {
  uint32_t NumeroArticle = 0;
  TypeSecretAuthentification SecretAvant;
  TypeSecretAuthentification SecretApres;
  bool DesactiveAvant = false;
  bool DesactiveApres = false;
  bool SuperAdministrateurAvant = false;
  bool SuperAdministrateurApres = false;
  // The status's name (user, base administrator, super-administrator).
  String StatutAvant;
  String StatutApres;
  bool AccesConsoleAvant = false;
  bool AccesConsoleApres = false;
  uint8_t GenreAuthentifiant = 0;
  TypeNatureChangementsUtilisateur Changements;
};

QL_ENUMERATION(TypeModificationSourceConnexion, TM_Creation, TM_Modification, TM_Suppression)

struct TypeJSCSourceConnexion {
  TypeInfosUtilisateur InfosUtilisateurModifie;
  TypeModificationSourceConnexion TypeModification = TypeModificationSourceConnexion::TM_Creation;
  uint32_t NumeroArticle = 0;
  TypeAffSourceConnexionConnue SourceConnexion;
  TypeAffSourceConnexionConnue SourceConnexionAvant;
};

struct TypeJSCDoubleAuthentification {
  bool Creation = false;
  TypeInfosUtilisateur InfosUtilisateurModifie;
  uint32_t NumeroArticle = 0;
  TypeGestionDoubleAuthentification DoubleAuthentification;
  TypeGestionDoubleAuthentification DoubleAuthAvant;
};

class TJournalisationChangementsMdP;

// A user deleted: who he was, read before his record goes.
struct TypeJSCSuppressionUtilisateur {
  uint32_t NumeroArticle = 0;
  TypeInfosUtilisateur Utilisateur;
  TypeSecretAuthentification Secret;
};

QL_ENUMERATION(TypeModificationBaseJSC, MB_CreationUtilisateur, MB_ChangementUtilisateur, MB_GestionSourceConnexion,
               MB_DoubleAuthentification, MB_SuppressionUtilisateur)

// The changes held by one level of transaction; their lines are written when
// the outermost level commits.
class TInfosCommitChangements : public TInfosTransactionSupplementaire {
  QL_CLASSE(TInfosCommitChangements, TInfosTransactionSupplementaire)
public:
  // The name the holder is found by at each level.
  static inline const String NomInfos = u"InfoRollback_SecretAuth";

  using TypeModificationBase = TypeModificationBaseJSC;
  // Only the part TypeModif names is meaningful.
  struct TypeChangement {
    TypeModificationBase TypeModif = TypeModificationBase::MB_CreationUtilisateur;
    TypeJSCCreationUtilisateur CreationUser;
    TypeJSCModificationUtilisateur ModificationUser;
    TypeJSCSourceConnexion SourceConnexion;
    TypeJSCDoubleAuthentification DoubleAuth;
    TypeJSCSuppressionUtilisateur SuppressionUser;
  };

  TInfosCommitChangements(IBaseTrans* ABaseTrans, const String& ANom, TJournalisationChangementsMdP* AJournalisation,
                          const TGUID& AIdSession, const TypeInfosUtilisateur& AInfosUtilisateurModifiant);

  // The changes go: up to the parent level, or to the journal from the
  // outermost one.  Never raises: a commit is never made to fail here.
  void Commit() override;
  // Nothing: the changes disappear with the transaction.
  void Rollback(TypeCasSimuRollback) override {}

  std::vector<TypeChangement>& Changements() { return FChangements; }

private:
  IBaseTrans* FBaseTrans;  // not counted: the base outlives its transactions
  TJournalisationChangementsMdP* FJournalisation;
  TGUID FIdSession;
  TypeInfosUtilisateur FInfosUtilisateurModifiant;
  std::vector<TypeChangement> FChangements;
};

// Who hears each change of an account once it holds, journalled or not:
// the closing of the sessions the account may no longer keep.
struct IObservateurChangementsComptes : IInterface {
  QL_INTERFACE(IObservateurChangementsComptes, IInterface, "{6B7E2C41-93D0-4F58-A1E6-2D5C8B07F913}")
  // AUtilisateur: the user changed or deleted, AAuteur who changed him, as
  // the journal names them.
  virtual void SurChangementCompte(const TInfosCommitChangements::TypeChangement& AChangement,
                                   const TypeInfosUtilisateur& AUtilisateur, const TypeInfosUtilisateur& AAuteur) = 0;
};

class TJournalisationChangementsMdP : public TObjet {
  QL_CLASSE(TJournalisationChangementsMdP, TObjet)
public:
  // ADoubleAuth and ASources may be nil.  Subscribes at once and registers
  // itself in the base's object registry under its class: the base owns it.
  TJournalisationChangementsMdP(TNetBase* ANetBase, TBaseXiAvecSession* ABase, IJournalChangementsMdP* AJournal,
                                TCustomXi* AUtilisateurs, TCustomXi* ADoubleAuth, TCustomXi* ASources);
  ~TJournalisationChangementsMdP() override;
  void AfterConstruction() override;

  // The table notifications, then the base's security changes through the
  // base's present peer.  Called again with True after the base changed its
  // peer, the subscription moves to the new one.
  void Abonner(bool AAbonner);

  // The base's security changes, written at once with the current session's
  // identity.
  void SurChangementOptionsGenerationMotDePasse(TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse);
  void SurChangementTailleMinMotDePasse(int32_t ATailleMinMotDePasse);
  void SurChangementPolitiqueChangementMotDePassePerime(TypePolitiqueChangementMotDePassePerime APolitique);
  void SurChangementImposerDoubleAuthentification(TypeModesGestionDoubleAuthentification AModes);
  void SurChangementAutorisationReInitialisationCodePIN(bool AAutoriser);
  void SurChangementDureeVieMotDePasse(int32_t ADuree);
  void SurDemandeReInitialisationCodePIN();

  IJournalChangementsMdP* Journal() const { return FJournal.Get(); }
  // Told of every change of a user once it holds (after the journal's line).
  void AjouterObservateur(IObservateurChangementsComptes* AObservateur) { FObservateurs.emplace_back(AObservateur); }
  // A creation the base refused, in the current session's name.
  void JournaliserCreationRefusee(const String& ALogin, const String& ARaison);

protected:
  // The stored user of ANumero against its new content ANouveau: true when
  // login, password, deactivation or role changes.
  virtual bool LireAvantModification(uint32_t ANumero, const void* ANouveau,
                                     TypeJSCModificationUtilisateur& AModification) = 0;
  virtual bool LireSourceAvantModification(uint32_t ANumero, const void* ANouveau, TypeAffSourceConnexionConnue& AAvant,
                                           TypeAffSourceConnexionConnue& AApres) = 0;
  virtual bool LireDoubleAuthAvantModification(uint32_t ANumero, const void* ANouveau,
                                               TypeGestionDoubleAuthentification& AAvant,
                                               TypeGestionDoubleAuthentification& AApres) = 0;
  // AGenreTable: 0 users, 1 double authentication, 2 sources.
  virtual TypeInfosUtilisateur InfosUtilisateur(uint8_t AGenreTable, uint32_t ANumero) = 0;
  virtual bool LireSecretCree(uint32_t ANumero, TypeSecretAuthentification& ASecret) = 0;
  virtual bool LireSourceCreee(uint32_t ANumero, TypeAffSourceConnexionConnue& ASource) = 0;
  virtual bool LireDoubleAuthCreee(uint32_t ANumero, TypeGestionDoubleAuthentification& ADoubleAuth) = 0;
  virtual String TexteGenre(uint8_t AGenre) = 0;

  TBaseXiAvecSession* Base() const { return FBase; }

private:
  friend class TInfosCommitChangements;
  class TAbonneSecuriteJournalisation;

  void SurCommandesUtilisateurs(const TypeOperationXi& AOperation);
  void SurCommandesDoubleAuth(const TypeOperationXi& AOperation);
  void SurCommandesSourcesConnexion(const TypeOperationXi& AOperation);
  // Runs ATraitement; an Exception is journalled under the operation's name.
  template <class F> void Traiter(const TypeOperationXi& AOperation, F&& ATraitement);

  // The author and session of the change; the holder of the current
  // transaction (attached to every level lacking one), nil outside any.
  void PreparerJournalisation(TGUID& AIdSession, TypeInfosUtilisateur& AAuteur, TInfosCommitChangements*& AInfos);
  void InfosAuteur(TypeInfosUtilisateur& AAuteur, TGUID& AIdSession);
  IBaseTrans* BaseTrans() const;
  void DesabonnerSecurite();

  // The author, session and holder of the lines of one notification.
  struct TContexteLignes {
    TGUID Session;
    TypeInfosUtilisateur Auteur;
    TInfosCommitChangements* Infos = nullptr;
  };
  using TypeChangementJSC = TInfosCommitChangements::TypeChangement;
  // Each number's change that ALire(number, change) reads, journalled.
  template <class F> void JournaliserChaqueNumero(const TypeOperationXi& AOperation, F&& ALire);
  // Before a modification: the changes that ALire(number, new content,
  // change) finds, kept until the modification is done.
  template <class F>
  void MemoriserAvant(const TypeOperationXi& AOperation, std::vector<TypeChangementJSC>& AAttente, F&& ALire);
  // After it: the kept changes of its numbers, journalled; none kept after.
  void JournaliserApres(const TypeOperationXi& AOperation, std::vector<TypeChangementJSC>& AAttente);
  static uint32_t NumeroArticleDe(const TypeChangementJSC& AChangement);
  // Held by the context's holder when there is one (moved into it), written
  // otherwise.
  void Journaliser(TypeChangementJSC&& AChangement, const TContexteLignes& AContexte);
  // One held change, written.
  void JournaliserChangement(const TInfosCommitChangements::TypeChangement& AChangement, const TGUID& AIdSession,
                             const TypeInfosUtilisateur& AAuteur);

  TNetBase* FNetBase;           // not owned
  TBaseXiAvecSession* FBase;    // not owned: the base owns this object
  TRef<IJournalChangementsMdP> FJournal;
  std::vector<TRef<IObservateurChangementsComptes>> FObservateurs;
  TCustomXi* FUtilisateurs;
  TCustomXi* FDoubleAuth;
  TCustomXi* FSources;
  // The "before" states of a modification under way, one list per table.
  std::vector<TypeChangementJSC> FAvantUtilisateurs;
  std::vector<TypeChangementJSC> FAvantSources;
  std::vector<TypeChangementJSC> FAvantDoubleAuth;
  TRef<IAbonneChangementSecurite> FAbonne;
  // Held so that the subscription can end even after the base's peer left.
  TRef<IInvocateurMultiple<IAbonneChangementSecurite>> FInvocateur;
  TGestionnaireInvocateursMultiplesCS* FGestionnaireAbonne = nullptr;  // compared only
  bool FAbonneTables = false;
};

} // namespace Quorlin
