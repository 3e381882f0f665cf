// Results as serialisable objects, and the exceptions that carry them.
#pragma once

#include "serialisation/ExceptionSerialisable.h"
#include "foundation/I_Resultat.h"
#include "serialisation/ObjetSerialisable.h"

namespace Quorlin {

QL_RESSOURCE(Resultat, RS_ResultatTropProfond_D, u"Arborescence de résultats trop profonde (plus de %d niveaux).")
QL_RESSOURCE(Resultat, RS_TropDeSousResultats_D, u"Trop de sous-résultats (plus de %d).")

struct IExceptionAvecResultat : IInterface {
  QL_INTERFACE(IExceptionAvecResultat, IInterface, "{C275F90D-68F5-418E-82DF-A3280560C496}")
  // The carried result; may be nil.
  virtual TRef<IResultat> GetResultat() = 0;
};

// A result: no message, neither error nor cancellation, and its direct
// sub-results in insertion order.  It always frees itself on its last
// release, so it lives exactly as long as references to it.
class TResultat : public TImplemente<TObjetSerialisable, IResultat> {
  QL_OBJET_SERIALISABLE(TResultat, TObjetSerialisable)
public:
  // Limits on a tree read from a stream, so that a hostile peer cannot
  // exhaust the stack or the memory with nested or countless results.
  static constexpr int32_t ProfondeurMaxLecture = 100;
  static constexpr int64_t NbMaxResultatsLus = 1000000;

  // The flag of the serialisable objects' constructor is ignored.
  explicit TResultat(bool ALiberationAuto = true);
  ~TResultat() override;

  String GetMessage() override;
  bool EstErreur() override;
  bool EstAnnulation() override;
  int32_t NbSousResultats() override;
  TTableauResultats SousResultats() override;
  TTableauResultats TousLesResultats() override;
  std::unique_ptr<Exception> CreerException() override;
  void AjouterSousResultat(IResultat* AResultat) override;
  void AjouterDans(IResultat* AParent) override;

  // The count of direct sub-results, then each of them as an object.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Objects of other kinds found among the sub-results are dropped.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  TRef<IResultat> CommeResultat();

private:
  void AjouterDescendants(TTableauResultats& AListe);
  int64_t NbDescendants();

  TTableauResultats FSousResultats;
};

// For a class over TResultat that implements an interface extending
// IResultat: that interface brings a second copy of IResultat, whose
// operations are those of the base (EstErreur and EstAnnulation excepted,
// which such classes usually answer themselves).
#define QL_RELAIS_IRESULTAT                                                                                   \
  String GetMessage() override { return TResultat::GetMessage(); }                                           \
  int32_t NbSousResultats() override { return TResultat::NbSousResultats(); }                                \
  TTableauResultats SousResultats() override { return TResultat::SousResultats(); }                          \
  TTableauResultats TousLesResultats() override { return TResultat::TousLesResultats(); }                    \
  std::unique_ptr<Exception> CreerException() override { return TResultat::CreerException(); }              \
  void AjouterSousResultat(IResultat* AResultat) override { TResultat::AjouterSousResultat(AResultat); }     \
  void AjouterDans(IResultat* AParent) override { TResultat::AjouterDans(AParent); }

class TResultatAvecTitre : public TImplemente<TResultat, IResultatAvecTitre> {
  QL_OBJET_SERIALISABLE(TResultatAvecTitre, TResultat)
public:
  using TImplemente::TImplemente;
  String GetTitre() override;
};

// Raised for a result; the exception's message is its result's.  The
// exception holds a counted reference: the result lives at least as long.
class EResultat : public EExceptionSerialisable, public IExceptionAvecResultat {
  QL_CLASSE(EResultat, EExceptionSerialisable)
public:
  EResultat() = default;
  explicit EResultat(IResultat* AResultat);

  Exception* Cloner() const override { return new EResultat(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  // IInterface, not counted, as the base; also answers IExceptionAvecResultat.
  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  TRef<IResultat> GetResultat() override { return FResultat; }

  // The message, then the result as an object.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // A result read replaces the message by its own.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Attaches a TInstanciateurEResultat.
  void DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) const override;

private:
  TRef<IResultat> FResultat;
};

// Raised for a cancellation.
class EResultatAnnulation : public EResultat {
  QL_CLASSE(EResultatAnnulation, EResultat)
public:
  EResultatAnnulation() = default;
  explicit EResultatAnnulation(IResultat* AResultat) : EResultat(AResultat) {}
  Exception* Cloner() const override { return new EResultatAnnulation(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// Creates an EResultat (or descendant) of its class with a nil result, for a
// formatter to fill.
class TInstanciateurEResultat : public TCustomInstanciateur {
  QL_CLASSE(TInstanciateurEResultat, TCustomInstanciateur)
public:
  explicit TInstanciateurEResultat(const TClasse* AClasse) : TCustomInstanciateur(AClasse) {}
  TObjet* CreerObjet() override;
};

// The result carried by a caught exception, nil when it carries none.
TRef<IResultat> ResultatDeException(const std::exception& AException);

} // namespace Quorlin
