// Feeds arbitrary bytes to the outbox base as the record file its store
// holds (image then command files): the header, the "PARAM" section, the
// stored tables of each version, the appended commands.  The reading either
// succeeds or reports an error; a crash, a leak, an allocation sized by the
// bytes or an escaping exception of another kind is a finding.
#include "common/foundation/InformationApplication.h"
#include "outbox/InstanciateurBaseBBEE.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  static TRef<IInformationApplication> information(Nouveau<TInformationApplication>(
      u"Fuzz", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2026, 1},
      TypePlateforme::win64, TypePaysDistribution::BELGIQUE, 0));
  TRef<TInstanciateurBaseBBEE> instanciateur(Nouveau<TInstanciateurBaseBBEE>(information.Get(), OptionNotificationBBEE));
  TBaseXi* tables = nullptr;
  TNetBase* base = nullptr;
  instanciateur->InstancierBase(GenreBaseBBEECourante, tables, base);
  try {
    LireBaseBBEEDepuisOctets(base, TBytes(AOctets, AOctets + ATaille));
  } catch (const Exception&) {
    // A refused record file: reported, as it should be.
  }
  base->Liberer();
  delete tables;
  return 0;
}
