#include "operations/messages/ListeMessagesAEnvoyer.h"
#include "operations/messages/MessageAEnvoyer.h"
#include "operations/messages/RoduruzivaEtatApplication.h"
#include "foundation/Temps.h"
#include "tests/support/Support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;
namespace fs = std::filesystem;

namespace MessagesTest {

TRef<IResultat> Archivage(const String& AInfo) { return Nouveau<TMessageEchecArchivage>(AInfo); }

String InfoDe(const TRef<IResultat>& AMessage) {
  auto* m = dynamic_cast<TMessageAvecInfo*>(AMessage.Get());
  return m ? String(m->ClassName()) + u":" + m->Info() : u"?";
}

std::vector<String> Infos(const TRef<TListeMessagesParDestinataire>& AListe) {
  std::vector<String> r;
  if (AListe)
    for (const TRef<IResultat>& m : AListe->GetMessages()) r.push_back(InfoDe(m));
  return r;
}

struct TDocumentEssai {
  TDocumentXml Document = TDocumentXml::DepuisTexte(u"<ROOT/>");
  TNoeudXml Racine() { return Document.SelectionnerNoeud(u"/ROOT"); }
  String Texte() { return Racine().EnTexte(); }
};

TEST(ListeMessagesAEnvoyer, ADuplicateIsJudgedOnClassAndContentAndComesBackOnceFetched) {
  TListeMessagesAEnvoyer liste;
  const String moi = u"00_0000002a";
  liste.AjouterMessage(u"A", moi, Archivage(u"base 1").Get());
  liste.AjouterMessage(u"A", moi, Archivage(u"base 1").Get());   // the same: dropped
  liste.AjouterMessage(u"A", moi, Archivage(u"base 2").Get());   // another text: kept
  liste.AjouterMessage(u"A", moi, Nouveau<TMessageEchecSauvegarde>(u"base 1"));  // another class: kept
  liste.AjouterMessage(u"A", moi, Nouveau<TMessageReinitialisationProfils>());
  liste.AjouterMessage(u"A", moi, Nouveau<TMessageEspaceDisqueInsuffisant>());  // empty texts, distinct: kept
  const String contextes[] = {u"A"};
  auto pris = liste.GetMessages(contextes, moi);
  ASSERT_TRUE(pris);
  EXPECT_EQ(pris->GetMessages().size(), 5u);
  EXPECT_EQ(Infos(pris)[0], u"TMessageEchecArchivage:base 1");
  EXPECT_EQ(Infos(pris)[2], u"TMessageEchecSauvegarde:base 1");
  EXPECT_FALSE(liste.GetMessages(contextes, moi));
  liste.AjouterMessage(u"A", moi, Archivage(u"base 1").Get());
  EXPECT_EQ(Infos(liste.GetMessages(contextes, moi)), std::vector<String>{u"TMessageEchecArchivage:base 1"});
}

TEST(ListeMessagesAEnvoyer, FetchingSeveralContextsAnswersInTheirOrderAndEmptiesTheStoredForm) {
  TDocumentEssai doc;
  TListeMessagesAEnvoyer liste;
  liste.InitialiserPersistance(doc.Racine());
  liste.AjouterMessage(u"B", u"r", Archivage(u"b").Get());
  liste.AjouterMessage(u"A", u"r", Archivage(u"a1").Get());
  liste.AjouterMessage(u"A", u"r", Archivage(u"a2").Get());
  liste.AjouterMessage(u"A", u"autre", Archivage(u"x").Get());
  EXPECT_NE(doc.Texte().find(u"<CLE>A|r</CLE>"), String::npos);
  const String contextes[] = {u"A", u"C", u"B"};
  EXPECT_EQ(Infos(liste.GetMessages(contextes, u"r")),
            (std::vector<String>{u"TMessageEchecArchivage:a1", u"TMessageEchecArchivage:a2",
                                 u"TMessageEchecArchivage:b"}));
  EXPECT_EQ(doc.Texte().find(u"A|r"), String::npos);
  EXPECT_NE(doc.Texte().find(u"A|autre"), String::npos);
  const String autres[] = {u"A"};
  liste.GetMessages(autres, u"autre");
  EXPECT_EQ(doc.Texte().find(u"MESSAGES"), String::npos);
}

TEST(ListeMessagesAEnvoyer, StoredMessagesAreReadBackWithEveryField) {
  TDocumentEssai doc;
  {
    TListeMessagesAEnvoyer liste;
    liste.InitialiserPersistance(doc.Racine());
    auto* disque = Nouveau<TMessageEspaceDisqueInsuffisant>();
    disque->Application = u"Serveur | «é»";
    disque->EspaceNecessaire = 5000000000LL;
    disque->Lecteurs = {u"C:", u"", u"D|:", u"\uFDD0|\uFDD0\uFDD0"};
    liste.AjouterMessage(u"A", u"r", disque);
    auto* client = Nouveau<TMessageMiseAJourClientSpecifique>();
    client->Application = u"Client";
    client->Precision = u"1.2";
    client->DateConnexion = 46000.75;
    liste.AjouterMessage(u"A", u"r", client);
    liste.AjouterMessage(u"B", u"r", Archivage(u"ligne 1\r\nligne 2 <&>").Get());
  }
  TListeMessagesAEnvoyer relue;
  relue.InitialiserPersistance(doc.Racine());
  const String contextes[] = {u"A", u"B"};
  auto pris = relue.GetMessages(contextes, u"r");
  ASSERT_TRUE(pris);
  ASSERT_EQ(pris->GetMessages().size(), 3u);
  auto* disque = dynamic_cast<TMessageEspaceDisqueInsuffisant*>(pris->GetMessages()[0].Get());
  ASSERT_NE(disque, nullptr);
  EXPECT_EQ(disque->Application, u"Serveur | «é»");
  EXPECT_EQ(disque->EspaceNecessaire, 5000000000LL);
  EXPECT_EQ(disque->Lecteurs, (std::vector<String>{u"C:", u"", u"D|:", u"\uFDD0|\uFDD0\uFDD0"}));
  auto* client = dynamic_cast<TMessageMiseAJourClientSpecifique*>(pris->GetMessages()[1].Get());
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->Precision, u"1.2");
  EXPECT_DOUBLE_EQ(client->DateConnexion, 46000.75);
  EXPECT_EQ(InfoDe(pris->GetMessages()[2]), u"TMessageEchecArchivage:ligne 1\r\nligne 2 <&>");
}

TEST(ListeMessagesAEnvoyer, LoadingStopsAtTheFirstBadEntryAndKeepsWhatCameBefore) {
  TListeMessagesParDestinataire modele;
  modele.Ajouter(Archivage(u"ok").Get());
  const String bon = modele.EnTexte();
  ASSERT_EQ(bon, u"\uFEFF1|TMESSAGEECHECARCHIVAGE|0|ok|");
  struct TCas {
    const char* Nom;
    String Messages;  // after a first good key "K|r"
    String Erreur;    // empty: loads
  } cas[] = {
      {"no key: skipped", u"<MESSAGE><LISTE>" + bon + u"</LISTE></MESSAGE>", u""},
      {"empty key", u"<MESSAGE><CLE/><LISTE>" + bon + u"</LISTE></MESSAGE>", u"Clé non renseignée"},
      {"no list", u"<MESSAGE><CLE>L|r</CLE></MESSAGE>", u"Noeud manquant :LISTE"},
      {"key twice", u"<MESSAGE><CLE>K|r</CLE><LISTE>" + bon + u"</LISTE></MESSAGE>",
       u"Double désérialisation des messages d'une même clé"},
      {"last separator missing", u"<MESSAGE><CLE>L|r</CLE><LISTE>" + bon.substr(0, bon.size() - 1) +
                                     u"</LISTE></MESSAGE>",
       u"Erreur de lecture du flux"},
      {"not a result", u"<MESSAGE><CLE>L|r</CLE><LISTE>1|TListeMessagesParDestinataire|0|</LISTE></MESSAGE>",
       u"Erreur de lecture du flux"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TDocumentEssai doc;
    doc.Document = TDocumentXml::DepuisTexte(u"<ROOT><MESSAGES><MESSAGE><CLE>K|r</CLE><LISTE>" + bon +
                                            u"</LISTE></MESSAGE>" + c.Messages + u"</MESSAGES></ROOT>");
    TListeMessagesAEnvoyer liste;
    String erreur;
    try {
      liste.InitialiserPersistance(doc.Racine());
    } catch (const Exception& e) {
      erreur = e.Message();
    }
    EXPECT_EQ(erreur, c.Erreur);
    const String contextes[] = {u"K"};
    EXPECT_EQ(Infos(liste.GetMessages(contextes, u"r")), std::vector<String>{u"TMessageEchecArchivage:ok"});
  }
}

TEST(MessageAEnvoyer, EachClassGivesItsNotification) {
  auto disque = [](std::vector<String> ALecteurs) {
    auto* m = Nouveau<TMessageEspaceDisqueInsuffisant>();
    m->Application = u"Serveur";
    m->EspaceNecessaire = 200;
    m->Lecteurs = std::move(ALecteurs);
    return TRef<IResultat>(m);
  };
  auto client = [](TMessageMiseAJourClient* m, const String& APrecision, const String& AEmplacement) {
    m->Application = u" Client ";
    m->Precision = APrecision;
    m->VersionServeur = u"2026.1";
    m->Emplacement = AEmplacement;
    return TRef<IResultat>(m);
  };
  const auto zone = TypeAffichagesNotification{TypeAffichageNotification::affZone};
  const auto popup = TypeAffichagesNotification{TypeAffichageNotification::affZone, TypeAffichageNotification::affPopup};
  struct TCas {
    TRef<IResultat> Message;
    String Titre, Texte;
    TypeAffichagesNotification Affichage;
  } cas[] = {
      {Archivage(u"<b>"), u"Echec de l'archivage du <b>", u"", zone},
      {Nouveau<TMessageEchecImportExportAuto>(u"a & \"b\"\r\n<c>"), u"Echec des import/export automatiques",
       u"a &amp; &quot;b&quot;<br />&lt;c&gt;", zone},
      {Nouveau<TMessageCorrectionDroitsProfils>(u"x"), u"Réinitialisation des autorisations", u"x", popup},
      {Nouveau<TMessageReinitialisationProfils>(), u"Réinitialisation utilisateurs",
       u"Suite à une erreur, vos utilisateurs administratifs ont dû être supprimés.", popup},
      {disque({}), u"Espace disque insuffisant",
       u"Pour assurer son fonctionnement, Serveur nécessite 200 Mo d'espace disque disponible.<br />Certains "
       u"lecteurs du poste où est installé cette application ne remplissent pas ces conditions : .",
       zone},
      {disque({u"C:", u"D:"}), u"Espace disque insuffisant",
       u"Pour assurer son fonctionnement, Serveur nécessite 200 Mo d'espace disque disponible.<br />Certains "
       u"lecteurs du poste où est installé cette application ne remplissent pas ces conditions : C:, D:.",
       zone},
      {client(Nouveau<TMessageClientIncompatible>(), u"", u"poste<1>"), u"Tentative de connexion",
       u"Une application a tenté de se connecter au  Client  depuis le poste &quot;poste&lt;1&gt;&quot;.<br />Il "
       u"est vivement conseillé de désinstaller cette application ou de modifier ses paramètres de connexion.",
       zone},
      {client(Nouveau<TMessageClientIncompatible>(), u"Appli", u"p"), u"Tentative de connexion",
       u"L'application Appli a tenté de se connecter au  Client  depuis le poste &quot;p&quot;.<br />Il est "
       u"vivement conseillé de désinstaller cette application ou de modifier ses paramètres de connexion.",
       zone},
      {client(Nouveau<TMessageMiseAJourClientSurDisqueDistant>(), u"", u"\\\\srv\\partage\\app\\client.exe"),
       u"Une application client à mettre à jour",
       u"Un Client installé sur un autre ordinateur n'est pas dans la bonne version.<br />Il s'agit d'un client "
       u"partagé installé sur \\\\srv\\partage.<br /><br />Nous vous conseillons d'installer la mise à jour "
       u"2026.1 sur cet autre poste.",
       zone},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Titre));
    auto notifiable = Supports<IGestionCentraleNotification>(c.Message);
    ASSERT_TRUE(notifiable);
    TypeInfosSection section;
    TNotificationProps n;
    notifiable->GetNotification(section, n);
    EXPECT_EQ(n.FTitle, c.Titre);
    EXPECT_EQ(n.FCaption, c.Texte);
    EXPECT_TRUE(n.FAffichage == c.Affichage);
    EXPECT_EQ(n.FId, String(dynamic_cast<TObjet*>(c.Message.Get())->ClassName()));
    EXPECT_EQ(n.FType, TypeNotification::nUnique);
    EXPECT_EQ(n.FAction, TypeActionBoutonNotification::abnFermer);
    EXPECT_EQ(n.FCompteur, 1);
    EXPECT_EQ(section.IndexAffichage, TypeSectionNotification::secAdministration);
    EXPECT_EQ(section.TitleIcon, 0xF114);
    EXPECT_EQ(section.Color, 0x006DBBFBu);
    EXPECT_GT(n.FDate, 40000.0);
  }
}

TEST(MessageAEnvoyer, AClientOutOfDateIsDatedByItsConnection) {
  auto* m = Nouveau<TMessageMiseAJourClientSpecifique>();
  TRef<IResultat> garde(m);
  m->Application = u"Client <X>";
  m->Emplacement = u"poste";
  m->Precision = u"1.0";
  m->VersionServeur = u"2.0";
  m->DateConnexion = 46000.75;  // 9 December 2025, 18:00
  TypeInfosSection section;
  TNotificationProps n;
  m->GetNotification(section, n);
  EXPECT_EQ(n.FTitle, u"Une application Client &lt;X&gt; à mettre à jour");
  EXPECT_EQ(n.FCaption, u"Le Client &lt;X&gt; installé sur poste s'est connecté le 09/12/2025 à 18:00 au serveur.<br />"
                        u"Sa version (1.0) était antérieure à celle du serveur (2.0), nous vous conseillons de "
                        u"procéder à sa mise à jour.");
  EXPECT_DOUBLE_EQ(n.FDate, 46000.0);
}

TEST(RoduruzivaEtatApplication, RecipientsAreNamedByKindAndIdentifier) {
  EXPECT_EQ(IdentDestinataire(GU_BaseUti, 42), u"00_0000002a");
  EXPECT_EQ(IdentDestinataire(GU_ServeurDonnees, 0xFFFFFFFFu), u"01_ffffffff");
}

struct TEtatEssai {
  TDossierTemporaire Dossier;
  fs::path Fichier() const { return Dossier.Chemin() / "controleur.xcfg"; }
  std::vector<TypeCandidatSuperAdministrateur> Utilisateurs;
  TRef<TRoduruzivaEtatApplication> Ouvrir() {
    TRef<IPersistanceParametresApplicatif> p =
        Nouveau<TPersistanceParametresApplicatif>(U(Fichier().string()), nullptr, u"1.0");
    return Nouveau<TRoduruzivaEtatApplication>(p.Get(), [this] { return Utilisateurs; });
  }
};

TEST(RoduruzivaEtatApplication, MessagesSurviveARestartAndOnlyEligibleSuperAdministratorsGetThem) {
  TEtatEssai essai;
  essai.Utilisateurs = {
      {1, true, false, true},   // eligible
      {2, true, true, true},    // barred from logging in
      {3, true, false, false},  // no password
      {4, false, false, true},  // not a super-administrator
      {5, true, false, true},   // eligible
  };
  {
    auto etat = essai.Ouvrir();
    etat->AjouterMessageSuperAdministrateurs(u"Admin", Archivage(u"pour tous").Get());
    etat->AjouterMessage(u"Admin", GU_ServeurDonnees, 7, Archivage(u"serveur").Get());
  }
  auto etat = essai.Ouvrir();
  const String contextes[] = {u"Admin"};
  for (uint32_t ident : {2u, 3u, 4u}) EXPECT_FALSE(etat->GetMessages(contextes, GU_BaseUti, ident)) << ident;
  for (uint32_t ident : {1u, 5u})
    EXPECT_EQ(Infos(etat->GetMessages(contextes, GU_BaseUti, ident)),
              std::vector<String>{u"TMessageEchecArchivage:pour tous"});
  EXPECT_EQ(Infos(etat->GetMessages(contextes, GU_ServeurDonnees, 7)),
            std::vector<String>{u"TMessageEchecArchivage:serveur"});
  // Taken messages are gone after a restart too.
  EXPECT_FALSE(essai.Ouvrir()->GetMessages(contextes, GU_BaseUti, 1));
}

TEST(RoduruzivaEtatApplication, AfterAnUnreadableStoreACopyIsKeptAndLaterMessagesSurvive) {
  TEtatEssai essai;
  std::ofstream(essai.Fichier(), std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1.0\"><MESSAGES><MESSAGE><CLE></CLE>"
         "<LISTE>x</LISTE></MESSAGE></MESSAGES></ROOT>";
  {
    auto etat = essai.Ouvrir();
    ASSERT_FALSE(etat->CopieApresEchec().empty());
    std::ifstream copie(fs::path(U8(etat->CopieApresEchec())), std::ios::binary);
    const std::string contenu(std::istreambuf_iterator<char>(copie), {});
    EXPECT_NE(contenu.find("<LISTE>x</LISTE>"), std::string::npos);
    etat->AjouterMessage(u"Admin", GU_BaseUti, 1, Archivage(u"après").Get());
  }
  const String contextes[] = {u"Admin"};
  EXPECT_EQ(Infos(essai.Ouvrir()->GetMessages(contextes, GU_BaseUti, 1)),
            std::vector<String>{u"TMessageEchecArchivage:après"});
}

} // namespace MessagesTest
