/*
 * The frame shows one kind of user's password rules and sends an edited rule to the security
 * service as soon as its control changes. Initialiser must run after construction: it stores what
 * the other methods use, reads the stored policy through LirePolitique, fills the controls and
 * decides which can be edited. The control handlers then go back through FGestionBase to the
 * service, and the three-criteria rule is enforced in ModifierOptions before sending. Filling the
 * controls has to stay silent, since the handlers are connected from the constructor on. The
 * window creates the frame on its first show, from the values its own Initialiser kept, and sizes
 * itself to it.
 */
#include "console/settings/ParametresSecuriteMotDePasse.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/GestionASBaseUTI.h"
#include "platform/rtl/Format.h"
#include "sessions/rights/Droits.h"
#include "sessions/userbase/UtilitaireMotDePasse.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/QuiUTI.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

// Builds one criterion box, stacked under its siblings by alTop. With top alignment the position
// and width given here are only starting values; the margins set the visible spacing.
TQLCheckBox* CaseCritere(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, const String& ACaption) {
  auto* cb = ControleDeFiche<TQLCheckBox>(AOwner, AParent, ANom, 0, 0, 380, 20);
  cb->SetAlignWithMargins(true);
  cb->Margins().SetBounds(8, 2, 8, 2);
  cb->SetAlign(alTop);
  cb->SetCaption(ACaption);
  return cb;
}

// One full-width row of fixed height, aligned to the top so that OrdonnerControlesAlignes can
// later place it among the boxes.
TQLSkinPanel* RangeeMotDePasse(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t AHauteur) {
  TQLSkinPanel* p = PanneauDeFiche(AOwner, AParent, ANom, alTop, AHauteur);
  return p;
}

// The rules may be changed only by a super administrator of the controller
// while its link is up.
bool EstSuperAdministrateurPolitiques(TBaseXiUTI* ABase) {
  // Each missing link in the chain (no base, no services, no session, no rights extension) answers
  // false, so a console that has lost its controller is treated as having no right.
  if (!ABase || !ABase->Services()) return false;
  TRef<ISessionUtilisateur> session = ABase->GetSession();
  if (!session) return false;
  TRef<IInterface> extension;
  // Both the result and the pointer are checked before the cast, and the cast is checked again
  // below, because a session may not offer this right.
  if (!session->TryGetExtension(IDroitGestionSecuriteUTI::IID, extension) || !extension) return false;
  TRef<IDroitGestionSecuriteUTI> droit = Supports<IDroitGestionSecuriteUTI>(extension.Get());
  return droit && droit->PeutGererPolitiquesSecurite();
}

// At least three of the four criteria the boxes show.
bool AuMoinsTroisCriteres(TypeOptionsGenerationMotDePasse AOptions) {
  // Counts only the four criteria that have a box; another option present in the set doesn't help
  // reach the minimum. Letter, digit and mixed case count 3 and pass; letter and digit count 2 and
  // fail.
  int32_t n = 0;
  for (TypeOptionGenerationMotDePasse o : {TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre, TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre,
                                           TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial, TypeOptionGenerationMotDePasse::OGMDP_AvecMelangeMinusculeMajuscule})
    n += AOptions.Contient(o) ? 1 : 0;
  return n >= NombreOptionsMotDePasseConformeMinimum;
}

} // namespace

// The result is not rounded: 93 days give 3.0 and 46 days about 1.48. Anything under 31 days, zero
// included, gives 1.0, which matches the minimum of the spin edit.
double MoisDeDureeMotDePasse(int32_t ANombreJours) {
  return std::max(double(ANombreJours) / KJoursParMoisMotDePasse, 1.0);
}

// Creates the controls and connects them, with no rule read and no caption set; the frame is
// usable only after Initialiser.
TFrameParametreMotDePasse::TFrameParametreMotDePasse(TComponent* AOwner) : TQLSkinFrame(AOwner) {
  SetName(u"FrameParametreMotDePasse");
  SetWidth(400);
  FPanelComplexite = PanneauDeFiche(this, this, u"PanelComplexite", alClient, 0);
  FLabelRefus = ControleDeFiche<TQLLabel>(this, FPanelComplexite, u"LabelRefusReglages", 8, 4, 380, 18);
  FLabelRefus->Margins().SetBounds(8, 4, 8, 2);
  FLabelRefus->SetAlign(alTop);
  FLabelRefus->Font()->SetColor(clRed);
  FLabelRefus->SetVisible(false);
  FPanelNbCaracteres = RangeeMotDePasse(this, FPanelComplexite, u"PanelNbCaracteres", 28);
  FLabelTailleMdp = ControleDeFiche<TQLLabel>(this, FPanelNbCaracteres, u"LabelTailleMdp", 8, 6, 200, 15);
  FCBNbCaracteres = ControleDeFiche<TQLComboBox>(this, FPanelNbCaracteres, u"CBNbCaracteres", 215, 3, 60, 21);
  // A drop-down list takes no typed text, so the chosen length is one of the offered sizes.
  FCBNbCaracteres->SetStyle(csDropDownList);
  // The captions stay empty here and come from the resources in Initialiser.
  FCBNumerique = CaseCritere(this, FPanelComplexite, u"CBOptionCaractereNumerique", {});
  FCBLettre = CaseCritere(this, FPanelComplexite, u"CBOptionCaractereLettre", {});
  FCBMajMin = CaseCritere(this, FPanelComplexite, u"CBOptionMelangerMinusculeMajuscule", {});
  FCBSpecial = CaseCritere(this, FPanelComplexite, u"CBOptionCaractereSpecial", {});
  FPanelPolitique = RangeeMotDePasse(this, FPanelComplexite, u"PanelPolitiqueExpirationMotDePasse", 52);
  FLabelPolitique = ControleDeFiche<TQLLabel>(this, FPanelPolitique, u"LabelPolitiqueMotDePasse", 8, 4, 300, 15);
  FPanelDureeVie = PanneauDeFiche(this, FPanelPolitique, u"PanelDureeVieMaximaleMdp", alBottom, 28);
  FLabelDureeMaxMdp = ControleDeFiche<TQLLabel>(this, FPanelDureeVie, u"LabelDureeMaxMdp", 8, 6, 240, 15);
  FSpinDureeMaxMdp = ControleDeFiche<TQLSpinEdit>(this, FPanelDureeVie, u"SpinDureeMaxMdp", 250, 3, 60, 21);
  FSpinDureeMaxMdp->SetValueType(TypeValueType::vtInteger);
  FSpinDureeMaxMdp->SetDecimal(0);
  FSpinDureeMaxMdp->SetIncrement(1);
  FLabelMois = ControleDeFiche<TQLLabel>(this, FPanelDureeVie, u"LabelMois", 316, 6, 40, 15);

  // From here on a change to a control can reach the controller, which is why code that merely
  // displays stored rules uses the SansOnChange and SansOnClick setters.
  FCBNbCaracteres->OnChange = [this](TObjet*) { CBNbCaracteresChange(); };
  FCBLettre->OnClick = [this](TObjet*) { CBOptionCaractereLettreClick(); };
  FCBMajMin->OnClick = [this](TObjet*) { CBOptionMelangerMinusculeMajusculeClick(); };
  // Digit and special character are independent of the other boxes, so their clicks go straight to
  // ModifierOptions; letter and mixed case first adjust each other.
  FCBNumerique->OnClick = [this](TObjet*) { ModifierOptions(GetOptions()); };
  FCBSpecial->OnClick = [this](TObjet*) { ModifierOptions(GetOptions()); };
  FSpinDureeMaxMdp->OnChange = [this](TObjet*) { SpinDureeMaxMdpChange(); };
}

void TFrameParametreMotDePasse::Initialiser(TypeGenreIndividuAuthentifiable AGenre,
                                            IGestionBaseUtilisateurs* AGestionBase,
                                            const std::vector<int32_t>& ATaillesPossibles, bool ADroits,
                                            IInformationApplication* AInformationApplication) {
  // Stored before anything else because LirePolitique, called further down, depends on FGenre and
  // FGestionBase.
  FGenre = AGenre;
  FTaillesPossibles = ATaillesPossibles;
  FGestionBase = AGestionBase;
  FInformationApplication = AInformationApplication;

  FLabelTailleMdp->SetCaption(Res(ParametresSecuriteMotDePasse_RS_TailleMdp));
  FCBLettre->SetCaption(Res(ParametresSecuriteMotDePasse_RS_Lettre));
  FCBNumerique->SetCaption(Res(ParametresSecuriteMotDePasse_RS_Chiffre));
  FCBSpecial->SetCaption(Res(ParametresSecuriteMotDePasse_RS_Special));
  FCBMajMin->SetCaption(Res(ParametresSecuriteMotDePasse_RS_MajMin));
  FLabelPolitique->SetCaption(Res(ParametresSecuriteMotDePasse_RS_Politique));
  FLabelDureeMaxMdp->SetCaption(Res(ParametresSecuriteMotDePasse_RS_DureeMax));
  FLabelMois->SetCaption(Res(ParametresSecuriteMotDePasse_RS_Mois));

  // The base may be missing. The captions and limits are still set, the rules shown are those of a
  // default policy, and editing is disabled.
  TBaseXiUTI* base = FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
  const bool superAdministrateur = EstSuperAdministrateurPolitiques(base);

  // The items are built in the order of FTaillesPossibles, so an item's index is also the index of
  // its size; CBNbCaracteresChange relies on it.
  std::vector<String> items;
  for (int32_t taille : FTaillesPossibles) items.push_back(Format(u"%d", {taille}));
  FCBNbCaracteres->SetItems(items);

  const TypePolitiqueSecurite politique = LirePolitique();
  const String taille = Format(u"%d", {politique.TailleMinMotDePasse});
  const auto it = std::find(items.begin(), items.end(), taille);
  // A stored length that isn't among the offered sizes leaves the list with no selection instead
  // of showing a wrong one. With sizes 8, 10, 12 a stored 10 selects index 1 and a stored 9 gives
  // -1.
  FCBNbCaracteres->SetItemIndex(it == items.end() ? -1 : int32_t(it - items.begin()));
  AfficherOptions(politique.OptionsGenerationMotDePasse);

  FSpinDureeMaxMdp->SetMinValue(1);
  FSpinDureeMaxMdp->SetMaxValue(KMoisMaxMotDePasse);
  // Set without OnChange, otherwise opening the frame would send the lifetime back, converted to
  // months and truncated.
  FSpinDureeMaxMdp->SetValueSansOnChange(MoisDeDureeMotDePasse(politique.DureeMaximumMotDePasse));
  const bool avecExpiration =
      politique.PolitiqueChangementMotDePassePerime != TypePolitiqueChangementMotDePassePerime::PCMPP_Aucune;

  // Without the service no change could be sent, so the whole frame is disabled, whatever the
  // user's rights.
  const bool avecService = base && base->GetServicePolitiqueSecurite();
  SetEnabled(ADroits && avecService);
  // Only a super-administrator changes them: shown to the others, with why.
  const String refus = base ? TGestionASBaseUTI::RefusReglages(base) : String();
  FLabelRefus->SetCaption(refus);
  FLabelRefus->SetVisible(!refus.empty());
  // Three conditions together: the caller's rights, the super administrator's right, and no
  // refusal text. The refusal alone is enough to lock the inputs, so the label and the disabled
  // state agree.
  const bool saisies = ADroits && superAdministrateur && refus.empty();
  for (TControl* c : std::initializer_list<TControl*>{FCBNbCaracteres, FCBLettre, FCBNumerique, FCBSpecial, FCBMajMin})
    c->SetEnabled(saisies);
  // The lifetime has a meaning only when the policy for expired passwords is other than
  // PCMPP_Aucune, hence the extra condition.
  FSpinDureeMaxMdp->SetEnabled(avecExpiration && saisies);

  // Fixes the top-to-bottom order of the aligned controls, the refusal first. It comes before the
  // measuring because the label's visibility and the captions affect the size.
  OrdonnerControlesAlignes({FLabelRefus, FPanelNbCaracteres, FCBNumerique, FCBLettre, FCBMajMin, FCBSpecial, FPanelPolitique});
  const TSize taille2 = GetTailleMinimaleContenu(FPanelComplexite, true);
  SetHeight(taille2.cy);
  // The width only grows: a content of 350 keeps a frame of 400, a content of 450 widens it.
  // Construire reads this size for the window.
  SetWidth(std::max(taille2.cx, Width()));
}

// Ticks the boxes without raising their clicks. A normal tick would call ModifierOptions with a
// half-updated set, box after box.
void TFrameParametreMotDePasse::AfficherOptions(TypeOptionsGenerationMotDePasse AOptions) {
  SetCheckedSansOnClick(FCBLettre, AOptions.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre));
  SetCheckedSansOnClick(FCBNumerique, AOptions.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre));
  SetCheckedSansOnClick(FCBSpecial, AOptions.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial));
  SetCheckedSansOnClick(FCBMajMin, AOptions.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecMelangeMinusculeMajuscule));
}

TypeOptionsGenerationMotDePasse TFrameParametreMotDePasse::GetOptions() const {
  TypeOptionsGenerationMotDePasse options;
  if (FCBLettre->Checked()) options.Inclure(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre);
  if (FCBNumerique->Checked()) options.Inclure(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre);
  if (FCBSpecial->Checked()) options.Inclure(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial);
  if (FCBMajMin->Checked()) options.Inclure(TypeOptionGenerationMotDePasse::OGMDP_AvecMelangeMinusculeMajuscule);
  return options;
}

// With no base, no policy table or no policy for this kind of user, a default-constructed policy
// is returned, so callers can read its fields without testing.
TypePolitiqueSecurite TFrameParametreMotDePasse::LirePolitique() const {
  TBaseXiUTI* base = FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
  if (!base || !base->PolitiqueSecurite() || !base->PolitiqueSecurite()->ExistePolitique(FGenre)) return {};
  return base->PolitiqueSecurite()->GetPolitique(FGenre);
}

void TFrameParametreMotDePasse::CBNbCaracteresChange() {
  const int32_t index = FCBNbCaracteres->ItemIndex();
  // No selection (-1) or an index beyond the sizes sends nothing.
  if (index < 0 || index >= int32_t(FTaillesPossibles.size())) return;
  TBaseXiUTI* base = FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
  TRef<IServicePolitiqueSecurite> service = base ? base->GetServicePolitiqueSecurite() : nullptr;
  if (service) service->ModifierTailleMinMotDePasse(FGenre, FTaillesPossibles[size_t(index)]);
}

// Mixed case needs letters, so removing the letter removes it too. From all four boxes this leaves
// digit and special, two criteria: ModifierOptions refuses and puts both boxes back.
void TFrameParametreMotDePasse::CBOptionCaractereLettreClick() {
  if (!FCBLettre->Checked()) SetCheckedSansOnClick(FCBMajMin, false);
  ModifierOptions(GetOptions());
}

// The reverse link: mixed case brings the letter with it. From digit and special, ticking mixed
// case gives four criteria, sent in one call.
void TFrameParametreMotDePasse::CBOptionMelangerMinusculeMajusculeClick() {
  if (FCBMajMin->Checked()) SetCheckedSansOnClick(FCBLettre, true);
  ModifierOptions(GetOptions());
}

void TFrameParametreMotDePasse::ModifierOptions(TypeOptionsGenerationMotDePasse AOptions) {
  // Read before the comparison and kept, since the same set serves to restore the boxes after a
  // refusal.
  const TypeOptionsGenerationMotDePasse stockees = LirePolitique().OptionsGenerationMotDePasse;
  // Nothing to send when the boxes match the stored rules; a stored set under three criteria
  // therefore raises no message until it is changed.
  if (AOptions == stockees) return;
  if (AuMoinsTroisCriteres(AOptions)) {
    TBaseXiUTI* base = FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
    TRef<IServicePolitiqueSecurite> service = base ? base->GetServicePolitiqueSecurite() : nullptr;
    if (service) service->ModifierOptionsGenerationMotDePasse(FGenre, AOptions);
    return;
  }
  // Only the wording depends on the country; the rule is the same. Without application information
  // the general text is used.
  const bool france = FInformationApplication && FInformationApplication->GetPaysDistribution() == TypePaysDistribution::FRANCE;
  AfficherMessageErreur(france ? Res(ParametresSecuriteMotDePasse_RS_TroisCriteresCNIL)
                               : Res(ParametresSecuriteMotDePasse_RS_TroisCriteres));
  AfficherOptions(stockees);
}

void TFrameParametreMotDePasse::SpinDureeMaxMdpChange() {
  const double mois = FSpinDureeMaxMdp->Value();
  // An out-of-range value is replaced and this call ends without sending; the corrected value is
  // sent only if SetValue raises OnChange again.
  if (mois < 1) {
    FSpinDureeMaxMdp->SetValue(1);
    return;
  }
  if (mois > KMoisMaxMotDePasse) {
    FSpinDureeMaxMdp->SetValue(KMoisMaxMotDePasse);
    return;
  }
  // The service call is the part that may throw. An Exception is turned into a message here so
  // that it doesn't leave the control's event.
  try {
    TBaseXiUTI* base = FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
    TRef<IServicePolitiqueSecurite> service = base ? base->GetServicePolitiqueSecurite() : nullptr;
    if (service)
      service->ModifierDureeMaximumMotDePasse(FGenre, int32_t(std::trunc(mois * KJoursParMoisMotDePasse)));
  } catch (const Exception&) {
    AfficherMessageErreur(Res(ParametresSecuriteMotDePasse_RS_DureeNonModifiee));
  }
}

// --- TFicheParametresSecuriteMotDePasse -----------------------------------------

TFicheParametresSecuriteMotDePasse::TFicheParametresSecuriteMotDePasse(TComponent* AOwner)
    : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheParametresSecuriteMotDePasse");
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  FPanelBtn = PanneauDeFiche(this, this, u"PanelBtn", alBottom, 34);
  FBtnFermer = BoutonDeFiche(this, FPanelBtn, u"BtnFermer", alRight, TRect{4, 6, 8, 6});
  // Closing only sets the modal result: there is nothing to save, as each rule was sent when it
  // was changed.
  FBtnFermer->OnClick = [this](TObjet*) { SetModalResult(mrClose); };
  FBtnFermer->SetCancel(true);
}

// Only keeps the parameters; call it before the window is shown, because Construire passes them to
// the frame once.
void TFicheParametresSecuriteMotDePasse::Initialiser(IGestionBaseUtilisateurs* AGestionBase,
                                                     IInformationApplication* AInformationApplication,
                                                     TypeGenreIndividuAuthentifiable AGenre) {
  FGestionBase = AGestionBase;
  FInformationApplication = AInformationApplication;
  FGenre = AGenre;
}

void TFicheParametresSecuriteMotDePasse::Construire() {
  // FFrame doubles as the "already built" mark, so a second show keeps the frame and its controls.
  if (FFrame) return;
  SetCaption(Res(ParametresSecuriteMotDePasse_RS_Titre));
  FBtnFermer->SetCaption(Res(ParametresSecuriteMotDePasse_RS_Fermer));
  FFrame = Nouveau<TFrameParametreMotDePasse>(this);
  FFrame->SetAlign(alTop);
  TBaseXiUTI* base = FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
  TQuiUTI* qui = nullptr;
  // The order matters: qui is read only once TryGetQuiUTI has succeeded. Without a base the rules
  // are shown without rights.
  const bool droits = base && TQuiUTI::TryGetQuiUTI(base->GetQui(), qui) && qui->EstAdminBasePotentiel();
  FFrame->Initialiser(FGenre, FGestionBase.Get(), TUtilitaireMotDePasse::TaillesPossiblesMinMotDePasse(), droits,
                      FInformationApplication.Get());
  // The frame's own size, before the window's width aligns it.
  const int32_t largeur = FFrame->Width();
  const int32_t hauteur = FFrame->Height();
  FFrame->SetParent(this);
  SetClientWidth(largeur);
  // The frame's height plus the button row: a frame of 250 over a row of 34 gives a client height
  // of 284.
  SetClientHeight(hauteur + FPanelBtn->Height());
}

void TFicheParametresSecuriteMotDePasse::DoShow() {
  // Built before the inherited show, so that the window already has its final size when it is
  // displayed.
  Construire();
  TQLSkinForm::DoShow();
}

} // namespace Quorlin
