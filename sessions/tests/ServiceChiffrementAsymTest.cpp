// The key-block service as a peer calls it over a link: a data server or a
// console has a block generated and opened and receives working ciphers;
// other sessions get nothing; another block under a cached fingerprint
// opens for what it is; every opening is journalled without a key.
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"

#include "communication/tests/LiaisonEssai.h"
#include "foundation/EntitesSgml.h"
#include "communication/I_AdminJournalEvenement.h"
#include "security/PersistanceEmpreinteCertificats.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "sessions/GestionChiffrementAsymSecretChiffrementSymetriqueServeur.h"
#include "sessions/tests/SessionClientEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace ServiceChiffrementAsymTest {

using namespace Quorlin;
using QuorlinTest::MessageDe;
using S = TypeStrategieCertificatChiffrement;

constexpr int32_t RolesControleurCles = 0xA000A8;
constexpr int32_t RolesPairCles = 0x100;
constexpr TypeTableauTailleCles TaillesCles = {16, 32};

using SessionClientEssai::TAccesSessionEssai;
using SessionClientEssai::TSessionClientEssai;

class TJournalCles : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TJournalCles, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    EXPECT_EQ(ACategories, std::vector<String>{u"SECURITE"});
    EXPECT_EQ(AStatut, 0);
    Messages.push_back(AMessage);
  }
  std::vector<String> Messages;
};

bool ChiffreursEquivalents(IChiffreur* A, IChiffreur* B) {
  const TBytes clair = {'b', 'a', 's', 'e', ' ', 'c', 'l', 'i', 'e', 'n', 't'};
  TBytes lu;
  return A && B && B->TenterDechiffrer(A->Chiffrer(clair), lu) && lu == clair;
}

class ServiceChiffrementAsym : public ::testing::Test {
protected:
  ServiceChiffrementAsym()
      : Attente(Nouveau<QuorlinTest::TAttenteEssai>()), Controleur(RolesControleurCles, Attente.Get()),
        Pair(RolesPairCles, Attente.Get()), Liaison(Controleur.Principal.Get(), Pair.Principal.Get()) {}

  void SetUp() override {
    Attente->Liaisons.push_back(&Liaison);
    TRef<IPersistanceEmpreinteCertificats> empreintes(Nouveau<TPersistanceEmpreinteCertificats>(nullptr));
    Gestion = TRef<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur>(
        Nouveau<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur>(
            CreerGestionChiffrementAsymServeur(empreintes.Get(), EmplacementMagasinUtilisateur).Get(), nullptr));
    Service = TRef<IServiceChiffrementAsymSecretChiffrementSymetrique>(
        static_cast<IServiceChiffrementAsymSecretChiffrementSymetrique*>(
            Nouveau<TServiceChiffrementAsymSecretChiffrementSymetrique>(
                Controleur.Principal->CommeInterlocuteur()->GetListeProxies(), Acces.Get(), Gestion.Get(),
                Journal.Get())));
    Liaison.Ouvrir();
    const std::vector<TRef<IInterlocuteur>> images = Pair.Images();
    ASSERT_EQ(images.size(), 1u);
    Image = images[0];
    Image->ChargerProxies(&Notifications);
    Distant = Supports<IServiceChiffrementAsymSecretChiffrementSymetrique>(
        Image->GetListeProxies()->GetServiceDeGuid(IServiceChiffrementAsymSecretChiffrementSymetrique::IID));
    ASSERT_TRUE(Distant);
  }
  void TearDown() override {
    Distant = nullptr;
    Image = nullptr;
    Service = nullptr;
  }

  void EnSession(TypeGenreSession ASession, TypeGenreApplicationQuorlin AApplication) {
    Acces->Session = TRef<ISessionUtilisateur>(Nouveau<TSessionClientEssai>(ASession, AApplication));
  }

  TRef<QuorlinTest::TAttenteEssai> Attente;
  QuorlinTest::TProcessusEssai Controleur, Pair;
  QuorlinTest::TLiaisonEssai Liaison;
  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
  TRef<TJournalCles> Journal{Nouveau<TJournalCles>()};
  TRef<TGestionChiffrementAsymSecretChiffrementSymetriqueServeur> Gestion;
  TRef<IServiceChiffrementAsymSecretChiffrementSymetrique> Service;
  TGestionnaireInvocateursMultiplesCS Notifications;
  TRef<IInterlocuteur> Image;
  TRef<IServiceChiffrementAsymSecretChiffrementSymetrique> Distant;
};

TEST_F(ServiceChiffrementAsym, APeerOpensABlockAndReceivesWorkingCiphers) {
  EnSession(TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
  TBytes empreinte, client, sav;
  TypeTableauChiffreurs generes;
  EXPECT_TRUE(Distant->GenererSecretChiffrementSymetrique(TaillesCles, 16, S::SCC_CertificatConfigure, empreinte,
                                                          generes, client, sav)
                  .empty());
  ASSERT_EQ(empreinte.size(), 20u);
  ASSERT_GT(client.size(), 20u);
  EXPECT_TRUE(sav.empty());  // no support certificate configured

  EnSession(TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  TBytes lu;
  TDateTime date = 0;
  TypeTableauChiffreurs ouverts;
  Distant->DechiffrerBlocClient(1, {'A'}, client, TaillesCles, 16, lu, date, ouverts);
  EXPECT_EQ(lu, empreinte);
  EXPECT_GT(date, 0);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(ChiffreursEquivalents(generes[i].Get(), ouverts[i].Get()));
  EXPECT_FALSE(ChiffreursEquivalents(generes[0].Get(), ouverts[1].Get()));
  ASSERT_EQ(Journal->Messages.size(), 1u);
  // Who, from where, and what for, in words: no fingerprint.
  EXPECT_EQ(Journal->Messages[0].find(OctetsVersHexa(empreinte, true)), String::npos) << U8(Journal->Messages[0]);
  EXPECT_NE(Journal->Messages[0].find(u", depuis le poste "), String::npos) << U8(Journal->Messages[0]);
  // A server opens its own base; the caller without a login is named.
  EXPECT_EQ(Journal->Messages[0], u"essai, depuis le poste poste, a ouvert sa base de données chiffrée pour en lire les "
                                  u"données protégées : le contrôleur lui en a remis les clés, qu'il garde scellées par "
                                  u"son certificat.");
  // A console opens its copy of the users' base.
  EnSession(TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
  Distant->DechiffrerBlocClient(1, {'A'}, client, TaillesCles, 16, lu, date, ouverts);
  ASSERT_EQ(Journal->Messages.size(), 2u);
  EXPECT_NE(Journal->Messages[1].find(u" a ouvert la base chiffrée des utilisateurs pour en lire les données protégées"),
            String::npos)
      << U8(Journal->Messages[1]);
  EnSession(TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);

  // A second block given under the cached fingerprint opens for what it is.
  TBytes autreEmpreinte, autreClient, autreSav;
  TypeTableauChiffreurs autres;
  Distant->GenererSecretChiffrementSymetrique(TaillesCles, 16, S::SCC_CertificatConfigure, autreEmpreinte, autres,
                                              autreClient, autreSav);
  Distant->DechiffrerBlocClient(1, {'A'}, autreClient, TaillesCles, 16, lu, date, ouverts);
  EXPECT_TRUE(ChiffreursEquivalents(autres[0].Get(), ouverts[0].Get()));
  EXPECT_FALSE(ChiffreursEquivalents(generes[0].Get(), ouverts[0].Get()));

  // A block that needs no resealing comes back unchanged.
  TBytes utilise = empreinte;
  EXPECT_EQ(Distant->ChiffrerBlocClient(S::SCC_CertificatActuel, client, TaillesCles, 16, utilise), client);
  EXPECT_FALSE(Distant->StrategieNecessiteRechiffrement(empreinte, S::SCC_CertificatConfigure));
}

TEST_F(ServiceChiffrementAsym, OtherSessionsGetNothing) {
  EnSession(TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  TBytes empreinte, client, sav;
  TypeTableauChiffreurs generes;
  Distant->GenererSecretChiffrementSymetrique(TaillesCles, 16, S::SCC_CertificatConfigure, empreinte, generes, client,
                                              sav);
  struct Cas {
    const char* Nom;
    TypeGenreSession Session;
    TypeGenreApplicationQuorlin Application;
  };
  const Cas cas[] = {
      {"timetable client", TypeGenreSession::gsClientExecutable, TypeGenreApplicationQuorlin::GAQ_Client},
      {"browser session", TypeGenreSession::gsClientHttp, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva},
      {"API session", TypeGenreSession::gsApi, TypeGenreApplicationQuorlin::GAQ_ServeurDonnees},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EnSession(c.Session, c.Application);
    TBytes lu{1};
    TDateTime date = 1;
    TypeTableauChiffreurs ouverts;
    EXPECT_EQ(MessageDe([&] { Distant->DechiffrerBlocClient(1, {'A'}, client, TaillesCles, 16, lu, date, ouverts); }),
              u"Droits insuffisants");
    EXPECT_FALSE(ouverts[0]);
    EXPECT_EQ(MessageDe([&] {
                Distant->GenererSecretChiffrementSymetrique(TaillesCles, 16, S::SCC_CertificatConfigure, lu, ouverts,
                                                            lu, lu);
              }),
              u"Droits insuffisants");
    EXPECT_EQ(MessageDe([&] { Distant->ChiffrerBlocSAVDureeLimitee(client, TaillesCles, 16, 1e6); }),
              u"Droits insuffisants");
  }
  Acces->Session = nullptr;
  TypeTableauChiffreurs ouverts;
  EXPECT_EQ(MessageDe([&] { Distant->DechiffrerBlocSAV(1, client, TaillesCles, 16, ouverts); }),
            u"Droits insuffisants");
  EXPECT_TRUE(Journal->Messages.empty());
  EXPECT_EQ(Gestion->NombreEntreesCache(), 0u);
}

} // namespace ServiceChiffrementAsymTest
