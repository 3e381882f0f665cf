// MIME types of files by extension: a two-level table (main type, sub-types
// with their extensions) and the shared table of the system.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TSousTypeMIME : public TObjet {
  QL_CLASSE(TSousTypeMIME, TObjet)
public:
  TSousTypeMIME(String aNom, std::vector<String> aExtensions);
  const String& Nom() const { return FNom; }
  const std::vector<String>& Extensions() const { return FExtensions; }
  // Case ignored, with the Unicode case rules.
  bool ContientLExtension(StringView aExtension) const;

private:
  String FNom;
  std::vector<String> FExtensions;  // without the dot
};

class TTypeMIMEPrincipal : public TObjet {
  QL_CLASSE(TTypeMIMEPrincipal, TObjet)
public:
  TTypeMIMEPrincipal(String aNom, std::vector<std::unique_ptr<TSousTypeMIME>> aSousTypes = {});
  const String& Nom() const { return FNom; }
  void AjouterSousType(std::unique_ptr<TSousTypeMIME> aSousType);
  // The first sub-type, in order, having the extension; nullptr and false when none.
  bool SousTypeDeLExtension(StringView aExtension, TSousTypeMIME*& aSousType) const;

private:
  String FNom;
  std::vector<std::unique_ptr<TSousTypeMIME>> FSousTypes;
};

class TTypesMIME : public TObjet {
  QL_CLASSE(TTypesMIME, TObjet)
public:
  explicit TTypesMIME(std::vector<std::unique_ptr<TTypeMIMEPrincipal>> aTypes = {});
  void AjouterTypeMIME(std::unique_ptr<TTypeMIMEPrincipal> aTypeMIME);
  bool GetTypeEtSousTypeMIMEPourLExtension(StringView aExtension, TTypeMIMEPrincipal*& aType,
                                           TSousTypeMIME*& aSousType) const;
  // "main/sub" for the extension (one leading dot allowed), else
  // "application/octet-stream".
  String StrMIMEPourLExtension(StringView aExtension) const;

  static String C_ApplicationMsWord();
  static String C_ApplicationOctetStream();
  static String C_ApplicationMsExcel();
  static String C_ApplicationMsPowerPoint();
  static String C_ApplicationJavascript();
  static String C_ApplicationJSON();
  static String C_ApplicationBinary();
  static String C_ImageBmp();
  static String C_ImageJpeg();
  static String C_ImageTiff();
  static String C_ImagePng();
  static String C_ImageXIcon();
  static String C_TexteCss();
  static String C_TexteHtml();
  static String C_TextePlain();

private:
  std::vector<std::unique_ptr<TTypeMIMEPrincipal>> FTypesMIME;
};

// The system's table, built on first use and shared by every thread.
class TTypesMIMECourants : public TClasseFinalisable {
public:
  static String StrMIMEPourLExtension(StringView aExtension);
  static void Finaliser();
};

} // namespace Quorlin
