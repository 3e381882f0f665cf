// Login tokens of the outbox: drawn from the cryptographic generator in
// their range, bound to the connection that obtained them, gone with it or
// after a day without use.
#include "outbox/GestionJetonsLoginBBEE.h"

#include "platform/crypto/Secrets.h"
#include "serialisation/InvocateurMultiple.h"
#include "tests/support/InterlocuteurVide.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

using namespace Quorlin;

namespace GestionJetonsLoginBBEETest {

namespace {

int64_t GTick = 0;
int64_t LireTick() { return GTick; }

// The draws the generator gives, in order.
std::deque<uint32_t> GTirages;
void TirerScripte(void* ADestination, size_t ALongueur) {
  ASSERT_EQ(ALongueur, 4u);
  const uint32_t valeur = GTirages.front();
  GTirages.pop_front();
  std::memcpy(ADestination, &valeur, 4);
}

class TInterlocuteurEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurEssai, QuorlinTest::TInterlocuteurVide)
public:
  TGUID GetIdentifiant() override { return Identifiant; }
  TGUID Identifiant = TGUID::Nouveau();
};

// Records the watches the manager asks for.
class TDeconnexionsEssai : public TImplemente<TObjetInterfacable, IGestionDeconnexions> {
  QL_CLASSE(TDeconnexionsEssai, TObjetInterfacable)
public:
  void DemarrerSurveillance(const TGUID& AIdSource, IInterlocuteur* AInterlocuteur, const String& AInfo) override {
    Surveillances.push_back(AIdSource.EnChaine() + u" " + AInterlocuteur->GetIdentifiant().EnChaine() + u" " + AInfo);
  }
  void ArreterSurveillance(const TGUID& AIdSource, const TGUID& AIdInterlocuteur, const String& AInfo) override {
    auto it = std::find(Surveillances.begin(), Surveillances.end(),
                        AIdSource.EnChaine() + u" " + AIdInterlocuteur.EnChaine() + u" " + AInfo);
    ASSERT_NE(it, Surveillances.end());
    Surveillances.erase(it);
  }
  TRef<IInvocateurMultiple<IAbonneDeconnexions>> GetAbonnes() override { return FAbonnes; }
  void Liberer() override {}
  // What the watch does when the client goes.
  void Deconnecter(const TGUID& AIdClient) {
    FAbonnes->Invocateur()->SurSuppressionIdentifiantImageClient(AIdClient, nullptr);
  }

  std::vector<String> Surveillances;

private:
  TRef<IInvocateurMultiple<IAbonneDeconnexions>> FAbonnes{
      TInvocateurMultiple::Creer<IAbonneDeconnexions>(TypeGestionExceptionInvocationMultiple::geiAbandonner)};
};

class TJetonsEssai : public ::testing::Test {
protected:
  void SetUp() override { GTick = 1000; }

  TypeJetonLoginBBEE Creer(const TGUID& AConnexion, const String& AAdresse, TypeJetonLoginBBEE AJeton = 0,
                           bool ANouveau = true) {
    Gestion->CreerJeton(AConnexion, Interlocuteur.Get(), TypeLoginOffusque::Create(AAdresse),
                        TypeMotDePasseOffusque::Create(u"{CLE-" + AAdresse + u"}"), ANouveau, AJeton);
    return AJeton;
  }
  bool Ouvre(TypeJetonLoginBBEE AJeton, const TGUID& AConnexion, String* AAdresse = nullptr) {
    TypeInfosUtilisateurConnecteBBEE infos;
    const bool ouvre = Gestion->GetInfosUtilisateur(AJeton, AConnexion, infos);
    if (!ouvre) {
      EXPECT_TRUE(infos.AdresseExpediteur.ValeurOffusquee.empty());
      EXPECT_TRUE(infos.CleRecuperation.ValeurOffusquee.empty());
    }
    if (AAdresse) *AAdresse = infos.AdresseExpediteur.GetEnClair();
    return ouvre;
  }

  TRef<TDeconnexionsEssai> Deconnexions{Nouveau<TDeconnexionsEssai>()};
  TRef<TInterlocuteurEssai> Interlocuteur{Nouveau<TInterlocuteurEssai>()};
  TRef<TGestionJetonsLoginBBEE> Gestion{Nouveau<TGestionJetonsLoginBBEE>(Deconnexions.Get(), &LireTick)};
  const TGUID Connexion = TGUID::Nouveau();
};

} // namespace

// The draw maps onto 0x40000000..0xBFFFFFFE; the one value past it, and a
// value already taken, are drawn again.
TEST_F(TJetonsEssai, TirageDansLaPlage) {
  TypeSourceAleatoireCrypto precedente = RemplacerSourceAleatoireCrypto(&TirerScripte);
  GTirages = {0xFFFFFFFFu, 0x00000000u, 0x80000000u, 0x7FFFFFFEu, 0x7FFFFFFFu, 0x12345678u};
  EXPECT_EQ(Creer(Connexion, u"a@x.fr"), 0x40000000u); // the top value was drawn again
  EXPECT_EQ(Creer(Connexion, u"b@x.fr"), 0xBFFFFFFEu); // 0x80000000 is 0 again: taken
  EXPECT_EQ(Creer(Connexion, u"c@x.fr"), 0x52345678u);
  EXPECT_TRUE(GTirages.empty());
  RemplacerSourceAleatoireCrypto(precedente);
  for (int i = 0; i < 200; ++i) {
    const TypeJetonLoginBBEE jeton = TGestionJetonsLoginBBEE::TirerJeton();
    EXPECT_GE(jeton, JetonLoginBBEEMin);
    EXPECT_LE(jeton, JetonLoginBBEEMax);
  }
}

// A token opens its account on its own connection only; a new token asked
// with the first one in hand replaces it.
TEST_F(TJetonsEssai, LieALaConnexionEtRemplace) {
  const TypeJetonLoginBBEE premier = Creer(Connexion, u"a@x.fr");
  String adresse;
  EXPECT_TRUE(Ouvre(premier, Connexion, &adresse));
  EXPECT_EQ(adresse, u"a@x.fr");
  EXPECT_FALSE(Ouvre(premier, TGUID::Nouveau()));
  EXPECT_FALSE(Ouvre(0, Connexion));

  const TypeJetonLoginBBEE second = Creer(Connexion, u"a@x.fr", premier);
  EXPECT_NE(second, premier);
  EXPECT_EQ(Gestion->NombreJetons(), 1u);
  EXPECT_FALSE(Ouvre(premier, Connexion));
  EXPECT_TRUE(Ouvre(second, Connexion));
  // The replaced token's watch is over; the new one's runs.
  EXPECT_EQ(Deconnexions->Surveillances.size(), 1u);

  // Without ANouveau an existing token stays as it is.
  TypeJetonLoginBBEE meme = second;
  Gestion->CreerJeton(TGUID::Nouveau(), nullptr, TypeLoginOffusque::Create(u"b@x.fr"),
                      TypeMotDePasseOffusque::Create(u"k"), false, meme);
  EXPECT_EQ(meme, second);
  EXPECT_TRUE(Ouvre(second, Connexion, &adresse));
  EXPECT_EQ(adresse, u"a@x.fr");
}

// A day without use ends a token; each use starts the day again.
TEST_F(TJetonsEssai, VingtQuatreHeuresSansUsage) {
  const TypeJetonLoginBBEE utilise = Creer(Connexion, u"a@x.fr");
  const TypeJetonLoginBBEE oublie = Creer(Connexion, u"b@x.fr");
  GTick += TGestionJetonsLoginBBEE::DureeVieSansUtilisationMs - 1;
  EXPECT_TRUE(Ouvre(utilise, Connexion));
  GTick += 2;
  EXPECT_FALSE(Ouvre(oublie, Connexion));
  EXPECT_TRUE(Ouvre(utilise, Connexion));
  GTick += TGestionJetonsLoginBBEE::DureeVieSansUtilisationMs + 1;
  EXPECT_FALSE(Ouvre(utilise, Connexion));
  // Ending them also ended their watches.
  Creer(Connexion, u"c@x.fr");
  EXPECT_EQ(Gestion->NombreJetons(), 1u);
  EXPECT_EQ(Deconnexions->Surveillances.size(), 1u);
}

// The disconnection of a connection deletes its three tokens and nothing
// else; an unknown connection changes nothing.
TEST_F(TJetonsEssai, LaDeconnexionEmporteSesJetons) {
  const TGUID autre = TGUID::Nouveau();
  const TypeJetonLoginBBEE jetons[] = {Creer(Connexion, u"a@x.fr"), Creer(Connexion, u"b@x.fr"),
                                       Creer(Connexion, u"a@x.fr")};
  const TypeJetonLoginBBEE garde = Creer(autre, u"a@x.fr");
  const String surveillance =
      Connexion.EnChaine() + u" " + Interlocuteur->Identifiant.EnChaine() + u" pour TGestionJetonsLoginBBEE";
  EXPECT_EQ(std::count(Deconnexions->Surveillances.begin(), Deconnexions->Surveillances.end(), surveillance), 3);

  Deconnexions->Deconnecter(TGUID::Nouveau());
  EXPECT_EQ(Gestion->NombreJetons(), 4u);
  Deconnexions->Deconnecter(Connexion);
  EXPECT_EQ(Gestion->NombreJetons(), 1u);
  for (TypeJetonLoginBBEE jeton : jetons) EXPECT_FALSE(Ouvre(jeton, Connexion));
  EXPECT_TRUE(Ouvre(garde, autre));
  EXPECT_EQ(Deconnexions->Surveillances.size(), 1u);
}

} // namespace GestionJetonsLoginBBEETest
