// PDF documents written from recorded pages, in memory, then protected
// (AES-256) as asked.  Nothing outside this folder sees the PDF libraries.
#pragma once

#include "platform/impression/Metafile.h"
#include "platform/impression/ProtectionQpdf.h"
#include "platform/rtl/Chaine.h"

#include <memory>

namespace Quorlin {

struct TProtectionPDF : TPermissionsPDF {
  // False: the document is written as it is, without encryption.
  bool Chiffrer = false;
  // Asked to open the document; empty: it opens without a password.
  String MotDePasseUtilisateur;
};

// The length of the owner password of a protected document, in random bytes
// of the system's generator (written as hexadecimal digits).
constexpr size_t KOctetsMotDePasseProprietaire = 32;

class TEcrivainPDF {
public:
  TEcrivainPDF();
  ~TEcrivainPDF();
  TEcrivainPDF(const TEcrivainPDF&) = delete;
  TEcrivainPDF& operator=(const TEcrivainPDF&) = delete;

  // Author and producer of the document information.
  void SetAuteur(const String& A) { FAuteur = A; }
  void SetProducteur(const String& A) { FProducteur = A; }

  // Starts a document; a document in progress is dropped.
  void Commencer();
  // One page of ATaille tenths of a millimetre (width x height as drawn),
  // the metafile stretched over the whole sheet.
  void AjouterPage(const TMetafile& AMetafile, TSize ATaille) { AjouterPage(AMetafile, ATaille, 0); }
  // The same turned by ADegres (90 or -90) onto a sheet of ATaille: a
  // landscape page on a portrait sheet, or the reverse.
  void AjouterPage(const TMetafile& AMetafile, TSize ATaille, int32_t ADegres);
  int32_t NombrePages() const { return FNombrePages; }
  // Ends the document and gives its bytes, protected as asked; the writer
  // is then ready for another document.  Raises Exception when no document
  // was started or the protection fails.
  TBytes Terminer(const TProtectionPDF& AProtection);

private:
  struct TEtat;
  std::unique_ptr<TEtat> F;
  String FAuteur;
  String FProducteur;
  int32_t FNombrePages = 0;
};

} // namespace Quorlin
