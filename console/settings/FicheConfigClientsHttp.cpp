#include "console/settings/FicheConfigClientsHttp.h"

#include "application/MessageSimple.h"
#include "console/settings/FrameConfigAdminWindows.h"
#include "console/settings/TesterAccesInternet.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/FinDePortee.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"

namespace Quorlin {

namespace {


constexpr int32_t KLargeurFicheHttp = 640;
constexpr int32_t KMargeHttp = 8;
constexpr int32_t KRetraitHttp = 28;
constexpr int32_t KLargeurLibelleHttp = 180;
constexpr int32_t KHauteurLigneHttp = 26;
constexpr int32_t KLignesListeHttp = 4;

TypeDialoguesConfigClientsHttp& DialoguesConfigHttp() {
  static TypeDialoguesConfigClientsHttp dialogues;
  return dialogues;
}

TQLLabel* LibelleHttp(TComponent* AOwner, TWinControl* AParent, const String& ANom, const String& ACaption, int32_t ALeft,
                  int32_t ATop) {
  auto* l = Nouveau<TQLLabel>(AOwner);
  l->SetName(ANom);
  l->SetParent(AParent);
  l->SetBounds(ALeft, ATop + 4, KLargeurLibelleHttp, 18);
  l->SetCaption(ACaption);
  return l;
}

TQLRadioButton* RadioHttp(TComponent* AOwner, TWinControl* AParent, const String& ANom, const String& ACaption,
                      int32_t ATop, std::function<void()> AClic) {
  auto* r = Nouveau<TQLRadioButton>(AOwner);
  r->SetName(ANom);
  r->SetParent(AParent);
  r->SetBounds(KMargeHttp, ATop, KLargeurFicheHttp - 2 * KMargeHttp, 22);
  r->SetCaption(ACaption);
  r->OnClick = [AClic = std::move(AClic)](TObjet*) { AClic(); };
  return r;
}

TQLSkinPanel* PanneauHttp(TComponent* AOwner, TWinControl* AParent, const String& ANom, int32_t ATop, int32_t AHauteur) {
  auto* p = Nouveau<TQLSkinPanel>(AOwner);
  p->SetName(ANom);
  p->SetParent(AParent);
  p->SetBounds(KRetraitHttp, ATop, KLargeurFicheHttp - KRetraitHttp - KMargeHttp, AHauteur);
  return p;
}

TQLPanelTitre* TitreHttp(TComponent* AOwner, TWinControl* AParent, const String& ANom, const String& ACaption,
                     int32_t ATop) {
  auto* t = Nouveau<TQLPanelTitre>(AOwner);
  t->SetName(ANom);
  t->SetParent(AParent);
  t->SetBounds(0, ATop, KLargeurFicheHttp, 24);
  t->SetCaption(ACaption);
  return t;
}

} // namespace

String JoindreListeHttp(const std::vector<String>& AListe) {
  String texte;
  for (const String& e : AListe) {
    if (!texte.empty()) texte += u", ";
    texte += e;
  }
  return texte;
}

void DefinirDialoguesConfigClientsHttp(TypeDialoguesConfigClientsHttp ADialogues) {
  DialoguesConfigHttp() = std::move(ADialogues);
}

bool EstDefiniDialoguesConfigClientsHttp() {
  // The copy to the system has its own default.
  const TypeDialoguesConfigClientsHttp& d = DialoguesConfigHttp();
  return d.ChoisirProxy && d.ChoisirExceptions && d.ChoisirUrlConfig && d.AfficherResultats && d.AfficherPropositions;
}

// --- TInfoColProxyAvecAuth ---

void TInfoColProxyAvecAuth::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) {
  TCanvas* canvas = FListe->Liste()->GetCanvasDessin();
  canvas->FillRect(ARect);
  if (ARow < FListe->Liste()->FixedRows()) {
    canvas->TextOut(ARect.Left + 2, ARect.Top + 2, Res(CCH_RS_ColProxiesAvecAuth));
    return;
  }
  canvas->TextOut(ARect.Left + 2, ARect.Top + 2, GetProxyALaLigne(ARow));
}

String TInfoColProxyAvecAuth::GetProxyALaLigne(int32_t ARow) const {
  const int32_t i = ARow - FListe->Liste()->FixedRows();
  return i >= 0 && i < int32_t(FProxies.size()) ? FProxies[size_t(i)] : String();
}

std::vector<String> TInfoColProxyAvecAuth::GetProxiesSelectionnes() const {
  std::vector<String> proxies;
  for (uint32_t ligne : FListe->Liste()->GetLignesSelectionnees())
    if (String p = GetProxyALaLigne(int32_t(ligne)); !p.empty()) proxies.push_back(std::move(p));
  return proxies;
}

// --- TFicheConfigClientsHttp ---

TFicheConfigClientsHttp::TFicheConfigClientsHttp(TComponent* AOwner, IConfigClientsHttp* AConfig, IAttente* AAttente,
                                                 bool ARechercher)
    : TImplemente<TQLSkinForm, IAbonneChangementConfigClientsHttp>(AOwner, 1),
      FConfig(AConfig),
      FAttente(AAttente),
      FRechercher(ARechercher),
      FCouleurLectureSeule(EchelleGris[2]),
      FCouleurEditable(clWindow) {
  SetName(u"FicheConfigClientsHttp");
  SetCaption(Res(CCH_RS_Titre));
  int32_t y = 0;
  FPtChoixProxy = TitreHttp(this, this, u"ptChoixProxy", Res(CCH_RS_ChoixProxy), y);
  y += 30;

  const String libelleExceptions = Format(Res(CCH_RS_Libelle_S), {Res(CCH_RS_ServeursAccesDirect)});
  const int32_t xEdit = KLargeurLibelleHttp + 4;
  const int32_t largeurEdit = KLargeurFicheHttp - KRetraitHttp - KMargeHttp - xEdit - 40;

  FRbConfigSysteme = RadioHttp(this, this, u"rbConfigSysteme", Res(CCH_RS_ConfigSysteme), y, [this] { RbConfigSystemeClick(); });
  y += 24;
  FGpConfigSysteme = PanneauHttp(this, this, u"gpConfigSysteme", y, 3 * KHauteurLigneHttp);
  LibelleHttp(this, FGpConfigSysteme, u"lbProxyHttpSysteme", Res(CCH_RS_ProxyHttp), 0, 0);
  FEdProxyHttpSysteme = PreparerEdit(FGpConfigSysteme, u"edProxyHttpSysteme", xEdit, 0, largeurEdit);
  LibelleHttp(this, FGpConfigSysteme, u"lbProxyHttpsSysteme", Res(CCH_RS_ProxyHttps), 0, KHauteurLigneHttp);
  FEdProxyHttpsSysteme = PreparerEdit(FGpConfigSysteme, u"edProxyHttpsSysteme", xEdit, KHauteurLigneHttp, largeurEdit);
  LibelleHttp(this, FGpConfigSysteme, u"lbTabExceptionsProxiesSysteme", libelleExceptions, 0, 2 * KHauteurLigneHttp);
  FEdTabExceptionsProxiesSysteme =
      PreparerEdit(FGpConfigSysteme, u"edTabExceptionsProxiesSysteme", xEdit, 2 * KHauteurLigneHttp, largeurEdit);
  for (TQLEdit* e : {FEdProxyHttpSysteme, FEdProxyHttpsSysteme, FEdTabExceptionsProxiesSysteme})
    e->SetColor(FCouleurLectureSeule);
  y += 3 * KHauteurLigneHttp + 4;

  FRbConfigQuorlin = RadioHttp(this, this, u"rbConfigQuorlin", Res(CCH_RS_ConfigQuorlin), y, [this] { RbConfigQuorlinClick(); });
  y += 24;
  FGpConfigQuorlin = PanneauHttp(this, this, u"gpConfigQuorlin", y, 4 * KHauteurLigneHttp + 4);
  const int32_t xBouton = xEdit + largeurEdit + 4;
  LibelleHttp(this, FGpConfigQuorlin, u"lbProxyHttpQuorlin", Res(CCH_RS_ProxyHttp), 0, 0);
  FEdProxyHttpQuorlin = PreparerEdit(FGpConfigQuorlin, u"edProxyHttpQuorlin", xEdit, 0, largeurEdit);
  FBtnProxyHttpQuorlin = BoutonChoix(FGpConfigQuorlin, u"btnProxyHttpQuorlin", xBouton, 0,
                                     [this] { BtnProxyHttpQuorlinClick(); }, FEdProxyHttpQuorlin);
  LibelleHttp(this, FGpConfigQuorlin, u"lbProxyHttpsQuorlin", Res(CCH_RS_ProxyHttps), 0, KHauteurLigneHttp);
  FEdProxyHttpsQuorlin = PreparerEdit(FGpConfigQuorlin, u"edProxyHttpsQuorlin", xEdit, KHauteurLigneHttp, largeurEdit);
  FBtnProxyHttpsQuorlin = BoutonChoix(FGpConfigQuorlin, u"btnProxyHttpsQuorlin", xBouton, KHauteurLigneHttp,
                                      [this] { BtnProxyHttpsQuorlinClick(); }, FEdProxyHttpsQuorlin);
  LibelleHttp(this, FGpConfigQuorlin, u"lbTabExceptionsProxiesQuorlin", libelleExceptions, 0, 2 * KHauteurLigneHttp);
  FEdTabExceptionsProxiesQuorlin =
      PreparerEdit(FGpConfigQuorlin, u"edTabExceptionsProxiesQuorlin", xEdit, 2 * KHauteurLigneHttp, largeurEdit);
  FBtnTabExceptionsProxiesQuorlin =
      BoutonChoix(FGpConfigQuorlin, u"btnTabExceptionsProxiesQuorlin", xBouton, 2 * KHauteurLigneHttp,
                  [this] { BtnTabExceptionsProxiesQuorlinClick(); }, FEdTabExceptionsProxiesQuorlin);
  FBtnCopier = Nouveau<TQLButton>(this);
  FBtnCopier->SetName(u"btnCopierConfigQuorlinVersConfigSysteme");
  FBtnCopier->SetParent(FGpConfigQuorlin);
  FBtnCopier->SetBounds(xEdit, 3 * KHauteurLigneHttp + 2, largeurEdit + 36, 24);
  FBtnCopier->SetCaption(Res(CCH_RS_CopierVersSysteme));
  FBtnCopier->OnClick = [this](TObjet*) { BtnCopierConfigQuorlinVersConfigSystemeClick(); };
  FBtnCopier->SetHint(Res(CCH_RS_HintCopierVersSysteme));
  FBtnCopier->SetShowHint(true);
  y += 4 * KHauteurLigneHttp + 8;

  FRbUrlConfigProxies =
      RadioHttp(this, this, u"rbUrlConfigProxies", Res(CCH_RS_UrlConfig), y, [this] { RbUrlConfigProxiesClick(); });
  y += 24;
  auto* gpUrl = PanneauHttp(this, this, u"gpUrlConfigProxies", y, KHauteurLigneHttp);
  FEdUrlConfigProxies = PreparerEdit(gpUrl, u"edUrlConfigProxies", 0, 0, xEdit + largeurEdit);
  FBtnUrlConfigProxies = BoutonChoix(gpUrl, u"btnUrlConfigProxies", xBouton, 0, [this] { BtnUrlConfigProxiesClick(); },
                                     FEdUrlConfigProxies);
  y += KHauteurLigneHttp + 4;
  FRbWpad = RadioHttp(this, this, u"rbWpad", Res(CCH_RS_Wpad), y, [this] { RbWpadClick(); });
  y += 30;

  TitreHttp(this, this, u"ptAuthentification", Res(CCH_RS_Authentification), y);
  y += 28;
  FLstProxiesAvecInfoAuth = Nouveau<TQLSkinListe>(this);
  FLstProxiesAvecInfoAuth->SetName(u"lstProxiesAvecInfoAuth");
  FLstProxiesAvecInfoAuth->SetParent(this);
  FLstProxiesAvecInfoAuth->SetFixedCols(0);
  FLstProxiesAvecInfoAuth->SetColCount(0);
  FLstProxiesAvecInfoAuth->SetFixedRows(1);
  FLstProxiesAvecInfoAuth->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  {
    TDictionnaireObjetsColonne objets;
    const String titre = Res(CCH_RS_ColProxiesAvecAuth);
    FColProxy = TInfoColProxyAvecAuth::CreateTitre<TInfoColProxyAvecAuth>(FLstProxiesAvecInfoAuth, objets, u"Proxy",
                                                                         titre, titre, KLargeurFicheHttp - 60, titre, true,
                                                                         nullptr);
    FColProxy->FListe = FLstProxiesAvecInfoAuth;
  }
  // The grid's rows follow the dpi; the form is laid out at 96.
  const int32_t hauteurLigne = MulDiv(FLstProxiesAvecInfoAuth->Liste()->DefaultRowHeight(), 96, CurrentPPI());
  FLstProxiesAvecInfoAuth->SetBounds(KMargeHttp, y, KLargeurFicheHttp - 2 * KMargeHttp, (KLignesListeHttp + 1) * hauteurLigne + 6);
  FLstProxiesAvecInfoAuth->SetAvecBouton(TypeBoutonInterne::bPoubelle, true);
  FLstProxiesAvecInfoAuth->OnBoutonPoubelleClick = [this](TObjet*) { LstProxiesAvecInfoAuthSurSuppression(); };
  FLstProxiesAvecInfoAuth->OnDragTitle = [this](TObjet*, int32_t, int32_t ARow) {
    return LstProxiesAvecInfoAuthSurAccederInfoFantome(ARow);
  };
  FLbAucunAuthentifiant = Nouveau<TQLLabel>(this);
  FLbAucunAuthentifiant->SetName(u"lbAucunAuthentifiant");
  // Drawn over the grid's empty rows.
  FLbAucunAuthentifiant->SetParent(FLstProxiesAvecInfoAuth->Liste());
  FLbAucunAuthentifiant->SetBounds(8, hauteurLigne + 8, KLargeurFicheHttp - 6 * KMargeHttp, 18);
  FLbAucunAuthentifiant->SetCaption(Res(CCH_RS_AucunAuthentifiant));
  FLbAucunAuthentifiant->BringToFront();
  y += FLstProxiesAvecInfoAuth->Height() + 6;

  TitreHttp(this, this, u"ptAnciennesVersionsTLS", Res(CCH_RS_SecuriteHttps), y);
  y += 28;
  FCbAnciennesVersionsTLS = Nouveau<TQLCheckBox>(this);
  FCbAnciennesVersionsTLS->SetName(u"cbAnciennesVersionsTLS");
  FCbAnciennesVersionsTLS->SetParent(this);
  FCbAnciennesVersionsTLS->SetBounds(KMargeHttp, y, KLargeurFicheHttp - 2 * KMargeHttp, 22);
  FCbAnciennesVersionsTLS->SetCaption(Res(CCH_RS_AnciennesVersionsTLS));
  FCbAnciennesVersionsTLS->OnClick = [this](TObjet*) { CbAnciennesVersionsTLSClick(); };
  y += 30;

  // No "Valider": the window says what keeps a choice.
  FLbChoixEnregistres = Nouveau<TQLLabel>(this);
  FLbChoixEnregistres->SetName(u"lbChoixEnregistres");
  FLbChoixEnregistres->SetParent(this);
  FLbChoixEnregistres->SetBounds(KMargeHttp, y, KLargeurFicheHttp - 2 * KMargeHttp, 18);
  FLbChoixEnregistres->SetCaption(Res(CCH_RS_ChoixEnregistres));
  y += 22;

  auto* fpBoutons = Nouveau<TQLSkinPanel>(this);
  fpBoutons->SetName(u"fpBoutons");
  fpBoutons->SetParent(this);
  fpBoutons->SetBounds(0, y, KLargeurFicheHttp, 34);
  FBtnFermer = Nouveau<TQLButton>(this);
  FBtnFermer->SetName(u"btnFermer");
  FBtnFermer->SetParent(fpBoutons);
  FBtnFermer->SetBounds(KLargeurFicheHttp - KMargeHttp - 90, 4, 90, 26);
  FBtnFermer->SetCaption(Res(CCH_RS_Fermer));
  FBtnFermer->OnClick = [this](TObjet*) { Close(); };
  FBtnTester = Nouveau<TQLButton>(this);
  FBtnTester->SetName(u"btnTester");
  FBtnTester->SetParent(fpBoutons);
  FBtnTester->SetBounds(KLargeurFicheHttp - 2 * KMargeHttp - 90 - 180, 4, 180, 26);
  FBtnTester->SetCaption(Res(CCH_RS_Tester));
  FBtnTester->OnClick = [this](TObjet*) { BtnTesterClick(EtatModificateursClavier()); };
  y += 34;
  SetClientWidth(KLargeurFicheHttp);
  SetClientHeight(y);
  EchelonnerDepuis96Dpi();

  FConfig->VerifierChangementConfig(true);
  Afficher();
  FConfig->Abonner(this);
  FAbonne = true;
}

TFicheConfigClientsHttp::~TFicheConfigClientsHttp() {
  if (FAbonne) FConfig->Desabonner(this);
}

TQLEdit* TFicheConfigClientsHttp::PreparerEdit(TWinControl* AParent, const String& ANom, int32_t ALeft, int32_t ATop,
                                               int32_t AWidth) {
  auto* e = Nouveau<TQLEdit>(this);
  e->SetName(ANom);
  e->SetParent(AParent);
  e->SetBounds(ALeft, ATop, AWidth, 22);
  // Values change through the pickers only.
  e->SetReadOnly(true);
  e->SetParentColor(false);
  return e;
}

TQLButton* TFicheConfigClientsHttp::BoutonChoix(TWinControl* AParent, const String& ANom, int32_t ALeft, int32_t ATop,
                                                std::function<void()> AClic, TQLEdit* AEdit) {
  auto* b = Nouveau<TQLButton>(this);
  b->SetName(ANom);
  b->SetParent(AParent);
  b->SetAutoSize(false);
  b->SetBounds(ALeft, ATop, 32, 22);
  b->SetCaption(Res(CCH_RS_Choisir));
  b->OnClick = [AClic](TObjet*) { AClic(); };
  AEdit->OnDblClick = [AClic](TObjet*) { AClic(); };
  return b;
}

void TFicheConfigClientsHttp::AfficherValeur(TQLEdit* AEdit, const String& AValeur, const TChaineRessource& AVide) {
  AEdit->SetText(AValeur.empty() ? Res(AVide) : AValeur);
}

void TFicheConfigClientsHttp::Afficher() {
  const TypeGenreConfigProxyClientsHttp genre = FConfig->GetGenreConfigProxy();

  SetCheckedSansOnClick(FRbConfigSysteme, genre == TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
  AfficherValeur(FEdProxyHttpSysteme, FConfig->GetProxyHttpSysteme(), CCH_RS_PasDeProxy);
  AfficherValeur(FEdProxyHttpsSysteme, FConfig->GetProxyHttpsSysteme(), CCH_RS_PasDeProxy);
  AfficherValeur(FEdTabExceptionsProxiesSysteme, JoindreListeHttp(FConfig->GetTabExceptionsProxiesSysteme()),
                 CCH_RS_AucunServeur);

  const bool quorlin = genre == TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin;
  SetCheckedSansOnClick(FRbConfigQuorlin, quorlin);
  AfficherValeur(FEdProxyHttpQuorlin, FConfig->GetProxyHttpQuorlin(), CCH_RS_PasDeProxy);
  AfficherValeur(FEdProxyHttpsQuorlin, FConfig->GetProxyHttpsQuorlin(), CCH_RS_PasDeProxy);
  AfficherValeur(FEdTabExceptionsProxiesQuorlin, JoindreListeHttp(FConfig->GetTabExceptionsProxiesQuorlin()),
                 CCH_RS_AucunServeur);
  // A greyed picker says which choice offers it.
  const auto offrir = [](TQLButton* AButton, bool AOffert, const TChaineRessource& ARaison) {
    AButton->SetEnabled(AOffert);
    AButton->SetHint(AOffert ? String() : Res(ARaison));
    AButton->SetShowHint(!AOffert);
  };
  for (TQLButton* b : {FBtnProxyHttpQuorlin, FBtnProxyHttpsQuorlin, FBtnTabExceptionsProxiesQuorlin})
    offrir(b, quorlin, CCH_RS_ChoisirSansPersonnalises);
  for (TQLEdit* e : {FEdProxyHttpQuorlin, FEdProxyHttpsQuorlin, FEdTabExceptionsProxiesQuorlin})
    e->SetColor(quorlin ? FCouleurEditable : FCouleurLectureSeule);

  const bool url = genre == TypeGenreConfigProxyClientsHttp::gcpUrlConfig;
  SetCheckedSansOnClick(FRbUrlConfigProxies, url);
  AfficherValeur(FEdUrlConfigProxies, FConfig->GetUrlConfigProxies(), CCH_RS_AdresseADefinir);
  offrir(FBtnUrlConfigProxies, url, CCH_RS_ChoisirSansAdresseConfig);
  FEdUrlConfigProxies->SetColor(url ? FCouleurEditable : FCouleurLectureSeule);

  SetCheckedSansOnClick(FRbWpad, genre == TypeGenreConfigProxyClientsHttp::gcpWpad);

  // Versions imposed by the system: the box says nothing of the stored value.
  const bool tlsLibre = !FConfig->GetUtiliserVersionsTLSDuSysteme();
  FCbAnciennesVersionsTLS->SetEnabled(tlsLibre);
  SetCheckedSansOnClick(FCbAnciennesVersionsTLS, tlsLibre && FConfig->GetAnciennesVersionsTLS());

  std::vector<String> proxies = FConfig->GetTabProxiesAvecInfoAuth();
  const bool avecProxies = !proxies.empty();
  FLstProxiesAvecInfoAuth->SetRowCount(FLstProxiesAvecInfoAuth->Liste()->FixedRows() + int32_t(proxies.size()));
  if (auto* poubelle = FLstProxiesAvecInfoAuth->GetBoutonInterne(TypeBoutonInterne::bPoubelle))
    poubelle->SetEnabled(avecProxies);
  FLbAucunAuthentifiant->SetVisible(!avecProxies);
  // An empty list has nothing to scroll or count: no bars drawn round its
  // sentence.
  FLstProxiesAvecInfoAuth->SetScrollBars(avecProxies ? ssBoth : ssNone);
  FLstProxiesAvecInfoAuth->LibelleExtraction().SetVisible(avecProxies);
  FLstProxiesAvecInfoAuth->LibelleSelection().SetVisible(avecProxies);
  // Under the grid's titles, whatever their height.
  FLbAucunAuthentifiant->SetTop(FLstProxiesAvecInfoAuth->Liste()->CellRect(0, 0).Bottom +
                                ValeurPourDPI(4, CurrentPPI()));
  FColProxy->SetTabProxiesAvecInfoAuth(std::move(proxies));
  FLstProxiesAvecInfoAuth->Invalidate();
}

void TFicheConfigClientsHttp::RbConfigSystemeClick() { FConfig->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigSysteme); }
void TFicheConfigClientsHttp::RbConfigQuorlinClick() { FConfig->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin); }
void TFicheConfigClientsHttp::RbUrlConfigProxiesClick() { FConfig->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpUrlConfig); }
void TFicheConfigClientsHttp::RbWpadClick() { FConfig->SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpWpad); }

void TFicheConfigClientsHttp::BtnProxyHttpQuorlinClick() {
  if (FRbConfigQuorlin->Checked()) ChoisirProxy(false);
}

void TFicheConfigClientsHttp::BtnProxyHttpsQuorlinClick() {
  if (FRbConfigQuorlin->Checked()) ChoisirProxy(true);
}

void TFicheConfigClientsHttp::BtnTabExceptionsProxiesQuorlinClick() {
  if (!FRbConfigQuorlin->Checked()) return;
  if (const auto& choisir = DialoguesConfigHttp().ChoisirExceptions) choisir(this);
}

void TFicheConfigClientsHttp::BtnUrlConfigProxiesClick() {
  if (!FRbUrlConfigProxies->Checked()) return;
  if (const auto& choisir = DialoguesConfigHttp().ChoisirUrlConfig) choisir(this);
}

void TFicheConfigClientsHttp::ChoisirProxy(bool AHttps) {
  if (const auto& choisir = DialoguesConfigHttp().ChoisirProxy) choisir(this, AHttps);
}

void TFicheConfigClientsHttp::BtnCopierConfigQuorlinVersConfigSystemeClick() {
  if (const auto& copier = DialoguesConfigHttp().CopierVersSysteme) {
    copier(this);
    return;
  }
  TypeParamConfigAdminWindows param;
  param.ChangerConfigHttpSysteme = true;
  AfficherConfigAdminWindows(this, param, FConfig.Get());
}

void TFicheConfigClientsHttp::LstProxiesAvecInfoAuthSurSuppression() {
  const std::vector<String> proxies = FColProxy->GetProxiesSelectionnes();
  if (!proxies.empty()) FConfig->SupprimerInfoAuthDeProxies(proxies);
  // The configuration thread signals the change for the next check; the
  // list is redrawn at once.
  Afficher();
}

String TFicheConfigClientsHttp::LstProxiesAvecInfoAuthSurAccederInfoFantome(int32_t ARow) const {
  return FColProxy->GetProxyALaLigne(ARow);
}

void TFicheConfigClientsHttp::CbAnciennesVersionsTLSClick() {
  FConfig->SetAnciennesVersionsTLS(FCbAnciennesVersionsTLS->Checked());
}

void TFicheConfigClientsHttp::BtnTesterClick(TShiftState AShift) {
  TRef<IProgression> patience = CreerFenetrePatience({TQLPatienceOption::QLPOInfinie}, Res(CCH_RS_Tester));
  bool rechercher = true;
  if (AShift != TShiftState{ssShift, ssCtrl}) {
    TypeTabResultatsTestsConfigClientsHttp resultats;
    {
      patience->Demarrer();
      TFinDePortee arreter([&] { patience->Arreter(); });
      resultats = FConfig->TesterConfig(FAttente);
    }
    const bool echecs = TestsAvecEchec(resultats);
    const auto& afficher = DialoguesConfigHttp().AfficherResultats;
    const bool demande = afficher && afficher(this, resultats, Res(CCH_RS_TestConfigCourante), echecs ? 3 : 1);
    rechercher = echecs && demande;
  }
  if (rechercher) Rechercher(true);
}

void TFicheConfigClientsHttp::Rechercher(bool AMessageSiAucune) {
  TRef<IProgression> patience = CreerFenetrePatience({TQLPatienceOption::QLPOInfinie}, Res(CCH_RS_Tester));
  std::vector<TypePropositionModifConfigClientsHttp> propositions;
  {
    patience->Demarrer();
    TFinDePortee arreter([&] { patience->Arreter(); });
    propositions = FConfig->RechercherAutresConfigs(FAttente);
  }
  if (!propositions.empty()) {
    if (const auto& proposer = DialoguesConfigHttp().AfficherPropositions) proposer(this, propositions);
  } else if (AMessageSiAucune) {
    AfficherMessageInformation(Res(CCH_RS_AucuneMeilleureConfig));
  }
}

void TFicheConfigClientsHttp::DoShow() {
  TImplemente<TQLSkinForm, IAbonneChangementConfigClientsHttp>::DoShow();
  if (!FRechercher) return;
  TPointeurFaible<TFicheConfigClientsHttp> moi(this);
  TBoucle::DuThread().Poster([moi] {
    if (TFicheConfigClientsHttp* f = moi.Get()) f->SurMessageRecherche();
  });
}

void TFicheConfigClientsHttp::SurMessageRecherche() {
  // What the window has pending first: a close asked meanwhile stops here.
  TBoucle::DuThread().Traiter(0);
  if (ModalResult() != mrNone || !Visible()) return;
  Rechercher(false);
}

void AfficherFicheConfigClientsHttp(TComponent* AOwner, IConfigClientsHttp* AConfig, IAttente* AAttente,
                                    bool ARechercher) {
  auto* fiche = Nouveau<TFicheConfigClientsHttp>(AOwner, AConfig, AAttente, ARechercher);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->ShowModal();
}

} // namespace Quorlin
