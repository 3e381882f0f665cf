// The account key utility: one slow derivation gives the fingerprint and the
// wrapping key, both fixed by the account and the secret; the mail key comes
// back only with the secret that wrapped it.
#include "outbox/UtilitaireBBBE.h"

#include "foundation/EntitesSgml.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using QuorlinTest::MessageDe;

namespace UtilitaireBBBETest {

namespace {

const String Adresse = u"Secretariat@Lycee-Exemple.fr";
const String CleRecuperation = u"{0F8C2A1B-3D4E-4F50-8A6B-7C8D9E0F1A2B}";

String Hexa(const std::array<uint8_t, 32>& AOctets) { return TamponVersHexa(AOctets.data(), 32, true); }

TBytes CleMail() {
  TBytes cle(16);
  for (size_t i = 0; i < cle.size(); ++i) cle[i] = static_cast<uint8_t>(i);
  return cle;
}

} // namespace

// Values computed apart (PBKDF2-HMAC-SHA256 at 600,000 iterations, salt
// SHA-256 of "emails.bee" and the lower-case address, HKDF-Expand; RFC 5649
// wrapping of the bytes 00..0F): bases written earlier stay readable.
TEST(UtilitaireBBBE, ValeursConnues) {
  const TypeDerivationSecretBBBE d =
      TUtilitaireBBBE::Deriver(TypeMotDePasseOffusque::Create(CleRecuperation), TypeLoginOffusque::Create(Adresse));
  EXPECT_EQ(Hexa(d.Empreinte), u"09411C40F7A5882917F2F6EB9A2858DC37A054067D2BA4A5F6583B3C356AFD6F");
  EXPECT_EQ(Hexa(d.CleInterne), u"875A2CEF3A84C8A9AB5D321A069D28A59DA9FAEE87DE5F8AB4A9956C658F43C0");
  EXPECT_EQ(TUtilitaireBBBE::EmpreinteEnTexte(d).GetEnClair(),
            u"09411C40F7A5882917F2F6EB9A2858DC37A054067D2BA4A5F6583B3C356AFD6F");
  EXPECT_EQ(TUtilitaireBBBE::OffusquerCleChiffrement(d, CleMail()).GetEnClair(),
            u"34C25B559B761A37BE4CF160CD442CE63A82ADF0198DA4C7");
}

// The same secret of the same account always gives the same values (the
// address in any case); another account or another secret gives others.
TEST(UtilitaireBBBE, DeterministeParCompteEtSecret) {
  const auto secret = TypeMotDePasseOffusque::Create(CleRecuperation);
  const TBytes reference =
      TUtilitaireBBBE::CalculerEmpreinteCleRecuperation(secret, TypeLoginOffusque::Create(Adresse));
  EXPECT_EQ(reference.size(), 32u);
  EXPECT_EQ(TUtilitaireBBBE::CalculerEmpreinteCleRecuperation(
                secret, TypeLoginOffusque::Create(u"SECRETARIAT@lycee-exemple.FR")),
            reference);
  EXPECT_NE(TUtilitaireBBBE::CalculerEmpreinteCleRecuperation(secret,
                                                              TypeLoginOffusque::Create(u"direction@lycee-exemple.fr")),
            reference);
  EXPECT_NE(TUtilitaireBBBE::CalculerEmpreinteCleRecuperation(TypeMotDePasseOffusque::Create(u"rouge"),
                                                              TypeLoginOffusque::Create(Adresse)),
            reference);
  // The fingerprint never serves as the wrapping key.
  EXPECT_NE(TUtilitaireBBBE::CalculerCleChiffrementInterne(secret, TypeLoginOffusque::Create(Adresse)), reference);
}

// The wrapped key opens with its secret only: another secret, a damaged or
// shortened text fail with one message, never with other bytes.
TEST(UtilitaireBBBE, SeulLeBonSecretOuvreLaCle) {
  const auto adresse = TypeLoginOffusque::Create(Adresse);
  const auto secret = TypeMotDePasseOffusque::Create(CleRecuperation);
  const TypeMotDePasseOffusque enveloppe =
      TUtilitaireBBBE::OffusquerCleChiffrement(TUtilitaireBBBE::Deriver(secret, adresse), CleMail());
  EXPECT_EQ(enveloppe.GetEnClair().find(OctetsVersHexa(CleMail(), true)), String::npos);
  EXPECT_EQ(TUtilitaireBBBE::DesoffusquerCleChiffrement(secret, adresse, enveloppe), CleMail());

  const String refus = u"La clé de chiffrement de ce compte ne peut pas être ouverte avec ce secret.";
  EXPECT_EQ(MessageDe([&] {
              TUtilitaireBBBE::DesoffusquerCleChiffrement(TypeMotDePasseOffusque::Create(u"rouge"), adresse, enveloppe);
            }),
            refus);
  const TypeDerivationSecretBBBE d = TUtilitaireBBBE::Deriver(secret, adresse);
  String abime = enveloppe.GetEnClair();
  abime[10] = abime[10] == u'0' ? u'1' : u'0';
  for (const String& texte : {abime, enveloppe.GetEnClair().substr(0, 32), String(u"pas de l'hexa"), String()}) {
    SCOPED_TRACE(U8(texte));
    EXPECT_EQ(MessageDe([&] { TUtilitaireBBBE::DesoffusquerCleChiffrement(d, TypeMotDePasseOffusque::Create(texte)); }),
              refus);
  }
}

TEST(UtilitaireBBBE, ReponseNormalisee) {
  const std::pair<String, String> cas[] = {
      {u"  Rouge Vif \t", u"rouge vif"},
      {u"ÉTÉ À Noël", u"été à noël"},
      {u"déjà", u"déjà"},
  };
  for (const auto& [reponse, attendue] : cas)
    EXPECT_EQ(TUtilitaireBBBE::NormaliserReponse(TypeMotDePasseOffusque::Create(reponse)).GetEnClair(), attendue);
}

} // namespace UtilitaireBBBETest
