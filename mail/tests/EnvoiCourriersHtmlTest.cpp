#include "mail/smtp/EnvoiCourriersHtml.h"

#include "mail/tests/PairSmtpScripte.h"
#include "platform/rtl/Exception.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace MailEssai;

namespace EnvoiCourriersHtmlTest {

namespace {

// The conversion as the sending chain does it, for one fixed sender.
class TConvertisseurEssai : public TImplemente<TObjetInterfacable, IConvertisseurEMail> {
  QL_CLASSE(TConvertisseurEssai, TObjetInterfacable)
public:
  TypeCourriersSmtp Convertir(const TListeCourriersHtml& ACourriers, const TypeNomEtAdresseEMail&) override {
    TypeInfoExpediteurSmtp info;
    info.NomEtAdresse = {u"Collège", u"college@x.fr"};
    TypeCourriersSmtp r;
    for (TCourrierHtml* c : ACourriers) {
      c->Finaliser(u"Mon, 14 Dec 2026 10:00:00 +0100");
      r.push_back(TypeCourrierSmtp::Create(c->FIdentifiant, info.NomEtAdresse, c->FDestinataires, c->FObjet,
                                           c->FAvecAttachement, c->EntetesEtContenu(info), u""));
      c->Vider();
    }
    return r;
  }
};

class TProtectionEssai : public TImplemente<TObjetInterfacable, IProtectionEnvoi> {
  QL_CLASSE(TProtectionEssai, TObjetInterfacable)
public:
  void SetCourriers(const TListeCourriersHtml& ACourriers) override { FCourriers = ACourriers; }
  bool EnvoiAutorise() override {
    FVus = FCourriers.size();
    return false;
  }
  TListeCourriersHtml FCourriers;
  size_t FVus = 0;
};

TypeParametresSmtp ParametresSmtp(uint16_t APort, bool ACopies = false) {
  TypeParametresSmtp p;
  p.ConfigSmtp.NomServeur = u"127.0.0.1";
  p.ConfigSmtp.PortTcpServeur = APort;
  p.ConfigSmtp.NomClient = u"client";
  p.ConfigSmtp.SansChiffrement = true;
  p.ConfigSmtp.TimeOut = 2000;
  p.ConfigSmtp.Confirmes = true;
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = {u"Collège", u"college@x.fr"};
  info.ConserverUneCopie = ACopies;
  p.ComptesExpediteur.InfoExpediteurs.push_back(info);
  p.ComptesExpediteur.CompteUtilise = u"college@x.fr";
  return p;
}

TypeParametresEmail Parametres(const TypeParametresSmtp& ASmtp) {
  TypeParametresEmail p;
  p.MethodeEnvoiEMail = TConstructeurMethodeSmtpSync().Construire(ASmtp);
  p.ConvertisseurEMail = TRef<IConvertisseurEMail>(Nouveau<TConvertisseurEssai>());
  return p;
}

void Ajouter(TEnvoiCourriersHtml& AEnvoi, std::vector<String> ADestinataires, const String& AObjet = u"Objet") {
  TCourrierHtml* c = AEnvoi.AjouterCourrier();
  for (const String& a : ADestinataires) c->AjouterDestinataireDeGenre({u"", a}, TypeGenreDestinataireEMail::gdeDirect);
  c->FObjet = AObjet;
  c->SetContenuHtml(TCourrierHtml::DebutHTML(AObjet) + u"<p>x</p>" + TCourrierHtml::FinHTML());
}

class TCallbackEMailEssai : public TImplemente<TObjetInterfacable, ICallbackEMail> {
  QL_CLASSE(TCallbackEMailEssai, TObjetInterfacable)
public:
  void SurFinEnvoi(IResultat* AResultat, const String&) override { FResultat = AResultat; }
  IResultat* FResultat = nullptr;
};

} // namespace

TEST(EnvoiCourriersHtml, ResultatsCompteesDuServeur) {
  struct Cas {
    const char* Nom;
    std::vector<std::vector<String>> Courriers;
    std::vector<std::string> Refuses;
    bool Copies;
    size_t Recus;
    String Message;
  } cas[] = {
      {"un courrier sur trois refusé pour ses deux destinataires",
       {{u"a@x.fr"}, {u"z@x.fr", u"b@x.fr"}, {u"c@x.fr"}},
       {"z@x.fr"},
       false,
       2,
       u"Envoi d'e-mails : 3\r\n\r\nDes e-mails n'ont pas pu être envoyés : 1/3\r\n"
       u"Les destinataires concernés sont :\r\n\tb@x.fr\r\n\tz@x.fr"},
      {"quatre courriers avec copies",
       {{u"a@x.fr"}, {u"b@x.fr"}, {u"c@x.fr"}, {u"d@x.fr"}},
       {},
       true,
       4,
       u"Envoi d'e-mails : 4 (dont 2 copies pour conservation)\r\n\r\nL'envoi s'est bien déroulé."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TServeurSmtpRepondeur serveur(c.Refuses);
    TEnvoiCourriersHtml envoi(u"Quorlin Ecole", u"Quorlin Ecole 1.0", false);
    for (const auto& d : c.Courriers) Ajouter(envoi, d);
    TRef<TCallbackEMailEssai> rappel(Nouveau<TCallbackEMailEssai>());
    const TRef<IResultat> r =
        envoi.EnvoyerTout(Parametres(ParametresSmtp(serveur.Port(), c.Copies)), false, nullptr, false, rappel.Get());
    EXPECT_EQ(r->GetMessage(), c.Message);
    EXPECT_EQ(r->EstErreur(), !c.Refuses.empty());
    EXPECT_EQ(rappel->FResultat, r.Get());
    EXPECT_EQ(envoi.NombreCourriersHtml(), 0);
    const std::vector<std::string> recus = serveur.Recus();
    ASSERT_EQ(recus.size(), c.Recus);
    EXPECT_NE(recus[0].find("Subject: Objet\r\n"), std::string::npos);
    EXPECT_NE(recus[0].find("X-Mailer: Quorlin Ecole 1.0\r\n"), std::string::npos);
    EXPECT_NE(recus[0].find("_Ecole@"), std::string::npos);
    // A batch is sent once.
    EXPECT_THROW(envoi.EnvoyerTout(Parametres(ParametresSmtp(serveur.Port())), true, nullptr, false, nullptr),
                 Exception);
  }
}

TEST(EnvoiCourriersHtml, IdentifiantsUniquesEntreLotsDeLaMemeMilliseconde) {
  std::vector<String> identifiants;
  for (int lot = 0; lot < 20; ++lot) {
    TEnvoiCourriersHtml envoi(u"Quorlin", u"", false);
    for (int i = 0; i < 2; ++i) {
      TCourrierHtml* c = envoi.AjouterCourrier();
      EXPECT_EQ(c->FNomMailer, u"Quorlin");
      identifiants.push_back(c->FIdentifiant);
    }
  }
  std::sort(identifiants.begin(), identifiants.end());
  EXPECT_EQ(std::adjacent_find(identifiants.begin(), identifiants.end()), identifiants.end());
}

TEST(EnvoiCourriersHtml, RefusAvantTouteConnexion) {
  TServeurSmtpRepondeur serveur({}, 300);
  const TypeParametresSmtp smtp = ParametresSmtp(serveur.Port());
  {
    TEnvoiCourriersHtml envoi(u"Q", u"", false);
    TypeParametresEmail p;
    EXPECT_EQ(envoi.EnvoyerTout(p, false, nullptr, false, nullptr)->GetMessage(),
              u"Les paramètres d'envoi des e-mails sont incomplets.");
  }
  {
    TEnvoiCourriersHtml envoi(u"Q", u"", false);
    EXPECT_EQ(envoi.EnvoyerTout(Parametres(smtp), false, nullptr, false, nullptr)->GetMessage(),
              u"Il n'y a aucun courrier électronique à envoyer.");
  }
  {
    TEnvoiCourriersHtml envoi(u"Q", u"", false);
    Ajouter(envoi, {u"a@x.fr"});
    TypeParametresEmail p = Parametres(smtp);
    TRef<TProtectionEssai> protection(Nouveau<TProtectionEssai>());
    p.ProtectionEnvoi = protection;
    EXPECT_EQ(envoi.EnvoyerTout(p, false, nullptr, false, nullptr)->GetMessage(),
              u"L'envoi de courriers électroniques à des adresses hors Quorlin a été annulé.");
    EXPECT_EQ(protection->FVus, 1u);
    EXPECT_TRUE(protection->FCourriers.empty());
    EXPECT_EQ(envoi.NombreCourriersHtml(), 1);
  }
  {
    // A line break in the subject stops the batch before anything is sent.
    TEnvoiCourriersHtml envoi(u"Q", u"", false);
    Ajouter(envoi, {u"a@x.fr"}, u"Bulletin\r\nBcc: espion@y.fr");
    EXPECT_THROW(envoi.EnvoyerTout(Parametres(smtp), false, nullptr, false, nullptr), Exception);
  }
  EXPECT_FALSE(serveur.Connecte());
}

TEST(EnvoiCourriersHtml, EnvoiDEssaiSansCourrier) {
  TServeurSmtpRepondeur serveur;
  TEnvoiCourriersHtml envoi(u"Q", u"", false);
  const TRef<IResultat> r = envoi.EnvoyerTout(Parametres(ParametresSmtp(serveur.Port())), true, nullptr, false, nullptr);
  EXPECT_EQ(r->GetMessage(), u"Envoi d'e-mails : 0\r\n\r\nL'envoi s'est bien déroulé.");
  EXPECT_TRUE(serveur.Connecte());
}

} // namespace EnvoiCourriersHtmlTest
