#include "serialisation/SerialisateurParametreTickCountRel.h"

#include "foundation/Temps.h"
#include "serialisation/Formatter.h"

#include <cstring>

namespace Quorlin {

namespace {

int64_t Arrondir(int64_t ATick, int64_t APrecision) {
  if (APrecision <= 0) return ATick;
  const int64_t t = ATick + APrecision / 2;
  int64_t reste = t % APrecision;
  if (reste < 0) reste += APrecision;  // nearest multiple below, also for negative ticks
  return t - reste;
}
} // namespace

TSerialisateurParametreTickCountRel::TSerialisateurParametreTickCountRel(bool ALiberationAuto)
    : TSerialisateurParametreRaw(ALiberationAuto) {
  TailleUtile = FTaille = FAlignement = static_cast<int32_t>(sizeof(int64_t));
  FTypeValeur = &InfoType<int64_t>();
}

TSerialisateurParametreTickCountRel::TSerialisateurParametreTickCountRel(TypeGenreConversionTickCountRel AGenre,
                                                                         int64_t APrecision)
    : TSerialisateurParametreRaw(static_cast<int32_t>(sizeof(int64_t)), -1, &InfoType<int64_t>()), Genre(AGenre),
      Precision(APrecision) {}

int64_t TSerialisateurParametreTickCountRel::TickVersValeurEnvoyee(int64_t ATick) const {
  switch (Genre) {
    case TypeGenreConversionTickCountRel::gctRelatifAMaintenant: return ATick - TickCountMs();
    case TypeGenreConversionTickCountRel::gctTickCountAbsolu: return TickVersUtcMs(ATick);
  }
  return 0;
}

int64_t TSerialisateurParametreTickCountRel::ValeurRecueVersTick(int64_t AValeur) const {
  int64_t tick = 0;
  switch (Genre) {
    case TypeGenreConversionTickCountRel::gctRelatifAMaintenant: tick = AValeur + TickCountMs(); break;
    case TypeGenreConversionTickCountRel::gctTickCountAbsolu: tick = UtcMsVersTick(AValeur); break;
    default: return 0;
  }
  return Arrondir(tick, Precision);
}

void TSerialisateurParametreTickCountRel::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                              TypeClasseFormatSerialisation, bool) {
  int64_t tick;
  std::memcpy(&tick, AConteneur->AdresseValeur(), sizeof tick);
  AFormateur->EcrireInt64(TickVersValeurEnvoyee(tick));
}

void TSerialisateurParametreTickCountRel::DeserialiserConteneur(TConteneurParametre* AConteneur,
                                                                IFormatter* AFormateur, TypeClasseFormatSerialisation,
                                                                bool) {
  const int64_t tick = ValeurRecueVersTick(AFormateur->LireInt64());
  std::memcpy(AConteneur->AdresseValeur(), &tick, sizeof tick);
}

void TSerialisateurParametreTickCountRel::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Serialiser(AFormateur, AFormat);
  AFormateur->MethodesParametrees()->Ecrire(Genre);
  AFormateur->EcrireInt64(Precision);
}

void TSerialisateurParametreTickCountRel::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Deserialiser(AFormateur, AFormat);
  Genre = AFormateur->MethodesParametrees()->Lire<TypeGenreConversionTickCountRel>();
  Precision = AFormateur->LireInt64();
}

void TSerialisateurParametreTickCountRel::SerialiserPourTrace(IFormatter* AFormateur,
                                                              TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::SerialiserPourTrace(AFormateur, AFormat);
  AFormateur->EcrireDebutElement(u"Genre");
  AFormateur->EcrireString(String(NomValeur(Genre)));
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"Precision");
  AFormateur->EcrireInt64(Precision);
  AFormateur->EcrireFinElement();
}

} // namespace Quorlin
