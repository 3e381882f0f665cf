// The controller's user-base instantiator: a new base gets its initial
// articles through its own services, its extensions and its components,
// and is published on the application's peer with every user-base service;
// a second published base is refused; a freed base takes its services away.
#include "userbase/InstanciateurBaseUTIServeur.h"

#include "application/tests/DossierFixeEssai.h"
#include "database/tests/BaseComptesEssai.h"
#include "application/ScenarioTest.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "foundation/I_JournalException.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/login/MemorisationJetonReconnexionAutoDoubleAuth.h"
#include "tests/support/Support.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/SurveillanceLancementServeurs.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/rights/DroitsAdministratifs.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/services/GestionNotificationsMailSecurite.h"
#include "userbase/TacheNettoyageNotificationApplicative.h"
#include "userbase/UtilitaireScenarioTestUTI.h"
#include "userbase/journals/JournalChangementsMdP.h"
#include "userbase/journals/JournalisationChangementsMdPUTI.h"
#include "userbase/tests/NetBaseUTIEssai.h"
#include "userbase/tests/NetBaseUTIFichierEssai.h"

#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace InstanciateurBaseUTIServeurTest {

using namespace Quorlin;
using namespace EssaiBaseXiUTI;

// The rights manager is built in the fixture's constructor, before there is a base, so it is given
// this object and the pointer is filled in later. Base is null until the first Ouvrir, is not
// owned here, and has a meaning only until that base is freed.
class TAccesBaseEssai : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
  QL_CLASSE(TAccesBaseEssai, TObjetInterfacable)
public:
  TBaseXiUTI* GetBaseUTI() override { return Base; }
  TBaseXiUTI* Base = nullptr;
};

// The controller's user base in the test's folder, published on a peer of
// the test's own; the application's session current while it opens.
struct TBaseServeurEssai {
  // Members are initialised in declaration order: Sessions is built from Information, so
  // Information has to stay above it.
  TRef<IInformationApplication> Information{Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2)};
  // Two fixtures built on the same folder work on the same files. The crash test relies on this to
  // reopen what its child wrote.
  TRef<IDossierSpecial> Dossiers;
  TPairUTIEssai Interlocuteur;
  TRef<IGestionSessionsUtilisateurs> Sessions{
      Nouveau<TGestionSessionsUtilisateurs>(Information.Get(), nullptr, nullptr, 0, nullptr)};
  TRef<TAccesBaseEssai> Acces{Nouveau<TAccesBaseEssai>()};
  TRef<TInstanciateurBaseUTIVNRoduruziva> Instanciateur;

  explicit TBaseServeurEssai(const std::filesystem::path& ADossier)
      : Dossiers(Nouveau<EssaiDossiers::TDossierFixeEssai>(U(ADossier.string()))) {
    PreparerSessionApplicativeBaseUTI(Sessions.Get(), Information.Get());
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> asym(Nouveau<EssaiComptes::TGestionAsymReproductible>());
    Instanciateur = TRef<TInstanciateurBaseUTIVNRoduruziva>(Nouveau<TInstanciateurBaseUTIVNRoduruziva>(
        TypeExtensionsBaseAvecSession::Create(Information.Get(), Dossiers.Get(), nullptr, Sessions.Get(), nullptr,
                                              asym.Get()),
        TRef<IJournalChangementsMdP>(Nouveau<TJournalChangementsMdP>(Dossiers.Get())).Get(), nullptr, nullptr,
        nullptr, nullptr, nullptr));
    // The peer has to be set before a base opens, since opening is what publishes the services on
    // it.
    Instanciateur->DefinirInterlocuteurBase(static_cast<IInterlocuteur*>(Interlocuteur.Get()));
    Instanciateur->DefinirDroitsFonctionnels(
        TRef<IGestionDroitsFonctionnelsAdmin>(Nouveau<TGestionDroitsFonctionnelsAdmin>(Acces.Get())).Get());
  }
  // The destructor's body runs before the members are destroyed, so the session manager is
  // finalised while the information object and the instantiator still exist.
  ~TBaseServeurEssai() { Sessions->Finaliser(); }

  // Returns a management whose base is prepared but not yet opened. Each one made by a fixture
  // shares its instantiator, hence the single published base. With the default name, a second call
  // in the same folder meets the file the first one left, so Ouvrir then gives robuLue instead of
  // robuCreee.
  TRef<TGestionBaseUtilisateurs> NouvelleGestion(const String& ANom = NomFichierBaseUtilisateursControleur) {
    TRef<TGestionBaseUtilisateurs> gestion(Nouveau<TGestionBaseUtilisateurs>(
        Information.Get(), Instanciateur.Get(), nullptr, nullptr, Dossiers.Get(), ANom, false));
    gestion->CreerBase();
    return gestion;
  }
  // Gives back the result code without asserting, so that a test can also expect a refusal. The
  // application's session is current during OuvrirBase and is taken away right after, whatever the
  // result.
  int32_t Ouvrir(TGestionBaseUtilisateurs* AGestion) {
    Sessions->CreerSessionApplicative();
    const int32_t resultat = AGestion->OuvrirBase(true, false, false);
    Sessions->ChangerSessionCourante(nullptr, 0);
    // Repointed even when the opening was refused: after a refused second base, Acces follows that
    // one and no longer the first.
    Acces->Base = AGestion->BaseXiUTI();
    return resultat;
  }
  TListeProxiesServicesInvocables* Liste() const { return Interlocuteur->GetListeProxies(); }
};

// T is deduced from the pointer handed to TryGet, so the type alone selects the object. Both a
// successful lookup and a non-null pointer are required.
template <class T> bool Enregistre(TBaseXiUTI* ABase) {
  T* objet = nullptr;
  return ABase->Objets()->TryGet(objet) && objet;
}

// Two openings in one folder: the first creates the file, the second reads it. The inner block
// ends the first management before the second is made.
TEST(InstanciateurBaseUTIServeur, UneBaseNeuvePublieeAvecSesArticlesSesExtensionsEtSesServices) {
  QuorlinTest::TDossierTemporaire dossier;
  TBaseServeurEssai b(dossier.Chemin());
  {
    TRef<TGestionBaseUtilisateurs> gestion = b.NouvelleGestion();
    ASSERT_EQ(b.Ouvrir(gestion.Get()), robuCreee) << U8(gestion->DernierMessage());
    TBaseXiUTI* base = gestion->BaseXiUTI();
    // The same counts, 3 and 7, are expected again after the reread: initial articles added a
    // second time to an existing file would show there as larger numbers.
    EXPECT_EQ(base->GroupeUtilisateurs()->NbArticles(), 3);
    EXPECT_EQ(base->PolitiqueSecurite()->NbArticles(), 7);

    TDictionnaireExtensions* extensions = base->Extensions();
    for (const TGUID& guid : {IInformationApplication::IID, IGestionnaireDroitModifMdPUtilisateur::IID})
      EXPECT_TRUE(extensions->Connait(guid)) << U8(guid.EnChaine());
    EXPECT_TRUE(Enregistre<TGestionNotificationsMailSecurite>(base));
    EXPECT_TRUE(Enregistre<TMemorisationJetonReconnexionAutoDoubleAuth>(base));
    EXPECT_TRUE(Enregistre<TSurveillanceLancementServeursUTI>(base));
    EXPECT_TRUE(Enregistre<TJournalisationChangementsMdPUTI>(base));
    EXPECT_TRUE(Enregistre<TTachePurgeNotificationsApplicatives>(base));
    // Outside the test mode, no scenario player.
    EXPECT_FALSE(Enregistre<TUtilitaireScenarioTest>(base));

    EXPECT_EQ(b.Instanciateur->GetBasePubliee(), gestion->NetBaseUTI());
    const std::vector<TGUID> guids = TInstanciateurBaseUTIServeur::GuidsServicesBaseUtilisateurs();
    // A lower bound lets services be added without touching the test, and keeps the loops over
    // guids from passing on an empty list.
    EXPECT_GE(guids.size(), 28u);
    for (const TGUID& guid : guids) EXPECT_TRUE(b.Liste()->ProxyRecense(guid)) << U8(guid.EnChaine());
    EXPECT_TRUE(b.Liste()->FJournalInvocations);

    // The peer keeps no session once the base is open: a call from it has
    // no right of the application's.
    EXPECT_FALSE(b.Sessions->GetAccesseurSessionCourante()->GetSessionCourante());
    // Freed by hand, while the peer and the instantiator are still alive, so that the withdrawal
    // can be observed on both.
    gestion->LibererBase();
    // Its services went with it.
    for (const TGUID& guid : guids) EXPECT_FALSE(b.Liste()->ProxyRecense(guid)) << U8(guid.EnChaine());
    EXPECT_FALSE(b.Liste()->FJournalInvocations);
    EXPECT_EQ(b.Instanciateur->GetBasePubliee(), nullptr);
  }
  // Uses the same instantiator again: this opening can succeed because freeing the first base
  // cleared the published one.
  TRef<TGestionBaseUtilisateurs> relue = b.NouvelleGestion();
  ASSERT_EQ(b.Ouvrir(relue.Get()), robuLue) << U8(relue->DernierMessage());
  EXPECT_EQ(relue->BaseXiUTI()->GroupeUtilisateurs()->NbArticles(), 3);
  EXPECT_EQ(relue->BaseXiUTI()->PolitiqueSecurite()->NbArticles(), 7);
  relue->LibererBase();
}

TEST(InstanciateurBaseUTIServeur, UneSecondeBasePublieeEstRefusee) {
  QuorlinTest::TDossierTemporaire dossier;
  TBaseServeurEssai b(dossier.Chemin());
  TRef<TGestionBaseUtilisateurs> premiere = b.NouvelleGestion();
  ASSERT_EQ(b.Ouvrir(premiere.Get()), robuCreee);
  // Another file name, so the refusal cannot come from two managements sharing one file.
  TRef<TGestionBaseUtilisateurs> seconde = b.NouvelleGestion(u"Autre.Aut");
  // Any result but robuCreee would pass here; the message checked next is what ties the failure to
  // the double publication.
  EXPECT_NE(b.Ouvrir(seconde.Get()), robuCreee);
  EXPECT_NE(seconde->DernierMessage().find(u"Impossible de publier deux bases"), String::npos)
      << U8(seconde->DernierMessage());
  EXPECT_EQ(b.Instanciateur->GetBasePubliee(), premiere->NetBaseUTI());
  // Freeing the refused base must not withdraw what the first one published on the same peer,
  // which the check below confirms.
  seconde->LibererBase();
  // The first keeps its services.
  EXPECT_TRUE(b.Liste()->ProxyRecense(IServiceScenarioTest::IID));
  premiere->LibererBase();
}

// --- the whole write at start ---------------------------------------------------------------------

// What tells a rewritten file from one left alone.
struct TEmpreinteFichierStart {
  // A file replaced by a new one normally gets another inode, while a rewrite in place keeps it
  // and shows in Mtime, even if the bytes are the same.
  ino_t Inode = 0;
  int64_t Mtime = 0;
  std::string Octets;
  // The defaulted comparison needs all three fields equal, so equality means the file was not
  // rewritten, not merely that its content is the same.
  bool operator==(const TEmpreinteFichierStart&) const = default;
};

// A file that cannot be read leaves zeros and no bytes, so two prints of a missing file are equal.
TEmpreinteFichierStart EmpreinteFichierStart(const String& ANom) {
  TEmpreinteFichierStart e;
  struct stat etat {};
  if (::stat(U8(ANom).c_str(), &etat) == 0) {
    e.Inode = etat.st_ino;
    // Seconds and nanoseconds are joined in one number: 5 s and 20 ns give 5000000020.
    e.Mtime = int64_t(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
  }
  // Opened in binary and read through stream buffer iterators, so that no byte is skipped or
  // translated.
  std::ifstream f(U8(ANom), std::ios::binary);
  e.Octets.assign(std::istreambuf_iterator<char>(f), {});
  return e;
}

// A current file is read and left as it is; a file with appended commands is
// folded into one whole write; a security policy missing from the file is
// recreated at read and written, so that the next start finds the same one.
TEST(InstanciateurBaseUTIServeur, LeDemarrageNeReecritQueCeQuiLeDemande) {
  QuorlinTest::TDossierTemporaire dossier;
  TBaseServeurEssai b(dossier.Chemin());
  String nom;
  {
    TRef<TGestionBaseUtilisateurs> gestion = b.NouvelleGestion();
    ASSERT_EQ(b.Ouvrir(gestion.Get()), robuCreee);
    nom = gestion->GetNomFichier();
    gestion->LibererBase();
  }
  // One complete start: open an existing file, check that no journalled command is left pending,
  // run AApres on the open base, free it. A failed ASSERT leaves the lambda only, not the test, so
  // the lines after a call still run.
  const auto demarrer = [&](auto&& AApres) {
    TRef<TGestionBaseUtilisateurs> gestion = b.NouvelleGestion();
    ASSERT_EQ(b.Ouvrir(gestion.Get()), robuLue) << U8(gestion->DernierMessage());
    EXPECT_FALSE(gestion->NetBaseUTI()->EstEtat(EtatCommandesJournalisees));
    AApres(gestion.Get());
    gestion->LibererBase();
  };
  const auto rien = [](TGestionBaseUtilisateurs*) {};

  // Clean: not touched, twice in a row.
  demarrer(rien);
  // Taken after a first reread and not after the creation, so the reference is the file as a start
  // leaves it.
  const TEmpreinteFichierStart propre = EmpreinteFichierStart(nom);
  ::usleep(20000);
  // The 20 ms pause before this start keeps the timestamps apart: a rewrite with identical bytes
  // would still change Mtime.
  demarrer(rien);
  EXPECT_TRUE(EmpreinteFichierStart(nom) == propre);

  // A user appended as a command, the process gone before any whole write.
  demarrer([](TGestionBaseUtilisateurs* G) {
    // Makes the commit below reach the file as an appended command; the size compared afterwards
    // shows that the file grew.
    G->NetBaseUTI()->SetEcritureDirecte(true);
    TRef<ITransactionBase> t = G->BaseXiUTI()->DemarrerTransaction(false);
    EssaiBaseXiUTI::NouvelUtilisateurUTI(G->BaseXiUTI(), u"Journalé", u"journale");
    t->Valider();
  });
  const TEmpreinteFichierStart avecQueue = EmpreinteFichierStart(nom);
  EXPECT_GT(avecQueue.Octets.size(), propre.Octets.size());
  std::map<String, std::vector<TBytes>> contenu;
  // This start does the folding. The content is captured while the base is open, to be compared
  // with what the following start reads from the folded file.
  demarrer([&](TGestionBaseUtilisateurs* G) { contenu = EssaiBaseXiUTI::ContenuStocke(G->NetBaseUTI()); });
  const TEmpreinteFichierStart replie = EmpreinteFichierStart(nom);
  EXPECT_FALSE(replie == avecQueue);
  // Folded: the next start finds the same content and leaves the file alone.
  demarrer([&](TGestionBaseUtilisateurs* G) {
    EXPECT_EQ(EssaiBaseXiUTI::ContenuStocke(G->NetBaseUTI()), contenu);
    bool trouve = false;
    // The user is looked for by name because the number it was given is not kept by the step that
    // created it.
    for (uint32_t n : G->BaseXiUTI()->Utilisateur()->GetNumeros())
      trouve = trouve || G->BaseXiUTI()->Utilisateur()->Get(n).Nom == u"Journalé";
    EXPECT_TRUE(trouve);
  });
  EXPECT_TRUE(EmpreinteFichierStart(nom) == replie);

  // A policy removed from the file behind the start's back.
  using GI = TypeGenreIndividuAuthentifiable;
  {
    TRef<TGestionBaseUtilisateurs> gestion = b.NouvelleGestion();
    ASSERT_EQ(b.Ouvrir(gestion.Get()), robuLue);
    TXiPolitiqueSecurite* politiques = gestion->BaseXiUTI()->PolitiqueSecurite();
    TRef<ITransactionBase> t = gestion->BaseXiUTI()->DemarrerTransaction(false);
    ASSERT_TRUE(politiques->SupprimerArticle(politiques->NumeroPolitique(GI::GIAU_Eleve)));
    t->Valider();
    // The whole write puts the removal in the file itself, so the next start really reads a base
    // without this policy.
    ASSERT_TRUE(gestion->Enregistrer());
    gestion->LibererBase();
  }
  const TEmpreinteFichierStart sansPolitique = EmpreinteFichierStart(nom);
  // Declared outside the block because it is compared in a later start, once this management is
  // gone.
  uint32_t identRecree = 0;
  {
    TRef<TGestionBaseUtilisateurs> gestion = b.NouvelleGestion();
    ASSERT_EQ(b.Ouvrir(gestion.Get()), robuLue);
    TXiPolitiqueSecurite* politiques = gestion->BaseXiUTI()->PolitiqueSecurite();
    ASSERT_TRUE(politiques->ExistePolitique(GI::GIAU_Eleve));
    // A policy recreated in memory but not written could get another Ident at the next start;
    // finding the same one there shows it was saved.
    identRecree = politiques->GetPolitique(GI::GIAU_Eleve).Ident;
    gestion->LibererBase();
  }
  const TEmpreinteFichierStart apresRecreation = EmpreinteFichierStart(nom);
  EXPECT_FALSE(apresRecreation == sansPolitique);
  demarrer([&](TGestionBaseUtilisateurs* G) {
    EXPECT_EQ(G->BaseXiUTI()->PolitiqueSecurite()->GetPolitique(GI::GIAU_Eleve).Ident, identRecree);
  });
  EXPECT_TRUE(EmpreinteFichierStart(nom) == apresRecreation);
}

// --- a writer killed at any moment ------------------------------------------------------------------

TypeMotDePasseOffusque MotDePasseCrash(int64_t AIndice) {
  return TypeMotDePasseOffusque::Create(Format(u"Essai-Crash-%d-xY9!", {AIndice}));
}

// In a child: opens the base and changes the only user's password through
// the user service, AIndice after AIndice, writing each acknowledged index
// to AEcriture; never returns.
[[noreturn]] void BouclerChangementsMotDePasse(const std::filesystem::path& ADossier, int AEcriture, int64_t AIndice) {
  try {
    TBaseServeurEssai b(ADossier);
    TRef<TGestionBaseUtilisateurs> gestion = b.NouvelleGestion();
    if (b.Ouvrir(gestion.Get()) != robuLue) ::_exit(2);
    gestion->NetBaseUTI()->SetEcritureDirecte(true);
    TRef<IServiceUtilisateur> service =
        Supports<IServiceUtilisateur>(b.Liste()->GetServiceDeGuid(IServiceUtilisateur::IID));
    const uint32_t numero = gestion->BaseXiUTI()->Utilisateur()->GetNumeros().front();
    // Ouvrir took the current session away, so one is created again for the service calls of the
    // loop.
    b.Sessions->CreerSessionApplicative();
    for (;; ++AIndice) {
      // The change comes first and its acknowledgement second: an index in the pipe then proves
      // that the call had returned. The other order would announce changes not yet made.
      service->AffecterMotDePasseInitial(numero, MotDePasseCrash(AIndice), 0);
      const std::string ligne = std::to_string(AIndice) + "\n";
      if (::write(AEcriture, ligne.data(), ligne.size()) != ssize_t(ligne.size())) ::_exit(4);
    }
  } catch (...) {
    ::_exit(3);
  }
}

// The last index the child acknowledged before it was killed (-1: none).
int64_t DernierAcquitte(const std::string& ALignes) {
  int64_t dernier = -1;
  std::istringstream flux(ALignes);
  for (std::string l; std::getline(flux, l);)
    if (!l.empty() && flux) dernier = std::stoll(l);
  return dernier;
}

// A writer killed outright 200 times, at random moments: each reopening
// reads the base and finds the last password it acknowledged (or the one it
// was committing when it died), never an older one.
TEST(InstanciateurBaseUTIServeur, ChangementsAcquittesTenusApresSIGKILL) {
  QuorlinTest::TDossierTemporaire dossier;
  {
    // The base is created, given its user and freed before the first fork, so the children find a
    // file to read and open it with robuLue.
    TBaseServeurEssai b(dossier.Chemin());
    TRef<TGestionBaseUtilisateurs> gestion = b.NouvelleGestion();
    ASSERT_EQ(b.Ouvrir(gestion.Get()), robuCreee);
    TBaseXiUTI* base = gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeUtilisateur u;
    base->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = u"Crash";
    u.Prenom = u"Élodie";
    u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_Enseignant};
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"elodie"));
    base->Utilisateur()->CreerArticle(u);
    t->Valider();
    ASSERT_TRUE(gestion->Enregistrer());
    gestion->LibererBase();
  }
  // A fixed seed repeats the same delays at each run; the exact instant of the kill still depends
  // on scheduling.
  std::mt19937 alea(20261215);
  int64_t indice = 0;
  int avecChangement = 0;
  for (int tour = 0; tour < 200; ++tour) {
    SCOPED_TRACE(tour);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    // No base is open in the parent at this point: the fixture of the previous round is destroyed
    // at the end of the loop's body, so the child inherits none.
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
      ::close(tube[0]);
      // Never returns, which keeps the child out of the parent's half of the loop. The parent
      // closes its own writing end next, or its reads would never see the end of the pipe.
      BouclerChangementsMotDePasse(dossier.Chemin(), tube[1], indice);
    }
    ::close(tube[1]);
    // Killed between 0 and 20 ms after its first acknowledgement (or
    // before any, now and then).
    std::string lignes;
    // One wait and at most one read. False means a timeout, an error or the end of the pipe; a
    // line cut between two reads is joined again by the append.
    const auto lire = [&](int ADelaiMs) {
      pollfd p{tube[0], POLLIN, 0};
      if (::poll(&p, 1, ADelaiMs) <= 0) return false;
      char tampon[4096];
      const ssize_t n = ::read(tube[0], tampon, sizeof tampon);
      if (n <= 0) return false;
      lignes.append(tampon, size_t(n));
      return true;
    };
    // Rounds 9, 19, up to 199 skip this wait, so 20 of the 200 may kill the child before any
    // acknowledgement. The others wait up to 30 s for data and stop early if the child's end
    // closes.
    if (tour % 10 != 9)
      while (lignes.empty() && lire(30000)) {
      }
    // The draw gives 0 to 19999 microseconds. Reading goes on during the delay so that a full pipe
    // does not block the child.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::microseconds(alea() % 20000);
    while (std::chrono::steady_clock::now() < fin) lire(1);
    // Also succeeds on a child that has ended but was not yet waited for; the check of the status
    // below tells the two cases apart.
    ASSERT_EQ(::kill(enfant, SIGKILL), 0);
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
    // Drained after waitpid: the child can write nothing more, so what is left in the pipe
    // completes its acknowledgements.
    while (lire(0)) {
    }
    ::close(tube[0]);
    ASSERT_TRUE(WIFSIGNALED(statut)) << "the child ended by itself: " << WEXITSTATUS(statut);

    const int64_t dernier = DernierAcquitte(lignes);
    TBaseServeurEssai b(dossier.Chemin());
    TRef<TGestionBaseUtilisateurs> gestion = b.NouvelleGestion();
    ASSERT_EQ(b.Ouvrir(gestion.Get()), robuLue) << U8(gestion->DernierMessage());
    const TypeUtilisateur u = gestion->BaseXiUTI()->Utilisateur()->Get(
        gestion->BaseXiUTI()->Utilisateur()->GetNumeros().front());
    // With no acknowledgement the round checks only that the base reopens, and the next child
    // starts again from the same index.
    if (dernier >= 0) {
      ++avecChangement;
      // If 41 was the last index read, 42 may have been committed without its line being sent, so
      // either password is right and 40 is not.
      EXPECT_TRUE(u.SecretAuthentification.VerifierMotDePasse(MotDePasseCrash(dernier)) ||
                  u.SecretAuthentification.VerifierMotDePasse(MotDePasseCrash(dernier + 1)))
          << "last acknowledged " << dernier;
      // Skips the index that may have been committed unannounced: after 41 the next child starts
      // at 43, a password that the file cannot already hold.
      indice = dernier + 2;
    }
    gestion->LibererBase();
  }
  // 180 rounds wait for an acknowledgement, so 150 leaves a margin while refusing a run in which
  // the passwords were hardly ever compared.
  EXPECT_GT(avecChangement, 150);
}

} // namespace InstanciateurBaseUTIServeurTest
