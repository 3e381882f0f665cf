// A peer fetching the controller's user base over the link: the bytes of
// the whole base, then the commands of every later change; the profiles
// file as it lies on disk; and the sessions that may not fetch anything.
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

#include "application/tests/DossierFixeEssai.h"
#include "communication/tests/LiaisonEssai.h"
#include "common/foundation/InformationApplication.h"
#include "database/persistence/Notif_CommandesModifications.h"
#include "database/tests/BaseComptesEssai.h"
#include "platform/rtl/Flux.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/tests/SessionClientEssai.h"
#include "tests/support/Support.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/InstanciateurBaseUTIServeur.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace RecupBaseUtilisateursTest {

using namespace Quorlin;
using QuorlinTest::MessageDe;

constexpr int32_t RolesControleurEssai = 0xA000A8;
constexpr int32_t RolesPairEssai = 0x100;

using SessionClientEssai::TAccesSessionEssai;
using SessionClientEssai::TSessionClientEssai;

// Counts the calls made back to the peer when the controller has finished its side of a fetch.
class TFinFabricationEssai : public TImplemente<TObjetInterfacable, ICallbackFinFabricationFlux> {
  QL_CLASSE(TFinFabricationEssai, TObjetInterfacable)
public:
  void SurFinTraitementServeur() override { ++Appels; }
  int Appels = 0;
};

// Keeps each notification as a separate entry, so the size of Flux is the number of notifications
// received, not of commands.
class TRecepteurCommandesEssai : public TImplemente<TObjetInterfacable, INotifieurCSCommandesModifications> {
  QL_CLASSE(TRecepteurCommandesEssai, TObjetInterfacable)
public:
  void SurNotificationCommandes(const TBytes& AFluxCommandes, const TGUID&) override { Flux.push_back(AFluxCommandes); }
  std::vector<TBytes> Flux;
};

// Runs controller and peer in one process, joined by a test link. Gestion and Service are the
// controller's side. Image, Distant, Notifications and the copy of the base are the peer's, and a
// call on Distant crosses the link to reach Service.
class RecupBaseUtilisateurs : public ::testing::Test {
protected:
  // Members are initialised in the order of their declaration, so Attente exists before the two
  // processes that receive it, and both processes before the link that joins them.
  RecupBaseUtilisateurs()
      : Attente(Nouveau<QuorlinTest::TAttenteEssai>()), Controleur(RolesControleurEssai, Attente.Get()),
        Pair(RolesPairEssai, Attente.Get()), Liaison(Controleur.Principal.Get(), Pair.Principal.Get()) {}

  void SetUp() override {
    Attente->Liaisons.push_back(&Liaison);
    PreparerSessionApplicativeBaseUTI(Sessions.Get(), Information.Get());
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> asym(Nouveau<EssaiComptes::TGestionAsymReproductible>());
    Instanciateur = TRef<TInstanciateurBaseUTIVNRoduruziva>(Nouveau<TInstanciateurBaseUTIVNRoduruziva>(
        TypeExtensionsBaseAvecSession::Create(Information.Get(), Dossiers.Get(), nullptr, Sessions.Get(), nullptr,
                                              asym.Get()),
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    IInterlocuteur* controleur = Controleur.Principal->CommeInterlocuteur();
    // The instantiator is given the controller's interlocutor before Gestion uses it to create the
    // base.
    Instanciateur->DefinirInterlocuteurBase(controleur);
    Gestion = TRef<TGestionBaseUtilisateurs>(Nouveau<TGestionBaseUtilisateurs>(
        Information.Get(), Instanciateur.Get(), nullptr, nullptr, Dossiers.Get(), NomFichierBaseUtilisateursControleur,
        false));
    Gestion->CreerBase();
    Sessions->CreerSessionApplicative();
    // The folder is new and empty, so opening must report robuCreee, a base just created, and not
    // one found on disk.
    ASSERT_EQ(Gestion->OuvrirBase(true, false, false), robuCreee) << U8(Gestion->DernierMessage());
    Sessions->ChangerSessionCourante(nullptr, 0);
    // Direct writing starts once the base is open, so the changes the tests commit go to the file
    // at once.
    Gestion->NetBaseUTI()->SetEcritureDirecte(true);
    // The service is put in the controller's proxy list before the link opens. It asks Acces for
    // the session, which is how EnSession changes the caller's rights without a new connection.
    Service = TRef<IServiceRecupBaseUtilisateurs>(static_cast<IServiceRecupBaseUtilisateurs*>(
        Nouveau<TServiceRecupBaseUtilisateurs>(controleur->GetListeProxies(), Acces.Get(),
                                               static_cast<IGestionNetBaseUtilisateurs*>(Gestion.Get()),
                                               controleur->GetFabriqueInvocateurs().Get())));

    // The peer: its image of the controller, the controller's
    // notifications loaded for it.
    Liaison.Ouvrir();
    const std::vector<TRef<IInterlocuteur>> images = Pair.Images();
    ASSERT_EQ(images.size(), 1u);
    Image = images[0];
    // The peer's own copy reads the article numbers of the calls.
    Gestion->CreerBaseDeTravail(CopieXi, CopieNet);
    CopieNet->NouvelleBase(true, nullptr, false);
    // The image borrows the serialisation context of the peer's copy, so that copy must stay alive
    // until TearDown takes the context away.
    Image->SetContexteSerialisationBase(CopieNet->ContexteSerialisation().Get());
    Image->ChargerProxies(&Notifications);
    // Loading the proxies with Notifications, then subscribing Recepteur, completes the path by
    // which the controller's commands reach the test.
    Notifications.GetInvocateur<INotifieurCSCommandesModifications>()->Abonner(Recepteur.Get(), false);
    // Distant is the peer's proxy for the service, found by interface identifier. Calling Service
    // directly would bypass the link.
    Distant = Supports<IServiceRecupBaseUtilisateurs>(Image->GetListeProxies()->GetServiceDeGuid(
        IServiceRecupBaseUtilisateurs::IID));
    ASSERT_TRUE(Distant);
  }

  // Undone from the users to the used: proxies first, then the context is taken off the image
  // before CopieNet is freed, and the net base goes before the base beneath it. The null checks
  // matter because SetUp may stop at a failed assertion before these are set.
  void TearDown() override {
    Distant = nullptr;
    Service = nullptr;
    if (Image) Image->SetContexteSerialisationBase(nullptr);
    Image = nullptr;
    if (CopieNet) CopieNet->Liberer();
    delete CopieXi;
    Gestion->LibererBase();
    Sessions->Finaliser();
  }

  // Replaces the session the service sees from the next call on. A test may call it repeatedly
  // over the same link.
  void EnSession(TypeGenreSession ASession, TypeGenreApplicationQuorlin AApplication) {
    Acces->Session = TRef<ISessionUtilisateur>(Nouveau<TSessionClientEssai>(ASession, AApplication));
  }
  // Writes the base out on the controller's side without the link, as the reference for what the
  // peer receives.
  TBytes ImageBase() {
    TBytesStream flux;
    Gestion->EcrireDansFlux(&flux);
    return flux.ExtraireBytes();
  }
  // A change the controller commits itself.
  void ChangerUnePolitique(int32_t ATaille) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    TXiPolitiqueSecurite* politiques = base->PolitiqueSecurite();
    // Relies on a newly created base holding at least one security policy: front() on an empty
    // list is undefined.
    const uint32_t numero = politiques->GetNumeros().front();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypePolitiqueSecurite p = politiques->Get(numero);
    p.TailleMinMotDePasse = ATaille;
    politiques->ModifierArticle(numero, p);
    // The commit is what sends commands to the registered peers. The pumping that follows delivers
    // them, so the caller can check Recepteur at once.
    t->Valider();
    Liaison.PomperTout();
  }

  // Declared before Dossiers, whose initialiser reads its path. Information likewise comes before
  // Sessions.
  QuorlinTest::TDossierTemporaire Dossier;
  TRef<IInformationApplication> Information{Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2)};
  TRef<IDossierSpecial> Dossiers{Nouveau<EssaiDossiers::TDossierFixeEssai>(U(Dossier.Chemin().string()))};
  TRef<IGestionSessionsUtilisateurs> Sessions{
      Nouveau<TGestionSessionsUtilisateurs>(Information.Get(), nullptr, nullptr, 0, nullptr)};
  TRef<QuorlinTest::TAttenteEssai> Attente;
  QuorlinTest::TProcessusEssai Controleur, Pair;
  QuorlinTest::TLiaisonEssai Liaison;
  TRef<TInstanciateurBaseUTIVNRoduruziva> Instanciateur;
  TRef<TGestionBaseUtilisateurs> Gestion;
  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
  TRef<IServiceRecupBaseUtilisateurs> Service;
  TRef<IInterlocuteur> Image;
  // Raw pointers filled by CreerBaseDeTravail and freed in TearDown. They stay null if SetUp stops
  // earlier.
  TBaseXiUTI* CopieXi = nullptr;
  TNetBaseUTI* CopieNet = nullptr;
  TGestionnaireInvocateursMultiplesCS Notifications;
  TRef<TRecepteurCommandesEssai> Recepteur{Nouveau<TRecepteurCommandesEssai>()};
  TRef<TFinFabricationEssai> Fin{Nouveau<TFinFabricationEssai>()};
  TRef<IServiceRecupBaseUtilisateurs> Distant;
};

TEST_F(RecupBaseUtilisateurs, LePairRecoitLaBaseEntierePuisLesCommandesQuiSuivent) {
  EnSession(TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  // Before it fetched the base, the peer is sent nothing.
  ChangerUnePolitique(13);
  EXPECT_TRUE(Recepteur->Flux.empty());

  // Taken after change 13 and just before the fetch, with no commit in between, so the two images
  // can be compared byte for byte.
  const TBytes attendus = ImageBase();
  const TBytes recus = Distant->RecupererBaseUtilisateurs(Image->GetIdentifiant(), Fin.Get());
  // The end-of-fetch callback is counted only after the link has been pumped.
  Liaison.PomperTout();
  EXPECT_EQ(recus, attendus);
  EXPECT_EQ(Fin->Appels, 1);
  // Fetching has a lasting effect: the identifier passed in becomes a target of later commands.
  EXPECT_TRUE(Gestion->NetBaseUTI()->EstCibleCommandes(Image->GetIdentifiant()));

  ChangerUnePolitique(14);
  ASSERT_EQ(Recepteur->Flux.size(), 1u);
  EXPECT_FALSE(Recepteur->Flux[0].empty());
  // A second fetch registers the peer once.
  Distant->RecupererBaseUtilisateurs(Image->GetIdentifiant(), Fin.Get());
  ChangerUnePolitique(15);
  // One notification for change 14 and one for change 15. Had the second fetch registered the peer
  // again, change 15 would have arrived twice and the size would be 3.
  EXPECT_EQ(Recepteur->Flux.size(), 2u);
}

TEST_F(RecupBaseUtilisateurs, LeFichierProfilsTelQuIlEstSurLeDisque) {
  EnSession(TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
  // Appended to the file, not yet folded into it.
  ChangerUnePolitique(16);
  String nom;
  // The name is returned through the argument, and is the bare file name without its folder.
  const TBytes octets = Distant->RecupererFichierProfils(nom);
  EXPECT_EQ(U8(nom), "Ruvuvere.profils");
  // Binary mode, as text mode on Windows would translate line ends and the bytes would differ.
  std::ifstream f(Dossier.Chemin() / "Ruvuvere.profils", std::ios::binary);
  const std::string disque((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(std::string(octets.begin(), octets.end()), disque);
  // The engine's own position in the file is kept.
  ChangerUnePolitique(17);
  // Change 17 is committed after a fetch has read the file. The second fetch must match the file's
  // new size, appended commands included.
  EXPECT_EQ(Distant->RecupererFichierProfils(nom).size(),
            std::filesystem::file_size(Dossier.Chemin() / "Ruvuvere.profils"));
}

TEST_F(RecupBaseUtilisateurs, SeulsLesServeursEtLaConsoleDAdministrationRecuperentLaBase) {
  struct Cas {
    const char* Nom;
    TypeGenreSession Session;
    TypeGenreApplicationQuorlin Application;
    bool Admis;
  };
  // Neither the session kind nor the application decides alone. GAQ_AdminRoduruziva is admitted as
  // an executable client but refused over HTTP, and GAQ_ServeurDonnees is admitted as an
  // executable client but refused through the API.
  const Cas cas[] = {
      {"serveur de donnees", TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_ServeurDonnees, true},
      {"serveur secondaire", TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_Relais, true},
      {"console", TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, true},
      {"client emploi du temps", TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_Client, false},
      {"console d'un serveur de donnees", TypeGenreSession::gsClientExecutable,
       TypeGenreApplicationQuorlin::GAQ_AdminServeurDonnees, false},
      {"navigateur", TypeGenreSession::gsClientHttp, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, false},
      {"api", TypeGenreSession::gsApi, TypeGenreApplicationQuorlin::GAQ_ServeurDonnees, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EnSession(c.Session, c.Application);
    // A new identifier for each case, so that a registration left by an earlier case cannot be
    // mistaken for this one's.
    const TGUID cible = TGUID::Nouveau();
    String nom;
    if (c.Admis) {
      EXPECT_FALSE(Distant->RecupererBaseUtilisateurs(cible, Fin.Get()).empty());
      EXPECT_FALSE(Distant->RecupererFichierProfils(nom).empty());
    } else {
      EXPECT_EQ(MessageDe([&] { Distant->RecupererBaseUtilisateurs(cible, Fin.Get()); }), u"Droits insuffisants");
      EXPECT_EQ(MessageDe([&] { Distant->RecupererFichierProfils(nom); }), u"Droits insuffisants");
    }
    // A refused fetch must leave no registration behind, otherwise the caller would still be sent
    // every later change.
    EXPECT_EQ(Gestion->NetBaseUTI()->EstCibleCommandes(cible), c.Admis);
  }
  // With no session at all the call is refused with the same message, and does not fail on the
  // null pointer.
  Acces->Session = nullptr;
  String nom;
  EXPECT_EQ(MessageDe([&] { Distant->RecupererFichierProfils(nom); }), u"Droits insuffisants");
}

} // namespace RecupBaseUtilisateursTest
