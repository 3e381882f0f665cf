// What an import would do, before it runs: the first lines of the source,
// each cell with the value read, a verdict and a message, and a verdict for
// each whole line.  The simulation runs the real import's fields, checks and
// row processing without storing anything.
#pragma once

#include "console/import/ChampsImportStandards.h"
#include "console/import/ImportExportGenerique.h"
#include "console/import/ImportExportTxt.h"
#include "console/import/ImportExportView.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace Quorlin {

class TStream;

QL_RESSOURCE(ImportExportSimulation, RS_FiltreTexteOuCsv, u"Fichier texte ou CSV")
QL_RESSOURCE(ImportExportSimulation, RS_FiltreAutreFormatTexte, u"Autre format texte")
QL_RESSOURCE(ImportExportSimulation, RS_TypeFormatTexte, u"Texte")

struct TypeInfosVisualisationCellule {
  String Valeur;
  TypeSolutionErreurImportation Solution = TypeSolutionErreurImportation::SEI_OK;
  String StrMessage;
};

// Index 0: the whole line's verdict; index i + 1: the cell of field i.
class TInfosVisualisationLigne : public TObjet {
  QL_CLASSE(TInfosVisualisationLigne, TObjet)
public:
  explicit TInfosVisualisationLigne(int32_t ANbCol) : FTableau(size_t(std::max(ANbCol, 0)) + 1) {}
  void SetInfosAt(int32_t AIndex, const TypeInfosVisualisationCellule& AInfos);
  void UpdateInfosAt(int32_t AIndex, TypeSolutionErreurImportation ASolution, const String& AMessage);
  TypeSolutionErreurImportation GetSolutionAt(int32_t AIndex) const;
  String GetMessageAt(int32_t AIndex) const;
  String GetValeurAt(int32_t AIndex) const;
  int32_t GetNbCellules() const { return static_cast<int32_t>(FTableau.size()); }

  std::vector<TypeInfosVisualisationCellule> FTableau;
};

class TViewImportSimulation : public TObjet {
  QL_CLASSE(TViewImportSimulation, TObjet)
public:
  explicit TViewImportSimulation(TypeSourceImport ATypeSource);
  ~TViewImportSimulation() override;
  TViewImportSimulation(const TViewImportSimulation&) = delete;
  TViewImportSimulation& operator=(const TViewImportSimulation&) = delete;

  void SetFichier(TStream* AStream, const String& ANomFichier);
  String GetExtensionSource() const;
  std::vector<TypeFiltreFichierImport> GetFiltreSource(const String& AExtensionPref) const;

  // A new source that the caller owns (nil for a file not yet given).
  virtual TSourceImport* InitSourceImport(bool EnSimulation);
  virtual void LireOptions(TProprietes* AProprietes);
  virtual void EcrireOptions(TProprietes* AProprietes);
  virtual void LireOptionsTable(TProprietes*, const String&) {}
  virtual void EcrireOptionsTable(TProprietes*, const String&) {}
  virtual TypeHandlerImportExport HandlerErreurImportSimulation();
  virtual TypeHandlerImportExport HandlerErreurImportCorrespondance();

  int32_t GetNbLignes() const { return static_cast<int32_t>(FListInfosVisualisation.size()); }
  // ARow counts the grid's rows from 1.
  void GetInfosChamp(const String& AChampSource, int32_t ARow, String& AValeur, TypeSolutionErreurImportation& ASolution,
                     String* APtrMessage) const;
  // ARow is the line's index from 0; an empty column addresses the line.
  void SetInfosChamp(const String& AChampSource, int32_t ARow, TypeSolutionErreurImportation ASolution,
                     const String& AMessage);
  void InitSimulation(TCorrespondanceImport* ACorres);
  String LireChaineChiffree(TProprietes* AProprietes, const String& APathProp);
  void EcrireChaineChiffree(TProprietes* AProprietes, const String& APathProp, const String& AValeur);

  TViewSourceImportTxt* ViewSourceTxt() const;

  TypeSourceImport FTypeSource;
  std::unique_ptr<TViewImportSource> FViewSource;
  std::unique_ptr<TOptionsFormatImportExport> FOptionsFormat;
  TStream* FStream = nullptr;
  TCorrespondanceImport* FCorrespondance = nullptr;
  TViewImportExportTable* FViewTable = nullptr;
  std::vector<std::unique_ptr<TInfosVisualisationLigne>> FListInfosVisualisation;
  // Column name to the position of its cell (cell at position + 1).
  std::optional<std::unordered_map<String, uint32_t>> FOrdreInfos;
  int32_t FNbChampsObligatoiresManquants = 0;
  bool FErreursCorrespondance = false;
  String FMsgErreurCorrespondance;
  String FNomFichier;
  // The clipboard's text, for a clipboard source.
  TLecteurPressePapiers FLecteurPressePapiers;

protected:
  String LibelleChemin(const String& APath) const;
  String LibelleChamp(TChampImportExport* AChamp) const;
  // The label of an unmapped mandatory field or group in the mapping report.
  String LibelleObligatoire(TChampImportExport* AChamp) const;
  String LibelleMembre(TChampImportExport* AChamp) const;
  String ColonneDe(TObjet* ASender) const;
  void TraiterExceptionSimulation(const Exception& E, TObjet* ASender, int32_t ALigne);
};

class TImportSimulation : public TImport {
  QL_CLASSE(TImportSimulation, TImport)
public:
  TImportSimulation(TImport* AImport, TCorrespondanceImport* ACorrespondance,
                    const TypeContexteImportExport& AContexte);
  ~TImportSimulation() override;

  void DeclarerChamps() override;
  void FinImport(const TypeHandlerImportExport& AHandler, TCorrespondanceImport* ACorrespondance) override;
  void DebutImport(TCorrespondanceImport* ACorrespondance) override;
  void Terminer() override;
  bool TraiterTuple(int32_t ANumero, TCorrespondanceImport* ACorrespondance,
                    const TypeHandlerImportExport& AHandler) override;

  int32_t Simuler(TSourceImport* ASource, TViewImportSimulation* AView, const TypeHandlerImportExport& AHandler);

  TImport* FImport;
  TCorrespondanceImport* FCorrespondanceImport;
  std::unique_ptr<TCorrespondanceImport> FCorrespondanceSimulation;
  TViewImportSimulation* FView = nullptr;
  TOptionsFormatImportExport* FOptionsSource = nullptr;

private:
  std::vector<TChampImport*> FChampsReels;  // by column, for the run
};

} // namespace Quorlin
