// Objects kept as XML rather than in the byte form of remote calls (journal
// events…): the object's content goes into a parent element that also names,
// in its "metainfo" attribute, the meta-information from which a reader
// creates an object of the right class.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Interface.h"
#include "platform/xml/DomXml.h"
#include "serialisation/MetaInfo.h"

namespace Quorlin {

QL_RESSOURCE(FSSerialisationXml, RS_MetaInfoInconnue, u"Meta info inconnue ")
QL_RESSOURCE(FSSerialisationXml, RS_InterfaceNonSupportee, u"Interface not supported")

// A required interface that an object does not implement.

struct IFSSerialisableXml : IAvecMetaInfoClasse {
  QL_INTERFACE(IFSSerialisableXml, IAvecMetaInfoClasse, "{23BB7126-8B8B-4CB9-BE79-090D70ECFAD3}")
  // The object's content, written into or read from AElement itself.
  virtual void EcrireDansXml(TNoeudXml AElement) = 0;
  virtual void LireDepuisXml(TNoeudXml AElement) = 0;
};

class TFSSerialisationXml : public TClasseNonInstanciable {
public:
  // Nothing for nil.  Otherwise "metainfo" gets the name of the object's
  // class meta-information, then the object writes its content; an object
  // without IAvecMetaInfoClasse or IFSSerialisableXml raises EIntfCastError.
  static void SerialiserDansXml(TNoeudXml ANoeudPere, IInterface* AInterface);
  // Nil when "metainfo" is absent or empty.  A name the registry does not
  // hold raises "Meta info inconnue " followed by the name.
  static TRef<IInterface> DeserialiserDepuisXml(TNoeudXml ANoeudPere);
};

} // namespace Quorlin
