// The deletion the user list runs on its selection, over the copy of the
// running controller's base (the console logged in as its first super
// administrator): what is refused and how it is told, and only the
// deletable users deleted by the controller.
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"
#include "console/users/affichage/MenuListeUtilisateurs.h"
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/tests/CopieControleurReelEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"

#include "console/core/SaisirTexteSkin.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::CommandesUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace TableAffUtilisateursEssai;

// The connected user's status as the test sets it.
class TContenuEssai : public TContenuAffUtilisateur {
public:
  using TContenuAffUtilisateur::TContenuAffUtilisateur;
  bool ConnecteEstSuperAdministrateur() override { return SuperAdministrateur; }
  uint32_t NumeroUtilisateurConnecte() override { return Connecte; }
  bool SuperAdministrateur = true;
  uint32_t Connecte = 0;
};

class CommandesUtilisateurs : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    ASSERT_TRUE(FControleur.Demarrer());
    FCopie.emplace(*FConsole, FControleur);
    ASSERT_EQ(FCopie->Connecter(), "");
    ASSERT_EQ(FCopie->Ouvrir(FCopie->ClientCles().Get()), "");
    FGestion = TRef<TGestionCopieEssai>(Nouveau<TGestionCopieEssai>(FCopie->CopieXi));
    Alice = Utilisateur(u"alice");
    Bob = Utilisateur(u"bob");
    auto* table = new TTableAffUtilisateur(FGestion.Get(), Params.Get(), 1);
    Contenu = std::make_unique<TContenuEssai>(table, FGestion.Get(), nullptr, 0, nullptr, nullptr);
    Contenu->Table()->Reconstruire(false, 0, 0);
    // The supervisor as the copy knows it (its initial-article manager names
    // it; this controller's base was made without one).
    Superviseur = Utilisateur(u"superviseur");
    Base()->Utilisateur()->DefinirUtilisateurInitial(Superviseur);
    // The first super administrator the console logged in as.
    Connecte = Base()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
    Contenu->Connecte = Connecte;
    // The boxes noted above the console's own.
    FConsole->Pile->Empiler(Messages.Get());
  }
  void TearDown() override {
    if (FConsole) FConsole->Pile->Depiler();
    Contenu.reset();
    FGestion = nullptr;
    FCopie.reset();
    TEssaiConsole::TearDown();
  }
  TBaseXiUTI* Base() { return FCopie->CopieXi; }
  uint32_t Utilisateur(const String& ALogin) {
    uint32_t n = 0;
    try {
      FCopie->Service<IServiceUtilisateur>()->Creer(u"", ALogin, u"", TypeLoginOffusque::Create(ALogin),
                                                   {TypeFonctionUtilisateur::FU_UtilisateurBase}, n);
    } catch (const Exception& E) {
      ADD_FAILURE() << U8(E.Message()) << FControleur.Sortie();
    }
    return n;
  }
  bool Existe(uint32_t AUtilisateur) {
    TypeUtilisateur u;
    return Base()->Utilisateur()->Lire(AUtilisateur, u);
  }
  bool Supprimer(const std::vector<uint32_t>& AUtilisateurs) {
    return Contenu->SupprimerUtilisateurs(AUtilisateurs, int32_t(AUtilisateurs.size()));
  }
  std::vector<TMessagesVus::TVu>& Vus() { return Messages->Vus; }

  TControleurEssai FControleur;
  std::optional<CopieControleurReelEssai::TCopieControleurReel> FCopie;
  TRef<TGestionCopieEssai> FGestion;
  TRef<TMessagesVus> Messages{Nouveau<TMessagesVus>()};
  TRef<TParamsAffEssai> Params{Nouveau<TParamsAffEssai>()};
  std::unique_ptr<TContenuEssai> Contenu;
  uint32_t Alice = 0, Bob = 0, Superviseur = 0, Connecte = 0;
};

TEST_F(CommandesUtilisateurs, LeSuperviseurSeulNEstPasSupprime) {
  ASSERT_NE(Superviseur, 0u) << "the controller's base has its supervisor";
  EXPECT_FALSE(Supprimer({Superviseur}));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Il est impossible de supprimer l'utilisateur Superviseur !");
  EXPECT_EQ(Vus()[0].Titre, u"Suppression impossible !");
  EXPECT_TRUE(Existe(Superviseur));
}

TEST_F(CommandesUtilisateurs, SuppressionPartielleDuSuperviseurEtDUnUtilisateur) {
  ASSERT_NE(Superviseur, 0u);
  Messages->Reponses.push_back(KReponseOui);
  EXPECT_TRUE(Supprimer({Superviseur, Alice}));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Voulez-vous vraiment supprimer la sélection ?\r\n"
                            u"Certains utilisateurs ne peuvent pas être supprimés :\r\n"
                            u" - l'utilisateur Superviseur\r\n");
  EXPECT_EQ(Vus()[0].Titre, u"Suppression partielle !");
  EXPECT_FALSE(Existe(Alice)) << "deleted by the controller, the copy told" << FControleur.Sortie();
  EXPECT_TRUE(Existe(Bob));
  EXPECT_TRUE(Existe(Superviseur));
  EXPECT_TRUE(Contenu->Table()->LignesUtilisateur(Alice).empty()) << "its row gone";
  EXPECT_FALSE(Contenu->Table()->LignesUtilisateur(Bob).empty());
}

TEST_F(CommandesUtilisateurs, LesRefusDUnAdministrateurDeBase) {
  ASSERT_NE(Superviseur, 0u);
  ASSERT_NE(Connecte, 0u);
  Contenu->SuperAdministrateur = false;
  EXPECT_FALSE(Supprimer({Superviseur, Connecte}));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"Ces utilisateurs sélectionnés ne peuvent pas être supprimés :\r\n"
                            u" - l'utilisateur Superviseur\r\n - l'utilisateur connecté\r\n");
  EXPECT_EQ(Vus()[0].Titre, u"Suppression impossible !");
  // Answered no: nothing deleted.
  Messages->Reponses.push_back(KReponseOk);
  EXPECT_FALSE(Supprimer({Alice}));
  EXPECT_EQ(Vus().back().Texte, u"Voulez-vous vraiment supprimer la sélection ?");
  EXPECT_TRUE(Existe(Alice));
}

// The text input answered once it shows: AReponse typed and validated (a
// box left open is cancelled).
void RepondreSaisieTexte(const String& AReponse, String& AProposition) {
  TBoucle::DuThread().Poster([AReponse, &AProposition] {
    for (TCustomForm* f : Screen->OrdreEmpilement())
      if (auto* fiche = dynamic_cast<TFicheTexteSkin*>(f); fiche && fiche->Visible()) {
        AProposition = fiche->EditTexte()->Text();
        fiche->EditTexte()->SetText(AReponse);
        fiche->BtnValider()->Click();
        if (fiche->ModalResult() == mrNone) fiche->SetModalResult(mrCancel);
        return;
      }
    ADD_FAILURE() << "no text input shown";
  });
}

TEST_F(CommandesUtilisateurs, UnIndicatifPortableVidePrendCeluiDuPays) {
  TRef<IServiceUtilisateur> service = FCopie->Service<IServiceUtilisateur>();
  service->ModifierNumeroTelephonePortable(Alice, u"0612345678");
  Contenu->Table()->Reconstruire(false, 0, 0);
  Contenu->SuperAdministrateur = false;
  std::vector<uint32_t> articles;
  for (uint32_t u : {Superviseur, Alice, Bob})
    for (uint32_t a : Contenu->Table()->LignesUtilisateur(u)) articles.push_back(a);
  ASSERT_EQ(articles.size(), 3u);
  String proposition = u"?";
  RepondreSaisieTexte(u"", proposition);
  Contenu->ModifierIndicatifTelPortable(articles);
  EXPECT_EQ(proposition, u"") << "the last row's code";
  TRef<IFournisseurChiffreurs> chiffreurs = Base()->GetFournisseurChiffreurs();
  const auto indicatif = [&](uint32_t AUtilisateur) {
    return Base()->Utilisateur()->Get(AUtilisateur).TelephonePortable.GetIndicatif(chiffreurs.Get());
  };
  EXPECT_EQ(indicatif(Alice), u"33") << "stored by the controller";
  EXPECT_EQ(indicatif(Bob), u"") << "no number, no code";
  std::vector<String> textes;
  for (const auto& v : Vus()) textes.push_back(v.Texte);
  EXPECT_EQ(textes, (std::vector<String>{u"1 indicatifs absents ou incohérents ont été remplacés",
                                         u"1/3 utilisateurs n'ont pas pu être modifiés"}));
}

TEST_F(CommandesUtilisateurs, UnCodePINPourDeuxUtilisateursNEstPasGenere) {
  std::vector<uint32_t> articles;
  for (uint32_t u : {Alice, Bob})
    for (uint32_t a : Contenu->Table()->LignesUtilisateur(u)) articles.push_back(a);
  const TypeUtilisateur alice = Base()->Utilisateur()->Get(Alice), bob = Base()->Utilisateur()->Get(Bob);
  EXPECT_FALSE(Contenu->GenererNouveauPIN(articles, 2));
  ASSERT_EQ(Vus().size(), 1u);
  EXPECT_EQ(Vus()[0].Texte, u"La génération d'un nouveau code PIN n'est pas disponible en multisélection.");
  // No PIN set: the second-factor records as they were.
  EXPECT_EQ(Base()->Utilisateur()->Get(Alice).GestionDoubleAuthentification.DateModif_,
            alice.GestionDoubleAuthentification.DateModif_);
  EXPECT_EQ(Base()->Utilisateur()->Get(Bob).GestionDoubleAuthentification.DateModif_,
            bob.GestionDoubleAuthentification.DateModif_);
  EXPECT_EQ(Base()->Utilisateur()->Get(Alice).GestionDoubleAuthentification.Mode,
            alice.GestionDoubleAuthentification.Mode);
}

// The list's context menu runs the content's deletion: the controller
// deletes the user, and the list, refreshed, no longer shows it.
TEST_F(CommandesUtilisateurs, SupprimerLaSelectionDuMenuSupprimeParLeControleur) {
  TForm* forme = nullptr;
  TListeSelec* liste = ListeSurContenu(Contenu.get(), forme);
  const int32_t avant = liste->NombreElements();
  const std::vector<uint32_t> lignes = Contenu->Table()->LignesUtilisateur(Alice);
  ASSERT_EQ(lignes.size(), 1u);
  const std::vector<int32_t> selection{Contenu->Table()->GetRangDArticle(lignes[0])};
  liste->SetSelection(selection, {});
  auto* menu = Nouveau<TMenuListeUtilisateurs>(forme, Contenu.get(), nullptr, nullptr);
  auto* popup = Nouveau<TQLPopupMenu>(forme);
  menu->SurMenuPopupListe(popup, liste, selection);
  TMenuItem* supprimer = popup->Items()->Find(u"Supprimer la sélection");
  ASSERT_NE(supprimer, nullptr);
  Messages->Reponses.push_back(KReponseOui);
  supprimer->Click();
  EXPECT_FALSE(Existe(Alice)) << FControleur.Sortie();
  EXPECT_TRUE(Existe(Bob));
  EXPECT_EQ(liste->NombreElements(), avant - 1);
  forme->Free();
}

TEST(CommandesUtilisateursRefus, LeMessageDesRefus) {
  TMessagesInstalles messages;
  TContenuAffUtilisateur::SignalerRefus(0, 5);
  EXPECT_TRUE(messages.Messages->Vus.empty());
  TContenuAffUtilisateur::SignalerRefus(2, 5);
  ASSERT_EQ(messages.Messages->Vus.size(), 1u);
  EXPECT_EQ(messages.Messages->Vus[0].Texte, u"2/5 utilisateurs n'ont pas pu être modifiés");
}

} // namespace QuorlinTest::CommandesUtilisateursTest
