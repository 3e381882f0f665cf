// Small imports and sources for the import framework's tests.
#pragma once

#include "console/import/ChampsImportStandards.h"
#include "console/import/ImportAvecRapport.h"
#include "console/import/ImportExportGenerique.h"

#include "platform/rtl/Flux.h"

#include <functional>
#include <memory>

namespace Quorlin::ImportEssai {

// A report of the handler, as received.
struct Rapport {
  // One of the CVIE_ codes, kept as a plain integer so that tests can compare lists of them.
  int32_t Code;
  String Emetteur;  // the sender's path, or its class name
  // Empty when the report came without an exception.
  String Message;
  // The engine's number, kept unchanged. It counts from 0 after the titles: in the user import's
  // tests an empty name in the first data row is reported at 0, an empty login in the second at 1.
  int32_t Ligne;
  std::vector<String> Champs;
};

// A handler that keeps every report.
struct Collecteur {
  std::vector<Rapport> Rapports;
  // The handler captures this collector's address: the collector must outlive it, and a copy of
  // the collector would not receive the reports.
  TypeHandlerImportExport Handler() {
    return [this](TypeCodeValidationImportExport ACode, TObjet* ASender, EExceptionImportExport* AExcept,
                  int32_t ANumero, const std::vector<String>& AListe) {
      String emetteur;
      // Fields are tried first because their path tells two columns of the same class apart; a
      // null sender leaves the text empty.
      if (auto* c = dynamic_cast<TChampImportExport*>(ASender)) emetteur = c->GetPath();
      else if (ASender) emetteur = String(ASender->ClassName());
      Rapports.push_back({ACode, emetteur, AExcept ? AExcept->Message() : String(), ANumero, AListe});
    };
  }
  // In order of arrival, repeated codes included.
  std::vector<int32_t> Codes() const {
    std::vector<int32_t> r;
    for (const auto& p : Rapports) r.push_back(p.Code);
    return r;
  }
};

// An import whose fields a test declares, recording the engine's calls.
class TImportEssai : public TImportAvecRapport {
  QL_CLASSE(TImportEssai, TImportAvecRapport)
public:
  using TDeclaration = std::function<void(TImportEssai&)>;
  // The journal is not owned and must outlive the import; null means no recording. An empty
  // declaration gives an import without fields.
  TImportEssai(TDeclaration ADeclaration, std::vector<String>* AJournal = nullptr)
      : TImportAvecRapport(nullptr, TypeContexteImportExport{}), FDeclaration(std::move(ADeclaration)),
        FJournal(AJournal) {}

  void DeclarerChamps() override {
    if (FDeclaration) FDeclaration(*this);
  }
  void DebutImport(TCorrespondanceImport* ACorrespondance) override {
    Noter(u"DebutImport");
    TImportAvecRapport::DebutImport(ACorrespondance);
  }
  // Unlike the other recorded steps, this one does not go on to the base class.
  void FinImport(const TypeHandlerImportExport&, TCorrespondanceImport*) override { Noter(u"FinImport"); }
  void Terminer() override {
    Noter(u"Terminer");
    TImportAvecRapport::Terminer();
  }
  void FinTuple(int32_t ANumero, int32_t ANbTraites) override {
    Noter(u"FinTuple " + IntToStr(ANumero));
    TImportAvecRapport::FinTuple(ANumero, ANbTraites);
  }
  bool TraiterTuple(int32_t ANumero, TCorrespondanceImport*, const TypeHandlerImportExport&) override {
    // Noted before the decision, so a refused row appears in the journal too.
    Noter(u"TraiterTuple " + IntToStr(ANumero));
    return FAccepter ? FAccepter(ANumero) : true;
  }

  void Noter(const String& AEvenement) {
    if (FJournal) FJournal->push_back(AEvenement);
  }

  // Decides by row number whether a row is accepted; left empty, all are. Public, so a test can
  // set it after construction.
  std::function<bool(int32_t)> FAccepter;

private:
  TDeclaration FDeclaration;
  std::vector<String>* FJournal;
};

// A source over rows given in memory; columns named "1", "2", ...
class TSourceEssai : public TSourceImport {
  QL_CLASSE(TSourceEssai, TSourceImport)
public:
  // Given the same journal as the import, the source's events fall in order among the engine's.
  TSourceEssai(std::vector<std::vector<String>> ALignes, std::vector<String>* AJournal = nullptr)
      : FLignes(std::move(ALignes)), FJournal(AJournal) {
    size_t n = 0;
    // The widest row sets the number of columns: rows of 2 and 3 cells give "1", "2" and "3", and
    // the shorter row simply sends nothing for "3".
    for (const auto& l : FLignes) n = std::max(n, l.size());
    for (size_t i = 0; i < n; ++i) FChampsSources.push_back(IntToStr(int64_t(i) + 1));
  }
  void Debut() override {
    Noter(u"Debut");
    // Going back to the first row lets the same source be imported again.
    FCourant = 0;
  }
  // Only tests; ImporterTuple is what moves on, so asking twice skips nothing.
  bool Suivant() override { return FCourant < FLignes.size(); }
  void ImporterTuple(TCorrespondanceImport* ACorrespondance) override {
    // Needs Suivant() to have returned true, as the index is not checked. It moves on before
    // FLever runs, so a row that throws is not read again.
    const auto& ligne = FLignes[FCourant++];
    if (FLever) FLever();
    for (size_t i = 0; i < ligne.size(); ++i) {
      // A copy, so the stored row stays as given whatever becomes of the text during the import.
      String v = ligne[i];
      ACorrespondance->ImporterValeur(FChampsSources[i], FOptions, v);
    }
  }
  void Fin() override { Noter(u"Fin"); }
  void InitialiserCorrespondance(TCorrespondanceImport*& ACorrespondance) override {
    // A mapping made here passes to the caller through the reference. Either way each column
    // starts with no field, for the test to associate.
    if (!ACorrespondance) ACorrespondance = Nouveau<TCorrespondanceImport>(true);
    for (const String& c : FChampsSources) ACorrespondance->Associer(c, nullptr);
  }
  void GetValeursTuple(std::vector<String>& AValeurs, char16_t& ASeparateur) override {
    ASeparateur = u';';
    // Reads without moving on, and gives an empty list past the last row.
    AValeurs = FCourant < FLignes.size() ? FLignes[FCourant] : std::vector<String>();
  }
  int32_t GetPositionCourante() override { return static_cast<int32_t>(FCourant); }

  // Called, if set, before the row's first value is sent; a test can throw from it to make a row
  // fail.
  std::function<void()> FLever;

private:
  void Noter(const String& AEvenement) {
    if (FJournal) FJournal->push_back(AEvenement);
  }
  std::vector<std::vector<String>> FLignes;
  size_t FCourant = 0;
  std::vector<String>* FJournal;
};

// A telephone group that can be copied: "Tel" with "Num", then "Tel2" with
// "Num2"...
class TGroupeDuplicable : public TChampImportComposite {
  QL_CLASSE(TGroupeDuplicable, TChampImportComposite)
public:
  // The child takes what follows the first three characters of the name: "Tel" gives "Num", "Tel2"
  // gives "Num2". A name must therefore have at least three.
  TGroupeDuplicable(const String& ANom, uint32_t* ACompteur, uint32_t ANumero)
      : TChampImportComposite(ANom, false, {new TChampImportString(u"Num" + ANom.substr(3), false)}),
        FCompteur(ACompteur) {
    FNumeroDuplique = ANumero;
  }
  TChampImportExport* Dupliquer() override {
    // The counter is shared by the original and its copies, so numbers never repeat: from 1, the
    // first copy is Tel2, and copying either one then gives Tel3.
    const uint32_t n = ++*FCompteur;
    return new TGroupeDuplicable(u"Tel" + IntToStr(n), FCompteur, n);
  }
  // Points into the import that declared the group, and is valid only as long as that import.
  uint32_t* FCompteur;
};

// An import of telephone groups alone.
class TImportTelephones : public TImport {
  QL_CLASSE(TImportTelephones, TImport)
public:
  using TImport::TImport;
  void DeclarerChamps() override {
    auto* tel = new TGroupeDuplicable(u"Tel", &FCompteur, 0);
    tel->FEstDuplicable = true;
    AjouterChamp(tel);
  }
  // Must build the names Dupliquer gives: "Tel" and 2 make "Tel2".
  String NomChampDuplique(const String& ANom, int32_t ANumero) override { return ANom + IntToStr(ANumero); }
  void DebutImport(TCorrespondanceImport*) override {}
  void FinImport(const TypeHandlerImportExport&, TCorrespondanceImport*) override {}
  // Starts at 1, the undecorated "Tel" counting as the first.
  uint32_t FCompteur = 1;
};

inline std::unique_ptr<TMemoryStream> FluxDe(const TBytes& AOctets) {
  auto flux = std::make_unique<TMemoryStream>();
  if (!AOctets.empty()) flux->Write(AOctets.data(), static_cast<int64_t>(AOctets.size()));
  // Writing leaves the position at the end; without this a reader would find nothing.
  flux->SetPosition(0);
  return flux;
}

// Bytes are copied without conversion, so the text must already be UTF-8.
inline TBytes Utf8(std::string_view ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

} // namespace Quorlin::ImportEssai
