// AES-256-GCM and AES-128-GCM against the published test vectors, and what a changed byte,
// another nonce or other associated data do to the opening.
#include "foundation/EntitesSgml.h"
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace AesGcmTest {

TEST(AesGcm, LesVecteursPubliesSontRetrouvesEtRelus) {
  const struct {
    const char16_t *Cle, *Nonce, *Clair, *Associe, *ChiffreEtTag;
  } table[] = {
      {u"0000000000000000000000000000000000000000000000000000000000000000", u"000000000000000000000000", u"", u"",
       u"530F8AFBC74536B9A963B4F1C4CB738B"},
      {u"0000000000000000000000000000000000000000000000000000000000000000", u"000000000000000000000000",
       u"00000000000000000000000000000000", u"",
       u"CEA7403D4D606B6E074EC5D3BAF39D18D0D1C8A799996BF0265B98B5D48AB919"},
      {u"FEFFE9928665731C6D6A8F9467308308FEFFE9928665731C6D6A8F9467308308", u"CAFEBABEFACEDBADDECAF888",
       u"D9313225F88406E5A55909C5AFF5269A86A7A9531534F7DA2E4C303D8A318A721C3C0C95956809532FCF0E2449A6B525B16AEDF5AA0DE657"
       u"BA637B39",
       u"FEEDFACEDEADBEEFFEEDFACEDEADBEEFABADDAD2",
       u"522DC1F099567D07F47F37A32A84427D643A8CDCBFE5C0C97598A2BD2555D1AA8CB08E48590DBB3DA7B08B1056828838C5F61E6393BA7A0A"
       u"BCC9F66276FC6ECE0F4E1768CDDF8853BB2D551B"},
      // AES-128: a 16-byte key.
      {u"00000000000000000000000000000000", u"000000000000000000000000", u"00000000000000000000000000000000", u"",
       u"0388DACE60B6A392F328C2B971B2FE78AB6E47D42CEC13BDF53A67B21257BDDF"},
      {u"FEFFE9928665731C6D6A8F9467308308", u"CAFEBABEFACEDBADDECAF888",
       u"D9313225F88406E5A55909C5AFF5269A86A7A9531534F7DA2E4C303D8A318A721C3C0C95956809532FCF0E2449A6B525B16AEDF5AA0DE657"
       u"BA637B39",
       u"FEEDFACEDEADBEEFFEEDFACEDEADBEEFABADDAD2",
       u"42831EC2217774244B7221B784D0D49CE3AA212F2C02A4E035C17E2329ACA12E21D514B25466931C7D8F6A5AAC84AA051BA30B396A0AAC97"
       u"3D58E0915BC94FBC3221A5DB94FAE95AE7121A47"},
  };
  for (const auto& v : table) {
    const TBytes cle = HexaVersOctets(v.Cle), nonce = HexaVersOctets(v.Nonce), clair = HexaVersOctets(v.Clair),
                 associe = HexaVersOctets(v.Associe);
    const TBytes chiffre = ChiffrerAesGcm(cle.data(), nonce.data(), clair.data(), clair.size(), associe.data(),
                                          associe.size(), cle.size());
    EXPECT_EQ(OctetsVersHexa(chiffre, true), String(v.ChiffreEtTag));
    TBytes relu{1};
    ASSERT_TRUE(DechiffrerAesGcm(cle.data(), nonce.data(), chiffre.data(), chiffre.size(), associe.data(),
                                 associe.size(), relu, cle.size()));
    EXPECT_EQ(relu, clair);
  }
}

TEST(AesGcm, RienNeSOuvreSiUnOctetChangeOuSiLeContexteDiffere) {
  const TBytes cle(32, 7), nonce(12, 3), clair(40, 0x41), associe{'k', 'i', 'n', 'd'};
  const TBytes chiffre = ChiffrerAesGcm(cle.data(), nonce.data(), clair.data(), clair.size(), associe.data(), associe.size());
  TBytes relu;
  for (size_t i = 0; i < chiffre.size(); ++i) {
    TBytes altere = chiffre;
    altere[i] ^= 0x80;
    EXPECT_FALSE(DechiffrerAesGcm(cle.data(), nonce.data(), altere.data(), altere.size(), associe.data(),
                                  associe.size(), relu))
        << i;
    EXPECT_TRUE(relu.empty());
  }
  const TBytes autreNonce(12, 4), autreAssocie{'k', 'i', 'n', 'D'};
  EXPECT_FALSE(DechiffrerAesGcm(cle.data(), autreNonce.data(), chiffre.data(), chiffre.size(), associe.data(),
                                associe.size(), relu));
  EXPECT_FALSE(DechiffrerAesGcm(cle.data(), nonce.data(), chiffre.data(), chiffre.size(), autreAssocie.data(),
                                autreAssocie.size(), relu));
  EXPECT_FALSE(DechiffrerAesGcm(cle.data(), nonce.data(), chiffre.data(), 15, associe.data(), associe.size(), relu));
  EXPECT_TRUE(DechiffrerAesGcm(cle.data(), nonce.data(), chiffre.data(), chiffre.size(), associe.data(),
                               associe.size(), relu));
  EXPECT_EQ(relu, clair);
}

} // namespace AesGcmTest
