#include "console/support/FicheEspionStructureF11.h"

#include "application/MessageSimple.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/UtilitairesSysteme.h"
#include "ui/base/DocumentConsole.h"
#include "ui/base/QLLabel.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/DialoguesFichiers.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLFlowPanel.h"
#include "ui/base/QLFrame.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/DebugImagesControles.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/QLQuorFontHtml.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/QLTreeTabAffList.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <algorithm>
#include <filesystem>
#include <sys/resource.h>

namespace Quorlin {

namespace {

constexpr char16_t KSansNom[] = u"[PAS DE NOM]";
constexpr uint16_t KToucheF11 = 0x7A;

// The four images of the tree, in the order their indexes name.
enum : int32_t { imFiche = 0, imSeulFilsClient = 1, imMasque = 2, imDelegue = 3 };

String NomOuSansNom(const TComponent* AComposant) {
  return AComposant->Name().empty() ? String(KSansNom) : AComposant->Name();
}

} // namespace

bool EstConteneurDeFiche(const TControl* AControle) {
  return dynamic_cast<const TCustomForm*>(AControle) || dynamic_cast<const TQLCustomFrame*>(AControle);
}

bool PlaceSansPanneauTitre(const TControl* AControle) {
  auto* panneau = dynamic_cast<const TQLCustomPanelTitre*>(AControle->Parent());
  // The panel's own buttons are its own: only what a screen put in it counts.
  if (!panneau || AControle->Owner() == panneau) return false;
  for (int32_t zone = 0; zone < 3; ++zone)
    for (const auto& ref : panneau->Zone(zone))
      if (ref->FCtrl == AControle) return false;
  return true;
}

String NomUniteClasse(const TControl* AControle) {
  // Our files are named after their main class without its "T".
  const String nom(AControle->ClassName());
  return nom.size() > 1 && nom[0] == u'T' ? nom.substr(1) : nom;
}

namespace {

// The deepest control at a point of AParent's client area, hidden ones
// skipped, disabled ones kept, the topmost first.
TControl* ControleAuPoint(TWinControl* AParent, TPoint APoint) {
  for (int32_t i = AParent->ControlCount() - 1; i >= 0; --i) {
    TControl* c = AParent->Controls(i);
    if (!c->Visible() || !c->BoundsRect().Contains(APoint)) continue;
    if (auto* fenetre = dynamic_cast<TWinControl*>(c))
      if (TControl* dedans = ControleAuPoint(fenetre, {APoint.X - c->Left(), APoint.Y - c->Top()})) return dedans;
    return c;
  }
  return nullptr;
}

// The hook's state: the choices it keeps, the spy it opened.
struct TEtatEspion {
  TypeParametresF11* Parametres = nullptr;
  HHOOK Crochet = 0;
  bool ToucheEnfoncee = false;
  bool Ouvert = false;
};

TEtatEspion& EtatEspion() {
  static TEtatEspion e;
  return e;
}

} // namespace

void TypeParametresF11::Reset() {
  const TypeDebugGeneriques parDefaut{TypeDebugGenerique::dgErreur, TypeDebugGenerique::dgRecommande, TypeDebugGenerique::dgInfos};
  for (size_t i = 0; i < CheckBoxDebugState.size(); ++i)
    CheckBoxDebugState[i] = parDefaut.Contient(TypeDebugGenerique(i));
  ShowEfficiency = true;
  ShowPictures = true;
  ShowInvisibles = true;
  DrawingType = TWCtrlFrameRect::dtControls;
}

TControl* ControleSousPoint(TPoint APoint) {
  if (!Screen) return nullptr;
  for (TCustomForm* forme : Screen->OrdreEmpilement()) {
    if (!forme->Visible() || forme->Parent()) continue;
    const TPoint client = forme->ScreenToClient(APoint);
    if (!forme->ClientRect().Contains(client) && !forme->BoundsRect().Contains(APoint)) continue;
    TControl* c = ControleAuPoint(forme, client);
    return c ? c : forme;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The opener

TInstanciateurF11::TInstanciateurF11(const TypeParametresF11& AParams) : FParams(AParams) {
  FCtrlFocused = Screen ? Screen->ActiveControl() : nullptr;
  FCtrlCurseur = ControleSousPoint(GetCursorPos());
  if (!FCtrlCurseur && Screen) FCtrlCurseur = Screen->ActiveForm();
}

TInstanciateurF11::~TInstanciateurF11() { delete FFiche; }

void TInstanciateurF11::ShowInfos() {
  if (!FCtrlCurseur) return;
  FFiche = Nouveau<TFicheEspionStructureF11>(Application ? Application->MainForm() : nullptr, this);
  // The window may go with its owner before the opener: it is then forgotten.
  FFiche->FCtrlCurseur = FCtrlCurseur;
  FFiche->FCtrlFocused = FCtrlFocused;
  std::unique_ptr<TWCtrlFrameRect> cadre(Nouveau<TWCtrlFrameRect>(nullptr));
  cadre->SetTVControls(FFiche->TVControls());
  FFiche->SetFrameRect(cadre.get());
  try {
    FFiche->ShowModal();
  } catch (...) {
    FFiche->SetFrameRect(nullptr);
    throw;
  }
  FFiche->SetFrameRect(nullptr);
}

namespace {

void PoserCrochetEspion() {
  TEtatEspion& e = EtatEspion();
  if (e.Crochet || !e.Parametres) return;
  e.Crochet = SetWindowsHookMessages([](const TMessageSaisie& AMessage) {
    TEtatEspion& etat = EtatEspion();
    if (AMessage.Touche != KToucheF11) return;
    // A key a child leaves to its parent reaches the hook twice: only the
    // release that follows a press counts.
    if (AMessage.Message == WM_KEYDOWN || AMessage.Message == WM_SYSKEYDOWN) {
      etat.ToucheEnfoncee = true;
      return;
    }
    if (AMessage.Message != WM_KEYUP && AMessage.Message != WM_SYSKEYUP) return;
    if (!etat.ToucheEnfoncee) return;
    etat.ToucheEnfoncee = false;
    if (!OptionsLibrairies.EspionStructureQuorlin || etat.Ouvert || !etat.Parametres) return;
    etat.Ouvert = true;
    TypeParametresF11* parametres = etat.Parametres;
    auto instanciateur = std::make_unique<TInstanciateurF11>(*parametres);
    try {
      instanciateur->ShowInfos();
    } catch (...) {
      *parametres = instanciateur->FParams;
      instanciateur.reset();
      etat.Ouvert = false;
      throw;
    }
    *parametres = instanciateur->FParams;
    instanciateur.reset();
    etat.Ouvert = false;
  });
}

} // namespace

void InstallerEspionStructure(TypeParametresF11& AParametres) {
  DesinstallerEspionStructure();
  EtatEspion().Parametres = &AParametres;
  // The hook watches the interface's events: set once they exist.
  if (Application && Application->Initialisee())
    PoserCrochetEspion();
  else
    TApplication::AjouterProcedureInitialisation(&PoserCrochetEspion);
}

void DesinstallerEspionStructure() {
  TEtatEspion& e = EtatEspion();
  if (e.Crochet) UnhookWindowsHookEx(e.Crochet);
  e = TEtatEspion();
}

bool EspionStructureOuvert() { return EtatEspion().Ouvert; }

// ---------------------------------------------------------------------------
// The window

TFicheEspionStructureF11::TFicheEspionStructureF11(TComponent* AOwner, TInstanciateurF11* AInstanciateur)
    : THerite(AOwner, 1), FInstanciateur(AInstanciateur) {
  SetCaption(u"Emplacement contrôle sous le curseur");
  SetKeyPreview(true);
  SetBounds(0, 0, 1280, 800);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  if (FInstanciateur) FDrawingType = FInstanciateur->FParams.DrawingType;
  CreerComposants();
  OnKeyDown = [this](TObjet*, uint16_t& AKey, TShiftState) {
    if (AKey == VK_ESCAPE) SetModalResult(mrCancel);
  };
}

TFicheEspionStructureF11::~TFicheEspionStructureF11() {
  if (FInstanciateur && FInstanciateur->Fiche() == this) {
    // Freed with its owner before the opener: the opener forgets it.
  }
}

void TFicheEspionStructureF11::SetFrameRect(TWCtrlFrameRect* A) {
  if (FFrameRect && !A) FFrameRect->Hide();
  FFrameRect = A;
}

void TFicheEspionStructureF11::CreerComposants() {
  FTVControls = Nouveau<TQLTreeviewListe>(this);
  FTVControls->SetName(u"TVControls");
  FTVControls->SetParent(this);
  FTVControls->SetAlign(alLeft);
  FTVControls->SetWidth(450);
  FTVControls->SetActiverDragDrop(true);
  FTVControls->SetActiverMultiSelection(true);
  FTVControls->SetActiverEdition(false);
  FTVControls->SetShowChildCount(true);
  FTVControls->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  FTVControls->SetAvecBouton(TypeBoutonInterne::bExport, false);
  auto glyphe = [](TypeCodeChar ACode, TColor ACouleur) {
    return TypeInfoChar::CreateBasic(ACode, ACouleur, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand);
  };
  FTVControls->Glyphes() = {glyphe(C_icon_file_text_alt, clNone), glyphe(C_icon_question_sign, TColor(0x00A5FF)),
                            glyphe(C_icon_fullscreen, GetCouleurRouge(false)),
                            glyphe(C_icon_warning_sign, GetCouleurRouge(false))};
  auto bouton = [this](int32_t APosition, TypeCodeChar ACode, const String& AHint,
                                std::function<void()> AClic) {
    TQLSkinListeBoutonImage* b = FTVControls->AjouterBouton(true, APosition);
    b->SetImageQuorFont(ACode, clNone);
    b->SetHint(AHint);
    b->SetShowHint(true);
    b->OnClick = [AClic = std::move(AClic)](TObjet*) { AClic(); };
    return b;
  };
  FBtnFocused = bouton(0, C_icon_signin,
                       u"Aller au contrôle qui était focused au moment de l'apparition de cette fiche",
                       [this] { FTVControls->ChangerNoeudSelectionne(FNoeudFocused); });
  FBtnCurseur = bouton(1, C_icon_curseur_souris,
                       u"Cette fiche déploie et sélectionne automatiquement le contrôle placé sous le curseur lors "
                       u"de son apparition.\r\nCliquer ici pour resélectionner ce contrôle.",
                       [this] { FTVControls->ChangerNoeudSelectionne(FNoeudCurseur); });
  FBtnAnomalies = bouton(2, C_icon_question_sign,
                         u"Sélectionner tous les noeuds représentant des contrôles avec de potentielles anomalies "
                         u"détectées",
                         [this] { SelectionnerAnomalies(); });
  FBtnPlusProfond = bouton(3, C_icon_ol, Format(u"Afficher le noeud le plus profond dans l'arbre [%d]", {0}),
                           [this] { AfficherNoeudLePlusProfond(); });
  FBtnInvisibles = bouton(4, C_icon_eye_close, u"Afficher/Masquer les invisibles", [this] { BasculerInvisibles(); });
  FBtnInvisibles->SetGroupIndex(1);
  FBtnInvisibles->SetAllowAllUp(true);

  FTVControls->OnNodeChange = [this](TObjet*, uint32_t, const TypeTreeNode&) { TVControlsNodeChange(); };
  FTVControls->SetOnNodeAccederHint([this](TObjet*, uint32_t, const TypeTreeNode& ANoeud, String& AHint) {
    AHint = HintNoeud(ANoeud);
  });
  FTVControls->OnDragCreate = [](TObjet*, const TypeNodeInfo& AOrigine, TDragControlQuorlin*) {
    // The main form keeps its place.
    return !(Application && AOrigine.Node.Data == Application->MainForm());
  };
  FTVControls->OnDropInfos = [](TObjet*, TDragControlQuorlin*, TDropTargetInfo, const TypeNodeInfo& AOrigine,
                                TypeNodeInfo& ADestination, TypeDropKind&, bool& AAccept) {
    auto* controle = dynamic_cast<TControl*>(AOrigine.Node.Data);
    auto* parent = dynamic_cast<TWinControl*>(ADestination.Node.Data);
    AAccept = controle && parent && controle != parent;
    if (AAccept && controle->Parent()) controle->SetParent(parent);
  };
  ConstruireMenu();

  auto* droite = Nouveau<TQLSkinPanel>(this);
  droite->SetParent(this);
  droite->SetAlign(alClient);
  CreerPanneau(droite);

  TypeParametresF11 parDefaut;
  parDefaut.Reset();
  const TypeParametresF11& p = FInstanciateur ? FInstanciateur->FParams : parDefaut;
  SetCheckedSansOnClick(CBEfficiency, p.ShowEfficiency);
  SetCheckedSansOnClick(CBPictures, p.ShowPictures);
  FBtnInvisibles->SetDownSilencieux(p.ShowInvisibles);
  for (size_t i = 0; i < FCBInfosDebug.size(); ++i) SetCheckedSansOnClick(FCBInfosDebug[i], p.CheckBoxDebugState[i]);
}

void TFicheEspionStructureF11::ConstruireMenu() {
  FMenu = FTVControls->GetMenuPopup();
  auto item = [](TMenuItem* AParent, const String& ACaption, std::function<void()> AAction) {
    auto* m = Nouveau<TMenuItem>(AParent);
    m->SetCaption(ACaption);
    if (AAction) m->OnClick = [AAction = std::move(AAction)](TObjet*) { AAction(); };
    return m;
  };
  TMenuItem* racine = FMenu->Items();
  item(racine, u"BringToFront", [this] {
    TControl* c = nullptr;
    if (GetControleCourant(c) && c->Parent()) c->BringToFront();
  });
  item(racine, u"SendToBack", [this] {
    TControl* c = nullptr;
    if (GetControleCourant(c) && c->Parent()) c->SendToBack();
  });
  item(racine, u"Remove size constraints", [this] {
    for (TControl* c : GetControlesSelectionnes())
      if (dynamic_cast<TWinControl*>(c)) {
        c->Constraints().SetMaxHeight(0);
        c->Constraints().SetMaxWidth(0);
        c->Constraints().SetMinHeight(0);
        c->Constraints().SetMinWidth(0);
      }
  });
  item(racine, u"-", nullptr);
  item(racine, u"Expand Childs", [this] {
    if (const uint32_t n = FTVControls->GetDernierNoeudSelectionne()) FTVControls->DeployerNoeud(n, true);
  });
  item(racine, u"Export Childs", [this] { ExporterBranche(); });
  item(racine, u"-", nullptr);
  CmdDebug = item(racine, u"Commandes debug", nullptr);
}

void TFicheEspionStructureF11::DoShow() {
  THerite::DoShow();
  LancerRafraichissement();
}

void TFicheEspionStructureF11::Notification(TComponent* AComposant, TOperation AOperation) {
  THerite::Notification(AComposant, AOperation);
  if (AOperation != opRemove || AComposant == this) return;
  // A control of the inspected window goes while the spy is open: its node
  // forgets it and the window stops pointing at it.
  auto* controle = dynamic_cast<TControl*>(AComposant);
  if (!controle || !FTVControls || ComponentState().Contient(csDestroying)) return;
  if (controle == FCtrlCurseur) FCtrlCurseur = nullptr;
  if (controle == FCtrlFocused) FCtrlFocused = nullptr;
  if (controle == FCtrlAReselectionner) FCtrlAReselectionner = nullptr;
  if (const uint32_t n = FTVControls->GetNumeroDeData(controle)) {
    TypeTreeNode noeud = FTVControls->LireNoeud(n);
    noeud.Data = nullptr;
    noeud.Caption = u"DETRUIT - " + noeud.Caption;
    FTVControls->ModifierNoeud(n, noeud);
  }
  TControl* courant = nullptr;
  if (FFrameRect && !GetControleCourant(courant)) FFrameRect->Hide();
}

void TFicheEspionStructureF11::LancerRafraichissement() {
  if (Screen) Screen->SetCursor(crHourGlass);
  TPointeurFaible<TFicheEspionStructureF11> fiche(this);
  // The window is painted before the walk, which may be long.
  TBoucle::DuThread().Poster([fiche] {
    if (TFicheEspionStructureF11* f = fiche.Get()) f->MsgRafraichirArbre();
  });
}

void TFicheEspionStructureF11::MsgRafraichirArbre() {
  RafraichirArbre();
  FTVControls->ChangerNoeudSelectionne(FNoeudCurseur);
  if (FCtrlAReselectionner) FTVControls->ChangerNoeudSelectionne(FNoeudAReselectionner);
  if (FTVControls->CanFocus()) FTVControls->SetFocus();
  if (Screen) Screen->SetCursor(crDefault);
}

void TFicheEspionStructureF11::TVControlsNodeChange() {
  RafraichirInfosControle();
  RefreshInfosDebug();
  if (!FTVControls->RechercheEnCours() && FTVControls->CanFocus() && Visible()) FTVControls->SetFocus();
}

bool TFicheEspionStructureF11::ContientSeulFilsAlClient(TWinControl* AControle) {
  return AControle && AControle->ControlCount() == 1 && AControle->Controls(0)->Align() == alClient;
}

uint32_t TFicheEspionStructureF11::AjouterNoeudControle(TControl* AControle, uint32_t AParentNode) {
  const bool affiche = EstVisibleEcran(AControle);
  if (!affiche && !FBtnInvisibles->Down()) return 0;
  TypeTreeNode noeud = DefaultTreeNode(u"", AControle);
  String texte = NomOuSansNom(AControle) + u": " + String(AControle->ClassName());
  const bool masque = EstHorsParent(AControle);
  const bool delegue = PlaceSansPanneauTitre(AControle);
  if (affiche) {
    if (masque) {
      texte = u"MASQUE - " + texte;
      noeud.LeftImageIndex.Ajouter(imMasque);
      noeud.FontColor = GetCouleurRouge(false);
    }
    if (delegue) {
      texte = u"DELEGATE - " + texte;
      noeud.LeftImageIndex.Ajouter(imDelegue);
      noeud.FontColor = GetCouleurRouge(false);
    }
    if (EstConteneurDeFiche(AControle)) {
      noeud.FontStyles = {fsBold, fsUnderline};
      noeud.FontColor = GetCouleurVerte(false);
      noeud.LeftImageIndex.Ajouter(imFiche);
    }
    if (!AControle->Enabled() && !masque && !delegue) noeud.FontColor = GetCouleurTexte(false);
  } else {
    texte = u"INVISIBLE - " + texte;
    noeud.FontColor = GetCouleurRouge(false);
  }
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControle)) {
    if (EtatFenetreIncoherent(fenetre)) noeud.FontColor = GetCouleurRouge(false);
    if (ContientSeulFilsAlClient(fenetre)) noeud.LeftImageIndex.Ajouter(imSeulFilsClient);
    noeud.ActionDrop = TypeActionDrop{TypeElementActionDrop::adDropIn};
  }
  noeud.Caption = texte;
  // Told when the control goes, so that no node outlives it unknowingly.
  AControle->FreeNotification(this);
  return FTVControls->AjouterNoeudFin(AParentNode, noeud);
}

void TFicheEspionStructureF11::AjouterBranche(TControl* AControle, uint32_t AParentNode) {
  const uint32_t n = AjouterNoeudControle(AControle, AParentNode);
  if (n == 0) return;
  if (AControle == FCtrlFocused) FNoeudFocused = n;
  if (AControle == FCtrlCurseur) FNoeudCurseur = n;
  if (AControle == FCtrlAReselectionner) FNoeudAReselectionner = n;
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControle))
    for (int32_t i = 0; i < fenetre->ControlCount(); ++i) AjouterBranche(fenetre->Controls(i), n);
}

void TFicheEspionStructureF11::StatistiquesBranche(uint32_t ANoeud) {
  int32_t nombre = 0, profond = 0;
  std::function<void(uint32_t)> compter = [&](uint32_t M) {
    const TypeTreeNode m = FTVControls->LireNoeud(M);
    nombre += int32_t(m.NumerosFils.Nombre());
    profond = std::max(profond, m.Level);
    for (uint32_t f : FTVControls->GetNumerosFils(M)) compter(f);
  };
  compter(ANoeud);
  TypeTreeNode noeud = FTVControls->LireNoeud(ANoeud);
  if (nombre > 0) {
    noeud.Caption += Format(u" [ %d - %d/%d ]", {nombre, noeud.Level, profond});
    noeud.Numeros.Vider();
    noeud.Numeros.AjouterTableau({uint32_t(nombre), uint32_t(noeud.Level), uint32_t(profond)});
    FTVControls->ModifierNoeud(ANoeud, noeud);
  }
  for (uint32_t f : FTVControls->GetNumerosFils(ANoeud)) StatistiquesBranche(f);
}

void TFicheEspionStructureF11::RafraichirArbre() {
  FEnRafraichissement = true;
  const bool ouverte = FTVControls->DebutMiseAJour();
  try {
    FTVControls->Vider();
    FNoeudCurseur = FNoeudFocused = FNoeudAReselectionner = 0;
    TControl* racine = FCtrlCurseur;
    while (racine && racine->Parent()) racine = racine->Parent();
    if (racine) AjouterBranche(racine, 0);
    if (const uint32_t premier = FTVControls->GetPremierNoeud()) StatistiquesBranche(premier);
  } catch (...) {
    if (ouverte) FTVControls->FinMiseAJour();
    FEnRafraichissement = false;
    throw;
  }
  if (ouverte) FTVControls->FinMiseAJour();
  FEnRafraichissement = false;
  int32_t profond = 0;
  for (uint32_t n : FTVControls->GetNumeros()) profond = std::max(profond, FTVControls->LireNoeud(n).Level);
  FBtnPlusProfond->SetHint(Format(u"Afficher le noeud le plus profond dans l'arbre [%d]", {profond}));
  AfficherLigneMemoire();
}

void TFicheEspionStructureF11::AfficherLigneMemoire() {
  // The process's descriptors stand for its handles; there is no GDI.
  int32_t descripteurs = 0;
  std::error_code erreur;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", erreur);
       !erreur && it != std::filesystem::directory_iterator(); it.increment(erreur))
    ++descripteurs;
  rlimit limite{};
  const int64_t quota = getrlimit(RLIMIT_NOFILE, &limite) == 0 ? int64_t(limite.rlim_cur) : 0;
  LblInfos->SetCaption(Format(u" RAM: %.fMo - Handles: %d/%d - Handles GDI: %d/%d ",
                              {double(TMemory::ProcessMemory()) / 1048576, descripteurs, quota, 0, 0}));
}

bool TFicheEspionStructureF11::GetControleCourant(TControl*& AControle) const {
  AControle = nullptr;
  const uint32_t n = FTVControls->GetDernierNoeudSelectionne();
  TypeTreeNode noeud;
  if (n == 0 || !FTVControls->GetNoeud(n, noeud)) return false;
  AControle = dynamic_cast<TControl*>(noeud.Data);
  return AControle != nullptr;
}

std::vector<TControl*> TFicheEspionStructureF11::GetControlesSelectionnes() const {
  std::vector<TControl*> r;
  for (uint32_t n : FTVControls->GetNumerosSelectionnes()) {
    TypeTreeNode noeud;
    if (FTVControls->GetNoeud(n, noeud))
      if (auto* c = dynamic_cast<TControl*>(noeud.Data)) r.push_back(c);
  }
  return r;
}

String TFicheEspionStructureF11::HintNoeud(const TypeTreeNode& ANoeud) const {
  String hint;
  if (ANoeud.Numeros.Nombre() == 3) {
    auto ligne = [](const String& ALibelle, int64_t AValeur) {
      return Format(u"<tr><td>%s</td><td style=\"text-align: center;\"><b>%d</td></tr>", {ALibelle, AValeur});
    };
    hint = u"<table style=\"margins: 3px;\" border=\"1\">" +
           ligne(u"Nombre de fils directs", int64_t(ANoeud.NumerosFils.Nombre())) +
           ligne(u"Nombre de contrôles total sous ce père", ANoeud.Numeros[0]) +
           ligne(u"Profondeur du contrôle dans sa branche", ANoeud.Numeros[1]) +
           ligne(u"Profondeur max de la branche", ANoeud.Numeros[2]) + u"</table>";
  }
  auto* fenetre = dynamic_cast<TWinControl*>(ANoeud.Data);
  if (fenetre && ContientSeulFilsAlClient(fenetre)) {
    auto nom = [](const TControl* C) { return C->Name().empty() ? String(C->ClassName()) : C->Name(); };
    const String p = EncoderTexteHtml(nom(fenetre)), c = EncoderTexteHtml(nom(fenetre->Controls(0)));
    const String icone = InfoCharEnImageHtml(16, FTVControls->Glyphes()[imSeulFilsClient], clNone);
    hint += Format(u"<div style=\"font-weight: bold;\">%s%s ne contient que %s aligné alClient</div><ul><li>Vérifier "
                   u"si un autre contrôle est parfois parenté en plus de <b>%s</b> dans <b>%s</b></li><li>Si oui, "
                   u"ces 2 conteneurs sont potentiellement utiles</li><li>Si non et que <b>%s</b> a un DFM, "
                   u"peut-être que celui-ci ne sert à rien et que <b>%s</b> est utilisable directement</li></ul><ul "
                   u"style=\"list-style-type: arrow\"><li>Pour tous les autres cas il devrait être possible de "
                   u"supprimer soit <b>%s</b>, soit <b>%s</b>, pour accélerer les redimensionnements et la mise à "
                   u"l'échelle au DPI</li></ul>",
                   {icone, p, c, c, p, p, c, p, c});
  }
  return hint.empty() ? hint : MarquerTexteHtml(hint, 640);
}

void TFicheEspionStructureF11::SelectionnerAnomalies() {
  std::vector<uint32_t> gardes;
  for (uint32_t n : FTVControls->GetNumeros()) {
    const TypeTreeNode noeud = FTVControls->LireNoeud(n);
    const bool ficheSeule = noeud.LeftImageIndex.Nombre() == 1 && noeud.LeftImageIndex[0] == imFiche;
    if (noeud.LeftImageIndex.Nombre() > 0 && !ficheSeule) gardes.push_back(n);
  }
  if (gardes.empty()) AfficherMessageInformation(u"Aucun conseil disponible dans cet arbre");
  FTVControls->SelectionnerNoeuds(gardes);
}

void TFicheEspionStructureF11::AfficherNoeudLePlusProfond() {
  FTVControls->SelectionnerNoeuds({});
  int32_t profond = 0;
  const std::vector<uint32_t> numeros = FTVControls->GetNumeros();
  for (uint32_t n : numeros) profond = std::max(profond, FTVControls->LireNoeud(n).Level);
  for (uint32_t n : numeros)
    if (FTVControls->LireNoeud(n).Level == profond) {
      FTVControls->Arbre().MakeVisible(n);
      FTVControls->RendreSelectionVisible();
      return;
    }
}

void TFicheEspionStructureF11::BasculerInvisibles() {
  if (FInstanciateur) FInstanciateur->FParams.ShowInvisibles = FBtnInvisibles->Down();
  TControl* courant = nullptr;
  GetControleCourant(courant);
  FCtrlAReselectionner = courant;
  LancerRafraichissement();
}

std::vector<String> TFicheEspionStructureF11::LignesExport() const {
  std::vector<String> lignes;
  const uint32_t courant = FTVControls->GetDernierNoeudSelectionne();
  if (courant == 0) return lignes;
  TypeTreeNode noeud;
  if (!FTVControls->GetNoeud(courant, noeud)) return lignes;
  const int32_t base = noeud.Level;
  std::function<void(uint32_t)> ecrire = [&](uint32_t N) {
    TypeTreeNode n;
    if (!FTVControls->GetNoeud(N, n)) return;
    lignes.push_back(String(size_t(std::max(0, n.Level - base) * 4), u' ') + n.Caption);
    for (uint32_t f : FTVControls->GetNumerosFils(N)) ecrire(f);
  };
  ecrire(courant);
  return lignes;
}

void TFicheEspionStructureF11::ExporterBranche() {
  TypeDemandeDialogueFichier demande;
  demande.Enregistrement = true;
  demande.Options = {TFileDialogOption::fdoOverWritePrompt};
  demande.Parent = this;
  std::vector<String> choix;
  if (!ExecuterDialogueFichier(demande, choix) || choix.empty()) return;
  String texte;
  for (const String& ligne : LignesExport()) texte += ligne + u"\r\n";
  // The user chose the file: written over, in UTF-8.
  const std::string octets = U8(texte);
  EnregistrerDocumentConsole(choix.front(), octets.data(), octets.size());
}

void TFicheEspionStructureF11::RenommerControle(TControl* AControle, const String& ANom) {
  auto lettre = [](char16_t C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_'; };
  bool valide = !ANom.empty() && lettre(ANom[0]);
  for (char16_t c : ANom) valide = valide && (lettre(c) || (c >= u'0' && c <= u'9'));
  if (!valide && !ANom.empty())
    throw EComponentError(Format(u"Le nom de composant \"%s\" n'est pas un identificateur valide", {ANom}));
  if (!ANom.empty() && AControle->Owner())
    if (TComponent* autre = AControle->Owner()->FindComponent(ANom); autre && autre != AControle)
      throw EComponentError(Format(u"Un composant nommé %s existe déjà", {ANom}));
  AControle->SetName(ANom);
}

} // namespace Quorlin
