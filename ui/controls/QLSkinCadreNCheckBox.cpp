#include "ui/controls/QLSkinCadreNCheckBox.h"

#include "foundation/Chaine.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewer.h"

#include <algorithm>

#include <functional>
#include <utility>
#include <vector>

namespace Quorlin {

namespace {

const String ChaineVide;

// Names are matched as the run time's string lists match them: case aside.
bool MemeNom(const String& A, const String& B) { return A == B || AnsiUpperCase(A) == AnsiUpperCase(B); }

// A word wider than the box (a long path) wraps rather than being cut.
constexpr StringView BlocGras = u"<div style=\"font-weight: bold; overflow-wrap: anywhere;\">";
constexpr StringView BlocNormal = u"<div style=\"overflow-wrap: anywhere;\">";

// A certificate's fingerprint: at least 16 hexadecimal pairs joined by ":".
// It is shown on lines of its own, 16 pairs a line, so that it breaks only
// between whole groups, never inside a pair nor at any pair the width
// happens to reach.
constexpr size_t KPairesMinimalesEmpreinte = 16;
constexpr size_t KPairesParLigneEmpreinte = 16;

bool EstHexa(char16_t C) { return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'); }

// The length of the fingerprint that starts at ADebut, 0 when none does.
size_t LongueurEmpreinte(StringView ATexte, size_t ADebut) {
  const size_t n = ATexte.size();
  if (ADebut > 0 && (EstHexa(ATexte[ADebut - 1]) || ATexte[ADebut - 1] == u':')) return 0;
  size_t p = ADebut, paires = 0, fin = ADebut;
  while (p + 1 < n && EstHexa(ATexte[p]) && EstHexa(ATexte[p + 1]) && (p + 2 >= n || !EstHexa(ATexte[p + 2]))) {
    ++paires;
    fin = p + 2;
    if (fin >= n || ATexte[fin] != u':') break;
    p = fin + 1;
  }
  // A run of hex digits and colons that goes on past the pairs is
  // something else.
  size_t suite = fin;
  while (suite < n && (EstHexa(ATexte[suite]) || ATexte[suite] == u':')) ++suite;
  if (suite > fin + 1 || (suite == fin + 1 && ATexte[fin] != u':')) return 0;
  return paires >= KPairesMinimalesEmpreinte ? fin - ADebut : 0;
}

// A plain text as HTML, its lines kept; a fingerprint goes on lines of its
// own, each whole (the text around it before and after).
String EncoderTexteAvecEmpreintes(StringView ATexte) {
  const String texte = StringReplaceTout(String(ATexte), u"\r", u"");
  String html;
  bool apresBloc = false;
  size_t debutLigne = 0;
  for (;;) {
    const size_t finLigne = std::min(texte.find(u'\n', debutLigne), texte.size());
    if (debutLigne > 0 && !apresBloc) html += u"<br />";
    apresBloc = false;
    const StringView ligne = StringView(texte).substr(debutLigne, finLigne - debutLigne);
    size_t morceau = 0;
    for (size_t i = 0; i < ligne.size();) {
      const size_t longueur = LongueurEmpreinte(ligne, i);
      if (longueur == 0) {
        ++i;
        continue;
      }
      html += EncoderTexteHtml(ligne.substr(morceau, i - morceau));
      const size_t parLigne = 3 * KPairesParLigneEmpreinte;
      for (size_t d = 0; d < longueur; d += parLigne)
        html += u"<div style=\"white-space: nowrap;\">" +
                EncoderTexteHtml(ligne.substr(i + d, std::min(parLigne, longueur - d))) + u"</div>";
      i += longueur;
      while (i < ligne.size() && ligne[i] == u' ') ++i;
      morceau = i;
      apresBloc = true;
    }
    if (morceau < ligne.size()) {
      html += EncoderTexteHtml(ligne.substr(morceau));
      apresBloc = false;
    }
    if (finLigne >= texte.size()) break;
    debutLigne = finLigne + 1;
  }
  return html;
}

// A line of a plain text that reads as one piece: a path, or a command
// naming a file ("openssl x509 … -in "D/certificat.pem""), alone on its
// line. It holds a "/" inside a word, and no punctuation mark ends it as
// a sentence ends.
bool LigneEntiere(StringView ALigne) {
  const String ligne = Trim(String(ALigne));
  if (ligne.empty() || StringView(u".:;,!?").find(ligne.back()) != StringView::npos) return false;
  for (size_t i = 0; i + 1 < ligne.size(); ++i)
    if (ligne[i] == u'/' && ligne[i + 1] > u' ') return true;
  return false;
}

// The box never grows wider than this for such a line (at 96 dpi), nor
// past the screen's work area.
constexpr int32_t KLargeurMaximaleLigneEntiere = 720;

} // namespace

TFrameNCheckBox::TFrameNCheckBox(TComponent* AOwner) : TQLFrame(AOwner) {
  // The layout, at 96 dpi.
  SetBounds(0, 0, 418, 156);
  Padding().SetLeft(15);
  HorzScrollBar()->SetVisible(false);
  VertScrollBar()->SetVisible(false);
  SetTabStop(true);

  FHTMLViewer = Nouveau<TQLHTMLViewer>(this);
  FHTMLViewer->SetName(u"HTMLViewer");
  FHTMLViewer->SetAlign(alTop);
  FHTMLViewer->SetAlignWithMargins(true);
  FHTMLViewer->Margins().SetBounds(0, 3, 0, 3);
  FHTMLViewer->VertScrollBar()->SetVisible(false);
  FHTMLViewer->CursorEdit = crHandPoint;
  FHTMLViewer->SetParent(this);

  FPanelCheckBox = Nouveau<TQLSkinPanel>(this);
  FPanelCheckBox->SetName(u"FPanelCheckBox");
  FPanelCheckBox->SetAlign(alTop);
  FPanelCheckBox->SetAlignWithMargins(true);
  FPanelCheckBox->Margins().SetBounds(15, 3, 0, 0);
  FPanelCheckBox->SetBevelOuter(bvNone);
  FPanelCheckBox->SetParentColor(true);
  FPanelCheckBox->SetParent(this);

  FCheckBoxBas = Nouveau<TQLCheckBox>(this);
  FCheckBoxBas->SetName(u"FCheckBoxBas");
  FCheckBoxBas->SetAlign(alTop);
  FCheckBoxBas->SetAlignWithMargins(true);
  FCheckBoxBas->Margins().SetBounds(0, 15, 0, 3);
  FCheckBoxBas->SetAutoSize(true);
  FCheckBoxBas->SetWordWrap(true);
  FCheckBoxBas->SetTargetWidth(91);
  FCheckBoxBas->SetParent(this);

  SetParentColor(true);
  FPanelCheckBox->SetVisible(false);
  FCheckBoxBas->SetCaption(String());
  FCheckBoxBas->SetVisible(false);
  Constraints().SetMaxHeight(HauteurMaximale);
}

const String& TFrameNCheckBox::Texte(int32_t AGenre) const {
  if (AGenre < ttnTitreMessage || AGenre > ttnTexteCheckBoxBas) return ChaineVide;
  return FTextes[AGenre];
}

void TFrameNCheckBox::SetTexte(int32_t AGenre, const String& ATexte) {
  if (AGenre >= ttnTitreMessage && AGenre <= ttnTexteCheckBoxBas) {
    String texte = Trim(ATexte);
    if (texte == FTextes[AGenre]) return;
    FTextes[AGenre] = std::move(texte);
  }
  MettreAJour();
}

void TFrameNCheckBox::AjouterControle(TControl* AControle, const String& ANom, int32_t APosition, int32_t ANiveau,
                                      const String& ACaption, bool AChecked, const TNotifyEvent& AOnClick) {
  if (!AControle) return;
  FPanelCheckBox->HandleNeeded();
  FPanelCheckBox->SetVisible(true);

  if (auto* cb = dynamic_cast<TQLCheckBox*>(AControle)) {
    cb->SetWordWrap(true);
    cb->SetChecked(AChecked);
    cb->SetCaption(ACaption);
    cb->OnClick = AOnClick;
    cb->SetTargetHeight(Height());
  } else if (auto* rb = dynamic_cast<TQLRadioButton*>(AControle)) {
    rb->SetWordWrap(true);
    rb->SetChecked(AChecked);
    rb->SetCaption(ACaption);
    rb->OnClick = AOnClick;
    rb->SetTargetHeight(Height());
  } else if (auto* bouton = dynamic_cast<TButtonChoix*>(AControle)) {
    bouton->SetGroupeAlignement(taLeftJustify);
    bouton->SetCaption(ACaption);
    bouton->OnClick = AOnClick;
  }

  AControle->SetAlignWithMargins(true);
  TMargins& marges = AControle->Margins();
  marges.SetBounds(ANiveau * marges.Left(), 0, 0, marges.Bottom());
  AControle->SetAlign(alTop);
  AControle->SetParent(FPanelCheckBox);

  std::pair<String, TControl*> entree{ANom.empty() ? ACaption : ANom, AControle};
  if (APosition >= 0 && APosition < NombreControles())
    FControles.insert(FControles.begin() + APosition, std::move(entree));
  else
    FControles.push_back(std::move(entree));

  RecalculerHauteurPanel();
  MettreAJour();
}

TControl* TFrameNCheckBox::ControleParNom(const String& ANom) const {
  for (const auto& [nom, controle] : FControles)
    if (MemeNom(nom, ANom)) return controle;
  return nullptr;
}

int32_t TFrameNCheckBox::NombreControlesVisibles() const {
  return int32_t(std::count_if(FControles.begin(), FControles.end(),
                               [](const auto& AEntree) { return AEntree.second->Visible(); }));
}

String TFrameNCheckBox::NomIemeControleVisible(int32_t AIeme) const {
  if (AIeme < 0) return String();
  for (const auto& [nom, controle] : FControles) {
    if (!controle->Visible()) continue;
    if (AIeme-- == 0) return nom;
  }
  return String();
}

void TFrameNCheckBox::RecalculerHauteurPanel() {
  std::vector<TControl*> controles;
  for (const auto& entree : FControles) {
    TControl* c = entree.second;
    // Aligned to the top, a button would take the panel's width: the right
    // margin gives it back the width its caption asked for.
    if (auto* bouton = dynamic_cast<TButtonChoix*>(c))
      bouton->Margins().SetRight(
          std::max(0, FPanelCheckBox->Width() - bouton->Margins().Left() - bouton->TailleTexte().cx));
    controles.push_back(c);
  }
  const int32_t bas = OrdonnerControlesAlignes(controles);
  FPanelCheckBox->SetHeight(bas + FPanelCheckBox->Padding().Bottom());
}

String TFrameNCheckBox::ConstruireHtml() const {
  String html;
  auto ajouter = [&](int32_t AGenre, StringView ABloc) {
    const String& texte = FTextes[AGenre];
    if (texte.empty()) return;
    if (!html.empty()) html += u"<br />";
    html += ABloc;
    if (AGenre == ttnTexteMessage && FDisplayHTML)
      html += texte;
    else
      html += EncoderTexteAvecEmpreintes(texte);
    html += u"</div>";
  };
  ajouter(ttnTitreMessage, BlocGras);
  ajouter(ttnTexteMessage, BlocNormal);
  ajouter(ttnTitreQuestion, BlocGras);
  ajouter(ttnTexteQuestion, BlocNormal);
  return html;
}

int32_t TFrameNCheckBox::LargeurLignesEntieres() {
  String html;
  for (const int32_t genre : {int32_t(ttnTexteMessage), int32_t(ttnTexteQuestion)}) {
    if (genre == ttnTexteMessage && FDisplayHTML) continue;
    for (const String& ligne : DecouperChaine(StringReplaceTout(FTextes[genre], u"\r", u""), u"\n"))
      if (LigneEntiere(ligne))
        html += u"<div style=\"white-space: nowrap;\">" + EncoderTexteHtml(Trim(ligne)) + u"</div>";
  }
  if (html.empty()) return 0;
  // Measured as the viewer lays them out, on one line each.
  FHTMLViewer->AfficherHTML(html);
  TRect besoin;
  FHTMLViewer->MesurerDocument(besoin, 1 << 20);
  return besoin.Right;
}

int32_t TFrameNCheckBox::LargeurMaximale() const {
  const int32_t ppi = CurrentPPI() > 0 ? CurrentPPI() : 96;
  int32_t largeur = ValeurPourDPI(KLargeurMaximaleLigneEntiere, ppi);
  const int32_t travail = Screen ? Screen->WorkAreaRect().Width() : 0;
  if (travail > 0) largeur = std::min(largeur, travail - ValeurPourDPI(48, ppi));
  return largeur;
}

void TFrameNCheckBox::MettreAJour() {
  ++FNombreMisesAJour;
  HandleNeeded();
  const String& bas = FTextes[ttnTexteCheckBoxBas];
  FCheckBoxBas->SetVisible(!bas.empty());
  FCheckBoxBas->SetCaption(bas);

  FSourceHtml = ConstruireHtml();
  FHTMLViewer->SetVisible(!FSourceHtml.empty());
  if (FHTMLViewer->Visible()) {
    auto hauteurAvecMarges = [](const TControl* C) {
      return C->Visible() ? C->Height() + C->Margins().Top() + C->Margins().Bottom() : 0;
    };
    const int32_t hauteurMax = Constraints().MaxHeight() - FHTMLViewer->Margins().Top() -
                               FHTMLViewer->Margins().Bottom() - hauteurAvecMarges(FCheckBoxBas) -
                               hauteurAvecMarges(FPanelCheckBox);
    // A path or a command alone on its line stays whole: the content
    // widens for it, as far as its maximum (past that, the line breaks
    // after a "/" or between two words).
    const int32_t entieres = LargeurLignesEntieres();
    if (entieres > 0) {
      const int32_t voulue = std::min(Width() + entieres + FHTMLViewer->LargeurBarre() - FHTMLViewer->Width() + 1,
                                      LargeurMaximale());
      if (voulue > Width()) {
        // Kept by the box, which otherwise sizes the content to its
        // children's widths.
        Constraints().SetMinWidth(voulue);
        SetWidth(voulue);
      }
    }
    FHTMLViewer->SetDimensionsMax(FHTMLViewer->Width(), hauteurMax);
    FHTMLViewer->AfficherHTML(FSourceHtml);
    FHTMLViewer->SetDimensionsMax(0, 0);
  }
  OrdonnerControlesAlignes({FHTMLViewer, FPanelCheckBox, FCheckBoxBas});
}

void TFrameNCheckBox::SetParent(TWinControl* AParent) {
  TQLFrame::SetParent(AParent);
  if (!AParent) return;
  const int32_t ppi = CurrentPPI();
  if (ppi == FPPI || ppi <= 0) return;
  // The layout was made at FPPI; the fonts, made at the screen's DPI, are
  // already at their size.
  std::vector<std::pair<TControl*, int32_t>> polices;
  const std::function<void(TControl*)> noter = [&](TControl* AControle) {
    polices.emplace_back(AControle, AControle->Font()->Height());
    if (auto* conteneur = dynamic_cast<TWinControl*>(AControle))
      for (int32_t i = 0; i < conteneur->ControlCount(); ++i) noter(conteneur->Controls(i));
  };
  noter(this);
  ChangeScale(ppi, FPPI);
  for (const auto& [controle, hauteur] : polices)
    if (!controle->ParentFont()) controle->Font()->SetHeight(hauteur);
  FPPI = ppi;
  // The texts' limit is the same at any DPI.
  Constraints().SetMaxHeight(HauteurMaximale);
}

void TFrameNCheckBox::Notification(TComponent* AComposant, TOperation AOperation) {
  TQLFrame::Notification(AComposant, AOperation);
  // An added control freed by someone else leaves the list.
  if (AOperation == opRemove)
    std::erase_if(FControles, [AComposant](const auto& AEntree) {
      return static_cast<TComponent*>(AEntree.second) == AComposant;
    });
}

} // namespace Quorlin
