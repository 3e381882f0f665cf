/*
 * Opens libcurl at run time, binds the entry points listed in the function table and initialises
 * the library, in the constructor of one static object. Curl() hands out that table, or throws
 * with the text recorded when a step failed. The attempt is made once per process, so a failure
 * stays the answer for later calls.
 */
#include "platform/http/BibliothequeCurl.h"

#include "platform/http/ClientHttp.h"
#include "platform/rtl/Format.h"

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <type_traits>

namespace Quorlin {

namespace {

// The library's run-time name: the one the build links against (the
// setup script installs it with its headers).
constexpr const char* cNomBibliothequeCurl = "libcurl.so.4";

// Outcome of the load: Erreur is the sole sign of failure, and the pointers may be used only while
// it is empty.
struct TChargementCurl {
  TFonctionsCurl Fonctions{};
  std::string Erreur;  // empty once loaded

  TChargementCurl() {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a request; RTLD_LOCAL
    // keeps the library's symbols out of the lookups of others.
    void* bibliotheque = ::dlopen(cNomBibliothequeCurl, RTLD_NOW | RTLD_LOCAL);
    if (!bibliotheque) {
      const char* e = ::dlerror();
      Erreur = e ? e : cNomBibliothequeCurl;
      return;
    }
    bool complet = true;
    auto lier = [&](auto& AFonction, const char* ANom) {
      void* f = ::dlsym(bibliotheque, ANom);
      // Records the first missing name only; the remaining bindings still run but leave the
      // message alone.
      if (!f && complet) {
        complet = false;
        Erreur = std::string(cNomBibliothequeCurl) + ": " + ANom;
      }
      AFonction = reinterpret_cast<std::remove_reference_t<decltype(AFonction)>>(f);
    };
    TFonctionsCurl& c = Fonctions;
    lier(c.global_init, "curl_global_init");
    lier(c.easy_init, "curl_easy_init");
    lier(c.easy_cleanup, "curl_easy_cleanup");
    lier(c.easy_perform, "curl_easy_perform");
    lier(c.easy_reset, "curl_easy_reset");
    lier(c.easy_setopt, "curl_easy_setopt");
    lier(c.easy_getinfo, "curl_easy_getinfo");
    lier(c.easy_strerror, "curl_easy_strerror");
    lier(c.share_init, "curl_share_init");
    lier(c.share_cleanup, "curl_share_cleanup");
    lier(c.share_setopt, "curl_share_setopt");
    lier(c.slist_append, "curl_slist_append");
    lier(c.slist_free_all, "curl_slist_free_all");
    lier(c.url, "curl_url");
    lier(c.url_cleanup, "curl_url_cleanup");
    lier(c.url_get, "curl_url_get");
    lier(c.url_set, "curl_url_set");
    lier(c.url_strerror, "curl_url_strerror");
    lier(c.free, "curl_free");
    // The library stays loaded for the process's life.
    if (!complet) return;
    // Reached only with a complete table, since this call and easy_strerror go through the
    // pointers just bound.
    const CURLcode init = c.global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) Erreur = std::string("curl_global_init: ") + c.easy_strerror(init);
  }
};

} // namespace

const TFonctionsCurl& Curl() {
  // Loaded once, even when several threads make their first request at once.
  static const TChargementCurl chargement;
  // Thrown here and not in the constructor: a static whose constructor throws stays unbuilt, and
  // the next call would load again.
  if (!chargement.Erreur.empty())
    throw EExceptionWinhttp(0, Format(Res(RS_BibliothequeCurlAbsente_S), {U(chargement.Erreur)}));
  return chargement.Fonctions;
}

} // namespace Quorlin
