// A file stream whose sharing mode binds every opener of the file, in this
// process or another, on this machine or (through the file server's lock
// manager) on another: data files of the record databases and journals that
// several programs open on a share.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_RESSOURCE(FluxFichierPartage, RS_ViolationPartage,
             u"Le processus ne peut pas accéder au fichier car ce fichier est utilisé par un autre processus.")

// How a data file is opened: access, and what is left to other openers.
QL_ENUMERATION(TypeModeOuvertureFichier, GOF_Aucun, GOF_LectureSeule, GOF_LectureEcriture,
               GOF_LectureEcritureExclusive, GOF_LectureSeuleExclusive)

// The file mode (fmOpen… | fmShare…) of an opening mode.
uint16_t ModeDOuverture(TypeModeOuvertureFichier AMode);

// Opens an existing file with an access mode and a share flag of the run
// time's file modes (fmCreate is not accepted).  The sharing rules are those
// of the earlier Windows programs: an opening fails when its access is denied
// by an opener already there, or when it denies an access an opener already
// has.  They are kept as advisory open-file-description locks on bytes far
// past any data, so they bind only the openers that use this class; on a file
// system without locks the file is opened without them.
class TFluxFichierPartage : public TFileStream {
  QL_CLASSE(TFluxFichierPartage, TFileStream)
public:
  // EFOpenError with the system's reason, or with RS_ViolationPartage when
  // the sharing rules refuse the opening.
  TFluxFichierPartage(const String& ANomFichier, uint16_t AMode);
};

} // namespace Quorlin
