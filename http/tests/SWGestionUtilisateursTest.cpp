// The users' administration service over the controller's user base, called
// through the SOAP gate by a web session of an administrator.
#include "http/tests/GestionUtilisateursEssai.h"

#include "database/commands/I_BaseTrans.h"
#include "platform/crypto/Crypto.h"
#include "sessions/rights/Droits.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <fstream>
#include <sstream>

namespace SWGestionUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest;

using GestionUtilisateurs = TEssaiGestionUtilisateurs;

// A password every policy of the base accepts, for a user whose login and
// name it does not hold.
const std::string MotDePasseFort = "Kx7#pLm2$qRw9!vT";

// The administrative staff's passwords hold every kind of character and
// neither the user's login nor name.
#define ExigerToutesLesOptions()                                                                                  \
  ASSERT_EQ(Appeler("SetOptionSaisieMotDePasse",                                                                  \
                    P("AGenreIndividuAuthentifiable", "GIAU_Administratif") +                                     \
                        P("AOptionSaisieMotDePasse", P("TailleMinMotDePasse", "12") + P("Options", "31"))),       \
            "")

// Builds the ident parameter that the one-user operations take. An ident is what the service
// exchanges with its clients. The base's own calls Get and ModifierArticle take a number instead,
// which Numero gives from a login and NumeroParIdent from an ident, so the two must not be mixed.
std::string Identifiant(uint32_t AIdent) { return "<t:AIdentUtilisateur>" + std::to_string(AIdent) + "</t:AIdentUtilisateur>"; }

// Users come in the order of their names; the super-administrators among
// them; one user's information shows who calls, and never a password.
TEST_F(GestionUtilisateurs, LaListeEtLesInformations) {
  // The order follows the names, not the logins: admin.second is called Bertin, so it comes after
  // j.bernard and before a.bertrand rather than next to admin.chef.
  EXPECT_EQ(Logins(Appeler("GetListeUtilisateurs")),
            "admin.chef j.bernard admin.second a.bertrand j.david r.dupont t.durand r.garcia a.laurent g.lefebvre "
            "s.martin i.michel e.moreau l.petit c.richard n.robert l.roux l.simon m.thomas p.vincent");
  EXPECT_EQ(Logins(Appeler("GetListeSuperAdministrateurs")), "admin.chef admin.second");

  // The result of Appeler is dropped on purpose: Champ reads its field in the last answer
  // received. Another call placed between this one and the loop below would change what is
  // checked.
  Appeler("GetInfosUtilisateur", Identifiant(Ident("admin.chef")));
  const struct {
    const char* Champ;
    const char* Valeur;
  } chef[] = {{"IDConnexion", "admin.chef"}, {"Nom", "Arnaud"},          {"Prenom", "Claire"},
              {"EstSuperAdministrateur", "true"}, {"AdminPotentiel", "true"}, {"EstUtilisateurConnecte", "true"},
              {"MotDePasse", "●●●●●"},       {"EstDesactive", "false"}, {"IdentifiantHebergement", ""}};
  // The field's name is added to the message, since a bare "true" against "false" would not say
  // which row failed.
  for (const auto& c : chef) EXPECT_EQ(Champ(c.Champ), c.Valeur) << c.Champ;

  // What is written through the service is read back in clear.
  const uint32_t dupont = Ident("r.dupont");
  const std::string id = Identifiant(dupont);
  EXPECT_EQ(Appeler("ModifierEmail", id + P("AEmail", "remi.dupont@lycee.example")), "");
  // The prefix and the phone number are normalised on the way in. "+33" is read back below as
  // "33", and "06 12 34 56 78" as "0612345678".
  EXPECT_EQ(Appeler("ModifierIndicatifTelPortable", id + P("AIndicatif", "+33")), "");
  EXPECT_EQ(Appeler("ModifierTelephonePortable", id + P("ATelephonePortable", "06 12 34 56 78")), "");
  EXPECT_EQ(Appeler("ModifierCivilite", id + P("ACivilite", "M.")), "");
  EXPECT_EQ(Appeler("GererDesactivation", id + P("ADesactive", "true")), "");
  Appeler("GetInfosUtilisateur", id);
  EXPECT_EQ(Champ("Email"), "remi.dupont@lycee.example");
  EXPECT_EQ(Champ("IndicatifTelPortable"), "33");
  EXPECT_EQ(Champ("TelPortable"), "0612345678");
  EXPECT_EQ(Champ("Civilite"), "M.");
  EXPECT_EQ(Champ("EstDesactive"), "true");
  // The session belongs to admin.chef, so the same field that was true for the caller is false for
  // this user.
  EXPECT_EQ(Champ("EstUtilisateurConnecte"), "false");
  EXPECT_EQ(Champ("EstSuperAdministrateur"), "false");

  // A password set by an administrator is an initial one: only its mask
  // travels.
  EXPECT_EQ(Appeler("ModifierMotDePasse", id + P("AMotDePasse", MotDePasseFort)), "");
  // Two users are asked for in one call. The login of l.petit is then looked for in the raw body,
  // because Champ gives a single value and could not show that both users came back.
  Appeler("GetInfosUtilisateurs", P("AIdentsUtilisateur", Items({std::to_string(dupont), IdentTexte("l.petit")})));
  EXPECT_EQ(Champ("MotDePasse"), "●●●●●");
  // The whole body is searched, not only the MotDePasse field, so the clear text may not slip out
  // through another field.
  EXPECT_EQ(DerniereReponse.Corps.find(MotDePasseFort), std::string::npos);
  EXPECT_EQ(Champ("MDPTemporaire"), "true");
  EXPECT_NE(DerniereReponse.Corps.find(">l.petit<"), std::string::npos);

  // An unknown ident is not answered alike by every operation: the first two calls return a fault,
  // while ModifierIDConnexion returns an empty answer. An empty answer from that last one is
  // therefore no proof that a login was changed.
  EXPECT_EQ(Appeler("GererDesactivation", Identifiant(999999) + P("ADesactive", "true")), "faute Utilisateur inexistant");
  // rfind with a start position of 0 can only match at the very beginning, so it returns 0 for a
  // text starting with "faute " and npos for anything else. The tests below use the same form as a
  // prefix check.
  EXPECT_NE(Appeler("GetInfosUtilisateur", Identifiant(999999)).rfind("faute ", 0), std::string::npos);
  EXPECT_EQ(Appeler("ModifierIDConnexion", Identifiant(999999) + P("AIDConnexion", "personne")), "");
}

// A new account's login, functions and their order on the wire.
TEST_F(GestionUtilisateurs, LaCreationDUnCompte) {
  const int32_t avant = Base()->Utilisateur()->NbArticles();
  // A login of one character is too short. Function names are matched with their letter case, so
  // fu_Enseignant is unknown, and one unknown name refuses the account even when a valid one comes
  // before it. With no function given, the account still gets FU_UtilisateurBase. In the last row
  // the functions are sent as Directeur, Base, Enseignant and read back as Base, Enseignant,
  // Directeur.
  const struct {
    const char* Login;
    std::vector<std::string> Fonctions;
    const char* Reponse;  // the fault, or the functions read back
  } cas[] = {
      {"x", {}, "faute L'identifiant de connexion doit contenir au moins 2 caractères"},
      {"n.casse", {"fu_Enseignant"}, "faute fu_Enseignant n'est pas une TypeFonctionUtilisateur"},
      {"n.inconnue", {"FU_Enseignant", "FU_Inconnu"}, "faute FU_Inconnu n'est pas une TypeFonctionUtilisateur"},
      {"n.vide", {}, "FU_UtilisateurBase"},
      {"n.ordre", {"FU_Directeur", "FU_UtilisateurBase", "FU_Enseignant"}, "FU_UtilisateurBase FU_Enseignant FU_Directeur"},
  };
  int32_t crees = 0;
  for (const auto& c : cas) {
    const std::string r = Appeler("CreerUtilisateur", P("AIDConnexion", c.Login) + P("ANom", std::string("Nom ") + c.Login) +
                                                          P("APrenom", "Prénom") + P("AFonctions", Items(c.Fonctions)));
    // A refused creation is compared with the expected fault and goes no further. Any other answer
    // is the new user's ident in decimal text, which stoul turns into a number to read the
    // functions back.
    if (r.rfind("faute ", 0) == 0) {
      EXPECT_EQ(r, c.Reponse) << c.Login;
      continue;
    }
    ++crees;
    EXPECT_EQ(Appeler("GetFonctionsUtilisateur", Identifiant(static_cast<uint32_t>(std::stoul(r)))), c.Reponse) << c.Login;
  }
  // Only n.vide and n.ordre may succeed. The next check counts the users in the base itself, so it
  // would also catch a refused creation that had left a record behind.
  EXPECT_EQ(crees, 2);
  EXPECT_EQ(Base()->Utilisateur()->NbArticles(), avant + 2);
}

// The policy's refusal travels as its declared fault, the failed criteria
// in its detail.
TEST_F(GestionUtilisateurs, UnMotDePasseRefuseDitSesCriteres) {
  // The policy has to be in place before the password is tried. The value 31 is 0b11111, so bits 0
  // to 4 are all required, with a minimum of 12 characters.
  ExigerToutesLesOptions();
  const std::string id = Identifiant(Ident("r.dupont"));
  // The user's own login, letter case aside.
  const std::string r = Appeler("ModifierMotDePasse", id + P("AMotDePasse", "R.Dupont"));
  ASSERT_EQ(r.rfind("faute ", 0), 0u) << r;
  EXPECT_NE(DerniereReponse.Corps.find("REMotDePasseNonValide"), std::string::npos) << DerniereReponse.Corps;
  // Champ gives "?" when the answer has no such field. The assertion stops the test there, since
  // stoi would throw on that text.
  const std::string criteres = Champ("CriteresMdpEnEchec");
  ASSERT_NE(criteres, "?") << DerniereReponse.Corps;
  // Bit 4 is the rule against using one's own login or name. It is tested alone because "R.Dupont"
  // breaks other rules too: it has 8 characters where 12 are needed, and no digit.
  EXPECT_TRUE(std::stoi(criteres) & (1 << 4)) << criteres;
  // The message states the rules broken, in words.
  EXPECT_NE(DerniereReponse.Corps.find("ne respecte pas la politique de sécurité : "), std::string::npos)
      << DerniereReponse.Corps;
  EXPECT_NE(DerniereReponse.Corps.find("différent du nom et de"), std::string::npos) << DerniereReponse.Corps;
  // Too short alone: only the size, said with the policy's minimum.
  Appeler("ModifierMotDePasse", id + P("AMotDePasse", "Kx7#pL"));
  // "Kx7#pL" has an upper-case letter, a lower-case letter, a digit and a symbol but only 6
  // characters, so the value must be exactly 32. Bit 5, the size, lies outside the five options of
  // the policy: it is reported without being one of them.
  EXPECT_EQ(Champ("CriteresMdpEnEchec"), std::to_string(1 << 5));
  // The minimum is read from the base rather than written here, so the message is checked against
  // the policy in force.
  const int taille = Base()->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif)
                         .TailleMinMotDePasse;
  // The searched text starts right after the colon and ends with the "<" of the closing tag. No
  // other rule can then stand before or after the size.
  EXPECT_NE(DerniereReponse.Corps.find("sécurité : au moins " + std::to_string(taille) + " caractères<"),
            std::string::npos)
      << DerniereReponse.Corps;
  // The same user and the same policy accept a password that keeps every rule, which shows that
  // the refusals above came from the passwords.
  EXPECT_EQ(Appeler("ModifierMotDePasse", id + P("AMotDePasse", MotDePasseFort)), "");
}

// Three criteria and twelve to thirty-two characters (what a password field
// takes), each refusal with its own cause, whatever kind is set; the getter
// always reads the administrative staff's policy.
TEST_F(GestionUtilisateurs, LaPolitiqueDesMotsDePasse) {
  const std::string etatDeLArt =
      "faute Afin d'être conforme aux préconisations de l'état de l'art, vous devez conserver au moins 3 critères de "
      "complexité.";
  const std::string taille =
      "faute La taille minimale des mots de passe doit être un nombre de 12 à 32 caractères (un mot de passe en "
      "compte au plus 32).";
  // Sends one policy and returns the answer, empty when it is accepted. Its parameters are
  // captured by value of the call, so each row of the table below stands alone, but an accepted
  // policy stays in the base for the rows and reads that follow.
  auto options = [&](const std::string& AGenre, int ATaille, int AOptions) {
    return Appeler("SetOptionSaisieMotDePasse",
                   P("AGenreIndividuAuthentifiable", AGenre) +
                       P("AOptionSaisieMotDePasse", P("TailleMinMotDePasse", std::to_string(ATaille)) +
                                                        P("Options", std::to_string(AOptions))));
  };
  // The sizes 11 and 33 are the first ones outside the range, 12 and 32 the last ones inside. The
  // rows with a bad size all have three criteria, so the size alone can refuse them. 0b00011 has
  // two criteria and is refused. 0b11100011 has five bits set, but only bits 0 and 1 are among the
  // options, so it counts as two as well.
  const struct {
    const char* Genre;
    int Taille, Options;
    std::string Reponse;
  } cas[] = {
      {"GIAU_Administratif", 11, 0b00111, taille},
      {"GIAU_Administratif", 0, 0b00111, taille},
      {"GIAU_Administratif", -3, 0b00111, taille},
      {"GIAU_Administratif", 33, 0b00111, taille},
      {"GIAU_Administratif", 1000, 0b00111, taille},
      {"GIAU_Administratif", 12, 0b00011, etatDeLArt},
      {"GIAU_Administratif", 32, 0b00111, ""},
      // Bits past the options are no criteria.
      {"GIAU_Administratif", 12, 0b11100011, etatDeLArt},
      {"GIAU_Inconnu", 12, 0b00111, "faute GIAU_Inconnu n'est pas un TypeGenreIndividuAuthentifiable"},
      {"GIAU_Administratif", 12, 0b00111, ""},
      {"GIAU_Eleve", 14, 0b01111, ""},
  };
  // The order of the rows matters for the read that follows: the last administrative policy
  // accepted must be the one with 12 and 0b00111.
  for (const auto& c : cas) EXPECT_EQ(options(c.Genre, c.Taille, c.Options), c.Reponse) << c.Taille << " " << c.Options;
  Appeler("GetOptionSaisieMotDePasse");
  // The pupils' policy, 14 and 15, was accepted after the administrative one, yet the getter still
  // reads 12 and 7. A getter that returned the last policy written would fail here.
  EXPECT_EQ(Champ("TailleMinMotDePasse") + " " + Champ("Options"), "12 7");

  // The rule stays the same and only its wording changes. This has to come after the table, whose
  // faults expect the first wording.
  static_cast<TInformationApplication*>(Information.Get())->SetAvecLibellesEtatDeLArt(false);
  EXPECT_EQ(options("GIAU_Administratif", 12, 0b00001),
            "faute Afin d'être conforme aux préconisations de la CNIL, vous devez conserver au moins 3 critères de "
            "complexité.");

  // The double authentication's modes, in their order, all or none.
  const std::string genre = P("AGenreIndividuAuthentifiable", "GIAU_Administratif");
  // The modes are sent with the PIN code first and read back with MGDA_Inactive first, so the
  // order of the answer does not depend on the order of the request.
  EXPECT_EQ(Appeler("SetModesGestionDoubleAuthentification",
                    genre + P("AModes", Items({"MGDA_SaisieCodePIN", "MGDA_Inactive"}))),
            "");
  EXPECT_EQ(Appeler("GetModesGestionDoubleAuthentification", genre), "MGDA_Inactive MGDA_SaisieCodePIN");
  // The first mode of the list is valid and the second is refused for its letter case. The read
  // below must still give the two earlier modes, without MGDA_NotificationSeulement.
  EXPECT_EQ(Appeler("SetModesGestionDoubleAuthentification",
                    genre + P("AModes", Items({"MGDA_NotificationSeulement", "mgda_inactive"}))),
            "faute mgda_inactive n'est pas un TypeModeGestionDoubleAuthentification");
  EXPECT_EQ(Appeler("GetModesGestionDoubleAuthentification", genre), "MGDA_Inactive MGDA_SaisieCodePIN");
}

// Without the users' administration right nothing runs; the profile file
// as a whole is the super-administrators'.
TEST_F(GestionUtilisateurs, LesDroitsDeLAppelant) {
  const std::string dupont = Identifiant(Ident("r.dupont"));
  // From here on every call is made as j.bernard, until another session is opened.
  OuvrirSession(u"j.bernard");
  // Reading the list is refused as well as creating, renaming, deleting and changing the policy,
  // so the right is needed even by operations that change nothing.
  const struct {
    const char* Operation;
    std::string Parametres;
  } appels[] = {
      {"GetListeUtilisateurs", ""},
      {"CreerUtilisateur", P("AIDConnexion", "intrus") + P("ANom", "Intrus") + P("APrenom", "") + P("AFonctions", "")},
      {"ModifierNom", dupont + P("ANom", "Changé")},
      {"SupprimerUtilisateur", dupont},
      {"SetOptionSaisieMotDePasse",
       P("AGenreIndividuAuthentifiable", "GIAU_Administratif") +
           P("AOptionSaisieMotDePasse", P("TailleMinMotDePasse", "20") + P("Options", "31"))},
  };
  // The count is taken after the session has changed and compared after the refusals. Together
  // with the name of r.dupont, it shows that the creation, the deletion and the renaming were
  // stopped before they touched the base.
  const int32_t avant = Base()->Utilisateur()->NbArticles();
  for (const auto& a : appels) EXPECT_EQ(Appeler(a.Operation, a.Parametres), "faute Droits insuffisants") << a.Operation;
  EXPECT_EQ(Base()->Utilisateur()->NbArticles(), avant);
  EXPECT_EQ(Base()->Utilisateur()->Get(Numero("r.dupont")).Nom, u"Dupont");

  // A potential administrator administers users, not the profile file.
  OuvrirSession(u"r.dupont");
  // This call shows that r.dupont does have the users' administration right. The refusals that
  // follow can then only come from what is particular to the profile file.
  EXPECT_EQ(Logins(Appeler("GetListeSuperAdministrateurs")), "admin.chef admin.second");
  for (const char* operation : {"EcrireFichierProfils", "GetFluxBaseProfils"})
    EXPECT_EQ(Appeler(operation), "faute Droits insuffisants") << operation;
  // The file name is a bare one, a form that the name check at the end of this test does not
  // refuse. The fault about rights is thus seen for itself.
  EXPECT_EQ(Appeler("RemplacerFichierProfils", P("AFichierProfil", "Ruvuvere.profils")), "faute Droits insuffisants");

  OuvrirSession(u"admin.chef");
  // The file is written first, so that there is one on disk to compare with the stream returned by
  // the next call.
  EXPECT_EQ(Appeler("EcrireFichierProfils"), "");
  const std::string flux = Appeler("GetFluxBaseProfils");
  // Binary mode keeps the bytes as they are. A translation of line ends would give another base64
  // text.
  std::ifstream fichier(U8(Gestion->GetNomFichier()), std::ios::binary);
  std::stringstream contenu;
  contenu << fichier.rdbuf();
  // A file that could not be opened would also give an empty content. Without this check, an empty
  // stream from the service would match it and the test would pass for nothing.
  ASSERT_FALSE(contenu.str().empty());
  EXPECT_EQ(flux, EncoderBase64(reinterpret_cast<const uint8_t*>(contenu.str().data()), contenu.str().size()));
  // The replacement is taken from the import folder, by a bare name.
  for (const char* nom : {"../Ruvuvere.profils", "/etc/passwd", "..", ""})
    EXPECT_EQ(Appeler("RemplacerFichierProfils", P("AFichierProfil", nom)),
              std::string("faute Le fichier &quot;") + nom + "&quot; n'est pas un nom de fichier du dossier d'import.")
        << nom;
}

// Changes made of several steps keep all or nothing.
TEST_F(GestionUtilisateurs, ToutOuRien) {
  // The number of users before any attempt, compared again after the refused creation.
  const int32_t avant = Base()->Utilisateur()->NbArticles();
  // An administrative account of a single-profile base whose password is
  // refused after its creation leaves no account.
  EXPECT_EQ(Appeler("CreerAdministratifMairieMonoProfil",
                    P("AIDConnexion", "mairie.1") + P("ANom", "Mairie") + P("APrenom", "Un") + P("AMotDePasse", "x") +
                        P("AEmail", "") + P("AIndicatifTelPort", "") + P("ATelephonePortable", "")),
            "faute Cette Base Utilisateurs n'est pas une base mono profil");
  // The call above is refused because the base is not a single-profile one, before its weak
  // password matters. The same operation goes through once the server and the group made here
  // exist and the server is protected.
  uint32_t serveur = 0, mairie = 0;
  // The services are called directly, in the controller's name, and not through the SOAP gate.
  // Each creation writes the number of its new record in its last argument, which is why both
  // variables are captured by reference.
  EnTantQueControleur([&] {
    Base()->GetServiceServeurDonnees()->Creer(u"Serveur mairie", false, serveur);
    Base()->GetServiceGroupeUtilisateurs()->CreerAvecOrigineCreation(
        TypeGenreAutorisation::GA_Modif, TypeOrigineCreationGroupeUtilisateur::OCGU_Mairie, u"Mairie", {}, {}, mairie);
  });
  // Needs the number filled in by the creation above, so it cannot come before it.
  Base()->ServeurDonnees()->DefinirServeurProtege(serveur);
  // These parameters are shared by the refused attempt and the accepted one, which then differ by
  // the password only.
  const std::string mairie1 = P("AIDConnexion", "mairie.1") + P("ANom", "Mairie") + P("APrenom", "Un");
  const std::string r = Appeler("CreerAdministratifMairieMonoProfil",
                                mairie1 + P("AMotDePasse", "faible") + P("AEmail", "m@mairie.example") +
                                    P("AIndicatifTelPort", "+33") + P("ATelephonePortable", "0600000000"));
  EXPECT_EQ(r.rfind("faute ", 0), 0u) << r;
  EXPECT_EQ(Base()->Utilisateur()->NbArticles(), avant);
  // A number of 0 means that no user has this login. The login is therefore free again, and the
  // next call can reuse it.
  EXPECT_EQ(Base()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"mairie.1")), 0u);
  const std::string cree = Appeler("CreerAdministratifMairieMonoProfil",
                                   mairie1 + P("AMotDePasse", MotDePasseFort) + P("AEmail", "m@mairie.example") +
                                       P("AIndicatifTelPort", "+33") + P("ATelephonePortable", "0600000000"));
  // On success the answer is only the new ident, which the lines below parse. Stopping here on a
  // fault avoids an exception from stoul on a text that is no number.
  ASSERT_EQ(cree.find("faute"), std::string::npos) << cree;
  Appeler("GetInfosUtilisateur", Identifiant(static_cast<uint32_t>(std::stoul(cree))));
  EXPECT_EQ(Champ("Email") + " " + Champ("TelPortable") + " " + Champ("MotDePasse"), "m@mairie.example 0600000000 ●●●●●");
  // The affectations are kept by number, so the ident returned by the service is first converted.
  // The new account must be in the Mairie group on the protected server.
  const uint32_t numero = Base()->Utilisateur()->NumeroParIdent(static_cast<uint32_t>(std::stoul(cree)));
  EXPECT_EQ(Base()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(numero, serveur), mairie);

  // A super-administrator of a single-profile base joins the
  // administrators' group of its protected server; refused its password, it
  // is not left without one.
  const std::string superAdmin = P("AIDConnexion", "mono.admin") + P("ANom", "Mono") + P("APrenom", "Admin");
  const std::string fonctionsSuper =
      P("AFonctions", Items({"FU_UtilisateurBase", "FU_AdminBasePotentiel", "FU_SuperAdministrateur"}));
  // The password is a good one, so the missing function is the only reason left to refuse the
  // account.
  EXPECT_EQ(Appeler("CreerSuperAdministrateurMonoProfil",
                    superAdmin + P("AMotDePasse", MotDePasseFort) +
                        P("AFonctions", Items({"FU_UtilisateurBase", "FU_AdminBasePotentiel"}))),
            "faute Il manque la fonction SuperAdministrateur");
  EXPECT_EQ(Appeler("CreerSuperAdministrateurMonoProfil", superAdmin + P("AMotDePasse", "simple") + fonctionsSuper)
                .rfind("faute ", 0),
            0u);
  // The user may not be left in the base without a password after the refusal, and its login must
  // be free for the creation that follows.
  EXPECT_EQ(Base()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"mono.admin")), 0u);
  const std::string identSuper =
      Appeler("CreerSuperAdministrateurMonoProfil", superAdmin + P("AMotDePasse", MotDePasseFort) + fonctionsSuper);
  ASSERT_EQ(identSuper.find("faute"), std::string::npos) << identSuper;
  const uint32_t numeroSuper = Base()->Utilisateur()->NumeroParIdent(static_cast<uint32_t>(std::stoul(identSuper)));
  EXPECT_EQ(Base()->AffectationUtilisateur()->NumeroGroupeUtilisateurs(numeroSuper, serveur),
            Base()->GroupeUtilisateurs()->GetNumeroGroupeAdministrateur());
  // The password is verified against the secret stored in the base, because the service only ever
  // gives back a mask.
  EXPECT_TRUE(Base()->Utilisateur()->Get(numeroSuper).SecretAuthentification.VerifierMotDePasse(
      TypeMotDePasseOffusque::Create(U(MotDePasseFort))));

  // One refused ident among several: no user changes, and the fault names it.
  for (const char* login : {"s.martin", "l.petit"})
    EXPECT_EQ(Appeler("ModifierAutorisationAccesConsoleHebergement", Identifiant(Ident(login)) + P("AAutoriser", "true")), "");
  // The unknown ident stands between the two known ones. A change applied step by step would
  // already have touched s.martin when it failed, so the reads below would show it.
  const std::string trois = P("AIdentsUtilisateur", Items({IdentTexte("s.martin"), "999999", IdentTexte("l.petit")}));
  EXPECT_EQ(Appeler("ModifierTableauAdminPotentiel", trois + P("AAdminPotentiel", "false")),
            "faute Échec pour les utilisateurs 999999 : Article inexistant");
  for (const char* login : {"s.martin", "l.petit"}) {
    Appeler("GetInfosUtilisateur", Identifiant(Ident(login)));
    // The two fields are joined to be checked at once: "truetrue" means that the user is still a
    // potential administrator and still has the console access given before the refused call.
    EXPECT_EQ(Champ("AdminPotentiel") + Champ("AutorisationAccesConsoleHebergement"), "truetrue") << login;
  }
  const std::string deux = P("AIdentsUtilisateur", Items({IdentTexte("s.martin"), IdentTexte("l.petit")}));
  // The same request without the unknown ident is accepted. Only AAdminPotentiel is sent, yet the
  // console access is withdrawn with it, hence "falsefalse".
  EXPECT_EQ(Appeler("ModifierTableauAdminPotentiel", deux + P("AAdminPotentiel", "false")), "");
  Appeler("GetInfosUtilisateur", Identifiant(Ident("l.petit")));
  EXPECT_EQ(Champ("AdminPotentiel") + Champ("AutorisationAccesConsoleHebergement"), "falsefalse");

  // The functions and the console access go together.
  const std::string martin = Identifiant(Ident("r.dupont"));
  const struct {
    std::vector<std::string> Fonctions;
    const char* Acces;
  } fonctions[] = {{{"FU_UtilisateurBase", "FU_AdminBasePotentiel"}, "true"}, {{"FU_UtilisateurBase"}, "false"}};
  for (const auto& f : fonctions) {
    // The access is given again at each turn, so that both rows start from the same state.
    // Functions that include FU_AdminBasePotentiel keep it, and FU_UtilisateurBase alone takes it
    // away.
    Appeler("ModifierAutorisationAccesConsoleHebergement", martin + P("AAutoriser", "true"));
    EXPECT_EQ(Appeler("SetFonctionsUtilisateur", martin + P("AFonctions", Items(f.Fonctions))), "");
    Appeler("GetInfosUtilisateur", martin);
    EXPECT_EQ(Champ("AutorisationAccesConsoleHebergement"), f.Acces) << f.Fonctions.size();
  }
}

// A name may not be the initial password; a login is trimmed and checked.
TEST_F(GestionUtilisateurs, LeNomEtLIdentifiant) {
  const std::string id = Identifiant(Ident("r.dupont"));
  // The name is compared with the password the user has now, so this password must be set before
  // the name is tried.
  ASSERT_EQ(Appeler("ModifierMotDePasse", id + P("AMotDePasse", MotDePasseFort)), "");
  // The spaces around the text must be removed before the comparison. Compared as sent, the name
  // would differ from the password and be accepted.
  EXPECT_EQ(Appeler("ModifierNom", id + P("ANom", " " + MotDePasseFort + " ")),
            "faute Le nouveau nom doit être différent du mot de passe");
  EXPECT_EQ(Appeler("ModifierNom", id + P("ANom", "  Dupond ")), "");
  EXPECT_EQ(Appeler("ModifierIDConnexion", id + P("AIDConnexion", "  remi.dupond ")), "");
  // The user is still found with the ident taken at the start, although both name and login have
  // changed since. An ident does not follow the login.
  Appeler("GetInfosUtilisateur", id);
  EXPECT_EQ(Champ("Nom") + " " + Champ("IDConnexion"), "Dupond remi.dupond");
  // This login already belongs to another user, so the change must be refused.
  EXPECT_EQ(Appeler("ModifierIDConnexion", id + P("AIDConnexion", "s.martin")).rfind("faute ", 0), 0u);
}

// A super-administrator's password is journalled; nobody else's goes this
// way.
TEST_F(GestionUtilisateurs, LeMotDePasseDUnSuperAdministrateur) {
  EXPECT_EQ(Appeler("SetMotDePasseSuperAdministrateur", Identifiant(Ident("r.dupont")) + P("AMotDePasse", MotDePasseFort)),
            "faute Fonction uniquement dédié aux super utilisateurs");
  EXPECT_EQ(Appeler("ReInitialiserMotDePasseSuperAdministrateur", Identifiant(999999)), "faute Ident utilisateur inconnu");
  // A refused operation leaves no event. This also makes sure that the journal is empty before the
  // events counted at the end.
  EXPECT_TRUE(Journal->Evenements.empty());
  ExigerToutesLesOptions();

  const std::string second = Identifiant(Ident("admin.second"));
  // The text is the user's own login in another letter case. It has exactly 12 characters, so its
  // size is not what refuses it.
  EXPECT_EQ(Appeler("SetMotDePasseSuperAdministrateur", second + P("AMotDePasse", "ADMIN.second")).rfind("faute ", 0),
            0u);
  EXPECT_EQ(Appeler("SetMotDePasseSuperAdministrateur", second + P("AMotDePasse", MotDePasseFort)), "");
  EXPECT_EQ(Appeler("IlExisteAuMoinsUnSuperAdministrateurAvecMotDePasse"), "true");
  // The service chooses the new password and returns it in its answer. As the answer is XML text,
  // characters such as "<" or "&" arrive as entities and must be decoded before the password can
  // be verified.
  std::string nouveau = Appeler("ReInitialiserMotDePasseSuperAdministrateur", second);
  // The ampersand has to be decoded last. A password holding the text "&lt;" travels as
  // "&amp;lt;", and decoding the ampersand first would turn it into "&lt;" and then into "<".
  // Searching again from p + 1 likewise keeps a character just decoded from being read as the
  // start of another entity.
  for (const auto& [entite, c] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
    for (size_t p = nouveau.find(entite); p != std::string::npos; p = nouveau.find(entite, p + 1))
      nouveau.replace(p, entite.size(), c);
  ASSERT_EQ(nouveau.find("faute"), std::string::npos) << nouveau;
  EXPECT_TRUE(Base()->Utilisateur()->Get(Numero("admin.second")).SecretAuthentification.VerifierMotDePasse(
      TypeMotDePasseOffusque::Create(U(nouveau))));
  // Three calls named admin.second, but the refused one must not be journalled. Only the
  // attribution and the reset are left, in that order.
  ASSERT_EQ(Journal->Evenements.size(), 2u);
  EXPECT_EQ(Journal->Evenements[0].Message, u"Attribution du mot de passe de Bertin Hugo (admin.second)");
  EXPECT_EQ(Journal->Evenements[1].Message, u"Réinitialisation du mot de passe de Bertin Hugo (admin.second)");
  for (const auto& e : Journal->Evenements) {
    EXPECT_EQ(e.Categories, std::vector<String>{u"HIST"});
    EXPECT_EQ(e.Statut, 0);
  }
}

// Mails go to every user or to none.
TEST_F(GestionUtilisateurs, LesMailsAuxUtilisateurs) {
  // s.martin now has the console access and j.bernard does not. The cases below rest on this
  // difference.
  EXPECT_EQ(Appeler("ModifierAutorisationAccesConsoleHebergement", Identifiant(Ident("s.martin")) + P("AAutoriser", "true")), "");
  // In the first case one user without access is enough to refuse the whole request. In the
  // second, s.martin passes that check and the request stops at the missing hosting number, so the
  // users are checked before the hosting. In the third, the password is asked for as well, and
  // that of s.martin is not temporary.
  const struct {
    std::vector<std::string> Logins;
    const char* EnvoiMDP;
    const char* Faute;
  } cas[] = {
      {{"s.martin", "j.bernard"}, "false",
       "faute Il est interdit d'envoyer les infos liées à l'utilisation de la console d'hébergement à un utilisateur "
       "n'y ayant pas accès."},
      {{"s.martin"}, "false", "faute Ce contrôleur n'est pas hébergé (aucun numéro d'hébergement dans ses paramètres) : l'accès à la console d'hébergement ne peut pas être envoyé par e-mail. Donnez plutôt à l'administrateur l'adresse de ce site et son identifiant."},
      {{"j.bernard", "s.martin"}, "true",
       "faute Il est interdit d'envoyer un mot de passe non temporaire à un utilisateur ayant le droit d'accès à la "
       "console d'hébergement."},
  };
  // A personalised password is not a temporary one.
  {
    // A password set through the service is an initial one, so a personalised one has to be
    // written straight into the base. The record is copied, changed, then written back within a
    // transaction.
    TypeUtilisateur u = Base()->Utilisateur()->Get(Numero("s.martin"));
    u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(U(MotDePasseFort)));
    TRef<ITransactionBase> t = Base()->DemarrerTransaction(false);
    Base()->Utilisateur()->ModifierArticle(Numero("s.martin"), &u);
    t->Valider();
  }
  for (const auto& c : cas) {
    std::vector<std::string> idents;
    for (const std::string& l : c.Logins) idents.push_back(IdentTexte(l));
    EXPECT_EQ(Appeler("EnvoyerMailUtilisateurs", P("AIdentsUtilisateur", Items(idents)) + P("AEnvoiMDP", c.EnvoiMDP)),
              c.Faute);
  }
  // No batch at all may have reached the mail service, not even for the user who met the
  // conditions in a refused request.
  EXPECT_TRUE(Mail->Lots.empty());

  // A personalised password has its own mask, and a name may then be the
  // same text.
  const std::string martin = Identifiant(Ident("s.martin"));
  Appeler("GetInfosUtilisateur", martin);
  EXPECT_EQ(Champ("MotDePasse") + " " + Champ("MDPPersonnalise") + " " + Champ("MDPTemporaire"), "◌◌◌◌◌ true false");
  // The same text was refused as a name when it was the initial password. Here the password is
  // personalised, and the name is accepted.
  EXPECT_EQ(Appeler("ModifierNom", martin + P("ANom", MotDePasseFort)), "");
}

// Who is in which group on a data server, who may join it, and the models
// made of a data server's assignments.
TEST_F(GestionUtilisateurs, GroupesAffectationsEtModeles) {
  // The numbers are filled in by the creations below. The second server never gets a user, so it
  // serves for the empty answer.
  uint32_t serveur = 0, vide = 0, profs = 0, vie = 0;
  EnTantQueControleur([&] {
    Base()->GetServiceServeurDonnees()->Creer(u"Lycée", false, serveur);
    Base()->GetServiceServeurDonnees()->Creer(u"Collège", false, vide);
    Base()->GetServiceGroupeUtilisateurs()->Creer(TypeGenreAutorisation::GA_Modif, u"Professeurs", {}, {}, profs);
    Base()->GetServiceGroupeUtilisateurs()->Creer(TypeGenreAutorisation::GA_Consult, u"Vie scolaire", {}, {}, vie);
  });
  // The service names a data server by its GUID, while the base's tables use its number, so the
  // GUID is read from the record first.
  const std::string guid = P("AGuidServeurDonnees", U8(Base()->ServeurDonnees()->Get(serveur).GUID));
  const std::string guidVide = P("AGuidServeurDonnees", U8(Base()->ServeurDonnees()->Get(vide).GUID));
  const std::string groupes = Appeler("GetListeGroupesUtilisateur");
  EXPECT_NE(DerniereReponse.Corps.find("Professeurs"), std::string::npos);
  EXPECT_NE(DerniereReponse.Corps.find("Vie scolaire"), std::string::npos);

  // Affects several users, given by their logins, to a group of the first server. The answer is
  // empty on success.
  auto affecter = [&](const std::vector<std::string>& ALogins, const std::string& AGroupe) {
    std::vector<std::string> idents;
    for (const std::string& l : ALogins) idents.push_back(IdentTexte(l));
    return Appeler("AffecterUtilisateursAuServeurDonneesEtGroupe",
                   P("AIdentsUtilisateur", Items(idents)) + guid + P("AGroupeUtilisateur", AGroupe));
  };
  // m.thomas is given twice and comes first. The duplicate is accepted, and the list read below
  // holds the user once, after j.bernard, in the order of the names.
  EXPECT_EQ(affecter({"m.thomas", "j.bernard", "m.thomas"}, "Professeurs"), "");
  EXPECT_EQ(affecter({"e.moreau"}, "Vie scolaire"), "");
  const std::string profsDuServeur = guid + P("AGroupeUtilisateur", "Professeurs");
  EXPECT_EQ(Logins(Appeler("GetListeUtilisateursDuGroupeEtServeurDonnees", profsDuServeur)), "j.bernard m.thomas");
  Appeler("GetListeInfosGroupeDuServeurDonnees", guid);
  EXPECT_NE(DerniereReponse.Corps.find(">Professeurs<"), std::string::npos);
  EXPECT_NE(DerniereReponse.Corps.find(">Vie scolaire<"), std::string::npos);
  // A server without any affectation gives an empty list and no fault.
  EXPECT_EQ(Appeler("GetListeInfosGroupeDuServeurDonnees", guidVide), "");

  // Those in the group and those in none; never a super-administrator, nor
  // the base's initial user, nor a member of another group.
  Base()->Utilisateur()->DefinirUtilisateurInitial(Numero("p.vincent"));
  const std::string affectables = Logins(Appeler("GetListeUtilisateursAffectablesAuServeurDonneesEtGroupe", profsDuServeur));
  EXPECT_NE(affectables.find("j.bernard"), std::string::npos);
  EXPECT_NE(affectables.find("m.thomas"), std::string::npos);
  // l.roux is in no group of this server and can therefore join. The two names checked before are
  // already members and must be offered as well.
  EXPECT_NE(affectables.find("l.roux"), std::string::npos);
  // Each absence has its own reason: e.moreau is in Vie scolaire, the next two are
  // super-administrators, and p.vincent has just been made the initial user.
  for (const char* absent : {"e.moreau", "admin.chef", "admin.second", "p.vincent"})
    EXPECT_EQ(affectables.find(absent), std::string::npos) << absent;
  // An unknown group must give a fault. An empty list would read as a group that nobody may join.
  EXPECT_EQ(Appeler("GetListeUtilisateursAffectablesAuServeurDonneesEtGroupe", guid + P("AGroupeUtilisateur", "Inconnu"))
                .rfind("faute ", 0),
            0u);

  // This operation names its list AIdentsUtilisateurs, with a final s, unlike the affectation
  // above. XML names must match exactly, so the parameter cannot be shared between them.
  EXPECT_EQ(Appeler("SupprimerAffectationUtilisateursAuServeurDonneesEtGroupe",
                    P("AIdentsUtilisateurs", Items({IdentTexte("j.bernard")})) + profsDuServeur),
            "");
  EXPECT_EQ(Logins(Appeler("GetListeUtilisateursDuGroupeEtServeurDonnees", profsDuServeur)), "m.thomas");

  // A model keeps the server's assignments; its name is taken once.
  const std::string modele = P("AGUIDServeurDonnees", U8(Base()->ServeurDonnees()->Get(serveur).GUID)) + P("ANomModele", "Rentrée");
  EXPECT_EQ(Appeler("CreerModeleAPartirDuServeurDonnees", modele), "");
  EXPECT_EQ(Appeler("CreerModeleAPartirDuServeurDonnees", modele), "faute Un modèle de ce nom existe déjà");
  EXPECT_EQ(Appeler("GetListeModelesUtilisateur"), "Rentrée");
  // The model was made after j.bernard had left the group, so it holds m.thomas alone.
  EXPECT_EQ(Logins(Appeler("GetIdentsUtilisateursDuModeleEtGroupe", P("ANomModele", "Rentrée") + P("AGroupeUtilisateur", "Professeurs"))),
            "m.thomas");
  Appeler("GetInfosGroupeDuModele", P("ANomModele", "Rentrée"));
  EXPECT_NE(DerniereReponse.Corps.find(">Professeurs<"), std::string::npos);
  EXPECT_NE(DerniereReponse.Corps.find(">Vie scolaire<"), std::string::npos);
  // Any other refusal keeps its own message.
  const std::string inconnu = Appeler("CreerModeleAPartirDuServeurDonnees",
                                      P("AGUIDServeurDonnees", "{8E1D3C55-0B7A-4F2E-9C61-3A5D7B9E0F12}") +
                                          P("ANomModele", "Autre"));
  EXPECT_EQ(inconnu.rfind("faute ", 0), 0u) << inconnu;
  // The server is unknown and the name "Autre" is free, so the fault may not be the one about a
  // name already taken.
  EXPECT_NE(inconnu, "faute Un modèle de ce nom existe déjà");
  EXPECT_EQ(Appeler("SupprimerModele", P("ANomModele", "Rentrée")), "");
  EXPECT_EQ(Appeler("GetListeModelesUtilisateur"), "");
}

// An operation over several users that fails for some says which; a PIN
// code reset gives the new code once.
TEST_F(GestionUtilisateurs, LesTableauxDisentLeursEchecs) {
  // An empty login stands for a user who does not exist and is sent as ident 999999. The first
  // operation must run before the second, which deletes l.roux.
  const struct {
    const char* Operation;
    std::vector<std::string> Logins;
  } cas[] = {{"ForcerChangementMotPasseTableau", {"l.roux", "", "l.simon"}}, {"SupprimerUtilisateurs", {"l.roux", ""}}};
  for (const auto& c : cas) {
    std::vector<std::string> idents;
    for (const std::string& l : c.Logins) idents.push_back(l.empty() ? "999999" : IdentTexte(l));
    EXPECT_EQ(Appeler(c.Operation, P("AIdentsUtilisateur", Items(idents))), "faute Échec pour les utilisateurs 999999 : Article inexistant")
        << c.Operation;
  }
  // The users that could be were: the fault hides no success either.
  EXPECT_EQ(Base()->Utilisateur()->NumeroParIdent(Ident("l.roux")), 0u);
  // l.simon comes after the unknown ident in the list, so this shows that the operation went on
  // after the failure. This differs from ModifierTableauAdminPotentiel, where one unknown ident
  // cancels everything. Either state is accepted: a personal password to be changed, or an initial
  // one.
  EXPECT_TRUE(Base()->Utilisateur()->Get(Numero("l.simon")).SecretAuthentification.EstUnMotDePassePersoAChanger() ||
              Base()->Utilisateur()->Get(Numero("l.simon")).SecretAuthentification.EstUnMotDePasseInitial());
  EXPECT_EQ(Appeler("SupprimerUtilisateurs", P("AIdentsUtilisateur", Items({IdentTexte("l.simon")}))), "");

  EXPECT_EQ(Appeler("AUneStrategieCodePIN", Identifiant(Ident("r.dupont"))), "false");
  {
    // The user's own choice.
    TypeUtilisateur u = Base()->Utilisateur()->Get(Numero("r.dupont"));
    // The mode is written in the user's own record, not in the policy of the administrative staff.
    // The answer goes from false before this change to true after it.
    u.GestionDoubleAuthentification.Mode = TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN;
    TRef<ITransactionBase> t = Base()->DemarrerTransaction(false);
    Base()->Utilisateur()->ModifierArticle(Numero("r.dupont"), &u);
    t->Valider();
  }
  EXPECT_EQ(Appeler("AUneStrategieCodePIN", Identifiant(Ident("r.dupont"))), "true");
  const std::string pin =
      Appeler("ReInitialiserCodePIN", Identifiant(Ident("r.dupont")) + P("AEffacerSourcesConnexions", "true"));
  // The code must be six digits. The length and the absence of any other character are checked
  // apart, so a leading zero has to be kept in the text.
  EXPECT_EQ(pin.size(), 6u) << pin;
  EXPECT_EQ(pin.find_first_not_of("0123456789"), std::string::npos) << pin;
}

// A real SOAP client reads the service's WSDL and calls it with the
// session header; the declared fault carries its criteria.
TEST_F(GestionUtilisateurs, ZeepLitLeWsdlEtAppelleLeService) {
  // The client library is tried first, so that a machine without it stops with a clear message and
  // not with a difference in the output below.
  ASSERT_EQ(SortieCommande("/usr/bin/python3 -c 'import zeep; print(1)'"), "1\n") << "python3-zeep manquant";
  // The environment variable must be set before the test runs, as the script's path is built from
  // it.
  const std::string script = std::string(std::getenv("QUORLIN_TEST_DATA")) + "/zeep_gestion_utilisateurs.py";
  const int32_t utilisateurs = Base()->Utilisateur()->NbArticles();
  // The script receives the port and the identifier of the session already open, so its calls are
  // made as admin.chef without any login of its own.
  const std::string sortie = Commande("/usr/bin/python3 " + script + " " + std::to_string(FPort) + " " +
                                      U8(IdSessionGestionUtilisateurs.EnChaine()));
  // The output is compared as a whole, so the order of its lines counts, and the final FIN shows
  // that the script reached its end. The numbers of operations and of users are computed, so
  // adding an operation to the service does not require a change here.
  EXPECT_EQ(sortie, "operations " + std::to_string(TSWGestionUtilisateurs::Description().Operations.size()) +
                        "\nutilisateurs " + std::to_string(utilisateurs) +
                        "\ninfos Arnaud Bernard Bertin\nconnecte admin.chef\nfonctions FU_Enseignant FU_Directeur\npolitique 12 31\nfaute REMotDePasseNonValide identifiant\n"
                        "faute La taille minimale des mots de passe doit être un nombre de 12 à 32 caractères (un "
                        "mot de passe en compte au plus 32).\nFIN\n");
}

} // namespace SWGestionUtilisateursTest
