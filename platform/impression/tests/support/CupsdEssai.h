// A print server of the tests: cupsd started on its own configuration folder,
// listening on the loopback address on a free port, with one raw queue whose
// jobs are written to a file; CUPS_SERVER points the process at it.  A
// missing cupsd is a failure that names the package to install.
#pragma once

#include "tests/support/PairsReseauEssai.h"

#include <map>
#include <vector>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>

namespace QuorlinTest {

class TCupsdEssai {
public:
  // AFile: the name of the queue.
  explicit TCupsdEssai(const std::string& AFile = "Essai") : FDossier("cupsd"), FFile(AFile) {
    namespace fs = std::filesystem;
    const std::string cupsd = Pairs::ProgrammeRequis("cupsd", "cups-daemon");
    Pairs::ProgrammeRequis("ipptool", "cups-ipp-utils");
    Pairs::ProgrammeRequis("cupsaccept", "cups-client");
    Pairs::ProgrammeRequis("lpadmin", "cups-client");
    const fs::path d = FDossier.Chemin();
    for (const char* s : {"spool", "tmp", "cache", "state", "log", "ppd", "sortie"}) fs::create_directories(d / s);
    fs::permissions(d / "sortie", fs::perms::all);
    fs::permissions(d / "tmp", fs::perms::all);
    // The queue's device: a backend that appends each job's document to
    // the output and notes its copies and options, one line a job.
    fs::create_directories(d / "serverbin" / "backend");
    // The server starts its children through its own helpers.
    fs::create_directory_symlink("/usr/lib/cups/daemon", d / "serverbin" / "daemon");
    const fs::path backend = d / "serverbin" / "backend" / "essai";
    Pairs::Ecrire(backend, "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct essai \"Essai\" \"Essai\"'; exit 0; }\n"
                           "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi >> '" + Sortie().string() + "'\n"
                           "echo \"$1 $4 $5\" >> '" + Journal().string() + "'\n");
    fs::permissions(backend, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    FPort = Pairs::PortLibre();
    Pairs::Ecrire(d / "cupsd.conf", "Listen 127.0.0.1:" + std::to_string(FPort) +
                                        "\nServerName 127.0.0.1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                        "DefaultAuthType None\nPreserveJobHistory Yes\nMaxJobs 0\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n");
    Pairs::Ecrire(d / "cups-files.conf",
                  "ServerRoot " + d.string() + "\nRequestRoot " + (d / "spool").string() +
                      "\nTempDir " + (d / "tmp").string() + "\nCacheDir " + (d / "cache").string() +
                      "\nStateDir " + (d / "state").string() + "\nErrorLog " + (d / "log/error_log").string() +
                      "\nAccessLog " + (d / "log/access_log").string() + "\nPageLog " +
                      (d / "log/page_log").string() + "\nServerBin " + (d / "serverbin").string() + "\nSystemGroup root\n");
    Pairs::Ecrire(d / "printers.conf", "<DefaultPrinter " + FFile + ">\nInfo " + FFile + "\nDeviceURI essai:/" + FFile + "\nState Idle\nAccepting Yes\nShared No\n"
                                           "</DefaultPrinter>\n");
    FProcessus = std::make_unique<Pairs::TProcessus>(
        std::vector<std::string>{cupsd, "-f", "-c", (d / "cupsd.conf").string(), "-s", (d / "cups-files.conf").string()},
        d / "cupsd.log");
    if (!Pairs::AttendrePort(FPort))
      throw std::runtime_error("cupsd did not start: " + Pairs::Lire(d / "cupsd.log") +
                               Pairs::Lire(d / "log/error_log"));
    ::setenv("CUPS_SERVER", Serveur().c_str(), 1);
  }
  ~TCupsdEssai() {
    FProcessus.reset();
    ::unsetenv("CUPS_SERVER");
  }
  TCupsdEssai(const TCupsdEssai&) = delete;
  TCupsdEssai& operator=(const TCupsdEssai&) = delete;

  std::string Serveur() const { return "127.0.0.1:" + std::to_string(FPort); }
  const std::string& File() const { return FFile; }
  // The file the queue writes its jobs to, each one after the other.
  std::filesystem::path Sortie() const { return FDossier.Chemin() / "sortie" / "sortie.prn"; }
  // One line a job: its number, its copies and its options.
  std::filesystem::path Journal() const { return FDossier.Chemin() / "sortie" / "jobs.txt"; }
  std::filesystem::path Dossier() const { return FDossier.Chemin(); }
  std::string UriFile() const { return "ipp://" + Serveur() + "/printers/" + FFile; }

  // The backend's line of that job once the device took it: its copies and
  // options; '' when it did not come.
  std::string AttendreJob(int AJob) const {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::string debut = std::to_string(AJob) + " ";
    while (std::chrono::steady_clock::now() < fin) {
      std::istringstream lignes(Pairs::Lire(Journal()));
      for (std::string l; std::getline(lignes, l);)
        if (l.rfind(debut, 0) == 0) return l;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
  }
  // One job attribute read back from the server (ipptool's Get-Job-Attributes).
  std::string AttributJob(int AJob, const std::string& AAttribut) const {
    const std::filesystem::path test = FDossier.Chemin() / "get-job.test";
    Pairs::Ecrire(test, "{\nOPERATION Get-Job-Attributes\nGROUP operation-attributes-tag\n"
                        "ATTR charset attributes-charset utf-8\nATTR naturalLanguage attributes-natural-language en\n"
                        "ATTR uri printer-uri $uri\nATTR integer job-id " + std::to_string(AJob) +
                        "\nDISPLAY " + AAttribut + "\n}\n");
    const std::filesystem::path sortie = FDossier.Chemin() / "get-job.txt";
    std::system(("ipptool -t -v " + UriFile() + " " + test.string() + " > " + sortie.string() + " 2>&1").c_str());
    std::istringstream lignes(Pairs::Lire(sortie));
    const std::string cle = AAttribut + " (";
    for (std::string l; std::getline(lignes, l);) {
      const size_t p = l.find(cle);
      if (p == std::string::npos) continue;
      const size_t egal = l.find(" = ", p);
      if (egal != std::string::npos) return l.substr(egal + 3);
    }
    return std::string();
  }
  // The queue refuses jobs, or takes them again.
  void Accepter(bool AAccepter) const {
    Pairs::Executer(std::string(AAccepter ? "cupsaccept" : "cupsreject") + " -h " + Serveur() + " " + FFile);
  }

  // One more queue on the same device, whose description offers these
  // papers (PPD names: "A4", "A5", "Letter", "Legal"), the first by default.
  void AjouterFile(const std::string& ANom, const std::vector<std::string>& APapiers) const {
    // Points, width and length.
    const std::map<std::string, std::pair<int, int>> tailles = {
        {"A4", {595, 842}}, {"A5", {420, 595}}, {"Letter", {612, 792}}, {"Legal", {612, 1008}}};
    std::string taille, region, zone, dimension;
    for (const std::string& p : APapiers) {
      const auto [l, h] = tailles.at(p);
      const std::string dim = std::to_string(l) + " " + std::to_string(h);
      taille += "*PageSize " + p + "/" + p + ": \"<</PageSize[" + dim + "]>>setpagedevice\"\n";
      region += "*PageRegion " + p + "/" + p + ": \"<</PageSize[" + dim + "]>>setpagedevice\"\n";
      zone += "*ImageableArea " + p + "/" + p + ": \"18 36 " + std::to_string(l - 18) + " " + std::to_string(h - 36) + "\"\n";
      dimension += "*PaperDimension " + p + "/" + p + ": \"" + dim + "\"\n";
    }
    const std::string& d = APapiers.front();
    const std::filesystem::path ppd = FDossier.Chemin() / (ANom + ".ppd");
    Pairs::Ecrire(ppd, "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                       "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"ESSAI.PPD\"\n"
                       "*Manufacturer: \"Essai\"\n*Product: \"(Essai)\"\n*ModelName: \"Essai\"\n"
                       "*ShortNickName: \"Essai\"\n*NickName: \"Essai\"\n*PSVersion: \"(3010.000) 0\"\n"
                       "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                       "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                       "*TTRasterizer: Type42\n"
                       // The device takes the PDF as it comes, like the first queue.
                       "*cupsFilter: \"application/pdf 0 -\"\n"
                       "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
                       "*DefaultPageSize: " + d + "\n" + taille + "*CloseUI: *PageSize\n"
                       "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
                       "*DefaultPageRegion: " + d + "\n" + region + "*CloseUI: *PageRegion\n"
                       "*DefaultImageableArea: " + d + "\n" + zone +
                       "*DefaultPaperDimension: " + d + "\n" + dimension);
    Pairs::Executer("lpadmin -h " + Serveur() + " -p " + ANom + " -E -v essai:/" + ANom + " -P " + ppd.string());
  }

private:
  Pairs::TDossier FDossier;
  std::string FFile;
  int FPort = 0;
  std::unique_ptr<Pairs::TProcessus> FProcessus;
};

} // namespace QuorlinTest
