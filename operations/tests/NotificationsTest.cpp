// The controller's messages to its journal, its requests to the maker's two
// web services (notification activation and error reports, against an https
// stand-in) and the rules by which repeated errors are reported.
#include "common/foundation/InformationApplication.h"
#include "common/foundation/ServiceQuorlin.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "operations/notifications/GestionRapportErreurService.h"
#include "operations/notifications/ImplGestionMessageSimpleJournalAdmin.h"
#include "operations/notifications/ServiceDemandeActivationNotificationDiagnostic.h"
#include "platform/boucle/Boucle.h"
#include "platform/http/ClientHttp.h"
#include "foundation/XMLUtils.h"
#include "platform/xml/DomXml.h"
#include "security/Certificat.h"
#include "security/SessionsClientsHttp.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace NotificationsTest {

// Stands in for the administration journal and keeps each event as one line of text, so a test can
// compare whole lines in the order they were written.
class TJournalOperationsEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    // A line reads category|status|message, for example "TRACE|0|titre-texte". The first category
    // alone is kept, and at(0) throws if the caller passes an empty list.
    Lignes.push_back(ACategories.at(0) + u"|" + IntToStr(AStatut) + u"|" + AMessage);
  }
  std::vector<String> Lignes;
};

TEST(MessagesSimplesJournal, ChaqueMessageDonneUneLigneEtUneReponseImmediate) {
  TRef<TJournalOperationsEssai> journal(Nouveau<TJournalOperationsEssai>());
  // The 1 given here is the level that GetNiveauGestion must hand back below.
  TRef<IGestionMessageSimple> gestion(Nouveau<TGestionMessageJournalAdmin>(journal.Get(), 1));
  // Nobody agreed to a question: "no", never "yes".
  EXPECT_EQ(gestion->AfficherMessage(true, u"texte", u"titre", KGenreMessageQuestion, KBoutonsOuiNon, nullptr, false,
                                     true, 0, 0),
            KReponseNon);
  EXPECT_EQ(gestion->AfficherMessage(true, u"texte", u"", KGenreMessageErreur, KBoutonOk, nullptr, false, true, 0, 0),
            KReponseOk);
  const auto debut = std::chrono::steady_clock::now();
  // The delay passed is 10000 and the answer must come in under 5 s, so a handler that really
  // waited would fail here. The steady clock keeps a change of the system time out of the measure.
  EXPECT_EQ(gestion->AfficherMessageAvecDelai(u"attendre", u"t", 10000, KGenreMessageInformation, KBoutonOk, true, 0,
                                              0),
            KReponseOk);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
  EXPECT_EQ(gestion->GetNiveauGestion(), 1);
  // The message is title, dash, text: an empty title still leaves its dash, as in "-texte".
  // Question, error and information all come out with status 0, so the kind of message does not
  // change the journal status.
  EXPECT_EQ(journal->Lignes, (std::vector<String>{u"TRACE|0|titre-texte", u"TRACE|0|-texte", u"TRACE|0|t-attendre"}));
  // Through the stack the controller registers.
  TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(gestion.Get()));
  // The stack must pass the call on to the handler it was built with and bring back its answer:
  // "no" comes back and the line lands in the same journal.
  EXPECT_EQ(pile->AfficherMessage(true, u"encore", u"q", KGenreMessageQuestion, KBoutonsOuiNon, nullptr, false, true,
                                  0, 0),
            KReponseNon);
  EXPECT_EQ(journal->Lignes.back(), u"TRACE|0|q-encore");
}

TEST(ReponseActivation, LectureSelonTypeEtContenu) {
  auto octets = [](std::string_view A) { return TBytes(A.begin(), A.end()); };
  const String xml = u"application/xml; charset=utf-8";
  // Erreur decides how a case must end: null means the reading returns Activation and Message,
  // anything else is the exact text of the exception it must throw.
  struct Cas {
    const char* Nom;
    String Type;
    std::string Corps;
    bool Activation;
    const char16_t* Message;
    const char16_t* Erreur;
  };
  // The type is compared without regard to case, yet text/xml is refused even around a valid body.
  // The DTD case must fail as invalid XML instead of having its entity read from the file. The
  // oversized body is well formed, 70000 spaces inside R, 70007 bytes in all, so its size is the
  // one reason to refuse it.
  const Cas cas[] = {
      {"activée", xml, "<R><ACTIVATION>true</ACTIVATION></R>", true, u"", nullptr},
      {"type en capitales", u"Application/XML; Charset=UTF-8", "<R><ACTIVATION>1</ACTIVATION></R>", true, u"", nullptr},
      {"sans ACTIVATION ni MESSAGE", xml, "<R/>", false, u"", nullptr},
      {"message", xml, "<R><MESSAGE>Client inconnu</MESSAGE></R>", false, u"Client inconnu", nullptr},
      {"text/xml", u"text/xml", "<R><ACTIVATION>true</ACTIVATION></R>", false, u"", u"Type MIME inattendu text/xml"},
      {"pas du XML", xml, "<R><ACTIVATION>", false, u"", u"xml invalide"},
      {"DTD", xml, "<!DOCTYPE R [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><R><MESSAGE>&e;</MESSAGE></R>", false, u"",
       u"xml invalide"},
      {"trop grand", xml, "<R>" + std::string(70000, ' ') + "</R>", false, u"", u"Réponse trop grande"},
  };
  for (const Cas& c : cas) {
    try {
      // Both ways out are checked: a return where an error was expected fails on the next line,
      // and an exception where none was expected fails in the catch.
      const TypeReponseActivation r = LireReponseActivation(c.Type, octets(c.Corps));
      EXPECT_EQ(c.Erreur, nullptr) << c.Nom;
      EXPECT_EQ(r.Activation, c.Activation) << c.Nom;
      EXPECT_EQ(r.Message, c.Message) << c.Nom;
    } catch (const Exception& e) {
      // ASSERT and not EXPECT, because the next line compares the message with c.Erreur and must
      // not run on a null pointer.
      ASSERT_NE(c.Erreur, nullptr) << c.Nom << ": " << ChaineVersUtf8(e.Message());
      EXPECT_EQ(e.Message(), c.Erreur) << c.Nom;
    }
  }
}

TRef<IInformationApplication> InformationEssai() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{26, 0, 1, 4}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
}

// The maker's services on the loopback, over TLS from a test authority.
struct TServiceEditeurEssai {
  // The order of the members matters. Autorite is built from the path of Dossier, so Dossier comes
  // first; destruction runs backwards, so the reference to the sessions goes before the peer
  // process, and the process before the folder it writes in.
  TDossier Dossier{"editeur"};
  TAutoriteEssai Autorite{Dossier.Chemin()};
  int Port = 0;
  std::unique_ptr<TProcessus> Processus;
  TDossier Magasins{"magasins"};
  TDossier Config{"config-http"};
  TRef<TSessionsClientsHttp> Sessions;

  TServiceEditeurEssai() {
    const std::string python = "/usr/bin/python3";
    if (::access(python.c_str(), X_OK) != 0)
      throw std::runtime_error("python3 is missing: install the Debian package python3 (scripts/setup.sh)");
    // The name signed here must stay the one Url() writes, since the client checks the certificate
    // against the host it calls.
    Autorite.Signer("serveur", "localhost");
    fs::create_directories(Dossier.Chemin() / "requetes");
    Port = PortLibre();
    const fs::path d = Dossier.Chemin();
    const fs::path script = fs::path(QUORLIN_SOURCES) / "tests" / "peers" / "serveur_editeur.py";
    // The peer receives its port, the folder where it leaves the requests, then its certificate
    // and key. Its output goes to sortie.log, which the exception below quotes if the port never
    // opens.
    Processus = std::make_unique<TProcessus>(
        std::vector<std::string>{python, script.string(), std::to_string(Port), (d / "requetes").string(),
                                 (d / "serveur.pem").string(), (d / "serveur.key").string()},
        d / "sortie.log");
    if (!AttendrePort(Port)) throw std::runtime_error("the https peer did not start: " + Lire(d / "sortie.log"));
    // The sessions trust the test authority through the machine's "ROOT"
    // folder, as the controller's do.
    fs::create_directories(Magasins.Chemin() / "ROOT");
    // The authority's certificate is put in place and the store root redirected before the
    // sessions are created, so that they find it from their first request.
    fs::copy_file(Autorite.Certificat(), Magasins.Chemin() / "ROOT" / "ca.pem");
    DefinirRacineMagasinsCertificats(true, U(Magasins.Chemin().string()));
    // The proxy settings come from this fixed lambda, so a proxy configured on the machine does
    // not come between the client and the loopback peer.
    Sessions = Nouveau<TSessionsClientsHttp>(U((Config.Chemin() / "").string()), u"Essai",
                                             TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr});
  }
  // The store root is set outside this object and would otherwise go on pointing at a temporary
  // folder of a finished test.
  ~TServiceEditeurEssai() { DefinirRacineMagasinsCertificats(true, u""); }
  String Url(const std::string& AChemin, const char* ASchema = "https") const {
    return U(std::string(ASchema) + "://localhost:" + std::to_string(Port) + AChemin);
  }
  TypeEnvoiRequeteEditeur Envoi() const { return EnvoiRequeteEditeur(Sessions.Get()); }
  // The bodies received, in order.
  std::vector<std::string> Requetes() const {
    std::vector<std::string> r;
    // The peer numbers its files from 001.xml. The first number not found ends the list, so the
    // numbering must have no gap.
    for (int n = 1;; ++n) {
      char nom[16];
      std::snprintf(nom, sizeof nom, "%03d.xml", n);
      const fs::path p = Dossier.Chemin() / "requetes" / nom;
      if (!fs::exists(p)) return r;
      r.push_back(Lire(p));
    }
  }
  // Polls for 10 s at most (1000 times 10 ms) and then returns whatever has arrived, fewer or more
  // than asked. Callers therefore check the size before they index.
  std::vector<std::string> AttendreRequetes(size_t ANombre) const {
    for (int i = 0; i < 1000 && Requetes().size() < ANombre; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Requetes();
  }
};

// Writes each answer as text: "oui", "non" or "erreur:" and the message. The list has no lock
// because the answers are told on the thread that runs Tourner, the same one that reads it.
class TEmetteurEssai : public TImplemente<TObjetInterfacable, IEmetteurNotification> {
public:
  void Liberer() override {}
  void SurErreur(const String& AMessage) override { Recus.push_back(u"erreur:" + AMessage); }
  void SurReponse(bool AActiver) override { Recus.push_back(AActiver ? u"oui" : u"non"); }
  std::vector<String> Recus;
};

// One turn of the main thread: its posted work and its idle-time services,
// where the requests' ends are told.
void Tourner() {
  TBoucle::DuThread().Traiter(10);
  TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
}

// Runs the loop until the emitter heard something, 20 s at most.
void AttendreReponse(TEmetteurEssai* AEmetteur, size_t ANombre = 1) {
  // Running out of turns raises nothing; the caller's check on Recus is what then fails.
  for (int i = 0; i < 2000 && AEmetteur->Recus.size() < ANombre; ++i) Tourner();
}

TEST(DemandeActivationNotification, ReponsesDuServiceSurTLS) {
  TServiceEditeurEssai serveur;
  TRef<IInformationApplication> information = InformationEssai();
  struct Cas {
    const char* Chemin;
    const char16_t* Attendu;
  };
  // A MESSAGE sent by the service reaches the emitter as it is, while a failure of the exchange
  // carries the exception's class in brackets, as in "[Exception] Not Found".
  const Cas cas[] = {
      {"/actif", u"oui"},
      {"/vide", u"non"},
      {"/inactif", u"non"},
      {"/message", u"erreur:Client inconnu"},
      {"/textxml", u"erreur:[Exception] Type MIME inattendu text/xml"},
      {"/absent", u"erreur:[Exception] Not Found"},
  };
  for (const Cas& c : cas) {
    TRef<TEmetteurEssai> emetteur(Nouveau<TEmetteurEssai>());
    TRef<IServiceDemandeActivationNotificationDiagnostic> demande(Nouveau<TServiceDemandeActivationNotificationDiagnostic>(
        serveur.Envoi(), information.Get(), emetteur.Get(), serveur.Url(c.Chemin)));
    demande->Demander(u"CLIENT<&>", u"ComplexiteMdp");
    demande = nullptr;  // the request keeps itself until it ends
    // Waiting for each answer before the next request also fixes the order of the files, so
    // requetes[0] below belongs to "/actif".
    AttendreReponse(emetteur.Get());
    EXPECT_EQ(emetteur->Recus, std::vector<String>{c.Attendu}) << c.Chemin;
  }
  // The request document, its text escaped once.
  const std::vector<std::string> requetes = serveur.Requetes();
  // Each of the six cases leaves a request, even those that end in an error: there it is the
  // answer that is refused, not the sending.
  ASSERT_EQ(requetes.size(), std::size(cas));
  EXPECT_EQ(requetes[0],
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><NUMEROCLIENT>CLIENT&lt;&amp;&gt;</NUMEROCLIENT>"
            "<PRODUIT>VARNELLE</PRODUIT><VERSION>26.0.1.4</VERSION><COMPOSANT>RODURUZIVA</COMPOSANT>"
            "<PAYSDISTRIBUTION>FR</PAYSDISTRIBUTION><IDENTIFIANTNOTIFICATION>ComplexiteMdp</IDENTIFIANTNOTIFICATION>"
            "</ROOT>\n");
  // Beside each body the peer leaves a .path file, in which the content type sent can be found.
  EXPECT_NE(Lire(serveur.Dossier.Chemin() / "requetes" / "001.path").find("application/xml; charset=\"utf-8\""),
            std::string::npos);
}

TEST(DemandeActivationNotification, EmetteurOublieEtAdresseRefusee) {
  TServiceEditeurEssai serveur;
  TRef<IInformationApplication> information = InformationEssai();
  // Released before the slow answer comes: it hears nothing.
  TRef<TEmetteurEssai> oublie(Nouveau<TEmetteurEssai>());
  TRef<IServiceDemandeActivationNotificationDiagnostic> lente(Nouveau<TServiceDemandeActivationNotificationDiagnostic>(
      serveur.Envoi(), information.Get(), oublie.Get(), serveur.Url("/lent")));
  lente->Demander(u"1", u"SuperUtilisateur");
  // Called while the request is still under way. The request goes on to its end, as the count of
  // one received request shows, but its answer must no longer reach the emitter.
  lente->OublierEmetteur();
  // Plain http is refused without a byte sent; so is a missing address.
  TRef<TEmetteurEssai> http(Nouveau<TEmetteurEssai>());
  // The reference is a temporary that dies with this statement, so the refusal is told later by a
  // request that nobody here holds any more.
  TRef<IServiceDemandeActivationNotificationDiagnostic>(Nouveau<TServiceDemandeActivationNotificationDiagnostic>(
                                                            serveur.Envoi(), information.Get(), http.Get(),
                                                            serveur.Url("/actif", "http")))
      ->Demander(u"1", u"SuperUtilisateur");
  TRef<TEmetteurEssai> sansAdresse(Nouveau<TEmetteurEssai>());
  TRef<IServiceDemandeActivationNotificationDiagnostic>(Nouveau<TServiceDemandeActivationNotificationDiagnostic>(
                                                            serveur.Envoi(), information.Get(), sansAdresse.Get(), u""))
      ->Demander(u"1", u"SuperUtilisateur");
  AttendreReponse(http.Get());
  AttendreReponse(sansAdresse.Get());
  ASSERT_EQ(http->Recus.size(), 1u);
  // rfind with position 0 tries the start of the string alone, so a result of 0 means "begins
  // with". The rest of the message is left free.
  EXPECT_EQ(http->Recus[0].rfind(u"erreur:[Exception] Adresse refusée", 0), 0u) << ChaineVersUtf8(http->Recus[0]);
  ASSERT_EQ(sansAdresse->Recus.size(), 1u);
  // Both refusals have already been told at this point, so a request sent by either would show up
  // as a second file.
  EXPECT_EQ(serveur.AttendreRequetes(1).size(), 1u);  // the slow one only
  for (int i = 0; i < 250; ++i) Tourner();  // past the slow answer
  EXPECT_TRUE(oublie->Recus.empty());
}

// --- error reports ------------------------------------------------------------------------------------

int64_t GMaintenantRapportEssai = 0;

// Keeps the administrator's agreement in memory. It starts as given, unlike the stored policy,
// which starts as refused, so that most tests need not set it.
class TPolitiqueEssai : public TImplemente<TObjetInterfacable, IStockagePolitiqueRapportErreur> {
public:
  bool GetActiveAuto() override { return Active; }
  void SetActiveAuto(bool A) override { Active = A; }
  bool Active = true;
};

// Two classes, so that a test can raise an error that differs from the one before.
QL_EXCEPTION(EErreurEssaiA, Exception)
QL_EXCEPTION(EErreurEssaiB, Exception)

// The documents sent, in order.
struct TEnvoisEssai {
  // Reports are sent from threads of their own while the test reads the list, so every access to
  // Documents takes this lock.
  std::mutex Verrou;
  std::vector<std::string> Documents;
  size_t Nombre() {
    std::lock_guard<std::mutex> v(Verrou);
    return Documents.size();
  }
  std::vector<std::string> Attendre(size_t ANombre) {
    // Waits 5 s at most for the number asked. With 0 the loop ends at once, and the 50 ms that
    // follow are the whole time given to an unwanted report to appear.
    for (int i = 0; i < 1000 && Nombre() < ANombre; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // nothing more should come
    std::lock_guard<std::mutex> v(Verrou);
    return Documents;
  }
};

// Fixed values, so that the documents do not depend on the machine running the tests and can be
// compared with reference files.
TypeMachineRapportErreur MachineEssai() {
  TypeMachineRapportErreur m;
  m.IdMachine = u"poste.exemple.fr";
  m.Os = u"Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)";
  return m;
}

// Puts together an error report service whose clock, machine, policy, journal and sender are all
// under the test's control.
struct TRapportsEssai {
  std::shared_ptr<TEnvoisEssai> Envois = std::make_shared<TEnvoisEssai>();
  TRef<TPolitiqueEssai> Politique{Nouveau<TPolitiqueEssai>()};
  TRef<TJournalOperationsEssai> Journal{Nouveau<TJournalOperationsEssai>()};
  TRef<TGestionRapportErreurService> Gestion;

  explicit TRapportsEssai(TypeEnvoiRequeteEditeur AEnvoi = {}, const String& AAdresse = u"https://rapports.invalid/") {
    // The clock is a global shared by the tests, so each new set starts it again from the same
    // instant.
    GMaintenantRapportEssai = 1768472430000;  // 2026-01-15T10:20:30Z
    TypeConfigurationRapportErreur configuration;
    configuration.Adresse = [AAdresse] { return AAdresse; };
    configuration.IdClient = [] { return String(u"C42"); };
    // The lambda captures a copy of the shared pointer and not this object, so a sending thread
    // that ends late still finds the list alive.
    auto envois = Envois;
    // A sender given by the caller replaces the recording one; Envois then stays empty.
    configuration.Envoi =
        AEnvoi ? AEnvoi : EnvoiRequeteEditeurSimule([envois](const String&, const TBytes& ACorps, uint64_t) {
          std::lock_guard<std::mutex> v(envois->Verrou);
          envois->Documents.emplace_back(ACorps.begin(), ACorps.end());
          return TypeReponseRequeteEditeur();
        });
    configuration.Machine = &MachineEssai;
    configuration.MaintenantUtcMs = [] { return GMaintenantRapportEssai; };
    Gestion = TRef<TGestionRapportErreurService>(Nouveau<TGestionRapportErreurService>(
        InformationEssai().Get(), std::move(configuration), nullptr, Journal.Get(), Politique.Get()));
  }
  // The clock moves before the error is handed over, so AApresMs is the time elapsed since the
  // previous call. No real time passes.
  void Lever(const Exception& AException, int64_t AApresMs = 0) {
    GMaintenantRapportEssai += AApresMs;
    Gestion->GererException(nullptr, AException);
  }
};

// Returns the raw text of the first such element, entities left as written. An empty element gives
// "" and one not found gives "<absent>", so the two cannot be confused. In "<A>xy</A>", debut is 0
// and fin is 5: the text starts at 0+1+2 = 3 and runs 5-0-1-2 = 2 characters.
std::string Element(const std::string& ADocument, const std::string& ANom) {
  if (ADocument.find("<" + ANom + "/>") != std::string::npos) return "";
  const size_t debut = ADocument.find("<" + ANom + ">");
  if (debut == std::string::npos) return "<absent>";
  const size_t fin = ADocument.find("</" + ANom + ">", debut);
  return ADocument.substr(debut + ANom.size() + 2, fin - debut - ANom.size() - 2);
}

// Report texts and dates are in local time, so each test runs in the Paris zone and puts back the
// former one afterwards.
class RapportErreur : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied at once, because the setenv that follows may make the pointer from getenv invalid.
    // FAvecTz remembers whether TZ existed, so that TearDown can remove it instead of leaving it
    // defined.
    FTzAvant = tz ? tz : "";
    FAvecTz = tz != nullptr;
    ::setenv("TZ", "Europe/Paris", 1);
    ::tzset();
  }
  void TearDown() override {
    if (FAvecTz) ::setenv("TZ", FTzAvant.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

private:
  std::string FTzAvant;
  bool FAvecTz = false;
};

TEST_F(RapportErreur, RepetitionsCompteesPuisSignaleesApresUneHeure) {
  TRapportsEssai r;
  r.Lever(EErreurEssaiA(u"panne"));
  // Repeats fall at 10:22:30, 10:24:30 and so on to 10:30:30 UTC. All are within the hour, so they
  // are counted and not sent.
  for (int i = 0; i < 5; ++i) r.Lever(EErreurEssaiA(u"panne"), 2 * 60000);  // the first repeat at 10:22:30
  EXPECT_EQ(r.Envois->Attendre(1).size(), 1u);
  // This one comes at 11:21:30 UTC and is itself counted: 5 + 1 = 6. The comment dates the series
  // from the first repeat, 10:22:30 UTC or 11:22:30 in Paris, and not from the error already
  // reported.
  r.Lever(EErreurEssaiA(u"panne"), 51 * 60000);  // 61 minutes after the report
  const auto documents = r.Envois->Attendre(2);
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(Element(documents[0], "Commentaire"), "");
  EXPECT_EQ(Element(documents[1], "Commentaire"), "Cette erreur est apparue 6 fois depuis le 15/01/2026 à 11:22:30");
  EXPECT_EQ(Element(documents[1], "DateMachine"), "2026-01-15T12:21:30.000+01:00");
  // Every occurrence is journalled, reported or not.
  EXPECT_EQ(r.Journal->Lignes.size(), 7u);
  EXPECT_EQ(r.Journal->Lignes[0].rfind(u"TRACE|2|EErreurEssaiA - panne - ", 0), 0u);
}

TEST_F(RapportErreur, MilleRepetitionsAuPlusAvantUnRapport) {
  TRapportsEssai r;
  // The first error is reported at once and 1001 repeats follow, 10 ms apart. They span about 10
  // s, so the one-hour rule plays no part and the count alone triggers the second report.
  for (int i = 0; i < 1002; ++i) r.Lever(EErreurEssaiA(u"boucle"), i ? 10 : 0);
  std::multiset<std::string> recus;
  // 33 characters stop just after "1001 foi", before the date. A report sent earlier would show a
  // smaller number.
  for (const std::string& d : r.Envois->Attendre(2)) recus.insert(Element(d, "Commentaire").substr(0, 33));
  EXPECT_EQ(recus, (std::multiset<std::string>{"", "Cette erreur est apparue 1001 foi"}));
}

TEST_F(RapportErreur, UneAutreErreurSignaleDAbordLesRepetitionsDeLaPrecedente) {
  TRapportsEssai r;
  r.Lever(EErreurEssaiA(u"a"));
  for (int i = 0; i < 3; ++i) r.Lever(EErreurEssaiA(u"a"), 1000);
  // The change of error sends two reports: the three repeats of the first that were still waiting,
  // then the new error. With the initial one that makes three.
  r.Lever(EErreurEssaiB(u"b"), 1000);
  // Each report leaves on a thread of its own: their order of arrival is
  // not theirs.
  std::multiset<std::string> recus;
  for (const std::string& d : r.Envois->Attendre(3))
    recus.insert(Element(d, "ClassName") + " " + Element(d, "Commentaire").substr(0, 28));
  // The space after the class is the separator, so "EErreurEssaiA " is a report with an empty
  // comment.
  EXPECT_EQ(recus, (std::multiset<std::string>{"EErreurEssaiA ", "EErreurEssaiA Cette erreur est apparue 3 f",
                                               "EErreurEssaiB "}));
}

TEST_F(RapportErreur, SansAccordDeLAdministrateurRienNEstEnvoye) {
  TRapportsEssai r;
  r.Politique->Active = false;
  r.Lever(EErreurEssaiA(u"a"));
  // Refusal stops the sending but not the journal, which still gets its line.
  EXPECT_TRUE(r.Envois->Attendre(0).empty());
  EXPECT_EQ(r.Journal->Lignes.size(), 1u);
}

TEST_F(RapportErreur, DocumentEnHiverEtEnEte) {
  TRef<IInformationApplication> information = InformationEssai();
  TypeContenuRapportErreur contenu;
  contenu.IdClient = u"C42";
  contenu.AdresseErreur = u"RoduruzivaVN+1a2b";
  contenu.ClasseException = u"EErreurEssaiA";
  // Accents, angle brackets, an ampersand and quotes, to exercise the encoding and escaping of the
  // document.
  contenu.MessageException = u"Échec <accès> & \"guillemets\"";
  contenu.Commentaire = u"Un <b>commentaire</b> d'essai";
  contenu.Informations = {{u"AffichageCourant", u"Accueil"}, {u"FichesOuvertes", u"A & B <C>"}};
  contenu.ModeConnexion = u"Exclusif";
  // Both instants are 10:20:30.456 UTC, on 15 January and 15 July 2026. In Paris that is 11:20:30
  // at +01:00 and 12:20:30 at +02:00, so a fixed offset would fail one of the two.
  for (const auto& [instant, fichier] : {std::pair<int64_t, const char*>{1768472430456, "RapportErreurHiver.xml"},
                                         std::pair<int64_t, const char*>{1784110830456, "RapportErreurEte.xml"}}) {
    contenu.DateUtcMs = instant;
    const TBytes document = DocumentRapportErreur(information.Get(), MachineEssai(), contenu);
    const std::string texte(document.begin(), document.end());
    // The comparison covers the whole text, spacing and line ends included. QUORLIN_TEST_DATA must
    // be set in the environment.
    EXPECT_EQ(texte, Lire(fs::path(std::getenv("QUORLIN_TEST_DATA")) / fichier)) << fichier;
  }
}

TEST_F(RapportErreur, ParvientUneFoisAuServiceSurTLS) {
  TServiceEditeurEssai serveur;
  // Declared after serveur and so destroyed before it, while the sessions its sender uses still
  // exist.
  TRapportsEssai r(serveur.Envoi(), serveur.Url("/rapport"));
  r.Lever(EErreurEssaiA(u"Commentaire <b>"));
  // Sent directly, without going through GererException and its counting of repeats.
  r.Gestion->EnvoyerRapport(u"EErreurEssaiB", u"direct", GMaintenantRapportEssai, GMaintenantRapportEssai, 1,
                            u"avec <b>", nullptr, u"m+0");
  const auto requetes = serveur.AttendreRequetes(2);
  ASSERT_EQ(requetes.size(), 2u);
  // Each goes on a request thread of its own: either may arrive first.
  const bool directEnPremier = Element(requetes[0], "CauseTechnique") == "direct";
  const std::string& leve = requetes[directEnPremier ? 1 : 0];
  const std::string& direct = requetes[directEnPremier ? 0 : 1];
  EXPECT_EQ(Element(leve, "CauseTechnique"), "Commentaire &lt;b&gt;");
  // A comment has each angle bracket replaced by a space, which gives two spaces before the b and
  // one after it, whereas the technical cause above keeps its brackets as entities.
  EXPECT_EQ(Element(direct, "Commentaire"), "avec  b ");
  // These turns leave time for a report sent twice to arrive before the final count.
  for (int i = 0; i < 30; ++i) Tourner();
  EXPECT_EQ(serveur.Requetes().size(), 2u);
}

TEST(PolitiqueRapportErreur, InactiveJusquAccordDeLAdministrateur) {
  TRef<QuorlinTest::TPersistanceMemoire> parametres(Nouveau<QuorlinTest::TPersistanceMemoire>());
  TRef<IStockagePolitiqueRapportErreur> politique(Nouveau<TStockagePolitiqueRapportErreur>(parametres.Get()));
  // With nothing stored yet the answer must be no: reports wait for an explicit agreement.
  EXPECT_FALSE(politique->GetActiveAuto());
  politique->SetActiveAuto(true);
  EXPECT_TRUE(politique->GetActiveAuto());
  // Pins the stored form, the text "True" in the ActiveAuto attribute of the root's first child.
  // Another spelling would change how settings already saved are read.
  EXPECT_EQ(TXMLUtils::ValeurAttribut(parametres->GetNodeRoot().PremierFils(), u"ActiveAuto"), u"True");
  politique->SetActiveAuto(false);
  EXPECT_FALSE(politique->GetActiveAuto());
}

} // namespace NotificationsTest
