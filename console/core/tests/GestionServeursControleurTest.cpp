// The manager with the real controller, as the console runs them: the
// controller of this machine found in its declarations and logged in (the
// first super administrator made through the dialogs), found again when it
// declares itself after a restart, locked until the next login; a remote
// controller of the stored list reached under TLS, its certificate pinned
// in its entry at the first contact, the login lifting the lock, the pin
// read back from the entry by the next console and another one refused.
#include "console/core/GestionServeursAdministres.h"

#include "console/core/GestionSignalementServeursAdministrables.h"
#include "console/core/ImplVerrouillageAdmin.h"
#include "console/core/tests/SessionsEssai.h"
#include "common/foundation/DossierSpecial.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>


namespace QuorlinTest::GestionServeursControleurTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using QuorlinTest::SessionsEssai::TEnvironnementEssai;
using QuorlinTest::SessionsEssai::TInstanciateurEssai;
using R = TRepondeurBoites;

class GestionServeursControleur : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
  }
  void TearDown() override {
    if (Gestion) Gestion->Terminer();
    Gestion = nullptr;
    Verrou = nullptr;
    Liste = nullptr;
    TEssaiConsole::TearDown();
  }
  // The console's manager and lock, with the remote list when given.
  TGestionServeursAdministres* Creer(TControleurEssai& AControleur, IListeServeursAdministresADistance* AListe) {
    FEnvironnement.Definir("XDG_RUNTIME_DIR", AControleur.Banc.Execution().string());
    FEnvironnement.DefinirDonnees(AControleur.Banc.Etat().string());
    TRef<IInformationApplication> console = InformationConsole();
    Instanciateur = TRef<TInstanciateurEssai>(
        Nouveau<TInstanciateurEssai>(console.Get(), FConsole->Traitements.Get(), FConsole->Attente.Get()));
    TRef<IDossierSpecial> dossier(Nouveau<TDossierSpecial>(console.Get(), nullptr, nullptr));
    Gestion = TRef<TGestionServeursAdministres>(Nouveau<TGestionServeursAdministres>(
        Instanciateur.Get(),
        TGestionAdministrationADistance::NomDossierDeclarationConsoles(console.Get(), u"ADMINRODURUZIVA",
                                                                      console->GetVersion()),
        1, u"", u"", u"", u"", TypeInfosAdministrationADistance(), AListe, FConsole->Traitements.Get(), console.Get(),
        FConsole->Attente.Get(), dossier.Get(), TUtilitaireInfoProtection::ConstruireInfoStd(console.Get()).Get()));
    Verrou = TRef<TVerrouillageAdminAS>(Nouveau<TVerrouillageAdminAS>(Gestion.Get(), Persistance.Get(), nullptr));
    Verrou->GetAbonnesChangement()->Abonner(
        TEvenementNotificationChangementVerrouillageIU(
            [](void* AData, bool AVerrou) {
              static_cast<GestionServeursControleur*>(AData)->Changements.push_back(AVerrou);
            },
            this),
        false);
    Instanciateur->Verrouillage = Verrou.Get();
    return Gestion.Get();
  }
  // The console stopped, to start again on those settings.
  void Relancer(const String& AReglages) {
    Gestion->Terminer();
    Gestion = nullptr;
    Verrou = nullptr;
    Liste = nullptr;
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>(AReglages));
  }
  // The session on screen: the lock follows it.
  TGestionServeurAdministreSignale* Afficher(TGestionServeurAdministreSignale* ASession) {
    Gestion->GetAbonnes()->Invocateur()->SurChangementServeurActif(nullptr, ASession, false);
    return ASession;
  }
  bool Attendre(const std::function<bool()>& ACondition, int64_t ADelai = 10000) {
    return FConsole->Attendre(ACondition, ADelai);
  }
  TListeServeursAdministresADistance* CreerListe() {
    Liste = TRef<TListeServeursAdministresADistance>(Nouveau<TListeServeursAdministresADistance>(
        Persistance.Get(), FConsole->Traitements.Get(), std::vector<uint16_t>{21200, 21201}));
    Liste->SetActif(true);
    return Liste.Get();
  }

  TEnvironnementEssai FEnvironnement;
  TRef<TPersistanceMemoire> Persistance;
  TRef<TListeServeursAdministresADistance> Liste;
  TRef<TInstanciateurEssai> Instanciateur;
  TRef<TGestionServeursAdministres> Gestion;
  TRef<TVerrouillageAdminAS> Verrou;
  std::vector<bool> Changements;
};

TEST_F(GestionServeursControleur, ControleurLocalDeclareConnecteEtRetrouve) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TGestionServeursAdministres* g = Creer(controleur, nullptr);
  g->DefinirEntiteInstanciateurServeurs(nullptr);
  ASSERT_EQ(g->GetServeurs().size(), 1u) << "the controller's declaration was not read";
  TGestionServeurAdministreSignale* s = Afficher(g->GetServeurs().front());
  EXPECT_TRUE(s->EstLocal());
  ASSERT_TRUE(Attendre([&] { return g->GetEtatServeur(s->IdentifiantUnique()) >= ESA_Arrete; }, 5000))
      << U8(s->DerniereErreur()) << controleur.Sortie();
  EXPECT_TRUE(s->Verrouille());
  EXPECT_TRUE(Verrou->EstVerrouille());

  // The first login of an empty base: the first super administrator.
  R repondeur;
  FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
  EXPECT_TRUE(s->Authentifier());
  EXPECT_FALSE(Verrou->EstVerrouille());
  FConsole->Dialogues->Libelles = std::make_pair(String(u"Contrôleur d'essai"), String(u"Salle 12"));
  s->SaisirLibelles();
  EXPECT_TRUE(Attendre([&] { return s->Nom() == u"Contrôleur d'essai"; }));

  // Killed: "Éteint".  Started again, it declares itself: the same session
  // links again at once, locked until the next login.
  controleur.Tuer();
  ASSERT_TRUE(Attendre([&] { return s->GetEtat() == ESA_NonConnecte; }));
  String image, libelle;
  s->GetLibelleEtat(image, libelle);
  EXPECT_EQ(libelle, u"Éteint");
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(Attendre([&] { return s->GetEtat() >= ESA_Arrete; }, 15000)) << U8(s->DerniereErreur());
  ASSERT_EQ(g->GetServeurs().size(), 1u);
  EXPECT_EQ(g->GetServeurs().front(), s);
  EXPECT_TRUE(s->Verrouille());
  EXPECT_TRUE(Verrou->EstVerrouille());
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  EXPECT_TRUE(s->Authentifier());
  EXPECT_FALSE(Verrou->EstVerrouille());
  EXPECT_TRUE(repondeur.Textes().empty());
}

TEST_F(GestionServeursControleur, ControleurDistantSousTlsEpingleDansSonEntree) {
  TControleurEssai controleur;
  // The first super administrator is made over the local link, which
  // alone may make him.
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(CreerPremierSuperAdministrateur(*FConsole, controleur)) << controleur.Sortie();
  ASSERT_TRUE(controleur.Arreter());
  const uint16_t port = static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre());
  controleur.EcrireParametres(port, {"::1/128"}, "nogroup", "::");
  ASSERT_TRUE(controleur.Demarrer());

  TListeServeursAdministresADistance* liste = CreerListe();
  TypeServeurAdministreADistance entree;
  entree.AdresseServeur = u"::1";
  entree.PortServeur = port;
  entree.Nom = u"Rectorat";
  const String id = liste->AjouterServeur(entree);

  // First contact, as soon as the manager makes the entry's session: the
  // administrator is asked, the certificate pinned in the entry and kept
  // with the console's settings.
  std::vector<String> questions;
  TGestionServeurAdministreSignale* s = nullptr;
  {
    R repondeur({Noter(R::Clic(QLBYes), questions)});
    TGestionServeursAdministres* g = Creer(controleur, liste);
    g->DefinirEntiteInstanciateurServeurs(nullptr);
    ASSERT_EQ(g->GetServeurs().size(), 1u);
    s = Afficher(g->GetServeur(id));
    EXPECT_FALSE(s->EstLocal());
    ASSERT_TRUE(Attendre([&] { return s->GetEtat() >= ESA_Arrete; }, 20000)) << U8(s->DerniereErreur());
  }
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(u"présente un certificat que ce poste ne reconnaît pas"), String::npos)
      << U8(questions[0]);
  const String empreinte = liste->GetServeur(id).EmpreinteCertificat;
  EXPECT_EQ(empreinte.size(), 64u) << U8(empreinte);
  EXPECT_NE(Persistance->Texte().find(u"<EMPREINTECERTIFICAT>" + empreinte + u"</EMPREINTECERTIFICAT>"), String::npos);
  EXPECT_TRUE(s->Verrouille());
  EXPECT_TRUE(Verrou->EstVerrouille());

  // The login lifts the lock.
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  {
    R repondeur;
    EXPECT_TRUE(s->Authentifier());
    EXPECT_TRUE(repondeur.Textes().empty()) << U8(repondeur.Textes().front());
  }
  EXPECT_FALSE(Verrou->EstVerrouille());

  // The console started again with these settings reads the pin from the
  // entry: linked without a question.  With another thumbprint kept there,
  // refused, nobody asked, and the entry's thumbprint left as it was.
  String autre = empreinte;
  autre[0] = autre[0] == u'0' ? u'1' : u'0';
  const String reglages = Persistance->Texte();
  for (const String& retenue : {empreinte, autre}) {
    SCOPED_TRACE(U8(retenue));
    Relancer(StringReplaceTout(reglages, empreinte, retenue));
    std::vector<String> autres;
    R repondeur({Noter(R::Clic(QLBYes), autres)});
    TGestionServeursAdministres* g = Creer(controleur, CreerListe());
    g->DefinirEntiteInstanciateurServeurs(nullptr);
    // The identifiers are the running console's own.
    ASSERT_EQ(Liste->GetServeurs().size(), 1u) << U8(reglages);
    const String lue = Liste->GetServeurs().front().Identifiant;
    s = Afficher(g->GetServeur(lue));
    if (retenue == empreinte) {
      EXPECT_TRUE(Attendre([&] { return s->GetEtat() >= ESA_Arrete; }, 20000)) << U8(s->DerniereErreur());
    } else {
      EXPECT_TRUE(Attendre(
          [&] { return s->DerniereErreur().find(u"n'est pas celui auquel ce poste fait confiance") != String::npos; },
          20000))
          << U8(s->DerniereErreur());
      EXPECT_LT(s->GetEtat(), ESA_Arrete);
    }
    EXPECT_TRUE(autres.empty()) << U8(autres.front());
    EXPECT_EQ(Liste->GetServeur(lue).EmpreinteCertificat, retenue);
  }
}

} // namespace QuorlinTest::GestionServeursControleurTest
