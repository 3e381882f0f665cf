// The link between the console's machine and the controller's lost in the
// middle of the administrator's work, then back: the console says the
// controller is unreachable, makes the link again by itself, asks for a new
// login on it, and what was being typed when the link went is still there
// and reaches the controller once confirmed.
#include "programs/console/tests/TourneeReseauEssai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace QuorlinTest::TourneeReseauCoupureTest {

using namespace ControleurEssai;
using TCote = TReseauEssai::TCote;

class TourneeReseauCoupure : public TTourneeReseauEssai {
protected:
  static constexpr const char* KFiche = "TFicheSaisieLibellesServeurAdministre";

  // The label under the controller's entry in the bar ("En service",
  // "Injoignable"…), once it shows ATexte within ADelaiMs.
  bool AttendreEtatDansLaBarre(const std::string& ATexte, int ADelaiMs) {
    return Attendre([&](const TElementEcran& E) { return E.Classe == "TQLLabel" && E.Texte == ATexte; }, ADelaiMs)
        .has_value();
  }
  // A question about a certificate shown (none should ever come for the
  // one pinned, nor without a network).
  bool QuestionCertificat() {
    return Chercher([](const TElementEcran& E) {
      return E.Fiche != "TFormePrincipaleAdminServeur" && E.Fiche != "bulle" &&
             E.Texte.find("Empreinte SHA-256") != std::string::npos;
    }).has_value();
  }
  // The labels' window's description field, as it shows now.
  std::optional<TElementEcran> Description() { return Controle(KFiche, "EditDescription"); }
  // The console's attempts at the link, as the TCP connections its machine
  // began.
  long long Connexions() const { return FReseau.ConnexionsTcpCommencees(TCote::Console); }
  // The console links the controller took, as its standard error tells
  // them (one line per channel, once it has spoken).
  size_t Arrivees() const {
    const std::string texte = FControleur.Texte(), ligne = "Administration à distance : une console de ";
    size_t n = 0;
    for (size_t p = texte.find(ligne); p != std::string::npos; p = texte.find(ligne, p + 1)) ++n;
    return n;
  }
  // Within ADelaiMs, ATant no longer holds or the console has begun two
  // attempts at the link past ADepuis connections: the first of them was
  // made and ended, what its failure brings shown, before the second began
  // (an attempt still going is left to end).  True once both are made
  // while ATant still holds: a fault that shows late, the machine slow, is
  // still seen.
  bool TientSurDeuxTentatives(long long ADepuis, const std::function<bool()>& ATant, int ADelaiMs = 30000) {
    long long compte = ADepuis;
    TEcranXEssai::Attendre([&] {
      compte = Connexions();
      return compte >= ADepuis + 2 || !ATant();
    }, ADelaiMs);
    // Looked at once more after the count: what the last attempt's
    // failure showed is then on the screen.
    const bool tient = ATant();
    EXPECT_GE(compte, ADepuis + 2) << "the console made no two attempts at the link in " << ADelaiMs << " ms";
    return tient && compte >= ADepuis + 2;
  }
  static long long MillisecondesDepuis(std::chrono::steady_clock::time_point ADebut) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ADebut).count();
  }
};

// Logged in over TLS, the administrator types the controller's new
// description in its labels' window when the link goes (the veth pair
// taken down: no reset reaches either side).  Within half a minute the bar
// says the controller is unreachable, the window and what was typed stay
// (validated meanwhile, a box says why nothing went, and the window comes
// back as typed); the link back, the console makes it again by itself;
// validated, the new link asks for a login first, and the description is
// then the controller's, in its settings on its own machine.  Cut a second
// time, the console idle: the loss told within a minute, as the network's
// (the banner says the controller cannot be reached, not that it is off, and
// the page says the network is unreachable), no certificate asked about, and
// the link made again by itself once the network is back.  Cut a third time
// just as the labels are validated: the call waits on the dead link, the
// loss is told within a minute, and what was typed comes back in its
// window.
TEST_F(TourneeReseauCoupure, LeLienPerduPuisRetrouveSansRienPerdreDeLaSaisie) {
  const std::string parametres = ValeurLigne(FControleur.Texte(), "Paramètres : ");
  ASSERT_FALSE(parametres.empty()) << FControleur.Texte();
  ASSERT_NO_FATAL_FAILURE(ConnecterADistance());
  ASSERT_TRUE(AttendreEtatDansLaBarre("En service", 30000)) << Console().Ecran();
  const size_t arriveesParLien = Arrivees();
  ASSERT_GT(arriveesParLien, 0u) << FControleur.Texte();

  // The labels' window from the entry's menu in the bar.
  std::optional<TElementEcran> champ = OuvrirLibelles();
  ASSERT_TRUE(champ) << Console().Ecran() << Etat();
  ASSERT_TRUE(Cliquer(*champ));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditDescription" && E.Focus; }, 10000))
      << Console().Ecran();
  const std::string debut = "Salle des serveurs", description = debut + ", bâtiment B";
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  ASSERT_TRUE(Ecran().Taper(debut));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (champ = Description()) && champ->Texte == debut; }, 10000))
      << Console().Ecran();
  // Its fields named as in the other windows, and where the description
  // shows said under it.
  for (const char* libelle : {"Nom :", "Description :"})
    EXPECT_TRUE(Chercher([&](const TElementEcran& E) { return E.Fiche == KFiche && E.Texte == libelle; }))
        << libelle << "\n" << Console().Ecran();
  EXPECT_TRUE(Chercher([](const TElementEcran& E) {
    return E.Fiche == KFiche && E.Texte.find("bulle d'aide du contrôleur") != std::string::npos;
  })) << Console().Ecran();
  Etape("description-en-cours");

  // The link lost: the typing goes on as before (the console's calls wait
  // on a dead link without holding its window), the loss is said within
  // half a minute, the window and its text kept.
  ASSERT_EQ(FReseau.Couper(), "");
  const auto coupure = std::chrono::steady_clock::now();
  ASSERT_TRUE(Ecran().Taper(description.substr(debut.size())));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (champ = Description()) && champ->Texte == description; }, 5000))
      << Console().Ecran();
  ASSERT_TRUE(AttendreEtatDansLaBarre("Injoignable", 60000)) << Console().Ecran() << Console().Sortie();
  const long long delaiPerte = MillisecondesDepuis(coupure);
  const long long connexionsPerte = Connexions();
  ASSERT_GE(connexionsPerte, 0);
  std::printf("[ tournée  ] lien perdu vu après %lld ms\n", delaiPerte);
  EXPECT_LT(delaiPerte, 45000);
  Etape("controleur-inaccessible");
  champ = Description();
  ASSERT_TRUE(champ) << "the labels' window stays open\n" << Console().Ecran();
  EXPECT_EQ(champ->Texte, description);
  // It stays so while the link is away, across the console's attempts at
  // it; validated then, a box says why nothing was sent, and the window
  // comes back as it was typed.
  ASSERT_TRUE(TientSurDeuxTentatives(connexionsPerte, [&] { return Description().has_value(); }))
      << "the labels' window closed while the link was away\n" << Console().Ecran();
  std::optional<TElementEcran> valider = Attendre([](const TElementEcran& E) {
    return E.Fiche == KFiche && E.Nom == "BtnValider" && E.Actif;
  }, 10000);
  ASSERT_TRUE(valider) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*valider));
  // The box says what was not saved, why (the network, and what to
  // check), and that the labels are kept: the same box as for a call cut
  // on its way.
  const std::optional<TElementEcran> sansLien = Attendre([](const TElementEcran& E) {
    return E.Fiche != "TFormePrincipaleAdminServeur" && E.Fiche != KFiche &&
           E.Texte.find("Le contrôleur est injoignable.") != std::string::npos;
  }, 10000);
  ASSERT_TRUE(sansLien) << Console().Ecran();
  EXPECT_NE(sansLien->Texte.find("Les libellés n'ont pas été enregistrés sur le serveur."), std::string::npos)
      << sansLien->Texte;
  EXPECT_NE(sansLien->Texte.find("Les libellés vous sont proposés de nouveau"), std::string::npos) << sansLien->Texte;
  EXPECT_NE(sansLien->Texte.find("Réseau injoignable"), std::string::npos) << sansLien->Texte;
  EXPECT_TRUE(SansCodeSysteme(sansLien->Texte)) << sansLien->Texte;
  EXPECT_NE(sansLien->Texte.find("Vérifiez"), std::string::npos) << sansLien->Texte;
  EXPECT_EQ(TitreFiche(sansLien->Fiche).rfind("Erreur - ", 0), 0u) << "a failure is an error\n" << Console().Ecran();
  Etape("validation-sans-lien");
  EXPECT_FALSE(QuestionCertificat()) << "a certificate asked about without a network\n" << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (champ = Description()) && champ->Texte == description; }, 10000))
      << Console().Ecran();

  // The link back: made again by the console itself, a new login asked.
  const size_t arriveesAvantRetour = Arrivees();
  ASSERT_EQ(FReseau.Retablir(), "");
  const auto retour = std::chrono::steady_clock::now();
  // Locked, the bar says so as the banner does.
  ASSERT_TRUE(AttendreEtatDansLaBarre("Verrouillé", 30000)) << Console().Ecran() << Console().Sortie();
  std::printf("[ tournée  ] lien refait après %lld ms\n", MillisecondesDepuis(retour));
  ASSERT_TRUE(AttendreEtat("\" verrouillée", true, 10000)) << Etat();
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte == "Console verrouillée"; }, 10000))
      << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Classe == "TQLLabel" && E.Texte == "En service"; }))
      << "one state, one name\n" << Console().Ecran();
  // Why it is locked, above the padlock.
  const auto pourquoi = [](const TElementEcran& E) {
    return E.Nom == "LabelVerrouillage" && E.L > 0 &&
           E.Texte.rfind("Le lien avec le contrôleur est établi : identifiez-vous pour reprendre", 0) == 0;
  };
  EXPECT_TRUE(Attendre(pourquoi, 10000)) << Console().Ecran();
  champ = Description();
  ASSERT_TRUE(champ) << Console().Ecran();
  EXPECT_EQ(champ->Texte, description);
  Etape("lien-refait");

  valider = Attendre([](const TElementEcran& E) { return E.Fiche == KFiche && E.Nom == "BtnValider" && E.Actif; },
                     10000);
  ASSERT_TRUE(valider) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*valider));
  // Validated while locked: the labels wait for the login it asks.
  ASSERT_TRUE(AttendreControle(KBoiteConnexion, "PUserName", 30000)) << Console().Ecran();
  Etape("validation-demande-la-connexion");
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  // The controller still held the cut link as the console's: it takes the
  // console's first link back all the same, none refused and made again.
  EXPECT_EQ(Arrivees() - arriveesAvantRetour, arriveesParLien) << FControleur.Texte();
  // Back to the page it showed, the controller in service.
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte == "Contrôleur en service"; }, 15000))
      << Console().Ecran();
  EXPECT_TRUE(AttendreEtatDansLaBarre("En service", 10000)) << Console().Ecran();
  EXPECT_FALSE(Chercher(pourquoi)) << "said once logged in again\n" << Console().Ecran();
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return Pairs::Lire(parametres).find("<DESCRIPTIF>" + description + "</DESCRIPTIF>") != std::string::npos;
  }, 30000)) << Pairs::Lire(parametres);
  // The description shows in the hint of the controller's entry in the bar.
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    const std::optional<TElementEcran> tuile =
        Chercher([](const TElementEcran& E) { return E.Texte == "Lycee distant"; });
    if (!tuile || !Ecran().Deplacer(tuile->X + tuile->L + 300, tuile->CentreY()) ||
        !Ecran().Deplacer(tuile->CentreX(), tuile->CentreY()))
      return false;
    const std::optional<TElementEcran> bulle =
        Attendre([](const TElementEcran& E) { return E.Fiche == "bulle"; }, 5000);
    return bulle && bulle->Texte.find(description) != std::string::npos;
  }, 30000)) << Console().Ecran();
  Etape("description-enregistree");

  // Cut again, the console idle: told as soon, as the network's loss (not
  // a controller off), and tried again until the link is back.
  ASSERT_EQ(FReseau.Couper(), "");
  const auto seconde = std::chrono::steady_clock::now();
  ASSERT_TRUE(AttendreEtatDansLaBarre("Injoignable", 60000)) << Console().Ecran() << Console().Sortie();
  const long long delaiSeconde = MillisecondesDepuis(seconde);
  const long long connexionsSeconde = Connexions();
  ASSERT_GE(connexionsSeconde, 0);
  std::printf("[ tournée  ] second lien perdu vu après %lld ms\n", delaiSeconde);
  EXPECT_LT(delaiSeconde, 60000);
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte == "Contrôleur injoignable"; }, 10000))
      << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Texte == "Contrôleur éteint"; })) << Console().Ecran();
  // The page names the state as the banner and the bar do, then says what
  // failed, then what to check.
  const std::optional<TElementEcran> page = Attendre([](const TElementEcran& E) {
    return E.Classe == "TQLHTMLViewer" && E.Texte.find("Réseau injoignable") != std::string::npos;
  }, 20000);
  ASSERT_TRUE(page) << Console().Ecran();
  EXPECT_TRUE(SansCodeSysteme(page->Texte)) << page->Texte;
  const std::string nom = "Contrôleur injoignable";
  EXPECT_EQ(page->Texte.compare(page->Texte.find_first_not_of(' '), nom.size(), nom), 0) << page->Texte;
  EXPECT_LT(page->Texte.find("Réseau injoignable"), page->Texte.find("Veuillez vérifier")) << page->Texte;
  EXPECT_TRUE(AttendreEtatDansLaBarre("Injoignable", 1000)) << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) {
    return E.Texte.find("inaccessible") != std::string::npos || E.Texte.find("Inaccessible") != std::string::npos;
  })) << "one name for the state\n" << Console().Ecran();
  Etape("second-lien-perdu");
  // No question of any certificate while the network is away, whatever
  // the console's attempts at it.
  EXPECT_TRUE(TientSurDeuxTentatives(connexionsSeconde, [&] { return !QuestionCertificat(); }))
      << "a certificate asked about without a network\n" << Console().Ecran();
  const size_t arriveesAvantSecondRetour = Arrivees();
  ASSERT_EQ(FReseau.Retablir(), "");
  const auto secondRetour = std::chrono::steady_clock::now();
  ASSERT_TRUE(AttendreEtatDansLaBarre("Verrouillé", 30000)) << Console().Ecran() << Console().Sortie();
  std::printf("[ tournée  ] second lien refait après %lld ms\n", MillisecondesDepuis(secondRetour));
  Etape("second-lien-refait");

  // A third cut with a call on its way: the labels validated at once after
  // it.  The call waits on the dead link, the loss is told within the
  // bound, a box says nothing went, and the window comes back as typed.
  const std::optional<TElementEcran> verrou = AttendreControle("TFormePrincipaleAdminServeur", "BtnVerrou", 10000);
  ASSERT_TRUE(verrou) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*verrou));
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  EXPECT_EQ(Arrivees() - arriveesAvantSecondRetour, arriveesParLien) << FControleur.Texte();
  champ = OuvrirLibelles();
  ASSERT_TRUE(champ) << Console().Ecran() << Etat();
  ASSERT_TRUE(Cliquer(*champ));
  const std::string troisieme = "Salle 3, baie 2";
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  ASSERT_TRUE(Ecran().Taper(troisieme));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (champ = Description()) && champ->Texte == troisieme; }, 10000))
      << Console().Ecran();
  valider = Attendre([](const TElementEcran& E) { return E.Fiche == KFiche && E.Nom == "BtnValider" && E.Actif; },
                     10000);
  ASSERT_TRUE(valider) << Console().Ecran();
  ASSERT_EQ(FReseau.Couper(), "");
  const auto troisiemeCoupure = std::chrono::steady_clock::now();
  ASSERT_TRUE(Cliquer(*valider));
  ASSERT_TRUE(AttendreEtatDansLaBarre("Injoignable", 60000)) << Console().Ecran() << Console().Sortie();
  const long long delaiOccupe = MillisecondesDepuis(troisiemeCoupure);
  std::printf("[ tournée  ] lien perdu pendant un appel vu après %lld ms\n", delaiOccupe);
  EXPECT_LT(delaiOccupe, 60000);
  const std::optional<TElementEcran> boite = Attendre([](const TElementEcran& E) {
    return E.Fiche != "TFormePrincipaleAdminServeur" && E.Fiche != KFiche &&
           E.Texte.find("Les libellés n'ont pas été enregistrés sur le serveur") != std::string::npos;
  }, 30000);
  ASSERT_TRUE(boite) << Console().Ecran();
  EXPECT_NE(boite->Texte.find("Réseau injoignable"), std::string::npos) << boite->Texte;
  EXPECT_EQ(TitreFiche(boite->Fiche).rfind("Erreur - ", 0), 0u) << "a failure is an error\n" << Console().Ecran();
  EXPECT_TRUE(SansCodeSysteme(boite->Texte)) << boite->Texte;
  Etape("appel-sans-lien");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (champ = Description()) && champ->Texte == troisieme; }, 10000))
      << "what was typed comes back\n" << Console().Ecran();
  ASSERT_EQ(FReseau.Retablir(), "");
  ASSERT_TRUE(AttendreEtatDansLaBarre("Verrouillé", 30000)) << Console().Ecran() << Console().Sortie();
  Etape("troisieme-lien-refait");
}

} // namespace QuorlinTest::TourneeReseauCoupureTest
