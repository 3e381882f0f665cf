/*
 * Carries the connection and queries of a directory source between the view being edited and the
 * property tree of a saved format. Both directions go through intermediate records,
 * TParametresConnexionFormatImport for the connection and TRequetesFormatImport for a table's
 * classes and filter, which read and write the entries themselves. The general options have to be
 * read before those of a table, because the version found there decides how the table's queries
 * are read. A view whose source type is not LDAP leaves the directory settings alone.
 */
#include "console/import/ImportSimulationLDAP.h"

#include "console/import/FormatsImport.h"
#include "console/import/ImportLDAP.h"
#include "foundation/SauvegardeurProprietes.h"

namespace Quorlin {

namespace {
// The certificates that vouch for the server, a path kept plain.
constexpr char16_t KCleFichierCA[] = u"FICHIERCA";
}  // namespace

TViewImportSimulationLDAP::TViewImportSimulationLDAP() : TViewImportSimulation(TypeSourceImport::tsiLDAP) {
  FViewSource = std::make_unique<TViewSourceImportLDAP>();
  FOptionsFormat = std::make_unique<TOptionsFormatImportExport>();
}

// The cast is unchecked: it relies on FViewSource still holding the directory view the constructor
// put there.
TViewSourceImportLDAP* TViewImportSimulationLDAP::ViewSourceLDAP() const {
  return static_cast<TViewSourceImportLDAP*>(FViewSource.get());
}

void TViewImportSimulationLDAP::LireOptions(TProprietes* AProprietes) {
  TViewImportSimulation::LireOptions(AProprietes);
  if (FTypeSource != TypeSourceImport::tsiLDAP) return;
  TParametresConnexionFormatImport connexion;
  connexion.Lire(*this, AProprietes);
  TViewSourceImportLDAP* vue = ViewSourceLDAP();
  // Kept for LireOptionsTable, which hands it to the reading of the queries.
  FVersionProprietes = connexion.FVersionProprietes;
  vue->FURLServeur = connexion.FURLServeur;
  vue->FRacine = connexion.FRacine;
  vue->FLogin = connexion.FLogin;
  vue->FPwd = connexion.FPwd;
  vue->FAnonyme = connexion.FAnonyme;
  vue->FMemoPwd = connexion.FMemoPwd;
  vue->FFichierCA = AProprietes->Get(KCleFichierCA, String());
}

void TViewImportSimulationLDAP::EcrireOptions(TProprietes* AProprietes) {
  // Added only when absent, so a type already in the tree stays as it is.
  if (!AProprietes->ProprieteExiste(u"TYPEFORMAT")) AProprietes->Ajouter(u"TYPEFORMAT", TypeValeurProp(KTypeFormatLDAP));
  if (FTypeSource == TypeSourceImport::tsiLDAP) {
    const TViewSourceImportLDAP* vue = ViewSourceLDAP();
    TParametresConnexionFormatImport connexion;
    connexion.FURLServeur = vue->FURLServeur;
    connexion.FRacine = vue->FRacine;
    connexion.FLogin = vue->FLogin;
    connexion.FPwd = vue->FPwd;
    connexion.FAnonyme = vue->FAnonyme;
    connexion.FMemoPwd = vue->FMemoPwd;
    connexion.Ecrire(*this, AProprietes);
    // An empty path removes the entry, otherwise a path saved earlier would come back at the next
    // reading.
    if (vue->FFichierCA.empty()) {
      if (AProprietes->ProprieteExiste(KCleFichierCA)) AProprietes->Supprimer(KCleFichierCA, false);
    } else {
      AProprietes->Affecter(KCleFichierCA, TypeValeurProp(vue->FFichierCA));
    }
  }
  TViewImportSimulation::EcrireOptions(AProprietes);
}

void TViewImportSimulationLDAP::LireOptionsTable(TProprietes* AProprietes, const String& ANomTable) {
  TViewImportSimulation::LireOptionsTable(AProprietes, ANomTable);
  if (FTypeSource != TypeSourceImport::tsiLDAP) return;
  TViewSourceImportLDAP* vue = ViewSourceLDAP();
  TRequetesFormatImport requetes;
  requetes.Lire(*this, AProprietes, ANomTable, FVersionProprietes);
  vue->FObjet = requetes.FObjet;
  vue->FFiltre = requetes.FFiltre;

  auto* source = dynamic_cast<TSourceImportAvecSelection*>(vue->FSource);
  TProprietes* correspondance = SousArbreProprietes(AProprietes, EchapperSegmentChemin(ANomTable));
  if (!source || !correspondance) return;
  std::vector<String> colonnes;
  // Walking the offer rather than the format keeps the offer's order and drops mapped attributes
  // it lacks: with cn, mail, sn offered and sn, cn, uid mapped, the columns become cn, sn.
  for (const TypeChampSelection& offert : source->FSelection)
    if (correspondance->ProprieteExiste(EchapperSegmentChemin(offert.Champs))) colonnes.push_back(offert.Champs);
  if (colonnes.empty() && !source->FSelection.empty()) colonnes.push_back(source->FSelection.front().Champs);
  source->SetChampsSources(colonnes);
}

void TViewImportSimulationLDAP::EcrireOptionsTable(TProprietes* AProprietes, const String& ANomTable) {
  if (FTypeSource == TypeSourceImport::tsiLDAP) {
    const TViewSourceImportLDAP* vue = ViewSourceLDAP();
    TRequetesFormatImport requetes;
    requetes.FObjet = vue->FObjet;
    requetes.FFiltre = vue->FFiltre;
    requetes.Ecrire(*this, AProprietes, ANomTable);
  }
  TViewImportSimulation::EcrireOptionsTable(AProprietes, ANomTable);
}

} // namespace Quorlin
