/*
 * Looks for controllers over UDP and lets the user choose one to connect to. Presence requests go
 * to a multicast group and to a broadcast address, first when the window is initialised and then
 * at each timer tick; the answers arrive through a descriptor watched by the thread's event loop.
 * Ticks and receptions both end in ActualiserListe, which purges, sorts, restores the selection
 * and refreshes the panels. FOrdre links the rows on screen to the search's own list, so it has to
 * be rebuilt whenever that list changes. RechercherServeurParUDP is the entry point: it completes
 * the parameters, runs the modal window and stores the parameters for the next search.
 */
#include "console/core/FicheRechercheServeurParUDP.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "communication/AnalysePort.h"
#include "communication/UtilitairesWinsock.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/FicheParametrageRechercheUDP.h"
#include "console/core/FicheSaisieConnexionClient.h"
#include "console/core/PlacementFenetre.h"
#include "foundation/FinDePortee.h"
#include "foundation/Temps.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/rtl/Exception.h"
#include "publication/ParamSignalementUdp.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"

#include <algorithm>
#include <cstring>
#include <sys/epoll.h>

namespace Quorlin {

namespace {

// One string for the whole process, built on first use. While it is empty,
// DestinationsRechercheUdp uses 255.255.255.255.
String& AdresseDiffusionRecherche() {
  static String adresse;
  return adresse;
}

// The window timers' clock in tests, the system's otherwise: the rows
// expire on the clock that repeats the requests.
int64_t InstantRechercheUdp() { return THorlogeIhm::Manuelle() ? THorlogeIhm::Maintenant() : TickCountMs(); }

// Sender addresses compared byte by byte, unsigned, the first difference
// deciding.
int ComparerAdressesServeursUdp(const TypeAdresseSocket& A, const TypeAdresseSocket& B) {
  // The whole structure is compared, port included: the same IP address with two different ports
  // counts as two senders.
  return std::memcmp(&A, &B, sizeof(TypeAdresseSocket));
}

String TexteAdresseServeurUdp(const TypeAdresseSocket& AAdresse) {
  String texte;
  AdresseSocketVersTexte(&AAdresse, sizeof(AAdresse), texte);
  return texte;
}

// The verdicts that let a connection be created. A required update is among them: such a row is
// drawn in orange and can still be chosen.
bool ServeurUdpChoisissable(TypeCompatibiliteApplications ACompatibilite) {
  using C = TypeCompatibiliteApplications;
  return ACompatibilite == C::CA_MiseAJourInutile || ACompatibilite == C::CA_MiseAJourPossible ||
         ACompatibilite == C::CA_MiseAJourObligatoire || ACompatibilite == C::CA_VersionsCompatibles;
}

// Orange (red 255, green 128) for an update required, red for a controller
// the console cannot administer.
TColor CouleurVersionServeurUdp(TypeCompatibiliteApplications ACompatibilite, TColor ADefaut) {
  using C = TypeCompatibiliteApplications;
  // A TColor holds its bytes as blue, green, red: 00, 80, FF here.
  if (ACompatibilite == C::CA_MiseAJourObligatoire) return TColor(0x0080FF);
  if (ACompatibilite == C::CA_VersionsIncompatibles || ACompatibilite == C::CA_ApplicationsIncompatibles) return clRed;
  return ADefaut;
}

} // namespace

std::vector<TypeAdresseSocket> DestinationsRechercheUdp(const TypeParametresRechercheUDP& AParametres) {
  std::vector<TypeAdresseSocket> destinations(2);
  if (AParametres.AdresseMulticast.Famille == FamilleIPv4) {
    destinations[0] = AParametres.AdresseMulticast;
    // The group is kept without a port in the stored parameters; the search port joins it here, on
    // the copy, so the parameters themselves are unchanged.
    SetPortIPv4(destinations[0], AParametres.Port);
  }
  const String diffusion = AdresseDiffusionRecherche().empty() ? String(u"255.255.255.255") : AdresseDiffusionRecherche();
  EssayerChaineVersAdresseSocket(FamilleIPv4, diffusion + u":" + IntToStr(int32_t(AParametres.Port)), destinations[1]);
  return destinations;
}

// Takes effect the next time the destinations are computed, when a window is initialised or its
// search restarted; a search under way keeps those it was given.
void DefinirAdresseDiffusionRechercheUdp(const String& AAdresse) { AdresseDiffusionRecherche() = AAdresse; }

// --- TInfoColonneListeServeursUDP -------------------------------------------------------------

TInfoColonneListeServeursUDP* TInfoColonneListeServeursUDP::CreateCol(TFicheRechercheServeurParUDP* AFiche,
                                                                      TQLSkinListe* AListe,
                                                                      TypeColListeServeursUDP AColonne,
                                                                      int32_t ALargeur) {
  // Indexed by the value of AColonne, so the order has to follow the enumeration, as the titles in
  // DessinerTitre do. "NomPoste" is also the name by which ListeServeursUDPPostResize finds its
  // column.
  static const char16_t* const noms[] = {u"NomPoste", u"NomBase", u"Version", u"PortAdministration"};
  TDictionnaireObjetsColonne objets;
  auto* c = CreateNom<TInfoColonneListeServeursUDP>(AListe, objets, noms[size_t(AColonne)], ALargeur, String());
  // A plain back pointer: the window owns the list, and the columns call it to draw and to
  // validate.
  c->FFiche = AFiche;
  c->FColonne = AColonne;
  return c;
}

void TInfoColonneListeServeursUDP::DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect,
                                                   TListOrvikDrawState) {
  FFiche->DessinerServeur(FColonne, ACol, ARow, ARect);
}

void TInfoColonneListeServeursUDP::DessinerCelluleTitre(int32_t, int32_t ARow, const TRect& ARect,
                                                        TListOrvikDrawState) {
  // Row 0 is the one fixed row, which holds the titles.
  if (ARow == 0) FFiche->DessinerTitre(FColonne, ARect);
}

void TInfoColonneListeServeursUDP::AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&,
                                                             bool& AContinuerEdition) {
  // Nothing is edited in place: Enter or a double click chooses the row.
  AContinuerEdition = false;
  // Does nothing when the selected row may not be chosen: ValiderLigne looks at the button's state
  // first.
  FFiche->ValiderLigne();
}

// --- TFicheRechercheServeurParUDP -------------------------------------------------------------

TFicheRechercheServeurParUDP::TFicheRechercheServeurParUDP(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  // Builds the controls with their default texts. Nothing here touches the network: Initialiser
  // creates the search, the columns and the caller's own texts.
  SetName(u"FicheRechercheServeurParUDP");
  SetPosition(poMainFormCenter);
  Constraints().SetMinWidth(830);
  Constraints().SetMinHeight(325);
  SetClientWidth(830);
  SetClientHeight(325);

  FPanelBoutons = PanneauDeFiche(this, this, u"PanelBoutons", alBottom, 34);
  FBoutonCreer = BoutonDeFiche(this, FPanelBoutons, u"BoutonCreer", alRight, {3, 6, 8, 6});
  FBoutonCreer->SetWidth(140);
  // Just closes the window with mrOk; Executer reads the chosen server from the list afterwards,
  // while the window still exists.
  FBoutonCreer->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  FBoutonFermer = BoutonDeFiche(this, FPanelBoutons, u"BoutonFermer", alRight, {3, 6, 3, 6});
  FBoutonFermer->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };

  FPanelAucuneReponse = PanneauDeFiche(this, this, u"PanelAucuneReponse", alBottom, 50);
  // Hidden until ActualiserAucuneReponse finds that a repetition has passed with an empty list.
  // The legend panel below starts hidden too, and shows once a controller is listed.
  FPanelAucuneReponse->SetVisible(false);
  FLabelAucuneReponse = ControleDeFiche<TQLLabel>(this, FPanelAucuneReponse, u"LabelAucuneReponse", 10, 4, 810, 42);
  FLabelAucuneReponse->SetAnchors({akLeft, akTop, akRight});
  FLabelAucuneReponse->SetAutoSize(false);
  FLabelAucuneReponse->SetWordWrap(true);
  FLabelAucuneReponse->Font()->SetColor(clRed);
  FLabelAucuneReponse->SetVisible(false);

  FPanelLegende = PanneauDeFiche(this, this, u"PanelLegende", alBottom, 36);
  FPanelLegende->SetVisible(false);
  FLabelLegende = ControleDeFiche<TQLLabel>(this, FPanelLegende, u"LabelLegende", 10, 4, 810, 28);
  FLabelLegende->SetAnchors({akLeft, akTop, akRight});
  FLabelLegende->SetAutoSize(false);
  FLabelLegende->SetWordWrap(true);
  FLabelLegende->SetVisible(false);

  FPanelConfiguration = PanneauDeFiche(this, this, u"PanelConfiguration", alTop, 34);
  FLabelConsigne = ControleDeFiche<TQLLabel>(this, FPanelConfiguration, u"LabelConsigne", 10, 10, 300, 15);
  FLabelConsigne->SetAutoSize(true);
  FEditPortUDP = ControleDeFiche<TQLEdit>(this, FPanelConfiguration, u"EditPortUDP", 315, 6, 60, 21);
  // Replaced by the port of the parameters in Initialiser.
  FEditPortUDP->SetText(u"11111");
  // The typed port is read when the field loses the focus, not at each key.
  FEditPortUDP->OnExit = [this](TObjet*) { EditPortUDPExit(); };
  FBoutonParametrage = ControleDeFiche<TQLFlatBoutonImage>(this, FPanelConfiguration, u"BoutonParametrage", 380, 5,
                                                           24, 24);
  FBoutonParametrage->SetImageQuorFont(0xF013, clNone);
  FBoutonParametrage->OnClick = [this](TObjet*) { BoutonParametrageClick(); };
  FBoutonParametrage->SetHint(Res(Fiche_RechercheServeurParUDP_RS_HintParametrage));
  FBoutonParametrage->SetShowHint(true);
  FBoutonRechercher = ControleDeFiche<TQLButton>(this, FPanelConfiguration, u"BoutonRechercher", 412, 5, 150, 24);
  FBoutonRechercher->SetCaption(Res(Fiche_RechercheServeurParUDP_RS_RechercherDeNouveau));
  FBoutonRechercher->SetHint(Res(Fiche_RechercheServeurParUDP_RS_HintRechercherDeNouveau));
  FBoutonRechercher->SetShowHint(true);
  FBoutonRechercher->OnClick = [this](TObjet*) { RelancerRecherche(); };

  FListeServeursUDP = Nouveau<TQLSkinListe>(this);
  FListeServeursUDP->SetName(u"ListeServeursUDP");
  FListeServeursUDP->SetParent(this);
  FListeServeursUDP->SetAlign(alClient);
  FListeServeursUDP->SetScrollBars(ssVertical);
  FListeServeursUDP->SetOrvikOptions({TOrvikOption::AvecModification});
  FListeServeursUDP->SetAvecBouton(TypeBoutonInterne::bExport, false);
  FListeServeursUDP->LibelleExtraction().SetVisible(false);
  FListeServeursUDP->LibelleSelection().SetVisible(false);
  FListeServeursUDP->SetFixedCols(0);
  // The title row. Server rows therefore start at grid row 1, which DessinerServeur takes into
  // account.
  FListeServeursUDP->SetFixedRows(1);
  FListeServeursUDP->SetColCount(0);
  FListeServeursUDP->SurSelection = [this](TObjet*) { ListeServeursUDPSurSelection(); };
  FListeServeursUDP->OnPostResize = [this](TObjet*) { ListeServeursUDPPostResize(); };

  FMinuterie = Nouveau<TTimer>(this);
  // Stays off until Initialiser has opened the search.
  FMinuterie->SetEnabled(false);
  FMinuterie->SetInterval(uint32_t(KDelaiRepetitionRechercheUdp));
  FMinuterie->OnTimer = [this](TObjet*) { SurMinuterie(); };

  SetCaption(Res(Fiche_RechercheServeurParUDP_RS_Titre));
  FLabelConsigne->SetCaption(Res(Fiche_RechercheServeurParUDP_RS_Consigne));
  // The legend quotes the caption of the creation button, so Initialiser formats it again once
  // that caption is final.
  FLabelLegende->SetCaption(
      Format(Res(Fiche_RechercheServeurParUDP_RS_Legende_S), {String(Res(Fiche_RechercheServeurParUDP_RS_CreerConnexion))}));
  FBoutonFermer->SetCaption(Res(ChainesStd_RS_Fermer));
  FBoutonCreer->SetCaption(Res(Fiche_RechercheServeurParUDP_RS_CreerConnexion));
  FBoutonCreer->SetEnabled(false);
}

// The watch's callback holds this window's pointer, so it is withdrawn before the members go.
TFicheRechercheServeurParUDP::~TFicheRechercheServeurParUDP() { CesserSurveillance(); }

// Two or three columns. A port to type takes the middle place and wins over the base name: with
// both asked for, the widths are 162, 390 (port) and 230. With neither, host and version remain.
void TFicheRechercheServeurParUDP::CreerColonnes(bool AAvecNomBase) {
  FListeServeursUDP->ViderColonnes();
  TInfoColonneListeServeursUDP::CreateCol(this, FListeServeursUDP, TypeColListeServeursUDP::colNomPoste, 162);
  if (FPortAdministration)
    TInfoColonneListeServeursUDP::CreateCol(this, FListeServeursUDP, TypeColListeServeursUDP::colPortAdministration,
                                            390);
  else if (AAvecNomBase)
    TInfoColonneListeServeursUDP::CreateCol(this, FListeServeursUDP, TypeColListeServeursUDP::colNomBase, 390);
  TInfoColonneListeServeursUDP::CreateCol(this, FListeServeursUDP, TypeColListeServeursUDP::colVersion, 230);
}

// Returns false when opening, watching or the first request fails, after showing the message;
// Executer then does not show the window.
bool TFicheRechercheServeurParUDP::Initialiser(const TypeParametresRechercheUDP& AParametres,
                                               const TypeParametresRechercheUDP& AParametresParDefaut,
                                               IInformationApplication* AInformationApplication, bool AAvecNomBase,
                                               int32_t ANombreNumeros, const TypeProduitsQuorlin& AProduitsAcceptes,
                                               const TypeGenresApplicationQuorlin& AApplicationsAcceptees,
                                               const String& ALibelleCreer, const String& ATitre,
                                               const String& AConsigne, uint16_t APortAdministration) {
  // Set before CreerColonnes and the legend, which both depend on it.
  FPortAdministration = APortAdministration;
  // The console named as its windows' captions name it.
  const String titreConsole = AInformationApplication ? AInformationApplication->TexteVersion(4, otvTitre) : String();
  FNombreNumeros = ANombreNumeros;
  FProduitsAcceptes = AProduitsAcceptes;
  FApplicationsAcceptees = AApplicationsAcceptees;
  if (!ATitre.empty()) SetCaption(ATitre);
  if (!AConsigne.empty()) FLabelConsigne->SetCaption(AConsigne);
  // The label sizes itself to its caption, which may just have changed, so the field and the two
  // buttons are laid out again from its right edge, each from the one before it.
  FEditPortUDP->SetLeft(FLabelConsigne->Left() + FLabelConsigne->Width() + 5);
  FBoutonParametrage->SetLeft(FEditPortUDP->Left() + FEditPortUDP->Width() + 5);
  FBoutonRechercher->SetLeft(FBoutonParametrage->Left() + FBoutonParametrage->Width() + 8);
  FParametres = AParametres;
  FParametresParDefaut = AParametresParDefaut;
  CreerColonnes(AAvecNomBase);
  FEditPortUDP->SetText(PortEnTexte(FParametres.Port));
  FDestinations = DestinationsRechercheUdp(FParametres);
  if (!ALibelleCreer.empty()) FBoutonCreer->SetCaption(ALibelleCreer);
  // After the button's caption is settled, since the text names the button. The wording differs
  // when an administration port is given.
  FLabelLegende->SetCaption(Format(Res(FPortAdministration ? Fiche_RechercheServeurParUDP_RS_LegendeAdministration_S
                                                           : Fiche_RechercheServeurParUDP_RS_Legende_S),
                                   {String(FBoutonCreer->Caption())}));

  // Local copies, so that the function given to the search holds its own values and does not read
  // the window.
  const int32_t nombreNumeros = FNombreNumeros;
  const TypeProduitsQuorlin produits = FProduitsAcceptes;
  const TypeGenresApplicationQuorlin genres = FApplicationsAcceptees;
  // Judged against the console's own version.
  const TypeVersion versionLocale = AInformationApplication ? AInformationApplication->GetVersion() : VersionExecutable();
  auto compatibilite = [versionLocale, nombreNumeros, produits, genres](const TypeHoteSignaleUdp& AHote) {
    // The announced names are turned into enumeration values. A negative result, for either one,
    // makes the controller incompatible without looking at its version.
    const int64_t produit = InfoType<TypeProduitQuorlin>().ValeurDuNom(AHote.GenreProduit);
    const int64_t genre = InfoType<TypeGenreApplicationQuorlin>().ValeurDuNom(AHote.GenreApplication);
    if (produit < 0 || genre < 0) return TypeCompatibiliteApplications::CA_ApplicationsIncompatibles;
    std::vector<uint32_t> numeros;
    // The version is made of unsigned numbers: a negative one becomes 0, where a bare conversion
    // would turn -1 into 4294967295. So 5, -1 gives 5, 0.
    for (const int32_t n : AHote.Version) numeros.push_back(uint32_t(std::max(n, 0)));
    // Required by the call; the window does not use the reason.
    int32_t raison = 0;
    return CompatibiliteApplications(versionLocale, TypeVersion(std::move(numeros)), TypeProduitQuorlin(produit),
                                     TypeGenreApplicationQuorlin(genre), nombreNumeros, 0, 0, produits, genres, raison);
  };
  FRecherche = std::make_unique<TRechercheServeursUdp>(FDestinations, DemandePresenceRechercheUdp(titreConsole),
                                                       compatibilite, &InstantRechercheUdp);
  // Order matters: Surveiller needs the descriptor of an open search. On failure the steps are
  // undone the other way round, the timer first, then the watch, then the socket, so that no watch
  // is left on a closed descriptor.
  try {
    FRecherche->Ouvrir();
    Surveiller();
    FMinuterie->SetEnabled(true);
    FRecherche->DemanderPresence();
  } catch (const Exception& e) {
    FMinuterie->SetEnabled(false);
    CesserSurveillance();
    FRecherche->Fermer();
    AfficherMessageErreur(e.Message());
    return false;
  }
  return true;
}

// Drops any earlier watch first, so the window holds at most one.
void TFicheRechercheServeurParUDP::Surveiller() {
  CesserSurveillance();
  FSurveillance = TBoucle::DuThread().Surveiller(FRecherche->Descripteur(), EPOLLIN, [this](uint32_t) {
    SurReception();
  });
}

void TFicheRechercheServeurParUDP::CesserSurveillance() {
  // Zero means no watch, so calling this again, or before any watch exists, is harmless: the
  // destructor relies on it after a failed initialisation.
  if (FSurveillance) TBoucle::DuThread().CesserSurveillance(FSurveillance);
  FSurveillance = 0;
}

bool TFicheRechercheServeurParUDP::Executer(TypeParametresRechercheUDP& AParametres,
                                            const TypeParametresRechercheUDP& AParametresParDefaut,
                                            IInformationApplication* AInformationApplication, bool AAvecNomBase,
                                            int32_t ANombreNumeros, const TypeProduitsQuorlin& AProduitsAcceptes,
                                            const TypeGenresApplicationQuorlin& AApplicationsAcceptees,
                                            const String& ALibelleCreer, TypeAffichageServeurUDP& AServeur,
                                            const String& ATitre, const String& AConsigne,
                                            uint16_t APortAdministration) {
  auto* fiche = Nouveau<TFicheRechercheServeurParUDP>(Application ? Application->MainForm() : nullptr);
  // Frees the window however the function is left, an exception included, and after the last reads
  // made from it below.
  TFinDePortee liberer([fiche] { fiche->Free(); });
  bool choisi = false;
  if (fiche->Initialiser(AParametres, AParametresParDefaut, AInformationApplication, AAvecNomBase, ANombreNumeros,
                         AProduitsAcceptes, AApplicationsAcceptees, ALibelleCreer, ATitre, AConsigne,
                         APortAdministration))
    choisi = fiche->ShowModal() == mrOk && fiche->GetServeurSelectionne(AServeur);
  // Handed back even when the window was cancelled or could not start its search: a port changed
  // by the user is kept apart from the choice of a server.
  AParametres = fiche->Parametres();
  return choisi;
}

// Fills FOrdre with positions in the search's list, in display order. For a remote B, a local C
// and a remote A received in that order, with A's address below B's, FOrdre becomes 1, 2, 0. It is
// valid until the search's list changes.
void TFicheRechercheServeurParUDP::Ordonner() {
  // The conditional gives a temporary, kept alive by the reference to the end of the function, so
  // the comparison below may read it.
  const std::vector<TypeAffichageServeurUDP>& serveurs = FRecherche ? FRecherche->Serveurs()
                                                                    : std::vector<TypeAffichageServeurUDP>{};
  FOrdre.resize(serveurs.size());
  for (size_t i = 0; i < FOrdre.size(); ++i) FOrdre[i] = i;
  // This machine's controllers first, then by sender, then by base name.
  std::stable_sort(FOrdre.begin(), FOrdre.end(), [&serveurs](size_t A, size_t B) {
    const TypeAffichageServeurUDP& a = serveurs[A];
    const TypeAffichageServeurUDP& b = serveurs[B];
    // Reached with one local and one remote, so answering with A's own flag puts the local one
    // first.
    if (a.AdresseLocale != b.AdresseLocale) return a.AdresseLocale;
    if (const int c = ComparerAdressesServeursUdp(a.Adresse, b.Adresse)) return c < 0;
    // Letter case does not count. Rows equal on the three criteria keep the order of the search's
    // list, thanks to the stable sort.
    return CompareStr(AnsiUpperCase(a.NomBase), AnsiUpperCase(b.NomBase)) < 0;
  });
}

// Copies, in the order of the rows; later changes in the search do not reach them.
std::vector<TypeAffichageServeurUDP> TFicheRechercheServeurParUDP::ServeursAffiches() const {
  std::vector<TypeAffichageServeurUDP> r;
  for (const size_t i : FOrdre) r.push_back(FRecherche->Serveurs()[i]);
  return r;
}

// APosition counts server rows from 1, without the title: position 1 reads FOrdre[0]. Zero, a
// position past the end or an absent search gives false and leaves AServeur untouched.
bool TFicheRechercheServeurParUDP::LireServeurLigne(int32_t APosition, TypeAffichageServeurUDP& AServeur) const {
  if (!FRecherche || APosition < 1 || size_t(APosition) > FOrdre.size()) return false;
  AServeur = FRecherche->Serveurs()[FOrdre[size_t(APosition - 1)]];
  return true;
}

// False unless exactly one row is selected. The list counts its selected rows from 1, hence the
// argument.
bool TFicheRechercheServeurParUDP::GetServeurSelectionne(TypeAffichageServeurUDP& AServeur) const {
  TQuorlinListe* grille = FListeServeursUDP->Liste();
  if (grille->NombreLignesSelectionnees() != 1) return false;
  return LireServeurLigne(int32_t(grille->GetLigneSelectionnee(1)), AServeur);
}

// Zero clears the selection. The creation button is brought up to date in both cases.
void TFicheRechercheServeurParUDP::SelectionnerLigne(int32_t APosition) {
  TQuorlinListe* grille = FListeServeursUDP->Liste();
  grille->ViderSelectionLignes();
  if (APosition > 0) grille->AjouterLigneSelection(uint32_t(APosition));
  ListeServeursUDPSurSelection();
}

void TFicheRechercheServeurParUDP::ActualiserListe() {
  TypeAffichageServeurUDP selectionne;
  // The server is copied before the purge and the sort, since either can move it to another row or
  // remove it.
  const bool avaitSelection = GetServeurSelectionne(selectionne);
  if (FRecherche) FRecherche->Purger();
  Ordonner();
  // The title row plus one row per server: three servers make four rows.
  FListeServeursUDP->SetRowCount(FListeServeursUDP->FixedRows() + int32_t(FOrdre.size()));
  if (avaitSelection) {
    int32_t position = 0;
    // The selection follows the sender's address, not the row number: a server moved from row 1 to
    // row 3 by new answers stays selected. The loop stops at the first match; without one,
    // position stays 0 and the selection is cleared.
    for (size_t i = 0; i < FOrdre.size() && !position; ++i)
      if (ComparerAdressesServeursUdp(FRecherche->Serveurs()[FOrdre[i]].Adresse, selectionne.Adresse) == 0)
        position = int32_t(i + 1);
    SelectionnerLigne(position);
  } else {
    ListeServeursUDPSurSelection();
  }
  ActualiserAucuneReponse();
  // Contents or order may have changed while the number of rows did not.
  FListeServeursUDP->Invalidate();
}

void TFicheRechercheServeurParUDP::AfficherErreurRecherche(const Exception& E) {
  // No request while the message is up.
  FMinuterie->SetEnabled(false);
  AfficherMessageErreur(E.Message());
  // An error does not end the search: the next tick asks again.
  FMinuterie->SetEnabled(true);
}

void TFicheRechercheServeurParUDP::ActualiserAucuneReponse() {
  // The group and the broadcast address both asked, and nobody answered.
  const bool montrer = FRepetitions >= 1 && FOrdre.empty();
  if (montrer) {
    // The text takes the port twice.
    FLabelAucuneReponse->SetCaption(Format(Res(Fiche_RechercheServeurParUDP_RS_AucuneReponse_D),
                                           {int32_t(FParametres.Port), int32_t(FParametres.Port)}));
    // Its lines across the dialog, as tall as they need.
    FLabelAucuneReponse->SetAutoSize(false);
    // The width is imposed with automatic sizing off; turning it back on then lets the wrapped
    // text set the height. For a client width of 830 the label is 810 wide, and a 42 high text
    // gives a panel of 4 + 42 + 4 = 50.
    FLabelAucuneReponse->SetWidth(ClientWidth() - 20);
    FLabelAucuneReponse->SetAutoSize(true);
    FPanelAucuneReponse->SetHeight(FLabelAucuneReponse->Top() + FLabelAucuneReponse->Height() + 4);
  }
  // Visibility is touched when it changes, not at each refresh.
  if (FPanelAucuneReponse->Visible() != montrer) {
    FPanelAucuneReponse->SetVisible(montrer);
    FLabelAucuneReponse->SetVisible(montrer);
  }
  // Controllers listed: what their port and their base's name mean.
  const bool legende = !FOrdre.empty();
  if (legende) {
    FLabelLegende->SetAutoSize(false);
    FLabelLegende->SetWidth(ClientWidth() - 20);
    FLabelLegende->SetAutoSize(true);
    FPanelLegende->SetHeight(FLabelLegende->Top() + FLabelLegende->Height() + 4);
  }
  if (FPanelLegende->Visible() == legende) return;
  FPanelLegende->SetVisible(legende);
  FLabelLegende->SetVisible(legende);
}

void TFicheRechercheServeurParUDP::SurMinuterie() {
  if (!FRecherche) return;
  // Counted even if the request below fails. The request sent by Initialiser is not counted, so
  // "no answer" cannot show before a first tick has passed.
  ++FRepetitions;
  try {
    FRecherche->DemanderPresence();
  } catch (const Exception& e) {
    AfficherErreurRecherche(e);
  }
  // Done at each tick even without a new answer, because the refresh is also what purges the
  // search's list.
  ActualiserListe();
}

void TFicheRechercheServeurParUDP::SurReception() {
  // Reception and reading failures are silent: the list stays as it was.
  try {
    // A false result leaves the rows, the order and the selection alone. Exceptions stop here
    // instead of going up into the event loop that called.
    if (FRecherche && FRecherche->Recevoir()) ActualiserListe();
  } catch (const std::exception&) {
  }
}

void TFicheRechercheServeurParUDP::RelancerRecherche() {
  // Hides the "no answer" panel again until another tick has passed.
  FRepetitions = 0;
  FDestinations = DestinationsRechercheUdp(FParametres);
  // Cleared first, so that ActualiserListe finds no selection to restore from the previous search.
  FListeServeursUDP->Liste()->ViderSelectionLignes();
  try {
    FRecherche->Relancer(FDestinations);
  } catch (const Exception& e) {
    AfficherErreurRecherche(e);
  }
  ActualiserListe();
}

void TFicheRechercheServeurParUDP::EditPortUDPExit() {
  const String texte = Trim(FEditPortUDP->Text());
  // A blank field is no request for another port: the search goes on with its own.
  if (texte.empty()) return;
  uint16_t port = 0;
  String message;
  if (VerifierTextePort(texte, true, {}, port, message)) {
    // Leaving the field without a new value does not restart the search, which would lose the
    // selection.
    if (port != FParametres.Port) {
      FParametres.Port = port;
      RelancerRecherche();
    }
  } else {
    AfficherMessageErreur(message);
    if (FEditPortUDP->CanFocus()) FEditPortUDP->SetFocus();
  }
  // Shows the port really in use: the one just accepted, or the former one in place of a refused
  // text.
  FEditPortUDP->SetText(PortEnTexte(FParametres.Port));
}

void TFicheRechercheServeurParUDP::BoutonParametrageClick() {
  // When the settings dialog returns false, the search goes on without a restart.
  if (!TFicheParametrageRechercheUDP::Executer(FParametres, FParametresParDefaut)) return;
  // The dialog may have changed the port, and the field would otherwise still show the former one.
  FEditPortUDP->SetText(PortEnTexte(FParametres.Port));
  RelancerRecherche();
}

void TFicheRechercheServeurParUDP::ListeServeursUDPSurSelection() {
  TypeAffichageServeurUDP serveur;
  // The second test reads serveur after the first has filled it. An incompatible controller can
  // thus be selected, but the button stays disabled.
  FBoutonCreer->SetEnabled(GetServeurSelectionne(serveur) && ServeurUdpChoisissable(serveur.VersionCompatible));
}

void TFicheRechercheServeurParUDP::ListeServeursUDPPostResize() {
  // The host's column keeps the width the list gives it once resized.
  TQuorlinListe* grille = FListeServeursUDP->Liste();
  grille->SetLargeurColonne(u"NomPoste", grille->GetLargeurColonne(u"NomPoste"));
}

void TFicheRechercheServeurParUDP::ValiderLigne() {
  // The button's state carries the rule, so Enter, a double click and the button accept the same
  // rows.
  if (FBoutonCreer->Enabled()) SetModalResult(mrOk);
}

void TFicheRechercheServeurParUDP::DessinerTitre(TypeColListeServeursUDP AColonne, const TRect& ARect) {
  // Same order as the names in CreateCol, indexed by the same enumeration.
  static const TChaineRessource* const titres[] = {
      &Fiche_RechercheServeurParUDP_RS_Poste, &Fiche_RechercheServeurParUDP_RS_NomBase,
      &Fiche_RechercheServeurParUDP_RS_Version, &Fiche_RechercheServeurParUDP_RS_PortAdministration};
  TCanvas* canvas = FListeServeursUDP->Liste()->GetCanvasDessin();
  canvas->Font()->SetStyle({fsBold});
  TRect r = ARect;
  canvas->TextRect(r, Res(*titres[size_t(AColonne)]), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TFicheRechercheServeurParUDP::DessinerServeur(TypeColListeServeursUDP AColonne, int32_t, int32_t ARow,
                                                   const TRect& ARect) {
  TQuorlinListe* grille = FListeServeursUDP->Liste();
  TypeAffichageServeurUDP serveur;
  // From grid row to server position: with one fixed row, row 1 gives position 1 and row 0 gives
  // 0, which is refused. A row beyond the current order is left undrawn.
  if (!LireServeurLigne(ARow - grille->FixedRows() + 1, serveur)) return;
  TCanvas* canvas = grille->GetCanvasDessin();
  canvas->FillRect(ARect);
  if (serveur.GenreProduit == TypeProduitQuorlin::PQL_NONASSIGNE) {
    // A controller that does not say what it is: its address, and one
    // text across the other columns.
    canvas->Font()->SetStyle({fsItalic});
    if (AColonne == TypeColListeServeursUDP::colNomPoste) {
      canvas->TextRect(ARect, ARect.Left + 5, ARect.Top + 2, TexteAdresseServeurUdp(serveur.Adresse));
      return;
    }
    // The rectangle runs from column 1 to the last one. Each column after the host's draws the
    // same centred text in that same rectangle, so the result agrees whichever cell is painted.
    // With two columns, both ends are the same cell.
    TRect ensemble = grille->CellRect(1, ARow);
    const TRect fin = grille->CellRect(grille->ColCount() - 1, ARow);
    ensemble.Right = std::max(ensemble.Right, fin.Right);
    canvas->TextRect(ensemble, Res(Fiche_RechercheServeurParUDP_RS_ServeurIndetermine),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  String texte;
  switch (AColonne) {
  case TypeColListeServeursUDP::colNomPoste:
    // Without an announced host name, the sender's address stands in for it. A host PC1 with port
    // 2500 reads "PC1 : 2500".
    texte = serveur.Hote.empty() ? TexteAdresseServeurUdp(serveur.Adresse) : serveur.Hote;
    // The port announced is its data servers': not shown where another
    // one is to be typed.
    if (!FPortAdministration) texte += u" : " + IntToStr(int32_t(serveur.PortTCP));
    break;
  case TypeColListeServeursUDP::colPortAdministration:
    // The port given by the caller, the same on each server row, not one announced by the
    // controller.
    texte = PortEnTexte(FPortAdministration);
    break;
  case TypeColListeServeursUDP::colNomBase:
    texte = serveur.NomBase;
    break;
  case TypeColListeServeursUDP::colVersion:
    texte = serveur.StrVersion;
    // The font's current colour is the default, so a version with nothing to report keeps the
    // colour the list had set.
    canvas->Font()->SetColor(CouleurVersionServeurUdp(serveur.VersionCompatible, canvas->Font()->Color()));
    break;
  }
  canvas->TextRect(ARect, ARect.Left + 5, ARect.Top + 2, texte);
}

// The fallback of RechercherServeurParUDP when its caller gives no usable defaults.
TypeParametresRechercheUDP ParametresRechercheUdpStandard() {
  TypeParametresRechercheUDP p;
  p.Port = PortSignalementUdpParDefaut;
  EssayerChaineVersAdresseSocket(FamilleIPv4, GroupeMulticastSignalementIPv4, p.AdresseMulticast);
  return p;
}

// The stored port and group are taken together or not at all: if either is refused, ADefaut is
// returned whole. A group written with a port is refused too, since the port is stored on its own.
TypeParametresRechercheUDP LireParametresRechercheUdp(const TypeParametresRechercheUDP& ADefaut) {
  TypeParametresRechercheUDP p;
  const String port = LireParametreSession(u"PortRechercheUDP");
  const String groupe = LireParametreSession(u"GroupeRechercheUDP");
  uint16_t numero = 0;
  String message;
  if (!VerifierTextePort(port, true, {}, numero, message) ||
      !EssayerChaineVersAdresseSocket(FamilleIPv4, groupe, p.AdresseMulticast) || PortAdresseSocket(p.AdresseMulticast))
    return ADefaut;
  p.Port = numero;
  return p;
}

void SauverParametresRechercheUdp(const TypeParametresRechercheUDP& AParametres) {
  // Incomplete parameters leave the stored ones as they are; what is written has a port and an
  // IPv4 group, as the reading requires.
  if (AParametres.Port == 0 || AParametres.AdresseMulticast.Famille != FamilleIPv4) return;
  EcrireParametreSession(u"PortRechercheUDP", PortEnTexte(AParametres.Port));
  EcrireParametreSession(u"GroupeRechercheUDP", TexteAdresseMulticast(AParametres.AdresseMulticast));
}

// Parametres is both input and output, and nothing is done without it. AServeur is meaningful when
// the result is true.
bool RechercherServeurParUDP(const TypeDemandeRechercheUdp& ADemande, TypeAffichageServeurUDP& AServeur) {
  if (!ADemande.Parametres) return false;
  // Defaults whose port is 0 count as not given.
  const TypeParametresRechercheUDP defaut = ADemande.ParametresParDefaut && ADemande.ParametresParDefaut->Port
                                                ? *ADemande.ParametresParDefaut
                                                : ParametresRechercheUdpStandard();
  // Unset by the caller: the last ones used, else the defaults.
  if (ADemande.Parametres->Port == 0) *ADemande.Parametres = LireParametresRechercheUdp(defaut);
  // The base name column is asked for, but yields to the port column when PortAdministration is
  // not 0. The empty title and instruction keep the texts set by the constructor.
  const bool choisi = TFicheRechercheServeurParUDP::Executer(
      *ADemande.Parametres, defaut, ADemande.InformationApplication, true, ADemande.NombreNumeros,
      ADemande.ProduitsAcceptes, ADemande.ApplicationsAcceptees, ADemande.LibelleCreer, AServeur, {}, {},
      ADemande.PortAdministration);
  // Saved whether or not a server was chosen: a port changed before closing the window is offered
  // again by a later search whose caller leaves it at 0.
  SauverParametresRechercheUdp(*ADemande.Parametres);
  return choisi;
}

} // namespace Quorlin
