// The security journal: the exact line of every operation, nothing written
// for another user's devices or an unchanged PIN, texts that cannot break a
// line, no secret in any line, the statistics' file of a past day, and
// files private to the service.
#include "userbase/tests/JournalSecuriteEssai.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace Quorlin;

namespace JournalChangementsMdPTest {

using namespace EssaiJournalSecurite;

// Genre and number together form the identity shown in the lines: 0 and 12 give "#0-12". StrGenre
// is the text in parentheses after it, and StrGenreMdp the one that follows "mot de passe".
TypeInfosUtilisateur Infos(uint8_t AGenre, uint32_t AIdent, const String& ANom) {
  TypeInfosUtilisateur i;
  i.Genre = AGenre;
  i.Ident = AIdent;
  i.Nom = ANom;
  i.StrGenre = u"administratif";
  i.StrGenreMdp = u".profils";
  return i;
}

// Holds a login and no password, which is enough for the creation and login lines.
TypeSecretAuthentification SecretDe(const String& ALogin) {
  TypeSecretAuthentification s;
  s.Login = TypeLoginOffusque::Create(ALogin);
  return s;
}

// The two labels are what the journal shows, as in "(Firefox|Maison)": the system's first, then
// the one typed in.
TypeAffSourceConnexionConnue Source(TypeGenreSourceConnexion AGenre, const String& ASysteme, const String& ASaisi) {
  TypeAffSourceConnexionConnue s;
  s.Genre = AGenre;
  // The same identifier in each source, so that the search at the end of the first test can show
  // it reached no line.
  s.IdentifiantSysteme = TypeMotDePasseOffusque::Create(u"poste-secret-42");
  s.LibelleSysteme = TypeMotDePasseOffusque::Create(ASysteme);
  s.LibelleSaisi = TypeMotDePasseOffusque::Create(ASaisi);
  return s;
}

// Without AAvecPIN the fingerprint stays unset, which is how the cases tell a PIN supplied from a
// PIN absent. The bytes themselves appear in no expected line.
TypeGestionDoubleAuthentification DoubleAuth(TypeModeGestionDoubleAuthentification AMode, bool AAvecPIN) {
  TypeGestionDoubleAuthentification d;
  d.Mode = AMode;
  if (AAvecPIN) d.EmpreinteCodePIN = TypeChaineChiffreeSensible::CreateValChiffree(TBytes{1, 2, 3});
  return d;
}

using JournalEssai = TJournalSecuriteEssai;

// Fixed, because the lines carry a short form derived from it, #712a0762, and not the identifier
// itself.
const TGUID Session = TGUID::De("{11111111-2222-3333-4444-555555555555}");
const TypeInfosUtilisateur Moi = Infos(0, 12, u"DUPONT Jean");
// Same genre as Moi but another number, which is enough to make it somebody else: the wording goes
// from "son login" to "le login de".
const TypeInfosUtilisateur Autre = Infos(0, 34, u"MARTIN Léa");
// Macros rather than constants, because adjacent literals are joined by the compiler, as in QL_MOI
// u"a réactivé ". This one ends with a space; QL_AUTRE does not, since a full stop or a further
// word may follow it.
#define QL_MOI u"L'utilisateur #0-12 (administratif) DUPONT Jean (sur la session #712a0762) "
#define QL_AUTRE u"l'utilisateur #0-34 (administratif) MARTIN Léa"

TEST(JournalChangementsMdP, ChaqueOperationEcritSaLigneExacte) {
  using M = TypeModeGestionDoubleAuthentification;
  using O = TypeOptionGenerationMotDePasse;
  using G = TypeGenreSourceConnexion;
  TypeSecretAuthentification initial = SecretDe(u"jdupont");
  initial.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(u"Init-Secret-123"));
  // A copy of the initial secret that then receives a personal password, so the two differ by
  // exactly one change.
  TypeSecretAuthentification perso = initial;
  perso.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Perso-Secret-456"));
  // The expected account of that change names the state and what else moved, but gives no value.
  // The three password cases share it, since each passes the same pair of secrets.
  const String differences =
      u"L'état est passé de SMDP_Initial à SMDP_Personnalise, L'empreinte du mot de passe a changé, "
      u"L'aléa a changé, Le mot de passe initial a changé";
  // A product user linked to user-base user 12 is user 12.
  TypeInfosUtilisateur lie = Infos(3, 900, u"DUPONT Jean");
  // With this link, author 3-900 acting on user 0-12 counts as acting on himself: the line says
  // "son mot de passe" but still names him as #3-900.
  lie.UtilisateurProduitLieUTI = true;
  lie.IdentBaseUTI = 12;

  struct Cas {
    const char* Nom;
    // Takes the interface, so the cases go through the same calls as any user of the journal. The
    // generic lambdas get their parameter type from here.
    std::function<void(IJournalChangementsMdP*)> Appel;
    String Ligne;  // empty: nothing written
  };
  // The leading number groups the cases of one operation. Arguments go old then new, except for a
  // modified source, where the new one comes first: Salon then Maison gives "Maison -> Salon".
  // Options and modes are deliberately listed out of order, as the line follows an order of its
  // own. A true authorisation is written -1 and a false one 0. The lambdas capture by reference,
  // so the values above must outlive the loop below.
  const std::vector<Cas> cas = {
      {"1 creation", [&](auto* J) { J->JournaliserCreationUtilisateur(Session, Moi, Autre, SecretDe(u"lmartin")); },
       QL_MOI u"a créé un nouvel utilisateur (administratif) MARTIN Léa (login : lmartin)"},
      {"2 son login", [&](auto* J) { J->JournaliserChangementLogin(Session, Moi, Moi, SecretDe(u"jd"), SecretDe(u"jdupont")); },
       QL_MOI u"a changé son login (jd -> jdupont)"},
      {"2 le login", [&](auto* J) { J->JournaliserChangementLogin(Session, Moi, Autre, SecretDe(u"lm"), SecretDe(u"lmartin")); },
       QL_MOI u"a changé le login (lm -> lmartin) de " QL_AUTRE},
      {"3 son mot de passe", [&](auto* J) { J->JournaliserChangementMotDePasse(Session, Moi, Moi, initial, perso); },
       QL_MOI u"a changé son mot de passe (.profils). " + differences},
      {"3 par un produit lie", [&](auto* J) { J->JournaliserChangementMotDePasse(Session, lie, Moi, initial, perso); },
       u"L'utilisateur #3-900 (administratif) DUPONT Jean (sur la session #712a0762) "
       u"a changé son mot de passe (.profils). " + differences},
      {"3 le mot de passe", [&](auto* J) { J->JournaliserChangementMotDePasse(Session, Moi, Autre, initial, perso); },
       QL_MOI u"a fait une modification sur le mot de passe (.profils) de " QL_AUTRE u". " + differences},
      {"4 desactive", [&](auto* J) { J->JournaliserDesactivation(Session, Moi, Autre, false, true); },
       QL_MOI u"a désactivé " QL_AUTRE u"."},
      {"4 reactive", [&](auto* J) { J->JournaliserDesactivation(Session, Moi, Autre, true, false); },
       QL_MOI u"a réactivé " QL_AUTRE u"."},
      {"5 ajoute", [&](auto* J) { J->JournaliserSuperAdministrateur(Session, Moi, Autre, false, true); },
       QL_MOI u"a ajouté le rôle SuperAdministrateur à " QL_AUTRE u"."},
      {"5 supprime", [&](auto* J) { J->JournaliserSuperAdministrateur(Session, Moi, Autre, true, false); },
       QL_MOI u"a supprimé le rôle SuperAdministrateur à " QL_AUTRE u"."},
      {"6 ajout", [&](auto* J) { J->JournaliserAjoutSuppressionSource(Session, Moi, Moi, true, Source(G::GSC_Navigateur, u"Firefox", u"Maison")); },
       QL_MOI u"a ajouté une source de connexion de type GSC_Navigateur (Firefox|Maison)."},
      {"6 suppression", [&](auto* J) { J->JournaliserAjoutSuppressionSource(Session, Moi, Moi, false, Source(G::GSC_ClientLourd, u"PC-12", u"Bureau")); },
       QL_MOI u"a supprimé une source de connexion de type GSC_ClientLourd (PC-12|Bureau)."},
      {"6 d'un autre", [&](auto* J) { J->JournaliserAjoutSuppressionSource(Session, Moi, Autre, false, Source(G::GSC_ClientLourd, u"PC", u"B")); },
       u""},
      {"7 identifiant", [&](auto* J) { J->JournaliserModificationSource(Session, Moi, Moi, Source(G::GSC_ApplicationMobile, u"Pixel 8", u"Tel"), Source(G::GSC_ApplicationMobile, u"Pixel 7", u"Tel")); },
       QL_MOI u"a modifié l'identifiant systeme de la source de connexion de type GSC_ApplicationMobile (Pixel 8|Tel)."},
      {"7 libelle", [&](auto* J) { J->JournaliserModificationSource(Session, Moi, Moi, Source(G::GSC_Navigateur, u"Firefox", u"Salon"), Source(G::GSC_Navigateur, u"Firefox", u"Maison")); },
       QL_MOI u"a modifié le libellé de la source de connexion de type GSC_Navigateur (Firefox|Maison -> Salon)."},
      {"7 d'un autre", [&](auto* J) { J->JournaliserModificationSource(Session, Moi, Autre, Source(G::GSC_Navigateur, u"F", u"S"), Source(G::GSC_Navigateur, u"F", u"M")); },
       u""},
      {"8 choix", [&](auto* J) { J->JournaliserChoixDoubleAuth(Session, Moi, Moi, DoubleAuth(M::MGDA_SaisieCodePIN, true)); },
       QL_MOI u"a choisi sa gestion de double auth (Mode : MGDA_SaisieCodePIN)"},
      {"8 d'un autre", [&](auto* J) { J->JournaliserChoixDoubleAuth(Session, Moi, Autre, DoubleAuth(M::MGDA_Inactive, false)); },
       u""},
      {"9 sa strategie", [&](auto* J) { J->JournaliserModificationDoubleAuth(Session, Moi, Moi, DoubleAuth(M::MGDA_Inactive, false), DoubleAuth(M::MGDA_SaisieCodePIN, true)); },
       QL_MOI u"a modifié sa stratégie double authentification (Mode : MGDA_Inactive -> MGDA_SaisieCodePIN)"},
      {"9 son PIN", [&](auto* J) { J->JournaliserModificationDoubleAuth(Session, Moi, Moi, DoubleAuth(M::MGDA_SaisieCodePIN, true), DoubleAuth(M::MGDA_SaisieCodePIN, true)); },
       QL_MOI u"a modifié son code PIN"},
      {"9 sans PIN", [&](auto* J) { J->JournaliserModificationDoubleAuth(Session, Moi, Moi, DoubleAuth(M::MGDA_Inactive, true), DoubleAuth(M::MGDA_Inactive, false)); },
       u""},
      {"9 la strategie", [&](auto* J) { J->JournaliserModificationDoubleAuth(Session, Moi, Autre, DoubleAuth(M::MGDA_SaisieCodePIN, true), DoubleAuth(M::MGDA_NotificationSeulement, false)); },
       QL_MOI u"a changé la stratégie de double authentification de " QL_AUTRE u" (Mode : MGDA_SaisieCodePIN -> MGDA_NotificationSeulement)"},
      {"9 le PIN", [&](auto* J) { J->JournaliserModificationDoubleAuth(Session, Moi, Autre, DoubleAuth(M::MGDA_SaisieCodePIN, true), DoubleAuth(M::MGDA_SaisieCodePIN, true)); },
       QL_MOI u"a réinitialisé le code PIN de " QL_AUTRE},
      {"10 exception", [&](auto* J) { J->JournaliserException(u"cNotifApresModification", EConvertError(u"Valeur \"x\" incorrecte")); },
       u"Exception EConvertError (\"Valeur \"x\" incorrecte\") lors du traitement de l'évènement cNotifApresModification"},
      {"11 taille", [&](auto* J) { J->JournaliserTailleMin(Session, Moi, 14); },
       QL_MOI u"a modifié la taille min des mots de passe (14)"},
      {"12 aucune option", [&](auto* J) { J->JournaliserOptionsMotDePasse(Session, Moi, {}); },
       QL_MOI u"a modifié les options des mots de passe ()"},
      {"12 toutes", [&](auto* J) { J->JournaliserOptionsMotDePasse(Session, Moi, {O::OGMDP_AvecControleIdentifiantDifferent, O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecMelangeMinusculeMajuscule, O::OGMDP_AvecAuMoinsUnChiffre, O::OGMDP_AvecAuMoinsUnCaractereSpecial}); },
       QL_MOI u"a modifié les options des mots de passe (OGMDP_AvecAuMoinsUneLettre OGMDP_AvecAuMoinsUnChiffre "
              u"OGMDP_AvecAuMoinsUnCaractereSpecial OGMDP_AvecMelangeMinusculeMajuscule "
              u"OGMDP_AvecControleIdentifiantDifferent)"},
      {"13 politique", [&](auto* J) { J->JournaliserPolitiqueMotDePassePerime(Session, Moi, TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement); },
       QL_MOI u"a modifié la politique de changement de mots de passe expirés (PCMPP_ForcerChangement)"},
      {"14 modes", [&](auto* J) { J->JournaliserModesDoubleAuth(Session, Moi, {M::MGDA_SaisieCodePIN, M::MGDA_Inactive}); },
       QL_MOI u"a modifié les modes de double auth autorisés (MGDA_Inactive MGDA_SaisieCodePIN)"},
      {"15 oui", [&](auto* J) { J->JournaliserAutorisationReinitCodePIN(Session, Moi, true); },
       QL_MOI u"a modifié l'autorisation réinitialisation code pin (-1)"},
      {"15 non", [&](auto* J) { J->JournaliserAutorisationReinitCodePIN(Session, Moi, false); },
       QL_MOI u"a modifié l'autorisation réinitialisation code pin (0)"},
      {"16 duree", [&](auto* J) { J->JournaliserDureeVieMotDePasse(Session, Moi, 90); },
       QL_MOI u"a modifié la durée de vie des mots de passe (90)"},
      {"17 demande", [&](auto* J) { J->JournaliserDemandeReinitCodePIN(Session, Moi); },
       QL_MOI u"a demandé la réinitialisation de son code PIN"},
  };

  JournalEssai e;
  std::vector<String> lignes = e.Lignes();
  // Opening the journal has already written one line, so the counts below start from it. The
  // test's clock stands still, hence the same time on every expected line.
  ASSERT_EQ(lignes, std::vector<String>{u"15/03/2024 10:20:30:456 : Trace activée"});
  // One journal serves all the cases and its file keeps growing, so each case is judged by what it
  // adds to the lines read before it.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Appel(e.Journal.Get());
    const std::vector<String> apres = e.Lignes();
    // An empty expectation means that the file must not grow at all, not that an empty line is
    // written.
    if (c.Ligne.empty()) {
      EXPECT_EQ(apres.size(), lignes.size());
    } else {
      // Exactly one more line. The assertion stops the test here, before back() is compared with a
      // line from an earlier case.
      ASSERT_EQ(apres.size(), lignes.size() + 1);
      EXPECT_EQ(U8(apres.back()), U8(u"15/03/2024 10:20:30:456 : " + c.Ligne));
    }
    // The lines just read become the reference for the next case.
    lignes = apres;
  }
  // Neither a password, a salt, a fingerprint nor a device's identifier.
  const std::string contenu = ContenuFichierJournal(e.Fichier("2024-03-15.log"));
  // The salt and the fingerprint are taken from the secret used in the password cases, so the
  // search covers the values the journal was really handed.
  for (const String& secret : {String(u"Init-Secret-123"), String(u"Perso-Secret-456"), perso.Alea_.GetEnClair(),
                               perso.EmpreinteMotDePasse_.GetEnClair(),
                               String(u"poste-secret-42")}) {
    // An empty text is found at position 0 of any content, so the search below would then fail
    // without a secret having been written.
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(contenu.find(U8(secret)), std::string::npos) << U8(secret);
  }
}

TEST(JournalChangementsMdP, LesTextesInseresNeCoupentJamaisUneLigne) {
  JournalEssai e;
  // The name holds a line break followed by what looks like a complete entry, then a tab, a
  // backslash, a Unicode line separator and two control characters.
  const TypeInfosUtilisateur piege = Infos(0, 34, u"MARTIN\r\n15/03/2024 10:20:30:456 : faux\tC:\\x\u2028\x01\x7F");
  // The login has a carriage return and a line feed inside it, to show that this field is treated
  // like the name.
  e.Journal->JournaliserCreationUtilisateur(Session, Moi, piege, SecretDe(u"ev\re\nil"));
  // Both the event's name and the exception's message carry line breaks, so each inserted text of
  // this operation is covered.
  e.Journal->JournaliserException(u"cNotifApresCreation\n", Exception(u"ligne 1\r\nligne 2"));
  const std::vector<String> lignes = e.Lignes();
  // The activation line plus one for each call: a break left as it was would have raised the
  // count.
  ASSERT_EQ(lignes.size(), 3u);
  // Each special character becomes visible text on the same line. The backslash itself is doubled,
  // so a path such as C:\x cannot be confused with an escape sequence.
  EXPECT_EQ(U8(lignes[1]), U8(u"15/03/2024 10:20:30:456 : " QL_MOI
                              u"a créé un nouvel utilisateur (administratif) "
                              u"MARTIN\\r\\n15/03/2024 10:20:30:456 : faux\\tC:\\\\x\\u2028\\x01\\x7F "
                              u"(login : ev\\re\\nil)"));
  // "Exception" appears twice because the second one is the class of the object passed in.
  EXPECT_EQ(U8(lignes[2]), U8(u"15/03/2024 10:20:30:456 : Exception Exception (\"ligne 1\\r\\nligne 2\") "
                              u"lors du traitement de l'évènement cNotifApresCreation\\n"));
}

TEST(JournalChangementsMdP, FichierDuJourDemandeEtFichiersPrivesAuService) {
  JournalEssai e;
  // The second argument counts milliseconds since midnight: 30 * 60 * 1000 is half an hour. The
  // clock moves after the journal was opened on 15 March, so that day's file exists too.
  e.Maintenant = InstantEssai(45352, 30 * 60 * 1000);  // 1 March 2024 00:30
  EXPECT_EQ(e.Journal->GetNomFournisseur(), u"Securite");
  // The argument is a number of days back. One day before 1 March 2024 is 29 February, as the year
  // is a leap year.
  const std::vector<String> veille = e.Journal->GetFichiersJour(1);
  ASSERT_EQ(veille.size(), 1u);
  EXPECT_EQ(fs::path(U8(veille[0])), e.Fichier("2024-02-29.log"));
  EXPECT_EQ(fs::path(U8(e.Journal->GetFichiersJour(0)[0])), e.Fichier("2024-03-01.log"));
  // The span crosses 29 February 2024, so 366 days, not 365, lead back to the same date. The name
  // is computed from the date: this test writes no such file.
  EXPECT_EQ(fs::path(U8(e.Journal->GetFichiersJour(366)[0])), e.Fichier("2023-03-01.log"));

  // Writes a line so that the file of 1 March exists when its mode is read below.
  e.Journal->JournaliserTailleMin(Session, Moi, 12);
  for (const fs::path& p : {e.Dossier.Chemin() / "Journaux", e.Dossier.Chemin() / "Journaux" / "Securite",
                            e.Fichier("2024-03-15.log"), e.Fichier("2024-03-01.log")}) {
    struct stat infos {};
    ASSERT_EQ(::stat(p.c_str(), &infos), 0) << p;
    // The mask keeps the permission bits and drops the file type. Folders need the execute bit to
    // be entered, hence 0700 for them and 0600 for files; group and others get nothing.
    EXPECT_EQ(infos.st_mode & 0777, S_ISDIR(infos.st_mode) ? 0700u : 0600u) << p;
  }
}

// The file the journal keeps open is not looked for again at each line:
// a file it deleted, or the next day's, is still made private before its
// first line.
TEST(JournalChangementsMdP, UnFichierRecommenceResteReserveAuService) {
  JournalEssai e;
  e.Journal->JournaliserTailleMin(Session, Moi, 12);
  e.Journal->JournaliserTailleMin(Session, Moi, 13);
  // The activation line and the two sizes, which shows that the file was in use before it is
  // deleted.
  ASSERT_EQ(e.Lignes().size(), 3u);
  // Deleted through the journal itself and not behind its back, so it knows that its open file is
  // gone.
  e.Journal->Journal()->SupprimerFichier(u"2024-03-15");
  ASSERT_FALSE(fs::exists(e.Fichier("2024-03-15.log")));
  // Has to create the file of the same day again, the first of the two cases where a new file
  // needs its mode set.
  e.Journal->JournaliserTailleMin(Session, Moi, 14);
  // 86400000 ms is one day, so the next line belongs to 2024-03-16, the second case.
  e.Maintenant += 86400000;
  e.Journal->JournaliserTailleMin(Session, Moi, 15);
  for (const char* nom : {"2024-03-15.log", "2024-03-16.log"}) {
    struct stat infos {};
    ASSERT_EQ(::stat(e.Fichier(nom).c_str(), &infos), 0) << nom;
    EXPECT_EQ(infos.st_mode & 0777, 0600u) << nom;
  }
  const std::vector<String> lignes = e.Lignes();
  // The file started again holds the new line alone: the earlier ones are gone and the activation
  // line is not repeated.
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_NE(U8(lignes[0]).find("(14)"), std::string::npos) << U8(lignes[0]);
  EXPECT_EQ(LignesFichierJournal(e.Fichier("2024-03-16.log")).size(), 1u);
}

TEST(JournalChangementsMdP, LeDossierGardeLesFichiersLesPlusRecentsDansUnMegaOctet) {
  JournalEssai e;
  // Two blocks of 614400 bytes make 1228800, above the 1048576 of a mebibyte, while one block with
  // the small daily files stays below it.
  const std::string bloc(600 * 1024, 'x');
  // The temporary stream is closed at the end of the statement, so both files are complete before
  // the journal writes again.
  for (const char* nom : {"2024-03-10.log", "2024-03-12.log"}) std::ofstream(e.Fichier(nom), std::ios::binary) << bloc;
  e.Journal->JournaliserTailleMin(Session, Moi, 12);  // the day's file exists: nothing goes
  // The folder is already over its limit here, yet nothing is removed: the clean-up goes with the
  // start of a new file, not with each line.
  EXPECT_TRUE(fs::exists(e.Fichier("2024-03-10.log")));
  e.Maintenant += 86400000;
  e.Journal->JournaliserTailleMin(Session, Moi, 13);  // a new day's file: the oldest go first
  // Removing the oldest file is enough to get back under the limit, so the clean-up stops there
  // and the file of 12 March stays.
  EXPECT_FALSE(fs::exists(e.Fichier("2024-03-10.log")));
  EXPECT_TRUE(fs::exists(e.Fichier("2024-03-12.log")));
  EXPECT_TRUE(fs::exists(e.Fichier("2024-03-15.log")));
  EXPECT_TRUE(fs::exists(e.Fichier("2024-03-16.log")));
}

} // namespace JournalChangementsMdPTest
