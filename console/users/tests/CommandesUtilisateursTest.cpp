// The deletion the user list runs on its selection, over the copy of the
// running controller's base (the console logged in as its first super
// administrator): what is refused and how it is told, and only the
// deletable users deleted by the controller.
#include "console/users/affichage/MenuListeUtilisateurs.h"
#include "console/users/tests/CommandesUtilisateursEssai.h"

#include "ui/controls/QLPopupMenu.h"

#include <gtest/gtest.h>

namespace QuorlinTest::CommandesUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest::CommandesUtilisateursEssai;

using CommandesUtilisateurs = TEssaiCommandesUtilisateurs;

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
