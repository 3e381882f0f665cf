/*
 * Lets the user pick a printer, a paper format and a number of copies, working directly on the
 * TImprimante it is given. The constructor keeps that printer's settings in FAvant before anything
 * changes, then selects it in the list. Each choice in the list switches the printer itself
 * through ImprimanteChoisie, so that its own formats can be read. Executer shows the dialog, then
 * either writes the choices with Appliquer or puts the first printer back.
 */
#include "ui/printing/FicheDialogueImprimante.h"

#include "platform/impression/Imprimante.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLRadioCheck.h"

#include <algorithm>

namespace Quorlin {

TFicheDialogueImprimante::TFicheDialogueImprimante(TComponent* AOwner, TImprimante& AImprimante)
    : TQLSkinForm(AOwner), FImprimante(AImprimante) {
  SetCaption(Res(RS_TitreDialogueImprimante));
  SetPosition(poMainFormCenter);
  SetClientWidth(ValeurAuDPI(380));
  SetClientHeight(ValeurAuDPI(150));
  // Positions and sizes are given before DPI scaling, which is applied here to all four values.
  auto placer = [this](TControl* AControle, int32_t L, int32_t T, int32_t W, int32_t H) {
    AControle->SetParent(this);
    AControle->SetBounds(ValeurAuDPI(L), ValeurAuDPI(T), ValeurAuDPI(W), ValeurAuDPI(H));
  };
  auto libelle = [&](const String& ATexte, int32_t ATop) {
    auto* l = Nouveau<TQLLabel>(this);
    // Labels sit 3 lower than the field of the same row, so the two texts line up.
    placer(l, 10, ATop + 3, 100, 16);
    l->SetCaption(ATexte);
    return l;
  };
  auto liste = [&](int32_t ATop) {
    auto* c = Nouveau<TQLComboBox>(this);
    placer(c, 116, ATop, 254, 22);
    c->SetStyle(csDropDownList);
    return c;
  };
  LabelImprimante = libelle(Res(RS_LibelleImprimante), 10);
  CBImprimante = liste(10);
  CBImprimante->SetItems(TImprimante::NomsImprimantes());
  CBImprimante->OnChange = [this](TObjet*) { ImprimanteChoisie(); };
  LabelFormat = libelle(Res(RS_LibelleFormat), 38);
  CBFormat = liste(38);
  LabelCopies = libelle(Res(RS_LibelleCopies), 66);
  EditCopies = Nouveau<TQLNumericEdit>(this);
  placer(EditCopies, 116, 66, 60, 22);
  EditCopies->SetMinValue(1);
  EditCopies->SetMaxValue(999);
  CBCopiesTriees = Nouveau<TQLCheckBox>(this);
  placer(CBCopiesTriees, 190, 68, 180, 18);
  CBCopiesTriees->SetCaption(Res(RS_CopiesTriees));
  BtnAnnuler = Nouveau<TQLButton>(this);
  placer(BtnAnnuler, 290, 114, 80, 26);
  BtnAnnuler->SetCaption(Res(RS_Annuler));
  BtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  BtnValider = Nouveau<TQLButton>(this);
  placer(BtnValider, 204, 114, 80, 26);
  BtnValider->SetCaption(Res(RS_Valider));
  BtnValider->OnClick = [this](TObjet*) { SetModalResult(mrOk); };

  // The printer's present settings.
  if (FImprimante.Existe()) FAvant = FImprimante.Parametres();
  const std::vector<String>& noms = CBImprimante->Items();
  const auto courante = std::find(noms.begin(), noms.end(), FImprimante.Existe() ? FImprimante.Nom() : String());
  // With names A, B, C and B current, the index is 1. A current printer missing from the list
  // selects the first name, and an empty list gives -1.
  CBImprimante->SetItemIndex(courante == noms.end() ? (noms.empty() ? -1 : 0) : int32_t(courante - noms.begin()));
  const TParametresImprimante p = FImprimante.Existe() ? FImprimante.Parametres() : TParametresImprimante();
  // Settings with no copies count are shown as 1, the lowest value the field accepts.
  EditCopies->SetValue(std::max(1, p.Copies));
  CBCopiesTriees->SetChecked(p.CopiesTriees);
  // Called directly so that the formats are filled for the initial selection, without relying on
  // the combo to raise OnChange.
  ImprimanteChoisie();
}

TFicheDialogueImprimante::~TFicheDialogueImprimante() = default;

bool TFicheDialogueImprimante::CopiesTriees() const { return CBCopiesTriees->Checked(); }

void TFicheDialogueImprimante::ImprimanteChoisie() {
  // FCodesPapier runs parallel to the items of CBFormat. Emptied first, it holds no code of the
  // previous printer if the method returns early.
  FCodesPapier.clear();
  std::vector<String> formats;
  const int32_t i = CBImprimante->ItemIndex();
  if (i < 0) {
    CBFormat->SetItems({});
    return;
  }
  // Read on the printer itself, which follows the list; Annuler puts the
  // first one back.
  const String nom = CBImprimante->Items()[size_t(i)];
  if (!FImprimante.Existe() || nom != FImprimante.Nom()) FImprimante.SetNom(nom);
  // Read after the switch, so it is the format of the printer just chosen.
  const int16_t actuel = FImprimante.Parametres().FormatPapier;
  // Stays 0, the first format, when the printer's present one is not among those it lists.
  int32_t choisi = 0;
  for (const TFormatPapierImprimante& f : FImprimante.Formats()) {
    if (f.Code == actuel) choisi = int32_t(formats.size());
    formats.push_back(f.Nom);
    FCodesPapier.push_back(f.Code);
  }
  CBFormat->SetItems(formats);
  CBFormat->SetItemIndex(formats.empty() ? -1 : choisi);
}

// Writes the choices to the printer; without a selected printer it changes nothing.
void TFicheDialogueImprimante::Appliquer() {
  const int32_t i = CBImprimante->ItemIndex();
  if (i < 0) return;
  FImprimante.SetNom(CBImprimante->Items()[size_t(i)]);
  // Starts from the chosen printer's own settings, so those not changed below are written back as
  // they were.
  TParametresImprimante p = FImprimante.Parametres();
  p.Copies = std::max(1, int32_t(EditCopies->Value()));
  const int32_t f = CBFormat->ItemIndex();
  // Without a valid format choice, the printer keeps its present paper.
  if (f >= 0 && size_t(f) < FCodesPapier.size()) p.FormatPapier = FCodesPapier[size_t(f)];
  FImprimante.SetParametres(p);
}

bool TFicheDialogueImprimante::Executer() {
  if (ShowModal() == mrOk) {
    Appliquer();
    return true;
  }
  // Browsing the list changes only which printer is active, so there is nothing to restore if the
  // name is still the first one. FAvant is empty when no printer existed at the start.
  if (!FAvant.EstVide() && (!FImprimante.Existe() || FImprimante.Nom() != FAvant.NomPeripherique)) {
    // The name goes first, because the settings that follow belong to that printer.
    FImprimante.SetNom(FAvant.NomPeripherique);
    FImprimante.SetParametres(FAvant);
  }
  return false;
}

} // namespace Quorlin
