#include "userbase/tests/BaseUtiEssai.h"

#include "platform/rtl/Chaine.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace UtilisateurTest {

using namespace Quorlin;
using namespace EssaiBaseUti;

class Utilisateurs : public ::testing::Test {
protected:
  std::unique_ptr<TBaseUtiEssai> FBase = NouvelleBaseUti();
  TXiUtilisateur* FTable = FBase->Utilisateurs;
};

TEST_F(Utilisateurs, UnNouvelUtilisateurEstAdministrateurPotentielSynchroniseEtSansDoubleAuthentification) {
  TypeUtilisateur u;
  FTable->InitialiserNouvelArticle(&u);
  EXPECT_EQ(u.FonctionsUtilisateur, (TypeFonctionsUtilisateur{TypeFonctionUtilisateur::FU_UtilisateurBase,
                                                             TypeFonctionUtilisateur::FU_AdminBasePotentiel}));
  EXPECT_TRUE(u.Synchronise);
  EXPECT_EQ(u.GestionDoubleAuthentification.Mode, TypeModeGestionDoubleAuthentification::MGDA_PasEncoreChoisi);
  EXPECT_TRUE(u.SecretAuthentification.Login.GetEnClair().empty());
  EXPECT_NE(u.SecretAuthentification.DateModif_, 0);
}

// Names compare case aside and accents kept, in French whatever the locale
// of the process: the collisions must not depend on LANG.
struct TypeCasNoms {
  const char16_t *Nom1, *Prenom1, *Nom2, *Prenom2;
  bool Collision;
};
const TypeCasNoms CasNoms[] = {
    {u"Dupont", u"Jean", u"DUPONT", u"jean", true},
    {u"Dupont", u"Jérôme", u"Dupont", u"Jerome", false},
    {u"Ilic", u"Ivan", u"ILIC", u"ivan", true},  // dotted and dotless i of Turkish
    {u"Lefèvre", u"Élise", u"LEFÈVRE", u"élise", true},
    {u"Martin", u"Anne", u"Martin", u"Annie", false},
};

TEST_F(Utilisateurs, LesNomsEntrentEnCollisionSansEgardALaCasseMaisAvecLesAccents) {
  int32_t i = 0;
  for (const auto& c : CasNoms) {
    SCOPED_TRACE(U8(String(c.Nom1) + u" " + c.Prenom1 + u" / " + c.Nom2 + u" " + c.Prenom2));
    const String suffixe = IntToStr(i++);
    const uint32_t premier = CreerUtilisateur(FTable, c.Nom1, c.Prenom1, u"login1_" + suffixe);
    EXPECT_EQ(FTable->NumeroParNomPrenom(c.Nom2, c.Prenom2) == premier, c.Collision);
    TypeUtilisateur second = NouvelUtilisateur(FTable, c.Nom2, c.Prenom2, u"login2_" + suffixe);
    if (c.Collision) EXPECT_THROW(FTable->CreerArticle(second), Exception);
    else EXPECT_NE(FTable->CreerArticle(second), 0u);
  }
}

// The test above again in child processes under other locales.
TEST(UtilisateursLocales, LesCollisionsDeNomsSontLesMemesSousToutesLesLocales) {
  char chemin[4096];
  const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
  ASSERT_GT(n, 0);
  chemin[n] = 0;
  for (const char* locale : {"C", "tr_TR.UTF-8"}) {
    SCOPED_TRACE(locale);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (strncmp(*e, "LANG=", 5) && strncmp(*e, "LC_", 3) && strncmp(*e, "LANGUAGE=", 9)) env.emplace_back(*e);
    env.push_back(std::string("LANG=") + locale);
    env.push_back(std::string("LC_ALL=") + locale);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filtre = "--gtest_filter=Utilisateurs.LesNomsEntrentEnCollisionSansEgardALaCasseMaisAvecLesAccents";
    char* argv[] = {chemin, filtre.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, chemin, nullptr, nullptr, argv, envp.data()), 0);
    int statut = 0;
    ASSERT_EQ(waitpid(pid, &statut, 0), pid);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  }
}

TEST_F(Utilisateurs, UnLoginSeRetrouveSansEgardALaCasseEtNeSertQuUneFois) {
  const uint32_t jean = CreerUtilisateur(FTable, u"Dupont", u"Jean", u"jdupont");
  const uint32_t elodie = CreerUtilisateur(FTable, u"Ébrard", u"Élodie", u"élodie.ébrard");
  const struct {
    const char16_t* Login;
    uint32_t Attendu;
  } cas[] = {{u"JDupont", jean}, {u"jdupond", 0}, {u"ÉLODIE.ÉBRARD", elodie}, {u"elodie.ebrard", 0}};
  for (const auto& c : cas) EXPECT_EQ(FTable->NumeroParLogin(TypeLoginOffusque::Create(c.Login)), c.Attendu) << U8(c.Login);
  EXPECT_EQ(FTable->NumeroParEmpreinteLogin(CalculerEmpreinteEmpreinteLogin(u"jdupont")), jean);
  TypeUtilisateur autre = NouvelUtilisateur(FTable, u"Durand", u"Paul", u"JDUPONT");
  EXPECT_THROW(FTable->CreerArticle(autre), Exception);
}

TEST_F(Utilisateurs, LesLecturesDUnUtilisateurAbsentSontVidesEtSeulGetLeve) {
  EXPECT_TRUE(FTable->GetLogin(42).GetEnClair().empty());
  EXPECT_TRUE(FTable->GetEmail(42).empty());
  EXPECT_TRUE(FTable->GetLibelleUtilisateur(42, FormatNomCiviliteNomPrenom).empty());
  EXPECT_TRUE(FTable->GetFonctionsUtilisateur(42).EstVide());
  EXPECT_FALSE(FTable->ConnexionInterditeParNumero(42));
  EXPECT_FALSE(FTable->EstAdminBasePotentiel(42));
  EXPECT_THROW(FTable->Get(42), EExceptionArticleInexistant);
}

TEST_F(Utilisateurs, LeLibelleEstLeNomFormateOuALeDefautLeLoginEnClair) {
  TypeUtilisateur anne = NouvelUtilisateur(FTable, u"Martin", u"Anne", u"amartin");
  anne.Civilite = u"Mme";
  anne.Email = FTable->ChiffrerSensible(u"anne.martin@exemple.fr");
  const uint32_t a = FTable->CreerArticle(anne);
  const uint32_t sansNom = CreerUtilisateur(FTable, u"", u"", u"Service.Scolarite");
  EXPECT_EQ(FTable->GetLibelleUtilisateur(a, FormatNomCiviliteNomPrenom), u"Mme Martin Anne");
  EXPECT_EQ(FTable->GetLibelleUtilisateur(sansNom, FormatNomCiviliteNomPrenom), u"Service.Scolarite");
  EXPECT_EQ(FTable->GetEmail(a), u"anne.martin@exemple.fr");
}

TEST_F(Utilisateurs, LUtilisateurInitialEstProtegeMemeDansUneTransactionEtOublieApresVider) {
  const uint32_t initial = CreerUtilisateur(FTable, u"Admin", u"", u"admin");
  const uint32_t autre = CreerUtilisateur(FTable, u"Durand", u"Paul", u"pdurand");
  FTable->DefinirUtilisateurInitial(initial);
  EXPECT_TRUE(FTable->EstLoginProtege(initial));
  EXPECT_FALSE(FTable->PeutModifier(initial));
  EXPECT_FALSE(FTable->PeutSupprimer(initial));
  EXPECT_TRUE(FTable->PeutSupprimer(autre));

  // A level materialised by a change, then rolled back after Vider: the
  // table's copy for the level keeps the initial user.
  auto t = FTable->DebuterTransaction();
  FTable->SupprimerArticle(autre);
  EXPECT_FALSE(FTable->PeutSupprimer(initial));
  FTable->Vider();
  EXPECT_FALSE(FTable->EstUtilisateurInitial(initial));
  t.Annuler();
  EXPECT_TRUE(FTable->EstUtilisateurInitial(initial));
  EXPECT_FALSE(FTable->PeutSupprimer(initial));
  EXPECT_TRUE(FTable->ArticleExiste(autre));

  FTable->Vider();
  EXPECT_FALSE(FTable->EstUtilisateurInitial(initial));
  EXPECT_EQ(FTable->GetNumeroUtilisateurInitial(), 0u);
  const uint32_t recree = CreerUtilisateur(FTable, u"Admin", u"", u"admin");
  EXPECT_TRUE(FTable->PeutSupprimer(recree));
}

// Super-administrators: (functions, login forbidden, password) per user.
TEST_F(Utilisateurs, LesSuperAdministrateursActifsOntUnMotDePasseEtLeDroitDeSeConnecter) {
  const TypeFonctionsUtilisateur super{TypeFonctionUtilisateur::FU_SuperAdministrateur};
  auto creer = [&](const String& ANom, bool AAvecMotDePasse, bool AInterdit, TypeFonctionsUtilisateur AFonctions) {
    TypeUtilisateur u = NouvelUtilisateur(FTable, ANom, u"", ANom);
    u.FonctionsUtilisateur = AFonctions;
    if (AAvecMotDePasse) u.SecretAuthentification.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(u"Secret1"));
    TXiUtilisateur::SetConnexionInterdite(u, AInterdit);
    return FTable->CreerArticle(u);
  };
  creer(u"simple", true, false, {TypeFonctionUtilisateur::FU_UtilisateurBase});
  const uint32_t sansMotDePasse = creer(u"vide", false, false, super);
  EXPECT_EQ(FTable->NbSuperAdministrateursActifs(0), 0);
  EXPECT_FALSE(FTable->ExisteSuperAdministrateurActif(false));
  EXPECT_EQ(FTable->NumerosSuperAdministrateurs(), std::vector<uint32_t>{sansMotDePasse});

  const uint32_t interdit = creer(u"interdit", true, true, super);
  EXPECT_TRUE(FTable->ExisteSuperAdministrateurActif(false));
  EXPECT_FALSE(FTable->ExisteSuperAdministrateurActif(true));
  EXPECT_EQ(FTable->NbSuperAdministrateursActifs(0), 0);
  EXPECT_EQ(FTable->PremierSuperAdministrateurAvecMotDePasse(), interdit);

  const uint32_t actif = creer(u"actif", true, false, super);
  EXPECT_EQ(FTable->NumerosSuperAdministrateursActifs(), std::vector<uint32_t>{actif});
  EXPECT_EQ(FTable->NbSuperAdministrateursActifs(0), 1);
  EXPECT_EQ(FTable->NbSuperAdministrateursActifs(actif), 0);
  EXPECT_EQ(FTable->NbSuperAdministrateursActifs(interdit), 1);
  EXPECT_TRUE(FTable->ExisteSuperAdministrateurActif(true));
  EXPECT_EQ(FTable->PremierNumeroParFonction(TypeFonctionUtilisateur::FU_SuperAdministrateur), sansMotDePasse);
}

TEST_F(Utilisateurs, UnLieuReferenceNePeutEtreSupprimeNiUnLieuAbsentReference) {
  TypeVilleBU ville;
  ville.Nom = u"Lyon";
  const uint32_t lyon = FBase->Villes->CreerArticle(ville);
  TypeUtilisateur u = NouvelUtilisateur(FTable, u"Roux", u"Émilie", u"eroux");
  u.NumeroVille = lyon;
  const uint32_t emilie = FTable->CreerArticle(u);
  EXPECT_EQ(FTable->NumerosParVille(lyon), std::vector<uint32_t>{emilie});
  EXPECT_THROW(FBase->Villes->SupprimerArticles({lyon}), EExceptionReferencementArticleSurSuppression);

  TypeUtilisateur perdu = NouvelUtilisateur(FTable, u"Perdu", u"Paul", u"pperdu");
  perdu.NumeroRegion = 77;
  EXPECT_THROW(FTable->CreerArticle(perdu), EExceptionReferencementInvalide);
}

// --- PIN -----------------------------------------------------------------------------------------

class CodePIN : public Utilisateurs {
protected:
  TRef<IFournisseurChiffreurs> FFournisseur = FBase->GetFournisseurChiffreurs();
  TypeChaineChiffreeSensible Pin(const String& AClair) { return FBase->ChiffrerSensible(AClair); }
  String Clair(const TypeChaineChiffreeSensible& A) { return FBase->DechiffrerSensible(A); }
};

TEST_F(CodePIN, UnCodeDeMoinsDeQuatreCaracteresNeChangeRien) {
  TypeGestionDoubleAuthentification d;
  d.Initialiser();
  d.AffecterCodePIN(Pin(u"123"), FFournisseur.Get(), false);
  EXPECT_EQ(d.Mode, TypeModeGestionDoubleAuthentification::MGDA_PasEncoreChoisi);
  EXPECT_TRUE(d.Alea_.IsEmpty());
  EXPECT_TRUE(d.EmpreinteCodePIN.IsEmpty());
  EXPECT_FALSE(d.VerifierCodePIN(Pin(u"123"), FFournisseur.Get()));
}

TEST_F(CodePIN, UnCodeAffecteSeVerifieEtDeuxAffectationsOntDesAleasDifferents) {
  TypeGestionDoubleAuthentification d;
  d.Initialiser();
  d.AffecterCodePIN(Pin(u"4821"), FFournisseur.Get(), false);
  EXPECT_EQ(d.Mode, TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN);
  EXPECT_FALSE(d.Temporaire_);
  EXPECT_TRUE(d.VerifierCodePIN(Pin(u"4821"), FFournisseur.Get()));
  for (const char16_t* autre : {u"4822", u"482", u"48210", u""})
    EXPECT_FALSE(d.VerifierCodePIN(Pin(autre), FFournisseur.Get())) << U8(autre);

  // The salt: 20 characters of the four classes; the fingerprint the one
  // peers check.
  const String alea = Clair(d.Alea_);
  EXPECT_EQ(alea.size(), 20u);
  EXPECT_EQ(alea.find_first_not_of(u"23456789abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ"), String::npos);
  EXPECT_EQ(Clair(d.EmpreinteCodePIN), CalculerEmpreinteCodePIN(alea, u"4821"));

  TypeGestionDoubleAuthentification e = d;
  e.AffecterCodePIN(Pin(u"4821"), FFournisseur.Get(), false);
  EXPECT_NE(Clair(e.Alea_), alea);
  EXPECT_NE(Clair(e.EmpreinteCodePIN), Clair(d.EmpreinteCodePIN));
  EXPECT_TRUE(e.VerifierCodePIN(Pin(u"4821"), FFournisseur.Get()));

  e.EffacerCodePIN();
  EXPECT_FALSE(e.VerifierCodePIN(Pin(u"4821"), FFournisseur.Get()));
  EXPECT_EQ(e.Mode, TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN);
}

TEST_F(CodePIN, UneReinitialisationDonneUnCodeTemporaireDeSixChiffres) {
  TypeGestionDoubleAuthentification d;
  d.Initialiser();
  const String pin = d.ReInitialiserCodePIN(FFournisseur.Get()).GetEnClair();
  EXPECT_EQ(pin.size(), 6u);
  EXPECT_EQ(pin.find_first_not_of(u"23456789"), String::npos);
  EXPECT_TRUE(d.Temporaire_);
  EXPECT_EQ(d.Mode, TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN);
  EXPECT_TRUE(d.VerifierCodePIN(Pin(pin), FFournisseur.Get()));
}

TEST_F(CodePIN, LesFormesStockeesRedonnentLEtat) {
  TypeGestionDoubleAuthentification d;
  d.Initialiser();
  d.AffecterCodePIN(Pin(u"7391"), FFournisseur.Get(), true);
  d.DateModif_ = 46000.5;
  const TypeNetGestionDoubleAuthentification net = d.Depuis();
  const auto relu = TypeGestionDoubleAuthentification::Deserialiser(net, FBase->GetChiffreur().Get(), true);
  EXPECT_TRUE(relu.VerifierCodePIN(Pin(u"7391"), FFournisseur.Get()));
  EXPECT_TRUE(relu.Temporaire_);
  EXPECT_EQ(relu.DateModif_, 46000.5);

  // The older form kept its texts under the normal cipher.
  TypeNetGestionDoubleAuthentificationAvantPINTemporaire ancien;
  ancien.Mode = net.Mode;
  ancien.Alea.FValeurChiffree = FBase->Chiffrer(Clair(d.Alea_)).FValeurChiffree;
  ancien.EmpreinteCodePIN.FValeurChiffree = FBase->Chiffrer(Clair(d.EmpreinteCodePIN)).FValeurChiffree;
  const auto reluAncien = TypeGestionDoubleAuthentification::Deserialiser(ancien, FBase->GetChiffreur().Get());
  EXPECT_FALSE(reluAncien.Temporaire_);
  EXPECT_EQ(reluAncien.Mode, TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN);
  EXPECT_TRUE(reluAncien.VerifierCodePIN(Pin(u"7391"), FFournisseur.Get()));
}

} // namespace UtilisateurTest
