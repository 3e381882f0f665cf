#include "outbox/StockageBBEE.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

String CheminCommandeBEE(uint32_t ANumero) {
  return String(CheminCommandesBEE) + u"/" + Format(u"%.8X", {int64_t(ANumero)});
}

String CheminCorpsEmailBEE(uint32_t AIdent) {
  const String hexa = Format(u"%.8X", {int64_t(AIdent)});
  return u"/CorpsEmail/" + hexa.substr(0, 4) + u"/" + hexa.substr(4, 2) + u"/" + hexa.substr(6, 2);
}

String HorodatageBEE(const TSystemTime& AHeureLocale) {
  return Format(u"%.4d%.2d%.2d_%.2dh%.2d", {int32_t(AHeureLocale.wYear), int32_t(AHeureLocale.wMonth),
                                            int32_t(AHeureLocale.wDay), int32_t(AHeureLocale.wHour),
                                            int32_t(AHeureLocale.wMinute)});
}

String NomMiseDeCoteBEE(const String& ANomFichier, const String& AHorodatage) {
  const String base(NomFichierBaseBBEE);
  const size_t point = base.find(u'.');
  const String suite = ANomFichier.size() > base.size() ? ANomFichier.substr(base.size()) : String();
  return base.substr(0, point) + u"_" + AHorodatage + base.substr(point) + suite;
}

String NomArchiveBEE(const TSystemTime& AHeureLocale) { return u"emails_" + HorodatageBEE(AHeureLocale) + u".archbee"; }

// --- the store -------------------------------------------------------------------------------------

TStockageBaseBBEE::TStockageBaseBBEE(const String& ANomFichier, std::shared_ptr<TAccesDisqueMft> AAcces)
    : FMonoFichier(std::make_unique<TMonoFichierTransactionnel>(TypeModeMft::mftAutonome, String(), ANomFichier, 0,
                                                                std::move(AAcces))) {
  VerifierVersion();
}

TStockageBaseBBEE::~TStockageBaseBBEE() = default;

void TStockageBaseBBEE::VerifierVersion() {
  TParentheseMft parenthese(*FMonoFichier);
  if (FMonoFichier->EstVide()) {
    FMonoFichier->EcrireValeur<int32_t>(CheminVersionBEE, VersionStockageBEE, false);
    FMonoFichier->Commit();
    return;
  }
  int32_t version = 0;
  if (!FMonoFichier->TryLireValeur<int32_t>(CheminVersionBEE, version, false) || version != VersionStockageBEE)
    throw Exception(Res(RS_VersionBaseBEEIncorrecte));
}

bool TStockageBaseBBEE::ContientBase() {
  TParentheseMft parenthese(*FMonoFichier);
  TypeInfoFichierSfv info;
  return FMonoFichier->TryGetInfoFichier(CheminImageBEE, info, false);
}

int32_t TStockageBaseBBEE::NombreCommandes() {
  if (FNombreCommandes < 0) {
    TParentheseMft parenthese(*FMonoFichier);
    TypeInfoFichierSfv info;
    int32_t n = 0;
    while (FMonoFichier->TryGetInfoFichier(CheminCommandeBEE(uint32_t(n + 1)), info, false)) ++n;
    FNombreCommandes = n;
  }
  return FNombreCommandes;
}

TBytes TStockageBaseBBEE::LireBase() {
  TParentheseMft parenthese(*FMonoFichier);
  TBytes base;
  if (!FMonoFichier->TryLireValeur<TBytes>(CheminImageBEE, base, false)) return {};
  const int32_t n = NombreCommandes();
  for (int32_t i = 1; i <= n; ++i) {
    const TBytes commandes = FMonoFichier->LireValeur<TBytes>(CheminCommandeBEE(uint32_t(i)), false);
    base.insert(base.end(), commandes.begin(), commandes.end());
  }
  return base;
}

void TStockageBaseBBEE::EcrireImage(const TBytes& AImage) {
  // The whole transaction in one bracket: the persistence thread applies
  // deltas only between them.
  TParentheseMft parenthese(*FMonoFichier);
  try {
    TypeInfoFichierSfv info;
    if (FMonoFichier->TryGetInfoFichier(CheminCommandesBEE, info, false)) FMonoFichier->SupprimerFichier(CheminCommandesBEE);
    FMonoFichier->EcrireValeur<TBytes>(CheminImageBEE, AImage, false);
    FMonoFichier->Commit();
  } catch (...) {
    FMonoFichier->Rollback();
    FNombreCommandes = -1;
    throw;
  }
  FNombreCommandes = 0;
}

void TStockageBaseBBEE::AjouterCommandes(const TBytes& ACommandes) {
  const int32_t suivant = NombreCommandes() + 1;
  TParentheseMft parenthese(*FMonoFichier);
  try {
    FMonoFichier->EcrireValeur<TBytes>(CheminCommandeBEE(uint32_t(suivant)), ACommandes, false);
    FMonoFichier->Commit();
  } catch (...) {
    FMonoFichier->Rollback();
    throw;
  }
  FNombreCommandes = suivant;
}

void TEcrivainCommandesBBEE::EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) {
  TBytes lot;
  for (const auto& c : ACommandes)
    if (c.Actions.Contient(TypeActionCommandeSerialisee::ACS_EcritureDansFichier))
      lot.insert(lot.end(), c.Flux.begin(), c.Flux.end());
  if (!lot.empty()) FStockage->AjouterCommandes(lot);
}

} // namespace Quorlin
