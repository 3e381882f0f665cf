// What the HTTP server tests share: a server on a free loopback port whose
// requests are processed by the test's main thread while a client runs on
// another thread, recording journals, and raw and curl clients.
#pragma once

#include "communication/tests/OutilsCommunication.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/server/ServeurConnexionHttp.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace QuorlinTest {

using namespace Quorlin;

// A handler whose answer is the test's function.
class TTraitementEssai : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementEssai, TTraitementRequeteHttp)
public:
  // The function is kept for the handler's whole life and may run once per request, so what it
  // captures by reference must outlive the server.
  explicit TTraitementEssai(std::function<void(TEchangeConnexionHttp*)> AAction) : FAction(std::move(AAction)) {}

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override { FAction(AEchange); }

private:
  std::function<void(TEchangeConnexionHttp*)> FAction;
};

// The line-writing side every test journal shares: lines are recorded.
template <class I>
class TJournalMemoireEssai : public TImplemente<TObjetInterfacable, I> {
public:
  void Tracer(const String& ATexte) override { Lignes.push_back(U8(ATexte)); }
  void TracerJSON(const nlohmann::ordered_json& AJson) override { Lignes.push_back(AJson.dump()); }
  // Goes through Tracer, so formatted and plain lines land in the same list, in call order.
  void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) override {
    Tracer(Format(AFormat, AArgs));
  }
  void Indenter() override {}
  void Desindenter() override {}
  bool GetActif() override { return true; }
  void SetActif(bool) override {}
  void SetEntete(const String&) override {}

  std::vector<std::string> Lignes;
};

// Records the JSON lines it is given.
class TJournalEssai : public TJournalMemoireEssai<IAdministrationJournal> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  String GetNom() override { return u"Exceptions"; }
  String GetTypeContenu() override { return u"application/json"; }
  std::vector<TypeInfosFichierJournal> GetFichiers() override { return {}; }
  String GetCheminFichier(const String&) override { return {}; }
  String GetNomFichierCourant() override { return {}; }
  void SupprimerFichier(const String&) override {}
  void SetTailleMaxMo(uint32_t) override {}
  bool EstAdministrable() override { return false; }
};

// Records each event: its kind, and the trace record's error for responses.
class TJournalHttpEssai : public TJournalMemoireEssai<IJournalHttp> {
  QL_CLASSE(TJournalHttpEssai, TObjetInterfacable)
public:
  bool EstInteresse(TEvenementHttp*) override { return true; }
  // A response gives the kind, the status and the error joined by spaces. With no error the line
  // still ends in a space, which an exact comparison must include.
  void Traiter(TEvenementHttp* AEvenement) override {
    std::string ligne = U8(NomValeur(AEvenement->GetGenre()));
    // Events that carry no connection keep the kind alone.
    if (auto* c = dynamic_cast<TEvenementConnexion*>(AEvenement))
      if (AEvenement->GetGenre() == TypeGenreEvenementHttp::GEH_Reponse)
        ligne += " " + std::to_string(c->GetConnexion()->GetStatut()) + " " + U8(c->GetConnexion()->GetSuivi()->Erreur);
    Evenements.push_back(ligne);
  }
  std::vector<std::string> Evenements;
};

// Every stop and error the server reports.
class TAbonneServeurEssai : public TImplemente<TObjetInterfacable, IAbonneServeurHttp> {
  QL_CLASSE(TAbonneServeurEssai, TObjetInterfacable)
public:
  // Start, errors and stop share one list so that a test can check their order; traces go to their
  // own list and do not disturb it.
  void TraiterFinInitialisation() override { Evenements.push_back("debut"); }
  void TraiterTrace(const String& ATexte) override { Traces.push_back(U8(ATexte)); }
  void TraiterErreur(const String& ATexte) override { Evenements.push_back("erreur " + U8(ATexte)); }
  void TraiterArret(int32_t) override { Evenements.push_back("arret"); }
  std::vector<std::string> Evenements;
  std::vector<std::string> Traces;
};

struct TReponseEssai {
  int Statut = 0;
  std::map<std::string, std::string> Entetes;  // names in lower case
  std::string Corps;
  // Stays false, with Statut at 0, when the bytes were not a complete HTTP/1.1 head, which tells a
  // missing answer from an error status.
  bool Recue = false;
  // Gives "" for a missing header as well as for an empty one; A tells the two apart. ANom must be
  // in lower case, as the keys are.
  std::string Entete(const std::string& ANom) const {
    auto i = Entetes.find(ANom);
    return i == Entetes.end() ? std::string() : i->second;
  }
  bool A(const std::string& ANom) const { return Entetes.count(ANom) != 0; }
};

inline TReponseEssai LireReponse(const std::string& ABrut) {
  TReponseEssai r;
  const size_t fin = ABrut.find("\r\n\r\n");
  if (ABrut.compare(0, 9, "HTTP/1.1 ") != 0 || fin == std::string::npos) return r;
  r.Recue = true;
  r.Statut = std::stoi(ABrut.substr(9, 3));
  // Skips the status line. In an answer without headers, p lands at fin + 2 and the loop never
  // runs.
  size_t p = ABrut.find("\r\n") + 2;
  while (p < fin) {
    // Always found: the last header's line end is the first half of the blank-line marker at fin.
    // p then becomes fin + 2, which ends the loop.
    const size_t e = ABrut.find("\r\n", p);
    const std::string ligne = ABrut.substr(p, e - p);
    const size_t d = ligne.find(':');
    std::string nom = ligne.substr(0, d);
    // std::tolower is undefined for negative values, which a plain char can hold, hence the
    // unsigned step.
    for (char& c : nom) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string valeur = ligne.substr(d + 1);
    while (!valeur.empty() && valeur[0] == ' ') valeur.erase(0, 1);
    // A header sent twice keeps its last value only.
    r.Entetes[nom] = valeur;
    p = e + 2;
  }
  // Everything after the blank line, as received: a chunked body would keep its chunk sizes, and
  // Content-Length is not checked.
  r.Corps = ABrut.substr(fin + 4);
  return r;
}

// Sends the bytes from ASource (or any loopback address) and reads until the
// server closes; '' when the connection failed.
inline std::string EchangeBrut(int APort, const std::string& ARequete, const char* ASource = nullptr,
                               int ADelaiSecondes = 20) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // Bounds each wait in recv, not the whole exchange; 0 would mean no limit.
  timeval delai{ADelaiSecondes, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  if (ASource) {
    // The port stays 0, so the system picks one and only the source address is imposed.
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, ASource, &source.sin_addr);
    ::bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source);
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(APort));
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  std::string r;
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    size_t envoye = 0;
    while (envoye < ARequete.size()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
      // end the whole test process.
      const ssize_t n = ::send(s, ARequete.data() + envoye, ARequete.size() - envoye, MSG_NOSIGNAL);
      // A failed send still goes on to the reading, since the server may have answered and closed
      // before taking the whole request.
      if (n <= 0) break;
      envoye += static_cast<size_t>(n);
    }
    char tampon[65536];
    for (;;) {
      const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
      // Zero is the server's close, a negative value an error or the time-out; either way the
      // bytes already read are returned. A request that leaves the connection open therefore waits
      // out the time-out.
      if (n <= 0) break;
      r.append(tampon, static_cast<size_t>(n));
    }
  }
  ::close(s);
  return r;
}

// The output of a command (stderr dropped).
inline std::string SortieCommande(const std::string& ACommande) {
  std::string r;
  // The redirection is appended to the text, so in "a; b" it covers b alone. The exit status is
  // not reported: a failing command shows only through its output.
  FILE* f = ::popen((ACommande + " 2>/dev/null").c_str(), "r");
  if (!f) return r;
  char tampon[4096];
  size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) r.append(tampon, n);
  ::pclose(f);
  return r;
}

class TEssaiServeurHttp : public ::testing::Test {
protected:
  void SetUp() override {
    FAttente = Nouveau<TAttenteServices>();
    FAiguilleur = Nouveau<TAiguilleurHttp>();
    FCompresseurs.AjouterCompresseur(Nouveau<TCompresseurGZip>());
    FCompresseurs.AjouterCompresseur(Nouveau<TCompresseurDeflate>());
    FCompresseurs.SetCompressionActive(true);
    FJournalHttp = Nouveau<TJournalHttpEssai>();
    FJournaux.AjouterJournal(FJournalHttp.Get());
    FJournalExceptions = Nouveau<TJournalEssai>();
    FAbonne = Nouveau<TAbonneServeurEssai>();
  }
  void TearDown() override {
    // The server goes first, while the dispatcher and journals it was given still exist. This does
    // nothing when the test has already stopped it.
    Arreter();
    FAiguilleur->Vider();
    TServicesApplication::Finaliser();
  }

  // AReglages runs before the start (time-outs, TLS material...).
  void Demarrer(const String& APrefixe = u"http://127.0.0.1:0/", const String& ACheminBase = u"",
                const std::function<void(TServeurConnexionHttp*)>& AReglages = {}) {
    const uint32_t verbes = BitVerbe(TypeVerbeHttp::HttpVerbGET) | BitVerbe(TypeVerbeHttp::HttpVerbHEAD) |
                            BitVerbe(TypeVerbeHttp::HttpVerbPOST) | BitVerbe(TypeVerbeHttp::HttpVerbPUT);
    FServeur = Nouveau<TServeurConnexionHttp>(APrefixe, FAiguilleur.Get(), &FCompresseurs, &FJournaux, nullptr,
                                              FJournalExceptions.Get(), verbes, FAttente.Get());
    FServeur->SetCheminBase(ACheminBase);
    FServeur->Abonner(FAbonne.Get());
    // Runs once the server is built and subscribed to but not yet listening, so a certificate set
    // here is in place for the first connection.
    if (AReglages) AReglages(FServeur.Get());
    FServeur->SetActif(true);
    // The prefix's port 0 lets the system choose, so the real port is read after activation. Tests
    // must build their URLs from FPort after Demarrer.
    FPort = FServeur->PortEcoute();
  }
  void Arreter() {
    if (!FServeur) return;
    FServeur->Fermer();
    FServeur = nullptr;
  }

  // Runs AAction on another thread while this one processes the requests.
  void PendantService(const std::function<void()>& AAction, int64_t ADelai = 60000) {
    std::atomic<bool> fini{false};
    std::thread t([&] {
      AAction();
      // Set before the wake-up: the other way round, the waiting thread could test the flag too
      // early and go back to waiting.
      fini = true;
      FAttente->Reveiller();
    });
    AttendreQue(FAttente.Get(), [&] { return fini.load(); }, ADelai);
    t.join();
  }
  TReponseEssai Requete(const std::string& ABrut, const char* ASource = nullptr) {
    std::string r;
    // r is written on the client thread and read only after the join inside PendantService, so it
    // needs no lock.
    PendantService([&] { r = EchangeBrut(FPort, ABrut, ASource); });
    return LireReponse(r);
  }
  // Each line in AEntetes must end with its own \r\n. "Connection: close" is what lets EchangeBrut
  // stop reading without its time-out.
  TReponseEssai Get(const std::string& AChemin, const std::string& AEntetes = "") {
    return Requete("GET " + AChemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + AEntetes + "Connection: close\r\n\r\n");
  }
  std::string Commande(const std::string& ACommande) {
    std::string r;
    PendantService([&] { r = SortieCommande(ACommande); });
    return r;
  }
  void Lien(const String& AUrl, std::function<void(TEchangeConnexionHttp*)> AAction,
            TypeGenreRequeteHttp AGenre = TypeGenreRequeteHttp::GRH_Get) {
    FAiguilleur->AjouterLien(AGenre, AUrl, Nouveau<TTraitementEssai>(std::move(AAction)));
  }

  TRef<TAttenteServices> FAttente;
  TRef<TAiguilleurHttp> FAiguilleur;
  TGestionnaireCompresseursHttp FCompresseurs;
  TGestionnaireJournauxHttp FJournaux;
  TRef<TJournalHttpEssai> FJournalHttp;
  TRef<TJournalEssai> FJournalExceptions;
  TRef<TAbonneServeurEssai> FAbonne;
  // Declared after the objects whose addresses it receives, so it is destroyed before them even if
  // TearDown did not run.
  TRef<TServeurConnexionHttp> FServeur;
  int FPort = 0;
};

} // namespace QuorlinTest
