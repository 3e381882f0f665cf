// Reading a 10 KiB SAML Response signed by pysaml2 (certificate loaded,
// parsed, signature verified, conditions checked, identity read), beside the
// xmlsec1 command verifying the same file in a loop (per document: load the
// certificate, parse, verify).  Compare the two rates of one run.  The
// answers come from login/tests/data/jetons_saml.py (python3-pysaml2,
// python3-lxml, xmlsec1).
#include "login/saml/LectureJetonSaml.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>

#include <ctime>

using namespace Quorlin;
namespace P = QuorlinTest::Pairs;
namespace fs = std::filesystem;

namespace {

struct TReponsesBench {
  P::TDossier Dossier{"bench-saml"};
  bool Pret = false;
  std::string Erreur;
  TReponsesBench() {
    const fs::path script = fs::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "jetons_saml.py";
    const std::string commande = "/usr/bin/python3 '" + script.string() + "' '" + Dossier.Chemin().string() +
                                 "' >'" + (Dossier.Chemin() / "sortie.txt").string() + "' 2>&1";
    Pret = std::system(commande.c_str()) == 0;
    if (!Pret) Erreur = P::Lire(Dossier.Chemin() / "sortie.txt");
  }
  TBytes Octets(const std::string& ANom) const {
    const std::string t = P::Lire(Dossier.Chemin() / ANom);
    return TBytes(t.begin(), t.end());
  }
};

const TReponsesBench& Reponses() {
  static TReponsesBench r;
  return r;
}

void BM_LireReponseSaml10Ko(benchmark::State& AEtat) {
  const TReponsesBench& r = Reponses();
  if (!r.Pret) {
    AEtat.SkipWithError(("answers not built: " + r.Erreur).c_str());
    return;
  }
  const TBytes reponse = r.Octets("r_10k.xml");
  const TBytes certificat = r.Octets("idp.der");
  const int64_t maintenant = std::time(nullptr);
  for (auto _ : AEtat) {
    TAttentesJetonSaml a;
    a.Emetteur = u"https://idp.exemple/idp";
    a.CertificatsSignature = TClesVerificationXml({certificat});
    a.Audiences = {u"https://sp.exemple/metadata"};
    a.AdressesService = {u"https://sp.exemple/acs"};
    a.DemandesEnAttente = {u"id-demande-1"};
    a.Horloge = [maintenant] { return maintenant; };
    auto resultat = TLecteurJetonSaml::LireReponse(reponse, a, nullptr, nullptr);
    if (!resultat->EstUnSucces()) {
      AEtat.SkipWithError("refused");
      return;
    }
    benchmark::DoNotOptimize(resultat);
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * reponse.size()));
}
BENCHMARK(BM_LireReponseSaml10Ko);

void BM_Xmlsec1VerifyReponse10Ko(benchmark::State& AEtat) {
  const TReponsesBench& r = Reponses();
  if (!r.Pret) {
    AEtat.SkipWithError(("answers not built: " + r.Erreur).c_str());
    return;
  }
  const fs::path d = r.Dossier.Chemin();
  const std::string commande = P::ProgrammeRequis("xmlsec1", "xmlsec1") + " --verify --pubkey-cert-pem '" +
                               (d / "idp.pem").string() +
                               "' --id-attr:ID urn:oasis:names:tc:SAML:2.0:protocol:Response '" +
                               (d / "r_10k.xml").string() + "' >/dev/null 2>&1";
  for (auto _ : AEtat) {
    if (std::system(commande.c_str()) != 0) {
      AEtat.SkipWithError("xmlsec1 refused the answer");
      return;
    }
  }
}
BENCHMARK(BM_Xmlsec1VerifyReponse10Ko);

} // namespace
