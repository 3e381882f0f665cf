/*
 * Two paths lead from the base to the journal. A table notification runs inside Traiter, is read
 * through the subclass's Lire hooks into a TypeChangement, and goes through Journaliser either
 * into the holder of the current transaction or straight to JournaliserChangement. A modification
 * needs two notifications: the one before it compares and keeps the differences, the one after it
 * releases them. Holders pass their changes up level by level on commit, and the outermost one has
 * them written. Security policy notices take the other path: a small subscriber object forwards
 * them, and they are written without any holder.
 */
#include "userbase/journals/JournalisationChangementsMdP.h"

#include "database/bases/BaseXi.h"
#include "database/persistence/NetBase.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "userbase/QuiUTI.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorlin {

// Hears the base's security changes for the journalisation, which it does
// not count: the base owns the journalisation.
class TJournalisationChangementsMdP::TAbonneSecuriteJournalisation
    : public TImplemente<TObjetInterfacable, IAbonneChangementSecurite> {
  QL_CLASSE(TAbonneSecuriteJournalisation, TObjetInterfacable)
public:
  explicit TAbonneSecuriteJournalisation(TJournalisationChangementsMdP* AJournalisation) : FJournalisation(AJournalisation) {}
  // Once the pointer is cleared, every notification below does nothing. A subscriber kept alive by
  // some other reference therefore no longer reaches a journalisation that has left it. There is
  // no way back: Abonner creates a new subscriber each time.
  void Detacher() { FJournalisation = nullptr; }

  void SurChangementOptionsGenerationMotDePasse(TypeOptionsGenerationMotDePasse AOptions) override {
    if (FJournalisation) FJournalisation->SurChangementOptionsGenerationMotDePasse(AOptions);
  }
  void SurChangementTailleMinMotDePasse(int32_t ATaille) override {
    if (FJournalisation) FJournalisation->SurChangementTailleMinMotDePasse(ATaille);
  }
  void SurChangementPolitiqueChangementMotDePassePerime(TypePolitiqueChangementMotDePassePerime APolitique) override {
    if (FJournalisation) FJournalisation->SurChangementPolitiqueChangementMotDePassePerime(APolitique);
  }
  void SurChangementImposerDoubleAuthentification(TypeModesGestionDoubleAuthentification AModes) override {
    if (FJournalisation) FJournalisation->SurChangementImposerDoubleAuthentification(AModes);
  }
  void SurChangementAutorisationReInitialisationCodePIN(bool AAutoriser) override {
    if (FJournalisation) FJournalisation->SurChangementAutorisationReInitialisationCodePIN(AAutoriser);
  }
  void SurChangementDureeVieMotDePasse(int32_t ADuree) override {
    if (FJournalisation) FJournalisation->SurChangementDureeVieMotDePasse(ADuree);
  }
  void SurDemandeReInitialisationCodePIN() override {
    if (FJournalisation) FJournalisation->SurDemandeReInitialisationCodePIN();
  }

private:
  TJournalisationChangementsMdP* FJournalisation;
};

// --- the holder of a transaction's changes ------------------------------------------------------

TInfosCommitChangements::TInfosCommitChangements(IBaseTrans* ABaseTrans, const String& ANom,
                                                 TJournalisationChangementsMdP* AJournalisation,
                                                 const TGUID& AIdSession,
                                                 const TypeInfosUtilisateur& AInfosUtilisateurModifiant)
    : TInfosTransactionSupplementaire(ANom),
      FBaseTrans(ABaseTrans),
      FJournalisation(AJournalisation),
      FIdSession(AIdSession),
      FInfosUtilisateurModifiant(AInfosUtilisateurModifiant) {}

// Nothing is read from the tables for a nested level; its changes only move to the parent's
// holder. The outermost level writes them with the identity stored in its own holder, whichever
// level they were first held by.
void TInfosCommitChangements::Commit() {
  try {
    // The committing level is still the base's current one.
    TRef<ITransactionBase> transaction = FBaseTrans ? FBaseTrans->GetTransactionCourante() : nullptr;
    TRef<ITransactionBase> parente = transaction ? transaction->GetTransactionParente() : nullptr;
    // A nested level must not write, since an outer one may still roll back. Its changes go after
    // those the parent already holds, which keeps them in order: a parent with [a] and this level
    // with [b, c] give [a, b, c].
    if (parente) {
      if (auto* infos = dynamic_cast<TInfosCommitChangements*>(parente->GetInfosSupplementaires(FNom))) {
        auto& destination = infos->Changements();
        destination.insert(destination.end(), std::make_move_iterator(FChangements.begin()),
                           std::make_move_iterator(FChangements.end()));
        // The moved-from elements are still in the vector, so they are removed here; a second call
        // would otherwise append emptied changes to the parent.
        FChangements.clear();
      }
      return;
    }
    for (const TypeChangement& changement : FChangements) {
      // The inner try isolates each change: with three held and the second raising, the first and
      // third still reach the journal. The outer one covers the steps around the loop.
      try {
        FJournalisation->JournaliserChangement(changement, FIdSession, FInfosUtilisateurModifiant);
      } catch (...) {
        // the next changes are still written
      }
    }
    FChangements.clear();
  } catch (...) {
    // a commit is never made to fail by its journal
  }
}

// --- the journalisation ---------------------------------------------------------------------------

TJournalisationChangementsMdP::TJournalisationChangementsMdP(TNetBase* ANetBase, TBaseXiAvecSession* ABase,
                                                             IJournalChangementsMdP* AJournal, TCustomXi* AUtilisateurs,
                                                             TCustomXi* ADoubleAuth, TCustomXi* ASources)
    : FNetBase(ANetBase),
      FBase(ABase),
      FJournal(AJournal),
      FUtilisateurs(AUtilisateurs),
      FDoubleAuth(ADoubleAuth),
      FSources(ASources) {}

// Subscribing waits for this step instead of the constructor because the notifications end in pure
// virtual hooks, which C++ does not route to the subclass while the base class's constructor runs.
void TJournalisationChangementsMdP::AfterConstruction() {
  TObjet::AfterConstruction();
  Abonner(true);
  // Registered last, so that an exception from Abonner leaves no entry in the base's registry.
  FBase->EnregistrerObjet(ClasseDe(), this, true);
}

TJournalisationChangementsMdP::~TJournalisationChangementsMdP() {
  // The callbacks and the subscriber point at this object, so they must go before it does.
  // Exceptions stop here because one leaving a destructor ends the program.
  try {
    Abonner(false);
  } catch (...) {
  }
}

// Can be called repeatedly with either value: FAbonneTables guards the table half and
// FGestionnaireAbonne the security half, each independently of the other.
void TJournalisationChangementsMdP::Abonner(bool AAbonner) {
  TPublisherBaseXi* publisher = FBase->Publisher();
  const auto surUtilisateurs =
      TypeCallbackNotificationXi::De<&TJournalisationChangementsMdP::SurCommandesUtilisateurs>(this);
  const auto surDoubleAuth = TypeCallbackNotificationXi::De<&TJournalisationChangementsMdP::SurCommandesDoubleAuth>(this);
  const auto surSources =
      TypeCallbackNotificationXi::De<&TJournalisationChangementsMdP::SurCommandesSourcesConnexion>(this);
  if (AAbonner) {
    // The flag keeps a second call with True from subscribing the tables twice. When there is no
    // publisher it stays false, so a later call tries again.
    if (publisher && !FAbonneTables) {
      publisher->Abonner(surUtilisateurs, FUtilisateurs);
      if (FDoubleAuth) publisher->Abonner(surDoubleAuth, FDoubleAuth);
      if (FSources) publisher->Abonner(surSources, FSources);
      FAbonneTables = true;
    }
    // Called again once the base has another peer, the subscription follows
    // it: announcers reach the subscribers of the base's present peer.
    TGestionnaireInvocateursMultiplesCS* gestionnaire = FBase->GestInvocateursCS();
    // Same peer as last time, or still none: the present subscription stands.
    if (gestionnaire == FGestionnaireAbonne) return;
    // The old subscription ends before the new one starts, so that a policy change is not heard
    // through two peers and written twice.
    DesabonnerSecurite();
    // Without a peer only the tables are heard. FGestionnaireAbonne is null by now, so the next
    // call made with a peer present subscribes to it.
    if (!gestionnaire) return;
    FAbonne = TRef<IAbonneChangementSecurite>(Nouveau<TAbonneSecuriteJournalisation>(this));
    FInvocateur = gestionnaire->GetInvocateur<IAbonneChangementSecurite>();
    FInvocateur->Abonner(FAbonne.Get(), false);
    // Noted only once the subscription has succeeded. If a step above raises, the field is still
    // null and the next call starts over instead of returning early.
    FGestionnaireAbonne = gestionnaire;
    return;
  }
  DesabonnerSecurite();
  if (publisher && FAbonneTables) {
    // Undone in the reverse order of subscribing, with the same null tests, so that just the
    // tables that were subscribed are unsubscribed.
    if (FSources) publisher->Desabonner(surSources, FSources);
    if (FDoubleAuth) publisher->Desabonner(surDoubleAuth, FDoubleAuth);
    publisher->Desabonner(surUtilisateurs, FUtilisateurs);
  }
  FAbonneTables = false;
}

// Harmless when nothing is subscribed. It works through the kept FInvocateur and not through the
// base, whose peer may have changed since the subscription.
void TJournalisationChangementsMdP::DesabonnerSecurite() {
  if (FAbonne) {
    if (FInvocateur) FInvocateur->Desabonner(FAbonne.Get());
    // The cast is sound because Abonner is the one place that fills FAbonne, and it always puts a
    // TAbonneSecuriteJournalisation there.
    static_cast<TAbonneSecuriteJournalisation*>(FAbonne.Get())->Detacher();
  }
  FAbonne = nullptr;
  FInvocateur = nullptr;
  // Forgetting the peer lets a later Abonner(true) subscribe again even if the base still has the
  // same one.
  FGestionnaireAbonne = nullptr;
}

// The net base comes first when it handles transactions itself; otherwise, or when FNetBase is
// null, the base's own transaction manager answers. The result may be null, which
// PreparerJournalisation takes as being outside any transaction.
IBaseTrans* TJournalisationChangementsMdP::BaseTrans() const {
  if (auto* trans = dynamic_cast<IBaseTrans*>(FNetBase)) return trans;
  return FBase->GestionnaireTransactions().Get();
}

void TJournalisationChangementsMdP::InfosAuteur(TypeInfosUtilisateur& AAuteur, TGUID& AIdSession) {
  // Both results are reset before anything else. With no session, or a session with nobody in it,
  // the caller gets an empty author and an empty session id, never what its variables held before,
  // and the line can still be written.
  AAuteur = TypeInfosUtilisateur();
  AIdSession = TGUID();
  TRef<ISessionUtilisateur> session = FBase->GetSession();
  TQui* qui = session ? session->GetQui() : nullptr;
  if (!qui) return;
  AAuteur.Genre = qui->GetGenre();
  AAuteur.Ident = qui->GetIdent();
  AIdSession = session->GetIdSession();
  AAuteur.Nom = qui->GetNom(3);
  AAuteur.StrGenre = TexteGenre(AAuteur.Genre);
  // A user who supports this interface also exists in a second user base; his number there is kept
  // beside his own. For the others the two fields keep their defaults.
  if (TRef<IQuiUtilisateurUTI> lie = Supports<IQuiUtilisateurUTI>(qui)) {
    AAuteur.UtilisateurProduitLieUTI = true;
    AAuteur.IdentBaseUTI = lie->GetIdent();
  }
}

void TJournalisationChangementsMdP::PreparerJournalisation(TGUID& AIdSession, TypeInfosUtilisateur& AAuteur,
                                                           TInfosCommitChangements*& AInfos) {
  // The identity is read even outside a transaction, since a change written directly needs it too.
  InfosAuteur(AAuteur, AIdSession);
  AInfos = nullptr;
  IBaseTrans* trans = BaseTrans();
  TRef<ITransactionBase> courante = trans ? trans->GetTransactionCourante() : nullptr;
  if (!courante) return;
  // Climbs from the current level and stops at the first one that has a holder, because the call
  // that attached it also served every level above. With T1 already served and T2 and T3 opened
  // inside it, a change made in T3 adds holders to T3 and T2 and stops at T1. Without a holder at
  // each level, Commit would find no place in the parent for its changes.
  for (TRef<ITransactionBase> niveau = courante; niveau; niveau = niveau->GetTransactionParente()) {
    if (niveau->GetInfosSupplementaires(TInfosCommitChangements::NomInfos)) break;
    // Levels served by the same pass share one identity. A holder found on the way keeps the one
    // it was created with.
    TInfosTransactionSupplementaire* infos[] = {
        Nouveau<TInfosCommitChangements>(trans, TInfosCommitChangements::NomInfos, this, AIdSession, AAuteur)};
    niveau->AjouterInfosSupplementaires(infos);
  }
  AInfos = dynamic_cast<TInfosCommitChangements*>(courante->GetInfosSupplementaires(TInfosCommitChangements::NomInfos));
}

// Keeps a failed reading from disturbing the operation that sent the notification. Only types
// derived from Exception are caught here; anything else goes on to the caller.
template <class F> void TJournalisationChangementsMdP::Traiter(const TypeOperationXi& AOperation, F&& ATraitement) {
  try {
    ATraitement();
  } catch (const Exception& e) {
    if (FJournal) FJournal->JournaliserException(NomOperation(AOperation.Operation), e);
  }
}

template <class F> void TJournalisationChangementsMdP::JournaliserChaqueNumero(const TypeOperationXi& AOperation,
                                                                                F&& ALire) {
  TContexteLignes contexte;
  // Done once for the whole notification: deleting three users gives three changes with the same
  // author, session and holder.
  PreparerJournalisation(contexte.Session, contexte.Auteur, contexte.Infos);
  for (uint32_t numero : AOperation.Numeros) {
    // A new object for each number, so that no field filled for the previous one remains in the
    // next.
    TInfosCommitChangements::TypeChangement changement;
    // A reader that returns false drops its number: nothing is held or written for it, and the
    // loop goes on.
    if (ALire(numero, changement)) Journaliser(std::move(changement), contexte);
  }
}

template <class F> void TJournalisationChangementsMdP::MemoriserAvant(const TypeOperationXi& AOperation,
                                                                      std::vector<TypeChangementJSC>& AAttente,
                                                                      F&& ALire) {
  // Drops what an earlier modification left behind when its "after" notification never came, so
  // those changes cannot be journalled with this one's.
  AAttente.clear();
  for (size_t i = 0; i < AOperation.Numeros.size(); ++i) {
    TInfosCommitChangements::TypeChangement changement;
    // Numeros and Pointeurs are read in parallel, but the second may be shorter. With numbers {7,
    // 9} and a single pointer p, 7 is read with p and 9 with null, so the readers must be ready
    // for a null new content.
    const void* nouveau = i < AOperation.Pointeurs.size() ? AOperation.Pointeurs[i] : nullptr;
    if (ALire(AOperation.Numeros[i], nouveau, changement)) AAttente.push_back(std::move(changement));
  }
}

void TJournalisationChangementsMdP::JournaliserApres(const TypeOperationXi& AOperation,
                                                     std::vector<TypeChangementJSC>& AAttente) {
  std::vector<TypeChangementJSC> attente;
  // The member list is emptied before anything can raise, so whatever happens below, the same
  // changes cannot be journalled a second time.
  attente.swap(AAttente);
  // Leaves before PreparerJournalisation, so a modification that touched nothing of interest
  // attaches no holder to the transaction.
  if (attente.empty()) return;
  TContexteLignes contexte;
  PreparerJournalisation(contexte.Session, contexte.Auteur, contexte.Infos);
  // Each kept change goes once, taken by the first number that names it.
  std::vector<bool> pris(attente.size(), false);
  // Lines follow the order of the notification's numbers, not that of the list. With changes kept
  // for 5 and 8 and the numbers {8, 5, 8}, 8 goes first, then 5, and the second 8 finds its change
  // taken. A kept change whose number is not announced disappears with the local list.
  for (uint32_t numero : AOperation.Numeros)
    for (size_t i = 0; i < attente.size(); ++i)
      if (!pris[i] && NumeroArticleDe(attente[i]) == numero) {
        // The mark is needed because moving a change out leaves its plain integer number behind,
        // and a repeated number would match the emptied change.
        pris[i] = true;
        Journaliser(std::move(attente[i]), contexte);
      }
}

// Each kind keeps its record number in its own part, so the part must be chosen by TypeModif. A
// kind added to the enumeration needs its case here; without one it reads as 0 and
// JournaliserApres would not find it by its number.
uint32_t TJournalisationChangementsMdP::NumeroArticleDe(const TypeChangementJSC& AChangement) {
  switch (AChangement.TypeModif) {
    case TypeModificationBaseJSC::MB_CreationUtilisateur: return AChangement.CreationUser.NumeroArticle;
    case TypeModificationBaseJSC::MB_ChangementUtilisateur: return AChangement.ModificationUser.NumeroArticle;
    case TypeModificationBaseJSC::MB_GestionSourceConnexion: return AChangement.SourceConnexion.NumeroArticle;
    case TypeModificationBaseJSC::MB_DoubleAuthentification: return AChangement.DoubleAuth.NumeroArticle;
    case TypeModificationBaseJSC::MB_SuppressionUtilisateur: return AChangement.SuppressionUser.NumeroArticle;
  }
  return 0;
}

void TJournalisationChangementsMdP::Journaliser(TypeChangementJSC&& AChangement, const TContexteLignes& AContexte) {
  // The change is moved into the holder, so the caller must not use it afterwards.
  if (AContexte.Infos) AContexte.Infos->Changements().push_back(std::move(AChangement));
  else JournaliserChangement(AChangement, AContexte.Session, AContexte.Auteur);
}

void TJournalisationChangementsMdP::SurCommandesUtilisateurs(const TypeOperationXi& AOperation) {
  using enum TypeModificationBaseJSC;
  Traiter(AOperation, [&] {
    switch (AOperation.Operation) {
      case TypeOperation::cNotifApresCreation:
        // Read after the creation, when the new record can be found under its number.
        JournaliserChaqueNumero(AOperation, [&](uint32_t ANumero, TypeChangementJSC& C) {
          C.TypeModif = MB_CreationUtilisateur;
          C.CreationUser.NumeroArticle = ANumero;
          return LireSecretCree(ANumero, C.CreationUser.Secret);
        });
        break;
      case TypeOperation::cNotifAvantSuppression:
        // Read while the record is still there; written once the deletion
        // is committed.
        JournaliserChaqueNumero(AOperation, [&](uint32_t ANumero, TypeChangementJSC& C) {
          C.TypeModif = MB_SuppressionUtilisateur;
          C.SuppressionUser.NumeroArticle = ANumero;
          // The identity is copied now because the record will be gone when the line is written;
          // JournaliserChangement uses this copy instead of asking again.
          C.SuppressionUser.Utilisateur = InfosUtilisateur(0, ANumero);
          return LireSecretCree(ANumero, C.SuppressionUser.Secret);
        });
        break;
      case TypeOperation::cNotifAvantModification:
        MemoriserAvant(AOperation, FAvantUtilisateurs, [&](uint32_t ANumero, const void* ANouveau, TypeChangementJSC& C) {
          C.TypeModif = MB_ChangementUtilisateur;
          // False when none of the watched properties differs, so saving a user with only other
          // fields changed leaves no trace.
          if (!LireAvantModification(ANumero, ANouveau, C.ModificationUser)) return false;
          C.ModificationUser.NumeroArticle = ANumero;
          return true;
        });
        break;
      case TypeOperation::cNotifApresModification:
        // Reached only through the "after" notification: a modification that was announced but not
        // carried out stays in the list until the next one clears it.
        JournaliserApres(AOperation, FAvantUtilisateurs);
        break;
      default:
        break;
    }
  });
}

void TJournalisationChangementsMdP::SurCommandesDoubleAuth(const TypeOperationXi& AOperation) {
  using enum TypeModificationBaseJSC;
  Traiter(AOperation, [&] {
    switch (AOperation.Operation) {
      case TypeOperation::cNotifApresCreation:
        JournaliserChaqueNumero(AOperation, [&](uint32_t ANumero, TypeChangementJSC& C) {
          C.TypeModif = MB_DoubleAuthentification;
          if (!LireDoubleAuthCreee(ANumero, C.DoubleAuth.DoubleAuthentification)) return false;
          C.DoubleAuth.Creation = true;
          // ANumero is a record of the double authentication table, not of the users; the 1 tells
          // the hook which table to start from to find the user concerned. NumeroArticle below is
          // likewise this table's number.
          C.DoubleAuth.InfosUtilisateurModifie = InfosUtilisateur(1, ANumero);
          C.DoubleAuth.NumeroArticle = ANumero;
          return true;
        });
        break;
      case TypeOperation::cNotifAvantModification:
        MemoriserAvant(AOperation, FAvantDoubleAuth, [&](uint32_t ANumero, const void* ANouveau, TypeChangementJSC& C) {
          C.TypeModif = MB_DoubleAuthentification;
          TypeJSCDoubleAuthentification& d = C.DoubleAuth;
          // Both states are taken here, the old one from the stored record and the new one from
          // ANouveau, since the stored one will have been replaced when the "after" notification
          // arrives.
          if (!LireDoubleAuthAvantModification(ANumero, ANouveau, d.DoubleAuthAvant, d.DoubleAuthentification))
            return false;
          d.NumeroArticle = ANumero;
          d.InfosUtilisateurModifie = InfosUtilisateur(1, ANumero);
          return true;
        });
        break;
      case TypeOperation::cNotifApresModification:
        JournaliserApres(AOperation, FAvantDoubleAuth);
        break;
      default:
        break;
    }
  });
}

void TJournalisationChangementsMdP::SurCommandesSourcesConnexion(const TypeOperationXi& AOperation) {
  using enum TypeModificationBaseJSC;
  Traiter(AOperation, [&] {
    switch (AOperation.Operation) {
      case TypeOperation::cNotifApresCreation:
      case TypeOperation::cNotifAvantSuppression:
        // One reader serves both cases: after a creation the record is already there, before a
        // deletion it is still there. The operation alone decides which of the two the change is
        // marked as.
        JournaliserChaqueNumero(AOperation, [&](uint32_t ANumero, TypeChangementJSC& C) {
          C.TypeModif = MB_GestionSourceConnexion;
          TypeJSCSourceConnexion& s = C.SourceConnexion;
          if (!LireSourceCreee(ANumero, s.SourceConnexion)) return false;
          s.InfosUtilisateurModifie = InfosUtilisateur(2, ANumero);
          s.TypeModification = AOperation.Operation == TypeOperation::cNotifApresCreation
                                   ? TypeModificationSourceConnexion::TM_Creation
                                   : TypeModificationSourceConnexion::TM_Suppression;
          s.NumeroArticle = ANumero;
          return true;
        });
        break;
      case TypeOperation::cNotifAvantModification:
        MemoriserAvant(AOperation, FAvantSources, [&](uint32_t ANumero, const void* ANouveau, TypeChangementJSC& C) {
          C.TypeModif = MB_GestionSourceConnexion;
          TypeJSCSourceConnexion& s = C.SourceConnexion;
          if (!LireSourceAvantModification(ANumero, ANouveau, s.SourceConnexionAvant, s.SourceConnexion)) return false;
          s.TypeModification = TypeModificationSourceConnexion::TM_Modification;
          s.NumeroArticle = ANumero;
          // The owner is looked up along with the two states and travels with the change, so
          // writing the line later needs no further reading of this table.
          s.InfosUtilisateurModifie = InfosUtilisateur(2, ANumero);
          return true;
        });
        break;
      case TypeOperation::cNotifApresModification:
        JournaliserApres(AOperation, FAvantSources);
        break;
      default:
        break;
    }
  });
}

void TJournalisationChangementsMdP::JournaliserCreationRefusee(const String& ALogin, const String& ARaison) {
  if (!FJournal) return;
  TGUID session;
  TypeInfosUtilisateur auteur;
  // Goes straight to the journal, past any holder: a refused creation has no change to commit, and
  // its line must not vanish if the surrounding transaction rolls back.
  InfosAuteur(auteur, session);
  FJournal->JournaliserCreationRefusee(session, auteur, ALogin, ARaison);
}

void TJournalisationChangementsMdP::JournaliserChangement(const TInfosCommitChangements::TypeChangement& C,
                                                          const TGUID& AIdSession,
                                                          const TypeInfosUtilisateur& AAuteur) {
  using enum TypeModificationBaseJSC;
  // The user concerned, read once for the journal and the observers.
  TypeInfosUtilisateur utilisateur;
  // A deleted user comes from the copy taken before his record went. A modified one is read at
  // this moment, so he is named as his record stands when the line is written. For the other kinds
  // this variable stays empty: a creation is looked up in its own case, and sources and double
  // authentication carry their user.
  if (C.TypeModif == MB_SuppressionUtilisateur) utilisateur = C.SuppressionUser.Utilisateur;
  else if (C.TypeModif == MB_ChangementUtilisateur) utilisateur = InfosUtilisateur(0, C.ModificationUser.NumeroArticle);
  // The observers are called before the journal's lines and before the test of FJournal, so they
  // hear of the change without a journal and even if writing a line raises. Creations, sources and
  // double authentication are not announced to them.
  if (C.TypeModif == MB_SuppressionUtilisateur || C.TypeModif == MB_ChangementUtilisateur)
    for (const TRef<IObservateurChangementsComptes>& o : FObservateurs) {
      try {
        o->SurChangementCompte(C, utilisateur, AAuteur);
      } catch (...) {
        // the change holds whatever its observers do
      }
    }
  if (!FJournal) return;
  switch (C.TypeModif) {
    case MB_CreationUtilisateur:
      FJournal->JournaliserCreationUtilisateur(AIdSession, AAuteur, InfosUtilisateur(0, C.CreationUser.NumeroArticle),
                                               C.CreationUser.Secret);
      break;
    case MB_SuppressionUtilisateur:
      FJournal->JournaliserSuppressionUtilisateur(AIdSession, AAuteur, C.SuppressionUser.Utilisateur,
                                                  C.SuppressionUser.Secret);
      break;
    // One modification can give several lines, in the fixed order below. Changements holding
    // NC_Login, NC_SuperAdministrateur and NC_Statut gives two: the login, then the
    // super-administrator role, the status being skipped by the else.
    case MB_ChangementUtilisateur: {
      const TypeJSCModificationUtilisateur& m = C.ModificationUser;
      using enum TypeNatureChangementUtilisateur;
      if (m.Changements.Contient(NC_Login))
        FJournal->JournaliserChangementLogin(AIdSession, AAuteur, utilisateur, m.SecretAvant, m.SecretApres);
      if (m.Changements.Contient(NC_MotDePasse))
        FJournal->JournaliserChangementMotDePasse(AIdSession, AAuteur, utilisateur, m.SecretAvant, m.SecretApres);
      if (m.Changements.Contient(NC_Desactivation))
        FJournal->JournaliserDesactivation(AIdSession, AAuteur, utilisateur, m.DesactiveAvant, m.DesactiveApres);
      // One line per change of status: the role's own when it is the
      // super-administrator's that changes.
      if (m.Changements.Contient(NC_SuperAdministrateur))
        FJournal->JournaliserSuperAdministrateur(AIdSession, AAuteur, utilisateur, m.SuperAdministrateurAvant,
                                                 m.SuperAdministrateurApres);
      else if (m.Changements.Contient(NC_Statut))
        FJournal->JournaliserStatut(AIdSession, AAuteur, utilisateur, m.StatutAvant, m.StatutApres);
      if (m.Changements.Contient(NC_AccesConsole))
        FJournal->JournaliserAccesConsole(AIdSession, AAuteur, utilisateur, m.AccesConsoleAvant, m.AccesConsoleApres);
      break;
    }
    case MB_GestionSourceConnexion: {
      const TypeJSCSourceConnexion& s = C.SourceConnexion;
      // Mind the order of the arguments: a modified source is passed with its new state first and
      // the old one second, while a modified double authentication goes old first. Both states
      // have the same type, so a swap would compile. In the other branch, the flag is true for a
      // creation and false for a deletion.
      if (s.TypeModification == TypeModificationSourceConnexion::TM_Modification)
        FJournal->JournaliserModificationSource(AIdSession, AAuteur, s.InfosUtilisateurModifie, s.SourceConnexion,
                                                s.SourceConnexionAvant);
      else
        FJournal->JournaliserAjoutSuppressionSource(AIdSession, AAuteur, s.InfosUtilisateurModifie,
                                                    s.TypeModification == TypeModificationSourceConnexion::TM_Creation,
                                                    s.SourceConnexion);
      break;
    }
    case MB_DoubleAuthentification: {
      const TypeJSCDoubleAuthentification& d = C.DoubleAuth;
      // A creation has no earlier state, so DoubleAuthAvant holds only defaults and is not passed.
      if (d.Creation)
        FJournal->JournaliserChoixDoubleAuth(AIdSession, AAuteur, d.InfosUtilisateurModifie, d.DoubleAuthentification);
      else
        FJournal->JournaliserModificationDoubleAuth(AIdSession, AAuteur, d.InfosUtilisateurModifie, d.DoubleAuthAvant,
                                                    d.DoubleAuthentification);
      break;
    }
  }
}

// --- the security policy, written at once ---------------------------------------------------------

// Never raises: the change is made whatever its line becomes.
#define QL_JOURNALISER_POLITIQUE(Appel) \
  do {                                  \
    if (!FJournal) return;              \
    try {                               \
      TGUID session;                    \
      TypeInfosUtilisateur auteur;      \
      InfosAuteur(auteur, session);     \
      FJournal->Appel;                  \
    } catch (...) {                     \
    }                                   \
  } while (false)

void TJournalisationChangementsMdP::SurChangementOptionsGenerationMotDePasse(TypeOptionsGenerationMotDePasse AOptions) {
  // The names session and auteur in the argument are not variables of this method: the macro
  // declares and fills them just before the call. The same holds for the methods below.
  QL_JOURNALISER_POLITIQUE(JournaliserOptionsMotDePasse(session, auteur, AOptions));
}

void TJournalisationChangementsMdP::SurChangementTailleMinMotDePasse(int32_t ATaille) {
  QL_JOURNALISER_POLITIQUE(JournaliserTailleMin(session, auteur, ATaille));
}

void TJournalisationChangementsMdP::SurChangementPolitiqueChangementMotDePassePerime(
    TypePolitiqueChangementMotDePassePerime APolitique) {
  QL_JOURNALISER_POLITIQUE(JournaliserPolitiqueMotDePassePerime(session, auteur, APolitique));
}

void TJournalisationChangementsMdP::SurChangementImposerDoubleAuthentification(
    TypeModesGestionDoubleAuthentification AModes) {
  QL_JOURNALISER_POLITIQUE(JournaliserModesDoubleAuth(session, auteur, AModes));
}

void TJournalisationChangementsMdP::SurChangementAutorisationReInitialisationCodePIN(bool AAutoriser) {
  QL_JOURNALISER_POLITIQUE(JournaliserAutorisationReinitCodePIN(session, auteur, AAutoriser));
}

void TJournalisationChangementsMdP::SurChangementDureeVieMotDePasse(int32_t ADuree) {
  QL_JOURNALISER_POLITIQUE(JournaliserDureeVieMotDePasse(session, auteur, ADuree));
}

// This notice carries no value, so the session and its user are all that the line is given.
void TJournalisationChangementsMdP::SurDemandeReInitialisationCodePIN() {
  QL_JOURNALISER_POLITIQUE(JournaliserDemandeReinitCodePIN(session, auteur));
}

#undef QL_JOURNALISER_POLITIQUE

} // namespace Quorlin
