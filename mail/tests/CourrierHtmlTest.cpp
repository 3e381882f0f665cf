/*
 * Checks the address helpers and the text of a mail, all in memory and without a server. Two
 * tables cover the validation of addresses and the splitting of an address field into name and
 * address pairs. The other tests fill a TCourrierHtml, call Finaliser with a fixed date where the
 * text is compared, and read headers and body from EntetesEtContenu, which also takes the sender's
 * details.
 */
#include "mail/settings/CourrierHtml.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

using namespace Quorlin;

TEST(OutilsAdresseMail, MotifDesAdresses) {
  struct Cas {
    String Texte;
    bool Formee, Formees, Utilisable;
  } cas[] = {
      {u"jean.dupont@ecole.fr", true, true, true},
      {u"jean@localhost", false, false, false},
      {u"@", false, false, false},
      {u"@ecole.fr", false, false, false},
      {u"a@b@ecole.fr", false, false, false},
      {u"jean dupont@ecole.fr", false, false, false},
      {u"jean..d@ecole.fr", false, false, false},
      {u".jean@ecole.fr", false, false, false},
      {u"zoé@école.fr", true, true, true},
      {u"jean@ecole.fr ", false, true, false},
      {u"a@b.fr ; c@d.fr", false, true, false},
      {u"a@b.fr;;c@d.fr", false, false, false},
      {u"a@b.fr;", true, true, true},
      {u";", false, false, false},
      {u"", false, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Texte));
    EXPECT_EQ(TOutilsAdresseMail::EstCorrectementFormee(c.Texte), c.Formee);
    EXPECT_EQ(TOutilsAdresseMail::SontCorrectementFormees(c.Texte), c.Formees);
    EXPECT_EQ(TOutilsAdresseMail::EstUtilisable(c.Texte), c.Utilisable);
  }
}

TEST(CourrierHtml, ChampDAdressesDecoupe) {
  struct Cas {
    String Prenom, Nom, Email;
    bool Reussi;
    std::vector<String> Paires;
  } cas[] = {
      {u"Zoé", u"", u"a@b.fr; c@d.fr", true, {u"\"Zoé\" <a@b.fr>", u"\"Zoé\" <c@d.fr>"}},
      {u" Jean ", u" Dupont", u"a@b.fr;;c@d.fr,", true, {u"\"Jean Dupont\" <a@b.fr>", u"\"Jean Dupont\" <c@d.fr>"}},
      {u"", u"", u"\"Jean, D\"<a@b.fr>", true, {u"a@b.fr"}},
      {u"", u"", u"a@bfr", false, {}},
      {u"", u"", u"\"Jean <a@b.fr>", false, {}},
      {u"", u"", u"<a@b.fr", false, {}},
      {u"", u"", u"<a@<b.fr>", false, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Email));
    // New for each row, so that a failing row also shows that no pair was left behind.
    TypeNomsEtAdressesEMail paires;
    EXPECT_EQ(TCourrierHtml::TryConstruireNomsEtAdressesEMail(c.Prenom, c.Nom, c.Email, paires), c.Reussi);
    EXPECT_EQ(NomsEtAdressesEnChaines(paires), c.Paires);
  }
  // Same work as the Try form, but bad input throws instead of returning false.
  EXPECT_THROW(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"", u"", u"x"), Exception);
}

TEST(CourrierHtml, TexteDUnCourrierSansPieceJointe) {
  TCourrierHtml c(u"S1");
  c.FObjet = u"Réunion";
  c.FNomMailer = u"Quorlin 1.0";
  c.FIdentifiant = u"id.1@poste";
  c.AjouterDestinatairesDeGenre({{u"Zoé", u"z@x.fr"}, {u"", u"b@x.fr"}, {u"", u"c@x.fr"}},
                                TypeGenreDestinataireEMail::gdeDirect);
  // This address must not appear in the text compared below: a blind copy leaves no header.
  c.AjouterDestinataireDeGenre({u"", u"cache@x.fr"}, TypeGenreDestinataireEMail::gdeEnCopieCachee);
  c.AjouterEntetePersonnalise(u"X-Essai: oui");
  c.SetContenuHtml(u"  <p>Élève</p>\r\n");
  // The getter gives the content back as it was set. Trimming and turning accents into entities
  // show up only in the final text, where they allow us-ascii and 7bit.
  EXPECT_EQ(c.GetContenuHtml(), u"  <p>Élève</p>\r\n");
  c.Finaliser(u"Mon, 14 Dec 2026 10:00:00 +0100");
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = {u"Collège", u"college@x.fr"};
  info.AdresseReponse = u"vie@x.fr";
  // Compares the whole text, so the order of headers counts too. Encoded words carry UTF-8 bytes:
  // the name with its quotes becomes =22Zo=C3=A9=22, where =22 is the quote and =C3=A9 the é.
  EXPECT_EQ(c.EntetesEtContenu(info),
            u"MIME-Version: 1.0\r\n"
            u"Content-Type: text/html;\r\n"
            u"\tcharset=\"us-ascii\"\r\n"
            u"Content-Transfer-Encoding: 7bit\r\n"
            u"From: =?utf-8?Q?=22Coll=C3=A8ge=22?= <college@x.fr>\r\n"
            u"Reply-To: vie@x.fr\r\n"
            u"TO: =?utf-8?Q?=22Zo=C3=A9=22?= <z@x.fr>,\r\n"
            u"\tb@x.fr,\r\n"
            u"\tc@x.fr\r\n"
            u"Subject: =?utf-8?Q?R=C3=A9union?=\r\n"
            u"Date: Mon, 14 Dec 2026 10:00:00 +0100\r\n"
            u"X-Mailer: Quorlin 1.0\r\n"
            u"Message-ID: <id.1@poste>\r\n"
            u"X-Essai: oui\r\n"
            u"\r\n"
            u"<p>&Eacute;l&egrave;ve</p>\r\n");
}

// Only display names take encoded words: an address a mail reader must
// read stays an address, in ASCII when its domain alone is not, else as
// written.
TEST(CourrierHtml, UneAdresseNEstJamaisUnMotEncode) {
  TCourrierHtml c(u"S1");
  c.FObjet = u"Codes";
  c.FIdentifiant = u"id.2@poste";
  c.AjouterDestinatairesDeGenre({{u"Élève Dupont", u"élève@exemple.fr"}, {u"", u"élève@exemple.fr"},
                                 {u"", u"b@exemplé.fr"}},
                                TypeGenreDestinataireEMail::gdeDirect);
  // In the encoded name, space and parentheses are escaped as well, as =20, =28 and =29.
  c.AjouterDestinataireDeGenre({u"Zoé (vie)", u"zoé@x.fr"}, TypeGenreDestinataireEMail::gdeEnCopie);
  c.Finaliser(u"Mon, 14 Dec 2026 10:00:00 +0100");
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = {u"", u"vie@lycée.fr"};
  info.AdresseReponse = u"rép@x.fr";
  const String texte = c.EntetesEtContenu(info);
  // The + 2 keeps the line end of the last header. If the blank line were absent, npos + 2 would
  // wrap to 1 and the search below would fail.
  const String entetes = texte.substr(0, texte.find(u"\r\n\r\n") + 2);
  EXPECT_NE(entetes.find(u"From: vie@xn--lyce-dpa.fr\r\n"
                         u"Reply-To: rép@x.fr\r\n"
                         u"TO: =?utf-8?Q?=22=C3=89l=C3=A8ve=20Dupont=22?= <élève@exemple.fr>,\r\n"
                         u"\télève@exemple.fr,\r\n"
                         u"\tb@xn--exempl-gva.fr\r\n"
                         u"CC: =?utf-8?Q?=22Zo=C3=A9=20=28vie=29=22?= <zoé@x.fr>\r\n"
                         u"Subject: Codes\r\n"),
            String::npos)
      << U8(entetes);
}

TEST(CourrierHtml, FinDeLigneDansUneValeurRefusee) {
  // Starts from a valid recipient and sender, lets the case spoil one value, then builds the text.
  // The exception may come from the setter or from EntetesEtContenu.
  const auto essayer = [](const std::function<void(TCourrierHtml&, TypeInfoExpediteurSmtp&)>& AModifier) {
    TCourrierHtml c(u"S");
    c.AjouterDestinataireDeGenre({u"", u"a@x.fr"}, TypeGenreDestinataireEMail::gdeDirect);
    TypeInfoExpediteurSmtp info;
    info.NomEtAdresse = {u"N", u"n@x.fr"};
    AModifier(c, info);
    c.EntetesEtContenu(info);
  };
  // Covers CR LF, a lone LF, a lone CR, a break at the very end, and one followed by a space,
  // which would otherwise read as a folded header.
  const std::vector<std::function<void(TCourrierHtml&, TypeInfoExpediteurSmtp&)>> cas = {
      [](TCourrierHtml& c, TypeInfoExpediteurSmtp&) { c.FObjet = u"x\r\nBcc: y@z.fr"; },
      [](TCourrierHtml& c, TypeInfoExpediteurSmtp&) { c.FObjet = u"é\r\n é"; },
      [](TCourrierHtml&, TypeInfoExpediteurSmtp& i) { i.NomEtAdresse.Nom = u"N\nBcc: y@z.fr"; },
      [](TCourrierHtml&, TypeInfoExpediteurSmtp& i) { i.AdresseReponse = u"r@x.fr\rBcc: y@z.fr"; },
      [](TCourrierHtml& c, TypeInfoExpediteurSmtp&) {
        c.AjouterDestinataireDeGenre({u"", u"b@x.fr\r\nBcc: y@z.fr"}, TypeGenreDestinataireEMail::gdeEnCopie);
      },
      [](TCourrierHtml& c, TypeInfoExpediteurSmtp&) { c.FNomMailer = u"m\r\n"; },
      [](TCourrierHtml& c, TypeInfoExpediteurSmtp&) { c.FIdentifiant = u"i>\r\nBcc: y@z.fr"; },
      [](TCourrierHtml& c, TypeInfoExpediteurSmtp&) { c.AjouterEntetePersonnalise(u"X-A: 1\r\nBcc: y@z.fr"); },
  };
  // The lambdas have no name, so the index tells which case failed.
  for (size_t i = 0; i < cas.size(); ++i) EXPECT_THROW(essayer(cas[i]), Exception) << i;
}

TEST(CourrierHtml, DebutHtmlEtDate) {
  // The & of "&lt;" is not escaped a second time.
  EXPECT_NE(TCourrierHtml::DebutHTML(u"A & <b>").find(u"<title>A &amp; &lt;b&gt;</title>"), String::npos);
  const String d = TCourrierHtml::GetDateRfc822();
  // "Mon, 14 Dec 2026 10:00:00 +0100"
  ASSERT_EQ(d.size(), 31u) << U8(d);
  // Fixed positions, valid because the length was asserted first: the comma follows the
  // three-letter day, and index 26 is the sign of the zone.
  EXPECT_EQ(d.substr(3, 2), u", ");
  EXPECT_TRUE(d[26] == u'+' || d[26] == u'-');
}
