// The running controller's mail services: a console asks whether mail can
// be sent and keeps the server's mail profiles, which survive a restart and
// never reach the settings file in clear; a program without a session gets
// nothing.  The console runs in a process of its own.
#include "programs/controller/ServicesMessagerieControleur.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace MessagerieControleurTest {

namespace {

// The parent test puts this variable in the child's environment to tell it which run it is in.
// "ajout" adds the profile and then reads it back; "relecture" skips the adding and goes straight
// to the reading. Both runs end on the same checks, so the second one shows what the restart kept.
constexpr char KVarEtape[] = "QUORLIN_ESSAI_ETAPE";
constexpr const char16_t* KAdministrateur = u"admin";
constexpr const char16_t* KMotDePasse = u"Un-secret-1234";

// The step is joined without quotes after the socket variables, so it has to stay a single word.
std::string Variables(TBancControleur& ABanc, const std::string& AEtape) {
  return VariablesSocketEnfant(ABanc) + " " + KVarEtape + "=" + AEtape;
}

TypeProfilMessagerie Profil() {
  TypeProfilMessagerie p;
  p.Nom = u"Relais académique";
  p.ConfigSmtp.NomServeur = u"smtp.exemple.fr";
  p.ConfigSmtp.AvecAuthentification = true;
  p.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(u"relais");
  // The parent searches the files for this same text and the child compares it once decoded.
  // Change it in all three places together, or the search for clear text no longer proves
  // anything.
  p.ConfigSmtp.MotDePasse = TypeMotDePasseOffusque::Create(u"Mot-de-passe-du-relais");
  return p;
}

} // namespace

TEST(MessagerieControleur, ProfilsEtCapaciteDEnvoiParUneConsole) {
  TBancControleur banc;
  fs::path travail;
  ASSERT_TRUE(PreparerControleurAdministrateur(banc, travail));
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("MessagerieControleurEnfant.DISABLED_Console", Variables(banc, "ajout"));
  ASSERT_TRUE(ArreterControleurProprement(e));
  // Sealed in the settings, kept across the restart.
  for (const fs::directory_entry& f : fs::recursive_directory_iterator(travail.parent_path()))
    if (f.is_regular_file()) {
      // Searched in every regular file below the parent of the working folder, so a clear copy
      // left beside the settings fails the test too.
      EXPECT_EQ(LireFichierBanc(f.path()).find("Mot-de-passe-du-relais"), std::string::npos) << f.path();
    }
  // The same bench is started again, so this run works on what the first one stored.
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("MessagerieControleurEnfant.DISABLED_Console", Variables(banc, "relecture"));
  ASSERT_TRUE(ArreterControleurProprement(e));
}

// The prefix keeps this test out of an ordinary run: it needs the variables its parent sets and a
// controller already started.
TEST(MessagerieControleurEnfant, DISABLED_Console) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  // Without a session: refused.
  {
    // The scope drops this unlogged program before the console connects.
    auto anonyme =
        PairSurLaSocket(attente.Get(), VariableEnfant(KVarExecutionEnfant), VariableEnfant(KVarSocketEnfant));
    ASSERT_TRUE(anonyme);
    EXPECT_THROW(anonyme->Service<IServiceCapaciteEnvoiMailServeur>()->GetPermetEnvoi(), Exception);
    EXPECT_THROW(anonyme->Service<IServiceProfilsMessagerie>()->RecupererListe(), Exception);
  }
  auto console =
      PairSurLaSocket(attente.Get(), VariableEnfant(KVarExecutionEnfant), VariableEnfant(KVarSocketEnfant));
  ASSERT_TRUE(console);
  ASSERT_FALSE(LoguerConsoleEssai(*console, KAdministrateur, KMotDePasse).EstVide());
  // Nothing set yet: mail cannot be sent.
  EXPECT_FALSE(console->Service<IServiceCapaciteEnvoiMailServeur>()->GetPermetEnvoi());
  // The refusal to send just above is expected in the second run as well, when the profile is
  // already stored: having a profile is not enough to make the server able to send.
  TRef<IServiceProfilsMessagerie> profils = console->Service<IServiceProfilsMessagerie>();
  ASSERT_TRUE(profils);
  if (VariableEnfant(KVarEtape) == "ajout") {
    EXPECT_TRUE(profils->RecupererListe().empty());
    profils->AjouterProfil(Profil());
    TypeProfilMessagerie doublon = Profil();
    // The same name in capitals, accented letter included: names are compared without regard to
    // case, and the message quotes the refused spelling.
    doublon.Nom = u"RELAIS ACADÉMIQUE";
    try {
      profils->AjouterProfil(doublon);
      ADD_FAILURE() << "doublon accepté";
    } catch (const Exception& x) {
      EXPECT_EQ(x.Message(), u"Un profil d'envoi d'e-mails existe déjà avec ce nom (RELAIS ACADÉMIQUE)");
    }
  }
  const TArrayProfilMessagerie liste = profils->RecupererListe();
  // In the first run, one entry shows that the refused duplicate left no trace; in the second,
  // that the restart neither lost nor doubled the profile.
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].Nom, u"Relais académique");
  EXPECT_EQ(liste[0].ConfigSmtp.NomServeur, u"smtp.exemple.fr");
  EXPECT_EQ(EnClair(liste[0].ConfigSmtp.MotDePasse), u"Mot-de-passe-du-relais");
}

} // namespace MessagerieControleurTest
