// The results of a server's sendings: the counts and recipients as the user
// reads them in both wordings, the HTML summary, the stream and the journal's
// XML there and back.
#include "console/mail/ResultatsEnvoiMail.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Encodage.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Erreur.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ResultatsEnvoiMailTest {

namespace {

template <class T> TRef<T> Resultat(int32_t AS, int32_t AE, std::vector<String> ADestinataires = {}) {
  TRef<T> r(Nouveau<T>());
  r->FNbSucces = AS;
  r->FNbEchec = AE;
  for (const String& d : ADestinataires) r->FDestinataires.insert(d);
  return r;
}

} // namespace

TEST(ResultatsEnvoiMail, TexteSelonLesNombresDansLesDeuxFormulations) {
  struct TCas {
    int32_t S, E;
    const char16_t* Serveur;
    const char16_t* Courrier;
  };
  const TCas cas[] = {
      {0, 0, u"Aucun e-mail n'a été envoyé", u"Aucun e-mail n'a été envoyé"},
      {1, 0, u"Le courrier électronique a été envoyé au serveur avec succès.",
       u"Le courrier électronique a été envoyé avec succès."},
      {3, 0, u"Les 3 courriers électroniques ont été envoyés au serveur avec succès.",
       u"Les 3 courriers électroniques ont été envoyés avec succès."},
      {0, 1, u"L'e-mail n'a pas pu être envoyé.\r\nLe destinataire concerné est b@y.fr.",
       u"L'e-mail n'a pas pu être envoyé.\r\nLe destinataire concerné est b@y.fr."},
      {1, 2,
       u"Un courrier électronique sur 3 a été envoyé au serveur avec succès.\r\n"
       u"2 courriers électroniques sur 3 n'ont pas pu être envoyés.\r\nLe destinataire concerné est b@y.fr.",
       u"Un courrier électronique sur 3 a été envoyé avec succès.\r\n"
       u"Certains e-mails n'ont pas été envoyés : 2/3.\r\nLe destinataire concerné est b@y.fr."},
      {2, 1,
       u"2 courriers électroniques sur 3 ont été envoyés au serveur avec succès.\r\n"
       u"Un courrier électronique sur 3 n'a pas pu être envoyé.\r\nLe destinataire concerné est b@y.fr.",
       u"2 courriers électroniques sur 3 ont été envoyés avec succès.\r\n"
       u"Un courrier électronique sur 3 n'a pas pu être envoyé.\r\nLe destinataire concerné est b@y.fr."},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.S << "/" << c.E);
    const std::vector<String> d = c.E ? std::vector<String>{u"b@y.fr"} : std::vector<String>{};
    EXPECT_EQ(Resultat<TResultatEnvoiMailServeur>(c.S, c.E, d)->GetMessage(), c.Serveur);
    EXPECT_EQ(Resultat<TResultatEnvoiCourrier>(c.S, c.E, d)->GetMessage(), c.Courrier);
    EXPECT_EQ(Resultat<TResultatEnvoiCourrier>(c.S, c.E, d)->EstErreur(), c.E != 0);
  }
  // Several recipients arriving out of order are listed sorted, once each.
  EXPECT_EQ(Resultat<TResultatEnvoiMailServeur>(0, 3, {u"z@x.fr", u"a@x.fr", u"z@x.fr"})->GetMessage(),
            u"Aucun e-mail n'a été envoyé (0/3).\r\nLes destinataires concernés sont :\r\n\ta@x.fr\r\n\tz@x.fr");
}

TEST(ResultatsEnvoiMail, ResumeHtml) {
  EXPECT_EQ(Resultat<TResultatEnvoiCourrier>(0, 0)->GetResumeHtml(),
            u"<p><span style=\"font-size: 24px;font-weight: bold;\"></span><br/><span style=\"color: ;\">"
            u"Aucun e-mail n'a été envoyé</span></p>");
  EXPECT_EQ(Resultat<TResultatEnvoiCourrier>(1, 2)->GetResumeHtml(),
            u"<p><span style=\"font-size: 24px;font-weight: bold;\">L'envoi a échoué</span><br/><span style=\"color: "
            u"#FF0000;\">Certains e-mails n'ont pas été envoyés : 2/3.</span></p>");
  EXPECT_EQ(Resultat<TResultatEnvoiCourrier>(4, 0)->GetResumeHtml(),
            u"<p><span style=\"font-size: 24px;font-weight: bold;\">L'envoi est terminé</span><br/><span style=\"color: "
            u"#000000;\">Les 4 courriers électroniques ont été envoyés avec succès.</span></p>");
}

TEST(ResultatsEnvoiMail, JournalXmlAllerRetourAdressesNonEnClair) {
  TRef<TResultatEnvoiCourrier> r = Resultat<TResultatEnvoiCourrier>(1, 2, {u"z@x.fr", u"a@x.fr"});
  r->FGenreUtilisateur = 3;
  r->FIdentUtilisateur = 42;
  r->AjouterSousResultat(CreerErreur(u"boîte pleine").Get());
  r->AjouterSousResultat(CreerErreur(u"").Get());
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"EVENT");
  r->EcrireDansXml(document.Racine());
  const String xml = document.Racine().EnTexte();
  EXPECT_EQ(xml.find(u"a@x.fr"), String::npos) << U8(xml);
  EXPECT_EQ(TXMLUtils::NoeudsXPath(document.Racine(), u"Erreurs/Erreur").size(), 1u);

  TRef<TResultatEnvoiCourrier> lu(Nouveau<TResultatEnvoiCourrier>());
  lu->LireDepuisXml(document.Racine());
  EXPECT_EQ(lu->FGenreUtilisateur, 3);
  EXPECT_EQ(lu->FIdentUtilisateur, 42);
  EXPECT_EQ(lu->GetMessage(), r->GetMessage());
  ASSERT_EQ(lu->NbSousResultats(), 1);
  EXPECT_EQ(lu->SousResultats()[0]->GetMessage(), u"boîte pleine");

  // A count that is no number is refused.
  TXMLUtils::AffecterAttribut(document.Racine(), u"identUtilisateur", u"4x");
  TRef<TResultatEnvoiCourrier> refuse(Nouveau<TResultatEnvoiCourrier>());
  EXPECT_ANY_THROW(refuse->LireDepuisXml(document.Racine()));
}

TEST(ResultatsEnvoiMail, FluxAllerRetourParLeRegistre) {
  DeclarerResultatsEnvoiMail();
  TRef<TResultatEnvoiMailServeur> r = Resultat<TResultatEnvoiMailServeur>(2, 1, {u"b@y.fr"});
  TBytesStream flux;
  {
    std::unique_ptr<TCustomFormateur, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireObjet(static_cast<IResultat*>(r.Get()), TFSTout::ClasseFormat());
  }
  flux.SetPosition(0);
  std::unique_ptr<TCustomFormateur, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  TRef<IResultat> lu = Supports<IResultat>(f->LireInterface(TFSTout::ClasseFormat()));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetMessage(), r->GetMessage());
  EXPECT_TRUE(lu->EstErreur());
}

} // namespace ResultatsEnvoiMailTest
