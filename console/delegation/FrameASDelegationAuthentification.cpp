/*
 * Builds the settings page where an administrator creates, configures, activates and deletes sets
 * of authentication delegation parameters, assigns login modes and spaces to protocols, and picks
 * the certificate used with them. The state belongs to the TGestionASDelegationsAuthentification
 * object taken from the entity; the page keeps a display table of protocol and set rows, plus a
 * vector of assignments. The column classes draw cells from that state and turn clicks into calls
 * on the frame. Creating, modifying, toggling or deleting a set goes to the management object and
 * ends in Actualiser, which refills the table and recomputes what is greyed. The constructor lays
 * out the controls, and AfterConstruction must follow it to create the table and columns before
 * the first refresh.
 */
#include "console/delegation/FrameASDelegationAuthentification.h"

#include "application/LancerProcessusExterne.h"
#include "application/MessageSimple.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/EntiteAdministrable.h"
#include "console/core/ModesCourtsConsole.h"
#include "console/delegation/FrameParametresClientCas.h"
#include "foundation/GenericsCommun.h"
#include "foundation/I_Attente.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/ihm/Canvas.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Format.h"
#include "security/ContexteSecuriteTLS.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listvalues/I_InterfaceurListe.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <algorithm>
#include <filesystem>

namespace Quorlin {

using DA = TypeDelegationAuthentification;

namespace {

constexpr TypeCodeChar KGlypheConfigurer = 0xF013;
constexpr TypeCodeChar KGlypheAide = 0xF128;
// The "Yes" of a question.
constexpr int32_t KReponseOuiQuestion = 6;

// A protocol's name as the console writes it.
String NomProtocole(DA AProtocole) {
  // WS-Federation takes its name from a resource; the other protocols use the general conversion.
  // Column titles, row captions and window titles go through here, so a protocol reads the same
  // across the page.
  return AProtocole == DA::daWsFed ? Res(FDA_RS_WsFederation) : TypeDelegationAuthentificationEnChaine(AProtocole);
}

String LibelleProtocole(DA AProtocole) { return Format(Res(FDA_RS_Protocole_S), {NomProtocole(AProtocole)}); }

// A protocol counts as described once it allows at least one space or one login mode. One that
// allows neither could not be ticked on any assignment row, so it gets no row and no column.
bool ProtocoleDecrit(const TGestionASDelegationsAuthentification& AGestion, DA AProtocole) {
  return !AGestion.GetEspacesAutorises(AProtocole).EstVide() || !AGestion.GetModesDeLoginAutorises(AProtocole).EstVide();
}

// The protocols the page shows, in its one order, that of the settings
// list and of the assignment table's columns alike: by their row's caption
// in the user's locale.
std::vector<DA> ProtocolesDeLaPage(const TGestionASDelegationsAuthentification& AGestion) {
  std::vector<DA> protocoles;
  for (DA p : ProtocolesDelegation)
    if (ProtocoleDecrit(AGestion, p)) protocoles.push_back(p);
  // The stable sort keeps the order of ProtocolesDelegation between captions the locale compares
  // as equal, so the order does not shift from one refresh to the next.
  std::stable_sort(protocoles.begin(), protocoles.end(), [](DA A, DA B) {
    return ComparerChainesLocale(LibelleProtocole(A), LibelleProtocole(B)) < 0;
  });
  return protocoles;
}

} // namespace

// Left empty here: a store chooser has to be installed before a certificate can be picked, and
// CertificatChoisi throws while there is none. A null result from it means that nothing was
// chosen.
std::function<TRef<ICertificat>(const String& AMagasin)> TFrameASDelegationAuthentification::ChoisirCertificatDansMagasin;
// Default import for a user who is not an administrator: the running program is started again as
// root with the argument IMPORT_CERTIFICAT. A successful launch returns at once; an unreadable
// link or a failed launch leaves its text in echec, which is then shown.
std::function<void(IAttente* AAttente)> TFrameASDelegationAuthentification::ImporterCertificatsEleve =
    [](IAttente* AAttente) {
      std::error_code erreur;
      // The error_code overload reports a failure in erreur instead of throwing, so the cause
      // reaches the user through the same message as a failed launch.
      const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", erreur);
      String echec;
      if (erreur) echec = TexteErreurSysteme(erreur);
      else if (ExecuterEnTantQueRoot(U(executable.string()), {u"IMPORT_CERTIFICAT"}, AAttente, echec)) return;
      AfficherMessageErreur(echec);
    };

// --- TTableAffParametreDelegation ---

TTableAffParametreDelegation::TTableAffParametreDelegation() {
  DeclarerChamps(u"FNumeroPere", u"FEstUnProtocole", u"FEstUnProtocole", u"FEstDeploye", u"FChampTri", u"FVisible");
}

// Called from this destructor's body, while the members of this class still exist; by the time a
// base destructor runs they are gone.
TTableAffParametreDelegation::~TTableAffParametreDelegation() { AnnoncerDestruction(); }

int32_t TTableAffParametreDelegation::ComparerContenus(const TypeAffParametreDelegation& A,
                                                       const TypeAffParametreDelegation& B) {
  // The sort field wins and the name only settles ties. Protocol rows receive distinct values from
  // Remplir, so they keep the page's order; sets receive none there and fall back on their names,
  // compared in the user's locale.
  if (A.FChampTri != B.FChampTri) return A.FChampTri < B.FChampTri ? -1 : 1;
  return ComparerChainesLocale(A.FNom, B.FNom);
}

TypeInfoCumul TTableAffParametreDelegation::InfoCumulContenu(uint32_t, const TypeAffParametreDelegation& ALigne) {
  // The fold state drawn is the row's own FEstDeploye, which Remplir sets on the protocol rows so
  // that their sets show from the start.
  return TypeInfoCumul::CreateLevel(ALigne.FEstDeploye, 1, 2, TypeDessinCumul::dcCellule);
}

void TTableAffParametreDelegation::Remplir(const TGestionASDelegationsAuthentification& AGestion,
                                           const std::vector<DA>& AProtocoles) {
  // The table is rebuilt whole, in two passes: protocol rows first, because a set's row needs the
  // number of its parent, then the sets. A set's row holds only an index into Parametres(), so the
  // table has to be refilled whenever that list changes.
  Vider();
  // Row number of each protocol, indexed by the protocol's value. The braces start it at 0, which
  // the second pass reads as "this protocol has no row".
  TParProtocole<uint32_t> lignes{};
  for (size_t i = 0; i < AProtocoles.size(); ++i) {
    const DA p = AProtocoles[i];
    TypeAffParametreDelegation l;
    // The protocols' rows in the order given.
    l.FChampTri = int32_t(i);
    l.FProtocole = p;
    l.FNom = LibelleProtocole(p);
    l.FEstDeploye = true;
    l.FAjoutPossible = true;
    l.FEstUnProtocole = true;
    lignes[size_t(p)] = Ajouter(l);
  }
  const std::vector<TypeGestionParametreDelegationAuth>& parametres = AGestion.Parametres();
  for (size_t i = 0; i < parametres.size(); ++i) {
    const DA p = parametres[i].Protocole;
    TypeAffParametreDelegation l;
    // The link back to the parameters, read by EntreeDe. Protocol rows are not given one, and the
    // page recognises them by a negative FIndice.
    l.FIndice = int32_t(i);
    l.FProtocole = p;
    // The bound check keeps a protocol value outside the array from being used as an index. Such a
    // set, like one whose protocol is not shown, gets parent 0.
    l.FNumeroPere = size_t(p) < lignes.size() ? lignes[size_t(p)] : 0;
    l.FNom = parametres[i].Nom;
    Ajouter(l);
    // A protocol limited to one set loses its plus as soon as a set is found. With two sets
    // already present, the first clears FAjoutPossible and the second finds it cleared and writes
    // nothing.
    if (l.FNumeroPere && !AGestion.EstMultiInstanceAutorise(p)) {
      // pere is a copy, so the change only reaches the table through Modifier.
      TypeAffParametreDelegation pere = Lire(l.FNumeroPere);
      if (pere.FAjoutPossible) {
        pere.FAjoutPossible = false;
        Modifier(l.FNumeroPere, pere);
      }
    }
  }
  SetHierarchique(true);
}

// --- TInfoColonneParametreDelegation ---

TInfoColonneParametreDelegation* TInfoColonneParametreDelegation::CreatePrm(TFrameASDelegationAuthentification* AFrame,
                                                                            TTableAffParametreDelegation* ATable,
                                                                            const String& ATitre, int32_t ALargeur) {
  TDictionnaireObjetsColonne objets;
  auto* c = CreateTitre<TInfoColonneParametreDelegation>(AFrame->ListeParametresDelegations, objets, ATitre, ATitre,
                                                         ATitre, ALargeur, String(), true, nullptr);
  c->FFrame = AFrame;
  c->FTable = ATable;
  // The title decides the column's role: the one titled FDA_RS_Actif draws the tick and accepts
  // clicks, the other shows the name and the settings button. Both creation calls must therefore
  // pass the title from the resources.
  c->FColonneActif = ATitre == Res(FDA_RS_Actif);
  c->SetEditable(c->FColonneActif);
  return c;
}

bool TInfoColonneParametreDelegation::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                                                          TypeInfosCell&) {
  AInfosCumul.DessinCumul = TypeDessinCumul::dcLigne;
  // A row number that has left the table keeps the line drawing set above and gets no text or
  // buttons, since Lire is not called for it.
  if (!FTable || !FTable->ArticleExiste(ANumero)) return true;
  const TypeAffParametreDelegation l = FTable->Lire(ANumero);
  AInfosCumul.Texte = LibelleProtocole(l.FProtocole);
  // Emptied first because the structure comes from the caller: buttons already in it would
  // otherwise add to the plus.
  AInfosCumul.BoutonsCumul.clear();
  if (l.FAjoutPossible) AInfosCumul.BoutonsCumul.push_back(TypeBoutonCumul::bcPlus);
  // Published, no set is added: the plus greyed, its hint says why.
  AInfosCumul.BoutonsCumulInactifs = FFrame->EstPublie();
  return true;
}

void TInfoColonneParametreDelegation::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect,
                                                      TListOrvikDrawState AState) {
  TQuorlinListe* grille = ORVIKStringList;
  const uint32_t numero = FFrame->NumeroDeLigneGrille(ARow);
  // Null for a protocol's row, which then shows neither tick, name nor settings button.
  const TypeGestionParametreDelegationAuth* e = FFrame->EntreeDe(numero);
  TRect sortie;
  if (FColonneActif) {
    // The cell is painted before the tick, which would otherwise be covered by the background. The
    // image is centred by half the space left over: in a cell 50 wide, an image of 16 starts 17
    // from the left edge.
    grille->DrawStdCell(sortie, ARect, String(), AState, taCenter, {}, clNone, bsSolid);
    if (TQLPngImage* coche = e && e->Actif ? FFrame->ImageCoche() : nullptr)
      grille->GetCanvasDessin()->Draw(ARect.Left + (ARect.Width() - coche->Width()) / 2,
                                      ARect.Top + (ARect.Height() - coche->Height()) / 2, *coche);
    return;
  }
  grille->DrawStdCell(sortie, ARect, e ? e->Nom : String(), AState, taLeftJustify, {}, clNone, bsSolid);
  // The button is placed whenever its cell is drawn, so its position comes from the rectangle the
  // row has at that moment. Protocol rows have no button and get null.
  if (TDrawButton* bouton = FFrame->BoutonParametres(numero))
    grille->PlacerControle(bouton, ARect, taRightJustify, true, taVerticalCenter);
}

void TInfoColonneParametreDelegation::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                                bool& AContinuerEdition) {
  // No editor stays open in the cell: the click itself is the whole change.
  AContinuerEdition = false;
  if (FColonneActif) FFrame->BasculerActif(ARow - ORVIKStringList->FixedRows() + 1);
}

// --- TInfoColonneModeLoginEspace ---

TInfoColonneModeLoginEspace* TInfoColonneModeLoginEspace::CreateLog(TFrameASDelegationAuthentification* AFrame,
                                                                    const String& ATitre) {
  TDictionnaireObjetsColonne objets;
  auto* c = CreateTitre<TInfoColonneModeLoginEspace>(AFrame->ListeAffectations, objets, u"ModeLoginEspace", ATitre,
                                                     ATitre, 200, String(), true, nullptr);
  c->FFrame = AFrame;
  return c;
}

void TInfoColonneModeLoginEspace::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect,
                                                  TListOrvikDrawState AState) {
  // Assignments are a vector and count from 0, unlike the table's lines: with two fixed rows, grid
  // row 2 is assignment 0. A row outside the vector is drawn with an empty text.
  const int32_t i = ARow - ORVIKStringList->FixedRows();
  const auto& affectations = FFrame->Affectations();
  TRect sortie;
  ORVIKStringList->DrawStdCell(sortie, ARect,
                               i >= 0 && size_t(i) < affectations.size() ? affectations[size_t(i)].NomEspace : String(),
                               AState, taLeftJustify, {}, clNone, bsSolid);
}

void TInfoColonneModeLoginEspace::DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect,
                                                       TListOrvikDrawState AState) {
  // Of the two title rows, the lower one carries this column's title. The upper one is drawn blank
  // here, since the common title spans the delegation columns alone.
  if (ARow == ORVIKStringList->FixedRows() - 1) {
    TQLInfoColonneClientGraphique::DessinerCelluleTitre(ACol, ARow, ARect, AState);
    return;
  }
  TRect sortie;
  ORVIKStringList->DrawFixedCell(sortie, ARect, String(), AState, taCenter, {}, clNone, bsSolid);
}

// --- TInfoColonneDelegation ---

TInfoColonneDelegation* TInfoColonneDelegation::CreateDlg(TFrameASDelegationAuthentification* AFrame,
                                                          const String& ATitre, DA AProtocole) {
  TDictionnaireObjetsColonne objets;
  // The protocol's numeric value goes into the column's name, which keeps the names distinct and
  // independent of the translated title. The "none" column is made the same way with daAucune.
  auto* c = CreateTitre<TInfoColonneDelegation>(AFrame->ListeAffectations, objets,
                                                u"Delegation" + IntToStr(int32_t(AProtocole)), ATitre, ATitre, 100,
                                                String(), true, nullptr);
  c->FFrame = AFrame;
  c->FProtocole = AProtocole;
  c->FTitre = ATitre;
  c->SetEditable(true);
  return c;
}

void TInfoColonneDelegation::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) {
  const int32_t i = ARow - ORVIKStringList->FixedRows();
  const auto& affectations = FFrame->Affectations();
  // Tested before the vector is read: a title row gives a negative index, and converting that to
  // size_t would make it a huge one.
  if (i < 0 || size_t(i) >= affectations.size()) return;
  // AState is this call's own copy, so the greyed mark touches this cell alone. The test is the
  // one Affecter applies, so a cell drawn greyed is also one whose click changes nothing.
  if (!FFrame->EstCelluleEditable(i, FProtocole)) AState.Inclure(TOrvikDrawState::gdNotEditable);
  TRect sortie;
  ORVIKStringList->DrawStdCell(sortie, ARect, String(), AState, taCenter, {}, clNone, bsSolid);
  // An assignment holds a single protocol, so a row has at most one tick. In the "none" column it
  // appears when the assignment holds daAucune.
  if (affectations[size_t(i)].TypeDelegation != FProtocole) return;
  if (TQLPngImage* coche = FFrame->ImageCoche())
    ORVIKStringList->GetCanvasDessin()->Draw(ARect.Left + (ARect.Width() - coche->Width()) / 2,
                                             ARect.Top + (ARect.Height() - coche->Height()) / 2, *coche);
}

void TInfoColonneDelegation::DessinerCelluleTitre(int32_t, int32_t ARow, const TRect& ARect,
                                                  TListOrvikDrawState AState) {
  TRect sortie;
  // Row 0 carries the title common to the delegation columns; the row below carries the protocol's
  // own.
  ORVIKStringList->DrawFixedCell(sortie, ARect, ARow == 0 ? Res(FDA_RS_DelegationAuthentification) : FTitre, AState,
                                 taCenter, {}, clNone, bsSolid);
}

bool TInfoColonneDelegation::GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind ACellKind, int32_t AIndex,
                                               TListOrvikDrawState AState, TypeInfosCell& AInfosCell) {
  // Only the upper title row is merged; the other cells keep the inherited answer.
  if (ACellKind != TypeFixedCellKind::fckFixedRow || AIndex != 0)
    return TQLInfoColonneClientGraphique::GetFixedInfosCell(ANumero, ACellKind, AIndex, AState, AInfosCell);
  TQuorlinListe* grille = ORVIKStringList;
  // The columns are counted again on each call, so the span follows what the grid holds. With the
  // login mode column at 0, three protocols and "none", premiere is 1 and nombre is 4. The span
  // assumes these columns are adjacent, which CreerColonnesAffectations ensures by creating them
  // one after another.
  int32_t premiere = -1, nombre = 0;
  for (int32_t c = 0; c < grille->ColCount(); ++c)
    if (dynamic_cast<TInfoColonneDelegation*>(grille->Colonnes[c])) {
      if (premiere < 0) premiere = c;
      ++nombre;
    }
  // The leftmost delegation column answers for the whole span; the others return false, otherwise
  // there would be several overlapping cells.
  if (premiere < 0 || grille->Colonnes[premiere] != this) return false;
  AInfosCell.CreateStd(Res(FDA_RS_DelegationAuthentification));
  AInfosCell.ColSpan = nombre;
  return true;
}

void TInfoColonneDelegation::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                       bool& AContinuerEdition) {
  // As in the settings list, the click is the edit: the frame makes the assignment at once and no
  // cell editor opens.
  AContinuerEdition = false;
  FFrame->Affecter(ARow - ORVIKStringList->FixedRows(), FProtocole);
}

// --- TFrameASDelegationAuthentification ---

TFrameASDelegationAuthentification::TFrameASDelegationAuthentification(
    TComponent* AOwner, TEntiteAdministrable* AEntite, IAttente* AAttente, IMonsieurFiche* AMonsieurFiche,
    IGestionCacheImages* ACacheImages, std::vector<TypeModeDeLogin> AModesDeLogin, std::vector<uint8_t> AEspaces,
    const String& AEntete, const String& AExplication)
    : THerite(AOwner),
      FEntite(AEntite),
      FAttente(AAttente),
      FMonsieurFiche(AMonsieurFiche),
      FCacheImages(ACacheImages),
      FModesDeLogin(std::move(AModesDeLogin)),
      FEspaces(std::move(AEspaces)),
      FEntete(AEntete),
      FExplication(AExplication) {
  SetName(u"FrameASDelegationAuthentification");
  SetWidth(640);
  SetHeight(560);
  // A null entity and an entity without the management object both end in the exception below. The
  // rest of the class relies on this and uses FGestion without testing it.
  FGestion = FEntite ? FEntite->GetObjet<TGestionASDelegationsAuthentification>() : nullptr;
  if (!FGestion) throw Exception(u"TGestionASDelegationsAuthentification");

  // Its title, its buttons' line and its certificate's line, at the
  // screen's dots per inch.
  grpCertificat = ControleDeFiche<TQLGroupBox>(this, this, u"grpCertificat", 8, 0, 600, ValeurAuDPI(92));
  grpCertificat->SetAlign(alBottom);
  grpCertificat->SetAlignWithMargins(true);
  pnlConteneurBoutonCertificat =
      PanneauDeFiche(this, grpCertificat, u"pnlConteneurBoutonCertificat", alTop, ValeurAuDPI(32));
  btnGestionCertificat = BoutonDeFiche(this, pnlConteneurBoutonCertificat, u"btnGestionCertificat", alLeft,
                                       TRect{8, 4, 4, 4});
  btnGestionCertificat->SetWidth(ValeurAuDPI(160));
  btnGestionCertificat->OnClick = [this](TObjet*) { btnGestionCertificatClick(); };
  btnImporterCertificat = BoutonDeFiche(this, pnlConteneurBoutonCertificat, u"btnImporterCertificat", alLeft,
                                        TRect{4, 4, 4, 4});
  btnImporterCertificat->SetWidth(ValeurAuDPI(160));
  btnImporterCertificat->OnClick = [this](TObjet*) { btnImporterCertificatClick(); };
  OrdonnerControlesAlignes({btnGestionCertificat, btnImporterCertificat});
  // The certificate's line at the screen's dots per inch: its label grows
  // with its font.
  auto* ligneObjet = PanneauDeFiche(this, grpCertificat, u"pnlObjetCertificat", alTop, ValeurAuDPI(30));
  LabelObjetCertificat = ControleDeFiche<TQLLabel>(this, ligneObjet, u"LabelObjetCertificat", ValeurAuDPI(8),
                                                   ValeurAuDPI(7), ValeurAuDPI(120), ValeurAuDPI(15));
  EditObjetCertificat = ControleDeFiche<TQLEdit>(this, ligneObjet, u"EditObjetCertificat", ValeurAuDPI(130),
                                                 ValeurAuDPI(4), ValeurAuDPI(420), ValeurAuDPI(21));
  // The text is only a display of the chosen certificate's subject; the certificate itself changes
  // through the button.
  EditObjetCertificat->SetReadOnly(true);
  btnAideCertificat = ControleDeFiche<TQLFlatBoutonImage>(this, ligneObjet, u"btnAideCertificat", ValeurAuDPI(556),
                                                          ValeurAuDPI(4), ValeurAuDPI(20), ValeurAuDPI(20));
  btnAideCertificat->OnClick = [this](TObjet*) { btnAideCertificatClick(); };

  grpDelegations = ControleDeFiche<TQLGroupBox>(this, this, u"grpDelegations", 8, 0, 600, 400);
  grpDelegations->SetAlign(alClient);
  grpDelegations->SetAlignWithMargins(true);
  LabelExplication = ControleDeFiche<TQLLabel>(this, grpDelegations, u"LabelExplication", 8, 20, 580, 34);
  LabelExplication->SetAlign(alTop);
  LabelExplication->SetAlignWithMargins(true);
  LabelEnService = ControleDeFiche<TQLLabel>(this, grpDelegations, u"LabelEnService", 8, 54, 580, 15);
  LabelEnService->SetAlign(alTop);
  LabelEnService->SetAlignWithMargins(true);
  LabelEnService->Font()->SetColor(clMaroon);
  // Hidden until Actualiser finds the page published.
  LabelEnService->SetVisible(false);
  ListeAffectations = Nouveau<TQLSkinListe>(this);
  ListeAffectations->SetName(u"ListeAffectations");
  ListeAffectations->SetParent(grpDelegations);
  ListeAffectations->SetAlign(alBottom);
  ListeAffectations->SetAlignWithMargins(true);
  ListeAffectations->SetFixedCols(0);
  // The columns are added in AfterConstruction, since they depend on the protocols the management
  // object describes.
  ListeAffectations->SetColCount(0);
  // One title row for the text common to the protocols and one for their names; the columns'
  // drawing code relies on this layout.
  ListeAffectations->SetFixedRows(2);
  // The common title over the protocols' columns is one cell.
  ListeAffectations->Liste()->AvecCellulesFusionnees = true;
  ListeAffectations->SetOrvikOptions({TOrvikOption::AvecModification});
  LabelModeLoginEspaces = ControleDeFiche<TQLLabel>(this, grpDelegations, u"LabelModeLoginEspaces", 8, 0, 580, 15);
  LabelModeLoginEspaces->SetAlign(alBottom);
  LabelModeLoginEspaces->SetAlignWithMargins(true);
  ListeParametresDelegations = Nouveau<TQLSkinListe>(this);
  ListeParametresDelegations->SetName(u"ListeParametresDelegations");
  ListeParametresDelegations->SetParent(grpDelegations);
  // This list takes the height left by the controls aligned above and below it, so a longer
  // assignment table makes it shorter.
  ListeParametresDelegations->SetAlign(alClient);
  ListeParametresDelegations->SetAlignWithMargins(true);
  ListeParametresDelegations->SetShowHint(true);
  ListeParametresDelegations->SetFixedCols(0);
  ListeParametresDelegations->SetColCount(0);
  ListeParametresDelegations->SetFixedRows(1);
  ListeParametresDelegations->SetOrvikOptions({TOrvikOption::AvecSuppression, TOrvikOption::AvecModification});
  ListeParametresDelegations->SetAvecBouton(TypeBoutonInterne::bPoubelle, true);
  ListeParametresDelegations->OnBoutonCumulClick = [this](TObjet*, uint32_t ANumero, TypeBoutonCumul ABouton,
                                                          const TRect&) {
    if (ABouton == TypeBoutonCumul::bcPlus) ListeParametresDelegationsBoutonCumulClick(ANumero);
  };
  // Published, the hint gives the reason the plus is greyed; otherwise it reads like the title of
  // the window the plus opens. The table is tested because this handler is set before the table
  // exists.
  ListeParametresDelegations->OnBoutonCumulHint = [this](uint32_t ANumero, TypeBoutonCumul) -> String {
    if (EstPublie()) return Res(FDA_RS_CommandeIndisponiblePublie);
    return FTable && FTable->ArticleExiste(ANumero) ? TitreFenetre(FTable->Lire(ANumero).FProtocole) : String();
  };
  // The trash button and the list's own deletion event share one method, so both go through the
  // same checks and the same question.
  ListeParametresDelegations->OnBoutonPoubelleClick = [this](TObjet*) { ListeParametresDelegationsSurSuppression(); };
  ListeParametresDelegations->SurSuppression = [this](TObjet*) { ListeParametresDelegationsSurSuppression(); };
  ListeParametresDelegations->SurSelection = [this](TObjet*) { ActualiserPoubelle(); };
}

// What asks the server's page: once it is made.
void TFrameASDelegationAuthentification::AfterConstruction() {
  // Runs once construction is over, so a virtual method called from here reaches a derived class's
  // version, which it would not from the constructor.
  THerite::AfterConstruction();
  InitialiserLibelles();
  LabelExplication->SetCaption(FEntete.empty() ? FExplication : FEntete + u"\r\n" + FExplication);
  LabelEnService->SetCaption(Res(FDA_RS_DelegationsFigeesEnService));
  btnAideCertificat->SetImageQuorFont(KGlypheAide, clNone);
  GriserBoutonAideSansFiche(btnAideCertificat, FMonsieurFiche.Get(), FicheAideCertificat);
  // Paired with RetirerActualisable in the destructor, which passes the same arguments; a change
  // to one needs the same change to the other.
  if (FEntite) FEntite->AjouterActualisable(this, false);

  // Login modes first, then spaces: this order is the grid's row order, and the index into
  // FAffectations is what the columns pass to EstCelluleEditable and Affecter. Inserting or
  // sorting later would have to keep the two in step.
  for (TypeModeDeLogin m : FModesDeLogin) {
    TypeAffDelegationParEspace a;
    a.NomEspace = GetLibelleModeDeLogin(m);
    a.ModeDeLogin = m;
    FAffectations.push_back(a);
  }
  for (uint8_t e : FEspaces) {
    TypeAffDelegationParEspace a;
    a.NomEspace = GetLibelleEspace(e);
    a.EstUnEspace = true;
    a.Espace = e;
    FAffectations.push_back(a);
  }
  // Three modes and two spaces give 2 + 5 = 7 rows. The height asked for below covers the same
  // number, so the table shows whole.
  ListeAffectations->SetRowCount(ListeAffectations->FixedRows() + int32_t(FAffectations.size()));
  ListeAffectations->SetHeight(
      ListeAffectations->GetHauteurPourLignes(ListeAffectations->FixedRows() + int32_t(FAffectations.size())));

  // For an entity that is not local, both certificate buttons disappear with their panel, while
  // the line showing the certificate's subject stays.
  if (!FEntite->EstLocal()) pnlConteneurBoutonCertificat->SetVisible(false);
  // Worked out once, before the first Actualiser, which reads it for the import button's hint. The
  // import click reads it again to choose its path.
  FImportEleve = !EstMembreAdministrateurs();

  // The table has to exist before Actualiser is called below: RemplirTable uses it without testing
  // it.
  FTable = Nouveau<TTableAffParametreDelegation>();
  ListeParametresDelegations->SetInterfaceurListe(FTable->GetInterfaceurListe());
  ListeParametresDelegations->LibelleExtraction().Automatique = false;
  TInfoColonneParametreDelegation::CreatePrm(this, FTable, Res(FDA_RS_Actif), 50);
  TInfoColonneParametreDelegation::CreatePrm(this, FTable, Res(FDA_RS_NomDelegation), 350);
  CreerColonnesAffectations();
  Actualiser();
}

TFrameASDelegationAuthentification::~TFrameASDelegationAuthentification() {
  if (FEntite) FEntite->RetirerActualisable(this, false);
  if (FTable) {
    // The list lets go of the table before the table is freed, so it is not left with an interface
    // to a destroyed object. FTable then goes back to null, which the handlers that test it treat
    // as having no rows.
    ListeParametresDelegations->SetInterfaceurListe(nullptr);
    FTable->Liberer();
    FTable = nullptr;
  }
  FAffectations.clear();
}

void TFrameASDelegationAuthentification::InitialiserLibelles() {
  grpDelegations->SetCaption(Res(FDA_RS_GestionDelegations));
  LabelModeLoginEspaces->SetCaption(Res(FDA_RS_ChoixDelegationModeConnexion));
  grpCertificat->SetCaption(Res(FDA_RS_GestionCertificat));
  btnGestionCertificat->SetCaption(Res(FDA_RS_ChoisirCertificat));
  btnImporterCertificat->SetCaption(Res(FDA_RS_ImporterCertificat));
  LabelObjetCertificat->SetCaption(Res(FDA_RS_ObjetCertificat));
}

String TFrameASDelegationAuthentification::GetTitreModeDeConnexion() { return Res(FDA_RS_ModeDeConnexion); }

void TFrameASDelegationAuthentification::CreerColonnesAffectations() {
  TInfoColonneModeLoginEspace::CreateLog(this, GetTitreModeDeConnexion());
  // The same function orders the settings rows in RemplirTable, so columns and rows list the
  // protocols alike.
  for (DA p : ProtocolesDeLaPage(*FGestion)) {
    TInfoColonneDelegation::CreateDlg(this, NomProtocole(p), p);
    FColonnesProtocoles.push_back(p);
  }
  // "None" comes last and is a column like the others, so clearing an assignment is a click on a
  // cell too. FColonnesProtocoles records the delegation columns in their order and leaves out the
  // login mode column before them.
  TInfoColonneDelegation::CreateDlg(this, Res(FDA_RS_Aucune), DA::daAucune);
  FColonnesProtocoles.push_back(DA::daAucune);
}

void TFrameASDelegationAuthentification::RemplirTable() {
  TRef<IDrawControlManager> gestion = ListeParametresDelegations->Liste()->GestionControles();
  // The buttons are removed from the grid before the map that finds them is emptied. They are
  // keyed by row number, and the refill below makes new rows, so keeping them could tie a button
  // to another set.
  for (const auto& [numero, bouton] : FBoutonsParametres) gestion->SupprimerControle(bouton);
  FBoutonsParametres.clear();
  FTable->Remplir(*FGestion, ProtocolesDeLaPage(*FGestion));
  int32_t delegations = 0;
  for (uint32_t numero : FTable->Numeros()) {
    // A negative index marks a protocol's row: it gets no settings button and is not counted.
    if (FTable->Lire(numero).FIndice < 0) continue;
    ++delegations;
    // The handler captures the row's number, not a pointer to its entry: ConfigurerParametres
    // looks the entry up when clicked.
    FBoutonsParametres[numero] = gestion->CreerBoutonGlyphe(
        u"BtnParam" + IntToStr(int32_t(numero)), KGlypheConfigurer, Res(FDA_RS_ConfigurerProtocole),
        [this, numero](TObjet*) { ConfigurerParametres(numero); }, 0, 0, TypeDrawCtrlKind::dckInnerCells);
  }
  ListeParametresDelegations->SetRowCount(ListeParametresDelegations->FixedRows() + FTable->NbLignes());
  // The list's counter tells the delegations, not the protocols' rows.
  ListeParametresDelegations->LibelleExtraction().SetCaption(FormaterEntierMilliers(delegations));
}

void TFrameASDelegationAuthentification::Actualiser() {
  // Comes first: the test for "no delegation" below reads the freshly filled table, and the trash
  // button's state depends on it too.
  RemplirTable();
  const bool publie = EstPublie();
  bool actif = false;
  // One active set of any protocol is enough to open the certificate buttons.
  for (DA p : ProtocolesDelegation) actif = actif || FGestion->EstActif(p);
  bool aucune = true;
  for (uint32_t numero : FTable->Numeros()) aucune = aucune && FTable->Lire(numero).FIndice < 0;
  // Greyed, each button says why in its hint: with no delegation at all,
  // the first step is to create one.
  const String raison = publie    ? Res(FDA_RS_CommandeIndisponiblePublie)
                        : aucune  ? Res(FDA_RS_CertificatSansDelegation)
                        : !actif  ? Res(FDA_RS_CertificatSansDelegationActive)
                                  : String();
  // raison is empty exactly when the command is available, so it drives the button, its hint and
  // whether the hint shows. The order of its cases matters: published hides the other reasons, and
  // "no delegation" comes before "none active", which would be true as well.
  btnGestionCertificat->SetEnabled(raison.empty());
  btnGestionCertificat->SetHint(raison);
  btnGestionCertificat->SetShowHint(!raison.empty());
  // When the import is available but needs elevation, the button stays enabled and its hint
  // announces it; a reason for being greyed takes precedence.
  const String importation = !raison.empty() ? raison : FImportEleve ? Res(FDA_RS_ImportEleve) : String();
  btnImporterCertificat->SetEnabled(raison.empty());
  btnImporterCertificat->SetHint(importation);
  btnImporterCertificat->SetShowHint(!importation.empty());
  ListeAffectations->SetEnabled(!publie);
  LabelEnService->SetVisible(publie);
  // The management object lists modes and spaces by protocol while the grid wants a protocol by
  // row, so the lists are turned round here. EnvoyerAffectations makes the opposite conversion.
  for (DA p : ProtocolesDelegation) {
    const TypeModesDeLogin modes = FGestion->GetModesDeLoginDuProtocole(p);
    const TypeOrdinauxEspaces espaces = FGestion->GetEspacesDuProtocole(p);
    for (TypeAffDelegationParEspace& a : FAffectations)
      if (!a.EstUnEspace && modes.Contient(a.ModeDeLogin)) a.TypeDelegation = p;
    for (TypeAffDelegationParEspace& a : FAffectations)
      if (a.EstUnEspace && espaces.Contient(a.Espace)) a.TypeDelegation = p;
  }
  ListeAffectations->Invalidate();
  ActualiserPoubelle();
  ListeParametresDelegations->Invalidate();
  ICertificat* certificat = FGestion->Certificat();
  // With no certificate, the field is emptied so that a former subject does not linger.
  EditObjetCertificat->SetText(certificat ? certificat->NomSujet(CERT_SIMPLE_NAME_STR) : String());
}

TQLPngImage* TFrameASDelegationAuthentification::ImageCoche() const {
  return FCacheImages ? FCacheImages->GetImage(u"CocheVerte") : GetImageCache(u"CocheVerte");
}

uint32_t TFrameASDelegationAuthentification::NumeroDeLigneGrille(int32_t ARow) {
  return FTable ? FTable->NumeroDeLaLigne(ARow - ListeParametresDelegations->FixedRows() + 1) : 0;
}

const TypeGestionParametreDelegationAuth* TFrameASDelegationAuthentification::EntreeDe(uint32_t ANumero) {
  // Gives null for an unknown number, for a protocol's row and for an index past the end, so
  // callers can use it as the test for "this row is a set". The pointer leads into the management
  // object's list: take what is needed from it before anything that makes the list change.
  if (!FTable || !FTable->ArticleExiste(ANumero)) return nullptr;
  const int32_t i = FTable->Lire(ANumero).FIndice;
  const auto& parametres = FGestion->Parametres();
  return i >= 0 && size_t(i) < parametres.size() ? &parametres[size_t(i)] : nullptr;
}

TDrawButton* TFrameASDelegationAuthentification::BoutonParametres(uint32_t ANumero) const {
  const auto it = FBoutonsParametres.find(ANumero);
  return it == FBoutonsParametres.end() ? nullptr : it->second;
}

bool TFrameASDelegationAuthentification::RefuserSiPublie() {
  // Returns true when the action must stop, having already told the user. Callers place it after
  // their silent tests where they can, so a click on a row that stands for no set brings up no
  // message.
  if (!EstPublie()) return false;
  AfficherMessageInformation(Res(FDA_RS_CommandeIndisponiblePublie));
  return true;
}

String TFrameASDelegationAuthentification::TitreFenetre(DA AProtocole) const {
  // "Définir une délégation CAS", as the web console writes it.
  return Format(Res(FDA_RS_DefinirDelegation_S), {NomProtocole(AProtocole)});
}

bool TFrameASDelegationAuthentification::Editer(IFournisseurInformationDelegation* AFournisseur,
                                                const String& ATitre) {
  // fenetre owns the window and f is a second view of it. Being declared later, f is released
  // first, before the window is destroyed.
  std::unique_ptr<TObjet> fenetre = AFournisseur ? AFournisseur->CreerFrameParametres() : nullptr;
  if (!fenetre) return false;
  TRef<IFrameASParametresDelegation> f(dynamic_cast<IFrameASParametresDelegation*>(fenetre.get()));
  if (!f) return false;
  // The window receives the published state, the title and the current certificate before it
  // opens; Initialiser must precede Editer.
  f->Initialiser(EstPublie(), ATitre, FGestion->Certificat());
  if (!f->Editer()) return false;
  // A set validated as working without a certificate removes the one currently held, and the field
  // is emptied to match. This happens before the caller stores the set, and not at all when the
  // window is cancelled.
  if (f->EstSansCertificat() && FGestion->Certificat()) {
    FGestion->AffecterCertificat(nullptr);
    EditObjetCertificat->SetText(String());
  }
  return true;
}

void TFrameASDelegationAuthentification::ListeParametresDelegationsBoutonCumulClick(uint32_t ANumero) {
  if (RefuserSiPublie() || !FTable->ArticleExiste(ANumero)) return;
  const DA protocole = FTable->Lire(ANumero).FProtocole;
  // The provider holds the new set while the window is open. Nothing reaches the management object
  // until Editer returns true, so cancelling simply drops it.
  TRef<IFournisseurInformationDelegation> fournisseur = FGestion->CreerFournisseurNouveauxParametres(protocole);
  if (fournisseur && Editer(fournisseur.Get(), TitreFenetre(protocole))) {
    FGestion->Creer(fournisseur.Get());
    Actualiser();
  }
}

void TFrameASDelegationAuthentification::ConfigurerParametres(uint32_t ANumero) {
  const TypeGestionParametreDelegationAuth* e = EntreeDe(ANumero);
  if (!e) return;
  // The entry goes with the next re-read: the provider is kept.
  TRef<IFournisseurInformationDelegation> fournisseur = e->FournisseurInformation;
  // The title is computed from e before Editer runs, and e is not read afterwards; from there on
  // the kept provider is enough.
  if (Editer(fournisseur.Get(), TitreFenetre(e->Protocole))) {
    FGestion->Modifier(fournisseur.Get());
    Actualiser();
  }
}

void TFrameASDelegationAuthentification::BasculerActif(int32_t ALigne) {
  const TypeGestionParametreDelegationAuth* e = FTable ? EntreeDe(FTable->NumeroDeLaLigne(ALigne)) : nullptr;
  // The row is tested before the published state, so a click on a protocol's row does nothing and
  // shows no message.
  if (!e || RefuserSiPublie()) return;
  // The set is named by protocol and identifier, not by its place in the list. Once this is done e
  // may no longer be valid, and Actualiser finds the entries again.
  FGestion->AffecterActif(e->Protocole, e->IdParametres, !e->Actif);
  Actualiser();
}

// Only a set's row is ever deleted: a protocol's row selected stands for
// no set, and is passed over.
uint32_t TFrameASDelegationAuthentification::NumeroSelectionSupprimable() {
  if (!FTable) return 0;
  TQuorlinListe* grille = ListeParametresDelegations->Liste();
  // The selection counts from 1. The first selected set is returned, so several selected rows
  // still lead to one deletion at a time, and 0 means nothing can be deleted.
  for (int32_t i = 1; i <= int32_t(grille->NombreLignesSelectionnees()); ++i) {
    const uint32_t numero = FTable->NumeroDeLaLigne(int32_t(grille->GetLigneSelectionnee(i)));
    if (EntreeDe(numero)) return numero;
  }
  return 0;
}

void TFrameASDelegationAuthentification::ActualiserPoubelle() {
  TQLSkinListeBoutonImage* poubelle = ListeParametresDelegations->GetBoutonInterne(TypeBoutonInterne::bPoubelle);
  if (!poubelle) return;
  const bool publie = EstPublie();
  const bool selection = NumeroSelectionSupprimable() != 0;
  // Needs both an unpublished page and a selected set. The hint gives the missing condition,
  // published first, and is empty when the button can be used. It runs on selection changes as
  // well as on refresh.
  poubelle->SetEnabled(!publie && selection);
  poubelle->SetHint(publie ? Res(FDA_RS_CommandeIndisponiblePublie)
                    : selection ? String()
                                : Res(FDA_RS_SelectionnerDelegationASupprimer));
}

void TFrameASDelegationAuthentification::ListeParametresDelegationsSurSuppression() {
  TQuorlinListe* grille = ListeParametresDelegations->Liste();
  // An empty selection returns before the published test, so pressing delete with nothing selected
  // shows no message.
  if (grille->NombreLignesSelectionnees() == 0 || !FTable || RefuserSiPublie()) return;
  const uint32_t numero = NumeroSelectionSupprimable();
  const TypeGestionParametreDelegationAuth* e = EntreeDe(numero);
  if (!e) return;
  // Name, protocol and identifier are copied before the question is asked: should the list be
  // refreshed while it is open, e could point to an entry that is gone, whereas the copies still
  // name the set the user confirmed.
  const String nom = FTable->Lire(numero).FNom;
  const DA protocole = e->Protocole;
  const TGUID id = e->IdParametres;
  const String question =
      (FEntete.empty() ? String() : FEntete + u"\r\n\r\n") + Format(Res(FDA_RS_ConfirmerSuppression_S), {nom});
  if (PoserQuestionOuiNon(question) != KReponseOuiQuestion) return;
  FGestion->SupprimerConfiguration(protocole, id);
  Actualiser();
}

bool TFrameASDelegationAuthentification::EstCelluleEditable(int32_t AAffectation, DA AProtocole) const {
  if (AAffectation < 0 || size_t(AAffectation) >= FAffectations.size()) return false;
  // "None" can be chosen whatever the protocols' state, so an assignment can be cleared even after
  // its protocol has become inactive.
  if (AProtocole == DA::daAucune) return true;
  const TypeAffDelegationParEspace& a = FAffectations[size_t(AAffectation)];
  // A protocol needs an active set before it can be assigned. Only then does the row's kind decide
  // which list applies: allowed spaces for a space, allowed login modes for a mode.
  if (!FGestion->EstActif(AProtocole)) return false;
  return a.EstUnEspace ? FGestion->GetEspacesAutorises(AProtocole).Contient(a.Espace)
                       : FGestion->GetModesDeLoginAutorises(AProtocole).Contient(a.ModeDeLogin);
}

void TFrameASDelegationAuthentification::Affecter(int32_t AAffectation, DA AProtocole) {
  if (EstCelluleEditable(AAffectation, AProtocole)) {
    // The new protocol replaces the previous one, which is how the tick moves along the row
    // without the old cell being cleared.
    FAffectations[size_t(AAffectation)].TypeDelegation = AProtocole;
    EnvoyerAffectations();
  }
  // Redrawn whether or not the click was accepted.
  ListeAffectations->Invalidate();
}

void TFrameASDelegationAuthentification::EnvoyerAffectations() {
  AvantEnvoiAffectations();
  // The whole table is sent, not the one change. With two modes on one protocol and a space on
  // another, the first protocol's mode set holds both modes, the second's space set holds the
  // space, and the remaining sets go out empty.
  TParProtocole<TypeModesDeLogin> modes{};
  TParProtocole<TypeOrdinauxEspaces> espaces{};
  for (const TypeAffDelegationParEspace& a : FAffectations) {
    // A row on "none" enters no set: its absence from them is what says it is unassigned.
    if (a.TypeDelegation == DA::daAucune) continue;
    if (a.EstUnEspace) espaces[size_t(a.TypeDelegation)].Inclure(a.Espace);
    else modes[size_t(a.TypeDelegation)].Inclure(a.ModeDeLogin);
  }
  FGestion->AffecterModesDeLoginOuEspaces(modes, espaces);
}

TRef<ICertificat> TFrameASDelegationAuthentification::CertificatChoisi() {
  if (!ChoisirCertificatDansMagasin) throw Exception(Res(FDA_RS_ChoixCertificatAbsent));
  TRef<ICertificat> certificat = ChoisirCertificatDansMagasin(u"MY");
  // Null passes up as "nothing chosen"; unsuitable certificates are reported by exceptions
  // instead, so the caller can tell the two apart.
  if (!certificat) return nullptr;
  // Comes before the key's rights are touched, so a certificate that fails this check leaves them
  // as they were.
  VerifierCertificatServeurTLS(certificat.Get());
  // Rights the system does not take are no reason to refuse the choice.
  try {
    certificat->DefinirDroitsClePrivee(SddlCleCertificatDelegation);
  } catch (const std::exception&) {
  }
  // The one certificate serves the active delegations together, so each active provider has to
  // accept it and the first refusal stops the choice. A protocol with no active provider is passed
  // over.
  for (DA p : ProtocolesDelegation) {
    TRef<IFournisseurInformationDelegation> f = FGestion->GetFournisseurActif(p);
    if (!f) continue;
    try {
      f->VerifierCertificat(certificat.Get());
    } catch (const std::exception&) {
      // The message names the service whose provider refused, in place of that provider's own
      // error text. The address is read through whichever of the three interfaces the provider
      // supports, and stays empty if it supports none.
      String url;
      if (TRef<IFournisseurInformationCas> c = Supports<IFournisseurInformationCas>(f.Get())) url = c->GetUrlDeService();
      else if (TRef<IFournisseurInformationSaml> s = Supports<IFournisseurInformationSaml>(f.Get()))
        url = s->GetUrlDeService();
      else if (TRef<IFournisseurInformationWsFed> w = Supports<IFournisseurInformationWsFed>(f.Get()))
        url = w->GetUrlDeService();
      throw Exception(Format(Res(FDA_RS_CertificatNeConvientPas_S), {url}));
    }
  }
  return certificat;
}

void TFrameASDelegationAuthentification::btnGestionCertificatClick() {
  try {
    TRef<ICertificat> certificat = CertificatChoisi();
    // Cancelling leaves the current certificate and its displayed subject untouched.
    if (!certificat) return;
    FGestion->AffecterCertificat(certificat.Get());
    // The field is updated directly: choosing a certificate changes neither the sets nor the
    // assignments, so no full refresh is made.
    EditObjetCertificat->SetText(certificat->NomSujet(CERT_SIMPLE_NAME_STR));
  } catch (const std::exception& E) {
    AfficherMessageErreur(MessageException(E));
  }
}

void TFrameASDelegationAuthentification::btnImporterCertificatClick() {
  // An administrator imports within this process, and errors are shown here. Otherwise the work
  // goes to the replaceable hook, whose default shows its own launch errors.
  if (!FImportEleve) {
    try {
      ImporterCertificatsMachine(Res(FDA_RS_ImportCertificats));
    } catch (const std::exception& E) {
      AfficherMessageErreur(MessageException(E));
    }
    return;
  }
  // The hook can be replaced or emptied; empty, the click does nothing.
  if (ImporterCertificatsEleve) ImporterCertificatsEleve(FAttente.Get());
}

void TFrameASDelegationAuthentification::btnAideCertificatClick() {
  if (FMonsieurFiche) FMonsieurFiche->AfficherFiche(FicheAideCertificat);
}

} // namespace Quorlin
