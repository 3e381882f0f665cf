// The rights a session of the user base receives and what they answer: the
// fillers (and their wait while the base loads), the administrative rights
// computed from the base, the first-connection administrator, and the
// administrators' functional rights.
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/rights/RemplisseursAdminServeur.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/rights/RemplisseursAdministratifs.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

constexpr TypeFonctionUtilisateur FU_Super = TypeFonctionUtilisateur::FU_SuperAdministrateur;
constexpr TypeFonctionUtilisateur FU_Potentiel = TypeFonctionUtilisateur::FU_AdminBasePotentiel;

// A session that notes the GUIDs of its permanent extensions in order.
class TSessionNotee : public TSessionUtilisateur {
  QL_CLASSE(TSessionNotee, TSessionUtilisateur)
public:
  using TSessionUtilisateur::TSessionUtilisateur;
  // The GUID is noted before the parent adds the extension, so the list follows the order of the
  // calls, and an extension added twice would appear twice.
  void AjouterExtension(const TGUID& AGuid, IInterface* AExtension) override {
    Ajouts.push_back(AGuid);
    TSessionUtilisateur::AjouterExtension(AGuid, AExtension);
  }
  std::vector<TGUID> Ajouts;
};

// The order of the members matters: the base comes first, then the pointer to its user table, then
// the two servers created in it. The pointer is not owned and is valid only as long as the base.
class DroitsSessions : public ::testing::Test {
protected:
  TBaseUTIServie B;
  TXiUtilisateur* Utilisateurs = B.Base()->Utilisateur();
  uint32_t Serveur = NouveauServeurUTI(B.Base(), u"{SRV-A}", u"A");
  uint32_t AutreServeur = NouveauServeurUTI(B.Base(), u"{SRV-B}", u"B");

  // The login also serves as the name. The functions are set by a second write, since the creation
  // helper does not take them. The result is the article number; sessions and identities want the
  // identifier, obtained with IdentParNumero.
  uint32_t Utilisateur(const String& ALogin, TypeFonctionsUtilisateur AFonctions = {}) {
    const uint32_t n = NouvelUtilisateurUTI(B.Base(), ALogin, ALogin);
    TypeUtilisateur u = Utilisateurs->Get(n);
    u.FonctionsUtilisateur = AFonctions;
    Utilisateurs->ModifierArticle(n, u);
    return n;
  }
  // Without ADroits the group has only its kind of authorisation. 32 bytes of 0xFF set all 256
  // bits, which leaves the ceiling of the authorisation as the only limit.
  uint32_t Groupe(const String& ANom, TypeGenreAutorisation AAutorisation, const TBytes& ADroits = {}) {
    TypeGroupeUtilisateurs g;
    B.Base()->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = AAutorisation;
    g.Droits = ADroits;
    return B.Base()->GroupeUtilisateurs()->CreerArticle(g);
  }
  // An assignment ties a user to a group on one server. The same user has no group on the other
  // server unless a second assignment is made.
  void Affecter(uint32_t AUtilisateur, uint32_t AServeur, uint32_t AGroupe) {
    TypeAffectationUtilisateur a;
    B.Base()->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    a.NumeroUtilisateur = AUtilisateur;
    a.NumeroServeurDonnees = AServeur;
    a.NumeroGroupeUtilisateurs = AGroupe;
    B.Base()->AffectationUtilisateur()->CreerArticle(a);
  }
  // An identity held by its references only (a session would own it).
  TRef<IQuiUtilisateurUTI> Qui(uint32_t ANumero) {
    auto* qui =
        Nouveau<TQuiUTI>(static_cast<IAccesseurBaseUTI*>(B.AccesBase.Get()), Utilisateurs->IdentParNumero(ANumero));
    // Must come before the first reference is taken: from here on the identity is freed with its
    // last reference. A rights object built from Qui(n).Get() has to keep its own reference, since
    // the temporary one ends with the statement.
    qui->ConfierAuxReferences();
    return TRef<IQuiUtilisateurUTI>(qui);
  }
};

// --- fillers -----------------------------------------------------------------------------------------

TEST_F(DroitsSessions, RemplissageApresLeChargementDeLaBase) {
  // Two users of different rank go through the same steps, so that what both receive can be told
  // apart from what only the super administrator receives.
  const uint32_t super = Utilisateur(u"chef", {FU_Super});
  const uint32_t admin = Utilisateur(u"admin", {FU_Potentiel});
  TRef<TGestionSessionsUtilisateurs> gestion(Nouveau<TGestionSessionsUtilisateurs>());
  IAccesseurBaseUTI* acces = B.AccesBase.Get();
  // Both instantiators are registered, and the identifier given to the session decides which one
  // makes the identity: a user's identifier leads to TQuiUTI, IdentAdministrateurServeur to
  // TQuiAdminServeur.
  gestion->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdminServeurPremiereConnexion>()).Get());
  gestion->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdministratif>(acces)).Get());
  gestion->AjouterRemplisseurSession(
      TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionAdminServeurPremiereConnexion>()).Get());
  gestion->AjouterRemplisseurSession(
      TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionAdministratifBaseUTI>(acces)).Get());
  // Opens a session in which only the user identifier matters to this test; the other arguments
  // are fixed. It takes an identifier, hence the IdentParNumero at the calls for users of the
  // base.
  auto ouvrir = [&](uint32_t AIdent, uint8_t AGenreClient = 1) {
    return gestion->CreerSessionClientExecutable(4, AGenreClient, TypeVersion{2026, 1}, u"poste", false, TGUID(),
                                                 false, TGUID::Nouveau(), TGUID(), TGUID(), nullptr, 0, 0, 0, AIdent,
                                                 0, 3, false, 0);
  };
  // The rights common to both users. The server administration right is left out because it
  // varies: mask 15 for the super administrator, none for the administrator, mask 24 at the first
  // connection.
  const std::vector<TGUID> droitsUTI = {IDroitsAdministration::IID, IDroitBEE::IID,
                                        IDroitGestionNotifsApplicatives::IID};
  auto tient = [](ISessionUtilisateur* S, const TGUID& G) { return S->ConnaitExtension(G); };

  // Made while the base loads: no right yet.
  B.Base()->DefinirBaseChargee(false);
  TRef<ISessionUtilisateur> sAdmin = ouvrir(Utilisateurs->IdentParNumero(admin));
  TRef<ISessionUtilisateur> sSuper = ouvrir(Utilisateurs->IdentParNumero(super));
  ASSERT_TRUE(dynamic_cast<TQuiUTI*>(sAdmin->GetQui()));
  // The identity is already there while the base loads, only the rights are missing, so the
  // sessions can be completed later without being opened again.
  for (const TGUID& g : TousLesDroitsUTI()) EXPECT_FALSE(tient(sAdmin.Get(), g) || tient(sSuper.Get(), g));

  B.Base()->DefinirBaseChargee(true);
  // The event is sent after the base is marked as loaded, because the filler that waited must find
  // it loaded when it is asked again. The sessions filled are the two opened above.
  gestion->SurEvenementImpactantSessions(TypeEventImpactantSession::EIS_ChargementBase);
  for (const TGUID& g : droitsUTI) EXPECT_TRUE(tient(sAdmin.Get(), g) && tient(sSuper.Get(), g));
  EXPECT_FALSE(tient(sAdmin.Get(), IDroitAdministrationServeur::IID));
  TRef<IDroitAdministrationServeur> serveur = DroitDeSession<IDroitAdministrationServeur>(sSuper.Get());
  ASSERT_TRUE(serveur);
  // The mask is not part of the interface, hence the cast to the class. 15 is 1 + 2 + 4 + 8, the
  // four lowest bits.
  EXPECT_EQ(dynamic_cast<TDroitAdministrationServeur*>(serveur.Get())->Masque, 15);
  EXPECT_FALSE(DroitDeSession<IDroitsAdministration>(sAdmin.Get())->EstSuperAdministrateur());
  EXPECT_TRUE(DroitDeSession<IDroitsAdministration>(sSuper.Get())->EstSuperAdministrateur());

  // The first-connection administrator: his identity and mask 24, nothing else.
  TRef<ISessionUtilisateur> sPremiere = ouvrir(IdentAdministrateurServeur);
  ASSERT_TRUE(dynamic_cast<TQuiAdminServeur*>(sPremiere->GetQui()));
  TRef<IDroitAdministrationServeur> premier = DroitDeSession<IDroitAdministrationServeur>(sPremiere.Get());
  ASSERT_TRUE(premier);
  // 24 is 8 + 16, so only the bit of value 8 is shared with the super administrator's 15. The two
  // masks are not nested: each grants something the other does not.
  EXPECT_EQ(dynamic_cast<TDroitAdministrationServeur*>(premier.Get())->Masque, 24);
  EXPECT_TRUE(premier->PeutArreterServeur() && premier->PeutCreerPremierSuperAdministrateur());
  EXPECT_FALSE(premier->PeutConfigurerBEE());
  // The base is loaded by now, so the absence of these rights comes from the identity and not from
  // the wait.
  for (const TGUID& g : droitsUTI) EXPECT_FALSE(tient(sPremiere.Get(), g));

  // The reserved identifier is left to other instantiators.
  EXPECT_EQ(MessageDe([&] { ouvrir(IdentReserve); }), u"Aucun Qui trouvé pour cette session !");
  gestion->Vider();
}

// Asks the two instantiators directly, without a session manager. In no case of the table do both
// accept, so the order in which they are registered does not matter for these.
TEST_F(DroitsSessions, InstanciateursSelonLeGenreEtLIdentifiant) {
  TRef<IInstanciateurQui> premiere(Nouveau<TInstanciateurQuiAdminServeurPremiereConnexion>());
  TRef<IInstanciateurQui> administratif(Nouveau<TInstanciateurQuiAdministratif>(B.AccesBase.Get()));
  using enum TypeGenreSession;
  // The last two columns are the expected answers. An accepted case needs an executable or HTTP
  // client and user kind 0; then the identifier chooses between the two. The last row differs from
  // the first only by its user kind, 1, and nobody takes it.
  const struct {
    TypeGenreSession Genre;
    uint8_t GenreUtilisateur;
    uint32_t Ident;
    bool Premiere, Administratif;
  } cas[] = {
      {gsClientExecutable, 0, 12, false, true},
      {gsClientHttp, 0, 12, false, true},
      {gsClientExecutable, 0, IdentAdministrateurServeur, true, false},
      {gsClientHttp, 0, IdentAdministrateurServeur, true, false},
      {gsClientExecutable, 0, IdentReserve, false, false},
      {gsApi, 0, 12, false, false},
      {gsApplicative, 0, IdentAdministrateurServeur, false, false},
      {gsClientExecutable, 1, 12, false, false},
  };
  for (const auto& c : cas) {
    // The user kind is a uint8_t, which a stream would print as a character; the conversion to int
    // makes the trace readable.
    SCOPED_TRACE(testing::Message() << int(c.Genre) << " " << int(c.GenreUtilisateur) << " " << c.Ident);
    EXPECT_EQ(premiere->EstConcernePar(c.Genre, TGUID(), nullptr, c.GenreUtilisateur, c.Ident), c.Premiere);
    EXPECT_EQ(administratif->EstConcernePar(c.Genre, TGUID(), nullptr, c.GenreUtilisateur, c.Ident),
              c.Administratif);
  }
  // Creer hands over a plain pointer that the caller must free, here through the deleter
  // TLibereurObjet. The test creates no user, so 12 shows that an identity can be made without
  // finding the user first.
  std::unique_ptr<TQui, TLibereurObjet> qui(administratif->Creer(gsClientExecutable, TGUID(), nullptr, 0, 12));
  ASSERT_TRUE(dynamic_cast<TQuiUTI*>(qui.get()));
  EXPECT_EQ(qui->GetIdent(), 12u);
}

// Calls the filler by hand on a session that notes what it is given. The session manager is left
// out, so nothing else can add an extension.
TEST_F(DroitsSessions, LeRemplisseurAjouteSesDroitsDansSonOrdre) {
  const uint32_t super = Utilisateur(u"chef", {FU_Super});
  const uint32_t admin = Utilisateur(u"admin");
  TRef<IRemplisseurSessionUtilisateur> remplisseur(Nouveau<TRemplisseurSessionAdministratifBaseUTI>(B.AccesBase.Get()));
  // The second user has no function at all, unlike the administrators of other tests, and still
  // receives the three common rights. The super administrator's extra right comes in second place,
  // not at the end.
  for (const auto& [numero, attendu] :
       {std::pair{super, std::vector<TGUID>{IDroitsAdministration::IID, IDroitAdministrationServeur::IID,
                                            IDroitBEE::IID, IDroitGestionNotifsApplicatives::IID}},
        std::pair{admin, std::vector<TGUID>{IDroitsAdministration::IID, IDroitBEE::IID,
                                            IDroitGestionNotifsApplicatives::IID}}}) {
    const uint32_t ident = Utilisateurs->IdentParNumero(numero);
    // The session takes charge of the identity created here, so it is not entrusted to references
    // as Qui() does. The same identifier goes into the identity and into the session's
    // information.
    TRef<TSessionNotee> s(Nouveau<TSessionNotee>(
        TypeGenreSession::gsClientExecutable, TGUID::Nouveau(), TGUID{},
        Nouveau<TQuiUTI>(static_cast<IAccesseurBaseUTI*>(B.AccesBase.Get()), ident),
        TypeInfosQuiSession::Create(0, 0, 0, ident, 0)));
    // Same order as the filler's contract: whether the session concerns it, whether it can fill
    // now, then the filling. The asserts stop the test before a filling that would not be allowed.
    ASSERT_TRUE(remplisseur->EstConcerne(s.Get()));
    ASSERT_TRUE(remplisseur->PeutRemplir(s.Get()));
    remplisseur->Remplir(s.Get());
    // Comparing the whole lists catches a missing right, an extra one, a double one and a change
    // of order at once.
    EXPECT_EQ(s->Ajouts, attendu);
  }
}

// --- administrative rights ---------------------------------------------------------------------------

TEST_F(DroitsSessions, NatureDesDroitsMetier) {
  const uint32_t super = Utilisateur(u"chef", {FU_Super});
  const uint32_t admin = Utilisateur(u"admin", {FU_Potentiel});
  // The identities outlive the rights objects, which hold their interface.
  std::vector<std::unique_ptr<TQui, TLibereurObjet>> identites;
  // Declared after the identities, so destroyed before them: locals are destroyed in reverse
  // order.
  std::vector<TRef<TDroitsAdministrationMetierAdministratif>> droits;
  // Keeps each identity and each rights object in the lists above, so the reference returned stays
  // usable to the end of the test. AVN chooses the derived class, which also knows the codes
  // starting at 0x2000001.
  auto droitsDe = [&](uint32_t ANumero, bool AVN) {
    identites.emplace_back(Nouveau<TQuiUTI>(static_cast<IAccesseurBaseUTI*>(B.AccesBase.Get()),
                                            Utilisateurs->IdentParNumero(ANumero)));
    TQui* qui = identites.back().get();
    droits.emplace_back(AVN ? Nouveau<TDroitsAdministrationMetierAdministratifVN>(B.AccesBase.Get(), qui)
                            : Nouveau<TDroitsAdministrationMetierAdministratif>(B.AccesBase.Get(), qui));
    return droits.back();
  };
  TRef<TDroitsAdministrationMetierAdministratif> base = droitsDe(super, false);
  TRef<TDroitsAdministrationMetierAdministratif> vn = droitsDe(super, true);
  TRef<TDroitsAdministrationMetierAdministratif> vnAdmin = droitsDe(admin, true);
  // The base class refuses the whole second family of codes (0x2000001 and after) while the VN
  // class knows part of it: 0x2000009 is answered and 0x200000A is not. Both refuse code 0.
  const struct {
    uint32_t Code;
    int Base, VN;  // -1: "Droit non géré"
  } cas[] = {
      {0x1000001, 1, 1}, {0x1000002, 0, 0}, {0x1000004, 0, 0}, {0x1FFFFFE, 2, 2}, {0x1FFFFFF, 1, 1},
      {0x2000001, -1, 1}, {0x2000005, -1, 1}, {0x2000006, -1, 0}, {0x2000007, -1, 1}, {0x2000009, -1, 1},
      {0x200000A, -1, -1}, {0x3000000, -1, -1}, {0, -1, -1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Code);
    for (const auto& variante : {std::pair{base, c.Base}, std::pair{vn, c.VN}}) {
      TDroitsAdministrationMetierAdministratif* d = variante.first.Get();
      if (variante.second < 0) {
        // One digit at least and no leading zero: code 0 gives "0" and 0x200000A gives "200000A".
        EXPECT_EQ(MessageDe([&] { d->NatureDroit(c.Code); }), u"Droit non géré (" + IntToHex(c.Code, 1) + u")");
      } else {
        EXPECT_EQ(d->NatureDroit(c.Code), variante.second);
      }
    }
  }
  // An unknown code raises the same exception here as for its nature; it is not answered by a
  // plain refusal.
  EXPECT_EQ(MessageDe([&] { vn->ADroit(0x3000000); }), u"Droit non géré (3000000)");
  // Nature 0 follows the super administrator; natures 1 and 2 are a product base's.
  EXPECT_TRUE(vn->ADroit(0x2000006));
  EXPECT_FALSE(vnAdmin->ADroit(0x2000006));
  // Natures 1 and 2 in the table above. Even the super administrator is refused, since this base
  // is not a product base.
  EXPECT_FALSE(vn->ADroit(0x2000001));
  EXPECT_FALSE(vn->ADroit(0x1FFFFFE));
  // Releases the named references first and then those in the list, so no rights object still
  // holds an identity when the identities are freed.
  base = vn = vnAdmin = nullptr;
  droits.clear();
}

TEST_F(DroitsSessions, AffecterAuGroupe) {
  const uint32_t super = Utilisateur(u"chef", {FU_Super});
  const uint32_t admin = Utilisateur(u"admin", {FU_Potentiel});
  const uint32_t groupeAdmin = Groupe(u"Administrateurs", TypeGenreAutorisation::GA_Admin);
  const uint32_t autreAdmin = Groupe(u"Autres administrateurs", TypeGenreAutorisation::GA_Admin);
  const uint32_t ordinaire = Groupe(u"Ordinaires", TypeGenreAutorisation::GA_Modif);
  // The administrator's only assignment: he manages the first server through this group, and has
  // nothing on the other one. All his answers below follow from it.
  Affecter(admin, Serveur, groupeAdmin);
  auto droit = [&](uint32_t ANumero) {
    return TRef<IDroitGestionServeur>(Nouveau<TDroitGestionServeurAdministratifVN>(B.AccesBase.Get(), Qui(ANumero).Get()));
  };
  TRef<IDroitGestionServeur> dAdmin = droit(admin), dSuper = droit(super);
  EXPECT_TRUE(dAdmin->PeutAffecterAuGroupe(Serveur, ordinaire));
  EXPECT_TRUE(dAdmin->PeutAffecterAuGroupe(Serveur, groupeAdmin)) << "son propre groupe";
  EXPECT_FALSE(dAdmin->PeutAffecterAuGroupe(Serveur, autreAdmin)) << "un autre groupe d'administration";
  EXPECT_FALSE(dAdmin->PeutAffecterAuGroupe(AutreServeur, ordinaire)) << "un serveur qu'il n'administre pas";
  // The super administrator has no assignment at all; his function is enough on any server and for
  // any group.
  EXPECT_TRUE(dSuper->PeutAffecterAuGroupe(AutreServeur, autreAdmin));
  EXPECT_TRUE(dAdmin->PeutGererServeurs());
  EXPECT_FALSE(dAdmin->PeutGererServeurDonnees(AutreServeur));
  // Attached to the first server, so the administrator's right over it comes from the main server.
  // An unknown secondary server gives a refusal and not an exception.
  const uint32_t secondaire = NouveauServeurSecondaireUTI(B.Base(), Serveur, u"{SEC}", u"Sec");
  EXPECT_TRUE(dAdmin->PeutGererServeurSecondaire(secondaire));
  EXPECT_FALSE(dAdmin->PeutGererServeurSecondaire(secondaire + 1000));
}

TEST_F(DroitsSessions, MotsDePasseDesSuperAdministrateurs) {
  const uint32_t super = Utilisateur(u"chef", {FU_Super});
  const uint32_t autreSuper = Utilisateur(u"chef2", {FU_Super});
  const uint32_t admin = Utilisateur(u"admin", {FU_Potentiel});
  const uint32_t sansDroit = Utilisateur(u"modif", {FU_Potentiel});
  const uint32_t simple = Utilisateur(u"simple");
  // The administrators' group grants flag 111 (bit 220); the other is a GA_Modif group storing it too.
  const uint32_t groupeAdmin = Groupe(u"Administrateurs", TypeGenreAutorisation::GA_Admin, TBytes(32, 0xFF));
  const uint32_t groupeModif = Groupe(u"Modification", TypeGenreAutorisation::GA_Modif, TBytes(32, 0xFF));
  // Both groups store the same 32 bytes of 0xFF. If one user is accepted and the other refused,
  // the authorisation of the group is therefore the only cause.
  Affecter(admin, Serveur, groupeAdmin);
  Affecter(sansDroit, Serveur, groupeModif);
  TRef<IGestionDroitsFonctionnelsAdmin> gestion(Nouveau<TGestionDroitsFonctionnelsAdmin>(B.AccesBase.Get()));
  B.Base()->Extensions()->AjouterExtension(
      IGestionnaireDroitModifMdPUtilisateur::IID,
      TRef<IGestionnaireDroitModifMdPUtilisateur>(Nouveau<TGestionnaireDroitModifMdPUtilisateurVN>(gestion.Get()))
          .Get());
  // Builds a new rights object at each question, so nothing remembered from an earlier answer can
  // hide the removal of the extension at the end.
  auto droit = [&](uint32_t ANumero) {
    return TRef<IDroitGestionSecuriteUTI>(
        Nouveau<TDroitGestionSecuriteUTIAdministratifVN>(B.AccesBase.Get(), Qui(ANumero).Get()));
  };
  // The administrator is accepted for a simple user and refused for a super administrator with the
  // same group on the same server: the rank of the target counts as well as the flag. An unknown
  // target is refused without an exception.
  const struct {
    const char* Cas;
    uint32_t Session, Cible;
    bool Accepte;
  } cas[] = {
      {"un super administrateur, un autre", super, autreSuper, true},
      {"un super administrateur, un simple", super, simple, true},
      {"l'administrateur au drapeau 111, un simple", admin, simple, true},
      {"l'administrateur au drapeau 111, un super administrateur", admin, autreSuper, false},
      {"un groupe GA_Modif, jamais le drapeau 111", sansDroit, simple, false},
      {"une cible inconnue", admin, simple + 1000, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    EXPECT_EQ(droit(c.Session)->PeutGererMotDePasse(c.Cible, Serveur), c.Accepte);
    EXPECT_EQ(droit(c.Session)->PeutForcerChangementMotDePasse(c.Cible, Serveur), c.Accepte);
  }
  // Same administrator and same target as the accepted case; only the server changes, and he has
  // no group there.
  EXPECT_FALSE(droit(admin)->PeutGererMotDePasse(simple, AutreServeur)) << "sans groupe: plafond de modification";
  EXPECT_TRUE(droit(super)->PeutGererPolitiquesSecurite());
  EXPECT_FALSE(droit(admin)->PeutGererPolitiquesSecurite());
  EXPECT_TRUE(droit(simple)->PeutGererSecuriteUtilisateur(simple)) << "son propre compte";
  EXPECT_FALSE(droit(simple)->PeutGererSecuriteUtilisateur(admin));
  // Without the base's password right, only super administrators.
  B.Base()->Extensions()->SupprimerExtension(IGestionnaireDroitModifMdPUtilisateur::IID);
  // This question was answered yes in the table above; only the extension has gone since then.
  EXPECT_FALSE(droit(admin)->PeutGererMotDePasse(simple, Serveur));
  EXPECT_TRUE(droit(super)->PeutGererMotDePasse(simple, Serveur));
}

TEST_F(DroitsSessions, NotificationsApplicativesEtHebergement) {
  const uint32_t admin = Utilisateur(u"admin", {FU_Potentiel});
  const uint32_t simple = Utilisateur(u"simple");
  auto notifs = [&](uint32_t ANumero) {
    return TRef<IDroitGestionNotifsApplicatives>(
        Nouveau<TDroitGestionNotifsApplicativesAdministratif>(B.AccesBase.Get(), Qui(ANumero).Get()));
  };
  // For an administrator the list may name several users. For a simple user, the checks below
  // accept only a list made of himself, once: empty, doubled or naming someone else, it is
  // refused.
  EXPECT_TRUE(notifs(admin)->PeutCreerPourCibles({simple, admin}));
  EXPECT_TRUE(notifs(simple)->PeutCreerPourCibles({simple}));
  EXPECT_FALSE(notifs(simple)->PeutCreerPourCibles({}));
  EXPECT_FALSE(notifs(simple)->PeutCreerPourCibles({simple, simple}));
  EXPECT_FALSE(notifs(simple)->PeutCreerPourCibles({admin}));
  EXPECT_FALSE(notifs(simple)->PeutSupprimerNotifications({1}));
  EXPECT_FALSE(notifs(admin)->PeutPurgerNotifications());
  EXPECT_TRUE(notifs(simple)->PeutMarquerLuPourUtilisateur(simple));
  // Marking as read belongs to the target himself; being an administrator does not give it for
  // another user.
  EXPECT_FALSE(notifs(admin)->PeutMarquerLuPourUtilisateur(simple));

  TypeUtilisateur u = Utilisateurs->Get(simple);
  u.AutorisationAccesConsoleHebergement = true;
  Utilisateurs->ModifierArticle(simple, u);
  // The console needs both the user's own authorisation and a suitable mode: the administrator
  // without the authorisation is refused, and so is the authorised user in mode 2.
  for (const auto& [numero, mode, attendu] : {std::tuple{simple, uint8_t(0), true}, std::tuple{admin, uint8_t(0), false},
                                               std::tuple{simple, uint8_t(2), false}}) {
    TRef<IDroitHebergement> h(
        Nouveau<TDroitHebergementAdministratif>(B.AccesBase.Get(), Qui(numero).Get(), mode));
    EXPECT_EQ(h->PeutAccederConsoleHebergement(), attendu);
  }

  // Without a user base, nothing that reads it is granted.
  B.AccesBase->Base = nullptr;
  // Only the accessor has lost its base. The fixture still holds the base itself, so Qui() can go
  // on reading the identifiers while the right finds nothing to consult.
  EXPECT_FALSE(notifs(admin)->PeutCreerPourCibles({simple}));
  // The other way of having no base: the accessor itself is null. The answer is again a refusal
  // and not a failure.
  EXPECT_FALSE(TRef<IDroitGestionServeur>(Nouveau<TDroitGestionServeurAdministratifVN>(nullptr, Qui(admin).Get()))
                   ->PeutGererServeurs());
}

// --- functional rights -------------------------------------------------------------------------------

TEST_F(DroitsSessions, DroitsFonctionnelsPlafonnesParLAutorisation) {
  TRef<TGestionDroitsFonctionnelsAdmin> gestion(Nouveau<TGestionDroitsFonctionnelsAdmin>(B.AccesBase.Get()));
  // All 256 bits are asked for, so what the group gets back is exactly the ceiling of its
  // authorisation.
  const TBytes tout(32, 0xFF);
  const struct {
    TypeGenreAutorisation Autorisation;
    const EnsembleDroitsFonctionnels& Plafond;
  } cas[] = {
      {TypeGenreAutorisation::GA_Admin, PlafondAdministration()},
      {TypeGenreAutorisation::GA_Modif, PlafondModification()},
      {TypeGenreAutorisation::GA_ModifRestreinte, PlafondRestreint()},
      {TypeGenreAutorisation::GA_Consult, PlafondRestreint()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.Autorisation));
    const uint32_t g = Groupe(u"G" + IntToStr(int(c.Autorisation)), c.Autorisation, tout);
    EXPECT_EQ(gestion->EnsembleDroitsGroupe(g), c.Plafond);
    TypeDroitsFonctionnelsAdmin r;
    gestion->GetDroitsGroupe(r, g);
    EXPECT_EQ(r[DroitFonctionnelModifierMotDePasse], c.Autorisation == TypeGenreAutorisation::GA_Admin)
        << "le bit 220 ne vient que d'un groupe d'administration";
  }
  // An unknown group gives the empty set, without an exception.
  EXPECT_EQ(gestion->EnsembleDroitsGroupe(987654), EnsembleDroitsFonctionnels());
  // A short stored array reads as zeros past its end.
  const uint32_t court = Groupe(u"Court", TypeGenreAutorisation::GA_Admin, TBytes{0x02});
  // Byte 0 holds 0x02, which is bit 1. EnsembleDeBits takes ranges with both ends included, so {1,
  // 1} is that single bit.
  EXPECT_EQ(gestion->EnsembleDroitsGroupe(court), EnsembleDeBits({{1, 1}}));

  // A super administrator holds the administration ceiling anywhere; an
  // administrator without a group the modification ceiling.
  const uint32_t super = Utilisateur(u"chef", {FU_Super});
  const uint32_t admin = Utilisateur(u"admin");
  TypeDroitsFonctionnelsAdmin r;
  gestion->GetDroitsAdministrateur(r, super, AutreServeur);
  EXPECT_EQ(r, RecordDeEnsembleDroitsFonctionnels(PlafondAdministration()));
  // The same record is used again, so the equality below also shows that the call overwrites the
  // flags left by the super administrator.
  gestion->GetDroitsAdministrateur(r, admin, AutreServeur);
  EXPECT_EQ(r, RecordDeEnsembleDroitsFonctionnels(PlafondModification()));
  EXPECT_FALSE(r[DroitFonctionnelModifierMotDePasse]);
}

TEST(DroitsFonctionnels, ConversionsEtBitsPerdus) {
  // Every flag but 122 and 123 goes through its bit and back.
  TypeDroitsFonctionnelsAdmin tous;
  tous.Drapeaux.fill(true);
  TypeDroitsFonctionnelsAdmin relu = RecordDeEnsembleDroitsFonctionnels(EnsembleDroitsFonctionnelsDeRecord(tous));
  // The two exceptions have no bit of their own, so they come back false although they were set to
  // true.
  for (int d = 0; d < NombreDroitsFonctionnelsAdmin; ++d) EXPECT_EQ(relu[d], d != 122 && d != 123) << d;
  EXPECT_EQ(EnsembleDroitsFonctionnelsDeRecord(tous).count(), 133u);
  EXPECT_EQ(BitDuDroitFonctionnel(DroitFonctionnelModifierMotDePasse), 220);
  // Bits no flag carries are lost on a read and save.
  const EnsembleDroitsFonctionnels perdus =
      EnsembleDeBits({{0, 0}, {2, 2}, {29, 29}, {54, 54}, {88, 99}, {105, 150}, {180, 180}, {183, 183}, {196, 219}, {221, 255}});
  // The opposite direction, from bits to flags and back: nothing comes through, so none of these
  // ranges holds a flag's bit.
  EXPECT_EQ(EnsembleDroitsFonctionnelsDeRecord(RecordDeEnsembleDroitsFonctionnels(perdus)), EnsembleDroitsFonctionnels());
  // The ranges hold 123 bits and the flags 133, and 123 + 133 = 256. A full union therefore also
  // proves that the two sets do not overlap.
  EXPECT_EQ((perdus | EnsembleDroitsFonctionnelsDeRecord(tous)).count(), 256u) << "chaque bit a un drapeau ou est perdu";
  // The stored bytes: bit n in byte n div 8.
  const TBytes octets = OctetsDeEnsembleDroitsFonctionnels(EnsembleDeBits({{0, 0}, {9, 9}, {255, 255}}));
  EXPECT_EQ(octets.size(), 32u);
  // Bit 0 gives 0x01 in byte 0. Bit 9 is in byte 1 at position 1, so 0x02. Bit 255 is in byte 31
  // at position 7, so 0x80.
  EXPECT_EQ(octets[0], 0x01);
  EXPECT_EQ(octets[1], 0x02);
  EXPECT_EQ(octets[31], 0x80);
  EXPECT_EQ(EnsembleDroitsParDefautGroupe(0), PlafondModification());
  EXPECT_EQ(EnsembleDroitsParDefautGroupe(1).count(), 109u);
  EXPECT_EQ(EnsembleDroitsParDefautGroupe(7).count(), 34u);
}

} // namespace
