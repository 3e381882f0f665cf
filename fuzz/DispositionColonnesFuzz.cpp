// A list's saved column layout read from any bytes, as the user's
// customisation store hands them over: a damaged layout, or one holding a
// value of another type, is dropped whole and nothing raises afterwards;
// every reader and the walks over the columns then answer without raising,
// and what is kept is written and read back to the same bytes.
#include "platform/rtl/Flux.h"
#include "ui/list/SerialisationColonnes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

namespace {

TBytes Ecrire(TPUSerialisationColonnes& AItem) {
  TBytesStream f;
  AItem.EcrirePU(f);
  return f.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  TPUSerialisationColonnesPossede item(Nouveau<TPUSerialisationColonnes>(u"Liste"));
  TBytesStream f(TBytes(AData, AData + ATaille));
  item->LirePU(f);
  IPersistanceColonnes& p = *item->Persistance();

  for (const String& nom : p.ListeColonnesParRang()) {
    int32_t entier = 0;
    bool booleen = false, avecSens = false;
    int8_t sens = 0;
    for (int32_t dpi : {0, 96, 144, -1}) p.GetTailleEnPX(nom, entier, dpi);
    p.GetTailleEnMM(nom, entier);
    p.GetDisponible(nom, booleen);
    p.GetEditable(nom, booleen);
    p.GetRang(nom, entier);
    p.GetVisible(nom, booleen);
    p.EstColonneVisible(nom, booleen);
    p.GetTri(nom, entier, avecSens, sens);
  }
  p.ColonnesVisibles();
  int32_t a = 0, b = 0;
  int8_t sens = 0;
  String nom;
  p.GetCumul(a);
  p.GetNiveaux(a, b);
  for (int32_t niveau : {-1, 0, 1, 2}) {
    p.GetColonneTriee(nom, niveau);
    p.GetSensTriNiveau(niveau, sens);
  }

  const TBytes gardes = Ecrire(*item);
  TPUSerialisationColonnesPossede relu(Nouveau<TPUSerialisationColonnes>(u"Liste"));
  TBytesStream g(gardes);
  relu->LirePU(g);
  if (Ecrire(*relu) != gardes) std::abort();

  // The setters over what was read.
  p.SetTri(u"A", true, 1, true, -1);
  int32_t niveau = 0;
  bool avecSens = false;
  if (!p.GetTri(u"A", niveau, avecSens, sens) || niveau != 1 || !avecSens || sens != -1) std::abort();
  return 0;
}
