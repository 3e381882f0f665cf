// SOAP envelopes of versions 1.1 and 1.2: the action of a request, reading a
// request's envelope down to its operation element, and writing answers and
// faults in the version of the request.
//
// Requests come from anyone: they are read by the XML layer's walk, which
// fetches nothing, refuses a DOCTYPE and builds no document.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"
#include "platform/xml/DomXml.h"
#include "platform/xml/ParcoursXml.h"

#include <string>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(EnveloppeSoap, RS_EnveloppeIllisible_S, u"Enveloppe SOAP illisible : %s")
QL_RESSOURCE(EnveloppeSoap, RS_EnveloppeIllisible, u"Enveloppe SOAP illisible.")
QL_RESSOURCE(EnveloppeSoap, RS_PasUneEnveloppe_S, u"Le document n'est pas une enveloppe SOAP : élément racine \"%s\"")
QL_RESSOURCE(EnveloppeSoap, RS_VersionInconnue_S, u"Version de SOAP inconnue : \"%s\"")
QL_RESSOURCE(EnveloppeSoap, RS_CorpsAbsent, u"L'enveloppe SOAP n'a pas de corps")
QL_RESSOURCE(EnveloppeSoap, RS_CorpsVide, u"Le corps de l'enveloppe SOAP ne contient aucune opération")
QL_RESSOURCE(EnveloppeSoap, RS_EnteteNonCompris_S, u"En-tête SOAP obligatoire non compris : \"%s\"")

QL_ENUMERATION(TypeVersionSoap, vs11, vs12)

// Who is at fault: the caller (Client in 1.1, Sender in 1.2), the server
// (Server, Receiver), or the envelope itself.
QL_ENUMERATION(TypeCodeFauteSoap, cfsClient, cfsServeur, cfsVersion, cfsEnteteNonCompris)

inline constexpr char NamespaceSoap11[] = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char NamespaceSoap12[] = "http://www.w3.org/2003/05/soap-envelope";

// A failure to be answered as a SOAP fault.  ADetail names the element of
// a declared fault (empty for none), in the services' namespace.
// One member of a fault's detail element: its name and lexical form.
struct TMembreFauteSoap {
  String Nom;
  String Valeur;
};

class EFauteSoap : public Exception {
  QL_CLASSE(EFauteSoap, Exception)
public:
  EFauteSoap() = default;
  EFauteSoap(TypeCodeFauteSoap ACode, String AMessage, String ADetail = String(),
             std::vector<TMembreFauteSoap> AMembresDetail = {})
      : Exception(std::move(AMessage)), FCode(ACode), FDetail(std::move(ADetail)),
        FMembresDetail(std::move(AMembresDetail)) {}
  TypeCodeFauteSoap Code() const { return FCode; }
  const String& Detail() const { return FDetail; }
  const std::vector<TMembreFauteSoap>& MembresDetail() const { return FMembresDetail; }
  // The XML parser's own words when it could not read the envelope (they
  // are also in the message): a server keeps them from anonymous callers.
  const String& TexteAnalyseur() const { return FTexteAnalyseur; }
  void DefinirTexteAnalyseur(String ATexte) { FTexteAnalyseur = std::move(ATexte); }
  Exception* Cloner() const override { return new EFauteSoap(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

private:
  TypeCodeFauteSoap FCode = TypeCodeFauteSoap::cfsServeur;
  String FDetail;
  std::vector<TMembreFauteSoap> FMembresDetail;
  String FTexteAnalyseur;
};

// The "action" parameter of a media type (any case), a quoted string
// unquoted; "" when absent.  Other parameters, before or after, are left
// alone.
String ActionDeTypeContenu(StringView ATypeContenu);
// A SOAPAction header's value without its surrounding blanks and quotes.
String ActionDeSoapAction(StringView AValeur);
StringView VueActionDeSoapAction(StringView AValeur);

// What reads the operation element when the envelope's reading comes to
// it: the body's first element (depth 0) and all it holds, with the texts
// its document would keep.  What it gathers is worth something only when
// the reading raises no fault.
class TLecteurOperationSoap {
public:
  virtual ~TLecteurOperationSoap() = default;
  // ANom: the local name (prefixed when the prefix is bound to nothing).
  virtual void DebutElement(int AProfondeur, std::string_view ANom, const TAttributsXml& AAttributs) = 0;
  virtual void FinElement(int AProfondeur) = 0;
  virtual void Texte(std::string_view ATexte) = 0;
};

// A request's envelope, read.
struct TRequeteSoap {
  TypeVersionSoap Version = TypeVersionSoap::vs12;
  // The local name of the body's first element: the wrapper of the call.
  String Operation;
  // The body's place among the root's child elements (from 0).
  size_t RangCorps = 0;
};

// EFauteSoap (client's fault, or a version mismatch) when the bytes are not
// an envelope with an operation, or carry a header that must be understood.
// ALecteur (may be nil) is told of the operation element as it is read.
TRequeteSoap LireRequeteSoap(const uint8_t* AOctets, size_t ATaille, TLecteurOperationSoap* ALecteur = nullptr);

// An answer's envelope, read into its document for a client, which takes
// its fault or its result from the tree: the same checks as a request's.
struct TReponseSoapLue {
  TypeVersionSoap Version = TypeVersionSoap::vs12;
  TDocumentXml Document;
  // The first element of the body: the answer's wrapper, or a fault.
  TNoeudXml Operation;
};
TReponseSoapLue LireReponseSoap(const uint8_t* AOctets, size_t ATaille);
// The version an envelope's bytes declare, for answering a request that
// could not be read; SOAP 1.2 when they say nothing readable.
TypeVersionSoap VersionSoapProbable(const uint8_t* AOctets, size_t ATaille);

inline constexpr char NamespaceXsi[] = "http://www.w3.org/2001/XMLSchema-instance";
// Whether an element carries xsi:nil="true".
bool EstNilSoap(const TNoeudXml& AElement);
bool EstNilSoap(const TAttributsXml& AAttributs);

// Writes XML text into a byte string: escaping, and nothing else.
class TEcrivainXmlSoap {
public:
  explicit TEcrivainXmlSoap(std::string& ASortie) : FSortie(ASortie) {}
  TEcrivainXmlSoap& Brut(std::string_view ATexte) {
    FSortie += ATexte;
    return *this;
  }
  // Text or attribute value: &, <, >, " and control characters escaped.
  TEcrivainXmlSoap& Texte(StringView ATexte);
  TEcrivainXmlSoap& Texte8(std::string_view ATexte);
  // A name in UTF-8, as it is.
  TEcrivainXmlSoap& Nom(StringView ANom);

private:
  std::string& FSortie;
};

// The envelope's start up to the opening of the body, and its end.
void DebutEnveloppeSoap(TypeVersionSoap AVersion, std::string& ASortie);
void FinEnveloppeSoap(TypeVersionSoap AVersion, std::string& ASortie);
// A whole fault envelope.  ANamespace qualifies the detail element.
std::string FauteSoap(TypeVersionSoap AVersion, const EFauteSoap& AFaute, StringView ANamespace);
// The content type of an envelope of that version, without charset.
const char16_t* TypeContenuSoap(TypeVersionSoap AVersion);

} // namespace Quorlin
