// The manual connection dialog: when Valider may be pressed, the port
// checked on leaving its field, the search panel offered or not, and a
// server chosen by the search closing the dialog with its host and port;
// for a remote controller, the search's answer leading to the address that
// answered and the administration port, which the dialog asks.
#include "console/core/FicheSaisieConnexionClient.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "communication/UtilitairesWinsock.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/MessagesEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace QuorlinTest::ConnexionClientTest {

using namespace Quorlin;

class ConnexionClient : public TEssaiIhm {
protected:
  void TearDown() override {
    DefinirRechercheServeurUdp(nullptr);
    TEssaiIhm::TearDown();
  }
  TFicheSaisieConnexionClient* Creer(bool AAvecRecherche, const TypeConnexionClient& AConnexion) {
    auto* fiche = Nouveau<TFicheSaisieConnexionClient>(nullptr);
    fiche->Initialiser(nullptr, {}, {}, AAvecRecherche, 3, {}, {}, {21200, 21201}, AConnexion, true);
    fiche->Show();
    return fiche;
  }
  TMessagesInstalles FMessages;
};

TEST_F(ConnexionClient, BoutonValiderEtPort) {
  TFicheSaisieConnexionClient* fiche = Creer(true, {u"hote", 8295, u"Serveur", {}});
  EXPECT_TRUE(fiche->BtnValider()->Enabled());
  fiche->EditNomDHote()->SetText(u"   ");
  EXPECT_FALSE(fiche->BtnValider()->Enabled()) << "a host of spaces";
  fiche->EditNomDHote()->SetText(u"hote");
  fiche->EditDescription()->SetText(u" ");
  EXPECT_TRUE(fiche->BtnValider()->Enabled()) << "a description of spaces";

  const String Reserve80 =
      u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
      u"d'autres applications.";
  struct TCas {
    String Port;
    bool Valide;
    String Message;
  };
  const TCas cas[] = {
      {u"0", false, u"0 n'est pas un numéro de port valide."},
      {u"70000", false, u"70000 n'est pas un numéro de port valide."},
      {u"21200", false, u"Le port 21200 n'est pas autorisé dans ce contexte"},
      {u"80", true, Reserve80},
      {u"http", true, Reserve80},
      {u"9000", true, u""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Port));
    FMessages.Messages->Vus.clear();
    fiche->EditPort()->SetText(c.Port);
    EXPECT_EQ(fiche->BtnValider()->Enabled(), c.Valide);
    fiche->EditPortExit();
    EXPECT_EQ(FMessages.Messages->Textes(),
              c.Message.empty() ? std::vector<String>{} : std::vector<String>{c.Message});
  }
  const TypeConnexionClient r = fiche->Resultat({u"hote", 8295, u"Serveur", TypeProduitQuorlin::PQL_VN});
  EXPECT_EQ(r.Port, 9000);
  EXPECT_EQ(r.Description, u" ");
  fiche->Free();

  // The description alone changed: the product kind stays.
  fiche = Creer(true, {u"hote", 8295, u"Serveur", {}});
  fiche->EditDescription()->SetText(u"Autre");
  EXPECT_EQ(fiche->Resultat({u"hote", 8295, u"Serveur", TypeProduitQuorlin::PQL_VN}).GenreProduit,
            TypeProduitQuorlin::PQL_VN);
  fiche->Free();
}

TEST_F(ConnexionClient, PanneauDeRecherche) {
  TFicheSaisieConnexionClient* avec = Creer(true, {});
  TFicheSaisieConnexionClient* sans = Creer(false, {});
  EXPECT_FALSE(sans->PanelRechercheUDP()->Visible());
  EXPECT_EQ(avec->ClientHeight() - sans->ClientHeight(), avec->PanelRechercheUDP()->Height());
  EXPECT_EQ(avec->Caption(), u"Paramètres de connexion au serveur");
  TControl* bouton = avec->BtnRechercherServeurUDP();
  EXPECT_LE(bouton->Left() + bouton->Width(), avec->PanelRechercheUDP()->ClientWidth()) << "the search button shows";
  avec->Free();
  sans->Free();
}

// At 96 and 144 dpi, the search and its sentence on the port shown: every
// control inside its parent, and apart from the others beside it (a label
// clear of its field, the search button of its sentence, the buttons of
// the text above them) by a gap that grows with the dpi.
TEST_F(ConnexionClient, ControlesEspacesAuDpi) {
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto* fiche = Nouveau<TFicheSaisieConnexionClient>(nullptr);
    fiche->Initialiser(nullptr, {}, {}, true, 3, {}, {}, {}, {}, true, 8295);
    fiche->Show();
    const int32_t ecart = 2 * dpi / 96;
    std::vector<std::string> defauts;
    const auto decrire = [](TControl* C) {
      const TRect r = C->BoundsRect();
      return ChaineVersUtf8(C->Name()) + " (" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " +
             std::to_string(r.Right) + ", " + std::to_string(r.Bottom) + ")";
    };
    const std::function<void(TWinControl*)> verifier = [&](TWinControl* AParent) {
      std::vector<TControl*> enfants;
      for (int32_t i = 0; i < AParent->ControlCount(); ++i)
        if (TControl* c = AParent->Controls(i); c->Visible()) enfants.push_back(c);
      for (TControl* c : enfants) {
        const TRect r = c->BoundsRect();
        if (r.Left < 0 || r.Top < 0 || r.Right > AParent->ClientWidth() || r.Bottom > AParent->ClientHeight())
          defauts.push_back(decrire(c) + " past " + decrire(AParent));
        if (auto* w = dynamic_cast<TWinControl*>(c)) verifier(w);
      }
      // The panels stack edge to edge: only what they hold is looked at.
      for (size_t a = 0; a < enfants.size(); ++a)
        for (size_t b = a + 1; b < enfants.size(); ++b) {
          if (dynamic_cast<TQLSkinPanel*>(enfants[a]) || dynamic_cast<TQLSkinPanel*>(enfants[b])) continue;
          const TRect p = enfants[a]->BoundsRect(), q = enfants[b]->BoundsRect();
          const int32_t h = std::max(p.Left, q.Left) - std::min(p.Right, q.Right);
          const int32_t v = std::max(p.Top, q.Top) - std::min(p.Bottom, q.Bottom);
          if (std::max(h, v) < ecart) defauts.push_back(decrire(enfants[a]) + " against " + decrire(enfants[b]));
        }
    };
    verifier(fiche);
    EXPECT_EQ(defauts, std::vector<std::string>{});
    EXPECT_GE(fiche->ClientWidth(), 350 * dpi / 96);
    fiche->Free();
  }
}

TEST_F(ConnexionClient, ServeurChoisiParLaRecherche) {
  String libelle;
  DefinirRechercheServeurUdp([&](const TypeDemandeRechercheUdp& ADemande, TypeAffichageServeurUDP& AServeur) {
    libelle = ADemande.LibelleCreer;
    ADemande.Parametres->Port = 55001;
    AServeur.Hote = u"poste.lan";
    AServeur.PortTCP = 8300;
    AServeur.NomBase = u"base.qlb";
    AServeur.GenreProduit = TypeProduitQuorlin::PQL_ORVIK;
    return true;
  });
  // A server edited keeps its name; a new one takes the base's name.
  const struct {
    const char16_t* Initiale;
    bool Creation;
    const char16_t* Attendue;
  } cas[] = {{u"Ma description", false, u"Ma description"}, {u"", true, u"base"}};
  for (const auto& c : cas) {
    TBoucle::DuThread().Poster([] {
      for (TCustomForm* f : Screen->OrdreEmpilement())
        if (auto* fiche = dynamic_cast<TFicheSaisieConnexionClient*>(f); fiche && fiche->Visible()) {
          fiche->BtnRechercherServeurUDP()->Click();
          // Not closed by the search: cancelled, and the test fails below.
          if (fiche->ModalResult() == mrNone) fiche->SetModalResult(mrCancel);
        }
    });
    TypeParametresRechercheUDP parametres;
    parametres.Port = 55000;
    TypeConnexionClient connexion{c.Creation ? u"" : u"ancien", uint16_t(c.Creation ? 0 : 8295), c.Initiale,
                                  TypeProduitQuorlin::PQL_VN};
    ASSERT_TRUE(TFicheSaisieConnexionClient::Executer(nullptr, {}, parametres, true, 3, {}, {}, {21200}, connexion,
                                                      c.Creation));
    EXPECT_EQ(libelle, u"Sélectionner");
    EXPECT_EQ(connexion.Hote, u"poste.lan");
    EXPECT_EQ(connexion.Port, 8300);
    EXPECT_EQ(connexion.Description, c.Attendue);
    EXPECT_EQ(connexion.GenreProduit, TypeProduitQuorlin::PQL_ORVIK);
    EXPECT_EQ(parametres.Port, 55001) << "the search's settings written back";
  }
}

// A remote controller: the search answers with the port of its data
// servers (21200, refused here) and the host name it calls itself by.  The
// dialog proposes the administration port from the start, with its hint;
// after the search it stays open on the address that answered, that port
// and the announced name, the port field ready to be typed over.  Without
// an administration port, a refused port found by the search is said and
// the dialog stays open too.
// A remote controller modified: no search, but the port's hint stays,
// under the fields and within the dialog.
TEST_F(ConnexionClient, LaModificationDUnControleurDistantDitSonPort) {
  auto* fiche = Nouveau<TFicheSaisieConnexionClient>(nullptr);
  fiche->Initialiser(nullptr, {}, {}, false, 3, {}, {}, {21200, 21201}, {u"10.20.30.40", 8295, u"Lycée"}, false, 8295);
  fiche->Show();
  EXPECT_FALSE(fiche->PanelRechercheUDP()->Visible());
  ASSERT_TRUE(fiche->LabelIndicationPort()->Visible());
  EXPECT_NE(fiche->LabelIndicationPort()->Caption().find(u"8295 par défaut"), String::npos);
  TControl* parent = fiche->LabelIndicationPort()->Parent();
  ASSERT_TRUE(parent && parent->Visible());
  EXPECT_GE(fiche->LabelIndicationPort()->Top(), fiche->EditDescription()->Top() + fiche->EditDescription()->Height());
  EXPECT_LE(fiche->LabelIndicationPort()->Top() + fiche->LabelIndicationPort()->Height(), parent->Height());
  EXPECT_LE(parent->Top() + parent->Height(), fiche->ClientHeight());
  fiche->Free();
}

TEST_F(ConnexionClient, ControleurDistantTrouveParLaRecherche) {
  DefinirRechercheServeurUdp([&](const TypeDemandeRechercheUdp&, TypeAffichageServeurUDP& AServeur) {
    EXPECT_TRUE(EssayerChaineVersAdresseSocket(FamilleIPv4, u"10.20.30.40:21200", AServeur.Adresse));
    AServeur.Hote = u"ctrl-lycee";
    AServeur.PortTCP = 21200;
    AServeur.NomBase = u"inconnu ici";
    AServeur.GenreProduit = TypeProduitQuorlin::PQL_VN;
    return true;
  });
  auto* fiche = Nouveau<TFicheSaisieConnexionClient>(nullptr);
  fiche->Initialiser(nullptr, {}, {}, true, 3, {}, {}, {21200, 21201}, {}, true, 8295);
  fiche->Show();
  EXPECT_EQ(fiche->EditPort()->Text(), u"8295") << "the administration port proposed";
  ASSERT_TRUE(fiche->LabelIndicationPort()->Visible());
  // The dialog no taller than its panels and the hint's lines.
  EXPECT_LE(fiche->PanelRechercheUDP()->Height(), 34 + 4 * 15 + 4);
  EXPECT_NE(fiche->LabelIndicationPort()->Caption().find(u"8295 par défaut"), String::npos)
      << ChaineVersUtf8(fiche->LabelIndicationPort()->Caption());
  fiche->EditPort()->SetText(u"");
  fiche->RechercherServeurUDP();
  EXPECT_EQ(fiche->ModalResult(), mrNone) << "the port is confirmed before the controller is added";
  EXPECT_EQ(fiche->EditNomDHote()->Text(), u"10.20.30.40");
  EXPECT_EQ(fiche->EditPort()->Text(), u"8295");
  EXPECT_EQ(fiche->EditDescription()->Text(), u"ctrl-lycee");
  EXPECT_TRUE(fiche->BtnValider()->Enabled());
  EXPECT_TRUE(FMessages.Messages->Textes().empty());
  fiche->EditPortExit();
  const TypeConnexionClient r = fiche->Resultat({});
  EXPECT_EQ(r.Hote, u"10.20.30.40");
  EXPECT_EQ(r.Port, 8295);
  EXPECT_EQ(r.Description, u"ctrl-lycee");
  EXPECT_EQ(r.GenreProduit, TypeProduitQuorlin::PQL_VN) << "the chosen controller kept";
  fiche->Free();

  fiche = Creer(true, {});
  fiche->RechercherServeurUDP();
  EXPECT_EQ(fiche->ModalResult(), mrNone);
  EXPECT_EQ(FMessages.Messages->Textes(), std::vector<String>{u"Le port 21200 n'est pas autorisé dans ce contexte"});
  EXPECT_FALSE(fiche->BtnValider()->Enabled());
  fiche->Free();
}

} // namespace QuorlinTest::ConnexionClientTest
