#include "communication/EnvoiHost.h"

#include "foundation/XMLUtils.h"
#include "platform/rtl/Guid.h"

#include <functional>

namespace Quorlin {

namespace {

template <class E> E ValeurDuNom(StringView ANom) {
  // A name this program does not know reads as the first value.
  int64_t v = InfoType<E>().ValeurDuNom(ANom);
  return static_cast<E>(v < 0 ? 0 : v);
}

TNoeudXml Fils(const TNoeudXml& ANoeud, StringView ANom) { return TXMLUtils::NoeudXPath(ANoeud, ANom); }

String Texte(const TNoeudXml& ANoeud, StringView ANom) { return TXMLUtils::ValeurTexte(ANoeud, ANom, u""); }

void EcrireVersion(const TNoeudXml& ANoeudPere, const TypeVersion& AVersion) {
  for (uint32_t n : AVersion.Numeros) TXMLUtils::AjouterNoeudCard(ANoeudPere, u"NumeroVersion", n);
}

// Every number in document order; one that is not a number reads as 0 and
// makes the document incomplete.
bool LireVersion(const TNoeudXml& ANoeud, TypeVersion& AVersion) {
  bool ok = true;
  AVersion = TypeVersion();
  for (const TNoeudXml& n : TXMLUtils::NoeudsXPath(ANoeud, u"NumeroVersion")) {
    int64_t v;
    if (!TryStrToInt64(TXMLUtils::ValeurTexte(n, u"", u""), v) || v < 0 || v > int64_t(UINT32_MAX)) {
      v = 0;
      ok = false;
    }
    AVersion.Numeros.push_back(uint32_t(v));
  }
  return ok;
}

TBytes Document(const std::function<void(const TNoeudXml&)>& AEcrire) {
  TDocumentXml doc = TXMLUtils::NouveauDocumentAvecRacine(u"Root");
  AEcrire(doc.Racine());
  return doc.EnOctets();
}

// The root of the document, nil when the bytes are no XML document.
TNoeudXml Racine(const TBytes& ABuffer, bool& AEstXml) {
  AEstXml = ABuffer.size() > 2 && ABuffer[0] == '<' && ABuffer[1] == '?';
  if (!AEstXml) return TNoeudXml();
  try {
    return TDocumentXml::DepuisOctets(ABuffer).Racine();
  } catch (const Exception&) {
    return TNoeudXml();
  }
}

} // namespace

TypeGenreProcess GenreProcessDeGenreApplication(TypeGenreApplicationQuorlin AGenre) {
  using G = TypeGenreApplicationQuorlin;
  switch (AGenre) {
    case G::GAQ_Client: return TypeGenreProcess::GP_Client;
    case G::GAQ_ServeurDonnees: return TypeGenreProcess::GP_Serveur;
    case G::GAQ_Relais: return TypeGenreProcess::GP_Relais;
    case G::GAQ_ServeurHttp: return TypeGenreProcess::GP_ServeurHttp;
    case G::GAQ_Roduruziva: return TypeGenreProcess::GP_Roduruziva;
    case G::GAQ_ServiceWeb: return TypeGenreProcess::GP_ServiceWeb;
    case G::GAQ_AdminServeurDonnees:
    case G::GAQ_AdminRelais:
    case G::GAQ_AdminServeurHttp:
    case G::GAQ_AdminRoduruziva:
    case G::GAQ_AdminServiceWeb:
    case G::GAQ_AdminClientEchangeData: return TypeGenreProcess::GP_AdminClientRoduruziva;
    case G::GAQ_ClientEchangeData: return TypeGenreProcess::GP_ClientEchangeData;
    default: return TypeGenreProcess::GP_Inconnu;
  }
}

TypeGenreApplicationQuorlin GenreApplicationDeGenreProcess(TypeGenreProcess AGenre) {
  using G = TypeGenreApplicationQuorlin;
  switch (AGenre) {
    case TypeGenreProcess::GP_Roduruziva: return G::GAQ_Roduruziva;
    case TypeGenreProcess::GP_Serveur: return G::GAQ_ServeurDonnees;
    case TypeGenreProcess::GP_Client: return G::GAQ_Client;
    case TypeGenreProcess::GP_ServeurHttp: return G::GAQ_ServeurHttp;
    case TypeGenreProcess::GP_Relais: return G::GAQ_Relais;
    case TypeGenreProcess::GP_ServiceWeb: return G::GAQ_ServiceWeb;
    case TypeGenreProcess::GP_AdminClientRoduruziva: return G::GAQ_AdminRoduruziva;
    case TypeGenreProcess::GP_ClientEchangeData: return G::GAQ_ClientEchangeData;
    default: return G::GAQ_Indefini;
  }
}

void TEnvoiHost::EcrireNoeuds(const TNoeudXml& ANoeudPere) {
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreProduit", NomValeur(FGenreProduit));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreApplication", NomValeur(FGenreApplication));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreProcess", NomValeur(GenreProcessDeGenreApplication(FGenreApplication)));
  EcrireVersion(ANoeudPere, FVersion);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"StrVersion", FStrVersion);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"PaysDistribution", NomValeur(FPaysDeDistribution));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"VersionWindows", FVersionWindows);
}

bool TEnvoiHost::LireNoeuds(const TNoeudXml& ANoeud) {
  bool ok = true;
  if (Fils(ANoeud, u"GenreProduit")) FGenreProduit = ValeurDuNom<TypeProduitQuorlin>(Texte(ANoeud, u"GenreProduit"));
  else ok = false;
  if (Fils(ANoeud, u"GenreApplication"))
    FGenreApplication = ValeurDuNom<TypeGenreApplicationQuorlin>(Texte(ANoeud, u"GenreApplication"));
  else if (Fils(ANoeud, u"GenreProcess"))
    FGenreApplication = GenreApplicationDeGenreProcess(ValeurDuNom<TypeGenreProcess>(Texte(ANoeud, u"GenreProcess")));
  else
    ok = false;
  if (!LireVersion(ANoeud, FVersion)) ok = false;
  if (Fils(ANoeud, u"StrVersion")) FStrVersion = Texte(ANoeud, u"StrVersion");
  if (Fils(ANoeud, u"PaysDistribution"))
    FPaysDeDistribution = ValeurDuNom<TypePaysDistribution>(Texte(ANoeud, u"PaysDistribution"));
  FVersionWindows = Texte(ANoeud, u"VersionWindows");
  return ok;
}

void TEnvoiHostClient::EcrireNoeuds(const TNoeudXml& ANoeudPere) {
  TEnvoiHost::EcrireNoeuds(ANoeudPere);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"Host", FHost);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdPoste", FIdPoste);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdSession", FIdSession);
  TXMLUtils::AjouterNoeudInt(ANoeudPere, u"TailleBufferReception", FTailleBufferReception);
  TXMLUtils::AjouterNoeudInt(ANoeudPere, u"TailleBufferEmission", FTailleBufferEmission);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"AdresseDistant", FAdresseServeurDistant);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"PortDistant", FPortServeurDistant);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ConnexionInterne", FConnexionInterne);
  TXMLUtils::AjouterNoeudCard(ANoeudPere, u"ProcessId", FProcessId);
}

bool TEnvoiHostClient::LireNoeuds(const TNoeudXml& ANoeud) {
  bool ok = TEnvoiHost::LireNoeuds(ANoeud);
  if (Fils(ANoeud, u"Host")) FHost = Texte(ANoeud, u"Host");
  else ok = false;
  FIdPoste = Texte(ANoeud, u"IdPoste");
  FIdSession = Fils(ANoeud, u"IdSession") ? Texte(ANoeud, u"IdSession") : TGUID::Nouveau().EnChaine();
  FTailleBufferReception = TXMLUtils::ValeurInt(ANoeud, u"TailleBufferReception", 65536);
  FTailleBufferEmission = TXMLUtils::ValeurInt(ANoeud, u"TailleBufferEmission", 65536);
  FAdresseServeurDistant = Texte(ANoeud, u"AdresseDistant");
  FPortServeurDistant = uint16_t(TXMLUtils::ValeurCardinal(ANoeud, u"PortDistant", 0));
  FConnexionInterne = TXMLUtils::ValeurBool(ANoeud, u"ConnexionInterne", true);
  FProcessId = TXMLUtils::ValeurCardinal(ANoeud, u"ProcessId", 0);
  return ok;
}

void TEnvoiHostClient::Serialiser(TypeVersionHostClient aVersion, TBytes& aBuffer) {
  aBuffer.clear();
  if (aVersion == TypeVersionHostClient::VHC_HostClient)
    aBuffer = Document([this](const TNoeudXml& r) { EcrireNoeuds(r); });
}

bool TEnvoiHostClient::Deserialiser(const TBytes& aBuffer) {
  bool estXml;
  TNoeudXml racine = Racine(aBuffer, estXml);
  if (!estXml) return false;
  FVersionDeserialisation = TypeVersionHostClient::VHC_HostClient;
  return racine && LireNoeuds(racine);
}

void TEnvoiHostServeurMinimal::Serialiser(TypeVersionHostServeur aVersion, TBytes& aBuffer) {
  aBuffer.clear();
  if (aVersion != TypeVersionHostServeur::VHS_HostServeur4 && aVersion != TypeVersionHostServeur::VHS_HostServeurDer)
    return;
  aBuffer = Document([this](const TNoeudXml& r) {
    TXMLUtils::AjouterNoeudTexte(r, u"GenreProduit", NomValeur(FGenreProduit));
    TXMLUtils::AjouterNoeudTexte(r, u"GenreApplication", NomValeur(FGenreApplication));
    EcrireVersion(r, FVersion);
    TXMLUtils::AjouterNoeudTexte(r, u"PaysDistribution", NomValeur(FPaysDeDistribution));
  });
}

bool TEnvoiHostServeurMinimal::Deserialiser(const TBytes& aBuffer) {
  bool estXml;
  TNoeudXml racine = Racine(aBuffer, estXml);
  if (!estXml) return false;
  FVersionDeserialisation = TypeVersionHostServeur::VHS_HostServeurDer;
  if (!racine) return false;
  bool ok = true;
  if (Fils(racine, u"GenreProduit")) FGenreProduit = ValeurDuNom<TypeProduitQuorlin>(Texte(racine, u"GenreProduit"));
  else ok = false;
  if (!LireVersion(racine, FVersion)) ok = false;
  return ok;
}

TypeVersionHostServeur TEnvoiHostServeurMinimal::GetVersionDepuisClient(TypeVersionHostClient aVersionClient) {
  switch (aVersionClient) {
    case TypeVersionHostClient::VHC_HostClientOldBLN: return TypeVersionHostServeur::VHS_HostServeurOldBLN;
    case TypeVersionHostClient::VHC_HostClientAvant2012:
    case TypeVersionHostClient::VHC_HostClientAvant2013: return TypeVersionHostServeur::VHS_HostServeur2;
    default: return TypeVersionHostServeur::VHS_HostServeurDer;
  }
}

} // namespace Quorlin
