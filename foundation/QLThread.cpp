#include "foundation/QLThread.h"

namespace Quorlin {

namespace {
std::atomic<TThread::TReveilThreadPrincipal> GReveilThreadPrincipal{nullptr};
}

void TThread::InstallerReveilThreadPrincipal(TReveilThreadPrincipal AReveil) { GReveilThreadPrincipal = AReveil; }

TThread::~TThread() {
  if (FDemarre) {
    Terminate();
    WaitFor();
  }
}

void TThread::Start() {
  if (FDemarre) throw EInvalidOperation(u"Thread déjà démarré");
  FDemarre = true;
  FThread = std::thread([this] { Procedure(); });
}

void TThread::Terminate() { FTerminated = true; }

bool TThread::Finished() const {
  std::lock_guard<std::mutex> v(FVerrouEtat);
  return FFini;
}

void TThread::WaitFor() {
  if (FThread.joinable()) {
    if (FThread.get_id() == std::this_thread::get_id())
      throw EInvalidOperation(u"Un thread ne peut pas attendre sa propre fin");
    FThread.join();
  }
}

void TThread::Procedure() {
  try {
    Execute();
  } catch (...) {
    FExceptionFatale = std::current_exception();
  }
  try {
    DoTerminate();
  } catch (...) {
    if (!FExceptionFatale) FExceptionFatale = std::current_exception();
  }
  TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable::cfFinalisationThread);
  {
    std::lock_guard<std::mutex> v(FVerrouEtat);
    FFini = true;
  }
  FConditionEtat.notify_all();
  SignalerFinThread();
}

void TThread::SignalerFinThread() {
  if (auto reveil = GReveilThreadPrincipal.load()) reveil(this);
}

std::exception_ptr TThread::GetExceptionNonGeree(bool ADevenirProprietaire, bool ACreerSiNecessaire) {
  std::lock_guard<std::mutex> v(FVerrouEtat);
  if (!FFini) return nullptr;
  std::exception_ptr e = FExceptionFatale;
  if (ADevenirProprietaire) FExceptionFatale = nullptr;
  if (!e && ACreerSiNecessaire) e = std::make_exception_ptr(Exception(Res(RS_AucunMessage)));
  return e;
}

void TThread::AttendreArret() {
  WaitFor();
  if (auto e = GetExceptionNonGeree(true, false)) std::rethrow_exception(e);
}

TQLThread::TQLThread(IReveilThread* AReveilThreadControle, bool AAvecInitialisation)
    : FReveilThreadControle(AReveilThreadControle), FAvecInitialisation(AAvecInitialisation) {}

void TQLThread::SignalerFinInitialisation() {
  {
    std::lock_guard<std::mutex> v(FVerrouEtat);
    FInitialise = true;
  }
  FConditionEtat.notify_all();
}

void TQLThread::AttendreFinInitialisation() {
  if (!FAvecInitialisation) throw EInvalidOperation(u"Thread créé sans attente d'initialisation");
  {
    std::unique_lock<std::mutex> v(FVerrouEtat);
    FConditionEtat.wait(v, [this] { return FInitialise || FFini; });
    if (FInitialise) return;
  }
  std::rethrow_exception(GetExceptionNonGeree(true, true));
}

void TQLThread::SignalerFinThread() {
  if (FReveilThreadControle) FReveilThreadControle->Reveiller();
  else TThread::SignalerFinThread();
}

} // namespace Quorlin
