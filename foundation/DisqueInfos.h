// State of the disk or share that holds a folder, and whether a mounted file
// system is a fixed local disk.  Drives are folders here: a "drive" is the
// mount point of the file system that holds a path.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(DisqueInfos, RS_DisqueInaccessible, u"Le disque est inaccessible.")

QL_ENUMERATION(EDiskStatus, DS_UnKnown, DS_Success, DS_FileNotFound, DS_PathNotFound, DS_DriveIsInvalid,
               DS_DiskHasFiles, DS_DiskIsEmpty, DS_NoDiskInDrive, DS_DiskIsUnAccessible, DS_DiskIsFull,
               DS_DiskIsCorrupted, DS_DiskIsUnFormatted, DS_DiskIsWriteProtected, DS_NetworkUnReachable)

class TDisqueInfos : public TClasseNonInstanciable {
public:
  // Lists the first entry of the folder AStrLecteur (with AEstUnLecteur false,
  // of the mount point holding it) and turns the system's answer into a
  // status; never raises.  When APtrMessage is given and the listing failed,
  // it receives a readable message followed by the folder in brackets.
  static EDiskStatus GetStatutDisque(const String& AStrLecteur, String* APtrMessage, bool AEstUnLecteur);
  // False for the statuses that say the disk cannot be used at all.
  static bool LeDisqueEstPret(const String& AStrLecteur, String* APtrMessage, bool AEstUnLecteur);

  // Status of a system error code (errno) of a folder listing.
  static EDiskStatus StatutErreurSysteme(int ACode);
  static bool EstStatutPret(EDiskStatus AStatut);
  // The mount point of the file system holding APath ("/" at worst).  For a
  // path that does not exist, that of its nearest existing parent.
  static String PartieLecteur(const String& APath);
};

class TQLPartition : public TClasseNonInstanciable {
public:
  // Serial number of the volume that holds APartionName when it is a fixed
  // local disk; 0 otherwise or on failure.
  static uint32_t GetVolumeInformation(const String& APartionName);
  // False for an empty name; otherwise true unless APartionName is the mount
  // point of a fixed local disk (network shares, FUSE, removable and optical
  // media, RAM disks, unknown file systems and paths that are not a mount
  // point all answer true).
  static bool EstDisqueDistant(const String& APartionName);
};

} // namespace Quorlin
