// The publication settings of a data server against the real controller:
// the frame reads the console's copy of the user base, each edit goes to
// the controller's data-server service and comes back through the copy;
// showing servers sends nothing; each port says what it is for.
#include "console/settings/ContenuAffAdresseIP.h"
#include "console/settings/FrameParametresPublicationServeurDonnees.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/tests/CompteurCommandesEssai.h"
#include "console/settings/tests/EssaiEntiteControleur.h"

#include "database/commands/LectureEcritureCommandesModifications.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <gtest/gtest.h>

namespace QuorlinTest::FrameServeurDonneesTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::EntiteControleurEssai;

class FrameServeurDonnees : public TEssaiEntiteControleur {
protected:
  TFrameParametresPublicationServeurDonnees* Cadre(IAccesseurBaseUTI* ABase) {
    TQLSkinForm* forme = Forme(580, 450);
    auto* cadre = Nouveau<TFrameParametresPublicationServeurDonnees>(forme, ABase);
    cadre->SetParent(forme);
    forme->Show();
    return cadre;
  }
};

TEST_F(FrameServeurDonnees, LesModificationsVontAuControleurEtSeRelisentDeLaCopie) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteConnectee(controleur);
  ASSERT_TRUE(entite);
  std::vector<String>& messages = Messages;
  auto* session = static_cast<IAccesseurBaseUTI*>(entite->GestionASBaseUTI());
  TBaseXiUTI* copie = session->GetBaseUTI();
  ASSERT_TRUE(copie);
  TRef<IServiceServeurDonnees> service = copie->GetServiceServeurDonnees();
  // One server without an address, one with two, listening on the second.
  uint32_t seul = 0, double_ = 0;
  service->Creer(u"POSTE-UN", false, seul);
  service->Creer(u"POSTE-DEUX", false, double_);
  service->ModifierNomPublie(double_, u"Base deux");
  service->ModifierAdressesIpLocales(double_, {u"192.168.1.10", u"192.168.1.20"});
  service->ModifierAdresseIpEcoute(double_, u"192.168.1.20");
  service->ModifierNomMachineLocale(double_, u"poste-deux");
  service->ModifierPortTcpEcoute(double_, 8090);
  service->ModifierAdressePublique(double_, u"ruvuvere.exemple.fr");
  service->ModifierPortTcpPublic(double_, 443);
  auto lire = [&](uint32_t N) {
    TypeServeurDonnees s;
    copie->ServeurDonnees()->Lire(N, s);
    return s;
  };
  ASSERT_TRUE(FConsole->Attendre([&] { return lire(double_).ParametresPublication.PortTcpPublic == 443; }));
  const TypeServeurDonnees seulAvant = lire(seul), doubleAvant = lire(double_);

  // Shown, and moved between: nothing sent, the records unchanged.
  TRef<TCompteurCommandes> compteur(Nouveau<TCompteurCommandes>());
  TRef<IInvocateurMultiple<IAbonneExecutionCommandesSurClient>> invocateur =
      copie->GestInvocateursCS()->GetInvocateur<IAbonneExecutionCommandesSurClient>();
  invocateur->Abonner(compteur.Get(), false);
  TFrameParametresPublicationServeurDonnees* cadre = Cadre(session);
  cadre->Afficher(double_, TypeEtatServeur::ES_Arrete);
  EXPECT_TRUE(cadre->RBPlusieursCartesReseau->Checked());
  EXPECT_TRUE(cadre->RBPlusieursCartesReseau->Visible());
  EXPECT_TRUE(cadre->PanelUneCarteReseau->Visible());
  EXPECT_EQ(cadre->RBPlusieursCartesReseau->Caption(), u"Plusieurs cartes réseau sur le poste abritant «\u00A0POSTE-DEUX\u00A0»");
  EXPECT_EQ(cadre->ContenuAdresses()->Adresses(), (std::vector<String>{u"192.168.1.10", u"192.168.1.20"}));
  EXPECT_TRUE(cadre->ListeAdresses()->Enabled());
  EXPECT_EQ(cadre->CBPCRUniquementAdresse->Items(), (std::vector<String>{u"192.168.1.10", u"192.168.1.20"}));
  EXPECT_EQ(cadre->CBPCRUniquementAdresse->ItemIndex(), 1);
  EXPECT_TRUE(cadre->RBPCRUniquementAdresse->Checked());
  EXPECT_TRUE(cadre->CBPCRUniquementAdresse->Enabled());
  EXPECT_EQ(cadre->EditPCRNom->Caption(), u"poste-deux");
  EXPECT_EQ(cadre->EditPCRPortEcoute->Caption(), u"8090");
  EXPECT_EQ(cadre->Edit1CRAdresseIP->Caption(), u"");
  EXPECT_FALSE(cadre->Edit1CRAdresseIP->Enabled());
  EXPECT_EQ(cadre->EditNomPublication->Caption(), u"Base deux");
  EXPECT_FALSE(cadre->ImageExplication->Visible());
  // However wide the window, the fields keep their designed widths (the
  // several cards' name as wide as the one card's); narrow, the name's
  // field shrinks within its panel rather than past its edge.
  for (const int32_t largeur : {1600, 420, 580}) {
    SCOPED_TRACE(largeur);
    cadre->Parent()->SetWidth(largeur);
    cadre->SetWidth(cadre->Parent()->ClientWidth());
    EXPECT_LE(cadre->EditPCRNom->Width(), cadre->Edit1CRNom->Width());
    EXPECT_LE(cadre->EditPCRNom->Left() + cadre->EditPCRNom->Width(), cadre->PanelPCRParametres->ClientWidth());
  }
  EXPECT_EQ(cadre->EditPCRNom->Width(), cadre->Edit1CRNom->Width());
  // Every port's caption and field say in their hint what the port is for,
  // naming the server: the three are all captioned "Port d'écoute :".
  {
    const String interne =
        u"Port TCP sur lequel «\u00A0POSTE-DEUX\u00A0» attend les connexions directes des postes du réseau interne";
    const String exterieur = u"Port TCP que les postes de l'extérieur joignent, avec l'adresse publique, pour se "
                             u"connecter à «\u00A0POSTE-DEUX\u00A0»";
    const std::pair<TControl*, String> ports[] = {
        {cadre->LabelPCRPortEcoute, interne},  {cadre->EditPCRPortEcoute, interne},
        {cadre->Label1CRPort, interne},        {cadre->Edit1CRPort, interne},
        {cadre->LabelPortTCPServeur, exterieur}, {cadre->EditTCPServeurExterne, exterieur},
    };
    for (const auto& [controle, bulle] : ports) {
      EXPECT_EQ(controle->Hint(), bulle) << U8(controle->Name());
      EXPECT_TRUE(controle->ShowHint()) << U8(controle->Name());
    }
  }
  {
    auto image = Capturer(FForme);
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FrameServeurDonnees.png"));
  }
  cadre->Afficher(seul, TypeEtatServeur::ES_Arrete);
  EXPECT_TRUE(cadre->RBUneCarteReseau->Checked());
  EXPECT_TRUE(cadre->Edit1CRAdresseIP->Enabled());
  EXPECT_FALSE(cadre->ListeAdresses()->Enabled());
  cadre->Afficher(double_, TypeEtatServeur::ES_Lance);
  cadre->Afficher(seul, TypeEtatServeur::ES_EnService);
  cadre->Afficher(double_, TypeEtatServeur::ES_Arrete);
  EXPECT_EQ(lire(seul).ParametresPublication.AdressesIPLocale, seulAvant.ParametresPublication.AdressesIPLocale);
  EXPECT_EQ(lire(double_).ParametresPublication.AdresseIPEcoute, doubleAvant.ParametresPublication.AdresseIPEcoute);
  EXPECT_EQ(lire(double_).NomPublie, doubleAvant.NomPublie);
  EXPECT_TRUE(messages.empty()) << U8(messages.front());
  // The same count would see a change: one that goes through is counted.
  EXPECT_EQ(compteur->Flux, 0);
  service->ModifierPortTcpPublic(seul, 1443);
  EXPECT_TRUE(FConsole->Attendre([&] { return compteur->Flux > 0; }));
  invocateur->Desabonner(compteur.Get());

  // Used: the host and the address are locked, the rest stays editable;
  // the labels stand for the buttons and only the matching panel shows.
  cadre->Afficher(double_, TypeEtatServeur::ES_Lance);
  EXPECT_TRUE(cadre->LabelPlusieursCartesReseau->Visible());
  EXPECT_FALSE(cadre->RBPlusieursCartesReseau->Visible());
  EXPECT_FALSE(cadre->PanelUneCarteReseau->Visible());
  EXPECT_TRUE(cadre->ImageExplication->Visible());
  EXPECT_EQ(cadre->ImageExplication->Hint(), u"Ce serveur est utilisé, l'adresse IP et le nom ne sont plus modifiables.");
  EXPECT_FALSE(Saisir([&] { cadre->EditPCRNom->Click(); }, u"autre-poste"));
  EXPECT_EQ(lire(double_).ParametresPublication.NomMachineLocal, u"poste-deux");
  EXPECT_TRUE(Saisir([&] { cadre->EditPCRPortEcoute->Click(); }, u"8091"));
  EXPECT_EQ(lire(double_).ParametresPublication.PortTcpEcoute, 8091);
  EXPECT_EQ(cadre->EditPCRPortEcoute->Caption(), u"8091");
  // In service: nothing.
  cadre->Afficher(double_, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(cadre->ImageExplication->Hint(), u"Ce serveur est en service, il n'est plus modifiable.");
  EXPECT_FALSE(Saisir([&] { cadre->EditNomPublication->Click(); }, u"Autre"));
  EXPECT_FALSE(Saisir([&] { cadre->EditTCPServeurExterne->Click(); }, u"444"));
  EXPECT_FALSE(cadre->RBPCRToutesLesAdresses->Enabled());

  // The edits of a stopped server, each read back.
  cadre->Afficher(seul, TypeEtatServeur::ES_Arrete);
  struct TCas {
    const char* Nom;
    TQLPanelEdit* Champ;
    String Tape;
    std::vector<String> Messages;
    std::function<String()> Lu;
    String Attendu;  // in the copy and shown
  };
  auto nomPublie = [&] { return lire(seul).NomPublie; };
  auto adresse = [&] {
    const std::vector<String> a = lire(seul).ParametresPublication.AdressesIPLocale;
    return a.empty() ? String() : a.front();
  };
  auto hote = [&] { return lire(seul).ParametresPublication.NomMachineLocal; };
  auto publique = [&] { return lire(seul).ParametresPublication.AdressePublique; };
  const TCas cas[] = {
      {"nom publié", cadre->EditNomPublication, u"  Base un ", {}, nomPublie, u"Base un"},
      {"nom publié d'espaces", cadre->EditNomPublication, u"   ", {u"Le nom de publication doit être renseigné"},
       nomPublie, u"Base un"},
      {"adresse avec espaces", cadre->Edit1CRAdresseIP, u" 10.1. 2.3", {}, adresse, u"10.1.2.3"},
      {"nom d'hôte pour adresse", cadre->Edit1CRAdresseIP, u"poste", {u"Cette adresse IP n'est pas valide !"}, adresse,
       u"10.1.2.3"},
      {"hôte", cadre->Edit1CRNom, u"poste-un", {}, hote, u"poste-un"},
      {"adresse publique IP", cadre->EditURLServeurExterne, u"82. 1.2.3", {}, publique, u"82.1.2.3"},
  };
  for (const TCas& c : cas) {
    messages.clear();
    TQLPanelEdit* champ = c.Champ;
    EXPECT_TRUE(Saisir([&] { champ->Click(); }, c.Tape)) << c.Nom;
    EXPECT_EQ(messages, c.Messages) << c.Nom;
    EXPECT_EQ(c.Lu(), c.Attendu) << c.Nom;
    EXPECT_EQ(champ->Caption(), c.Attendu) << c.Nom;
  }
  // A listening port that is not one: the entry does not open.
  cadre->Edit1CRPort->SetCaption(u"");
  EXPECT_THROW(cadre->EditTCPServeurInterneClick(cadre->Edit1CRPort), Exception);

  // The address list of the server of two, typed in its cells: an address
  // added, one edited into another's value refused, the set sent sorted;
  // the listening address's combo follows.
  cadre->Afficher(double_, TypeEtatServeur::ES_Arrete);
  TListeSelec* liste = cadre->ListeAdresses();
  auto locales = [&] { return lire(double_).ParametresPublication.AdressesIPLocale; };
  messages.clear();
  EXPECT_TRUE(Saisir([&] { liste->ValiderCreation(0, liste->RectCelluleElement(-1, 0), true); }, u"192.168.1.5"));
  EXPECT_TRUE(messages.empty()) << U8(messages.front());
  EXPECT_EQ(locales(), (std::vector<String>{u"192.168.1.10", u"192.168.1.20", u"192.168.1.5"}));
  EXPECT_EQ(cadre->CBPCRUniquementAdresse->Items(), locales());
  EXPECT_TRUE(Saisir([&] { liste->ValiderCreation(0, liste->RectCelluleElement(-1, 0), true); }, u"192.168.1.20"));
  EXPECT_EQ(messages, std::vector<String>{u"L'adresse IP est déjà dans la liste"});
  messages.clear();
  int32_t element = 0;
  EXPECT_TRUE(Saisir([&] { liste->EditerCelluleElement(element, 0, liste->RectCelluleElement(0, 0), true); },
                     u"192.168.1.5"));
  EXPECT_EQ(messages, std::vector<String>{u"L'adresse IP est déjà dans la liste"});
  EXPECT_EQ(locales().size(), 3u);
  messages.clear();
  cadre->ContenuAdresses()->SupprimerElements(liste, {2});
  EXPECT_EQ(locales(), (std::vector<String>{u"192.168.1.10", u"192.168.1.20"}));
  EXPECT_TRUE(messages.empty()) << U8(messages.front());
  // Down to one address while listening on one: all addresses, said to
  // the controller once the list told its change.
  ASSERT_TRUE(cadre->RBPCRUniquementAdresse->Checked());
  cadre->ContenuAdresses()->SupprimerElements(liste, {1});
  cadre->SurModification(liste, 2, INT32_MIN);
  EXPECT_TRUE(cadre->RBPCRToutesLesAdresses->Checked());
  EXPECT_TRUE(FConsole->Attendre([&] { return lire(double_).ParametresPublication.AdresseIPEcoute.empty(); }));
  EXPECT_FALSE(cadre->RBPCRUniquementAdresse->Enabled());
  EXPECT_TRUE(cadre->ContenuAdresses()->Ajouter(u"192.168.1.30"));
  EXPECT_TRUE(messages.empty()) << U8(messages.front());

  // One card chosen on the server of two: the first address alone, on all
  // addresses.
  messages.clear();
  cadre->Afficher(double_, TypeEtatServeur::ES_Arrete);
  cadre->RBUneCarteReseau->SetChecked(true);
  EXPECT_TRUE(messages.empty()) << U8(messages.front());
  ASSERT_TRUE(FConsole->Attendre([&] { return lire(double_).ParametresPublication.AdressesIPLocale.size() == 1; }));
  EXPECT_EQ(lire(double_).ParametresPublication.AdressesIPLocale, std::vector<String>{u"192.168.1.10"});
  EXPECT_EQ(lire(double_).ParametresPublication.AdresseIPEcoute, u"");
  EXPECT_EQ(cadre->Edit1CRAdresseIP->Caption(), u"192.168.1.10");
  EXPECT_FALSE(cadre->ListeAdresses()->Enabled());
}

TEST_F(FrameServeurDonnees, SansCopieLeCadreDitDeSeConnecter) {
  TypeAdresseSocket adresse{};
  ASSERT_TRUE(TexteVersAdresseIP(u"127.0.0.1:1", adresse));
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(
      Nouveau<TFabriqueConnecteursClientsSockets>(adresse, u"127.0.0.1", nullptr));
  TGestionServeurAdministreRoduruzivaVN* entite = Entite(fabrique.Get());
  TFrameParametresPublicationServeurDonnees* cadre = Cadre(static_cast<IAccesseurBaseUTI*>(entite->GestionASBaseUTI()));
  cadre->Afficher(1, TypeEtatServeur::ES_Arrete);
  EXPECT_TRUE(cadre->PanelErreur->Visible());
  EXPECT_EQ(cadre->PanelErreur->Caption(), u"Vous devez être connecté au contrôleur pour accéder à ces informations.");
  EXPECT_FALSE(cadre->PanelReseauInterne->Visible());
  EXPECT_FALSE(cadre->PanelAccesExterieur->Visible());
  EXPECT_FALSE(cadre->PanelNomPublication->Visible());
  EXPECT_FALSE(cadre->ListeAdresses());
}

} // namespace QuorlinTest::FrameServeurDonneesTest
