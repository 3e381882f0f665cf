// The data folders of the suite's other programs installed beside the
// controller, as those programs write them in the application-level
// settings file: INFOSSERVEURANNEXE/REPERTOIREDATA_<KIND>.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

class TPersistanceInfosServeurAnnexe : public TClasseNonInstanciable {
public:
  // Empty when the settings file, the element or the folder is missing.
  static String GetRepertoireData(TypeGenreApplicationQuorlin AApplication);
};

} // namespace Quorlin
