/*
 * Exercises the choice of a resource library and interface language from a settings file, then the
 * checking, downloading and loading of that library. Each test writes a small programme.lng and
 * zip files into a folder of its own, builds a TChangementDeLangue or TModuleDeRessources on them,
 * and checks both the outcome and the files left on disk. The command line, the folders of
 * recorded locales, the preferred languages, OptionsLibrairies and the modules' resource handles
 * are shared by the whole process, so what a test changes there has to be put back before the next
 * one runs. The update tests talk to real local servers rather than to a mock.
 */
#include "foundation/ChangementDeLangue.h"

#include "foundation/LanguesInterface.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "foundation/VersionFichier.h"
#include "platform/rtl/FichierAtomique.h"
#include "tests/support/RessourcesTestOutils.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

using namespace Quorlin;
using namespace Quorlin::TestRessources;

namespace ChangementDeLangueTest {

namespace {

// Lower-case hexadecimal MD5 of the bytes, the form in which the update tests publish a digest
// beside the library.
std::string Md5Hexa(const std::string& AOctets) {
  unsigned char empreinte[EVP_MAX_MD_SIZE];
  unsigned int longueur = 0;
  EVP_Digest(AOctets.data(), AOctets.size(), empreinte, &longueur, EVP_md5(), nullptr);
  std::string r;
  // Two digits plus the terminating null that snprintf writes.
  char deux[3];
  for (unsigned int i = 0; i < longueur; ++i) {
    std::snprintf(deux, sizeof deux, "%02x", empreinte[i]);
    r += deux;
  }
  return r;
}

// Isolates the tests from the machine's own recorded locales and from the arguments the test
// program was started with. The class shares its short name with the header under test, hence the
// T prefix on the tested type.
class ChangementDeLangue : public ::testing::Test {
protected:
  void SetUp() override {
    FDossier = DossierTemporaire("langue");
    // The per-user folder comes first, the machine-wide one second; neither is created here.
    DefinirDossiersLocalesEnregistrees(U((FDossier / "utilisateur").string()), U((FDossier / "machine").string()));
    // Only the program name, so no option is in force until a test sets one.
    TLigneDeCommande::DefinirParametres({u"programme"});
  }
  // Undoes the process-wide settings before deleting the folder, so that nothing still points into
  // it afterwards.
  void TearDown() override {
    TLigneDeCommande::DefinirParametres({});
    DefinirDossiersLocalesEnregistrees(u"", u"");
    SetLanguesInterfacePreferees({});
    fs::remove_all(FDossier);
  }
  // Writes the settings and returns their path. The name is the same at each call, so a second
  // call in a test replaces the settings of the first; relative Fichier values are found beside
  // this file.
  String Reglages(const std::string& ATexte) {
    const fs::path f = FDossier / "programme.lng";
    EcrireFichier(f, ATexte);
    return U(f.string());
  }
  fs::path FDossier;
};

TEST_F(ChangementDeLangue, ChoixDeLaBibliothequeDansLesReglages) {
  EcrireFichier(FDossier / "present.zip", "x");
  const std::string deuxModules =
      "[Module_A]\nFichier=absent.zip\nLangues=1036\n[Module_B]\nFichier=present.zip\nLangues=1033\n";
  // Without an update address the sections are tried for a file that exists: Module_A names
  // absent.zip, so Module_B and its present.zip are retained.
  TChangementDeLangue sansMiseAJour(Reglages(deuxModules));
  EXPECT_EQ(sansMiseAJour.NomFichierDll(), U((FDossier / "present.zip").string()));
  EXPECT_EQ(sansMiseAJour.CheminMiseAJour(), u"");

  // With an update server the first section is taken, file or no file.
  TChangementDeLangue avecMiseAJour(Reglages("[Configuration]\nCheminMiseAJour=http://127.0.0.1:1/\n" + deuxModules));
  EXPECT_EQ(avecMiseAJour.NomFichierDll(), U((FDossier / "absent.zip").string()));
  EXPECT_EQ(avecMiseAJour.CheminMiseAJour(), u"http://127.0.0.1:1/");

  // The option overrides the settings: the address is still written in them, yet the object
  // reports none.
  TLigneDeCommande::DefinirParametres({u"programme", u"-MettreAJourDll", u"faux"});
  TChangementDeLangue miseAJourRefusee(Reglages("[Configuration]\nCheminMiseAJour=http://127.0.0.1:1/\n" + deuxModules));
  EXPECT_EQ(miseAJourRefusee.CheminMiseAJour(), u"");

  // Three refusals: the section prefix is case-sensitive (module_B is not taken as Module_B), a
  // language that is not a number is a conversion error, and so is a stray backslash after the
  // last identifier at least an Exception.
  EXPECT_THROW(TChangementDeLangue(Reglages("[module_B]\nFichier=present.zip\n")), Exception);
  EXPECT_THROW(TChangementDeLangue(Reglages("[Module_B]\nFichier=present.zip\nLangues=1036,abc\n")), EConvertError);
  EXPECT_THROW(TChangementDeLangue(Reglages("[Module_B]\nFichier=present.zip\nLangues=1036\\\n")), Exception);
}

TEST_F(ChangementDeLangue, DefinitionsEtNomsDesLangues) {
  EcrireFichier(FDossier / "present.zip", "x");
  // The country is added to a name only when two languages of the list share their neutral
  // language. 1036 and 1033 give 12 and 9 under the 0x3FF mask, so the short names suffice; 1036
  // and 3084 both give 12, so each one needs its country.
  struct {
    std::string Langues;
    std::vector<String> Descriptions;
    bool Seule;
  } const cas[] = {
      {"1036,1033", {u"Français", u"English"}, true},
      {"1036,3084", {u"Français (France)", u"Français (Canada)"}, false},
  };
  for (const auto& c : cas) {
    TChangementDeLangue l(Reglages("[Module_B]\nFichier=present.zip\nLangues=" + c.Langues + "\nLangueParDefaut=1036\n"));
    ASSERT_EQ(l.DefinitionsLangues().size(), c.Descriptions.size());
    for (size_t i = 0; i < c.Descriptions.size(); ++i) {
      const TypeDefinitionLangue& d = l.DefinitionsLangues()[i];
      EXPECT_EQ(d.Description, c.Descriptions[i]) << c.Langues;
      EXPECT_EQ(d.SeuleLangueDeCetteLangueNeutre, c.Seule) << c.Langues;
      EXPECT_EQ(d.IdLangueNeutre, d.IdLangue & 0x3FF);
      // With no recorded locale and no -Locale option, the default of the settings alone decides
      // which language is active.
      EXPECT_EQ(d.Actif, d.IdLangue == 1036) << c.Langues;
    }
  }
}

// Sources are added from the weakest to the strongest, so each step shows the new one winning over
// those already there: default of the settings, machine-wide record, user's record, command line.
TEST_F(ChangementDeLangue, LangueDeDemarrage) {
  EcrireFichier(FDossier / "present.zip", "x");
  const String reglages = Reglages("[Module_B]\nFichier=present.zip\nLangues=1036,1033,3082\nLangueParDefaut=1036\n");
  // Builds a new object at each call, because the language is settled in the constructor. It also
  // checks that the constructor put the active language at the head of the preferred ones; 0 means
  // that no language was active.
  auto active = [&] {
    TChangementDeLangue l(reglages);
    for (const TypeDefinitionLangue& d : l.DefinitionsLangues())
      if (d.Actif) {
        EXPECT_EQ(GetLanguesInterfacePreferees().front(), d.IdLangue);
        return d.IdLangue;
      }
    return uint16_t(0);
  };
  EXPECT_EQ(active(), 1036);
  // The first argument selects the machine-wide record when true, the user's when false.
  EnregistrerLocale(true, TPath::FichierProgramme(), 3082);
  EXPECT_EQ(active(), 3082);
  EnregistrerLocale(false, TPath::FichierProgramme(), 1033);
  // Records are kept per program path: this 1036, written last, must not displace the 1033
  // recorded for the running program.
  EnregistrerLocale(false, u"/autre/programme", 1036);
  EXPECT_EQ(active(), 1033);
  TLigneDeCommande::DefinirParametres({u"programme", u"-Locale", u"3082"});
  EXPECT_EQ(active(), 3082);
  // Identifiers are 16 bits: a larger one is refused, not cut to another.
  for (const char16_t* hors : {u"65536", u"100000"}) {
    // Cut to 16 bits, 65536 would become 0 and 100000 would become 34464; the message must quote
    // the number as it was typed.
    TLigneDeCommande::DefinirParametres({u"programme", u"-Locale", hors});
    try {
      TChangementDeLangue l(reglages);
      ADD_FAILURE() << U8(hors) << " accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"Identifiant de langue invalide : " + String(hors) + u" (de 0 à 65535)");
    }
  }

  uint16_t langue = 0;
  EXPECT_TRUE(LireLocaleEnregistree(false, u"/autre/programme", langue));
  EXPECT_EQ(langue, 1036);
  // The record was made for the user only, so the machine-wide lookup finds nothing.
  EXPECT_FALSE(LireLocaleEnregistree(true, u"/autre/programme", langue));
}

TEST_F(ChangementDeLangue, UnEnregistrementEchoueGardeLaLangueEnregistree) {
  EnregistrerLocale(false, u"/un/programme", 1036);
  // Fails the rename alone, the step that would put the new record in place; the steps before it
  // go through. The hook is process-wide, so the previous one is kept to be reinstated before the
  // record is read again.
  const TInjectionPanneFichierAtomique avant =
      DefinirInjectionPanneFichierAtomique([](TypeEtapeFichierAtomique AEtape, const String&) {
        return AEtape == TypeEtapeFichierAtomique::efaRenommage ? EIO : 0;
      });
  try {
    EnregistrerLocale(false, u"/un/programme", 1033);
    ADD_FAILURE() << "failure not reported";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(u"/un/programme"), String::npos) << U8(e.Message());
  }
  DefinirInjectionPanneFichierAtomique(avant);
  uint16_t langue = 0;
  EXPECT_TRUE(LireLocaleEnregistree(false, u"/un/programme", langue));
  // Still the first value: 1033 never reached the record.
  EXPECT_EQ(langue, 1036);
  // Nothing left beside the record.
  EXPECT_EQ(std::distance(fs::directory_iterator(FDossier / "utilisateur"), fs::directory_iterator()), 1);
}

TEST_F(ChangementDeLangue, VersionDeLaBibliotheque) {
  // The fourth number does not count (0 against 7, 9 against none), a library marked just 1 is
  // accepted by program 5.2.1, and an empty version is refused.
  struct {
    TypeVersion Dll, Programme;
    bool Acceptee;
  } const cas[] = {
      {{5, 2, 1, 0}, {5, 2, 1, 7}, true},
      {{5, 1}, {5, 2, 1, 7}, false},
      {{1}, {5, 2, 1, 7}, true},
      {{}, {5, 2, 1, 7}, false},
      {{5, 2, 1, 9}, {5, 2, 1}, true},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TChangementDeLangue::VersionAcceptee(c.Dll, c.Programme), c.Acceptee)
        << U8(c.Dll.EnChaine()) << " / " << U8(c.Programme.EnChaine());

  // A library of another version is loaded only when told to.
  CreerBibliotheque(FDossier / "Textes.zip", {{"CHAINES.1033", "<chaine cle=\"a\">b</chaine>"}, {"VERSION", "5.1.0.0"}});
  EXPECT_EQ(VersionBibliothequeRessources(U((FDossier / "Textes.zip").string())), (TypeVersion{5, 1}));
  const String reglages = Reglages("[Module_T]\nFichier=Textes.zip\n");
  // The program's version depends on the build, so the expected result is computed with the same
  // rule instead of being written down.
  const bool memeVersion = TChangementDeLangue::VersionAcceptee({5, 1}, VersionDuProgramme());
  TChangementDeLangue autreVersion(reglages);
  EXPECT_EQ(autreVersion.ChargerModuleDeRessources(nullptr), memeVersion);
  // The cause of a refusal is kept for the start-up's report.
  if (!memeVersion) {
    EXPECT_EQ(autreVersion.CauseEchec().rfind(u"La dll de ressources n'est pas dans la bonne version (5.1 au lieu de ", 0),
              0u);
  }
  TLigneDeCommande::DefinirParametres({u"programme", u"-MettreAJourDll", u"faux"});
  EXPECT_TRUE(TChangementDeLangue(reglages).ChargerModuleDeRessources(nullptr));
  // Loading gave each module a handle. The library is released and the handle set back to 0,
  // otherwise later tests would find modules pointing at a freed library.
  for (const TypeModuleProcessus& m : ListeModules()) {
    EXPECT_NE(m.RessourceHandle, 0u);
    LibererBibliothequeRessources(m.RessourceHandle);
    DefinirRessourceHandleModule(m.Instance, 0);
  }
}

// Each case starts from the same installed library and varies what the server offers. The
// installed file may change only when the download is complete, readable and of an accepted
// version.
TEST_F(ChangementDeLangue, MiseAJourDepuisLeServeur) {
  const fs::path serveur = FDossier / "serveur";
  fs::create_directories(serveur);
  const fs::path certificat = CreerCertificatLocal(FDossier);
  TServeurHttpLocal https(serveur, certificat);
  ASSERT_GT(https.Port(), 0);
  // Copied whole, since the authority, the size limit and the delay are all changed below; the
  // last line puts them back.
  const TypeOptionsLibrairiesRessources reglages = OptionsLibrairies.ressources;
  // The local server's certificate is made for this test, so it has to be named as an authority
  // for the https connection to be accepted.
  OptionsLibrairies.ressources.AutoritesCertification = U(certificat.string());

  const fs::path local = FDossier / "Textes.zip";
  CreerBibliotheque(FDossier / "ancienne.zip", {{"CHAINES.1033", "<chaine cle=\"a\">ancien</chaine>"}, {"VERSION", "1"}});
  CreerBibliotheque(FDossier / "nouvelle.zip", {{"CHAINES.1033", "<chaine cle=\"a\">nouveau</chaine>"}, {"VERSION", "1"}});
  CreerBibliotheque(FDossier / "future.zip", {{"CHAINES.1033", "<chaine cle=\"a\">futur</chaine>"}, {"VERSION", "99.0.0.0"}});
  const std::string ancienne = LireFichier(FDossier / "ancienne.zip");
  const std::string nouvelle = LireFichier(FDossier / "nouvelle.zip");
  const std::string future = LireFichier(FDossier / "future.zip");
  std::string abimee = nouvelle;
  // One byte altered by an exclusive-or with a non-zero value is certain to differ, so the MD5 of
  // nouvelle no longer matches while the size stays the same.
  abimee[abimee.size() / 3] ^= 0x5A;
  // Its directory and version read well; its text entry, which says it
  // holds a few bytes, inflates far beyond them, with a CRC of nothing.
  TEntreeZip bombe = TEntreeZip::De("CHAINES.1033", std::string(8 << 20, '\0'));
  bombe.Taille = 30;
  bombe.Crc ^= 0x5A5A5A5A;
  const std::string gonflante = ArchiveZip({TEntreeZip::De("VERSION", "1"), bombe});
  // The same text with a CRC that is not its own.
  TEntreeZip fausse = TEntreeZip::De("CHAINES.1033", "<chaine cle=\"a\">nouveau</chaine>");
  fausse.Crc ^= 1;
  const std::string mauvaisCrc = ArchiveZip({TEntreeZip::De("VERSION", "1"), fausse});

  const std::optional<std::string> aucune;
  // In the second case the digest equals that of the installed file, so nothing is fetched: the
  // result is true yet ancienne stays, although nouvelle is on offer. Its digest also carries a
  // leading space and a line end, which must be ignored. The cases without a digest show that the
  // content is checked even then.
  struct {
    const char* Nom;
    std::optional<std::string> Md5;  // none: the server answers 404
    std::optional<std::string> Servie;
    bool Resultat;
    const std::string& Attendue;
    std::string Cause;  // the start of why it was refused
  } const cas[] = {
      {"no digest on the server", aucune, nouvelle, true, nouvelle, ""},
      {"digest of the local file", " " + Md5Hexa(ancienne) + "\r\n", nouvelle, true, ancienne, ""},
      {"corrupted download", Md5Hexa(nouvelle), abimee, false, ancienne,
       "le fichier téléchargé n'a pas l'empreinte MD5 du serveur"},
      {"not a library, no digest", aucune, std::string("<html>"), false, ancienne, "ce n'est pas une archive zip"},
      {"another version of the program, no digest", aucune, future, false, ancienne,
       "La dll de ressources n'est pas dans la bonne version (99 au lieu de "},
      {"another version of the program, its digest", Md5Hexa(future), future, false, ancienne,
       "La dll de ressources n'est pas dans la bonne version (99 au lieu de "},
      {"nothing to download", aucune, aucune, false, ancienne, "le serveur a répondu 404"},
      {"a text entry inflating beyond its size", Md5Hexa(gonflante), gonflante, false, ancienne,
       "entrée CHAINES.1033 illisible : flux compressé invalide ou qui dépasse les 30 octets annoncés"},
      {"a text entry of another CRC", aucune, mauvaisCrc, false, ancienne, "entrée CHAINES.1033 illisible : CRC incorrect"},
  };
  // Counts the files directly in the folder; those under serveur are not included.
  auto fichiersLaisses = [&] {
    size_t fichiers = 0;
    for (const auto& e : fs::directory_iterator(FDossier)) fichiers += e.is_regular_file();
    return fichiers;
  };
  // Textes.zip does not exist yet and each case writes it first, hence one more than now. The
  // count must then hold from case to case.
  const size_t attendus = fichiersLaisses() + 1;
  for (const auto& c : cas) {
    EcrireFichier(local, ancienne);
    // Clears the offer of the previous case; removing a file that is absent is not an error.
    fs::remove(serveur / "Textes.zip.md5");
    fs::remove(serveur / "Textes.zip");
    if (c.Md5) EcrireFichier(serveur / "Textes.zip.md5", *c.Md5);
    if (c.Servie) EcrireFichier(serveur / "Textes.zip", *c.Servie);
    TModuleDeRessources module(U(local.string()), nullptr);
    EXPECT_EQ(module.MettreAJourDepuis(https.Url()), c.Resultat) << c.Nom;
    // Compared inside EXPECT_TRUE so that a failure does not print whole archives.
    EXPECT_TRUE(LireFichier(local) == c.Attendue) << c.Nom;
    // rfind from position 0 tests for a prefix. An empty expected cause is a prefix of anything,
    // so the next line checks separately that no cause was given.
    EXPECT_EQ(U8(module.CauseEchecMiseAJour()).rfind(c.Cause, 0), 0u) << c.Nom << ": " << U8(module.CauseEchecMiseAJour());
    if (c.Cause.empty()) EXPECT_EQ(module.CauseEchecMiseAJour(), u"") << c.Nom;
    EXPECT_EQ(fichiersLaisses(), attendus) << c.Nom << ": a temporary file was left behind";
  }

  // Servers that would hold the start-up: a body without end stops at the
  // size allowed, a server that never answers at the delay allowed; a plain
  // http address is not even asked.  The library in place stays.
  OptionsLibrairies.ressources.TailleMaxTelechargement = 1 << 20;
  OptionsLibrairies.ressources.DelaiTelechargement = 1500;
  fs::create_directories(serveur / "sans-fin");
  fs::create_directories(serveur / "muet");
  TServeurHttpLocal http(serveur);
  const struct {
    const char* Nom;
    String Adresse;
    std::string Message;
  } refus[] = {
      {"endless body", https.Url() + u"sans-fin/", "Échec de la requête http"},
      {"silent server", https.Url() + u"muet/", "Échec de la requête http"},
      {"http address", http.Url(),
       "Mise à jour des ressources refusée : l'adresse " + U8(http.Url()) + "Textes.zip n'est pas en https"},
  };
  // These failures come as exceptions, whereas a refused or missing library above gave false and a
  // cause.
  for (const auto& r : refus) {
    EcrireFichier(local, ancienne);
    TModuleDeRessources module(U(local.string()), nullptr);
    try {
      module.MettreAJourDepuis(r.Adresse);
      ADD_FAILURE() << r.Nom << ": no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(U8(e.Message()).rfind(r.Message, 0), 0u) << r.Nom << ": " << U8(e.Message());
    }
    EXPECT_TRUE(LireFichier(local) == ancienne) << r.Nom;
  }

  // At start-up, the failed update leaves the installed library in use;
  // without a tracer yet, the system's journal says why.
  EcrireFichier(local, ancienne);
  TChangementDeLangue langue(Reglages("[Configuration]\nCheminMiseAJour=" + U8(https.Url()) +
                                      "sans-fin/\n[Module_T]\nFichier=Textes.zip\n"));
  std::vector<TypeEvenementSysteme> journal;
  const TypePuitsJournalSysteme puits =
      DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& AEvenement) { journal.push_back(AEvenement); });
  // True despite the failed update: the installed library, marked version 1, is loaded instead.
  EXPECT_TRUE(langue.ChargerModuleDeRessources(nullptr));
  DefinirPuitsJournalSysteme(puits);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].Genre, TypeGenreEvenementSysteme::gesAvertissement);
  EXPECT_EQ(U8(journal[0].Message).rfind("Échec de la mise à jour de la dll de ressources : Échec de la requête http", 0),
            0u)
      << U8(journal[0].Message);
  for (const TypeModuleProcessus& m : ListeModules()) {
    TBytes octets;
    // Reading the text back proves that the handle belongs to the old library.
    EXPECT_TRUE(LireRessourceModule(m.RessourceHandle, u"CHAINES", 1033, octets));
    EXPECT_EQ(std::string(octets.begin(), octets.end()), "<chaine cle=\"a\">ancien</chaine>");
    LibererBibliothequeRessources(m.RessourceHandle);
    DefinirRessourceHandleModule(m.Instance, 0);
  }
  OptionsLibrairies.ressources = reglages;
}

// A library whose entries would inflate beyond the limits, whether it says
// so or hides it behind small declared sizes, is refused at once, and none
// of it is held in memory.
TEST_F(ChangementDeLangue, BibliothequeQuiGonfle) {
  const TypeOptionsLibrairiesRessources reglages = OptionsLibrairies.ressources;
  OptionsLibrairies.ressources.TailleMaxEntree = 4 << 20;
  OptionsLibrairies.ressources.TailleMaxTotale = 6 << 20;
  // 5 MiB of zeros breaks the 4 MiB limit for one entry. The two entries of 7 << 19 bytes are 3.5
  // MiB each, within that limit, but their 7 MiB together break the total of 6 MiB.
  const std::string zeros(5 << 20, '\0');
  const std::string texte = "<chaine cle=\"a\">b</chaine>";
  CreerBibliotheque(FDossier / "grosse-entree.zip", {{"CHAINES.1036", zeros}, {"VERSION", "1"}});
  CreerBibliotheque(FDossier / "trop-au-total.zip",
                    {{"CHAINES.1036", std::string(7 << 19, 'a')}, {"CHAINES.1033", std::string(7 << 19, 'b')}});
  CreerBibliotheque(FDossier / "bonne.zip", {{"CHAINES.1036", texte}, {"VERSION", "1"}});
  for (const char* nom : {"grosse-entree.zip", "trop-au-total.zip"})
    EXPECT_EQ(ChargerBibliothequeRessources(U((FDossier / nom).string())), 0u) << nom;

  // Within the sizes allowed, inflating still stops once the output outgrows
  // the input by the ratio allowed.
  OptionsLibrairies.ressources.TailleMaxEntree = 64 << 20;
  OptionsLibrairies.ressources.TailleMaxTotale = 64 << 20;
  // The zeros now fit both size limits but deflate to far less than a tenth of their size, so only
  // the ratio can stop them. The library itself opens; the refusal comes when the entry is read.
  OptionsLibrairies.ressources.RapportCompressionMax = 10;
  CreerBibliotheque(FDossier / "compacte.zip", {{"A", "x"}, {"CHAINES.1036", zeros}});
  const THandleModule h = ChargerBibliothequeRessources(U((FDossier / "compacte.zip").string()));
  ASSERT_NE(h, 0u);
  TBytes octets;
  EXPECT_FALSE(LireRessourceModule(h, u"CHAINES", 1036, octets));
  LibererBibliothequeRessources(h);
  // Back to a wider ratio, to show that an ordinary library still loads and gives its text after
  // the refusals.
  OptionsLibrairies.ressources.RapportCompressionMax = 200;
  const THandleModule bonne = ChargerBibliothequeRessources(U((FDossier / "bonne.zip").string()));
  ASSERT_NE(bonne, 0u);
  EXPECT_TRUE(LireRessourceModule(bonne, u"CHAINES", 1036, octets));
  EXPECT_EQ(std::string(octets.begin(), octets.end()), texte);
  LibererBibliothequeRessources(bonne);
  OptionsLibrairies.ressources = reglages;
}

} // namespace

}  // namespace ChangementDeLangueTest
