/*
 * Draws and edits the cells of one column of a selection list, asking the list's content what each
 * cell holds. A drawing call turns the grid row into an element, lets the content fill an options
 * record, then paints background, buttons and margins before DessinerContenu picks the grid
 * routine for the cell type. Each step narrows the rectangle left to the next, so their order
 * matters. Group rows come back through the ordinary cell path, while total rows join it at
 * DessinerContenu. A column with a negative content index shows the checks instead.
 */
#include "ui/listframework/QLInfoColonneListeSelec.h"

#include "platform/ihm/Canvas.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLPNGImage.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listvalues/I_InterfaceurListe.h"
#include "ui/listframework/QLListeSelec.h"

namespace Quorlin {

// Starts from the standard look with a row range of ARang alone, so nothing is merged until the
// content widens it. The fixed-cell colour must follow InitStandard, which sets FontColor to 0.
TypeOptionsAffichageCellule TypeOptionsAffichageCellule::Create(TQuorlinListe* AListe, int32_t ARang,
                                                                bool AFixedCell) {
  TypeOptionsAffichageCellule r;
  r.FListe = AListe;
  r.FRang = ARang;
  r.InitStandard();
  r.RowsViewAFusionner = {ARang, ARang};
  if (AFixedCell) {
    r.FFixedCell = true;
    r.FontColor = clNone;
  }
  return r;
}

// Resets the look only. Buttons, MargeDroite, EstEditable, the selection and fixed flags and
// InfosCumul keep their values, so calling it on a record already in use does not give a blank
// one.
void TypeOptionsAffichageCellule::InitStandard() {
  FTypeCellule = TypeAffichageCellule::caa_Standard;
  FAfficherEnHtml = false;
  FConserverFondCelluleHtml = true;
  HAlign = taLeftJustify;
  VAlign = taAlignTop;
  FontStyles = {};
  FontColor = 0;
  Indentation = 0;
  MargeGauche = 0;
  BrushStyle = bsSolid;
  FontColorMemeSurSelection = false;
  DecalageDroiteTexte = -1;
}

// Changes type, horizontal alignment, style and colour, and leaves the rest alone: a VAlign or
// margin set earlier still holds.
void TypeOptionsAffichageCellule::InitTotal(TypeTotalStyle ATotalStyle) {
  FTypeCellule = TypeAffichageCellule::caa_Total;
  HAlign = taRightJustify;
  FTotalStyle = ATotalStyle;
  FontStyles = TFontStyles{fsBold};
  FontColor = clNone;
}

// Editability can only be taken away here: a record already marked not editable stays so even when
// AEditable is true.
void TypeOptionsAffichageCellule::InitCumul(int32_t ALvl, bool AEditable) {
  FTypeCellule = TypeAffichageCellule::caa_Cumul;
  EstEditable = EstEditable && AEditable;
  HAlign = taLeftJustify;
  FTotalStyle = TypeTotalStyle::tsDarkTotal;
  FontStyles = TFontStyles{fsBold};
  FontColor = 0;
  FusionLigneEntiere = true;
  // The group data is rebuilt only for another level, keeping the unfolded flag and the drawing
  // kind. Going to level 2 gives level 2 with a maximum of 3; a record already at level 2 keeps
  // its own maximum.
  if (InfosCumul.FLevel != ALvl)
    InfosCumul = TypeInfoCumul::CreateLevel(InfosCumul.FEstDeploye, ALvl, ALvl + 1, InfosCumul.DessinCumul);
  FFixedCell = false;
}

// The clear brush is what carries the choice to the drawing: DessinerContenu tests BrushStyle, not
// FConserverFondCelluleHtml, when it calls the HTML routines.
void TypeOptionsAffichageCellule::AfficherHtml(bool AConserverFondCellule) {
  FAfficherEnHtml = true;
  FConserverFondCelluleHtml = AConserverFondCellule;
  if (AConserverFondCellule) BrushStyle = bsClear;
}

// AjouterEtatAlternance receives the flags gathered so far and its result replaces them, so
// gdFixed is added afterwards. The rank is passed plus one: element 0 goes in as 1.
TListOrvikDrawState TypeOptionsAffichageCellule::GetState() const {
  TListOrvikDrawState r;
  if (FEstSelectionne) r.Inclure(TOrvikDrawState::gdSelected);
  if (!EstEditable) r.Inclure(TOrvikDrawState::gdNotEditable);
  if (AlternerCouleurs && FListe) r = FListe->AjouterEtatAlternance(FRang + 1, r);
  if (FFixedCell) r.Inclure(TOrvikDrawState::gdFixed);
  return r;
}

namespace {

// Fills what the button kinds share. The callers then set a single picture source (image, glyph or
// three dots) or the data of a title button, and DessinerBoutonsCellule decides from these which
// widget to make.
TypeBoutonCellule BoutonCellule(TypeGenreBoutonCellule AGenre, const String& ANom, const String& AHint,
                                const TNotifyEvent& AOnClick, TPicTextPosition APos) {
  TypeBoutonCellule b;
  b.GenreBouton = AGenre;
  b.Nom = ANom;
  b.Hint = AHint;
  b.OnClick = AOnClick;
  b.Pos = APos;
  return b;
}

} // namespace

// Buttons are kept in the order they are added, which is also the order in which they take room in
// the cell: when space runs short, the later ones are the first to suffer.
void TypeOptionsAffichageCellule::AjouterBouton(const String& ANom, const String& AImage5Etats, const String& AHint,
                                               const TNotifyEvent& AOnClick, TPicTextPosition APos) {
  TypeBoutonCellule b = BoutonCellule(TypeGenreBoutonCellule::GB_Autre, ANom, AHint, AOnClick, APos);
  b.Image5Etats = AImage5Etats;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageCellule::AjouterBouton(const String& ANom, TypeCodeChar AQuorFont, const String& AHint,
                                               const TNotifyEvent& AOnClick, TPicTextPosition APos) {
  TypeBoutonCellule b = BoutonCellule(TypeGenreBoutonCellule::GB_Autre, ANom, AHint, AOnClick, APos);
  b.QuorFont = AQuorFont;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageCellule::AjouterBouton3Pts(const String& ANom, const String& AHint,
                                                   const TNotifyEvent& AOnClick, TPicTextPosition APos) {
  TypeBoutonCellule b = BoutonCellule(TypeGenreBoutonCellule::GB_Autre, ANom, AHint, AOnClick, APos);
  b.Btn3Pts = true;
  FBoutonsCellule.push_back(std::move(b));
}

// The caption ATexte travels in the Nom field, and DessinerBoutonsCellule hands it on as the
// button's text. It is not used as a widget name, as it is for the GB_Autre buttons.
void TypeOptionsAffichageCellule::AjouterBoutonAction(const TypeInfoChar& AInfoChar, const String& AHint,
                                                     const TNotifyEvent& AOnClick, const String& ATexte) {
  TypeBoutonCellule b =
      BoutonCellule(TypeGenreBoutonCellule::GB_Action, ATexte, AHint, AOnClick, TPicTextPosition::ptpLeftPicCenterTxt);
  b.InfoChar = AInfoChar;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageCellule::AjouterBoutonParametres(const String& AHint, const TNotifyEvent& AOnClick) {
  FBoutonsCellule.push_back(
      BoutonCellule(TypeGenreBoutonCellule::GB_Parametre, {}, AHint, AOnClick, TPicTextPosition::ptpLeftPicCenterTxt));
}

// The menu must be a TQLPopupMenu to reach the title: DessinerBoutonsCellule uses a dynamic_cast,
// which turns another kind of TPopupMenu into null.
void TypeOptionsAffichageCellule::AjouterBoutonPopup(TPopupMenu* APopupMenu, const String& AHint,
                                                    const TNotifyEvent& AOnClick) {
  TypeBoutonCellule b =
      BoutonCellule(TypeGenreBoutonCellule::GB_Popup, {}, AHint, AOnClick, TPicTextPosition::ptpLeftPicCenterTxt);
  b.PopupMenu = APopupMenu;
  FBoutonsCellule.push_back(std::move(b));
}

void TypeOptionsAffichageTitre::FusionnerCellules(const std::vector<int32_t>& AColonnes, TypeLigneTitre ATopRow,
                                                  TypeLigneTitre ABottomRow) {
  FCelluleFusionnee = true;
  FColsContenuFusion = AColonnes;
  FTopRowFusion = ATopRow;
  FBottomRowFusion = ABottomRow;
}

} // namespace Quorlin

// ---------------------------------------------------------------------------------------------
// The column

namespace Quorlin {

namespace {

// The pseudo states share the picture of the real ones, so they cannot be told apart on screen. A
// state not listed shows the empty box.
TypeCocheSelec ImageCocheSelec(TypeEtatCoche AEtat, bool AInactive) {
  switch (AEtat) {
  case TypeEtatCoche::cEtatCoche:
  case TypeEtatCoche::cEtatPseudoCoche:
    return AInactive ? TypeCocheSelec::csCocheVerteInactiveAvecCadre : TypeCocheSelec::csCocheVerteAvecCadre;
  case TypeEtatCoche::cEtatMixte:
  case TypeEtatCoche::cEtatPseudoMixte:
    return AInactive ? TypeCocheSelec::csCocheGriseInactiveAvecCadre : TypeCocheSelec::csCocheGriseAvecCadre;
  default:
    return AInactive ? TypeCocheSelec::csCocheVideInactiveAvecCadre : TypeCocheSelec::csCocheVideAvecCadre;
  }
}

} // namespace

// A negative AColContenu makes this the check column: the cell, group, title and creation-row
// methods then go to DessinerCoche instead of asking the content for a text.
TInfoColonneListeSelec::TInfoColonneListeSelec(TListeSelec* AListeSelec, const String& ANom, int32_t AColContenu,
                                               int32_t ALargeur, const String& ADefaultHintCelluleTitre,
                                               bool AEditable)
    : TAbstractInfoColonne(ANom, ALargeur, ADefaultHintCelluleTitre), FListeSelec(AListeSelec),
      FColContenu(AColContenu) {
  SetEditable(AEditable);
}

// AElement is an element, not a grid row, and is negative on title rows. The creation row gets no
// check, and neither does a title when the list has the cSelecSansCocheGenerale option.
void TInfoColonneListeSelec::DessinerCoche(int32_t AElement, const TRect& ARect) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  TQuorlinListe* grille = FListeSelec->Grille();
  if (!contenu || FListeSelec->EstLigneCreation(AElement)) return;
  const bool titre = FListeSelec->EstLigneTitre(AElement);
  if (titre && FListeSelec->AOption(TypeOptionListeSelec::cSelecSansCocheGenerale)) return;
  TRect r = ARect;
  auto options = TypeOptionsAffichageCellule::Create(grille, AElement, false);
  if (titre) {
    // One check for the whole title block, on the row next to the data.
    const int32_t ligneTitre = AElement + (FListeSelec->AOption(TypeOptionListeSelec::cSelecAvecLigneNouveau) ? 1 : 0);
    // The creation row takes element -1, which pushes the titles one further down: the title
    // nearest the data is -2 there and -1 otherwise, and ligneTitre is -1 in both cases. Higher
    // title rows return, and Top = 0 stretches the rectangle over the whole title block.
    if (FListeSelec->FColonnes.NombreLignesTitre > 1) {
      if (ligneTitre != -1) return;
      r.Top = 0;
    }
  } else if (FListeSelec->GetNombreColonnesVisibles() > 0) {
    // The first visible column stands for the row: its options tell whether this is a group row,
    // which decides the size of the check, and they are handed to AutoriserDessinCoche.
    contenu->GetOptionsCellule(FListeSelec, FListeSelec->GetRangsColonnesVisibles()[0], AElement, options);
  }
  const TypeEtatCoche etat = titre ? FListeSelec->GetEtatCocheGenerale() : FListeSelec->GetEtatCoche(AElement);
  // Drawn before the tests that may return, so that a row without a check still gets its cell
  // painted.
  grille->DrawStdCoche(r, TypeCocheSelec::csPasDeCoche, true);
  // The content is asked about the general check as element -1, whichever title row is being
  // drawn.
  const int32_t element = titre ? -1 : AElement;
  if (!contenu->AvecCoche(element) ||
      !contenu->AutoriserDessinCoche(FListeSelec, element, r, options, grille->GetCanvasDessin()))
    return;
  // The small check is for plain rows only. Titles, group rows, rows whose clicks are ignored and
  // rows for which the content asks a large check get the full size.
  const bool petite = !titre && options.FTypeCellule != TypeAffichageCellule::caa_Cumul &&
                      !contenu->IgnorerClicLigne(FListeSelec, element) && !contenu->AvecGrandeCoche(element);
  // One reason is enough to grey the check: a disabled list, a read-only list, or a content that
  // refuses changes to this element.
  const bool inactive = !(FListeSelec->Enabled() && !FListeSelec->AOption(TypeOptionListeSelec::cSelecLectureSeule) &&
                          contenu->EstCocheModifiable(element));
  const TypeCocheSelec image = ImageCocheSelec(etat, inactive);
  if (titre)
    grille->DrawStdCocheTitle(r, image);
  else
    grille->DrawStdCoche(r, image, petite);
}

// ACol and ARow are grid coordinates; the content is asked with its own column index and the
// element. The steps share two rectangles: cellule, the whole and possibly merged cell, and r,
// what is still free for the text.
void TInfoColonneListeSelec::DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect,
                                             TListOrvikDrawState AState) {
  (void)ACol;
  TContenuSelec* contenu = FListeSelec->Contenu();
  TQuorlinListe* grille = FListeSelec->Grille();
  if (!contenu) return;
  const int32_t e = FListeSelec->GetElement(ARow);
  auto options = TypeOptionsAffichageCellule::Create(grille, e, AState.Contient(TOrvikDrawState::gdFixed));
  if (FListeSelec->AOption(TypeOptionListeSelec::cSelecCentrer)) options.HAlign = taCenter;
  // The check column leaves before DebutDessinCellule, so the begin and end calls to the content
  // stay paired.
  if (FColContenu < 0) {
    DessinerCoche(e, ARect);
    return;
  }
  // Set before the content is asked for its options, so GetOptionsCellule already sees whether the
  // cell is shown as selected.
  options.FEstSelectionne = AState.Contient(TOrvikDrawState::gdSelected) &&
                            !FListeSelec->AOption(TypeOptionListeSelec::cSelecSansColorierSelection);
  // Starts as this column and may become the first column of a merged run once AjusterRectFusion
  // has run. From there on the content is asked about c, while FColContenu still tells which
  // column is being drawn.
  int32_t c = FColContenu;
  contenu->DebutDessinCellule(c, e);
  // The destructor calls FinDessinCellule on every way out, an exception included. It runs after
  // ApresDessinCellule, which therefore still belongs to the drawing of this cell.
  const struct TFinDessin {
    TContenuSelec* Contenu;
    ~TFinDessin() { Contenu->FinDessinCellule(); }
  } finDessin{contenu};
  bool dessiner = true;
  TRect cellule = ARect;
  // On the creation row the content is not asked for options and nothing is merged, so the
  // standard options and dessiner = true stand.
  if (!FListeSelec->EstLigneCreation(e)) {
    // The grid's state and the list must both allow editing. The value is set before
    // GetOptionsCellule, which receives the record and can still change it.
    options.EstEditable = !AState.Contient(TOrvikDrawState::gdNotEditable) && FListeSelec->EstCelluleEditable(c, e);
    dessiner = contenu->GetOptionsCellule(FListeSelec, c, e, options);
    // A merged cell paints its whole run with the first column's content.
    FListeSelec->AjusterRectFusion(e, cellule, c, options, false);
  }
  auto optionsImage = TypeOptionsAffichageImageCellule::Create();
  TQLPngImage* image = contenu->GetImageCellule(FListeSelec, c, e, optionsImage);
  String texte;
  TypeInfoChar glyphe;
  auto optionsGlyphe = TypeOptionsAffichageImageCellule::Create();
  THtmlDocument* document = nullptr;
  const bool export_ = grille->EstEnExport();
  // A picture is enough to have the cell drawn even when GetOptionsCellule answered false. For the
  // text, take column 4 merged into column 3: c is 3 and FColContenu 4, so an export leaves the
  // text of column 4 empty while the screen still draws it. A text reserved for exports is fetched
  // only during one.
  if (dessiner || image) {
    // An export writes a merged text once, in its own column.
    if ((!optionsImage.TextePourExportCSVUniquement || export_) && (!export_ || c == FColContenu))
      texte = contenu->GetTexteCellule(FListeSelec, c, e);
    // Without the list option the document stays null and DessinerContenu draws the HTML from the
    // text itself.
    if (options.FAfficherEnHtml && FListeSelec->AOption(TypeOptionListeSelec::cSelecAvecDocumentHtml))
      document = contenu->GetDocumentHtml(FListeSelec, c, e);
    glyphe = contenu->GetInfoCharCellule(FListeSelec, c, e, optionsGlyphe);
  }
  TRect r = cellule;
  // The whole cell is filled first because the buttons narrow r and the later drawing covers only
  // what remains; the strip behind the buttons would otherwise keep old pixels.
  if (!options.FBoutonsCellule.empty()) {
    grille->FillStdCell(r, options.GetState());
    DessinerBoutonsCellule(options.FBoutonsCellule, r, ACol, ARow);
  }
  if (dessiner || image) {
    // Filled before r shrinks, for the same reason: the margins lie outside the rectangle the
    // content is drawn in.
    if (options.Indentation > 0 || options.MargeGauche > 0 || options.MargeDroite > 0) {
      grille->FillStdCell(r, options.GetState());
      // A line of level n under a total row of level n starts where that
      // row's label does, past its arrow.
      if (options.Indentation > 0) {
        // For Indentation 2, niveau(2) describes level 2 of 3 and niveau(1) level 1 of 2; the left
        // edge moves by the group indentation of the first less the level indentation of the
        // second.
        const auto niveau = [](int32_t ANiveau) {
          return TypeInfoCumul::CreateLevel(false, ANiveau, ANiveau + 1, TypeDessinCumul::dcLigne);
        };
        r.Left += grille->GetIndentationCumul(niveau(options.Indentation)) - grille->IndentationNiveau(niveau(1), false);
      }
      r.Left += options.MargeGauche;
      r.Right -= options.MargeDroite;
    }
    if (image) {
      // A left-aligned picture is kept off the cell's edge by a narrow band, which is painted here
      // because r then starts to the right of it.
      if (optionsImage.HAlign == taLeftJustify) {
        TRect bande = r;
        bande.Right = bande.Left + ValeurAuDPI(2);
        grille->FillStdCell(bande, options.GetState());
        r.Left = bande.Right;
      }
      // The room a picture takes beside the text, for the column's widest-width computation: a
      // picture 16 wide gives 24 where ValeurAuDPI leaves 8 unchanged.
      FMargeLargeurMaxCol = image->Width() + ValeurAuDPI(8);
    }
    DessinerContenu(options, optionsImage, texte, image, glyphe, optionsGlyphe, r, ACol, ARow, document);
  }
  // Called even when nothing was drawn, with the full merged rectangle rather than the narrowed
  // one.
  contenu->ApresDessinCellule(FListeSelec, c, e, options, grille->GetCanvasDessin(), cellule);
}

// ARect is both input and result: each placed button cuts its room off, and the caller draws the
// text in what is left.
void TInfoColonneListeSelec::DessinerBoutonsCellule(const std::vector<TypeBoutonCellule>& ABoutons, TRect& ARect,
                                                    int32_t ACol, int32_t ARow) {
  TQuorlinListe* grille = FListeSelec->Grille();
  for (const TypeBoutonCellule& b : ABoutons) {
    // Action, parameter and popup buttons are the column title's own.
    switch (b.GenreBouton) {
      // These three kinds are declared to the column title and take no room from ARect.
      case TypeGenreBoutonCellule::GB_Action: DeclarerBtnTitreAction(b.InfoChar, b.Hint, b.OnClick, b.Nom); continue;
      case TypeGenreBoutonCellule::GB_Parametre: DeclarerBtnTitreParametre(b.Hint, b.OnClick); continue;
      case TypeGenreBoutonCellule::GB_Popup:
        DeclarerBtnTitrePopup(dynamic_cast<TQLPopupMenu*>(b.PopupMenu), b.Hint, b.OnClick);
        continue;
      default: break;
    }
    // One widget per cell and button.
    const String nom = b.Nom + u" " + IntToStr(ACol) + u" " + IntToStr(ARow);
    // The name joins button, column and row: "Ouvrir" at column 2, row 5 is looked up as "Ouvrir 2
    // 5". A widget found this way only has its hint refreshed; picture and click handler remain
    // those it was created with. An export creates no widget.
    TDrawButton* bouton = grille->ChercherBouton(nom);
    if (bouton) {
      bouton->Hint = b.Hint;
    } else if (!grille->EstEnExport()) {
      TRef<IDrawControlManager> gestion = grille->GestionControles();
      // Copied so that the lambda does not refer to b: the widget outlives the options record,
      // which ends with the drawing call.
      const auto clic = b.OnClick;
      IDrawControlManager::TClic surClic = [clic](TObjet* S) {
        if (clic) clic(S);
      };
      // A glyph wins over the three dots, and the five-state image is what remains when neither is
      // set.
      if (b.QuorFont != 0)
        bouton = gestion->CreerBoutonGlyphe(nom, b.QuorFont, b.Hint, surClic, 0, 0, TypeDrawCtrlKind::dckInnerCells);
      else if (b.Btn3Pts)
        bouton = gestion->CreerBoutonMenu(nom, b.Hint, surClic, TypeDrawCtrlKind::dckInnerCells);
      else
        bouton = gestion->CreerBoutonImage(nom, b.Image5Etats, b.Hint, surClic, TypeDrawCtrlKind::dckInnerCells);
    }
    // A button must be narrower than the room left: one of 20 in a rectangle of 20 is skipped.
    // Being skipped it takes no room, and the following buttons are still tried.
    if (!bouton || bouton->LargeurPreferee() >= ARect.Width()) continue;
    const bool aGauche = b.Pos == TPicTextPosition::ptpLeftPicCenterTxt;
    const bool aDroite = b.Pos == TPicTextPosition::ptpRightPicCenterTxt;
    TRect zone = ARect;
    if (aGauche) zone.Left += ValeurAuDPI(2);
    if (aDroite) zone.Right -= ValeurAuDPI(2);
    const TRect place = grille->PlacerControle(bouton, zone, aGauche ? taLeftJustify : aDroite ? taRightJustify : taCenter,
                                               false, taVerticalCenter, true);
    // Moves the edge on the button's side, so the next button and the text start beyond it. With
    // room from 0 to 100 and a left button ending at 22, 22 to 100 remains.
    if (aGauche || b.Pos == TPicTextPosition::ptpCenterPicRightTxt)
      ARect.Left = place.Right;
    else
      ARect.Right = place.Left;
  }
}

// A zone exists to show a hint over a picture or glyph, so an empty hint makes none; negative
// coordinates, which name no cell, make none either.
void TInfoColonneListeSelec::DessinerZoneClic(const TRect& ARect, const String& AHint, int32_t ACol, int32_t ARow) {
  if (AHint.empty() || ACol < 0 || ARow < 0) return;
  TQuorlinListe* grille = FListeSelec->Grille();
  const String nom = IntToStr(ACol) + u" " + IntToStr(ARow);
  // A reference into the map: operator[] adds a null entry for a new cell, and the assignments
  // below store the zone there for the next drawing. If creation gives null, the entry stays null
  // and the next drawing tries again.
  TTransparentZoneClick*& zone = FListeSelec->FZonesClic[{ACol, ARow}];
  // A zone the grid dropped meanwhile is made again.
  if (zone && grille->ChercherControle(nom, TTransparentZoneClick::Classe()) != zone) zone = nullptr;
  if (!zone) zone = grille->GestionControles()->CreerZoneClic(nom, AHint, nullptr, TypeDrawCtrlKind::dckInnerCells);
  if (!zone) return;
  zone->Hint = AHint;
  zone->Visible = true;
  zone->PlacerZoneRect(ARect);
}

void TInfoColonneListeSelec::DessinerCelluleOverlay(int32_t ACol, int32_t ARow, TRect& ARect, TCanvas* ACanvasOverlay,
                                                    bool ASurLigneCreation, bool& ARefresh) {
  (void)ACol;
  if (TContenuSelec* contenu = FListeSelec->Contenu())
    contenu->DessinerOverlay(FListeSelec, FColContenu, FListeSelec->GetElement(ARow), ARect, ACanvasOverlay,
                             ASurLigneCreation, ARefresh);
}

// ---------------------------------------------------------------------------
// Group rows

bool TInfoColonneListeSelec::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                                                 TypeInfosCell& ASpecialiserCell) {
  // Describes a group row to the grid instead of painting it: the results go back through
  // AInfosCumul and ASpecialiserCell. False is returned only when the list has no content.
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu) return false;
  int32_t e = -1;
  contenu->GetElementCumul(int32_t(ANumero), e);
  auto options = TypeOptionsAffichageCellule::Create(FListeSelec->Grille(), e, false);
  // A level of 0 keeps the standard look. The caller's data is copied in afterwards, so its
  // unfolded flag and maximum level replace whatever InitCumul computed.
  if (AInfosCumul.FLevel > 0) options.InitCumul(AInfosCumul.FLevel, false);
  options.InfosCumul = AInfosCumul;
  options.SpecialiserCell = ASpecialiserCell;
  if (FListeSelec->AOption(TypeOptionListeSelec::cSelecCentrer)) options.HAlign = taCenter;
  if (FListeSelec->AvecCheck()) {
    // Column 0 stays the checks': the row is drawn by the columns.
    if (options.InfosCumul.DessinCumul == TypeDessinCumul::dcLigne)
      options.InfosCumul.DessinCumul = TypeDessinCumul::dcLigneCustom;
    else if (options.InfosCumul.DessinCumul == TypeDessinCumul::dcCellule)
      options.InfosCumul.DessinCumul = TypeDessinCumul::dcCustom;
    // Grid column 1 carries the label, since column 0 holds the checks. AInfosCumul is written
    // back at once because the check column returns just below, before the later copy.
    options.InfosCumul.CustomColIndex = 1;
    AInfosCumul = options.InfosCumul;
  }
  if (FColContenu < 0) {
    AInfosCumul.OptionsCumul.Inclure(TypeOptionCumul::ocEditable);
    return true;
  }
  // A first answer from the list, which the content may overrule in GetOptionsCellule; the flag is
  // read again after that call.
  options.EstEditable = FListeSelec->EstCelluleEditable(FColContenu, e);
  contenu->GetOptionsCellule(FListeSelec, FColContenu, e, options);
  AInfosCumul = options.InfosCumul;
  if (options.EstEditable) AInfosCumul.OptionsCumul.Inclure(TypeOptionCumul::ocEditable);
  // A content that clears FusionLigneEntiere wants its columns drawn separately, so the row goes
  // over to custom drawing.
  if (AInfosCumul.DessinCumul == TypeDessinCumul::dcLigne && !options.FusionLigneEntiere)
    AInfosCumul.DessinCumul = TypeDessinCumul::dcLigneCustom;
  ASpecialiserCell = options.SpecialiserCell;
  const String texte = contenu->GetTexteCellule(FListeSelec, FColContenu, e);
  auto optionsGlyphe = TypeOptionsAffichageImageCellule::Create();
  const TypeInfoChar glyphe = contenu->GetInfoCharCellule(FListeSelec, FColContenu, e, optionsGlyphe);
  // Custom rows need no text here: DessinerCumulPersonnalise draws them through DessinerCellule,
  // which asks the content for it again.
  if (AInfosCumul.DessinCumul != TypeDessinCumul::dcLigneCustom && AInfosCumul.DessinCumul != TypeDessinCumul::dcCustom) {
    AInfosCumul.Texte = texte;
    // A glyph comes before HTML, and HTML before plain text. With a glyph the text still goes out
    // in AInfosCumul.Texte.
    if (glyphe.Initialized()) {
      ASpecialiserCell.Initialize();
      ASpecialiserCell.SetSingleElementInfo(TElementInfo::CreateQuorFont(glyphe, taVerticalCenter));
      ASpecialiserCell.FDrawCell = TypeDrawCell::dwQuorFont;
    } else if (options.FAfficherEnHtml) {
      ASpecialiserCell.CreateStd(texte, options.HAlign, String());
      ASpecialiserCell.FDrawCell = TypeDrawCell::dwHtml;
    } else {
      ASpecialiserCell.CreateStd(texte, options.HAlign, String());
    }
    ASpecialiserCell.SetFontStyle(options.FontStyles);
  }
  return true;
}

// Finds the group's element, corrects the left edge, then reuses DessinerCellule, so a group cell
// gets the same options, buttons and pictures as any other.
void TInfoColonneListeSelec::DessinerCumulPersonnalise(uint32_t ANumero, TRect& ACellRect, TRect& ALineRect,
                                                       TListOrvikDrawState AState, TypeInfoCumul& AInfosCumul) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu) return;
  int32_t e = -1;
  contenu->GetElementCumul(int32_t(ANumero), e);
  if (FColContenu < 0) {
    DessinerCoche(e, ACellRect);
    return;
  }
  const int32_t premiere = FListeSelec->GetNombreColonnesVisibles() > 0 ? FListeSelec->GetRangsColonnesVisibles()[0] : -1;
  // The column carrying the label: the one named by CustomColIndex, turned into a content column,
  // or else the first visible one, or -1 when no column is visible.
  const int32_t colonnePerso = AInfosCumul.CustomColIndex >= 0
                                   ? FListeSelec->GetColonneContenu(AInfosCumul.CustomColIndex)
                                   : premiere;
  // For a label the left edge becomes the line's: with ALineRect.Left at 10, a cell starting at
  // 120 gives min 10 then max 10, and one starting at 4 gives min 4 then max 10. The right edge
  // stays the cell's.
  TRect r = ACellRect;
  // The row's label starts at the line's left: a row drawn whole, or the
  // column carrying the group's label.
  if (AInfosCumul.DessinCumul == TypeDessinCumul::dcLigneCustom || FColContenu == colonnePerso)
    r.Left = std::max(ALineRect.Left, std::min(r.Left, ALineRect.Left));
  // DessinerCellule expects grid coordinates and turns the row back into the element, hence the
  // conversion here.
  const int32_t ligne = FListeSelec->GetLigneGrille(e);
  DessinerCellule(FListeSelec->GetColonneGrille(FColContenu), ligne, r, AState);
}

// ---------------------------------------------------------------------------
// Total rows

void TInfoColonneListeSelec::DessinerFixedBottomRow(int32_t ACol, int32_t ARow, TRect& ACellRect,
                                                    TListOrvikDrawState AState) {
  (void)AState;
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu) return;
  auto options = TypeOptionsAffichageCellule::Create(FListeSelec->Grille(), ARow, false);
  // Done before GetTexteTotal, which receives the options, so the content can still change the
  // total look or add buttons. That is why the buttons are tested only after the text has been
  // read.
  options.InitTotal(TypeTotalStyle::tsDarkTotal);
  auto optionsImage = TypeOptionsAffichageImageCellule::Create();
  TQLPngImage* image = contenu->GetImageTotal(FListeSelec, FColContenu, ARow, optionsImage);
  const String texte = contenu->GetTexteTotal(FListeSelec, FColContenu, ARow, options);
  TRect r = ACellRect;
  if (!options.FBoutonsCellule.empty()) {
    FListeSelec->Grille()->FillStdCell(r, options.GetState());
    // Total rows are numbered after the grid's own rows so that their widget names do not clash:
    // with 50 rows, total row 0 uses row number 50.
    DessinerBoutonsCellule(options.FBoutonsCellule, r, ACol, FListeSelec->Grille()->RowCount() + ARow);
  }
  DessinerContenu(options, optionsImage, texte, image, {}, optionsImage, r);
  contenu->ApresDessinTotal(FListeSelec, FColContenu, ARow, options, FListeSelec->Grille()->GetCanvasDessin(),
                            ACellRect);
}

// Fills a cell description for the grid and paints nothing itself. It returns true in every case;
// without content, or with a negative index, the cell is an empty text.
bool TInfoColonneListeSelec::GetFixedBottomTitleInfosCell(int32_t AIndex, TListOrvikDrawState AState,
                                                          TypeInfosCell& AInfosCell) {
  (void)AState;
  TContenuSelec* contenu = FListeSelec->Contenu();
  AInfosCell.Initialize();
  if (!contenu || AIndex < 0) {
    AInfosCell.CreateStd(String(), taLeftJustify, String());
    return true;
  }
  // The caption is the content column's just left of the first total one.
  const int32_t c = FListeSelec->GetColonneContenu(FListeSelec->GetColonneFixeTotal() - 1);
  // Built without InitTotal, so the caption stays a standard cell unless the content itself asks
  // for the total look in the calls below.
  auto options = TypeOptionsAffichageCellule::Create(FListeSelec->Grille(), AIndex, false);
  options.HAlign = taRightJustify;
  auto optionsImage = TypeOptionsAffichageImageCellule::Create();
  TQLPngImage* image = contenu->GetImageTotal(FListeSelec, c, AIndex, optionsImage);
  const String texte = contenu->GetTexteTotal(FListeSelec, c, AIndex, options);
  // Two cases are described: a fixed or standard cell, and a total without picture. Otherwise the
  // description stays as Initialize left it.
  if (options.FFixedCell || options.FTypeCellule == TypeAffichageCellule::caa_Standard) {
    AInfosCell.CreateStd(texte, options.HAlign, String());
    AInfosCell.FVAlign = options.VAlign;
    AInfosCell.SetFontColor(options.FontColor);
  } else if (options.FTypeCellule == TypeAffichageCellule::caa_Total && !image) {
    AInfosCell.CreateStd(texte, taLeftJustify, String());
    AInfosCell.AppliquerLookTotal(options.FTotalStyle);
    // The alignments are set after AppliquerLookTotal so that the content's choice has the last
    // word over the look.
    AInfosCell.FTxtHAlign = options.HAlign;
    AInfosCell.FVAlign = options.VAlign;
  }
  return true;
}

void TInfoColonneListeSelec::DoubleClickFixedBottomRow(int32_t ACol, int32_t ARow) {
  (void)ACol;
  if (TContenuSelec* contenu = FListeSelec->Contenu()) contenu->SurDoubleClicTotal(FListeSelec, FColContenu, ARow);
}

String TInfoColonneListeSelec::HintFixedBottomRow(int32_t ARow) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  return contenu ? contenu->GetHintTotal(FListeSelec, FColContenu, ARow) : String();
}

// The common painter of ordinary, group and total cells. It decides in a fixed order: export,
// glyph, fixed cell, then cell type; an earlier case may end the drawing.
void TInfoColonneListeSelec::DessinerContenu(const TypeOptionsAffichageCellule& AOptions,
                                             const TypeOptionsAffichageImageCellule& AImage, const String& ATexte,
                                             const TQLPngImage* APicture, const TypeInfoChar& AGlyphe,
                                             const TypeOptionsAffichageImageCellule& AOptionsGlyphe,
                                             const TRect& ARect, int32_t ACol, int32_t ARow,
                                             THtmlDocument* ADocument) {
  TQuorlinListe* grille = FListeSelec->Grille();
  const TListOrvikDrawState etat = AOptions.GetState();
  TRect sortie;
  // An export writes the text of a cell with a picture or a glyph, and
  // notes them for a print.
  if (grille->EstEnExport() && (APicture || AGlyphe.Initialized())) {
    // Written as a plain cell whatever its type, and the return comes before the click zones,
    // which serve the screen only.
    grille->DrawStdCell(sortie, ARect, ATexte, etat, AOptions.HAlign, AOptions.FontStyles, AOptions.FontColor,
                        AOptions.BrushStyle, AOptions.VAlign);
    grille->NoterImageExport(APicture, AGlyphe);
    return;
  }
  TRect r = ARect;
  // The glyph takes its side and the text what is left: in a cell from 0 to 100, a left glyph
  // ending at 20 leaves 20 to 100. A centred glyph stands alone, without the text.
  if (AGlyphe.Initialized()) {
    grille->DrawQuorFontType(sortie, r, AGlyphe, etat, AOptionsGlyphe.HAlign, AOptionsGlyphe.VAlign, clNone);
    DessinerZoneClic(sortie, AOptionsGlyphe.Hint, ACol, ARow);
    if (AOptionsGlyphe.HAlign == taCenter) return;
    if (AOptionsGlyphe.HAlign == taLeftJustify)
      r.Left = sortie.Right;
    else
      r.Right = sortie.Left;
  }
  // A fixed cell ignores its type and its picture; the text alone is drawn, in the fixed look.
  if (AOptions.FFixedCell) {
    grille->DrawFixedCell(sortie, r, ATexte, etat, AOptions.HAlign, AOptions.FontStyles, AOptions.FontColor,
                          AOptions.BrushStyle, AOptions.VAlign);
    return;
  }
  TQuorlinListe::TypeRectsImageTexte rects;
  switch (AOptions.FTypeCellule) {
  // The prepared document comes first, then HTML text, then the picture, then plain text. A text
  // of one single space skips the HTML branch, so a cell with such a text can still show its
  // picture.
  case TypeAffichageCellule::caa_Standard:
    if (ADocument) {
      // The pressed zone shows only in the selected cell of its document.
      THtmlContent* zone = FListeSelec->FZoneHtmlActive;
      if (!zone || zone->Document() != ADocument || !AOptions.FEstSelectionne) zone = nullptr;
      grille->DrawStdHTMLCache(sortie, r, ADocument, etat, zone, AOptions.BrushStyle == bsClear);
    } else if (AOptions.FAfficherEnHtml && ATexte != u" ")
      grille->DrawStdHTML(sortie, r, ATexte, etat, AOptions.BrushStyle == bsClear);
    else if (APicture) {
      grille->DrawPicCell(rects, r, APicture, etat, AImage.HAlign, AImage.VAlign, ATexte, AOptions.HAlign,
                          AOptions.FontStyles, AOptions.FontColor, AOptions.BrushStyle);
      DessinerZoneClic(rects.RectImage, AImage.Hint, ACol, ARow);
    }
    else
      grille->DrawStdCell(sortie, r, ATexte, etat, AOptions.HAlign, AOptions.FontStyles, AOptions.FontColor,
                          AOptions.BrushStyle, AOptions.VAlign);
    break;
  case TypeAffichageCellule::caa_Shade:
    if (APicture)
      grille->DrawPicShadeCell(rects, r, APicture, AImage.HAlign, AImage.VAlign, etat, ATexte, AOptions.HAlign,
                               AOptions.FontStyles);
    else
      grille->DrawShadeCell(sortie, r, ATexte, etat, AOptions.HAlign, AOptions.FontStyles);
    break;
  // The picture is not used for totals, nor for group rows below: only the standard and shaded
  // types draw it.
  case TypeAffichageCellule::caa_Total:
    if (AOptions.EstEditable)
      grille->DrawEditableTotalCell(sortie, r, ATexte, etat, AOptions.HAlign, AOptions.FTotalStyle,
                                    AOptions.FontStyles, AOptions.FontColor);
    else
      grille->DrawTotalCell(sortie, r, ATexte, etat, AOptions.HAlign, AOptions.FTotalStyle, AOptions.FontStyles,
                            AOptions.FontColor, AOptions.VAlign);
    break;
  case TypeAffichageCellule::caa_Deactivated:
    grille->DrawDeactivatedCell(r);
    break;
  case TypeAffichageCellule::caa_Couleur: {
    // The swatch: framed black, 2 pixels inside the cell.
    grille->FillStdCell(r, etat);
    TCanvas* canvas = grille->GetCanvasDessin();
    // In a cell of 100 by 20 with a margin of 2, the rectangle runs from 2,2 to 98,18. The text is
    // not drawn for this type.
    const int32_t marge = ValeurAuDPI(2);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetColor(AOptions.FCouleur);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Rectangle(r.Left + marge, r.Top + marge, r.Right - marge, r.Bottom - marge);
    break;
  }
  // The levels come from InfosCumul, so a content that turns a cell into a group row must go
  // through InitCumul or set them itself.
  case TypeAffichageCellule::caa_Cumul:
    if (AOptions.EstEditable)
      grille->DrawEditableCumul(sortie, r, ATexte, etat, AOptions.HAlign, AOptions.InfosCumul.FLevel,
                                AOptions.InfosCumul.FLevelMax, AOptions.FontStyles);
    else
      grille->DrawStdCumul(sortie, r, ATexte, etat, AOptions.InfosCumul.FLevel, AOptions.InfosCumul.FLevelMax,
                           AOptions.HAlign, AOptions.FontStyles, AOptions.FontColor);
    break;
  default:
    break;
  }
}

void TInfoColonneListeSelec::DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect,
                                                  TListOrvikDrawState AState) {
  (void)AState;
  TContenuSelec* contenu = FListeSelec->Contenu();
  TQuorlinListe* grille = FListeSelec->Grille();
  if (!contenu) return;
  const int32_t e = FListeSelec->GetElement(ARow);
  if (FColContenu < 0) {
    DessinerCoche(e, ARect);
    return;
  }
  // The same shift as for the checks: title rows reach the content under the same numbers whether
  // or not the list has a creation row.
  const TypeLigneTitre t = e + (FListeSelec->AOption(TypeOptionListeSelec::cSelecAvecLigneNouveau) ? 1 : 0);
  auto options = TypeOptionsAffichageTitre::Create();
  // Handed to GetImageTitre, which can turn it off to have the picture drawn without titles. It
  // affects the picture case only.
  bool avecTexte = true;
  TQLPngImage* image = contenu->GetImageTitre(FListeSelec, FColContenu, t, avecTexte);
  TRect sortie;
  // GetOptionsTitre must stay the left operand: tested after image, it would be skipped whenever
  // there is a picture, and its buttons and check would be lost.
  if (contenu->GetOptionsTitre(FListeSelec, t, FColContenu, options) || image) {
    const String titreLong = contenu->GetTitreColonne(FListeSelec, FColContenu, t);
    const String titreCourt = contenu->GetTitreCourtColonne(FListeSelec, FColContenu, t);
    const TypeInfoChar glyphe = contenu->GetInfoCharTitre(FListeSelec, FColContenu, t);
    TQuorlinListe::TypeRectsImageTexte rects;
    TRect r = ARect;
    if (!options.FBoutonsCellule.empty()) {
      // The buttons on the title's background, the title beside them.
      TRect fond;
      // An empty title drawn over the whole cell gives the background. The buttons then narrow r,
      // and the title goes into the remainder.
      grille->DrawTitleExt(fond, r, String(), clNone, taLeftJustify, taVerticalCenter, true, clNone, clNone, {});
      DessinerBoutonsCellule(options.FBoutonsCellule, r, ACol, ARow);
    }
    // One form only is drawn, the first that applies: glyph, picture, check, then text. A check
    // asked for by the options therefore gives way to a glyph or a picture.
    if (glyphe.Initialized())
      grille->DrawQuorFontTitle(rects, r, glyphe, TPicTextPosition::ptpLeftPicCenterTxt, titreLong, titreCourt);
    else if (image)
      grille->DrawPicTitle(rects, r, image, TPicTextPosition::ptpLeftPicCenterTxt, avecTexte ? titreLong : String(),
                           avecTexte ? titreCourt : String());
    else if (options.FAfficherCoche)
      grille->DrawStdCocheTitle(r, options.FEtatCocheSelec);
    else
      grille->DrawTitle(sortie, r, titreLong, titreCourt, true, clNone, clNone, clNone, {});
  }
  // Runs even when no title was drawn, and with the full rectangle rather than the one narrowed by
  // the buttons.
  FListeSelec->ApresDessinTitre(t, FColContenu, grille->GetCanvasDessin(), ARect);
}

void TInfoColonneListeSelec::DessinerCelluleCreation(int32_t ACol, int32_t ARow, const TRect& ARect,
                                                     TListOrvikDrawState AState) {
  (void)ACol;
  (void)ARow;
  (void)AState;
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu) return;
  if (FColContenu < 0) {
    DessinerCoche(-1, ARect);
    return;
  }
  // A typed value on top of its cell, unless the content places its cells'
  // texts otherwise: asked for the creation row (element -1), it then has
  // the values typed there stand as the other rows' texts do.
  auto options = TypeOptionsAffichageCellule::Create(FListeSelec->Grille(), -1, false);
  // Only VAlign is taken from the options: horizontal alignment, style, colour and brush are
  // passed as fixed values below. The answer is ignored too, so a content returning false here
  // still has its text drawn.
  contenu->GetOptionsCellule(FListeSelec, FColContenu, -1, options);
  TRect sortie;
  FListeSelec->Grille()->DrawStdCell(sortie, ARect, contenu->GetTexteCellule(FListeSelec, FColContenu, -1), {},
                                     taLeftJustify, {}, clNone, bsSolid, options.VAlign);
}

// Runs the edit of one cell and tells the grid whether to go on to another. Both reference
// arguments are results, and the key survives only when editing goes on.
void TInfoColonneListeSelec::AppliquerProcedureEdition(int32_t ACol, int32_t ARow,
                                                       TypeToucheDeValidation& AToucheFinale,
                                                       bool& AContinuerEdition) {
  // Cleared before anything that can raise, so an edit that fails early also drops the final key
  // in the catch block.
  AContinuerEdition = false;
  const TRect r = FListeSelec->Grille()->CellRect(ACol, ARow);
  int32_t e = FListeSelec->GetElement(ARow);
  try {
    if (FListeSelec->EstLigneCreation(e)) {
      const bool b = FListeSelec->ValiderCreation(FColContenu, r, false);
      const TypeListe<int32_t>& sequence = FListeSelec->FSaisieEnchainee;
      // With the chained columns 2, 4, 5, validating column 4 goes on, and validating column 5
      // stops unless cSelecItererCreation starts another line. An empty sequence has no last
      // column, so a successful validation goes on.
      const bool derniere = sequence.Nombre() > 0 && sequence[sequence.Nombre() - 1] == FColContenu;
      AContinuerEdition = b && (FListeSelec->AOption(TypeOptionListeSelec::cSelecItererCreation) || !derniere);
    } else {
      int32_t ancien;
      // EditerCelluleElement may move e, and the loop follows it. From element 7: 8 ends the loop
      // and lets the grid go on, 7 ends it and stops, while 9 or 5 means a jump, so that element
      // is edited in turn.
      do {
        ancien = e;
        const bool c = FListeSelec->EditerCelluleElement(e, FColContenu, r, false);
        AContinuerEdition = c && e == ancien + 1;
        // After a jump forward the new element is selected and the list refreshed before its own
        // edit begins.
        if (e > ancien + 1) {
          FListeSelec->AjouterASelection({e}, {});
          FListeSelec->SignalerChangementSelection(true, true);
          FListeSelec->Actualiser(true);
        }
      } while (e > ancien + 1 || e < ancien);
      // The edited text may need another height.
      FListeSelec->AdapterHauteurLigne(e, false, true);
      // While the grid is still in an edit, a validating double click is allowed only if editing
      // stops here and the list colours its selection.
      if (FListeSelec->Grille()->EditionEnCours)
        FListeSelec->FValidationDoubleClicAutorisee =
            !AContinuerEdition && !FListeSelec->AOption(TypeOptionListeSelec::cSelecSansColorierSelection);
      FListeSelec->SignalerChangementSelection(true, true);
    }
  } catch (...) {
    // The same rule as on the normal way out, needed here because the rethrow skips it. If the
    // edit had already decided to go on and a later step raised, the key is kept.
    if (!AContinuerEdition) AToucheFinale = tvAucune;
    throw;
  }
  if (!AContinuerEdition) AToucheFinale = tvAucune;
}

} // namespace Quorlin
