// Results of an operation applied to an array of articles: successes are
// counted, failed and cancelled articles listed, every failure kept as a
// sub-result.  Across processes the articles travel as Idents and come back
// as the receiver's own numbers.
#pragma once

#include "platform/rtl/InfoType.h"
#include "serialisation/Resultat.h"

#include <span>
#include <vector>

namespace Quorlin {

class TNetXi;
class TXiClientServeur_;

// What a service does with the first failure of an array.
QL_ENUMERATION(TypeOptionOperationTableau, OOT_AnnulerSiErreur, OOT_ContinuerSiErreur,
               OOT_ContinuerSiErreurRetourSucces)
QL_ENUMERATION(TypeEtatOperation, NonDefini, Succes, Echec, Annulation)

struct IResultatOperationTableau : IResultat {
  QL_INTERFACE(IResultatOperationTableau, IResultat, "{936599E3-72BD-4AD9-BECD-C4E00036497F}")
  virtual int32_t NbSucces() = 0;
  virtual std::vector<uint32_t> IndicesEnEchec() = 0;
  virtual std::vector<uint32_t> IndicesAnnules() = 0;
  virtual int32_t NbEchecs() = 0;
};

struct IEditionResultatOperationTableau : IInterface {
  QL_INTERFACE(IEditionResultatOperationTableau, IInterface, "{FB5F824E-473C-45BC-8232-07B779DB1D13}")
  // Always True: the failure is recorded (raised without AContinuer).
  virtual bool AjouterException(const std::exception& AException, uint32_t AIndice, bool AContinuer) = 0;
  // False for an exception without result: the caller raises it again.
  virtual bool AjouterExceptionSiResultat(const std::exception& AException, uint32_t AIndice, bool AContinuer) = 0;
  // True for a success.
  virtual bool AjouterResultat(IResultat* AResultat, uint32_t AIndice, bool AContinuer) = 0;
  // Nil when everything succeeded, unless the option asks for the result.
  virtual TRef<IResultat> GetResultat(TypeOptionOperationTableau AOption) = 0;
  virtual void AjouterSucces(std::span<const uint32_t> AIndices) = 0;
  virtual void AjouterIndiceEnEchec(uint32_t AIndice) = 0;
  virtual void AjouterIndiceAnnule(uint32_t AIndice) = 0;
  virtual void AjouterSousResultat(IResultat* AResultat) = 0;
  virtual void SetSansControleArticles(bool AValeur) = 0;
  virtual void SetTable(TXiClientServeur_* ATable) = 0;
};

struct ICreationResultatOperationTableau : IInterface {
  QL_INTERFACE(ICreationResultatOperationTableau, IInterface, "{03A5D8ED-8E52-4C04-B991-ED62BC1E49E6}")
  virtual bool AjouterException(const std::exception& AException, uint32_t AIndice, bool AContinuer) = 0;
  virtual bool AjouterExceptionSiResultat(const std::exception& AException, uint32_t AIndice, bool AContinuer) = 0;
  virtual bool AjouterResultat(IResultat* AResultat, uint32_t AIndice, uint32_t ANumero, bool AContinuer) = 0;
  virtual TRef<IResultat> GetResultat(TypeOptionOperationTableau AOption) = 0;
  virtual void SetSucces(uint32_t AIndice, uint32_t ANumero) = 0;
  virtual void SetEchec(uint32_t AIndice) = 0;
  virtual bool GetNumeroSucces(uint32_t AIndice, uint32_t& ANumero) = 0;
  virtual void AjouterSousResultat(IResultat* AResultat) = 0;
};

// The result an exception stands for: its own, or an error with its text.
TRef<IResultat> ResultatOuErreurDe(const std::exception& AException);

class TResultatOperationTableau
    : public TImplemente<TResultat, IResultatOperationTableau, IEditionResultatOperationTableau> {
  QL_OBJET_SERIALISABLE(TResultatOperationTableau, TResultat)
public:
  using TImplemente::TImplemente;

  bool EstErreur() override { return !FIndicesEnEchec.empty(); }
  bool EstAnnulation() override;

  // IResultatOperationTableau brings a second copy of IResultat.
  QL_RELAIS_IRESULTAT

  int32_t NbSucces() override { return FNbSucces; }
  std::vector<uint32_t> IndicesEnEchec() override { return FIndicesEnEchec; }
  std::vector<uint32_t> IndicesAnnules() override { return FIndicesAnnules; }
  int32_t NbEchecs() override { return static_cast<int32_t>(FIndicesEnEchec.size()); }

  bool AjouterException(const std::exception& AException, uint32_t AIndice, bool AContinuer) override;
  bool AjouterExceptionSiResultat(const std::exception& AException, uint32_t AIndice, bool AContinuer) override;
  bool AjouterResultat(IResultat* AResultat, uint32_t AIndice, bool AContinuer) override;
  TRef<IResultat> GetResultat(TypeOptionOperationTableau AOption) override;
  void AjouterSucces(std::span<const uint32_t> AIndices) override {
    FNbSucces += static_cast<int32_t>(AIndices.size());
  }
  void AjouterIndiceEnEchec(uint32_t AIndice) override { FIndicesEnEchec.push_back(AIndice); }
  void AjouterIndiceAnnule(uint32_t AIndice) override { FIndicesAnnules.push_back(AIndice); }
  void SetSansControleArticles(bool AValeur) override { FSansControleArticles = AValeur; }
  void SetTable(TXiClientServeur_* ATable) override { FTable = ATable; }

  // After the sub-results: the table's block name, the count of successes,
  // then the failed and the cancelled articles as Idents.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TXiClientServeur_* Table() const { return FTable; }

private:
  uint32_t IdentPourEcriture(uint32_t ANumero) const;

  int32_t FNbSucces = 0;
  std::vector<uint32_t> FIndicesEnEchec;
  std::vector<uint32_t> FIndicesAnnules;
  TXiClientServeur_* FTable = nullptr;  // not owned
  bool FSansControleArticles = false;
};

// Per position of the input array: a state and the article produced.
class TResultatOperationTableauAvecIndices
    : public TImplemente<TResultat, IResultatOperationTableau, ICreationResultatOperationTableau> {
  QL_OBJET_SERIALISABLE(TResultatOperationTableauAvecIndices, TResultat)
public:
  using TImplemente::TImplemente;
  // Every position NonDefini, numbers 0.
  TResultatOperationTableauAvecIndices(TXiClientServeur_* ATable, size_t ANombrePositions);

  bool EstErreur() override;
  bool EstAnnulation() override;

  QL_RELAIS_IRESULTAT

  int32_t NbSucces() override;
  std::vector<uint32_t> IndicesEnEchec() override;
  std::vector<uint32_t> IndicesAnnules() override;
  int32_t NbEchecs() override;

  bool AjouterException(const std::exception& AException, uint32_t AIndice, bool AContinuer) override;
  bool AjouterExceptionSiResultat(const std::exception& AException, uint32_t AIndice, bool AContinuer) override;
  bool AjouterResultat(IResultat* AResultat, uint32_t AIndice, uint32_t ANumero, bool AContinuer) override;
  TRef<IResultat> GetResultat(TypeOptionOperationTableau AOption) override;
  void SetSucces(uint32_t AIndice, uint32_t ANumero) override;
  void SetEchec(uint32_t AIndice) override;
  bool GetNumeroSucces(uint32_t AIndice, uint32_t& ANumero) override;

  // After the sub-results: the table's block name, then per position the
  // article's Ident and the state.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  const std::vector<uint32_t>& Numeros() const { return FNumeros; }
  const std::vector<TypeEtatOperation>& Etats() const { return FEtats; }

private:
  bool Existe(uint32_t ANumero) const;
  void SetEtat(uint32_t AIndice, TypeEtatOperation AEtat);

  std::vector<uint32_t> FNumeros;
  std::vector<TypeEtatOperation> FEtats;
  TXiClientServeur_* FTable = nullptr;  // not owned
};

// The persisted table named ANom in the formatter's serialisation context,
// and its in-memory table; nil for an empty name.
TNetXi* NetXiParNomPersistance(IFormatter* AFormateur, const String& ANom);
TXiClientServeur_* TableParNomPersistance(IFormatter* AFormateur, const String& ANom);
// The same for a serialiser's description: nil when the reader's context
// holds no copy of that table (a program that keeps only part of a base).
TNetXi* NetXiParNomPersistanceSiConnue(IFormatter* AFormateur, const String& ANom);
TXiClientServeur_* TableParNomPersistanceSiConnue(IFormatter* AFormateur, const String& ANom);
// The name of a table's modification delegate, empty without one.
String NomPersistance(TXiClientServeur_* ATable);

} // namespace Quorlin
