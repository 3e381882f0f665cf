// The session trace: the day's file holds exactly the lines of the session
// events, reconnection tokens only as fingerprints, and nothing at all while
// the trace is off.
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/tests/SessionsEssai.h"
#include "sessions/session/TraceurSessionsUtilisateurs.h"
#include "tests/support/Support.h"
#include "foundation/FinDePortee.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;
namespace fs = std::filesystem;

namespace TraceurSessionsUtilisateursTest {

namespace {

// Gives its name for format 5 and a telltale text for the other formats, so a trace line built
// with the wrong format shows "mauvais format" and fails the comparison.
class TQuiNomme : public TQui {
  QL_CLASSE(TQuiNomme, TQui)
public:
  TQuiNomme(uint8_t AGenre, uint32_t AIdent, String ANom) : FGenre(AGenre), FIdent(AIdent), FNom(std::move(ANom)) {}
  uint32_t GetIdent() override { return FIdent; }
  uint32_t GetNumeroArticle() override { return 0; }
  uint8_t GetGenre() override { return FGenre; }
  String GetNom(uint8_t AFormat) override { return AFormat == 5 ? FNom : u"mauvais format"; }

private:
  uint8_t FGenre;
  uint32_t FIdent;
  String FNom;
};

constexpr TGUID IdSession = TGUID::De("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
constexpr TGUID Jeton = TGUID::De("{11111111-2222-3333-4444-555555555555}");

// The identifier is the same for each session made here, which is why the expected lines share the
// fingerprint #24a913c8. No reconnection token is passed to this shorter constructor.
TRef<TSessionUtilisateur> NouvelleSession(TypeGenreSession AGenre, TQui* AQui) {
  return TRef<TSessionUtilisateur>(
      Nouveau<TSessionUtilisateur>(AGenre, IdSession, TGUID(), AQui, TypeInfosQuiSession::Create(0, 0, 0, 7, 0)));
}

// A tracer in a temporary data folder, at a fixed local time (UTC+1).
struct TTraceurEssai {
  TDossierTemporaire Dossier;
  TRef<TTraceurSessionsUtilisateurs> Traceur;

  TTraceurEssai() : Traceur(Nouveau<TTraceurSessionsUtilisateurs>(Dossier.CheminChaine())) {
    TSystemTime st;
    // These fields are read as UTC. The clock below adds an offset of 3600 seconds, so
    // 10:11:12.345 is written as 11:11:12.345+01:00, the stamp held in Horodatage. The clock
    // stands still, which lets whole lines be compared as text.
    st.wYear = 2026; st.wMonth = 12; st.wDay = 15; st.wHour = 10; st.wMinute = 11; st.wSecond = 12;
    st.wMilliseconds = 345;
    const int64_t utc = SystemTimeVersUtcMs(st);
    Traceur->DefinirHorloge(THorlogeJournal{[utc] { return utc; }, [](int64_t) { return 3600; }});
  }
  // The name carries the day of the fixed clock; changing the date in the constructor means
  // changing it here and in Horodatage too.
  fs::path Fichier() const { return Dossier.Chemin() / "Journaux" / "SessionsUtilisateurs" / "2026-12-15.log"; }
  // Reads the file in binary so that the carriage return before each line feed stays visible on
  // every platform: getline drops the line feed, the loop checks the carriage return and then
  // removes it. A file that does not exist gives an empty list, which then differs from any
  // non-empty expectation.
  std::vector<std::string> Lignes() const {
    std::ifstream f(Fichier(), std::ios::binary);
    std::vector<std::string> lignes;
    for (std::string l; std::getline(f, l);) {
      // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
      // compile in a function that returns one.
      EXPECT_TRUE(!l.empty() && l.back() == '\r') << l;
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lignes.push_back(l);
    }
    return lignes;
  }
};

const std::string Horodatage = "2026-12-15T11:11:12.345+01:00 : ";

} // namespace

// Calls the tracer directly, without a manager, so the counts in the lines are simply the numbers
// passed in and need not agree from one call to the next.
TEST(TraceurSessionsUtilisateurs, LesLignesDuJourSontExactes) {
  TTraceurEssai essai;
  TRef<TSessionUtilisateur> session = NouvelleSession(TypeGenreSession::gsClientHttp, Nouveau<TQuiNomme>(0, 42, u"DUPONT Jean"));
  TQui* qui = session->GetQui();
  ITraceurSessionsUtilisateurs* t = essai.Traceur.Get();
  essai.Traceur->SetActif(true);

  // Pairs a call with the line it must add. The calls capture the local variables by reference and
  // run in the loop below, while those variables still live.
  struct Cas {
    std::function<void()> Appel;
    std::string Ligne;
  };
  // The number of fillers left chooses the wording. For a first filling, 0 names the user and 2
  // gives "reste 2 remplisseurs à appeler"; for a continued one, 1 gives the user's genre and
  // ident with the count, and 0 turns the line into "Fin du remplissage" with the name. The order
  // of the rows is the order of the lines in the file.
  const Cas cas[] = {
      {[&] { t->TracerAffectationSessionLocale(IdSession); },
       "La session #24a913c8 est affectée à la session locale"},
      {[&] { t->TracerRemplissage(session.Get(), qui, 0); },
       "Remplissage de la session #24a913c8 (utilisateur : DUPONT Jean)"},
      {[&] { t->TracerRemplissage(session.Get(), qui, 2); },
       "Remplissage de la session #24a913c8 (reste 2 remplisseurs à appeler)"},
      {[&] { t->TracerSuiteRemplissage(session.Get(), qui, 1); },
       "Suite du remplissage de la session #24a913c8 de l'utilisateur genre=0, "
       "ident=42 (il reste 1 remplisseurs à appeler)"},
      {[&] { t->TracerSuiteRemplissage(session.Get(), qui, 0); },
       "Fin du remplissage de la session #24a913c8 de l'utilisateur DUPONT Jean"},
      {[&] { t->TracerMemorisation(IdSession, 3, 1); },
       "Nouvelle session mémorisée : #24a913c8 (nb sessions ouvertes : 3; nb sessions "
       "gelées : 1)"},
      {[&] { t->TracerPurge(2, 0); }, "Purge vieilles sessions gelées (nb sessions ouvertes : 2; nb sessions gelées : 0)"},
      {[&] { t->TracerInvalidation(IdSession); }, "La session #24a913c8 est invalide"},
      {[&] { t->TracerDegel(IdSession, 4, 0); },
       "La session #24a913c8 est dégelée (nb sessions ouvertes : 4; nb sessions gelées : "
       "0)"},
      {[&] { t->TracerGel(IdSession, 3, 1); },
       "La session #24a913c8 est gelée (nb sessions ouvertes : 3; nb sessions gelées : 1)"},
      {[&] { t->TracerDesenregistrement(IdSession, 3, 0); },
       "La session #24a913c8 n'est plus enregistrée (nb sessions ouvertes : 3; nb "
       "sessions gelées : 0)"},
      {[&] { t->TracerSuppression(IdSession); }, "Suppression de la session #24a913c8"},
      {[&] { t->TracerSessionInvalide(IdSession); }, "Session invalide : #24a913c8"},
  };
  // Switching the trace on has already written a line of its own, so the expected list starts with
  // it.
  std::vector<std::string> attendues{Horodatage + "Trace activée"};
  for (const Cas& c : cas) {
    c.Appel();
    attendues.push_back(Horodatage + c.Ligne);
  }
  // Changes of the current session are too frequent: not traced unless asked.
  t->TracerChangementSessionCourante(nullptr, session.Get(), 0);
  // Comparing the whole file, not just its last line, also proves that the change of session
  // traced just above added nothing.
  EXPECT_EQ(essai.Lignes(), attendues);

  // The same kind of call is written once this flag is up. The missing previous session appears as
  // "null", and the level -1 is printed with its sign.
  essai.Traceur->TraceChangementsSessionCourante = true;
  t->TracerChangementSessionCourante(nullptr, session.Get(), -1);
  EXPECT_EQ(essai.Lignes().back(), Horodatage +
                                       "Changement de session courante : null - > "
                                       "#24a913c8 (niveau impersonnalisation = -1)");
}

// Once a session is marked as closing, its label is the text "Session invalide" in place of the
// fingerprint, which yields the doubled wording "la session Session invalide". The user's name is
// still written.
TEST(TraceurSessionsUtilisateurs, UneSessionEnFermetureSEcritSessionInvalide) {
  TTraceurEssai essai;
  TRef<TSessionUtilisateur> session = NouvelleSession(TypeGenreSession::gsClientExecutable, Nouveau<TQuiNomme>(0, 3, u"X"));
  essai.Traceur->SetActif(true);
  // The mark has to come before the two calls below, since the label is taken from the session's
  // state at the time of the call.
  session->MarquerFermeture();
  essai.Traceur->TracerRemplissage(session.Get(), session->GetQui(), 1);
  essai.Traceur->TracerSuiteRemplissage(session.Get(), session->GetQui(), 0);
  const std::vector<std::string> attendues{
      Horodatage + "Trace activée",
      Horodatage + "Remplissage de la session Session invalide (reste 1 remplisseurs à appeler)",
      Horodatage + "Fin du remplissage de la session Session invalide de l'utilisateur X"};
  EXPECT_EQ(essai.Lignes(), attendues);
}

// Goes through the tracer's calls while it is off, then checks the two lines that mark the switch
// itself.
TEST(TraceurSessionsUtilisateurs, RienNEstEcritTantQueLaTraceEstCoupee) {
  TTraceurEssai essai;
  TRef<TSessionUtilisateur> session = NouvelleSession(TypeGenreSession::gsApi, Nouveau<TQuiNomme>(0, 3, u"X"));
  ITraceurSessionsUtilisateurs* t = essai.Traceur.Get();
  // Raised on purpose: the flag for session changes must not get past the main switch, or the
  // change traced further down would create the file.
  essai.Traceur->TraceChangementsSessionCourante = true;
  t->TracerCreation(session.Get());
  t->TracerAffectationSessionLocale(IdSession);
  t->TracerRemplissage(session.Get(), session->GetQui(), 0);
  t->TracerSuiteRemplissage(session.Get(), session->GetQui(), 0);
  t->TracerMemorisation(IdSession, 1, 0);
  t->TracerPurge(1, 0);
  t->TracerInvalidation(IdSession);
  t->TracerRevalidation(session.Get(), true);
  t->TracerDegel(IdSession, 1, 0);
  t->TracerGel(IdSession, 1, 0);
  t->TracerDesenregistrement(IdSession, 1, 0);
  t->TracerSuppression(IdSession);
  t->TracerChangementSessionCourante(session.Get(), nullptr, 0);
  t->TracerSessionInvalide(IdSession);
  // Looks for the parent folder and not the day's file, so even creating an empty folder while the
  // trace is off would fail.
  EXPECT_FALSE(fs::exists(essai.Dossier.Chemin() / "Journaux"));

  // Switched on, its first line says so; switched off, its last.
  essai.Traceur->SetActif(true);
  // The closing line is written as the trace goes off, and the Suppression asked for next leaves
  // no line after it.
  essai.Traceur->SetActif(false);
  t->TracerSuppression(IdSession);
  const std::vector<std::string> attendues{Horodatage + "Trace activée", Horodatage + "Trace désactivée"};
  EXPECT_EQ(essai.Lignes(), attendues);
}

// Here the session writes its own trace through the tracer installed on its class. The identifier
// and both tokens must show as eight-digit fingerprints, never as their full text.
TEST(TraceurSessionsUtilisateurs, UneSessionTraceeNeLaisseVoirQueLEmpreinteDeSesJetons) {
  TTraceurEssai essai;
  essai.Traceur->SetActif(true);
  // Set before the session is built, because the creation and first filling lines are expected
  // from the construction itself.
  TSessionUtilisateur::DefinirTraceur(essai.Traceur.Get());
  // The tracer is held in a static of the class and would outlive this test. Being declared after
  // essai, this guard runs first and takes the tracer out before essai and its folder are
  // destroyed.
  TFinDePortee retrait([] { TSessionUtilisateur::DefinirTraceur(nullptr); });
  const TypeInfosQuiSession infos = TypeInfosQuiSession::Create(0, 0, 0, 42, 0);
  {
    // The inner block releases the session before the file is read, so that its Suppression line
    // is already there as the last one.
    TRef<TSessionUtilisateur> session(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientExecutable, IdSession, Jeton, std::vector<TRef<IInterface>>{}, TGUID(),
        Nouveau<TQuiNomme>(0, 42, u"DUPONT Jean"), infos, std::vector<TRef<IRemplisseurSessionUtilisateur>>{}, 0));
    session->Invalider();
    // The same token as at construction gives "(inchangé)" with #712a0762.
    session->Revalider(Jeton, TGUID(), infos);
    // A different token, on a session already valid again, gives "Le nouveau token" with
    // #01378a67. Both revalidations are followed by a filling line, hence the three fillings
    // expected below: one at construction and two here.
    session->Revalider(TGUID::De("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"), TGUID(), infos);
  }
  const std::string id = "#24a913c8";
  const std::string remplissage = Horodatage + "Remplissage de la session " + id + " (utilisateur : DUPONT Jean)";
  const std::vector<std::string> attendues{
      Horodatage + "Trace activée",
      Horodatage + "Création de la session " + id +
          " de genre ClientExecutable (utilisateur : genre=0, ident=42) avec le token de reconnexion #712a0762",
      remplissage,
      Horodatage + "La session " + id + " est invalide",
      Horodatage + "La session " + id + " est à nouveau valide. Le token de reconnexion est #712a0762 (inchangé)",
      remplissage,
      Horodatage + "La session " + id + " est à nouveau valide. Le nouveau token de reconnexion est #01378a67",
      remplissage,
      Horodatage + "Suppression de la session " + id};
  EXPECT_EQ(essai.Lignes(), attendues);
}

// Follows one session through the real manager, from opening to purge, and compares the full
// trace. Two clocks are at work: the manager's moves to make the session expire, while the
// tracer's stands still, so the lines keep one stamp.
TEST(TraceurSessionsUtilisateurs, LaVieDUneSessionDansLeGestionnaire) {
  using EssaiSessions::THorlogeSessions;
  TTraceurEssai essai;  // its folder and clock
  const TypeOptionsCommunProduits options = OptionsCommunProduits;
  // The option is raised just for the installation and then put back from the copy, so the tests
  // that follow find the global options as they were.
  OptionsCommunProduits.TracesSessionsUtilisateurs = true;
  // The installed tracer writes to the folder and with the clock of essai, which is why
  // essai.Lignes() can read its file. The tracer inside essai is not switched on and adds no line.
  TRef<TTraceurSessionsUtilisateurs> traceur =
      TTraceurSessionsUtilisateurs::Installer(essai.Dossier.CheminChaine(), essai.Traceur->Horloge());
  OptionsCommunProduits = options;
  TFinDePortee retrait([] { TSessionUtilisateur::DefinirTraceur(nullptr); });

  // This clock is static and shared with the other session tests, so it is set to a known value
  // before the manager reads it.
  THorlogeSessions::Maintenant = 1000000;
  TRef<TGestionSessionsUtilisateurs> gestion(
      Nouveau<TGestionSessionsUtilisateurs>(nullptr, nullptr, nullptr, 120000, nullptr, &THorlogeSessions::Lire));
  gestion->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<EssaiSessions::TInstanciateurEssai>()).Get());
  const TGUID interlocuteur = TGUID::Nouveau();
  // Both calls give the same identifier, token and interlocutor. The first creates the session;
  // the second finds it frozen and revives it, which shows as "à nouveau valide" and "dégelée"
  // instead of a second creation.
  auto client = [&] {
    return gestion->CreerSessionClientExecutable(4, 1, TypeVersion{2026, 1}, u"poste", false, TGUID(), true,
                                                 IdSession, Jeton, interlocuteur, nullptr, 0, 0, 0, 12, 0, 3, false, 0);
  };
  // Opened, frozen when its client goes, thawed by its token, frozen again
  // and purged past the delay.
  client();
  // Closing the interlocutor's sessions does not delete this one: it is invalidated, then frozen,
  // and the counts go from 1 open and 0 frozen to 0 and 1.
  gestion->FermerSessionsInterlocuteur(interlocuteur, nullptr, {}, false);
  client();
  gestion->FermerSessionsInterlocuteur(interlocuteur, nullptr, {}, false);
  // One millisecond more than the 120000 given to the manager, so the frozen session is past its
  // delay when the purge runs.
  THorlogeSessions::Maintenant += 120001;
  gestion->PurgerSessionsGelees(true);
  // The manager is finalised and released before the file is read, so that a line written while it
  // ends would also be compared.
  gestion->Finaliser();
  gestion = nullptr;

  const std::string s = "La session #24a913c8 ";
  const std::string remplissage = "Remplissage de la session #24a913c8 (utilisateur : Admin)";
  // The counts, open then frozen, can be followed through the steps: 1 and 0 after opening, 0 and
  // 1 after the freeze, 1 and 0 after the thaw, 0 and 1 after the second freeze, 0 and 0 after the
  // purge. The purge line gives the counts after the removal and comes before the session's
  // Suppression line.
  std::vector<std::string> attendues{
      "Trace activée",
      "Création de la session #24a913c8 de genre ClientExecutable (utilisateur : "
      "genre=255, ident=12) avec le token de reconnexion #712a0762",
      remplissage,
      s + "est affectée à la session locale",
      "Nouvelle session mémorisée : #24a913c8 (nb sessions ouvertes : 1; nb sessions "
      "gelées : 0)",
      s + "est invalide",
      s + "est gelée (nb sessions ouvertes : 0; nb sessions gelées : 1)",
      s + "est à nouveau valide. Le token de reconnexion est #712a0762 (inchangé)",
      remplissage,
      s + "est dégelée (nb sessions ouvertes : 1; nb sessions gelées : 0)",
      s + "est invalide",
      s + "est gelée (nb sessions ouvertes : 0; nb sessions gelées : 1)",
      "Purge vieilles sessions gelées (nb sessions ouvertes : 0; nb sessions gelées : 0)",
      "Suppression de la session #24a913c8"};
  // Stamps are added here in one go, which holds because the trace clock does not move.
  for (std::string& l : attendues) l = Horodatage + l;
  EXPECT_EQ(essai.Lignes(), attendues);
}

TEST(TraceurSessionsUtilisateurs, LibellesDesGenresEtEmpreintesDesJetons) {
  const std::pair<TypeGenreSession, String> genres[] = {{TypeGenreSession::gsApplicative, u"Applicative"},
                                                        {TypeGenreSession::gsClientExecutable, u"ClientExecutable"},
                                                        {TypeGenreSession::gsClientHttp, u"ClientHttp"},
                                                        {TypeGenreSession::gsApi, u"ApiRest"},
                                                        {static_cast<TypeGenreSession>(9), u"???"}};
  for (const auto& [genre, libelle] : genres) EXPECT_EQ(LibelleGenreSession(genre), libelle);
  // The first 8 digits of the SHA-256 of the identifier's text, as sha256sum gives them.
  EXPECT_EQ(EmpreinteTrace(Jeton), u"#712a0762");
  EXPECT_EQ(EmpreinteTrace(TGUID::De("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}")), u"#01378a67");
  // A null session has a label too, the same "null" as in the line for a change of current
  // session.
  EXPECT_EQ(LibelleSession(nullptr), u"null");
}

} // namespace TraceurSessionsUtilisateursTest
