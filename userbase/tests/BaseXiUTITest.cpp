/*
 * Checks the user base through its tables: which ones it has and in what order, the passwords it
 * generates, and the uniqueness and reference rules met when records are created or deleted. Tests
 * of the base start from a fresh one, insert records and compare numbers, lists and exceptions,
 * with encrypted fields going through the base's own Chiffrer. The notification tests share a
 * fixture that supplies a base with two users. Two tests at the end need no base: key translation
 * per table name, and the conversion of a 32-byte block.
 */
#include "userbase/tests/BaseXiUTIEssai.h"

#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TranslateurCle.h"

using namespace EssaiBaseXiUTI;

namespace {

TEST(BaseXiUTI, VingtDeuxTablesDansLOrdreEtRegistreParGenre) {
  auto base = NouvelleBaseXiUTI();
  // Thirteen names in alphabetical order, then TXiUtilisateur, then eight more in alphabetical
  // order. A table added to the base has to be entered here at its own position, and the count
  // below raised.
  const std::vector<std::u16string_view> attendues = {
      u"TXiCompteExpediteur", u"TXiFamilleBU", u"TXiGroupeUtilisateurs", u"TXiModeleServeurDonnees",
      u"TXiNotificationApplicative", u"TXiPaysBU", u"TXiPolitiqueSecurite", u"TXiRegionBU", u"TXiServeurDonnees",
      u"TXiServeurSecondaire", u"TXiSousFamilleBU", u"TXiUtilisateurServeurDonnees", u"TXiVilleBU",
      u"TXiUtilisateur", u"TXiAffectationUtilisateur", u"TXiCibleNotificationApplicative",
      u"TXiContexteNotificationApplicative", u"TXiIdSourceIdentifiant", u"TXiInformationsExpediteur",
      u"TXiModeleAffectationUtilisateur", u"TXiRelationFamilleBU", u"TXiSourceConnexionConnue"};
  // An ASSERT, because the loop indexes the expected names by table number: with a 23rd table it
  // would read past the end of the list.
  ASSERT_EQ(base->NbTables(), 22);
  for (int32_t i = 0; i < base->NbTables(); ++i)
    EXPECT_EQ(base->Table(i)->ClassName(), attendues[i]) << i;

  // Gives the tables registered for an enumeration type. Their order is part of what is checked,
  // and each size is asserted before the elements are read. The user table is registered under all
  // three types looked at here.
  auto tables = [&](const TInfoType& AType) { return base->AssocGenres()->Tables(&AType); };
  const auto genresUtilisateur = tables(InfoType<TypeGenreUtilisateur>());
  ASSERT_EQ(genresUtilisateur.size(), 2u);
  EXPECT_EQ(genresUtilisateur[0], base->Utilisateur());
  EXPECT_EQ(genresUtilisateur[1], base->UtilisateurServeurDonnees());
  const auto genresFamille = tables(InfoType<TypeGenreFamilleBU>());
  ASSERT_EQ(genresFamille.size(), 2u);
  EXPECT_EQ(genresFamille[0], base->Utilisateur());
  EXPECT_EQ(genresFamille[1], base->GroupeUtilisateurs());
  const auto genresContexte = tables(InfoType<TypeGenreContexteNotifApp>());
  ASSERT_EQ(genresContexte.size(), 1u);
  EXPECT_EQ(genresContexte[0], base->Utilisateur());
  EXPECT_EQ(base->OptionsBaseUTI(), 2);
  // Numbers of 0 give an empty name, not an exception.
  EXPECT_EQ(base->RequetesVisuUtilisateur()->GetNomFormate(0, 0), u"");
}

TEST(BaseXiUTI, MotDePasseGenereSelonLaPolitique) {
  // Without a base: 8 characters.
  const String sansBase =
      TBaseXiUTI::GenererMotDePasseSelonPolitique(nullptr, TypeGenreIndividuAuthentifiable::GIAU_Eleve).GetEnClair();
  EXPECT_EQ(sansBase.size(), 8u);

  auto base = NouvelleBaseXiUTI();
  // A base that holds no policy for the kind is an error; the fallback of 8 characters is only for
  // a null base.
  EXPECT_THROW(TBaseXiUTI::GenererMotDePasseSelonPolitique(base.get(), TypeGenreIndividuAuthentifiable::GIAU_Eleve),
               EExceptionArticleInexistant);
  TypePolitiqueSecurite p;
  p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Eleve;
  // The minimum is also the length generated: 14 here gives exactly 14 characters, not 14 or more.
  p.TailleMinMotDePasse = 14;
  p.OptionsGenerationMotDePasse = {TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre};
  base->PolitiqueSecurite()->CreerArticle(p);
  const String avecPolitique =
      TBaseXiUTI::GenererMotDePasseSelonPolitique(base.get(), TypeGenreIndividuAuthentifiable::GIAU_Eleve)
          .GetEnClair();
  EXPECT_EQ(avecPolitique.size(), 14u);
  // The password is random, so only its length and the presence of one digit can be checked, not
  // its text.
  EXPECT_TRUE(std::any_of(avecPolitique.begin(), avecPolitique.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }));
}

TEST(BaseXiUTI, SourcesDeConnexionUniquesParUtilisateurGenreEtIdentifiant) {
  auto base = NouvelleBaseXiUTI();
  const uint32_t u1 = NouvelUtilisateurUTI(base.get(), u"Martin", u"amartin");
  auto* sources = base->SourceConnexionConnue();
  // Creates a source for u1 with its texts encrypted. The typed label is left empty throughout, so
  // the system label alone tells two sources of one kind apart by label.
  auto creer = [&](TypeGenreSourceConnexion AGenre, const String& AId, const String& ALibelle) {
    TypeSourceConnexionConnue s;
    s.NumeroUtilisateur = u1;
    s.Genre = AGenre;
    s.IdentifiantSysteme = base->Chiffrer(AId);
    s.LibelleSysteme = base->Chiffrer(ALibelle);
    s.LibelleSaisi = base->Chiffrer(u"");
    return sources->CreerArticle(s);
  };
  const uint32_t s1 = creer(TypeGenreSourceConnexion::GSC_Navigateur, u"ID-1", u"Firefox");
  // Same genre and identifier (another salt, the case aside): refused.
  EXPECT_THROW(creer(TypeGenreSourceConnexion::GSC_Navigateur, u"id-1", u"Autre"), Exception);
  // Same genre and labels under another identifier: refused as well.
  EXPECT_THROW(creer(TypeGenreSourceConnexion::GSC_Navigateur, u"ID-2", u"Firefox"), Exception);
  // ID-1 again, yet accepted: the kind is part of the key, so a browser and a mobile application
  // may share an identifier.
  const uint32_t s2 = creer(TypeGenreSourceConnexion::GSC_ApplicationMobile, u"ID-1", u"Mobile");
  EXPECT_NE(s2, 0u);
  // Four attempts, two records: the refused ones left nothing behind.
  EXPECT_EQ(sources->NbArticles(), 2);
  // The searched value is encrypted anew, with another salt than the stored one, so the lookup has
  // to match on content and not on the encrypted bytes.
  EXPECT_EQ(sources->NumeroParIdentifiantSysteme(u1, TypeGenreSourceConnexion::GSC_Navigateur, base->Chiffrer(u"ID-1")),
            s1);
  EXPECT_EQ(sources->NumeroParLibelles(u1, TypeGenreSourceConnexion::GSC_ApplicationMobile,
                                       base->Chiffrer(u"Mobile"), base->Chiffrer(u"")),
            s2);
  // The second source comes first: the list isn't in creation order, and callers can't rely on it
  // being so.
  EXPECT_EQ(sources->NumerosParUtilisateur(u1), (std::vector<uint32_t>{s2, s1}));
  // A user with known sources is not deleted under them.
  EXPECT_THROW(base->Utilisateur()->SupprimerArticles({u1}), EExceptionReferencementArticleSurSuppression);
}

TEST(BaseXiUTI, PolitiquesUneParGenre) {
  auto base = NouvelleBaseXiUTI();
  auto* politiques = base->PolitiqueSecurite();
  TypePolitiqueSecurite p;
  p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Professeur;
  p.TailleMinMotDePasse = 10;
  const uint32_t n = politiques->CreerArticle(p);
  // Only the size differs from the stored policy. The kind alone makes the duplicate, and the
  // refusal must leave the first policy's 10 in place.
  p.TailleMinMotDePasse = 20;
  EXPECT_THROW(politiques->CreerArticle(p), Exception);
  EXPECT_EQ(politiques->NbArticles(), 1);
  EXPECT_EQ(politiques->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Professeur).TailleMinMotDePasse, 10);
  EXPECT_EQ(politiques->NumeroPolitique(TypeGenreIndividuAuthentifiable::GIAU_Professeur), n);
  EXPECT_TRUE(politiques->ExistePolitique(TypeGenreIndividuAuthentifiable::GIAU_Professeur));
  // For a kind without a policy the three accessors answer differently: 0, false and an exception.
  // Test with one of the first two before calling GetPolitique.
  EXPECT_EQ(politiques->NumeroPolitique(TypeGenreIndividuAuthentifiable::GIAU_Personnel), 0u);
  EXPECT_FALSE(politiques->ExistePolitique(TypeGenreIndividuAuthentifiable::GIAU_Personnel));
  EXPECT_THROW(politiques->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Personnel), EExceptionArticleInexistant);
}

class NotificationsUTI : public ::testing::Test {
protected:
  // Title and message are encrypted before they are stored; the text is the same for each
  // notification, so tests tell them apart by number, kind or title.
  uint32_t Notification(TypeGenreNotificationApplicative AGenre, const String& ATitre) {
    TypeNotificationApplicativeCP n;
    Base->NotificationApplicative()->InitialiserNouvelArticle(&n);
    n.GenreNotifApp = AGenre;
    n.Titre = Base->Chiffrer(ATitre);
    n.Message = Base->Chiffrer(u"texte");
    return Base->NotificationApplicative()->CreerArticle(n);
  }
  // Links a notification to a user it is meant for. Neither number is checked here, so that tests
  // can pass wrong ones and see the table refuse them.
  uint32_t Cible(uint32_t ANotification, uint32_t AUtilisateur) {
    TypeCibleNotificationApplicative c;
    Base->CibleNotificationApplicative()->InitialiserNouvelArticle(&c);
    c.NumeroNotificationApplicative = ANotification;
    c.NumeroUtilisateur = AUtilisateur;
    return Base->CibleNotificationApplicative()->CreerArticle(c);
  }
  uint32_t Contexte(uint32_t ANotification, uint32_t AUtilisateur) {
    TypeContexteNotificationApplicative c;
    Base->ContexteNotificationApplicative()->InitialiserNouvelArticle(&c);
    c.NumeroNotificationApplicative = ANotification;
    // The context number is a user's number here; the remaining fields that aren't set stay as the
    // table initialised them.
    c.NumeroContexte = AUtilisateur;
    c.Info = {1, 2};
    return Base->ContexteNotificationApplicative()->CreerArticle(c);
  }

  // Declared before U1 and U2 on purpose: members are initialised in declaration order, and both
  // users are created in this base.
  std::unique_ptr<TBaseXiUTI> Base = NouvelleBaseXiUTI();
  uint32_t U1 = NouvelUtilisateurUTI(Base.get(), u"Martin", u"amartin");
  uint32_t U2 = NouvelUtilisateurUTI(Base.get(), u"Roux", u"eroux");
};

TEST_F(NotificationsUTI, CiblesUniquesEtSuppressionApresLesCibles) {
  const uint32_t n = Notification(TypeGenreNotificationApplicative::GNotifApp_Devoir, u"Devoir");
  const uint32_t c1 = Cible(n, U1);
  const uint32_t c2 = Cible(n, U2);
  // The same user twice for one notification is refused, while U2 on the same notification was
  // accepted.
  EXPECT_THROW(Cible(n, U1), Exception);
  auto* cibles = Base->CibleNotificationApplicative();
  EXPECT_EQ(cibles->NbArticles(), 2);
  // Both lists follow the creation order, one giving the target records and the other the users
  // they point to.
  EXPECT_EQ(cibles->NumerosCibles(n), (std::vector<uint32_t>{c1, c2}));
  EXPECT_EQ(cibles->UtilisateursCibles(n), (std::vector<uint32_t>{U1, U2}));
  EXPECT_EQ(cibles->NumerosCiblesUtilisateur(U2), (std::vector<uint32_t>{c2}));
  // Targets go first, then the notification.
  auto* notifications = Base->NotificationApplicative();
  EXPECT_THROW(notifications->SupprimerArticles({n}), EExceptionReferencementArticleSurSuppression);
  cibles->SupprimerArticles({c1, c2});
  notifications->SupprimerArticles({n});
  EXPECT_EQ(notifications->NbArticles(), 0);
  // A target needs a notification and a user.
  EXPECT_THROW(Cible(0, U1), EExceptionReferencementInvalide);
  // U1 still exists, so what is refused is n, the notification deleted just above. The call with 0
  // covers a number never set, this one a number that was once valid.
  EXPECT_THROW(Cible(n, U1), EExceptionReferencementInvalide);
}

TEST_F(NotificationsUTI, ContextesSurUnUtilisateurExistant) {
  const uint32_t n1 = Notification(TypeGenreNotificationApplicative::GNotifApp_Securite, u"Alerte");
  const uint32_t n2 = Notification(TypeGenreNotificationApplicative::GNotifApp_Securite, u"Alerte");
  // Same kind and title: both kept.
  EXPECT_NE(n1, n2);
  EXPECT_EQ(Base->NotificationApplicative()->NbArticles(), 2);
  // Only U1 and U2 exist in this base, so 0 and 999 both fail to name a user.
  EXPECT_THROW(Contexte(n1, 0), EExceptionReferencementInvalide);
  EXPECT_THROW(Contexte(n1, 999), EExceptionReferencementInvalide);
  auto* contextes = Base->ContexteNotificationApplicative();
  // A user without contexts gives an empty list, not an exception.
  EXPECT_TRUE(contextes->NotificationsDuContexteUtilisateur(U1).empty());
  // Unlike targets, contexts may repeat: k1 and k2 join the same notification and user, and both
  // are kept.
  const uint32_t k1 = Contexte(n1, U1);
  const uint32_t k2 = Contexte(n1, U1);
  const uint32_t k3 = Contexte(n2, U1);
  EXPECT_EQ(contextes->NumerosContextes(n1), (std::vector<uint32_t>{k1, k2}));
  EXPECT_EQ(contextes->NumerosContextesUtilisateur(U1), (std::vector<uint32_t>{k1, k2, k3}));
  // One entry per context, not per notification: n1 is listed twice, for k1 and k2. A caller who
  // wants distinct notifications has to remove the repeats.
  EXPECT_EQ(contextes->NotificationsDuContexteUtilisateur(U1), (std::vector<uint32_t>{n1, n1, n2}));
  // Three contexts still refer to U1, so the user can't be deleted before them.
  EXPECT_THROW(Base->Utilisateur()->SupprimerArticles({U1}), EExceptionReferencementArticleSurSuppression);
}

TEST(BaseXiUTI, ExpediteursParDefautEtReferences) {
  auto base = NouvelleBaseXiUTI();
  const uint32_t serveur1 = NouveauServeurUTI(base.get(), u"{S1}", u"S1");
  const uint32_t serveur2 = NouveauServeurUTI(base.get(), u"{S2}", u"S2");
  const uint32_t u1 = NouvelUtilisateurUTI(base.get(), u"Martin", u"amartin");
  auto* comptes = base->CompteExpediteur();
  TypeCompteExpediteur compte;
  comptes->InitialiserNouvelArticle(&compte);
  compte.Adresse = base->Chiffrer(u"ecole@example.org");
  const uint32_t c1 = comptes->CreerArticle(compte);
  // Only the case of the address changes, and it still counts as the same account.
  compte.Adresse = base->Chiffrer(u"ECOLE@example.org");
  EXPECT_THROW(comptes->CreerArticle(compte), Exception);
  EXPECT_EQ(comptes->NumeroParAdresse(base->Chiffrer(u"ecole@example.org")), c1);
  // An unknown address gives 0 rather than an exception.
  EXPECT_EQ(comptes->NumeroParAdresse(base->Chiffrer(u"autre@example.org")), 0u);

  auto* infos = base->InformationsExpediteur();
  TypeInformationsExpediteur info;
  infos->InitialiserNouvelArticle(&info);
  // What the initialisation sets: two options start on, the other two off. A record built without
  // it has no such guarantee.
  EXPECT_TRUE(info.TousEnCopieCachee);
  EXPECT_TRUE(info.EnvoyerSurLeServeur);
  EXPECT_FALSE(info.Utilise);
  EXPECT_FALSE(info.AUneQuestionSecrete);
  info.NumeroCompteExpediteur = c1;
  info.NumeroServeurDonnees = serveur1;
  // No user: accepted.
  const uint32_t i0 = infos->CreerArticle(info);
  // The same record is reused with one field changed at a time: account and server 1 alone, then
  // with u1, then with server 2. The fourth creation repeats the third unchanged and is the
  // duplicate.
  info.NumeroUtilisateur = u1;
  const uint32_t i1 = infos->CreerArticle(info);
  info.NumeroServeurDonnees = serveur2;
  const uint32_t i2 = infos->CreerArticle(info);
  EXPECT_THROW(infos->CreerArticle(info), Exception);
  EXPECT_EQ(infos->NumeroInformations(c1, u1, TypeGenreUtilisateur::GU_BaseUti, serveur2), i2);
  EXPECT_EQ(infos->NumerosParUtilisateur(u1, TypeGenreUtilisateur::GU_BaseUti), (std::vector<uint32_t>{i1, i2}));
  // The record without a user counts too, hence three here against two in the list by user.
  EXPECT_EQ(infos->NumerosParCompte(c1).size(), 3u);
  EXPECT_EQ(infos->NumerosParServeurDonnees(serveur1), (std::vector<uint32_t>{i0, i1}));
  // A user of a data server is looked for among the data server's users.
  info.GenreUtilisateur = TypeGenreUtilisateur::GU_ServeurDonnees;
  // The number u1 is valid among the base's own users, but no data server user was ever created,
  // so the changed kind alone makes the reference invalid.
  EXPECT_THROW(infos->CreerArticle(info), EExceptionReferencementInvalide);
  // A missing user was accepted earlier, so with user and kind put back to acceptable values the
  // missing account is the only cause of refusal.
  info.NumeroCompteExpediteur = 0;
  info.GenreUtilisateur = TypeGenreUtilisateur::GU_BaseUti;
  info.NumeroUtilisateur = 0;
  EXPECT_THROW(infos->CreerArticle(info), EExceptionReferencementInvalide);
  // All three stored records point to c1 and hold it in place.
  EXPECT_THROW(comptes->SupprimerArticles({c1}), EExceptionReferencementArticleSurSuppression);
}

TEST(TranslateurCle, TraductionsParNomDeTable) {
  TRef<TTranslateurCle> t(Nouveau<TTranslateurCle>());
  // An arbitrary starting value, which shows that a failed translation leaves the output as it
  // was.
  uint32_t sortie = 77;
  EXPECT_FALSE(t->Traduire(u"TXiUtilisateur", 5, sortie));
  EXPECT_EQ(sortie, 77u);
  // Key 5 is entered for two tables with different results, 12 and 40: the table is part of the
  // lookup. One entry is made by name and the other by class, and each is later read the other
  // way.
  t->Ajouter(u"TXiUtilisateur", 5, 12);
  t->AjouterPourClasse(TXiGroupeUtilisateurs::Classe(), 5, 40);
  // This call translates in place: the variable holds the old key before and the new one after,
  // hence the reset to 5 before the next call.
  uint32_t cle = 5;
  EXPECT_TRUE(t->TraduireCleClasse(TXiUtilisateur::Classe(), cle));
  EXPECT_EQ(cle, 12u);
  cle = 5;
  EXPECT_TRUE(t->TraduireCleClasse(TXiGroupeUtilisateurs::Classe(), cle));
  EXPECT_EQ(cle, 40u);
  // No entry for 6: false comes back and the key keeps its value, so the result must be checked
  // before the key is taken as translated.
  cle = 6;
  EXPECT_FALSE(t->TraduireCle(u"TXiUtilisateur", cle));
  EXPECT_EQ(cle, 6u);
  // A translation to 0 removes it; the other map keeps its own.
  t->Ajouter(u"TXiUtilisateur", 5, 0);
  EXPECT_FALSE(t->Traduire(u"TXiUtilisateur", 5, sortie));
  EXPECT_TRUE(t->Traduire(u"TXiGroupeUtilisateurs", 5, sortie));
  EXPECT_EQ(sortie, 40u);
}

TEST(Bloc32, OctetsEtCopie) {
  TypeBloc32 bloc{};
  // Bit n sits in byte n / 8 at weight 2 to the power n % 8, lowest first: bit 0 gives 0x01 in
  // byte 0, bit 9 gives 0x02 in byte 1, and bit 255, the last, gives 0x80 in byte 31.
  for (int bit : {0, 9, 255}) bloc[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
  const TBytes octets = OctetsDepuisBloc32(bloc);
  ASSERT_EQ(octets.size(), 32u);
  EXPECT_EQ(octets[0], 0x01);
  EXPECT_EQ(octets[1], 0x02);
  EXPECT_EQ(octets[31], 0x80);
  TypeBloc32 copie{};
  // There and back: the bytes rebuilt into a block must equal the one they came from.
  CopierBloc32(Bloc32DepuisOctets(octets), copie);
  EXPECT_EQ(copie, bloc);
}

} // namespace
