/*
 * Window that edits the OAuth settings used for SMTP and obtains, refreshes and tries out their
 * tokens. Its construction first picks the built-in applications that suit the server and the
 * account, then creates the controls, fills them from the configuration and stacks the visible
 * ones. From then on FScenario and FAvecAppPredefinie hold the user's choice, and the scenario and
 * application buttons change only these two and the edits. The configuration catches up in
 * LireControles, which must run before anything uses it: the token request, the refresh, the test
 * and ConfigOAuth each begin with it.
 */
#include "console/mail/FicheConfigOAuthSmtp.h"

#include "application/MessageSimple.h"
#include "common/foundation/DateFormat.h"
#include "common/foundation/InformationApplication.h"
#include "console/mail/ControleParametresMail.h"
#include "console/mail/EnvoiSmtpAsync.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "console/mail/RecuperateurJetonsOAuth2.h"
#include "foundation/I_Resultat.h"
#include "foundation/Temps.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "platform/rtl/Chaine.h"
#include "platform/sync/Attente.h"
#include "security/SessionsClientsHttp.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

// Shared by all the windows of this class, and read during construction: it must be filled before
// a window is created.
TypeApplicationsOAuthPredefinies TFicheConfigOAuthSmtp::ApplicationsPredefinies;
// May be left empty; the keys then count as not pressed.
std::function<bool()> TFicheConfigOAuthSmtp::MajEtCtrlEnfoncees;

namespace {

// Creates a named control in its parent with an alignment and a height. An empty caption leaves
// the control's own untouched, and callers that pass alNone place the control themselves with
// SetBounds.
template <class T> T* PlacerOA(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                               int32_t AHauteur, const String& ACaption = String()) {
  T* c = Nouveau<T>(AOwner);
  c->SetParent(AParent);
  c->SetName(ANom);
  c->SetAlign(AAlign);
  c->SetHeight(AHauteur);
  if (!ACaption.empty()) c->SetCaption(ACaption);
  return c;
}

// A labelled edit on a top panel.
TQLEdit* EditDans(TComponent* AOwner, TQLSkinPanel* APanel, const char16_t* ANom, const String& ALibelle) {
  auto* l = Nouveau<TQLLabel>(AOwner);
  l->SetParent(APanel);
  l->SetBounds(8, 4, 220, 16);
  l->SetCaption(ALibelle);
  auto* e = Nouveau<TQLEdit>(AOwner);
  e->SetParent(APanel);
  e->SetName(ANom);
  // The label ends at 8 + 220 = 228 and the edit runs from 230 to 520, inside the window's width
  // of 540.
  e->SetBounds(230, 0, 290, 21);
  return e;
}

bool FinitPar(const String& ATexte, const String& AFin) {
  return !AFin.empty() && ATexte.size() >= AFin.size() &&
         SameText(StringView(ATexte).substr(ATexte.size() - AFin.size()), AFin);
}

TypeConfigOAuthSmtp Modele(TypeScenarioOAuth AScenario, const String& ATenant, const String& AIdClient,
                           const String& ASecret) {
  const TypeApplicationsOAuthPredefinies& a = TFicheConfigOAuthSmtp::ApplicationsPredefinies;
  TypeConfigOAuthSmtp m;
  m.Scenario = AScenario;
  // The tenant is one segment of the path: with "common", the token endpoint becomes the platform
  // host followed by /common/oauth2/v2.0/token.
  const String base = a.HotePlateforme + u"/" + ATenant + u"/oauth2/v2.0/";
  if (AScenario == TypeScenarioOAuth::soaCodeGrant) m.PointTermAutorisation = base + u"authorize";
  else m.PointTermPeripherique = base + u"devicecode";
  m.PointTermJeton = base + u"token";
  // The offline_access scope is what makes the server also return a refresh token, which
  // btnActualiserJetonsClick needs.
  m.Etendue = a.UrlEtendueEnvoi + u"/SMTP.Send offline_access";
  m.IdClient = TypeLoginOffusque::CreateHexa(AIdClient);
  // Without a secret the field keeps its initial value, as for the service's application, which
  // passes an empty text.
  if (!ASecret.empty()) m.SecretClient = TypeMotDePasseOffusque::CreateHexa(ASecret);
  m.Pkce = AScenario == TypeScenarioOAuth::soaCodeGrant;
  return m;
}

// An empty identifier matches nothing, so a built-in application missing from the table is not
// mistaken for a configuration without a client.
bool MemeClient(const TypeConfigOAuthSmtp& AConfig, const String& AIdHexa) {
  return !AIdHexa.empty() && AConfig.IdClient.MemeValeurQue(TypeLoginOffusque::CreateHexa(AIdHexa));
}

// Clears the identifier and the secret only. Endpoints, scope and tokens stay, so a configuration
// that has endpoints does not count as empty afterwards.
void ViderClient(TypeConfigOAuthSmtp& AConfig) {
  AConfig.IdClient = TypeLoginOffusque::Create(u"");
  AConfig.SecretClient = TypeMotDePasseOffusque::Create(u"");
}

} // namespace

TFicheConfigOAuthSmtp::TFicheConfigOAuthSmtp(TComponent* AOwner, IInformationApplication* AInformationApplication,
                                             TSessionClientsHttp* ASessionHttp, IAttente* AAttente,
                                             const TypeParametresSmtp& AParametresSmtp, const String& AUrlPasserelle,
                                             bool AAvecChoixScenario, TCustomTraceur* ATraceur)
    : TQLSkinForm(AOwner, 1),
      FInformationApplication(AInformationApplication),
      FSessionHttp(ASessionHttp),
      FAttente(AAttente),
      FParametresSmtp(AParametresSmtp),
      FUrlPasserelle(AUrlPasserelle),
      FTraceur(ATraceur),
      FLoginHint(EnClair(AParametresSmtp.ConfigSmtp.Identifiant)) {
  SetName(u"FicheConfigOAuthSmtp");
  SetPosition(poOwnerFormCenter);
  // The order of these four calls matters: the controls show the label chosen here, Afficher
  // compares the configuration with the models and uses the controls, and MajVisibilite reads the
  // flags that Afficher sets.
  ChoisirApplications();
  CreerControles(AAvecChoixScenario);
  Afficher(true);
  MajVisibilite();
}

TFicheConfigOAuthSmtp::~TFicheConfigOAuthSmtp() = default;

// Decides which built-in applications the window offers, removes a built-in identifier that does
// not belong with the current server or account, and fills an empty configuration from the code
// grant model.
void TFicheConfigOAuthSmtp::ChoisirApplications() {
  const TypeApplicationsOAuthPredefinies& a = ApplicationsPredefinies;
  TypeConfigOAuthSmtp& o = Config();
  // The server name is compared without its outer spaces and without regard to case. With no
  // service host in the table, no built-in application is offered.
  const bool service = !a.HoteSmtpService.empty() &&
                       SameText(Trim(FParametresSmtp.ConfigSmtp.NomServeur), a.HoteSmtpService);
  if (service) {
    bool m = false;
    for (const String& d : a.DomainesMinistere) m = m || FinitPar(FLoginHint, d);
    const bool k = MajEtCtrlEnfoncees && MajEtCtrlEnfoncees();
    // The account's domain decides and the keys reverse the decision. An ordinary address without
    // the keys gives false == false, hence the service's application; a listed domain without the
    // keys gives true against false, hence the other branch. With the keys held, the two cases
    // swap.
    if (m == k) {
      // The service's own application, for both grants.
      if (!a.IdClientService.empty()) {
        App(TypeScenarioOAuth::soaCodeGrant) = {true, Modele(TypeScenarioOAuth::soaCodeGrant, u"common",
                                                              a.IdClientService, String())};
        App(TypeScenarioOAuth::soaDeviceGrant) = {true, Modele(TypeScenarioOAuth::soaDeviceGrant, u"common",
                                                                a.IdClientService, String())};
      }
      FLibelleAppPredefinie = Res(RS_AppPredefinieQuorlin);
      // The identifier of the application not retained is dropped; otherwise it would appear in
      // the edits as if it were the user's own.
      if (MemeClient(o, a.IdClientMinistere)) ViderClient(o);
    } else {
      // Only the code grant receives an application in this branch; the device grant gets none.
      if (!a.IdClientMinistere.empty())
        App(TypeScenarioOAuth::soaCodeGrant) = {true, Modele(TypeScenarioOAuth::soaCodeGrant, u"organizations",
                                                              a.IdClientMinistere, a.SecretClientMinistere)};
      FLibelleAppPredefinie = a.LibelleMinistere;
      if (MemeClient(o, a.IdClientService)) ViderClient(o);
    }
  } else if (MemeClient(o, a.IdClientService) || MemeClient(o, a.IdClientMinistere)) {
    // A built-in identifier is never shown or kept for another provider.
    ViderClient(o);
  }
  // Set even when no built-in application was retained, because this model also serves to fill an
  // empty configuration below.
  App(TypeScenarioOAuth::soaCodeGrant).Modele.Pkce = true;
  for (TypeAppPredefinie& p : FApps) p.Modele.CompleterValeursParDefaut();
  // Tokens are not part of the test: a configuration holding nothing but tokens still counts as
  // empty and receives the model.
  const bool vide = o.PointTermAutorisation.empty() && o.PointTermJeton.empty() && o.PointTermPeripherique.empty() &&
                    o.Etendue.empty() && EnClair(o.IdClient).empty() && EnClair(o.SecretClient).empty();
  if (vide) {
    // The assignment replaces the whole configuration, so the tokens are set aside and then put
    // back one field at a time.
    const TypeConfigOAuthSmtp jetons = o;
    o = App(TypeScenarioOAuth::soaCodeGrant).Modele;
    o.AvecJetons = jetons.AvecJetons;
    o.JetonAcces = jetons.JetonAcces;
    o.JetonActualisation = jetons.JetonActualisation;
    o.ExpirationJetonAcces = jetons.ExpirationJetonAcces;
  }
}

// Creates all the controls once, including those that the current choice hides. Later changes only
// show, hide and restack them.
void TFicheConfigOAuthSmtp::CreerControles(bool AAvecChoixScenario) {
  SetClientWidth(540);
  auto* boutons = PlacerOA<TQLSkinPanel>(this, this, u"pnBoutons", alBottom, 36);
  btnValider = PlacerOA<TQLButton>(this, boutons, u"btnValider", alRight, 25, Res(RS_ValiderOAuth));
  btnValider->SetWidth(80);
  // Closes the window without reading the controls; ConfigOAuth reads them when it is called.
  btnValider->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  btnAnnuler = PlacerOA<TQLButton>(this, boutons, u"btnAnnuler", alRight, 25, Res(RS_AnnulerOAuth));
  btnAnnuler->SetWidth(80);
  btnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  btnTestEMail = PlacerOA<TQLButton>(this, boutons, u"btnTestEMail", alLeft, 25, Res(RS_TesterEnvoiOAuth));
  btnTestEMail->SetWidth(120);
  btnTestEMail->OnClick = [this](TObjet*) { btnTestEMailClick(); };
  btnActualiserJetons = PlacerOA<TQLButton>(this, boutons, u"btnActualiserJetons", alLeft, 25, Res(RS_ActualiserJetons));
  btnActualiserJetons->SetWidth(120);
  btnActualiserJetons->OnClick = [this](TObjet*) { btnActualiserJetonsClick(); };
  btnDemanderJetons = PlacerOA<TQLButton>(this, boutons, u"btnDemanderJetons", alLeft, 25, Res(RS_DemanderJetons));
  btnDemanderJetons->SetWidth(120);
  btnDemanderJetons->OnClick = [this](TObjet*) { btnDemanderJetonsClick(); };
  auto* info = PlacerOA<TQLSkinPanel>(this, this, u"pnInfo", alBottom, 40);
  lbInfoJetons = PlacerOA<TQLLabel>(this, info, u"lbInfoJetons", alTop, 20);
  lbInfoJetons->SetWordWrap(true);

  gbScenario = PlacerOA<TQLGroupBox>(this, this, u"gbScenario", alTop, 62, Res(RS_Scenario));
  rbCodeGrant = PlacerOA<TQLRadioButton>(this, gbScenario, u"rbCodeGrant", alTop, 20, Res(RS_CodeGrant));
  rbCodeGrant->SetGroupeIndex(1);
  rbCodeGrant->OnClick = [this](TObjet*) { rbCodeGrantClick(); };
  rbDeviceGrant = PlacerOA<TQLRadioButton>(this, gbScenario, u"rbDeviceGrant", alTop, 20, Res(RS_DeviceGrant));
  rbDeviceGrant->SetGroupeIndex(1);
  rbDeviceGrant->OnClick = [this](TObjet*) { rbDeviceGrantClick(); };
  // When hidden, the scenario stays the one found in the configuration, since its buttons cannot
  // be clicked.
  gbScenario->SetVisible(AAvecChoixScenario);

  // This group and gbAppQuorlin take turns at the same place: the first for an application typed
  // in by the user, the second for the built-in one.
  gbAppPerso = PlacerOA<TQLGroupBox>(this, this, u"gbAppPerso", alTop, 84, Res(RS_EnregistrementApplication));
  auto* l1 = PlacerOA<TQLLabel>(this, gbAppPerso, u"lbIdClient", alNone, 16, Res(RS_IdentifiantClient));
  l1->SetBounds(8, 20, 100, 16);
  edIdClient = Nouveau<TQLEdit>(this);
  edIdClient->SetParent(gbAppPerso);
  edIdClient->SetName(u"edIdClient");
  edIdClient->SetBounds(110, 18, 410, 21);
  auto* l2 = PlacerOA<TQLLabel>(this, gbAppPerso, u"lbSecretClient", alNone, 16, Res(RS_SecretClient));
  l2->SetBounds(8, 46, 100, 16);
  edSecretClient = Nouveau<TQLEditPassword>(this);
  edSecretClient->SetParent(gbAppPerso);
  edSecretClient->SetName(u"edSecretClient");
  edSecretClient->SetBounds(110, 44, 250, 21);
  edSecretClient->SetCaractereMasque(u'*');
  btnVersAppQuorlin = Nouveau<TQLButton>(this);
  btnVersAppQuorlin->SetParent(gbAppPerso);
  btnVersAppQuorlin->SetName(u"btnVersAppQuorlin");
  btnVersAppQuorlin->SetBounds(366, 43, 154, 25);
  btnVersAppQuorlin->SetCaption(Res(RS_VersAppPredefinie));
  btnVersAppQuorlin->OnClick = [this](TObjet*) { btnVersAppQuorlinClick(); };
  gbAppQuorlin = PlacerOA<TQLGroupBox>(this, this, u"gbAppQuorlin", alTop, 84, Res(RS_EnregistrementApplication));
  // Reads the label set by ChoisirApplications, which is why that method runs before the controls
  // are created.
  lbAppQuorlin = PlacerOA<TQLLabel>(this, gbAppQuorlin, u"lbAppQuorlin", alNone, 16, FLibelleAppPredefinie);
  lbAppQuorlin->SetBounds(8, 24, 360, 16);
  btnVersAppPerso = Nouveau<TQLButton>(this);
  btnVersAppPerso->SetParent(gbAppQuorlin);
  btnVersAppPerso->SetName(u"btnVersAppPerso");
  btnVersAppPerso->SetBounds(366, 20, 154, 25);
  btnVersAppPerso->SetCaption(Res(RS_VersAppPerso));
  btnVersAppPerso->OnClick = [this](TObjet*) { btnVersAppPersoClick(); };

  pnPointTermAutorisation = PlacerOA<TQLSkinPanel>(this, this, u"pnPointTermAutorisation", alTop, 26);
  edPointTermAutorisation =
      EditDans(this, pnPointTermAutorisation, u"edPointTermAutorisation", Res(RS_PointTermAutorisation));
  pnPointTermPeripherique = PlacerOA<TQLSkinPanel>(this, this, u"pnPointTermPeripherique", alTop, 26);
  edPointTermPeripherique =
      EditDans(this, pnPointTermPeripherique, u"edPointTermPeripherique", Res(RS_PointTermPeripherique));
  pnPointTermJeton = PlacerOA<TQLSkinPanel>(this, this, u"pnPointTermJeton", alTop, 26);
  edPointTermJeton = EditDans(this, pnPointTermJeton, u"edPointTermJeton", Res(RS_PointTermJeton));
  pnEtendue = PlacerOA<TQLSkinPanel>(this, this, u"pnEtendue", alTop, 26);
  edEtendue = EditDans(this, pnEtendue, u"edEtendue", Res(RS_Etendue));
  cbPkce = PlacerOA<TQLCheckBox>(this, this, u"cbPkce", alTop, 20, Res(RS_Pkce));
  // PKCE S256 is always sent: the box shows it, checked and fixed.
  cbPkce->SetChecked(true);
  cbPkce->SetEnabled(false);

  // Only one of each pair shows.
  SetClientHeight(gbAppPerso->Height() + 4 * 26 + 20 + 40 + 36 + (AAvecChoixScenario ? gbScenario->Height() : 0));
  SetCaption(Res(RS_TitreOAuth));
  // No test without an account to send from.
  btnTestEMail->SetVisible(!FLoginHint.empty() && !FParametresSmtp.ComptesExpediteur.ParametresIncomplets());
}

// With AComplet, the scenario, the kind of application and the token line are worked out again as
// well; otherwise only the edits are refilled.
void TFicheConfigOAuthSmtp::Afficher(bool AComplet) {
  const TypeConfigOAuthSmtp& o = Config();
  if (AComplet) {
    // The matching button is checked without its event, whose handler could change
    // FAvecAppPredefinie and restack the window in the middle of the display.
    FScenario = o.Scenario;
    (FScenario == TypeScenarioOAuth::soaDeviceGrant ? rbDeviceGrant : rbCodeGrant)->SetCheckedSansEvenement(true);
    // The identifier alone decides: endpoints that differ from the model's still count as the
    // built-in application and are shown as stored.
    FAvecAppPredefinie = App(FScenario).Existe && o.IdClient.MemeValeurQue(App(FScenario).Modele.IdClient);
    AfficherInfoJetons();
  }
  // The identifier and the secret of a built-in application are not copied into the edits.
  if (!FAvecAppPredefinie) {
    edIdClient->SetText(EnClair(o.IdClient));
    edSecretClient->SetText(EnClair(o.SecretClient));
  }
  edPointTermAutorisation->SetText(o.PointTermAutorisation);
  edPointTermPeripherique->SetText(o.PointTermPeripherique);
  edPointTermJeton->SetText(o.PointTermJeton);
  edEtendue->SetText(o.Etendue);
}

// Replaces the endpoints and the scope on screen with those of the current scenario's model. The
// configuration itself does not change until LireControles.
void TFicheConfigOAuthSmtp::AfficherModele() {
  const TypeConfigOAuthSmtp& m = App(FScenario).Modele;
  edPointTermAutorisation->SetText(m.PointTermAutorisation);
  edPointTermPeripherique->SetText(m.PointTermPeripherique);
  edPointTermJeton->SetText(m.PointTermJeton);
  edEtendue->SetText(m.Etendue);
}

void TFicheConfigOAuthSmtp::AfficherInfoJetons() {
  const TypeConfigOAuthSmtp& o = Config();
  if (o.AvecJetons) {
    // The stored expiry is in ticks; it goes through UTC milliseconds to become a TDateTime that
    // can be formatted.
    const TDateTime expiration = UtcMsVersDateTime(TickVersUtcMs(o.ExpirationJetonAcces), false);
    lbInfoJetons->SetCaption(Res(RS_AvecJetonsOAuth) + u" " + Res(RS_ExpirationJeton) + u" " +
                             FormaterDate(expiration, 0) + u" " + HeureEnTexte(expiration, 0));
  } else {
    lbInfoJetons->SetCaption(Res(RS_SansJetonsOAuth));
  }
  btnActualiserJetons->SetEnabled(o.AvecJetons);
  // A test needs a token that is present and not due for renewal. After a successful request or
  // refresh this method runs again and reconsiders the button.
  if (btnTestEMail->Visible()) btnTestEMail->SetEnabled(o.AvecJetons && !o.JetonsOAuthAMettreAJour());
}

// Copies the screen into the configuration. The tokens are not touched, since no control edits
// them.
void TFicheConfigOAuthSmtp::LireControles() {
  TypeConfigOAuthSmtp& o = Config();
  o.Scenario = FScenario;
  if (FAvecAppPredefinie) {
    // Taken from the model, because the edits do not hold the built-in application's identifier
    // and secret.
    o.IdClient = App(FScenario).Modele.IdClient;
    o.SecretClient = App(FScenario).Modele.SecretClient;
  } else {
    o.IdClient = TypeLoginOffusque::Create(edIdClient->Text());
    o.SecretClient = TypeMotDePasseOffusque::Create(edSecretClient->Text());
  }
  // Read from the edits for both kinds of application, so a change made to a built-in endpoint is
  // kept. The endpoint hidden by the scenario is read too and keeps its text.
  o.PointTermAutorisation = edPointTermAutorisation->Text();
  o.PointTermPeripherique = edPointTermPeripherique->Text();
  o.PointTermJeton = edPointTermJeton->Text();
  o.Etendue = edEtendue->Text();
  o.Pkce = true;
}

// Reads the controls first, so the result includes what was typed last.
TypeConfigOAuthSmtp TFicheConfigOAuthSmtp::ConfigOAuth() {
  LireControles();
  return Config();
}

void TFicheConfigOAuthSmtp::MajVisibilite() {
  gbAppPerso->SetVisible(!FAvecAppPredefinie);
  gbAppQuorlin->SetVisible(FAvecAppPredefinie);
  // The way back to the built-in application is offered only if the current scenario has one.
  btnVersAppQuorlin->SetVisible(!FAvecAppPredefinie && App(FScenario).Existe);
  const bool code = FScenario == TypeScenarioOAuth::soaCodeGrant;
  // The authorization endpoint and PKCE belong to the code grant, the device endpoint to the
  // device grant.
  pnPointTermAutorisation->SetVisible(code);
  cbPkce->SetVisible(code);
  pnPointTermPeripherique->SetVisible(!code);
  // Restacked from the top in their order.
  int32_t haut = 0;
  // The order of this list is the order on screen; a control that reappears would otherwise not be
  // sure to return to its place. With the scenario group hidden, a user's own application and the
  // code grant, the tops are 0 for the group, then 84, 110, 136 and 162 for the box.
  for (TControl* c : std::initializer_list<TControl*>{gbScenario, gbAppPerso, gbAppQuorlin, pnPointTermAutorisation,
                                                      pnPointTermPeripherique, pnPointTermJeton, pnEtendue, cbPkce})
    if (c->Visible()) {
      c->SetTop(haut);
      haut += c->Height();
    }
}

void TFicheConfigOAuthSmtp::rbCodeGrantClick() {
  FScenario = TypeScenarioOAuth::soaCodeGrant;
  // A built-in application stays selected only if the new scenario has one too, and its endpoints
  // then replace those on screen. Otherwise the window passes to the user's own application and
  // the edits keep their text.
  if (FAvecAppPredefinie && App(FScenario).Existe) AfficherModele();
  else FAvecAppPredefinie = false;
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::rbDeviceGrantClick() {
  FScenario = TypeScenarioOAuth::soaDeviceGrant;
  // When only the code grant has a built-in application, choosing the device grant clears the
  // flag. Going back to the code grant does not set it again: the user has to click
  // btnVersAppQuorlin.
  if (FAvecAppPredefinie && App(FScenario).Existe) AfficherModele();
  else FAvecAppPredefinie = false;
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnVersAppQuorlinClick() {
  if (!App(FScenario).Existe) return;
  FAvecAppPredefinie = true;
  AfficherModele();
  MajVisibilite();
}

// The endpoints and the scope stay on screen as a starting point for the user's own application.
void TFicheConfigOAuthSmtp::btnVersAppPersoClick() {
  FAvecAppPredefinie = false;
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnDemanderJetonsClick() {
  try {
    // Must come first: the check and the request below work on the configuration, not on the
    // controls.
    LireControles();
    TypeConfigOAuthSmtp& o = Config();
    if (o.ParametresIncomplets(false)) throw Exception(Res(RS_ConfigOAuthIncomplete));
    // The explanations text is passed here because this request may open a window; the refresh
    // passes an empty one.
    TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
        FAttente.Get(), FSessionHttp, FScenario, FUrlPasserelle, o.PointTermAutorisation, o.PointTermPeripherique,
        o.PointTermJeton, o.IdClient, o.SecretClient, o.Etendue, FLoginHint, true, Res(RS_ExplicationsOAuth), false);
    recuperateur.SetLanceurAutorisation(&LancerFicheAutorisation);
    // Stays false unless the request succeeds, and the token line is then left as it was.
    bool ok = false;
    if (FScenario == TypeScenarioOAuth::soaCodeGrant)
      recuperateur.DemanderJetonsCodeGrant(this, FTraceur, ok, o.AvecJetons, o.JetonAcces, o.JetonActualisation,
                                           o.ExpirationJetonAcces);
    else
      recuperateur.DemanderJetonsDeviceGrant(this, FTraceur, ok, o.AvecJetons, o.JetonAcces, o.JetonActualisation,
                                             o.ExpirationJetonAcces);
    // A cancelled window says nothing.
    if (!ok) return;
    // Shows the new expiry and enables the refresh and test buttons to match, before the message
    // appears.
    AfficherInfoJetons();
    AfficherMessageInformation(Res(RS_JetonsObtenus));
  } catch (const std::exception& e) {
    AfficherMessageErreur(MessageException(e));
  }
}

void TFicheConfigOAuthSmtp::btnActualiserJetonsClick() {
  try {
    LireControles();
    TypeConfigOAuthSmtp& o = Config();
    if (o.ParametresIncomplets(true)) throw Exception(Res(RS_ConfigOAuthIncomplete));
    // Built from the same settings as a request, but no window and no tracer are passed to the
    // refresh itself.
    TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
        FAttente.Get(), FSessionHttp, FScenario, FUrlPasserelle, o.PointTermAutorisation, o.PointTermPeripherique,
        o.PointTermJeton, o.IdClient, o.SecretClient, o.Etendue, FLoginHint, true, String(), false);
    bool ok = false;
    // The current refresh token goes in and the renewed values come back through the same fields
    // of the configuration.
    recuperateur.ActualiserJetons(ok, o.AvecJetons, o.JetonAcces, o.JetonActualisation, o.ExpirationJetonAcces);
    if (!ok) return;
    AfficherInfoJetons();
    AfficherMessageInformation(Res(RS_JetonsActualisesOAuth));
  } catch (const std::exception& e) {
    AfficherMessageErreur(MessageException(e));
  }
}

// Tries the settings now on screen without closing the window.
void TFicheConfigOAuthSmtp::btnTestEMailClick() {
  LireControles();
  // A chain made for this one test, released when the method ends.
  TRef<TGestionnaireMethodeEnvoiEMail> chaine(Nouveau<TGestionnaireMethodeEnvoiEMail>(
      TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>()).Get(),
      TRef<IInstanciateurProtectionEnvoi>(Nouveau<TInstanciateurProtectionEnvoiCasParCas>()).Get()));
  // The asynchronous method keeps the windows responsive while the mail is being sent.
  chaine->AjouterConstructeur(
      TRef<IConstructeurMethodeEnvoiEMail>(Nouveau<TConstructeurMethodeSmtpAsync>(FAttente.Get())).Get());
  TTestParametresSMTP test(FInformationApplication.Get());
  test.ParametresSmtp = FParametresSmtp;
  test.GestionnaireMethodeEnvoiEMail = chaine;
  test.Traceur = FTraceur;
  TRef<IResultat> resultat = test.Tester(nullptr);
  // Tester turns its failures into a result, so error texts are shown here too. A null result is
  // reported as a success.
  AfficherMessageInformation(resultat ? TexteCompletResultat(resultat.Get(), false, u"\r\n") : Res(RS_Succes));
}

} // namespace Quorlin
