// The reset PIN's and passwords' messages: their texts escape what they
// carry, the copy is a secret that leaves the clipboard after 30 s, and the
// letters are a PDF in a folder of the user's alone that goes with the
// message, one page per user.
#include "console/users/messages/EchangeMessage.h"

#include "platform/communication/CheminTubeNomme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/impression/tests/support/OutilsPdfEssai.h"
#include "serialisation/Erreur.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewerTexte.h"

#include "console/users/messages/tests/LettreEssai.h"
#include "common/foundation/I_GestionDernieresBasesOuvertes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>

using namespace Quorlin;
using namespace QuorlinTest;

namespace EchangeMessageTest {

// Accepts mail and has a well-formed address, so when a test sees mail refused, the recipient is
// not the cause. Only the name parts vary between tests.
typeInfoDestinataireEchange Destinataire(const String& APrenom, const String& ANom) {
  typeInfoDestinataireEchange d;
  d.Civilite = u"M.";
  d.Prenom = APrenom;
  d.Nom = ANom;
  d.AccepteMail = true;
  d.AdresseMail = u"jean.dupont@exemple.fr";
  return d;
}

TEST(TextesCodePIN, LesValeursSontEchappeesEtLeCodeMisEnGras) {
  const typeInfoDestinataireEchange d = Destinataire(u"Jean", u"<b>Dupont</b> & fils");
  const TypeTextesEchangeMessage textes = TextesCodePIN(d, u"Produit <x>", u"482913");
  const String& lettre = textes[int(typeGenreEchangeMessage::gem_Mail)];
  EXPECT_NE(String::npos, lettre.find(u"<p>M. Jean &lt;b&gt;Dupont&lt;/b&gt; &amp; fils,</p>")) << U8(lettre);
  // The code is emphasised with <strong>, so a <b> found here could only be the name's own tag,
  // left unescaped.
  EXPECT_EQ(String::npos, lettre.find(u"<b>"));
  EXPECT_NE(String::npos, lettre.find(u"connexions à Produit &lt;x&gt; depuis"));
  EXPECT_NE(String::npos, lettre.find(u"Votre nouveau code PIN est <strong>482913</strong>."));
  EXPECT_EQ(lettre, textes[int(typeGenreEchangeMessage::gem_Impression)]);
  // The clipboard text is the bare code with no markup around it, unlike the mail and printed
  // texts, which are one and the same letter.
  EXPECT_EQ(u"482913", textes[int(typeGenreEchangeMessage::gem_PressePapier)]);
  EXPECT_TRUE(textes[int(typeGenreEchangeMessage::gem_SMS)].empty());
  // Without first name the greeting is the title and the name alone.
  const String sansPrenom = LettreCodePIN(Destinataire(u"", u"Martin"), u"P", u"1");
  // Position 0, not mere presence: the greeting opens the letter, and an empty first name must not
  // leave two spaces between title and name.
  EXPECT_EQ(0u, sansPrenom.find(u"<p>M. Martin,</p>")) << U8(sansPrenom);

  const String fenetre = HtmlFenetreCodePIN(u"482913");
  EXPECT_NE(String::npos, fenetre.find(u"<input type=\"text\" value=\"482913\" readonly"));
  EXPECT_NE(String::npos, fenetre.find(u"name=\"BtnCopie\" value=\"Copier\""));
  EXPECT_NE(String::npos, fenetre.find(u"Le code PIN a bien été réinitialisé"));
}

// A generated password may hold any character: the letter, the window and
// the copy give it back exactly, and nothing it holds becomes markup.
TEST(TextesMotsDePasse, LeMotDePasseEtLIdentifiantSontEchappesEtLaCopieLesRendTels) {
  // The password mixes the characters HTML reserves with an apostrophe and a percent sign followed
  // by a digit. The expected texts below escape <, >, & and the double quote, and keep the
  // apostrophe and %9 as they are.
  const TypeMotDePasseRemis jean{Destinataire(u"Jean", u"Dupont"), u"j<dupont>", u"a<b>&\"c'%9"};
  const TypeMotDePasseRemis anne{Destinataire(u"Anne", u""), u"anne", u"Zx?=7&N"};
  const String lettre = LettreMotDePasse(jean, u"Produit <x>");
  EXPECT_EQ(0u, lettre.find(u"<p>M. Jean Dupont,</p>")) << U8(lettre);
  EXPECT_NE(String::npos, lettre.find(u"mot de passe de connexion à Produit &lt;x&gt;.")) << U8(lettre);
  EXPECT_NE(String::npos, lettre.find(u"Votre identifiant de connexion est <strong>j&lt;dupont&gt;</strong> et votre "
                                      u"nouveau mot de passe est <strong>a&lt;b&gt;&amp;&quot;c'%9</strong>."))
      << U8(lettre);
  EXPECT_EQ(String::npos, lettre.find(u"<b>"));

  const String seul = HtmlFenetreMotsDePasse({jean});
  EXPECT_NE(String::npos, seul.find(u"Le mot de passe a bien été réinitialisé"));
  EXPECT_NE(String::npos, seul.find(u"Mot de passe de Jean Dupont (j&lt;dupont&gt;) :")) << U8(seul);
  EXPECT_NE(String::npos, seul.find(u"font-weight: bold;\">a&lt;b&gt;&amp;&quot;c'%9</span>")) << U8(seul);
  EXPECT_NE(String::npos, seul.find(u"name=\"BtnCopie\" value=\"Copier\""));
  // With two entries the heading turns plural, and each password is labelled with its own user.
  // Anne has no last name, so her label must read "Anne (anne)" without a stray space.
  const String deux = HtmlFenetreMotsDePasse({jean, anne});
  EXPECT_NE(String::npos, deux.find(u"Les mots de passe ont bien été réinitialisés"));
  EXPECT_NE(String::npos, deux.find(u"Mot de passe de Anne (anne) :")) << U8(deux);
  EXPECT_NE(String::npos, deux.find(u">Zx?=7&amp;N</span>")) << U8(deux);
  // As the window's engine reads them: each password exactly.
  THtmlDocument document;
  document.SetHTMLString(deux);
  // Line breaks become spaces so that a label and its password can be sought as one string,
  // whether or not the layout puts them on separate lines.
  const String vu = StringReplaceTout(TexteBrutDocument(document), u"\r\n", u" ");
  EXPECT_NE(String::npos, vu.find(u"Mot de passe de Jean Dupont (j<dupont>) : a<b>&\"c'%9")) << U8(vu);
  EXPECT_NE(String::npos, vu.find(u"Mot de passe de Anne (anne) : Zx?=7&N")) << U8(vu);

  // The copy's form depends on the number of users. One gives the password alone, ready to paste;
  // several give login, tab and password per user, joined by CRLF with none after the last.
  EXPECT_EQ(u"a<b>&\"c'%9", HtmlVersTexteBrut(HtmlCopieMotsDePasse({jean})));
  EXPECT_EQ(u"j<dupont>\ta<b>&\"c'%9\r\nanne\tZx?=7&N", HtmlVersTexteBrut(HtmlCopieMotsDePasse({jean, anne})));
}

TEST(GestionEchangeMessagePIN, SansParametresInternetNiMailNiSMS) {
  TRef<IGestionEchangeMessage> g(Nouveau<TGestionEchangeMessagePIN>(Destinataire(u"Jean", u"Dupont"), nullptr, nullptr));
  EXPECT_FALSE(g->EnvoiMailPossible());
  EXPECT_FALSE(g->EnvoiSMSPossible());
  EXPECT_EQ(u"PIN", g->GetNomDocument());
  // The mail then fails with a message instead of raising.
  TUtilitaireEchangeMessage u(g.Get());
  // A result that is set means failure and carries the message to show. The copy and print calls
  // tested below return an empty one when nothing went wrong.
  TRef<IResultat> r = u.EnvoyerMessageParMail(u"Objet", u"<p>x</p>");
  ASSERT_TRUE(r);
  EXPECT_NE(String::npos, r->GetMessage().find(u"incomplets")) << U8(r->GetMessage());
}

// The job name joins document, first name and last name with underscores, and an empty part takes
// its underscore with it: "" and "Dupont" give PIN_Dupont, not PIN__Dupont.
TEST(GestionEchangeMessagePIN, LeNomDuJobOmetLesPartiesVides) {
  struct {
    const char16_t* Prenom;
    const char16_t* Nom;
    const char16_t* Attendu;
  } cas[] = {{u"Jean", u"Dupont", u"PIN_Jean_Dupont"}, {u"", u"Dupont", u"PIN_Dupont"}, {u"", u"", u"PIN"}};
  for (const auto& c : cas) {
    TUtilitaireEchangeMessage u(Nouveau<TGestionEchangeMessagePIN>(Destinataire(c.Prenom, c.Nom), nullptr, nullptr));
    EXPECT_EQ(String(c.Attendu), u.NomDuJob());
  }
}

class EchangeMessageIhm : public TEssaiIhm {};

TEST_F(EchangeMessageIhm, LaCopieEstUnSecretEffaceApres30Secondes) {
  TUtilitaireEchangeMessage u(Nouveau<TGestionEchangeMessagePIN>(Destinataire(u"Jean", u"Dupont"), nullptr, nullptr));
  EXPECT_FALSE(u.ConvertirVersPressePapier(u"482913"));
  EXPECT_EQ(u"482913", TextePressePapiers());
  EXPECT_TRUE(PressePapiersMarqueSecret());
  // The clock is moved by hand, so the limit is checked to the millisecond without waiting: at
  // 29999 ms the code is still there, and one more clears it.
  THorlogeIhm::Avancer(29999);
  EXPECT_EQ(u"482913", TextePressePapiers());
  THorlogeIhm::Avancer(1);
  EXPECT_TRUE(TextePressePapiers().empty());

  // What the user copied since is his: it stays.
  EXPECT_FALSE(u.ConvertirVersPressePapier(u"777111"));
  FixerTextePressePapiers(u"autre chose");
  // The whole delay has to pass, or the text would remain simply because the erasure was not yet
  // due.
  THorlogeIhm::Avancer(30000);
  EXPECT_EQ(u"autre chose", TextePressePapiers());
  EXPECT_FALSE(PressePapiersMarqueSecret());
}

// The letter is saved where its user says, the save dialog proposing his
// documents folder and the letter's name; the file is his alone (it holds
// the secret) and stays when the utility goes.  A cancelled dialog writes
// nothing and opens nothing.
TEST_F(EchangeMessageIhm, LaLettreEstUnPDFPriveEnregistreOuLUtilisateurLeDit) {
  // Declared outside the block so that its folder outlives the utility. The checks after the block
  // need the folder still there, and its destructor then deletes it with the letter.
  TEnregistrementLettreEssai enregistrement;
  std::filesystem::path fichier;
  std::string texte;
  mode_t droits = 0;
  {
    TUtilitaireEchangeMessage u(
        Nouveau<TGestionEchangeMessagePIN>(Destinataire(u"Jean", u"Dupont"), nullptr, nullptr));
    // The answer records the proposed folder and name, then returns a path in the test's folder.
    // The name comes without extension: PIN_Jean_Dupont is proposed and PIN_Jean_Dupont.pdf is
    // written.
    u.EnregistrerSous = enregistrement.Reponse();
    // Runs during ImprimerMessage, so the rights and text noted are those of the file as handed
    // over for opening. A failed ASSERT in here leaves only the lambda, hence the separate check
    // afterwards that a path was received.
    u.OuvrirPourImprimer = [&](const String& AChemin) {
      fichier = U8(AChemin);
      struct stat etat {};
      ASSERT_EQ(0, ::stat(fichier.c_str(), &etat));
      // st_mode also holds the file type; the mask keeps the permission bits, to compare with
      // 0600, read and write for the owner alone.
      droits = etat.st_mode & 0777;
      texte = ExecuterOutil("pdftotext", {fichier.string(), "-"}).Texte;
    };
    const String lettre = LettreCodePIN(Destinataire(u"Jean", u"Dupont"), u"Produit", u"482913");
    EXPECT_FALSE(u.ImprimerMessage(lettre));
    ASSERT_FALSE(fichier.empty());
    EXPECT_EQ(enregistrement.DossierPropose, U8(DossierDocumentsUtilisateur()));
    EXPECT_EQ(enregistrement.NomPropose, "PIN_Jean_Dupont");
    EXPECT_EQ(fichier, enregistrement.Dossier / "PIN_Jean_Dupont.pdf");
    EXPECT_EQ(0600u, droits);
    EXPECT_NE(std::string::npos, texte.find("482913")) << texte;
    EXPECT_NE(std::string::npos, texte.find("M. Jean Dupont,")) << texte;

    // Cancelled: nothing written, nothing opened.
    fichier.clear();
    u.EnregistrerSous = [](const String&, String&) { return false; };
    // Cancelling is not an error: the result is empty as after a success, and only the path left
    // empty shows that nothing was opened.
    EXPECT_FALSE(u.ImprimerMessage(lettre));
    EXPECT_TRUE(fichier.empty());
  }
  EXPECT_TRUE(std::filesystem::exists(enregistrement.Dossier / "PIN_Jean_Dupont.pdf"));
  // Exactly one entry: neither the cancelled attempt nor the writing of the PDF may leave another
  // file beside the letter.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(enregistrement.Dossier),
                          std::filesystem::directory_iterator()), 1);
}

// The letters of several users in one PDF, each on a page of its own,
// named after the document.
TEST_F(EchangeMessageIhm, LesLettresDePlusieursUtilisateursUneParPage) {
  // The document name is given here, and the file is expected as MotsDePasse.pdf, without Jean
  // Dupont's name although he is the provider's recipient, since the PDF holds other users'
  // letters too.
  TUtilitaireEchangeMessage u(Nouveau<TGestionEchangeMessageUtilisateur>(Destinataire(u"Jean", u"Dupont"), nullptr,
                                                                       nullptr, u"MotsDePasse"));
  std::filesystem::path fichier;
  std::string informations;
  std::vector<std::string> pages;
  TEnregistrementLettreEssai enregistrement;
  u.EnregistrerSous = enregistrement.Reponse();
  u.OuvrirPourImprimer = [&](const String& AChemin) {
    fichier = U8(AChemin);
    informations = ExecuterOutil("pdfinfo", {fichier.string()}).Texte;
    // Options -f and -l set to the same number extract a single page, so each text can be tied to
    // its page.
    for (int p = 1; p <= 2; ++p)
      pages.push_back(ExecuterOutil("pdftotext", {"-f", std::to_string(p), "-l", std::to_string(p), fichier.string(), "-"}).Texte);
  };
  const String produit = u"Produit";
  EXPECT_FALSE(u.ImprimerMessages({LettreMotDePasse({Destinataire(u"Jean", u"Dupont"), u"jdupont", u"Mdp-Jean-1"}, produit),
                                   LettreMotDePasse({Destinataire(u"Anne", u"Durand"), u"adurand", u"Mdp-Anne-2"}, produit)}));
  EXPECT_EQ("MotsDePasse.pdf", fichier.filename());
  // The loop reads two pages whatever the PDF holds, so only this count would reveal a third, such
  // as a blank one at the end.
  EXPECT_TRUE(std::regex_search(informations, std::regex("\nPages: +2\n"))) << informations;
  // Stops the test here if the PDF was never opened, as the lines below index both pages.
  ASSERT_EQ(2u, pages.size());
  EXPECT_NE(std::string::npos, pages[0].find("Mdp-Jean-1")) << pages[0];
  EXPECT_EQ(std::string::npos, pages[0].find("Mdp-Anne-2")) << pages[0];
  EXPECT_NE(std::string::npos, pages[1].find("M. Anne Durand,")) << pages[1];
  EXPECT_NE(std::string::npos, pages[1].find("Mdp-Anne-2")) << pages[1];
}

} // namespace EchangeMessageTest
