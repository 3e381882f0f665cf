#include "foundation/ObjetInterfacable.h"

#include <mutex>

#include <unistd.h>

namespace Quorlin {

TObjetInterfacable::~TObjetInterfacable() {
  FConteneur = nullptr;  // never counted, so never released
}

void TObjetInterfacable::AfterConstruction() {
  FConstruit = true;
  TObjet::AfterConstruction();
}

void TObjetInterfacable::AcheverCreation() {
  // A reference taken and dropped by AfterConstruction, or dropped while its
  // exception unwinds, must not free the object under this frame.
  FEnCreation = true;
  try {
    AfterConstruction();
  } catch (...) {
    // References still held keep it allocated, as Liberer would: it stays
    // valid for them, and the last one frees it when the object frees itself
    // on its last release.
    const bool reference = FCompteurReferences.load() != 0;
    FEnCreation = false;
    if (!reference) {
      FDetruit = true;
      FLibererSurDernierRelache = false;
      delete this;
    }
    throw;
  }
  FEnCreation = false;
}

void TObjetInterfacable::AvantDestruction() {
  if (FDetruit) throw Exception(Res(RS_DoubleDestruction_S), {ClassName()});
  FDetruit = true;
  FLibererSurDernierRelache = false;
}

void TObjetInterfacable::Liberer() {
  AvantDestruction();
  if (FCompteurReferences.load() != 0) {
    // Destroying it would leave the remaining references dangling: refuse and
    // keep the object as it is.
    throw Exception(Res(RS_ObjetReference_S), {ClassName()});
  }
  delete this;
}

bool TObjetInterfacable::ObtenirInterface(const TGUID& AIID, void** AObjet) {
  *AObjet = nullptr;
  if (AIID == IAvecConteneur::IID) {
    auto* p = static_cast<IAvecConteneur*>(this);
    p->_AddRef();
    *AObjet = p;
    return true;
  }
  if (AIID == IInterface::IID) {
    auto* p = CommeInterface();
    p->_AddRef();
    *AObjet = p;
    return true;
  }
  return false;
}

int32_t TObjetInterfacable::DoQueryInterface(const TGUID& AIID, void** AObjet) {
  if (FAgrege && FConteneur) return FConteneur->QueryInterface(AIID, AObjet);
  return ObtenirInterface(AIID, AObjet) ? S_OK : E_NOINTERFACE;
}

int32_t TObjetInterfacable::DoAddRef() {
  if (FConteneur) return FConteneur->_AddRef();
  return FCompteurReferences.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t TObjetInterfacable::DoRelease() {
  if (FConteneur) {
    // The local reference keeps the container alive until this object is gone.
    TRef<IInterface> conteneur(FConteneur);
    int32_t reste = FConteneur->_Release() - 1;
    if (reste == 0 && FLibererSurDernierRelache && FConstruit && !FEnCreation) {
      FDetruit = true;
      FLibererSurDernierRelache = false;
      delete this;
    }
    return reste;
  }
  int32_t reste = FCompteurReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (reste == 0 && FLibererSurDernierRelache && FConstruit && !FEnCreation) {
    FDetruit = true;
    FLibererSurDernierRelache = false;
    delete this;
  }
  return reste;
}

int32_t TObjetInterfacable::RelacherSansLiberer() {
  if (FConteneur) return FConteneur->_Release();
  return FCompteurReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

TRef<IInterface> TObjetInterfacable::GetConteneur() { return TRef<IInterface>(FConteneur); }

bool TObjetInterfacable::SetConteneur(IInterface* AConteneur, bool AAgrege) {
  if (FConteneur) return false;
  FConteneur = AConteneur;
  int32_t n = FCompteurReferences.exchange(0);
  if (AConteneur)
    for (int32_t i = 0; i < n; ++i) AConteneur->_AddRef();
  FAgrege = AAgrege;
  return true;
}

// ---------------------------------------------------------------------------
// Finalisation lists

namespace {

using TListe = std::vector<TypeClasseFinalisable>;

TListe& ListePrecoce() { static TListe l; return l; }
TListe& ListeTardive() { static TListe l; return l; }

// The thread list is read during the program's global finalisation too, after
// the main thread's thread_local objects may be gone: keep it trivially
// destructible and free it explicitly.
thread_local TListe* GListeThread = nullptr;

void ExecuterListe(TListe& AListe);

// A thread that ends without running its finalisers itself (a plain
// std::thread) runs them as it exits, and its list goes.  The main thread's
// list is left to the program's end.
struct TGardeListeThread {
  ~TGardeListeThread() {
    if (!GListeThread || ::gettid() == ::getpid()) return;
    ExecuterListe(*GListeThread);
    delete GListeThread;
    GListeThread = nullptr;
  }
};
thread_local TGardeListeThread GGardeListeThread;

TListe& ListeThread() {
  if (!GListeThread) {
    static_cast<void>(&GGardeListeThread);  // constructed now, so destroyed at the thread's end
    GListeThread = new TListe();
  }
  return *GListeThread;
}

void ExecuterListe(TListe& AListe) {
  int relances = 0;
  while (!AListe.empty()) {
    TypeClasseFinalisable classe = AListe.back();
    AListe.pop_back();
    size_t apresRetrait = AListe.size();
    try {
      classe();
    } catch (...) {
      // A finaliser that fails must not keep the others from running.
    }
    if (AListe.size() > apresRetrait && ++relances > 100) break;
  }
}

// Late finalisation when the program ends, then the lists are emptied.
struct TFinalisationGlobale {
  ~TFinalisationGlobale() {
    TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable::cfFinalisationTardive);
    ListePrecoce().clear();
    ListeTardive().clear();
    delete GListeThread;
    GListeThread = nullptr;
  }
};

} // namespace

void InscrireClasseFinalisable(TypeClasseFinalisable AClasse, TypeGenreClasseFinalisable AGenre) {
  // Constructed on first registration, after the lists it runs (so that it is
  // destroyed before them) and after every singleton that registered.
  ListePrecoce();
  ListeTardive();
  static TFinalisationGlobale finalisationGlobale;
  switch (AGenre) {
    case TypeGenreClasseFinalisable::cfFinalisationPrecoce: ListePrecoce().push_back(AClasse); break;
    case TypeGenreClasseFinalisable::cfFinalisationTardive: ListeTardive().push_back(AClasse); break;
    case TypeGenreClasseFinalisable::cfFinalisationThread: ListeThread().push_back(AClasse); break;
  }
}

void TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable AGenre) {
  switch (AGenre) {
    case TypeGenreClasseFinalisable::cfFinalisationPrecoce:
      ExecuterListe(ListePrecoce());
      ExecuterListe(ListeThread());
      break;
    case TypeGenreClasseFinalisable::cfFinalisationThread:
      if (GListeThread) {
        ExecuterListe(*GListeThread);
        if (GListeThread->empty()) {
          delete GListeThread;
          GListeThread = nullptr;
        }
      }
      break;
    case TypeGenreClasseFinalisable::cfFinalisationTardive:
      ExecuterListe(ListePrecoce());
      ExecuterListe(ListeThread());
      ExecuterListe(ListeTardive());
      break;
  }
}

size_t TClasseFinalisable::NombreInscrites(TypeGenreClasseFinalisable AGenre) {
  switch (AGenre) {
    case TypeGenreClasseFinalisable::cfFinalisationPrecoce: return ListePrecoce().size();
    case TypeGenreClasseFinalisable::cfFinalisationTardive: return ListeTardive().size();
    case TypeGenreClasseFinalisable::cfFinalisationThread: return GListeThread ? GListeThread->size() : 0;
  }
  return 0;
}

} // namespace Quorlin
