// The controller's application object in this process: its four phases
// leave no service of theirs behind.
#include "programs/controller/ApplicationRoduruzivaVN.h"

#include "application/GestionInstancesApplication.h"
#include "communication/I_GestionnaireInterlocuteurs.h"
#include "common/foundation/ServiceQuorlin.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/ServicesAdministration.h"
#include "login/administration/SWGestionDelegationsAuthentification.h"
#include "login/GestionnaireLoginServeurParToken.h"
#include "login/GestionnaireLoginServeurQuorlin.h"
#include "login/delegation/DelegationAuthentification.h"
#include "login/delegation/FabriqueDelegation.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "publication/AdminServeurPublication.h"
#include "foundation/OptionsLibrairies.h"
#include "communication/tests/OutilsTcp.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "tests/support/Support.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_NotificationApplicative.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/TacheNettoyageNotificationApplicative.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "application/GestionnaireMiseAJourFichiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Quorlin;

namespace ApplicationRoduruzivaVNTest {

namespace {

// The folders of the run are the test's, the machine-wide instance slot too
// (a controller running elsewhere on the machine would refuse this one); the
// environment is restored after.
class TEnvironnementControleur {
public:
  TEnvironnementControleur() {
    for (const char* v : {"STATE_DIRECTORY", "XDG_RUNTIME_DIR", "RUNTIME_DIRECTORY", "NOTIFY_SOCKET"}) {
      const char* ancien = std::getenv(v);
      FAnciens.emplace_back(v, ancien ? std::optional<std::string>(ancien) : std::nullopt);
    }
    std::filesystem::permissions(FDossier.Chemin(), std::filesystem::perms(0700));
    ::setenv("STATE_DIRECTORY", (FDossier.Chemin() / "etat").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (FDossier.Chemin() / "run").c_str(), 1);
    ::setenv("RUNTIME_DIRECTORY", (FDossier.Chemin() / "processus").c_str(), 1);
    ::unsetenv("NOTIFY_SOCKET");
    TGestionInstancesApplication::DefinirDossierVerrousGlobal(FDossier.CheminChaine() + u"/verrous");
  }
  ~TEnvironnementControleur() {
    TGestionInstancesApplication::DefinirDossierVerrousGlobal(u"");
    for (const auto& [v, ancien] : FAnciens) {
      if (ancien) ::setenv(v, ancien->c_str(), 1);
      else ::unsetenv(v);
    }
  }

private:
  QuorlinTest::TDossierTemporaire FDossier;
  std::vector<std::pair<const char*, std::optional<std::string>>> FAnciens;
};

// The scheduled tasks' clock, a minute ahead of the real one: a task
// created at the start is due.
TypeHorlogeDateTime GHorlogeReelle = nullptr;
TDateTime DansUneMinute() { return GHorlogeReelle() + 1.0 / 1440; }

// Runs the initialise and start phases in a fresh dictionary, hands the
// running application to AVerifier, then stops and finalises it and hands
// it to AApresFinaliser.
// APreparer runs between initialise and start.
template <class F, class G = void (*)(TApplicationRoduruzivaVN&), class H = void (*)(TApplicationRoduruzivaVN&)>
void AvecControleurDemarre(F AVerifier, G AApresFinaliser = [](TApplicationRoduruzivaVN&) {},
                           H APreparer = [](TApplicationRoduruzivaVN&) {}) {
  TSingletonDictionnaireExtensions::Finaliser();
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  {
    TRef<IInformationApplication> information(Nouveau<TInformationApplicationCommuneQuorlin>(
        TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE,
        2));
    TApplicationRoduruzivaVN application(information.Get(), nullptr);
    application.Initialiser();
    APreparer(application);
    application.Demarrer();
    AVerifier(application);
    application.Arreter();
    application.Finaliser();
    AApresFinaliser(application);
  }
  TSingletonDictionnaireExtensions::Finaliser();
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  TServicesApplication::SetBouclePrincipaleActive(false);
}

// Builds delegation objects that identify nobody; the settings named
// Refusee raise as a delegation without its certificate would.
class TDelegationControleurEssai : public TDelegationAuthentification {
  QL_CLASSE(TDelegationControleurEssai, TDelegationAuthentification)
public:
  using TDelegationAuthentification::TDelegationAuthentification;
  TRef<ICustomJournal> GetJournal() override { return nullptr; }
  TRef<IResultatIdentification> Identifier(const TypeVecteurIdentite&, IInformationsConnexionProduit*) override {
    return nullptr;
  }
};

class TInstanciateurDelegationControleurEssai : public TInstanciateurDelegation {
  QL_CLASSE(TInstanciateurDelegationControleurEssai, TInstanciateurDelegation)
public:
  TInstanciateurDelegationControleurEssai() : TInstanciateurDelegation(nullptr) {}

protected:
  TDelegationAuthentification* CreerDelegation(TypeDelegationClient, IParametresDelegationAuthentification* AParametres,
                                               IParametresCommunDelegationAuthentification*) override {
    if (AParametres->GetNom() == u"Refusee") throw Exception(u"Certificat non défini");
    return Nouveau<TDelegationControleurEssai>(AParametres);
  }
};

} // namespace

// Going into service brings the delegations up: one that cannot be built is
// left out and written to the operations journal, the other is built, and
// the controller listens all the same.
TEST(ApplicationRoduruzivaVN, UneDelegationImpossibleNEmpechePasLaMiseEnService) {
  TEnvironnementControleur environnement;
  // Into service without a super-administrator.
  const bool debug = OptionsLibrairies.debug;
  OptionsLibrairies.debug = true;
  const uint16_t port = QuorlinTest::PortLibre(FamilleIPv4);
  ASSERT_NE(port, 0);
  AvecControleurDemarre(
      [&](TApplicationRoduruzivaVN& application) {
        EXPECT_TRUE(application.EcouteTcp());
        TRef<IGestionDelegationDAuthentification> gestion;
        ASSERT_TRUE(application.GetExtension(gestion, true));
        const TTableauDelegations construites =
            gestion->GetDelegations(TypeDelegationClient::dcLourd, {TypeDelegationAuthentification::daCAS});
        ASSERT_EQ(construites.size(), 1u);
        EXPECT_EQ(construites[0]->GetNom(), u"ENT");
      },
      [](TApplicationRoduruzivaVN&) {},
      [&](TApplicationRoduruzivaVN& application) {
        TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
            TypeDelegationAuthentification::daCAS,
            TRef<IInstanciateurDelegationAuthentification>(Nouveau<TInstanciateurDelegationControleurEssai>()).Get());
        TRef<IAdministrationGestionPublication> publication;
        ASSERT_TRUE(application.GetExtension(publication, true));
        publication->SetAdresseEcoute(u"127.0.0.1");
        publication->SetPortTCP(port);
        publication->SetActiverUDP(false);
        TRef<IGestionDelegationDAuthentification> gestion;
        ASSERT_TRUE(application.GetExtension(gestion, true));
        for (const char16_t* nom : {u"ENT", u"Refusee"}) {
          TRef<IParametresDelegationAuthentification> p = gestion->CreerParametres(
              TypeDelegationAuthentification::daCAS, TGUID::Nouveau(), nom, TGUID::Nouveau(), u"https://ent.exemple/cas");
          p->SetActif(true);
          p->SetModes({TypeModeDeLogin::ML_ModeAdministratif});
          gestion->SetParametresDelegation(p.Get());
        }
      });
  OptionsLibrairies.debug = debug;
  std::string operations;
  for (const auto& f : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(std::getenv("STATE_DIRECTORY")).parent_path()))
    if (f.path().filename() == "JournalOperations.xml") {
      std::ifstream lu(f.path());
      operations.assign(std::istreambuf_iterator<char>(lu), {});
    }
  EXPECT_NE(operations.find("<STATUT>2</STATUT><MESSAGE>Délégation Refusee ("), std::string::npos) << operations;
  EXPECT_NE(operations.find("de type daCAS non instanciée : Certificat non défini</MESSAGE>"), std::string::npos)
      << operations;
  EXPECT_NE(operations.find("<MESSAGE>Mise en service du contrôleur</MESSAGE>"), std::string::npos) << operations;
}

TEST(ApplicationRoduruzivaVN, FinaliserRetireToutCeQueLesPhasesOntEnregistre) {
  TEnvironnementControleur environnement;
  std::vector<TGUID> enregistrees;
  AvecControleurDemarre(
      [&](TApplicationRoduruzivaVN& application) {
        enregistrees = application.ExtensionsEnregistrees();
        EXPECT_GE(enregistrees.size(), 6u);
        // And what the chain below registers for the controller.
        for (const TGUID& guid : {IAttente::IID, IGestionnaireInterlocuteurs::IID, IAdminJournalEvenement::IID})
          enregistrees.push_back(guid);
        for (const TGUID& guid : enregistrees) EXPECT_TRUE(application.DictionnaireExtensions()->Connait(guid));
        // The files kept up to date: the manager and its downloads folder.
        EXPECT_TRUE(application.DictionnaireExtensions()->Connait(IGestionnaireMiseAjourFichiers::IID));
        EXPECT_TRUE(std::filesystem::is_directory(
            U8(DossierTelechargementsMiseAJourFichiers(application.DossierSpecial()->GetDossierTravail()))));
      },
      [&](TApplicationRoduruzivaVN& application) {
        for (const TGUID& guid : enregistrees)
          EXPECT_FALSE(application.DictionnaireExtensions()->Connait(guid)) << U8(guid.EnChaine());
        EXPECT_FALSE(application.DictionnaireExtensions()->Connait(IGestionnaireMiseAjourFichiers::IID));
      });
}

// Once started, the controller holds what the four delegation services
// need: each finds its dependencies and answers.
TEST(ApplicationRoduruzivaVN, LesServicesDesDelegationsTrouventLeursDependances) {
  TEnvironnementControleur environnement;
  AvecControleurDemarre([](TApplicationRoduruzivaVN& application) {
    std::vector<const TInscriptionServiceSoap*> services;
    for (const TInscriptionServiceSoap& s : TableServicesAdministration()) {
      const String nom = s.Description().Nom;
      if (nom != u"GestionDelegationsAuthentification" && nom != u"GestionCAS" && nom != u"GestionSaml" &&
          nom != u"GestionWsFed")
        continue;
      EXPECT_NO_THROW(s.AffecterClassVar(application.DictionnaireExtensions())) << U8(nom);
      services.push_back(&s);
    }
    EXPECT_EQ(services.size(), 4u);
    std::unique_ptr<TSWGestionDelegationsAuthentification> delegations(Nouveau<TSWGestionDelegationsAuthentification>());
    EXPECT_FALSE(delegations->GetGereEntityIdForce());
    EXPECT_EQ(delegations->GetInfosListeParametresDelegation().Fils.size(), 4u);
    for (const TInscriptionServiceSoap* s : services) s->LibererClassVar();
  });
}

// A stopped controller leaves no thread of its own behind: one left running
// would outlive the process's end.  The first run may start the process's
// lasting helpers; the next one adds nothing to them.
TEST(ApplicationRoduruzivaVN, UnControleurArreteNeLaissePasDeThreadDerriereLui) {
  TEnvironnementControleur environnement;
  auto threads = [] {
    const auto taches = std::filesystem::directory_iterator("/proc/self/task");
    return std::distance(std::filesystem::begin(taches), std::filesystem::end(taches));
  };
  AvecControleurDemarre([](TApplicationRoduruzivaVN&) {});
  const auto apresPremier = threads();
  AvecControleurDemarre([](TApplicationRoduruzivaVN&) {});
  EXPECT_EQ(threads(), apresPremier);
}

// The first start creates the base (code 4) with the three groups and
// seven policies of a new base; the next one reads it (code 1).
TEST(ApplicationRoduruzivaVN, LaBaseCreeeAuPremierDemarrageEstRelueEnsuite) {
  TEnvironnementControleur environnement;
  for (const int32_t attendu : {int32_t(robuCreee), int32_t(robuLue)}) {
    SCOPED_TRACE(attendu);
    AvecControleurDemarre([&](TApplicationRoduruzivaVN& application) {
      EXPECT_EQ(application.ResultatOuvertureBase(), attendu);
      TRef<IGestionNetBaseUtilisateurs> gestion;
      ASSERT_TRUE(application.GetExtension(gestion, true));
      EXPECT_EQ(gestion->BaseXiUTI()->GroupeUtilisateurs()->NbArticles(), 3);
      EXPECT_EQ(gestion->BaseXiUTI()->PolitiqueSecurite()->NbArticles(), 7);
    });
  }
}

// The login managers come after the user base and the login suspension,
// the gateways and the common sealer before them; the own protocol's and
// the token login's answer at once.
TEST(ApplicationRoduruzivaVN, LesGestionnairesDeLoginSuiventLOrdreDuDemarrage) {
  TEnvironnementControleur environnement;
  AvecControleurDemarre([](TApplicationRoduruzivaVN& application) {
    const std::vector<TGUID>& enregistrees = application.ExtensionsEnregistrees();
    auto rang = [&](const TGUID& AGuid) {
      return std::find(enregistrees.begin(), enregistrees.end(), AGuid) - enregistrees.begin();
    };
    const TGUID ordre[] = {IGestionBaseUtilisateurs::IID,
                           IBlacklistageParLogin::IID,
                           ISourceCleLeurreIdentification::IID,
                           IGestionCallbackPasserellesLogin::IID,
                           IGestionDonneesLogin::IID,
                           IGestionnaireLoginServeurQuorlin::IID,
                           IGestionnaireLoginServeurParTokenRoduruzivaVN::IID};
    for (size_t i = 0; i < std::size(ordre); ++i) {
      EXPECT_LT(rang(ordre[i]), std::ptrdiff_t(enregistrees.size())) << i;
      if (i) {
        EXPECT_LT(rang(ordre[i - 1]), rang(ordre[i])) << i;
      }
    }

    TRef<IGestionnaireLoginServeurQuorlin> quorlin;
    ASSERT_TRUE(application.GetExtension(quorlin, true));
    TRef<IGestionnaireLoginServeurParTokenRoduruzivaVN> parToken;
    ASSERT_TRUE(application.GetExtension(parToken, true));
    // Nobody by that ident: refused, a new token all the same.
    TypeMotDePasseOffusque token = TypeMotDePasseOffusque::Create(u"");
    TypeStatutConnexion statut = TypeStatutConnexion::AutoriseModif;
    bool retrograde = false;
    TypeJetonLogin jeton;
    TypeInfosIHMSecurisationCompte ihm;
    EXPECT_EQ(parToken->LoguerParToken(u"{}", TGUID(), TGUID::Nouveau(), nullptr, 0, TypeStatutConnexion::DemandeModif,
                                       TypeDemandeJeton::DJ_Oui, 0, 123456, token, statut, retrograde, jeton, ihm),
              TypeResultatReponseLogin::RRL_LoginInconnu);
    EXPECT_EQ(statut, TypeStatutConnexion::NonAutorise);
    EXPECT_EQ(token.GetEnClair().size(), 38u);
    // An unknown login gets a decoy salt, no cipher.
    uint8_t genre = 0;
    uint32_t demandee = 0, publiee = 0;
    TCompareOptions modeLogin, modeMotDePasse;
    TypeMotDePasseOffusque sel;
    TRef<IChiffreur> chiffreur;
    EXPECT_EQ(quorlin->IdentifierUtilisateur(TGUID::Nouveau(), u"{}", TGUID(), TypeGenreApplicationQuorlin::GAQ_Client, {},
                                             ObfusquerOctets(CalculerEmpreinteLogin(u"personne")),
                                             TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard,
                                             u"", TypeGenreBaseDemandee::GBD_Nul, u"", genre, demandee, publiee,
                                             modeLogin, modeMotDePasse, sel, chiffreur),
              TypeResultatReponseLogin::RRL_LoginInconnu);
    EXPECT_FALSE(chiffreur);
    EXPECT_EQ(sel.GetEnClair().size(), 38u);
  });
}

// The daily purge of application notifications does its work as the
// application, whatever session the main thread is in, and gives that
// session back: what expired more than a day ago goes, the rest stays,
// nothing is reported.  A super administrator asking the same purge himself
// is refused and removes nothing.
TEST(ApplicationRoduruzivaVN, LaPurgeDesNotificationsTourneEnTantQueLApplication) {
  TEnvironnementControleur environnement;
  std::vector<std::string> signalees;
  AvecControleurDemarre([&](TApplicationRoduruzivaVN& application) {
    TRef<IGestionNetBaseUtilisateurs> gestion;
    ASSERT_TRUE(application.GetExtension(gestion, true));
    TRef<IGestionSessionsUtilisateurs> sessions;
    ASSERT_TRUE(application.GetExtension(sessions, true));
    TBaseXiUTI* base = gestion->BaseXiUTI();
    TXiNotificationApplicative* notifications = base->NotificationApplicative();
    const TDateTime maintenant = TTachePlanifiee::Maintenant();
    uint32_t expiree = 0;
    uint32_t enCours = 0;
    uint32_t administrateur = 0;
    {
      TRef<ITransactionBase> t = base->DemarrerTransaction(false);
      auto creer = [&](TDateTime AExpiration) {
        TypeNotificationApplicativeCP n;
        notifications->InitialiserNouvelArticle(&n);
        n.GenreNotifApp = TypeGenreNotificationApplicative::GNotifApp_ModifCours;
        n.Titre = base->Chiffrer(u"Cours déplacé");
        n.DateCreation = AExpiration - 7;
        n.DateExpiration = AExpiration;
        return notifications->CreerArticle(n);
      };
      expiree = creer(maintenant - 2);
      enCours = creer(maintenant + 1);
      TypeUtilisateur u;
      base->Utilisateur()->InitialiserNouvelArticle(&u);
      u.Nom = u"Administrateur";
      u.Prenom = u"Premier";
      u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase,
                                TypeFonctionUtilisateur::FU_SuperAdministrateur,
                                TypeFonctionUtilisateur::FU_AdminBasePotentiel};
      u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"admin"));
      u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Un-secret-1234"));
      administrateur = base->Utilisateur()->CreerArticle(u);
      t->Valider();
    }
    // The main thread in the administrator's console session.
    TRef<ISessionUtilisateur> session = sessions->CreerSessionClientExecutable(
        uint8_t(TypeProduitQuorlin::PQL_VN), 1, TypeVersion{2026, 1}, u"poste", true, TGUID(), false,
        TGUID::Nouveau(), TGUID::Nouveau(), TGUID::Nouveau(), nullptr, 0, 1, 0,
        base->Utilisateur()->IdentParNumero(administrateur), 0, 0, true, 0);
    ASSERT_TRUE(session);
    ASSERT_EQ(sessions->GetAccesseurSessionCourante()->GetSessionCourante(), session);

    TRef<IServiceNotificationApplicative> service =
        Supports<IServiceNotificationApplicative>(base->GetService(IServiceNotificationApplicative::IID));
    ASSERT_TRUE(service);
    EXPECT_THROW(service->SupprimerNotifsDeGenreAvantDate(TypeGenreNotificationApplicative::GNotifApp_ModifCours,
                                                           maintenant),
                 EExceptionDroitsInsuffisants);
    EXPECT_TRUE(notifications->ArticleExiste(expiree));

    auto* tache = base->Objets()->Get<TTachePurgeNotificationsApplicatives>();
    ASSERT_NE(tache, nullptr);
    TServicesApplication::DefinirGestionException([&](const Exception& AException) {
      signalees.push_back(U8(String(AException.ClassName()) + u" - " + AException.Message()));
    });
    GHorlogeReelle = TTachePlanifiee::DefinirHorloge(&DansUneMinute);
    tache->VerifierExecution();
    TTachePlanifiee::DefinirHorloge(GHorlogeReelle);
    EXPECT_TRUE(signalees.empty()) << signalees.front();
    EXPECT_FALSE(notifications->ArticleExiste(expiree));
    EXPECT_TRUE(notifications->ArticleExiste(enCours));
    EXPECT_EQ(sessions->GetAccesseurSessionCourante()->GetSessionCourante(), session);
    sessions->ChangerSessionCourante(nullptr, 0);
  });
}

} // namespace ApplicationRoduruzivaVNTest
