// The tour of a console on another machine than its controller's, its
// everyday work: logged in over TLS (a wrong password refused first), the
// administrator creates a user in the users' list, renames him, resets his
// password, deletes him (his own deletion refused), and reads the journal;
// after each change the controller's own site, called on its machine, says
// what it holds.
#include "platform/ihm/Bitmap.h"
#include "programs/console/tests/TourneeReseauEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <utility>
#include <vector>

namespace QuorlinTest::TourneeReseauUtilisateursTest {

using namespace ControleurEssai;

class TourneeReseauUtilisateurs : public TTourneeReseauEssai {
protected:
  // The messages of the "Historique" events of the controller's journal
  // file, sorted.
  std::vector<std::string> EvenementsHistorique() const {
    const std::string texte = Pairs::Lire(Banc.Chercher("JournalOperations.xml"));
    static const std::regex evenement("<CATEGORIE>HIST</CATEGORIE>(?:<CATEGORIE>[^<]*</CATEGORIE>)*<STATUT>[^<]*</STATUT>"
                                      "<MESSAGE>([^<]*)</MESSAGE>");
    std::vector<std::string> messages;
    for (std::sregex_iterator it(texte.begin(), texte.end(), evenement), fin; it != fin; ++it) {
      std::string m = (*it)[1];
      for (const auto& [entite, caractere] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"},
                                              {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (size_t p; (p = m.find(entite)) != std::string::npos;) m.replace(p, entite.size(), caractere);
      messages.push_back(m);
    }
    std::sort(messages.begin(), messages.end());
    return messages;
  }
};

TEST_F(TourneeReseauUtilisateurs, LesTachesCourantesSurLeControleurDistant) {
  // A wrong password is refused over the link with the login's message,
  // and the login box comes back for another attempt.
  ASSERT_NO_FATAL_FAILURE(ConnecterADistance([&] {
    ASSERT_NO_FATAL_FAILURE(SeConnecter(KLogin, std::string(KMotDePasse) + "x"));
    const std::optional<TElementEcran> refus = Attendre([](const TElementEcran& E) {
      return E.Classe == "TQLHTMLViewer" && E.Texte.find("Identifiant ou mot de passe incorrect") != std::string::npos;
    });
    ASSERT_TRUE(refus) << Console().Ecran();
    Etape("mot-de-passe-errone-refuse");
    // Only the login was refused: the side bar does not say the
    // controller stopped, only that it is locked.
    EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Texte.find("Arrêté") != std::string::npos; }))
        << Console().Ecran();
    EXPECT_TRUE(Chercher([](const TElementEcran& E) { return E.Classe == "TQLLabel" && E.Texte == "Verrouillé"; }))
        << Console().Ecran();
    ASSERT_NO_FATAL_FAILURE(FermerBoite(refus->Fiche));
    EXPECT_TRUE(AttendreEtat("\" verrouillée")) << Etat();
  }));
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  // What follows goes over the console's TLS link to the administration
  // port, from the console's machine.
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] {
    const auto [statut, liens] = ExecuterCommande("ss -Htn state established '( sport = :" +
                                                  std::to_string(KPortAdministration) + " )'");
    EXPECT_EQ(statut, 0) << liens;
    EXPECT_NE(liens.find(" " + FReseau.Adresse(TCote::Console) + ":"), std::string::npos) << liens;
  }));
  Etape("utilisateurs-du-controleur-distant");
  EXPECT_TRUE(AttendreCadenasADroite()) << Console().Ecran();
  // The side bar's unselected entry reads on its grey as drawn (thin,
  // smoothed white text): 4.5:1 at least between the colour most of its
  // letters' pixels take and the bar.
  {
    const std::optional<TElementEcran> entree = Attendre([](const TElementEcran& E) {
      return E.Classe == "TQLLabel" && E.Texte.find("contrôleurs distants") != std::string::npos;
    });
    ASSERT_TRUE(entree) << Console().Ecran();
    const fs::path fichier = fs::path(QUORLIN_TOURNEE_CAPTURES) / "barre-laterale.png";
    ASSERT_TRUE(Ecran().Capturer(fichier));
    Quorlin::TBitmap image;
    ASSERT_TRUE(image.LoadFromFile(Quorlin::U(fichier.string())));
    const auto luminance = [](Quorlin::TColor C) {
      const Quorlin::TColor rgb = Quorlin::ColorToRGB(C);
      double l = 0;
      for (const auto& [valeur, poids] : {std::pair<uint8_t, double>{Quorlin::GetRValue(rgb), 0.2126},
                                          {Quorlin::GetGValue(rgb), 0.7152}, {Quorlin::GetBValue(rgb), 0.0722}}) {
        const double c = valeur / 255.0;
        l += poids * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
      }
      return l;
    };
    // Its last line, clear of the entry's icon above it, within the bar
    // (the grey under it, up to the page).
    const Quorlin::TColor gris = image.Pixel(entree->X, entree->Y + entree->H + 2);
    int droite = entree->X;
    while (droite < entree->X + entree->L && image.Pixel(droite, entree->Y + entree->H + 2) == gris) ++droite;
    std::map<Quorlin::TColor, int> encre;
    for (int y = entree->Y + entree->H / 2; y < entree->Y + entree->H; ++y)
      for (int x = entree->X; x < droite; ++x)
        if (luminance(image.Pixel(x, y)) > 3 * luminance(gris)) ++encre[image.Pixel(x, y)];
    ASSERT_FALSE(encre.empty()) << Console().Ecran();
    const auto texte = std::max_element(encre.begin(), encre.end(),
                                        [](const auto& A, const auto& B) { return A.second < B.second; });
    EXPECT_GE((luminance(texte->first) + 0.05) / (luminance(gris) + 0.05), 4.5)
        << std::hex << unsigned(texte->first) << " on " << unsigned(gris) << "\n" << Console().Ecran();
  }
  // Logged in, the side bar reads the controller's true state.
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TQLLabel" && E.Texte == "En service"; }, 10000))
      << Console().Ecran();
  // The page laid out in the window's first size, as a remote console
  // shows it (with its import and recovery commands).
  EXPECT_EQ(DefautsMiseEnPage(AnalyserEcran(EcranStable())), std::vector<std::string>{});

  // Created in the list: the controller has him under his names.
  ASSERT_NO_FATAL_FAILURE(CreerParLaLigneNouveau("c.bernard", "Bernard", "Claire"));
  uint32_t ident = 0;
  std::string infos;
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] {
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return (ident = IdentUtilisateurSoap("c.bernard")) != 0; }));
    infos = InfosUtilisateurSoap(ident);
  }));
  ASSERT_NE(ident, 0u) << Console().Ecran();
  EXPECT_EQ(ElementSoap(infos, "Nom"), "Bernard") << infos;
  EXPECT_EQ(ElementSoap(infos, "Prenom"), "Claire") << infos;

  // Renamed in the list: the controller's at once.
  ASSERT_NO_FATAL_FAILURE(ModifierNomDansLaListe("Bernard", "Bernard-Roche"));
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] {
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return ElementSoap(InfosUtilisateurSoap(ident), "Nom") == "Bernard-Roche"; }))
        << InfosUtilisateurSoap(ident);
    // An administrator who may log in to the browser console, so that his
    // password can be tried there.
    const std::string fonctions =
        Soap("GestionUtilisateurs", "SetFonctionsUtilisateur",
             "<t:AIdentUtilisateur>" + std::to_string(ident) +
                 "</t:AIdentUtilisateur><t:AFonctions><t:item>FU_UtilisateurBase</t:item>"
                 "<t:item>FU_AdminBasePotentiel</t:item></t:AFonctions>");
    EXPECT_EQ(fonctions.find("Fault"), std::string::npos) << fonctions;
    const std::string acces = Soap("GestionUtilisateurs", "ModifierAutorisationAccesConsoleHebergement",
                                   "<t:AIdentUtilisateur>" + std::to_string(ident) +
                                       "</t:AIdentUtilisateur><t:AAutoriser>true</t:AAutoriser>");
    EXPECT_EQ(acces.find("Fault"), std::string::npos) << acces;
  }));
  Etape("nom-enregistre");

  // His password reset from the list: the one the console hands over, a
  // temporary one, lets him choose his own on the controller, another does
  // not.
  std::string motDePasse;
  ASSERT_NO_FATAL_FAILURE(ReinitialiserLeMotDePasse("Bernard-Roche", "Claire Bernard-Roche (c.bernard)", motDePasse));
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] {
    EXPECT_TRUE(ElementSoap(OuvrirSessionSoap("c.bernard", motDePasse + "x"), "IdSession").empty());
    EXPECT_EQ(OuvrirSessionSoap("c.bernard", motDePasse + "x").find("temporaire"), std::string::npos);
    EXPECT_TRUE(MotDePasseTemporaireOuvreLaSession("c.bernard", motDePasse, "Bernard-Choisi-2026!"));
  }));

  // The administrator logged in from here is the controller's last
  // super-administrator: his own deletion is not offered, the hint of the
  // greyed command says why in the controller's words, and he stays.
  ASSERT_NO_FATAL_FAILURE(
      LigneGriseeDitPourquoi(KLogin, "Supprimer la sélection", "est le dernier super-administrateur actif"));
  Etape("suppression-de-soi-grisee");
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] { EXPECT_NE(IdentUtilisateurSoap(KLogin), 0u); }));

  // Deleted by the list's command, once confirmed: gone from the
  // controller.
  ASSERT_NO_FATAL_FAILURE(SupprimerLaLigne("c.bernard", "Claire Bernard-Roche (c.bernard)"));
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] {
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return IdentUtilisateurSoap("c.bernard") == 0; }))
        << Soap("GestionUtilisateurs", "GetListeUtilisateurs");
  }));
  Etape("utilisateur-supprime");

  // The controller's journal read from here (it keeps the controller's own
  // life, not the changes of users): the page shows the events its file
  // holds on the controller's machine, each once, and no other.
  const std::optional<TElementEcran> niveau = OuvrirPageJournal();
  ASSERT_TRUE(niveau) << Console().Ecran();
  const std::optional<TElementEcran> titre = Attendre([&](const TElementEcran& E) {
    return E.Classe == "cellule" && E.Fiche == niveau->Fiche && E.Texte == "Message" && E.Y == niveau->Y;
  });
  ASSERT_TRUE(titre) << Console().Ecran();
  const std::vector<std::string> evenements = EvenementsHistorique();
  ASSERT_FALSE(evenements.empty()) << Banc.Chercher("JournalOperations.xml");
  std::vector<std::string> montres;
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    montres.clear();
    for (const TElementEcran& e : LireEcran())
      if (e.Classe == "cellule" && e.Fiche == titre->Fiche && e.X == titre->X && e.Y >= titre->Y + titre->H)
        montres.push_back(e.Texte);
    std::sort(montres.begin(), montres.end());
    return montres == evenements;
  })) << ::testing::PrintToString(montres) << "\n" << ::testing::PrintToString(evenements);
  Etape("journal-du-controleur-distant");
}

} // namespace QuorlinTest::TourneeReseauUtilisateursTest
