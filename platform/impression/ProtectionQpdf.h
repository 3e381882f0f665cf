// The one unit that speaks to libqpdf, apart: its headers build only as
// C++17 with this compiler, so nothing of ours is included there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorlin {

// What a protected document lets its reader do without the owner password.
struct TPermissionsPDF {
  bool Impression = false;
  bool Modification = false;
  bool Extraction = false;
  bool Formulaires = false;
  bool Assemblage = false;
  bool Accessibilite = true;
};

} // namespace Quorlin

namespace Quorlin::Qpdf {

struct TDroits : TPermissionsPDF {
  bool Chiffrer = false;
  // UTF-8.
  std::string MotDePasseUtilisateur;
  std::string MotDePasseProprietaire;
};

// The document rewritten with its information's producer and author (UTF-8,
// left as they are when empty) and, when asked, encrypted with AES-256
// (revision 6).  Raises std::exception on a document qpdf cannot read.
std::vector<uint8_t> Reecrire(const char* ADocument, size_t ATaille, const std::string& AProducteur,
                              const std::string& AAuteur, const TDroits& ADroits);

} // namespace Quorlin::Qpdf
