// Masks the machine's folder paths in texts and XML documents before they are
// shown or sent: each known folder becomes "|CODE|".
#pragma once

#include "common/foundation/I_GestionnaireRepertoire.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

struct IOffuscateur : IInterface {
  QL_INTERFACE(IOffuscateur, IInterface, "{10C9E3DE-38CE-4892-B46E-E4DBED9BAC08}")
  virtual void OffusquerTexte(String& ATexte) = 0;
  // Every text node below the node, in document order.
  virtual void OffusquerXml(const TNoeudXml& ANoeud) = 0;
};

class TOffuscateur : public TImplemente<TObjetInterfacable, IOffuscateur> {
  QL_CLASSE(TOffuscateur, TObjetInterfacable)
public:
  explicit TOffuscateur(IGestionnaireRepertoire* AGestionnaireRepertoire);
  void OffusquerTexte(String& ATexte) override;
  void OffusquerXml(const TNoeudXml& ANoeud) override;

private:
  TRef<IGestionnaireRepertoire> FGestionnaireRepertoire;
};

} // namespace Quorlin
