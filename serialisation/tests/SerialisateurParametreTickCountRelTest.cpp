/*
 * Checks the serialiser that carries millisecond tick counts between processes whose counters
 * differ. On sending, a tick becomes either a distance from now or an absolute time; on receipt it
 * is turned back into a tick of the reader's own counter. The tests go through containers and a
 * binary formatter over a memory stream, call the two conversions directly, and write and reread
 * the serialiser itself as an object.
 */
#include "serialisation/SerialisateurParametreTickCountRel.h"

#include "foundation/Temps.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/InfoServiceInvocable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Quorlin;

namespace SerialisateurParametreTickCountRelTest {

namespace {

using TFormateur = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;
TFormateur NouveauFormateur(TBytesStream& AFlux) {
  return TFormateur(Nouveau<TBinaryFormatter>(nullptr, &AFlux, false));
}
// The pointer lives no longer than the formatter; in the calls below the temporary formatter lasts
// until the end of the full expression, which covers the whole write or read.
IFormatter* F(const TFormateur& AFormateur) { return static_cast<IBinaryFormatter*>(AFormateur.get()); }

int64_t Valeur(TConteneurParametre* AConteneur) {
  int64_t v;
  // Copied bytewise, so nothing is assumed about the type the container gives its storage.
  std::memcpy(&v, AConteneur->AdresseValeur(), sizeof v);
  return v;
}

TEST(SerialisateurParametreTickCountRel, UnTickRelatifGardeSonSensSurUnAutreCompteur) {
  TRef<TSerialisateurParametreTickCountRel> s(
      Nouveau<TSerialisateurParametreTickCountRel>(TypeGenreConversionTickCountRel::gctRelatifAMaintenant, 0));
  std::unique_ptr<TConteneurParametre> envoi(s->CreerConteneur(u"AEcheance"));
  const int64_t echeance = TickCountMs() + 5000;
  std::memcpy(envoi->AdresseValeur(), &echeance, sizeof echeance);
  TBytesStream flux;
  s->SerialiserConteneur(envoi.get(), F(NouveauFormateur(flux)), nullptr, false);
  flux.SetPosition(0);
  const int64_t envoye = F(NouveauFormateur(flux))->LireInt64();
  // The wire holds the time left, not the tick: it starts at 5000 and shrinks by the milliseconds
  // spent between computing the deadline and serialising it.
  EXPECT_GT(envoye, 4000);
  EXPECT_LE(envoye, 5000);

  // The peer reads "5000 ms from now" against its own counter.
  TBytesStream recu;
  F(NouveauFormateur(recu))->EcrireInt64(5000);
  recu.SetPosition(0);
  std::unique_ptr<TConteneurParametre> lecture(s->CreerConteneur(u"AEcheance"));
  const int64_t avant = TickCountMs();
  s->DeserialiserConteneur(lecture.get(), F(NouveauFormateur(recu)), nullptr, false);
  // The reader's counter is sampled before and after the call, so the instant used inside lies
  // between the two samples and the result between those samples plus 5000.
  EXPECT_GE(Valeur(lecture.get()), avant + 5000);
  EXPECT_LE(Valeur(lecture.get()), TickCountMs() + 5000);
}

TEST(SerialisateurParametreTickCountRel, LaPrecisionArronditAuMultipleLePlusProcheMoitieVersLeHaut) {
  struct TCas {
    int64_t Tick, Precision, Attendu;
  };
  // Halves go up, towards positive values: 1500 gives 2000, but -1500 gives -1000 and not -2000. A
  // precision of 0 turns rounding off, so 1499 stays 1499.
  const TCas Cas[] = {{1499, 1000, 1000}, {1500, 1000, 2000}, {2000, 1000, 2000}, {1499, 0, 1499}, {-1500, 1000, -1000}};
  for (const TCas& C : Cas) {
    SCOPED_TRACE(C.Tick);
    TSerialisateurParametreTickCountRel s(TypeGenreConversionTickCountRel::gctTickCountAbsolu, C.Precision);
    // Sending and receiving use the same counter here, so the shift to absolute time has to cancel
    // out and leave only the rounding.
    EXPECT_EQ(s.ValeurRecueVersTick(s.TickVersValeurEnvoyee(C.Tick)), C.Attendu);
  }
  TSerialisateurParametreTickCountRel absolu(TypeGenreConversionTickCountRel::gctTickCountAbsolu, 0);
  // In absolute mode the current tick is sent as the current UTC time in milliseconds. The two
  // clocks are read one after the other, hence the comparison in seconds.
  EXPECT_EQ(absolu.TickVersValeurEnvoyee(TickCountMs()) / 1000, MaintenantUtcMs() / 1000);
}

TEST(SerialisateurParametreTickCountRel, LeGenreEtLaPrecisionVoyagentAvecLeSerialisateur) {
  TRef<TSerialisateurParametreTickCountRel> s(
      Nouveau<TSerialisateurParametreTickCountRel>(TypeGenreConversionTickCountRel::gctTickCountAbsolu, 250));
  TBytesStream flux;
  F(NouveauFormateur(flux))->EcrireObjet(s->CommeInterface(), TFSTout::ClasseFormat());
  flux.SetPosition(0);
  // The reader names the format but not the class, so the cast below shows that the stream itself
  // led back to the right one.
  TRef<IInterface> lu = F(NouveauFormateur(flux))->LireInterface(TFSTout::ClasseFormat());
  auto* relu = dynamic_cast<TSerialisateurParametreTickCountRel*>(Supports<ISerialisateurParametre>(lu).Get());
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->Genre, TypeGenreConversionTickCountRel::gctTickCountAbsolu);
  EXPECT_EQ(relu->Precision, 250);
  EXPECT_EQ(relu->Taille(), 8);
  EXPECT_TRUE(relu->EstCompatibleAvec(s.Get()));
}

} // namespace

}  // namespace SerialisateurParametreTickCountRelTest
