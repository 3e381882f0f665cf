#include "platform/ihm/Application.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Exception.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Quorlin {

TApplication* Application = nullptr;

namespace {

// What Qt says while its application connects to the display: kept until
// it is known whether it could.
std::vector<std::pair<QtMsgType, std::string>>& MessagesConnexion() {
  static std::vector<std::pair<QtMsgType, std::string>> m;
  return m;
}
QtMessageHandler GGestionnairePrecedent = nullptr;

// Without a display Qt ends the process itself (an abort, after lines of its
// own): the program says so in one line and ends with the status 1.
void SurMessageConnexion(QtMsgType AGenre, const QMessageLogContext& AContexte, const QString& AMessage) {
  if (AGenre != QtFatalMsg) {
    MessagesConnexion().emplace_back(AGenre, AMessage.toStdString());
    return;
  }
  const char* ecran = std::getenv("WAYLAND_DISPLAY");
  if (!ecran || !*ecran) ecran = std::getenv("DISPLAY");
  if (ecran && *ecran)
    std::fprintf(stderr, "Aucun écran graphique joignable (%s) : la console ne peut pas s'afficher.\n", ecran);
  else
    std::fprintf(stderr, "Aucun écran graphique (DISPLAY, WAYLAND_DISPLAY) : la console ne peut pas s'afficher.\n");
  std::fflush(stderr);
  (void)AContexte;
  std::_Exit(1);
}

std::vector<std::function<void()>>& ProceduresInitialisation() {
  static std::vector<std::function<void()>> p;
  return p;
}

} // namespace

struct TApplication::TAttente {
  std::function<bool()> Condition;
  TPointeurFaible<TComponent> Hote;
  bool AvecHote = false;
  QEventLoop* Boucle = nullptr;
  bool Finie = false;
  bool Resultat = false;
};

struct TApplication::TEtat {
  std::unique_ptr<QApplication> AppQt;
  // Receiver of the connections: they end with it.
  std::unique_ptr<QObject> Contexte;
  std::unique_ptr<QSocketNotifier> Notificateur;
  bool Initialisee = false;
};

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), F(std::make_unique<TEtat>()) {
  Application = this;
  if (!Screen) Nouveau<TScreen>(this);
}

TApplication::~TApplication() {
  // The forms go before the screen and the Qt application.
  for (int32_t i = ComponentCount() - 1; i >= 0; --i)
    if (i < ComponentCount() && dynamic_cast<TCustomForm*>(Components(i))) Components(i)->Free();
  F->Notificateur.reset();
  F->Contexte.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::AjouterProcedureInitialisation(std::function<void()> AProcedure) {
  ProceduresInitialisation().push_back(std::move(AProcedure));
}

void TApplication::SetMainForm(TCustomForm* A) { FFormePrincipale = A; }

bool TApplication::Initialisee() const { return F->Initialisee; }

void TApplication::Initialize() {
  if (F->Initialisee) return;
  if (!QCoreApplication::instance()) {
    // Our DPI model scales, not Qt's; and the Unix dispatcher reports
    // aboutToBlock only when nothing is left to do.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    static int argc = 1;
    static char nom[] = "quorlin";
    static char* argv[] = {nom, nullptr};
    GGestionnairePrecedent = qInstallMessageHandler(&SurMessageConnexion);
    F->AppQt = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(GGestionnairePrecedent);
    // Connected: what Qt said meanwhile goes its usual way.
    for (const auto& [genre, texte] : MessagesConnexion())
      qt_message_output(genre, QMessageLogContext(), QString::fromStdString(texte));
    MessagesConnexion().clear();
  }
  F->Contexte = std::make_unique<QObject>();
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, F->Contexte.get(),
                   [this] { Inactivite(); });
  // The main TBoucle: its descriptor is readable whenever it has work.
  TBoucle& boucle = TBoucle::DuThread();
  F->Notificateur = std::make_unique<QSocketNotifier>(boucle.Descripteur(), QSocketNotifier::Read);
  QObject::connect(F->Notificateur.get(), &QSocketNotifier::activated, F->Contexte.get(), [this] {
    TBoucle& b = TBoucle::DuThread();
    // An action that raises leaves the ones after it queued: they run at once.
    for (bool encore = true; encore;) {
      encore = false;
      try {
        b.Traiter(0);
      } catch (const std::exception& e) {
        HandleException(this, e);
        encore = true;
      } catch (...) {
        HandleException(this);
        encore = true;
      }
    }
    if (b.QuitterDemande()) Terminate();
  });
#ifndef QT_NO_SESSIONMANAGER
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, F->Contexte.get(), [this](QSessionManager& AGestion) {
    try {
      if (OnFinSessionDemandee && !OnFinSessionDemandee()) AGestion.cancel();
    } catch (...) {
      HandleException(this);
    }
  });
#endif
  F->Initialisee = true;
  if (Screen) SetPixelsParPouceEcran(Screen->PixelsPerInch());
  for (const auto& p : ProceduresInitialisation()) p();
}

void TApplication::Run() {
  if (!F->Initialisee) Initialize();
  if (TCustomForm* f = MainForm()) f->Show();
  if (!FTermine) QApplication::exec();
}

void TApplication::Terminate() {
  FTermine = true;
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents(QEventLoop::ProcessEventsFlags(DrapeauxAttente()));
}

void TApplication::Reveiller() {
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

bool TApplication::AttendreQue(const std::function<bool()>& ACondition, TComponent* AHote) {
  if (!F->Initialisee) throw EInvalidOperation(u"L'application n'est pas initialisée");
  if (FTermine) return false;
  TPointeurFaible<TComponent> hote(AHote);
  if (AHote && (!hote || AHote->ComponentState().Contient(csDestroying))) return false;
  if (ACondition()) return true;
  QEventLoop boucle;
  TAttente attente;
  attente.Condition = ACondition;
  attente.Hote = hote;
  attente.AvecHote = AHote != nullptr;
  attente.Boucle = &boucle;
  FAttentes.push_back(&attente);
  struct TRetrait {
    std::vector<TAttente*>& Liste;
    TAttente* A;
    ~TRetrait() { std::erase(Liste, A); }
  } retrait{FAttentes, &attente};
  // Left early when the hold of the user's input changes: run again with
  // the new flags.
  while (!attente.Finie && !FTermine)
    boucle.exec(QEventLoop::ProcessEventsFlags(DrapeauxAttente()));
  return attente.Resultat;
}

int TApplication::DrapeauxAttente() const {
  if (FSaisiesRetenues <= 0 || !Screen) return QEventLoop::AllEvents;
  // A window shown meanwhile and left enabled (a box the work opens, the
  // waiting window) takes the user's input: only disabled windows wait.
  // Disabled as EnableWindow does it, which Qt does not see: its filter
  // would drop the input rather than keep it.
  for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    if (f->Visible() && f->HandleAllocated() && IsWindowEnabled(f->Handle())) return QEventLoop::AllEvents;
  }
  return QEventLoop::ExcludeUserInputEvents;
}

void TApplication::RetenirSaisies() {
  if (++FSaisiesRetenues == 1)
    for (TAttente* a : FAttentes) a->Boucle->quit();
}

void TApplication::LibererSaisies() {
  if (FSaisiesRetenues <= 0 || --FSaisiesRetenues > 0) return;
  // The waits take the input again, and what was held comes.
  for (TAttente* a : FAttentes) a->Boucle->quit();
  Reveiller();
}

TRetenueSaisies::TRetenueSaisies() {
  if (Application && Application->Initialisee()) {
    FApplication = Application;
    Application->RetenirSaisies();
  }
}

TRetenueSaisies::~TRetenueSaisies() {
  if (TApplication* a = FApplication.Get()) a->LibererSaisies();
}

void TApplication::Inactivite() {
  // Once per depth: a wait the idle handler opens gets passes of its own,
  // or its condition would never be asked again.
  const int32_t profondeur = static_cast<int32_t>(FAttentes.size());
  if (FProfondeurInactivite >= profondeur) return;
  const int32_t precedente = FProfondeurInactivite;
  FProfondeurInactivite = profondeur;
  bool fini = true;
  try {
    // A copy runs: the handler may be replaced by work it runs.
    if (const TIdleEvent gestionnaire = OnIdle) gestionnaire(this, fini);
  } catch (const std::exception& e) {
    HandleException(this, e);
  } catch (...) {
    HandleException(this);
  }
  // Waits whose condition holds, whose host is gone or that the end of the
  // application stops; the innermost first.
  for (size_t i = FAttentes.size(); i-- > 0;) {
    TAttente* a = FAttentes[i];
    if (a->Finie) continue;
    bool fin = false;
    if (FTermine || (a->AvecHote && !a->Hote)) {
      fin = true;
    } else {
      try {
        if (a->Condition()) {
          fin = true;
          a->Resultat = true;
        }
      } catch (const std::exception& e) {
        fin = true;
        HandleException(this, e);
      }
    }
    if (fin) {
      a->Finie = true;
      a->Boucle->quit();
    }
  }
  FProfondeurInactivite = precedente;
  if (!fini) Reveiller();
}

void TApplication::HandleException(TObjet* ASender, const std::exception& AErreur) {
  if (dynamic_cast<const EAbort*>(&AErreur)) return;
  if (const auto* e = dynamic_cast<const Exception*>(&AErreur)) {
    if (OnException) {
      OnException(ASender, *e);
      return;
    }
  } else if (OnException) {
    OnException(ASender, Exception(MessageException(AErreur)));
    return;
  }
  std::fprintf(stderr, "%s\n", AErreur.what());
}

void TApplication::HandleException(TObjet* ASender) {
  HandleException(ASender, Exception(u"Exception inconnue"));
}

} // namespace Quorlin
