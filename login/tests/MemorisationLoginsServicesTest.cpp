/*
 * Checks the store of service logins against a real settings file: what is remembered must come
 * back identical after a reopening, and no password digest may stand readable in the file. Entries
 * are kept by kind, 0 for data servers and 1 for secondary servers, and by service name within a
 * kind. The fixture joins a persistence object, a key source and the store over one temporary
 * file, so opening that file again plays a restart. The key lives in the same file as the entries
 * it enciphers, and losing it loses them. The last test works without a file and looks entries up
 * by login digest.
 */
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/XMLUtils.h"
#include "login/memorisation/MemorisationLoginsServices.h"
#include "sessions/login/IdentificationQuorlin.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "tests/support/Support.h"

#include <fstream>

using namespace Quorlin;

namespace MemorisationLoginsServicesTest {

class MemorisationLoginsServices : public ::testing::Test {
protected:
  // Each call makes a new object over the same path, so it sees only what was really written to
  // disk, not the memory of an earlier one.
  TRef<TPersistanceParametresApplicatif> Ouvrir(const char* ANom = "controleur.xcfg") {
    return TRef<TPersistanceParametresApplicatif>(Nouveau<TPersistanceParametresApplicatif>(
        U((Dossier.Chemin() / ANom).string()), nullptr, u"1.0.0.0"));
  }
  // The key source reads and writes through the same persistence as the store. This is what lets a
  // store opened later on the same file find the key again.
  TRef<TMemorisationLoginsServices> Memoire(IPersistanceParametresApplicatif* APersistance) {
    TRef<TSourceCleLeurreIdentification> cle(Nouveau<TSourceCleLeurreIdentification>(APersistance));
    return TRef<TMemorisationLoginsServices>(Nouveau<TMemorisationLoginsServices>(APersistance, cle.Get()));
  }
  std::string Contenu(const char* ANom = "controleur.xcfg") {
    std::ifstream f(Dossier.Chemin() / ANom);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  // Flattens both kinds into a list that can be compared as a whole. The kind comes first in each
  // tuple, so an entry that moved to the other kind would show as a difference.
  static std::vector<std::tuple<int, String, String, String>> Etat(TMemorisationLoginsServices* AMemoire) {
    std::vector<std::tuple<int, String, String, String>> r;
    for (int genre : {0, 1})
      for (const auto& [service, info] : AMemoire->Infos(genre))
        r.emplace_back(genre, service, info.Login.GetHexa(), info.EmpreinteMotDePasse.GetHexa());
    return r;
  }

  QuorlinTest::TDossierTemporaire Dossier;
};

TEST_F(MemorisationLoginsServices, RelueALIdentiqueSansEmpreinteEnClairDansLeFichier) {
  const TypeMotDePasseOffusque empreinteA = TypeMotDePasseOffusque::Create(u"EMPREINTE-ALPHA-0123456789ABCDEF");
  const TypeMotDePasseOffusque empreinteB = TypeMotDePasseOffusque::Create(u"EMPREINTE-BETA-FEDCBA9876543210");
  std::vector<std::tuple<int, String, String, String>> avant;
  {
    // The inner scope closes the store and its persistence before the file is read back, so the
    // second store can owe nothing to the first.
    TRef<TPersistanceParametresApplicatif> p = Ouvrir();
    TRef<TMemorisationLoginsServices> m = Memoire(p.Get());
    m->MemoriserInfosLoginServeurDonnees(u"Svc", TypeLoginOffusque::Create(u"premier"), empreinteA);
    // Same service again: only the last one stays.
    m->MemoriserInfosLoginServeurDonnees(u"Svc", TypeLoginOffusque::Create(u"serveur.donnees"), empreinteA);
    // Names compared exactly, and each kind on its own.
    m->MemoriserInfosLoginServeurDonnees(u"svc", TypeLoginOffusque::Create(u"minuscule"), empreinteB);
    m->MemoriserInfosLoginServeurSecondaire(u"Svc", TypeLoginOffusque::Create(u"relais"), empreinteB);
    avant = Etat(m.Get());
    // Four calls leave three entries: "Svc" and "svc" for kind 0, and "Svc" for kind 1. The second
    // call replaced the first.
    ASSERT_EQ(avant.size(), 3u);
    TypeInfosLoginService infos;
    ASSERT_TRUE(m->ChercherInfosLoginServeurDonnees(u"Svc", {}, {}, infos));
    EXPECT_EQ(infos.Login.GetEnClair(), u"serveur.donnees");
    EXPECT_TRUE(infos.EmpreinteMotDePasse.MemeValeurQue(empreinteA));
    EXPECT_EQ(infos.EmpreinteEmpreinteLogin, CalculerEmpreinteEmpreinteLogin(u"serveur.donnees"));
    // Kind 1 knows "Svc" only. The lower-case name exists in kind 0, which must not answer for the
    // other kind.
    EXPECT_FALSE(m->ChercherInfosLoginServeurSecondaire(u"svc", {}, {}, infos));
  }
  const std::string fichier = Contenu();
  // Without this, the searches below would succeed on an empty file.
  ASSERT_NE(fichier.find("InfosLoginsServices"), std::string::npos);
  for (const auto& e : {empreinteA, empreinteB}) {
    EXPECT_EQ(fichier.find(U8(e.GetHexa())), std::string::npos) << "scrambled form found";
    EXPECT_EQ(fichier.find(U8(e.GetEnClair())), std::string::npos) << "clear form found";
  }
  TRef<TMemorisationLoginsServices> relue = Memoire(Ouvrir().Get());
  EXPECT_EQ(Etat(relue.Get()), avant);
}

TEST_F(MemorisationLoginsServices, LaFormeBrouilleeEstLueEtChiffreeALaSauvegardeSuivante) {
  const TypeLoginOffusque login = TypeLoginOffusque::Create(u"ancien");
  const TypeMotDePasseOffusque empreinte = TypeMotDePasseOffusque::Create(u"EMPREINTE-ANCIENNE-42");
  {
    TRef<TPersistanceParametresApplicatif> p = Ouvrir();
    TNoeudXml section = p->AjouterNoeud(TMemorisationLoginsServices::NomSection, 1, true);
    // Writes an entry by hand in the scrambled form. A null kind or service leaves the attribute
    // or node out altogether, which is not the same as writing it empty.
    auto infos = [&](const char16_t* AGenre, const char16_t* AService) {
      TNoeudXml n = TXMLUtils::AjouterNoeudFils(section, u"Infos");
      if (AGenre) TXMLUtils::AffecterAttribut(n, u"GenrePublication", AGenre);
      if (AService) TXMLUtils::AjouterNoeudTexte(n, u"Service", AService);
      TXMLUtils::AjouterNoeudTexte(n, u"LoginUtilisateur", login.GetHexa());
      TXMLUtils::AjouterNoeudTexte(n, u"EmpreinteUtilisateur", empreinte.GetHexa());
    };
    infos(u"1", u"Relais");
    infos(nullptr, u"SansGenre");  // kind 0
    infos(u"0", nullptr);          // no service: ignored
    infos(u"7", u"GenreInconnu");  // ignored
    ASSERT_TRUE(p->EcrireFichier());
  }
  TRef<TMemorisationLoginsServices> m = Memoire(Ouvrir().Get());
  // Four entries were written and two remain: a missing kind counts as 0, while a missing service
  // or an unknown kind drops the entry without stopping the load.
  ASSERT_EQ(m->Infos(0).size(), 1u);
  ASSERT_EQ(m->Infos(1).size(), 1u);
  TypeInfosLoginService infos;
  ASSERT_TRUE(m->ChercherInfosLoginServeurDonnees(u"SansGenre", {}, {}, infos));
  EXPECT_TRUE(infos.EmpreinteMotDePasse.MemeValeurQue(empreinte));
  ASSERT_TRUE(m->ChercherInfosLoginServeurSecondaire(u"Relais", {}, {}, infos));
  EXPECT_EQ(infos.Login.GetEnClair(), u"ancien");

  // Loading alone does not rewrite the file: the scrambled form is still there.
  EXPECT_NE(Contenu().find(U8(empreinte.GetHexa())), std::string::npos);
  // Storing an unrelated entry is enough to convert the older ones, because the whole section is
  // written again. The store saves by itself, with no call to EcrireFichier here.
  m->MemoriserInfosLoginServeurSecondaire(u"Autre", login, empreinte);
  EXPECT_EQ(Contenu().find(U8(empreinte.GetHexa())), std::string::npos) << "rewritten enciphered";
  EXPECT_EQ(Etat(Memoire(Ouvrir().Get()).Get()), Etat(m.Get()));
}

TEST_F(MemorisationLoginsServices, RefusEtCasParticuliers) {
  TRef<TPersistanceParametresApplicatif> p = Ouvrir();
  TRef<TMemorisationLoginsServices> m = Memoire(p.Get());
  EXPECT_EQ(QuorlinTest::MessageDe([&] {
              m->MemoriserInfosLoginServeurDonnees(u"", TypeLoginOffusque::Create(u"x"),
                                                   TypeMotDePasseOffusque::Create(u"y"));
            }),
            u"ERREUR INTERNE : Mauvaise utilisation de MemoriserInfosLogin ()");
  // The refusal comes before any change, so nothing is stored under the empty name.
  EXPECT_TRUE(m->Infos(0).empty());

  // Enciphered under another controller's key: that entry is dropped, the
  // start-up goes on.
  m->MemoriserInfosLoginServeurDonnees(u"Svc", TypeLoginOffusque::Create(u"x"), TypeMotDePasseOffusque::Create(u"y"));
  TNoeudXml cle;
  bool modele = false;
  int32_t version = 0;
  ASSERT_TRUE(p->AtteindreNoeud(TSourceCleLeurreIdentification::NomSection, cle, modele, version));
  // Takes away the key section and leaves the entry enciphered with it. The store opened next
  // cannot recover that key and has to start with an empty list instead of failing.
  TXMLUtils::SupprimerNoeud(cle);
  ASSERT_TRUE(p->EcrireFichier());
  EXPECT_TRUE(Memoire(Ouvrir().Get())->Infos(0).empty());
}

// Lookups by the login's digest, when asked for, find the entry whatever
// the service name.
class TParEmpreinte : public TImplemente<TObjetInterfacable, IModeRechercheParEmpreinte> {
  QL_CLASSE(TParEmpreinte, TObjetInterfacable)
public:
  // Makes the digest the search criterion in place of the service name, as the lookups below show.
  bool RechercheParEmpreinte() override { return true; }
};

TEST_F(MemorisationLoginsServices, RechercheParEmpreinteDuLogin) {
  // Null persistence and key source: the store then works in memory alone.
  TRef<TMemorisationLoginsServices> m(Nouveau<TMemorisationLoginsServices>(
      nullptr, nullptr, TRef<IModeRechercheParEmpreinte>(Nouveau<TParEmpreinte>()).Get()));
  m->MemoriserInfosLoginServeurDonnees(u"Svc", TypeLoginOffusque::Create(u"Serveur.Un"),
                                       TypeMotDePasseOffusque::Create(u"E1"));
  TypeInfosLoginService infos;
  EXPECT_TRUE(m->ChercherInfosLoginServeurDonnees(
      u"AutreNom", {}, ObfusquerOctets(CalculerEmpreinteLogin(u"Serveur.Un")), infos));
  EXPECT_EQ(infos.Login.GetEnClair(), u"Serveur.Un");
  // The counterpart of the lookup above: here the service name matches and the digest does not,
  // and nothing is found.
  EXPECT_FALSE(m->ChercherInfosLoginServeurDonnees(u"Svc", {}, ObfusquerOctets(CalculerEmpreinteLogin(u"autre")),
                                                   infos));
  // The kind still separates the entries in this mode: the right digest finds nothing among
  // secondary servers.
  EXPECT_FALSE(m->ChercherInfosLoginServeurSecondaire(
      u"Svc", {}, ObfusquerOctets(CalculerEmpreinteLogin(u"Serveur.Un")), infos));
}

} // namespace MemorisationLoginsServicesTest
