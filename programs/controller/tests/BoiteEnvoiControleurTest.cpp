// The outbox's mailbox through the running controller, as the programs of a
// school reach it: over their channel to the controller's network peer,
// which leads to the outbox base's own peer.  A timetable client logged in
// to the controller opens a sender account, records mails and reads them
// back, plainly and through callbacks, and again after a restart; another
// program that presents its session and token from a connection of its own
// is refused; a data server logged in to the controller queues delivery
// statuses, which neither the client nor a console may.  The programs run in
// processes of their own.
#include "outbox/ConsultationBEEAnterieure.h"
#include "outbox/NetBaseBBEE.h"
#include "outbox/tests/ClientBBEEEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace EssaiBBEE;
using QuorlinTest::MessageDe;

namespace BoiteEnvoiControleurTest {

namespace {

constexpr char KVariablePort[] = "QUORLIN_ESSAI_PORT_BOITE";
const String KAdresse = u"secretariat@lycee.example";
const String KCleRecuperation = u"Cle-de-recuperation-2026";
const String KRefus = u"Vous n'êtes pas autorisé à effectuer cette opération";
const String KRefusSession = u"L'accès est interdit aux utilisateurs non authentifiés.";
const String KRefusJeton = u"L'accès aux e-mails est interdit aux utilisateurs non authentifiés.";
// The workstation the timetable client names at login.
const String KPoste = u"{3E7A1C52-9B04-4D6F-8A21-C5F0B7E49D36}";
constexpr int32_t KRolesClientEmploiDuTemps = 0x10;

TypeLoginOffusque L(const String& A) { return TypeLoginOffusque::Create(A); }
TypeMotDePasseOffusque M(const String& A) { return TypeMotDePasseOffusque::Create(A); }

TypeCourrierSmtp Courrier(const String& AId, const String& ACorps) {
  TypeCourrierSmtp c;
  c.Identifiant = AId;
  c.Objet = u"Objet " + AId;
  c.Expediteur = {u"Secrétariat", KAdresse};
  c.Donnees = ACorps;
  DestinatairesDeGenre(c.Destinataires, TypeGenreDestinataireEMail::gdeDirect).push_back({u"Élève", u"eleve@x.example"});
  DestinatairesDeGenre(c.Destinataires, TypeGenreDestinataireEMail::gdeEnCopie).push_back({u"Parent", u"parent@x.example"});
  return c;
}

// The mails and their bodies the first run records.
const std::vector<std::pair<String, String>> KCourriers = {
    {u"<1@lycee.example>", u"Réunion parents-professeurs jeudi à 18 h."},
    {u"<2@lycee.example>", u"Le conseil de classe est déplacé."},
    {u"<3@lycee.example>", u"Envoyé par l'appel avec rappel."},
};

// --- a program on the controller ---------------------------------------------------------------------

// A program of the suite on the controller over TCP, with its token memory
// and the outbox peer its channel leads to.
class TProgrammeBoiteEssai {
public:
  TProgrammeBoiteEssai(IAttente* AAttente, TypeGenreApplicationQuorlin AGenre, int32_t ARoles)
      : Pair(AAttente, static_cast<uint16_t>(std::stoi(VariableEnfant(KVariablePort))), AGenre, ARoles),
        FGenre(AGenre) {}

  // Connected and logged in as "admin"; the login services answer on the
  // controller's own peer.  A timetable client finishes its account's
  // securing first (none: the account's choice, kept from then on).
  testing::AssertionResult Loguer() {
    if (testing::AssertionResult r = Connecter(); !r) return r;
    TRef<IServiceLoginQuorlin> login = Pair.Service<IServiceLoginQuorlin>();
    if (!login) return testing::AssertionFailure() << "no login service on the controller's peer";
    const bool client = FGenre == TypeGenreApplicationQuorlin::GAQ_Client;
    const TResultatLoginEssai r = LoguerEssai(Pair, login.Get(), u"admin", u"Un-secret-1234", FGenre,
                                              TypeModeDeLogin::ML_ModeAdministratif, client ? KPoste : String());
    if (r.Resultat != TypeResultatReponseLogin::RRL_LoginOk)
      return testing::AssertionFailure() << "login: " << U8(NomValeur(r.Resultat));
    FSession = r.Jeton;
    if (client && r.Securisation.Infos.AuMoinsUneActionEstNecessaire())
      if (const String refus = TerminerSecurisationEssai(Pair, KPoste); !refus.empty())
        return testing::AssertionFailure() << "securing: " << U8(refus);
    return testing::AssertionSuccess();
  }
  // The calls of this program carry that session from now on, whoever
  // opened it.
  void PresenterSession(const TGUID& ASession) {
    FSession = ASession;
    Pair.AdopterSession(ASession);
  }
  const TGUID& Session() const { return FSession; }
  // This program's calls carry its session (several programs share the
  // thread).
  void Activer() { Pair.Sessions->ActiverSession(FSession, true); }
  bool Offre(const TGUID& AService) { return Boite->GetListeProxies()->ProxyRecense(AService); }
  template <class I> TRef<I> Service() {
    Activer();
    return Supports<I>(Boite->GetListeProxies()->GetServiceDeGuid(I::IID));
  }

  TPairControleurEssai Pair;
  TRef<TMemorisationJetonEssai> Memoire{Nouveau<TMemorisationJetonEssai>()};
  TRef<IInterlocuteur> Boite;

private:
  // Connected; the outbox's services on its peer.
  testing::AssertionResult Connecter() {
    if (!Pair.Connecter()) return testing::AssertionFailure() << "no controller";
    Pair.Contexte()->DefinirInterface(NomContexteMemoJetonLoginBEE,
                                      static_cast<IMemorisationJetonLoginBBEE*>(Memoire.Get()));
    Boite = Pair.AutreInterlocuteur(RolesInterlocuteurBBEE);
    if (!Boite) return testing::AssertionFailure() << "no outbox peer";
    return testing::AssertionSuccess();
  }
  TypeGenreApplicationQuorlin FGenre;
  TGUID FSession;
};

std::vector<String> Tries(std::vector<String> A) {
  std::sort(A.begin(), A.end());
  return A;
}

std::vector<String> IdentifiantsAttendus() {
  std::vector<String> ids;
  for (const auto& [id, corps] : KCourriers) ids.push_back(id);
  return ids;
}

TypeStatutDestinataire StatutEleve(IServiceGestionBoiteEnvoiEMail* ABoite, const String& AMessageId) {
  const TableauInfoCourriersEnvoyes infos = ABoite->DemanderInfoEmails({AMessageId});
  if (infos.size() != 1) return TypeStatutDestinataire::sdInconnu;
  for (const TypeInfoDestinataire& d : infos[0].Destinataires)
    if (d.AdresseDestinataire == u"eleve@x.example") return d.Statut;
  return TypeStatutDestinataire::sdInconnu;
}

} // namespace

TEST(BoiteEnvoiControleur, UnClientEnregistreEtRelitSesCourriersParLeCanalDuControleur) {
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  for (const char* enfant : {"DISABLED_EnregistrerLesCourriers", "DISABLED_RelireLesCourriers"}) {
    SCOPED_TRACE(enfant);
    TExecution e;
    ASSERT_TRUE(DemarrerControleur(banc, e));
    LancerTestEnfant(std::string("BoiteEnvoiControleurEnfant.") + enfant,
                     std::string(KVariablePort) + "=" + std::to_string(port));
    ASSERT_TRUE(ArreterControleurProprement(e));
  }
}

TEST(BoiteEnvoiControleurEnfant, DISABLED_EnregistrerLesCourriers) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TProgrammeBoiteEssai client(attente.Get(), TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientEmploiDuTemps);
  ASSERT_TRUE(client.Loguer());

  // Before any account, a mailbox call has no token to carry.
  TRef<IServiceGestionBoiteEnvoiEMail> boite = client.Service<IServiceGestionBoiteEnvoiEMail>();
  ASSERT_TRUE(boite);
  EXPECT_EQ(U8(MessageDe([&] { boite->DemanderListeEmails(); })),
            "L'accès aux e-mails est interdit aux utilisateurs non authentifiés.");
  // The tables themselves are the controller's own business.
  EXPECT_FALSE(client.Offre(IServiceEmail::IID));
  EXPECT_TRUE(client.Offre(IServiceGestionBoiteEnvoiEMailAsync::IID));

  TRef<IServiceAuthentification> authentification = client.Service<IServiceAuthentification>();
  ASSERT_TRUE(authentification);
  TRef<TRappelAjoutAdresse> ajout(Nouveau<TRappelAjoutAdresse>());
  authentification->AjouterAdresseAsync(L(KAdresse), M(KCleRecuperation), L(u"Ville natale ?"), M(u"Nantes"), false,
                                        L(u"Secrétariat"), ajout.Get());
  ASSERT_EQ(U8(ajout->Attendre(attente.Get())), "ok");
  client.Memoire->SetJeton(ajout->Jeton, L(u""));

  client.Activer();
  boite->AjouterEmails({Courrier(KCourriers[0].first, KCourriers[0].second),
                        Courrier(KCourriers[1].first, KCourriers[1].second)});
  EXPECT_EQ(Tries(boite->DemanderListeEmails()),
            (std::vector<String>{KCourriers[0].first, KCourriers[1].first}));
  const TypeInfoCourrierEnvoye lu = boite->DemanderContenuCourrierEnvoye(KCourriers[0].first);
  EXPECT_EQ(U8(lu.Contenu), U8(KCourriers[0].second));
  EXPECT_EQ(U8(lu.AdresseExpediteur), U8(KAdresse));
  EXPECT_EQ(lu.AdressesDestinataires.size(), 2u);

  // The same mailbox with its answers through callbacks.
  TRef<IServiceGestionBoiteEnvoiEMailAsync> async = client.Service<IServiceGestionBoiteEnvoiEMailAsync>();
  ASSERT_TRUE(async);
  TRef<TRappelFin> ajoute(Nouveau<TRappelFin>());
  async->AjouterEmails({Courrier(KCourriers[2].first, KCourriers[2].second)}, ajoute.Get());
  EXPECT_EQ(U8(ajoute->Attendre(attente.Get())), "ok");
  TRef<TRappelListe> liste(Nouveau<TRappelListe>());
  client.Activer();
  async->DemanderListeEmails(liste.Get());
  EXPECT_EQ(U8(liste->Attendre(attente.Get())), "ok");
  EXPECT_EQ(Tries(liste->Liste), IdentifiantsAttendus());
  TRef<TRappelContenu> contenu(Nouveau<TRappelContenu>());
  client.Activer();
  async->DemanderContenuCourrierEnvoye(KCourriers[2].first, contenu.Get());
  EXPECT_EQ(U8(contenu->Attendre(attente.Get())), "ok");
  EXPECT_EQ(U8(contenu->Info.Contenu), U8(KCourriers[2].second));
  TRef<TRappelContenu> inconnu(Nouveau<TRappelContenu>());
  client.Activer();
  async->DemanderContenuCourrierEnvoye(u"<aucun@lycee.example>", inconnu.Get());
  EXPECT_EQ(U8(inconnu->Attendre(attente.Get())).rfind("erreur: ", 0), 0u);

  // No earlier release's outbox here: nothing to consult, plainly or not.
  TRef<IServiceConsultationBEEAnterieure> anterieure = client.Service<IServiceConsultationBEEAnterieure>();
  ASSERT_TRUE(anterieure);
  EXPECT_FALSE(anterieure->PeutConsulter());
  EXPECT_TRUE(anterieure->DemanderListeEmails().empty());
  TRef<TRappelPeutConsulter> peut(Nouveau<TRappelPeutConsulter>());
  client.Service<IServiceConsultationBEEAnterieureAsync>()->PeutConsulter(peut.Get());
  EXPECT_EQ(U8(peut->Attendre(attente.Get())), "non");

  // Another program logged in on a connection of its own (to the same
  // account) that presents the client's token, with the client's session or
  // with its own, reads nothing; the client still does.
  struct TCasIntrus {
    const char* Nom;
    bool SessionDuClient;
    String Refus;
  };
  for (const TCasIntrus& cas : {TCasIntrus{"the client's session", true, KRefusSession},
                                TCasIntrus{"its own session", false, KRefusJeton}}) {
    SCOPED_TRACE(cas.Nom);
    TProgrammeBoiteEssai intrus(attente.Get(), TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientEmploiDuTemps);
    ASSERT_TRUE(intrus.Loguer());
    if (cas.SessionDuClient) intrus.PresenterSession(client.Session());
    intrus.Memoire->SetJeton(ajout->Jeton, L(u""));
    TRef<IServiceGestionBoiteEnvoiEMail> sienne = intrus.Service<IServiceGestionBoiteEnvoiEMail>();
    ASSERT_TRUE(sienne);
    EXPECT_EQ(U8(MessageDe([&] { sienne->DemanderListeEmails(); })), U8(cas.Refus));
    intrus.Activer();
    EXPECT_EQ(U8(MessageDe([&] { sienne->DemanderContenuCourrierEnvoye(KCourriers[0].first); })), U8(cas.Refus));
    client.Activer();
    EXPECT_EQ(Tries(boite->DemanderListeEmails()), IdentifiantsAttendus());
  }

  // Delivery statuses come from the servers of the installation only: not
  // from a timetable client, nor from an administration console.
  const TypeNouveauxStatutsDestinataire statuts = {
      {KCourriers[0].first, u"eleve@x.example", TypeStatutDestinataire::sdEnvoye},
      {KCourriers[1].first, u"eleve@x.example", TypeStatutDestinataire::sdOuvert}};
  EXPECT_EQ(U8(MessageDe([&] { client.Service<IServiceGestionBoiteEnvoiEMail>()->ModifierStatutsDestinataires(statuts); })),
            U8(KRefus));
  TRef<TRappelFin> refuse(Nouveau<TRappelFin>());
  client.Service<IServiceGestionBoiteEnvoiEMailAsync>()->ModifierStatutsDestinataires(statuts, refuse.Get());
  EXPECT_EQ(U8(refuse->Attendre(attente.Get())), "erreur: " + U8(KRefus));
  TProgrammeBoiteEssai console(attente.Get(), TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, KRolesConsoleLogin);
  ASSERT_TRUE(console.Loguer());
  EXPECT_EQ(U8(MessageDe([&] { console.Service<IServiceGestionBoiteEnvoiEMail>()->ModifierStatutsDestinataires(statuts); })),
            U8(KRefus));

  TProgrammeBoiteEssai serveur(attente.Get(), TypeGenreApplicationQuorlin::GAQ_ServeurDonnees, KRolesConsoleLogin);
  ASSERT_TRUE(serveur.Loguer());
  serveur.Service<IServiceGestionBoiteEnvoiEMail>()->ModifierStatutsDestinataires({statuts[0]});
  TRef<TRappelFin> accepte(Nouveau<TRappelFin>());
  serveur.Service<IServiceGestionBoiteEnvoiEMailAsync>()->ModifierStatutsDestinataires({statuts[1]}, accepte.Get());
  EXPECT_EQ(U8(accepte->Attendre(attente.Get())), "ok");

  // The controller applies them at its idle time.
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] {
    client.Activer();
    return StatutEleve(boite.Get(), KCourriers[0].first) == TypeStatutDestinataire::sdEnvoye &&
           StatutEleve(boite.Get(), KCourriers[1].first) == TypeStatutDestinataire::sdOuvert;
  }, 30000));
}

// After the restart the account opens with its recovery key and holds the
// three mails with their bodies and statuses.
TEST(BoiteEnvoiControleurEnfant, DISABLED_RelireLesCourriers) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TProgrammeBoiteEssai client(attente.Get(), TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientEmploiDuTemps);
  ASSERT_TRUE(client.Loguer());
  TRef<TRappelVerificationAdresse> jeton(Nouveau<TRappelVerificationAdresse>());
  client.Service<IServiceAuthentification>()->CreerJetonAsync(L(KAdresse), M(KCleRecuperation), jeton.Get());
  ASSERT_EQ(U8(jeton->Attendre(attente.Get())), "jeton");
  client.Memoire->SetJeton(jeton->Jeton, L(u""));

  TRef<IServiceGestionBoiteEnvoiEMail> boite = client.Service<IServiceGestionBoiteEnvoiEMail>();
  ASSERT_TRUE(boite);
  EXPECT_EQ(Tries(boite->DemanderListeEmails()), IdentifiantsAttendus());
  for (const auto& [id, corps] : KCourriers) {
    client.Activer();
    EXPECT_EQ(U8(boite->DemanderContenuCourrierEnvoye(id).Contenu), U8(corps)) << U8(id);
  }
  client.Activer();
  EXPECT_EQ(StatutEleve(boite.Get(), KCourriers[0].first), TypeStatutDestinataire::sdEnvoye);
  EXPECT_EQ(StatutEleve(boite.Get(), KCourriers[1].first), TypeStatutDestinataire::sdOuvert);
  EXPECT_EQ(StatutEleve(boite.Get(), KCourriers[2].first), TypeStatutDestinataire::sdInconnu);
}

} // namespace BoiteEnvoiControleurTest

