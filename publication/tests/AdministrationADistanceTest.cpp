// The remote-administration settings as the section keeps them, the
// manager's handling of them without a running controller, and what it passes
// on to the consoles of its local socket.
#include "application/LienServiceSysteme.h"
#include "application/NotifieursServeur.h"
#include "communication/ConnecteurServiceCommunication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/UtilitairesWinsock.h"
#include "communication/tests/OutilsCommunication.h"
#include "operations/update/ClientSvcMaj.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "publication/remoteadmin/StockageInfosAdministrationADistance.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace AdministrationADistanceTest {

using namespace Quorlin;
using QuorlinTest::TPersistanceMemoire;

struct TReglagesEssai {
  String Nom = u"avant";
  String Descriptif = u"avant";
  bool TcpActif = true;
  String Adresse = u"avant";
  uint16_t Port = 1;
  TypeBlocsIp Blocs{ChaineVersBlocIp(u"1.2.3.4/32")};
  String Empreinte = u"avant";
};

TReglagesEssai Lire(TPersistanceMemoire* APersistance) {
  TReglagesEssai r;
  TStockageInfosAdministrationADistance::Lire(APersistance, r.Nom, r.Descriptif, r.TcpActif, r.Adresse, r.Port,
                                             r.Blocs, r.Empreinte);
  return r;
}

TEST(StockageInfosAdministrationADistance, SansTcpLEcouteSeRelitVide) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  TStockageInfosAdministrationADistance::Ecrire(p.Get(), u"Lycée", u"Salle 12", false, u"10.0.0.5", 9000, {}, u"");
  EXPECT_EQ(U8(p->Texte()), "<ROOT><PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>Lycée</NOM>"
                            "<DESCRIPTIF>Salle 12</DESCRIPTIF></PARAMETRESADMINISTRATIONADISTANCE></ROOT>");
  const TReglagesEssai r = Lire(p.Get());
  EXPECT_EQ(r.Nom, u"Lycée");
  EXPECT_EQ(r.Descriptif, u"Salle 12");
  EXPECT_FALSE(r.TcpActif);
  EXPECT_EQ(r.Adresse, u"");
  EXPECT_EQ(r.Port, 0);
  EXPECT_TRUE(r.Blocs.empty());
  EXPECT_EQ(r.Empreinte, u"");
}

TEST(StockageInfosAdministrationADistance, SectionComplete) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  const TypeBlocsIp blocs{ChaineVersBlocIp(u"192.168.1.0/24"), ChaineVersBlocIp(u"::1/128")};
  TStockageInfosAdministrationADistance::Ecrire(p.Get(), u"N", u"D", true, u"::", 8295, blocs, u"AB01");
  EXPECT_EQ(U8(p->Texte()), "<ROOT><PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>N</NOM>"
                            "<DESCRIPTIF>D</DESCRIPTIF><TCPACTIF>true</TCPACTIF><ADRESSEECOUTE>::</ADRESSEECOUTE>"
                            "<PORTTCP>8295</PORTTCP><ADRESSESAUTORISEES>192.168.1.0/24</ADRESSESAUTORISEES>"
                            "<ADRESSESAUTORISEES>::1/128</ADRESSESAUTORISEES>"
                            "<EMPREINTECERTIFICAT>AB01</EMPREINTECERTIFICAT></PARAMETRESADMINISTRATIONADISTANCE></ROOT>");
  const TReglagesEssai r = Lire(p.Get());
  EXPECT_TRUE(r.TcpActif);
  EXPECT_EQ(r.Adresse, u"::");
  EXPECT_EQ(r.Port, 8295);
  ASSERT_EQ(r.Blocs.size(), 2u);
  EXPECT_EQ(BlocIpVersChaine(r.Blocs[1]), BlocIpVersChaine(blocs[1]));
  EXPECT_EQ(r.Empreinte, u"AB01");
}

TEST(StockageInfosAdministrationADistance, UnBlocIlliSibleEstIgnoreLesAutresGardes) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(
      u"<ROOT><PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><ADRESSESAUTORISEES>10.1.0.0/16</ADRESSESAUTORISEES>"
      u"<ADRESSESAUTORISEES>10.0.0.1/40</ADRESSESAUTORISEES><ADRESSESAUTORISEES>pas un bloc</ADRESSESAUTORISEES>"
      u"<ADRESSESAUTORISEES>172.16.0.0/12</ADRESSESAUTORISEES></PARAMETRESADMINISTRATIONADISTANCE></ROOT>"));
  const TReglagesEssai r = Lire(p.Get());
  ASSERT_EQ(r.Blocs.size(), 2u);
  EXPECT_EQ(BlocIpVersChaine(r.Blocs[0]), u"10.1.0.0/16");
  EXPECT_EQ(BlocIpVersChaine(r.Blocs[1]), u"172.16.0.0/12");
}

TEST(StockageInfosAdministrationADistance, SansSectionRienNEstTouche) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  const TReglagesEssai r = Lire(p.Get());
  const TReglagesEssai avant;
  EXPECT_EQ(r.Nom, avant.Nom);
  EXPECT_TRUE(r.TcpActif);
  EXPECT_EQ(r.Port, 1);
  EXPECT_EQ(r.Blocs.size(), 1u);
}

// Without a local socket the manager keeps its settings and opens nothing.
TEST(GestionAdministrationADistance, PortParDefautEtReinitialisation) {
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  TypeCollaborateursAdministrationADistance c;
  c.Persistance = TRef<IPersistanceParametresApplicatif>(p.Get());
  TRef<TGestionAdministrationADistance> g(Nouveau<TGestionAdministrationADistance>(c, nullptr, u"ADMINRODURUZIVA"));
  g->SetPortTCPParDefaut(PortAdministrationADistanceParDefaut);
  TypeParametresAdministrationDistance r;
  TypeBlocsIp blocs;
  String message;
  g->GetParametresAdministration(r, blocs, message);
  EXPECT_FALSE(r.Activer);
  EXPECT_EQ(r.AdresseEcoute, u"0.0.0.0");
  EXPECT_EQ(r.PortTCP, 8295);
  EXPECT_TRUE(blocs.empty());
  EXPECT_EQ(p->FSauvegardes, 1);
  // A stored port is kept.
  g->SetParametresAdministration(false, u"::", 9100);
  TRef<TGestionAdministrationADistance> g2(Nouveau<TGestionAdministrationADistance>(c, nullptr, u"ADMINRODURUZIVA"));
  g2->SetPortTCPParDefaut(PortAdministrationADistanceParDefaut);
  g2->GetParametresAdministration(r, blocs, message);
  // TCP off: the listening is not stored, the default comes back.
  EXPECT_EQ(r.PortTCP, 8295);
  g2->SetParametresAdministration(true, u"::", 9100);
  g2->InitialiserParametres();
  g2->GetParametresAdministration(r, blocs, message);
  EXPECT_FALSE(r.Activer);
  EXPECT_EQ(r.PortTCP, 8295);
  g->Liberer();
  g2->Liberer();
}

TEST(GestionAdministrationADistance, DescriptionDuServiceAvecLesLibelles) {
  const struct {
    const char16_t* Nom;
    const char16_t* Descriptif;
    const char16_t* Attendu;
  } cas[] = {
      {u"Lycée", u"Salle 12", u"Contrôleur (Lycée - Salle 12)"},
      {u"  Lycée ", u"", u"Contrôleur (Lycée)"},
      {u"", u"Salle 12", u"Contrôleur (Salle 12)"},
      {u" ", u"\t", u"Contrôleur"},
      {u"", u"", u"Contrôleur"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TGestionAdministrationADistance::DescriptionService(u"Contrôleur", c.Nom, c.Descriptif), c.Attendu)
        << U8(String(c.Nom)) << "|" << U8(String(c.Descriptif));
}

namespace {

// What the consoles of the local socket are told, one line per call.
class TConsolesEssai : public TImplemente<TObjetInterfacable, IFabriqueProgressionAsync, INotificationMessagesServeur,
                                          IAbonneClientSvcMaj> {
  QL_CLASSE(TConsolesEssai, TObjetInterfacable)
public:
  void Creer(const TGUID& AId, TQLPatienceOptions AOptions, const String& ATitre) override {
    Noter("Creer", AId, Options(AOptions) + " " + U8(ATitre));
  }
  void Liberer(const TGUID& AId) override { Noter("Liberer", AId, ""); }
  void Demarrer(const TGUID& AId) override { Noter("Demarrer", AId, ""); }
  void Arreter(const TGUID& AId) override { Noter("Arreter", AId, ""); }
  void SetTexte(const TGUID& AId, const String& ATexte) override { Noter("SetTexte", AId, U8(ATexte)); }
  void SetTexteSecondaire(const TGUID& AId, const String& ATexte) override {
    Noter("SetTexteSecondaire", AId, U8(ATexte));
  }
  void SetPosition(const TGUID& AId, int32_t A) override { Noter("SetPosition", AId, std::to_string(A)); }
  void SetMin(const TGUID& AId, int32_t A) override { Noter("SetMin", AId, std::to_string(A)); }
  void SetMax(const TGUID& AId, int32_t A) override { Noter("SetMax", AId, std::to_string(A)); }
  void SetOptions(const TGUID& AId, TQLPatienceOptions A) override {
    Noter("SetOptions", AId, Options(A));
  }
  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override {
    Lignes.push_back("SurAjoutMessage " + U8(AMessage) + " " + U8(ATitre) + (AFormatHTML ? " html" : " texte"));
  }
  void SurArretPourMaj() override { Lignes.push_back("SurArretPourMaj"); }
  void SurMajProgrammee(TypeProduitQuorlin, TypeGenreApplicationQuorlin, const TypeVersion& AVersion, int32_t ASecondes,
                        TypeNatureDelaiAvantMaj) override {
    Lignes.push_back("SurMajProgrammee " + U8(AVersion.EnChaine()) + " " + std::to_string(ASecondes));
  }
  void SurMajAnnulee() override { Lignes.push_back("SurMajAnnulee"); }

  std::vector<std::string> Lignes;

private:
  static std::string Options(TQLPatienceOptions A) {
    return A.Contient(TQLPatienceOption::QLPOInfinie) ? "infinie" : "finie";
  }
  void Noter(const char* AAppel, const TGUID& AId, const std::string& AReste) {
    Lignes.push_back(std::string(AAppel) + " " + U8(AId.EnChaine()) + (AReste.empty() ? "" : " " + AReste));
  }
};

// An update client whose notices the test gives: it only keeps its
// subscribers.
class TClientSvcMajEssai : public TClientSvcMaj {
  QL_CLASSE(TClientSvcMajEssai, TClientSvcMaj)
public:
  TClientSvcMajEssai() : TClientSvcMaj(nullptr) {}
  void Abonner(IAbonneClientSvcMaj* AAbonne) override { Abonnes.emplace_back(AAbonne); }
  void Desabonner(IAbonneClientSvcMaj* AAbonne) override {
    std::erase_if(Abonnes, [&](const TRef<IAbonneClientSvcMaj>& A) { return A.Get() == AAbonne; });
  }
  bool MettreAJourVersDerniereVersion(bool) override { return false; }
  bool MettreAJourVersVersion(const TypeVersion&, bool, bool) override { return false; }
  std::vector<TRef<IAbonneClientSvcMaj>> Abonnes;
};

} // namespace

// The local socket of the administration's consoles, served by a pipe
// connector of its own name.
struct TTubeAdministrationEssai {
  QuorlinTest::TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente{Nouveau<QuorlinTest::TAttenteServices>()};
  TRef<TTimeoutInterlocuteur> Timeout{Nouveau<TTimeoutInterlocuteur>()};
  TRef<IConnecteurServiceCommunication> Connecteur;
  TRef<TInterlocuteurServiceCommunication> Tube;
  explicit TTubeAdministrationEssai(const String& ANom) {
    Connecteur = TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurServeurTubesNommes>(
        Attente.Get(), u"\\\\.\\pipe\\Quorlin\\Essais\\" + ANom,
        TRef<IFabriqueInvocateursInterlocuteurs>(
            Nouveau<TFabriqueInvocateursInterlocuteurs>(0x800, Attente.Get(), Timeout.Get()))
            .Get(),
        VersionEnveloppeProgrammes, 0x40080003, 0));
    Tube = TRef<TInterlocuteurServiceCommunication>(
        Nouveau<TInterlocuteurServiceCommunication>(0x100, Connecteur.Get(), nullptr, true, nullptr, nullptr));
  }
};

// Progress, server messages and update notices reach the consoles of the
// local socket, with their arguments; once released, the manager passes
// nothing on and has left its sources.
TEST(GestionAdministrationADistance, LesConsolesApprennentProgressionMessagesEtMisesAJour) {
  TTubeAdministrationEssai essai(u"Administration");
  TRef<TInterlocuteurServiceCommunication>& tube = essai.Tube;
  TRef<TClientSvcMajEssai> client(Nouveau<TClientSvcMajEssai>());
  TypeCollaborateursAdministrationADistance c;
  c.ClientSvcMaj = TRef<IClientSvcMaj>(client.Get());
  c.SourceProgression = TInvocateurMultiple::Creer<IFabriqueProgressionAsync>(
      TypeGestionExceptionInvocationMultiple::geiAbandonner);
  c.SourceMessagesServeur = TInvocateurMultiple::Creer<INotificationMessagesServeur>(
      TypeGestionExceptionInvocationMultiple::geiAbandonner);
  TRef<TGestionAdministrationADistance> g(Nouveau<TGestionAdministrationADistance>(c, tube.Get(), u"ADMINRODURUZIVA"));
  ASSERT_EQ(client->Abonnes.size(), 1u);

  TRef<TConsolesEssai> consoles(Nouveau<TConsolesEssai>());
  TGestionnaireInvocateursMultiplesCS* notifications = tube->GetGestionnaireInvocateursMultiplesCS();
  notifications->GetInvocateur<IFabriqueProgressionAsync>()->Abonner(consoles.Get(), false);
  notifications->GetInvocateur<INotificationMessagesServeur>()->Abonner(consoles.Get(), false);
  notifications->GetInvocateur<IAbonneClientSvcMaj>()->Abonner(consoles.Get(), false);
  // The stop for an update goes to the consoles of the local socket alone.
  g->NotificationsConsolesLocales()->GetInvocateur<IAbonneClientSvcMaj>()->Abonner(consoles.Get(), false);

  const TGUID id = TGUID::De("{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}");
  const std::string i = U8(id.EnChaine());
  TRef<IFabriqueProgressionAsync> progression = c.SourceProgression->Invocateur();
  progression->Creer(id, TQLPatienceOptions{TQLPatienceOption::QLPOInfinie}, u"Import");
  progression->Demarrer(id);
  progression->SetTexte(id, u"Lecture");
  progression->SetTexteSecondaire(id, u"élèves.csv");
  progression->SetMin(id, 5);
  progression->SetMax(id, 80);
  progression->SetPosition(id, 40);
  progression->SetOptions(id, TQLPatienceOptions());
  progression->Arreter(id);
  progression->Liberer(id);
  c.SourceMessagesServeur->Invocateur()->SurAjoutMessage(u"Base chargée", u"Contrôleur", true);
  IAbonneClientSvcMaj* maj = client->Abonnes[0].Get();
  TypeVersion version;
  ASSERT_TRUE(TypeVersion::TryDepuisChaine(u"26.1.0.7", version));
  maj->SurMajProgrammee(TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, version, 300,
                        TypeNatureDelaiAvantMaj::ndmDelaiCourt);
  maj->SurMajAnnulee();
  ASSERT_EQ(TSingletonServiceNTQuorlin::StatutSortie(), 0);
  maj->SurArretPourMaj();
  // The service stops for the update: its exit status says so.
  EXPECT_NE(TSingletonServiceNTQuorlin::StatutSortie(), 0);
  TSingletonServiceNTQuorlin::SignalerRaisonArret(TypeRaisonArretServiceNT::RA_NonSpecifiee);

  const std::vector<std::string> attendu = {
      "Creer " + i + " infinie Import",
      "Demarrer " + i,
      "SetTexte " + i + " Lecture",
      "SetTexteSecondaire " + i + " élèves.csv",
      "SetMin " + i + " 5",
      "SetMax " + i + " 80",
      "SetPosition " + i + " 40",
      "SetOptions " + i + " finie",
      "Arreter " + i,
      "Liberer " + i,
      "SurAjoutMessage Base chargée Contrôleur html",
      "SurMajProgrammee 26.1.0.7 300",
      "SurMajAnnulee",
      "SurArretPourMaj",
  };
  EXPECT_EQ(consoles->Lignes, attendu);

  g->Liberer();
  EXPECT_TRUE(client->Abonnes.empty());
  const size_t avant = consoles->Lignes.size();
  progression->SetPosition(id, 41);
  c.SourceMessagesServeur->Invocateur()->SurAjoutMessage(u"après", u"", false);
  EXPECT_EQ(consoles->Lignes.size(), avant);
  tube->Fermer();
}

// The journal of the local socket names the roles of the consoles that come
// and go in words, each bit it does not know as such.
TEST(GestionAdministrationADistance, LeJournalDesConnexionsNommeLesRoles) {
  TTubeAdministrationEssai essai(u"JournalAdministration");
  TRef<TInterlocuteurServiceCommunication>& tube = essai.Tube;
  QuorlinTest::TDossierTemporaire dossier;
  TypeCollaborateursAdministrationADistance c;
  c.DossierDonnees = dossier.CheminChaine();
  TRef<TGestionAdministrationADistance> g(Nouveau<TGestionAdministrationADistance>(c, tube.Get(), u"ADMINRODURUZIVA"));

  const struct {
    int32_t Roles;
    const char* Ligne;
  } cas[] = {
      {0x400, "Connexion établie (rôles : console d'administration)"},
      {0x600, "Connexion établie (rôles : administration à distance par TCP, console d'administration)"},
      {0x400 | 0x10000, "Connexion établie (rôles : console d'administration, autre rôle 0x10000)"},
      {0, "Connexion établie (rôles : aucun)"},
  };
  std::vector<TRef<TInterlocuteur>> pairs;
  for (const auto& k : cas) {
    pairs.push_back(TRef<TInterlocuteur>(
        Nouveau<TInterlocuteur>(k.Roles, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr)));
    tube->GetAbonnes()->Invocateur()->SurConnexion(pairs.back()->CommeInterlocuteur());
  }
  tube->GetAbonnes()->Invocateur()->SurErreur(pairs[0]->CommeInterlocuteur(), u"canal fermé", false);
  tube->GetAbonnes()->Invocateur()->SurDeconnexion(pairs[0]->CommeInterlocuteur());

  std::string journal;
  for (const auto& f : std::filesystem::recursive_directory_iterator(dossier.Chemin()))
    if (f.is_regular_file() && f.path().extension() == ".log") {
      std::ifstream fichier(f.path());
      journal += std::string(std::istreambuf_iterator<char>(fichier), {});
    }
  for (const auto& k : cas) EXPECT_NE(journal.find(std::string(k.Ligne) + "\r\n"), std::string::npos) << k.Ligne << "\n" << journal;
  EXPECT_NE(journal.find("Erreur : canal fermé (rôles : console d'administration)\r\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Connexion rompue (rôles : console d'administration)\r\n"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("0x400"), std::string::npos) << journal;

  g->Liberer();
  for (const TRef<TInterlocuteur>& p : pairs) p->Fermer();
  tube->Fermer();
}

} // namespace AdministrationADistanceTest
