// A server base and a console's copy of it in one process, joined by their
// interlocutors over the test link: a service of the base, called from the
// console through its proxy, changes the server base inside the call's
// transaction; the committed batch reaches the base's file, then the
// consoles, whose copy plays it.
#include "communication/tests/LiaisonEssai.h"
#include "database/tests/BaseElevesEssai.h"
#include "database/tests/BaseEssai.h"

#include "foundation/OptionsLibrairies.h"
#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "database/persistence/ServiceBase.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace EssaiConsole {

using namespace Quorlin;

struct IServiceEleves : IInterface {
  QL_INTERFACE(IServiceEleves, IInterface, "{5E2C7A14-8B3D-4F61-9C0E-7D1A2B3C4D5E}")
  virtual void Inscrire(const String& ANom, const String& AClasse, int32_t ANote) = 0;
  // Enrols ANouveau, gives ANoter the mark ANote and removes ARetire, in a
  // transaction of the service; then fails when AEchouer.
  virtual void Reorganiser(const String& ANouveau, const String& ANoter, int32_t ANote, const String& ARetire,
                           bool AEchouer) = 0;
};

} // namespace EssaiConsole

namespace Quorlin {
using EssaiConsole::IServiceEleves;
QL_SERVICE_INVOCABLE(IServiceEleves, (Inscrire, ANom, AClasse, ANote),
                     (Reorganiser, ANouveau, ANoter, ANote, ARetire, AEchouer))
} // namespace Quorlin

namespace EssaiConsole {
namespace {

using namespace EssaiEleves;
using QuorlinTest::MessageDe;

QL_EXCEPTION(EServiceEleves, EExceptionSerialisable)

constexpr int32_t RolesServeur = 0xA000A8;
constexpr int32_t RolesConsole = 0x100;

// What the server's writer and notifier and the console's copy went
// through, in order.
using TEvenements = std::vector<std::string>;

class TEcrivainTemoin : public TImplemente<TObjetInterfacable, IEcrivainDirectCommandesModifications> {
  QL_CLASSE(TEcrivainTemoin, TObjetInterfacable)
public:
  TEcrivainTemoin(IEcrivainDirectCommandesModifications* AReel, TEvenements* AEvenements)
      : FReel(AReel), FEvenements(AEvenements) {}
  void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) override {
    FEvenements->push_back("écrit " + std::to_string(ACommandes.size()));
    FReel->EcrireCommandes(ACommandes);
  }

private:
  TRef<IEcrivainDirectCommandesModifications> FReel;
  TEvenements* FEvenements;
};

class TNotifiantTemoin : public TImplemente<TObjetInterfacable, INotifiantCommandesModifications> {
  QL_CLASSE(TNotifiantTemoin, TObjetInterfacable)
public:
  TNotifiantTemoin(INotifiantCommandesModifications* AReel, TEvenements* AEvenements)
      : FReel(AReel), FEvenements(AEvenements) {}
  void NotifierCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, const TGUID& AIdProxiesSource) override {
    // The writer has run: every record is still there.
    for (const TypeCommandeSerialisee& c : ACommandes) EXPECT_FALSE(c.Flux.empty());
    FEvenements->push_back("notifié");
    FReel->NotifierCommandes(ACommandes, AIdProxiesSource);
  }

private:
  TRef<INotifiantCommandesModifications> FReel;
  TEvenements* FEvenements;
};

class TExecutionTemoin : public TImplemente<TObjetInterfacable, IAbonneExecutionCommandesSurClient> {
  QL_CLASSE(TExecutionTemoin, TObjetInterfacable)
public:
  explicit TExecutionTemoin(TEvenements* AEvenements) : FEvenements(AEvenements) {}
  void SurAvantExecutionCommandes(bool AEstEmetteur) override {
    FEvenements->push_back(AEstEmetteur ? "joué par l'émetteur" : "joué");
  }
  void SurApresExecutionCommandes(bool) override {}

private:
  TEvenements* FEvenements;
};

class TServiceEleves : public TImplemente<TServiceBaseTransactionnel, IServiceEleves> {
  QL_CLASSE(TServiceEleves, TServiceBaseTransactionnel)
public:
  TServiceEleves(TListeProxiesServicesInvocables* AListe, TBaseXi* ABaseXi) : TImplemente(AListe, ABaseXi) {}

  void Inscrire(const String& ANom, const String& AClasse, int32_t ANote) override {
    Dans([&] {
      TypeEleve e = Eleve(ANom, AClasse, ANote);
      Table()->CreerArticle(e);
    });
  }
  void Reorganiser(const String& ANouveau, const String& ANoter, int32_t ANote, const String& ARetire,
                   bool AEchouer) override {
    Dans([&] {
      TTableEleves* table = Table();
      TypeEleve nouveau = Eleve(ANouveau, u"6A", 10);
      table->CreerArticle(nouveau);
      const uint32_t noter = Numero(ANoter);
      VerifierModificationAutorisee(table, noter);
      TypeEleve e = table->Lire(noter);
      e.Note = ANote;
      table->ModifierArticle(noter, e);
      const uint32_t retire = Numero(ARetire);
      VerifierSuppressionAutorisee(table, retire);
      table->SupprimerArticles({retire});
    });
    if (AEchouer) throw EServiceEleves(u"Réorganisation refusée");
  }

  // Run after the service's own transaction is committed.
  std::function<void()> ApresValidation;

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceEleves>(0));
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  TTableEleves* Table() const { return FBaseXi->TableParClasse<TTableEleves>(); }
  uint32_t Numero(const String& ANom) const {
    TypeEleve cle;
    cle.Nom = ANom;
    return Table()->ParNom.ChercherNumero(cle);
  }
  static TypeEleve Eleve(const String& ANom, const String& AClasse, int32_t ANote) {
    TypeEleve e;
    e.Nom = ANom;
    e.Classe = AClasse;
    e.Note = ANote;
    return e;
  }
  // The service's transaction, nested in the one of the call.
  void Dans(const std::function<void()>& ATravail) {
    TRef<ITransactionBase> t = DemarrerTransaction(false);
    try {
      ATravail();
    } catch (...) {
      t->Annuler();
      throw;
    }
    t->Valider();
    if (ApresValidation) ApresValidation();
  }
};

// The console's copy finds the server's party through the console's main
// interlocutor.
class TInstanciateurCopie : public TInstanciateurEleves {
  QL_CLASSE(TInstanciateurCopie, TInstanciateurEleves)
public:
  explicit TInstanciateurCopie(IInterlocuteur* AReference) : FReference(AReference) {}
  TRef<IInterlocuteur> GetInterlocuteurReference() override { return FReference; }

private:
  TRef<IInterlocuteur> FReference;
};

class TBaseServeurConsoleTest : public ::testing::Test {
protected:
  TBaseServeurConsoleTest()
      : Decalage(OptionsLibrairies.xi.decalagenumeros, TypeOptionDecalage::cDecalageFixe),
        Attente(Nouveau<QuorlinTest::TAttenteEssai>()), ProcessusServeur(RolesServeur, Attente.Get()),
        ProcessusConsole(RolesConsole, Attente.Get()),
        Liaison(ProcessusServeur.Principal.Get(), ProcessusConsole.Principal.Get()),
        Copie(Nouveau<TInstanciateurCopie>(ProcessusConsole.Principal->CommeInterlocuteur())) {}

  void SetUp() override {
    Attente->Liaisons.push_back(&Liaison);

    // The server: its base on disk, served by the process's party; each
    // batch appended to the file, then broadcast to the consoles; calls run
    // in a transaction of the base.
    Fichier = Dossier.CheminChaine() + u"/eleves.bee";
    Serveur.Base->CreerBase(Fichier, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    IInterlocuteur* serveur = ProcessusServeur.Principal->CommeInterlocuteur();
    Serveur.Base->DefinirInterlocuteur(serveur);
    TGestionnaireInvocateursMultiplesCS* gestionnaire = Serveur.BaseXi->GestInvocateursCS();
    TDeclProxyNotification::Declarer<TImplNotifieurCSCommandesModification>(
        gestionnaire, CreerInvocateurNotificationInterlocuteur(serveur, TousLesTypesDeClient).Get());
    TRef<TInstanciateurNotifiantCommandesModificationsNotificationsCS> instanciateur(
        Nouveau<TInstanciateurNotifiantCommandesModificationsNotificationsCS>());
    Ecrivain = TRef<TEcrivainTemoin>(Nouveau<TEcrivainTemoin>(
        TRef<IEcrivainDirectCommandesModifications>(
            Nouveau<TEcrivainDirectCommandesModificationsAjout>(static_cast<INetBaseTrans*>(Serveur.Net())))
            .Get(),
        &Evenements));
    Notifiant = TRef<TNotifiantTemoin>(
        Nouveau<TNotifiantTemoin>(instanciateur->CreerNotifiant(gestionnaire).Get(), &Evenements));
    Serveur.Net()->DefinirRoduruziva(Ecrivain.Get(), Notifiant.Get());
    Serveur.Base->SetEcritureDirecte(true);
    serveur->SetGestionDonneesAnnexes(
        TRef<IGestionDonneesAnnexes>(Nouveau<TGestionDonneesAnnexesNetBase>(Serveur.Base, nullptr)).Get());
    Service = TRef<TServiceEleves>(Nouveau<TServiceEleves>(serveur->GetListeProxies(), Serveur.BaseXi));

    // The console: its copy has a party of its own with the server's roles,
    // and reaches the server through the server's image; the streams
    // notified to the copy are played into it.
    Liaison.Ouvrir();
    Copie.Base->NouvelleBase(true, nullptr, false);
    Propre = TRef<TInterlocuteur>(
        Nouveau<TInterlocuteur>(RolesServeur, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr));
    Copie.Base->DefinirInterlocuteur(Propre->CommeInterlocuteur());
    Copie.Instanciateur->LierInterlocuteurReference(Copie.Base, false);
    ASSERT_NE(Copie.Base->InterlocuteurSubstitut(), nullptr);
    Recepteur = TRef<TRecepteurCommandesModifications>(Nouveau<TRecepteurCommandesModifications>(Copie.Net()));
    Propre->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<INotifieurCSCommandesModifications>()->Abonner(
        Recepteur.Get(), false);
    Execution = TRef<TExecutionTemoin>(Nouveau<TExecutionTemoin>(&Evenements));
    Copie.BaseXi->GestInvocateursCS()->GetInvocateur<IAbonneExecutionCommandesSurClient>()->Abonner(Execution.Get(),
                                                                                                    false);
    // The server sends the commands to the consoles that fetched the base,
    // known by the identifier of their image of it.
    const std::vector<TGUID> consoles = ProcessusServeur->GetIdentifiantsImage();
    ASSERT_EQ(consoles.size(), 1u);
    EXPECT_EQ(consoles[0], Copie.Base->InterlocuteurSubstitut()->GetIdentifiant());
    Serveur.Base->AjouterCibleCommandes(consoles[0]);
    Distant = Supports<IServiceEleves>(
        Copie.Base->InterlocuteurSubstitut()->GetListeProxies()->GetServiceDeGuid(IServiceEleves::IID));
    ASSERT_TRUE(Distant);
  }

  void TearDown() override {
    Distant = nullptr;
    Copie.Instanciateur->DetacherBase(Copie.Base);
    Copie.Base->DefinirInterlocuteur(nullptr);
    Propre->Fermer();
    Serveur.Base->DefinirInterlocuteur(nullptr);
  }

  int64_t TailleFichier() const { return int64_t(std::filesystem::file_size(Dossier.Chemin() / "eleves.bee")); }

  Essai::TOptionTemporaire<TypeOptionDecalage> Decalage;  // each table numbers from its own offset
  QuorlinTest::TDossierTemporaire Dossier;
  String Fichier;
  TEvenements Evenements;
  TRef<QuorlinTest::TAttenteEssai> Attente;
  QuorlinTest::TProcessusEssai ProcessusServeur, ProcessusConsole;
  QuorlinTest::TLiaisonEssai Liaison;
  TBaseElevesOuverte Serveur;
  TRef<TEcrivainTemoin> Ecrivain;
  TRef<TNotifiantTemoin> Notifiant;
  TRef<TServiceEleves> Service;
  TBaseElevesOuverte Copie;
  TRef<TInterlocuteur> Propre;
  TRef<TRecepteurCommandesModifications> Recepteur;
  TRef<TExecutionTemoin> Execution;
  TRef<IServiceEleves> Distant;
};

TEST_F(TBaseServeurConsoleTest, LAppelDeLaConsoleEstEcritPuisNotifieEtLaCopieLeRejoue) {
  Distant->Inscrire(u"Avant", u"5B", 8);
  Distant->Inscrire(u"Bruno", u"6B", 9);
  EXPECT_EQ(Copie.Contenu(), Serveur.Contenu());
  Evenements.clear();
  const int64_t tailleAvant = TailleFichier();

  // The service's own commit, nested in the call's, sends nothing.
  size_t apresSaValidation = 99;
  Service->ApresValidation = [&] { apresSaValidation = Evenements.size(); };
  Distant->Reorganiser(u"Alice", u"Bruno", 15, u"Avant", false);
  EXPECT_EQ(apresSaValidation, 0u);
  // One batch of three records, on the disk before it is broadcast; the
  // copy played it before the answer came back, as the caller's own.
  EXPECT_EQ(Evenements, (TEvenements{"écrit 3", "notifié", "joué par l'émetteur"}));
  EXPECT_GT(TailleFichier(), tailleAvant);
  EXPECT_EQ(Serveur.Contenu(), (std::map<uint32_t, std::string>{{2, "Bruno|6B|15"}, {3, "Alice|6A|10"}}));
  EXPECT_EQ(Copie.Contenu(), Serveur.Contenu());
  // Each side numbers its articles from its own offset.
  EXPECT_NE(Copie.Numero(u"Alice"), Serveur.Numero(u"Alice"));
  EXPECT_NE(Copie.Numero(u"Bruno"), Serveur.Numero(u"Bruno"));
  EXPECT_TRUE(Liaison.Erreurs.empty());
}

TEST_F(TBaseServeurConsoleTest, UnCommitImbriquePuisUnRollbackExterieurNEnvoientRien) {
  Distant->Inscrire(u"Avant", u"5B", 8);
  Distant->Inscrire(u"Bruno", u"6B", 9);
  const std::map<uint32_t, std::string> avant = Serveur.Contenu();
  Evenements.clear();
  const int64_t tailleAvant = TailleFichier();

  bool valide = false;
  Service->ApresValidation = [&] { valide = true; };
  EXPECT_EQ(MessageDe([&] { Distant->Reorganiser(u"Alice", u"Bruno", 15, u"Avant", true); }),
            u"Réorganisation refusée");
  EXPECT_TRUE(valide);
  Liaison.PomperTout();
  EXPECT_TRUE(Evenements.empty());
  EXPECT_EQ(TailleFichier(), tailleAvant);
  EXPECT_EQ(Serveur.Contenu(), avant);
  EXPECT_EQ(Copie.Contenu(), avant);
  EXPECT_EQ(Serveur.Net()->GetTransactionCourante(), nullptr);
}

TEST_F(TBaseServeurConsoleTest, UnFluxRecuPendantUneTransactionDeLaConsoleEstJoueApres) {
  Distant->Inscrire(u"Avant", u"5B", 8);
  Evenements.clear();
  // The copy takes no real transaction: only a simulation.
  EXPECT_EQ(MessageDe([&] { Copie.BaseXi->DemarrerTransaction(false); }),
            u"Il est impossible de démarrer une transaction sur une base distante.");
  TRef<ITransactionBase> simulation = Copie.BaseXi->DemarrerTransaction(true);

  // A change the server makes itself reaches the console meanwhile.
  {
    TRef<ITransactionBase> t = Serveur.BaseXi->DemarrerTransaction(false);
    Serveur.Ajouter(u"Chloé", u"5C", 11);
    t->Valider();
  }
  Liaison.PomperTout();
  EXPECT_EQ(Evenements, (TEvenements{"écrit 1", "notifié"}));
  EXPECT_EQ(Copie.Eleves()->NbArticles(), 1);
  EXPECT_EQ(Copie.Net()->Commandes()->NbFluxEnAttente(), 1u);

  simulation->Annuler();
  EXPECT_EQ(Evenements, (TEvenements{"écrit 1", "notifié", "joué"}));
  EXPECT_EQ(Copie.Contenu(), Serveur.Contenu());
  EXPECT_EQ(Copie.Net()->Commandes()->NbFluxEnAttente(), 0u);
  EXPECT_TRUE(Liaison.Erreurs.empty());
}

} // namespace
} // namespace EssaiConsole
