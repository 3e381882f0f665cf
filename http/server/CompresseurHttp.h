// Response compression (gzip, raw deflate) chosen from the client's
// Accept-Encoding, and the filters that make request data safe to put into
// HTML or into the HTTP journals.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "http/server/UtilitaireConnexionHttp.h"

#include <vector>

namespace Quorlin {

class TStream;
class TEchangeConnexionHttp;

class TCompresseurHttp : public TImplemente<TObjetInterfacable, ICompresseurHttp> {
  QL_CLASSE(TCompresseurHttp, TObjetInterfacable)
public:
  bool Accepte(const String&) override { return false; }
  // A coding the client names itself, with whatever weight, is never
  // chosen again through "*".
  bool AccepteGenerique(const TListeFormatsCompressionHttp* AFormats) override;
  void Compresser(TBytes&) override {}
};

class TCompresseurGZip : public TCompresseurHttp {
  QL_CLASSE(TCompresseurGZip, TCompresseurHttp)
public:
  bool Accepte(const String& ANomFormat) override;
  void Compresser(TBytes& ADonnees) override;
};

class TCompresseurDeflate : public TCompresseurHttp {
  QL_CLASSE(TCompresseurDeflate, TCompresseurHttp)
public:
  bool Accepte(const String& ANomFormat) override;
  void Compresser(TBytes& ADonnees) override;
};

// A response stream whose bytes never change and that keeps their
// compressed forms: the manager takes a form from it rather than compressing
// the same bytes again at each request.
class IFluxCompressionMemorisee {
public:
  virtual ~IFluxCompressionMemorisee() = default;
  // The whole content as ACompresseur compresses it, computed once and kept
  // by the content.
  virtual const TBytes& FormeCompressee(ICompresseurHttp* ACompresseur) = 0;
  // The whole content as it is, and what keeps it and its forms alive.
  virtual const TBytes& ContenuEntier() const = 0;
  virtual std::shared_ptr<const void> Proprietaire() const = 0;
};

class TGestionnaireCompresseursHttp : public TObjet {
  QL_CLASSE(TGestionnaireCompresseursHttp, TObjet)
public:
  void AjouterCompresseur(ICompresseurHttp* ACompresseur) { FCompresseurs.emplace_back(ACompresseur); }
  bool GetCompressionActive() const { return FCompressionActive; }
  void SetCompressionActive(bool AActive) { FCompressionActive = AActive; }

  // The body as it goes out.  False when the client accepts none of the
  // codings left and refuses identity (406).  A stream that keeps its bytes
  // and their forms gives them without a copy.
  bool CompresserStream(TStream& AFlux, TEchangeConnexionHttp* AEchange, TCorpsHttp& ASortie, String& AFormat,
                        bool& ACompresse);
  bool CompresserStream(TStream& AFlux, const TListeFormatsCompressionHttp& AFormats, TCorpsHttp& ASortie,
                        String& AFormat, bool& ACompresse);
  bool CompresserStream(TStream& AFlux, const TListeFormatsCompressionHttp& AFormats, TBytes& ASortie,
                        String& AFormat, bool& ACompresse);

  // The stream's bytes from its position as they are.
  static void LireCorps(TStream& AFlux, TCorpsHttp& ASortie);

private:
  std::vector<TRef<ICompresseurHttp>> FCompresseurs;
  bool FCompressionActive = false;
};

// Every character outside the allowed set becomes the replacement.
class TFiltreFailleXSS : public TClasseNonInstanciable {
public:
  static String AutoriserAlphabetique(StringView ATexte, StringView ARemplacement);
  static String FiltrerURL(StringView ATexte, StringView ARemplacement);
  // Each "/" first becomes "\\".
  static String FiltrerURIPourLog(StringView ATexte, StringView ARemplacement);
  static String FiltrerXForwardedForPourLog(StringView ATexte, StringView ARemplacement);
  static String HTMLEncode(StringView ATexte);
};

} // namespace Quorlin
