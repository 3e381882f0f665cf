// The import of another user base: what is matched, created or updated,
// nobody made super administrator by a crafted base, the policies replaced
// only by who may manage them and only by conforming ones, and the merge of
// the controller's manager through the registered service.
#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Encodage.h"
#include "serialisation/BinaryFormatter.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/services/ServiceImportBaseUtilisateurs.h"
#include "userbase/tests/NetBaseUTIFichierEssai.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

// A working base whose file version the test chooses, as a reader of old
// bases would report it.
class TNetBaseUTIVersionEssai : public TNetBaseUTI {
  QL_CLASSE(TNetBaseUTIVersionEssai, TNetBaseUTI)
public:
  using TNetBaseUTI::TNetBaseUTI;
  // Once read: the reading itself goes by the stream's own version.
  TypeVersion GetVersionFichier() override {
    // With VersionLue left empty, the parent's answer is given at any time, so a test that sets
    // nothing gets an ordinary base.
    return VersionLue.EstVide() || !EstEtat(EtatChargee) ? TNetBaseUTI::GetVersionFichier() : VersionLue;
  }
  // Static because the working base is built inside the import and the test has no pointer to it.
  // The value is therefore shared by each instance and outlives a test, which is why SetUp and
  // TearDown both empty it.
  static inline TypeVersion VersionLue;
};

// The manager's own base (genre 0) sees the test's sessions; a working base
// sees none.
class TInstanciateurImportEssai : public TInstanciateurProfilsEssai {
  QL_CLASSE(TInstanciateurImportEssai, TInstanciateurProfilsEssai)
public:
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    // The data base is built first because the net base takes it as a constructor argument. For a
    // genre other than 0 the access pointer is null, so the rights checked during an import are
    // those of the receiving base's session.
    ABaseXi = Nouveau<TBaseXiUTI>(3, AGenre == 0 ? Acces.Get() : nullptr, nullptr, OptionsBaseUTIControleur);
    auto* base = Nouveau<TNetBaseUTIVersionEssai>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
    base->DefinirProduit(4, 0);
    ANetBase = base;
  }
  // Handed by pointer to the genre 0 base, so a session put in it after that base exists is still
  // the one the base sees.
  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
};

// New users get an initial password drawn under the staff's policy.
void PolitiquePersonnelEssai(TBaseXiUTI* ABase) {
  TypePolitiqueSecurite p;
  // The record is initialised before its fields are set; in the other order the defaults could
  // overwrite the values chosen here.
  ABase->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
  p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
  p.TailleMinMotDePasse = 12;
  p.OptionsGenerationMotDePasse = {TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre,
                                   TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre,
                                   TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial};
  p.DureeMaximumMotDePasse = 365;
  ABase->PolitiqueSecurite()->CreerArticle(p);
}

// The bytes of a whole base, as another program sends them.
TBytes OctetsBase(TNetBase* ABase) {
  // The stream is declared outside the block so that it outlives the formatter writing to it, and
  // the formatter is destroyed before the bytes are taken.
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    ABase->Ecrire(f.get(), 0, 0, 0, nullptr);
  }
  return flux.Bytes();
}

// The other base, filled by the test.
struct TBaseSource {
  TBaseProfilsOuverte Ouverte;
  // The base is made new here, so a test can add records as soon as the source is constructed.
  TBaseSource() { Ouverte.Net->NouvelleBase(true, nullptr, false); }
  TBaseXiUTI* Base() const { return Ouverte.Base(); }
  TBytes Octets() const { return OctetsBase(Ouverte.Net); }

  // By default the group is open to ORVIK alone. Passing false twice gives a group that no client
  // may use, which the import is expected to reject. Returns the number of the new record in the
  // source base, which has no meaning in the receiving one.
  uint32_t Groupe(const String& ANom, bool AOrvik = true, bool ADodo = false) {
    TypeGroupeUtilisateurs g;
    Base()->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
    g.Nom = ANom;
    g.Autorisations = TypeGenreAutorisation::GA_Modif;
    g.ConnexionAutorisee[TypeGenreClientMetier::GCM_ORVIK] = AOrvik;
    g.ConnexionAutorisee[TypeGenreClientMetier::GCM_DODOZEZAVOD] = ADodo;
    return Base()->GroupeUtilisateurs()->CreerArticle(g);
  }
  // The helper creates the user, then the record is read back, completed and written again. The
  // base function is added to whatever the test asks for, so AFonctions holds only the extras.
  uint32_t Utilisateur(const String& ANom, const String& ALogin, TypeFonctionsUtilisateur AFonctions = {}) {
    const uint32_t n = NouvelUtilisateurUTI(Base(), ANom, ALogin);
    TypeUtilisateur u = Base()->Utilisateur()->Get(n);
    u.FonctionsUtilisateur = TypeFonctionsUtilisateur{TypeFonctionUtilisateur::FU_UtilisateurBase} + AFonctions;
    u.Email = TypeChaineChiffreeSensible::CreateAvecFournisseur(ANom + u"@ecole.be",
                                                                 Base()->GetFournisseurChiffreurs().Get());
    Base()->Utilisateur()->ModifierArticle(n, u);
    return n;
  }
  // Length and duration vary from one call to the next while the generation options stay the same,
  // so policies built here differ only by the kind of person and these two numbers.
  void Politique(TypeGenreIndividuAuthentifiable AGenre, int32_t ATaille, int32_t ADuree) {
    TypePolitiqueSecurite p;
    Base()->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
    p.GenreIndividuAuthentifiable = AGenre;
    p.TailleMinMotDePasse = ATaille;
    p.OptionsGenerationMotDePasse = {TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre,
                                     TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre,
                                     TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial};
    p.DureeMaximumMotDePasse = ADuree;
    Base()->PolitiqueSecurite()->CreerArticle(p);
  }
};

using enum TypeOptionRecuperation;
// With both kinds supported, a group is rejected for its clients only when it allows neither of
// them.
const TypeGenresClientMetier TousClients{TypeGenreClientMetier::GCM_ORVIK, TypeGenreClientMetier::GCM_DODOZEZAVOD};

// B is the receiving base and the services are called on it. Gestion is what the import finds in
// the extension dictionary, and Instanciateur makes the working bases into which the received
// bytes are read. Each test fills a TBaseSource, turns it into bytes and compares the counters and
// the content of B afterwards.
class ImportBaseUtilisateurs : public ::testing::Test {
protected:
  void SetUp() override {
    TNetBaseUTIVersionEssai::VersionLue = TypeVersion();
    // The dictionary is a singleton shared by the whole program, so the entry must be taken out
    // again in TearDown or the next test would find a manager that is gone.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionNetBaseUtilisateurs::IID,
                                                       static_cast<IGestionNetBaseUtilisateurs*>(Gestion.Get()));
    // The caller: a potential administrator holding every right, not a
    // super administrator.
    Administrateur = NouvelUtilisateurUTI(B.Base(), u"Admin", u"admin");
    TypeUtilisateur a = B.Base()->Utilisateur()->Get(Administrateur);
    // The set is assigned, not extended, so whatever functions the helper gave are dropped and the
    // caller holds exactly these two.
    a.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_AdminBasePotentiel};
    B.Base()->Utilisateur()->ModifierArticle(Administrateur, a);
    // The empty list means no exception: each right is granted. Tests that need a refusal change
    // this for one question.
    AjouterDroitsSauf(B.SessionUtilisateur(Administrateur).Get(), {});
    PolitiquePersonnelEssai(B.Base());
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionNetBaseUtilisateurs::IID);
    TNetBaseUTIVersionEssai::VersionLue = TypeVersion();
  }

  // The defaulted comparison lets one expectation check all the counters together, in the order
  // groups created, groups modified, users created, users modified, then the first names flag. An
  // empty TCompteurs{} thus means that the import did nothing it counts.
  struct TCompteurs {
    uint32_t GroupesCrees = 0, GroupesModifies = 0, UtilisateursCrees = 0, UtilisateursModifies = 0;
    bool IdentifierPrenoms = false;
    bool operator==(const TCompteurs&) const = default;
  };
  // Also expects a null result, meaning that no record was reported as left out. A test that
  // awaits such a report, or other client kinds, calls the service directly. IdentifierPrenoms
  // stays false because this call does not fill it. An exception from the service passes through
  // to the caller, which MessageDe relies on.
  TCompteurs Fusionner(const TBytes& AOctets, TypeOptionsRecuperation AOptions) {
    TCompteurs c;
    EXPECT_EQ(B.Service<IServiceImportBaseUtilisateurs>()->FusionnerDonnees(
                  AOctets, TousClients, AOptions, c.GroupesCrees, c.GroupesModifies, c.UtilisateursCrees,
                  c.UtilisateursModifies),
              nullptr);
    return c;
  }
  // The same call shape with one more output, IdentifierPrenoms. Nothing is checked here, so the
  // expectations are left to the test.
  TCompteurs Recuperer(const TBytes& AOctets, TypeOptionsRecuperation AOptions) {
    TCompteurs c;
    B.Service<IServiceImportBaseUtilisateurs>()->RecupererDonnees(AOctets, TousClients, AOptions, c.GroupesCrees,
                                                                   c.GroupesModifies, c.UtilisateursCrees,
                                                                   c.UtilisateursModifies, c.IdentifierPrenoms);
    return c;
  }
  // Returns 0 when no user has this login, which is how the tests check that a user was not
  // imported.
  uint32_t UtilisateurParLogin(const String& ALogin) {
    return B.Base()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(ALogin));
  }

  // Members are built in this order and destroyed in reverse: Gestion receives the instantiator's
  // pointer, so it must come after it and go before it.
  TBaseUTIServie B;
  TRef<TInstanciateurImportEssai> Instanciateur{Nouveau<TInstanciateurImportEssai>()};
  TRef<TGestionBaseUtilisateurs> Gestion{Nouveau<TGestionBaseUtilisateurs>(nullptr, Instanciateur.Get(), nullptr,
                                                                           nullptr, nullptr, String(), false)};
  uint32_t Administrateur = 0;
};

// Imports one set of bytes twice. The first pass creates what is new, and the second must
// recognise all of it and write nothing.
TEST_F(ImportBaseUtilisateurs, LesMemesOctetsDeuxFoisNeCreentRienLaSecondeFois) {
  TBaseSource source;
  const uint32_t profs = source.Groupe(u"Profs");
  // Open to no client, so it is rejected: one group is counted as created below, not two.
  source.Groupe(u"Invisibles", false, false);
  const uint32_t serveur = NouveauServeurUTI(source.Base(), u"{SRC-1}", u"LYCEE");
  const uint32_t dupont = source.Utilisateur(u"Dupont", u"edupont");
  source.Utilisateur(u"Martin", u"pmartin");
  TypeAffectationUtilisateur a;
  source.Base()->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
  a.NumeroServeurDonnees = serveur;
  a.NumeroUtilisateur = dupont;
  a.NumeroGroupeUtilisateurs = profs;
  source.Base()->AffectationUtilisateur()->CreerArticle(a);
  const TBytes octets = source.Octets();

  // Updating is not asked for. Martin has no assignment, so OR_UtilisateurOrphelin is passed and
  // he is expected among the two users created.
  const TypeOptionsRecuperation options{OR_Creer, OR_UtilisateurOrphelin};
  // One group, Profs, and two users, Dupont and Martin.
  EXPECT_EQ(Fusionner(octets, options), (TCompteurs{1, 0, 2, 0, false}));
  const uint32_t cree = UtilisateurParLogin(u"edupont");
  ASSERT_NE(cree, 0u);
  // Enciphered fields are readable with this base's keys.
  EXPECT_EQ(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(B.Base()->Utilisateur()->Get(cree).Email,
                                                                   B.Base()->GetFournisseurChiffreurs().Get()),
            u"Dupont@ecole.be");
  // The server became a model holding its assignment.
  const uint32_t modele = B.Base()->ModeleServeurDonnees()->NumeroParNom(u"Modèle LYCEE");
  ASSERT_NE(modele, 0u);
  EXPECT_EQ(B.Base()->ModeleAffectationUtilisateur()->GetIdentsParModeleServeurDonnees(modele).size(), 1u);
  EXPECT_EQ(B.Base()->GroupeUtilisateurs()->NumeroParNom(u"Invisibles"), 0u);

  // The counters alone could miss a write that is not counted, so the bytes of the whole base are
  // compared as well.
  const TBytes avant = B.Image();
  EXPECT_EQ(Fusionner(octets, options), TCompteurs{});
  EXPECT_EQ(B.Image(), avant);
}

// A crafted base cannot make anybody administrator for a caller who is not
// a super administrator: created users lose the functions, an overwritten
// user keeps his own, a super administrator of this base is never
// overwritten.
TEST_F(ImportBaseUtilisateurs, UneBaseForgeeNeDonnePasLeSuperAdministrateur) {
  constexpr TypeFonctionUtilisateur super = TypeFonctionUtilisateur::FU_SuperAdministrateur;
  // Durand exists here first, with the base function alone, so the import matches him by login and
  // may overwrite him.
  const uint32_t existant = NouvelUtilisateurUTI(B.Base(), u"Durand", u"adurand");
  {
    TypeUtilisateur durand = B.Base()->Utilisateur()->Get(existant);
    durand.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase};
    B.Base()->Utilisateur()->ModifierArticle(existant, durand);
  }
  TBaseSource source;
  // Three cases in one file: Pirate is unknown here and will be created, Durand is an ordinary
  // user to update, and Admin is the caller himself, also matched by login.
  source.Utilisateur(u"Pirate", u"pirate", {super, TypeFonctionUtilisateur::FU_AdminBasePotentiel});
  source.Utilisateur(u"Durand", u"adurand", {super});
  source.Utilisateur(u"Admin", u"admin", {super});

  // One user created, Pirate, and two modified, Durand and Admin. The users are thus really
  // imported, and only the functions are held back.
  EXPECT_EQ(Fusionner(source.Octets(), {OR_Creer, OR_MettreAJour, OR_UtilisateurOrphelin}),
            (TCompteurs{0, 0, 1, 2, false}));
  const uint32_t pirate = UtilisateurParLogin(u"pirate");
  ASSERT_NE(pirate, 0u);
  EXPECT_FALSE(B.Base()->Utilisateur()->GetFonctionsUtilisateur(pirate).Contient(super));
  EXPECT_FALSE(B.Base()->Utilisateur()->GetFonctionsUtilisateur(pirate).Contient(
      TypeFonctionUtilisateur::FU_AdminBasePotentiel));
  EXPECT_FALSE(B.Base()->Utilisateur()->GetFonctionsUtilisateur(existant).Contient(super));
  EXPECT_FALSE(B.Base()->Utilisateur()->GetFonctionsUtilisateur(existant).Contient(
      TypeFonctionUtilisateur::FU_AdminBasePotentiel));
  EXPECT_FALSE(B.Base()->Utilisateur()->GetFonctionsUtilisateur(Administrateur).Contient(super));
  // Covers the whole base, beyond the three users checked by name.
  EXPECT_TRUE(B.Base()->Utilisateur()->NumerosSuperAdministrateurs().empty());

  // A super administrator of this base stays as he is.
  TypeUtilisateur racine = B.Base()->Utilisateur()->Get(existant);
  racine.FonctionsUtilisateur.Inclure(super);
  // Set only on this side, so an overwrite from the other base would show in the image.
  racine.Prenom = u"Anne";
  B.Base()->Utilisateur()->ModifierArticle(existant, racine);
  const TBytes avant = B.Image();
  TBaseSource autre;
  autre.Utilisateur(u"Durand", u"adurand");
  // The one matching user is protected, so nothing is counted. Fusionner also checks that he is
  // passed over without a report.
  EXPECT_EQ(Fusionner(autre.Octets(), {OR_MettreAJour}), TCompteurs{});
  EXPECT_EQ(B.Image(), avant);
}

// A record of the file that the base refuses (a name over its bound, in a
// file written by something else) is left out, the others imported; what
// was left out comes back in the base's own sentence, the field and bound
// named.
TEST_F(ImportBaseUtilisateurs, UnEnregistrementRefuseEstDitDansLaPhraseDeLaBase) {
  TBaseSource source;
  source.Utilisateur(u"Martin", u"amartin");
  // The trailing underscore is there because long is a reserved word.
  const uint32_t long_ = source.Utilisateur(u"Long", u"along");
  // Written past the checks, as another program could have.
  const_cast<TypeUtilisateur*>(source.Base()->Utilisateur()->DonneesSiExiste(long_))->Nom = String(300, u'n');
  // The service is called directly because Fusionner would fail on the report that this test
  // awaits.
  uint32_t groupesCrees = 0, groupesModifies = 0, utilisateursCrees = 0, utilisateursModifies = 0;
  TRef<IResultat> r = B.Service<IServiceImportBaseUtilisateurs>()->FusionnerDonnees(
      source.Octets(), TousClients, {OR_Creer, OR_MettreAJour, OR_UtilisateurOrphelin}, groupesCrees, groupesModifies,
      utilisateursCrees, utilisateursModifies);
  // Martin alone; Long is neither created nor counted.
  EXPECT_EQ(utilisateursCrees, 1u);
  EXPECT_NE(UtilisateurParLogin(u"amartin"), 0u);
  EXPECT_EQ(UtilisateurParLogin(u"along"), 0u);
  ASSERT_TRUE(r);
  // The import went on: not an error as a whole.
  EXPECT_FALSE(r->EstErreur());
  // One sub-result for the one refused record; the next line reads the first element, hence the
  // assertion.
  ASSERT_EQ(r->NbSousResultats(), 1);
  // The 300 letter name is quoted by its first 64 letters and an ellipsis, while the reason gives
  // the real length, 300, against the bound of 256.
  EXPECT_EQ(r->SousResultats()[0]->GetMessage(),
            u"Utilisateur « " + String(64, u'n') + u"… » non importé : Le champ « Nom » ne peut pas dépasser 256 "
            u"caractères (le texte donné en compte 300).");
}

// Groups: matched by role, then by name; an administration group takes only
// its automatic disconnection; a group only unsupported clients may use is
// rejected; without creation, a group is still created for a user already
// here by login.
TEST_F(ImportBaseUtilisateurs, LesGroupesAppariesMisAJourCreesOuRejetes) {
  TXiGroupeUtilisateurs* groupes = B.Base()->GroupeUtilisateurs();
  TypeGroupeUtilisateurs admin;
  groupes->InitialiserNouvelArticle(&admin);
  admin.Nom = u"Administrateurs";
  admin.Autorisations = TypeGenreAutorisation::GA_Admin;
  // The role by which the two administration groups are matched, since their names differ:
  // Administrateurs here, Administration in the source.
  admin.OrigineCreation = TypeOrigineCreationGroupeUtilisateur::OCGU_Admin;
  admin.Droits = {1, 2};
  const uint32_t adminIci = groupes->CreerArticle(admin);
  NouvelUtilisateurUTI(B.Base(), u"Durand", u"adurand");

  TBaseSource source;
  // Copied from the local group, so the role and the authorisation are the same. The name, the
  // rights and the ORVIK access are changed to show that they are not taken over, and the
  // disconnection settings to show that they are.
  TypeGroupeUtilisateurs adminSource = admin;
  adminSource.Nom = u"Administration";
  adminSource.DeconnexionAuto = true;
  adminSource.DelaiDeconnexion = 600;
  adminSource.Droits = {9, 9, 9};
  adminSource.ConnexionAutorisee[TypeGenreClientMetier::GCM_ORVIK] = true;
  source.Base()->GroupeUtilisateurs()->CreerArticle(adminSource);
  const uint32_t profs = source.Groupe(u"Profs", true, true);
  // Nobody is assigned to this group, so without OR_Creer nothing calls for its creation.
  source.Groupe(u"Vie scolaire");
  // Durand is assigned to it, as he is to Profs, but it is open only to DODOZEZAVOD, which this
  // import does not support. The rejection must win over the need of an existing user.
  const uint32_t tablettes = source.Groupe(u"Tablettes", false, true);
  const uint32_t serveur = NouveauServeurUTI(source.Base(), u"{SRC-1}", u"LYCEE");
  const uint32_t durand = source.Utilisateur(u"Durand", u"adurand");
  for (uint32_t groupe : {profs, tablettes}) {
    TypeAffectationUtilisateur a;
    source.Base()->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
    // Each assignment has its own server: LYCEE for Profs, and AUTRE, created only on the second
    // turn, for Tablettes.
    a.NumeroServeurDonnees = groupe == profs ? serveur : NouveauServeurUTI(source.Base(), u"{SRC-2}", u"AUTRE");
    a.NumeroUtilisateur = durand;
    a.NumeroGroupeUtilisateurs = groupe;
    source.Base()->AffectationUtilisateur()->CreerArticle(a);
  }

  TCompteurs c;
  // Called directly because only ORVIK is supported here, where the helpers pass both kinds. The
  // returned report is not examined.
  B.Service<IServiceImportBaseUtilisateurs>()->FusionnerDonnees(
      source.Octets(), {TypeGenreClientMetier::GCM_ORVIK}, {OR_MettreAJour}, c.GroupesCrees, c.GroupesModifies,
      c.UtilisateursCrees, c.UtilisateursModifies);
  // Profs is the group created and the administration group the one modified. Durand is not
  // counted as modified: unlike the tests that expect an update, this one leaves him the functions
  // given by NouvelUtilisateurUTI.
  EXPECT_EQ(c, (TCompteurs{1, 1, 0, 0, false}));
  const TypeGroupeUtilisateurs adminApres = groupes->Get(adminIci);
  EXPECT_EQ(adminApres.Nom, u"Administrateurs");
  EXPECT_TRUE(adminApres.DeconnexionAuto);
  EXPECT_EQ(adminApres.DelaiDeconnexion, 600u);
  EXPECT_EQ(adminApres.Droits, (TBytes{1, 2}));
  const uint32_t profsIci = groupes->NumeroParNom(u"Profs");
  ASSERT_NE(profsIci, 0u);
  EXPECT_TRUE(groupes->Get(profsIci).ConnexionAutorisee[TypeGenreClientMetier::GCM_ORVIK]);
  // Profs was open to both clients in the source; the access of the unsupported one is cut on
  // creation.
  EXPECT_FALSE(groupes->Get(profsIci).ConnexionAutorisee[TypeGenreClientMetier::GCM_DODOZEZAVOD]);
  EXPECT_EQ(groupes->NumeroParNom(u"Vie scolaire"), 0u);
  EXPECT_EQ(groupes->NumeroParNom(u"Tablettes"), 0u);
}

// The known devices of created users come along, readable with this base's
// keys, under a right lent for the import alone; those of updated users
// stay behind.
TEST_F(ImportBaseUtilisateurs, LesAppareilsConnusDesUtilisateursCreesSuivent) {
  // An ordinary user, whom the caller may overwrite.
  {
    TypeUtilisateur durand = B.Base()->Utilisateur()->Get(NouvelUtilisateurUTI(B.Base(), u"Durand", u"adurand"));
    durand.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase};
    B.Base()->Utilisateur()->ModifierArticle(B.Base()->Utilisateur()->NumeroParIdent(durand.Ident), durand);
  }
  TBaseSource source;
  const uint32_t dupont = source.Utilisateur(u"Dupont", u"edupont");
  const uint32_t durand = source.Utilisateur(u"Durand", u"adurand");
  TRef<IFournisseurChiffreurs> chiffreursSource = source.Base()->GetFournisseurChiffreurs();
  // Both users get an identical device, so the owner of the one found after the import tells whose
  // device was brought along.
  for (uint32_t u : {dupont, durand}) {
    TypeSourceConnexionConnue s;
    source.Base()->SourceConnexionConnue()->InitialiserNouvelArticle(&s);
    s.NumeroUtilisateur = u;
    s.Genre = TypeGenreSourceConnexion::GSC_Navigateur;
    s.LibelleSaisi = TypeChaineChiffree::CreateAvecFournisseur(u"Portable", chiffreursSource.Get());
    s.LibelleSysteme = TypeChaineChiffree::CreateAvecFournisseur(u"Firefox", chiffreursSource.Get());
    s.IdentifiantSysteme = TypeChaineChiffree::CreateAvecFournisseur(u"ID-42", chiffreursSource.Get());
    source.Base()->SourceConnexionConnue()->CreerArticle(s);
  }
  // The caller may not manage anybody's devices himself.
  TRef<ISessionUtilisateur> session = B.SessionUtilisateur(Administrateur);
  // The security question is first left out of the general grant, then given to an object that
  // answers no, so the session meets an explicit refusal.
  AjouterDroitsSauf(session.Get(), {IDroitGestionSecuriteUTI::IID});
  TRef<IInterface> refus(static_cast<IDroitBEE*>(Nouveau<TDroitsUniformesEssai>(false)));
  AjouterDroits(session.Get(), refus.Get(), {IDroitGestionSecuriteUTI::IID});

  EXPECT_EQ(Fusionner(source.Octets(), {OR_Creer, OR_MettreAJour, OR_UtilisateurOrphelin}),
            (TCompteurs{0, 0, 1, 1, false}));
  TXiSourceConnexionConnue* sources = B.Base()->SourceConnexionConnue();
  // One device for two in the source: Dupont's, as he was created. It is asserted because front()
  // below needs at least one record.
  ASSERT_EQ(sources->NbArticles(), 1);
  const TypeSourceConnexionConnue s = sources->Get(sources->GetNumeros().front());
  EXPECT_EQ(s.NumeroUtilisateur, UtilisateurParLogin(u"edupont"));
  TRef<IFournisseurChiffreurs> chiffreurs = B.Base()->GetFournisseurChiffreurs();
  EXPECT_EQ(TypeChaineChiffree::DechiffrerAvecFournisseur(s.LibelleSaisi, chiffreurs.Get()), u"Portable");
  EXPECT_EQ(TypeChaineChiffree::DechiffrerAvecFournisseur(s.IdentifiantSysteme, chiffreurs.Get()), u"ID-42");
  // The lent right is gone with the call.
  EXPECT_FALSE(DroitDeSession<IDroitGestionSecuriteUTI>(session.Get())->PeutGererSecuriteUtilisateurs());
}

// Only the caller who may manage the policies replaces them, and only with
// conforming ones; a policy only the other base has is not created.
TEST_F(ImportBaseUtilisateurs, LesPolitiquesRemplaceesSeulementConformesEtParQuiLePeut) {
  using enum TypeGenreIndividuAuthentifiable;
  // Each policy plays one case: Professeur is accepted, Eleve is refused for not conforming, and
  // Responsable has no counterpart in the receiving base.
  TBaseSource source;
  source.Politique(GIAU_Professeur, 14, 90);
  source.Politique(GIAU_Eleve, 8, 90);
  source.Politique(GIAU_Responsable, 16, 90);
  // Both start from a length of 12 and a duration of 365, values that differ from the source's, so
  // a replacement cannot go unnoticed.
  for (TypeGenreIndividuAuthentifiable g : {GIAU_Professeur, GIAU_Eleve}) {
    TypePolitiqueSecurite p;
    B.Base()->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
    p.GenreIndividuAuthentifiable = g;
    p.TailleMinMotDePasse = 12;
    p.DureeMaximumMotDePasse = 365;
    B.Base()->PolitiqueSecurite()->CreerArticle(p);
  }
  const TBytes octets = source.Octets();

  // Every right but the policies' question.
  TRef<ISessionUtilisateur> session = B.SessionUtilisateur(Administrateur);
  AjouterDroitsSauf(session.Get(), {IDroitGestionSecuriteUTI::IID});
  TRef<IInterface> refus(static_cast<IDroitBEE*>(Nouveau<TDroitsUniformesEssai>(false)));
  AjouterDroits(session.Get(), refus.Get(), {IDroitGestionSecuriteUTI::IID});
  const TBytes avant = B.Image();
  // The refusal ends the call with an exception, whose text MessageDe returns, and the unchanged
  // image shows that it comes before any write.
  EXPECT_EQ(MessageDe([&] { Fusionner(octets, {OR_PolitiquesSecurite}); }), u"Droits insuffisants");
  EXPECT_EQ(B.Image(), avant);

  // The same bytes are sent again with the right restored, so the right alone explains the
  // different outcome.
  AjouterDroitsSauf(B.SessionUtilisateur(Administrateur).Get(), {});
  Fusionner(octets, {OR_PolitiquesSecurite});
  TXiPolitiqueSecurite* politiques = B.Base()->PolitiqueSecurite();
  // Both values come from the source, 12 becoming 14 and 365 becoming 90: the policy is replaced
  // as a whole.
  EXPECT_EQ(politiques->GetPolitique(GIAU_Professeur).TailleMinMotDePasse, 14);
  EXPECT_EQ(politiques->GetPolitique(GIAU_Professeur).DureeMaximumMotDePasse, 90);
  // Still 12 and not the 8 of the source, and the call did not fail because of it: a policy that
  // does not conform is passed over on its own.
  EXPECT_EQ(politiques->GetPolitique(GIAU_Eleve).TailleMinMotDePasse, 12);
  EXPECT_FALSE(politiques->ExistePolitique(GIAU_Responsable));
}

TEST_F(ImportBaseUtilisateurs, LesPrenomsAIdentifierPourUneBaseAvant401) {
  TBaseSource source;
  const TBytes octets = source.Octets();
  const struct {
    TypeVersion Version;
    bool Identifier;
  } cas[] = {{TypeVersion{3, 9}, true}, {TypeVersion{4, 0, 0, 9}, true}, {TypeVersion{4, 0, 1}, false},
             {TypeVersion{13}, false}};
  for (const auto& c : cas) {
    // Set before the call because the working base that reports it is created during the import.
    // The bytes are the same in each case; only the version reported changes.
    TNetBaseUTIVersionEssai::VersionLue = c.Version;
    EXPECT_EQ(Recuperer(octets, {OR_Creer}).IdentifierPrenoms, c.Identifier) << U8(c.Version.EnChaine());
  }
  // Merging tells nothing of first names; unreadable bytes end the call.
  TNetBaseUTIVersionEssai::VersionLue = TypeVersion();
  EXPECT_FALSE(Recuperer(octets, {OR_Creer}).IdentifierPrenoms);
  const TBytes avant = B.Image();
  // Any message will do, as the wording belongs to the reader. What matters is that the call fails
  // and leaves the receiving base as it was.
  EXPECT_NE(MessageDe([&] { Recuperer(TBytes{1, 2, 3, 4, 5}, {OR_Creer}); }), u"");
  EXPECT_EQ(B.Image(), avant);
}

// The controller's manager merges a ".profils" file through the import
// service registered on its base.
TEST(FusionParLeGestionnaire, UnFichierProfilsFusionneParLeServiceEnregistre) {
  QuorlinTest::TDossierTemporaire dossier;
  const String fichier = dossier.CheminChaine() + u"/autre.profils";
  {
    // The block closes the other base before the manager opens its file.
    TBaseProfilsOuverte autre;
    autre.Creer(fichier);
    TRef<ITransactionBase> t = autre.BaseXi->DemarrerTransaction(false);
    NouvelUtilisateurUTI(autre.Base(), u"Dupont", u"edupont");
    NouvelUtilisateurUTI(autre.Base(), u"Martin", u"pmartin");
    // The transaction is committed before the file is saved, so that both users are in it.
    t->Valider();
    autre.Enregistrer();
  }

  TRef<TInstanciateurImportEssai> instanciateur{Nouveau<TInstanciateurImportEssai>()};
  TRef<TGestionBaseUtilisateurs> gestion{Nouveau<TGestionBaseUtilisateurs>(nullptr, instanciateur.Get(), nullptr,
                                                                           nullptr, nullptr, String(), false)};
  gestion->CreerBase();
  TNetBaseUTI* net = gestion->NetBaseUTI();
  net->NouvelleBase(true, nullptr, false);
  {
    // Needed before the merge, since the users it creates get a password drawn under this policy.
    TRef<ITransactionBase> t = gestion->BaseXiUTI()->DemarrerTransaction(false);
    PolitiquePersonnelEssai(gestion->BaseXiUTI());
    t->Valider();
  }
  TRef<TInterlocuteurUTIEssai> pair{Nouveau<TInterlocuteurUTIEssai>()};
  net->DefinirInterlocuteur(pair.Get());
  // The returned references are kept until the end of the test, when they are released before the
  // base they were created on.
  std::vector<TRef<IInterface>> services =
      TRegistreServicesUTI::CreerTous(pair->Services.get(), gestion->BaseXiUTI(), net);
  TRef<ISessionUtilisateur> session(static_cast<ISessionUtilisateur*>(Nouveau<TSessionUtilisateur>(
      TypeGenreSession::gsApplicative, TGUID::Nouveau(), TGUID{}, Nouveau<TQuiAdminServeur>(0),
      TypeInfosQuiSession::Create(0, 0, 0, 0, 0))));
  AjouterDroitsSauf(session.Get(), {});
  // Done after CreerBase, yet seen by the manager's base, which holds the access object and not
  // the session itself.
  instanciateur->Acces->Session = session;
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionNetBaseUtilisateurs::IID,
                                                     static_cast<IGestionNetBaseUtilisateurs*>(gestion.Get()));
  // The exception is caught so that the clean-up below runs in any case, and its text is compared
  // with an empty string so that a failure shows the reason.
  String echec;
  try {
    EXPECT_TRUE(gestion->FusionnerBase(fichier, false));
  } catch (const Exception& e) {
    echec = e.Message();
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionNetBaseUtilisateurs::IID);
  EXPECT_EQ(echec, u"");
  TXiUtilisateur* utilisateurs = gestion->BaseXiUTI()->Utilisateur();
  // Expectations that do not stop the test, unlike ASSERT, which would return before the clean-up.
  EXPECT_NE(utilisateurs->NumeroParLogin(TypeLoginOffusque::Create(u"edupont")), 0u);
  EXPECT_NE(utilisateurs->NumeroParLogin(TypeLoginOffusque::Create(u"pmartin")), 0u);

  // Taken down in the reverse direction: the session, then both holders of the services, then the
  // link from the base to its peer, and the base last, as the services were created with pointers
  // to it.
  instanciateur->Acces->Session = nullptr;
  services.clear();
  pair->Services->Vider();
  net->DefinirInterlocuteur(nullptr);
  gestion->LibererBase();
}

} // namespace
