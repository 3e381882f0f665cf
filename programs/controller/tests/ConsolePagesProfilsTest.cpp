// The console's assignment of the users to the profiles through the running
// controller: a ruvuvere and a user seeded by SOAP, a "*.profil" file of
// another school recovered through the page, its model applied, a user
// taken out of a profile and another put in, a model made and one removed;
// what the page did read back by SOAP.
#include "programs/controller/tests/ConsolePagesEssai.h"

#include <algorithm>

namespace ConsolePagesProfilsTest {

using namespace ConsolePagesEssai;
using BaseControleurEssai::TBaseControleurEssai;

constexpr char KGuidLycee[] = "{3C9E1A57-6B2D-4F80-A1C4-7D5E9B0F2A63}";
constexpr char KGuidEcole[] = "{8D2F4B61-0A3C-4E95-B7D1-2C6E8F0A4B97}";

// A profiles file of another school, as its controller writes it: its
// ruvuvere "Collège", the profiles "Professeurs" (Marie Thomas, Jean
// Bernard) and "Vie scolaire" (Claire Moreau).
fs::path FichierProfilsCollege(const fs::path& ADossier) {
  {
    TBaseControleurEssai base(ADossier);
    const TypeFonctionsUtilisateur enseignant{TypeFonctionUtilisateur::FU_UtilisateurBase,
                                              TypeFonctionUtilisateur::FU_Enseignant};
    base.AjouterUtilisateur(u"m.thomas", u"Thomas", u"Marie", enseignant);
    base.AjouterUtilisateur(u"j.bernard", u"Bernard", u"Jean", enseignant);
    base.AjouterUtilisateur(u"c.moreau", u"Moreau", u"Claire", enseignant);
    const uint32_t college = base.AjouterServeurDonnees(u"{5B0C2D6E-3F41-4A8B-9C7D-1E2F3A4B5C6D}", u"Collège");
    const uint32_t professeurs = base.AjouterGroupe(u"Professeurs", TypeGenreAutorisation::GA_Modif);
    const uint32_t vieScolaire = base.AjouterGroupe(u"Vie scolaire", TypeGenreAutorisation::GA_Consult);
    base.Affecter(u"m.thomas", college, professeurs);
    base.Affecter(u"j.bernard", college, professeurs);
    base.Affecter(u"c.moreau", college, vieScolaire);
  }
  const fs::path fichier = ADossier / "Collège.profil";
  fs::copy_file(ADossier / "Ruvuvere.profils", fichier, fs::copy_options::overwrite_existing);
  return fichier;
}

// The texts of the "item" elements of a SOAP answer, sorted.
std::vector<std::string> Items(const std::string& ACorps) {
  std::vector<std::string> r;
  const std::regex item("<(?:[A-Za-z0-9_]+:)?item>([^<]*)</");
  for (std::sregex_iterator i(ACorps.begin(), ACorps.end(), item), fin; i != fin; ++i) r.push_back((*i)[1]);
  std::sort(r.begin(), r.end());
  return r;
}

class ConsolePagesProfils : public TConsolePagesEssai {
protected:
  // A user of the controller, by SOAP; his ident ("" when refused).
  std::string CreerUtilisateur(const std::string& ALogin, const std::string& ANom, const std::string& APrenom,
                               const std::vector<std::string>& AFonctions) {
    std::string fonctions;
    for (const std::string& f : AFonctions) fonctions += "<t:item>" + f + "</t:item>";
    const TReponseCurl r =
        Soap("GestionUtilisateurs", "CreerUtilisateur",
             "<t:AIDConnexion>" + ALogin + "</t:AIDConnexion><t:ANom>" + ANom + "</t:ANom><t:APrenom>" + APrenom +
                 "</t:APrenom><t:AFonctions>" + fonctions + "</t:AFonctions>");
    EXPECT_EQ(r.Statut, 200) << r.Corps;
    return ValeurSoapEssai(r.Corps, "return");
  }
  // A ruvuvere of the controller, by SOAP.
  void CreerRuvuvere(const std::string& AGuid, const std::string& ANom) {
    TReponseCurl r = Soap("InfosServeurs", "CreerServeurDonnees", "<t:AGUID>" + AGuid + "</t:AGUID>");
    ASSERT_EQ(ValeurSoapEssai(r.Corps, "return"), "true") << r.Corps;
    r = Soap("InfosServeurs", "SetNomSystemeServeurDonnees",
             "<t:AGUID>" + AGuid + "</t:AGUID><t:ANomSysteme>" + ANom + "</t:ANomSysteme>");
    ASSERT_EQ(r.Statut, 200) << r.Corps;
  }
  // The ident of a user, by its login, among the users the base holds.
  std::string IdentParLogin(const std::string& ALogin) {
    for (const std::string& ident : Items(Soap("GestionUtilisateurs", "GetListeUtilisateurs").Corps)) {
      const std::string corps =
          Soap("GestionUtilisateurs", "GetInfosUtilisateur", "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur>")
              .Corps;
      if (ValeurSoapEssai(corps, "IDConnexion") == ALogin) return ident;
    }
    return "";
  }
};

// A new controller has no ruvuvere yet: the page says so and offers only
// the recovery of a profiles file.
TEST_F(ConsolePagesProfils, SansRuvuvereLaPageLeDit) {
  const TSortie s = Scenario("profils", {"--vide=1"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec", "faute-attendue"}), std::vector<std::string>{}) << s.Texte;
}

TEST_F(ConsolePagesProfils, RecuperationDUnFichierProfilEtAffectations) {
  // The controller's ruvuvere, and a user of its own in no profile.
  CreerRuvuvere(KGuidLycee, "Lycée");
  const std::string petit = CreerUtilisateur("l.petit", "Petit", "Léa", {"FU_UtilisateurBase", "FU_Enseignant"});
  ASSERT_FALSE(petit.empty());

  Pairs::TDossier college("profils-college");
  const fs::path fichier = FichierProfilsCollege(college.Chemin());
  const fs::path autre = college.Chemin() / "notes.txt";
  Pairs::Ecrire(autre, "pas un fichier de profils\n");

  const TSortie s = Scenario("profils", {"--ruvuvere=Lycée", "--fichier=" + fichier.string(), "--autre=" + autre.string(),
                                         "--utilisateur=Petit Léa", "--modele=Rentrée 2027"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;
  // The refused request and the second model of one name: nothing else
  // went wrong.
  EXPECT_EQ(s.Lignes({"faute-attendue"}).size(), 4u) << s.Texte;

  // What the page did, as the controller holds it: the recovered users and
  // profiles; on the ruvuvere, as the recovered model put them and the page
  // changed them, Marie Thomas and Léa Petit in "Professeurs", Claire Moreau
  // in "Vie scolaire", Jean Bernard in none; the model made of it, the
  // recovered one removed.
  const std::string thomas = IdentParLogin("m.thomas");
  const std::string bernard = IdentParLogin("j.bernard");
  const std::string moreau = IdentParLogin("c.moreau");
  ASSERT_FALSE(thomas.empty());
  ASSERT_FALSE(bernard.empty());
  ASSERT_FALSE(moreau.empty());
  const std::string groupes = Soap("GestionUtilisateurs", "GetListeGroupesUtilisateur").Corps;
  EXPECT_NE(groupes.find(">Professeurs<"), std::string::npos) << groupes;
  EXPECT_NE(groupes.find(">Vie scolaire<"), std::string::npos) << groupes;
  const std::string lycee = std::string("<t:AGuidServeurDonnees>") + KGuidLycee + "</t:AGuidServeurDonnees>";
  std::vector<std::string> attendus{thomas, petit};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(Items(Soap("GestionUtilisateurs", "GetListeUtilisateursDuGroupeEtServeurDonnees",
                       lycee + "<t:AGroupeUtilisateur>Professeurs</t:AGroupeUtilisateur>")
                      .Corps),
            attendus);
  EXPECT_EQ(Items(Soap("GestionUtilisateurs", "GetListeUtilisateursDuGroupeEtServeurDonnees",
                       lycee + "<t:AGroupeUtilisateur>Vie scolaire</t:AGroupeUtilisateur>")
                      .Corps),
            std::vector<std::string>{moreau});
  const std::string affectables = Soap("GestionUtilisateurs", "GetListeUtilisateursAffectablesAuServeurDonneesEtGroupe",
                                       lycee + "<t:AGroupeUtilisateur>Vie scolaire</t:AGroupeUtilisateur>")
                                      .Corps;
  const std::vector<std::string> libres = Items(affectables);
  EXPECT_NE(std::find(libres.begin(), libres.end(), bernard), libres.end())
      << "Jean Bernard is in no profile of the ruvuvere: " << affectables;
  EXPECT_EQ(Items(Soap("GestionUtilisateurs", "GetListeModelesUtilisateur").Corps),
            std::vector<std::string>{"Rentrée 2027"});
  const std::string modele =
      Soap("GestionUtilisateurs", "GetIdentsUtilisateursDuModeleEtGroupe",
           "<t:ANomModele>Rentrée 2027</t:ANomModele><t:AGroupeUtilisateur>Professeurs</t:AGroupeUtilisateur>")
          .Corps;
  EXPECT_EQ(Items(modele), attendus) << modele;
}

// A base administrator is offered the ruvuveres he administers only, and
// the page works in his session.
TEST_F(ConsolePagesProfils, UnAdministrateurDeBaseVoitSesRuvuveres) {
  CreerRuvuvere(KGuidLycee, "Lycée");
  CreerRuvuvere(KGuidEcole, "École");
  const std::string ident = CreerUtilisateur("admin.lycee", "Lycée", "Administrateur",
                                            {"FU_UtilisateurBase", "FU_AdministrateurReseau", "FU_AdminBasePotentiel"});
  ASSERT_FALSE(ident.empty());
  const std::string parametre = "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur>";
  ASSERT_EQ(Soap("GestionUtilisateurs", "ModifierMotDePasse", parametre + "<t:AMotDePasse>Admin-Lycee-2024!</t:AMotDePasse>")
                .Statut,
            200);
  ASSERT_EQ(Soap("GestionUtilisateurs", "ModifierAutorisationAccesConsoleHebergement",
                 parametre + "<t:AAutoriser>true</t:AAutoriser>")
                .Statut,
            200);
  // He administers the lycée: he is in its administrators' profile.
  const std::string groupes = Soap("GestionUtilisateurs", "GetListeGroupesUtilisateur").Corps;
  std::smatch admin;
  ASSERT_TRUE(std::regex_search(groupes, admin,
                                std::regex("<(?:\\w+:)?Nom>([^<]*)</(?:\\w+:)?Nom><(?:\\w+:)?EstAdmin>true<")))
      << groupes;
  const TReponseCurl affecte =
      Soap("GestionUtilisateurs", "AffecterUtilisateursAuServeurDonneesEtGroupe",
           "<t:AIdentsUtilisateur><t:item>" + ident + "</t:item></t:AIdentsUtilisateur><t:AGuidServeurDonnees>" +
               KGuidLycee + "</t:AGuidServeurDonnees><t:AGroupeUtilisateur>" + admin.str(1) + "</t:AGroupeUtilisateur>");
  ASSERT_EQ(affecte.Statut, 200) << affecte.Corps;

  const TSortie s = Scenario("profils", {"--loginAdmin=admin.lycee", "--motDePasseAdmin=Admin-Lycee-2024!",
                                         "--nouveauMotDePasseAdmin=Admin-Choisi-2024!", "--ruvuveres=Lycée",
                                         "--profil=" + admin.str(1)});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("ok ruvuveres administres")) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
}

} // namespace ConsolePagesProfilsTest
