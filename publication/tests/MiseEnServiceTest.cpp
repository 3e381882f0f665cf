// Putting the controller into service and out of it, with fakes for the TCP
// connector, the journal, the subscribers and the delegations, and the real
// settings store and announcement.
#include "publication/AdminServeurPublication.h"

#include "communication/PointDAttacheSockets.h"
#include "communication/UtilitairesWinsock.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "communication/I_AdminJournalEvenement.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "publication/ExtensionAdminPublicationRoduruziva.h"
#include "publication/ServeurSignalementUdp.h"
#include "publication/StockageParametresConnexionServeur.h"
#include "serialisation/BinaryFormatter.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace MiseEnServiceTest {

using namespace Quorlin;
using QuorlinTest::MessageDe;
using QuorlinTest::TPersistanceMemoire;

class TConnecteurEssai : public TImplemente<TObjetInterfacable, IConnecteurSockets> {
  QL_CLASSE(TConnecteurEssai, TObjetInterfacable)
public:
  bool EstActif() override { return FActif; }
  void Activer(bool AActiver) override {
    if (!AActiver && FEchecArret) throw Exception(u"coupure impossible");
    FActif = AActiver;
    if (AActiver) ++FActivations;
  }
  TRef<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return {}; }
  int32_t GetVersionProtocole() override { return 17; }
  TRef<IInvocateurMultiple<IAbonneCommunication>> GetAbonnesCommunication() override { return {}; }
  TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> GetAbonnesDemandesDifferees() override { return {}; }
  void Demarrer() override {}
  void EnvoyerDonnees(uint64_t, TBytes&, int32_t) override {}
  void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService) override {}
  void FermerCanal(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
  void LibererService() override {}
  TypeAdresseSocket GetAdresse() override { return FAdresse; }
  void SetAdresse(const TypeAdresseSocket& AAdresse) override {
    if (FActif) throw Exception(u"actif");
    FAdresse = AAdresse;
  }

  bool FActif = false;
  bool FEchecArret = false;
  int FActivations = 0;
  TypeAdresseSocket FAdresse;
};

class TJournalEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    EXPECT_EQ(ACategories, std::vector<String>{u"HIST"});
    FLignes.push_back(IntToStr(AStatut) + u":" + AMessage);
  }
  std::vector<String> FLignes;
};

class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneGestionPublication> {
  QL_CLASSE(TAbonneEssai, TObjetInterfacable)
public:
  void SurPreMiseEnService() override { FAppels.push_back(u"pre"); }
  void QueryActivation(const TypeContexteActivation&) override {
    FAppels.push_back(u"query");
    if (FRefus) FRefus();
  }
  void QueryDesactivation(const TypeContexteDesactivation&) override { FAppels.push_back(u"querydes"); }
  void SurChangementPublication(bool AEnService) override {
    FAppels.push_back(AEnService ? u"en service" : u"hors service");
  }
  std::function<void()> FRefus;
  std::vector<String> FAppels;
};

// The delegations' answers are chosen: the messages of those left out.
class TDelegationsEssai : public TImplemente<TObjetInterfacable, IDelegationsMiseEnService> {
  QL_CLASSE(TDelegationsEssai, TObjetInterfacable)
public:
  std::vector<String> InstancierDelegations() override {
    ++FInstanciations;
    return FEchecs;
  }
  void RetirerDelegations(uint8_t AGenre) override {
    EXPECT_EQ(AGenre, 0);
    ++FRetraits;
  }
  std::vector<String> FEchecs;
  int FInstanciations = 0, FRetraits = 0;
};

// Real session manager; only its counts are chosen.
class TGestionSessionsEssai : public TGestionSessionsUtilisateurs {
public:
  using TGestionSessionsUtilisateurs::TGestionSessionsUtilisateurs;
  TypeDecompteSessions GetDecompteSessions() override { return FDecompte; }
  void PurgerSessionsGelees(bool AVieillesSeulement) override {
    ++FPurges;
    TGestionSessionsUtilisateurs::PurgerSessionsGelees(AVieillesSeulement);
  }
  TypeDecompteSessions FDecompte;
  int FPurges = 0;
};

// The program's identity, registered where the refusal's texts look it up.
struct TIdentiteEnregistree {
  TRef<IInformationApplication> Information{Nouveau<TInformationApplication>(
      u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2024, 1},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0)};
  TIdentiteEnregistree() { TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, Information.Get()); }
  ~TIdentiteEnregistree() { TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID); }
};

struct TBanc : TIdentiteEnregistree {
  TRef<TPersistanceMemoire> Persistance{Nouveau<TPersistanceMemoire>()};
  TRef<IStockageParametresConnexionServeur> Stockage{Nouveau<TStockageParametresConnexionServeur>(Persistance.Get())};
  TRef<TConnecteurEssai> Connecteur{Nouveau<TConnecteurEssai>()};
  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  TRef<TAbonneEssai> Abonne{Nouveau<TAbonneEssai>()};
  TRef<TDelegationsEssai> Delegations{Nouveau<TDelegationsEssai>()};
  TRef<TGestionSessionsEssai> Sessions{Nouveau<TGestionSessionsEssai>()};
  TRef<IExtensionAdministrationGestionPublication> Extension{
      Nouveau<TExtensionAdminPublicationRoduruziva>(Sessions.Get())};
  TRef<TAdminServeurPublication> Publication;

  explicit TBanc(uint16_t APortTcp = 21200, uint16_t APortUdp = 0) {
    Publication = TRef<TAdminServeurPublication>(Nouveau<TAdminServeurPublication>(
        Information.Get(), nullptr, Sessions.Get(), Connecteur.Get(), APortTcp, APortUdp, Stockage.Get(),
        Journal.Get(), std::vector<TRef<IAbonneGestionPublication>>{TRef<IAbonneGestionPublication>(Abonne.Get())},
        nullptr, nullptr, Delegations.Get(), Extension.Get(), TypeTextesJournalPublication::Controleur()));
  }
};

const String KDebut = u"0:Mise en service du contrôleur";
const String KArret = u"0:Arrêt de la mise en service du contrôleur";

TEST(MiseEnService, SansPortTcpNiUdpLeControleurPasseEnServiceSansRienOuvrir) {
  TBanc banc(0, 0);
  banc.Publication->MettreEnService({});
  EXPECT_EQ(banc.Connecteur->FActivations, 0);
  EXPECT_FALSE(banc.Publication->EstEnService());
  EXPECT_EQ(banc.Publication->ServeurSignalementUdp(), nullptr);
  EXPECT_EQ(banc.Journal->FLignes, std::vector<String>{KDebut});
  EXPECT_EQ(banc.Abonne->FAppels, (std::vector<String>{u"pre", u"query", u"en service"}));
}

TEST(MiseEnService, LAdresseDEcouteEstLueSelonSaFamille) {
  struct {
    const char16_t* Adresse;
    uint16_t Famille;
    const char16_t* Texte;
  } cas[] = {
      {u"0.0.0.0", FamilleIPv4, u"0.0.0.0:21200"},
      {u"010.001.000.001", FamilleIPv4, u"10.1.0.1:21200"},
      {u"::", FamilleIPv6, u"[::]:21200"},
      {u"[::1]", FamilleIPv6, u"[::1]:21200"},
  };
  for (const auto& c : cas) {
    TBanc banc;
    banc.Publication->SetAdresseEcoute(c.Adresse);
    banc.Publication->MettreEnService({});
    EXPECT_TRUE(banc.Publication->EstEnService());
    EXPECT_EQ(banc.Connecteur->FAdresse.Famille, c.Famille);
    EXPECT_EQ(AdresseSocketVersChaine(banc.Connecteur->FAdresse), c.Texte);
  }
  // Not an address: refused, recorded, nothing open.
  TBanc banc;
  banc.Publication->SetAdresseEcoute(u"serveur.exemple.fr");
  const String message = MessageDe([&] { banc.Publication->MettreEnService({}); });
  EXPECT_EQ(message.substr(0, 19), u"Adresse invalide : ");
  EXPECT_FALSE(banc.Publication->EstEnService());
  ASSERT_EQ(banc.Journal->FLignes.size(), 1u);
  EXPECT_EQ(banc.Journal->FLignes[0], u"2:Échec lors de la mise en service du contrôleur (" + message + u")");
  EXPECT_EQ(banc.Abonne->FAppels, (std::vector<String>{u"pre", u"query"}));
}

TEST(MiseEnService, UnPortUdpTenuLaisseLeControleurEnServiceEtEcritLesDeuxEntrees) {
  // This test program holds the port on the IPv4 wildcard.
  const int tenu = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ASSERT_EQ(::bind(tenu, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t l = sizeof a;
  ::getsockname(tenu, reinterpret_cast<sockaddr*>(&a), &l);
  const uint16_t port = ntohs(a.sin_port);

  TBanc banc(21200, port);
  const String message = MessageDe([&] { banc.Publication->MettreEnService({}); });
  ::close(tenu);
  EXPECT_NE(message.find(u"sur le port " + IntToStr(port) + u" car l'application publication_tests utilise ce port."),
            String::npos)
      << U8(message);
  EXPECT_TRUE(banc.Publication->EstEnService());
  EXPECT_EQ(banc.Publication->ServeurSignalementUdp(), nullptr);
  EXPECT_EQ(banc.Journal->FLignes,
            (std::vector<String>{KDebut, u"2:Échec lors de la mise en service du contrôleur (" + message + u")"}));
  EXPECT_EQ(banc.Abonne->FAppels, (std::vector<String>{u"pre", u"query", u"en service"}));
}

TEST(MiseEnService, UnGroupeIPv4DUneAutreFamilleEstRefuseSansRienSauver) {
  TBanc banc(21200, 21200);
  const int sauvegardes = banc.Persistance->FSauvegardes;
  const TypeAdresseSocket v6 = banc.Publication->ParamSignalementUdp().AdresseGroupeMulticastV6;
  EXPECT_EQ(MessageDe([&] { banc.Publication->SetAdresseGroupeMulticastIPV4(v6); }),
            u"L'adresse n'est pas une adresse valide pour ce protocole.");
  EXPECT_EQ(banc.Persistance->FSauvegardes, sauvegardes);
  EXPECT_EQ(AdresseSocketVersChaine(banc.Publication->GetAdresseGroupeMulticastIPV4()), u"239.192.0.48");
  TypeAdresseSocket autre;
  ASSERT_TRUE(TexteVersAdresseSocket(FamilleIPv4, u"239.192.0.49", autre));
  banc.Publication->SetAdresseGroupeMulticastIPV4(autre);
  EXPECT_EQ(banc.Persistance->FSauvegardes, sauvegardes + 1);
  EXPECT_NE(banc.Persistance->Texte().find(u"<AdresseGroupeMulticastV4>239.192.0.49</AdresseGroupeMulticastV4>"),
            String::npos);
}

TEST(MiseEnService, UnRefusDAbonneArreteUneDelegationImpossibleNon) {
  {
    TBanc banc;
    banc.Abonne->FRefus = [] { throw EErreurMiseEnServiceBaseNonChargee(u"", u"Base non chargée"); };
    EXPECT_THROW(banc.Publication->MettreEnService({}), EErreurMiseEnServiceBaseNonChargee);
    EXPECT_EQ(banc.Connecteur->FActivations, 0);
    EXPECT_EQ(banc.Journal->FLignes,
              std::vector<String>{u"2:Échec lors de la mise en service du contrôleur (Base non chargée)"});
  }
  {
    // The administrator's password refusal is never recorded.
    TBanc banc;
    banc.Abonne->FRefus = [] { throw EErreurMiseEnServiceMdPAdminNonValide(u"", u"Mot de passe"); };
    EXPECT_THROW(banc.Publication->MettreEnService({}), EErreurMiseEnServiceMdPAdminNonValide);
    EXPECT_TRUE(banc.Journal->FLignes.empty());
  }
  {
    // A delegation that cannot be built is recorded; the others and the
    // service come up all the same.
    TBanc banc;
    banc.Delegations->FEchecs = {u"Délégation ENT ({0}) de type daCAS non instanciée : métadonnées illisibles"};
    banc.Publication->MettreEnService({});
    EXPECT_EQ(banc.Delegations->FInstanciations, 1);
    EXPECT_TRUE(banc.Publication->EstEnService());
    EXPECT_EQ(banc.Journal->FLignes,
              (std::vector<String>{u"2:Délégation ENT ({0}) de type daCAS non instanciée : métadonnées illisibles",
                                   KDebut}));
    banc.Publication->ArreterMiseEnService({});
    EXPECT_EQ(banc.Delegations->FRetraits, 1);
  }
}

TEST(MiseEnService, LArretEstRefuseTantQueDesServeursDeDonneesSontConnectes) {
  TBanc banc;
  banc.Publication->MettreEnService({});
  banc.Sessions->FDecompte.NbServeurs = 1;
  banc.Sessions->FDecompte.NbClientsLourd = 2;
  const TypeContexteDesactivation verifier{TypeModeDeconnexionApplicatif::MDA_Aucun, true};
  try {
    banc.Publication->ArreterMiseEnService(verifier);
    ADD_FAILURE();
  } catch (const EErreurArretMiseEnServiceClientsConnectesVNRoduruziva& e) {
    EXPECT_EQ(e.Message(), u"Un Serveur Varnelle est connecté.\r\n2 utilisateurs sont connectés.\r\n"
                           u"Confirmez-vous l'arrêt du contrôleur ?");
    EXPECT_EQ(e.Titre(), u"");
    EXPECT_TRUE(e.Recuperable());
  }
  EXPECT_TRUE(banc.Publication->EstEnService());
  EXPECT_EQ(banc.Journal->FLignes, std::vector<String>{KDebut});

  // The retry after the administrator's yes goes through.
  banc.Publication->ArreterMiseEnService({TypeModeDeconnexionApplicatif::MDA_Aucun, false});
  EXPECT_FALSE(banc.Publication->EstEnService());
  EXPECT_EQ(banc.Journal->FLignes, (std::vector<String>{KDebut, KArret}));
  EXPECT_EQ(banc.Delegations->FRetraits, 1);
  EXPECT_GE(banc.Sessions->FPurges, 1);
  EXPECT_EQ(banc.Abonne->FAppels.back(), u"hors service");
}

TEST(MiseEnService, UnEchecDeLArretEstEnregistreAvecSonMessage) {
  TBanc banc;
  banc.Publication->MettreEnService({});
  banc.Connecteur->FEchecArret = true;
  EXPECT_EQ(MessageDe([&] { banc.Publication->ArreterMiseEnService({}); }), u"coupure impossible");
  EXPECT_EQ(banc.Journal->FLignes,
            (std::vector<String>{KDebut, u"2:Échec lors de l'arrêt de la mise en service du contrôleur (coupure "
                                         u"impossible)"}));
  banc.Connecteur->FEchecArret = false;
}

TEST(MiseEnService, LesReglagesNeSontSauvesQueChangesSaufLePortUdp) {
  TBanc banc;
  const int depart = banc.Persistance->FSauvegardes;
  struct {
    const char* Nom;
    std::function<void(TAdminServeurPublication&)> Action;
    int Sauvegardes;
  } cas[] = {
      {"adresse vide", [](auto& p) { p.SetAdresseEcoute(u""); }, 0},
      {"meme adresse", [](auto& p) { p.SetAdresseEcoute(u"0.0.0.0"); }, 0},
      {"autre adresse", [](auto& p) { p.SetAdresseEcoute(u"::"); }, 1},
      {"meme port tcp", [](auto& p) { p.SetPortTCP(21200); }, 0},
      {"port tcp 0", [](auto& p) { p.SetPortTCP(0); }, 1},
      {"reinitialise: le port par defaut",
       [](auto& p) {
         p.InitialiserParametres();
         EXPECT_EQ(p.GetPortTCP(), 21200);
       },
       1},
      {"port tcp 0 encore", [](auto& p) { p.SetPortTCP(0); }, 1},
      {"meme port udp", [](auto& p) { p.SetPortUDP(p.GetPortUDP()); }, 1},
      {"udp coupe", [](auto& p) { p.SetActiverUDP(false); }, 1},
  };
  int attendues = depart;
  for (const auto& c : cas) {
    c.Action(*banc.Publication);
    attendues += c.Sauvegardes;
    EXPECT_EQ(banc.Persistance->FSauvegardes, attendues) << c.Nom;
  }
  EXPECT_FALSE(banc.Publication->GetActiverUDP());
  // What was saved is what the next start reads.
  String adresse = u"0.0.0.0";
  uint16_t port = 21200;
  TParamSignalementUdp udp = TParamSignalementUdp::CreateStd(21200);
  banc.Stockage->Lire(adresse, port, &udp);
  EXPECT_EQ(adresse, u"::");
  EXPECT_EQ(port, 0);
  EXPECT_FALSE(udp.EcouterIpV4 || udp.EcouterIpV6);
}

std::unique_ptr<Exception> Traverser(const Exception& AException) {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->EcrireException(const_cast<Exception*>(&AException), TFSTout::ClasseFormat());
  flux.SetPosition(0);
  TObjet* lu = f->LireObjet(TFSTout::ClasseFormat());
  auto* e = dynamic_cast<Exception*>(lu);
  if (!e) LibererObjet(lu);
  return std::unique_ptr<Exception>(e);
}

TEST(ErreursActivationDesactivation, LesErreursTraversentAvecLeursChamps) {
  TypeDecompteSessions decompte;
  decompte.NbServeurs = 1;
  decompte.NbRelais = 3;
  decompte.NbClientsEchangeData = 4;
  const EErreurArretMiseEnServiceClientsConnectesVNRoduruziva envoyee(u"Serveur A", decompte);
  std::unique_ptr<Exception> recue = Traverser(envoyee);
  auto* e = dynamic_cast<EErreurArretMiseEnServiceClientsConnectesVNRoduruziva*>(recue.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), envoyee.Message());
  EXPECT_EQ(e->NomServeurDonnees(), u"Serveur A");
  EXPECT_TRUE(e->Recuperable());
  EXPECT_EQ(e->DecompteSessions().NbServeurs, 1);
  EXPECT_EQ(e->DecompteSessions().NbRelais, 3);
  // Not carried.
  EXPECT_EQ(e->DecompteSessions().NbClientsEchangeData, 0);

  const EErreurMiseEnServiceEmplacementBaseInaproprie base(u"Titre", u"Base sur un disque réseau", u"base.bee", true);
  std::unique_ptr<Exception> recueBase = Traverser(base);
  auto* b = dynamic_cast<EErreurMiseEnServiceEmplacementBaseInaproprie*>(recueBase.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Titre(), u"Titre");
  EXPECT_EQ(b->NomBase(), u"base.bee");
  EXPECT_TRUE(b->DisqueReseau());
  EXPECT_TRUE(b->Recuperable());

  std::unique_ptr<Exception> recueArchivage =
      Traverser(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule(u"", u"Lecture seule"));
  auto* a = dynamic_cast<EErreurMiseEnServiceEmplacementArchivageEnLectureSeule*>(recueArchivage.get());
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->Recuperable());
  TypeContexteActivation contexte{true, true, true};
  String page;
  EXPECT_FALSE(a->GererErreur(contexte, page));
  EXPECT_EQ(page, u"SAUVEGARDEETARCHIVAGE");
  // The recoverable one relaxes the check and asks for a retry.
  EXPECT_TRUE(b->GererErreur(contexte, page));
  EXPECT_FALSE(contexte.VerifierEmplacementBase);
}

TEST(ErreursActivationDesactivation, MessageDuRefusSelonLesProgrammesConnectes) {
  TIdentiteEnregistree identite;
  using E = EErreurArretMiseEnServiceClientsConnectesVNRoduruziva;
  auto decompte = [](int32_t AServeurs, int32_t AClients, int32_t AHttp, int32_t AWeb, int32_t AData, int32_t ARelais) {
    TypeDecompteSessions d;
    d.NbServeurs = AServeurs;
    d.NbClientsLourd = AClients;
    d.NbServeursHttp = AHttp;
    d.NbServicesWeb = AWeb;
    d.NbClientsEchangeData = AData;
    d.NbRelais = ARelais;
    return d;
  };
  struct {
    TypeDecompteSessions Decompte;
    const char16_t* Message;
  } cas[] = {
      {decompte(0, 0, 0, 0, 0, 0), u""},
      {decompte(1, 2, 0, 0, 0, 0),
       u"Un Serveur Varnelle est connecté.\r\n2 utilisateurs sont connectés.\r\nConfirmez-vous l'arrêt du contrôleur ?"},
      {decompte(1, 0, 0, 0, 0, 3),
       u"Un Serveur Varnelle est connecté.\r\n3 Relais Varnelle sont connectés.\r\n"
       u"Confirmez-vous l'arrêt du contrôleur ?"},
      {decompte(2, 1, 1, 2, 1, 1),
       u"2 applications Serveur Varnelle sont connectées.\r\nUn utilisateur est connecté.\r\n"
       u"La base est publiée sur Internet avec Varnelle.net.\r\n2 Service web Varnelle sont connectés.\r\n"
       u"Un Varnelle.data est connecté.\r\nUn Relais Varnelle est connecté.\r\n"
       u"Confirmez-vous l'arrêt du contrôleur ?"},
  };
  for (const auto& c : cas) EXPECT_EQ(E::TexteMessage(c.Decompte), c.Message);

  // Ten rich clients and no data server: no refusal.
  TRef<TGestionSessionsEssai> sessions(Nouveau<TGestionSessionsEssai>());
  sessions->FDecompte = decompte(0, 10, 0, 0, 0, 0);
  TExtensionAdminPublicationRoduruziva extension(sessions.Get());
  EXPECT_NO_THROW(extension.VerifierArretMiseEnService());
  String adresse = u"x";
  uint16_t port = 7;
  EXPECT_FALSE(extension.GetParametresEcouteImposes(adresse, port));
  EXPECT_EQ(adresse, u"");
  EXPECT_EQ(port, 7);
}

} // namespace MiseEnServiceTest
