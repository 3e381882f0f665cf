// The WS-Federation parameter window and its claims frame.  Offscreen on a
// set of its own: the approved picture, the EntityId check box shown only
// when the controller handles it and stored on "Valider", the
// identification dialog's values kept after its "Valider" only, the
// information message of an empty configuration, the metadata address
// refused unless https (the state unchanged); the claims frame's
// enabling (the group values only with the search by identity and a claim
// for the group), the unique identifier's choice without "Ne pas lire cet
// attribut", the group values read trimmed, once each and sorted.  On the
// running controller beside a federation metadata file served over https:
// the answer brings the login URL and the claims, and only them.
#include "console/delegation/FicheAS_ConfigClientWsFed.h"
#include "console/delegation/FrameParametresClientWsFed.h"
#include "console/delegation/GestionASDelegationsAuthentification.h"
#include "console/delegation/tests/MetadataFournisseurEssai.h"
#include "console/settings/tests/ControleurConnecteEssai.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/listframework/tests/AttenteSelecEssai.h"

#include "ui/base/I_MonsieurFiche.h"
#include "ui/controls/QLFlatBoutonImage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Quorlin;
using SCS = TypeStatutContactServeur;
using AW = TypeAttributUtilisateurWsFed;
using P = TypeProfilUtilisateurCas;

// The claims are told apart by these addresses: parameters store the address, while the edits show
// the description that goes with it. An attribute set to KUpn therefore reads "UPN" on screen.
const String KUpn = u"http://schemas.xmlsoap.org/ws/2005/05/identity/claims/upn";
const String KNom = u"http://schemas.xmlsoap.org/ws/2005/05/identity/claims/surname";
const String KGroupe = u"http://schemas.xmlsoap.org/claims/Group";

// A complete record, as after a successful contact. It includes values the window does not edit,
// such as FEntityId and AccesInviteSansWsFed, so the tests can check that saving carries them
// through.
TypeParamAuthWsFed Parametres() {
  TypeParamAuthWsFed p;
  p.FEntityId = u"urn:quorlin:controleur";
  p.FEmpreinteSHA1Chiffrement = u"AB12";
  p.AccesInviteSansWsFed = true;
  p.URLMetadataServeur = u"https://adfs.exemple/FederationMetadata/2007-06/FederationMetadata.xml";
  p.UrlLogin = u"https://adfs.exemple/adfs/ls/";
  // The order matters to the tests: choices list the claims in this order, after "Ne pas lire cet
  // attribut" where that entry is offered. KGroupe, third here, is then entry 3.
  p.Claims = {{KUpn, u"UPN"}, {KNom, u"Nom de famille"}, {KGroupe, u"Groupe"}};
  // Only the unique identifier has a claim; the other attributes stay empty, which the frame shows
  // as "Ne pas lire cet attribut".
  p.NamespaceAttribut(AW::auwfIdentifiantUnique) = KUpn;
  p.Filtres(P::pucProfesseurs) = {u"Profs"};
  return p;
}

// The help sheets asked for, by name.
class TFichesVues : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
  QL_CLASSE(TFichesVues, TObjetInterfacable)
public:
  // Records the request instead of showing a sheet, so a test can compare the names and their
  // order.
  int32_t AfficherFiche(const String& ANom) override {
    Vues.push_back(ANom);
    return 1;
  }
  String TitreFiche(const String&) override { return {}; }
  // Forwards to the String version, so a request made either way ends up in Vues.
  int32_t AfficherFiche(const char16_t* ANom) override { return AfficherFiche(String(ANom)); }
  String TitreFiche(const char16_t*) override { return {}; }
  // Any sheet with a name counts as installed, so no help button lacks its sheet in these tests.
  bool FicheInstallee(const String& ANom) override { return !ANom.empty(); }
  std::vector<String> Vues;
};

// Tests the window and the claims frame separately: Ouvrir shows the whole window on a provider
// built in memory, OuvrirClaims puts the frame alone on the form. Neither needs a controller.
class FrameParametresClientWsFed : public QuorlinTest::TEssaiSaisieEnPlace {
protected:
  // Builds a new provider each time, so a reopened window starts from Parametres() and not from
  // what an earlier one saved. A window still open must be freed before the call.
  void Ouvrir(bool AGereEntityIdForce, bool ALectureSeule) {
    TypeChampsFournisseurDelegation champs;
    champs.Nom = u"ADFS";
    champs.GereEntityIdForce = AGereEntityIdForce;
    // The provider is created as already contacted, which makes "Valider" available without any
    // check over the network.
    FFournisseur = TRef<IFournisseurInformationWsFed>(static_cast<IFournisseurInformationWsFed*>(
        Nouveau<TFournisseurInformationsWsFed>(champs, u"https://varnelle.exemple.fr/vn", Parametres(),
                                               SCS::scs_Contacte, true, nullptr, nullptr)));
    // The controller's name as its entity gives it.
    FFenetre = Nouveau<TFrameParametresClientWsFedVN>(FForme, FFournisseur.Get(), nullptr,
                                                      ProfilsGroupesWsFedControleur(), u"Varnelle", FFiches.Get());
    FFenetre->Initialiser(ALectureSeule, u"Définir une délégation Protocole WS-Federation", nullptr);
    FFenetre->Show();
  }
  // The read-only state is set before the parameters, so they are loaded into a frame already in
  // its final mode. TearDown does not free this frame, unlike the window.
  void OuvrirClaims(const TypeParamAuthWsFed& AParametres, bool ALectureSeule = false) {
    FClaims = Nouveau<TFrameASConfigClientWsFed>(FForme, ProfilsGroupesWsFedControleur());
    FClaims->SetParent(FForme);
    FClaims->SetLectureSeule(ALectureSeule);
    FClaims->SetParametres(AParametres);
  }
  void TearDown() override {
    if (FFenetre) FFenetre->Free();
    FFenetre = nullptr;
    FFournisseur = nullptr;
    QuorlinTest::TEssaiSaisieEnPlace::TearDown();
  }

  TRef<IFournisseurInformationWsFed> FFournisseur;
  // Created with the fixture and passed to each window it opens, so the names accumulate until a
  // test clears them.
  TRef<TFichesVues> FFiches{Nouveau<TFichesVues>()};
  TFrameParametresClientWsFedVN* FFenetre = nullptr;
  // Set by OuvrirClaims only; the tests of the window leave it null.
  TFrameASConfigClientWsFed* FClaims = nullptr;
};

TEST_F(FrameParametresClientWsFed, FenetreEntityIdEtConfigurationVide) {
  Ouvrir(true, false);
  EXPECT_TRUE(QuorlinTest::ConformeAReference(*QuorlinTest::Capturer(FFenetre),
                                              QuorlinTest::DossierReferences() / "FenetreParametresWsFed.png"));
  EXPECT_EQ(FFenetre->EdtUrlLogin()->Text(), u"https://adfs.exemple/adfs/ls/");
  EXPECT_TRUE(FFenetre->PnlUrlLogin()->Visible());
  EXPECT_TRUE(FFenetre->ChkEntityIdForce()->Visible());
  EXPECT_TRUE(FFenetre->ChkEntityIdForce()->GetChecked());
  EXPECT_TRUE(FFenetre->ChkEntityIdForce()->Enabled());

  // "Valider" stores the window's values; what the window does not edit is
  // carried through, the EntityId choice stored.
  ASSERT_TRUE(FFenetre->PeutValider());
  FFenetre->EditNomDelegation()->SetText(u"ADFS du campus");
  // The opposite of the loaded state, so the value read after saving cannot be the one the
  // provider started with.
  SetCheckedSansOnClick(FFenetre->ChkEntityIdForce(), false);
  FFenetre->ChkLoginDirect()->SetChecked(true);
  FFenetre->Enregistrer();
  EXPECT_EQ(FFournisseur->GetNom(), u"ADFS du campus");
  EXPECT_FALSE(FFournisseur->EstEntityIdForce());
  TypeParamAuthWsFed p = FFournisseur->GetParamAuthWsFed();
  EXPECT_TRUE(p.LoginDirect);
  // No moment was chosen in the test: checking the direct login alone is enough to store "all the
  // time".
  EXPECT_TRUE(p.DirectToutLeTemps);
  // From here on, values that have no control in the window or belong to the identification
  // dialog; they must survive the save unchanged.
  EXPECT_EQ(p.FEntityId, u"urn:quorlin:controleur");
  EXPECT_EQ(p.FEmpreinteSHA1Chiffrement, u"AB12");
  EXPECT_TRUE(p.AccesInviteSansWsFed);
  EXPECT_EQ(p.NamespaceAttribut(AW::auwfIdentifiantUnique), KUpn);
  EXPECT_EQ(p.Filtres(P::pucProfesseurs), std::vector<String>{u"Profs"});
  EXPECT_EQ(p.Claims.size(), 3u);
  EXPECT_EQ(FFournisseur->GetUrlDeService(), u"https://varnelle.exemple.fr/vn");

  // The identification dialog: what it gives on "Valider" is stored next;
  // "Annuler" keeps the record.
  const auto dialogue = [&](bool AValider, const String& AGroupes) {
    // Installed before the click that opens the dialog, because that click returns only once the
    // dialog is closed. The handler is then called while the dialog waits.
    Application->OnIdle = [AValider, AGroupes](TObjet*, bool& ADone) {
      // The dialog is looked for among the open forms. Until it is visible the handler does
      // nothing and stays installed for another pass.
      for (int32_t i = 0; i < Screen->FormCount(); ++i)
        if (auto* f = dynamic_cast<TFicheAS_ConfigClientWsFed*>(Screen->Forms(i)); f && f->Visible()) {
          // Removed before the button is clicked, so the dialog is filled in and answered once
          // only.
          Application->OnIdle = nullptr;
          // The frame is searched among the dialog's direct controls. Its group edit number 2
          // holds the parents' values, the filter read after each save below.
          for (int32_t j = 0; j < f->ControlCount(); ++j)
            if (auto* frame = dynamic_cast<TFrameASConfigClientWsFed*>(f->Controls(j)))
              frame->EdtGroupes(2)->SetText(AGroupes);
          (AValider ? f->BtnValider() : f->BtnAnnuler())->Click();
          ADone = false;
          return;
        }
    };
    FFenetre->BtnParametresIdentification()->Click();
  };
  // Cancelled first, while the parents' filter is still empty: if "Tuteurs" were kept in spite of
  // "Annuler", the next save would store it.
  dialogue(false, u"Tuteurs");
  FFenetre->Enregistrer();
  EXPECT_TRUE(FFournisseur->GetParamAuthWsFed().Filtres(P::pucParents).empty());
  // The text is split at the semicolon, trimmed and sorted: "Tuteurs ; Familles" is stored as
  // Familles, Tuteurs.
  dialogue(true, u"Tuteurs ; Familles");
  // The dialog's values reach the provider through this save; validating the dialog only hands
  // them to the window.
  FFenetre->Enregistrer();
  EXPECT_EQ(FFournisseur->GetParamAuthWsFed().Filtres(P::pucParents),
            (std::vector<String>{u"Familles", u"Tuteurs"}));
  // Freed before Ouvrir is called again, which would otherwise overwrite the only pointer to it.
  FFenetre->Free();
  FFenetre = nullptr;

  // Not handled by the controller: hidden.  Read-only: the download, here
  // of an empty configuration, which is refused with its message.
  Ouvrir(false, true);
  EXPECT_FALSE(FFenetre->ChkEntityIdForce()->Visible());
  EXPECT_FALSE(FFenetre->BtnOK()->Enabled());
  EXPECT_TRUE(FFenetre->BtnTelechargerMetadata()->Enabled());
  FMessages->Vus.clear();
  FFenetre->TelechargerConfiguration();
  EXPECT_EQ(FMessages->Textes(),
            std::vector<String>{u"Le téléchargement de la configuration n'est possible que si vous avez choisi cette "
                                u"délégation pour au moins un mode de connexion."});
}

// The four help buttons, each its sheet; the download's with the download
// only (read-only), the others only while editing.
TEST_F(FrameParametresClientWsFed, BoutonsDAide) {
  using CA = TypeContexteAideMetadata;
  // The same four buttons in both modes, each mode with its own window.
  for (bool lectureSeule : {false, true}) {
    SCOPED_TRACE(lectureSeule);
    Ouvrir(true, lectureSeule);
    // FFiches outlives the window, so the names of the first pass are removed before the second.
    FFiches->Vues.clear();
    // The order of this list is also the order of the sheets expected below.
    for (CA c : {CA::cam_LoginDirect, CA::cam_UrlServeur, CA::cam_UrlPublique, CA::cam_TelechargerMetadata}) {
      ASSERT_TRUE(FFenetre->BtnAide(c));
      EXPECT_TRUE(FFenetre->BtnAide(c)->Visible());
      // While editing, lectureSeule is false: the direct login's button gives false == false, so
      // enabled, and the download's gives true == false, so disabled. Read-only reverses both.
      EXPECT_EQ(FFenetre->BtnAide(c)->Enabled(), (c == CA::cam_TelechargerMetadata) == lectureSeule);
      // Clicked whether enabled or not: all four sheets are expected in both modes, so a click
      // from code does not depend on Enabled.
      FFenetre->BtnAide(c)->Click();
    }
    // One name per click, in order: a button tied to another's sheet, or calling its own twice,
    // breaks the comparison.
    EXPECT_EQ(FFiches->Vues, (std::vector<String>{u"MFicheAuthentificationRoduruzivaAdfs", u"MFicheUrlServeurAdfs",
                                                  u"MFicheUrlPubliqueAdfs", u"MFicheTelechargerMetadataAdfs"}));
    FFenetre->Free();
    FFenetre = nullptr;
  }
}

// One window for all rows, and the order counts: the two refused addresses come first, while the
// provider is still contacted, to show that a refusal leaves that state alone. The empty address
// then resets it and the last one starts a check.
TEST_F(FrameParametresClientWsFed, AdresseDesMetadataHttpsSeulement) {
  Ouvrir(true, false);
  struct TCas {
    const char16_t* Url;
    const char16_t* Message;  // none: accepted
    SCS Statut;
  };
  const TCas cas[] = {
      {u"http://adfs.exemple/fm.xml", u"L'URL doit commencer par https://", SCS::scs_Contacte},
      {u"adfs.exemple/fm.xml", u"Elle doit impérativement commencer par «\u00A0https://\u00A0».",
       SCS::scs_Contacte},
      {u"", nullptr, SCS::scs_Inconnu},
      {u"HTTPS://adfs.exemple/fm.xml", nullptr, SCS::scs_EnCours},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Url));
    FMessages->Vus.clear();
    FFenetre->EditUrlServeur()->SetText(c.Url);
    // An accepted address returns true as soon as the check has started; the test does not wait
    // for an answer, hence scs_EnCours in the last row.
    EXPECT_EQ(FFenetre->SortieUrlServeur(), c.Message == nullptr);
    if (c.Message) {
      ASSERT_EQ(FMessages->Vus.size(), 1u);
      EXPECT_EQ(FMessages->Vus[0].Texte, c.Message);
      EXPECT_EQ(FMessages->Vus[0].Titre, u"L'URL saisie n'est pas valide");
    } else {
      EXPECT_TRUE(FMessages->Vus.empty());
    }
    EXPECT_EQ(FFenetre->Statut(), c.Statut);
    // The button follows the state alone: a refused address leaves it enabled, an accepted one
    // disables it until the provider answers.
    EXPECT_EQ(FFenetre->BtnOK()->Enabled(), c.Statut == SCS::scs_Contacte);
  }
}

TEST_F(FrameParametresClientWsFed, GroupesSelonIdentiteEtRevendication) {
  TypeParamAuthWsFed p = Parametres();
  // The group needs a claim from the start, so that the search by identity is the only condition
  // missing at first.
  p.NamespaceAttribut(AW::auwfGroupe) = KGroupe;
  OuvrirClaims(p);
  EXPECT_EQ(FClaims->EdtClaim(AW::auwfIdentifiantUnique)->Text(), u"UPN");
  EXPECT_EQ(FClaims->EdtClaim(AW::auwfGroupe)->Text(), u"Groupe");
  // The provider does offer a surname claim; what counts is that the record assigns none to this
  // attribute.
  EXPECT_EQ(FClaims->EdtClaim(AW::auwfNom)->Text(), u"Ne pas lire cet attribut");
  EXPECT_EQ(FClaims->EdtGroupes(0)->Text(), u"Profs");
  EXPECT_EQ(FClaims->GrpGroupes()->Caption(), u"Personnalisation des valeurs de l'attribut Groupe utilisateur");

  // Without the search by identity only the unique identifier can change.
  EXPECT_TRUE(FClaims->BtnParcourir(AW::auwfIdentifiantUnique)->Enabled());
  EXPECT_FALSE(FClaims->BtnParcourir(AW::auwfNom)->Enabled());
  EXPECT_FALSE(FClaims->BtnParcourir(AW::auwfGroupe)->Enabled());
  // The group has its claim here, so the missing search by identity is enough to disable the
  // values.
  EXPECT_FALSE(FClaims->GrpGroupes()->Enabled());
  FClaims->ChkRechercheParIdentite()->SetChecked(true);
  EXPECT_TRUE(FClaims->BtnParcourir(AW::auwfNom)->Enabled());
  EXPECT_TRUE(FClaims->GrpGroupes()->Enabled());
  // "Ne pas lire cet attribut" for the group, then a claim again.
  FClaims->Choisir(AW::auwfGroupe, 0);
  EXPECT_TRUE(FClaims->GetParametres().NamespaceAttribut(AW::auwfGroupe).empty());
  EXPECT_FALSE(FClaims->GrpGroupes()->Enabled());
  // Entry 0 is "Ne pas lire cet attribut", then UPN, Nom de famille and Groupe: 3 gives KGroupe
  // back.
  FClaims->Choisir(AW::auwfGroupe, 3);
  EXPECT_EQ(FClaims->GetParametres().NamespaceAttribut(AW::auwfGroupe), KGroupe);
  EXPECT_TRUE(FClaims->GrpGroupes()->Enabled());
  FClaims->ChkRechercheParIdentite()->SetChecked(false);
  EXPECT_FALSE(FClaims->GrpGroupes()->Enabled());
  // Checked again for what follows: the choice of the group, the value read as
  // RechercheParIdentite and the read-only case.
  FClaims->ChkRechercheParIdentite()->SetChecked(true);

  // The unique identifier is always read: its choice offers the claims only.
  EXPECT_EQ(FClaims->Choix(AW::auwfIdentifiantUnique), (std::vector<String>{u"UPN", u"Nom de famille", u"Groupe"}));
  EXPECT_EQ(FClaims->Choix(AW::auwfNom),
            (std::vector<String>{u"Ne pas lire cet attribut", u"UPN", u"Nom de famille", u"Groupe"}));
  // Through the choice dialog, validated on what it preselects: the entry
  // of the current claim in either list.
  for (AW a : {AW::auwfIdentifiantUnique, AW::auwfGroupe}) {
    SCOPED_TRACE(int(a));
    // Prepared before each Parcourir, which opens the dialog and returns after it is answered.
    QuorlinTest::PendantAttenteSelec([](TQLSelec* f) { f->BoutonValider()->Click(); });
    const String avant = FClaims->GetParametres().NamespaceAttribut(a);
    EXPECT_TRUE(FClaims->Parcourir(a));
    EXPECT_EQ(FClaims->GetParametres().NamespaceAttribut(a), avant);
  }

  // Group values: trimmed, once each, sorted; shown back joined.
  FClaims->EdtGroupes(1)->SetText(u"a; b;;a ");
  // Nothing but separators and spaces: the result is an empty filter, which replaces "Profs" and
  // does not keep it.
  FClaims->EdtGroupes(0)->SetText(u" ; ");
  TypeParamAuthWsFed lu = FClaims->GetParametres();
  EXPECT_EQ(lu.Filtres(P::pucEleves), (std::vector<String>{u"a", u"b"}));
  EXPECT_TRUE(lu.Filtres(P::pucProfesseurs).empty());
  EXPECT_TRUE(lu.RechercheParIdentite);
  // The frame has no control for this value: it comes back from the record given to SetParametres.
  EXPECT_EQ(lu.FEntityId, u"urn:quorlin:controleur");
  // The cleaned values are loaded again: they are joined with a semicolon and no space, so "a;
  // b;;a " returns as "a;b".
  FClaims->SetParametres(lu);
  EXPECT_EQ(FClaims->EdtGroupes(1)->Text(), u"a;b");

  // Read-only: nothing can change.
  FClaims->SetLectureSeule(true);
  EXPECT_FALSE(FClaims->BtnParcourir(AW::auwfIdentifiantUnique)->Enabled());
  EXPECT_FALSE(FClaims->ChkRechercheParIdentite()->Enabled());
  EXPECT_FALSE(FClaims->GrpGroupes()->Enabled());
}

// For the one test that needs a running controller: the base class makes the connection, and this
// class adds only the window and its release.
class FenetreWsFedReelle : public QuorlinTest::ControleurConnecteEssai::TEssaiControleurConnecte {
protected:
  void TearDown() override {
    // The window is freed while the connection still exists; the base class ends it afterwards.
    if (FFenetre) FFenetre->Free();
    FFenetre = nullptr;
    TEssaiControleurConnecte::TearDown();
  }
  TFrameParametresClientWsFedVN* FFenetre = nullptr;
};

TEST_F(FenetreWsFedReelle, VerificationDuServeurWsFed) {
  QuorlinTest::MetadataFournisseurEssai::TPairMetadataFournisseur pair("fenetre-wsfed");
  // Returns the reason of a failure as text, empty when the file is ready to be served.
  const std::string erreur = pair.PreparerFichier(FControleur.Banc.Certificats(), "federationmetadata.xml");
  ASSERT_TRUE(erreur.empty()) << erreur;
  ASSERT_TRUE(Connecter());
  auto* gestion = FEntite->GetObjet<TGestionASDelegationsAuthentification>();
  ASSERT_TRUE(gestion);
  gestion->Actualiser();
  // Unlike the windows above, this one starts from a new provider with no parameters, so
  // everything read at the end was either typed or brought by the answer.
  TRef<IFournisseurInformationDelegation> f =
      gestion->CreerFournisseurNouveauxParametres(TypeDelegationAuthentification::daWsFed);
  ASSERT_TRUE(f);
  std::unique_ptr<TObjet> fenetre = f->CreerFrameParametres();
  // The cast takes over the released pointer; the window then belongs to the fixture, which frees
  // it in TearDown.
  FFenetre = dynamic_cast<TFrameParametresClientWsFedVN*>(fenetre.release());
  ASSERT_TRUE(FFenetre);
  FFenetre->Initialiser(false, u"Définir une délégation Protocole WS-Federation", nullptr);
  FFenetre->Show();
  // No address has been checked yet, so the window cannot be validated.
  EXPECT_EQ(FFenetre->Statut(), SCS::scs_Inconnu);
  EXPECT_FALSE(FFenetre->BtnOK()->Enabled());

  // Typed before the answer, kept after it.
  FFenetre->EditNomDelegation()->SetText(u"ADFS");
  FFenetre->ChkLoginDirect()->SetChecked(true);
  // The case that is not the default, so that a reset by the answer would show up as
  // DirectToutLeTemps.
  FFenetre->RbPasDeReponse()->SetChecked(true);
  FFenetre->EditUrlServeur()->SetText(pair.Url("federationmetadata.xml"));
  // Leaving the edit sends the request; the answer arrives later, which is why the gauge is tested
  // before the wait.
  ASSERT_TRUE(FFenetre->SortieUrlServeur());
  EXPECT_TRUE(FFenetre->GaugeContactServeur()->Visible());
  // Ends on any answer, including a failure, and not only on success. The next line then tells
  // them apart and prints the requests the provider received.
  ASSERT_TRUE(FConsole->Attendre([&] { return FFenetre->Statut() != SCS::scs_EnCours; }, 60000));
  ASSERT_EQ(FFenetre->Statut(), SCS::scs_Contacte) << pair.Requetes();
  EXPECT_EQ(FFenetre->EdtUrlLogin()->Text(), u"https://adfs.exemple/adfs/ls/");
  EXPECT_TRUE(FFenetre->BtnOK()->Enabled());
  EXPECT_TRUE(FFenetre->BtnParametresIdentification()->Enabled());
  // Read from the window itself; nothing has been saved to the provider.
  TypeParamAuthWsFed p = FFenetre->LireParametres();
  ASSERT_EQ(p.Claims.size(), 3u);
  // Searched by address and description, so the test does not depend on the order of the claims in
  // the answer.
  EXPECT_TRUE(std::any_of(p.Claims.begin(), p.Claims.end(), [](const TypeClaim& c) {
    return c.Uri == KGroupe && c.Description == u"Groupe de l'utilisateur";
  }));
  EXPECT_EQ(p.UrlLogin, u"https://adfs.exemple/adfs/ls/");
  EXPECT_EQ(p.URLMetadataServeur, pair.Url("federationmetadata.xml"));
  // These three choices and the name below were made before the check: the answer fills in the
  // login URL and the claims without touching them.
  EXPECT_TRUE(p.LoginDirect);
  EXPECT_TRUE(p.DirectPasDeReponse);
  EXPECT_FALSE(p.DirectToutLeTemps);
  EXPECT_EQ(FFenetre->EditNomDelegation()->Text(), u"ADFS");
}

} // namespace
