// Identifiers at outside identity sources, one owner each; security
// policies that stay conforming and tell their subscribers every change.
#include "userbase/GestionnaireArticlesInitiauxUTIVN.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

using S = TypeSrcIdentifiant;

class IdentifiantsSources : public ::testing::Test {
protected:
  // The session is a super-administrator's: what is tried here are the
  // identifiers' own rules, on users who may be administrators.
  void SetUp() override {
    // The members declared further down are initialised before SetUp runs, so Admin already
    // exists. The whole article is read, changed and written back to keep its other fields.
    TypeUtilisateur u = B.Base()->Utilisateur()->Get(Admin);
    u.FonctionsUtilisateur.Inclure(TypeFonctionUtilisateur::FU_SuperAdministrateur);
    B.Base()->Utilisateur()->ModifierArticle(Admin, u);
    AjouterDroitsSauf(B.SessionUtilisateur(Admin).Get(), {});
  }

  // The clear identifier of the user for the source; empty when none.
  String Identifiant(uint32_t AUtilisateur, S ASource) {
    // The lookup gives zero when the user has no identifier at that source, and Get is then not
    // called. Callers cannot tell a missing identifier from an empty one, which the tests do not
    // need.
    const uint32_t n = B.Base()->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(AUtilisateur, ASource);
    return n ? B.Base()->IdSourceIdentifiant()->Get(n).Identifiant.GetEnClair() : String();
  }
  static TypeLoginOffusque Id(const String& AValeur) { return TypeLoginOffusque::Create(AValeur); }

  // Has to stay the first member: the service and the three users below are created from it.
  TBaseUTIServie B;
  TRef<IServiceIdSourceIdentifiant> Service = B.Service<IServiceIdSourceIdentifiant>();
  uint32_t Admin = NouvelUtilisateurUTI(B.Base(), u"Admin", u"admin");
  uint32_t U1 = NouvelUtilisateurUTI(B.Base(), u"Un", u"un");
  uint32_t U2 = NouvelUtilisateurUTI(B.Base(), u"Deux", u"deux");
};

TEST_F(IdentifiantsSources, ModifierCreeGardeRefuseOuSupprime) {
  // One row is a full scenario: what is stored beforehand, what Modifier receives, what must be
  // stored afterwards and the expected message.
  struct Cas {
    const char16_t* Stocke;  // empty: none stored
    const char16_t* Donne;
    const char16_t* Apres;
    const char16_t* Erreur;  // empty: accepted
  };
  // Modifier acts on the stored and given values together. Nothing stored and a value given
  // creates; the same value again is accepted and changes nothing; another value is refused and
  // "jdupont" stays; an empty value deletes, unless nothing is stored, in which case it is refused
  // as an empty creation.
  const Cas cas[] = {
      {u"", u"", u"", u"Création de l'identifiant interdite car la valeur est vide."},
      {u"", u"jdupont", u"jdupont", u""},
      {u"jdupont", u"jdupont", u"jdupont", u""},
      {u"jdupont", u"autre", u"jdupont", u"Modification de l'identifiant interdite car une valeur est déjà renseignée."},
      {u"jdupont", u"", u"", u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(String(c.Stocke) + u" <- " + c.Donne));
    // All rows use the same user, so what the previous row left is removed first. Without this,
    // the second row's "jdupont" would still be there when the third one creates its own.
    if (const uint32_t n = B.Base()->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(U1, S::SI_Cas))
      B.Base()->IdSourceIdentifiant()->SupprimerArticle(n);
    uint32_t cree = 0;
    if (*c.Stocke) Service->Creer(U1, S::SI_Cas, Id(c.Stocke), cree);
    // MessageDe gives an empty text when nothing is raised, which lets accepted and refused rows
    // share one comparison.
    EXPECT_EQ(MessageDe([&] { Service->Modifier(U1, S::SI_Cas, Id(c.Donne)); }), String(c.Erreur));
    EXPECT_EQ(Identifiant(U1, S::SI_Cas), String(c.Apres));
  }
}

TEST_F(IdentifiantsSources, UnIdentifiantDUneSourceNAppartientQuAUnUtilisateur) {
  uint32_t cree = 0;
  Service->Creer(U2, S::SI_Cas, Id(u"jdupont"), cree);
  const String refus = u"Modification de l'identifiant interdite car déjà affecté à un autre utilisateur.";
  // An image of the whole base is taken before the refusals and compared after them, which shows
  // that a refused call leaves no partial write.
  const TBytes avant = B.Image();
  EXPECT_EQ(MessageDe([&] { Service->Modifier(U1, S::SI_Cas, Id(u"jdupont")); }), refus);
  // Creer applies the same rule: a delegated login could otherwise pick either.
  EXPECT_EQ(MessageDe([&] { Service->Creer(U1, S::SI_Cas, Id(u"jdupont"), cree); }), refus);
  EXPECT_EQ(B.Image(), avant);
  // The same identifier at another source is another identity.
  Service->Modifier(U1, S::SI_Saml, Id(u"jdupont"));
  EXPECT_EQ(Identifiant(U1, S::SI_Saml), u"jdupont");
  // Writing for SI_Saml has not touched SI_Cas, where the user still has nothing after the two
  // refusals.
  EXPECT_EQ(Identifiant(U1, S::SI_Cas), u"");
}

TEST_F(IdentifiantsSources, SuppressionPourDesUtilisateursSansOuAvecIdentifiant) {
  uint32_t cree = 0;
  Service->Creer(U2, S::SI_LDap, Id(u"deux"), cree);
  Service->Creer(U2, S::SI_Cas, Id(u"deux-cas"), cree);
  // U1 has no identifier at this source, and the option cancels everything on an error. The
  // deletion for U2 still takes effect, so a user with nothing to delete is not an error. The null
  // result means there is nothing to report.
  EXPECT_FALSE(Service->SupprimerIDSourceIdentifiantDesUtilisateurs(
      {U1, U2}, S::SI_LDap, TypeOptionOperationTableau::OOT_AnnulerSiErreur));
  EXPECT_EQ(Identifiant(U2, S::SI_LDap), u"");
  EXPECT_EQ(Identifiant(U2, S::SI_Cas), u"deux-cas");
  // With the option that also returns successes a result comes back, and U1 counts as one success
  // although no identifier was there to delete.
  TRef<IResultat> r = Service->SupprimerIDSourceIdentifiantDesUtilisateurs(
      {U1}, S::SI_LDap, TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(r);
  EXPECT_EQ(Supports<IResultatOperationTableau>(r)->NbSucces(), 1);
}

// --- policies -------------------------------------------------------------------------------------

using G = TypeGenreIndividuAuthentifiable;
using O = TypeOptionGenerationMotDePasse;
using P = TypePolitiqueChangementMotDePassePerime;

// Notes each notification as a short text in the order received, so that one vector comparison
// checks which calls came, how many and in what order. Size and duration also carry their value,
// which shows whether the subscriber is told the value asked for or the value kept.
class TAbonneSecuriteEssai : public TImplemente<TObjetInterfacable, IAbonneChangementSecurite> {
  QL_CLASSE(TAbonneSecuriteEssai, TObjetInterfacable)
public:
  void SurChangementOptionsGenerationMotDePasse(TypeOptionsGenerationMotDePasse) override { Appels.push_back("options"); }
  void SurChangementTailleMinMotDePasse(int32_t ATaille) override { Appels.push_back("taille " + std::to_string(ATaille)); }
  void SurChangementPolitiqueChangementMotDePassePerime(TypePolitiqueChangementMotDePassePerime) override {
    Appels.push_back("perime");
  }
  void SurChangementImposerDoubleAuthentification(TypeModesGestionDoubleAuthentification) override {
    Appels.push_back("modes");
  }
  void SurChangementAutorisationReInitialisationCodePIN(bool) override { Appels.push_back("pin"); }
  void SurChangementDureeVieMotDePasse(int32_t ADuree) override { Appels.push_back("duree " + std::to_string(ADuree)); }
  void SurDemandeReInitialisationCodePIN() override { Appels.push_back("demande pin"); }
  std::vector<std::string> Appels;
};

// A constant time lets the stored modification date be compared for exact equality.
TDateTime MaintenantEssai() { return 46000.5; }

class PolitiquesSecurite : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock is a global shared by all tests of the program. TearDown sets it back to null so
    // that later tests do not run on the fixed time.
    HorlogeServicesUTI = &MaintenantEssai;
    AjouterDroitsSauf(B.SessionApplicative().Get(), {});
    // The invoker works with the interface, so the object is converted to it explicitly. Abonne
    // keeps its own type so that the tests can read its list of calls.
    B.Base()->GestInvocateursCS()->GetInvocateur<IAbonneChangementSecurite>()->Abonner(
        static_cast<IAbonneChangementSecurite*>(Abonne.Get()), false);
  }
  void TearDown() override { HorlogeServicesUTI = nullptr; }

  // Fixes the arguments that the tests do not vary, leaving the kind of person, the size, the
  // options and the duration.
  void Creer(G AGenre, int32_t ATaille, TypeOptionsGenerationMotDePasse AOptions, int32_t ADuree) {
    Service->CreerPolitiqueSecurite(AGenre, ATaille, AOptions, false, ADuree, P::PCMPP_ForcerChangement, true, {},
                                    true, false);
  }
  TypePolitiqueSecurite Politique(G AGenre) { return B.Base()->PolitiqueSecurite()->GetPolitique(AGenre); }

  TBaseUTIServie B;
  TRef<IServicePolitiqueSecurite> Service = B.Service<IServicePolitiqueSecurite>();
  TRef<TAbonneSecuriteEssai> Abonne{Nouveau<TAbonneSecuriteEssai>()};
  // Exactly the minimum of three options, so a policy made with it conforms as soon as its size
  // does, and taking options away makes it fail.
  const TypeOptionsGenerationMotDePasse Trois{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                              O::OGMDP_AvecAuMoinsUnCaractereSpecial};
  // One message serves for a wrong size and for too few options, on creation and on modification
  // alike; the text is compared in full.
  const String NonConforme =
      u"Cette politique de mots de passe n'est pas conforme (de 12 à 32 caractères et 3 options au minimum).";
};

TEST_F(PolitiquesSecurite, DureePlancherEtConformiteALaCreationCommeALaModification) {
  // A duration of 10 is below the floor, and it is raised to 31 rather than refused. Modification
  // does the same for 0 and 10 just below, while 90 is above the floor and is kept as given.
  Creer(G::GIAU_Eleve, 12, Trois, 10);
  EXPECT_EQ(Politique(G::GIAU_Eleve).DureeMaximumMotDePasse, 31);
  EXPECT_EQ(Politique(G::GIAU_Eleve).DateModificationComplexiteMotDePasse, MaintenantEssai());
  for (int32_t duree : {0, 10}) {
    Service->ModifierDureeMaximumMotDePasse(G::GIAU_Eleve, duree);
    EXPECT_EQ(Politique(G::GIAU_Eleve).DureeMaximumMotDePasse, 31);
  }
  Service->ModifierDureeMaximumMotDePasse(G::GIAU_Eleve, 90);
  EXPECT_EQ(Politique(G::GIAU_Eleve).DureeMaximumMotDePasse, 90);

  const TBytes avant = B.Image();
  // Size and options are each tried alone as the cause of refusal: 8 characters with three
  // options, then 12 characters with one option. The two modifications that follow do the same on
  // the existing policy.
  EXPECT_EQ(MessageDe([&] { Creer(G::GIAU_Professeur, 8, Trois, 365); }), NonConforme);
  EXPECT_EQ(MessageDe([&] { Creer(G::GIAU_Professeur, 12, {O::OGMDP_AvecAuMoinsUneLettre}, 365); }), NonConforme);
  EXPECT_EQ(MessageDe([&] { Service->ModifierTailleMinMotDePasse(G::GIAU_Eleve, 8); }), NonConforme);
  EXPECT_EQ(MessageDe([&] {
              Service->ModifierOptionsGenerationMotDePasse(G::GIAU_Eleve, {O::OGMDP_AvecAuMoinsUnChiffre});
            }),
            NonConforme);
  EXPECT_EQ(B.Image(), avant);
  // The refused creations have not left a policy behind for this kind.
  EXPECT_FALSE(B.Base()->PolitiqueSecurite()->ExistePolitique(G::GIAU_Professeur));
}

TEST_F(PolitiquesSecurite, ChaqueChangementDonneUnAppelAuxAbonnes) {
  Creer(G::GIAU_Eleve, 12, Trois, 365);
  // Creation may notify as well; clearing the list leaves only the calls of the six changes below.
  Abonne->Appels.clear();
  Service->ModifierTailleMinMotDePasse(G::GIAU_Eleve, 14);
  // The subscriber must hear "duree 31", the value after the floor is applied, and not the 10 that
  // was asked for.
  Service->ModifierDureeMaximumMotDePasse(G::GIAU_Eleve, 10);
  // These are the options the policy already has, and the call is still expected: subscribers are
  // told of each accepted request, not only of a difference.
  Service->ModifierOptionsGenerationMotDePasse(G::GIAU_Eleve, Trois);
  Service->SetPolitiqueChangementMotDePassePerime(G::GIAU_Eleve, P::PCMPP_Aucune);
  Service->AffecterModesDoubleAuthentification(G::GIAU_Eleve, {TypeModeGestionDoubleAuthentification::MGDA_Inactive});
  Service->AutoriserReInitialisationCodePIN(G::GIAU_Eleve, false);
  EXPECT_EQ(Abonne->Appels,
            (std::vector<std::string>{"taille 14", "duree 31", "options", "perime", "modes", "pin"}));
  // A refused change tells nobody.
  Abonne->Appels.clear();
  EXPECT_NE(MessageDe([&] { Service->ModifierTailleMinMotDePasse(G::GIAU_Eleve, 6); }), u"");
  // No policy was created for this kind, so the call fails on the missing article, a different
  // failure from nonconformity, and again before any notification.
  EXPECT_EQ(MessageDe([&] { Service->ModifierTailleMinMotDePasse(G::GIAU_Contact, 14); }), u"Article inexistant");
  EXPECT_TRUE(Abonne->Appels.empty());
}

TEST_F(PolitiquesSecurite, SeulUnSuperAdministrateurChangeLesPolitiques) {
  // Created while the application's session from SetUp is still in use; after the change of
  // session below the service would refuse.
  Creer(G::GIAU_Eleve, 12, Trois, 365);
  const uint32_t admin = NouvelUtilisateurUTI(B.Base(), u"Admin", u"admin");
  // Every right, but the policies question answers no.
  AjouterDroitsSauf(B.SessionUtilisateur(admin).Get(), {}, false);
  // Both calls must be refused on rights before anything is written, which the equal images
  // confirm.
  const TBytes avant = B.Image();
  EXPECT_EQ(MessageDe([&] { Service->ReInitialiserParDefaut(G::GIAU_Eleve); }), u"Droits insuffisants");
  EXPECT_EQ(MessageDe([&] { Service->ModifierDureeMaximumMotDePasse(G::GIAU_Eleve, 90); }), u"Droits insuffisants");
  EXPECT_EQ(B.Image(), avant);
}

} // namespace

namespace {

// The engine's pass of initial articles runs under the application's
// session, whose own rights object lets the policy service create.
TEST(PolitiquesInitiales, LaPasseSousLaSessionApplicativeCreeLesSeptPolitiquesConformes) {
  TBaseUTIServie b;
  TRef<ISessionUtilisateur> s = b.SessionApplicative();
  // The rights object is attached to the session under its interface identifier, where the service
  // can find it. It has to be there before CreerArticles, which creates the policies through that
  // service.
  s->AjouterExtension(IDroitGestionSecuriteUTI::IID,
                      static_cast<IDroitGestionSecuriteUTI*>(Nouveau<TDroitGestionSecuriteUTIApplication>()));
  TRef<TGestionnairePolitiqueSecuriteVN> gestionnaire(Nouveau<TGestionnairePolitiqueSecuriteVN>(b.Base()));
  gestionnaire->CreerArticles(false);
  EXPECT_EQ(b.Base()->PolitiqueSecurite()->NbArticles(), 7);
  // G and P are the aliases declared further up: an unnamed namespace reopened in the same source
  // file is the same namespace.
  const TypePolitiqueSecurite p = b.Base()->PolitiqueSecurite()->GetPolitique(G::GIAU_Administratif);
  // The default size sits right on the lower bound of the conformity rule, so raising that bound
  // alone would make the initial policies fail.
  EXPECT_EQ(p.TailleMinMotDePasse, 12);
  EXPECT_EQ(p.DureeMaximumMotDePasse, 365);
  EXPECT_EQ(p.PolitiqueChangementMotDePassePerime, P::PCMPP_ForcerChangement);
}

} // namespace
