// Fetching 10,000 entries from slapd (tests/support/SlapdEssai.h) through
// the directory source, every row's four mapped attributes handed to import
// fields, beside OpenLDAP's ldapsearch asking for the same attributes with
// the same filter by pages of 500 (-E pr=500), its LDIF thrown away (the
// process's start is part of its time).  Both
// bind as the same reader over ldaps, verifying the server's certificate.
// Wall-clock time on both sides (the server's work is part of each), in one
// run: compare the two Time columns.
#include "console/import/ChampsImportStandards.h"
#include "console/import/ImportLDAP.h"

#include "tests/support/SlapdEssai.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Quorlin;
using QuorlinTest::Pairs::TSlapdEssai;

namespace {

constexpr int NbEntrees = 10000;
constexpr const char* KFiltre = "(&(objectClass=inetOrgPerson)(uid=p*))";

TSlapdEssai& Annuaire() {
  static TSlapdEssai annuaire([] {
    std::string ldif;
    char uid[16];
    for (int i = 0; i < NbEntrees; ++i) {
      std::snprintf(uid, sizeof uid, "p%05d", i);
      ldif += TSlapdEssai::Personne(uid, std::string("mail: ") + uid + "@quorlin.test\n");
    }
    return ldif;
  }());
  return annuaire;
}

void BM_SourceLDAP(benchmark::State& AEtat) {
  TSlapdEssai& annuaire = Annuaire();
  const std::vector<String> attributs{u"uid", u"cn", u"sn", u"mail"};
  int64_t lignes = 0;
  for (auto _ : AEtat) {
    std::unique_ptr<TSourceImportLDAP> source(Nouveau<TSourceImportLDAP>(
        U(TSlapdEssai::KLecteur), U(TSlapdEssai::KMotDePasseLecteur), U(annuaire.UrlTLS()),
        U(TSlapdEssai::KSuffixe), U(KFiltre)));
    source->FFichierCA = U(annuaire.CertificatAutorite().string());
    source->SetChampsSources(attributs);
    TCorrespondanceImport* c = nullptr;
    source->InitialiserCorrespondance(c);
    std::unique_ptr<TCorrespondanceImport> corresp(c);
    std::vector<std::unique_ptr<TChampImportString>> champs;
    for (const String& a : attributs) {
      champs.push_back(std::make_unique<TChampImportString>(a, false));
      corresp->Associer(a, champs.back().get());
    }
    source->Debut();
    int64_t n = 0;
    while (source->Suivant()) {
      source->ImporterTuple(corresp.get());
      ++n;
    }
    if (n != NbEntrees) {
      AEtat.SkipWithError("the source did not read every entry");
      return;
    }
    lignes += n;
  }
  AEtat.SetItemsProcessed(lignes);
}
BENCHMARK(BM_SourceLDAP)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LdapsearchPages500(benchmark::State& AEtat) {
  TSlapdEssai& annuaire = Annuaire();
  const std::string ldapsearch = QuorlinTest::Pairs::ProgrammeRequis("ldapsearch", "ldap-utils");
  const std::string commande = "LDAPTLS_CACERT='" + annuaire.CertificatAutorite().string() + "' " + ldapsearch +
                               " -LLL -x -H " + annuaire.UrlTLS() + " -D " + TSlapdEssai::KLecteur + " -w " +
                               TSlapdEssai::KMotDePasseLecteur + " -b " + TSlapdEssai::KSuffixe +
                               " -E pr=500/noprompt '" + KFiltre + "' uid cn sn mail";
  // Once, the entries counted from the LDIF ("dn:" lines); then the LDIF
  // is thrown away, and a failed search (a size limit) ends the run.
  FILE* p = ::popen((commande + " | grep -c '^dn:'").c_str(), "r");
  long n = 0;
  const bool lu = p && std::fscanf(p, "%ld", &n) == 1;
  if (p) ::pclose(p);
  if (!lu || n != NbEntrees) {
    AEtat.SkipWithError("ldapsearch did not give every entry");
    return;
  }
  int64_t lignes = 0;
  for (auto _ : AEtat) {
    if (std::system((commande + " >/dev/null").c_str()) != 0) {
      AEtat.SkipWithError("ldapsearch failed");
      return;
    }
    lignes += NbEntrees;
  }
  AEtat.SetItemsProcessed(lignes);
}
BENCHMARK(BM_LdapsearchPages500)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
