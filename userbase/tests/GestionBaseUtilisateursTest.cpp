// The controller's user base manager: opening, creating and rescuing its
// ".profils" file, its events, its stream form and the replacement of the
// file by an imported one.
#include "userbase/GestionBaseUtilisateurs.h"

#include "application/tests/DossierFixeEssai.h"
#include "foundation/FluxFichierPartage.h"
#include "database/tests/AccesDisqueDefaillant.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "userbase/tests/NetBaseUTIFichierEssai.h"

#include <fstream>
#include <regex>
#include <sys/stat.h>

using namespace EssaiBaseXiUTI;

namespace {

// A manager of the base kept in the test's folder, as the controller builds
// it at start-up.
struct TGestionEssai {
  explicit TGestionEssai(const String& ADossier, TGestionnaireInvocateursMultiples* AEvenements = nullptr) {
    TRef<IDossierSpecial> dossier(Nouveau<EssaiDossiers::TDossierFixeEssai>(ADossier));
    Gestion = TRef<TGestionBaseUtilisateurs>(Nouveau<TGestionBaseUtilisateurs>(
        nullptr, Instanciateur.Get(), AEvenements, nullptr, dossier.Get(), NomFichierBaseUtilisateursControleur,
        false));
    Gestion->CreerBase();
  }
  TRef<TInstanciateurProfilsEssai> Instanciateur{Nouveau<TInstanciateurProfilsEssai>()};
  TRef<TGestionBaseUtilisateurs> Gestion;
};

std::string OctetsFichierGestion(const String& ANom) {
  std::ifstream f(U8(ANom), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void EcrireFichierGestion(const String& ANom, const std::string& AOctets) {
  std::ofstream(U8(ANom), std::ios::binary | std::ios::trunc) << AOctets;
}

mode_t DroitsFichierGestion(const String& ANom) {
  struct stat etat {};
  return ::stat(U8(ANom).c_str(), &etat) == 0 ? (etat.st_mode & 07777) : mode_t(-1);
}

std::vector<std::string> CopiesIllisibles(const QuorlinTest::TDossierTemporaire& ADossier) {
  std::vector<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(ADossier.Chemin()))
    if (e.path().extension() == ".xprofils") r.push_back(e.path().filename().string());
  return r;
}

// A base holding one user, saved under ANom.
void CreerProfilsGestion(const String& ANom, const String& ANomUtilisateur) {
  TBaseProfilsOuverte b;
  b.Creer(ANom);
  NouvelUtilisateurUTI(b.Base(), ANomUtilisateur, u"login");
  b.Enregistrer();
}

std::vector<String> NomsUtilisateursGestion(TBaseXiUTI* ABase) {
  std::vector<String> r;
  for (uint32_t n : ABase->Utilisateur()->GetNumeros()) r.push_back(ABase->Utilisateur()->Get(n).Nom);
  return r;
}

} // namespace

TEST(GestionBaseUtilisateurs, LeFichierEstDansLeDossierDeDonneesSousSonExtension) {
  QuorlinTest::TDossierTemporaire dossier;
  TGestionEssai g(dossier.CheminChaine());
  EXPECT_EQ(g.Gestion->GetNomFichier(), dossier.CheminChaine() + u"/Ruvuvere.profils");

  // Without a folder provider, no file: nothing is opened or created.
  TRef<TGestionBaseUtilisateurs> sansDossier(Nouveau<TGestionBaseUtilisateurs>(
      nullptr, g.Instanciateur.Get(), nullptr, nullptr, nullptr, NomFichierBaseUtilisateursControleur, false));
  sansDossier->CreerBase();
  EXPECT_EQ(sansDossier->OuvrirBase(true, false, false), robuSansFichier);
}

// Created when missing (for the service's account alone), read afterwards,
// its content kept; a file others could read is tightened when opened.
TEST(GestionBaseUtilisateurs, CreationPuisRelecture) {
  QuorlinTest::TDossierTemporaire dossier;
  String nom;
  {
    TGestionEssai g(dossier.CheminChaine());
    nom = g.Gestion->GetNomFichier();
    EXPECT_EQ(g.Gestion->OuvrirBase(true, false, false), robuCreee);
    EXPECT_EQ(DroitsFichierGestion(nom), mode_t(0600));
    TRef<ITransactionBase> t = g.Gestion->BaseXiUTI()->DemarrerTransaction(false);
    NouvelUtilisateurUTI(g.Gestion->BaseXiUTI(), u"Durand", u"adurand");
    t->Valider();
    EXPECT_TRUE(g.Gestion->Enregistrer());
  }
  ::chmod(U8(nom).c_str(), 0644);
  TGestionEssai g(dossier.CheminChaine());
  EXPECT_EQ(g.Gestion->OuvrirBase(true, false, false), robuLue);
  EXPECT_EQ(NomsUtilisateursGestion(g.Gestion->BaseXiUTI()), std::vector<String>{u"Durand"});
  EXPECT_EQ(DroitsFichierGestion(nom), mode_t(0600));
  EXPECT_TRUE(CopiesIllisibles(dossier).empty());
}

// An unreadable file is copied aside whole first; a new empty base replaces
// it only when the setting allows it, never when the copy failed.
TEST(GestionBaseUtilisateurs, FichierIllisible) {
  const std::string illisible = "ceci n'est pas un fichier profils" + std::string(5000, '\x5a');
  struct Cas {
    const char* Nom;
    bool CreationAutorisee;
    bool CopieEchoue;
    int32_t Code;
    bool FichierIntact;
    size_t NbCopies;
  };
  const Cas cas[] = {
      {"creation refusee par defaut", false, false, robuEchec, true, 1},
      {"creation autorisee", true, false, robuIllisibleRecreee, false, 1},
      {"copie impossible", true, true, robuEchec, true, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QuorlinTest::TDossierTemporaire dossier;
    TGestionEssai g(dossier.CheminChaine());
    const String nom = g.Gestion->GetNomFichier();
    EcrireFichierGestion(nom, illisible);
    g.Gestion->DefinirCreationSurFichierIllisible(c.CreationAutorisee);
    // The copy is the first change made to the disk: stopping there makes it fail.
    if (c.CopieEchoue) g.Gestion->DefinirAccesDisque(std::make_shared<QuorlinTest::TAccesDisqueDefaillant>(1));
    g.Gestion->DefinirHorloge([] { return std::time_t(1706741999); });
    EXPECT_EQ(g.Gestion->OuvrirBase(true, false, false), c.Code);
    // The cause said once, in words: no name from inside the engine.
    EXPECT_EQ(g.Gestion->DernierMessage().rfind(u"Lecture de la base utilisateurs Ruvuvere.profils impossible : le fichier " +
                                                    nom + u" n'est pas un fichier d'utilisateurs du contrôleur.\r\n",
                                                0),
              0u)
        << U8(g.Gestion->DernierMessage());
    EXPECT_EQ(g.Gestion->DernierMessage().find(u"TNetFichier"), String::npos) << U8(g.Gestion->DernierMessage());
    EXPECT_EQ(OctetsFichierGestion(nom) == illisible, c.FichierIntact);
    const std::vector<std::string> copies = CopiesIllisibles(dossier);
    ASSERT_EQ(copies.size(), c.NbCopies);
    if (c.NbCopies) {
      EXPECT_TRUE(std::regex_match(copies[0], std::regex(R"(\d{14}\.xprofils)"))) << copies[0];
      const String copie = dossier.CheminChaine() + u"/" + Utf8VersChaine(copies[0]);
      EXPECT_EQ(OctetsFichierGestion(copie), illisible);
      EXPECT_EQ(DroitsFichierGestion(copie), mode_t(0600));
    }
    if (c.Code == robuIllisibleRecreee) {
      g.Gestion->LibererBase();
      TGestionEssai relue(dossier.CheminChaine());
      EXPECT_EQ(relue.Gestion->OuvrirBase(false, false, false), robuLue);
    }
  }
}

// A file another process holds: nothing read, nothing created, nothing
// copied; the message names the cause.
TEST(GestionBaseUtilisateurs, FichierVerrouilleParUnAutreProcessus) {
  QuorlinTest::TDossierTemporaire dossier;
  String nom;
  {
    TGestionEssai g(dossier.CheminChaine());
    nom = g.Gestion->GetNomFichier();
    ASSERT_EQ(g.Gestion->OuvrirBase(true, false, false), robuCreee);
  }
  const std::string avant = OctetsFichierGestion(nom);
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    char pret = 'n';
    try {
      // Held the way the engine holds a base it writes.
      new TFluxFichierPartage(nom + u".verrou", ModeDOuverture(TypeModeOuvertureFichier::GOF_LectureEcritureExclusive));
      pret = 'o';
    } catch (...) {
    }
    (void)!::write(tube[1], &pret, 1);
    ::pause();
    ::_exit(0);
  }
  char pret = 0;
  ASSERT_EQ(::read(tube[0], &pret, 1), 1);
  ASSERT_EQ(pret, 'o');
  {
    TGestionEssai g(dossier.CheminChaine());
    g.Gestion->DefinirCreationSurFichierIllisible(true);
    EXPECT_EQ(g.Gestion->OuvrirBase(true, false, false), robuEchec);
    EXPECT_NE(g.Gestion->DernierMessage().find(nom), String::npos) << U8(g.Gestion->DernierMessage());
  }
  ::kill(enfant, SIGKILL);
  ::waitpid(enfant, nullptr, 0);
  ::close(tube[0]);
  ::close(tube[1]);
  EXPECT_EQ(OctetsFichierGestion(nom), avant);
  EXPECT_TRUE(CopiesIllisibles(dossier).empty());
}

// Subscribers see each base after it exists and before it is freed.
TEST(GestionBaseUtilisateurs, EvenementsDeCreationEtDeLiberation) {
  struct TJournalEvenements {
    std::vector<std::pair<char, TBaseXiUTI*>> Vus;
    void Creee(TBaseXiUTI* B, TNetBaseUTI* N) { Vus.push_back({N && N->BaseUTI() == B ? 'C' : '?', B}); }
    void Liberee(TBaseXiUTI* B, TNetBaseUTI* N) { Vus.push_back({N && N->BaseUTI() == B ? 'L' : '?', B}); }
  } journal;
  TGestionnaireInvocateursMultiplesCS evenements;
  evenements.GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Abonner(
      TEvenementCreationBaseUtilisateurs::De<&TJournalEvenements::Creee>(&journal), false);
  evenements.GetInvocateur<TEvenementLiberationBaseUtilisateurs>()->Abonner(
      TEvenementLiberationBaseUtilisateurs::De<&TJournalEvenements::Liberee>(&journal), false);
  QuorlinTest::TDossierTemporaire dossier;
  TBaseXiUTI* premiere = nullptr;
  {
    TGestionEssai g(dossier.CheminChaine(), &evenements);
    premiere = g.Gestion->BaseXiUTI();
    g.Gestion->LibererBase();
    EXPECT_EQ(g.Gestion->BaseXiUTI(), nullptr);
    g.Gestion->CreerBase();
    // A working base belongs to its caller: no event for it.
    TBaseXiUTI* travail = nullptr;
    TNetBaseUTI* netTravail = nullptr;
    g.Gestion->CreerBaseDeTravail(travail, netTravail);
    EXPECT_TRUE(g.Gestion->BaseDeTravailCreee());
    netTravail->Liberer();
    delete travail;
  }
  ASSERT_EQ(journal.Vus.size(), 4u);
  EXPECT_EQ(journal.Vus[0], std::make_pair('C', premiere));
  EXPECT_EQ(journal.Vus[1], std::make_pair('L', premiere));
  EXPECT_EQ(journal.Vus[2].first, 'C');
  EXPECT_EQ(journal.Vus[3], std::make_pair('L', journal.Vus[2].second));
}

// The whole base through a stream and back: what was written comes back,
// what changed since is gone.
TEST(GestionBaseUtilisateurs, LaBaseEntiereParUnFlux) {
  QuorlinTest::TDossierTemporaire dossier;
  TBytesStream flux;
  TGestionEssai g(dossier.CheminChaine());
  ASSERT_EQ(g.Gestion->OuvrirBase(false, false, false), robuCreee);
  TRef<ITransactionBase> t = g.Gestion->BaseXiUTI()->DemarrerTransaction(false);
  PeuplerBaseUTI(g.Gestion->BaseXiUTI());
  t->Valider();
  const std::map<String, std::vector<TBytes>> attendu = ContenuStocke(g.Gestion->NetBaseUTI());
  g.Gestion->EcrireDansFlux(&flux);
  t = g.Gestion->BaseXiUTI()->DemarrerTransaction(false);
  NouvelUtilisateurUTI(g.Gestion->BaseXiUTI(), u"Ajouté", u"ajoute");
  t->Valider();
  try {
    g.Gestion->LireDepuisFlux(&flux);
  } catch (EResultat& e) {
    String detail;
    if (TRef<IResultat> r = e.GetResultat())
      for (const TRef<IResultat>& x : r->TousLesResultats()) detail += x->GetMessage() + u" | ";
    FAIL() << U8(e.Message()) << " : " << U8(detail);
  }
  EXPECT_EQ(ContenuStocke(g.Gestion->NetBaseUTI()), attendu);
}

// An imported file becomes the base's file; the file itself is never the
// source of its own copy, and the base stays open whatever happens.
TEST(GestionBaseUtilisateurs, RemplacementParUnFichierImporte) {
  QuorlinTest::TDossierTemporaire dossier;
  const String importe = dossier.CheminChaine() + u"/importe.profils";
  CreerProfilsGestion(importe, u"Importé");
  TGestionEssai g(dossier.CheminChaine());
  ASSERT_EQ(g.Gestion->OuvrirBase(true, false, false), robuCreee);
  try {
    EXPECT_TRUE(g.Gestion->RemplacerBase(importe));
  } catch (Exception& e) {
    FAIL() << U8(e.Message()) << " / " << U8(g.Gestion->DernierMessage());
  }
  EXPECT_EQ(NomsUtilisateursGestion(g.Gestion->BaseXiUTI()), std::vector<String>{u"Importé"});
  try {
    g.Gestion->RemplacerBase(g.Gestion->GetNomFichier());
    ADD_FAILURE() << "replacing the base by its own file was accepted";
  } catch (Exception& e) {
    EXPECT_NE(e.Message().find(u"impossible"), String::npos) << U8(e.Message());
  }
  ASSERT_NE(g.Gestion->BaseXiUTI(), nullptr);
  EXPECT_EQ(NomsUtilisateursGestion(g.Gestion->BaseXiUTI()), std::vector<String>{u"Importé"});
  // What the file holds once the base lets go of it.
  const String nom = g.Gestion->GetNomFichier();
  g.Gestion->LibererBase();
  TBaseProfilsOuverte relue;
  relue.Lire(nom);
  EXPECT_EQ(NomsUtilisateursGestion(relue.Base()), std::vector<String>{u"Importé"});
}
