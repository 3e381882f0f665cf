// The host documents of the older TCP transport: once connected, a client
// says who it is (product, kind of application, version, country, machine,
// session, socket buffers, process) and the server answers with who it is.
// Both are small XML documents; reading never raises, it answers false.
#pragma once

#include "communication/Type_GenreProcess.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Interface.h"

#include <cstdint>

namespace Quorlin {

class TNoeudXml;

// Formats of the documents, oldest first; this program writes only the last
// ones and answers the older ones with an empty document.
QL_ENUMERATION(TypeVersionHostServeur, VHS_HostServeurOldBLN1, VHS_HostServeur1, VHS_HostServeurOldBLN,
               VHS_HostServeur2, VHS_HostServeur3, VHS_HostServeur4, VHS_HostServeurDer)
QL_ENUMERATION(TypeVersionHostClient, VHC_HostClientOldBLN, VHC_HostClientAvant2012, VHC_HostClientAvant2013,
               VHC_HostClient)

// The kind of process that stands for a kind of application in the
// documents, and back (for documents that name only the process).
TypeGenreProcess GenreProcessDeGenreApplication(TypeGenreApplicationQuorlin AGenre);
TypeGenreApplicationQuorlin GenreApplicationDeGenreProcess(TypeGenreProcess AGenre);

// What both sides share.
class TEnvoiHost : public TObjet {
  QL_CLASSE(TEnvoiHost, TObjet)
public:
  TypeProduitQuorlin GenreProduit() const { return FGenreProduit; }
  void SetGenreProduit(TypeProduitQuorlin A) { FGenreProduit = A; }
  const String& NomApplication() const { return FNomApplication; }
  void SetNomApplication(const String& A) { FNomApplication = A; }
  TypeGenreApplicationQuorlin GenreApplication() const { return FGenreApplication; }
  void SetGenreApplication(TypeGenreApplicationQuorlin A) { FGenreApplication = A; }
  const TypeVersion& Version() const { return FVersion; }
  void SetVersion(const TypeVersion& A) { FVersion = A; }
  const String& StrVersion() const { return FStrVersion; }
  void SetStrVersion(const String& A) { FStrVersion = A; }
  TypePaysDistribution PaysDeDistribution() const { return FPaysDeDistribution; }
  void SetPaysDeDistribution(TypePaysDistribution A) { FPaysDeDistribution = A; }
  const String& VersionWindows() const { return FVersionWindows; }
  void SetVersionWindows(const String& A) { FVersionWindows = A; }

  // Appends the items as child elements of ANoeudPere.
  virtual void EcrireNoeuds(const TNoeudXml& ANoeudPere);
  // Reads the items under ANoeud; false when one that is required is
  // missing or a version number is not a number.
  virtual bool LireNoeuds(const TNoeudXml& ANoeud);

protected:
  TypeProduitQuorlin FGenreProduit{};
  String FNomApplication;  // kept, never written
  TypeGenreApplicationQuorlin FGenreApplication{};
  TypeVersion FVersion;
  String FStrVersion;
  TypePaysDistribution FPaysDeDistribution{};
  String FVersionWindows;
};

// What a client sends.
class TEnvoiHostClient : public TEnvoiHost {
  QL_CLASSE(TEnvoiHostClient, TEnvoiHost)
public:
  TypeVersionHostClient VersionDeserialisation() const { return FVersionDeserialisation; }
  const String& Host() const { return FHost; }
  void SetHost(const String& A) { FHost = A; }
  const String& IdPoste() const { return FIdPoste; }
  void SetIdPoste(const String& A) { FIdPoste = A; }
  const String& IdSession() const { return FIdSession; }
  void SetIdSession(const String& A) { FIdSession = A; }
  int32_t TailleBufferReception() const { return FTailleBufferReception; }
  void SetTailleBufferReception(int32_t A) { FTailleBufferReception = A; }
  int32_t TailleBufferEmission() const { return FTailleBufferEmission; }
  void SetTailleBufferEmission(int32_t A) { FTailleBufferEmission = A; }
  const String& AdresseServeurDistant() const { return FAdresseServeurDistant; }
  void SetAdresseServeurDistant(const String& A) { FAdresseServeurDistant = A; }
  uint16_t PortServeurDistant() const { return FPortServeurDistant; }
  void SetPortServeurDistant(uint16_t A) { FPortServeurDistant = A; }
  // Set by the server: the client came through a relay.  Never written.
  bool ViaRelais() const { return FViaRelais; }
  void SetViaRelais(bool A) { FViaRelais = A; }
  bool ConnexionInterne() const { return FConnexionInterne; }
  void SetConnexionInterne(bool A) { FConnexionInterne = A; }
  uint32_t ProcessId() const { return FProcessId; }
  void SetProcessId(uint32_t A) { FProcessId = A; }

  void EcrireNoeuds(const TNoeudXml& ANoeudPere) override;
  bool LireNoeuds(const TNoeudXml& ANoeud) override;

  // The document in format aVersion; empty for a format this program does
  // not write.
  void Serialiser(TypeVersionHostClient aVersion, TBytes& aBuffer);
  // True when every required item was read.  A buffer that is not an XML
  // document ("<?" first) leaves VersionDeserialisation as it was.
  bool Deserialiser(const TBytes& aBuffer);

private:
  TypeVersionHostClient FVersionDeserialisation{};
  String FIdSession;
  int32_t FTailleBufferReception = 0;
  int32_t FTailleBufferEmission = 0;
  String FHost;
  String FIdPoste;
  String FAdresseServeurDistant;
  uint16_t FPortServeurDistant = 0;
  bool FViaRelais = false;
  bool FConnexionInterne = false;
  uint32_t FProcessId = 0;
};

// What a server sends: product, kind, version and country.
class TEnvoiHostServeurMinimal : public TObjet {
  QL_CLASSE(TEnvoiHostServeurMinimal, TObjet)
public:
  TypeProduitQuorlin GenreProduit() const { return FGenreProduit; }
  void SetGenreProduit(TypeProduitQuorlin A) { FGenreProduit = A; }
  TypeGenreApplicationQuorlin GenreApplication() const { return FGenreApplication; }
  void SetGenreApplication(TypeGenreApplicationQuorlin A) { FGenreApplication = A; }
  const TypeVersion& Version() const { return FVersion; }
  void SetVersion(const TypeVersion& A) { FVersion = A; }
  TypePaysDistribution PaysDeDistribution() const { return FPaysDeDistribution; }
  void SetPaysDeDistribution(TypePaysDistribution A) { FPaysDeDistribution = A; }
  TypeVersionHostServeur VersionDeserialisation() const { return FVersionDeserialisation; }

  void Serialiser(TypeVersionHostServeur aVersion, TBytes& aBuffer);
  // Reads the product (required) and the version numbers only.
  bool Deserialiser(const TBytes& aBuffer);
  // The format that answers a client's format.
  static TypeVersionHostServeur GetVersionDepuisClient(TypeVersionHostClient aVersionClient);

private:
  TypeProduitQuorlin FGenreProduit{};
  TypeGenreApplicationQuorlin FGenreApplication{};
  TypeVersion FVersion;
  TypePaysDistribution FPaysDeDistribution{};
  TypeVersionHostServeur FVersionDeserialisation{};
};

// A TCP client reports through it a server too old to talk to.
struct IGestionIncompatibiliteAvecVieuxServeur : IInterface {
  QL_INTERFACE(IGestionIncompatibiliteAvecVieuxServeur, IInterface, "{99DA813F-C002-4E98-AC13-D5AAEE30BD36}")
  virtual void SignalerIncompatibilite(TEnvoiHostServeurMinimal* AHostServeur) = 0;
};

} // namespace Quorlin
