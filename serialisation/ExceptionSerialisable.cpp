#include "serialisation/ExceptionSerialisable.h"

#include "serialisation/Formatter.h"

#include <memory>

namespace Quorlin {

// --- EExceptionSerialisable ---------------------------------------------------------

int32_t EExceptionSerialisable::QueryInterface(const TGUID& AIID, void** AObjet) {
  if (AIID == IInterface::IID) *AObjet = CommeInterface();
  else if (AIID == IFSTout::IID) *AObjet = static_cast<IFSTout*>(this);
  else if (AIID == IAvecMetaInfoClasse::IID) *AObjet = static_cast<IAvecMetaInfoClasse*>(this);
  else {
    *AObjet = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

void EExceptionSerialisable::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireString(Message());
}

void EExceptionSerialisable::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  SetMessage(AFormateur->LireString());
}

TRef<IMetaInfoClasse> EExceptionSerialisable::GetMetaInfoClasse() { return DeclarerMetaInfoClasse(ClasseDe()); }

void EExceptionSerialisable::DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) const {
  if (!AMetaInfo) return;
  auto* instanciateur = Nouveau<TInstanciateurExceptionSerialisable>(&ClasseDe());
  // Refused when one is already attached: the local reference frees it.
  TRef<IInterface> garde(instanciateur->CommeInterface());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur);
}

TRef<IMetaInfoClasse> EExceptionSerialisable::DeclarerMetaInfoClasse(const TClasse& AClasse) {
  TRef<IMetaInfoClasse> meta = TSingletonMetaInfo::GetMetaInfoClasse(&AClasse);
  if (meta && !Supports<IInstanciateur>(meta)) {
    // The class-level operation runs on an instance of the class itself.
    std::unique_ptr<TObjet> modele(AClasse.Creer());
    if (auto* e = dynamic_cast<const EExceptionSerialisable*>(modele.get())) e->DeclarerMetaInfo(meta.Get());
  }
  return meta;
}

// --- EExceptionSerialisableAvecTitre ---------------------------------------------------

void EExceptionSerialisableAvecTitre::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FTitre);
}

void EExceptionSerialisableAvecTitre::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FTitre = AFormateur->LireString();
}

// --- EExceptionRendueSerialisable ---------------------------------------------------------

void EExceptionRendueSerialisable::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FNomClasseExceptionOrigine);
}

void EExceptionRendueSerialisable::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FNomClasseExceptionOrigine = AFormateur->LireString();
}

// --- TInstanciateurExceptionSerialisable ----------------------------------------------------

TObjet* TInstanciateurExceptionSerialisable::CreerObjet() {
  std::unique_ptr<TObjet> objet(FClasse ? FClasse->Creer() : nullptr);
  // Only exceptions of this family can be filled by the reader.
  if (!dynamic_cast<EExceptionSerialisable*>(objet.get())) return nullptr;
  return objet.release();
}

// The receiving side of a remote call must be able to create these by name.
namespace {
const bool GExceptionsDeclarees = [] {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisable>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisableAvecTitre>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionRendueSerialisable>();
  return true;
}();
} // namespace

} // namespace Quorlin
