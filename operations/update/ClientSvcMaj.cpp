#include "operations/update/ClientSvcMaj.h"

#include "operations/update/EvenementsSvcMaj.h"

namespace Quorlin {

namespace detail_client_applications_svcmaj {
// The interval the service reads to decide whether a failed installation
// may be tried again.
constexpr int32_t KIntervalleEchecInstallation = 5;

TypeVersion TroisPremiers(const TypeVersion& AVersion) { return TypeVersion::Create(AVersion, 3, true); }
} // namespace detail_client_applications_svcmaj

using namespace detail_client_applications_svcmaj;

TDocumentXml TClientSvcMaj::GetDocumentEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) {
  const String texte = FClientBasNiveau->GetJournal(ACategories, AIndiceJournal);
  try {
    return DocumentJournalSvcMaj(texte);
  } catch (const EDomXml&) {
    return TDocumentXml::Nouveau();
  }
}

TDocumentXml TClientSvcMaj::GetDocumentExtraction(const TypeDescripteurArticleJournal&) {
  throw Exception(Res(ClientSvcMaj_RS_ExtractionNonImplementee));
}

bool TClientSvcMaj::MettreAJour() {
  if (GetParam().OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion)) return MettreAJourVersDerniereVersion(false);
  return MettreAJourVersVersion(GetMeilleureVersion(), true, false);
}

TypeVersion TClientSvcMaj::ChoisirVersionCible(const TypeVersion& AVersion, bool ASilencieux) {
  TypeVersion cible = AVersion;
  if (!EstVersionIntermediaire(AVersion)) {
    const TypeVersion base = TroisPremiers(AVersion);
    TypeVersion derniere;
    FClientBasNiveau->ChercherDerniereVersionEx(!ASilencieux, derniere);
    cible = TroisPremiers(derniere) == base ? derniere : base;
  }
  FClientBasNiveau->SetMeilleureVersion(cible);
  return cible;
}

void TClientSvcMajNonGraphique::Installer(const TypeVersion& AVersion, bool ADejaTelechargee) {
  if (!ADejaTelechargee) FClientBasNiveau->TelechargerVersion(AVersion);
  FClientBasNiveau->InstallerVersion(AVersion);
}

bool TClientSvcMajNonGraphique::MettreAJourVersDerniereVersion(bool ASilencieux) {
  try {
    const TypeVersion courante = GetInformationApplication()->GetVersion();
    TypeVersion derniere;
    FClientBasNiveau->ChercherDerniereVersionEx(!ASilencieux, derniere);
    FClientBasNiveau->SetMeilleureVersion(derniere);
    if (derniere > courante) {
      bool installer = FClientBasNiveau->EstLanceEnModeMaj() || !ASilencieux;
      if (!installer)
        installer = FClientBasNiveau->GetParam().MajDemarrage &&
                    !FClientBasNiveau->InstallerVersionAEchoue(derniere, KIntervalleEchecInstallation);
      if (installer) {
        String raison;
        if (!FClientBasNiveau->ArretPossiblePourDemandeMaj(raison)) throw Exception(raison);
        Installer(derniere, FClientBasNiveau->VersionDisponible(derniere));
      }
    }
  } catch (const Exception&) {
    if (!ASilencieux) throw;
  }
  const bool arret = FClientBasNiveau->GetArretPourMajDemande();
  if (!arret) FClientBasNiveau->SetMajProgrammeeActive(true);
  return arret;
}

bool TClientSvcMajNonGraphique::MettreAJourVersVersion(const TypeVersion& AVersion, bool ASeulementSiTelechargee,
                                                       bool ASilencieux) {
  const TypeVersion cible = ChoisirVersionCible(AVersion, ASilencieux);
  const TypeVersion courante = GetInformationApplication()->GetVersion();
  if (!(cible > courante) || EstVersionIntermediaire(courante) != EstVersionIntermediaire(AVersion)) {
    FClientBasNiveau->SetMajProgrammeeActive(false);
    return false;
  }
  try {
    const bool telechargee = FClientBasNiveau->VersionDisponible(cible);
    String raison;
    if (!FClientBasNiveau->ArretPossiblePourDemandeMaj(raison)) throw Exception(raison);
    if (FClientBasNiveau->EstLanceEnModeMaj() || !ASilencieux) {
      Installer(cible, telechargee);
    } else if (FClientBasNiveau->GetParam().MajDemarrage && (telechargee || !ASeulementSiTelechargee) &&
               !FClientBasNiveau->InstallerVersionAEchoue(cible, KIntervalleEchecInstallation)) {
      Installer(cible, telechargee);
    }
  } catch (const Exception&) {
    if (!ASilencieux) throw;
  }
  const bool arret = FClientBasNiveau->GetArretPourMajDemande();
  if (!arret) FClientBasNiveau->SetMajProgrammeeActive(true);
  return arret;
}

} // namespace Quorlin
