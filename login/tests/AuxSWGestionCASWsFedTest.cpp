// The controller's answers to the CAS and WS-Federation administration
// services, and its maker of WS-Federation clients, registered as the
// controller registers it.
#include "login/administration/AuxSWGestionCASWsFed.h"
#include "login/delegation/InstanciateurClientWsFedRoduruzivaVN.h"
#include "login/tests/DelegationEssai.h"
#include "tests/support/CertificatsEssai.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace EssaiDelegation;

namespace {

using PU = TypeProfilUtilisateurCas;
using SvcW = TypeProfilUtilisateurSvcW;
using SCS = TypeStatutContactServeur;

const TGUID KIdWsFed = TGUID::De("{0C0C0C0C-0000-4000-8000-00000000000C}");
const TGUID KInconnu = TGUID::De("{0D0D0D0D-0000-4000-8000-00000000000D}");

class AuxSWGestionDelegation : public TEssaiFabrique {
protected:
  AuxSWGestionDelegation() {
    EnregistrerParametresWsFedEssai();
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
    Gestion = GestionDelegationEnMemoire(Persistance.Get());
  }

  // A set of the manager's, with its own service address when AUrl is given.
  void Ajouter(DA AProtocole, const TGUID& AId, const String& AUrl) {
    TRef<IParametresDelegationAuthentification> p = Gestion->CreerParametres(AProtocole, AId, u"P", KSource, AUrl);
    ASSERT_TRUE(p);
    Gestion->SetParametresDelegation(p.Get());
  }

  TRef<TPersistanceMemoire> Persistance;
  TRef<TGestionDelegationDAuthentificationMaitre> Gestion;
};

TEST_F(AuxSWGestionDelegation, LAdressePubliqueEstCelleDuParametrageSinonLeModeleDuProtocole) {
  Gestion->SetUrlPubliqueModele(DA::daCAS, u"https://modele.cas/vn");
  Gestion->SetUrlPubliqueModele(DA::daWsFed, u"https://modele.wsfed/vn");
  Ajouter(DA::daCAS, KIdA, u"https://service.a/vn");
  Ajouter(DA::daCAS, KIdB, u"");
  Ajouter(DA::daWsFed, KIdWsFed, u"https://service.wsfed/vn");
  TRef<IAuxSWGestionCAS> cas(Nouveau<TAuxSWGestionCASRoduruzivaVN>(Gestion.Get()));
  TRef<IAuxSWGestionWsFed> wsFed(Nouveau<TAuxSWGestionWsFedRoduruzivaVN>(Gestion.Get()));
  const struct {
    const char* Cas;
    IInterface* Aux;
    TGUID Id;
    const char16_t* Attendu;
  } cases[] = {
      {"CAS set with its own address", cas.Get(), KIdA, u"https://service.a/vn"},
      {"CAS set without one", cas.Get(), KIdB, u"https://modele.cas/vn"},
      {"unknown set", cas.Get(), KInconnu, u"https://modele.cas/vn"},
      {"a WS-Federation set asked of the CAS side", cas.Get(), KIdWsFed, u"https://modele.cas/vn"},
      {"WS-Federation set with its own address", wsFed.Get(), KIdWsFed, u"https://service.wsfed/vn"},
      {"a CAS set asked of the WS-Federation side", wsFed.Get(), KIdA, u"https://modele.wsfed/vn"},
      {"unknown WS-Federation set", wsFed.Get(), KInconnu, u"https://modele.wsfed/vn"},
  };
  for (const auto& c : cases) {
    const String url = c.Aux == cas.Get() ? cas->GetUrlPublique(c.Id) : wsFed->GetUrlPublique(c.Id);
    EXPECT_EQ(url, c.Attendu) << c.Cas;
  }
}

TEST_F(AuxSWGestionDelegation, LeControleurNaNiEspacesNiModelesNiAccesInvite) {
  Ajouter(DA::daCAS, KIdA, u"https://service.a/vn");
  TRef<IAuxSWGestionCAS> cas(Nouveau<TAuxSWGestionCASRoduruzivaVN>(Gestion.Get()));
  TRef<IAuxSWGestionWsFed> wsFed(Nouveau<TAuxSWGestionWsFedRoduruzivaVN>(Gestion.Get()));
  for (int32_t espace : {0, 3, 255}) EXPECT_EQ(cas->GetProfilEspace(espace), PU::pucProfesseurs) << espace;
  EXPECT_TRUE(cas->GetCorrespondancesEspacesCategories(TypeParamAuthCas()).empty());
  EXPECT_TRUE(cas->GetModelesConfigENT(KIdA).empty());
  EXPECT_EQ(cas->GetUrlAccesInviteSansCAS(), u"");
  EXPECT_EQ(wsFed->GetUrlAccesInviteSansWsFed(), u"");

  // The model of a configuration is blank, not the defaults of a new set.
  const TypeParamAuthCas modele = cas->GetModeleConfigCAS(KIdA, 7);
  EXPECT_FALSE(modele.ConfigStandard);
  EXPECT_FALSE(modele.DirectToutLeTemps);
  EXPECT_EQ(modele.IDModeleConfig, 0u);
  EXPECT_EQ(modele.UrlServeurCas, u"");
  for (const String& nom : modele.NomsAttributs) EXPECT_EQ(nom, u"");
  for (const std::vector<String>& filtre : modele.FiltresCategories) EXPECT_TRUE(filtre.empty());
  EXPECT_EQ(ValeurListeErreurs(modele.ErreursAEnvoyer), 0u);

  // Notices of changes and models change nothing stored.
  const String avant = Persistance->Texte();
  cas->SurParametresCASModifies(KIdA);
  cas->AppliquerModeleConfigENT(KIdA, 1);
  cas->MAJModelesConfigENT();
  EXPECT_EQ(Persistance->Texte(), avant);
  EXPECT_EQ(Gestion->GetParametresParId(DA::daCAS, KIdA)->GetNom(), u"P");
}

TEST(AuxSWGestionWsFed, SeulsLesPersonnelsOntDesGroupes) {
  auto filtres = [](std::initializer_list<std::pair<PU, std::vector<String>>> AFiltres) {
    TypeParamAuthWsFed p;
    for (const auto& [profil, valeurs] : AFiltres) p.Filtres(profil) = valeurs;
    return p;
  };
  const struct {
    const char* Cas;
    TypeParamAuthWsFed Param;
    std::vector<std::pair<SvcW, String>> Attendu;
  } cases[] = {
      {"no filter", TypeParamAuthWsFed(), {}},
      {"teachers and pupils only", filtres({{PU::pucProfesseurs, {u"Profs"}}, {PU::pucEleves, {u"Eleves"}}}), {}},
      {"both kinds of staff, administrative first",
       filtres({{PU::pucPersonnelsTechniques, {u"Agents"}},
                {PU::pucPersonnelsAdministratifs, {u"Direction", u"Secretariat"}},
                {PU::pucProfesseurs, {u"Profs"}}}),
       {{SvcW::Pu_PersonnelsAdministratifs, u"Direction;Secretariat"}, {SvcW::Pu_PersonnelsTechniques, u"Agents"}}},
      {"technical staff alone", filtres({{PU::pucPersonnelsTechniques, {u"Agents"}}}),
       {{SvcW::Pu_PersonnelsTechniques, u"Agents"}}},
  };
  TRef<IAuxSWGestionWsFed> wsFed(Nouveau<TAuxSWGestionWsFedRoduruzivaVN>(nullptr));
  for (const auto& c : cases) {
    std::vector<std::pair<SvcW, String>> obtenu;
    for (const TCorrespProfilsUtilisateurGroupes& g : wsFed->GetCorrespondancesProfilsGroupes(c.Param))
      obtenu.emplace_back(g.ProfilUtilisateur, g.Groupes);
    EXPECT_EQ(obtenu, c.Attendu) << c.Cas;
  }
}

// ---------------------------------------------------------------------------
// The WS-Federation client

const std::vector<String>& Administratifs(const TypeParamAuthWsFed& AParam) {
  return AParam.FiltresGroupes[static_cast<size_t>(PU::pucPersonnelsAdministratifs)];
}

// Settings whose provider answered: the metadata themselves are the
// reader's business.
class TParametresWsFedContacte : public TParametresDelegationWsFed {
  QL_CLASSE(TParametresWsFedContacte, TParametresDelegationWsFed)
public:
  TParametresWsFedContacte()
      : TParametresDelegationWsFed(KIdWsFed, u"ADFS", KSource, nullptr, nullptr, nullptr, nullptr) {}
  TypeStatutContactServeur GetStatutContactServeur() override { return Statut; }
  SCS Statut = SCS::scs_Contacte;
};

class InstanciateurClientWsFed : public QuorlinTest::TEssaiCertificatsChiffrement {
protected:
  void SetUp() override {
    TFabriqueDelegationAuthentification::AjouterInstanciateurClient(
        DA::daWsFed, DC::dcLourd,
        TRef<IInstanciateurClientAuthentification>(Nouveau<TInstanciateurClientWsFedRoduruzivaVN>()).Get());
    Parametres = TRef<TParametresWsFedContacte>(Nouveau<TParametresWsFedContacte>());
    TypeParamAuthWsFed param;
    param.URLMetadataServeur = u"https://adfs.exemple/FederationMetadata/2007-06/FederationMetadata.xml";
    param.Claims = {{u"urn:upn", u"UPN"}, {u"urn:nom", u"Nom"}};
    param.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique) = u"urn:upn";
    param.Filtres(PU::pucPersonnelsAdministratifs) = {u"Direction"};
    Parametres->SetParamAuthWsFed(param);
  }
  void TearDown() override {
    TFabriqueDelegationAuthentification::Nettoyer();
    TEssaiCertificatsChiffrement::TearDown();
  }
  void Decorer(ICertificat* ACertificat) {
    TRef<IInterface> decoration(static_cast<IDecorationParametresAvecCertificat*>(
        Nouveau<TDecorationParametresAvecCertificat>(ACertificat)));
    Parametres->AjouterDecoration(IDecorationParametresAvecCertificat::IID, decoration.Get());
  }
  static std::string Echec(IParametresDelegationAuthentification* AParametres) {
    try {
      TFabriqueDelegationAuthentification::InstancierClient(DC::dcLourd, AParametres, nullptr);
    } catch (const Exception& e) {
      return U8(e.Message());
    }
    return "no failure";
  }

  // The settings as the factory sees them.
  IParametresDelegationAuthentificationWsFed* P() { return Parametres.Get(); }

  TRef<TParametresWsFedContacte> Parametres;
};

TEST_F(InstanciateurClientWsFed, LeClientPorteLeCertificatEtUneCopieDuParametrage) {
  ASSERT_TRUE(CreerCertificats({"controleur"})) << "openssl is needed";
  TRef<ICertificat> certificat = Certificat("controleur");
  Decorer(certificat.Get());
  TRef<TClientAuthentification> client =
      TFabriqueDelegationAuthentification::InstancierClient(DC::dcLourd, P(), nullptr);
  auto* wsFed = dynamic_cast<TClientWsFed*>(client.Get());
  ASSERT_NE(wsFed, nullptr);
  EXPECT_EQ(wsFed->Certificat(), certificat.Get());
  EXPECT_EQ(wsFed->ParamAuthWsFed().Claims.size(), 2u);
  EXPECT_EQ(Administratifs(wsFed->ParamAuthWsFed()), std::vector<String>{u"Direction"});
  // A copy: later changes of the settings leave the client as it was made.
  TypeParamAuthWsFed change = Parametres->GetParamAuthWsFed();
  change.Filtres(PU::pucPersonnelsAdministratifs).clear();
  Parametres->SetParamAuthWsFed(change);
  EXPECT_EQ(Administratifs(wsFed->ParamAuthWsFed()), std::vector<String>{u"Direction"});
  // Only the rich clients get one.
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierClient(DC::dcLeger, P(), nullptr));
}

TEST_F(InstanciateurClientWsFed, SansCertificatOuSansFournisseurPasDeClient) {
  const std::string sansCertificat = U8(Res(RS_CertificatObligatoireClientWsFed));
  EXPECT_EQ(Echec(P()), sansCertificat) << "no decoration";
  Decorer(nullptr);
  EXPECT_EQ(Echec(P()), sansCertificat) << "a decoration without a certificate";

  ASSERT_TRUE(CreerCertificats({"controleur"})) << "openssl is needed";
  Supports<IDecorationParametresAvecCertificat>(P())->SetCertificat(Certificat("controleur").Get());
  // The client's own checks still hold.
  Parametres->Statut = SCS::scs_Erreur;
  EXPECT_EQ(Echec(P()), U8(Res(ClientWsFed_RS_ServeurWsFedPasContacte)));
  // Settings of another protocol are no WS-Federation settings.
  TRef<IParametresDelegationAuthentificationCAS> cas(Nouveau<TParametresDelegationCas>(KIdA, u"ENT", KSource, nullptr));
  TRef<IInstanciateurClientAuthentification> instanciateur(Nouveau<TInstanciateurClientWsFedRoduruzivaVN>());
  EXPECT_THROW(instanciateur->CreerClient(cas.Get(), nullptr), EIntfCastError);
}

} // namespace
