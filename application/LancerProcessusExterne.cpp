#include "application/LancerProcessusExterne.h"

#include "foundation/ExceptionSysteme.h"
#include "platform/processus/Processus.h"

namespace Quorlin {

bool LancerProcessusExterne(const String& AFichier, const std::vector<String>& AParametres, const String& AJournal,
                            bool ALeverErreur) {
  const int32_t code = DemarrerProgrammeDetache(AFichier, AParametres, AJournal);
  if (code == 0) return true;
  if (ALeverErreur)
    throw Exception(Res(RS_ImpossibleDeLancer_SDS),
                    {AFichier, code, TexteErreurSysteme(static_cast<uint32_t>(code))});
  return false;
}

} // namespace Quorlin
