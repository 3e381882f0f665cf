// The remote controllers' page against the real controller: a line typed on
// the creation row for the controller gives a session that reaches it
// once its certificate is accepted, a forbidden port
// is refused on the page and stores nothing, and the server's labels are
// edited in the console's form and kept by the controller.
#include "console/core/ListeServeursADistanceAS.h"

#include "common/foundation/DossierSpecial.h"
#include "console/core/ContenuServeursADistance.h"
#include "console/core/DialoguesServeurAdministreConsole.h"
#include "console/core/FicheSaisieLibellesServeurAdministre.h"
#include "console/core/GestionServeursAdministres.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "console/core/tests/ServeursADistanceEssai.h"
#include "console/core/tests/SessionsEssai.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "tests/support/PersistanceMemoire.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/listframework/QLListeSelec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace QuorlinTest::ListeServeursADistanceControleurTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using QuorlinTest::SessionsEssai::TEnvironnementEssai;
using QuorlinTest::SessionsEssai::TInstanciateurEssai;
using R = TRepondeurBoites;

std::string LireFichier(const fs::path& AFichier) {
  std::ifstream f(AFichier);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class ListeServeursADistanceControleur : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    // The labels in the console's own form, the logins as scripted.
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesServeurAdministre::IID);
    FDialogues = TRef<IDialoguesServeurAdministre>(Nouveau<TDialoguesServeurAdministreConsole>(
        static_cast<IDialoguesServeurAdministre*>(FConsole->Dialogues.Get())));
    TSingletonDictionnaireExtensions::AjouterExtension(IDialoguesServeurAdministre::IID, FDialogues.Get());
    FPersistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
    FListe = TRef<TListeServeursAdministresADistance>(Nouveau<TListeServeursAdministresADistance>(
        FPersistance.Get(), FConsole->Traitements.Get(), std::vector<uint16_t>{21200, 21201}));
    FListe->SetActif(true);
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 800, 500);
    FForme->Show();
  }
  void TearDown() override {
    if (FForme) FForme->Free();
    delete FEntite;
    if (FGestion) FGestion->Terminer();
    FGestion = nullptr;
    FListe = nullptr;
    FDialogues = nullptr;
    TEssaiConsole::TearDown();
  }
  // The controller with its first super administrator, then remote
  // administration on 127.0.0.1 for that address alone.  Returns the
  // administration port.
  uint16_t PreparerControleur() {
    EXPECT_TRUE(FControleur.Demarrer());
    EXPECT_TRUE(CreerPremierSuperAdministrateur(*FConsole, FControleur)) << FControleur.Sortie();
    EXPECT_TRUE(FControleur.Arreter());
    const uint16_t port = static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre());
    FControleur.EcrireParametres(port, {"127.0.0.1/32"}, "nogroup", "127.0.0.1");
    EXPECT_TRUE(FControleur.Demarrer());
    return port;
  }
  // The console's manager over the stored list, and the list's page.
  TFrameASListeServeursADistance* Console() {
    FEnvironnement.Definir("XDG_RUNTIME_DIR", FControleur.Banc.Execution().string());
    FEnvironnement.DefinirDonnees(FControleur.Banc.Etat().string());
    TRef<IInformationApplication> console = InformationConsole();
    FInstanciateur = TRef<TInstanciateurEssai>(
        Nouveau<TInstanciateurEssai>(console.Get(), FConsole->Traitements.Get(), FConsole->Attente.Get()));
    FInstanciateur->Verrouillage = static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get());
    TRef<IDossierSpecial> dossier(Nouveau<TDossierSpecial>(console.Get(), nullptr, nullptr));
    FGestion = TRef<TGestionServeursAdministres>(Nouveau<TGestionServeursAdministres>(
        FInstanciateur.Get(),
        TGestionAdministrationADistance::NomDossierDeclarationConsoles(console.Get(), u"ADMINRODURUZIVA",
                                                                      console->GetVersion()),
        1, u"", u"", u"", u"", TypeInfosAdministrationADistance(), FListe.Get(), FConsole->Traitements.Get(),
        console.Get(), FConsole->Attente.Get(), dossier.Get(),
        TUtilitaireInfoProtection::ConstruireInfoStd(console.Get()).Get()));
    FGestion->DefinirEntiteInstanciateurServeurs(nullptr);
    FEntite = Nouveau<TEntiteAdministrableListeServeursADistance>(
        nullptr, FConsole->Traitements.Get(), NomEntiteListeServeursADistance, OngletListeControleurs, u"", u"",
        FListe.Get(), PortParDefautControleurs, TitreListeControleurs, CreationListeControleurs);
    auto* onglet = dynamic_cast<TOngletAS*>(FEntite->CollectionAffichage()->GetItemFromIndex(0));
    auto* page = dynamic_cast<TFrameASListeServeursADistance*>(onglet->Instanciateur->CreerFrame(FForme));
    page->SetParent(FForme);
    Application->ProcessMessages();
    return page;
  }
  void Taper(TFrameASListeServeursADistance* APage, const std::vector<String>& ATextes) {
    TaperLigneNouvelle(APage->Liste(), ATextes);
    APage->Liste()->Actualiser(true);
  }

  TControleurEssai FControleur;
  TEnvironnementEssai FEnvironnement;
  TRef<IDialoguesServeurAdministre> FDialogues;
  TRef<TPersistanceMemoire> FPersistance;
  TRef<TListeServeursAdministresADistance> FListe;
  TRef<TInstanciateurEssai> FInstanciateur;
  TRef<TGestionServeursAdministres> FGestion;
  TEntiteAdministrableListeServeursADistance* FEntite = nullptr;
  TForm* FForme = nullptr;
};

// The form of the class shown modally, nil when none.
template <class T> T* FicheOuverte() {
  for (TCustomForm* f : Screen->OrdreEmpilement())
    if (auto* m = dynamic_cast<T*>(f); m && m->Visible()) return m;
  return nullptr;
}

TEST_F(ListeServeursADistanceControleur, LigneCreeeJoignantLeControleurEtLibellesGardes) {
  const uint16_t port = PreparerControleur();
  TFrameASListeServeursADistance* page = Console();

  // The forbidden port: refused on the page, nothing stored.
  {
    std::vector<String> erreurs;
    R repondeur({Noter(R::Clic(QLBOK), erreurs)});
    Taper(page, {u"Interdit", u"127.0.0.1", u"21200"});
    EXPECT_EQ(erreurs, std::vector<String>{u"Le port 21200 n'est pas autorisé dans ce contexte"});
  }
  EXPECT_TRUE(FListe->GetServeurs().empty());
  EXPECT_TRUE(FGestion->GetServeurs().empty());

  // The controller's line: one entry, and the manager's session reaches
  // the controller once its certificate is accepted.
  std::vector<String> questions;
  TGestionServeurAdministreSignale* s = nullptr;
  {
    R repondeur({Noter(R::Clic(QLBYes), questions)});
    Taper(page, {u"Rectorat", u"127.0.0.1", IntToStr(port)});
    ASSERT_EQ(FListe->GetServeurs().size(), 1u);
    const TypeServeurAdministreADistance entree = FListe->GetServeurs()[0];
    EXPECT_EQ(entree.Nom, u"Rectorat");
    EXPECT_EQ(entree.AdresseServeur, u"127.0.0.1");
    EXPECT_EQ(entree.PortServeur, port);
    EXPECT_NE(FPersistance->Texte().find(u"<SERVEUR>"), String::npos) << U8(FPersistance->Texte());
    ASSERT_TRUE(FConsole->Attendre([&] { return FGestion->GetServeur(entree.Identifiant) != nullptr; }));
    s = FGestion->GetServeur(entree.Identifiant);
    ASSERT_TRUE(FConsole->Attendre([&] { return s->GetEtat() >= ESA_Arrete; }, 20000))
        << U8(s->DerniereErreur()) << FControleur.Sortie();
  }
  ASSERT_EQ(questions.size(), 1u) << "the certificate's question";
  EXPECT_TRUE(s->EstConnecte());
  EXPECT_FALSE(s->EstLocal());
  // The remote console's one title, the controller's address after it.
  EXPECT_EQ(s->GetTitre(), TitreConsoleADistance(InformationConsole().Get()) + u" / 127.0.0.1") << U8(s->GetTitre());
  EXPECT_EQ(page->Contenu()->GetTexteCellule(page->Liste(), 1, 0), u"Rectorat");

  // The labels: the login first, then the console's form, kept by the
  // controller.
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  bool ouverte = false, resteeOuverte = false;
  // Filled at the first idle pass it is shown in: the login's exchanges run
  // the loop before it.
  auto precedent = Application->OnIdle;
  Application->OnIdle = [&](TObjet* S, bool& Done) {
    if (precedent) precedent(S, Done);
    auto* fiche = FicheOuverte<TFicheSaisieLibellesServeurAdministre>();
    if (!fiche || ouverte) return;
    ouverte = true;
    EXPECT_EQ(fiche->EditNom()->Text(), u"Rectorat");
    fiche->EditNom()->SetText(u"Rectorat, salle 12");
    fiche->EditDescription()->SetText(u"Baie 3");
    fiche->BtnValider()->Click();
    resteeOuverte = fiche->ModalResult() == mrNone;
    if (resteeOuverte) fiche->SetModalResult(mrCancel);
  };
  {
    R repondeur;
    s->SaisirLibelles();
    EXPECT_TRUE(repondeur.Textes().empty()) << U8(repondeur.Textes().front());
  }
  Application->OnIdle = precedent;
  EXPECT_TRUE(ouverte);
  EXPECT_FALSE(resteeOuverte);
  EXPECT_TRUE(FConsole->Attendre([&] { return s->Nom() == u"Rectorat, salle 12" && s->Descriptif() == u"Baie 3"; }))
      << U8(s->Nom());
  ASSERT_TRUE(FControleur.Arreter());
  const std::string reglages = LireFichier(FControleur.Travail() / "RoduruzivaVN.xcfg");
  EXPECT_NE(reglages.find("<NOM>Rectorat, salle 12</NOM>"), std::string::npos) << reglages;
}

} // namespace QuorlinTest::ListeServeursADistanceControleurTest
