// The update of the controller's resource library at start-up, as its
// settings file beside the program asks for it: from the server its options
// trust, within their limits, and every refusal said with its cause.  The
// program runs from a folder of its own, with a settings file naming the
// update server and a copy of its library.
#include "application/OptionsWrapper.h"
#include "foundation/ModulesRessources.h"
#include "tests/support/RessourcesTestOutils.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Quorlin;
using namespace ControleurEssai;
namespace Pairs = QuorlinTest::Pairs;
namespace TR = Quorlin::TestRessources;

namespace RessourcesControleurTest {

namespace {

// The program's texts and version, read from the library built beside it.
struct TTextesProgramme {
  std::string Version;
  std::string Chaines;
};

std::optional<TTextesProgramme> LireTextesProgramme() {
  const String bibliotheque = U((fs::path(ProgrammeControleur()).parent_path() / "RoduruzivaVN.ressources").string());
  const THandleModule h = ChargerBibliothequeRessources(bibliotheque);
  if (h == 0) return std::nullopt;
  TBytes chaines;
  const bool lu = LireRessourceModule(h, u"CHAINES", 1036, chaines);
  LibererBibliothequeRessources(h);
  if (!lu) return std::nullopt;
  return TTextesProgramme{U8(VersionBibliothequeRessources(bibliotheque).EnChaine(u".")),
                          std::string(chaines.begin(), chaines.end())};
}

// The program, its distribution file and a copy of its library in a folder
// of their own, with a settings file that names AServeur for the update.
fs::path InstallerProgramme(const fs::path& ADossier, const String& AServeur) {
  const fs::path programme = ProgrammeControleur();
  for (const char* suffixe : {"", ".distrib"}) {
    const fs::path source = programme.string() + suffixe;
    std::error_code erreur;
    fs::create_hard_link(source, ADossier / source.filename(), erreur);
    if (erreur) fs::copy_file(source, ADossier / source.filename());
  }
  fs::copy_file(programme.string() + ".ressources", ADossier / "RoduruzivaVN.ressources");
  TR::EcrireFichier(ADossier / "RoduruzivaVN.lng", "[Configuration]\nCheminMiseAJour=" + U8(AServeur) +
                                                       "\n[Module_1]\nFichier=RoduruzivaVN.ressources\nLangues=1036\n");
  return ADossier / programme.filename();
}

// The library options the program reads at start: the authority trusted
// for the update server.
void EcrireOptionsRessources(const TBancControleur& ABanc, const fs::path& AProgramme, const fs::path& AAutorite) {
  const fs::path dossier = ABanc.DossierOptions(AProgramme.string());
  fs::create_directories(dossier);
  TOptionsWrapper::DefinirDossierOptions(U(dossier.string()) + u"/");
  TOptionsWrapperLibrairiesAS librairies;
  librairies.ReinitialiserOptions();
  librairies.Valeurs()->Affecter(u"ressources.AutoritesCertification", TypeValeurProp(U(AAutorite.string())));
  librairies.SauverXml();
  TOptionsWrapper::DefinirDossierOptions(u"");
}

} // namespace

// At start-up the library is brought up to date from the server the
// settings name, over https, trusting the authority of the program's
// options; a library that does not read through to the end of each entry
// within the limits, or an address that is not https, is refused, the
// library in place stays, the controller starts with it and says why.
TEST(RessourcesControleur, MiseAJourAuDemarrage) {
  const std::optional<TTextesProgramme> textes = LireTextesProgramme();
  ASSERT_TRUE(textes) << "the library beside the program cannot be read";
  // The same texts, packed anew: another file, which the update installs.
  const std::string nouvelle = TR::ArchiveZip(
      {TR::TEntreeZip::De("VERSION", textes->Version), TR::TEntreeZip::De("CHAINES.1036", textes->Chaines)});
  // A text entry that says it holds the texts' size but inflates far beyond
  // it, with a CRC of nothing it holds.
  TR::TEntreeZip bombe = TR::TEntreeZip::De("CHAINES.1036", std::string(size_t(64) << 20, '\0'));
  bombe.Taille = static_cast<uint32_t>(textes->Chaines.size());
  bombe.Crc = TR::CrcDe(textes->Chaines) ^ 0x5A5A5A5A;
  const std::string gonflante = TR::ArchiveZip({TR::TEntreeZip::De("VERSION", textes->Version), bombe});

  Pairs::TDossier pki("pki");
  const fs::path certificat = TR::CreerCertificatLocal(pki.Chemin());
  Pairs::TDossier servies("servies");
  TR::TServeurHttpLocal https(servies.Chemin(), certificat);
  TR::TServeurHttpLocal http(servies.Chemin());
  ASSERT_GT(https.Port(), 0);
  ASSERT_GT(http.Port(), 0);

  struct TCas {
    const char* Nom;
    String Serveur;
    const std::string& Servie;
    bool Installee;
    std::string Message;  // the start of the line that says why, "" when none
  };
  const std::string echec = "Échec de la mise à jour de la dll de ressources : ";
  const TCas cas[] = {
      {"a new library from the server of the authority the options trust", https.Url(), nouvelle, true, ""},
      {"a text entry inflating beyond what it declares", https.Url(), gonflante, false,
       echec + "entrée CHAINES.1036 illisible : flux compressé invalide ou qui dépasse les " +
           std::to_string(textes->Chaines.size()) + " octets annoncés"},
      {"an http address", http.Url(), nouvelle, false,
       echec + "Mise à jour des ressources refusée : l'adresse " + U8(http.Url()) +
           "RoduruzivaVN.ressources n'est pas en https"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TR::EcrireFichier(servies.Chemin() / "RoduruzivaVN.ressources", c.Servie);
    TBancControleur banc;
    Pairs::TDossier installation("programme");
    const fs::path programme = InstallerProgramme(installation.Chemin(), c.Serveur);
    const std::string installee = TR::LireFichier(installation.Chemin() / "RoduruzivaVN.ressources");
    EcrireOptionsRessources(banc, programme, certificat);

    const std::string ancien = ProgrammeControleur();
    ::setenv("QUORLIN_CONTROLEUR", programme.c_str(), 1);
    TExecution e;
    const testing::AssertionResult demarre = DemarrerControleur(banc, e);
    ::setenv("QUORLIN_CONTROLEUR", ancien.c_str(), 1);
    ASSERT_TRUE(demarre);
    ASSERT_TRUE(ArreterControleurProprement(e));

    const std::string apres = TR::LireFichier(installation.Chemin() / "RoduruzivaVN.ressources");
    EXPECT_TRUE(apres == (c.Installee ? c.Servie : installee)) << "library of " << apres.size() << " bytes";
    const std::string sortie = e.Texte();
    if (c.Message.empty())
      EXPECT_EQ(sortie.find(echec), std::string::npos) << sortie;
    else
      EXPECT_NE(sortie.find(c.Message), std::string::npos) << sortie;
  }
}

} // namespace RessourcesControleurTest
