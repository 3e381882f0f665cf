// A base administrator logged in to the console on the running controller:
// every change the console's screens send over the link (its copy's
// services, the settings' services) meets the controller's one check with
// his account as it is now.  He administers the ordinary users; the
// super-administrator's record, the other administrators', the status of
// administrator, the console's access and the controller's settings are
// refused with the sentence that names the user.
#include "console/settings/tests/ControleurConnecteEssai.h"

#include "application/OptionsDynamiques.h"
#include "mail/settings/ServicesMessagerie.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "publication/ServiceASPublicationServeur.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

#include <functional>

namespace QuorlinTest::AdministrateurDeBaseReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ControleurConnecteEssai;
using FU = TypeFonctionUtilisateur;

class AdministrateurDeBaseReel : public TEssaiControleurConnecte {
protected:
  // Logged in as the first super administrator, who makes a colleague
  // administrator and a pupil, then as the base administrator "adjoint".
  ::testing::AssertionResult ConnecterAdjoint() {
    if (::testing::AssertionResult r = Connecter(); !r) return r;
    TRef<IServiceUtilisateur> service = Copie()->GetServiceUtilisateur();
    try {
      service->Creer(u"", u"Collègue", u"Essai", TypeLoginOffusque::Create(u"collegue"),
                     {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel}, Collegue);
      service->Creer(u"", u"Élève", u"Essai", TypeLoginOffusque::Create(u"eleve"), {FU::FU_UtilisateurBase}, Eleve);
    } catch (const Exception& E) {
      return ::testing::AssertionFailure() << U8(E.Message());
    }
    std::string erreur;
    Adjoint = EntiteControleurEssai::ReconnecterAdministrateurDeBase(*FConsole, FEntite.get(), u"Adjoint", u"adjoint",
                                                                     u"Adjoint-Choisi-2024!", erreur);
    if (!Adjoint) return ::testing::AssertionFailure() << erreur << FControleur.Sortie();
    Super = Copie()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
    Collegue = Copie()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"collegue"));
    Eleve = Copie()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"eleve"));
    return ::testing::AssertionSuccess();
  }
  // What the controller answered the call: empty when it went through.
  static String Refus(const std::function<void()>& AAppel) {
    try {
      AAppel();
      return String();
    } catch (const Exception& E) {
      return E.Message();
    }
  }
  TRef<IServiceIdSourceIdentifiant> Identifiants() {
    return Supports<IServiceIdSourceIdentifiant>(Copie()->GetService(IServiceIdSourceIdentifiant::IID));
  }

  uint32_t Super = 0, Collegue = 0, Eleve = 0, Adjoint = 0;
};

TEST_F(AdministrateurDeBaseReel, LesComptesDesAdministrateursEtLesReglagesLuiSontRefuses) {
  ASSERT_TRUE(ConnecterAdjoint());
  TRef<IServiceUtilisateur> service = Copie()->GetServiceUtilisateur();
  const String duSuper = u"Seul un super-administrateur peut modifier le compte du super-administrateur Premier Admin "
                         u"(admin).";
  const String duCollegue = u"Seul un super-administrateur peut modifier le compte de l'administrateur Collègue Essai "
                            u"(collegue).";
  const String insuffisants = u"Droits insuffisants";
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(u"Pris-Par-Adjoint-2024!");
  const struct {
    const char* Quoi;
    std::function<void()> Appel;
    String Refus;
  } cas[] = {
      {"the super-administrator's name", [&] { service->ModifierNom(Super, u"Pris"); }, duSuper},
      {"his e-mail", [&] { service->ModifierEmail(Super, Copie()->ChiffrerSensible(u"pris@exemple.org")); }, duSuper},
      {"his password", [&] { service->AffecterMotDePasseInitial(Super, motDePasse, 0); }, duSuper},
      {"his activation", [&] { service->GererDesactivation(Super, true); }, duSuper},
      {"his forced password", [&] { service->ForcerChangementMotPasse(Super, 0); }, duSuper},
      {"his deletion", [&] { service->Supprimer(Super); }, duSuper},
      // The identifiers of the delegations log in as him.
      {"his SAML identifier",
       [&] { Identifiants()->Modifier(Super, TypeSrcIdentifiant::SI_Saml, TypeLoginOffusque::Create(u"pris")); },
       duSuper},
      {"a colleague's WS-Federation identifier",
       [&] {
         uint32_t cree = 0;
         Identifiants()->Creer(Collegue, TypeSrcIdentifiant::SI_WsFed, TypeLoginOffusque::Create(u"pris"), cree);
       },
       duCollegue},
      {"a colleague's login", [&] { service->ModifierLogin(Collegue, TypeLoginOffusque::Create(u"pris")); }, duCollegue},
      {"a colleague's status", [&] { service->ModifierFonctions(Collegue, {FU::FU_UtilisateurBase}); },
       u"Seul un super-administrateur peut donner ou retirer le statut d'administrateur (Collègue Essai (collegue))."},
      {"a pupil made administrator", [&] { service->ModifierAdminPotentiel(Eleve, true); },
       u"Seul un super-administrateur peut donner ou retirer le statut d'administrateur (Élève Essai (eleve))."},
      {"a colleague's console access",
       [&] { service->ModifierAutorisationAccesConsoleHebergement(Collegue, true); },
       u"Seul un super-administrateur peut donner ou retirer l'accès à la console d'hébergement (Collègue Essai "
       u"(collegue))."},
      {"the mail profiles",
       [&] { FEntite->GetService<IServiceProfilsMessagerie>()->AjouterProfil(TypeProfilMessagerie()); }, insuffisants},
      {"the outbox's archives",
       [&] { FEntite->GetService<IServiceASConfigBEERoduruzivaVN>()->SetEmplacementArchivesBEE(u"/tmp/pris"); },
       insuffisants},
      {"the security level", [&] { FEntite->GetService<IServiceSecuriteServeurTCP>()->SetNiveauSecurite(0); },
       insuffisants},
      {"the remote administration",
       [&] { FEntite->GetService<IServiceASAdministrationDistance>()->SetParametresAdministration(true, u"", 8295); },
       insuffisants},
      {"the publication", [&] { FEntite->GetService<IServiceASPublicationServeur>()->SetPortUDP(21201); },
       insuffisants},
      {"the debugging options",
       [&] { FEntite->GetService<IServiceASOptionsDynamiquesServeur>()->SetOptionsDynamiques(u"<OPTIONS/>", {}, {}); },
       insuffisants},
      {"the password rules",
       [&] {
         Copie()->GetServicePolitiqueSecurite()->ModifierTailleMinMotDePasse(
             TypeGenreIndividuAuthentifiable::GIAU_Administratif, 20);
       },
       insuffisants},
  };
  for (const auto& c : cas) EXPECT_EQ(Refus(c.Appel), c.Refus) << c.Quoi;
  EXPECT_EQ(Copie()->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(Super, TypeSrcIdentifiant::SI_Saml), 0u);
  EXPECT_EQ(Copie()->IdSourceIdentifiant()->NumeroParUtilisateurEtSource(Collegue, TypeSrcIdentifiant::SI_WsFed), 0u);
  EXPECT_EQ(Copie()->Utilisateur()->Get(Super).Nom, u"Premier");

  // The day-to-day administration of the ordinary users stays his, their
  // identifiers of delegation too.
  EXPECT_EQ(Refus([&] { service->ModifierNom(Eleve, u"Élève renommé"); }), u"");
  EXPECT_EQ(Refus([&] { Identifiants()->Modifier(Eleve, TypeSrcIdentifiant::SI_Saml, TypeLoginOffusque::Create(u"e")); }),
            u"");
  EXPECT_EQ(Refus([&] { service->GererDesactivation(Eleve, true); }), u"");
}

} // namespace QuorlinTest::AdministrateurDeBaseReelTest
