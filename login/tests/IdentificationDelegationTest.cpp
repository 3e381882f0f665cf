/*
 * Runs the delegated login chain on a user base: an external identifier is looked up first, then
 * the person's names, and a match by names is recorded so that the identifier is enough the next
 * time. The fixture assembles the real identification classes around a service double that writes
 * to the table and counts calls. Both logins of a test share the base, the journal and that
 * service, which is how a link made by the first reaches the second. The tests cover the link, the
 * refusals that must store nothing, and an identity found without any identifier.
 */
#include "login/tests/DelegationEssai.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"

namespace IdentificationDelegationTest {

using namespace EssaiDelegation;

// Stores identifiers straight into the table, as the user base's service
// does once its rights are checked, and counts its calls.
class TServiceIdSourceEssai : public TImplemente<TObjetInterfacable, IServiceIdSourceIdentifiant> {
  QL_CLASSE(TServiceIdSourceEssai, TObjetInterfacable)
public:
  explicit TServiceIdSourceEssai(TBaseXiUTI* ABase) : FBase(ABase) {}
  // The article is initialised by the table before its three fields are set, so the others keep
  // the table's own starting values. ANumeroCree receives the number that CreerArticle returns.
  void Creer(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource, const TypeLoginOffusque& AIdentifiant,
             uint32_t& ANumeroCree) override {
    TypeIdSourceIdentifiant id;
    FBase->IdSourceIdentifiant()->InitialiserNouvelArticle(&id);
    id.NumeroUtilisateur = ANumeroUtilisateur;
    id.SourceIdentifiant = ASource;
    id.Identifiant = AIdentifiant;
    ANumeroCree = FBase->IdSourceIdentifiant()->CreerArticle(id);
  }
  // Inserts through Creer without looking for an earlier row of the same user and source.
  // Modifications counts calls to this method alone, so a direct call to Creer leaves it
  // unchanged.
  void Modifier(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASource, const TypeLoginOffusque& AIdentifiant) override {
    ++Modifications;
    uint32_t n = 0;
    Creer(ANumeroUtilisateur, ASource, AIdentifiant, n);
  }
  void Supprimer(uint32_t) override {}
  TRef<IResultat> SupprimerIDSourceIdentifiantDesUtilisateurs(const std::vector<uint32_t>&, TypeSrcIdentifiant,
                                                              TypeOptionOperationTableau) override {
    return nullptr;
  }
  int Modifications = 0;

private:
  // Borrowed, not released here: the base must outlive the service.
  TBaseXiUTI* FBase;
};

class IdentificationDelegation : public EssaiLoginQuorlin::TEssaiLoginQuorlin {
protected:
  // The article is read back after creation and only its names are changed, so whatever
  // NouvelUtilisateur set on it survives the rewrite.
  uint32_t Utilisateur(const String& ALogin, const String& ANom, const String& APrenom) {
    const uint32_t n = NouvelUtilisateur(ALogin);
    TypeUtilisateur u = Base->Utilisateur()->Get(n);
    u.Nom = ANom;
    u.Prenom = APrenom;
    Base->Utilisateur()->ModifierArticle(n, u);
    return n;
  }
  // Builds a new manager at each call, so nothing learnt by one identification can reach the next
  // through these objects. A second login that succeeds by identifier therefore proves that the
  // link is in the base. Only the identifier method receives the journal.
  TRef<IGestionnaireIdentification> Gestionnaire() {
    TRef<IMethodeIdentification> unique(
        Nouveau<TMethodeIdentificationIdentifiantUniqueVN>(Journal.Get(), GestionBase.Get(), u"", TypeSrcIdentifiant::SI_Cas));
    TRef<IMethodeIdentification> identite(Nouveau<TMethodeIdentificationIdentiteRoduruzivaVN>(
        GestionBase.Get(), u"", u"cas:nom", u"cas:prenom"));
    TRef<IRapprochementIdentite> rapprochement(
        Nouveau<TRapprochementIdentiteRoduruzivaVN>(GestionBase.Get(), Service.Get(), TypeSrcIdentifiant::SI_Cas));
    return TRef<IGestionnaireIdentification>(
        Nouveau<TGestionnaireIdentification>(unique.Get(), std::vector{identite}, rapprochement.Get()));
  }
  // The manager is a temporary that is gone at the end of the call; the result is kept by the
  // reference in r.
  TRef<IResultatIdentification> Identifier(const TypeVecteurIdentite& AVecteur) {
    TRef<IResultatIdentification> r;
    Gestionnaire()->Identifier2(r, AVecteur, nullptr);
    return r;
  }
  // Flattens a result for comparison. The error code paired with "succès" is also the one expected
  // by three cases of LesRefus, so the text is what keeps an unexpected success from passing as a
  // refusal.
  static std::pair<String, TypeErreurAuthentification> Echec(IResultatIdentification* AResultat) {
    TRef<IEchecIdentification> e = Supports<IEchecIdentification>(AResultat);
    if (!e) return {u"succès", TypeErreurAuthentification::eCAS_IdentifiantSujet};
    return {e->GetMessage(), e->GetTypeErreurAuthentification()};
  }

  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  // Base.get() is read while the fixture is being constructed, so the parent class must have
  // filled Base by then; filling it in SetUp would be too late.
  TRef<TServiceIdSourceEssai> Service{Nouveau<TServiceIdSourceEssai>(Base.get())};
};

TEST_F(IdentificationDelegation, LIdentiteTrouveeEstRapprocheePuisLIdentifiantSuffit) {
  const uint32_t dupont = Utilisateur(u"jdupont", u"Dupont", u"Jeanne");
  // ENT-4242 is not in the table yet, so this first login can only succeed through the two names,
  // and the pivot it returns is the value to store.
  const TypeVecteurIdentite vecteur{{u"NameId", {u"ENT-4242"}}, {u"cas:nom", {u"Dupont"}}, {u"cas:prenom", {u"Jeanne"}}};
  TRef<IResultatIdentification> r = Identifier(vecteur);
  ASSERT_FALSE(Supports<IEchecIdentification>(r)) << U8(Echec(r.Get()).first);
  EXPECT_EQ(r->GetIdentUtilisateurBaseDemandee(), Ident(dupont));
  EXPECT_EQ(r->GetValeurPivot().GetEnClair(), u"ENT-4242");
  EXPECT_EQ(Service->Modifications, 1);
  EXPECT_EQ(Base->IdSourceIdentifiant()->NumeroUtilisateurParSourceEtIdentifiant(
                TypeSrcIdentifiant::SI_Cas, TypeLoginOffusque::Create(u"ENT-4242")),
            dupont);

  // Next time the identifier alone finds her, even under another name.
  r = Identifier({{u"NameId", {u"ENT-4242"}}, {u"cas:nom", {u"Autre"}}});
  ASSERT_TRUE(Supports<IResultatIdentificationSamlAssertion>(r));
  EXPECT_EQ(r->GetIdentUtilisateurBaseDemandee(), Ident(dupont));
  EXPECT_NE(r->GetStrIdentiteClient().find(u"(ENT-4242)"), String::npos);
  // Two logins, but one line: the first succeeded through the names, whose method has no journal.
  // The line matches the second result, which r now holds.
  EXPECT_EQ(Journal->Lignes, (std::vector<String>{u"Identification réussie pour l'utilisateur " +
                                                  r->GetStrIdentiteClient()}));
  // Found by identifier, so no further link was written: the count stays at the 1 of the first
  // login.
  EXPECT_EQ(Service->Modifications, 1);
  // The same identifier from another source is unknown.
  TRef<IMethodeIdentification> saml(Nouveau<TMethodeIdentificationIdentifiantUniqueVN>(
      nullptr, GestionBase.Get(), u"uid", TypeSrcIdentifiant::SI_Saml));
  saml->Identifier(r, {{u"uid", {u"ENT-4242"}}}, nullptr);
  EXPECT_EQ(Echec(r.Get()), std::make_pair(String(u"L'utilisateur n'a pas été trouvé dans la base avec l'identifiant "
                                                  u"\"ENT-4242\""),
                                           TypeErreurAuthentification::eCAS_AucunTrouve_IdCAS_sansSAML));
}

TEST_F(IdentificationDelegation, LesRefus) {
  const uint32_t dupont = Utilisateur(u"jdupont", u"Dupont", u"Jeanne");
  const String introuvable = u"L'identifiant de l'utilisateur est introuvable";
  const String aucun = u"Aucun utilisateur avec les valeurs des champs \"nom\" et \"prénom\" a été trouvé dans la base";
  using E = TypeErreurAuthentification;
  // The "empty identifier" row names a person who does exist, so only the empty value can cause
  // its refusal. The "unknown person" row has a usable identifier and fails later, at the search
  // by names, hence its other message and code.
  struct {
    const char* Cas;
    TypeVecteurIdentite Vecteur;
    String Message;
    E Erreur;
  } cas[] = {
      {"two identifiers", {{u"NameId", {u"a", u"b"}}}, introuvable, E::eCAS_IdentifiantSujet},
      {"no identifier", {{u"cas:nom", {u"Dupont"}}}, introuvable, E::eCAS_IdentifiantSujet},
      {"empty identifier", {{u"NameId", {u""}}, {u"cas:nom", {u"Dupont"}}, {u"cas:prenom", {u"Jeanne"}}},
       introuvable, E::eCAS_IdentifiantSujet},
      {"unknown person", {{u"NameId", {u"x"}}, {u"cas:nom", {u"Martin"}}, {u"cas:prenom", {u"Jeanne"}}}, aucun,
       E::eCAS_AucunTrouve_Identite},
  };
  for (const auto& c : cas) {
    TRef<IResultatIdentification> r = Identifier(c.Vecteur);
    EXPECT_EQ(Echec(r.Get()), std::make_pair(c.Message, c.Erreur)) << c.Cas;
  }
  // No empty pivot was ever stored.
  EXPECT_EQ(Service->Modifications, 0);
  EXPECT_EQ(Base->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(dupont, TypeSrcIdentifiant::SI_Cas), 0u);
}

TEST_F(IdentificationDelegation, SansLoginDansLeVecteurLaCorrespondanceNEnregistreRien) {
  const uint32_t dupont = Utilisateur(u"jdupont", u"Dupont", u"Jeanne");
  // Unlike the fixture's manager, this method names a login field, "cas:login", which the vector
  // below lacks. The two names still find the user, and the pivot comes out empty.
  TRef<IMethodeIdentification> identite(Nouveau<TMethodeIdentificationIdentiteRoduruzivaVN>(
      GestionBase.Get(), u"cas:login", u"cas:nom", u"cas:prenom"));
  TRef<IResultatIdentification> r;
  identite->Identifier(r, {{u"cas:nom", {u"Dupont"}}, {u"cas:prenom", {u"Jeanne"}}}, nullptr);
  ASSERT_FALSE(Supports<IEchecIdentification>(r));
  EXPECT_EQ(r->GetIdentUtilisateurBaseDemandee(), Ident(dupont));
  EXPECT_EQ(r->GetValeurPivot().GetEnClair(), u"");
  TRef<IRapprochementIdentite> rapprochement(
      Nouveau<TRapprochementIdentiteRoduruzivaVN>(GestionBase.Get(), Service.Get(), TypeSrcIdentifiant::SI_Cas));
  // Called directly, since no manager is involved here. With an empty pivot it must return without
  // reaching the service.
  rapprochement->Rapprocher(r.Get());
  EXPECT_EQ(Service->Modifications, 0);
  TRef<IAccesseurEspacesModesDeLogin> modes(
      Nouveau<TModesDeLoginDelegationVN>(TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif}));
  EXPECT_TRUE(modes->GetEspaces().EstVide());
}

} // namespace IdentificationDelegationTest
