/*
 * Builds the window that manages the machine's URL reservations, its certificate bindings and its
 * installed services, one tab each, together with the entry points that open it or run one service
 * action through it. The frame keeps three lists read from the HTTP configuration and the service
 * manager; Actualiser replaces them whole, and rows, columns and selections are then resolved by
 * position in them. Changes follow one path: act, read the lists again, then tell the user.
 * Initialiser must run before the window is shown, since it sets the visible tabs, fills the lists
 * and carries out what the parameters ask. Messages raised during that step are posted to the
 * thread's loop, so a caller that gives up on the window must still let the loop run before
 * freeing it. A user without administrator rights is first offered a relaunch in another process,
 * and otherwise gets the window with its changes disabled.
 */
#include "console/settings/FrameConfigAdminWindows.h"

#include "application/ApplicationInstallationHebergee.h"
#include "application/LancerProcessusExterne.h"
#include "application/MessageSimple.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "console/core/ModesCourtsConsole.h"
#include "console/core/UtilAffichageListeActions.h"
#include "foundation/Chaine.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/EntitesSgml.h"
#include "foundation/FinDePortee.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/UtilitairesSysteme.h"
#include "operations/update/ClientSvcMaj.h"
#include "platform/boucle/Boucle.h"
#include "platform/boucle/SignauxDescripteur.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Onglets.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "platform/sync/Attente.h"
#include "platform/systeme/CreationDossiers.h"
#include "foundation/ExceptionSysteme.h"
#include "security/Certificat.h"
#include "security/ContexteSecuriteTLS.h"
#include "security/SessionsClientsHttp.h"
#include "ui/listframework/SaisieEnPlaceListe.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <sys/epoll.h>

#include <algorithm>
#include <csignal>
#include <set>

namespace Quorlin {

namespace {

constexpr uint8_t KGenreErreur = KGenreMessageErreur;
constexpr uint8_t KGenreInformation = KGenreMessageInformation;
constexpr uint16_t KToucheF5 = 116;
// The service manager's pending states.
bool EtatEnAttente(uint32_t AEtat) { return AEtat == 2 || AEtat == 3 || AEtat == 5 || AEtat == 6; }

// The machine's store of its personal certificates, those that prove its
// identity, where the bindings take theirs: a folder of certificate files,
// each private key beside its certificate (the store's name is the one the
// bindings record).
String DossierCertificatsMachine() { return RacineMagasinsCertificats(true) + u"/MY"; }

// The helpers below create a control with its owner and its parent given apart: the frame passes
// itself as the owner, which frees the control, while the parent only decides where it shows.
TQLLabel* Etiquette(TComponent* AOwner, TWinControl* AParent, const String& ANom, const String& ACaption,
                    TAlign AAlign) {
  auto* etiquette = Nouveau<TQLLabel>(AOwner);
  etiquette->SetName(ANom);
  etiquette->SetParent(AParent);
  etiquette->SetAlign(AAlign);
  etiquette->SetCaption(ACaption);
  return etiquette;
}

TTabSheet* Onglet(TComponent* AOwner, TPageControl* AOnglets, const String& ANom, const String& ACaption) {
  auto* onglet = Nouveau<TTabSheet>(AOwner);
  onglet->SetName(ANom);
  onglet->SetPageControl(AOnglets);
  onglet->SetCaption(ACaption);
  // The page's texts and lists keep off its border.
  const int32_t marge = ValeurAuDPI(6);
  onglet->Padding().SetBounds(marge, marge, marge, marge);
  return onglet;
}

// The list starts without columns: the tab's own creator adds them, and sets the fixed rows on
// which the conversion from a row to an entry depends.
TQLSkinListe* Liste(TComponent* AOwner, TWinControl* AParent, const String& ANom) {
  auto* liste = Nouveau<TQLSkinListe>(AOwner);
  liste->SetName(ANom);
  liste->SetParent(AParent);
  liste->SetAlign(alClient);
  liste->SetFixedCols(0);
  liste->SetColCount(0);
  liste->SetShowHint(true);
  // The columns share the page's width, however wide the window.
  liste->OnResize = [liste](TObjet*) { liste->AjusterLargeursColonnes(); };
  return liste;
}

// ATop is given at 96 dpi and converted here, like the other measures. The width of 300 suits a
// box alone on its line; a box with a field beside it must be narrowed afterwards, as the host's
// is.
TQLCheckBox* Case(TComponent* AOwner, TWinControl* AParent, const String& ANom, const String& ACaption,
                  int32_t ATop) {
  auto* c = Nouveau<TQLCheckBox>(AOwner);
  c->SetName(ANom);
  c->SetParent(AParent);
  c->SetBounds(ValeurAuDPI(8), ValeurAuDPI(ATop), ValeurAuDPI(300), ValeurAuDPI(20));
  c->SetCaption(ACaption);
  return c;
}

// The text cell drawn as the list draws its own.
void DessinerTexte(TQLSkinListe* AListe, const TRect& ARect, const String& ATexte, TAlignment AAlignement,
                   TColor ACouleur, bool AAvecCouleur) {
  // The cell is cleared first, then the text is set 2 pixels from the edge. Centred text uses half
  // of the room left: 60 pixels of text in a cell of 100 start at 20. Text wider than the cell
  // would give a negative offset (120 in 100 gives -10), so the offset never goes under 2 and the
  // beginning of the text stays readable.
  TCanvas* canvas = AListe->Liste()->GetCanvasDessin();
  canvas->FillRect(ARect);
  if (AAvecCouleur) canvas->Font()->SetColor(ACouleur);
  const int32_t largeur = canvas->TextWidth(ATexte);
  int32_t x = ARect.Left + 2;
  if (AAlignement == taCenter) x = ARect.Left + std::max(2, (ARect.Width() - largeur) / 2);
  canvas->TextOut(x, ARect.Top + 2, ATexte);
}

// Lets the local users group listen on the prefix (generic execute) and gives nobody the right to
// delegate it. Both ways of creating a reservation here, from the parameters and from the list's
// creation row, start from these rights; the rights editor changes them afterwards.
constexpr char16_t KSddlReservationParDefaut[] = u"D:(A;;GX;;;BU)";
// Full access to the private key for the system and the administrators, read access for the local
// users. It is applied to the chosen certificate just before its bindings are created.
constexpr char16_t KSddlClePriveeLiaison[] = u"D:AI(A;;GA;;;SY)(A;;GA;;;BA)(A;;GR;;;BU)";
// The application of every binding the console creates.
constexpr char16_t KAppIdLiaisonsConsole[] = u"{6A6C2C61-7D0B-4C39-9A4E-51F3C3B2E0A7}";

// One set of dialogs for the whole process, built at the first call, so registering them does not
// depend on the order in which static objects are initialised. A member left empty means that the
// dialog is not available, and each use here tests for that.
TypeDialoguesConfigHote& Dialogues() {
  static TypeDialoguesConfigHote dialogues;
  return dialogues;
}

// Empty until DefinirRelanceConfigAdminWindows sets it; AfficherConfigAdminWindows then falls back
// on RelanceParDefaut.
TypeRelanceConfigAdminWindows& Relance() {
  static TypeRelanceConfigAdminWindows relance;
  return relance;
}

bool RelanceParDefaut(const TypeParamConfigAdminWindows& AParam, IAttente* AAttente) {
  return LancerConfigAdminWindowsEleve(AParam, AAttente);
}

} // namespace

// --- Services column ---

bool ServiceDemarrable(uint32_t AEtat) { return AEtat == 1 || AEtat == 7; }
// Stopping asks for the running state alone, while starting and deleting both go by
// ServiceDemarrable (states 1 and 7). A service in a pending state meets neither test, so no
// action is offered on it until it settles.
bool ServiceArretable(uint32_t AEtat) { return AEtat == KEtatServiceLance; }

// Gives both the drawn text of a cell and its hint, so the two cannot differ. A kind of column not
// listed here gives an empty text.
String TexteCelluleService(const TypeInfosServiceNT& AService, TypeColService AGenre) {
  switch (AGenre) {
  case TypeColService::crTitre: return AService.Titre;
  case TypeColService::crVersion: return AService.Version.EnChaine();
  case TypeColService::crEtat: return AService.EtatEnTexte();
  case TypeColService::crModeDeDemarrage: return AService.ModeDemarrageEnTexte();
  default: return String();
  }
}

// State 2 is a pending state for EtatEnAttente but takes the colour of state 4, towards which it
// is going; the other pending states 3, 5 and 6 share a colour of their own. A number outside 1 to
// 7 keeps the colour the list was drawing with.
TColor CouleurEtatService(uint32_t AEtat, TColor ACouleurNormale) {
  switch (AEtat) {
  case 1:
  case 7: return clRed;
  case 2:
  case 4: return clGreen;
  case 3:
  case 5:
  case 6: return TColor(0x0080FF);
  default: return ACouleurNormale;
  }
}

// A row without a service, such as the title row, is left alone. The font's colour is read before
// drawing because it is the fallback of CouleurEtatService, and it is passed on as a colour to
// apply for the state column only: the other columns keep what the list has set.
void TInfoColonneService::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) {
  const TypeInfosServiceNT* service = FFrame->ServiceALaLigne(ARow);
  if (!service) return;
  TQLSkinListe* liste = FFrame->ListeServices();
  const bool etat = FGenre == TypeColService::crEtat;
  const TColor normale = liste->Liste()->GetCanvasDessin()->Font()->Color();
  DessinerTexte(liste, ARect, TexteCelluleService(*service, FGenre),
                etat || FGenre == TypeColService::crModeDeDemarrage ? taCenter : taLeftJustify,
                CouleurEtatService(service->Etat, normale), etat);
}

// --- Reservations and bindings columns ---

void TInfoColonneReservation::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) {
  // A reservation's rights may take several lines, one for each "\r\n" in the text. Each line goes
  // one default row height lower, which is the step Actualiser uses to size the row: both must
  // change together, or lines would be cut off or leave a gap. A background of -1 means no colour
  // of our own, so the brush keeps the one the list chose.
  TQLSkinListe* liste = FFrame->ListeReservations();
  if (ARow < liste->Liste()->FixedRows()) return;
  const TColor fond = FFrame->CouleurFondReservation(ARow, AState.Contient(TOrvikDrawState::gdSelected));
  TCanvas* canvas = liste->Liste()->GetCanvasDessin();
  if (fond != TColor(-1)) canvas->Brush()->SetColor(fond);
  canvas->FillRect(ARect);
  int32_t y = ARect.Top + 2;
  for (const String& ligne : DecouperChaine(FFrame->TexteCelluleReservation(ARow, FGenre), u"\r\n")) {
    canvas->TextOut(ARect.Left + 2, y, ligne);
    y += liste->Liste()->DefaultRowHeight();
  }
}

void TInfoColonneReservation::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                        bool& AContinuerEdition) {
  // The list's own cell editor is turned down in both columns. The prefix column reacts on the
  // creation row only, and the rights column opens the rights dialog for the row's reservation.
  AContinuerEdition = false;
  TQuorlinListe* grille = FFrame->ListeReservations()->Liste();
  if (FGenre == TypeColReservation::crPrefixeUrl) {
    // The creation line sits below the titles.
    if (FFrame->Administrateur() && ARow == grille->FixedRows() - 1) FFrame->CreerReservationEnPlace();
  } else {
    // No test of the row is needed here: for the title or the creation row ReservationALaLigne
    // finds nothing and the method returns at once.
    FFrame->EditerDroitsReservation(ARow);
  }
}

void TInfoColonneLiaison::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) {
  TQLSkinListe* liste = FFrame->ListeLiaisons();
  if (ARow < liste->Liste()->FixedRows()) return;
  DessinerTexte(liste, ARect, FFrame->TexteCelluleLiaison(ARow, FGenre), taLeftJustify, 0, false);
}

void TInfoColonneLiaison::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                    bool& AContinuerEdition) {
  // A binding is not edited in place: its certificate column shows the certificate, and the other
  // columns do nothing.
  AContinuerEdition = false;
  if (FGenre == TypeColLiaison::crCertificat) FFrame->AfficherCertificatLiaison(ARow);
}

// Replaces the whole set, so a caller that gives one dialog only removes the others.
void DefinirDialoguesConfigHote(TypeDialoguesConfigHote ADialogues) { Dialogues() = std::move(ADialogues); }

// True only when all four dialogs are present. The frame itself does not need this: with some
// missing it opens, and the corresponding command does nothing.
bool EstDefiniDialoguesConfigHote() {
  const TypeDialoguesConfigHote& d = Dialogues();
  return d.Choisir && d.Afficher && d.Importer && d.EditerDroits;
}

// --- TFrameConfigAdminWindows ---

TFrameConfigAdminWindows::TFrameConfigAdminWindows(TComponent* AOwner) : TQLSkinFrame(AOwner) {
  SetName(u"FrameConfigAdminWindows");
  // Read once and kept for the life of the frame: the tabs created below use it to choose their
  // options, the number of fixed rows and the enabled controls, so it must be known before they
  // are built.
  FAdministrateur = EstMembreAdministrateurs();
  FAdminConfigHttp = std::make_unique<TAdminConfigHttp>();
  // A machine with neither IPv4 nor IPv6 has nothing to reserve or bind, so the construction fails
  // here, before any control is created. The code below can therefore count on at least one of the
  // two.
  if (!FAdminConfigHttp->FIpV4Actif && !FAdminConfigHttp->FIpV6Actif) throw Exception(Res(CAW_RS_AucunProtocoleIp));

  auto* panelBouton = Nouveau<TQLSkinPanel>(this);
  panelBouton->SetName(u"PanelBouton");
  panelBouton->SetParent(this);
  panelBouton->SetAlign(alBottom);
  // At 96 dpi the panel's 36 pixels less 5 above and 6 below leave the button 25 pixels high.
  panelBouton->SetHeight(ValeurAuDPI(36));
  // The button off the window's corner, as tall as the other windows' buttons.
  panelBouton->Padding().SetBounds(0, ValeurAuDPI(5), ValeurAuDPI(8), ValeurAuDPI(6));
  FBtnFermer = Nouveau<TQLButton>(this);
  FBtnFermer->SetName(u"BtnFermer");
  FBtnFermer->SetParent(panelBouton);
  FBtnFermer->SetAlign(alRight);
  FBtnFermer->SetWidth(ValeurAuDPI(90));
  FBtnFermer->SetCaption(Res(CAW_RS_Fermer));
  FBtnFermer->OnClick = [this](TObjet*) {
    TPointeurFaible<TFrameConfigAdminWindows> moi(this);
    // The closing is posted rather than done in the click, so the button's handler has returned
    // before the window closes. The frame may be gone by the time the loop reaches it, hence the
    // weak pointer, and SurFermeture is tested then because its owner sets it after the
    // construction.
    TBoucle::DuThread().Poster([moi] {
      if (TFrameConfigAdminWindows* f = moi.Get(); f && f->SurFermeture) f->SurFermeture(f);
    });
  };

  FOnglets = Nouveau<TQLPageControl>(this);
  FOnglets->SetName(u"Onglets");
  FOnglets->SetParent(this);
  FOnglets->SetAlign(alClient);
  CreerOngletReservations();
  CreerOngletLiaisons();
  CreerOngletServices();
}

TFrameConfigAdminWindows::~TFrameConfigAdminWindows() = default;

// Reads controls made by CreerOngletLiaisons, so it is valid only once the frame is built. At 96
// dpi, with the import box at its minimum, it gives 190 + 240 + 8 + 260 + 36 = 734, less than the
// 760 the window asks for anyway; a longer caption that widens the import box to 300 gives 774 and
// widens the window.
int32_t TFrameConfigAdminWindows::LargeurContenu() const {
  // The creation's group box to the host's field and its margin, the
  // import's group box beside it, the page control's and the groups' frames,
  // the page's margins.
  return FEdHote->Left() + FEdHote->Width() + ValeurAuDPI(8) + FGroupBoxImport->Width() + ValeurAuDPI(36);
}

void TFrameConfigAdminWindows::CreerOngletReservations() {
  FOngletReservations = Onglet(this, FOnglets, u"OngletReservations", Res(CAW_RS_OngletReservations));
  FLabelExplicationReservations = Etiquette(this, FOngletReservations, u"LabelExplicationReservations", {}, alTop);
  FLabelExplicationReservations->SetAutoSize(false);
  FLabelExplicationReservations->SetWordWrap(true);
  // What a reservation is, its example and the warning: five lines.
  FLabelExplicationReservations->SetHeight(ValeurAuDPI(72));
  FListeReservations = Liste(this, FOngletReservations, u"ListeReservations");
  FListeReservations->LibelleCreationCourt = Res(CAW_RS_ReserverNouveauPrefixe);
  FListeReservations->LibelleCreationLong = Res(CAW_RS_ReserverNouveauPrefixe);
  // An administrator has two fixed rows, the titles in row 0 and the creation line in row 1, so
  // the first reservation is in row 2; another user has it in row 1. ReservationALaLigne subtracts
  // FixedRows, which keeps both cases right, and code that works with rows must do the same rather
  // than count on a number.
  if (FAdministrateur) {
    FListeReservations->SetOrvikOptions({TOrvikOption::AvecCreation, TOrvikOption::AvecSuppression});
    FListeReservations->SetFixedRows(2);
    FListeReservations->SurSuppression = [this](TObjet*) { ListeReservationsSurSuppression(); };
  } else {
    FListeReservations->SetOrvikOptions({});
    FListeReservations->SetFixedRows(1);
  }
  FListeReservations->OnDragTitle = [this](TObjet*, int32_t, int32_t ARow) {
    return ListeReservationsSurAccederInfoFantome(ARow);
  };
  // The order of the table is the order of the columns on screen. FGenre tells a column which text
  // it shows and FFrame where to read it: the columns use FFrame without testing it, so both are
  // set as soon as the column exists, before the list can draw.
  TDictionnaireObjetsColonne objets;
  const struct {
    TypeColReservation Genre;
    const char16_t* Nom;
    const TChaineRessource& Titre;
    // The width in characters of the list's font: a prefix such as
    // "https://+:443/VarnelleControleur/", and the creation row's caption
    // after its plus, fit.
    int32_t Caracteres;
  } colonnes[] = {{TypeColReservation::crPrefixeUrl, u"PrefixeUrl", CAW_RS_ColPrefixeUrl, 40},
                  {TypeColReservation::crSddl, u"Sddl", CAW_RS_ColAutorisations, 40}};
  for (const auto& c : colonnes) {
    const String titre = Res(c.Titre);
    auto* colonne = TInfoColonneReservation::CreateNbChr<TInfoColonneReservation>(
        FListeReservations, objets, c.Nom, titre, titre, titre, c.Caracteres, true, nullptr);
    colonne->FGenre = c.Genre;
    colonne->FFrame = this;
  }
}

void TFrameConfigAdminWindows::CreerOngletLiaisons() {
  FOngletLiaisons = Onglet(this, FOnglets, u"OngletLiaisons", Res(CAW_RS_OngletLiaisons));
  FLabelExplicationLiaisons = Etiquette(this, FOngletLiaisons, u"LabelExplicationLiaisons",
                                        Format(Res(CAW_RS_ExplicationLiaisons), {DossierCertificatsMachine()}) +
                                            u"\r\n" + Res(CAW_RS_AttentionAutresProgrammes),
                                        alTop);
  // Five lines high whatever the width it is laid out at first.
  FLabelExplicationLiaisons->SetAutoSize(false);
  FLabelExplicationLiaisons->SetWordWrap(true);
  // The creation's controls placed at 96 dpi, taken at the screen's.
  const auto dpi = [](int32_t AValeur) { return ValeurAuDPI(AValeur); };
  FLabelExplicationLiaisons->SetHeight(dpi(72));
  auto* commandes = Nouveau<TQLSkinPanel>(this);
  commandes->SetName(u"PanelCommandesLiaisons");
  commandes->SetParent(FOngletLiaisons);
  // Put under the explanation before being aligned, so that the two controls aligned to the top
  // stack in this order.
  commandes->SetTop(FLabelExplicationLiaisons->Height());
  commandes->SetAlign(alTop);
  // Room under the creation's button inside its frame, and between both
  // frames and the list under them.
  commandes->SetHeight(dpi(164));
  commandes->Padding().SetBottom(dpi(8));
  auto* creation = Nouveau<TQLGroupBox>(this);
  creation->SetName(u"GroupBoxCreation");
  creation->SetParent(commandes);
  creation->SetAlign(alClient);
  creation->SetCaption(Res(CAW_RS_GroupBoxCreation));
  Etiquette(this, creation, u"LabelPortTcp", Res(CAW_RS_PortTcp), alNone)->SetBounds(dpi(8), dpi(20), dpi(70), dpi(18));
  FEdPortTcp = Nouveau<TQLEdit>(this);
  FEdPortTcp->SetName(u"EdPortTcp");
  FEdPortTcp->SetParent(creation);
  FEdPortTcp->SetBounds(dpi(80), dpi(18), dpi(60), dpi(20));
  FEdPortTcp->SetText(u"443");
  Etiquette(this, creation, u"lbTypeLiaison", Res(CAW_RS_TypeLiaison), alNone)->SetBounds(dpi(8), dpi(42), dpi(120), dpi(18));
  FCbHote = Case(this, creation, u"cbHote", Res(CAW_RS_LiaisonHote), 60);
  // The host's field right after its check box's caption.
  FCbHote->SetWidth(dpi(180));
  FEdHote = Nouveau<TQLEdit>(this);
  FEdHote->SetName(u"edHote");
  FEdHote->SetParent(creation);
  FEdHote->SetBounds(dpi(190), dpi(60), dpi(240), dpi(20));
  FCbDefautIpV4 = Case(this, creation, u"cbDefautIpV4", Res(CAW_RS_LiaisonDefautIpV4), 82);
  FCbDefautIpV6 = Case(this, creation, u"cbDefautIpV6", Res(CAW_RS_LiaisonDefautIpV6), 104);
  FBtnCreerLiaisons = Nouveau<TQLButton>(this);
  FBtnCreerLiaisons->SetName(u"BtnCreerLiaisons");
  FBtnCreerLiaisons->SetParent(creation);
  FBtnCreerLiaisons->SetBounds(dpi(8), dpi(126), dpi(160), dpi(22));
  // Sized to its caption (one binding or several) from the labels' edge.
  FBtnCreerLiaisons->SetGroupeAlignement(taLeftJustify);
  FBtnCreerLiaisons->SetCaption(Res(CAW_RS_CreerLesLiaisons));
  auto* import = FGroupBoxImport = Nouveau<TQLGroupBox>(this);
  import->SetName(u"GroupBoxImport");
  import->SetParent(commandes);
  import->SetAlign(alRight);
  import->SetCaption(Res(CAW_RS_GroupBoxImport));
  // Wide enough for its caption and the frame's top line beyond it.
  {
    // The caption is measured with the group's own font, since its width depends on the language
    // and the font. At 96 dpi a caption of 250 pixels gives a group of 274, and one of 200 keeps
    // the minimum of 260.
    TCanvas mesure;
    mesure.SetFont(*import->Font());
    import->SetWidth(std::max(dpi(260), mesure.TextWidth(import->Caption()) + dpi(24)));
  }
  // The text and the button clear of the group's frame.
  import->Padding().SetBounds(dpi(6), dpi(4), dpi(6), dpi(6));
  Etiquette(this, import, u"LabelImportCertificats", Res(CAW_RS_LabelImportCertificats), alTop)->SetWordWrap(true);
  FBtnAssistantImportCertificats = Nouveau<TQLButton>(this);
  FBtnAssistantImportCertificats->SetName(u"BtnAssistantImportCertificats");
  FBtnAssistantImportCertificats->SetParent(import);
  FBtnAssistantImportCertificats->SetAlign(alBottom);
  FBtnAssistantImportCertificats->SetCaption(Res(CAW_RS_LancerAssistant));
  FListeLiaisons = Liste(this, FOngletLiaisons, u"ListeLiaisons");
  FListeLiaisons->SetFixedRows(1);
  // Without this option a user without the rights has no deletion in the list; the handler below
  // is then set but has nothing to call it from the list's deletion command.
  if (FAdministrateur) FListeLiaisons->SetOrvikOptions({TOrvikOption::AvecSuppression});
  FListeLiaisons->SurSuppression = [this](TObjet*) { ListeLiaisonsSurSuppression(); };
  FListeLiaisons->OnDragTitle = [this](TObjet*, int32_t, int32_t ARow) {
    return ListeLiaisonsSurAccederInfoFantome(ARow);
  };
  {
    TDictionnaireObjetsColonne objets;
    const struct {
      TypeColLiaison Genre;
      const char16_t* Nom;
      const TChaineRessource& Titre;
    } colonnes[] = {{TypeColLiaison::crHote, u"Hote", CAW_RS_ColHote},
                    {TypeColLiaison::crPortTcp, u"PortTcp", CAW_RS_ColPortTcp},
                    {TypeColLiaison::crCertificat, u"Certificat", CAW_RS_ColCertificat}};
    for (const auto& c : colonnes) {
      const String titre = Res(c.Titre);
      auto* colonne = TInfoColonneLiaison::CreateTitre<TInfoColonneLiaison>(FListeLiaisons, objets, c.Nom, titre,
                                                                           titre, 100, titre, true, nullptr);
      colonne->FGenre = c.Genre;
      colonne->FFrame = this;
    }
  }
  // The three boxes share one handler, which counts those checked to word and enable the creation
  // button.
  for (TQLCheckBox* c : {FCbHote, FCbDefautIpV4, FCbDefautIpV6})
    c->OnClick = [this](TObjet*) { SurChangementTypesLiaisons(); };
  FBtnCreerLiaisons->OnClick = [this](TObjet*) { BtnCreerLiaisonsClick(); };
  FBtnAssistantImportCertificats->OnClick = [this](TObjet*) { BtnAssistantImportCertificatsClick(); };

  const TAdminConfigHttp& admin = *FAdminConfigHttp;
  // A binding by host name needs SNI, and each default binding needs its own protocol. The default
  // boxes start checked where the protocol is active, so an administrator who changes nothing
  // creates a binding for each address family the machine has.
  FCbHote->SetEnabled(admin.FSupporteSni && FAdministrateur);
  FEdHote->SetEnabled(admin.FSupporteSni && FAdministrateur);
  FCbDefautIpV4->SetChecked(admin.FIpV4Actif);
  FCbDefautIpV4->SetEnabled(admin.FIpV4Actif && FAdministrateur);
  FCbDefautIpV6->SetChecked(admin.FIpV6Actif);
  FCbDefautIpV6->SetEnabled(admin.FIpV6Actif && FAdministrateur);
  FBtnCreerLiaisons->SetEnabled(FAdministrateur && (admin.FSupporteSni || admin.FIpV4Actif || admin.FIpV6Actif));
  if (!FAdministrateur) {
    FBtnAssistantImportCertificats->SetEnabled(false);
    FEdPortTcp->SetEnabled(false);
  }
}

void TFrameConfigAdminWindows::CreerOngletServices() {
  FOngletServices = Onglet(this, FOnglets, u"OngletServices", Res(CAW_RS_OngletServices));
  auto* haut = Nouveau<TQLSkinPanel>(this);
  haut->SetParent(FOngletServices);
  haut->SetAlign(alTop);
  // Two lines: an empty list says why, and how to install the service.
  haut->SetHeight(ValeurAuDPI(36));
  FLabelTitreListeServices = Etiquette(this, haut, u"LabelTitreListeServices", Res(CAW_RS_TitreListeServices), alClient);
  FLabelTitreListeServices->SetAutoSize(false);
  FLabelTitreListeServices->SetWordWrap(true);
  FBtnRefresh = Nouveau<TQLButton>(this);
  FBtnRefresh->SetName(u"QLbsSkinButtonRefresh");
  FBtnRefresh->SetParent(haut);
  FBtnRefresh->SetAlign(alRight);
  FBtnRefresh->SetWidth(ValeurAuDPI(90));
  // As tall as the window's other buttons, at the top of the two lines.
  FBtnRefresh->SetAlignWithMargins(true);
  FBtnRefresh->Margins().SetBounds(0, 0, 0, ValeurAuDPI(12));
  FBtnRefresh->SetCaption(Res(CAW_RS_Actualiser));
  FBtnRefresh->SetHint(Res(CAW_RS_ActualiserServices));
  FBtnRefresh->SetShowHint(true);
  FBtnRefresh->OnClick = [this](TObjet*) { QLbsSkinButtonRefreshClick(); };

  FGroupBoxInfoService = Nouveau<TQLGroupBox>(this);
  FGroupBoxInfoService->SetName(u"QLSkinGroupBoxInfoService");
  FGroupBoxInfoService->SetParent(FOngletServices);
  FGroupBoxInfoService->SetAlign(alBottom);
  FGroupBoxInfoService->SetHeight(ValeurAuDPI(110));
  FGroupBoxInfoService->SetCaption(u"  " + Res(CAW_RS_ProprietesService) + u"  ");
  Etiquette(this, FGroupBoxInfoService, u"LabelExecutable", Res(CAW_RS_Executable), alNone)
      ->SetBounds(ValeurAuDPI(8), ValeurAuDPI(22), ValeurAuDPI(90), ValeurAuDPI(18));
  FEditExecutable = Nouveau<TQLEdit>(this);
  FEditExecutable->SetName(u"EditExecutable");
  FEditExecutable->SetParent(FGroupBoxInfoService);
  FEditExecutable->SetBounds(ValeurAuDPI(100), ValeurAuDPI(20), ValeurAuDPI(300), ValeurAuDPI(20));
  FEditExecutable->SetEnabled(false);
  Etiquette(this, FGroupBoxInfoService, u"LabelDescription", Res(CAW_RS_Description), alNone)
      ->SetBounds(ValeurAuDPI(8), ValeurAuDPI(48), ValeurAuDPI(90), ValeurAuDPI(18));
  FLabelContenuDescription = Etiquette(this, FGroupBoxInfoService, u"LabelContenuDescription", {}, alNone);
  FLabelContenuDescription->SetBounds(ValeurAuDPI(100), ValeurAuDPI(48), ValeurAuDPI(300), ValeurAuDPI(54));
  FLabelContenuDescription->SetWordWrap(true);
  // The two fields follow the group's right edge less 24 pixels. With a group 400 wide at 96 dpi
  // they take 400 - 100 - 24 = 276, and a group too narrow gives 0 rather than a negative width.
  FGroupBoxInfoService->OnResize = [this](TObjet*) {
    const int32_t largeur = FGroupBoxInfoService->Width();
    FEditExecutable->SetWidth(std::max(0, largeur - FEditExecutable->Left() - ValeurAuDPI(24)));
    FLabelContenuDescription->SetWidth(std::max(0, largeur - FLabelContenuDescription->Left() - ValeurAuDPI(24)));
  };

  FListeServices = Liste(this, FOngletServices, u"ListeServices");
  FListeServices->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  FListeServices->SetFixedRows(1);
  // The columns must be created in the order of TypeColService: ListeServicesSurAccederHint turns
  // a column's number straight into that type, so swapping two lines here would show the hint of
  // another column.
  TDictionnaireObjetsColonne objets;
  const struct {
    TypeColService Genre;
    const char16_t* Nom;
    const TChaineRessource& Titre;
  } colonnes[] = {{TypeColService::crTitre, u"Titre", CAW_RS_ColNom},
                  {TypeColService::crVersion, u"Version", CAW_RS_ColVersion},
                  {TypeColService::crEtat, u"Etat", CAW_RS_ColEtat},
                  {TypeColService::crModeDeDemarrage, u"ModeDeDemarrage", CAW_RS_ColDemarrage}};
  for (const auto& c : colonnes) {
    const String titre = Res(c.Titre);
    auto* colonne = TInfoColonneService::CreateTitre<TInfoColonneService>(FListeServices, objets, c.Nom, titre, titre,
                                                                         100, titre, true, nullptr);
    colonne->FGenre = c.Genre;
    colonne->FFrame = this;
  }
  FListeServices->SurSelection = [this](TObjet*) { ListeServicesSurSelection(); };
  FListeServices->SurAccederHint = [this](TObjet*, int32_t ACol, int32_t ARow, const String&, int32_t&) {
    return ListeServicesSurAccederHint(ACol, ARow);
  };

  FActionListServices = Nouveau<TActionList>(this);
  FActionListServices->SetName(u"ActionListServices");
  // Makes an action attached to the list from which Initialiser builds the context menu. The
  // update and the execution are captured by value, because the lambdas outlive the call that
  // passes them.
  const auto action = [this](const String& ANom, const TChaineRessource& ACaption, std::function<void()> AUpdate,
                             std::function<void()> AExecute) {
    auto* a = Nouveau<TAction>(this);
    a->SetName(ANom);
    a->SetCaption(Res(ACaption) + u"...");
    a->SetActionList(FActionListServices);
    a->OnUpdate = [AUpdate](TObjet*) { AUpdate(); };
    a->OnExecute = [AExecute](TObjet*) { AExecute(); };
    return a;
  };
  FActionLancerService = action(u"ActionLancerService", CAW_RS_LancerLeService, [this] { ActionLancerServiceUpdate(); },
                                [this] { ActionLancerServiceExecute(); });
  FActionArreterService = action(u"ActionArreterService", CAW_RS_ArreterLeService,
                                 [this] { ActionArreterServiceUpdate(); }, [this] { ActionArreterServiceExecute(); });
  FActionSupprimerService = action(u"ActionSupprimerService", CAW_RS_SupprimerLeService,
                                   [this] { ActionSupprimerServiceUpdate(); },
                                   [this] { ActionSupprimerServiceExecute(); });
}

bool TFrameConfigAdminWindows::AfficheServeurHttp() const {
  return FParam.Affichages.Contient(TypeAffichageConfigAdminWindows::cawServeurHttp);
}

// Returns whether there is something to show. An exception in the steps below does not close the
// window: it ends the remaining steps, becomes the deferred message, and the frame opens with what
// was already done. The steps are ordered: the lists must be read before the reservation asked for
// is looked up in them, and the service action comes last.
bool TFrameConfigAdminWindows::Initialiser(const TypeParamConfigAdminWindows& AParam, IConfigClientsHttp* AConfig,
                                           IAttente* AAttente) {
  using A = TypeAffichageConfigAdminWindows;
  FParam = AParam;
  FConfig = AConfig;
  FAttente = AAttente;
  try {
    FOnglets->SetActivePageIndex(0);
    FOngletReservations->SetTabVisible(AfficheServeurHttp());
    FOngletLiaisons->SetTabVisible(AfficheServeurHttp());
    FOngletServices->SetTabVisible(FParam.Affichages.Contient(A::cawServices));
    Actualiser();
    // Built once, even if Initialiser is called again, and only for an administrator: without the
    // menu the service actions cannot be reached from the list.
    if (FAdministrateur && FParam.Affichages.Contient(A::cawServices) && !FMenuServices) {
      FMenuServices = Nouveau<TPopupMenu>(this);
      FMenuServices->SetName(u"MenuServices");
      TUtilAffichageListeActions::ConstruireMenu(FActionListServices, FMenuServices->Items(), false);
      FListeServices->Liste()->PopupMenu = FMenuServices;
    }
    String explication = Res(CAW_RS_ExplicationReservations);
    if (!FParam.FiltreReservations.empty())
      explication += u" " + Format(Res(CAW_RS_FiltreReservations_S), {FParam.FiltreReservations});
    FLabelExplicationReservations->SetCaption(explication + u"\r\n" + Res(CAW_RS_AttentionAutresProgrammes));
    // The folder has to exist before its rights can be given to the users. A code other than 0 is
    // an error, and it goes to the message with the system's text for it.
    if (FAdministrateur && !FParam.DossierConfig.empty()) {
      CreerDossiersManquants(FParam.DossierConfig, 0770);
      const uint32_t code = DonnerDroitsUtilisateursSurDossier(FParam.DossierConfig, true);
      if (code != 0)
        throw Exception(Format(Res(CAW_RS_EchecDroitsDossier_SDS),
                               {FParam.DossierConfig, int64_t(code), TexteErreurSysteme(code)}));
      AfficherMessageDiffere(Format(Res(CAW_RS_DroitsDossierModifies_S), {FParam.DossierConfig}), KGenreInformation);
    }
    if (FParam.ChangerConfigHttpSysteme && FConfig) FConfig->CopierConfigQuorlinVersConfigSysteme();
    if (!FParam.UrlAReserver.empty()) ReserverUrlAReserver();
    if (FAdministrateur && FAdminConfigHttp->FSupporteSni) {
      // The name is shown in lower case because BtnCreerLiaisonsClick writes it so in the binding:
      // the user sees what will be recorded. A name made of spaces counts as none.
      const String hote = Trim(FParam.HotePourLiaisonSni);
      if (!hote.empty()) {
        FEdHote->SetText(AnsiLowerCase(hote));
        FCbHote->SetChecked(true);
      }
    }
    if (FAdministrateur && FParam.ServiceWindows.Action != TypeGenreActionServiceWindows::GASW_Aucune)
      ExecuterActionServiceWindows(FParam.ServiceWindows, FParam.ModeSilencieux, FParam.SansMessageReussite);
  } catch (const Exception& E) {
    AfficherMessageDiffere(E.Message(), KGenreErreur);
  }
  // Judged after the lists have been read, and outside the try, so it also applies when a step
  // above failed. Removing the kind from Affichages matters as much as hiding the tabs: Actualiser
  // then stops asking for the reservations and bindings, and the result becomes false if no
  // services are to be shown either.
  if (AfficheServeurHttp() && (FAdminConfigHttp->FSansSupportHttpApi || FAdminConfigHttp->FAccesRefuse)) {
    AfficherMessageDiffere(FAdminConfigHttp->FSansSupportHttpApi ? Res(CAW_RS_ApiHttpAbsente)
                                                                  : Res(CAW_RS_AdministrateurReservations),
                           KGenreInformation);
    FParam.Affichages.Exclure(A::cawServeurHttp);
    FOngletReservations->SetTabVisible(false);
    FOngletLiaisons->SetTabVisible(false);
  }
  if (!FAdministrateur && !FParam.Affichages.EstVide())
    AfficherMessageDiffere(Res(CAW_RS_ConsultationSeule), KGenreInformation);
  return !FParam.Affichages.EstVide();
}

// Its exceptions are meant for Initialiser, which turns them into the deferred message. A prefix
// already in the list is selected and, for an administrator, reported, but its rights are left as
// they are.
void TFrameConfigAdminWindows::ReserverUrlAReserver() {
  if (FAdminConfigHttp->FSansSupportHttpApi) throw Exception(Res(CAW_RS_ApiHttpAbsente));
  if (FAdminConfigHttp->FAccesRefuse) throw Exception(Res(CAW_RS_AdministrateurNecessaire));
  if (SelectionnerReservation(FParam.UrlAReserver)) {
    if (FAdministrateur) AfficherMessageDiffere(Format(Res(RS_PrefixeDejaReserve_S), {FParam.UrlAReserver}),
                                                KGenreInformation);
    return;
  }
  if (!FAdministrateur) throw Exception(Res(CAW_RS_ConsultationSeule));
  try {
    try {
      FAdminConfigHttp->CreerReservation(TypeReservationUrl(FParam.UrlAReserver, KSddlReservationParDefaut));
    } catch (...) {
      // The failed creation is rethrown after the list is read again, so what the user sees under
      // the error is the machine's real state.
      Actualiser();
      throw;
    }
    Actualiser();
    SelectionnerReservation(FParam.UrlAReserver);
    AfficherMessageDiffere(Format(Res(CAW_RS_PrefixeMaintenantReserve_S), {FParam.UrlAReserver}), KGenreInformation);
  } catch (const Exception&) {
    // On failure the HTTP tabs are opened even if the caller had not asked for them, so the user
    // can see what stands in the way and act on it. Affichages must include them before Actualiser
    // runs, which would otherwise empty the lists.
    if (!AfficheServeurHttp()) {
      FParam.Affichages.Inclure(TypeAffichageConfigAdminWindows::cawServeurHttp);
      Actualiser();
      FOngletReservations->SetTabVisible(true);
      FOngletLiaisons->SetTabVisible(true);
    }
    throw;
  }
}

// The one place where the lists and the rows are made to agree. FDroitsEnClair runs parallel to
// FReservations, entry for entry, so they are filled and cleared together. Pointers got earlier
// from ReservationALaLigne, LiaisonALaLigne or ServiceALaLigne are no longer valid after this
// call: keep a copy of an entry to use it across a refresh.
void TFrameConfigAdminWindows::Actualiser() {
  if (AfficheServeurHttp()) {
    FReservations = FAdminConfigHttp->ListerReservationsUrl();
    TAdminConfigHttp::TrierListeReservationsUrl(FReservations);
    // The raw SDDL too when the common option says so (any value but false).
    const String option = OptionsCommunProduits.serveurhttp.SddlListeReservationsUrl;
    // The raw text is left out when the option is empty, "0", or "false" in either case; "1" or
    // "yes" adds it.
    FDroitsEnClair = TAdminConfigHttp::DroitsEnClair(
        FReservations, !option.empty() && option != u"0" && !SameText(option, u"false"));
    FLiaisons = FAdminConfigHttp->ListerLiaisonsCertificats();
  } else {
    FReservations.clear();
    FDroitsEnClair.clear();
    FLiaisons.clear();
  }
  TQuorlinListe* reservations = FListeReservations->Liste();
  FListeReservations->SetRowCount(reservations->FixedRows() + int32_t(FReservations.size()));
  // The row count has to be set first, since these heights go to rows that must exist. A text with
  // two line feeds makes three lines, so its row is three default heights tall.
  for (size_t i = 0; i < FDroitsEnClair.size(); ++i) {
    const int32_t lignes = 1 + int32_t(std::count(FDroitsEnClair[i].begin(), FDroitsEnClair[i].end(), u'\n'));
    reservations->SetRowHeights(reservations->FixedRows() + int32_t(i), reservations->DefaultRowHeight() * lignes);
  }
  FListeLiaisons->SetRowCount(FListeLiaisons->Liste()->FixedRows() + int32_t(FLiaisons.size()));
  ActualiserServices();
  FListeReservations->Invalidate();
  FListeLiaisons->Invalidate();
}

// The selection is kept by the services' identifiers, not by row, because a service installed or
// removed shifts the rows. A selected service that has disappeared simply drops out. This is what
// lets a loop over the selection go on after each change of state.
void TFrameConfigAdminWindows::ActualiserServices() {
  std::set<String> selectionnes;
  for (const TypeInfosServiceNT& s : ServicesSelectionnes()) selectionnes.insert(s.Ident);
  FServices = TServiceControlManager::ListerServicesQuorlin(String(), String(), true);
  // An empty list says why: no service manager to ask, or none installed;
  // judged as the installation the console's Fichier menu offers judges it.
  String raison;
  if (FServices.empty())
    FLabelTitreListeServices->SetCaption(ServiceControleurInstallable(raison) ? Res(CAW_RS_AucunServiceInstalle)
                                                                              : Res(CAW_RS_ServicesSansSystemd));
  else
    FLabelTitreListeServices->SetCaption(Res(CAW_RS_TitreListeServices));
  TQuorlinListe* grille = FListeServices->Liste();
  FListeServices->SetRowCount(grille->FixedRows() + int32_t(FServices.size()));
  grille->ViderSelectionLignes();
  for (size_t i = 0; i < FServices.size(); ++i)
    if (selectionnes.count(FServices[i].Ident)) grille->AjouterLigneSelection(uint32_t(i + 1));
  ListeServicesSurSelection();
  FListeServices->Invalidate();
}

// Keeps the line numbers that match a service, from 1 to the size of the list, and sorts them so
// that actions go down the screen and not in the order the user clicked.
std::vector<int32_t> TFrameConfigAdminWindows::LignesServicesSelectionnees() const {
  std::vector<int32_t> lignes;
  for (uint32_t l : FListeServices->Liste()->GetLignesSelectionnees())
    if (l >= 1 && l <= FServices.size()) lignes.push_back(int32_t(l));
  std::sort(lignes.begin(), lignes.end());
  return lignes;
}

// Returns copies, not references into FServices, so that callers can still read them after a
// refresh has replaced the list.
std::vector<TypeInfosServiceNT> TFrameConfigAdminWindows::ServicesSelectionnes() const {
  std::vector<TypeInfosServiceNT> services;
  for (int32_t l : LignesServicesSelectionnees()) services.push_back(FServices[size_t(l - 1)]);
  return services;
}

// Takes a row of the grid, fixed rows included, unlike the selection's line numbers. The pointer
// goes into FServices and lasts until the next refresh.
const TypeInfosServiceNT* TFrameConfigAdminWindows::ServiceALaLigne(int32_t ARow) const {
  const int32_t position = ARow - FListeServices->Liste()->FixedRows();
  return position >= 0 && size_t(position) < FServices.size() ? &FServices[size_t(position)] : nullptr;
}

// Keeps one message at a time: while one waits, later ones are dropped. The first reported
// therefore wins, and an error caught in Initialiser hides the read-only notice that follows it.
// The display is posted so that it comes once the window is up, and a frame destroyed before then
// shows nothing.
void TFrameConfigAdminWindows::AfficherMessageDiffere(const String& ATexte, uint8_t AGenre) {
  if (FMessageEnAttente) return;
  FMessageEnAttente = true;
  FMessageDiffere = ATexte;
  FGenreMessageDiffere = AGenre;
  TPointeurFaible<TFrameConfigAdminWindows> moi(this);
  TBoucle::DuThread().Poster([moi] {
    if (TFrameConfigAdminWindows* f = moi.Get()) f->SurMessageDiffere();
  });
}

void TFrameConfigAdminWindows::SurMessageDiffere() {
  if (!FMessageEnAttente) return;
  // The flag is cleared and the text copied before the message box opens, since that box runs
  // events: a message deferred meanwhile is then accepted and keeps its own text.
  FMessageEnAttente = false;
  const String texte = FMessageDiffere;
  const uint8_t genre = FGenreMessageDiffere;
  FMessageDiffere.clear();
  AfficherMessageSimple(true, texte, String(), genre, KBoutonOk, nullptr, false, true, 0, 0);
}

bool TFrameConfigAdminWindows::SelectionnerReservation(const String& APrefixe) {
  for (size_t i = 0; i < FReservations.size(); ++i) {
    if (FReservations[i].PrefixeUrl != APrefixe) continue;
    TQuorlinListe* grille = FListeReservations->Liste();
    grille->ViderSelectionLignes();
    grille->AjouterLigneSelection(uint32_t(i + 1));
    const TypeUrlDecomposee& url = FReservations[i].PrefixeUrlDecompose;
    if (url.Https) FEdPortTcp->SetText(IntToStr(url.PortTcp));
    return true;
  }
  return false;
}

// Holds the window only when it was opened by an administrator to reserve an https address that is
// now reserved: without a certificate on its port that address would not answer. APeutFermer is
// only ever set to false here, so a refusal decided elsewhere stands.
void TFrameConfigAdminWindows::AutoriserFermeture(TObjet*, bool& APeutFermer) {
  if (!FAdministrateur || FParam.UrlAReserver.empty()) return;
  TypeReservationUrl reservation(FParam.UrlAReserver, String());
  if (!FAdminConfigHttp->ChercherReservationParPrefixe(reservation) || !reservation.PrefixeUrlDecompose.Https)
    return;
  const uint16_t port = reservation.PrefixeUrlDecompose.PortTcp;
  try {
    FAdminConfigHttp->VerifierLiaisonsCertificatsAveclePort(port);
  } catch (const Exception& E) {
    // The verification reports a problem by throwing, and its text becomes the question. If the
    // user chooses to stay, the port is filled in and the bindings tab is brought forward, ready
    // for the missing binding.
    if (PoserQuestionOuiNon(E.Message() + u"\r\n" + Res(CAW_RS_FermerMalgreTout)) != KReponseOui) {
      APeutFermer = false;
      FEdPortTcp->SetText(IntToStr(port));
      FOnglets->SetActivePage(FOngletLiaisons);
    }
  }
}

void TFrameConfigAdminWindows::SurToucheFiche(uint16_t& AKey, TShiftState) {
  if (AKey == KToucheF5) Actualiser();
}

// For callers that have only an identifier. A service that cannot be read gives false with no
// message of its own; ExecuterActionServiceWindows then adds the general one unless it is silent.
bool TFrameConfigAdminWindows::ChangerEtatService(const String& AIdent, uint32_t AEtat) {
  TypeInfosServiceNT infos;
  if (!TServiceControlManager::GetInfosServiceNT(AIdent, infos, true)) return false;
  return ChangerEtatServiceInfos(infos, AEtat);
}

// Asks for the state, refreshes the lists, then explains a failure. AService must not be an
// element of FServices: the refresh replaces that list, and the title is still read afterwards.
// The callers here pass copies. Exceptions end as a message and false, so loops can simply stop on
// false.
bool TFrameConfigAdminWindows::ChangerEtatServiceInfos(const TypeInfosServiceNT& AService, uint32_t AEtat) {
  bool resultat = false;
  try {
    uint32_t obtenu = 0;
    int32_t codeSortie = 0;
    resultat = TServiceControlManager::ChangerEtatServiceNT(AService.Ident, AEtat, FAttente, obtenu, codeSortie);
    Actualiser();
    if (!resultat) {
      String texte;
      // A state still pending means that the operation is slow, not refused, so this is tested
      // first. The exit code is looked at only when a start was asked for: it then tells an update
      // in progress, too many instances, or another server with the same command line. Other
      // failures get the general text.
      if (EtatEnAttente(obtenu)) texte = Format(Res(CAW_RS_OperationTarde_S), {AService.Titre});
      else if (AEtat == KEtatServiceLance && codeSortie == CodeSortieRaisonArret(TypeRaisonArretServiceNT::RA_MiseAJour))
        texte = Format(Res(CAW_RS_MiseAJourEnCours_S), {AService.Titre});
      else if (AEtat == KEtatServiceLance &&
               codeSortie == CodeSortieRaisonArret(TypeRaisonArretServiceNT::RA_TropInstancesLancees))
        texte = Res(CAW_RS_TropInstances);
      else if (AEtat == KEtatServiceLance &&
               codeSortie == CodeSortieRaisonArret(TypeRaisonArretServiceNT::RA_ServeurMemeContexteExecution))
        texte = Res(CAW_RS_MemeLigneDeCommande);
      else texte = Format(Res(CAW_RS_OperationImpossible_S), {AService.Titre});
      AfficherMessageInformation(texte);
    }
  } catch (const Exception& E) {
    AfficherMessageInformation(Format(Res(CAW_RS_OperationImpossible_S), {AService.Titre}) + u"\r\n" + E.Message());
    resultat = false;
  }
  return resultat;
}

// Runs the one action carried by the parameters. The texts are prepared along the way and shown at
// the end, so that the silent modes are decided in one place; starting and stopping prepare none
// and say nothing more on success. An action not listed returns false without a message.
bool TFrameConfigAdminWindows::ExecuterActionServiceWindows(const TypeParamGestionServiceWindows& AParam,
                                                            bool ASilencieux, bool ASansMessageReussite) {
  using G = TypeGenreActionServiceWindows;
  bool resultat = false;
  String texte;
  switch (AParam.Action) {
  case G::GASW_Creation:
  case G::GASW_CreationDemarrage:
    resultat = TServiceControlManager::InstallerServiceNT(AParam.Identifiant, AParam.Titre, AParam.Description,
                                                          AParam.Executable, AParam.LigneDeCommande, String(),
                                                          String(), AParam.Dependances, true, true);
    if (resultat) texte = Format(Res(RS_ServiceInstalle_S), {AParam.NomApplication});
    // The service remains installed if its start fails, but the result becomes false: the message
    // is then the one that asks to try again later, and not the one that announces the
    // installation.
    if (resultat && AParam.Action == G::GASW_CreationDemarrage)
      resultat = ChangerEtatService(AParam.Identifiant, KEtatServiceLance);
    break;
  case G::GASW_Suppression:
    resultat = TServiceControlManager::DesinstallerServiceNT(AParam.Identifiant);
    if (resultat) texte = Format(Res(RS_ServiceDesinstalle_S), {AParam.NomApplication});
    break;
  case G::GASW_SuppressionServicesWindowsQuorlin:
    // Counts as done in each case; DesinstallerServicesQuorlin fills the text to show, and an
    // empty one shows nothing.
    resultat = true;
    TServiceControlManager::DesinstallerServicesQuorlin(AParam.CritereTitre, texte);
    break;
  case G::GASW_Demarrage: resultat = ChangerEtatService(AParam.Identifiant, KEtatServiceLance); break;
  case G::GASW_Arret: resultat = ChangerEtatService(AParam.Identifiant, KEtatServiceArrete); break;
  default: return false;
  }
  if (!ASilencieux) {
    if (!resultat) AfficherMessageInformation(Res(RS_RenouvelerPlusTard));
    else if (!ASansMessageReussite && !texte.empty()) AfficherMessageInformation(texte);
  }
  return resultat;
}

// --- Reservations and bindings tabs ---

const TypeReservationUrl* TFrameConfigAdminWindows::ReservationALaLigne(int32_t ARow) const {
  const int32_t position = ARow - FListeReservations->Liste()->FixedRows();
  return position >= 0 && size_t(position) < FReservations.size() ? &FReservations[size_t(position)] : nullptr;
}

const TypeLiaisonCertificat* TFrameConfigAdminWindows::LiaisonALaLigne(int32_t ARow) const {
  const int32_t position = ARow - FListeLiaisons->Liste()->FixedRows();
  return position >= 0 && size_t(position) < FLiaisons.size() ? &FLiaisons[size_t(position)] : nullptr;
}

String TFrameConfigAdminWindows::TexteCelluleReservation(int32_t ARow, TypeColReservation AGenre) const {
  const TypeReservationUrl* r = ReservationALaLigne(ARow);
  if (!r) return String();
  if (AGenre == TypeColReservation::crPrefixeUrl) return r->PrefixeUrl;
  // The pointer comes from FReservations, so its distance from the start is the index of the same
  // reservation in FDroitsEnClair.
  return FDroitsEnClair[size_t(r - FReservations.data())];
}

String TFrameConfigAdminWindows::TexteCelluleLiaison(int32_t ARow, TypeColLiaison AGenre) const {
  const TypeLiaisonCertificat* l = LiaisonALaLigne(ARow);
  if (!l) return String();
  switch (AGenre) {
  case TypeColLiaison::crHote: return l->StrHote;
  case TypeColLiaison::crPortTcp: return l->StrPortTcp;
  default: return l->ObjetCertificat;
  }
}

TColor TFrameConfigAdminWindows::CouleurFondReservation(int32_t ARow, bool ASelectionnee) const {
  const TypeReservationUrl* r = ReservationALaLigne(ARow);
  const String& filtre = FParam.FiltreReservations;
  if (!r || ASelectionnee || filtre.empty()) return TColor(-1);
  // Marks the reservations whose address part begins with the filter, case included: the filter
  // "abc" marks "abcd" but not "ab" or "Abcd". A selected row keeps the selection's colour, and an
  // empty filter, which would match everything, marks nothing.
  return r->PrefixeUrlDecompose.ParamUrl.compare(0, filtre.size(), filtre) == 0 ? clMoneyGreen : TColor(-1);
}

// Opens the entry on the creation line with a ready example. Only the Enter key creates the
// reservation: leaving the field by another key abandons it. The list is read again on failure as
// well, before the error is shown.
void TFrameConfigAdminWindows::CreerReservationEnPlace() {
  String prefixe = u"http://+:80/";
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteEnPlaceListe(FListeReservations->Liste(), 10000, false, false, &FiltreRetourTabulation, touche,
                               prefixe) ||
      touche != tvRetour)
    return;
  try {
    FAdminConfigHttp->CreerReservation(TypeReservationUrl(prefixe, KSddlReservationParDefaut));
    Actualiser();
    SelectionnerReservation(prefixe);
    AfficherMessageInformation(Format(Res(CAW_RS_PrefixeMaintenantReserve_S), {prefixe}));
  } catch (const Exception& E) {
    Actualiser();
    AfficherMessageErreur(E.Message());
  }
}

void TFrameConfigAdminWindows::EditerDroitsReservation(int32_t ARow) {
  const TypeReservationUrl* r = ReservationALaLigne(ARow);
  if (!r || !Dialogues().EditerDroits) return;
  // A copy, because the entry is used after a dialog and the list it comes from is replaced at
  // each refresh.
  TypeReservationUrl ancienne = *r;
  // Generic all is shown as listen and delegate.
  String sddl = StringReplaceTout(ancienne.Sddl, u"GA", u"GXGW");
  if (!Dialogues().EditerDroits(ancienne.PrefixeUrl, sddl)) return;
  sddl = StringReplaceTout(sddl, u"GXGW", u"GA");
  // The inheritance request flag is taken out of the edited text: "D:AR(A;;GX;;;BU)" becomes
  // "D:(A;;GX;;;BU)". Only the four characters found are replaced, so the entries that follow are
  // untouched.
  const size_t ar = sddl.find(u"D:AR");
  if (ar != String::npos) sddl.replace(ar, 4, u"D:");
  try {
    // Rights are changed by deleting the reservation and creating it again under the same prefix,
    // in that order since the prefix must be free. An error may come between the two, hence the
    // refresh before it is passed on.
    FAdminConfigHttp->SupprimerReservation(ancienne);
    FAdminConfigHttp->CreerReservation(TypeReservationUrl(ancienne.PrefixeUrl, sddl));
  } catch (...) {
    Actualiser();
    throw;
  }
  Actualiser();
}

void TFrameConfigAdminWindows::AfficherCertificatLiaison(int32_t ARow) {
  const TypeLiaisonCertificat* l = LiaisonALaLigne(ARow);
  if (!l) return;
  // A binding without a store name is taken to use the machine's personal store. The name serves
  // only for the message when the certificate cannot be found, where the thumbprint lets the
  // administrator look for it.
  const String magasin = l->NomMagasin.empty() ? String(u"MY") : l->NomMagasin;
  TRef<ICertificat> certificat = l->Certificat();
  if (!certificat) {
    AfficherMessageErreur(Format(Res(CAW_RS_CertificatIntrouvableMagasin_SS),
                                 {OctetsVersHexa(l->EmpreinteCertificat, true), magasin}));
    return;
  }
  if (Dialogues().Afficher) Dialogues().Afficher(certificat.Get());
}

void TFrameConfigAdminWindows::ListeReservationsSurSuppression() {
  const std::vector<uint32_t> lignes = FListeReservations->Liste()->GetLignesSelectionnees();
  if (lignes.empty() || lignes.front() > FReservations.size()) return;
  const TypeReservationUrl r = FReservations[lignes.front() - 1];
  if (PoserQuestionNonParDefaut(Format(Res(CAW_RS_ConfirmerSuppressionReservation_S), {r.PrefixeUrl})) != KReponseOui) return;
  try {
    FAdminConfigHttp->SupprimerReservation(r);
    Actualiser();
    AfficherMessageInformation(Format(Res(CAW_RS_ReservationSupprimee_S), {r.PrefixeUrl}));
  } catch (const Exception& E) {
    Actualiser();
    AfficherMessageErreur(E.Message());
  }
}

void TFrameConfigAdminWindows::ListeLiaisonsSurSuppression() {
  const std::vector<uint32_t> lignes = FListeLiaisons->Liste()->GetLignesSelectionnees();
  if (lignes.empty() || lignes.front() > FLiaisons.size()) return;
  // A copy for the same reason as for the reservations: the certificate's subject is shown once
  // the list has been replaced.
  const TypeLiaisonCertificat l = FLiaisons[lignes.front() - 1];
  if (PoserQuestionNonParDefaut(Format(Res(CAW_RS_ConfirmerSuppressionLiaison_S), {l.ObjetCertificat})) != KReponseOui)
    return;
  try {
    FAdminConfigHttp->SupprimerLiaisonCertificat(l);
    Actualiser();
    AfficherMessageInformation(Format(Res(CAW_RS_LiaisonSupprimee_S), {l.ObjetCertificat}));
  } catch (const Exception& E) {
    Actualiser();
    AfficherMessageErreur(E.Message());
  }
}

String TFrameConfigAdminWindows::ListeReservationsSurAccederInfoFantome(int32_t ARow) const {
  const TypeReservationUrl* r = ReservationALaLigne(ARow);
  return r ? r->PrefixeUrl : String();
}

String TFrameConfigAdminWindows::ListeLiaisonsSurAccederInfoFantome(int32_t ARow) const {
  const TypeLiaisonCertificat* l = LiaisonALaLigne(ARow);
  return l ? l->StrHote + u":" + l->StrPortTcp + u" \u2194 " + l->ObjetCertificat : String();
}

void TFrameConfigAdminWindows::SurChangementTypesLiaisons() {
  FEdHote->SetEnabled(FCbHote->GetChecked());
  int32_t n = 0;
  for (TQLCheckBox* c : {FCbHote, FCbDefautIpV4, FCbDefautIpV6})
    if (c->GetChecked()) ++n;
  // The singular is used for one checked box only; with none, the plural shows on a disabled
  // button.
  FBtnCreerLiaisons->SetCaption(Res(n == 1 ? CAW_RS_CreerLaLiaison : CAW_RS_CreerLesLiaisons));
  FBtnCreerLiaisons->SetEnabled(n > 0);
}

// Creates up to three bindings, by host name, for IPv4 and for IPv6, with one certificate and one
// port. The inputs are read and checked before the certificate is asked for, so a missing host
// does not cost the user a choice for nothing. Errors thrown on the way end in a single message.
void TFrameConfigAdminWindows::BtnCreerLiaisonsClick() {
  try {
    const uint16_t port = uint16_t(StrToInt(FEdPortTcp->Text()));
    String hote;
    if (FCbHote->GetChecked()) {
      hote = Trim(FEdHote->Text());
      if (hote.empty()) throw Exception(Res(CAW_RS_HoteObligatoire));
    }
    TRef<ICertificat> certificat = Dialogues().Choisir ? Dialogues().Choisir(u"MY") : TRef<ICertificat>();
    // No certificate chosen, or no dialog registered to choose one: nothing is done and nothing is
    // said.
    if (!certificat) return;
    // Checked before the key's rights or a binding are touched, so a certificate turned down here
    // leaves the machine unchanged.
    VerifierCertificatServeurTLS(certificat.Get());
    try {
      certificat->DefinirDroitsClePrivee(KSddlClePriveeLiaison);
    } catch (const Exception&) {
      // The key's rights are a convenience: a binding still works without.
    }
    TypeLiaisonCertificat liaison;
    liaison.EmpreinteCertificat = certificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
    liaison.NomMagasin = u"MY";
    liaison.AppId = TGUID::DepuisChaine(KAppIdLiaisonsConsole);
    int32_t nombre = 0;
    const auto creer = [&](const String& AAdresse, const String& AHote) {
      TypeLiaisonCertificat l = liaison;
      if (!TypeLiaisonCertificat::LireCle(AAdresse + u":" + IntToStr(port), l)) throw Exception(Res(CAW_RS_AucunProtocoleIp));
      l.EmpreinteCertificat = liaison.EmpreinteCertificat;
      l.NomMagasin = liaison.NomMagasin;
      l.AppId = liaison.AppId;
      l.Hote = AHote;
      FAdminConfigHttp->CreerLiaisonCertificat(l);
      ++nombre;
    };
    try {
      if (FCbHote->GetChecked()) {
        try {
          // Tries the certificate against the host name before binding it. Whatever the failure,
          // the user gets one text that names the host.
          TesterEchangeTLS(hote, certificat.Get());
        } catch (const Exception&) {
          throw Exception(Format(Res(CAW_RS_CertificatHoteImpossible_S), {hote}));
        }
        // The name is lowered in both the key and the host field, which have to agree.
        creer(AnsiLowerCase(hote), AnsiLowerCase(hote));
      }
      if (FCbDefautIpV4->GetChecked()) creer(u"0.0.0.0", String());
      if (FCbDefautIpV6->GetChecked()) creer(u"[::]", String());
    } catch (...) {
      // The bindings created before the failure are not undone; the refresh shows them in the list
      // before the error is reported.
      Actualiser();
      throw;
    }
    Actualiser();
    AfficherMessageInformation(Res(nombre == 1 ? CAW_RS_LiaisonCreee : CAW_RS_LiaisonsCreees));
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
  }
}

void TFrameConfigAdminWindows::BtnAssistantImportCertificatsClick() {
  if (Dialogues().Importer) Dialogues().Importer(Res(CAW_RS_TitreImportCertificats), u"MY");
}

// --- Services tab ---

void TFrameConfigAdminWindows::ListeServicesSurSelection() {
  // The details make sense for one service only. With several selected the executable's field
  // shows how many there are, and with none it is empty; the description is cleared in both cases.
  const std::vector<TypeInfosServiceNT> selection = ServicesSelectionnes();
  if (selection.size() == 1) {
    FEditExecutable->SetText(selection.front().Executable);
    FEditExecutable->SetEnabled(FAdministrateur);
    FLabelContenuDescription->SetCaption(selection.front().Description);
  } else {
    FEditExecutable->SetEnabled(false);
    FEditExecutable->SetText(selection.empty() ? String()
                                               : Format(Res(CAW_RS_ServicesSelectionnes_D), {int64_t(selection.size())}));
    FLabelContenuDescription->SetCaption(String());
  }
}

String TFrameConfigAdminWindows::ListeServicesSurAccederHint(int32_t ACol, int32_t ARow) {
  const TypeInfosServiceNT* service = ServiceALaLigne(ARow);
  // The column's number is checked against the last kind before it is turned into one, so a column
  // outside the table gives no hint.
  if (!service || ACol < 0 || ACol > int32_t(TypeColService::crModeDeDemarrage)) return String();
  return TexteCelluleService(*service, TypeColService(ACol));
}

int32_t TFrameConfigAdminWindows::NombreSelectionnesEnEtat(std::initializer_list<uint32_t> AEtats) const {
  int32_t n = 0;
  for (const TypeInfosServiceNT& s : ServicesSelectionnes())
    if (std::find(AEtats.begin(), AEtats.end(), s.Etat) != AEtats.end()) ++n;
  return n;
}

namespace {

void MajAction(TAction* AAction, int32_t ANombre, const TChaineRessource& ASingulier,
               const TChaineRessource& APluriel) {
  // None leaves the action disabled under its singular caption, one enables it, two or more take
  // the plural.
  AAction->SetEnabled(ANombre > 0);
  AAction->SetCaption(Res(ANombre > 1 ? APluriel : ASingulier));
}

} // namespace

void TFrameConfigAdminWindows::ActionLancerServiceUpdate() {
  // Counts the same states 1 and 7 that ServiceDemarrable accepts when the action runs. If they
  // differed, the menu could offer an action that then finds no service to act on.
  MajAction(FActionLancerService, NombreSelectionnesEnEtat({1, 7}), CAW_RS_LancerLeService, CAW_RS_LancerLesServices);
}

void TFrameConfigAdminWindows::ActionArreterServiceUpdate() {
  MajAction(FActionArreterService, NombreSelectionnesEnEtat({KEtatServiceLance}), CAW_RS_ArreterLeService, CAW_RS_ArreterLesServices);
}

void TFrameConfigAdminWindows::ActionSupprimerServiceUpdate() {
  MajAction(FActionSupprimerService, NombreSelectionnesEnEtat({1, 7}), CAW_RS_SupprimerLeService,
            CAW_RS_SupprimerLesServices);
}

void TFrameConfigAdminWindows::MettreAJourActions() {
  for (TAction* a : {FActionLancerService, FActionArreterService, FActionSupprimerService}) a->Update();
}

// Collects the selected services that qualify and asks for confirmation. With exactly one, the
// question names it, the change is made here and the result is false; with several, true hands
// AQualifies over to the caller, which does the work. False therefore means nothing left to do,
// not a failure.
bool TFrameConfigAdminWindows::ConfirmerActionServices(bool (*AQualifie)(uint32_t), const TChaineRessource& AUn,
                                                       const TChaineRessource& APlusieurs, uint32_t AEtat,
                                                       std::vector<TypeInfosServiceNT>& AQualifies) {
  AQualifies.clear();
  for (const TypeInfosServiceNT& s : ServicesSelectionnes())
    if (AQualifie(s.Etat)) AQualifies.push_back(s);
  if (AQualifies.size() == 1) {
    if (PoserQuestionOuiNon(Format(Res(AUn), {AQualifies.front().Titre})) == KReponseOui)
      ChangerEtatServiceInfos(AQualifies.front(), AEtat);
    return false;
  }
  return AQualifies.size() >= 2 && PoserQuestionOuiNon(Res(APlusieurs)) == KReponseOui;
}

void TFrameConfigAdminWindows::ActionLancerServiceExecute() {
  std::vector<TypeInfosServiceNT> qualifies;
  // The collected services are not used beyond this call: the loop below works on the live
  // selection, unlike stopping and deleting.
  if (!ConfirmerActionServices(&ServiceDemarrable, CAW_RS_DemarrerService_S, CAW_RS_DemarrerServices,
                               KEtatServiceLance, qualifies))
    return;
  // Each start refreshes the list: the selection and the states are read again.
  for (size_t rang = 0;; ++rang) {
    // With A stopped, B running and C stopped selected, rank 0 starts A, rank 1 passes over B,
    // rank 2 starts C and rank 3 ends the loop. A service that has started by itself meanwhile is
    // passed over too, as its state is fresh. The first failure stops the series, its message
    // having been shown.
    const std::vector<TypeInfosServiceNT> selection = ServicesSelectionnes();
    if (rang >= selection.size()) break;
    if (ServiceDemarrable(selection[rang].Etat) && !ChangerEtatServiceInfos(selection[rang], KEtatServiceLance)) break;
  }
}

void TFrameConfigAdminWindows::ActionArreterServiceExecute() {
  std::vector<TypeInfosServiceNT> qualifies;
  if (!ConfirmerActionServices(&ServiceArretable, CAW_RS_ArreterService_S, CAW_RS_ArreterServices,
                               KEtatServiceArrete, qualifies))
    return;
  // Works on the copies taken before the question, which the refresh after each stop does not
  // disturb. A failure leaves the remaining services running.
  for (const TypeInfosServiceNT& s : qualifies)
    if (!ChangerEtatServiceInfos(s, KEtatServiceArrete)) break;
}

void TFrameConfigAdminWindows::ActionSupprimerServiceExecute() {
  std::vector<TypeInfosServiceNT> copies;
  // Deletion goes through the same path as a change of state, with the unknown state as the
  // target. Only services in states 1 or 7 qualify, so a running one has to be stopped first.
  if (!ConfirmerActionServices(&ServiceDemarrable, CAW_RS_SupprimerService_S, CAW_RS_SupprimerServices,
                               KEtatServiceInconnu, copies))
    return;
  for (const TypeInfosServiceNT& s : copies)
    if (!ChangerEtatServiceInfos(s, KEtatServiceInconnu)) break;
}

// --- Windows ---

TFicheConfigAdminWindowsSkinnee::TFicheConfigAdminWindowsSkinnee(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheConfigAdminWindowsSkinnee");
  FFrame = Nouveau<TFrameConfigAdminWindows>(this);
  FFrame->SetParent(this);
  FFrame->SetAlign(alClient);
  // As large as its pages ask at the screen's resolution (the certificate
  // bindings' creation, the widest, with the host's field), within the screen.
  const TRect ecran = Screen ? Screen->WorkAreaRect() : Rect(0, 0, 1024, 768);
  SetBounds(0, 0, std::min(ecran.Width(), std::max(ValeurAuDPI(760), FFrame->LargeurContenu())),
            std::min(ecran.Height(), ValeurAuDPI(560)));
  // The frame's button ends in Close, which asks OnCloseQuery first: the check of the certificate
  // in AutoriserFermeture thus covers the button and the window's other ways of closing alike.
  FFrame->SurFermeture = [this](TObjet*) { Close(); };
  // The form must see the keys before the control that has the focus, or F5 would not refresh from
  // inside a list or a field.
  SetKeyPreview(true);
  OnKeyDown = [this](TObjet*, uint16_t& AKey, TShiftState AShift) { FFrame->SurToucheFiche(AKey, AShift); };
  OnCloseQuery = [this](TObjet* S, bool& APeutFermer) { FFrame->AutoriserFermeture(S, APeutFermer); };
}

bool TFicheConfigAdminWindowsSkinnee::Initialiser(const TypeParamConfigAdminWindows& AParam,
                                                  IConfigClientsHttp* AConfig, IAttente* AAttente) {
  SetCaption(AParam.Titre);
  return FFrame->Initialiser(AParam, AConfig, AAttente);
}

// An empty function brings back the default relaunch.
void DefinirRelanceConfigAdminWindows(TypeRelanceConfigAdminWindows ARelance) { Relance() = std::move(ARelance); }

// Opens the window modally, after first trying, for a user who is not an administrator, to have
// the whole request handled by an elevated process. It works on a copy of the parameters,
// completed here, which is also what the other process receives.
void AfficherConfigAdminWindows(TControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                                IConfigClientsHttp* AConfig) {
  TRef<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGetExtension(attente);
  // The progress display is handed to the relaunch only when there is a window to own it; the
  // frame opened in this process gets it in both cases.
  IAttente* attenteRelance = AOwner ? attente.Get() : nullptr;
  TypeParamConfigAdminWindows copie = AParam;
  copie.SignalementSvcMiseAJour = TSingletonDictionnaireExtensions::Connait(IClientSvcMaj::IID);
  // Exactly Shift and Ctrl held down, with no other modifier, show all the tabs whatever the
  // caller asked for.
  if (EtatModificateursClavier() == TShiftState{ssShift, ssCtrl})
    copie.Affichages = {TypeAffichageConfigAdminWindows::cawServeurHttp, TypeAffichageConfigAdminWindows::cawServices};
  if (!EstMembreAdministrateurs()) {
    const TypeRelanceConfigAdminWindows& relance = Relance();
    // True means that the other process has taken the request over, so no window opens here.
    if (relance ? relance(copie, attenteRelance) : RelanceParDefaut(copie, attenteRelance)) return;
  }
  // Administrator, or the elevation was refused: in this process, read-only
  // for a user without the rights.
  auto* fiche = Nouveau<TFicheConfigAdminWindowsSkinnee>(AOwner);
  // Frees the window on the way out, even if Initialiser or ShowModal throws.
  TFinDePortee liberer([fiche] { fiche->Free(); });
  // With nothing to show, Initialiser may still have posted a message. The events are run once so
  // that it appears, since freeing the window first would lose it: the posted call holds only a
  // weak pointer.
  if (fiche->Initialiser(copie, AConfig, attente.Get())) fiche->ShowModal();
  else Application->ProcessMessages();
}

// The variant for a process whose only purpose is this window: there is no owner and no relaunch,
// and the parameters are taken as they come. Both paths return false, after the window is freed.
bool OuvrirFenetreConfigAdminWindows(const TypeParamConfigAdminWindows& AParam) {
  TRef<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGetExtension(attente);
  TRef<ISessionsClientsHttp> sessions;
  TSingletonDictionnaireExtensions::TryGetExtension(sessions);
  auto* fiche = Nouveau<TFicheConfigAdminWindowsSkinnee>(nullptr);
  if (!fiche->Initialiser(AParam, sessions.Get(), attente.Get())) {
    Application->ProcessMessages();
    fiche->Free();
    return false;
  }
  // The end of the session (SIGTERM, which the program blocks and leaves to
  // the loop) closes the window as its close button does.
  auto signaux = std::make_shared<TSignauxDescripteur>(std::vector<int>{SIGTERM});
  // The handler shares ownership of the signal reader, which therefore lives as long as the watch.
  // It holds the window by plain pointer, so the watch must end before the window is freed.
  const TBoucle::TIdentifiant veille =
      TBoucle::DuThread().Surveiller(signaux->Descripteur(), EPOLLIN, [signaux, fiche](uint32_t) {
        // All the waiting signals are read until Lire returns 0, and the window is closed once
        // after that, however many there were.
        bool fin = false;
        while (int signal = signaux->Lire()) fin |= signal == SIGTERM;
        if (fin) fiche->Close();
      });
  // Shown modally: its own loop runs the interface's events, which the
  // mode's loop does not (shown and left to that loop, the window would
  // neither paint nor close).  Its closing ends the mode.
  fiche->OnClose = [](TObjet*, TCloseAction& AAction) { AAction = caHide; };
  fiche->ShowModal();
  // Must come before Free: a signal arriving later would otherwise call Close on a window that no
  // longer exists.
  TBoucle::DuThread().CesserSurveillance(veille);
  fiche->Free();
  return false;
}

// --- Service entry points ---

void GererServiceWindows(TypeGenreActionServiceWindows AAction, IParametresServicesNT* AParametres,
                         const String& ANomApplication, bool ASilencieux, bool ASansMessageReussite) {
  using G = TypeGenreActionServiceWindows;
  // The action travels inside the window's parameters and is run by Initialiser, so it gets the
  // same relaunch for a user without rights as the window does. AParametres is read here at once
  // and not kept; it must not be null.
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = ASilencieux;
  p.SansMessageReussite = ASansMessageReussite;
  p.Titre = Res(CAW_RS_GestionServicesWindows);
  TypeParamGestionServiceWindows& s = p.ServiceWindows;
  s.Action = AAction;
  s.NomApplication = ANomApplication;
  s.Identifiant = AParametres->GetIdentifiant();
  s.Titre = AParametres->GetTitre();
  s.Description = AParametres->GetDescription();
  s.Executable = AParametres->GetExecutable();
  s.LigneDeCommande = AParametres->GetParametresLigneDeCommande();
  s.Dependances = AParametres->GetDependances();
  // Checked before the window and the relaunch, and by an exception for the caller. The other
  // actions find the service by its identifier and do without the executable.
  if ((AAction == G::GASW_Creation || AAction == G::GASW_CreationDemarrage) && s.Executable.empty())
    throw Exception(Res(CAW_RS_ExecutableNonRenseigne));
  AfficherConfigAdminWindows(Application ? Application->MainForm() : nullptr, p, nullptr);
}

void InstallerServiceWindows(IParametresServicesNT* AParametres, const String& ANomApplication, bool ASilencieux,
                             bool ASansMessageReussite, bool ADemarrer) {
  GererServiceWindows(ADemarrer ? TypeGenreActionServiceWindows::GASW_CreationDemarrage
                                : TypeGenreActionServiceWindows::GASW_Creation,
                      AParametres, ANomApplication, ASilencieux, ASansMessageReussite);
}

namespace {

void GererServiceParIdentifiant(TypeGenreActionServiceWindows AAction, const String& AIdent, bool ASilencieux,
                                bool ASansMessageReussite) {
  // Only the identifier is filled in: removing, starting and stopping need nothing else, and
  // GererServiceWindows does not ask for the executable in those cases. The reference frees the
  // parameters when the call returns.
  TRef<IParametresServicesNT> parametres(
      Nouveau<TParametresServiceNTStd>(nullptr, AIdent, String(), String(), String(), String(), std::vector<String>(),
                                       TypeLoginOffusque(), TypeMotDePasseOffusque()));
  GererServiceWindows(AAction, parametres.Get(), String(), ASilencieux, ASansMessageReussite);
}

} // namespace

void DesinstallerServiceWindows(const String& AIdent, bool ASilencieux, bool ASansMessageReussite) {
  GererServiceParIdentifiant(TypeGenreActionServiceWindows::GASW_Suppression, AIdent, ASilencieux,
                             ASansMessageReussite);
}

void DemarrerServiceWindows(const String& AIdent, bool ASilencieux, bool ASansMessageReussite) {
  GererServiceParIdentifiant(TypeGenreActionServiceWindows::GASW_Demarrage, AIdent, ASilencieux,
                             ASansMessageReussite);
}

void ArreterServiceWindows(const String& AIdent, bool ASilencieux, bool ASansMessageReussite) {
  GererServiceParIdentifiant(TypeGenreActionServiceWindows::GASW_Arret, AIdent, ASilencieux, ASansMessageReussite);
}

} // namespace Quorlin
