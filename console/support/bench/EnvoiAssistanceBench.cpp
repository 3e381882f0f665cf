// A 10 MiB attachment sent to the fake of the support-contact service in
// 256 KiB chunks, then the request, beside libcurl sending the same chunks
// as PUTs and the same request as a POST to the same fake over one reused
// handle, in the same run.
#include "console/support/InfosQuorlin.h"
#include "console/support/MailAssistance.h"
#include "console/support/tests/EssaiServicesAssistance.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

using namespace Quorlin;
using namespace QuorlinTest::Assistance;

namespace {

// 10 x 1,048,576 = 10,485,760 bytes, which is forty chunks of 256 KiB with no shorter one at the
// end.
constexpr size_t KTaille = 10u << 20;

// Started at the first benchmark; stopped, its folder removed, at exit.
TServicesAssistanceEssai& Services() {
  static TServicesAssistanceEssai s("bench-assistance");
  // A second static, so the start and the settings run once however many benchmarks call Services.
  // The key set here is the one the curl side writes in its Api-Key header.
  static const bool demarre = [] {
    s.Demarrer({{"mail", {{{"statut", 200}, {"corps", R"({"Statut":0})"}}}}});
    TypeParametresServicesAssistance p;
    p.CleApiAssistance = u"CLE";
    DefinirParametresServicesAssistance(p);
    return true;
  }();
  (void)demarre;
  return s;
}

void BM_PieceJointeVersLeService(benchmark::State& AEtat) {
  TServicesAssistanceEssai& s = Services();
  TGestionContactAssistance client(s.Sessions(), s.Attente(), s.Url("/assistance/v1/"));
  TBytesStream contenu(TBytes(KTaille, 'x'));
  for (auto _ : AEtat) {
    TMailAssistance mail;
    mail.AjouterFlux(u"gros.bin", contenu);
    TRef<IResultat> r = client.EnvoyerAttente(mail);
    // SkipWithError does not leave the loop by itself, hence the break.
    if (r->EstErreur()) {
      AEtat.SkipWithError(U8(r->GetMessage()).c_str());
      break;
    }
  }
  // Counts the attachment's bytes alone, without the request that follows them.
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * KTaille));
}
// Real time, because waiting for the service's answers costs this thread no processor time.
BENCHMARK(BM_PieceJointeVersLeService)->UseRealTime()->Unit(benchmark::kMillisecond);

// Returning the full size tells libcurl that everything was taken; a smaller number would abort
// the transfer.
size_t Ignorer(char*, size_t ATaille, size_t ANombre, void*) { return ATaille * ANombre; }

void BM_CurlNuMemesBlocs(benchmark::State& AEtat) {
  TServicesAssistanceEssai& s = Services();
  const std::string url = U8(s.Url("/assistance/v1/Upload"));
  const std::string autorite = (s.Dossier() / "ca.pem").string();
  const std::string donnees(KTaille, 'x');
  const std::string urlMail = U8(s.Url("/assistance/v1/Mail"));
  // The request as ours sends it, naming the attachment sent.
  TMailAssistance modele;
  // The stream can be empty because the model serves only to produce the JSON, serialised once
  // outside the timed loop.
  TBytesStream vide(TBytes{});
  modele.AjouterFlux(u"gros.bin", vide);
  modele.ListePJ().front().second->SetIdentifiant(u"id-gros.bin");
  const std::string requete = modele.JSONValue().dump();
  CURL* c = curl_easy_init();
  curl_easy_setopt(c, CURLOPT_CAINFO, autorite.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ignorer);
  // One request with these header lines and this body; False unless 2xx.
  const auto envoyer = [c](std::initializer_list<const char*> ALignes, const char* ACorps, size_t ATaille) {
    curl_slist* entetes = nullptr;
    for (const char* ligne : ALignes) entetes = curl_slist_append(entetes, ligne);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes);
    // libcurl keeps the pointer without copying, so the body must outlive the call to perform.
    // This option also selects POST, which CURLOPT_CUSTOMREQUEST renames to PUT for the chunks.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, ACorps);
    // Without a size libcurl would measure up to the terminating zero and send all the remaining
    // data instead of one chunk.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(ATaille));
    const CURLcode code = curl_easy_perform(c);
    // The list is read during the transfer and can be freed only after it.
    curl_slist_free_all(entetes);
    long statut = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &statut);
    // perform succeeds on an HTTP error status too, so the status is checked as well.
    return code == CURLE_OK && statut / 100 == 2;
  };
  for (auto _ : AEtat) {
    bool reussi = true;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
    for (size_t position = 0; reussi && position < KTaille; position += TailleBlocEnvoiAssistance) {
      const size_t n = std::min<size_t>(TailleBlocEnvoiAssistance, KTaille - position);
      // Both ends of the range are inclusive, hence the - 1: the first chunk is 0-262143/10485760,
      // the last 10223616-10485759/10485760.
      const std::string plage = "Content-Range: bytes " + std::to_string(position) + "-" +
                                std::to_string(position + n - 1) + "/" + std::to_string(KTaille);
      reussi = envoyer({"Content-Type: application/octet-stream", "Api-Key: CLE", "X-Upload-Content-Name: gros.bin",
                        plage.c_str()},
                       donnees.data() + position, n);
    }
    curl_easy_setopt(c, CURLOPT_URL, urlMail.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "POST");
    if (!reussi ||
        !envoyer({"Content-Type: application/json; charset=utf-8", "Api-Key: CLE"}, requete.data(), requete.size())) {
      AEtat.SkipWithError("curl failed");
      break;
    }
  }
  // Reached after a failure as well, since the loop is left by break.
  curl_easy_cleanup(c);
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * KTaille));
}
BENCHMARK(BM_CurlNuMemesBlocs)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
