// Login tokens of the outbox.  A user who proved that he holds a secret of a
// sender account gets a 32-bit token that stands for the account's address
// and recovery key; later calls carry it instead of the secret.
//
// A token is bound to the connection that obtained it: presented on another
// connection it opens nothing.  It dies with that connection, when it is
// replaced, and after 24 hours without use.  Values are drawn from the
// cryptographic generator, so that a token cannot be guessed from another.
#pragma once

#include "communication/GestionDeconnexions.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Offuscation.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Quorlin {

// 0 stands for no token.
using TypeJetonLoginBBEE = uint32_t;

inline constexpr TypeJetonLoginBBEE JetonLoginBBEEMin = 0x40000000;
inline constexpr TypeJetonLoginBBEE JetonLoginBBEEMax = 0xBFFFFFFE;

struct TypeInfosUtilisateurConnecteBBEE {
  TypeLoginOffusque AdresseExpediteur;
  TypeMotDePasseOffusque CleRecuperation;
  TDateTime DateLogin = 0;
};

// One token.
struct TypeUtilisateurBEELogue {
  // The connection the token belongs to.
  TGUID IdInterlocuteurLogin;
  TypeJetonLoginBBEE JetonLogin = 0;
  TypeInfosUtilisateurConnecteBBEE InfosUtilisateur;
  // The interlocutor that watches the connection for this token; null
  // without a watch.
  TGUID IdInterlocuteurSurveillant;
  int64_t TickDerniereUtilisation = 0;
};

// The tokens in memory, never stored: by value and by connection.
class TXiUtilisateurBEELogue {
public:
  // Nil when none.
  const TypeUtilisateurBEELogue* ChercherParJeton(TypeJetonLoginBBEE AJeton) const;
  TypeUtilisateurBEELogue* ChercherParJeton(TypeJetonLoginBBEE AJeton);
  std::vector<TypeJetonLoginBBEE> JetonsDeIdInterlocuteur(const TGUID& AIdInterlocuteur) const;
  void Ajouter(const TypeUtilisateurBEELogue& AUtilisateur);
  // False when there was none.
  bool Supprimer(TypeJetonLoginBBEE AJeton, TypeUtilisateurBEELogue& ASupprime);
  // The tokens unused since before ATick.
  std::vector<TypeJetonLoginBBEE> JetonsInutilisesDepuis(int64_t ATick) const;
  size_t Taille() const { return FParJeton.size(); }

private:
  std::unordered_map<TypeJetonLoginBBEE, TypeUtilisateurBEELogue> FParJeton;
  std::multimap<TGUID, TypeJetonLoginBBEE> FParInterlocuteur;
};

struct IGestionJetonsLoginBBEE : IInterface {
  QL_INTERFACE(IGestionJetonsLoginBBEE, IInterface, "{F7F563FA-A158-4A3A-BC0C-6B1566E7F04E}")
  // ANouveau: AJeton, when it is a token, is replaced by a newly drawn one.
  // Otherwise an existing AJeton is kept as it is, and a free one becomes the
  // token.  AInterlocuteur, when given, watches the connection
  // AIdInterlocuteurLogin: its disconnection deletes the token.
  virtual void CreerJeton(const TGUID& AIdInterlocuteurLogin, IInterlocuteur* AInterlocuteur,
                          const TypeLoginOffusque& AAdresseExpediteur, const TypeMotDePasseOffusque& ACleRecuperation,
                          bool ANouveau, TypeJetonLoginBBEE& AJeton) = 0;
  // True and the token's record when the token exists, was used within the
  // last 24 hours and belongs to the connection AIdInterlocuteur (the use
  // counts); false and an empty record otherwise.
  virtual bool GetInfosUtilisateur(TypeJetonLoginBBEE AJeton, const TGUID& AIdInterlocuteur,
                                   TypeInfosUtilisateurConnecteBBEE& AInfos) = 0;
  // Every token of that connection.
  virtual void SupprimerJetonsDe(const TGUID& AIdInterlocuteur) = 0;
  virtual size_t NombreJetons() = 0;
};

class TGestionJetonsLoginBBEE : public TImplemente<TObjetInterfacable, IGestionJetonsLoginBBEE> {
  QL_CLASSE(TGestionJetonsLoginBBEE, TObjetInterfacable)
public:
  static constexpr int64_t DureeVieSansUtilisationMs = 24LL * 3600 * 1000;
  static inline const String RaisonSurveillance = u"pour TGestionJetonsLoginBBEE";

  // The disconnection watch may be nil (no token then dies with its
  // connection).
  explicit TGestionJetonsLoginBBEE(IGestionDeconnexions* AGestionDeconnexions,
                                   TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TGestionJetonsLoginBBEE() override;
  void AfterConstruction() override;

  void CreerJeton(const TGUID& AIdInterlocuteurLogin, IInterlocuteur* AInterlocuteur,
                  const TypeLoginOffusque& AAdresseExpediteur, const TypeMotDePasseOffusque& ACleRecuperation,
                  bool ANouveau, TypeJetonLoginBBEE& AJeton) override;
  bool GetInfosUtilisateur(TypeJetonLoginBBEE AJeton, const TGUID& AIdInterlocuteur,
                           TypeInfosUtilisateurConnecteBBEE& AInfos) override;
  void SupprimerJetonsDe(const TGUID& AIdInterlocuteur) override;
  size_t NombreJetons() override;

  // Uniform in JetonLoginBBEEMin..JetonLoginBBEEMax.
  static TypeJetonLoginBBEE TirerJeton();

  // A client gone: its tokens go.  Called on the communication thread.
  class TAbonneDeconnexions : public TImplemente<TObjetInterfacable, IAbonneDeconnexions> {
    QL_CLASSE(TAbonneDeconnexions, TObjetInterfacable)
  public:
    explicit TAbonneDeconnexions(TGestionJetonsLoginBBEE* AGestion) : FGestion(AGestion) {}
    void SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur) override;
    void Detacher() { FGestion = nullptr; }

  private:
    TGestionJetonsLoginBBEE* FGestion; // not counted: the manager frees this subscriber
  };

private:
  // Under the lock: removes the token and gives what its watch needs.
  bool RetirerJeton(TypeJetonLoginBBEE AJeton, std::vector<TypeUtilisateurBEELogue>& ARetires);
  bool EstPerime(const TypeUtilisateurBEELogue& AUtilisateur) const;
  void RetirerPerimes(std::vector<TypeUtilisateurBEELogue>& ARetires);
  // Outside the lock: the watch calls back into the manager.
  void ArreterSurveillances(const std::vector<TypeUtilisateurBEELogue>& ARetires);

  TRef<IGestionDeconnexions> FGestionDeconnexions;
  TypeHorlogeTicks FHorloge;
  TRef<TAbonneDeconnexions> FAbonne;
  std::mutex FVerrou;
  TXiUtilisateurBEELogue FJetons;
  int64_t FTickDernierBalayage = 0;
};

} // namespace Quorlin
