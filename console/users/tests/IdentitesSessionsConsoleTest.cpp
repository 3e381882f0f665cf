// The console's identities and rights for the sessions it keeps on one
// controller, over a copy of that controller's user base: who makes which
// identity, what each gets, and the administrative session that waits for
// the copy to be loaded.
#include "console/users/IdentitesSessionsConsole.h"

#include "sessions/GestionSessionsUtilisateurs.h"
#include "userbase/tests/ServicesUTIEssai.h"

namespace IdentitesSessionsConsoleTest {

using namespace EssaiServicesUTI;
using QuorlinTest::MessageDe;

constexpr TypeFonctionUtilisateur FU_Super = TypeFonctionUtilisateur::FU_SuperAdministrateur;
constexpr TypeFonctionUtilisateur FU_Potentiel = TypeFonctionUtilisateur::FU_AdminBasePotentiel;

class IdentitesSessionsConsole : public ::testing::Test {
protected:
  void SetUp() override { EnregistrerIdentitesSessionsConsole(Gestion.Get(), B.AccesBase.Get()); }
  void TearDown() override { Gestion->Vider(); }

  uint32_t Ident(const String& ALogin, TypeFonctionsUtilisateur AFonctions) {
    TXiUtilisateur* utilisateurs = B.Base()->Utilisateur();
    const uint32_t n = NouvelUtilisateurUTI(B.Base(), ALogin, ALogin);
    TypeUtilisateur u = utilisateurs->Get(n);
    u.FonctionsUtilisateur = AFonctions;
    utilisateurs->ModifierArticle(n, u);
    return utilisateurs->IdentParNumero(n);
  }
  TRef<ISessionUtilisateur> Ouvrir(uint32_t AIdent) {
    return Gestion->CreerSessionClientExecutable(4, 0, TypeVersion{2026, 1}, u"poste", false, TGUID(), false,
                                                 TGUID::Nouveau(), TGUID(), TGUID(), nullptr, 0, 0, 0, AIdent, 0, 3,
                                                 false, 0);
  }

  TBaseUTIServie B;
  TRef<TGestionSessionsUtilisateurs> Gestion{Nouveau<TGestionSessionsUtilisateurs>()};
};

TEST_F(IdentitesSessionsConsole, AnonymeEtPremiereConnexion) {
  // Whatever the state of the copy.
  B.Base()->DefinirBaseChargee(false);
  TRef<ISessionUtilisateur> anonyme = Ouvrir(IdentAdminServeurAnonyme);
  ASSERT_TRUE(dynamic_cast<TQuiAdminServeur*>(anonyme->GetQui()));
  TRef<IDroitAdministrationServeur> droit = DroitDeSession<IDroitAdministrationServeur>(anonyme.Get());
  ASSERT_TRUE(droit);
  EXPECT_EQ(dynamic_cast<TDroitAdministrationServeur*>(droit.Get())->Masque, 8);
  EXPECT_TRUE(droit->PeutArreterServeur());
  EXPECT_FALSE(droit->PeutAdministrerServeur() || droit->PeutCreerPremierSuperAdministrateur());
  EXPECT_FALSE(anonyme->ConnaitExtension(IDroitGestionServeur::IID));
  // The controller's first-connection identity is no console identity.
  EXPECT_EQ(MessageDe([&] { Ouvrir(IdentAdministrateurServeur); }), u"Aucun Qui trouvé pour cette session !");
}

TEST_F(IdentitesSessionsConsole, GenresRefusesParLesDeuxInstanciateurs) {
  TRef<IInstanciateurQui> anonyme(Nouveau<TInstanciateurQuiAdminServeurAnonyme>());
  TRef<IInstanciateurQui> administratif(Nouveau<TInstanciateurQuiAdministratifASUTI>(B.AccesBase.Get()));
  using enum TypeGenreSession;
  const struct {
    TypeGenreSession Genre;
    uint8_t Drapeau;
    uint32_t Ident;
    bool Anonyme, Administratif;
  } cas[] = {
      {gsClientExecutable, 0, 12, false, true},
      {gsClientHttp, 0, 12, false, true},
      {gsClientExecutable, 0, IdentAdminServeurAnonyme, true, false},
      {gsClientHttp, 0, IdentAdminServeurAnonyme, true, false},
      {gsClientExecutable, 0, IdentAdministrateurServeur, false, false},
      {gsApplicative, 0, 12, false, false},
      {gsApi, 0, 12, false, false},
      {gsApplicative, 0, IdentAdminServeurAnonyme, false, false},
      {gsApi, 0, IdentAdminServeurAnonyme, false, false},
      {gsClientExecutable, 1, 12, false, false},
      {gsClientHttp, 1, IdentAdminServeurAnonyme, false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Genre) << " " << int(c.Drapeau) << " " << c.Ident);
    EXPECT_EQ(anonyme->EstConcernePar(c.Genre, TGUID(), nullptr, c.Drapeau, c.Ident), c.Anonyme);
    EXPECT_EQ(administratif->EstConcernePar(c.Genre, TGUID(), nullptr, c.Drapeau, c.Ident), c.Administratif);
  }
}

TEST_F(IdentitesSessionsConsole, DroitsAdministratifsSelonLUtilisateur) {
  const uint32_t simple = Ident(u"simple", {});
  const uint32_t potentiel = Ident(u"potentiel", {FU_Potentiel});
  const uint32_t super = Ident(u"chef", {FU_Super, FU_Potentiel});
  // Made before the copy is loaded: the identity at once, the rights later.
  B.Base()->DefinirBaseChargee(false);
  TRef<ISessionUtilisateur> sSimple = Ouvrir(simple);
  ASSERT_TRUE(dynamic_cast<TQuiAdminServeurUTI*>(sSimple->GetQui()));
  EXPECT_FALSE(sSimple->ConnaitExtension(IDroitGestionServeur::IID));
  B.Base()->DefinirBaseChargee(true);
  Gestion->SurEvenementImpactantSessions(TypeEventImpactantSession::EIS_ChargementBase);
  TRef<ISessionUtilisateur> sPotentiel = Ouvrir(potentiel);
  TRef<ISessionUtilisateur> sSuper = Ouvrir(super);

  const TGUID toujours[] = {IDroitGestionServeur::IID, IDroitGestionSecuriteUTI::IID, IDroitsAdministrationMetier::IID,
                            IDroitHebergement::IID};
  for (ISessionUtilisateur* s : {sSimple.Get(), sPotentiel.Get(), sSuper.Get()})
    for (const TGUID& g : toujours) EXPECT_TRUE(s->ConnaitExtension(g));
  EXPECT_FALSE(sSimple->ConnaitExtension(IDroitAdministrationServeur::IID));
  EXPECT_FALSE(sPotentiel->ConnaitExtension(IDroitAdministrationServeur::IID));
  TRef<IDroitAdministrationServeur> serveur = DroitDeSession<IDroitAdministrationServeur>(sSuper.Get());
  ASSERT_TRUE(serveur);
  EXPECT_EQ(dynamic_cast<TDroitAdministrationServeur*>(serveur.Get())->Masque, MasqueDroitsSuperAdministrateur);
  EXPECT_FALSE(sSimple->ConnaitExtension(IDroitAdministrationUtilisateurs::IID));
  EXPECT_TRUE(sPotentiel->ConnaitExtension(IDroitAdministrationUtilisateurs::IID));
  // Server management is read from the copy: only the potential base
  // administrators manage the servers.
  EXPECT_FALSE(DroitDeSession<IDroitGestionServeur>(sSimple.Get())->PeutGererServeurs());
  EXPECT_TRUE(DroitDeSession<IDroitGestionServeur>(sPotentiel.Get())->PeutGererServeurs());
}

TEST(ContexteSerialisationSessionUtilisateur, NommeLeGestionnaire) {
  TRef<TGestionSessionsUtilisateurs> gestion(Nouveau<TGestionSessionsUtilisateurs>());
  TRef<IContexteSerialisation> contexte(Nouveau<TContexteSerialisationSessionUtilisateur>(gestion.Get()));
  EXPECT_EQ(Supports<IGestionSessionsUtilisateurs>(contexte->GetInterface(u"GestionSessionsUtilisateurs")).Get(),
            static_cast<IGestionSessionsUtilisateurs*>(gestion.Get()));
}

} // namespace IdentitesSessionsConsoleTest
