/*
 * Runs real server and client modules against each other over loopback TCP and checks what each
 * side reports. Subscriber spies turn activations, channel events, receptions, completions and
 * errors into text lines, and the tests compare those lines. The fixture starts servers on port 0,
 * reads back the port the system chose, and points clients at it. Since the traffic is
 * asynchronous, a test acts, waits on a condition through the fixture, then asserts. The cases go
 * from a direct client to filtered connections, socket errors, a subscriber that throws, old
 * servers and a relay between two levels.
 */
#include "communication/QlClientServeur.h"

#include "foundation/ExceptionSysteme.h"
#include "database/commands/ExceptionNet.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "platform/reseau/ComposantsSockets.h"

#include "OutilsCommunication.h"
#include "OutilsTcp.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace QlClientServeurTest {

namespace {

// Flattens each journal entry to "category status message", so a test can compare the whole
// journal as strings. Category BASE with status 2 and message "x" gives "BASE 2 x".
class TJournalEspion : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TJournalEspion, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    // Only the first category is kept; at() throws on an entry that has none, where operator[]
    // would read out of bounds.
    Lignes.push_back(U8(ACategories.at(0)) + " " + std::to_string(AStatut) + " " + U8(AMessage));
  }
  std::vector<std::string> Lignes;
};

// Keeps one version per signal, so an empty list means the handler was not called.
class TGestionVieuxServeur : public TImplemente<TObjetInterfacable, IGestionIncompatibiliteAvecVieuxServeur> {
  QL_CLASSE(TGestionVieuxServeur, TObjetInterfacable)
public:
  void SignalerIncompatibilite(TEnvoiHostServeurMinimal* AHost) override { Versions.push_back(AHost->Version()); }
  std::vector<TypeVersion> Versions;
};

// A subscriber whose reception raises what it is given.
class TAbonneQuiLeve : public TAbonneEspion {
  QL_CLASSE(TAbonneQuiLeve, TAbonneEspion)
public:
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    // The reception is recorded before the throw, so NbRecus() counts the message even when Lever
    // raises. Tests rely on that to know that the exception's turn has come.
    TAbonneEspion::TraiterReceptionDonnees(ACanal, ADonnees);
    if (Lever) Lever();
  }
  // Empty at first, which leaves a plain spy. A test can replace it between two messages to change
  // what the next reception raises.
  std::function<void()> Lever;
};

// The module's own error handling, reachable from the tests.
class TServeurEssai : public TQlServeurLicences {
  QL_CLASSE(TServeurEssai, TQlServeurLicences)
public:
  using TQlServeurLicences::TQlServeurLicences;
  using TQlServeurLicences::TraiterErreurSocket;
};

// Fixes what the tests do not vary (name, platform, country) and leaves product, kind and version
// to the caller. The version matters most: a client compares its server's with the oldest it
// accepts.
TRef<IInformationApplication> Information(TypeProduitQuorlin AProduit, TypeGenreApplicationQuorlin AGenre,
                                          const TypeVersion& AVersion) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Essai", AProduit, AGenre, AVersion, TypePlateforme{}, TypePaysDistribution::FRANCE, uint8_t(0)));
}

class QlClientServeur : public ::testing::Test {
protected:
  // Runs before the members are destroyed, so the wake-up callback, which holds a bare pointer to
  // FAttente, is withdrawn while FAttente still exists.
  ~QlClientServeur() override { TComposantsSockets::RetirerReveil(FReveil); }

  // Returns false when the condition has not come true in time; callers wrap it in ASSERT_TRUE
  // when what follows depends on it.
  bool Attendre(std::function<bool()> ATest) { return AttendreQue(FAttente.Get(), std::move(ATest)); }
  // The condition is never true, so the wait lasts its full AMs. It gives an event that must not
  // happen the time to show itself.
  void Laisser(int64_t AMs) { AttendreQue(FAttente.Get(), [] { return false; }, AMs); }

  // The controller's endpoint, active on AAdresse.
  TRef<TQlServeurLicences> Serveur(const TypeAdresseSocket& AAdresse, TAbonneEspion* AEspion,
                                   IReferenceIndirecte<TRef<IFiltreSockets>>* AFiltre = nullptr) {
    TRef<TQlServeurLicences> s(Nouveau<TQlServeurLicences>(
        Information(TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, {2026, 1}).Get(),
        TypeProduitsQuorlin{}, FJournal.Get(), AFiltre));
    // Set before SetActif, so the spy also sees the "activation" event that the tests expect
    // first.
    s->SetAbonne(AEspion);
    s->SetAdresseServeur(AAdresse);
    s->SetActif(true);
    return s;
  }
  // Unlike Serveur(), returns the module inactive: the caller activates it once everything it
  // wants to observe is in place.
  TRef<TQlClient> Client(const TypeAdresseSocket& AAdresse, TAbonneEspion* AEspion,
                         IGestionIncompatibiliteAvecVieuxServeur* AGestion = nullptr) {
    TRef<TQlClient> c(Nouveau<TQlClient>(
        Information(TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Client, {2026}).Get(), nullptr,
        AGestion));
    c->SetAbonne(AEspion);
    c->SetAdresseServeur(AAdresse);
    return c;
  }
  // Valid only for a server already listening: with port 0 the real number exists once the socket
  // is bound. The result is the IPv4 loopback whatever address the server was given.
  static TypeAdresseSocket AdresseDe(TQlServeur& AServeur) {
    return Adresse(FamilleIPv4, u"127.0.0.1", PortDEcoute(AServeur.Serveur()->Socket()->SocketHandle()));
  }

  TEnvironnementCanaux FEnvironnement;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
  // Must stay declared after FAttente: members are initialised in declaration order and this
  // initialiser reads FAttente.
  uint64_t FReveil = TComposantsSockets::AjouterReveil([a = FAttente.Get()] { a->Reveiller(); });
  TRef<TJournalEspion> FJournal{Nouveau<TJournalEspion>()};
};

// Builds the line the spy writes for an error, with the severity as its number: severity 2 and
// message "x" give "erreur 2 x". A change to the spy's format has to be made here too.
std::string Erreur(TypeGraviteErreurCommunication AGravite, const String& AMessage) {
  return "erreur " + std::to_string(int(AGravite)) + " " + U8(AMessage);
}

// On the controller's endpoint a direct client gets (0, N, 0, N), both sides
// open channel N, and data goes both ways as channel events.
TEST_F(QlClientServeur, ClientDirectDuPointDAccesDuControleur) {
  TRef<TAbonneEspion> espionServeur(Nouveau<TAbonneEspion>()), espionClient(Nouveau<TAbonneEspion>());
  TRef<TQlServeurLicences> serveur = Serveur(Adresse(FamilleIPv4, u"127.0.0.1", 0), espionServeur.Get());
  EXPECT_EQ(espionServeur->Evenements(), std::vector<std::string>{"activation"});
  serveur->SetActif(true);  // already active: nothing more
  EXPECT_EQ(espionServeur->Evenements(), std::vector<std::string>{"activation"});

  TRef<TQlClient> client = Client(AdresseDe(*serveur), espionClient.Get());
  client->SetActif(true);
  // Each side opens the channel on its own, so both events are awaited; one does not imply the
  // other.
  ASSERT_TRUE(Attendre([&] { return espionServeur->A("ouverture") && espionClient->A("ouverture"); }));
  TCommunicationTcpClient& transport = *client->Client();
  EXPECT_EQ(transport.IdentConnexionDirecte(), 1);
  EXPECT_EQ(transport.IdentConnexionServeurDonnees(), 0);
  EXPECT_EQ(transport.IdentConnexionServeurLicences(), 1);
  EXPECT_EQ(espionClient->Canaux(), std::vector<uint64_t>{1});

  TBytes question = Octets("question"), reponse = Octets("réponse"), rien = Octets("rien");
  // The call takes the bytes out of the vector, which is why later checks compare with a fresh
  // Octets("question"). The 5 comes back in the completion event "envoi 5", already there when the
  // call returns.
  client->EnvoyerDonnees(1, question, 5);
  EXPECT_TRUE(question.empty());
  EXPECT_TRUE(espionClient->A("envoi 5"));
  ASSERT_TRUE(Attendre([&] { return espionServeur->NbRecus() == 1; }));
  EXPECT_EQ(espionServeur->Recus()[0], Octets("question"));
  serveur->EnvoyerDonnees(1, reponse, 0);
  ASSERT_TRUE(Attendre([&] { return espionClient->NbRecus() == 1; }));
  EXPECT_EQ(espionClient->Recus()[0], Octets("réponse"));

  // Channels 0 and that of the attach point carry nothing.
  const size_t avant = espionClient->Evenements().size();
  // These sends carry a completion number, 3, yet produce neither a completion nor an error: the
  // event count does not move.
  client->EnvoyerDonnees(0, rien, 3);
  client->EnvoyerDonnees(IdentCanalPointDAttache, rien, 3);
  EXPECT_EQ(espionClient->Evenements().size(), avant);

  // The server closes the channel: both sides see it go.
  serveur->FermerCanal(1, u"fin", TypeGraviteErreurCommunication::gecPonctuelle);
  ASSERT_TRUE(Attendre([&] { return espionServeur->A("fermeture") && !client->GetActif(); }));
  EXPECT_FALSE(espionServeur->ACommencantPar("erreur"));
  EXPECT_TRUE(espionClient->A("fermeture"));

  // The closing of its only channel left the client inactive. A send is then answered with an
  // error followed by its completion, so a caller waiting for number 7 is not left hanging.
  client->EnvoyerDonnees(1, rien, 7);
  const std::vector<std::string> fin = espionClient->Evenements();
  // Guards the size() - 2 below, which would wrap round on a shorter list.
  ASSERT_GE(fin.size(), 2u);
  EXPECT_EQ(fin[fin.size() - 2], Erreur(TypeGraviteErreurCommunication::gecPonctuelle, Res(RS_EnvoiModuleInactif)));
  EXPECT_EQ(fin.back(), "envoi 7");
}

// A deny list holding 127.0.0.0/8 closes the connection before any channel
// event, also for an IPv4 client of a dual-stack listener.
TEST_F(QlClientServeur, ListeDInterdictionSansEvenementDeCanal) {
  TRef<IFiltreSocketsParAdresseIp> filtre(Nouveau<TFiltreSocketsParAdresseIp>());
  // The false makes the blocks a list of refused addresses; an address outside them is let in, as
  // ::1 shows further down.
  filtre->DefinirBlocs({ChaineVersBlocIp(u"127.0.0.0/8")}, false);
  TRefFiltreSockets reference = CreerReferenceIndirecte<TRef<IFiltreSockets>>(filtre.Get());

  for (const char16_t* ecoute : {u"127.0.0.1", u"::"}) {
    SCOPED_TRACE(U8(ecoute));
    const uint16_t famille = ecoute[0] == u':' ? FamilleIPv6 : FamilleIPv4;
    if (PortLibre(famille) == 0) continue;  // machines without IPv6
    TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
    TRef<TQlServeurLicences> serveur = Serveur(Adresse(famille, ecoute, 0), espion.Get(), reference.Get());
    const uint16_t port = PortDEcoute(serveur->Serveur()->Socket()->SocketHandle());
    TClientBrut refuse;
    // The connection itself succeeds, since the system completes it; the refusal only shows
    // afterwards, as a close by the server.
    ASSERT_TRUE(refuse.Connecter(Adresse(FamilleIPv4, u"127.0.0.1", port)));  // ::ffff:127.0.0.1 on "::"
    EXPECT_TRUE(Attendre([&] { return refuse.EstFerme(); }));
    // An unwanted channel event could arrive just after the close, so time is left for it before
    // the whole list is compared.
    Laisser(200);
    EXPECT_EQ(espion->Evenements(), std::vector<std::string>{"activation"});
    EXPECT_EQ(serveur->Serveur()->TableClientConnecte()->NbArticles(), 0);
    if (famille == FamilleIPv6) {
      // ::1 is not in the IPv4 list.
      TRef<TAbonneEspion> espionClient(Nouveau<TAbonneEspion>());
      TRef<TQlClient> client = Client(Adresse(FamilleIPv6, u"::1", port), espionClient.Get());
      client->SetActif(true);
      ASSERT_TRUE(Attendre([&] { return espion->A("ouverture"); }));
    }
    serveur->SetActif(false);
    EXPECT_EQ(espion->Evenements().back(), "desactivation");
  }
}

// Socket errors become messages; a connection the peer aborted or reset is
// no failure of this side.
TEST_F(QlClientServeur, ErreursDeSocket) {
  TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>());
  TRef<TServeurEssai> serveur(Nouveau<TServeurEssai>(nullptr, TypeProduitsQuorlin{}, nullptr, nullptr));
  serveur->SetAbonne(espion.Get());
  serveur->SetAdresseServeur(Adresse(FamilleIPv4, u"127.0.0.1", 0));
  serveur->SetActif(true);
  using G = TypeGraviteErreurCommunication;
  // The code decides the severity for receive and send: ECONNRESET and ECONNABORTED are
  // gecPonctuelle, ETIMEDOUT and EPIPE gecFatale. The connect and accept rows are gecPonctuelle
  // with other codes. Accept has no wording of its own and falls into the general TCP message.
  const struct {
    TypeErreurSocket Erreur;
    int32_t Code;
    const char16_t* Format;
    G Gravite;
  } cas[] = {
      {TypeErreurSocket::eeReceive, ECONNRESET, u"Échec de la réception de données (%0:d) : %1:s", G::gecPonctuelle},
      {TypeErreurSocket::eeReceive, ETIMEDOUT, u"Échec de la réception de données (%0:d) : %1:s", G::gecFatale},
      {TypeErreurSocket::eeSend, ECONNABORTED, u"Échec de l'envoi de données (%0:d) : %1:s", G::gecPonctuelle},
      {TypeErreurSocket::eeSend, EPIPE, u"Échec de l'envoi de données (%0:d) : %1:s", G::gecFatale},
      {TypeErreurSocket::eeDisconnect, EPIPE, u"Déconnexion (%0:d) : %1:s", G::gecFatale},
      {TypeErreurSocket::eeConnect, ECONNREFUSED, u"Échec de la connexion (%0:d) : %1:s", G::gecPonctuelle},
      {TypeErreurSocket::eeAccept, EMFILE, u"Erreur de communication TCP (5, %0:d) : %1:s", G::gecPonctuelle},
  };
  for (const auto& c : cas) {
    // The handler takes the code by reference and sets it to 0, so it gets a copy; c.Code is still
    // needed for the expected text.
    int32_t code = c.Code;
    serveur->TraiterErreurSocket(nullptr, c.Erreur, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(espion->Evenements().back(),
              Erreur(c.Gravite, Format(c.Format, {c.Code, TexteErreurSysteme(uint32_t(c.Code))})));
  }

  // A real reset, while the server reads.
  TClientBrut pair;
  ASSERT_TRUE(pair.Connecter(AdresseDe(*serveur)));
  // A bare TCP connection is enough to open a channel on the server, before any data is sent.
  ASSERT_TRUE(Attendre([&] { return espion->A("ouverture"); }));
  // Lingering on with a zero delay makes close() send a reset instead of an orderly end, so the
  // server's read fails with ECONNRESET.
  linger l{1, 0};
  setsockopt(pair.Fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
  close(pair.Fd);
  // The number is closed and the system may hand it out again, so pair must not keep it.
  pair.Fd = -1;
  ASSERT_TRUE(Attendre([&] { return espion->A("fermeture"); }));
  const String reinit = Format(u"Échec de la réception de données (%0:d) : %1:s",
                               {ECONNRESET, TexteErreurSysteme(uint32_t(ECONNRESET))});
  EXPECT_TRUE(Attendre([&] { return espion->A(Erreur(G::gecPonctuelle, reinit)); }));

  // A client that cannot connect: its connection closes before it got an
  // identifier, and the failure follows.
  TRef<TAbonneEspion> espionClient(Nouveau<TAbonneEspion>());
  // A port nobody listens on, so the connection is refused.
  TRef<TQlClient> client = Client(Adresse(FamilleIPv4, u"127.0.0.1", PortLibre(FamilleIPv4)), espionClient.Get());
  client->SetActif(true);
  ASSERT_TRUE(Attendre([&] { return espionClient->Evenements().size() >= 3; }));
  const std::vector<std::string> attendu = {
      "activation", Erreur(G::gecPonctuelle, Res(RS_CanalOuvertEtFerme)),
      Erreur(G::gecPonctuelle, Format(u"Échec de la connexion (%0:d) : %1:s",
                                      {ECONNREFUSED, TexteErreurSysteme(uint32_t(ECONNREFUSED))}))};
  EXPECT_EQ(espionClient->Evenements(), attendu);
  EXPECT_FALSE(client->GetActif());
}

// A subscriber's exception that asks the communication to stop stops the
// server module and is journalled; any other is dropped.
TEST_F(QlClientServeur, ExceptionDArretDuServeur) {
  TRef<TAbonneQuiLeve> espion(Nouveau<TAbonneQuiLeve>());
  TRef<TQlServeurLicences> serveur = Serveur(Adresse(FamilleIPv4, u"127.0.0.1", 0), espion.Get());
  TRef<TAbonneEspion> espionClient(Nouveau<TAbonneEspion>());
  TRef<TQlClient> client = Client(AdresseDe(*serveur), espionClient.Get());
  client->SetActif(true);
  ASSERT_TRUE(Attendre([&] { return espion->A("ouverture"); }));

  espion->Lever = [] { throw Exception(u"ordinaire"); };
  TBytes un = Octets("un"), deux = Octets("deux");
  client->EnvoyerDonnees(1, un, 0);
  ASSERT_TRUE(Attendre([&] { return espion->NbRecus() == 1; }));
  EXPECT_TRUE(serveur->GetActif());
  EXPECT_TRUE(FJournal->Lignes.empty());

  espion->Lever = [] { throw EExceptionArretServeurNecessaire(u"disque plein"); };
  client->EnvoyerDonnees(1, deux, 0);
  ASSERT_TRUE(Attendre([&] { return !serveur->GetActif(); }));
  // The line names the place where the exception was caught; its own text, "disque plein", is not
  // in it.
  EXPECT_EQ(FJournal->Lignes, std::vector<std::string>{"BASE 2 GestionExceptionArretServeur : GererOrdreReseau"});
  EXPECT_TRUE(Attendre([&] { return !client->GetActif(); }));
}

// A client of a server of the same product older than 2025 stops and tells
// its handler; a recent one is kept.
TEST_F(QlClientServeur, VieuxServeur) {
  // With 2025 as the limit, 2024 takes the refused branch and 2026 the kept one.
  for (uint32_t annee : {2024u, 2026u}) {
    TRef<TAbonneEspion> espion(Nouveau<TAbonneEspion>()), espionClient(Nouveau<TAbonneEspion>());
    // Built by hand because Serveur() always announces version 2026.1.
    TRef<TQlServeurLicences> serveur(Nouveau<TQlServeurLicences>(
        Information(TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, {annee, 3}).Get(),
        TypeProduitsQuorlin{}, nullptr, nullptr));
    serveur->SetAbonne(espion.Get());
    serveur->SetAdresseServeur(Adresse(FamilleIPv4, u"127.0.0.1", 0));
    serveur->SetActif(true);
    TRef<TGestionVieuxServeur> gestion(Nouveau<TGestionVieuxServeur>());
    TRef<TQlClient> client = Client(AdresseDe(*serveur), espionClient.Get(), gestion.Get());
    client->SetActif(true);
    if (annee < 2025) {
      ASSERT_TRUE(Attendre([&] { return !gestion->Versions.empty(); }));
      EXPECT_EQ(gestion->Versions[0], (TypeVersion{annee, 3}));
      EXPECT_FALSE(client->GetActif());
    } else {
      ASSERT_TRUE(Attendre([&] { return espionClient->A("ouverture"); }));
      // The handler's silence can only be judged after a delay, the channel being already open.
      Laisser(200);
      EXPECT_TRUE(gestion->Versions.empty());
      EXPECT_TRUE(client->GetActif());
    }
  }
}

// A relay: a server module paired with a client module of the upper server.
// Its clients' orders go up under the identifiers the upper server gave
// them, the answers come down to them, and a client that leaves is reported
// upward.
TEST_F(QlClientServeur, RelaisEntreUnClientEtLeServeurDuDessus) {
  TRef<TAbonneEspion> espionHaut(Nouveau<TAbonneEspion>());
  TRef<TQlServeurLicences> haut = Serveur(Adresse(FamilleIPv4, u"127.0.0.1", 0), espionHaut.Get());
  haut->Serveur()->SetRelaisAutorises({ChaineVersBlocIp(u"127.0.0.1/32")});

  // The relay: no subscriber, so its server side forwards everything.
  TRef<TQlServeur> relaisServeur(Nouveau<TQlServeur>(nullptr, TypeProduitsQuorlin{}, nullptr, nullptr));
  TRef<TQlClient> relaisClient(Nouveau<TQlClient>(nullptr, nullptr, nullptr));
  // Built without application information, the module has its kind set by hand, before activation.
  relaisClient->SetGenreApplication(TypeGenreApplicationQuorlin::GAQ_Relais);
  TQlClientServeur::Apparier(relaisServeur.Get(), relaisClient.Get());
  relaisClient->SetAdresseServeur(AdresseDe(*haut));
  relaisClient->SetActif(true);
  relaisServeur->SetAdresseServeur(Adresse(FamilleIPv4, u"127.0.0.1", 0));
  relaisServeur->SetActif(true);
  // The identifier stays 0 until the upper server has answered, so a non-zero value shows the
  // relay is known there.
  ASSERT_TRUE(Attendre([&] { return relaisClient->Client()->IdentConnexionDirecte() != 0; }));

  // The relay's client: a bare transport, since the relay itself gives it no
  // identifier; it speaks for its connection on the relay.
  TCommunicationTcpClient bas;
  std::vector<TBytes> recusEnBas;
  bas.ExecuterOrdreReseau = [&](TCommunicationTcp*, const TypeAdresseSocket&, TypeIdentConnexion, TBytes& ADonnees) {
    recusEnBas.push_back(ADonnees);
  };
  bas.SetAdresseServeur(AdresseDe(*relaisServeur));
  ASSERT_TRUE(bas.Activer());
  TXiClientConnecte& tableRelais = *relaisServeur->Serveur()->TableClientConnecte();
  ASSERT_TRUE(Attendre([&] { return tableRelais.NbArticles() == 1; }));
  // The relay asks the upper server an identifier for its client.
  const TypeIdentConnexion local = tableRelais.Lire(tableRelais.GetNumeros()[0]).IdentConnexion;
  relaisClient->Client()->DemanderIdentConnexion(local, u"{\"via\":\"relais\"}", Adresse(FamilleIPv4, u"10.1.2.3", 0));
  TypeClientIP relaye;
  // The entry is read again at each try: its IdentConnexionServeur stays 0 until the upper
  // server's answer has come down.
  ASSERT_TRUE(Attendre([&] { return tableRelais.TrouverParIdent(local, relaye) && relaye.IdentConnexionServeur != 0; }));
  const TypeIdentConnexion enHaut = relaye.IdentConnexionServeur;

  TBytes montee = Octets("vers le haut");
  bas.EnvoyerOrdreReseau(local, montee);
  ASSERT_TRUE(Attendre([&] { return espionHaut->NbRecus() == 1; }));
  EXPECT_EQ(espionHaut->Recus()[0], Octets("vers le haut"));

  TBytes descente = Octets("vers le bas");
  // From above, the relayed client is addressed by its upper identifier, used as a channel number
  // like that of a direct client.
  haut->EnvoyerDonnees(uint64_t(enHaut), descente, 0);
  ASSERT_TRUE(Attendre([&] { return recusEnBas.size() == 1; }));
  EXPECT_EQ(recusEnBas[0], Octets("vers le bas"));

  TXiClientConnecte& tableHaut = *haut->Serveur()->TableClientConnecte();
  // The relay's own connection and the client behind it; once that client leaves, only the relay
  // remains.
  ASSERT_EQ(tableHaut.NbArticles(), 2);
  bas.Desactiver();
  ASSERT_TRUE(Attendre([&] { return tableHaut.NbArticles() == 1; }));
  TypeClientIP reste;
  EXPECT_EQ(tableHaut.TrouverParIdent(enHaut, reste), 0u);
}

} // namespace

}  // namespace QlClientServeurTest
