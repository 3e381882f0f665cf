// Everyday operations on XML documents: creating, loading, saving and
// printing them, typed values read from nodes, attributes and XPath
// selections with defaults, and the usual ways of adding and changing nodes.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/xml/DomXml.h"

#include <cstdint>

namespace Quorlin {

using TDateTime = double;

QL_RESSOURCE(XMLUtils, RS_ErreurChargement_S, u"Erreur de chargement de %s")
QL_RESSOURCE(XMLUtils, RS_XmlNonValide_S, u"xml non valide %s")
QL_RESSOURCE(XMLUtils, RS_BaliseNonFermee, u"Balise non fermée")
QL_RESSOURCE(XMLUtils, RS_CommentaireNonFerme, u"Commentaire non fermé")
QL_RESSOURCE(XMLUtils, RS_TropDeBalisesFermantes, u"Trop de balises fermantes")
QL_RESSOURCE(XMLUtils, RS_BooleenXsdIncorrect_S, u"%s n'est pas une valeur correcte pour un type xsd:boolean.")

class TXMLUtils {
public:
  TXMLUtils() = delete;

  // Documents.
  static TDocumentXml NouveauDocument();
  // With the declaration version="1.0" encoding="UTF-8" and an element ARacine.
  static TDocumentXml NouveauDocumentAvecRacine(StringView ARacine);
  // A local file: an internal DOCTYPE is accepted.  Any failure raises
  // "Erreur de chargement de " and the file's name without its folder.
  static TDocumentXml ChargerDocument(const String& AFichier);
  static String DocumentEnChaine(const TDocumentXml& ADocument, bool AFormater);
  // Formatted, UTF-8 with a byte-order mark; the file is replaced.
  static void SauverDocument(const TDocumentXml& ADocument, const String& AFichier);
  // One tab per level, CR LF between lines, text between tags trimmed.
  static String FormaterXML(StringView AContenu);
  // Gives the text an XML declaration naming UTF-8.
  static String AssurerDeclarationUTF8(StringView AContenu);
  // Appends deep copies of the top-level nodes of AContenu, wrapped first in
  // <root>…</root> when AAjouterNoeudRoot (several elements, or text).  The
  // text may come from outside: a DOCTYPE is refused.
  static void AjouterXML(const TNoeudXml& ANodePere, StringView AContenu, bool AAjouterNoeudRoot);

  // Reading values.  A nil node gives "" or the default; the typed readers
  // give the default for empty or unconvertible text.
  static String ValeurAttribut(const TNoeudXml& ANoeud, StringView AAttributName);
  static String ValeurXPath(const TNoeudXml& ANoeud, StringView AXPath);
  // AXPath empty: the node itself.  An element gives its first text child.
  static String ValeurTexte(const TNoeudXml& ANoeud, StringView AXPath, StringView ADefaut);
  static bool ValeurBool(const TNoeudXml& ANoeud, StringView AXPath, bool ADefaut);
  static bool ValeurAttributBool(const TNoeudXml& ANoeud, StringView AAttributName, bool ADefaut);
  static int32_t ValeurInt(const TNoeudXml& ANoeud, StringView AXPath, int32_t ADefaut);
  static int32_t ValeurAttributInt(const TNoeudXml& ANoeud, StringView AAttributName, int32_t ADefaut);
  static uint32_t ValeurCardinal(const TNoeudXml& ANoeud, StringView AXPath, uint32_t ADefaut);
  static int64_t ValeurInt64(const TNoeudXml& ANoeud, StringView AXPath, int64_t ADefaut);
  static uint64_t ValeurUInt64(const TNoeudXml& ANoeud, StringView AXPath, uint64_t ADefaut);
  static uint64_t ValeurTexteUInt64(const TNoeudXml& ANoeud, uint64_t ADefaut);
  // An xsd:dateTime in local time (a text without zone is taken as local).
  static TDateTime ValeurDateTime(const TNoeudXml& ANoeud, StringView AXPath, TDateTime ADefaut);
  static TNoeudXml NoeudXPath(const TNoeudXml& ANoeud, StringView AXPath);
  static TListeNoeudsXml NoeudsXPath(const TNoeudXml& ANoeud, StringView AXPath);
  static bool ExisteXPath(const TNoeudXml& ANoeud, StringView AXPath);
  // "true"/"1" and "false"/"0"; EConvertError otherwise.
  static bool BooleenXsd(StringView AValeur);

  // Writing values: an empty value removes the attribute or the text.  A
  // node without attributes raises EDomXmlTypeNoeud.
  static void AffecterAttribut(const TNoeudXml& ANoeud, StringView AAttributName, StringView AValeur);
  static void AffecterAttributNS(const TNoeudXml& ANoeud, StringView ANamespace, StringView AAttributName,
                                 StringView AValeur);
  static void AffecterTexte(const TNoeudXml& ANoeud, StringView AValeur);
  static void AffecterBool(const TNoeudXml& ANoeud, bool AValeur);

  // Adding and removing nodes.
  static TNoeudXml AjouterNoeudFils(const TNoeudXml& ANoeudPere, const TNoeudXml& ANoeudFils);
  static TNoeudXml AjouterNoeudFils(const TNoeudXml& ANoeudPere, StringView ANomFils);
  static TNoeudXml AjouterNoeudFilsNS(const TNoeudXml& ANoeudPere, StringView ANamespace, StringView ANomFils);
  static TNoeudXml AjouterNoeudTexte(const TNoeudXml& ANoeudPere, StringView ANomFils, StringView AValeur);
  static TNoeudXml AjouterNoeudCard(const TNoeudXml& ANoeudPere, StringView ANomFils, uint32_t AValeur);
  static TNoeudXml AjouterNoeudInt(const TNoeudXml& ANoeudPere, StringView ANomFils, int32_t AValeur);
  static TNoeudXml AjouterNoeudInt64(const TNoeudXml& ANoeudPere, StringView ANomFils, int64_t AValeur);
  static TNoeudXml AjouterNoeudBool(const TNoeudXml& ANoeudPere, StringView ANomFils, bool AValeur);
  static void SupprimerNoeud(const TNoeudXml& ANoeud);
};

} // namespace Quorlin
