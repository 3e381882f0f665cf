/*
 * Copies a given day's files from a list of providers, encrypted, into one folder per provider,
 * and declares the proxy through which a program asks its peers for the same transfer. Each file
 * goes from its source to a private temporary copy, then to an encrypted archive, after which the
 * copy is deleted. One TChiffrementArchive serves a whole transfer and owns the folder of the
 * copies. A provider's failure ends up as one journal event.
 */
#include "operations/archive/FournisseurLogStatistiques.h"

#include "operations/archive/GestionArchiveSecurisee.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace Quorlin {

namespace DetailFournisseurLogStatistiques {

// DefinirProxies takes no argument, so the authorisations given at construction wait in a field
// until it builds the service description from them.
class TDeclNotifCSFournisseurLogStatistiques : public TDeclProxyNotification {
  QL_CLASSE(TDeclNotifCSFournisseurLogStatistiques, TDeclProxyNotification)
public:
  TDeclNotifCSFournisseurLogStatistiques(TGestionnaireInvocateursMultiplesCS* AGestionnaire,
                                         IInvocateurService* AInvocateur, int32_t AAutorisations)
      : TDeclProxyNotification(AGestionnaire, AInvocateur), FAutorisations(AAutorisations) {}

protected:
  void DefinirProxies() override {
    TRef<TInfoServiceInvocableAuto> info(
        NouvelleInfoServiceInvocable<INotifCSFournisseurLogStatistiques>(FAutorisations));
    DeclarerProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, true).Get());
  }

private:
  int32_t FAutorisations;
};

} // namespace DetailFournisseurLogStatistiques

void DeclarerNotifCSFournisseurLogStatistiques(TGestionnaireInvocateursMultiplesCS* AGestionnaire,
                                               IInvocateurService* AInvocateur, int32_t AAutorisations) {
  TDeclProxyNotification::Declarer<DetailFournisseurLogStatistiques::TDeclNotifCSFournisseurLogStatistiques>(
      AGestionnaire, AInvocateur, AAutorisations);
}

TListeFournisseurLogStatistiques::TListeFournisseurLogStatistiques(
    IAdminJournalEvenement* AJournalEvenements, IGestionChiffrementAsymCertificatBasNiveau* AGestionChiffrement,
    const String& ANomDossier, TypeProduitQuorlin AProduit, const String& ADossierTemporaire)
    : FNomDossier(ANomDossier), FProduit(AProduit), FJournalEvenements(AJournalEvenements),
      FGestionChiffrement(AGestionChiffrement), FDossierTemporaire(ADossierTemporaire) {}

// Appends without looking for a duplicate: a provider added twice is transferred twice, in the
// order of the additions.
void TListeFournisseurLogStatistiques::Ajouter(IFournisseurLogStatistiques* AFournisseur) {
  FFournisseurs.emplace_back(AFournisseur);
}

// Matches by pointer, not by name, and removes the first match; an unknown provider changes
// nothing.
void TListeFournisseurLogStatistiques::Supprimer(IFournisseurLogStatistiques* AFournisseur) {
  auto it = std::find_if(FFournisseurs.begin(), FFournisseurs.end(),
                         [&](const TRef<IFournisseurLogStatistiques>& f) { return f.Get() == AFournisseur; });
  if (it != FFournisseurs.end()) FFournisseurs.erase(it);
}

TRef<IFournisseurLogStatistiques> TListeFournisseurLogStatistiques::GetFournisseur(int32_t AIndice) {
  // Tested before the cast, which would turn -1 into a huge size_t. With three providers, 0 to 2
  // pass while -1 and 3 throw.
  if (AIndice < 0 || AIndice >= GetNombre()) throw EArgumentOutOfRangeException(u"Indice hors limites");
  return FFournisseurs[static_cast<size_t>(AIndice)];
}

void TListeFournisseurLogStatistiques::TransfererLogJourPrecedentVers(const String& ADestination,
                                                                      int32_t ADeltaJour) {
  namespace fs = std::filesystem;
  // One writer: every file of the transfer shares its key and certificate.
  TChiffrementArchive archive(FGestionChiffrement.Get(), KTailleBlocArchive, FProduit, FDossierTemporaire);
  // Iterating over a copy keeps the loop valid if the list changes during the transfer.
  const std::vector<TRef<IFournisseurLogStatistiques>> fournisseurs = FFournisseurs;
  for (const TRef<IFournisseurLogStatistiques>& fournisseur : fournisseurs) {
    String erreur;
    // An exception gives up the remaining files of this provider; the next one still gets its
    // turn.
    try {
      const fs::path dossier = fs::path(U8(ADestination)) / U8(FNomDossier) / U8(fournisseur->GetNomFournisseur());
      for (const String& fichier : fournisseur->GetFichiersJour(ADeltaJour)) {
        const fs::path source(U8(fichier));
        std::error_code e;
        if (!fs::is_regular_file(source, e)) continue;
        // Created at the first file found, so a provider without files leaves no empty folder.
        if (!fs::is_directory(dossier, e)) {
          fs::create_directories(dossier, e);
          if (!fs::is_directory(dossier, e)) {
            erreur = Format(Res(RS_CreationRepertoireImpossible_S), {U(dossier.string())});
            continue;
          }
        }
        // The journals keep writing: the archive is made from a copy.
        const std::string copie = archive.NouveauFichierTemporaire(source.extension().string());
        // NouveauFichierTemporaire has already created the target, empty, so without
        // overwrite_existing the copy would fail.
        fs::copy_file(source, copie, fs::copy_options::overwrite_existing, e);
        if (e) {
          ::unlink(copie.c_str());
          if (e == std::errc::no_such_file_or_directory) continue;  // gone since it was listed
          erreur = Format(Res(RS_CopieTemporaireImpossible_S), {TexteErreurSysteme(e)});
          continue;
        }
        try {
          // The "s" goes after the extension: "http.log" becomes "http.logs".
          archive.Chiffrer(U(copie), String(), U((dossier / (source.filename().string() + "s")).string()),
                           TypeStrategieCertificatChiffrement::SCC_CertificatConfigure);
        } catch (...) {
          ::unlink(copie.c_str());
          throw;
        }
        ::unlink(copie.c_str());
      }
    } catch (const Exception& e) {
      erreur = e.Message();
    } catch (const std::exception& e) {
      erreur = U(e.what());
    }
    // After a failed copy the loop goes on and a later error replaces this one, hence a single
    // event per provider.
    if (!erreur.empty() && FJournalEvenements)
      FJournalEvenements->AjouterEvenement({u"BASE"}, 2, u"TransfererLogHier : " + erreur);
  }
}

} // namespace Quorlin
