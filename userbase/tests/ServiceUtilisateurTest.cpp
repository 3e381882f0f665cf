// The user service: its refusals word for word with nothing written, the
// super-administrator rules (one active super administrator always kept,
// the role and its holders managed by super administrators only), the
// delegated identifiers that are never replaced nor shared, passwords
// checked against the policy, and the deletion that takes everything
// hanging on a user or nothing at all.
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/tests/ServiceUtilisateurEssai.h"

using namespace EssaiServicesUTI;

namespace {

using S = TypeSrcIdentifiant;
using OT = TypeOptionOperationTableau;

TypeLoginOffusque Login(const String& AClair) { return TypeLoginOffusque::Create(AClair); }
TypeMotDePasseOffusque MdP(const String& AClair) { return TypeMotDePasseOffusque::Create(AClair); }

// The base struct is built first, then the members in declaration order, so the service and the
// four articles exist when a test body starts. No member opens an administrative session: each
// test chooses one with Session or SessionApplication, and the service judges its calls by the
// session that is current at that moment.
class ServiceUtilisateurs : public ::testing::Test, protected TUtilisateursServis {
protected:
  TRef<IServiceUtilisateur> Service = B.Service<IServiceUtilisateur>();
  // Super holds the super-administrator role, Admin is only a potential administrator and U1 is a
  // plain user. Super is the only active super administrator at the start, which the tests on the
  // last holder depend on.
  uint32_t Super = NouveauSuperAdministrateur(u"Super");
  uint32_t Admin = NouvelAdministrateur(u"Admin");
  uint32_t U1 = NouvelUtilisateur(u"Un");
  uint32_t Serveur = NouveauServeurUTI(B.Base(), u"{SRV-UTI}", u"Annee");

  // Creates the group directly in its table, without the user service. The authorisation matters:
  // a member of a group that is not an administration group cannot become super administrator.
  uint32_t NouveauGroupe(const String& ANom, TypeGenreAutorisation AAutorisation) {
    TypeGroupeUtilisateurs g;
    B.Base()->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisation;
    return B.Base()->GroupeUtilisateurs()->CreerArticle(g);
  }
  // Ties the user to the group for the one server of the fixture. Serveur must therefore be
  // created before the first call, which the member order guarantees.
  void Affecter(uint32_t AUtilisateur, uint32_t AGroupe) {
    TypeAffectationUtilisateur a;
    B.Base()->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    a.NumeroServeurDonnees = Serveur;
    a.NumeroUtilisateur = AUtilisateur;
    a.NumeroGroupeUtilisateurs = AGroupe;
    B.Base()->AffectationUtilisateur()->CreerArticle(a);
  }
  // Writes the identifier straight into the table, past the checks of the service that refuse a
  // replaced or shared value. This is how a test sets up the stored value that the service must
  // then protect.
  void Identifiant(uint32_t AUtilisateur, S ASource, const String& AValeur) {
    TypeIdSourceIdentifiant id;
    B.Base()->IdSourceIdentifiant()->InitialiserNouvelArticle(&id);
    id.NumeroUtilisateur = AUtilisateur;
    id.SourceIdentifiant = ASource;
    id.Identifiant = Login(AValeur);
    B.Base()->IdSourceIdentifiant()->CreerArticle(id);
  }
  // Returns "-" when the user has no article for that source. This keeps a missing identifier
  // apart from one stored with an empty text, so a test can require that clearing removes the
  // article.
  String IdentifiantDe(uint32_t AUtilisateur, S ASource) {
    const uint32_t n = B.Base()->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(AUtilisateur, ASource);
    return n ? B.Base()->IdSourceIdentifiant()->Get(n).Identifiant.GetEnClair() : String(u"-");
  }
  // The application's own session, holding every right.
  void SessionApplication() { AjouterDroitsSauf(B.SessionApplicative().Get(), {}); }
  bool EstSuper(uint32_t AUtilisateur) { return Fonctions(AUtilisateur).Contient(FU::FU_SuperAdministrateur); }
};

// Each refusal, word for word, leaves the base as it was.
TEST_F(ServiceUtilisateurs, ChaqueRefusDitPourquoiEtNEcritRien) {
  // This user holds the historical function, which only one user may have. His presence is what
  // makes the second creation with FU_SPRHistorique fail, and his own functions may not be
  // changed.
  const uint32_t historique = NouvelUtilisateur(u"Historique", {FU::FU_SPRHistorique});
  const uint32_t initial = NouvelUtilisateur(u"Initial");
  // Marks the user whose login is fixed. The "login fixe" case is run by a super administrator, so
  // its refusal comes from this mark and not from a lack of rights.
  Utilisateurs->DefinirUtilisateurInitial(initial);
  // Puts U1 in a group with modification rights, which blocks his promotion to super administrator
  // even when a super administrator asks for it. Admin goes into an administration group on the
  // next line, and the service then refuses to take the potential administrator function from him.
  Affecter(U1, NouveauGroupe(u"Modification", TypeGenreAutorisation::GA_Modif));
  Affecter(Admin, NouveauGroupe(u"Direction", TypeGenreAutorisation::GA_Admin));
  // U1 and Admin each receive a value for the three delegated sources, while the historical user
  // receives none. A new value for U1 thus meets the "already filled in" refusal, and Admin's
  // value given to the historical user meets the "already assigned to another" refusal.
  Identifiant(U1, S::SI_Cas, u"un-cas");
  Identifiant(U1, S::SI_WsFed, u"un-adfs");
  Identifiant(U1, S::SI_Saml, u"un-saml");
  Identifiant(Admin, S::SI_Cas, u"admin-cas");
  Identifiant(Admin, S::SI_WsFed, u"admin-adfs");
  Identifiant(Admin, S::SI_Saml, u"admin-saml");
  // Marker value for the Session column: a case with 0 runs in the application's session instead
  // of a user's. It is needed to reach the rule on the last super administrator, because a user's
  // session is stopped earlier by the rule against managing the deactivation of one's own account.
  constexpr uint32_t application = 0;
  const String droits = u"Droits insuffisants";
  // The message names the target by surname, first name and login, so it is fixed here for the
  // user created as u"Super". It serves all the cases where Admin, who is not a super
  // administrator, touches that account.
  const String cibleSuper = u"Seul un super-administrateur peut modifier le compte du super-administrateur Super P (Super.login).";
  const String statut = u"Seul un super-administrateur peut donner ou retirer le statut d'administrateur";
  struct Cas {
    const char* Nom;
    uint32_t Session;  // application: the application's own session
    std::function<void()> Appel;
    String Message;
  };
  // Output argument shared by the creation cases. The lambdas capture it by reference, so it must
  // outlive the table and the loop that runs them.
  uint32_t cree = 0;
  const Cas cas[] = {
      {"sans fonction", Super, [&] { Service->Creer(u"", u"Neuf", u"", Login(u"neuf"), {}, cree); },
       u"Aucune fonction définie pour cet utilisateur"},
      {"second historique", Super,
       [&] { Service->Creer(u"", u"Neuf", u"", Login(u"neuf"), {FU::FU_SPRHistorique}, cree); },
       u"Un utilisateur de ce genre \"unique\" existe déjà"},
      {"création sans nom", Super,
       [&] { Service->Creer(u"M.", u"", u"Paul", Login(u"neuf"), {FU::FU_UtilisateurBase}, cree); },
       u"Un utilisateur doit avoir un nom"},
      {"création sans login", Super,
       [&] { Service->Creer(u"M.", u"Neuf", u"Paul", Login(u"  "), {FU::FU_UtilisateurBase}, cree); },
       u"Un utilisateur ne peut pas avoir un login vide"},
      {"nom effacé", Admin, [&] { Service->ModifierNom(U1, u""); }, u"Un utilisateur doit avoir un nom"},
      {"login effacé", Admin, [&] { Service->ModifierLogin(U1, Login(u"")); },
       u"Un utilisateur ne peut pas avoir un login vide"},
      {"login fixe", Super, [&] { Service->ModifierLogin(initial, Login(u"autre")); },
       u"Impossible de modifier le login de cet utilisateur"},
      {"premier super alors qu'il en existe", application,
       [&] { Service->CreerPremierSuperAdministrateur(u"Neuf", u"P", Login(u"neuf"), MdP(u"Long-mot-2-passe")); },
       u"Contexte inattendu"},
      {"mot de passe trop court", Super, [&] { Service->AffecterMotDePasseInitial(U1, MdP(u"abc"), Serveur); },
       u"Ce mot de passe ne satisfait pas les contraintes de sécurité"},
      {"mot de passe égal au login", Super,
       [&] { Service->AffecterMotDePasseInitial(U1, MdP(u"UN.LOGIN"), Serveur); },
       u"Ce mot de passe ne satisfait pas les contraintes de sécurité"},
      {"mot de passe personnel trop court", U1, [&] { Service->AffecterMotDePassePersonnalise(U1, MdP(u"x"), 0); },
       u"Ce mot de passe ne satisfait pas les contraintes de sécurité"},
      {"fonctions de l'historique", Super,
       [&] { Service->ModifierFonctions(historique, {FU::FU_UtilisateurBase}); },
       u"Impossible de modifier la fonction de cet utilisateur"},
      {"aucune fonction", Admin, [&] { Service->ModifierFonctions(U1, {}); },
       u"Un utilisateur doit avoir au moins une fonction"},
      {"tout retirer", Admin, [&] { Service->RetirerFonctions(U1, Fonctions(U1)); },
       u"Un utilisateur doit avoir au moins une fonction"},
      {"super dans un groupe de modification", Super, [&] { Service->ModifierSuperAdministrateur(U1, true); },
       u"L'utilisateur ne peut pas être super-administrateur car il est affecté à un groupe qui n'est pas un groupe "
       u"d'administration"},
      {"dernier super", Super, [&] { Service->ModifierSuperAdministrateur(Super, false); },
       u"Il est obligatoire de conserver un super-administrateur non désactivé."},
      {"administrateur de base", Super, [&] { Service->ModifierAdminPotentiel(Admin, false); },
       u"Cet utilisateur est administrateur de base"},
      {"se désactiver", Super, [&] { Service->GererDesactivation(Super, true); },
       u"Il est impossible de gérer la désactivation de son propre compte."},
      {"se réactiver", Admin, [&] { Service->GererDesactivation(Admin, false); },
       u"Il est impossible de gérer la désactivation de son propre compte."},
      {"désactiver le dernier super", application, [&] { Service->GererDesactivation(Super, true); },
       u"Il est impossible de désactiver le dernier super-administrateur."},
      {"CAS remplacé", Admin, [&] { Service->ModifierIdentifiantCAS(U1, u"autre"); },
       u"Modification de l'identifiant CAS interdite car une valeur est déjà renseignée"},
      {"CAS d'un autre", Admin, [&] { Service->ModifierIdentifiantCAS(historique, u"un-cas"); },
       u"Modification de l'identifiant CAS interdite car déjà affecté à un autre utilisateur"},
      {"ADFS remplacé", Admin, [&] { Service->ModifierIdentifiantADFS(U1, u"Un-adfs"); },
       u"Modification de l'identifiant ADFS interdite car une valeur est déjà renseignée"},
      {"ADFS d'un autre", Admin, [&] { Service->ModifierIdentifiantADFS(U1, u"admin-adfs"); },
       u"Modification de l'identifiant ADFS interdite car une valeur est déjà renseignée"},
      {"ADFS d'un autre sans valeur", Admin, [&] { Service->ModifierIdentifiantADFS(historique, u"admin-adfs"); },
       u"Modification de l'identifiant ADFS interdite car déjà affecté à un autre utilisateur"},
      {"SAML remplacé", Admin, [&] { Service->ModifierIdentifiantSAML(U1, u"autre"); },
       u"Modification de l'identifiant SAML interdite car une valeur est déjà renseignée"},
      {"SAML d'un autre", Admin, [&] { Service->ModifierIdentifiantSAML(historique, u"admin-saml"); },
       u"Modification de l'identifiant SAML interdite car déjà affecté à un autre utilisateur"},
      {"console sans être administrateur", Admin,
       [&] { Service->ModifierAutorisationAccesConsoleHebergement(U1, false); },
       u"Seuls les administrateurs potentiels peuvent accéder à la console d'hébergement"},
      // Super administrators: the role and its holders.
      {"créer un super", Admin,
       [&] { Service->Creer(u"", u"Neuf", u"", Login(u"neuf"), {FU::FU_SuperAdministrateur}, cree); },
       u"Seul un super-administrateur peut créer un administrateur."},
      {"se faire super", Admin, [&] { Service->ModifierSuperAdministrateur(Admin, true); },
       statut + u" (Admin P (Admin.login))."},
      {"ajouter le rôle", Admin, [&] { Service->AjouterFonctions(U1, {FU::FU_SuperAdministrateur}); },
       statut + u" (Un P (Un.login))."},
      {"rôle en tableau", Admin,
       [&] { EXPECT_TRUE(Service->ModifierTableauSuperAdministrateur({U1}, true)); throw Exception(droits); },
       droits},
      {"fonctions d'un super", Admin, [&] { Service->AjouterFonctions(Super, {FU::FU_Enseignant}); }, cibleSuper},
      {"désactiver un super", Admin, [&] { Service->GererDesactivation(Super, true); }, cibleSuper},
      {"supprimer un super", Admin, [&] { Service->Supprimer(Super); }, cibleSuper},
      {"login d'un super", Admin, [&] { Service->ModifierLogin(Super, Login(u"pris")); }, cibleSuper},
      {"e-mail d'un super", Admin,
       [&] { Service->ModifierEmail(Super, B.Base()->ChiffrerSensible(u"pirate@exemple.org")); }, cibleSuper},
      {"définition du mot de passe d'un super", Admin,
       [&] { Service->AffecterDefinitionMotDePasse(Super, TBytes{1, 2, 3}); }, cibleSuper},
      {"CAS d'un super", Admin, [&] { Service->ModifierIdentifiantCAS(Super, u"pirate"); }, cibleSuper},
      {"LDAP d'un super", Admin, [&] { Service->ModifierIdentifiantLDAP(Super, u"pirate"); }, cibleSuper},
      {"mot de passe d'un super", Admin,
       [&] { Service->AffecterMotDePasseInitial(Super, MdP(u"Long-mot-2-passe"), Serveur); }, cibleSuper},
      {"mot de passe personnel d'un autre par un super", Super,
       [&] { Service->AffecterMotDePassePersonnalise(U1, MdP(u"Long-mot-2-passe"), 0); }, droits},
      {"sans droit d'administration", U1, [&] { Service->ModifierPrenom(U1, u"Jean"); }, droits},
  };
  // All the cases run on the same base, with no reset between them. That works because a refused
  // call writes nothing: the next case finds the articles prepared above, and a case may be added
  // anywhere in the table.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    if (c.Session == application) {
      SessionApplication();
    } else {
      Session(c.Session);
    }
    // Taken after the session is opened and just before the call, so the comparison covers the
    // refused operation alone.
    const std::string avant = Etat();
    EXPECT_EQ(MessageDe(c.Appel), c.Message);
    // The state is compared when a refusal is expected. An empty message stands for a call that
    // succeeds, which is allowed to write.
    if (!c.Message.empty()) {
      EXPECT_EQ(Etat(), avant);
    }
  }
}

// Follows the count of active super administrators through a series of changes. To be active, a
// holder of the role needs a password and must not be deactivated; the service refuses any step
// that would bring the count to zero. The steps build on each other, so their order matters.
TEST_F(ServiceUtilisateurs, LeDernierSuperAdministrateurActifResteAcquis) {
  const uint32_t second = NouvelUtilisateur(u"Second");
  Session(Super);
  const String dernier = u"Il est obligatoire de conserver un super-administrateur non désactivé.";
  // A second holder with no password, or deactivated, is no active one.
  Service->ModifierSuperAdministrateur(second, true);
  // The password is emptied on the article itself, without going through the service. The second
  // user then holds the role but cannot count as active, so Super is still the last one and may
  // not give up his role.
  TypeUtilisateur u = Lire(second);
  u.SecretAuthentification.AffecterMotDePasseInitial(MdP(u""));
  Utilisateurs->ModifierArticle(second, u);
  EXPECT_EQ(MessageDe([&] { Service->RetirerFonctions(Super, {FU::FU_SuperAdministrateur}); }), dernier);
  // The second user now has a password, which would make him active, but the next line deactivates
  // him. The same refusal therefore tests the other condition on its own.
  Service->AffecterMotDePasseInitial(second, MdP(u"Long-mot-2-passe"), Serveur);
  Service->GererDesactivation(second, true);
  EXPECT_EQ(MessageDe([&] { Service->RetirerFonctions(Super, {FU::FU_SuperAdministrateur}); }), dernier);
  Service->GererDesactivation(second, false);

  // Two active: either may lose the role, then the other is the last.
  Service->RetirerFonctions(Super, {FU::FU_SuperAdministrateur});
  EXPECT_FALSE(EstSuper(Super));
  // Removing the role takes away that single function. The potential administrator function, which
  // goes with the role when it is given, stays behind.
  EXPECT_TRUE(Fonctions(Super).Contient(FU::FU_AdminBasePotentiel));
  // Super has just lost the role and can no longer grant it, so the rest is done in the session of
  // the second user, now the only active holder.
  Session(second);
  EXPECT_EQ(MessageDe([&] { Service->ModifierSuperAdministrateur(second, false); }), dernier);
  Service->ModifierSuperAdministrateur(Super, true);
  // Super has the role again but is deactivated at once. There are two holders and one active, so
  // the second user still may not drop the role.
  Service->GererDesactivation(Super, true);
  EXPECT_TRUE(TXiUtilisateur::ConnexionInterdite(Lire(Super)));
  EXPECT_EQ(MessageDe([&] { Service->ModifierSuperAdministrateur(second, false); }), dernier);
  Service->GererDesactivation(Super, false);
  Session(Super);
  // An empty message means that nothing was thrown. Super is active again, so there are two active
  // holders and one of them may deactivate the other. This leaves Super as the only one for the
  // last check.
  EXPECT_EQ(MessageDe([&] { Service->GererDesactivation(second, true); }), u"");
  // In his own session Super would be refused for acting on his own account. The application's
  // session has no such link to him, so the rule on the last super administrator is the one that
  // answers.
  SessionApplication();
  EXPECT_EQ(MessageDe([&] { Service->GererDesactivation(Super, true); }),
            u"Il est impossible de désactiver le dernier super-administrateur.");
}

TEST_F(ServiceUtilisateurs, LeRoleDeSuperAdministrateurVaAvecCeluiDAdministrateurPotentiel) {
  Session(Super);
  Service->ModifierSuperAdministrateur(U1, true);
  // The three sets are nested: base has one function, potentiel adds the potential administrator,
  // and super adds the role on top. Comparing whole sets, and not single functions, also catches a
  // function gained or lost by accident.
  const TypeFonctionsUtilisateur base{FU::FU_UtilisateurBase};
  const TypeFonctionsUtilisateur potentiel = base + TypeFonctionsUtilisateur{FU::FU_AdminBasePotentiel};
  const TypeFonctionsUtilisateur super = potentiel + TypeFonctionsUtilisateur{FU::FU_SuperAdministrateur};
  EXPECT_TRUE(Fonctions(U1) == super);
  // Removing the potential administrator from a super administrator gives it back.
  Service->ModifierAdminPotentiel(U1, false);
  EXPECT_TRUE(Fonctions(U1) == super);
  // Taking the role away brings U1 from three functions down to two, not back to the single one he
  // started with. A separate call is needed to remove the potential administrator function.
  Service->ModifierSuperAdministrateur(U1, false);
  EXPECT_TRUE(Fonctions(U1) == potentiel);
  Service->ModifierAdminPotentiel(U1, false);
  EXPECT_TRUE(Fonctions(U1) == base);
  // The array forms go on past a failing element.
  const uint32_t historique = NouvelUtilisateur(u"Historique", {FU::FU_SPRHistorique});
  // The failing element comes first on purpose: U1 can only be changed if the loop goes on after
  // the historical user is refused. One success out of two is expected.
  TRef<IResultat> r = Service->ModifierTableauAdminPotentiel({historique, U1}, true);
  // The array operations return a result object when an element fails; with no failure the
  // returned reference is null, as the last line of MotsDePasse checks. The assertion stops the
  // test before the null reference would be used.
  ASSERT_TRUE(r);
  EXPECT_EQ(Supports<IResultatOperationTableau>(r)->NbSucces(), 1);
  EXPECT_TRUE(Fonctions(U1).Contient(FU::FU_AdminBasePotentiel));
}

TEST_F(ServiceUtilisateurs, CreationAvecUnMotDePasseInitialAleatoireEtSynchronisation) {
  Session(Admin);
  // Drops the notices received while the fixture was being set up, so that the check below sees
  // those of this creation only.
  B.Ouverte.Recepteur->Recus.clear();
  uint32_t cree = 0;
  Service->Creer(u"Mme", u"Durand", u"Léa", Login(u"ldurand"), {FU::FU_Enseignant}, cree);
  const TypeUtilisateur u = Lire(cree);
  EXPECT_EQ(u.Nom, u"Durand");
  EXPECT_TRUE(u.SecretAuthentification.Login.MemeValeurQue(u"ldurand"));
  // The caller gave no password, yet the new user must have one: it is marked as initial and is
  // not empty. Its value is random, so the test checks these two properties and not a text.
  EXPECT_TRUE(u.SecretAuthentification.EstUnMotDePasseInitial());
  EXPECT_TRUE(u.SecretAuthentification.EstUnMotDePasseNonVide());
  // Exactly one notice is expected. A second one for the same creation, for instance from storing
  // the password separately, would fail this comparison.
  EXPECT_EQ(B.Ouverte.Recepteur->Recus, std::vector<std::string>{"Utilisateurs"});
  // The unique historical user has no password at all.
  Session(Super);
  Service->Creer(u"", u"Historique", u"", Login(u"spr"), {FU::FU_SPRHistorique}, cree);
  EXPECT_TRUE(Lire(cree).SecretAuthentification.EstUnMotDePasseVide());
  // A failing assignment takes the new user back with it.
  const std::string avant = Etat();
  // Group 999 does not exist, so the assignment fails although the user's own data is valid. Only
  // the fact of a failure is checked, not its wording; the point is the next line, where the whole
  // state must be as before.
  EXPECT_NE(MessageDe([&] {
              Service->CreerEtAffecterAuGroupe(u"", u"Nouveau", u"", {FU::FU_Enseignant}, Login(u"nouveau"), Serveur,
                                               999, cree);
            }),
            u"");
  EXPECT_EQ(Etat(), avant);
  // The same call with an existing group must succeed, with the same login. This also shows that
  // the failed attempt left no user behind holding "nouveau".
  const uint32_t groupe = NouveauGroupe(u"Profs", TypeGenreAutorisation::GA_Consult);
  Service->CreerEtAffecterAuGroupe(u"", u"Nouveau", u"", {FU::FU_Enseignant}, Login(u"nouveau"), Serveur, groupe,
                                   cree);
  EXPECT_EQ(B.Base()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(cree, Serveur), groupe);
}

TEST_F(ServiceUtilisateurs, IdentifiantsDeleguesJamaisRemplacesNiPartages) {
  Session(Admin);
  // One row gives the stored value, the value handed to the service and the value that must be
  // stored afterwards. Refuse tells whether the call has to throw; a refused row keeps its stored
  // value.
  struct Cas {
    S Source;
    const char16_t* Stocke;  // "-": none
    const char16_t* Donne;
    const char16_t* Apres;
    bool Refuse;
  };
  // With "jdupont" stored for CAS, the same text is accepted, "JDupont" is refused and an empty
  // text removes the article, which reads back as "-". LDAP is the exception: "autre" replaces
  // "jdupont" there without a refusal.
  const Cas cas[] = {
      {S::SI_Cas, u"-", u"", u"-", false},          {S::SI_Cas, u"-", u"jdupont", u"jdupont", false},
      {S::SI_Cas, u"jdupont", u"jdupont", u"jdupont", false},
      {S::SI_Cas, u"jdupont", u"JDupont", u"jdupont", true},  // exact, case included
      {S::SI_Cas, u"jdupont", u"", u"-", false},    {S::SI_Saml, u"jdupont", u"autre", u"jdupont", true},
      {S::SI_WsFed, u"jdupont", u"", u"-", false},  {S::SI_LDap, u"jdupont", u"autre", u"autre", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(String(c.Stocke) + u" <- " + c.Donne));
    // Rows share U1 and several use the same source, so the identifier left by an earlier row is
    // removed first. Without this, a row marked "-" would start with a stored value.
    if (const uint32_t n = B.Base()->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(U1, c.Source))
      B.Base()->IdSourceIdentifiant()->SupprimerArticles({n});
    if (String(c.Stocke) != u"-") Identifiant(U1, c.Source, c.Stocke);
    const String message = MessageDe([&] {
      // Each source has its own method in the service, so the row's source picks the call. LDAP is
      // the remaining source of the table and takes the default branch.
      switch (c.Source) {
        case S::SI_Cas: Service->ModifierIdentifiantCAS(U1, c.Donne); break;
        case S::SI_Saml: Service->ModifierIdentifiantSAML(U1, c.Donne); break;
        case S::SI_WsFed: Service->ModifierIdentifiantADFS(U1, c.Donne); break;
        default: Service->ModifierIdentifiantLDAP(U1, c.Donne); break;
      }
    });
    EXPECT_EQ(message.empty(), !c.Refuse) << U8(message);
    EXPECT_EQ(IdentifiantDe(U1, c.Source), String(c.Apres));
  }
  // Clearing arrays: unknown numbers and failures are passed over.
  Identifiant(U1, S::SI_Cas, u"un-cas");
  // U1 is a valid target, 9999 is no user, and Super may not be changed by Admin, whose session is
  // current. The call must not throw for the last two, and U1's identifier must be gone.
  Service->EffacerIdentifiantCASTableau({U1, 9999, Super});
  EXPECT_EQ(IdentifiantDe(U1, S::SI_Cas), u"-");
}

// Checks, call by call, whether a change sends the "Utilisateurs" notice. Title, name, first name,
// login, password and functions send it; the contact details, the place, the LDAP identifier, the
// deactivation and the certificate password do not.
TEST_F(ServiceUtilisateurs, SeulsLesChangementsQueLesBasesProduitsCopientDemandentUneSynchronisation) {
  Session(Super);
  TypeMotDePasseOffusque certificat;
  struct Cas {
    const char* Nom;
    std::function<void()> Appel;
    bool Synchro;
  };
  // The rows run in order on the same user and each keeps what the earlier ones wrote. Thus the
  // "changement forcé" row finds the initial password set by the "mot de passe" row, and forcing a
  // change of an initial password writes nothing.
  const Cas cas[] = {
      {"civilité", [&] { Service->ModifierCivilite(U1, u"M."); }, true},
      {"nom", [&] { Service->ModifierNom(U1, u"Unique"); }, true},
      {"prénom", [&] { Service->ModifierPrenom(U1, u"Paul"); }, true},
      {"login", [&] { Service->ModifierLogin(U1, Login(u"un.nouveau")); }, true},
      {"mot de passe", [&] { Service->AffecterMotDePasseInitial(U1, MdP(u"Initial-2026"), Serveur); }, true},
      {"fonctions", [&] { Service->AjouterFonctions(U1, {FU::FU_Enseignant}); }, true},
      {"désactivation", [&] { Service->GererDesactivation(U1, true); }, false},
      {"adresse", [&] { Service->ModifierAdresse1(U1, B.Base()->Chiffrer(u"1 rue Haute")); }, false},
      {"e-mail", [&] { Service->ModifierEmail(U1, B.Base()->ChiffrerSensible(u"un@ecole.be")); }, false},
      {"téléphone", [&] { Service->ModifierNumeroTelephoneFixe(U1, u"081000000"); }, false},
      {"identifiant", [&] { Service->ModifierIdentifiantLDAP(U1, u"un"); }, false},
      {"ville", [&] { Service->ModifierTableauVille({U1}, 0, OT::OOT_ContinuerSiErreur); }, false},
      {"changement forcé", [&] { Service->ForcerChangementMotPasse(U1, Serveur); }, false},
      {"certificat", [&] { Service->GenererMotDePasseTelechargementCertificat(U1, certificat); }, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The receiver keeps adding to its list, so it is emptied before each call. Otherwise the
    // notice of an earlier row would be counted for a row that must send none.
    B.Ouverte.Recepteur->Recus.clear();
    // The call has to succeed first: a refused one would send no notice either, and a row
    // expecting none would pass for the wrong reason.
    EXPECT_EQ(MessageDe(c.Appel), u"");
    EXPECT_EQ(B.Ouverte.Recepteur->Recus,
              c.Synchro ? std::vector<std::string>{"Utilisateurs"} : std::vector<std::string>{});
  }
  // A damaged password definition is refused whole.
  const std::string avant = Etat();
  // Three bytes do not form a password definition. The session is a super administrator's and the
  // target is a plain user, so the refusal is due to the content, and the password set above must
  // stay as it was.
  EXPECT_NE(MessageDe([&] { Service->AffecterDefinitionMotDePasse(U1, TBytes{1, 2, 3}); }), u"");
  EXPECT_EQ(Etat(), avant);
}

TEST_F(ServiceUtilisateurs, MotsDePasse) {
  Session(Super);
  // The initial password is checked against the administrative policy.
  Service->AffecterMotDePasseInitial(U1, MdP(u"Initial-2026"), Serveur);
  EXPECT_TRUE(Lire(U1).SecretAuthentification.VerifierMotDePasse(MdP(u"Initial-2026")));
  // A password given by an administrator is marked as initial, which differs from one the user
  // chose himself. The following steps depend on this mark.
  EXPECT_TRUE(Lire(U1).SecretAuthentification.EstUnMotDePasseInitial());
  // Forcing a change of an initial password writes nothing.
  std::string avant = Etat();
  Service->ForcerChangementMotPasse(U1, Serveur);
  EXPECT_EQ(Etat(), avant);
  // The user's own personal password.
  Session(U1);
  // The session was changed to U1 just before because only the user himself may set his personal
  // password; the same call from a super administrator is refused.
  Service->AffecterMotDePassePersonnalise(U1, MdP(u"Personnel-2026"), 0);
  EXPECT_TRUE(Lire(U1).SecretAuthentification.EstUnMotDePassePersonnalise());
  Session(Super);
  // The password is now personal, so the call does write this time: it keeps the personal kind but
  // marks it as due for a change. An initial password was left untouched by the same call above.
  Service->ForcerChangementMotPasse(U1, Serveur);
  EXPECT_TRUE(Lire(U1).SecretAuthentification.EstUnMotDePassePersoAChanger());
  // An emptied password is stored with no constraint.
  Service->EffacerMotDePasse(U1, Serveur);
  EXPECT_TRUE(Lire(U1).SecretAuthentification.EstUnMotDePasseVide());
  // Generated passwords: one per user, each refused element listed.
  TRef<IResultat> r = Service->GenererAutomatiquementMotDePasseTableau({U1, 9999}, Serveur);
  // A result object is expected because 9999 is no user. U1 is still served: one success, and a
  // password again after the erasure above.
  ASSERT_TRUE(r);
  EXPECT_EQ(Supports<IResultatOperationTableau>(r)->NbSucces(), 1);
  EXPECT_TRUE(Lire(U1).SecretAuthentification.EstUnMotDePasseNonVide());
  // The same password is set for every user of the list. With U1 alone and a password that meets
  // the policy nothing fails, and the returned reference is null.
  EXPECT_FALSE(Service->AffecterMotDePasseInitialTableau({U1}, MdP(u"Commun-2026x"), Serveur));
}

TEST_F(ServiceUtilisateurs, MotDePasseDeTelechargementDuCertificat) {
  // Replaces the clock of the services with a fixed time. The value 46100.25 is exact in binary
  // floating point, so the stored date can be compared for equality below.
  HorlogeServicesUTI = [] { return TDateTime(46100.25); };
  Session(Admin);
  TypeMotDePasseOffusque mdp;
  Service->GenererMotDePasseTelechargementCertificat(U1, mdp);
  // The clock is shared by the whole program, so the fixed one is removed as soon as the password
  // is generated. Left in place, it would also rule the tests that run after this one.
  HorlogeServicesUTI = nullptr;
  const String clair = mdp.GetEnClair();
  ASSERT_EQ(clair.size(), 8u);
  bool chiffre = false, minuscule = false, majuscule = false;
  // Gathers the kinds of characters seen, and requires each character to appear once only: in
  // "aB3a" the letter a would be counted twice and fail. The password is random, so these
  // properties are checked and not its text.
  for (char16_t c : clair) {
    chiffre |= c >= u'0' && c <= u'9';
    minuscule |= c >= u'a' && c <= u'z';
    majuscule |= c >= u'A' && c <= u'Z';
    EXPECT_EQ(std::count(clair.begin(), clair.end(), c), 1);
  }
  EXPECT_TRUE(chiffre && minuscule && majuscule) << U8(clair);
  // The clear text handed back to the caller and the one stored for the user must be the same;
  // nothing else would tell the user a password that works.
  EXPECT_TRUE(Lire(U1).MotDePasseTelechargementCertificat.MemeValeurQue(clair));
  EXPECT_EQ(Lire(U1).DateGenerationMotDePasseTelechargementCertificat, 46100.25);
  Service->EffacerMotDePasseTelechargementCertificat(U1);
  EXPECT_EQ(Lire(U1).MotDePasseTelechargementCertificat.GetEnClair(), u"");
  // Erasing empties the password but keeps the date on which it was generated. The fixed clock is
  // already gone at this point, so a date written again by the erasure would differ.
  EXPECT_EQ(Lire(U1).DateGenerationMotDePasseTelechargementCertificat, 46100.25);
}

TEST_F(ServiceUtilisateurs, LieuxEnTableauToutOuRienSurDemande) {
  // A real city is needed so that the only thing wrong in the calls below is the unknown user.
  TypeVilleBU ville;
  B.Base()->VilleBU()->InitialiserNouvelArticle(&ville);
  ville.Nom = u"Namur";
  const uint32_t namur = B.Base()->VilleBU()->CreerArticle(ville);
  Session(Admin);
  const uint32_t absent = 9999;
  std::string avant = Etat();
  // U1 comes first in the list and could be changed, but the cancel option must undo him when 9999
  // fails. The state must equal the one before the call, not just lack an error on U1.
  EXPECT_THROW(Service->ModifierTableauVille({U1, absent}, namur, OT::OOT_AnnulerSiErreur), Exception);
  EXPECT_EQ(Etat(), avant);
  // The same list with the continue option: the call does not throw, U1 keeps his new city, and
  // the failure of 9999 is reported through the result object.
  TRef<IResultat> r = Service->ModifierTableauVille({U1, absent}, namur, OT::OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  EXPECT_EQ(Lire(U1).NumeroVille, namur);
  Service->ModifierTableauCodePostal({U1, Admin}, B.Base()->Chiffrer(u"5000"), OT::OOT_ContinuerSiErreur);
  EXPECT_EQ(B.Base()->Dechiffrer(Lire(Admin).CodePostal), u"5000");
}

// --- deletion -------------------------------------------------------------------------------------

class SuppressionUtilisateur : public ServiceUtilisateurs {
protected:
  // U1 with one of everything that hangs on a user.
  void SetUp() override {
    // Prepares U1 in each table that Restes counts, once in each, except for the identifiers,
    // where he gets two. A table added to the deletion should get an article here and a count in
    // Restes, or the test will not see it.
    TBaseXiUTI* b = B.Base();
    NouvelleSource(U1, u"Téléphone");
    Affecter(U1, NouveauGroupe(u"Consultation", TypeGenreAutorisation::GA_Consult));
    TypeModeleServeurDonnees m;
    b->ModeleServeurDonnees()->InitialiserNouvelArticle(&m);
    m.NomModeleServeurDonnees = u"Modèle";
    TypeModeleAffectationUtilisateur ma;
    b->ModeleAffectationUtilisateur()->InitialiserNouvelArticle(&ma);
    // The model must exist before the assignment that refers to it, so it is created here and its
    // number is used at once.
    ma.NumeroModeleServeurDonnees = b->ModeleServeurDonnees()->CreerArticle(m);
    ma.NumeroGroupeUtilisateurs = NouveauGroupe(u"Modèles", TypeGenreAutorisation::GA_Consult);
    ma.NumeroUtilisateur = U1;
    b->ModeleAffectationUtilisateur()->CreerArticle(ma);
    Identifiant(U1, S::SI_Cas, u"un-cas");
    Identifiant(U1, S::SI_LDap, u"un-ldap");

    TypeFamilleBU f;
    b->FamilleBU()->InitialiserNouvelArticle(&f);
    f.GUID = TGUID::De("{21111111-2222-3333-4444-555555555555}");
    f.Nom = u"Matières";
    f.GenresFamilles = {TypeGenreFamilleBU::GFBU_Utilisateur};
    TypeSousFamilleBU sf;
    b->SousFamilleBU()->InitialiserNouvelArticle(&sf);
    sf.GUID = TGUID::De("{31111111-2222-3333-4444-555555555555}");
    sf.Nom = u"Langues";
    // The family is created first because the subfamily carries its number. The relation below
    // takes the number from the subfamily, which keeps the three articles consistent.
    sf.NumeroFamille = b->FamilleBU()->CreerArticle(f);
    TypeRelationFamilleBU rf;
    b->RelationFamilleBU()->InitialiserNouvelArticle(&rf);
    // The relation names its element by a kind and a number. Both are needed to mean U1, and
    // Restes searches with the same pair.
    rf.GenreElement = TypeGenreFamilleBU::GFBU_Utilisateur;
    rf.NumeroElement = U1;
    rf.NumeroFamille = sf.NumeroFamille;
    rf.NumeroSousFamille = b->SousFamilleBU()->CreerArticle(sf);
    b->RelationFamilleBU()->CreerArticle(rf);

    // The sender account belongs to no user; it is there because the sender information of U1
    // refers to it. Restes does not count it.
    TypeCompteExpediteur ce;
    b->CompteExpediteur()->InitialiserNouvelArticle(&ce);
    ce.Nom = Login(u"smtp-ecole");
    ce.Adresse = b->Chiffrer(u"noreply@ecole.be");
    TypeInformationsExpediteur ie;
    b->InformationsExpediteur()->InitialiserNouvelArticle(&ie);
    // The number alone does not say which kind of user is meant, so the kind is stored with it.
    // Restes looks the article up with the same kind.
    ie.GenreUtilisateur = TypeGenreUtilisateur::GU_BaseUti;
    ie.NumeroUtilisateur = U1;
    ie.AdresseReponse = b->Chiffrer(u"un@ecole.be");
    ie.NumeroCompteExpediteur = b->CompteExpediteur()->CreerArticle(ce);
    ie.NumeroServeurDonnees = Serveur;
    b->InformationsExpediteur()->CreerArticle(ie);

    TypeNotificationApplicativeCP n;
    b->NotificationApplicative()->InitialiserNouvelArticle(&n);
    n.Titre = b->Chiffrer(u"Réunion");
    // Two notifications with the same content play different roles: pourUn is addressed to U1,
    // while surUn is about him but addressed to Admin. Deleting U1 must keep the first and remove
    // the second.
    const uint32_t pourUn = b->NotificationApplicative()->CreerArticle(n);
    const uint32_t surUn = b->NotificationApplicative()->CreerArticle(n);
    TypeCibleNotificationApplicative c;
    b->CibleNotificationApplicative()->InitialiserNouvelArticle(&c);
    c.NumeroNotificationApplicative = pourUn;
    c.NumeroUtilisateur = U1;
    b->CibleNotificationApplicative()->CreerArticle(c);
    // The target article is used again for the second notification. Both numbers are replaced, so
    // nothing of the first target carries over except the initial values.
    c.NumeroNotificationApplicative = surUn;
    c.NumeroUtilisateur = Admin;
    b->CibleNotificationApplicative()->CreerArticle(c);
    TypeContexteNotificationApplicative ctx;
    b->ContexteNotificationApplicative()->InitialiserNouvelArticle(&ctx);
    ctx.NumeroNotificationApplicative = surUn;
    // The context is what makes surUn a notification about U1: its context number is the number of
    // the user.
    ctx.NumeroContexte = U1;
    b->ContexteNotificationApplicative()->CreerArticle(ctx);
  }

  // How many articles of each table still name U1, and U1 itself.
  std::vector<size_t> Restes() {
    // The counts come in a fixed order: devices, assignments, model assignments, identifiers,
    // family relations, sender information, notification targets, notification contexts, then the
    // user himself as 1 or 0. The expected lists in the tests follow this order, so a new count
    // must be added to them at the same place.
    TBaseXiUTI* b = B.Base();
    size_t identifiants = 0;
    // The comparison adds 1 for a source that has an article and 0 for one that has none, so U1
    // starts with 2.
    for (S s : {S::SI_Cas, S::SI_LDap}) identifiants += b->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(U1, s) != 0;
    return {b->SourceConnexionConnue()->NumerosParUtilisateur(U1).size(),
            b->AffectationUtilisateur()->NumerosParUtilisateur(U1).size(),
            b->ModeleAffectationUtilisateur()->GetIdentsParUtilisateur(U1).size(),
            identifiants,
            b->RelationFamilleBU()->NumerosParElement(U1, TypeGenreFamilleBU::GFBU_Utilisateur).size(),
            b->InformationsExpediteur()->NumerosParUtilisateur(U1, TypeGenreUtilisateur::GU_BaseUti).size(),
            b->CibleNotificationApplicative()->NumerosCiblesUtilisateur(U1).size(),
            b->ContexteNotificationApplicative()->NotificationsDuContexteUtilisateur(U1).size(),
            size_t(Utilisateurs->ArticleExiste(U1))};
  }
};

TEST_F(SuppressionUtilisateur, ToutCeQuiTientALUtilisateurPartAvecLui) {
  // Checks the starting point, without which the zeros expected after the deletion would prove
  // nothing. The 2 stands for the CAS and LDAP identifiers.
  ASSERT_EQ(Restes(), (std::vector<size_t>{1, 1, 1, 2, 1, 1, 1, 1, 1}));
  Session(Super);
  B.Ouverte.Recepteur->Recus.clear();
  Service->Supprimer(U1);
  // The parentheses matter: they build a list of nine zeros, whereas braces would build a list
  // holding the two values 9 and 0.
  EXPECT_EQ(Restes(), (std::vector<size_t>(9, 0)));
  // The notification about the user went; the one addressed to him stays, without him.
  EXPECT_EQ(B.Base()->NotificationApplicative()->GetNumeros().size(), 1u);
  // Looks for the notice among those received and does not compare the whole list, because the
  // deletion touches several tables and other notices may come with it.
  EXPECT_NE(std::find(B.Ouverte.Recepteur->Recus.begin(), B.Ouverte.Recepteur->Recus.end(), "Utilisateurs"),
            B.Ouverte.Recepteur->Recus.end());
}

TEST_F(SuppressionUtilisateur, UneEtapeRefuseeLaisseTout) {
  // The session may do all but change notifications, the last steps.
  TRef<ISessionUtilisateur> s = B.SessionUtilisateur(Super);
  // The session has every right but the one on notifications. The deletion can thus start and is
  // stopped only near its end, when other articles of U1 have already been dealt with; this is
  // what makes the unchanged state below a real test of the undoing.
  AjouterDroitsSauf(s.Get(), {IDroitGestionNotifsApplicatives::IID});
  const std::string avant = Etat();
  EXPECT_EQ(MessageDe([&] { Service->Supprimer(U1); }), u"Droits insuffisants");
  EXPECT_EQ(Etat(), avant);
  // The array form does not throw: it reports that neither of the two users could be deleted.
  // Admin is involved as well, being the one to whom surUn is addressed.
  TRef<IResultat> r = Service->SupprimerTableau({U1, Admin});
  ASSERT_TRUE(r);
  EXPECT_EQ(Supports<IResultatOperationTableau>(r)->NbSucces(), 0);
  // The counts must equal those at the start, so the failed array call has also undone its partial
  // deletions.
  EXPECT_EQ(Restes(), (std::vector<size_t>{1, 1, 1, 2, 1, 1, 1, 1, 1}));
}

// --- asynchronous twin ----------------------------------------------------------------------------

TEST_F(ServiceUtilisateurs, LeJumeauAsynchroneVerifieSonDroitPuisPasseAuServiceUtilisateur) {
  // The asynchronous service offers the same operations but is a service of its own, with its own
  // proxy. Only its proxy may be called asynchronously; the one of the direct service must say no.
  TRef<IServiceUtilisateurAsync> async = B.Service<IServiceUtilisateurAsync>();
  EXPECT_TRUE(B.Liste()->GetProxy(IServiceUtilisateurAsync::IID)->GetAsynchronePossible());
  EXPECT_FALSE(B.Liste()->GetProxy(IServiceUtilisateur::IID)->GetAsynchronePossible());
  // No security right object: refused before the user service is reached.
  AjouterDroitsSauf(B.SessionUtilisateur(Super).Get(), {IDroitGestionSecuriteUTI::IID});
  std::string avant = Etat();
  // The password is long enough and the session otherwise has full rights, so the missing security
  // right is the only reason left for the refusal.
  EXPECT_EQ(MessageDe([&] { async->AffecterMotDePasseInitial(U1, MdP(u"Long-mot-2-passe"), Serveur); }),
            u"Droits insuffisants");
  EXPECT_EQ(Etat(), avant);
  // Only the user himself sets his personal password, super administrator or not.
  Session(Super);
  EXPECT_EQ(MessageDe([&] { async->AffecterMotDePassePersonnalise(U1, MdP(u"Long-mot-2-passe"), 0); }),
            u"Droits insuffisants");
  // The state taken at the start still serves, since each call up to here was refused and opening
  // another session does not show in it.
  EXPECT_EQ(Etat(), avant);
  // The user service's own rules and messages apply.
  EXPECT_EQ(MessageDe([&] { async->AffecterMotDePasseInitial(U1, MdP(u"court"), Serveur); }),
            u"Ce mot de passe ne satisfait pas les contraintes de sécurité");
  // These calls succeed and are checked by reading the base afterwards, which shows that they
  // reached the user service and its storage. The encrypted values are decrypted for the
  // comparison.
  async->ModifierEmail(U1, B.Base()->ChiffrerSensible(u"un@ecole.be"));
  async->ModifierIndicatifTelephonePortable(U1, u"+32");
  async->ModifierNumeroTelephonePortable(U1, u"0470123456");
  async->ModifierIdentifiantCAS(U1, u"un-cas");
  EXPECT_EQ(B.Base()->DechiffrerSensible(Lire(U1).Email), u"un@ecole.be");
  EXPECT_EQ(B.Base()->DechiffrerSensible(Lire(U1).TelephonePortable.FNumero), u"0470123456");
  EXPECT_EQ(IdentifiantDe(U1, S::SI_Cas), u"un-cas");
  // The CAS identifier stored just above now blocks a different one. The message is the same as in
  // the direct service.
  EXPECT_EQ(MessageDe([&] { async->ModifierIdentifiantCAS(U1, u"autre"); }),
            u"Modification de l'identifiant CAS interdite car une valeur est déjà renseignée");
  Session(U1);
  // The call refused to the super administrator earlier is accepted here, because the session is
  // now that of U1 himself.
  async->AffecterMotDePassePersonnalise(U1, MdP(u"Personnel-2026"), 0);
  EXPECT_TRUE(Lire(U1).SecretAuthentification.VerifierMotDePasse(MdP(u"Personnel-2026")));
}

// --- first super administrator --------------------------------------------------------------------

class PremierSuperAdministrateur : public ::testing::Test, protected TUtilisateursServis {
protected:
  // Runs after the members are initialised, so U1 is already in the base when the session is
  // opened. That session becomes the current one for the calls made through Creer.
  void SetUp() override {
    // The first connection: a session with no user of the base, allowed to
    // create the first super administrator and nothing else.
    Session = B.SessionSansUtilisateur();
    // Kept in a member so that the right object lives as long as the fixture. It answers yes to
    // what it is asked, but it is attached to the session for server administration only.
    Droit = TRef<IInterface>(static_cast<IDroitBEE*>(Nouveau<TDroitsUniformesEssai>(true)));
    AjouterDroits(Session.Get(), Droit.Get(), {IDroitAdministrationServeur::IID});
  }
  // Gives each creation the first name "Prénom". The test on duplicate users relies on it, as the
  // name and the first name together decide whether a user already exists.
  void Creer(const String& ANom, const String& ALogin, const String& AMotDePasse) {
    Service->CreerPremierSuperAdministrateur(ANom, u"Prénom", Login(ALogin), MdP(AMotDePasse));
  }

  TRef<IServiceUtilisateur> Service = B.Service<IServiceUtilisateur>();
  uint32_t U1 = NouvelUtilisateur(u"Un");
  // This member hides the Session method inherited from the base struct, so in this fixture the
  // name means the stored session and not a way to open one for a user.
  TRef<ISessionUtilisateur> Session;
  TRef<IInterface> Droit;
};

TEST_F(PremierSuperAdministrateur, RefusesSansRienCreer) {
  struct Cas {
    const char16_t* Nom;
    const char16_t* Login;
    const char16_t* MotDePasse;
    const char16_t* Message;
  };
  // The comparisons ignore case: "UN.LOGIN" collides with the stored "Un.login", and a password
  // equal to the login or to the name is refused in capitals or small letters. The password
  // "neuf-nom-long" is longer than the 8 characters required, so only its likeness to the name can
  // refuse it.
  const Cas cas[] = {
      {u"Neuf", u"UN.LOGIN", u"Long-mot-2-passe", u"L'identifiant UN.LOGIN est déjà utilisé par un autre utilisateur."},
      {u"Un", u"neuf", u"Long-mot-2-passe", u"Un utilisateur Un Prénom existe déjà !"},
      {u"Neuf", u"neuf", u"court", u"Ce mot de passe ne satisfait pas les contraintes de sécurité"},
      {u"Neuf", u"nouveau-login", u"NOUVEAU-LOGIN", u"Ce mot de passe ne satisfait pas les contraintes de sécurité"},
      {u"Neuf-Nom-Long", u"neuf", u"neuf-nom-long", u"Ce mot de passe ne satisfait pas les contraintes de sécurité"},
  };
  // Gives U1 the first name that Creer uses, which makes "Un Prénom" an existing user. It is done
  // before the state is taken, so it is not seen as a change by the comparisons.
  TypeUtilisateur u = Lire(U1);
  u.Prenom = u"Prénom";
  Utilisateurs->ModifierArticle(U1, u);
  const std::string depart = Etat();
  for (const Cas& c : cas) {
    // The message labels the case here, because the name and the login are used by several rows.
    SCOPED_TRACE(U8(String(c.Message)));
    EXPECT_EQ(MessageDe([&] { Creer(c.Nom, c.Login, c.MotDePasse); }), String(c.Message));
    EXPECT_EQ(Etat(), depart);
  }
  // The session's own answer is asked first.
  Session = B.SessionSansUtilisateur();
  AjouterDroits(Session.Get(),
                TRef<IInterface>(static_cast<IDroitBEE*>(Nouveau<TDroitsUniformesEssai>(false))).Get(),
                {IDroitAdministrationServeur::IID});
  // The arguments would be accepted by the other rules, so the refusal can only come from the
  // right object that now answers no.
  EXPECT_EQ(MessageDe([&] { Creer(u"Neuf", u"neuf", u"Long-mot-2-passe"); }), u"Droits insuffisants");
  EXPECT_EQ(Etat(), depart);
}

TEST_F(PremierSuperAdministrateur, UneSeuleFoisEtSansGarderLesDroitsDeLOperation) {
  // A deactivated super administrator does not count.
  const uint32_t ancien = NouveauSuperAdministrateur(u"Ancien");
  // The old holder keeps the role and his password and is only barred from connecting. The
  // creation that follows must therefore succeed although a super administrator exists in the
  // table.
  TypeUtilisateur u = Lire(ancien);
  TXiUtilisateur::SetConnexionInterdite(u, true);
  Utilisateurs->ModifierArticle(ancien, u);
  Creer(u"Premier", u"premier", u"Long-mot-2-passe");
  // Finds the new user by login, since Creer returns no number; 0 would mean that no user has it.
  const uint32_t premier = Utilisateurs->NumeroParLogin(Login(u"premier"));
  ASSERT_NE(premier, 0u);
  const TypeUtilisateur p = Lire(premier);
  // The first super administrator receives four functions, network administrator included. The set
  // is compared whole, so a missing or an extra function fails.
  EXPECT_TRUE(p.FonctionsUtilisateur == (TypeFonctionsUtilisateur{FU::FU_UtilisateurBase, FU::FU_AdministrateurReseau,
                                                                  FU::FU_AdminBasePotentiel,
                                                                  FU::FU_SuperAdministrateur}));
  // The password was chosen by the person who creates the account, so it is stored as personal and
  // not as an initial one to be replaced.
  EXPECT_TRUE(p.SecretAuthentification.EstUnMotDePassePersonnalise());
  EXPECT_TRUE(p.SecretAuthentification.VerifierMotDePasse(MdP(u"Long-mot-2-passe")));
  EXPECT_TRUE(p.Civilite.empty());
  // The rights lent for the operation are gone.
  EXPECT_FALSE(DroitDeSession<IDroitAdministrationUtilisateurs>(Session.Get()));
  // The operation needs rights that this session does not have, and they must not outlast it:
  // otherwise a session without a user of the base could go on managing users or the server.
  EXPECT_FALSE(DroitDeSession<IDroitGestionServeur>(Session.Get()));
  const std::string apres = Etat();
  // Name, login and password are all new and acceptable, so the refusal is due to the active super
  // administrator created above. The same session therefore cannot repeat the operation.
  EXPECT_EQ(MessageDe([&] { Creer(u"Second", u"second", u"Long-mot-2-passe"); }), u"Contexte inattendu");
  EXPECT_EQ(Etat(), apres);
}

} // namespace
