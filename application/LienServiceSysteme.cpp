/*
 * Reports the program's life to systemd and turns stop signals into a stop request.
 * TSingletonServiceNTQuorlin owns the single TServiceNTQuorlin behind a global lock and forwards
 * calls to it. Once the manager has accepted the first message, a control thread reads the
 * signals, and a second thread extends the stop timeout while the stop goes on. FVerrou guards the
 * reported state and FVerrouProgression the second thread; the reports are skipped until the link
 * is bound, and finalisation ends both threads.
 */
#include "application/LienServiceSysteme.h"

#include "foundation/OptionsLibrairies.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "platform/boucle/SignauxDescripteur.h"
#include "platform/systemd/NotificationSystemd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace Quorlin {

namespace {

// Bounds the extensions: a stop that hangs ceases to prolong itself after this, and the manager's
// own timeout applies again.
constexpr int64_t KLienServiceDureeMaxProgressionMs = 200000;

// Guards the pointer below and is held during forwarded calls, so it is taken before the link's
// own FVerrou.
std::mutex GLienServiceVerrou;
// Freed by the finaliser only (no exit-time destructor that could run first).
TServiceNTQuorlin* GLienService = nullptr;
// Kept outside the link, so that the exit status can still be read after the link has been freed.
std::atomic<TypeRaisonArretServiceNT> GLienServiceRaison{TypeRaisonArretServiceNT::RA_NonSpecifiee};
std::atomic<void (*)(int)> GLienServiceObservateurSignal{nullptr};

// The start test file: sections of key=value lines.
using TLienServiceIni = std::map<std::string, std::map<std::string, std::string>>;

// Changes ASCII letters only, whatever the locale; the bytes of accented UTF-8 characters pass
// unchanged.
std::string LienServiceMinuscules(std::string ATexte) {
  for (char& c : ATexte)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ATexte;
}

// The carriage return is in the set, so a file with CRLF line ends reads like one with line feeds.
std::string LienServiceSansEspaces(const std::string& ATexte) {
  const size_t debut = ATexte.find_first_not_of(" \t\r\n");
  if (debut == std::string::npos) return {};
  return ATexte.substr(debut, ATexte.find_last_not_of(" \t\r\n") - debut + 1);
}

// Section and key names are stored in lower case, so lookups ignore case. A repeated key keeps its
// last value, keys ahead of any section go under an empty name, and a file that cannot be opened
// gives an empty map.
TLienServiceIni LienServiceLireIni(const std::string& AChemin) {
  TLienServiceIni ini;
  std::ifstream f(AChemin);
  std::string ligne, section;
  bool premiere = true;
  while (std::getline(f, ligne)) {
    // Removes a UTF-8 byte order mark, which would otherwise hide a section header on the first
    // line.
    if (premiere && ligne.rfind("\xEF\xBB\xBF", 0) == 0) ligne.erase(0, 3);
    premiere = false;
    ligne = LienServiceSansEspaces(ligne);
    if (ligne.empty() || ligne[0] == ';') continue;
    if (ligne.front() == '[' && ligne.back() == ']') {
      section = LienServiceMinuscules(ligne.substr(1, ligne.size() - 2));
      continue;
    }
    // Splits at the first "=" only: "Cle = a=b" stores "a=b" under "cle".
    const size_t egal = ligne.find('=');
    if (egal == std::string::npos) continue;
    ini[section][LienServiceMinuscules(LienServiceSansEspaces(ligne.substr(0, egal)))] =
        LienServiceSansEspaces(ligne.substr(egal + 1));
  }
  return ini;
}

// An absent section and an absent key both answer an empty text, which callers treat as not set.
std::string LienServiceValeur(const TLienServiceIni& AIni, const char* ASection, const char* ACle) {
  auto s = AIni.find(LienServiceMinuscules(ASection));
  if (s == AIni.end()) return {};
  auto v = s->second.find(LienServiceMinuscules(ACle));
  return v == s->second.end() ? std::string() : v->second;
}

// True for "true" in any case or text starting with a non-zero number: "1" and "-1" are true; "0",
// "yes" and an empty text are false.
bool LienServiceBooleen(const std::string& AValeur) {
  if (LienServiceMinuscules(AValeur) == "true") return true;
  char* fin = nullptr;
  const long n = std::strtol(AValeur.c_str(), &fin, 10);
  return fin != AValeur.c_str() && n != 0;
}

// The program's name with ".TestServiceWindows" in place of its extension.
std::string LienServiceFichierTest() {
  String programme = TPath::FichierProgramme();
  const size_t barre = programme.rfind(u'/');
  const size_t point = programme.rfind(u'.');
  // A dot counts only after the last slash: "/opt/app.d/prog" keeps its whole path, while
  // "/opt/app/prog.bin" loses ".bin".
  if (point != String::npos && (barre == String::npos || point > barre)) programme.erase(point);
  return U8(programme + u".TestServiceWindows");
}

// Does nothing unless the test file exists beside the program. The delay comes before the
// exception, so both can be asked for in one section.
void LienServiceCrochetTest(bool AApres) {
  const std::string chemin = LienServiceFichierTest();
  if (access(chemin.c_str(), F_OK) != 0) return;
  const TLienServiceIni ini = LienServiceLireIni(chemin);
  const char* section = AApres ? "ApresDemarrage" : "AvantDemarrage";
  const long sommeil = std::strtol(LienServiceValeur(ini, section, "TempsSleep").c_str(), nullptr, 10);
  if (sommeil > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sommeil));
  if (LienServiceBooleen(LienServiceValeur(ini, section, "DeclencherException")))
    throw Exception(u"GestionTestsLancementServiceWindows");
  if (!AApres) return;
  const int64_t raison =
      InfoType<TypeRaisonArretServiceNT>().ValeurDuNom(U(LienServiceValeur(ini, section, "RaisonArret")));
  // A negative value means no usable reason. The reason is recorded before the exception, so that
  // StatutSortie can already answer it.
  if (raison >= 0) {
    TSingletonServiceNTQuorlin::SignalerRaisonArret(static_cast<TypeRaisonArretServiceNT>(raison));
    throw Exception(String());
  }
}

} // namespace

bool LigneDeCommandeModeService() {
  for (int32_t i = 1; i <= TLigneDeCommande::ParamCount(); ++i) {
    const String p = TLigneDeCommande::ParamStr(i);
    // Exactly four characters are needed: "-svc" and "/SVC" match, "--svc" does not.
    if (p.size() == 4 && (p[0] == u'-' || p[0] == u'/') && LienServiceMinuscules(U8(p.substr(1))) == "svc")
      return true;
  }
  return false;
}

TServiceNTQuorlin::TServiceNTQuorlin(IParametresServicesNT* AParametresServiceNT, uint32_t AEstimationTempsArret)
    : FEstLance(LigneDeCommandeModeService()), FEstimationTempsArret(AEstimationTempsArret),
      FParametresServiceNT(AParametresServiceNT) {}

// The eventfd wakes the control thread from its endless poll. It is closed only after the join,
// while no thread can still be polling it.
TServiceNTQuorlin::~TServiceNTQuorlin() {
  ArreterProgression();
  if (FControle.joinable()) {
    const uint64_t un = 1;
    [[maybe_unused]] ssize_t r = write(FFinControle, &un, sizeof un);
    FControle.join();
  }
  if (FFinControle >= 0) close(FFinControle);
}

bool TServiceNTQuorlin::Envoyer(const String& AMessage) { return NotifierGestionnaireServices(AMessage); }

bool TServiceNTQuorlin::EstLie() const {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FLie;
}

void TServiceNTQuorlin::Demarrer() {
  // Started by hand: nobody listens.
  if (!std::getenv("NOTIFY_SOCKET")) return;
  if (!Envoyer(u"STATUS=" + Res(RS_ServiceDemarrage))) throw Exception(Res(RS_ErreurInitialisationService));
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // Set only after the manager accepted the message; the status methods do nothing while it is
    // false.
    FLie = true;
    FEtat = KEtatServiceDemarrage;
  }
  // Blocked here, before the control thread starts, so that it inherits the
  // mask and no other thread takes the signals.
  FSignaux = std::make_unique<TSignauxDescripteur>(std::vector<int>{SIGTERM, SIGINT});
  FFinControle = eventfd(0, EFD_CLOEXEC);
  if (FFinControle < 0) throw Exception(Res(RS_ErreurInitialisationService));
  FControle = std::thread([this] { ExecuterControle(); });
}

void TServiceNTQuorlin::ExecuterControle() {
  pollfd attentes[2] = {{FSignaux->Descripteur(), POLLIN, 0}, {FFinControle, POLLIN, 0}};
  for (;;) {
    if (poll(attentes, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The end request is looked at before the signals, so destruction does not start handling a
    // stop still waiting.
    if (attentes[1].revents) return;
    while (const int signal = FSignaux->Lire()) {
      // Loaded once into a local, so the pointer tested is the one called even if it is replaced
      // meanwhile.
      if (void (*observateur)(int) = GLienServiceObservateurSignal.load()) observateur(signal);
      TraiterDemandeArret();
    }
  }
}

// A second signal reports nothing new, since the state is already stopping, but it asks the
// application to stop again.
void TServiceNTQuorlin::TraiterDemandeArret() {
  SetStatutArretEnCours(FEstimationTempsArret);
  TRef<IParametresServicesNT> parametres;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    // The reference is copied under the lock and called outside it: the application may then call
    // back into the link, whose mutex is not recursive, and a concurrent reset cannot release the
    // object during the call.
    parametres = FParametresServiceNT;
  }
  if (parametres) parametres->SignalerDemandeArret();
}

void TServiceNTQuorlin::SetStatutDemarre() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  // A start that completes after a stop has begun must not announce readiness or move the state
  // back.
  if (!FLie || FEtat == KEtatServiceArrete || FEtat == KEtatServiceArret) return;
  FEtat = KEtatServiceLance;
  Envoyer(u"READY=1\nSTATUS=" + Res(RS_ServiceDemarre));
}

void TServiceNTQuorlin::SetStatutArretEnCours(uint32_t AAttenteMs) {
  if (AAttenteMs == 0) AAttenteMs = FEstimationTempsArret;
  // Milliseconds become microseconds: 30000 gives 30000000. The product is made in 64 bits because
  // 32 would overflow from 4294968 ms on.
  const String prolongation = u"EXTEND_TIMEOUT_USEC=" + U(std::to_string(uint64_t(AAttenteMs) * 1000));
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    if (!FLie || FEtat == KEtatServiceArrete || FEtat == KEtatServiceArret) return;
    FEtat = KEtatServiceArret;
    Envoyer(u"STOPPING=1\nSTATUS=" + Res(RS_ServiceArretEnCours) + u"\n" + prolongation);
  }
  // Leaves FProgression without a running thread, as assigning to a joinable std::thread would end
  // the program. It also raises the end flag, which must be lowered again before the new thread
  // tests it.
  ArreterProgression();
  std::lock_guard<std::mutex> verrou(FVerrouProgression);
  FProgressionArretee = false;
  FProgression = std::thread([this, prolongation] {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(KLienServiceDureeMaxProgressionMs);
    std::unique_lock<std::mutex> attente(FVerrouProgression);
    for (;;) {
      // Sleeps one second at a time but leaves at once when ArreterProgression raises the flag;
      // the predicate also covers a flag raised before the wait began.
      if (FFinProgression.wait_for(attente, std::chrono::seconds(1), [this] { return FProgressionArretee; })) return;
      if (std::chrono::steady_clock::now() > limite) return;
      // A manager that no longer listens ends the reporting.
      if (!Envoyer(prolongation)) return;
    }
  });
}

void TServiceNTQuorlin::ArreterProgression() {
  std::thread progression;
  {
    std::lock_guard<std::mutex> verrou(FVerrouProgression);
    FProgressionArretee = true;
    // Moved out under the lock and joined without it: the thread must take that lock again to
    // leave its wait, so joining while holding it would deadlock.
    progression = std::move(FProgression);
  }
  FFinProgression.notify_all();
  if (progression.joinable()) progression.join();
}

void TServiceNTQuorlin::SetStatutArrete() {
  // Joined first, so no timeout extension can follow the final state.
  ArreterProgression();
  std::lock_guard<std::mutex> verrou(FVerrou);
  if (!FLie || FEtat == KEtatServiceArrete) return;
  FEtat = KEtatServiceArrete;
  // The exit status carries the reason; the status text names it.
  if (FRaisonArret != TypeRaisonArretServiceNT::RA_NonSpecifiee) SignalerRaisonArretService(FRaisonArret);
}

void TServiceNTQuorlin::SignalerRaisonArret(TypeRaisonArretServiceNT ARaison) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FRaisonArret = ARaison;
}

TypeRaisonArretServiceNT TServiceNTQuorlin::RaisonArret() const {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FRaisonArret;
}

void TServiceNTQuorlin::ResetParametresServiceNT() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FParametresServiceNT = nullptr;
}

void TSingletonServiceNTQuorlin::Demarrer(IParametresServicesNT* AParametresServiceNT, uint32_t AEstimationTempsArret) {
  LienServiceCrochetTest(false);
  auto lien = std::make_unique<TServiceNTQuorlin>(AParametresServiceNT, AEstimationTempsArret);
  TServiceNTQuorlin* l = lien.get();
  // Receives any previous link, which is destroyed when this function returns, after the global
  // lock has been released, because its destructor joins threads.
  std::unique_ptr<TServiceNTQuorlin> ancien;
  {
    std::lock_guard<std::mutex> verrou(GLienServiceVerrou);
    ancien.reset(std::exchange(GLienService, lien.release()));
  }
  // Registered before the link is started, so a start that raises still leaves a link the
  // finaliser can free.
  InscrireClasseFinalisable(&TSingletonServiceNTQuorlin::Finaliser, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  if (l->EstLance()) l->Demarrer();
  LienServiceCrochetTest(true);
}

// Expands to a lock and a test, so it has to be the whole body of a function. The lock lasts
// through the call, which keeps Finaliser from taking the link away in the middle.
#define QL_LIEN_SERVICE(Appel)                                   \
  std::lock_guard<std::mutex> verrou(GLienServiceVerrou);        \
  if (GLienService) GLienService->Appel

bool TSingletonServiceNTQuorlin::EstLance() {
  {
    std::lock_guard<std::mutex> verrou(GLienServiceVerrou);
    if (GLienService) return GLienService->EstLance();
  }
  return LigneDeCommandeModeService();
}

bool TSingletonServiceNTQuorlin::EstLie() {
  std::lock_guard<std::mutex> verrou(GLienServiceVerrou);
  return GLienService && GLienService->EstLie();
}

void TSingletonServiceNTQuorlin::SetStatutDemarre() { QL_LIEN_SERVICE(SetStatutDemarre()); }
void TSingletonServiceNTQuorlin::SetStatutArretEnCours(uint32_t AAttenteMs) {
  QL_LIEN_SERVICE(SetStatutArretEnCours(AAttenteMs));
}
void TSingletonServiceNTQuorlin::SignalerRaisonArret(TypeRaisonArretServiceNT ARaison) {
  // Recorded even when no link exists, so the exit status does not depend on one.
  GLienServiceRaison = ARaison;
  QL_LIEN_SERVICE(SignalerRaisonArret(ARaison));
}
void TSingletonServiceNTQuorlin::ResetParametresServiceNT() { QL_LIEN_SERVICE(ResetParametresServiceNT()); }

#undef QL_LIEN_SERVICE

int32_t TSingletonServiceNTQuorlin::StatutSortie() { return StatutSortieRaisonArret(GLienServiceRaison.load()); }

void TSingletonServiceNTQuorlin::DefinirObservateurSignalArret(void (*AObservateur)(int)) {
  GLienServiceObservateurSignal = AObservateur;
}

void TSingletonServiceNTQuorlin::Finaliser() {
  std::unique_ptr<TServiceNTQuorlin> lien;
  {
    std::lock_guard<std::mutex> verrou(GLienServiceVerrou);
    // Taken out under the lock, then handled outside it: later forwarded calls find no link and do
    // nothing, and they are not held up by the delay below.
    lien.reset(std::exchange(GLienService, nullptr));
  }
  if (!lien) return;
  if (OptionsLibrairies.TempsRalentissementArretServiceWindows > 0)
    std::this_thread::sleep_for(std::chrono::seconds(OptionsLibrairies.TempsRalentissementArretServiceWindows));
  // Comes after the optional delay, during which a stop already reported goes on extending its
  // timeout. The link is destroyed on return, which ends the control thread.
  lien->SetStatutArrete();
}

} // namespace Quorlin
