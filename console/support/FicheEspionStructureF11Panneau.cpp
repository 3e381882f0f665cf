// The structure spy's property panel and its report of the current
// control: the fields that show and edit the control's layout, the table of
// its values and warnings, the efficiency of what it holds, its pictures and
// the debug sections it provides.
#include "console/support/FicheEspionStructureF11.h"

#include "application/MessageSimple.h"
#include "common/foundation/DiagnosticDeveloppeur.h"
#include "common/foundation/UtilitairesHote.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLFlowPanel.h"
#include "ui/base/QLFrame.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLColorDialog.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/DebugImagesControles.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace Quorlin {

namespace {

// Stands in for an empty name in the name and owner fields. In the edit field it is only a
// watermark, so it is never applied as a real name.
constexpr char16_t KSansNomPanneau[] = u"[PAS DE NOM]";

// Entries follow the order of TAlign: the combo's index is cast to TAlign in CBAlignChange, and
// the alignment is cast back to an index on refresh. Reordering one without the other would apply
// the wrong alignment.
const char16_t* const KNomsAlign[] = {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient",
                                      u"alCustom"};
// Indexed by TypeDebugGenerique, like FCBInfosDebug and CheckBoxDebugState; the three must keep
// the same order and the same six entries.
const char16_t* const KNomsDebug[] = {u"Erreur", u"Recommandation", u"InfoColonnes", u"Menu", u"Infos",
                                      u"SurAccederHint"};

// The efficiency of visible over all, "." for none, red below 30 %,
// orange below 50 %.
String TexteEfficience(int32_t AVisibles, int32_t AInvisibles) {
  // Nothing counted gives "." and keeps the division below from dividing by zero.
  if (AVisibles + AInvisibles <= 0) return u".";
  // The percentage is truncated, not rounded, and the thresholds test the truncated value. 1
  // visible and 3 hidden give 25, in red; 1 and 2 give 33, in orange; 1 and 1 give 50, without
  // colour.
  const int32_t p = int32_t(double(AVisibles) * 100 / double(AVisibles + AInvisibles));
  const String texte = IntToStr(p) + u"%";
  if (p < 30)
    return u"<span style=\"font-weight: bold; background-color: red; color: white;\">" + texte + u"</span>";
  if (p < 50)
    return u"<span style=\"font-weight: bold; background-color: orange; color: white;\">" + texte + u"</span>";
  return texte;
}

// A zero count leaves its cell empty, so the class rows show only the counts that matter.
String Compte(int32_t A) { return A < 1 ? String() : IntToStr(A); }

// Visible itself and through every parent (the property, not the screen).
bool VisibleParLesParents(const TControl* AControle) {
  // The walk starts at the control itself and climbs to the top, so a visible label on a hidden
  // panel counts as hidden.
  for (const TControl* c = AControle; c; c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

// The kinds for which automatic size is normal. RafraichirInfosControle tests them before the
// general TWinControl case, so they get no warning, and CBAutosizeClick uses the same test to
// choose what it may change.
bool AutoSizePropre(const TControl* AControle) {
  return dynamic_cast<const TQLLabel*>(AControle) || dynamic_cast<const TQLButton*>(AControle) ||
         dynamic_cast<const TQLCheckBox*>(AControle) || dynamic_cast<const TQLRadioButton*>(AControle) ||
         dynamic_cast<const TQLFlatBoutonImage*>(AControle);
}

} // namespace


// The classes of the controls AControle holds (itself excepted), in the
// order first met, with how many of each are visible.
String EfficienceHtml(TWinControl* AControle) {
  // Two counters for one class; each control met adds to exactly one of them.
  struct TypeInfoCtrl {
    int32_t NbVisibles = 0;
    int32_t NbInvisibles = 0;
  };
  // A vector rather than a map, to keep the classes in the order they are met; the price is a
  // linear search for each control.
  std::vector<std::pair<String, TypeInfoCtrl>> classes;
  // Held in a std::function so that the lambda can call itself by name; a plain auto lambda could
  // not.
  std::function<void(TWinControl*)> compter = [&](TWinControl* AParent) {
    for (int32_t i = 0; i < AParent->ControlCount(); ++i) {
      TControl* c = AParent->Controls(i);
      const String nom(c->ClassName());
      auto it = std::find_if(classes.begin(), classes.end(), [&](const auto& A) { return A.first == nom; });
      // insert returns the iterator of the new entry, so the line below works the same for a class
      // already known and for a new one.
      if (it == classes.end()) it = classes.insert(classes.end(), {nom, TypeInfoCtrl{}});
      // This is the last use of the iterator, and it must stay before the recursive call: that
      // call may insert into the vector and move its elements. Hidden ancestors above the
      // inspected control count too, so everything under a hidden form is invisible.
      ++(VisibleParLesParents(c) ? it->second.NbVisibles : it->second.NbInvisibles);
      // Hidden containers are entered as well; their content is what makes the efficiency drop.
      if (auto* f = dynamic_cast<TWinControl*>(c)) compter(f);
    }
  };
  // A null control, which is what the report passes for a control that is no TWinControl, ends as
  // an empty string through the test below.
  if (AControle) compter(AControle);
  if (classes.empty()) return String();
  String lignes;
  int32_t visibles = 0, invisibles = 0;
  for (const auto& [nom, info] : classes) {
    lignes += u"<tr><td style=\"text-align: left;\">" + EncoderTexteHtml(nom) + u"</td><td>" +
              Compte(info.NbVisibles) + u"</td><td>" + Compte(info.NbInvisibles) + u"</td><td>" +
              TexteEfficience(info.NbVisibles, info.NbInvisibles) + u"</td></tr>";
    visibles += info.NbVisibles;
    invisibles += info.NbInvisibles;
  }
  // The last row holds the number of classes, both totals and the overall efficiency. With two
  // visible labels, one hidden label and one visible button, the rows give 2, 1, 66% and 1, blank,
  // 100%, and the last row 2, 3, 1, 75%.
  return u"<table border=\"1\" style=\"text-align: center;\"><tr><th>CLASS</th><th>VISIBLE</th><th>INVISIBLE</th>"
         u"<th>EFFICACITE</th></tr>" +
         lignes +
         Format(u"<tr><th>%d</th><th>%d</th><th>%d</th><th>%s</th></tr></table>",
                {int32_t(classes.size()), visibles, invisibles, TexteEfficience(visibles, invisibles)});
}

// Builds the lower half of the form under AParent with this form as owner of the components. The
// small lambdas create one kind of field each; handlers that must not run during construction are
// attached after the first value is set.
void TFicheEspionStructureF11::CreerPanneau(TWinControl* AParent) {
  auto* bas = Nouveau<TQLSkinPanel>(this);
  bas->SetName(u"PanelBottom");
  bas->SetParent(AParent);
  bas->SetAlign(alBottom);
  bas->SetHeight(236);

  PanelTitreInfosDebug = Nouveau<TQLSkinPanel>(this);
  PanelTitreInfosDebug->SetName(u"PanelTitreInfosDebug");
  PanelTitreInfosDebug->SetParent(AParent);
  PanelTitreInfosDebug->SetAlign(alTop);
  PanelTitreInfosDebug->SetHeight(22);
  // Aligned to the client area, the report takes what the bottom panel and the bar of check boxes
  // leave.
  HTMLViewer = Nouveau<TQLHTMLViewer>(this);
  HTMLViewer->SetName(u"HTMLViewer");
  HTMLViewer->SetParent(AParent);
  HTMLViewer->SetAlign(alClient);

  // AClic may be null: OnClick is then left unset, for callers that give the box a handler needing
  // its sender or shared with other boxes.
  auto caseACocher = [this](TWinControl* AParent, const String& ANom, const String& ACaption, int32_t X, int32_t Y,
                            std::function<void()> AClic) {
    auto* c = Nouveau<TQLCheckBox>(this);
    c->SetName(ANom);
    c->SetParent(AParent);
    c->SetCaption(ACaption);
    c->SetBounds(X, Y, 110, 20);
    // The callback is moved into the closure because the parameter is gone long before the first
    // click.
    if (AClic) c->OnClick = [AClic = std::move(AClic)](TObjet*) { AClic(); };
    return c;
  };
  CBPictures = caseACocher(PanelTitreInfosDebug, u"CBPictures", u"Images", 2, 1, nullptr);
  CBEfficiency = caseACocher(PanelTitreInfosDebug, u"CBEfficiency", u"Efficience", 82, 1, nullptr);
  // The state of Alt is read at the moment of the click and handed over, so CBInfosDebugClick
  // itself does not depend on the keyboard.
  CBPictures->OnClick = [this](TObjet* S) { CBInfosDebugClick(S, EtatModificateursClavier().Contient(ssAlt)); };
  CBEfficiency->OnClick = [this](TObjet* S) { CBInfosDebugClick(S, EtatModificateursClavier().Contient(ssAlt)); };
  CBPictures->SetWidth(76);
  CBEfficiency->SetWidth(86);
  // Box i stands for TypeDebugGenerique i. The positions, from 172 in steps of 104, are only a
  // start: DisposerCasesDebug places the boxes again when the bar is resized.
  for (size_t i = 0; i < FCBInfosDebug.size(); ++i) {
    FCBInfosDebug[i] = caseACocher(PanelTitreInfosDebug, u"", KNomsDebug[i], 172 + int32_t(i) * 104, 1, nullptr);
    FCBInfosDebug[i]->SetWidth(100);
    FCBInfosDebug[i]->OnClick = [this](TObjet* S) { CBInfosDebugClick(S, EtatModificateursClavier().Contient(ssAlt)); };
  }
  PanelTitreInfosDebug->OnPostResize = [this](TObjet*) { DisposerCasesDebug(); };

  auto edit = [this](TWinControl* AParent, const String& ANom, int32_t X, int32_t Y, int32_t L, bool ALecture) {
    auto* e = Nouveau<TQLEdit>(this);
    e->SetName(ANom);
    e->SetParent(AParent);
    e->SetBounds(X, Y, L, 20);
    e->SetReadOnly(ALecture);
    return e;
  };
  auto etiquette = [this](TWinControl* AParent, const String& ACaption, int32_t X, int32_t Y) {
    auto* l = Nouveau<TQLLabel>(this);
    l->SetParent(AParent);
    l->SetCaption(ACaption);
    l->SetBounds(X, Y + 2, 68, 18);
    return l;
  };
  auto bouton = [this](TWinControl* AParent, const String& ANom, const String& ACaption, int32_t X, int32_t Y,
                       std::function<void()> AClic) {
    auto* b = Nouveau<TQLButton>(this);
    b->SetName(ANom);
    b->SetParent(AParent);
    b->SetCaption(ACaption);
    b->SetBounds(X, Y, 120, 20);
    b->OnClick = [AClic = std::move(AClic)](TObjet*) { AClic(); };
    return b;
  };
  // A field of the box model with its limits. Its handler is EdBoundsChanged unless the caller
  // replaces it, as is done for the font size.
  auto numerique = [this](TWinControl* AParent, const String& ANom, int32_t X, int32_t Y, double AMin, double AMax) {
    auto* e = Nouveau<TQLNumericEdit>(this);
    e->SetName(ANom);
    e->SetParent(AParent);
    e->SetBounds(X, Y, 48, 20);
    e->SetMinValue(AMin);
    e->SetMaxValue(AMax);
    // While the panel is being filled the flag is up and a change is not sent to the controls. The
    // field is captured so that it can get the focus back after the edit.
    e->OnChange = [this, e](TObjet*) {
      if (!FEnRafraichissement) EdBoundsChanged(e);
    };
    return e;
  };
  auto combo = [this](TWinControl* AParent, const String& ANom, int32_t X, int32_t Y, int32_t L,
                      std::vector<String> AItems) {
    auto* c = Nouveau<TQLComboBox>(this);
    c->SetName(ANom);
    c->SetParent(AParent);
    c->SetBounds(X, Y, L, 20);
    c->SetItems(AItems);
    return c;
  };

  // Left: who the control is, its texts and the table of checks.
  etiquette(bas, u"Name", 2, 2);
  EdName = edit(bas, u"EdName", 72, 2, 450, true);
  EdName->SetWidth(446);
  etiquette(bas, u"Unit ", 2, 22);
  EdUnit = edit(bas, u"EdUnit", 72, 22, 330, true);
  BtnOpenUnit = bouton(bas, u"BtnOpenUnit", u"OPEN UNIT", 402, 22, [this] { OuvrirUnite(EdUnit->Text()); });
  BtnOpenUnit->SetWidth(96);
  auto* uses = Nouveau<TQLFlatBoutonImage>(this);
  uses->SetName(u"BtnDropDownUses");
  uses->SetParent(bas);
  uses->SetBounds(498, 22, 24, 20);
  uses->SetImageQuorFont(C_icon_angle_down, clNone);
  uses->OnClick = [this](TObjet*) {
    // The menu is created at the first click and then reused; BtnDropDownUsesClick rebuilds its
    // items for the unit shown.
    if (!FMenuUses) FMenuUses = Nouveau<TPopupMenu>(this);
    BtnDropDownUsesClick(FMenuUses->Items());
    const TPoint p = ClientToScreen({0, 0});
    FMenuUses->Popup(p.X, p.Y);
  };
  etiquette(bas, u"Class Unit ", 2, 42);
  EdClassUnit = edit(bas, u"EdClassUnit", 72, 42, 330, true);
  BtnOpenClassUnit =
      bouton(bas, u"BtnOpenClassUnit", u"OPEN CLASS UNIT", 402, 42, [this] { OuvrirUnite(EdClassUnit->Text()); });
  etiquette(bas, u"Owner", 2, 62);
  EdOwner = edit(bas, u"EdOwner", 72, 62, 450, true);
  etiquette(bas, u"Class ", 2, 82);
  EdClassName = edit(bas, u"EdClassName", 72, 82, 450, true);
  // The positions 0, 1 and 2 are the cases of AfficherTexteModifiable and BtnApplyStringClick; a
  // new entry needs a case in both.
  CBChangeString = combo(bas, u"CBChangeString", 2, 102, 68, {u"Caption", u"Hint", u"Name"});
  // Set before OnChange is attached, so no refresh starts while the other fields are still
  // missing.
  CBChangeString->SetItemIndex(0);
  CBChangeString->OnChange = [this](TObjet*) {
    TControl* c = nullptr;
    if (GetControleCourant(c)) AfficherTexteModifiable(c);
  };
  // The one text field the user can type in; the others made by this lambda are read-only. What is
  // typed reaches the control only through the apply button.
  EdCaption = edit(bas, u"EdCaption", 72, 102, 330, false);
  BtnApplyString = bouton(bas, u"BtnApplyString", u"▶ Appliquer Texte", 402, 102, [this] { BtnApplyStringClick(); });
  HVLog = Nouveau<TQLHTMLViewer>(this);
  HVLog->SetName(u"HVLog");
  HVLog->SetParent(bas);
  HVLog->SetBounds(2, 124, 518, 90);
  HVLog->Font()->SetName(u"Courier New");
  LblInfos = etiquette(bas, u"", 2, 214);
  LblInfos->SetWidth(518);

  // Right: the options and the box model.
  const int32_t x = 526;
  etiquette(bas, u" Options", x, 0);
  CBEnabled = caseACocher(bas, u"CBEnabled", u"Enabled", x, 18, [this] { CBEnabledClick(); });
  CBVisible = caseACocher(bas, u"CBVisible", u"Visible", x + 72, 18, [this] { CBVisibleClick(); });
  CBShowHint = caseACocher(bas, u"CBShowHint", u"ShowHint", x + 144, 18, [this] { CBShowHintClick(); });
  EdFontSize = numerique(bas, u"EdFontSize", x + 226, 18, 5, 72);
  EdFontSize->SetUnitText(u"FontSize");
  EdFontSize->SetWidth(80);
  // Replaces the handler given by numerique, since the size belongs to the font and not to the
  // bounds, margins or padding.
  EdFontSize->OnChange = [this](TObjet*) { EdFontSizeChange(); };
  CBAutosize = caseACocher(bas, u"CBAutosize", u"Autosize", x, 40, [this] { CBAutosizeClick(); });
  CBDoubleBuffered =
      caseACocher(bas, u"CBDoubleBuffered", u"DoubleBuffered", x + 72, 40, [this] { CBDoubleBufferedClick(); });
  CBHScroll = caseACocher(bas, u"CBHScroll", u"HScroll", x + 180, 40, [this] { CBScrollClick(); });
  CBVScroll = caseACocher(bas, u"CBVScroll", u"VScroll", x + 246, 40, [this] { CBScrollClick(); });
  etiquette(bas, u"Color", x, 62)->SetWidth(36);
  EdColor = edit(bas, u"EdColor", x + 38, 62, 90, true);
  PColor = Nouveau<TQLSkinPanel>(this);
  PColor->SetParent(bas);
  PColor->SetBounds(x + 130, 62, 20, 20);
  etiquette(bas, u"Font", x + 158, 62)->SetWidth(30);
  EdFtClr = edit(bas, u"EdFtClr", x + 190, 62, 90, true);
  PFtClr = Nouveau<TQLSkinPanel>(this);
  PFtClr->SetParent(bas);
  PFtClr->SetBounds(x + 282, 62, 20, 20);
  // Every place of the background colour opens it; only the font's sample
  // opens the font colour.
  for (TControl* c : std::initializer_list<TControl*>{EdColor, PColor, EdFtClr})
    c->OnDblClick = [this](TObjet*) { ChoisirCouleur(false); };
  PFtClr->OnDblClick = [this](TObjet*) { ChoisirCouleur(true); };
  etiquette(bas, u" Box Model", x, 84);
  // The combo's items are copied from the names above so that an item's index is the value of
  // TAlign.
  std::vector<String> aligns(std::begin(KNomsAlign), std::end(KNomsAlign));
  CBAlign = combo(bas, u"CBAlign", x, 102, 100, aligns);
  CBAlign->OnChange = [this](TObjet*) { CBAlignChange(); };
  // Positions may be negative, for a control partly outside its parent; sizes, margins and padding
  // start at 0.
  EdLeft = numerique(bas, u"EdLeft", x + 104, 102, -10000, 10000);
  EdTop = numerique(bas, u"EdTop", x + 152, 102, -10000, 10000);
  EdWidth = numerique(bas, u"EdWidth", x + 200, 102, 0, 10000);
  EdHeight = numerique(bas, u"EdHeight", x + 248, 102, 0, 10000);
  CBAlignWithMargins =
      caseACocher(bas, u"CBAlignWithMargins", u"AlignWithMargins", x, 124, [this] { CBAlignWithMarginsClick(); });
  EdMgLeft = numerique(bas, u"EdMgLeft", x + 104, 124, 0, 10000);
  EdMgTop = numerique(bas, u"EdMgTop", x + 152, 124, 0, 10000);
  EdMgRight = numerique(bas, u"EdMgRight", x + 200, 124, 0, 10000);
  EdMgBottom = numerique(bas, u"EdMgBottom", x + 248, 124, 0, 10000);
  etiquette(bas, u"Padding", x, 146);
  EdPdLeft = numerique(bas, u"EdPdLeft", x + 104, 146, 0, 10000);
  EdPdTop = numerique(bas, u"EdPdTop", x + 152, 146, 0, 10000);
  EdPdRight = numerique(bas, u"EdPdRight", x + 200, 146, 0, 10000);
  EdPdBottom = numerique(bas, u"EdPdBottom", x + 248, 146, 0, 10000);
  etiquette(bas, u" Informations affichées en surimpression pour le ctrl sélectionné", x, 168)->SetWidth(300);
  // The entries must follow the order of TDrawingType: the index is cast to it in CBCtrlInfosClick
  // and set from it just below.
  CBCtrlInfos = combo(bas, u"CBCtrlInfos", x, 186, 296,
                      {u"Ctrl + (Fils directs avec leur TabOrder)", u"Ctrl + Margins/Padding",
                       u"Zone cliente et non cliente du Ctrl",
                       u"Voir tous les ctrl identiques de la fiche/frame/scrollbox",
                       u"Voir tous les ctrl identiques de la treeview", u"Sans surimpression"});
  // Shows the drawing type already in force, and does so before OnChange is attached so that
  // nothing is drawn yet.
  CBCtrlInfos->SetItemIndex(int32_t(FDrawingType));
  CBCtrlInfos->OnChange = [this](TObjet*) { CBCtrlInfosClick(); };
  etiquette(bas, u"StyleElements", x, 210)->SetWidth(80);
  // No callback here: the three style boxes share the handler set further down, because a click on
  // one writes all three.
  CBseBorder = caseACocher(bas, u"CBseBorder", u"seBorder", x + 84, 210, nullptr);
  CBseClient = caseACocher(bas, u"CBseClient", u"seClient", x + 158, 210, nullptr);
  CBseFont = caseACocher(bas, u"CBseFont", u"seFont", x + 232, 210, nullptr);
  // Made 110 wide by the lambda, these boxes would cover their neighbours: Enabled and Visible,
  // for instance, start only 72 pixels apart.
  for (TQLCheckBox* c : {CBEnabled, CBVisible, CBShowHint, CBAutosize, CBHScroll, CBVScroll, CBseBorder, CBseClient,
                         CBseFont})
    c->SetWidth(70);
  CBDoubleBuffered->SetWidth(106);
  CBAlignWithMargins->SetWidth(104);
  for (TQLCheckBox* c : {CBseBorder, CBseClient, CBseFont})
    c->OnClick = [this](TObjet*) {
      PourSelection([this](TControl* AControle) {
        // The set is built anew from the three boxes, so each selected control gets the whole
        // combination and not just the box clicked. Reading the boxes inside the loop works
        // because PourSelection refreshes the panel only after the last control.
        TStyleElements s;
        if (CBseBorder->Checked()) s.Inclure(seBorder);
        if (CBseClient->Checked()) s.Inclure(seClient);
        if (CBseFont->Checked()) s.Inclure(seFont);
        AControle->SetStyleElements(s);
        AControle->Invalidate();
      });
    };
}

void TFicheEspionStructureF11::DisposerCasesDebug() {
  // The boxes side by side; on a second line from the first that does not
  // fit, the bar then twice its height.
  const int32_t hauteur = 22;
  // Starting x and line; each box then moves x on by its width plus a gap of 4.
  int32_t x = 2, ligne = 0;
  for (int32_t i = 0; i < PanelTitreInfosDebug->ControlCount(); ++i) {
    TControl* c = PanelTitreInfosDebug->Controls(i);
    // Wraps at most once: later boxes stay on the second line whatever their width. The test on x
    // keeps a box wider than the bar from wrapping off a still empty line. With the widths set at
    // creation and a bar 600 wide, the box due at 588 would end at 688, so it goes to x 2, y 23,
    // and the bar becomes 44 high.
    if (x + c->Width() > PanelTitreInfosDebug->Width() && x > 2 && ligne == 0) {
      x = 2;
      ligne = 1;
    }
    c->SetBounds(x, 1 + ligne * hauteur, c->Width(), c->Height());
    x += c->Width() + 4;
  }
  const int32_t voulue = (ligne + 1) * hauteur;
  // This method runs from the bar's own resize event, so the height is touched only when it
  // differs; otherwise the handler could keep calling for itself.
  if (PanelTitreInfosDebug->Height() != voulue) PanelTitreInfosDebug->SetHeight(voulue);
}

// ---------------------------------------------------------------------------
// Filling the panel

void TFicheEspionStructureF11::AjouterInfoNommee(const String& ANom, const String& AValeur) {
  // Pads the name on the left to 13 characters so that the colons line up: "Tag" gets ten spaces,
  // "ParentFont" three. A longer name is kept whole.
  String nom = ANom;
  if (nom.size() < 13) nom.insert(0, 13 - nom.size(), u' ');
  FInfos.emplace_back(nom + u" : " + AValeur, false);
}

// A warning is one free text without the padded name; the flag true is what TableInfos turns into
// red.
void TFicheEspionStructureF11::AjouterAvertissement(const String& ATexte) { FInfos.emplace_back(ATexte, true); }

String TFicheEspionStructureF11::TableInfos() const {
  String html = u"<table style=\"width: 100%;\">";
  // Takes the lines two at a time in the order they were added, so five lines make three rows.
  for (size_t i = 0; i < FInfos.size(); i += 2) {
    const auto& [premiere, alerte] = FInfos[i];
    String ligne = alerte ? u"<td style=\"width: 50%; color: red;\">" + premiere + u"</td>"
                          : u"<td style=\"width: 50%;\">" + premiere + u"</td>";
    // With an odd number of lines the last row has a single cell; without this test the access
    // would run past the end.
    if (i + 1 < FInfos.size()) {
      const auto& [seconde, alerte2] = FInfos[i + 1];
      ligne += alerte2 ? u"<td style=\"color: red;\">" + seconde + u"</td>" : u"<td>" + seconde + u"</td>";
    }
    html += u"<tr>" + ligne + u"</tr>";
  }
  return html + u"</table>";
}

// Loads the edit field with the text chosen in CBChangeString and writes nothing to the control.
// Each refresh of the panel comes through here, so text typed but not yet applied is replaced.
void TFicheEspionStructureF11::AfficherTexteModifiable(TControl* AControle) {
  switch (CBChangeString->ItemIndex()) {
    case 1:
      EdCaption->SetTexteFiligrane(u"<pas de hint défini>");
      EdCaption->SetText(AControle->Hint());
      break;
    case 2:
      // The watermark shows only while the field is empty, so an unnamed control leaves the text
      // itself empty.
      EdCaption->SetTexteFiligrane(KSansNomPanneau);
      EdCaption->SetText(AControle->Name());
      break;
    default:
      EdCaption->SetTexteFiligrane(u"<pas de caption défini>");
      EdCaption->SetText(AControle->Caption());
      break;
  }
}

// Reloads the whole panel from the tree's current control; the editing handlers end here, so the
// fields show what the control really accepted. The order matters in places: the flag goes up
// before the fields are filled, and some tests read fields set a few lines earlier.
void TFicheEspionStructureF11::RafraichirInfosControle() {
  TControl* c = nullptr;
  // Without a current control the frame is hidden and the fields keep their last values.
  if (!GetControleCourant(c)) {
    if (FFrameRect) FFrameRect->Hide();
    return;
  }
  if (FFrameRect) {
    if (FDrawingType == TWCtrlFrameRect::dtNone) {
      FFrameRect->Hide();
    } else {
      // The overlay is shown and drawn first, then the spy is brought back in front so that the
      // frame does not cover it.
      FFrameRect->Show();
      FFrameRect->DessinerControle(c, FDrawingType);
      BringToFront();
    }
  }
  auto* fenetre = dynamic_cast<TWinControl*>(c);
  // The class name is only the fallback for a control that has no form-like container above it.
  String unite(c->ClassName());
  EdClassUnit->SetText(NomUniteClasse(c));
  // The search starts at the control itself, so a form shows its own file and a button the file of
  // the nearest container that holds it.
  for (TControl* p = c; p; p = p->Parent())
    if (EstConteneurDeFiche(p)) {
      unite = NomUniteClasse(p);
      break;
    }
  EdUnit->SetText(unite);

  // The font size through its handler: a size that differs reaches every
  // selected control.
  if (EdFontSize->Value() != c->Font()->Size()) EdFontSize->SetValue(c->Font()->Size());
  // From here to the end of the filling, the OnChange handlers of the bounds, margin and padding
  // fields do nothing.
  FEnRafraichissement = true;
  EdName->SetText(c->Name().empty() ? String(KSansNomPanneau) : c->Name());
  EdClassName->SetText(ChaineClasses(c, u"TControl"));
  if (TComponent* o = c->Owner())
    EdOwner->SetText(Format(u"%s :%s", {o->Name().empty() ? String(KSansNomPanneau) : o->Name(),
                                        String(o->ClassName())}));
  else
    EdOwner->SetText(u"nil");
  // Cleared before the first test that can add a warning; the lines below then appear in the order
  // they are added.
  FInfos.clear();

  const TAlign a = c->Align();
  // Greys the values that the alignment decides for the control. With alLeft, Left and Width stay
  // editable while Top and Height are greyed; with alClient all four are.
  EdLeft->SetEnabled(a != alTop && a != alBottom && a != alClient);
  EdWidth->SetEnabled(a != alTop && a != alBottom && a != alClient);
  EdTop->SetEnabled(a != alLeft && a != alRight && a != alClient);
  EdHeight->SetEnabled(a != alLeft && a != alRight && a != alClient);
  CBDoubleBuffered->SetEnabled(fenetre != nullptr);
  // Margins have no effect on a control without alignment, so the option is offered only with one.
  CBAlignWithMargins->SetEnabled(a != alNone);
  SetCheckedSansOnClick(CBAlignWithMargins, c->AlignWithMargins());

  // Two kinds of controls have scroll bars to show: scrolling containers, with one object per bar,
  // and lists, with a single value covering both. CBScrollClick makes the same distinction when
  // writing.
  auto* defilant = dynamic_cast<TScrollingWinControl*>(c);
  auto* liste = dynamic_cast<TQLCustomSkinListe*>(c);
  CBHScroll->SetEnabled(defilant || liste);
  CBVScroll->SetEnabled(defilant || liste);
  if (defilant) {
    // The boxes of a container show whether the bar is really on screen, not merely whether it is
    // allowed.
    SetCheckedSansOnClick(CBHScroll, defilant->HorzScrollBar()->IsScrollBarVisible());
    SetCheckedSansOnClick(CBVScroll, defilant->VertScrollBar()->IsScrollBarVisible());
  } else if (liste) {
    SetCheckedSansOnClick(CBHScroll, liste->ScrollBars() == ssHorizontal || liste->ScrollBars() == ssBoth);
    SetCheckedSansOnClick(CBVScroll, liste->ScrollBars() == ssVertical || liste->ScrollBars() == ssBoth);
  } else {
    SetCheckedSansOnClick(CBHScroll, false);
    SetCheckedSansOnClick(CBVScroll, false);
  }
  // Tested before the TWinControl case so that a button or check box is not given the warning
  // meant for containers.
  if (AutoSizePropre(c)) {
    CBAutosize->SetEnabled(true);
    SetCheckedSansOnClick(CBAutosize, c->AutoSize());
  } else if (fenetre) {
    CBAutosize->SetEnabled(true);
    SetCheckedSansOnClick(CBAutosize, c->AutoSize());
    if (c->AutoSize()) AjouterAvertissement(u"Autosize non recommandé sur un TWinControl");
  } else {
    CBAutosize->SetEnabled(false);
  }

  // Reads the box set a few lines above from the control, so it must come after it.
  for (TQLNumericEdit* e : {EdMgLeft, EdMgTop, EdMgRight, EdMgBottom}) e->SetEnabled(CBAlignWithMargins->Checked());
  for (TQLNumericEdit* e : {EdPdLeft, EdPdTop, EdPdRight, EdPdBottom}) e->SetEnabled(fenetre != nullptr);
  // The values go in one after the other without events: a handler running halfway would send a
  // mix of old and new values back to the selected controls.
  EdLeft->SetValueSansOnChange(c->Left());
  EdTop->SetValueSansOnChange(c->Top());
  EdWidth->SetValueSansOnChange(c->Width());
  EdHeight->SetValueSansOnChange(c->Height());
  EdMgLeft->SetValueSansOnChange(c->Margins().Left());
  EdMgTop->SetValueSansOnChange(c->Margins().Top());
  EdMgRight->SetValueSansOnChange(c->Margins().Right());
  EdMgBottom->SetValueSansOnChange(c->Margins().Bottom());
  // Only a TWinControl has padding; for other controls the fields show 0 and are disabled.
  EdPdLeft->SetValueSansOnChange(fenetre ? fenetre->Padding().Left() : 0);
  EdPdTop->SetValueSansOnChange(fenetre ? fenetre->Padding().Top() : 0);
  EdPdRight->SetValueSansOnChange(fenetre ? fenetre->Padding().Right() : 0);
  EdPdBottom->SetValueSansOnChange(fenetre ? fenetre->Padding().Bottom() : 0);

  SetCheckedSansOnClick(CBEnabled, c->Enabled());
  SetCheckedSansOnClick(CBVisible, c->Visible());
  SetCheckedSansOnClick(CBShowHint, c->ShowHint());
  SetCheckedSansOnClick(CBDoubleBuffered, fenetre && fenetre->DoubleBuffered());
  SetCheckedSansOnClick(CBseBorder, c->StyleElements().Contient(seBorder));
  SetCheckedSansOnClick(CBseClient, c->StyleElements().Contient(seClient));
  SetCheckedSansOnClick(CBseFont, c->StyleElements().Contient(seFont));
  CBAlign->SetItemIndex(int32_t(a));

  AjouterInfoNommee(u"ParentFont", c->ParentFont() ? u"True" : u"False");
  AjouterInfoNommee(u"Font", Format(u"%s (%d) %dpx, %s", {c->Font()->Name(), c->Font()->Size(), c->Font()->Height(),
                                                          ColorToString(c->Font()->Color())}));
  AfficherTexteModifiable(c);
  if (!c->Hint().empty()) {
    AjouterInfoNommee(u"Hint", c->Hint());
    // A hint that is set but not enabled is reported next to its text, since the user would not
    // see it from this control's own setting.
    if (!c->ShowHint()) AjouterAvertissement(u"Hint sans ShowHint :" + c->Hint());
  }
  EdColor->SetText(ColorToString(c->Color()));
  PColor->SetColor(c->Color());
  EdFtClr->SetText(ColorToString(c->Font()->Color()));
  PFtClr->SetColor(c->Font()->Color());
  if (PlaceSansPanneauTitre(c)) AjouterAvertissement(u"Il faut placer ce ctrl avec DelegateCtrlPos");

  // Anchors are examined only where no side decides the place; for the other alignments the line
  // just says "Align".
  if (a == alNone || a == alCustom) {
    String liste;
    const TAnchors ancres = c->Anchors();
    if (ancres.Contient(akLeft)) liste += u"akLeft,";
    if (ancres.Contient(akTop)) liste += u"akTop,";
    if (ancres.Contient(akRight)) liste += u"akRight,";
    if (ancres.Contient(akBottom)) liste += u"akBottom,";
    // Removes the final comma; the test matters because pop_back on an empty string is undefined.
    if (!liste.empty()) liste.pop_back();
    // Only left and top together pass without a warning. Adding akRight gives
    // "[akLeft,akTop,akRight]" in red, and alCustom is always reported, whatever its anchors.
    if (a == alCustom || ancres != TAnchors{akLeft, akTop})
      AjouterAvertissement(Format(u"Anchors incompatible DPI ! [%s]", {liste}));
    else
      AjouterInfoNommee(u"Anchors", liste);
  } else {
    AjouterInfoNommee(u"Anchors", u"Align");
  }
  // Our controls scale by their form's change of DPI, never by flags.
  AjouterInfoNommee(u"ScalingFlags", u"aucun");
  AjouterInfoNommee(u"CurrentPPI", IntToStr(c->CurrentPPI()));
  AjouterInfoNommee(u"Tag", IntToStr(c->Tag()));
  // Compares the two colour samples, so it must stay after the lines that fill them from the
  // control.
  if (PColor->Color() == PFtClr->Color()) AjouterAvertissement(u"Couleur Font = Arrière-plan !!!");
  if (fenetre) {
    AjouterInfoNommee(u"TabOrder", IntToStr(fenetre->TabOrder()));
    // The handle is read only once it exists, so that inspecting a control does not itself ask for
    // a window.
    AjouterInfoNommee(u"Handle", fenetre->HandleAllocated() ? IntToStr(int64_t(fenetre->Handle())) : u"NOT ALLOCATED");
    if (EtatFenetreIncoherent(fenetre)) AjouterAvertissement(u"Desynchronisation Vcl Enabled/Visible !");
    if (ContientSeulFilsAlClient(fenetre)) AjouterAvertissement(u"Contrôle seul AlClient");
  }
  const TSizeConstraints& k = c->Constraints();
  // A limit of 0 means none, so a sum other than 0 tells that at least one is set. A minimum width
  // of 100 alone gives "W(100 > 0) , H(0 > 0 )".
  if (k.MinWidth() + k.MaxWidth() + k.MinHeight() + k.MaxHeight() != 0)
    AjouterInfoNommee(u"Constraints", Format(u"W(%d > %d) , H(%d > %d )",
                                             {k.MinWidth(), k.MaxWidth(), k.MinHeight(), k.MaxHeight()}));
  // Lowered once the fields are filled, so that the user's next change reaches the controls again.
  FEnRafraichissement = false;
  HVLog->AfficherHTML(TableInfos());
}

// ---------------------------------------------------------------------------
// Editing

void TFicheEspionStructureF11::PourSelection(const std::function<void(TControl*)>& AAction) {
  // Works on a list of the selected controls taken before the first action. The refresh comes
  // once, after the last one, and reloads the fields; callers therefore read their box or value
  // into a local before calling.
  for (TControl* c : GetControlesSelectionnes()) AAction(c);
  RafraichirInfosControle();
}

void TFicheEspionStructureF11::CBAlignChange() {
  const int32_t i = CBAlign->ItemIndex();
  // A combo without a chosen item gives -1, which is no TAlign.
  if (i < 0) return;
  PourSelection([i](TControl* C) { C->SetAlign(TAlign(i)); });
}

void TFicheEspionStructureF11::CBAlignWithMarginsClick() {
  const bool coche = CBAlignWithMargins->Checked();
  PourSelection([coche](TControl* C) { C->SetAlignWithMargins(coche); });
}

void TFicheEspionStructureF11::CBAutosizeClick() {
  const bool coche = CBAutosize->Checked();
  PourSelection([coche](TControl* C) {
    // Controls of the selection for which the box would be disabled are passed over, by the same
    // test as in the refresh.
    if (AutoSizePropre(C) || dynamic_cast<TWinControl*>(C)) C->SetAutoSize(coche);
  });
}

void TFicheEspionStructureF11::CBDoubleBufferedClick() {
  const bool coche = CBDoubleBuffered->Checked();
  PourSelection([coche](TControl* C) {
    if (auto* f = dynamic_cast<TWinControl*>(C)) f->SetDoubleBuffered(coche);
  });
}

void TFicheEspionStructureF11::CBScrollClick() {
  // Both boxes are read at each click, so the bar that was not clicked is written again with the
  // state it shows.
  const bool h = CBHScroll->Checked(), v = CBVScroll->Checked();
  PourSelection([h, v](TControl* C) {
    if (auto* d = dynamic_cast<TScrollingWinControl*>(C)) {
      d->HorzScrollBar()->SetVisible(h);
      // A scroll bar appears only when its range is larger than the visible area, so the range is
      // made one bar thickness more than the client size. With a client width of 300 and a
      // thickness of 17 it becomes 317; 0 takes the need for a bar away.
      d->HorzScrollBar()->SetRange(h ? d->ClientWidth() + TControlScrollBar::Epaisseur(d->CurrentPPI()) : 0);
      d->VertScrollBar()->SetVisible(v);
      d->VertScrollBar()->SetRange(v ? d->ClientHeight() + TControlScrollBar::Epaisseur(d->CurrentPPI()) : 0);
    } else if (auto* l = dynamic_cast<TQLCustomSkinListe*>(C)) {
      // Turns the two boxes into the single value a list uses: both give ssBoth, one alone its own
      // direction, and neither ssNone.
      l->SetScrollBars(h && v ? ssBoth : h ? ssHorizontal : v ? ssVertical : ssNone);
    }
  });
}

void TFicheEspionStructureF11::CBShowHintClick() {
  const bool coche = CBShowHint->Checked();
  PourSelection([coche](TControl* C) { C->SetShowHint(coche); });
}

void TFicheEspionStructureF11::CBEnabledClick() {
  const bool coche = CBEnabled->Checked();
  PourSelection([coche](TControl* C) { C->SetEnabled(coche); });
  // PourSelection refreshes only the panel; the tree is repainted here so that its nodes can
  // follow the new state.
  FTVControls->Invalidate();
}

void TFicheEspionStructureF11::CBVisibleClick() {
  const bool coche = CBVisible->Checked();
  PourSelection([coche](TControl* C) { C->SetVisible(coche); });
  FTVControls->Invalidate();
}

void TFicheEspionStructureF11::EdFontSizeChange() {
  // Read before the selection is changed, as the refresh at the end reloads this field too.
  const int32_t taille = int32_t(EdFontSize->Value());
  PourSelection([taille](TControl* C) { C->Font()->SetSize(taille); });
}

void TFicheEspionStructureF11::EdBoundsChanged(TQLNumericEdit* ASender) {
  // The fields are read once: refreshed after the first control, they
  // would show the current control again and the others would get its old
  // values.
  auto v = [](TQLNumericEdit* E) { return int32_t(E->Value()); };
  // Rect serves here only to carry four separate margins; unlike Bounds below, it does not take a
  // width and a height.
  const TRect marges = Rect(v(EdMgLeft), v(EdMgTop), v(EdMgRight), v(EdMgBottom));
  const TRect retraits = Rect(v(EdPdLeft), v(EdPdTop), v(EdPdRight), v(EdPdBottom));
  const TRect bornes = Bounds(v(EdLeft), v(EdTop), v(EdWidth), v(EdHeight));
  // Every selected control gets all the values of the panel, not only the one just edited: with
  // several controls selected they end with the same place, size and margins.
  for (TControl* c : GetControlesSelectionnes()) {
    c->Margins().SetBounds(marges.Left, marges.Top, marges.Right, marges.Bottom);
    if (auto* f = dynamic_cast<TWinControl*>(c))
      f->Padding().SetBounds(retraits.Left, retraits.Top, retraits.Right, retraits.Bottom);
    c->SetBoundsRect(bornes);
    c->Invalidate();
  }
  RafraichirInfosControle();
  // Gives the focus back to the field being edited so that typing can go on; a field the refresh
  // has just disabled cannot take it, hence the test.
  if (ASender && ASender->CanFocus()) ASender->SetFocus();
}

void TFicheEspionStructureF11::CBCtrlInfosClick() {
  const int32_t i = CBCtrlInfos->ItemIndex();
  if (i < 0) return;
  // Relies on the combo's entries being in the order of TDrawingType. The choice is also kept in
  // the launcher's parameters for the next opening.
  FDrawingType = TWCtrlFrameRect::TDrawingType(i);
  if (FInstanciateur) FInstanciateur->FParams.DrawingType = FDrawingType;
  RafraichirInfosControle();
}

void TFicheEspionStructureF11::AppliquerCouleur(bool APolice, TColor ACouleur) {
  PourSelection([APolice, ACouleur](TControl* C) {
    if (APolice) {
      C->Font()->SetColor(ACouleur);
    } else {
      // A transparent label would not paint the colour it is given, so transparency is taken off
      // first.
      if (auto* l = dynamic_cast<TCustomLabel*>(C)) l->SetTransparent(false);
      TStyleElements s = C->StyleElements();
      // With seClient the style paints the background in its own colour; taking it out lets the
      // chosen one show. The other elements are kept.
      s.Exclure(seClient);
      C->SetStyleElements(s);
      C->SetColor(ACouleur);
    }
    C->Invalidate();
  });
}

void TFicheEspionStructureF11::BtnApplyStringClick() {
  TControl* c = nullptr;
  // Unlike the other editing handlers, this one changes the current control alone: the same name
  // could not go to several controls of one owner.
  if (!GetControleCourant(c)) return;
  switch (CBChangeString->ItemIndex()) {
    case 0: c->SetCaption(EdCaption->Text()); break;
    case 1: c->SetHint(EdCaption->Text()); break;
    // Goes through the checked renaming, which raises EComponentError for a name that is not
    // allowed.
    case 2: RenommerControle(c, EdCaption->Text()); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// The report

TPopupMenu* MenuContextuelDe(TControl* AControle) {
  if (auto* g = dynamic_cast<TQuorlinListe*>(AControle)) return g->PopupMenu;
  // The wrapper keeps its menu on the list inside it, which may not exist yet; that case gives
  // nil, as for a control without menu.
  if (auto* l = dynamic_cast<TQLCustomSkinListe*>(AControle)) return l->Liste() ? l->Liste()->PopupMenu : nullptr;
  if (auto* b = dynamic_cast<TQLFlatBoutonImage*>(AControle)) return b->PopupMenu();
  return nullptr;
}

void TFicheEspionStructureF11::AjouterSection(const String& ATitre, const String& AContenu) {
  // Sections are only appended, so they appear in the order of the calls; RefreshInfosDebug
  // empties the report first.
  FRapport += u"<div style=\"text-decoration: underline; font-weight: bold;font-size: 12pt; margin-bottom: 6px;\">" +
              ATitre + u"</div>";
  FRapport += AContenu;
}

void TFicheEspionStructureF11::RefreshInfosDebug() {
  TControl* c = nullptr;
  // Without a current control the previous report stays on screen.
  if (!GetControleCourant(c)) return;
  FRapport.clear();
  // For a control that is no TWinControl the cast gives null and the section has its heading only.
  if (CBEfficiency->Checked()) AjouterSection(CBEfficiency->Caption(), EfficienceHtml(dynamic_cast<TWinControl*>(c)));
  if (CBPictures->Checked()) AjouterSection(CBPictures->Caption(), RapportImagesDebug(c, false));
  // Empties the debug submenu and fills it with the commands of the current control, so that it
  // never offers those of the control chosen before.
  if (CmdDebug) {
    while (CmdDebug->Count() > 0) delete CmdDebug->Items(0);
    // The list of commands lives only during this block. A menu item therefore keeps a position,
    // and ExecuterCommandeDebug asks the control for the list again.
    TRef<ICommandesDebug> commandes;
    if (Supports(c, commandes))
      if (std::unique_ptr<TDbgCommandList> liste = commandes->GetCommandesDebug())
        for (int32_t i = 0; i < liste->Count(); ++i) {
          const TDbgCommand& cmd = liste->Items(i);
          auto* m = Nouveau<TMenuItem>(CmdDebug);
          m->SetCaption(cmd.Name);
          m->SetTag(i);
          // A command with its own event is called directly; the others go through
          // ExecuterCommandeDebug.
          if (cmd.Event)
            m->OnClick = cmd.Event;
          else
            m->OnClick = [this, i](TObjet*) { ExecuterCommandeDebug(i); };
        }
  }
  // The menu's description unless the control gives its own section, or
  // answers nothing at all.
  bool decrireMenu = true;
  TRef<IInfoDebug> infos;
  if (Supports(c, infos)) {
    TypeDebugGeneriques genres;
    // Only the ticked kinds are asked for, which lets the control leave the others out.
    for (size_t i = 0; i < FCBInfosDebug.size(); ++i)
      if (FCBInfosDebug[i]->Checked()) genres.Inclure(TypeDebugGenerique(i));
    if (std::unique_ptr<TypeDicoDebug> dico = infos->GetInfosDebug(genres)) {
      for (const auto& [genre, html] : dico->Valeurs()) {
        // Checked again on the way back, as a control may answer with more kinds than were asked
        // for.
        if (!FCBInfosDebug[size_t(genre)]->Checked()) continue;
        AjouterSection(FCBInfosDebug[size_t(genre)]->Caption(), html);
        if (genre == TypeDebugGenerique::dgInfosMenu) decrireMenu = false;
      }
    } else {
      // A null answer also suppresses the menu's description, whereas an empty dictionary does
      // not: the loop above then runs zero times and the flag stays true.
      decrireMenu = false;
    }
  }
  TQLCheckBox* caseMenu = FCBInfosDebug[size_t(TypeDebugGenerique::dgInfosMenu)];
  if (decrireMenu && caseMenu->Checked())
    if (const TPopupMenu* menu = MenuContextuelDe(c))
      AjouterSection(caseMenu->Caption(), TQLPopupMenu::DecrireMenu(menu));
  HTMLViewer->AfficherHTML(FRapport);
}

// AIndice is the position the command had when the menu was built, so a control must give its
// commands in the same order from one call to the next.
void TFicheEspionStructureF11::ExecuterCommandeDebug(int32_t AIndice) {
  TControl* c = nullptr;
  TRef<ICommandesDebug> commandes;
  if (!GetControleCourant(c) || !Supports(c, commandes)) return;
  std::unique_ptr<TDbgCommandList> liste = commandes->GetCommandesDebug();
  if (!liste) return;
  const TDbgCommand& cmd = liste->Items(AIndice);
  // A command's own action comes first and receives the command itself; otherwise a class name
  // opens the source of that class. A command with neither does nothing.
  if (cmd.Execute)
    cmd.Execute(cmd);
  else if (!cmd.ClassName.empty())
    OuvrirUniteConstructeur(cmd.ClassName);
}

void TFicheEspionStructureF11::CBInfosDebugClick(TObjet* ASender, bool AAvecAlt) {
  // A sender that is no check box gives null; the choices are then stored and the report rebuilt
  // without touching the boxes.
  auto* emetteur = dynamic_cast<TQLCheckBox*>(ASender);
  if (emetteur && AAvecAlt) {
    // With Alt: that section alone.
    for (int32_t i = 0; i < PanelTitreInfosDebug->ControlCount(); ++i)
      if (auto* cb = dynamic_cast<TQLCheckBox*>(PanelTitreInfosDebug->Controls(i))) SetCheckedSansOnClick(cb, false);
    // The boxes are cleared and this one ticked without events, so the report is built once at the
    // end and not for each box.
    SetCheckedSansOnClick(emetteur, true);
  }
  if (FInstanciateur) {
    TypeParametresF11& p = FInstanciateur->FParams;
    // Stored after the Alt case, so what is kept is the final state of the boxes.
    for (size_t i = 0; i < FCBInfosDebug.size(); ++i) p.CheckBoxDebugState[i] = FCBInfosDebug[i]->Checked();
    p.ShowEfficiency = CBEfficiency->Checked();
    p.ShowPictures = CBPictures->Checked();
  }
  RefreshInfosDebug();
}

void TFicheEspionStructureF11::OuvrirUnite(const String& AUnite) {
  TSearchPathUses chemins;
  // Only a file of the project the program was built from, opened as a
  // local file: nothing runs.
  if (CheminsUnite(AUnite, chemins, false))
    OuvrirCheminLocal(chemins.FilePath);
  else
    AfficherMessageInformation(chemins.ErrorNotFound);
}

void AjouterMenuUses(TMenuItem* AMenu, const String& ACaption, const std::vector<String>& AEntrees,
                     const TNotifyEvent& AOnClick) {
  // An empty list adds no item at all rather than one with a count of 0.
  if (AEntrees.empty()) return;
  auto* haut = Nouveau<TMenuItem>(AMenu);
  TMenuItem* groupe = nullptr;
  int32_t total = 0;
  std::vector<std::pair<TMenuItem*, int32_t>> groupes;
  // The entries "A.h", "// Base", "B.h", "C.h" give the groups "// Pas de commentaires (1)" and
  // "// Base (2)" under an item ending in "(3)".
  for (const String& entree : AEntrees) {
    // Each comment line opens a group of its own, even if it repeats an earlier one or has no
    // entry after it; its count is then 0.
    if (entree.starts_with(u"//")) {
      groupe = Nouveau<TMenuItem>(haut);
      groupe->SetCaption(entree);
      groupes.emplace_back(groupe, 0);
      continue;
    }
    if (!groupe) {
      groupe = Nouveau<TMenuItem>(haut);
      groupe->SetCaption(u"// Pas de commentaires");
      groupes.emplace_back(groupe, 0);
    }
    auto* feuille = Nouveau<TMenuItem>(groupe);
    feuille->SetCaption(entree);
    feuille->OnClick = AOnClick;
    // The last pair is always the current group, because the pointer and the list are updated
    // together.
    ++groupes.back().second;
    ++total;
  }
  // The captions get their counts only now, once the number of leaves is known.
  for (auto& [g, n] : groupes) g->SetCaption(g->Caption() + Format(u" (%d)", {n}));
  haut->SetCaption(ACaption + Format(u" (%d)", {total}));
}

bool LigneConstructeur(const String& ALigne, const String& AClasse) {
  // Our constructors are written "TClasse::TClasse(": the class name alone,
  // or in a comment, is not one.
  return ALigne.find(AClasse + u"::" + AClasse + u"(") != String::npos;
}

void TFicheEspionStructureF11::BtnDropDownUsesClick(TMenuItem* AMenu) {
  TSearchPathUses chemins;
  if (!CheminsUnite(EdUnit->Text(), chemins, true)) {
    AfficherMessageInformation(chemins.ErrorNotFound);
    return;
  }
  while (AMenu->Count() > 0) delete AMenu->Items(0);
  TControl* c = nullptr;
  TRef<ICommandesDebug> commandes;
  if (GetControleCourant(c) && Supports(c, commandes))
    if (std::unique_ptr<TDbgCommandList> liste = commandes->GetCommandesDebug()) {
      for (int32_t i = 0; i < liste->Count(); ++i)
        if (!liste->Items(i).ClassName.empty()) {
          auto* m = Nouveau<TMenuItem>(AMenu);
          m->SetCaption(liste->Items(i).Name);
          // The tag is the position in the complete list, not among the items shown: if command 0
          // names no class and command 1 does, the first item carries 1, which is what
          // ExecuterCommandeDebug expects.
          m->SetTag(i);
          m->OnClick = [this, i](TObjet*) { ExecuterCommandeDebug(i); };
        }
      // The separator is added only when commands precede it, so the menu does not begin with a
      // line.
      if (AMenu->Count() > 0) Nouveau<TMenuItem>(AMenu)->SetCaption(u"-");
    }
  // The caption of a leaf is the very path that is opened. Leaves must therefore keep their entry
  // unchanged, which is why AjouterMenuUses puts counts on the groups only.
  const TNotifyEvent ouvrir = [](TObjet* ASender) {
    if (auto* m = dynamic_cast<TMenuItem*>(ASender)) OuvrirCheminLocal(m->Caption());
  };
  AjouterMenuUses(AMenu, u"Uses Interface", chemins.UsesInterfaces, ouvrir);
  AjouterMenuUses(AMenu, u"Uses Implementation", chemins.UsesImplementation, ouvrir);
}

void TFicheEspionStructureF11::OuvrirUniteConstructeur(const String& AClasse) {
  TSearchPathUses chemins;
  if (!CheminsUnite(EdUnit->Text(), chemins, true)) {
    AfficherMessageInformation(chemins.ErrorNotFound);
    return;
  }
  // The unit's own file is searched first, then the files of the two lists in turn; the first
  // match ends the search.
  std::vector<String> fichiers{chemins.FilePath};
  fichiers.insert(fichiers.end(), chemins.UsesInterfaces.begin(), chemins.UsesInterfaces.end());
  fichiers.insert(fichiers.end(), chemins.UsesImplementation.begin(), chemins.UsesImplementation.end());
  for (String fichier : fichiers) {
    // The lists mix files with the comment lines that group them, and those are no paths.
    if (fichier.starts_with(u"//")) continue;
    // The constructor is in the source beside the header.
    if (fichier.ends_with(u".h")) fichier = fichier.substr(0, fichier.size() - 2) + u".cpp";
    // A file that cannot be opened leaves the stream in error, so the loop below reads nothing and
    // the search goes on with the next file.
    std::ifstream flux{std::filesystem::path(U8(fichier))};
    std::string ligne;
    while (std::getline(flux, ligne))
      if (LigneConstructeur(U(ligne), AClasse)) {
        OuvrirCheminLocal(fichier);
        return;
      }
  }
}

void TFicheEspionStructureF11::ChoisirCouleur(bool APolice) {
  TControl* c = nullptr;
  if (!GetControleCourant(c)) return;
  auto* dialogue = Nouveau<TQLColorDialog>(this);
  // The dialog starts from the colour of the current control, even when several controls are
  // selected.
  dialogue->Color = APolice ? c->Font()->Color() : c->Color();
  const bool choisi = dialogue->Execute();
  // The choice is copied out because the dialog is freed before the colour is applied; a cancelled
  // dialog changes nothing.
  const TColor couleur = dialogue->Color;
  dialogue->Free();
  if (choisi) AppliquerCouleur(APolice, couleur);
}

} // namespace Quorlin
