// A list in its spreadsheet mode as the statistics pages see it: named
// columns whose values it loads on request, the cells "selected" in it,
// the engine installed, and a record of what the pages asked (highlights,
// selections, clearings).
#pragma once

#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/charts/StatistiquesListe.h"
#include "ui/charts/tests/StatsSansListe.h"
#include "ui/listvalues/TypeInfoColonne.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QuorlinTest {

class TSourceStatsEssai : public Quorlin::TGenStatsObject {
  QL_CLASSE(TSourceStatsEssai, Quorlin::TGenStatsObject)
public:
  using TypeInfosCell = Quorlin::TypeInfosCell;
  using TColonne = Quorlin::TAbstractInfoColonneBase;

  TSourceStatsEssai() { Quorlin::InstallerStatistiquesListe(); }

  // A column whose rows hold AValeurs (row i + 1, column its number).
  TColonne* AjouterColonne(const Quorlin::String& ANom, const Quorlin::String& ATitre,
                           std::vector<TypeInfosCell> AValeurs) {
    auto colonne = std::make_unique<TColonne>(ANom, ATitre, ATitre, 80, Quorlin::String(), false, nullptr);
    const int32_t x = int32_t(Colonnes.size()) + 1;
    for (size_t i = 0; i < AValeurs.size(); ++i) AValeurs[i].FCellPos = Quorlin::TPoint{x, int32_t(i) + 1};
    Valeurs.push_back(std::move(AValeurs));
    Colonnes.push_back(std::move(colonne));
    return Colonnes.back().get();
  }
  int32_t NumeroColonne(const TColonne* AColonne) const {
    for (size_t i = 0; i < Colonnes.size(); ++i)
      if (Colonnes[i].get() == AColonne) return int32_t(i);
    return -1;
  }
  // The cells of rows APremiere to ADerniere (from 1) of these columns, as
  // the list hands them over, and the statistics computed.
  void Selectionner(std::vector<TColonne*> AColonnes, int32_t APremiere, int32_t ADerniere) {
    std::vector<TypeInfosCell> cellules;
    for (int32_t ligne = APremiere; ligne <= ADerniere; ++ligne)
      for (TColonne* c : AColonnes) {
        const auto& valeurs = Valeurs[size_t(NumeroColonne(c))];
        if (size_t(ligne) <= valeurs.size()) cellules.push_back(valeurs[size_t(ligne) - 1]);
      }
    CalculerStatistiques(-1, &cellules);
  }

  bool ChargerValeursColonne(TColonne* AColonne) override {
    ++Chargements;
    const int32_t n = ListePartie ? -1 : NumeroColonne(AColonne);
    if (n < 0) return false;
    if (!AColonne->FStatInfosCell) AColonne->FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>();
    if (AColonne->FStatInfosCell->empty()) {
      *AColonne->FStatInfosCell = Valeurs[size_t(n)];
      AColonne->FStatTypeCell =
          Valeurs[size_t(n)].empty() ? Quorlin::TypeDrawCell::dwDefault : Valeurs[size_t(n)].front().FDrawCell;
    }
    return true;
  }
  void GetColonnes(std::vector<TColonne*>& AColonnes, Quorlin::String& ANomTri1, Quorlin::String& ANomTri2) override {
    AColonnes.clear();
    if (!ListePartie)
      for (auto& c : Colonnes) AColonnes.push_back(c.get());
    ANomTri1 = NomTri1;
    ANomTri2 = Quorlin::String();
  }
  Quorlin::String GetNomCellule(Quorlin::TPoint APos) override {
    return Quorlin::String(1, char16_t(u'A' + APos.X - 1)) + Quorlin::IntToStr(APos.Y);
  }
  TColonne* GetColonne(int32_t AIndex) override {
    return AIndex >= 0 && size_t(AIndex) < Colonnes.size() ? Colonnes[size_t(AIndex)].get() : nullptr;
  }
  std::vector<Quorlin::String> GetNomsNiveaux() override { return {}; }
  void SurlignerColonnes(TColonne* AColonne, TColonne* AColonneLibelle) override {
    Surlignages.emplace_back(AColonne, AColonneLibelle);
  }
  void SelectionnerCellules(const std::vector<Quorlin::TPoint>& ACellules) override { Selections.push_back(ACellules); }
  void ViderStatistiques() override {
    ++Vidages;
    TGenStatsObject::ViderStatistiques();
  }

  std::vector<std::unique_ptr<TColonne>> Colonnes;
  std::vector<std::vector<TypeInfosCell>> Valeurs;
  Quorlin::String NomTri1;
  std::vector<std::pair<TColonne*, TColonne*>> Surlignages;
  std::vector<std::vector<Quorlin::TPoint>> Selections;
  int32_t Chargements = 0;
  // The list is gone: it has no column any more (the test keeps them, so
  // that a page that still read them would not crash but be seen).
  bool ListePartie = false;
  int32_t Vidages = 0;

  // No column was highlighted since the highlights were last cleared.
  bool AucuneColonneSurlignee() const {
    for (const auto& [colonne, libelle] : Surlignages)
      if (colonne || libelle) return false;
    return true;
  }
};

// A statistics page over a test source, in French settings; the page is
// freed after the test.
template <class TFiche> class TEssaiPageStats : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Quorlin::ForcerLocaleFormats(u"fr_FR");
  }
  void TearDown() override {
    if (FFiche) FFiche->Free();
    Quorlin::ForcerLocaleFormats(u"");
    TEssaiIhm::TearDown();
  }
  TFiche* Ouvrir() {
    FFiche = Quorlin::Nouveau<TFiche>(nullptr, Quorlin::TRef<Quorlin::IDataSourceListe>(FSource.Get()));
    return FFiche;
  }
  // Shown at that size, laid out.
  void Montrer(int32_t ALargeur, int32_t AHauteur) {
    FFiche->Show();
    FFiche->SetBounds(0, 0, ALargeur, AHauteur);
    Quorlin::Application->ProcessMessages();
  }

  Quorlin::TRef<TSourceStatsEssai> FSource{Quorlin::Nouveau<TSourceStatsEssai>()};
  TFiche* FFiche = nullptr;
};

inline Quorlin::TypeInfosCell CelluleNombre(double AValeur) {
  Quorlin::TypeInfosCell c;
  c.CreateNombre(AValeur, 0, Quorlin::TypeAffichageZero::azVide, false);
  return c;
}
inline Quorlin::TypeInfosCell CelluleTexte(const Quorlin::String& ATexte) {
  Quorlin::TypeInfosCell c;
  c.CreateStd(ATexte);
  return c;
}
inline std::vector<Quorlin::TypeInfosCell> Nombres(std::initializer_list<double> AValeurs) {
  std::vector<Quorlin::TypeInfosCell> cellules;
  for (double v : AValeurs) cellules.push_back(CelluleNombre(v));
  return cellules;
}
inline std::vector<Quorlin::TypeInfosCell> Textes(std::initializer_list<const char16_t*> ATextes) {
  std::vector<Quorlin::TypeInfosCell> cellules;
  for (const char16_t* t : ATextes) cellules.push_back(CelluleTexte(t));
  return cellules;
}

} // namespace QuorlinTest
