/*
 * Shows a waiting window with a gauge, a text and an optional interrupt button, and lets a factory
 * drive such windows by identifier. In deferred mode the factory disables the other windows at
 * once but only records the requested values; Demarrer turns the record into a window, replays the
 * values and shows it. Each step of progress updates the value, then the gauge and the taskbar,
 * and may process pending messages so that the button can respond. Those messages can destroy the
 * window itself, so after processing them the code must learn whether it still exists before
 * touching a member.
 */
#include "ui/controls/QLMerePatience.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Exception.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr TColor KGrisFonce = 0x4B4B4B;

// The program's own waiting colours when no skin is bound, light to darkest.
TJeuxCouleurs JeuCouleursAttenteParDefaut() {
  TJeuxCouleurs jeu;
  jeu.CouleurClaire = RGB(193, 227, 222);
  jeu.CouleurMoyen = RGB(104, 191, 174);
  jeu.CouleurFoncee = RGB(0, 134, 115);
  jeu.CouleurSombre = RGB(36, 114, 103);
  return jeu;
}

} // namespace

// ---------------------------------------------------------------------------
// TQLMerePatience

TQLMerePatience::TQLMerePatience(TComponent* AOwner, IDesactivateurFenetres* ADesactivateur,
                                 IFabriqueMerePatience* AFabrique, const TGUID& AId, const String& ACaption,
                                 TQLPatienceOptions AOptions)
    : TImplemente<TQLSkinForm, IRequeteFenetreDesactivable, IProgressable>(AOwner, 1), FFabrique(AFabrique), FIdentifiant(AId),
      FTitreInitial(ACaption.empty() ? Res(QLMerePatience_RS_QLPatienceTraitementEnCours) : ACaption),
      FOptions(AOptions) {
  // A disabler that is passed in comes from a deferred record and has already disabled the
  // windows. Without one the window makes its own and leaves the disabling to DoShow.
  FDesactivateur = ADesactivateur;
  if (!FDesactivateur) {
    FDesactivateur = CreerDesactivateurFenetres();
    FDesactiverALAffichage = true;
  }
  // Stays null when there is no main form or when it does not offer the interface, hence the test
  // before each use.
  if (Application->MainForm()) FTaskbar = Supports<ITaskbarNotifications>(Application->MainForm());

  SetSansBordure(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  SetClientWidth(280);
  SetClientHeight(280);
  Constraints().SetMinHeight(100);
  Constraints().SetMinWidth(100);
  Padding().SetBounds(2, 2, 2, 2);
  SetColor(clWhite);

  FLabelTitre = Nouveau<TQLLabel>(this);
  FLabelTitre->SetParent(this);
  FLabelTitre->SetAlign(alTop);
  FLabelTitre->SetAlignWithMargins(true);
  FLabelTitre->SetAutoSize(false);
  FLabelTitre->SetAlignment(taCenter);
  FLabelTitre->SetLayout(tlCenter);
  FLabelTitre->SetWordWrap(true);
  FLabelTitre->SetHeight(42);
  FLabelTitre->Font()->SetSize(9);

  FPanelBouton = Nouveau<TQLSkinPanel>(this);
  FPanelBouton->SetParent(this);
  FPanelBouton->SetAlign(alBottom);
  FPanelBouton->SetAlignWithMargins(true);
  FPanelBouton->Margins().SetLeft(60);
  FPanelBouton->Margins().SetRight(60);
  FPanelBouton->SetHeight(22);
  FBoutonInterrompre = Nouveau<TQLButton>(this);
  FBoutonInterrompre->SetParent(FPanelBouton);
  FBoutonInterrompre->SetAlign(alBottom);
  FBoutonInterrompre->SetBounds(0, 0, 156, 22);
  FBoutonInterrompre->SetCaption(Res(ChainesStd_RS_Interrompre));
  // The click only raises a flag. The working code sees it when it asks EstInterrompue.
  FBoutonInterrompre->OnClick = [this](TObjet*) { FInterrompue = true; };

  FLabelPatientez = Nouveau<TQLLabel>(this);
  FLabelPatientez->SetParent(this);
  FLabelPatientez->SetAlign(alBottom);
  FLabelPatientez->SetAlignWithMargins(true);
  FLabelPatientez->SetAutoSize(false);
  FLabelPatientez->SetAlignment(taCenter);
  FLabelPatientez->SetLayout(tlCenter);
  FLabelPatientez->SetWordWrap(true);
  FLabelPatientez->SetHeight(14);
  FLabelPatientez->SetCaption(Res(QLMerePatience_RS_QLPatienceVeuillezPatienter));

  FJauge = Nouveau<TQLGaugeInfinie>(this);
  FJauge->SetParent(this);
  FJauge->SetAlign(alClient);
  FJauge->SetAlignWithMargins(true);
  FJauge->Margins().SetBounds(54, 6, 54, 6);
  FJauge->SetAnimationType(TProgressionAnimation::at3CarresAdmin);
  FJauge->SetProgressCaptions({});
  // The animation is started by DoShow and stopped by DoHide, so it does not run in a hidden
  // window.
  FJauge->StartAuto = false;

  FLabelTitre->Font()->SetColor(KGrisFonce);
  FLabelPatientez->Font()->SetColor(KGrisFonce);
  // The window has no title bar to drag it by. The gauge and the labels cover most of it and take
  // the mouse themselves, so they need the same handler as the form.
  const auto deplacer = [this](TObjet*, TMouseButton AButton, TShiftState, int32_t, int32_t) {
    DeplacerParSouris(AButton);
  };
  OnMouseDown = deplacer;
  FJauge->OnMouseDown = deplacer;
  FLabelTitre->OnMouseDown = deplacer;
  FLabelPatientez->OnMouseDown = deplacer;

  FTexte = FTitreInitial;
  MettreAJourAffichage();
}

// When the factory releases the window, Liberer has already removed the identifier from its table.
// The windows are enabled again only if this one disabled them and DoHide has not already undone
// it.
TQLMerePatience::~TQLMerePatience() {
  if (FTaskbar) FTaskbar->SansProgression();
  if (FFabrique) FFabrique->Retirer(FIdentifiant);
  if (FDesactive) FDesactivateur->Reactiver();
}

bool TQLMerePatience::CloseQuery() {
  // A shown waiting window is not closed by the keyboard.
  if (Visible()) return false;
  return TQLSkinForm::CloseQuery();
}

// Brings the controls in line with the options and texts, and may be called at any time. It
// compares before it sets, and repaints a visible window only when change was raised.
void TQLMerePatience::MettreAJourAffichage() {
  if (!FJauge || (ComponentState().Contient(csDestroying))) return;
  TProgressCaptions legendes;
  // An endless wait has no position to write. When both captions are asked for, the figures win
  // over the percentage.
  if (!Option(TQLPatienceOption::QLPOInfinie)) {
    if (Option(TQLPatienceOption::QLPOChiffreProgression)) legendes.Inclure(TProgressCaption::pcMinMax);
    else if (Option(TQLPatienceOption::QLPOPourcentageProgression)) legendes.Inclure(TProgressCaption::pcPerCent);
  }
  FJauge->SetProgressCaptions(legendes);

  bool change = false;
  // The secondary text has no label of its own: it is the second line of the title.
  const String texte =
      Option(TQLPatienceOption::QLPOInfoSecondaire) ? FTexte + u"\r\n" + FTexteInfo : FTexte;
  if (FLabelTitre->Caption() != texte) {
    FLabelTitre->SetCaption(texte);
    change = true;
  }
  const bool avecBouton = Option(TQLPatienceOption::QLPOAvecInterruption);
  if (FPanelBouton->Visible() != avecBouton) {
    FPanelBouton->SetVisible(avecBouton);
    change = true;
  }
  // The "please wait" line at the screen's scale, as its text is: 14
  // pixels hold it at 96 dpi only.
  if (const int32_t hauteur = ValeurPourDPI(14, CurrentPPI()); hauteur != FLabelPatientez->Height()) {
    FLabelPatientez->SetHeight(hauteur);
    change = true;
  }

  if (TQLSkinData* skin = GetQLSkinData()) {
    FJauge->SetAnimationType(skin->AnimationAttente);
    FJauge->SetJeuCouleur(skin->JeuxCouleursAnnexes[1]);
    if (FJauge->AnimationType() == TProgressionAnimation::at3CarresAdmin) {
      // The flat bar: a compact window.
      const int32_t dpi = CurrentPPI();
      FLabelTitre->SetAlignment(taLeftJustify);
      FLabelPatientez->SetAlignment(taLeftJustify);
      FLabelTitre->Margins().SetTop(0);
      FLabelTitre->Margins().SetBottom(ValeurPourDPI(1, dpi));
      FJauge->Margins().SetTop(0);
      FJauge->Margins().SetBottom(FLabelTitre->Margins().Bottom());
      FLabelPatientez->Margins().SetTop(0);
      FLabelPatientez->Margins().SetBottom(FLabelTitre->Margins().Bottom());
      FPanelBouton->Margins().SetTop(0);
      FPanelBouton->Margins().SetBottom(0);
      FJauge->Margins().SetLeft(FLabelTitre->Margins().Left());
      FJauge->Margins().SetRight(FLabelTitre->Margins().Right());
      // The one-pixel frame is drawn inside the client area: the window is
      // as wide as its client.
      SetWidth(ValeurPourDPI(360, dpi));
      int32_t hauteur = Padding().Top() + Padding().Bottom() + (Height() - ClientHeight());
      for (TControl* c : {static_cast<TControl*>(FLabelTitre), static_cast<TControl*>(FLabelPatientez),
                          static_cast<TControl*>(FPanelBouton)})
        if (c->Visible()) hauteur += c->Height() + c->Margins().Top() + c->Margins().Bottom();
      hauteur += ValeurPourDPI(FJauge->HauteurPreferee(), dpi) + FJauge->Margins().Top() + FJauge->Margins().Bottom();
      // The minimum is changed before the height: the 100 set by the constructor, or the minimum
      // of a taller layout, would otherwise keep the window from shrinking.
      Constraints().SetMinHeight(hauteur);
      SetHeight(hauteur);
      change = true;
    }
  } else {
    FJauge->SetAnimationType(TProgressionAnimation::atComboPapillon);
    FJauge->SetJeuCouleur(JeuCouleursAttenteParDefaut());
  }
  if (change && Visible()) Repaint();
}

// Has no effect until the window exists and shows, which is why Afficher calls it again after
// Show.
void TQLMerePatience::RafraichirJauge() {
  if (!HandleAllocated() || !Visible()) return;
  if (FTaskbar) {
    FTaskbar->SetProgressionMax(FValeurMax);
    FTaskbar->SetProgressionPosition(FValeur);
  }
  // Turns an advancing value into what remains: with a maximum of 100 and a value of 30 the gauge
  // gets 70. A decreasing value already is the remainder and goes through as it is. The taskbar
  // receives the raw value in both cases.
  if (Option(TQLPatienceOption::QLPOAfficherRestant) && !Option(TQLPatienceOption::QLPODecroissant))
    FJauge->DefinirPosition(FValeurMin, FValeurMax, FValeurMax - FValeur);
  else
    FJauge->DefinirPosition(FValeurMin, FValeurMax, FValeur);
}

// Messages are processed only when there is a button to click or when the option demands it, since
// their handlers can run other code of the program in the middle of the work.
void TQLMerePatience::RafraichirEtTraiter() {
  RafraichirJauge();
  if (Option(TQLPatienceOption::QLPOAvecInterruption) || Option(TQLPatienceOption::QLPOForcerProcessMessage))
    TraiterMessages();
}

// Returns false in one case: the window was destroyed while the messages were handled. The caller
// must then leave without using a member. True also covers the cases where nothing was processed.
bool TQLMerePatience::TraiterMessages() {
  // FTraitementMessages stops a handler that reports progress from starting a second round inside
  // the first.
  if (!Visible() || FTraitementMessages || !Application) return true;
  TPointeurFaible<TQLMerePatience> moi(this);
  FTraitementMessages = true;
  try {
    Application->ProcessMessages();
  } catch (...) {
    // Left raised, the flag would block every later round; it is lowered only if the window is
    // still there to hold it.
    if (moi) FTraitementMessages = false;
    throw;
  }
  if (!moi) return false;
  FTraitementMessages = false;
  return true;
}

// The same value again costs nothing. On reaching either bound only the gauge is redrawn, without
// processing messages. The value is not limited to the bounds here, unlike in Avancer.
void TQLMerePatience::SetValeur(int32_t AValeur) {
  if (AValeur == FValeur) return;
  FValeur = AValeur;
  if (FValeur == FValeurMin || FValeur == FValeurMax) RafraichirJauge();
  else RafraichirEtTraiter();
}

// A new minimum restarts an increasing count there, and a new maximum restarts a decreasing one,
// so a position set earlier is lost. Set the bounds first, then the value.
void TQLMerePatience::SetValeurMin(int32_t AValeur) {
  FValeurMin = AValeur;
  if (!Option(TQLPatienceOption::QLPODecroissant)) FValeur = AValeur;
  RafraichirJauge();
}

void TQLMerePatience::SetValeurMax(int32_t AValeur) {
  if (AValeur == FValeurMax) return;
  FValeurMax = AValeur;
  if (Option(TQLPatienceOption::QLPODecroissant)) FValeur = AValeur;
  RafraichirJauge();
}

// A decreasing count stops at 0 before the bounds apply: 3 minus a step of 5 gives 0, not -2. The
// result is then held between minimum and maximum.
void TQLMerePatience::Avancer(int32_t APas) {
  if (Option(TQLPatienceOption::QLPODecroissant)) FValeur -= std::min(FValeur, APas);
  else FValeur += APas;
  if (FValeur < FValeurMin) FValeur = FValeurMin;
  if (FValeur > FValeurMax) FValeur = FValeurMax;
  // An endless wait processes messages even at the maximum, as its end means nothing there.
  if (Option(TQLPatienceOption::QLPOInfinie) || FValeur != FValeurMax) RafraichirEtTraiter();
  else RafraichirJauge();
}

void TQLMerePatience::Demarrer(int32_t AMax) {
  SetValeurMax(AMax);
  SetValeurMin(0);
  // Needed when the former options made the count decrease: SetValeurMax has then put the value at
  // AMax and SetValeurMin has not reset it. The options are cleared only afterwards.
  SetValeur(0);
  SetOptions({});
  Afficher();
}

void TQLMerePatience::Progresser(int32_t APas, int32_t AAjoutMax) {
  // The maximum grows before the step, which would otherwise be cut at the old one: at 10 of 10, a
  // step of 1 with 5 added gives 11 of 15.
  if (AAjoutMax != 0) SetValeurMax(FValeurMax + AAjoutMax);
  // Avancer may process messages and so destroy this window; the weak pointer tells whether the
  // last call can still be made.
  TPointeurFaible<TQLMerePatience> moi(this);
  Avancer(APas);
  if (moi) TraiterMessages();
}

void TQLMerePatience::SetCurseurAttente(bool AAttente) { Screen->SetCursor(AAttente ? crHourGlass : crDefault); }

void TQLMerePatience::SetTexte(const String& ATexte) {
  FTexte = ATexte;
  MettreAJourAffichage();
}

void TQLMerePatience::SetTexteInfo(const String& ATexte) {
  FTexteInfo = ATexte;
  MettreAJourAffichage();
}

void TQLMerePatience::SetOptions(TQLPatienceOptions AOptions) {
  FOptions = AOptions;
  MettreAJourAffichage();
}

// Each showing starts with the interruption cleared. The taskbar mode is set after the gauge has
// been refreshed, so an endless wait ends up as indeterminate.
void TQLMerePatience::Afficher() {
  FInterrompue = false;
  MettreAJourAffichage();
  RafraichirJauge();
  Show();
  RafraichirJauge();
  if (FTaskbar) {
    if (Option(TQLPatienceOption::QLPOInfinie)) FTaskbar->ProgressionIndeterminee();
    else FTaskbar->ProgressionNormale();
  }
  Repaint();
}

void TQLMerePatience::Masquer() {
  Hide();
  if (FTaskbar) FTaskbar->SansProgression();
}

// Processes messages first so that a click still waiting in the queue counts. A window destroyed
// meanwhile is reported as interrupted, and FInterrompue is not read in that case.
bool TQLMerePatience::EstInterrompue() {
  if (!FInterrompue && !TraiterMessages()) return true;
  return FInterrompue;
}

void TQLMerePatience::DoShow() {
  TQLSkinForm::DoShow();
  FJauge->Demarrer();
  // Placed before it maps: the window manager puts a window that belongs to
  // no dialog where it likes (openbox: a free corner of the screen), and a
  // move once it shows would come after it.
  CentrerSurParent();
  PlacerAuPointDemande();
  // FDesactive keeps the windows from being disabled twice for one showing, so that DoHide can
  // undo it with a single call.
  if (FDesactiverALAffichage && !FDesactive) {
    FDesactivateur->Desactiver();
    FDesactive = true;
  }
}

void TQLMerePatience::DoHide() {
  FJauge->Arreter();
  // Also the disabler the factory gave, which disabled the windows before
  // this one existed: from now on each showing disables them again.
  FDesactivateur->Reactiver();
  FDesactive = false;
  FDesactiverALAffichage = true;
  TQLSkinForm::DoHide();
}

void TQLMerePatience::PositionnerALAffichage() { CentrerSur(Screen->ActiveCustomForm()); }

void TQLMerePatience::PaintWindow(TCanvas& ACanvas) {
  // The base class paints first; its background would otherwise cover the frame.
  TQLSkinForm::PaintWindow(ACanvas);
  ACanvas.Brush()->SetColor(KGrisFonce);
  ACanvas.FrameRect(ClientRect());
}

// ---------------------------------------------------------------------------
// TypeInfoCreationDiffereeMerePatience

TypeInfoCreationDiffereeMerePatience TypeInfoCreationDiffereeMerePatience::Create(TQLPatienceOptions AOptions,
                                                                                const String& ACaption) {
  TypeInfoCreationDiffereeMerePatience info;
  info.ProprietaireInit = GetFicheParentePourDialogue(nullptr);
  info.Options = AOptions;
  info.Caption = ACaption;
  // Held by shared pointer, so copies of the record share one object, which lasts until the last
  // of them is gone.
  info.Retenue = std::make_shared<TRetenueSaisies>();
  info.DesactivateurFenetres = CreerDesactivateurFenetres();
  // Takes effect before any waiting window exists, so the other windows are already disabled while
  // the start is put off.
  info.DesactivateurFenetres->Desactiver();
  return info;
}

// Time can pass between the record and the window: the form noted at first may have been destroyed
// or hidden, and the parent is then looked up again.
TCustomForm* TypeInfoCreationDiffereeMerePatience::Proprietaire() const {
  TCustomForm* forme = ProprietaireInit.Get();
  if (forme && forme->HandleAllocated() && forme->Visible()) return forme;
  return GetFicheParentePourDialogue(nullptr);
}

// ---------------------------------------------------------------------------
// TFabriqueMerePatience

TFabriqueMerePatience::TFabriqueMerePatience(bool ADifferee) : FDifferee(ADifferee) {}

TFabriqueMerePatience::~TFabriqueMerePatience() {
  // The windows outlive the factory only when their progress was never
  // released: they no longer report to it.
  for (auto& [id, fenetre] : FFenetres) fenetre->OublierFabrique();
}

// Returns null for an unknown identifier and also for a deferred one that has not been started;
// callers that care look in FCreationsDifferees next.
TQLMerePatience* TFabriqueMerePatience::Fenetre(const TGUID& AId) const {
  const auto it = FFenetres.find(AId);
  return it == FFenetres.end() ? nullptr : it->second;
}

// An identifier must be new to both tables, as it is in one or the other but not in both.
void TFabriqueMerePatience::Creer(const TGUID& AId, TQLPatienceOptions AOptions, const String& ATitre) {
  if (FFenetres.count(AId) || FCreationsDifferees.count(AId))
    throw EListError(u"Doublons non autorisés");
  if (FDifferee) {
    FCreationsDifferees.emplace(AId, TypeInfoCreationDiffereeMerePatience::Create(AOptions, ATitre));
    return;
  }
  // No disabler is passed, so the window makes its own and disables the others when Demarrer shows
  // it.
  FFenetres[AId] = Nouveau<TQLMerePatience>(GetFicheParentePourDialogue(nullptr), nullptr, this, AId, ATitre, AOptions);
}

void TFabriqueMerePatience::Liberer(const TGUID& AId) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) {
    // Erased before the deletion, because the destructor calls the factory back with this same
    // identifier.
    FFenetres.erase(AId);
    delete fenetre;
    return;
  }
  // Releasing the record's disabler enables the windows again.
  FCreationsDifferees.erase(AId);
}

// Shows an existing window again, or builds the deferred one. An identifier found in neither table
// is ignored.
void TFabriqueMerePatience::Demarrer(const TGUID& AId) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) {
    fenetre->Afficher();
    return;
  }
  const auto it = FCreationsDifferees.find(AId);
  if (it == FCreationsDifferees.end()) return;
  // Moved out so that the record can leave its table before the window enters the other one. The
  // local keeps the disabler alive until the window has been created and shown.
  const TypeInfoCreationDiffereeMerePatience info = std::move(it->second);
  FCreationsDifferees.erase(it);
  auto* fenetre = Nouveau<TQLMerePatience>(info.Proprietaire(), info.DesactivateurFenetres.Get(), this, AId,
                                           info.Caption, info.Options);
  FFenetres[AId] = fenetre;
  if (info.ChangeTitreModifie) fenetre->SetTexte(info.ChangeTitre);
  if (info.TexteInfoModifie) fenetre->SetTexteInfo(info.TexteInfo);
  // Bounds before value, since setting a bound can reset the value: with 0, 50 and 20 recorded,
  // the window must open at 20. It is not visible yet, so SetValeur processes no messages here.
  if (info.ValeurMinModifiee) fenetre->SetValeurMin(info.ValeurMin);
  if (info.ValeurMaxModifiee) fenetre->SetValeurMax(info.ValeurMax);
  if (info.ValeurModifiee) fenetre->SetValeur(info.Valeur);
  fenetre->Afficher();
}

// Hides the window but keeps it in the table, so Demarrer can show it again; Liberer is what
// destroys it.
void TFabriqueMerePatience::Arreter(const TGUID& AId) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) fenetre->Masquer();
}

// The setters below share this pattern: a living window is changed at once, a deferred record
// stores the value for Demarrer, and an unknown identifier is ignored.
void TFabriqueMerePatience::SetTexte(const TGUID& AId, const String& ATexte) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) return fenetre->SetTexte(ATexte);
  const auto it = FCreationsDifferees.find(AId);
  if (it == FCreationsDifferees.end()) return;
  it->second.ChangeTitre = ATexte;
  // The flag tells a value that was given from one that was not; without it Demarrer would leave
  // the title passed at creation in place.
  it->second.ChangeTitreModifie = true;
}

void TFabriqueMerePatience::SetTexteSecondaire(const TGUID& AId, const String& ATexte) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) return fenetre->SetTexteInfo(ATexte);
  const auto it = FCreationsDifferees.find(AId);
  if (it == FCreationsDifferees.end()) return;
  it->second.TexteInfo = ATexte;
  it->second.TexteInfoModifie = true;
}

void TFabriqueMerePatience::SetPosition(const TGUID& AId, int32_t APosition) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) return fenetre->SetValeur(APosition);
  const auto it = FCreationsDifferees.find(AId);
  if (it == FCreationsDifferees.end()) return;
  it->second.Valeur = APosition;
  it->second.ValeurModifiee = true;
}

void TFabriqueMerePatience::SetMin(const TGUID& AId, int32_t AMin) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) return fenetre->SetValeurMin(AMin);
  const auto it = FCreationsDifferees.find(AId);
  if (it == FCreationsDifferees.end()) return;
  it->second.ValeurMin = AMin;
  it->second.ValeurMinModifiee = true;
}

void TFabriqueMerePatience::SetMax(const TGUID& AId, int32_t AMax) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) return fenetre->SetValeurMax(AMax);
  const auto it = FCreationsDifferees.find(AId);
  if (it == FCreationsDifferees.end()) return;
  it->second.ValeurMax = AMax;
  it->second.ValeurMaxModifiee = true;
}

// Needs no flag: the record has held options since its creation and Demarrer passes them to the
// constructor.
void TFabriqueMerePatience::SetOptions(const TGUID& AId, TQLPatienceOptions AOptions) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) return fenetre->SetOptions(AOptions);
  const auto it = FCreationsDifferees.find(AId);
  if (it != FCreationsDifferees.end()) it->second.Options = AOptions;
}

// Without a window the answer is true, for a released identifier as for a deferred one not yet
// started. With one, the call can process messages and even destroy it.
bool TFabriqueMerePatience::Interrompue(const TGUID& AId) {
  TQLMerePatience* fenetre = Fenetre(AId);
  return fenetre ? fenetre->EstInterrompue() : true;
}

void TFabriqueMerePatience::Actualiser(const TGUID& AId) {
  if (TQLMerePatience* fenetre = Fenetre(AId)) fenetre->Actualiser();
}

// The result tells whether there was a window to reset, not whether it had been interrupted.
bool TFabriqueMerePatience::ReinitialiserInterruption(const TGUID& AId) {
  TQLMerePatience* fenetre = Fenetre(AId);
  if (fenetre) fenetre->ReinitialiserInterruption();
  return fenetre != nullptr;
}

// An empty rectangle stands for "no window".
TRect TFabriqueMerePatience::GetRectFenetre(const TGUID& AId) {
  TQLMerePatience* fenetre = Fenetre(AId);
  if (!fenetre) return TRect{};
  return fenetre->BoundsRect();
}

TRef<IFabriqueProgression> CreerFabriqueMerePatience(bool ADifferee) {
  // The local reference keeps the new factory alive while it is handed to
  // CreerFabriqueProgression.
  TRef<IFabriqueProgressionAsync> fabrique(Nouveau<TFabriqueMerePatience>(ADifferee));
  return CreerFabriqueProgression(fabrique.Get());
}

TRef<IProgression> CreerFenetrePatience(TQLPatienceOptions AOptions, const String& ACaption) {
  return CreerFabriqueMerePatience(false)->CreerProgression(AOptions, ACaption);
}

} // namespace Quorlin
