// The console's texts, as its sources write them: none holds a spelling
// fault a tour of its screens found (the files, settings keys and mode
// words they name keep their names: only sentences a person reads are
// looked at).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace QuorlinTest::TextesConsoleTest {

namespace fs = std::filesystem;

// One text of a source: its string literals that only blanks part, joined
// (a sentence written over several lines), with the line it starts on.
struct TTexte {
  std::string Fichier;
  int Ligne = 0;
  std::string Texte;
  bool Commentaire = false;  // written in a comment, never shown
};

std::vector<TTexte> TextesDuSource(const fs::path& AFichier) {
  std::ifstream flux(AFichier, std::ios::binary);
  std::stringstream lu;
  lu << flux.rdbuf();
  const std::string source = lu.str();
  std::vector<TTexte> textes;
  static const std::regex litteral(R"re((?:u8|u|L)?"((?:[^"\\\n]|\\.)*)")re");
  size_t finPrecedent = std::string::npos;
  size_t compte = 0;
  int ligne = 1;
  for (std::sregex_iterator it(source.begin(), source.end(), litteral), fin; it != fin; ++it) {
    const size_t debut = size_t(it->position());
    const bool suite = finPrecedent != std::string::npos && !textes.empty() &&
                       source.find_first_not_of(" \t\r\n", finPrecedent) == debut;
    if (suite) {
      textes.back().Texte += (*it)[1];
    } else {
      TTexte t;
      t.Fichier = AFichier.string();
      ligne += int(std::count(source.begin() + std::ptrdiff_t(compte), source.begin() + std::ptrdiff_t(debut), '\n'));
      compte = debut;
      t.Ligne = ligne;
      t.Texte = (*it)[1];
      const size_t debutLigne = source.rfind('\n', debut);
      t.Commentaire = source.substr(debutLigne == std::string::npos ? 0 : debutLigne + 1,
                                    debut - (debutLigne == std::string::npos ? 0 : debutLigne + 1))
                          .find("//") != std::string::npos;
      textes.push_back(std::move(t));
    }
    finPrecedent = debut + size_t(it->length());
  }
  return textes;
}

// The folders the console is built from (tests left out).
std::vector<TTexte> TextesDeLaConsole() {
  std::vector<TTexte> textes;
  for (const char* dossier : {"console", "ui", "programs/console", "application", "platform/ihm", "platform/impression"})
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(fs::path(QUORLIN_SOURCES) / dossier)) {
      const std::string chemin = e.path().string();
      if (!e.is_regular_file() || chemin.find("/tests/") != std::string::npos ||
          chemin.find("/bench/") != std::string::npos)
        continue;
      if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
      for (TTexte& t : TextesDuSource(e.path())) textes.push_back(std::move(t));
    }
  return textes;
}

TEST(TextesConsole, SansLesFautesRelevees) {
  struct TFaute {
    const char* Motif;  // what must not stand in a text
    const char* Juste;  // as it is written
  };
  const TFaute fautes[] = {
      {"comminication", "communication"},
      {"délais de verrouillage", "délai de verrouillage"},
      {"(^|[ >\"'])A (saisir|associer)\\b", "À saisir, À associer"},
      {"blocs d'adresses IP autorisées", "blocs d'adresses IP autorisés"},
      {"[a-zé] Publiposter", "publiposter, in a sentence"},
      {"[Ss]uperadministrateur", "super-administrateur"},
      {"mises à jour Windows", "mises à jour du système"},
      // The window may offer one command, or none.
      {"une des commandes ci-dessous", "what the window offers"},
      // A mode word a person does not type, in a sentence.
      {"CONFIG_ADMIN_WINDOWS ", "not named in the help"},
      {"Voulez vous|(E|Ê)tes vous", "Voulez-vous, Êtes-vous"},
      {"pas pu pas", "n'ont pas pu être"},
      // The protocol as the console names it everywhere.
      {"Ws-Federation|Ident\\. WsFed|[ ,]ADFS\\b", "WS-Federation"},
      // The default import format's file name, never shown.
      {"^(?!DefautImport$).*DefautImport", "Format par défaut, Format d'import"},
      {"\\bLogin :", "Identifiant :"},
      // The commands a window shows, named.
      {"suite de cette fenêtre", "générez une lettre PDF"},
      // A state the screens do not name.
      {"serveur est publié", "le contrôleur est en service"},
      {"\\(Copie Cachée\\)", "(copie cachée)"},
      {"\\(Protocole WPAD", "(protocole WPAD"},
      {"\\((32|64) ?bit\\)", "(32 bits), (64 bits)"},
      {"IP [vV][46]", "IPv4, IPv6"},
      // The store's folder is named by its path on this system.
      {"dossier MY|\\(MY\\)", "the machine's certificate folder, by its path"},
      // A system error is told in words, not by its number.
      {"0x%", "the error's text alone"},
      {"cartes réseaux", "cartes réseau"},
      {"profils et ruvuvere\\)", "profils et ruvuveres"},
      {"Nom domaine", "Nom de domaine"},
      {"Récuperer", "Récupérer"},
      {"ou Récupérer", "ou récupérer, « Récupérer » for the button"},
      // One spelling of the word in the console's sentences and titles
      // (a lone word is a key: a file's header, an XML element).
      {"[ '(][Ee]mails?\\b|^[Ee]mails? ", "e-mail, E-mail"},
      {"abritant \\\\?\"", "abritant « … »"},
      // The data server's program by its name.
      {"l'application serveur", "le programme Serveur Varnelle"},
      // The earlier configuration is an earlier version's, of the year chosen.
      {"configuration de l'année dernière", "d'une version précédente"},
      // A list's refresh is "Rafraîchir" throughout.
      {"^Actualiser( la liste.*)?$", "Rafraîchir"},
      // French guillemets hold their words apart.
      {"«(?! |\xC2\xA0|\xE2\x80\xAF)", "« word"},
      {"[^ \xA0\xAF]»", "word »"},
  };
  const std::vector<TTexte> textes = TextesDeLaConsole();
  // The scan reads the console's sentences: some of the known ones are
  // there.
  ASSERT_TRUE(std::any_of(textes.begin(), textes.end(), [](const TTexte& T) {
    return T.Texte == "Chiffrer la communication avec TLS (SSL)";
  }));
  // The non-breaking spaces a source writes as escapes, read as the
  // characters they stand for.
  const auto lu = [](std::string ATexte) {
    for (const auto& [echappement, caractere] : {std::pair<std::string, std::string>{"\\u00A0", "\xC2\xA0"},
                                                 {"\\u00a0", "\xC2\xA0"},
                                                 {"\\u202F", "\xE2\x80\xAF"},
                                                 {"\\u202f", "\xE2\x80\xAF"}})
      for (size_t p; (p = ATexte.find(echappement)) != std::string::npos;) ATexte.replace(p, echappement.size(), caractere);
    return ATexte;
  };
  for (const TFaute& f : fautes) {
    const std::regex motif(f.Motif);
    for (const TTexte& t : textes)
      EXPECT_FALSE(std::regex_search(lu(t.Texte), motif))
          << t.Fichier << ":" << t.Ligne << ": \"" << t.Texte << "\" (" << f.Juste << ")";
  }
}

// A menu line or a button that opens a window, a text that goes on: one
// way of writing the ellipsis, three dots right after the word.
TEST(TextesConsole, LesPointsDeSuspensionSEcriventDUneSeuleFacon) {
  const std::vector<TTexte> textes = TextesDeLaConsole();
  ASSERT_TRUE(std::any_of(textes.begin(), textes.end(),
                          [](const TTexte& T) { return T.Texte == "Ajouter un serveur..." && !T.Commentaire; }));
  // A comment quoting a text is read too, and left alone.
  ASSERT_TRUE(std::any_of(textes.begin(), textes.end(), [](const TTexte& T) { return T.Commentaire; }));
  const std::regex autreForme("\xE2\x80\xA6|[^ ] +\\.\\.\\.|^ +\\.\\.\\.");
  for (const TTexte& t : textes)
    if (!t.Commentaire)
      EXPECT_FALSE(std::regex_search(t.Texte, autreForme))
          << t.Fichier << ":" << t.Ligne << ": \"" << t.Texte << "\" (\"mot...\")";
}

} // namespace QuorlinTest::TextesConsoleTest
