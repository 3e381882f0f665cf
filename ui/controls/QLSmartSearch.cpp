/*
 * Runs the search field and its pop-up list as a pair that talks mostly through deferred calls. A
 * text change restarts a timer; when it fires, ExecuterRecherche lets the owner refill the
 * candidates, has the form rank them and fill its rows, then reports the results. A row selection
 * is queued by PosterSelection, set in the list box by MessageSelectionListe and passed to the
 * edit by MessageSelectionChangee, which places the window again and, in auto-complete, applies
 * the row at once; otherwise the row is applied when the list closes. Owner handlers run in the
 * middle of these paths and may destroy the controls, hence the weak pointers.
 */
#include "ui/controls/QLSmartSearch.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"

#include <algorithm>

namespace Quorlin {

// The highlight behind the matched characters.
constexpr TColor KCouleurMotTrouve = TColor(0xE6D8AD);  // RGB(173, 216, 230)

// The list box of the drop-down: its rows drawn, its mouse told to the form.
class TListeSmartSearch : public TQLListBox {
  QL_CLASSE(TListeSmartSearch, TQLListBox)
public:
  TListeSmartSearch(TQLListBoxForm* AForme) : TQLListBox(AForme), FForme(AForme) {}

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    // Set before the inherited handling: if that moves the focus out of the edit, the check posted
    // by DoExit finds ClicDansListe true and leaves the list open for the click to finish.
    FForme->ListeMouseDown();
    TQLListBox::MouseDown(AButton, AShift, X, Y);
  }
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override {
    TQLListBox::MouseMove(AShift, X, Y);
    FForme->ListeMouseMove(X, Y);
  }
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override {
    // The inherited handling may run code that frees this list box, and FForme is read through it
    // afterwards.
    TPointeurFaible<TListeSmartSearch> vivant(this);
    TQLListBox::MouseUp(AButton, AShift, X, Y);
    if (vivant) FForme->ListeMouseUp(AButton);
  }

protected:
  void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) override {
    FForme->DessinerLigne(*Canvas(), AIndex, ARect, AEtat);
  }

private:
  TQLListBoxForm* FForme;
};

// ---------------------------------------------------------------------------
// TQLListBoxForm

TQLListBoxForm::TQLListBoxForm(TQLSmartSearch* AEdit) : TQLSkinPanel(AEdit), FEdit(AEdit) {
  SetVisible(false);
  InitialiserPoliceGras(Font(), clGrayText);
  Font()->SetStyle(TFontStyles{fsBold, fsItalic});
  SetColor(GetCouleurFond());
  SetBevelOuter(bvNone);

  auto* liste = new TListeSmartSearch(this);
  liste->SetName(u"ListBox");
  liste->SetParent(this);
  liste->SetAlign(alClient);
  // Owner drawing sends the rows through DrawItem to DessinerLigne; their fixed height is set by
  // Positionner.
  liste->SetStyle(lbOwnerDrawFixed);
  InitialiserPoliceGras(liste->Font(), clWindowText);
  FListBox = liste;

  FPreview = new TQLSkinPanel(this);
  FPreview->SetName(u"Preview");
  FPreview->SetCaption(String());
  FPreview->SetParentColor(true);
  FPreview->SetVisible(false);
  FPreview->SetParent(this);
}

TQLListBoxForm::~TQLListBoxForm() = default;

void TQLListBoxForm::CreateWnd() {
  TQLSkinPanel::CreateWnd();
  // The callback keeps a weak pointer, so a call arriving after the form is gone does nothing.
  TPointeurFaible<TQLListBoxForm> moi(this);
  // A modal form over the edit, or the application in the background,
  // closes the list without choosing.
  RendreSurgissanteSansActivation(this, FEdit, [moi] {
    if (TQLListBoxForm* f = moi.Get(); f && f->Visible()) f->FEdit->FermerListe(false);
  });
}

void TQLListBoxForm::Paint() {
  // The frame is drawn after the inherited painting so that it stays on top, in the strip that the
  // padding set by Positionner keeps free of the list box.
  TQLSkinPanel::Paint();
  TCanvas& c = *Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurBordure());
  c.FrameRect(Rect(0, 0, Width(), Height()));
}

int32_t TQLListBoxForm::HauteurLigne() const { return ValeurPourDPI(FEdit->DropDownItemHeight(), FEdit->CurrentPPI()); }

// Results, rows and row objects are emptied together because ObjetLigne and MasqueLigne match them
// by row index. Visibility is left as it is.
void TQLListBoxForm::ViderResultats() {
  FResultats.clear();
  FListBox->SetItems({});
  FObjetsLignes.clear();
}

TObjet* TQLListBoxForm::ObjetLigne(int32_t ALigne) const {
  // The special rows -1 (none) and KLigneTexteVide (-2) also end up as nullptr here.
  return ALigne >= 0 && ALigne < int32_t(FObjetsLignes.size()) ? FObjetsLignes[size_t(ALigne)] : nullptr;
}

void TQLListBoxForm::Rechercher(const String& AText) {
  // In this mode the owner has done the filtering: the text is neither trimmed nor measured, and
  // the candidates become rows in their own order, without ranking or a MaxResults limit.
  if (FEdit->SearchDepth() == sdCustom) {
    FTexteRecherche = AText;
    std::vector<String> lignes;
    FObjetsLignes.clear();
    for (const auto& c : FRecherche.LireCandidats()) {
      lignes.push_back(c.Texte);
      FObjetsLignes.push_back(c.Objet);
    }
    FListBox->SetItems(std::move(lignes));
    AfficherOuMasquer();
    return;
  }
  const String texte = Trim(AText);
  // The length is measured after trimming: with MinSearchLength at 2, " a " counts as 1 and is not
  // searched.
  if (texte.empty() || int32_t(texte.size()) < FEdit->MinSearchLength()) {
    // Nothing searched: no results of an earlier text reported for this one.
    FResultats.clear();
    if (texte.empty() && FListBox->Count() > 0) {
      // The posted message runs once the rows are gone, so AppliquerSelection finds no row, clears
      // the selected string and object and raises OnItemSelected. The test on Count keeps a
      // further search on an empty text from announcing it again.
      PosterSelection(KLigneTexteVide, true);
      FListBox->SetItems({});
      FObjetsLignes.clear();
    }
    Masquer();
    return;
  }
  FTexteRecherche = texte;
  FRecherche.Classer(texte, FEdit->SearchDepth(), FEdit->MaxResults(), FResultats);
  if (FEdit->RemplirListe()) {
    bool egales = true;
    // FResultats may hold more entries than the n rows shown. Row i has to stay FResultats[i],
    // since MasqueLigne takes its highlight from there.
    const int32_t n = TRechercheSmartSearch::LignesAffichees(FResultats, FEdit->MaxResults(), texte, egales);
    std::vector<String> lignes;
    FObjetsLignes.clear();
    for (int32_t i = 0; i < n; ++i) {
      lignes.push_back(FResultats[size_t(i)].FString);
      FObjetsLignes.push_back(FResultats[size_t(i)].FObject);
    }
    FListBox->SetItems(std::move(lignes));
  } else {
    // The owner shows the results its own way: no rows of an earlier text.
    FListBox->SetItems({});
    FObjetsLignes.clear();
  }
  AfficherOuMasquer();
}

void TQLListBoxForm::AfficherOuMasquer() {
  // Without a drop-down the window is neither shown nor hidden here; the rows and results are up
  // to date all the same.
  if (!FEdit->AcceptDropDown()) return;
  if (FListBox->Count() == 0) Masquer();
  else Afficher();
}

void TQLListBoxForm::Afficher() {
  FPreview->SetVisible(false);
  FListBox->SetShowHint(FEdit->ShowHint());
  // The list is placed a first time with the row current now; the selection posted below calls
  // Positionner again through MessageSelectionChangee, with the preview of the new row.
  Positionner();
  if (FEdit->AutoComplete()) {
    PosterSelection(-1, true);
    return;
  }
  // A row equal to the text, whatever its case, is preferred; otherwise the first one. With rows
  // "Paris" and "Parma", typing "parma" selects row 1, typing "par" row 0.
  int32_t ligne = 0;
  const auto& lignes = FListBox->Items();
  for (size_t i = 0; i < lignes.size(); ++i)
    if (SameText(lignes[i], FEdit->Text())) {
      ligne = int32_t(i);
      break;
    }
  PosterSelection(ligne, true);
}

void TQLListBoxForm::Masquer() {
  // Read before hiding, because SetVisible(false) would make the focus test below fail.
  const bool visible = Visible();
  if (HandleAllocated()) ShowWindow(this, SW_HIDE);
  SetVisible(false);
  FPreview->SetVisible(false);
  // Back to the edit only from the list: a focus that went elsewhere stays.
  if (visible && (FListBox->Focused() || Focused())) FEdit->FocaliserSaisieSiPossible();
  // Being posted, this is handled after the caller has finished, including the Valider that
  // FermerListe may run next.
  if (FEdit->AutoComplete()) PosterSelection(-1, true);
}

void TQLListBoxForm::Positionner() {
  const int32_t dpi = FEdit->CurrentPPI();
  const int32_t h = HauteurLigne();
  const int32_t m = ValeurPourDPI(2, dpi);
  const TPoint origine = FEdit->ClientToScreen({0, 0});
  int32_t x = origine.X - 2;
  // One pixel up, so that the top border of the list overlaps the bottom edge of the field.
  int32_t y = origine.Y + FEdit->Height() - 1;
  const int32_t lignes = FListBox->Count();
  // m is the total padding in each direction, split below into m / 2 and m - m / 2 so that an odd
  // value loses nothing: 3 gives 1 on the left and top, 2 on the right and bottom.
  int32_t hauteur = lignes * h + m;
  int32_t largeur = FEdit->Width();
  FListBox->SetItemHeight(h);
  // The thin border of the window around the list.
  Padding().SetBounds(m / 2, m / 2, m - m / 2, m - m / 2);
  if (FEdit->AutosizeListWidth()) {
    TCanvas& c = *FListBox->Canvas();
    c.SetFont(*FListBox->Font());
    for (const String& s : FListBox->Items()) largeur = std::max(largeur, c.TextWidth(s) + 2 * m);
  }
  // A ranked search fills at most MaxResults rows; a custom one shows every candidate and can
  // exceed it.
  if (lignes > FEdit->MaxResults()) largeur += GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI());

  if (FPreviewer) {
    FPreview->SetVisible(true);
    if (FListBox->ItemIndex() >= 0) {
      // The handler receives the list height as a starting value and may change it through the
      // reference. As selection changes come back to Positionner, this is also how the owner
      // learns which row to preview.
      int32_t hauteurApercu = hauteur;
      const int32_t i = FListBox->ItemIndex();
      if (FEdit->OnDropDownChange)
        FEdit->OnDropDownChange(FEdit, FListBox->Items()[size_t(i)], ObjetLigne(i), FPreviewer, hauteurApercu);
      hauteurApercu += m;
      if (FPreview->AlignWithMargins()) hauteurApercu += FPreview->Margins().Top() + FPreview->Margins().Bottom();
      // A preview not aligned to the right lies left of the list, so the window moves left by its
      // width and the rows stay under the field: with the field at 500 and a preview of 200, x
      // becomes 299.
      if (FPreview->Align() != alRight) x = origine.X - FPreview->Width() - 1;
      largeur += FPreview->Width();
      hauteur = std::max(hauteurApercu, hauteur);
    }
  }

  const TRect edit = Rect(origine.X, origine.Y, origine.X + FEdit->Width(), origine.Y + FEdit->Height());
  const TRect ecran = Screen ? Screen->WorkAreaRectDe(edit) : Rect(0, 0, 1 << 20, 1 << 20);
  // The height is first cut to the larger of the spaces above and below, then the list flips above
  // if it does not fit below. With a work area from 0 to 1000, a field at 700 and 30 high, y is
  // 729: a list of 400 keeps its height, passes 1000 and is moved to 300.
  hauteur = std::min(hauteur, std::max(origine.Y - ecran.Top, ecran.Bottom - y));
  if (y + hauteur > ecran.Bottom) y = origine.Y - hauteur;
  if (x + largeur > ecran.Right) x = ecran.Right - largeur;

  const TRect voulu = Rect(x, y, x + largeur, y + hauteur);
  HandleNeeded();
  // Nothing is moved when the bounds are unchanged, as selection changes pass here repeatedly.
  // SW_SHOWNOACTIVATE leaves the activation, and so the typing, where it was.
  if (voulu != BoundsRect() || !Visible()) {
    SetBounds(voulu.Left, voulu.Top, voulu.Width(), voulu.Height());
    ShowWindow(this, SW_SHOWNOACTIVATE);
  }
  SetVisible(true);
}

// Selection is deferred so that it happens after the current key, mouse or search handling; the
// weak pointer drops it if the form has been destroyed meanwhile.
void TQLListBoxForm::PosterSelection(int32_t ALigne, bool AClavier) {
  TPointeurFaible<TQLListBoxForm> moi(this);
  TBoucle::DuThread().Poster([moi, ALigne, AClavier] {
    if (TQLListBoxForm* f = moi.Get()) f->MessageSelectionListe(AClavier ? 1 : 0, ALigne);
  });
}

void TQLListBoxForm::MessageSelectionListe(int32_t AWParam, int32_t ALigne) {
  // A row already current is ignored, so moving the mouse within one row does not place the window
  // or ask for the preview again. KLigneTexteVide has to pass: it is an announcement, not a row.
  if (ALigne == FListBox->ItemIndex() && ALigne != KLigneTexteVide) return;
  if (ALigne != KLigneTexteVide) FListBox->SetItemIndex(ALigne);
  FEdit->MessageSelectionChangee(AWParam, ALigne);
}

void TQLListBoxForm::ListeMouseDown() { ClicDansListe = true; }

void TQLListBoxForm::ListeMouseMove(int32_t X, int32_t Y) {
  // Hovering selects a row only if hints or a preview depend on it. Outside the rows the current
  // selection is kept.
  if (!FListBox->ShowHint() && !FPreviewer) return;
  const int32_t ligne = FListBox->ItemAtPos({X, Y});
  if (ligne >= 0) PosterSelection(ligne, false);
}

void TQLListBoxForm::ListeMouseUp(TMouseButton AButton) {
  if (AButton != mbLeft) return;
  TPointeurFaible<TQLListBoxForm> vivant(this);
  // Called directly rather than posted: hovering may already have made this row current without
  // applying it, and MessageSelectionListe would then drop it as unchanged.
  if (FEdit->AutoComplete()) FEdit->MessageSelectionChangee(1, FListBox->ItemIndex());
  // OnItemSelected may have run just above and destroyed the edit with its form, so FEdit is read
  // only if the form survives.
  if (vivant) FEdit->FermerListe(true);
}

void TQLListBoxForm::DessinerLigne(TCanvas& ACanvas, int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
  const bool selectionnee = AEtat.Contient(odSelected);
  const TColor fond = selectionnee ? GetCouleurSurlignage() : GetCouleurFondFenetre();
  ACanvas.SetFont(*FListBox->Font());
  ACanvas.Font()->SetColor(selectionnee ? GetCouleurTexteSurligne() : GetCouleurTexte(true));
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(fond);
  ACanvas.FillRect(ARect);

  const String& texte = FListBox->Items()[size_t(AIndex)];
  const int32_t m = ValeurPourDPI(2, FEdit->CurrentPPI());
  const int32_t hauteur = ARect.Height();
  int32_t x = ARect.Left + m;
  TGraphic* image = nullptr;
  TypeInfoChar glyphe;
  bool parDefaut = true;
  // The background is painted and the font set before the handler runs. It may draw the row itself
  // and clear parDefaut, or just supply an image or a glyph; the image wins if both are given.
  if (FEdit->OnDropDownDrawItem)
    FEdit->OnDropDownDrawItem(FEdit, &ACanvas, AIndex, texte, ObjetLigne(AIndex), ARect, AEtat, image, glyphe,
                              parDefaut);
  if (!parDefaut) return;
  // The picture takes a square as wide as the row is high: with a height of 16, m = 2 and a left
  // edge of 0, it spans 2 to 18 and the text starts at 20.
  const TRect carre = Rect(x, ARect.Top, x + hauteur, ARect.Bottom);
  if (image) {
    DessinerImageAlignee(ACanvas, carre, image, taCenter, taVerticalCenter);
    x += hauteur + m;
  } else if (glyphe.FCodeChar != 0 || !glyphe.FQuorString.empty()) {
    DessinerInfoChar(ACanvas, carre, glyphe, taCenter, taVerticalCenter, fond);
    x += hauteur + m;
  }
  // Centred on the height of "0" rather than of the row's own text, so that the rows share one
  // vertical position.
  const int32_t y = ARect.Top + (hauteur - ACanvas.TextHeight(u"0")) / 2;
  if (!FEdit->HighLightWords() || selectionnee) {
    ACanvas.TextOut(x, y, texte);
    return;
  }

  const std::vector<int32_t> masque = MasqueLigne(AIndex);
  int32_t cx = x;
  // The backgrounds are painted character by character, then the text is written in one go over
  // them. The mask is sized on the normalised text, hence the test on its size.
  for (size_t k = 0; k < texte.size(); ++k) {
    const int32_t l = ACanvas.TextWidth(StringView(texte).substr(k, 1));
    ACanvas.Brush()->SetColor(k < masque.size() && masque[k] ? KCouleurMotTrouve : fond);
    ACanvas.FillRect(Rect(cx, ARect.Top, cx + l, ARect.Bottom));
    cx += l;
  }
  // A solid brush would make TextOut paint over the highlights.
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.TextOut(x, y, texte);
  ACanvas.Brush()->SetStyle(bsSolid);
}

std::vector<int32_t> TQLListBoxForm::MasqueLigne(int32_t AIndex) const {
  // The mask of the ranking fits only rows filled from FResultats; in sdCustom the rows come
  // straight from the candidates.
  if (AIndex >= 0 && AIndex < int32_t(FResultats.size()) && FEdit->SearchDepth() != sdCustom)
    return FResultats[size_t(AIndex)].FWordMask;
  // A row not ranked (the candidates shown unfiltered): every occurrence
  // of every word.
  const String ligne = NormaliserPourRecherche(FListBox->Items()[size_t(AIndex)]);
  std::vector<int32_t> masque(ligne.size(), 0);
  for (const String& mot : MotsRecherche(NormaliserPourRecherche(FTexteRecherche))) {
    if (mot.empty()) continue;
    // Moving on by one character also finds overlapping occurrences: "ANA" in "BANANA" is found at
    // 1 and 3, marking characters 1 to 5.
    for (size_t p = ligne.find(mot); p != String::npos; p = ligne.find(mot, p + 1))
      std::fill(masque.begin() + ptrdiff_t(p), masque.begin() + ptrdiff_t(p + mot.size()), 1);
  }
  return masque;
}

// ---------------------------------------------------------------------------
// TQLSmartSearch

TQLSmartSearch::TQLSmartSearch(TComponent* AOwner) : THerite(AOwner) {
  // Methods of the edit use FListBoxForm without testing it, so it has to exist from construction
  // on.
  FListBoxForm = new TQLListBoxForm(this);
  AppliquerBouton();
}

TQLSmartSearch::~TQLSmartSearch() {
  if (FTimerRecherche && HandleAllocated()) KillTimer(IdTimerRecherche);
  if (FListBoxForm) FListBoxForm->Free();
  FListBoxForm = nullptr;
}

// A call made just to read also drops the cache, and the next ranking normalises every candidate
// again.
std::vector<TCandidatRecherche>& TQLSmartSearch::Items() { return FListBoxForm->Recherche().Candidats(); }

void TQLSmartSearch::SetDropDownItemHeight(int32_t A) { FDropDownItemHeight = std::max(16, A); }

void TQLSmartSearch::SetAutosizeListWidth(bool A) {
  FAutosizeListWidth = A;
  if (!A) FAjoutAutorise = false;
}

void TQLSmartSearch::SetShowResetButton(bool A) {
  FShowResetButton = A;
  AppliquerBouton();
}

void TQLSmartSearch::SetAlwaysShowButton(bool A) {
  FAlwaysShowButton = A;
  AppliquerBouton();
}

void TQLSmartSearch::AppliquerBouton() {
  // The edit's default glyph colour (clNone: the enabled text colour).
  if (FShowResetButton) SetBoutonQuorFont(String(1, char16_t(C_icon_fermeture_widget)), clNone);
  else SupprimerBouton();
}

bool TQLSmartSearch::BoutonVisible() const { return FShowResetButton && (FAlwaysShowButton || !Text().empty()); }

void TQLSmartSearch::DoButtonDown() {
  if (!TexteFiligrane().empty()) SetSelStart(0);
  SetText(String());
  // With the last searched text emptied too, the search scheduled by this change stops at the
  // first test of ExecuterRecherche, unless AutoComplete is on. The empty result is therefore
  // reported from here.
  FTexteDerniereRecherche.clear();
  FermerListe(false);
  if (OnSearchDone) {
    FListBoxForm->ViderResultats();
    OnSearchDone(this, String(), FListBoxForm->Resultats());
  }
}

bool TQLSmartSearch::ListeVisible() const { return FListBoxForm->Visible(); }

void TQLSmartSearch::SetTexteSansRecherche(const String& AText) {
  // Change returns at once while this flag is set, so neither the inherited change handling nor
  // the search timer starts.
  FChangementProgramme = true;
  SetText(AText);
  FChangementProgramme = false;
}

void TQLSmartSearch::Change() {
  if (FChangementProgramme) return;
  THerite::Change();
  Relancer();
}

void TQLSmartSearch::Relancer() {
  // The delay counts from the last change: keys at 0, 100 and 200 ms lead to a single search at
  // about 350 ms.
  if (FTimerRecherche) KillTimer(IdTimerRecherche);
  SetTimer(IdTimerRecherche, DelaiRechercheMs);
  FTimerRecherche = true;
  // The reset button may have to appear or vanish, as BoutonVisible depends on whether the text is
  // empty.
  Invalidate();
}

void TQLSmartSearch::Minuterie(uint32_t AId) {
  if (AId != IdTimerRecherche) {
    THerite::Minuterie(AId);
    return;
  }
  // The timer serves once. It is stopped and its flag cleared before the search, so that a handler
  // calling Relancer gets a new delay that is not cancelled on return.
  KillTimer(IdTimerRecherche);
  FTimerRecherche = false;
  ExecuterRecherche();
}

void TQLSmartSearch::ExecuterRecherche() {
  // Going from empty to empty needs no work; going from a text to empty continues, so that
  // Rechercher can clear the rows and the selection.
  if (Trim(FTexteDerniereRecherche).empty() && Trim(Text()).empty() && !FAutoComplete) return;
  TPointeurFaible<TQLSmartSearch> vivant(this);
  const int32_t caret = SelStart();
  FTexteDerniereRecherche = Text();
  const String texte = Text();
  // The owner can refill Items here, just before ranking. The search uses the copy in texte, even
  // if the handler changes the field.
  if (OnUpdateValueNeeded) OnUpdateValueNeeded(this, texte);
  if (!vivant) return;
  FListBoxForm->Rechercher(texte);
  SetSelStart(caret);
  if (OnSearchDone) OnSearchDone(this, texte, FListBoxForm->Resultats());
}

void TQLSmartSearch::FermerListe(bool AValider) {
  // With the list closed nothing is chosen, even if AValider is true.
  if (!FListBoxForm->Visible()) return;
  // Hidden before validating, so that OnItemSelected and the new text find the list closed and a
  // nested FermerListe returns at once.
  FListBoxForm->Masquer();
  FListBoxForm->ClicDansListe = false;
  if (AValider) Valider();
}

void TQLSmartSearch::Valider() {
  // In auto-complete the row was already applied on selection. Closing just adds a space, ready
  // for the next word.
  if (FAutoComplete) {
    FListBoxForm->ListBox()->SetItems({});
    if (!Text().empty()) {
      // An ordinary change: a new search follows.
      SetText(Text() + u" ");
      SetSelStart(int32_t(Text().size()));
    }
    return;
  }
  AppliquerSelection();
}

void TQLSmartSearch::AppliquerSelection() {
  TQLListBox* liste = FListBoxForm->ListBox();
  const int32_t i = liste->ItemIndex();
  if (i >= 0 && i < liste->Count()) {
    const String ligne = liste->Items()[size_t(i)];
    // Writing the row must not start a search, or the list would open again on the chosen text. In
    // auto-complete the field is left alone and SelectedString takes its text, while the object
    // still comes from the row.
    if (!FAutoComplete) SetTexteSansRecherche(ligne);
    FSelectedString = FAutoComplete ? Text() : ligne;
    FSelectedObject = FListBoxForm->ObjetLigne(i);
  } else {
    FSelectedString.clear();
    FSelectedObject = nullptr;
  }
  SetSelStart(int32_t(Text().size()));
  SetSelLength(0);
  // Also raised when no row is current, so handlers must accept an empty string and a nullptr
  // object.
  if (OnItemSelected) OnItemSelected(this);
}

void TQLSmartSearch::MessageSelectionChangee(int32_t AWParam, int32_t ALigne) {
  if (ALigne >= 0) {
    // The preview and its height depend on the row, so the window is placed again. Outside
    // auto-complete the row is merely highlighted until the list closes.
    FListBoxForm->Positionner();
    if (FAutoComplete && AWParam == 1) AppliquerSelection();
  } else if (ALigne == -1) {
    if (FAutoComplete && AWParam == 1) AppliquerSelection();
  } else if (ALigne == KLigneTexteVide) {
    int32_t hauteur = 0;
    if (OnDropDownChange) OnDropDownChange(this, String(), nullptr, nullptr, hauteur);
    AppliquerSelection();
  }
}

void TQLSmartSearch::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TQLListBox* liste = FListBoxForm->ListBox();
  const bool visible = ListeVisible();
  const int32_t index = liste->ItemIndex(), lignes = liste->Count();
  auto selectionner = [&](int32_t ALigne) {
    if (lignes > 0) FListBoxForm->PosterSelection(ALigne, true);
  };
  // These keys never reach the inherited handling (nor OnKeyDown); one not
  // eaten still goes on to the line.
  switch (AKey) {
    case VK_RETURN:
      // Enter is consumed even with the list closed, but chooses a row only when it is open.
      AKey = 0;
      if (visible) FermerListe(true);
      return;
    case VK_ESCAPE:
      if (!visible) return;
      AKey = 0;
      SetSelStart(int32_t(Text().size()));
      FermerListe(false);
      return;
    case VK_PRIOR:
      AKey = 0;
      // A page is MaxResults rows, held within the list: with 10 per page and 12 rows, page down
      // from row 3 goes to 11 and page up to 0.
      if (visible) selectionner(std::max(index - FMaxResults, 0));
      return;
    case VK_NEXT:
      AKey = 0;
      if (visible) selectionner(std::min(index + FMaxResults, lignes - 1));
      return;
    case VK_UP:
      AKey = 0;
      if (!visible) return;
      // Going up from the first row, or with none selected, closes the list without choosing.
      if (index <= 0) FermerListe(false);
      else selectionner(index - 1);
      return;
    case VK_DOWN:
      if (!FAcceptDropDown) return;
      AKey = 0;
      if (visible) selectionner(std::min(index + 1, lignes - 1));
      else if (lignes > 0) FListBoxForm->Afficher();
      return;
    default: break;
  }
  THerite::KeyDown(AKey, AShift);
}

void TQLSmartSearch::DoExit() {
  THerite::DoExit();
  // Posted because the next control may not have the focus yet; by the time the check runs, it can
  // tell whether the list box received it.
  PosterVerifierFocus();
}

void TQLSmartSearch::PosterVerifierFocus() {
  TPointeurFaible<TQLSmartSearch> moi(this);
  TBoucle::DuThread().Poster([moi] {
    if (TQLSmartSearch* e = moi.Get()) e->MessageVerifierFocus();
  });
}

void TQLSmartSearch::MessageVerifierFocus() {
  if (Focused() || FListBoxForm->ListBox()->Focused() || FListBoxForm->ClicDansListe) return;
  FermerListe(false);
}

void TQLSmartSearch::DoContextPopup(TPoint, bool& AHandled) {
  // No context menu on the field.
  AHandled = true;
}

void TQLSmartSearch::DebutMiseAJour() {}

// Rows on display keep their object pointers until a later search replaces them, so those objects
// must live that long.
void TQLSmartSearch::Vider() { Items().clear(); }

void TQLSmartSearch::FinMiseAJour() {}

// Duplicates are kept, and no search starts until Rafraichir is called.
void TQLSmartSearch::Ajouter(const String& ATexte, TObjet* AObjet) { Items().push_back({ATexte, AObjet}); }

} // namespace Quorlin
