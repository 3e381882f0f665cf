// The publication settings of a secondary server against the real
// controller: the title by kind, the protocol that moves the standard
// ports, the root's characters, the public URL built when none is given,
// each edit read back from the console's copy; showing sends nothing.
#include "console/settings/ContenuAffAdresseIP.h"
#include "console/settings/FrameParametresPublicationServeurSecondaire.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/tests/EssaiEntiteControleur.h"

#include "communication/AnalysePort.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <gtest/gtest.h>

namespace QuorlinTest::FrameServeurSecondaireTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::EntiteControleurEssai;

// Checks the two free functions alone, with no console or controller running, so a failure here
// points at the rule itself and a failure only in the test below points at the frame.
TEST(PublicationServeurSecondaire, LeProtocoleDeplaceLesPortsStandardEtLaRacineFiltreSesCaracteres) {
  struct TCasPort {
    uint16_t Port;
    bool Chiffre;
    uint16_t Attendu;
  };
  // The last two cases hold the rule steady: 443 with encryption and 80 without are already right
  // and stay, so applying the same protocol twice changes nothing.
  for (const TCasPort& c : {TCasPort{80, true, 443}, TCasPort{443, false, 80}, TCasPort{8080, true, 8080},
                            TCasPort{8080, false, 8080}, TCasPort{443, true, 443}, TCasPort{80, false, 80}})
    EXPECT_EQ(PortSelonProtocole(c.Port, c.Chiffre), c.Attendu) << c.Port << " " << c.Chiffre;
  String garde;
  // The character is a copy that the filter takes by reference and sets to zero when it refuses
  // it. The space, é and # are dropped this way, while the backspace gets through with the allowed
  // characters.
  for (char16_t c : String(u"aZ09_-./ é#\b")) {
    FiltrerCaractereRacine(c);
    if (c) garde += c;
  }
  EXPECT_EQ(garde, u"aZ09_-./\b");
}

class FrameServeurSecondaire : public TEssaiEntiteControleur {};

// The steps share one HTTP server record and build on each other: the edits made in one block are
// the starting state of the next, so blocks can't be reordered freely.
TEST_F(FrameServeurSecondaire, LesModificationsVontAuControleurEtSeRelisentDeLaCopie) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteConnectee(controleur);
  ASSERT_TRUE(entite);
  // A reference, so messages that arrive later show through it and clear() empties the fixture's
  // own list.
  std::vector<String>& messages = Messages;
  auto* session = static_cast<IAccesseurBaseUTI*>(entite->GestionASBaseUTI());
  TBaseXiUTI* copie = session->GetBaseUTI();
  ASSERT_TRUE(copie);
  uint32_t donnees = 0;
  // The secondary servers below are created under this data server's number, so it has to exist
  // first.
  copie->GetServiceServeurDonnees()->Creer(u"POSTE-SECONDAIRE", false, donnees);
  TRef<IServiceServeurSecondaire> service = copie->GetServiceServeurSecondaire();
  using G = TypeGenreServeurSecondaire;
  struct TGenre {
    G Genre;
    const char16_t* Nom;
    const char16_t* Titre;
    uint32_t Numero = 0;
  };
  // The HTTP entry must stay first, since its number is taken from genres[0] below. It alone has
  // its own title; the other three kinds share one.
  TGenre genres[] = {{G::GSS_ServeurHttp, u"Http", u"Configuration du serveur HTTP"},
                     {G::GSS_ServeurServiceWeb, u"ServiceWeb", u"Configuration du Service Web"},
                     {G::GSS_Relais, u"Relais", u"Configuration du Service Web"},
                     {G::GSS_ClientEchangeData, u"Echange", u"Configuration du Service Web"}};
  // Taken by reference because Creer writes the new number into the entry; with a copy, the array
  // would keep 0 and Afficher would be given no real server.
  for (TGenre& g : genres) service->Creer(donnees, g.Genre, g.Nom, u"racine", g.Numero);
  const uint32_t http = genres[0].Numero;
  service->ModifierNomMachineLocaleDonnees(http, u"poste-http");
  service->ModifierPortTcpEcouteDonnees(http, 80);
  service->ModifierAdressesIpLocalesDonnees(http, {u"10.2.0.1"});
  // Sent last on purpose: the wait below watches for this address, and its arrival stands for that
  // of the edits sent before it.
  service->ModifierAdresseIpEcouteDonnees(http, u"10.2.0.1");
  auto lire = [&](uint32_t N) {
    TypeServeurSecondaire s;
    copie->ServeurSecondaire()->Lire(N, s);
    return s;
  };
  ASSERT_TRUE(FConsole->Attendre([&] { return lire(http).ParametresPublication.AdresseIPEcoute == u"10.2.0.1"; }));

  TQLSkinForm* forme = Forme(620, 440);
  auto* cadre = Nouveau<TFrameParametresPublicationServeurSecondaire>(forme, session);
  cadre->SetParent(forme);
  forme->Show();
  // One frame shows all the kinds in turn, so the title must be set again at each Afficher and not
  // only when the frame is built.
  for (const TGenre& g : genres) {
    cadre->Afficher(g.Numero, TypeEtatServeur::ES_Arrete);
    EXPECT_EQ(cadre->LabelTitreConfiguration->Caption(), g.Titre) << U8(g.Nom);
  }
  // One address: shown as all addresses, the record keeps its own.
  cadre->Afficher(http, TypeEtatServeur::ES_Arrete);
  EXPECT_TRUE(cadre->RBUneCarteReseau->Checked());
  EXPECT_TRUE(cadre->RBPCRToutesLesAdresses->Checked());
  EXPECT_EQ(cadre->Edit1CRAdresseIP->Caption(), u"10.2.0.1");
  EXPECT_EQ(cadre->Edit1CRNom->Caption(), u"poste-http");
  EXPECT_EQ(cadre->Edit1CRPrefixe->Caption(), u"racine");
  EXPECT_TRUE(cadre->RB1CRHTTP->Checked());
  EXPECT_EQ(lire(http).ParametresPublication.AdresseIPEcoute, u"10.2.0.1");
  // No public address of its own: the URL built from the host, the
  // protocol and the port.
  EXPECT_EQ(cadre->EditURLServeurExterne->Caption(), lire(http).ParametresPublication.GetAdressePublique());
  // The comparison above takes its expected text from the record itself, so this one checks
  // separately that the host really is in the URL.
  EXPECT_NE(cadre->EditURLServeurExterne->Caption().find(u"poste-http"), String::npos);
  EXPECT_TRUE(messages.empty()) << U8(messages.front());

  // The protocol: 80 moves to 443 with HTTPS, 443 back to 80 with HTTP, any
  // other port stays.
  struct TCasProtocole {
    uint16_t Port;
    bool Https;
    uint16_t Attendu;
  };
  for (const TCasProtocole& c : {TCasProtocole{80, true, 443}, TCasProtocole{443, false, 80},
                                 TCasProtocole{8080, true, 8080}, TCasProtocole{8080, false, 8080}}) {
    service->ModifierPortTcpEcouteDonnees(http, c.Port);
    // Starts from the opposite protocol so that checking the button is a real change: for 80 to
    // 443, the record is first set to unencrypted.
    service->ModifierChiffre(http, !c.Https);
    ASSERT_TRUE(FConsole->Attendre([&] { return lire(http).ParametresPublication.PortTcpEcoute == c.Port; }));
    cadre->Afficher(http, TypeEtatServeur::ES_Arrete);
    (c.Https ? cadre->RB1CRHTTPS : cadre->RB1CRHTTP)->SetChecked(true);
    // Read without waiting, unlike after the direct service calls: the frame's own edit must
    // already be in the copy when SetChecked returns.
    const TypeParametresPublication p = lire(http).ParametresPublication;
    EXPECT_EQ(p.PortTcpEcoute, c.Attendu) << c.Port;
    EXPECT_EQ(p.Chiffre, c.Https) << c.Port;
    EXPECT_EQ(cadre->Edit1CRPort->Caption(), PortEnTexte(c.Attendu)) << c.Port;
    EXPECT_EQ(cadre->EditURLServeurExterne->Caption(), p.GetAdressePublique()) << c.Port;
  }

  // The edits, each read back.
  struct TCas {
    const char* Nom;
    TQLPanelEdit* Champ;
    String Tape;
    std::vector<String> Messages;
    // A function and not a value, because the record must be read after the entry is typed, not
    // when the table is built.
    std::function<String()> Lu;
    String Attendu;
  };
  auto racine = [&] { return lire(http).ParametresPublication.Racine; };
  auto hote = [&] { return lire(http).ParametresPublication.NomMachineLocal; };
  auto adresse = [&] {
    // A server may have no local address, and front() on an empty list is undefined, hence the
    // empty text.
    const std::vector<String> a = lire(http).ParametresPublication.AdressesIPLocale;
    return a.empty() ? String() : a.front();
  };
  const TCas cas[] = {
      {"racine filtrée", cadre->Edit1CRPrefixe, u"mon site/é_2", {}, racine, u"monsite/_2"},
      {"hôte", cadre->Edit1CRNom, u"autre-poste", {}, hote, u"autre-poste"},
      {"adresse avec espaces", cadre->Edit1CRAdresseIP, u"10.2. 0.9", {}, adresse, u"10.2.0.9"},
      {"adresse invalide", cadre->Edit1CRAdresseIP, u"poste", {u"Cette adresse IP n'est pas valide !"}, adresse,
       u"10.2.0.9"},
  };
  for (const TCas& c : cas) {
    messages.clear();
    TQLPanelEdit* champ = c.Champ;
    // True even for the invalid address: it says the entry opened and took the text, while the
    // refusal shows in the messages.
    EXPECT_TRUE(Saisir([&] { champ->Click(); }, c.Tape)) << c.Nom;
    EXPECT_EQ(messages, c.Messages) << c.Nom;
    EXPECT_EQ(c.Lu(), c.Attendu) << c.Nom;
    EXPECT_EQ(champ->Caption(), c.Attendu) << c.Nom;
  }

  // Used: the host and the address are locked; in service, the port too.
  messages.clear();
  cadre->Afficher(http, TypeEtatServeur::ES_Lance);
  EXPECT_FALSE(Saisir([&] { cadre->Edit1CRNom->Click(); }, u"encore"));
  EXPECT_FALSE(Saisir([&] { cadre->Edit1CRAdresseIP->Click(); }, u"10.2.0.10"));
  EXPECT_TRUE(Saisir([&] { cadre->Edit1CRPort->Click(); }, u"8081"));
  EXPECT_EQ(lire(http).ParametresPublication.PortTcpEcoute, 8081);
  cadre->Afficher(http, TypeEtatServeur::ES_EnService);
  EXPECT_FALSE(Saisir([&] { cadre->Edit1CRPort->Click(); }, u"8082"));
  EXPECT_FALSE(cadre->RB1CRHTTPS->Enabled());
  // The list was cleared after the invalid address, so this shows that locked fields refuse entry
  // without any message.
  EXPECT_TRUE(messages.empty()) << U8(messages.front());
}

} // namespace QuorlinTest::FrameServeurSecondaireTest
