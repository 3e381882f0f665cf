// Reading a 10 KiB SAML Response signed by pysaml2 (certificate loaded,
// parsed, signature verified, conditions checked, identity read), beside
// xmlsec1's library verifying the same answer as its command does (per
// document: load the certificate, parse, verify), in the same process.  The
// answers come from login/tests/data/jetons_saml.py (python3-pysaml2,
// python3-lxml, xmlsec1).
#include "login/saml/LectureJetonSaml.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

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

// What the xmlsec1 command does for one document, through its library in
// this process: the certificate loaded, the answer parsed, its IDs declared,
// the signature found and verified with that key alone.
void BM_Xmlsec1VerifyReponse10Ko(benchmark::State& AEtat) {
  const TReponsesBench& r = Reponses();
  if (!r.Pret) {
    AEtat.SkipWithError(("answers not built: " + r.Erreur).c_str());
    return;
  }
  const TBytes reponse = r.Octets("r_10k.xml");
  const TBytes certificat = r.Octets("idp.der");
  // xmlsec initialised once for the process, by the same initialiser as our
  // side's: a second initialisation of the library is not allowed.
  const TClesVerificationXml initialisation{std::vector<TBytes>()};
  const xmlChar* identifiants[] = {reinterpret_cast<const xmlChar*>("ID"), nullptr};
  for (auto _ : AEtat) {
    xmlSecKeyPtr cle = xmlSecCryptoAppKeyLoadMemory(certificat.data(), static_cast<xmlSecSize>(certificat.size()),
                                                    xmlSecKeyDataFormatCertDer, nullptr, nullptr, nullptr);
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(reponse.data()), int(reponse.size()), nullptr, nullptr,
                                  XML_PARSE_NONET);
    xmlNodePtr racine = doc ? xmlDocGetRootElement(doc) : nullptr;
    xmlNodePtr signature = nullptr;
    if (racine) {
      xmlSecAddIDs(doc, racine, identifiants);
      signature = xmlSecFindNode(racine, xmlSecNodeSignature, xmlSecDSigNs);
    }
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    ctx->signKey = cle;
    const bool valide = cle && signature && xmlSecDSigCtxVerify(ctx, signature) == 0 &&
                        ctx->status == xmlSecDSigStatusSucceeded;
    xmlSecDSigCtxDestroy(ctx);
    if (doc) xmlFreeDoc(doc);
    if (!valide) {
      AEtat.SkipWithError("xmlsec refused the answer");
      return;
    }
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * reponse.size()));
}
BENCHMARK(BM_Xmlsec1VerifyReponse10Ko);

} // namespace
