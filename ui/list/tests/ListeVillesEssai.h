// The outer list the search, sort and counter tests stand on: six towns
// under one title row, in the order of their ranks, a column "Ville" and
// a column "Code", bound through an interfaceur that keeps the sort
// directions it is given and the parents a test sets.
#pragma once

#include "platform/ihm/Application.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/tests/GrilleEssai.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include <map>

namespace QuorlinTest::ListeVillesEssai {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

class TInterfaceurVilles : public TInterfaceurEssai {
public:
  using TInterfaceurEssai::TInterfaceurEssai;
  TypeSensDeTri Sens;
  std::vector<TypeSensDeTri> SensEcrits;
  // Record -> parent record; none by default.
  std::map<uint32_t, uint32_t> Peres;
  TypeSensDeTri GetSensDeTri() override { return Sens; }
  void SetSensDeTri(TypeSensDeTri A) override {
    Sens = A;
    SensEcrits.push_back(A);
  }
  // Every deploy-all asked (True: deploy).
  std::vector<bool> Deploiements;
  bool Deploye = true;
  bool DeployerTout(bool ADeployer, int32_t&, std::vector<uint32_t>&) override {
    Deploiements.push_back(ADeployer);
    Deploye = ADeployer;
    return true;
  }
  bool ToutEstDeploye() override { return Deploye; }
  uint32_t GetNumeroPere(uint32_t ANumero) override {
    const auto it = Peres.find(ANumero);
    return it == Peres.end() ? 0 : it->second;
  }
};

inline const char16_t* const KVilles[] = {u"Paris", u"Lyon", u"Lille", u"Nantes", u"Lens", u"Nice"};
constexpr int32_t KNombreVilles = 6;

class TEssaiVilles : public ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    FGrille->SetFixedCols(0);
    for (const char16_t* nom : {u"Ville", u"Code"}) {
      auto* c = Nouveau<TColonneEssai>(nom, 80);
      c->FLargeurLuePersistance = true;
      c->Largeur = 80;
      c->TitreLong = nom;
      const String titre = nom;
      const bool ville = titre == u"Ville";
      c->Cellule = [ville](uint32_t ANumero, TypeInfosCell& AInfos) {
        if (ANumero < 1 || ANumero > uint32_t(KNombreVilles)) return false;
        AInfos.CreateStd(ville ? String(KVilles[ANumero - 1]) : u"C" + IntToStr(int64_t(ANumero)));
        return true;
      };
      c->Titre = [titre](int32_t, TypeInfosCell& AInfos) {
        AInfos.CreateStd(titre);
        return true;
      };
      FGrille->AjouterColonne(c);
    }
    FInterfaceur = Nouveau<TInterfaceurVilles>(FTable.ParRang.Index());
    FListe->SetInterfaceurListe(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FListe->SetRowCount(KNombreVilles + 1);
    FForme->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    FListe->SetInterfaceurListe(nullptr);
    TEssaiListe::TearDown();
  }
  // The grid row that shows a record.
  int32_t LigneDe(uint32_t ANumero) { return FTable.ParRang.Index()->RangDeNumero(ANumero) + FGrille->FixedRows() - 1; }
  uint32_t NumeroDe(int32_t ARow) { return FTable.ParRang.Index()->NumeroDeRang(ARow - FGrille->FixedRows() + 1); }
  // The records in the reverse order (what a sort handler would do).
  void Inverser() {
    for (int32_t passe = 0; passe < 2; ++passe)
      for (uint32_t n = 1; n <= uint32_t(KNombreVilles); ++n) {
        TypeFicheEssai f = FTable.Lire(n);
        f.Rang = passe == 0 ? f.Rang + 100 : KNombreVilles + 1 - (f.Rang - 100);
        FTable.Modifier(n, f);
      }
  }
  // The rows of no height, from the first data row.
  std::vector<int32_t> LignesCachees() {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < FGrille->RowCount(); ++i)
      if (FGrille->GetRowHeight(i) == 0) r.push_back(i);
    return r;
  }
  TTableEssai FTable{KNombreVilles};
  TRef<TInterfaceurVilles> FInterfaceur;
};

} // namespace QuorlinTest::ListeVillesEssai
