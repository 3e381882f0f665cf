// The value conversions of the standard import fields, checking and tolerant,
// over any text: only import statuses may leave them.
#include "console/import/ChampsImportStandards.h"

#include "platform/rtl/Encodage.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

namespace {

// The empty element handler leaves only the reading and splitting of families to run, with no
// effect per element.
struct TFamilles : TChampImportFamille {
  using TChampImportFamille::TChampImportFamille;
  void TraiterElement(const String&, int32_t) override {}
};

// Swallows only EExceptionImportExport, the expected refusal; any other exception leaves the
// target and ends the run. The two getters run after a refusal too.
void Essayer(TChampImport& AChamp, const String& ATexte, TOptionsFormatImportExport* AOptions, bool ATolerant) {
  AChamp.InitialiserValeur();
  String v = ATexte;
  try {
    AChamp.ImporterValeur(v, AOptions, ATolerant);
  } catch (const EExceptionImportExport&) {
  }
  (void)AChamp.GetValeurTexte();
  (void)AChamp.EstRenseigne();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  // Without a mode byte, ASize - 1 below would wrap round to a huge length.
  if (ASize < 1) return 0;
  // One bit per option: 0x15 (16 + 4 + 1) gives tolerant reading, ';' as separator and
  // VideAutorise.
  const uint8_t mode = AData[0];
  const String texte = TEncoding::UTF8()->GetString(AData + 1, ASize - 1);
  TOptionsFormatImportExport options;
  options.FSeparateurListe = (mode & 4) ? u';' : u',';
  options.FFormatCible = (mode & 8) ? 1 : 0;
  const bool tolerant = mode & 1;
  TChampImportInteger entier(u"Entier", mode & 2, -5, 1000, 3);
  TChampImportString chaine(u"Chaine", mode & 2, 5, 2);
  chaine.VideAutorise = mode & 16;
  chaine.ValeurParDefaut = u"def";
  TChampImportListe liste(u"Liste", false, 4);
  liste.GarderElementsVides = mode & 32;
  liste.AuMoinsUnElement = mode & 64;
  TFamilles familles(u"Familles", false, 3, 4);
  TChampImportTelephonePortable portable(u"Portable", u"33");
  for (TChampImport* c : std::initializer_list<TChampImport*>{&entier, &chaine, &liste, &familles,
                                                              portable.ChampNumero, portable.ChampIndicatif})
    Essayer(*c, texte, &options, tolerant);
  // From here on nothing is caught, so even an EExceptionImportExport ends the run.
  String f, r;
  TChampImportFamille::DecomposerElement(texte, f, r);
  // Walks what the loop above left in familles, even after a refused text.
  familles.ParcourirElements(1);
  (void)portable.GetTelephone();
  (void)portable.GetValeurTexte();
  return 0;
}
