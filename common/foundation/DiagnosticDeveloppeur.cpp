/*
 * Sends failed assertions to a replaceable handler and finds a unit's files in the source tree.
 * AssertionEchouee calls the current handler; once installed, GestionnaireAssertion follows the
 * library options and raises through the saved handler, prompts the developer or stops in the
 * debugger. The handlers and the prompt function are atomics, while the set of ignored assertions
 * is guarded by a mutex. Prompts need DefinirBoiteDeveloppeur to have been called first; until
 * then they answer 0, which means continue.
 */
#include "common/foundation/DiagnosticDeveloppeur.h"

#include "foundation/OptionsLibrairies.h"
#include "foundation/Path.h"
#include "platform/processus/Processus.h"
#include "platform/rtl/Format.h"
#include "foundation/FinDePortee.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/syscall.h>
#include <unistd.h>

namespace Quorlin {

namespace {

namespace fs = std::filesystem;

std::atomic<TypeBoiteDeveloppeur> GDiagnosticBoite{nullptr};
std::atomic<int32_t> GDiagnosticImbrication{0};
std::mutex GDiagnosticVerrou;
// Call sites the developer chose to ignore, by return address. Take GDiagnosticVerrou for any
// access.
std::set<const void*> GDiagnosticIgnorees;

void DiagnosticAssertionStandard(const String& AMessage, const String& AFichier, int32_t ALigne, const void*) {
  throw EAssertionFailed(u"%s (%s, line %d)", {AMessage, AFichier, ALigne});
}

std::atomic<TypeGestionnaireAssertion> GDiagnosticGestionnaire{&DiagnosticAssertionStandard};
// The handler to go back to. It starts as the standard one, so it can be called even before any
// installation.
std::atomic<TypeGestionnaireAssertion> GDiagnosticGestionnaireGarde{&DiagnosticAssertionStandard};

// On Linux the main thread's identifier equals the process identifier.
bool DiagnosticThreadPrincipal() { return syscall(SYS_gettid) == getpid(); }

constexpr const char16_t* DiagnosticProjetAbsent = u"Le dpr n'est pas à l'endroit attendu";
constexpr const char16_t* DiagnosticUniteAbsente = u"Cette unité n'est pas référencée dans le dpr de cet exécutable";

// A missing file simply gives no line, hence false. Blanks may precede "project(", but the
// parenthesis must follow the word directly.
bool DiagnosticEstRacineProjet(const fs::path& ADossier) {
  std::ifstream fichier(ADossier / "CMakeLists.txt");
  std::string ligne;
  while (std::getline(fichier, ligne)) {
    const size_t debut = ligne.find_first_not_of(" \t");
    if (debut != std::string::npos && StartsText(u"project(", U(ligne.substr(debut)))) return true;
  }
  return false;
}

// The unit's file of that extension, its name compared without case;
// build and hidden folders are not sources.
fs::path DiagnosticChercherFichier(const fs::path& ARacine, const String& ANom) {
  // With an error code the iteration does not throw on an unreadable folder; an error ends the
  // search instead.
  std::error_code erreur;
  for (fs::recursive_directory_iterator i(ARacine, fs::directory_options::skip_permission_denied, erreur), fin;
       i != fin; i.increment(erreur)) {
    if (erreur) break;
    const std::string nom = i->path().filename().string();
    if (i->is_directory(erreur)) {
      // rfind at position 0 tests the start of the name, so "build-release" is skipped as well as
      // "build". The call must come before the increment, which would otherwise enter the folder.
      if (nom.rfind('.', 0) == 0 || nom.rfind("build", 0) == 0) i.disable_recursion_pending();
      continue;
    }
    // The first match wins, in the file system's own order, so unit names should be unique in the
    // tree.
    if (SameText(U(nom), ANom)) return i->path();
  }
  return {};
}

// The project files a source includes ("…" includes that exist).
std::vector<String> DiagnosticInclusions(const fs::path& AFichier, const fs::path& ARacine) {
  std::vector<String> inclusions;
  // An empty path stands for a file that was not found and gives an empty list.
  if (AFichier.empty()) return inclusions;
  std::ifstream fichier(AFichier);
  std::string ligne;
  while (std::getline(fichier, ligne)) {
    const String texte = Trim(U(ligne));
    if (!StartsStr(u"#include", texte)) continue;
    const size_t debut = texte.find(u'"');
    const size_t fin = debut == String::npos ? String::npos : texte.find(u'"', debut + 1);
    // Includes in angle brackets have no quotes and drop out here.
    if (fin == String::npos) continue;
    const fs::path inclus(U8(texte.substr(debut + 1, fin - debut - 1)));
    std::error_code erreur;
    // The project root is tried before the including file's folder, and the break keeps a file
    // found in both from being listed twice.
    for (const fs::path& base : {ARacine, AFichier.parent_path()})
      if (fs::is_regular_file(base / inclus, erreur)) {
        inclusions.push_back(U((base / inclus).lexically_normal().string()));
        break;
      }
  }
  return inclusions;
}

} // namespace

void DefinirBoiteDeveloppeur(TypeBoiteDeveloppeur ABoite) { GDiagnosticBoite = ABoite; }
bool BoiteDeveloppeurDisponible() { return GDiagnosticBoite.load() != nullptr; }

std::vector<pid_t> ThreadsDuProcessus(bool AAvecThreadAppelant) { return ThreadsDuProcessusCourant(AAvecThreadAppelant); }

int32_t MessageBoxBoutonsNommes(const String& ACaption, const String& AText, uint32_t AFlags,
                                const TypeNomsBoutons& ABoutons) {
  // The pointer is read once, so the one tested is the one called even if another thread replaces
  // it meanwhile.
  const TypeBoiteDeveloppeur boite = GDiagnosticBoite;
  return boite ? boite(ACaption, AText, AFlags, &ABoutons) : 0;
}

int32_t MessageBoxThreadsSuspendus(const String& ACaption, const String& AText, uint32_t AFlags) {
  const TypeBoiteDeveloppeur boite = GDiagnosticBoite;
  return boite ? boite(ACaption, AText, AFlags, nullptr) : 0;
}

bool DebogueurPresent() { return DebogueurAttache(); }

void PointDArretDebogueur() { std::raise(SIGTRAP); }

int32_t DemanderArretDebogueur(const String& ACaption, const String& AText, const String& AConfirmation) {
  ++GDiagnosticImbrication;
  TFinDePortee imbrication([] { --GDiagnosticImbrication; });
  TypeNomsBoutons noms;
  // The array starts at identifier 1: idOui, which is 6, goes to Nom[5].
  noms.Nom[idOui - 1] = u"Arrêter (INT3)";
  noms.Nom[idNon - 1] = u"Continuer";
  noms.Nom[idAnnuler - 1] = u"Tjs ignorer";
  // Asks again until an answer is final. Ignoring needs a confirmation, and a refusal returns to
  // the first prompt. Asking to stop without a debugger shows the process identifier, so that one
  // can be attached before answering again.
  for (;;) {
    const int32_t reponse = MessageBoxBoutonsNommes(ACaption, AText, mbOuiNonAnnuler | mbIconeErreur, noms);
    if (reponse == idAnnuler) {
      const String question =
          AConfirmation + u"\r\n\r\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)";
      if (MessageBoxThreadsSuspendus(u"Confirmation", question, mbOuiNon | mbIconeQuestion) == idOui) return 2;
    } else if (reponse == idOui) {
      if (DebogueurPresent()) return 1;
      const String texte = u"Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n" +
                           U(fs::path(U8(TPath::FichierProgramme())).filename().string()) + u" (" +
                           IntToStr(getpid()) + u")";
      MessageBoxThreadsSuspendus(u"Opération impossible", texte, mbIconeErreur);
    } else {
      // Also taken for the 0 answered when no prompt can be shown, which keeps the loop from
      // running forever.
      return 0;
    }
  }
}

void InstallerGestionnaireAssertion() {
  {
    std::lock_guard<std::mutex> verrou(GDiagnosticVerrou);
    GDiagnosticIgnorees.clear();
  }
  // Without this test a second installation would save GestionnaireAssertion as its own
  // predecessor, and the standard option would then call itself endlessly. The old handler is
  // saved before the new one is published, so an assertion in another thread finds it in place.
  if (GDiagnosticGestionnaire.load() != &GestionnaireAssertion) {
    GDiagnosticGestionnaireGarde = GDiagnosticGestionnaire.load();
    GDiagnosticGestionnaire = &GestionnaireAssertion;
  }
}

void DesinstallerGestionnaireAssertion() {
  {
    std::lock_guard<std::mutex> verrou(GDiagnosticVerrou);
    GDiagnosticIgnorees.clear();
  }
  // A handler set by someone else in the meantime is left alone.
  if (GDiagnosticGestionnaire.load() == &GestionnaireAssertion)
    GDiagnosticGestionnaire = GDiagnosticGestionnaireGarde.load();
}

void AssertionEchouee(const String& AMessage, const char* AFichier, int32_t ALigne) {
  // The return address lies in the code that made the assertion. This holds because the function
  // is not inlined; otherwise the address would be that of an outer caller and several assertions
  // could share it.
  GDiagnosticGestionnaire.load()(AMessage, U(AFichier), ALigne, __builtin_return_address(0));
}

void GestionnaireAssertion(const String& AMessage, const String& AFichier, int32_t ALigne, const void* AAdresse) {
  const auto& options = OptionsLibrairies.assertions;
  const TypeOptionAssert option =
      DiagnosticThreadPrincipal() ? options.OptionAssertThreadPrincipal : options.OptionAssertAutreThread;
  if (option == TypeOptionAssert::cAssertStd) {
    // The standard handler raises and does not come back; the return serves a saved handler that
    // does.
    GDiagnosticGestionnaireGarde.load()(AMessage, AFichier, ALigne, AAdresse);
    return;
  }
  // Without a display the prompt cannot be shown: the debugger alone is asked.
  if (option == TypeOptionAssert::cAssertDialogue && BoiteDeveloppeurDisponible()) {
    {
      std::lock_guard<std::mutex> verrou(GDiagnosticVerrou);
      // Tested before the trace, so an ignored assertion writes nothing either. The lock is
      // released before the prompt: held, it would block other threads while the developer thinks,
      // and the insertion below would deadlock.
      if (GDiagnosticIgnorees.count(AAdresse)) return;
    }
    if (DebogueurPresent())
      std::fprintf(stderr, "Assertion non valide %s(%d) :%s\n", U8(AFichier).c_str(), ALigne, U8(AMessage).c_str());
    const String place = U(fs::path(U8(AFichier)).filename().string()) + u" (ligne " + IntToStr(ALigne) + u")";
    String titre, texte;
    if (!Trim(AMessage).empty()) {
      titre = AMessage == u"Echec de l'assertion" ? AMessage : u"Assertion non valide : " + AMessage;
      texte = place + u"\r\n\r\n" + AMessage;
    } else {
      titre = u"Assertion non valide : " + place;
      texte = place + u"\r\n\r\n(Aucun message)";
    }
    const String confirmation = u"Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n" + AFichier +
                                u"\r\nLigne : " + IntToStr(ALigne);
    switch (DemanderArretDebogueur(titre, texte, confirmation)) {
    case 2: {
      std::lock_guard<std::mutex> verrou(GDiagnosticVerrou);
      GDiagnosticIgnorees.insert(AAdresse);
      return;
    }
    case 0:
      return;
    // Answer 1, given with a debugger attached, goes on to the stop below.
    default:
      break;
    }
  }
  // Also reached without a prompt, when the option is neither standard nor dialogue or no display
  // is available. The test matters because an unhandled SIGTRAP ends the process. Without a
  // debugger, execution resumes after the assertion.
  if (DebogueurPresent()) PointDArretDebogueur();
}

bool CheminsUniteDepuis(const String& AExecutable, const String& AUnite, TSearchPathUses& AResultat, bool AAvecUses) {
  AResultat = TSearchPathUses();
  fs::path racine;
  // The nearest project wins: from /src/app/build/bin/prog the folders tried are
  // /src/app/build/bin, /src/app/build, then /src/app. The root is its own parent, hence the
  // explicit stop below; a relative path ends on an empty one.
  for (fs::path dossier = fs::path(U8(AExecutable)).parent_path(); !dossier.empty(); dossier = dossier.parent_path()) {
    if (DiagnosticEstRacineProjet(dossier)) {
      racine = dossier;
      break;
    }
    if (dossier == dossier.root_path()) break;
  }
  if (racine.empty()) {
    AResultat.ErrorNotFound = DiagnosticProjetAbsent;
    return false;
  }
  // Set in advance for the early return, then cleared once either file is found.
  AResultat.ErrorNotFound = DiagnosticUniteAbsente;
  const fs::path entete = DiagnosticChercherFichier(racine, AUnite + u".h");
  const fs::path source = DiagnosticChercherFichier(racine, AUnite + u".cpp");
  if (entete.empty() && source.empty()) return false;
  AResultat.ErrorNotFound.clear();
  AResultat.FilePath = U((entete.empty() ? source : entete).string());
  if (AAvecUses) {
    AResultat.UsesInterfaces = DiagnosticInclusions(entete, racine);
    AResultat.UsesImplementation = DiagnosticInclusions(source, racine);
  }
  return true;
}

bool CheminsUnite(const String& AUnite, TSearchPathUses& AResultat, bool AAvecUses) {
  return CheminsUniteDepuis(TPath::FichierProgramme(), AUnite, AResultat, AAvecUses);
}

} // namespace Quorlin
