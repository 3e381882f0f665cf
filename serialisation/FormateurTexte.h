// Formatters that write values as text: a common base turning every value
// into one piece of text in the formatter's encoding, an indented outline of
// one line per value (traces, log files; writing only), and an XML form read
// back through a DOM.  Numbers never depend on the machine's locale.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/xml/DomXml.h"
#include "serialisation/CustomFormateur.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(FormateurTexte, RS_PasUnBooleen_S, u"'%s' n'est pas une valeur booléenne")
QL_RESSOURCE(FormateurTexte, RS_DebordementEntier, u"Débordement d'entier")
QL_RESSOURCE(FormateurTexte, RS_NombreCaracteresInattendu_S,
             u"L'expression \"%s\" n'a pas le nombre de caractères attendu.")
QL_RESSOURCE(FormateurTexte, RS_PasUnEntier_S, u"'%s' is not a valid integer value")
QL_RESSOURCE(FormateurTexte, RS_PasUnReel_S, u"'%s' is not a valid floating point value")
QL_RESSOURCE(FormateurTexte, RS_PasUneDateIso8601_S, u"'%s' is not a valid ISO 8601 date and time")
QL_RESSOURCE(FormateurTexte, RS_Base64Incorrect, u"Texte Base64 incorrect")
QL_RESSOURCE(FormateurTexte, RS_BalisesXmlDiscordantes,
             u"Des balises XML ouvrantes et fermantes ne concordent pas.")
QL_RESSOURCE(FormateurTexte, RS_XmlMalForme, u"XML mal formé")
QL_RESSOURCE(FormateurTexte, RS_TypeNoeudInattendu, u"Type de noeud inattendu")

class TCustomFormateurTexte : public TCustomFormateur {
  QL_CLASSE(TCustomFormateurTexte, TCustomFormateur)
public:
  // APreambule is written in front of the first piece of text when the stream
  // is still at position 0 (a byte-order mark and declaration, a file header).
  TCustomFormateurTexte(TEncoding* AEncodage, TStream* AFlux, bool ALibererFlux, String APreambule);

  // One piece of text in the formatter's encoding; an empty text writes
  // nothing.  Short write: "Erreur d'écriture dans le flux".
  virtual void EcrireTexte(const String& ATexte);
  // The next piece of text; always empty here.
  virtual String LireTexte();

  void EcrireBoolean(bool AValeur) override;
  bool LireBoolean() override;
  void EcrireShortInt(int8_t AValeur) override { EcrireInt64(AValeur); }
  int8_t LireShortInt() override;
  void EcrireSmallInt(int16_t AValeur) override { EcrireInt64(AValeur); }
  int16_t LireSmallInt() override;
  void EcrireInt32(int32_t AValeur) override { EcrireInt64(AValeur); }
  int32_t LireInt32() override;
  void EcrireInt64(int64_t AValeur) override;
  int64_t LireInt64() override;
  void EcrireByte(uint8_t AValeur) override { EcrireUInt64(AValeur); }
  uint8_t LireByte() override;
  void EcrireWord(uint16_t AValeur) override { EcrireUInt64(AValeur); }
  uint16_t LireWord() override;
  void EcrireUInt32(uint32_t AValeur) override { EcrireUInt64(AValeur); }
  uint32_t LireUInt32() override;
  void EcrireUInt64(uint64_t AValeur) override;
  uint64_t LireUInt64() override;
  void EcrireSingle(float AValeur) override { EcrireDouble(AValeur); }
  float LireSingle() override { return static_cast<float>(LireDouble()); }
  void EcrireDouble(double AValeur) override;
  double LireDouble() override;
  void EcrireDateTime(TDateTime AValeur, bool AUTC) override;
  TDateTime LireDateTime(bool AUTC) override;
  void EcrireChar(char16_t AValeur) override;
  char16_t LireChar() override;
  void EcrireString(const String& AValeur) override { EcrireTexte(AValeur); }
  String LireString() override { return LireTexte(); }
  void EcrireGUID(const TGUID& AValeur) override;
  TGUID LireGUID() override;
  void EcrireBytes(const TBytes& AValeur) override;
  TBytes LireBytes() override;
  void EcrireBloc(const void* ABuffer, uint32_t ATaille) override;
  void LireBloc(void* ABuffer, uint32_t ATaille) override;

protected:
  String FPreambule;
};

// Indented outline: every value is one line at the current indentation, and
// the content of an element one unit deeper than its name.
class TFormateurTexte : public TCustomFormateurTexte {
  QL_CLASSE(TFormateurTexte, TCustomFormateurTexte)
public:
  TFormateurTexte(TEncoding* AEncodage, TStream* AFlux, bool ALibererFlux, String APreambule,
                  String AIndentationUnitaire);

  // The indentation, the text and CR LF.
  void EcrireTexte(const String& ATexte) override;

  void EcrireDebutElement(const String& ANom) override;
  void LireDebutElement(const String& ANom) override;
  void EcrireFinElement() override;
  void LireFinElement() override;

private:
  void Desindenter();

  String FIndentationUnitaire;
  String FIndentation;
};

// Elements without white space or attributes, in UTF-8 behind a byte-order
// mark and the XML declaration.  A reader parses the whole stream once, from
// position 0, without DTD, entity expansion or any fetching.
class TFormateurXml : public TCustomFormateurTexte {
  QL_CLASSE(TFormateurXml, TCustomFormateurTexte)
public:
  TFormateurXml(TStream* AFlux, bool ALibererFlux);

  String LireTexte() override;

  // Escaped for XML (CR as a reference, white space alone in a CDATA
  // section, so that a parser gives them back); a character goes the same
  // way, so that "<" or "&" keep the document well formed.
  void EcrireString(const String& AValeur) override;
  String LireString() override { return LireTexte(); }
  void EcrireChar(char16_t AValeur) override;

  void EcrireDebutElement(const String& ANom) override;
  void LireDebutElement(const String& ANom) override;
  void EcrireFinElement() override;
  // Closing tags are never compared.
  void LireFinElement() override {}

private:
  // Parses the stream on the first read made at its start.
  void ChargerSiDebut();

  std::vector<String> FBalises;  // open elements, innermost last
  int32_t FIndiceNoeud = 0;      // next node of FNoeuds to read
  TListeNoeudsXml FNoeuds;       // elements and texts in document order
  bool FCharge = false;
};

// Texts for inspection (traces, diagnostics): the value written in the trace
// format; the message of the error instead when writing fails.
String ObjetEnTexte(IInterface* AObjet);
String ExceptionEnTexte(TObjet* AException);
String ObjetEnXml(IInterface* AObjet);
String ExceptionEnXml(TObjet* AException);

} // namespace Quorlin
