// The objects behind the import and export screens: the tables a screen
// offers, the active table's fields with their display names, categories
// and order, the fields chosen for an export, duplicable groups, and the
// settings kept from one use to the next in a property tree.
#pragma once

#include "console/import/ImportExportGenerique.h"

#include <memory>

namespace Quorlin {

// --- Field display lists -----------------------------------------------------

// The constant form of a field list, labels as message resources.
struct TypeViewImportExportPRS {
  String NomRef;
  const TChaineRessource* NomAffichage = nullptr;
  int32_t TailleFixe = 0;
};

struct TypeViewImportExportChamp {
  String NomRef;
  String NomAffichage;
  int32_t TailleFixe = 0;  // offered only when positive
};
using TListeViewImportExportChamps = std::vector<TypeViewImportExportChamp>;

// Elements 0 to ADernier of AChamps.
void ConstruireListeChamps(TListeViewImportExportChamps& AListe, const std::vector<TypeViewImportExportPRS>& AChamps,
                           int32_t ADernier);
// AExistants with elements 0 to ADernier of AChamps (reference names
// suffixed) inserted right after the first entry named exactly ANomRef; when
// none is, they are left as empty entries at the end.
void InsererChampsApres(TListeViewImportExportChamps& AListe, const String& ANomRef, const String& ASuffixe,
                        const TListeViewImportExportChamps& AExistants,
                        const std::vector<TypeViewImportExportPRS>& AChamps, int32_t ADernier);

// The nested tree at a path of AProprietes, nil when there is none; the
// creating form replaces an entry of another type by an empty tree.
TProprietes* SousArbreProprietes(TProprietes* AProprietes, StringView AChemin);
TProprietes* CreerSousArbreProprietes(TProprietes* AProprietes, StringView AChemin);

// --- Views -------------------------------------------------------------------

struct TypeViewImportExportChampCategorie {
  String NomRef;
  const TChaineRessource* Categorie = nullptr;
};

struct TypeViewImportExportChampComplet {
  String NomRef;  // the field's path
  std::vector<String> Categories;  // outermost first
  String NomAffichage;
  int32_t TailleFixe = 0;
};
using TListeViewImportExportChampsComplet = std::vector<TypeViewImportExportChampComplet>;

struct TypeViewImportExportCategorieDuplicable {
  String NomRef;  // path of the duplicable field
  std::vector<String> Categories;
  uint32_t NombreDuplication = 0;
  uint32_t NombreDuplicationParDefaut = 0;
};

// The class reference of an import or export: builds it with its base,
// context and services.
using TImportExportClass =
    std::function<TImportExport*(TBaseXiAvecSession*, const TypeContexteImportExport&, const TypeMapInterfaces&)>;

struct TypeDescriptionTable {
  String NomRef;
  String Libelle;
  TImportExportClass QLTable;
  std::vector<TypeViewImportExportChamp> Champs;
  std::vector<TypeViewImportExportChampCategorie> Categories;
  String NomFic;
};

// The reading settings of a source.
class TViewImportSource : public TObjet {
  QL_CLASSE(TViewImportSource, TObjet)
public:
  TViewImportSource() = default;
  TViewImportSource(const TViewImportSource&) = delete;
  TViewImportSource& operator=(const TViewImportSource&) = delete;

  virtual int32_t GetNbChampsSources();
  virtual String GetChampSource(int32_t AIndex);
  // -1 when absent; case ignored.
  virtual int32_t IndexDuChamp(const String& AChampSource);

  int32_t FNombreLignesASimuler = 10;
  bool FMasquerChampsIgnores = false;
  bool FAvecEntete = false;
  int32_t FNePasImporterXPremieresLignes = 0;
  TSourceImport* FSource = nullptr;  // the caller's
};

class TViewImportExportTable : public TObjet {
  QL_CLASSE(TViewImportExportTable, TObjet)
public:
  TViewImportExportTable(TBaseXiAvecSession* ABaseXi, const String& ANomRef, const String& ALibelle,
                         const TImportExportClass& ATable, const std::vector<TypeViewImportExportChamp>& AListeChamp,
                         const std::vector<TypeViewImportExportChampCategorie>& ACategorieChamp,
                         const TypeContexteImportExport& AContexte, const TypeMapInterfaces& AHashMapInterfaces);
  ~TViewImportExportTable() override;
  TViewImportExportTable(const TViewImportExportTable&) = delete;
  TViewImportExportTable& operator=(const TViewImportExportTable&) = delete;

  virtual std::unique_ptr<TCorrespondanceExport> CreerCorrespondanceExport();

  void AjouterChamps(const std::vector<TypeViewImportExportChamp>& AListeChamp);
  int32_t GetNombreChamps() const { return static_cast<int32_t>(FChampsDisponibles.size()); }
  String GetNomChampParPosition(int32_t APosition) const;
  int32_t GetPositionChampParNom(const String& ANomChamp) const;
  String GetLibelleChampParPosition(int32_t APosition, bool AAvecCategorie) const;
  // Categories then display name, joined by " - " (display name alone
  // without categories); empty for an unknown path.
  String GetLibelleChampParNom(const String& ANomChamp, bool AAvecCategorie) const;
  String GetCategorieChampParNom(const String& ANomChamp) const;
  std::vector<String> GetCategoriesChampParPosition(int32_t APosition) const;
  void Exchange(int32_t AOrig, int32_t ADestin);

  void SetExportChampParPosition(int32_t APosition);
  void SetExportChampParNom(const String& ANom);
  void SetChoixTous(bool AEstAExporter);
  void SetChoixTousSauf(const std::vector<String>& ASauf);
  int32_t GetNombreChampsAExporter() const { return static_cast<int32_t>(FChampsAExporter.size()); }
  int32_t GetPositionExportParNom(const String& ANom) const;
  bool MemoriserOrdreDesChamps() const;

  bool AvecDuplicationCategorie() const { return !FListeCategoriesDuplicables.empty(); }
  bool EstCategorieDuplicable(const std::vector<String>& ACategorie, int32_t& APosition) const;
  void DupliquerCategorieParPosition(int32_t APosition);
  void DupliquerCategorieParNomRef(const String& ANomRef, uint32_t ANombreDuplication);
  void ChargerCategoriesDupliques(TProprietes* AProprietes);
  void ChargerDefautCategoriesDupliques();
  void SauvegarderCategoriesDupliques(TProprietes* AProprietes) const;

  TBaseXiAvecSession* FBase;
  String FNomFichier;
  TImportExport* FTable = nullptr;  // owned
  String FNomRef;
  String FLibelle;
  TListeViewImportExportChampsComplet FListeViewChamps;
  std::vector<TypeViewImportExportCategorieDuplicable> FListeCategoriesDuplicables;
  std::vector<String> FChampsDisponibles;
  std::vector<String> FChampsAExporter;

private:
  TypeViewImportExportChampComplet* EntreeParChemin(const String& APath);
  const TypeViewImportExportChampComplet* EntreeParChemin(const String& APath) const;
  void Repandre(TChampImportExport* AChamp, std::vector<String>& ACategories,
                const std::vector<TypeViewImportExportChamp>& AListeChamp);
  // The view entries of copy ANumero of the category's field.
  void AjouterBlocCopie(TypeViewImportExportCategorieDuplicable& ACategorie, uint32_t ANumero);
};

class TViewImportExportBase : public TObjet {
  QL_CLASSE(TViewImportExportBase, TObjet)
public:
  TViewImportExportBase(TBaseXiAvecSession* ABaseXi, const TypeContexteImportExport& AContexte,
                        const TypeMapInterfaces& AInterfaces);
  ~TViewImportExportBase() override;
  TViewImportExportBase(const TViewImportExportBase&) = delete;
  TViewImportExportBase& operator=(const TViewImportExportBase&) = delete;
  // Runs DeclarerTables.
  void AfterConstruction() override { DeclarerTables(); }

  virtual void DeclarerTables() = 0;
  virtual void SetTableActive(int32_t APosition);

  void DeclarerTable(const String& ANomRef, const String& ALibelle, const TImportExportClass& ATable,
                     const std::vector<TypeViewImportExportChamp>& AChamps, const String& ANomFic,
                     const std::vector<TypeViewImportExportChampCategorie>& ACategories = {});
  int32_t GetNombreTables() const { return static_cast<int32_t>(FListeDescTable.size()); }
  String GetLibelleTableParPosition(int32_t APosition) const;
  String GetNomFichierTableCourante() const;
  String GetNomRefTableCourante() const;
  TImportExport* GetTable() const { return FViewTable ? FViewTable->FTable : nullptr; }

  TBaseXiAvecSession* FBase;
  TypeContexteImportExport FContexte;
  int32_t FPositionCourante = -1;
  std::vector<TypeDescriptionTable> FListeDescTable;
  TypeMapInterfaces FHashMapInterfaces;
  std::unique_ptr<TViewImportExportTable> FViewTable;

protected:
  // The active table's node in a settings tree, nil when absent.
  TProprietes* NoeudTable(TProprietes* AProprietes) const;
  TProprietes* CreerNoeudTable(TProprietes* AProprietes) const;
};

class TViewExportBase : public TViewImportExportBase {
  QL_CLASSE(TViewExportBase, TViewImportExportBase)
public:
  using TViewImportExportBase::TViewImportExportBase;
  virtual void SetNombreDeLignes(bool AToutes);
  virtual std::unique_ptr<TCorrespondanceExport> CreerCorrespondanceExport();
  virtual void LireOptions(TProprietes* AProprietes);
  virtual void EcrireOptions(TProprietes* AProprietes);

  bool FFormatTableVide = false;
};

class TViewImportBase : public TViewImportExportBase {
  QL_CLASSE(TViewImportBase, TViewImportExportBase)
public:
  using TViewImportExportBase::TViewImportExportBase;
  virtual void LireOptions(TProprietes* AProprietes, TCorrespondanceImport* ACorresp);
  virtual bool ExisteOptions(TProprietes* AProprietes);
  virtual void EcrireOptions(TProprietes* AProprietes, TCorrespondanceImport* ACorresp);
};

QL_ENUMERATION(TypeCibleExport, tceTexteLongueurFixe, tceTexteAvecSeparateur, tceCSV, tceDBASE, tceXML,
               tceClipboard, tceSimulation)

// One entry of a file dialog's filter.
struct TypeFiltreFichierImport {
  String Titre;
  String Extension;
  String TitreRegroupement;
};

class TViewExportCible : public TObjet {
  QL_CLASSE(TViewExportCible, TObjet)
public:
  TViewExportCible() = default;
  String GetExtensionCible() const;
  std::vector<TypeFiltreFichierImport> GetFiltreCible() const;
  virtual void LireOptions(TProprietes* AProprietes);
  virtual void EcrireOptions(TProprietes* AProprietes);

  char16_t FSeparateur = u'\t';
  bool FAvecEntete = true;
  TypeCibleExport FTypeCible = TypeCibleExport::tceTexteAvecSeparateur;
  TypeEncodageFichier FEncodage = TypeEncodageFichier::TEF_Unicode;
};

} // namespace Quorlin
