/*
 * Builds the frame that asks how an imported profile file is to be applied: replacing what exists
 * or merging with it. The constructor lays out the controls at fixed positions and sends both
 * radio buttons to one handler, which enables the security policy box for a merge only. The caller
 * then reads the answer through the two const methods, which look at the controls directly, so the
 * frame must still exist at that point.
 */
#include "console/users/import/ConfirmationImportProfils.h"

#include "console/core/ComposantsFiches.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLRadioCheck.h"

namespace Quorlin {

namespace {

constexpr int32_t KLargeur = 460;
constexpr int32_t KRetrait = 30;

TQLLabel* EtiquetteConfirmation(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                    int32_t AHauteur, const String& ACaption) {
  // The width leaves 8 pixels at the right edge: 444 for a label at 8, 414 for an indented one at
  // 38.
  auto* etiquette = ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, ALeft, ATop, KLargeur - ALeft - 8, AHauteur);
  // A description on several lines wraps in the frame's width: sized to
  // its text, it would widen the box beyond the screen.
  if (AHauteur > 15) {
    etiquette->SetAutoSize(false);
    etiquette->SetWordWrap(true);
  }
  // Set last, once automatic sizing is off, so a long text cannot resize a wrapped label.
  etiquette->SetCaption(ACaption);
  return etiquette;
}

} // namespace

TFrameConfirmationImportProfils::TFrameConfirmationImportProfils(TComponent* AOwner, const String& ANomFichier)
    : TQLSkinFrame(AOwner) {
  SetName(u"FrameConfirmationImportProfils");
  SetWidth(KLargeur);
  SetHeight(277);
  LabelTitre = EtiquetteConfirmation(this, this, u"LabelTitre", 8, 8, 15, Format(Res(RS_RecuperationFichier_S), {ANomFichier}));
  LabelTitre->Font()->SetStyle({fsBold});
  LabelConfirmerRecuperation =
      EtiquetteConfirmation(this, this, u"LabelConfirmerRecuperation", 8, 32, 15, Res(ConfirmationImportProfils_RS_ConfirmerRecuperation));
  RBRemplacer = ControleDeFiche<TQLRadioButton>(this, this, u"RBRemplacer", 8, 56, KLargeur - 16, 20);
  RBRemplacer->SetCaption(Res(RS_Remplacer) + u" : ");
  LabelDescriptionRemplacement = EtiquetteConfirmation(this, this, u"LabelDescriptionRemplacement", 8 + KRetrait, 78, 30,
                                           Res(RS_DescriptionRemplacement));
  RBFusionner = ControleDeFiche<TQLRadioButton>(this, this, u"RBFusionner", 8, 114, KLargeur - 16, 20);
  RBFusionner->SetCaption(Res(RS_Fusionner) + u" : ");
  CBPolitiqueSecurite =
      ControleDeFiche<TQLCheckBox>(this, this, u"CBPolitiqueSecurite", 8 + KRetrait, 136, KLargeur - 46, 20);
  CBPolitiqueSecurite->SetCaption(Res(RS_PolitiqueSecurite));
  // Positions do not follow the text: this label ends at 220 and the next starts at 229, so a
  // taller one means moving what lies below.
  LabelDescriptionFusion =
      EtiquetteConfirmation(this, this, u"LabelDescriptionFusion", 8 + KRetrait, 160, 60, Res(RS_DescriptionFusion));
  LabelExplicationsAutorisations = EtiquetteConfirmation(this, this, u"LabelExplicationsAutorisations", 8, 229, 30,
                                             Res(RS_ExplicationsAutorisations));
  RBRemplacer->OnClick = [this](TObjet* S) { RBChoixStrategieClick(S); };
  RBFusionner->OnClick = [this](TObjet* S) { RBChoixStrategieClick(S); };
  RBRemplacer->SetCheckedSansOnClick(true);
  // The button was checked without raising OnClick, so the handler is called here to start with
  // the box disabled.
  RBChoixStrategieClick(RBRemplacer);
}

void TFrameConfirmationImportProfils::RBChoixStrategieClick(TObjet* ASender) {
  CBPolitiqueSecurite->SetEnabled(ASender == RBFusionner);
}

bool TFrameConfirmationImportProfils::Remplacer() const { return RBRemplacer->Checked(); }

bool TFrameConfirmationImportProfils::RecupererPolitiquesSecurite() const {
  // Disabling the box does not untick it. If it is ticked under merge and the user returns to
  // replace, the first test still makes the answer false.
  return !Remplacer() && CBPolitiqueSecurite->Checked();
}

} // namespace Quorlin
