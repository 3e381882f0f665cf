#include "ui/listframework/QLTableAff.h"

#include "database/tables/InfosChamps.h"

namespace Quorlin {

namespace {

TInfoChamp* ChampAffDuType(TCustomXi& ATable, const String& ANom, const TInfoType* AType) {
  if (ANom.empty()) return nullptr;
  TInfoChamp* champ = ATable.GetInfosChamps().GetInfoChamp(ANom);
  return champ && (!AType || champ->FTypeInfo == AType) ? champ : nullptr;
}

} // namespace

// --- the display object --------------------------------------------------------------

bool TTableAff_::ToutEstDeploye() { return FXi->ToutEstDeployeStandard(); }

bool TTableAff_::ToutDeployer(bool AValeur) { return FXi->ToutDeployerStandard(AValeur); }

void TTableAff_::DeclarerChamps(const String& ANomDeploiement, const String& ANomRef, bool ASansRef,
                                const String& ANomParent, const String& ANomVisible, TXiTableAffListeSelec_* AXi) {
  FChampRef = nullptr;
  FXi = AXi;
  FChampDeploiement = ChampAffDuType(*AXi, ANomDeploiement, &InfoType<bool>());
  FChampVisible = ChampAffDuType(*AXi, ANomVisible, &InfoType<bool>());
  FChampParent = ChampAffDuType(*AXi, ANomParent, &InfoType<uint32_t>());
  if (!ASansRef) FChampRef = ChampAffDuType(*AXi, ANomRef, nullptr);
}

void TTableAff_::SetRef(void* AArticle, uint32_t ARef) const {
  if (FChampRef) FChampRef->SetCardinal(AArticle, ARef);
}

uint32_t TTableAff_::GetRef(const void* AArticle) const { return FChampRef ? FChampRef->GetCardinal(AArticle) : 0; }

uint32_t TTableAff_::GetRefParent(const void* AArticle) const {
  return FChampParent ? FChampParent->GetCardinal(AArticle) : 0;
}

bool TTableAff_::EstDeploye(const void* AArticle) const {
  return FChampDeploiement && FChampDeploiement->GetBoolean(AArticle);
}

std::vector<uint32_t> TTableAff_::GetListeFils(uint32_t ANumeroPere, bool AFilsDirects) {
  return FXi->GetNumerosFils(ANumeroPere, AFilsDirects, false);
}

uint32_t TTableAff_::GetNumeroParent(uint32_t ANumeroArticle) { return FXi->GetNumeroPere(ANumeroArticle); }

// --- the record table ----------------------------------------------------------------------

void TXiTableAffListeSelec_::AttacherTableAff(TTableAff_* ATableAff) {
  FGereParObjetAttache = true;
  FTableAff = ATableAff;
}

// Until a display object is attached, the table answers for itself.
bool TXiTableAffListeSelec_::EstVisible(uint32_t ANumero, const void* AContenu) {
  return FTableAff ? FTableAff->EstVisible(ANumero) : TXiTableAffListe_::EstVisible(ANumero, AContenu);
}

bool TXiTableAffListeSelec_::SuitSonParent(const void* AContenu) {
  return FTableAff ? FTableAff->SuitSonParent(AContenu) : TXiTableAffListe_::SuitSonParent(AContenu);
}

int32_t TXiTableAffListeSelec_::ComparerArticles(const void* AContenu1, const void* AContenu2) {
  return FTableAff ? FTableAff->Comparer(AContenu1, AContenu2) : 0;
}

bool TXiTableAffListeSelec_::EstDeployable(uint32_t ANumero, const void* AContenu) {
  return FTableAff ? FTableAff->EstDeployable(ANumero, AContenu) : TXiTableAffListe_::EstDeployable(ANumero, AContenu);
}

void TXiTableAffListeSelec_::DeploiementModifie(uint32_t ANumero, const void* AContenu, bool ADeploye) {
  if (FTableAff) FTableAff->ApresDeploiement(ANumero, AContenu, ADeploye);
}

bool TXiTableAffListeSelec_::GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) {
  if (ChampCumulDeclare() || !FTableAff) return TXiTableAffListe_::GetInfoCumul(ANumero, AInfo);
  return FTableAff->GetInfoCumul(ANumero, AInfo);
}

void TXiTableAffListeSelec_::RemplirInfoCumul(TypeInfoCumul& AInfo, uint32_t ANumero, const void* AContenu) {
  if (FTableAff) FTableAff->CalculerInfoCumul(AInfo, ANumero, AContenu);
}

bool TXiTableAffListeSelec_::DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  return FTableAff ? FTableAff->ToutDeployer(ADeployer) : TXiTableAffListe_::DeployerTout(ADeployer, AOption, ANumeros);
}

bool TXiTableAffListeSelec_::ToutEstDeploye() {
  return FTableAff ? FTableAff->ToutEstDeploye() : TXiTableAffListe_::ToutEstDeploye();
}

void TXiTableAffListeSelec_::Vider() {
  TXiTableAffListe_::Vider();
  FRechargee = true;
}

bool TXiTableAffListeSelec_::ToutDeployerStandard(bool AValeur) {
  int32_t option = 0;
  std::vector<uint32_t> numeros;
  return TXiTableAffListe_::DeployerTout(AValeur, option, numeros);
}

void TXiTableAffListeSelec_::RemplirInfoCumul(TypeInfoCumul& AInfo, uint32_t ANumero, const void* AArticle,
                                              const TypeOptionsAffichageCumul& AOptions) {
  const bool avecFils = !GetNumerosFils(ANumero, true, false).empty();
  const bool deploye = AOptions.FEstDeploye && avecFils;
  if (AOptions.FNiveauMax == 1)
    AInfo = TypeInfoCumul::CreateLigneSeule(deploye, AInfo.DessinCumul);
  else
    AInfo = TypeInfoCumul::CreateLevel(deploye, AOptions.FNiveau, AOptions.FNiveauMax, AInfo.DessinCumul);
  AInfo.DessinCumul = AOptions.FGenreCumul;
  AInfo.AvecCouleurs = AOptions.FAvecCouleurs;
  AInfo.OptionsCumul = TypeOptionsCumul{};
  AInfo.CustomColIndex = AOptions.FCustomColIndex;
  AInfo.CustomIndentNegatif = AOptions.FCustomIndentNegatif;
  AInfo.BoutonsCumul = AOptions.FBoutonsCumul;
  if (avecFils && EstDeployable(ANumero, AArticle))
    AInfo.OptionsCumul = TypeOptionsCumul{TypeOptionCumul::ocDeployable};
  if ((FTableAff && FTableAff->EstSelectionnable(AArticle)) || AOptions.FEstSelectionnable)
    AInfo.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
}

} // namespace Quorlin
