/*
 * Checks how a path or a system error code becomes a disk status, how a path is led back to its
 * mount point, and how remote disks and volume numbers are told. The tests run against the
 * machine's real file systems: a temporary folder, /proc, /dev/shm and, if there is one, a local
 * disk taken from the mount table. They therefore need Linux, and the checks on the local disk are
 * skipped where none is mounted.
 */
#include "foundation/DisqueInfos.h"

#include "foundation/ExceptionSysteme.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

using namespace Quorlin;

namespace DisqueInfosTest {
using QuorlinTest::TDossierTemporaire;

namespace {

// Mount point of a local ext4/xfs/btrfs file system on a block device, when
// the machine has one.
String PointDeMontageDisqueLocal() {
  std::ifstream montages("/proc/self/mounts");
  std::string ligne;
  while (std::getline(montages, ligne)) {
    std::istringstream l(ligne);
    std::string peripherique, point, type;
    // The first three fields of a line are the device, the mount point and the type; the rest is
    // ignored. For example "/dev/sda1 / ext4 rw 0 0" gives "/". The first match wins, and no match
    // gives an empty text.
    l >> peripherique >> point >> type;
    if (peripherique.rfind("/dev/", 0) == 0 && (type == "ext4" || type == "xfs" || type == "btrfs"))
      return U(point);
  }
  return String();
}

} // namespace

TEST(DisqueInfos, StatutDUnDossierSelonSonEtat) {
  TDossierTemporaire dossier;
  const String present = dossier.CheminChaine();
  const String absent = present + u"/absent";

  // Filled in beforehand so that a success can be seen to leave it untouched.
  String message = u"inchangé";
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(present, &message, true), EDiskStatus::DS_DiskHasFiles);
  EXPECT_EQ(message, u"inchangé") << "no message on success";

  // With true the text is a folder that must itself exist. The message joins the system's error
  // text and the folder, with a slash added.
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(absent, &message, true), EDiskStatus::DS_PathNotFound);
  EXPECT_EQ(message, TexteErreurSysteme(ENOENT) + u" (" + absent + u"/)");
  EXPECT_TRUE(TDisqueInfos::LeDisqueEstPret(present, nullptr, true));
  EXPECT_FALSE(TDisqueInfos::LeDisqueEstPret(absent, nullptr, true));

  // As a path, only the disk that holds it is tested: a missing file on a
  // present disk is fine.
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(absent + u"/plus/loin.dat", nullptr, false), EDiskStatus::DS_DiskHasFiles);

  // An empty path gives no known status, and a general message; only its beginning is compared.
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(u"", &message, true), EDiskStatus::DS_UnKnown);
  EXPECT_EQ(message.rfind(u"Le disque est inaccessible. (", 0), 0u) << U8(message);
}

TEST(DisqueInfos, PartieLecteurEstLePointDeMontage) {
  EXPECT_EQ(TDisqueInfos::PartieLecteur(u"/proc/self/status"), u"/proc");
  // Parts that do not exist are passed over until an existing mount point is reached.
  EXPECT_EQ(TDisqueInfos::PartieLecteur(u"/proc/absent/x/y"), u"/proc");
  EXPECT_EQ(TDisqueInfos::PartieLecteur(u"/"), u"/");
  TDossierTemporaire dossier;
  String lecteur = TDisqueInfos::PartieLecteur(dossier.CheminChaine() + u"/a/b");
  // The mount point of the temporary folder depends on the machine, so the test only asks that it
  // be a prefix of the path.
  EXPECT_EQ(dossier.CheminChaine().rfind(lecteur, 0), 0u) << U8(lecteur);
}

TEST(DisqueInfos, ErreursSystemeEtDisquePret) {
  struct Cas {
    int Code;
    EDiskStatus Statut;
    bool Pret;
  };
  // Each row leads from an error code to a status, then to readiness. A full disk still counts as
  // ready, while a write-protected one does not.
  const Cas cas[] = {
      {ENOENT, EDiskStatus::DS_PathNotFound, false},
      {ENOTDIR, EDiskStatus::DS_PathNotFound, false},
      {ENOMEDIUM, EDiskStatus::DS_NoDiskInDrive, false},
      {EIO, EDiskStatus::DS_DiskIsUnAccessible, false},
      {ENOSPC, EDiskStatus::DS_DiskIsFull, true},
      {ESTALE, EDiskStatus::DS_NetworkUnReachable, false},
      {ENOTCONN, EDiskStatus::DS_NetworkUnReachable, false},
      {EHOSTUNREACH, EDiskStatus::DS_NetworkUnReachable, false},
      {EUCLEAN, EDiskStatus::DS_DiskIsCorrupted, false},
      {EMEDIUMTYPE, EDiskStatus::DS_DiskIsUnFormatted, false},
      {EROFS, EDiskStatus::DS_DiskIsWriteProtected, false},
      {EACCES, EDiskStatus::DS_UnKnown, false},
      {0, EDiskStatus::DS_DiskHasFiles, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(TDisqueInfos::StatutErreurSysteme(c.Code), c.Statut);
    EXPECT_EQ(TDisqueInfos::EstStatutPret(c.Statut), c.Pret);
  }
  // Statuses that no code in the table gives. A missing file or an empty disk does not make the
  // disk unready.
  EXPECT_TRUE(TDisqueInfos::EstStatutPret(EDiskStatus::DS_Success));
  EXPECT_TRUE(TDisqueInfos::EstStatutPret(EDiskStatus::DS_FileNotFound));
  EXPECT_TRUE(TDisqueInfos::EstStatutPret(EDiskStatus::DS_DiskIsEmpty));
  EXPECT_FALSE(TDisqueInfos::EstStatutPret(EDiskStatus::DS_DriveIsInvalid));
}

TEST(QLPartition, DisqueDistantEtNumeroDeVolume) {
  // Empty text is not remote, whereas a path that is no mount point, or does not exist, counts as
  // remote.
  EXPECT_FALSE(TQLPartition::EstDisqueDistant(u""));
  EXPECT_TRUE(TQLPartition::EstDisqueDistant(u"/proc")) << "kernel file system";
  EXPECT_TRUE(TQLPartition::EstDisqueDistant(u"/dev/shm")) << "RAM disk";
  TDossierTemporaire dossier;
  EXPECT_TRUE(TQLPartition::EstDisqueDistant(dossier.CheminChaine())) << "not a mount point";
  EXPECT_TRUE(TQLPartition::EstDisqueDistant(u"/absent/du/tout"));
  // 0 means that there is no volume number.
  EXPECT_EQ(TQLPartition::GetVolumeInformation(u"/proc/self"), 0u);
  EXPECT_EQ(TQLPartition::GetVolumeInformation(u""), 0u);

  String local = PointDeMontageDisqueLocal();
  // The skip leaves the test here; the checks above have already run.
  if (local.empty()) GTEST_SKIP() << "no local disk file system mounted";
  EXPECT_FALSE(TQLPartition::EstDisqueDistant(local));
  EXPECT_FALSE(TQLPartition::EstDisqueDistant(local + u"/")) << "a trailing separator changes nothing";
  uint32_t numero = TQLPartition::GetVolumeInformation(local);
  EXPECT_NE(numero, 0u);
  // The number belongs to the volume, so a missing file below the mount point gives the same one.
  EXPECT_EQ(TQLPartition::GetVolumeInformation(local + u"/un/fichier/absent"), numero);
}

}  // namespace DisqueInfosTest
