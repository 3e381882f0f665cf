// Reading a document's elements and texts without building it.
//
// A request read only to take a few values out of it need not pay for a
// tree: the walk tells what the document would hold as it comes, with the
// same parser, the same refusals and the same texts as the DOM's reading.
#pragma once

#include "platform/xml/DomXml.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Quorlin {

// The attributes of an element being opened, valid during that call only.
class TAttributsXml {
public:
  TAttributsXml(void* AContexte, const unsigned char** AAttributs, int ANombre)
      : FContexte(AContexte), FAttributs(AAttributs), FNombre(ANombre) {}
  // The value of the attribute of that namespace (empty for none) and local
  // name, as the document's AttributNS gives it; false when there is none.
  bool Valeur(std::string_view AUri, std::string_view ANomLocal, std::string& AValeur) const;

private:
  void* FContexte;
  const unsigned char** FAttributs;
  int FNombre;
};

class TVisiteurXml {
public:
  virtual ~TVisiteurXml() = default;
  // Each element as it opens: its depth (1 for the root), its namespace URI
  // (empty for none), its local name (the prefixed name when the prefix is
  // bound to nothing, as the document keeps it) and its prefix.
  virtual void DebutElement(int AProfondeur, std::string_view AUri, std::string_view ANom,
                            std::string_view APrefixe, const TAttributsXml& AAttributs) = 0;
  virtual void FinElement(int AProfondeur) = 0;
  // The text and CDATA nodes the document would keep, in pieces, in order:
  // a text node of white space alone goes unless xml:space="preserve" is in
  // force.  Nothing before the root opens or after it closes.
  virtual void Texte(std::string_view) {}
};

// Reads the bytes as TDocumentXml::DepuisOctets does (same parser, same
// refusals, the same EDomXmlLecture on bad input) and tells AVisiteur what
// the document holds.  An exception from AVisiteur stops the reading and
// goes to the caller.  Parser contexts are kept for the next readings, so
// that a small document costs its parsing alone.
void ParcourirXml(const uint8_t* AOctets, size_t ATaille, TypeDtdXml ADtd, TVisiteurXml& AVisiteur);

// The elements alone: AElement is told of each as it opens, with its depth,
// its namespace URI and its local name (as DebutElement above).
void ParcourirElementsXml(const uint8_t* AOctets, size_t ATaille, TypeDtdXml ADtd,
                          const std::function<void(int, std::string_view, std::string_view)>& AElement);

} // namespace Quorlin
