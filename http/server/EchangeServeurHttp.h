// One HTTP request and its response, from the reading of its headers to the
// sending of its answer.  TEchangeServeurHttp is what the server core moves
// between its threads; TEchangeConnexionHttp adds what request handlers use.
#pragma once

#include "communication/AdressesIp.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "http/server/UtilitaireConnexionHttp.h"
#include "http/server/AiguilleurHttp.h"
#include "platform/http/ServeurHttpPlateforme.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Flux.h"
#include "sessions/session/I_EntetesRequeteHttp.h"

#include <memory>
#include <optional>
#include <string>

namespace Quorlin {

class TDictionnaireObjetParClasse;
class TDictionnaireExtensions;

QL_RESSOURCE(EchangeServeurHttp, RS_EnteteReponseInvalide_S,
             u"La valeur de l'en-tête de réponse \"%s\" contient un caractère interdit.")

// Response headers sent beside the known ones; slot 30 + ordinal.
QL_ENUMERATION(TypeAutreEnteteReponseHttp, erhProxyConnection, erhContentDisposition, erhContentSecurityPolicy,
               erhContentSecurityPolicyReportOnly, erhStrictTransportSecurity, erhXXssProtection,
               erhXContentTypeOptions, erhXFrameOptions, erhCrossOriginOpenerPolicy, erhCrossOriginEmbedderPolicy,
               ehrReferrerPolicy, ehrPermissionsPolicy, ehrReportingEndpoints)

// Known response header numbers the system sets.
constexpr int32_t HttpHeaderCacheControl = 0;
constexpr int32_t HttpHeaderConnection = 1;
constexpr int32_t HttpHeaderPragma = 4;
constexpr int32_t HttpHeaderContentLength = 11;
constexpr int32_t HttpHeaderContentType = 12;
constexpr int32_t HttpHeaderContentEncoding = 13;
constexpr int32_t HttpHeaderExpires = 18;
constexpr int32_t HttpHeaderLastModified = 19;
constexpr int32_t HttpHeaderLocation = 23;
constexpr int32_t HttpHeaderServer = 26;
// Request header numbers read by name in the code.
constexpr int32_t HttpHeaderAcceptEncoding = 22;
constexpr int32_t HttpHeaderIfModifiedSince = 30;

constexpr int32_t NombreEntetesReponse = 43;

class TEchangeServeurHttp : public TImplemente<TObjetInterfacable, IEntetesRequeteHttp>, public TEchangeHttpPlateforme {
  QL_CLASSE(TEchangeServeurHttp, TObjetInterfacable)
public:
  TEchangeServeurHttp() = default;

  // IEntetesRequeteHttp: known headers under their usual names, then the
  // others as they came.
  String GetEnteteRequeteParNom(StringView ANom) override;
  std::vector<TypeEnteteRequeteHttp> GetEntetesRequete() override;

  virtual void Terminer(bool AAbandon);
  // The main thread is done with the exchange: its response is decided and
  // only goes out now.  What that thread made for it alone is freed there,
  // not on the I/O thread that frees the rest (a free of another thread's
  // memory waits for that thread's allocator); the response stays.
  virtual void ApresDerniereEtape();
  virtual void SetStatut(uint16_t AStatut, const String& ARaison);
  // A 500 page holding the text, escaped.
  virtual void DefinirErreurServeur(const String& AMessage);

  // Header values as they came (each byte one character); a known one is
  // made into text once per exchange.
  const String& GetEnteteRequete(int32_t ANumero) const;
  String GetEnteteInconnu(StringView ANom) const;
  String ListeEntetesConnus(StringView ASeparateur = u"\r\n") const;
  String ListeEntetesInconnus() const;

  String GetEnteteReponse(int32_t ANumero) const;
  void SetEnteteReponse(int32_t ANumero, StringView AValeur);
  String GetAutreEntete(TypeAutreEnteteReponseHttp AEntete) const;
  void SetAutreEntete(TypeAutreEnteteReponseHttp AEntete, StringView AValeur);
  void SetDerniereModification(TDateTime ADate);
  void SetExpiration(TDateTime ADate);
  void SetCorps(TBytes ACorps, StringView ATypeContenu);
  void SetCorps(TCorpsHttp ACorps, StringView ATypeContenu);
  std::span<const uint8_t> GetCorpsReponse() const { return FCorpsReponse.Donnees(); }
  uint16_t GetStatut() const { return FStatut; }
  String GetRaison() const;
  void SetFermerConnexion(bool AFermer) { FFermer = AFermer; }
  bool GetFermerConnexion() const { return FFermer; }

  // The response as the layer sends it.  A header value holding CR, LF or
  // NUL would split the response: such a response becomes a server error.
  void ConstruireReponse(TReponseHttpBrute& AReponse) { RemplirReponse(AReponse, false); }
  // The response goes out and the exchange is released next: its header
  // values move into the layer's response.
  void PreparerEnvoi(TReponseHttpBrute& AReponse) override { RemplirReponse(AReponse, true); }
  uint16_t StatutReponse() const override { return FStatut; }

  // What the handler asked to be done with the body before its step (set
  // at the header step, run by a worker of the server, read and dropped by
  // the handler); nil for none.
  std::unique_ptr<TPreparationCorpsHttp> PreparationCorps;

protected:
  // Every response header but Server cleared.
  void ViderEntetesReponse();
  void RemplirReponse(TReponseHttpBrute& AReponse, bool ADeplacerEntetes);

  TCorpsHttp FCorpsReponse;
  uint16_t FStatut = 0;
  std::string FRaison;
  std::string FEntetes[NombreEntetesReponse];
  bool FFermer = false;

private:
  // The known request headers made into text: the first few asked for in
  // place, by number (-1: free), the others by number after them.
  static constexpr int32_t NbEntetesTexteEnPlace = 4;
  mutable String FEntetesTexteEnPlace[NbEntetesTexteEnPlace];
  mutable int8_t FNumerosEntetesTexte[NbEntetesTexteEnPlace] = {-1, -1, -1, -1};
  mutable std::unique_ptr<String[]> FEntetesTexte;
  mutable uint64_t FEntetesLus = 0;
};

class TSuiviConnexionHttp : public TObjet {
  QL_CLASSE(TSuiviConnexionHttp, TObjet)
public:
  int32_t NumeroSession = 0;
  int32_t NumeroOrdre = 0;
  String NomAppel;
  String Erreur;
  String MessageException;
  bool IgnorerSuivi = false;
  void Init() { *this = TSuiviConnexionHttp(); }
};

struct TypeAdresseIP {
  String Adresse;
  String Port;
  bool IPv4 = false;
};

class TEchangeConnexionHttp : public TEchangeServeurHttp {
  QL_CLASSE(TEchangeConnexionHttp, TEchangeServeurHttp)
public:
  explicit TEchangeConnexionHttp(const String& ACheminBase);
  ~TEchangeConnexionHttp() override;

  void Terminer(bool AAbandon) override;
  void ApresDerniereEtape() override;
  // A status page: the detail never reaches the client.
  void DefinirErreurServeur(const String& AMessage) override;

  TSuiviConnexionHttp* GetSuivi() { return &FSuivi; }
  // Addresses and the request's full URL, from what the layer read.
  void InitialiserConnexion();

  String GetAdresseIP() const { return FAdresseDistante.Adresse; }
  String GetAdresseLocale() const { return FAdresseLocale.Adresse; }
  String GetPortLocal() const { return FAdresseLocale.Port; }
  String GetXForwardedFor() const { return GetEnteteInconnu(u"x-forwarded-for"); }
  bool EstHttps() const { return Requete.Https; }
  int32_t GetNumero() const { return FNumero; }
  String GetVersionHttp() const;
  TypeVerbeHttp GetVerbe() const { return Requete.Verbe; }
  String GetNomVerbe() const;
  const TypeUrlDecomposee& GetUrl() const { return FUrl; }
  String GetUrlChemin() const { return FUrl.ParamUrl; }
  String GetUrlExtra() const { return FUrl.ExtraInfo; }
  // The path below the base path; '' when the path does not start with it.
  String GetUrlRelative() const;
  void SetCheminBase(const String& ACheminBase) { FCheminBase = ACheminBase; }
  const String& GetCheminBase() const { return FCheminBase; }
  int64_t GetTailleContenu() const;
  const TBytes& GetCorps() const { return Requete.Corps; }
  String GetCorpsTexte() const;
  bool EstMultipart() const;
  String GetBoundary() const;
  String GetParametre(StringView ANom) const;
  bool GetFichierPoste(StringView ANomChamp, String& ANomFichier, TBytes& AContenu) const;
  String GetTypeContenu() const { return FTypeContenu; }
  void SetTypeContenu(StringView AType);
  String GetCharset() const { return FCharset; }
  void SetCharset(StringView ACharset);
  // Both at once: the Content-Type header written once.
  void SetTypeEtCharset(StringView AType, StringView ACharset);
  String GetTexteReponse() const { return FTexteReponse; }
  void SetTexteReponse(const String& ATexte) { FTexteReponse = ATexte; }
  TStream* GetFluxReponse() const { return FFluxReponse.get(); }
  void SetFluxReponse(std::unique_ptr<TStream> AFlux) { FFluxReponse = std::move(AFlux); }
  std::unique_ptr<TStream> ExtraireFluxReponse() { return std::move(FFluxReponse); }
  std::unique_ptr<TListeFormatsCompressionHttp> GetFormatsCompressionAcceptes() const;

  // The socket peer inside a block passes; so does the client a trusted
  // proxy names in X-Forwarded-For, when the peer is one.
  bool EstAdresseAutorisee(const TypeBlocsIp& ABlocs) const;
  // Peers whose X-Forwarded-For is believed (none by default); sorted.
  void SetProxiesDeConfiance(const TypeBlocsIp* ABlocs) { FProxiesDeConfiance = ABlocs; }
  // The client's address: the socket peer, or the right-most address that
  // is not a trusted proxy when the peer is a trusted proxy.
  TBytes AdresseClient() const;
  // The socket peer's address (IPv4-mapped ones in 4 bytes); empty when it
  // does not read.
  const TBytes& AdressePair() const { return FOctetsPair; }
  // Whether the socket peer is one of the trusted proxies.
  bool PairEstProxyDeConfiance() const;

  void Refuser() { RepondreStatut(403); }
  void Introuvable() { RepondreStatut(404); }
  void NonAcceptable() { RepondreStatut(406); }
  void NonModifie() { RepondreStatut(304); }
  void RequeteInvalide() { RepondreStatut(400); }
  void Rediriger(const String& AUrl);
  void RepondreStatut(uint16_t AStatut);

  void SansCache();
  void CachePrive();
  void CachePriveDuree(TDateTime ADuree);

  TDictionnaireObjetParClasse* ObjetsParClasse();
  TDictionnaireExtensions* Extensions();

  // What a handler read from the request's headers, kept for its later
  // steps of the same request (the SOAP action).
  std::optional<String> ActionLue;

private:
  void EcrireTypeContenu();

  TSuiviConnexionHttp FSuivi;
  String FTexteReponse;
  std::unique_ptr<TStream> FFluxReponse;
  String FTypeContenu;
  String FCharset;
  TypeAdresseIP FAdresseLocale;
  TypeAdresseIP FAdresseDistante;
  // FAdresseDistante's bytes, as the layer read them from the socket.
  TBytes FOctetsPair;
  TypeUrlDecomposee FUrl;
  int32_t FNumero;
  String FCheminBase;
  const TypeBlocsIp* FProxiesDeConfiance = nullptr;
  std::unique_ptr<TDictionnaireObjetParClasse> FObjetsParClasse;
  std::unique_ptr<TDictionnaireExtensions> FExtensions;
};

struct IImpersonnalisationUtilisateur;

// Runs each request of a site in the session that the request names (the
// administration site's administrator): the handlers call it around their
// work.
class TContexteImpersonnalisationHttp : public TImplemente<TObjetInterfacable, IContexteTraitementRequeteHttp> {
  QL_CLASSE(TContexteImpersonnalisationHttp, TObjetInterfacable)
public:
  explicit TContexteImpersonnalisationHttp(IImpersonnalisationUtilisateur* AImpersonnalisation);
  ~TContexteImpersonnalisationHttp() override;

  TRef<IInterface> Impersonnaliser(TEchangeConnexionHttp* AEchange) override;
  void Fermer(IInterface* AObjet) override;

private:
  TRef<IImpersonnalisationUtilisateur> FImpersonnalisation;
};

} // namespace Quorlin
