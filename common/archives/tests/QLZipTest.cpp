/*
 * Exercises the zip archive classes from both sides: archives made by zip, 7z and Python are read
 * back here, and archives written here are checked by unzip and Python. Helper functions produce
 * repeatable content, run shell commands and read an entry by name, and the tests combine them
 * with temporary folders or in-memory streams. Where an external program must read an archive, it
 * is closed first. Other tests stay in memory and check name lookup, masks, progress, modes and
 * header changes.
 */
#include "common/archives/QLZipper.h"
#include "common/foundation/Times.h"
#include "platform/rtl/Flux.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <random>

#include <sys/wait.h>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;
namespace Pairs = QuorlinTest::Pairs;

namespace {

TBytes OctetsDe(const std::string& s) { return TBytes(s.begin(), s.end()); }
std::string TexteDe(const TBytes& b) { return std::string(b.begin(), b.end()); }

// Content that compresses some but not entirely.
std::string ContenuMixte(size_t ATaille, uint32_t AGraine) {
  // The fixed seed makes the content repeatable, so the same size and seed give the same bytes on
  // every run.
  std::mt19937 alea(AGraine);
  std::string s;
  s.reserve(ATaille);
  while (s.size() < ATaille) {
    // Half the draws append one of 50 possible text lines, which repeat and compress well; the
    // others append 64 random bytes, which hardly compress.
    if (alea() % 2) s += "ligne de texte répétée " + std::to_string(alea() % 50) + "\n";
    else for (int i = 0; i < 64; ++i) s.push_back(static_cast<char>(alea()));
  }
  // The last piece can overshoot ATaille, so the excess is cut to give the exact size.
  s.resize(ATaille);
  return s;
}

std::string LireEntree(TQLZipFile& AZip, const String& ANom) {
  const int32_t i = AZip.IndexOf(ANom);
  // A fatal ASSERT needs a void function, so a missing name is recorded here as a non-fatal
  // failure.
  EXPECT_GE(i, 0) << U8(ANom);
  TBytesStream sortie;
  AZip.Read(i, sortie, true);
  return TexteDe(sortie.Bytes());
}

std::string Python() { return Pairs::ProgrammeRequis("python3", "python3"); }

int Sortie(const std::string& ACommande) {
  const int r = std::system(ACommande.c_str());
  // system returns a wait status, not an exit code. A shell ended by a signal gives -1, which
  // cannot be mistaken for an exit code from 0 to 255.
  return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

// unzip -t answers 0 for a sound archive.
void VerifierUnzip(const fs::path& AArchive) {
  const std::string unzip = Pairs::ProgrammeRequis("unzip", "unzip");
  // The path is put between single quotes for the shell, so it must not contain one itself.
  EXPECT_EQ(Sortie(unzip + " -tqq '" + AArchive.string() + "' >/dev/null 2>&1"), 0) << AArchive;
}

} // namespace

TEST(QLZip, ArchivesOfTheThreeOtherToolsReadBackTheirBytes) {
  TDossierTemporaire dossier;
  const fs::path d = dossier.Chemin();
  fs::create_directories(d / "src" / "sous");
  // The three sizes cover a large entry with real compression, a few bytes in a subfolder, and an
  // empty entry.
  const std::string gros = ContenuMixte(300000, 7), petit = "bonjour", vide;
  Pairs::Ecrire(d / "src" / "gros.bin", gros);
  Pairs::Ecrire(d / "src" / "sous" / "petit.txt", petit);
  Pairs::Ecrire(d / "src" / "vide", vide);
  const std::string zip = Pairs::ProgrammeRequis("zip", "zip");
  const std::string sept = Pairs::ProgrammeRequis("7z", "p7zip-full");
  // Running inside src makes the entry names relative, such as sous/petit.txt. The second archive
  // uses -0, so its entries are stored without compression.
  Pairs::Executer("cd '" + (d / "src").string() + "' && " + zip + " -qr ../infozip.zip . && " + zip +
                  " -qr0 ../stocke.zip .");
  // Forces Deflate64, which the method check at the end of the loop relies on.
  Pairs::Executer("cd '" + (d / "src").string() + "' && " + sept + " a -tzip -mm=Deflate64 ../d64.zip . >/dev/null");
  // force_zip64 makes Python use Zip64 size fields even for these small entries, so both header
  // forms are read.
  for (const char* force : {"False", "True"})
    Pairs::Executer(Python() + " -c \"import zipfile,sys\nwith zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED) as z:\n"
                               " for n in ['gros.bin','sous/petit.txt','vide']:\n"
                               "  with z.open(n,'w',force_zip64=" + force + ") as e: e.write(open(sys.argv[2]+'/'+n,'rb').read())\" '" +
                    (d / (std::string("py") + force + ".zip")).string() + "' '" + (d / "src").string() + "'");
  for (const char* nom : {"infozip.zip", "stocke.zip", "d64.zip", "pyFalse.zip", "pyTrue.zip"}) {
    SCOPED_TRACE(nom);
    TQLZipFile z;
    z.Open(U((d / nom).string()), TZipMode::zmRead);
    EXPECT_EQ(LireEntree(z, u"gros.bin"), gros);
    // The entry was stored with a slash and is looked up with a backslash.
    EXPECT_EQ(LireEntree(z, u"sous\\petit.txt"), petit);
    EXPECT_EQ(LireEntree(z, u"vide"), vide);
    if (std::string(nom) == "d64.zip") {
      // Method 9 is Deflate64. Without this check, an archive that fell back to plain Deflate
      // would pass and prove nothing about that decoder.
      EXPECT_EQ(z.FileInfo(z.IndexOf(u"gros.bin")).CompressionMethod, 9);
    }
  }
}

TEST(QLZip, ArchivesWrittenHerePassUnzipAndPython) {
  TDossierTemporaire dossier;
  const fs::path d = dossier.Chemin();
  const std::string gros = ContenuMixte(2'000'000, 3);
  Pairs::Ecrire(d / "disque.txt", "du disque");
  const fs::path archive = d / "ecrit.zip";
  {
    // The block ends before the checks, so the zipper is closed and its reference released when
    // other programs open the file.
    TRef<IZipper> z(Nouveau<TQLZipper>());
    z->Open(U(archive.string()));
    z->AddBytes(u"gros.bin", OctetsDe(gros));
    TBytesStream flux(OctetsDe("par flux"));
    flux.SetPosition(5);  // rewound before it is read
    z->AddStream(u"dossier/flux.txt", flux);
    // An empty entry name makes the entry take the file's own name, disque.txt, without its
    // folder.
    z->AddFile(U((d / "disque.txt").string()), String());
    z->AddBytes(u"été/ünïcode.txt", OctetsDe("accents"));
    z->AddBytes(u"vide", TBytes());
    z->Close();
  }
  VerifierUnzip(archive);
  const fs::path sortie = d / "py.txt";
  // testzip reads every member and checks its CRC, returning None when all are good. The script
  // then writes name:length for each entry.
  Pairs::Executer(Python() + " -c \"import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
                             "open(sys.argv[2],'w').write('|'.join(i.filename+':'+str(len(z.read(i))) for i in z.infolist()))\" '" +
                  archive.string() + "' '" + sortie.string() + "'");
  // Entries come back in the order they were added. The length 8 for flux.txt is all of \"par
  // flux\", although the stream stood at position 5 when it was added.
  EXPECT_EQ(Pairs::Lire(sortie), "gros.bin:2000000|dossier/flux.txt:8|disque.txt:9|été/ünïcode.txt:7|vide:0");
}

TEST(QLZip, SeventyThousandEntriesUseZip64RecordsThatOthersRead) {
  TDossierTemporaire dossier;
  const fs::path archive = dossier.Chemin() / "grand.zip";
  // The classic end record counts entries in 16 bits, at most 65535, so 70000 entries need the
  // Zip64 records.
  constexpr int32_t Nombre = 70000;
  {
    TQLZipFile z;
    z.Open(U(archive.string()), TZipMode::zmWrite);
    for (int32_t i = 0; i < Nombre; ++i) z.Add(OctetsDe(std::to_string(i)), u"f/" + IntToStr(i), ZipMethodeStockee);
    z.Close();
  }
  const std::string octets = Pairs::Lire(archive);
  EXPECT_NE(octets.find(std::string("PK\x06\x06", 4)), std::string::npos);  // Zip64 end record
  EXPECT_NE(octets.find(std::string("PK\x06\x07", 4)), std::string::npos);  // and its locator
  VerifierUnzip(archive);
  const fs::path sortie = dossier.Chemin() / "n.txt";
  Pairs::Executer(Python() + " -c \"import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\n"
                             "open(sys.argv[2],'w').write(str(len(z.infolist()))+' '+z.read('f/69999').decode())\" '" +
                  archive.string() + "' '" + sortie.string() + "'");
  // The last entry lies beyond the 16-bit limit, so reading it shows that the full directory is
  // reachable, not just that the count is right.
  EXPECT_EQ(Pairs::Lire(sortie), "70000 69999");
  TQLZipFile z;
  z.Open(U(archive.string()), TZipMode::zmRead);
  ASSERT_EQ(z.FileCount(), Nombre);
  // The upper-case F finds the entry stored as f/12345.
  EXPECT_EQ(LireEntree(z, u"F/12345"), "12345");
}

TEST(QLZip, AnUnchangedReadWriteArchiveIsNeitherRewrittenNorChanged) {
  TDossierTemporaire dossier;
  const fs::path archive = dossier.Chemin() / "a.zip";
  Pairs::Executer("cd '" + dossier.Chemin().string() + "' && echo contenu > x.txt && " +
                  Pairs::ProgrammeRequis("zip", "zip") + " -q a.zip x.txt");
  const std::string avant = Pairs::Lire(archive);
  // The inode is noted along with the bytes: replacing the file by an identical copy would keep
  // the bytes but normally change the inode.
  struct stat st1 {};
  ::stat(archive.c_str(), &st1);
  {
    TRef<IZipper> z(Nouveau<TQLZipper>());
    z->Open(U(archive.string()));
    EXPECT_EQ(z->FileCount(), 1);
    z->AddFile(U((dossier.Chemin() / "x.txt").string()), u"X.TXT");  // already there: nothing added
    z->Close();
  }
  struct stat st2 {};
  ::stat(archive.c_str(), &st2);
  EXPECT_EQ(Pairs::Lire(archive), avant);
  EXPECT_EQ(st1.st_ino, st2.st_ino);
}

TEST(QLZip, AddingToAnExistingArchiveKeepsItsEntriesAndPassesUnzip) {
  TDossierTemporaire dossier;
  const fs::path archive = dossier.Chemin() / "a.zip";
  Pairs::Executer("cd '" + dossier.Chemin().string() + "' && echo premier > p.txt && " +
                  Pairs::ProgrammeRequis("zip", "zip") + " -q a.zip p.txt");
  {
    TRef<IZipper> z(Nouveau<TQLZipper>());
    z->Open(U(archive.string()));
    z->AddBytes(u"second.txt", OctetsDe("second"));
    z->AddBytes(u"p.txt", OctetsDe("homonyme"));  // bytes are added even under a present name
    z->Close();
  }
  VerifierUnzip(archive);
  TQLZipFile z;
  z.Open(U(archive.string()), TZipMode::zmRead);
  // The entry from zip, second.txt and the second p.txt: adding bytes replaces nothing.
  ASSERT_EQ(z.FileCount(), 3);
  EXPECT_EQ(LireEntree(z, u"p.txt"), "homonyme");  // the newest of two equal names
  TBytesStream premier;
  // Name lookup gives the newer p.txt, so the older one is reached through its index.
  z.Read(0, premier, true);
  EXPECT_EQ(TexteDe(premier.Bytes()), "premier\n");
  EXPECT_EQ(LireEntree(z, u"second.txt"), "second");
}

TEST(QLZip, ACompressedEntryMovesBetweenArchivesUnchanged) {
  TDossierTemporaire dossier;
  const std::string contenu = ContenuMixte(100000, 11);
  TBytesStream source;
  TZipHeader origine;
  std::unique_ptr<TStream> flux;
  {
    TQLZipFile z;
    z.Open(&source, TZipMode::zmWrite);
    z.Add(OctetsDe(contenu), u"data.bin");
    z.Close();
    // The archive was just written to this stream, so it is rewound before being opened for
    // reading.
    source.SetPosition(0);
    z.Open(&source, TZipMode::zmRead);
    origine = z.FileInfo(0);
    // The caller owns the returned stream. It is used after z is destroyed, while source stays
    // alive until the end of the test.
    flux.reset(z.RecupererFluxCompresse(0));
    // The stream is handed over positioned at its end, and the same one serves both rounds of the
    // loop below, so adding it must not depend on the caller rewinding it.
    EXPECT_EQ(flux->Position(), flux->Size());
  }
  // An empty new name keeps the entry's own name, data.bin; the other round renames it.
  for (const String& nouveauNom : {String(), String(u"renommé.bin")}) {
    SCOPED_TRACE(U8(nouveauNom));
    const fs::path cible = dossier.Chemin() / (nouveauNom.empty() ? "meme.zip" : "renomme.zip");
    {
      TQLZipFile z;
      z.Open(U(cible.string()), TZipMode::zmWrite);
      // Another entry goes first, so the moved one lands at a different offset and index than in
      // its source archive.
      z.Add(OctetsDe("autre"), u"autre.txt");
      z.AjouterFluxCompresse(nouveauNom, *flux);
      z.Close();
    }
    VerifierUnzip(cible);
    TQLZipFile z;
    z.Open(U(cible.string()), TZipMode::zmRead);
    const String nom = nouveauNom.empty() ? String(u"data.bin") : nouveauNom;
    const TZipHeader& h = z.FileInfo(z.IndexOf(nom));
    // Equal CRC and equal sizes, compressed and not, go with a copy of the compressed data;
    // reading the entry then proves that it still decompresses.
    EXPECT_EQ(h.CRC32, origine.CRC32);
    EXPECT_EQ(h.TailleCompressee(), origine.TailleCompressee());
    EXPECT_EQ(h.TailleDecompressee(), origine.TailleDecompressee());
    EXPECT_EQ(LireEntree(z, nom), contenu);
  }
}

TEST(QLZip, AStaleUnicodePathBlockIsDroppedWhenTheMovedEntryIsRenamed) {
  // An entry whose Unicode Path block names its old stored name.
  TDossierTemporaire dossier;
  const fs::path archive = dossier.Chemin() / "u.zip";
  // Block 0x7075 holds a version byte, the CRC of the stored name and the UTF-8 name. Its length
  // is 5 + 11 = 16 here, since é takes two bytes. The CRC ties the block to ancien.txt.
  Pairs::Executer(Python() + " -c \"import zipfile,sys,struct,zlib\nzi=zipfile.ZipInfo('ancien.txt')\n"
                             "n='ancién.txt'.encode()\nzi.extra=struct.pack('<HHBI',0x7075,5+len(n),1,zlib.crc32(b'ancien.txt'))+n\n"
                             "z=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr(zi,b'abc')\nz.close()\" '" + archive.string() + "'");
  TQLZipFile z;
  z.Open(U(archive.string()), TZipMode::zmRead);
  EXPECT_TRUE(z.TesterExtraFields(z.FileInfo(0)));
  // The sound block names the extracted file.
  EXPECT_EQ(fs::path(U8(z.Extract(0, U((dossier.Chemin() / "out").string())))).filename(), "ancién.txt");
  std::unique_ptr<TStream> flux(z.RecupererFluxCompresse(0));
  TBytesStream cible;
  TQLZipFile c;
  c.Open(&cible, TZipMode::zmWrite);
  c.AjouterFluxCompresse(u"nouveau.txt", *flux);
  // After the rename the block's CRC no longer matches the stored name, so it must go. It was the
  // sole block, which leaves the extra field empty.
  EXPECT_TRUE(c.FileInfo(0).ExtraField.empty());
}

TEST(QLZip, LookupsIgnoreAsciiCaseAndSlashDirectionOnly) {
  TBytesStream flux;
  TQLZipFile z;
  z.Open(&flux, TZipMode::zmWrite);
  z.Add(OctetsDe("1"), u"Dossier/Fichier.TXT");
  z.Add(OctetsDe("2"), u"école/Été.txt");
  z.Add(OctetsDe("3"), u"i.txt");
  // Indexes follow the order of the Add calls and can be looked up before Close. É and é stay
  // distinct because case is folded for ASCII letters alone, and İ does not match i.
  struct TCas {
    const char16_t* Nom;
    int32_t Index;
  } cas[] = {{u"dossier\\fichier.txt", 0}, {u"DOSSIER/FICHIER.TXT", 0}, {u"école\\Été.txt", 1},
             {u"ÉCOLE/été.txt", -1},       {u"I.TXT", 2},               {u"İ.txt", -1}, {u"absent", -1}};
  for (const TCas& c : cas) EXPECT_EQ(z.IndexOf(c.Nom), c.Index) << U8(c.Nom);
  // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(z.FileInfo(3), ERangeError);
  EXPECT_THROW(z.FileInfo(-1), ERangeError);
  EXPECT_THROW(z.ChangerExternalAttributes(7, 0), ERangeError);
}

TEST(QLZip, TheMaskTable) {
  // Inner stars may match nothing, as A*B*C does with ABC, but a final star needs at least one
  // character, so ABC* refuses ABC. The mask *.* also accepts a name without a dot. Drive and
  // share prefixes are ignored, masks are separated by semicolons with blanks around them dropped,
  // and an empty list matches nothing. Unlike IndexOf, case folding covers accented letters here.
  struct TCas {
    const char16_t* Masques;
    const char16_t* Nom;
    bool Dossier;
    bool Attendu;
  } cas[] = {
      {u"A*B*C", u"AXXBYYC", false, true},  {u"A*B*C", u"ABC", false, true},      {u"*.*", u"LISEZMOI", false, true},
      {u"ABC*", u"ABCD", false, true},      {u"ABC*", u"ABC", false, false},      {u"?", u"", false, false},
      {u"?", u"X", false, true},            {u"*", u"", false, false},            {u"*.txt", u"doc/a.TXT", false, true},
      {u"doc\\*.txt", u"DOC/a.txt", false, true}, {u"doc\\*.txt", u"autre/a.txt", false, false},
      {u"C:\\doc\\*.txt", u"doc/a.txt", false, true}, {u"\\\\serveur\\part\\*.txt", u"a.txt", false, true},
      {u" *.bin ; *.txt ", u"a.txt", false, true}, {u"", u"a.txt", false, false}, {u"é*", u"ÉTÉ", false, true},
      {u"doc", u"doc/", true, true},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(CorrespondMasquesZip(c.Masques, c.Nom, c.Dossier), c.Attendu) << U8(c.Masques) << " / " << U8(c.Nom);
}

TEST(QLZip, ProgressPercentages) {
  // The result is cut down, not rounded: 199 of 200 is 99.5 and gives 99, so 100 means the end was
  // reached. Positions outside the range are clamped, and a zero size gives 0 instead of a
  // division by zero.
  struct TCas {
    int64_t Position, Taille;
    int32_t Pourcent;
  } cas[] = {{0, 100, 0}, {-5, 100, 0}, {5, 0, 0}, {50, 200, 25}, {199, 200, 99}, {200, 200, 100}, {300, 200, 100}};
  for (const TCas& c : cas) EXPECT_EQ(PourcentageProgressionZip(c.Position, c.Taille), c.Pourcent);
}

TEST(QLZip, TheReaderExtractsByMaskWithFoldersAndReportsProgress) {
  TDossierTemporaire dossier;
  TBytesStream flux;
  {
    TQLZipFile z;
    z.Open(&flux, TZipMode::zmWrite);
    z.Add(OctetsDe(ContenuMixte(50000, 1)), u"a/un.txt");
    z.Add(OctetsDe("x"), u"a/deux.bin");
    // An empty entry whose name ends in a slash stands for a folder.
    z.Add(TBytes(), u"a/");
    z.Add(OctetsDe("y"), u"trois.txt");
    z.Close();
  }
  TRef<IUnZipper> u(Nouveau<TQLUnZipper>());
  // The stream is passed on as the writer left it, without a rewind by the caller.
  u->OpenStream(&flux);
  u->SetPath(U((dossier.Chemin() / "o").string()));
  // With this option the entry's folder is recreated under the target path, giving o/a/un.txt.
  u->SetOptions(OptionZipSousDossiers);
  std::vector<int32_t> pourcents;
  u->SetOnProgress([&](TObjet*, int32_t p) { pourcents.push_back(p); });
  u->ExtractMasks(u"*.txt");
  EXPECT_TRUE(fs::exists(dossier.Chemin() / "o" / "a" / "un.txt"));
  EXPECT_TRUE(fs::exists(dossier.Chemin() / "o" / "trois.txt"));
  EXPECT_FALSE(fs::exists(dossier.Chemin() / "o" / "a" / "deux.bin"));
  ASSERT_FALSE(pourcents.empty());
  EXPECT_EQ(pourcents.back(), 100);
  u->Select(u"a\\*", false);
  // Both files under a/ are selected, but not the folder entry a/ at index 2.
  EXPECT_EQ(u->SelectedIndexes(), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(u->IsSelected(1));
  // Names are given back with backslashes, although the entry was added with a slash.
  EXPECT_EQ(u->GetFileName(0), u"a\\un.txt");
  u->Close();  // on a stream: stays readable
  EXPECT_TRUE(u->Active());
  TBytesStream sortie;
  u->ExtractToStream(u"TROIS.txt", sortie);
  EXPECT_EQ(TexteDe(sortie.Bytes()), "y");
}

TEST(QLZip, WritingOutsideTheRightModeIsRefusedWithItsMessage) {
  TBytesStream flux;
  TQLZipFile z;
  z.Open(&flux, TZipMode::zmWrite);
  EXPECT_EQ(MessageDe([&] { z.Add(OctetsDe("x"), String()); }), u"Le nom de fichier ne doit pas être vide");
  // The refused empty name leaves the archive open and usable, so this addition succeeds.
  z.Add(OctetsDe("x"), u"x");
  TBytesStream sortie;
  EXPECT_EQ(MessageDe([&] { z.Read(0, sortie); }), u"Le fichier doit être ouvert en lecture");
  z.Close();
  flux.SetPosition(0);
  z.Open(&flux, TZipMode::zmRead);
  EXPECT_EQ(MessageDe([&] { z.Add(OctetsDe("y"), u"y"); }), u"Le fichier doit être ouvert en écriture");
  TBytesStream vide;
  // An empty stream holds no archive to read. The failed Open leaves the object closed, even
  // though it was open for reading just before.
  EXPECT_THROW(z.Open(&vide, TZipMode::zmRead), EReadError);
  EXPECT_EQ(z.Mode(), TZipMode::zmClosed);
}

TEST(QLZip, HeaderChangesReachTheCentralDirectoryAndTheExtractedFile) {
  TDossierTemporaire dossier;
  const fs::path archive = dossier.Chemin() / "d.zip";
  {
    TQLZipFile z;
    z.Open(U(archive.string()), TZipMode::zmWrite);
    z.Add(OctetsDe("daté"), u"date.txt");
    // The fraction of the date value is the time of day, so 0.5 is noon.
    z.ChangerDateDerniereModification(0, ComposerDate(2024, 3, 15) + 0.5);  // 12:00:00
    z.ChangerExternalAttributes(0, 0x21);  // archive, read-only
    z.Close();
  }
  TQLZipFile z;
  z.Open(U(archive.string()), TZipMode::zmRead);
  // The DOS format counts years from 1980, so 2024 is stored as 44 from bit 25, then month, day
  // and hour. Minutes and seconds are zero and add no bits.
  EXPECT_EQ(z.FileInfo(0).ModifiedDateTime, (44u << 25) | (3u << 21) | (15u << 16) | (12u << 11));
  EXPECT_EQ(z.FileInfo(0).ExternalAttributes, 0x21u);
  EXPECT_THROW(z.ChangerExternalAttributes(0, 0), EZipException);  // read mode
  const fs::path sortie = fs::path(U8(z.Extract(0, U((dossier.Chemin() / "o").string()))));
  struct stat st {};
  ASSERT_EQ(::stat(sortie.c_str(), &st), 0);
  std::tm tm{};
  // DOS times carry no time zone, so the file's time is compared as local time.
  localtime_r(&st.st_mtime, &tm);
  EXPECT_EQ(tm.tm_year + 1900, 2024);
  EXPECT_EQ(tm.tm_mday, 15);
  EXPECT_EQ(tm.tm_hour, 12);
  EXPECT_EQ(st.st_mode & 0222, 0u);  // the read-only bit cleared the write bits
}
