/*
 * Exercises the base class through small doubles that log or count what is done to them:
 * construction order, shared ciphers, services, initial articles, notifications, transactions and
 * purge. The fixture builds a new journalling base for each of its tests, with two group tables
 * and one user table. Tests without the fixture work on a bare transactional object, a parameters
 * object or the plain two-table base. Many checks compare the shared journal with an exact
 * sequence, so a test clears it just before the calls it wants to observe.
 */
#include "database/bases/BaseXi.h"

#include "BaseEssai.h"
#include "database/commands/I_BaseTrans.h"
#include "database/persistence/ChiffreurBase.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace Essai;

namespace BaseXiTest {

namespace {

using G = TypeGenreProprietaire;

// Shared by the base, the managers and the parameters objects below, so one sequence shows how
// their calls interleave. It outlives each test and has to be cleared before use.
std::vector<std::string> Journal;

// A transactional object holding one value; it writes what is done to it.
class TCompteur : public TObjetTransactionnel {
  QL_CLASSE(TCompteur, TObjetTransactionnel)
public:
  void Changer(int32_t AValeur) {
    // Must come before the assignment: the first change in an open level takes the shell here, and
    // a later call would save the new value instead of the old one.
    AvantModification();
    Valeur = AValeur;
  }
  void RestaurerDepuis(TObjetTransactionnel& ASauvegarde) override {
    // The cast is unchecked; it relies on shells being made by NouvelleCoquille, which creates a
    // TCompteur.
    Valeur = static_cast<TCompteur&>(ASauvegarde).Valeur;
    ++Restaurations;
  }
  void LibererSauvegarde() override { ++*Liberations; }
  void AnnulerSansSauvegarde() override { ++AnnulationsSansSauvegarde; }
  void Vider() override {
    Valeur = 0;
    Journal.push_back("vider compteur");
  }

  int32_t Valeur = 0;
  int32_t Restaurations = 0;
  int32_t AnnulationsSansSauvegarde = 0;
  // Held by shared pointer so that a test can still read the count after the object and its shells
  // are destroyed.
  std::shared_ptr<int32_t> Liberations = std::make_shared<int32_t>(0);

protected:
  TObjetTransactionnel* NouvelleCoquille() const override {
    // The new shell holds 0 in Valeur at this point; this method passes on the release counter and
    // nothing else.
    auto* c = new TCompteur();
    c->Liberations = Liberations;  // shells count into the live object's counter
    return c;
  }
};

// Queries declaring transactional objects, one of them nil.
class TRequetesCompteurs : public TRequetesXi {
  QL_CLASSE(TRequetesCompteurs, TRequetesXi)
public:
  // The pointer aims at a member, so it is valid only while this queries object lives. The null
  // entry checks that the base's list accepts one and that its walks get past it.
  std::vector<TObjetTransactionnel*> GetObjetsTransactionnels() override { return {&Compteur, nullptr}; }
  TCompteur Compteur;
};

// The test base, writing its construction steps down.
class TBaseJournal : public TBaseEssai {
  QL_CLASSE(TBaseJournal, TBaseEssai)
public:
  void InitialiserAvantTables() override { Journal.push_back("initialiser"); }
  void CreerTables() override {
    Journal.push_back("tables");
    // The inherited tables come first, so they keep indexes 0 and 1 and the duplicate added below
    // gets index 2.
    TBaseEssai::CreerTables();
    // A second table of the class: the dictionary keeps the later one.
    Doublon = Nouveau<TTableGroupes>();
    AjouterTable(Doublon);
  }
  void AssocierGenres() override {
    Journal.push_back("genres");
    TBaseEssai::AssocierGenres();
  }
  void CreerRequetes() override {
    Journal.push_back("requetes");
    Requetes = Nouveau<TRequetesCompteurs>();
    AjouterRequetes(Requetes);
  }
  void CreerRequetesVisualisation() override { Journal.push_back("visualisation"); }
  // Empty unless a test fills ClassesPurge, so a purge does nothing by default.
  std::vector<TClassXiCS> ClassesAPurger() override { return ClassesPurge; }

  TTableGroupes* Doublon = nullptr;
  TRequetesCompteurs* Requetes = nullptr;
  std::vector<TClassXiCS> ClassesPurge;
};

class TBaseXiTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Cleared before the base is built, since its construction writes the five lines the first
    // test compares.
    Journal.clear();
    FBase.reset(Nouveau<TBaseJournal>());
  }
  std::unique_ptr<TBaseJournal> FBase;
};

// A manager of initial articles that writes its calls down.
class TGestionnaireJournal : public TGestionnaireArticlesInitiaux {
  QL_CLASSE(TGestionnaireJournal, TGestionnaireArticlesInitiaux)
public:
  explicit TGestionnaireJournal(TTableGroupes* ATable) : FTable(ATable) {}
  void AvantCreation(bool ASansCreation) override { Journal.push_back(ASansCreation ? "avant sans" : "avant"); }
  void CreerArticles(bool ASansCreation) override {
    // Logged before the early return, so a run without creation still leaves a trace.
    Journal.push_back(ASansCreation ? "creer sans" : "creer");
    if (ASansCreation) return;
    TypeGroupe g = Groupe(u"Administrateurs");
    FTable->CreerArticle(g);
    // Raised after the article is created: a failing run has already touched the table when the
    // exception leaves.
    if (Lever) throw Exception(u"échec du gestionnaire");
  }
  void ApresCreation(int32_t ANbArticlesAvant) override {
    Journal.push_back("apres " + std::to_string(ANbArticlesAvant));
  }
  IContexteArticlesInitiaux* Contexte() const { return FContexte.Get(); }
  bool Lever = false;

private:
  // Borrowed: the table was handed to the base with AjouterTable, and the manager must not be used
  // after that base is gone.
  TTableGroupes* FTable;
};

class TContexte : public TImplemente<TObjetInterfacable, IContexteArticlesInitiaux> {
  QL_CLASSE(TContexte, TObjetInterfacable)
};

// A transaction manager that only answers whether modifications are
// forbidden.
class TGestionnaireBloquant : public TImplemente<TObjetInterfacable, IBaseTrans> {
  QL_CLASSE(TGestionnaireBloquant, TObjetInterfacable)
public:
  void DemarrerTransaction(TRef<ITransactionBase>& ATransaction, bool) override { ATransaction = nullptr; }
  TRef<ITransactionBase> GetTransactionCourante() override { return nullptr; }
  void SetTransactionCourante(ITransactionBase*) override {}
  bool ModificationsInterdites() override { return Bloque; }
  TGestionnaireInvocateursMultiples* GetEvenements() override { return nullptr; }
  // Can be changed while the manager is installed, so a test can lift the block without replacing
  // it.
  bool Bloque = true;
};

struct TAbonne {
  std::vector<std::string> Recus;
  bool Lever = false;
  void Recevoir(const TypeOperationXi& AOperation) {
    // Keeps the operation's number and the first article number, 0 if there is none: operation 2
    // on article 4 gives "2:4". The line is written before the possible exception, so a failing
    // subscriber still shows it was called.
    Recus.push_back(std::to_string(static_cast<int>(AOperation.Operation)) + ":" +
                    std::to_string(AOperation.Numeros.empty() ? 0 : AOperation.Numeros[0]));
    if (Lever) throw Exception(u"abonné en échec");
  }
};

} // namespace

TEST_F(TBaseXiTest, ConstructionEnCinqEtapesPuisReferencesDeclareesSurToutesLesTables) {
  // The five steps have all run by the time the fixture's Nouveau returns.
  EXPECT_EQ(Journal, (std::vector<std::string>{"initialiser", "tables", "genres", "requetes", "visualisation"}));
  EXPECT_EQ(FBase->NbTables(), 3);
  EXPECT_EQ(FBase->Table(0), FBase->Groupes);
  EXPECT_EQ(FBase->Table(2), FBase->Doublon);
  // Two tables share this class; lookup by class finds the later one, while the first remains
  // reachable by index and through Groupes.
  EXPECT_EQ(FBase->TableParClasse<TTableGroupes>(), FBase->Doublon);
  // A class that no table has gives null, whereas an index past the last table, 3 for three
  // tables, throws.
  EXPECT_EQ(FBase->TableParClasse(&TBaseXi::Classe()), nullptr);
  EXPECT_THROW(FBase->Table(3), ERangeError);
  // The users' references, declared once every table existed.
  EXPECT_EQ(FBase->Utilisateurs->Referencements().size(), 2u);
  EXPECT_EQ(FBase->Groupes->ReferencementsInverses().size(), 2u);
  // Tables share the base's cipher holder and extension dictionary.
  EXPECT_EQ(FBase->Groupes->GetChiffreurBase(), FBase->GetChiffreur());
  EXPECT_EQ(FBase->Groupes->ExtensionsBase(), FBase->Extensions());
  EXPECT_NE(FBase->GetFournisseurChiffreurs(), nullptr);
}

// The base, its tables and its queries encipher through the one cipher
// holder: what one enciphers the others read.
TEST_F(TBaseXiTest, ChiffrementParLeDetenteurDeLaBase) {
  // The fixed secret goes in before anything is enciphered, so the expected text can also be
  // deciphered with a cipher obtained outside the base.
  DonnerSecretFixe(FBase->GetChiffreur().Get());
  const TypeChaineChiffree courriel = FBase->Groupes->Chiffrer(u"secretariat@ecole.fr");
  EXPECT_EQ(FBase->Dechiffrer(courriel), u"secretariat@ecole.fr");
  EXPECT_EQ(FBase->Requetes->Dechiffrer(courriel), u"secretariat@ecole.fr");
  EXPECT_EQ(DechiffrerChaine(courriel.FValeurChiffree, TSecretFixe::Chiffreur(0).Get()), u"secretariat@ecole.fr");
  const TypeChaineChiffreeSensible code = FBase->ChiffrerSensible(u"1234");
  EXPECT_EQ(FBase->Utilisateurs->DechiffrerSensible(code), u"1234");
  // Sensitive text goes through a different cipher: the one that read the address above throws on
  // this value.
  EXPECT_THROW(DechiffrerChaine(code.FValeurChiffree, TSecretFixe::Chiffreur(0).Get()), Exception);
  EXPECT_NE(FBase->GetChiffreurSensibilite(TypeSensibiliteDonnees::SD_Sensible), nullptr);
}

TEST_F(TBaseXiTest, ServicesAbsentsEtObjetsParClasse) {
  TRef<IInterface> service;
  // The two lookups differ on a missing service: this one answers false, GetService throws and
  // puts the service's identifier in the message.
  EXPECT_FALSE(FBase->TryGetService(IBaseTrans::IID, service));
  try {
    FBase->GetService(IBaseTrans::IID);
    FAIL();
  } catch (const EProxyNonRecense_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), u"Service non recensé " + IBaseTrans::IID.EnChaine());
  }
  // The accessor reads the registry of objects by class, so it gives null before the registration
  // and again after the removal.
  EXPECT_EQ(FBase->GestionArticlesInitiauxEtCommandes(), nullptr);
  auto* suivi = new TGestionArticlesInitiauxEtCommandes(FBase.get());
  FBase->EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), suivi, true);
  EXPECT_EQ(FBase->GestionArticlesInitiauxEtCommandes(), suivi);
  FBase->DesenregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), true);
  EXPECT_EQ(FBase->GestionArticlesInitiauxEtCommandes(), nullptr);
}

TEST_F(TBaseXiTest, ArticlesInitiauxEtContexteDeLecture) {
  TRef<TGestionnaireJournal> gestionnaire(Nouveau<TGestionnaireJournal>(FBase->Doublon));
  TRef<TContexte> contexte(Nouveau<TContexte>());
  FBase->DefinirContexteArticlesInitiaux(contexte.Get());
  // Registered while a context is lent: it receives it at once.
  FBase->EnregistrerGestionnaireArticlesInitiaux(&TTableGroupes::Classe(), gestionnaire.Get());
  EXPECT_EQ(gestionnaire->Contexte(), contexte.Get());

  auto* suivi = new TGestionArticlesInitiauxEtCommandes(FBase.get());
  FBase->EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), suivi, true);

  Journal.clear();
  FBase->CreerArticlesInitiaux(&TTableGroupes::Classe(), true);
  // Without creation there is no "apres" line: ApresCreation is not called, and the follow-up
  // object marks the class as left without initial articles.
  EXPECT_EQ(Journal, (std::vector<std::string>{"avant sans", "creer sans"}));
  EXPECT_TRUE(suivi->SansArticlesInitiauxCrees(&TTableGroupes::Classe()));

  // For every table's class; the groups' manager runs once per table of its
  // class, and its exception is dropped.
  Journal.clear();
  gestionnaire->Lever = true;
  FBase->CreerArticlesInitiaux(nullptr, false);
  // Two tables have the groups' class, hence two passes. The exception cuts each one before
  // ApresCreation, yet the first failure does not prevent the second pass.
  EXPECT_EQ(Journal, (std::vector<std::string>{"avant", "creer", "avant", "creer"}));
  gestionnaire->Lever = false;
  Journal.clear();
  // Emptied so that the count given to ApresCreation is 0 whatever the failed passes left. With
  // the class named, the manager runs once, not once per table.
  FBase->Doublon->Vider();
  FBase->CreerArticlesInitiaux(&TTableGroupes::Classe(), false);
  EXPECT_EQ(Journal, (std::vector<std::string>{"avant", "creer", "apres 0"}));
  // The real creation removes the mark set by the first call. The users' class, for which no
  // manager is registered, still answers true.
  EXPECT_FALSE(suivi->SansArticlesInitiauxCrees(&TTableGroupes::Classe()));
  EXPECT_TRUE(suivi->SansArticlesInitiauxCrees(&TTableUtilisateurs::Classe()));

  // Withdrawing the context also reaches managers that are already registered, so none keeps a
  // pointer to it.
  FBase->DefinirContexteArticlesInitiaux(nullptr);
  EXPECT_EQ(gestionnaire->Contexte(), nullptr);
}

TEST_F(TBaseXiTest, NotificationsDesOperationsInhibeesImbriquees) {
  TPublisherBaseXi& publisher = *FBase->Publisher();
  TAbonne table, toutes, enEchec;
  enEchec.Lever = true;
  const auto cbTable = TypeCallbackNotificationXi::De<&TAbonne::Recevoir>(&table);
  // The failing subscriber is registered first on the table, so the next one receives its event
  // only if the exception is caught between them.
  EXPECT_TRUE(publisher.Abonner(TypeCallbackNotificationXi::De<&TAbonne::Recevoir>(&enEchec), FBase->Groupes));
  EXPECT_TRUE(publisher.Abonner(cbTable, FBase->Groupes));
  // The same callback on the same table is refused, and the event below is therefore received
  // once, not twice.
  EXPECT_FALSE(publisher.Abonner(cbTable, FBase->Groupes));
  // Without a table, the subscription covers them all: this one gets "2:4" from the groups and
  // "5:2" from the users.
  EXPECT_TRUE(publisher.Abonner(TypeCallbackNotificationXi::De<&TAbonne::Recevoir>(&toutes)));

  publisher.NotifierOperationXi(FBase->Groupes, TypeOperation::cNotifApresCreation, {4}, {});
  publisher.NotifierOperationXi(FBase->Utilisateurs, TypeOperation::cNotifAvantSuppression, {2}, {});
  // A subscriber that raises does not stop the next ones.
  EXPECT_EQ(table.Recus, std::vector<std::string>{"2:4"});
  EXPECT_EQ(toutes.Recus, (std::vector<std::string>{"2:4", "5:2"}));

  const String xics[] = {SegmentXiClientServeur};
  publisher.InhiberEvenementsBase();
  publisher.InhiberEvenementsBase();
  // Inhibitions are counted: two minus one leaves 1, so events stay off until a second release.
  publisher.DesinhiberEvenementsBase();
  publisher.NotifierOperationXi(FBase->Groupes, TypeOperation::cNotifApresModification, {4}, {});
  EXPECT_EQ(table.Recus.size(), 1u);
  // Looks for a direct child of the root by its segment and gives null if there is none. The check
  // after the last release accepts a missing node as a count of 0.
  auto noeud = [&](const char16_t* ASegment) {
    for (size_t i = 0; i < publisher.Racine()->NbSuffixes(); ++i)
      if (publisher.Racine()->Suffixe(i)->Contenu() == ASegment) return publisher.Racine()->Suffixe(i);
    return static_cast<TNoeudEvenement*>(nullptr);
  };
  ASSERT_NE(noeud(u"XICS"), nullptr);
  EXPECT_EQ(noeud(u"XICS")->NbDesactivations(), 1);
  EXPECT_EQ(noeud(u"PARAMBASE")->NbDesactivations(), 1);
  publisher.DesinhiberEvenementsBase();
  EXPECT_EQ(noeud(u"XICS") ? noeud(u"XICS")->NbDesactivations() : 0, 0);
  publisher.NotifierOperationXi(FBase->Groupes, TypeOperation::cNotifApresModification, {4}, {});
  // 2 and not 3: the notification sent during the inhibition was dropped, not queued for later.
  EXPECT_EQ(table.Recus.size(), 2u);

  // Nothing while the base forbids modifications.
  TRef<TGestionnaireBloquant> bloquant(Nouveau<TGestionnaireBloquant>());
  // The base asks its transaction manager whether modifications are forbidden; the notification
  // sent in that state is lost as well.
  TSetupBaseXi::DefinirGestionnaireTransactions(FBase.get(), bloquant.Get());
  EXPECT_TRUE(FBase->EstBloquee());
  publisher.NotifierOperationXi(FBase->Groupes, TypeOperation::cNotifApresModification, {4}, {});
  EXPECT_EQ(table.Recus.size(), 2u);
  TSetupBaseXi::DefinirGestionnaireTransactions(FBase.get(), nullptr);

  // Removal answers true once; repeating it finds nothing and answers false.
  EXPECT_TRUE(publisher.Desabonner(cbTable, FBase->Groupes));
  EXPECT_FALSE(publisher.Desabonner(cbTable, FBase->Groupes));
  EXPECT_TRUE(publisher.Desabonner(TypeCallbackNotificationXi::De<&TAbonne::Recevoir>(&enEchec), FBase->Groupes));
  EXPECT_FALSE(publisher.Desabonner(cbTable, FBase->Groupes));  // the table's list is gone
}

TEST_F(TBaseXiTest, TransactionDeBaseSurLesTablesEtLesObjets) {
  TCompteur& compteur = FBase->Requetes->Compteur;
  EXPECT_EQ(FBase->ObjetsTransactionnels()->Nombre(), 2);  // the nil entry is kept
  TypeGroupe g = Groupe(u"G");
  FBase->Groupes->CreerArticle(g);

  // Rolled back: every table and object as at the start, Ident counters
  // included.
  TypeTransactionBaseXi transaction;
  // One call opens a level on every table and on every declared object; the transaction then
  // closes them together.
  TSetupBaseXi::DemarrerTransaction(transaction, FBase.get());
  TypeGroupe h = Groupe(u"H");
  FBase->Groupes->CreerArticle(h);
  TypeUtilisateur u = Utilisateur(u"U", h.Ident);
  FBase->Utilisateurs->CreerArticle(u);
  compteur.Changer(5);
  transaction.Annuler();
  EXPECT_EQ(transaction.ObjetsTransactionnels, nullptr);
  EXPECT_EQ(FBase->Groupes->NbArticles(), 1);
  EXPECT_EQ(FBase->Utilisateurs->NbArticles(), 0);
  // H had taken Ident 2 and U Ident 1. The rollback brings the counters back to 1 and 0, so those
  // numbers can be given again.
  EXPECT_EQ(FBase->Groupes->DernierIdent(), 1u);
  EXPECT_EQ(FBase->Utilisateurs->DernierIdent(), 0u);
  EXPECT_EQ(compteur.Valeur, 0);
  EXPECT_FALSE(compteur.EnTransaction());
  EXPECT_FALSE(FBase->Groupes->EnTransaction());

  // Committed: the changes stay, no level is left.
  TSetupBaseXi::DemarrerTransaction(transaction, FBase.get());
  // The same record is created again, and the last Ident is 2, not 3, because the rollback
  // returned the number.
  FBase->Groupes->CreerArticle(h);
  compteur.Changer(6);
  transaction.Valider();
  EXPECT_EQ(FBase->Groupes->DernierIdent(), 2u);
  EXPECT_EQ(compteur.Valeur, 6);
  EXPECT_FALSE(compteur.EnTransaction());

  // Abandoned: nothing is committed nor rolled back.
  TSetupBaseXi::DemarrerTransaction(transaction, FBase.get());
  transaction.Abandonner();
  // Abandoning lets go of the levels without closing them: they stay open on the objects, and the
  // two checked here are committed by hand.
  EXPECT_TRUE(compteur.EnTransaction());
  EXPECT_TRUE(FBase->Groupes->EnTransaction());
  compteur.ValiderTransaction();
  FBase->Groupes->ValiderTransaction();

  Journal.clear();
  FBase->Vider();
  EXPECT_EQ(FBase->Groupes->NbArticles(), 0);
  // One line for two declared entries: emptying the base skips the null one.
  EXPECT_EQ(Journal, std::vector<std::string>{"vider compteur"});
}

// The groups-and-users base: a referenced group stays, a user goes with
// the users it owns and then its group in one base transaction, and a
// rolled-back transaction gives the Idents back.
TEST(BaseDeuxTables, SuppressionsEtTransactionDeBase) {
  std::unique_ptr<TBaseEssai> base = NouvelleBase();
  TypeGroupe g = Groupe(u"Profs");
  const uint32_t ng = base->Groupes->CreerArticle(g);
  TypeUtilisateur chef = Utilisateur(u"Chef", g.Ident);
  const uint32_t nc = base->Utilisateurs->CreerArticle(chef);
  TypeUtilisateur adjoint = Utilisateur(u"Adjoint", g.Ident, G::gpUtilisateur, nc);
  const uint32_t na = base->Utilisateurs->CreerArticle(adjoint);

  // Both users point to the group, so deleting it throws and leaves it in place; the users have to
  // go first.
  EXPECT_THROW(base->Groupes->SupprimerArticles({ng}), EExceptionReferencementArticleSurSuppression);

  TypeTransactionBaseXi transaction;
  TSetupBaseXi::DemarrerTransaction(transaction, base.get());
  // Adjoint is owned by Chef, so both go in the same call, before the group they refer to.
  EXPECT_TRUE(base->Utilisateurs->SupprimerArticles({nc, na}));
  EXPECT_TRUE(base->Groupes->SupprimerArticles({ng}));
  TypeGroupe autre = Groupe(u"Autre");
  base->Groupes->CreerArticle(autre);
  // Deleting group 1 does not free its number: the next group gets 2. Only the rollback below
  // takes the counter back to 1.
  EXPECT_EQ(autre.Ident, 2u);
  transaction.Annuler();
  EXPECT_EQ(base->Groupes->DernierIdent(), 1u);
  EXPECT_EQ(base->Utilisateurs->NbArticles(), 2);
  EXPECT_EQ(base->Groupes->Lire(ng).Nom, u"Profs");

  // The same deletions again, this time committed: they succeed because the rollback restored the
  // users and the group with their numbers.
  TSetupBaseXi::DemarrerTransaction(transaction, base.get());
  EXPECT_TRUE(base->Utilisateurs->SupprimerArticles({nc, na}));
  EXPECT_TRUE(base->Groupes->SupprimerArticles({ng}));
  transaction.Valider();
  EXPECT_EQ(base->Groupes->NbArticles() + base->Utilisateurs->NbArticles(), 0);
}

TEST_F(TBaseXiTest, PurgeDesArticlesQueRienNeReference) {
  // Users 2 and 3 are owned by user 1, which nothing owns.
  TTableUtilisateurs& u = *FBase->Utilisateurs;
  // No group exists here, so the group is 0; 0 as owner likewise leaves U1 without one, while U2
  // and U3 carry n1.
  TypeUtilisateur u1 = Utilisateur(u"U1", 0, G::gpUtilisateur, 0);
  const uint32_t n1 = u.CreerArticle(u1);
  TypeUtilisateur u2 = Utilisateur(u"U2", 0, G::gpUtilisateur, n1), u3 = Utilisateur(u"U3", 0, G::gpUtilisateur, n1);
  u.CreerArticle(u2);
  u.CreerArticle(u3);

  FBase->PurgerArticlesNonReferences();  // nothing to purge by default
  EXPECT_EQ(u.NbArticles(), 3);
  // The purge walks only the classes listed here, and in a single pass: 1 is kept, then 2 and 3 go
  // because nothing refers to them, and the walk does not return to 1.
  FBase->ClassesPurge = {&TTableUtilisateurs::Classe()};
  FBase->PurgerArticlesNonReferences();
  // 1 was walked while 2 and 3 still owned it: it stays.
  EXPECT_EQ(u.GetNumeros(), std::vector<uint32_t>{n1});
}

TEST(ObjetTransactionnel, NiveauxDebutesMaterialisesValidesEtAnnules) {
  {
    TCompteur c;
    // With no change made, a begin only adds to a pending count: two begins and two commits bring
    // it from 0 to 2 and back without copying anything.
    c.DebuterTransaction();
    c.DebuterTransaction();
    c.ValiderTransaction();
    c.ValiderTransaction();
    EXPECT_EQ(c.NbDebutsEnAttente(), 0);
    EXPECT_FALSE(c.EnTransaction());
    EXPECT_EQ(c.Restaurations, 0);  // no shell was ever taken
  }
  {
    // Begin twice, change, commit: the shell stands for the outer level.
    TCompteur c;
    c.DebuterTransaction();
    c.DebuterTransaction();
    c.Changer(1);
    ASSERT_NE(c.EtatSauve(), nullptr);
    // Of the two begins, the change turned one into the shell; the other is still pending and is
    // now counted inside that shell.
    EXPECT_EQ(c.EtatSauve()->NbDebutsEnAttente(), 1);
    // The commit uses up the pending begin, 1 to 0, and leaves the shell: one level is still open,
    // and its rollback restores 0 and releases the shell once.
    c.ValiderTransaction();
    EXPECT_EQ(c.EtatSauve()->NbDebutsEnAttente(), 0);
    EXPECT_TRUE(c.EnTransaction());
    c.AnnulerTransaction();
    EXPECT_EQ(c.Valeur, 0);
    EXPECT_FALSE(c.EnTransaction());
    EXPECT_EQ(*c.Liberations, 1);
  }
  {
    // Begin, change, begin, change, commit: the inner shell goes, the outer
    // one still restores the state from before the first change.
    TCompteur c;
    c.Valeur = 9;
    c.DebuterTransaction();
    // The first change of the outer level saves 9; the first one of the inner level will save 1.
    c.Changer(1);
    c.DebuterTransaction();
    c.Changer(2);
    c.Changer(3);  // no second shell in one level
    // The inner shell, with 1, is released and the value stays 3. The rollback that follows uses
    // the outer shell, with 9, which makes two releases.
    c.ValiderTransaction();
    EXPECT_EQ(*c.Liberations, 1);
    EXPECT_EQ(c.Valeur, 3);
    c.AnnulerTransaction();
    EXPECT_EQ(c.Valeur, 9);
    EXPECT_EQ(*c.Liberations, 2);
  }
  {
    TCompteur c;
    // With no level open, a rollback does not fail: it calls AnnulerSansSauvegarde instead of
    // restoring from a shell.
    c.AnnulerTransaction();
    EXPECT_EQ(c.AnnulationsSansSauvegarde, 1);
    c.ValiderTransaction();  // nothing to commit
    EXPECT_FALSE(c.EnTransaction());
  }
  {
    // Destroyed with two materialised levels: both rolled back.
    auto liberations = std::make_shared<int32_t>(0);
    {
      TCompteur c;
      // Set before the first change, since each shell copies this pointer when it is created; the
      // count is read once the object is gone.
      c.Liberations = liberations;
      c.DebuterTransaction();
      c.Changer(1);
      c.DebuterTransaction();
      c.Changer(2);
    }
    EXPECT_EQ(*liberations, 2);
  }
}

namespace {
class TParametresEssai : public TParametresBase {
  QL_CLASSE(TParametresEssai, TParametresBase)
public:
  // The formatter is not used by the writing or the reading, which is why the tests can pass null
  // for it.
  void EcrireElements(IFormatter*, TypeClasseFormatSerialisation) override { Journal.push_back("ecrire"); }
  void LireElements(IFormatter*, TypeClasseFormatSerialisation) override { Journal.push_back("lire"); }
  void AppliquerModification(int32_t, const TDictionnaireParametres&) override {}
};

struct TAbonneParametres {
  std::vector<std::vector<String>> Recus;
  void Recevoir(TPublisher*, std::span<const String> AEvenement, void*) {
    // The span is only a view of the caller's segments, so they are copied to remain readable
    // after the call.
    Recus.emplace_back(AEvenement.begin(), AEvenement.end());
  }
  void Lever(TPublisher*, std::span<const String>, void*) { throw Exception(u"abonné en échec"); }
};
} // namespace

TEST(ParametresBase, CheminsDeNotificationSelonOperationEtNom) {
  TParametresEssai p;
  // Paths start with PARAMBASE and the object's class. A generic operation stops there and ignores
  // the name; the others add the operation, then the name unless it is empty.
  struct Cas {
    TypeOperation Operation;
    const char16_t* Nom;
    std::vector<String> Chemin;
  } cas[] = {
      {TypeOperation::cNotifGenerique, u"Delai", {u"PARAMBASE", u"TParametresEssai"}},
      {TypeOperation::cNotifApresModification, u"Delai", {u"PARAMBASE", u"TParametresEssai", u"ApresModification", u"Delai"}},
      {TypeOperation::cNotifAvantSuppression, u"", {u"PARAMBASE", u"TParametresEssai", u"AvantSuppression"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(CheminNotificationParametre(p, c.Operation, c.Nom), c.Chemin);

  // The element formats land on the object's own writing and reading.
  Journal.clear();
  // The object lives on the stack; these references are declared after it and so are released
  // before it is destroyed.
  TRef<IFSRollbackTransaction> rollback = Supports<IFSRollbackTransaction>(p.CommeInterface());
  TRef<IFSPersistanceParametresBase> persistance = Supports<IFSPersistanceParametresBase>(p.CommeInterface());
  ASSERT_TRUE(rollback && persistance);
  rollback->EcrireRollback(nullptr, nullptr);
  rollback->LireRollback(nullptr, nullptr);
  persistance->LirePersistance(nullptr, nullptr);
  Supports<IFSElements>(p.CommeInterface())->SerialiserElements(nullptr, nullptr);
  EXPECT_EQ(Journal, (std::vector<std::string>{"ecrire", "lire", "lire", "ecrire"}));
}

TEST_F(TBaseXiTest, NotificationsDeParametresSuspenduesAvecLesEvenementsDeLaBase) {
  TPublisherBaseXi& publisher = *FBase->Publisher();
  TParametresEssai p;
  TAbonneParametres abonne;
  const auto cb = TypeCallbackNotification::De<&TAbonneParametres::Recevoir>(&abonne);
  // A generic subscription sits at the class level of the path and so hears every operation and
  // name below it; the next one hears only changes of Delai.
  EXPECT_TRUE(publisher.GestionAbonnementParametreBase(true, cb, &p, String(), TypeOperation::cNotifGenerique));
  EXPECT_TRUE(publisher.GestionAbonnementParametreBase(
      true, TypeCallbackNotification::De<&TAbonneParametres::Lever>(&abonne), &p, u"Delai",
      TypeOperation::cNotifApresModification));

  // The base's publisher drops a subscriber's exception.
  publisher.NotifierParametreBase(&p, TypeOperation::cNotifApresModification, u"Delai", nullptr);
  // The deeper subscriber is called first and its exception ends the delivery, unlike table
  // notifications, where the remaining subscribers are still served.
  EXPECT_EQ(abonne.Recus.size(), 0u);  // the deeper subscriber raised first
  // A subscriber receives the segments below its own path.
  publisher.NotifierParametreBase(&p, TypeOperation::cNotifApresCreation, u"Autre", nullptr);
  ASSERT_EQ(abonne.Recus.size(), 1u);
  // The full path has four segments; the two that match the subscription are removed, leaving the
  // operation and the name.
  EXPECT_EQ(abonne.Recus[0], (std::vector<String>{u"ApresCreation", u"Autre"}));
  // The plain publisher lets it through.
  EXPECT_THROW(publisher.TPublisherParametresBase::NotifierParametreBase(&p, TypeOperation::cNotifApresModification,
                                                                        u"Delai", nullptr),
               Exception);
  // A null parameters object is refused with an exception, as the path needs its class.
  EXPECT_THROW(publisher.TPublisherParametresBase::NotifierParametreBase(nullptr, TypeOperation::cNotifGenerique,
                                                                        u"", nullptr),
               EArgumentException);

  publisher.InhiberEvenementsBase();
  publisher.InhiberEvenementsBase();
  // One of two inhibitions is lifted, so the next notification is lost. After the second release
  // the count goes from 1 to 2, with no replay of the lost one.
  publisher.DesinhiberEvenementsBase();
  publisher.NotifierParametreBase(&p, TypeOperation::cNotifGenerique, String(), nullptr);
  EXPECT_EQ(abonne.Recus.size(), 1u);
  publisher.DesinhiberEvenementsBase();
  publisher.NotifierParametreBase(&p, TypeOperation::cNotifGenerique, String(), nullptr);
  EXPECT_EQ(abonne.Recus.size(), 2u);

  TRef<TGestionnaireBloquant> bloquant(Nouveau<TGestionnaireBloquant>());
  TSetupBaseXi::DefinirGestionnaireTransactions(FBase.get(), bloquant.Get());
  publisher.NotifierParametreBase(&p, TypeOperation::cNotifGenerique, String(), nullptr);
  EXPECT_EQ(abonne.Recus.size(), 2u);
  // The same manager stays installed: its answer is asked for at each notification, so changing
  // the flag is enough to resume delivery.
  bloquant->Bloque = false;
  publisher.NotifierParametreBase(&p, TypeOperation::cNotifGenerique, String(), nullptr);
  EXPECT_EQ(abonne.Recus.size(), 3u);
  // Removal takes the same callback, object, name and operation as the subscription, since
  // together they give the path to look in.
  EXPECT_TRUE(publisher.GestionAbonnementParametreBase(false, cb, &p, String(), TypeOperation::cNotifGenerique));
}

}  // namespace BaseXiTest
