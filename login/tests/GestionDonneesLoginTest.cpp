// The opaque login blocks: what one holder seals only that holder opens,
// for the kind it was sealed for, unaltered, within 30 seconds, once.
#include "login/GestionDonneesLogin.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Quorlin;

namespace GestionDonneesLoginTest {

struct THorlogeBlocs {
  static inline std::atomic<int64_t> Maintenant{5000000};
  static int64_t Lire() { return Maintenant.load(); }
};

class TDonneesLogin : public ::testing::Test {
protected:
  void SetUp() override { THorlogeBlocs::Maintenant = 5000000; }
  static TRef<TGestionDonneesLogin> Holder(const String& AGenre = TGestionDonneesLogin::GenreDonneesClientLogin) {
    return TRef<TGestionDonneesLogin>(Nouveau<TGestionDonneesLogin>(AGenre, &THorlogeBlocs::Lire));
  }
  static TypeDonneesClientLogin Donnees() {
    TypeDonneesClientLogin d = TypeDonneesClientLogin::Create(
        u"{\"type\":\"tcp\",\"remoteaddress\":\"192.0.2.7:51000\"}", TGUID::Nouveau(), TGUID::Nouveau(),
        TypeGenreApplicationQuorlin::GAQ_ServeurHttp, TypeProduitQuorlin::PQL_BELVANEPRIM, u"{service}",
        TypeModeDeLogin::ML_ModeEnseignant, TypeMethodeDeLogin::ML_ServiceAuto, TypeGenreBaseDemandee::GBD_BaseArchive,
        u"Base élève 2026", 4242);
    d.GenreUtilisateur = 1;
    d.IdentUtilisateur = 0xFFFFFFFF;
    d.IdentUtilisateurAnneePublication = 17;
    d.IdChiffreurDefiAuth = 3;
    return d;
  }
};

TEST_F(TDonneesLogin, UnBlocRestitueChaqueChampUneSeuleFois) {
  TRef<TGestionDonneesLogin> holder = Holder();
  const TypeDonneesClientLogin d = Donnees();
  // The business client follows the product.
  EXPECT_EQ(d.GenreClientMetier, TypeGenreClientMetier::GCM_DODOZEZAVOD);
  EXPECT_EQ(TypeDonneesClientLogin::Create(u"", {}, {}, TypeGenreApplicationQuorlin::GAQ_Client,
                                           TypeProduitQuorlin::PQL_VN, u"", {}, {}, {}, u"", 0)
                .GenreClientMetier,
            TypeGenreClientMetier::GCM_ORVIK);

  const TBytes bloc = holder->SetDonneesClientLogin(d);
  TypeDonneesClientLogin lu;
  ASSERT_TRUE(holder->GetDonneesClientLogin(bloc, lu));
  EXPECT_EQ(lu.NomCanal, d.NomCanal);
  EXPECT_EQ(lu.IdPasserelle, d.IdPasserelle);
  EXPECT_EQ(lu.IdSource, d.IdSource);
  EXPECT_EQ(lu.GenreClient, d.GenreClient);
  EXPECT_EQ(lu.GenreProduit, d.GenreProduit);
  EXPECT_EQ(lu.GenreClientMetier, d.GenreClientMetier);
  EXPECT_EQ(lu.GUIDService, d.GUIDService);
  EXPECT_EQ(lu.ModeDeLogin, d.ModeDeLogin);
  EXPECT_EQ(lu.MethodeDeLogin, d.MethodeDeLogin);
  EXPECT_EQ(lu.GenreBaseDemandee, d.GenreBaseDemandee);
  EXPECT_EQ(lu.IdentifiantBase, d.IdentifiantBase);
  EXPECT_EQ(lu.GenreUtilisateur, d.GenreUtilisateur);
  EXPECT_EQ(lu.IdentUtilisateur, d.IdentUtilisateur);
  EXPECT_EQ(lu.IdentUtilisateurAnneePublication, d.IdentUtilisateurAnneePublication);
  EXPECT_EQ(lu.IdentServeurDonnees, d.IdentServeurDonnees);
  EXPECT_EQ(lu.IdChiffreurDefiAuth, d.IdChiffreurDefiAuth);

  // Played again, the same block is refused and leaves the output alone.
  TypeDonneesClientLogin rejoue;
  rejoue.NomCanal = u"inchangé";
  EXPECT_FALSE(holder->GetDonneesClientLogin(bloc, rejoue));
  EXPECT_EQ(rejoue.NomCanal, u"inchangé");

  // Two seals of the same state differ, and each opens once.
  const TBytes a = holder->SetDonneesClientLogin(d), b = holder->SetDonneesClientLogin(d);
  EXPECT_NE(a, b);
  EXPECT_TRUE(holder->GetDonneesClientLogin(b, lu));
  EXPECT_TRUE(holder->GetDonneesClientLogin(a, lu));
}

TEST_F(TDonneesLogin, UnBlocEstOuvertJusquAvantTrenteSecondes) {
  TRef<TGestionDonneesLogin> holder = Holder();
  TypeDonneesClientLogin lu;
  for (const auto& [delai, ouvert] : std::initializer_list<std::pair<int64_t, bool>>{
           {0, true}, {29999, true}, {30000, false}, {30001, false}, {3600000, false}}) {
    THorlogeBlocs::Maintenant = 5000000;
    const TBytes bloc = holder->SetDonneesClientLogin(Donnees());
    THorlogeBlocs::Maintenant = 5000000 + delai;
    EXPECT_EQ(holder->GetDonneesClientLogin(bloc, lu), ouvert) << delai;
  }
  // Consumed blocks are forgotten once they would have expired anyway.
  THorlogeBlocs::Maintenant = 5000000 + 40000;
  const TBytes bloc = holder->SetDonneesClientLogin(Donnees());
  EXPECT_TRUE(holder->GetDonneesClientLogin(bloc, lu));
  EXPECT_EQ(holder->NombreBlocsConsommes(), 1u);
}

TEST_F(TDonneesLogin, UnBlocAltereTronqueOuDAutruiEstRefuse) {
  TRef<TGestionDonneesLogin> holder = Holder();
  const TBytes modele = holder->SetDonneesClientLogin(Donnees());
  TypeDonneesClientLogin lu;
  // One bit flipped anywhere: nonce, body, tag.
  for (size_t i : {size_t(0), size_t(11), size_t(12), modele.size() / 2, modele.size() - 17, modele.size() - 1}) {
    TBytes altere = modele;
    altere[i] ^= 0x01;
    EXPECT_FALSE(holder->GetDonneesClientLogin(altere, lu)) << i;
  }
  for (size_t longueur : {size_t(0), size_t(12), size_t(28), modele.size() - 1}) {
    TBytes tronque(modele.begin(), modele.begin() + longueur);
    EXPECT_FALSE(holder->GetDonneesClientLogin(tronque, lu)) << longueur;
  }
  TBytes allonge = modele;
  allonge.push_back(0);
  EXPECT_FALSE(holder->GetDonneesClientLogin(allonge, lu));

  // Another holder of the same kind, a holder of another kind: neither opens
  // it; the right one still does, none of the refusals having consumed it.
  EXPECT_FALSE(Holder()->GetDonneesClientLogin(modele, lu));
  EXPECT_FALSE(Holder(u"AuthentificationAdministration")->GetDonneesClientLogin(modele, lu));
  EXPECT_TRUE(holder->GetDonneesClientLogin(modele, lu));
}

// Other contents (the administration side's blocks) sealed with a life of
// their own.
TEST_F(TDonneesLogin, UnAutreContenuEstScelleAvecSaPropreDuree) {
  TRef<TGestionDonneesLogin> a = Holder(u"A");
  const TBytes bloc = a->Sceller(TBytes{1, 2, 3});
  TBytes clair;
  EXPECT_FALSE(Holder(u"A")->Ouvrir(bloc, clair));
  ASSERT_TRUE(a->Ouvrir(bloc, clair));
  EXPECT_EQ(clair, (TBytes{1, 2, 3}));
  // A shorter life on request.
  const TBytes court = a->Sceller(TBytes{9}, 10000);
  THorlogeBlocs::Maintenant += 10000;
  EXPECT_FALSE(a->Ouvrir(court, clair));
  EXPECT_TRUE(clair.empty());
}

} // namespace GestionDonneesLoginTest
