#include "console/support/QLHTMLTVDebugger.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Saisies.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/QLTreeTabAffList.h"
#include "ui/listframework/QLTreeviewListe.h"

namespace Quorlin {

namespace {

// The glyph of the check button, in the icon font.
constexpr TypeCodeChar KGlypheVerification = 59694;
constexpr TColor KRouge = 255;

String RectEtTaille(const TRect& R) {
  return Format(u"[%d,%d,%d,%d] %dx%d", {R.Left, R.Top, R.Right, R.Bottom, R.Width(), R.Height()});
}

} // namespace

bool DessinDiffereDuCalcul(THtmlContent* ANoeud) {
  const std::vector<TRect>& calcules = ANoeud->CalcRects();
  const std::vector<TRect>& dessines = ANoeud->Rects();
  const size_t n = std::min(calcules.size(), dessines.size());
  const bool cellule = THtmlDocument::TestBlockType(ANoeud, {TypeHtmlBlock::hbTd, TypeHtmlBlock::hbTh});
  for (size_t i = 0; i < n; ++i) {
    const TRect& c = calcules[i];
    const TRect& d = dessines[i];
    if (c == d) continue;
    // A cell the table widened is laid out as expected; one that grew
    // taller, or anything else that moved or changed size, is not.
    if (!cellule || c.Height() != d.Height()) return true;
  }
  return false;
}

TQLHtmlDebugger::TQLHtmlDebugger(TComponent* AOwner, TControl* AViewer)
    : THerite(AOwner, 1), FViewer(dynamic_cast<TQLCustomHTMLViewer*>(AViewer)) {
  if (!FViewer) throw EInvalidCast(u"Transtypage de classe incorrect");
  SetCaption(u"HTML Debugger");
  SetBounds(0, 0, 700, 600);
  FTVDebug = Nouveau<TQLTreeviewListe>(this);
  FTVDebug->SetName(u"TVDebug");
  FTVDebug->SetParent(this);
  FTVDebug->SetAlign(alClient);
  FTVDebug->SetActiverEdition(false);
  FTVDebug->SetActiverDragDrop(false);
  FTVDebug->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  FTVDebug->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FTVDebug->SetAvecBouton(TypeBoutonInterne::bCle, true);
  if (auto* bouton = FTVDebug->GetBoutonInterne(TypeBoutonInterne::bCle))
    bouton->SetImageQuorFont(KGlypheVerification, clNone);
  FTVDebug->OnBoutonCleClick = [this](TObjet*) { VerifierRectangles(); };
  FTVDebug->OnNodeChange = [this](TObjet*, uint32_t ANumero, const TypeTreeNode& ANoeud) {
    TVDebugChange(ANumero, ANoeud);
  };
  // A node is never ticked by hand: only the check marks nodes.
  FTVDebug->OnNodeChecking = [](TObjet*, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = false; };
  FTVDebug->SetOnNodeAccederHint(
      [this](TObjet*, uint32_t, const TypeTreeNode& ANoeud, String& ATexte) { ATexte += HintNoeud(ANoeud); });
  FMemo = Nouveau<TCustomMemo>(this);
  FMemo->SetName(u"Memo");
  FMemo->SetParent(this);
  FMemo->SetAlign(alBottom);
  FMemo->SetHeight(180);
  FMemo->SetReadOnly(true);
  FMemo->SetBarreVerticale(true);
}

TQLHtmlDebugger::~TQLHtmlDebugger() = default;

THtmlContent* TQLHtmlDebugger::ContenuDeNoeud(const TypeTreeNode& ANoeud) const {
  if (ANoeud.NumeroData == 0 || ANoeud.NumeroData > FContenus.size()) return nullptr;
  return FContenus[ANoeud.NumeroData - 1];
}

String TQLHtmlDebugger::HintNoeud(const TypeTreeNode& ANoeud) const {
  THtmlContent* contenu = ContenuDeNoeud(ANoeud);
  const String titre = contenu ? contenu->Title() : String();
  // The title is the document's text: shown as text, never as markup.
  return titre.empty() ? titre : Format(u"<div>Title: %s<div>", {EncoderTexteHtml(titre)});
}

void TQLHtmlDebugger::AjouterBranche(THtmlContent* AContenu, uint32_t APere) {
  for (THtmlContent* fils : AContenu->ChildNodes()) {
    TColor cadre = fils->ColorFrame();
    if (cadre == clNone) cadre = GetCouleurPremierPlan();
    const String legende =
        Format(u"<span style=\"font-weight: bold; color: red; font-family: Courier New;\">%s&nbsp;</span>",
               {fils->TypeToString()}) +
        SpanCouleursHtml(u"&nbsp;F&nbsp;", {fils->ColorBack(), fils->ColorFont(), cadre}, u"") + fils->DebugLine(false);
    TypeTreeNode noeud = DefaultHtmlTreeNode(legende, nullptr);
    FContenus.push_back(fils);
    noeud.NumeroData = uint32_t(FContenus.size());
    const uint32_t numero = FTVDebug->AjouterNoeudFin(APere, noeud);
    if (numero) AjouterBranche(fils, numero);
  }
}

void TQLHtmlDebugger::ChargerDocument() {
  THtmlDocument* document = FViewer->Document();
  FTVDebug->DebutMiseAJour();
  FTVDebug->Vider();
  FContenus.clear();
  TypeTreeNode racine = DefaultTreeNode(document->TypeToString(), nullptr);
  FContenus.push_back(document);
  racine.NumeroData = 1;
  const uint32_t numero = FTVDebug->AjouterNoeudFin(0, racine);
  if (numero) AjouterBranche(document, numero);
  if (const uint32_t premier = FTVDebug->GetPremierNoeud()) FTVDebug->DeployerNoeud(premier, false);
  FTVDebug->FinMiseAJour();
}

void TQLHtmlDebugger::SelectionnerContenu(THtmlContent* AContenu) {
  if (!AContenu) return;
  for (uint32_t numero : FTVDebug->GetNumeros()) {
    if (ContenuDeNoeud(FTVDebug->LireNoeud(numero)) != AContenu) continue;
    // Pointing at a node is no change of node: the details and the viewer
    // stay as they are.
    TProcNodeEvent evenement = std::move(FTVDebug->OnNodeChange);
    FTVDebug->OnNodeChange = nullptr;
    try {
      FTVDebug->SelectionnerNoeud(numero);
    } catch (...) {
      FTVDebug->OnNodeChange = std::move(evenement);
      throw;
    }
    FTVDebug->OnNodeChange = std::move(evenement);
    return;
  }
}

void TQLHtmlDebugger::TVDebugChange(uint32_t ANumero, const TypeTreeNode& ANoeud) {
  FMemo->SetText(u"");
  if (ANumero == 0) return;
  THtmlContent* contenu = ContenuDeNoeud(ANoeud);
  if (!contenu) return;
  String texte = contenu->DebugLine(false) + u"\r\n" + contenu->InfosToString();
  const size_t n = std::min(contenu->CalcRects().size(), contenu->Rects().size());
  for (size_t i = 0; i < n; ++i)
    if (contenu->CalcRects()[i] != contenu->Rects()[i])
      texte += u"\r\nCalc rect " + RectEtTaille(contenu->CalcRects()[i]) + u"\r\nDraw rect " +
               RectEtTaille(contenu->Rects()[i]);
  FMemo->SetText(texte);
  // Scrolled to the node when its top is off the viewer's visible part.
  bool avecHaut = true;
  int32_t haut = 0;
  if (!contenu->Rects().empty())
    haut = contenu->Rects().front().Top;
  else if (contenu->IsInLine())
    haut = contenu->ZoneRect().Top;
  else
    avecHaut = false;
  const int32_t position = FViewer->PositionDefilement();
  if (avecHaut && (haut < position || haut > position + FViewer->ClientHeight()))
    FViewer->SetPositionDefilement(haut - 20);
  FViewer->Invalidate();
  FViewer->DessinerContourNoeud(contenu);
}

int32_t TQLHtmlDebugger::VerifierRectangles() {
  std::vector<uint32_t> marques;
  FTVDebug->DebutMiseAJour();
  try {
    for (uint32_t numero : FTVDebug->GetNumeros()) {
      TypeTreeNode noeud;
      if (!FTVDebug->GetNoeud(numero, noeud)) continue;
      THtmlContent* contenu = ContenuDeNoeud(noeud);
      if (!contenu) continue;
      const bool marque = DessinDiffereDuCalcul(contenu);
      noeud.Checked = marque;
      noeud.CheckType = marque ? TypeNodeCheck::ncCheck : TypeNodeCheck::ncNone;
      noeud.FontColor = marque ? KRouge : 0;
      FTVDebug->ModifierNoeud(numero, noeud);
      if (marque) marques.push_back(numero);
    }
    for (uint32_t numero : marques) FTVDebug->Arbre().MakeVisible(numero);
  } catch (...) {
    FTVDebug->FinMiseAJour();
    throw;
  }
  FTVDebug->FinMiseAJour();
  return int32_t(marques.size());
}

TRef<IHtmlTVDebugger> TInstanciateurTVDebugger::Creer(TControl* AControle) {
  TComponent* proprietaire = AControle ? AControle->FormeParente() : nullptr;
  if (!proprietaire && Application) proprietaire = Application->MainForm();
  return TRef<IHtmlTVDebugger>(Nouveau<TQLHtmlDebugger>(proprietaire, AControle));
}

} // namespace Quorlin
