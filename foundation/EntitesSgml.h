// Exact conversions for texts that leave the system: named character entities
// (SGML core set, XML, HTML 4.01), XML escaping, entity replacement, fitting a
// text to a mail charset, JSON string escaping, file-name-safe ASCII and
// byte/hexadecimal conversions.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Encodage.h"
#include "platform/xml/EchappementXml.h"

#include <unordered_map>

namespace Quorlin {

QL_RESSOURCE(EntitesSgml, RS_EntiteInconnue_S, u"L'entité '%s' est inconnue")
QL_RESSOURCE(EntitesSgml, RS_EntiteNonTerminee_S, u"Une entité n'est pas terminée dans la chaîne \"%0:s\".")
QL_RESSOURCE(EntitesSgml, RS_ErreurConversionUcs4, u"Erreur de conversion UTF-16 vers UCS-4.")
QL_RESSOURCE(EntitesSgml, RS_ValeurHexaIncorrecte, u"Valeur héxadécimale incorrecte")

struct IEntiteSgml : IInterface {
  QL_INTERFACE(IEntiteSgml, IInterface, "{E1265D89-4288-477E-87DF-36A585748A28}")
  virtual uint32_t Caractere() = 0;
  // The character itself (a surrogate pair above U+FFFF).
  virtual String Texte() = 0;
  // "&name;" when the entity has a name, else the numeric reference.
  virtual String Reference() = 0;
  // "&#" + decimal code point + ";".
  virtual String ReferenceNumerique() = 0;
};

class TEntiteSgml : public TImplemente<TObjetInterfacable, IEntiteSgml> {
  QL_CLASSE(TEntiteSgml, TObjetInterfacable)
public:
  explicit TEntiteSgml(uint32_t ACaractere, StringView ANom = {});
  uint32_t Caractere() override { return FCaractere; }
  String Texte() override { return FTexte; }
  String Reference() override { return FReference; }
  String ReferenceNumerique() override { return FReferenceNumerique; }

private:
  uint32_t FCaractere;
  String FTexte;
  String FReference;
  String FReferenceNumerique;
};

// A table of entities: the core set quot, amp, lt, gt.
class TEntitesSgml : public TObjet {
  QL_CLASSE(TEntitesSgml, TObjet)
public:
  TEntitesSgml();
  TEntitesSgml(const TEntitesSgml&) = delete;
  TEntitesSgml& operator=(const TEntitesSgml&) = delete;

  // The registered entity, or a new unnamed one for that code point.
  TRef<IEntiteSgml> ChercherEntiteParCaractere(uint32_t ACaractere) const;
  // "#n" (decimal, or hexadecimal after "$" or "0x") gives the entity of that
  // code point; other names are looked up exactly.  Code points beyond
  // U+10FFFF and surrogates are not characters: false.
  bool TryChercherEntiteParNom(StringView ANom, TRef<IEntiteSgml>& AEntite) const;
  // Raises "L'entité '%s' est inconnue".
  TRef<IEntiteSgml> ChercherEntiteParNom(StringView ANom) const;

protected:
  void Ajouter(uint32_t ACaractere, const char16_t* ANom);

private:
  std::unordered_map<uint32_t, TRef<IEntiteSgml>> FDictParCaractere;
  std::unordered_map<String, TRef<IEntiteSgml>> FDictParNom;
};

// The core set plus apos.
class TEntitesXml : public TEntitesSgml {
  QL_CLASSE(TEntitesXml, TEntitesSgml)
public:
  TEntitesXml();
};

// The 252 named character references of HTML 4.01 (apos is not one of them).
class TEntitesHtml : public TEntitesSgml {
  QL_CLASSE(TEntitesHtml, TEntitesSgml)
public:
  TEntitesHtml();
};

// Holder of the shared HTML table, released with the early finalisations.
class TEntitesHtmlParDefaut : public TClasseNonInstanciable {
public:
  static TEntitesHtml& Instance();
  static void Finaliser();
};

// The shared HTML table, created on first use.
inline TEntitesHtml& EntitesHtml() { return TEntitesHtmlParDefaut::Instance(); }

String DesechapperXml(StringView ATexte, bool AAvecGuillemets);
// Every CR LF becomes "<br>" CR LF.
String SautsDeLigneEnHtml(StringView ATexte);
String TexteVersHtml(StringView ATexte);
// References are decoded once: "&amp;lt;" gives "&lt;".  Raises on an
// unterminated reference or an unknown name.  With ANonAsciiSeulement only
// the references of characters above 127 are replaced.
String RemplacerEntites(StringView ATexte, const TEntitesSgml& ATable, bool ANonAsciiSeulement);
// The text with each character that AEncodage cannot hold replaced by its
// reference from ATable.
String EncoderEntitesHorsEncodage(StringView ATexte, TEncoding* AEncodage, const TEntitesSgml& ATable);
// Backslash, CR, LF and the double quote escaped, and the other control
// characters below U+0020 as \u00XX.
String EchapperTexteJson(StringView ATexte);
String NomFichierAscii(StringView ATexte);
// The same, blanks kept.
String NomFichierAsciiAvecEspaces(StringView ATexte);

String OctetsVersChaineBrute(const TBytes& AOctets);
TBytes ChaineBruteVersOctets(StringView ATexte);
String TamponVersHexa(const void* ABuffer, int32_t ALongueur, bool AMajuscules);
String OctetsVersHexa(const TBytes& AOctets, bool AMajuscules);
bool ValeurChiffreHexa(char16_t AChiffre, uint8_t& AValeur);
// False when the length is not exactly 2 x ALongueur or at the first bad digit
// (the bytes before it are written).
bool TryHexaVersTampon(StringView ATexte, void* ABuffer, int32_t ALongueur);
void HexaVersTampon(StringView ATexte, void* ABuffer, int32_t ALongueur);
bool TryHexaVersOctets(StringView ATexte, TBytes& AOctets);
TBytes HexaVersOctets(StringView ATexte);
TBytes OctetsVersHexaUtf8(const TBytes& AOctets);
TBytes HexaUtf8VersOctets(const TBytes& AOctets);

} // namespace Quorlin
