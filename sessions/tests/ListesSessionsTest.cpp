// What the manager tells of its active sessions: by kind, as the
// administrators' list, as the monitoring counts, found by owner; and the
// detached copies of a session.
#include "SessionsEssai.h"

#include "common/foundation/InformationApplication.h"
#include "sessions/I_InformationsSessionApplicative.h"
#include "sessions/I_InformationsSessionClientExecutable.h"
#include "sessions/I_InformationsSessionClientHttp.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace Quorlin;
using namespace EssaiSessions;

namespace ListesSessionsTest {

namespace {

using G = TypeGenreApplicationQuorlin;

class ListesSessions : public ::testing::Test {
protected:
  void SetUp() override {
    Gestion->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurEssai>()).Get());
    Gestion->DefinirNotifications(Notifications.Get());
    Gestion->CreerSessionApplicative();
  }
  void TearDown() override { Gestion->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1}); }

  // A rich client of product Varnelle: application kind, login mode, user.
  TRef<ISessionUtilisateur> Client(G AGenre, uint8_t AModeLogin = 0, uint32_t AIdent = 12, bool ALocale = false) {
    return Gestion->CreerSessionClientExecutable(uint8_t(TypeProduitQuorlin::PQL_VN), uint8_t(AGenre),
                                                 TypeVersion{2026, 1}, u"poste", true, TGUID(), ALocale,
                                                 TGUID::Nouveau(), TGUID::Nouveau(), TGUID::Nouveau(), nullptr, 0, 1,
                                                 0, AIdent, 0, AModeLogin, false, 0);
  }
  // An HTTP client; flag 4 marks a space's.
  TRef<ISessionUtilisateur> Http(const String& AEspace, uint8_t AProtocole = 4, uint32_t AIdent = 30) {
    return Gestion->CreerSessionClientHttp(TGUID::Nouveau(), TGUID::Nouveau(), nullptr, 0, 2, 0, AIdent, AProtocole,
                                           false, AEspace);
  }
  static std::vector<TGUID> Ids(const std::vector<TRef<ISessionUtilisateur>>& ASessions) {
    std::vector<TGUID> ids;
    for (const auto& s : ASessions) ids.push_back(s->GetIdSession());
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  TRef<IInformationApplication> Application{Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::PQL_VN, G::GAQ_Roduruziva, TypeVersion{2026, 1}, TypePlateforme{},
      TypePaysDistribution::FRANCE, uint8_t(0))};
  TRef<TGestionSessionsUtilisateurs> Gestion{
      Nouveau<TGestionSessionsUtilisateurs>(Application.Get(), nullptr, nullptr, 120000, nullptr)};
  TRef<TNotificationsEssai> Notifications{Nouveau<TNotificationsEssai>()};
};

} // namespace

TEST_F(ListesSessions, ParGenreLesSessionsActivesSeulement) {
  TRef<ISessionUtilisateur> client = Client(G::GAQ_Client);
  TRef<ISessionUtilisateur> gele = Client(G::GAQ_Client, 0, 13);
  TRef<ISessionUtilisateur> http = Http(u"Parents");
  TRef<ISessionUtilisateur> api = Gestion->CreerSessionApi(TGUID::Nouveau(), 0, 40, nullptr);
  Gestion->FermerSession(gele.Get(), false);
  ASSERT_EQ(Gestion->NbSessionsGelees(), 1u);
  TRef<ISessionUtilisateur> applicative = Gestion->SessionApplicative();

  const struct {
    uint8_t Genres;
    std::vector<TRef<ISessionUtilisateur>> Attendues;
  } cas[] = {
      {0, {}},
      {1 << 0, {applicative}},
      {1 << 1, {client}},
      {1 << 2 | 1 << 3, {http, api}},
      {0x0F, {applicative, client, http, api}},
  };
  for (const auto& c : cas) EXPECT_EQ(Ids(Gestion->GetSessions(c.Genres)), Ids(c.Attendues)) << int(c.Genres);
}

TEST_F(ListesSessions, LaListeDesAdministrateurs) {
  TRef<ISessionUtilisateur> client = Client(G::GAQ_Client);
  TRef<ISessionUtilisateur> serveur = Client(G::GAQ_ServeurDonnees, 0, 14);
  Client(G::GAQ_AdminRoduruziva, 0, 15);           // a console: never listed
  Client(G::GAQ_Client, 0, 16, true);              // the local client: never listed
  TRef<ISessionUtilisateur> espace = Http(u"Parents");
  Http(u"Sans espace", 0);                          // not a space's client
  Gestion->CreerSessionApi(TGUID::Nouveau(), 0, 40, nullptr);

  const struct {
    uint8_t Options;
    std::vector<TRef<ISessionUtilisateur>> Attendues;
  } cas[] = {
      {0, {}},
      {AffichageSessionsClientsLourds, {client, serveur}},
      {AffichageSessionsEspaces, {espace}},
      {AffichageSessionsClientsLourds | AffichageSessionsEspaces, {client, serveur, espace}},
  };
  for (const auto& c : cas) {
    std::vector<TGUID> ids;
    for (const TypeAffichageSession& l : Gestion->GetSessionsAffichage(c.Options)) ids.push_back(l.IdSession);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, Ids(c.Attendues)) << int(c.Options);
  }

  // Each row says what its kind knows, and nothing of the other's.
  const uint8_t tout = AffichageSessionsClientsLourds | AffichageSessionsEspaces;
  for (const TypeAffichageSession& l : Gestion->GetSessionsAffichage(tout)) {
    if (l.IdSession == client->GetIdSession()) {
      EXPECT_EQ(l.IdInterlocuteur, client->GetIdInterlocuteur());
      EXPECT_EQ(l.IdentUtilisateur, 12u);
      EXPECT_TRUE(l.ConnexionDirecte);
      EXPECT_EQ(l.NomPoste, u"poste");
      EXPECT_EQ(l.NomEspace, u"");
      EXPECT_EQ(l.GenreProduit, uint8_t(TypeProduitQuorlin::PQL_VN));
      EXPECT_EQ(l.GenreApplication, uint8_t(G::GAQ_Client));
      EXPECT_FALSE(l.StrVersion.empty());
      EXPECT_EQ(l.Statut, 1);
      EXPECT_EQ(l.StrIdentite, u"Admin");
    } else if (l.IdSession == espace->GetIdSession()) {
      EXPECT_EQ(l.NomEspace, u"Parents");
      EXPECT_EQ(l.IdentUtilisateur, 30u);
      EXPECT_EQ(l.Statut, 2);
      EXPECT_EQ(l.NomPoste, u"");
      EXPECT_EQ(l.StrVersion, u"");
      EXPECT_EQ(l.GenreApplication, 0);
    }
  }
}

TEST_F(ListesSessions, UneLigneDeSurveillanceParProduitEtModeOuParEspace) {
  Client(G::GAQ_Client, 1);
  Client(G::GAQ_Client, 1, 13);
  Client(G::GAQ_Client, 0, 14);
  Client(G::GAQ_Client, 1, 15, true);  // the local client is not counted
  Client(G::GAQ_ServeurDonnees, 1, 16);
  Http(u"Parents");
  Http(u"Parents", 4, 31);
  Http(u"Sans espace", 0);

  std::vector<std::tuple<String, String, bool, int32_t>> lignes;
  for (const TypeDecompteSurveillanceSessions& d : Gestion->GetDecompteSurveillanceSessions())
    lignes.emplace_back(d.Produit, d.Espace, d.ClientLourd, d.Nombre);
  std::sort(lignes.begin(), lignes.end());
  const String produit = CodeProduit(TypeProduitQuorlin::PQL_VN);
  EXPECT_EQ(lignes, (std::vector<std::tuple<String, String, bool, int32_t>>{
                        {produit, u"Administratif", true, 1},
                        {produit, u"Enseignant", true, 2},
                        {produit, u"Parents", false, 2},
                    }));
}

TEST_F(ListesSessions, ChercherParGenreEtIdentite) {
  TRef<ISessionUtilisateur> client = Client(G::GAQ_Client, 0, 12);
  TRef<ISessionUtilisateur> http = Http(u"Parents", 4, 30);
  const uint8_t vn = uint8_t(TypeProduitQuorlin::PQL_VN);
  const uint8_t genreQui = 255;  // the tests' identities
  const struct {
    const char* Nom;
    TypeGenreSession Genre;
    uint8_t Produit;
    uint8_t Application;
    uint8_t GenreIndividu;
    uint32_t Ident;
    TRef<ISessionUtilisateur> Attendue;
  } cas[] = {
      {"client", TypeGenreSession::gsClientExecutable, vn, uint8_t(G::GAQ_Client), genreQui, 12, client},
      {"autre produit", TypeGenreSession::gsClientExecutable, 0, uint8_t(G::GAQ_Client), genreQui, 12, nullptr},
      {"autre application", TypeGenreSession::gsClientExecutable, vn, uint8_t(G::GAQ_Relais), genreQui, 12, nullptr},
      {"autre individu", TypeGenreSession::gsClientExecutable, vn, uint8_t(G::GAQ_Client), genreQui, 13, nullptr},
      {"autre genre d'individu", TypeGenreSession::gsClientExecutable, vn, uint8_t(G::GAQ_Client), 0, 12, nullptr},
      // An HTTP client is found by its identity alone.
      {"http", TypeGenreSession::gsClientHttp, 0, 0, genreQui, 30, http},
      {"http autre individu", TypeGenreSession::gsClientHttp, 0, 0, genreQui, 12, nullptr},
      {"applicative", TypeGenreSession::gsApplicative, vn, uint8_t(G::GAQ_Roduruziva), genreQui, 0,
       Gestion->SessionApplicative()},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Gestion->ChercherSession(c.Genre, c.Produit, c.Application, c.GenreIndividu, c.Ident), c.Attendue)
        << c.Nom;
}

TEST_F(ListesSessions, UneCopieEstDetacheeEtGardeIdentiteEtInformations) {
  TRef<ISessionUtilisateur> client = Client(G::GAQ_Client, 2, 12);
  const size_t actives = Gestion->NbSessionsActives();
  TRef<ISessionUtilisateur> applicative = Gestion->SessionApplicative();
  Notifications->Vider();

  for (TRef<ISessionUtilisateur> source : {client, applicative}) {
    TRef<ISessionUtilisateur> copie = Gestion->CreerCopieSession(source.Get());
    EXPECT_EQ(copie->GetGenreSession(), source->GetGenreSession());
    EXPECT_TRUE(copie->GetIdSession().EstVide());
    EXPECT_TRUE(copie->GetIdInterlocuteur().EstVide());
    EXPECT_NE(copie->GetJetonReconnexion(), source->GetJetonReconnexion());
    EXPECT_FALSE(copie->GetJetonReconnexion().EstVide());
    EXPECT_EQ(copie->GetQui()->GetIdent(), source->GetQui()->GetIdent());
    EXPECT_EQ(copie->GetInfosQui().Statut, source->GetInfosQui().Statut);
    EXPECT_TRUE(Notifications->Contient(TNotificationsEssai::Ligne(u"NouvelleSession", copie.Get())));
    // Not registered, not current, and the registered ones unchanged.
    EXPECT_EQ(Gestion->NbSessionsActives(), actives);
    EXPECT_EQ(Gestion->SessionApplicative(), applicative);
    EXPECT_NE(Gestion->GetAccesseurSessionCourante()->GetSessionCourante(), copie);
  }

  // The information is copied into an object of its own.
  TRef<ISessionUtilisateur> copie = Gestion->CreerCopieSession(client.Get());
  TGUID guidSource, guidCopie;
  TRef<IInterface> infoSource, infoCopie;
  ASSERT_TRUE(client->GetInformationsSession(guidSource, infoSource));
  ASSERT_TRUE(copie->GetInformationsSession(guidCopie, infoCopie));
  EXPECT_EQ(guidCopie, guidSource);
  EXPECT_NE(infoCopie.Get(), infoSource.Get());
  TRef<IInformationsSessionClientExecutable> i = Supports<IInformationsSessionClientExecutable>(infoCopie);
  ASSERT_TRUE(i);
  EXPECT_EQ(i->GetGenreApplication(), uint8_t(G::GAQ_Client));
  EXPECT_EQ(i->GetDonneeClient(), 2);
  EXPECT_EQ(i->GetNomPoste(), u"poste");
  EXPECT_TRUE(i->GetConnexionDirecte());

  // The current session's copy.
  Gestion->ChangerSessionCourante(client.Get(), 0);
  EXPECT_EQ(Gestion->CreerCopieSessionCourante()->GetQui()->GetIdent(), 12u);
}

} // namespace ListesSessionsTest
