/*
 * Checks the JSON object by which a process describes itself and its machine: first how it is
 * written, then how it is read back. Writing takes the application's identity, then facts about
 * the machine supplied by replaceable functions, and derives two MD5 identifiers from those facts.
 * Reading is tried on complete, partial, empty and null objects, where the TryGet methods return
 * false and the Get methods raise an exception. Most tests use fixed sources so that the digests
 * can be literal; one runs on the real process and recomputes its expectations.
 */
#include "communication/UtilitaireInfoProtection.h"

#include "communication/UtilitairesIpHlpApi.h"
#include "foundation/EntitesSgml.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "platform/systeme/SystemeExploitation.h"
#include "security/Hachage.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

using namespace Quorlin;

namespace UtilitaireInfoProtectionTest {
using QuorlinTest::MessageDe;

namespace {

TRef<IInformationApplication> Application() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"RoduruzivaVN", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{2024, 0, 3, 7}, TypePlateforme::win64, TypePaysDistribution::SUISSE, uint8_t(0)));
}

// Each fact is a function, so a test can replace one by a function that returns nothing or throws
// and leave the others alone. Changing the machine name, user or card address here changes the
// digests expected below.
TypeSourcesInfoPoste SourcesFixes() {
  TypeSourcesInfoPoste s;
  s.NomPoste = [] { return String(u"poste-12.ecole.local"); };
  s.IdSessionWindows = [] { return String(u"3"); };
  s.UtilisateurWindows = [] { return String(u"POSTE-12\\eleve"); };
  s.Executable = [] { return String(u"/opt/quorlin/RoduruzivaVN"); };
  s.LigneDeCommande = [] { return String(u"RoduruzivaVN -SAV"); };
  s.ProcessId = [] { return uint32_t(4242); };
  s.AdresseMac = [] { return TBytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}; };
  s.AdressesIpLocales = [] { return String(u"10.0.0.12, 192.168.1.12"); };
  return s;
}

// Keeps the object's own order, so comparing the result checks the order of the members as well as
// their presence.
std::vector<std::string> Cles(IRefJsonObject* AInfo) {
  std::vector<std::string> cles;
  for (auto it = AInfo->ObjetJson()->begin(); it != AInfo->ObjetJson()->end(); ++it) cles.push_back(it.key());
  return cles;
}

// Raises an exception when the member is missing or is not a string; ProcessID, a number, is
// therefore read directly.
std::string Membre(IRefJsonObject* AInfo, const char* ANom) { return AInfo->ObjetJson()->at(ANom).get<std::string>(); }

// The three writers add to the same object, and the order of the calls is the order of the members
// expected below.
TEST(UtilitaireInfoProtection, IdentiteDansLOrdreAvecSesEmpreintes) {
  TRef<IRefJsonObject> info = CreerRefJsonObject(nullptr, true);
  TUtilitaireInfoProtection::EcrireInfoApp(Application().Get(), info.Get());
  TUtilitaireInfoProtection::EcrireInfoBlacklistage(info.Get(), SourcesFixes());
  TUtilitaireInfoProtection::EcrireInfoOS(info.Get());

  EXPECT_EQ(Cles(info.Get()),
            (std::vector<std::string>{"IDProduit", "Produit", "Module", "Version", "Plateforme", "Pays", "Poste",
                                      "IdSessionWindows", "UtilisateurWindows", "Executable", "LigneDeCommande",
                                      "ProcessID", "PremiereAdresseMac", "AdressesIPLocales", "IDBlacklistage",
                                      "IDAffaibli", "InformationsOS"}));
  // rfind from position 0 is a prefix test: the text must begin this way, and what follows Poste
  // is left to the other checks.
  EXPECT_EQ(U8(RefJsonVersTexte(info)).rfind(
                "{\"IDProduit\":\"RoduruzivaVN\",\"Produit\":\"PQL_VN\",\"Module\":\"GAQ_Roduruziva\","
                "\"Version\":\"2024.0.3.7\",\"Plateforme\":\"win64\",\"Pays\":\"SUISSE\",\"Poste\":",
                0),
            0u);
  // Written as a JSON number, although TryGetProcessId hands it back as text.
  EXPECT_EQ(info->ObjetJson()->at("ProcessID"), 4242);
  EXPECT_EQ(Membre(info.Get(), "PremiereAdresseMac"), "00:1A:2B:3C:4D:5E");
  // MD5 of "|poste-12.ecole.local|POSTE-12\eleve|00:1A:2B:3C:4D:5E", and of
  // the same without the card.
  EXPECT_EQ(Membre(info.Get(), "IDBlacklistage"), "5a388fc7d53bf31dcd9909520821bfc0");
  EXPECT_EQ(Membre(info.Get(), "IDAffaibli"), "0904be283192c131e8ed6a680e90b092");
  // Depends on the machine running the test, hence the comparison with the function and not with a
  // literal.
  EXPECT_EQ(U(Membre(info.Get(), "InformationsOS")), DescriptionVersionWindows());
}

TEST(UtilitaireInfoProtection, FaitsIllisiblesDuPoste) {
  TypeSourcesInfoPoste s = SourcesFixes();
  // A source that throws does not stop the writing: its member is replaced by one named after the
  // member and the exception class, with the message as its value.
  s.UtilisateurWindows = []() -> String { throw EOSError(u"compte introuvable"); };
  // Empty answers leave no trace: the session, card and address members are simply absent from the
  // list below.
  s.IdSessionWindows = [] { return String(); };
  s.AdresseMac = [] { return TBytes(); };
  s.AdressesIpLocales = [] { return String(); };
  TRef<IRefJsonObject> info = CreerRefJsonObject(nullptr, true);
  TUtilitaireInfoProtection::EcrireInfoBlacklistage(info.Get(), s);

  EXPECT_EQ(Cles(info.Get()),
            (std::vector<std::string>{"Poste", "Exception_UtilisateurWindows_EOSError", "Executable",
                                      "LigneDeCommande", "ProcessID", "IDBlacklistage", "IDAffaibli"}));
  EXPECT_EQ(Membre(info.Get(), "Exception_UtilisateurWindows_EOSError"), "compte introuvable");
  // Weak key "|" and the machine; without a card both identifiers agree.
  EXPECT_EQ(Membre(info.Get(), "IDAffaibli"), "246f2e1a56caa15cc458920ac072c607");
  EXPECT_EQ(Membre(info.Get(), "IDBlacklistage"), "246f2e1a56caa15cc458920ac072c607");

  // Without the machine name neither identifier is written, whereas a missing user only shortens
  // the text that is hashed.
  s.NomPoste = []() -> String { throw Exception(u"hôte inconnu"); };
  // A fresh object is needed: the previous one already holds both identifiers, and the two absence
  // checks below would fail.
  info = CreerRefJsonObject(nullptr, true);
  TUtilitaireInfoProtection::EcrireInfoBlacklistage(info.Get(), s);
  EXPECT_TRUE(info->ObjetJson()->contains("Exception_Poste_Exception"));
  EXPECT_FALSE(info->ObjetJson()->contains("IDBlacklistage"));
  EXPECT_FALSE(info->ObjetJson()->contains("IDAffaibli"));
}

TEST(UtilitaireInfoProtection, IdentiteDuProcessusSansSaLigneDeCommande) {
  // The first parameter stands for the program, with x when its path is unknown. The rest mixes
  // options expected to be kept, -SAV and /maj, with a password option, its value and a repeat of
  // /maj in capitals, none of which may appear in the object.
  TLigneDeCommande::DefinirParametres({U(TPath::FichierProgramme().empty() ? "x" : U8(TPath::FichierProgramme())),
                                       u"-SAV", u"-MotDePasse", u"secret", u"/maj", u"/MAJ"});
  TRef<IRefJsonObject> info = TUtilitaireInfoProtection::ConstruireInfoStd(Application().Get());
  // The parameters are shared by the whole process, so they are emptied before the checks to keep
  // them out of later tests.
  TLigneDeCommande::DefinirParametres({});

  String programme = TPath::FichierProgramme();
  EXPECT_EQ(U(Membre(info.Get(), "Executable")), programme);
  // The program is reduced to its file name. Were there no slash, rfind would give npos, npos + 1
  // wraps to 0, and the whole text would be kept.
  EXPECT_EQ(U(Membre(info.Get(), "LigneDeCommande")), programme.substr(programme.rfind(u'/') + 1) + u" -SAV /maj");
  EXPECT_EQ(info->ObjetJson()->at("ProcessID"), getpid());
  EXPECT_EQ(U(Membre(info.Get(), "Poste")), NomCompletPosteLocal());
  // The default covers a host without an address, where the member is not written.
  EXPECT_EQ(info->ObjetJson()->value("AdressesIPLocales", ""), U8(AdressesIPv4DeLHoteEnUneLigne()));
  std::string cle = "|" + Membre(info.Get(), "Poste");
  // The account may have no readable name; the key then holds the machine alone, as in the test
  // with fixed sources.
  if (info->ObjetJson()->contains("UtilisateurWindows")) cle += "|" + Membre(info.Get(), "UtilisateurWindows");
  EXPECT_EQ(Membre(info.Get(), "IDAffaibli"), U8(OctetsVersHexa(HacherTexteMD5(U(cle)), false)));
}

TEST(UtilitaireInfoProtection, LectureDeLApplicationSansRienAccorder) {
  TRef<IRefJsonObject> info = CreerRefJsonObject(nullptr, true);
  TUtilitaireInfoProtection::EcrireInfoApp(Application().Get(), info.Get());
  (*info->ObjetJson())["LigneDeCommande"] = "Client.exe -SAV /maj";
  // Starts with an option set, so that finding the set empty afterwards proves that LireInfoApp
  // cleared it.
  TypeOptionsLancementExecutable options{TypeOptionLancementExecutable::OLE_MiseAJour};
  TRef<IInformationApplication> app = TUtilitaireInfoProtection::LireInfoApp(info.Get(), options);
  EXPECT_EQ(app->GetNom(), u"RoduruzivaVN");
  EXPECT_EQ(app->GetProduit(), TypeProduitQuorlin::PQL_VN);
  EXPECT_EQ(app->GetGenre(), TypeGenreApplicationQuorlin::GAQ_Roduruziva);
  EXPECT_EQ(app->GetVersion(), (TypeVersion{2024, 0, 3, 7}));
  EXPECT_EQ(app->GetPlateforme(), TypePlateforme::win64);
  EXPECT_EQ(app->GetPaysDistribution(), TypePaysDistribution::SUISSE);
  // The peer's word on how it was started grants nothing.
  EXPECT_TRUE(options.EstVide());

  TRef<IRefJsonObject> objetVide = CreerRefJsonObject(nullptr, true);
  // A null object and an empty one must both give a usable application with default values, not a
  // null result or an exception.
  for (IRefJsonObject* vide : {static_cast<IRefJsonObject*>(nullptr), objetVide.Get()}) {
    app = TUtilitaireInfoProtection::LireInfoApp(vide, options);
    EXPECT_EQ(app->GetNom(), u"");
    EXPECT_EQ(app->GetProduit(), TypeProduitQuorlin::PQL_NONASSIGNE);
    EXPECT_EQ(app->GetGenre(), TypeGenreApplicationQuorlin::GAQ_Indefini);
    EXPECT_TRUE(app->GetVersion().EstVide());
    // The default country is FRANCE, which is why the application above uses SUISSE: a country
    // that was not read would show.
    EXPECT_EQ(app->GetPaysDistribution(), TypePaysDistribution::FRANCE);
  }
}

TEST(UtilitaireInfoProtection, MembresLus) {
  // The identifier mixes capital digits with a final small f, so both cases must be accepted. The
  // four backslashes in the source are two in the JSON and one in the value read.
  TRef<IRefJsonObject> info = TexteVersRefJson(
      u"{\"Poste\":\"p12\",\"UtilisateurWindows\":\"P12\\\\eleve\",\"IdSessionWindows\":\"3\",\"ProcessID\":4242,"
      u"\"InformationsOS\":\"Debian\",\"IDBlacklistage\":\"000102030405060708090A0B0C0D0E0f\"}");
  String t;
  EXPECT_TRUE(TUtilitaireInfoProtection::TryGetProcessId(info.Get(), t));
  EXPECT_EQ(t, u"4242");
  EXPECT_TRUE(TUtilitaireInfoProtection::TryGetNomPosteEtUtilisateurWindows(info.Get(), t));
  EXPECT_EQ(t, u"p12 / P12\\eleve");
  EXPECT_EQ(TUtilitaireInfoProtection::GetNomPosteEtIdSessionWindows(info.Get()), u"p12 / 3");
  EXPECT_TRUE(TUtilitaireInfoProtection::TryGetInformationsOS(info.Get(), t));
  EXPECT_EQ(t, u"Debian");
  TGUID id;
  ASSERT_TRUE(TUtilitaireInfoProtection::TryGetIDBlackListage(info.Get(), id));
  // The bytes follow the text from left to right, with none of the GUID's fields swapped.
  std::array<uint8_t, 16> attendu{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(id.Octets(), attendu);

  // In turn: 31 digits, a g that is not hexadecimal, 33 digits, and no member at all. Exactly 32
  // hexadecimal digits are required.
  for (const char16_t* mauvais : {u"{\"IDBlacklistage\":\"000102030405060708090a0b0c0d0e0\"}",
                                  u"{\"IDBlacklistage\":\"000102030405060708090a0b0c0d0e0g\"}",
                                  u"{\"IDBlacklistage\":\"000102030405060708090a0b0c0d0e0f0\"}", u"{}"})
    EXPECT_FALSE(TUtilitaireInfoProtection::TryGetIDBlackListage(TexteVersRefJson(mauvais).Get(), id)) << U8(mauvais);

  TRef<IRefJsonObject> incomplet = TexteVersRefJson(u"{\"Poste\":\"p12\"}");
  // One half of the pair is not enough: with Poste but no session, the whole reading fails.
  EXPECT_FALSE(TUtilitaireInfoProtection::TryGetNomPosteEtIdSessionWindows(incomplet.Get(), t));
  EXPECT_FALSE(TUtilitaireInfoProtection::TryGetNomPoste(nullptr, t));
  EXPECT_EQ(MessageDe([&] { TUtilitaireInfoProtection::GetNomPosteEtIdSessionWindows(incomplet.Get()); }),
            u"Les informations de protection sont incomplètes.");
}

TEST(UtilitaireInfoProtection, DescriptionsDeCanaux) {
  // Lu tells whether the description could be read, not whether it holds an address. The port is
  // removed after the last colon, so an IPv6 address keeps its brackets; an address without a port
  // reads as empty, and so does a named pipe, which has none. A tcp channel without remoteaddress,
  // or a description without type, is a failure.
  const struct {
    const char16_t* Description;
    bool Lu;
    const char16_t* Adresse;
  } cas[] = {
      {u"{\"type\":\"tcp\",\"role\":\"server\",\"remoteaddress\":\"[::ffff:10.0.0.5]:40000\",\"id\":\"CN_7\"}", true,
       u"[::ffff:10.0.0.5]"},
      {u"{\"type\":\"tcp\",\"remoteaddress\":\"10.0.0.5:40000\"}", true, u"10.0.0.5"},
      {u"{\"type\":\"tcp\",\"remoteaddress\":\"10.0.0.5\"}", true, u""},
      {u"{\"type\":\"namedpipe\",\"role\":\"server\",\"id\":\"CN_1\"}", true, u""},
      {u"{\"type\":\"tcp\",\"id\":\"CN_1\"}", false, u""},
      {u"{\"remoteaddress\":\"10.0.0.5:1\"}", false, u""},
  };
  for (const auto& c : cas) {
    // A starting value that no case expects: where the result is empty, it shows that the method
    // really wrote it.
    String adresse = u"avant";
    EXPECT_EQ(TUtilitaireInfoProtection::TryGetAdresseIp(TexteVersRefJson(c.Description).Get(), adresse), c.Lu)
        << U8(c.Description);
    // After a failed reading the content of adresse is left unchecked, so these tests promise
    // nothing about it.
    if (c.Lu) {
      EXPECT_EQ(adresse, c.Adresse) << U8(c.Description);
    }
  }
  EXPECT_EQ(TUtilitaireInfoProtection::GetId(TexteVersRefJson(cas[0].Description).Get()), u"CN_7");
  EXPECT_EQ(MessageDe([] { TUtilitaireInfoProtection::GetAdresseIp(nullptr); }),
            u"Les informations de protection sont incomplètes.");
}

} // namespace

}  // namespace UtilitaireInfoProtectionTest
