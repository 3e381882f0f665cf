// The transactional base: what reaches the writer and the notifier, and
// when; nested transactions; a forgotten inner transaction; a write that
// fails; commands played on a copy; notifications recorded during a
// transaction.
#include "BaseElevesEssai.h"

#include "database/commands/ExceptionNet.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "tests/support/InterlocuteurVide.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace Quorlin {
// What the server tells the consoles about a pupil.
struct INotifEleves : IInterface {
  QL_INTERFACE(INotifEleves, IInterface, "{99F600E3-33AE-4207-AA53-B40CB4A52814}")
  virtual void SurBulletin(const String& AEleve, int32_t ANote) = 0;
};
QL_SERVICE_INVOCABLE(INotifEleves, (SurBulletin, AEleve, ANote))
} // namespace Quorlin

namespace BaseTransTest {

using namespace Quorlin;
using namespace EssaiEleves;

namespace {

class TBaseTransTest : public ::testing::Test {
protected:
  void SetUp() override {
    Ecrivain = TRef<TEcrivainEssai>(Nouveau<TEcrivainEssai>(&Journal));
    Notifiant = TRef<TNotifiantEssai>(Nouveau<TNotifiantEssai>(&Journal));
    Serveur.NouvelleEnMemoire(Ecrivain.Get(), Notifiant.Get());
  }
  TRef<ITransactionBase> Demarrer(bool ASimulation = false) { return Serveur.BaseXi->DemarrerTransaction(ASimulation); }
  // Plays every stream notified so far on a copy.
  void Rejouer(TBaseElevesOuverte& ACopie) {
    for (const TBytes& flux : Journal.Notifies)
      ACopie.Net()->Commandes()->LireCommandes(flux, nullptr, false);
  }

  TJournalDiffusion Journal;
  TRef<TEcrivainEssai> Ecrivain;
  TRef<TNotifiantEssai> Notifiant;
  TBaseElevesOuverte Serveur;
};

TEST_F(TBaseTransTest, LeLotEstEcritPuisNotifieAuCommitExterieurEtLaCopieLeRejoue) {
  Serveur.Ajouter(u"Avant", u"6A", 1);  // outside a transaction: one batch at once
  EXPECT_EQ(Journal.Evenements, (std::vector<std::string>{"ecrit", "notifie"}));
  {
    TRef<ITransactionBase> t = Demarrer();
    Serveur.Ajouter(u"Alice", u"6A", 12);
    Serveur.Ajouter(u"Bruno", u"6B", 9);
    Serveur.Noter(u"Alice", 15);
    Serveur.Eleves()->SupprimerArticles({Serveur.Numero(u"Avant")});
    EXPECT_EQ(Journal.Evenements.size(), 2u);  // nothing before the commit
    t->Valider();
  }
  EXPECT_EQ(Journal.Evenements, (std::vector<std::string>{"ecrit", "notifie", "ecrit", "notifie"}));
  EXPECT_EQ(Journal.Ecrits[1], Journal.Notifies[1]);

  // A copy numbered otherwise holds the same articles by Ident.
  TBaseElevesOuverte copie;
  copie.Base->NouvelleBase(true, nullptr, false);
  TypeEleve local;
  local.Ident = IdentLocalMinimum + 1;  // never written nor sent
  local.Nom = u"Local";
  copie.Eleves()->Ajouter(local);
  Rejouer(copie);
  EXPECT_EQ(copie.Contenu(), Serveur.Contenu());
  EXPECT_NE(copie.Numero(u"Alice"), Serveur.Numero(u"Alice"));
  // Replayed commands are not journaled again.
  EXPECT_EQ(Journal.Evenements.size(), 4u);
}

TEST_F(TBaseTransTest, UnCommitImbriquePuisUnRollbackExterieurNEnvoientRien) {
  TRef<ITransactionBase> t = Demarrer();
  TRef<ITransactionBase> sous;
  t->DemarrerSousTransaction(sous);
  EXPECT_EQ(sous->GetNiveau(), 1);
  Serveur.Ajouter(u"Alice", u"6A", 12);
  sous->Valider();
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 1);
  t->Annuler();
  EXPECT_TRUE(Journal.Evenements.empty());
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 0);
  EXPECT_EQ(Serveur.Eleves()->DernierIdent(), 0u);
  // A commit that journaled nothing calls neither.
  Demarrer()->Valider();
  EXPECT_TRUE(Journal.Evenements.empty());
}

TEST_F(TBaseTransTest, UneSimulationNeJournaliseRien) {
  TRef<ITransactionBase> t = Demarrer(true);
  TRef<ITransactionBase> sous;
  t->DemarrerSousTransaction(sous);
  EXPECT_TRUE(sous->EnSimulation());
  EXPECT_TRUE(Serveur.Net()->ModificationsInterdites());
  sous->Annuler();
  t->Annuler();
  EXPECT_FALSE(Serveur.Net()->ModificationsInterdites());
  EXPECT_TRUE(Journal.Evenements.empty());
}

TEST_F(TBaseTransTest, TerminerLExterieurAvecUneTransactionOublieeAnnuleLesDeux) {
  TRef<ITransactionBase> t = Demarrer();
  Serveur.Ajouter(u"Alice", u"6A", 12);
  TRef<ITransactionBase> oubliee;
  t->DemarrerSousTransaction(oubliee);
  Serveur.Ajouter(u"Bruno", u"6B", 9);
  try {
    t->Valider();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"GestionOubliFinTransaction");
  }
  EXPECT_EQ(Serveur.Net()->GetTransactionCourante(), nullptr);
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 0);
  EXPECT_TRUE(Journal.Evenements.empty());
}

TEST_F(TBaseTransTest, UnEchecDEcritureAnnuleLaTransactionEtAtteintLAppelant) {
  TRef<ITransactionBase> t = Demarrer();
  Serveur.Ajouter(u"Alice", u"6A", 12);
  Ecrivain->Echouer = true;
  EXPECT_THROW(t->Valider(), EExceptionEcritureFichier);
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 0);
  EXPECT_EQ(Serveur.Net()->GetTransactionCourante(), nullptr);
  EXPECT_TRUE(Journal.Evenements.empty());  // consoles hear nothing
  Ecrivain->Echouer = false;
  Serveur.Ajouter(u"Alice", u"6A", 12);
  EXPECT_EQ(Serveur.Eleves()->NbArticles(), 1);
}

// Outside any transaction too: a change whose write fails is taken back out
// of the table before the caller hears of it, whatever its kind, and the
// consoles hear nothing; the next change numbers as if it had never been.
TEST_F(TBaseTransTest, UnEchecDEcritureHorsTransactionLaisseLaTableCommeAvant) {
  Serveur.Ajouter(u"Alice", u"6A", 12);
  Serveur.Ajouter(u"Bruno", u"6B", 9);
  const std::map<uint32_t, std::string> avant = Serveur.Contenu();
  const uint32_t dernierIdent = Serveur.Eleves()->DernierIdent();
  const size_t evenements = Journal.Evenements.size();
  struct Cas {
    const char* Nom;
    std::function<void()> Changement;
  };
  const Cas cas[] = {
      {"creation", [&] { Serveur.Ajouter(u"Chloé", u"6A", 14); }},
      {"modification", [&] { Serveur.Noter(u"Alice", 3); }},
      {"suppression", [&] { Serveur.Eleves()->SupprimerArticles({Serveur.Numero(u"Bruno")}); }},
  };
  Ecrivain->Echouer = true;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_THROW(c.Changement(), EExceptionEcritureFichier);
    EXPECT_EQ(Serveur.Contenu(), avant);
    EXPECT_EQ(Serveur.Net()->GetTransactionCourante(), nullptr);
  }
  EXPECT_EQ(Serveur.Eleves()->DernierIdent(), dernierIdent);
  EXPECT_EQ(Journal.Evenements.size(), evenements);
  Ecrivain->Echouer = false;
  Serveur.Ajouter(u"Chloé", u"6A", 14);
  EXPECT_EQ(Serveur.Eleves()->IdentParNumero(Serveur.Numero(u"Chloé")), dernierIdent + 1);
  EXPECT_EQ(Journal.Evenements.size(), evenements + 2);
}

TEST_F(TBaseTransTest, UnFluxRecuPendantUneTransactionDeLaCopieEstJoueApres) {
  TRef<ITransactionBase> t = Demarrer();
  Serveur.Ajouter(u"Alice", u"6A", 12);
  t->Valider();

  TBaseElevesOuverte copie;
  copie.Base->NouvelleBase(true, nullptr, false);
  {
    TRef<ITransactionBase> locale = copie.BaseXi->DemarrerTransaction(false);
    Rejouer(copie);  // refused for now, kept
    EXPECT_EQ(copie.Eleves()->NbArticles(), 0);
    EXPECT_EQ(copie.Net()->Commandes()->NbFluxEnAttente(), 1u);
    locale->Annuler();
  }
  EXPECT_EQ(copie.Contenu(), Serveur.Contenu());
  EXPECT_EQ(copie.Net()->Commandes()->NbFluxEnAttente(), 0u);
}

TEST_F(TBaseTransTest, UneExceptionPendantLeJeuArreteLeClient) {
  Serveur.Ajouter(u"Alice", u"6A", 12);
  TBytes flux = Journal.Notifies.back();
  // The block name no longer resolves on this copy.
  const std::string texte(flux.begin(), flux.end());
  const size_t p = texte.find("ELEVES");
  ASSERT_NE(p, std::string::npos);
  flux[p] = 'X';
  TBaseElevesOuverte copie;
  copie.Base->NouvelleBase(true, nullptr, false);
  EXPECT_THROW(copie.Net()->Commandes()->LireCommandes(flux, nullptr, false), EExceptionArretClientNecessaire);
}

TEST_F(TBaseTransTest, UnFluxRecuVerrouilleEstJoueAuDeverrouillageSansSesNotifications) {
  Serveur.Ajouter(u"Alice", u"6A", 12);
  TBaseElevesOuverte copie;
  copie.Base->NouvelleBase(true, nullptr, false);
  copie.Net()->Commandes()->VerrouillerMAJ();
  Rejouer(copie);
  EXPECT_EQ(copie.Eleves()->NbArticles(), 0);
  copie.Net()->Commandes()->DeverrouillerMAJ(nullptr);
  EXPECT_EQ(copie.Contenu(), Serveur.Contenu());
}

// --- recorded notifications ----------------------------------------------------------------------

TRef<IProxyServiceInvocable> ProxyNotifEleves() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<INotifEleves>(0));
  return ProxyGenerique(info.Get(), TousLesTypesDeClient, true);
}

class TDeclNotifEleves : public TDeclProxyNotification {
  QL_CLASSE(TDeclNotifEleves, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override { DeclarerProxy(ProxyNotifEleves().Get()); }
};

class TAbonneEleves : public TImplemente<TObjetInterfacable, INotifEleves> {
  QL_CLASSE(TAbonneEleves, TObjetInterfacable)
public:
  void SurBulletin(const String& AEleve, int32_t ANote) override { Recus.push_back(AEleve + u"#" + IntToStr(ANote)); }
  std::vector<String> Recus;
};

// The waits of a console's calls: what their callbacks delivered.
class TReponsesEssai : public TImplemente<TObjetInterfacable, IGestionnaireReponsesServicesInvocables> {
  QL_CLASSE(TReponsesEssai, TObjetInterfacable)
public:
  int32_t Enregistrer(IAbonneReponseServiceInvocable*) override { return 0; }
  void OublierEnregistrements() override {}
  void AnnulerEnregistrements(const String&) override {}
  void TransmettreReponse(int32_t ANumero, int32_t AIndiceMethode, IContexteSerialisation*, const TBytes& AOctets,
                          int32_t) override {
    Recus.push_back("appel " + std::to_string(ANumero) + " methode " + std::to_string(AIndiceMethode) + " octets " +
                    std::to_string(AOctets.size()));
  }
  void TransmettreException(int32_t, std::unique_ptr<Exception>) override {}
  void TerminerAttente(int32_t ANumero, bool AAnnule, const String&) override {
    Recus.push_back("fin " + std::to_string(ANumero) + (AAnnule ? " annulee" : ""));
  }
  bool EstVide() override { return Recus.empty(); }
  std::vector<std::string> Recus;
};

// A peer: the peers connected to it, of which those in Refuses take no
// notification, and the manager and the waits its received notifications
// play on.
class TInterlocuteurEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurEssai, QuorlinTest::TInterlocuteurVide)
public:
  explicit TInterlocuteurEssai(TGestionnaireInvocateursMultiplesCS* AGestionnaire = nullptr)
      : Gestionnaire(AGestionnaire) {}
  TGUID GetIdentifiant() override { return Id; }
  std::vector<TRef<IInterlocuteur>> GetInterlocuteursConnectes() override { return Connectes; }
  bool AutoriserEnvoiNotification(const TGUID& AId, int32_t) override {
    return std::find(Refuses.begin(), Refuses.end(), AId) == Refuses.end();
  }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override { return Gestionnaire; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return Contexte; }
  TRef<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override { return Reponses; }

  TGUID Id = TGUID::Nouveau();
  TRef<TReponsesEssai> Reponses{Nouveau<TReponsesEssai>()};
  std::vector<TRef<IInterlocuteur>> Connectes;
  std::vector<TGUID> Refuses;
  TGestionnaireInvocateursMultiplesCS* Gestionnaire;
  TRef<IContexteSerialisation> Contexte{Nouveau<TContexteSerialisation>()};
};

// The server's notifications go through the recording invoker to two
// connected consoles, the second one refused; each console copy plays
// what it is sent into its own subscribers.
class TNotificationsEnregistreesTest : public TBaseTransTest {
protected:
  struct TConsole {
    TGestionnaireInvocateursMultiplesCS Gestionnaire;
    TRef<TInterlocuteurEssai> Interlocuteur{Nouveau<TInterlocuteurEssai>(&Gestionnaire)};
    TRef<TAbonneEleves> Abonne{Nouveau<TAbonneEleves>()};
    TBaseElevesOuverte Copie;
    size_t Joues = 0;
  };

  void SetUp() override {
    TBaseTransTest::SetUp();
    for (TConsole* c : {&Acceptee, &Refusee}) {
      c->Gestionnaire.AjouterProxy(ProxyNotifEleves().Get(), TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur);
      c->Gestionnaire.GetInvocateur<INotifEleves>()->Abonner(c->Abonne.Get(), false);
      c->Copie.Base->NouvelleBase(true, nullptr, false);
      TSetupBaseXi::DefinirServices(c->Copie.BaseXi, c->Interlocuteur.Get(), &c->Gestionnaire);
      ServeurPair->Connectes.emplace_back(c->Interlocuteur.Get());
    }
    ServeurPair->Refuses.push_back(Refusee.Interlocuteur->Id);
    TSetupBaseXi::DefinirServices(Serveur.BaseXi, ServeurPair.Get(), &Emetteur);
    TDeclProxyNotification::Declarer<TDeclNotifEleves>(&Emetteur, CreerInvocateurNotifications(Serveur.Net(), 1).Get());
  }
  void Notifier(const String& AEleve, int32_t ANote) {
    Emetteur.GetInvocateur<INotifEleves>()->Invocateur()->SurBulletin(AEleve, ANote);
  }
  // Plays on each copy the streams notified since its last turn.
  void Diffuser() {
    for (TConsole* c : {&Acceptee, &Refusee})
      for (; c->Joues < Journal.Notifies.size(); ++c->Joues)
        c->Copie.Net()->Commandes()->LireCommandes(Journal.Notifies[c->Joues], nullptr, false);
  }

  TRef<TInterlocuteurEssai> ServeurPair{Nouveau<TInterlocuteurEssai>()};
  TGestionnaireInvocateursMultiplesCS Emetteur;
  TConsole Acceptee, Refusee;
};

TEST_F(TNotificationsEnregistreesTest, DelivreeApresLeCommitEtAbandonneeAuRollback) {
  {
    TRef<ITransactionBase> t = Demarrer();
    Serveur.Ajouter(u"Alice", u"6A", 12);
    Notifier(u"Alice", 12);
    Diffuser();
    EXPECT_TRUE(Journal.Evenements.empty());
    EXPECT_TRUE(Acceptee.Abonne->Recus.empty());
    t->Valider();
  }
  EXPECT_EQ(Journal.Evenements, (std::vector<std::string>{"ecrit", "notifie"}));
  // The file takes the article, the consoles the article then the
  // notification.
  const TBytes& ecrit = Journal.Ecrits[0];
  ASSERT_LT(ecrit.size(), Journal.Notifies[0].size());
  EXPECT_TRUE(std::equal(ecrit.begin(), ecrit.end(), Journal.Notifies[0].begin()));
  Diffuser();
  EXPECT_EQ(Acceptee.Abonne->Recus, std::vector<String>{u"Alice#12"});
  EXPECT_EQ(Acceptee.Copie.Contenu(), Serveur.Contenu());
  // The refused console plays the same stream but is not addressed.
  EXPECT_TRUE(Refusee.Abonne->Recus.empty());
  EXPECT_EQ(Refusee.Copie.Contenu(), Serveur.Contenu());

  {
    TRef<ITransactionBase> t = Demarrer();
    Serveur.Noter(u"Alice", 3);
    Notifier(u"Alice", 3);
    TRef<ITransactionBase> sous;
    t->DemarrerSousTransaction(sous);
    Notifier(u"Alice", 4);
    sous->Valider();
    t->Annuler();
  }
  Diffuser();
  EXPECT_EQ(Journal.Evenements.size(), 2u);
  EXPECT_EQ(Acceptee.Abonne->Recus, std::vector<String>{u"Alice#12"});

  // Outside a transaction a notification leaves at once, alone.
  Notifier(u"Bruno", 9);
  Diffuser();
  EXPECT_EQ(Journal.Notifies.size(), 2u);
  EXPECT_EQ(Acceptee.Abonne->Recus, (std::vector<String>{u"Alice#12", u"Bruno#9"}));
  EXPECT_TRUE(Refusee.Abonne->Recus.empty());
}

// What a post-commit treatment notifies runs while the committed
// transaction is still the current one: it leaves after the batch, as a
// notification outside any transaction does.
class TNotificationApresCommitEssai : public TTraitementPostCommit {
  QL_CLASSE(TNotificationApresCommitEssai, TTraitementPostCommit)
public:
  explicit TNotificationApresCommitEssai(std::function<void()> AAction)
      : TTraitementPostCommit(u"Essai"), FAction(std::move(AAction)) {}
  void Executer() override { FAction(); }

private:
  std::function<void()> FAction;
};

TEST_F(TNotificationsEnregistreesTest, CeQuUnTraitementApresCommitNotifiePartAussi) {
  {
    TRef<ITransactionBase> t = Demarrer();
    Serveur.Ajouter(u"Alice", u"6A", 12);
    t->AjouterTraitementPostCommit(Nouveau<TNotificationApresCommitEssai>([&] { Notifier(u"Alice", 12); }));
    t->Valider();
  }
  EXPECT_EQ(Journal.Evenements, (std::vector<std::string>{"ecrit", "notifie", "ecrit", "notifie"}));
  EXPECT_TRUE(Journal.Ecrits[1].empty());
  Diffuser();
  EXPECT_EQ(Acceptee.Abonne->Recus, std::vector<String>{u"Alice#12"});
  EXPECT_EQ(Acceptee.Copie.Contenu(), Serveur.Contenu());
}

// The callbacks of a call and its end go to its caller alone, after the
// commit, and not at all after a rollback.
TEST_F(TNotificationsEnregistreesTest, LesRappelsDUnAppelVontASonAppelantApresLeCommit) {
  TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
      Nouveau<TFabriqueInvocateursCommandesNotificationsCallbacks>(Serveur.Net(), 1));
  EXPECT_FALSE(fabrique->CreerInvocateur(Acceptee.Interlocuteur.Get(), Acceptee.Interlocuteur->Id, 42,
                                         AutorisationReponseAsynchrone));
  auto appel = [&](int32_t ANumero) {
    TRef<IInvocateurService> rappel =
        fabrique->CreerInvocateur(ServeurPair.Get(), Acceptee.Interlocuteur->Id, ANumero, AutorisationReponseAsynchrone);
    ASSERT_TRUE(rappel);
    TBytes reponse, octets{1, 2, 3};
    rappel->Invoquer(reponse, TGUID(), 5, octets, 0, true);
  };
  {
    TRef<ITransactionBase> t = Demarrer();
    appel(42);
    Serveur.Ajouter(u"Alice", u"6A", 12);
    Diffuser();
    EXPECT_TRUE(Acceptee.Interlocuteur->Reponses->Recus.empty());
    t->Valider();
  }
  Diffuser();
  EXPECT_EQ(Acceptee.Interlocuteur->Reponses->Recus,
            (std::vector<std::string>{"appel 42 methode 5 octets 3", "fin 42"}));
  EXPECT_TRUE(Refusee.Interlocuteur->Reponses->Recus.empty());
  EXPECT_EQ(Acceptee.Copie.Contenu(), Serveur.Contenu());

  {
    TRef<ITransactionBase> t = Demarrer();
    appel(43);
    t->Annuler();
  }
  Diffuser();
  EXPECT_EQ(Journal.Notifies.size(), 1u);
  EXPECT_EQ(Acceptee.Interlocuteur->Reponses->Recus.size(), 2u);
}

// A party that may be an image, and the identifiers its images are known
// by in other processes.
class TPartieAvecImages : public TInterlocuteurEssai {
  QL_CLASSE(TPartieAvecImages, TInterlocuteurEssai)
public:
  using TInterlocuteurEssai::TInterlocuteurEssai;
  bool EstImage() override { return Image; }
  std::vector<TGUID> GetIdentifiantsImage() override { return Images; }
  bool Image = false;
  std::vector<TGUID> Images;
};

// Consoles in other processes: the server names its own image of each; a
// console plays the stream through its image of the server, reached through
// its link, and is the one named when its link's image at the server is.
TEST_F(TNotificationsEnregistreesTest, UneConsoleDUnAutreProcessusSeReconnaitALImageDeSonLien) {
  struct TDistante {
    TGestionnaireInvocateursMultiplesCS Gestionnaire;
    TRef<TInterlocuteurEssai> ImageAuServeur{Nouveau<TInterlocuteurEssai>()};
    TRef<TPartieAvecImages> Lien{Nouveau<TPartieAvecImages>()};
    TRef<TPartieAvecImages> ImageDuServeur{Nouveau<TPartieAvecImages>(&Gestionnaire)};
    TRef<TAbonneEleves> Abonne{Nouveau<TAbonneEleves>()};
    TBaseElevesOuverte Copie;
  };
  TDistante nommee, autre;
  for (TDistante* d : {&nommee, &autre}) {
    d->Gestionnaire.AjouterProxy(ProxyNotifEleves().Get(), TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur);
    d->Gestionnaire.GetInvocateur<INotifEleves>()->Abonner(d->Abonne.Get(), false);
    d->Copie.Base->NouvelleBase(true, nullptr, false);
    d->ImageDuServeur->Image = true;
    d->ImageDuServeur->Connectes.emplace_back(d->Lien.Get());
    TSetupBaseXi::DefinirServices(d->Copie.BaseXi, d->ImageDuServeur.Get(), &d->Gestionnaire);
  }
  ServeurPair->Connectes = {nommee.ImageAuServeur.Get()};
  nommee.Lien->Images = {nommee.ImageAuServeur->Id};
  autre.Lien->Images = {autre.ImageAuServeur->Id};
  Notifier(u"Chloé", 15);
  ASSERT_EQ(Journal.Notifies.size(), 1u);
  for (TDistante* d : {&nommee, &autre}) d->Copie.Net()->Commandes()->LireCommandes(Journal.Notifies[0], nullptr, false);
  EXPECT_EQ(nommee.Abonne->Recus, std::vector<String>{u"Chloé#15"});
  EXPECT_TRUE(autre.Abonne->Recus.empty());
}

} // namespace

}  // namespace BaseTransTest
