/*
 * Builds the HTML table of what a control draws, and answers questions about a control's class,
 * visibility and place on screen. For the table, the image tracer is emptied and switched on, the
 * control tree is repainted, and each recorded text becomes a row under the header of its kind.
 * The tracer's contents and the spy option are shared global state, so the order reset, switch on,
 * repaint, restore, read matters. The screen checks share one helper that looks up a window handle
 * without creating the window, so asking about a control does not change it.
 */
#include "ui/html/DebugImagesControles.h"

#include "foundation/DebuggerListeImage.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLPNGImage.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLQuorFontHtml.h"

namespace Quorlin {

namespace {

// Built on the first call and kept for the program's life, so looking up a name per character does
// not rebuild the list.
const std::vector<TypeEntreeCodeQuorFont>& NomsGlyphes() {
  static const std::vector<TypeEntreeCodeQuorFont> liste = ListeCodesQuorFont();
  return liste;
}

// One table row for one recorded text. A kind outside the three cases gives an empty string and so
// adds nothing to the table.
String LigneImageDebug(TDebugType AGenre, const String& ATexte, bool AImages) {
  switch (AGenre) {
  case TDebugType::dtQuorChar: {
    const TypeCodeChar code = ATexte[0];
    const String glyphe =
        AImages ? InfoCharEnImageHtml(20,
                                      TypeInfoChar::CreateBasic(code, clNone, TypeQuorFontState::efsNormal,
                                                                TypeQuorFontRatio::rGrand),
                                      clBlack)
                : BaliseQuorFontCodeHtml(code, clNone, u"", 0, u"");
    return Format(u"<tr>%s<td>%s</td></tr>", {CellulesGlyphes(ATexte), glyphe});
  }
  case TDebugType::dtPng: {
    TQLPngImage* image = GetImageCache(ATexte);
    // A name the cache no longer holds still shows, with no picture and a
    // size of 0 x 0.
    const String balise = !image ? String()
                          : AImages ? BaliseImgGraphiqueHtml(image, 0, TRect(), u"", u"")
                                    : GetImgTagCache(ATexte, TRect(), u"", u"");
    return Format(u"<tr><td>%s</td><td>%s</td><td style=\"text-align: right;\">&nbsp;%d</td>"
                  u"<td style=\"text-align: center;\">x</td><td>%d&nbsp;</td></tr>",
                  {EncoderTexteHtml(ATexte), balise, image ? image->Width() : 0, image ? image->Height() : 0});
  }
  case TDebugType::dtTextBrut:
    // Drawn texts are plain: they enter the table escaped.
    return Format(u"<tr><td>%s</td></tr>", {EncoderTexteHtml(ATexte)});
  }
  return {};
}

StringView EnTeteSection(TDebugType AGenre) {
  switch (AGenre) {
  case TDebugType::dtQuorChar: return u"<tr><th>QuorFont</th></tr>";
  case TDebugType::dtPng: return u"<tr><th>PngImage</th></tr>";
  case TDebugType::dtTextBrut: return u"<tr><th>Texte brut</th></tr>";
  }
  return {};
}

// Recurses through windowed children only; a child without a window gets no Repaint call of its
// own.
void RepeindreArbre(TControl* AControle) {
  AControle->Repaint();
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControle))
    for (int32_t i = 0; i < fenetre->ControlCount(); ++i)
      if (auto* enfant = dynamic_cast<TWinControl*>(fenetre->Controls(i))) RepeindreArbre(enfant);
}

// The window's handle when it exists; 0 otherwise (never creates it).
HWND FenetreExistante(const TWinControl* AControle) {
  if (!AControle || !AControle->HandleAllocated()) return 0;
  return const_cast<TWinControl*>(AControle)->Handle();
}

} // namespace

// Both vectors are cleared, then filled in step, so index i of each describes character i.
// Characters are UTF-16 units: one stored as a surrogate pair gives two entries. A unit of value
// 0x41 gives "#0041".
bool CodesGlyphes(StringView AGlyphes, std::vector<String>& ACodes, std::vector<String>& ANoms) {
  ACodes.clear();
  ANoms.clear();
  for (const char16_t c : AGlyphes) {
    ACodes.push_back(Format(u"#%.4x", {int32_t(c)}));
    const String nom = NomCodeQuorFont(NomsGlyphes(), TypeCodeChar(c));
    ANoms.push_back(nom.empty() ? String() : u" " + nom);
  }
  return !AGlyphes.empty();
}

String CodeEtNomGlyphe(char16_t ACar) {
  std::vector<String> codes, noms;
  const char16_t texte[1] = {ACar};
  // A true result guarantees at least one entry, which makes the reads at index 0 below valid.
  if (!CodesGlyphes(StringView(texte, 1), codes, noms)) return {};
  return codes[0] + u":" + noms[0];
}

String CellulesGlyphes(StringView AGlyphes) {
  std::vector<String> codes, noms;
  if (!CodesGlyphes(AGlyphes, codes, noms)) return u"<td></td>";
  String resultat;
  for (size_t i = 0; i < codes.size(); ++i) resultat += Format(u"<td>%s</td><td>%s</td>", {codes[i], noms[i]});
  return resultat;
}

String RapportImagesDebug(TControl* AControle, bool AImages) {
  // Done before the null test, so that a null control reports nothing instead of the rows of an
  // earlier run.
  TDebuggerListeImage::Reset();
  if (AControle) {
    // The tracer records only while the spy is on.
    const bool espion = OptionsLibrairies.EspionStructureQuorlin;
    OptionsLibrairies.EspionStructureQuorlin = true;
    RepeindreArbre(AControle);
    // Puts back the saved value rather than False: a spy already on before the call stays on.
    OptionsLibrairies.EspionStructureQuorlin = espion;
  }
  String resultat;
  for (const auto& [genre, textes] : TDebuggerListeImage::Contenu()) {
    resultat += EnTeteSection(genre);
    for (const String& texte : textes) resultat += LigneImageDebug(genre, texte, AImages);
  }
  // The table tags are added only around existing rows, so the caller can test for an empty
  // string.
  if (!resultat.empty()) resultat = u"<table border=\"1\">" + resultat + u"</table>";
  return resultat;
}

String ChaineClasses(const TObjet* AObjet, StringView AClasseArret) {
  const TClasse* classe = &AObjet->ClasseDe();
  String resultat(classe->ClassName());
  // Tested apart because the loop starts at the parent: without it, an object of the stop class
  // itself would list its ancestors up to the root. The same full list comes when no ancestor
  // bears that name.
  if (classe->ClassName() == AClasseArret) return resultat;
  for (classe = classe->ClassParent(); classe && classe->ClassName() != AClasseArret; classe = classe->ClassParent())
    resultat += u" > " + String(classe->ClassName());
  return resultat;
}

bool EstVisibleEcran(TControl* AControle) {
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControle)) {
    const HWND handle = FenetreExistante(fenetre);
    return handle && IsWindowVisible(handle);
  }
  // A control without a window of its own is judged by its parent's; no parent, or a parent with
  // no window yet, gives False.
  const HWND parent = FenetreExistante(AControle->Parent());
  return parent && IsWindowVisible(parent);
}

bool EtatFenetreIncoherent(TWinControl* AControle) {
  const HWND handle = FenetreExistante(AControle);
  // With no window yet there is nothing to disagree with the control; a null control ends here
  // too.
  if (!handle) return false;
  if (!dynamic_cast<TCustomForm*>(AControle) && IsWindowEnabled(handle) != AControle->Enabled()) return true;
  return IsWindowVisible(handle) != AControle->Visible();
}

bool RectEcranDefilement(TWinControl* AControle, TRect& ARect) {
  ARect = TRect();
  const HWND handle = FenetreExistante(AControle);
  if (!handle || !IsWindowVisible(handle)) return false;
  const TRect client = AControle->ClientRect();
  const TPoint origine = AControle->ClientToScreen(client.TopLeft());
  ARect = Bounds(origine.X, origine.Y, client.Width(), client.Height());
  // The larger of client size and range is kept, so a short range never shrinks the rectangle. A
  // 200 x 100 client at (50, 60) with a visible vertical bar of range 400 gives Bottom = 60 + 400
  // = 460, Right staying at 250.
  if (auto* defilant = dynamic_cast<TScrollingWinControl*>(AControle)) {
    if (defilant->VertScrollBar()->IsScrollBarVisible())
      ARect.Bottom = ARect.Top + std::max(ARect.Height(), defilant->VertScrollBar()->Range());
    if (defilant->HorzScrollBar()->IsScrollBarVisible())
      ARect.Right = ARect.Left + std::max(ARect.Width(), defilant->HorzScrollBar()->Range());
  }
  return true;
}

bool EstHorsParent(TControl* AControle) {
  TRect parent;
  if (!AControle->Visible() || !AControle->Parent() || !RectEcranDefilement(AControle->Parent(), parent)) return false;
  const TRect client = AControle->ClientRect();
  const TPoint hautGauche = AControle->ClientToScreen(client.TopLeft());
  const TPoint basDroit = AControle->ClientToScreen(TPoint{client.Right, client.Bottom});
  // Strict comparisons: a control that just touches the edge is inside. With the parent's Right at
  // 250, a right side at 250 passes and 251 is outside.
  return hautGauche.X < parent.Left || hautGauche.Y < parent.Top || basDroit.X > parent.Right ||
         basDroit.Y > parent.Bottom;
}

} // namespace Quorlin
