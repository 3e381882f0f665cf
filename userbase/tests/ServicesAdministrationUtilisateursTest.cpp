// The remote administration's services over the user base: the first super
// administrator with its journal events, the password rules read before
// any administrator exists, and the import of a profiles file refused while
// the controller serves, with the dialling codes left without a number
// cleared afterwards.
#include "communication/I_AdminJournalEvenement.h"
#include "userbase/services/ServiceASGestionUtilisateurs.h"
#include "userbase/services/ServiceASImportUtilisateurs.h"
#include "userbase/tests/GestionBaseUtilisateursEssai.h"
#include "userbase/tests/ServiceUtilisateurEssai.h"

namespace ServicesAdministrationUtilisateursTest {

using namespace EssaiServicesUTI;

struct TypeEvenementEssai {
  std::vector<String> Categories;
  int32_t Statut;
  String Message;
};

class TJournalEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    Evenements.push_back({ACategories, AStatut, AMessage});
  }
  std::vector<TypeEvenementEssai> Evenements;
};

class TMiseEnServiceEssai : public TImplemente<TObjetInterfacable, IEtatMiseEnServiceControleur> {
  QL_CLASSE(TMiseEnServiceEssai, TObjetInterfacable)
public:
  bool EstEnService() override { return EnService; }
  bool EnService = false;
};

TypeLoginOffusque LoginAS(const String& AClair) { return TypeLoginOffusque::Create(AClair); }
TypeMotDePasseOffusque MdPAS(const String& AClair) { return TypeMotDePasseOffusque::Create(AClair); }

class ServicesAdministrationUtilisateurs : public ::testing::Test, protected TUtilisateursServis {
protected:
  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  TRef<QuorlinTest::TGestionBaseUtilisateursEssai> Gestion{Nouveau<QuorlinTest::TGestionBaseUtilisateursEssai>(B.Base())};
  TRef<TMiseEnServiceEssai> MiseEnService{Nouveau<TMiseEnServiceEssai>()};
  TListeProxiesServicesInvocables Proxies;
  TRef<TServiceASGestionUtilisateurs> Gestionnaire{Nouveau<TServiceASGestionUtilisateurs>(
      &Proxies, B.Acces.Get(), static_cast<IGestionNetBaseUtilisateurs*>(Gestion.Get()), Journal.Get())};
  TRef<TServiceASImportUtilisateurs> Import{Nouveau<TServiceASImportUtilisateurs>(
      &Proxies, B.Acces.Get(), MiseEnService.Get(), static_cast<IGestionNetBaseUtilisateurs*>(Gestion.Get()))};

  // The first connection's session: no user of the base, the
  // server-administration right answering AAccorde.
  void SessionPremiereConnexion(bool AAccorde) {
    TRef<ISessionUtilisateur> s = B.SessionSansUtilisateur();
    AjouterDroits(s.Get(), TRef<IInterface>(static_cast<IDroitBEE*>(Nouveau<TDroitsUniformesEssai>(AAccorde))).Get(),
                  {IDroitAdministrationServeur::IID});
  }
};

TEST_F(ServicesAdministrationUtilisateurs, FirstSuperAdministratorOnceAndEveryAttemptJournalled) {
  NouvelUtilisateur(u"Un");
  SessionPremiereConnexion(true);
  Gestionnaire->CreerPremierSuperAdministrateur(u"Neuf", u"Paul", LoginAS(u"neuf"), MdPAS(u"Long-mot-2-passe"));
  const uint32_t cree = Utilisateurs->NumeroParNomPrenom(u"Neuf", u"Paul");
  ASSERT_NE(cree, 0u);
  EXPECT_TRUE(TXiUtilisateur::EstSuperAdministrateur(Lire(cree)));
  ASSERT_EQ(Journal->Evenements.size(), 1u);
  EXPECT_EQ(Journal->Evenements[0].Categories, std::vector<String>{u"HIST"});
  EXPECT_EQ(Journal->Evenements[0].Statut, 0);
  EXPECT_EQ(Journal->Evenements[0].Message, u"Création du premier superadministrateur : Neuf Paul");

  // The user service's refusal reaches the caller unchanged, after the event.
  const std::string avant = Etat();
  EXPECT_EQ(MessageDe([&] {
              Gestionnaire->CreerPremierSuperAdministrateur(u"Autre", u"Jean", LoginAS(u"autre"),
                                                            MdPAS(u"Long-mot-2-passe"));
            }),
            u"Contexte inattendu");
  EXPECT_EQ(Etat(), avant);
  ASSERT_EQ(Journal->Evenements.size(), 2u);
  EXPECT_EQ(Journal->Evenements[1].Categories, std::vector<String>{u"HIST"});
  EXPECT_EQ(Journal->Evenements[1].Statut, 2);
  EXPECT_EQ(Journal->Evenements[1].Message, u"Echec lors de la création du premier superadministrateur (Contexte inattendu)");
}

TEST_F(ServicesAdministrationUtilisateurs, FirstSuperAdministratorRefusedWithoutTheRight) {
  SessionPremiereConnexion(false);
  EXPECT_EQ(MessageDe([&] {
              Gestionnaire->CreerPremierSuperAdministrateur(u"Neuf", u"Paul", LoginAS(u"neuf"),
                                                            MdPAS(u"Long-mot-2-passe"));
            }),
            u"Droits insuffisants");
  EXPECT_EQ(Utilisateurs->NumeroParNomPrenom(u"Neuf", u"Paul"), 0u);
  ASSERT_EQ(Journal->Evenements.size(), 1u);
  EXPECT_EQ(Journal->Evenements[0].Statut, 2);
  EXPECT_EQ(Journal->Evenements[0].Message, u"Echec lors de la création du premier superadministrateur (Droits insuffisants)");
}

// The rules of the administrators' passwords, for any session and none
// without one.
TEST_F(ServicesAdministrationUtilisateurs, PasswordRulesNeedASessionButNoRight) {
  TXiPolitiqueSecurite* politiques = B.Base()->PolitiqueSecurite();
  const uint32_t n = politiques->NumeroPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  TypePolitiqueSecurite p = politiques->Get(n);
  p.TailleMinMotDePasse = 12;
  p.OptionsGenerationMotDePasse = {TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre};
  politiques->ModifierArticle(n, p);

  int32_t taille = -1;
  TypeOptionsGenerationMotDePasse options;
  EXPECT_EQ(MessageDe([&] { Gestionnaire->RecupererOptionsGenerationMotDePasse(taille, options); }),
            u"Droits insuffisants");
  B.SessionSansUtilisateur();
  Gestionnaire->RecupererOptionsGenerationMotDePasse(taille, options);
  EXPECT_EQ(taille, 12);
  EXPECT_EQ(options, p.OptionsGenerationMotDePasse);
}

TEST_F(ServicesAdministrationUtilisateurs, ImportRefusedWhileServingOrWithoutTheRight) {
  struct Cas {
    const char* Nom;
    bool EnService;
    bool Droit;
    const char16_t* Message;
  };
  const Cas cas[] = {
      {"in service", true, true, u"Impossible d'importer les utilisateurs quand le contrôleur est actif."},
      {"no right", false, false, u"Droits insuffisants"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    MiseEnService->EnService = c.EnService;
    SessionPremiereConnexion(c.Droit);
    EXPECT_EQ(MessageDe([&] { Import->ImporterUtilisateurs(u"/tmp/importe.profils"); }), c.Message);
    EXPECT_EQ(MessageDe([&] { Import->FusionnerUtilisateurs(u"/tmp/importe.profils", true); }), c.Message);
    EXPECT_EQ(MessageDe([&] { Import->FusionnerUtilisateursAvecRefus(u"/tmp/importe.profils", true); }), c.Message);
  }
  EXPECT_TRUE(Gestion->Appels.empty());
  B.Acces->Session = nullptr;
  MiseEnService->EnService = false;
  EXPECT_EQ(MessageDe([&] { Import->ImporterUtilisateurs(u"/tmp/importe.profils"); }), u"Droits insuffisants");
  EXPECT_TRUE(Gestion->Appels.empty());
}

TEST_F(ServicesAdministrationUtilisateurs, ImportClearsDiallingCodesWithoutNumber) {
  uint32_t sansNumero = 0, complet = 0;
  TRef<IFournisseurChiffreurs> chiffreurs = B.Base()->GetFournisseurChiffreurs();
  Gestion->Remplacement = [&] {
    sansNumero = NouvelUtilisateur(u"SansNumero");
    complet = NouvelUtilisateur(u"Complet");
    TypeUtilisateur u = Lire(sansNumero);
    u.TelephonePortable.SetIndicatif(u"33", chiffreurs.Get());
    u.TelephoneFixe.SetIndicatif(u"33", chiffreurs.Get());
    u.TelephoneFixe.SetNumero(u"123456789", chiffreurs.Get());
    Utilisateurs->ModifierArticle(sansNumero, u);
    u = Lire(complet);
    u.TelephonePortable.SetIndicatif(u"32", chiffreurs.Get());
    u.TelephonePortable.SetNumero(u"470123456", chiffreurs.Get());
    Utilisateurs->ModifierArticle(complet, u);
  };
  SessionPremiereConnexion(true);
  Import->ImporterUtilisateurs(u"/tmp/importe.profils");
  EXPECT_EQ(Gestion->Appels, std::vector<String>{u"Remplacer /tmp/importe.profils"});
  EXPECT_EQ(Lire(sansNumero).TelephonePortable.GetIndicatif(chiffreurs.Get()), u"");
  EXPECT_FALSE(Lire(sansNumero).TelephoneFixe.GetIndicatif(chiffreurs.Get()).empty());
  EXPECT_FALSE(Lire(complet).TelephonePortable.GetIndicatif(chiffreurs.Get()).empty());
  // The right lent for the clean-up is gone with the operation.
  EXPECT_FALSE(B.Acces->Session->ExtensionsTemporaires() &&
               B.Acces->Session->ExtensionsTemporaires()->Connait(IDroitAdministrationUtilisateurs::IID));

  Import->FusionnerUtilisateurs(u"/tmp/autre.profils", false);
  EXPECT_EQ(Gestion->Appels.back(), u"Fusionner /tmp/autre.profils");
  // What the base refused comes back to the console as the merge said it.
  Gestion->Refus = u"Utilisateur « Long » non importé : trop long";
  EXPECT_EQ(Import->FusionnerUtilisateursAvecRefus(u"/tmp/autre.profils", true), Gestion->Refus);
  EXPECT_EQ(Gestion->Appels.back(), u"Fusionner /tmp/autre.profils +politiques");
}

} // namespace ServicesAdministrationUtilisateursTest
