/*
 * Checks the settings of delegated login for CAS, EduConnect, SAML and WS-Federation, along with
 * the records they carry and the factory that makes them. The usual path is to build settings with
 * a small helper, change them, send them through XML text or a binary round trip, then compare the
 * text or the getters of the object read back. The objects that read start with an empty id and
 * name or with other values, so that what is found in them must come from the input. One piece of
 * state is set up before the tests: a recorder of resource strings, installed during static
 * initialisation and replaced when the test run starts. The tests on the factory, and those on
 * settings it completes, run in a fixture; the tests of plain records need none.
 */
#include "foundation/EntitesSgml.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/MetaInfo.h"
#include "foundation/XMLUtils.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "login/tests/DelegationEssai.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "tests/support/CertificatsEssai.h"
#include "tests/support/Support.h"

#include <algorithm>
#include <vector>

namespace ParametresDelegationTest {

using namespace EssaiDelegation;
using QuorlinTest::MessageDe;

TDocumentXml Document(const String& ATexte) { return TDocumentXml::DepuisTexte(ATexte); }

// Stands in for a remote call: one formatter writes the object into a memory stream and a second
// one builds a new object from those bytes. Both use the format class TFSTout, which has to match
// for the bytes to be understood. The result is a bare IInterface, so callers query it with
// Supports and assert that the answer is not null.
TRef<IInterface> AllerRetourBinaire(IInterface* AObjet) {
  TBytesStream flux;
  {
    // The inner scope destroys the writing formatter before the stream is read, so whatever it
    // does on destruction is finished by then.
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireObjet(AObjet, TFSTout::ClasseFormat());
  }
  // Writing leaves the position at the end of the data; without this the second formatter would
  // find nothing to read.
  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  return f->LireInterface(TFSTout::ClasseFormat());
}

// The settings fill the element they are given instead of creating one, so the root name
// "Parametres" in the expected texts comes from here.
String EcrireElement(IParametresDelegationAuthentification* AParametres) {
  TDocumentXml d = Document(u"<Parametres/>");
  TNoeudXml racine = d.Racine();
  AParametres->EcrireXML(racine, true);
  return racine.EnTexte();
}

class ParametresDelegation : public TEssaiFabrique {};

// The resource strings asked for before the program starts: this file's
// static initialisation runs before the libraries' (it is linked first), and
// the recording ends when the tests begin.
std::vector<String>& UnitesAvantDemarrage() {
  // A static inside a function is built on the first call. The recorder may be called while other
  // globals are still being initialised, when a vector at namespace scope might not exist yet.
  static std::vector<String> unites;
  return unites;
}
// Notes the unit and still hands back the text, so code that reads a resource during the recording
// gets its usual value.
String NoterRessourceAvantDemarrage(const TChaineRessource& AChaine) {
  UnitesAvantDemarrage().push_back(AChaine.Unite);
  return AChaine.Texte;
}
class TFinEnregistrementRessources : public ::testing::Environment {
public:
  // Google Test calls SetUp of a global environment once before the first test, so strings read by
  // the tests themselves do not reach the list.
  void SetUp() override { InstallerChargeurRessources(nullptr); }
};
// The initialiser is run for its side effects, and the constant exists to give it a place among
// the static initialisers. The environment has to be registered before the tests are run. Google
// Test takes ownership of it, which is why no delete matches the new.
const bool GEnregistrementRessources = [] {
  InstallerChargeurRessources(&NoterRessourceAvantDemarrage);
  ::testing::AddGlobalTestEnvironment(new TFinEnregistrementRessources);
  return true;
}();

// The CAS and EduConnect settings are declared for their peers before the
// program starts, but their defaults (resource strings, whose options do not
// exist yet) are read only when settings are made.  Their entries still
// make them.
TEST_F(ParametresDelegation, DeclaresSansLireDeRessourceAvantLeDemarrage) {
  // Ties the test to the recorder: a count of zero below means something only if the recorder was
  // installed.
  ASSERT_TRUE(GEnregistrementRessources);
  // Strings of other units may have been read early without harm to this test; the count concerns
  // the unit that holds the CAS defaults.
  EXPECT_EQ(std::count(UnitesAvantDemarrage().begin(), UnitesAvantDemarrage().end(), u"ParametresDelegationCas"), 0);
  TRef<IMetaInfoClasse> meta = TSingletonMetaInfo::GetMetaInfoClasse(&TParametresDelegationCas::Classe());
  EXPECT_TRUE(Supports<IInstanciateur>(meta));
  meta = TSingletonMetaInfo::GetMetaInfoClasse(&TParametresDelegationEduConnect::Classe());
  EXPECT_TRUE(Supports<IInstanciateur>(meta));
}

// The forced identifier has a text and an active flag, and the text is fixed by the first value
// that is not empty. Traced: "A" activates it and reads "A"; an empty text switches it off and
// reads empty; "B" switches it on again but still reads "A", because "B" is not stored.
TEST_F(ParametresDelegation, LIdentifiantForceGardeSonPremierTexteEtNeFaitQueSeDesactiver) {
  TRef<IParametresDelegationAuthentificationCAS> p = Cas(KIdA, u"ENT");
  struct {
    const char16_t* Donne;
    bool Actif;
    const char16_t* Lu;
  } etapes[] = {{u"A", true, u"A"}, {u"", false, u""}, {u"B", true, u"A"}};
  for (const auto& e : etapes) {
    // ForcerEntityId returns whether the identifier is active after the call, not whether the text
    // given was taken.
    EXPECT_EQ(p->ForcerEntityId(e.Donne), e.Actif) << U8(e.Donne);
    EXPECT_EQ(p->GetEntityIdForce(), e.Lu) << U8(e.Donne);
  }
  // Inactive, the text is still written with its flag and read back so.
  p->ForcerEntityId(u"");
  TRef<IParametresDelegationAuthentificationCAS> relu = Cas(KIdB, u"");
  // The temporary document lives until the end of the full expression, which covers the whole
  // LireXML call that uses its root.
  relu->LireXML(Document(EcrireElement(p.Get())).Racine(), 3);
  EXPECT_EQ(relu->GetEntityIdForce(), u"");
  // This is the proof that the inactive text travelled: "C" would be kept if the reread settings
  // held no text yet, but "A" comes back.
  EXPECT_TRUE(relu->ForcerEntityId(u"C"));
  EXPECT_EQ(relu->GetEntityIdForce(), u"A");
}

TEST_F(ParametresDelegation, LElementEstReluTelQuilAEteEcritSaufLesMotsInconnus) {
  TRef<IParametresDelegationAuthentificationCAS> p = Cas(KIdA, u"ENT Lycée");
  p->SetActif(true);
  p->SetModes({TypeModeDeLogin::ML_ModeAdministratif, TypeModeDeLogin::ML_DodOzezavod});
  TypeOrdinauxEspaces espaces;
  // Sets a value that the element must not carry, so that the empty set found after reading shows
  // it was left out.
  espaces.FixerBit(3, true);
  p->SetEspaces(espaces);  // no adaptor on the controller: never written
  const String texte = EcrireElement(p.Get());
  // The comparison stops before <Version>, where the CAS record begins; that part has its own
  // tests below. The accented letter is expected as a character reference, and the modes as their
  // names separated by a space.
  EXPECT_EQ(texte.substr(0, texte.find(u"<Version>")),
            u"<Parametres Protocole=\"daCAS\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"ENT Lyc&#xE9;e\" "
            u"Actif=\"true\" Modes=\"ML_ModeAdministratif ML_DodOzezavod\"><IdSourceIdentifiant>"
            u"{1EA5E584-FD10-4C2E-970C-769F88922141}</IdSourceIdentifiant>");

  TRef<IParametresDelegationAuthentificationCAS> relu = Cas(TGUID(), u"");
  EXPECT_FALSE(relu->LireXML(Document(texte).Racine(), 3));
  EXPECT_EQ(relu->GetId(), KIdA);
  EXPECT_EQ(relu->GetNom(), u"ENT Lycée");
  EXPECT_EQ(relu->GetIdSourceIdentifiant(), KSource);
  EXPECT_TRUE(relu->GetActif());
  EXPECT_EQ(relu->GetModes(), p->GetModes());
  EXPECT_TRUE(relu->GetEspaces().EstVide());

  // Reading is lenient in three ways: a mode name that is not known is dropped while its
  // neighbours are kept, a missing Actif means inactive, and "1" counts as true just as "true"
  // does.
  struct {
    const char16_t* Element;
    bool Actif;
    TypeModesDeLogin Modes;
  } cas[] = {
      {u"<Parametres Protocole=\"daCAS\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"N\" "
       u"Modes=\"ML_ModeAdministratif Inconnu\"/>",
       false, {TypeModeDeLogin::ML_ModeAdministratif}},
      {u"<Parametres Protocole=\"daCAS\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"N\" Actif=\"false\"/>",
       false, {}},
      {u"<Parametres Protocole=\"daCAS\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"N\" Actif=\"1\"/>",
       true, {}},
  };
  for (const auto& c : cas) {
    // New settings for each case, so a value read in the previous one cannot make the next pass.
    TRef<IParametresDelegationAuthentificationCAS> l = Cas(TGUID(), u"");
    l->LireXML(Document(c.Element).Racine(), 3);
    EXPECT_EQ(l->GetActif(), c.Actif) << U8(c.Element);
    EXPECT_EQ(l->GetModes(), c.Modes) << U8(c.Element);
  }
  // Inactive settings carry no "Actif" at all.
  p->SetActif(false);
  // Leaving the attribute out loses nothing, since the first case above shows that an element
  // without it reads as inactive.
  EXPECT_EQ(EcrireElement(p.Get()).find(u"Actif="), String::npos);
}

// In a version 2 element the Id attribute names the identifier source, not the settings. It
// therefore goes to GetIdSourceIdentifiant, and the settings need an id from elsewhere, which is
// computed from their name.
TEST_F(ParametresDelegation, EnVersion2LIdentifiantLuEstLaSourceEtLIdEstLeMD5DuNom) {
  // MD5("ENT") = 8ec34a65 cd8c a2aa 82e9df913df5ac6e, laid out as a GUID
  // (first three groups little-endian).
  const String element = u"<Parametres Protocole=\"daCAS\" Id=\"{0B0B0B0B-0000-4000-8000-00000000000B}\" Nom=\"ENT\">"
                         u"<ActiverAuth>true</ActiverAuth></Parametres>";
  // Two separate objects read the same element: an id drawn at random would differ between them,
  // while one derived from the name must agree from one load to the next.
  TRef<IParametresDelegationAuthentificationCAS> a = Cas(TGUID(), u"");
  TRef<IParametresDelegationAuthentificationCAS> b = Cas(TGUID(), u"");
  a->LireXML(Document(element).Racine(), 2);
  b->LireXML(Document(element).Racine(), 2);
  EXPECT_EQ(a->GetIdSourceIdentifiant(), KIdB);
  EXPECT_EQ(a->GetId(), GuidMD5DuNom(u"ENT"));
  EXPECT_EQ(a->GetId(), b->GetId());
  // The digest worked through: 8ec34a65 reversed by bytes gives 654AC38E, cd8c gives 8CCD and a2aa
  // gives AAA2, while the last eight bytes keep their order.
  EXPECT_EQ(GuidMD5DuNom(u"ENT").EnChaine(), u"{654AC38E-8CCD-AAA2-82E9-DF913DF5AC6E}");
  // Version 2 carries the activity in the child element ActiverAuth, whereas the version 3
  // elements above use the Actif attribute.
  EXPECT_TRUE(a->GetActif());
}

TEST_F(ParametresDelegation, LUrlDeServiceNeMetEnMinusculesQueLeSchemaEtLHote) {
  // Scheme and host do not depend on case, but a path, a query or a user name may, so lowering the
  // whole address could change its meaning. The cases cover a port and a query after the host, a
  // user name before it, and a relative address, which has no host and stays as given.
  const struct {
    const char16_t* Donnee;
    const char16_t* Gardee;
  } cas[] = {
      {u"HTTPS://Cas.Example/Vn/Sso", u"https://cas.example/Vn/Sso"},
      {u"https://Cas.Example:8443/Vn?Ticket=AB", u"https://cas.example:8443/Vn?Ticket=AB"},
      {u"HTTPS://User@Cas.Example/Vn", u"https://User@cas.example/Vn"},
      {u"/Relatif/Sso", u"/Relatif/Sso"},
  };
  for (const auto& c : cas) {
    TRef<TDecorationParametresAvecUrlDeService> d(Nouveau<TDecorationParametresAvecUrlDeService>());
    d->SetUrlDeService(c.Donnee);
    EXPECT_EQ(d->GetUrlDeService(), c.Gardee);
  }
  // Survives a reload only through the factory, which attaches it when the
  // element has one.
  TRef<IParametresDelegationAuthentificationCAS> p = Cas(KIdA, u"ENT");
  TRef<IInterface> d(static_cast<IDecorationParametresAvecUrlDeService*>(Nouveau<TDecorationParametresAvecUrlDeService>()));
  p->AjouterDecoration(IDecorationParametresAvecUrlDeService::IID, d.Get());
  // Once attached, the decoration is reached by querying the settings themselves; there is no
  // separate getter for it.
  Supports<IDecorationParametresAvecUrlDeService>(p)->SetUrlDeService(u"HTTPS://Cas.Example/Vn/Sso");
  // Starts false so that the check after the first read shows that a version 3 element leaves it
  // untouched.
  bool ecrire = false;
  TRef<IParametresDelegationAuthentification> relu = TFabriqueDelegationAuthentification::LireParametres(
      Document(EcrireElement(p.Get())).Racine(), 3, nullptr, nullptr, ecrire);
  ASSERT_TRUE(relu);
  EXPECT_EQ(Supports<IDecorationParametresAvecUrlDeService>(relu)->GetUrlDeService(), u"https://cas.example/Vn/Sso");
  EXPECT_FALSE(ecrire);
  relu = TFabriqueDelegationAuthentification::LireParametres(
      Document(u"<Parametres Protocole=\"daCAS\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"N\"/>").Racine(),
      3, nullptr, nullptr, ecrire);
  // With no service address in the element the factory attaches no decoration, so callers have to
  // expect a null answer from this query.
  EXPECT_FALSE(Supports<IDecorationParametresAvecUrlDeService>(relu));
}

TEST_F(ParametresDelegation, LaFabriqueNeRendRienPourUnProtocoleSansInstanciateur) {
  bool ecrire = false;
  // Three ways to have no instantiator: a protocol name that exists but has none registered here,
  // a name that is not known, and no Protocole attribute at all. The answer is null in each case,
  // not an exception, so the caller must test it.
  for (const char16_t* element : {
           u"<Parametres Protocole=\"daEduConnect\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"E\"/>",
           u"<Parametres Protocole=\"daInconnu\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"E\"/>",
           u"<Parametres Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"E\"/>"}) {
    EXPECT_FALSE(TFabriqueDelegationAuthentification::LireParametres(Document(element).Racine(), 3, nullptr, nullptr,
                                                                      ecrire))
        << U8(element);
  }
  TRef<IParametresDelegationAuthentificationCAS> p = Cas(KIdA, u"ENT");
  // Relabels CAS settings as SAML, so that the factory is asked for a client of a protocol that
  // has no instantiator here.
  p->SetProtocole(DA::daSAML);
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierDelegation(DC::dcLourd, p.Get(), nullptr));
  // A client kind outside the two stores nothing.
  TFabriqueDelegationAuthentification::AjouterInstanciateurClient(DA::daCAS, static_cast<TypeDelegationClient>(7),
                                                                  nullptr);
  // The call above must leave the CAS registration as it was: the administrative mode is still
  // supported and no space has been added. A protocol with nothing registered answers with empty
  // sets.
  EXPECT_EQ(TFabriqueDelegationAuthentification::GetModesDeLoginSupportes(DA::daCAS),
            (TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif}));
  EXPECT_TRUE(TFabriqueDelegationAuthentification::GetEspacesSupportes(DA::daCAS).EstVide());
  EXPECT_TRUE(TFabriqueDelegationAuthentification::GetModesDeLoginSupportes(DA::daSAML).EstVide());
  // An empty name given to the factory is replaced by the protocol's default name.
  EXPECT_EQ(TFabriqueDelegationAuthentification::InstancierParametres(DA::daCAS, KIdA, u"", KSource)->GetNom(), u"CAS");
}

TEST_F(ParametresDelegation, ComparerDeuxProtocolesLeve) {
  TRef<IParametresDelegationAuthentificationCAS> cas = Cas(KIdA, u"ENT");
  TRef<IParametresDelegationAuthentificationEduConnect> edu(
      Nouveau<TParametresDelegationEduConnect>(KIdB, u"Edu", KSource, nullptr));
  // The two comparisons treat a foreign protocol differently. VerifierProtocole throws, with both
  // protocol names in the message, whereas EstDeMemeProtocole simply answers false, so the latter
  // is the one to call when the protocols may differ.
  EXPECT_EQ(MessageDe([&] { cas->VerifierProtocole(edu.Get()); }), u"Protocole incorrect :daCAS <> daEduConnect");
  EXPECT_FALSE(cas->EstDeMemeProtocole(edu.Get()));
}

TEST_F(ParametresDelegation, LesParametresCommunsSansRienNEcriventQueLEntityId) {
  TRef<TParametresCommunDelegationAuthentification> c(Nouveau<TParametresCommunDelegationAuthentification>());
  TDocumentXml d = Document(u"<S/>");
  TNoeudXml racine = d.Racine();
  c->EcrireXML(racine);
  // EntityId is written even when empty; the certificate, the address models and the switch appear
  // only once they have been set.
  EXPECT_EQ(racine.EnTexte(), u"<S><EntityId/></S>");

  c->SetEntityId(u"urn:x");
  c->SetGereEntityIdForce(true);
  // The position in the list is the protocol: the second slot is written as daCAS and the fifth as
  // daSAML. Empty slots produce no element, so two addresses out of five give two
  // UrlPubliqueModele elements.
  c->SetUrlPubliquesModeles({u"", u"https://a/cas", u"", u"", u"https://a/saml"});
  // A new document keeps the EntityId of the first write out of the comparison. The root must be
  // taken again after it, because the old node belongs to the document just replaced.
  d = Document(u"<S/>");
  racine = d.Racine();
  c->EcrireXML(racine);
  EXPECT_EQ(racine.EnTexte(), u"<S><UrlPubliqueModele Protocole=\"daCAS\">https://a/cas</UrlPubliqueModele>"
                              u"<UrlPubliqueModele Protocole=\"daSAML\">https://a/saml</UrlPubliqueModele>"
                              u"<EntityId>urn:x</EntityId><GereEntityIdForce>true</GereEntityIdForce></S>");
  // An unknown protocol is skipped; an unknown thumbprint reads as none.
  TRef<TParametresCommunDelegationAuthentification> l(Nouveau<TParametresCommunDelegationAuthentification>());
  l->LireXML(Document(u"<S><EmpreinteSHA1CertificatTLS>00112233445566778899AABBCCDDEEFF00112233"
                      u"</EmpreinteSHA1CertificatTLS><UrlPubliqueModele Protocole=\"daX\">u</UrlPubliqueModele>"
                      u"<UrlPubliqueModele Protocole=\"daWsFed\">w</UrlPubliqueModele><EntityId>e</EntityId></S>")
                 .Racine());
  EXPECT_FALSE(l->GetCertificatTLS());
  // The daWsFed address lands in the third slot, and the one under daX is dropped without shifting
  // the others.
  EXPECT_EQ(l->GetUrlPubliquesModeles(), (TypeUrlsPubliquesModeles{u"", u"", u"w", u"", u""}));
  EXPECT_EQ(l->GetEntityId(), u"e");
  EXPECT_FALSE(l->GetGereEntityIdForce());

  // The binary form is taken from the object that was filled in, not from the one read from XML,
  // so the two forms are checked independently.
  TRef<IParametresCommunDelegationAuthentification> binaire =
      Supports<IParametresCommunDelegationAuthentification>(AllerRetourBinaire(c->CommeInterface()));
  ASSERT_TRUE(binaire);
  EXPECT_EQ(binaire->GetEntityId(), u"urn:x");
  EXPECT_TRUE(binaire->GetGereEntityIdForce());
  EXPECT_EQ(binaire->GetUrlPubliquesModeles(), c->GetUrlPubliquesModeles());
}

// Derives from the certificate fixture and not from the factory one, because its test needs a real
// certificate installed in a Windows store.
class ParametresCommunsCertificat : public QuorlinTest::TEssaiCertificatsChiffrement {};

// The XML holds the SHA-1 thumbprint and not the certificate itself. Reading looks the thumbprint
// up in the machine store, so settings copied to a machine without that certificate come back with
// none, as the previous test shows for a thumbprint that matches nothing.
TEST_F(ParametresCommunsCertificat, LEmpreinteRetrouveLeCertificatDuMagasinMachine) {
  // An assertion and not an expectation: the rest of the test would work on a certificate that was
  // not created.
  ASSERT_TRUE(CreerCertificats({"controleur"})) << "openssl is needed";
  TRef<ICertificat> installe = Installer("controleur", true);
  TRef<TParametresCommunDelegationAuthentification> c(Nouveau<TParametresCommunDelegationAuthentification>());
  c->SetCertificatTLS(installe.Get());
  TDocumentXml d = Document(u"<S/>");
  TNoeudXml racine = d.Racine();
  c->EcrireXML(racine);
  const String hexa = OctetsVersHexa(installe->Empreinte(BCRYPT_SHA1_ALG_HANDLE), true);
  EXPECT_EQ(racine.EnTexte(),
            u"<S><EmpreinteSHA1CertificatTLS>" + hexa + u"</EmpreinteSHA1CertificatTLS><EntityId/></S>");
  TRef<TParametresCommunDelegationAuthentification> l(Nouveau<TParametresCommunDelegationAuthentification>());
  l->LireXML(racine);
  ASSERT_TRUE(l->GetCertificatTLS());
  // Compared by thumbprint because the store lookup may return another object for the same
  // certificate.
  EXPECT_EQ(EmpreinteSHA1Certificat(l->GetCertificatTLS().Get()), installe->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  TRef<IParametresCommunDelegationAuthentification> binaire =
      Supports<IParametresCommunDelegationAuthentification>(AllerRetourBinaire(c->CommeInterface()));
  // The assertion comes first because the next line dereferences the certificate.
  ASSERT_TRUE(binaire->GetCertificatTLS());
  EXPECT_EQ(EmpreinteSHA1Certificat(binaire->GetCertificatTLS().Get()), installe->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
}

// ---------------------------------------------------------------------------

TEST(ParamAuthCas, LesDefautsEtLesDefautsDeLecture) {
  const TypeParamAuthCas p;
  // The set is compared as a number with one bit for each error, the same bits that FixerBit sets.
  // The default value has bits 11 to 17 and 24 to 29 on.
  EXPECT_EQ(ValeurListeErreurs(p.ErreursAEnvoyer), 0x3F03F800u);
  EXPECT_TRUE(p.DirectToutLeTemps);
  EXPECT_EQ(p.FiltresCategories[static_cast<size_t>(TypeProfilUtilisateurCas::pucPersonnelsAdministratifs)],
            (std::vector<String>{u"National_4", u"National_5", u"National_6"}));
  EXPECT_EQ(p.RecupererNomAttribut(TypeAttributUtilisateurCas::aucIdProduit),
            u"http://www.ja-sig.org/products/cas/idBelvane");

  TypeListeErreursAuthentification une;
  // The record starts with bit 0 alone, a value that is neither the default nor empty, so the
  // three outcomes can be told apart. No element gives the default back, an empty element keeps
  // the 1 held, and an element whose names are not known gives 0. In the last case the two known
  // names set bits 18 and 1, which replace bit 0 instead of joining it.
  une.FixerBit(0, true);
  struct {
    const char16_t* Contenu;
    uint64_t Erreurs;
    size_t LignesJournal;
  } cas[] = {
      {u"", 0x3F03F800u, 0},
      {u"<ErreursAEnvoyer/>", 1u, 0},  // the set held stays
      {u"<ErreursAEnvoyer><TypeErreurCAS>eCAS_Inconnue</TypeErreurCAS></ErreursAEnvoyer>", 0u, 1},
      {u"<ErreursAEnvoyer><TypeErreurCAS>eCAS_Conf_RNE</TypeErreurCAS><TypeErreurCAS>eCAS_IdentifiantSAML"
       u"</TypeErreurCAS></ErreursAEnvoyer>",
       (1u << 18) | 2u, 0},
  };
  for (const auto& c : cas) {
    TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
    TypeParamAuthCas l;
    l.ErreursAEnvoyer = une;
    l.DeserialiserDepuisXml(Document(u"<P>" + String(c.Contenu) + u"</P>").Racine(), journal.Get());
    EXPECT_EQ(ValeurListeErreurs(l.ErreursAEnvoyer), c.Erreurs) << U8(c.Contenu);
    EXPECT_EQ(journal->Lignes.size(), c.LignesJournal) << U8(c.Contenu);
    // Missing elements read as false, unlike a new set.
    EXPECT_FALSE(l.DirectToutLeTemps);
    // ConfigStandard is the exception to the rule just stated: with its element missing it reads
    // as true.
    EXPECT_TRUE(l.ConfigStandard);
  }
  TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
  TypeParamAuthCas l;
  l.DeserialiserDepuisXml(
      Document(u"<P><ErreursAEnvoyer><TypeErreurCAS>X</TypeErreurCAS></ErreursAEnvoyer></P>").Racine(), journal.Get());
  // The journal line names the record, the kind of value and the text refused, so the faulty entry
  // can be found in the settings.
  EXPECT_EQ(journal->Lignes, (std::vector<String>{u"TypeParamAuthCas : Erreur déserialisation valeur TypeErreurCAS : X"}));
}

TEST(ParamAuthCas, UnEnsembleDErreursVideResteVideALaRelecture) {
  // Written, then read into a new record, whose set starts as the default.
  TypeParamAuthCas p;
  // An empty set is the delicate case. A bare empty element keeps the set already held, and in a
  // new record that is the default, so writing one would bring the default errors back. The writer
  // must therefore produce something that reads as an explicit zero.
  p.ErreursAEnvoyer = TypeListeErreursAuthentification();
  TDocumentXml d = Document(u"<P/>");
  p.SerialiserDansXml(d.Racine());
  TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
  TypeParamAuthCas relu;
  relu.DeserialiserDepuisXml(d.Racine(), journal.Get());
  EXPECT_EQ(ValeurListeErreurs(relu.ErreursAEnvoyer), 0u);
  // The form used for an empty set must also be one the reader accepts quietly, without logging it
  // as an unknown name.
  EXPECT_TRUE(journal->Lignes.empty());
  // Only unknown names read as an empty set too, and stay empty once written.
  TypeParamAuthCas inconnus;
  // The journal may be null, even when the input holds a name that would have been logged.
  inconnus.DeserialiserDepuisXml(
      Document(u"<P><ErreursAEnvoyer><TypeErreurCAS>X</TypeErreurCAS></ErreursAEnvoyer></P>").Racine(), nullptr);
  TDocumentXml e = Document(u"<P/>");
  inconnus.SerialiserDansXml(e.Racine());
  TypeParamAuthCas relu2;
  relu2.DeserialiserDepuisXml(e.Racine(), nullptr);
  EXPECT_EQ(ValeurListeErreurs(relu2.ErreursAEnvoyer), 0u);
}

TEST(ParamAuthCas, LeFichierSansFiltresAdministratifsLitLAncienElement) {
  TypeParamAuthCas l;
  // The newer element is present but empty, and that counts as having no filters: the values A and
  // B are then taken from FiltresPersonnels. A file from before the split into categories thus
  // keeps its administrative filters.
  l.DeserialiserDepuisXml(
      Document(u"<P><FiltresPersonnelsAdministratifs/><FiltresPersonnels><Valeur>A</Valeur><Valeur>B</Valeur>"
               u"</FiltresPersonnels><FiltresProfesseurs><Valeur>P</Valeur></FiltresProfesseurs></P>")
          .Racine(),
      nullptr);
  EXPECT_EQ(l.FiltresCategories[static_cast<size_t>(TypeProfilUtilisateurCas::pucPersonnelsAdministratifs)],
            (std::vector<String>{u"A", u"B"}));
  EXPECT_EQ(l.FiltresCategories[static_cast<size_t>(TypeProfilUtilisateurCas::pucProfesseurs)],
            (std::vector<String>{u"P"}));
  // A category with no element reads as an empty filter.
  EXPECT_TRUE(l.FiltresCategories[static_cast<size_t>(TypeProfilUtilisateurCas::pucEleves)].empty());
}

TEST(ParamAuthCas, LesUrlsDeConnexionEtDeValidation) {
  TypeParamAuthCas p;
  p.UrlServeurCas = u"https://cas.example/cas";
  p.UrlLoginCas = u"https://login.example/cas/login";
  // In the standard configuration the login address is the server address plus /login. The service
  // address and its extra parameters are joined first and then encoded as one value: slashes and
  // the question mark are escaped, the colon and the equals sign are not.
  EXPECT_EQ(p.GetUrlAuthServeurCas(u"https://vn.example/sso", u"?espace=3"),
            u"https://cas.example/cas/login?service=https:%2F%2Fvn.example%2Fsso%3Fespace=3");
  // The ticket is encoded more strictly than the service: its & and = become %26 and %3D, so a
  // ticket containing "&service=x" stays a single value and adds no parameter to the request.
  EXPECT_EQ(p.GetUrlValidServeurCas(u"https://vn.example/sso", u"", u"/serviceValidate?service=", u"ST-1&service=x"),
            u"https://cas.example/cas/serviceValidate?service=https:%2F%2Fvn.example%2Fsso"
            u"&ticket=ST-1%26service%3Dx");
  // From here on the separate login and validation addresses apply, and UrlServeurCas is no longer
  // used to build the results.
  p.ConfigStandard = false;
  EXPECT_EQ(p.GetUrlAuthServeurCas(u"https://vn.example/sso", u""),
            u"https://login.example/cas/login?service=https:%2F%2Fvn.example%2Fsso");
  // The validation address is split into a base and a method, which is recognised whatever its
  // case and returned in its usual spelling with its parameter name. A method asked for by the
  // caller takes precedence: an address ending in samlValidate, called with
  // /proxyValidate?service=, becomes the base followed by /proxyValidate?service= and the service.
  // With nothing asked for, the recognised method is put back.
  struct {
    const char16_t* Validation;
    const char16_t* Base;
    const char16_t* Methode;
    const char16_t* Demandee;
    const char16_t* Url;
  } cas[] = {
      {u"https://c/cas/SERVICEVALIDATE", u"https://c/cas", u"/serviceValidate?service=", u"",
       u"https://c/cas/serviceValidate?service=s"},
      {u"https://c/cas/samlValidate", u"https://c/cas", u"/samlValidate?TARGET=", u"/proxyValidate?service=",
       u"https://c/cas/proxyValidate?service=s"},
      {u"https://c/cas/ProxyValidate", u"https://c/cas", u"/proxyValidate?service=", u"/proxyValidate?service=",
       u"https://c/cas/proxyValidate?service=s"},
      // No recognised method: the service URL follows directly.
      {u"https://c/cas/valider", u"https://c/cas/valider", u"", u"", u"https://c/cas/valider" u"s"},
      {u"", u"", u"", u"", u""},
  };
  for (const auto& c : cas) {
    p.UrlValidationCas = c.Validation;
    // Starts with a text that no case expects, which shows that the method is overwritten even
    // when none is recognised.
    String methode = u"?";
    EXPECT_EQ(p.GetUrlValidationCasSansMethode(methode), c.Base) << U8(c.Validation);
    EXPECT_EQ(methode, c.Methode) << U8(c.Validation);
    // The ticket is empty here, and the expected addresses end with the service: no empty ticket
    // parameter is added.
    EXPECT_EQ(p.GetUrlValidServeurCas(u"s", u"", c.Demandee, u""), c.Url) << U8(c.Validation);
  }
  p.UrlLoginCas.clear();
  // Without a login address the result is empty, not a lone query string, so a caller can test for
  // it.
  EXPECT_EQ(p.GetUrlAuthServeurCas(u"s", u""), u"");
  EXPECT_EQ(TypeParamAuthCas::GetConfigServeurCas(u"https://c/cas/?a=b"), u"https://c/cas/**");
  EXPECT_EQ(TypeParamAuthCas::GetConfigServeurCas(u"https://c/cas"), u"https://c/cas/**");
  EXPECT_EQ(TypeParamAuthCas::GetUrlLoginDirect(u"https://c/cas"), u"https://c/cas/?login=true");
}

TEST_F(ParametresDelegation, CorrespondanceEtEgaliteDesParametresCas) {
  // Builds settings with a new id on each call and the same name, so that what differs in the
  // comparisons is the three values passed in.
  auto cas = [&](bool AStandard, const char16_t* AServeur, const char16_t* ALogin) {
    TRef<IParametresDelegationAuthentificationCAS> p = Cas(TGUID::Nouveau(), u"C");
    // This is a copy: changing it has no effect on the settings until SetParamAuthCas hands it
    // back.
    TypeParamAuthCas r = p->GetParamAuthCas();
    r.ConfigStandard = AStandard;
    r.UrlServeurCas = AServeur;
    r.UrlLoginCas = ALogin;
    p->SetParamAuthCas(r);
    return p;
  };
  // Two standard configurations match on the server address, so "a" against "b" as login address
  // makes no difference. Two that are not standard match on the login address, whatever their
  // servers. A standard one and another do not match, even with equal addresses.
  EXPECT_TRUE(cas(true, u"https://s", u"a")->EstDeMemeProtocole(cas(true, u"https://s", u"b").Get()));
  EXPECT_FALSE(cas(true, u"https://s", u"a")->EstDeMemeProtocole(cas(false, u"https://s", u"a").Get()));
  EXPECT_FALSE(cas(false, u"", u"a")->EstDeMemeProtocole(cas(true, u"", u"a").Get()));
  EXPECT_TRUE(cas(false, u"x", u"a")->EstDeMemeProtocole(cas(false, u"y", u"a").Get()));

  TRef<IParametresDelegationAuthentificationCAS> a = cas(true, u"https://s", u"");
  TRef<IParametresDelegationAuthentificationCAS> b = cas(true, u"https://s", u"");
  TypeParamAuthCas plus = b->GetParamAuthCas();
  // Bit 0 is not part of the default errors, so b now holds one that a lacks. The check is one
  // way: it accepts an argument with more errors than the caller and refuses one with fewer.
  plus.ErreursAEnvoyer.FixerBit(0, true);
  b->SetParamAuthCas(plus);
  EXPECT_TRUE(a->VerifierProtocole(b.Get()));   // the other mails more
  EXPECT_FALSE(b->VerifierProtocole(a.Get()));
  plus.Filtres(TypeProfilUtilisateurCas::pucEleves) = {u"National_9"};
  b->SetParamAuthCas(plus);
  // Filters get no such tolerance: a different pupil filter is refused in the very direction that
  // the extra error was accepted.
  EXPECT_FALSE(a->VerifierProtocole(b.Get()));
  // The map turns the filters round, from a filter value to the set of profiles that use it.
  // National_3 leads to the teachers, and a value that no category holds has no entry, so look it
  // up with count or find before at.
  const std::map<String, TypeProfilsUtilisateurCas> profils = b->GetProfilsParFiltre();
  EXPECT_EQ(profils.at(u"National_3"), TypeProfilsUtilisateurCas{TypeProfilUtilisateurCas::pucProfesseurs});
  EXPECT_EQ(profils.count(u"National_1"), 0u);
}

TEST_F(ParametresDelegation, LesParametresCasVoyagentAvecLeurEnregistrement) {
  TRef<IParametresDelegationAuthentificationCAS> p = Cas(KIdA, u"ENT");
  TypeParamAuthCas r = p->GetParamAuthCas();
  r.UrlServeurCas = u"https://cas.example/cas";
  r.ModePremiereConnexion = TypeModePremiereConnexion::mpcDoubleAuth;
  r.IdentifiantIntegrateur = TypeDestExportCasIdProduit::DEIP_Kosmos;
  r.Filtres(TypeProfilUtilisateurCas::pucEleves) = {u"E1", u"E2"};
  p->SetParamAuthCas(r);
  p->ForcerEntityId(u"urn:force");
  p->SetActif(true);
  // The reread object is created by the formatter, so the id, name, source and forced identifier
  // checked below can only come from the stream.
  TRef<IParametresDelegationAuthentificationCAS> relu =
      Supports<IParametresDelegationAuthentificationCAS>(AllerRetourBinaire(p.Get()));
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetId(), KIdA);
  EXPECT_EQ(relu->GetNom(), u"ENT");
  EXPECT_EQ(relu->GetIdSourceIdentifiant(), KSource);
  EXPECT_EQ(relu->GetEntityIdForce(), u"urn:force");
  EXPECT_FALSE(relu->GetActif());  // not part of this form
  // Because the check accepts extra errors in one direction, it is made both ways; together the
  // two calls show that neither side has gained or lost any.
  EXPECT_TRUE(relu->VerifierProtocole(p.Get()));
  EXPECT_TRUE(p->VerifierProtocole(relu.Get()));
}

TEST_F(ParametresDelegation, EduConnectEmbarqueDesParametresCasDuRelaisLocal) {
  TRef<IParametresDelegationAuthentificationEduConnect> e(
      Nouveau<TParametresDelegationEduConnect>(KIdA, u"", KSource, nullptr));
  // Built directly, the settings keep an empty name; no default is filled in here.
  EXPECT_EQ(e->GetNom(), u"");
  ASSERT_TRUE(e->GetParametresCas());
  EXPECT_EQ(e->GetParametresCas()->GetParamAuthCas().UrlServeurCas, u"https://localhost:5002/EduConnect/cas");
  EXPECT_TRUE(e->GetParametresCas()->GetParamAuthCas().LoginDirect);
  // A change of source must be passed on to the embedded CAS settings, which had been created with
  // KSource.
  e->Initialiser(KIdA, u"Edu", KIdB);
  EXPECT_EQ(e->GetParametresCas()->GetIdSourceIdentifiant(), KIdB);

  // The same address is added twice on purpose: the list keeps duplicates and their order, in the
  // XML and after reading.
  e->AjouterUrlServiceDeclaree(u"https://a");
  e->AjouterUrlServiceDeclaree(u"https://a");
  const String texte = EcrireElement(e.Get());
  EXPECT_NE(texte.find(u"<UrlServiceDeclaree>https://a</UrlServiceDeclaree><UrlServiceDeclaree>https://a"), String::npos);
  EXPECT_EQ(texte.find(u"Pilote"), String::npos);
  // The embedded CAS settings are not stored: their values are fixed by the class, so they are
  // made again when EduConnect settings are built. Pilote is likewise absent as long as it is
  // false.
  EXPECT_EQ(texte.find(u"UrlServeurCas"), String::npos);
  e->SetPilote(true);
  TRef<IParametresDelegationAuthentificationEduConnect> relu(
      Nouveau<TParametresDelegationEduConnect>(TGUID(), u"", TGUID(), nullptr));
  relu->LireXML(Document(EcrireElement(e.Get())).Racine(), 3);
  EXPECT_TRUE(relu->GetPilote());
  EXPECT_EQ(relu->GetUrlsServiceDeclarees(), (std::vector<String>{u"https://a", u"https://a"}));

  // Received in a remote call, it is rebuilt by its class's instantiator.
  TRef<IParametresDelegationAuthentificationEduConnect> recu =
      Supports<IParametresDelegationAuthentificationEduConnect>(AllerRetourBinaire(e.Get()));
  ASSERT_TRUE(recu);
  EXPECT_EQ(recu->GetId(), KIdA);
  EXPECT_EQ(recu->GetNom(), u"Edu");
  ASSERT_TRUE(recu->GetParametresCas());
  // The source must reach the embedded settings on this path too, where no call to Initialiser is
  // made by the test.
  EXPECT_EQ(recu->GetParametresCas()->GetIdSourceIdentifiant(), KIdB);

  // Empties the factory, from which the embedded CAS settings come. EduConnect settings built
  // afterwards have none, so GetParametresCas can return null and must be tested. This comes last
  // because the checks above depend on the registered instantiators.
  TFabriqueDelegationAuthentification::Nettoyer();
  TRef<IParametresDelegationAuthentificationEduConnect> seul(
      Nouveau<TParametresDelegationEduConnect>(KIdA, u"E", KSource, nullptr));
  EXPECT_FALSE(seul->GetParametresCas());
}

// ---------------------------------------------------------------------------
// SAML and WS-Federation settings: their element in the settings file, their
// form in remote calls, the WS-Federation record's own XML.

const String KEnteteSaml = u"<Parametres Protocole=\"daSAML\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"IdP\">"
                           u"<IdSourceIdentifiant>{1EA5E584-FD10-4C2E-970C-769F88922141}</IdSourceIdentifiant>";

// Builds settings with none of their collaborators: the last four arguments stay null, which is
// enough for storing, comparing and copying values. WsFed below does the same.
TRef<TParametresDelegationSaml> Saml(const TGUID& AId, const String& ANom) {
  return TRef<TParametresDelegationSaml>(
      Nouveau<TParametresDelegationSaml>(AId, ANom, KSource, nullptr, nullptr, nullptr, nullptr));
}

TRef<TParametresDelegationWsFed> WsFed(const TGUID& AId, const String& ANom) {
  return TRef<TParametresDelegationWsFed>(
      Nouveau<TParametresDelegationWsFed>(AId, ANom, KSource, nullptr, nullptr, nullptr, nullptr));
}

// Needs no factory fixture, since the settings are built directly and the formatter rebuilds them
// from their class.
TEST(ParametresDelegationSaml, LElementEtLaFormeDesAppelsGardentLesReglages) {
  TRef<TParametresDelegationSaml> p = Saml(KIdA, u"IdP");
  p->SetUrlMetadataServeur(u"https://idp.exemple/md");
  p->SetLoginDirect(true);
  p->SetLoginDirectPasDeReponse(true);
  p->SetIdentifiantUnique(u"urn:oid:uid");
  p->SetAccesInvite(true);
  const String texte = EcrireElement(static_cast<IParametresDelegationAuthentificationSaml*>(p.Get()));
  // LoginDirectToutLeTemps was not set, yet it is written as false, unlike Pilote in the
  // EduConnect settings, which is left out while false.
  EXPECT_EQ(texte, KEnteteSaml + u"<URLMetadataServeur>https://idp.exemple/md</URLMetadataServeur>"
                                 u"<LoginDirect>true</LoginDirect><LoginDirectToutLeTemps>false</LoginDirectToutLeTemps>"
                                 u"<LoginDirectPasDeReponse>true</LoginDirectPasDeReponse>"
                                 u"<IdentifiantUnique>urn:oid:uid</IdentifiantUnique><AccesInvite>true</AccesInvite>"
                                 u"</Parametres>");

  TRef<TParametresDelegationSaml> relu = Saml(TGUID(), u"");
  relu->LireXML(Document(texte).Racine(), 3);
  EXPECT_EQ(relu->GetId(), KIdA);
  EXPECT_EQ(relu->GetUrlMetadataServeur(), u"https://idp.exemple/md");
  EXPECT_TRUE(relu->GetLoginDirect());
  EXPECT_FALSE(relu->GetLoginDirectToutLeTemps());
  EXPECT_TRUE(relu->GetLoginDirectPasDeReponse());
  EXPECT_EQ(relu->GetIdentifiantUnique(), u"urn:oid:uid");
  EXPECT_TRUE(relu->GetAccesInvite());
  // Writing the reread settings again and comparing the whole text also catches an element that
  // the getters above do not cover.
  EXPECT_EQ(EcrireElement(static_cast<IParametresDelegationAuthentificationSaml*>(relu.Get())), texte);

  TRef<IParametresDelegationAuthentificationSaml> copie = Supports<IParametresDelegationAuthentificationSaml>(
      AllerRetourBinaire(static_cast<IParametresDelegationAuthentificationSaml*>(p.Get())));
  ASSERT_TRUE(copie);
  EXPECT_EQ(copie->GetId(), KIdA);
  EXPECT_EQ(copie->GetProtocole(), DA::daSAML);
  EXPECT_EQ(copie->GetUrlMetadataServeur(), u"https://idp.exemple/md");
  EXPECT_EQ(copie->GetIdentifiantUnique(), u"urn:oid:uid");
  EXPECT_TRUE(copie->GetLoginDirect());
  EXPECT_TRUE(copie->GetLoginDirectPasDeReponse());
  EXPECT_TRUE(copie->GetAccesInvite());
  // Only the address and the switches: the settings' short element.
  EXPECT_EQ(EcrireElement(copie.Get()), texte);
}

// A record with something in each group of fields the tests tell apart: ordinary settings, the
// login address and claims that come from the provider's metadata, and the two fields beginning
// with F, filled in so that a writer that let them through would be noticed. LoginDirect keeps its
// default, false.
TypeParamAuthWsFed ParamWsFed() {
  TypeParamAuthWsFed r;
  r.FEmpreinteSHA1Chiffrement = u"AB12";
  r.FEntityId = u"urn:ancien";
  r.URLMetadataServeur = u"https://adfs.exemple/fm";
  r.RechercheParIdentite = true;
  r.AccesInviteSansWsFed = true;
  r.DirectToutLeTemps = true;
  r.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfGroupe) = u"urn:groupe";
  r.Filtres(TypeProfilUtilisateurCas::pucProfesseurs) = {u"P1", u"P2"};
  r.Filtres(TypeProfilUtilisateurCas::pucPersonnelsTechniques) = {u"T"};
  r.UrlLogin = u"https://adfs.exemple/ls/";
  r.Claims = {{u"urn:a", u"A"}};
  return r;
}

// The XML body of the record above without its metadata data, so the two must be changed together.
// Element names are compared letter for letter, as existing files contain them. Type is the number
// of the attribute, 5 for auwfGroupe, and attributes without a namespace are not written.
const String KCorpsWsFed =
    u"<Version>1</Version><URLMetadataServeur>https://adfs.exemple/fm</URLMetadataServeur>"
    u"<RechercheParIdentite>true</RechercheParIdentite><LoginDirect>false</LoginDirect><AccesInvite>true</AccesInvite>"
    u"<LoginDirectToutLeTemps>true</LoginDirectToutLeTemps><LoginDirectPasDeReponse>false</LoginDirectPasDeReponse>"
    u"<Correspondances><Attribut Type=\"5\">urn:groupe</Attribut></Correspondances>"
    u"<FiltresProfesseurs><Valeur>P1</Valeur><Valeur>P2</Valeur></FiltresProfesseurs>"
    u"<FiltresPersonnelsTechinques><Valeur>T</Valeur></FiltresPersonnelsTechinques>";

TEST(ParamAuthWsFed, LaFormeXmlSesDonneesDeMetadataEtSaRelecture) {
  const TypeParamAuthWsFed r = ParamWsFed();
  TDocumentXml d = Document(u"<WsFed/>");
  // The second argument decides whether the login address and the claims follow the settings. The
  // two texts below differ by exactly those elements.
  r.SerialiserDansXml(d.Racine(), false);
  EXPECT_EQ(d.Racine().EnTexte(), u"<WsFed>" + KCorpsWsFed + u"</WsFed>");
  TDocumentXml complet = Document(u"<WsFed/>");
  r.SerialiserDansXml(complet.Racine(), true);
  EXPECT_EQ(complet.Racine().EnTexte(),
            u"<WsFed>" + KCorpsWsFed +
                u"<UrlLogin>https://adfs.exemple/ls/</UrlLogin><Claim><Uri>urn:a</Uri><Description>A</Description>"
                u"</Claim></WsFed>");

  TypeParamAuthWsFed l;
  // Reads the complete form; the login address and the claims are picked up when present, with no
  // argument to ask for them.
  l.DeserialiserDepuisXml(complet.Racine(), nullptr);
  EXPECT_EQ(l.URLMetadataServeur, r.URLMetadataServeur);
  EXPECT_TRUE(l.RechercheParIdentite && l.AccesInviteSansWsFed && l.DirectToutLeTemps);
  EXPECT_FALSE(l.LoginDirect || l.DirectPasDeReponse);
  EXPECT_EQ(l.NamespacesAttributs, r.NamespacesAttributs);
  EXPECT_EQ(l.FiltresGroupes, r.FiltresGroupes);
  EXPECT_EQ(l.UrlLogin, r.UrlLogin);
  ASSERT_EQ(l.Claims.size(), 1u);
  EXPECT_EQ(l.Claims[0].Description, u"A");
  // Never written: read only from older settings.
  EXPECT_EQ(l.FEmpreinteSHA1Chiffrement, u"");
  EXPECT_EQ(l.FEntityId, u"");

  // Without the metadata data, what was read of them stays; a type outside
  // the attributes is ignored, one that is no number is refused.
  l.DeserialiserDepuisXml(Document(u"<W><Correspondances><Attribut Type=\"9\">x</Attribut><Attribut Type=\"1\">urn:nom"
                                   u"</Attribut></Correspondances><EmpreinteSHA1>CD</EmpreinteSHA1>"
                                   u"<EntityId>urn:e</EntityId></W>")
                              .Racine(),
                          nullptr);
  EXPECT_EQ(l.UrlLogin, r.UrlLogin);
  EXPECT_EQ(l.Claims.size(), 1u);
  EXPECT_EQ(l.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfNom), u"urn:nom");
  // Namespaces are merged: the element set type 1 and did not mention type 5, whose earlier value
  // stays.
  EXPECT_EQ(l.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfGroupe), u"urn:groupe");
  // Filters are not merged: the element has no FiltresProfesseurs, so the P1 and P2 read before
  // are gone.
  EXPECT_TRUE(l.Filtres(TypeProfilUtilisateurCas::pucProfesseurs).empty());
  EXPECT_EQ(l.FEmpreinteSHA1Chiffrement, u"CD");
  EXPECT_EQ(l.FEntityId, u"urn:e");
  EXPECT_THROW(l.DeserialiserDepuisXml(
                   Document(u"<W><Correspondances><Attribut Type=\"cinq\">x</Attribut></Correspondances></W>").Racine(),
                   nullptr),
               EConvertError);

  // The slash before the query is added only if missing, so both spellings of the address give the
  // same result.
  EXPECT_EQ(TypeParamAuthWsFed::GetUrlLoginDirect(u"https://adfs.exemple/adfs/ls"),
            u"https://adfs.exemple/adfs/ls/?login=true");
  EXPECT_EQ(TypeParamAuthWsFed::GetUrlLoginDirect(u"https://adfs.exemple/adfs/ls/"),
            u"https://adfs.exemple/adfs/ls/?login=true");
  EXPECT_EQ(TypeParamAuthWsFed::GetUrlFederationMetadata(u"https://adfs.exemple"),
            u"https://adfs.exemple/FederationMetadata/2007-06/FederationMetadata.xml");
  EXPECT_EQ(JoindreValeursWsFed({u"a", u"b"}), u"a;b");
  EXPECT_EQ(JoindreValeursWsFed({}), u"");
  // Pieces are trimmed, empty ones dropped and repeats removed, and the result is in order: " b
  // ;a;;b" splits into b, a, nothing and b, which leaves a and b.
  EXPECT_EQ(ValeursSeparees(u" b ;a;;b"), (std::vector<String>{u"a", u"b"}));
}

TEST(ParametresDelegationWsFed, LElementLaFormeDesAppelsEtLesComparaisons) {
  TRef<TParametresDelegationWsFed> p = WsFed(KIdA, u"ADFS");
  p->SetParamAuthWsFed(ParamWsFed());
  auto element = [](TParametresDelegationWsFed* AParametres) {
    return EcrireElement(static_cast<IParametresDelegationAuthentificationWsFed*>(AParametres));
  };
  const String texte = element(p.Get());
  EXPECT_EQ(texte, u"<Parametres Protocole=\"daWsFed\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"ADFS\">"
                   u"<IdSourceIdentifiant>{1EA5E584-FD10-4C2E-970C-769F88922141}</IdSourceIdentifiant>" +
                       KCorpsWsFed + u"</Parametres>");

  TRef<TParametresDelegationWsFed> relu = WsFed(TGUID(), u"");
  relu->LireXML(Document(texte).Racine(), 3);
  EXPECT_EQ(element(relu.Get()), texte);
  // The reread settings hold no claims and no login address, since the element leaves them out,
  // and still count as equal to the original.
  EXPECT_TRUE(relu->VerifierProtocole(static_cast<IParametresDelegationAuthentificationWsFed*>(p.Get())));
  // ParamWsFed has DirectToutLeTemps on but LoginDirect off, which is not enough for EstVerifie.
  EXPECT_TRUE(relu->EstVerifie() == false);

  TRef<IParametresDelegationAuthentificationWsFed> copie = Supports<IParametresDelegationAuthentificationWsFed>(
      AllerRetourBinaire(static_cast<IParametresDelegationAuthentificationWsFed*>(p.Get())));
  ASSERT_TRUE(copie);
  EXPECT_EQ(EcrireElement(copie.Get()), texte);

  // Claims and login address are the provider's, not settings.
  TypeParamAuthWsFed autre = ParamWsFed();
  autre.Claims.clear();
  autre.UrlLogin = u"https://ailleurs/";
  TRef<TParametresDelegationWsFed> q = WsFed(KIdB, u"Autre");
  q->SetParamAuthWsFed(autre);
  auto* iq = static_cast<IParametresDelegationAuthentificationWsFed*>(q.Get());
  EXPECT_TRUE(p->VerifierProtocole(iq));
  EXPECT_TRUE(p->EstDeMemeProtocole(iq));
  // One filter value differs, P3 in place of P1. The settings are no longer equal but still point
  // to the same provider, which EstDeMemeProtocole judges by the metadata address.
  autre.Filtres(TypeProfilUtilisateurCas::pucProfesseurs) = {u"P2", u"P3"};
  q->SetParamAuthWsFed(autre);
  EXPECT_FALSE(p->VerifierProtocole(iq));
  EXPECT_TRUE(p->EstDeMemeProtocole(iq));
  // The new address differs from the old one by the case of its last two letters, and that is
  // enough to make it another provider.
  autre.URLMetadataServeur = u"https://adfs.exemple/FM";
  q->SetParamAuthWsFed(autre);
  EXPECT_FALSE(p->EstDeMemeProtocole(iq));

  // Direct login needs both switches.
  autre.LoginDirect = true;
  autre.DirectToutLeTemps = false;
  q->SetParamAuthWsFed(autre);
  EXPECT_FALSE(q->EstVerifie());
  autre.DirectToutLeTemps = true;
  q->SetParamAuthWsFed(autre);
  EXPECT_TRUE(q->EstVerifie());

  // Version 2 kept the activity in "Actif"; an entity id of older settings
  // becomes a decoration.
  TRef<TParametresDelegationWsFed> v2 = WsFed(TGUID(), u"");
  // The version passed to LireXML decides how the element is understood: here Actif is a child
  // element, not an attribute.
  v2->LireXML(Document(u"<Parametres Protocole=\"daWsFed\" Id=\"{0A0A0A0A-0000-4000-8000-00000000000A}\" Nom=\"A\">"
                       u"<Actif>true</Actif><EntityId>urn:ancien</EntityId></Parametres>")
                  .Racine(),
              2);
  EXPECT_TRUE(v2->GetActif());
  TRef<IDecorationParametresAvecEntityId> entite =
      Supports<IDecorationParametresAvecEntityId>(static_cast<IParametresDelegationAuthentificationWsFed*>(v2.Get()));
  ASSERT_TRUE(entite);
  EXPECT_EQ(entite->GetEntityId(), u"urn:ancien");
}

// Each case starts from settings that work and spoils one thing. The constructor does the checking
// and throws, so a client that exists has passed these checks.
TEST(ClientWsFed, LesReglagesQuiNeConnectentPersonneSontRefusesAvecLeurRaison) {
  TypeParamAuthWsFed bon = ParamWsFed();
  // The identifier needs a claim type, and that type must be among the claims the provider offers.
  // The sample record has neither, so both are added to make it usable.
  bon.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique) = u"urn:upn";
  bon.Claims = {{u"urn:a", u"A"}, {u"urn:upn", u"UPN"}};
  // A null Message means that the client must be created. The status is part of the case because
  // the same good settings are refused while the metadata is still being fetched. The last case
  // changes only the case of the claim type, urn:UPN for urn:upn, which shows that claim types are
  // compared exactly.
  struct {
    const char* Cas;
    std::function<void(TypeParamAuthWsFed&)> Changer;
    TypeStatutContactServeur Statut;
    const char16_t* Message;
  } cas[] = {
      {"usable", [](TypeParamAuthWsFed&) {}, TypeStatutContactServeur::scs_Contacte, nullptr},
      {"no address", [](TypeParamAuthWsFed& p) { p.URLMetadataServeur.clear(); },
       TypeStatutContactServeur::scs_Contacte, u"L'adresse de configuration est vide."},
      {"metadata not read", [](TypeParamAuthWsFed&) {}, TypeStatutContactServeur::scs_EnCours,
       u"Le serveur Ws-Federation n'est pas disponible."},
      {"no identifier claim",
       [](TypeParamAuthWsFed& p) { p.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique).clear(); },
       TypeStatutContactServeur::scs_Contacte, u"Il n'est pas possible de récupérer l'identifiant unique."},
      {"an identifier claim the provider does not offer",
       [](TypeParamAuthWsFed& p) { p.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique) = u"urn:UPN"; },
       TypeStatutContactServeur::scs_Contacte, u"Il n'est pas possible de récupérer l'identifiant unique."},
  };
  for (const auto& c : cas) {
    // A copy, so that what one case spoils does not carry over to the next.
    TypeParamAuthWsFed p = bon;
    c.Changer(p);
    try {
      TRef<TClientWsFed> client(Nouveau<TClientWsFed>(p, nullptr, c.Statut, nullptr));
      // Reached only if the constructor did not throw, so a case that expected a message fails
      // here.
      EXPECT_EQ(c.Message, nullptr) << c.Cas;
    } catch (const Exception& e) {
      // Stops before the comparison below, which would otherwise use a null message as text.
      ASSERT_NE(c.Message, nullptr) << c.Cas << ": " << U8(e.Message());
      EXPECT_EQ(e.Message(), c.Message) << c.Cas;
    }
  }
}

} // namespace ParametresDelegationTest
