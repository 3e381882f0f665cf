// A small XML DOM: documents, elements, attributes, text, child iteration,
// XPath selections, loading and saving, schema validation.
//
// Documents and nodes are handles: copying one copies the reference, and
// every node handle keeps its document alive.  A node taken out of the tree
// (removed, replaced, or created and never inserted) stays valid until the
// document goes, so a handle never dangles.
//
// Reading is safe for text from anywhere: nothing is ever fetched (no
// network, no file, no external DTD or entity), entities are never expanded,
// and a DOCTYPE is refused unless the caller allows an internal one.  Text
// nodes holding only white space are dropped on reading, except under
// xml:space="preserve".
//
// A document is used by one thread at a time.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"

#include <memory>
#include <utility>
#include <vector>

namespace Quorlin {

class TStream;

QL_RESSOURCE(DomXml, RS_XmlNonValide_DDS, u"XML non valide (ligne %0:d, colonne %1:d) : %2:s")
QL_RESSOURCE(DomXml, RS_XmlTropGrand, u"XML non valide : texte trop grand")
QL_RESSOURCE(DomXml, RS_DoctypeRefuse, u"XML refusé : les déclarations DOCTYPE ne sont pas acceptées")
QL_RESSOURCE(DomXml, RS_XPathInvalide_S, u"Expression XPath invalide : %s")
QL_RESSOURCE(DomXml, RS_XPathSansNoeuds_S, u"L'expression XPath ne désigne pas des nœuds : %s")
QL_RESSOURCE(DomXml, RS_DeclarationsNamespacesInvalides_S, u"Déclarations de namespaces invalides : %s")
QL_RESSOURCE(DomXml, RS_NoeudNul, u"Opération sur un nœud XML nul")
QL_RESSOURCE(DomXml, RS_NoeudSansAttributs_S, u"Un nœud de type %s n'a pas d'attributs")
QL_RESSOURCE(DomXml, RS_NoeudSansValeur_S, u"Un nœud de type %s n'a pas de valeur")
QL_RESSOURCE(DomXml, RS_InsertionImpossible, u"Ce nœud ne peut pas être inséré à cet endroit")
QL_RESSOURCE(DomXml, RS_PasUnFils, u"Le nœud de référence n'est pas un fils de ce nœud")
QL_RESSOURCE(DomXml, RS_NomXmlInvalide_S, u"Nom XML invalide : \"%s\"")
QL_RESSOURCE(DomXml, RS_SchemaInvalide_S, u"Schéma XML invalide : %s")
QL_RESSOURCE(DomXml, RS_AucunSchema, u"Aucun schéma pour valider le document")
QL_RESSOURCE(DomXml, RS_EnregistrementXml, u"Impossible d'écrire le document XML")

// Errors of the DOM; EDomXmlTypeNoeud for an operation that the kind of node
// does not offer (attributes of a text node…).
QL_EXCEPTION(EDomXml, Exception)
QL_EXCEPTION(EDomXmlLecture, EDomXml)
QL_EXCEPTION(EDomXmlTypeNoeud, EDomXml)

QL_ENUMERATION(TypeNoeudXml, nxElement, nxAttribut, nxTexte, nxCData, nxReferenceEntite,
               nxInstruction, nxCommentaire, nxDocument, nxTypeDocument, nxAutre)

// What a DOCTYPE in the input does: dtdRefusee fails the reading (text that
// may come from outside); dtdInterne accepts it and reads its internal
// subset, still without fetching or expanding anything.
QL_ENUMERATION(TypeDtdXml, dtdRefusee, dtdInterne)

struct TDonneesDocumentXml;
struct TDonneesSchemasXml;
class TDocumentXml;
class TNoeudXml;

using TListeNoeudsXml = std::vector<TNoeudXml>;

// Namespace prefixes known to XPath expressions, registered per context.
class TContexteXPath {
public:
  void DeclarerNamespace(StringView APrefixe, StringView AUri);
  // Declarations as in a start tag: xmlns:a='urn:a' xmlns:b="urn:b".
  // EDomXml on anything else.
  void DeclarerNamespaces(StringView ADeclarations);
  void Vider() { FNamespaces.clear(); }
  const std::vector<std::pair<std::string, std::string>>& Namespaces() const { return FNamespaces; }

  // Nodes selected from AContexte, in document order; EDomXml on an invalid
  // expression or one that does not give nodes.
  TListeNoeudsXml Selectionner(const TNoeudXml& AContexte, StringView AExpression) const;
  TNoeudXml SelectionnerPremier(const TNoeudXml& AContexte, StringView AExpression) const;

private:
  std::vector<std::pair<std::string, std::string>> FNamespaces;  // prefix, URI (UTF-8)
};

class TNoeudXml {
public:
  TNoeudXml() = default;

  explicit operator bool() const { return FNoeud != nullptr; }
  bool EstNul() const { return FNoeud == nullptr; }
  friend bool operator==(const TNoeudXml& A, const TNoeudXml& B) { return A.FNoeud == B.FNoeud; }

  TypeNoeudXml Genre() const;
  // The DOM's nodeName: qualified name, or "#text", "#cdata-section",
  // "#comment", "#document"; the target of a processing instruction.
  String Nom() const;
  String NomLocal() const;
  String Prefixe() const;
  String NamespaceURI() const;
  // The DOM's nodeValue: attributes, text, CDATA, comments and processing
  // instructions have one; other kinds give "" and refuse SetValeur.
  String Valeur() const;
  void SetValeur(StringView AValeur);
  // Text of the node and all its descendants, concatenated.
  String Texte() const;

  TDocumentXml Document() const;
  // Nil for a document, a node out of the tree, and an attribute (whose
  // element is its Proprietaire).
  TNoeudXml Parent() const;
  TNoeudXml Proprietaire() const;
  TNoeudXml PremierFils() const;
  TNoeudXml DernierFils() const;
  TNoeudXml Suivant() const;
  TNoeudXml Precedent() const;
  TListeNoeudsXml Fils() const;
  bool AFils() const { return bool(PremierFils()); }

  // Attributes: only elements have them.  On other kinds the readers answer
  // nothing and the writers raise EDomXmlTypeNoeud.  Names are qualified
  // names; "xmlns" and "xmlns:p" reach the namespace declarations.
  bool AAttributs() const { return Genre() == TypeNoeudXml::nxElement; }
  TListeNoeudsXml Attributs() const;
  TNoeudXml NoeudAttribut(StringView ANom) const;
  bool ExisteAttribut(StringView ANom) const { return bool(NoeudAttribut(ANom)); }
  String Attribut(StringView ANom) const;  // "" when absent
  String AttributNS(StringView ANamespace, StringView ANomLocal) const;
  void AffecterAttribut(StringView ANom, StringView AValeur);
  void AffecterAttributNS(StringView ANamespace, StringView ANomQualifie, StringView AValeur);
  void SupprimerAttribut(StringView ANom);

  // Tree changes, as the DOM's appendChild, insertBefore, removeChild.  A
  // node of another document is inserted as a deep copy, which is returned.
  TNoeudXml AjouterFils(const TNoeudXml& AFils);
  // AReference nil appends.
  TNoeudXml InsererAvant(const TNoeudXml& AFils, const TNoeudXml& AReference);
  TNoeudXml RetirerFils(const TNoeudXml& AFils);
  // Takes the node out of its parent (nothing when it has none).
  void Detacher();
  // A copy in the same document, out of the tree.
  TNoeudXml Cloner(bool AProfond) const;

  // XPath with the namespaces declared on the document (SelectionNamespaces).
  TListeNoeudsXml SelectionnerNoeuds(StringView AXPath) const;
  TNoeudXml SelectionnerNoeud(StringView AXPath) const;

  // The node's XML text, without declaration; a document's whole text.
  String EnTexte() const;

  // For the layer's own use.
  void* Interne() const { return FNoeud; }

protected:
  TNoeudXml(std::shared_ptr<TDonneesDocumentXml> ADocument, void* ANoeud)
      : FDocument(std::move(ADocument)), FNoeud(ANoeud) {}
  void VerifierNonNul() const;

  std::shared_ptr<TDonneesDocumentXml> FDocument;
  void* FNoeud = nullptr;

  friend struct TAccesNoeudXml;
};

// A schema collection keyed by target namespace (a shared handle).
class TSchemasXml {
public:
  TSchemasXml() = default;
  explicit operator bool() const { return FDonnees != nullptr; }
  // Keeps a copy of ASchema under ANamespace, replacing one of that namespace.
  // The schemas are compiled together when a document is first validated.
  void Ajouter(StringView ANamespace, const TDocumentXml& ASchema);
  int32_t Nombre() const;
  std::vector<String> Namespaces() const;

private:
  std::shared_ptr<TDonneesSchemasXml> FDonnees;
  friend class TDocumentXml;
};

class TDocumentXml : public TNoeudXml {
public:
  TDocumentXml() = default;

  // An empty document: no declaration, no child.
  static TDocumentXml Nouveau();
  // EDomXmlLecture with the parser's message, line and column on bad input.
  // Text is read as it stands (a declared encoding is ignored); bytes and
  // files follow their byte-order mark or declaration.
  static TDocumentXml DepuisTexte(StringView ATexte, TypeDtdXml ADtd = TypeDtdXml::dtdRefusee);
  static TDocumentXml DepuisOctets(const uint8_t* AOctets, size_t ATaille,
                                   TypeDtdXml ADtd = TypeDtdXml::dtdRefusee);
  static TDocumentXml DepuisOctets(const TBytes& AOctets, TypeDtdXml ADtd = TypeDtdXml::dtdRefusee) {
    return DepuisOctets(AOctets.data(), AOctets.size(), ADtd);
  }
  // Every text node kept, white space included, and no DOCTYPE: what an XML
  // signature covers must reach the verifier unchanged.
  static TDocumentXml DepuisOctetsIntegral(const uint8_t* AOctets, size_t ATaille);
  // The rest of the stream from its position.
  static TDocumentXml DepuisFlux(TStream& AFlux, TypeDtdXml ADtd = TypeDtdXml::dtdRefusee);
  // EFOpenError when the file cannot be opened.
  static TDocumentXml DepuisFichier(const String& ANomFichier, TypeDtdXml ADtd = TypeDtdXml::dtdRefusee);

  // The document element, nil when none.
  TNoeudXml Racine() const;

  // New nodes, out of the tree until inserted.  EDomXml on an invalid name.
  TNoeudXml CreerElement(StringView ANom) const;
  TNoeudXml CreerElementNS(StringView ANamespace, StringView ANomQualifie) const;
  TNoeudXml CreerTexte(StringView AValeur) const;
  TNoeudXml CreerCData(StringView AValeur) const;
  TNoeudXml CreerCommentaire(StringView AValeur) const;
  TNoeudXml CreerInstruction(StringView ACible, StringView AValeur) const;
  // A copy of a node of any document, out of this one's tree.
  TNoeudXml Importer(const TNoeudXml& ANoeud, bool AProfond) const;

  // The XML declaration written before the content.  A read document has
  // one when its text had one.
  bool ADeclaration() const;
  void DefinirDeclaration(StringView AVersion, StringView AEncodage) const;
  void SupprimerDeclaration() const;

  // Namespaces usable by SelectionnerNoeuds on this document's nodes.
  TContexteXPath& ContexteXPath() const;
  // Whether XSL transformations with this document as style sheet may call
  // document(); false by default.
  bool AutoriserFonctionDocument() const;
  void SetAutoriserFonctionDocument(bool AValeur) const;

  // Schemas for Valider; nil when none.
  TSchemasXml Schemas() const;
  void SetSchemas(const TSchemasXml& ASchemas) const;
  // "" when the document is valid against its schemas, otherwise the first
  // error; EDomXml when a schema does not compile.
  String Valider() const;

  // Saving: UTF-8, the declaration (when the document has one) naming
  // UTF-8, no added white space.  EnTexte (inherited) gives the same text.
  TBytes EnOctets() const;
  void Enregistrer(TStream& AFlux) const;
  void EnregistrerFichier(const String& ANomFichier) const;

private:
  explicit TDocumentXml(std::shared_ptr<TDonneesDocumentXml> ADonnees);
  friend struct TAccesNoeudXml;
};

} // namespace Quorlin
