/*
 * Row events from the import loop are passed to an optional observer and then to TImport, while
 * AjouterCreations and AjouterModifications add to one counter object per entity in FEntites, kept
 * in order of first mention. GenererRapport turns those counters, the failures recorded by the
 * loop and the texts given through DefinirMessages into lines parted by CRLF. DebutImport empties
 * the counters, so a report has to be produced before the next run starts.
 */
#include "console/import/ImportAvecRapport.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

// A cell is quoted when it holds the separator, a quote or a line break, and quotes inside it are
// doubled. With ';' the cells a;b and x"y give "a;b";"x""y".
String JoindreCellulesDelimitees(const std::vector<String>& ACellules, char16_t ASeparateur) {
  String r;
  for (size_t i = 0; i < ACellules.size(); ++i) {
    if (i) r += ASeparateur;
    const String& c = ACellules[i];
    const bool citer = c.find(ASeparateur) != String::npos || c.find(u'"') != String::npos ||
                       c.find(u'\r') != String::npos || c.find(u'\n') != String::npos;
    if (!citer) {
      r += c;
      continue;
    }
    r += u'"';
    for (char16_t ch : c) {
      if (ch == u'"') r += u'"';
      r += ch;
    }
    r += u'"';
  }
  return r;
}

TImportAvecRapport::~TImportAvecRapport() = default;

void TImportAvecRapport::DebutImport(TCorrespondanceImport*) {
  FEntites.clear();
  FNbLignesIgnorees = 0;
  FNbLignesEnErreur = 0;
  FNbEntitesPrincipales = 0;
  FDernierNbTraites = 0;
  FMarqueur = -1;
  if (FObservateur) FObservateur->DebutImport();
}

void TImportAvecRapport::DebutTuple(int32_t ANumero, TSourceImport* ASource, TCorrespondanceImport* ACorrespondance) {
  if (FObservateur && ASource) {
    std::vector<String> valeurs;
    char16_t separateur = u',';
    ASource->GetValeursTuple(valeurs, separateur);
    if (!valeurs.empty()) FObservateur->DebutTuple(ANumero, JoindreCellulesDelimitees(valeurs, separateur));
  }
  TImport::DebutTuple(ANumero, ASource, ACorrespondance);
}

void TImportAvecRapport::FinTuple(int32_t ANumero, int32_t ANbTraites) {
  // ANbTraites is the running total of applied rows, so a rise since the previous row means this
  // one was taken: 4 then 5 gives true, 5 then 5 gives false. The comparison has to come before
  // FDernierNbTraites is updated.
  if (FObservateur) FObservateur->FinTuple(ANumero, ANbTraites > FDernierNbTraites);
  FDernierNbTraites = ANbTraites;
  TImport::FinTuple(ANumero, ANbTraites);
}

// Importer calls this as it leaves, even on an exception, so the observer also hears of the end
// after a failed run.
void TImportAvecRapport::Terminer() {
  if (FObservateur) FObservateur->FinImport();
  TImport::Terminer();
}

// Names are compared without regard to case, and an unknown entity is appended, so the index
// returned can be used at once. AEstPrincipale counts at the first mention; later calls for the
// same entity do not change it.
int32_t TImportAvecRapport::IndiceEntite(const String& AEntite, bool AEstPrincipale) {
  for (size_t i = 0; i < FEntites.size(); ++i)
    if (MemesNomsImport(FEntites[i].first, AEntite)) return static_cast<int32_t>(i);
  FEntites.emplace_back(AEntite, std::make_unique<TEntitePourRapport>(AEstPrincipale));
  return static_cast<int32_t>(FEntites.size()) - 1;
}

void TImportAvecRapport::AjouterCreations(const String& AEntite, bool AEstPrincipale, int32_t ANombre) {
  FEntites[size_t(IndiceEntite(AEntite, AEstPrincipale))].second->FNbCreation += ANombre;
  if (AEstPrincipale) FNbEntitesPrincipales += ANombre;
}

void TImportAvecRapport::AjouterModifications(const String& AEntite, bool AEstPrincipale, int32_t ANombre) {
  FEntites[size_t(IndiceEntite(AEntite, AEstPrincipale))].second->FNbModification += ANombre;
  if (AEstPrincipale) FNbEntitesPrincipales += ANombre;
}

namespace {
String Phrase(const TChaineRessource* AUn, const TChaineRessource* APlusieurs, int32_t N) {
  if (N == 1) return AUn ? Res(*AUn) : String();
  if (N >= 2) return APlusieurs ? Format(Res(*APlusieurs), {N}) : String();
  return String();
}
}  // namespace

String TImportAvecRapport::TexteCreations(const String& AEntite, int32_t N) const {
  // Here names must match exactly, case included, unlike in IndiceEntite; an entity without a
  // message gets an empty text.
  for (const auto& m : FMessages)
    if (m.Entite == AEntite) return Phrase(m.Cree, m.Crees, N);
  return String();
}

String TImportAvecRapport::TexteModifications(const String& AEntite, int32_t N) const {
  for (const auto& m : FMessages)
    if (m.Entite == AEntite) return Phrase(m.Modif, m.Modifs, N);
  return String();
}

String TImportAvecRapport::GenererRapport() {
  static constexpr char16_t FinLigne[] = u"\r\n";
  String r;
  if (FEntites.empty()) {
    r = Res(ImportAvecRapport_RS_ImportAucuneDonneeTraitee);
  } else {
    String autres;
    bool principales = false;
    for (const auto& [nom, entite] : FEntites) {
      String pieces;
      // One operand has to be a String, since two character arrays cannot be joined with +. The
      // piece opens with its own line break, so pieces can simply be appended.
      if (entite->FNbCreation > 0) pieces += FinLigne + String(u"- ") + TexteCreations(nom, entite->FNbCreation);
      if (entite->FNbModification > 0)
        pieces += FinLigne + String(u"- ") + TexteModifications(nom, entite->FNbModification);
      if (entite->FEstEntitePrincipale) {
        principales = true;
        r += pieces;
      } else {
        autres += pieces;
      }
    }
    const String apres = TexteApresEntites();
    if (!apres.empty()) r += FinLigne + String(FinLigne) + apres;
    if (!autres.empty()) {
      if (principales) {
        // Entities are counted here, not records: a single secondary entity with five creations
        // takes the singular heading.
        int32_t nbAutres = 0;
        for (const auto& e : FEntites)
          if (!e.second->FEstEntitePrincipale) ++nbAutres;
        r += FinLigne + String(FinLigne) +
             Res(nbAutres == 1 ? ImportAvecRapport_RS_ImportAutreDonneeTraitee
                               : ImportAvecRapport_RS_ImportAutresDonneesTraitees);
      }
      r += FinLigne + autres;
    }
  }
  // Before the rows' details: what the administrator does next.
  if (!FInterruption.empty()) r += FinLigne + String(FinLigne) + FInterruption;
  if (FNbLignesIgnorees >= 1)
    r += FinLigne + String(FinLigne) +
         (FNbLignesIgnorees == 1 ? Res(ImportAvecRapport_RS_ImportUneLigneIgnoree)
                                 : Format(Res(ImportAvecRapport_RS_ImportPlusieursLignesIgnorees), {FNbLignesIgnorees}));
  // With 2 rows in FNbLignesEnErreur and 3 in FEchecs, the report announces 5 and details the 3.
  const int32_t enErreur = FNbLignesEnErreur + static_cast<int32_t>(FEchecs.size());
  if (enErreur >= 1)
    r += FinLigne + String(FinLigne) +
         (enErreur == 1 ? Res(ImportAvecRapport_RS_ImportUneLigneEnErreur)
                        : Format(Res(ImportAvecRapport_RS_ImportPlusieursLignesEnErreurs), {enErreur}));
  for (size_t i = 0; i < FEchecs.size() && i < KNbLignesEnErreurDetaillees; ++i) {
    const TypeEchecLigneImport& echec = FEchecs[i];
    // The position given by the source is preferred; the running row number serves when the source
    // gave none.
    const int32_t ligne = echec.LigneSource > 0 ? echec.LigneSource : echec.Ligne;
    r += FinLigne;
    if (echec.Message.empty())
      r += Format(Res(ImportAvecRapport_RS_ImportLigneEnErreurSansMotif_D), {ligne});
    else if (echec.Colonne.empty())
      r += Format(Res(ImportAvecRapport_RS_ImportLigneEnErreur_DS), {ligne, echec.Message});
    else
      r += Format(Res(ImportAvecRapport_RS_ImportLigneColonneEnErreur_DSS), {ligne, echec.Colonne, echec.Message});
  }
  // With 130 recorded failures, 100 are detailed and this line announces the other 30.
  if (const size_t reste =
          FEchecs.size() > KNbLignesEnErreurDetaillees ? FEchecs.size() - KNbLignesEnErreurDetaillees : 0)
    r += FinLigne +
         (reste == 1 ? Res(ImportAvecRapport_RS_ImportAutreLigneEnErreur)
                     : Format(Res(ImportAvecRapport_RS_ImportAutresLignesEnErreur_D), {static_cast<int32_t>(reste)}));
  const String fin = TexteFinRapport();
  if (!fin.empty()) r += FinLigne + fin;
  return r;
}

} // namespace Quorlin
