// The CAS parameter window on a provider of the controller: loading (the
// default paths, one direct-login case), the standard and custom
// configurations, the addresses refused on leaving their edit with their
// message, read-only, the certificate that no longer suits a changed
// service URL, and what "Valider" stores.  Its picture is the approved one.
#include "console/delegation/FicheAS_ConfigClientCas.h"
#include "console/delegation/FrameParametresClientCas.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <functional>


namespace {

using namespace Quorlin;
using QuorlinTest::ConformeAReference;
using QuorlinTest::DossierReferences;

// Opens the CAS window on a provider built in memory, drives its controls directly and compares
// what the window shows, what its checks answer and what the provider holds afterwards. Ouvrir
// links the two objects: the provider receives the record, the frame factory makes the window from
// the provider, and Enregistrer later writes back into that same provider. Each test calls Ouvrir
// first, and a test that opens several windows frees the current one and resets the pointer before
// the next. Messages are collected by the base fixture, so a test clears them before the step
// whose messages it counts.
class FrameParametresClientCas : public QuorlinTest::TEssaiSaisieEnPlace {
protected:
  // Replaces FFournisseur and FFenetre without freeing a window already open, so a caller that
  // reopens must free the old one first.
  void Ouvrir(const TypeParamAuthCas& AParametres, bool ALectureSeule = false, ICertificat* ACertificat = nullptr) {
    TypeChampsFournisseurDelegation champs;
    champs.Nom = u"ENT";
    FFournisseur = TRef<IFournisseurInformationCas>(static_cast<IFournisseurInformationCas*>(
        Nouveau<TFournisseurInformationsCasVN>(champs, u"https://varnelle.exemple.fr/vn", AParametres, nullptr,
                                               nullptr)));
    TRef<IFournisseurFrameConfigurationDelegation> frames(
        Nouveau<TFournisseurFrameParametresDelegationCasVN>(nullptr, FForme));
    std::unique_ptr<TObjet> objet = frames->CreerFrameParametres(FFournisseur.Get());
    // release() gives up the unique_ptr's ownership: from here the window lives until
    // FFenetre->Free(), called by TearDown or by the test itself.
    FFenetre = dynamic_cast<TFrameParametresClientCasVN*>(objet.release());
    ASSERT_TRUE(FFenetre);
    TRef<IFrameASParametresDelegation> f = Supports<IFrameASParametresDelegation>(
        static_cast<IFrameASParametresDelegation*>(FFenetre));
    // Comes before Show, so the window first appears with its title, its read-only state and its
    // certificate already set.
    f->Initialiser(ALectureSeule, u"Définir une délégation Protocole CAS", ACertificat);
    FFenetre->Show();
  }
  void TearDown() override {
    // The window goes first, then the provider it was made from, then what the base fixture holds.
    // A test that has already freed its window left the pointer null, so nothing is freed twice.
    if (FFenetre) FFenetre->Free();
    FFenetre = nullptr;
    FFournisseur = nullptr;
    QuorlinTest::TEssaiSaisieEnPlace::TearDown();
  }
  QuorlinTest::TMessagesVus& Messages() { return *FMessages; }

  // Keeps the provider alive beside the window, so a test can read back what Enregistrer stored.
  TRef<IFournisseurInformationCas> FFournisseur;
  // A plain pointer, null whenever no window is open; TearDown relies on that.
  TFrameParametresClientCasVN* FFenetre = nullptr;
};

// The record most tests start from. It sets neither the login path nor the validation path, so the
// "/login" and "/samlValidate" expected later are the defaults. The e-mail address is not touched
// by any test here: finding it again after Enregistrer shows that it is carried through.
TypeParamAuthCas Standard() {
  TypeParamAuthCas p;
  p.ConfigStandard = true;
  p.UrlServeurCas = u"https://cas.exemple.fr/cas";
  // Neither moment of the direct login is chosen. The window then checks "all the time", and
  // saving turns this record into DirectToutLeTemps = true.
  p.DirectToutLeTemps = false;
  p.DirectPasDeReponse = false;
  p.AdresseEMail = u"gardee@exemple.fr";
  return p;
}

TEST_F(FrameParametresClientCas, ChargementEtConfigurations) {
  Ouvrir(Standard());
  EXPECT_EQ(FFenetre->Caption(), u"Définir une délégation Protocole CAS");
  EXPECT_EQ(FFenetre->EditNomDelegation()->Text(), u"ENT");
  EXPECT_EQ(FFenetre->EditUrlLoginCas()->Text(), u"/login");
  EXPECT_EQ(FFenetre->EditUrlValidationCas()->Text(), u"/samlValidate");
  // Neither case in the record: "all the time".
  EXPECT_TRUE(FFenetre->RbToutLeTemps()->GetChecked());
  EXPECT_FALSE(FFenetre->RbPasDeReponse()->GetChecked());
  // The direct login is off: its cases cannot be chosen.
  EXPECT_FALSE(FFenetre->RbToutLeTemps()->Enabled());
  EXPECT_TRUE(FFenetre->GridConfigStd()->Visible());
  EXPECT_TRUE(FFenetre->EditUrlServeurCas()->Visible());
  EXPECT_FALSE(FFenetre->GridConfigPerso()->Visible());
  EXPECT_EQ(FFenetre->EditUrlAuthServeurCas()->Text(),
            u"https://cas.exemple.fr/cas/login?service=https:%2F%2Fvarnelle.exemple.fr%2Fvn%2F");
  // Taken before any control is changed, since the steps below show another grid and enable more
  // controls.
  EXPECT_TRUE(ConformeAReference(*QuorlinTest::Capturer(FFenetre), DossierReferences() / "FenetreParametresCas.png"));

  FFenetre->RbConfigPerso()->SetChecked(true);
  EXPECT_FALSE(FFenetre->GridConfigStd()->Visible());
  EXPECT_FALSE(FFenetre->EditUrlServeurCas()->Visible());
  EXPECT_TRUE(FFenetre->GridConfigPerso()->Visible());
  // Enables the two cases found disabled above; they depend on this box and not on the
  // configuration chosen.
  FFenetre->ChkLoginDirect()->SetChecked(true);
  EXPECT_TRUE(FFenetre->RbPasDeReponse()->Enabled());
}

// The CAS server's box as high as the configuration shown, no empty band
// under its last field; the service URL right under the box, the window
// ending under its buttons; at 96 and 144 dpi.
TEST_F(FrameParametresClientCas, LaFenetreALaHauteurDeLaConfigurationMontree) {
  // The density is set before the window is created, and each density gets a window of its own.
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    Ouvrir(Standard());
    // 12 pixels at 96 dpi, so 18 at 144: the largest gap allowed under the last field and under
    // the buttons.
    const int32_t marge = dpi * 12 / 96;
    struct TCas {
      TQLRadioButton* Radio;
      // The lowest field of the configuration that Radio shows; its parent is the grid that must
      // be visible.
      TControl* Dernier;
    };
    // The standard configuration comes twice, before and after the custom one, so the box has to
    // adapt in both directions and not just on the first change.
    for (const TCas& c : {TCas{FFenetre->RbConfigStd(), FFenetre->EditUrlValidServeurCas()},
                          TCas{FFenetre->RbConfigPerso(), FFenetre->EditUrlValidationCasComplet()},
                          TCas{FFenetre->RbConfigStd(), FFenetre->EditUrlValidServeurCas()}}) {
      SCOPED_TRACE(ChaineVersUtf8(c.Dernier->Name()));
      c.Radio->SetChecked(true);
      const TControl* grille = c.Dernier->Parent();
      ASSERT_TRUE(grille->Visible());
      const TControl* groupe = FFenetre->GrpURLCas();
      // Top is relative to the parent, so the field's offset in its grid is added to the grid's
      // own before the comparison with the group's height.
      const int32_t bas = grille->Top() + c.Dernier->Top() + c.Dernier->Height();
      // The two bounds work together: this one catches a field cut off by the box, the next one a
      // box left too high.
      EXPECT_LE(bas, groupe->Height());
      EXPECT_LE(groupe->Height() - bas, marge) << "an empty band under the last field";
      const int32_t basGroupe = groupe->Top() + groupe->Height();
      EXPECT_GE(FFenetre->EditUrlService()->Top(), basGroupe);
      // The gap leaves room for 40 pixels at 96 dpi and 60 at 144.
      EXPECT_LE(FFenetre->EditUrlService()->Top() - basGroupe, dpi * 40 / 96);
      for (const TControl* b : {static_cast<TControl*>(FFenetre->BtnOK()), static_cast<TControl*>(FFenetre->BtnCancel())}) {
        // The buttons stay strictly below the last radio button and inside the client area, with
        // no more than the margin under them.
        EXPECT_GT(b->Top(), FFenetre->RbPasDeReponse()->Top() + FFenetre->RbPasDeReponse()->Height());
        EXPECT_LE(b->Top() + b->Height(), FFenetre->ClientHeight());
        EXPECT_LE(FFenetre->ClientHeight() - (b->Top() + b->Height()), marge);
      }
    }
    // Ouvrir overwrites the pointer, so the window is freed here; the null also tells TearDown
    // that nothing is left after the last pass.
    FFenetre->Free();
    FFenetre = nullptr;
  }
  FixerDPI(96);
}

// One window serves every row, so the rows share its state: the http server address of the first
// row stays in its edit to the end, and the final check depends on it.
TEST_F(FrameParametresClientCas, AdressesRefuseesEnSortie) {
  Ouvrir(Standard());
  struct TCas {
    TQLEdit* Edit;
    // Not a pointer to member: g++'s UBSan takes the function's address for
    // the object in such a call and reports a fault that is not there.
    std::function<bool()> Sortie;
    const char16_t* Saisie;
    const char16_t* Message;  // nullptr: accepted
    // The edit's text after it is left. A refused address stays as typed so that it can be
    // corrected, while an emptied path gets its default back.
    const char16_t* Garde;
    const char16_t* Champ;    // the refusal's title
  };
  const TCas cas[] = {
      {FFenetre->EditUrlServeurCas(), [this] { return FFenetre->SortieUrlServeurCas(); }, u"http://cas.exemple.fr/cas",
       u"L'URL doit commencer par https://", u"http://cas.exemple.fr/cas", u"L'URL du serveur CAS n'est pas valide"},
      {FFenetre->EditUrlLoginCas(), [this] { return FFenetre->SortieUrlLoginCas(); }, u"", nullptr, u"/login",
       nullptr},
      {FFenetre->EditUrlValidationCas(), [this] { return FFenetre->SortieUrlValidationCas(); }, u"/serviceValidate",
       u"Elle doit impérativement : \r\n - commencer par «\u00A0https://\u00A0»\r\n - se terminer par "
       u"«\u00A0/samlValidate\u00A0» ou «\u00A0/serviceValidate\u00A0» ou «\u00A0/proxyValidate\u00A0».",
       u"/serviceValidate", u"L'URL de validation n'est pas valide"},
      {FFenetre->EditUrlValidationCas(), [this] { return FFenetre->SortieUrlValidationCas(); }, u"", nullptr,
       u"/samlValidate", nullptr},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Saisie));
    // Emptied for each row, otherwise a refusal would still be counted in the following rows.
    Messages().Vus.clear();
    c.Edit->SetText(c.Saisie);
    // The exit check returns true exactly when the row expects no message.
    EXPECT_EQ(c.Sortie(), c.Message == nullptr);
    EXPECT_EQ(c.Edit->Text(), c.Garde);
    if (c.Message) {
      // Stops the test here if there is no message, because the next lines read the first element.
      ASSERT_EQ(Messages().Vus.size(), 1u);
      EXPECT_EQ(Messages().Vus[0].Texte, c.Message);
      EXPECT_EQ(Messages().Vus[0].Titre, c.Champ);
    } else {
      EXPECT_TRUE(Messages().Vus.empty());
    }
  }
  // "Valider" checks again what was not left: the server's address.
  EXPECT_FALSE(FFenetre->PeutValider());
}

// "Valider" refused: the message names the field and the focus goes to it;
// the addresses of the configuration not chosen are hidden and not checked.
TEST_F(FrameParametresClientCas, ValiderRefuseNommeLeChampEtLeFocalise) {
  struct TCas {
    const char* Nom;
    bool Standard;
    const char16_t* Serveur;
    const char16_t* Validation;
    const char16_t* Service;
    // A member function and not a control: each row opens its own window, so a control taken
    // beforehand would belong to none of them.
    TQLEdit* (TFrameParametresClientCasVN::*Edit)() const;  // nullptr: accepted
    const char16_t* Champ;
  };
  const TCas cas[] = {
      {"racine en http", true, u"http://cas.exemple.fr/cas", u"/samlValidate", u"https://varnelle.exemple.fr/vn",
       &TFrameParametresClientCasVN::EditUrlServeurCas, u"L'URL du serveur CAS n'est pas valide"},
      {"validation sans https", false, u"https://cas.exemple.fr/cas", u"cas.exemple.fr/serviceValidate",
       u"https://varnelle.exemple.fr/vn", &TFrameParametresClientCasVN::EditUrlValidationCas,
       u"L'URL de validation n'est pas valide"},
      {"racine cachée ignorée", false, u"ftp://cas.exemple.fr/cas", u"/samlValidate",
       u"https://varnelle.exemple.fr/vn", nullptr, nullptr},
      {"service en http", true, u"https://cas.exemple.fr/cas", u"/samlValidate", u"http://varnelle.exemple.fr/vn",
       &TFrameParametresClientCasVN::EditUrlService, u"L'URL de Varnelle pour le serveur CAS n'est pas valide"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new window for each row, so an address refused in one row cannot cause the refusal in the
    // next.
    Ouvrir(Standard());
    (c.Standard ? FFenetre->RbConfigStd() : FFenetre->RbConfigPerso())->SetChecked(true);
    // The texts are set without calling the exit checks, so PeutValider is the first to judge
    // them.
    FFenetre->EditUrlServeurCas()->SetText(c.Serveur);
    FFenetre->EditUrlValidationCas()->SetText(c.Validation);
    FFenetre->EditUrlService()->SetText(c.Service);
    // The focus starts on a field that no row refuses; finding it on the refused field then proves
    // that PeutValider moved it.
    FFenetre->EditNomDelegation()->SetFocus();
    Messages().Vus.clear();
    EXPECT_EQ(FFenetre->PeutValider(), c.Edit == nullptr);
    if (c.Edit) {
      ASSERT_EQ(Messages().Vus.size(), 1u);
      EXPECT_EQ(Messages().Vus[0].Titre, c.Champ);
      // The row's member function is called on the window of this pass, which gives the control
      // that must now have the focus.
      EXPECT_EQ(FFenetre->ActiveControl(), (FFenetre->*c.Edit)());
    } else {
      EXPECT_TRUE(Messages().Vus.empty());
    }
    FFenetre->Free();
    FFenetre = nullptr;
  }
}

TEST_F(FrameParametresClientCas, ValiderEnregistreLeJeuCorrige) {
  Ouvrir(Standard());
  FFenetre->EditNomDelegation()->SetText(u"ENT académique");
  FFenetre->EditUrlServeurCas()->SetText(u"https://cas2.exemple.fr/cas/");
  FFenetre->EditUrlService()->SetText(u"https://varnelle.exemple.fr/vn2");
  // Enregistrer is called only after PeutValider has accepted the values, the order that "Valider"
  // follows.
  ASSERT_TRUE(FFenetre->PeutValider());
  FFenetre->Enregistrer();
  EXPECT_EQ(FFournisseur->GetNom(), u"ENT académique");
  EXPECT_EQ(FFournisseur->GetUrlDeService(), u"https://varnelle.exemple.fr/vn2");
  const TypeParamAuthCas p = FFournisseur->GetParamAuthCas();
  EXPECT_EQ(p.UrlServeurCas, u"https://cas2.exemple.fr/cas");
  // The record had no paths of its own: the defaults shown in the window are stored explicitly.
  EXPECT_EQ(p.UrlLoginCas, u"/login");
  EXPECT_EQ(p.UrlValidationCas, u"/samlValidate");
  // Standard() has both moments false; what is stored is the case the window checked in their
  // place.
  EXPECT_TRUE(p.DirectToutLeTemps);
  EXPECT_EQ(p.AdresseEMail, u"gardee@exemple.fr");
  // A service URL in plain http keeps the window open.
  FFenetre->EditUrlService()->SetText(u"http://varnelle.exemple.fr/vn");
  EXPECT_FALSE(FFenetre->PeutValider());
}

// A certificate without its key fails every TLS test: after the service URL
// changed, "no" restores the URL and keeps the window open, "yes" drops it.
TEST_F(FrameParametresClientCas, CertificatQuiNeConvientPlus) {
  // Declared before the authority that writes into it, so the folder is destroyed after it.
  QuorlinTest::Pairs::TDossier pki("delegation-cas-certificat");
  QuorlinTest::Pairs::TAutoriteEssai autorite(pki.Chemin());
  autorite.Signer("serveur", "localhost");
  const std::string pem = QuorlinTest::Pairs::Lire(pki.Chemin() / "serveur.pem");
  // Only the bytes of serveur.pem are given, so the certificate arrives without its key.
  TRef<ICertificat> certificat = CertificatDepuisOctets(TBytes(pem.begin(), pem.end()));
  Ouvrir(Standard(), false, certificat.Get());
  TRef<IFrameASParametresDelegation> f =
      Supports<IFrameASParametresDelegation>(static_cast<IFrameASParametresDelegation*>(FFenetre));
  // The window starts with the certificate passed to Ouvrir; this is the state that "no" must
  // preserve and "yes" must end.
  EXPECT_FALSE(f->EstSansCertificat());
  const String question = u"L'url de service a été modifiée. Le certificat actuellement sélectionné ne pourra pas "
                          u"être utilisé.\r\n\r\nSouhaitez-vous continuer ?";
  FFenetre->EditUrlService()->SetText(u"https://autre.exemple.fr/vn");
  // The answer is set up before PeutValider, which asks its question during the call.
  Messages().Reponses = {KReponseNon};
  EXPECT_FALSE(FFenetre->PeutValider());
  ASSERT_EQ(Messages().Textes(), std::vector<String>{question});
  // "No" cancels the change itself: the edit returns to the provider's URL, not to an empty text.
  EXPECT_EQ(FFenetre->EditUrlService()->Text(), u"https://varnelle.exemple.fr/vn");
  EXPECT_FALSE(f->EstSansCertificat());
  Messages().Vus.clear();
  // Typed again because the refusal above put the old URL back; without a changed URL the question
  // would have no cause.
  FFenetre->EditUrlService()->SetText(u"https://autre.exemple.fr/vn");
  Messages().Reponses = {KReponseOui};
  EXPECT_TRUE(FFenetre->PeutValider());
  EXPECT_EQ(Messages().Textes(), std::vector<String>{question});
  EXPECT_TRUE(f->EstSansCertificat());
}

// The links shown follow each address as it is typed, before any check
// (nothing refused yet), the service URL typed included; the
// identification dialog validated leaves the service URL typed as it is.
TEST_F(FrameParametresClientCas, LesLiensSuiventLaSaisie) {
  // The rows below run in order on this one window and build on each other: the third link still
  // has the cas2 server typed in the second row, and the last two carry the vn2 service typed in
  // the third.
  Ouvrir(Standard());
  struct TCas {
    std::function<void()> Saisir;
    TQLEdit* Lien;
    const char16_t* Attendu;
  };
  // A login link passes the service as "service", a validation link as "TARGET". In the last row
  // the typed ending is replaced: /p3/serviceValidate is shown as /p3/samlValidate. The first row
  // has no scheme, and its link is built all the same.
  const TCas cas[] = {
      {[this] { FFenetre->EditUrlServeurCas()->SetText(u"cas.exemple.fr"); }, FFenetre->EditUrlAuthServeurCas(),
       u"cas.exemple.fr/login?service=https:%2F%2Fvarnelle.exemple.fr%2Fvn%2F"},
      {[this] { FFenetre->EditUrlServeurCas()->SetText(u"https://cas2.exemple.fr/cas"); },
       FFenetre->EditUrlValidServeurCas(),
       u"https://cas2.exemple.fr/cas/samlValidate?TARGET=https:%2F%2Fvarnelle.exemple.fr%2Fvn%2F"},
      {[this] { FFenetre->EditUrlService()->SetText(u"https://vn2.exemple.fr/vn"); },
       FFenetre->EditUrlAuthServeurCas(), u"https://cas2.exemple.fr/cas/login?service=https:%2F%2Fvn2.exemple.fr%2Fvn%2F"},
      {[this] {
         // The configuration changes first, so the address is typed while the custom grid, which
         // holds the complete links, is shown.
         FFenetre->RbConfigPerso()->SetChecked(true);
         FFenetre->EditUrlLoginCas()->SetText(u"https://sso.exemple.fr/login");
       },
       FFenetre->EditUrlLoginCasComplet(), u"https://sso.exemple.fr/login?service=https:%2F%2Fvn2.exemple.fr%2Fvn%2F"},
      {[this] { FFenetre->EditUrlValidationCas()->SetText(u"https://sso.exemple.fr/p3/serviceValidate"); },
       FFenetre->EditUrlValidationCasComplet(),
       u"https://sso.exemple.fr/p3/samlValidate?TARGET=https:%2F%2Fvn2.exemple.fr%2Fvn%2F"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Attendu));
    c.Saisir();
    EXPECT_EQ(c.Lien->Text(), c.Attendu);
  }
  EXPECT_TRUE(Messages().Vus.empty());
  // Prepared before the dialog opens, since the dialog has to be answered while the next call is
  // running.
  QuorlinTest::RepondreFiche<TFicheAS_ConfigClientCas>(nullptr, mrOk);
  FFenetre->OuvrirParametresIdentification();
  EXPECT_EQ(FFenetre->EditUrlService()->Text(), u"https://vn2.exemple.fr/vn");
  EXPECT_EQ(FFenetre->EditUrlLoginCasComplet()->Text(),
            u"https://sso.exemple.fr/login?service=https:%2F%2Fvn2.exemple.fr%2Fvn%2F");
}

TEST_F(FrameParametresClientCas, LectureSeule) {
  Ouvrir(Standard(), true);
  // The list's type is written out because its elements are pointers to different control classes.
  for (TControl* c : std::initializer_list<TControl*>{FFenetre->EditNomDelegation(), FFenetre->EditUrlServeurCas(),
                                                      FFenetre->EditUrlService(), FFenetre->RbConfigStd(),
                                                      FFenetre->ChkLoginDirect(), FFenetre->RbToutLeTemps(),
                                                      FFenetre->RbPasDeReponse(), FFenetre->BtnOK()})
    EXPECT_FALSE(c->Enabled()) << U8(c->Name());
  // The identification settings can still be opened for consultation.
  EXPECT_TRUE(FFenetre->BtnParametresIdentification()->Enabled());
  // The values are valid as loaded, so the refusal comes from the read-only state alone.
  EXPECT_FALSE(FFenetre->PeutValider());
}

} // namespace
