// Regions of the console's sources that repeat what the server defines
// (enumerations, limits, the e-mail pattern): the server writes them again
// from its own types whenever a source file is read in developer mode, so
// that the two never drift apart.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeEtatUpload, TEU_Inconnu, TEU_Reussi, TEU_Erreur, TEU_EnCours)
QL_ENUMERATION(TypeHttpVariable, TypeHttpCategorie, TypeHttpCardinal, TypeHttpBoolean, TypeHttpString, TypeHttpColor,
               TypeHttpAlignment_Inutilise, TypeHttpFontStyles_Inutilise, TypeHttpDateTime, TypeHttpDomaine,
               TypeHttpTraduction, TypeHttpNote, TypeHttpEnsembleCardinal, _TypeHttpLongNote_Inutilise,
               TypeHttpDouble, TypeHttpArrondi, TypeHttpEnsemble, TypeHttpIP, TypeHttpUrl, TypeHttpSetOf_MrFiche,
               _TypeHttpDoubleNote_Inutilise, TypeHttpInteger, TypeHttpHtml, _TypeHttpJSON_Inutilise,
               TypeHttpChaineBrute, TypeHttpElement, TypeHttpFichierBase64, TypeHttpEnsembleNombre, TypeHttpHtmlSafe)
QL_ENUMERATION(TypeThemeCouleur, Bordeaux, Jaune, Bleu, Turquoise, Vert, Violet, Corail)

struct IPartieProtegeeHttp : IInterface {
  QL_INTERFACE(IPartieProtegeeHttp, IInterface, "{6C1F4E2A-93B7-4D58-A0E1-2B7C9D4F8E13}")
  // AChemin: the file's full path.  Raises the opening error when the file
  // cannot be opened for reading and writing (missing, read-only, locked).
  virtual void MettreAJourPartieProtegee(const String& AChemin) = 0;
};

// "/*»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/" and its end.
String MarqueurDebutPartieProtegee(bool AScss);
String MarqueurFinPartieProtegee(bool AScss, uint32_t ACRC32);

class TGenerationPartieProtegeeHttp : public TImplemente<TObjetInterfacable, IPartieProtegeeHttp> {
  QL_CLASSE(TGenerationPartieProtegeeHttp, TObjetInterfacable)
public:
  // A file whose region is current is not written (its date stays); any
  // other is written again whole, in UTF-8 with a byte-order mark, under the
  // file's lock, through a temporary file renamed over it (mode kept).
  void MettreAJourPartieProtegee(const String& AChemin) override;
  // The region's text for that file; empty when it has none.
  virtual String GenererPartieProtegee(const String& AChemin);

  // The enumeration as a TypeScript enum, each line ending with CR LF.
  template <class E> static String ExporterEnumeration(bool AValeursTexte, StringView ACommentaire, StringView ANom) {
    const TInfoType& info = InfoType<E>();
    return ExporterValeurs(ANom.empty() ? info.Nom : String(ANom), info.NomsValeurs, AValeursTexte, ACommentaire);
  }

  // The text written for a region, and the whole file rewritten around it:
  // what MettreAJourPartieProtegee writes.  AChange: the file must be written.
  static String RemplacerPartieProtegee(StringView ATexte, StringView AGenere, bool AScss, bool& AChange);

private:
  static String ExporterValeurs(const String& ANom, const std::vector<String>& AValeurs, bool AValeursTexte,
                                StringView ACommentaire);
};

} // namespace Quorlin
