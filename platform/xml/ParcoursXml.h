// Reading a document's elements without building it.
#pragma once

#include "platform/xml/DomXml.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Quorlin {

// Reads the bytes as TDocumentXml::DepuisOctets does (same parser, same
// refusals, the same EDomXmlLecture on bad input), but keeps no node:
// AElement is told of each element as it opens, with its depth (1 for the
// root), its namespace URI (empty for none) and its local name (the
// prefixed name when the prefix is bound to nothing, as the document keeps
// it).  An
// exception from AElement stops the reading and goes to the caller.
void ParcourirElementsXml(const uint8_t* AOctets, size_t ATaille, TypeDtdXml ADtd,
                          const std::function<void(int, std::string_view, std::string_view)>& AElement);

} // namespace Quorlin
