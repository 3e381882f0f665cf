// Articles leaving the process inside article commands: always in their
// persisted form (enciphered when the table is), named by Ident.
#pragma once

#include "database/commands/CommandeModification.h"

namespace Quorlin {

class TConteneurParametre;
class TNetXi;

// On the wire: the Ident (UInt32), then the persisted record as the table
// writes it in its blocks.
class TArticleNetXiSerialise : public TImplemente<TObjetSerialisable, IFSFichierCommandes> {
  QL_OBJET_SERIALISABLE(TArticleNetXiSerialise, TObjetSerialisable)
public:
  TArticleNetXiSerialise() = default;
  // Loads the article at ANumero (Ident 0 and an empty record when there is
  // none, or for 0).
  TArticleNetXiSerialise(TNetXi* ATable, uint32_t ANumero);
  ~TArticleNetXiSerialise() override;

  void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireContenu(AFormateur, AFormat);
  }
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    LireContenu(AFormateur, AFormat);
  }

  TNetXi* Table() const { return FTable; }
  TConteneurParametre* Enregistrement() const { return FEnregistrement; }
  uint32_t Ident() const { return FIdent; }

private:
  TNetXi* FTable = nullptr;                      // not owned
  TConteneurParametre* FEnregistrement = nullptr;  // the table's, given back
  uint32_t FIdent = 0;
};

} // namespace Quorlin
