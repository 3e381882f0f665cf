// Base of the handlers that answer with a file or a stream: conditional
// requests, content type from the extension, Last-Modified, download
// disposition and cache headers.
#pragma once

#include "foundation/Temps.h"
#include "http/server/AiguilleurHttp.h"

#include <memory>

namespace Quorlin {

class TStream;

// The pictures the user interface keeps by name; the file handler asks it
// for the placeholder of a missing portrait.
struct ICachePortraitsJpeg : IInterface {
  QL_INTERFACE(ICachePortraitsJpeg, IInterface, "{B7D05E3C-94A1-4F62-8C2B-3E6A9D1F0C85}")
  // The picture saved as JPEG; false when the cache has none of that name or
  // it cannot be saved.
  virtual bool ImageJpeg(const String& ANom, TBytes& AJpeg) = 0;
};

// A cache that only knows "PortraitVide", a plain grey silhouette drawn at
// first use.
class TCachePortraitsJpegMinimal : public TImplemente<TObjetInterfacable, ICachePortraitsJpeg> {
  QL_CLASSE(TCachePortraitsJpegMinimal, TObjetInterfacable)
public:
  bool ImageJpeg(const String& ANom, TBytes& AJpeg) override;
};

class TTraitementRequeteHttpFichier : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementRequeteHttpFichier, TTraitementRequeteHttp)
public:
  using TTraitementRequeteHttp::TTraitementRequeteHttp;

  // Opens a file for reading, others may still read and write it; an
  // unchanged file is read from memory (FichiersMemorisesHttp.h).
  static std::unique_ptr<TStream> OuvrirFichier(const String& AChemin, TDateTime& ADate, String& ANomFichier);
  // The relative URL, "\" read as "/", decoded.
  static String CheminDemande(TEchangeConnexionHttp* AEchange);

protected:
  virtual bool EstModifieDepuis(TEchangeConnexionHttp* AEchange, TDateTime ADate);
  virtual String TypeMIMEPourExtension(const String& AExtension);
  virtual void AppliquerTypeContenu(TEchangeConnexionHttp* AEchange, const String& ATypeMIME);
  virtual void TerminerReponse(TEchangeConnexionHttp*) {}
  virtual std::unique_ptr<TStream> OuvrirFlux(TEchangeConnexionHttp* AEchange, TDateTime& ADate,
                                              String& ANomFichier);
  virtual void AppliquerCache(TEchangeConnexionHttp* AEchange, const String& ANomFichier);

  void ServirFichier(TEchangeConnexionHttp* AEchange);
};

} // namespace Quorlin
