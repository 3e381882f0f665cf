// Operating-system helpers shared by several subsystems: the record of the
// facilities the running system lacks, access rules from SDDL text, byte
// compression over zlib, and small queries about the process and its user.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(UtilitairesSysteme, RS_DescripteurSecuriteNonCree_DS,
             u"Le descripteur de sécurité n'a pas pu être créé : %1:s")
QL_RESSOURCE(UtilitairesSysteme, RS_ErreurCompression, u"Erreur de compression.")
QL_RESSOURCE(UtilitairesSysteme, RS_ErreurDecompression, u"Erreur de Decompression.")

// Each flag, when true, says that the running system lacks the facility it
// names.  Filled once by DefinirRestrictionsApiWindows, only read afterwards.
struct TypeRestrictionsApiWindows {
  bool Definies = false;
  bool UrlEscapeAnsi = false;
  bool SansPreferencesLinguistiquesSysteme = false;
  bool SansPreferencesLinguistiquesUtilisateur = false;
  bool SansPreferencesLinguistiquesProcessus = false;
  bool UtiliserVersionsTLSDuSysteme = false;
  bool WinhttpSansSupportTls1_3 = false;
  String InformationsComplementairesUserAgent;
  bool SansThemeZoneNCFenetres = false;
  bool SansSupportITaskBarList234 = false;
  bool SansSupportHttpApi = false;
  bool SansSupportSni = false;
  bool SansSupportDragImageList = false;
  bool ServicesSansConsole = false;
  bool TactilePartiel = false;
  bool BitmapScalerNonSupporte = false;
  bool SpellCheckerFactoryNonRecense = false;
  bool SpellCheckerFactoryErreurCOM = false;
  bool SansSupportPseudoHandlesBCrypt = false;
  bool SansBCryptHash = false;
  bool SansSupportChaCha20 = false;
  bool SansSupportCngOuverturePfx = false;
  bool SansSupportPropEtenduesOuverturePfx = false;
  bool SansSupportCertificatEcc = false;
  bool SansSupportCertificatClientHttp = false;
  bool PeutCorrigerVersionWindows = false;
  bool SansGDIPlus = false;
  bool WpPDFInhiberFiltrageEncadre = false;
  bool OuvertureFichierAvecWineBrowser = false;
  bool SansMasterkeyDPAPI = false;
};

// The process-wide record; read it only after DefinirRestrictionsApiWindows.
extern TypeRestrictionsApiWindows RestrictionsApiWindows;
// Computes the record once; later calls return at once.
void DefinirRestrictionsApiWindows();

// ---------------------------------------------------------------------------
// Access rules for objects created by the system (named-pipe sockets,
// protected files).

struct TDescripteurSecurite;

// What a creation call receives: the rules and whether the handle (file
// descriptor) is inherited by child processes.
struct TypeAttributsSecurite {
  uint32_t Longueur = sizeof(TypeAttributsSecurite);
  const TDescripteurSecurite* Descripteur = nullptr;
  bool HeriterHandle = false;
};

struct IDroitsWindows : IInterface {
  QL_INTERFACE(IDroitsWindows, IInterface, "{9BAC2093-84CC-42D6-861C-0E9B8FE9867B}")
  virtual const TypeAttributsSecurite* GetAttributsSecurite() = 0;
  virtual const TDescripteurSecurite* GetDescripteurSecurite() = 0;
  // Bytes taken by the descriptor and its entries.
  virtual uint32_t GetTailleDescripteurSecurite() = 0;
};

class TDroitsWindows : public TImplemente<TObjetInterfacable, IDroitsWindows> {
  QL_CLASSE(TDroitsWindows, TObjetInterfacable)
public:
  // Raises RS_DescripteurSecuriteNonCree_DS when ASddl is not valid SDDL.
  TDroitsWindows(StringView ASddl, bool AHeritable);
  ~TDroitsWindows() override;

  const TypeAttributsSecurite* GetAttributsSecurite() override { return &FAttributsSecurite; }
  const TDescripteurSecurite* GetDescripteurSecurite() override { return FDescripteur; }
  uint32_t GetTailleDescripteurSecurite() override { return FTailleDescripteur; }

private:
  TypeAttributsSecurite FAttributsSecurite;
  TDescripteurSecurite* FDescripteur = nullptr;  // owned
  uint32_t FTailleDescripteur = 0;
};

TRef<IDroitsWindows> CreerDroitsWindows(StringView ASddl, bool AHeritable);

// Hint appended to a failed access to a protected key when the workstation's
// domain controller is read-only; empty when there is nothing to add.
String MessageRoduruzivaDomaineLectureSeule();

// ---------------------------------------------------------------------------
// Code addresses for error reports.

String AdresseEnHexa(uintptr_t AAdresse);
// "module+offset" (offset in upper-case hexadecimal) for an address inside a
// loaded file; otherwise empty, or AdresseEnHexa when AHexaSiInconnue.
String DescriptionAdresse(const void* AAdresse, bool AHexaSiInconnue);
// Where the exception being handled was raised.  C++ exceptions do not record
// their throw address, so this is empty.
String AdresseExceptionCourante();

// ---------------------------------------------------------------------------
// Compression of byte arrays.

QL_ENUMERATION(TypeFormatZLib, fzDeflateBrut, fzZLib, fzGZip, fzDetection)

// Both replace AOctets; it is left unchanged when they raise.  Decompression
// refuses an output longer than ATailleMax bytes (compressed data from
// outside can claim any size).
constexpr size_t TailleMaxDecompressionParDefaut = size_t(256) * 1024 * 1024;
// ANiveau: zlib's levels, NiveauCompressionZLibParDefaut for its default.
inline constexpr int32_t NiveauCompressionZLibParDefaut = -1;
void CompresserOctets(TBytes& AOctets, TypeFormatZLib AFormat, int32_t ANiveau = 1);
void DecompresserOctets(TBytes& AOctets, TypeFormatZLib AFormat,
                        size_t ATailleMax = TailleMaxDecompressionParDefaut);

// ---------------------------------------------------------------------------
// The process and its user.

// Whether the process runs with administrator rights (effective uid 0).
bool EstMembreAdministrateurs();

// Formats of a user name; the values are the system's own numbering, with
// gaps, hence no value-name table.
enum class TypeFormatNomEtendu : uint32_t {
  NameUnknown = 0,
  NameFullyQualifiedDN = 1,
  NameSamCompatible = 2,
  NameDisplay = 3,
  NameUniqueId = 6,
  NameCanonical = 7,
  NameUserPrincipal = 8,
  NameCanonicalEx = 9,
  NameServicePrincipal = 10,
  NameDnsDomain = 12,
  NameGivenName = 13,
  NameSurname = 14
};

// NameSamCompatible gives "host\user", NameDisplay the account's full name;
// a format that has no local answer gives the plain user name.  Empty when
// the account cannot be read.
String NomUtilisateurCourant(TypeFormatNomEtendu AFormat);

// The session the process belongs to.
uint32_t IdSessionWindowsProcessus();

// A process that exists but may not be signalled counts as existing.
bool ProcessusExiste(uint32_t APid);
// Looks for the id among the running processes; false when they cannot be listed.
bool ProcessusExisteParInstantane(uint32_t APid);

class TMemory : public TClasseNonInstanciable {
public:
  // Private bytes of the process (resident and swapped out).
  static uint64_t ProcessMemory();
};

// Six bytes as "00:1A:2B:3C:4D:5E".
String AdresseMacEnTexte(const uint8_t (&AOctets)[6]);

} // namespace Quorlin
