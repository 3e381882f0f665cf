// The state of one login exchange travels with the client as an opaque
// block: the controller keeps nothing between the steps.  A holder seals the
// state with AES-256-GCM under a key of its own, drawn at creation, that
// never leaves the process, with the kind of block as associated data: a
// block opens only in the holder that sealed it, for the kind it was sealed
// for, unaltered, within 30 seconds, and once.
#pragma once

#include "communication/Type_MethodeDeLogin.h"
#include "communication/Type_ModeDeLogin.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "sessions/login/IdentificationUtilisateur.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"

#include <mutex>
#include <unordered_map>

namespace Quorlin {

struct TypeDonneesClientLogin {
  String NomCanal;
  TGUID IdPasserelle{};
  TGUID IdSource{};
  TypeGenreApplicationQuorlin GenreClient = TypeGenreApplicationQuorlin::GAQ_Monoposte;
  TypeProduitQuorlin GenreProduit = TypeProduitQuorlin::PQL_NONASSIGNE;
  TypeGenreClientMetier GenreClientMetier = TypeGenreClientMetier::GCM_ORVIK;
  String GUIDService;
  TypeModeDeLogin ModeDeLogin = TypeModeDeLogin::ML_ModeAdministratif;
  TypeMethodeDeLogin MethodeDeLogin = TypeMethodeDeLogin::ML_Standard;
  TypeGenreBaseDemandee GenreBaseDemandee = TypeGenreBaseDemandee::GBD_Nul;
  String IdentifiantBase;
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;  // 0 while nobody is identified
  uint32_t IdentUtilisateurAnneePublication = 0;
  uint32_t IdentServeurDonnees = 0;
  uint32_t IdChiffreurDefiAuth = 0;

  // The business client follows the product; nobody is identified yet.
  static TypeDonneesClientLogin Create(const String& ANomCanal, const TGUID& AIdPasserelle, const TGUID& AIdSource,
                                       TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AGenreProduit,
                                       const String& AGUIDService, TypeModeDeLogin AModeDeLogin,
                                       TypeMethodeDeLogin AMethodeDeLogin, TypeGenreBaseDemandee AGenreBaseDemandee,
                                       const String& AIdentifiantBase, uint32_t AIdentServeurDonnees);
};
QL_CHAMPS(TypeDonneesClientLogin, NomCanal, IdPasserelle, IdSource, GenreClient, GenreProduit, GenreClientMetier,
          GUIDService, ModeDeLogin, MethodeDeLogin, GenreBaseDemandee, IdentifiantBase, GenreUtilisateur,
          IdentUtilisateur, IdentUtilisateurAnneePublication, IdentServeurDonnees, IdChiffreurDefiAuth)

struct IGestionDonneesLogin : IInterface {
  QL_INTERFACE(IGestionDonneesLogin, IInterface, "{6F0B7C2E-5A41-4D8B-9C3E-2B7D1E4A9F60}")
  virtual TBytes SetDonneesClientLogin(const TypeDonneesClientLogin& ADonnees) = 0;
  // False for an expired, damaged, foreign or already opened block; never
  // raises.
  virtual bool GetDonneesClientLogin(const TBytes& ADonneesOpaques, TypeDonneesClientLogin& ADonnees) = 0;
};

class TGestionDonneesLogin : public TImplemente<TObjetInterfacable, IGestionDonneesLogin> {
  QL_CLASSE(TGestionDonneesLogin, TObjetInterfacable)
public:
  static constexpr int64_t DureeValiditeMs = 30000;
  // The kind of the blocks the login services exchange.
  static constexpr const char16_t* GenreDonneesClientLogin = u"DonneesClientLogin";

  // AGenreBloc: the kind of block, bound to each one; a holder opens only
  // its own kind.  AHorloge: the ticks of expiry (tests move them).
  explicit TGestionDonneesLogin(const String& AGenreBloc = GenreDonneesClientLogin,
                                TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TGestionDonneesLogin() override;

  TBytes SetDonneesClientLogin(const TypeDonneesClientLogin& ADonnees) override;
  bool GetDonneesClientLogin(const TBytes& ADonneesOpaques, TypeDonneesClientLogin& ADonnees) override;

  // The sealing proper, for blocks of other contents: AClair sealed with
  // the holder's key and kind, valid ADureeMs.  Ouvrir gives the clear bytes
  // of a live block never opened before.
  TBytes Sceller(const TBytes& AClair, int64_t ADureeMs = DureeValiditeMs);
  bool Ouvrir(const TBytes& ABloc, TBytes& AClair);

  // Blocks opened and not yet expired (the replay memory).
  size_t NombreBlocsConsommes();

private:
  void PurgerConsommes(int64_t AMaintenant);

  std::string FGenreBloc;  // UTF-8, the associated data
  TypeHorlogeTicks FHorloge;
  TBytes FCle;
  std::mutex FVerrou;
  // Nonce of each block opened → its expiry.
  std::unordered_map<std::string, int64_t> FConsommes;
  int64_t FProchainePurge = 0;
};

} // namespace Quorlin
