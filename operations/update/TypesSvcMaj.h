// What the programs exchange with the local update service: the records,
// the versions in their byte form, and the four remote interfaces of the
// link (two served by the service, two served by the program).
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "platform/rtl/InfoType.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

// The run time's text-to-Boolean conversion: a number (non-zero is true) or
// "True"/"False" in any case; EConvertError otherwise.
bool BooleenDepuisTexte(StringView ATexte);

QL_ENUMERATION(TypeOptionSvcMaj, osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion)
using TypeOptionsSvcMaj = TEnsemble<TypeOptionSvcMaj>;

struct TypeParamClientSvcMaj {
  TypeOptionsSvcMaj OptionsMaj;
  int32_t HeureMaj = 0;  // minutes after midnight, local time
  bool MajDemarrage = false;
  friend bool operator==(const TypeParamClientSvcMaj&, const TypeParamClientSvcMaj&) = default;
};
QL_CHAMPS(TypeParamClientSvcMaj, OptionsMaj, HeureMaj, MajDemarrage)

// A version as the link carries it (see TypeVersion::EnOctets).
using TypeVersionV1 = TBytes;

struct TypeInfoMajSvcMaj {
  uint32_t IdProcessus = 0;
  String NomProduit;
  String NomComposant;
  String PaysDistrib;
  String NomCommercial;
  String NomExecutable;
  String LigneDeCommande;
  String CheminDemarrage;
  String NomServiceNT;
  TypeVersionV1 Version;
  TypeOptionsSvcMaj OptionsMaj;
  int32_t HeureMaj = 0;
};
QL_CHAMPS(TypeInfoMajSvcMaj, IdProcessus, NomProduit, NomComposant, PaysDistrib, NomCommercial, NomExecutable,
          LigneDeCommande, CheminDemarrage, NomServiceNT, Version, OptionsMaj, HeureMaj)

QL_ENUMERATION(TypeNatureDelaiAvantMaj, ndmDelaiLong, ndmDelaiCourt)

// Served by the local update service.
struct IServiceSvcMaj : IInterface {
  QL_INTERFACE(IServiceSvcMaj, IInterface, "{44F0177D-9EA7-4DDC-902B-84F9A4D52C33}")
  virtual void ChangerOptionsMaj(uint32_t AIdProcessus, const TypeOptionsSvcMaj& AOptionsMaj, int32_t AHeureMaj) = 0;
  virtual int32_t ChercherDerniereVersion(uint32_t AIdProcessus, bool AForcerInterrogation, TypeVersionV1& AVersion) = 0;
  virtual bool VersionDisponible(uint32_t AIdProcessus, const TypeVersionV1& AVersion) = 0;
  virtual void TelechargerVersion(uint32_t AIdProcessus, const TypeVersionV1& AVersion) = 0;
  virtual int32_t NombreAutresClientsDeMemeExecutable(uint32_t AIdProcessus) = 0;
  virtual void InstallerVersion(uint32_t AIdProcessus, const TypeVersionV1& AVersion) = 0;
  virtual void ValiderParametresWinhttp() = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual bool DroitDEcrireDans(const String& ACheminUnc) = 0;
  virtual String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) = 0;
  virtual bool InstallerVersionAEchoue(uint32_t AIdProcessus, const TypeVersionV1& AVersion, int32_t AIntervalle) = 0;
  virtual void ChercherDerniereVersionEx(uint32_t AIdProcessus, bool AForcerInterrogation, TypeVersionV1& AVersion) = 0;
};

// Served by services recent enough to install a new major version.
struct IServiceSvcMajMajeure : IInterface {
  QL_INTERFACE(IServiceSvcMajMajeure, IInterface, "{D179921C-2953-4D32-8E20-D160B605DCD0}")
  virtual String LaVersionEstInstallee(const std::vector<String>& AIDsProduit, const String& AMeilleurIDProduit,
                                       const String& AIDComposante, const String& AIDPaysDistribution,
                                       const TypeVersion& AVersion) = 0;
  virtual String InstallerVersionMajeure(uint32_t AIdProcessus, const String& AMeilleurIDProduit,
                                         const String& ANomCommercial, const TypeVersion& AVersion) = 0;
};

// Served by the program: the service's notifications.
struct INotifClientSvcMaj : IInterface {
  QL_INTERFACE(INotifClientSvcMaj, IInterface, "{92180DCB-98DC-4A13-8AEB-40A137DC2289}")
  virtual void PretAServir() = 0;
  virtual void NouvelleVersionDisponible(const TypeVersionV1& AVersion) = 0;
  virtual void ProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale) = 0;
};

// Served by the program: the service's questions.
struct IServiceClientSvcMaj : IInterface {
  QL_INTERFACE(IServiceClientSvcMaj, IInterface, "{3EC83DB8-3C0A-48DB-9B3C-A7CC4DCE44B1}")
  virtual TypeInfoMajSvcMaj GetInfoMaj() = 0;
  virtual bool ArretPossiblePourMaj(String& ARaisonRefus) = 0;
  virtual void ArretPourMaj(bool& ARelancer) = 0;
};

// The update client's subscribers (the program's clients and consoles get
// these as notifications).
struct IAbonneClientSvcMaj : IInterface {
  QL_INTERFACE(IAbonneClientSvcMaj, IInterface, "{CC45B503-9B47-4A66-A91B-C60F3A3BB02F}")
  virtual void SurArretPourMaj() = 0;
  virtual void SurMajProgrammee(TypeProduitQuorlin AProduit, TypeGenreApplicationQuorlin AGenreApp,
                                const TypeVersion& AVersion, int32_t ANbSecondesAvantMaj,
                                TypeNatureDelaiAvantMaj ANatureDelai) = 0;
  virtual void SurMajAnnulee() = 0;
};

} // namespace Quorlin

namespace Quorlin {
QL_SERVICE_INVOCABLE(IServiceSvcMaj, (ChangerOptionsMaj, AIdProcessus, AOptionsMaj, AHeureMaj),
                     (ChercherDerniereVersion, AIdProcessus, AForcerInterrogation, QL_OUT(AVersion)),
                     (VersionDisponible, AIdProcessus, AVersion), (TelechargerVersion, AIdProcessus, AVersion),
                     (NombreAutresClientsDeMemeExecutable, AIdProcessus), (InstallerVersion, AIdProcessus, AVersion),
                     (ValiderParametresWinhttp), (ServiceTelechargementAccessible), (DroitDEcrireDans, ACheminUnc),
                     (GetJournal, ACategories, AIndiceJournal),
                     (InstallerVersionAEchoue, AIdProcessus, AVersion, AIntervalle),
                     (ChercherDerniereVersionEx, AIdProcessus, AForcerInterrogation, QL_OUT(AVersion)))
QL_SERVICE_INVOCABLE(IServiceSvcMajMajeure,
                     (LaVersionEstInstallee, AIDsProduit, AMeilleurIDProduit, AIDComposante, AIDPaysDistribution,
                      AVersion),
                     (InstallerVersionMajeure, AIdProcessus, AMeilleurIDProduit, ANomCommercial, AVersion))
QL_SERVICE_INVOCABLE(INotifClientSvcMaj, (PretAServir), (NouvelleVersionDisponible, AVersion),
                     (ProgressionTelechargement, ATelecharge, ATailleTotale))
QL_SERVICE_INVOCABLE(IServiceClientSvcMaj, (GetInfoMaj), (ArretPossiblePourMaj, QL_OUT(ARaisonRefus)),
                     (ArretPourMaj, QL_OUT(ARelancer)))
QL_SERVICE_INVOCABLE(IAbonneClientSvcMaj, (SurArretPourMaj),
                     (SurMajProgrammee, AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai),
                     (SurMajAnnulee))
} // namespace Quorlin
