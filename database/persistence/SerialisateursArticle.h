// Articles and article numbers leaving the process, inside article commands
// or as parameters of service calls: an article always in its persisted
// form (enciphered when the table is), a number always as the article's
// Ident, which the receiving side turns back into its own number.  Tables
// are named by the block name of their persisted table, found on the
// receiving side through the serialisation context of the base.
#pragma once

#include "database/commands/CommandeModification.h"
#include "serialisation/SerialisateurParametre.h"

#include <vector>

namespace Quorlin {

class TConteneurParametre;
class TNetXi;
class TXiClientServeur_;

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

// A parameter holding an article record of a table: on the wire, the
// persisted record only.  Its values are those of the table's own article
// serialiser.
class TSerialisateurArticle : public TSerialisateurParametre {
  QL_OBJET_SERIALISABLE(TSerialisateurArticle, TSerialisateurParametre)
public:
  explicit TSerialisateurArticle(bool ALiberationAuto = true);
  explicit TSerialisateurArticle(TXiClientServeur_* ATable);

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) override;
  void ViderValeur(void* AAdresse, bool ALiberer) override;
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  int32_t Taille() override;
  int32_t Alignement() override;
  bool EstTypeGere() override;
  void AdopterTypesDe(ISerialisateurParametre*) override {}

  // The persisted table's name.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TXiClientServeur_* Table() const { return FTable; }
  // Nil until found in a formatter's context.
  TNetXi* NetXi() const { return FNetXi; }

private:
  TNetXi* NetXiDe(IFormatter* AFormateur);
  void DefinirTable(TXiClientServeur_* ATable);

  TXiClientServeur_* FTable = nullptr;  // not owned
  TRef<ISerialisateurParametre> FSerialisateurTable;
  TNetXi* FNetXi = nullptr;  // not owned
};

// An article number of one table (4 bytes, aligned on 4): on the wire its
// Ident, 0 for 0.
class TSerialisateurNumeroArticle : public TSerialisateurParametreRaw {
  QL_OBJET_SERIALISABLE(TSerialisateurNumeroArticle, TSerialisateurParametreRaw)
public:
  explicit TSerialisateurNumeroArticle(bool ALiberationAuto = true);
  explicit TSerialisateurNumeroArticle(TXiClientServeur_* ATable);

  // A number or an Ident without article raises EExceptionArticleInexistant.
  // Without a table (a receiver that does not hold it) the value is passed
  // on unchanged.
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;

  // After the size and the alignment, the persisted table's name.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TXiClientServeur_* Table() const { return FTable; }

private:
  TXiClientServeur_* TableDe(IFormatter* AFormateur) const;

  TXiClientServeur_* FTable = nullptr;  // not owned
  String FNomTable;                     // as read from the peer's description
};

// An article number whose table is chosen by a kind: the first byte of the
// first parameter coupled with this one.  On the wire the kind (1 byte),
// then the Ident in that kind's table, or the number itself for a kind
// without table.
class TSerialisateurNumeroEtGenreArticle : public TSerialisateurParametreRaw {
  QL_OBJET_SERIALISABLE(TSerialisateurNumeroEtGenreArticle, TSerialisateurParametreRaw)
public:
  explicit TSerialisateurNumeroEtGenreArticle(bool ALiberationAuto = true);
  // Indexed by kind; an entry may be nil.
  explicit TSerialisateurNumeroEtGenreArticle(std::vector<TXiClientServeur_*> ATables);

  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;

  // After the size and the alignment, the count of kinds then each kind's
  // persisted table name (empty without table).
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  const std::vector<TXiClientServeur_*>& Tables() const { return FTables; }

private:
  TXiClientServeur_* TableDuGenre(uint8_t AGenre, IFormatter* AFormateur) const;

  std::vector<TXiClientServeur_*> FTables;  // not owned
  std::vector<String> FNomsTables;          // by kind, as read from the peer's description
};

} // namespace Quorlin
