// The console's copy of a controller's user base over a link between two
// processes of the test: loaded from the bytes the controller makes of its
// base, then kept current by the commands of the controller's commits and
// by the notified states of its servers; in memory only.
#include "console/users/InstanciateurBaseUTIClient.h"

#include "application/tests/DossierFixeEssai.h"
#include "common/foundation/InformationApplication.h"
#include "communication/tests/LiaisonEssai.h"
#include "console/users/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "database/persistence/ServiceCP_SignalementNetBaseDistante.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "sessions/GestionChiffrementAsymSecretChiffrementSymetriqueServeur.h"
#include "platform/rtl/Flux.h"
#include "security/Hachage.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"
#include "sessions/tests/SessionClientEssai.h"
#include "tests/support/Support.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/InstanciateurBaseUTIServeur.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace CopieBaseUTITest {

using namespace Quorlin;
using SessionClientEssai::TAccesSessionEssai;
using SessionClientEssai::TSessionClientEssai;

constexpr int32_t RolesControleurEssai = 0xA004A8;
constexpr int32_t RolesConsoleEssai = 0x100;

// Every field but the two a state notification writes.
void ComparerHorsEtat(const TypeServeurDonnees& A, const TypeServeurDonnees& B) {
  EXPECT_EQ(A.Ident, B.Ident);
  EXPECT_EQ(A.GUID, B.GUID);
  EXPECT_EQ(A.NomSysteme, B.NomSysteme);
  EXPECT_EQ(A.NomPublie, B.NomPublie);
  EXPECT_EQ(A.FichierBase, B.FichierBase);
  EXPECT_EQ(A.Synchronise, B.Synchronise);
}

// The controller's side of a copy's closing, counted; the copy's peer is
// still the controller's at each call.
class TSignalementCompte : public TImplemente<TServiceInvocable, IServiceSignalementNetBaseDistante> {
  QL_CLASSE(TSignalementCompte, TServiceInvocable)
public:
  using TImplemente::TImplemente;
  void SignalerFermeture() override { ++Appels; }
  int Appels = 0;

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceSignalementNetBaseDistante>(0));
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }
};

class TFinFabricationComptee : public TImplemente<TObjetInterfacable, ICallbackFinFabricationFlux> {
  QL_CLASSE(TFinFabricationComptee, TObjetInterfacable)
public:
  void SurFinTraitementServeur() override { ++Appels; }
  int Appels = 0;
};

class CopieBaseUTI : public ::testing::Test {
protected:
  CopieBaseUTI()
      : Attente(Nouveau<QuorlinTest::TAttenteEssai>()), Controleur(RolesControleurEssai, Attente.Get()),
        Console(RolesConsoleEssai, Attente.Get()), Liaison(Controleur.Principal.Get(), Console.Principal.Get()) {}

  void SetUp() override {
    Attente->Liaisons.push_back(&Liaison);
    // The controller and its base, as it serves it.
    PreparerSessionApplicativeBaseUTI(Sessions.Get(), Information.Get());
    // The controller's own key-block holder: the ciphers it gives travel
    // to the console.
    TRef<IPersistanceEmpreinteCertificats> empreintes(Nouveau<TPersistanceEmpreinteCertificats>(nullptr));
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> asym(
        Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur>(
            CreerGestionChiffrementAsymServeur(empreintes.Get(), EmplacementMagasinUtilisateur).Get(), nullptr));
    InstanciateurControleur = TRef<TInstanciateurBaseUTIVNRoduruziva>(Nouveau<TInstanciateurBaseUTIVNRoduruziva>(
        TypeExtensionsBaseAvecSession::Create(Information.Get(), Dossiers.Get(), nullptr, Sessions.Get(), nullptr,
                                              asym.Get()),
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    IInterlocuteur* controleur = Controleur.Principal->CommeInterlocuteur();
    InstanciateurControleur->DefinirInterlocuteurBase(controleur);
    Gestion = TRef<TGestionBaseUtilisateurs>(Nouveau<TGestionBaseUtilisateurs>(
        Information.Get(), InstanciateurControleur.Get(), nullptr, nullptr, Dossiers.Get(),
        NomFichierBaseUtilisateursControleur, false));
    Gestion->CreerBase();
    Sessions->CreerSessionApplicative();
    ASSERT_EQ(Gestion->OuvrirBase(true, false, false), robuCreee) << U8(Gestion->DernierMessage());
    Sessions->ChangerSessionCourante(nullptr, 0);
    Gestion->NetBaseUTI()->SetEcritureDirecte(true);
    Recuperation = TRef<IServiceRecupBaseUtilisateurs>(static_cast<IServiceRecupBaseUtilisateurs*>(
        Nouveau<TServiceRecupBaseUtilisateurs>(controleur->GetListeProxies(), Acces.Get(),
                                               static_cast<IGestionNetBaseUtilisateurs*>(Gestion.Get()),
                                               controleur->GetFabriqueInvocateurs().Get())));
    // The key blocks of the copy are opened by the controller.
    ServiceAsym = TRef<IServiceChiffrementAsymSecretChiffrementSymetrique>(
        static_cast<IServiceChiffrementAsymSecretChiffrementSymetrique*>(
            Nouveau<TServiceChiffrementAsymSecretChiffrementSymetrique>(controleur->GetListeProxies(), Acces.Get(),
                                                                        asym.Get(), nullptr)));
    Signalement = TRef<TSignalementCompte>(Nouveau<TSignalementCompte>(controleur->GetListeProxies()));
    Acces->Session = TRef<ISessionUtilisateur>(Nouveau<TSessionClientEssai>(
        TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva));
    ServeurConnu = AjouterServeur(u"{0D9A4B3C-1111-4222-8333-944455556666}", u"Lycée");

    // The console: its image of the controller, whose services it loads.
    Liaison.Ouvrir();
    const std::vector<TRef<IInterlocuteur>> images = Console.Images();
    ASSERT_EQ(images.size(), 1u);
    Image = images[0];
    Image->ChargerProxies(nullptr);
    TRef<IFournisseurInterlocuteur> fournisseur(
        Nouveau<TFournisseurInterlocuteur>(Console.Principal->CommeInterlocuteur()));
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> client(
        Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(fournisseur.Get(), RolesControleurEssai));
    InstanciateurConsole = TRef<TInstanciateurBaseUTIVNClient>(Nouveau<TInstanciateurBaseUTIVNClient>(
        TypeExtensionsBaseAvecSession::Create(Information.Get(), nullptr, nullptr, SessionsConsole.Get(), nullptr,
                                              client.Get()),
        GenreBaseUTIClient, OptionsGroupesBaseUTIClient, fournisseur.Get(), RolesControleurEssai,
        [this](TBaseXiUTI*, TNetBaseUTI*) { ++AppelsProcedure; }));
    TBaseXi* xi = nullptr;
    TNetBase* net = nullptr;
    InstanciateurConsole->InstancierBase(0, xi, net);
    CopieXi = static_cast<TBaseXiUTI*>(xi);
    CopieNet = static_cast<TNetBaseUTI*>(net);
    CopieNet->NouvelleBase(true, nullptr, false);
  }

  void TearDown() override {
    Recuperation = nullptr;
    ServiceAsym = nullptr;
    Signalement = nullptr;
    if (CopieNet) CopieNet->Liberer();
    delete CopieXi;
    Image = nullptr;
    Gestion->LibererBase();
    Sessions->Finaliser();
  }

  // The whole base fetched over the link, the copy loaded from it.
  void Charger() {
    TRef<IServiceRecupBaseUtilisateurs> distant = Supports<IServiceRecupBaseUtilisateurs>(
        Image->GetListeProxies()->GetServiceDeGuid(IServiceRecupBaseUtilisateurs::IID));
    ASSERT_TRUE(distant);
    const TBytes octets = distant->RecupererBaseUtilisateurs(Image->GetIdentifiant(), Fin.Get());
    ChargerCopieBaseUTI(CopieNet, octets);
  }
  uint32_t AjouterServeur(const String& AGuid, const String& ANom) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeServeurDonnees s;
    base->ServeurDonnees()->InitialiserNouvelArticle(&s);
    s.GUID = AGuid;
    s.NomSysteme = ANom;
    s.NomPublie = ANom + u" (publié)";
    const uint32_t n = base->ServeurDonnees()->CreerArticle(s);
    t->Valider();
    Liaison.PomperTout();
    return n;
  }
  // A user the controller commits itself; its Ident.
  uint32_t AjouterUtilisateur(const String& ALogin, const String& ANom) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeUtilisateur u;
    base->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = ANom;
    u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase};
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
    const uint32_t n = base->Utilisateur()->CreerArticle(u);
    t->Valider();
    Liaison.PomperTout();
    return base->Utilisateur()->IdentParNumero(n);
  }
  void Renommer(uint32_t AIdent, const String& ANom) {
    TBaseXiUTI* base = Gestion->BaseXiUTI();
    const uint32_t n = base->Utilisateur()->NumeroParIdent(AIdent);
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeUtilisateur u = base->Utilisateur()->Get(n);
    u.Nom = ANom;
    base->Utilisateur()->ModifierArticle(n, u);
    t->Valider();
    Liaison.PomperTout();
  }
  String NomDansLaCopie(uint32_t AIdent) {
    TypeUtilisateur u;
    const uint32_t n = CopieXi->Utilisateur()->NumeroParIdent(AIdent);
    return n && CopieXi->Utilisateur()->TryGetArticle(n, u) ? u.Nom : String(u"(absent)");
  }

  QuorlinTest::TDossierTemporaire Dossier;
  TRef<IInformationApplication> Information{Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2)};
  TRef<IDossierSpecial> Dossiers{Nouveau<EssaiDossiers::TDossierFixeEssai>(U(Dossier.Chemin().string()))};
  TRef<IGestionSessionsUtilisateurs> Sessions{
      Nouveau<TGestionSessionsUtilisateurs>(Information.Get(), nullptr, nullptr, 0, nullptr)};
  TRef<IGestionSessionsUtilisateurs> SessionsConsole{Nouveau<TGestionSessionsUtilisateurs>()};
  TRef<QuorlinTest::TAttenteEssai> Attente;
  QuorlinTest::TProcessusEssai Controleur, Console;
  QuorlinTest::TLiaisonEssai Liaison;
  TRef<TInstanciateurBaseUTIVNRoduruziva> InstanciateurControleur;
  TRef<TGestionBaseUtilisateurs> Gestion;
  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
  TRef<IServiceRecupBaseUtilisateurs> Recuperation;
  TRef<IServiceChiffrementAsymSecretChiffrementSymetrique> ServiceAsym;
  TRef<TSignalementCompte> Signalement;
  uint32_t ServeurConnu = 0;
  TRef<IInterlocuteur> Image;
  TRef<TInstanciateurBaseUTIVNClient> InstanciateurConsole;
  TBaseXiUTI* CopieXi = nullptr;
  TNetBaseUTI* CopieNet = nullptr;
  TRef<TFinFabricationComptee> Fin{Nouveau<TFinFabricationComptee>()};
  int AppelsProcedure = 0;
};

TEST_F(CopieBaseUTI, ChargeeEntierePuisSuitLesCommandesDuControleur) {
  const uint32_t avant = AjouterUtilisateur(u"avant", u"Avant");
  EXPECT_EQ(AppelsProcedure, 1);
  Charger();
  EXPECT_EQ(Fin->Appels, 1);
  EXPECT_EQ(CopieXi->Utilisateur()->NbArticles(), Gestion->BaseXiUTI()->Utilisateur()->NbArticles());
  EXPECT_EQ(NomDansLaCopie(avant), u"Avant");
  // The controller's peer is the copy's from now on.
  EXPECT_EQ(CopieNet->InterlocuteurSubstitut(), Image.Get());

  const uint32_t nouveau = AjouterUtilisateur(u"nouveau", u"Nouveau");
  EXPECT_EQ(NomDansLaCopie(nouveau), u"Nouveau");
  Renommer(nouveau, u"Renommé");
  EXPECT_EQ(NomDansLaCopie(nouveau), u"Renommé");
  EXPECT_EQ(CopieXi->Utilisateur()->NbArticles(), Gestion->BaseXiUTI()->Utilisateur()->NbArticles());
}

TEST_F(CopieBaseUTI, EtatDUnServeurSeulementSonEtatEtSonUtilisateur) {
  Charger();
  TXiServeurDonnees* serveurs = CopieXi->ServeurDonnees();
  const uint32_t numero = serveurs->NumeroParNomSysteme(u"Lycée");
  ASSERT_NE(numero, 0u);
  const TypeServeurDonnees avant = serveurs->Get(numero);
  // The copy's subscriber, as the controller's notification reaches it.
  TAbonneModificationEtatServeursUTI* abonne = TAbonnementEtatServeursUTI::De(CopieXi)->Abonne();
  const TGUID lanceur = TGUID::Nouveau();
  const std::array<uint8_t, 16> octets = lanceur.Octets();
  abonne->SurModificationEtatServeurDonnees(numero, TypeEtatServeur::ES_EnService, TBytes(octets.begin(), octets.end()));
  const TypeServeurDonnees apres = serveurs->Get(numero);
  EXPECT_EQ(apres.Etat, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(apres.UtilisePar, lanceur);
  ComparerHorsEtat(apres, avant);
  EXPECT_EQ(apres.NomPublie, u"Lycée (publié)");

  // A server the copy lacks: nothing changes, nothing raised.
  const uint32_t absent = numero + 1000;
  EXPECT_NO_THROW(abonne->SurModificationEtatServeurDonnees(absent, TypeEtatServeur::ES_Arrete, {}));
  EXPECT_NO_THROW(abonne->SurModificationEtatServeurSecondaire(absent, TypeEtatServeur::ES_Lance, {}));
  EXPECT_EQ(serveurs->Get(numero).Etat, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(serveurs->Get(numero).UtilisePar, lanceur);
  EXPECT_EQ(serveurs->NbArticles(), 1);
}

TEST_F(CopieBaseUTI, LaFermetureEstSignaleeUneFoisAvantDeQuitterLePair) {
  // Not linked yet: nothing to tell.
  CopieNet->FermerBase();
  EXPECT_EQ(Signalement->Appels, 0);
  Charger();
  EXPECT_EQ(Signalement->Appels, 0);
  CopieNet->FermerBase();
  Liaison.PomperTout();
  EXPECT_EQ(Signalement->Appels, 1);
  EXPECT_EQ(CopieNet->InterlocuteurSubstitut(), nullptr);
  // Freed after its closing: told once in all.
  CopieNet->Liberer();
  CopieNet = nullptr;
  delete CopieXi;
  CopieXi = nullptr;
  Liaison.PomperTout();
  EXPECT_EQ(Signalement->Appels, 1);
}

TEST_F(CopieBaseUTI, EnMemoireSeulement) {
  // The folder holds the controller's files alone, before and after the
  // copy is loaded and follows a commit.
  const auto fichiers = [&] {
    std::set<std::filesystem::path> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Dossier.Chemin())) r.insert(e.path());
    return r;
  };
  const auto avant = fichiers();
  Charger();
  AjouterUtilisateur(u"encore", u"Encore");
  EXPECT_TRUE(CopieNet->NomFichier().empty());
  EXPECT_EQ(fichiers(), avant);
}

} // namespace CopieBaseUTITest
