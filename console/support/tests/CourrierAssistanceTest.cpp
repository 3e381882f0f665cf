// The support request: its subject, the ticket numbers the service knows,
// the HTML document (compared with a reference) with the user's text
// escaped and its lines kept within 998 characters, a temporary folder of
// its own per request, the fields remembered for the next request, and the
// sending with its attachments to the fake of the support-contact service.
#include "common/foundation/RucheParametres.h"
#include "console/support/CourrierAssistance.h"
#include "console/support/InfosQuorlin.h"
#include "console/support/tests/EssaiServicesAssistance.h"
#include "platform/xml/DomXml.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quorlin;
using namespace QuorlinTest::Assistance;

namespace CourrierAssistanceTest {

namespace {

TRef<IInformationApplication> InformationConsole() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Console Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
      TypeVersion{5, 1, 2, 3}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
}

// A journal of one event, or a source that fails.
class TSourceJournalEssai : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
  // Stands in for the event journal when a request builds its attachments. It also checks that the
  // attachment asks for the journal without any category filter.
  QL_CLASSE(TSourceJournalEssai, TObjetInterfacable)
public:
  explicit TSourceJournalEssai(bool AEchec) : FEchec(AEchec) {}
  TDocumentXml GetDocumentEvenements(const std::vector<String>& ACategories, int32_t) override {
    EXPECT_TRUE(ACategories.empty());
    // Thrown while the attachment is being produced, so the sending test can see what one failing
    // attachment does to the rest of the message.
    if (FEchec) throw Exception(u"journal indisponible");
    return TDocumentXml::DepuisTexte(u"<consultation><evenement>démarrage</evenement></consultation>");
  }
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal&) override { return {}; }

private:
  bool FEchec;
};

// Each test gets its own fixture, but the service parameters and the user hive are shared by the
// whole process, so SetUp puts both in a known state.
class CourrierAssistance : public ::testing::Test {
protected:
  void SetUp() override {
    // Done before any request exists: the test of the remembered fields counts on finding nothing
    // stored by an earlier test.
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    TypeParametresServicesAssistance p;
    p.Editeur.Nom = u"Quorlin";
    // The addresses are indexed by product. The entry has to be the one of the product given by
    // InformationConsole(), otherwise the contact address expected below would not be found.
    p.Editeur.AdresseMailSAV[static_cast<size_t>(TypeProduitQuorlin::PQL_VN)] = u"sav@quorlin.example";
    p.CleApiAssistance = u"CLE";
    DefinirParametresServicesAssistance(p);
  }
  // Back to default values, so that the publisher, the key and the URL do not leak into tests run
  // later in the same process.
  void TearDown() override { DefinirParametresServicesAssistance({}); }

  // Builds an initialised request without sessions or a wait object, for the tests that send
  // nothing. The parameters are read back and only the URL is changed, which keeps the publisher
  // and key set by SetUp; they are set before the constructor and Init() run.
  std::unique_ptr<TCourrierAssistance> Courrier(const String& AUrl = {}) {
    TypeParametresServicesAssistance p = ParametresServicesAssistance();
    p.Editeur.UrlAssistance = AUrl;
    DefinirParametresServicesAssistance(p);
    auto c = std::make_unique<TCourrierAssistanceUtile>(FInformation.Get(), nullptr, nullptr,
                                                        TypePiecesJointesCourrierAssistance{});
    c->Init();
    return c;
  }

  // Read by Courrier() at each call, so a test can replace it to obtain a request for another
  // country.
  TRef<IInformationApplication> FInformation = InformationConsole();
};

} // namespace

TEST_F(CourrierAssistance, SujetEtLigneDuCompte) {
  auto c = Courrier();
  c->SetNumeroClient(u"00123");
  // With both values set, the version type takes the place of the client number in the subject and
  // in the table of the document. Emptying it further down brings the number back.
  c->SetTypeDeVersion(u"ABC");
  EXPECT_EQ(c->Sujet(false), u"Varnelle - ABC - SAV");
  EXPECT_NE(c->DocumentHtml(false, u"").find(u"      <td><b>ABC</b></td>"), String::npos);
  c->SetTypeDeVersion(u"");
  // The blanks around the subject are expected to disappear, and the subject comes after the fixed
  // "SAV" part.
  c->SetObjetDemande(u"  Imprimante  ");
  EXPECT_EQ(c->Sujet(false), u"Varnelle - Client : 00123 - SAV - Imprimante");
  EXPECT_EQ(c->Sujet(true), u"Varnelle - Client : 00123 - SAV - Imprimante - Envoi CBC direct");
  EXPECT_NE(c->DocumentHtml(false, u"").find(u"      <td><b>00123</b></td>"), String::npos);
}

TEST_F(CourrierAssistance, FormatsDuNumeroDeTicket) {
  struct Cas {
    const char16_t* Numero;
    bool Valide;
  } cas[] = {{u"123-A456", true},   {u"123-G9", true},     {u"#12356", true},   {u"12356", true},
             {u"0123-A456", false}, {u"123-B456", false}, {u"12 356", false}, {u"123-|456", false},
             {u"#", false},         {u"  ", false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Numero));
    String message;
    EXPECT_EQ(VerifierFormatNumeroTicket(c.Numero, u"000512", true, message), c.Valide);
    // The example in the message is made from the client number without its leading zeros: 000512
    // gives 512-A564. A valid number must leave the message empty.
    EXPECT_EQ(message, c.Valide ? String() : String(u"Le format du numéro de ticket est incorrect (exemple : 512-A564 "
                                                    u"ou #12356 ou 12356)."));
  }
  String message;
  // The same blank text is accepted once the number is optional.
  EXPECT_TRUE(VerifierFormatNumeroTicket(u"  ", u"000512", false, message));
  // AB12 is not a usable client number, so the message falls back on the fixed example 16335-A564.
  EXPECT_FALSE(VerifierFormatNumeroTicket(u"x", u"AB12", false, message));
  EXPECT_NE(message.find(u"16335-A564"), String::npos);
}

TEST_F(CourrierAssistance, DocumentHtmlConformeALaReference) {
  auto c = Courrier();
  c->SetNumeroClient(u"00123");
  // The values hold <, >, &, quotes and accents on purpose, so that the reference covers the
  // escaping in several fields as well as in the description.
  c->SetNomExpediteur(u"Jean <Dupont> & fils");
  c->SetNomEtablissement(u"Lycée \"Pasteur\"");
  c->SetRneEtablissement(u"0750001A");
  TypeTelephone t;
  t.SetNumero(u"0612345678");
  t.SetIndicatif(u"33");
  c->SetTelephone(t);
  c->SetTelephoneInd(t);
  c->SetNumTicket(u" 123-A456 ");
  c->SetObjetDemande(u"Écran <vide>");
  c->Description() = {u"Bonjour, l'écran reste vide si a < b.", u"Merci."};
  const String html = c->DocumentHtml(false, u"");
  const std::filesystem::path reference =
      std::filesystem::path(QUORLIN_SOURCES) / "console" / "support" / "tests" / "data" / "demande-assistance.html";
  // With this variable set, the reference is rewritten from the current output just before the
  // comparison, which then proves nothing. Read the difference in the reference file before
  // keeping it.
  if (std::getenv("QUORLIN_REGENERER_REFERENCES")) QuorlinTest::Pairs::Ecrire(reference, U8(html));
  EXPECT_EQ(U8(html), QuorlinTest::Pairs::Lire(reference));
  // Accented letters such as the É of the subject must therefore leave as escapes, whatever the
  // reference contains.
  for (char16_t ch : html) EXPECT_LT(ch, 128) << "non-ASCII character in the document";
}

TEST_F(CourrierAssistance, LignesLonguesCoupeesAUnBlanc) {
  auto c = Courrier();
  String longue;
  while (longue.size() < 1200) longue += u"mot ";
  // The loop stops at exactly 300 times "mot ", that is 1200 characters: too long for one line,
  // with a blank every fourth character to cut at.
  longue.resize(1200);
  c->Description() = {longue};
  const String html = c->DocumentHtml(false, u"");
  size_t debut = 0;
  bool coupee = false;
  while (debut < html.size()) {
    size_t fin = html.find(u"\r\n", debut);
    if (fin == String::npos) fin = html.size();
    // The limit applies to the text between line ends; the two characters of the CR LF are not
    // counted.
    EXPECT_LE(fin - debut, 998u);
    // Only a line filled close to the limit can come from the cut. The blank stays at its end, so
    // no word is split and no character is lost.
    if (fin - debut > 900) {
      coupee = true;
      EXPECT_EQ(html[fin - 1], u' ');  // broken after a blank
    }
    // Skips the CR LF. After the last line, fin is the size of the text, so debut goes past it and
    // the loop ends.
    debut = fin + 2;
  }
  // Without this, the loop would also pass on a document that has no long line at all.
  EXPECT_TRUE(coupee);
  // With no blank to cut at, the text is cut at the limit itself: 1000 characters give 998, a line
  // end, then the last 2.
  EXPECT_EQ(CouperLignesAuxBlancs(String(1000, u'x'), 998), String(998, u'x') + u"\r\n" + u"xx");
}

TEST_F(CourrierAssistance, UnDossierTemporairePropreParDemande) {
  auto a = Courrier();
  auto b = Courrier();
  // The paths are copied while both requests are alive, since they are still needed after the
  // requests are destroyed.
  const std::filesystem::path da = U8(a->RepertoireTempAssistance());
  const std::filesystem::path db = U8(b->RepertoireTempAssistance());
  ASSERT_TRUE(std::filesystem::is_directory(da));
  ASSERT_TRUE(std::filesystem::is_directory(db));
  EXPECT_NE(da, db);
  // Only the owner may enter the folder, as it receives the user's files.
  EXPECT_EQ(std::filesystem::status(da).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  // A file is left inside so that destroying the request has to remove a folder that is not empty.
  QuorlinTest::Pairs::Ecrire(da / "base.zip", "x");
  a.reset();
  b.reset();
  EXPECT_FALSE(std::filesystem::exists(da));
  EXPECT_FALSE(std::filesystem::exists(db));
}

TEST_F(CourrierAssistance, ChampsPersonnelsRetenusPourLaDemandeSuivante) {
  {
    // This request is destroyed at the end of the block, so what the next one finds can only come
    // from the stored settings.
    auto c = Courrier();
    // Nothing stored yet: a direct line, not hosted, the country's support address.
    EXPECT_TRUE(c->TelephoneDirect());
    EXPECT_FALSE(c->InformationClient().VersionHebergee);
    EXPECT_EQ(c->EmailContact(), u"sav@quorlin.example");
    EXPECT_EQ(c->NomSocieteQL(), u"Quorlin");
    c->SetNomExpediteur(u" Jean ");
    c->SetNumeroClient(u"512");
    c->SetTelephoneDirect(false);
    c->SetVersionHebergee(true);
    c->SetNumTicket(u"123-A456");
    c->SetEmailContact(u"autre@exemple.fr");
  }
  auto c = Courrier();
  EXPECT_EQ(c->NomExpediteur(), u"Jean");
  EXPECT_EQ(c->InformationClient().NumeroClient, u"512");
  EXPECT_FALSE(c->TelephoneDirect());
  EXPECT_TRUE(c->InformationClient().VersionHebergee);
  // The ticket number and the changed contact address belong to one request: the first comes back
  // empty, the second returns to the country's address.
  EXPECT_EQ(c->NumTicket(), u"");
  EXPECT_EQ(c->EmailContact(), u"sav@quorlin.example");
  EXPECT_TRUE(c->FonctionsDemandes().empty());
  EXPECT_EQ(c->GetMethodeEnvoi(), TypeMethodeEnvoiCA::me_Http);
  // The forum's sign-in reads the same account number, for this version
  // of the product only.
  EXPECT_EQ(NumeroClientAssistance(FInformation.Get()), u"512");
  // Differs from the fixture's console by its version alone, which is enough for the stored number
  // not to be found.
  const TRef<IInformationApplication> autreVersion(Nouveau<TInformationApplication>(
      u"Console Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
      TypeVersion{6, 0, 0, 0}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
  EXPECT_EQ(NumeroClientAssistance(autreVersion.Get()), u"");
  EXPECT_EQ(NumeroClientAssistance(nullptr), u"");
}

TEST_F(CourrierAssistance, ChampsObligatoires) {
  auto c = Courrier();
  // The check reports one missing field at a time, in a fixed order: description, sender's name,
  // telephone, e-mail. Each step below fills one field and expects the next error.
  EXPECT_EQ(c->VerificationConformiteInfos(), TypeErreurConformiteInfos::TECIDescription);
  c->Description() = {u"Bonjour"};
  EXPECT_EQ(c->VerificationConformiteInfos(), TypeErreurConformiteInfos::TECINomExpediteur);
  c->SetNomExpediteur(u"Jean");
  EXPECT_EQ(c->VerificationConformiteInfos(), TypeErreurConformiteInfos::TECITelephone);
  TypeTelephone t;
  t.SetNumero(u"0612345678");
  // A mobile number alone satisfies the telephone requirement.
  c->SetPortable(t);
  EXPECT_EQ(c->VerificationConformiteInfos(), TypeErreurConformiteInfos::TECIEmail);
  // An address whose domain has no dot is refused just like an empty one.
  c->SetAdresseExpediteur(u"jean@exemple");
  EXPECT_EQ(c->VerificationConformiteInfos(), TypeErreurConformiteInfos::TECIEmail);
  c->SetAdresseExpediteur(u"jean@exemple.fr");
  EXPECT_EQ(c->VerificationConformiteInfos(), TypeErreurConformiteInfos::TECIAucun);
  // Distributed in Canada: no support address for this console.
  FInformation = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Console Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
      TypeVersion{5, 1}, TypePlateforme::win64, TypePaysDistribution::CANADA, 2));
  auto canada = Courrier();
  EXPECT_EQ(canada->EmailContact(), u"");
}

TEST_F(CourrierAssistance, EnvoiAvecLesPiecesJointesChoisies) {
  TServicesAssistanceEssai services("courrier-assistance");
  // The mail call is answered once, with HTTP status 200 and a body whose Statut is 0, which the
  // request takes as a success.
  services.Demarrer({{"mail", {{{"statut", 200}, {"corps", R"({"Statut":0})"}}}}});
  TypeParametresServicesAssistance p = ParametresServicesAssistance();
  p.Editeur.UrlAssistance = services.Url("/assistance/v1/");
  DefinirParametresServicesAssistance(p);
  auto c = std::make_unique<TCourrierAssistance>(FInformation.Get(), services.Sessions(), services.Attente(),
                                                 TypeStrategieMethodeEnvoiCA::SME_ForcerEnvoiHttp);
  c->Init();
  c->SetNumeroClient(u"512");
  c->SetAdresseExpediteur(u"jean@exemple.fr");
  c->Description() = {u"Bonjour"};
  TRef<IPieceJointeCourrierAssistance> journal(Nouveau<TPieceJointeJournalEvenement>(
      TRef<ISourceJournalEvenements>(Nouveau<TSourceJournalEssai>(false)).Get()));
  TRef<IPieceJointeCourrierAssistance> enPanne(Nouveau<TPieceJointeJournalEvenement>(
      TRef<ISourceJournalEvenements>(Nouveau<TSourceJournalEssai>(true)).Get()));
  TRef<IPieceJointeCourrierAssistance> nonChoisi(Nouveau<TPieceJointeJournalEvenement>(
      TRef<ISourceJournalEvenements>(Nouveau<TSourceJournalEssai>(false)).Get()));
  // Attachments are joined by default, as the next check shows, so this one must be excluded
  // explicitly.
  nonChoisi->SetJointe(false);
  EXPECT_TRUE(journal->GetJointe());
  c->PiecesJointes() = {journal, enPanne, nonChoisi};
  ASSERT_TRUE(c->VerifierConnectionInternet());
  // The sending still succeeds although one chosen attachment throws: that attachment is dropped
  // and the message leaves without it.
  EXPECT_TRUE(c->EnvoyerMailAssistance(false, u""));

  const auto requetes = services.Requetes();
  // One upload for the only usable attachment, then the mail itself. An assertion that stops the
  // test is needed here because both entries are indexed below.
  ASSERT_EQ(requetes.size(), 2u);
  EXPECT_EQ(requetes[0]["entetes"]["x-upload-content-name"], "JournalEvenements.xml");
  const auto corps = nlohmann::json::parse(requetes[1]["corps"].get<std::string>());
  EXPECT_EQ(corps["AdresseDestinataire"], "sav@quorlin.example");
  EXPECT_EQ(corps["AdresseExpediteur"], "jean@exemple.fr");
  EXPECT_EQ(corps["ClientId"], "512");
  EXPECT_EQ(corps["NomProduit"], U8(CodeProduit(TypeProduitQuorlin::PQL_VN)));
  EXPECT_EQ(corps["Sujet"], "Varnelle - Client : 512 - SAV");
  EXPECT_NE(corps["Corps"].get<std::string>().find("<p><b>Bonjour</b></p>"), std::string::npos);
  // Of the three attachments, neither the failing one nor the unchosen one is listed.
  EXPECT_EQ(corps["PiecesJointes"].size(), 1u);
}

} // namespace CourrierAssistanceTest
