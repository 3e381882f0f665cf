// Tag-length-value form of a property tree: the compact byte format of the
// console's personal settings.  All integers little-endian.
//   node     = "TLVtlv", Int32 count, count × property
//   property = Int32 name length (>= 1), UTF-8 name, 1-byte tag (TypeTypeProp),
//              Int32 value length and value bytes, or for tag 6 a nested node
#pragma once

#include "foundation/SauvegardeurProprietes.h"

namespace Quorlin {

class TStream;

QL_RESSOURCE(SauvegardeurTLV, RS_HeaderNonRespecte_SS, u"Header \"%s\" non respecté, trouvé $%s")
QL_RESSOURCE(SauvegardeurTLV, RS_CorruptionHeader_D, u"Corruption : header indique %d propriétés")
QL_RESSOURCE(SauvegardeurTLV, RS_CorruptionNomVide, u"Corruption : nom de propriété vide")
QL_RESSOURCE(SauvegardeurTLV, RS_CorruptionTailleVide, u"Corruption : taille de propriété vide")
QL_RESSOURCE(SauvegardeurTLV, RS_EcrireNomVide, u"EcrireTLV : écriture d'une propriété de nom vide")
QL_RESSOURCE(SauvegardeurTLV, RS_TagInconnu_D, u"Tag de type %d inconnu dans EcrireTLV")

QL_EXCEPTION(EExceptionSauvegardeurTLV, EExceptionSauvegardeur)

class TSauvegardeurTLV : public TSauvegardeur {
  QL_CLASSE(TSauvegardeurTLV, TSauvegardeur)
public:
  // The stream is not owned; reading and writing start at its position.
  explicit TSauvegardeurTLV(TStream* AStream) : FSTream(AStream) {}

  // Empties AProps and reads one node into it; answers the number of
  // properties dropped for an unknown tag, nested nodes included.
  int32_t Lire(TProprietes* AProps) override;
  // Writes AProps as one node; nothing at all when AProps is null.
  void Ecrire(TProprietes* AProps) override;
  void Rewind() override;

  static int32_t LireTLV(TProprietes* AProps, TStream* AStream);
  static void EcrireTLV(TProprietes* AProps, TStream* AStream);

private:
  TStream* FSTream;
};

} // namespace Quorlin
