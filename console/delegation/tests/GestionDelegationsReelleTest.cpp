// The delegation management of a running controller: every command is one
// call followed by one re-read, the assignments always carry the four
// protocols, EduConnect is never listed nor sent, and a SAML creation is
// followed through the state of the set it created only.
#include "console/delegation/FrameParametresClientCas.h"
#include "console/delegation/GestionASDelegationsAuthentification.h"
#include "console/settings/tests/EntiteControleurEssai.h"
#include "console/settings/tests/ControleurConnecteEssai.h"
#include "console/delegation/tests/MetadataFournisseurEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using DA = TypeDelegationAuthentification;
namespace fs = std::filesystem;

// The controller's service as the console reaches it, with the names of
// the calls made and the last assignments sent.
class TServiceJournalise
    : public TImplemente<TObjetInterfacable, IServiceASGestionDelegationsAuthentifications> {
  QL_CLASSE(TServiceJournalise, TObjetInterfacable)
public:
  TServiceJournalise(IServiceASGestionDelegationsAuthentifications* AReel, std::vector<std::string>& AAppels,
                     TArrayAffectationProtocole& AAffectations)
      : FReel(AReel), FAppels(AAppels), FAffectations(AAffectations) {}

  void GetInfos(TBytes& E, bool& G, TArrayDelegationAuthentification& D) override {
    FAppels.push_back("GetInfos");
    FReel->GetInfos(E, G, D);
  }
  TGUID CreerParametresCas(const String& N, const String& U, const TypeParamAuthCas& P) override {
    FAppels.push_back("CreerParametresCas");
    return FReel->CreerParametresCas(N, U, P);
  }
  void ModifierParametresCas(const TGUID& I, const String& N, const String& U, const TypeParamAuthCas& P) override {
    FAppels.push_back("ModifierParametresCas");
    FReel->ModifierParametresCas(I, N, U, P);
  }
  TGUID CreerParametresWsFed(const String& N, const String& U, const TypeParamAuthWsFed& P) override {
    FAppels.push_back("CreerParametresWsFed");
    return FReel->CreerParametresWsFed(N, U, P);
  }
  void ModifierParametresWsFed(const TGUID& I, const String& N, const String& U, const TypeParamAuthWsFed& P,
                               bool F) override {
    FAppels.push_back("ModifierParametresWsFed");
    FReel->ModifierParametresWsFed(I, N, U, P, F);
  }
  TGUID CreerParametresSaml(const String& N, const String& U, const String& M, const String& I, bool A, bool B,
                            bool C) override {
    FAppels.push_back("CreerParametresSaml");
    const TGUID id = FReel->CreerParametresSaml(N, U, M, I, A, B, C);
    // Once only.
    if (std::function<void()> apres = std::exchange(ApresCreation, nullptr)) apres();
    return id;
  }
  void ModifierParametresSaml(const TGUID& G, const String& N, const String& U, const String& M, const String& I,
                              bool A, bool B, bool C) override {
    FAppels.push_back("ModifierParametresSaml");
    FReel->ModifierParametresSaml(G, N, U, M, I, A, B, C);
  }
  void AffecterEmpreinteCertificat(const TBytes& E) override {
    FAppels.push_back("AffecterEmpreinteCertificat");
    FReel->AffecterEmpreinteCertificat(E);
  }
  void AffecterActif(DA P, const TGUID& I, bool A) override {
    FAppels.push_back("AffecterActif");
    FReel->AffecterActif(P, I, A);
  }
  void AffecterModesDeLoginOuEspaces(const TArrayAffectationProtocole& A) override {
    FAppels.push_back("AffecterModesDeLoginOuEspaces");
    FAffectations = A;
    FReel->AffecterModesDeLoginOuEspaces(A);
  }
  void SupprimerConfiguration(DA P, const TGUID& I) override {
    FAppels.push_back("SupprimerConfiguration");
    FReel->SupprimerConfiguration(P, I);
  }
  String GetFederationMetadata() override {
    FAppels.push_back("GetFederationMetadata");
    return FReel->GetFederationMetadata();
  }
  // Run on the controller's side of the call, once the set is made.
  static inline std::function<void()> ApresCreation;

private:
  TRef<IServiceASGestionDelegationsAuthentifications> FReel;
  std::vector<std::string>& FAppels;
  TArrayAffectationProtocole& FAffectations;
};

// The controller's entity whose delegation service goes through the
// journal above.
class TEntiteJournalisee : public TGestionServeurAdministreRoduruzivaVN {
  QL_CLASSE(TEntiteJournalisee, TGestionServeurAdministreRoduruzivaVN)
public:
  using TGestionServeurAdministreRoduruzivaVN::TGestionServeurAdministreRoduruzivaVN;
  bool TryGetServiceDeGuid(const TGUID& AGuid, TRef<IInterface>& AService) override {
    if (!TGestionServeurAdministreRoduruzivaVN::TryGetServiceDeGuid(AGuid, AService)) return false;
    if (AGuid == IServiceASGestionDelegationsAuthentifications::IID) {
      TRef<IServiceASGestionDelegationsAuthentifications> reel =
          Supports<IServiceASGestionDelegationsAuthentifications>(AService);
      AService = TRef<IInterface>(static_cast<IServiceASGestionDelegationsAuthentifications*>(
          Nouveau<TServiceJournalise>(reel.Get(), Appels, Affectations)));
    }
    return true;
  }
  // The controller's own, past the journal.
  TRef<IServiceASGestionDelegationsAuthentifications> ServiceReel() {
    TRef<IInterface> service;
    TGestionServeurAdministreRoduruzivaVN::TryGetServiceDeGuid(IServiceASGestionDelegationsAuthentifications::IID,
                                                               service);
    return Supports<IServiceASGestionDelegationsAuthentifications>(service);
  }
  std::vector<std::string> Appels;
  TArrayAffectationProtocole Affectations;
};

// A provider of a protocol the controller's factories do not handle.
class TFournisseurEduConnect : public TImplemente<TObjetInterfacable, IFournisseurInformationDelegation> {
  QL_CLASSE(TFournisseurEduConnect, TObjetInterfacable)
public:
  TGUID GetIdParametres() override { return {}; }
  String GetNom() override { return u"EduConnect"; }
  void SetNom(const String&) override {}
  TypeModesDeLogin GetModesDeLogin() override { return {}; }
  TypeOrdinauxEspaces GetEspaces() override { return {}; }
  DA GetProtocole() override { return DA::daEduConnect; }
  bool GereEntityIdForce() override { return false; }
  void VerifierCertificat(ICertificat*) override {}
  std::unique_ptr<TObjet> CreerFrameParametres() override { return nullptr; }
};

class GestionDelegationsReelle : public QuorlinTest::ControleurConnecteEssai::TEssaiControleurConnecte {
protected:
  // Only the commands re-read the delegations.
  ::testing::AssertionResult Connecter() {
    if (::testing::AssertionResult r = TEssaiControleurConnecte::Connecter(); !r) return r;
    FEntite->ActiverActualisation(false);
    FGestion = FEntite->GetObjet<TGestionASDelegationsAuthentification>();
    if (!FGestion) return ::testing::AssertionFailure() << "no delegation management in the entity";
    return ::testing::AssertionSuccess();
  }
  TGestionServeurAdministreRoduruzivaVN* CreerEntite(IFabriqueConnecteursServicesCommunication* AFabrique) override {
    TypeServicesConsoleRoduruzivaVN services;
    services.Attente = FConsole->Attente;
    services.GestionTraitementDiffere = TRef<IGestionTraitementDiffere>(FConsole->Traitements.Get());
    services.InformationApplication = InformationConsole();
    services.IdentiteClient = TUtilitaireInfoProtection::ConstruireInfoStd(services.InformationApplication.Get());
    FJournalisee = Nouveau<TEntiteJournalisee>(
        AFabrique, u"{5B7E2C1A-8D3F-4E6B-9A0C-2F1E3D4C5B6A}",
        static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()), services);
    FConsole->Verrou->Active = FJournalisee;
    return FJournalisee;
  }
  // The calls the command made.
  std::vector<std::string> Appels(const std::function<void()>& ACommande) {
    FJournalisee->Appels.clear();
    ACommande();
    return FJournalisee->Appels;
  }
  const TypeGestionParametreDelegationAuth* Entree(const TGUID& AId) const {
    for (const TypeGestionParametreDelegationAuth& e : FGestion->Parametres())
      if (e.IdParametres == AId) return &e;
    return nullptr;
  }

  TEntiteJournalisee* FJournalisee = nullptr;  // FEntite
  TGestionASDelegationsAuthentification* FGestion = nullptr;
};

using VA = std::vector<std::string>;

TEST_F(GestionDelegationsReelle, ChaqueCommandeUnAppelPuisUneRelecture) {
  ASSERT_TRUE(Connecter());
  FGestion->Actualiser();
  EXPECT_TRUE(FGestion->Parametres().empty());
  EXPECT_EQ(FGestion->Certificat(), nullptr);

  // Creation from the provider of a new set: the controller's proposed URL.
  TRef<IFournisseurInformationDelegation> nouveau = FGestion->CreerFournisseurNouveauxParametres(DA::daCAS);
  ASSERT_TRUE(nouveau);
  EXPECT_TRUE(nouveau->GetIdParametres().EstVide());
  EXPECT_TRUE(nouveau->GetNom().empty());
  EXPECT_TRUE(nouveau->GetModesDeLogin().EstVide());
  TRef<IFournisseurInformationCas> cas = Supports<IFournisseurInformationCas>(nouveau.Get());
  ASSERT_TRUE(cas);
  cas->SetNom(u"ENT");
  cas->SetUrlDeService(u"https://varnelle.exemple/cas");
  TypeParamAuthCas p = cas->GetParamAuthCas();
  p.UrlServeurCas = u"https://cas.exemple/cas";
  cas->SetParamAuthCas(p);
  TGUID id{};
  EXPECT_EQ(Appels([&] { id = FGestion->Creer(nouveau.Get()); }), (VA{"CreerParametresCas", "GetInfos"}));
  ASSERT_FALSE(id.EstVide());
  const TypeGestionParametreDelegationAuth* e = Entree(id);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Protocole, DA::daCAS);
  EXPECT_EQ(e->Nom, u"ENT");
  EXPECT_FALSE(e->Actif);
  EXPECT_FALSE(FGestion->EstActif(DA::daCAS));
  TRef<IFournisseurInformationCas> lu = Supports<IFournisseurInformationCas>(e->FournisseurInformation.Get());
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetUrlDeService(), u"https://varnelle.exemple/cas");
  EXPECT_EQ(lu->GetParamAuthCas().UrlServeurCas, u"https://cas.exemple/cas");

  // Modification through the listed provider.
  lu->SetNom(u"ENT académique");
  EXPECT_EQ(Appels([&] { FGestion->Modifier(lu.Get()); }), (VA{"ModifierParametresCas", "GetInfos"}));
  ASSERT_TRUE(Entree(id));
  EXPECT_EQ(Entree(id)->Nom, u"ENT académique");
  // The provider kept is a snapshot: the re-read built a new one.
  EXPECT_NE(Entree(id)->FournisseurInformation.Get(), static_cast<IFournisseurInformationDelegation*>(lu.Get()));

  EXPECT_EQ(Appels([&] { FGestion->AffecterActif(DA::daCAS, id, true); }), (VA{"AffecterActif", "GetInfos"}));
  ASSERT_TRUE(Entree(id));
  EXPECT_TRUE(Entree(id)->Actif);
  EXPECT_TRUE(FGestion->EstActif(DA::daCAS));
  ASSERT_TRUE(FGestion->GetFournisseurActif(DA::daCAS));
  EXPECT_EQ(FGestion->GetFournisseurActif(DA::daCAS)->GetIdParametres(), id);

  // The assignments: the four protocols in their order, empty sets for
  // those given nothing; the first set of CAS then holds the mode.
  TParProtocole<TypeModesDeLogin> modes{};
  TParProtocole<TypeOrdinauxEspaces> espaces{};
  modes[size_t(DA::daCAS)] = TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif};
  EXPECT_EQ(Appels([&] { FGestion->AffecterModesDeLoginOuEspaces(modes, espaces); }),
            (VA{"AffecterModesDeLoginOuEspaces", "GetInfos"}));
  const TArrayAffectationProtocole& a = FJournalisee->Affectations;
  ASSERT_EQ(a.size(), 4u);
  const DA ordre[] = {DA::daCAS, DA::daWsFed, DA::daEduConnect, DA::daSAML};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(a[i].Protocole, ordre[i]);
    EXPECT_TRUE(a[i].Espaces.EstVide());
    EXPECT_EQ(a[i].ModesDeLogin.EstVide(), i != 0);
  }
  EXPECT_TRUE(FGestion->GetModesDeLoginDuProtocole(DA::daCAS).Contient(TypeModeDeLogin::ML_ModeAdministratif));
  EXPECT_TRUE(FGestion->GetModesDeLoginDuProtocole(DA::daSAML).EstVide());

  EXPECT_EQ(Appels([&] { FGestion->SupprimerConfiguration(DA::daCAS, id); }),
            (VA{"SupprimerConfiguration", "GetInfos"}));
  EXPECT_FALSE(Entree(id));
  EXPECT_FALSE(FGestion->EstActif(DA::daCAS));
  EXPECT_TRUE(FGestion->GetModesDeLoginDuProtocole(DA::daCAS).EstVide());
}

// A provider is a snapshot of its set: the controller's later changes show
// only in the providers of the next re-read.  Its certificate check looks
// at its current service URL; a set of another protocol is refused.
TEST_F(GestionDelegationsReelle, FournisseursInstantanes) {
  ASSERT_TRUE(Connecter());
  FGestion->Actualiser();
  TRef<IFournisseurInformationDelegation> nouveau = FGestion->CreerFournisseurNouveauxParametres(DA::daCAS);
  ASSERT_TRUE(nouveau);
  nouveau->SetNom(u"ENT");
  const TGUID id = FGestion->Creer(nouveau.Get());
  ASSERT_TRUE(Entree(id));
  TRef<IFournisseurInformationDelegation> avant = Entree(id)->FournisseurInformation;
  TParProtocole<TypeModesDeLogin> modes{};
  modes[size_t(DA::daCAS)] = TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif};
  FGestion->AffecterModesDeLoginOuEspaces(modes, {});
  ASSERT_TRUE(Entree(id));
  EXPECT_TRUE(Entree(id)->FournisseurInformation->GetModesDeLogin().Contient(TypeModeDeLogin::ML_ModeAdministratif));
  EXPECT_TRUE(avant->GetModesDeLogin().EstVide());

  TRef<IFournisseurInformationCas> cas = Supports<IFournisseurInformationCas>(avant.Get());
  ASSERT_TRUE(cas);
  cas->SetUrlDeService(u"http://varnelle.exemple/cas");
  try {
    cas->VerifierCertificat(nullptr);
    ADD_FAILURE() << "an http service URL was accepted";
  } catch (const std::exception& E) {
    EXPECT_EQ(MessageException(E), u"L'URL doit commencer par https://");
  }
  // The entity's CAS factory gives the CAS window.
  std::unique_ptr<TObjet> fenetre = cas->CreerFrameParametres();
  EXPECT_TRUE(dynamic_cast<TFrameParametresClientCasVN*>(fenetre.get()));
  fenetre.reset();

  TBytes empreinte;
  bool gere = false;
  TArrayDelegationAuthentification delegations;
  FJournalisee->ServiceReel()->GetInfos(empreinte, gere, delegations);
  ASSERT_FALSE(delegations.empty());
  ASSERT_EQ(delegations[0]->GetProtocole(), DA::daCAS);
  ASSERT_EQ(delegations[0]->GetParametres().size(), 1u);
  TRef<IInstanciateurFournisseurInformationDelegation> saml(
      Nouveau<TInstanciateurFournisseurInformationsSaml>(FEntite.get(), nullptr));
  EXPECT_THROW(saml->InstancierFournisseur(delegations[0].Get(), delegations[0]->GetParametres()[0].Get()),
               EIntfCastError);
  EXPECT_FALSE(saml->InstancierFournisseurNouveau(nullptr));
}

// The certificate of the delegations: one in the controller's machine
// store (the console reads the same folders), chosen then removed.
TEST_F(GestionDelegationsReelle, CertificatChoisiPuisRetire) {
  QuorlinTest::Pairs::TDossier pki("delegation-certificat");
  QuorlinTest::Pairs::TAutoriteEssai autorite(pki.Chemin());
  autorite.Signer("serveur", "localhost");
  const fs::path my = FControleur.Banc.Certificats() / "MY";
  fs::create_directories(my);
  fs::copy_file(pki.Chemin() / "serveur.pem", my / "serveur.pem");
  fs::copy_file(pki.Chemin() / "serveur.key", my / "serveur.key");
  DefinirRacineMagasinsCertificats(true, U(FControleur.Banc.Certificats().string()));
  struct TRacineParDefaut {
    ~TRacineParDefaut() { DefinirRacineMagasinsCertificats(true, u""); }
  } racine;
  ASSERT_TRUE(Connecter());
  FGestion->Actualiser();
  EXPECT_EQ(FGestion->Certificat(), nullptr);

  const std::string pem = QuorlinTest::Pairs::Lire(pki.Chemin() / "serveur.pem");
  TRef<ICertificat> certificat = CertificatDepuisOctets(TBytes(pem.begin(), pem.end()));
  ASSERT_TRUE(certificat);
  const TBytes empreinte = certificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  EXPECT_EQ(Appels([&] { FGestion->AffecterCertificat(certificat.Get()); }),
            (VA{"AffecterEmpreinteCertificat", "GetInfos"}));
  EXPECT_EQ(FGestion->EmpreinteCertificat(), empreinte);
  ASSERT_TRUE(FGestion->Certificat());
  EXPECT_EQ(FGestion->Certificat()->Empreinte(BCRYPT_SHA1_ALG_HANDLE), empreinte);

  EXPECT_EQ(Appels([&] { FGestion->AffecterCertificat(nullptr); }), (VA{"AffecterEmpreinteCertificat", "GetInfos"}));
  EXPECT_TRUE(FGestion->EmpreinteCertificat().empty());
  EXPECT_EQ(FGestion->Certificat(), nullptr);
}

TEST_F(GestionDelegationsReelle, EduConnectNiListeNiEnvoye) {
  ASSERT_TRUE(Connecter());
  FGestion->Actualiser();
  for (const TypeGestionParametreDelegationAuth& e : FGestion->Parametres()) EXPECT_NE(e.Protocole, DA::daEduConnect);
  // Its description was read but not kept.
  EXPECT_TRUE(FGestion->GetModesDeLoginAutorises(DA::daEduConnect).EstVide());
  EXPECT_TRUE(FGestion->GetEspacesAutorises(DA::daEduConnect).EstVide());
  EXPECT_FALSE(FGestion->CreerFournisseurNouveauxParametres(DA::daEduConnect));
  TRef<IFournisseurInformationDelegation> edu(static_cast<IFournisseurInformationDelegation*>(
      Nouveau<TFournisseurEduConnect>()));
  EXPECT_EQ(Appels([&] { FGestion->Modifier(edu.Get()); }), VA{});
  EXPECT_EQ(Appels([&] { EXPECT_TRUE(FGestion->Creer(edu.Get()).EstVide()); }), VA{});
}

// A TCP port that takes connections and never answers: a metadata read
// from it stays under way.
class TPortMuet {
public:
  TPortMuet() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(FSocket, 16);
    socklen_t l = sizeof a;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &l);
    FPort = ntohs(a.sin_port);
  }
  ~TPortMuet() { ::close(FSocket); }
  int Port() const { return FPort; }

private:
  int FSocket = -1;
  int FPort = 0;
};

// A set whose provider answers (pysaml2's identity provider's metadata over
// https, the peer's authority trusted by the controller) beside one whose
// provider never answers: the creation's following ends on its own set's
// state, while the other is still being read.
TEST_F(GestionDelegationsReelle, CreationSamlSuitSonPropreJeu) {
  QuorlinTest::MetadataFournisseurEssai::TPairMetadataFournisseur pair("delegation-saml");
  const std::string erreur = pair.Preparer(FControleur.Banc.Certificats());
  ASSERT_TRUE(erreur.empty()) << erreur;
  ASSERT_TRUE(Connecter());
  FGestion->Actualiser();

  // The other set is made just after the new one, so that its read, which
  // never ends, waits behind the new one's.
  TPortMuet muet;
  TRef<IServiceASGestionDelegationsAuthentifications> service = FJournalisee->ServiceReel();
  ASSERT_TRUE(service);
  TGUID autre{};
  TServiceJournalise::ApresCreation = [&] {
    autre = service->CreerParametresSaml(u"Muet", u"https://varnelle.exemple/saml",
                                         u"https://127.0.0.1:" + IntToStr(muet.Port()) + u"/metadata", u"", false,
                                         true, false);
  };

  TRef<IFournisseurInformationDelegation> nouveau = FGestion->CreerFournisseurNouveauxParametres(DA::daSAML);
  ASSERT_TRUE(nouveau);
  TRef<IFournisseurInformationSaml> saml = Supports<IFournisseurInformationSaml>(nouveau.Get());
  ASSERT_TRUE(saml);
  EXPECT_EQ(saml->GetStatutContactServeur(), TypeStatutContactServeur::scs_Inconnu);
  saml->SetNom(u"IdP");
  saml->SetUrlMetadataServeur(pair.Url());
  TGUID id{};
  const auto debut = std::chrono::steady_clock::now();
  const VA appels = Appels([&] { id = FGestion->Creer(nouveau.Get()); });
  const auto duree = std::chrono::steady_clock::now() - debut;
  ASSERT_FALSE(id.EstVide());
  ASSERT_FALSE(appels.empty());
  EXPECT_EQ(appels.front(), "CreerParametresSaml");
  const size_t relectures = std::count(appels.begin(), appels.end(), std::string("GetInfos"));
  EXPECT_EQ(relectures, appels.size() - 1);
  // The re-read after the creation, then at least one of the following,
  // a second apart, ended well before the sixteen the other set needs.
  EXPECT_GE(relectures, 2u);
  EXPECT_LT(relectures, 1u + TGestionASDelegationsAuthentification::NbMaxIterationsCreation);
  EXPECT_GE(duree, std::chrono::milliseconds(TGestionASDelegationsAuthentification::DelaiIterationCreationMs));
  ASSERT_TRUE(Entree(id));
  TRef<IFournisseurInformationSaml> cree =
      Supports<IFournisseurInformationSaml>(Entree(id)->FournisseurInformation.Get());
  ASSERT_TRUE(cree);
  EXPECT_EQ(cree->GetStatutContactServeur(), TypeStatutContactServeur::scs_Contacte) << pair.Requetes();
  EXPECT_FALSE(cree->GetUrlLogin().empty());
  EXPECT_FALSE(cree->GetClaims().empty());
  ASSERT_TRUE(Entree(autre));
  TRef<IFournisseurInformationSaml> s =
      Supports<IFournisseurInformationSaml>(Entree(autre)->FournisseurInformation.Get());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetStatutContactServeur(), TypeStatutContactServeur::scs_EnCours);
}

} // namespace
