/*
 * Writes an object into an XML element along with the name of its class meta-information, and uses
 * that name to create and fill an object when reading back.
 */
#include "common/foundation/FSSerialisationXml.h"

namespace Quorlin {

namespace {

constexpr const char16_t* AttributMetaInfo = u"metainfo";

template <class I, class T> TRef<I> Exiger(T* AObjet) {
  TRef<I> r = Supports<I>(AObjet);
  if (!r) throw EIntfCastError(Res(RS_InterfaceNonSupportee));
  return r;
}

// Exists only for its initialiser, which asks for the interface's meta-information during static
// initialisation.
[[maybe_unused]] const bool GInterfaceDeclaree = [] {
  TSingletonMetaInfo::GetMetaInfo(IFSSerialisableXml::IID, IFSSerialisableXml::NomInterface);
  return true;
}();

} // namespace

void TFSSerialisationXml::SerialiserDansXml(TNoeudXml ANoeudPere, IInterface* AInterface) {
  if (!AInterface) return;
  String nom;
  {
    // The lock covers only the use of the meta-information and is released before the object
    // writes its content.
    TVerrouMetaInfo verrou;
    TRef<IMetaInfoClasse> metaInfo = Exiger<IAvecMetaInfoClasse>(AInterface)->GetMetaInfoClasse();
    if (metaInfo) nom = metaInfo->GetNom();
  }
  // Required before the attribute is written, so an object lacking the interface leaves the
  // element unchanged.
  TRef<IFSSerialisableXml> serialisable = Exiger<IFSSerialisableXml>(AInterface);
  ANoeudPere.AffecterAttribut(AttributMetaInfo, nom);
  serialisable->EcrireDansXml(ANoeudPere);
}

TRef<IInterface> TFSSerialisationXml::DeserialiserDepuisXml(TNoeudXml ANoeudPere) {
  const String nom = ANoeudPere.Attribut(AttributMetaInfo);
  if (nom.empty()) return nullptr;
  TRef<IInterface> objet;
  {
    TVerrouMetaInfo verrou;
    TRef<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    if (!metaInfo) throw Exception(Res(RS_MetaInfoInconnue) + nom);
    objet = Exiger<IInstanciateur>(metaInfo.Get())->CreerInterface();
  }
  Exiger<IFSSerialisableXml>(objet.Get())->LireDepuisXml(ANoeudPere);
  return objet;
}

} // namespace Quorlin
