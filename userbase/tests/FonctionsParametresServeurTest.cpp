// The setting functions give false for any failure and leave the server as
// it was.
#include "serialisation/InfoServiceInvocableAuto.h"
#include "userbase/FonctionsParametresServeur.h"
#include "userbase/tests/NetBaseUTIEssai.h"

using namespace EssaiBaseXiUTI;

namespace {

QL_RESSOURCE(FonctionsParametresServeurTest, RS_DroitsEssai, u"Droits insuffisants")

// Each call as "method number value"; an unknown number raises as the real
// services do, and so does every call while Refuser is set.
class TServicesServeursEssai
    : public TImplemente<TServiceBaseUtilisateurs, IServiceServeurDonnees, IServiceServeurSecondaire> {
  QL_CLASSE(TServicesServeursEssai, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

#define QL_ESSAI_NOTER(Methode, Table, Valeur)                                                  \
  Verifier(Table, ANumero);                                                                     \
  Appels.push_back(String(u## #Methode) + u" " + IntToStr(int64_t(ANumero)) + u" " + (Valeur));

  void ModifierAdresseIpEcoute(uint32_t ANumero, const String& V) override {
    QL_ESSAI_NOTER(ModifierAdresseIpEcoute, true, V)
  }
  void ModifierPortTcpEcoute(uint32_t ANumero, uint16_t V) override {
    QL_ESSAI_NOTER(ModifierPortTcpEcoute, true, IntToStr(V))
  }
  void ModifierAdresseIpEcouteAdmin(uint32_t ANumero, const String& V) override {
    QL_ESSAI_NOTER(ModifierAdresseIpEcouteAdmin, true, V)
  }
  void ModifierPortTcpEcouteAdmin(uint32_t ANumero, uint16_t V) override {
    QL_ESSAI_NOTER(ModifierPortTcpEcouteAdmin, true, IntToStr(V))
  }
  void ModifierAdressesIpLocales(uint32_t ANumero, const std::vector<String>& V) override {
    QL_ESSAI_NOTER(ModifierAdressesIpLocales, true, Joindre(V))
  }
  void ModifierNomMachineLocale(uint32_t ANumero, const String& V) override {
    QL_ESSAI_NOTER(ModifierNomMachineLocale, true, V)
  }
  void ModifierAdressePublique(uint32_t ANumero, const String& V) override {
    QL_ESSAI_NOTER(ModifierAdressePublique, true, V)
  }
  void ModifierPortTcpPublic(uint32_t ANumero, uint16_t V) override {
    QL_ESSAI_NOTER(ModifierPortTcpPublic, true, IntToStr(V))
  }
  void ModifierAdresseIpEcouteDonnees(uint32_t ANumero, const String& V) override {
    QL_ESSAI_NOTER(ModifierAdresseIpEcouteDonnees, false, V)
  }
  void ModifierPortTcpEcouteDonnees(uint32_t ANumero, uint16_t V) override {
    QL_ESSAI_NOTER(ModifierPortTcpEcouteDonnees, false, IntToStr(V))
  }
  void ModifierAdresseIpEcouteAdminDonnees(uint32_t ANumero, const String& V) override {
    QL_ESSAI_NOTER(ModifierAdresseIpEcouteAdminDonnees, false, V)
  }
  void ModifierPortTcpEcouteAdminDonnees(uint32_t ANumero, uint16_t V) override {
    QL_ESSAI_NOTER(ModifierPortTcpEcouteAdminDonnees, false, IntToStr(V))
  }
  void ModifierChiffre(uint32_t ANumero, bool V) override {
    QL_ESSAI_NOTER(ModifierChiffre, false, String(V ? u"vrai" : u"faux"))
  }
  void ModifierRacine(uint32_t ANumero, const String& V) override { QL_ESSAI_NOTER(ModifierRacine, false, V) }
  void ModifierAdressesIpLocalesDonnees(uint32_t ANumero, const std::vector<String>& V) override {
    QL_ESSAI_NOTER(ModifierAdressesIpLocalesDonnees, false, Joindre(V))
  }
  void ModifierNomMachineLocaleDonnees(uint32_t ANumero, const String& V) override {
    QL_ESSAI_NOTER(ModifierNomMachineLocaleDonnees, false, V)
  }
  void ModifierUrlPubliqueDonnees(uint32_t ANumero, const String& V) override {
    QL_ESSAI_NOTER(ModifierUrlPubliqueDonnees, false, V)
  }
  void ModifierPortTcpPublicDonnees(uint32_t ANumero, uint16_t V) override {
    QL_ESSAI_NOTER(ModifierPortTcpPublicDonnees, false, IntToStr(V))
  }
#undef QL_ESSAI_NOTER

  // Not reached by the functions.
  void Creer(const String&, bool, uint32_t&) override {}
  void CreerSansNom(uint32_t&) override {}
  void CreerAvecGUID(const String&, uint32_t&) override {}
  void Dupliquer(uint32_t, bool, uint32_t&) override {}
  void ModifierNomSysteme(uint32_t, const String&) override {}
  void ModifierNomPublie(uint32_t, const String&) override {}
  void SupprimerAssociationPosteHote(uint32_t) override {}
  void Supprimer(uint32_t) override {}
  void SupprimerTableau(const std::vector<uint32_t>&) override {}
  void AppliquerUnModele(uint32_t, uint32_t) override {}
  void Creer(uint32_t, TypeGenreServeurSecondaire, const String&, const String&, uint32_t&) override {}
  void CreerAvecGUID(uint32_t, const String&, TypeGenreServeurSecondaire, const String&, const String&,
                     uint32_t&) override {}

  bool Refuser = false;
  std::vector<String> Appels;

protected:
  void DeclarerProxies() override {
    for (TRef<TInfoServiceInvocableAuto> info :
         {TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServiceServeurDonnees>(0)),
          TRef<TInfoServiceInvocableAuto>(NouvelleInfoServiceInvocable<IServiceServeurSecondaire>(0))})
      AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  static String Joindre(const std::vector<String>& AValeurs) {
    String r;
    for (const String& v : AValeurs) r += (r.empty() ? u"" : u",") + v;
    return r;
  }
  void Verifier(bool ADonnees, uint32_t ANumero) {
    if (Refuser) throw Exception(Res(RS_DroitsEssai));
    if (ADonnees) FBaseXiUTI->ServeurDonnees()->Get(ANumero);
    else FBaseXiUTI->ServeurSecondaire()->Get(ANumero);
  }
};

class FonctionsParametresServeur : public ::testing::Test {
protected:
  TBaseUTIOuverte Ouverte;
  TBaseXiUTI* Base = Ouverte.Base();
  uint32_t Donnees = NouveauServeurUTI(Base, u"{SRV-1}", u"SRV1");
  uint32_t Secondaire = NouveauServeurSecondaireUTI(Base, Donnees, u"{SEC-1}", u"web");
};

TEST_F(FonctionsParametresServeur, ChaqueFonctionAppelleSaMethodeEtRendFauxPourToutEchec) {
  struct Cas {
    std::function<bool(TBaseXiUTI*, uint32_t)> Fonction;
    bool SurDonnees;
    String Appel;
  };
  const std::vector<Cas> cas = {
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierAdresseIpEcoute(b, n, u"10.0.0.1"); }, true,
       u"ModifierAdresseIpEcoute # 10.0.0.1"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierPortTcpEcoute(b, n, 8080); }, true,
       u"ModifierPortTcpEcoute # 8080"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierAdresseIpEcouteAdmin(b, n, u"10.0.0.2"); }, true,
       u"ModifierAdresseIpEcouteAdmin # 10.0.0.2"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierPortTcpEcouteAdmin(b, n, 8081); }, true,
       u"ModifierPortTcpEcouteAdmin # 8081"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierAdressesIpLocales(b, n, {u"a", u"b"}); }, true,
       u"ModifierAdressesIpLocales # a,b"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierNomMachineLocale(b, n, u"poste"); }, true,
       u"ModifierNomMachineLocale # poste"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierAdressePublique(b, n, u"ecole.be"); }, true,
       u"ModifierAdressePublique # ecole.be"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierPortTcpPublic(b, n, 443); }, true,
       u"ModifierPortTcpPublic # 443"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierAdresseIpEcouteDonnees(b, n, u"10.0.1.1"); }, false,
       u"ModifierAdresseIpEcouteDonnees # 10.0.1.1"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierPortTcpEcouteDonnees(b, n, 80); }, false,
       u"ModifierPortTcpEcouteDonnees # 80"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierChiffre(b, n, true); }, false,
       u"ModifierChiffre # vrai"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierRacine(b, n, u"pronote"); }, false,
       u"ModifierRacine # pronote"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierAdresseIpEcouteAdminDonnees(b, n, u"10.0.1.2"); },
       false, u"ModifierAdresseIpEcouteAdminDonnees # 10.0.1.2"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierPortTcpEcouteAdminDonnees(b, n, 81); }, false,
       u"ModifierPortTcpEcouteAdminDonnees # 81"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierAdressesIpLocalesDonnees(b, n, {u"c"}); }, false,
       u"ModifierAdressesIpLocalesDonnees # c"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierNomMachineLocaleDonnees(b, n, u"hote"); }, false,
       u"ModifierNomMachineLocaleDonnees # hote"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierUrlPubliqueDonnees(b, n, u"https://x"); }, false,
       u"ModifierUrlPubliqueDonnees # https://x"},
      {[](TBaseXiUTI* b, uint32_t n) { return EssayerModifierPortTcpPublicDonnees(b, n, 8443); }, false,
       u"ModifierPortTcpPublicDonnees # 8443"},
  };
  // No service registered yet: false, nothing raised.
  for (const Cas& c : cas) EXPECT_FALSE(c.Fonction(Base, c.SurDonnees ? Donnees : Secondaire));
  EXPECT_FALSE(cas[0].Fonction(nullptr, Donnees));

  TRef<TServicesServeursEssai> services{
      Nouveau<TServicesServeursEssai>(Ouverte.Interlocuteur->Services.get(), Base, Ouverte.Net, nullptr)};
  for (const Cas& c : cas) {
    const uint32_t numero = c.SurDonnees ? Donnees : Secondaire;
    String attendu = c.Appel;
    attendu.replace(attendu.find(u'#'), 1, IntToStr(int64_t(numero)));
    SCOPED_TRACE(ChaineVersUtf8(attendu));
    services->Appels.clear();
    EXPECT_TRUE(c.Fonction(Base, numero));
    EXPECT_EQ(services->Appels, (std::vector<String>{attendu}));
    // A number no server bears, then a refused right.
    services->Appels.clear();
    EXPECT_FALSE(c.Fonction(Base, 999));
    services->Refuser = true;
    EXPECT_FALSE(c.Fonction(Base, numero));
    services->Refuser = false;
    EXPECT_TRUE(services->Appels.empty());
  }
}

} // namespace
