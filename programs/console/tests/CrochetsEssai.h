// The hooks of the console's page and window objects, as the tests see
// them: those their headers declare (a std::function or interface member
// of a class, read from the header), those each object reports through its
// TCrochetsObjet, and those whose empty value is no fault, each with why.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace QuorlinTest::Crochets {

namespace fs = std::filesystem;

// The members an object may hold empty, by "TClasse::Nom", with why.
inline const std::map<std::string, std::string>& Dispenses() {
  static const std::map<std::string, std::string> dispenses = [] {
    std::map<std::string, std::string> d;
    const auto ajouter = [&d](const std::string& ARaison, std::initializer_list<const char*> ANoms) {
      for (const char* nom : ANoms) d[nom] = ARaison;
    };
    ajouter("a display event, set by each use that wants to hear of it",
            {"TQLControleCollectionAffichageAS::OnChangementAffichage",
             "TFicheParametreSecuriteClientServeur::OnModification", "TFrameDeSaisieDiverse::SurValidation",
             "TMoteurSaisieNumerique::OnInputErrorsMoteur", "TTableAffTreeList::OnRefresh",
             "TModeleChoixColonne::OnChange", "TQLSkinImprimanteListeDesign::OnClickButton",
             "TQuorlinListe::OnContextPopup", "TObjetAffichage::OnUpdate", "TObjetAffichage::OnActivation",
             "TObjetAffichage::OnAvantActivation", "TObjetAffichage::OnDesactivation",
             "TQLControleCollectionAffichage::OnQueryPageActivate", "TQLControleCollectionAffichage::OnPageActivate",
             "TQLControleCollectionAffichage::OnPageEnter", "TQLControleCollectionAffichage::OnPageLeave"});
    ajouter("a test's counter of downloads", {"TGestionASBaseUTI::OnTelechargement"});
    ajouter("a test's seam: empty, the object does its own work (its own waiting windows and pickers, the "
            "system's viewer and PDF dialogs, the identity scale)",
            {"TFicheImportLDAP::FabriquePatience", "TFicheImportLDAP::ChoixClasses",
             "TUtilitaireEchangeMessage::OuvrirPourImprimer", "TUtilitaireEchangeMessage::EnregistrerSous", "TFicheImpressionListe::SortiePDF",
             "TCibleRapportPDF::Sortie", "TypeParametresAjustement::AuDPI"});
    ajouter("a record of program-wide hooks: its setter reports each field (AssemblageConsole's check)",
            {"TypeDialoguesConfigClientsHttp::ChoisirProxy", "TypeDialoguesConfigClientsHttp::ChoisirExceptions",
             "TypeDialoguesConfigClientsHttp::ChoisirUrlConfig", "TypeDialoguesConfigClientsHttp::AfficherResultats",
             "TypeDialoguesConfigClientsHttp::AfficherPropositions",
             "TypeDialoguesConfigClientsHttp::CopierVersSysteme", "TypeDialoguesConfigHote::Choisir",
             "TypeDialoguesConfigHote::Afficher", "TypeDialoguesConfigHote::Importer",
             "TypeDialoguesConfigHote::EditerDroits"});
    ajouter("the banner of the entity a console shows before the controllers, a descendant's choice read once "
            "at the window's making: without one the window shows the controllers alone",
            {"TypePersonnalisationInstanciateurServeurs::InstanciateurFrameBandeau"});
    ajouter("the data of a table's description: the import engine's class of each table, given with the "
            "table's fields by the table's own list", {"TypeDescriptionTable::QLTable"});
    ajouter("a record of state its owner fills as it goes, not a collaborator",
            {"TypeGestionParametreDelegationAuth::FournisseurInformation", "TypeMessageRemis::Gestion",
             "TypeGestionSaisieEnCours::Controle", "TypeInfoCreationDiffereeMerePatience::DesactivateurFenetres",
             "TTestParametresSMTP::GestionnaireMethodeEnvoiEMail"});
    ajouter("given by the constructor and kept for the object's life (no page or window)",
            {"TInstanciateurQuiAdministratifASUTI::GestionBase", "TRemplisseurSessionAdministratifASUTI::GestionBase"});
    ajouter("what only some lists use (a saved layout's unknown columns, columns described by a utility, a "
            "list of settable columns, a report's header and footer): empty, the list or the report goes "
            "without",
            {"TQuorlinListe::FabriqueColonnes", "TQuorlinListe::UtilitaireAffichageColonne",
             "TQLSkinListeParametrable::GestionnaireColonnes", "TImprimable::ModeleEntete",
             "TImprimable::ModelePied"});
    ajouter("the console's own update client: only a console that administers remote controllers has one (it "
            "follows their version); a local one is updated with its controller",
            {"TypeServicesConsoleRoduruzivaVN::ClientSvcMaj"});
    ajouter("a list's own structure spy: nothing in the program gives a list one (F11's spy window reads the "
            "controls itself); empty, the grid sends its selection to nobody",
            {"TQLCustomSkinListe::EspionStructure"});
    return d;
  }();
  return dispenses;
}

// A header's text without its comments (a commented-out line declares
// nothing, and a comment may hold any word).
inline std::string SansCommentaires(const std::string& ATexte) {
  std::string texte;
  for (size_t i = 0; i < ATexte.size();) {
    if (ATexte.compare(i, 2, "//") == 0) {
      i = std::min(ATexte.find('\n', i), ATexte.size());
    } else if (ATexte.compare(i, 2, "/*") == 0) {
      i = std::min(ATexte.find("*/", i + 2), ATexte.size() - 2) + 2;
    } else if (ATexte[i] == '"' || ATexte[i] == '\'') {
      // A string's or a character's text is kept as it stands ("http://…"
      // is no comment).
      size_t j = i + 1;
      while (j < ATexte.size() && ATexte[j] != ATexte[i]) j += ATexte[j] == '\\' ? 2 : 1;
      const size_t apres = std::min(j + 1, ATexte.size());
      texte.append(ATexte, i, apres - i);
      i = apres;
    } else {
      texte += ATexte[i++];
    }
  }
  return texte;
}

// The top-level classes of a header, each by name with its body (class
// and namespace contents are not indented: a class starts at the line's
// start and ends at the first "};" that does).
inline std::vector<std::pair<std::string, std::string>> Classes(const std::string& ATexte) {
  static const std::regex debut(R"((?:^|\n)(?:class|struct)\s+(\w+)[^;{]*\{)");
  std::vector<std::pair<std::string, std::string>> classes;
  for (auto m = std::sregex_iterator(ATexte.begin(), ATexte.end(), debut); m != std::sregex_iterator(); ++m) {
    const size_t ouverture = size_t((*m).position(0) + (*m).length(0));
    const size_t fin = ATexte.find("\n};", ouverture);
    if (fin == std::string::npos) continue;
    classes.emplace_back((*m)[1], ATexte.substr(ouverture, fin - ouverture));
  }
  return classes;
}

// The names a member's declaration gives (one, or several separated by
// commas): the declaration's text to its ';', template arguments set
// aside; none for a function.
inline std::vector<std::string> NomsMembres(const std::string& ADeclaration) {
  std::string hors;
  int profondeur = 0;
  for (char c : ADeclaration) {
    if (c == '<') ++profondeur;
    else if (c == '>') --profondeur;
    else if (profondeur == 0 && c != ';') hors += c;
  }
  if (hors.find('(') < hors.find_first_of("={")) return {};
  std::vector<std::string> noms;
  static const std::regex nom(R"((\w+)\s*$)");
  for (size_t debut = 0; debut <= hors.size();) {
    size_t fin = hors.find(',', debut);
    if (fin == std::string::npos) fin = hors.size();
    const std::string declarateur = hors.substr(debut, fin - debut);
    std::smatch m;
    const std::string avant = declarateur.substr(0, declarateur.find_first_of("={"));
    if (std::regex_search(avant, m, nom)) noms.push_back(m[1]);
    // An initializer ends the declaration (its commas are its own).
    if (declarateur.find_first_of("={") != std::string::npos) break;
    debut = fin + 1;
  }
  return noms;
}

struct TCrochetsEntetes {
  // "TClasse::Nom" -> the header.
  std::map<std::string, std::string> Declares;
  std::map<std::string, std::string> Signales;
  // A report whose object is not named as its class.
  std::vector<std::string> ClassesMalNommees;
};

// A folder of headers; AvecAlias: its members of a function type it names
// itself ("using TCommande = std::function<…>") count too.  (The
// interface library names its controls' events so: those are set per use.)
struct TDossierCrochets {
  fs::path Chemin;
  bool AvecAlias = false;
};

// The hooks the headers under ADossiers (tests and benchmarks aside)
// declare and report: a class's own members (at the class's indentation,
// so that neither a nested record nor an inline body counts) of type
// std::function or TRef<I…>, or of a function type the folder names, its
// state ("FNom") aside; and the names its TCrochetsObjet lists.
inline TCrochetsEntetes LireCrochets(const std::vector<TDossierCrochets>& ADossiers) {
  static const std::regex alias(R"(\busing\s+(\w+)\s*=\s*std::function<)");
  static const std::regex objet(R"(TCrochetsObjet\s+\w+\s*\{\s*\"(\w+)\"([\s\S]*?)\}\};)");
  static const std::regex propre(R"(QL_CROCHET_OBJET(?:_SAUF)?\(\s*(\w+))");
  static const std::regex champ(R"(QL_CROCHET_CHAMP\(\s*(\w+)\s*,\s*(\w+))");
  TCrochetsEntetes r;
  for (const TDossierCrochets& dossier : ADossiers) {
    std::vector<std::pair<std::string, std::string>> textes;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dossier.Chemin)) {
      const std::string chemin = fs::relative(e.path(), dossier.Chemin.parent_path()).string();
      if (e.path().extension() != ".h" || chemin.find("/tests/") != std::string::npos ||
          chemin.find("/bench/") != std::string::npos)
        continue;
      std::ifstream f(e.path());
      std::stringstream flux;
      flux << f.rdbuf();
      textes.emplace_back(chemin, SansCommentaires(flux.str()));
    }
    std::string types = R"(std::function<|TRef<I[A-Z]\w*>)";
    if (dossier.AvecAlias)
      for (const auto& [chemin, texte] : textes)
        for (auto m = std::sregex_iterator(texte.begin(), texte.end(), alias); m != std::sregex_iterator(); ++m)
          types += "|" + (*m)[1].str() + "\\b";
    const std::regex membre("\n  (?:mutable\\s+)?(?:" + types + ")[^;]*;");
    for (const auto& [chemin, texte] : textes)
      for (const auto& [classe, corps] : Classes(texte)) {
        for (auto m = std::sregex_iterator(corps.begin(), corps.end(), membre); m != std::sregex_iterator(); ++m)
          for (const std::string& nom : NomsMembres((*m).str()))
            if (!(nom.size() > 1 && nom[0] == 'F' && std::isupper(static_cast<unsigned char>(nom[1]))))
              r.Declares[classe + "::" + nom] = chemin;
        for (auto o = std::sregex_iterator(corps.begin(), corps.end(), objet); o != std::sregex_iterator(); ++o) {
          if ((*o)[1] != classe) r.ClassesMalNommees.push_back(chemin + ": \"" + (*o)[1].str() + "\" in " + classe);
          const std::string liste = (*o)[2];
          for (auto m = std::sregex_iterator(liste.begin(), liste.end(), propre); m != std::sregex_iterator(); ++m)
            r.Signales[classe + "::" + (*m)[1].str()] = chemin;
          for (auto m = std::sregex_iterator(liste.begin(), liste.end(), champ); m != std::sregex_iterator(); ++m)
            r.Signales[(*m)[1].str() + "::" + (*m)[2].str()] = chemin;
        }
      }
  }
  return r;
}

struct TEtatCrochet {
  std::string Classe;
  std::string Nom;
  bool Defini = false;
};

// The seam's "crochetsobjets" answer, one "<class> <hook> oui|non" a line.
inline std::vector<TEtatCrochet> AnalyserCrochetsObjets(const std::string& ATexte) {
  std::vector<TEtatCrochet> etats;
  std::istringstream lignes(ATexte);
  for (std::string ligne; std::getline(lignes, ligne);) {
    const size_t premier = ligne.find(' ');
    const size_t dernier = ligne.rfind(' ');
    if (premier == std::string::npos || dernier == premier) continue;
    etats.push_back({ligne.substr(0, premier), ligne.substr(premier + 1, dernier - premier - 1),
                     ligne.substr(dernier + 1) == "oui"});
  }
  return etats;
}

// The hooks left empty in that answer, "TClasse::Nom" each, once.
inline std::set<std::string> CrochetsVides(const std::vector<TEtatCrochet>& AEtats) {
  std::set<std::string> vides;
  for (const TEtatCrochet& e : AEtats)
    if (!e.Defini) vides.insert(e.Classe + " " + e.Nom);
  return vides;
}

} // namespace QuorlinTest::Crochets
