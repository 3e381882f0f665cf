/*
 * Pins the XML form of the messages in which a client and a server describe themselves: which
 * elements are written and in what order, which are read back, and what happens with missing
 * elements, refused bytes and older formats. A message is filled through its setters, turned into
 * bytes by Serialiser, then looked at both by a separate XML parse and by Deserialiser on a new
 * object, so a mistake made alike in writing and reading still shows. Hand-written documents cover
 * what the writer does not produce. The last test pins the two conversions between kinds of
 * application and kinds of process.
 */
#include "communication/EnvoiHost.h"

#include "foundation/XMLUtils.h"
#include "platform/rtl/Guid.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace EnvoiHostTest {

namespace {

// Copies the characters byte for byte with no terminator, so an empty text gives an empty buffer.
TBytes Octets(std::string_view ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

// Lists the root's direct children in document order and keeps repeats, so that one string
// comparison pins presence, order and number at once. Deeper elements and values do not appear.
String NomsDesElements(const TBytes& ADocument) {
  String noms;
  for (const TNoeudXml& n : TDocumentXml::DepuisOctets(ADocument).Racine().Fils())
    noms += (noms.empty() ? u"" : u" ") + n.Nom();
  return noms;
}

// AElements goes in without escaping and must already be well-formed markup. The server's test
// uses it too, as the envelope is the same.
TBytes DocumentClient(std::string_view AElements) {
  return Octets("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root>" + std::string(AElements) + "</Root>");
}

TEST(EnvoiHost, DocumentDuClientAllerRetour) {
  TEnvoiHostClient h;
  h.SetGenreProduit(TypeProduitQuorlin::PQL_VN);
  // Set only to show that it is not carried: no element bears it, and the object read back has an
  // empty name.
  h.SetNomApplication(u"jamais écrit");
  h.SetGenreApplication(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
  h.SetVersion(TypeVersion{2024, 0, 3});
  h.SetStrVersion(u"2024.0.3");
  h.SetPaysDeDistribution(TypePaysDistribution::BELGIQUE);
  h.SetVersionWindows(u"Debian GNU/Linux 12");
  h.SetHost(u"poste-12.ecole.local");
  h.SetIdPoste(u"{\"mac\":\"00:11\"}");
  h.SetIdSession(u"{5C2D0A9E-9F1B-4B8F-9B57-2E0C9A3F1D11}");
  // The two sizes differ from each other and from 65536, the value read when the element is
  // missing, so neither a swap nor a default can pass for a correct reading.
  h.SetTailleBufferReception(131072);
  h.SetTailleBufferEmission(8192);
  h.SetAdresseServeurDistant(u"controleur.ecole.local");
  h.SetPortServeurDistant(55443);
  // True here and false after reading, because the document has no element for it.
  h.SetViaRelais(true);
  // A missing ConnexionInterne reads as true, so only false proves that the element was written
  // and read.
  h.SetConnexionInterne(false);
  h.SetProcessId(4242);

  TBytes doc;
  h.Serialiser(TypeVersionHostClient::VHC_HostClient, doc);
  ASSERT_GT(doc.size(), 2u);
  // The declaration must be the very first bytes. TamponsRefuses shows that Deserialiser turns
  // down a document with a byte order mark in front of it.
  EXPECT_EQ(std::string(doc.begin(), doc.begin() + 5), "<?xml");
  // The version takes one NumeroVersion per number: {2024, 0, 3} gives three in a row, and their
  // order is the only thing that tells them apart.
  EXPECT_EQ(NomsDesElements(doc),
            u"GenreProduit GenreApplication GenreProcess NumeroVersion NumeroVersion NumeroVersion StrVersion "
            u"PaysDistribution VersionWindows Host IdPoste IdSession TailleBufferReception TailleBufferEmission "
            u"AdresseDistant PortDistant ConnexionInterne ProcessId");
  TDocumentXml d = TDocumentXml::DepuisOctets(doc);
  // No setter gives the kind of process; it is derived from the kind of application while writing.
  EXPECT_EQ(TXMLUtils::ValeurTexte(d.Racine(), u"GenreProcess", u""), u"GP_AdminClientRoduruziva");
  EXPECT_EQ(TXMLUtils::ValeurTexte(d.Racine(), u"GenreProduit", u""), u"PQL_VN");

  TEnvoiHostClient lu;
  ASSERT_TRUE(lu.Deserialiser(doc));
  EXPECT_EQ(lu.VersionDeserialisation(), TypeVersionHostClient::VHC_HostClient);
  EXPECT_EQ(lu.GenreProduit(), TypeProduitQuorlin::PQL_VN);
  EXPECT_EQ(lu.GenreApplication(), TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
  EXPECT_EQ(lu.Version(), (TypeVersion{2024, 0, 3}));
  EXPECT_EQ(lu.StrVersion(), u"2024.0.3");
  EXPECT_EQ(lu.PaysDeDistribution(), TypePaysDistribution::BELGIQUE);
  EXPECT_EQ(lu.VersionWindows(), u"Debian GNU/Linux 12");
  EXPECT_EQ(lu.Host(), u"poste-12.ecole.local");
  EXPECT_EQ(lu.IdPoste(), u"{\"mac\":\"00:11\"}");
  EXPECT_EQ(lu.IdSession(), u"{5C2D0A9E-9F1B-4B8F-9B57-2E0C9A3F1D11}");
  EXPECT_EQ(lu.TailleBufferReception(), 131072);
  EXPECT_EQ(lu.TailleBufferEmission(), 8192);
  EXPECT_EQ(lu.AdresseServeurDistant(), u"controleur.ecole.local");
  EXPECT_EQ(lu.PortServeurDistant(), 55443);
  EXPECT_FALSE(lu.ConnexionInterne());
  EXPECT_EQ(lu.ProcessId(), 4242u);
  EXPECT_FALSE(lu.ViaRelais());
  EXPECT_EQ(lu.NomApplication(), u"");

  // Older formats are not written.
  h.Serialiser(TypeVersionHostClient::VHC_HostClientAvant2013, doc);
  // doc still held the document written above, so this also shows that Serialiser empties the
  // buffer instead of leaving old bytes in it.
  EXPECT_TRUE(doc.empty());
}

// A client document is complete when it has a product, a kind of application or of process, and a
// host. Version numbers may be missing, but one that is present must be a number.
TEST(EnvoiHost, LectureDesDocumentsDuClient) {
  // Everything a complete document needs except Host, which each user of this text adds or leaves
  // out.
  const char* commun = "<GenreProduit>PQL_VN</GenreProduit><GenreApplication>GAQ_Client</GenreApplication>"
                       "<NumeroVersion>7</NumeroVersion>";
  const struct {
    std::string Elements;
    // Expected return value of Deserialiser. The other expectations hold even when it is false,
    // since what could be read is kept.
    bool Complet;
    // GAQ_Monoposte is what stays when neither kind is present, while GAQ_Indefini comes from
    // converting GP_Inconnu. The two must not be confused.
    TypeGenreApplicationQuorlin Genre;
    TypeVersion Version;
  } cas[] = {
      {std::string(commun) + "<Host>p</Host>", true, TypeGenreApplicationQuorlin::GAQ_Client, {7}},
      // The kind of process stands for a missing kind of application.
      {"<GenreProduit>PQL_VN</GenreProduit><GenreProcess>GP_Relais</GenreProcess><Host>p</Host>", true,
       TypeGenreApplicationQuorlin::GAQ_Relais, {}},
      {"<GenreProduit>PQL_VN</GenreProduit><GenreProcess>GP_Inconnu</GenreProcess><Host>p</Host>", true,
       TypeGenreApplicationQuorlin::GAQ_Indefini, {}},
      {"<GenreProduit>PQL_VN</GenreProduit><Host>p</Host>", false, TypeGenreApplicationQuorlin::GAQ_Monoposte, {}},
      {"<GenreApplication>GAQ_Client</GenreApplication><Host>p</Host>", false,
       TypeGenreApplicationQuorlin::GAQ_Client, {}},
      {std::string(commun), false, TypeGenreApplicationQuorlin::GAQ_Client, {7}},
      // A number that is not one reads as 0 and the document is incomplete.
      {"<GenreProduit>PQL_VN</GenreProduit><GenreApplication>GAQ_Client</GenreApplication><NumeroVersion>10"
       "</NumeroVersion><NumeroVersion>x</NumeroVersion><NumeroVersion>3</NumeroVersion><Host>p</Host>",
       false, TypeGenreApplicationQuorlin::GAQ_Client, {10, 0, 3}},
  };
  for (const auto& c : cas) {
    TEnvoiHostClient h;
    EXPECT_EQ(h.Deserialiser(DocumentClient(c.Elements)), c.Complet) << c.Elements;
    EXPECT_EQ(h.GenreApplication(), c.Genre) << c.Elements;
    // A bad number keeps its place: 10, x, 3 gives {10, 0, 3}, not {10, 3}, so the numbers after
    // it do not shift.
    EXPECT_EQ(h.Version(), c.Version) << c.Elements;
    // The format is recorded as the XML one for incomplete documents too.
    EXPECT_EQ(h.VersionDeserialisation(), TypeVersionHostClient::VHC_HostClient);
  }

  // Defaults of the items a client may leave out.
  TEnvoiHostClient a, b;
  ASSERT_TRUE(a.Deserialiser(DocumentClient(std::string(commun) + "<Host>p</Host>")));
  ASSERT_TRUE(b.Deserialiser(DocumentClient(std::string(commun) + "<Host>p</Host>")));
  TGUID g;
  EXPECT_TRUE(TGUID::Lire(a.IdSession(), g)) << U8(a.IdSession());
  // Both objects read the same bytes, so different identifiers mean that a new one is made at each
  // reading without IdSession, not a fixed default.
  EXPECT_NE(a.IdSession(), b.IdSession());
  EXPECT_TRUE(a.ConnexionInterne());
  EXPECT_EQ(a.TailleBufferReception(), 65536);
  EXPECT_EQ(a.TailleBufferEmission(), 65536);
  EXPECT_EQ(a.IdPoste(), u"");
  EXPECT_EQ(a.AdresseServeurDistant(), u"");
  EXPECT_EQ(a.PortServeurDistant(), 0);
  EXPECT_EQ(a.ProcessId(), 0u);
  EXPECT_EQ(a.VersionWindows(), u"");
}

TEST(EnvoiHost, TamponsRefuses) {
  const struct {
    TBytes Tampon;
    bool VersionLue;  // the format became the XML one
  } cas[] = {
      {Octets(""), false},
      {Octets("<?"), false},
      {Octets("\xEF\xBB\xBF<?xml version=\"1.0\"?><Root/>"), false},
      {Octets("GenreProduit=PQL_VN"), false},
      {Octets("<?xml version=\"1.0\"?><Root><Host>"), true},
  };
  // New objects for each row, so that a format recorded by an earlier row cannot be mistaken for
  // the result of this one.
  for (const auto& c : cas) {
    TEnvoiHostClient client;
    TEnvoiHostServeurMinimal serveur;
    EXPECT_FALSE(client.Deserialiser(c.Tampon));
    EXPECT_FALSE(serveur.Deserialiser(c.Tampon));
    // The cut-off document starts with a proper declaration, so the format is recorded before the
    // parse fails. The other rows never get that far and keep the initial value.
    EXPECT_EQ(client.VersionDeserialisation(), c.VersionLue ? TypeVersionHostClient::VHC_HostClient
                                                            : TypeVersionHostClient::VHC_HostClientOldBLN);
    EXPECT_EQ(serveur.VersionDeserialisation(), c.VersionLue ? TypeVersionHostServeur::VHS_HostServeurDer
                                                             : TypeVersionHostServeur::VHS_HostServeurOldBLN1);
  }
}

TEST(EnvoiHost, DocumentDuServeur) {
  TEnvoiHostServeurMinimal s;
  s.SetGenreProduit(TypeProduitQuorlin::PQL_VN);
  s.SetGenreApplication(TypeGenreApplicationQuorlin::GAQ_Roduruziva);
  s.SetVersion(TypeVersion{2024, 1});
  s.SetPaysDeDistribution(TypePaysDistribution::SUISSE);
  TBytes doc;
  // Both formats give the same elements. After the loop doc holds the VHS_HostServeurDer one,
  // which is read back below.
  for (auto v : {TypeVersionHostServeur::VHS_HostServeur4, TypeVersionHostServeur::VHS_HostServeurDer}) {
    s.Serialiser(v, doc);
    EXPECT_EQ(NomsDesElements(doc), u"GenreProduit GenreApplication NumeroVersion NumeroVersion PaysDistribution");
  }
  // Only the product and the version are read back.
  TEnvoiHostServeurMinimal lu;
  ASSERT_TRUE(lu.Deserialiser(doc));
  EXPECT_EQ(lu.GenreProduit(), TypeProduitQuorlin::PQL_VN);
  EXPECT_EQ(lu.Version(), (TypeVersion{2024, 1}));
  // The document says GAQ_Roduruziva and SUISSE; these are the values of a new object, which shows
  // that the written ones were passed over.
  EXPECT_EQ(lu.GenreApplication(), TypeGenreApplicationQuorlin::GAQ_Monoposte);
  EXPECT_EQ(lu.PaysDeDistribution(), TypePaysDistribution::FRANCE);
  // The product is required. The one lu kept from the previous reading does not make up for its
  // absence.
  EXPECT_FALSE(lu.Deserialiser(DocumentClient("<NumeroVersion>1</NumeroVersion>")));

  for (auto v : {TypeVersionHostServeur::VHS_HostServeurOldBLN, TypeVersionHostServeur::VHS_HostServeur2,
                 TypeVersionHostServeur::VHS_HostServeur3}) {
    s.Serialiser(v, doc);
    EXPECT_TRUE(doc.empty());
  }

  const struct {
    TypeVersionHostClient Client;
    TypeVersionHostServeur Reponse;
  } reponses[] = {
      {TypeVersionHostClient::VHC_HostClientOldBLN, TypeVersionHostServeur::VHS_HostServeurOldBLN},
      {TypeVersionHostClient::VHC_HostClientAvant2012, TypeVersionHostServeur::VHS_HostServeur2},
      {TypeVersionHostClient::VHC_HostClientAvant2013, TypeVersionHostServeur::VHS_HostServeur2},
      {TypeVersionHostClient::VHC_HostClient, TypeVersionHostServeur::VHS_HostServeurDer},
  };
  // Clients older than the XML format are answered in formats for which Serialiser gives an empty
  // buffer; only VHC_HostClient leads to a written document.
  for (const auto& r : reponses) EXPECT_EQ(TEnvoiHostServeurMinimal::GetVersionDepuisClient(r.Client), r.Reponse);
}

// The two conversions are not inverses. Six administration kinds share GP_AdminClientRoduruziva,
// which converts back to GAQ_AdminRoduruziva alone: GAQ_AdminRelais does not survive the round
// trip. Kinds without a process of their own, such as GAQ_Monoposte, become GP_Inconnu and come
// back as GAQ_Indefini.
TEST(EnvoiHost, GenresDeProcessEtDApplication) {
  using A = TypeGenreApplicationQuorlin;
  using P = TypeGenreProcess;
  const struct {
    A Application;
    P Process;
  } versProcess[] = {
      {A::GAQ_Client, P::GP_Client}, {A::GAQ_ServeurDonnees, P::GP_Serveur}, {A::GAQ_Relais, P::GP_Relais},
      {A::GAQ_ServeurHttp, P::GP_ServeurHttp}, {A::GAQ_Roduruziva, P::GP_Roduruziva},
      {A::GAQ_ServiceWeb, P::GP_ServiceWeb}, {A::GAQ_AdminServeurDonnees, P::GP_AdminClientRoduruziva},
      {A::GAQ_AdminRelais, P::GP_AdminClientRoduruziva}, {A::GAQ_AdminServeurHttp, P::GP_AdminClientRoduruziva},
      {A::GAQ_AdminRoduruziva, P::GP_AdminClientRoduruziva}, {A::GAQ_AdminServiceWeb, P::GP_AdminClientRoduruziva},
      {A::GAQ_AdminClientEchangeData, P::GP_AdminClientRoduruziva}, {A::GAQ_ClientEchangeData, P::GP_ClientEchangeData},
      {A::GAQ_Monoposte, P::GP_Inconnu}, {A::GAQ_Tarvisel, P::GP_Inconnu}, {A::GAQ_Indefini, P::GP_Inconnu},
      {A::GAQ_Surveillant, P::GP_Inconnu},
  };
  for (const auto& c : versProcess)
    EXPECT_EQ(GenreProcessDeGenreApplication(c.Application), c.Process) << U8(NomValeur(c.Application));

  const struct {
    P Process;
    A Application;
  } versApplication[] = {
      {P::GP_Roduruziva, A::GAQ_Roduruziva}, {P::GP_Serveur, A::GAQ_ServeurDonnees}, {P::GP_Client, A::GAQ_Client},
      {P::GP_ServeurHttp, A::GAQ_ServeurHttp}, {P::GP_Relais, A::GAQ_Relais}, {P::GP_ServiceWeb, A::GAQ_ServiceWeb},
      {P::GP_AdminClientRoduruziva, A::GAQ_AdminRoduruziva}, {P::GP_ClientEchangeData, A::GAQ_ClientEchangeData},
      {P::GP_Inconnu, A::GAQ_Indefini},
  };
  for (const auto& c : versApplication)
    EXPECT_EQ(GenreApplicationDeGenreProcess(c.Process), c.Application) << U8(NomValeur(c.Process));
}

} // namespace

}  // namespace EnvoiHostTest
