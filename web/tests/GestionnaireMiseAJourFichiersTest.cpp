// The manager against a real https peer on the loopback address: Python's
// http.server wrapped in TLS with a certificate of a test authority
// (tests/peers/serveur_https_fichiers.py), which logs every request's path.
#include "web/projects/GestionnaireMiseAJourFichiers.h"

#include "common/foundation/I_AdminJournalEvenement.h"
#include "platform/rtl/FichierAtomique.h"
#include "security/Chiffreur.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <sys/stat.h>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace GestionnaireMiseAJourFichiersTest {

namespace {

// 32 and 16 bytes: an AES-256 key and one AES block. The manager and the cipher the tests create
// share this pair, so content encrypted by a test can be read back through the manager.
const TBytes CleEssai(32, 0x3C);
const TBytes VecteurEssai(16, 0x5A);

// The member order matters: Autorite is built from the path of Dossier, and destruction runs in
// reverse, so the session and the process go before the folder that holds their certificates and
// logs.
struct TServeurEssai {
  TDossier Dossier{"gmajf"};
  TAutoriteEssai Autorite{Dossier.Chemin()};
  int Port = 0;
  std::unique_ptr<TProcessus> Processus;
  std::unique_ptr<TSessionClientsHttp> Session;

  TServeurEssai() {
    // Debian's interpreter, whose ssl module the test relies on.
    const std::string python = "/usr/bin/python3";
    if (::access(python.c_str(), X_OK) != 0)
      throw std::runtime_error("python3 is missing: install the Debian package python3 (scripts/setup.sh)");
    // Done before the process starts, since the peer is given the certificate and key paths on its
    // command line. The name signed is localhost, the host that Url puts in every address.
    Autorite.Signer("serveur", "localhost");
    fs::create_directories(Dossier.Chemin() / "www");
    Port = PortLibre();
    const fs::path d = Dossier.Chemin();
    const fs::path script = fs::path(QUORLIN_SOURCES) / "tests" / "peers" / "serveur_https_fichiers.py";
    Processus = std::make_unique<TProcessus>(
        std::vector<std::string>{python, script.string(), std::to_string(Port), (d / "www").string(),
                                 (d / "serveur.pem").string(), (d / "serveur.key").string(),
                                 (d / "requetes.log").string()},
        d / "sortie.log");
    // Creating the process does not mean that it listens yet; without this wait the first download
    // could find the port closed. On failure the peer's own output goes into the message.
    if (!AttendrePort(Port)) throw std::runtime_error("the https peer did not start: " + Lire(d / "sortie.log"));
    TypeInfoCreationSessionClientsHttp info;
    info.UserAgent = u"Essai";
    // The session is told to accept the test authority, which no system store knows.
    info.FichierAutoritesCertification = U(Autorite.Certificat().string());
    Session = std::make_unique<TSessionClientsHttp>(info);
  }
  // Writing the same path again changes what the next download receives; the peer needs no
  // restart.
  void Servir(const std::string& AChemin, const std::string& AContenu) {
    const fs::path p = Dossier.Chemin() / "www" / AChemin;
    fs::create_directories(p.parent_path());
    Ecrire(p, AContenu);
  }
  // ASchema lets a test build an http address with the same host and port, to check that it is
  // refused.
  String Url(const std::string& AChemin, const char* ASchema = "https") const {
    return U(std::string(ASchema) + "://localhost:" + std::to_string(Port) + "/" + AChemin);
  }
  // Reads the log again at each call: one path per line, in the order the requests came.
  std::vector<std::string> Requetes() const {
    std::vector<std::string> lignes;
    std::istringstream flux(Lire(Dossier.Chemin() / "requetes.log"));
    for (std::string l; std::getline(flux, l);) lignes.push_back(l);
    return lignes;
  }
};

// Answers and errors go into one list, so that its size counts finished downloads of either
// outcome and its order is the order of the notifications.
class TAbonneEssai : public TImplemente<TObjetInterfacable, INotifMiseAJourFichier> {
public:
  struct TEvenement {
    TGUID Id;
    bool Erreur;
    bool MisAJour;
    String Message;
  };
  void SurReponse(const TGUID& AIdentifiant, bool AMettreAJour) override {
    Evenements.push_back({AIdentifiant, false, AMettreAJour, String()});
  }
  void SurErreur(const TGUID& AIdentifiant, const String& AMessage) override {
    Evenements.push_back({AIdentifiant, true, false, AMessage});
  }
  std::vector<TEvenement> Evenements;
};

class TJournalEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
public:
  // Flattens an event to "category|status|message", keeping the first category only, so that a
  // test compares one string.
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    Lignes.push_back(ACategories.at(0) + u"|" + IntToStr(AStatut) + u"|" + AMessage);
  }
  std::vector<String> Lignes;
};

// Gestionnaire is declared last because it is built from the session, journal and folder above it,
// and is thus destroyed before them.
struct TEssai {
  TServeurEssai Serveur;
  TDossier Travail{"gmajf-travail"};
  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  TRef<TAbonneEssai> Abonne{Nouveau<TAbonneEssai>()};
  TRef<TGestionnaireMiseAJourFichiers> Gestionnaire;

  TEssai() {
    Gestionnaire = TRef<TGestionnaireMiseAJourFichiers>(Nouveau<TGestionnaireMiseAJourFichiers>(
        Serveur.Session.get(), Journal.Get(), CleEssai, VecteurEssai, DossierTelechargements()));
    EXPECT_TRUE(Gestionnaire->Abonner(Abonne.Get()));
  }
  String DossierTelechargements() const { return U((Travail.Chemin() / "telechargements").string()); }
  String Enregistrement() const { return U((Travail.Chemin() / "enregistres").string()); }
  // Idle steps until ANombre results came, 20 s at most.
  void Attendre(size_t ANombre) {
    // ANombre is the total since the start of the test, not the number still to come: a test that
    // waited for 1 and then asks for five more passes 6. The final check wants equality, so an
    // extra notification fails as well.
    for (int i = 0; i < 2000 && Abonne->Evenements.size() < ANombre; ++i) {
      Gestionnaire->ServiceTelechargement()->Executer();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(Abonne->Evenements.size(), ANombre);
  }
  // directory_iterator throws when the folder does not exist, so a result of 0 means that it is
  // there and empty.
  size_t FichiersTelecharges() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(ChaineVersUtf8(DossierTelechargements()))) ++n;
    return n;
  }
};

// Gives 0 when the file cannot be examined, which can never equal the expected 0600.
uint32_t Droits(const fs::path& AChemin) {
  struct stat s {};
  return ::stat(AChemin.c_str(), &s) == 0 ? (s.st_mode & 0777) : 0;
}

} // namespace

TEST(GestionnaireMiseAJourFichiers, PoolCirculaireEtTelechargementIdentique) {
  TEssai e;
  for (const char* p : {"p1/f.xml", "p2/f.xml", "p3/f.xml"}) e.Serveur.Servir(p, "<v1/>");
  const TGUID id = TGUID::Nouveau();
  // No copy yet: downloaded at once.
  e.Gestionnaire->AjouterFichier(id, u"f.xml", e.Enregistrement(), u"",
                                 {e.Serveur.Url("p1/f.xml"), e.Serveur.Url("p2/f.xml"), e.Serveur.Url("p3/f.xml")},
                                 false, true);
  e.Attendre(1);
  EXPECT_FALSE(e.Abonne->Evenements[0].Erreur) << U8(e.Abonne->Evenements[0].Message);
  EXPECT_TRUE(e.Abonne->Evenements[0].MisAJour);
  const fs::path enregistre = fs::path(U8(e.Enregistrement())) / "f.xml";
  EXPECT_EQ(e.Gestionnaire->GetCheminFichier(id), U(enregistre.string()));
  EXPECT_EQ(Lire(enregistre), "<v1/>");
  EXPECT_EQ(Droits(enregistre), 0600u);

  // The same content again: the copy stays untouched.
  const fs::file_time_type passe = fs::file_time_type::clock::now() - std::chrono::hours(3);
  // Moves the date three hours back, so that any rewriting of the copy, even with the same bytes,
  // shows as a changed date.
  fs::last_write_time(enregistre, passe);
  // Five requests without waiting in between; with the first download that makes the six results
  // awaited next.
  for (int i = 0; i < 5; ++i) e.Gestionnaire->ForcerTelechargement(id);
  e.Attendre(6);
  for (const auto& ev : e.Abonne->Evenements) EXPECT_FALSE(ev.Erreur) << U8(ev.Message);
  for (size_t i = 1; i < 6; ++i) EXPECT_FALSE(e.Abonne->Evenements[i].MisAJour);
  EXPECT_EQ(fs::last_write_time(enregistre), passe);

  // Circular order from whichever start.
  const std::vector<std::string> requetes = e.Serveur.Requetes();
  ASSERT_EQ(requetes.size(), 6u);
  // The third character of a path is the number of its folder: "/p2/f.xml" gives 1, and the next
  // request must then give (1 + 1) % 3 = 2, that is p3. Only the succession is checked, since the
  // first address is not fixed.
  const auto rang = [](const std::string& ARequete) { return ARequete.at(2) - '1'; };
  for (size_t i = 1; i < requetes.size(); ++i) EXPECT_EQ(rang(requetes[i]), (rang(requetes[i - 1]) + 1) % 3);
  // A new content replaces it; the downloads never stay behind.
  for (const char* p : {"p1/f.xml", "p2/f.xml", "p3/f.xml"}) e.Serveur.Servir(p, "<v2/>");
  for (int i = 0; i < 3; ++i) e.Gestionnaire->ForcerTelechargement(id);
  e.Attendre(9);
  EXPECT_EQ(Lire(enregistre), "<v2/>");
  // All three downloads bring the new content, but only the first finds a different copy to
  // replace. The count starts at index 6, after the results of the earlier rounds.
  EXPECT_EQ(std::count_if(e.Abonne->Evenements.begin() + 6, e.Abonne->Evenements.end(),
                          [](const auto& ev) { return ev.MisAJour; }),
            1);
  // The downloads folder must be empty after identical contents as well as after replacements.
  EXPECT_EQ(e.FichiersTelecharges(), 0u);
  EXPECT_TRUE(e.Journal->Lignes.empty());
}

TEST(GestionnaireMiseAJourFichiers, EchecsJournalisesSurDemandeEtUrlHttpRefusee) {
  TEssai e;
  e.Serveur.Servir("p1/f.xml", "<v1/>");
  const TGUID trace = TGUID::Nouveau();
  const TGUID muet = TGUID::Nouveau();
  const TGUID http = TGUID::Nouveau();
  // The last argument asks for failures to be journalled: true for trace and http, false for muet,
  // hence three errors but two journal lines. Waiting after each registration fixes the order of
  // the results and of the lines.
  e.Gestionnaire->AjouterFichier(trace, u"a.xml", e.Enregistrement(), u"", {e.Serveur.Url("absent.xml")}, false, true);
  e.Attendre(1);
  e.Gestionnaire->AjouterFichier(muet, u"b.xml", e.Enregistrement(), u"", {e.Serveur.Url("absent.xml")}, false, false);
  e.Attendre(2);
  e.Gestionnaire->AjouterFichier(http, u"c.xml", e.Enregistrement(), u"", {e.Serveur.Url("p1/f.xml", "http")}, false,
                                 true);
  e.Attendre(3);
  for (const auto& ev : e.Abonne->Evenements) EXPECT_TRUE(ev.Erreur);
  EXPECT_EQ(e.Abonne->Evenements[2].Message, u"L'URL doit commencer par https://");
  ASSERT_EQ(e.Journal->Lignes.size(), 2u);
  // Only the beginning is compared, because the reason between the parentheses comes from the
  // failed request. For the refused address the reason is a fixed text, so that line is compared
  // whole.
  const String prefixe = u"HIST|2|Erreur de téléchargement url : " + e.Serveur.Url("absent.xml") + u" (";
  EXPECT_EQ(e.Journal->Lignes[0].substr(0, prefixe.size()), prefixe) << U8(e.Journal->Lignes[0]);
  EXPECT_EQ(e.Journal->Lignes[1], u"HIST|2|Erreur de téléchargement url : " + e.Serveur.Url("p1/f.xml", "http") +
                                      u" (L'URL doit commencer par https://)");
  // The refused URL never reached the peer.
  EXPECT_EQ(e.Serveur.Requetes(), (std::vector<std::string>{"/absent.xml", "/absent.xml"}));
  // After a failed first download there is no copy to point to: the path stays empty and the
  // destination folder is not even created.
  for (const TGUID& id : {trace, muet, http}) EXPECT_EQ(e.Gestionnaire->GetCheminFichier(id), u"");
  EXPECT_FALSE(fs::exists(U8(e.Enregistrement())));
}

TEST(GestionnaireMiseAJourFichiers, UnRemplacementInterrompuLaisseLAncienneCopie) {
  TEssai e;
  e.Serveur.Servir("f.xml", "<nouveau/>");
  const fs::path dossier = U8(e.Enregistrement());
  fs::create_directories(dossier);
  Ecrire(dossier / "f.xml", "<ancien/>");
  const TGUID id = TGUID::Nouveau();
  // A copy already exists, so registering starts no download and the count of results begins at 0.
  e.Gestionnaire->AjouterFichier(id, u"f.xml", e.Enregistrement(), u"", {e.Serveur.Url("f.xml")}, false, false);
  ASSERT_EQ(e.Gestionnaire->GetCheminFichier(id), U((dossier / "f.xml").string()));

  // The lambda below captures nothing, so the step that must fail reaches it through a static
  // variable.
  static TypeEtapeFichierAtomique etapePanne;
  size_t attendus = 0;
  for (TypeEtapeFichierAtomique etape : {TypeEtapeFichierAtomique::efaEcriture, TypeEtapeFichierAtomique::efaFsync,
                                         TypeEtapeFichierAtomique::efaRenommage}) {
    etapePanne = etape;
    // The hook fails the chosen step with EIO and lets the others pass with 0. It stays in place
    // until the result has arrived, then the previous one is put back, so that the failure cannot
    // spill into the next round or another test.
    TInjectionPanneFichierAtomique ancienne = DefinirInjectionPanneFichierAtomique(
        [](TypeEtapeFichierAtomique AEtape, const String&) { return AEtape == etapePanne ? EIO : 0; });
    e.Gestionnaire->ForcerTelechargement(id);
    e.Attendre(++attendus);
    DefinirInjectionPanneFichierAtomique(ancienne);
    EXPECT_TRUE(e.Abonne->Evenements.back().Erreur);
    EXPECT_EQ(Lire(dossier / "f.xml"), "<ancien/>");
    // One file means that the old copy stands alone: the interrupted replacement left no temporary
    // file beside it.
    size_t fichiers = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dossier)) ++fichiers;
    EXPECT_EQ(fichiers, 1u);
  }
  // With the hook gone the same request succeeds, so the three failures did not block the file for
  // later downloads.
  e.Gestionnaire->ForcerTelechargement(id);
  e.Attendre(++attendus);
  EXPECT_TRUE(e.Abonne->Evenements.back().MisAJour);
  EXPECT_EQ(Lire(dossier / "f.xml"), "<nouveau/>");
  EXPECT_EQ(e.FichiersTelecharges(), 0u);
}

TEST(GestionnaireMiseAJourFichiers, CopieDOrigineGardeeEtFichierChiffre) {
  TEssai e;
  const std::string clair = "<EntityDescriptor/>";
  // Encrypted with the pair given to the manager; the peer serves these bytes as they are.
  const TBytes chiffre = CreerChiffreurAesCbc(CleEssai, VecteurEssai)->Chiffrer(TBytes(clair.begin(), clair.end()));
  e.Serveur.Servir("meta.bin", std::string(chiffre.begin(), chiffre.end()));
  const fs::path origine = e.Travail.Chemin() / "origine";
  fs::create_directories(origine);
  const fs::path enregistres = U8(e.Enregistrement());
  fs::create_directories(enregistres);
  // The origin copy, newer than the saved one, is used.
  Ecrire(enregistres / "meta.bin", "vieux");
  // Two files written one after the other would have nearly the same date; two hours make the
  // origin copy clearly the newer one.
  fs::last_write_time(enregistres / "meta.bin", fs::file_time_type::clock::now() - std::chrono::hours(2));
  Ecrire(origine / "meta.bin", "livre");
  const TGUID id = TGUID::Nouveau();
  e.Gestionnaire->AjouterFichier(id, u"meta.bin", e.Enregistrement(), U(origine.string()), {e.Serveur.Url("meta.bin")},
                                 true, false);
  EXPECT_EQ(e.Gestionnaire->GetCheminFichier(id), U((origine / "meta.bin").string()));
  // Registered again: the first registration stands.
  e.Gestionnaire->AjouterFichier(id, u"autre.bin", u"/nulle/part", u"", {}, false, false);
  EXPECT_EQ(e.Gestionnaire->GetCheminFichier(id), U((origine / "meta.bin").string()));

  // The download is saved in the destination folder, never over the origin copy, and the path
  // returned moves to the saved file.
  e.Gestionnaire->ForcerTelechargement(id);
  e.Attendre(1);
  EXPECT_TRUE(e.Abonne->Evenements[0].MisAJour) << U8(e.Abonne->Evenements[0].Message);
  EXPECT_EQ(e.Gestionnaire->GetCheminFichier(id), U((enregistres / "meta.bin").string()));
  EXPECT_EQ(Lire(origine / "meta.bin"), "livre");
  // Kept encrypted, read back in clear.
  EXPECT_EQ(Lire(enregistres / "meta.bin"), std::string(chiffre.begin(), chiffre.end()));
  // Decryption happens on reading: the file on disk keeps the encrypted bytes, and only this call
  // returns the clear ones.
  EXPECT_EQ(e.Gestionnaire->GetContenuDechiffre(id), TBytes(clair.begin(), clair.end()));
  // An unknown identifier gives empty content, whereas a known file registered as not encrypted
  // raises an exception, as checked below.
  EXPECT_TRUE(e.Gestionnaire->GetContenuDechiffre(TGUID::Nouveau()).empty());

  const TGUID clairId = TGUID::Nouveau();
  // The origin folder serves here as the destination, so a copy is already there and no address is
  // needed.
  e.Gestionnaire->AjouterFichier(clairId, u"meta.bin", U(origine.string()), u"", {}, false, false);
  EXPECT_EQ(MessageDe([&] { e.Gestionnaire->GetContenuDechiffre(clairId); }), u"Ce fichier n'est pas chiffré !");
}

TEST(GestionnaireMiseAJourFichiers, EnregistrementEtTacheQuotidienne) {
  TEssai e;
  // The name is checked first, then the destination, and the second message quotes the file name.
  EXPECT_EQ(MessageDe([&] { e.Gestionnaire->AjouterFichier(TGUID::Nouveau(), u"", e.Enregistrement(), u"", {}, false, false); }),
            u"Il faut fournir un nom de fichier à maintenir à jour");
  EXPECT_EQ(MessageDe([&] { e.Gestionnaire->AjouterFichier(TGUID::Nouveau(), u"x.xml", u"", u"", {}, false, false); }),
            u"Il faut fournir un emplacement où enregistrer le fichier x.xml");
  // The constructor of TEssai has already subscribed this object; a second subscription is refused
  // with false.
  EXPECT_FALSE(e.Gestionnaire->Abonner(e.Abonne.Get()));

  // Without any URL nothing is asked and no copy appears.
  const TGUID sansUrl = TGUID::Nouveau();
  e.Gestionnaire->AjouterFichier(sansUrl, u"s.xml", e.Enregistrement(), u"", {}, false, false);
  e.Gestionnaire->ForcerTelechargement(sansUrl);
  // Attendre(0) would return at once, so the steps are run by hand: 20 times 10 ms give an
  // unwanted download some time to show itself.
  for (int i = 0; i < 20; ++i) {
    e.Gestionnaire->ServiceTelechargement()->Executer();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(e.Abonne->Evenements.empty());
  EXPECT_EQ(e.Gestionnaire->GetCheminFichier(sansUrl), u"");

  // The daily task: a first run 1 to 180 minutes ahead, then every day; a
  // run asks for every file.
  ITachePlanifiee* tache = e.Gestionnaire->Tache();
  EXPECT_TRUE(tache->GetActif());
  EXPECT_DOUBLE_EQ(tache->GetPeriode(), 1.0);
  // Dates count in days, so the difference times 24 * 60 gives minutes: 0.125 day is 180. The
  // lower bound of 0.5 rather than 1 allows for the time spent between planning the task and this
  // check.
  const double minutes = (tache->GetDateDebut() - TTachePlanifiee::Maintenant()) * 24 * 60;
  EXPECT_GT(minutes, 0.5);
  EXPECT_LE(minutes, 180.0);
  e.Serveur.Servir("t.xml", "t");
  e.Gestionnaire->AjouterUrlTelechargement(sansUrl, e.Serveur.Url("t.xml"));  // no copy: at once
  e.Attendre(1);
  // Removing an unknown identifier does nothing; the registered file is still downloaded by the
  // run that follows.
  e.Gestionnaire->SupprimerFichier(TGUID::Nouveau());
  tache->Executer();
  e.Attendre(2);
  // The second download brings the same content, so the run is notified but replaces nothing.
  EXPECT_FALSE(e.Abonne->Evenements[1].MisAJour);
  EXPECT_TRUE(e.Gestionnaire->Desabonner(e.Abonne.Get()));
  // The first call removed the subscriber, so there is none left to remove and the answer is
  // false.
  EXPECT_FALSE(e.Gestionnaire->Desabonner(e.Abonne.Get()));
  struct stat s {};
  ASSERT_EQ(::stat(U8(e.DossierTelechargements()).c_str(), &s), 0);
  // Downloads pass through a folder that only its owner can open.
  EXPECT_EQ(s.st_mode & 0777, 0700u);
}

} // namespace GestionnaireMiseAJourFichiersTest

namespace GestionnaireMiseAJourFichiersTest {

// The key material of the encrypted files comes from the settings; the
// program's defaults stand in for what is missing or unreadable.
TEST(GestionnaireMiseAJourFichiers, CleEtVecteurDesParametres) {
  TBytes cleDefaut;
  TBytes vecteurDefaut;
  // Without any settings both values come from the defaults. They are kept here to be compared
  // with later, so the test need not spell them out.
  LireCleMiseAJourFichiers(nullptr, cleDefaut, vecteurDefaut);
  EXPECT_EQ(cleDefaut.size(), 32u);
  EXPECT_EQ(vecteurDefaut.size(), 16u);
  // 64 hexadecimal digits make 32 bytes, each pair "AA" giving 0xAA.
  const String cle(64, u'A');
  struct TCas {
    String Document;
    TBytes Cle;
    TBytes Vecteur;
  } const cas[] = {
      {u"<ROOT/>", cleDefaut, vecteurDefaut},
      {u"<ROOT><MiseAJourFichiers><CleAES>" + cle + u"</CleAES><VecteurAES>0102030405060708090A0B0C0D0E0F10"
       u"</VecteurAES></MiseAJourFichiers></ROOT>",
       TBytes(32, 0xAA), TBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      // Too short, not hexadecimal: the defaults.
      {u"<ROOT><MiseAJourFichiers><CleAES>AABB</CleAES><VecteurAES>zz</VecteurAES></MiseAJourFichiers></ROOT>",
       cleDefaut, vecteurDefaut},
  };
  // Key and vector are compared separately in each case, and the trace names the document that
  // failed.
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Document));
    TRef<IPersistanceParametresApplicatif> parametres(Nouveau<TPersistanceMemoire>(c.Document));
    TBytes lueCle;
    TBytes lueVecteur;
    LireCleMiseAJourFichiers(parametres.Get(), lueCle, lueVecteur);
    EXPECT_EQ(lueCle, c.Cle);
    EXPECT_EQ(lueVecteur, c.Vecteur);
  }
}

} // namespace GestionnaireMiseAJourFichiersTest
