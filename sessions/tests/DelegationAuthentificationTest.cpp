// The delegations as the console receives them: the records' bytes and
// their round trip, the answer of the authentication step, the refusal
// texts that cross processes, and the run-time decorations that are never
// stored.
#include "sessions/delegation/ServicesASAuthentification.h"
#include "sessions/tests/DelegationEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace DelegationAuthentificationTest {

using namespace Quorlin;
using namespace EssaiDelegation;

// Two lowercase digits per byte, high half first (0xC3 gives "c3"), to match the literals the
// tests compare with.
std::string HexaDelegation(const TBytes& AOctets) {
  static const char* chiffres = "0123456789abcdef";
  std::string r;
  for (uint8_t o : AOctets) {
    r += chiffres[o >> 4];
    r += chiffres[o & 15];
  }
  return r;
}

TRef<TParametresSamlEssai> ParametresSaml() {
  TRef<TParametresSamlEssai> p(Nouveau<TParametresSamlEssai>());
  // In the record the first three parts come out little-endian and the last eight bytes as they
  // stand: 0x01020304 becomes 04030201, 0x0506 becomes 0605.
  p->Id = TGUID{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  p->Nom = u"Académie";
  p->Actif = true;
  // The record carries only a flag saying that an identifier is forced; this text does not appear
  // in the expected bytes.
  p->EntityIdForce = u"urn:forcé";
  p->Modes = {TypeModeDeLogin::ML_ModeEnseignant};
  p->Espaces.Inclure(3);
  // 3 and 255 fall in the first and last bytes of the set's 32-byte image, so a shortened or
  // shifted image would show.
  p->Espaces.Inclure(255);
  p->LoginDirect = true;
  p->PasDeReponse = true;
  p->UrlLogin = u"https://idp/login";
  p->UrlMetadata = u"https://idp/md";
  p->IdentifiantUnique = u"uid";
  p->Statut = TypeStatutContactServeur::scs_Contacte;
  p->Claims = {{u"urn:uid", u"Identifiant"}};
  return p;
}

// The SAML record as the controller builds it, byte for byte: class names,
// then the fields in their order (the sets as their images, the counts on
// 32 bits).
TEST(DelegationAuthentification, ProtocolNamesAsShown) {
  using D = TypeDelegationAuthentification;
  // The cast value 9 has no name here and must give an empty text, as daAucune does, rather than
  // fail.
  const std::vector<std::pair<D, String>> cas = {
      {D::daAucune, u""}, {D::daCAS, u"CAS"}, {D::daWsFed, u"Ws-Federation"},
      {D::daEduConnect, u"EduConnect"}, {D::daSAML, u"SAML2"}, {static_cast<D>(9), u""}};
  for (const auto& [delegation, nom] : cas) EXPECT_EQ(TypeDelegationAuthentificationEnChaine(delegation), nom);
}

TEST(DelegationAuthentification, SamlRecordsSerialiseToTheirBytesAndBack) {
  TRef<TParametresSamlEssai> source = ParametresSaml();
  TRef<IParametresASDelegation> resume(static_cast<IParametresASDelegationSaml*>(
      Nouveau<TParametresASDelegationSaml>(static_cast<IParametresDelegationAuthentificationSaml*>(source.Get()))));
  // The two modes are bits 0 and 1, giving the image 03; the settings set holds only the teacher
  // mode, hence its 02. Spaces 0 and 1 likewise give 03, followed by 31 zero bytes.
  TRef<IDelegationSamlAS> delegation(static_cast<IDelegationSamlAS*>(Nouveau<TDelegationSamlAS>(
      u"https://{site}/saml", TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif, TypeModeDeLogin::ML_ModeEnseignant},
      TypeOrdinauxEspaces{0, 1}, TTableauParametresASDelegation{resume})));
  const TBytes octets = EcrireDelegation(delegation.Get());
  // Space 3 is bit 3 of byte 0, 1 << 3 = 08. Space 255 is bit 7 of byte 31, since 255 = 31 * 8 +
  // 7, hence 80, with thirty zero bytes between them.
  const std::string espaces = "08" + std::string(60, '0') + "80";
  // Lengths are little-endian 32-bit counts of bytes, not characters: "Académie" has eight letters
  // but is written with 9, its é taking c3 a9 in UTF-8. The URL template comes last, after the
  // settings sets, while the flag announcing it stands before them. Moving a field changes what
  // the console must read.
  EXPECT_EQ(HexaDelegation(octets),
            "11000000" "5444454c45474154494f4e53414d4c4153"                    // class name
            "04000000" "03" "03" + std::string(62, '0') +                       // SAML, modes, spaces
            "01" "00"                                                           // URL template, option
            "01000000"                                                          // one settings set
            "1b000000" "54504152414d4554524553415344454c45474154494f4e53414d4c"  // class name
            "0403020106050807090a0b0c0d0e0f10"                                  // identifier
            "09000000" "41636164c3a96d6965"                                     // "Académie"
            "01" "01" "02" + espaces +                                          // active, forced, modes, spaces
            "00" "01" "00" "01"                                                 // first flag False, direct logins
            "00000000"                                                          // no service URL
            "11000000" "68747470733a2f2f6964702f6c6f67696e"                     // login URL
            "0e000000" "68747470733a2f2f6964702f6d64"                           // metadata URL
            "03000000" "756964"                                                 // unique identifier claim
            "01000000"                                                          // metadata server contacted
            "01000000" "07000000" "75726e3a756964" "0b000000" "4964656e74696669616e74"  // one claim
            "13000000" "68747470733a2f2f7b736974657d2f73616d6c");               // URL template

  // Supports asks the object read for the SAML interface; a record rebuilt as another class would
  // give null and stop the test here.
  TRef<IDelegationSamlAS> relu = Supports<IDelegationSamlAS>(LireDelegation(octets));
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetProtocole(), TypeDelegationAuthentification::daSAML);
  EXPECT_TRUE(relu->GetAvecUrlPubliqueModele());
  EXPECT_FALSE(relu->GetOptionProtocole());
  EXPECT_EQ(relu->GetUrlPubliqueModele(), u"https://{site}/saml");
  ASSERT_EQ(relu->GetParametres().size(), 1u);
  TRef<IParametresASDelegationSaml> p = Supports<IParametresASDelegationSaml>(relu->GetParametres()[0]);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetId(), source->Id);
  EXPECT_EQ(p->GetNom(), u"Académie");
  EXPECT_TRUE(p->GetEntityIdForceActif());
  EXPECT_EQ(p->GetEspaces(), source->Espaces);
  EXPECT_FALSE(p->GetPremierIndicateur());
  EXPECT_EQ(p->GetUrlDeService(), u"");  // no service-URL decoration
  EXPECT_EQ(p->GetClaims().size(), 1u);
  // Writing the copy again must give the same bytes, which also covers the fields not read back
  // above, such as the login URL, the contact status and the claim's texts.
  EXPECT_EQ(EcrireDelegation(relu.Get()), octets);
}

// The records and their settings summaries are built on the controller and
// handed out in arrays of references, with no other owner: the last
// reference frees them (a call's answer otherwise leaked them all).
TEST(DelegationAuthentification, RecordsGoWithTheirLastReference) {
  struct TResumeSuivi : TParametresASDelegationSaml {
    using TParametresASDelegationSaml::TParametresASDelegationSaml;
    ~TResumeSuivi() override { *Libere = true; }
    // The destructor writes through this pointer without testing it, so it must be set before the
    // last reference goes.
    bool* Libere = nullptr;
  };
  struct TDelegationSuivie : TDelegationSamlAS {
    using TDelegationSamlAS::TDelegationSamlAS;
    ~TDelegationSuivie() override { *Liberee = true; }
    bool* Liberee = nullptr;
  };
  // Declared outside the block because the destructors write to them as the block ends.
  bool resumeLibere = false, delegationLiberee = false;
  {
    TRef<TParametresSamlEssai> source = ParametresSaml();
    auto* resume = Nouveau<TResumeSuivi>(static_cast<IParametresDelegationAuthentificationSaml*>(source.Get()));
    resume->Libere = &resumeLibere;
    // From here the summary is counted: this reference and the one in the delegation's array both
    // have to go before it is freed.
    const TRef<IParametresASDelegation> parametres(static_cast<IParametresASDelegationSaml*>(resume));
    auto* delegation = Nouveau<TDelegationSuivie>(u"https://{site}/saml", TypeModesDeLogin{}, TypeOrdinauxEspaces{},
                                                  TTableauParametresASDelegation{parametres});
    delegation->Liberee = &delegationLiberee;
    // The vector holds the only lasting reference to the delegation, as in a call's answer; the
    // temporary one is gone at the end of this statement.
    std::vector<TRef<IDelegationAuthentificationAS>> reponse{
        TRef<IDelegationAuthentificationAS>(static_cast<IDelegationSamlAS*>(delegation))};
    EXPECT_FALSE(EcrireDelegation(reponse[0].Get()).empty());
    // Writing the record must leave the reference count as it was: one release too many would free
    // the delegation here, one too few would keep it past the block.
    EXPECT_FALSE(delegationLiberee);
  }
  EXPECT_TRUE(delegationLiberee);
  EXPECT_TRUE(resumeLibere);
}

// A protocol without settings sets, and the service URL of a decoration.
TEST(DelegationAuthentification, EmptyProtocolAndServiceUrl) {
  // The plain class, not the SAML one: it has no URL template to write, and its option is set to
  // true so that its byte differs from the flag before it.
  TRef<IDelegationAuthentificationAS> vide(static_cast<IDelegationAuthentificationAS*>(
      Nouveau<TDelegationAuthentificationAS>(TypeModesDeLogin{}, TypeOrdinauxEspaces{}, true,
                                             TTableauParametresASDelegation{})));
  const TBytes octets = EcrireDelegation(vide.Get());
  // After the 29-byte class name (0x1d) come protocol 0, an empty mode set, 32 zero bytes of
  // spaces, no URL template, the option at 01 and a count of zero settings sets.
  EXPECT_EQ(HexaDelegation(octets), "1d000000" "5444454c45474154494f4e41555448454e54494649434154494f4e4153"
                                    "00000000" "00" + std::string(64, '0') + "00" "01" "00000000");
  TRef<IDelegationAuthentificationAS> relu = Supports<IDelegationAuthentificationAS>(LireDelegation(octets));
  ASSERT_TRUE(relu);
  EXPECT_TRUE(relu->GetParametres().empty());
  EXPECT_TRUE(relu->GetOptionProtocole());

  TRef<TParametresSamlEssai> source = ParametresSaml();
  // ParametresSaml leaves this flag alone, and the summary then gives an empty service URL; with
  // the flag and the address set, the address comes through.
  source->AvecUrlDeService = true;
  source->UrlDeService = u"https://controleur/saml/acs";
  TRef<TParametresASDelegationSaml> resume(
      Nouveau<TParametresASDelegationSaml>(static_cast<IParametresDelegationAuthentificationSaml*>(source.Get())));
  EXPECT_EQ(resume->GetUrlDeService(), u"https://controleur/saml/acs");
}

// A stream that lies about its counts or its objects is refused, never read
// past its end.
TEST(DelegationAuthentification, DamagedRecordsAreRefused) {
  TRef<TParametresSamlEssai> source = ParametresSaml();
  TRef<IParametresASDelegation> resume(static_cast<IParametresASDelegationSaml*>(
      Nouveau<TParametresASDelegationSaml>(static_cast<IParametresDelegationAuthentificationSaml*>(source.Get()))));
  TRef<IDelegationSamlAS> delegation(static_cast<IDelegationSamlAS*>(Nouveau<TDelegationSamlAS>(
      u"u", TypeModesDeLogin{}, TypeOrdinauxEspaces{}, TTableauParametresASDelegation{resume})));
  const TBytes octets = EcrireDelegation(delegation.Get());
  // Cuts the valid record at every length from 0 to one byte short, so the end falls inside class
  // names, counts, identifiers and texts in turn. The full length is left out, since that record
  // is readable.
  for (size_t longueur = 0; longueur < octets.size(); ++longueur)
    EXPECT_ANY_THROW(LireDelegation(TBytes(octets.begin(), octets.begin() + longueur))) << longueur;
}

TEST(DelegationAuthentification, AuthenticationAnswerBytes) {
  TypeReponseAuthentificationASUtilisateur r;
  // 258 is 0x0102, so the little-endian identifier 02 01 00 00 shows the byte order. The fifth
  // byte is the flag, and the secret follows without a length: it runs to the end of the buffer.
  r.IdentUtilisateur = 258;
  r.SecretChiffrement = {0xAA, 0xBB, 0xCC};
  EXPECT_EQ(r.EnOctets(), (TBytes{0x02, 0x01, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC}));
  r.NecessiteCreationSuperAdministrateur = true;
  TypeReponseAuthentificationASUtilisateur lu;
  ASSERT_TRUE(TypeReponseAuthentificationASUtilisateur::DepuisOctets(r.EnOctets(), lu));
  EXPECT_EQ(lu.IdentUtilisateur, 258u);
  EXPECT_TRUE(lu.NecessiteCreationSuperAdministrateur);
  EXPECT_EQ(lu.SecretChiffrement, r.SecretChiffrement);
  // Too short in the first two cases, which lack the flag byte; in the third the flag is 2,
  // neither 0 nor 1. Such input is reported by a false return, not by an exception.
  for (const TBytes& abime : {TBytes{}, TBytes{1, 2, 3, 4}, TBytes{1, 2, 3, 4, 2}})
    EXPECT_FALSE(TypeReponseAuthentificationASUtilisateur::DepuisOctets(abime, lu));
}

TEST(DelegationAuthentification, RefusalsCrossProcessesAsThemselves) {
  struct Cas {
    std::function<void()> Lever;
    const char16_t* Classe;
    const char16_t* Message;
  };
  const Cas cas[] = {
      {[] { throw ESAEchecAuthentification(u""); }, u"ESAEchecAuthentification", u"Identifiant ou mot de passe incorrect"},
      {[] { throw ESAEchecAuthentification(u"Compte suspendu"); }, u"ESAEchecAuthentification", u"Compte suspendu"},
      {[] { throw ESANonAutorise(); }, u"ESANonAutorise", u"Vos droits sont insuffisants."},
  };
  for (const Cas& c : cas) {
    // The formatter works on the address of this stream, so the stream is declared first and
    // outlives it.
    TBytesStream flux;
    TFormateurDelegation f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    try {
      c.Lever();
    } catch (EExceptionSerialisable& e) {
      static_cast<IBinaryFormatter*>(f.get())->EcrireException(&e, TFSTout::ClasseFormat());
    }
    // Writing left the position at the end; reading starts from the beginning of the same stream.
    flux.SetPosition(0);
    TObjet* lu = static_cast<IBinaryFormatter*>(f.get())->LireObjet(TFSTout::ClasseFormat());
    // The object read is owned by the caller. Something other than an Exception gives null here
    // and fails the next line.
    std::unique_ptr<Exception> e(dynamic_cast<Exception*>(lu));
    ASSERT_TRUE(e);
    // Relancer throws the copy as its own class, so a handler for that class in the receiving
    // process would match; both class name and message are compared.
    EXPECT_EQ(QuorlinTest::ClasseEtMessageDe([&] { e->Relancer(); }), String(c.Classe) + u": " + c.Message);
  }
}

TEST(DelegationAuthentification, RunTimeDecorationsAreNeverStored) {
  TRef<TDecorationParametresAvecCertificat> certificat(Nouveau<TDecorationParametresAvecCertificat>(nullptr));
  EXPECT_TRUE(certificat->GetEmpreinteCertificat().empty());
  TRef<TDecorationParametresAvecEntityId> entite(Nouveau<TDecorationParametresAvecEntityId>(u"urn:forcé"));
  TDocumentXml document = TDocumentXml::DepuisTexte(u"<Parametres/>");
  TNoeudXml racine = document.Racine();
  certificat->EcrireXML(racine);
  entite->EcrireXML(racine);
  // Both decorations were asked to write themselves, yet the root must still have no child.
  EXPECT_FALSE(racine.PremierFils());
  EXPECT_FALSE(certificat->EstPresentDansXML(racine));
  EXPECT_FALSE(entite->EstPresentDansXML(racine));
  // Reading from an element that holds nothing must leave the value given at construction
  // untouched, not blank it.
  entite->LireXML(racine);
  EXPECT_EQ(entite->GetEntityId(), u"urn:forcé");
}

} // namespace DelegationAuthentificationTest
