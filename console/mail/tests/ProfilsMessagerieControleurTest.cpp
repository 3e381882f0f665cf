// The profiles window on the real controller's profiles service, every call
// the window makes recorded on its way: nothing before "Valider", one call
// per change after it, a duplicate name refused in the window, and the
// failures of the controller counted and told together.
#include "console/mail/tests/ControleurMailEssai.h"
#include "console/mail/FicheConfigurationSmtp.h"
#include "console/mail/FicheGestionProfilsMessagerie.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"

#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ProfilsMessagerieControleurTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::ControleurMailEssai;

// The controller's service seen through a recorder: each call noted, then
// passed on.  ARefuser: deletions refused here as the controller would
// refuse one (the controller's own store never refuses a deletion).
class TServiceEnregistre : public TImplemente<TObjetInterfacable, IServiceProfilsMessagerie> {
  QL_CLASSE(TServiceEnregistre, TObjetInterfacable)
public:
  explicit TServiceEnregistre(IServiceProfilsMessagerie* AService) : FService(AService) {}
  TArrayProfilMessagerie RecupererListe() override {
    Appels.push_back(u"RecupererListe");
    return FService->RecupererListe();
  }
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override {
    Appels.push_back(u"AjouterProfil " + AProfil.Nom);
    FService->AjouterProfil(AProfil);
  }
  void ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) override {
    Appels.push_back(u"ModifierProfil " + AProfil.Nom);
    FService->ModifierProfil(AIdentifiant, AProfil);
  }
  void SupprimerProfil(const String& AIdentifiant) override {
    Appels.push_back(u"SupprimerProfil " + NomDe(AIdentifiant));
    if (AIdentifiant == Refuse) throw Exception(u"Suppression refusée");
    FService->SupprimerProfil(AIdentifiant);
  }
  // The name the controller gives that identifier now.
  String NomDe(const String& AIdentifiant) {
    for (const TypeProfilMessagerie& p : FService->RecupererListe())
      if (p.Identifiant == AIdentifiant) return p.Nom;
    return u"?" + AIdentifiant;
  }
  std::vector<String> Noms() {
    std::vector<String> r;
    for (const TypeProfilMessagerie& p : FService->RecupererListe()) r.push_back(p.Nom);
    std::sort(r.begin(), r.end());
    return r;
  }
  String Identifiant(const String& ANom) {
    for (const TypeProfilMessagerie& p : FService->RecupererListe())
      if (p.Nom == ANom) return p.Identifiant;
    return String();
  }
  std::vector<String> Appels;
  String Refuse;
  TRef<IServiceProfilsMessagerie> FService;
};

// Answers the window once it shows, the links' idle services still running
// before: the profiles are listed by a remote call that they complete.
void RepondreFenetre(std::function<void(TFicheGestionProfilsMessagerie*)> AAction, TModalResult AReponse) {
  QuorlinTest::RepondreFicheEnChaine<TFicheGestionProfilsMessagerie>(std::move(AAction), AReponse);
}

TypeProfilMessagerie Profil(const String& ANom, const String& AServeur) {
  TypeProfilMessagerie p;
  p.Nom = ANom;
  p.ConfigSmtp.NomServeur = AServeur;
  p.ConfigSmtp.CompleterValeursParDefaut();
  return p;
}

class ProfilsMessagerieControleur : public TControleurMailEssai {
protected:
  void SetUp() override {
    TControleurMailEssai::SetUp();
    if (HasFatalFailure()) return;
    Authentifier();
    if (HasFatalFailure()) return;
    TRef<IServiceProfilsMessagerie> proxy = Service<IServiceProfilsMessagerie>();
    ASSERT_TRUE(proxy);
    FService = TRef<TServiceEnregistre>(Nouveau<TServiceEnregistre>(proxy.Get()));
  }
  void TearDown() override {
    delete FFiche;
    FService = nullptr;
    TControleurMailEssai::TearDown();
  }
  // The controller's profiles, then the window on them as it opens.
  TFicheGestionProfilsMessagerie* Ouvrir(const std::vector<TypeProfilMessagerie>& AProfils, bool AModifiable = true) {
    for (const TypeProfilMessagerie& p : AProfils) FService->FService->AjouterProfil(p);
    FFiche = Nouveau<TFicheGestionProfilsMessagerie>(nullptr, nullptr, nullptr, FConsole->Attente.Get(), true);
    FFiche->ChargerProfils(FService->RecupererListe());
    FFiche->SetModifiable(AModifiable);
    FFiche->QLSkinFormArrondieShow();
    FService->Appels.clear();
    return FFiche;
  }
  // The data row showing that name; 0 when none.
  int32_t Ligne(const String& ANom) {
    for (int32_t r = 1;; ++r) {
      TypeAffProfilMessagerie a;
      if (!FFiche->Profils().GetProfilALaPosition(r, a)) return 0;
      if (a.Profil.Nom == ANom) return r;
    }
  }

  TRef<TServiceEnregistre> FService;
  TFicheGestionProfilsMessagerie* FFiche = nullptr;
};

TEST_F(ProfilsMessagerieControleur, UnProfilCreeRenommeEtSupprimeAvantValiderNeCoutePasUnAppel) {
  TFicheGestionProfilsMessagerie* f = Ouvrir({Profil(u"Alpha", u"smtp.alpha.example")});
  f->AppliquerNom(0, u"Nouveau");
  ASSERT_EQ(f->LigneSelectionnee(), Ligne(u"Nouveau"));
  EXPECT_TRUE(f->FrameParametres()->Visible());
  f->AppliquerNom(Ligne(u"Nouveau"), u"Renommé");
  f->SelectionnerLigne(Ligne(u"Renommé"));
  f->ListeProfilsSurSuppression();
  EXPECT_FALSE(f->FrameParametres()->Visible());
  EXPECT_TRUE(f->IdentifiantsSupprimes().empty());
  f->AppliquerModifications(FService.Get());
  EXPECT_TRUE(FService->Appels.empty());
  EXPECT_EQ(FService->Noms(), std::vector<String>{u"Alpha"});
}

TEST_F(ProfilsMessagerieControleur, ChaqueChangementFaitUnAppelApresValider) {
  TFicheGestionProfilsMessagerie* f =
      Ouvrir({Profil(u"Alpha", u"smtp.alpha.example"), Profil(u"Beta", u"smtp.beta.example"),
              Profil(u"Gamma", u"smtp.gamma.example")});
  // Beta's server changed in the frame, committed when another row is chosen.
  f->SelectionnerLigne(Ligne(u"Beta"));
  f->FrameParametres()->EditSmtp->SetText(u"smtp.beta2.example");
  ASSERT_TRUE(f->ListeProfilsSurRequeteSelection());
  // Alpha selected and left as it was: not modified.
  f->SelectionnerLigne(Ligne(u"Alpha"));
  ASSERT_TRUE(f->ListeProfilsSurRequeteSelection());
  f->SelectionnerLigne(Ligne(u"Gamma"));
  f->ListeProfilsSurSuppression();
  f->AppliquerNom(0, u"Delta");
  f->AppliquerModifications(FService.Get());
  // The deletions first, then the table's records in their order.
  ASSERT_EQ(FService->Appels.size(), 3u);
  EXPECT_EQ(FService->Appels[0], u"SupprimerProfil Gamma");
  std::vector<String> suite(FService->Appels.begin() + 1, FService->Appels.end());
  std::sort(suite.begin(), suite.end());
  EXPECT_EQ(suite, (std::vector<String>{u"AjouterProfil Delta", u"ModifierProfil Beta"}));
  EXPECT_EQ(FService->Noms(), (std::vector<String>{u"Alpha", u"Beta", u"Delta"}));
  for (const TypeProfilMessagerie& p : FService->FService->RecupererListe())
    if (p.Nom == u"Beta") {
      EXPECT_EQ(p.ConfigSmtp.NomServeur, u"smtp.beta2.example");
    }
}

TEST_F(ProfilsMessagerieControleur, UnNomDejaPrisEstRefuseDansLaFenetre) {
  TFicheGestionProfilsMessagerie* f =
      Ouvrir({Profil(u"Alpha", u"smtp.alpha.example"), Profil(u"Beta", u"smtp.beta.example")});
  std::vector<String> messages;
  TRepondeurBoites repondeur({Noter(TRepondeurBoites::Clic(QLBOK), messages),
                              Noter(TRepondeurBoites::Clic(QLBOK), messages),
                              Noter(TRepondeurBoites::Clic(QLBOK), messages)});
  f->AppliquerNom(Ligne(u"Alpha"), u"Beta");
  f->AppliquerNom(0, u"Alpha");
  // The controller counts names without regard to case.
  f->AppliquerNom(0, u"BETA");
  const String refus = u"Un profil d'envoi d'e-mails existe déjà avec ce nom";
  EXPECT_EQ(messages, (std::vector<String>{refus, refus, refus}));
  EXPECT_NE(Ligne(u"Alpha"), 0);
  EXPECT_EQ(f->Profils().FIndexNom.Count(), 2);
  f->AppliquerModifications(FService.Get());
  EXPECT_TRUE(FService->Appels.empty());
}

// Two renamings the controller refuses (another console took the names
// meanwhile), one refused deletion with two more behind it.
TEST_F(ProfilsMessagerieControleur, LesEchecsSontComptesEtDitsEnUneFois) {
  TFicheGestionProfilsMessagerie* f =
      Ouvrir({Profil(u"P1", u"s1.example"), Profil(u"P2", u"s2.example"), Profil(u"P3", u"s3.example"),
              Profil(u"P4", u"s4.example"), Profil(u"P5", u"s5.example")});
  FService->FService->AjouterProfil(Profil(u"Pris1", u"x.example"));
  FService->FService->AjouterProfil(Profil(u"Pris2", u"y.example"));
  FService->Refuse = FService->Identifiant(u"P3");
  f->AppliquerNom(Ligne(u"P1"), u"Pris1");
  f->AppliquerNom(Ligne(u"P2"), u"Pris2");
  for (const char16_t* nom : {u"P3", u"P4", u"P5"}) {
    f->SelectionnerLigne(Ligne(nom));
    f->ListeProfilsSurSuppression();
  }
  std::vector<String> messages;
  TRepondeurBoites repondeur({Noter(TRepondeurBoites::Clic(QLBOK), messages)});
  f->AppliquerModifications(FService.Get());
  // The modifications go in the order of the controller's list.
  ASSERT_EQ(FService->Appels.size(), 3u);
  EXPECT_EQ(FService->Appels[0], u"SupprimerProfil P3");
  std::vector<String> modifications(FService->Appels.begin() + 1, FService->Appels.end());
  std::sort(modifications.begin(), modifications.end());
  EXPECT_EQ(modifications, (std::vector<String>{u"ModifierProfil Pris1", u"ModifierProfil Pris2"}));
  ASSERT_EQ(messages.size(), 1u);
  const String texte = messages[0];
  EXPECT_EQ(texte.substr(0, 10), u"3 échec(s)") << U8(texte);
  std::vector<String> lignes;
  for (size_t debut = 0, fin; debut < texte.size(); debut = fin + 2) {
    fin = texte.find(u"\r\n", debut);
    if (fin == String::npos) fin = texte.size();
    lignes.push_back(texte.substr(debut, fin - debut));
  }
  EXPECT_EQ(lignes.size(), 4u) << U8(texte);
  // The two deletions behind the refused one were not sent.
  EXPECT_EQ(FService->Noms(), (std::vector<String>{u"P1", u"P2", u"P3", u"P4", u"P5", u"Pris1", u"Pris2"}));
}

// While no profile is selected the settings' place says what to do: choose
// one in the list, or, with none yet, make one with the list's creation row.
TEST_F(ProfilsMessagerieControleur, SansProfilChoisiLaFenetreDitQuoiFaire) {
  TFicheGestionProfilsMessagerie* f = Ouvrir({});
  const String choisir = u"Sélectionnez un profil d'envoi d'e-mails dans la liste";
  const String creer = choisir + u" ou créez-en un avec «\u00a0Nouveau profil d'envoi d'e-mails\u00a0».";
  ASSERT_TRUE(f->LabelSelectionner);
  EXPECT_TRUE(f->LabelSelectionner->Visible());
  EXPECT_TRUE(f->LabelSelectionner->WordWrap());
  EXPECT_EQ(f->LabelSelectionner->Caption(), creer);
  f->AppliquerNom(0, u"Alpha");
  EXPECT_TRUE(f->FrameParametres()->Visible());
  EXPECT_FALSE(f->LabelSelectionner->Visible());
  f->AppliquerNom(0, u"Beta");
  f->SelectionnerLigne(0);
  EXPECT_TRUE(f->LabelSelectionner->Visible());
  EXPECT_EQ(f->LabelSelectionner->Caption(), choisir + u".");
  for (const String nom : {u"Alpha", u"Beta"}) {
    f->SelectionnerLigne(Ligne(nom));
    f->ListeProfilsSurSuppression();
  }
  EXPECT_TRUE(f->LabelSelectionner->Visible());
  EXPECT_EQ(f->LabelSelectionner->Caption(), creer);
}

TEST_F(ProfilsMessagerieControleur, SansDroitDeModifierNiCreationNiSuppression) {
  TFicheGestionProfilsMessagerie* f = Ouvrir({Profil(u"Alpha", u"smtp.alpha.example")}, false);
  EXPECT_FALSE(f->ListeProfils->OrvikOptions().Contient(TOrvikOption::AvecCreation));
  EXPECT_FALSE(f->ListeProfils->OrvikOptions().Contient(TOrvikOption::AvecSuppression));
  EXPECT_EQ(f->ListeProfils->FixedRows(), 1);
  EXPECT_FALSE(f->PanelParametres->Enabled());
}

// The window as the menu opens it: the deletion reaches the controller
// only through "Valider".
TEST_F(ProfilsMessagerieControleur, SeulValiderEnvoieLesChangements) {
  FService->FService->AjouterProfil(Profil(u"Alpha", u"smtp.alpha.example"));
  for (const TModalResult reponse : {mrCancel, mrOk}) {
    FService->Appels.clear();
    RepondreFenetre(
        [reponse](TFicheGestionProfilsMessagerie* F) {
          F->SelectionnerLigne(1);
          F->ListeProfilsSurSuppression();
          if (reponse == mrOk) F->BtnValiderClick();
        },
        reponse);
    TFicheGestionProfilsMessagerie::GererProfils(nullptr, nullptr, FConsole->Attente.Get(), true, FService.Get(),
                                                 true);
    if (reponse == mrCancel) {
      EXPECT_EQ(FService->Appels, std::vector<String>{u"RecupererListe"});
      EXPECT_EQ(FService->Noms(), std::vector<String>{u"Alpha"});
    } else {
      EXPECT_EQ(FService->Appels, (std::vector<String>{u"RecupererListe", u"SupprimerProfil Alpha"}));
      EXPECT_TRUE(FService->Noms().empty());
    }
  }
}

TEST_F(ProfilsMessagerieControleur, SansServiceRienNeSOuvre) {
  TFicheGestionProfilsMessagerie::GererProfils(nullptr, nullptr, FConsole->Attente.Get(), true, nullptr, true);
  EXPECT_EQ(Screen->FormCount(), 0);
}

// The SMTP dialog of the user's own parameters copies a profile's SMTP
// settings; without profiles, or without the service, it offers none.
TEST_F(ProfilsMessagerieControleur, LeDialogueSmtpCopieUnProfilDuControleur) {
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp.NomServeur = u"smtp.perso.example";
  {
    TFicheConfigurationSmtp sans(nullptr, nullptr, nullptr, FConsole->Attente.Get(), nullptr, parametres, true);
    EXPECT_FALSE(sans.pnlProfilsMessagerie->Visible());
    TFicheConfigurationSmtp vide(nullptr, nullptr, nullptr, FConsole->Attente.Get(), FService.Get(), parametres, true);
    EXPECT_FALSE(vide.pnlProfilsMessagerie->Visible());
  }
  FService->FService->AjouterProfil(Profil(u"Zeta", u"smtp.zeta.example"));
  FService->FService->AjouterProfil(Profil(u"Alpha", u"smtp.alpha.example"));
  TFicheConfigurationSmtp fiche(nullptr, nullptr, nullptr, FConsole->Attente.Get(), FService.Get(), parametres, true);
  EXPECT_TRUE(fiche.pnlProfilsMessagerie->Visible());
  ASSERT_EQ(fiche.Profils().size(), 2u);
  EXPECT_EQ(fiche.Profils()[0].Nom, u"Alpha");
  EXPECT_EQ(fiche.GetConfigSmtp().NomServeur, u"smtp.perso.example");
  fiche.ChoisirProfil(1);
  EXPECT_EQ(fiche.GetConfigSmtp().NomServeur, u"smtp.zeta.example");
}

} // namespace QuorlinTest::ProfilsMessagerieControleurTest
