/*
 * Edits one SMTP configuration in a frame and tries it against the server on request.
 * FParametresSmtp is the shared state: AfficherConfig copies its configuration to the controls and
 * LireControles copies it back, which the query and the OAuth button do before using it. Changes
 * to the server name, the encryption or authentication boxes and the authentication method go
 * through MajVisibilite, which greys the parts and then has Disposer recompute the heights. A
 * query hands TClientSmtp a callback that gathers errors until one closing message. The controls
 * must all exist before a configuration is shown.
 */
#include "console/mail/FrameParametresMessagerie.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "console/mail/FicheConfigOAuthSmtp.h"
#include "common/foundation/UtilitairesHote.h"
#include "console/mail/PlacementControles.h"
#include "foundation/CustomTraceur.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/Path.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "platform/sync/Attente.h"
#include "security/SessionsClientsHttp.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Quorlin {

std::function<bool()> MajEtCtrlSeulesEnfoncees;
// The OAuth dialog, on the browser gateway of the process-wide option.
TFrameParametresMessagerie::TEditionConfigOAuth TFrameParametresMessagerie::EditerConfigOAuth =
    [](TCustomForm* AOwner, IInformationApplication* AInformationApplication, ISessionsClientsHttp* ASessionsHttp,
       IAttente* AAttente, const TypeParametresSmtp& AParametres, bool AAvecChoixScenario,
       TypeConfigOAuthSmtp& AConfigOAuth) {
      // The unique_ptr destroys the dialog on both ways out, although it also receives AOwner.
      // Without a sessions object the dialog gets a null session.
      std::unique_ptr<TFicheConfigOAuthSmtp> fiche(Nouveau<TFicheConfigOAuthSmtp>(
          AOwner, AInformationApplication, ASessionsHttp ? ASessionsHttp->GetSession() : nullptr, AAttente,
          AParametres, OptionsCommunProduits.UrlPasserelleNavigateur, AAvecChoixScenario, nullptr));
      // AConfigOAuth is written only after OK, so a cancelled dialog leaves the caller's value as
      // it was.
      if (fiche->ShowModal() != mrOk) return false;
      AConfigOAuth = fiche->ConfigOAuth();
      return true;
    };

namespace {

// Seconds, whereas TimeOut is kept in thousandths: 10 and 60 here are 10000 and 60000 there. The
// track bar's range and the clamp in AfficherConfig both rest on these two bounds.
constexpr int32_t KTimeOutMinSecondes = 10;
constexpr int32_t KTimeOutMaxSecondes = 60;

// An empty std::function throws when called, so it is tested first; unset, it counts as keys not
// held.
bool MajEtCtrlSeules() { return MajEtCtrlSeulesEnfoncees && MajEtCtrlSeulesEnfoncees(); }

} // namespace

std::unique_ptr<TCustomTraceur> NouveauTraceurFichier(const String& AFichier) {
  // The error_code form of remove does not throw: a file that is not there is no error, and a
  // failed removal does not stop the tracer from being made.
  std::error_code erreur;
  std::filesystem::remove(std::filesystem::path(U8(AFichier)), erreur);
  return std::make_unique<TCustomTraceur>(AFichier);
}

// --- TCallBackClientSmtpInterrogateurServeur ------------------------------------------------

TCallBackClientSmtpInterrogateurServeur::TCallBackClientSmtpInterrogateurServeur(const String& AFichierTrace)
    : FFichierTrace(AFichierTrace) {
  // With an empty path FTraceur stays null, and that null is what TraiterTrace and
  // TerminerInterrogation test to know whether a trace is wanted.
  if (!FFichierTrace.empty()) FTraceur = NouveauTraceurFichier(FFichierTrace);
}

// Defined here because the header only forward-declares TCustomTraceur, and a unique_ptr needs the
// complete type to destroy it.
TCallBackClientSmtpInterrogateurServeur::~TCallBackClientSmtpInterrogateurServeur() = default;

void TCallBackClientSmtpInterrogateurServeur::RecupererCourriers(TypeCourriersSmtp& ACourriers) { ACourriers.clear(); }

void TCallBackClientSmtpInterrogateurServeur::TraiterTrace(const String& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(ATrace);
}

// The message also goes to the trace, where it stands at its place in the exchange. Nothing is
// shown yet: errors wait in FErreurs, so several of them make a single message box.
void TCallBackClientSmtpInterrogateurServeur::TraiterErreur(const String& AMessage) {
  TraiterTrace(AMessage);
  FErreurs.push_back(AMessage);
}

// To be called once the client has finished. An empty FErreurs is the only test of success, so a
// failure that did not pass through TraiterErreur would be announced as a success.
void TCallBackClientSmtpInterrogateurServeur::TerminerInterrogation() {
  if (!FErreurs.empty()) {
    String texte;
    // The separator goes before every error but the first: "A" then "B" gives "A\r\nB", with no
    // trailing line break.
    for (const String& e : FErreurs) texte += (texte.empty() ? u"" : u"\r\n") + e;
    AfficherMessageErreur(texte);
  } else {
    AfficherMessageInformation(Res(RS_CommunicationEtablie));
  }
  if (FTraceur) {
    // The tracer is destroyed before its file is opened for the user, so the file is no longer
    // being written by this object when it is displayed.
    FTraceur.reset();
    OuvrirCheminLocal(FFichierTrace);
  }
}

// --- TFrameParametresMessagerie --------------------------------------------------------------

TFrameParametresMessagerie::TFrameParametresMessagerie(TComponent* AOwner,
                                                       IInformationApplication* AInformationApplication,
                                                       ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                                       const TypeParametresSmtp& AParametresSmtp,
                                                       bool AAvecAnciennesVersionsTLS)
    : TQLSkinFrame(AOwner),
      FInformationApplication(AInformationApplication),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FParametresSmtp(AParametresSmtp),
      FAvecAnciennesVersionsTLS(AAvecAnciennesVersionsTLS),
      FIdentifiantParDefaut(AParametresSmtp.ComptesExpediteur.GetInfoExpediteur().NomEtAdresse.Adresse) {
  SetName(u"FrameParametresMessagerie");
  // The order matters: AfficherConfig writes to the controls without testing them, and ends with
  // the first real layout of the frame.
  CreerControles();
  AfficherConfig();
}

TFrameParametresMessagerie::~TFrameParametresMessagerie() = default;

// The tops and heights of the client group's rows appear again as figures in Disposer, which
// overrides them at each layout. Moving a row here alone would not last: pnAuthentification, for
// one, is made at 198 with a height of 182, and both are recomputed there.
void TFrameParametresMessagerie::CreerControles() {
  SetBounds(0, 0, ValeurAuDPI(470), ValeurAuDPI(520));
  gbServeurSmtp = PlacerControle<TQLGroupBox>(this, this, u"gbServeurSmtp", 8, 4, 454, 122);
  gbServeurSmtp->SetCaption(Res(RS_ServeurSmtp));
  lbServeurSmtp = PlacerControle<TQLLabel>(this, gbServeurSmtp, u"lbServeurSmtp", 10, 18, 434, 30);
  lbServeurSmtp->SetWordWrap(true);
  lbServeurSmtp->SetCaption(Res(RS_LibelleServeurSmtp));
  EditSmtp = PlacerControle<TQLEdit>(this, gbServeurSmtp, u"EditSmtp", 10, 48, 434, 21);
  EditSmtp->OnChange = [this](TObjet*) { MajVisibilite(); };
  lbPortTcp = PlacerControle<TQLLabel>(this, gbServeurSmtp, u"lbPortTcp", 10, 76, 300, 16);
  lbPortTcp->SetCaption(Res(RS_PortTcp));
  EditPortSmtp = PlacerControle<TQLSpinEdit>(this, gbServeurSmtp, u"EditPortSmtp", 10, 94, 80, 21);
  // These bounds are also what lets LireControles cast the value to uint16_t without loss.
  EditPortSmtp->SetMinValue(1);
  EditPortSmtp->SetMaxValue(65535);
  EditPortSmtp->SetValue(587);
  btnInterroger = PlacerControle<TQLButton>(this, gbServeurSmtp, u"btnInterroger", 244, 92, 200, 25);
  btnInterroger->SetCaption(Res(RS_Interroger));
  btnInterroger->OnClick = [this](TObjet*) { btnInterrogerClick(); };

  gbConfig = PlacerControle<TQLGroupBox>(this, this, u"gbConfig", 8, 130, 454, 386);
  gbConfig->SetCaption(Res(RS_ConfigClient));
  lbNomClient = PlacerControle<TQLLabel>(this, gbConfig, u"lbNomClient", 10, 18, 434, 16);
  lbNomClient->SetCaption(Res(RS_NomClient));
  EditNomClient = PlacerControle<TQLEdit>(this, gbConfig, u"EditNomClient", 10, 36, 434, 21);
  LabelTimeout = PlacerControle<TQLLabel>(this, gbConfig, u"LabelTimeout", 10, 66, 160, 16);
  LabelTimeout->SetCaption(Res(RS_DelaiAttente));
  RegletteTimeout = PlacerControle<TQLTrackBar>(this, gbConfig, u"RegletteTimeout", 170, 62, 180, 24);
  RegletteTimeout->SetRange(KTimeOutMinSecondes, KTimeOutMaxSecondes);
  RegletteTimeout->SetPosition(KTimeOutMinSecondes);
  RegletteTimeout->OnChange = [this](TObjet*) { MettreAJourLabelValeurTimeout(); };
  LabelValeurTimeout = PlacerControle<TQLLabel>(this, gbConfig, u"LabelValeurTimeout", 356, 66, 88, 16);
  cbChiffrement = PlacerControle<TQLCheckBox>(this, gbConfig, u"cbChiffrement", 10, 92, 434, 18);
  cbChiffrement->SetCaption(Res(RS_Chiffrement));
  cbChiffrement->SetChecked(true);
  cbChiffrement->OnClick = [this](TObjet*) { MajVisibilite(); };
  pnChiffrement = PlacerControle<TQLSkinPanel>(this, gbConfig, u"pnChiffrement", 26, 112, 418, 62);
  rbTLSExplicite = PlacerControle<TQLRadioButton>(this, pnChiffrement, u"rbTLSExplicite", 0, 0, 418, 18);
  rbTLSExplicite->SetCaption(Res(RS_TLSExplicite));
  // The TLS buttons share index 1 and the authentication buttons index 2. AfficherConfig ticks one
  // button of a pair and never unticks the other, so it relies on this grouping.
  rbTLSExplicite->SetGroupeIndex(1);
  rbTLSImplicite = PlacerControle<TQLRadioButton>(this, pnChiffrement, u"rbTLSImplicite", 0, 20, 418, 18);
  rbTLSImplicite->SetCaption(Res(RS_TLSImplicite));
  rbTLSImplicite->SetGroupeIndex(1);
  rbTLSExplicite->SetChecked(true);
  cbAccepterAnciennesVersionsTLS =
      PlacerControle<TQLCheckBox>(this, pnChiffrement, u"cbAccepterAnciennesVersionsTLS", 0, 42, 418, 18);
  cbAccepterAnciennesVersionsTLS->SetCaption(Res(RS_AnciennesVersionsTLS));
  CheckBoxRequiertAuthentification =
      PlacerControle<TQLCheckBox>(this, gbConfig, u"CheckBoxRequiertAuthentification", 10, 178, 434, 18);
  CheckBoxRequiertAuthentification->SetCaption(Res(RS_RequiertAuthentification));
  CheckBoxRequiertAuthentification->OnClick = [this](TObjet*) { MajVisibilite(); };
  pnAuthentification = PlacerControle<TQLSkinPanel>(this, gbConfig, u"pnAuthentification", 26, 198, 418, 182);
  pnIdentifiant = PlacerControle<TQLSkinPanel>(this, pnAuthentification, u"pnIdentifiant", 0, 0, 418, 26);
  LabelNomCompteSMTP = PlacerControle<TQLLabel>(this, pnIdentifiant, u"LabelNomCompteSMTP", 0, 4, 100, 16);
  LabelNomCompteSMTP->SetCaption(Res(RS_Identifiant));
  EditNomCompteSMTP = PlacerControle<TQLEdit>(this, pnIdentifiant, u"EditNomCompteSMTP", 104, 0, 314, 21);
  rbIdMdp = PlacerControle<TQLRadioButton>(this, pnAuthentification, u"rbIdMdp", 0, 30, 418, 18);
  rbIdMdp->SetCaption(Res(RS_IdMdp));
  rbIdMdp->SetGroupeIndex(2);
  rbIdMdp->OnClick = [this](TObjet*) { MajVisibilite(); };
  pnMotDePasse = PlacerControle<TQLSkinPanel>(this, pnAuthentification, u"pnMotDePasse", 16, 50, 402, 62);
  LabelMotDePasseSMTP = PlacerControle<TQLLabel>(this, pnMotDePasse, u"LabelMotDePasseSMTP", 0, 4, 88, 16);
  LabelMotDePasseSMTP->SetCaption(Res(RS_MotDePasse));
  EditMotDePasseSMTP = PlacerControle<TQLEditPassword>(this, pnMotDePasse, u"EditMotDePasseSMTP", 88, 0, 314, 21);
  EditMotDePasseSMTP->SetCaractereMasque(u'*');
  lbMdpGMail = PlacerControle<TQLLabel>(this, pnMotDePasse, u"lbMdpGMail", 0, 26, 402, 32);
  lbMdpGMail->SetWordWrap(true);
  lbMdpGMail->SetCaption(Res(RS_AvertissementGMail));
  rbOAuth = PlacerControle<TQLRadioButton>(this, pnAuthentification, u"rbOAuth", 0, 116, 418, 18);
  rbOAuth->SetCaption(Res(RS_OAuth));
  rbOAuth->SetGroupeIndex(2);
  rbOAuth->OnClick = [this](TObjet*) { MajVisibilite(); };
  rbIdMdp->SetChecked(true);
  pnOAuth = PlacerControle<TQLSkinPanel>(this, pnAuthentification, u"pnOAuth", 16, 136, 402, 40);
  lbOAuth = PlacerControle<TQLLabel>(this, pnOAuth, u"lbOAuth", 0, 4, 360, 32);
  lbOAuth->SetWordWrap(true);
  // This must remain the last control stored: MajVisibilite takes a non-null btnOAuth as the sign
  // that the frame is complete. A control made after it could be used there while still null.
  btnOAuth = PlacerControle<TQLButton>(this, pnOAuth, u"btnOAuth", 366, 4, 32, 25);
  btnOAuth->SetCaption(u"...");
  btnOAuth->OnClick = [this](TObjet*) { btnOAuthClick(); };
  // The tokens' sentence stops short of its button, however wide the
  // button's caption makes it.
  lbOAuth->SetWidth(std::max(ValeurAuDPI(40), btnOAuth->Left() - lbOAuth->Left() - ValeurAuDPI(6)));
}

// Replaces the SMTP configuration alone; the rest of FParametresSmtp and the default identifier
// stay. Whatever was typed and not yet read is overwritten.
void TFrameParametresMessagerie::SetConfigSmtp(const TypeConfigSmtp& AConfigSmtp) {
  FParametresSmtp.ConfigSmtp = AConfigSmtp;
  AfficherConfig();
}

// Not a plain getter: reading the controls changes the frame's own configuration and marks it as
// confirmed.
TypeConfigSmtp TFrameParametresMessagerie::GetConfigSmtp() {
  LireControles();
  return FParametresSmtp.ConfigSmtp;
}

void TFrameParametresMessagerie::AfficherConfig() {
  const TypeConfigSmtp& c = FParametresSmtp.ConfigSmtp;
  EditSmtp->SetText(c.NomServeur);
  EditPortSmtp->SetValue(c.PortTcpServeur);
  EditNomClient->SetText(c.NomClient);
  // The track bar holds whole seconds within its range.
  const int64_t secondes = std::clamp<int64_t>(c.TimeOut / 1000, KTimeOutMinSecondes, KTimeOutMaxSecondes);
  // The division drops the fraction before the clamp: 45500 shows as 45, 5000 as 10, and 90000 as
  // 60. Since LireControles reads the bar back, a stored time-out outside the range or between two
  // seconds is changed by the next reading.
  RegletteTimeout->SetPosition(int32_t(secondes));
  MettreAJourLabelValeurTimeout();
  cbChiffrement->SetChecked(!c.SansChiffrement);
  (c.TLSImplicite ? rbTLSImplicite : rbTLSExplicite)->SetChecked(true);
  // When old versions are not offered, the box is both hidden and unticked, so the next
  // LireControles stores false even if the configuration held true.
  cbAccepterAnciennesVersionsTLS->SetVisible(FAvecAnciennesVersionsTLS);
  cbAccepterAnciennesVersionsTLS->SetChecked(FAvecAnciennesVersionsTLS && c.AccepterAnciennesVersionsTLS);
  CheckBoxRequiertAuthentification->SetChecked(c.AvecAuthentification);
  (c.GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth ? rbOAuth : rbIdMdp)->SetChecked(true);
  const String identifiant = EnClair(c.Identifiant);
  // An empty identifier is shown as the sender's address. It is then ordinary text in the edit, so
  // the next reading stores it as the identifier.
  EditNomCompteSMTP->SetText(identifiant.empty() ? FIdentifiantParDefaut : identifiant);
  EditMotDePasseSMTP->SetText(EnClair(c.MotDePasse));
  AfficherInfoJetons();
  // Handlers may have run above while only some controls were loaded; this last call settles
  // everything from the full set. It also takes into account the old-versions box, whose
  // visibility has no handler.
  MajVisibilite();
}

void TFrameParametresMessagerie::AfficherInfoJetons() {
  lbOAuth->SetCaption(Res(FParametresSmtp.ConfigSmtp.ConfigOAuth.AvecJetons ? RS_AvecJetons : RS_SansJetons));
}

// Writes every setting that has a control. ConfigOAuth has none and is left alone, so the tokens
// survive a reading.
void TFrameParametresMessagerie::LireControles() {
  TypeConfigSmtp& c = FParametresSmtp.ConfigSmtp;
  c.NomServeur = Trim(EditSmtp->Text());
  c.PortTcpServeur = uint16_t(std::trunc(EditPortSmtp->Value()));
  c.NomClient = Trim(EditNomClient->Text());
  // The reverse of AfficherConfig: position 30 gives 30000.
  c.TimeOut = int64_t(RegletteTimeout->Position()) * 1000;
  c.SansChiffrement = !cbChiffrement->Checked();
  c.TLSImplicite = rbTLSImplicite->Checked();
  c.AccepterAnciennesVersionsTLS = cbAccepterAnciennesVersionsTLS->Checked();
  c.AvecAuthentification = CheckBoxRequiertAuthentification->Checked();
  c.GenreAuthentification =
      rbIdMdp->Checked() ? TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse : TypeGenreAuthentificationSmtp::gasOAuth;
  c.Identifiant = TypeLoginOffusque::Create(EditNomCompteSMTP->Text());
  // The password is kept as typed, spaces included, unlike the server and client names, which are
  // trimmed.
  c.MotDePasse = TypeMotDePasseOffusque::Create(EditMotDePasseSMTP->Text());
  // Any reading sets this, including those made for a query or for the OAuth dialog, not just the
  // one made by GetConfigSmtp.
  c.Confirmes = true;
}

void TFrameParametresMessagerie::MajVisibilite() {
  // Called by the boxes as they are made: nothing to follow until the last
  // control is.
  if (!btnOAuth) return;
  const String serveur = Trim(EditSmtp->Text());
  // Disposer reads this visibility to size the password panel, so it has to be set before the
  // layout at the end.
  lbMdpGMail->SetVisible(SameText(serveur, KHoteSmtpAvertissementMotDePasse));
  // A host that disables the server group closes the client's group as well. The hints below
  // depend on the name alone, so they do not blame a missing server in that case.
  const bool a = gbServeurSmtp->Enabled() && !serveur.empty();
  btnInterroger->SetEnabled(a);
  gbConfig->SetEnabled(a);
  // Greyed for want of a server's name: their hints say so (the group's
  // for every control in it).
  const bool sansServeur = serveur.empty();
  btnInterroger->SetHint(sansServeur ? Res(RS_InterrogerSansServeur) : String());
  btnInterroger->SetShowHint(sansServeur);
  gbConfig->SetHint(sansServeur ? Res(RS_ConfigClientSansServeur) : String());
  gbConfig->SetShowHint(sansServeur);
  // A choice's options are open only while its box is ticked and open
  // itself: without a server's name none is.
  // Each control of a part drawn as its part stands, whatever its parents.
  const bool chiffrement = a && cbChiffrement->Checked();
  const bool authentification = a && CheckBoxRequiertAuthentification->Checked();
  // The order counts. Opening pnAuthentification opens everything inside it, the two method panels
  // included; the calls that follow then grey the panel of the method not chosen. Run the other
  // way round, both would end up open.
  OuvrirPartie(pnChiffrement, chiffrement);
  OuvrirPartie(pnAuthentification, authentification);
  OuvrirPartie(pnMotDePasse, authentification && rbIdMdp->Checked());
  OuvrirPartie(pnOAuth, authentification && rbOAuth->Checked());
  Disposer();
}

void TFrameParametresMessagerie::Disposer() {
  // Tops and heights at 96 dpi, as made.
  const int32_t chiffrement = cbAccepterAnciennesVersionsTLS->Visible() ? 62 : 40;
  pnChiffrement->SetHeight(ValeurAuDPI(chiffrement));
  // With the old-versions box shown: 112 + 62 + 4 = 178, the top given at creation. Hidden, the
  // panel is 40 high and everything below it moves up by 22.
  const int32_t requiert = 112 + chiffrement + 4;
  CheckBoxRequiertAuthentification->SetTop(ValeurAuDPI(requiert));
  pnAuthentification->SetTop(ValeurAuDPI(requiert + 20));
  const int32_t motDePasse = lbMdpGMail->Visible() ? 62 : 26;
  pnMotDePasse->SetHeight(ValeurAuDPI(motDePasse));
  // With the warning shown: 50 + 62 + 4 = 116; without it, 50 + 26 + 4 = 80.
  const int32_t oauth = 50 + motDePasse + 4;
  rbOAuth->SetTop(ValeurAuDPI(oauth));
  pnOAuth->SetTop(ValeurAuDPI(oauth + 20));
  const int32_t authentification = oauth + 20 + 40 + 6;
  pnAuthentification->SetHeight(ValeurAuDPI(authentification));
  // With both optional rows shown: authentification is 116 + 20 + 40 + 6 = 182, the group 178 + 20
  // + 182 + 6 = 386, and the frame 130 + 386 + 4 = 520. With both hidden: 146, 328 and 462.
  const int32_t groupe = requiert + 20 + authentification + 6;
  gbConfig->SetHeight(ValeurAuDPI(groupe));
  const int32_t hauteur = ValeurAuDPI(130 + groupe + 4);
  // The change since the previous layout, not since the present height. The first layout has no
  // predecessor and gives 0, so it does not resize a window that the frame fills. Going from 520
  // to 462 at 96 dpi gives -58.
  const int32_t ecart = FHauteurDisposee ? hauteur - FHauteurDisposee : 0;
  FHauteurDisposee = hauteur;
  TCustomForm* fenetre = FormeParente();
  // The height is tested too, because a first layout has no difference to show and may still need
  // SetHeight.
  if (!ecart && Height() == hauteur) return;
  // Filling its window, the frame grows with it; else by itself.
  if (fenetre && Align() == alClient)
    fenetre->SetClientHeight(fenetre->ClientHeight() + ecart);
  else
    SetHeight(hauteur);
}

// Goes down the whole tree and overwrites the state of each control it meets, so a finer setting
// inside a part has to be applied after this call.
void TFrameParametresMessagerie::OuvrirPartie(TWinControl* APartie, bool AOuverte) {
  APartie->SetEnabled(AOuverte);
  for (int32_t i = 0; i < APartie->ControlCount(); ++i) {
    TControl* c = APartie->Controls(i);
    // Windowed controls may hold others and are entered; with no children, the loop ends at once.
    // The rest, which cannot hold any, are set directly.
    if (auto* w = dynamic_cast<TWinControl*>(c))
      OuvrirPartie(w, AOuverte);
    else
      c->SetEnabled(AOuverte);
  }
}

// Reads the bar and not the configuration, so it has to follow any SetPosition.
void TFrameParametresMessagerie::MettreAJourLabelValeurTimeout() {
  LabelValeurTimeout->SetCaption(Format(Res(RS_Secondes_D), {RegletteTimeout->Position()}));
}

bool TFrameParametresMessagerie::ValiderSaisie() {
  auto manque = [](TQLEdit* AEdit, const String& AMessage) {
    // The edit may be greyed or hidden at this moment, and focus is then not attempted; the
    // message is shown all the same.
    if (AEdit->CanFocus()) AEdit->SetFocus();
    AfficherMessageErreur(AMessage);
    return false;
  };
  if (EditSmtp->Text().empty()) return manque(EditSmtp, Res(RS_ServeurManquant));
  // The identifier is required for both methods, OAuth included, but only while authentication is
  // ticked. An empty password is not refused here.
  if (CheckBoxRequiertAuthentification->Checked() && EditNomCompteSMTP->Text().empty())
    return manque(EditNomCompteSMTP, Res(RS_IdentifiantManquant));
  return true;
}

void TFrameParametresMessagerie::btnInterrogerClick() {
  // The query tries what is on screen, not what was last loaded or saved.
  LireControles();
  // The keys are looked at when the button is clicked, so each query decides anew whether it
  // leaves a trace.
  const String trace = MajEtCtrlSeules() ? TPath::Make(TPath::DossierTemporaire(), KFichierTraceInterrogateur) : String();
  // Made outside the try, so that the handler and the closing message can still use it once the
  // client is gone.
  TRef<TCallBackClientSmtpInterrogateurServeur> retour(Nouveau<TCallBackClientSmtpInterrogateurServeur>(trace));
  try {
    TClientSmtp client(FParametresSmtp.ConfigSmtp, retour.Get(), true);
    TRef<IProgression> patience = CreerFenetrePatience(TQLPatienceOptions(), Res(RS_InterrogationEnCours));
    if (patience) patience->Demarrer();
    try {
      client.EnvoyerTout();
    } catch (...) {
      // The waiting window is stopped on failure as well, before the exception goes on to the
      // outer handler. It may be null, hence the tests.
      if (patience) patience->Arreter();
      throw;
    }
    if (patience) patience->Arreter();
    // The client's own copy of the configuration is taken back and shown. An exception skips this
    // line, so the frame then keeps what was read from the controls.
    SetConfigSmtp(client.FConfigSmtp);
  } catch (const std::exception& e) {
    // An exception joins the errors reported through the callback, so both kinds end in the same
    // message and the same trace.
    retour->TraiterErreur(MessageException(e));
  }
  // Comes after the try block, when the waiting window has been stopped and the client destroyed;
  // the message then appears alone and the trace can be closed.
  retour->TerminerInterrogation();
}

void TFrameParametresMessagerie::btnOAuthClick() {
  // The choice of scenario is also offered without the keys when the account already uses the
  // device grant.
  const bool choixScenario =
      FParametresSmtp.ConfigSmtp.ConfigOAuth.Scenario == TypeScenarioOAuth::soaDeviceGrant || MajEtCtrlSeules();
  // The dialog receives FParametresSmtp, so the controls are read first. This reading remains even
  // if the dialog is cancelled.
  LireControles();
  if (!EditerConfigOAuth) return;
  // The dialog works on a copy, stored only when it is accepted; the sentence about the tokens is
  // then refreshed, as nothing else in the frame depends on them.
  TypeConfigOAuthSmtp resultat = FParametresSmtp.ConfigSmtp.ConfigOAuth;
  if (EditerConfigOAuth(FormeParente(), FInformationApplication.Get(), FSessionsHttp.Get(), FAttente.Get(),
                        FParametresSmtp, choixScenario, resultat)) {
    FParametresSmtp.ConfigSmtp.ConfigOAuth = resultat;
    AfficherInfoJetons();
  }
}

} // namespace Quorlin
