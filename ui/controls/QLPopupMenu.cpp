/*
 * Runs a popup menu from preparation to the click. Popup lets the owner fill the menu, puts a
 * search entry at the top of a long one, stores the point and shows the menu. Clicking that entry
 * gathers the candidates afresh, opens a modal search window at the stored point and clicks the
 * item chosen there. The tag KMarqueRecherche tells the insertion whether the entry is already in
 * place and keeps it out of the candidates. Painting depends on ElementDessine, whose answer makes
 * the cast in DessinerElement valid.
 */
#include "ui/controls/QLPopupMenu.h"

#include "platform/ihm/Screen.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "platform/xml/EchappementXml.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSmartSearch.h"

namespace Quorlin {

namespace {

// The content margins of a menu item at 96 dpi.
constexpr int32_t KMargeMenuGauche = 4, KMargeMenuDroite = 4, KMargeMenuHaut = 2, KMargeMenuBas = 2;

// The caption without its first accelerator mark.
String SansEsperluette(const String& ACaption) {
  String r = ACaption;
  if (size_t i = r.find(u'&'); i != String::npos) r.erase(i, 1);
  return r;
}

// ANombre is shared by the whole recursion, so the walk stops at every level once it reaches 16,
// one past the threshold; a larger menu costs no more. An item with children is never counted
// itself, even if it has a handler. Disabled items do count here, though Lister drops them.
void Compter(const TMenuItem* AParent, int32_t& ANombre) {
  for (int32_t i = 0; i < AParent->Count() && ANombre <= TQLPopupMenu::KSeuilRecherche; ++i) {
    const TMenuItem* item = AParent->Items(i);
    if (!item->Visible()) continue;
    if (item->Count() > 0)
      Compter(item, ANombre);
    else if (item->OnClick)
      ++ANombre;
  }
}

// AChemin carries the captions of the parents: "&Open" under "&File" becomes "File > Open". A
// hidden or disabled parent drops its whole sub-menu, since the walk does not enter it.
void Lister(const TMenuItem* AParent, const String& AChemin, std::vector<TCandidatMenu>& ACandidats) {
  for (int32_t i = 0; i < AParent->Count(); ++i) {
    TMenuItem* item = AParent->Items(i);
    if (!item->Visible() || !item->Enabled() || item->EstSeparateur()) continue;
    String texte = AChemin + SansEsperluette(item->Caption());
    if (item->Count() > 0)
      Lister(item, texte + u" > ", ACandidats);
    else if (item->Tag() != TQLPopupMenu::KMarqueRecherche && item->OnClick)
      ACandidats.push_back({texte, item});
  }
}

// Each row is appended before its children are walked, so the table reads in menu order. Hiding is
// inherited: a visible item under a hidden parent is red too, and red takes precedence over the
// grey of a disabled item.
void Decrire(const TMenuItem* AParent, int32_t AProfondeur, bool AAncetreInvisible, String& ALignes) {
  for (int32_t i = 0; i < AParent->Count(); ++i) {
    const TMenuItem* item = AParent->Items(i);
    const bool invisible = AAncetreInvisible || !item->Visible();
    String a = Format(u"padding-left: %dpx;", {AProfondeur * 20});
    if (!item->OnClick && item->Count() == 0) a += u"text-align: center; font-weight: bold;";
    if (invisible)
      a += u"color: red;";
    else if (!item->Enabled())
      a += u"color: gray;";
    // An empty ALignes marks the very first row of the table, at any depth, the only one to get a
    // top border.
    if (ALignes.empty()) a += u"border-top: 1px;";
    String b = u"border-color: gray; padding-left: 5px; padding-right: 5px;";
    // The bottom border closes a group: it goes under the last sibling and under an item whose
    // children follow. Other rows have side borders only.
    b += (i == AParent->Count() - 1 || item->Count() > 0) ? u"border-width: 0 1 1 1px;" : u"border-width: 0 1 0 1px;";
    const String contenu =
        item->EstSeparateur() ? String(u"-----------------") : EchapperXml(SansEsperluette(item->Caption()));
    String cellules = Format(u"<td style=\"%s\"><div style=\"%s\">%s</div></td>", {a, b, contenu});
    if (!item->TexteRaccourci().empty()) cellules += Format(u"<td>%s</td>", {item->TexteRaccourci()});
    ALignes += Format(u"<tr>%s</tr>", {cellules});
    Decrire(item, AProfondeur + 1, invisible, ALignes);
  }
}

} // namespace

TQLPopupMenu::TQLPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}

TQLPopupMenu::~TQLPopupMenu() = default;

// The position -1 calls no Insert: the item then stays where its creation under Items() put it.
// TexteInitial keeps the creation caption even if the caption is changed later.
TDrawMenuItem* TQLPopupMenu::AjouterElement(const String& ACaption, TNotifyEvent AOnClick, int32_t APosition) {
  auto* item = Nouveau<TDrawMenuItem>(Items());
  item->SetCaption(ACaption);
  item->SetTexteInitial(ACaption);
  item->OnClick = std::move(AOnClick);
  if (APosition != -1) Items()->Insert(APosition, item);
  return item;
}

TDrawMenuItem* TQLPopupMenu::AjouterElementAvecImage(const String& ACaption, const TypeInfoChar& AInfoChar,
                                                     TNotifyEvent AOnClick, int32_t APosition) {
  TDrawMenuItem* item = AjouterElement(ACaption, std::move(AOnClick), APosition);
  item->SetInfoChar(AInfoChar);
  // Without this flag ElementDessine answers false and the pictogram would not be painted by
  // DessinerElement.
  item->SetDessineParLeMenu(true);
  return item;
}

int32_t TQLPopupMenu::CompterCliquables(const TMenuItem* AParent) {
  int32_t n = 0;
  Compter(AParent, n);
  return n;
}

std::vector<TCandidatMenu> TQLPopupMenu::Candidats(const TMenuItem* AParent) {
  std::vector<TCandidatMenu> r;
  Lister(AParent, String(), r);
  return r;
}

// Needs at least one item, because Items(0) is read at once; Popup returns earlier on an empty
// menu. Calling it again is harmless while the search entry is still first.
void TQLPopupMenu::PreparerEntreeRecherche() {
  TMenuItem* racine = Items();
  if (racine->Items(0)->Tag() != KMarqueRecherche) {
    TDrawMenuItem* entree = AjouterElementAvecImage(
        Res(QLPopupMenu_RS_SearchItem), TypeInfoChar::CreateBasic(C_icon_search, 0, TypeQuorFontState::efsNormal,
                                                                  TypeQuorFontRatio::rNormal),
        [this](TObjet* S) { DoMnuSearchPopupItem(S); }, 0);
    entree->SetTag(KMarqueRecherche);
    entree->SetStylePolice(TFontStyles{fsItalic});
    entree->SetAcceleratorManuel(true);
    auto* separateur = Nouveau<TMenuItem>(racine);
    separateur->SetCaption(u"-");
    racine->Insert(1, separateur);
    FEntreeRecherche = entree;
  }
  // An older entry pushed down by the owner's own rebuilding goes, with
  // the line under it.
  for (int32_t i = 2; i < racine->Count(); ++i) {
    TMenuItem* ancienne = racine->Items(i);
    if (ancienne->Tag() != KMarqueRecherche) continue;
    // The neighbour is fetched before the old entry is freed, because the indexes shift
    // afterwards. If the owner put three items above the old entry, the new entry and its line
    // move it from 3 to 5; items 5 and 6 then go, the second only if it is a separator.
    TMenuItem* suivant = i + 1 < racine->Count() ? racine->Items(i + 1) : nullptr;
    ancienne->Free();
    if (suivant && suivant->EstSeparateur()) suivant->Free();
    break;
  }
}

namespace {

// Sub-menus nest as a list inside their parent's element. Captions keep their accelerator mark,
// which is escaped with the rest of the text.
String DescriptionItems(const TMenuItem* AParent) {
  String html = u"<ul>";
  for (int32_t i = 0; i < AParent->Count(); ++i) {
    const TMenuItem* m = AParent->Items(i);
    if (m->Tag() == TQLPopupMenu::KMarqueRecherche) continue;
    html += m->Visible() ? String(u"<li>") : String(u"<li style=\"color: gray;\">");
    html += EchapperXml(StringView(m->Caption()));
    if (!m->TexteRaccourci().empty()) html += u" (" + EchapperXml(StringView(m->TexteRaccourci())) + u")";
    if (!m->Visible()) html += u" [invisible]";
    if (!m->Enabled()) html += u" [désactivé]";
    if (m->Checked()) html += u" [coché]";
    if (m->Count() > 0) html += DescriptionItems(m);
    html += u"</li>";
  }
  return html + u"</ul>";
}

} // namespace

String TQLPopupMenu::DecrireMenu(const TPopupMenu* AMenu) {
  return AMenu && AMenu->Items() ? DescriptionItems(AMenu->Items()) : String();
}

// The owner's handler runs before the empty test, so a menu filled on demand still shows. A menu
// left empty returns without any closing notice.
void TQLPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OnInitBeforePopup) OnInitBeforePopup(this);
  if (Items()->Count() == 0) return;
  // Fifteen clickable entries get no search entry; the sixteenth brings it.
  if (CompterCliquables(Items()) > KSeuilRecherche) PreparerEntreeRecherche();
  FPointPopup = {X, Y};
  // The closing notice comes when the menu's window closes.
  try {
    TPopupMenu::Popup(X, Y);
  } catch (...) {
    // If showing fails, the closing notice is sent from here, then the exception goes on to the
    // caller.
    DoPopupClosed();
    throw;
  }
}

void TQLPopupMenu::DoPopupClosed() {
  if (OnPopupClosed) OnPopupClosed(this);
}

// The candidates are read at the moment of the click, so they reflect the items' current
// visibility and state. The click comes after ChercherDansMenu has returned and its window has
// been freed.
void TQLPopupMenu::DoMnuSearchPopupItem(TObjet*) {
  if (TMenuItem* choisi = ChercherDansMenu(Candidats(Items()), FPointPopup)) choisi->Click();
}

TMenuItem* TQLPopupMenu::ChercherDansMenu(const std::vector<TCandidatMenu>& ACandidats, TPoint APoint) {
  // The item is kept by a weak reference: it may go while the window shows.
  TPointeurFaible<TMenuItem> choisi;
  TQLSkinForm* forme = TQLSkinForm::CreerSansRessource(Application ? Application->MainForm() : nullptr, String(), 1);
  // Frees the window on every way out, exceptions included. It is declared after choisi, so the
  // window goes first, while the reference its handler holds is still valid. The return expression
  // is evaluated before the release.
  struct TLiberation {
    TQLSkinForm* F;
    ~TLiberation() { F->Free(); }
  } liberation{forme};
  forme->SetSansBordure(true);
  forme->Constraints().SetMinHeight(0);
  forme->SetBordureDessinee(true);
  forme->SetTabStop(false);
  forme->SetPositionEcran(APoint);
  forme->SetShowCaptionHAlign(taLeftJustify);
  forme->SetShowCaptionVAlign(taAlignTop);
  forme->SetShowCaption(Res(QLPopupMenu_RS_FindMenuItem));
  forme->SetShowCaptionFormat(TypePCaptionFormat::pcfMainInformation);
  forme->Padding().SetBounds(6, 6, 6, 6);

  auto* panneau = Nouveau<TQLSkinPanel>(forme);
  panneau->SetParent(forme);
  auto* champ = Nouveau<TQLSmartSearch>(forme);
  champ->SetParent(panneau);
  champ->SetRemplirListe(true);
  champ->SetMaxResults(10);
  champ->SetMinSearchLength(1);
  champ->SetTexteFiligrane(Res(QLPopupMenu_RS_Validate));
  champ->SetAlwaysShowButton(false);
  champ->DebutMiseAJour();
  for (const TCandidatMenu& c : ACandidats) champ->Ajouter(c.Texte, c.Element);
  champ->FinMiseAJour();
  // A selection without a menu item behind it closes the window as a cancel.
  champ->OnItemSelected = [&choisi, forme, champ](TObjet*) {
    auto* item = dynamic_cast<TMenuItem*>(champ->SelectedObject());
    forme->MasquerEnFondu();
    choisi = item;
    forme->SetModalResult(item ? mrOk : mrCancel);
  };
  // Read before alClient hands the field's size over to its panel. A field 24 high gives a client
  // area 480 wide and, with the padding of 6, 60 high: one field height for the caption, one for
  // the field.
  const int32_t hauteur = champ->Height();
  champ->SetAlign(alClient);
  champ->SetTabOrder(0);
  champ->SetTabStop(true);
  panneau->SetHeight(hauteur);
  panneau->SetAlign(alBottom);
  forme->SetClientWidth(hauteur * 20);
  forme->SetClientHeight(hauteur * 2 + forme->Padding().Top() + forme->Padding().Bottom());

  auto* fermer = Nouveau<TQLFlatBoutonImage>(forme);
  fermer->SetParent(forme);
  const int32_t taille = ValeurPourDPI(14, forme->CurrentPPI());
  fermer->SetGlyphe(TypeInfoChar::CreateBasic(C_icon_fermeture_widget, 0, TypeQuorFontState::efsNormal,
                                              TypeQuorFontRatio::rNormal));
  fermer->SetDrawButtonFace(false);
  fermer->SetBounds(forme->ClientWidth() - taille - forme->Padding().Left(), forme->Padding().Top(), taille, taille);
  fermer->BringToFront();
  fermer->OnClick = [forme](TObjet*) { forme->SetModalResult(mrCancel); };

  forme->ShowModal();
  // Even after mrOk the answer is nil if the chosen item was destroyed in the meantime.
  return forme->ModalResult() == mrOk ? choisi.Get() : nullptr;
}

// The type test here is what allows the unchecked cast in DessinerElement; loosening it would
// break that cast.
bool TQLPopupMenu::ElementDessine(const TMenuItem* AItem) const {
  const auto* item = dynamic_cast<const TDrawMenuItem*>(AItem);
  return FOwnerDraw && item && item->DessineParLeMenu();
}

// Pictogram, caption and key combination over the item's background.
void TQLPopupMenu::DessinerElement(TCanvas& ACanvas, TMenuItem* AItem, const TRect& ARect, bool ASelectionne) {
  const auto* item = static_cast<const TDrawMenuItem*>(AItem);
  const bool grise = !item->Enabled();
  // The menu's own font, as the system draws the other items.
  ACanvas.Font()->SetStyle({});
  ACanvas.Font()->SetColor(grise ? clGrayText : clBlack);
  // A disabled item still shows the selection, in a slightly lighter blue.
  const TColor fond = !ASelectionne ? GetCouleurFondMenu() : grise ? RGB(149, 203, 251) : RGB(145, 200, 247);
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(fond);
  ACanvas.FillRect(ARect);
  // The content margins of a menu item of the system's theme.
  const int32_t dpi = Screen ? Screen->PixelsPerInch() : 96;
  const int32_t gauche = ValeurPourDPI(KMargeMenuGauche, dpi), droite = ValeurPourDPI(KMargeMenuDroite, dpi);
  const int32_t haut = ValeurPourDPI(KMargeMenuHaut, dpi), bas = ValeurPourDPI(KMargeMenuBas, dpi);
  const int32_t w = ARect.Height() - haut + bas;
  if (item->InfoChar().Initialized()) {
    ACanvas.Brush()->SetStyle(bsClear);
    DessinerInfoChar(ACanvas, Rect(ARect.Left + gauche, ARect.Top + haut, ARect.Left + gauche + w + droite, ARect.Bottom - bas),
                     item->InfoChar(), taLeftJustify, taVerticalCenter, fond);
    // Only items with a pictogram take their own style; the others stay plain. It is set after the
    // pictogram is drawn and applies to both the shortcut and the caption.
    ACanvas.Font()->SetStyle(item->StylePolice());
  }
  TRect texte = ARect;
  // The pictogram's column is reserved even when there is none, so captions line up. At 96 dpi a
  // row 22 high starts its text 30 pixels in: 4 + 22 + 4.
  texte.Left += gauche + w + droite;
  if (!item->TexteRaccourci().empty()) {
    TRect raccourci = texte;
    raccourci.Right -= droite + gauche;
    DessinerTexteAjuste(ACanvas, raccourci, item->TexteRaccourci(), taRightJustify, TypeOptionsTexte{otUneLigne},
                        clNone);
    // At 96 dpi a shortcut 40 wide takes 64 pixels from the caption: its width, 8 for the right
    // margin and a gap of 16.
    texte.Right -= ACanvas.TextWidth(item->TexteRaccourci()) + 3 * (droite + gauche);
  }
  DessinerTexteAjuste(ACanvas, texte, item->Caption(), taLeftJustify, TypeOptionsTexte{otUneLigne, otAvecPrefixe},
                      clNone);
}

// The size follows the main form's resolution, then the screen's, then 96 dpi when neither exists.
TBitmap* TQLPopupMenu::BitmapPourInfoChar(const TypeInfoChar& AInfoChar) {
  TCustomForm* principale = Application ? Application->MainForm() : nullptr;
  const int32_t cote =
      GetSystemMetricsForDpi(SM_CYMENUCHECK, principale ? principale->CurrentPPI() : (Screen ? Screen->PixelsPerInch() : 96));
  auto* b = new TBitmap();
  b->SetSize(cote, cote);
  TCanvas* c = b->Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(GetCouleurFondMenu());
  c->FillRect(Rect(0, 0, cote, cote));
  DessinerInfoChar(*c, Rect(0, 0, cote, cote), AInfoChar, taCenter, taVerticalCenter, GetCouleurFondMenu());
  return b;
}

// A null menu and one without items both give an empty string rather than an empty table. Unlike
// DecrireMenu, this keeps the search entry.
String TQLPopupMenu::DecrireEnHtml(const TPopupMenu* AMenu) {
  String lignes;
  if (AMenu) Decrire(AMenu->Items(), 0, false, lignes);
  if (lignes.empty()) return String();
  return u"<table cellpadding=\"0\">" + lignes + u"</table>";
}

} // namespace Quorlin
