#include "serialisation/InvocateurMultiple.h"

#include <optional>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TPileInvocationsMultiples

TPileInvocationsMultiples::~TPileInvocationsMultiples() {
  try {
    Traiter();
  } catch (...) {
    // A destructor must not throw; the calls were made.
  }
}

void TPileInvocationsMultiples::Traiter() {
  TObjetEmpilable* objet = nullptr;
  while (TryDepiler(objet)) {
    auto* invocation = Est<TInvocationMultiple>(objet) ? static_cast<TInvocationMultiple*>(objet) : nullptr;
    std::unique_ptr<TObjetEmpilable> item(invocation && !invocation->LibereParLaPile() ? nullptr : objet);
    if (invocation) invocation->Traiter();
  }
}

// ---------------------------------------------------------------------------
// TInvocationMultipleInterface

void TInvocationMultipleInterface::Traiter() {
  TRef<IInterface> abonne = std::move(FAbonne);
  if (FPtrException && *FPtrException) return;
  try {
    if (FAppelDirect) FAppelDirect(abonne.Get(), FArguments);
    else FConcentrateur->RelayerAppel(abonne.Get(), FIndiceMethode, *FPtrPile);
  } catch (...) {
    if (FPtrException) *FPtrException = std::current_exception();
  }
}

// ---------------------------------------------------------------------------
// TConcentrateurInvocateurMultiple

TConcentrateurInvocateurMultiple::TConcentrateurInvocateurMultiple(TObjInvocateurMultipleInterface* AInvocateur)
    : TConcentrateurDInterface(false), FInvocateur(AInvocateur) {}

int32_t TConcentrateurInvocateurMultiple::Invoquer(int32_t AIndice, const TypeEnregistrementAppel& AAppel) {
  if (AIndice < 3) return TConcentrateurDInterface::Invoquer(AIndice, AAppel);
  return FInvocateur->Multidiffuser(AIndice, AAppel);
}

// ---------------------------------------------------------------------------
// TObjInvocateurMultipleInterface

TObjInvocateurMultipleInterface::TObjInvocateurMultipleInterface(
    IInfoServiceInvocable* AInfoService, TypeGestionExceptionInvocationMultiple AGestionException,
    TPileInvocationsMultiples* APile, bool APossedePile)
    : FInfoService(AInfoService),
      FGestionException(AGestionException),
      FPile(APile ? APile : new TPileInvocationsMultiples()),
      FPossedePile(APile ? APossedePile : true),
      FConcentrateur(Nouveau<TConcentrateurInvocateurMultiple>(this)) {
  try {
    // The multicast interface counts on this invoker; the invoker frees it.
    FConcentrateur->SetConteneur(CommeInterface(), false);
    FConcentrateur->Initialiser(AInfoService);
  } catch (...) {
    FConcentrateur->Liberer();
    if (FPossedePile) delete FPile;
    throw;
  }
}

TObjInvocateurMultipleInterface::~TObjInvocateurMultipleInterface() {
  if (FPossedePile) delete FPile;
  FAbonnes.clear();
  try {
    FConcentrateur->Liberer();
  } catch (...) {
    // A reference to the multicast interface would keep this invoker alive:
    // nothing can be left here.
  }
}

TRef<IInterface> TObjInvocateurMultipleInterface::Invocateur() { return FConcentrateur->GetInterfaceConcentree(); }

TRef<IInterface> TObjInvocateurMultipleInterface::InterfaceDecrite(IInterface* AAbonne) {
  if (!AAbonne || !FInfoService) return nullptr;
  void* p = nullptr;
  if (AAbonne->QueryInterface(FInfoService->GetGuidService(), &p) != S_OK) return nullptr;
  return TRef<IInterface>::Adopter(static_cast<IInterface*>(p));
}

bool TObjInvocateurMultipleInterface::Abonner(IInterface* AAbonne, bool AEnTete) {
  TRef<IInterface> i = InterfaceDecrite(AAbonne);
  return i && AbonnerInterface(i.Get(), AEnTete);
}

bool TObjInvocateurMultipleInterface::Desabonner(IInterface* AAbonne) {
  TRef<IInterface> i = InterfaceDecrite(AAbonne);
  return i && DesabonnerInterface(i.Get());
}

bool TObjInvocateurMultipleInterface::AbonnerInterface(IInterface* AInterface, bool AEnTete) {
  if (!AInterface) return false;
  for (const auto& a : FAbonnes)
    if (a.Get() == AInterface) return false;
  FAbonnes.insert(AEnTete ? FAbonnes.begin() : FAbonnes.end(), TRef<IInterface>(AInterface));
  return true;
}

bool TObjInvocateurMultipleInterface::DesabonnerInterface(IInterface* AInterface) {
  for (auto it = FAbonnes.begin(); it != FAbonnes.end(); ++it)
    if (it->Get() == AInterface) {
      FAbonnes.erase(it);
      return true;
    }
  return false;
}

template <class FItem> void TObjInvocateurMultipleInterface::Diffuser(const FItem& ANouvelItem) {
  TRef<IInterface> garde(CommeInterface());
  if (FInhibition != 0) return;
  std::exception_ptr exception;
  std::exception_ptr* ptrException =
      FGestionException == TypeGestionExceptionInvocationMultiple::geiAbandonner ? &exception : nullptr;
  // The list as it is now: subscribers who come or go while being called
  // count from the next call.  The usual few items stay in this frame: they
  // wait in the shared queue like any other, and Traiter returns only once
  // the queue is empty, so none outlives this call.
  constexpr size_t KItemsLocaux = 4;
  std::optional<TInvocationMultipleInterface> locaux[KItemsLocaux];
  if (FAbonnes.size() <= KItemsLocaux) {
    for (size_t i = 0; i < FAbonnes.size(); ++i)
      FPile->Empiler(&ANouvelItem(FAbonnes[i].Get(), ptrException, &locaux[i]));
  } else {
    for (const auto& abonne : FAbonnes) FPile->Empiler(&ANouvelItem(abonne.Get(), ptrException, nullptr));
  }
  FPile->Traiter();
  if (exception) std::rethrow_exception(exception);
}

int32_t TObjInvocateurMultipleInterface::Multidiffuser(int32_t AIndice, const TypeEnregistrementAppel& AAppel) {
  if (FInhibition != 0) return 0;
  Diffuser([&](IInterface* AAbonne, std::exception_ptr* APtrException,
               std::optional<TInvocationMultipleInterface>* ALocal) -> TInvocationMultipleInterface& {
    if (ALocal) return ALocal->emplace(FConcentrateur, AAbonne, AIndice, &AAppel, APtrException, false);
    return *Nouveau<TInvocationMultipleInterface>(FConcentrateur, AAbonne, AIndice, &AAppel, APtrException);
  });
  TInfoMethodeServiceInvocable* methode = FInfoService->GetMethode(AIndice);
  return methode ? methode->TaillePile : 0;
}

void TObjInvocateurMultipleInterface::MultidiffuserDirect(TAppelDirect AAppel, void* AArguments) {
  Diffuser([&](IInterface* AAbonne, std::exception_ptr* APtrException,
               std::optional<TInvocationMultipleInterface>* ALocal) -> TInvocationMultipleInterface& {
    if (ALocal) return ALocal->emplace(AAppel, AArguments, AAbonne, APtrException, false);
    return *Nouveau<TInvocationMultipleInterface>(AAppel, AArguments, AAbonne, APtrException);
  });
}

// ---------------------------------------------------------------------------
// TInvocateurMultiple

TRef<IInvocateurMultiple<IInterface>> TInvocateurMultiple::CreerDepuisInfo(
    IInfoServiceInvocable* AInfoService, TypeGestionExceptionInvocationMultiple AGestionException,
    TPileInvocationsMultiples* APile, bool APossedePile) {
  if (!AInfoService) return nullptr;
  return TRef<IInvocateurMultiple<IInterface>>(
      Nouveau<TObjInvocateurMultipleInterface>(AInfoService, AGestionException, APile, APossedePile));
}

// ---------------------------------------------------------------------------
// TGestionnaireInvocateursMultiples

TGestionnaireInvocateursMultiples::~TGestionnaireInvocateursMultiples() {
  FDictParTypeInfo.clear();
  FDictParGuid.clear();
}

TRef<IInvocateurMultiple<IInterface>> TGestionnaireInvocateursMultiples::InvocateurInterface(
    const TGUID& AGuid, TRef<IInfoServiceInvocable> (*ACreerInfo)(), IInfoServiceInvocable* AInfo) {
  auto it = FDictParGuid.find(AGuid);
  if (it != FDictParGuid.end()) return it->second;
  TRef<IInfoServiceInvocable> info = AInfo ? TRef<IInfoServiceInvocable>(AInfo) : ACreerInfo();
  TRef<IInvocateurMultiple<IInterface>> invocateur(
      Nouveau<TObjInvocateurMultipleInterface>(info.Get(), FGestionException, nullptr, false));
  if (!AGuid.EstVide()) FDictParGuid[AGuid] = invocateur;
  return invocateur;
}

TRef<IInvocateurMultiple<IInterface>> TGestionnaireInvocateursMultiples::GetInvocateurDeInfo(
    IInfoServiceInvocable* AInfoService) {
  if (!AInfoService) return nullptr;
  return InvocateurInterface(AInfoService->GetGuidService(), nullptr, AInfoService);
}

} // namespace Quorlin
