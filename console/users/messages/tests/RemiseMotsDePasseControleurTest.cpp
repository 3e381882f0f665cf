// The new passwords of users the running controller drew, handed over from
// the console's copy of its base: the window shows each, "Copier" gives
// them as the controller checks them, the PDF holds one letter per user.
#include "console/users/messages/FrameEchangeMessage.h"
#include "console/users/messages/RemiseMotsDePasse.h"
#include "console/users/messages/tests/ControleurMessagesEssai.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "platform/impression/tests/support/OutilsPdfEssai.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"
#include "userbase/TableUTI_Utilisateur.h"

#include "console/users/messages/tests/LettreEssai.h"

#include <gtest/gtest.h>

#include <regex>

namespace RemiseMotsDePasseControleurTest {

using namespace Quorlin;
using namespace QuorlinTest;
using ControleurMessagesEssai::TMessagesEmpiles;

using RemiseMotsDePasseControleur = ControleurMessagesEssai::TControleurMessages;

TEST_F(RemiseMotsDePasseControleur, LesNouveauxMotsDePasseMontresCopiesEtPubliposes) {
  TRef<ISessionUtilisateur> session = FCopie->OuvrirSessionSuperAdministrateur();
  ASSERT_TRUE(session);
  FCopie->FinirLogin();
  std::vector<uint32_t> utilisateurs;
  for (const auto& [identifiant, patronyme] : {std::pair{u"adurand", u"Durand"}, std::pair{u"pmartin", u"Martin"}}) {
    uint32_t numero = 0;
    const String login = identifiant, nom = patronyme;
    ASSERT_EQ(FCopie->Essayer([&] {
      Service<IServiceUtilisateur>()->Creer(u"", nom, u"", TypeLoginOffusque::Create(login),
                                            {TypeFonctionUtilisateur::FU_UtilisateurBase}, numero);
    }), "");
    utilisateurs.push_back(numero);
  }
  ASSERT_EQ(FCopie->Essayer([&] {
    Service<IServiceUtilisateur>()->GenererAutomatiquementMotDePasseTableau(utilisateurs, 0);
  }), "");
  ASSERT_TRUE(FConsole->Attendre([&] {
    for (uint32_t u : utilisateurs)
      if (FBase->Utilisateur()->Get(u).SecretAuthentification.StrMotDePasseEdition(false).empty()) return false;
    return true;
  })) << FControleur.Sortie();

  TMessagesEmpiles messages(FConsole->Pile.Get());
  String copie, html;
  bool secret = false, mail = true;
  std::string informations, pdf;
  TEnregistrementLettreEssai enregistrement;
  TRepondeurBoites repondeur({TRepondeurBoites::Avec(TRepondeurBoites::Fermeture(), [&](TQLCustomBoiteDeDialogue* ABoite) {
    auto* frame = dynamic_cast<TFrameEchangeMessage*>(ABoite->Controle());
    if (!frame) return;
    html = frame->HTMLViewerMessage()->Document()->HTMLString();
    for (THtmlContent* n : frame->HTMLViewerMessage()->Document()->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiInput}) && n->AsInLine()->Name() == u"BtnCopie") {
        const TRect r = n->AsInLine()->Rects().at(0);
        const TPoint centre = Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Cliquer(frame->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Appui);
        Cliquer(frame->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Relache);
      }
    copie = TextePressePapiers();
    secret = PressePapiersMarqueSecret();
    // Nobody has an address, and no Internet settings are registered.
    mail = frame->BtnMail()->Visible();
    frame->Utilitaire().EnregistrerSous = enregistrement.Reponse();
    frame->Utilitaire().OuvrirPourImprimer = [&](const String& AChemin) {
      informations = ExecuterOutil("pdfinfo", {U8(AChemin)}).Texte;
      pdf = ExecuterOutil("pdftotext", {U8(AChemin), "-"}).Texte;
    };
    frame->BtnImprimer()->Click();
  })});
  RemettreMotsDePasseUtilisateurs(FBase, nullptr, utilisateurs);
  ASSERT_EQ(1u, repondeur.Vues().size());
  EXPECT_TRUE(messages.Messages->Vus.empty());

  // One line per user: the login, a tab, the password the controller now
  // checks; as a secret.
  const std::string lignes = U8(copie);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lignes, m, std::regex("adurand\t([^\r\n]+)\r\npmartin\t([^\r\n]+)"))) << lignes;
  EXPECT_TRUE(secret);
  for (size_t i = 0; i < utilisateurs.size(); ++i) {
    const String motDePasse = U(m[i + 1].str());
    EXPECT_TRUE(FBase->Utilisateur()->Get(utilisateurs[i]).SecretAuthentification.VerifierMotDePasse(
        TypeMotDePasseOffusque::Create(motDePasse)))
        << m[i + 1];
    EXPECT_NE(String::npos, html.find(u"Mot de passe de " + String(i == 0 ? u"Durand (adurand)" : u"Martin (pmartin)")))
        << U8(html);
    EXPECT_NE(std::string::npos, pdf.find(m[i + 1].str())) << pdf;
  }
  EXPECT_FALSE(mail);
  EXPECT_TRUE(std::regex_search(informations, std::regex("\nPages: +2\n"))) << informations;
}

} // namespace RemiseMotsDePasseControleurTest
