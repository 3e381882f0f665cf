// Files of older versions, made by a writer of their stored forms that only
// the tests have, read back by the current user base.
#include "platform/journal/JournalSysteme.h"
#include "userbase/tests/EcrivainsAnciensEssai.h"

#include <algorithm>

using namespace EssaiBaseXiUTI;

namespace {

// Writes the users as the versions 11 to 12 stored them.
class TEcrivainUtilisateursAvant_13_0 : public TNetUtilisateurAvant_13_0 {
  // Only the direction towards the stored form is replaced here; this class leaves the reading
  // direction of the older table as it is.
  QL_OBJET_SERIALISABLE(TEcrivainUtilisateursAvant_13_0, TNetUtilisateurAvant_13_0)
public:
  using TNetUtilisateurAvant_13_0::TNetUtilisateurAvant_13_0;

protected:
  void ConvertirVersNet(TRef<IErreur>& E, const TypeUtilisateur& A, TypeNetUtilisateurAvant_13_0& N) override {
    // The current form less the login's double hash.
    N.Ident = A.Ident;
    N.FonctionsUtilisateur = A.FonctionsUtilisateur;
    N.CaracteristiquesUtilisateur = A.CaracteristiquesUtilisateur;
    N.Civilite = A.Civilite;
    N.Nom = A.Nom;
    N.Prenom = A.Prenom;
    // The short name is for the positional list below, which must follow the member order of the
    // older secret. Two swapped values of convertible types would still compile and be stored in
    // each other's place.
    const TypeSecretAuthentification& s = A.SecretAuthentification;
    N.SecretAuthentification = {s.StatutMDP_, s.EmpreinteMotDePasse_, s.Alea_, s.DateModif_,
                                s.DateSignalementMDPExpire_, s.MotDePasseInitial_, s.Login};
    N.GestionDoubleAuthentification = A.GestionDoubleAuthentification.Depuis();
    // The encrypted strings are handed over as they are: no plain text is produced on the way to
    // the stored form.
    N.Adresse1.DepuisChaineChiffree(A.Adresse1);
    N.CodePostal.DepuisChaineChiffree(A.CodePostal);
    // A town is stored by its ident, looked up in the VilleBU table, not by the number the user
    // holds in memory. The reader has to turn it back into a number, which the test below checks
    // by fetching the town's name.
    N.NumeroVille = IdentDe(E, BaseUTI()->VilleBU(), A.NumeroVille, false);
    N.Email.DepuisChaineChiffree(A.Email);
    N.AutorisationAccesConsoleHebergement = A.AutorisationAccesConsoleHebergement;
  }
};

// A user base that writes files of version 11.
class TNetBaseUTIVersion11 : public TNetBaseUTI {
  QL_CLASSE(TNetBaseUTIVersion11, TNetBaseUTI)
public:
  using TNetBaseUTI::TNetBaseUTI;
  // The test expects this same version, 11.0.2, back from the file, so changing it here means
  // changing it there too.
  TypeVersion GetVersionLogiciel() override { return {11, 0, 2}; }
  TCustomNetDonnee* DeclarerDonnee(TCreateurNetDonnee ACreateur, const TClasse* AClasseXi, const String& ANom,
                                   const TypeVersion& AVersionApparition, int32_t ATailleMoyenne,
                                   bool ACacheServeurOptimise, bool APersistanceChiffree,
                                   TypeSensibiliteDonnees ASensibilite) override {
    // The table is recognised by its declared name. Only the users get the older writer; every
    // other table is passed on with the creator it came with.
    if (ANom == u"Utilisateur") ACreateur = &CreerNetDonnee<TEcrivainUtilisateursAvant_13_0>;
    return TNetBaseUTI::DeclarerDonnee(ACreateur, AClasseXi, ANom, AVersionApparition, ATailleMoyenne,
                                       ACacheServeurOptimise, APersistanceChiffree, ASensibilite);
  }
};

// Supplies the base pair for writing: the ordinary in-memory base with the version 11 stored side
// on top.
class TInstanciateurVersion11 : public TInstanciateurProfilsEssai {
  QL_CLASSE(TInstanciateurVersion11, TInstanciateurProfilsEssai)
public:
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    // The in-memory base has to exist first, because the stored side created next is given a
    // pointer to it.
    ABaseXi = Nouveau<TBaseXiUTI>(3, nullptr, nullptr, OptionsBaseUTIControleur);
    ANetBase = Nouveau<TNetBaseUTIVersion11>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
  }
};

} // namespace

// Writes one user and a town with the version 11 base, then opens the file with the ordinary one
// and checks what the conversion kept, resolved and added.
TEST(AnciensProfils, UtilisateursDeLaVersion11) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ancien.profils";
  {
    // The inner block ends the writing base before the file is opened again, so everything checked
    // later can only come from the file.
    TBaseProfilsOuverte ancien(Nouveau<TInstanciateurVersion11>());
    ancien.Creer(nom);
    TBaseXiUTI* B = ancien.Base();
    TypeVilleBU ville;
    // The table initialises the record before any field is set. In the other order the
    // initialisation could overwrite the values given here.
    B->VilleBU()->InitialiserNouvelArticle(&ville);
    ville.Nom = u"Namur";
    // The town is created before the user because its number is needed for the user's NumeroVille.
    const uint32_t nVille = B->VilleBU()->CreerArticle(ville);
    TypeUtilisateur u;
    B->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = u"Lambert";
    u.Prenom = u"Jules";
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"jlambert"));
    // The address is encrypted with the provider of the writing base, while the check further down
    // decrypts it with that of the reading base. It passes only if the reading makes the value
    // usable with the latter.
    u.Email = TypeChaineChiffreeSensible::CreateAvecFournisseur(u"jules@ecole.be", B->GetFournisseurChiffreurs().Get());
    u.NumeroVille = nVille;
    B->Utilisateur()->CreerArticle(u);
    ancien.Enregistrer();
  }
  // Built without an instantiator of its own, unlike the writer, so the version 11 classes play no
  // part in the reading.
  TBaseProfilsOuverte b;
  b.Lire(nom);
  // Read in the older form (the current one would misread the secret).
  EXPECT_EQ(ChaineVersUtf8(b.Net->GetVersionFichier().EnChaine()), "11.0.2");
  // Only a whole write makes it current: the start may not skip it.
  EXPECT_TRUE(b.Net->EstEtat(EtatCommandesJournalisees));
  TBaseXiUTI* B = b.Base();
  // Fatal on purpose: the next line takes the first element of the list of numbers, which must not
  // be empty.
  ASSERT_EQ(B->Utilisateur()->NbArticles(), 1);
  const TypeUtilisateur u = B->Utilisateur()->Get(B->Utilisateur()->GetNumeros()[0]);
  EXPECT_EQ(u.Nom, u"Lambert");
  EXPECT_EQ(u.SecretAuthentification.Login.GetEnClair(), u"jlambert");
  // The login's double hash, absent from that form, is computed on reading.
  EXPECT_FALSE(u.SecretAuthentification.EmpreinteEmpreinteLogin.empty());
  EXPECT_EQ(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(u.Email, B->GetFournisseurChiffreurs().Get()),
            u"jules@ecole.be");
  // Looked up by the number the reading gave the user, not by nVille, since only the link to the
  // town matters and not the number it had in the other base.
  EXPECT_EQ(B->VilleBU()->Get(u.NumeroVille).Nom, u"Namur");
  EXPECT_TRUE(u.Synchronise);
}

namespace {

// Every call the base makes to the product's interventions, in order.
class TInterventionsEssai : public TInterventionsBaseUtilisateurs {
  // The groups come in by modifiable reference but are left untouched, so the rights and delays
  // the test checks afterwards are those produced by the reading alone.
  QL_CLASSE(TInterventionsEssai, TInterventionsBaseUtilisateurs)
public:
  TInterventionsEssai() : TInterventionsBaseUtilisateurs(nullptr) {}
  void InterventionGroupeAdministration(TNetBase*, TypeGroupeUtilisateurs& AGroupe,
                                        const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits) override {
    Noter(u"administration", AGroupe, ADroits);
  }
  void InterventionGroupeVersion(TNetBase*, TypeGroupeUtilisateurs& AGroupe) override {
    // This call has no older rights to pass on, so an empty set is given and the entry would end
    // in "/0".
    Noter(u"version", AGroupe, {});
  }
  void InterventionGroupeVersionAncienne(TNetBase*, TypeGroupeUtilisateurs& AGroupe,
                                         const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits) override {
    Noter(u"ancienne", AGroupe, ADroits);
  }
  void InterventionApresChargement(const TypeVersion& AVersion) override {
    // Takes the version it is told, so the entry also shows which version the base announced, for
    // example "chargement 8.0.5".
    Appels.push_back(u"chargement " + AVersion.EnChaine());
  }
  std::vector<String> Appels;

private:
  void Noter(const String& AGenre, const TypeGroupeUtilisateurs& AGroupe,
             const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits) {
    // An entry is the kind of call, the group's name, the number of its rights, a slash, and the
    // number of older rights for the one client kind looked at. Secrétariat with rights {1, 2, 3}
    // and an empty older set gives "ancienne Secrétariat 3/0".
    Appels.push_back(AGenre + u" " + AGroupe.Nom + u" " + IntToStr(int64_t(AGroupe.Droits.size())) + u"/" +
                     IntToStr(int64_t(ADroits[TypeGenreClientMetier::GCM_DODOZEZAVOD].size())));
  }
};

// Carries the number of the created town back to a caller that wants it; 0 stands for none.
struct TContenuAncien {
  uint32_t Ville = 0;
};

// What every older version could hold: the users (one locked, with its
// contact data and the login given), and for the versions before 7.0.1 the
// kinds they had; two groups; a server with a secondary one.
TContenuAncien PeuplerBaseAncienne(TBaseXiUTI* B, bool AGenresAnciens, const String& ALoginHistorique) {
  TRef<IFournisseurChiffreurs> f = B->GetFournisseurChiffreurs();
  TContenuAncien c;
  TypeVilleBU ville;
  B->VilleBU()->InitialiserNouvelArticle(&ville);
  ville.Nom = u"Namur";
  c.Ville = B->VilleBU()->CreerArticle(ville);
  // Returns the record without creating it, so that the caller can still add fields. Every user
  // gets the same initial password, which the test verifies after the reading.
  auto utilisateur = [&](const String& ANom, const String& ALogin, TypeFonctionsUtilisateur AFonctions) {
    TypeUtilisateur u;
    B->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = ANom;
    u.Prenom = u"Jules";
    u.FonctionsUtilisateur = AFonctions;
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
    u.SecretAuthentification.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(u"Initial-42"));
    return u;
  };
  using F = TypeFonctionUtilisateur;
  // This is the user whose login changes from case to case, "SPR" or "spr"; the checks find it
  // again by its name, Lambert, which stays the same.
  TypeUtilisateur u = utilisateur(u"Lambert", ALoginHistorique, {F::FU_UtilisateurBase});
  // Set for every version, although not each one stores it. The test compares its presence after
  // reading with the Caracteristiques column of the case.
  u.CaracteristiquesUtilisateur = {TypeCaracteristiqueUtilisateur::CU_ConnexionInterdite};
  u.Adresse1 = TypeChaineChiffree::CreateAvecFournisseur(u"3 place d'Armes", f.Get());
  u.CodePostal = TypeChaineChiffree::CreateAvecFournisseur(u"5000", f.Get());
  u.Email = TypeChaineChiffreeSensible::CreateAvecFournisseur(u"jules@ecole.be", f.Get());
  // Prefix and number are encrypted separately, and are checked separately after the reading.
  u.TelephonePortable.SetIndicatif(u"32", f.Get());
  u.TelephonePortable.SetNumero(u"470123456", f.Get());
  u.NumeroVille = c.Ville;
  B->Utilisateur()->CreerArticle(u);
  // Takes the record by value, so that a temporary returned by the other lambda becomes a named
  // object before it is handed to the table.
  auto creer = [&](TypeUtilisateur AUtilisateur) { B->Utilisateur()->CreerArticle(AUtilisateur); };
  creer(utilisateur(u"Petit", u"petit", {F::FU_UtilisateurBase}));
  // With these five, seven users are written. The test expects four back: Lambert, Petit, Admin
  // and Potentiel. The three named after a kind are dropped on reading.
  if (AGenresAnciens) {
    creer(utilisateur(u"Admin", u"admin", {F::FU_SuperAdministrateur}));
    creer(utilisateur(u"Potentiel", u"potentiel", {F::FU_UtilisateurBase, F::FU_AdminBasePotentiel}));
    for (const char16_t* genre : {u"Invité", u"ENT", u"SSO"}) creer(utilisateur(genre, genre, {F::FU_UtilisateurBase}));
  }

  TypeGroupeUtilisateurs g;
  B->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
  g.Nom = u"Secrétariat";
  g.Autorisations = TypeGenreAutorisation::GA_ModifRestreinte;
  g.Droits = {1, 2, 3};
  g.DelaiDeconnexion = 600;
  B->GroupeUtilisateurs()->CreerArticle(g);
  // The same record serves for the second group, and only name, authorisation and rights are
  // replaced. Whatever else was set, such as the delay of 600, carries over to Direction.
  g.Nom = u"Direction";
  g.Autorisations = TypeGenreAutorisation::GA_Admin;
  g.Droits = {9};
  B->GroupeUtilisateurs()->CreerArticle(g);

  TypeServeurDonnees s;
  B->ServeurDonnees()->InitialiserNouvelArticle(&s);
  s.GUID = u"{A1}";
  s.NomSysteme = u"Annee2019";
  // The two ports behave differently in the older files that hold them as text: the test expects
  // 8080 back in every case, but 0 instead of 443 there.
  s.ParametresPublication.PortTcpEcoute = 8080;
  s.ParametresPublication.PortTcpPublic = 443;
  s.ParametresPublication.AdressesIPLocale = {u"10.0.0.1"};
  // The number is kept because the secondary server made next must point to this server.
  const uint32_t serveur = B->ServeurDonnees()->CreerArticle(s);
  NouveauServeurSecondaireUTI(B, serveur, u"{B1}", u"Relais");

  TypeNotificationApplicativeCP n;
  B->NotificationApplicative()->InitialiserNouvelArticle(&n);
  n.Titre = TypeChaineChiffree::CreateAvecFournisseur(u"Réunion", f.Get());
  n.DateExpiration = 43500;
  B->NotificationApplicative()->CreerArticle(n);
  return c;
}

// The errors of reading the file, empty when it read well.
String LireProfilsAnciens(TBaseProfilsOuverte& ABase, const String& ANom) {
  // Brings three ways of failing down to one text: an error result that is returned, a result that
  // is thrown, and any other Exception. A null result counts as success, so callers need only
  // compare with the empty string.
  try {
    TRef<IResultat> r = ABase.Net->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    return r && r->EstErreur() ? TexteCompletResultat(r.Get(), false, u" | ") : String();
  } catch (EResultat& e) {
    return TexteCompletResultat(e.GetResultat().Get(), false, u" | ");
  } catch (const Exception& e) {
    return e.Message();
  }
}

// Goes through the table in the order of its numbers and returns a copy of the first user with
// that name.
TypeUtilisateur UtilisateurNomme(TBaseXiUTI* B, const String& ANom) {
  for (uint32_t n : B->Utilisateur()->GetNumeros())
    if (B->Utilisateur()->Get(n).Nom == ANom) return B->Utilisateur()->Get(n);
  // A miss gives a default record, not an error; the caller recognises it by its Ident of 0.
  return {};
}

// One version to write, and what is expected of the reading. GenresAnciens also steers the
// writing, since it decides whether the users of the older kinds are created.
struct TCasVersionAncienne {
  TypeVersion Version;
  const char16_t* Login;
  bool GenresAnciens;        // the kind of user decided the functions
  bool Caracteristiques;     // stored
  bool SPR;                  // the login "SPR" gives the historical function
  bool PortsEnTexte;         // the servers' ports were texts
};

} // namespace

TEST(AnciensProfils, FichiersDesVersionsAnciennesRelus) {
  // Neighbouring rows lie on either side of a change: ports become numbers between 8.0.2 and
  // 8.0.4, characteristics are kept at 8.0.2 but not at 8.0.0, and the kinds of user matter at
  // 6.5.0 but not at 7.5.0. The two rows for 7.5.0 differ only in the case of the login, and only
  // "SPR" in capitals gives the historical function.
  const TCasVersionAncienne cas[] = {
      {{8, 0, 5}, u"SPR", false, true, false, false},
      {{8, 0, 4}, u"SPR", false, true, false, false},
      {{8, 0, 2}, u"SPR", false, true, false, true},
      {{8, 0, 0}, u"SPR", false, false, false, true},
      {{7, 5, 0}, u"SPR", false, false, true, true},
      {{7, 5, 0}, u"spr", false, false, false, true},
      {{6, 5, 0}, u"SPR", true, false, false, true},
      {{6, 0, 0}, u"SPR", true, false, false, true},
  };
  using F = TypeFonctionUtilisateur;
  for (const auto& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Version.EnChaine() + u" " + c.Login));
    // A new folder for each case, so the fixed file name never meets the file of the case before.
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/ancien.profils";
    {
      // One instantiator serves all rows: the version it is given selects the stored forms to
      // write.
      TBaseProfilsOuverte ancien(Nouveau<TInstanciateurProfilsAnciens>(c.Version));
      ancien.Creer(nom);
      PeuplerBaseAncienne(ancien.Base(), c.GenresAnciens, c.Login);
      ancien.Enregistrer();
    }
    TBaseProfilsOuverte b;
    TRef<TInterventionsEssai> interventions(Nouveau<TInterventionsEssai>());
    // Must come before the reading, since the calls to be recorded are made while the file is
    // loaded.
    b.Fichier()->DefinirInterventions(interventions.Get());
    ASSERT_EQ(LireProfilsAnciens(b, nom), u"");
    TBaseXiUTI* B = b.Base();
    TRef<IFournisseurChiffreurs> f = B->GetFournisseurChiffreurs();

    // The users: enciphered data moved to the keys of today, the references
    // resolved.
    const TypeUtilisateur spr = UtilisateurNomme(B, u"Lambert");
    // UtilisateurNomme returns an empty record for an unknown name, so this stops the test before
    // the many checks that would fail for that reason alone.
    ASSERT_NE(spr.Ident, 0u);
    EXPECT_EQ(spr.SecretAuthentification.Login.GetEnClair(), c.Login);
    EXPECT_FALSE(spr.SecretAuthentification.EmpreinteEmpreinteLogin.empty());
    // Checking the password, not merely the presence of a hash, shows that the stored parts of the
    // secret still fit together after the conversion.
    EXPECT_TRUE(spr.SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"Initial-42")));
    EXPECT_EQ(EnClair(spr.Email, f.Get()), u"jules@ecole.be");
    EXPECT_EQ(EnClair(spr.TelephonePortable.FNumero, f.Get()), u"470123456");
    EXPECT_EQ(EnClair(spr.TelephonePortable.FIndicatif, f.Get()), u"32");
    EXPECT_EQ(EnClair(spr.Adresse1, f.Get()), u"3 place d'Armes");
    EXPECT_EQ(EnClair(spr.CodePostal, f.Get()), u"5000");
    EXPECT_EQ(B->VilleBU()->Get(spr.NumeroVille).Nom, u"Namur");
    EXPECT_TRUE(spr.Synchronise);
    // Both sides are booleans, so the check works in both directions: at 8.0.2 the characteristic
    // must be there, at 8.0.0 it must be gone although it was set before writing.
    EXPECT_EQ(spr.CaracteristiquesUtilisateur.Contient(TypeCaracteristiqueUtilisateur::CU_ConnexionInterdite),
              c.Caracteristiques);
    EXPECT_EQ(spr.FonctionsUtilisateur.Contient(F::FU_SPRHistorique), c.SPR);
    EXPECT_FALSE(UtilisateurNomme(B, u"Petit").FonctionsUtilisateur.Contient(F::FU_SPRHistorique));
    if (c.GenresAnciens) {
      EXPECT_EQ(B->Utilisateur()->NbArticles(), 4);
      // Admin was written with FU_SuperAdministrateur alone. The other three functions, the
      // historical one among them, are added by the conversion from the older kind.
      EXPECT_EQ(UtilisateurNomme(B, u"Admin").FonctionsUtilisateur,
                (TypeFonctionsUtilisateur{F::FU_UtilisateurBase, F::FU_AdministrateurReseau,
                                          F::FU_SuperAdministrateur, F::FU_SPRHistorique}));
      EXPECT_EQ(UtilisateurNomme(B, u"Potentiel").FonctionsUtilisateur,
                (TypeFonctionsUtilisateur{F::FU_UtilisateurBase, F::FU_AdminBasePotentiel}));
      EXPECT_EQ(UtilisateurNomme(B, u"Petit").FonctionsUtilisateur, TypeFonctionsUtilisateur{F::FU_UtilisateurBase});
    } else {
      EXPECT_EQ(B->Utilisateur()->NbArticles(), 2);
    }

    // The groups: the controller's rights were the first set; the product
    // adjusts each group once, told nothing of a second set.
    uint32_t secretariat = 0;
    // Found by name, as the numbers may differ from those of the writing base. 0 remains when no
    // group matches, which the assertion below turns into a stop.
    for (uint32_t n : B->GroupeUtilisateurs()->GetNumeros())
      if (B->GroupeUtilisateurs()->Get(n).Nom == u"Secrétariat") secretariat = n;
    ASSERT_NE(secretariat, 0u);
    EXPECT_EQ(B->GroupeUtilisateurs()->Get(secretariat).Droits, (TBytes{1, 2, 3}));
    EXPECT_EQ(B->GroupeUtilisateurs()->Get(secretariat).DelaiDeconnexion, 600u);
    // Compares the whole list, so order and number of calls count too: one call for each group in
    // the order of their creation, then the end of loading. The GA_Admin group takes the
    // administration path and the other the older-version path; "/0" shows that the second set was
    // empty.
    EXPECT_EQ(interventions->Appels,
              (std::vector<String>{u"ancienne Secrétariat 3/0", u"administration Direction 1/0",
                                   u"chargement " + c.Version.EnChaine()}));

    // The notifications, kept from 8.0.0 on.
    if (c.Version >= TypeVersion{8}) {
      ASSERT_EQ(B->NotificationApplicative()->NbArticles(), 1);
      const TypeNotificationApplicativeCP n =
          B->NotificationApplicative()->Get(B->NotificationApplicative()->GetNumeros()[0]);
      EXPECT_EQ(EnClair(n.Titre, f.Get()), u"Réunion");
      EXPECT_EQ(n.DateExpiration, 43500);
    } else {
      EXPECT_EQ(B->NotificationApplicative()->NbArticles(), 0);
    }

    // The servers: ports that were texts become numbers, 0 when not one.
    ASSERT_EQ(B->ServeurDonnees()->NbArticles(), 1);
    const TypeServeurDonnees s = B->ServeurDonnees()->Get(B->ServeurDonnees()->GetNumeros()[0]);
    EXPECT_EQ(s.ParametresPublication.PortTcpEcoute, 8080);
    EXPECT_EQ(s.ParametresPublication.PortTcpPublic, c.PortsEnTexte ? 0 : 443);
    EXPECT_EQ(s.ParametresPublication.AdressesIPLocale, std::vector<String>{u"10.0.0.1"});
    ASSERT_EQ(B->ServeurSecondaire()->NbArticles(), 1);
    // The secondary server must refer to the number its main server has in the base just read,
    // whatever it was when written.
    EXPECT_EQ(B->ServeurSecondaire()->Get(B->ServeurSecondaire()->GetNumeros()[0]).NumeroServeurDonnees,
              B->ServeurDonnees()->GetNumeros()[0]);
  }
}

// Calls the conversion of the 6.0.0 table directly, without a file, to see the exact result given
// for each of the three kinds that are no longer kept.
TEST(AnciensProfils, UtilisateurDUnGenreAbandonneIgnore) {
  TBaseProfilsOuverte ouverte;
  ouverte.Net->DefinirVersion({6, 0, 0}, true);
  // The version set just before decides which table class is installed. The cast gives null if it
  // is another class, and the assertion then stops the test before the pointer is used.
  auto* table = dynamic_cast<TNetUtilisateurAvant_6_0_1*>(ouverte.Net->TrouverDonnee(u"Utilisateur"));
  ASSERT_NE(table, nullptr);
  for (auto genre : {TypeOldGenreUtilisateur::OGU_Invite, TypeOldGenreUtilisateur::OGU_ENT,
                     TypeOldGenreUtilisateur::OGU_SSO}) {
    TypeNetUtilisateurAvant_6_0_1 net;
    net.Ident = 3;
    net.GenreUtilisateur = genre;
    TypeUtilisateur u;
    TRef<IErreur> resultat = table->ConvertirDepuisPersistance(&net, &u, 0);
    ASSERT_TRUE(resultat);
    // The interface tells a skipped record apart from a real failure. That is why the files of the
    // test above, which contain such users, can be read without an error text.
    EXPECT_TRUE(Supports<IAbandonLectureArticle>(resultat));
    EXPECT_EQ(resultat->GetMessage(), u"Ne gère plus ce genre d'utilisateur");
  }
}

namespace {

// Deletes in the table itself: the users service is the controller's.
class TConvertisseurUtilisateursEssai : public TConvertisseurUtilisateurAvant8_0_9_0 {
  QL_CLASSE(TConvertisseurUtilisateursEssai, TConvertisseurUtilisateurAvant8_0_9_0)
public:
  TConvertisseurUtilisateursEssai(TBaseXiUTI* ABase, bool AAvecIdent7)
      : TConvertisseurUtilisateurAvant8_0_9_0(ABase, AAvecIdent7), FBaseEssai(ABase) {}

protected:
  // Only the means of deletion is replaced; which users go is still decided by the inherited
  // converter. The braces make a list of one number.
  void SupprimerUtilisateur(uint32_t ANumero) override { FBaseEssai->Utilisateur()->Supprimer({ANumero}); }

private:
  TBaseXiUTI* FBaseEssai;
};

class TNetBaseUTIConversionEssai : public TNetBaseUTI {
  QL_CLASSE(TNetBaseUTIConversionEssai, TNetBaseUTI)
public:
  using TNetBaseUTI::TNetBaseUTI;
  // Public and set after construction, so it has to receive its value before the base is read.
  bool AvecIdent7 = false;
  bool SupprimeAussiUtilisateur7() override { return AvecIdent7; }
  // Hands on the argument it receives, not the member above, so the test also covers the way the
  // choice travels from SupprimeAussiUtilisateur7 to the converter.
  TObjetInterfacable* CreerConvertisseurUtilisateurs(bool AAvecIdent7) override {
    return Nouveau<TConvertisseurUtilisateursEssai>(BaseUTI(), AAvecIdent7);
  }
};

class TInstanciateurConversionEssai : public TInstanciateurProfilsEssai {
  QL_CLASSE(TInstanciateurConversionEssai, TInstanciateurProfilsEssai)
public:
  explicit TInstanciateurConversionEssai(bool AAvecIdent7) : FAvecIdent7(AAvecIdent7) {}
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseXiUTI>(3, nullptr, nullptr, OptionsBaseUTIControleur);
    // Kept under its concrete type, because AvecIdent7 is not reachable through the TNetBase
    // pointer that is returned at the end.
    auto* base = Nouveau<TNetBaseUTIConversionEssai>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
    base->AvecIdent7 = FAvecIdent7;
    base->DefinirProduit(4, 0);
    ANetBase = base;
  }

private:
  // Holds the choice from construction until InstancierBase creates the base that needs it.
  bool FAvecIdent7;
};

struct TCasConversion {
  TypeVersion Version;
  bool AvecIdent7;
  // In ascending order, as the test compares it with a sorted list. The number of expected journal
  // entries also follows from its size.
  std::vector<uint32_t> IdentsRestants;
};

} // namespace

TEST(AnciensProfils, UtilisateursDesVersionsAvant809SupprimesEtJournalises) {
  // User 5 goes in every version before 8.0.9, and user 7 only when asked for. The last row shows
  // the limit: at 8.0.9 nobody is deleted, even with the flag set.
  const TCasConversion cas[] = {
      {{8, 0, 8}, false, {1, 2, 3, 4, 6, 7, 8}},
      {{8, 0, 8}, true, {1, 2, 3, 4, 6, 8}},
      {{7, 5}, true, {1, 2, 3, 4, 6, 8}},
      {{8, 0, 9}, true, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(ChaineVersUtf8(c.Version.EnChaine()) + (c.AvecIdent7 ? " avec 7" : ""));
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/ancien.profils";
    {
      TBaseProfilsOuverte ancien(Nouveau<TInstanciateurProfilsAnciens>(c.Version));
      ancien.Creer(nom);
      // Created in order in a new base, so user i gets ident i; the messages checked below rely on
      // ident 5 belonging to Nom5.
      for (int i = 1; i <= 8; ++i) NouvelUtilisateurUTI(ancien.Base(), u"Nom" + IntToStr(i), u"login" + IntToStr(i));
      ancien.Enregistrer();
    }
    std::vector<TypeEvenementSysteme> journal;
    // Collects the entries in a local vector. The former sink is kept, because it must be put back
    // before that vector goes out of scope.
    TypePuitsJournalSysteme precedent =
        DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& AEvenement) { journal.push_back(AEvenement); });
    TBaseProfilsOuverte b(Nouveau<TInstanciateurConversionEssai>(c.AvecIdent7));
    const String erreurs = LireProfilsAnciens(b, nom);
    // Restored right after the reading and before any check. LireProfilsAnciens turns the
    // exceptions it handles into text, so a failed reading still reaches this line.
    DefinirPuitsJournalSysteme(precedent);
    EXPECT_EQ(erreurs, u"");
    std::vector<uint32_t> idents;
    for (uint32_t n : b.Base()->Utilisateur()->GetNumeros()) idents.push_back(b.Base()->Utilisateur()->Get(n).Ident);
    // The table's numbers need not follow the order of the idents, hence the sort before
    // comparing.
    std::sort(idents.begin(), idents.end());
    EXPECT_EQ(idents, c.IdentsRestants);
    // One entry per account deleted, naming it.
    std::vector<String> messages;
    // The journal may hold entries of other origins, so only those with the wording of a deletion
    // are counted.
    for (const auto& e : journal)
      if (e.Message.find(u"supprimé à la conversion") != String::npos) {
        messages.push_back(e.Message);
        EXPECT_EQ(e.Genre, TypeGenreEvenementSysteme::gesAvertissement);
      }
    // Eight users less those remaining: 8 - 7 gives one entry for user 5, 8 - 6 gives two, and 8 -
    // 8 gives none.
    ASSERT_EQ(messages.size(), 8 - c.IdentsRestants.size());
    if (!messages.empty()) {
      EXPECT_NE(messages[0].find(u"utilisateur 5 (P Nom5)"), String::npos);
    }
    // The deletions are expected in the order 5, then 7, so the second entry can be checked by its
    // position.
    if (messages.size() > 1) {
      EXPECT_NE(messages[1].find(u"utilisateur 7 (P Nom7)"), String::npos);
    }
  }
}
