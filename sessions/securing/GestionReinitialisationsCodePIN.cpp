/*
 * Issues PIN reset codes, mails them and checks what the user types back. A request passes the
 * limits and is stored under FVerrou, then its mail is built and handed over with the lock
 * released. A check purges what has expired, then compares code and address with the stored
 * request. Expiry and limits are measured on the tick clock; the wall clock serves only the time
 * printed in the mail. FEcheances and FFenetre repeat the contents of the two maps in time order,
 * so that purging never scans a whole map.
 */
#include "sessions/securing/GestionReinitialisationsCodePIN.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/CustomCodage.h"
#include "foundation/EntitesSgml.h"
#include "mail/smtp/EnvoiCourriersHtml.h"
#include "mail/smtp/I_GestionEnvoiMail.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Secrets.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "sessions/securing/LogosProduits.h"

#include <algorithm>

namespace Quorlin {

namespace detail_reinit_pin {

String NomLogoDuProduit(IInformationApplication* AInformationApplication) {
  // Without application information the product counts as unassigned and gets the default logo.
  switch (AInformationApplication ? AInformationApplication->GetProduit() : TypeProduitQuorlin::PQL_NONASSIGNE) {
    case TypeProduitQuorlin::PQL_ORVIK: return u"IconeLogoORVIK";
    case TypeProduitQuorlin::PQL_VN: return u"logoVNBandeauNotif";
    case TypeProduitQuorlin::PQL_BELVANEPRIM: return u"IconeLogoBLNPrimaire";
    default: return u"IconeLogoBLN";
  }
}

// "dd/mm/yyyy à hh:nn:ss" in the local time zone.
String DateHeureLocale(int64_t AUtcMs) {
  TSystemTime t;
  // The round trip through a local date-time shifts the instant by the zone's offset, so that the
  // split into fields yields local hours.
  UtcMsVersSystemTime(t, DateTimeVersUtcMs(UtcMsVersDateTime(AUtcMs, false), true));
  return Format(u"%.2d/%.2d/%.4d à %.2d:%.2d:%.2d", {t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond});
}

// Base64 cut in lines of 76 characters, as MIME bodies want.
String Base64EnLignes(const uint8_t* ADonnees, size_t ATaille) {
  const std::string b64 = EncoderBase64(ADonnees, ATaille);
  String r;
  // Room for the text plus two characters per line break. 100 bytes encode to 136 characters, cut
  // into lines of 76 and 60 with one break between them: 138 used, 140 reserved.
  r.reserve(b64.size() + b64.size() / 76 * 2 + 2);
  for (size_t i = 0; i < b64.size(); i += 76) {
    if (i) r += u"\r\n";
    for (size_t j = i; j < std::min(b64.size(), i + 76); ++j) r += static_cast<char16_t>(b64[j]);
  }
  return r;
}

bool MemeCode(const String& AAttendu, const String& ASaisi) {
  // Sizes are in bytes, two per character: a six-character code is compared over 12 bytes.
  return SecretsIdentiques(reinterpret_cast<const uint8_t*>(AAttendu.data()), AAttendu.size() * sizeof(char16_t),
                           reinterpret_cast<const uint8_t*>(ASaisi.data()), ASaisi.size() * sizeof(char16_t));
}

} // namespace detail_reinit_pin

void AjouterLogoProduit(TCourrierHtml& ACourrier, const String& ANomRessource) {
  InscrireLogosProduits();
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(ANomRessource, u"RCDATA", donnees, taille)) {
    // The mail still says what it must without its picture.
    return;
  }
  // Beside the HTML in the related part, where "cid:" references resolve.
  TObjetMime* logo = ACourrier.Corps()->AjouterSection(u"image/png", u"base64");
  logo->AjouterEntete(u"Content-Disposition: inline");
  // Must stay equal to the name after "cid:" in the HTML of ConstruireCourrier, or the picture no
  // longer resolves.
  logo->AjouterEntete(Format(u"Content-ID: <%s>", {String(u"logoProduit")}));
  logo->FContenu = detail_reinit_pin::Base64EnLignes(donnees, taille);
}

TGestionReinitialisationsCodePIN::TGestionReinitialisationsCodePIN(IGestionEnvoiMail* AGestionEnvoiMail,
                                                                   IInformationApplication* AInformationApplication,
                                                                   TypeHorlogeTicks AHorloge,
                                                                   TypeHorlogeUtcMs AHorlogeMurale)
    : FGestionEnvoiMail(AGestionEnvoiMail), FInformationApplication(AInformationApplication),
      FHorloge(AHorloge ? AHorloge : &TickCountMs), FHorlogeMurale(AHorlogeMurale ? AHorlogeMurale : &MaintenantUtcMs),
      FNomRessourceLogo(detail_reinit_pin::NomLogoDuProduit(AInformationApplication)) {}

String TGestionReinitialisationsCodePIN::TirerCode() {
  TypesPwdChar chiffres;
  chiffres.Inclure(TypePwdChar::tcNum);
  return TCustomCodage::GetRandomString(TailleCode, false, chiffres, TypesPwdChar());
}

// Both queues are in time order, so each loop stops at the first entry still current. A deadline
// may belong to a replaced request: asked at minute 0 and again at minute 10, the user has
// deadlines at 30 and 40. At minute 30 the first is dropped, but the stored request says 40 and
// stays.
void TGestionReinitialisationsCodePIN::PurgerPerimees(int64_t AMaintenant) {
  while (!FEcheances.empty() && AMaintenant >= FEcheances.front().first) {
    const auto [echeance, cle] = FEcheances.front();
    FEcheances.pop_front();
    // The user may have asked again since: that request stays.
    if (auto it = FDemandes.find(cle); it != FDemandes.end() && it->second.TickcountMax == echeance)
      FDemandes.erase(it);
  }
  // Each entry here stands for one tick in its user's history, oldest first, so removing the front
  // of both keeps them in step. A user whose history empties leaves the map, which would otherwise
  // keep growing.
  while (!FFenetre.empty() && AMaintenant - FFenetre.front().first >= FenetreDemandesMs) {
    auto it = FHistoriqueDemandes.find(FFenetre.front().second);
    FFenetre.pop_front();
    if (it == FHistoriqueDemandes.end()) continue;
    it->second.pop_front();
    if (it->second.empty()) FHistoriqueDemandes.erase(it);
  }
}

size_t TGestionReinitialisationsCodePIN::NombreDemandesEnAttente() {
  std::lock_guard verrou(FVerrou);
  PurgerPerimees(FHorloge());
  return FDemandes.size();
}

void TGestionReinitialisationsCodePIN::DemanderReinitialisationCodePIN(uint8_t AGenreUtilisateur,
                                                                       uint32_t AIdentUtilisateur,
                                                                       const String& AAdresseMail) {
  // Tested before anything is drawn or stored, so a malformed address does not use up one of the
  // user's requests.
  if (!TOutilsAdresseMail::EstUtilisable(AAdresseMail))
    throw Exception(Format(Res(RS_AdresseMalFormee_S), {AAdresseMail}));
  String code = TirerCode();
  {
    std::lock_guard verrou(FVerrou);
    // Read under the lock: entries then join the queues in non-decreasing time order, which
    // PurgerPerimees relies on.
    const int64_t maintenant = FHorloge();
    PurgerPerimees(maintenant);
    const TypeCleUtilisateur cle{AGenreUtilisateur, AIdentUtilisateur};
    auto historique = FHistoriqueDemandes.find(cle);
    const size_t demandesDansLHeure = historique == FHistoriqueDemandes.end() ? 0 : historique->second.size();
    const bool remplace = FDemandes.count(cle) != 0;
    // Refuses the fourth request within an hour. When the table is full, a user who already has an
    // entry may still ask, since replacing it adds none. Nothing has been written yet, so a
    // refusal leaves the previous code usable and is not itself counted.
    if (demandesDansLHeure >= DemandesParFenetre || (!remplace && FDemandes.size() >= MaxDemandesEnAttente))
      throw Exception(Res(RS_TropDeDemandesReinitialisation));
    FHistoriqueDemandes[cle].push_back(maintenant);
    FFenetre.emplace_back(maintenant, cle);
    // A new request kills the user's previous code.
    TypeDemandeReinitialisationPIN& demande = FDemandes[cle];
    // Starting from a blank record also clears Erreurs, so the new code gets its own three tries.
    demande = TypeDemandeReinitialisationPIN();
    demande.GenreUtilisateur = AGenreUtilisateur;
    demande.IdentUtilisateur = AIdentUtilisateur;
    demande.AdresseMail = AAdresseMail;
    demande.TickcountMax = maintenant + DureeValiditeMs;
    demande.Valide = true;
    demande.Code = TypeMotDePasseOffusque::Create(code);
    FEcheances.emplace_back(demande.TickcountMax, cle);
  }
  // Like a server whose sending is not set: nothing to hand the mail to.
  if (!FGestionEnvoiMail) throw EAbort(u"");
  // The mail carries a live code: no copy of it is kept.
  TEnvoiCourriersHtml courriers(FInformationApplication ? FInformationApplication->GetNomProduit() : String(),
                                FInformationApplication ? FInformationApplication->TexteVersion(4, 0) : String(), true);
  ConstruireCourrier(courriers, AAdresseMail, code);
  EffacerSecret(code.data(), code.size() * sizeof(char16_t));
  String erreur;
  // Done outside the lock, so a slow hand-over does not hold up other users. If it raises, the
  // request is already registered and counts towards the hourly limit.
  FGestionEnvoiMail->EnvoyerCourriers(erreur, courriers);
}

bool TGestionReinitialisationsCodePIN::VerifierCodeReinitialisationPIN(uint8_t AGenreUtilisateur,
                                                                       uint32_t AIdentUtilisateur,
                                                                       const String& AAdresseMail,
                                                                       const TypeMotDePasseOffusque& ACode,
                                                                       bool AInvalider) {
  std::lock_guard verrou(FVerrou);
  PurgerPerimees(FHorloge());
  auto it = FDemandes.find(TypeCleUtilisateur{AGenreUtilisateur, AIdentUtilisateur});
  // A used or exhausted code keeps its record until it expires, hence the test of Valide. It is
  // refused just like a missing one.
  if (it == FDemandes.end() || !it->second.Valide) return false;
  TypeDemandeReinitialisationPIN& demande = it->second;
  String attendu = demande.Code.GetEnClair();
  String saisi = ACode.GetEnClair();
  // Both tests always run: the answer's time tells nothing of which failed.
  const bool memeCode = detail_reinit_pin::MemeCode(attendu, saisi);
  const bool memeAdresse = demande.AdresseMail == AAdresseMail;
  EffacerSecret(attendu.data(), attendu.size() * sizeof(char16_t));
  EffacerSecret(saisi.data(), saisi.size() * sizeof(char16_t));
  if (memeCode && memeAdresse) {
    // Without AInvalider the code stays live, so a caller can check it first and consume it in a
    // later call.
    if (AInvalider) demande.Valide = false;
    return true;
  }
  // A wrong address counts like a wrong code. The third error kills the code even if the right one
  // follows, and a success in between does not reset the count.
  if (++demande.Erreurs >= ErreursMax) demande.Valide = false;
  return false;
}

void TGestionReinitialisationsCodePIN::ConstruireCourrier(TEnvoiCourriersHtml& ACourriers, const String& AAdresseMail,
                                                          const String& ACodeEnClair) {
  const String nom = FInformationApplication ? FInformationApplication->GetNomProduit() : String();
  const String objet = Res(RS_ObjetCourrierReinitialisation);
  TCourrierHtml* courrier = ACourriers.AjouterCourrier<TCourrierHtml>();
  courrier->AjouterDestinatairesDeGenre(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"", u"", AAdresseMail),
                                        TypeGenreDestinataireEMail::gdeDirect);
  courrier->FObjet = objet;
  // Only for display: a mail built at 14:05 announces 14:35, while the refusal itself depends on
  // TickcountMax.
  const String expiration = detail_reinit_pin::DateHeureLocale(FHorlogeMurale() + DureeValiditeMs);
  // The style sheet is passed as an argument because its "100%" would be read as a format
  // specifier inside the pattern. Texts are escaped before they are inserted, so a product name
  // containing "&" or "<" cannot break the markup.
  String html = Format(
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html><head><meta http-equiv=\"Content-Type\" "
      u"content=\"text/html; charset=utf-8\"><title>%0:s</title>\r\n<style>%1:s</style>\r\n</head>\r\n<body><table>"
      u"<tr style=\"background-color: white\"><td style=\"padding-left: 15px\"><img src=\"cid:logoProduit\" "
      u"alt=\"LogoProduit\"></td></tr>",
      {EchapperXml(objet, oexGuillemets),
       String(
           u"table {width: 100%;height: 15px;border: 1px solid white;border-collapse: collapse; max-width: 700px}")});
  // The minutes come from the same constant as the deadline, 1800000 / 60000 = 30, so the text
  // follows if the validity changes.
  html +=
      Format(u"<tr><td style=\"padding: 15px;\"><p>%0:s</p><p><em>%1:s</em></p></td></tr>\r\n<tr><td "
             u"style=\"padding: 15px;font-size:30px;text-align:center;\">%2:s <b>%3:s</b></td></tr>",
             {EchapperXml(Res(RS_PourReinitialiser), oexGuillemets),
              EchapperXml(Format(Res(RS_CodeExpire_DS), {int32_t(DureeValiditeMs / 60000), expiration}), oexGuillemets),
              EchapperXml(Res(RS_CodeReinitialisation), oexGuillemets), EchapperXml(ACodeEnClair, oexGuillemets)});
  html += Format(u"<tr><td style=\"padding: 15px;\"><p>%0:s</p></td></tr>\r\n",
                 {EchapperXml(Format(Res(RS_EnvoyeAutomatiquement_S), {nom}), oexGuillemets)});
  html += Format(u"<tr style=\"background-color: lightgrey; height: 50px;\"><td style=\"padding: 15px\"><p>%0:s</p>"
                 u"\r\n<p style=\"color:#FF0000\">%1:s</p>\r\n</td></tr>",
                 {EchapperXml(Format(Res(RS_VousRecevezCetEmail_S), {nom}), oexGuillemets),
                  EchapperXml(Res(RS_SiPasALOrigine), oexGuillemets)});
  html += u"</table></body></html>";
  courrier->SetContenuHtml(html);
  AjouterLogoProduit(*courrier, FNomRessourceLogo);
  // Comes last, once the HTML and the logo section are both in place.
  courrier->Finaliser(TCourrierHtml::GetDateRfc822());
}

} // namespace Quorlin
