#include "foundation/DictionnaireExtensions.h"

#include <atomic>

#include <sys/types.h>
#include <unistd.h>

namespace Quorlin {

// A namespace of the unit's own: another unit of the library declares a
// resource of the same name, and they may share a unity batch.
namespace RessourcesDictionnaireExtensions {
QL_RESSOURCE(DictionnaireExtensions, RS_DoublonsNonAutorises, u"Doublons non autorisés")
} // namespace RessourcesDictionnaireExtensions

// ---------------------------------------------------------------------------
// TDictionnaireExtensions

TDictionnaireExtensions::TDictionnaireExtensions(bool /*AOrdreStrictSuppressions*/) {}

TDictionnaireExtensions::~TDictionnaireExtensions() { Vider(); }

void TDictionnaireExtensions::Vider() {
  // Released outside the table: a service freed here may still look others up.
  auto extensions = std::move(FExtensions);
  FExtensions.clear();
  extensions.clear();
}

void TDictionnaireExtensions::SupprimerExtensionsDe(IInterface* AExtension) {
  std::vector<TGUID> guids;
  for (const auto& [guid, extension] : FExtensions)
    if (extension.Get() == AExtension) guids.push_back(guid);
  for (const TGUID& guid : guids) {
    auto it = FExtensions.find(guid);
    if (it == FExtensions.end()) continue;
    // Erase first, release after: the object's destructor may use the table.
    TRef<IInterface> extension = std::move(it->second);
    FExtensions.erase(it);
    extension = nullptr;
  }
}

void TDictionnaireExtensions::AjouterExtension(const TGUID& AGuid, IInterface* AExtension) {
  if (!AExtension) return;
  if (!FExtensions.try_emplace(AGuid, AExtension).second)
    throw EListError(Res(RessourcesDictionnaireExtensions::RS_DoublonsNonAutorises));
}

void TDictionnaireExtensions::AjouterExtensions(const std::vector<TGUID>& AGuids,
                                               IInterface* AExtension) {
  for (const TGUID& guid : AGuids) AjouterExtension(guid, AExtension);
}

void TDictionnaireExtensions::SupprimerExtension(const TGUID& AGuid) {
  auto it = FExtensions.find(AGuid);
  if (it == FExtensions.end()) return;
  // Keep the pointer alive while the walk compares with it.
  TRef<IInterface> extension = it->second;
  SupprimerExtensionsDe(extension.Get());
}

bool TDictionnaireExtensions::Chercher(const TGUID& AGuid, void** AObjet) {
  *AObjet = nullptr;
  if (FExtensions.empty()) return false;
  auto it = FExtensions.find(AGuid);
  if (it == FExtensions.end()) return false;
  // The object's own interface for the GUID, never the stored pointer: an
  // object registered under a GUID it does not implement is never returned.
  TRef<IInterface> extension = it->second;
  if (extension->QueryInterface(AGuid, AObjet) == S_OK) return true;
  *AObjet = nullptr;
  return false;
}

bool TDictionnaireExtensions::TryGetNonType(const TGUID& AGuid, TRef<IInterface>& AExtension) {
  AExtension = nullptr;
  void* p = nullptr;
  if (!Chercher(AGuid, &p)) return false;
  // Every interface derives from IInterface alone, at the start of the object
  // the query returned, so its pointer is a valid IInterface pointer.
  AExtension = TRef<IInterface>::Adopter(static_cast<IInterface*>(p));
  return true;
}

TRef<IInterface> TDictionnaireExtensions::GetNonType(const TGUID& AGuid, bool AAutoriserNil) {
  TRef<IInterface> extension;
  if (TryGetNonType(AGuid, extension) || AAutoriserNil) return extension;
  LeverExtensionIntrouvable(AGuid);
}

void TDictionnaireExtensions::LeverExtensionIntrouvable(const TGUID& AGuid) {
  throw EExtensionNonSupportee_GraveNePasIgnorer(Res(RS_ExtensionIntrouvable_S), {AGuid.EnChaine()});
}

// ---------------------------------------------------------------------------
// TSingletonDictionnaireExtensions

namespace {
TDictionnaireExtensions* GDictionnaire = nullptr;
// Operating-system identifier of the owning thread; 0 until the first request.
std::atomic<pid_t> GThreadProprietaire{0};
} // namespace

TDictionnaireExtensions* TSingletonDictionnaireExtensions::GetDictionnaireExtensions(
    bool AOrdreStrictSuppressions) {
  const pid_t moi = gettid();
  pid_t proprietaire = 0;
  if (!GThreadProprietaire.compare_exchange_strong(proprietaire, moi) && proprietaire != moi)
    throw Exception(Res(RS_ExtensionsPlusieursThreads));
  if (!GDictionnaire) {
    GDictionnaire = Nouveau<TDictionnaireExtensions>(AOrdreStrictSuppressions);
    InscrireClasseFinalisable(&TSingletonDictionnaireExtensions::Finaliser,
                              TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  }
  return GDictionnaire;
}

void TSingletonDictionnaireExtensions::AjouterExtension(const TGUID& AGuid, IInterface* AExtension) {
  GetDictionnaireExtensions(false)->AjouterExtension(AGuid, AExtension);
}

void TSingletonDictionnaireExtensions::AjouterExtensions(const std::vector<TGUID>& AGuids,
                                                        IInterface* AExtension) {
  GetDictionnaireExtensions(false)->AjouterExtensions(AGuids, AExtension);
}

void TSingletonDictionnaireExtensions::SupprimerExtension(const TGUID& AGuid) {
  GetDictionnaireExtensions(false)->SupprimerExtension(AGuid);
}

bool TSingletonDictionnaireExtensions::Connait(const TGUID& AGuid) {
  return GetDictionnaireExtensions(false)->Connait(AGuid);
}

void TSingletonDictionnaireExtensions::Finaliser() {
  // Detached first: a service freed with the dictionary that asks for it gets
  // a new one rather than the one being destroyed.
  TDictionnaireExtensions* dictionnaire = GDictionnaire;
  GDictionnaire = nullptr;
  delete dictionnaire;
}

void TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests() {
  GThreadProprietaire.store(0);
}

// ---------------------------------------------------------------------------
// TObjetInterfacableExtensible

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() {
  // This object no longer frees itself, so taking and dropping one reference
  // brings each extension's view of the count to zero: an extension made
  // free-on-release goes here.
  if (auto extensions = std::move(FExtensions)) {
    for (const auto& [guid, extension] : *extensions) {
      extension->_AddRef();
      extension->_Release();
    }
  }
}

bool TObjetInterfacableExtensible::AjouterExtension(const TGUID& AGuid, IAvecConteneur* AExtension) {
  if (!FExtensions) FExtensions = std::make_unique<std::unordered_map<TGUID, IInterface*>>();
  if (!AExtension) return false;
  void* p = nullptr;
  if (AExtension->QueryInterface(AGuid, &p) != S_OK) return false;
  // Counted on the extension now, on this object once attached.
  TRef<IInterface> interfaceExtension = TRef<IInterface>::Adopter(static_cast<IInterface*>(p));
  if (FExtensions->count(AGuid) != 0) return false;
  if (!AExtension->SetConteneur(CommeInterface(), true)) return false;
  FExtensions->emplace(AGuid, interfaceExtension.Get());
  return true;
}

bool TObjetInterfacableExtensible::ObtenirInterface(const TGUID& AIID, void** AObjet) {
  if (TImplemente::ObtenirInterface(AIID, AObjet)) return true;
  if (!FExtensions) return false;
  auto it = FExtensions->find(AIID);
  if (it == FExtensions->end()) return false;
  it->second->_AddRef();
  *AObjet = it->second;
  return true;
}

int32_t TObjetInterfacableExtensible::DoRelease() {
  // An attached extension frees itself when the count it reads back from its
  // owner reaches zero, which happens when the owner's last reference was
  // taken through the extension.  While this object lives that would leave a
  // dangling entry (and the destructor above would release it again), so the
  // extension is never told zero before this object's destruction has begun.
  const bool proteger = FExtensions && !FExtensions->empty() && !EstDetruit();
  const int32_t reste = TObjetInterfacable::DoRelease();  // may free this object
  return (proteger && reste == 1) ? 2 : reste;
}

// ---------------------------------------------------------------------------
// TPileObjetsEmpilables

void TPileObjetsEmpilables::Empiler(TObjetEmpilable* AObjetEmpilable) {
  if (!AObjetEmpilable) return;
  if (FDernierObjetEmpilable)
    FDernierObjetEmpilable->FSuivant = AObjetEmpilable;
  else
    FPremierObjetEmpilable = AObjetEmpilable;
  FDernierObjetEmpilable = AObjetEmpilable;
}

bool TPileObjetsEmpilables::TryDepiler(TObjetEmpilable*& AObjetEmpilable, TObjetEmpilable* APasLui) {
  TObjetEmpilable* tete = FPremierObjetEmpilable;
  if (!tete || tete == APasLui) return false;
  FPremierObjetEmpilable = tete->FSuivant;
  tete->FSuivant = nullptr;
  if (!FPremierObjetEmpilable) FDernierObjetEmpilable = nullptr;
  AObjetEmpilable = tete;
  return true;
}

void TPileObjetsEmpilables::Vider(bool ADetruireObjets) {
  if (ADetruireObjets) {
    TObjetEmpilable* objet = nullptr;
    while (TryDepiler(objet)) delete objet;
  }
  FPremierObjetEmpilable = nullptr;
  FDernierObjetEmpilable = nullptr;
}

void TPileObjetsEmpilables::TransfererDepuis(TPileObjetsEmpilables& APile) {
  if (&APile == this || APile.EstVide()) return;
  if (FDernierObjetEmpilable)
    FDernierObjetEmpilable->FSuivant = APile.FPremierObjetEmpilable;
  else
    FPremierObjetEmpilable = APile.FPremierObjetEmpilable;
  FDernierObjetEmpilable = APile.FDernierObjetEmpilable;
  APile.FPremierObjetEmpilable = nullptr;
  APile.FDernierObjetEmpilable = nullptr;
}

} // namespace Quorlin
