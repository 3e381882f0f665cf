#include "communication/CommunicationTcp.h"

#include "communication/TraceFormatEchanges.h"
#include "communication/UtilitairesIpHlpApi.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/reseau/ComposantsSockets.h"
#include "platform/systeme/Descripteurs.h"
#include "tests/support/Support.h"

#include "OutilsCommunication.h"
#include "OutilsTcp.h"
#include "foundation/FinDePortee.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;

namespace CommunicationTcpTest {

namespace {

struct TOrdreRecu {
  TypeIdentConnexion Ident;
  TBytes Donnees;
};

class CommunicationTcp : public ::testing::Test {
protected:
  ~CommunicationTcp() override { TComposantsSockets::RetirerReveil(FReveil); }

  bool Attendre(std::function<bool()> ATest) { return AttendreQue(FAttente.Get(), std::move(ATest)); }
  void Laisser(int64_t AMs) { AttendreQue(FAttente.Get(), [] { return false; }, AMs); }

  // A server on the IPv4 loopback (any port) that answers each connection
  // with its identifiers, as the controller's endpoint does, and records
  // the network orders it receives.
  std::unique_ptr<TCommunicationTcpServeur> Serveur(TAbonneEspion* AEspion,
                                                    IReferenceIndirecte<TRef<IFiltreSockets>>* AFiltre = nullptr) {
    auto s = std::make_unique<TCommunicationTcpServeur>(AFiltre);
    s->SetAdresseServeur(Adresse(FamilleIPv4, u"127.0.0.1", 0));
    s->SetAbonneCommunication(AEspion);
    s->SetGenreProduit(TypeProduitQuorlin::PQL_VN);
    s->SetGenreApplication(TypeGenreApplicationQuorlin::GAQ_Roduruziva);
    TCommunicationTcpServeur* p = s.get();
    s->SurCommunicationPrete = [p](TypeIdentConnexion ALocal, TypeIdentConnexion ADirect, TypeIdentConnexion,
                                   TypeIdentConnexion) { p->EnvoyerIdentConnexion(ADirect, ALocal, ADirect, ALocal, ADirect); };
    s->ExecuterOrdreReseau = [this](TCommunicationTcp*, const TypeAdresseSocket&, TypeIdentConnexion AIdent,
                                    TBytes& ADonnees) { FOrdresServeur.push_back({AIdent, ADonnees}); };
    EXPECT_TRUE(s->Activer());
    return s;
  }
  static TypeAdresseSocket AdresseDe(TCommunicationTcpServeur& AServeur) {
    return Adresse(FamilleIPv4, u"127.0.0.1", PortDEcoute(AServeur.Socket()->SocketHandle()));
  }
  std::unique_ptr<TCommunicationTcpClient> Client(TCommunicationTcpServeur& AServeur, TAbonneEspion* AEspion) {
    auto c = std::make_unique<TCommunicationTcpClient>();
    c->SetAdresseServeur(AdresseDe(AServeur));
    c->SetAbonneCommunication(AEspion);
    return c;
  }
  // One message read off a plain peer while the turns run.
  bool LireMessage(TClientBrut& APair, TMessageLu& AMessage) {
    std::atomic<bool> fini = false;
    bool lu = false;
    std::thread lecteur([&] {
      lu = LireMessageTcp(APair, AMessage);
      fini = true;
    });
    Attendre([&] { return fini.load(); });
    lecteur.join();
    return lu;
  }
  // A plain peer connected to the server, with the identifier the server
  // gave it.
  bool ConnecterBrut(TCommunicationTcpServeur& AServeur, TClientBrut& APair, uint32_t& AIdent) {
    TMessageLu ident;
    if (!APair.Connecter(AdresseDe(AServeur)) || !LireMessage(APair, ident)) return false;
    if (ident.Ordre != CM_ENVOYER_IDENT_CONNEXION || ident.Parametre.size() != 16) return false;
    AIdent = ident.Ident;
    return LireEntier(ident.Parametre.data() + 4) == AIdent;
  }

  TEnvironnementCanaux FEnvironnement;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
  uint64_t FReveil = TComposantsSockets::AjouterReveil([a = FAttente.Get()] { a->Reveiller(); });
  std::vector<TOrdreRecu> FOrdresServeur;
};

TBytes Aleatoires(size_t ANombre) {
  std::mt19937 g(7);
  TBytes r(ANombre);
  for (uint8_t& o : r) o = uint8_t(g());
  return r;
}

// A client and a server: identifiers, channels opened on both sides, the
// host documents both ways, network orders both ways (a large one waiting in
// the emission buffer for the socket), and the end of the connection.
TEST_F(CommunicationTcp, ConnexionDirecteHotesEtOrdresReseau) {
  // Before the server: its trace is written to until the server goes.
  TDossierTemporaire dossier;
  TRef<TAbonneEspion> espionServeur(Nouveau<TAbonneEspion>()), espionClient(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espionServeur.Get());
  std::unique_ptr<TEnvoiHostClient> hostRecu;
  serveur->OnReceptionHostClient = [&](TypeIdentConnexion, TEnvoiHostClient* AHost) {
    hostRecu = std::make_unique<TEnvoiHostClient>(*AHost);
  };
  std::vector<TypeIdentConnexion> deconnexions;
  serveur->SurDeconnexion = [&](TypeIdentConnexion AIdent) { deconnexions.push_back(AIdent); };
  const String fichierTrace = dossier.CheminChaine() + u"/FormatEchangesRoduruziva.traces";
  serveur->SetTraceFormatEchanges(new TTraceFormatEchanges(u"TraceFormatEchangesServeur", fichierTrace));
  serveur->TraceFormatEchanges()->Activer(2);

  auto client = Client(*serveur, espionClient.Get());
  TypeProduitQuorlin produitServeur{};
  client->OnReceptionHostServeur = [&](TypeIdentConnexion, const TypeAdresseSocket&, TEnvoiHostServeurMinimal* AHost) {
    produitServeur = AHost->GenreProduit();
    return true;
  };
  std::vector<TOrdreRecu> ordresClient;
  client->ExecuterOrdreReseau = [&](TCommunicationTcp*, const TypeAdresseSocket&, TypeIdentConnexion AIdent,
                                    TBytes& ADonnees) { ordresClient.push_back({AIdent, ADonnees}); };
  ASSERT_TRUE(client->Activer());
  ASSERT_TRUE(Attendre([&] { return hostRecu && produitServeur == TypeProduitQuorlin::PQL_VN; }));

  EXPECT_EQ(client->IdentConnexionDirecte(), 1);
  EXPECT_EQ(espionServeur->Canaux(), std::vector<uint64_t>{1});
  EXPECT_EQ(espionClient->Canaux(), std::vector<uint64_t>{1});
  auto description = nlohmann::json::parse(U8(espionServeur->Noms()[0]));
  EXPECT_EQ(description["role"], "server");
  EXPECT_EQ(description["id"], "CN_1");
  EXPECT_EQ(std::string(description["remoteaddress"]).rfind("127.0.0.1:", 0), 0u);
  EXPECT_EQ(nlohmann::json::parse(U8(espionClient->Noms()[0]))["role"], "client");
  EXPECT_EQ(hostRecu->Host(), NomCompletPosteLocal());
  EXPECT_EQ(hostRecu->ProcessId(), uint32_t(getpid()));
  EXPECT_FALSE(hostRecu->ViaRelais());
  EXPECT_EQ(hostRecu->AdresseServeurDistant(), u"127.0.0.1");
  EXPECT_EQ(hostRecu->PortServeurDistant(), PortAdresseSocket(client->AdresseServeur()));

  const TBytes gros = Aleatoires(3 << 20);
  TBytes a = gros, b = Octets("suite");
  client->EnvoyerOrdreReseau(1, a);
  client->EnvoyerOrdreReseau(1, b);
  EXPECT_TRUE(a.empty());
  ASSERT_TRUE(Attendre([&] { return FOrdresServeur.size() == 2; }));
  EXPECT_EQ(FOrdresServeur[0].Ident, 1);
  EXPECT_EQ(FOrdresServeur[0].Donnees, gros);
  EXPECT_EQ(FOrdresServeur[1].Donnees, Octets("suite"));

  TBytes reponse = Octets("réponse"), perdue = Octets("personne");
  serveur->EnvoyerOrdreReseau(1, reponse);
  serveur->EnvoyerOrdreReseau(9, perdue);  // no such connection: dropped
  ASSERT_TRUE(Attendre([&] { return ordresClient.size() == 1; }));
  EXPECT_EQ(ordresClient[0].Ident, 1);
  EXPECT_EQ(ordresClient[0].Donnees, Octets("réponse"));

  // The exchanges are in the server's trace.
  std::ifstream lu(U8(fichierTrace));
  const std::string trace((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  for (const char* ligne : {"TCommunicationTcpServeur.ConnexionSocket () connexion #1 socket=",
                            "TCommunicationTcpServeur.EnvoyerIdentConnexion (1)", "Lecture socket ", "Tout est écrit"})
    EXPECT_NE(trace.find(ligne), std::string::npos) << ligne;

  client->Desactiver();
  ASSERT_TRUE(Attendre([&] { return deconnexions == std::vector<TypeIdentConnexion>{1}; }));
  EXPECT_EQ(serveur->TableClientConnecte()->NbArticles(), 0);
  EXPECT_FALSE(client->Actif());
}

// What the server refuses: the connection is told (format error, gravity
// incompatibility) and closed, and its record goes.
TEST_F(CommunicationTcp, TramesEtOrdresRefusesParLeServeur) {
  const uint32_t tailleMax = OptionsLibrairies.reseau.TailleMaxMessage;
  TFinDePortee restauration([tailleMax] { OptionsLibrairies.reseau.TailleMaxMessage = tailleMax; });

  auto brute = [](uint8_t AVersion, uint8_t AGenre, uint32_t ALongueur, const TBytes& ACorps) {
    TBytes t;
    AjouterSignature(t, AVersion);
    t.push_back(AGenre);
    AjouterEntier(t, ALongueur, 4);
    t.insert(t.end(), ACorps.begin(), ACorps.end());
    return t;
  };
  TypeParametresDemandeIdentConnexionAvecCanal demande;
  demande.IdentConnexionClient = 3;
  demande.NomCanal = u"{}";
  const struct {
    const char* Nom;
    std::function<TBytes(uint32_t)> Trame;
    // %d: the connection's identifier + 1000.
    std::u16string Raison;
    // Largest message a frame may decompress to, when not the default.
    uint32_t TailleMax = 0;
  } cas[] = {
      {"signature", [](uint32_t) { return Octets("XXXXXXXXXXXXX"); }, u"Signature inconnue \"5858585858585858\""},
      {"version inconnue", [&](uint32_t) { return brute(7, 1, 0, {}); }, u"Version 7 non supportée"},
      {"longueur négative", [&](uint32_t) { return brute(5, 1, 0xFFFFFFFF, {}); }, u"Taille erronée !"},
      {"longueur au-delà de 500 Mio", [&](uint32_t) { return brute(5, 1, 524288001, {}); }, u"Taille erronée !"},
      {"version 160", [](uint32_t) { return TrameRecente(Octets("x")); },
       u"Tentative de connexion depuis une version plus récente."},
      {"hôte de 9 octets", [](uint32_t i) { return OrdreTcp(6, i, TBytes(9, 'a')); },
       u"Taille erronée 9 pour ordre CM_ENVOYER_HOST"},
      {"hôte de 102401 octets", [](uint32_t i) { return OrdreTcp(6, i, TBytes(102401, 'a')); },
       u"Taille erronée 102401 pour ordre CM_ENVOYER_HOST"},
      {"décompression au-delà de la limite", [](uint32_t i) { return OrdreTcp(6, i, TBytes(100000, 0)); },
       u"Exception (Erreur de Decompression.) pendant le décodage de l'ordre", 4096},
      {"notification de relais de 5 octets", [](uint32_t i) { return OrdreTcp(0x110004, i, TBytes(5, 0)); },
       u"Taille erronée 5 pour ordre CM_NOTIFDECONNEXIONCLIENTPASSERELLE"},
      {"ordre inconnu", [](uint32_t i) { return OrdreTcp(0x123456, i, {}); }, u"Ordre réseau 0x123456 non trouvé"},
      {"ordre réseau court", [](uint32_t i) { return OrdreTcp(0x70003, i, TBytes(13, 0)); },
       u"Taille erronée 13 pour ordre CM_ENVOYER_OrdreReseau"},
      {"ordre réseau tronqué", [](uint32_t i) { return OrdreTcp(0x70003, i, ParametreOrdreReseau(i, Octets("abc"), 100)); },
       u"Paramètre de 100 octets annoncé pour l'ordre 0x70003 au-delà de la fin du message"},
      {"paramètre tronqué", [](uint32_t i) { return TrameTcp(1, MessageTcp(6, i, TBytes(20, 'a'), 1, 5000)); },
       u"Exception (Mauvais format de paquet) pendant le décodage de l'ordre"},
      {"genre de message", [](uint32_t i) { return TrameTcp(1, MessageTcp(6, i, TBytes(20, 'a'), 3)); },
       u"Exception (Mauvais format de paquet) pendant le décodage de l'ordre"},
      {"corps qui n'est pas zlib", [&](uint32_t) { return brute(5, 1, 30, TBytes(30, 'z')); },
       u"Exception (Erreur de Decompression.) pendant le décodage de l'ordre"},
      {"autre connexion", [](uint32_t i) { return OrdreTcp(0x70003, i + 1000, ParametreOrdreReseau(i, Octets("x"))); },
       u"Message pour la connexion %d qui n'est pas celle de ce socket"},
      {"relais non déclaré",
       [&](uint32_t i) { return OrdreTcp(0x110001, i, EcrireDemandeIdentConnexion(demande)); },
       u"Demande d'identifiant de connexion refusée : la connexion n'est pas un relais autorisé"},
      {"demande d'identifiant mal formée", [](uint32_t i) { return OrdreTcp(0x110001, i, TBytes(10, 0)); },
       u"Format invalide pour ordre CM_DEMANDER_IDENT_CONNEXION"},
  };
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espion.Get());
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TClientBrut pair;
    uint32_t ident = 0;
    ASSERT_TRUE(ConnecterBrut(*serveur, pair, ident));
    OptionsLibrairies.reseau.TailleMaxMessage = c.TailleMax ? c.TailleMax : tailleMax;
    ASSERT_TRUE(pair.Envoyer(c.Trame(ident)));
    EXPECT_TRUE(Attendre([&] { return pair.EstFerme(); }));
    ASSERT_TRUE(Attendre([&] { return serveur->TableClientConnecte()->NbArticles() == 0; }));
    const std::vector<std::string> evenements = espion->Evenements();
    ASSERT_FALSE(evenements.empty());
    EXPECT_EQ(evenements.back(),
              "erreur 2 Les données reçues ont un format incorrect (" + U8(Format(c.Raison, {ident + 1000})) + ")");
    EXPECT_TRUE(FOrdresServeur.empty());
  }
}

// A frame split over several reads is taken once its last byte is there;
// frames that come together are all dispatched, in order.
TEST_F(CommunicationTcp, TramesDecoupeesEtGroupees) {
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espion.Get());
  TClientBrut pair;
  uint32_t ident = 0;
  ASSERT_TRUE(ConnecterBrut(*serveur, pair, ident));

  const TBytes trame = OrdreTcp(0x70003, ident, ParametreOrdreReseau(ident, Octets("morceaux")));
  for (size_t debut : {size_t(0), size_t(5), size_t(20)}) {
    const size_t fin = debut == 20 ? trame.size() : debut + (debut == 0 ? 5 : 15);
    ASSERT_TRUE(pair.Envoyer(TBytes(trame.begin() + ptrdiff_t(debut), trame.begin() + ptrdiff_t(fin))));
    Laisser(100);
    EXPECT_EQ(FOrdresServeur.size(), fin == trame.size() ? 1u : 0u);
  }
  ASSERT_EQ(FOrdresServeur.size(), 1u);
  EXPECT_EQ(FOrdresServeur[0].Donnees, Octets("morceaux"));

  TBytes deux = OrdreTcp(0x70003, ident, ParametreOrdreReseau(ident, Octets("un")));
  const TBytes second = OrdreTcp(0x70003, ident, ParametreOrdreReseau(ident, Octets("deux")));
  deux.insert(deux.end(), second.begin(), second.end());
  ASSERT_TRUE(pair.Envoyer(deux));
  ASSERT_TRUE(Attendre([&] { return FOrdresServeur.size() == 3; }));
  EXPECT_EQ(FOrdresServeur[1].Donnees, Octets("un"));
  EXPECT_EQ(FOrdresServeur[2].Donnees, Octets("deux"));
  EXPECT_EQ(serveur->TableClientConnecte()->NbArticles(), 1);
}

// The client's side of a plain server: an identifier order of the wrong
// size is refused before the connection is ready; frames of the newer
// framing go to the attach-point channel, every one of them.
TEST_F(CommunicationTcp, ClientFaceAUnServeurBrut) {
  const int ecoute = EcouteBoucleLocale();
  ASSERT_GE(ecoute, 0);
  const TypeAdresseSocket adresse = Adresse(FamilleIPv4, u"127.0.0.1", PortDEcoute(ecoute));
  auto accepter = [&](TClientBrut& APair) {
    pollfd p{ecoute, POLLIN, 0};
    bool pret = false;
    Attendre([&] { return (pret = poll(&p, 1, 0) == 1); });
    APair.Fd = pret ? accept(ecoute, nullptr, nullptr) : -1;
    return APair.Fd >= 0;
  };

  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  TCommunicationTcpClient client;
  client.SetAdresseServeur(adresse);
  client.SetAbonneCommunication(espion.Get());
  {
    ASSERT_TRUE(client.Activer());
    TClientBrut pair;
    ASSERT_TRUE(accepter(pair));
    ASSERT_TRUE(Attendre([&] { return client.Connecte(); }));
    ASSERT_TRUE(pair.Envoyer(OrdreTcp(0x110002, 4, TBytes(15, 0))));
    ASSERT_TRUE(Attendre([&] { return !client.Actif(); }));
    const std::vector<std::string> attendu = {
        "ouverture", "erreur 2 Les données reçues ont un format incorrect (Taille erronée 15 pour ordre "
                     "CM_ENVOYER_IDENT_CONNEXION)",
        "fermeture"};
    EXPECT_EQ(espion->Evenements(), attendu);
    EXPECT_EQ(espion->Canaux(), std::vector<uint64_t>{4});
    EXPECT_TRUE(Attendre([&] { return pair.EstFerme(); }));
  }
  {
    TRef<TAbonneEspion> espion2(Nouveau<TAbonneEspion>());
    client.SetAbonneCommunication(espion2.Get());
    ASSERT_TRUE(client.Activer());
    TClientBrut pair;
    ASSERT_TRUE(accepter(pair));
    TBytes ident;
    for (uint32_t v : {0u, 6u, 0u, 6u}) AjouterEntier(ident, v, 4);
    ASSERT_TRUE(pair.Envoyer(OrdreTcp(0x110002, 6, ident)));
    TMessageLu host;
    ASSERT_TRUE(LireMessage(pair, host));
    EXPECT_EQ(host.Ordre, 6);
    EXPECT_EQ(host.Ident, 6u);
    EXPECT_NE(std::string(host.Parametre.begin(), host.Parametre.end()).find("<Host>"), std::string::npos);

    TBytes deux = TrameRecente(Octets("premier"));
    const TBytes second = TrameRecente(Octets("second"));
    deux.insert(deux.end(), second.begin(), second.end());
    ASSERT_TRUE(pair.Envoyer(deux));
    ASSERT_TRUE(Attendre([&] { return espion2->NbRecus() == 2; }));
    EXPECT_EQ(espion2->Canaux(), (std::vector<uint64_t>{6, IdentCanalPointDAttache}));
    EXPECT_EQ(espion2->Recus(), (std::vector<TBytes>{Octets("premier"), Octets("second")}));
    client.Desactiver();
    EXPECT_TRUE(espion2->A("fermeture"));
  }
  close(ecoute);
}

// A relay asks identifiers for the clients it forwards; it must have said
// so in its host document and be in the relay list, and it gets only so many.
// Removing a relay's connection removes every client behind it.
TEST_F(CommunicationTcp, RelaisEtClientsRelayes) {
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espion.Get());
  serveur->SetRelaisAutorises({ChaineVersBlocIp(u"127.0.0.0/8")});
  serveur->SetNbMaxClientsParRelais(2);
  std::vector<std::pair<TypeIdentConnexion, TypeIdentConnexion>> suppressions;
  serveur->SurSuppressionInfosDistant = [&](TypeIdentConnexion AIdent, TypeIdentConnexion AIdentServeur) {
    suppressions.push_back({AIdent, AIdentServeur});
  };
  std::vector<bool> viaRelais;
  serveur->OnReceptionHostClient = [&](TypeIdentConnexion, TEnvoiHostClient* AHost) {
    viaRelais.push_back(AHost->ViaRelais());
  };

  auto relais = [&](TAbonneEspion* AEspion, bool ADeclareRelais,
                    std::vector<std::pair<TypeIdentConnexion, TypeIdentConnexion>>& AAffectations) {
    auto c = Client(*serveur, AEspion);
    c->OnRemplirInfosHostClient = [ADeclareRelais](TCommunicationTcp*, TypeIdentConnexion, TEnvoiHostClient* AHost) {
      AHost->SetGenreApplication(ADeclareRelais ? TypeGenreApplicationQuorlin::GAQ_Relais
                                                : TypeGenreApplicationQuorlin::GAQ_Client);
    };
    c->SurAffectationIdentConnexion = [&AAffectations](TypeIdentConnexion ALocal, TypeIdentConnexion AIdent) {
      AAffectations.push_back({ALocal, AIdent});
    };
    return c;
  };
  const TypeAdresseSocket adresseClient = Adresse(FamilleIPv4, u"10.0.0.7", 4000);

  TRef<TAbonneEspion> espionRelais(Nouveau<TAbonneEspion>());
  std::vector<std::pair<TypeIdentConnexion, TypeIdentConnexion>> affectations;
  auto r = relais(espionRelais.Get(), true, affectations);
  ASSERT_TRUE(r->Activer());
  ASSERT_TRUE(Attendre([&] { return viaRelais.size() == 1; }));
  const TypeIdentConnexion identRelais = r->IdentConnexionDirecte();
  r->DemanderIdentConnexion(7, u"{\"id\":\"A\"}", adresseClient);
  r->DemanderIdentConnexion(8, u"{\"id\":\"B\"}", adresseClient);
  ASSERT_TRUE(Attendre([&] { return affectations.size() == 3; }));
  EXPECT_EQ(affectations[0], std::make_pair(TypeIdentConnexion(0), identRelais));
  EXPECT_EQ(affectations[1].first, 7);
  EXPECT_EQ(affectations[2].first, 8);
  TXiClientConnecte& table = *serveur->TableClientConnecte();
  EXPECT_EQ(table.NombreDerriereRelais(identRelais), 2u);
  TypeClientIP relaye;
  ASSERT_NE(table.TrouverParIdent(affectations[1].second, relaye), 0u);
  EXPECT_FALSE(relaye.ConnexionDirecte);
  EXPECT_EQ(relaye.NomCanal, u"{\"id\":\"A\"}");
  EXPECT_EQ(AdresseSocketVersChaine(relaye.Adresse), u"10.0.0.7:4000");

  // The third is one too many: the relay is dropped, and its clients with it.
  r->DemanderIdentConnexion(9, u"{}", adresseClient);
  ASSERT_TRUE(Attendre([&] { return table.NbArticles() == 0; }));
  EXPECT_EQ(suppressions.size(), 3u);
  EXPECT_EQ(suppressions.back().first, identRelais);
  EXPECT_EQ(espion->Evenements().back(),
            "erreur 2 Les données reçues ont un format incorrect (Demande d'identifiant de connexion refusée : le "
            "relais a déjà 2 clients)");
  EXPECT_TRUE(Attendre([&] { return !r->Actif(); }));

  // A relay's own report that a client left, then its disconnection.
  suppressions.clear();
  affectations.clear();
  auto r2 = relais(espionRelais.Get(), true, affectations);
  ASSERT_TRUE(r2->Activer());
  ASSERT_TRUE(Attendre([&] { return viaRelais.size() == 2; }));
  r2->DemanderIdentConnexion(1, u"{}", adresseClient);
  r2->DemanderIdentConnexion(2, u"{}", adresseClient);
  ASSERT_TRUE(Attendre([&] { return affectations.size() == 3; }));
  r2->NotifierDeconnexionClientPasserelle(affectations[1].second);
  ASSERT_TRUE(Attendre([&] { return suppressions.size() == 1; }));
  EXPECT_EQ(suppressions[0].first, affectations[1].second);
  EXPECT_EQ(table.NbArticles(), 2);
  r2->Desactiver();
  ASSERT_TRUE(Attendre([&] { return table.NbArticles() == 0; }));
  EXPECT_EQ(suppressions.size(), 3u);

  // A client that does not say it is a relay, and a relay outside the list.
  for (bool declare : {false, true}) {
    SCOPED_TRACE(declare);
    if (declare) serveur->SetRelaisAutorises({ChaineVersBlocIp(u"10.0.0.0/8")});
    affectations.clear();
    auto c = relais(espionRelais.Get(), declare, affectations);
    ASSERT_TRUE(c->Activer());
    ASSERT_TRUE(Attendre([&] { return affectations.size() == 1 && viaRelais.size() == 3u + (declare ? 1 : 0); }));
    c->DemanderIdentConnexion(1, u"{}", adresseClient);
    ASSERT_TRUE(Attendre([&] { return !c->Actif(); }));
    EXPECT_EQ(affectations.size(), 1u);
    EXPECT_EQ(espion->Evenements().back(), "erreur 2 Les données reçues ont un format incorrect (Demande "
                                           "d'identifiant de connexion refusée : la connexion n'est pas un relais "
                                           "autorisé)");
  }
}

// A filter reference that holds no filter closes every peer before it is
// recorded; nobody hears of it.
TEST_F(CommunicationTcp, ReferenceDeFiltreVide) {
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  TRefFiltreSockets reference = CreerReferenceIndirecte<TRef<IFiltreSockets>>(nullptr);
  auto serveur = Serveur(espion.Get(), reference.Get());
  int connexions = 0;
  serveur->SurConnexion = [&](TCommunicationTcp*, TypeIdentConnexion, TypeIdentConnexion) { ++connexions; };
  TClientBrut pair;
  ASSERT_TRUE(pair.Connecter(AdresseDe(*serveur)));
  EXPECT_TRUE(Attendre([&] { return pair.EstFerme(); }));
  Laisser(100);
  EXPECT_EQ(connexions, 0);
  EXPECT_TRUE(espion->Evenements().empty());
  EXPECT_EQ(serveur->TableClientConnecte()->NbArticles(), 0);

  // A filter placed in the reference afterwards applies to the next peers.
  reference->Set(TRef<IFiltreSockets>(Nouveau<TFiltreSocketsParAdresseIp>()));
  TClientBrut accepte;
  uint32_t ident;
  ASSERT_TRUE(ConnecterBrut(*serveur, accepte, ident));
  EXPECT_EQ(connexions, 1);
}

// The server's bounds for peers it does not know yet, restored after the
// test.
struct TLimitesPairs {
  TypeOptionsLibrairiesReseau Sauvegarde = OptionsLibrairies.reseau;
  TLimitesPairs(uint32_t ATrameAvantHote, uint32_t ADelaiHote, uint32_t AParAdresse, uint32_t ABudgetMio) {
    OptionsLibrairies.reseau.TailleMaxTrameAvantHote = ATrameAvantHote;
    OptionsLibrairies.reseau.DelaiEchangeHote = ADelaiHote;
    OptionsLibrairies.reseau.NbMaxConnexionsParAdresse = AParAdresse;
    OptionsLibrairies.reseau.BudgetReceptionTcpMio = ABudgetMio;
  }
  ~TLimitesPairs() { OptionsLibrairies.reseau = Sauvegarde; }
};

TBytes EnTeteTrame(uint32_t ALongueur) {
  TBytes t;
  AjouterSignature(t, 5);
  t.push_back(7);
  AjouterEntier(t, ALongueur, 4);
  return t;
}

// Until a peer has sent its host document, it may announce no frame above
// the setting (the 500 MiB of the format included) and has a limited time to
// send it; a client that sent it may then send frames up to the format's own
// limit and is not timed out.
TEST_F(CommunicationTcp, PairsSansDocumentDHote) {
  TLimitesPairs limites(1 << 20, 1000, 1000, 1024);
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>()), espionClient(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espion.Get());
  for (uint32_t annonce : {524288000u, (1u << 20) + 1}) {
    SCOPED_TRACE(annonce);
    TClientBrut pair;
    uint32_t ident = 0;
    ASSERT_TRUE(ConnecterBrut(*serveur, pair, ident));
    // The header alone: nothing of the body needs to come.
    ASSERT_TRUE(pair.Envoyer(EnTeteTrame(annonce)));
    EXPECT_TRUE(Attendre([&] { return pair.EstFerme(); }));
    EXPECT_EQ(espion->Evenements().back(), "erreur 2 Les données reçues ont un format incorrect (Taille erronée !)");
  }

  bool hoteRecu = false;
  serveur->OnReceptionHostClient = [&](TypeIdentConnexion, TEnvoiHostClient*) { hoteRecu = true; };
  auto client = Client(*serveur, espionClient.Get());
  ASSERT_TRUE(client->Activer());
  ASSERT_TRUE(Attendre([&] { return hoteRecu; }));
  std::vector<TClientBrut> muets(20);
  for (TClientBrut& m : muets) ASSERT_TRUE(m.Connecter(AdresseDe(*serveur)));

  const TBytes gros = Aleatoires(3 << 20);
  TBytes copie = gros;
  client->EnvoyerOrdreReseau(client->IdentConnexionDirecte(), copie);
  ASSERT_TRUE(Attendre([&] { return FOrdresServeur.size() == 1; }));
  EXPECT_EQ(FOrdresServeur[0].Donnees, gros);

  // The silent ones go after the delay; the client stays.
  EXPECT_TRUE(Attendre([&] { return serveur->TableClientConnecte()->NbArticles() == 1; }));
  for (TClientBrut& m : muets) EXPECT_TRUE(m.FermeParLePair(1000));
  EXPECT_GE(espion->Canaux().size(), 22u);  // every silent one was taken first
  EXPECT_TRUE(client->Connecte());
  uint32_t numero;
  TypeClientIP restant;
  EXPECT_TRUE(serveur->TrouverClientConnecteDIdent(client->IdentConnexionDirecte(), numero, restant));
}

// Connections from one address beyond the setting are closed as they come;
// once one goes, a new one is taken again.
TEST_F(CommunicationTcp, ConnexionsParAdresse) {
  TLimitesPairs limites(64 << 20, 60000, 3, 1024);
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espion.Get());
  std::vector<TClientBrut> pairs(3);
  uint32_t ident = 0;
  for (TClientBrut& p : pairs) ASSERT_TRUE(ConnecterBrut(*serveur, p, ident));
  TClientBrut refuse;
  ASSERT_TRUE(refuse.Connecter(AdresseDe(*serveur)));
  EXPECT_TRUE(Attendre([&] { return refuse.EstFerme(); }));
  EXPECT_EQ(serveur->TableClientConnecte()->NbArticles(), 3);

  close(pairs[0].Fd);
  pairs[0].Fd = -1;
  ASSERT_TRUE(Attendre([&] { return serveur->TableClientConnecte()->NbArticles() == 2; }));
  TClientBrut accepte;
  EXPECT_TRUE(ConnecterBrut(*serveur, accepte, ident));
}

// The controller's deactivation then activation of its port, quickly and
// over and over, with a connection open: each activation gets the port
// (the listener closed by the deactivation no longer holds it), and the
// last one takes a new peer.
TEST_F(CommunicationTcp, DesactivationPuisActivationRapidesSurLeMemePort) {
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espion.Get());
  const TypeAdresseSocket adresse = AdresseDe(*serveur);
  TClientBrut pair;
  uint32_t ident = 0;
  ASSERT_TRUE(ConnecterBrut(*serveur, pair, ident));
  for (int i = 0; i < 40; ++i) {
    // The watching thread polls the listener when it is closed.
    Laisser(1);
    ASSERT_TRUE(serveur->Desactiver());
    serveur->SetAdresseServeur(adresse);
    ASSERT_NO_THROW(serveur->Activer()) << "activation " << i;
  }
  TClientBrut nouveau;
  EXPECT_TRUE(ConnecterBrut(*serveur, nouveau, ident));
}

// When the process has no place left, a peer of another address takes the
// place of the oldest peer without host document of the address that holds
// the most of them; such peers of one address never push each other out,
// and a client that sent its host document keeps its connection.  The
// process short of places, peers without host document have the short
// delay to send it.
TEST_F(CommunicationTcp, PlacesDesPairsSansDocumentDHote) {
  TLimitesPairs limites(64 << 20, 60000, 64, 1024);
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>()), espionClient(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espion.Get());
  bool hoteRecu = false;
  serveur->OnReceptionHostClient = [&](TypeIdentConnexion, TEnvoiHostClient*) { hoteRecu = true; };
  auto client = Client(*serveur, espionClient.Get());
  ASSERT_TRUE(client->Activer());
  ASSERT_TRUE(Attendre([&] { return hoteRecu; }));
  // The other listeners of the process took every place but two.
  size_t prises = 0;
  while (PrendrePlaceConnexionReseau()) ++prises;
  TFinDePortee rendre([&] {
    for (; prises > 0; --prises) RendrePlaceConnexionReseau();
  });
  for (int i = 0; i < 2; ++i, --prises) RendrePlaceConnexionReseau();
  auto identifie = [&](TClientBrut& APair, const char16_t* ASource) {
    TMessageLu ident;
    return APair.Connecter(AdresseDe(*serveur), ASource) && LireMessage(APair, ident) &&
           ident.Ordre == CM_ENVOYER_IDENT_CONNEXION;
  };
  TClientBrut premier, second, memeAdresse, autreAdresse;
  ASSERT_TRUE(identifie(premier, u"127.0.0.2"));
  ASSERT_TRUE(identifie(second, u"127.0.0.2"));
  EXPECT_FALSE(identifie(memeAdresse, u"127.0.0.2"));
  EXPECT_TRUE(Attendre([&] { return memeAdresse.EstFerme(); }));
  EXPECT_TRUE(identifie(autreAdresse, u"127.0.0.3"));
  EXPECT_TRUE(Attendre([&] { return premier.EstFerme(); }));
  Laisser(200);
  EXPECT_FALSE(second.EstFerme());
  EXPECT_TRUE(client->Connecte());

  OptionsLibrairies.reseau.DelaiEchangeHoteSousCharge = 300;
  EXPECT_TRUE(Attendre([&] { return second.EstFerme() && autreAdresse.EstFerme(); }));
  EXPECT_TRUE(client->Connecte());
}

// Over the budget of bytes waiting in reception buffers, the connection that
// holds the most is closed, and only that one.
TEST_F(CommunicationTcp, BudgetDeReception) {
  TLimitesPairs limites(64 << 20, 60000, 64, 1);
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(espion.Get());
  TClientBrut petit, gros;
  uint32_t identPetit = 0, identGros = 0;
  ASSERT_TRUE(ConnecterBrut(*serveur, petit, identPetit));
  ASSERT_TRUE(ConnecterBrut(*serveur, gros, identGros));
  auto partielle = [](size_t AEnvoyes) {
    TBytes t = EnTeteTrame(2 << 20);
    t.resize(t.size() + AEnvoyes, 0);
    return t;
  };
  ASSERT_TRUE(petit.Envoyer(partielle(400 << 10)));
  Laisser(200);
  EXPECT_EQ(serveur->TableClientConnecte()->NbArticles(), 2);
  // Sent from a thread: the server reads only while this one waits.
  std::thread envoi([&] { gros.Envoyer(partielle(700 << 10)); });
  EXPECT_TRUE(Attendre([&] { return gros.EstFerme(); }));
  envoi.join();
  Laisser(200);
  EXPECT_FALSE(petit.EstFerme());
  uint32_t numero;
  TypeClientIP reste;
  EXPECT_TRUE(serveur->TrouverClientConnecteDIdent(static_cast<TypeIdentConnexion>(identPetit), numero, reste));
  EXPECT_FALSE(serveur->TrouverClientConnecteDIdent(static_cast<TypeIdentConnexion>(identGros), numero, reste));
}

TEST(ConfigReseau, TaillesDesBuffersEnKio) {
  TDossierTemporaire dossier;
  const String fichier = dossier.CheminChaine() + u"/ConfigReseau.ini";
  const struct {
    const char* Contenu;
    int32_t Reception, Emission;
  } cas[] = {
      {"[sockets]\nrcvbuf=64\nsndbuf=128\n", 65536, 131072},
      {"[Sockets]\r\n RCVBUF = 8 \r\n", 8192, 0},
      {"[autre]\nrcvbuf=64\n[sockets]\nsndbuf=2\n", 0, 2048},
      {"[sockets]\nrcvbuf=beaucoup\nsndbuf=-4\n", 0, 0},
      {"[sockets]\nrcvbuf=4194304\n", 0, 0},  // 4 GiB does not fit
  };
  for (const auto& c : cas) {
    std::ofstream(U8(fichier), std::ios::trunc) << c.Contenu;
    int32_t reception = -1, emission = -1;
    LireConfigReseau(fichier, reception, emission);
    EXPECT_EQ(reception, c.Reception) << c.Contenu;
    EXPECT_EQ(emission, c.Emission) << c.Contenu;
  }
  int32_t reception = -1, emission = -1;
  LireConfigReseau(dossier.CheminChaine() + u"/absent.ini", reception, emission);
  EXPECT_EQ(reception, 0);
  EXPECT_EQ(emission, 0);
}

} // namespace

}  // namespace CommunicationTcpTest
