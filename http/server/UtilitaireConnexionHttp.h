// Stateless helpers of the HTTP server's request handling: file paths built
// from URLs, RFC 1123 dates, multipart form fields, the compression formats a
// client accepts, query parameters and the texts of HTTP statuses.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"

#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

// An HTTP content compressor (gzip, deflate).
struct ICompresseurHttp : IInterface {
  QL_INTERFACE(ICompresseurHttp, IInterface, "{1FA5FC8D-A3C6-46DD-BABD-8DDBFF95BA0B}")
  // Whether this compressor produces that content coding.
  virtual bool Accepte(const String& ANomFormat) = 0;
  // Whether it may be chosen for the wildcard "*" of that list.
  virtual bool AccepteGenerique(const class TListeFormatsCompressionHttp* AFormats) = 0;
  // Replaces the bytes by their compressed form.
  virtual void Compresser(TBytes& ADonnees) = 0;
};

// A response's body: bytes of its own, or bytes that another object keeps
// (a file held in memory, a compressed form of it), shown without a copy
// and with that object held for as long as the body is.
struct TCorpsHttp {
  TBytes Octets;
  std::shared_ptr<const void> Proprietaire;
  std::span<const uint8_t> Vue;

  std::span<const uint8_t> Donnees() const { return Proprietaire ? Vue : std::span<const uint8_t>(Octets); }
  void Partager(std::shared_ptr<const void> AProprietaire, std::span<const uint8_t> AOctets) {
    Octets.clear();
    Proprietaire = std::move(AProprietaire);
    Vue = AOctets;
  }
  void Garder(TBytes AOctets) {
    Proprietaire.reset();
    Vue = {};
    Octets = std::move(AOctets);
  }
  void Vider() { Garder(TBytes()); }
};

class TFormatCompressionHttp {
public:
  TFormatCompressionHttp(const String& ANom, double APoids) : FNom(ANom), FPoids(APoids) {}
  const String& Nom() const { return FNom; }
  double Poids() const { return FPoids; }

private:
  String FNom;  // as the client wrote it, trimmed
  double FPoids;
};

// In decreasing order of weight; formats of weight 0 stay, at the end.
class TListeFormatsCompressionHttp {
public:
  size_t Count() const { return FFormats.size(); }
  const TFormatCompressionHttp& operator[](size_t AIndex) const { return *FFormats[AIndex]; }
  // Case ignored.
  bool Contient(StringView ANomFormat) const;
  void Inserer(size_t AIndex, const String& ANom, double APoids);
  void Ajouter(const String& ANom, double APoids) { Inserer(FFormats.size(), ANom, APoids); }

private:
  std::vector<std::unique_ptr<TFormatCompressionHttp>> FFormats;
};

class TUtilitaireConnexionHttp : public TClasseNonInstanciable {
public:
  // A "/" path with its "." and ".." segments resolved; ".." never climbs
  // above the root.  '' for '', "." and "..".
  static String AbsolutisePath(StringView APath);
  // "Sun, 06 Nov 1994 08:49:37 GMT" from a local date-time.
  static String RFC1123_Date(TDateTime ADate);
  // Read at the fixed positions of that form; converted to local time when
  // the text says "GMT".  An impossible date raises EConvertError.
  static TDateTime RFC1123_StrToDate(StringView ADate);
  // The field whose name begins with ANomArg (case ignored) in a
  // multipart/form-data body; its file name decoded from UTF-8.
  static bool ExtraireDonneeFormulaireMultiPartie(StringView ANomArg, StringView AFrontiereRequete,
                                                  const TBytes& ABuffer, String& ANomFichier, TBytes& AValeur);
  // The formats of an Accept-Encoding header, with "identity" added at half
  // the lowest weight when the client names neither it nor "*".  At most
  // MaxFormatsCompression items are read.
  static std::unique_ptr<TListeFormatsCompressionHttp> GetFormatsCompressionAcceptes(StringView ARequestAcceptEncoding);
  // The first parameter of that name (case ignored) in "a=1&b=2"; no
  // percent-decoding.
  static bool ExtraireParametreHttp(StringView AParametres, StringView ANomParametre, String& AValeurParametre);
  // The reason phrase of a status (the protocol's English) and the French
  // text of its page; '' for a code not listed.
  static String DescriptionStatut(int32_t AStatut);
  static String MessageStatut(int32_t AStatut);
  // The title of the page a browser shows for the status, in French (its
  // text: MessageStatut); empty for a status without a page.
  static String TitreStatut(int32_t AStatut);

  static constexpr size_t MaxFormatsCompression = 64;
};

} // namespace Quorlin
