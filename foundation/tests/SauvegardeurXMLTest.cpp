/*
 * Writes property trees to XML and reads them back, checking that values survive the trip, that
 * the elements have an exact form, and that older or malformed input is handled as expected. The
 * round trip goes through text, not just the document in memory, and a recursive comparison then
 * walks both trees in parallel.
 */
#include "foundation/SauvegardeurXML.h"
#include "foundation/XMLUtils.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quorlin;

namespace SauvegardeurXMLTest {

namespace {

// Favours values that are easily damaged in text: integer limits, a very small double, markup
// characters, and an empty text and blob.
std::unique_ptr<TProprietes> ArbreComplet() {
  auto p = std::make_unique<TProprietes>();
  p->Ajouter(u"i", int32_t(-2147483647 - 1));
  p->Ajouter(u"c", uint32_t(4294967295u));
  p->Ajouter(u"l", int64_t(INT64_MIN));
  // The sum is 0.30000000000000004 and not 0.3, so it needs 17 significant digits to come back
  // unchanged.
  p->Ajouter(u"d", 0.1 + 0.2);
  p->Ajouter(u"petit", 2.5e-300);
  p->Ajouter(u"s", u"texte <&> é");
  p->Ajouter(u"vide", u"");
  p->Ajouter(u"vrai", true);
  p->Ajouter(u"faux", false);
  p->Ajouter(u"date", TypeValeurProp::DepuisDateTime(45306.75));
  TypeByteSet ensemble{};
  // The first and last bytes are set, so a shifted or truncated set would not compare equal.
  ensemble[0] = 0x81;
  ensemble[31] = 0xFE;
  p->AjouterSet(u"set", ensemble.data(), 32);
  const uint8_t blob[] = {0, 1, 0xAB};
  p->AjouterBlob(u"blob", blob, 3);
  p->SetValeur(u"blobvide", TValeurProp::CreateBlobVide(), false);
  auto sous = std::make_unique<TProprietes>();
  sous->Ajouter(u"x", int32_t(1));
  auto sousSous = std::make_unique<TProprietes>();
  sousSous->Ajouter(u"y", u"z");
  // The sub-tree is filled before release(), because afterwards the unique_ptr is null and can no
  // longer reach it.
  sous->Ajouter(u"n", TypeValeurProp(sousSous.release()));
  p->Ajouter(u"arbre", TypeValeurProp(sous.release()));
  return p;
}

void ExpectArbresEgaux(TProprietes& A, TProprietes& B) {
  // A different count ends this call, so the loop does not ask B for an index it lacks. In a
  // nested call it ends only that level.
  ASSERT_EQ(A.NbProprietes(), B.NbProprietes());
  for (int32_t i = 0; i < A.NbProprietes(); ++i) {
    String na, nb;
    TypeValeurProp va, vb;
    A.GetPropNumero(i, na, va);
    B.GetPropNumero(i, nb, vb);
    EXPECT_EQ(na, nb);
    ASSERT_EQ(va.TypeProp, vb.TypeProp) << U8(na);
    // Doubles are compared on their raw field because == on property values tolerates small gaps
    // and would hide lost digits.
    if (va.TypeProp == TypeTypeProp::tvProprietes) ExpectArbresEgaux(*va.VProprietes, *vb.VProprietes);
    else if (va.TypeProp == TypeTypeProp::tvDouble) EXPECT_EQ(va.VDouble, vb.VDouble) << U8(na);  // exact
    else EXPECT_TRUE(va == vb) << U8(na);
  }
}

} // namespace

TEST(SauvegardeurXML, AllerRetourParLeTexte) {
  auto arbre = ArbreComplet();
  TDocumentXml doc = TXMLUtils::NouveauDocumentAvecRacine(u"Config");
  TSauvegardeurXML::EcrireXML(arbre.get(), doc.Racine());
  // Through the text, as a file would carry it.
  TDocumentXml relu = TDocumentXml::DepuisTexte(TXMLUtils::DocumentEnChaine(doc, true));
  TProprietes lu;
  // This entry must be gone after the read: loading replaces the content and does not merge with
  // it.
  lu.Ajouter(u"ancienne", int32_t(1));
  EXPECT_EQ(TSauvegardeurXML::LireXML(&lu, relu.Racine()), 0);
  ExpectArbresEgaux(*arbre, lu);
}

TEST(SauvegardeurXML, FormeDesElements) {
  TProprietes p;
  p.Ajouter(u"b", true);
  p.Ajouter(u"s", u"");
  p.Ajouter(u"d", 1e20);
  p.Ajouter(u"n", 2.5e-7);
  TypeByteSet ensemble{};
  ensemble[1] = 0x0F;
  p.AjouterSet(u"e", ensemble.data(), 32);
  TDocumentXml doc = TXMLUtils::NouveauDocumentAvecRacine(u"r");
  TSauvegardeurXML(doc.Racine()).Ecrire(&p);
  // Elements come out in name order, not in the order of insertion. True is written as -1, an
  // empty text has no val attribute, and a set is 32 bytes in hexadecimal: byte 1 gives "000F",
  // then 60 zeros complete the 64 digits.
  EXPECT_EQ(doc.Racine().EnTexte(),
            u"<r><Boolean nom=\"b\" val=\"-1\"/><Double nom=\"d\" val=\"1E20\"/>"
            u"<Set nom=\"e\">000F" + String(60, u'0') + u"</Set>"
            u"<Double nom=\"n\" val=\"2.5E-7\"/><String nom=\"s\"/></r>");
}

TEST(SauvegardeurXML, LectureDesFormesAnciennesEtErreurs) {
  TDocumentXml doc = TDocumentXml::DepuisTexte(
      u"<r xmlns:q=\"urn:q\"><q:Extended nom=\"x\" val=\"1.5\"/><Boolean nom=\"b\" val=\"True\"/>"
      u"<Set nom=\"e\">01</Set><Integer nom=\"i\" val=\"12\"/><Inconnu nom=\"z\"/><Integer nom=\"j\" val=\"3\"/></r>");
  TProprietes p;
  try {
    // The namespace prefix is ignored, Extended is read as a double, "True" is accepted, and a
    // short set fills only its first bytes. The unknown tag stops the read, so "j" is not loaded
    // and four properties remain.
    TSauvegardeurXML::LireXML(&p, doc.Racine());
    FAIL();
  } catch (const EExceptionSauvegardeurXML& e) {
    EXPECT_EQ(e.Message(), u"Tag de type inconnu : Inconnu");
  }
  // What came before the failure stays.
  ASSERT_EQ(p.NbProprietes(), 4);
  EXPECT_EQ(p.GetAvecException(u"x").EnDouble(), 1.5);
  EXPECT_TRUE(p.GetAvecException(u"b").EnBoolean());
  EXPECT_EQ(p.GetAvecException(u"e").EnSet()[0], 1);
  EXPECT_EQ(p.GetAvecException(u"i").EnInteger(), 12);

  // Among these, "ABC" has an odd number of digits, "GG" is not hexadecimal, and the last set is
  // too long for its 32 bytes.
  const char16_t* mauvais[] = {
      u"<r><Integer nom=\"i\" val=\"x\"/></r>",     u"<r><Cardinal nom=\"c\" val=\"-1\"/></r>",
      u"<r><Double nom=\"d\" val=\"1,5\"/></r>",    u"<r><Boolean nom=\"b\" val=\"oui\"/></r>",
      u"<r><Blob nom=\"b\">ABC</Blob></r>",         u"<r><Blob nom=\"b\">GG</Blob></r>",
      (u"<r><Set nom=\"s\">" u"00000000000000000000000000000000000000000000000000000000000000000000</Set></r>"),
  };
  for (const char16_t* texte : mauvais) {
    TProprietes q;
    // The temporary document lives until the end of the full expression, so its root stays valid
    // throughout the read.
    EXPECT_THROW(TSauvegardeurXML::LireXML(&q, TDocumentXml::DepuisTexte(texte).Racine()), EConvertError)
        << U8(texte);
  }
}

}  // namespace SauvegardeurXMLTest
