// The binary form of remote calls as the fuzz targets read and write it:
// one object through the binary formatter.
#pragma once

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <memory>

namespace FuzzFormeBinaire {

using TFormateurFuzz = std::unique_ptr<Quorlin::TBinaryFormatter, Quorlin::TLibereurObjet>;

inline Quorlin::TRef<Quorlin::IInterface> LireFuzz(const Quorlin::TBytes& AOctets) {
  Quorlin::TBytesStream flux(AOctets);
  TFormateurFuzz f(Quorlin::Nouveau<Quorlin::TBinaryFormatter>(Quorlin::TEncoding::UTF8(), &flux, false));
  return static_cast<Quorlin::IBinaryFormatter*>(f.get())->LireInterface(Quorlin::TFSTout::ClasseFormat());
}

inline Quorlin::TBytes EcrireFuzz(Quorlin::IInterface* AObjet) {
  Quorlin::TBytesStream flux;
  {
    TFormateurFuzz f(Quorlin::Nouveau<Quorlin::TBinaryFormatter>(Quorlin::TEncoding::UTF8(), &flux, false));
    static_cast<Quorlin::IBinaryFormatter*>(f.get())->EcrireObjet(AObjet, Quorlin::TFSTout::ClasseFormat());
  }
  return flux.ExtraireBytes();
}

} // namespace FuzzFormeBinaire
