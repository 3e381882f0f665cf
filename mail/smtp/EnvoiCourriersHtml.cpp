/*
 * Gives the mails of a batch their Message-IDs and sends the batch once. EnvoyerTout checks the
 * settings, submits the mails to the optional protection, converts them to their SMTP form and
 * hands the result to the configured sending method. Foreseen refusals come back as error results,
 * while a second send raises.
 */
#include "mail/smtp/EnvoiCourriersHtml.h"

#include "communication/UtilitairesIpHlpApi.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Format.h"
#include "serialisation/Erreur.h"

#include <chrono>
#include <ctime>

namespace Quorlin {

namespace detail_envoi_courriers_html {

TRef<IResultat> ResultatErreur(const String& AMessage) { return TRef<IResultat>(CreerErreur(AMessage).Get()); }

// The creation time, then random digits: batches made in the same
// millisecond must still differ, the outbox keys mails by Message-ID.
String PartieVariable() {
  // A single clock reading supplies both the seconds and the milliseconds, so they cannot
  // disagree. The result is 17 digits of local time followed by 8 random hexadecimal digits.
  const auto maintenant = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(maintenant);
  const int32_t ms = static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(maintenant.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&t, &local);
  uint32_t alea = 0;
  RemplirAleatoireCrypto(&alea, sizeof alea);
  return Format(u"%.4d%.2d%.2d%.2d%.2d%.2d%.3d", {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                  local.tm_hour, local.tm_min, local.tm_sec, ms}) +
         Format(u"%.8x", {alea});
}

// Pulls the batch's mails out of the protection whatever happens.
struct TLiberationProtection {
  IProtectionEnvoi* Protection;
  ~TLiberationProtection() {
    if (Protection) Protection->SetCourriers({});
  }
};

} // namespace detail_envoi_courriers_html

using namespace detail_envoi_courriers_html;

TEnvoiCourriersHtml::TEnvoiCourriersHtml(const String& ANomGeneriqueProduit, const String& ANomProduitEtVersion,
                                         bool AInhiberCopieCourrier)
    : FPartieVariable(PartieVariable()),
      FNomMailer(ANomProduitEtVersion.empty() ? ANomGeneriqueProduit : ANomProduitEtVersion),
      FInhiberCopieCourrier(AInhiberCopieCourrier) {
  // A Message-ID cannot hold bare blanks, hence the underscores; non-ASCII characters of the host
  // name become '?'.
  String produit = ANomGeneriqueProduit;
  for (char16_t& c : produit)
    if (c == u' ') c = u'_';
  String poste = NomCompletPosteLocal();
  for (char16_t& c : poste)
    if (c > 127) c = u'?';
  FSuffixeMessageId = u"." + produit + u"@" + poste;
}

// The number is the count of mails already in the batch, so it must be taken once per mail added:
// two calls without an addition between them give the same number.
String TEnvoiCourriersHtml::NumeroSuivant() const { return Format(u"%d", {int32_t(FCourriers.size())}); }

void TEnvoiCourriersHtml::Nommer(TCourrierHtml& ACourrier, const String& ANumero) const {
  ACourrier.FNomMailer = FNomMailer;
  ACourrier.FIdentifiant = FPartieVariable + ANumero + FSuffixeMessageId;
}

TRef<IResultat> TEnvoiCourriersHtml::EnvoyerTout(const TypeParametresEmail& AParametres, bool APourTest,
                                                 TCustomTraceur* ATraceur, bool APrioritaire,
                                                 ICallbackEMail* ACallback) {
  // EnvoyerTout sets this field and does not clear it, so a later call on the same object raises.
  // Returns for incomplete settings come before that and leave the object usable.
  if (FMethodeEnvoiEMail) throw Exception(Res(RS_ReentranceEnvoi));
  try {
    if (AParametres.ParametresIncomplets() || !AParametres.ConvertisseurEMail) return ResultatErreur(Res(RS_ParametresEnvoiIncomplets));
  } catch (const Exception& e) {
    return ResultatErreur(e.Message());
  }
  FMethodeEnvoiEMail = AParametres.MethodeEnvoiEMail;
  // A test may go on without any mail.
  if (FCourriers.empty() && !APourTest) return ResultatErreur(Res(RS_AucunCourrierAEnvoyer));
  // These are borrowed pointers, to be used only while FCourriers still holds the mails.
  TListeCourriersHtml liste;
  for (const auto& c : FCourriers) liste.push_back(c.get());
  if (AParametres.ProtectionEnvoi) {
    // Declared before SetCourriers so that a refusal or an exception also empties the protection,
    // which would otherwise keep pointers into this batch.
    TLiberationProtection liberation{AParametres.ProtectionEnvoi.Get()};
    AParametres.ProtectionEnvoi->SetCourriers(liste);
    if (!AParametres.ProtectionEnvoi->EnvoiAutorise()) return ResultatErreur(Res(RS_EnvoiHorsQuorlinAnnule));
  }
  const TypeNomEtAdresseEMail expediteur = FMethodeEnvoiEMail->GetExpediteurImpose();
  const TypeCourriersSmtp courriers = AParametres.ConvertisseurEMail->Convertir(liste, expediteur);
  // Must follow Convertir, which reads the mails through liste; from here on only courriers is
  // used.
  FCourriers.clear();
  FMethodeEnvoiEMail->SetProgression(nullptr);
  FMethodeEnvoiEMail->SetTraceur(ATraceur);
  return FMethodeEnvoiEMail->Envoyer(courriers, ACallback, APrioritaire);
}

} // namespace Quorlin
