// The support mail window: at most two attachments offered as check boxes,
// an unavailable one sent unselected, the checks that keep the window open
// with their message, cancelling that sends nothing, and the window's
// picture.
#include "application/MessageSimple.h"
#include "common/foundation/RucheParametres.h"
#include "console/support/FicheCourrierAssistance.h"
#include "console/support/InfosQuorlin.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSpellRichEdit.h"
#include "ui/controls/QLTelephones.h"
#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FicheCourrierAssistanceTest {

namespace {

// Drives the support mail window without a user or a server. Fake attachments record whether the
// window left them selected, and a fake message handler records what would have been shown. The
// fixture registers that handler and the service settings, opens the window on a mail object,
// fills it in and asks whether it would close, which runs the checks. Tests then read the window,
// the mail, the attachments and the recorded messages. Settings, handler and the window's static
// hooks outlast a test, so each has to be put back.
class TPieceJointeEssai : public TImplemente<TObjetInterfacable, IPieceJointeCourrierAssistance> {
  QL_CLASSE(TPieceJointeEssai, TObjetInterfacable)
public:
  TPieceJointeEssai(const String& ALibelle, bool ADisponible) : FLibelle(ALibelle), FDisponible(ADisponible) {}
  bool GetJointe() override { return Jointe; }
  void SetJointe(bool A) override { Jointe = A; }
  bool EstDisponible() override { return FDisponible; }
  bool AvecCaseACocher() override { return true; }
  String GetLibelle() override { return FLibelle; }
  String GetNomFichier() override { return FLibelle + u".txt"; }
  bool EcrireDansFlux(TStream& AFlux) override {
    AFlux.WriteBuffer(TBytes{'x'});
    return true;
  }
  // Starts selected, so finding it false after sending shows that the window changed it.
  bool Jointe = true;

private:
  String FLibelle;
  bool FDisponible;
};

// Keeps each message as "text / details" and answers OK at once, so a failed check never waits for
// a click.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TMessagesEssai, TObjetInterfacable)
public:
  int32_t AfficherMessage(bool, const String& AMessage, const String& ADetails, uint8_t, uint16_t, void*, bool, bool,
                          uint8_t, uint8_t) override {
    Vus.push_back(AMessage + u" / " + ADetails);
    return KReponseOk;
  }
  int32_t AfficherMessageAvecDelai(const String&, const String&, int32_t, uint8_t, uint16_t, bool, uint8_t,
                                   uint8_t) override {
    return 0;
  }
  uint8_t GetNiveauGestion() override { return 1; }
  std::vector<String> Vus;
};

class FicheCourrierAssistance : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    TypeParametresServicesAssistance p;
    // The address is stored per product; the index must match the product of FInformation, since
    // the tests expect this address as the mail's contact.
    p.Editeur.AdresseMailSAV[static_cast<size_t>(TypeProduitQuorlin::PQL_VN)] = u"sav@quorlin.example";
    // Nothing in these tests listens at this address; the checks they make need no answer from it.
    p.Editeur.UrlAssistance = u"https://127.0.0.1:1/assistance/v1/";
    p.CleApiAssistance = u"CLE";
    DefinirParametresServicesAssistance(p);
    // From here on, messages raised by the window reach FMessages. TearDown must remove the entry,
    // because the dictionary is shared by the whole program while FPile belongs to this test.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, FPile.Get());
  }
  void TearDown() override {
    // The window goes first, while the mail it was given as a plain pointer still exists.
    if (FFiche) FFiche->Free();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    DefinirParametresServicesAssistance({});
    TEssaiIhm::TearDown();
  }
  // Replaces FCourrier and overwrites FFiche without freeing the window before it, so a test that
  // calls this twice must free the first window and reset FFiche itself.
  TFicheEnvoiCourrierAssistance* Ouvrir(const TypePiecesJointesCourrierAssistance& APieces) {
    FCourrier = std::make_unique<TCourrierAssistanceUtile>(FInformation.Get(), nullptr, nullptr, APieces);
    FCourrier->Init();
    FFiche = Nouveau<TFicheEnvoiCourrierAssistance>(nullptr);
    FFiche->Initialiser(FCourrier.get());
    FFiche->Show();
    return FFiche;
  }
  // "Envoyer": true when the window would close.
  bool Envoyer() {
    // The modal result is set before CloseQuery, which is called directly: the checks run as for a
    // click on the button, but the window stays open for the test to inspect.
    FFiche->SetModalResult(mrOk);
    return FFiche->CloseQuery();
  }
  // Puts valid values in the name, address, telephone and description. The ticket number is left
  // alone, so a test that changes it must clear it.
  void Remplir() {
    FFiche->EditNom->SetText(u"Jean Martin");
    FFiche->EditEmail->SetText(u"jean@exemple.fr");
    FFiche->PanelTelephone->SetNumero(TypeGenreTelephone::TGTFixe, u"0123456789");
    FFiche->MemoDescription->SetText(u"L'imprimante ne répond plus.");
  }

  TRef<IInformationApplication> FInformation{Nouveau<TInformationApplication>(
      u"Console Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
      TypeVersion{5, 1, 2, 3}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2)};
  TRef<TMessagesEssai> FMessages{Nouveau<TMessagesEssai>()};
  // Built from FMessages, so it must stay declared after it: members are initialised in the order
  // of declaration.
  TRef<IPileGestionMessageSimple> FPile{Nouveau<TPileGestionMessageSimple>(FMessages.Get())};
  std::unique_ptr<TCourrierAssistanceUtile> FCourrier;
  TFicheEnvoiCourrierAssistance* FFiche = nullptr;
};

} // namespace

TEST_F(FicheCourrierAssistance, DeuxPiecesJointesAuPlusEtLIndisponibleNonEnvoyee) {
  TRef<TPieceJointeEssai> journal(Nouveau<TPieceJointeEssai>(u"Journal", true));
  TRef<TPieceJointeEssai> capture(Nouveau<TPieceJointeEssai>(u"Capture", false));
  TRef<TPieceJointeEssai> troisieme(Nouveau<TPieceJointeEssai>(u"Troisième", true));
  Ouvrir({journal.Get(), capture.Get(), troisieme.Get()});
  ASSERT_TRUE(FFiche->PanelPiecesJointes->Visible());
  EXPECT_FALSE(FFiche->PanelFonctionDemande->Visible());
  EXPECT_EQ(FFiche->CBPiecesJointes[0]->Caption(), u"Journal");
  EXPECT_TRUE(FFiche->CBPiecesJointes[0]->Enabled());
  EXPECT_TRUE(FFiche->CBPiecesJointes[0]->GetChecked());
  EXPECT_EQ(FFiche->CBPiecesJointes[1]->Caption(), u"Capture");
  EXPECT_FALSE(FFiche->CBPiecesJointes[1]->Enabled());
  // Greyed but still checked: the selection turning false after sending therefore comes from the
  // attachment being unavailable, not from an empty box.
  EXPECT_TRUE(FFiche->CBPiecesJointes[1]->GetChecked());
  EXPECT_TRUE(FFiche->CBPiecesJointes[1]->Visible());
  Remplir();
  EXPECT_TRUE(Envoyer()) << (FMessages->Vus.empty() ? std::string() : U8(FMessages->Vus.back()));
  EXPECT_TRUE(journal->Jointe);
  EXPECT_FALSE(capture->Jointe);
  // The third one was never shown: its choice is left as it was.
  EXPECT_TRUE(troisieme->Jointe);
  EXPECT_EQ(FCourrier->NomExpediteur(), u"Jean Martin");
  EXPECT_EQ(FCourrier->Description(), std::vector<String>{u"L'imprimante ne répond plus."});
}

TEST_F(FicheCourrierAssistance, LesVerificationsGardentLaFenetreOuverte) {
  Ouvrir({});
  EXPECT_FALSE(FFiche->PanelPiecesJointes->Visible());
  // Each case spoils one field of a valid form and names the single message expected, in the "text
  // / details" form that TMessagesEssai records.
  struct Cas {
    std::function<void()> Preparer;
    String Message;
  } cas[] = {
      {[&] { FFiche->EditEmail->SetText(u"jean@exemple"); },
       u"Le format de votre adresse e-mail est incorrect. / Envoi impossible !"},
      {[&] { FFiche->EditNumTicket->SetText(u"123-|456"); },
       u"Le format du numéro de ticket est incorrect (exemple : 16335-A564 ou #12356 ou 12356). / Envoi impossible !"},
      {[&] { FFiche->MemoDescription->SetText(u""); },
       u"Un des champs obligatoires n'est pas rempli. / Envoi impossible !"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Message));
    Remplir();
    // Remplir does not touch this field. Without the reset, the bad ticket number of the second
    // case would still be there in the third, which is about the empty description.
    FFiche->EditNumTicket->SetText(u"");
    c.Preparer();
    FMessages->Vus.clear();
    EXPECT_FALSE(Envoyer());
    // Comparing the whole list also proves that one attempt raises one message, not several.
    EXPECT_EQ(FMessages->Vus, std::vector<String>{c.Message});
  }
}

TEST_F(FicheCourrierAssistance, AnnulerNEnvoieRien) {
  // The answer is set up before Lancer, which opens its own window and returns only once that
  // window is closed. FFiche stays null here, so TearDown has no window to free.
  RepondreFiche<TFicheEnvoiCourrierAssistance>(
      [](TFicheEnvoiCourrierAssistance* F) { F->EditNom->SetText(u"Jean"); }, mrCancel);
  EXPECT_FALSE(TFicheEnvoiCourrierAssistance::Lancer(FInformation.Get(), nullptr, nullptr, {}));
  EXPECT_TRUE(FMessages->Vus.empty());
}

TEST_F(FicheCourrierAssistance, DestinataireChangeSeulementAvecMajEtCtrl) {
  Ouvrir({});
  bool majEtCtrl = false;
  std::vector<std::pair<String, TModalResult>> saisies;
  std::vector<bool> fermetures;
  // Two static hooks stand in for the keyboard state and for showing the dialog. They capture
  // local variables by reference, so they must not remain in place after this test.
  TFicheEnvoiCourrierAssistance::MajEtCtrlEnfoncees = [&] { return majEtCtrl; };
  TFicheEnvoiCourrierAssistance::MontrerChangementAdresse = [&](TFicheChangementAdresseContact* D) {
    EXPECT_EQ(D->edtEmailContact->Text(), FCourrier->EmailContact());
    // Plays the entries in order until one closes the dialog, and reports success only if that one
    // was mrOk. If they run out first, the dialog counts as cancelled.
    for (const auto& [texte, resultat] : saisies) {
      D->edtEmailContact->SetText(texte);
      D->SetModalResult(resultat);
      const bool ferme = D->CloseQuery();
      fermetures.push_back(ferme);
      if (ferme) return resultat == mrOk;
    }
    return false;
  };
  FFiche->LabelAdresseDestinataire->DblClick();
  EXPECT_TRUE(fermetures.empty());
  majEtCtrl = true;
  // A malformed address keeps the dialog open; "Annuler" closes it anyway.
  saisies = {{u"pas une adresse", mrOk}, {u"encore faux", mrCancel}};
  FFiche->LabelAdresseDestinataire->DblClick();
  // The first entry is refused under mrOk, giving false; the second is just as malformed but
  // closes under mrCancel, giving true. The contact address then has to be unchanged.
  EXPECT_EQ(fermetures, (std::vector<bool>{false, true}));
  EXPECT_EQ(FCourrier->EmailContact(), u"sav@quorlin.example");
  saisies = {{u"autre@quorlin.example", mrOk}};
  FFiche->LabelAdresseDestinataire->DblClick();
  EXPECT_EQ(FCourrier->EmailContact(), u"autre@quorlin.example");
  EXPECT_EQ(FFiche->LabelAdresseDestinataire->Caption(), u"À autre@quorlin.example");
  // Puts the hooks back to no keyboard override and a real modal dialog. The checks above use
  // EXPECT, so a failed one still reaches these lines; an ASSERT would skip them.
  TFicheEnvoiCourrierAssistance::MajEtCtrlEnfoncees = nullptr;
  TFicheEnvoiCourrierAssistance::MontrerChangementAdresse = [](TFicheChangementAdresseContact* D) {
    return D->ShowModal() == mrOk;
  };
}

// The recipient's and the account's headings with their values, or nothing
// at all when there is no value (no "À" or "N° de compte" left alone).
TEST_F(FicheCourrierAssistance, UnEnTeteSansValeurNeResteDansLaFenetre) {
  // The last row holds only spaces, which must count as no value, just like the empty strings
  // before it.
  const struct {
    const char16_t* Adresse;
    const char16_t* Compte;
    const char16_t* Destinataire;
    const char16_t* Reference;
  } cas[] = {{u"sav@quorlin.example", u"123456", u"À sav@quorlin.example", u"N° de compte 123456"},
             {u"", u"", u"", u""},
             {u"  ", u" ", u"", u""}};
  for (const auto& c : cas) {
    Ouvrir({});
    FCourrier->SetEmailContact(c.Adresse);
    FCourrier->SetNumeroClient(c.Compte);
    // Ouvrir has already filled the labels from the mail's first values, so the window is
    // initialised again to show the ones just set.
    FFiche->Initialiser(FCourrier.get());
    EXPECT_EQ(FFiche->LabelAdresseDestinataire->Caption(), c.Destinataire) << U8(c.Adresse);
    EXPECT_EQ(FFiche->LabelReference->Caption(), c.Reference) << U8(c.Compte);
    FFiche->Free();
    // Cleared because the next Ouvrir overwrites the pointer, and after the last row TearDown
    // would otherwise free the same window twice.
    FFiche = nullptr;
  }
}

TEST_F(FicheCourrierAssistance, EcranFenetreCourrierAssistance) {
  TRef<TPieceJointeEssai> journal(Nouveau<TPieceJointeEssai>(u"Joindre le journal d'évènements", true));
  TRef<TPieceJointeEssai> capture(Nouveau<TPieceJointeEssai>(u"Joindre la capture d'écran", false));
  // Cleared before opening, so that the picture shows a box both greyed and unchecked beside a
  // normal checked one.
  capture->Jointe = false;
  Ouvrir({journal.Get(), capture.Get()});
  Remplir();
  FFiche->Repaint();
  const std::unique_ptr<TBitmap> image = Capturer(FFiche);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FicheCourrierAssistance.png"));
  // The window as it was drawn before its recipient's heading was spelt
  // « À » and the headings left alone went: refused, though the headings'
  // change alone is a few hundred pixels of a picture of 315,360.
  TBitmap ancienne;
  // Loading must succeed for the next check to mean anything: a picture that was never read would
  // tell nothing about the comparison's tolerance.
  ASSERT_TRUE(ancienne.LoadFromFile(
      Utf8VersChaine((DossierReferences().parent_path() / "anciennes" / "FicheCourrierAssistance.png").string())));
  // Expects a refusal, which guards the tolerance itself: if it were widened enough to accept this
  // older picture, the reference check above could miss a change of the same size. The count of
  // differing pixels is printed on failure.
  EXPECT_FALSE(ComparerImages(*image, ancienne).Tolere()) << ComparerImages(*image, ancienne).PixelsDifferents;
}

} // namespace FicheCourrierAssistanceTest
