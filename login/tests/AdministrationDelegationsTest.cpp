// What an administration console and the data-exchange programs see and
// change of the delegations: the summaries that cross to the console, the
// console's management service, the data-exchange programs' settings
// service, and who may call them.
#include "login/administration/ServiceASGestionDelegationsAuthentifications.h"
#include "login/administration/ServiceParametrageDelegation.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/tests/DelegationEssai.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "tests/support/Support.h"

#include <functional>

namespace AdministrationDelegationsTest {

using namespace EssaiDelegation;
using QuorlinTest::MessageDe;
using SCS = TypeStatutContactServeur;
using GAQ = TypeGenreApplicationQuorlin;

// Writes AObjet to memory through one formatter, reads it back through another and asks the result
// for I. The position check catches a field that is written but not read, which would leave bytes
// behind. The result is null when the object read does not support I, so the callers assert it
// before use.
template <class I> TRef<I> AllerRetour(IInterface* AObjet) {
  TBytesStream flux;
  {
    // The writer is destroyed at the end of this block, before the stream is rewound, so it can no
    // longer touch the bytes or the position during the reading.
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireObjet(AObjet, TFSTout::ClasseFormat());
  }
  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  TRef<IInterface> lu = f->LireInterface(TFSTout::ClasseFormat());
  EXPECT_EQ(flux.Position(), flux.Size()) << "the whole record is read back";
  return Supports<I>(lu);
}

// Tells the services who is calling. A test changes the caller by assigning Courante, even between
// two calls on the same service; null stands for a call without a session.
class TAccesseurSessionEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesseurSessionEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Courante; }
  TRef<ISessionUtilisateur> Courante;
};

// Accepts every session and makes its user a server administrator from AIdent alone. The fixture
// registers it with Sessions, which creates the programs' sessions.
class TQuiEssaiAdministration : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TQuiEssaiAdministration, TObjetInterfacable)
public:
  bool EstConcernePar(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) override { return true; }
  TQui* Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t AIdent) override {
    return Nouveau<TQuiAdminServeur>(AIdent);
  }
};

// The controller's registrations for CAS, WS-Federation and SAML, a manager
// on settings in memory, and the sessions of its callers.
class AdministrationDelegations : public TEssaiFabrique {
protected:
  AdministrationDelegations() {
    // The temporary reference lasts only to the end of the statement; afterwards the instantiator
    // lives by what the factory keeps. EduConnect is not registered here, so the test that creates
    // its sets adds it.
    TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
        DA::daWsFed, TRef<IInstanciateurParametresDelegationAuthentification>(
                         Nouveau<TInstanciateurParametresDelegationWsFed>(nullptr))
                         .Get());
    TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
        DA::daSAML, TRef<IInstanciateurParametresDelegationAuthentification>(
                        Nouveau<TInstanciateurParametresDelegationSaml>(nullptr))
                        .Get());
    // Persistance is already there, since members are initialised before the constructor's body
    // runs. The tests read through Persistance->Texte() what this manager has saved.
    Gestion = TRef<TGestionDelegationDAuthentificationMaitre>(
        Nouveau<TGestionDelegationDAuthentificationMaitre>(Persistance.Get(), nullptr, nullptr, nullptr, nullptr));
    Sessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TQuiEssaiAdministration>()).Get());
  }

  // An administrator's session, with the right to manage the server or not.
  TRef<ISessionUtilisateur> SessionAdministrateur(bool AAvecDroit) {
    TRef<TSessionUtilisateur> s(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientHttp, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(7u),
        TypeInfosQuiSession::Create(0, 0, 0, 7, 0)));
    // The right is an extension of the session, found under its interface's IID. Without it the
    // session still belongs to an administrator, which lets a test tell a missing right from a
    // missing session.
    if (AAvecDroit)
      s->AjouterExtension(IDroitGestionServeur::IID,
                          TRef<IDroitGestionServeur>(Nouveau<TDroitGestionServeurApplication>()).Get());
    return TRef<ISessionUtilisateur>(s.Get());
  }
  // A program of that kind logged in on the controller.
  TRef<ISessionUtilisateur> SessionProgramme(GAQ AGenre) {
    // The kind of program is the one value the tests vary; the rest is the same for every caller,
    // apart from fresh GUIDs that keep the sessions distinct.
    return Sessions->CreerSessionClientExecutable(uint8_t(TypeProduitQuorlin::PQL_VN), uint8_t(AGenre), TypeVersion{},
                                                  u"poste", true, TGUID(), false, TGUID::Nouveau(), TGUID::Nouveau(),
                                                  TGUID::Nouveau(), nullptr, 0, 0, 0, 5,
                                                  uint8_t(TypeProtocoleLogin::PL_Quorlin), 0, false, 0);
  }
  TRef<TServiceASGestionDelegationsAuthentifications> ServiceGestion(
      TServiceASGestionDelegationsAuthentifications::TRechercheCertificat ARecherche = nullptr) {
    // Through ARecherche a test answers the search for a certificate by thumbprint itself, and can
    // count how often it is made.
    return TRef<TServiceASGestionDelegationsAuthentifications>(Nouveau<TServiceASGestionDelegationsAuthentifications>(
        &Proxies, Accesseur.Get(), static_cast<IGestionDelegationDAuthentification*>(Gestion.Get()), ARecherche));
  }
  TRef<TServiceParametrageDelegation> ServiceParametrage() {
    return TRef<TServiceParametrageDelegation>(Nouveau<TServiceParametrageDelegation>(
        &Proxies, Accesseur.Get(), static_cast<IGestionDelegationDAuthentification*>(Gestion.Get())));
  }
  static TypeParamAuthCas ParamCas(const String& AUrlServeur) {
    // Sets the server's address alone and leaves the other fields at their defaults, so each test
    // shows the fields it depends on.
    TypeParamAuthCas p;
    p.UrlServeurCas = AUrlServeur;
    return p;
  }

  // Members are destroyed in reverse order, so Gestion goes before the Persistance it was built
  // on. The services receive the address of Proxies and are locals of the tests, gone before the
  // fixture.
  TListeProxiesServicesInvocables Proxies;
  TRef<TAccesseurSessionEssai> Accesseur{Nouveau<TAccesseurSessionEssai>()};
  TRef<TGestionSessionsUtilisateurs> Sessions{Nouveau<TGestionSessionsUtilisateurs>()};
  TRef<TPersistanceMemoire> Persistance{Nouveau<TPersistanceMemoire>()};
  TRef<TGestionDelegationDAuthentificationMaitre> Gestion;
};

// ---------------------------------------------------------------------------
// Summaries

TEST_F(AdministrationDelegations, ChaqueResumeTraverseLeFluxSansRienPerdre) {
  // A CAS set with its service address and settings of its own.
  TypeParamAuthCas cas = ParamCas(u"https://cas.example/cas");
  // A list of two strings and a flag join the address, so that a field lost on the way, or read
  // out of order, shows in the comparisons below.
  cas.Filtres(TypeProfilUtilisateurCas::pucProfesseurs) = {u"enseignant", u"prof"};
  cas.ActiverEMail = true;
  TRef<IParametresDelegationAuthentification> pCas =
      Gestion->CreerParametres(DA::daCAS, KIdA, u"ENT", KSource, u"https://service.example/vn");
  Supports<IParametresDelegationAuthentificationCAS>(pCas)->SetParamAuthCas(cas);
  // The forced identifier reaches the summary only as a flag: GetEntityIdForceActif is expected
  // true for this set and false for pCasNu, which forces none.
  pCas->ForcerEntityId(u"urn:force");
  pCas->SetActif(true);
  // One without a service address.
  TRef<IParametresDelegationAuthentification> pCasNu = Gestion->CreerParametres(DA::daCAS, KIdB, u"Nu", KSource, u"");
  // A WS-Federation set: what the provider's metadata told travels too.
  TypeParamAuthWsFed wsFed;
  wsFed.URLMetadataServeur = u"https://adfs.example/FederationMetadata.xml";
  wsFed.UrlLogin = u"https://adfs.example/adfs/ls";
  // Two claims, so that the check of the second one below also proves that their order survives.
  wsFed.Claims = {{u"urn:claim:upn", u"UPN"}, {u"urn:claim:mail", u"Mail"}};
  wsFed.Filtres(TypeProfilUtilisateurCas::pucPersonnelsAdministratifs) = {u"admin"};
  TRef<IParametresDelegationAuthentification> pWsFed =
      Gestion->CreerParametres(DA::daWsFed, KIdA, u"ADFS", KSource, u"https://service.example/wsfed");
  Supports<IParametresDelegationAuthentificationWsFed>(pWsFed)->SetParamAuthWsFed(wsFed);
  // EduConnect settings, with and without declared service addresses.
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      DA::daEduConnect, TRef<IInstanciateurParametresDelegationAuthentification>(
                            Nouveau<TInstanciateurParametresDelegationEduConnect>(nullptr))
                            .Get());
  // These two sets come straight from the factory and are not stored in the manager. The summaries
  // need only the settings object, not its place in the manager.
  TRef<IParametresDelegationAuthentification> pEdu =
      TFabriqueDelegationAuthentification::InstancierParametres(DA::daEduConnect, KIdB, u"Edu", KSource);
  TRef<IParametresDelegationAuthentification> pEduVide =
      TFabriqueDelegationAuthentification::InstancierParametres(DA::daEduConnect, KIdA, u"Vide", KSource);
  Supports<IParametresDelegationAuthentificationEduConnect>(pEdu)->SetUrlsServiceDeclarees(
      {u"https://a.example/", u"https://b.example/"});

  {
    // The object is handed over as the summary interface common to the protocols. AllerRetour must
    // then find the CAS interface on what it reads, which proves that the concrete class was
    // restored.
    TRef<IParametresASDelegationCAS> lu = AllerRetour<IParametresASDelegationCAS>(
        static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationCAS>(pCas.Get())));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->GetId(), KIdA);
    EXPECT_EQ(lu->GetNom(), u"ENT");
    EXPECT_TRUE(lu->GetActif());
    EXPECT_TRUE(lu->GetEntityIdForceActif());
    EXPECT_EQ(lu->GetUrlDeService(), u"https://service.example/vn");
    TypeParamAuthCas relu = lu->GetParamAuthCas();
    EXPECT_EQ(relu.UrlServeurCas, u"https://cas.example/cas");
    EXPECT_EQ(relu.Filtres(TypeProfilUtilisateurCas::pucProfesseurs), (std::vector<String>{u"enseignant", u"prof"}));
    EXPECT_TRUE(relu.ActiverEMail);
    TRef<IParametresASDelegationCAS> nu = AllerRetour<IParametresASDelegationCAS>(
        static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationCAS>(pCasNu.Get())));
    ASSERT_TRUE(nu);
    // A set without a service address gives an empty string in its summary, not a failure.
    EXPECT_EQ(nu->GetUrlDeService(), u"");
    EXPECT_FALSE(nu->GetEntityIdForceActif());
  }
  {
    TRef<IParametresASDelegationWsFed> lu = AllerRetour<IParametresASDelegationWsFed>(
        static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationWsFed>(pWsFed.Get())));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->GetNom(), u"ADFS");
    EXPECT_EQ(lu->GetUrlDeService(), u"https://service.example/wsfed");
    EXPECT_FALSE(lu->GetIndicateurReserve());
    // Compared with what the source object says now, so the test does not depend on which contact
    // status a new set starts with.
    EXPECT_EQ(lu->GetStatutContactServeur(), Supports<IParametresDelegationAuthentificationWsFed>(pWsFed)->GetStatutContactServeur());
    const TypeParamAuthWsFed relu = lu->GetParamAuthWsFed();
    EXPECT_EQ(relu.UrlLogin, u"https://adfs.example/adfs/ls");
    // Asserted, not just expected: the next line reads index 1 and must not run on a shorter list.
    ASSERT_EQ(relu.Claims.size(), 2u);
    EXPECT_EQ(relu.Claims[1].Uri, u"urn:claim:mail");
    EXPECT_EQ(relu.FiltresGroupes[size_t(TypeProfilUtilisateurCas::pucPersonnelsAdministratifs)],
              (std::vector<String>{u"admin"}));
  }
  // The empty list is a case of its own: a count of zero must be read back as no address, with no
  // byte left over.
  for (const auto& [p, attendu] : {std::pair{pEdu, std::vector<String>{u"https://a.example/", u"https://b.example/"}},
                                   std::pair{pEduVide, std::vector<String>{}}}) {
    TRef<IParametresASDelegationEduConnect> lu = AllerRetour<IParametresASDelegationEduConnect>(
        static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationEduConnect>(p.Get())));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->GetNom(), p->GetNom());
    EXPECT_EQ(lu->GetUrlsServiceDeclarees(), attendu);
  }

  // The protocols' records, each with its capabilities and its summaries.
  const TypeModesDeLogin modes{TypeModeDeLogin::ML_ModeAdministratif};
  // Bit 200 lies far beyond the first 64, so a set cut down to one machine word on the way would
  // lose it while bit 3 came through.
  TypeOrdinauxEspaces espaces;
  espaces.FixerBit(3, true);
  espaces.FixerBit(200, true);
  TTableauParametresASDelegation resumes{
      TRef<IParametresASDelegation>(static_cast<IParametresASDelegation*>(Nouveau<TParametresASDelegationCAS>(pCas.Get())))};
  // MultiInstance is the answer expected from GetAvecUrlPubliqueModele, EntityIdForce the one from
  // GetOptionProtocole, and Parametres the number of summaries. A null Modele marks a protocol
  // without a template address.
  const struct {
    const char* Cas;
    IDelegationAuthentificationAS* Objet;
    DA Protocole;
    bool MultiInstance;
    bool EntityIdForce;
    const char16_t* Modele;
    size_t Parametres;
  } cas_[] = {
      {"CAS", Nouveau<TDelegationCASAS>(u"https://modele/cas", modes, espaces, resumes), DA::daCAS, true, false,
       u"https://modele/cas", 1},
      {"WS-Federation", Nouveau<TDelegationWsFedAS>(u"https://modele/wsfed", modes, espaces, true, TTableauParametresASDelegation{}),
       DA::daWsFed, true, true, u"https://modele/wsfed", 0},
      {"EduConnect", Nouveau<TDelegationEduConnectAS>(modes, espaces, TTableauParametresASDelegation{}), DA::daEduConnect,
       false, false, nullptr, 0},
  };
  for (const auto& c : cas_) {
    // Owns the record created in the table until the end of this turn; c.Objet must not be used
    // after that.
    TRef<IDelegationAuthentificationAS> garde(c.Objet);
    TRef<IDelegationAuthentificationAS> lu = AllerRetour<IDelegationAuthentificationAS>(c.Objet);
    ASSERT_TRUE(lu) << c.Cas;
    EXPECT_EQ(lu->GetProtocole(), c.Protocole) << c.Cas;
    EXPECT_EQ(lu->GetModesDeLoginSupportes(), modes) << c.Cas;
    EXPECT_EQ(lu->GetEspacesSupportes(), espaces) << c.Cas;
    EXPECT_EQ(lu->GetAvecUrlPubliqueModele(), c.MultiInstance) << c.Cas;
    EXPECT_EQ(lu->GetOptionProtocole(), c.EntityIdForce) << c.Cas;
    EXPECT_EQ(lu->GetParametres().size(), c.Parametres) << c.Cas;
    // Stays empty when the record has neither the CAS nor the WS-Federation interface. That
    // matches the null Modele of the EduConnect row, which is turned into an empty string for the
    // comparison.
    String modele;
    if (auto d = Supports<IDelegationCASAS>(lu)) modele = d->GetUrlPubliqueModele();
    if (auto d = Supports<IDelegationWsFedAS>(lu)) modele = d->GetUrlPubliqueModele();
    EXPECT_EQ(modele, c.Modele ? String(c.Modele) : String()) << c.Cas;
    // Checked in both directions: the EduConnect record must offer this interface, and the two
    // others must not.
    EXPECT_EQ(bool(Supports<IDelegationEduConnectAS>(lu)), c.Protocole == DA::daEduConnect) << c.Cas;
  }
}

TEST_F(AdministrationDelegations, UnResumeForgeNeSeRelitPas) {
  // A negative count of EduConnect addresses, and a CAS text that is no
  // XML document: reading stops, nothing half-built comes out.
  const struct {
    const char* Cas;
    std::function<void(IFormatter*)> Ecrire;
  } cas_[] = {
      {"negative count",
       [](IFormatter* f) {
         // The common fields come first and are valid, so the reading gets as far as the count and
         // fails there.
         TypeChampsParametresASDelegation().Ecrire(f);
         f->EcrireInt32(-1);
       }},
      {"count past the end",
       [](IFormatter* f) {
         TypeChampsParametresASDelegation().Ecrire(f);
         // Announces a million addresses and writes none. The reader must fail at the end of the
         // stream instead of returning a list it could not fill.
         f->EcrireInt32(1000000);
       }},
  };
  for (const auto& c : cas_) {
    TBytesStream flux;
    {
      std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
      c.Ecrire(f.get());
    }
    flux.SetPosition(0);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    // Deserialiser is called on an object created here, because the stream holds only the fields
    // and not the class that AllerRetour's EcrireObjet would have written.
    TRef<TParametresASDelegationEduConnect> lu(Nouveau<TParametresASDelegationEduConnect>());
    EXPECT_THROW(lu->Deserialiser(f.get(), TFSTout::ClasseFormat()), Exception) << c.Cas;
  }
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    // After the common fields a CAS summary reads two strings. The second is where its settings
    // are expected as XML, and plain text there must raise.
    TypeChampsParametresASDelegation().Ecrire(f.get());
    f->EcrireString(u"");
    f->EcrireString(u"pas du xml");
  }
  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  TRef<TParametresASDelegationCAS> lu(Nouveau<TParametresASDelegationCAS>());
  EXPECT_THROW(lu->Deserialiser(f.get(), TFSTout::ClasseFormat()), Exception);
}

// ---------------------------------------------------------------------------
// The consoles' management service

TEST_F(AdministrationDelegations, GetInfosDonneLesQuatreProtocolesDansLOrdre) {
  Gestion->SetUrlPubliqueModele(DA::daCAS, u"https://modele/cas");
  Gestion->SetUrlPubliqueModele(DA::daSAML, u"https://modele/saml");
  TRef<TServiceASGestionDelegationsAuthentifications> service = ServiceGestion();
  Accesseur->Courante = SessionAdministrateur(true);
  // The outputs start with the opposite of what is expected, a thumbprint of one byte and true, so
  // the checks prove that GetInfos sets them and does not merely leave them alone.
  TBytes empreinte{1};
  bool gere = true;
  TArrayDelegationAuthentification delegations;
  service->GetInfos(empreinte, gere, delegations);
  EXPECT_TRUE(empreinte.empty());
  EXPECT_FALSE(gere);
  ASSERT_EQ(delegations.size(), 4u);
  // The order is part of the answer: the checks below reach each protocol by its index, 0 for CAS
  // and 3 for SAML. All four are listed even while none has a set.
  const DA ordre[] = {DA::daCAS, DA::daWsFed, DA::daEduConnect, DA::daSAML};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(delegations[i]->GetProtocole(), ordre[i]) << i;
    EXPECT_TRUE(delegations[i]->GetParametres().empty()) << i;
  }
  EXPECT_EQ(Supports<IDelegationCASAS>(delegations[0])->GetUrlPubliqueModele(), u"https://modele/cas");
  // Index 2 is EduConnect, the one protocol here without a template address, as in the table of
  // the round-trip test.
  EXPECT_FALSE(delegations[2]->GetAvecUrlPubliqueModele());
  EXPECT_EQ(Supports<IDelegationSamlAS>(delegations[3])->GetUrlPubliqueModele(), u"https://modele/saml");

  // Sets of each protocol come as their protocol's summaries.
  const TGUID cas = service->CreerParametresCas(u"ENT", u"", ParamCas(u"https://cas.example/cas"));
  // The outer two flags are true and the middle one false, so the two login flags checked below
  // would show an exchange with the middle one.
  const TGUID saml = service->CreerParametresSaml(u"IdP", u"https://service.example/", u"", u"urn:oid:uid", true,
                                                  false, true);
  // Called again with the same output array. It must still hold four entries, so the call replaces
  // the earlier content and does not add to it.
  service->GetInfos(empreinte, gere, delegations);
  ASSERT_EQ(delegations.size(), 4u);
  ASSERT_EQ(delegations[0]->GetParametres().size(), 1u);
  TRef<IParametresASDelegationCAS> resumeCas = Supports<IParametresASDelegationCAS>(delegations[0]->GetParametres()[0]);
  ASSERT_TRUE(resumeCas);
  EXPECT_EQ(resumeCas->GetId(), cas);
  EXPECT_EQ(resumeCas->GetUrlDeService(), u"");
  ASSERT_EQ(delegations[3]->GetParametres().size(), 1u);
  TRef<IParametresASDelegationSaml> resumeSaml = Supports<IParametresASDelegationSaml>(delegations[3]->GetParametres()[0]);
  ASSERT_TRUE(resumeSaml);
  EXPECT_EQ(resumeSaml->GetId(), saml);
  EXPECT_EQ(resumeSaml->GetIdentifiantUnique(), u"urn:oid:uid");
  EXPECT_TRUE(resumeSaml->GetLoginDirect());
  EXPECT_TRUE(resumeSaml->GetLoginDirectPasDeReponse());
  EXPECT_EQ(resumeSaml->GetUrlDeService(), u"https://service.example/");
  // New sets carry their protocol's identifier source.
  EXPECT_EQ(Gestion->GetParametresParId(DA::daCAS, cas)->GetIdSourceIdentifiant(), KIdSourceIdentifiantCas);
  EXPECT_EQ(Gestion->GetParametresParId(DA::daSAML, saml)->GetIdSourceIdentifiant(), KIdSourceIdentifiantSaml);
}

TEST_F(AdministrationDelegations, CreationEtModificationDesParametresCas) {
  TRef<TServiceASGestionDelegationsAuthentifications> service = ServiceGestion();
  Accesseur->Courante = SessionAdministrateur(true);
  // A used name is made unique by the manager.
  const TGUID a = service->CreerParametresCas(u"N", u"", ParamCas(u"https://a.example/cas"));
  // The second set asks for the name N as well and gets "N 1", while the first keeps its own. The
  // names differ but the identifiers are what the later calls use.
  const TGUID b = service->CreerParametresCas(u"N", u"https://service.example/vn", ParamCas(u"https://b.example/cas"));
  EXPECT_NE(a, b);
  EXPECT_EQ(Gestion->GetParametresParId(DA::daCAS, a)->GetNom(), u"N");
  EXPECT_EQ(Gestion->GetParametresParId(DA::daCAS, b)->GetNom(), u"N 1");
  // A set created with an empty service address does not carry the address decoration at all. The
  // modification below gives it one.
  EXPECT_FALSE(Supports<IDecorationParametresAvecUrlDeService>(Gestion->GetParametresParId(DA::daCAS, a)));

  service->ModifierParametresCas(a, u"Lycée", u"https://nouveau.example/vn", ParamCas(u"https://c.example/cas"));
  // Looked up again after the change and not taken from an earlier reference, because the set must
  // now offer the decoration it lacked before.
  TRef<IParametresDelegationAuthentification> modifie = Gestion->GetParametresParId(DA::daCAS, a);
  EXPECT_EQ(modifie->GetNom(), u"Lycée");
  EXPECT_EQ(Supports<IParametresDelegationAuthentificationCAS>(modifie)->GetParamAuthCas().UrlServeurCas,
            u"https://c.example/cas");
  ASSERT_TRUE(Supports<IDecorationParametresAvecUrlDeService>(modifie));
  EXPECT_EQ(Supports<IDecorationParametresAvecUrlDeService>(modifie)->GetUrlDeService(), u"https://nouveau.example/vn");
  // Written to the settings at once.
  EXPECT_NE(Persistance->Texte().find(u"https://c.example/cas"), String::npos);

  // An unknown set: nothing, and no failure.
  const String avant = Persistance->Texte();
  service->ModifierParametresCas(KIdB, u"X", u"", ParamCas(u"https://d.example/cas"));
  EXPECT_EQ(Persistance->Texte(), avant);

  // The CAS server and its validation are reached over TLS only.
  TypeParamAuthCas validationHttp = ParamCas(u"https://cas.example/cas");
  // The server's address is correct here and only the validation address is plain http, so this
  // case proves that the second address is checked on its own.
  validationHttp.UrlValidationCas = u"http://cas.example/serviceValidate";
  for (const auto& [nom, appel] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
           {"creation", [&] { service->CreerParametresCas(u"H", u"", ParamCas(u"http://cas.example")); }},
           {"modification", [&] { service->ModifierParametresCas(a, u"H", u"", ParamCas(u"http://cas.example")); }},
           {"validation", [&] { service->CreerParametresCas(u"H", u"", validationHttp); }},
       })
    EXPECT_EQ(MessageDe(appel), u"L'URL doit commencer par https://") << nom;
  // An https address without its server: told so, not sent back to https.
  for (const String& incomplete : {String(u"https://"), String(u"HTTPS://")})
    EXPECT_EQ(MessageDe([&] { service->CreerParametresCas(u"H", u"", ParamCas(incomplete)); }),
              u"L'adresse « " + incomplete + u" » n'est pas complète : le nom du serveur doit suivre https://.")
        << U8(incomplete);
  // Still the two sets a and b: none of the refused creations left a set behind.
  EXPECT_EQ(Gestion->GetParametresParProtocole(DA::daCAS).size(), 2u);
  EXPECT_EQ(Persistance->Texte(), avant);
  // A validation path below the server, as the console's window sends it.
  TypeParamAuthCas chemin = ParamCas(u"https://cas.example/cas");
  // A path has no scheme of its own, so the https rule does not refuse it. The set is created and
  // the count goes from two to three.
  chemin.UrlValidationCas = u"/samlValidate";
  EXPECT_EQ(MessageDe([&] { service->CreerParametresCas(u"Chemin", u"", chemin); }), u"");
  EXPECT_EQ(Gestion->GetParametresParProtocole(DA::daCAS).size(), 3u);
}

TEST_F(AdministrationDelegations, LIdentifiantForceDeWsFed) {
  TRef<TServiceASGestionDelegationsAuthentifications> service = ServiceGestion();
  Accesseur->Courante = SessionAdministrateur(true);
  const TGUID id = service->CreerParametresWsFed(u"ADFS", u"", TypeParamAuthWsFed());
  EXPECT_EQ(Gestion->GetParametresParId(DA::daWsFed, id)->GetIdSourceIdentifiant(), KIdSourceIdentifiantWsFed);
  // Looks the set up at every call, so it gives the state after the latest modification even if
  // the manager has replaced the object.
  auto force = [&] { return Gestion->GetParametresParId(DA::daWsFed, id)->GetEntityIdForce(); };
  // Each step starts from the state the previous one left.
  String premier;
  const struct {
    const char* Cas;
    bool Demande;
    int Attendu;  // 0: none; 1: a new urn:uuid; 2: the same as before
  } etapes[] = {
      {"asked on a set without one: one is drawn", true, 1},
      {"asked again: the same is kept", true, 2},
      {"not asked: deactivated", false, 0},
      {"not asked again: still none", false, 0},
      {"asked once more: a forced identifier again", true, 1},
  };
  for (const auto& e : etapes) {
    // Read before the call, so a step that must keep the identifier is compared with the state the
    // step before it left.
    const String avant = force();
    service->ModifierParametresWsFed(id, u"ADFS", u"", TypeParamAuthWsFed(), e.Demande);
    const String apres = force();
    switch (e.Attendu) {
    case 0:
      EXPECT_EQ(apres, u"") << e.Cas;
      break;
    case 1:
      // Nine characters are the length of "urn:uuid:". Only this prefix is checked, so the last
      // step does not say whether the identifier equals the one dropped earlier.
      EXPECT_EQ(apres.substr(0, 9), u"urn:uuid:") << e.Cas;
      break;
    default:
      EXPECT_EQ(apres, avant) << e.Cas;
      // Two empty strings would pass the comparison above, so the identifier must also be shown to
      // exist.
      EXPECT_FALSE(apres.empty()) << e.Cas;
    }
  }
}

TEST_F(AdministrationDelegations, CertificatActivationModesEtSuppression) {
  TRef<ICertificat> certificat;  // none in the stores of this test
  int recherches = 0;
  TRef<TServiceASGestionDelegationsAuthentifications> service =
      ServiceGestion([&](const TBytes&) -> TRef<ICertificat> {
        // Counts the searches and answers with no certificate, whatever the thumbprint.
        ++recherches;
        return certificat;
      });
  Accesseur->Courante = SessionAdministrateur(true);
  // A thumbprint the stores do not know leaves the certificate in place.
  EXPECT_EQ(MessageDe([&] { service->AffecterEmpreinteCertificat({1, 2, 3}); }), u"Certificat manquant");
  EXPECT_EQ(recherches, 1);
  // An empty thumbprint is accepted without any search: the counter stays at one, from the call
  // before.
  service->AffecterEmpreinteCertificat({});
  EXPECT_EQ(recherches, 1);

  // At most one active set per protocol.
  const TGUID a = service->CreerParametresCas(u"A", u"", ParamCas(u"https://a.example/cas"));
  const TGUID b = service->CreerParametresCas(u"B", u"", ParamCas(u"https://b.example/cas"));
  service->AffecterActif(DA::daCAS, a, true);
  // The second activation comes while a is active. The count below must then be 0 or 1: two active
  // sets would fail, and the test does not say which one stays.
  service->AffecterActif(DA::daCAS, b, true);
  int actifs = 0;
  for (const auto& p : Gestion->GetParametresParProtocole(DA::daCAS)) actifs += p->GetActif();
  EXPECT_LE(actifs, 1);

  TypeAffectationsProtocole affectation;
  affectation.Protocole = DA::daCAS;
  affectation.ModesDeLogin = TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif};
  // Needs only to pass without an exception; the modes are not read back here.
  service->AffecterModesDeLoginOuEspaces({affectation});
  // The removal goes by protocol and identifier, so b, of the same protocol, must stay.
  service->SupprimerConfiguration(DA::daCAS, a);
  EXPECT_FALSE(Gestion->GetParametresParId(DA::daCAS, a));
  EXPECT_TRUE(Gestion->GetParametresParId(DA::daCAS, b));
  // The metadata text must contain the manager's own entity identifier.
  EXPECT_NE(service->GetFederationMetadata().find(Gestion->GetEntityId()), String::npos);
}

TEST_F(AdministrationDelegations, SansLeDroitDeGererLeServeurRienNEstServi) {
  TRef<TServiceASGestionDelegationsAuthentifications> service = ServiceGestion();
  // Creates one set with the right before the refusals start. The calls that name an existing set
  // are then refused for the caller and not because the set is missing.
  const TGUID existant = [&] {
    Accesseur->Courante = SessionAdministrateur(true);
    return service->CreerParametresCas(u"A", u"", ParamCas(u"https://a.example/cas"));
  }();
  const String avant = Persistance->Texte();
  TBytes e;
  bool g = false;
  TArrayDelegationAuthentification d;
  // Several calls carry arguments that would do nothing or be refused on other grounds, such as
  // CAS settings without a server address. All must answer with the missing right, so the right is
  // checked before the arguments. A new method of the service belongs in this table.
  const std::pair<const char*, std::function<void()>> appels[] = {
      {"GetInfos", [&] { service->GetInfos(e, g, d); }},
      {"CreerParametresCas", [&] { service->CreerParametresCas(u"B", u"", TypeParamAuthCas()); }},
      {"ModifierParametresCas", [&] { service->ModifierParametresCas(existant, u"B", u"", TypeParamAuthCas()); }},
      {"CreerParametresWsFed", [&] { service->CreerParametresWsFed(u"B", u"", TypeParamAuthWsFed()); }},
      {"ModifierParametresWsFed",
       [&] { service->ModifierParametresWsFed(existant, u"B", u"", TypeParamAuthWsFed(), true); }},
      {"CreerParametresSaml", [&] { service->CreerParametresSaml(u"B", u"", u"", u"", false, false, false); }},
      {"ModifierParametresSaml",
       [&] { service->ModifierParametresSaml(existant, u"B", u"", u"", u"", false, false, false); }},
      {"AffecterEmpreinteCertificat", [&] { service->AffecterEmpreinteCertificat({}); }},
      {"AffecterActif", [&] { service->AffecterActif(DA::daCAS, existant, true); }},
      {"AffecterModesDeLoginOuEspaces", [&] { service->AffecterModesDeLoginOuEspaces({}); }},
      {"SupprimerConfiguration", [&] { service->SupprimerConfiguration(DA::daCAS, existant); }},
      {"GetFederationMetadata", [&] { service->GetFederationMetadata(); }},
  };
  // Two callers: no session at all, then an administrator whose session lacks the extension. Both
  // must get the same message.
  for (TRef<ISessionUtilisateur> session : {TRef<ISessionUtilisateur>(), SessionAdministrateur(false)}) {
    Accesseur->Courante = session;
    for (const auto& [nom, appel] : appels) EXPECT_EQ(MessageDe(appel), u"Droits insuffisants") << nom;
  }
  // The refused calls changed neither the saved settings nor the output array, which is still
  // empty as it was declared.
  EXPECT_EQ(Persistance->Texte(), avant);
  EXPECT_EQ(d.size(), 0u);
}

// ---------------------------------------------------------------------------
// The data-exchange programs' settings service

TEST_F(AdministrationDelegations, VerifierParametresV1AdopteOuGardeLesParametres) {
  TRef<TServiceParametrageDelegation> service = ServiceParametrage();
  Accesseur->Courante = SessionProgramme(GAQ::GAQ_ClientEchangeData);
  TRef<IParametresDelegationAuthentificationCAS> stocke = Cas(KIdA, u"N");
  stocke->SetParamAuthCas(ParamCas(u"https://a.example/cas"));
  // The manager keeps this very object, not a copy: the loop below changes it through stocke and
  // compares the service's answers with its address.
  Gestion->SetParametresDelegation(stocke.Get());

  // Unknown, under a used name: stored under the name made unique.
  TRef<IParametresDelegationAuthentificationCAS> inconnu = Cas(KIdB, u"N");
  inconnu->SetParamAuthCas(ParamCas(u"https://b.example/cas"));
  // The set is unknown because neither its identifier nor its CAS server is stored. It keeps its
  // identifier KIdB, and only its name changes, from N to "N 1".
  TRef<IParametresDelegationAuthentification> r = service->VerifierParametresV1(inconnu.Get());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetId(), KIdB);
  EXPECT_EQ(r->GetNom(), u"N 1");
  // The answer is another object than the one given, so the caller's later changes to its own do
  // not reach the manager.
  EXPECT_NE(r.Get(), static_cast<IParametresDelegationAuthentification*>(inconnu.Get()));
  EXPECT_EQ(Gestion->GetParametresParId(DA::daCAS, KIdB)->GetNom(), u"N 1");

  // Known (same CAS server) and changed: adopted while not active, kept
  // while active.
  const struct {
    const char* Cas;
    bool Actif;
    bool Adopte;
  } cas_[] = {{"inactive set", false, true}, {"active set", true, false}};
  for (const auto& c : cas_) {
    // Set directly on the stored object, which the manager shares, so the service sees the new
    // state at once.
    stocke->SetActif(c.Actif);
    // A new identifier and another name, so the only thing in common with the stored set is the
    // address of the CAS server. That is what must make it known.
    TRef<IParametresDelegationAuthentificationCAS> change = Cas(TGUID::Nouveau(), u"Autre");
    TypeParamAuthCas p = ParamCas(u"https://a.example/cas");
    p.ActiverEMail = true;
    // The case's own label serves as the address, so each turn brings a distinct value. The first
    // turn stores "inactive set"; in the second the active set must still hold that text and not
    // "active set".
    p.AdresseEMail = U(c.Cas);
    change->SetParamAuthCas(p);
    TRef<IParametresDelegationAuthentification> retour = service->VerifierParametresV1(change.Get());
    // The stored object is returned in both cases, so the caller learns the settings in force even
    // when its own were not adopted.
    EXPECT_EQ(retour.Get(), static_cast<IParametresDelegationAuthentification*>(stocke.Get())) << c.Cas;
    EXPECT_EQ(stocke->GetParamAuthCas().AdresseEMail == String(U(c.Cas)), c.Adopte) << c.Cas;
    // Adoption takes over the CAS settings alone: the name, the identifier and the activity remain
    // those of the stored set.
    EXPECT_EQ(stocke->GetNom(), u"N") << c.Cas;
    EXPECT_EQ(stocke->GetId(), KIdA) << c.Cas;
    EXPECT_EQ(stocke->GetActif(), c.Actif) << c.Cas;
  }
}

TEST_F(AdministrationDelegations, LesAutresOperationsDuParametrage) {
  TRef<TServiceParametrageDelegation> service = ServiceParametrage();
  Accesseur->Courante = SessionProgramme(GAQ::GAQ_ClientEchangeData);
  // Read back at the end of the test through the common configuration.
  Gestion->SetUrlPubliqueModele(DA::daSAML, u"https://modele/saml");
  TRef<IParametresDelegationAuthentificationCAS> donne = Cas(KIdA, u"ENT");
  donne->SetParamAuthCas(ParamCas(u"https://a.example/cas"));
  // A copy is stored, never the given object.
  EXPECT_EQ(service->AjouterParametres(donne.Get()), KIdA);
  TRef<IParametresDelegationAuthentification> stocke = service->GetParametresDeProtocole(DA::daCAS, KIdA);
  ASSERT_TRUE(stocke);
  EXPECT_NE(stocke.Get(), static_cast<IParametresDelegationAuthentification*>(donne.Get()));
  // Starts at true so that the false expected below must have been written by the call. It is set
  // to true again before the unknown set for the same reason.
  bool actif = true;
  EXPECT_EQ(service->VerifierParametresV2(DA::daCAS, KIdA, actif).Get(), stocke.Get());
  EXPECT_FALSE(actif);
  actif = true;
  // An unknown identifier gives a null set and an inactive flag, not an exception, unlike
  // ModifierParametres further down.
  EXPECT_FALSE(service->VerifierParametresV2(DA::daCAS, KIdB, actif));
  EXPECT_FALSE(actif);
  // The protocol is part of the key: the identifier stored under CAS finds nothing under
  // WS-Federation.
  EXPECT_FALSE(service->GetParametresDeProtocole(DA::daWsFed, KIdA));

  // Modified under a new name; an unknown set is refused.
  donne->SetNom(u"Lycée");
  TypeParamAuthCas p = ParamCas(u"https://a.example/cas");
  p.LoginDirect = true;
  donne->SetParamAuthCas(p);
  // The stored copy is found by the identifier of the given object and changed in place, so
  // stocke, obtained before the call, shows the new name and settings.
  service->ModifierParametres(donne.Get());
  EXPECT_EQ(stocke->GetNom(), u"Lycée");
  EXPECT_TRUE(Supports<IParametresDelegationAuthentificationCAS>(stocke)->GetParamAuthCas().LoginDirect);
  TRef<IParametresDelegationAuthentificationCAS> inconnu = Cas(KIdB, u"X");
  EXPECT_EQ(MessageDe([&] { service->ModifierParametres(inconnu.Get()); }),
            u"Configuration de délégation d'authentification introuvable");
  // The refused modification of KIdB did not add it as a new set.
  EXPECT_EQ(service->RecupererTousLesParametres().size(), 1u);

  TRef<IParametresCommunDelegationAuthentification> communs = service->RecupererConfigurationCommune();
  ASSERT_TRUE(communs);
  EXPECT_EQ(communs->GetEntityId(), Gestion->GetEntityId());
  // One address for each protocol value, whether it is set or not, so the array can be indexed
  // with the protocol as the next line does.
  EXPECT_EQ(communs->GetUrlPubliquesModeles().size(), 5u);
  EXPECT_EQ(communs->GetUrlPubliquesModeles()[size_t(DA::daSAML)], u"https://modele/saml");

  // Removal answers an empty list, whether a set went or not.
  for (const TGUID& id : {KIdA, KIdA}) EXPECT_TRUE(service->SupprimerParametres(DA::daCAS, id).empty());
  EXPECT_TRUE(service->RecupererTousLesParametres().empty());
}

TEST_F(AdministrationDelegations, LeParametrageNeSertQueLesProgrammesEchangeData) {
  TRef<TServiceParametrageDelegation> service = ServiceParametrage();
  TRef<IParametresDelegationAuthentificationCAS> p = Cas(KIdA, u"ENT");
  p->SetParamAuthCas(ParamCas(u"https://a.example/cas"));
  bool actif = false;
  // The set given here is new and complete, so AjouterParametres would store it for a permitted
  // caller. That is what gives the final check its meaning.
  const std::pair<const char*, std::function<void()>> appels[] = {
      {"VerifierParametresV1", [&] { service->VerifierParametresV1(p.Get()); }},
      {"VerifierParametresV2", [&] { service->VerifierParametresV2(DA::daCAS, KIdA, actif); }},
      {"AjouterParametres", [&] { service->AjouterParametres(p.Get()); }},
      {"ModifierParametres", [&] { service->ModifierParametres(p.Get()); }},
      {"GetParametresDeProtocole", [&] { service->GetParametresDeProtocole(DA::daCAS, KIdA); }},
      {"RecupererTousLesParametres", [&] { service->RecupererTousLesParametres(); }},
      {"SupprimerParametres", [&] { service->SupprimerParametres(DA::daCAS, KIdA); }},
      {"RecupererConfigurationCommune", [&] { service->RecupererConfigurationCommune(); }},
  };
  // No session, a console administrator's, and another program's.
  for (TRef<ISessionUtilisateur> session :
       {TRef<ISessionUtilisateur>(), SessionAdministrateur(true), SessionProgramme(GAQ::GAQ_ServeurDonnees)}) {
    // The administrator has the right to manage the server and is refused all the same: this
    // service goes by the kind of program, so the consoles' right does not open it.
    Accesseur->Courante = session;
    for (const auto& [nom, appel] : appels) EXPECT_EQ(MessageDe(appel), u"Droits insuffisants") << nom;
  }
  // Neither AjouterParametres nor VerifierParametresV1, which stores a set it does not know, left
  // anything behind after three rounds of refusals.
  EXPECT_TRUE(Gestion->GetParametres().empty());
}

} // namespace AdministrationDelegationsTest
