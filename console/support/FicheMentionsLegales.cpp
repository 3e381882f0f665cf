/*
 * Builds a modal credits window listing third-party components, each with its licence, filtered by
 * a bit mask. The table in LignesCredits feeds Remplir, which stores one FCredits entry per
 * matching row and clones two hidden model labels for it. Text and positions come later: DoShow
 * calls Disposer, which measures the captions and sizes the form around them. Remplir therefore
 * has to run before the form is shown, as Afficher does. A click goes back through FCredits by
 * index to find the address, then through Cliquer to the Ouvrir callback.
 */
#include "console/support/FicheMentionsLegales.h"

#include "application/LancerProcessusExterne.h"
#include "platform/ihm/Canvas.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

namespace {

String Spdx(const char16_t* AIdentifiant) { return u"https://spdx.org/licenses/" + String(AIdentifiant) + u".html"; }

} // namespace

// Bit 0: the controller, bit 1: the console, bit 2: the console's
// printing, pictures and fonts.  What the programs link, load at run time
// (libcurl) or use from their headers (Boost, JSON for Modern C++).
const std::vector<TypeLigneCredits>& LignesCredits() {
  // Built once, on the first call, then shared by reference with later callers. Row order here is
  // the order on screen. The last number is the mask: 6 is 2 + 4, so the row serves both the
  // console and its printing part.
  static const std::vector<TypeLigneCredits> lignes = {
      {u"Qt 6", u"https://www.qt.io", u"(LGPL 3.0)", Spdx(u"LGPL-3.0-only"), 2},
      {u"Hunspell", u"https://hunspell.github.io", u"(MPL 1.1 / GPL 2.0 / LGPL 2.1)", Spdx(u"MPL-1.1"), 2},
      {u"libqrencode", u"https://fukuchi.org/works/qrencode/", u"(LGPL 2.1)", Spdx(u"LGPL-2.1-or-later"), 6},
      {u"OpenSSL", u"https://www.openssl.org", u"(Apache 2.0)", Spdx(u"Apache-2.0"), 3},
      {u"ICU", u"https://icu.unicode.org", u"(Unicode 3.0)", Spdx(u"Unicode-3.0"), 7},
      {u"Liberation Fonts", u"https://github.com/liberationfonts", u"(SIL OFL 1.1)", Spdx(u"OFL-1.1"), 4},
      {u"DejaVu Fonts", u"https://dejavu-fonts.github.io", u"(Bitstream Vera)", Spdx(u"Bitstream-Vera"), 4},
      {u"Carlito", u"https://github.com/googlefonts/carlito", u"(SIL OFL 1.1)", Spdx(u"OFL-1.1"), 4},
      {u"QPDF", u"https://qpdf.sourceforge.io", u"(Apache 2.0)", Spdx(u"Apache-2.0"), 4},
      {u"libsystemd", u"https://systemd.io", u"(LGPL 2.1)", Spdx(u"LGPL-2.1-or-later"), 1},
      {u"libxml2", u"https://gitlab.gnome.org/GNOME/libxml2", u"(MIT)", Spdx(u"MIT"), 6},
      {u"libxslt", u"https://gitlab.gnome.org/GNOME/libxslt", u"(MIT)", Spdx(u"MIT"), 6},
      {u"XMLSec", u"https://www.aleksey.com/xmlsec/", u"(MIT)", Spdx(u"MIT"), 6},
      {u"zlib", u"https://zlib.net", u"(zlib)", Spdx(u"Zlib"), 6},
      {u"PCRE2", u"https://www.pcre.org", u"(BSD 3 clauses)", Spdx(u"BSD-3-Clause"), 6},
      {u"libjpeg-turbo", u"https://libjpeg-turbo.org", u"(IJG / BSD 3 clauses)", Spdx(u"IJG"), 4},
      {u"libpng", u"http://www.libpng.org/pub/png/libpng.html", u"(libpng 2.0)", Spdx(u"libpng-2.0"), 4},
      {u"FreeType", u"https://freetype.org", u"(FreeType)", Spdx(u"FTL"), 4},
      {u"HarfBuzz", u"https://harfbuzz.github.io", u"(MIT)", Spdx(u"MIT"), 4},
      {u"Boost", u"https://www.boost.org", u"(Boost 1.0)", Spdx(u"BSL-1.0"), 7},
      {u"CUPS", u"https://openprinting.github.io/cups/", u"(Apache 2.0)", Spdx(u"Apache-2.0"), 6},
      {u"libcurl", u"https://curl.se", u"(curl)", Spdx(u"curl"), 7},
      {u"Duktape", u"https://duktape.org", u"(MIT)", Spdx(u"MIT"), 1},
      {u"libidn2", u"https://gitlab.com/libidn/libidn2", u"(LGPL 3.0)", Spdx(u"LGPL-3.0-or-later"), 3},
      {u"libacl", u"https://savannah.nongnu.org/projects/acl", u"(LGPL 2.1)", Spdx(u"LGPL-2.1-or-later"), 3},
      {u"Zstandard", u"https://facebook.github.io/zstd/", u"(BSD 3 clauses)", Spdx(u"BSD-3-Clause"), 3},
      {u"JSON for Modern C++", u"https://github.com/nlohmann/json", u"(MIT)", Spdx(u"MIT"), 3},
      {u"double-conversion", u"https://github.com/google/double-conversion", u"(BSD 3 clauses)",
       Spdx(u"BSD-3-Clause"), 2},
      {u"fontconfig", u"https://www.freedesktop.org/wiki/Software/fontconfig/", u"(MIT)", Spdx(u"MIT"), 4},
      {u"GNU libunistring", u"https://www.gnu.org/software/libunistring/", u"(LGPL 3.0)", Spdx(u"LGPL-3.0-or-later"),
       7},
  };
  return lignes;
}

// Creates the fixed controls only; no credit row exists yet. The two model labels carry the font,
// colour and starting position that the rows inherit.
TFicheMentionsLegales::TFicheMentionsLegales(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetCaption(Res(RS_MentionsLegales));
  SetPosition(poMainFormCenter);
  // Kept as a replaceable callback so that the way an address is opened can be changed without
  // touching the click handling.
  Ouvrir = [](const String& AAdresse) { LancerProcessusExterne(u"xdg-open", {AAdresse}); };
  FLabelExplication = Nouveau<TQLLabel>(this);
  FLabelExplication->SetParent(this);
  FLabelExplication->SetLeft(ValeurAuDPI(10));
  FLabelExplication->SetTop(ValeurAuDPI(10));
  FLabelModele = Nouveau<TQLLabel>(this);
  FLabelModele->SetParent(this);
  FLabelModele->SetBounds(ValeurAuDPI(20), ValeurAuDPI(34), ValeurAuDPI(100), ValeurAuDPI(16));
  FLabelModele->Font()->SetColor(clBlue);
  FLabelModele->Font()->SetStyle({fsBold, fsUnderline});
  FLabelInfoModele = Nouveau<TQLLabel>(this);
  FLabelInfoModele->SetParent(this);
  FLabelInfoModele->SetBounds(ValeurAuDPI(130), ValeurAuDPI(34), ValeurAuDPI(100), ValeurAuDPI(16));
  FLabelInfoModele->Font()->SetColor(clBlue);
  FPanelFermer = Nouveau<TQLSkinPanel>(this);
  FPanelFermer->SetParent(this);
  FPanelFermer->SetAlign(alBottom);
  FPanelFermer->SetHeight(ValeurAuDPI(36));
  FPanelFermer->SetBevelOuter(bvNone);
  FBtnFermer = Nouveau<TQLButton>(this);
  FBtnFermer->SetParent(FPanelFermer);
  FBtnFermer->SetCaption(Res(Fiche_MentionsLegales_RS_Fermer));
  // Setting a modal result ends the ShowModal loop started in Afficher.
  FBtnFermer->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
}

void TFicheMentionsLegales::Afficher(uint8_t AMasque, const String& AProduit) {
  // The form gets no owner, so the unique_ptr alone destroys it once ShowModal has returned.
  std::unique_ptr<TFicheMentionsLegales> fiche(Nouveau<TFicheMentionsLegales>(nullptr));
  fiche->Remplir(AMasque, AProduit);
  fiche->ShowModal();
}

// Clones a model's look, not its position or caption, which Placer sets later. ALicence chooses
// which of the entry's two addresses a click opens. With an empty address the copy becomes plain
// black text without underline or click handler.
TQLLabel* TFicheMentionsLegales::CopierModele(TQLLabel* AModele, const String& AAdresse, int32_t AIndice,
                                              bool ALicence) {
  auto* copie = Nouveau<TQLLabel>(AModele->Owner());
  copie->SetParent(AModele->Parent());
  copie->Font()->Assign(*AModele->Font());
  copie->SetAlignment(AModele->Alignment());
  // Placer gives each label its measured bounds, so the label must not resize itself.
  copie->SetAutoSize(false);
  copie->SetTag(AIndice);
  if (!AAdresse.empty()) {
    copie->SetCursor(crHandPoint);
    // Captures the index rather than a reference to the entry, because FCredits may reallocate
    // while Remplir is still adding rows.
    copie->OnClick = [this, AIndice, ALicence](TObjet*) {
      const TypeCredit& c = FCredits.at(size_t(AIndice));
      Cliquer(ALicence ? c.StrInfoLien : c.StrLabelLien);
    };
  } else {
    copie->Font()->SetColor(clBlack);
    TFontStyles style = copie->Font()->Style();
    style.Exclure(fsUnderline);
    copie->Font()->SetStyle(style);
  }
  return copie;
}

void TFicheMentionsLegales::Cliquer(const String& AAdresse) {
  // Does nothing for an empty address or when no callback is set; calling an empty function object
  // would throw.
  if (!AAdresse.empty() && Ouvrir) Ouvrir(AAdresse);
}

// Appends to FCredits without clearing it, so a second call adds rows after the existing ones.
void TFicheMentionsLegales::Remplir(uint8_t AMasque, const String& AProduit,
                                    const std::vector<TypeLigneCredits>& ALignes) {
  FRempli = true;
  FProduit = AProduit;
  FLabelModele->SetVisible(false);
  FLabelInfoModele->SetVisible(false);
  for (const TypeLigneCredits& l : ALignes) {
    // One shared bit is enough: with AMasque 2, a row marked 3 is kept (3 & 2 = 2) and a row
    // marked 4 is skipped.
    if (!(l.Masque & AMasque)) continue;
    // Read before push_back, so it equals the position the new entry will take: with three entries
    // stored, the next one gets index 3.
    const int32_t indice = int32_t(FCredits.size());
    TypeCredit c;
    c.StrLabel = l.Composant;
    c.StrLabelLien = l.AdresseComposant;
    c.StrInfo = l.Licence;
    c.StrInfoLien = l.AdresseLicence;
    FCredits.push_back(c);
    FCredits.back().FLabel = CopierModele(FLabelModele, l.AdresseComposant, indice, false);
    FCredits.back().FLabelInfo = CopierModele(FLabelInfoModele, l.AdresseLicence, indice, true);
  }
}

// Sizes the label to its text and widens ATaille to cover it plus 4 pixels. ATaille only grows, so
// successive calls accumulate the extent of all labels placed with it.
void TFicheMentionsLegales::Placer(TQLLabel* ALabel, int32_t X, int32_t Y, const String& ATexte, TSize& ATaille) {
  TCanvas& c = *ALabel->Canvas();
  // The canvas must carry the label's own font before measuring, or a bold caption could be given
  // bounds that are too narrow.
  c.Font()->Assign(*ALabel->Font());
  const int32_t largeur = c.TextWidth(ATexte);
  const int32_t hauteur = c.TextHeight(ATexte);
  ALabel->SetBounds(X, Y, largeur, hauteur);
  ALabel->SetCaption(ATexte);
  ATaille.cx = std::max(ATaille.cx, X + largeur + 4);
  ATaille.cy = std::max(ATaille.cy, Y + hauteur + 4);
}

void TFicheMentionsLegales::Disposer() {
  const String explication =
      Format(Res(FCredits.size() == 1 ? RS_ComposantSuivant_S : RS_ComposantsSuivants_S), {FProduit});
  Placer(FLabelExplication, FLabelExplication->Left(), FLabelExplication->Top(), explication, FTaille);
  TSize lignes{0, 0};
  int32_t x = FLabelModele->Left();
  int32_t y = FLabelModele->Top();
  // Each row starts 4 pixels below the previous one: a top of 34 and a height of 16 put the next
  // at 54. The licence label follows its component directly, so licences do not form an aligned
  // column.
  for (TypeCredit& c : FCredits) {
    Placer(c.FLabel, x, y, c.StrLabel, lignes);
    Placer(c.FLabelInfo, c.FLabel->Left() + c.FLabel->Width() + 4, y, c.StrInfo, lignes);
    x = FLabelModele->Left();
    y = c.FLabel->Top() + c.FLabel->Height() + 4;
  }
  // Repeats the left margin on the right, then reserves height for the bottom panel, which would
  // otherwise cover the last rows.
  lignes.cx += FLabelModele->Left();
  lignes.cy += FPanelFermer->Height() + 16;
  FTaille.cx = std::max(FTaille.cx, lignes.cx);
  FTaille.cy = std::max(FTaille.cy, lignes.cy);
  SetClientWidth(FTaille.cx + 20);
  SetClientHeight(FTaille.cy + 5);
  // The button must have its final size, and the form its final width, before this placement. A
  // panel 400 wide and a button 80 wide give a left of 310.
  FBtnFermer->AjusterTaille();
  FBtnFermer->SetLeft(FPanelFermer->ClientWidth() - FBtnFermer->Width() - 10);
  FBtnFermer->SetTop((FPanelFermer->ClientHeight() - FBtnFermer->Height()) / 2);
  SetBorderStyle(bsDialog);
}

void TFicheMentionsLegales::DoShow() {
  // Layout comes before the inherited call so that the form already has its final size there.
  // Focus waits until after it, and is set only if the button can take it.
  Disposer();
  TQLSkinForm::DoShow();
  if (FBtnFermer->CanFocus()) FBtnFermer->SetFocus();
}

} // namespace Quorlin
