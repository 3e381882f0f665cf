// What the rich-text benchmarks share: the application, and one 200 KB
// rich text built the same way every run (headings, paragraphs with bold,
// italic and links, nested lists, bordered tables).
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstddef>

namespace QuorlinBench {

inline constexpr size_t KTaille = 200 * 1024;

void AssurerApplication();
const Quorlin::String& Document();

} // namespace QuorlinBench
