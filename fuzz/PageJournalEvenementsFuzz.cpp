// Feeds arbitrary text to the console's journal page reader, as if the
// controller had served it as a page of its journal: the text read as a
// document (no DTD, no entity, nothing fetched), then as the journal list's
// rows over a whole period.  Refusals are quiet; a crash, a leak or an
// escaping exception is a finding, and so are rows out of order or more
// events than the page holds.
#include "console/settings/TableJournalEvenements.h"

#include "platform/rtl/Chaine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

namespace {

class TSourceFuzz : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
public:
  explicit TSourceFuzz(String ATexte) : FTexte(std::move(ATexte)) {}
  // The same page as every page: a refresh reads it once more.
  TDocumentXml GetDocumentEvenements(const std::vector<String>&, int32_t AIndice) override {
    return AIndice < 3 ? DocumentPageJournal(FTexte) : TDocumentXml();
  }
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal&) override { return {}; }

private:
  String FTexte;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TDocumentXml page = DocumentPageJournal(texte);
  const size_t nbElements = page ? page.SelectionnerNoeuds(u"/ROOT/EVENTS/EVENT").size() : 0;
  TRef<ISourceJournalEvenements> source(Nouveau<TSourceFuzz>(texte));
  TTableAffEvenement* table =
      Nouveau<TTableAffEvenement>(source.Get(), std::vector<String>(), TypeDescripteurArticleJournal(), nullptr, 3e6);
  try {
    table->AfficherLesEvements(-1e6, 3e6);
    table->Raffraichir();
    table->SetEnGroupes(true);
    table->SetEnGroupes(false);
  } catch (const Exception&) {
  }
  if (size_t(table->NombreEvenementsAffiches()) > nbElements) std::abort();
  for (int32_t i = 2; i <= table->NbLignes(); ++i)
    if (table->Lire(table->NumeroDeLigne(i - 1)).Date < table->Lire(table->NumeroDeLigne(i)).Date) std::abort();
  table->Liberer();
  return 0;
}
