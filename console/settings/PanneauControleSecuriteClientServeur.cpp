/*
 * Shows the machines that have connected to the controller, with the time, address, suspended
 * state and suspension count of each, and lets the user refresh the list or lift the suspensions.
 * Records come from the settings cache, lose redundant anonymous entries on the way into FPostes,
 * and are copied in display order into FPostesTries, from which the cells are drawn.
 * ConstruireListe ties the steps together: it reads the sort column from the list, sorts, sizes
 * the rows and remakes the columns. It must therefore run after each change to the records or the
 * security level. Both buttons work through callbacks set by the owner of the frame.
 */
#include "console/settings/PanneauControleSecuriteClientServeur.h"

#include "common/foundation/DateFormat.h"
#include "communication/AdressesIp.h"
#include "console/core/GestionCacheParametresSecurite.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/Temps.h"
#include "platform/ihm/Canvas.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <algorithm>

namespace Quorlin {

namespace {

// A column's fixed description. Titre is a reference and must always be given, while Hint may be
// null for a column without a hint.
struct TypeColonnePoste {
  const char16_t* Nom;
  int32_t Largeur;
  const TChaineRessource& Titre;
  const TChaineRessource* Hint;
};

// The order here is a contract: a column's index is the number that Cellule switches on, and index
// plus one is its sort mode in Trier. ColPosteconnecteEtat, for example, is index 2, drawn by case
// 2 and sorted by case 3. Moving or adding an entry means changing both switches and the loops
// bounded by 4.
const TypeColonnePoste KColonnesPostes[] = {
    {u"ColPosteconnecteHeure", 94, RS_ColonneHeure, nullptr},
    {u"ColPosteconnecteIP", 240, RS_ColonneIP, &RS_HintColonneIP},
    {u"ColPosteconnecteEtat", 54, RS_ColonneEtat, &RS_HintColonneEtat},
    {u"ColPosteconnecteNbSusp", 90, RS_ColonneNbSusp, &RS_HintColonneNbSusp},
};

// A list column that holds no data of its own: it passes the row and its column number to the
// frame, which works out the text and paints it. FFiche is used without a test, so it must be set
// before the list first draws.
class TInfoColonneIPPosteConnecte : public TQLInfoColonneSuppressionDefinirColonnesAEradiquer {
  QL_CLASSE(TInfoColonneIPPosteConnecte, TQLInfoColonneSuppressionDefinirColonnesAEradiquer)
public:
  using TQLInfoColonneSuppressionDefinirColonnesAEradiquer::TQLInfoColonneSuppressionDefinirColonnesAEradiquer;

  void DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) override {
    FFiche->DessinerCelluleConnexion(FColonne, ARow, ARect);
  }
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override {
    // The style is put on the shared drawing canvas before the base class paints the title, since
    // the base class does the actual drawing.
    ORVIKStringList->GetCanvasDessin()->Font()->SetStyle({fsBold});
    TQLInfoColonneSuppressionDefinirColonnesAEradiquer::DessinerCelluleTitre(ACol, ARow, ARect, AState);
  }

  TFrameCP_PanneauControleSecuriteClientServeur* FFiche = nullptr;
  int32_t FColonne = 0;
};

// Ties broken by the address, then the machine.
bool AvantParAdresse(const TypeIPPosteConnecte& A, const TypeIPPosteConnecte& B) {
  // Makes the order total over address and machine name. An empty name sorts before any other, so
  // the anonymous record of an address comes ahead of its named machines, which the grouped
  // display relies on.
  const int32_t c = ComparerAdressesIp(A.IP, B.IP);
  if (c != 0) return c < 0;
  return A.IdentifiantMachine < B.IdentifiantMachine;
}

} // namespace

// Builds the controls in code, with the frame as their owner. The list, the label and the
// unblocking button must all exist before the closing call to ConstruireListe, which writes to
// each of them.
TFrameCP_PanneauControleSecuriteClientServeur::TFrameCP_PanneauControleSecuriteClientServeur(TComponent* AOwner)
    : TQLSkinFrame(AOwner) {
  SetName(u"FrameCP_PanneauControleSecuriteClientServeur");
  // Off the tab's frame on every side, the room and the buttons at the
  // screen's dots per inch (their captions grow with it).
  Padding().SetBounds(ValeurAuDPI(6), ValeurAuDPI(4), ValeurAuDPI(6), ValeurAuDPI(6));
  auto* derniere = Nouveau<TQLSkinPanel>(this);
  derniere->SetName(u"Panel1");
  derniere->SetParent(this);
  derniere->SetAlign(alTop);
  derniere->SetHeight(ValeurAuDPI(26));
  FBoutonRafraichir = Nouveau<TQLButton>(this);
  FBoutonRafraichir->SetName(u"OrvikSpeedButtonRafraichir");
  FBoutonRafraichir->SetParent(derniere);
  FBoutonRafraichir->SetAlign(alRight);
  FBoutonRafraichir->SetWidth(ValeurAuDPI(90));
  FBoutonRafraichir->SetCaption(Res(RS_Rafraichir));
  FBoutonRafraichir->OnClick = [this](TObjet*) { OrvikSpeedButtonRafraichirClick(); };
  FLabelDerniereConnexion = Nouveau<TQLLabel>(this);
  FLabelDerniereConnexion->SetName(u"LabelDerniereConnexion");
  FLabelDerniereConnexion->SetParent(derniere);
  FLabelDerniereConnexion->SetAlign(alClient);
  FLabelDerniereConnexion->Font()->SetStyle({fsBold});
  FLabelDerniereConnexion->SetLayout(tlCenter);

  auto* postes = Nouveau<TQLSkinPanel>(this);
  postes->SetName(u"OrvikPanelIPPosteConnecte");
  postes->SetParent(this);
  postes->SetAlign(alClient);
  auto* titre = Nouveau<TQLLabel>(this);
  titre->SetParent(postes);
  titre->SetAlign(alTop);
  titre->SetCaption(Res(RS_AdressesIPConnectees));
  auto* bas = Nouveau<TQLSkinPanel>(this);
  bas->SetName(u"QLSkinPanel1");
  bas->SetParent(postes);
  bas->SetAlign(alBottom);
  bas->SetHeight(ValeurAuDPI(30));
  bas->Padding().SetTop(ValeurAuDPI(4));
  FBoutonVider = Nouveau<TQLButton>(this);
  FBoutonVider->SetName(u"QLbsSkinButtonViderListeIPSuspendues1");
  FBoutonVider->SetParent(bas);
  FBoutonVider->SetAlign(alLeft);
  FBoutonVider->SetWidth(ValeurAuDPI(180));
  FBoutonVider->SetCaption(Res(RS_DebloquerIPSuspendues));
  FBoutonVider->OnClick = [this](TObjet*) { QLbsSkinButtonViderListeIPSuspendues1Click(); };
  FListe = Nouveau<TQLSkinListe>(this);
  FListe->SetName(u"OrvikSortedStringListIPPosteConnecte");
  FListe->SetParent(postes);
  FListe->SetAlign(alClient);
  FListe->SetFixedCols(0);
  FListe->SetFixedRows(1);
  FListe->SetNombreTris(1);
  FListe->SetScrollBars(ssVertical);
  FListe->ShowHintTitre = true;
  FListe->OnResize = [this](TObjet*) { ListeResize(); };
  ConstruireListe();
}

TFrameCP_PanneauControleSecuriteClientServeur::~TFrameCP_PanneauControleSecuriteClientServeur() = default;

// Without a cache the frame keeps what it shows. Of the security settings read, only the level is
// kept; the other variables are there because the call fills them all. The level and the records
// are both stored before the list is rebuilt, as the caption depends on one and the rows on the
// other.
void TFrameCP_PanneauControleSecuriteClientServeur::ChargerDepuisCache(TGestionCacheParametresSecurite* ACache) {
  if (!ACache) return;
  int32_t niveau = 0;
  bool filtrage = false, parInterdiction = false, consistant = false;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  ACache->LireParametresSecurite(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
  NiveauSecurite = uint32_t(niveau);
  RemplirTablePostes(ACache->LirePostesConnectes());
  ConstruireListe();
}

// Counts over FPostes, the records left after the duplicates are removed. A record taken from the
// displayed list is itself counted, so 1 means that its address has no other entry.
int32_t TFrameCP_PanneauControleSecuriteClientServeur::NombreEnregistrementsIP(const TypeIPPosteConnecte& APoste) const {
  return int32_t(std::count_if(FPostes.begin(), FPostes.end(),
                               [&](const TypeIPPosteConnecte& P) { return P.IP == APoste.IP; }));
}

void TFrameCP_PanneauControleSecuriteClientServeur::RemplirTablePostes(const std::vector<TypeIPPosteConnecte>& APostes) {
  FPostes = APostes;
  // Counted after the deletions already made: of two anonymous rows of one
  // address, the first goes and the second stays.
  for (size_t i = 0; i < FPostes.size();) {
    // An anonymous record is dropped when its address has exactly one other record. With one named
    // machine, the count is 2 and only the named row stays. With two named machines, the count is
    // 3 and the anonymous row is kept, to head the group when sorting by address. The index does
    // not advance after an erase, because the next record has moved into its place.
    if (FPostes[i].IdentifiantMachine.empty() && NombreEnregistrementsIP(FPostes[i]) == 2)
      FPostes.erase(FPostes.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

// Sorts a copy, leaving FPostes in the order received. Equal values in the chosen column fall
// through to the address comparison, as does mode 2, the address column itself. Each test returns
// only when the two values differ, which keeps the comparison a strict ordering as
// std::stable_sort requires.
void TFrameCP_PanneauControleSecuriteClientServeur::Trier() {
  FPostesTries = FPostes;
  auto ordre = [this](const TypeIPPosteConnecte& A, const TypeIPPosteConnecte& B) {
    switch (FModeTri) {
      case 1:
        if (A.TickcountDernierEvenement != B.TickcountDernierEvenement)
          return A.TickcountDernierEvenement < B.TickcountDernierEvenement;
        break;
      case 3:
        // Addresses that are not suspended come first.
        if (A.EnBlackListe != B.EnBlackListe) return !A.EnBlackListe;
        break;
      case 4:
        if (A.NombreSuspension != B.NombreSuspension) return A.NombreSuspension < B.NombreSuspension;
        break;
      default: break;
    }
    return AvantParAdresse(A, B);
  };
  std::stable_sort(FPostesTries.begin(), FPostesTries.end(), ordre);
}

// Can be called repeatedly, and is first called with no records. A level outside 1 to 4 leaves the
// caption as it was.
void TFrameCP_PanneauControleSecuriteClientServeur::ConstruireListe() {
  switch (NiveauSecurite) {
    case 1: FLabelDerniereConnexion->SetCaption(Res(RS_DernieresConnexions60)); break;
    case 2:
    case 3: FLabelDerniereConnexion->SetCaption(Res(RS_DernieresConnexions30)); break;
    case 4: FLabelDerniereConnexion->SetCaption(Res(RS_DernieresConnexions10)); break;
    default: break;
  }
  // The sort mode is found by matching the list's sort column name against the table, so
  // "ColPosteconnecteEtat" gives mode 3. An unknown or missing name falls back to mode 1, the time
  // column, and the list is told so that both agree.
  const String tri = FListe->GetNomColonneTri(1);
  FModeTri = 0;
  for (uint8_t i = 0; i < 4; ++i)
    if (tri == KColonnesPostes[i].Nom) FModeTri = uint8_t(i + 1);
  if (FModeTri == 0) {
    FModeTri = 1;
    FListe->SetNomColonneTri(1, KColonnesPostes[0].Nom);
  }
  Trier();
  // One row more than the records, for the title row; with no records, the title alone remains.
  FListe->SetRowCount(int32_t(FPostesTries.size()) + 1);
  FListe->ViderColonnes();
  TDictionnaireObjetsColonne objets;
  for (int32_t i = 0; i < 4; ++i) {
    const TypeColonnePoste& c = KColonnesPostes[i];
    const String titre = Res(c.Titre);
    auto* colonne = TInfoColonneIPPosteConnecte::CreateTitre<TInfoColonneIPPosteConnecte>(
        FListe, objets, c.Nom, titre, titre, c.Largeur, c.Hint ? Res(*c.Hint) : String(), true, nullptr);
    // Set straight after creation, since drawing a cell goes through both fields.
    colonne->FFiche = this;
    colonne->FColonne = i;
  }
  // The first build put no cursor: the columns did not exist yet.
  if (FListe->GetNomColonneTri(1) != KColonnesPostes[FModeTri - 1].Nom)
    FListe->SetNomColonneTri(1, KColonnesPostes[FModeTri - 1].Nom);
  ListeResize();
  FListe->Invalidate();
  // No address suspended, nothing to lift: the button says so in its
  // hint, whether the list is empty or holds addresses still allowed.
  const bool suspendue = std::any_of(FPostesTries.begin(), FPostesTries.end(),
                                     [](const TypeIPPosteConnecte& APoste) { return APoste.EnBlackListe; });
  FBoutonVider->SetEnabled(suspendue);
  FBoutonVider->SetHint(suspendue               ? String()
                        : FPostesTries.empty() ? Res(RS_RienADebloquer)
                                               : Res(RS_AucuneIPSuspendue));
  FBoutonVider->SetShowHint(!suspendue);
}

// Gives the address column whatever width the others leave, counting one extra pixel per column.
// With the others at 94, 54 and 90, they take 241; a list 500 wide with nothing outside its
// columns leaves 500 - 0 - 1 - 241 = 258. Nothing is done until the four columns exist.
void TFrameCP_PanneauControleSecuriteClientServeur::ListeResize() {
  if (FListe->ColCount() < 4) return;
  int32_t autres = 0;
  for (int32_t i = 0; i < FListe->ColCount(); ++i)
    if (i != 1) autres += FListe->GetColWidths(i) + 1;
  FListe->SetColWidths(1, FListe->Width() - FListe->GetLargeurHorsColonnes() - 1 - autres);
}

// Works out text and style without touching the canvas. ARow counts the title row, so row 1 is the
// first record; a row outside the records gives a default cell.
TFrameCP_PanneauControleSecuriteClientServeur::TypeCellule
TFrameCP_PanneauControleSecuriteClientServeur::Cellule(int32_t AColonne, int32_t ARow) const {
  TypeCellule c;
  const int32_t position = ARow - 1;
  if (position < 0 || size_t(position) >= FPostesTries.size()) return c;
  const TypeIPPosteConnecte& p = FPostesTries[size_t(position)];
  const String adresse = AdresseIpVersChaine(p.IP);
  switch (AColonne) {
    case 0:
      // A tick count is relative to the start of the machine that took it, so the time is shown
      // only when ControleurLocal is set. A zero count also leaves the cell blank.
      if (ControleurLocal && p.TickcountDernierEvenement)
        c.Texte = HeureEnTexte(TickVersDateTime(p.TickcountDernierEvenement, false), fdAvecSecondes);
      break;
    case 1:
      // For an address X with an anonymous record and machines PC1 and PC2, sorting by address
      // gives a bold "X" followed by indented italic "PC1 (X)" and "PC2 (X)". Under any other sort
      // the rows may be apart, so each machine reads "X - PC1" in plain type.
      if (p.IdentifiantMachine.empty()) {
        c.Texte = adresse;
        c.Gras = FModeTri == 2;
      } else if (FModeTri == 2 && NombreEnregistrementsIP(p) > 1) {
        c.Texte = u"   " + p.IdentifiantMachine + u" (" + adresse + u")";
        c.Italique = true;
      } else {
        c.Texte = adresse + u" - " + p.IdentifiantMachine;
      }
      break;
    case 2:
      if (p.EnBlackListe) {
        c.Texte = u"S";
        c.FondRouge = true;
        c.Centre = true;
      }
      break;
    case 3:
      c.Centre = true;
      // With 3 suspensions and 12 points, the cell reads "3" in red, or "3 (12)" in debug mode.
      // With no suspension it stays empty, or reads "(12)" in black in debug mode.
      if (p.NombreSuspension > 0) {
        c.Rouge = true;
        c.Texte = OptionsLibrairies.debug ? Format(u"%d (%d)", {int64_t(p.NombreSuspension), int64_t(p.PointBlackList)})
                                          : Format(u"%d", {int64_t(p.NombreSuspension)});
      } else if (OptionsLibrairies.debug) {
        c.Texte = Format(u"(%d)", {int64_t(p.PointBlackList)});
      }
      break;
    default: break;
  }
  return c;
}

void TFrameCP_PanneauControleSecuriteClientServeur::DessinerCelluleConnexion(int32_t AColonne, int32_t ARow,
                                                                            const TRect& ARect) {
  const int32_t position = ARow - FListe->Liste()->FixedRows();
  if (position < 0 || size_t(position) >= FPostesTries.size()) return;
  const TypeCellule c = Cellule(AColonne, ARow);
  TCanvas* canvas = FListe->Liste()->GetCanvasDessin();
  // A suspended address on red, a shade off the pure red that marks a
  // picture missing from the screen.
  canvas->Brush()->SetColor(c.FondRouge ? TColor(0x0000E6) : clWhite);
  canvas->Font()->SetColor(c.Rouge ? clRed : clBlack);
  TFontStyles style;
  if (c.Gras) style.Inclure(fsBold);
  if (c.Italique) style.Inclure(fsItalic);
  canvas->Font()->SetStyle(style);
  int32_t dx = 2;
  // Measured after the font style is set, because bold or italic changes the width. A text 10 wide
  // in a cell of 54 starts at 22; one wider than the cell starts at 0, so its beginning stays
  // visible.
  if (c.Centre) dx = std::max(0, (ARect.Width() - canvas->TextWidth(c.Texte)) / 2);
  TextRectAvecFond(*canvas, ARect, c.Texte, DT_LEFT | DT_SINGLELINE, dx, 2);
  // The canvas is shared with the rest of the list, so its colours are put back for whatever is
  // drawn next.
  canvas->Font()->SetColor(clBlack);
  canvas->Brush()->SetColor(clWhite);
}

// The list stays hidden while the callback runs, so intermediate states are not drawn. The frame
// reloads nothing itself: new data arrives only if the callback supplies it.
void TFrameCP_PanneauControleSecuriteClientServeur::OrvikSpeedButtonRafraichirClick() {
  FListe->SetVisible(false);
  if (OnRafraichir) OnRafraichir(this);
  FListe->SetVisible(true);
}

// The refresh comes after the unblocking callback, so that the reload can reflect its result, and
// it runs even when no such callback is set.
void TFrameCP_PanneauControleSecuriteClientServeur::QLbsSkinButtonViderListeIPSuspendues1Click() {
  if (OnViderListeIPSuspendues) OnViderListeIPSuspendues(this);
  OrvikSpeedButtonRafraichirClick();
}

} // namespace Quorlin
