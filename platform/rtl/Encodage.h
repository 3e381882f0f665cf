// The run time's text encodings.  The standard ones (UTF-8, UTF-16 LE and BE,
// ASCII, ANSI) are shared objects that must never be freed; GetEncoding gives
// a new object that its caller owns (delete it, or FreeEncoding).
//
// Characters an encoding cannot hold are written as their closest look-alike
// when one exists in it (a letter without its accent) and as "?" otherwise.
// Bytes that do not decode become U+FFFD.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(Encodage, RS_EncodageInconnu_S, u"Encodage inconnu : %s")

class TEncoding : public TObjet {
  QL_CLASSE(TEncoding, TObjet)
public:
  TEncoding(const TEncoding&) = delete;
  TEncoding& operator=(const TEncoding&) = delete;

  TBytes GetBytes(StringView ATexte) const;
  String GetString(const TBytes& AOctets) const { return GetString(AOctets.data(), AOctets.size()); }
  String GetString(const uint8_t* AOctets, size_t ALongueur) const;
  // The byte-order mark written before a text (empty for most encodings).
  virtual TBytes GetPreamble() const { return {}; }
  virtual int32_t CodePage() const = 0;
  virtual String EncodingName() const = 0;
  virtual bool IsSingleByte() const { return false; }

  static TEncoding* UTF8();
  static TEncoding* Unicode();           // UTF-16 little-endian
  static TEncoding* BigEndianUnicode();  // UTF-16 big-endian
  static TEncoding* ASCII();
  // The system's 8-bit code page: Windows-1252, so that files made by the
  // earlier Windows programs still read back the same.
  static TEncoding* ANSI();
  static TEncoding* Default() { return ANSI(); }
  static bool IsStandardEncoding(const TEncoding* AEncodage);

  // New encoding objects, owned by the caller.  EEncodingError when unknown.
  static TEncoding* GetEncoding(int32_t ACodePage);
  static TEncoding* GetEncoding(StringView ANom);
  static void FreeEncoding(TEncoding* AEncodage);

  // With AEncodage nil: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark at the
  // start of the buffer selects that (shared) encoding and the result is the
  // mark's length; otherwise AEncodage := ADefaut and the result is 0.  With
  // AEncodage set: the length of its own mark when the buffer starts with it.
  static int32_t GetBufferEncoding(const uint8_t* AOctets, size_t ALongueur, TEncoding*& AEncodage,
                                   TEncoding* ADefaut);

protected:
  TEncoding() = default;
  virtual void Encoder(StringView ATexte, TBytes& AOctets) const = 0;
  virtual void Decoder(const uint8_t* AOctets, size_t ALongueur, String& ATexte) const = 0;
};

} // namespace Quorlin
