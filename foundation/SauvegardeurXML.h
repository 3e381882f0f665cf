// A property tree kept as XML: one child element per property, named after
// its kind, with the name in "nom" and the value in "val" or in the text.
#pragma once

#include "foundation/SauvegardeurProprietes.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

QL_RESSOURCE(SauvegardeurXML, RS_TagTypeInconnu_S, u"Tag de type inconnu : %s")

QL_EXCEPTION(EExceptionSauvegardeurXML, EExceptionSauvegardeur)

class TSauvegardeurXML : public TSauvegardeur {
  QL_CLASSE(TSauvegardeurXML, TSauvegardeur)
public:
  explicit TSauvegardeurXML(TNoeudXml ANode) : FNode(std::move(ANode)) {}

  // Empties AProps, then reads every child of the node; stops at the first
  // failure, keeping what was read before it.  Answers 0.
  int32_t Lire(TProprietes* AProps) override;
  // Appends one element per property to the node.
  void Ecrire(TProprietes* AProps) override;
  void Rewind() override {}

  static void EcrireXML(TProprietes* AProps, const TNoeudXml& ANode);
  static int32_t LireXML(TProprietes* AProps, const TNoeudXml& ANode);

private:
  TNoeudXml FNode;
};

} // namespace Quorlin
