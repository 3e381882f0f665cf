#include "database/persistence/NetDatabaseFormatter.h"

#include "database/commands/CommandeModification.h"
#include "database/commands/ExceptionNet.h"
#include "database/persistence/ChiffreurBase.h"
#include "database/persistence/FichierNetBase.h"
#include "database/persistence/GestionSecretChiffrementSymetrique.h"
#include "database/persistence/NetBase.h"
#include "platform/rtl/Flux.h"
#include "serialisation/Erreur.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace Quorlin {

namespace {

// The key and initialisation vector of the files written before sub-version
// 5 (memory-obfuscated, 16 clear bytes each).  Every reader of the system
// shares them.
const TBytes& CleLegacyOffusquee() {
  static const TBytes c{0xAE, 0x05, 0x58, 0x25, 0xA4, 0xC5, 0x66, 0xDE, 0xD6, 0xCA, 0x86, 0xCE,
                        0x64, 0x98, 0x12, 0x7F, 0x6F, 0x53, 0x38, 0xF9, 0xFD, 0x6A, 0x9E, 0x0C,
                        0xA9, 0x84, 0xF7, 0x68, 0x17, 0xD9, 0xC3, 0xBF, 0xB5, 0x27, 0xEA, 0xC8};
  return c;
}
const TBytes& VecteurLegacyOffusque() {
  static const TBytes c{0xA4, 0xA8, 0xD2, 0x72, 0x5A, 0x40, 0x65, 0x2A, 0xBF, 0xAF, 0xC3, 0x9E,
                        0x64, 0x7F, 0x72, 0x29, 0x01, 0x02, 0x4D, 0x0F, 0xBE, 0x65, 0xC9, 0xE7,
                        0x79, 0xAE, 0x61, 0x8B, 0x2C, 0x9F, 0x1B, 0xD2, 0x11, 0xD3, 0x16, 0x46};
  return c;
}

constexpr int32_t TailleRecordProduitLegacy = 256;
// The name's short string takes what the four version numbers leave.
constexpr int32_t TailleNomProduitLegacy = TailleRecordProduitLegacy - 16;
constexpr int32_t TailleAncienEnteteNetBase = 44;
constexpr int32_t TailleIdentifiantAncienEntete = 39;

template <class E> E LireEnumeration(IFormatter* AFormateur) {
  E valeur{};
  AFormateur->MethodesParametrees()->Lire(&valeur, TypeOptionsFormateur(), InfoType<E>());
  return valeur;
}

template <class E> void EcrireEnumeration(IFormatter* AFormateur, E AValeur) {
  AFormateur->MethodesParametrees()->Ecrire(&AValeur, TypeOptionsFormateur(), InfoType<E>());
}

void EcrireVersion(IFormatter* AFormateur, const TypeVersion& AVersion) {
  AFormateur->EcrireInt32(static_cast<int32_t>(AVersion.Nombre()));
  for (uint32_t n : AVersion.Numeros) AFormateur->EcrireUInt32(n);
}

TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> GestionAsym(IInterface* AContexte) {
  return AContexte ? Supports<IGestionChiffrementAsymSecretChiffrementSymetrique>(AContexte) : nullptr;
}

} // namespace

// --- construction ---------------------------------------------------------------------------

TNetDatabaseFormatter::TNetDatabaseFormatter(IFichierNetBase* AFichier, IInterface* AContexte)
    : TImplemente(AFichier, AContexte) {}

TNetDatabaseFormatter::TNetDatabaseFormatter(IFormatter* AFormateur, IInterface* AContexte)
    : TImplemente(AFormateur, AContexte) {}

TNetBase* TNetDatabaseFormatter::NetBase() { return FichierNetBase() ? FichierNetBase()->GetNetBase() : nullptr; }

TypeClasseFormatSerialisation TNetDatabaseFormatter::ClasseSerialisationCommandes() {
  return TFSFichierCommandes::ClasseFormat();
}

void TNetDatabaseFormatter::ErreurLectureStream(const String& AMessage) {
  throw EExceptionLectureStream(CreerErreur(AMessage).Get());
}

TypeProduitQuorlin TNetDatabaseFormatter::ProduitDeNomLegacy(const String& ANom) {
  if (SameText(ANom, u"ORVIK")) return TypeProduitQuorlin::PQL_ORVIK;
  if (SameText(ANom, u"BELVANE")) return TypeProduitQuorlin::PQL_BELVANE;
  if (SameText(ANom, u"VARNELLE")) return TypeProduitQuorlin::PQL_VN;
  if (SameText(ANom, u"ApplicationCSTest") || SameText(ANom, u"CLIENTSERVEURTEST")) return TypeProduitQuorlin::PQL_CSTEST;
  return TypeProduitQuorlin::PQL_NONASSIGNE;
}

// --- meta-information of commands ---------------------------------------------------------

void TNetDatabaseFormatter::EcrireMetaInfo(IMetaInfo* AMetaInfo) {
  if (AMetaInfo)
    if (auto avecAlias = Supports<IAvecAliasCommande>(AMetaInfo)) {
      TRef<IMetaInfo> alias = avecAlias->GetMetaInfoAlias();
      if (alias) {
        TNetFormatter::EcrireMetaInfo(alias.Get());
        return;
      }
    }
  TNetFormatter::EcrireMetaInfo(AMetaInfo);
}

TRef<IMetaInfo> TNetDatabaseFormatter::LireMetaInfo() {
  TRef<IMetaInfo> meta = TNetFormatter::LireMetaInfo();
  if (meta)
    if (auto alias = Supports<IAliasCommande>(meta)) {
      TRef<IMetaInfoClasse> classe = alias->GetMetaInfoClasse();
      if (classe) return TRef<IMetaInfo>(classe.Get());
    }
  return meta;
}

// --- frames --------------------------------------------------------------------------------

void TNetDatabaseFormatter::PatcherTaille(int64_t APositionTaille) {
  TStream* flux = Flux();
  const int64_t fin = flux->Position();
  if (flux->Seek(APositionTaille, TSeekOrigin::soBeginning) != APositionTaille)
    throw EExceptionEcritureFichier(CreerErreur(Res(RS_TailleEcriteNonValide)).Get());
  const int64_t taille = fin - APositionTaille - 4;
  if (taille > std::numeric_limits<int32_t>::max())
    throw EExceptionEcritureFichier(CreerErreur(Res(RS_SectionTropGrande)).Get());
  EcrireInt32(static_cast<int32_t>(taille));
  flux->Seek(fin, TSeekOrigin::soBeginning);
}

template <class F> void TNetDatabaseFormatter::EcrireSection(F&& AContenu) {
  const int64_t position = Flux()->Position();
  EcrireInt32(0);
  try {
    AContenu();
  } catch (...) {
    // The frame stays whole even when its content failed.
    try {
      PatcherTaille(position);
    } catch (...) {
    }
    throw;
  }
  PatcherTaille(position);
}

bool TNetDatabaseFormatter::LireSignature(const char16_t* AMarqueur) {
  TStream* flux = Flux();
  const int64_t position = flux->Position();
  const std::string attendu = ChaineVersUtf8(AMarqueur);
  int32_t longueur = 0;
  bool ok = flux->Read(&longueur, 4) == 4 && longueur == static_cast<int32_t>(attendu.size());
  if (ok) {
    std::string lu(attendu.size(), '\0');
    ok = flux->Read(lu.data(), static_cast<int64_t>(lu.size())) == static_cast<int64_t>(lu.size()) && lu == attendu;
  }
  if (!ok) flux->SetPosition(position);
  return ok;
}

int64_t TNetDatabaseFormatter::LireTailleSection() {
  const int32_t taille = LireInt32();
  // A negative size, or one the stream cannot hold, is a cut or damaged file.
  VerifierNombreLu(taille, 1);
  return taille;
}

// --- writing -------------------------------------------------------------------------------

void TNetDatabaseFormatter::EcrireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret, double ADateSecret) {
  AResultat = nullptr;
  TNetBase* base = NetBase();
  if (!base) throw EExceptionEcritureFichier(CreerErreur(Res(RS_TailleEcriteNonValide)).Get());
  const bool copie = base->EstEtat(EtatEcritureCopie);
  EcrireWord(ClasseNetFormatterDe()->Signature());
  EcrireByte(VersionFichierNetBase);
  EcrireByte(SousVersionFichierNetBase);
  FVersionBase = base->GetVersionLogiciel();
  TRef<IInformationApplication> info = base->GetInformationApplication();
  EcrireEnumeration(this, info ? info->GetProduit() : TypeProduitQuorlin::PQL_NONASSIGNE);
  EcrireEnumeration(this, copie ? TypeGenreApplicationQuorlin::GAQ_Client
                                : (info ? info->GetGenre() : TypeGenreApplicationQuorlin::GAQ_Indefini));
  EcrireEnumeration(this, info ? info->GetPaysDistribution() : TypePaysDistribution::FRANCE);
  EcrireVersion(this, FVersionBase);
  if (GestionEnteteNetBase()) {
    FEnteteNetBase = TypeEnteteNetBase();
    FEnteteNetBase.NombreNetDonnees = static_cast<int32_t>(base->NbDonnees());
    FEnteteNetBase.DefinirIdentifiant(base->GetIdentifiant());
    FEnteteNetBase.Flags = base->MarquesEntete();
    EcrireBloc(&FEnteteNetBase, sizeof(FEnteteNetBase));
    const auto canary = GUIDCanaryChiffrementBase.Octets();
    EcrireBloc(canary.data(), static_cast<uint32_t>(canary.size()));
    uint8_t marques = 0;
    if (copie) marques |= 1;
    if (ADateSecret == DateReferenceSecret) {
      base->VerifierRetrogradation();
      marques |= 2;
    }
    TRef<IChiffreurBase> chiffreur = base->Chiffreur();
    TRef<IGestionSecretChiffrementSymetrique> gestion = chiffreur ? chiffreur->GetGestionSecret() : nullptr;
    EcrireBytes(gestion ? gestion->ConstruireBloc(ADateSecret, AModeSecret, marques) : TBytes());
  }
  EcrireString(SignatureSectionParametres);
  EcrireSection([&] {
    TRef<IResultat> resultat;
    if (FichierNetBase()) FichierNetBase()->EcrireParametres(resultat, this);
    AResultat = resultat;
  });
}

void TNetDatabaseFormatter::EcrireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee* ADonnee) {
  AResultat = nullptr;
  EcrireString(SignatureSectionDonnee);
  EcrireString(ADonnee->Nom());
  EcrireString(String(ADonnee->ClasseDe().ClassName()));
  try {
    EcrireSection([&] { ADonnee->Serialiser(this, TFSTout::ClasseFormat()); });
  } catch (EExceptionSerializationNetDonnee& e) {
    AResultat = e.GetResultat();
  }
}

void TNetDatabaseFormatter::EcrireCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) {
  AResultat = nullptr;
  try {
    Flux()->Seek(0, TSeekOrigin::soEnd);
    EcrireString(SignatureSectionCommande);
    EcrireSection([&] { EcrireObjet(ACommande->CommeInterface(), ClasseSerialisationCommandes()); });
  } catch (const std::exception&) {
    throw EExceptionEcritureCommande();
  }
}

// --- reading -------------------------------------------------------------------------------

void TNetDatabaseFormatter::LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret) {
  LireEntete(AResultat, AModeSecret, nullptr, false);
}

void TNetDatabaseFormatter::LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret,
                                       TConstructeurSquelette* AConstructeur, bool AEnteteSeule) {
  AResultat = nullptr;
  FNbDonneesLues = 0;
  TypeEnteteNetFichier entete;
  entete.Signature = LireWord();
  entete.VersionFichier = LireByte();
  entete.SousVersionFichier = LireByte();
  TypeProduitQuorlin produit = TypeProduitQuorlin::PQL_NONASSIGNE;
  TypeGenreApplicationQuorlin genre = TypeGenreApplicationQuorlin::GAQ_Indefini;
  TypePaysDistribution pays = TypePaysDistribution::FRANCE;
  TypeVersion version;
  TypeEnteteNetBase enteteBase;
  TRef<IGestionSecretChiffrementSymetrique> gestion;
  TNetBase* base = NetBase();

  auto lireRecordProduit = [&] {
    uint8_t octets[TailleRecordProduitLegacy];
    LireBloc(octets, TailleRecordProduitLegacy);
    const size_t n = std::min<size_t>(octets[0], TailleNomProduitLegacy - 1);
    String nom;
    for (size_t i = 0; i < n; ++i) nom.push_back(static_cast<char16_t>(octets[1 + i]));
    produit = ProduitDeNomLegacy(nom);
    version.Numeros.resize(4);
    std::memcpy(version.Numeros.data(), octets + TailleNomProduitLegacy, 16);
  };
  auto lireVersion = [&] {
    const int32_t n = LireInt32();
    VerifierNombreLu(n, 4);
    version.Numeros.resize(static_cast<size_t>(n));
    for (uint32_t& v : version.Numeros) v = LireUInt32();
  };
  auto gestionParDefaut = [&] {
    gestion = TGestionSecretChiffrementSymetrique::CreerDepuisCle(GestionAsym(ContexteClasse().Get()).Get(),
                                                                  CleLegacyOffusquee(), VecteurLegacyOffusque(),
                                                                  false);
  };

  if (GestionEnteteNetBase()) {
    if (entete.VersionFichier != VersionFichierNetBase || entete.SousVersionFichier > SousVersionFichierNetBase)
      ErreurLectureStream(Res(RS_SignatureInconnue));
    switch (entete.SousVersionFichier) {
      case 0:
        lireRecordProduit();
        enteteBase.NombreNetDonnees = LireInt32();
        gestionParDefaut();
        break;
      case 1: {
        lireRecordProduit();
        uint8_t ancien[TailleAncienEnteteNetBase];
        LireBloc(ancien, TailleAncienEnteteNetBase);
        std::memcpy(&enteteBase.NombreNetDonnees, ancien, 4);
        enteteBase.LongueurIdentifiant = std::min<uint8_t>(ancien[4], TailleIdentifiantAncienEntete - 1);
        std::memcpy(enteteBase.IdentifiantBase, ancien + 5, TailleIdentifiantAncienEntete - 1);
        gestionParDefaut();
        break;
      }
      case 2:
        lireRecordProduit();
        LireBloc(&enteteBase, sizeof(enteteBase));
        gestionParDefaut();
        break;
      case 3:
        produit = LireEnumeration<TypeProduitQuorlin>(this);
        lireVersion();
        LireBloc(&enteteBase, sizeof(enteteBase));
        gestionParDefaut();
        break;
      default: {
        produit = LireEnumeration<TypeProduitQuorlin>(this);
        genre = LireEnumeration<TypeGenreApplicationQuorlin>(this);
        pays = LireEnumeration<TypePaysDistribution>(this);
        lireVersion();
        LireBloc(&enteteBase, sizeof(enteteBase));
        TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> asym = GestionAsym(ContexteClasse().Get());
        if (entete.SousVersionFichier == 4) {
          gestionParDefaut();
        } else if (entete.SousVersionFichier == 5) {
          const TBytes cle = LireBytes();
          const TBytes vecteur = LireBytes();
          gestion = TGestionSecretChiffrementSymetrique::CreerDepuisCle(asym.Get(), cle, vecteur, true);
        } else {
          std::array<uint8_t, 16> canary{};
          LireBloc(canary.data(), static_cast<uint32_t>(canary.size()));
          if (canary != GUIDCanaryChiffrementBase.Octets()) ErreurLectureStream(Res(RS_CanaryNonVerifie));
          const TBytes bloc = LireBytes();
          TRef<IGestionSecretChiffrementSymetrique> courante;
          if (base)
            if (TRef<IChiffreurBase> chiffreur = base->Chiffreur()) courante = chiffreur->GetGestionSecret();
          gestion = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(asym.Get(), bloc, AModeSecret, courante.Get());
        }
        break;
      }
    }
    version = TypeVersion::Create(version, 3, true);
    if (version.Numeros[0] >= 2100 || version.Numeros[1] >= 10 || version.Numeros[2] >= 40)
      ErreurLectureStream(Res(RS_VersionNonRaisonnable));
  } else if (entete.VersionFichier == 1 && entete.SousVersionFichier == 0) {
    lireRecordProduit();
  }

  FVersionBase = version;
  FProduitEcrivain = produit;
  FGestionSecret = gestion;
  FEnteteNetBase = enteteBase;
  if (AEnteteSeule) return;

  if (AConstructeur) {
    AConstructeur->GererEnteteFichier(entete, GestionEnteteNetBase(), enteteBase, gestion.Get(), produit, genre, pays,
                                      version);
  } else if (base) {
    VerifierProduitEcrivain(produit);
    base->DefinirIdentifiant(enteteBase.Identifiant());
    base->DefinirMarquesEntete(enteteBase.Flags);
    base->DefinirProduitEcrivain(static_cast<uint8_t>(produit));
    base->DefinirPaysEcrivain(static_cast<uint8_t>(pays));
    if (TRef<IChiffreurBase> chiffreur = base->Chiffreur()) chiffreur->SetGestionSecret(gestion.Get());
    base->DefinirVersion(version, true);
    if (base->EstEtat(EtatLectureFlux)) base->GererProxiesSurOuverture();
  }

  TStream* flux = Flux();
  const int64_t debut = flux->Position();
  if (LireString() != SignatureSectionParametres) ErreurLectureStream(Res(RS_SignatureParametresIncorrecte));
  const int64_t taille = LireTailleSection();
  const int64_t fin = flux->Position();
  if (AConstructeur) {
    AConstructeur->GererParametresBase(this, debut, fin - debut, taille);
  } else if (FichierNetBase()) {
    TRef<IResultat> resultat;
    FichierNetBase()->LireParametres(resultat, this);
    AResultat = resultat;
  }
  if (flux->Position() != fin + taille) ErreurLectureStream(Res(RS_TailleLueEcrite));
}

bool TNetDatabaseFormatter::LireSignatureDonnee() {
  if (LireSignature(SignatureSectionDonnee)) return true;
  if (GestionEnteteNetBase() && FNbDonneesLues != FEnteteNetBase.NombreNetDonnees)
    ErreurLectureStream(Res(RS_NombreTablesLues));
  return false;
}

bool TNetDatabaseFormatter::LireSignatureCommande() { return LireSignature(SignatureSectionCommande); }

bool TNetDatabaseFormatter::FinCommandesValide() {
  TStream* flux = Flux();
  TGardePositionFlux garde(*flux);
  const std::string marqueur = ChaineVersUtf8(SignatureSectionCommande);
  std::string attendu(4, '\0');
  const auto longueur = static_cast<uint32_t>(marqueur.size());
  for (int i = 0; i < 4; ++i) attendu[static_cast<size_t>(i)] = static_cast<char>(longueur >> (8 * i));
  attendu += marqueur;
  std::string reste(attendu.size(), '\0');
  const int64_t lu = flux->Read(reste.data(), static_cast<int64_t>(reste.size()));
  if (lu <= 0) return true;
  reste.resize(static_cast<size_t>(lu));
  // An append whose records landed but were not shown yet starts with a
  // marker length of 0.
  const size_t debut = std::min<size_t>(4, reste.size());
  if (reste.compare(0, debut, std::string(debut, '\0')) == 0) return true;
  return lu < static_cast<int64_t>(attendu.size()) && attendu.compare(0, reste.size(), reste) == 0;
}

void TNetDatabaseFormatter::LireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*& ADonnee) {
  LireNetDonnee(AResultat, ADonnee, nullptr);
}

void TNetDatabaseFormatter::LireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*& ADonnee,
                                          TConstructeurSquelette* AConstructeur) {
  AResultat = nullptr;
  ADonnee = nullptr;
  TStream* flux = Flux();
  const int64_t debut = flux->Position();
  const String nom = LireString();
  LireString();  // the block's class: informative
  const int64_t taille = LireTailleSection();
  const int64_t fin = flux->Position();
  if (AConstructeur) {
    AConstructeur->GererNetDonnee(this, nom, debut, fin - debut, taille);
  } else {
    TNetBase* base = NetBase();
    ADonnee = base ? base->TrouverDonnee(nom) : nullptr;
    if (!ADonnee) {
      flux->Seek(taille, TSeekOrigin::soCurrent);
      AResultat = CreerErreur(Format(Res(RS_NetDonneeInconnue_S), {nom})).Get();
    } else {
      try {
        ADonnee->Deserialiser(this, TFSTout::ClasseFormat());
      } catch (EExceptionDeserializationNetDonnee& e) {
        AResultat = e.GetResultat();
      }
    }
  }
  ++FNbDonneesLues;
  if (flux->Position() != fin + taille) ErreurLectureStream(Format(Res(RS_DifferenceTailleNetDonnee_S), {nom}));
}

void TNetDatabaseFormatter::LireCommande(TRef<IResultat>& AResultat, TCommandeModification*& ACommande) {
  LireCommande(AResultat, ACommande, nullptr);
}

void TNetDatabaseFormatter::LireCommande(TRef<IResultat>& AResultat, TCommandeModification*& ACommande,
                                         TConstructeurSquelette* AConstructeur) {
  AResultat = nullptr;
  ACommande = nullptr;
  TStream* flux = Flux();
  const int64_t debut = flux->Position();
  const int64_t taille = LireTailleSection();
  const int64_t fin = flux->Position();
  if (AConstructeur) {
    AConstructeur->GererCommande(this, debut, fin - debut, taille);
    return;
  }
  const String nomFichier = FichierNetBase() ? FichierNetBase()->GetNomFichier() : String();
  TObjet* objet = LireObjet(ClasseSerialisationCommandes());
  ACommande = dynamic_cast<TCommandeModification*>(objet);
  if (!ACommande && objet) LibererObjet(objet);
  if (!ACommande || flux->Position() != fin + taille) {
    if (ACommande) ACommande->Liberer();
    ACommande = nullptr;
    ErreurLectureStream(Format(Res(RS_LireCommandeErreur_S), {nomFichier}));
  }
}

int32_t TNetDatabaseFormatter::LireInfosEntete(uint8_t AModeSecret, TypeVersion& AVersion,
                                               TypeProduitQuorlin& AProduitClasse,
                                               TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) {
  AProduitClasse = ClasseNetFormatterDe()->GetProduitEcrivain();
  TGardePositionFlux garde(*Flux());
  try {
    Flux()->SetPosition(0);
    TRef<IResultat> resultat;
    LireEntete(resultat, AModeSecret, nullptr, true);
    AVersion = FVersionBase;
    AGestionSecret = FGestionSecret;
    return 1;
  } catch (const EExceptionBaseSAVPerimee&) {
    return -5;
  } catch (const std::exception&) {
    return -1;
  }
}

// --- skeleton ------------------------------------------------------------------------------

TSqueletteNetFichier* TNetDatabaseFormatter::ConstruireSquelette(IDecoupeurDonneesBrutes* ADecoupeur) {
  TStream* flux = Flux();
  TGardePositionFlux garde(*flux);
  auto squelette = std::make_unique<TSqueletteNetFichier>();
  TConstructeurSquelette constructeur(squelette.get(), ADecoupeur);
  flux->SetPosition(0);
  TRef<IResultat> resultat;
  LireEntete(resultat, 0, &constructeur, false);
  constructeur.FPositionSignature = flux->Position();
  TCustomNetDonnee* donnee = nullptr;
  while (LireSignatureDonnee()) {
    LireNetDonnee(resultat, donnee, &constructeur);
    constructeur.FPositionSignature = flux->Position();
  }
  TCommandeModification* commande = nullptr;
  while (LireSignatureCommande()) {
    LireCommande(resultat, commande, &constructeur);
    constructeur.FPositionSignature = flux->Position();
  }
  return squelette.release();
}

void TNetDatabaseFormatter::EcrireDecoupage(TSqueletteNetFichier* ASquelette, IBinaryFormatter* ACible,
                                            const std::vector<String>& ANomsExclus,
                                            TypeGenresElementSquelette AGenres) {
  TStream* source = Flux();
  TGardePositionFlux garde(*source);
  const bool tout = AGenres.EstVide();
  auto exclu = [&](const String& ANom) {
    return std::find(ANomsExclus.begin(), ANomsExclus.end(), ANom) != ANomsExclus.end();
  };
  if (tout || AGenres.Contient(TypeGenreElementSquelette::GES_EnteteNetFichier)) {
    ACible->EcrireWord(ASquelette->FEnteteNetFichier.Signature);
    ACible->EcrireByte(ASquelette->FEnteteNetFichier.VersionFichier);
    ACible->EcrireByte(ASquelette->FEnteteNetFichier.SousVersionFichier);
    EcrireEnumeration(ACible, ASquelette->FProduitEcrivain);
    EcrireEnumeration(ACible, ASquelette->FTypeLogicielEcrivain);
    EcrireEnumeration(ACible, ASquelette->FPaysDistribution);
    EcrireVersion(ACible, ASquelette->FVersionBase);
  }
  if ((tout || AGenres.Contient(TypeGenreElementSquelette::GES_EnteteNetBase)) && ASquelette->FGestionEnteteNetBase) {
    TypeEnteteNetBase entete = ASquelette->FEnteteNetBase;
    entete.NombreNetDonnees =
        ASquelette->GetNombreElements({TypeGenreElementSquelette::GES_NetDonnee}) - static_cast<int32_t>(ANomsExclus.size());
    ACible->EcrireBloc(&entete, sizeof(entete));
    const auto canary = GUIDCanaryChiffrementBase.Octets();
    ACible->EcrireBloc(canary.data(), static_cast<uint32_t>(canary.size()));
    TRef<IGestionSecretChiffrementSymetrique> gestion = ASquelette->FGestionSecretChiffrement;
    ACible->EcrireBytes(gestion ? gestion->ConstruireBloc(0, 2, 0) : TBytes());
  }
  TStream* cible = ACible->Flux();
  for (const auto& element : ASquelette->FElementsSquelette) {
    if (!tout && !AGenres.Contient(element->FGenre)) continue;
    if (element->FGenre == TypeGenreElementSquelette::GES_NetDonnee && exclu(element->FNom)) continue;
    if (element->FTaille <= 0) continue;  // CopyFrom would take the whole source
    source->SetPosition(element->FDebut);
    try {
      cible->CopyFrom(*source, element->FTaille);
    } catch (const EStreamError&) {
      throw EExceptionEcritureFichier(CreerErreur(Res(RS_TailleEcriteNonValide)).Get());
    }
  }
}

// --- the system's classes ---------------------------------------------------------------------

void TNetFormatterBaseUtilisateurs::VerifierProduitEcrivain(TypeProduitQuorlin AProduit) {
  TNetBase* base = NetBase();
  if (base && !base->AccepteProduitEcrivain(AProduit)) throw EExceptionLectureStream(CreerErreur(Res(RS_MauvaisProduitProfils)).Get());
}

void TListeNetFormatterClassBaseUtilisateurs::Initialiser() {
  FClasseEcriture = TNetFormatterBaseUtilisateurs::ClasseNetFormatter();
  FClassesLecture = {TNetFormatterBaseUtilisateurs::ClasseNetFormatter()};
}

void TListeNetFormatterClassBaseBBEE::Initialiser() {
  FClasseEcriture = TNetFormatterBaseBBEE::ClasseNetFormatter();
  FClassesLecture = {TNetFormatterBaseBBEE::ClasseNetFormatter()};
}

} // namespace Quorlin
