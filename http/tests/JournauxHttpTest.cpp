// The HTTP journals: the event journal stays a well-formed XML document
// after every response and after a crash, its elements carry the filtered
// attributes of the exchange served; the trace keeps credentials out; the
// list keeps the journals' states across restarts.
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "http/journals/I_TraitementRequeteConsultationJournalHttp.h"
#include "http/journals/JournalHttpCommun.h"
#include "http/journals/ListeJournauxHttp.h"
#include "http/tests/ServeurHttpEssai.h"
#include "platform/xml/DomXml.h"
#include "tests/support/Support.h"

#include <csignal>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using namespace QuorlinTest;
namespace fs = std::filesystem;

// Binary mode keeps the line ends byte for byte, which the offsets and exact comparisons below
// rely on. A file that cannot be opened gives an empty string.
std::string LireFichier(const String& AChemin) {
  std::ifstream f(U8(AChemin), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Replaces the whole content. The stream is closed on return, so a reader opened afterwards sees
// every byte.
void EcrireFichier(const String& AChemin, const std::string& AContenu) {
  std::ofstream f(U8(AChemin), std::ios::binary | std::ios::trunc);
  f << AContenu;
}

// The E elements of a journal file, each as its attributes in order (other
// elements of the header left out); fails the test when the file does not
// parse.
std::vector<std::vector<std::pair<std::string, std::string>>> ElementsJournal(const String& AChemin) {
  std::vector<std::vector<std::pair<std::string, std::string>>> elements;
  const std::string contenu = LireFichier(AChemin);
  try {
    const TDocumentXml doc = TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(contenu.data()),
                                                        contenu.size());
    for (const TNoeudXml& e : doc.Racine().Fils()) {
      if (e.Genre() != TypeNoeudXml::nxElement || e.Nom() != u"E") continue;
      std::vector<std::pair<std::string, std::string>> attributs;
      for (const TNoeudXml& a : e.Attributs()) attributs.emplace_back(U8(a.Nom()), U8(a.Valeur()));
      elements.push_back(std::move(attributs));
    }
  } catch (const Exception& ex) {
    // The failure is recorded but does not stop the test. Parsing throws before anything is
    // collected, so the caller gets an empty list and has to check its size before indexing.
    ADD_FAILURE() << "document mal formé : " << U8(ex.Message()) << "\n" << contenu;
  }
  return elements;
}

// xmllint's verdict; a machine without it fails the test.
bool XmllintAccepte(const String& AChemin) {
  EXPECT_EQ(std::system("command -v xmllint >/dev/null"), 0) << "xmllint (libxml2-utils) est nécessaire";
  // With --noout the tool prints no document, and its exit status is zero when the file is well
  // formed.
  return std::system(("xmllint --noout '" + U8(AChemin) + "' 2>/dev/null").c_str()) == 0;
}

// Gives a journal already switched on and ready for Tracer. Of the path passed in, the folder and
// the extension survive; the file's base name is replaced by the day. Calling this again on the
// same folder plays the part of a restart.
TRef<TJournalHttpEvenements> CreerJournalEvenements(const String& ADossier) {
  auto j = Nouveau<TJournalHttpEvenements>(u"Evenements", ADossier + u"/Evenements.log", u"", true, true, 5u, true,
                                           u"");
  j->SetActif(true);
  return TRef<TJournalHttpEvenements>(j);
}

class JournauxHttp : public TEssaiServeurHttp {
protected:
  // The journals are created, switched on and added, and the handlers bound, before Demarrer, so
  // that the first request already finds them in place.
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    FEvenements = CreerJournalEvenements(FDossier.CheminChaine());
    FTrace = Nouveau<TTraceHttpCommun>(u"Traces", FDossier.CheminChaine() + u"/Traces.txt", true, true, 5u, true, u"");
    FTrace->SetActif(true);
    FJournaux.AjouterJournal(FEvenements.Get());
    FJournaux.AjouterJournal(FTrace.Get());
    Lien(u"/vn/administration", [](TEchangeConnexionHttp*) {});
    Lien(u"/vn/administration", [](TEchangeConnexionHttp*) {}, TypeGenreRequeteHttp::GRH_Post);
    // The handler speaks to the journal through the exchange's follow-up record: these three
    // values come out as the attributes A, NS and NO of its element.
    Lien(u"/appel", [](TEchangeConnexionHttp* e) {
      e->GetSuivi()->NomAppel = u"Connexion<1>";
      e->GetSuivi()->NumeroSession = 12;
      e->GetSuivi()->NumeroOrdre = 3;
    });
    // Mixes what XML must escape (an angle bracket, quotes), a line break that has to survive, and
    // a control character that XML 1.0 cannot represent even when escaped.
    Lien(u"/erreur", [](TEchangeConnexionHttp* e) { e->GetSuivi()->Erreur = u"a<b\r\n\"c\"\x01"; });
    Lien(u"/exception", [](TEchangeConnexionHttp*) -> void { throw EConvertError(u"détail & interne"); });
    Lien(u"/ignore", [](TEchangeConnexionHttp* e) { e->GetSuivi()->IgnorerSuivi = true; });
    Demarrer();
  }
  String FichierEvenements() { return FEvenements->GetNomFichierCourant(); }
  String FichierTrace() { return FTrace->GetNomFichierCourant(); }

  // Members are destroyed in reverse order, so the folder declared first goes last, after the
  // fixture has let go of its two journals.
  TDossierTemporaire FDossier;
  TRef<TJournalHttpEvenements> FEvenements;
  TRef<TTraceHttpCommun> FTrace;
};

using TAttributs = std::vector<std::pair<std::string, std::string>>;

struct CasElement {
  const char* Requete;
  const char* Entetes;
  TAttributs Attendus;  // after H; none: no element
};

TEST_F(JournauxHttp, UnElementParReponseAvecSesAttributsFiltres) {
  // Each slash of the path is written as two backslashes, and the query string is dropped:
  // /inconnu?x=1 gives only the path. S appears in the 404 rows and is absent from the successful
  // ones. In the X-Forwarded-For row the comma and the three characters of <b> turn into question
  // marks while the space stays, which gives one mark, a space, then three marks.
  const CasElement cas[] = {
      {"GET /vn/administration", "", {{"IP", "127.0.0.1"}, {"M", "GET"}, {"URI", "\\\\vn\\\\administration"}}},
      // The called function replaces the path.
      {"GET /appel", "", {{"IP", "127.0.0.1"}, {"M", "GET"}, {"NS", "12"}, {"NO", "3"}, {"A", "Connexion<1>"}}},
      {"GET /inconnu?x=1", "", {{"IP", "127.0.0.1"}, {"M", "GET"}, {"URI", "\\\\inconnu"}, {"S", "404"}}},
      {"GET /vn/administration",
       "X-Forwarded-For: 10.0.0.1, <b>\r\n",
       {{"IP", "127.0.0.1"}, {"M", "GET"}, {"URI", "\\\\vn\\\\administration"}, {"X", "10.0.0.1? ???"}}},
      // Line breaks kept, characters XML cannot hold replaced.
      {"GET /erreur", "", {{"IP", "127.0.0.1"}, {"M", "GET"}, {"URI", "\\\\erreur"}, {"ERR", "a<b\r\n\"c\"?"}}},
      {"GET /exception",
       "",
       {{"IP", "127.0.0.1"}, {"M", "GET"}, {"URI", "\\\\exception"}, {"S", "404"}, {"E", "détail & interne"}}},
      {"GET /ignore", "", {}},
  };
  // The file grows from row to row, so the count of elements is carried along: a row with an
  // expected element adds one, and the ignored request must leave the count as it was.
  size_t nombre = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Requete);
    const TReponseEssai r = Requete(std::string(c.Requete) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.Entetes +
                                    "Connection: close\r\n\r\n");
    ASSERT_TRUE(r.Recue);
    // The file is read as soon as the response is in, so the test also requires the element to be
    // written by that time.
    const auto elements = ElementsJournal(FichierEvenements());
    if (c.Attendus.empty()) {
      EXPECT_EQ(elements.size(), nombre);
      continue;
    }
    ASSERT_EQ(elements.size(), ++nombre);
    TAttributs attributs = elements.back();
    ASSERT_FALSE(attributs.empty());
    EXPECT_EQ(attributs[0].first, "H");
    // The time changes from run to run, so its shape alone is checked; it is then removed and the
    // remaining attributes are compared exactly, order included.
    EXPECT_TRUE(std::regex_match(attributs[0].second, std::regex("\\d\\d:\\d\\d:\\d\\d"))) << attributs[0].second;
    attributs.erase(attributs.begin());
    EXPECT_EQ(attributs, c.Attendus);
  }
  // Each element stays on its line, escaped.
  const std::string texte = LireFichier(FichierEvenements());
  // The raw text is searched because the parser undoes the escaping. The line breaks must be
  // written as character references: a parser turns a bare line break inside an attribute value
  // into a space, and the error text would lose its lines.
  EXPECT_NE(texte.find("A=\"Connexion&lt;1&gt;\""), std::string::npos);
  EXPECT_NE(texte.find("ERR=\"a&lt;b&#13;&#10;&quot;c&quot;?\""), std::string::npos);
}

// The journal is checked after each request while the server still runs, so the closing tag must
// be there every time and not just at shutdown. Two rounds are needed: the second element has to
// be placed before the closing tag that the first one left.
TEST_F(JournauxHttp, DocumentBienFormeApresChaqueEvenement) {
  for (size_t n = 1; n <= 2; ++n) {
    ASSERT_TRUE(Get("/vn/administration").Recue);
    EXPECT_TRUE(XmllintAccepte(FichierEvenements()));
    EXPECT_EQ(ElementsJournal(FichierEvenements()).size(), n);
  }
  const std::string texte = LireFichier(FichierEvenements());
  const std::string entete =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml-stylesheet href=\"Journaux/Evenements.xsl\" "
      "type=\"text/xsl\"?><Evenements>\r\n<E ";
  // The header fills one line, from the XML declaration to the root's opening tag, and the first
  // element starts the next line. The recovery tests below depend on that layout to find where the
  // header ends.
  EXPECT_EQ(texte.compare(0, entete.size(), entete), 0) << texte;
  const std::string fin = "\" />\r\n</Evenements>\r\n";
  EXPECT_EQ(texte.substr(texte.size() - fin.size()), fin);
  EXPECT_EQ(FEvenements->GetTypeContenu(), u"application/xml");
  // Only the responses interest it; the journal names its files by day.
  EXPECT_TRUE(std::regex_match(U8(FichierEvenements()), std::regex(".*/\\d{4}-\\d\\d-\\d\\d\\.log")));
}

// The trace's lines written since AAvant bytes.
std::vector<std::string> LignesDepuis(const std::string& ATexte, size_t AAvant) {
  // Cuts at each CR LF pair and keeps empty lines: "a", an empty line and "b" give three entries.
  // A last line without its line end is kept too; p then lands beyond the size and the loop stops.
  std::vector<std::string> lignes;
  size_t p = AAvant;
  while (p < ATexte.size()) {
    size_t f = ATexte.find("\r\n", p);
    if (f == std::string::npos) f = ATexte.size();
    lignes.push_back(ATexte.substr(p, f - p));
    p = f + 2;
  }
  return lignes;
}

TEST_F(JournauxHttp, TraceDesRequetesSansSecrets) {
  ASSERT_TRUE(Get("/vn/administration?a=1&token=abc").Recue);
  std::string trace = LireFichier(FichierTrace());
  auto lignes = LignesDepuis(trace, 0);
  // A request without a body or a secret header makes two lines here: a heading with the time and
  // a run of 49 angle brackets, then the request line with the token's value masked.
  ASSERT_EQ(lignes.size(), 2u) << trace;
  EXPECT_TRUE(std::regex_match(lignes[0], std::regex("\\d\\d:\\d\\d:\\d\\d \\(#\\d+\\), <{49}"))) << lignes[0];
  EXPECT_EQ(lignes[1], "GET /vn/administration?a=1&token=*** HTTP/1.1");

  // Reading the trace through the pages is not traced.
  ASSERT_TRUE(Get("/vn/administration?j=admin&n=traces").Recue);
  // The size is compared with the copy read before, which also confirms that the copy still
  // matches the file. It can thus serve as the starting point of the next request's lines.
  EXPECT_EQ(LireFichier(FichierTrace()).size(), trace.size());

  // The password is one character and its mask three, so the masked body is two characters longer
  // than this one. With the two line ends after it, four more, that makes the 6 added to the
  // length when the tail of the trace is compared below.
  const std::string corps = "<Login><Nom>bob</Nom><MotDePasse>x</MotDePasse></Login>";
  ASSERT_TRUE(Requete("POST /vn/administration HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Authorization: Basic Ym1aTuMdp7YxGD==\r\nCookie: session=c0ffee\r\n"
                      "Content-Type: application/xml\r\nContent-Length: " +
                      std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps)
                  .Recue);
  // Taken before the trace is read again: from this offset on, the text belongs to the POST
  // request alone.
  const size_t avant = trace.size();
  trace = LireFichier(FichierTrace());
  // The secrets are looked for in the whole trace and not just in the lines expected to hold them,
  // so a copy leaking elsewhere would fail as well.
  for (const char* secret : {"Ym1aTuMdp7YxGD==", "c0ffee", "<MotDePasse>x</MotDePasse>"})
    EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
  lignes = LignesDepuis(trace, avant);
  ASSERT_GE(lignes.size(), 5u) << trace;
  EXPECT_EQ(lignes[1], "POST /vn/administration HTTP/1.1");
  EXPECT_NE(trace.find("Authorization : ***\r\n"), std::string::npos);
  EXPECT_NE(trace.find("Cookie : ***\r\n"), std::string::npos);
  EXPECT_NE(trace.find("Content-Type : application/xml\r\n"), std::string::npos);
  // The body, as a separate event, followed by a blank line.
  EXPECT_EQ(trace.substr(trace.size() - corps.size() - 6),
            "<Login><Nom>bob</Nom><MotDePasse>***</MotDePasse></Login>\r\n\r\n");

  struct stat st {};
  ASSERT_EQ(::stat(U8(FichierTrace()).c_str(), &st), 0);
  // The mask drops the file type bits. What remains must give reading and writing to the owner and
  // nothing to group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

struct CasMasque {
  const char16_t* Entree;
  const char16_t* Attendu;
};

TEST(MasqueSecretsTraceHttp, ValeursDesChampsEtElementsSecrets) {
  // The field's name is decoded before it is judged, yet written back as it came: user%5Fpassword
  // is recognised as user_password and keeps its %5F. An empty value stays empty instead of being
  // masked, and fields with ordinary names pass through unchanged.
  const CasMasque formulaires[] = {
      {u"login=bob&motDePasse=x&pin=1234", u"login=bob&motDePasse=***&pin=***"},
      {u"user%5Fpassword=x&a=&PWD=&b", u"user%5Fpassword=***&a=&PWD=&b"},
      {u"Jeton+Acces=abc&n=Traces", u"Jeton+Acces=***&n=Traces"},
      {u"idSession=%7B0C3E5A7B-9D1F-4B2A-8C4E-6F8091A2B3C4%7D&n=1", u"idSession=***&n=1"},
  };
  for (const auto& c : formulaires)
    EXPECT_EQ(U8(TMasqueSecretsTraceHttp::MasquerChampsFormulaire(c.Entree)), U8(c.Attendu));

  // The rows cover what a plain text search would miss: a namespace prefix before the name, a
  // closing bracket inside a quoted attribute, child elements swallowed by a single mask, and a
  // space in the closing tag. An element left open is masked to the end of the text, as in a body
  // cut short. Empty elements and comments stay as they are.
  const CasMasque xml[] = {
      {u"<a><MotDePasse>x</MotDePasse><b>y</b></a>", u"<a><MotDePasse>***</MotDePasse><b>y</b></a>"},
      {u"<s:Body><ns1:ClientSecret type=\"a>b\">x<i>z</i></ns1:ClientSecret ></s:Body>",
       u"<s:Body><ns1:ClientSecret type=\"a>b\">***</ns1:ClientSecret ></s:Body>"},
      {u"<Token/><Token></Token><refresh_token>r", u"<Token/><Token></Token><refresh_token>***"},
      {u"<t:AIdSession>{0C3E5A7B-9D1F-4B2A-8C4E-6F8091A2B3C4}</t:AIdSession>", u"<t:AIdSession>***</t:AIdSession>"},
      {u"<?xml version=\"1.0\"?><!-- password --><p>1</p>", u"<?xml version=\"1.0\"?><!-- password --><p>1</p>"},
  };
  for (const auto& c : xml) EXPECT_EQ(U8(TMasqueSecretsTraceHttp::MasquerElementsXml(c.Entree)), U8(c.Attendu));

  // A part is judged by its field name and not by its file name: the part called "f" keeps its
  // content although the file it carries is named secret.txt.
  const String multipart =
      u"--x\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\nbob\r\n"
      u"--x\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nsesame\r\n"
      u"--x\r\nContent-Disposition: form-data; name=\"f\"; filename=\"secret.txt\"\r\n\r\ncontenu\r\n--x--\r\n";
  EXPECT_EQ(U8(TMasqueSecretsTraceHttp::MasquerPartiesMultipart(multipart)),
            "--x\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\nbob\r\n"
            "--x\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\n***\r\n"
            "--x\r\nContent-Disposition: form-data; name=\"f\"; filename=\"secret.txt\"\r\n\r\ncontenu\r\n--x--\r\n");
  // Header names are matched whatever their case.
  for (const char16_t* h : {u"authorization", u"Proxy-Authorization", u"COOKIE", u"Set-Cookie",
                            u"X-IdSessionAdministrateur"})
    EXPECT_TRUE(TMasqueSecretsTraceHttp::EstEnteteSecret(h)) << U8(h);
  EXPECT_FALSE(TMasqueSecretsTraceHttp::EstEnteteSecret(u"Content-Type"));
}

// ---------------------------------------------------------------------------

// A journal file written by a crash at any byte: the next start mends it
// into a document holding every element that was whole.
TEST(JournalHttpEvenementsReprise, EcrituresCoupeesAChaqueOctet) {
  TDossierTemporaire dossier;
  const String d = dossier.CheminChaine();
  // The single digit in the time tells the elements apart, so n must stay between 0 and 9. The
  // escaped character in the attribute lets a cut fall in the middle of an entity.
  auto element = [](int n) { return u"<E H=\"10:00:0" + IntToStr(n) + u"\" A=\"f&lt;" + IntToStr(n) + u"\" />"; };
  String fichier;
  std::string apres2, apres3;
  {
    auto j = CreerJournalEvenements(d);
    fichier = j->GetNomFichierCourant();
    j->Tracer(element(1));
    j->Tracer(element(2));
    // Two complete states of the file are kept, closing tag included: after two elements and after
    // three. The damaged files below are built from these bytes.
    apres2 = LireFichier(fichier);
    j->Tracer(element(3));
    apres3 = LireFichier(fichier);
  }
  const size_t finEntete = apres3.find("\r\n") + 2;
  // Where each element's line ends in the whole file.
  std::vector<size_t> finsLignes;
  // Starting past the header line, collects the offset just after each of the three elements' line
  // ends. A file cut at or beyond such an offset still holds that element whole.
  for (size_t p = apres3.find("\r\n", finEntete); finsLignes.size() < 3; p = apres3.find("\r\n", p + 2))
    finsLignes.push_back(p + 2);

  // Puts the damaged content in place, opens a new journal on it and adds element 9, a number the
  // damaged file cannot contain. The kept elements must be the first ones in their order, followed
  // by the new one. A failed ASSERT leaves this lambda alone, so the remaining cuts are still
  // tried.
  auto verifier = [&](const std::string& AContenu, size_t AGardes, const std::string& ACas) {
    SCOPED_TRACE(ACas);
    EcrireFichier(fichier, AContenu);
    auto j = CreerJournalEvenements(d);
    j->Tracer(element(9));
    const auto elements = ElementsJournal(fichier);
    ASSERT_EQ(elements.size(), AGardes + 1);
    for (size_t i = 0; i < AGardes; ++i) EXPECT_EQ(elements[i][0].second, "10:00:0" + std::to_string(i + 1));
    EXPECT_EQ(elements.back()[0].second, "10:00:09");
  };
  // The third write cut short: it started over the closing tag.
  const std::string ecriture3 = U8(element(3)) + "\r\n</Evenements>\r\n";
  // The third write starts where the closing tag's line began, that is 15 bytes before the end of
  // the two-element file.
  const size_t position3 = apres2.size() - std::string("</Evenements>\r\n").size();
  for (size_t k = 0; k <= ecriture3.size(); ++k) {
    std::string contenu = apres2.substr(0, position3) + ecriture3.substr(0, k);
    // A write cut after k bytes leaves the old bytes beyond them in place. With k at 5, five bytes
    // of the new element are followed by the last ten of the old closing line; from 15 on nothing
    // old remains.
    if (position3 + k < apres2.size()) contenu += apres2.substr(position3 + k);
    // The third element counts as whole once its line end is written too, hence the 2 added to its
    // length; a shorter write must leave just the first two.
    verifier(contenu, k >= U8(element(3)).size() + 2 ? 3 : 2, "écriture coupée à " + std::to_string(k));
  }
  // The file cut short anywhere, the header included.
  for (size_t l = 0; l <= apres3.size(); ++l) {
    size_t gardes = 0;
    while (gardes < 3 && finsLignes[gardes] <= l) ++gardes;
    // The loop runs from an empty file to the undamaged one. A cut inside the header keeps no
    // element, so the journal must then start afresh, while the full length keeps all three.
    verifier(apres3.substr(0, l), gardes, "fichier coupé à " + std::to_string(l));
  }
}

TEST(JournalHttpEvenementsReprise, SigkillPendantLesAjouts) {
  TDossierTemporaire dossier;
  const String d = dossier.CheminChaine();
  // This journal exists just long enough to give the file's name; it is released at the end of the
  // statement, before the first fork.
  const String fichier = CreerJournalEvenements(d)->GetNomFichierCourant();
  std::mt19937 alea(GraineDeCetteExecution());
  std::uniform_int_distribution<int> delai(0, 3000);
  constexpr int Essais = 200;
  for (int essai = 0; essai < Essais; ++essai) {
    SCOPED_TRACE(essai);
    // A fresh file now and then keeps each check short.
    if (essai % 20 == 0) fs::remove(U8(fichier));
    // The child opens its own journal and writes until it is killed. Its endless loop also keeps
    // it from running on into the test framework's code.
    const pid_t fils = ::fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
      auto j = CreerJournalEvenements(d);
      const String e = u"<E H=\"00:00:00\" IP=\"192.168.100.200\" M=\"POST\" URI=\"\\\\vn\\\\administration\" />";
      for (;;) j->Tracer(e);
    }
    ::usleep(static_cast<useconds_t>(delai(alea)));
    ::kill(fils, SIGKILL);
    // Waiting for the child guarantees that it has ended before the file is reopened, so no late
    // write can mix with the repair. Its exit status does not matter.
    int statut = 0;
    ::waitpid(fils, &statut, 0);
    auto j = CreerJournalEvenements(d);
    // The child never writes this time, so finding it last proves that the repaired file took a
    // new element at its end. The number of earlier elements depends on the moment of the kill and
    // is left unchecked.
    j->Tracer(u"<E H=\"99:99:99\" />");
    const auto elements = ElementsJournal(fichier);
    ASSERT_FALSE(elements.empty());
    ASSERT_EQ(elements.back()[0].second, "99:99:99");
  }
  EXPECT_TRUE(XmllintAccepte(fichier));
}

// Content the journal does not recognise is neither erased nor given a header. The closing tag is
// still written, and the second element takes its place, so the tag appears once. The result is no
// XML document, which is why it is compared as raw text.
TEST(JournalHttpEvenementsReprise, FichierEtrangerGardeEtComplete) {
  TDossierTemporaire dossier;
  auto j = CreerJournalEvenements(dossier.CheminChaine());
  const String fichier = j->GetNomFichierCourant();
  EcrireFichier(fichier, "notes\r\n");
  j->Tracer(u"<E H=\"1\" />");
  j->Tracer(u"<E H=\"2\" />");
  EXPECT_EQ(LireFichier(fichier), "notes\r\n<E H=\"1\" />\r\n<E H=\"2\" />\r\n</Evenements>\r\n");
}

// ---------------------------------------------------------------------------

TEST(JournalHttpEvenementsStats, FichiersDuJourEtNoms) {
  TDossierTemporaire dossier;
  const String d = dossier.CheminChaine();
  TRef<TJournalHttpEvenementsStats> stats = Nouveau<TJournalHttpEvenementsStats>(u"Evenements", d + u"/Evenements.log", u"<Info/>",
                                                    u"EvenementsConsole", true, true, 5u, true, u"adm_");
  // The statistics side is reached by asking the journal object for its second interface, as a
  // caller that knows just that interface would.
  TRef<IFournisseurLogStatistiques> fournisseur = Supports<IFournisseurLogStatistiques>(stats);
  ASSERT_TRUE(fournisseur);
  // 2024-03-01 00:30 UTC, one hour ahead locally.
  const int64_t instant = 13353726600000LL;
  // The clock is a pair of functions: the present instant, and the local offset in seconds for a
  // given instant. Fixing both makes the file names independent of the machine's time and zone.
  stats->DefinirHorloge({[=] { return instant; }, [](int64_t) { return 3600; }});
  EXPECT_EQ(fournisseur->GetNomFournisseur(), u"EvenementsConsole");
  EXPECT_EQ(fournisseur->GetFichiersJour(0), std::vector<String>{d + u"/adm_2024-03-01.log"});
  // One day back crosses the end of a month in a leap year, so the day before has to be computed
  // by the calendar.
  EXPECT_EQ(fournisseur->GetFichiersJour(1), std::vector<String>{d + u"/adm_2024-02-29.log"});
  // The first flag, true elsewhere and false here, switches the file name from day to month. With
  // the offset at minus one hour, half past midnight UTC becomes half past eleven the evening
  // before, so the name carries the previous month.
  TRef<TTraceHttpCommun> mensuel = Nouveau<TTraceHttpCommun>(u"Traces", d + u"/Traces.txt", false, true, 5u, true, u"");
  mensuel->DefinirHorloge({[=] { return instant; }, [](int64_t) { return -3600; }});
  EXPECT_EQ(mensuel->GetNomFichierCourant(), d + u"/2024-02.txt");
  EXPECT_EQ(mensuel->GetTypeContenu(), u"text/plain");

  // The extra header line follows the root's opening tag.
  stats->SetActif(true);
  stats->Tracer(u"<E H=\"1\" />");
  EXPECT_EQ(LireFichier(d + u"/adm_2024-03-01.log"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml-stylesheet href=\"Journaux/Evenements.xsl\" "
            "type=\"text/xsl\"?><Evenements><Info/>\r\n\r\n<E H=\"1\" />\r\n</Evenements>\r\n");
  // The file in use may be deleted; the next line starts a new one.
  stats->SupprimerFichier(u"adm_2024-03-01");
  // The name is passed without folder or extension, and the file must be gone even though the
  // journal has just written to it.
  EXPECT_FALSE(fs::exists(U8(d + u"/adm_2024-03-01.log")));
  stats->Tracer(u"<E H=\"2\" />");
  // One element, in a document that parses, shows that the header was written again and that
  // nothing of the deleted file came back.
  EXPECT_EQ(ElementsJournal(d + u"/adm_2024-03-01.log").size(), 1u);
}

// ---------------------------------------------------------------------------

TRef<TTraceHttpCommun> JournalNomme(const String& ANom, const String& ADossier) {
  return TRef<TTraceHttpCommun>(
      Nouveau<TTraceHttpCommun>(ANom, ADossier + u"/" + ANom + u".txt", true, true, 5u, true, u""));
}

TEST(ListeJournauxHttp, EtatsSauvesRetrouvesApresRedemarrage) {
  TDossierTemporaire dossier;
  const String d = dossier.CheminChaine();
  const String fichier = d + u"/config.xcfg";
  // Plays a start of the application: settings read anew from the same file, a new list and new
  // journals. Whatever state the journals show afterwards must come from the file, and adding them
  // to the list is what restores it.
  auto demarrer = [&](TRef<TTraceHttpCommun>& AEvenements, TRef<TTraceHttpCommun>& ATraces) {
    TRef<IPersistanceParametresApplicatif> parametres(Nouveau<TPersistanceParametresApplicatif>(fichier, nullptr,
                                                                                                 u"1"));
    TRef<IListeJournauxHttp> liste = CreerListeJournauxHttp(parametres.Get(), u"Admin");
    AEvenements = JournalNomme(u"Evenements", d);
    ATraces = JournalNomme(u"Traces", d);
    // The second argument names the node under which the state is saved. The empty name given to
    // the other journal means that its state is not kept.
    liste->AjouterJournal(AEvenements.Get(), u"Evenements");
    liste->AjouterJournal(ATraces.Get(), u"");
    return liste;
  };
  TRef<TTraceHttpCommun> evenements, traces;
  {
    auto liste = demarrer(evenements, traces);
    EXPECT_FALSE(evenements->GetActif());
    evenements->SetActif(true);
    liste->SauvegarderEtat(u"Evenements");
    traces->SetActif(true);
    liste->SauvegarderEtat(u"Traces");  // not kept
    // A name the list does not know is accepted without effect.
    liste->SauvegarderEtat(u"Inconnu");
    EXPECT_EQ(liste->GetNomNoeudSauvegarde(u"Traces"), u"");
    EXPECT_EQ(liste->GetNomNoeudSauvegarde(u"Evenements"), u"Evenements");
  }
  const TDocumentXml sauve = TDocumentXml::DepuisFichier(fichier);
  // The list's own name forms the section's name and the settings' version becomes its attribute;
  // the journal's node then holds its state, 1 for active.
  EXPECT_EQ(sauve.Racine().SelectionnerNoeud(u"LOGS_Admin[@VERSION='1']/Evenements/ACTIF").Texte(), u"1")
      << LireFichier(fichier);
  EXPECT_FALSE(sauve.Racine().SelectionnerNoeud(u"LOGS_Admin/Traces"));
  {
    auto liste = demarrer(evenements, traces);
    EXPECT_TRUE(evenements->GetActif());
    EXPECT_FALSE(traces->GetActif());
    // Inactive has to be saved as well: if nothing were written, the third start would find the
    // earlier 1 and switch the journal on again.
    evenements->SetActif(false);
    liste->SauvegarderEtat(u"Evenements");
  }
  {
    auto liste = demarrer(evenements, traces);
    EXPECT_FALSE(evenements->GetActif());
  }
}

TEST(ListeJournauxHttp, PremierJournalDUnNomGardeEtListeTriee) {
  TDossierTemporaire dossier;
  const String d = dossier.CheminChaine();
  // The list also works without settings, in which case the states are simply not saved.
  TRef<IListeJournauxHttp> liste = CreerListeJournauxHttp(nullptr, u"X");
  auto premier = JournalNomme(u"b", d);
  liste->AjouterJournal(premier.Get(), u"noeud");
  // The later journal of the same name is dropped along with its node name. The journals passed as
  // temporaries here live on afterwards because the list holds its own references to them.
  liste->AjouterJournal(JournalNomme(u"b", d).Get(), u"autre");
  liste->AjouterJournal(JournalNomme(u"Z", d).Get(), u"");
  liste->AjouterJournal(JournalNomme(u"A", d).Get(), u"");
  EXPECT_TRUE(MemeObjet(liste->GetJournal(u"b").Get(), premier.Get()));
  EXPECT_EQ(liste->GetNomNoeudSauvegarde(u"b"), u"noeud");
  // Names are compared with their case, unlike the HTTP headers above.
  EXPECT_FALSE(liste->GetJournal(u"B"));
  std::vector<String> noms;
  for (const auto& j : liste->GetJournaux()) noms.push_back(j->GetNom());
  // The order is that of the character codes, so capitals come before small letters and Z precedes
  // b.
  EXPECT_EQ(noms, (std::vector<String>{u"A", u"Z", u"b"}));
  liste->SauvegarderEtat(u"b");  // no settings: nothing, no failure

  TypeJournauxServeur serveur{u"admin", liste, nullptr, nullptr, nullptr, nullptr};
  EXPECT_TRUE(serveur.GetTraitements().empty());
}

} // namespace
