// The reset of a user's PIN against the running controller's copy.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/messages/FrameEchangeMessage.h"
#include "console/users/messages/ReinitialisationCodePIN.h"
#include "console/users/messages/tests/ControleurMessagesEssai.h"
#include "console/users/tests/CopieControleurReelEssai.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "mail/smtp/MethodeEnvoiEMail.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "mail/tests/StockageParametresInternetEssai.h"
#include "platform/communication/CheminTubeNomme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/impression/tests/support/OutilsPdfEssai.h"
#include "security/Certificat.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/TableUTI_Utilisateur.h"

#include "console/users/messages/tests/LettreEssai.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>


namespace ReinitialisationCodePINControleurTest {

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::ServeurAdministreEssai;
using ControleurMessagesEssai::TMessagesEmpiles;

using ReinitialisationCodePINControleur = ControleurMessagesEssai::TControleurMessages;

// The copy's current identity is no super administrator (no session of a
// user of the base is current): refused before any question, nothing asked
// of the controller.
TEST_F(ReinitialisationCodePINControleur, RefuseSansIdentiteSuperAdministrateur) {
  uint32_t numero = 0;
  ASSERT_NO_THROW(Service<IServiceUtilisateur>()->Creer(u"Mme", u"Durand", u"Anne", TypeLoginOffusque::Create(u"durand"),
                                                        {TypeFonctionUtilisateur::FU_UtilisateurBase}, numero))
      << FControleur.Sortie();
  ASSERT_NE(0u, numero);
  const TypeGestionDoubleAuthentification avant = FBase->Utilisateur()->Get(numero).GestionDoubleAuthentification;
  TMessagesEmpiles messages(FConsole->Pile.Get());
  TRepondeurBoites repondeur;
  EXPECT_FALSE(ReInitialiserCodePINUtilisateur(FBase, nullptr, numero));
  EXPECT_EQ(std::vector<String>{Res(RS_SeulSuperAdministrateur)}, messages.Messages->Textes());
  EXPECT_TRUE(repondeur.Vues().empty());
  const TypeGestionDoubleAuthentification apres = FBase->Utilisateur()->Get(numero).GestionDoubleAuthentification;
  EXPECT_EQ(FBase->DechiffrerSensible(avant.EmpreinteCodePIN), FBase->DechiffrerSensible(apres.EmpreinteCodePIN));
}

// The console's Internet settings: the SMTP peer's, sent through the
// synchronous SMTP method of the sending chain.
class TStockageEssai : public MailEssai::TStockageParametresInternetEssai {
  QL_CLASSE(TStockageEssai, MailEssai::TStockageParametresInternetEssai)
public:
  void GetParametresEmail(TypeParametresEmail& A) override {
    A.MethodeEnvoiEMail = TRef<IConstructeurMethodeEnvoiEMail>(Nouveau<TConstructeurMethodeSmtpSync>())->Construire(Parametres);
    TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>())
        ->CreerConvertisseur(A.ConvertisseurEMail, Parametres);
  }
};

// Every file below ADossier holding ASecret, in UTF-8 or UTF-16; ALus: the
// files read.
std::vector<std::string> FichiersContenant(const std::filesystem::path& ADossier, const String& ASecret, int& ALus) {
  const std::string utf8 = U8(ASecret);
  std::string utf16;
  for (char16_t c : ASecret) utf16 += {char(c & 0xFF), char(c >> 8)};
  std::vector<std::string> r;
  for (const auto& f : std::filesystem::recursive_directory_iterator(ADossier)) {
    if (!f.is_regular_file()) continue;
    ++ALus;
    std::ifstream flux(f.path(), std::ios::binary);
    std::stringstream contenu;
    contenu << flux.rdbuf();
    const std::string texte = contenu.str();
    if (texte.find(utf8) != std::string::npos || texte.find(utf16) != std::string::npos) r.push_back(f.path());
  }
  return r;
}

// The super administrator the controller made at the first login resets
// the PIN of his own account (the strategy is a user's own choice: nobody
// chooses it for another) as the console's current identity; the window
// hands the new PIN over by each of its ways, and no trace keeps it.
TEST_F(ReinitialisationCodePINControleur, LeSuperAdministrateurRemetLeCodeParCopieMailEtLettre) {
  using namespace QuorlinTest::Pairs;
  TDossier dossier("pin-smtp");
  TAutoriteEssai autorite(dossier.Chemin());
  autorite.Signer("serveur", "localhost");
  std::filesystem::create_directories(dossier.Chemin() / "machine" / "ROOT");
  std::filesystem::copy_file(autorite.Certificat(), dossier.Chemin() / "machine" / "ROOT" / "autorite.pem");
  DefinirRacineMagasinsCertificats(true, U((dossier.Chemin() / "machine").string()));
  struct TRacineRendue {
    ~TRacineRendue() { DefinirRacineMagasinsCertificats(true, u""); }
  } racine;
  MailEssai::TServeurSmtpNode smtp;
  ASSERT_NO_FATAL_FAILURE(smtp.Demarrer(dossier.Chemin(), false, "\"PLAIN\""));
  TRef<TStockageEssai> stockage(Nouveau<TStockageEssai>());
  stockage->Parametres = smtp.ParametresSmtp();
  // Settings the administrator confirmed, as mail is sent only with those.
  for (TypeInfoExpediteurSmtp& e : stockage->Parametres.ComptesExpediteur.InfoExpediteurs) e.Confirmes = true;
  stockage->Parametres.ConfigSmtp.Confirmes = true;
  TSingletonDictionnaireExtensions::AjouterExtension(IStockageParametresInternet::IID,
                                                     static_cast<IStockageParametresInternet*>(stockage.Get()));
  struct TStockageRetire {
    ~TStockageRetire() { TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID); }
  } retrait;

  // The console's session of the logged-in super administrator, current on
  // the copy, its identity and rights read from the copy.
  const uint32_t admin = FBase->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
  ASSERT_NE(0u, admin);
  TRef<ISessionUtilisateur> session = FCopie->OuvrirSessionSuperAdministrateur();
  ASSERT_TRUE(session);
  ASSERT_EQ(session.Get(), FCopie->Sessions->GetAccesseurSessionCourante()->GetSessionCourante().Get());

  const String nom = u"<b>Admin</b>";
  ASSERT_EQ(FCopie->Essayer([&] {
    Service<IServiceGestionDoubleAuthentification>()->ModifierMode(
        admin, TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN);
    Service<IServiceUtilisateur>()->ModifierNom(admin, nom);
    Service<IServiceUtilisateur>()->ModifierEmail(admin, FBase->ChiffrerSensible(u"admin@exemple.fr"));
  }), "");
  ASSERT_TRUE(FConsole->Attendre([&] {
    const TypeUtilisateur u = FBase->Utilisateur()->Get(admin);
    return u.GestionDoubleAuthentification.Mode == TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN &&
           u.Nom == nom && !u.Email.IsEmpty();
  })) << FControleur.Sortie();

  FCopie->FinirLogin();
  TMessagesEmpiles messages(FConsole->Pile.Get());
  String copie, lettre, champ;
  std::string pdf;
  std::filesystem::path fichier;
  mode_t droits = 0;
  TEnregistrementLettreEssai enregistrement;
  bool secret = false, mailInactif = false;
  size_t mailsApresDeuxClics = 0;
  TRepondeurBoites repondeur({TRepondeurBoites::Clic(QLBYes), TRepondeurBoites::Avec(
      TRepondeurBoites::Fermeture(), [&](TQLCustomBoiteDeDialogue* ABoite) {
        auto* frame = dynamic_cast<TFrameEchangeMessage*>(ABoite->Controle());
        if (!frame) return;
        for (THtmlContent* n : frame->HTMLViewerMessage()->Document()->FlatChildNodes()) {
          if (!THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiInput})) continue;
          THtmlInLine* e = n->AsInLine();
          if (e->Name() == u"BtnCopie") {
            // "Copier", clicked in the viewer.
            const TRect r = e->Rects().at(0);
            const TPoint centre = Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            Cliquer(frame->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Appui);
            Cliquer(frame->HTMLViewerMessage(), centre, mbLeft, TGenreClic::Relache);
          }
        }
        copie = TextePressePapiers();
        secret = PressePapiersMarqueSecret();
        // The mail once: the button is off after the first click.
        frame->BtnMail()->Click();
        mailInactif = !frame->BtnMail()->Enabled();
        frame->BtnMail()->Click();
        mailsApresDeuxClics = smtp.Courriers().size();
        frame->Utilitaire().EnregistrerSous = enregistrement.Reponse();
        frame->Utilitaire().OuvrirPourImprimer = [&](const String& AChemin) {
          fichier = U8(AChemin);
          struct stat etat {};
          if (::stat(fichier.c_str(), &etat) == 0) droits = etat.st_mode & 0777;
          pdf = ExecuterOutil("pdftotext", {fichier.string(), "-"}).Texte;
        };
        frame->BtnImprimer()->Click();
      })});
  ASSERT_TRUE(ReInitialiserCodePINUtilisateur(FBase, nullptr, admin)) << FControleur.Sortie();
  ASSERT_EQ(2u, repondeur.Vues().size());
  EXPECT_TRUE(messages.Messages->Vus.empty()) << U8(messages.Messages->Vus.at(0).Texte);

  // Exactly the PIN, as a secret, and the one the controller now checks.
  ASSERT_EQ(6u, copie.size()) << U8(copie);
  EXPECT_EQ(String::npos, copie.find_first_not_of(u"0123456789")) << U8(copie);
  EXPECT_TRUE(secret);
  ASSERT_TRUE(FConsole->Attendre([&] {
    return FBase->Utilisateur()->Get(admin).GestionDoubleAuthentification.VerifierCodePIN(
        FBase->ChiffrerSensible(copie), FBase->GetFournisseurChiffreurs().Get());
  })) << "the copied PIN is not the controller's";
  THorlogeIhm::Avancer(TUtilitaireEchangeMessage::DelaiEffacementPressePapiersMs - 1);
  EXPECT_EQ(copie, TextePressePapiers());
  THorlogeIhm::Avancer(1);
  EXPECT_TRUE(TextePressePapiers().empty());

  // One mail, to the user's address, holding the PIN and the escaped name.
  EXPECT_TRUE(mailInactif);
  EXPECT_EQ(1u, mailsApresDeuxClics);
  const std::vector<std::string> courriers = smtp.Courriers();
  ASSERT_EQ(1u, courriers.size());
  EXPECT_NE(std::string::npos, smtp.Enveloppes()[0].find("admin@exemple.fr")) << smtp.Enveloppes()[0];
  EXPECT_NE(std::string::npos, courriers[0].find(U8(copie))) << courriers[0];
  EXPECT_EQ(std::string::npos, courriers[0].find("<b>Admin")) << courriers[0];
  EXPECT_NE(std::string::npos, courriers[0].find("&lt;b&gt;Admin&lt;/b&gt;")) << courriers[0];

  // The letter, saved where its user said, his alone.
  ASSERT_FALSE(fichier.empty());
  EXPECT_EQ(enregistrement.Dossier, fichier.parent_path());
  EXPECT_EQ(0600u, droits);
  EXPECT_NE(std::string::npos, pdf.find(U8(copie))) << pdf;
  EXPECT_NE(std::string::npos, pdf.find("<b>Admin</b>")) << pdf;

  // Nowhere in the controller's folders (traces, journals, settings, base),
  // nor in its output, nor below the console's runtime folder.
  int lus = 0;
  EXPECT_EQ(std::vector<std::string>{}, FichiersContenant(FControleur.Banc.Racine(), copie, lus));
  EXPECT_GT(lus, 5);
  EXPECT_EQ(std::string::npos, FControleur.Sortie().find(U8(copie)));
}

} // namespace ReinitialisationCodePINControleurTest
