// The downloads decrypt with the controller's AES cipher, which lives here.
#include "application/MiseAJourFichiers.h"

#include "security/Chiffreur.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace MiseAJourFichiersTest {

namespace {

// The 32-byte key and 16-byte vector fit AES-256 in CBC mode, whose block is 16 bytes. The first
// test encrypts with this same pair and also gives it to the service, so the decrypted text can
// match only if the service hands both to the factory unchanged.
const TBytes CleEssai(32, 0x5A);
const TBytes VecteurEssai(16, 0x11);

// The cipher is created when the service calls the factory, and the returned function captures the
// reference by value. That capture keeps the cipher alive as long as the decryptor, after the
// local variable is gone.
TFabriqueDechiffreurAES FabriqueAes() {
  return [](const TBytes& ACle, const TBytes& AVecteur) -> TDechiffreurAES {
    TRef<IChiffreur> c = CreerChiffreurAesCbc(ACle, AVecteur);
    return [c](const TBytes& AChiffre) { return c->Dechiffrer(AChiffre); };
  };
}

// The length is counted in bytes from the body itself, so the function also serves binary bodies
// that contain zeros. "premier", for example, gives Content-Length: 7.
std::string Reponse(const std::string& AStatut, const std::string& ATypeMime, const std::string& ACorps) {
  return "HTTP/1.0 " + AStatut + "\r\nContent-Type: " + ATypeMime + "\r\nContent-Length: " +
         std::to_string(ACorps.size()) + "\r\nConnection: close\r\n\r\n" + ACorps;
}

// openssl s_server answering each "GET /name" with the file "name" of its
// folder, which holds the whole response.
struct TServeurEssai {
  // Declaration order matters here: the authority is built from the path of the folder, so the
  // folder comes first. Destruction runs the other way, so the session goes before the server
  // process, and the folder they use goes last.
  TDossier Dossier{"majf"};
  TAutoriteEssai Autorite{Dossier.Chemin()};
  int Port = 0;
  std::unique_ptr<TProcessus> Processus;
  std::unique_ptr<TSessionClientsHttp> Session;

  TServeurEssai() {
    // The certificate is issued for the name localhost, which is why Url uses that name although
    // the server listens on 127.0.0.1. With the bare address in the URL, the name check of the
    // certificate would have nothing to match.
    Autorite.Signer("serveur", "localhost");
    fs::create_directories(Dossier.Chemin() / "www");
    Port = PortLibre();
    // With -HTTP, openssl looks up file names from its current folder, hence the cd into www and
    // the ../ before the certificate and key. The exec replaces the shell with openssl, so the
    // process held here is the server itself and ending it leaves no orphan behind.
    Processus = std::make_unique<TProcessus>(
        std::vector<std::string>{"/bin/sh", "-c",
                                 "cd '" + (Dossier.Chemin() / "www").string() + "' && exec " +
                                     ProgrammeRequis("openssl", "openssl") + " s_server -quiet -HTTP -accept 127.0.0.1:" +
                                     std::to_string(Port) + " -cert ../serveur.pem -key ../serveur.key"},
        Dossier.Chemin() / "sortie.log");
    // Starting the process does not mean that it listens yet, so the constructor waits for the
    // port. On failure the server's own log goes into the exception, as the folder that holds it
    // is about to be removed.
    if (!AttendrePort(Port)) throw std::runtime_error("openssl s_server did not start: " + Lire(Dossier.Chemin() / "sortie.log"));
    TypeInfoCreationSessionClientsHttp info;
    info.UserAgent = u"Essai";
    // The test authority is unknown to the system, so the session must be told to accept it for
    // the https downloads to succeed.
    info.FichierAutoritesCertification = Utf8VersChaine(Autorite.Certificat().string());
    Session = std::make_unique<TSessionClientsHttp>(info);
  }
  void Servir(const std::string& ANom, const std::string& AReponse) { Ecrire(Dossier.Chemin() / "www" / ANom, AReponse); }
  String Url(const std::string& ANom) const {
    return Utf8VersChaine("https://localhost:" + std::to_string(Port) + "/" + ANom);
  }
};

struct TRecepteur {
  std::vector<TypeResultatTelechargement> Resultats;
  int Appels = 0;
  // The handler captures this, so the receiver must stay at the same address while the service can
  // still call it. Batches are appended, which keeps the order across calls, and a call is counted
  // whatever the size of its batch.
  TSurFinTelechargement Gestionnaire() {
    return [this](const std::vector<TypeResultatTelechargement>& A) {
      ++Appels;
      Resultats.insert(Resultats.end(), A.begin(), A.end());
    };
  }
};

// Idle steps until ANombre results came, 20 s at most.
void TourneJusquA(TServiceQuorlinMiseAJourFichiers& AService, TRecepteur& ARecepteur, size_t ANombre) {
  // Running out of turns raises nothing here. The caller finds out through its own check on the
  // number of results.
  for (int i = 0; i < 2000 && ARecepteur.Resultats.size() < ANombre; ++i) {
    AService.Executer();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string ContenuDe(const String& AChemin) { return Lire(fs::path(ChaineVersUtf8(AChemin))); }

} // namespace

TEST(MiseAJourFichiers, ChaqueReferenceEstRapporteeUneFoisDansLOrdreDeLaFile) {
  TServeurEssai s;
  s.Servir("a.txt", Reponse("200 OK", "text/plain", "premier"));
  const TBytes clair = {'s', 'e', 'c', 'o', 'n', 'd', ' ', 'c', 'h', 'i', 'f', 'f', 'r', 'e'};
  // The clear text has 14 bytes, less than one 16-byte block, so the comparison at the end also
  // shows that padding does not reach the saved file.
  const TBytes chiffre = CreerChiffreurAesCbc(CleEssai, VecteurEssai)->Chiffrer(clair);
  s.Servir("b.bin", Reponse("200 OK", "application/octet-stream", std::string(chiffre.begin(), chiffre.end())));
  // A 204 reply carries neither a body nor a length. It counts as a success and yields an empty
  // file.
  s.Servir("vide", "HTTP/1.0 204 No Content\r\nConnection: close\r\n\r\n");
  s.Servir("absent", Reponse("404 Not Found", "text/plain; charset=utf-8", "introuvable"));

  TDossier temp("majf-temp");
  // The test names this folder but does not create it, so the permissions checked at the end are
  // those the service chose.
  const fs::path dossierFichiers = temp.Chemin() / "telechargements";
  TRef<TServiceQuorlinMiseAJourFichiers> service = Nouveau<TServiceQuorlinMiseAJourFichiers>(
      s.Session.get(), CleEssai, VecteurEssai, FabriqueAes(), Utf8VersChaine(dossierFichiers.string()));
  TRecepteur recepteur;
  service->SetSurFinTelechargement(recepteur.Gestionnaire());

  struct TCas {
    TGUID Id;
    String Url;
    bool Chiffre;
    bool Erreur;
    String TexteErreur;
    std::string Contenu;
  } const cas[] = {
      {TGUID::Nouveau(), s.Url("a.txt"), false, false, u"", "premier"},
      {TGUID::Nouveau(), s.Url("b.bin"), true, false, u"", std::string(clair.begin(), clair.end())},
      {TGUID::Nouveau(), s.Url("vide"), false, false, u"", ""},
      {TGUID::Nouveau(), s.Url("absent"), false, true, u"Not Found - introuvable", ""},
      {TGUID::Nouveau(), Utf8VersChaine("http://localhost:" + std::to_string(s.Port) + "/a.txt"), false, true,
       u"L'URL doit commencer par https://", ""},
  };
  // Queued while inactive: kept until the service runs.
  service->AjouterReference(TGUID::Nouveau(), u"", false);
  // The reference with an empty URL queued just before must give no result at all: five results
  // are expected, and the first belongs to the first row of the table.
  for (const TCas& c : cas) service->AjouterReference(c.Id, c.Url, c.Chiffre);
  service->Executer();
  EXPECT_TRUE(recepteur.Resultats.empty());
  service->SetActif(true);
  TourneJusquA(*service, recepteur, std::size(cas));
  // Deactivating hands over what is already finished, so doing it before the checks lets a surplus
  // result show up in the count.
  service->SetActif(false);

  ASSERT_EQ(recepteur.Resultats.size(), std::size(cas));
  for (size_t i = 0; i < std::size(cas); ++i) {
    const TypeResultatTelechargement& r = recepteur.Resultats[i];
    const TCas& c = cas[i];
    EXPECT_EQ(r.Identifiant, c.Id) << i;
    EXPECT_EQ(r.EstUneErreur, c.Erreur) << i << " " << ChaineVersUtf8(r.Erreur);
    EXPECT_EQ(r.Erreur, c.TexteErreur) << i;
    if (c.Erreur) {
      EXPECT_EQ(r.Chemin, u"") << i;
      continue;
    }
    EXPECT_EQ(ContenuDe(r.Chemin), c.Contenu) << i;
    struct stat st {};
    ASSERT_EQ(::stat(ChaineVersUtf8(r.Chemin).c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. What remains must be read and
    // write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  struct stat sd {};
  ASSERT_EQ(::stat(dossierFichiers.c_str(), &sd), 0);
  EXPECT_EQ(sd.st_mode & 0777, 0700u);
  // Nothing else was ever written there.
  size_t fichiers = 0;
  for ([[maybe_unused]] const auto& f : fs::directory_iterator(dossierFichiers)) ++fichiers;
  // Three successes, the empty one included, make three files. The two errors leave none.
  EXPECT_EQ(fichiers, 3u);
}

TEST(MiseAJourFichiers, DesactiverAbandonneLaFileEtRendLesResultatsFinis) {
  TServeurEssai s;
  // Forty downloads of 200,000 bytes give the queue enough work to be still unfinished when the
  // service is stopped.
  s.Servir("f", Reponse("200 OK", "text/plain", std::string(200000, 'x')));
  TDossier temp("majf-temp");
  TRef<TServiceQuorlinMiseAJourFichiers> service = Nouveau<TServiceQuorlinMiseAJourFichiers>(
      s.Session.get(), CleEssai, VecteurEssai, FabriqueAes(), Utf8VersChaine((temp.Chemin() / "t").string()));
  TRecepteur recepteur;
  service->SetSurFinTelechargement(recepteur.Gestionnaire());
  service->SetActif(true);
  std::vector<TGUID> ids;
  for (int i = 0; i < 40; ++i) {
    ids.push_back(TGUID::Nouveau());
    service->AjouterReference(ids.back(), s.Url("f"), false);
  }
  service->Executer();  // hands them over
  // Let one or two finish.
  TourneJusquA(*service, recepteur, 1);
  const int appelsAvant = recepteur.Appels;
  service->SetActif(false);
  // At least one call must come from inside SetActif(false) itself, since no Executer runs between
  // the two readings of the counter.
  EXPECT_GT(recepteur.Appels, appelsAvant);  // the last results were handed over
  EXPECT_FALSE(service->GetActif());
  const size_t recus = recepteur.Resultats.size();
  EXPECT_GE(recus, 1u);
  EXPECT_LT(recus, ids.size());
  for (size_t i = 0; i < recus; ++i) {
    // What was received must be the start of the queue, without gap or swap: with 3 results, they
    // are the first 3 references.
    EXPECT_EQ(recepteur.Resultats[i].Identifiant, ids[i]);
    EXPECT_FALSE(recepteur.Resultats[i].EstUneErreur) << ChaineVersUtf8(recepteur.Resultats[i].Erreur);
  }
  // Reactivated, the dropped ones do not come back.
  service->SetActif(true);
  // The pause gives a reference kept by mistake the time to be downloaded, so that the next step
  // would deliver it and change the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  service->Executer();
  service->SetActif(false);
  EXPECT_EQ(recepteur.Resultats.size(), recus);
}

} // namespace MiseAJourFichiersTest
