#include "console/mail/FicheParametresInternet.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "console/mail/PlacementControles.h"
#include "console/mail/RecuperateurJetonsOAuth2.h"
#include "common/foundation/UtilitairesHote.h"
#include "communication/UtilitairesIpHlpApi.h"
#include "console/mail/EnvoiSmtpAsync.h"
#include "console/mail/FicheConfigurationSmtp.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "foundation/CustomTraceur.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/I_Resultat.h"
#include "foundation/Path.h"
#include "mail/settings/ServicesMessagerie.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Graphiques.h"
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
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"


namespace Quorlin {

// The refresh-token grant of the account's OAuth settings.
std::function<bool(TypeConfigSmtp&, ISessionsClientsHttp*, IAttente*)> TFicheParametresInternet::ActualiserJetonsOAuth =
    [](TypeConfigSmtp& AConfig, ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente) {
      TypeConfigOAuthSmtp& o = AConfig.ConfigOAuth;
      try {
        TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
            AAttente, ASessionsHttp ? ASessionsHttp->GetSession() : nullptr, o.Scenario,
            OptionsCommunProduits.UrlPasserelleNavigateur, o.PointTermAutorisation, o.PointTermPeripherique,
            o.PointTermJeton, o.IdClient, o.SecretClient, o.Etendue, EnClair(AConfig.Identifiant), true, String(),
            false);
        bool ok = false;
        recuperateur.ActualiserJetons(ok, o.AvecJetons, o.JetonAcces, o.JetonActualisation, o.ExpirationJetonAcces);
        return ok;
      } catch (const std::exception&) {
        return false;
      }
    };
std::function<void(TCustomForm*, const String&, bool, IInformationApplication*, ISessionsClientsHttp*, IAttente*)>
    TFicheParametresInternet::AfficherJournalEnvoi = [](TCustomForm*, const String&, bool, IInformationApplication*,
                                                        ISessionsClientsHttp*, IAttente*) {
      AfficherMessageInformation(Res(RS_JournalEnvoiIndisponible));
    };
std::function<bool()> TFicheParametresInternet::MajEtCtrlSeulesEnfoncees;

namespace {

bool MajEtCtrlSeulesPI() {
  return TFicheParametresInternet::MajEtCtrlSeulesEnfoncees && TFicheParametresInternet::MajEtCtrlSeulesEnfoncees();
}

// The first of ";"-separated addresses.
String PremiereAdresse(const String& AAdresses) {
  const size_t p = AAdresses.find(u';');
  return Trim(p == String::npos ? AAdresses : AAdresses.substr(0, p));
}

} // namespace

TFicheParametresInternet::TFicheParametresInternet(
    TComponent* AOwner, ISessionsClientsHttp* ASessionsHttp, IServiceCapaciteEnvoiMailServeur* AInfosEnvoiServeur,
    IServiceProfilsMessagerie* AServiceProfils, IInformationApplication* AInformationApplication,
    IFournisseurIdentiteConnectee* AIdentite, IAttente* AAttente, bool AMasquerChoixIdentite, TCustomTraceur* ATraceur,
    bool AMasquerCopie, bool AAvecAnciennesVersionsTLS)
    : TQLSkinForm(AOwner, 1),
      FSessionsHttp(ASessionsHttp),
      FInfosEnvoiServeur(AInfosEnvoiServeur),
      FServiceProfils(AServiceProfils),
      FInformationApplication(AInformationApplication),
      FAttente(AAttente),
      FMasquerChoixIdentite(AMasquerChoixIdentite),
      FMasquerCopie(AMasquerCopie),
      FAvecAnciennesVersionsTLS(AAvecAnciennesVersionsTLS),
      FTraceur(ATraceur) {
  SetName(u"FicheParametresInternet");
  SetPosition(poMainFormCenter);
  if (AIdentite) {
    FNomConnecte = AIdentite->GetNomAffichage();
    FAdressesConnecte = AIdentite->GetAdressesEMail();
  }
  CreerControles();
  SetCaption(Res(RS_Titre));
  OnShow = [this](TObjet*) { FormShow(); };
}

TFicheParametresInternet::~TFicheParametresInternet() = default;

void TFicheParametresInternet::CreerControles() {
  SetClientWidth(ValeurAuDPI(480));
  GroupBoxSmtp = PlacerControle<TQLGroupBox>(this, this, u"GroupBoxSmtp", 8, 4, 464, 420, Res(RS_EnvoiEMails));
  TWinControl* g = GroupBoxSmtp;
  PuceParametresUtilisateurs =
      PlacerControle<TQLLabel>(this, g, u"PuceParametresUtilisateurs", 10, 18, 440, 16, Res(RS_PersonnalisationIdentite));
  rbUtiliserIdenteConnectee =
      PlacerControle<TQLRadioButton>(this, g, u"rbUtiliserIdenteConnectee", 10, 38, 300, 18, Res(RS_IdentiteConnectee));
  rbUtiliserIdenteConnectee->SetGroupeIndex(1);
  rbUtiliserIdenteConnectee->OnClick = [this](TObjet*) { OnChoixIdentite(); };
  lblIdentiteConnectee = PlacerControle<TQLLabel>(this, g, u"lblIdentiteConnectee", 26, 58, 424, 16);
  lblIdentiteConnectee->Font()->SetStyle({fsBold});
  rbIdentitePersonnalisee =
      PlacerControle<TQLRadioButton>(this, g, u"rbIdentitePersonnalisee", 10, 78, 300, 18, Res(RS_IdentitePersonnalisee));
  rbIdentitePersonnalisee->SetGroupeIndex(1);
  rbIdentitePersonnalisee->OnClick = [this](TObjet*) { OnChoixIdentite(); };
  pnlInformationsExpediteur = PlacerControle<TQLSkinPanel>(this, g, u"pnlInformationsExpediteur", 26, 98, 424, 50);
  LabelNom = PlacerControle<TQLLabel>(this, pnlInformationsExpediteur, u"LabelNom", 0, 3, 110, 16, Res(FicheParametresInternet_RS_Nom));
  EditName = PlacerControle<TQLEdit>(this, pnlInformationsExpediteur, u"EditName", 112, 0, 312, 21);
  LabelEmail = PlacerControle<TQLLabel>(this, pnlInformationsExpediteur, u"LabelEmail", 0, 28, 110, 16, Res(RS_AdresseEMail));
  EditEmail = PlacerControle<TQLEdit>(this, pnlInformationsExpediteur, u"EditEmail", 112, 25, 312, 21);
  rbIdentitePersonnalisee->SetChecked(true);

  PuceOptions = PlacerControle<TQLLabel>(this, g, u"PuceOptions", 10, 154, 440, 16, Res(RS_Options));
  chkCustomReply = PlacerControle<TQLCheckBox>(this, g, u"chkCustomReply", 10, 174, 250, 18, Res(RS_AdresseReponse));
  chkCustomReply->OnClick = [this](TObjet*) { chkCustomReplyClick(); };
  EditReplyTo = PlacerControle<TQLEdit>(this, g, u"EditReplyTo", 262, 172, 188, 21);
  CBConserverUneCopie =
      PlacerControle<TQLCheckBox>(this, g, u"CBConserverUneCopie", 10, 198, 250, 18, Res(RS_ConserverCopie));
  CBConserverUneCopie->OnClick = [this](TObjet*) { CBConserverUneCopieClick(); };
  EditAdresseDesCopies = PlacerControle<TQLEdit>(this, g, u"EditAdresseDesCopies", 262, 196, 188, 21);
  CBEnCopieCachee = PlacerControle<TQLCheckBox>(this, g, u"CBEnCopieCachee", 10, 222, 440, 18, Res(RS_CopieCachee));

  PuceParametresServeurSMTP =
      PlacerControle<TQLLabel>(this, g, u"PuceParametresServeurSMTP", 10, 248, 440, 16, Res(RS_ParametresEnvoi));
  FTitrePuceEnvoi = PuceParametresServeurSMTP->Caption();
  lblPriseEnCharge = PlacerControle<TQLLabel>(this, g, u"lblPriseEnCharge", 10, 268, 440, 16);
  lblPriseEnCharge->SetWordWrap(true);
  lblPriseEnCharge->SetVisible(false);
  rbParamServeur = PlacerControle<TQLRadioButton>(this, g, u"rbParamServeur", 10, 288, 300, 18, Res(RS_ParamServeur));
  rbParamServeur->SetGroupeIndex(2);
  rbParamServeur->SetVisible(false);
  rbParamServeur->OnClick = [this](TObjet*) { chkIgnorerServeurClick(); };
  rbParamPerso = PlacerControle<TQLRadioButton>(this, g, u"rbParamPerso", 10, 308, 300, 18, Res(RS_ParamPerso));
  rbParamPerso->SetGroupeIndex(2);
  rbParamPerso->SetVisible(false);
  rbParamPerso->OnClick = [this](TObjet*) { chkIgnorerServeurClick(); };
  pnlSMTPServeurAvecApercu = PlacerControle<TQLSkinPanel>(this, g, u"pnlSMTPServeurAvecApercu", 10, 328, 440, 44);
  lblParamSMTPServeur = PlacerControle<TQLLabel>(this, pnlSMTPServeurAvecApercu, u"lblParamSMTPServeur", 0, 3, 296, 16);
  BtnParamSMTPServeur = PlacerControle<TQLButton>(this, pnlSMTPServeurAvecApercu, u"BtnParamSMTPServeur", 304, 0, 136,
                                                  23, Res(RS_BoutonParametresSmtp));
  BtnParamSMTPServeur->OnClick = [this](TObjet*) { BtnParamSMTPServeurClick(); };
  // Which computer "ce poste" is, where the window names it.
  const String cePoste = Format(Res(RS_CePoste_S), {NomCompletPosteLocal()});
  lblParamSMTPServeur->SetHint(cePoste);  // the label's own: no longer its caption's
  lblParamSMTPServeur->SetShowHint(true);
  BtnParamSMTPServeur->SetHint(cePoste);
  BtnParamSMTPServeur->SetShowHint(true);
  lblApercuParamSMTPServeur =
      PlacerControle<TQLLabel>(this, pnlSMTPServeurAvecApercu, u"lblApercuParamSMTPServeur", 0, 24, 440, 16);
  lblApercuParamSMTPServeur->Font()->SetStyle({fsBold});
  lblApercuParamSMTPServeur->SetVisible(false);
  pnlTesterEnvoiMails = PlacerControle<TQLSkinPanel>(this, g, u"pnlTesterEnvoiMails", 10, 378, 440, 32);
  BtnTesterSmtp = PlacerControle<TQLButton>(this, pnlTesterEnvoiMails, u"BtnTesterSmtp", 0, 4, 200, 25);
  // Sized to its caption from the group's left edge, under the lines above.
  BtnTesterSmtp->SetGroupeAlignement(taLeftJustify);
  BtnTesterSmtp->SetCaption(Res(RS_TesterEnvoi));
  BtnTesterSmtp->OnClick = [this](TObjet*) { BtnTesterSmtpClick(); };
  btnJournalEvt = PlacerControle<TQLButton>(this, pnlTesterEnvoiMails, u"btnJournalEvt", 210, 4, 230, 25, Res(RS_JournalEnvoi));
  btnJournalEvt->SetVisible(false);
  btnJournalEvt->OnClick = [this](TObjet*) { btnJournalEvtClick(); };

  PanelBoutons = PlacerControle<TQLSkinPanel>(this, this, u"PanelBoutons", 0, 430, 480, 40);
  PanelBoutons->SetAlign(alBottom);
  // Right to left: Valider at the edge, Annuler beside it.
  BtnValider = PlacerControle<TQLButton>(this, PanelBoutons, u"BtnValider", 0, 0, 100, 25, Res(FicheParametresInternet_RS_Valider));
  PlacerBoutonDeBarre(BtnValider, 40);
  BtnValider->OnClick = [this](TObjet*) { BtnValiderClick(); };
  BtnAnnuler = PlacerControle<TQLButton>(this, PanelBoutons, u"BtnAnnuler", 0, 0, 100, 25, Res(FicheParametresInternet_RS_Annuler));
  PlacerBoutonDeBarre(BtnAnnuler, 40);
  BtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };

  // Without a connected address there is no identity to choose.
  if (FMasquerChoixIdentite || FAdressesConnecte.empty()) {
    rbUtiliserIdenteConnectee->SetVisible(false);
    lblIdentiteConnectee->SetVisible(false);
    rbIdentitePersonnalisee->SetVisible(false);
  } else {
    lblIdentiteConnectee->SetCaption(Format(u"%s (%s)", {FNomConnecte, PremiereAdresse(FAdressesConnecte)}));
  }
  Disposer();
}

void TFicheParametresInternet::Disposer() {
  // Tops at 96 dpi, from the group's caption down.
  int32_t y = 18;
  const auto ligne = [&y](std::initializer_list<TControl*> AControles, int32_t AHauteur, int32_t ADecalage = 0) {
    bool visible = false;
    for (TControl* c : AControles) visible = visible || c->Visible();
    if (!visible) return;
    for (TControl* c : AControles) c->SetTop(ValeurAuDPI(y + ADecalage));
    y += AHauteur;
  };
  ligne({PuceParametresUtilisateurs}, 20);
  ligne({rbUtiliserIdenteConnectee}, 20);
  ligne({lblIdentiteConnectee}, 20);
  ligne({rbIdentitePersonnalisee}, 20);
  ligne({pnlInformationsExpediteur}, 56);
  ligne({PuceOptions}, 20);
  ligne({chkCustomReply}, 24);
  EditReplyTo->SetTop(chkCustomReply->Top() - ValeurAuDPI(2));
  ligne({CBConserverUneCopie}, 24);
  EditAdresseDesCopies->SetTop(CBConserverUneCopie->Top() - ValeurAuDPI(2));
  ligne({CBEnCopieCachee}, 26);
  ligne({PuceParametresServeurSMTP}, 20);
  ligne({lblPriseEnCharge}, 20);
  ligne({rbParamServeur}, 20);
  ligne({rbParamPerso}, 20);
  // The preview's line only while it shows.
  const int32_t apercu = lblApercuParamSMTPServeur->Visible() ? 50 : 30;
  pnlSMTPServeurAvecApercu->SetHeight(ValeurAuDPI(apercu - 6));
  ligne({pnlSMTPServeurAvecApercu}, apercu);
  ligne({pnlTesterEnvoiMails}, 36);
  GroupBoxSmtp->SetHeight(ValeurAuDPI(y + 4));
  SetClientHeight(GroupBoxSmtp->Top() + GroupBoxSmtp->Height() + ValeurAuDPI(6) + PanelBoutons->Height());
}

void TFicheParametresInternet::ChargerParametres(const TypeParametresSmtp& AParametres) {
  FConfigSmtp = AParametres.ConfigSmtp;
  const TypeInfoExpediteurSmtp compte = AParametres.GetInfoExpediteur();
  FConfirmes = FConfigSmtp.Confirmes && compte.Confirmes;
  EditName->SetText(compte.NomEtAdresse.Nom);
  EditEmail->SetText(compte.NomEtAdresse.Adresse);
  EditAdresseDesCopies->SetText(compte.AdresseDesCopies);
  EditReplyTo->SetText(compte.AdresseReponse);
  CBConserverUneCopie->SetCheckedSansEvenement(compte.ConserverUneCopie);
  EditAdresseDesCopies->SetEnabled(compte.ConserverUneCopie);
  CBEnCopieCachee->SetChecked(compte.TousEnCopieCachee);
  chkCustomReply->SetCheckedSansEvenement(!compte.AdresseReponse.empty());
  EditReplyTo->SetEnabled(!compte.AdresseReponse.empty());
  (AParametres.ComptesExpediteur.EnvoyerSurLeServeur ? rbParamServeur : rbParamPerso)->SetChecked(true);
  const bool connectee = compte.UtiliserIdentiteConnecte && rbUtiliserIdenteConnectee->Visible();
  (connectee ? rbUtiliserIdenteConnectee : rbIdentitePersonnalisee)->SetChecked(true);
  OnChoixIdentite();
  AfficherApercuSmtp();
}

void TFicheParametresInternet::SetGestionnaireMethodeEnvoiEMail(IGestionnaireMethodeEnvoiEMail* AGestionnaire) {
  FGestionnaire = AGestionnaire;
}

void TFicheParametresInternet::AfficherApercuSmtp() {
  if (FConfigSmtp.ParametresIncomplets()) {
    lblParamSMTPServeur->SetCaption(Res(RS_SmtpNonDefini));
    lblParamSMTPServeur->Font()->SetColor(TColor(KCouleurSmtpNonDefini));
    lblApercuParamSMTPServeur->SetVisible(false);
  } else {
    lblParamSMTPServeur->SetCaption(Res(RS_SmtpDefini));
    lblParamSMTPServeur->Font()->SetColor(clWindowText);
    lblApercuParamSMTPServeur->SetCaption(FConfigSmtp.Adresse());
    lblApercuParamSMTPServeur->SetVisible(true);
  }
  // Nothing to test until this computer's SMTP settings are given.
  const bool testable = !FConfigSmtp.ParametresIncomplets();
  BtnTesterSmtp->SetEnabled(testable);
  BtnTesterSmtp->SetHint(testable ? String() : Res(RS_TesterSansParametres));
  BtnTesterSmtp->SetShowHint(!testable);
  Disposer();
}

TypeParametresSmtp TFicheParametresInternet::ParametresResultants() const {
  TypeParametresSmtp p;
  p.ConfigSmtp = FConfigSmtp;
  p.ConfigSmtp.Confirmes = FConfirmes;
  TypeInfoExpediteurSmtp compte;
  // Saved as typed, whether the box is checked or not.
  compte.AdresseReponse = Trim(EditReplyTo->Text());
  compte.ConserverUneCopie = CBConserverUneCopie->Checked();
  compte.AdresseDesCopies = Trim(EditAdresseDesCopies->Text());
  compte.TousEnCopieCachee = CBEnCopieCachee->Checked();
  compte.Confirmes = FConfirmes;
  compte.EnvoyerSurLeServeur = rbParamServeur->Checked();
  compte.UtiliserIdentiteConnecte = rbUtiliserIdenteConnectee->Checked();
  if (compte.UtiliserIdentiteConnecte) {
    compte.NomEtAdresse.Nom = FNomConnecte;
    compte.NomEtAdresse.Adresse = FAdressesConnecte;
  } else {
    compte.NomEtAdresse.Nom = EditName->Text();
    compte.NomEtAdresse.Adresse = Trim(EditEmail->Text());
  }
  p.ComptesExpediteur.InfoExpediteurs = {compte};
  p.ComptesExpediteur.CompteUtilise = compte.NomEtAdresse.Adresse;
  p.ComptesExpediteur.EnvoyerSurLeServeur = rbParamServeur->Checked();
  return p;
}

void TFicheParametresInternet::FormShow() {
  if (FMasquerCopie) {
    CBConserverUneCopie->SetVisible(false);
    EditAdresseDesCopies->SetVisible(false);
  }
  String etat;
  const bool monoposte = FInformationApplication &&
                         FInformationApplication->GetGenre() == TypeGenreApplicationQuorlin(0);
  if (FInfosEnvoiServeur && !monoposte) {
    etat = Res(RS_ServeurNonConfigure);
    bool permet = false;
    try {
      permet = FInfosEnvoiServeur->GetPermetEnvoi();
    } catch (const std::exception&) {
      permet = false;
    }
    if (permet) {
      etat = Res(RS_ServeurConfigure);
      rbParamServeur->SetVisible(true);
      rbParamPerso->SetVisible(true);
      btnJournalEvt->SetVisible(true);
      btnJournalEvt->SetEnabled(rbParamServeur->Checked());
      pnlSMTPServeurAvecApercu->SetVisible(rbParamPerso->Checked());
    } else {
      lblPriseEnCharge->SetCaption(Res(RS_EnvoiParClient));
      lblPriseEnCharge->SetVisible(true);
    }
    PuceParametresServeurSMTP->SetCaption(Format(u"%0:s : %1:s", {FTitrePuceEnvoi, etat}));
  }
  Disposer();
}

void TFicheParametresInternet::chkIgnorerServeurClick() {
  pnlSMTPServeurAvecApercu->SetVisible(rbParamPerso->Checked());
  btnJournalEvt->SetEnabled(rbParamServeur->Checked());
  Disposer();
}

void TFicheParametresInternet::OnChoixIdentite() {
  const bool connectee = rbUtiliserIdenteConnectee->Checked();
  lblIdentiteConnectee->SetEnabled(connectee);
  for (TControl* c : std::initializer_list<TControl*>{pnlInformationsExpediteur, LabelEmail, LabelNom, EditEmail,
                                                      EditName})
    c->SetEnabled(!connectee);
}

void TFicheParametresInternet::CBConserverUneCopieClick() {
  EditAdresseDesCopies->SetEnabled(CBConserverUneCopie->Checked());
}

void TFicheParametresInternet::chkCustomReplyClick() { EditReplyTo->SetEnabled(chkCustomReply->Checked()); }

bool TFicheParametresInternet::ValiderSaisie() {
  auto manque = [](TQLEdit* AEdit, const String& AMessage) {
    if (AEdit->CanFocus()) AEdit->SetFocus();
    AfficherMessageErreur(AMessage);
    return false;
  };
  if (rbIdentitePersonnalisee->Checked()) {
    if (EditName->Text().empty()) return manque(EditName, Res(RS_NomManquant));
    if (EditEmail->Text().empty()) return manque(EditEmail, Res(RS_AdresseManquante));
  }
  if (CBConserverUneCopie->Checked() && EditAdresseDesCopies->Text().empty())
    return manque(EditAdresseDesCopies, Res(RS_AdresseCopiesManquante));
  return true;
}

void TFicheParametresInternet::BtnValiderClick() {
  if (!ValiderSaisie()) return;
  FConfirmes = true;
  SetModalResult(mrOk);
}

void TFicheParametresInternet::BtnParamSMTPServeurClick() {
  std::unique_ptr<TFicheConfigurationSmtp> fiche(Nouveau<TFicheConfigurationSmtp>(
      this, FInformationApplication.Get(), FSessionsHttp.Get(), FAttente.Get(), FServiceProfils.Get(),
      ParametresResultants(), FAvecAnciennesVersionsTLS));
  if (fiche->ShowModal() != mrOk) return;
  FConfigSmtp = fiche->GetConfigSmtp();
  AfficherApercuSmtp();
}

void TFicheParametresInternet::btnJournalEvtClick() {
  if (!AfficherJournalEnvoi) return;
  const String produit = FInformationApplication ? FInformationApplication->GetNomProduit() : String();
  AfficherJournalEnvoi(this, Format(u"Journal d'envoi d'e-mails par le serveur %0:s", {produit}), !MajEtCtrlSeulesPI(),
                       FInformationApplication.Get(), FSessionsHttp.Get(), FAttente.Get());
}

void TFicheParametresInternet::BtnTesterSmtpClick() {
  if (!ValiderSaisie()) return;
  if (FConfigSmtp.ParametresIncomplets()) {
    AfficherMessageErreur(Res(RS_ParametresEnvoiIncomplets));
    return;
  }
  if (FConfigSmtp.AvecAuthentification && FConfigSmtp.GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth &&
      FConfigSmtp.JetonsOAuthAMettreAJour()) {
    if (!ActualiserJetonsOAuth || !ActualiserJetonsOAuth(FConfigSmtp, FSessionsHttp.Get(), FAttente.Get())) {
      AfficherMessageErreur(Res(RS_ActualisationJetonsEchouee));
      return;
    }
    AfficherMessageInformation(Res(RS_JetonsActualises));
  }
  std::unique_ptr<TCustomTraceur> traceTemporaire;
  const String fichierTrace = TPath::Make(TPath::DossierTemporaire(), KFichierTraceTestSmtp);
  if (MajEtCtrlSeulesPI()) {
    traceTemporaire = NouveauTraceurFichier(fichierTrace);
  }
  TRef<IProgression> patience = CreerFenetrePatience(TQLPatienceOptions(), Res(RS_TestEnCours));
  if (patience) patience->Demarrer();
  TRef<IResultat> resultat;
  {
    TTestParametresSMTP test(FInformationApplication.Get());
    test.ParametresSmtp = ParametresResultants();
    test.Traceur = traceTemporaire ? traceTemporaire.get() : FTraceur;
    test.GestionnaireMethodeEnvoiEMail = FGestionnaire;
    resultat = test.Tester(nullptr);
  }
  if (patience) patience->Arreter();
  if (resultat) {
    const String titre = Res(resultat->EstErreur() ? RS_ConnexionEchouee : RS_ConnexionEtablie);
    if (resultat->EstErreur())
      AfficherMessageErreur(titre, TexteCompletResultat(resultat.Get(), false, u"\r\n"));
    else
      AfficherMessageInformationDetaille(titre, TexteCompletResultat(resultat.Get(), false, u"\r\n"));
  }
  if (traceTemporaire) {
    traceTemporaire.reset();
    OuvrirCheminLocal(fichierTrace);
  }
}

// --- TAncienEditeurParametresEmails ------------------------------------------------------------

TAncienEditeurParametresEmails::TAncienEditeurParametresEmails(ISessionsClientsHttp* ASessionsHttp,
                                                               IInformationApplication* AInformationApplication,
                                                               IFournisseurIdentiteConnectee* AIdentite,
                                                               IAttente* AAttente, bool AAvecAnciennesVersionsTLS)
    : FSessionsHttp(ASessionsHttp),
      FInformationApplication(AInformationApplication),
      FIdentite(AIdentite),
      FAttente(AAttente),
      FAvecAnciennesVersionsTLS(AAvecAnciennesVersionsTLS) {}

bool TAncienEditeurParametresEmails::Editer(TypeParametresSmtp& AParametres, IGestionnaireMethodeEnvoiEMail* AGestionnaire,
                                            uint8_t AOptions, TCustomTraceur* ATraceur, IInterface*) {
  std::unique_ptr<TFicheParametresInternet> fiche(Nouveau<TFicheParametresInternet>(
      Application ? Application->MainForm() : nullptr, FSessionsHttp.Get(), nullptr, nullptr,
      FInformationApplication.Get(), FIdentite.Get(), FAttente.Get(), (AOptions & oepMasquerChoixIdentite) != 0,
      ATraceur, (AOptions & oepMasquerCopieSauvegarde) != 0, FAvecAnciennesVersionsTLS));
  fiche->ChargerParametres(AParametres);
  fiche->SetGestionnaireMethodeEnvoiEMail(AGestionnaire);
  if (fiche->ShowModal() != mrOk) return false;
  AParametres = fiche->ParametresResultants();
  return true;
}

} // namespace Quorlin
