// The reader of saved import formats over any bytes: the XML file, the
// property tree it holds, the text source's options and a directory's
// connection entries of every version; what was read is written and read
// again; the directory queries of a table.
#include "console/import/ChiffrementFormatsImport.h"
#include "console/import/FormatsImport.h"

#include "foundation/SauvegardeurProprietes.h"
#include "fuzz/DossierFuzz.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using namespace Quorlin;

namespace {

// The user's key of enciphered strings, in a folder of the run's own,
// removed when the run ends.
void DossierDeCle() {
  static const TDossierFuzz dossier("fuzz-formats-import");
  static const bool fait = [] {
    std::filesystem::create_directories(dossier.Chemin);
    DefinirDossierConfigurationFormatsImport(Utf8VersChaine(dossier.Chemin.string()));
    return true;
  }();
  (void)fait;
}

void LireGeneral(TProprietes& AFormat) {
  TProprietes* general = SousArbreProprietes(&AFormat, KNoeudGeneralFormatImport);
  if (!general) return;
  TViewImportSimulation texte(TypeSourceImport::tsiTexteAvecSeparateur);
  texte.LireOptions(general);
  TViewImportSimulation annuaire(TypeSourceImport::tsiLDAP);
  TParametresConnexionFormatImport connexion;
  connexion.Lire(annuaire, general);
  connexion.Ecrire(annuaire, general);
  connexion.Lire(annuaire, general);
  TRequetesFormatImport requetes;
  requetes.Lire(annuaire, &AFormat, u"Utilisateurs", connexion.FVersionProprietes);
  requetes.Ecrire(annuaire, &AFormat, u"Utilisateurs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  DossierDeCle();
  const TBytes octets(AData, AData + ASize);
  TProprietes format;
  try {
    if (!LireOctetsFormatImport(octets, &format)) return 0;
  } catch (const Exception&) {
    // An unknown tag or a value of the wrong form: the reader's own errors.
    return 0;
  }
  try {
    LireGeneral(format);
  } catch (const Exception&) {
    // A value of another type than its name's (ANONYME saved as a string):
    // the reader's own error, which the console shows as it does a tag it
    // does not know.
  }
  // What was read is written and reads back.
  TProprietes relu;
  if (!LireOctetsFormatImport(OctetsFormatImport(&format), &relu)) std::abort();
  return 0;
}
