#include "console/settings/EcrPanelOrvikMessage.h"

#include "application/MessageSimple.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "database/tables/CustomXi.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/PressePapiers.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/I_PersonnalisationCalendrier.h"
#include "ui/controls/QLCalendar.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <algorithm>

namespace Quorlin {

std::array<bool, KNombreMaxOptionsPanel + 1> EtatsCasesACocher{};

void CocheOptionClick(TObjet* ASender) {
  auto* cases = dynamic_cast<TQLCheckBox*>(ASender);
  if (cases && cases->Tag() >= 1 && cases->Tag() <= KNombreMaxOptionsPanel)
    EtatsCasesACocher[size_t(cases->Tag())] = cases->Checked();
}

namespace {

TQLSkinPanel* Panneau(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom) {
  auto* p = Nouveau<TQLSkinPanel>(AOwner);
  p->SetParent(AParent);
  p->SetName(ANom);
  return p;
}

TQLLabel* Etiquette(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom) {
  auto* l = Nouveau<TQLLabel>(AOwner);
  l->SetParent(AParent);
  l->SetName(ANom);
  l->SetParentColor(true);
  return l;
}

// A control's height for its caption at that width, up to five of its own
// heights (the target of the word-wrapped options).
template <class C> void AjusterOption(C* AControle, int32_t ALargeur, bool AWordWrap) {
  AControle->SetWordWrap(AWordWrap);
  AControle->SetTargetWidth(ALargeur);
  AControle->SetTargetHeight(5 * AControle->Height());
  AControle->SetAutoSize(true);
}

// The option at APosition (from 1): its control at that place and width,
// its caption, its Tag and its click handler; checked by the caller.
template <class C, class O>
C* CreerOption(TComponent* AOwner, TWinControl* APanel, const char16_t* ANom, int32_t APosition, int32_t ALeft,
               int32_t ATop, int32_t ALargeur, bool AWordWrap, const O& AOption) {
  auto* c = Nouveau<C>(AOwner);
  c->SetParent(APanel);
  c->SetName(ANom + IntToStr(APosition));
  c->SetBounds(ALeft, ATop, ALargeur, c->Height());
  c->SetCaption(AOption.Texte);
  AjusterOption(c, ALargeur, AWordWrap);
  c->SetTag(APosition);
  if (AOption.Event) c->OnClick = AOption.Event;
  return c;
}

} // namespace

TFichePanelOrvikMessage::TFichePanelOrvikMessage(TComponent* AOwner) : TQLSkinFrame(AOwner) {
  SetName(u"FichePanelOrvikMessage");
  SetBounds(0, 0, 424, 261);
  PanelTexteEtScrollBar = Panneau(this, this, u"PanelTexteEtScrollBar");
  ScrollBarPanel = Nouveau<TQLScrollBar>(this);
  ScrollBarPanel->SetParent(PanelTexteEtScrollBar);
  ScrollBarPanel->SetName(u"ScrollBarPanel");
  ScrollBarPanel->SetKind(sbVertical);
  ScrollBarPanel->SetAlign(alRight);
  ScrollBarPanel->SetWidth(15);
  ScrollBarPanel->SetVisible(false);
  ScrollBarPanel->OnChange = [this](TObjet*) { ScrollBarPanelChange(); };
  PanelTexte = Panneau(this, PanelTexteEtScrollBar, u"PanelTexte");
  Titre = Etiquette(this, PanelTexte, u"Titre");
  TexteMessage = Etiquette(this, PanelTexte, u"TexteMessage");
  PanelCheckBoxEtRadioBouton = Panneau(this, this, u"PanelCheckBoxEtRadioBouton");
  PanelComboBox = Panneau(this, this, u"PanelComboBox");
  LabelComboBox = Etiquette(this, PanelComboBox, u"LabelComboBox");
  LabelComboBox->SetWordWrap(true);
}

TQLCheckBox* TFichePanelOrvikMessage::CaseACocher(int32_t APosition) const {
  return APosition >= 1 && APosition <= KNombreMaxOptionsPanel ? FCasesACocher[size_t(APosition - 1)] : nullptr;
}

TQLRadioButton* TFichePanelOrvikMessage::BoutonRadio(int32_t APosition) const {
  return APosition >= 1 && APosition <= KNombreMaxOptionsPanel ? FBoutonsRadio[size_t(APosition - 1)] : nullptr;
}

void TFichePanelOrvikMessage::CreerPanelOrvikMessageAvecRadioButtonEtCheckBox(
    const String& ATitre, const String& ATexte, bool AAvecRetourLigne, int32_t ALargeur, int32_t AHauteurMin,
    int32_t AHauteurMax, bool AOptionsEnBas, bool ARadio, int32_t ANombre,
    const TypeListeTexteEventCheckedPourCheckBox& AOptions, const std::vector<uint32_t>& APositionsCheckBox) {
  FDisposeAuRedimensionnement = true;
  FLargeurDisposee = 0;
  FTitre = ATitre;
  FTexte = ATexte;
  FAvecRetourLigne = AAvecRetourLigne;
  FHauteurMin = AHauteurMin;
  FHauteurMax = AHauteurMax;
  FOptionsEnBas = AOptionsEnBas;
  FRadio = ARadio;
  FNombre = std::clamp(ANombre, 0, KNombreMaxOptionsPanel);
  FOptions = AOptions;
  FPositionsCheckBox = APositionsCheckBox;

  PanelTexte->SetAlign(alNone);
  PanelTexte->SetBounds(0, 0, PanelTexte->Width(), PanelTexte->Height());
  TexteMessage->SetWordWrap(true);
  Titre->Font()->SetStyle({fsBold});
  Titre->SetWordWrap(true);
  Titre->SetAutoSize(true);
  Titre->SetWidth(PanelTexte->Width() - 30);
  Titre->SetCaption(ATitre);
  if (ATitre.empty()) Titre->SetHeight(0);

  PanelTexteEtScrollBar->SetWidth(ALargeur);
  PanelTexte->SetWidth(ALargeur);
  PanelCheckBoxEtRadioBouton->SetHeight(0);
  PanelComboBox->SetAlign(alTop);
  PanelComboBox->SetVisible(false);

  if (FNombre > 0) {
    const int32_t largeur = PanelTexte->Width() - (AOptionsEnBas ? 0 : 30);
    if (!APositionsCheckBox.empty())
      InitialiserListeDeRadioBoutonCheckBox(largeur, FNombre, AOptions, APositionsCheckBox,
                                            PanelCheckBoxEtRadioBouton);
    else if (ARadio)
      InitialiserListeDeRadioBouton(largeur, FNombre, AOptions, PanelCheckBoxEtRadioBouton);
    else
      InitialiserListeDeBoiteACoche(largeur, FNombre, AOptions, PanelCheckBoxEtRadioBouton);
  }
  SetWidth(ALargeur);
  Disposer();
}

void TFichePanelOrvikMessage::CreerPanelOrvikMessageAvecCheckBox(
    const String& ATitre, const String& ATexte, bool AAvecRetourLigne, int32_t ALargeur, int32_t AHauteurMin,
    int32_t AHauteurMax, bool AOptionsEnBas, bool ARadio, int32_t ANombre,
    const TypeListeTexteEventCheckedPourCheckBox& AOptions) {
  CreerPanelOrvikMessageAvecRadioButtonEtCheckBox(ATitre, ATexte, AAvecRetourLigne, ALargeur, AHauteurMin,
                                                  AHauteurMax, AOptionsEnBas, ARadio, ANombre, AOptions, {});
}

void TFichePanelOrvikMessage::DisposerTexteUneFois(const String& ATitre, const String& ATexte, int32_t ALargeur) {
  FDisposeAuRedimensionnement = false;
  SetWidth(ALargeur);
  PanelTexteEtScrollBar->SetWidth(ALargeur);
  PanelTexte->SetAlign(alNone);
  PanelTexte->SetBounds(0, 0, ALargeur, PanelTexte->Height());
  for (TQLLabel* l : {Titre, TexteMessage}) {
    l->SetWordWrap(true);
    l->SetAutoSize(false);
  }
  Titre->SetCaption(ATitre);
  const int32_t largeur = ALargeur - 30;
  Titre->SetBounds(15, 4, largeur, ATitre.empty() ? 0 : Titre->MesurerRectangle(largeur, true).Height());
  TexteMessage->SetCaption(ATexte);
  TexteMessage->SetBounds(15, Titre->Top() + Titre->Height() + 15, largeur,
                          ATexte.empty() ? 0 : TexteMessage->MesurerRectangle(largeur, true).Height());
  PanelTexte->SetHeight(ATitre.empty() && ATexte.empty() ? 0 : TexteMessage->Top() + TexteMessage->Height() + 3);
  PanelTexteEtScrollBar->SetBounds(0, 0, ALargeur, PanelTexte->Height());
}

void TFichePanelOrvikMessage::AjusterHauteurUneFois(int32_t AHauteurMin, int32_t AHauteurMax) {
  const int32_t combo = PanelComboBox->Visible() ? PanelComboBox->Height() : 0;
  const int32_t besoin = combo + PanelCheckBoxEtRadioBouton->Height() + PanelTexte->Height() + 24;
  if (besoin < AHauteurMin) {
    SetHeight(AHauteurMin);
  } else if (AHauteurMax > 0 && besoin > AHauteurMax) {
    const int32_t exces = besoin - AHauteurMax;
    ScrollBarPanel->SetParams(0, 0, exces);
    ScrollBarPanel->SetVisible(true);
    PanelTexteEtScrollBar->SetWidth(PanelTexteEtScrollBar->Width() + ScrollBarPanel->Width());
    SetWidth(Width() + ScrollBarPanel->Width());
    PanelTexteEtScrollBar->SetHeight(PanelTexteEtScrollBar->Height() - exces);
    ScrollBarPanel->SetHeight(PanelTexteEtScrollBar->Height());
    SetHeight(AHauteurMax);
  } else {
    SetHeight(besoin);
  }
  SetColor(clWhite);
}

void TFichePanelOrvikMessage::CreerPanelOrvikMessageAvecCheckBoxEtComboBox(
    const String& ATitre, const String& ATexte, int32_t ALargeur, int32_t AHauteurMin, int32_t AHauteurMax,
    bool AAvecOptions, bool AAvecCombo, bool AOptionsEnBas, bool ARadio, int32_t ANombre,
    const TypeListeTexteEventCheckedPourCheckBox& AOptions, const std::vector<String>& AElementsCombo,
    int32_t AElementChoisi, const String& ALibelleCombo, TNotifyEvent AEvenementCombo) {
  DisposerTexteUneFois(ATitre, ATexte, ALargeur);
  PanelComboBox->SetAlign(alNone);
  PanelComboBox->SetVisible(AAvecCombo);
  if (AAvecCombo)
    InitialiserComboBox(PanelTexte->Width(), PanelComboBox, AElementsCombo, AEvenementCombo, AElementChoisi,
                        ALibelleCombo);
  else
    PanelComboBox->SetHeight(0);
  PanelCheckBoxEtRadioBouton->SetHeight(0);
  const int32_t nombre = std::clamp(ANombre, 0, KNombreMaxOptionsPanel);
  if (AAvecOptions && nombre > 0) {
    const int32_t largeur = PanelTexte->Width() - (AOptionsEnBas ? 0 : 30);
    if (ARadio)
      InitialiserListeDeRadioBouton(largeur, nombre, AOptions, PanelCheckBoxEtRadioBouton);
    else
      InitialiserListeDeBoiteACoche(largeur, nombre, AOptions, PanelCheckBoxEtRadioBouton);
  }
  PanelCheckBoxEtRadioBouton->SetLeft(AOptionsEnBas ? 5 : 30);
  // From the top: the combo, the text, the options.
  const int32_t combo = AAvecCombo ? PanelComboBox->Height() : 0;
  PanelComboBox->SetTop(0);
  PanelTexteEtScrollBar->SetTop(combo);
  AjusterHauteurUneFois(AHauteurMin, AHauteurMax);
  PanelCheckBoxEtRadioBouton->SetTop(AOptionsEnBas ? Height() - PanelCheckBoxEtRadioBouton->Height()
                                                   : PanelTexteEtScrollBar->Top() + PanelTexteEtScrollBar->Height());
}

TQLEditDateCalendar* TFichePanelOrvikMessage::EditDate(int32_t APosition) const {
  return APosition >= 1 && APosition <= KNombreMaxOptionsPanel ? FEditsDates[size_t(APosition - 1)] : nullptr;
}

void TFichePanelOrvikMessage::CreerPanelOrvikMessageAvecCheckBoxEtComboDateAssocie(
    const String& ATitre, const String& ATexte, int32_t ALargeur, int32_t AHauteurMin, int32_t AHauteurMax,
    bool AAvecOptions, bool AOptionsEnBas, int32_t ANombre,
    const std::vector<TypeTexteEventCheckedDateAssociePourCheckBox>& AOptionsDates) {
  DisposerTexteUneFois(ATitre, ATexte, ALargeur);
  PanelComboBox->SetAlign(alNone);
  PanelComboBox->SetHeight(0);
  PanelCheckBoxEtRadioBouton->SetHeight(0);
  const int32_t nombre = std::clamp(std::min(ANombre, int32_t(AOptionsDates.size())), 0, KNombreMaxOptionsPanel);
  if (AAvecOptions && nombre > 0)
    InitialiserListeDeRadioBoutonAvecComboDate(PanelTexte->Width() - (AOptionsEnBas ? 0 : 30), nombre, AOptionsDates,
                                               PanelCheckBoxEtRadioBouton);
  PanelCheckBoxEtRadioBouton->SetLeft(AOptionsEnBas ? 5 : 30);
  PanelTexteEtScrollBar->SetTop(0);
  AjusterHauteurUneFois(AHauteurMin, AHauteurMax);
  // From the top: the text, the combo panel, the options; at the bottom,
  // the options against the edge and the combo panel right above them.
  if (AOptionsEnBas) {
    PanelCheckBoxEtRadioBouton->SetTop(Height() - PanelCheckBoxEtRadioBouton->Height());
    PanelComboBox->SetTop(PanelCheckBoxEtRadioBouton->Top() - PanelComboBox->Height());
  } else {
    PanelComboBox->SetTop(PanelTexteEtScrollBar->Height());
    PanelCheckBoxEtRadioBouton->SetTop(PanelComboBox->Top() + PanelComboBox->Height());
  }
}

void TFichePanelOrvikMessage::InitialiserListeDeRadioBoutonAvecComboDate(
    int32_t ALargeur, int32_t ANombre, const std::vector<TypeTexteEventCheckedDateAssociePourCheckBox>& AOptions,
    TQLSkinPanel* APanel) {
  APanel->SetWidth(ALargeur);
  int32_t haut = 4;
  for (int32_t i = 1; i <= std::min({ANombre, KNombreMaxOptionsPanel, int32_t(AOptions.size())}); ++i) {
    const TypeTexteEventCheckedDateAssociePourCheckBox& option = AOptions[size_t(i - 1)];
    auto* r = CreerOption<TQLRadioButton>(this, APanel, u"RadioButton", i, 4, haut, ALargeur - 8, true, option);
    r->SetCheckedSansEvenement(option.Checked);
    FBoutonsRadio[size_t(i - 1)] = r;
    haut += r->Height() + 4;
    if (option.AvecDate) {
      auto* d = Nouveau<TQLEditDateCalendar>(this);
      d->SetParent(APanel);
      d->SetName(u"EditDate" + IntToStr(i));
      d->SetLeft(26);
      d->SetTop(r->Top() + r->Height());
      d->SetDateMin(option.DateMin);
      d->SetDateMax(option.DateMax);
      d->SetDate(option.Date);
      d->SetModeAffichageMois(TypeModeAffichageMois::MAM_TousEntreMinEtMax);
      if (option.EvenementChangementDate) d->OnDateChange = option.EvenementChangementDate;
      FEditsDates[size_t(i - 1)] = d;
      haut += d->Height();
    }
  }
  APanel->SetHeight(ANombre > 0 ? haut : 0);
}

void TFichePanelOrvikMessage::CreerPanelOrvikMessageAvecComboBox(const String& ATitre, const String& ATexte,
                                                                 int32_t ALargeur, int32_t AHauteurMin,
                                                                 int32_t AHauteurMax,
                                                                 const std::vector<String>& AElementsCombo,
                                                                 int32_t AElementChoisi,
                                                                 TNotifyEvent AEvenementCombo) {
  DisposerTexteUneFois(ATitre, ATexte, ALargeur);
  PanelCheckBoxEtRadioBouton->SetHeight(0);
  PanelComboBox->SetAlign(alNone);
  PanelComboBox->SetVisible(true);
  PanelComboBox->SetWidth(ALargeur);
  InitialiserComboBox(PanelComboBox->Width(), PanelComboBox, AElementsCombo, AEvenementCombo, AElementChoisi,
                      String());
  // From the top: the text, the combo.
  PanelTexteEtScrollBar->SetTop(0);
  PanelComboBox->SetTop(PanelTexteEtScrollBar->Height());
  AjusterHauteurUneFois(AHauteurMin, AHauteurMax);
}

void TFichePanelOrvikMessage::InitialiserComboBox(int32_t ALargeur, TQLSkinPanel* APanel,
                                                  const std::vector<String>& AElements, TNotifyEvent AEvenement,
                                                  int32_t AIndex, const String& ALibelle) {
  APanel->SetWidth(ALargeur);
  LabelComboBox->SetParent(APanel);
  LabelComboBox->SetAutoSize(false);
  LabelComboBox->SetWordWrap(false);
  LabelComboBox->SetCaption(ALibelle);
  const TRect texte = LabelComboBox->MesurerRectangle(0, true);
  LabelComboBox->SetBounds(18, 4, ALibelle.empty() ? 0 : texte.Width() + 5, texte.Height());
  if (!ComboBox) {
    ComboBox = Nouveau<TQLComboBox>(this);
    ComboBox->SetName(u"ComboBox");
  }
  ComboBox->SetParent(APanel);
  ComboBox->SetVisible(true);
  int32_t largeur = ALargeur - LabelComboBox->Left() - LabelComboBox->Width() - 19;
  ComboBox->SetItems(AElements);
  // The widest item, measured as the label would draw it.
  int32_t plusLarge = 0;
  for (const String& element : AElements) {
    LabelComboBox->SetCaption(element);
    plusLarge = std::max(plusLarge, LabelComboBox->MesurerRectangle(0, true).Width());
  }
  LabelComboBox->SetCaption(ALibelle);
  const int32_t prefere = plusLarge + 50;
  if (largeur < prefere) {
    // Its items do not fit beside the label: under it.
    ComboBox->SetBounds(0, LabelComboBox->Top() + LabelComboBox->Height() + 4, std::min(APanel->Width(), prefere),
                        16);
  } else {
    ComboBox->SetBounds(LabelComboBox->Left() + LabelComboBox->Width() + 4, 4, prefere, 16);
  }
  ComboBox->SetItemIndex(AIndex);
  ComboBox->OnChange = AEvenement;
  // Tall enough for the combo wherever it went.
  APanel->SetHeight(ComboBox->Top() + ComboBox->Height() + 5 - (ComboBox->Top() == 4 ? 4 : 0));
}

void TFichePanelOrvikMessage::InitialiserListeDeBoiteACoche(int32_t ALargeur, int32_t ANombre,
                                                            const TypeListeTexteEventCheckedPourCheckBox& AOptions,
                                                            TQLSkinPanel* APanel) {
  APanel->SetWidth(ALargeur);
  int32_t haut = 4;
  for (int32_t i = 1; i <= std::min(ANombre, KNombreMaxOptionsPanel); ++i) {
    const TypeTexteEventCheckedPourCheckBox& option = AOptions[size_t(i - 1)];
    auto* c = CreerOption<TQLCheckBox>(this, APanel, u"CheckBox", i, 4, haut, ALargeur - 8, true, option);
    c->SetAlign(alTop);
    c->SetCheckedSansEvenement(option.Checked);
    FCasesACocher[size_t(i - 1)] = c;
    haut += c->Height() + 4;
  }
  // The last top + 4: the step already added it.
  APanel->SetHeight(ANombre > 0 ? haut : 0);
}

void TFichePanelOrvikMessage::InitialiserListeDeRadioBouton(int32_t ALargeur, int32_t ANombre,
                                                            const TypeListeTexteEventCheckedPourCheckBox& AOptions,
                                                            TQLSkinPanel* APanel) {
  InitialiserListeDeRadioBoutonCheckBox(ALargeur, ANombre, AOptions, {}, APanel);
}

void TFichePanelOrvikMessage::InitialiserListeDeRadioBoutonCheckBox(
    int32_t ALargeur, int32_t ANombre, const TypeListeTexteEventCheckedPourCheckBox& AOptions,
    const std::vector<uint32_t>& APositions, TQLSkinPanel* APanel) {
  APanel->SetWidth(ALargeur);
  int32_t haut = 6;
  TQLRadioButton* aCocher = nullptr;
  for (int32_t i = 1; i <= std::min(ANombre, KNombreMaxOptionsPanel); ++i) {
    const TypeTexteEventCheckedPourCheckBox& option = AOptions[size_t(i - 1)];
    TButtonControl* controle = nullptr;
    if (std::find(APositions.begin(), APositions.end(), uint32_t(i)) != APositions.end()) {
      auto* c = CreerOption<TQLCheckBox>(this, APanel, u"CheckBox", i, 16, haut, ALargeur - 32, false, option);
      c->SetCheckedSansEvenement(option.Checked);
      FCasesACocher[size_t(i - 1)] = c;
      controle = c;
    } else {
      auto* r = CreerOption<TQLRadioButton>(this, APanel, u"RadioButton", i, 4, haut, ALargeur - 8, true, option);
      if (option.Checked) aCocher = r;
      FBoutonsRadio[size_t(i - 1)] = r;
      controle = r;
    }
    haut += controle->Height() + 4;
  }
  // Of the radio buttons, the last one asked checked.
  if (aCocher) aCocher->SetCheckedSansEvenement(true);
  APanel->SetHeight(ANombre > 0 ? haut - 4 + 6 : 0);
}

void TFichePanelOrvikMessage::ScrollBarPanelChange() { PanelTexte->SetTop(-ScrollBarPanel->Position()); }

void TFichePanelOrvikMessage::Resize() {
  TQLSkinFrame::Resize();
  if (FDisposeAuRedimensionnement && !FEnDisposition && Width() != FLargeurDisposee) Disposer();
}

void TFichePanelOrvikMessage::DisposerTexte() {
  if (!FTexte.empty()) {
    if (PanelTexte->Parent()) PanelTexte->SetWidth(PanelTexte->Parent()->ClientWidth());
    const String legende = FAvecRetourLigne ? FTexte + u"\r\n" : FTexte;
    TexteMessage->SetAutoSize(false);
    TexteMessage->SetCaption(legende);
    const int32_t largeur = PanelTexte->Width() - 30;
    const TRect r = TexteMessage->MesurerRectangle(largeur, true);
    TexteMessage->SetBounds(15, Titre->Top() + Titre->Height() + 15, largeur, r.Height());
  } else {
    TexteMessage->SetHeight(0);
  }
  if (!FTitre.empty() || !FTexte.empty()) {
    PanelTexte->SetHeight(TexteMessage->Top() + TexteMessage->Height());
    PanelTexteEtScrollBar->SetHeight(PanelTexte->Top() + PanelTexte->Height());
  } else {
    PanelTexte->SetHeight(0);
    PanelTexteEtScrollBar->SetHeight(0);
  }
  ScrollBarPanel->SetHeight(PanelTexteEtScrollBar->Height());
}

void TFichePanelOrvikMessage::Disposer() {
  FEnDisposition = true;
  Titre->SetLeft(15);
  Titre->SetTop(4);
  if (FTitre.empty()) Titre->SetHeight(0);
  FLargeurDisposee = Width();
  DisposerTexte();
  PanelTexteEtScrollBar->SetTop(0);
  PanelComboBox->SetVisible(false);
  PanelCheckBoxEtRadioBouton->SetLeft(FOptionsEnBas ? 5 : 30);
  const int32_t besoin =
      PanelTexteEtScrollBar->Top() + PanelTexteEtScrollBar->Height() + PanelCheckBoxEtRadioBouton->Height() + 24;
  auto sansAscenseur = [this] {
    if (ScrollBarPanel->Visible()) {
      ScrollBarPanel->SetVisible(false);
      DisposerTexte();
    }
  };
  if (besoin < FHauteurMin) {
    SetHeight(FHauteurMin);
    sansAscenseur();
  } else if (FHauteurMax > 0 && besoin > FHauteurMax) {
    ScrollBarPanel->SetVisible(true);
    PanelTexteEtScrollBar->SetHeight(PanelTexteEtScrollBar->Height() - (besoin - FHauteurMax));
    ScrollBarPanel->SetHeight(PanelTexteEtScrollBar->Height());
    ScrollBarPanel->SetAlign(alRight);
    ScrollBarPanel->SetParams(0, 0, PanelTexte->Height());
    SetWidth(PanelTexteEtScrollBar->Width());
    FLargeurDisposee = Width();
    SetHeight(FHauteurMax);
  } else {
    SetHeight(besoin);
    sansAscenseur();
  }
  if (FOptionsEnBas)
    PanelCheckBoxEtRadioBouton->SetTop(Height() - PanelCheckBoxEtRadioBouton->Height());
  else
    PanelCheckBoxEtRadioBouton->SetTop(PanelTexteEtScrollBar->Top() + PanelTexteEtScrollBar->Height());
  SetColor(clWhite);
  FEnDisposition = false;
}

int32_t ConfirmerDuplication(bool& ARecupererUtilisateurs) {
  auto* confirmation = Nouveau<TConfirmation>(Application ? Application->MainForm() : nullptr);
  TypeListeTexteEventCheckedPourCheckBox options;
  options[0] = {Res(RS_PM_RecupererUtilisateursRuvuvere), CocheOptionClick, true};
  EtatsCasesACocher[1] = true;
  confirmation->CreerPanelOrvikMessageAvecCheckBox(String(), Res(RS_PM_ConfirmerDuplication), true, 418, 50, 418,
                                                   false, false, 1, options);
  const int32_t reponse =
      AfficherMessageSimple(true, String(), String(), 1, 3, confirmation, false, true, 0, 0);
  confirmation->Free();
  ARecupererUtilisateurs = EtatsCasesACocher[1];
  return reponse;
}

// --- TFicheTexteSansEdition --------------------------------------------------------------------

TFicheTexteSansEdition::TFicheTexteSansEdition(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheTexteSansEdition");
  SetCaption(u"TexteSansEdition");
  SetClientWidth(464);
  SetClientHeight(74);
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  Constraints().SetMaxWidth(600);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  EditTexte = Nouveau<TQLEdit>(this);
  EditTexte->SetParent(this);
  EditTexte->SetName(u"EditTexte");
  EditTexte->SetBounds(8, 12, 448, 21);
  EditTexte->SetAnchors({akLeft, akTop, akRight});
  EditTexte->SetReadOnly(true);
  BtnAnnuler = Nouveau<TQLButton>(this);
  BtnAnnuler->SetParent(this);
  BtnAnnuler->SetName(u"BtnAnnuler");
  BtnAnnuler->SetBounds(376, 44, 80, 22);
  BtnAnnuler->SetAnchors({akRight, akBottom});
  BtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrClose); };
  BtnAnnuler->SetCaption(Res(RS_PM_Fermer));
  BtnAnnuler->SetCancel(true);
}

void TFicheTexteSansEdition::DoShow() {
  FormShow();
  TQLSkinForm::DoShow();
}

void TFicheTexteSansEdition::FormShow() {
  EditTexte->SetText(FTexte);
  FixerTextePressePapiers(EditTexte->Text());
  EditTexte->SetReadOnly(true);
  BtnAnnuler->SetCaption(Res(RS_PM_Fermer));
}

void AfficherTexte(const String& ACaption, const String& ATexte) {
  auto* fiche = Nouveau<TFicheTexteSansEdition>(nullptr);
  fiche->SetCaption(ACaption);
  fiche->SetTexte(ATexte);
  fiche->ShowModal();
  fiche->Free();
}

void VoirGUID(IGestionNetBaseUtilisateurs* AGestionBase, uint32_t ANumeroServeurDonnees,
              uint32_t ANumeroServeurSecondaire, const String& ATexte) {
  String texte = ATexte;
  if (texte.empty()) {
    TBaseXiUTI* base = AGestionBase ? AGestionBase->BaseXiUTI() : nullptr;
    if (!base) return;
    if (ANumeroServeurSecondaire != 0) {
      TypeServeurSecondaire s;
      if (!base->ServeurSecondaire()->Lire(ANumeroServeurSecondaire, s))
        throw EExceptionArticleInexistant(base->ServeurSecondaire(), ANumeroServeurSecondaire);
      texte = s.GUID;
    } else {
      TypeServeurDonnees s;
      if (!base->ServeurDonnees()->Lire(ANumeroServeurDonnees, s))
        throw EExceptionArticleInexistant(base->ServeurDonnees(), ANumeroServeurDonnees);
      texte = s.GUID;
    }
  }
  if (OptionsCommunProduits.debug) texte = u"-Serveur \"" + texte + u"\"";
  AfficherTexte(Res(RS_PM_GUID), texte);
}

} // namespace Quorlin
