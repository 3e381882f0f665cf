#include "mail/settings/NomsEtAdressesEMail.h"
#include "mail/smtp/EncodageEnteteMime.h"
#include "mail/smtp/MethodeEnvoiEMail.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

using namespace Quorlin;

TEST(NomsEtAdressesEMail, NomNettoyeEtFormeEnTete) {
  struct Cas {
    String Nom, Adresse, NomStocke, Texte;
  } cas[] = {
      {u"Dupont <Jean>", u"j@x.fr", u"Dupont _Jean_", u"\"Dupont _Jean_\" <j@x.fr>"},
      {u"\"<>", u"a@b.fr", u"___", u"\"___\" <a@b.fr>"},
      {u"", u"a@b.fr", u"", u"a@b.fr"},
      {u"Nom", u"", u"Nom", u"\"Nom\" <>"},
      {u"Zoé", u"<x>@y", u"Zoé", u"\"Zoé\" <<x>@y>"},  // the address is never touched
  };
  for (const Cas& c : cas) {
    const TypeNomEtAdresseEMail n = TypeNomEtAdresseEMail::Create(c.Nom, c.Adresse);
    EXPECT_EQ(n.Nom, c.NomStocke);
    EXPECT_EQ(n.Adresse, c.Adresse);
    EXPECT_EQ(String(n), c.Texte);
  }
}

TEST(NomsEtAdressesEMail, DestinatairesDansLOrdreDesGenresAvecDoublons) {
  TypeDestinatairesEMail d;
  EXPECT_TRUE(DestinatairesEnChaines(d).empty());
  DestinatairesDeGenre(d, TypeGenreDestinataireEMail::gdeEnCopieCachee).push_back({u"", u"b@x.fr"});
  DestinatairesDeGenre(d, TypeGenreDestinataireEMail::gdeEnCopie).push_back({u"C", u"c@x.fr"});
  DestinatairesDeGenre(d, TypeGenreDestinataireEMail::gdeDirect).push_back({u"", u"b@x.fr"});
  EXPECT_EQ(DestinatairesEnChaines(d), (std::vector<String>{u"b@x.fr", u"\"C\" <c@x.fr>", u"b@x.fr"}));
}

TEST(EncodageEnteteMime, MotsEncodesLesPlusCourts) {
  struct Cas {
    String Entete;
    bool Guillemets;
    String Attendu;
  } cas[] = {
      {u"Subject: \"a\" \x01 (b)", true, u"Subject: \"a\" \x01 (b)"},
      {u"Objet é", false, u"Objet =?utf-8?Q?=C3=A9?="},
      {u"é é", false, u"=?utf-8?Q?=C3=A9=20=C3=A9?="},
      // Seven blanks cost more to encode than the 12 characters saved by one word.
      {u"ééé a b c d e f ééé", false,
       u"=?utf-8?Q?=C3=A9=C3=A9=C3=A9?= a b c d e f =?utf-8?Q?=C3=A9=C3=A9=C3=A9?="},
      // Blanks alone between two encoded words would be dropped by readers.
      {u"é       é", false, u"=?utf-8?Q?=C3=A9=20=20=20=20=20=20=20=C3=A9?="},
      {u"ééé ab ééé", false, u"=?utf-8?Q?=C3=A9=C3=A9=C3=A9=20ab=20=C3=A9=C3=A9=C3=A9?="},
      {u"\"Jean Dupré\" <j@x.fr>", true, u"=?utf-8?Q?=22Jean=20Dupr=C3=A9=22?= <j@x.fr>"},
      {u"\"Jean Dupré\" <j@x.fr>", false, u"\"Jean =?utf-8?Q?Dupr=C3=A9=22?= <j@x.fr>"},
      {u"To: é_=?", false, u"To: =?utf-8?Q?=C3=A9=5F=3D=3F?="},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Entete));
    const String r = TEncodageEnteteMime::EncoderEntete(c.Entete, c.Guillemets);
    EXPECT_EQ(r, c.Attendu);
    EXPECT_EQ(TEncodageEnteteMime::DecoderEntete(U8(r)), c.Entete);
  }
}

TEST(EncodageEnteteMime, MotsLongsCoupesEntreCaracteresEtPlies) {
  const String entete = u"Subject: " + String(40, u'é') + u" fin";
  const String r = TEncodageEnteteMime::EncoderEntete(entete, false);
  size_t debut = 0, mots = 0;
  for (;;) {
    const size_t pli = r.find(u"\r\n ", debut);
    const String ligne = r.substr(debut, pli == String::npos ? String::npos : pli - debut);
    for (size_t p = ligne.find(u"=?"); p != String::npos; p = ligne.find(u"=?", p + 2)) {
      const size_t f = ligne.find(u"?=", p + 10);
      ASSERT_NE(f, String::npos);
      EXPECT_LE(f + 2 - p, 75u);
      // Never half a character: every word holds whole "=C3=A9" pairs.
      EXPECT_EQ((f - p - 10) % 6, 0u);
      ++mots;
    }
    if (pli == String::npos) break;
    debut = pli + 3;
  }
  EXPECT_GE(mots, 2u);
  EXPECT_EQ(TEncodageEnteteMime::DecoderEntete(U8(r)), entete);
}

TEST(EncodageEnteteMime, FinDeLigneRefusee) {
  for (const String& e : {String(u"Subject: a\r\nBcc: x@y.fr"), String(u"é\nx"), String(u"a\rb"), String(u"a\r\n")})
    EXPECT_THROW(TEncodageEnteteMime::EncoderEntete(e, false), Exception);
  // An already folded line.
  EXPECT_EQ(TEncodageEnteteMime::EncoderEntete(u"From: =?utf-8?Q?a?=\r\n =?utf-8?Q?b?=", false),
            u"From: =?utf-8?Q?a?=\r\n =?utf-8?Q?b?=");
}

TEST(EncodageEnteteMime, DecodeurStrict) {
  for (const char* e : {"=?utf-8?Q?=C3?=", "=?utf-8?Q?=G1?=", "=?utf-8?Q?a", "=?latin1?Q?a?=", "=?utf-8?X?a?=",
                        "=?utf-8?B?YQ?=", "a\r\nb", "a\nb", "\xc3\xa9", "=?utf-8?Q?a b?="})
    EXPECT_THROW(TEncodageEnteteMime::DecoderEntete(e), Exception) << e;
  EXPECT_EQ(TEncodageEnteteMime::DecoderEntete("=?UTF-8?b?w6k=?= \r\n =?utf-8?q?_x?= y"), u"é x y");
}

TEST(ResultatEnvoiCourriersHtml, MessagesDesCompteurs) {
  {
    TRef<TResultatEnvoiCourriersHtml> r(Nouveau<TResultatEnvoiCourriersHtml>());
    r->AjouterEnvoi();
    r->AjouterEchec(u"refusé", {u"z@x.fr", u"a@x.fr"});
    r->AjouterEnvoi();
    EXPECT_TRUE(r->EstErreur());
    EXPECT_EQ(r->GetMessage(), u"Envoi d'e-mails : 3\r\n\r\nDes e-mails n'ont pas pu être envoyés : 1/3\r\n"
                               u"Les destinataires concernés sont :\r\n\ta@x.fr\r\n\tz@x.fr");
    EXPECT_EQ(r->NbSousResultats(), 1);
  }
  {
    TRef<TResultatEnvoiCourriersHtml> r(Nouveau<TResultatEnvoiCourriersHtml>());
    r->SetAvecCopies(true);
    for (int i = 0; i < 4; ++i) r->AjouterEnvoi();
    EXPECT_FALSE(r->EstErreur());
    EXPECT_EQ(r->GetMessage(), u"Envoi d'e-mails : 4 (dont 2 copies pour conservation)\r\n\r\nL'envoi s'est bien déroulé.");
  }
  {
    // An empty message counts the failure and lists the recipients once.
    TRef<TResultatEnvoiCourriersHtml> r(Nouveau<TResultatEnvoiCourriersHtml>());
    r->AjouterEchec(u"", {u"a@x.fr"});
    r->AjouterEchec(u"", {u"a@x.fr"});
    EXPECT_EQ(r->NbSousResultats(), 0);
    EXPECT_EQ(r->GetMessage(), u"Envoi d'e-mails : 2\r\n\r\nDes e-mails n'ont pas pu être envoyés : 2/2\r\n"
                               u"Le destinataire concerné est a@x.fr.");
  }
}
