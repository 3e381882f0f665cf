// The copy of the real controller's user base over the console's link on
// the controller's local socket, after the first super administrator's
// login: loaded in one piece, its key block opened by the controller, then
// kept current by what the controller notifies.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/tests/CopieBaseUTIEssai.h"
#include "console/users/tests/CopieControleurReelEssai.h"
#include "console/users/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "console/users/InstanciateurBaseUTIClient.h"
#include "platform/rtl/Offuscation.h"
#include "security/ChiffreurAESSerialisable.h"
#include "database/commands/LectureEcritureCommandesModifications.h"
#include "database/persistence/NetBase.h"
#include "database/persistence/ServiceCP_SignalementNetBaseDistante.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionnaireArticlesInitiauxUTI.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/GestionnaireArticlesInitiauxUTI.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace QuorlinTest::CopieControleurReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using CopieBaseUTIEssai::ChampsDifferentsHorsEtat;

// The key-block client as the copy uses it, keeping the keys and vectors
// of every cipher the controller sent back.
class TClesRecues : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique> {
  QL_CLASSE(TClesRecues, TObjetInterfacable)
public:
  explicit TClesRecues(IGestionChiffrementAsymSecretChiffrementSymetrique* AClient) : FClient(AClient) {}
  void GetRotationClesSymetriques(bool& AActive, int32_t& APeriode) override {
    FClient->GetRotationClesSymetriques(AActive, APeriode);
  }
  void GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                          TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte,
                                          TypeTableauChiffreurs& AChiffreurs, TBytes& ABlocClient,
                                          TBytes& ABlocSAV) override {
    FClient->GenererSecretChiffrementSymetrique(ATailleCles, ATailleIV, AStrategie, AEmpreinte, AChiffreurs,
                                                ABlocClient, ABlocSAV);
    Garder(AChiffreurs);
  }
  void DechiffrerBlocClient(int32_t AVersion, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre,
                            const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV, TBytes& AEmpreinte,
                            TDateTime& ADate, TypeTableauChiffreurs& AChiffreurs) override {
    FClient->DechiffrerBlocClient(AVersion, AEmpreinteSecret, AContenuChiffre, ATailleCles, ATailleIV, AEmpreinte,
                                  ADate, AChiffreurs);
    Garder(AChiffreurs);
  }
  void DechiffrerBlocSAV(int32_t AVersion, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
                         int32_t ATailleIV, TypeTableauChiffreurs& AChiffreurs) override {
    FClient->DechiffrerBlocSAV(AVersion, AContenuChiffre, ATailleCles, ATailleIV, AChiffreurs);
    Garder(AChiffreurs);
  }
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles,
                                     int32_t ATailleIV, TDateTime ADateFinValidite) override {
    return FClient->ChiffrerBlocSAVDureeLimitee(AContenuChiffreClient, ATailleCles, ATailleIV, ADateFinValidite);
  }
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategie, const TBytes& AContenuChiffreClient,
                            const TBytes& ABlocSAV, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                            TBytes& AEmpreinte) override {
    return FClient->ChiffrerBlocClient(AStrategie, AContenuChiffreClient, ABlocSAV, ATailleCles, ATailleIV,
                                       AEmpreinte);
  }
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinte, TypeStrategieCertificatChiffrement AStrategie) override {
    return FClient->StrategieNecessiteRechiffrement(AEmpreinte, AStrategie);
  }
  bool EstDansUnContexteEmploye() override { return FClient->EstDansUnContexteEmploye(); }

  // Each key and vector in clear.
  std::vector<TBytes> Secrets;

private:
  void Garder(const TypeTableauChiffreurs& AChiffreurs) {
    for (const TRef<IChiffreur>& c : AChiffreurs)
      if (auto* aes = dynamic_cast<TChiffreurAESSerialisable*>(c.Get()))
        for (const TBytes* offusque : {&aes->CleOffusquee(), &aes->VecteurOffusque()}) {
          TBytes clair(offusque->size() >= 4 ? offusque->size() - 4 : 0);
          const int64_t n = DesoffusquerDans(*offusque, clair.data());
          if (n > 0) Secrets.emplace_back(clair.begin(), clair.begin() + n);
        }
  }

  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> FClient;
};

// The controller running, the console logged in as its first super
// administrator, the copy made and loaded.
class CopieControleurReel : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    ASSERT_TRUE(FControleur.Demarrer());
    FCopie.emplace(*FConsole, FControleur);
    ASSERT_EQ(FCopie->Connecter(), "");
    FSession = FCopie->Session;
    FServeur = FCopie->Serveur;
    FCles = TRef<TClesRecues>(Nouveau<TClesRecues>(FCopie->ClientCles().Get()));
    ASSERT_EQ(FCopie->Ouvrir(FCles.Get()), "");
    FCopieXi = FCopie->CopieXi;
    FCopieNet = FCopie->CopieNet;
  }
  void TearDown() override {
    FServeur = nullptr;
    FCopie.reset();
    TEssaiConsole::TearDown();
  }

  template <class I> TRef<I> Service() { return FCopie->Service<I>(); }
  // The copy read again from the controller's bytes; in creating mode, the
  // initial articles it lacks are made through the controller.
  void Recharger(bool ACreation) {
    const TBytes octets = FCopie->Recuperer();
    if (ACreation) FCopieNet->EntrerEtat(EtatInitialisationComplete);
    ChargerCopieBaseUTI(FCopieNet, octets);
    FCopieNet->SortirEtat(EtatInitialisationComplete);
  }
  std::vector<String> Noms(TXiClientServeur_* ATable, const std::function<String(uint32_t)>& ANom) {
    std::vector<String> r;
    for (uint32_t n : ATable->GetNumeros()) r.push_back(ANom(n));
    std::sort(r.begin(), r.end());
    return r;
  }
  std::vector<String> Utilisateurs() {
    return Noms(FCopieXi->Utilisateur(), [&](uint32_t n) { return FCopieXi->Utilisateur()->Get(n).Nom; });
  }
  std::vector<String> Groupes() {
    return Noms(FCopieXi->GroupeUtilisateurs(), [&](uint32_t n) {
      TypeGroupeUtilisateurs g;
      FCopieXi->GroupeUtilisateurs()->Lire(n, g);
      return g.Nom + (g.Autorisations == TypeGenreAutorisation::GA_Admin ? u" (admin)" : u"");
    });
  }
  std::vector<String> Serveurs() {
    return Noms(FCopieXi->ServeurDonnees(), [&](uint32_t n) { return FCopieXi->ServeurDonnees()->Get(n).NomSysteme; });
  }
  // Made by the controller through its services; 0 when refused.
  uint32_t CreerServeur(const String& ANom) {
    uint32_t numero = 0;
    try {
      Service<IServiceServeurDonnees>()->Creer(ANom, true, numero);
    } catch (const Exception& E) {
      ADD_FAILURE() << U8(E.Message()) << FControleur.Sortie();
    }
    return numero;
  }
  uint32_t CreerUtilisateur(const String& ANom, const String& ALogin) {
    uint32_t numero = 0;
    try {
      Service<IServiceUtilisateur>()->Creer(u"", ANom, u"", TypeLoginOffusque::Create(ALogin),
                                            {TypeFonctionUtilisateur::FU_UtilisateurBase}, numero);
    } catch (const Exception& E) {
      ADD_FAILURE() << U8(E.Message()) << FControleur.Sortie();
    }
    return numero;
  }
  String NomDansLaCopie(uint32_t ANumero) {
    TypeUtilisateur u;
    return FCopieXi->Utilisateur()->TryGetArticle(ANumero, u) ? u.Nom : String(u"(absent)");
  }

  TControleurEssai FControleur;
  std::optional<CopieControleurReelEssai::TCopieControleurReel> FCopie;
  TServeurAdministreEssai* FSession = nullptr;
  TRef<IInterlocuteur> FServeur;
  TRef<TClesRecues> FCles;
  TBaseXiUTI* FCopieXi = nullptr;
  TNetBaseUTI* FCopieNet = nullptr;
};

TEST_F(CopieControleurReel, LaCopieTientLePremierSuperAdministrateur) {
  EXPECT_TRUE(FCopieXi->Utilisateur()->ExisteSuperAdministrateurActif(false));
  EXPECT_EQ(FCopieNet->InterlocuteurSubstitut(), FServeur.Get());
}

// What the copy's subscribers are told of each stream it plays: whether
// this console's own call caused it.
class TAbonneExecution : public TImplemente<TObjetInterfacable, IAbonneExecutionCommandesSurClient> {
  QL_CLASSE(TAbonneExecution, TObjetInterfacable)
public:
  void SurAvantExecutionCommandes(bool AEstEmetteur) override { Emetteurs.push_back(AEstEmetteur); }
  void SurApresExecutionCommandes(bool) override {}
  std::vector<bool> Emetteurs;
};

TEST_F(CopieControleurReel, UnUtilisateurCreePuisRenommeParLeServiceLEstDansLaCopieAuRetourDeChaqueAppel) {
  TRef<TAbonneExecution> abonne(Nouveau<TAbonneExecution>());
  FCopieXi->GestInvocateursCS()->GetInvocateur<IAbonneExecutionCommandesSurClient>()->Abonner(abonne.Get(), false);
  TRef<IServiceUtilisateur> utilisateurs = Service<IServiceUtilisateur>();
  ASSERT_TRUE(utilisateurs);
  const int32_t avant = FCopieXi->Utilisateur()->NbArticles();
  uint32_t numero = 0;
  ASSERT_NO_THROW(utilisateurs->Creer(u"M.", u"Nouveau", u"Né", TypeLoginOffusque::Create(u"nouveau"),
                                      {TypeFonctionUtilisateur::FU_UtilisateurBase}, numero))
      << FControleur.Sortie();
  ASSERT_NE(numero, 0u);
  // Read at once: no wait between the reply and the read.
  EXPECT_EQ(NomDansLaCopie(numero), u"Nouveau");
  EXPECT_EQ(FCopieXi->Utilisateur()->NbArticles(), avant + 1);
  ASSERT_NO_THROW(utilisateurs->ModifierNom(numero, u"Renommé")) << FControleur.Sortie();
  EXPECT_EQ(NomDansLaCopie(numero), u"Renommé");
  // Both streams come from this console's calls.
  EXPECT_EQ(abonne->Emetteurs, (std::vector<bool>{true, true}));
  FCopieXi->GestInvocateursCS()->GetInvocateur<IAbonneExecutionCommandesSurClient>()->Desabonner(abonne.Get());
}

// One launch per caller: the controller watches the server a caller
// launched, so each case has its own controller.
TEST_F(CopieControleurReel, UnEtatDeServeurNotifieNeChangeQueSonEtatEtSonUtilisateur) {
  TRef<IServiceEtatServeurDonnees> etats = Service<IServiceEtatServeurDonnees>();
  ASSERT_TRUE(etats);
  const uint32_t numero = CreerServeur(u"Lycée");
  TXiServeurDonnees* copie = FCopieXi->ServeurDonnees();
  TypeServeurDonnees avant;
  ASSERT_TRUE(copie->TryGetArticle(numero, avant));
  ASSERT_EQ(avant.Etat, TypeEtatServeur::ES_Arrete);
  // The state travels in the controller's command stream, as a notification
  // played in order with the changes.
  ASSERT_NO_THROW(etats->ServeurDonneesLance(numero, String(), {})) << FControleur.Sortie();
  const TypeServeurDonnees lance = copie->Get(numero);
  EXPECT_EQ(lance.Etat, TypeEtatServeur::ES_Lance);
  EXPECT_FALSE(lance.UtilisePar.EstVide());
  EXPECT_EQ(ChampsDifferentsHorsEtat(lance, avant), std::vector<std::string>());
  ASSERT_NO_THROW(etats->ServeurDonneesArrete(numero, 0)) << FControleur.Sortie();
  const TypeServeurDonnees arrete = copie->Get(numero);
  EXPECT_EQ(arrete.Etat, TypeEtatServeur::ES_Arrete);
  EXPECT_TRUE(arrete.UtilisePar.EstVide());
  EXPECT_EQ(ChampsDifferentsHorsEtat(arrete, avant), std::vector<std::string>());
}

TEST_F(CopieControleurReel, LEtatDUnServeurQueLaCopieNaPasNeChangeRienNiNeLeve) {
  TRef<IServiceEtatServeurDonnees> etats = Service<IServiceEtatServeurDonnees>();
  ASSERT_TRUE(etats);
  const uint32_t connu = CreerServeur(u"Lycée");
  ASSERT_NE(connu, 0u);
  TXiServeurDonnees* copie = FCopieXi->ServeurDonnees();
  const TypeServeurDonnees avant = copie->Get(connu);
  const int32_t nombre = copie->NbArticles();
  // Made while the copy's commands went unplayed: the copy lacks it.
  TGestionNotificationsCommandesModifications* relais = TGestionNotificationsCommandesModifications::De(FCopieXi);
  relais->Abonner(nullptr);
  const uint32_t absent = CreerServeur(u"Collège");
  ASSERT_NE(absent, 0u);
  relais->Abonner(FServeur.Get());
  TypeServeurDonnees lu;
  ASSERT_FALSE(copie->TryGetArticle(absent, lu));
  EXPECT_NO_THROW(etats->ServeurDonneesLance(absent, String(), {})) << FControleur.Sortie();
  EXPECT_EQ(copie->NbArticles(), nombre);
  EXPECT_FALSE(copie->TryGetArticle(absent, lu));
  const TypeServeurDonnees apres = copie->Get(connu);
  EXPECT_EQ(apres.Etat, TypeEtatServeur::ES_Arrete);
  EXPECT_EQ(ChampsDifferentsHorsEtat(apres, avant), std::vector<std::string>());
  // The copy still follows the controller.
  EXPECT_EQ(NomDansLaCopie(CreerUtilisateur(u"Après", u"apres")), u"Après");
}


// The copy loaded from a stream looks its initial articles up only: the
// fresh controller's base has no supervisor and no mono-server data server,
// and none is made.
TEST_F(CopieControleurReel, ChargeeSansCreationNiSuperviseurNiServeur) {
  EXPECT_EQ(FCopieXi->Utilisateur()->GetNumeroUtilisateurInitial(), 0u);
  EXPECT_EQ(Utilisateurs(), std::vector<String>{u"Premier"});
  EXPECT_EQ(Serveurs(), std::vector<String>());
}

TEST_F(CopieControleurReel, OuverteEnCreationLesArticlesInitiauxSontFaitsParLeControleurUneFois) {
  ASSERT_NO_THROW(Recharger(true)) << FControleur.Sortie();
  const uint32_t spr = FCopieXi->Utilisateur()->GetNumeroUtilisateurInitial();
  ASSERT_NE(spr, 0u);
  const TypeUtilisateur superviseur = FCopieXi->Utilisateur()->Get(spr);
  EXPECT_EQ(superviseur.Nom, u"Superviseur");
  EXPECT_EQ(superviseur.SecretAuthentification.Login.GetEnClair(), u"SPR");
  using F = TypeFonctionUtilisateur;
  EXPECT_EQ(superviseur.FonctionsUtilisateur,
            (TypeFonctionsUtilisateur{F::FU_UtilisateurBase, F::FU_AdministrateurReseau, F::FU_AdminBasePotentiel,
                                      F::FU_SuperAdministrateur, F::FU_SPRHistorique}));
  EXPECT_EQ(Serveurs(), std::vector<String>{u"MonoServeur"});
  const std::vector<String> groupes = Groupes();
  EXPECT_EQ(std::count(groupes.begin(), groupes.end(), u"Administration (admin)"), 1) << testing::PrintToString(groupes);
  // The controller holds them too: read back, the copy finds them again and
  // makes nothing more.
  const std::vector<String> utilisateurs = Utilisateurs();
  ASSERT_NO_THROW(Recharger(true)) << FControleur.Sortie();
  EXPECT_EQ(Utilisateurs(), utilisateurs);
  EXPECT_EQ(Groupes(), groupes);
  EXPECT_EQ(Serveurs(), std::vector<String>{u"MonoServeur"});
  EXPECT_EQ(FCopieXi->Utilisateur()->GetNumeroUtilisateurInitial(), spr);
}

TEST_F(CopieControleurReel, UnAutreGroupeAdministrateurEvitantLeGroupeAdministration) {
  TRef<IServiceGroupeUtilisateurs> groupes = Service<IServiceGroupeUtilisateurs>();
  const uint32_t admin = FCopieXi->GroupeUtilisateurs()->NumeroParNom(u"Administration");
  ASSERT_NE(admin, 0u);
  ASSERT_NO_THROW(groupes->ModifierNom(admin, u"Direction")) << FControleur.Sortie();
  ASSERT_NO_THROW(Recharger(true)) << FControleur.Sortie();
  const std::vector<String> noms = Groupes();
  EXPECT_EQ(std::count(noms.begin(), noms.end(), u"Direction (admin)"), 1) << testing::PrintToString(noms);
  EXPECT_EQ(FCopieXi->GroupeUtilisateurs()->NumeroParNom(u"Administration"), 0u);
}

// The controller offers no closing service for remote copies: the copy is
// closed without telling it, leaves its peer, and follows it no more; the
// link stays.
TEST_F(CopieControleurReel, FermeeSansSignalementElleQuitteLePairEtNeSuitPlus) {
  TRef<IInterface> signalement;
  EXPECT_FALSE(FServeur->GetListeProxies()->TryGetServiceDeGuid(IServiceSignalementNetBaseDistante::IID, signalement));
  EXPECT_NO_THROW(FCopieNet->FermerBase()) << FControleur.Sortie();
  EXPECT_EQ(FCopieNet->InterlocuteurSubstitut(), nullptr);
  const int32_t nombre = FCopieXi->Utilisateur()->NbArticles();
  EXPECT_NE(CreerUtilisateur(u"Après", u"apres"), 0u);
  EXPECT_EQ(FCopieXi->Utilisateur()->NbArticles(), nombre);
  EXPECT_TRUE(FSession->EstConnecte());
}

// The keys of the copy's block, sent by the controller, are written
// nowhere: not in the controller's folders, its journals, its base or its
// outputs, before or after both ends stop.
TEST_F(CopieControleurReel, AucuneCleRecueNEstEcrite) {
  ASSERT_FALSE(FCles->Secrets.empty());
  EXPECT_NE(CreerUtilisateur(u"Encore", u"encore"), 0u);
  FCopieNet->FermerBase();
  ASSERT_TRUE(FControleur.Arreter());
  const auto fichiers = CopieControleurReelEssai::ContenusFichiers(FControleur.Banc.Racine());
  for (const auto& [chemin, contenu] : fichiers)
    for (const TBytes& secret : FCles->Secrets)
      EXPECT_EQ(contenu.find(std::string(secret.begin(), secret.end())), std::string::npos) << chemin;
  // The base, its journals and the outputs at least.
  EXPECT_GE(fichiers.size(), 3u);
}

} // namespace QuorlinTest::CopieControleurReelTest
