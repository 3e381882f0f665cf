// The search dialogs on this machine's loopback: the requests in turn to the
// group and to the broadcast address on the window timers' clock, the rows
// of the controllers that answer (updated, expired, chosen by their
// compatibility), the settings edited and used by the next requests, and
// the connection dialog's search through the registered hook.
#include "console/core/FicheParametrageRechercheUDP.h"
#include "console/core/FicheRechercheServeurParUDP.h"
#include "console/core/FicheSaisieConnexionClient.h"
#include "console/core/PlacementFenetre.h"
#include "console/core/tests/PosteUdpEssai.h"

#include "application/BlocPublication.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/RucheParametres.h"
#include "communication/AnalysePort.h"
#include "communication/UtilitairesWinsock.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Bitmap.h"
#include "platform/rtl/Exception.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

namespace QuorlinTest::RechercheServeurParUdpTest {

using namespace Quorlin;

using PosteUdpEssai::TPosteUdp;

// A controller's answer: its host, TCP port, base and version numbers.
TBytes Reponse(const std::string& AHote, int APortTcp, const std::string& ABase, const std::string& AVersion,
               const std::string& AProduit = "PQL_VN") {
  std::string numeros;
  std::string texte;
  for (size_t debut = 0; debut <= AVersion.size();) {
    const size_t fin = std::min(AVersion.find('.', debut), AVersion.size());
    numeros += "<NumeroVersion>" + AVersion.substr(debut, fin - debut) + "</NumeroVersion>";
    debut = fin + 1;
  }
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><GenreProduit>" + AProduit +
      "</GenreProduit><GenreApplication>GAQ_Roduruziva</GenreApplication>" + numeros + "<StrVersion>VN " + AVersion +
      "</StrVersion><NomFichier>" + ABase + "</NomFichier><Host>" + AHote + "</Host><PortTcp>" +
      std::to_string(APortTcp) + "</PortTcp><IdentServeurDonnees>0</IdentServeurDonnees><IdentifiantBase/></Root>";
  return EncadrerBlocPublication(TBytes(document.begin(), document.end()));
}

TRef<IInformationApplication> Console() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Console", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion({1, 0, 5}),
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
}

TypeParametresRechercheUDP Parametres(const char16_t* AGroupe, uint16_t APort) {
  TypeParametresRechercheUDP p;
  p.Port = APort;
  EssayerChaineVersAdresseSocket(FamilleIPv4, AGroupe, p.AdresseMulticast);
  return p;
}

class RechercheServeurParUdp : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // A hive of the test's own for the session values.
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    InitialiserRegistre(u"AdminEssai", TypeVersion{2026, 0, 3, 1});
    // The broadcast request stays on this machine, apart from the group's.
    DefinirAdresseDiffusionRechercheUdp(u"127.0.0.2");
  }
  void TearDown() override {
    DefinirAdresseDiffusionRechercheUdp(u"");
    DefinirRechercheServeurUdp(nullptr);
    LibererRegistre();
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    TEssaiIhm::TearDown();
  }
  TFicheRechercheServeurParUDP* Ouvrir(uint16_t APort, bool AAvecNomBase = true) {
    auto* fiche = Nouveau<TFicheRechercheServeurParUDP>(nullptr);
    FInformation = Console();
    const TypeProduitsQuorlin produits{TypeProduitQuorlin::PQL_VN};
    const TypeGenresApplicationQuorlin genres{TypeGenreApplicationQuorlin::GAQ_Roduruziva};
    EXPECT_TRUE(fiche->Initialiser(Parametres(u"127.0.0.1", APort), Parametres(u"239.192.0.48", 55000),
                                   FInformation.Get(), AAvecNomBase, 3, produits, genres, u"", u"", u""));
    fiche->SetBounds(0, 0, 830, 325);
    fiche->Show();
    return fiche;
  }
  // Waits (2 s at most) for the datagrams sent, then lets the dialog read them.
  static void Recevoir(TFicheRechercheServeurParUDP* AFiche) {
    pollfd p{AFiche->Recherche()->Descripteur(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    AFiche->SurReception();
  }
  static std::vector<uint16_t> PortsTcp(const TFicheRechercheServeurParUDP* AFiche) {
    std::vector<uint16_t> r;
    for (const TypeAffichageServeurUDP& s : AFiche->ServeursAffiches()) r.push_back(s.PortTCP);
    return r;
  }
  TRef<IInformationApplication> FInformation;
  TMessagesInstalles FMessages;
};

TEST_F(RechercheServeurParUdp, AlternanceReponsesEtExpiration) {
  TPosteUdp groupe("127.0.0.1");
  TPosteUdp diffusion("127.0.0.2", groupe.Port);
  TFicheRechercheServeurParUDP* fiche = Ouvrir(groupe.Port);
  EXPECT_EQ(fiche->Caption(), u"Rechercher un serveur sur le réseau");
  EXPECT_EQ(fiche->EditPortUDP()->Text(), PortEnTexte(groupe.Port));
  EXPECT_FALSE(fiche->BoutonCreer()->Enabled());
  EXPECT_EQ(fiche->ListeServeursUDP()->Liste()->ColCount(), 3);

  // Nobody answers: the group, then the broadcast address, every 5 s.
  struct TAttendu {
    size_t Groupe, Diffusion;
  };
  EXPECT_EQ(groupe.Recu(), 1200u) << "at opening, to the group";
  EXPECT_NE(groupe.Dernier.find(ChaineVersUtf8(u"depuis " + FInformation->TexteVersion(4, otvTitre))),
            std::string::npos)
      << "the console named as in its captions";
  EXPECT_EQ(diffusion.Recu(), 0u);
  EXPECT_FALSE(fiche->LabelAucuneReponse()->Visible()) << "nothing said before the group and the broadcast are asked";
  for (const TAttendu attendu : {TAttendu{0, 1200}, TAttendu{1200, 0}, TAttendu{0, 1200}, TAttendu{1200, 0}}) {
    THorlogeIhm::Avancer(4999);
    EXPECT_EQ(groupe.Recu() + diffusion.Recu(), 0u) << "not before 5 s";
    THorlogeIhm::Avancer(1);
    EXPECT_EQ(groupe.Recu(), attendu.Groupe);
    EXPECT_EQ(diffusion.Recu(), attendu.Diffusion);
  }
  EXPECT_TRUE(fiche->ServeursAffiches().empty());
  // An empty list is said in words: the port, and what to check.
  EXPECT_TRUE(fiche->LabelAucuneReponse()->Visible());
  const String aucune = fiche->LabelAucuneReponse()->Caption();
  EXPECT_EQ(aucune.rfind(u"Aucun contrôleur n'a répondu sur le port UDP " + PortEnTexte(groupe.Port) + u".", 0), 0u)
      << ChaineVersUtf8(aucune);
  EXPECT_NE(aucune.find(u"pare-feu"), String::npos) << ChaineVersUtf8(aucune);
  EXPECT_FALSE(fiche->LabelLegende()->Visible()) << "no row to explain";

  // An answer after a request to the group, read through the thread's
  // loop: a row, and the group alone asked from then on.
  groupe.Envoyer(Reponse("poste", 8295, "base.qlb", "1.0.5"), fiche->Recherche()->PortLocal());
  for (int i = 0; i < 20 && fiche->ServeursAffiches().empty(); ++i) TBoucle::DuThread().Traiter(100);
  ASSERT_EQ(PortsTcp(fiche), std::vector<uint16_t>{8295});
  EXPECT_EQ(PortAdresseSocket(fiche->ServeursAffiches()[0].Adresse), groupe.Port) << "its sender kept";
  EXPECT_FALSE(fiche->LabelAucuneReponse()->Visible());
  // Under the row, what its port and a controller's "inconnu ici" mean,
  // whole between the list and the buttons.
  EXPECT_TRUE(fiche->LabelLegende()->Visible());
  const String legende = fiche->LabelLegende()->Caption();
  for (const char16_t* morceau :
       {u"port des serveurs de données du contrôleur, pas celui à saisir",
        u"» remplit l'adresse qui a répondu et le port d'administration à distance par défaut (8295), "
        u"à changer si le contrôleur en a un autre.", u"« inconnu ici »",
        u"doit avoir «\u00a0Autoriser l'administration à distance\u00a0» coché"})
    EXPECT_NE(legende.find(morceau), String::npos) << ChaineVersUtf8(morceau) << "\n" << ChaineVersUtf8(legende);
  const TRect bas = fiche->ListeServeursUDP()->BoundsRect();
  EXPECT_LE(bas.Bottom, fiche->LabelLegende()->Parent()->Top()) << "the legend under the list";
  EXPECT_LE(fiche->LabelLegende()->Top() + fiche->LabelLegende()->Height(), fiche->LabelLegende()->Parent()->Height());
  for (int n = 0; n < 2; ++n) {
    THorlogeIhm::Avancer(5000);
    EXPECT_EQ(groupe.Recu(), 1200u);
    EXPECT_EQ(diffusion.Recu(), 0u);
  }

  // The same sender updates its row; the row lasts 7 s after its last answer.
  groupe.Envoyer(Reponse("poste", 8300, "base.qlb", "1.0.5"), fiche->Recherche()->PortLocal());
  Recevoir(fiche);
  EXPECT_EQ(PortsTcp(fiche), std::vector<uint16_t>{8300});
  fiche->SelectionnerLigne(1);
  THorlogeIhm::Avancer(5000);
  EXPECT_EQ(PortsTcp(fiche), std::vector<uint16_t>{8300});
  EXPECT_TRUE(fiche->BoutonCreer()->Enabled()) << "the selection kept while its controller answers";
  THorlogeIhm::Avancer(5000);
  EXPECT_TRUE(fiche->ServeursAffiches().empty()) << "10 s without an answer";
  EXPECT_FALSE(fiche->BoutonCreer()->Enabled());
  EXPECT_FALSE(fiche->LabelLegende()->Visible());
  EXPECT_TRUE(FMessages.Messages->Textes().empty());
  fiche->Free();
}

// Three controllers: the console's version, a newer one (an update
// required: orange, choosable) and an older one (red, not choosable).
TEST_F(RechercheServeurParUdp, TroisControleursEtLeurCompatibilite) {
  TPosteUdp a("127.0.0.1"), b("127.0.0.1"), c("127.0.0.1");
  // Rows follow their senders' ports: the answers given in that order.
  std::vector<TPosteUdp*> postes{&a, &b, &c};
  std::sort(postes.begin(), postes.end(), [](TPosteUdp* A, TPosteUdp* B) { return A->Port < B->Port; });
  TFicheRechercheServeurParUDP* fiche = Ouvrir(a.Port);
  postes[1]->Envoyer(Reponse("ecole-nord", 8296, "Nord 2026.qlb", "1.0.6"), fiche->Recherche()->PortLocal());
  postes[0]->Envoyer(Reponse("ecole-centre", 8295, "Centre 2026.qlb", "1.0.5"), fiche->Recherche()->PortLocal());
  postes[2]->Envoyer(Reponse("ecole-sud", 8297, "Sud 2025.qlb", "1.0.4"), fiche->Recherche()->PortLocal());
  for (int i = 0; i < 20 && fiche->ServeursAffiches().size() < 3; ++i) Recevoir(fiche);
  ASSERT_EQ(PortsTcp(fiche), (std::vector<uint16_t>{8295, 8296, 8297}));
  using C = TypeCompatibiliteApplications;
  const C attendues[] = {C::CA_MiseAJourInutile, C::CA_MiseAJourObligatoire, C::CA_VersionsIncompatibles};
  for (int32_t ligne = 1; ligne <= 3; ++ligne) {
    SCOPED_TRACE(ligne);
    EXPECT_EQ(fiche->ServeursAffiches()[size_t(ligne - 1)].VersionCompatible, attendues[ligne - 1]);
    fiche->SelectionnerLigne(ligne);
    EXPECT_EQ(fiche->BoutonCreer()->Enabled(), ligne != 3);
  }
  fiche->SelectionnerLigne(2);
  // The picture does not hang on the port the system gave the test.
  fiche->EditPortUDP()->SetText(u"55000");
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(fiche);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "RechercheServeurParUDP_trois.png"));
  fiche->Free();
}

// What each cell shows: host and TCP port, base, version; a controller of
// an unknown product by its address, "Serveur indéterminé..." beside it.
TEST_F(RechercheServeurParUdp, TextesDesCellules) {
  TPosteUdp p1("127.0.0.1"), p2("127.0.0.1");
  // The rows in their senders' order.
  TPosteUdp& a = p1.Port < p2.Port ? p1 : p2;
  TPosteUdp& b = p1.Port < p2.Port ? p2 : p1;
  TFicheRechercheServeurParUDP* fiche = Ouvrir(a.Port);
  a.Envoyer(Reponse("poste", 8295, "base.qlb", "1.0.5"), fiche->Recherche()->PortLocal());
  b.Envoyer(Reponse("autre", 8296, "autre.qlb", "1.0.5", "PRODUIT_INCONNU"), fiche->Recherche()->PortLocal());
  for (int i = 0; i < 20 && fiche->ServeursAffiches().size() < 2; ++i) Recevoir(fiche);
  ASSERT_EQ(fiche->ServeursAffiches().size(), 2u);
  // Read back from the cells as painted.
  Application->ProcessMessages();
  TQuorlinListe* grille = fiche->ListeServeursUDP()->Liste();
  auto texte = [grille](int32_t ACol, int32_t ARow) {
    String t;
    int32_t largeur = 0;
    grille->TexteAfficheCellule({ACol, ARow}, t, largeur);
    return t;
  };
  const String autre = u"127.0.0.1:" + IntToStr(int32_t(b.Port));
  const std::vector<std::vector<String>> attendus = {
      {u"Poste", u"Nom de la base", u"Version"},
      {u"poste : 8295", u"base.qlb", u"VN 1.0.5"},
      {autre, u"Serveur indéterminé...", u"Serveur indéterminé..."},
  };
  for (int32_t ligne = 0; ligne < 3; ++ligne)
    for (int32_t colonne = 0; colonne < 3; ++colonne) {
      SCOPED_TRACE(testing::Message() << ligne << ", " << colonne);
      EXPECT_EQ(texte(colonne, ligne), attendus[size_t(ligne)][size_t(colonne)]);
    }
  fiche->SelectionnerLigne(2);
  EXPECT_FALSE(fiche->BoutonCreer()->Enabled()) << "an unknown product is not administered";

  // Without the base's column.
  TFicheRechercheServeurParUDP* sans = Ouvrir(a.Port, false);
  EXPECT_EQ(sans->ListeServeursUDP()->Liste()->ColCount(), 2);
  sans->Free();
  fiche->Free();
}

TEST_F(RechercheServeurParUdp, ParametresEditesPuisUtilises) {
  // The settings dialog alone: shown, reset, refused, read.
  auto* parametrage = Nouveau<TFicheParametrageRechercheUDP>(nullptr);
  parametrage->Initialiser(Parametres(u"239.1.2.3", 56000), Parametres(u"239.192.000.048", 55000));
  parametrage->Show();
  // From the right edge: Valider, Réinitialiser, Annuler.
  EXPECT_GT(parametrage->BoutonValider()->Left(), parametrage->BoutonReInitialiser()->Left());
  EXPECT_GT(parametrage->BoutonReInitialiser()->Left(), parametrage->BoutonAnnuler()->Left());
  EXPECT_EQ(parametrage->EditPort()->Text(), u"56000");
  EXPECT_EQ(parametrage->EditAdresseMulticastIPV4()->Text(), u"239.1.2.3");
  parametrage->BoutonReInitialiserClick();
  EXPECT_EQ(parametrage->EditPort()->Text(), u"55000");
  EXPECT_EQ(parametrage->EditAdresseMulticastIPV4()->Text(), u"239.192.0.48");
  struct TCas {
    String Port, Adresse, Message;
  };
  const TCas cas[] = {
      {u"80", u"239.192.000.048", u""},
      {u"0", u"239.1.2.3", u"0 n'est pas un numéro de port valide."},
      {u"70000", u"239.1.2.3", u"70000 n'est pas un numéro de port valide."},
      {u"55000", u"239.1.2", u"Adresse de type IPV4 invalide : 239.1.2"},
      {u"55000", u"ff88::30", u"Adresse de type IPV4 invalide : ff88::30"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Port + u" " + c.Adresse));
    FMessages.Messages->Vus.clear();
    parametrage->EditPort()->SetText(c.Port);
    parametrage->EditAdresseMulticastIPV4()->SetText(c.Adresse);
    parametrage->EditPortExit();
    parametrage->EditAdresseMulticastIPV4Exit();
    EXPECT_EQ(FMessages.Messages->Textes(), c.Message.empty() ? std::vector<String>{} : std::vector<String>{c.Message});
    parametrage->SetModalResult(mrNone);
    parametrage->BoutonValiderClick();
    EXPECT_EQ(parametrage->ModalResult(), c.Message.empty() ? mrOk : mrNone) << "Valider closes on sound settings only";
  }
  parametrage->Free();

  // From the search: the new settings ask at once, on their port, and go
  // back to the caller.
  TPosteUdp ancien("127.0.0.1");
  TPosteUdp nouveau("127.0.0.1");
  TPosteUdp diffusion("127.0.0.2", nouveau.Port);
  auto* fiche = Ouvrir(ancien.Port);
  EXPECT_EQ(ancien.Recu(), 1200u);
  ancien.Envoyer(Reponse("poste", 8295, "base.qlb", "1.0.5"), fiche->Recherche()->PortLocal());
  Recevoir(fiche);
  ASSERT_EQ(fiche->ServeursAffiches().size(), 1u);
  RepondreFiche<TFicheParametrageRechercheUDP>(
      [&](TFicheParametrageRechercheUDP* AFiche) {
        EXPECT_EQ(AFiche->EditPort()->Text(), PortEnTexte(ancien.Port));
        AFiche->EditPort()->SetText(PortEnTexte(nouveau.Port));
        AFiche->EditAdresseMulticastIPV4()->SetText(u"127.000.000.001");
      },
      mrOk);
  fiche->BoutonParametrage()->Click();
  EXPECT_EQ(fiche->Parametres().Port, nouveau.Port);
  EXPECT_EQ(fiche->EditPortUDP()->Text(), PortEnTexte(nouveau.Port));
  EXPECT_TRUE(fiche->ServeursAffiches().empty()) << "the rows of the old settings dropped";
  EXPECT_EQ(nouveau.Recu(), 1200u) << "asked at once on the new port";
  EXPECT_EQ(ancien.Recu(), 0u);
  // The group had answered: it alone is asked.
  THorlogeIhm::Avancer(5000);
  EXPECT_EQ(nouveau.Recu(), 1200u);
  EXPECT_EQ(diffusion.Recu(), 0u);

  // The port typed in the search: the same port does nothing, another asks.
  fiche->EditPortUDP()->SetText(PortEnTexte(nouveau.Port));
  fiche->EditPortUDPExit();
  EXPECT_EQ(nouveau.Recu(), 0u);
  fiche->EditPortUDP()->SetText(u"0");
  fiche->EditPortUDPExit();
  EXPECT_EQ(FMessages.Messages->Textes().back(), u"0 n'est pas un numéro de port valide.");
  EXPECT_EQ(fiche->EditPortUDP()->Text(), PortEnTexte(nouveau.Port)) << "the port in use shown again";
  fiche->Free();
}

// A first request that cannot leave: its message names the call, and the
// dialog is not shown.
TEST_F(RechercheServeurParUdp, EchecALOuverture) {
  bool montree = false;
  RepondreFiche<TFicheRechercheServeurParUDP>([&](TFicheRechercheServeurParUDP*) { montree = true; }, mrCancel);
  TypeParametresRechercheUDP parametres = Parametres(u"127.0.0.1", 0);
  TypeAffichageServeurUDP serveur;
  EXPECT_FALSE(TFicheRechercheServeurParUDP::Executer(parametres, parametres, nullptr, true, 3, {}, {}, u"", serveur));
  EXPECT_FALSE(montree);
  ASSERT_EQ(FMessages.Messages->Textes().size(), 1u);
  EXPECT_EQ(FMessages.Messages->Textes()[0].rfind(u"La recherche UDP a échoué (sendto, ", 0), 0u)
      << ChaineVersUtf8(FMessages.Messages->Textes()[0]);
  Application->OnIdle = nullptr;
}

// The connection dialog's search button opens the search, as the program
// registers it; the controller chosen fills the connection.
TEST_F(RechercheServeurParUdp, DepuisLeDialogueDeConnexion) {
  DefinirRechercheServeurUdp(&RechercherServeurParUDP);
  TPosteUdp controleur("127.0.0.1");
  TypeParametresRechercheUDP parametres = Parametres(u"127.0.0.1", controleur.Port);
  const TypeParametresRechercheUDP defaut = Parametres(u"239.192.0.48", 55000);
  TRef<IInformationApplication> information = Console();
  bool vue = false;
  RepondreFiche<TFicheSaisieConnexionClient>(
      [&](TFicheSaisieConnexionClient* AConnexion) {
        RepondreFiche<TFicheRechercheServeurParUDP>(
            [&](TFicheRechercheServeurParUDP* ARecherche) {
              vue = true;
              EXPECT_EQ(ARecherche->BoutonCreer()->Caption(), u"Sélectionner");
              controleur.Envoyer(Reponse("poste.lan", 8300, "Lycee.qlb", "1.0.5"), ARecherche->Recherche()->PortLocal());
              Recevoir(ARecherche);
              ARecherche->SelectionnerLigne(1);
            },
            mrOk);
        AConnexion->BtnRechercherServeurUDP()->Click();
      },
      mrOk);
  TypeConnexionClient connexion{u"ancien", 8295, u"Ma description", TypeProduitQuorlin::PQL_NONASSIGNE};
  const TypeProduitsQuorlin produits{TypeProduitQuorlin::PQL_VN};
  const TypeGenresApplicationQuorlin genres{TypeGenreApplicationQuorlin::GAQ_Roduruziva};
  ASSERT_TRUE(TFicheSaisieConnexionClient::Executer(information.Get(), defaut, parametres, true, 3, produits, genres,
                                                    {21200}, connexion));
  EXPECT_TRUE(vue);
  EXPECT_EQ(connexion.Hote, u"poste.lan");
  EXPECT_EQ(connexion.Port, 8300);
  EXPECT_EQ(connexion.Description, u"Ma description");
  EXPECT_EQ(parametres.Port, controleur.Port);

  // A caller without settings: the next search asks where the last one
  // did, its settings read back from the session values.
  controleur.Recu();
  size_t recue = 0;
  RepondreFiche<TFicheSaisieConnexionClient>(
      [&](TFicheSaisieConnexionClient* AConnexion) {
        RepondreFiche<TFicheRechercheServeurParUDP>([&](TFicheRechercheServeurParUDP*) { recue = controleur.Recu(); },
                                                    mrCancel);
        AConnexion->BtnRechercherServeurUDP()->Click();
      },
      mrCancel);
  TypeParametresRechercheUDP aucun;
  EXPECT_FALSE(TFicheSaisieConnexionClient::Executer(information.Get(), {}, aucun, true, 3, produits, genres, {21200},
                                                     connexion));
  EXPECT_EQ(recue, 1200u);
  EXPECT_EQ(aucun.Port, controleur.Port);
  EXPECT_EQ(TexteAdresseMulticast(aucun.AdresseMulticast), u"127.0.0.1");
}

// A search from a machine whose network leads nowhere (a network namespace
// of the test's thread, with no route at all) says why in French and what
// the administrator is to check, not the system's English.
TEST(RechercheServeurParUdpErreurs, ReseauInjoignableEnFrancais) {
  ASSERT_EQ(::geteuid(), 0u) << "a network namespace of the test's own needs root";
  String message;
  bool isole = false;
  std::thread([&] {
    if (::unshare(CLONE_NEWNET) != 0) return;
    isole = true;
    TypeParametresRechercheUDP p = Parametres(u"239.192.0.48", 21200);
    TRechercheServeursUdp recherche(DestinationsRechercheUdp(p), TBytes{'P'},
                                    [](const TypeHoteSignaleUdp&) { return TypeCompatibiliteApplications::CA_VersionsCompatibles; });
    try {
      recherche.Ouvrir();
      recherche.DemanderPresence();
    } catch (const Exception& e) {
      message = e.Message();
    }
  }).join();
  ASSERT_TRUE(isole);
  EXPECT_EQ(message, u"La recherche UDP a échoué (sendto, " + IntToStr(int32_t(ENETUNREACH)) +
                         u") : aucune route de ce poste ne mène à ce réseau ; vérifiez son câble ou son Wi-Fi, son "
                         u"adresse IP et sa passerelle par défaut");
}

} // namespace QuorlinTest::RechercheServeurParUdpTest
