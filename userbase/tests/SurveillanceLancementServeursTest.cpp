#include "userbase/SurveillanceLancementServeurs.h"
#include "userbase/tests/ServicesUTIEssai.h"

#include <thread>

using namespace EssaiServicesUTI;

namespace {

class TJournalSurveillanceEssai : public TImplemente<TObjetInterfacable, IJournalException> {
  QL_CLASSE(TJournalSurveillanceEssai, TObjetInterfacable)
public:
  void JournaliserMessage(const String&, const String&) override {}
  void JournaliserException(const std::exception&, const String& AContexte) override { Contextes.push_back(AContexte); }
  std::vector<String> Contextes;
};

class SurveillanceServeurs : public ::testing::Test {
protected:
  SurveillanceServeurs() {
    Surveillance = Nouveau<TSurveillanceLancementServeursUTI>(
        Base, Journal.Get(), [this](std::function<void()> ATravail) { Differes.push_back(std::move(ATravail)); });
    // The servers log in as the initial user, administrator of every server.
    Base->Utilisateur()->DefinirUtilisateurInitial(Lanceur);
  }

  // The state services as a server's process calls them: in a session of
  // its own link.
  void Appelant(const TGUID& AAppelant) { B.SessionUtilisateur(Lanceur)->SetIdInterlocuteur(AAppelant); }
  TRef<IServiceEtatServeurDonnees> EtatsDonnees(const TGUID& AAppelant) {
    Appelant(AAppelant);
    return B.Service<IServiceEtatServeurDonnees>();
  }
  TRef<IServiceEtatServeurSecondaire> EtatsSecondaires(const TGUID& AAppelant) {
    Appelant(AAppelant);
    return B.Service<IServiceEtatServeurSecondaire>();
  }
  // The link's removal reaches the watch on the main loop, outside any
  // client's call.
  void Deconnecter(const TGUID& AInterlocuteur) {
    B.Acces->Session = nullptr;
    B.Ouverte.Interlocuteur->GetAbonnes()->Invocateur()->SurSuppressionIdentifiantImage(AInterlocuteur);
  }
  TypeEtatServeur EtatDonnees(uint32_t ANumero) { return Base->ServeurDonnees()->Get(ANumero).Etat; }
  TypeEtatServeur EtatSecondaire(uint32_t ANumero) { return Base->ServeurSecondaire()->Get(ANumero).Etat; }

  TBaseUTIServie B;
  TBaseXiUTI* Base = B.Base();
  TRef<TJournalSurveillanceEssai> Journal{Nouveau<TJournalSurveillanceEssai>()};
  TSurveillanceLancementServeursUTI* Surveillance = nullptr;  // the base's
  std::vector<std::function<void()>> Differes;
  uint32_t Lanceur = NouvelUtilisateurUTI(Base, u"Serveur", u"serveur");
  uint32_t Donnees = NouveauServeurUTI(Base, u"{SRV-1}", u"SRV1");
  // A secondary server with the data server's identifier.
  uint32_t Secondaire = NouveauServeurSecondaireUTI(Base, Donnees, u"{SRV-1}", u"web");
  TGUID A = TGUID::Nouveau();
  TGUID C = TGUID::Nouveau();
};

TEST_F(SurveillanceServeurs, UnSecondInterlocuteurNeLancePasUnServeurSurveille) {
  ASSERT_EQ(TSurveillanceLancementServeursUTI::De(Base), Surveillance);
  EtatsDonnees(A)->ServeurDonneesLance(Donnees, u"poste", {});
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Lance);
  // The same interlocutor again: accepted, nothing changes.
  EXPECT_NO_THROW(Surveillance->NotifierLancementServeur(true, u"{SRV-1}", A));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { Surveillance->NotifierLancementServeur(true, u"{SRV-1}", C); }),
            u"Cette publication est en cours d'utilisation");
  EXPECT_EQ(Base->ServeurDonnees()->Get(Donnees).UtilisePar, A);
}

TEST_F(SurveillanceServeurs, LaDeconnexionDuLanceurArreteLeServeurParLeServiceDEtat) {
  EtatsDonnees(A)->ServeurDonneesLance(Donnees, u"poste", {});
  Deconnecter(C);  // launched nothing
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Lance);
  Deconnecter(A);
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Arrete);
  // Another interlocutor may launch it now.
  EtatsDonnees(C)->ServeurDonneesLance(Donnees, u"poste", {});
  EXPECT_EQ(Base->ServeurDonnees()->Get(Donnees).UtilisePar, C);
  EXPECT_TRUE(Journal->Contextes.empty());
}

TEST_F(SurveillanceServeurs, ServeurDeDonneesEtSecondaireDeMemeIdentifiantSurveillesAPart) {
  EtatsDonnees(A)->ServeurDonneesLance(Donnees, u"poste", {});
  EtatsSecondaires(C)->ServeurSecondaireLance(Secondaire, false, u"poste", {});
  EXPECT_EQ(EtatSecondaire(Secondaire), TypeEtatServeur::ES_Lance);
  EXPECT_TRUE(Surveillance->EstSurveille(true, u"{SRV-1}"));
  EXPECT_TRUE(Surveillance->EstSurveille(false, u"{SRV-1}"));
  Deconnecter(C);
  EXPECT_EQ(EtatSecondaire(Secondaire), TypeEtatServeur::ES_Arrete);
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Lance);
}

TEST_F(SurveillanceServeurs, UneSecondeDeclarationRefuseeNeLaisseRien) {
  const uint32_t autre = NouveauServeurUTI(Base, u"{SRV-2}", u"SRV2");
  EtatsDonnees(A)->ServeurDonneesLance(Donnees, u"poste", {});
  // A already holds a server: refused, and SRV-2 is not reserved for it.
  EXPECT_THROW(EtatsDonnees(A)->ServeurDonneesLance(autre, u"poste", {}), EListError);
  EXPECT_EQ(EtatDonnees(autre), TypeEtatServeur::ES_Arrete);
  EXPECT_FALSE(Surveillance->EstSurveille(true, u"{SRV-2}"));
  EXPECT_EQ(Surveillance->NbInterlocuteurs(), 1u);
  EtatsDonnees(C)->ServeurDonneesLance(autre, u"poste", {});
  EXPECT_EQ(EtatDonnees(autre), TypeEtatServeur::ES_Lance);
}

TEST_F(SurveillanceServeurs, UnEvenementDUnAutreThreadEstRemisAuThreadDeLaBase) {
  EtatsDonnees(A)->ServeurDonneesLance(Donnees, u"poste", {});
  std::thread autre([&] { Deconnecter(A); });
  autre.join();
  // Nothing touched the base from the other thread.
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Lance);
  ASSERT_EQ(Differes.size(), 1u);
  Differes[0]();
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Arrete);
}

TEST_F(SurveillanceServeurs, UnArretQuiEchoueEstJournalise) {
  EtatsDonnees(A)->ServeurDonneesLance(Donnees, u"poste", {});
  // The state service is gone: the failure goes to the journal only.
  B.Ouverte.Interlocuteur->Services->Vider();
  EXPECT_NO_THROW(Deconnecter(A));
  EXPECT_EQ(Journal->Contextes, (std::vector<String>{u"MettreAJourEtatSurDeconnexion"}));
  EXPECT_FALSE(Surveillance->EstSurveille(true, u"{SRV-1}"));
}

TEST(PosteHote, AdresseDEcouteDeBouclageAjoutee) {
  const struct {
    const char16_t* Ecoute;
    const char16_t* Poste;
    std::vector<String> Adresses;
  } cas[] = {
      {u"127.0.0.1", u"poste", {u"10.0.0.5", u"127.0.0.1"}},
      {u"[::1]", u"poste", {u"10.0.0.5", u"::1"}},
      {u"::ffff:127.0.0.2", u"poste", {u"10.0.0.5", u"127.0.0.2"}},
      {u"0.0.0.0", u"poste", {u"10.0.0.5"}},
      {u"192.0.2.7", u"poste", {u"10.0.0.5"}},
      {u"", u"poste", {u"10.0.0.5"}},
  };
  for (const auto& c : cas) {
    TypeParametresPublication p;
    p.AdresseIPEcoute = c.Ecoute;
    p.AffecterPosteHote({u"10.0.0.5"}, c.Poste);
    EXPECT_EQ(p.AdressesIPLocale, c.Adresses) << testing::PrintToString(std::u16string(c.Ecoute));
    EXPECT_EQ(p.NomMachineLocal, u"poste");
  }
  TypeParametresPublication inchange;
  inchange.AdresseIPEcoute = u"127.0.0.1";
  inchange.AdressesIPLocale = {u"ancienne"};
  inchange.NomMachineLocal = u"avant";
  inchange.AffecterPosteHote({u"10.0.0.5"}, u"");
  EXPECT_EQ(inchange.AdressesIPLocale, (std::vector<String>{u"ancienne"}));
  EXPECT_EQ(inchange.NomMachineLocal, u"avant");
}

} // namespace
