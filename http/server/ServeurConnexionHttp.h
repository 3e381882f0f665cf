// The controller's HTTP server: on the main thread it checks each request's
// headers, routes it, bounds what may be posted, runs the handler, then
// finishes the response (compression, content and security headers) and
// tells the HTTP journals.  A GET or HEAD whose handler needs nothing of the
// main thread (ITraitementRequeteHttp::SansEtatPartage: files kept in
// memory, the WSDL) goes through the same steps on the I/O thread.
#pragma once

#include "communication/AdressesIp.h"
#include "http/server/AiguilleurHttp.h"
#include "http/server/I_JournalHttp.h"
#include "http/server/ServeurHttp.h"

#include <mutex>
#include <vector>

namespace Quorlin {

class TEchangeConnexionHttp;
class TGestionnaireCompresseursHttp;

QL_RESSOURCE(ServeurConnexionHttp, RS_AiguilleurNonAssigne, u"Aiguilleur non assigné")
QL_RESSOURCE(ServeurConnexionHttp, RS_ContentLengthTropGrand_D, u"content-length header trop grand : %d")
QL_RESSOURCE(ServeurConnexionHttp, RS_EchecVerifierPost, u"Echec VerifierPost")

QL_ENUMERATION(TypeGenreEvenementHttp, GEH_Activation, GEH_ErreurActivation, GEH_Desativation, GEH_LigneEnteteLue,
               GEH_EnteteRequete, GEH_DonneesRequete, GEH_Reponse)

class TEvenementHttp : public TObjet {
  QL_CLASSE(TEvenementHttp, TObjet)
public:
  explicit TEvenementHttp(TypeGenreEvenementHttp AGenre) : FGenre(AGenre) {}
  TypeGenreEvenementHttp GetGenre() const { return FGenre; }

private:
  TypeGenreEvenementHttp FGenre;
};

class TEvenementConnexion : public TEvenementHttp {
  QL_CLASSE(TEvenementConnexion, TEvenementHttp)
public:
  TEvenementConnexion(TypeGenreEvenementHttp AGenre, TEchangeConnexionHttp* AConnexion)
      : TEvenementHttp(AGenre), FConnexion(AConnexion) {}
  TEchangeConnexionHttp* GetConnexion() const { return FConnexion; }

private:
  TEchangeConnexionHttp* FConnexion;
};

class TReceptionEnteteRequeteHttp : public TEvenementConnexion {
  QL_CLASSE(TReceptionEnteteRequeteHttp, TEvenementConnexion)
public:
  explicit TReceptionEnteteRequeteHttp(TEchangeConnexionHttp* AConnexion)
      : TEvenementConnexion(TypeGenreEvenementHttp::GEH_EnteteRequete, AConnexion) {}
};

class TReceptionDonneesRequeteHttp : public TEvenementConnexion {
  QL_CLASSE(TReceptionDonneesRequeteHttp, TEvenementConnexion)
public:
  TReceptionDonneesRequeteHttp(TEchangeConnexionHttp* AConnexion, const TBytes& ADonnees)
      : TEvenementConnexion(TypeGenreEvenementHttp::GEH_DonneesRequete, AConnexion), FPostedDataBuffer(ADonnees) {}
  const TBytes& GetDonnees() const { return FPostedDataBuffer; }

private:
  TBytes FPostedDataBuffer;
};

class TEnvoiReponseHttp : public TEvenementConnexion {
  QL_CLASSE(TEnvoiReponseHttp, TEvenementConnexion)
public:
  explicit TEnvoiReponseHttp(TEchangeConnexionHttp* AConnexion)
      : TEvenementConnexion(TypeGenreEvenementHttp::GEH_Reponse, AConnexion) {}
  String FEntete;
};

// Any thread: the main thread and the I/O threads record their requests'
// events one at a time.
class TGestionnaireJournauxHttp : public TObjet {
  QL_CLASSE(TGestionnaireJournauxHttp, TObjet)
public:
  void AjouterJournal(IJournalHttp* AJournal);
  void Vider();
  // A journal that fails never disturbs the request; the event is freed.
  void EnregistrerPuisLibererEvenement(TEvenementHttp* AEvenement);

private:
  std::mutex FVerrou;
  std::vector<TRef<IJournalHttp>> FJournaux;
};

// Bit of a method number in a set of accepted methods.
constexpr uint32_t BitVerbe(TypeVerbeHttp AVerbe) { return uint32_t(1) << static_cast<uint32_t>(AVerbe); }

class TServeurConnexionHttp : public TServeurHttp {
  QL_CLASSE(TServeurConnexionHttp, TServeurHttp)
public:
  TServeurConnexionHttp(const String& AUrl, TAiguilleurHttp* AAiguilleur, TGestionnaireCompresseursHttp* ACompresseurs,
                        TGestionnaireJournauxHttp* AJournaux, IContexteTraitementRequeteHttp* AContexte,
                        IAdministrationJournal* AJournalExceptions, uint32_t AVerbesAcceptes,
                        IAttente* AAttente = nullptr);
  ~TServeurConnexionHttp() override;

  // Sites of the process published on the same scheme, address and port
  // share the listener of the first started: each request goes to the site
  // whose base path is the longest that starts its path.  When the owner of
  // the listener stops, the next site takes the port over.
  bool GetActif() override { return FHote != nullptr || TServeurHttp::GetActif(); }
  void SetActif(bool AActif) override;
  // The site that owns the listener this one is served by; nil when it owns
  // its own or is stopped.
  TServeurConnexionHttp* GetHote() const { return FHote; }

  void SetCheminBase(const String& ACheminBase) { FCheminBase = ACheminBase; }
  const String& GetCheminBase() const { return FCheminBase; }
  // Scheme, host and port under which the site is published
  // ("https://edt.example:8443"); '' gives relative redirections.
  void SetUrlPublique(const String& AUrl) { FUrlPublique = AUrl; }
  // The site's page (relative to its base, "index.html") that the root of
  // the listener, the bare base and the base with its "/" redirect to, by
  // relative addresses; '' keeps the root unknown and the bare base
  // redirected to the base with its "/".
  void SetPageAccueil(const String& APage) { FPageAccueil = APage; }
  // Peers whose X-Forwarded-For is believed; none by default.
  void SetProxiesDeConfiance(const TypeBlocsIp& ABlocs);
  const TypeBlocsIp& GetProxiesDeConfiance() const { return FProxiesDeConfiance; }

  bool RepondreSurThreadReseau(TEchangeServeurHttp* AEchange) override;

protected:
  TEchangeServeurHttp* CreerEchangeServeur() override;
  void TraiterEntetes(TEchangeServeurHttp* AEchange) override;
  void TraiterCorps(TEchangeServeurHttp* AEchange) override;

  // The header step on the site the path belongs to.  ADejaLue: the
  // request's URL already read and its path found acceptable.
  void TraiterEntetesDuSite(TEchangeConnexionHttp* AEchange, bool ADejaLue);
  void ExecuterTraitement(TEchangeConnexionHttp* AEchange, ITraitementRequeteHttp* ATraitement);
  void FinaliserReponse(TEchangeConnexionHttp* AEchange, bool AAvecCorps);

private:
  void Enregistrer(TEvenementHttp* AEvenement);
  void TraiterException(TEchangeConnexionHttp* AEchange, const char16_t* AEtape, const String& AClasse,
                        const String& AMessage);
  bool EstCompressible(const String& ATypeContenu) const;
  // A decoded path that climbs ("..") or holds NUL is never routed.
  static bool CheminAcceptable(const TEchangeConnexionHttp* AEchange);
  // Among this site and its guests, the one the request's path belongs to;
  // the exchange is then set up for it.
  TServeurConnexionHttp* ServeurDuChemin(TEchangeConnexionHttp* AEchange);
  // Length of the base path that starts APath, -1 when it does not.
  int64_t LongueurBaseCorrespondante(StringView AChemin) const;
  // Where the page of SetPageAccueil is, relative to APath when that is the
  // root, the bare base or the base with its "/"; empty otherwise.
  String AdresseAccueil(const String& AChemin) const;
  void QuitterEcouteurPartage();
  // Whether this site's answer to the request needs nothing of the main
  // thread: a path it routes as it is, a method it accepts, a handler free
  // of shared state.  Decides only; answers nothing.
  bool ReponseSansEtatPartage(TEchangeConnexionHttp* AEchange);

  TAiguilleurHttp* FAiguilleur;
  TGestionnaireCompresseursHttp* FCompresseurs;
  TGestionnaireJournauxHttp* FJournaux;
  TRef<IAdministrationJournal> FJournalExceptions;
  std::vector<String> FTypesCompressibles;
  String FCheminBase;
  TRef<IContexteTraitementRequeteHttp> FContexteTraitement;
  uint32_t FVerbesAcceptes;
  String FUrlPublique;
  String FPageAccueil;
  TypeBlocsIp FProxiesDeConfiance;
  TServeurConnexionHttp* FHote = nullptr;
  std::vector<TServeurConnexionHttp*> FInvites;
};

} // namespace Quorlin
