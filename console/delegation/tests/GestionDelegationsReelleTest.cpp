// The delegation management of a running controller: every command is one
// call followed by one re-read, the assignments always carry the four
// protocols, EduConnect is never listed nor sent, and a SAML creation is
// followed through the state of the set it created only.
#include "console/delegation/FrameParametresClientCas.h"
#include "console/delegation/GestionASDelegationsAuthentification.h"
#include "console/delegation/tests/DelegationsJournaliseesEssai.h"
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
using namespace QuorlinTest::DelegationsJournaliseesEssai;
using DA = TypeDelegationAuthentification;
namespace fs = std::filesystem;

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

class GestionDelegationsReelle : public QuorlinTest::DelegationsJournaliseesEssai::TEssaiDelegationsJournalisees {};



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
  TMagasinMachineEssai magasin(FControleur.Banc.Certificats(), "delegation-certificat");
  ASSERT_TRUE(Connecter());
  FGestion->Actualiser();
  EXPECT_EQ(FGestion->Certificat(), nullptr);

  const std::string pem = magasin.Pem();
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
