/*
 * Parses a style sheet and a document from memory, compiles the first, applies it to the second
 * and serialises the result to a string. Parse failures take their text from libxml2's last error,
 * while compile and run failures take it from a callback that fills a local error record. That
 * callback is registered with libxslt by address, so it is unregistered on each way out before the
 * record goes away.
 */
#include "platform/xml/TransformationXsl.h"

#include "platform/rtl/Chaine.h"

#include <cstdarg>
#include <cstdio>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>
#include <mutex>

namespace Quorlin {

namespace {

struct TErreursXsl {
  std::string Premier;
};

// Keeps the first message that is not blank and ignores the later ones. The text is cut to 511
// characters by the buffer, then loses its trailing newlines and spaces; a message made only of
// these leaves the record empty, so the next one is taken.
void TransformationXslErreur(void* AContexte, const char* AFormat, ...) {
  auto* erreurs = static_cast<TErreursXsl*>(AContexte);
  if (!erreurs || !erreurs->Premier.empty()) return;
  char tampon[512];
  va_list args;
  va_start(args, AFormat);
  std::vsnprintf(tampon, sizeof tampon, AFormat, args);
  va_end(args);
  erreurs->Premier = tampon;
  while (!erreurs->Premier.empty() && (erreurs->Premier.back() == '\n' || erreurs->Premier.back() == ' '))
    erreurs->Premier.pop_back();
}

// Every file and network access refused.
int TransformationXslRefus(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char*) { return 0; }

// Built on first use and shared by later transformations; the caller must not free it.
xsltSecurityPrefsPtr TransformationXslPreferences() {
  static xsltSecurityPrefsPtr preferences = [] {
    xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
    for (xsltSecurityOption o : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                 XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
      xsltSetSecurityPrefs(p, o, TransformationXslRefus);
    return p;
  }();
  return preferences;
}

// The parser prints nothing, but still records its error for TransformationXslDerniere to read.
// Returns null when the text is not well formed.
xmlDocPtr TransformationXslLire(std::string_view ATexte) {
  return xmlReadMemory(ATexte.data(), static_cast<int>(ATexte.size()), nullptr, nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

std::string TransformationXslDerniere() {
  const xmlError* e = xmlGetLastError();
  std::string m = e && e->message ? e->message : "";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

} // namespace

std::string TransformerXsl(std::string_view AFeuilleStyle, std::string_view ADocument) {
  static std::once_flag initialise;
  std::call_once(initialise, [] { xmlInitParser(); });
  // Clears what earlier libxml2 work on this thread left, so that a message read below comes from
  // this call.
  xmlResetLastError();
  xmlDocPtr style = TransformationXslLire(AFeuilleStyle);
  if (!style) throw ETransformationXsl(Res(RS_FeuilleStyleInvalide_S), {U(TransformationXslDerniere())});
  TErreursXsl erreurs;
  xsltSetGenericErrorFunc(&erreurs, TransformationXslErreur);
  // The style sheet takes the document over, also when it does not compile
  // (then it is freed here).
  std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> feuille(xsltParseStylesheetDoc(style),
                                                                      xsltFreeStylesheet);
  if (!feuille) {
    xmlFreeDoc(style);
    xsltSetGenericErrorFunc(nullptr, nullptr);
    throw ETransformationXsl(Res(RS_FeuilleStyleInvalide_S), {U(erreurs.Premier)});
  }
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(TransformationXslLire(ADocument), xmlFreeDoc);
  if (!document) {
    xsltSetGenericErrorFunc(nullptr, nullptr);
    throw ETransformationXsl(Res(RS_DocumentXslInvalide_S), {U(TransformationXslDerniere())});
  }
  xsltTransformContextPtr contexte = xsltNewTransformContext(feuille.get(), document.get());
  if (!contexte) {
    xsltSetGenericErrorFunc(nullptr, nullptr);
    throw std::bad_alloc();
  }
  // Must precede the run, which consults these preferences at each access.
  xsltSetCtxtSecurityPrefs(TransformationXslPreferences(), contexte);
  xsltSetTransformErrorFunc(contexte, &erreurs, TransformationXslErreur);
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> resultat(
      xsltApplyStylesheetUser(feuille.get(), document.get(), nullptr, nullptr, nullptr, contexte), xmlFreeDoc);
  // A result can exist although the run failed or was stopped by xsl:message terminate="yes", so
  // the state counts too. It is read before the context is freed.
  const bool echec = !resultat || contexte->state != XSLT_STATE_OK;
  xsltFreeTransformContext(contexte);
  xsltSetGenericErrorFunc(nullptr, nullptr);
  if (echec) throw ETransformationXsl(Res(RS_TransformationImpossible_S), {U(erreurs.Premier)});
  xmlChar* texte = nullptr;
  int taille = 0;
  if (xsltSaveResultToString(&texte, &taille, resultat.get(), feuille.get()) != 0) {
    xmlFree(texte);
    throw ETransformationXsl(Res(RS_TransformationImpossible_S), {U(erreurs.Premier)});
  }
  // An empty result succeeds with a null text and size 0, giving "".
  std::string s(reinterpret_cast<const char*>(texte ? texte : reinterpret_cast<const xmlChar*>("")),
                static_cast<size_t>(taille));
  xmlFree(texte);
  return s;
}

} // namespace Quorlin
