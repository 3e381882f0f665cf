// Whole texts read and written in one piece through streams, with the
// encoding chosen by a byte-order mark when there is one.  Reads always take
// the whole stream from its start; writes replace the whole content and put
// the encoding's byte-order mark first.  Sizes stay below 2^31 bytes.
#pragma once

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

namespace Quorlin {

QL_RESSOURCE(FichierTexte, RS_FluxTexteTropGrand_D, u"Flux de texte trop grand (%d octets)")

// Reads the whole stream; AEncodageEffectif receives the encoding used (free
// it with LibererEncodage).  Returns the stream size, 0 for an empty stream.
int32_t LireTexteEtEncodage(TStream& AFlux, String& AContenu, TEncoding* AEncodageParDefaut,
                            TEncoding*& AEncodageEffectif);
int32_t LireTexteFlux(TStream& AFlux, String& AContenu, TEncoding* AEncodageParDefaut);
// Empties the stream, then writes AEncodage's mark and the encoded text; an
// empty text leaves the stream empty.  Returns the number of bytes written.
int32_t EcrireTexteFlux(TStream& AFlux, StringView AContenu, TEncoding* AEncodage);

// Length of the byte-order mark found (0 when none; AEncodage is then the default).
int32_t DetecterEncodage(const TBytes& ABuffer, TEncoding*& AEncodage, TEncoding* AEncodageParDefaut);
// Frees AEncodage unless it is one of the shared standard encodings; nil after.
void LibererEncodage(TEncoding*& AEncodage);
// The text as it comes back from a trip through the encoding.
String ConvertirParEncodage(StringView ATexte, TEncoding* AEncodage);

class TFichierTexte : public TFileStream {
  QL_CLASSE(TFichierTexte, TFileStream)
public:
  using TFileStream::TFileStream;
  int32_t LireContenu(String& AContenu, TEncoding* AEncodageParDefaut) {
    return LireTexteFlux(*this, AContenu, AEncodageParDefaut);
  }
  // Truncates the file first.
  int32_t EcrireContenu(StringView AContenu, TEncoding* AEncodage) {
    return EcrireTexteFlux(*this, AContenu, AEncodage);
  }
};

class TFluxMemoireTexte : public TMemoryStream {
  QL_CLASSE(TFluxMemoireTexte, TMemoryStream)
public:
  int32_t LireContenu(String& AContenu, TEncoding* AEncodageParDefaut) {
    return LireTexteFlux(*this, AContenu, AEncodageParDefaut);
  }
  int32_t EcrireContenu(StringView AContenu, TEncoding* AEncodage) {
    return EcrireTexteFlux(*this, AContenu, AEncodage);
  }
};

// A text embedded in the program (there is one module: the program itself).
class TRessourceTexte : public TResourceStream {
  QL_CLASSE(TRessourceTexte, TResourceStream)
public:
  using TResourceStream::TResourceStream;
  int32_t LireContenu(String& AContenu, TEncoding* AEncodageParDefaut) {
    return LireTexteFlux(*this, AContenu, AEncodageParDefaut);
  }
};

} // namespace Quorlin
