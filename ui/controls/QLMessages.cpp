#include "ui/controls/QLMessages.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/I_TaskbarNotifications.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSkinPanel.h"

#include <filesystem>
#include <system_error>

namespace Quorlin {

namespace {

// Colours as the canvas takes them, blue in the high byte.
constexpr TColor KCouleurInformation = 0x65941B;
// A question is no error: blue, not the red of a failure.
constexpr TColor KCouleurConfirmation = 0xC17D2F;
constexpr TColor KCouleurFiche = 0x198FF3;
constexpr TColor KCouleurErreur = 0x2B2BB8;
constexpr TColor KCouleurTitreInitiale = 0xA35588;
constexpr TColor KBlanc = 0xFFFFFF;

String NomApplication() {
  TRef<IInformationApplication> info;
  if (TSingletonDictionnaireExtensions::TryGetExtension(info) && info) return info->GetTitreApplication();
  std::error_code e;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", e);
  return e ? String() : Utf8VersChaine(exe.stem().string());
}

TRef<IMonsieurFiche> MonsieurFiche() {
  TRef<IMonsieurFiche> fiches;
  if (TSingletonDictionnaireExtensions::TryGetExtension(fiches) && fiches) return fiches;
  return {};
}

// The main form's button in the task bar, when the main form shows one.
TRef<ITaskbarNotifications> BarreDesTaches() {
  if (!Application || !Application->MainForm()) return {};
  return Supports<ITaskbarNotifications>(Application->MainForm());
}

} // namespace

String TitreMessageApplication(const String& ATexte) { return ATexte + u" - " + NomApplication(); }

// ---------------------------------------------------------------------------

TQLCustomMessage::TQLCustomMessage(TComponent* AOwner, TQLBDBoutons ABoutons, const String& ACaption,
                                   TControl* AControle)
    : TImplemente<TQLCustomBoiteDeDialogue, IGestionEmpilable>(AOwner, ABoutons, ACaption, AControle) {
  // The title bar: the base's constructor cannot reach this class's header.
  CreerEntete();
  SetTitre(ACaption);
  OnShow = [this](TObjet* S) { SurAffichage(S); };
}

TQLCustomMessage::~TQLCustomMessage() {
  if (auto barre = BarreDesTaches()) barre->SansProgression();
  if (auto* pile = PileMessagesEnAttente()) pile->Retirer(this);
}

void TQLCustomMessage::AfterConstruction() {
  Initialiser();
  SetColor(GetCouleurFondFenetre());
  if (FControle) FControle->SetParentColor(true);
  FPanelBoutons->SetColor(GetCouleurFondFenetre());
  Padding().SetBounds(FEpaisseurBordure, FEpaisseurBordure, FEpaisseurBordure, FEpaisseurBordure);
  SetSansBordure(true);
  OnMouseDown = [this](TObjet*, TMouseButton B, TShiftState, int32_t, int32_t) { DeplacerParSouris(B); };
  TImplemente<TQLCustomBoiteDeDialogue, IGestionEmpilable>::AfterConstruction();
}

void TQLCustomMessage::CreerEntete() {
  if (FPanelTitre) return;
  FPanelTitre = Nouveau<TQLPanelTitre>(this);
  FPanelTitre->SetParent(this);
  FPanelTitre->SetAlign(alTop);
  FPanelTitre->SetAlignWithMargins(false);
  FPanelTitre->Font()->SetSize(9);
  FPanelTitre->SetStylePolice({fsBold});
  FPanelTitre->SetCouleurPolice(KBlanc);
  FPanelTitre->SetBoutonAide(false);
  FPanelTitre->SetBoutonConfiguration(false);
  FPanelTitre->OnAideClick = [this](TObjet* S) { AideClick(S); };
  FPanelTitre->SetColor(KCouleurTitreInitiale);
  FPanelTitre->OnMouseDown = [this](TObjet*, TMouseButton B, TShiftState, int32_t, int32_t) { DeplacerParSouris(B); };
}

int32_t TQLCustomMessage::GetHauteurEntete() const {
  if (!FPanelTitre) return 0;
  return FPanelTitre->Top() + FPanelTitre->Height() + FPanelTitre->Margins().Bottom();
}

void TQLCustomMessage::SetTitre(const String& ATitre) {
  if (FPanelTitre) FPanelTitre->SetCaption(ATitre);
}

void TQLCustomMessage::SetCouleurTitre(TColor ACouleur) {
  if (FPanelTitre) FPanelTitre->SetColor(ACouleur);
  Invalidate();
}

TColor TQLCustomMessage::CouleurTitre() const { return FPanelTitre ? FPanelTitre->Color() : TColor(0); }

void TQLCustomMessage::SetImageTitre(const TypeInfoChar& AImage) {
  if (FPanelTitre) FPanelTitre->SetImageTitre(AImage);
}

void TQLCustomMessage::MettreAJourAide() {
  if (!FPanelTitre) return;
  auto fiches = MonsieurFiche();
  if (!FSujetAide.empty() && fiches) {
    FPanelTitre->SetBoutonAide(true);
    PreparerBoutonAide(FPanelTitre->GetBouton(5), fiches.Get(), FSujetAide, fiches->TitreFiche(FSujetAide));
  } else {
    FPanelTitre->SetBoutonAide(false);
    FPanelTitre->SetHintBouton(5, {});
  }
}

void TQLCustomMessage::SetSujetAide(const String& ASujet) {
  FSujetAide = ASujet;
  MettreAJourAide();
}

void TQLCustomMessage::AideClick(TObjet*) {
  auto fiches = MonsieurFiche();
  if (!FSujetAide.empty() && fiches) fiches->AfficherFiche(FSujetAide);
  else if (OnAide) OnAide(this);
}

void TQLCustomMessage::SurAffichage(TObjet*) {
  // The task bar's button stands still while the message waits for the
  // user.
  if (auto barre = BarreDesTaches()) barre->ProgressionPause();
  FocaliserBoutonDefaut();
}

void TQLCustomMessage::FocaliserBoutonDefaut() {
  if (FBoutons == TQLBDBoutons{QLBFermer}) FocaliserBouton(QLBFermer);
  else if (FNonParDefaut && FBoutons.Contient(QLBNo)) FocaliserBouton(QLBNo);
  else if (FBoutons.Contient(QLBYes)) FocaliserBouton(QLBYes);
}

void TQLCustomMessage::PaintWindow(TCanvas& ACanvas) {
  TImplemente<TQLCustomBoiteDeDialogue, IGestionEmpilable>::PaintWindow(ACanvas);
  // The border, the box's padding all round, takes the title's colour.
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.Pen()->SetColor(CouleurTitre());
  ACanvas.Pen()->SetWidth(1);
  for (int32_t i = 0; i < Padding().Left(); ++i) ACanvas.Rectangle(i, i, Width() - i, Height() - i);
}

TModalResult TQLCustomMessage::Executer(bool AAttendre) {
  TPileMessagesEnAttente* pile = PileMessagesEnAttente();
  if (!FEnAttente) {
    const TModalResult r = pile->AfficherModal(this);
    if (pile->ContientMessagesEnAttente()) pile->AfficherMessagesEnAttente();
    return r;
  }
  if (!AAttendre) {
    // The stack frees the box once it has been shown.
    pile->Empiler(this, true);
    return mrNone;
  }
  pile->Empiler(this, false);
  TPointeurFaible<TQLCustomMessage> moi(this);
  TQLCustomMessage* affiche = nullptr;
  while (pile->GetMessageAffiche(affiche) && Application && !Application->Terminated()) {
    // Wait for the shown message to be answered. Its own loop lies below
    // this one and cannot end before it: once answered, it is hidden here.
    TPointeurFaible<TQLCustomMessage> a(affiche);
    Application->AttendreQue([a] { return !a || !a->Visible() || a->ModalResult() != mrNone; }, affiche);
    if (a && a->Visible() && a->ModalResult() != mrNone) a->SetVisible(false);
    if (!moi) return mrNone;
  }
  if (pile->ContientMessagesEnAttente()) pile->AfficherMessagesEnAttente();
  if (!moi) return mrNone;
  return ModalResultDeBouton(FBoutonClique);
}

// ---------------------------------------------------------------------------

TQLInformation::TQLInformation(TComponent* AOwner, TControl* AControle)
    : TQLCustomMessage(AOwner, {QLBFermer}, TitreMessageApplication(Res(QLMessages_RS_QLMessageInformation)),
                       AControle) {}

void TQLInformation::Initialiser() {
  FEnAttente = true;
  SetCouleurTitre(KCouleurInformation);
  SetImageTitre(TypeInfoChar::CreateBasic(C_icon_info_sign, KBlanc, TypeQuorFontState::efsNormal,
                                          TypeQuorFontRatio::rGrand));
}

void TQLInformation::PresenterCommeErreur() {
  const String titre = TitreMessageApplication(Res(QLMessages_RS_QLMessageErreur));
  SetCaption(titre);
  SetTitre(titre);
  SetCouleurTitre(KCouleurErreur);
  SetImageTitre(TypeInfoChar::CreateBasic(C_icon_warning_sign, KBlanc, TypeQuorFontState::efsNormal,
                                          TypeQuorFontRatio::rGrand));
}

TQLConfirmation::TQLConfirmation(TComponent* AOwner, TQLBDBoutons ABoutons, TControl* AControle)
    : TQLCustomMessage(AOwner, ABoutons, TitreMessageApplication(Res(QLMessages_RS_QLMessageConfiramtion)),
                       AControle) {}

void TQLConfirmation::Initialiser() {
  FEnAttente = false;
  SetCouleurTitre(KCouleurConfirmation);
  SetImageTitre(TypeInfoChar::CreateBasic(C_icon_question_sign, KBlanc, TypeQuorFontState::efsNormal,
                                          TypeQuorFontRatio::rGrand));
}

TQLMrFiche::TQLMrFiche(TComponent* AOwner, const String& ACaption, TControl* AControle)
    : TQLCustomMessage(AOwner, {QLBFermer}, ACaption, AControle) {}

void TQLMrFiche::Initialiser() {
  FEnAttente = false;
  SetCouleurTitre(KCouleurFiche);
  SetImageTitre(TypeInfoChar::CreateBasic(C_icon_question_sign, KBlanc, TypeQuorFontState::efsNormal,
                                          TypeQuorFontRatio::rGrand));
}

// ---------------------------------------------------------------------------

namespace {

// Never destroyed with the statics: the finalisation of the registered
// classes, which runs after them, drops the stack.
TRef<TPileMessagesEnAttente>& InstancePile() {
  static auto* pile = new TRef<TPileMessagesEnAttente>();
  return *pile;
}

void FinaliserPile() {
  auto& pile = InstancePile();
  if (pile) TServicesApplication::Enlever(pile.Get());
  pile = nullptr;
}

} // namespace

TPileMessagesEnAttente* PileMessagesEnAttente() {
  auto& pile = InstancePile();
  if (!pile) {
    pile = Nouveau<TPileMessagesEnAttente>();
    InscrireClasseFinalisable(&FinaliserPile, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
    TServicesApplication::Ajouter(pile.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                  TypePrioriteServiceQuorlin::psiEnPremier, true);
  }
  return pile.Get();
}

TPileMessagesEnAttente::TPileMessagesEnAttente() = default;

TPileMessagesEnAttente::~TPileMessagesEnAttente() {
  // Boxes never shown are freed with the stack.
  for (auto& e : FFile)
    if (e.Proprietaire && e.Message) delete e.Message.Get();
}

bool TPileMessagesEnAttente::GetMessageAffiche(TQLCustomMessage*& AMessage) const {
  for (auto it = FAffiches.rbegin(); it != FAffiches.rend(); ++it) {
    TQLCustomMessage* m = it->Get();
    if (m && m->Visible()) {
      AMessage = m;
      return true;
    }
  }
  AMessage = nullptr;
  return false;
}

void TPileMessagesEnAttente::Empiler(TQLCustomMessage* AMessage, bool AProprietaire) {
  FFile.push_back({AMessage, AProprietaire});
}

TQLCustomMessage* TPileMessagesEnAttente::Depiler() {
  while (!FFile.empty()) {
    TEntree e = FFile.front();
    FFile.pop_front();
    if (TQLCustomMessage* m = e.Message.Get()) {
      FProprietaires[m] = e.Proprietaire;
      return m;
    }
  }
  return nullptr;
}

TModalResult TPileMessagesEnAttente::AfficherModal(TQLCustomMessage* AMessage) {
  TPointeurFaible<TQLCustomMessage> m(AMessage);
  FAffiches.push_back(m);
  TModalResult r = mrNone;
  try {
    r = AMessage->ShowModal();
  } catch (...) {
    FAffiches.pop_back();
    throw;
  }
  FAffiches.pop_back();
  return r;
}

void TPileMessagesEnAttente::AfficherMessagesEnAttente() {
  while (TQLCustomMessage* m = Depiler()) {
    const bool proprietaire = FProprietaires[m];
    FProprietaires.erase(m);
    TPointeurFaible<TQLCustomMessage> suivi(m);
    AfficherModal(m);
    // Shown and closed: a box queued without wait goes now.
    if (proprietaire && suivi) delete suivi.Get();
  }
}

void TPileMessagesEnAttente::Retirer(TQLCustomMessage* AMessage) {
  for (auto it = FFile.begin(); it != FFile.end();)
    it = (it->Message.Get() == AMessage) ? FFile.erase(it) : std::next(it);
  FProprietaires.erase(AMessage);
}

bool TPileMessagesEnAttente::Executer() {
  TQLCustomMessage* m = nullptr;
  if (FAffichagePoste || GetMessageAffiche(m) || !ContientMessagesEnAttente()) return true;
  // A modal box cannot run inside the idle pass (the waits are not looked
  // at until it ends): the showing goes to the loop.
  FAffichagePoste = true;
  TRef<TPileMessagesEnAttente> moi(this);
  TBoucle::DuThread().Poster([moi] {
    moi->FAffichagePoste = false;
    TQLCustomMessage* affiche = nullptr;
    if (!moi->GetMessageAffiche(affiche)) moi->AfficherMessagesEnAttente();
  });
  return true;
}

} // namespace Quorlin
