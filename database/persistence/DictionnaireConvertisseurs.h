// Conversions that bring data written by an older layout up to date, run
// after each table and after the whole base has been read; and the
// conversions of references between the Ident kept in files, commands and
// calls and the article number used in memory.
#pragma once

#include "database/bases/XiClientServeur.h"
#include "foundation/I_Erreur.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(DictionnaireConvertisseurs, RS_ArticleInexistant_S, u"Article inexistant %s")
QL_RESSOURCE(DictionnaireConvertisseurs, RS_TableInexistante, u"Table inexistante")
QL_RESSOURCE(DictionnaireConvertisseurs, RS_TableObsoleteSupprimee, u"Table obsolète et supprimée")
QL_RESSOURCE(DictionnaireConvertisseurs, RS_ErreurConversionDeserialisation_S, u"Erreur conversion désérialisation %s")
QL_RESSOURCE(DictionnaireConvertisseurs, RS_ErreurConversionSerialisation_S, u"Erreur conversion sérialisation %s")

struct IConvertisseurPostLecture : IInterface {
  QL_INTERFACE(IConvertisseurPostLecture, IInterface, "{6A3B7C8F-2DAA-4215-9293-DA0BCF316013}")
  virtual TRef<IErreur> Traiter() = 0;
};

struct IConvertisseurPostTable : IInterface {
  QL_INTERFACE(IConvertisseurPostTable, IInterface, "{49DBCA0E-3D3E-442F-8615-5E4E19E2E3C5}")
  virtual TRef<IErreur> Traiter(TClassXiCS AXiClass) = 0;
};

// Owned by the base while a file of another version is read.
class TDictionnaireConvertisseurs {
public:
  TDictionnaireConvertisseurs();
  ~TDictionnaireConvertisseurs();
  TDictionnaireConvertisseurs(const TDictionnaireConvertisseurs&) = delete;
  TDictionnaireConvertisseurs& operator=(const TDictionnaireConvertisseurs&) = delete;

  // The object is owned from now on.  A name already present keeps its
  // first object: the second one is freed and not registered again.
  void AjouterConvertisseur(const String& ANom, TObjetInterfacable* AConvertisseur);
  // Every post-read converter in registration order; an exception becomes
  // an error and the others still run.
  TRef<IErreur> TraiterPostLecture();
  TRef<IErreur> TraiterPostTable(TClassXiCS AXiClass);
  // No converter registered: the read changes nothing of what it reads.
  bool EstVide() const { return FDictionnaire.empty() && FConvertisseursPostTable.empty(); }

private:
  std::unordered_map<String, TObjetInterfacable*> FDictionnaire;  // owned
  std::vector<String> FListeConvertisseursPostLecture;
  std::unordered_map<TClassXiCS, std::vector<TRef<IConvertisseurPostTable>>> FConvertisseursPostTable;
};

// A reference read from a file into an article number of ACible.  Ident 0
// gives 0 unless AZeroEstErreur; a missing article gives ADefaut with
// AAvecDefaut, else 0 and an error added to AErreur.
uint32_t ConvertirIdentEnNumero(TXiClientServeur_* ACible, uint32_t AIdent, bool AZeroEstErreur,
                                const TCustomXi* ATableCourante, TRef<IErreur>& AErreur, bool AAvecDefaut,
                                uint32_t ADefaut);
// The other way: the Ident of an article of ACible.
uint32_t ConvertirNumeroEnIdent(TXiClientServeur_* ACible, uint32_t ANumero, bool AZeroEstErreur,
                                const TCustomXi* ATableCourante, TRef<IErreur>& AErreur, bool AAvecDefaut,
                                uint32_t ADefaut);

} // namespace Quorlin
