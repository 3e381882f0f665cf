// Request handlers and the router that picks one per request: URL links
// kept sorted per kind of request, filters asked in order, a default
// handler per kind.
#pragma once

#include "communication/AdressesIp.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <memory>
#include <shared_mutex>
#include <vector>

namespace Quorlin {

class TEchangeConnexionHttp;
struct TRequeteHttpBrute;

QL_ENUMERATION(TypeGenreRequeteHttp, GRH_Get, GRH_Post, GRH_Put, GRH_Delete, GRH_Head)

// The per-request context a handler opens around its work (the
// administrator's session of the administration site).
struct IContexteTraitementRequeteHttp : IInterface {
  QL_INTERFACE(IContexteTraitementRequeteHttp, IInterface, "{5B0C6E2A-8E43-4C0B-9C73-2B7A1F3D51E4}")
  // An object to give back to Fermer, or none.
  virtual TRef<IInterface> Impersonnaliser(TEchangeConnexionHttp* AEchange) = 0;
  virtual void Fermer(IInterface* AObjet) = 0;
};

// What a handler does with a posted body that needs nothing of the main
// thread (reading it, checking it): the server runs it on a worker once the
// body is read, before the body's step, and the handler finds its result
// on the exchange when the step comes.
class TPreparationCorpsHttp {
public:
  virtual ~TPreparationCorpsHttp() = default;
  // On a worker, which has the request to itself meanwhile.  Raises
  // nothing: what failed is done again at the body's step.
  virtual void Preparer(const TRequeteHttpBrute& ARequete) = 0;
};

struct ITraitementRequeteHttp : IInterface {
  QL_INTERFACE(ITraitementRequeteHttp, IInterface, "{0D3C8F61-6A5B-4D8E-A1F0-3C2B9E7D4A16}")
  virtual bool VerifierPost(TEchangeConnexionHttp* AEchange) = 0;
  virtual void Traiter(TEchangeConnexionHttp* AEchange, IContexteTraitementRequeteHttp* AContexte) = 0;
  virtual int64_t GetTailleMaxPost() = 0;
  virtual void SetTailleMaxPost(int64_t ATaille) = 0;
  virtual void SetBlocsIpAutorises(const TypeBlocsIp& ABlocs) = 0;
  virtual void SetFiltrageIp(bool AFiltrage) = 0;
  // The largest body this request may post, its headers read: at most
  // GetTailleMaxPost.
  virtual int64_t GetTailleMaxPostRequete(TEchangeConnexionHttp* AEchange) = 0;
  // The work on the body this request posts that may be done before its
  // step, away from the main thread; nil when there is none.  Its headers
  // read, its body not yet.
  virtual std::unique_ptr<TPreparationCorpsHttp> PreparerCorps(TEchangeConnexionHttp* AEchange) = 0;
  // Whether this request, its headers read, may be answered on the server's
  // I/O thread rather than the main thread: the handler then reads only
  // what does not change once it is routed, or what it guards itself (files
  // kept in memory, contents made once), and needs no session.
  virtual bool SansEtatPartage(TEchangeConnexionHttp* AEchange) = 0;
};

class TTraitementRequeteHttp : public TImplemente<TObjetInterfacable, ITraitementRequeteHttp> {
  QL_CLASSE(TTraitementRequeteHttp, TObjetInterfacable)
public:
  static constexpr int64_t TailleMaxPostParDefaut = 10485760;

  explicit TTraitementRequeteHttp(IContexteTraitementRequeteHttp* AContexte = nullptr);

  bool VerifierPost(TEchangeConnexionHttp*) override { return true; }
  void Traiter(TEchangeConnexionHttp* AEchange, IContexteTraitementRequeteHttp* AContexte) override;
  int64_t GetTailleMaxPost() override { return FTailleMaxPost; }
  void SetTailleMaxPost(int64_t ATaille) override { FTailleMaxPost = ATaille; }
  void SetBlocsIpAutorises(const TypeBlocsIp& ABlocs) override { FBlocsIpAutorises = ABlocs; }
  void SetFiltrageIp(bool AFiltrage) override { FFiltrageIp = AFiltrage; }
  int64_t GetTailleMaxPostRequete(TEchangeConnexionHttp*) override { return GetTailleMaxPost(); }
  std::unique_ptr<TPreparationCorpsHttp> PreparerCorps(TEchangeConnexionHttp*) override { return nullptr; }
  bool SansEtatPartage(TEchangeConnexionHttp*) override { return false; }

protected:
  // A client outside the allowed blocks gets 404, not 403: nothing tells
  // it that the page exists.
  virtual bool VerifierAcces(TEchangeConnexionHttp* AEchange);
  // The address check of VerifierAcces, without answering.
  bool AccesAutorise(TEchangeConnexionHttp* AEchange) const;
  virtual void TraiterRequete(TEchangeConnexionHttp* AEchange) = 0;

private:
  TypeBlocsIp FBlocsIpAutorises;
  int64_t FTailleMaxPost = TailleMaxPostParDefaut;
  TRef<IContexteTraitementRequeteHttp> FContexte;
  bool FFiltrageIp = true;
};

// Answers with a text prepared in advance by the subclass.
class TTraitementRequeteHttpAvecReponsePrechargee : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementRequeteHttpAvecReponsePrechargee, TTraitementRequeteHttp)
public:
  using TTraitementRequeteHttp::TTraitementRequeteHttp;

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;
  String FReponse;
};

class TAiguillageTraitementRequeteHttp : public TObjet {
  QL_CLASSE(TAiguillageTraitementRequeteHttp, TObjet)
public:
  explicit TAiguillageTraitementRequeteHttp(TypeGenreRequeteHttp AGenre) : FGenreRequete(AGenre) {}
  TypeGenreRequeteHttp GetGenreRequete() const { return FGenreRequete; }
  ITraitementRequeteHttp* GetTraitementRequeteHttp() const { return FTraitementRequeteHttp.Get(); }
  void SetTraitementRequeteHttp(ITraitementRequeteHttp* ATraitement) { FTraitementRequeteHttp = ATraitement; }

private:
  TypeGenreRequeteHttp FGenreRequete;
  TRef<ITraitementRequeteHttp> FTraitementRequeteHttp;
};

class TLienUrlTraitementRequeteHttp : public TAiguillageTraitementRequeteHttp {
  QL_CLASSE(TLienUrlTraitementRequeteHttp, TAiguillageTraitementRequeteHttp)
public:
  TLienUrlTraitementRequeteHttp(TypeGenreRequeteHttp AGenre, const String& AUrl,
                                ITraitementRequeteHttp* ATraitement);
  const String& GetUrl() const { return FUrl; }
  // "\" read as "/", lower case, one leading "/".
  static String TransformerUrl(StringView AUrl);

private:
  String FUrl;
};

class TFiltreTraitementRequeteHttp : public TAiguillageTraitementRequeteHttp {
  QL_CLASSE(TFiltreTraitementRequeteHttp, TAiguillageTraitementRequeteHttp)
public:
  using TAiguillageTraitementRequeteHttp::TAiguillageTraitementRequeteHttp;
  // ACheminRelatif as received, not decoded.
  virtual bool Accepte(TEchangeConnexionHttp* AEchange, const String& ACheminRelatif) = 0;
};

class TAiguilleurHttp : public TObjetInterfacable {
  QL_CLASSE(TAiguilleurHttp, TObjetInterfacable)
public:
  TAiguilleurHttp() = default;
  ~TAiguilleurHttp() override;

  void AjouterLien(TypeGenreRequeteHttp AGenre, const String& AUrl, ITraitementRequeteHttp* ATraitement);
  void AjouterFiltre(TFiltreTraitementRequeteHttp* AFiltre, ITraitementRequeteHttp* ATraitement);
  // Takes the entry over.
  void Ajouter(TAiguillageTraitementRequeteHttp* AEntree);
  void SetTraitementParDefaut(TypeGenreRequeteHttp AGenre, ITraitementRequeteHttp* ATraitement);
  void Vider();
  // A HEAD request that nothing of its own kind takes is routed as a GET:
  // it answers what a GET answers, without the body.  Any thread: the I/O
  // thread routes the requests it answers itself.
  bool TrouverTraitement(TEchangeConnexionHttp* AEchange, TRef<ITraitementRequeteHttp>& ATraitement);

  static TypeGenreRequeteHttp GenreDeVerbe(int32_t AVerbe);

private:
  static constexpr size_t NombreGenres = 5;
  // Position of the first link not below AUrl, and whether it is AUrl.
  bool Chercher(size_t AGenre, const String& AUrl, size_t& AIndex) const;
  bool TrouverDansGenre(size_t AGenre, TEchangeConnexionHttp* AEchange, const String& ARelatif,
                        TRef<ITraitementRequeteHttp>& ATraitement);

  // Taken shared to route, alone to change the tables.
  std::shared_mutex FVerrou;
  std::vector<std::unique_ptr<TLienUrlTraitementRequeteHttp>> FLiens[NombreGenres];
  std::vector<std::unique_ptr<TFiltreTraitementRequeteHttp>> FFiltres[NombreGenres];
  TRef<ITraitementRequeteHttp> FParDefaut[NombreGenres];
};

} // namespace Quorlin
