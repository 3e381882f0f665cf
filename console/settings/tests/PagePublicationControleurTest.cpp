// The controller's publication page: made by the page table's factory,
// against the real controller over its local socket (every edit sent at
// once and read back from the controller, refused inputs sending nothing,
// the page locked once the controller is in service) and against a
// controller that cannot be reached (nobody logged in: read-only).  An
// empty list of the machine's addresses says why it is empty.  Ports
// the controller cannot listen on are its refusal, shown.
#include "console/settings/FrameParametresPublicationRoduruziva.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "console/settings/tests/EssaiEntiteControleur.h"

#include "communication/AnalysePort.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/ExceptionSysteme.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "console/core/ServiceQuorlinActualisation.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/rtl/ErreurSysteme.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/controls/QLCheckBoxGroupBox.h"
#include "ui/controls/QLSkinForm.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QuorlinTest::PagePublicationControleurTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::EntiteControleurEssai;

// The mirror's values set as a refresh would set them.
struct TAccesPublication : TGestionASPublicationServeur {
  static void Fixer(TGestionASPublicationServeur* APublication, bool AActif,
                    const TypeParametresPublicationControleur& AParametres) {
    (APublication->*(&TAccesPublication::Retenir))(AActif, AParametres);
  }
};

class PagePublicationControleur : public TEssaiEntiteControleur {
protected:
  // The page's frame as the page table makes it, on a shown form.
  TFrameParametresPublicationRoduruziva* Page(TGestionServeurAdministreRoduruzivaVN* AEntite) {
    TQLSkinForm* forme = Forme(640, 440);
    auto* page = dynamic_cast<TAffichageAS*>(AEntite->CollectionAffichage()->GetItemFromID(u"PARAMETRESCONNEXION"));
    if (!page || !page->Instanciateur) return nullptr;
    auto* cadre = dynamic_cast<TFrameParametresPublicationRoduruziva*>(page->Instanciateur->CreerFrame(forme));
    if (!cadre) return nullptr;
    cadre->SetParent(forme);
    forme->Show();
    return cadre;
  }
};

const String KCocherUDP = u"Pour modifier la valeur, veuillez cocher \"Connexion par recherche automatique du contrôleur\"";

TEST_F(PagePublicationControleur, LesModificationsVontAuControleurEtSeRelisent) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteConnectee(controleur);
  ASSERT_TRUE(entite);
  std::vector<String>& messages = Messages;
  ASSERT_EQ(entite->GetEtat(), ESA_Arrete);
  // What the controller holds, asked without the console's mirror.
  TRef<IServiceASPublicationServeur> service = entite->GetService<IServiceASPublicationServeur>();
  service->SetActiverUDP(false);
  TGestionASPublicationServeur* publication = entite->GestionASPublication();
  publication->Actualiser();
  const TypeParametresPublicationControleur depart = service->GetParametresPublication();

  // A super administrator, the controller out of service: no message, all
  // editable but the announcement's fields while it is off.
  TFrameParametresPublicationRoduruziva* cadre = Page(entite);
  ASSERT_TRUE(cadre);
  EXPECT_FALSE(cadre->LabelMessage->Visible());
  EXPECT_TRUE(cadre->GBConfigurationTCP->Enabled());
  EXPECT_TRUE(cadre->GBConfigurationUDP->Enabled());
  EXPECT_FALSE(cadre->GBConfigurationUDP->CBChecked());
  EXPECT_FALSE(cadre->PanelSaisiePortDEcouteUDP->Enabled());
  EXPECT_FALSE(cadre->EditAdresseMulticastIPV4->Enabled());
  EXPECT_EQ(cadre->PanelSaisiePortDEcouteUDP->Hint(), KCocherUDP);
  EXPECT_EQ(cadre->EditAdresseMulticastIPV4->Hint(), KCocherUDP);
  EXPECT_EQ(cadre->PanelSaisiePortDEcouteTCP->Caption(), PortEnTexte(depart.PortTCP));
  if (!depart.ListeAdressesEcoutes.empty()) EXPECT_EQ(cadre->ListAdressesIp->Items(), depart.ListeAdressesEcoutes);
  EXPECT_EQ(cadre->LabelPourInformations->Caption(),
            depart.ListeAdressesEcoutes.size() < 2 ? u"Adresse IP :" : u"Adresses IP :");

  // The machine's addresses as read, or, with none but its loopback, a line
  // that says so and a hint that tells what it means.
  {
    const String boucleSeule = u"La machine du contrôleur n'a pas d'adresse réseau hors de la boucle locale "
                               u"(127.0.0.1) : seuls les programmes de la même machine peuvent le joindre.";
    struct TCasAdresses {
      std::vector<String> Lues, Montrees;
      String Bulle;
    };
    const TCasAdresses casAdresses[] = {
        {{}, {u"Aucune adresse réseau"}, boucleSeule},
        {{u"192.168.10.20"}, {u"192.168.10.20"}, u""},
        {{u"192.168.10.20", u"fd00::20"}, {u"192.168.10.20", u"fd00::20"}, u""},
    };
    for (const TCasAdresses& c : casAdresses) {
      TypeParametresPublicationControleur p = depart;
      p.ListeAdressesEcoutes = c.Lues;
      TAccesPublication::Fixer(publication, false, p);
      cadre->Actualiser();
      EXPECT_EQ(cadre->ListAdressesIp->Items(), c.Montrees) << c.Lues.size();
      for (TControl* controle : {static_cast<TControl*>(cadre->ListAdressesIp),
                                 static_cast<TControl*>(cadre->LabelPourInformations)}) {
        EXPECT_EQ(controle->Hint(), c.Bulle) << c.Lues.size();
        EXPECT_EQ(controle->ShowHint(), !c.Bulle.empty()) << c.Lues.size();
      }
    }
    publication->Actualiser();
    cadre->Actualiser();
  }

  // The page's picture, on values that do not depend on the machine.
  {
    TypeParametresPublicationControleur fige;
    fige.ActiverUDP = true;
    fige.ListeAdressesEcoutes = {u"192.168.10.20", u"fd00::20"};
    fige.PortUDP = 7458;
    fige.AdresseGroupeMulticastIPV4 = u"239.192.000.048";
    fige.PortTCP = 7457;
    TAccesPublication::Fixer(publication, false, fige);
    cadre->Actualiser();
    EXPECT_EQ(cadre->LabelPourInformations->Caption(), u"Adresses IP :");
    EXPECT_EQ(cadre->PanelSaisiePortDEcouteUDP->Caption(), u"7458");
    auto image = Capturer(FForme);
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "PagePublicationControleur.png"));
    publication->Actualiser();
    cadre->Actualiser();
  }

  // The announcement switched on by its box: sent, read back, its fields
  // editable.
  cadre->GBConfigurationUDP->SetCBChecked(true);
  EXPECT_TRUE(service->GetParametresPublication().ActiverUDP);
  EXPECT_TRUE(cadre->PanelSaisiePortDEcouteUDP->Enabled());
  EXPECT_TRUE(cadre->EditAdresseMulticastIPV4->Enabled());
  EXPECT_EQ(cadre->PanelSaisiePortDEcouteUDP->Hint(), u"");
  ASSERT_TRUE(messages.empty()) << U8(messages.front());

  // Each entry, what it shows, and what the controller holds after it.
  const String portTCP = IntToStr(Pairs::PortLibre());
  const String portUDP = IntToStr(Pairs::PortLibre());
  struct TCas {
    const char* Nom;
    TQLPanelEdit* Champ;
    std::optional<String> Tape;
    std::vector<String> Messages;
    std::function<String(const TypeParametresPublicationControleur&)> Lu;
    String Attendu;  // read back from the controller and shown
  };
  auto tcp = [](const TypeParametresPublicationControleur& P) { return PortEnTexte(P.PortTCP); };
  auto udp = [](const TypeParametresPublicationControleur& P) { return PortEnTexte(P.PortUDP); };
  auto groupe = [](const TypeParametresPublicationControleur& P) { return P.AdresseGroupeMulticastIPV4; };
  const String groupeAvant = service->GetParametresPublication().AdresseGroupeMulticastIPV4;
  const String reserve =
      u"1000 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
      u"d'autres applications.";
  // The console warns of a reserved port and sends it; the controller keeps
  // it only when it may bind it (as root, or with the capability), which
  // this process, of the same account, tells.
  TypeAdresseSocket udp1000 = ChaineVersAdresseSocket(FamilleIPv4, u"0.0.0.0");
  SetPortIPv4(udp1000, 1000);
  const int32_t erreur1000 = EssayerLierAdresse(udp1000, true);
  // The system's reason goes on the sentence, in lower case.
  String raison1000 = TexteErreurSysteme(erreur1000);
  if (!raison1000.empty()) raison1000 = AnsiLowerCase(raison1000.substr(0, 1)) + raison1000.substr(1);
  const std::vector<String> messagesReserve =
      erreur1000 == 0 ? std::vector<String>{reserve}
                      : std::vector<String>{reserve, Format(Res(RS_EcouteImpossible_SDS),
                                                            {String(u"0.0.0.0"), 1000, raison1000})};
  const TCas cas[] = {
      {"TCP 0", cadre->PanelSaisiePortDEcouteTCP, u"0", {u"0 n'est pas un numéro de port valide."}, tcp,
       PortEnTexte(depart.PortTCP)},
      {"TCP vide", cadre->PanelSaisiePortDEcouteTCP, u"", {u"0 n'est pas un numéro de port valide."}, tcp,
       PortEnTexte(depart.PortTCP)},
      {"TCP 70000", cadre->PanelSaisiePortDEcouteTCP, u"70000", {u"70000 n'est pas un numéro de port valide."}, tcp,
       PortEnTexte(depart.PortTCP)},
      {"TCP annulé", cadre->PanelSaisiePortDEcouteTCP, std::nullopt, {}, tcp, PortEnTexte(depart.PortTCP)},
      {"TCP libre", cadre->PanelSaisiePortDEcouteTCP, portTCP, {}, tcp, portTCP},
      {"UDP réservé", cadre->PanelSaisiePortDEcouteUDP, u"1000", messagesReserve, udp,
       erreur1000 == 0 ? u"1000" : PortEnTexte(depart.PortUDP)},
      {"UDP libre", cadre->PanelSaisiePortDEcouteUDP, portUDP, {}, udp, portUDP},
      {"groupe invalide", cadre->EditAdresseMulticastIPV4, u"999.1.1.1", {u"Adresse de type IPV4 invalide : 999.1.1.1"},
       groupe, groupeAvant},
      {"groupe", cadre->EditAdresseMulticastIPV4, u"239.192.0.49", {}, groupe, u"239.192.0.49"},
  };
  for (const TCas& c : cas) {
    messages.clear();
    TQLPanelEdit* champ = c.Champ;
    Saisir([&] { champ->Click(); }, c.Tape);
    EXPECT_EQ(messages, c.Messages) << c.Nom;
    EXPECT_EQ(c.Lu(service->GetParametresPublication()), c.Attendu) << c.Nom;
    EXPECT_EQ(champ->Caption(), c.Attendu) << c.Nom;
    EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie()) << c.Nom;
  }

  // A port another program listens on: the controller's refusal is shown,
  // its setting stays.
  {
    const int tenu = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    TypeAdresseSocket partout = ChaineVersAdresseSocket(FamilleIPv4, u"0.0.0.0");
    ASSERT_EQ(::bind(tenu, reinterpret_cast<const sockaddr*>(&partout), sizeof(sockaddr_in)), 0);
    ASSERT_EQ(::listen(tenu, 1), 0);
    socklen_t longueur = sizeof(partout);
    ::getsockname(tenu, reinterpret_cast<sockaddr*>(&partout), &longueur);
    messages.clear();
    Saisir([&] { cadre->PanelSaisiePortDEcouteTCP->Click(); }, IntToStr(PortAdresseSocket(partout)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(U8(messages[0]).rfind("Le contrôleur ne peut pas écouter sur ", 0), 0u) << U8(messages[0]);
    EXPECT_EQ(tcp(service->GetParametresPublication()), portTCP);
    EXPECT_EQ(cadre->PanelSaisiePortDEcouteTCP->Caption(), portTCP);
    ::close(tenu);
  }

  // In service: the message shown, both groups locked, by the entity's
  // refresh of its pages.
  messages.clear();
  entite->ActionActivation()->Execute();
  ASSERT_TRUE(messages.empty()) << U8(messages.front()) << controleur.Sortie();
  ASSERT_TRUE(publication->Actif());
  entite->Actualisation()->Actualiser(false);
  EXPECT_TRUE(cadre->LabelMessage->Visible());
  EXPECT_EQ(cadre->LabelMessage->Caption(), u"Pour toute modification, le contrôleur doit être désactivé.");
  EXPECT_FALSE(cadre->GBConfigurationTCP->Enabled());
  EXPECT_FALSE(cadre->GBConfigurationUDP->Enabled());
  EXPECT_FALSE(cadre->PanelSaisiePortDEcouteUDP->Enabled());
  EXPECT_EQ(cadre->PanelSaisiePortDEcouteUDP->Hint(), u"");
}

TEST_F(PagePublicationControleur, SansSuperAdministrateurLaPageEstEnLectureSeule) {
  TypeAdresseSocket adresse{};
  ASSERT_TRUE(TexteVersAdresseIP(u"127.0.0.1:1", adresse));
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(
      Nouveau<TFabriqueConnecteursClientsSockets>(adresse, u"127.0.0.1", nullptr));
  TGestionServeurAdministreRoduruzivaVN* entite = Entite(fabrique.Get());
  TFrameParametresPublicationRoduruziva* cadre = Page(entite);
  ASSERT_TRUE(cadre);
  EXPECT_TRUE(cadre->LabelMessage->Visible());
  EXPECT_EQ(cadre->LabelMessage->Caption(), u"Seul un super-administrateur peut modifier ces paramètres.");
  EXPECT_EQ(cadre->LabelMessage->Font()->Color(), clRed);
  EXPECT_FALSE(cadre->GBConfigurationTCP->Enabled());
  EXPECT_FALSE(cadre->GBConfigurationUDP->Enabled());
  // Nothing read: the ports empty, the addresses said unread, the design's
  // group replaced.
  EXPECT_EQ(cadre->PanelSaisiePortDEcouteTCP->Caption(), u"");
  EXPECT_EQ(cadre->PanelSaisiePortDEcouteUDP->Caption(), u"");
  EXPECT_EQ(cadre->EditAdresseMulticastIPV4->Caption(), u"");
  EXPECT_EQ(cadre->LabelPourInformations->Caption(), u"Adresse IP :");
  EXPECT_EQ(cadre->ListAdressesIp->Items(), std::vector<String>{u"Non lues"});
  EXPECT_EQ(cadre->ListAdressesIp->Hint(), u"Les adresses du contrôleur se lisent une fois la console connectée à lui.");
  EXPECT_EQ(cadre->PanelSaisiePortDEcouteUDP->Hint(), u"");
  // The labels' column of the direct access fits the wider label.
  EXPECT_GE(cadre->PanelConfigurationTCPHautDroite->Left(),
            cadre->PanelConfigurationTCPHautGauche->Left() + cadre->LabelPourInformations->Left() +
                cadre->LabelPourInformations->Width());
  // Both groups at one left and one width, apart; their fields at one left
  // after the widest label of either.
  EXPECT_EQ(cadre->GBConfigurationUDP->Left(), cadre->GBConfigurationTCP->Left());
  EXPECT_EQ(cadre->GBConfigurationUDP->Width(), cadre->GBConfigurationTCP->Width());
  EXPECT_GT(cadre->GBConfigurationUDP->Top(), cadre->GBConfigurationTCP->Top() + cadre->GBConfigurationTCP->Height());
  const int32_t champTCP = cadre->PanelConfigurationTCPHautDroite->Left() + cadre->PanelSaisiePortDEcouteTCP->Left();
  EXPECT_EQ(cadre->PanelSaisiePortDEcouteUDP->Left(), champTCP);
  EXPECT_EQ(cadre->EditAdresseMulticastIPV4->Left(), champTCP);
  EXPECT_EQ(cadre->PanelConfigurationTCPHautDroite->Left() + cadre->ListAdressesIp->Left(), champTCP);
  for (TControl* libelle : {static_cast<TControl*>(cadre->LabelPortDEcouteUDP),
                            static_cast<TControl*>(cadre->LabelGroupeMulticastIPV4)})
    EXPECT_LT(libelle->Left() + libelle->Width(), champTCP) << U8(libelle->Name());
  // The page leaves the refresh service with its frame.
  FForme->Free();
  FForme = nullptr;
  entite->Actualisation()->Actualiser(false);
}

} // namespace QuorlinTest::PagePublicationControleurTest
