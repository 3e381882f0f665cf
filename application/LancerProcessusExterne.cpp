/*
 * Starts other programs and, where asked, waits for their end and turns it into an answer or an
 * error text. The waiting functions share AttendreFinProcessus, which either blocks the thread or
 * hands a TConditionAttenteFinProcessus to the application's wait, while a watch on the process
 * wakes that wait early. Outputs that must be read back go through a TSortiesAnonymes, read once
 * the program has ended. A refused start raises one common exception or comes back as a result,
 * depending on the function and its flags.
 */
#include "application/LancerProcessusExterne.h"

#include "common/foundation/UtilitairesHote.h"
#include "foundation/ExceptionSysteme.h"
#include "foundation/FinDePortee.h"
#include "foundation/I_Attente.h"
#include "platform/boucle/Boucle.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/processus/Processus.h"
#include "platform/rtl/Format.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>

namespace Quorlin {

namespace {

[[noreturn]] void LancementRefuse(const String& AFichier, int32_t ACode) {
  throw Exception(Res(RS_ImpossibleDeLancer_SDS), {AFichier, ACode, TexteErreurSysteme(static_cast<uint32_t>(ACode))});
}

bool AttendreFinProcessus(TProcessusEnfant& processus, uint32_t& ACodeSortie, IAttente* AAttente, int32_t ADelaiMs);

} // namespace

bool LancerProcessusExterne(const String& AFichier, const std::vector<String>& AParametres, const String& AJournal,
                            bool ALeverErreur) {
  const int32_t code = DemarrerProgrammeDetache(AFichier, AParametres, AJournal);
  if (code == 0) return true;
  if (ALeverErreur) LancementRefuse(AFichier, code);
  return false;
}

void LancerProgrammeIndependant(const String& AFichier, const std::vector<String>& AParametres,
                                const String& AFichierSecours, int32_t& APid, String& AOu) {
  // Only the last path component names the journal stream: "/opt/outils/serveur" logs as
  // "serveur".
  const String nom = U(std::filesystem::path(U8(AFichier)).filename().string());
  int sorties = OuvrirFluxJournalSysteme(nom);
  if (sorties >= 0) {
    AOu = Format(Res(RS_SortieDansLeJournal_S), {nom});
  } else {
    std::error_code erreur;
    // A failure to make the folder does not raise here: the open below then fails, and its errno
    // goes into the refusal.
    std::filesystem::create_directories(std::filesystem::path(U8(AFichierSecours)).parent_path(), erreur);
    sorties = ::open(U8(AFichierSecours).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    if (sorties < 0) LancementRefuse(AFichier, errno);
    AOu = AFichierSecours;
  }
  pid_t pid = 0;
  const int32_t code = DemarrerProgrammeIndependant(AFichier, AParametres, sorties, pid);
  ::close(sorties);
  // Checked after this program's own copy of the output descriptor is closed, so a refused start
  // leaves none open. APid is written on success only, AOu before the start.
  if (code != 0) LancementRefuse(AFichier, code);
  APid = int32_t(pid);
}

// The members are initialised in the order of their declaration, so FHorloge is set before it is
// called for the deadline. The largest int64_t stands for no deadline.
TConditionAttenteFinProcessus::TConditionAttenteFinProcessus(TProcessusEnfant& AProcessus, int32_t ADelaiMs,
                                                             TypeHorlogeTicks AHorloge)
    : FProcessus(AProcessus), FHorloge(AHorloge ? AHorloge : &TickCountMs),
      FEcheance(ADelaiMs > 0 ? FHorloge() + ADelaiMs : std::numeric_limits<int64_t>::max()) {}

// The process is asked first, so an exit status already available wins over a stop or a passed
// deadline. The deadline must be exceeded: 5000 ms counted from tick 1000 give 6000, and the
// program is killed from tick 6001 on.
bool TConditionAttenteFinProcessus::EstRemplie(bool AArretApplication, bool) {
  if (FTermine) return true;
  uint32_t code = 0;
  if (FProcessus.Termine(code)) {
    FCodeSortie = code;
    FTermine = true;
  } else if (AArretApplication) {
    // The exit code stays 0 in this case: callers must look at Abandonne before they use
    // CodeSortie.
    FAbandonne = true;
    FTermine = true;
    FProcessus.Tuer();
  } else if (FEcheance != std::numeric_limits<int64_t>::max() && FHorloge() > FEcheance) {
    FDelaiDepasse = true;
    FCodeSortie = KCodeSortieDelaiDepasse;
    FTermine = true;
    FProcessus.Tuer();
  }
  return FTermine;
}

TypeResultatAttenteFinProcessus TConditionAttenteFinProcessus::GetResultat() {
  return {FCodeSortie, FDelaiDepasse, FAbandonne};
}

bool LancerProcessusEtAttendreFin(const String& AFichier, const std::vector<String>& AParametres,
                                  uint32_t& ACodeSortie, IAttente* AAttente, int32_t ADelaiMs, bool ALeverErreur,
                                  bool AEleve) {
  // Cleared before the start, so that a refusal answered with False leaves 0 and not the caller's
  // old value.
  ACodeSortie = 0;
  TProcessusEnfant processus;
  std::vector<String> parametres;
  // pkexec takes the program to run as its first argument, ahead of that program's own parameters.
  if (AEleve) parametres.push_back(AFichier);
  parametres.insert(parametres.end(), AParametres.begin(), AParametres.end());
  const int32_t code = processus.Demarrer(AEleve ? String(u"pkexec") : AFichier, parametres);
  if (code != 0) {
    if (ALeverErreur) LancementRefuse(AFichier, code);
    return false;
  }
  return AttendreFinProcessus(processus, ACodeSortie, AAttente, ADelaiMs);
}

namespace {

// An unnamed file of our own in the temporary folder, where a program's
// outputs go, read back once it ended.  -1 when none could be made.
class TSortiesAnonymes {
public:
  TSortiesAnonymes() {
    std::error_code erreur;
    const std::filesystem::path dossier = std::filesystem::temp_directory_path(erreur);
    // O_TMPFILE gives a file without a directory entry, which disappears with its last descriptor,
    // even if this process is killed. A file system that does not support it makes the open fail,
    // hence -1.
    FDescripteur = erreur ? -1 : ::open(dossier.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  ~TSortiesAnonymes() {
    if (FDescripteur >= 0) ::close(FDescripteur);
  }
  // A copy would close the same descriptor twice.
  TSortiesAnonymes(const TSortiesAnonymes&) = delete;
  TSortiesAnonymes& operator=(const TSortiesAnonymes&) = delete;
  int Descripteur() const { return FDescripteur; }
  // What was written there (its first 64 KiB), trimmed.
  String Lire() const {
    std::string texte;
    char tampon[4096];
    // The rewind is needed because a program writing through an inherited descriptor moves the
    // offset shared with this one.
    if (FDescripteur < 0 || ::lseek(FDescripteur, 0, SEEK_SET) < 0) return String();
    // The size is tested after each read: 16 full reads of 4096 bytes make 65536, and a 17th is
    // dropped.
    for (ssize_t n; (n = ::read(FDescripteur, tampon, sizeof tampon)) > 0 && texte.size() < 65536;)
      texte.append(tampon, size_t(n));
    return Trim(Utf8VersChaine(texte));
  }

private:
  int FDescripteur = -1;
};

} // namespace

bool ExecuterEnTantQueRoot(const String& AFichier, const std::vector<String>& AParametres, IAttente* AAttente,
                           String& AErreur) {
  AErreur.clear();
  const bool root = geteuid() == 0;
  // The outputs read back for the box.
  const TSortiesAnonymes sorties;
  std::vector<String> parametres;
  if (!root) parametres.push_back(AFichier);
  parametres.insert(parametres.end(), AParametres.begin(), AParametres.end());
  TProcessusEnfant processus;
  const int32_t code = processus.Demarrer(root ? AFichier : String(u"pkexec"), parametres, sorties.Descripteur());
  if (code != 0) {
    // ENOENT means a missing polkit only when pkexec was the program started; for root it concerns
    // AFichier itself.
    AErreur = !root && code == ENOENT
                  ? Res(RS_PolkitAbsent)
                  : Format(Res(RS_ImpossibleDeLancer_SDS),
                           {root ? AFichier : String(u"pkexec"), code, TexteErreurSysteme(static_cast<uint32_t>(code))});
    return false;
  }
  uint32_t sortie = 0;
  // The 0 means no deadline. If the application stops during the wait, its exception leaves from
  // here, with AErreur still empty.
  const bool fini = AttendreFinProcessus(processus, sortie, AAttente, 0);
  if (fini && sortie == 0) return true;
  // The statuses 126 and 127 are read as pkexec's only when it was used, and before any search for
  // a failure sentence; a root run may return them for reasons of its own.
  const String texte = sorties.Lire();
  // pkexec's own refusals: the password not given or not accepted, no agent to ask it.
  if (!root && (sortie == 126 || sortie == 127))
    AErreur = Format(Res(RS_ElevationRefusee_S), {texte});
  else if (const String message = MessageEchecExecution(texte); !message.empty())
    AErreur = message;
  else
    AErreur = Format(Res(RS_EchecProgramme_DS), {int32_t(sortie), texte});
  return false;
}

// Answers from the first line that starts with "Échec" and holds "- [" followed later by "] ":
// "Échec - [EDisque] Disque plein" gives "Disque plein". Other lines are passed over.
String MessageEchecExecution(const String& ASortie) {
  // "Échec - [EClasse] message", "Échec à l'initialisation - [EClasse] message"…
  for (size_t debut = 0; debut < ASortie.size();) {
    size_t fin = ASortie.find(u'\n', debut);
    // The last line may have no line feed; it then runs to the end of the text.
    if (fin == String::npos) fin = ASortie.size();
    const StringView ligne(ASortie.data() + debut, fin - debut);
    const size_t crochet = ligne.find(u"- [");
    const size_t ferme = crochet == StringView::npos ? StringView::npos : ligne.find(u"] ", crochet);
    if (ligne.substr(0, 5) == u"Échec" && ferme != StringView::npos) return Trim(String(ligne.substr(ferme + 2)));
    debut = fin + 1;
  }
  return String();
}

namespace {

bool AttendreFinProcessus(TProcessusEnfant& processus, uint32_t& ACodeSortie, IAttente* AAttente, int32_t ADelaiMs) {
  void* fenetres = AAttente ? AAttente->DesactiverFenetres() : nullptr;
  // Runs on every way out, including the exception raised when the application stops, so the
  // windows do not stay disabled.
  TFinDePortee reactiver([AAttente, fenetres] {
    if (fenetres) AAttente->ReactiverFenetres(fenetres);
  });
  if (!AAttente) {
    if (processus.AttendreFin(ADelaiMs > 0 ? ADelaiMs : -1, ACodeSortie)) return true;
    processus.Tuer();
    ACodeSortie = KCodeSortieDelaiDepasse;
    return false;
  }

  // The condition keeps a reference to processus, which must therefore outlive the wait.
  TRef<TConditionAttenteFinProcessus> condition(Nouveau<TConditionAttenteFinProcessus>(processus, ADelaiMs));
  // The end of the program wakes the wait at once; the deadline is looked
  // at no later than it falls.
  TBoucle& boucle = TBoucle::DuThread();
  TBoucle::TIdentifiant veille = 0;
  if (processus.Pidfd() >= 0)
    veille = boucle.Surveiller(processus.Pidfd(), EPOLLIN, [&boucle, &veille, AAttente](uint32_t) {
      // The watch serves once: a pidfd stays readable after the process has ended and would keep
      // firing. Zeroing veille tells the guard below that nothing is left to cancel.
      boucle.CesserSurveillance(veille);
      veille = 0;
      AAttente->Reveiller();
    });
  // Declared after veille, so it is destroyed first and the callback cannot outlive the variables
  // it refers to.
  TFinDePortee cesser([&boucle, &veille] {
    if (veille) boucle.CesserSurveillance(veille);
  });
  // The interval also covers a process without a pidfd, whose end is then found by polling. A
  // delay of 300 ms gives 300, one of 5000 gives 1000.
  AAttente->Attendre(condition.Get(), ADelaiMs > 0 ? std::min(ADelaiMs, 1000) : 1000);
  const TypeResultatAttenteFinProcessus resultat = condition->GetResultat();
  if (resultat.Abandonne) throw CreerExceptionArretApplication();
  ACodeSortie = resultat.CodeSortie;
  return !resultat.DelaiDepasse;
}

} // namespace

void OuvrirDansExplorateur(const String& AChemin) {
  namespace fs = std::filesystem;
  // The file manager shows a file's folder: there is no standard way to
  // have it select the file.
  String dossier = AChemin;
  // "/a/b.txt" becomes "/a/" and then "/a"; "/" stays as it is; a bare "b.txt" has no folder, ends
  // up empty and is refused below.
  if (!dossier.empty() && dossier.back() != u'/') {
    const size_t fin = dossier.rfind(u'/');
    dossier = fin == String::npos ? String() : dossier.substr(0, fin + 1);
  }
  while (dossier.size() > 1 && dossier.back() == u'/') dossier.pop_back();
  std::error_code erreur;
  if (dossier.empty() || !fs::is_directory(fs::path(ChaineVersUtf8(dossier)), erreur))
    LancementRefuse(AChemin, ENOENT);
  // xdg-open answers later, in a thread of its own: a desktop with no
  // application for folders is found out before.
  if (!OuvreurUrlDefini()) {
    const TSortiesAnonymes sorties;
    TProcessusEnfant requete;
    uint32_t code = 0;
    // The tests run in order and stop at the first failure; the output is read only after an exit
    // with 0. An empty answer counts as no file manager, since the query can succeed without
    // naming one.
    if (sorties.Descripteur() < 0 ||
        requete.Demarrer(u"xdg-mime", {u"query", u"default", u"inode/directory"}, sorties.Descripteur()) != 0 ||
        !requete.AttendreFin(10000, code) || code != 0 || sorties.Lire().empty())
      throw Exception(Res(RS_AucunGestionnaireFichiers_S), {dossier});
  }
  if (!OuvrirCheminLocal(dossier)) LancementRefuse(AChemin, EACCES);
}

} // namespace Quorlin
