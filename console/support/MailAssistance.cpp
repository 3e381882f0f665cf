/*
 * Builds a support request, uploads its attachments block by block and posts the request as JSON.
 * EnvoyerAttente drives the sequence: EnvoyerPieceJointe cuts an attachment into blocks, Executer
 * sends each one, and TraiterReponseBloc stores the identifier that the request's JSON will quote.
 * The uploads must therefore come before the post. The HTTP client and the cookie are shared by
 * the successive requests of one client object. A refused attachment adds a line to the result,
 * while an exception fails the whole sending.
 */
#include "console/support/MailAssistance.h"

#include "common/foundation/OptionsCommunProduits.h"
#include "console/support/InfosQuorlin.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/I_Attente.h"
#include "platform/http/ClientHttp.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Format.h"
#include "security/SessionsClientsHttp.h"

#include <filesystem>
#include <limits>

namespace Quorlin {

namespace {

constexpr int32_t DelaiConnexionMs = 60000;
constexpr int32_t DelaiEnvoiMs = 30000;
constexpr int32_t DelaiReceptionMs = 30000;

// The JSON object of a body, or null when it is none.
nlohmann::json ObjetJson(const TBytes& ACorps) {
  // The last argument turns parse exceptions off: malformed bytes give a discarded value, which is
  // not an object and so ends up as null too.
  nlohmann::json j = nlohmann::json::parse(ACorps.begin(), ACorps.end(), nullptr, false);
  return j.is_object() ? j : nlohmann::json();
}

// Leaves AValeur untouched when it returns false, so callers preset the value that stands for
// "absent". The text "0" or the number 0.0 is refused, since neither is a JSON integer.
bool EntierDe(const nlohmann::json& AObjet, const char* ANom, int64_t& AValeur) {
  auto it = AObjet.find(ANom);
  if (it == AObjet.end() || !it->is_number_integer()) return false;
  AValeur = it->get<int64_t>();
  return true;
}

// A missing member and one of another type both give an empty string.
String ChaineDe(const nlohmann::json& AObjet, const char* ANom) {
  auto it = AObjet.find(ANom);
  return it != AObjet.end() && it->is_string() ? U(it->get<std::string>()) : String();
}

bool EstStatut2xx(const String& AStatut) { return AStatut.size() == 3 && AStatut[0] == u'2'; }

} // namespace

// --- Attachments ------------------------------------------------------------------------------

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecChemin(
    const String& ACheminFichier) {
  std::unique_ptr<TPieceJointeAssistance> pj(new TPieceJointeAssistance);
  pj->FCheminFichier = ACheminFichier;
  pj->FNomFichier = U(std::filesystem::path(U8(ACheminFichier)).filename().string());
  return pj;
}

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecFlux(
    const String& ANom, std::unique_ptr<TStream> AFlux) {
  std::unique_ptr<TPieceJointeAssistance> pj(new TPieceJointeAssistance);
  pj->FNomFichier = ANom;
  pj->FFluxFichier = std::move(AFlux);
  return pj;
}

// Opening is put off until the bytes are needed, so creating an attachment from a path does not
// hold its file. The rewind makes each call start at the first byte, wherever the last reader or
// the copy left the stream.
TStream& TPieceJointeAssistance::GetFluxFichier() {
  if (!FFluxFichier) FFluxFichier = std::make_unique<TFileStream>(FCheminFichier, fmOpenRead | fmShareDenyWrite);
  FFluxFichier->SetPosition(0);
  return *FFluxFichier;
}

// The identifier is set only once the service has answered for an upload, so null tells the caller
// to leave this attachment out of the request.
std::unique_ptr<nlohmann::ordered_json> TPieceJointeAssistance::JSONValue() const {
  if (FIdentifiant.empty()) return nullptr;
  return std::make_unique<nlohmann::ordered_json>(
      nlohmann::ordered_json{{"Nom", U8(FNomFichier)}, {"Identifiant", U8(FIdentifiant)}});
}

// Measures the held stream, or else the file on disk without opening it. A file whose size cannot
// be read counts as 0 and raises nothing here.
int64_t TPieceJointeAssistance::Taille() {
  if (FFluxFichier) return FFluxFichier->Size();
  std::error_code erreur;
  const auto taille = std::filesystem::file_size(U8(FCheminFichier), erreur);
  return erreur ? 0 : static_cast<int64_t>(taille);
}

void TMailAssistance::Ajouter(std::unique_ptr<TPieceJointeAssistance> APieceJointe) {
  // Compares with the name each attachment had when it was added; a new name given later by the
  // service changes the attachment, not this key.
  for (const auto& [nom, pj] : FListePJ)
    if (nom == APieceJointe->NomFichier()) return;
  FTailleTotale += APieceJointe->Taille();
  // Copied before the move below, because the pointer is empty once it has been moved from.
  String nom = APieceJointe->NomFichier();
  FListePJ.emplace_back(std::move(nom), std::move(APieceJointe));
}

void TMailAssistance::AjouterFichier(const String& ACheminFichier) {
  Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecChemin(ACheminFichier));
}

void TMailAssistance::AjouterFlux(const String& ANom, TStream& AStream) {
  const int64_t taille = AStream.Size();
  // Bytes already in memory: copied once, without zeros written first.
  if (auto* memoire = dynamic_cast<TMemoryStream*>(&AStream)) {
    auto copie = std::make_unique<TBytesStream>(TBytes(memoire->Memory(), memoire->Memory() + taille));
    copie->SetPosition(taille);
    // Leaves the caller's stream at its end, as the reading path below does.
    memoire->SetPosition(taille);
    Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecFlux(ANom, std::move(copie)));
    return;
  }
  // Sized once, then read straight into its memory: a large attachment is
  // copied once, not chunk by chunk into a growing buffer.
  auto copie = std::make_unique<TMemoryStream>();
  copie->SetSize(taille);
  AStream.SetPosition(0);
  if (taille > 0) AStream.ReadBuffer(copie->Memory(), taille);
  copie->SetPosition(taille);
  Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecFlux(ANom, std::move(copie)));
}

nlohmann::ordered_json TMailAssistance::JSONValue() const {
  nlohmann::ordered_json j{{"AdresseExpediteur", U8(Expediteur)}, {"AdresseDestinataire", U8(Destinataire)},
                           {"ClientId", U8(ClientId)},           {"NomProduit", U8(Produit)},
                           {"Sujet", U8(Sujet)},                 {"Corps", U8(Description)}};
  nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
  // Only attachments that received an identifier are listed, so this must run after the uploads.
  for (const auto& [nom, pj] : FListePJ)
    if (auto objet = pj->JSONValue()) pieces.push_back(std::move(*objet));
  // The member is left out altogether rather than sent as an empty array.
  if (!pieces.empty()) j["PiecesJointes"] = std::move(pieces);
  return j;
}

// --- Result -----------------------------------------------------------------------------------

void TResultatContactAssistance::AjouterErreurPieceJointe(const String& ANom, const String& ARaison) {
  // The lines live in a set: they come out sorted, and the same name with the same reason appears
  // once.
  FPiecesJointesEnErreur.insert(Format(u"%0:s%1:s : %2:s", {u"\t", ANom, ARaison}));
}

String TResultatContactAssistance::GetMessage() {
  String texte = FTexte;
  // After a failure the text already says that the whole request did not go, so the attachment
  // lines are not added.
  if (FEchec || FPiecesJointesEnErreur.empty()) return texte;
  if (FPiecesJointesEnErreur.size() == 1) return texte + FinLigneAssistance + Res(RS_PieceJointeNonEnvoyee) + FinLigneAssistance +
                                                 *FPiecesJointesEnErreur.begin();
  texte += FinLigneAssistance + Res(RS_PiecesJointesNonEnvoyees);
  for (const String& ligne : FPiecesJointesEnErreur) texte += FinLigneAssistance + ligne;
  return texte;
}

// --- Client -----------------------------------------------------------------------------------

TGestionContactAssistance::TGestionContactAssistance(ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                                     const String& AUrl)
    : FSessionsHttp(ASessionsHttp), FAttente(AAttente), FUrl(AUrl),
      FCleApi(ParametresServicesAssistance().CleApiAssistance) {
  if (FUrl.empty()) FUrl = ParametresServicesAssistance().UrlServiceAssistance;
  const TypeOptionsCPCourrierAssistance& options = OptionsCommunProduits.CourrierAssistance;
  // Comes last so that the test address wins over both the argument and the configured one.
  if (options.urltestactive) FUrl = options.urltest;
}

TGestionContactAssistance::~TGestionContactAssistance() = default;

void TGestionContactAssistance::SetProgression(IProgression* AProgression) { FProgression = AProgression; }

void TGestionContactAssistance::NouveauResultat() {
  FResultat = TRef<TResultatContactAssistance>(Nouveau<TResultatContactAssistance>());
}

String TGestionContactAssistance::EnteteCookie() const {
  return FCookie.empty() ? String() : Format(u"Cookie: %0:s", {FCookie}) + FinLigneAssistance;
}

// Sends one request and returns its status, cookie and body without judging them. The client is
// created on the first call from that URL's server and port and then reused, which holds because
// FUrl changes only in the constructor. The path and the HTTPS flag are taken afresh from the URL
// each time.
TGestionContactAssistance::TypeReponse TGestionContactAssistance::Executer(const String& AMethode,
                                                                           const String& AChemin,
                                                                           std::span<const uint8_t> ACorps,
                                                                           const String& AEntetes) {
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(FUrl + AChemin);
  if (!FClientHttp) {
    if (!FSessionsHttp) throw Exception(Res(RS_ServiceAssistanceNonConfigure));
    FClientHttp = std::make_unique<TClientHttp>(FSessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
  }
  TRequeteHttp requete(FClientHttp.get(), FAttente.Get(), AMethode, url.ParamUrl + url.ExtraInfo, url.Https, false,
                       u"HTTP/1.1");
  requete.AffecterTimeOuts(0, DelaiConnexionMs, DelaiEnvoiMs, DelaiReceptionMs);
  requete.Executer(ACorps, AEntetes, false, 0, {});
  return {requete.StatutReponse(), requete.SetCookie(), requete.Reponse()};
}

// A 206 means more blocks are expected, and its cookie is cut at the first semicolon: "sid=42;
// Path=/" is kept as "sid=42". The semicolon appended before the search gives an end even to a
// cookie without attributes. Other answers are read as the final JSON, and refusals become lines
// in FResultat, which must exist before this is called.
void TGestionContactAssistance::TraiterReponseBloc(TPieceJointeAssistance& APieceJointe,
                                                   const TypeReponse& AReponse) {
  if (AReponse.Statut == u"206") {
    // Only the pair itself goes back, never the cookie's attributes.
    const String cookie = Trim(Copy(AReponse.Cookie, 1, Pos(u";", AReponse.Cookie + u";") - 1));
    // An answer without a cookie keeps the earlier one, so the following blocks still carry it.
    if (!cookie.empty()) FCookie = cookie;
    return;
  }
  const nlohmann::json j = ObjetJson(AReponse.Corps);
  int64_t statut = -1, etat = -1;
  if (!EstStatut2xx(AReponse.Statut) || j.is_null() || !EntierDe(j, "Statut", statut) || statut != 0) {
    FResultat->AjouterErreurPieceJointe(APieceJointe.NomFichier(), String());
    return;
  }
  // The return value is not needed: when the member is absent, etat stays at -1 and takes the last
  // branch, an error without a reason.
  EntierDe(j, "UploadStatus", etat);
  if (etat == 0) {
    const String nom = ChaineDe(j, "NomFichier");
    const String identifiant = ChaineDe(j, "IdentifiantFichier");
    if (!nom.empty() && !identifiant.empty()) {
      // The service's name replaces the local one, so the request quotes the name and identifier
      // as a pair from the same answer.
      APieceJointe.SetNomFichier(nom);
      APieceJointe.SetIdentifiant(identifiant);
    }
  } else if (etat == 1) {
    // The reason shown to the user is the infection's name, or empty when the service gives none.
    FResultat->AjouterErreurPieceJointe(APieceJointe.NomFichier(), ChaineDe(j, "NomInfection"));
  } else {
    FResultat->AjouterErreurPieceJointe(APieceJointe.NomFichier(), String());
  }
}

void TGestionContactAssistance::TraiterReponseMail(const TypeReponse& AReponse) {
  // Only a 2xx JSON answer whose Statut is 0 says the request was taken.
  const nlohmann::json j = ObjetJson(AReponse.Corps);
  int64_t statut = -1;
  // An unreadable answer is reported with its HTTP status, while a readable refusal goes on to the
  // switch for its own text.
  if (!EstStatut2xx(AReponse.Statut) || j.is_null() || !EntierDe(j, "Statut", statut))
    throw Exception(Format(Res(RS_ReponseServiceIllisible_S), {AReponse.Statut}));
  switch (statut) {
    case 0: return;
    case 1: throw Exception(ChaineDe(j, "Exception"));
    case 2: throw Exception(Res(RS_ConnexionBaseAssistance));
    // These three statuses share one message, which quotes the address the service returned.
    case 3:
    case 4:
    case 5: throw Exception(Format(Res(RS_EnvoiAdresseImpossible_S), {ChaineDe(j, "Adresse")}));
    default: throw Exception(Format(Res(RS_StatutServiceInattendu_D), {statut}));
  }
}

// Uploads one attachment from its first byte to its last, one request per block. It throws when
// the attachment is too large or its stream ends early, and EnvoyerAttente turns that into a
// failed sending.
void TGestionContactAssistance::EnvoyerPieceJointe(TPieceJointeAssistance& APieceJointe) {
  TStream& flux = APieceJointe.GetFluxFichier();
  const int64_t taille = flux.Size();
  // The progress calls below take 32-bit values, so 2147483647 bytes is the largest size accepted.
  if (taille > std::numeric_limits<int32_t>::max())
    throw Exception(Format(Res(RS_PieceJointeTropGrande_S), {APieceJointe.NomFichier()}));
  int64_t position = 0;
  TBytes bloc;
  // An attachment in memory is sent from where its bytes lie.
  auto* memoire = dynamic_cast<TMemoryStream*>(&flux);
  // With blocks of 262144 bytes, an attachment of 600000 goes as bytes 0-262143, 262144-524287 and
  // 524288-599999.
  while (position < taille) {
    if (FProgression) {
      FProgression->SetTexteSecondaire(APieceJointe.NomFichier());
      FProgression->SetMax(static_cast<int32_t>(taille));
      FProgression->SetPosition(static_cast<int32_t>(position));
    }
    const int64_t voulus = std::min<int64_t>(TailleBlocEnvoiAssistance, taille - position);
    std::span<const uint8_t> morceau;
    if (memoire) {
      const int64_t debut = memoire->Position();
      const int64_t lus = std::min(voulus, memoire->Size() - debut);
      // Fewer bytes than announced is an error: without this check position would stop advancing
      // and the loop would not end.
      if (lus <= 0) throw EReadError(Res(RS_ErreurLectureFlux));
      morceau = std::span<const uint8_t>(memoire->Memory() + debut, static_cast<size_t>(lus));
      // The bytes are viewed in place rather than read, so the position has to be moved by hand.
      memoire->SetPosition(debut + lus);
    } else {
      bloc.resize(static_cast<size_t>(voulus));
      const int64_t lus = flux.Read(bloc.data(), static_cast<int64_t>(bloc.size()));
      if (lus <= 0) throw EReadError(Res(RS_ErreurLectureFlux));
      // A read may return less than asked. The block shrinks to what arrived, and the next range
      // starts right after it.
      bloc.resize(static_cast<size_t>(lus));
      morceau = bloc;
    }
    const auto lus = static_cast<int64_t>(morceau.size());
    String entetes = u"Content-Type: application/octet-stream" + FinLigneAssistance + u"Api-Key: " + FCleApi + FinLigneAssistance +
                     u"X-Upload-Content-Name: " + APieceJointe.NomFichier() + FinLigneAssistance;
    // An attachment that fits in one block carries no range. Otherwise the end is inclusive, hence
    // the -1: the first 262144 bytes of 600000 give "bytes 0-262143/600000".
    if (lus != taille)
      entetes += Format(u"Content-Range: bytes %0:d-%1:d/%2:d", {position, position + lus - 1, taille}) + FinLigneAssistance;
    // Built again for every block, since the previous answer may have set or replaced the cookie.
    entetes += EnteteCookie();
    TraiterReponseBloc(APieceJointe, Executer(u"PUT", u"Upload", morceau, entetes));
    position += lus;
  }
}

TRef<IResultat> TGestionContactAssistance::EnvoyerAttente(TMailAssistance& AMail) {
  // Without bytes to upload, the progress display keeps the options it came with. Otherwise it
  // stops being endless, and the total is capped to fit 32 bits; EnvoyerPieceJointe then sets the
  // maximum again for each attachment.
  if (FProgression && AMail.TailleTotale() > 0) {
    TQLPatienceOptions options = FProgression->GetOptions();
    options.Exclure(TQLPatienceOption::QLPOInfinie);
    FProgression->SetOptions(options);
    FProgression->SetMin(0);
    FProgression->SetMax(static_cast<int32_t>(std::min<int64_t>(AMail.TailleTotale(),
                                                                 std::numeric_limits<int32_t>::max())));
    FProgression->SetTexte(Res(RS_EnvoiDemandeEnCours));
  }
  // A new result for each sending keeps old error lines out, and it must exist before the try
  // because the handlers write to it.
  NouveauResultat();
  try {
    // Checked inside the try so that a missing address or key reaches the user as a failed result,
    // not as an exception.
    if (FUrl.empty() || FCleApi.empty()) throw Exception(Res(RS_ServiceAssistanceNonConfigure));
    for (auto& [nom, pj] : AMail.ListePJ()) {
      EnvoyerPieceJointe(*pj);
      // Closes the file or frees the copy before the next attachment is opened.
      pj->LibererFlux();
    }
    // Serialised only now, when the uploads have filled in the identifiers.
    const std::string json = AMail.JSONValue().dump();
    const String entetes = u"Content-Type: application/json; charset=utf-8" + FinLigneAssistance + u"Api-Key: " + FCleApi +
                           FinLigneAssistance + EnteteCookie();
    TraiterReponseMail(Executer(u"POST", u"Mail", TBytes(json.begin(), json.end()), entetes));
    FResultat->SetTexte(Res(RS_DemandeEnvoyee));
  } catch (const Exception& e) {
    // GetMessage then returns this text alone, whatever attachment errors were gathered before the
    // failure.
    FResultat->SetEchec(true);
    FResultat->SetTexte(Res(RS_DemandeNonEnvoyee) + FinLigneAssistance + e.Message());
  } catch (const std::exception& e) {
    FResultat->SetEchec(true);
    FResultat->SetTexte(Res(RS_DemandeNonEnvoyee) + FinLigneAssistance + MessageException(e));
  }
  return TRef<IResultat>(FResultat.Get());
}

} // namespace Quorlin
