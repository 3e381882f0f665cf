// A console in another process, over a local socket: it creates a user and
// deletes a city three users live in; the serving base ends with the new
// user, the city gone and its inhabitants without it.
#include "communication/tests/OutilsCommunication.h"
#include "communication/tests/ProcessusCanauxEssai.h"
#include "serialisation/InfoServiceInvocable.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/tests/ServicesUTIEssai.h"

#include <sys/wait.h>

using namespace EssaiServicesUTI;
using namespace QuorlinTest;

namespace EssaiConsoleDistanteLieux {

inline constexpr uint32_t IdentVilleConsoleEssai = 700;
inline constexpr const char* FiltreConsoleEssai = "ConsoleDistanteLieux.DISABLED_Console";

// The console's side: connects, creates "pnouveau", deletes the city; the
// city travels as its Ident (the test bases do not store the place tables).
int ExecuterConsoleEssai(const String& ANomTube) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
  TRef<IConnecteurServiceCommunication> connecteur(Nouveau<TConnecteurClientTubeNomme>(
      attente.Get(), ANomTube, FabriqueEssai(attente.Get(), timeout.Get()).Get(), VersionEnveloppeProgrammes,
      0xC0000000, 0));
  TRef<TInterlocuteurServiceCommunication> interlocuteur(Nouveau<TInterlocuteurServiceCommunication>(
      RolesClientEssai, connecteur.Get(), nullptr, false, nullptr, nullptr));
  int code = 0;
  {
    connecteur->Activer(true);
    TRef<IInterlocuteur> image;
    AttendreQue(attente.Get(), [&] {
      for (const TRef<IInterlocuteur>& i : interlocuteur->GetInterlocuteursConnectes())
        if (i->EstImage()) image = i;
      return bool(image);
    });
    if (!image) {
      std::fprintf(stderr, "pas de connexion\n");
      code = 2;
    } else {
      // The console's own copy of the base reads the article numbers.
      TBaseUTIOuverte copie;
      image->SetContexteSerialisationBase(copie.Net->ContexteSerialisation().Get());
      TGestionnaireInvocateursMultiplesCS notifications;
      image->ChargerProxies(&notifications);
      TRef<IServiceUtilisateur> utilisateurs =
          Supports<IServiceUtilisateur>(image->GetListeProxies()->GetServiceDeGuid(IServiceUtilisateur::IID));
      TRef<IServiceVilleBU> villes =
          Supports<IServiceVilleBU>(image->GetListeProxies()->GetServiceDeGuid(IServiceVilleBU::IID));
      try {
        uint32_t cree = 0;
        utilisateurs->Creer(u"M.", u"Nouveau", u"Paul", TypeLoginOffusque::Create(u"pnouveau"),
                            {TypeFonctionUtilisateur::FU_UtilisateurBase}, cree);
        if (cree == 0) code = 3;
        villes->Supprimer(IdentVilleConsoleEssai);
      } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", U8(e.Message()).c_str());
        code = 1;
      }
    }
  }
  interlocuteur->Fermer();
  return code;
}

// Lets the fixed key of the test's channel carry the calls of a service.
void AutoriserCleFixeEssai(TListeProxiesServicesInvocables* AListe, const TGUID& AService) {
  if (auto* info = dynamic_cast<TInfoServiceInvocable*>(
          Supports<IAvecInfoServiceInvocable>(AListe->GetProxy(AService))->GetInfoService().Get()))
    info->AutorisationsSpeciales |= AutorisationChiffrementFixe;
}

} // namespace EssaiConsoleDistanteLieux

using namespace EssaiConsoleDistanteLieux;

// The body of the console process (started by the test below).
TEST(ConsoleDistanteLieux, DISABLED_Console) {
  const char* nom = std::getenv(VariableTubeEssai);
  if (!nom) GTEST_SKIP();
  std::_Exit(ExecuterConsoleEssai(U(nom)));
}

TEST(ConsoleDistanteLieux, UneConsoleCreeUnUtilisateurEtSupprimeUneVilleHabitee) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const String nomTube = u"\\\\.\\pipe\\Quorlin\\Essais\\ConsoleLieux";
  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
  TRef<IConnecteurServiceCommunication> connecteur(Nouveau<TConnecteurServeurTubesNommes>(
      attente.Get(), nomTube, FabriqueEssai(attente.Get(), timeout.Get()).Get(), VersionEnveloppeProgrammes,
      0x40080003, 0));
  TRef<TInterlocuteurServiceCommunication> interlocuteur(Nouveau<TInterlocuteurServiceCommunication>(
      RolesServeurEssai, connecteur.Get(), nullptr, false, nullptr, nullptr));
  TRef<TAccesSessionEssai> acces(Nouveau<TAccesSessionEssai>());
  std::vector<TRef<IInterface>> services;
  {
    TBaseUTIOuverte ouverte(interlocuteur->CommeInterlocuteur(), acces.Get());
    TBaseXiUTI* base = ouverte.Base();
    interlocuteur->SetContexteSerialisationBase(ouverte.Net->ContexteSerialisation().Get());
    // The two services a console uses here; the test bases do not store
    // the tables whole-record parameters of some others need.
    for (const TypeEnregistrementServiceUTI& e : TRegistreServicesUTI::Services())
      if (e.Interface == IServiceUtilisateur::IID || e.Interface == IServiceVilleBU::IID) {
        services.push_back(e.Creer(interlocuteur->GetListeProxies(), base, ouverte.Net));
        AutoriserCleFixeEssai(interlocuteur->GetListeProxies(), e.Interface);
      }
    ASSERT_EQ(services.size(), 2u);
    TRef<ISessionUtilisateur> session(static_cast<ISessionUtilisateur*>(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsApplicative, TGUID::Nouveau(), TGUID{}, Nouveau<TQuiAdminServeur>(0),
        TypeInfosQuiSession::Create(0, 0, 0, 0, 0))));
    AjouterDroitsSauf(session.Get(), {});
    acces->Session = session;

    // A new user's initial password follows the staff's policy.
    TypePolitiqueSecurite p;
    base->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
    p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
    p.TailleMinMotDePasse = 12;
    p.OptionsGenerationMotDePasse = {TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre,
                                     TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre,
                                     TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial};
    base->PolitiqueSecurite()->CreerArticle(p);
    TypeVilleBU v;
    v.Ident = IdentVilleConsoleEssai;
    v.Nom = u"Liège";
    base->VilleBU()->Ajouter(v);
    const uint32_t ville = base->VilleBU()->NumeroParNom(u"Liège");
    ASSERT_NE(ville, 0u);
    std::vector<uint32_t> habitants;
    for (const char16_t* nom : {u"Dupont", u"Martin", u"Petit"}) {
      const uint32_t u = NouvelUtilisateurUTI(base, nom, nom);
      TypeUtilisateur utilisateur = base->Utilisateur()->Get(u);
      utilisateur.NumeroVille = ville;
      base->Utilisateur()->ModifierArticle(u, utilisateur);
      habitants.push_back(u);
    }
    connecteur->Activer(true);

    setenv(VariableTubeEssai, U8(nomTube).c_str(), 1);
    const std::string programme = CheminProgrammeCourant();
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      const std::string filtre = std::string("--gtest_filter=") + FiltreConsoleEssai;
      execl(programme.c_str(), programme.c_str(), filtre.c_str(), "--gtest_also_run_disabled_tests",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    int statut = 0;
    bool termine = false;
    AttendreQue(attente.Get(), [&] { return termine = waitpid(pid, &statut, WNOHANG) == pid; }, 60000);
    if (!termine) {
      kill(pid, SIGKILL);
      waitpid(pid, &statut, 0);
    }
    EXPECT_TRUE(termine) << "la console n'a pas fini";
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "statut de la console : " << statut;

    EXPECT_NE(base->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"pnouveau")), 0u);
    EXPECT_FALSE(base->VilleBU()->ArticleExiste(ville));
    for (uint32_t u : habitants) EXPECT_EQ(base->Utilisateur()->Get(u).NumeroVille, 0u);

    acces->Session = nullptr;
    services.clear();
    interlocuteur->GetListeProxies()->Vider();
  }
  interlocuteur->Fermer();
}
