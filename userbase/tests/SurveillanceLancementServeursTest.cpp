#include "userbase/SurveillanceLancementServeurs.h"
#include "userbase/tests/NetBaseUTIEssai.h"

#include "serialisation/InfoServiceInvocableAuto.h"

#include <thread>

using namespace EssaiBaseXiUTI;

namespace {

// The state services as the servers call them: a launch is declared to the
// watch before the server is marked launched by its caller.
class TServiceEtatServeursEssai
    : public TImplemente<TServiceBaseUtilisateurs, IServiceEtatServeurDonnees, IServiceEtatServeurSecondaire> {
  QL_CLASSE(TServiceEtatServeursEssai, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  void ServeurDonneesArrete(uint32_t ANumero, int32_t AIdentConnexion) override {
    Arrets.push_back(AIdentConnexion);
    TypeServeurDonnees s = FBaseXiUTI->ServeurDonnees()->Get(ANumero);
    s.Etat = TypeEtatServeur::ES_Arrete;
    s.UtilisePar = TGUID();
    FBaseXiUTI->ServeurDonnees()->ModifierArticle(ANumero, &s);
  }
  void ServeurDonneesLance(uint32_t ANumero, const String& ANomPosteHote,
                           const std::vector<String>& AAdressesIPLocales) override {
    TypeServeurDonnees s = FBaseXiUTI->ServeurDonnees()->Get(ANumero);
    if (s.Etat != TypeEtatServeur::ES_Arrete) return;
    TSurveillanceLancementServeursUTI::De(FBaseXiUTI)->NotifierLancementServeur(true, s.GUID, Appelant);
    s.ParametresPublication.AffecterPosteHote(AAdressesIPLocales, ANomPosteHote);
    s.Etat = TypeEtatServeur::ES_Lance;
    s.UtilisePar = Appelant;
    FBaseXiUTI->ServeurDonnees()->ModifierArticle(ANumero, &s);
  }
  void ServeurDonneesEnService(uint32_t, uint16_t) override {}
  void ServeurSecondaireArrete(uint32_t ANumero, int32_t AIdentConnexion) override {
    Arrets.push_back(AIdentConnexion);
    TypeServeurSecondaire s = FBaseXiUTI->ServeurSecondaire()->Get(ANumero);
    s.Etat = TypeEtatServeur::ES_Arrete;
    FBaseXiUTI->ServeurSecondaire()->ModifierArticle(ANumero, &s);
  }
  void ServeurSecondaireLance(uint32_t ANumero, const String& ANomPosteHote,
                              const std::vector<String>& AAdressesIPLocales) override {
    TypeServeurSecondaire s = FBaseXiUTI->ServeurSecondaire()->Get(ANumero);
    if (s.Etat != TypeEtatServeur::ES_Arrete) return;
    TSurveillanceLancementServeursUTI::De(FBaseXiUTI)->NotifierLancementServeur(false, s.GUID, Appelant);
    s.ParametresPublication.AffecterPosteHote(AAdressesIPLocales, ANomPosteHote);
    s.Etat = TypeEtatServeur::ES_Lance;
    s.UtilisePar = Appelant;
    FBaseXiUTI->ServeurSecondaire()->ModifierArticle(ANumero, &s);
  }
  void ServeurSecondaireEnService(uint32_t, int32_t) override {}

  // The interlocutor of the call being served.
  TGUID Appelant;
  std::vector<int32_t> Arrets;

protected:
  void DeclarerProxies() override {
    for (TRef<TInfoServiceInvocableAuto> info :
         {TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServiceEtatServeurDonnees>(0)),
          TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServiceEtatServeurSecondaire>(0))})
      AjouterProxy(TRef<IProxyServiceInvocable>(
                       Nouveau<TProxyGeneriqueServiceInvocable>(info.Get(), TousLesTypesDeClient, false))
                       .Get());
  }
};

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
  }

  TServiceEtatServeursEssai* Service(const TGUID& AAppelant) {
    Etats->Appelant = AAppelant;
    return Etats.Get();
  }
  void Deconnecter(const TGUID& AInterlocuteur) {
    Ouverte.Interlocuteur->GetAbonnes()->Invocateur()->SurSuppressionIdentifiantImage(AInterlocuteur);
  }
  TypeEtatServeur EtatDonnees(uint32_t ANumero) { return Base->ServeurDonnees()->Get(ANumero).Etat; }
  TypeEtatServeur EtatSecondaire(uint32_t ANumero) { return Base->ServeurSecondaire()->Get(ANumero).Etat; }

  TBaseUTIOuverte Ouverte;
  TBaseXiUTI* Base = Ouverte.Base();
  TRef<TJournalSurveillanceEssai> Journal{Nouveau<TJournalSurveillanceEssai>()};
  TRef<TServiceEtatServeursEssai> Etats{
      Nouveau<TServiceEtatServeursEssai>(Ouverte.Interlocuteur->Services.get(), Base, Ouverte.Net, nullptr)};
  TSurveillanceLancementServeursUTI* Surveillance = nullptr;  // the base's
  std::vector<std::function<void()>> Differes;
  uint32_t Donnees = NouveauServeurUTI(Base, u"{SRV-1}", u"SRV1");
  // A secondary server with the data server's identifier.
  uint32_t Secondaire = NouveauServeurSecondaireUTI(Base, Donnees, u"{SRV-1}", u"web");
  TGUID A = TGUID::Nouveau();
  TGUID B = TGUID::Nouveau();
};

TEST_F(SurveillanceServeurs, UnSecondInterlocuteurNeLancePasUnServeurSurveille) {
  ASSERT_EQ(TSurveillanceLancementServeursUTI::De(Base), Surveillance);
  Service(A)->ServeurDonneesLance(Donnees, u"poste", {});
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Lance);
  // The same interlocutor again: accepted, nothing changes.
  EXPECT_NO_THROW(Surveillance->NotifierLancementServeur(true, u"{SRV-1}", A));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { Surveillance->NotifierLancementServeur(true, u"{SRV-1}", B); }),
            u"Cette publication est en cours d'utilisation");
  EXPECT_EQ(Base->ServeurDonnees()->Get(Donnees).UtilisePar, A);
}

TEST_F(SurveillanceServeurs, LaDeconnexionDuLanceurArreteLeServeurParLeServiceDEtat) {
  Service(A)->ServeurDonneesLance(Donnees, u"poste", {});
  Deconnecter(B);  // launched nothing
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Lance);
  Deconnecter(A);
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Arrete);
  EXPECT_EQ(Etats->Arrets, (std::vector<int32_t>{IdentConnexionControleur}));
  // Another interlocutor may launch it now.
  Service(B)->ServeurDonneesLance(Donnees, u"poste", {});
  EXPECT_EQ(Base->ServeurDonnees()->Get(Donnees).UtilisePar, B);
  EXPECT_TRUE(Journal->Contextes.empty());
}

TEST_F(SurveillanceServeurs, ServeurDeDonneesEtSecondaireDeMemeIdentifiantSurveillesAPart) {
  Service(A)->ServeurDonneesLance(Donnees, u"poste", {});
  Service(B)->ServeurSecondaireLance(Secondaire, u"poste", {});
  EXPECT_EQ(EtatSecondaire(Secondaire), TypeEtatServeur::ES_Lance);
  EXPECT_TRUE(Surveillance->EstSurveille(true, u"{SRV-1}"));
  EXPECT_TRUE(Surveillance->EstSurveille(false, u"{SRV-1}"));
  Deconnecter(B);
  EXPECT_EQ(EtatSecondaire(Secondaire), TypeEtatServeur::ES_Arrete);
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Lance);
}

TEST_F(SurveillanceServeurs, UneSecondeDeclarationRefuseeNeLaisseRien) {
  const uint32_t autre = NouveauServeurUTI(Base, u"{SRV-2}", u"SRV2");
  Service(A)->ServeurDonneesLance(Donnees, u"poste", {});
  // A already holds a server: refused, and SRV-2 is not reserved for it.
  EXPECT_THROW(Service(A)->ServeurDonneesLance(autre, u"poste", {}), EListError);
  EXPECT_EQ(EtatDonnees(autre), TypeEtatServeur::ES_Arrete);
  EXPECT_FALSE(Surveillance->EstSurveille(true, u"{SRV-2}"));
  EXPECT_EQ(Surveillance->NbInterlocuteurs(), 1u);
  Service(B)->ServeurDonneesLance(autre, u"poste", {});
  EXPECT_EQ(EtatDonnees(autre), TypeEtatServeur::ES_Lance);
}

TEST_F(SurveillanceServeurs, UnEvenementDUnAutreThreadEstRemisAuThreadDeLaBase) {
  Service(A)->ServeurDonneesLance(Donnees, u"poste", {});
  std::thread autre([&] { Deconnecter(A); });
  autre.join();
  // Nothing touched the base from the other thread.
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Lance);
  ASSERT_EQ(Differes.size(), 1u);
  Differes[0]();
  EXPECT_EQ(EtatDonnees(Donnees), TypeEtatServeur::ES_Arrete);
}

TEST_F(SurveillanceServeurs, UnArretQuiEchoueEstJournalise) {
  Service(A)->ServeurDonneesLance(Donnees, u"poste", {});
  // The state service is gone: the failure goes to the journal only.
  Ouverte.Interlocuteur->Services->Vider();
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
