// The journal page "log.html": lists, switches, serves and deletes journal
// files, and nothing outside what the journals list.
#include "http/journals/TraitementRequeteConsultationJournalHttp.h"
#include "http/tests/ServeurHttpEssai.h"
#include "operations/journals/JournalCommun.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

namespace {

using namespace QuorlinTest;
namespace fs = std::filesystem;

// Each test gets a running server over a fresh temporary folder. A request goes through
// FAiguilleur to FTraitement, which looks up the server by "j" in the lists it was given, the
// journal by "n" in FListe, and then the files of that journal. The tests judge the answer's
// bytes, then the folder, FPersistance or the journal itself, to see what a request really
// changed.
class ConsultationJournalHttp : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    const fs::path acces = FDossier.Chemin() / "Acces";
    fs::create_directories(acces);
    // The size is chosen for the listing: 3000 bytes is 2.93 times 1024 and shows as "2 Ko",
    // rounded down. The 7 bytes of the next file show as "0 Ko".
    Pairs::Ecrire(acces / "2024-03-07.log", std::string(3000, 'x'));
    Pairs::Ecrire(acces / "2024-03-08.log", "ligne\r\n");
    // This name and the next, with a space and with accents, exist on disk but must stay out of
    // the journal's page.
    Pairs::Ecrire(acces / "avec espace.log", "cache");
    Pairs::Ecrire(acces / "\xC3\xA9t\xC3\xA9.log", "cache");
    // One level above "Acces", so that "d=..%2Fx" would reach this file if the value were simply
    // joined to the journal's folder and ".log".
    Pairs::Ecrire(FDossier.Chemin() / "x.log", "hors du journal");
    FPersistance = Nouveau<TPersistanceMemoire>();
    FListe = CreerListeJournauxHttp(FPersistance.Get(), u"Site");
    FAcces = Journal(u"Acces", true);
    // The last argument is the key the state is stored under: switching this journal on writes an
    // ACCES element to FPersistance. Traces gets an empty key, and the list marks it "(non
    // sauvegardé)".
    FListe->AjouterJournal(FAcces.Get(), u"ACCES");
    FTraces = Journal(u"Traces", true);
    // One journal on and one off, so that the list shows both states and both links.
    FTraces->SetActif(true);
    FListe->AjouterJournal(FTraces.Get(), u"");
    FTraitement = Nouveau<TTraitementRequeteConsultationJournalHttp>();
    FTraitement->AjouterJournauxServeur(u"Site", FListe.Get(), Nouveau<TTraitementEssai>([](auto*) {}), nullptr,
                                        nullptr, nullptr);
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"log.html", FTraitement.Get());
    Demarrer();
  }
  // The files of a journal live in a folder named after it, and the date goes before ".log":
  // "Acces" and "2024-03-07" give "Acces/2024-03-07.log". SetUp creates the folder of "Acces"
  // only.
  TRef<IAdministrationJournal> Journal(const String& ANom, bool AAdministrable) {
    return TRef<IAdministrationJournal>(Nouveau<TJournalHttpPeriodiqueSimple>(
        ANom, FDossier.CheminChaine() + u"/" + ANom + u"/.log", true, true, TypeHorodatageJournal::hjDateHeure,
        false, 0, AAdministrable, String()));
  }

  // Declared first, hence destroyed last, once the references to the journals below have been
  // released.
  TDossierTemporaire FDossier;
  TRef<TPersistanceMemoire> FPersistance;
  TRef<IListeJournauxHttp> FListe;
  TRef<IAdministrationJournal> FAcces;
  TRef<IAdministrationJournal> FTraces;
  TRef<TTraitementRequeteConsultationJournalHttp> FTraitement;
};

// Compared as a whole with the body, so any change to the page's markup has to be made here too.
// Accents are written as UTF-8 bytes; a hex escape swallows every hex digit after it, so a letter
// from a to f right after one needs a split literal.
const std::string PageListe =
    "<B>Journaux disponibles : </B><BR><table style=\"border:none\">"
    "<tr><td><a href=/log.html?j=Site&n=Acces><B>Acces</B></a></td>"
    "<td style=\"color:gray\">Le journal est d\xC3\xA9sactiv\xC3\xA9.</td>"
    "<td> <a href=/log.html?j=Site&n=Acces&a=activer>Activer</a><span style=\"font-size:0.7em\"></span></td></tr>"
    "<tr><td><a href=/log.html?j=Site&n=Traces><B>Traces</B></a></td>"
    "<td>Le journal est activ\xC3\xA9.</td>"
    "<td> <a href=/log.html?j=Site&n=Traces&a=desactiver>D\xC3\xA9sactiver</a><span style=\"font-size:0.7em\">"
    " (non sauvegard\xC3\xA9)</span></td></tr>"
    "</table><BR>"
    "<B>Pages disponibles : </B><BR>"
    "- <a href=\"ConnexionEnCoursSite.html\" target=\"_blank\"><b>Connexions en cours</b></a><br>"
    "- <a href=\"Journaux/Stat.html?j=Site\" target=\"_blank\"><b>Statistiques navigateurs</b></a><br>"
    "- <a href=\"Journaux/Analyse.html?j=Site\" target=\"_blank\"><b>Analyse connexion</b></a><br>"
    "<BR>";

TEST_F(ConsultationJournalHttp, PageDeListe) {
  const TReponseEssai r = Get("/log.html");
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Entete("content-type"), "text/html; charset=UTF-8");
  EXPECT_EQ(r.Corps, PageListe);

  // A second server: each gets its heading; a server without journals says so.
  FTraitement->AjouterJournauxServeur(u"<Autre>", CreerListeJournauxHttp(nullptr, u"Autre").Get(), nullptr, nullptr,
                                      nullptr, nullptr);
  const std::string deux = Get("/log.html").Corps;
  // rfind from position 0 can only match at the very start, so a result of 0 means "begins with".
  // The other tests use the same form.
  EXPECT_EQ(deux.rfind("<B>Serveur - Site : </B><BR><B>Journaux disponibles", 0), 0u) << deux;
  EXPECT_NE(deux.find("<B>Serveur - &lt;Autre&gt; : </B><BR>Aucun journaux trouv\xC3\xA9"), std::string::npos)
      << deux;
  // The link to "log.html" is still in place; with no server left to show, the page itself answers
  // 404.
  FTraitement->Vider();
  EXPECT_EQ(Get("/log.html").Statut, 404);
}

TEST_F(ConsultationJournalHttp, PageDUnJournal) {
  // The server is found whatever the case of "j".
  const TReponseEssai r = Get("/log.html?j=SITE&n=Acces");
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Corps.rfind("<B>Acces</B><BR>", 0), 0u) << r.Corps;
  // The links repeat "j" as the request wrote it, "SITE", not as the server was registered.
  EXPECT_NE(r.Corps.find("- <a href=/log.html?j=SITE&n=Acces&d=2024-03-07>log du 2024-03-07</a> (2 Ko) "
                         "(<a href=/log.html?j=SITE&n=Acces&a=effacer&d=2024-03-07>effacer</a> ce log)<BR>"),
            std::string::npos)
      << r.Corps;
  EXPECT_NE(r.Corps.find(">log du 2024-03-08</a> (0 Ko) "), std::string::npos);
  EXPECT_EQ(r.Corps.find("espace"), std::string::npos);
  EXPECT_EQ(r.Corps.find("t\xC3\xA9"), std::string::npos);
  const std::string retour = "<BR><a href=/log.html>Revenir aux journaux</a>";
  // Were the body shorter than this ending, the unsigned subtraction would wrap and substr would
  // throw, which also fails the test.
  EXPECT_EQ(r.Corps.substr(r.Corps.size() - retour.size()), retour);

  // A file is sent whole, as the journal types it, whatever the client has.
  const TReponseEssai fichier =
      Get("/log.html?j=site&n=Acces&d=2024-03-08", "If-Modified-Since: Fri, 01 Jan 2100 00:00:00 GMT\r\n");
  // A date in 2100 would normally earn a 304 for an older file; the full answer shows that the
  // header is not heeded.
  EXPECT_EQ(fichier.Statut, 200);
  EXPECT_EQ(fichier.Corps, "ligne\r\n");
  EXPECT_EQ(fichier.Entete("content-type"), "text/plain; charset=UTF-8");
}

// What is refused, and how.
TEST_F(ConsultationJournalHttp, Refus) {
  struct Cas {
    const char* Requete;
    int Statut;
  };
  // An unknown server, journal or file gives 404, an unknown action 406. "..%2FAcces%2F2024-03-08"
  // leads back to a file that is listed, yet is refused because it is not a listed name. In
  // "avec+espace" the plus stands for a space, so the value names a file that exists but is not
  // listed.
  const Cas cas[] = {
      {"/log.html?j=Site&n=Absent", 404},
      {"/log.html?j=Autre&n=Acces", 404},
      {"/log.html?j=Site&n=Acces&a=zap", 406},
      {"/log.html?j=Site&n=Acces&d=..%2Fx", 404},
      {"/log.html?j=Site&n=Acces&d=../x", 404},
      {"/log.html?j=Site&n=Acces&d=..%2FAcces%2F2024-03-08", 404},
      {"/log.html?j=Site&n=Acces&d=inconnu", 404},
      {"/log.html?j=Site&n=Acces&d=avec+espace", 404},
      {"/log.html?j=Site&n=Acces&d=%2Fetc%2Fpasswd", 404},
      {"/log.html?j=Site&n=Acces&a=effacer&d=..%2Fx", 404},
      {"/log.html?j=Site&n=Acces&a=effacer&d=avec+espace", 404},
  };
  for (const Cas& c : cas) EXPECT_EQ(Get(c.Requete).Statut, c.Statut) << c.Requete;
  // A 404 does not prove that nothing was deleted, so the targets of both "effacer" requests are
  // looked for on disk.
  EXPECT_TRUE(fs::exists(FDossier.Chemin() / "x.log"));
  EXPECT_TRUE(fs::exists(FDossier.Chemin() / "Acces" / "avec espace.log"));

  // Only the local machine by default; narrowed, a neighbour is turned away.
  EXPECT_EQ(Requete("GET /log.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "127.0.0.2").Statut, 200);
  FTraitement->SetBlocsIpAutorises({ChaineVersBlocIp(u"127.0.0.1/32")});
  EXPECT_EQ(Requete("GET /log.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "127.0.0.2").Statut, 404);
  EXPECT_EQ(Requete("GET /log.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "127.0.0.1").Statut, 200);
}

TEST_F(ConsultationJournalHttp, ActionsSurUnJournal) {
  // Switched on: the state is stored and the list shown again.
  const TReponseEssai active = Get("/log.html?j=Site&n=Acces&a=activer");
  EXPECT_EQ(active.Statut, 200);
  EXPECT_TRUE(FAcces->GetActif());
  EXPECT_NE(FPersistance->Texte().find(u"<ACCES><ACTIF>1</ACTIF></ACCES>"), String::npos) << U8(FPersistance->Texte());
  EXPECT_NE(active.Corps.find("<a href=/log.html?j=Site&n=Acces&a=desactiver>"), std::string::npos) << active.Corps;
  EXPECT_EQ(active.Corps.rfind("<B>Journaux disponibles", 0), 0u);
  EXPECT_EQ(Get("/log.html?j=Site&n=Acces&a=desactiver").Statut, 200);
  EXPECT_FALSE(FAcces->GetActif());
  // Switched off, the journal leaves an empty element, not an ACTIF of 0.
  EXPECT_NE(FPersistance->Texte().find(u"<ACCES/>"), String::npos) << U8(FPersistance->Texte());

  // Deleted, then the journal's files are listed again.
  const TReponseEssai efface = Get("/log.html?j=Site&n=Acces&a=effacer&d=2024-03-07");
  EXPECT_EQ(efface.Statut, 200);
  EXPECT_FALSE(fs::exists(FDossier.Chemin() / "Acces" / "2024-03-07.log"));
  EXPECT_EQ(efface.Corps.rfind("<B>Acces</B><BR>", 0), 0u) << efface.Corps;
  EXPECT_EQ(efface.Corps.find("2024-03-07"), std::string::npos);
  EXPECT_NE(efface.Corps.find("log du 2024-03-08"), std::string::npos);
}

// Names come from journals and requests: they reach the page escaped.
TEST_F(ConsultationJournalHttp, TextesEchappes) {
  // The temporary reference ends with this statement, so the requests below rely on the one the
  // list holds.
  FListe->AjouterJournal(Journal(u"<img src=x onerror=alert(1)>", false).Get(), u"");
  const std::string liste = Get("/log.html").Corps;
  EXPECT_EQ(liste.find("<img"), std::string::npos) << liste;
  EXPECT_NE(liste.find("<B>&lt;img src=x onerror=alert(1)&gt;</B>"), std::string::npos) << liste;
  // The href has no quotes, so a raw space or ">" would end it: they become "+" and "%3E", while
  // "=" and the parentheses stay. The request below encodes those too and still finds the same
  // journal.
  EXPECT_NE(liste.find("n=%3Cimg+src=x+onerror=alert(1)%3E>"), std::string::npos) << liste;
  const std::string page = Get("/log.html?j=Site&n=%3Cimg+src%3Dx+onerror%3Dalert%281%29%3E").Corps;
  EXPECT_EQ(page.find("<img"), std::string::npos) << page;
  EXPECT_EQ(page.rfind("<B>&lt;img src=x onerror=alert(1)&gt;</B><BR>Aucun fichier trouv\xC3\xA9", 0), 0u) << page;
}

} // namespace
