/*
 * Turns password options into a list of rule lines, checks a typed password against them and shows
 * the list as HTML, with or without a mark on each line. LignesSansCoches decides which lines
 * exist, CreerLignes runs the check and sets their state, and AfficherContraintes builds the text
 * and lays it out. The entry window creates its list in Initialiser, then repeats the check when
 * either field changes and once more on Valider. Those calls share the options, minimum length and
 * forbidden strings stored by Initialiser, which keeps the set of lines the same while the user
 * types.
 */
#include "console/settings/ContraintesMotDePasse.h"

#include "console/core/ComposantsFiches.h"
#include "foundation/CustomCodage.h"
#include "foundation/FinDePortee.h"
#include "platform/rtl/Format.h"
#include "sessions/userbase/UtilitaireMotDePasse.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/LabelLienPolitiqueMdP.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

namespace {

// ATailleMin matters to the length line alone, through the %d of its text: 8 gives "contenir au
// moins 8 caractères". The switch has no default branch, so the empty text at the end is reached
// only for a value outside the enumeration.
String TexteLigne(TLigneAAfficher ALigne, int32_t ATailleMin) {
  switch (ALigne) {
    case TLigneAAfficher::Taille: return Format(Res(ContraintesMotDePasse_RS_Taille_D), {ATailleMin});
    case TLigneAAfficher::Chiffre: return Res(ContraintesMotDePasse_RS_Chiffre);
    case TLigneAAfficher::Lettre: return Res(ContraintesMotDePasse_RS_Lettre);
    case TLigneAAfficher::Special: return Res(ContraintesMotDePasse_RS_Special);
    case TLigneAAfficher::MajMin: return Res(ContraintesMotDePasse_RS_MajMin);
    case TLigneAAfficher::Login: return Res(ContraintesMotDePasse_RS_Login);
    case TLigneAAfficher::NouveauMDP: return Res(ContraintesMotDePasse_RS_NouveauMDP);
  }
  return {};
}

// The line's text in HTML: the markup's characters escaped, the line
// breaks kept as breaks.
String TexteLigneHTML(const String& ATexte) {
  String r;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    // A break is recognised only as the pair \r\n, and the extra step of i skips the \n. The text
    // of the Special line holds such a pair, just before "(ni lettre, ni chiffre)". A lone \r or
    // \n is copied unchanged, and the bound on i + 1 keeps a final \r from reading past the end.
    if (c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') {
      r += u"<br/>";
      ++i;
    } else if (c == u'<') {
      r += u"&lt;";
    } else if (c == u'>') {
      r += u"&gt;";
    } else if (c == u'&') {
      // The loop reads ATexte and writes to r, so the ampersand of an entity already added is not
      // escaped a second time.
      r += u"&amp;";
    } else {
      r += c;
    }
  }
  return r;
}

// Sets the display order and also what can be displayed: ConstruireHTML walks this array, so an
// enumerator missing here would not appear even when the map holds it.
constexpr TLigneAAfficher KOrdreLignes[] = {TLigneAAfficher::Taille,  TLigneAAfficher::Chiffre,
                                            TLigneAAfficher::Lettre,  TLigneAAfficher::Special,
                                            TLigneAAfficher::MajMin,  TLigneAAfficher::Login,
                                            TLigneAAfficher::NouveauMDP};

} // namespace

TViewerContraintesMDP::TViewerContraintesMDP(TComponent* AOwner) : TQLHTMLViewer(AOwner) {
  SetName(u"ViewerContraintesMDP");
}

// Uses its arguments and the resource texts only, no state of a viewer, so the text can be built
// without creating one. With no lines the result is the title and an empty table.
String TViewerContraintesMDP::ConstruireHTML(int32_t ATailleMin, const TLignesContraintes& ALignes,
                                             bool AAvecCoches) {
  String html = Format(u"<div>%s</div>", {Res(ContraintesMotDePasse_RS_Titre)}) + u"<table>";
  for (TLigneAAfficher ligne : KOrdreLignes) {
    const auto it = ALignes.find(ligne);
    if (it == ALignes.end()) continue;
    // Both forms of a row have two cells. Without marks the first is an empty cell 22 pixels wide
    // in place of the image, so the rule texts still start in a second column.
    if (AAvecCoches)
      html += u"<tr><td style=\"vertical-align: top;\">" +
              Format(u"<img style=\"margin-left: 3px; margin-right: 3px;\" resourceid=\"%s\"/>",
                     {String(it->second ? u"CocheVerte" : u"CocheCroixRouge")}) +
              u"</td><td>";
    else
      html += u"<tr><td style=\"width: 22px;\"></td><td>";
    // The rule text is escaped after its number has been put in; the markup around it is added as
    // is and must not go through TexteLigneHTML.
    html += TexteLigneHTML(TexteLigne(ligne, ATailleMin)) + u"</td></tr>";
  }
  return html + u"</table>";
}

void TViewerContraintesMDP::AfficherContraintes(int32_t ATailleMin, const TLignesContraintes& ALignes,
                                                bool AAvecCoches) {
  FHTML = ConstruireHTML(ATailleMin, ALignes, AAvecCoches);
  // A viewer without a parent falls back on its own width, so its creator must set one first, as
  // VerifContraintesMessageQL does. The limits come before AfficherHTML so that the text is laid
  // out within them.
  const int32_t largeur = Parent() ? Parent()->ClientWidth() : Width();
  SetDimensionsMax(largeur, 65535);
  AfficherHTML(FHTML);
}

// The value true is only a starting state: CreerLignes overwrites it, and a display without marks
// does not read it. What counts here is which keys exist. For a minimum of 8 with only the digit
// option set, and both flags false, the map holds Taille and Chiffre.
TLignesContraintes TUtilitaireMotDePasseFrame::LignesSansCoches(int32_t ATailleMinMotDePasse,
                                                                TypeOptionsGenerationMotDePasse AOptions,
                                                                bool AChaineInterditesPresente,
                                                                bool AInterdireMDPIdentique) {
  TLignesContraintes lignes;
  // A minimum of zero or less asks for nothing, so it gets no line.
  if (ATailleMinMotDePasse > 0) lignes[TLigneAAfficher::Taille] = true;
  if (AOptions.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre)) lignes[TLigneAAfficher::Chiffre] = true;
  if (AOptions.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre)) lignes[TLigneAAfficher::Lettre] = true;
  if (AOptions.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial)) lignes[TLigneAAfficher::Special] = true;
  if (AOptions.Contient(TypeOptionGenerationMotDePasse::OGMDP_AvecMelangeMinusculeMajuscule)) lignes[TLigneAAfficher::MajMin] = true;
  if (AChaineInterditesPresente) lignes[TLigneAAfficher::Login] = true;
  if (AInterdireMDPIdentique) lignes[TLigneAAfficher::NouveauMDP] = true;
  return lignes;
}

TLignesContraintes TUtilitaireMotDePasseFrame::CreerLignes(int32_t ATailleMinMotDePasse,
                                                           TypeOptionsGenerationMotDePasse AOptions,
                                                           const String& AMotDePasse,
                                                           std::span<const String> AChainesInterdites,
                                                           bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                                           bool& AValide) {
  TypesPwdChar manquants;
  bool tropCourt = false;
  bool repetitions = false;
  bool chaines = false;
  // AValide is the check's own answer and is not worked out from the lines. Callers must decide on
  // it, not on whether every line shown is met.
  AValide = TUtilitaireMotDePasse::VerifContrainte(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites,
                                                   AInterdireMDPIdentique, AMotDePasseIdentique, manquants, tropCourt,
                                                   repetitions, chaines);
  // Built by the same function as the unmarked list, so both show the same rules for the same
  // arguments. The Login line depends on there being at least one forbidden string.
  TLignesContraintes lignes =
      LignesSansCoches(ATailleMinMotDePasse, AOptions, !AChainesInterdites.empty(), AInterdireMDPIdentique);
  // The binding is a reference, so the state is changed in the map itself while its keys stay as
  // they are. Only lines already present are visited: a failure on a rule that was not asked for
  // adds no line.
  for (auto& [ligne, respectee] : lignes) {
    switch (ligne) {
      case TLigneAAfficher::Taille: respectee = !tropCourt; break;
      case TLigneAAfficher::Chiffre: respectee = !manquants.Contient(TypePwdChar::tcNum); break;
      case TLigneAAfficher::Lettre: respectee = !manquants.Contient(TypePwdChar::tcLet); break;
      case TLigneAAfficher::Special: respectee = !manquants.Contient(TypePwdChar::tcSpe); break;
      // One line covers two kinds of character, so it is met only when neither is reported
      // missing. If the check reports tcMaj but not tcMin, the line is red.
      case TLigneAAfficher::MajMin: respectee = !manquants.Contient(TypePwdChar::tcMin) && !manquants.Contient(TypePwdChar::tcMaj); break;
      case TLigneAAfficher::Login: respectee = !chaines; break;
      // Whether the password equals the current one is found out by the caller; this line just
      // repeats that answer.
      case TLigneAAfficher::NouveauMDP: respectee = !AMotDePasseIdentique; break;
    }
  }
  return lignes;
}

TViewerContraintesMDP* TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
    TWinControl* AParent, int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
    bool AChaineInterditesPresente, bool AInterdireMDPIdentique) {
  // AParent is both owner and visual parent. The parent must be set before the first layout, which
  // takes its width from there.
  auto* viewer = Nouveau<TViewerContraintesMDP>(AParent);
  viewer->SetParent(AParent);
  const TLignesContraintes lignes =
      LignesSansCoches(ATailleMinMotDePasse, AOptions, AChaineInterditesPresente, AInterdireMDPIdentique);
  // The marks make the rows taller once the user types: the list takes
  // their room now, so that its window never grows and moves its buttons
  // under the pointer.
  viewer->AfficherContraintes(ATailleMinMotDePasse, lignes, true);
  // The height is read between the two layouts because the second replaces the first. If the
  // marked list is 130 high and the plain one 110, the viewer ends at 130 while showing the plain
  // list.
  const int32_t hauteurAvecCoches = viewer->Height();
  viewer->AfficherContraintes(ATailleMinMotDePasse, lignes, false);
  viewer->SetHeight(std::max(viewer->Height(), hauteurAvecCoches));
  return viewer;
}

bool TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(int32_t ATailleMinMotDePasse,
                                                             TypeOptionsGenerationMotDePasse AOptions,
                                                             const String& AMotDePasse,
                                                             std::span<const String> AChainesInterdites,
                                                             bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                                             TViewerContraintesMDP* AFrame) {
  // The check runs even when AFrame is null; only the display is left out. A window can therefore
  // call this before its list exists.
  bool valide = false;
  const TLignesContraintes lignes = CreerLignes(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites,
                                                AInterdireMDPIdentique, AMotDePasseIdentique, valide);
  if (AFrame) AFrame->AfficherContraintes(ATailleMinMotDePasse, lignes, true);
  return valide;
}

bool TUtilitaireMotDePasseFrame::VerifContraintesMessageQL(int32_t ATailleMinMotDePasse,
                                                           TypeOptionsGenerationMotDePasse AOptions,
                                                           const String& AMotDePasse,
                                                           std::span<const String> AChainesInterdites,
                                                           bool AInterdireMDPIdentique, bool AMotDePasseIdentique) {
  // Comes before the check, so the placeholder is refused whatever the rules are. The caller gets
  // the same false as for a failed check.
  if (AMotDePasse == KMotDePasseMasque) return false;
  bool valide = false;
  const TLignesContraintes lignes = CreerLignes(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites,
                                                AInterdireMDPIdentique, AMotDePasseIdentique, valide);
  if (valide) return true;
  auto* viewer = Nouveau<TViewerContraintesMDP>(nullptr);
  auto* dialogue = Nouveau<TQLBoiteDeDialogueGenerale>(GetFicheParentePourDialogue(nullptr), TQLBDBoutons{QLBFermer},
                                                       Res(ContraintesMotDePasse_RS_ModificationImpossible), viewer);
  TFinDePortee liberer([dialogue] { dialogue->Free(); });
  // The viewer was created without an owner or a width of its own, so it is given the dialogue's
  // before the first layout.
  viewer->SetWidth(dialogue->ClientWidth());
  viewer->AfficherContraintes(ATailleMinMotDePasse, lignes, true);
  // The client width is read again after the first layout and the list laid out once more, so the
  // final text fits the width the dialogue has by then.
  viewer->SetWidth(dialogue->ClientWidth());
  viewer->AfficherContraintes(ATailleMinMotDePasse, lignes, true);
  // The modal result is not read: closing the dialogue changes nothing, and the password stays
  // refused.
  dialogue->ShowModal();
  return false;
}

// Also serves for plain fields such as names and logins, with AMotDePasse false. The left edge of
// 8 and the height of 21 are fixed and not scaled here; a window that follows the screen's
// resolution sets the bounds again afterwards.
TQLEdit* ChampMotDePasse(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t AHaut,
                         int32_t ALargeur, bool AMotDePasse) {
  auto* edit = ControleDeFiche<TQLEdit>(AOwner, AParent, ANom, 8, AHaut, ALargeur, 21);
  if (AMotDePasse) edit->SetPasswordChar(u'*');
  return edit;
}

TLabelLienPolitiqueMdP* LienPolitiqueSousBoutons(TCustomForm* AFiche, TWinControl* APanneau,
                                                IInformationApplication* AInformationApplication, int32_t AGauche,
                                                int32_t AHaut) {
  // Callers must expect a null result and test it before using the link.
  if (!AInformationApplication) return nullptr;
  auto* lien = Nouveau<TLabelLienPolitiqueMdP>(AFiche, AInformationApplication);
  lien->SetParent(APanneau);
  lien->SetAlignWithMargins(true);
  lien->Margins().SetBounds(AGauche, AHaut, 0, 0);
  // The link fills what the panel has left, and its margins place the text at AGauche and AHaut.
  // It can thus extend over the area of the buttons, which is why Initialiser brings them to the
  // front.
  lien->SetAlign(alClient);
  return lien;
}

// --- TFicheSaisirMotDePasse ---------------------------------------------------

TFicheSaisirMotDePasse::TFicheSaisirMotDePasse(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  // Builds the controls only. The rules, the list and the link come from Initialiser, which must
  // be called once before the window is shown; until then FViewer is null, which the change
  // handler allows for.
  SetName(u"FicheSaisirMotDePasse");
  // Its places and sizes at the screen's dots per inch.
  SetClientWidth(ValeurAuDPI(470));
  SetClientHeight(ValeurAuDPI(152));
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  FPanelBoutton = PanneauDeFiche(this, this, u"PanelBoutton", alBottom, ValeurAuDPI(34));
  FPanelSaisie = PanneauDeFiche(this, this, u"PanelSaisie", alLeft, 0);
  FPanelSaisie->SetWidth(ValeurAuDPI(200));
  FPanelDroite = PanneauDeFiche(this, this, u"PanelDroite", alClient, 0);
  const auto libelle = [this](const char16_t* ANom, int32_t AHaut) {
    return ControleDeFiche<TQLLabel>(this, FPanelSaisie, ANom, ValeurAuDPI(8), ValeurAuDPI(AHaut), ValeurAuDPI(185),
                                     ValeurAuDPI(15));
  };
  FLabelAffecter = libelle(u"LabelAffecter", 8);
  const auto champ = [this](const char16_t* ANom, int32_t AHaut) {
    TQLEdit* e = ChampMotDePasse(this, FPanelSaisie, ANom, AHaut, 185, true);
    // Replaces the unscaled bounds given by ChampMotDePasse with scaled ones.
    e->SetBounds(ValeurAuDPI(8), ValeurAuDPI(AHaut), ValeurAuDPI(185), ValeurAuDPI(21));
    return e;
  };
  FEditTexte = champ(u"EditTexte", 26);
  FEditTexte->OnChange = [this](TObjet*) { EditTexteChange(); };
  FLabelConfirmer = libelle(u"LabelConfirmer", 56);
  FEditConfirmation = champ(u"EditConfirmation", 74);
  FEditConfirmation->OnChange = [this](TObjet*) { EditTexteChange(); };
  FLabelDifferentes = libelle(u"LabelSaisiesDifferentes", 98);
  FLabelDifferentes->Font()->SetColor(clRed);
  FLabelDifferentes->SetVisible(false);
  // Right to left: Valider at the edge, Annuler beside it.
  const auto bouton = [this](const char16_t* ANom, int32_t ADroite) {
    TQLButton* b = BoutonDeFiche(this, FPanelBoutton, ANom, alRight,
                                 TRect{ValeurAuDPI(4), ValeurAuDPI(6), ValeurAuDPI(ADroite), ValeurAuDPI(6)});
    b->SetWidth(ValeurAuDPI(69));
    return b;
  };
  FBtnValider = bouton(u"BtnValider", 8);
  FBtnAnnule = bouton(u"BtnAnnule", 4);
  FBtnValider->OnClick = [this](TObjet*) {
    // The result is set to mrOk before the checks because BtnValiderClick can only take it back to
    // mrNone. In the reverse order a refused password would still close the window.
    SetModalResult(mrOk);
    BtnValiderClick();
  };
  FBtnAnnule->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };

  SetCaption(Res(ContraintesMotDePasse_RS_MotDePasse));
  FLabelAffecter->SetCaption(Res(ContraintesMotDePasse_RS_SaisissezMotDePasse));
  FLabelConfirmer->SetCaption(Res(ContraintesMotDePasse_RS_ConfirmezMotDePasse));
  FLabelDifferentes->SetCaption(Res(ContraintesMotDePasse_RS_SaisiesDifferentes));
  FBtnValider->SetCaption(Res(ContraintesMotDePasse_RS_Valider));
  FBtnAnnule->SetCaption(Res(ContraintesMotDePasse_RS_Annuler));
}

void TFicheSaisirMotDePasse::Initialiser(TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                         int32_t ALongueurMax, const std::vector<String>& AChainesInterdites,
                                         IInformationApplication* AInformationApplication, const String& APourQui) {
  // Each call creates a new list and, given the application's information, a new link, so this is
  // not a way to refresh an open window.
  FOptions = AOptions;
  if (!APourQui.empty()) SetCaption(Format(Res(ContraintesMotDePasse_RS_MotDePasseDe_S), {APourQui}));
  FTailleMin = ATailleMin;
  FChainesInterdites = AChainesInterdites;
  FEditTexte->SetMaxLength(ALongueurMax);
  FLabelLien = LienPolitiqueSousBoutons(this, FPanelBoutton, AInformationApplication, FLabelAffecter->Left(),
                                        FBtnAnnule->Top());
  // The password is someone else's: the same page, not "my account".
  if (FLabelLien) FLabelLien->SetCaption(Res(ContraintesMotDePasse_RS_LienMotDePasseSur));
  FBtnValider->BringToFront();
  FBtnAnnule->BringToFront();
  // The last argument is false, as in EditTexteChange and BtnValiderClick, so the line about the
  // current password does not appear in this window.
  FViewer = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(FPanelDroite, FTailleMin, FOptions,
                                                                        !FChainesInterdites.empty(), false);
  FViewer->SetAlign(alTop);
  // The height only grows. Taking 152 and 34 unscaled, a list 140 high gives max(152, 174) = 174,
  // while one 100 high leaves 152.
  SetClientHeight(std::max(ClientHeight(), FViewer->Height() + FPanelBoutton->Height()));
}

String TFicheSaisirMotDePasse::GetMotDePasse() const { return FEditTexte->Text(); }

void TFicheSaisirMotDePasse::DoShow() {
  TQLSkinForm::DoShow();
  if (FEditTexte->CanFocus()) FEditTexte->SetFocus();
  // Apart from this line only EditTexteChange sets the state of Valider, so without it the button
  // would be active on an empty window until the first keystroke.
  if (Trim(FEditTexte->Text()).empty()) FBtnValider->SetEnabled(false);
}

void TFicheSaisirMotDePasse::EditTexteChange() {
  // Handles changes of both fields, but only the first is checked against the rules; the second is
  // just compared with it. For "Abc1" and "Ab" the lines judge "Abc1", the warning shows and
  // Valider is off.
  const bool valide = TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
      FTailleMin, FOptions, FEditTexte->Text(), FChainesInterdites, false, false, FViewer);
  const bool differentes = FEditConfirmation->Text() != FEditTexte->Text();
  FBtnValider->SetEnabled(valide && !Trim(FEditTexte->Text()).empty() && !differentes);
  // Said once the second is typed: while it is empty, it is still to type.
  FLabelDifferentes->SetVisible(differentes && !FEditConfirmation->Text().empty());
  if (FViewer) SetClientHeight(std::max(ClientHeight(), FPanelBoutton->Height() + FViewer->Height()));
}

// The password is kept as typed: blanks around it are part of it, and a
// password of blanks only is refused.
void TFicheSaisirMotDePasse::BtnValiderClick() {
  const String texte = FEditTexte->Text();
  const bool valide = TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(FTailleMin, FOptions, texte,
                                                                             FChainesInterdites, false, false, FViewer);
  // Repeats the conditions that enable Valider, since this method is public and can be called
  // without the button. mrNone keeps the modal window open, with the list freshly marked.
  if (!valide || Trim(texte).empty() || FEditConfirmation->Text() != texte) SetModalResult(mrNone);
}

} // namespace Quorlin
