#include "common/foundation/Type_Telephone.h"

#include <gtest/gtest.h>

using namespace Quorlin;

TEST(Telephone, TheNumberKeepsItsLastTwelveDigitsOnly) {
  struct TCas {
    const char16_t* Saisi;
    const char16_t* Garde;
  } cas[] = {{u" +33 (0)6.12.34.56.78", u"330612345678"},
             {u"12345678901234", u"345678901234"},
             {u"06 12 34 56 78", u"0612345678"},
             {u"aucun chiffre", u""}};
  for (const TCas& c : cas) EXPECT_EQ(TypeTelephone::Create(u"+33", c.Saisi).GetNumero(), c.Garde) << U8(c.Saisi);
  EXPECT_EQ(TypeTelephone::Create(u"+ 33", u"").GetIndicatif(), u"33");
}

TEST(Telephone, FilledAndDisplayForms) {
  struct TCas {
    const char16_t* Numero;
    bool Renseigne;
    const char16_t* Formate;
  } cas[] = {{u"0612345678", true, u"06 12 34 56 78"},
             {u"000000", false, u"00 00 00"},
             {u"", false, u""},
             {u"123", true, u"1 23"},
             {u"330612345678", true, u"33 06 12 34 56 78"}};
  for (const TCas& c : cas) {
    const TypeTelephone t = TypeTelephone::Create(u"", c.Numero);
    EXPECT_EQ(t.EstRenseigne(), c.Renseigne) << U8(c.Numero);
    EXPECT_EQ(t.NumeroFormate(), c.Formate) << U8(c.Numero);
  }
  EXPECT_EQ(TypeTelephone::Create(u"33", u"1").IndicatifFormate(), u"(+ 33)");
  EXPECT_EQ(TypeTelephone::MasqueNumeroTelephone(), u"!99 99 99 99 99 99;0;–");
}

TEST(Telephone, TheTextMessageForm) {
  struct TCas {
    const char16_t* Indicatif;
    const char16_t* Numero;
    const char16_t* Attendu;
  } cas[] = {{u"+33", u"0612345678", u"+33612345678"}, {u"33", u"0612345678", u"+33612345678"},
             {u"0033", u"0612345678", u"0033612345678"}, {u"225", u"0712345678", u"+2250712345678"},
             {u"", u"0612345678", u"0612345678"},         {u"33", u"0000", u"0000"},
             {u"44", u" 7700900123 ", u"+447700900123"}};
  for (const TCas& c : cas)
    EXPECT_EQ(NumeroTelephoneFormatePourSMS(c.Indicatif, c.Numero), c.Attendu) << U8(c.Indicatif) << " " << U8(c.Numero);
}

TEST(Telephone, OverseasMobileCodesAreCorrectedAndEmptyCodesFilled) {
  const String modifie = u"L'indicatif du téléphone portable a été modifié.\r\nIl n'était pas compatible avec le n° de téléphone.";
  struct TCas {
    const char16_t* Indicatif;
    const char16_t* Numero;
    const char16_t* ParDefaut;
    const char16_t* IndicatifAttendu;
    String Message;
  } cas[] = {
      {u"33", u"0692123456", u"33", u"262", modifie},
      {u"262", u"0692123456", u"33", u"262", u""},
      {u"33", u"0694123456", u"594", u"594", modifie},
      {u"33", u"0692123456", u"44", u"33", u""},
      {u"", u"0692123456", u"44", u"44",
       u"L'indicatif téléphonique ne peut pas être vide.\r\nL'indicatif par défaut (44) sera utilisé."},
      {u"", u"", u"33", u"", u""},
  };
  for (const TCas& c : cas) {
    String message = u"ancien";
    const TypeTelephone t = CorrigerIndicatifPortable(TypeTelephone::Create(c.Indicatif, c.Numero), c.ParDefaut, message);
    EXPECT_EQ(t.GetIndicatif(), c.IndicatifAttendu) << U8(c.Indicatif) << " " << U8(c.Numero) << " " << U8(c.ParDefaut);
    EXPECT_EQ(message, c.Message);
    EXPECT_EQ(t.GetNumero(), ExtraireChiffres(c.Numero));
  }
}
