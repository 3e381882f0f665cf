// Node's smtp-server on 127.0.0.1 (tests/peers/serveur-smtp.js): STARTTLS or
// implicit TLS behind a certificate of the test authority; each accepted
// mail lands in the folder "recus" as <n>.eml with its envelope in <n>.json.
#pragma once

#include "mail/settings/ParametresMail.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MailEssai {

namespace fs = std::filesystem;

inline fs::path DossierPairsMail() { return fs::path(QUORLIN_SOURCES) / "tests" / "peers"; }

class TServeurSmtpNode {
public:
  // ADossier holds ACertificat.pem and .key; AMethodes: a JSON list's items.
  // The login is "jean", the password "mdp-Éé9", the XOAUTH2 token AJeton,
  // or, given AIntrospection (a JSON object: url, client_id, client_secret,
  // ca), any token the OAuth2 provider says is active for "jean".
  // Fails the calling test when Node or the package is missing.
  void Demarrer(const fs::path& ADossier, bool AImplicite, const std::string& AMethodes,
                const std::string& ACertificat = "serveur", const std::string& AJeton = "jeton-123",
                const std::string& AIntrospection = "") {
    using namespace QuorlinTest::Pairs;
    const std::string node = ProgrammeRequis("node", "nodejs");
    ASSERT_TRUE(fs::exists(DossierPairsMail() / "node_modules" / "smtp-server"))
        << "smtp-server is missing: run scripts/setup.sh (npm ci in tests/peers)";
    FDossier = ADossier;
    FPort = PortLibre();
    const std::string suffixe = std::to_string(FPort);
    fs::create_directories(Recus());
    Ecrire(ADossier / ("config-" + suffixe + ".json"),
           "{\"port\":" + suffixe + ",\"implicite\":" + (AImplicite ? "true" : "false") + ",\"cle\":\"" +
               (ADossier / (ACertificat + ".key")).string() + "\",\"certificat\":\"" +
               (ADossier / (ACertificat + ".pem")).string() + "\",\"methodes\":[" + AMethodes +
               "],\"identifiant\":\"jean\",\"motDePasse\":\"mdp-Éé9\",\"jeton\":\"" + AJeton + "\",\"dossier\":\"" +
               Recus().string() + "\"" + (AIntrospection.empty() ? "" : ",\"introspection\":" + AIntrospection) +
               (FSansSmtpUtf8 ? ",\"sansSmtpUtf8\":true" : "") + "}");
    FProcessus = std::make_unique<TProcessus>(
        std::vector<std::string>{node, (DossierPairsMail() / "serveur-smtp.js").string(),
                                 (ADossier / ("config-" + suffixe + ".json")).string()},
        ADossier / ("serveur-" + suffixe + ".log"));
    ASSERT_TRUE(AttendrePort(FPort)) << Lire(ADossier / ("serveur-" + suffixe + ".log"));
  }
  void Arreter() { FProcessus.reset(); }
  // Before Demarrer: the server offers no SMTPUTF8.
  void SansSmtpUtf8() { FSansSmtpUtf8 = true; }
  int Port() const { return FPort; }
  // Settings that send to it as "jean" from scolarite@exemple.fr, straight
  // (not through a controller), by its certificate's name.
  Quorlin::TypeParametresSmtp ParametresSmtp() const {
    Quorlin::TypeParametresSmtp p;
    p.ComptesExpediteur.EnvoyerSurLeServeur = false;
    Quorlin::TypeInfoExpediteurSmtp info;
    info.NomEtAdresse = {u"Scolarité", u"scolarite@exemple.fr"};
    p.ComptesExpediteur.AjouterInfoExpediteur(info);
    p.ConfigSmtp.NomServeur = u"localhost";
    p.ConfigSmtp.PortTcpServeur = uint16_t(FPort);
    p.ConfigSmtp.NomClient = u"poste.essai";
    p.ConfigSmtp.AvecAuthentification = true;
    p.ConfigSmtp.Identifiant = Quorlin::TypeLoginOffusque::Create(u"jean");
    p.ConfigSmtp.MotDePasse = Quorlin::TypeMotDePasseOffusque::Create(u"mdp-Éé9");
    p.ConfigSmtp.TimeOut = 5000;
    return p;
  }
  fs::path Recus() const { return FDossier / ("recus-" + std::to_string(FPort)); }
  // The envelopes (JSON) of the mails received, in order.
  std::vector<std::string> Enveloppes() const {
    std::vector<std::string> r;
    for (int i = 1; fs::exists(Recus() / (std::to_string(i) + ".json")); ++i)
      r.push_back(QuorlinTest::Pairs::Lire(Recus() / (std::to_string(i) + ".json")));
    return r;
  }
  // The mails received, in order.
  std::vector<std::string> Courriers() const {
    std::vector<std::string> r;
    for (int i = 1; fs::exists(Recus() / (std::to_string(i) + ".eml")); ++i)
      r.push_back(QuorlinTest::Pairs::Lire(Recus() / (std::to_string(i) + ".eml")));
    return r;
  }

private:
  fs::path FDossier;
  int FPort = 0;
  bool FSansSmtpUtf8 = false;
  std::unique_ptr<QuorlinTest::Pairs::TProcessus> FProcessus;
};

} // namespace MailEssai
