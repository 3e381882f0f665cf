// A session with the real controller over its local socket: the link within
// 5 seconds, the first login of an empty base (granted by the controller,
// then the first super administrator made through the dialog and the
// console logged in again with what was typed), the labels there and back,
// the security page's cache reading the controller's settings (and a link
// not logged in refused them), the controller killed and started again, a
// workstation on its programs' port listed.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/core/GestionCacheParametresSecurite.h"
#include "tests/support/Support.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace QuorlinTest::LienControleurLocalTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

// The security page's cache over the session's link.
class TCacheSecuriteSession : public TGestionCacheParametresSecurite {
  QL_CLASSE(TCacheSecuriteSession, TGestionCacheParametresSecurite)
public:
  explicit TCacheSecuriteSession(TServeurAdministreEssai* ASession) : FSession(ASession) {}
  bool ObtenirInterlocuteur(TRef<IInterlocuteur>& AInterlocuteur) override {
    AInterlocuteur = TRef<IInterlocuteur>(FSession->InterlocuteurServeur());
    return bool(AInterlocuteur);
  }

private:
  TServeurAdministreEssai* FSession;
};

class LienControleurLocal : public TEssaiConsole {};

TEST_F(LienControleurLocal, PremiereConnexionLibellesArretEtRetour) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TDossierExecutionEssai execution(controleur.Banc.Execution());
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(controleur.NomTube()));
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  EXPECT_TRUE(session->EstLocal());
  EXPECT_EQ(session->GetNatureEntite(), NatureEntiteServeurLocal);
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 5000))
      << U8(session->DerniereErreur()) << controleur.Sortie();
  String image, libelle;
  session->GetLibelleEtat(image, libelle);
  EXPECT_TRUE(image == u"DiodeRouge" || image == u"DiodeVerte") << U8(image);
  EXPECT_TRUE(session->Verrouille());

  // The empty base lets this machine's console in; the first super
  // administrator is made, and the console logs in as him.
  TRepondeurBoites repondeur;
  FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
  EXPECT_TRUE(session->Authentifier());
  EXPECT_FALSE(session->Verrouille());
  EXPECT_EQ(FConsole->Dialogues->TitresNouvelUtilisateur, std::vector<String>{u"Création d'un super-administrateur"});
  EXPECT_TRUE(FConsole->Dialogues->LoginsProposes.empty());
  EXPECT_TRUE(repondeur.Textes().empty());
  EXPECT_EQ(session->DernierLogin().GetEnClair(), KLoginAdmin);

  // The labels go to the controller, which tells them back.
  FConsole->Dialogues->Libelles = std::make_pair(String(u"Contrôleur d'essai"), String(u"Salle <12> & co"));
  session->SaisirLibelles();
  EXPECT_TRUE(FConsole->Attendre([&] { return session->Nom() == u"Contrôleur d'essai"; }));
  EXPECT_EQ(session->Descriptif(), u"Salle <12> & co");
  EXPECT_EQ(session->GetDescription(), u"Contrôleur d'essai\r\n\r\nSalle <12> & co");

  // The security page's cache finds the controller's security service among
  // the link's proxies and reads its settings: the reads travel without the
  // session, the controller knows its administrator by the link.
  std::unique_ptr<TCacheSecuriteSession> cache(Nouveau<TCacheSecuriteSession>(session));
  TRef<IServiceSecuriteServeurTCP> securite;
  EXPECT_TRUE(cache->ObtenirServiceSecurite(securite));
  ASSERT_TRUE(securite);
  EXPECT_NO_THROW(cache->Actualiser());
  EXPECT_TRUE(repondeur.Textes().empty());
  int32_t niveau = -1;
  bool filtrage = true, interdiction = false, consistant = false;
  TypeParametreInterdictionApplication application{};
  TypeBlocsIpBlacklistage blocs;
  cache->LireParametresSecurite(niveau, filtrage, interdiction, application, blocs, consistant);
  // A fresh controller's settings, not the cache's blank ones.
  EXPECT_EQ(niveau, 3);
  EXPECT_FALSE(filtrage);
  EXPECT_TRUE(interdiction);
  EXPECT_TRUE(consistant);
  EXPECT_EQ(securite->GetNiveauSecurite(), 3);
  EXPECT_TRUE(cache->LireDatesSaturation().empty());

  // A second link of this machine, not logged in: the first one's
  // administrator does not let it read.
  TServeurAdministreEssai* anonyme =
      FConsole->Session(fabrique.Get(), nullptr, nullptr, u"{3C1D7E2A-5B6F-4A8E-9D0C-2B4E6F8A1C3E}");
  ASSERT_TRUE(FConsole->Attendre([&] { return anonyme->GetEtat() >= ESA_Arrete; }, 5000))
      << U8(anonyme->DerniereErreur());
  std::unique_ptr<TCacheSecuriteSession> cacheAnonyme(Nouveau<TCacheSecuriteSession>(anonyme));
  TRef<IServiceSecuriteServeurTCP> securiteAnonyme;
  ASSERT_TRUE(cacheAnonyme->ObtenirServiceSecurite(securiteAnonyme));
  EXPECT_EQ(QuorlinTest::ClasseEtMessageDe([&] { securiteAnonyme->GetNiveauSecurite(); }),
            u"EExceptionDroitsInsuffisants: Droits insuffisants");
  FConsole->Liberer(anonyme);
  FConsole->Verrou->Active = session;
  EXPECT_NO_THROW(cache->Actualiser());

  // Gone: switched off, the page of a stopped service.
  controleur.Tuer();
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() == ESA_NonConnecte; }));
  session->GetLibelleEtat(image, libelle);
  EXPECT_EQ(libelle, u"Éteint");
  EXPECT_EQ(image, u"");
  EXPECT_EQ(session->GetTexteInaccessible(),
            u"Le service systemd associé à ce serveur est arrêté, vous devez le redémarrer pour pouvoir piloter "
            u"votre serveur");
  EXPECT_FALSE(session->EstAccessible());
  // No link: nothing to read, nothing asked.
  EXPECT_FALSE(cache->ObtenirServiceSecurite(securite));
  cache->Actualiser();
  cache->EffacerListeNoire();
  EXPECT_TRUE(repondeur.Textes().empty());

  // Back, its programs' port known: linked again by the reconnection,
  // locked until the next login, which now asks for the password.
  const int portProgrammes = controleur.EcrireParametres(0, {}, "nogroup");
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 15000))
      << U8(session->DerniereErreur());
  EXPECT_TRUE(session->Verrouille());
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  EXPECT_TRUE(session->Authentifier());
  EXPECT_FALSE(session->Verrouille());
  EXPECT_EQ(FConsole->Dialogues->LoginsProposes, std::vector<String>{KLoginAdmin});
  EXPECT_TRUE(repondeur.Textes().empty());

  // A workstation on the programs' port is among the connected ones the
  // page lists.
  const int poste = QuorlinTest::Pairs::Connecter(portProgrammes);
  ASSERT_GE(poste, 0);
  EXPECT_TRUE(FConsole->Attendre([&] {
    cache->Actualiser();
    return !cache->LirePostesConnectes().empty();
  }));
  ::close(poste);
  ASSERT_EQ(cache->LirePostesConnectes().size(), 1u);
  EXPECT_EQ(cache->LirePostesConnectes()[0].IP, (TBytes{127, 0, 0, 1}));
  EXPECT_TRUE(repondeur.Textes().empty());
}

} // namespace QuorlinTest::LienControleurLocalTest
