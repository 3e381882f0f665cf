/*
 * Checks the LDAP import source in two stages: value formatting and filter building without a
 * server, then real searches. Most searches go to one slapd shared by the fixture's tests, through
 * a source that names its columns, calls Debut, then Suivant until it returns false. Because that
 * server's log is shared, a test that reads it first notes its size and looks at what follows,
 * which shows what the client really sent. The remaining cases bring their own peer: an address
 * that cannot be reached, a bare socket that refuses TLS, and a directory stopped during a search.
 */
#include "console/import/ImportLDAP.h"
#include "console/import/tests/ImportEssai.h"

#include "foundation/DictionnaireExtensions.h"
#include "foundation/I_JournalEvenements.h"
#include "platform/regional/FormatsLocaux.h"
#include "tests/support/SlapdEssai.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/socket.h>

#include <memory>
#include <thread>

using namespace Quorlin;
using namespace Quorlin::ImportEssai;
using QuorlinTest::Pairs::TSlapdEssai;

namespace SourceLDAPTest {

namespace {

// --- Texts without a directory ---------------------------------------------

TEST(ValeursLDAP, TexteParGenreDeValeur) {
  // The expected dates are in day/month/year order, so the format locale is fixed here instead of
  // being taken from the machine, and released after the loop.
  ForcerLocaleFormats(u"fr_FR");
  const struct {
    TypeValeurLDAP Type;
    // A view rather than a C string, because a value may hold zero bytes: the octet string case
    // gives its length of 3, since its literal starts with a zero byte and would otherwise be read
    // as empty.
    std::string_view Valeur;
    String Texte;
  } cas[] = {
      {TypeValeurLDAP::Chaine, "Zoé Durand", u"Zoé Durand"},
      {TypeValeurLDAP::Booleen, "TRUE", u"VRAI"},
      {TypeValeurLDAP::Booleen, "FALSE", u"FAUX"},
      {TypeValeurLDAP::Booleen, "true", u""},
      // Integers as received: neither cut to 32 bits nor made unsigned.
      {TypeValeurLDAP::Entier, "42", u"42"},
      {TypeValeurLDAP::Entier, "-7", u"-7"},
      {TypeValeurLDAP::Entier, "4294967296", u"4294967296"},
      {TypeValeurLDAP::Entier, "12a", u""},
      {TypeValeurLDAP::GrandEntier, "133497123456789012", u"133497123456789012"},
      {TypeValeurLDAP::GrandEntier, "-9223372036854775808", u"-9223372036854775808"},
      {TypeValeurLDAP::ChaineOctets, std::string_view("\x00\xff\x10", 3), u"Chaine d'octets."},
      // The date as written, without the time: generalized time, then UTC
      // time (two-digit years: 50 to 99 in the 1900s).
      {TypeValeurLDAP::TempsUTC, "20261228231500Z", u"28/12/2026"},
      {TypeValeurLDAP::TempsUTC, "20240229000000.5+0200", u"29/02/2024"},
      {TypeValeurLDAP::TempsUTC, "261228101500Z", u"28/12/2026"},
      {TypeValeurLDAP::TempsUTC, "9912311200Z", u"31/12/1999"},
      {TypeValeurLDAP::TempsUTC, "20230229000000Z", u""},
      {TypeValeurLDAP::TempsUTC, "2026", u""},
      {TypeValeurLDAP::DescripteurSecurite, "\x01\x00", u"Security Descriptor"},
      {TypeValeurLDAP::Autre, "x", u""},
  };
  // A value that does not parse gives an empty text, not a partial one: "12a" is not read as 12,
  // and 29 February is refused for 2023 but accepted for 2024. "20261228231500Z" stays on the 28th
  // although 23:15 UTC is already the 29th in France, because no time zone conversion is applied.
  for (const auto& c : cas) EXPECT_EQ(FormaterValeurLDAP(c.Type, c.Valeur), c.Texte) << c.Valeur;
  ForcerLocaleFormats(u"");

  // A syntax may carry a length bound in braces, here {256}, which must not prevent the identifier
  // from being recognised. An unknown identifier falls back to Autre, whose text is empty.
  EXPECT_EQ(TypeValeurDeSyntaxe("1.3.6.1.4.1.1466.115.121.1.15{256}"), TypeValeurLDAP::Chaine);
  EXPECT_EQ(TypeValeurDeSyntaxe("1.2.840.113556.1.4.906"), TypeValeurLDAP::GrandEntier);
  EXPECT_EQ(TypeValeurDeSyntaxe("1.3.6.1.4.1.1466.115.121.1.24"), TypeValeurLDAP::TempsUTC);
  EXPECT_EQ(TypeValeurDeSyntaxe("1.2.3.4"), TypeValeurLDAP::Autre);
}

// Valid means that the whole text is exactly one filter, so "(cn=a)(uid=*)" and "(cn=a)x" fail on
// what follows the first closing parenthesis. A parenthesis inside a value must be written as a
// backslash and two hexadecimal digits, and a wildcard is accepted with "=" but not with ">=".
TEST(FiltresLDAP, UnSeulFiltreEquilibre) {
  const struct {
    StringView Filtre;
    bool Valide;
  } cas[] = {
      {u"(cn=a)", true},
      {u"(cn=a*b*)", true},
      {u"(cn=*)", true},
      {u"(&(objectClass=person)(|(mail=*@x.fr)(!(uid=p1))))", true},
      {u"(cn=\\28a\\29)", true},
      {u"(employeeNumber>=10)", true},
      {u"(cn~=ab)", true},
      {u"(cn:caseExactMatch:=Ab)", true},
      {u"(:dn:2.5.13.5:=x)", true},
      {u"(2.5.4.3=a)", true},
      {u"(userCertificate;binary=*)", true},
      {u"(cn=Zoé)", true},
      {u"(cn=a", false},
      {u"cn=a)", false},
      {u"(cn=a))", false},
      {u"(cn=a)(uid=*)", false},
      {u"(cn=a)x", false},
      {u"(&)", false},
      {u"(cn=a(b)", false},
      {u"(cn>=a*)", false},
      {u"(cn=\\2)", false},
      {u"(=a)", false},
      {u"(1cn=a)", false},
      {u"()", false},
      {u"", false},
  };
  for (const auto& c : cas) EXPECT_EQ(EstFiltreLDAPValide(c.Filtre), c.Valide) << U8(c.Filtre);
  // Deep nesting is refused, not followed down the stack.
  String profond;
  // The 200,000 characters are never closed, so the answer would be false in any case. What counts
  // is that the call returns: a reader recursing once per level without a limit could exhaust the
  // stack.
  for (int i = 0; i < 100000; ++i) profond += u"(!";
  EXPECT_FALSE(EstFiltreLDAPValide(profond));
}

TEST(FiltresLDAP, ClassesEchappeesEtFiltreUtilisateurVerifie) {
  // Four characters are replaced by their hexadecimal code: ")" by \29, "(" by \28, "*" by \2a and
  // the backslash by \5c. The equals sign is left alone, as it has no special meaning inside a
  // value.
  EXPECT_EQ(EchapperValeurFiltreLDAP(u"a)(uid=*\\"), u"a\\29\\28uid=\\2a\\5c");
  // Classes are alternatives, so they are joined with "|", and the user's filter narrows them with
  // "&". With one class or no user filter the matching operator is left out, and with no class at
  // all the filter accepts any object class.
  EXPECT_EQ(ConstruireFiltreLDAP({u"person", u"a)(uid=*"}, u"(mail=*)"),
            u"(&(|(objectClass=person)(objectClass=a\\29\\28uid=\\2a))(mail=*))");
  EXPECT_EQ(ConstruireFiltreLDAP({u"person"}, u""), u"(objectClass=person)");
  EXPECT_EQ(ConstruireFiltreLDAP({}, u""), u"(objectClass=*)");
  // A bare item is one filter once put between parentheses.
  EXPECT_EQ(ConstruireFiltreLDAP({u"person"}, u" mail=* "), u"(&(objectClass=person)(mail=*))");
  // The user's text has to be checked alone, before it is joined. Placed unchecked after
  // "(&(objectClass=person)" and followed by ")", the last text would give
  // "(&(objectClass=person)(cn=a))(|(uid=*))", where the parentheses balance but the second part
  // escapes the class restriction.
  for (const String& refuse : {String(u"(cn=a"), String(u"(cn=a)(uid=*)"), String(u"cn=a)(|(uid=*"),
                               String(u"(cn=a))(|(uid=*)")}) {
    try {
      ConstruireFiltreLDAP({u"person"}, refuse);
      // Reached when no exception came, so an accepted filter is reported with its text.
      ADD_FAILURE() << U8(refuse);
    } catch (const EErreurFiltreLDAP& e) {
      EXPECT_EQ(e.Message(), u"Le filtre LDAP \"" + refuse + u"\" n'est pas valide.");
    }
  }
}

// --- Against slapd -------------------------------------------------------------

std::string Entrees() {
  std::string ldif;
  char uid[16];
  // Names run from p0000 to p0999 with a fixed width. The tests count on it: "(uid=p*)" finds 1000
  // entries, "(uid=p000*)" finds ten, and the entry "valeurs" matches neither.
  for (int i = 0; i < 1000; ++i) {
    std::snprintf(uid, sizeof uid, "p%04d", i);
    ldif += TSlapdEssai::Personne(uid, std::string("mail: ") + uid + "@quorlin.test\n");
  }
  // Every kind of value an import reads; "AAECAwQFBgcICQoLDA0ODw==" is a GUID.
  ldif += TSlapdEssai::Personne("valeurs",
                                "objectClass: essaiCompte\nmail: premiere@quorlin.test\nmail: seconde@quorlin.test\n"
                                "essaiCompteur: 42\nessaiHorodatage: 133497123456789012\n"
                                "essaiCreation: 20261228231500Z\nessaiGuid:: AAECAwQFBgcICQoLDA0ODw==\n"
                                "essaiActif: TRUE\n");
  return ldif;
}

class SourceLDAP : public ::testing::Test {
protected:
  // One directory for the suite; without slapd every test fails, naming
  // the package to install.
  static void SetUpTestSuite() {
    try {
      // A failed start is caught and its text kept, so that SetUp can report the reason for each
      // test.
      Annuaire = new TSlapdEssai(Entrees());
    } catch (const std::exception& e) {
      EchecDemarrage = e.what();
    }
  }
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use a
    // null Annuaire.
    if (!Annuaire) GTEST_FAIL() << EchecDemarrage;
  }
  static void TearDownTestSuite() {
    delete Annuaire;
    Annuaire = nullptr;
  }

  // A source bound as the reader, over ldaps with the test authority.
  static std::unique_ptr<TSourceImportLDAP> Source(const String& AFiltre, const std::string& AUrl = {}) {
    // An empty AUrl selects the TLS address. The credentials are passed whatever the address, so a
    // test that wants another login changes the source afterwards.
    std::unique_ptr<TSourceImportLDAP> s(Nouveau<TSourceImportLDAP>(
        U(TSlapdEssai::KLecteur), U(TSlapdEssai::KMotDePasseLecteur), U(AUrl.empty() ? Annuaire->UrlTLS() : AUrl),
        U(TSlapdEssai::KSuffixe), AFiltre));
    // Must be set before the first connection, because the server's certificate is verified
    // against this authority.
    s->FFichierCA = U(Annuaire->CertificatAutorite().string());
    return s;
  }

  // The message of the EErreurRechercheLDAP that AAction raises.
  template <class F> static String Erreur(F AAction) {
    // Just this exception type is caught; another one leaves the helper and fails the test. If
    // nothing is thrown, a failure is recorded and the empty text returned lets the caller's
    // comparison go on.
    try {
      AAction();
    } catch (const EErreurRechercheLDAP& e) {
      return e.Message();
    }
    ADD_FAILURE() << "no EErreurRechercheLDAP";
    return String();
  }

  // The lines of the log since the mark, for the connections opened since.
  static std::string JournalDepuis(size_t AMarque) { return Annuaire->LireJournal().substr(AMarque); }

  // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite, and null when the
  // server could not start.
  static TSlapdEssai* Annuaire;
  static std::string EchecDemarrage;
};

TSlapdEssai* SourceLDAP::Annuaire = nullptr;
std::string SourceLDAP::EchecDemarrage;

struct ProgressionNotee : IRecepteurProgressionImport {
  void SetMaximum(int32_t AMaximum) override { Maximum = AMaximum; }
  void SetPosition(int32_t APosition) override { Position = APosition; }
  // The -1 start values tell "never called" apart from a reported 0. Only the latest value of each
  // is kept.
  int32_t Maximum = -1, Position = -1;
};

// The caller takes ownership of the returned import.
TImport* ImportLoginMail() {
  auto* import = Nouveau<TImportEssai>([](TImportEssai& t) {
    t.AjouterChamp(new TChampImportString(u"Login", true));
    t.AjouterChamp(new TChampImportString(u"Mail", false));
  });
  return import;
}

TEST_F(SourceLDAP, MilleEntreesParPagesSeulsLesAttributsAssociesDemandes) {
  auto source = Source(u"(uid=p*)");
  source->SetChampsSources({u"uid", u"cn", u"mail", u"sn"});
  std::unique_ptr<TImport> import(ImportLoginMail());
  TCorrespondanceImport* c = nullptr;
  // The source hands back a raw pointer, which the test takes over just below.
  source->InitialiserCorrespondance(c);
  std::unique_ptr<TCorrespondanceImport> correspondance(c);
  correspondance->Associer(u"uid", import->ChercherChamp(u"Login"));
  correspondance->Associer(u"mail", import->ChercherChamp(u"Mail"));
  // Four columns are offered but two are mapped. Giving the mapping to the source is what lets it
  // ask the server for uid and mail alone, as the log confirms below.
  source->SetCorrespondanceDemandee(correspondance.get());
  ProgressionNotee progression;
  source->FProgression = &progression;
  const size_t marque = Annuaire->LireJournal().size();

  EXPECT_EQ(import->Importer(source.get(), correspondance.get(), {}), 1000);
  EXPECT_TRUE(import->FEchecs.empty());
  // Counted first, for the progress, by a search that asks for nothing.
  EXPECT_EQ(progression.Maximum, 1000);
  // Reported positions count from 0, so the last of 1000 rows is 999, while the source's own
  // position ends at the number of rows read.
  EXPECT_EQ(progression.Position, 999);
  EXPECT_EQ(source->GetPositionCourante(), 1000);

  // Two pages of 500 for the count, two for the import: the server's size
  // limit of 500 never cut the search.
  EXPECT_EQ(Annuaire->LignesDuJournal("nentries=500", marque, 4).size(), 4u);
  const std::string journal = JournalDepuis(marque);
  std::vector<std::string> demandes;
  std::istringstream lignes(journal);
  // Each line is cut at "SRCH attr=" to drop what slapd writes before it, which changes from run
  // to run and would spoil the comparison.
  for (std::string l; std::getline(lignes, l);)
    if (l.find("SRCH attr=") != std::string::npos) demandes.push_back(l.substr(l.find("SRCH attr=")));
  // "1.1" is LDAP's notation for requesting no attributes. The order of this list also checks that
  // both counting pages come before the import pages.
  const std::vector<std::string> attendues{"SRCH attr=1.1", "SRCH attr=1.1", "SRCH attr=uid mail",
                                           "SRCH attr=uid mail"};
  std::vector<std::string> recherches;
  // The source also reads the directory's schema on the same server; those requests are set aside
  // so that the searches for entries remain.
  for (const std::string& d : demandes)
    if (d.find("subschemaSubentry") == std::string::npos && d.find("objectClasses") == std::string::npos)
      recherches.push_back(d);
  EXPECT_EQ(recherches, attendues) << journal;
}

TEST_F(SourceLDAP, LimitesDuServeurEtDuNombreDeLignes) {
  // Unpaged, the server stops at 500: an error, not 500 rows of success.
  auto source = Source(u"(uid=p*)");
  source->SetChampsSources({u"uid"});
  // A page size of 0 turns paging off, which exposes the search to the server's own limit.
  source->FTaillePage = 0;
  // Counted outside the lambda so that the number survives the exception: 500 rows are delivered
  // first, and the error comes on the call after them.
  int32_t lues = 0;
  const String message = Erreur([&] {
    source->Debut();
    while (source->Suivant()) ++lues;
  });
  EXPECT_EQ(message, u"Execution de la recherche interrompue.\r\nL'annuaire a atteint son nombre maximal de résultats.");
  EXPECT_EQ(lues, 500);

  // Ten rows asked: ten rows, the progress maximum without counting.
  source = Source(u"(uid=p*)");
  source->SetChampsSources({u"uid"});
  source->FNbMaxLignes = 10;
  ProgressionNotee progression;
  source->FProgression = &progression;
  source->Debut();
  // Read before the first Suivant, so the maximum is already known once Debut returns. It is the
  // row limit, not the 1000 entries the filter matches.
  EXPECT_EQ(progression.Maximum, 10);
  std::vector<String> uids;
  while (source->Suivant()) uids.push_back(source->ValeurColonne(u"uid"));
  EXPECT_EQ(uids.size(), 10u);
  EXPECT_EQ(uids.front(), u"p0000");

  // A filter that matches nothing.
  source = Source(u"(uid=personne)");
  source->SetChampsSources({u"uid"});
  source->Debut();
  // Finding nothing is a normal end: Debut succeeds and the first Suivant returns false, without
  // an exception.
  EXPECT_FALSE(source->Suivant());
}

TEST_F(SourceLDAP, ValeursParTypeDeLAttribut) {
  ForcerLocaleFormats(u"fr_FR");
  auto source = Source(u"(uid=valeurs)");
  source->SetChampsSources({u"mail", u"essaiCompteur", u"essaiHorodatage", u"essaiCreation", u"essaiGuid",
                            u"essaiActif", u"description", u"objectClass"});
  source->Debut();
  ASSERT_TRUE(source->Suivant());
  std::vector<String> valeurs;
  char16_t separateur = 0;
  // Values come in the order of the requested columns, one text per column. An attribute with
  // several values gives its first, as mail does here, and one without a value gives an empty text
  // instead of shifting the columns after it.
  source->GetValeursTuple(valeurs, separateur);
  EXPECT_EQ(separateur, u'|');
  EXPECT_EQ(valeurs, (std::vector<String>{u"premiere@quorlin.test", u"42", u"133497123456789012", u"28/12/2026",
                                          u"Chaine d'octets.", u"VRAI", u"", u"inetOrgPerson"}));
  EXPECT_FALSE(source->Suivant());
  ForcerLocaleFormats(u"");
}

TEST_F(SourceLDAP, ClassesEtAttributsDuSchema) {
  auto source = Source(u"");
  // The list already holds "Top" in the caller's spelling. It appears once in the result, so the
  // server's classes are merged without regard to case, and it comes last, where a sort by
  // character code would put the capital first.
  std::vector<String> classes{u"Top"};
  source->ListerClassesObjets(classes);
  EXPECT_EQ(classes, (std::vector<String>{u"account", u"dcObject", u"essaiCompte", u"inetOrgPerson",
                                          u"organization", u"organizationalUnit", u"simpleSecurityObject", u"Top"}));

  source->ChargerAttributs({u"inetOrgPerson", u"essaiCompte"});
  // A reference to the source's live list, not a copy. It is last used before the second
  // ChargerAttributs call below, which may change that list.
  const std::vector<String>& colonnes = source->FChampsSources;
  // Mandatory first, the class's superclasses with it (person: sn, cn; top:
  // objectClass); then optional; then the second class's own.
  ASSERT_GE(colonnes.size(), 4u);
  EXPECT_EQ(std::vector<String>(colonnes.begin(), colonnes.begin() + 3),
            (std::vector<String>{u"sn", u"cn", u"objectClass"}));
  // Returns how many times an attribute is offered and the class it is filed under. A count of 1
  // shows that an attribute is not repeated when both classes allow it. telephoneNumber is defined
  // by the superclass person, yet is filed under inetOrgPerson, the class that was asked for.
  const auto offert = [&](const String& AAttribut) {
    String table;
    int n = 0;
    for (const TypeChampSelection& s : source->FSelection)
      if (SameText(s.Champs, AAttribut)) {
        table = s.Table;
        ++n;
      }
    return std::make_pair(n, table);
  };
  EXPECT_EQ(offert(u"mail"), std::make_pair(1, String(u"inetOrgPerson")));
  EXPECT_EQ(offert(u"essaiCompteur"), std::make_pair(1, String(u"essaiCompte")));
  EXPECT_EQ(offert(u"telephoneNumber"), std::make_pair(1, String(u"inetOrgPerson")));
  // Columns and selections go together, one of each per attribute.
  EXPECT_EQ(colonnes.size(), source->FSelection.size());
  EXPECT_EQ(colonnes.back(), u"essaiGuid");

  // Columns of an unknown class: an error, not an empty list.
  EXPECT_FALSE(Erreur([&] { source->ChargerAttributs({u"inconnue"}); }).empty());
}

TEST_F(SourceLDAP, ClasseEchappeeDansLaRecherche) {
  // Unescaped, "x)(uid=*" would widen the search; escaped, it is one class
  // that no entry has.
  auto source = Source(ConstruireFiltreLDAP({u"x)(uid=*"}, u""));
  source->SetChampsSources({u"uid"});
  source->Debut();
  EXPECT_FALSE(source->Suivant());
  // Here a real class stands beside the hostile name. The escaped name matches nothing and adds
  // nothing, so the user's filter alone decides: p0000 to p0009, ten rows.
  source = Source(ConstruireFiltreLDAP({u"inetOrgPerson", u"x)(uid=*"}, u"(uid=p000*)"));
  source->SetChampsSources({u"uid"});
  source->Debut();
  int32_t n = 0;
  while (source->Suivant()) ++n;
  EXPECT_EQ(n, 10);
}

TEST_F(SourceLDAP, MotDePasseSeulementSousTLSCertificatVerifie) {
  const String connexionImpossible = u"Connexion impossible, vérifiez les informations saisies.";
  // StartTLS on ldap://, and ldaps, with the test authority.
  for (const std::string& url : {Annuaire->Url(), Annuaire->UrlTLS()}) {
    const size_t marque = Annuaire->LireJournal().size();
    auto source = Source(u"", url);
    std::vector<String> classes;
    // Listing the classes is simply the operation that opens the connection and binds.
    source->ListerClassesObjets(classes);
    EXPECT_FALSE(classes.empty()) << url;
    Annuaire->LignesDuJournal("mech=SIMPLE", marque);
    const std::string journal = JournalDepuis(marque);
    // In slapd's log, ssf is the strength of the protection in force and bind_ssf that of the bind
    // mechanism itself. The pair 256 and 0 shows a simple bind, with no protection of its own,
    // carried inside TLS.
    EXPECT_NE(journal.find("BIND dn=\"" + std::string(TSlapdEssai::KLecteur) + "\" mech=SIMPLE bind_ssf=0 ssf=256"),
              std::string::npos)
        << journal;
    if (url == Annuaire->Url()) EXPECT_NE(journal.find("STARTTLS"), std::string::npos) << journal;
  }

  // Another authority: refused on both, before any bind.
  QuorlinTest::Pairs::TDossier autre("ldap-autre-ac");
  // A second authority that did not sign the server's certificate, so verification has to fail
  // although the server is unchanged.
  QuorlinTest::Pairs::TAutoriteEssai autorite(autre.Chemin());
  for (const std::string& url : {Annuaire->Url(), Annuaire->UrlTLS()}) {
    const size_t marque = Annuaire->LireJournal().size();
    auto source = Source(u"", url);
    source->FFichierCA = U(autorite.Certificat().string());
    std::vector<String> classes;
    const String message = Erreur([&] { source->ListerClassesObjets(classes); });
    // The text depends on the scheme: a failed StartTLS has its own message, while over ldaps the
    // connection as a whole fails. The start alone is compared, since an explanation may follow.
    EXPECT_TRUE(StartsStr(url == Annuaire->Url() ? Res(RS_LDAPConnexionSansTLS) : connexionImpossible, message))
        << U8(message);
    Annuaire->LignesDuJournal("closed", marque);
    // The absence of any BIND line shows that neither the login nor the password was sent.
    EXPECT_EQ(JournalDepuis(marque).find("BIND"), std::string::npos) << url;
  }

  // A wrong password: the status in hexadecimal and its explanation.
  auto source = Source(u"");
  source->FMotDePasse = u"faux";
  std::vector<String> classes;
  const String refuses = u"L'annuaire refuse cet identifiant ou ce mot de passe.";
  // LDAP result 49, invalid credentials, is 31 in hexadecimal (3 x 16 + 1). Listing the classes
  // puts the general sentence and the status before the explanation, whereas Debut gives the
  // explanation alone.
  EXPECT_EQ(Erreur([&] { source->ListerClassesObjets(classes); }), connexionImpossible + u" (31)\r\n" + refuses);
  EXPECT_EQ(Erreur([&] { source->Debut(); }), refuses);

  // An address that is not an LDAP server's.
  source = Source(u"", "http://127.0.0.1/");
  EXPECT_EQ(Erreur([&] { source->Debut(); }), u"L'adresse du serveur LDAP \"http://127.0.0.1/\" n'est pas valide.");
}

// What the journal was given.
class TJournalNote : public TImplemente<TObjetInterfacable, IJournalEvenements> {
public:
  void Ecrire(const String&, const String& APriorite, const String& AMessage, const String& ADetails) override {
    // Priority, message and details are joined with bars into one line, so a single search can
    // check that a message is directly followed by its details.
    Lignes.push_back(APriorite + u"|" + AMessage + u"|" + ADetails);
  }
  bool OuvrirObservateur() override { return false; }
  std::vector<String> Lignes;
};

// An address where nothing listens, a name that resolves to no address:
// the administrator reads what each means in French; the library's own
// words, in English, are in the journal.
TEST(SourceLDAPInjoignable, LeMessageEnFrancaisLeDetailAuJournal) {
  // The table holds pointers to the text resources, which Res resolves at the comparison. The
  // top-level domain "invalid" is reserved and has no addresses, so the second case does not
  // depend on the network.
  const std::pair<std::string, const TChaineRessource*> cas[] = {
      {"ldap://127.0.0.1:" + std::to_string(QuorlinTest::Pairs::PortLibre()) + "/", &RS_LDAPServeurInjoignable},
      {"ldap://annuaire.introuvable.invalid/", &RS_LDAPNomIntrouvable},
  };
  for (const auto& [url, attendu] : cas) {
    SCOPED_TRACE(url);
    TRef<TJournalNote> journal(Nouveau<TJournalNote>());
    // The journal must be registered before the search, as the failure is logged during it.
    TSingletonDictionnaireExtensions::AjouterExtension(IJournalEvenements::IID,
                                                       static_cast<IJournalEvenements*>(journal.Get()));
    std::unique_ptr<TSourceImportLDAP> source(
        Nouveau<TSourceImportLDAP>(u"", u"", U(url), U(TSlapdEssai::KSuffixe), u"(uid=*)"));
    source->FConnexionAnonyme = true;
    std::vector<String> classes;
    String vu;
    try {
      source->ListerClassesObjets(classes);
    } catch (const EErreurRechercheLDAP& e) {
      vu = e.Message();
    }
    // Placed after the catch so that a failed search also gets here, and before this turn's
    // journal goes away and the next one is registered.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournalEvenements::IID);
    // The library's own status is no number for the administrator.
    EXPECT_EQ(vu, Res(RS_LDAPConnexionImpossible) + u"\r\n" + Res(*attendu));
    EXPECT_EQ(vu.find(u"Can't contact"), String::npos);
    // Fatal on purpose, because the next check reads the first line.
    ASSERT_EQ(journal->Lignes.size(), 1u);
    // The journal repeats the administrator's message and adds the library's text with its status,
    // so the technical cause is not lost when the screen shows French alone.
    EXPECT_NE(journal->Lignes[0].find(u"|" + vu + u"|Can't contact LDAP server (-1)"), String::npos)
        << U8(journal->Lignes[0]);
  }
}

TEST_F(SourceLDAP, ConnexionAnonymeSansIdentifiant) {
  const size_t marque = Annuaire->LireJournal().size();
  auto source = Source(u"(uid=p0001)", Annuaire->Url());
  source->FConnexionAnonyme = true;
  source->SetChampsSources({u"mail"});
  source->Debut();
  ASSERT_TRUE(source->Suivant());
  EXPECT_EQ(source->ValeurColonne(u"mail"), u"p0001@quorlin.test");
  Annuaire->LignesDuJournal("SEARCH RESULT", marque);
  const std::string journal = JournalDepuis(marque);
  // Method 128 is LDAP's simple authentication; with an empty name it is an anonymous bind.
  EXPECT_NE(journal.find("BIND dn=\"\" method=128"), std::string::npos) << journal;
  // Source() did pass the reader's login, so this checks that the anonymous option takes
  // precedence over credentials that are present.
  EXPECT_EQ(journal.find("lecteur"), std::string::npos) << journal;
}

// A server that does not speak TLS: it answers StartTLS with an error and
// keeps every byte it receives until the client leaves.
TEST(SourceLDAPSansTLS, AucunOctetDuMotDePasseEnClair) {
  int port = 0;
  const int ecoute = QuorlinTest::Pairs::EcouterLocal(port);
  // Checked before the thread starts: a fatal failure later would return while the thread is still
  // joinable, and destroying such a std::thread ends the program.
  ASSERT_GE(ecoute, 0);
  std::string recu;
  // The thread fills recu by reference without a lock; this holds because the test reads it after
  // join().
  std::thread serveur([&] {
    const int c = ::accept(ecoute, nullptr, nullptr);
    if (c < 0) return;
    // Receiving gives up after 10 seconds, so the thread ends and join() returns even if the
    // client keeps the connection open.
    timeval delai{10, 0};
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    bool repondu = false;
    char tampon[4096];
    for (;;) {
      const ssize_t n = ::recv(c, tampon, sizeof tampon, 0);
      if (n <= 0) break;
      recu.append(tampon, size_t(n));
      // The identifier is that of the StartTLS request. It is searched in the accumulated bytes
      // since TCP may split a message, and repondu is needed because the identifier stays in the
      // buffer and would trigger an answer at each read. In a short LDAP message the byte at index
      // 4 is the message id (tag, length, integer tag, its length 1, then the id), which the
      // answer must repeat to be matched.
      if (!repondu && recu.find("1.3.6.1.4.1.1466.20037") != std::string::npos && recu.size() > 4) {
        // ExtendedResponse of the request's message id: protocolError.
        const unsigned char reponse[] = {0x30, 0x0c, 0x02, 0x01, static_cast<unsigned char>(recu[4]),
                                         0x78, 0x07, 0x0a, 0x01, 0x02, 0x04, 0x00, 0x04, 0x00};
        ::send(c, reponse, sizeof reponse, MSG_NOSIGNAL);
        repondu = true;
      }
    }
    ::close(c);
  });
  std::unique_ptr<TSourceImportLDAP> source(Nouveau<TSourceImportLDAP>(
      u"uid=lecteur,dc=quorlin,dc=test", u"Mot-de-passe-42", U("ldap://127.0.0.1:" + std::to_string(port) + "/"),
      u"dc=quorlin,dc=test", u""));
  String message;
  try {
    source->Debut();
  } catch (const EErreurRechercheLDAP& e) {
    message = e.Message();
  }
  // The source is destroyed before the join: closing its connection ends the server's receive
  // loop, which would otherwise wait for its timeout.
  source.reset();
  serveur.join();
  ::close(ecoute);
  EXPECT_TRUE(StartsStr(Res(RS_LDAPConnexionSansTLS), message)) << U8(message);
  // Proves that the client did reach the server and ask for TLS; without it, the two absences
  // below would also hold for an empty buffer.
  EXPECT_NE(recu.find("1.3.6.1.4.1.1466.20037"), std::string::npos);
  EXPECT_EQ(recu.find("Mot-de-passe-42"), std::string::npos);
  EXPECT_EQ(recu.find("uid=lecteur"), std::string::npos);
}

} // namespace

} // namespace SourceLDAPTest

// The directory goes away while a connection over TLS is open: searching
// again and closing write to the dropped socket, which must be an error of
// the source, never the end of the program (SIGPIPE at its default, as in
// the console).
TEST(SourceLDAPAnnuaireArrete, UneConnexionPerdueEstUneErreur) {
  // The default action is installed explicitly, since a SIGPIPE ignored elsewhere in the test
  // process would hide the problem. The previous action is saved and put back at the end.
  struct sigaction defaut {}, avant{};
  defaut.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &defaut, &avant);
  std::string ldif;
  for (const char* uid : {"a1", "a2", "a3"}) ldif += TSlapdEssai::Personne(uid, "");
  auto annuaire = std::make_unique<TSlapdEssai>(ldif);
  std::unique_ptr<TSourceImportLDAP> source(
      Nouveau<TSourceImportLDAP>(U(TSlapdEssai::KLecteur), U(TSlapdEssai::KMotDePasseLecteur),
                                 U(annuaire->UrlTLS()), U(TSlapdEssai::KSuffixe), u"(uid=a*)"));
  source->FFichierCA = U(annuaire->CertificatAutorite().string());
  source->SetChampsSources({u"uid"});
  // With three entries and one per page, the search is unfinished after the first row, so the next
  // Suivant has to use the connection again.
  source->FTaillePage = 1;
  source->Debut();
  ASSERT_TRUE(source->Suivant());
  annuaire.reset();
  // Several rounds, because the first write to a closed peer can still succeed locally; it is a
  // later one that fails with a broken pipe. Each round tries both to continue the search and to
  // start a new one.
  for (int essai = 0; essai < 3; ++essai) {
    try {
      while (source->Suivant()) {
      }
      source->Debut();
    } catch (const EErreurRechercheLDAP&) {
      // Said as a failed search.
    }
  }
  // Closing may write to the lost connection too, so it happens while the default action is still
  // in place and before the check.
  source.reset();
  sigset_t enAttente;
  ::sigpending(&enAttente);
  // An unblocked SIGPIPE would already have ended the process. This covers the other case, a
  // signal that was blocked and is still waiting.
  EXPECT_EQ(sigismember(&enAttente, SIGPIPE), 0);
  ::sigaction(SIGPIPE, &avant, nullptr);
}
