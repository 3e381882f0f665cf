// libcurl, loaded on the first HTTP request or URL taken apart instead of at
// the program's start: with its chain of dependencies (TLS, Kerberos, LDAP,
// SSH...) it would double the libraries the loader maps and relocates before
// main, for programs that may never make a request.
#pragma once

#include "platform/rtl/ChaineRessource.h"

#include <curl/curl.h>

namespace Quorlin {

QL_RESSOURCE(BibliothequeCurl, RS_BibliothequeCurlAbsente_S, u"La bibliothèque HTTP libcurl ne peut être chargée : %s")

// The functions of libcurl this program calls.
struct TFonctionsCurl {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_share_init) share_init;
  decltype(&::curl_share_cleanup) share_cleanup;
  decltype(&::curl_share_setopt) share_setopt;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_strerror) url_strerror;
  decltype(&::curl_free) free;
};

// libcurl's functions, the library loaded and initialised on the first call
// (thread-safe); throws EExceptionWinhttp naming the loader's error when the
// library or one of its functions is missing, and again at each later call.
const TFonctionsCurl& Curl();

} // namespace Quorlin
