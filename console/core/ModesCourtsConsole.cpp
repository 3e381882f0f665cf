/*
 * Runs the console's short modes, which do one task, leave the main loop and report through an
 * exit status. The program first hands over the window and the wizard as functions, kept in two
 * slots that the modes look up when they start. A mode registers its shared services in
 * Initialiser, works in Demarrer and withdraws them in Finaliser. Failures go through Echouer,
 * which sets the status and writes to the standard error. The certificate import also compares the
 * store before and after the wizard, to restrict what was written.
 */
#include "console/core/ModesCourtsConsole.h"

#include "application/LancerProcessusExterne.h"
#include "application/MessageSimple.h"
#include "application/ParamInstallationHebergee.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "console/core/ApplicationAdminServeur.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Format.h"
#include "security/Certificat.h"
#include "security/SessionsClientsHttp.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/controls/GestionSkin.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_GestionSkin.h"
#include "ui/base/QLQuorFont.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include <sys/stat.h>

namespace Quorlin {

namespace {

// A local static is built at first use, so the window can be given even while other units' globals
// are still being initialised.
TypeFenetreConfigAdminWindows& FenetreConfigAdminWindows() {
  static TypeFenetreConfigAdminWindows fenetre;
  return fenetre;
}

TypeAssistantImportCertificat& AssistantImportCertificat() {
  static TypeAssistantImportCertificat assistant;
  return assistant;
}

} // namespace

bool LancerConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& AParam, IAttente* AAttente) {
  std::error_code erreur;
  const std::filesystem::path programme = std::filesystem::read_symlink("/proc/self/exe", erreur);
  // The first item returned is the program to launch and the rest are its arguments, hence the
  // split below; the list must not be empty.
  std::vector<String> arguments = ArgumentsRelanceElevee(U(programme.string()), AParam);
  const String executable = arguments.front();
  arguments.erase(arguments.begin());
  String echec;
  // When the link to the running program could not be read, nothing is launched and the system's
  // error text is shown instead of the launcher's.
  if (!erreur && ExecuterEnTantQueRoot(executable, arguments, AAttente, echec)) return true;
  AfficherMessageErreur(erreur ? TexteErreurSysteme(erreur) : echec);
  return false;
}

void DefinirFenetreConfigAdminWindows(TypeFenetreConfigAdminWindows AFenetre) {
  FenetreConfigAdminWindows() = std::move(AFenetre);
}

// False until a function is given, and false again if an empty one is given.
bool EstDefiniFenetreConfigAdminWindows() { return bool(FenetreConfigAdminWindows()); }

void DefinirAssistantImportCertificat(TypeAssistantImportCertificat AAssistant) {
  AssistantImportCertificat() = std::move(AAssistant);
}

bool EstDefiniAssistantImportCertificat() { return bool(AssistantImportCertificat()); }

namespace {

namespace fs = std::filesystem;

// The store's files by name, with their last change.
std::map<std::string, fs::file_time_type> FichiersDuMagasin(const fs::path& ADossier) {
  // A folder that does not exist yet gives an empty map, so whatever the wizard then creates there
  // counts as new.
  std::map<std::string, fs::file_time_type> fichiers;
  std::error_code ec;
  for (fs::directory_iterator it(ADossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    // A link or another kind of entry is never followed.
    std::error_code ec2;
    const bool fichier = it->symlink_status(ec2).type() == fs::file_type::regular;
    // Anything but a regular file is listed with the minimum date. A link that was there before
    // therefore compares equal and is skipped, while a new one, or one that replaced a dated file,
    // goes on to the checks.
    fichiers[it->path().filename().string()] =
        fichier ? fs::last_write_time(it->path(), ec2) : fs::file_time_type::min();
  }
  return fichiers;
}

// A file new or changed since AAvant: a key 0600, a certificate 0640,
// never through a link; read back to be sure.
void RestreindreFichiersMagasin(const fs::path& ADossier, const std::map<std::string, fs::file_time_type>& AAvant) {
  for (const auto& [nom, date] : FichiersDuMagasin(ADossier)) {
    const auto avant = AAvant.find(nom);
    // Files the import did not touch keep the rights they had.
    if (avant != AAvant.end() && avant->second == date) continue;
    const fs::path chemin = ADossier / nom;
    const std::string extension = chemin.extension().string();
    const bool cle = extension == ".key";
    // Other extensions are left as they are. The private key is recognised by its extension alone,
    // not by its content.
    if (!cle && extension != ".pem" && extension != ".crt" && extension != ".cer" && extension != ".der") continue;
    const mode_t attendu = cle ? 0600 : 0640;
    const auto echec = [&] { throw Exception(Format(Res(RS_DroitsFichierCertificat_S), {U(chemin.string())})); };
    struct stat etat {};
    // chmod follows links, so the entry must be seen to be a regular file before its rights are
    // changed.
    if (::lstat(chemin.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) echec();
    if (::chmod(chemin.c_str(), attendu) != 0) echec();
    // A file system may accept chmod without applying it, so the result is read again. The mask
    // 07777 includes the setuid, setgid and sticky bits: a key left at 04600 fails against 0600.
    if (::lstat(chemin.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode) || (etat.st_mode & 07777) != attendu) echec();
  }
}

} // namespace

bool ImporterCertificatsMachine(const String& ATitre) {
  const TypeAssistantImportCertificat& assistant = AssistantImportCertificat();
  // Tested before the store is read, so a missing wizard gives its own message rather than the
  // library's error for calling an empty function.
  if (!assistant) throw Exception(Res(RS_AssistantImportCertificatAbsent));
  const fs::path dossier = fs::path(U8(RacineMagasinsCertificats(true))) / "MY";
  // Must be taken before the wizard runs: it is what tells the new and changed files from the old
  // ones.
  const std::map<std::string, fs::file_time_type> avant = FichiersDuMagasin(dossier);
  // What the wizard wrote before it failed is restricted too.
  bool importe = false;
  try {
    importe = assistant(ATitre, u"MY", true);
  } catch (...) {
    // If restricting fails here, its exception replaces the wizard's; otherwise the wizard's own
    // goes on to the caller.
    RestreindreFichiersMagasin(dossier, avant);
    throw;
  }
  // Done after a cancel as well, since the wizard may have written files before its user gave up.
  RestreindreFichiersMagasin(dossier, avant);
  return importe;
}

// --- TApplicationModeCourtConsole ----------------------------------------------------------------

void TApplicationModeCourtConsole::Echouer(const String& AMessage) {
  // Nothing sets the status back to 0, so one failure marks the whole run. An empty message sets
  // it without printing.
  FCodeSortie = 1;
  if (!AMessage.empty()) std::fprintf(stderr, "%s\n", U8(AMessage).c_str());
}

void TApplicationModeCourtConsole::SignalerEchecInitialisation(StringView AClasse, const String& AMessage) {
  // The status and the error line come before the inherited handling, so they do not depend on how
  // that ends.
  Echouer(AMessage);
  TApplicationQuorlinVcl::SignalerEchecInitialisation(AClasse, AMessage);
}

void TApplicationModeCourtConsole::SignalerEchecExecution(StringView AClasse, const String& AMessage) {
  Echouer(AMessage);
  TApplicationQuorlinVcl::SignalerEchecExecution(AClasse, AMessage);
}

// The scaling variable is set before the application object is made, because Qt reads it at that
// moment. The font and the three extensions then need an initialised application, so the order
// here matters.
void TApplicationModeCourtConsole::EnregistrerBoites() {
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // An application that already exists is reused, and initialised only if it has not been.
  if (!Application) Nouveau<TApplication>(nullptr);
  if (!Application->Initialisee()) Application->Initialize();
  // The pictograms of the windows these modes show (the host
  // configuration's buttons) are characters of this font.
  ChargerPoliceQuorFont();
  TRef<IGestionSkin> skin(Nouveau<TGestionSkin>(nullptr));
  AjouterExtension(IGestionSkin::IID, skin.Get());
  TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(Nouveau<TGestionMessageSimpleSkin>(1)));
  AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());
  TRef<IGestionCacheImages> cache(Nouveau<TGestionCacheImages>(0, false));
  AjouterExtension(IGestionCacheImages::IID, cache.Get());
  FBoitesEnregistrees = true;
}

void TApplicationModeCourtConsole::Finaliser() {
  // The flag lets a mode that registered no boxes come through here, and a second call remove
  // nothing. The extensions go in the reverse of their registration, before the inherited
  // clean-up.
  if (FBoitesEnregistrees) {
    SupprimerExtension(IGestionCacheImages::IID);
    SupprimerExtension(IPileGestionMessageSimple::IID);
    SupprimerExtension(IGestionSkin::IID);
    FBoitesEnregistrees = false;
  }
  TApplicationQuorlinVcl::Finaliser();
}

// --- TApplicationImportCertificat ----------------------------------------------------------------

TApplicationImportCertificat::TApplicationImportCertificat(IInformationApplication* AInformation)
    : TApplicationModeCourtConsole(AInformation, nullptr, false) {}

void TApplicationImportCertificat::Initialiser() {
  TApplicationModeCourtConsole::Initialiser();
  EnregistrerBoites();
}

void TApplicationImportCertificat::Demarrer() {
  TApplicationModeCourtConsole::Demarrer();
  // For a user who is not an administrator the mode does nothing and ends with status 0.
  if (EstMembreAdministrateurs()) {
    // The missing wizard is told on the standard error alone, whereas a failed import below is
    // also shown to the user.
    if (!AssistantImportCertificat()) {
      Echouer(Res(RS_AssistantImportCertificatAbsent));
    } else {
      // A store that does not open, a file that does not import or keeps
      // wider rights: told, and the run failed.
      try {
        // The result is not used: a cancelled import ends with status 0, like a finished one.
        ImporterCertificatsMachine(Res(RS_TitreImportCertificats));
      } catch (const Exception& e) {
        Echouer(e.Message());
        AfficherMessageErreur(e.Message());
      }
    }
  }
  Boucle().Quitter();
}

// --- TApplicationInstallationAdminADistance ------------------------------------------------------

TApplicationInstallationAdminADistance::TApplicationInstallationAdminADistance(IInformationApplication* AInformation)
    : TApplicationModeCourtConsole(AInformation, nullptr, false) {}

void TApplicationInstallationAdminADistance::Demarrer() {
  TApplicationModeCourtConsole::Demarrer();
  TRef<IPersistanceParametresApplicatif> parametres(TPersistanceParametresApplicatif::CreatePourApplication(
      InformationApplication().Get(), DossierSpecial().Get(), nullptr));
  // No entry changes here: no deferred work, no port to refuse.
  TRef<TListeServeursAdministresADistance> liste(
      Nouveau<TListeServeursAdministresADistance>(parametres.Get(), nullptr, std::vector<uint16_t>{}));
  // -Desactiver undoes it: the console of this machine's controllers again.
  const bool activer = !TLigneDeCommande::ParametrePresent(u"Desactiver");
  // Worked out before SetActif, which would make the two values equal. A state that is in force
  // but not stored counts as a change: with GetActif true, ActifEnregistre false and activation
  // asked, the message says activated, not already activated.
  const bool change = liste->GetActif() != activer || !liste->ActifEnregistre();
  try {
    // The line is printed after this call, so a failure to save never announces a success. This
    // mode registers no boxes, and both outcomes go to the standard error.
    liste->SetActif(activer);
    // What changed, and how to undo it, in one line.
    std::fprintf(stderr, "%s\n",
                 U8(Res(activer ? (change ? RS_AdminADistanceActivee : RS_AdminADistanceDejaActivee)
                                : (change ? RS_AdminADistanceDesactivee : RS_AdminADistanceDejaDesactivee)))
                     .c_str());
  } catch (const Exception& e) {
    Echouer(e.Message());
  }
  Boucle().Quitter();
}

// --- TApplicationConfigAdminWindows --------------------------------------------------------------

TApplicationConfigAdminWindows::TApplicationConfigAdminWindows(IInformationApplication* AInformation,
                                                               const String& AParam)
    : TApplicationModeCourtConsole(AInformation, nullptr, false), FParamStr(AParam) {}

void TApplicationConfigAdminWindows::LireParametres() {
  if (!FParamStr.empty()) {
    // Whatever part of the text fails to read, the caller is told the same.
    try {
      // Reading and checking share one handler, so the caller cannot tell a malformed text from a
      // refused one.
      FParam = TexteVersParamConfigAdminWindows(FParamStr);
      // This mode is what pkexec runs: nothing outside the product's own.
      VerifierParamConfigAdminWindowsEleve(FParam);
    } catch (const Exception&) {
      throw Exception(Res(RS_ParametreIncorrect));
    }
    return;
  }
  // Reached when CONFIG_ADMIN_WINDOWS comes without a second word: FParam starts from its
  // defaults, with both pages and the title set here.
  FParam = TypeParamConfigAdminWindows();
  FParam.Affichages = {TypeAffichageConfigAdminWindows::cawServeurHttp, TypeAffichageConfigAdminWindows::cawServices};
  FParam.Titre = Res(RS_TitreConfigAdminWindows);
}

void TApplicationConfigAdminWindows::Initialiser() {
  TApplicationModeCourtConsole::Initialiser();
  // The boxes come first so that a failure in the steps below can be shown in one.
  EnregistrerBoites();
  // The window's pages reach the update service over HTTP.
  TRef<ISessionsClientsHttp> sessions =
      CreerSessionsClientsHttpConsole(InformationApplication().Get(), DossierSpecial().Get());
  AjouterExtension(ISessionsClientsHttp::IID, sessions.Get());
  FSessionsEnregistrees = true;
  // A text that does not read ends the mode, its message in the box.
  LireParametres();
}

void TApplicationConfigAdminWindows::Finaliser() {
  // Initialisation may have stopped before the sessions were registered, hence the flag. They are
  // withdrawn before the boxes, which were registered first.
  if (FSessionsEnregistrees) SupprimerExtension(ISessionsClientsHttp::IID);
  FSessionsEnregistrees = false;
  TApplicationModeCourtConsole::Finaliser();
}

void TApplicationConfigAdminWindows::Demarrer() {
  TApplicationModeCourtConsole::Demarrer();
  const TypeFenetreConfigAdminWindows& fenetre = FenetreConfigAdminWindows();
  // Without a window nothing would ever end the loop, so the mode fails with status 1 and quits at
  // once. With one, a false result means it is already finished and the loop is left too.
  if (!fenetre) {
    Echouer(Res(RS_FenetreConfigAdminWindowsAbsente));
    Boucle().Quitter();
    return;
  }
  // The window that stays ends the mode when it closes.
  if (!fenetre(FParam)) Boucle().Quitter();
}

} // namespace Quorlin
