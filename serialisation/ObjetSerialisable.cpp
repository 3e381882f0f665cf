#include "serialisation/ObjetSerialisable.h"

namespace Quorlin {

void TObjetSerialisable::Serialiser(IFormatter*, TypeClasseFormatSerialisation) {}
void TObjetSerialisable::Deserialiser(IFormatter*, TypeClasseFormatSerialisation) {}

const TClasseObjetSerialisable& TObjetSerialisable::ClasseSerialisable() {
  static const TClasseObjetSerialisable c{TObjetSerialisable::Classe(),
                                          &Detail::CreerObjetSerialisable<TObjetSerialisable>,
                                          &TObjetSerialisable::DeclarerMetaInfo};
  return c;
}

void TObjetSerialisable::DeclarerMetaInfo(const TClasseObjetSerialisable& AClasse, IMetaInfoClasse* AMetaInfo) {
  if (!AMetaInfo) return;
  // A refused extension (one is already attached under the GUID) goes with
  // the local reference; the first instantiators stay.
  for (const TGUID& guid : {IInstanciateur::IID, IInstanciateurObjetSerialisable::IID}) {
    auto* instanciateur = Nouveau<TInstanciateurObjetSerialisable>(AClasse);
    TRef<IInterface> garde(instanciateur->CommeInterface());
    AMetaInfo->AjouterExtension(guid, instanciateur);
  }
}

TRef<IMetaInfoClasse> TObjetSerialisable::MetaInfoClasseDe(const TClasseObjetSerialisable& AClasse) {
  TRef<IMetaInfoClasse> meta = TSingletonMetaInfo::GetMetaInfoClasse(&AClasse.Classe);
  if (meta && !Supports<IInstanciateur>(meta)) AClasse.DeclarerMetaInfo(AClasse, meta.Get());
  return meta;
}

TInstanciateurObjetSerialisable::TInstanciateurObjetSerialisable(const TClasseObjetSerialisable& AClasse)
    : TImplemente(&AClasse.Classe), FClasseSerialisable(AClasse) {}

TObjet* TInstanciateurObjetSerialisable::CreerObjet() { return CreerObjetSerialisable(false); }

TObjetSerialisable* TInstanciateurObjetSerialisable::CreerObjetSerialisable(bool ALiberationAuto) {
  return FClasseSerialisable.Creer ? FClasseSerialisable.Creer(ALiberationAuto) : nullptr;
}

} // namespace Quorlin
