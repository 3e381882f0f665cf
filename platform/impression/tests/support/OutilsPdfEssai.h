// The tools the printing tests read PDF files with (poppler-utils, qpdf):
// run with their arguments, their output and exit code captured.  A missing
// tool raises, naming the package to install: the test fails, never skips.
#pragma once

#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace QuorlinTest {

struct TSortieOutil {
  int Code = -1;
  // Standard output and error together.
  std::string Texte;
};

TSortieOutil ExecuterOutil(const std::string& AOutil, const std::vector<std::string>& AArguments);

// The bytes written to a file of that name in the folder.
std::filesystem::path EcrireFichier(const std::filesystem::path& ADossier, const std::string& ANom,
                                    const Quorlin::TBytes& AOctets);

// pdfinfo's value for a key ("Pages", "Page size", "Producer"), trimmed;
// empty when pdfinfo fails or has no such key.
std::string ValeurPdfInfo(const TSortieOutil& AInfo, const std::string& ACle);

// The document refuses to open without its user password, opens with it
// (pdfinfo), and qpdf's report of its encryption holds every line asked.
::testing::AssertionResult ProtegeParMotDePasse(const std::string& AChemin, const std::string& AMotDePasse,
                                                const std::vector<std::string>& ALignesAttendues);

} // namespace QuorlinTest
