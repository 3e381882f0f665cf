// The login token as annex data: written by the calling side from its token
// memory, made current on the serving side for the time of one call.
#include "outbox/GestionDonneesAnnexesBBEE.h"

#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using QuorlinTest::MessageDe;

namespace GestionDonneesAnnexesBBEETest {

namespace {

const String Refus = u"L'accès aux e-mails est interdit aux utilisateurs non authentifiés.";

class TUtilisateurConnecteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecteBBEE> {
  QL_CLASSE(TUtilisateurConnecteEssai, TObjetInterfacable)
public:
  TypeLoginOffusque GetAdresseExpediteur() override {
    Charger();
    return TypeLoginOffusque::Create(u"a@x.fr");
  }
  TBytes GetCleChiffrement() override {
    Charger();
    return TBytes(16, 7);
  }
  TypeEtatUtilisateurConnecteBBEE GetEtat() override { return Etat; }
  void SetEtat(const TypeEtatUtilisateurConnecteBBEE& AEtat) override { Etat = AEtat; }
  void SetJeton(TypeJetonLoginBBEE AJeton) override { Etat = {AJeton, false}; }
  void Verrouiller() override { ++Verrous; }
  void Deverrouiller() override { --Verrous; }
  void Charger() {
    if (Etat.Charge) return;
    ++Chargements;
    Etat.Charge = true;
  }
  TypeEtatUtilisateurConnecteBBEE Etat;
  int Chargements = 0;
  int Verrous = 0;
};

class TMemorisationEssai : public TImplemente<TObjetInterfacable, IMemorisationJetonLoginBBEE> {
  QL_CLASSE(TMemorisationEssai, TObjetInterfacable)
public:
  void SetJeton(TypeJetonLoginBBEE AJeton, const TypeLoginOffusque& ALogin) override {
    Jeton = AJeton;
    Login = ALogin.GetEnClair();
  }
  TypeJetonLoginBBEE GetJeton() override { return Jeton; }
  TypeLoginOffusque GetLogin() override { return TypeLoginOffusque::Create(Login); }
  TypeJetonLoginBBEE Jeton = 0;
  String Login;
};

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

TBytes Ecrire(IGestionDonneesAnnexes* AAnnexe, int32_t AOptions) {
  TBytesStream flux;
  TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  AAnnexe->EcrireDonneesAnnexes(f.get(), AOptions);
  return flux.Bytes();
}

TRef<ITransactionBackendServices> Lire(IGestionDonneesAnnexes* AAnnexe, const TBytes& ADonnees, int32_t AOptions) {
  TBytesStream flux(ADonnees);
  TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  return AAnnexe->LireDonneesAnnexes(f.get(), AOptions);
}

} // namespace

// The serving side: the call's token is the connected user's for the call;
// a call nested in it with the same token keeps the loaded user, one with
// another token loads afresh, and each end gives the state back.
TEST(DonneesAnnexesBBEE, LeJetonDeLAppelPuisLEtatPrecedent) {
  TRef<TUtilisateurConnecteEssai> utilisateur(Nouveau<TUtilisateurConnecteEssai>());
  TRef<IGestionDonneesAnnexes> serveur(Nouveau<TGestionDonneesAnnexesBBEE>(utilisateur.Get()));
  utilisateur->SetJeton(0x40000001);
  const TBytes donnees = Ecrire(serveur.Get(), 0);
  ASSERT_EQ(donnees.size(), 4u);

  utilisateur->SetEtat({0, false});
  TRef<ITransactionBackendServices> appel = Lire(serveur.Get(), donnees, 0);
  ASSERT_TRUE(appel);
  appel->Debuter(nullptr);
  EXPECT_EQ(utilisateur->Verrous, 1);
  EXPECT_EQ(utilisateur->GetEtat().Jeton, 0x40000001u);
  utilisateur->GetAdresseExpediteur();
  TRef<ITransactionBackendServices> imbrique = Lire(serveur.Get(), donnees, 0);
  imbrique->Debuter(nullptr);
  utilisateur->GetCleChiffrement();
  imbrique->Terminer(true);
  EXPECT_EQ(utilisateur->Chargements, 1);
  utilisateur->SetJeton(0);
  TRef<ITransactionBackendServices> autre = Lire(serveur.Get(), TBytes{2, 0, 0, 0x40}, 0);
  autre->Debuter(nullptr);
  EXPECT_EQ(utilisateur->GetEtat().Jeton, 0x40000002u);
  utilisateur->GetCleChiffrement();
  autre->Terminer(false);
  EXPECT_EQ(utilisateur->Chargements, 2);
  appel->Terminer(true);
  EXPECT_EQ(utilisateur->GetEtat().Jeton, 0u);
  EXPECT_EQ(utilisateur->Verrous, 0);
}

// No token, or a token of 0, is refused on both sides; callbacks, calls
// without session and the authentication service's calls carry none.
TEST(DonneesAnnexesBBEE, SansJetonRefuseSaufAppelsSansJeton) {
  TRef<TMemorisationEssai> memoire(Nouveau<TMemorisationEssai>());
  TRef<TUtilisateurConnecteEssai> utilisateur(Nouveau<TUtilisateurConnecteEssai>());
  TRef<IGestionDonneesAnnexes> serveur(Nouveau<TGestionDonneesAnnexesBBEE>(utilisateur.Get()));
  EXPECT_EQ(MessageDe([&] { Ecrire(serveur.Get(), 0); }), Refus);
  EXPECT_EQ(MessageDe([&] { Lire(serveur.Get(), TBytes{0, 0, 0, 0}, 0); }), Refus);
  for (int32_t options : {AutorisationSansControleModeExclusif, AutorisationSansSession, AutorisationSansJetonBBEE}) {
    EXPECT_TRUE(Ecrire(serveur.Get(), options).empty());
    EXPECT_FALSE(Lire(serveur.Get(), TBytes(), options));
  }
}

// The calling side: a callback run during a call sees the call's token, and
// the memory is as before once it ends.
TEST(DonneesAnnexesBBEE, MemoireDuClientRestauree) {
  TRef<TMemorisationEssai> memoire(Nouveau<TMemorisationEssai>());
  memoire->SetJeton(0x40000005, TypeLoginOffusque::Create(u"a@x.fr"));
  TRef<ITransactionBackendServices> t(
      Nouveau<TTransactionBackendMemorisationJetonLoginBBEE>(memoire.Get(), 0x40000009));
  t->Debuter(nullptr);
  EXPECT_EQ(memoire->Jeton, 0x40000009u);
  EXPECT_EQ(memoire->Login, u"");
  t->Terminer(true);
  EXPECT_EQ(memoire->Jeton, 0x40000005u);
  EXPECT_EQ(memoire->Login, u"a@x.fr");
}

} // namespace GestionDonneesAnnexesBBEETest
