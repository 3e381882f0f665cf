// The identity of a user-base session: what it reads of the user's article,
// and its cache that a reloaded base makes stale.
#include "userbase/tests/BaseXiUTIEssai.h"

#include "userbase/QuiUTI.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"

namespace QuiUTITest {

using namespace Quorlin;
using namespace EssaiBaseXiUTI;

namespace {

// Gives whichever base the test points it at.
class TAccesseurEssai : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
  // The base can be swapped, or set to null, while an identity holds the accessor. Appels counts
  // the requests, which is how a test sees whether the identity used its cache.
  QL_CLASSE(TAccesseurEssai, TObjetInterfacable)
public:
  TBaseXiUTI* GetBaseUTI() override {
    ++Appels;
    return Base;
  }
  // Not owned: the test keeps the base alive in its own unique_ptr.
  TBaseXiUTI* Base = nullptr;
  int Appels = 0;
};

// Frees the identity through TLibereurObjet instead of a plain delete, even when an assertion
// leaves the test early.
struct TQuiEssai {
  std::unique_ptr<TQuiUTI, TLibereurObjet> Qui;
  TQuiEssai(IAccesseurBaseUTI* AAccesseur, uint32_t AIdent) : Qui(Nouveau<TQuiUTI>(AAccesseur, AIdent)) {}
  TQuiUTI* operator->() const { return Qui.get(); }
};

} // namespace

TEST(QuiUTI, UnUtilisateurInconnuOuSansBaseNeRepondRien) {
  std::unique_ptr<TBaseXiUTI> base = NouvelleBaseXiUTI();
  TRef<TAccesseurEssai> accesseur(Nouveau<TAccesseurEssai>());
  // The cast gives both elements of the braced list the same type, without which the loop would
  // not compile.
  for (TBaseXiUTI* donnee : {static_cast<TBaseXiUTI*>(nullptr), base.get()}) {
    SCOPED_TRACE(donnee ? "base sans cet utilisateur" : "sans base");
    accesseur->Base = donnee;
    TQuiEssai qui(accesseur.Get(), 4242);
    // The Ident comes from the constructor, so it is answered even without a base. Everything read
    // from the article falls back to 0, empty or false.
    EXPECT_EQ(qui->GetIdent(), 4242u);
    EXPECT_EQ(qui->GetGenre(), 0);
    EXPECT_EQ(qui->GetNumeroArticle(), 0u);
    EXPECT_TRUE(qui->GetLogin().GetEnClair().empty());
    EXPECT_TRUE(qui->GetEMail().empty());
    EXPECT_TRUE(qui->GetNom(0).empty());
    EXPECT_FALSE(qui->EstSuperAdministrateur());
    EXPECT_FALSE(qui->EstAdminBasePotentiel());
    EXPECT_TRUE(qui->GetIdentifiantSource().empty());
  }
}

TEST(QuiUTI, UnUtilisateurDeLaBaseRepondDeSonArticle) {
  std::unique_ptr<TBaseXiUTI> base = NouvelleBaseXiUTI();
  // Another user comes first, so an identity that merely took the first article would give the
  // wrong login.
  NouvelUtilisateurUTI(base.get(), u"Autre", u"autre");
  const uint32_t numero = NouvelUtilisateurUTI(base.get(), u"Martin", u"c.martin");
  // Get fills a local copy, so the new role reaches the base only through Modifier. The copy also
  // supplies the Ident for the identity below.
  TypeUtilisateur u = base->Utilisateur()->Get(numero);
  u.FonctionsUtilisateur = TypeFonctionsUtilisateur{TypeFonctionUtilisateur::FU_SuperAdministrateur};
  base->Utilisateur()->Modifier(numero, u);
  TypeIdSourceIdentifiant source;
  base->IdSourceIdentifiant()->InitialiserNouvelArticle(&source);
  // The source is tied to the user by article number, whereas the identity is built from his
  // Ident. GetIdentifiantSource thus depends on the Ident having been resolved to the right
  // number.
  source.NumeroUtilisateur = numero;
  source.SourceIdentifiant = TypeSrcIdentifiant::SI_Cas;
  source.Identifiant = TypeLoginOffusque::Create(u"cmartin@cas");
  base->IdSourceIdentifiant()->CreerArticle(source);

  TRef<TAccesseurEssai> accesseur(Nouveau<TAccesseurEssai>());
  accesseur->Base = base.get();
  TQuiEssai qui(accesseur.Get(), u.Ident);
  EXPECT_EQ(qui->GetNumeroArticle(), numero);
  EXPECT_EQ(qui->GetLogin().GetEnClair(), u"c.martin");
  EXPECT_EQ(qui->GetNom(0), base->Utilisateur()->GetLibelleUtilisateur(numero, 0));
  EXPECT_FALSE(qui->GetNom(0).empty());
  EXPECT_TRUE(qui->EstSuperAdministrateur());
  EXPECT_FALSE(qui->EstAdminBasePotentiel());
  EXPECT_EQ(qui->GetIdentifiantSource(), u"cmartin@cas");
  // The base is asked once.
  EXPECT_EQ(accesseur->Appels, 1);
  TQuiUTI* trouve = nullptr;
  EXPECT_TRUE(TQuiUTI::TryGetQuiUTI(qui.Qui.get(), trouve));
  EXPECT_EQ(trouve, qui.Qui.get());
  TRef<IQuiUtilisateurUTI> interfaceQui = Supports<IQuiUtilisateurUTI>(qui.Qui->CommeInterface());
  ASSERT_TRUE(interfaceQui);
  EXPECT_EQ(interfaceQui->GetIdent(), u.Ident);
}

// The user is the third one made in the first base and the only one this test adds to the second,
// which is what gives him two different numbers under one Ident.
TEST(QuiUTI, ApresLeVidageDuCacheLaBaseRechargeeDonneLeNouveauNumero) {
  std::unique_ptr<TBaseXiUTI> premiere = NouvelleBaseXiUTI();
  NouvelUtilisateurUTI(premiere.get(), u"Avant", u"avant");
  NouvelUtilisateurUTI(premiere.get(), u"Avant2", u"avant2");
  const uint32_t numero = NouvelUtilisateurUTI(premiere.get(), u"Martin", u"c.martin");
  const TypeUtilisateur u = premiere->Utilisateur()->Get(numero);
  // The reloaded base holds the same user at another article number.
  std::unique_ptr<TBaseXiUTI> rechargee = NouvelleBaseXiUTI();
  rechargee->Utilisateur()->Ajouter(u);
  const uint32_t nouveau = rechargee->Utilisateur()->NumeroParIdent(u.Ident);
  // With equal numbers, a stale cache and a fresh one would give the same answer and the test
  // would prove nothing.
  ASSERT_NE(nouveau, numero);

  TRef<TAccesseurEssai> accesseur(Nouveau<TAccesseurEssai>());
  accesseur->Base = premiere.get();
  TQuiEssai qui(accesseur.Get(), u.Ident);
  EXPECT_EQ(qui->GetNumeroArticle(), numero);
  // Swapping the accessor's base is not noticed by itself: the old number is still given until
  // ViderCache is called.
  accesseur->Base = rechargee.get();
  EXPECT_EQ(qui->GetNumeroArticle(), numero);  // cached
  qui->ViderCache();
  EXPECT_EQ(qui->GetNumeroArticle(), nouveau);
  EXPECT_EQ(qui->GetBase(), rechargee.get());
  EXPECT_EQ(qui->GetLogin().GetEnClair(), u"c.martin");
}

// A deleted user's article number goes to the next user made: his session's
// identity answers for nobody, never for the newcomer (who might be a
// super-administrator).
TEST(QuiUTI, LeNumeroDUnSupprimeRepriParUnAutreNeRepondPlusDeRien) {
  std::unique_ptr<TBaseXiUTI> base = NouvelleBaseXiUTI();
  const uint32_t numero = NouvelUtilisateurUTI(base.get(), u"Rogue", u"rogue");
  // Read before the deletion, while the number still leads to this user.
  const uint32_t ident = base->Utilisateur()->IdentParNumero(numero);
  TRef<TAccesseurEssai> accesseur(Nouveau<TAccesseurEssai>());
  accesseur->Base = base.get();
  TQuiEssai qui(accesseur.Get(), ident);
  // Also fills the cache, so that the deletion below happens behind the identity's back.
  ASSERT_EQ(qui->GetNumeroArticle(), numero);
  base->Utilisateur()->SupprimerArticles({numero});
  const uint32_t autre = NouvelUtilisateurUTI(base.get(), u"Second", u"sa2");
  TypeUtilisateur u = base->Utilisateur()->Get(autre);
  u.FonctionsUtilisateur = TypeFonctionsUtilisateur{TypeFonctionUtilisateur::FU_SuperAdministrateur};
  base->Utilisateur()->Modifier(autre, u);
  ASSERT_EQ(autre, numero) << "the fixture means the number to be given again";
  // ViderCache is not called here, and an article does exist at the remembered number. Checking
  // for its existence would not be enough: the answer must be 0 because the article now belongs to
  // another user.
  EXPECT_EQ(qui->GetNumeroArticle(), 0u);
  EXPECT_TRUE(qui->GetNom(0).empty());
  EXPECT_TRUE(qui->GetLogin().GetEnClair().empty());
  EXPECT_FALSE(qui->EstSuperAdministrateur());
}

} // namespace QuiUTITest
