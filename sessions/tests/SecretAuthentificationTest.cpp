/*
 * Checks the stored password secret of an account: its salted fingerprint, the fingerprint of its
 * login, its status changes, the texts shown for it and the text folding beneath these checks.
 * Expected hashes come from a Python script that V() reaches by name, so the tests that call V()
 * need python3 and the script at run time. A secret is built either through the class's own calls,
 * which draw a random salt, or by SecretConnu, which writes the fields directly so that a
 * fingerprint worked out beforehand can match. The last tests compare the folding with a table of
 * known results, then its ASCII path with the Unicode one.
 */
#include "sessions/login/NormaliserPourComparaison.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "sessions/tests/SourceAleatoireEssai.h"

#include "foundation/EntitesSgml.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Guid.h"
#include "security/Chiffreur.h"
#include "serialisation/BinaryFormatter.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <filesystem>
#include <map>
#include <memory>

using namespace Quorlin;

namespace SecretAuthentificationTest {

namespace {

using Statut = TypeStatutMotDePasse;

// The reference values computed by the independent script (hashlib only).
const std::map<std::string, std::string>& Vecteurs() {
  // The initialiser runs at the first call only, so the script is launched once per process and
  // its results are shared by the tests. An empty map from a failed launch is kept too: nothing
  // retries it, and each later lookup reports its own missing value.
  static const std::map<std::string, std::string> vecteurs = [] {
    const char* dossier = std::getenv("QUORLIN_TEST_DATA");
    // Without QUORLIN_TEST_DATA the script is looked for beside this source, at the path the
    // compiler recorded in __FILE__. A test binary run where the sources are not at that path
    // therefore needs the variable.
    const std::filesystem::path script =
        (dossier ? std::filesystem::path(dossier) : std::filesystem::path(__FILE__).parent_path() / "data") /
        "vecteurs_secrets.py";
    std::map<std::string, std::string> r;
    // popen starts a shell, so it normally succeeds even when python3 is absent. The pipe then
    // gives no lines, the map stays empty, and the problem first shows in V().
    FILE* f = ::popen(("python3 '" + script.string() + "'").c_str(), "r");
    if (!f) return r;
    // A line has to fit in this buffer. fgets would hand over a longer one in pieces, and a piece
    // without an equals sign is dropped below, which would leave the value cut short.
    char ligne[512];
    while (std::fgets(ligne, sizeof ligne, f)) {
      std::string l(ligne);
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
      // The split is at the first equals sign, so a value may contain others. A line without one
      // is skipped, and a name printed twice keeps its last value.
      const size_t egal = l.find('=');
      if (egal != std::string::npos) r[l.substr(0, egal)] = l.substr(egal + 1);
    }
    ::pclose(f);
    return r;
  }();
  return vecteurs;
}

// A missing name is a non-fatal failure: the test goes on with a placeholder, so one run lists the
// missing values it meets instead of stopping at the first. The lookup uses find because the map
// is const and must not gain entries.
std::string V(const std::string& ANom) {
  const auto it = Vecteurs().find(ANom);
  if (it == Vecteurs().end()) {
    ADD_FAILURE() << "reference value " << ANom << " missing: is python3 installed?";
    return "?";
  }
  return it->second;
}

// Results are compared with the script's output as text, so the letter case of the hexadecimal
// digits has to agree on both sides.
std::string Hexa(const TBytes& AOctets) { return U8(OctetsVersHexa(AOctets, true)); }

TypeMotDePasseOffusque Mdp(StringView ATexte) { return TypeMotDePasseOffusque::Create(ATexte); }
TypeLoginOffusque Login(StringView ATexte) { return TypeLoginOffusque::Create(ATexte); }

// A personalised secret with a known salt, as a peer's copy would hold it.
TypeSecretAuthentification SecretConnu(Statut AStatut, StringView AAlea, StringView AEmpreinte) {
  // The fields are written directly because AffecterMotDePassePersonnalise would draw a new salt,
  // and a fingerprint computed with AAlea would then no longer match. The initial password
  // receives the mask, as it does in a secret personalised through that call.
  TypeSecretAuthentification s;
  s.Initialiser();
  s.AffecterLogin(Login(u"dupont"));
  s.StatutMDP_ = AStatut;
  s.Alea_ = Mdp(AAlea);
  s.EmpreinteMotDePasse_ = Mdp(AEmpreinte);
  s.MotDePasseInitial_ = Mdp(MotDePassePersonnaliseMasque);
  return s;
}

} // namespace

TEST(SecretAuthentification, EmpreintesEgalesAuxValeursDeReference) {
  const struct {
    String Alea, MotDePasse;
    std::string Nom;
  } paires[] = {{u"{0F8FAD5B-D9CB-469F-A165-70867728950E}", u"Soleil2024!", "F0"},
                {u"{7C9E6679-7425-40DE-944B-E07FC1F90AE7}", u"élève à l'école", "F1"},
                {u"", u"", "F2"}};
  // The accented password pins the encoding of the text that is hashed: a change of encoding would
  // leave the ASCII pair right and break that one.
  for (const auto& p : paires) {
    EXPECT_EQ(U8(CalculerEmpreinteMotDePasse(p.MotDePasse, p.Alea, false)), V(p.Nom)) << p.Nom;
    // A secret that holds the reference fingerprint accepts that password and
    // nothing else.
    const TypeSecretAuthentification s = SecretConnu(Statut::SMDP_Personnalise, p.Alea, U(V(p.Nom)));
    EXPECT_TRUE(s.VerifierMotDePasse(Mdp(p.MotDePasse))) << p.Nom;
    EXPECT_FALSE(s.VerifierMotDePasse(Mdp(p.MotDePasse + u"x"))) << p.Nom;
    EXPECT_TRUE(s.VerifierAvecEmpreinteMotDePasse(Mdp(U(V(p.Nom)))));
    // The wrong fingerprint is a real one taken from another pair: F1 when the secret holds F0,
    // and F0 when it holds F1 or F2. The refusal is thus due to the value and not to a malformed
    // text.
    EXPECT_FALSE(s.VerifierAvecEmpreinteMotDePasse(Mdp(U(V("F0") == V(p.Nom) ? V("F1") : V("F0")))));
  }
}

TEST(SecretAuthentification, UnMotDePasseMalEncodeSeVerifieCommeSonTexte) {
  // A peer's value whose bytes are not well-formed UTF-8 reads back with
  // U+FFFD: the check is made on that text.
  const String alea = u"{00000000-0000-0000-0000-0000000000AB}";
  TypeMotDePasseOffusque offert;
  // The raw bytes are stored directly because Create takes text and could not carry them. 0xFF is
  // never valid in UTF-8, 0xC0 cannot start a valid sequence, and 0x80 is then a stray
  // continuation byte. Each becomes one U+FFFD, so five bytes read back as five characters.
  offert.ValeurOffusquee = ObfusquerOctets({'a', 0xFF, 'b', 0xC0, 0x80});
  const String texte = offert.GetEnClair();
  EXPECT_EQ(texte, u"a\uFFFDb\uFFFD\uFFFD");
  const TypeSecretAuthentification s =
      SecretConnu(Statut::SMDP_Personnalise, alea, CalculerEmpreinteMotDePasse(texte, alea, false));
  EXPECT_TRUE(s.VerifierMotDePasse(offert));
  EXPECT_TRUE(s.VerifierMotDePasse(Mdp(texte)));
}

TEST(SecretAuthentification, EmpreintesDeLoginEgalesAuxValeursDeReference) {
  // Case, accents and the four Turkish i fold to one key per name.
  const String logins[] = {u"Dupont",   u"dupont",   u"Élodie", u"ELODIE", u"elodie",
                           u"k\u0131z", u"K\u0130Z", u"kiz",    u"KIZ"};
  // The position in the array is the number in the reference name: u"ELODIE" at index 3 is checked
  // against L3 and LL3. Inserting or reordering a login here therefore requires the same change in
  // the script.
  for (size_t i = 0; i < std::size(logins); ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Hexa(CalculerEmpreinteLogin(logins[i])), V("L" + n)) << U8(logins[i]);
    TypeSecretAuthentification s;
    s.Initialiser();
    s.AffecterLogin(Login(logins[i]));
    EXPECT_EQ(Hexa(s.EmpreinteEmpreinteLogin), V("LL" + n)) << U8(logins[i]);
  }
  // These lines compare reference values with one another, which shows that the script itself
  // folds names as intended: indices 0 and 1 differ in case, 2 and 4 in case and accent, 5 and 8
  // in case and the dotless i. Without them, the loop would only prove that both sides agree.
  EXPECT_EQ(V("LL0"), V("LL1"));
  EXPECT_EQ(V("LL2"), V("LL4"));
  EXPECT_EQ(V("LL5"), V("LL8"));
  EXPECT_NE(V("LL0"), V("LL2"));
  TypeSecretAuthentification vide;
  vide.Initialiser();
  EXPECT_TRUE(vide.EmpreinteEmpreinteLogin.empty());
}

// The digest read straight from the scrambled login is the digest of its text,
// ASCII or not, short or long, and zeros for an empty login.
TEST(SecretAuthentification, EmpreinteDuLoginBrouilleEgaleACelleDeSonTexte) {
  TEmpreinteSHA256 empreinte{};
  CalculerEmpreinteEmpreinteLogin(Login(u"Dupont"), empreinte);
  EXPECT_EQ(Hexa(TBytes(empreinte.begin(), empreinte.end())), V("LL0"));

  TypeLoginOffusque malForme;
  malForme.ValeurOffusquee = ObfusquerOctets({'A', 0xFF, 'b'});
  // The login of 400 letters stops being ASCII only at its last character, so code that has
  // already treated the beginning as ASCII must still end with the digest of the whole text. The
  // malformed login must match the text it reads back as, not its raw bytes.
  const TypeLoginOffusque logins[] = {Login(u"Jean.DUPONT-2@ecole.fr"),
                                      Login(u"ELODIE"),
                                      Login(u"\u00C9lodie"),
                                      Login(u"K\u0130Z"),
                                      Login(u"\uFF21\uFF42"),
                                      Login(String(253, u'Q')),
                                      Login(String(254, u'Q')),
                                      Login(String(400, u'Q') + u"\u00C9"),
                                      malForme};
  for (const TypeLoginOffusque& login : logins) {
    const String texte = login.GetEnClair();
    // The buffer is filled with a recognisable value before each call, so a call that wrote
    // nothing, or only part of the digest, could not pass on the result of the previous turn.
    empreinte.fill(0xEE);
    CalculerEmpreinteEmpreinteLogin(login, empreinte);
    EXPECT_EQ(TBytes(empreinte.begin(), empreinte.end()), CalculerEmpreinteEmpreinteLogin(texte)) << U8(texte);
  }
  empreinte.fill(0xEE);
  CalculerEmpreinteEmpreinteLogin(Login(u""), empreinte);
  EXPECT_EQ(empreinte, TEmpreinteSHA256{});
}

TEST(SecretAuthentification, ChiffreurDeDefiDeriveDuLoginEtDeLEmpreinte) {
  const TypeMotDePasseOffusque empreinte = Mdp(U(V("F0")));
  // Eighteen bytes do not fit in one 16-byte AES block, so the comparison covers the chaining from
  // the first block to the second as well as the key and the vector.
  const TBytes clair = {'d', 'e', 'f', 'i', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  const struct {
    TCompareOptions Mode;
    std::string Cle, Vecteur;
  } cas[] = {{{TCompareOption::coIgnoreCase, TCompareOption::coIgnoreNonSpace}, "DefiCle", "DefiVecteur"},
             {{}, "DefiExactCle", "DefiExactVecteur"}};
  for (const auto& c : cas) {
    TRef<IChiffreur> attendu = CreerChiffreurAesCbc(HexaVersOctets(U(V(c.Cle))), HexaVersOctets(U(V(c.Vecteur))));
    TRef<IChiffreur> defi = CreerChiffreurDefiAuthentification(Login(u"Élodie"), c.Mode, empreinte);
    EXPECT_EQ(defi->Chiffrer(clair), attendu->Chiffrer(clair)) << c.Cle;
  }
  // The login's own mode (case only for logins) is a third, different key.
  TRef<IChiffreur> propre = CreerChiffreurDefiAuthentification(Login(u"Élodie"), empreinte);
  TRef<IChiffreur> exact =
      CreerChiffreurAesCbc(HexaVersOctets(U(V("DefiExactCle"))), HexaVersOctets(U(V("DefiExactVecteur"))));
  EXPECT_NE(propre->Chiffrer(clair), exact->Chiffrer(clair));
  EXPECT_EQ(
      propre->Chiffrer(clair),
      CreerChiffreurDefiAuthentification(Login(u"élodie"), {TCompareOption::coIgnoreCase}, empreinte)->Chiffrer(clair));
}

TEST(SecretAuthentification, ConversionDesAnciensEnregistrements) {
  // Hidden personalised password: reproducible MD5 salt, to be changed.
  TypeSecretAuthentification s;
  s.Convertir(Login(u"dupont"), Mdp(u"Soleil2024!"), true, false, 45000.5, 4217);
  EXPECT_EQ(U8(s.GetAlea().GetEnClair()), V("ConvAlea"));
  EXPECT_EQ(U8(s.GetEmpreinteMotDePasse().GetEnClair()), V("ConvF"));
  EXPECT_EQ(s.StatutMDP_, Statut::SMDP_ForcerModif);
  EXPECT_EQ(s.MotDePasseInitial_.GetEnClair(), MotDePassePersonnaliseMasque);
  EXPECT_EQ(s.DateModif_, 45000.5);
  EXPECT_TRUE(s.VerifierMotDePasse(Mdp(u"Soleil2024!")));
  EXPECT_FALSE(s.VerifierMotDePasse(Mdp(u"soleil2024!")));

  // Compared without case and accents: a folded fingerprint.
  TypeMotDePasseOffusque plie = Mdp(u"ÉTÉ");
  plie.ModeComparaison = {TCompareOption::coIgnoreCase, TCompareOption::coIgnoreNonSpace};
  s.Convertir(Login(u"dupont"), plie, true, false, 0, 4217);
  EXPECT_EQ(U8(s.GetAlea().GetEnClair()), V("ConvAleaPlie"));
  EXPECT_EQ(U8(s.GetEmpreinteMotDePasse().GetEnClair()), V("ConvFPlie"));
  EXPECT_EQ(s.StatutMDP_, Statut::SMDP_PersonnaliseProjete);
  EXPECT_TRUE(s.VerifierMotDePasse(Mdp(u"ete")));
  // A date of 0 in the old record stands for no date, and the conversion puts another in its
  // place. A real one, such as 45000.5 above, is kept as it is.
  EXPECT_NE(s.DateModif_, 0);

  // Shown password: stays initial, or forced when the old record said it was
  // temporary.
  s.Convertir(Login(u"dupont"), Mdp(u"Soleil2024!"), false, false, 0, 4217);
  EXPECT_EQ(s.StatutMDP_, Statut::SMDP_Initial);
  EXPECT_EQ(s.MotDePasseInitial_.GetEnClair(), u"Soleil2024!");
  // The fingerprint is the one the hidden password gave, although the hidden flag and the date
  // both differ. Neither of them may enter the salt, or the same password would convert
  // differently.
  EXPECT_EQ(U8(s.GetEmpreinteMotDePasse().GetEnClair()), V("ConvF"));
  s.Convertir(Login(u"dupont"), Mdp(u"Soleil2024!"), false, true, 0, 4217);
  EXPECT_EQ(s.StatutMDP_, Statut::SMDP_ForcerModif);
  EXPECT_TRUE(s.VerifierMotDePasse(Mdp(u"Soleil2024!")));
}

TEST(SecretAuthentification, LePliageNeVautQuePourLesMotsDePasseProjetes) {
  const String alea = u"{00000000-0000-0000-0000-000000000001}";
  // The stored fingerprint is that of the folded text. An offered "ÉTÉ" becomes "ete" and matches
  // only when the status asks for folding. Under the other statuses it is hashed as typed and
  // fails, while "ete" passes because it is already in folded form.
  const String plie = CalculerEmpreinteMotDePasse(u"ete", alea, false);
  const struct {
    Statut Statut_;
    String Offert;
    bool Accepte;
  } cas[] = {{Statut::SMDP_PersonnaliseProjete, u"ÉTÉ", true}, {Statut::SMDP_PersonnaliseProjete, u"ete", true},
             {Statut::SMDP_PersonnaliseProjete, u"Été", true}, {Statut::SMDP_PersonnaliseProjete, u"etes", false},
             {Statut::SMDP_Personnalise, u"ÉTÉ", false},       {Statut::SMDP_Personnalise, u"ete", true},
             {Statut::SMDP_ForcerModif, u"ÉTÉ", false}};
  for (const auto& c : cas) {
    const TypeSecretAuthentification s = SecretConnu(c.Statut_, alea, plie);
    EXPECT_EQ(s.VerifierMotDePasse(Mdp(c.Offert)), c.Accepte) << static_cast<int>(c.Statut_) << " " << U8(c.Offert);
  }
  EXPECT_EQ(SecretConnu(Statut::SMDP_PersonnaliseProjete, alea, plie).GetModeComparaisonMotDePasse(),
            (TCompareOptions{TCompareOption::coIgnoreCase, TCompareOption::coIgnoreNonSpace}));
  EXPECT_TRUE(SecretConnu(Statut::SMDP_Personnalise, alea, plie).GetModeComparaisonMotDePasse().EstVide());
}

TEST(SecretAuthentification, CycleDeVieDuMotDePasse) {
  TypeSecretAuthentification s;
  s.SurNouvelUtilisateur(Login(u"dupont"));
  EXPECT_EQ(s.StatutMDP_, Statut::SMDP_Initial);
  EXPECT_TRUE(s.EstUnMotDePasseVide());
  EXPECT_TRUE(s.EstUnMotDePasseTemporaire());
  // A GUID in braces: 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters. The salt
  // exists from the creation of the user, before a password has been given.
  EXPECT_EQ(s.GetAlea().GetEnClair().size(), 38u);
  EXPECT_TRUE(s.VerifierMotDePasse(Mdp(u"")));

  s.AffecterMotDePasseInitial(Mdp(u"Bienvenue1"));
  EXPECT_TRUE(s.EstUnMotDePasseNonVide());
  EXPECT_TRUE(s.VerifierMotDePasse(Mdp(u"Bienvenue1")));
  EXPECT_FALSE(s.VerifierMotDePasse(Mdp(u"Bienvenue2")));
  // Forced on an initial password: the fingerprint is checked now, and the
  // initial password still passes.
  s.ForcerPersonnalisation();
  // Forcing the change alters the status alone and leaves the clear initial password in place. The
  // fingerprint checked from now on must therefore have been computed when the initial password
  // was set.
  EXPECT_EQ(s.MotDePasseInitial_.GetEnClair(), u"Bienvenue1");
  EXPECT_TRUE(s.VerifierMotDePasse(Mdp(u"Bienvenue1")));
  EXPECT_FALSE(s.VerifierMotDePasse(Mdp(u"bienvenue1")));

  s.AffecterMotDePassePersonnalise(Mdp(u"Secret-1"));
  const String alea1 = s.GetAlea().GetEnClair();
  const String empreinte1 = s.GetEmpreinteMotDePasse().GetEnClair();
  s.AffecterDatePremierSignalementMDPExpire(0);
  EXPECT_NE(s.DateSignalementMDPExpire_, 0);
  // Setting the same password again draws a new salt, so the fingerprint changes although the
  // password does not. It also clears the date on which the expiry was reported, so that a later
  // expiry can be reported afresh.
  s.AffecterMotDePassePersonnalise(Mdp(u"Secret-1"));
  EXPECT_NE(s.GetAlea().GetEnClair(), alea1);
  EXPECT_NE(s.GetEmpreinteMotDePasse().GetEnClair(), empreinte1);
  EXPECT_EQ(s.DateSignalementMDPExpire_, 0);
  EXPECT_EQ(s.GetEmpreinteMotDePasse().GetEnClair().size(), 64u);
  EXPECT_TRUE(s.VerifierMotDePasse(Mdp(u"Secret-1")));
  EXPECT_FALSE(s.VerifierMotDePasse(Mdp(u"Secret-2")));
  EXPECT_EQ(s.MotDePasseInitial_.GetEnClair(), MotDePassePersonnaliseMasque);

  // Service logins carry a fingerprint given as is.
  const TypeSecretAuthentification service =
      TypeSecretAuthentification::CreateAvecEmpreinteMotDePasse(Login(u"srv"), Mdp(U(V("F0"))));
  // Here fingerprint is compared with fingerprint and no password is hashed, which is why a
  // service login can do without a salt.
  EXPECT_TRUE(service.VerifierAvecEmpreinteMotDePasse(Mdp(U(V("F0")))));
  EXPECT_TRUE(service.GetAlea().GetEnClair().empty());
}

TEST(SecretAuthentification, ClassesDeStatut) {
  const struct {
    Statut Statut_;
    bool Initial, Personnalise, Temporaire, PersoAChanger;
  } cas[] = {{Statut::SMDP_Initial, true, false, true, false},
             {Statut::SMDP_Personnalise, false, true, false, false},
             {Statut::SMDP_ForcerModif, false, true, true, true},
             {Statut::SMDP_PersonnaliseProjete, false, true, true, true}};
  for (const auto& c : cas) {
    TypeSecretAuthentification s;
    s.Initialiser();
    s.StatutMDP_ = c.Statut_;
    EXPECT_EQ(s.EstUnMotDePasseInitial(), c.Initial);
    EXPECT_EQ(s.EstUnMotDePassePersonnalise(), c.Personnalise);
    EXPECT_EQ(s.EstUnMotDePasseTemporaire(), c.Temporaire);
    EXPECT_EQ(s.EstUnMotDePassePersoAChanger(), c.PersoAChanger);
    // No password is set in this test, so a personalised status alone counts as a non-empty
    // password. For SMDP_Initial the answer depends on the initial password, which is still empty
    // here.
    EXPECT_EQ(s.EstUnMotDePasseNonVide(), c.Personnalise);
  }
}

TEST(SecretAuthentification, TextesAffichesAlaPlaceDuMotDePasse) {
  TypeSecretAuthentification vide, initial, perso;
  vide.SurNouvelUtilisateur(Login(u"a"));
  initial.SurNouvelUtilisateur(Login(u"b"));
  initial.AffecterMotDePasseInitial(Mdp(u"Abc123"));
  perso.SurNouvelUtilisateur(Login(u"c"));
  perso.AffecterMotDePassePersonnalise(Mdp(u"Zz9!zz"));

  for (bool b : {false, true}) {
    EXPECT_EQ(vide.StrMotDePasseVisu(b), u"");
    EXPECT_EQ(vide.StrMotDePasseExport(b, true), u"");
    EXPECT_EQ(vide.StrMotDePasseEdition(b), u"");
    EXPECT_EQ(vide.StrHintMotDePasse(b), u"");
    // Five bullets stand for a password of six characters: the mask has a fixed length and does
    // not tell the real one.
    EXPECT_EQ(initial.StrMotDePasseVisu(b), u"●●●●●");
  }
  EXPECT_EQ(perso.StrMotDePasseVisu(true), u"");
  EXPECT_EQ(perso.StrMotDePasseVisu(false), u"◌◌◌◌◌");
  // The first flag hides the password and the second chooses what replaces it, the notice or an
  // empty text. A personalised password gets the notice even with the first flag off, since its
  // clear text is no longer held.
  EXPECT_EQ(initial.StrMotDePasseExport(false, true), u"Abc123");
  EXPECT_EQ(initial.StrMotDePasseExport(true, true), u"Non publiable");
  EXPECT_EQ(initial.StrMotDePasseExport(true, false), u"");
  EXPECT_EQ(perso.StrMotDePasseExport(false, true), u"Non publiable");
  EXPECT_EQ(initial.StrMotDePasseEdition(false), u"Abc123");
  EXPECT_EQ(initial.StrMotDePasseEdition(true), u"●●●●●");
  EXPECT_EQ(perso.StrMotDePasseEdition(false), u"◌◌◌◌◌");

  const String aChanger = u"L'utilisateur devra impérativement personnaliser son mot de passe à la prochaine connexion";
  EXPECT_EQ(initial.StrHintMotDePasse(false), u"Mot de passe : Abc123\r\n" + aChanger);
  EXPECT_EQ(initial.StrHintMotDePasse(true), aChanger);
  // The age is told from 270 whole days on.
  const String personnalise = u"L'utilisateur a personnalisé son mot de passe";
  // The age is counted from this fixed date to the moment given as argument, so the clock plays no
  // part. After 269.9 days only 269 are whole and nothing is added; 45270.25 is exactly 270 days
  // on and adds the line.
  perso.DateModif_ = 45000.25;
  EXPECT_EQ(perso.StrHintMotDePasseAu(true, 45000.25 + 269.9), personnalise);
  EXPECT_EQ(perso.StrHintMotDePasseAu(true, 45000.25 + 270),
            personnalise + u"\r\nLe mot de passe n'a pas été modifié depuis 270 jours.");
  perso.ForcerPersonnalisation();
  EXPECT_EQ(perso.StrHintMotDePasseAu(false, 45000.25 + 10), personnalise + u"\r\n" + aChanger);
}

TEST(SecretAuthentification, ControleDuNouveauLogin) {
  TypeSecretAuthentification s;
  s.SurNouvelUtilisateur(Login(u"Dupont"));
  s.AffecterMotDePasseInitial(Mdp(u"martin"));
  const struct {
    String Nouveau;
    bool Interdire;
    String Message;
  } cas[] = {{u"dupont", true, u"Vous avez spécifié le même identifiant !"},
             {u"dupont", false, u""},
             {u"x", false, u"Le nouvel identifiant doit avoir au minimum 2 caractères."},
             {u"x", true, u"Le nouvel identifiant doit avoir au minimum 2 caractères."},
             {u"martin", true, u"Le nouvel identifiant doit être différent du mot de passe."},
             {u"Martin", true, u""},
             {u"durand", true, u""}};
  for (const auto& c : cas) {
    // The message starts non-empty, so an accepted login must clear it and not merely leave it
    // alone. In the table, "dupont" is the same login as "Dupont" while "Martin" differs from the
    // password "martin": logins are compared without case, passwords exactly.
    String message = u"?";
    EXPECT_EQ(s.ControlerNouveauLogin(Login(c.Nouveau), message, c.Interdire), c.Message.empty()) << U8(c.Nouveau);
    EXPECT_EQ(message, c.Message) << U8(c.Nouveau);
  }
  // Once personalised, the old initial password no longer matters.
  s.AffecterMotDePassePersonnalise(Mdp(u"martin"));
  String message;
  EXPECT_TRUE(s.ControlerNouveauLogin(Login(u"martin"), message, true));
}

TEST(SecretAuthentification, DifferencesEntreDeuxSecrets) {
  TypeSecretAuthentification a;
  a.SurNouvelUtilisateur(Login(u"dupont"));
  // The copy takes the salt along with the rest. Two users created separately would draw different
  // salts and would differ even with the same password.
  TypeSecretAuthentification b = a;
  EXPECT_EQ(a.GetStrDifferencesMotDePasse(b), u"");
  EXPECT_TRUE(a.ALeMemeMotDePasse(b));
  b.AffecterLogin(Login(u"durand"));
  b.DateModif_ += 3;
  EXPECT_TRUE(a.ALeMemeMotDePasse(b));

  b.AffecterMotDePassePersonnalise(Mdp(u"Nouveau1"));
  EXPECT_FALSE(a.ALeMemeMotDePasse(b));
  // One personalisation changes all four compared parts: the status, the fingerprint, the freshly
  // drawn salt, and the initial password, which is replaced by the mask. The order of the phrases
  // is part of what is checked.
  EXPECT_EQ(a.GetStrDifferencesMotDePasse(b),
            u"L'état est passé de SMDP_Initial à SMDP_Personnalise, L'empreinte du mot de passe a changé, "
            u"L'aléa a changé, Le mot de passe initial a changé");
  TypeSecretAuthentification c = a;
  c.ForcerPersonnalisation();
  EXPECT_EQ(a.GetStrDifferencesMotDePasse(c), u"L'état est passé de SMDP_Initial à SMDP_ForcerModif");
}

namespace {

// The tests fill this by position, as in {1, alea, empreinte, initial, 45100.5, 0, 20}, so the
// order of the fields matters. Moving one of the three texts would still compile and would put the
// values in the wrong places.
struct TBlocDefinition {
  int32_t Statut = 1;
  String Alea, Empreinte, Initial;
  double DateModif = 45100.5, DateSignalement = 0;
  size_t Tronquer = 0;  // bytes cut off the end
};

// The order of the writes is the format that AffecterDefinitionMotDePasse reads back: the status,
// the salt, the fingerprint, the initial password, then the two dates. A change on one side needs
// the same change on the other.
TBytes EcrireBloc(const TBlocDefinition& ABloc) {
  TBytesStream flux;
  {
    // The formatter works on the stream by pointer. The inner scope destroys it before the bytes
    // are taken out, so it cannot touch the stream afterwards.
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireInt32(ABloc.Statut);
    f->EcrireString(ABloc.Alea);
    f->EcrireString(ABloc.Empreinte);
    f->EcrireString(ABloc.Initial);
    f->EcrireDouble(ABloc.DateModif);
    f->EcrireDouble(ABloc.DateSignalement);
  }
  TBytes octets = flux.ExtraireBytes();
  // The cut is limited to the size of the block, so too large a value gives an empty block instead
  // of an iterator before the beginning.
  octets.erase(octets.end() - static_cast<ptrdiff_t>(std::min(ABloc.Tronquer, octets.size())), octets.end());
  return octets;
}

} // namespace

TEST(SecretAuthentification, DefinitionDuMotDePasseLueEnEntierAvantToutChangement) {
  // The block carries each text in its scrambled form written in hexadecimal, so a bad text can
  // fail at two stages: when the digits are read, and when the bytes are unscrambled. The damaged
  // blocks below try both.
  const String alea = Mdp(u"{11111111-2222-3333-4444-555555555555}").GetHexa();
  const String empreinte = Mdp(U(V("F0"))).GetHexa();
  const String initial = Mdp(MotDePassePersonnaliseMasque).GetHexa();

  TypeSecretAuthentification s;
  s.SurNouvelUtilisateur(Login(u"dupont"));
  TBytesStream bon(EcrireBloc({1, alea, empreinte, initial, 45100.5, 45200.25, 0}));
  s.AffecterDefinitionMotDePasse(bon);
  EXPECT_EQ(s.StatutMDP_, Statut::SMDP_Personnalise);
  EXPECT_EQ(s.GetAlea().GetEnClair(), u"{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(U8(s.GetEmpreinteMotDePasse().GetEnClair()), V("F0"));
  EXPECT_EQ(s.DateModif_, 45100.5);
  EXPECT_EQ(s.DateSignalementMDPExpire_, 45200.25);
  // The block has no login, so reading it must leave the secret's own login in place.
  EXPECT_EQ(s.Login.GetEnClair(), u"dupont");

  const TBlocDefinition abimes[] = {
      {4, alea, empreinte, initial},  // status out of range
      {-1, alea, empreinte, initial},
      {1, alea, u"ZZ" + empreinte, initial},                    // not hexadecimal
      {1, alea, u"00112233445566778899AABB00000000", initial},  // does not de-obfuscate
      {1, alea, empreinte, initial, 45100.5, 0, 1},             // truncated dates
      {1, alea, empreinte, initial, 45100.5, 0, 20},            // truncated texts
      {1, alea, empreinte, initial, std::numeric_limits<double>::quiet_NaN()},
  };
  for (const TBlocDefinition& b : abimes) {
    // The copy is the state before the attempt. A reader that stored the fields as it went would
    // already have changed some by the time a truncated date made it throw. The modification date
    // is compared separately because GetStrDifferencesMotDePasse does not report it.
    TypeSecretAuthentification avant = s;
    TBytesStream flux(EcrireBloc(b));
    EXPECT_ANY_THROW(s.AffecterDefinitionMotDePasse(flux)) << b.Statut << " " << b.Tronquer;
    EXPECT_EQ(s.GetStrDifferencesMotDePasse(avant), u"");
    EXPECT_EQ(s.DateModif_, avant.DateModif_);
  }
}

TEST(SecretAuthentification, SelsTiresDuGenerateurCryptographique) {
  // The recorder is created before the secret so that it sees the very first draw.
  TSourceAleatoireEnregistreuse source;
  TypeSecretAuthentification s;
  s.SurNouvelUtilisateur(Login(u"dupont"));
  ASSERT_EQ(source.Tirages().size(), 1u);
  EXPECT_EQ(source.Tirages()[0].size(), 16u);
  EXPECT_EQ(s.GetAlea().GetEnClair(), TGUID::DepuisOctets(source.Tirages()[0].data()).EnChaine());
  s.AffecterMotDePasseInitial(Mdp(u"x1"));
  s.AffecterMotDePassePersonnalise(Mdp(u"x2"));
  // One draw each for the new user, the initial password and the personalised one. The current
  // salt must be the third, which shows that a change of password does not keep the earlier salt.
  // The count is asserted first because the next line indexes the list.
  ASSERT_EQ(source.Tirages().size(), 3u);
  EXPECT_EQ(s.GetAlea().GetEnClair(), TGUID::DepuisOctets(source.Tirages()[2].data()).EnChaine());
}

TEST(NormaliserPourComparaison, PliageDesTextes) {
  const TCompareOptions casse{TCompareOption::coIgnoreCase};
  const TCompareOptions tout{TCompareOption::coIgnoreCase, TCompareOption::coIgnoreNonSpace};
  const TCompareOptions symboles{TCompareOption::coIgnoreSymbols};
  const struct {
    String Texte;
    TCompareOptions Options;
    bool Turc;
    String Attendu;
  } cas[] = {{u"Élodie", {}, true, u"Élodie"},        {u"Élodie", casse, true, u"élodie"},
             {u"Élodie", tout, true, u"elodie"},      {u"K\u0130Z k\u0131z", tout, true, u"kiz kiz"},
             {u"k\u0131z", tout, false, u"k\u0131z"}, {u"k\u0131z", symboles, true, u"kiz"},
             {u"Ça Ü ñ", tout, true, u"ca u n"}};
  // The dotless i has no accent to remove, so ignoring case and accents leaves it alone; only the
  // Turkish flag turns it into a plain i. It does so even when symbols are the sole option, as the
  // sixth case shows.
  for (const auto& c : cas) EXPECT_EQ(NormaliserPourComparaison(c.Texte, c.Options, c.Turc), c.Attendu) << U8(c.Texte);
}

// ASCII texts are folded without the Unicode round trip: every mode must give
// what the round trip gives, and texts beyond ASCII must still take it.
TEST(NormaliserPourComparaison, PliageAsciiIdentiqueAuPliageUnicode) {
  String tousAscii;
  for (char16_t c = 1; c < 0x80; ++c) tousAscii.push_back(c);
  // The last text holds a lone surrogate, which is not valid UTF-16. Its literal is in two parts
  // because "b" is a hexadecimal digit and would otherwise be read as part of the escape.
  const String textes[] = {u"",
                           tousAscii,
                           u"Jean.DUPONT-2@ecole.fr",
                           u"  [Admin]_`{x}|~ ",
                           u"Élodie",
                           u"Jean-Éric",
                           u"œuvre Œ ﬁn Æ",
                           u"KİZ kız I i",
                           u"Ａｂｃ １",
                           u"été",
                           u"ABCß",
                           u"𝐀Z",
                           u"a\xD800" u"b"};
  const TCompareOptions modes[] = {{},
                                   {TCompareOption::coIgnoreCase},
                                   {TCompareOption::coIgnoreNonSpace},
                                   {TCompareOption::coIgnoreCase, TCompareOption::coIgnoreNonSpace},
                                   {TCompareOption::coIgnoreSymbols},
                                   {TCompareOption::coIgnoreWidth, TCompareOption::coIgnoreCase}};
  // Thirteen texts, six modes and two Turkish settings make 156 comparisons. They prove that both
  // routes agree, not that the folding is right, which the table in the test above checks.
  for (const String& texte : textes)
    for (const TCompareOptions& mode : modes)
      for (bool turc : {false, true})
        EXPECT_EQ(NormaliserPourComparaison(texte, mode, turc), NormaliserPourComparaisonUnicode(texte, mode, turc))
            << U8(texte) << " turc " << turc;
}

}  // namespace SecretAuthentificationTest
