/*
 * Builds, reads, edits, queries, validates and writes XML trees over libxml2, and can also walk a
 * text without building a tree. A handle pairs a node pointer with a shared TDonneesDocumentXml,
 * which owns the libxml2 document, the subtrees taken out of it, its XPath prefixes and its
 * schemas. Reading goes from a configured parser context through Analyser to a document or a
 * raised error; ParcourirXml shares those settings but sends events to a visitor. Inserting a
 * child runs Detacher and then Lier, which keep ownership and namespaces consistent. Validation
 * compiles a schema collection on first use and keeps the result until Ajouter changes it.
 */
#include "platform/xml/DomXml.h"
#include "platform/xml/ParcoursXml.h"
#include "platform/xml/SuppressionNoeudXml.h"
#include "platform/xml/TexteElementXml.h"
#include "platform/xml/ValidationSchemasXml.h"

#include "platform/rtl/Flux.h"
#include "platform/xml/EchappementXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cctype>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

namespace Quorlin {

// Nodes stay allocated as long as their document: handles may point into a
// subtree that was taken out of the tree, so nothing is freed before the
// document itself.
struct TDonneesDocumentXml {
  xmlDocPtr Doc = nullptr;
  // Only roots belong here: freeing a root frees its whole subtree, so an entry lying below
  // another entry would be freed twice. Detacher, Copier and NouveauDetache add entries, and Lier
  // takes them out again.
  std::unordered_set<xmlNodePtr> Detaches;   // roots of the subtrees out of the tree
  // Each declaration is cut from its list, with next set to null, before it enters here, so the
  // destructor frees it exactly once.
  std::vector<xmlNsPtr> NamespacesRetires;   // declarations dropped as redundant
  TContexteXPath XPath;
  bool FonctionDocument = false;
  TSchemasXml Schemas;

  explicit TDonneesDocumentXml(xmlDocPtr ADoc) : Doc(ADoc) {}
  // A copy would give the same libxml2 document two owners and free it twice.
  TDonneesDocumentXml(const TDonneesDocumentXml&) = delete;
  TDonneesDocumentXml& operator=(const TDonneesDocumentXml&) = delete;
  ~TDonneesDocumentXml() {
    // Before the document: its dictionary holds the names of these nodes.
    for (xmlNodePtr n : Detaches) xmlFreeNode(n);
    for (xmlNsPtr ns : NamespacesRetires) xmlFreeNs(ns);
    xmlFreeDoc(Doc);
  }
};

struct TDonneesSchemasXml {
  // Target namespace (UTF-8) and a private copy of the schema document.
  std::vector<std::pair<std::string, xmlDocPtr>> Documents;
  // Null until Valider compiles the collection and null again after OublierCompilation. Valider
  // tests it under the lock.
  xmlSchemaPtr Compile = nullptr;
  // Filled when the collection holds a single schema. With several, the compiler reads the texts
  // that ChargeurExterne serves and this stays empty.
  std::vector<xmlDocPtr> CopiesCompilees;  // read by the compiled schema
  // Copies of a collection share it: the first validations may run at once.
  std::mutex VerrouCompilation;

  TDonneesSchemasXml() = default;
  TDonneesSchemasXml(const TDonneesSchemasXml&) = delete;
  TDonneesSchemasXml& operator=(const TDonneesSchemasXml&) = delete;
  ~TDonneesSchemasXml() {
    OublierCompilation();
    for (auto& d : Documents) xmlFreeDoc(d.second);
  }
  void OublierCompilation() {
    // The compiled schema goes first because it still refers to the copies freed below. Both
    // members are reset, so calling this again, or before anything was compiled, does nothing.
    if (Compile) xmlSchemaFree(Compile);
    Compile = nullptr;
    for (xmlDocPtr d : CopiesCompilees) xmlFreeDoc(d);
    CopiesCompilees.clear();
  }
};

// Turns raw libxml2 pointers into handles and back, so that the casts of FNoeud stay in one place.
struct TAccesNoeudXml {
  static TNoeudXml Noeud(const std::shared_ptr<TDonneesDocumentXml>& ADoc, xmlNodePtr ANoeud) {
    // A null pointer gives an empty handle rather than a document without a node. Navigation
    // relies on it: the sibling after the last child comes out empty, which ends the loop in Fils.
    if (!ANoeud) return TNoeudXml();
    return TNoeudXml(ADoc, ANoeud);
  }
  static TDocumentXml Document(std::shared_ptr<TDonneesDocumentXml> ADoc) { return TDocumentXml(std::move(ADoc)); }
  static xmlNodePtr N(const TNoeudXml& A) { return static_cast<xmlNodePtr>(A.FNoeud); }
  static const std::shared_ptr<TDonneesDocumentXml>& D(const TNoeudXml& A) { return A.FDocument; }
};

namespace {

using A = TAccesNoeudXml;

// The pointer is valid only while the string lives. libxml2 reads it up to the first zero byte, so
// whatever follows one is not seen.
const xmlChar* X(const std::string& A) { return reinterpret_cast<const xmlChar*>(A.c_str()); }
String S(const xmlChar* A) { return A ? U(reinterpret_cast<const char*>(A)) : String(); }
std::string S8(const xmlChar* A) { return A ? std::string(reinterpret_cast<const char*>(A)) : std::string(); }

// Texts that libxml2 allocates for us.
String SLiberer(xmlChar* A) {
  String r = S(A);
  if (A) xmlFree(A);
  return r;
}

// Start of the made-up addresses of the schemas being compiled. With two schemas, Valider writes
// quorlin-schema:0 and quorlin-schema:1, and ChargeurExterne reads the number back as an index
// into GSchemasEnCours.
const std::string KPrefixeSchema = "quorlin-schema:";
// Schema texts served to the schema compiler while it runs on this thread.
thread_local const std::vector<std::string>* GSchemasEnCours = nullptr;

// Nothing is ever fetched behind the caller's back: the only external
// resources served are the schemas of a collection being compiled.
xmlParserInputPtr ChargeurExterne(const char* AUrl, const char*, xmlParserCtxtPtr ACtxt) {
  if (AUrl && GSchemasEnCours && std::strncmp(AUrl, KPrefixeSchema.c_str(), KPrefixeSchema.size()) == 0) {
    size_t i = std::strtoul(AUrl + KPrefixeSchema.size(), nullptr, 10);
    // An index past the end falls through to the null return, which libxml2 treats as a failed
    // load.
    if (i < GSchemasEnCours->size()) {
      xmlParserInputPtr entree = xmlNewStringInputStream(ACtxt, X((*GSchemasEnCours)[i]));
      // The input owns its file name and frees it, so it gets a copy made with libxml2's
      // allocator.
      if (entree) entree->filename = reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(AUrl)));
      return entree;
    }
  }
  return nullptr;
}

void ErreurMuette(void*, xmlErrorPtr) {}

// The entity loader is a setting of the whole process. call_once makes concurrent first callers
// wait until it is in place, so every path that parses, creates a document or evaluates XPath
// calls this first.
void InitialiserLibxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(ChargeurExterne);
  });
}

String NomGenre(TypeNoeudXml AGenre) { return NomValeur(AGenre); }

TypeNoeudXml GenreDe(xmlNodePtr N) {
  switch (N->type) {
    case XML_ELEMENT_NODE: return TypeNoeudXml::nxElement;
    case XML_ATTRIBUTE_NODE: return TypeNoeudXml::nxAttribut;
    case XML_TEXT_NODE: return TypeNoeudXml::nxTexte;
    case XML_CDATA_SECTION_NODE: return TypeNoeudXml::nxCData;
    case XML_ENTITY_REF_NODE: return TypeNoeudXml::nxReferenceEntite;
    case XML_PI_NODE: return TypeNoeudXml::nxInstruction;
    case XML_COMMENT_NODE: return TypeNoeudXml::nxCommentaire;
    case XML_DOCUMENT_NODE: return TypeNoeudXml::nxDocument;
    case XML_DTD_NODE:
    case XML_DOCUMENT_TYPE_NODE: return TypeNoeudXml::nxTypeDocument;
    default: return TypeNoeudXml::nxAutre;
  }
}

// The kinds that have a value in the DOM sense. Valeur returns an empty string for the others and
// SetValeur refuses them; the text of an element is read through Texte.
bool AValeur(xmlNodePtr N) {
  switch (N->type) {
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE: return true;
    default: return false;
  }
}

// Children are reachable through the DOM only below elements and documents;
// the text nodes that libxml2 keeps below attributes stay private.
bool AFilsVisibles(xmlNodePtr N) {
  return N->type == XML_ELEMENT_NODE || N->type == XML_DOCUMENT_NODE;
}

// The prefix comes from the bound namespace: name "x" bound to prefix "p" gives "p:x". A node
// created with an unbound prefix already holds "p:x" in its name and gives the same text.
std::string NomQualifie8(xmlNodePtr N) {
  std::string r;
  if (N->ns && N->ns->prefix) {
    r = S8(N->ns->prefix);
    r += ':';
  }
  r += S8(N->name);
  return r;
}

void SeparerNomQualifie(const std::string& ANom, std::string& APrefixe, std::string& ALocal) {
  // "p:x" gives "p" and "x"; "x" gives an empty prefix and "x". Callers run VerifierNom first, so
  // there is at most one colon.
  size_t p = ANom.find(':');
  if (p == std::string::npos) {
    APrefixe.clear();
    ALocal = ANom;
  } else {
    APrefixe = ANom.substr(0, p);
    ALocal = ANom.substr(p + 1);
  }
}

void VerifierNom(const std::string& ANom) {
  // xmlValidateQName returns 0 for a valid name, and its second argument of 0 refuses surrounding
  // blanks.
  if (ANom.empty() || xmlValidateQName(X(ANom), 0) != 0) throw EDomXml(Res(RS_NomXmlInvalide_S), {U(ANom)});
}

bool EstBlanc(const xmlChar* ATexte) {
  // A node without content counts as blank, and so does an empty text.
  if (!ATexte) return true;
  for (const xmlChar* p = ATexte; *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  return true;
}

// White-space-only text nodes go, as the reference DOM dropped them, unless
// xml:space says to keep them.
void SupprimerBlancs(xmlNodePtr AParent, bool AConserver) {
  xmlNodePtr suivant;
  for (xmlNodePtr n = AParent->children; n; n = suivant) {
    // Read before the node may be freed below.
    suivant = n->next;
    // CDATA sections have their own type and stay even when blank. In "<a> <b/> x </a>" the blank
    // node before b goes, while " x " keeps both its spaces.
    if (n->type == XML_TEXT_NODE && !AConserver && EstBlanc(n->content)) {
      xmlUnlinkNode(n);
      xmlFreeNode(n);
    } else if (n->type == XML_ELEMENT_NODE) {
      // A local copy, so that xml:space on one element covers its descendants but not its
      // siblings. "default" turns dropping back on below a "preserve"; any other value changes
      // nothing.
      bool conserver = AConserver;
      if (xmlChar* espace = xmlGetNsProp(n, BAD_CAST "space", XML_XML_NAMESPACE)) {
        if (xmlStrEqual(espace, BAD_CAST "preserve")) conserver = true;
        else if (xmlStrEqual(espace, BAD_CAST "default")) conserver = false;
        xmlFree(espace);
      }
      SupprimerBlancs(n, conserver);
    }
  }
}

// What the parser's handlers need during one reading. The context's _private points at it, so it
// must outlive the parse; Analyser then uses DoctypeVu to tell a refused DOCTYPE from other bad
// input.
struct TEtatLecture {
  TypeDtdXml Dtd;
  bool DoctypeVu = false;
};

void SousEnsembleInterne(void* ACtx, const xmlChar* ANom, const xmlChar* AIdExterne, const xmlChar* AIdSysteme) {
  auto ctxt = static_cast<xmlParserCtxtPtr>(ACtx);
  auto etat = static_cast<TEtatLecture*>(ctxt->_private);
  etat->DoctypeVu = true;
  if (etat->Dtd == TypeDtdXml::dtdRefusee) {
    // Stop before a single declaration of the subset is read.
    xmlStopParser(ctxt);
    return;
  }
  // For the other settings libxml2's own handler records the DOCTYPE in the document, where the
  // entity declarations of the internal subset are then looked up.
  xmlSAX2InternalSubset(ACtx, ANom, AIdExterne, AIdSysteme);
}

void SousEnsembleExterneIgnore(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

// Null means no input, so the content of an external entity is never read.
xmlParserInputPtr EntiteRefusee(void*, const xmlChar*, const xmlChar*) { return nullptr; }

void VerifierTailleLecture(size_t ATaille) {
  // libxml2 takes the size as an int. This test must come before the casts in PreparerLecture and
  // ParcourirXml.
  if (ATaille > static_cast<size_t>(INT32_MAX)) throw EDomXmlLecture(Res(RS_XmlTropGrand));
  // An empty text is not a document (libxml2 gives no context for it).
  if (ATaille == 0) throw EDomXmlLecture(Res(RS_XmlNonValide_DDS), {1, 1, u"document vide"});
}

// The readers' options and refusals on a context that holds its input (no
// network, no external subset or entity, a DOCTYPE as AEtat says).
void ConfigurerLecture(xmlParserCtxtPtr ctxt, bool AIgnorerEncodage, TEtatLecture& AEtat) {
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (AIgnorerEncodage) options |= XML_PARSE_IGNORE_ENC;
  // The options go first: xmlCtxtUseOptions itself writes handlers as well as loadsubset and
  // replaceEntities, and would undo the assignments below if it came after them.
  xmlCtxtUseOptions(ctxt, options);
  // Stored as a TEtatLecture pointer, also when a walk passes its derived state. EtatParcours has
  // to cast back through this same type.
  ctxt->_private = &AEtat;
  ctxt->sax->internalSubset = SousEnsembleInterne;
  ctxt->sax->externalSubset = SousEnsembleExterneIgnore;
  ctxt->sax->resolveEntity = EntiteRefusee;
  ctxt->loadsubset = 0;
  // With replacement off, a reference to a declared entity becomes a node of its own in the tree,
  // which GenreDe reports as nxReferenceEntite.
  ctxt->replaceEntities = 0;
}

// A parser context for the bytes, with the readers' options and refusals.
xmlParserCtxtPtr PreparerLecture(const char* AOctets, size_t ATaille, bool AIgnorerEncodage, TEtatLecture& AEtat) {
  InitialiserLibxml();
  VerifierTailleLecture(ATaille);
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(AOctets, static_cast<int>(ATaille));
  if (!ctxt) throw std::bad_alloc();
  ConfigurerLecture(ctxt, AIgnorerEncodage, AEtat);
  return ctxt;
}

struct TVerdictLecture {
  bool BienForme = true;
  String Message;
  int32_t Ligne = 0;
  int32_t Colonne = 0;
};

// Parses; the document the parser made goes to the caller, the context stays.
xmlDocPtr Analyser(xmlParserCtxtPtr ctxt, const TEtatLecture& AEtat, TVerdictLecture& AVerdict) {
  xmlParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  // The document leaves the context here, so that resetting the context for another reading does
  // not free what the caller now owns.
  ctxt->myDoc = nullptr;
  // The DOCTYPE refusal is tested apart because stopping the parser from a handler is not in
  // itself a report of malformed input.
  AVerdict.BienForme = ctxt->wellFormed && !(AEtat.DoctypeVu && AEtat.Dtd == TypeDtdXml::dtdRefusee);
  if (!AVerdict.BienForme) {
    const xmlError* e = &ctxt->lastError;
    // lastError belongs to the context, which may be freed or reused before the verdict is read,
    // so the text and position are copied.
    AVerdict.Message = Trim(S(reinterpret_cast<const xmlChar*>(e->message)));
    AVerdict.Ligne = e->line;
    AVerdict.Colonne = e->int2;
  }
  return doc;
}

[[noreturn]] void LeverErreurLecture(const TEtatLecture& AEtat, const TVerdictLecture& AVerdict) {
  // The refusal comes first: the parser was stopped on purpose, so its own message would not
  // explain the failure.
  if (AEtat.DoctypeVu && AEtat.Dtd == TypeDtdXml::dtdRefusee) throw EDomXmlLecture(Res(RS_DoctypeRefuse));
  throw EDomXmlLecture(Res(RS_XmlNonValide_DDS), {AVerdict.Ligne, AVerdict.Colonne, AVerdict.Message});
}

// Parses, frees the context and returns the document it made; on bad input
// frees both and raises the reader's error.
xmlDocPtr TerminerLecture(xmlParserCtxtPtr ctxt, const TEtatLecture& AEtat) {
  TVerdictLecture verdict;
  xmlDocPtr doc = Analyser(ctxt, AEtat, verdict);
  xmlFreeParserCtxt(ctxt);
  if (!verdict.BienForme) {
    // The parser can leave a partly built document after malformed input.
    if (doc) xmlFreeDoc(doc);
    LeverErreurLecture(AEtat, verdict);
  }
  if (!doc) throw EDomXmlLecture(Res(RS_XmlNonValide_DDS), {0, 0, String()});
  return doc;
}

std::shared_ptr<TDonneesDocumentXml> Lire(const char* AOctets, size_t ATaille, bool AIgnorerEncodage,
                                          TypeDtdXml ADtd, bool AConserverBlancs = false) {
  TEtatLecture etat{ADtd};
  // The state is declared before the context is made because the context points at it while
  // parsing. TerminerLecture frees that context and hands over the document alone.
  xmlDocPtr doc = TerminerLecture(PreparerLecture(AOctets, ATaille, AIgnorerEncodage, etat), etat);
  if (!AConserverBlancs) SupprimerBlancs(reinterpret_cast<xmlNodePtr>(doc), false);
  return std::make_shared<TDonneesDocumentXml>(doc);
}

// Parser contexts kept between walks: making one (its dictionary, its
// tables) costs more than reading a small request.  A context that read a
// bad document, or whose dictionary has grown with the names of what it
// read, is not kept.
class TReserveContextesXml {
public:
  // Hands out the context returned last, or a new one when none is free. Its state is whatever the
  // previous reading left, so the caller must reset it, and must give it back through Rendre. A
  // new context is made outside the lock.
  xmlParserCtxtPtr Prendre() {
    {
      std::lock_guard<std::mutex> verrou(FVerrou);
      if (!FLibres.empty()) {
        xmlParserCtxtPtr ctxt = FLibres.back();
        FLibres.pop_back();
        return ctxt;
      }
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw std::bad_alloc();
    return ctxt;
  }
  void Rendre(xmlParserCtxtPtr ACtxt, bool AReutilisable) {
    // The dictionary is measured before locking, while the context still belongs to the caller
    // alone. 4096 names are kept, 4097 are not. When 16 contexts already wait, the next one is
    // freed too.
    if (AReutilisable && ACtxt->dict && static_cast<size_t>(xmlDictSize(ACtxt->dict)) <= MaxNomsDictionnaire) {
      std::lock_guard<std::mutex> verrou(FVerrou);
      if (FLibres.size() < MaxLibres) {
        FLibres.push_back(ACtxt);
        return;
      }
    }
    xmlFreeParserCtxt(ACtxt);
  }
  // Made once, never freed: a reading may still run while the program ends.
  static TReserveContextesXml& Instance() {
    static TReserveContextesXml* reserve = new TReserveContextesXml;
    return *reserve;
  }

private:
  static constexpr size_t MaxLibres = 16;
  static constexpr size_t MaxNomsDictionnaire = 4096;
  std::mutex FVerrou;
  std::vector<xmlParserCtxtPtr> FLibres;
};

// The walk: the parser's document is made (entities are looked up in it)
// but no node.
struct TEtatParcours : TEtatLecture {
  TVisiteurXml* Visiteur = nullptr;
  // Number of open elements: 0 outside the root, 1 directly inside it.
  int Profondeur = 0;
  // Whether xml:space="preserve" is in force, per open element; the
  // document's own level first.
  std::vector<bool> Conserver{false};
  // The text node being read, while it is white space alone: it may yet be
  // dropped.  Once it holds anything else, its pieces go out as they come.
  std::string Blancs;
  // True once the current text node has shown a character that is not white space. Blancs is empty
  // from then on.
  bool TexteEnCours = false;
  // What the visitor raised: it must not cross the parser.
  std::exception_ptr Erreur;
  // Set by the startDocument handler. A walk may rightly end without a document, so ParcourirXml
  // tests this instead of the document pointer.
  bool DocumentCommence = false;

  // Ends the current text node, at each element start or end, CDATA section, comment and
  // instruction. Blanks still pending go out only under xml:space="preserve", which gives the
  // visitor the rule that SupprimerBlancs applies to a tree.
  void FinTexte() {
    if (!TexteEnCours && !Blancs.empty() && Conserver.back()) Visiteur->Texte(Blancs);
    Blancs.clear();
    TexteEnCours = false;
  }
};

TEtatParcours* EtatParcours(void* ACtx) {
  // The void pointer was made from a TEtatLecture pointer, so it returns to that type before going
  // down to the derived one.
  return static_cast<TEtatParcours*>(static_cast<TEtatLecture*>(static_cast<xmlParserCtxtPtr>(ACtx)->_private));
}

template <class F> void ParcoursAppeler(void* ACtx, F AAction) {
  TEtatParcours* etat = EtatParcours(ACtx);
  // The parser may still deliver an event before it really stops. Those events are ignored, so the
  // first exception is the one kept.
  if (etat->Erreur) return;
  try {
    AAction(*etat);
  } catch (...) {
    etat->Erreur = std::current_exception();
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ACtx));
  }
}

void ParcoursDebutElement(void* ACtx, const xmlChar* ANomLocal, const xmlChar* APrefixe, const xmlChar* AUri, int,
                          const xmlChar**, int ANombreAttributs, int, const xmlChar** AAttributs) {
  ParcoursAppeler(ACtx, [&](TEtatParcours& AEtat) {
    // The pending text belongs to the parent. It must be settled before this element pushes its
    // own xml:space entry.
    AEtat.FinTexte();
    const char* uri = reinterpret_cast<const char*>(AUri);
    const char* prefixe = reinterpret_cast<const char*>(APrefixe);
    // A prefix bound to nothing stays in the name, as the document keeps it.
    std::string nomPrefixe;
    std::string_view nom = reinterpret_cast<const char*>(ANomLocal);
    // nom may now view a string local to this call, so a visitor has to copy the names it wants to
    // keep.
    if (!uri && prefixe) nom = nomPrefixe = std::string(prefixe) + ":" + std::string(nom);
    const TAttributsXml attributs(ACtx, AAttributs, ANombreAttributs);
    bool conserver = AEtat.Conserver.back();
    std::string espace;
    if (attributs.Valeur(reinterpret_cast<const char*>(XML_XML_NAMESPACE), "space", espace)) {
      if (espace == "preserve") conserver = true;
      else if (espace == "default") conserver = false;
    }
    // Each element pushes one entry, even when nothing changes, and ParcoursFinElement pops it.
    // For a root with "preserve" and a plain child, the stack grows from {false} to {false, true}
    // and then {false, true, true}.
    AEtat.Conserver.push_back(conserver);
    // The depth is raised before the call, so the root is reported at 1. ParcoursFinElement lowers
    // it after its call and thus reports the same number for the same element.
    AEtat.Visiteur->DebutElement(++AEtat.Profondeur, uri ? std::string_view(uri) : std::string_view(), nom,
                                 prefixe ? std::string_view(prefixe) : std::string_view(), attributs);
  });
}

void ParcoursFinElement(void* ACtx, const xmlChar*, const xmlChar*, const xmlChar*) {
  ParcoursAppeler(ACtx, [&](TEtatParcours& AEtat) {
    // The order matters: the last text is judged by the entry of the element being closed, so the
    // pop comes after it.
    AEtat.FinTexte();
    AEtat.Visiteur->FinElement(AEtat.Profondeur--);
    AEtat.Conserver.pop_back();
  });
}

void ParcoursCaracteres(void* ACtx, const xmlChar* ATexte, int ALongueur) {
  ParcoursAppeler(ACtx, [&](TEtatParcours& AEtat) {
    // Outside the root there is no text node to report.
    if (AEtat.Profondeur == 0 || ALongueur <= 0) return;
    std::string_view morceau(reinterpret_cast<const char*>(ATexte), static_cast<size_t>(ALongueur));
    if (!AEtat.TexteEnCours) {
      // The parser may cut one text into several pieces. For " " followed by "x", the first is
      // held back, and the second makes the visitor receive " " and then "x". If the element ends
      // after " ", the blank is dropped unless preserved.
      if (morceau.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        AEtat.Blancs.append(morceau);
        return;
      }
      AEtat.TexteEnCours = true;
      // The held blanks turned out to begin a real text, so they go out before the piece that
      // showed it.
      if (!AEtat.Blancs.empty()) AEtat.Visiteur->Texte(AEtat.Blancs);
      AEtat.Blancs.clear();
    }
    AEtat.Visiteur->Texte(morceau);
  });
}

void ParcoursCData(void* ACtx, const xmlChar* ATexte, int ALongueur) {
  ParcoursAppeler(ACtx, [&](TEtatParcours& AEtat) {
    // A CDATA section is a node of its own. It ends the text before it and goes out even when it
    // holds white space alone, as such sections also stay in a tree.
    AEtat.FinTexte();
    if (AEtat.Profondeur > 0 && ALongueur > 0)
      AEtat.Visiteur->Texte(std::string_view(reinterpret_cast<const char*>(ATexte), static_cast<size_t>(ALongueur)));
  });
}

// The walk makes no document unless an internal subset needs one for its
// declarations: without a DTD, entities are the predefined ones, which
// need none.
void ParcoursDebutDocument(void* ACtx) {
  TEtatParcours* etat = EtatParcours(ACtx);
  etat->DocumentCommence = true;
  if (etat->Dtd == TypeDtdXml::dtdInterne) xmlSAX2StartDocument(ACtx);
}

// Whether the parser reads the bytes as UTF-8 from start to end: no other
// encoding is detected or declared, so that it never converts and never
// needs more input than the bytes themselves.  When unsure, false.
bool LuEnUtf8(const uint8_t* AOctets, size_t ATaille) {
  std::string_view t(reinterpret_cast<const char*>(AOctets), ATaille);
  // A UTF-8 byte order mark may precede the declaration and is not part of it.
  if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
  if (t.empty() || t[0] != '<') return false;
  if (t.substr(0, 5) != "<?xml") return true;
  const std::string_view declaration = t.substr(0, t.find("?>"));
  const size_t mot = declaration.find("encoding");
  if (mot == std::string_view::npos) return true;
  // Skips the 8 letters of "encoding". For encoding = 'utf-8' the position then passes the blanks,
  // the equals sign and the blanks after it, stops on the quote, and the name becomes UTF-8 in
  // capitals: true. For ISO-8859-1 the result is false.
  size_t p = mot + 8;
  auto blancs = [&] {
    while (p < declaration.size() && (declaration[p] == ' ' || declaration[p] == '\t' || declaration[p] == '\r' ||
                                      declaration[p] == '\n'))
      ++p;
  };
  blancs();
  if (p >= declaration.size() || declaration[p] != '=') return false;
  ++p;
  blancs();
  if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\'')) return false;
  const size_t fin = declaration.find(declaration[p], p + 1);
  if (fin == std::string_view::npos) return false;
  std::string nom(declaration.substr(p + 1, fin - p - 1));
  for (char& c : nom) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return nom == "UTF-8" || nom == "UTF8";
}

// A comment or a processing instruction ends the text node before it.
void ParcoursCommentaire(void* ACtx, const xmlChar*) {
  ParcoursAppeler(ACtx, [](TEtatParcours& AEtat) { AEtat.FinTexte(); });
}

void ParcoursInstruction(void* ACtx, const xmlChar*, const xmlChar*) {
  ParcoursAppeler(ACtx, [](TEtatParcours& AEtat) { AEtat.FinTexte(); });
}

// Writes the subtree of ANoeud, or the whole document when ANoeud is null, as UTF-8 text. The
// result is copied out of the libxml2 buffer.
std::string Serialiser(xmlDocPtr ADoc, xmlNodePtr ANoeud) {
  xmlBufferPtr tampon = xmlBufferCreate();
  if (!tampon) throw std::bad_alloc();
  int options = 0;
  // A standalone of -1 marks a document without an XML declaration, so none is written for it.
  if (!ANoeud && ADoc->standalone == -1) options |= XML_SAVE_NO_DECL;
  xmlSaveCtxtPtr save = xmlSaveToBuffer(tampon, "UTF-8", options);
  if (!save) {
    xmlBufferFree(tampon);
    throw EDomXml(Res(RS_EnregistrementXml));
  }
  long rc = ANoeud ? xmlSaveTree(save, ANoeud) : xmlSaveDoc(save, ADoc);
  // Closing flushes what is still pending into the buffer, so it has to come before the content is
  // read.
  xmlSaveClose(save);
  std::string r(reinterpret_cast<const char*>(xmlBufferContent(tampon)), xmlBufferLength(tampon));
  xmlBufferFree(tampon);
  // Tested last, when the writer and the buffer are already released.
  if (rc < 0) throw EDomXml(Res(RS_EnregistrementXml));
  return r;
}

xmlAttrPtr TrouverAttribut(xmlNodePtr AElement, const std::string& ANom) {
  // Compares names as written, prefix included, so "p:x" does not find the same attribute under
  // another prefix; AttributNS does. Namespace declarations are not in this list, as libxml2 keeps
  // them in nsDef.
  for (xmlAttrPtr a = AElement->properties; a; a = a->next)
    if (NomQualifie8(reinterpret_cast<xmlNodePtr>(a)) == ANom) return a;
  return nullptr;
}

// "xmlns" → "" ; "xmlns:p" → "p"; anything else: false.
bool EstDeclarationNamespace(const std::string& ANom, std::string& APrefixe) {
  if (ANom == "xmlns") {
    APrefixe.clear();
    return true;
  }
  if (ANom.rfind("xmlns:", 0) == 0) {
    APrefixe = ANom.substr(6);
    return true;
  }
  return false;
}

xmlNsPtr DeclarationLocale(xmlNodePtr AElement, const std::string& APrefixe) {
  // Looks at this element alone, not at its ancestors. libxml2 marks the default namespace with a
  // null prefix.
  for (xmlNsPtr ns = AElement->nsDef; ns; ns = ns->next)
    if (APrefixe.empty() ? ns->prefix == nullptr : (ns->prefix && S8(ns->prefix) == APrefixe)) return ns;
  return nullptr;
}

// A declaration of AUri on AElement, under APrefixe when it is free there,
// under a made-up prefix otherwise.
xmlNsPtr Declarer(xmlNodePtr AElement, const std::string& APrefixe, const xmlChar* AUri, bool APourAttribut) {
  std::string prefixe = APrefixe;
  // An attribute without a prefix is in no namespace, whatever the default one is, so it needs a
  // real prefix.
  if (APourAttribut && prefixe.empty()) prefixe = "ns";
  for (int i = 0;; ++i) {
    // If "p" is bound to another URI on this element, "p1" is tried next, then "p2". An attribute
    // given no prefix tries "ns", "ns1" and so on.
    std::string essai = i == 0 ? prefixe : prefixe + std::to_string(i);
    if (xmlNsPtr ns = DeclarationLocale(AElement, essai)) {
      // A declaration of the same URI under the tried prefix serves as it is.
      if (xmlStrEqual(ns->href, AUri)) return ns;
      continue;
    }
    return xmlNewNs(AElement, AUri, essai.empty() ? nullptr : X(essai));
  }
}

// Makes every namespace that a node of the subtree uses be declared in scope
// where the subtree now stands, and drops the subtree root's declarations
// that its new ancestors already make.
void ReconcilierNamespaces(TDonneesDocumentXml& D, xmlNodePtr ARacine) {
  xmlDocPtr doc = D.Doc;
  xmlNodePtr parent = ARacine->parent;
  if (parent && parent->type == XML_ELEMENT_NODE) {
    xmlNsPtr precedent = nullptr;
    // First pass, over the declarations of the subtree's root alone. If it carries xmlns:p="u" and
    // an ancestor already binds p to u, the declaration is dropped and its users move to the
    // ancestor's. If the ancestor binds p to something else, it stays.
    for (xmlNsPtr ns = ARacine->nsDef; ns;) {
      xmlNsPtr suivant = ns->next;
      xmlNsPtr dessus = xmlSearchNs(doc, parent, ns->prefix);
      if (dessus && xmlStrEqual(dessus->href, ns->href)) {
        // precedent is the last declaration kept so far; while there is none, the head of the list
        // moves instead.
        if (precedent) precedent->next = suivant;
        else ARacine->nsDef = suivant;
        ns->next = nullptr;
        D.NamespacesRetires.push_back(ns);  // detached nodes may still point at it
        // Repoint its users.
        for (xmlNodePtr n = ARacine; n;) {
          if (n->type == XML_ELEMENT_NODE) {
            if (n->ns == ns) n->ns = dessus;
            for (xmlAttrPtr a = n->properties; a; a = a->next)
              if (a->ns == ns) a->ns = dessus;
          }
          if (n->children && n->type == XML_ELEMENT_NODE) { n = n->children; continue; }
          while (n && n != ARacine && !n->next) n = n->parent;
          // The climb came back to the root, so the whole subtree has been seen. The root's own
          // siblings must not be visited.
          if (!n || n == ARacine) break;
          n = n->next;
        }
      } else {
        precedent = ns;
      }
      ns = suivant;
    }
  }
  auto assurer = [&](xmlNodePtr AElement, xmlNsPtr& ARef, bool APourAttribut) {
    // The xml prefix is bound by the standard and needs no declaration.
    if (!ARef || xmlStrEqual(ARef->href, XML_XML_NAMESPACE)) return;
    // Finds the nearest declaration of this prefix seen from the element. It differs from the
    // node's own when that one is out of scope after the move or hidden by a closer one.
    xmlNsPtr visible = xmlSearchNs(doc, AElement, ARef->prefix);
    if (visible == ARef) return;
    if (visible && xmlStrEqual(visible->href, ARef->href)) {
      ARef = visible;
      return;
    }
    // Example: a node uses p for u1 but its new ancestors bind p to u2. p is declared again as u1
    // on the node itself, and its descendants, visited later, find that declaration and share it.
    ARef = Declarer(AElement, S8(ARef->prefix), ARef->href, APourAttribut);
  };
  // Second pass, over every element of the subtree and its attributes, without recursion: down to
  // the first child, else on to the next sibling, else up. Only elements are entered, because the
  // children of an entity reference belong to the entity.
  for (xmlNodePtr n = ARacine; n;) {
    if (n->type == XML_ELEMENT_NODE) {
      assurer(n, n->ns, false);
      for (xmlAttrPtr a = n->properties; a; a = a->next) assurer(n, a->ns, true);
    }
    if (n->children && n->type == XML_ELEMENT_NODE) { n = n->children; continue; }
    while (n && n != ARacine && !n->next) n = n->parent;
    if (!n || n == ARacine) break;
    n = n->next;
  }
}

void Detacher(TDonneesDocumentXml& D, xmlNodePtr N) {
  // The document is freed on its own by the destructor and must not enter Detaches, or it would be
  // freed twice.
  if (N->type == XML_DOCUMENT_NODE) return;
  xmlUnlinkNode(N);
  // From here on the node belongs to the set, and existing handles to it stay usable. Detaching a
  // node again changes nothing.
  D.Detaches.insert(N);
}

// Links AFils (of D's document, out of the tree) under AParent before AAvant
// (nil: at the end).  Text nodes are linked as they are: libxml2's own
// insertion would merge them into a neighbour and free them.
void Lier(TDonneesDocumentXml& D, xmlNodePtr AParent, xmlNodePtr AFils, xmlNodePtr AAvant) {
  // Once linked, the node is freed with the tree. Left in the set, it would be freed a second
  // time.
  D.Detaches.erase(AFils);
  AFils->parent = AParent;
  if (AAvant) {
    AFils->next = AAvant;
    AFils->prev = AAvant->prev;
    if (AAvant->prev) AAvant->prev->next = AFils;
    else AParent->children = AFils;
    AAvant->prev = AFils;
  } else {
    AFils->next = nullptr;
    AFils->prev = AParent->last;
    if (AParent->last) AParent->last->next = AFils;
    else AParent->children = AFils;
    AParent->last = AFils;
  }
  // Among the kinds that can be inserted, only elements carry namespaces and attributes.
  if (AFils->type == XML_ELEMENT_NODE) ReconcilierNamespaces(D, AFils);
}

xmlNodePtr Copier(TDonneesDocumentXml& D, xmlNodePtr ASource, bool AProfond) {
  // 1 copies the whole subtree; 2 copies an element with its attributes and declarations but
  // without its children. The copy is made for D's document and registered at once, so it has an
  // owner even if a later step refuses it.
  xmlNodePtr copie = xmlDocCopyNode(ASource, D.Doc, AProfond ? 1 : 2);
  if (!copie) throw std::bad_alloc();
  D.Detaches.insert(copie);
  return copie;
}

// Gives a new node an owner before anything else can fail. A null pointer here means that libxml2
// could not allocate it.
xmlNodePtr NouveauDetache(TDonneesDocumentXml& D, xmlNodePtr ANoeud) {
  if (!ANoeud) throw std::bad_alloc();
  D.Detaches.insert(ANoeud);
  return ANoeud;
}

void AffecterValeurAttribut(xmlAttrPtr AAttribut, const std::string& AValeur) {
  if (AAttribut->parent) {
    // libxml2 finds the attribute again by name and namespace and replaces its text. The attribute
    // node itself stays, so handles to it remain valid.
    xmlSetNsProp(AAttribut->parent, AAttribut->ns, AAttribut->name, X(AValeur));
    return;
  }
  // A detached attribute has no element to go through, so its text node is replaced by hand. Both
  // children and last must point at the new one.
  xmlFreeNodeList(AAttribut->children);
  xmlNodePtr texte = xmlNewDocText(AAttribut->doc, X(AValeur));
  texte->parent = reinterpret_cast<xmlNodePtr>(AAttribut);
  AAttribut->children = AAttribut->last = texte;
}

String ErreurXPath(const xmlError* AErreur) {
  return AErreur && AErreur->message ? Trim(S(reinterpret_cast<const xmlChar*>(AErreur->message))) : String();
}

struct TMemoireErreur {
  String Premier;
  int32_t Code = 0;
};

void MemoriserErreur(void* AMemoire, xmlErrorPtr AErreur) {
  auto m = static_cast<TMemoireErreur*>(AMemoire);
  // Keeps the first message of error level or above. Warnings and later errors are passed over.
  // With a known line, the text becomes for example "message (ligne 12)".
  if (m->Premier.empty() && AErreur && AErreur->message && AErreur->level >= XML_ERR_ERROR) {
    m->Premier = Trim(S(reinterpret_cast<const xmlChar*>(AErreur->message)));
    m->Code = AErreur->code;
    if (AErreur->line > 0) m->Premier = Format(u"%s (ligne %d)", {m->Premier, AErreur->line});
  }
}

} // namespace

// ---------------------------------------------------------------------------
// TContexteXPath

void TContexteXPath::DeclarerNamespace(StringView APrefixe, StringView AUri) {
  std::string prefixe = U8(APrefixe);
  for (auto& p : FNamespaces)
    if (p.first == prefixe) {
      p.second = U8(AUri);
      return;
    }
  FNamespaces.emplace_back(prefixe, U8(AUri));
}

void TContexteXPath::DeclarerNamespaces(StringView ADeclarations) {
  auto invalide = [&] { return EDomXml(Res(RS_DeclarationsNamespacesInvalides_S), {ADeclarations}); };
  size_t i = 0, n = ADeclarations.size();
  auto blancs = [&] {
    while (i < n && (ADeclarations[i] == u' ' || ADeclarations[i] == u'\t' || ADeclarations[i] == u'\r' ||
                     ADeclarations[i] == u'\n'))
      ++i;
  };
  // The declarations are gathered first and applied after the loop, so an invalid text leaves the
  // known prefixes as they were.
  std::vector<std::pair<String, String>> lues;
  // One turn per declaration. From xmlns:a='u1' xmlns:b="u2" it gathers (a, u1) and (b, u2). An
  // empty or blank text declares nothing and is accepted.
  for (blancs(); i < n; blancs()) {
    size_t debut = i;
    while (i < n && ADeclarations[i] != u'=' && ADeclarations[i] > u' ') ++i;
    String nom(ADeclarations.substr(debut, i - debut));
    blancs();
    if (i >= n || ADeclarations[i] != u'=') throw invalide();
    ++i;
    blancs();
    if (i >= n || (ADeclarations[i] != u'\'' && ADeclarations[i] != u'"')) throw invalide();
    char16_t quote = ADeclarations[i++];
    size_t fin = ADeclarations.find(quote, i);
    // The closing quote must be the same character as the opening one, so the other kind may
    // appear inside the URI.
    if (fin == StringView::npos) throw invalide();
    String uri(ADeclarations.substr(i, fin - i));
    i = fin + 1;
    // The name must be "xmlns:" (6 characters) followed by a prefix. A plain xmlns is refused: in
    // XPath 1.0 a name without a prefix is in no namespace, so a default would have no effect.
    if (nom.rfind(u"xmlns:", 0) != 0 || nom.size() == 6) throw invalide();
    lues.emplace_back(nom.substr(6), uri);
  }
  for (auto& l : lues) DeclarerNamespace(l.first, l.second);
}

TListeNoeudsXml TContexteXPath::Selectionner(const TNoeudXml& AContexte, StringView AExpression) const {
  TListeNoeudsXml r;
  if (!AContexte) throw EDomXml(Res(RS_NoeudNul));
  const auto& donnees = A::D(AContexte);
  InitialiserLibxml();
  xmlXPathContextPtr ctxt = xmlXPathNewContext(donnees->Doc);
  if (!ctxt) throw std::bad_alloc();
  ctxt->node = A::N(AContexte);
  // Without a handler of its own the context would report errors through libxml2's general one;
  // the detail is read from lastError instead.
  ctxt->error = ErreurMuette;
  // The prefixes of an expression are looked up among these, not among the declarations of the
  // document.
  for (const auto& p : FNamespaces) xmlXPathRegisterNs(ctxt, X(p.first), X(p.second));
  std::string expression = U8(AExpression);
  xmlXPathObjectPtr resultat = xmlXPathEvalExpression(X(expression), ctxt);
  if (!resultat) {
    // The error belongs to the context, so its text is copied before the context is freed.
    String detail = ErreurXPath(&ctxt->lastError);
    xmlXPathFreeContext(ctxt);
    throw EDomXml(Res(RS_XPathInvalide_S), {detail.empty() ? String(AExpression) : String(AExpression) + u" : " + detail});
  }
  // A valid expression may still give a number, a string or a boolean, such as count(//a). That is
  // an error here, while an empty node set gives an empty list.
  if (resultat->type != XPATH_NODESET) {
    xmlXPathFreeObject(resultat);
    xmlXPathFreeContext(ctxt);
    throw EDomXml(Res(RS_XPathSansNoeuds_S), {AExpression});
  }
  if (xmlNodeSetPtr ensemble = resultat->nodesetval) {
    r.reserve(ensemble->nodeNr);
    for (int i = 0; i < ensemble->nodeNr; ++i) {
      xmlNodePtr n = ensemble->nodeTab[i];
      // Namespace nodes are copies owned by the result: they cannot be kept.
      if (n->type == XML_NAMESPACE_DECL) continue;
      r.push_back(A::Noeud(donnees, n));
    }
  }
  xmlXPathFreeObject(resultat);
  xmlXPathFreeContext(ctxt);
  return r;
}

TNoeudXml TContexteXPath::SelectionnerPremier(const TNoeudXml& AContexte, StringView AExpression) const {
  // The whole expression is evaluated and the first node kept. No match gives an empty handle,
  // while an invalid expression raises.
  TListeNoeudsXml l = Selectionner(AContexte, AExpression);
  return l.empty() ? TNoeudXml() : l.front();
}

// ---------------------------------------------------------------------------
// TNoeudXml

void TNoeudXml::VerifierNonNul() const {
  if (!FNoeud) throw EDomXml(Res(RS_NoeudNul));
}

TypeNoeudXml TNoeudXml::Genre() const {
  VerifierNonNul();
  return GenreDe(A::N(*this));
}

String TNoeudXml::Nom() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return U(NomQualifie8(n));
    case XML_TEXT_NODE: return u"#text";
    case XML_CDATA_SECTION_NODE: return u"#cdata-section";
    case XML_COMMENT_NODE: return u"#comment";
    case XML_DOCUMENT_NODE: return u"#document";
    default: return S(n->name);
  }
}

String TNoeudXml::NomLocal() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  // "p:x" gives "x" when p is bound. With an unbound prefix the stored name is "p:x" and comes
  // back whole.
  if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) return S(n->name);
  return Nom();
}

String TNoeudXml::Prefixe() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns) return S(n->ns->prefix);
  return String();
}

String TNoeudXml::NamespaceURI() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns) return S(n->ns->href);
  return String();
}

String TNoeudXml::Valeur() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  // An empty result does not tell a kind without value from an empty value; Genre does.
  if (!AValeur(n)) return String();
  return SLiberer(xmlNodeGetContent(n));
}

void TNoeudXml::SetValeur(StringView AValeur) {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  // The parameter AValeur hides the helper of the same name, hence the full qualification.
  if (!::Quorlin::AValeur(n)) throw EDomXmlTypeNoeud(Res(RS_NoeudSansValeur_S), {NomGenre(GenreDe(n))});
  std::string v = U8(AValeur);
  if (n->type == XML_ATTRIBUTE_NODE) AffecterValeurAttribut(reinterpret_cast<xmlAttrPtr>(n), v);
  else xmlNodeSetContent(n, X(v));  // stored as it stands for these kinds
}

String TNoeudXml::Texte() const {
  VerifierNonNul();
  // For an element this joins the text of all its descendants: "<a>x<b>y</b></a>" gives "xy".
  return SLiberer(xmlNodeGetContent(A::N(*this)));
}

TDocumentXml TNoeudXml::Document() const {
  // An empty handle gives an empty document here, where the other accessors raise.
  if (!FNoeud) return TDocumentXml();
  return A::Document(FDocument);
}

TNoeudXml TNoeudXml::Parent() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  // In the DOM an attribute is not a child of its element, so it has no parent. Proprietaire
  // returns the element.
  if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE) return TNoeudXml();
  return A::Noeud(FDocument, n->parent);
}

TNoeudXml TNoeudXml::Proprietaire() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  return n->type == XML_ATTRIBUTE_NODE ? A::Noeud(FDocument, n->parent) : TNoeudXml();
}

TNoeudXml TNoeudXml::PremierFils() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  return AFilsVisibles(n) ? A::Noeud(FDocument, n->children) : TNoeudXml();
}

TNoeudXml TNoeudXml::DernierFils() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  return AFilsVisibles(n) ? A::Noeud(FDocument, n->last) : TNoeudXml();
}

TNoeudXml TNoeudXml::Suivant() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  // libxml2 chains attributes through next as well. That chain is hidden here and walked by
  // Attributs.
  if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE) return TNoeudXml();
  return A::Noeud(FDocument, n->next);
}

TNoeudXml TNoeudXml::Precedent() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE) return TNoeudXml();
  return A::Noeud(FDocument, n->prev);
}

TListeNoeudsXml TNoeudXml::Fils() const {
  TListeNoeudsXml r;
  for (TNoeudXml f = PremierFils(); f; f = f.Suivant()) r.push_back(f);
  return r;
}

TListeNoeudsXml TNoeudXml::Attributs() const {
  VerifierNonNul();
  TListeNoeudsXml r;
  xmlNodePtr n = A::N(*this);
  if (n->type != XML_ELEMENT_NODE) return r;
  for (xmlAttrPtr a = n->properties; a; a = a->next) r.push_back(A::Noeud(FDocument, reinterpret_cast<xmlNodePtr>(a)));
  return r;
}

TNoeudXml TNoeudXml::NoeudAttribut(StringView ANom) const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if (n->type != XML_ELEMENT_NODE) return TNoeudXml();
  return A::Noeud(FDocument, reinterpret_cast<xmlNodePtr>(TrouverAttribut(n, U8(ANom))));
}

String TNoeudXml::Attribut(StringView ANom) const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if (n->type != XML_ELEMENT_NODE) return String();
  std::string nom = U8(ANom), prefixe;
  // Namespace declarations are not attributes for libxml2, so they are read from the element's own
  // list. A declaration inherited from an ancestor gives an empty string.
  if (EstDeclarationNamespace(nom, prefixe)) {
    xmlNsPtr ns = DeclarationLocale(n, prefixe);
    return ns ? S(ns->href) : String();
  }
  xmlAttrPtr a = TrouverAttribut(n, nom);
  // A missing attribute and an empty one both give an empty string. NoeudAttribut tells them
  // apart.
  return a ? SLiberer(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a))) : String();
}

String TNoeudXml::AttributNS(StringView ANamespace, StringView ANomLocal) const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if (n->type != XML_ELEMENT_NODE) return String();
  std::string uri = U8(ANamespace), local = U8(ANomLocal);
  for (xmlAttrPtr a = n->properties; a; a = a->next) {
    if (S8(a->name) != local) continue;
    // An empty namespace matches only an attribute that has none.
    if (uri.empty() ? a->ns == nullptr : (a->ns && S8(a->ns->href) == uri))
      return SLiberer(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
  }
  return String();
}

void TNoeudXml::AffecterAttribut(StringView ANom, StringView AValeur) {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if (n->type != XML_ELEMENT_NODE) throw EDomXmlTypeNoeud(Res(RS_NoeudSansAttributs_S), {NomGenre(GenreDe(n))});
  std::string nom = U8(ANom), valeur = U8(AValeur), prefixe;
  if (EstDeclarationNamespace(nom, prefixe)) {
    if (!prefixe.empty()) VerifierNom(prefixe);
    if (xmlNsPtr ns = DeclarationLocale(n, prefixe)) {
      // The URI is replaced inside the existing declaration, so each node bound to it takes the
      // new URI along. A declaration added in the other branch leaves the binding of existing
      // nodes unchanged.
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = xmlStrdup(X(valeur));
    } else {
      xmlNewNs(n, X(valeur), prefixe.empty() ? nullptr : X(prefixe));
    }
    return;
  }
  if (xmlAttrPtr a = TrouverAttribut(n, nom)) {
    AffecterValeurAttribut(a, valeur);
    return;
  }
  // Checked only when the attribute is new, as an existing one has already been found by that very
  // name.
  VerifierNom(nom);
  // xmlSetProp binds a prefix that is declared in scope and otherwise keeps the whole name, prefix
  // included.
  xmlSetProp(n, X(nom), X(valeur));
}

void TNoeudXml::AffecterAttributNS(StringView ANamespace, StringView ANomQualifie, StringView AValeur) {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if (n->type != XML_ELEMENT_NODE) throw EDomXmlTypeNoeud(Res(RS_NoeudSansAttributs_S), {NomGenre(GenreDe(n))});
  std::string uri = U8(ANamespace), nom = U8(ANomQualifie), valeur = U8(AValeur), prefixe, local;
  VerifierNom(nom);
  SeparerNomQualifie(nom, prefixe, local);
  // Without a namespace the prefix is dropped: the attribute is looked up and created under its
  // local name alone.
  if (uri.empty()) {
    for (xmlAttrPtr a = n->properties; a; a = a->next)
      if (!a->ns && S8(a->name) == local) {
        AffecterValeurAttribut(a, valeur);
        return;
      }
    xmlNewNsProp(n, nullptr, X(local), X(valeur));
    return;
  }
  // The match is on URI and local name, so an existing attribute keeps its own prefix even if
  // ANomQualifie gives another.
  for (xmlAttrPtr a = n->properties; a; a = a->next)
    if (a->ns && S8(a->name) == local && S8(a->ns->href) == uri) {
      AffecterValeurAttribut(a, valeur);
      return;
    }
  xmlNsPtr ns = nullptr;
  if (!prefixe.empty()) {
    xmlNsPtr visible = xmlSearchNs(FDocument->Doc, n, X(prefixe));
    // The requested prefix serves only if it is bound to this very URI where the element stands.
    // Otherwise Declarer adds a declaration on the element, under another prefix if need be.
    if (visible && S8(visible->href) == uri) ns = visible;
  }
  if (!ns) ns = Declarer(n, prefixe, X(uri), true);
  xmlNewNsProp(n, ns, X(local), X(valeur));
}

void TNoeudXml::SupprimerAttribut(StringView ANom) {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if (n->type != XML_ELEMENT_NODE) throw EDomXmlTypeNoeud(Res(RS_NoeudSansAttributs_S), {NomGenre(GenreDe(n))});
  // The attribute moves to the detached nodes, so handles to it stay valid. An unknown name does
  // nothing. The qualification reaches the helper, which the member of the same name hides.
  if (xmlAttrPtr a = TrouverAttribut(n, U8(ANom))) Quorlin::Detacher(*FDocument, reinterpret_cast<xmlNodePtr>(a));
}

// An empty reference means the end of the list.
TNoeudXml TNoeudXml::AjouterFils(const TNoeudXml& AFils) { return InsererAvant(AFils, TNoeudXml()); }

// Every refusal comes before the tree is touched, so a failed insertion leaves the target as it
// was. The caller must go on with the returned handle, since a node from another document is
// inserted as a copy.
TNoeudXml TNoeudXml::InsererAvant(const TNoeudXml& AFils, const TNoeudXml& AReference) {
  VerifierNonNul();
  AFils.VerifierNonNul();
  xmlNodePtr parent = A::N(*this);
  xmlNodePtr fils = A::N(AFils);
  xmlNodePtr avant = AReference ? A::N(AReference) : nullptr;
  if (avant && avant->parent != parent) throw EDomXml(Res(RS_PasUnFils));
  if (!AFilsVisibles(parent)) throw EDomXml(Res(RS_InsertionImpossible));
  switch (fils->type) {
    case XML_ELEMENT_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
      // Text may not stand beside the root element.
      if (parent->type == XML_DOCUMENT_NODE) throw EDomXml(Res(RS_InsertionImpossible));
      break;
    default: throw EDomXml(Res(RS_InsertionImpossible));
  }
  if (AFils.FDocument != FDocument) {
    // A node cannot move between documents, as its memory belongs to the first one. The source
    // stays where it is.
    fils = Copier(*FDocument, fils, true);
  } else {
    // Climbing from the parent finds out whether the child is the parent itself or one of its
    // ancestors. Linking it then would make a cycle.
    for (xmlNodePtr a = parent; a; a = a->parent)
      if (a == fils) throw EDomXml(Res(RS_InsertionImpossible));
    // Inserting a node before itself: the node is about to be unlinked, so its next sibling takes
    // over as the reference and the position stays the same.
    if (avant == fils) avant = fils->next;
  }
  if (parent->type == XML_DOCUMENT_NODE && fils->type == XML_ELEMENT_NODE) {
    xmlNodePtr racine = xmlDocGetRootElement(FDocument->Doc);
    // A document has one root element. The root itself may be moved, for example past a comment.
    if (racine && racine != fils) throw EDomXml(Res(RS_InsertionImpossible));
  }
  // Unlinks the node from its old place, which Lier expects. For a node already detached it
  // changes nothing.
  Quorlin::Detacher(*FDocument, fils);
  Lier(*FDocument, parent, fils, avant);
  return A::Noeud(FDocument, fils);
}

TNoeudXml TNoeudXml::RetirerFils(const TNoeudXml& AFils) {
  VerifierNonNul();
  AFils.VerifierNonNul();
  xmlNodePtr fils = A::N(AFils);
  // The parent pointer of an attribute is its element, so attributes are refused explicitly.
  if (fils->type == XML_ATTRIBUTE_NODE || fils->parent != A::N(*this)) throw EDomXml(Res(RS_PasUnFils));
  Quorlin::Detacher(*FDocument, fils);
  return AFils;
}

// Frees the child at once, whereas RetirerFils keeps it until the document goes. No handle into
// the subtree may be used after this call.
void SupprimerFilsXml(const TNoeudXml& AParent, const TNoeudXml& AFils) {
  xmlNodePtr parent = A::N(AParent), fils = A::N(AFils);
  if (!parent || !fils) throw EDomXml(Res(RS_NoeudNul));
  if (fils->type == XML_ATTRIBUTE_NODE || fils->parent != parent) throw EDomXml(Res(RS_PasUnFils));
  TDonneesDocumentXml& D = *A::D(AParent);
  // The subtree's declarations go with the document, not with the subtree.
  for (xmlNodePtr n = fils; n;) {
    if (n->type == XML_ELEMENT_NODE)
      for (xmlNsPtr ns = n->nsDef; ns;) {
        xmlNsPtr suivant = ns->next;
        ns->next = nullptr;
        // Nodes detached earlier may still point at these declarations, so they live until the
        // document is destroyed.
        D.NamespacesRetires.push_back(ns);
        ns = suivant;
      }
    // Without this, xmlFreeNode would free the declarations that now belong to NamespacesRetires.
    if (n->type == XML_ELEMENT_NODE) n->nsDef = nullptr;
    if (n->children && n->type == XML_ELEMENT_NODE) { n = n->children; continue; }
    while (n && n != fils && !n->next) n = n->parent;
    if (!n || n == fils) break;
    n = n->next;
  }
  xmlUnlinkNode(fils);
  xmlFreeNode(fils);
}

// Appends one element straight to a text, without a tree. ANom is written as it stands, so the
// caller must pass a valid name.
void AjouterElementTexteXml(std::string& ASortie, std::string_view ANom, StringView AValeur) {
  ASortie += '<';
  ASortie += ANom;
  if (AValeur.empty()) {
    ASortie += "/>";
    return;
  }
  ASortie += '>';
  // A text node holds a C string: what follows a U+0000 never reaches it.
  const size_t nul = AValeur.find(u'\0');
  // A value of "ab", U+0000, "c" is cut to "ab" here.
  const std::string texte = ChaineVersUtf8(nul == StringView::npos ? AValeur : AValeur.substr(0, nul));
  ASortie += EchapperXml(texte, oexRetourChariot);
  ASortie += "</";
  ASortie += ANom;
  ASortie += '>';
}

void TNoeudXml::Detacher() {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  // A node without a parent is already detached, and a document has nothing to be detached from.
  if (n->type == XML_DOCUMENT_NODE || !n->parent) return;
  Quorlin::Detacher(*FDocument, n);
}

TNoeudXml TNoeudXml::Cloner(bool AProfond) const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  if (n->type == XML_DOCUMENT_NODE) {
    // A deep clone copies the whole tree into a new document with its own data; a shallow one has
    // no content. The XPath prefixes are carried over so that the same queries work on the clone.
    xmlDocPtr copie = xmlCopyDoc(FDocument->Doc, AProfond ? 1 : 0);
    if (!copie) throw std::bad_alloc();
    auto d = std::make_shared<TDonneesDocumentXml>(copie);
    d->XPath = FDocument->XPath;
    return A::Document(d);
  }
  // The clone is a detached node of the same document, until it is inserted somewhere.
  return A::Noeud(FDocument, Copier(*FDocument, n, AProfond));
}

TListeNoeudsXml TNoeudXml::SelectionnerNoeuds(StringView AXPath) const {
  VerifierNonNul();
  // The prefixes are those of the document, shared by all its handles.
  return FDocument->XPath.Selectionner(*this, AXPath);
}

TNoeudXml TNoeudXml::SelectionnerNoeud(StringView AXPath) const {
  VerifierNonNul();
  return FDocument->XPath.SelectionnerPremier(*this, AXPath);
}

String TNoeudXml::EnTexte() const {
  VerifierNonNul();
  xmlNodePtr n = A::N(*this);
  // Null asks for the whole document, for which Serialiser also decides about the XML declaration.
  if (n->type == XML_DOCUMENT_NODE) return U(Serialiser(FDocument->Doc, nullptr));
  return U(Serialiser(FDocument->Doc, n));
}

// ---------------------------------------------------------------------------
// TSchemasXml

void TSchemasXml::Ajouter(StringView ANamespace, const TDocumentXml& ASchema) {
  if (!ASchema) throw EDomXml(Res(RS_NoeudNul));
  // Copies of a collection share this data. One copied while still empty has none to share, so it
  // does not see what is added here for the first time.
  if (!FDonnees) FDonnees = std::make_shared<TDonneesSchemasXml>();
  // The copy is made before anything changes, so a failed allocation leaves the collection and its
  // compiled schema intact.
  xmlDocPtr copie = xmlCopyDoc(A::D(ASchema)->Doc, 1);
  if (!copie) throw std::bad_alloc();
  std::string ns = U8(ANamespace);
  // The compiled schema no longer matches the documents. The next Valider compiles again.
  FDonnees->OublierCompilation();
  for (auto& d : FDonnees->Documents)
    if (d.first == ns) {
      // A second schema for the same namespace replaces the first, so each namespace appears once.
      xmlFreeDoc(d.second);
      d.second = copie;
      return;
    }
  FDonnees->Documents.emplace_back(ns, copie);
}

int32_t TSchemasXml::Nombre() const { return FDonnees ? static_cast<int32_t>(FDonnees->Documents.size()) : 0; }

std::vector<String> TSchemasXml::Namespaces() const {
  std::vector<String> r;
  if (FDonnees)
    for (auto& d : FDonnees->Documents) r.push_back(U(d.first));
  return r;
}

// ---------------------------------------------------------------------------
// TDocumentXml

TDocumentXml::TDocumentXml(std::shared_ptr<TDonneesDocumentXml> ADonnees)
    : TNoeudXml(ADonnees, ADonnees ? ADonnees->Doc : nullptr) {}

TDocumentXml TDocumentXml::Nouveau() {
  InitialiserLibxml();
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  if (!doc) throw std::bad_alloc();
  // Marks the document as having no XML declaration, until DefinirDeclaration is called.
  doc->standalone = -1;
  return TDocumentXml(std::make_shared<TDonneesDocumentXml>(doc));
}

TDocumentXml TDocumentXml::DepuisTexte(StringView ATexte, TypeDtdXml ADtd) {
  std::string texte = U8(ATexte);
  // The encoding named in the text's declaration does not describe the buffer built here, so the
  // parser is told to ignore it.
  return TDocumentXml(Lire(texte.data(), texte.size(), true, ADtd));
}

TDocumentXml TDocumentXml::DepuisOctets(const uint8_t* AOctets, size_t ATaille, TypeDtdXml ADtd) {
  // Here the bytes are the original input, so the parser detects or reads their encoding.
  return TDocumentXml(Lire(reinterpret_cast<const char*>(AOctets), ATaille, false, ADtd));
}

TDocumentXml TDocumentXml::DepuisOctetsIntegral(const uint8_t* AOctets, size_t ATaille) {
  // Differs from DepuisOctets in two ways: blank text nodes are kept, and a DOCTYPE is refused
  // without a choice.
  return TDocumentXml(Lire(reinterpret_cast<const char*>(AOctets), ATaille, false, TypeDtdXml::dtdRefusee, true));
}

bool TAttributsXml::Valeur(std::string_view AUri, std::string_view ANomLocal, std::string& AValeur) const {
  for (int i = 0; i < FNombre; ++i) {
    // libxml2 passes five pointers per attribute: local name, prefix, URI, start of the value and
    // end of the value. The value is not zero-terminated, so its length is a[4] - a[3].
    const xmlChar* const* a = FAttributs + 5 * i;
    const char* nom = reinterpret_cast<const char*>(a[0]);
    const char* prefixe = reinterpret_cast<const char*>(a[1]);
    const char* uri = reinterpret_cast<const char*>(a[2]);
    // With an empty AUri, only attributes without a namespace match.
    if (uri ? AUri != uri : !AUri.empty()) continue;
    // An attribute whose prefix is bound to nothing keeps it in its name.
    if (!uri && prefixe ? ANomLocal != std::string(prefixe) + ":" + nom : ANomLocal != nom) continue;
    const int longueur = static_cast<int>(a[4] - a[3]);
    const std::string_view brut(reinterpret_cast<const char*>(a[3]), static_cast<size_t>(longueur));
    // Without an ampersand nothing is left to replace and the bytes are the value.
    if (brut.find('&') == std::string_view::npos) {
      AValeur.assign(brut);
      return true;
    }
    // The parser leaves some references in the value for the tree's builder
    // to replace: replaced here as it would.
    xmlChar* decode = xmlStringLenDecodeEntities(static_cast<xmlParserCtxtPtr>(FContexte), a[3], longueur,
                                                 XML_SUBSTITUTE_REF, 0, 0, 0);
    if (!decode) throw std::bad_alloc();
    AValeur = reinterpret_cast<const char*>(decode);
    xmlFree(decode);
    return true;
  }
  // AValeur is left untouched when the attribute is absent.
  return false;
}

void ParcourirXml(const uint8_t* AOctets, size_t ATaille, TypeDtdXml ADtd, TVisiteurXml& AVisiteur) {
  InitialiserLibxml();
  VerifierTailleLecture(ATaille);
  TEtatParcours etat;
  etat.Dtd = ADtd;
  etat.Visiteur = &AVisiteur;
  TReserveContextesXml& reserve = TReserveContextesXml::Instance();
  xmlParserCtxtPtr ctxt = reserve.Prendre();
  // What xmlCtxtReadMemory does to reuse a context, with the readers' own
  // settings and no tree.
  xmlCtxtReset(ctxt);
  // The bytes must stay in place until the walk ends, which the caller's frame ensures.
  xmlParserInputBufferPtr tampon = xmlParserInputBufferCreateMem(reinterpret_cast<const char*>(AOctets),
                                                                 static_cast<int>(ATaille), XML_CHAR_ENCODING_NONE);
  // The buffer holds every byte: bytes the parser reads as they are leave
  // it nothing to refill, and it stops asking at every step.  Bytes it
  // converts are converted as it asks.
  if (tampon && LuEnUtf8(AOctets, ATaille)) tampon->readcallback = nullptr;
  xmlParserInputPtr entree = tampon ? xmlNewIOInputStream(ctxt, tampon, XML_CHAR_ENCODING_NONE) : nullptr;
  // Until the input stream exists, the buffer still has to be freed by hand. The context goes back
  // as not reusable.
  if (!entree) {
    if (tampon) xmlFreeParserInputBuffer(tampon);
    reserve.Rendre(ctxt, false);
    throw std::bad_alloc();
  }
  // From here on the context owns the stream, and the stream owns the buffer.
  inputPush(ctxt, entree);
  ConfigurerLecture(ctxt, false, etat);
  xmlSAXHandlerPtr sax = ctxt->sax;
  // The handlers that would build nodes are replaced on each walk, after ConfigurerLecture, which
  // also writes to this table.
  sax->startElementNs = ParcoursDebutElement;
  sax->endElementNs = ParcoursFinElement;
  sax->characters = ParcoursCaracteres;
  // White space follows the same path as other characters, so that the rules for Blancs decide
  // about it.
  sax->ignorableWhitespace = ParcoursCaracteres;
  sax->cdataBlock = ParcoursCData;
  sax->comment = ParcoursCommentaire;
  sax->processingInstruction = ParcoursInstruction;
  // libxml2's own handler would add a reference node to a tree, and a walk builds none.
  sax->reference = nullptr;
  sax->startDocument = ParcoursDebutDocument;
  TVerdictLecture verdict;
  xmlDocPtr doc = Analyser(ctxt, etat, verdict);
  // A document may have been made for the declarations of an internal subset. The walk has no more
  // use for it.
  if (doc) xmlFreeDoc(doc);
  // The state lives on this stack frame, and a context kept in the reserve must not point at it.
  ctxt->_private = nullptr;
  // The context is given back before anything is raised, so it is not lost on failure.
  reserve.Rendre(ctxt, verdict.BienForme && !etat.Erreur);
  // The visitor's exception comes before the parser's verdict, because it is what stopped the
  // parser.
  if (etat.Erreur) std::rethrow_exception(etat.Erreur);
  if (!verdict.BienForme) LeverErreurLecture(etat, verdict);
  if (!etat.DocumentCommence) throw EDomXmlLecture(Res(RS_XmlNonValide_DDS), {0, 0, String()});
}

// Adapts a plain function to the visitor interface: it receives the depth (1 for the root), the
// namespace and the name of each element.
void ParcourirElementsXml(const uint8_t* AOctets, size_t ATaille, TypeDtdXml ADtd,
                          const std::function<void(int, std::string_view, std::string_view)>& AElement) {
  class TVisiteurElements : public TVisiteurXml {
  public:
    explicit TVisiteurElements(const std::function<void(int, std::string_view, std::string_view)>& AElement)
        : FElement(AElement) {}
    void DebutElement(int AProfondeur, std::string_view AUri, std::string_view ANom, std::string_view,
                      const TAttributsXml&) override {
      FElement(AProfondeur, AUri, ANom);
    }
    void FinElement(int) override {}

  private:
    // A reference is enough, since the visitor does not outlive the call that received the
    // function.
    const std::function<void(int, std::string_view, std::string_view)>& FElement;
  };
  TVisiteurElements visiteur(AElement);
  ParcourirXml(AOctets, ATaille, ADtd, visiteur);
}

TDocumentXml TDocumentXml::DepuisFlux(TStream& AFlux, TypeDtdXml ADtd) {
  // Reads from the current position, not from the start. A position at or past the end gives an
  // empty buffer.
  int64_t reste = AFlux.Size() - AFlux.Position();
  TBytes octets(static_cast<size_t>(reste > 0 ? reste : 0));
  if (!octets.empty()) AFlux.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  return DepuisOctets(octets, ADtd);
}

TDocumentXml TDocumentXml::DepuisFichier(const String& ANomFichier, TypeDtdXml ADtd) {
  TFileStream f(ANomFichier, fmOpenRead | fmShareDenyWrite);
  return DepuisFlux(f, ADtd);
}

TNoeudXml TDocumentXml::Racine() const {
  VerifierNonNul();
  // A document without a root element gives an empty handle.
  return A::Noeud(FDocument, xmlDocGetRootElement(FDocument->Doc));
}

TNoeudXml TDocumentXml::CreerElement(StringView ANom) const {
  VerifierNonNul();
  std::string nom = U8(ANom);
  VerifierNom(nom);
  // The name is kept whole: a prefix without namespace stays part of it.
  return A::Noeud(FDocument, NouveauDetache(*FDocument, xmlNewDocNode(FDocument->Doc, nullptr, X(nom), nullptr)));
}

TNoeudXml TDocumentXml::CreerElementNS(StringView ANamespace, StringView ANomQualifie) const {
  VerifierNonNul();
  std::string uri = U8(ANamespace), nom = U8(ANomQualifie), prefixe, local;
  VerifierNom(nom);
  // Without a namespace the whole name is kept, prefix included, as CreerElement does.
  if (uri.empty()) return CreerElement(ANomQualifie);
  SeparerNomQualifie(nom, prefixe, local);
  // The node is registered under its local name first, so it already has an owner when the
  // declaration is added to it.
  xmlNodePtr n = NouveauDetache(*FDocument, xmlNewDocNode(FDocument->Doc, nullptr, X(local), nullptr));
  // Declared on the element itself; the declaration goes away when the
  // element is inserted where its namespace is already declared.
  n->ns = xmlNewNs(n, X(uri), prefixe.empty() ? nullptr : X(prefixe));
  return A::Noeud(FDocument, n);
}

TNoeudXml TDocumentXml::CreerTexte(StringView AValeur) const {
  VerifierNonNul();
  std::string v = U8(AValeur);
  // The text is stored raw, and markup characters are escaped when the document is written. The
  // node stays detached until it is inserted.
  return A::Noeud(FDocument, NouveauDetache(*FDocument, xmlNewDocText(FDocument->Doc, X(v))));
}

TNoeudXml TDocumentXml::CreerCData(StringView AValeur) const {
  VerifierNonNul();
  std::string v = U8(AValeur);
  return A::Noeud(FDocument,
                  NouveauDetache(*FDocument, xmlNewCDataBlock(FDocument->Doc, X(v), static_cast<int>(v.size()))));
}

TNoeudXml TDocumentXml::CreerCommentaire(StringView AValeur) const {
  VerifierNonNul();
  std::string v = U8(AValeur);
  return A::Noeud(FDocument, NouveauDetache(*FDocument, xmlNewDocComment(FDocument->Doc, X(v))));
}

TNoeudXml TDocumentXml::CreerInstruction(StringView ACible, StringView AValeur) const {
  VerifierNonNul();
  std::string cible = U8(ACible), v = U8(AValeur);
  // The declaration is not an instruction: see DefinirDeclaration.
  if (xmlValidateNCName(X(cible), 0) != 0 || SameText(ACible, u"xml"))
    throw EDomXml(Res(RS_NomXmlInvalide_S), {ACible});
  return A::Noeud(FDocument, NouveauDetache(*FDocument, xmlNewDocPI(FDocument->Doc, X(cible), X(v))));
}

TNoeudXml TDocumentXml::Importer(const TNoeudXml& ANoeud, bool AProfond) const {
  VerifierNonNul();
  if (!ANoeud) throw EDomXml(Res(RS_NoeudNul));
  // A document cannot become a node of another one. Other nodes are copied, and the copy waits
  // detached in this document.
  if (A::N(ANoeud)->type == XML_DOCUMENT_NODE) throw EDomXml(Res(RS_InsertionImpossible));
  return A::Noeud(FDocument, Copier(*FDocument, A::N(ANoeud), AProfond));
}

bool TDocumentXml::ADeclaration() const {
  VerifierNonNul();
  return FDocument->Doc->standalone != -1;
}

void TDocumentXml::DefinirDeclaration(StringView AVersion, StringView AEncodage) const {
  VerifierNonNul();
  xmlDocPtr doc = FDocument->Doc;
  std::string version = U8(AVersion), encodage = U8(AEncodage);
  // The document owns both strings, so the old ones are released and the new ones allocated by
  // libxml2.
  if (doc->version) xmlFree(const_cast<xmlChar*>(doc->version));
  doc->version = xmlStrdup(X(version.empty() ? std::string("1.0") : version));
  if (doc->encoding) xmlFree(const_cast<xmlChar*>(doc->encoding));
  doc->encoding = encodage.empty() ? nullptr : xmlStrdup(X(encodage));
  // In libxml2, -2 means a declaration without a standalone attribute, and -1 no declaration at
  // all. A value of 0 or 1 already present is kept.
  if (doc->standalone == -1) doc->standalone = -2;
}

void TDocumentXml::SupprimerDeclaration() const {
  VerifierNonNul();
  FDocument->Doc->standalone = -1;
}

TContexteXPath& TDocumentXml::ContexteXPath() const {
  VerifierNonNul();
  return FDocument->XPath;
}

bool TDocumentXml::AutoriserFonctionDocument() const {
  VerifierNonNul();
  return FDocument->FonctionDocument;
}

void TDocumentXml::SetAutoriserFonctionDocument(bool AValeur) const {
  VerifierNonNul();
  FDocument->FonctionDocument = AValeur;
}

TSchemasXml TDocumentXml::Schemas() const {
  VerifierNonNul();
  return FDocument->Schemas;
}

void TDocumentXml::SetSchemas(const TSchemasXml& ASchemas) const {
  VerifierNonNul();
  FDocument->Schemas = ASchemas;
}

namespace {
// The code of the first error of the last validation on this thread.
thread_local int32_t GCodeDerniereValidation = 0;
} // namespace

String ValiderSchemasXml(const TDocumentXml& ADocument, int32_t& ACodeErreur) {
  const String erreur = ADocument.Valider();
  // Read just after Valider, on the same thread, before another validation can replace it. With no
  // schema at all the returned text is not empty, yet the code is 0.
  ACodeErreur = erreur.empty() ? 0 : GCodeDerniereValidation;
  return erreur;
}

// Returns an empty string when the document is valid and otherwise the first error. A schema that
// does not compile raises instead of returning.
String TDocumentXml::Valider() const {
  VerifierNonNul();
  // Reset first, so that an early return does not leave the code of an earlier validation.
  GCodeDerniereValidation = 0;
  TDonneesSchemasXml* schemas = FDocument->Schemas.FDonnees.get();
  if (!schemas || schemas->Documents.empty()) return Res(RS_AucunSchema);
  InitialiserLibxml();
  // The first validation compiles while the others wait here, then find Compile set and go on.
  std::unique_lock compilation(schemas->VerrouCompilation);
  if (!schemas->Compile) {
    TMemoireErreur erreur;
    xmlSchemaParserCtxtPtr pctxt = nullptr;
    std::vector<std::string> textes;
    // Declared outside the branch, like textes, because the schema parser reads both later, in
    // xmlSchemaParse.
    std::string principal;
    if (schemas->Documents.size() == 1) {
      xmlDocPtr copie = xmlCopyDoc(schemas->Documents.front().second, 1);
      if (!copie) throw std::bad_alloc();
      // The compiler works on a copy that the collection keeps, so the stored schema stays as it
      // was added.
      schemas->CopiesCompilees.push_back(copie);
      pctxt = xmlSchemaNewDocParserCtxt(copie);
    } else {
      // One schema importing every namespace of the collection; the pieces
      // are served from memory by the external loader.
      principal = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
      for (size_t i = 0; i < schemas->Documents.size(); ++i) {
        const auto& d = schemas->Documents[i];
        textes.push_back(Serialiser(d.second, nullptr));
        std::string lieu = KPrefixeSchema + std::to_string(i);
        // A schema without a target namespace cannot be imported by name. It is included instead,
        // which fits because the outer schema has none either. For two schemas, the locations end
        // in 0 and 1.
        if (d.first.empty()) {
          principal += "<xs:include schemaLocation=\"" + lieu + "\"/>";
        } else {
          // The namespace goes inside an attribute value, so its special characters are escaped.
          xmlChar* ns = xmlEncodeSpecialChars(nullptr, X(d.first));
          principal += "<xs:import namespace=\"" + S8(ns) + "\" schemaLocation=\"" + lieu + "\"/>";
          xmlFree(ns);
        }
      }
      principal += "</xs:schema>";
      pctxt = xmlSchemaNewMemParserCtxt(principal.data(), static_cast<int>(principal.size()));
    }
    if (!pctxt) throw std::bad_alloc();
    xmlSchemaSetParserStructuredErrors(pctxt, MemoriserErreur, &erreur);
    // Opens the external loader to these texts for the length of the compilation. The pointer is
    // per thread, so other threads are not affected.
    GSchemasEnCours = &textes;
    schemas->Compile = xmlSchemaParse(pctxt);
    GSchemasEnCours = nullptr;
    xmlSchemaFreeParserCtxt(pctxt);
    if (!schemas->Compile) {
      // Frees the copy made for this attempt. Compile stays null, so the next call tries again.
      schemas->OublierCompilation();
      throw EDomXml(Res(RS_SchemaInvalide_S), {erreur.Premier});
    }
  }
  // Once compiled, the schema is only read.
  xmlSchemaPtr compile = schemas->Compile;
  // The lock covers the compilation alone, which lets several documents be validated at the same
  // time.
  compilation.unlock();
  xmlSchemaValidCtxtPtr vctxt = xmlSchemaNewValidCtxt(compile);
  if (!vctxt) throw std::bad_alloc();
  TMemoireErreur erreur;
  xmlSchemaSetValidStructuredErrors(vctxt, MemoriserErreur, &erreur);
  int rc = xmlSchemaValidateDoc(vctxt, FDocument->Doc);
  xmlSchemaFreeValidCtxt(vctxt);
  if (rc == 0) return String();
  // When no error was memorised, the return code of libxml2 stands for it, here and in the message
  // below.
  GCodeDerniereValidation = erreur.Code != 0 ? erreur.Code : rc;
  return erreur.Premier.empty() ? Format(u"Erreur de validation %d", {rc}) : erreur.Premier;
}

TBytes TDocumentXml::EnOctets() const {
  VerifierNonNul();
  std::string t = Serialiser(FDocument->Doc, nullptr);
  return TBytes(t.begin(), t.end());
}

void TDocumentXml::Enregistrer(TStream& AFlux) const {
  TBytes octets = EnOctets();
  AFlux.WriteBuffer(octets);
}

void TDocumentXml::EnregistrerFichier(const String& ANomFichier) const {
  // The bytes are produced before the file is opened, so a failure to serialise raises before the
  // target is touched.
  TBytes octets = EnOctets();
  TFileStream f(ANomFichier, fmCreate);
  f.WriteBuffer(octets);
}

} // namespace Quorlin
