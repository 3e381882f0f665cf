/*
 * Drives a blacklisting server for TCP connections from the outside, through the events a network
 * layer would send it: a channel opens, its machine is identified, an error or a close arrives.
 * The result is then read from AccepterSocket, which says whether the next connection of that
 * address gets in. Creer builds the server under test, and the interlocutor defined here supplies
 * the routes and records who was told and closed. Other tests construct the server over an
 * in-memory store to check how its settings are read, migrated and rewritten, or point a report
 * object at a temporary folder. Blacklisting tests move the clock through the global GTick, so a
 * test that depends on time sets it before building its server.
 */
#include "sessions/blacklistage/BlackListageServeurTCP.h"

#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/RefJsonObject.h"
#include "platform/rtl/Exception.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "operations/journals/BornesJournaux.h"
#include "sessions/blacklistage/GestionLogBlackListage.h"
#include "sessions/blacklistage/StockageParametresSecurite.h"
#include "sessions/session/NotificationsSessions.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "tests/support/InterlocuteurVide.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Quorlin;
using namespace BlacklistageEssai;
using QuorlinTest::ClasseEtMessageDe;

namespace BlackListageServeurTCPTest {

using E = TypeGenreEntiteABlacklister;
using G = TypeGenreApplicationQuorlin;

const TypeGenresApplicationsQuorlin Serveurs{G::GAQ_ServeurDonnees};
// An application kind that appears in neither set, such as GAQ_AdminRoduruziva, is treated neither
// as a server nor as a client. The address constraints test relies on this to admit the
// administration console from a data server's address.
const TypeGenresApplicationsQuorlin Clients{G::GAQ_Client, G::GAQ_ServeurHttp, G::GAQ_ServiceWeb,
                                            G::GAQ_ClientEchangeData};

// Every dependency defaults to null, so a test names just those it looks at. AFiltre comes last
// here although the constructor takes it first. The application of the controller is always null,
// which is why the application constraints test calls the constructor itself.
TRef<TBlackListageServeurTCP> Creer(IPersistanceParametresApplicatif* APersistance = nullptr,
                                    IAdminJournalEvenement* AJournal = nullptr, const String& AJournaux = String(),
                                    TRefFiltreSocketsBlacklistage* AFiltre = nullptr) {
  return TRef<TBlackListageServeurTCP>(Nouveau<TBlackListageServeurTCP>(
      AFiltre, nullptr, nullptr, APersistance, Serveurs, Clients, AJournal, AJournaux, u"connexions_roduruziva",
      nullptr, &HorlogeEssai));
}

// Channel events carry no handle: this text is what ties an opening, an error and a close to the
// same channel, so a test must pass the identical string each time. ACanal keeps apart two
// channels of one peer. ADistante is inserted unescaped, port included, and an IPv6 address needs
// its brackets.
String NomCanal(const String& ADistante, int ACanal) {
  return u"{\"type\":\"tcp\",\"role\":\"server\",\"localaddress\":\"127.0.0.1:49152\",\"remoteaddress\":\"" +
         ADistante + u"\",\"id\":\"CN_" + IntToStr(ACanal) + u"\"}";
}

TypeAdresseSocket Socket(uint16_t AFamille, const char16_t* AAdresse) {
  TypeAdresseSocket a = ChaineVersAdresseSocket(AFamille, AAdresse);
  return a;
}

// --- Level presets ---------------------------------------------------------------------

TEST(BlackListageServeurTCP, LesPreselectionsDeChaqueNiveau) {
  // Each row is one level with its two modes. At levels 3 and 4, machine mode multiplies the IP
  // limit by ten (300 to 3000) and leaves the machine limit at 300, since many machines may share
  // an address. Turning blacklisting off at level 2 raises the limits to 5000000 and 500000 but
  // does not set the disabled flag, so Desactivee stays false in that row too.
  const struct {
    int32_t Niveau;
    bool Machine;
    bool PasDeBlacklistage;
    uint32_t LimiteIp, LimiteMachine, SortieIp;
    int64_t DelaiSortieIp;
    bool Desactivee;
    bool Minuterie;
    int64_t Intervalle;
  } cas[] = {
      {3, false, false, 300, 300, 200, 59000, false, true, 1800000},
      {3, true, false, 3000, 300, 200, 119000, false, true, 1800000},
      {2, true, true, 5000000, 500000, 300, 119000, false, true, 1800000},
      {2, false, false, 500, 500, 300, 59000, false, true, 1800000},
      {4, false, false, 300, 300, 200, 300000, false, true, 600000},
      {4, true, false, 3000, 300, 200, 600000, false, true, 600000},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Niveau << " machine " << c.Machine << " pas de blacklistage "
                                    << c.PasDeBlacklistage);
    TRef<TBlackListageServeurTCP> b = Creer();
    b->SetModeBlackListageMachine(c.Machine);
    b->SetModePasDeBlackListage(c.PasDeBlacklistage);
    b->SetNiveauSecurite(c.Niveau);
    // The engine and the presence limiter are reached only inside this callback, so the
    // expectations are made there instead of carrying the references out.
    b->AvecMoteur([&](TBlackListageClientServeur& m, TLimitationDemandeDePresence&) {
      EXPECT_EQ(m.LimiteBlackListage(E::EntiteIP), c.LimiteIp);
      EXPECT_EQ(m.LimiteBlackListage(E::EntiteMachine), c.LimiteMachine);
      EXPECT_EQ(m.ValeurSortieBlacklistage(E::EntiteIP), c.SortieIp);
      EXPECT_EQ(m.DelaiSortieBlackList(E::EntiteIP), c.DelaiSortieIp);
      EXPECT_EQ(m.DesactiverLaBlackliste(), c.Desactivee);
      return 0;
    });
    EXPECT_EQ(b->Rapport()->MinuterieActive(), c.Minuterie);
    EXPECT_EQ(b->Rapport()->Intervalle(), c.Intervalle);
  }
}

TEST(BlackListageServeurTCP, LeNiveau1NeBlacklisteJamaisEtArreteLeRapport) {
  TRef<TBlackListageServeurTCP> b = Creer();
  EXPECT_TRUE(b->Rapport()->MinuterieActive());  // level 3 by default
  b->SetModeBlackListageMachine(false);
  b->SetNiveauSecurite(1);
  EXPECT_FALSE(b->Rapport()->MinuterieActive());
  // Level 1 also loosens the limit on presence requests: up to 1000 a second, with a delay of 0.
  b->AvecMoteur([](TBlackListageClientServeur&, TLimitationDemandeDePresence& p) {
    EXPECT_EQ(p.NombreSignalerPresenceParSecondeMaximum(), 1000u);
    EXPECT_EQ(p.DelaiLimitationPourLesDemandesDePresenceEnSecondes(), 0u);
    return 0;
  });
  // At the default level a single incompatibility error is enough to refuse the peer, as the
  // unreadable frame test shows. Five of them on five open channels of one address therefore prove
  // that level 1 ignores them, not that a threshold was missed.
  for (int i = 0; i < 5; ++i) {
    b->SurOuvertureCanal(NomCanal(u"10.1.1.1:4000", i));
    b->SurErreurCanal(NomCanal(u"10.1.1.1:4000", i), u"trame illisible", TypeGraviteErreurCommunication::gecIncompatibilite);
  }
  EXPECT_TRUE(b->AccepterSocket(Socket(FamilleIPv4, u"10.1.1.1")));
}

TEST(BlackListageServeurTCP, UnNiveauHorsDe1A4EstRefuseSansRienChanger) {
  TRef<TBlackListageServeurTCP> b = Creer();
  // Starts from level 4 rather than the default 3, so that a refused value falling back to the
  // default would show: the report interval would read 1800000 instead of 600000.
  b->SetNiveauSecurite(4);
  // 0 and 5 are the values just outside the range on each side.
  for (int32_t niveau : {0, 5, -1}) {
    EXPECT_EQ(ClasseEtMessageDe([&] { b->SetNiveauSecurite(niveau); }),
              u"Exception: Niveau de sécurité invalide (" + IntToStr(niveau) + u")");
  }
  EXPECT_EQ(b->GetNiveauSecurite(), 4);
  EXPECT_EQ(b->Rapport()->Intervalle(), 600000);
}

// The first numbers must be equal, then the second ones after dropping their low 8 bits: 0x0100
// and 0x01FF both give 1 and match, while 0x0200 gives 2 and does not. 0x00FF gives 0, which
// equals a missing second number. Numbers from the third on are not compared, so {4, 0x0100, 1}
// accepts {4, 0x0100, 2}.
TEST(BlackListageServeurTCP, LaVersionAdmiseComparePremiersNumerosEtSecondDecaleDe8Bits) {
  const struct {
    TypeVersion Controleur, Pair;
    bool Admis;
  } cas[] = {
      {{4, 0x0100}, {4, 0x01FF, 7, 9}, true},
      {{4, 0x0100}, {4, 0x0200}, false},
      {{4, 0x00FF}, {4}, true},  // a missing number counts as 0
      {{4}, {5}, false},
      {{}, {0, 0x00AA}, true},
      {{4, 0x0100, 1}, {4, 0x0100, 2}, true},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TBlackListageServeurTCP::VersionsCompatibles(c.Controleur, c.Pair), c.Admis)
        << c.Controleur.Numeros.size() << " " << c.Pair.Numeros.size();
}

// --- Events --------------------------------------------------------------------------------

class TNotifDeconnexionEssai : public TImplemente<TObjetInterfacable, INotifCSDeconnexion> {
public:
  void SurDeconnexionImminente(TypeModeDeconnexionApplicatif) override {}
  // Keeps the mode and delay of each notice in order of arrival, so a test can check both what the
  // peer was told and that it was told once.
  void SurNotificationBlacklistage(TypeModeDeconnexionApplicatif AMode, int64_t ADelai) override {
    Recus.push_back({AMode, ADelai});
  }
  std::vector<std::pair<TypeModeDeconnexionApplicatif, int64_t>> Recus;
};

// Plays the remote peer at the end of a route: it answers that it is an image and returns the
// identity given at construction, from which the server can read the machine, the user and, when
// written there, the application.
class TImageEssai : public QuorlinTest::TInterlocuteurVide {
public:
  explicit TImageEssai(TRef<IRefJsonObject> AIdentite) : FIdentite(std::move(AIdentite)) {}
  TRef<IRefJsonObject> GetInfoProtection() override { return FIdentite; }
  bool EstImage() override { return true; }

private:
  TRef<IRefJsonObject> FIdentite;
};

// The controller's interlocutor: one route per image, its notifications,
// the channels it was asked to close.
class TInterlocuteurEssai : public QuorlinTest::TInterlocuteurVide {
public:
  // Subscribes the recorder as the receiver of disconnection notices, so whatever the server sends
  // through this interlocutor ends up in Recus. FNotifie is declared before FGestion and is thus
  // destroyed after it, which keeps the recorder alive for as long as the manager that calls it.
  TInterlocuteurEssai() {
    FNotifie = TRef<TNotifDeconnexionEssai>(Nouveau<TNotifDeconnexionEssai>());
    FGestion.GetInvocateur<INotifCSDeconnexion>()->Abonner(FNotifie.Get(), false);
  }
  // AApplication: the program the peer says it is, none when nil.
  void AjouterRoute(const TGUID& AId, const String& ANomCanal, const String& APoste,
                    IInformationApplication* AApplication = nullptr) {
    TypeInfoEtapeItineraire image;
    image.EstInterlocuteur = true;
    TRef<IRefJsonObject> identite =
        TexteVersRefJson(u"{\"Poste\":\"" + APoste + u"\",\"UtilisateurWindows\":\"jean\"}");
    // Without an application the identity holds just the machine and the user; that is how the
    // case of a peer with no application identity is made.
    if (AApplication) TUtilitaireInfoProtection::EcrireInfoApp(AApplication, identite.Get());
    image.Interlocuteur = TRef<IInterlocuteur>(Nouveau<TImageEssai>(identite));
    TypeInfoEtapeItineraire canal;
    canal.InfoProtection_ = TexteVersRefJson(ANomCanal);
    TypeInfoEtapeItineraire autreBout;
    autreBout.InfoProtection_ = TexteVersRefJson(u"{\"type\":\"tcp\",\"role\":\"client\"}");
    // The channel step comes last and is parsed from the same text the test gives to
    // SurOuvertureCanal, which lets the server link the id to a channel it knows. The client end
    // in the middle has neither address nor id. Adding a route again under the same id replaces
    // it.
    FRoutes[AId] = {image, autreBout, canal};
  }
  // An id with no route yields an empty itinerary, because the map creates an empty entry for it.
  std::vector<TypeInfoEtapeItineraire> GetInfoItineraire(const TGUID& AId) override { return FRoutes[AId]; }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override { return &FGestion; }
  // A null id names no peer, so it is left out and Cibles holds just the peers a notice was aimed
  // at.
  void SetIdImageNotifiee(const TGUID& AId) override {
    if (AId != TGUID()) Cibles.push_back(AId);
  }
  // Only the middle id, the one to be closed, is of interest to the tests.
  void FermerIntermediaire(const TGUID&, const TGUID& ACible, const TGUID&) override { Fermes.push_back(ACible); }

  std::vector<TGUID> Cibles, Fermes;
  TRef<TNotifDeconnexionEssai> FNotifie;

private:
  TGestionnaireInvocateursMultiplesCS FGestion;
  std::map<TGUID, std::vector<TypeInfoEtapeItineraire>> FRoutes;
};

// Follows one bad frame to all its effects: the address is refused, the identified channel is
// notified and then listed as closed, a neighbour is untouched, and the refusal ends with the
// delay that was announced.
TEST(BlackListageServeurTCP, UneTrameIllisibleBlacklisteLePairEtDeconnecteSesCanauxIdentifies) {
  const struct {
    const char16_t* Distante;  // as the channel description writes it
    uint16_t Famille;
    const char16_t* Socket;  // the next connection of that peer
    // The IPv4-mapped IPv6 form of the same peer. It must be refused as well, otherwise a
    // blacklisted IPv4 address could come back through an IPv6 socket. Null where the peer is IPv6
    // and has no such form.
    const char16_t* SocketMappee;
  } cas[] = {
      {u"127.0.0.2:5000", FamilleIPv4, u"127.0.0.2", u"::ffff:127.0.0.2"},
      {u"[::1]:5000", FamilleIPv6, u"::1", nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Distante));
    // The clock is global and the previous case leaves it at 1059001, so each case sets it again
    // before creating its server.
    GTick = 1000000;
    TRef<TBlackListageServeurTCP> b = Creer();
    // Out of machine mode the exit delay for an address at level 3 is 59000; with machine mode it
    // would be 119000 and the delay checked below would not match. The level is not set again, so
    // changing the mode is enough to apply the preset.
    b->SetModeBlackListageMachine(false);
    TRef<TInterlocuteurEssai> interlocuteur(Nouveau<TInterlocuteurEssai>());
    const TGUID idFautif = TGUID::De("{00000000-0000-0000-0000-000000000001}");
    const TGUID idVoisin = TGUID::De("{00000000-0000-0000-0000-000000000002}");
    const String fautif = NomCanal(c.Distante, 1), autreDuFautif = NomCanal(c.Distante, 2),
                 voisin = NomCanal(u"127.0.0.3:5001", 3);
    for (const String& n : {fautif, autreDuFautif, voisin}) b->SurOuvertureCanal(n);
    // SurIdentificationMachine gets only the interlocutor and an id, so the route must already be
    // there. autreDuFautif is opened but deliberately given no route, which makes it the channel
    // that cannot be notified.
    interlocuteur->AjouterRoute(idFautif, fautif, u"PC1");
    interlocuteur->AjouterRoute(idVoisin, voisin, u"PC2");
    b->SurIdentificationMachine(interlocuteur.Get(), idFautif);
    b->SurIdentificationMachine(interlocuteur.Get(), idVoisin);
    // Checks that opening and identifying channels does not block the address by itself, so the
    // refusal below can only come from the error.
    EXPECT_TRUE(b->AccepterSocket(Socket(c.Famille, c.Socket)));

    b->SurErreurCanal(fautif, u"trame illisible", TypeGraviteErreurCommunication::gecIncompatibilite);

    EXPECT_FALSE(b->AccepterSocket(Socket(c.Famille, c.Socket)));
    if (c.SocketMappee) {
      EXPECT_FALSE(b->AccepterSocket(Socket(FamilleIPv6, c.SocketMappee)));
    }
    EXPECT_TRUE(b->AccepterSocket(Socket(FamilleIPv4, u"127.0.0.3")));
    // The identified channel is told and closed; the one not yet identified
    // has no peer to tell and waits for the filter.
    EXPECT_EQ(interlocuteur->Cibles, std::vector<TGUID>{idFautif});
    EXPECT_EQ(interlocuteur->Fermes, std::vector<TGUID>{idFautif});
    ASSERT_EQ(interlocuteur->FNotifie->Recus.size(), 1u);
    EXPECT_EQ(interlocuteur->FNotifie->Recus[0].first, TypeModeDeconnexionApplicatif::MDA_AdresseIpBlacklistee);
    EXPECT_EQ(interlocuteur->FNotifie->Recus[0].second, 59000);
    // Past the exit delay the peer may come back.
    GTick += 59001;
    EXPECT_TRUE(b->AccepterSocket(Socket(c.Famille, c.Socket)));
  }
}

// Only the kind and the version vary between cases; the other fields are fixed and play no part in
// the expectations.
TRef<IInformationApplication> Application(TypeGenreApplicationQuorlin AGenre, const TypeVersion& AVersion) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::PQL_VN, AGenre, AVersion, TypePlateforme{}, TypePaysDistribution::FRANCE,
      uint8_t(0)));
}

TEST(BlackListageServeurTCP, LesContraintesApplicativesPortentSurLaVersionEtLeGenreDuPair) {
  // Second number 0x0100 gives 1 once shifted, so a peer at 0x01FF is compatible and one at 0x0200
  // is not.
  TRef<IInformationApplication> controleur = Application(G::GAQ_Roduruziva, {4, 0x0100});
  TRef<TBlackListageServeurTCP> b(Nouveau<TBlackListageServeurTCP>(
      nullptr, controleur.Get(), nullptr, nullptr, Serveurs, Clients, nullptr, String(), u"connexions_roduruziva",
      nullptr, &HorlogeEssai));
  // 10.0.0.5 is a data server's: no client may connect from it.
  b->SetOptionsSecurite(true, true);
  b->SetInterdictionApplication(TypeParametreInterdictionApplication{8});
  TypeBlocsIpBlacklistage blocs;
  // The ranges are held in an array indexed by the kind of parameter, hence the conversion of the
  // enumerator to an index. A /32 block covers the single address 10.0.0.5.
  blocs[size_t(TypeParametreSecuriteClientServeur::ParametreSecurite_AdresseServeur)] = {ChaineVersBlocIp(u"10.0.0.5/32")};
  b->SetBlocsIpBlackListage(blocs);
  const struct {
    const char* Cas;
    bool AvecApplication;
    G Genre;
    TypeVersion Version;
    const char16_t* Adresse;
    bool Admis;
  } cas[] = {
      {"client de la meme version", true, G::GAQ_Client, {4, 0x01FF, 3}, u"10.0.0.9:4000", true},
      {"client d'une autre version", true, G::GAQ_Client, {4, 0x0200}, u"10.0.0.9:4000", false},
      {"client depuis un serveur de donnees", true, G::GAQ_Client, {4, 0x0100}, u"10.0.0.5:4000", false},
      {"serveur de donnees a son adresse", true, G::GAQ_ServeurDonnees, {4, 0x0100}, u"10.0.0.5:4000", true},
      {"console d'administration", true, G::GAQ_AdminRoduruziva, {4, 0x0100}, u"10.0.0.5:4000", true},
      {"pair sans identite d'application", false, G::GAQ_Client, {4, 0x0100}, u"10.0.0.9:4000", false},
  };
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TRef<TInterlocuteurEssai> interlocuteur(Nouveau<TInterlocuteurEssai>());
    const TGUID id = TGUID::Nouveau();
    // The server is shared by all the cases and their channels stay open, so the counter gives
    // each channel its own id.
    const String canal = NomCanal(c.Adresse, ++n);
    TRef<IInformationApplication> pair = Application(c.Genre, c.Version);
    interlocuteur->AjouterRoute(id, canal, u"PC", c.AvecApplication ? pair.Get() : nullptr);
    Exception* refus = nullptr;
    // Unknown channel: nothing is decided here.
    b->VerifierContraintesApplicatives(interlocuteur.Get(), id, refus);
    EXPECT_EQ(refus, nullptr);
    b->SurOuvertureCanal(canal);
    b->VerifierContraintesApplicatives(interlocuteur.Get(), id, refus);
    // The refusal comes back as a raw pointer that the caller must delete. It is wrapped only
    // after the second call, and refus stays usable for the checks until the end of the iteration.
    std::unique_ptr<Exception> garde(refus);
    EXPECT_EQ(refus == nullptr, c.Admis);
    // A refusal of another exception class fails the cast and falls into the else branch, where a
    // non-null pointer is reported. Version and address refusals are expected to carry the same
    // disconnection mode.
    if (auto* d = dynamic_cast<EExceptionDeconnexionClient*>(refus))
      EXPECT_EQ(d->ModeDeconnexion(), TypeModeDeconnexionApplicatif::MDA_AdresseIpInterditeACeTypeDeClient);
    else
      EXPECT_EQ(refus, nullptr);
  }
}

TEST(BlackListageServeurTCP, LesEvenementsDeCanauxInconnusOuFermesSontIgnores) {
  GTick = 5000000;
  TRef<TBlackListageServeurTCP> b = Creer();
  b->SetModeBlackListageMachine(false);
  const String nom = NomCanal(u"10.0.0.9:4000", 1);
  // Sent before the opening, and again after the close further down. Had either been counted, the
  // address would be refused by the AccepterSocket check, since one incompatibility error
  // blacklists at this level.
  b->SurErreurCanal(nom, u"x", TypeGraviteErreurCommunication::gecIncompatibilite);
  b->SurOuvertureCanal(nom);
  EXPECT_EQ(b->NombreCanaux(), 1u);
  b->SurErreurCanal(nom, u"x", TypeGraviteErreurCommunication::gecFatale);  // only incompatibility counts
  b->SurFermetureCanal(nom);
  EXPECT_EQ(b->NombreCanaux(), 0u);
  b->SurErreurCanal(nom, u"x", TypeGraviteErreurCommunication::gecIncompatibilite);
  b->SurReponseAuthentification(nom, TGUID(), true, TypeResultatReponseLogin::RRL_LoginOk);
  EXPECT_TRUE(b->AccepterSocket(Socket(FamilleIPv4, u"10.0.0.9")));
  // A description without address stops the opening: nothing recorded.
  EXPECT_ANY_THROW(b->SurOuvertureCanal(u"{\"type\":\"tcp\"}"));
  EXPECT_EQ(b->NombreCanaux(), 0u);
  // Families other than IPv4 and IPv6 are refused.
  TypeAdresseSocket autre;
  autre.Famille = 1;
  EXPECT_FALSE(b->AccepterSocket(autre));
}

TEST(BlackListageServeurTCP, LeFiltreVaDansLEmplacementDuServeurEtEnSortALaFin) {
  TRef<TRefFiltreSocketsBlacklistage> emplacement = CreerReferenceIndirecte<TRef<IFiltreSockets>>(nullptr);
  TRef<IFiltreSockets> filtre;
  {
    TRef<TBlackListageServeurTCP> b = Creer(nullptr, nullptr, String(), emplacement.Get());
    // This second reference keeps the filter alive after the block ends, when the server is
    // destroyed and empties the slot.
    filtre = emplacement->Get();
    ASSERT_TRUE(filtre);
    EXPECT_TRUE(filtre->Accepter(Socket(FamilleIPv4, u"10.0.0.1")));
  }
  EXPECT_FALSE(emplacement->Get());
  // A server still holding the filter refuses rather than reach a freed owner.
  EXPECT_FALSE(filtre->Accepter(Socket(FamilleIPv4, u"10.0.0.1")));
}

// --- Stored settings -----------------------------------------------------------------------

String Section(const QuorlinTest::TPersistanceMemoire& P) { return P.Texte(); }

TEST(StockageParametresSecurite, UneSectionVersion1DevientVersion2EtEstEnregistree) {
  TRef<QuorlinTest::TPersistanceMemoire> p(Nouveau<QuorlinTest::TPersistanceMemoire>(
      u"<ROOT><PARAMETRESSECURITECLIENTSERVEUR><TOUSPARAMETRES>version 1.0;"
      u"IP:10.0.0.0:10.0.0.255:ParametreSecuriteClientServeur_AdresseServeur;"
      u"IP:10.0.1.0:10.0.1.255:ParametreSecuriteClientServeur_AdresseServeur;"
      u"IP:192.168.1.5::ParametreSecuriteClientServeur_AdresseInderdite;"
      u"IP:::ParametreSecuriteClientServeur_AdresseServeur:ParametreSecuriteClientServeur_AdresseClient;"
      u"BOOLEAN:FiltrageDesApplications:1;BOOLEAN:GererParInterdiction:0;BOOLEAN:Autre:1;"
      u"IP:1.2.3.4:1.2.3.4:Inconnu;BOOLEAN:FiltrageDesApplications:oui;NiveauSecurite:2;"
      u"</TOUSPARAMETRES><MODEPASDEBLACKLISTAGE>true</MODEPASDEBLACKLISTAGE></PARAMETRESSECURITECLIENTSERVEUR>"
      u"</ROOT>"));
  TRef<TJournalEvenementsEssai> journal(Nouveau<TJournalEvenementsEssai>());
  TRef<TBlackListageServeurTCP> b = Creer(p.Get(), journal.Get());
  EXPECT_EQ(b->GetNiveauSecurite(), 2);
  EXPECT_TRUE(b->GetModePasDeBlackListage());
  // The migration is saved once, during construction, without any setter being called.
  EXPECT_EQ(p->FSauvegardes, 1);
  // The whole text is compared, so the order counts too: ranges are grouped by kind and not kept
  // in the order they were read. InterdictionApplication and ActiverModeMachine have no entry in
  // the old section and are written with their defaults.
  EXPECT_EQ(Section(*p),
            u"<ROOT><ParametresSecuriteClientServeur VERSION=\"2\"><NiveauSecurite>2</NiveauSecurite>"
            u"<FiltrageDesApplications>true</FiltrageDesApplications><GererParInterdiction>false</GererParInterdiction>"
            u"<InterdictionApplication>8</InterdictionApplication><ModePasDeBlacklistage>true</ModePasDeBlacklistage>"
            u"<ActiverModeMachine>true</ActiverModeMachine><AdressesIPBlacklistage>"
            u"<IP genre=\"ParametreSecurite_AdresseInterdite\" debut=\"192.168.1.5\" fin=\"192.168.1.5\"/>"
            u"<IP genre=\"ParametreSecurite_AdresseServeur\" debut=\"10.0.0.0\" fin=\"10.0.1.255\"/>"
            u"</AdressesIPBlacklistage></ParametresSecuriteClientServeur></ROOT>");
  // The two damaged entries are skipped and journaled, the rest applies.
  ASSERT_EQ(journal->Evenements.size(), 2u);
  // The message quotes the whole entry followed by the reason, so an administrator can find it
  // after the section has been rewritten.
  EXPECT_EQ(journal->Evenements[0].Message,
            u"Paramètres de sécurité client/serveur : entrée ignorée \"IP:1.2.3.4:1.2.3.4:Inconnu\" "
            u"(Genre de paramètre de sécurité inconnu.)");
  EXPECT_EQ(journal->Evenements[0].Categories, std::vector<String>{u"SECURITE"});
}

// Tells apart what makes a version 2 section be written back at startup. An unknown kind or
// another version does, while a level out of range or ranges that could be merged do not: those
// are corrected in memory and wait for the next save. The level of the version 3 section is not
// read, hence 3 and not 1. Kinds are matched without regard to case and written back in their
// canonical spelling.
TEST(StockageParametresSecurite, LectureDeSectionsVersion2) {
  const String debut = u"<ROOT><ParametresSecuriteClientServeur VERSION=\"2\">";
  const String fin = u"</ParametresSecuriteClientServeur></ROOT>";
  const struct {
    const char* Nom;
    String Contenu;
    int32_t Niveau;
    String Ecrit;  // the ranges written back, "" when the section is not rewritten
    int Sauvegardes;
  } cas[] = {
      {"adresse en place de debut, sans fin, plages qui se touchent fusionnees",
       debut + u"<NiveauSecurite>4</NiveauSecurite><AdressesIPBlacklistage>"
               u"<IP genre=\"ParametreSecurite_AdresseClient\" adresse=\"10.0.0.1\"/>"
               u"<IP genre=\"ParametreSecurite_AdresseClient\" debut=\"10.0.0.2\" fin=\"10.0.0.3\"/>"
               u"<IP genre=\"ParametreSecurite_AdresseClient\" debut=\"10.0.0.9\" fin=\"10.0.0.1\"/>"
               u"<IP genre=\"ParametreSecurite_AdresseRelais\" debut=\"[::ffff:10.2.0.1]\" fin=\"2001:db8::1\"/>"
               u"</AdressesIPBlacklistage>" + fin,
       4, u"", 0},
      {"niveau 7 ignore", debut + u"<NiveauSecurite>7</NiveauSecurite>" + fin, 3, u"", 0},
      {"genre inconnu saute puis section reecrite",
       debut + u"<AdressesIPBlacklistage><IP genre=\"Bidon\" debut=\"1.1.1.1\"/>"
               u"<IP genre=\"parametresecurite_adresseclient\" debut=\"1.1.1.2\"/></AdressesIPBlacklistage>" + fin,
       3, u"<IP genre=\"ParametreSecurite_AdresseClient\" debut=\"1.1.1.2\" fin=\"1.1.1.2\"/>", 1},
      {"version 3 ecrasee",
       u"<ROOT><ParametresSecuriteClientServeur VERSION=\"3\"><NiveauSecurite>1</NiveauSecurite>"
       u"</ParametresSecuriteClientServeur></ROOT>",
       3, u"<AdressesIPBlacklistage/>", 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<QuorlinTest::TPersistanceMemoire> p(Nouveau<QuorlinTest::TPersistanceMemoire>(c.Contenu));
    TRef<TBlackListageServeurTCP> b = Creer(p.Get());
    EXPECT_EQ(b->GetNiveauSecurite(), c.Niveau);
    EXPECT_EQ(p->FSauvegardes, c.Sauvegardes);
    // With an empty Ecrit there is nothing to look for, and the count of saves alone shows that
    // the section was left as it was.
    if (!c.Ecrit.empty()) {
      EXPECT_NE(Section(*p).find(c.Ecrit), String::npos) << U8(Section(*p));
    }
  }
  // The first case, written again: one range for the touching ones, the
  // reversed one dropped, the mixed-length one too.
  TRef<QuorlinTest::TPersistanceMemoire> p(Nouveau<QuorlinTest::TPersistanceMemoire>(cas[0].Contenu));
  TRef<TBlackListageServeurTCP> b = Creer(p.Get());
  b->SetOptionsSecurite(false, true);
  EXPECT_NE(Section(*p).find(u"<AdressesIPBlacklistage><IP genre=\"ParametreSecurite_AdresseClient\" "
                             u"debut=\"10.0.0.1\" fin=\"10.0.0.3\"/></AdressesIPBlacklistage>"),
            String::npos)
      << U8(Section(*p));
}

// Defaults are applied in memory only: starting on an empty store must not create a section.
TEST(StockageParametresSecurite, SansSectionRienNEstEcritAuDemarrage) {
  TRef<QuorlinTest::TPersistanceMemoire> p(Nouveau<QuorlinTest::TPersistanceMemoire>());
  TRef<TBlackListageServeurTCP> b = Creer(p.Get());
  EXPECT_EQ(b->GetNiveauSecurite(), 3);
  EXPECT_EQ(p->FSauvegardes, 0);
  EXPECT_EQ(Section(*p), u"<ROOT/>");
}

// --- Report ----------------------------------------------------------------------------------

TDateTime JourFixe() { return 46000.5; }

TEST(GestionLogBlackListage, LeRapportDuJourCommenceParLeBOMEtLEnteteUneSeuleFois) {
  QuorlinTest::TDossierTemporaire dossier;
  TRef<TBlackListageServeurTCP> b = Creer(nullptr, nullptr, dossier.CheminChaine());
  // A separate report is built, instead of using the one the server owns, in order to give it the
  // fixed clock.
  TRef<TGestionLogBlackListage> rapport(Nouveau<TGestionLogBlackListage>(
      b.Get(), dossier.CheminChaine(), u"connexions_roduruziva", nullptr, &JourFixe));
  b->SurOuvertureCanal(NomCanal(u"10.0.0.7:4000", 1));
  rapport->EcrireRapport();
  // The second write on the same day must append to the file: its section appears again, but not
  // the byte order mark or the title.
  rapport->EcrireRapport();
  const String fichier = rapport->NomFichierRapport(JourFixe());
  EXPECT_TRUE(fichier.ends_with(u"/connexions_roduruziva/2025-12-09.log")) << U8(fichier);
  std::ifstream f(U8(fichier), std::ios::binary);
  const std::string contenu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contenu.rfind("\xEF\xBB\xBF<HTML>", 0), 0u);
  // The search starts at 3, just past the three bytes of the mark at the head of the file.
  EXPECT_EQ(contenu.find("\xEF\xBB\xBF", 3), std::string::npos);
  auto compter = [&](const std::string& AMotif) {
    size_t n = 0;
    for (size_t p = contenu.find(AMotif); p != std::string::npos; p = contenu.find(AMotif, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(compter("Suivi des connexions du 2025-12-09<BR><BR>"), 1u);
  EXPECT_EQ(compter("<br><hr align=\"left\" width=\"800px\">12:00:00<br>\r\n"), 2u);
  EXPECT_EQ(compter("Postes connectés identifiés\r\n"), 2u);
  EXPECT_EQ(compter("10.0.0.7"), 2u);
  // Each CRLF contains one LF, so equal counts mean that no line ends with a bare LF.
  EXPECT_EQ(compter("\n"), compter("\r\n"));
  struct stat etat {};
  ASSERT_EQ(::stat(U8(fichier).c_str(), &etat), 0);
  // The mask drops the file type bits. The report lists addresses and machines, so only its owner
  // may read or write it.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  // The journals' transfer names yesterday's file whether it exists or not.
  EXPECT_EQ(rapport->GetFichiersJour(1), std::vector<String>{rapport->NomFichierRapport(JourFixe() - 1)});
}

// The header depends on the file being empty and not on its absence: a file created earlier with
// no content still receives the mark and the title.
TEST(GestionLogBlackListage, UnFichierVideRecoitLEnteteEtUnEchecNeSortPasDuGestionnaire) {
  QuorlinTest::TDossierTemporaire dossier;
  TRef<TBlackListageServeurTCP> b = Creer();
  TRef<TGestionLogBlackListage> rapport(Nouveau<TGestionLogBlackListage>(
      b.Get(), dossier.CheminChaine(), u"connexions_roduruziva", nullptr, &JourFixe));
  const String fichier = rapport->NomFichierRapport(JourFixe());
  std::filesystem::create_directories(std::filesystem::path(U8(fichier)).parent_path());
  { std::ofstream vide(U8(fichier)); }
  rapport->EcrireRapport();
  std::ifstream f(U8(fichier), std::ios::binary);
  const std::string contenu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contenu.rfind("\xEF\xBB\xBF<HTML>", 0), 0u);

  // A folder where the report's folder should be: the write fails.
  QuorlinTest::TDossierTemporaire autre;
  { std::ofstream bloque(U8(autre.CheminChaine() + u"/connexions_roduruziva")); }
  TRef<TGestionLogBlackListage> enEchec(Nouveau<TGestionLogBlackListage>(
      b.Get(), autre.CheminChaine(), u"connexions_roduruziva", nullptr, &JourFixe));
  // EcrireRapport lets the failure out to its caller, so code that calls it directly has to expect
  // an exception.
  EXPECT_ANY_THROW(enEchec->EcrireRapport());
}

// The report takes a plain function as its clock, which cannot capture a local variable, so the
// day it returns is moved through this global.
TDateTime GJourRapport = 0;
TDateTime JourRapport() { return GJourRapport; }

// The reports' folder keeps the bounds of every journal folder: the
// program's count of files, the newest ones, and a day's file past its
// share of the size set aside, the day's files named with it.
TEST(GestionLogBlackListage, LeDossierDesRapportsResteBorne) {
  // The bounds apply to the whole program and are put back on the last line. The checks in between
  // use EXPECT and not ASSERT, because an ASSERT that fails leaves the function and would leave
  // the small bounds in place for the tests that follow.
  const TBornesDossierJournal avant = BornesDossiersJournaux();
  DefinirBornesDossiersJournaux({3, 1});
  QuorlinTest::TDossierTemporaire dossier;
  TRef<TBlackListageServeurTCP> b = Creer();
  TRef<TGestionLogBlackListage> rapport(Nouveau<TGestionLogBlackListage>(
      b.Get(), dossier.CheminChaine(), u"connexions_roduruziva", nullptr, &JourRapport));
  // Writes one report a day from 2025-12-09 to 2025-12-13. With three files allowed, the first two
  // days must be gone afterwards.
  for (int jour = 0; jour < 5; ++jour) {
    GJourRapport = JourFixe() + jour;
    rapport->EcrireRapport();
  }
  const std::filesystem::path sous = dossier.Chemin() / "connexions_roduruziva";
  auto noms = [&] {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(sous)) r.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before being compared.
    std::sort(r.begin(), r.end());
    return r;
  };
  EXPECT_EQ(noms(), (std::vector<std::string>{"2025-12-11.log", "2025-12-12.log", "2025-12-13.log"}));
  { std::ofstream(sous / "2025-12-13.log", std::ios::app) << std::string(200 * 1024, 'x'); }
  rapport->EcrireRapport();
  // The extra file of the same day counts towards the three allowed, so 2025-12-11 is dropped to
  // make room for it.
  EXPECT_EQ(noms(), (std::vector<std::string>{"2025-12-12.log", "2025-12-13.log", "2025-12-13_0001.log"}));
  std::ifstream f(sous / "2025-12-13.log", std::ios::binary);
  const std::string contenu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contenu.rfind("\xEF\xBB\xBF<HTML>", 0), 0u);
  // The argument is a number of days back, 0 being today. Both files of the day are returned, the
  // numbered one first, so a transfer does not miss part of the day.
  EXPECT_EQ(rapport->GetFichiersJour(0),
            (std::vector<String>{U((sous / "2025-12-13_0001.log").string()), U((sous / "2025-12-13.log").string())}));
  DefinirBornesDossiersJournaux(avant);
}

} // namespace BlackListageServeurTCPTest
