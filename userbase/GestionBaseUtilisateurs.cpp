#include "userbase/GestionBaseUtilisateurs.h"

#include "common/foundation/DossierSpecial.h"
#include "application/MessageSimple.h"
#include "database/bases/BaseXiAvecSession.h"
#include "database/commands/ExceptionNet.h"
#include "database/persistence/FichierNetBase.h"
#include "database/persistence/InstanciateurBase.h"
#include "foundation/Path.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Encodage.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/FichierReseau.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/NetFichierParametresUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/services/ServiceImportBaseUtilisateurs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace Quorlin {

namespace DetailGestionBaseUtilisateurs {

// The user base opens its file only for reading and writing: it is created
// exclusive, read shared with nobody who writes.
const std::vector<TypeModeOuvertureFichier> ModesLecture{TypeModeOuvertureFichier::GOF_LectureEcriture};
constexpr TypeModeOuvertureFichier ModeCreation = TypeModeOuvertureFichier::GOF_LectureEcritureExclusive;

String SansDossier(const String& ANom) {
  const size_t barre = ANom.find_last_of(u'/');
  return barre == String::npos ? ANom : ANom.substr(barre + 1);
}

String TexteException(const Exception& E) {
  if (const auto* r = dynamic_cast<const EResultat*>(&E))
    if (TRef<IResultat> resultat = const_cast<EResultat*>(r)->GetResultat()) return resultat->GetMessage();
  return E.Message();
}

// Every message the engine's exception carries, one per line.
String DescriptionDetaillee(const Exception& E) {
  const auto* r = dynamic_cast<const EResultat*>(&E);
  TRef<IResultat> resultat = r ? const_cast<EResultat*>(r)->GetResultat() : TRef<IResultat>();
  if (!resultat) return E.Message();
  String texte;
  for (const TRef<IResultat>& element : resultat->TousLesResultats()) {
    const String message = element->GetMessage();
    if (message.empty()) continue;
    if (!texte.empty()) texte += u"\r\n";
    texte += message;
  }
  return texte.empty() ? E.Message() : texte;
}

// Why the engine found no users in a file, when it is the file itself: an
// empty one, or one of another kind; empty for any other failure.
String CauseFichierIllisible(const String& ANomFichier, const Exception& E) {
  struct stat etat {};
  if (::stat(ChaineVersUtf8(ANomFichier).c_str(), &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size == 0)
    return Format(Res(RS_FichierUtilisateursVide_S), {ANomFichier});
  const auto* r = dynamic_cast<const EResultat*>(&E);
  TRef<IResultat> resultat = r ? const_cast<EResultat*>(r)->GetResultat() : TRef<IResultat>();
  if (resultat)
    for (const TRef<IResultat>& element : resultat->TousLesResultats())
      if (element->GetMessage() == Res(RS_FormatInconnu)) return Format(Res(RS_PasUnFichierUtilisateurs_S), {ANomFichier});
  return String();
}

} // namespace DetailGestionBaseUtilisateurs

using namespace DetailGestionBaseUtilisateurs;

TGestionBaseUtilisateurs::TGestionBaseUtilisateurs(IInformationApplication* AInformationApplication,
                                                   IInstanciateurBase* AInstanciateur,
                                                   TGestionnaireInvocateursMultiples* AInvocateursMultiples,
                                                   INotifieurEventImpactantSession* ANotifieurEventImpactantSession,
                                                   IDossierSpecial* ADossierSpecial, const String& ANomFichier,
                                                   bool AOptionConstruction)
    : FInformationApplication(AInformationApplication), FInstanciateur(AInstanciateur),
      FOptionConstruction(AOptionConstruction), FInvocateursMultiples(AInvocateursMultiples),
      FNotifieurEventImpactantSession(ANotifieurEventImpactantSession),
      FAcces(std::make_shared<TAccesDisqueProfils>(AccesDisqueMftSysteme())) {
  if (ADossierSpecial && !ANomFichier.empty())
    FNomFichier = TPath::Make(ADossierSpecial->GetDossierTravail(), ChangerExtension(ANomFichier, String(ExtensionFichierProfils)),
                              true);
}

TGestionBaseUtilisateurs::~TGestionBaseUtilisateurs() { LibererBase(); }

void TGestionBaseUtilisateurs::DefinirAccesDisque(std::shared_ptr<TAccesDisqueMft> AAcces) {
  FAcces = std::make_shared<TAccesDisqueProfils>(std::move(AAcces));
}

TRef<IInformationApplication> TGestionBaseUtilisateurs::InformationApplication() { return FInformationApplication; }

void TGestionBaseUtilisateurs::InstancierBase(uint32_t AIdent, TBaseXiUTI*& ABase, TNetBaseUTI*& ANetBase) {
  TBaseXi* baseXi = nullptr;
  TNetBase* netBase = nullptr;
  FInstanciateur->InstancierBase(AIdent, baseXi, netBase);
  ABase = dynamic_cast<TBaseXiUTI*>(baseXi);
  ANetBase = dynamic_cast<TNetBaseUTI*>(netBase);
  if (!ABase || !ANetBase) {
    if (netBase) netBase->Liberer();
    delete baseXi;
    ABase = nullptr;
    ANetBase = nullptr;
    throw EInvalidCast(u"TGestionBaseUtilisateurs: the instantiator did not build a user base");
  }
}

void TGestionBaseUtilisateurs::CreerBase() {
  InstancierBase(0, FBaseXiUTI, FNetBaseUTI);
  FNetBaseUTI->DefinirObservateurOuverture(
      TRef<IGestionResultatVerrouillageFichier>(Nouveau<TGestionResultatVerrouillageFichierProfils>()).Get());
  if (FInvocateursMultiples)
    FInvocateursMultiples->GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Invocateur()(FBaseXiUTI, FNetBaseUTI);
  FBaseDeTravailCreee = false;
}

void TGestionBaseUtilisateurs::LibererBase() {
  if (!FBaseXiUTI && !FNetBaseUTI) return;
  if (FInvocateursMultiples)
    FInvocateursMultiples->GetInvocateur<TEvenementLiberationBaseUtilisateurs>()->Invocateur()(FBaseXiUTI,
                                                                                               FNetBaseUTI);
  if (FNetBaseUTI) {
    FNetBaseUTI->FermerBase();
    FNetBaseUTI->Liberer();
    FNetBaseUTI = nullptr;
  }
  delete FBaseXiUTI;
  FBaseXiUTI = nullptr;
}

void TGestionBaseUtilisateurs::CreerBaseDeTravail(TBaseXiUTI*& ABase, TNetBaseUTI*& ANetBase) {
  InstancierBase(1, ABase, ANetBase);
  FBaseDeTravailCreee = true;
}

int32_t TGestionBaseUtilisateurs::LireFichier(const String& ANomFichier, bool AOptionLecture,
                                              const std::vector<TypeModeOuvertureFichier>& AModes,
                                              String& AMessage) {
  AMessage.clear();
  try {
    FNetBaseUTI->LireBaseDepuisFichiers(ANomFichier, AModes, nullptr, 0, 0, 0, AOptionLecture, nullptr, nullptr);
    return 0;
  } catch (EExceptionVerrouillageFichier& e) {
    AMessage = TexteException(e);
    return 1;
  } catch (EExceptionNet& e) {
    const String cause = CauseFichierIllisible(ANomFichier, e);
    AMessage = !cause.empty() ? Format(Res(RS_FichierUtilisateursIllisible_SS), {SansDossier(ANomFichier), cause})
                              : Format(Res(RS_LectureBaseUtilisateursImpossible_SS),
                                       {SansDossier(ANomFichier), TexteException(e)}) +
                                    u"\r\n\r\n" + DescriptionDetaillee(e);
    return 2;
  } catch (Exception& e) {
    AMessage = Format(Res(RS_LectureBaseUtilisateursImpossible_SS), {SansDossier(ANomFichier), e.Message()});
    return 2;
  } catch (std::exception& e) {
    AMessage = Format(Res(RS_LectureBaseUtilisateursImpossible_SS), {SansDossier(ANomFichier), Utf8VersChaine(e.what())});
    return 2;
  }
}

bool TGestionBaseUtilisateurs::CreerFichier(bool AOptionCreation, String& AMessage) {
  AMessage.clear();
  try {
    FNetBaseUTI->CreerBase(FNomFichier, {ModeCreation}, nullptr, nullptr, 0, 0, 0, AOptionCreation, nullptr);
    return true;
  } catch (EExceptionVerrouillageFichier& e) {
    AMessage = TexteException(e);
  } catch (Exception& e) {
    AMessage = Format(Res(RS_LectureBaseUtilisateursImpossible_SS), {FNomFichier, TexteException(e)});
  } catch (std::exception& e) {
    AMessage = Format(Res(RS_LectureBaseUtilisateursImpossible_SS), {FNomFichier, Utf8VersChaine(e.what())});
  }
  return false;
}

String TGestionBaseUtilisateurs::CopierFichierIllisible(String& AMessage) {
  const std::time_t maintenant = FHorloge ? FHorloge() : std::time(nullptr);
  std::tm local{};
  localtime_r(&maintenant, &local);
  char nom[32];
  std::strftime(nom, sizeof(nom), "%Y%m%d%H%M%S", &local);
  const size_t barre = FNomFichier.find_last_of(u'/');
  const String dossier = barre == String::npos ? String(u".") : FNomFichier.substr(0, barre);
  const String copie = dossier + u"/" + Utf8VersChaine(nom) + u".xprofils";
  // The copy is whole and on disk before anything replaces the original:
  // it is the only trace left of what the file held.
  try {
    std::unique_ptr<TFichierDisqueMft> source = FAcces->Ouvrir(FNomFichier, TypeOuvertureDisqueMft::odLecture);
    std::unique_ptr<TFichierDisqueMft> destination = FAcces->Ouvrir(copie, TypeOuvertureDisqueMft::odCreation);
    const int64_t taille = source->Taille();
    std::vector<uint8_t> tampon(static_cast<size_t>(std::min<int64_t>(taille, 1 << 20)));
    for (int64_t position = 0; position < taille;) {
      const int64_t morceau = std::min<int64_t>(taille - position, static_cast<int64_t>(tampon.size()));
      source->LireA(position, tampon.data(), morceau);
      destination->EcrireA(position, tampon.data(), morceau);
      position += morceau;
    }
    destination->Vider();
    destination.reset();
    FAcces->ViderDossier(dossier);
    return copie;
  } catch (Exception& e) {
    AMessage = e.Message();
  } catch (std::exception& e) {
    AMessage = Utf8VersChaine(e.what());
  }
  try {
    FAcces->Supprimer(copie);
  } catch (...) {
    // A partial copy that cannot be removed is left for the administrator.
  }
  return String();
}

void TGestionBaseUtilisateurs::RestreindreDroitsFichier() {
  struct stat etat {};
  const std::string nom = ChaineVersUtf8(FNomFichier);
  if (::stat(nom.c_str(), &etat) != 0 || (etat.st_mode & 077) == 0) return;
  if (::chmod(nom.c_str(), etat.st_mode & 0700) != 0) return;
  TypeEvenementSysteme evenement;
  evenement.Genre = TypeGenreEvenementSysteme::gesAvertissement;
  evenement.Message = Format(Res(RS_DroitsFichierResserres_S), {FNomFichier});
  EcrireEvenementSysteme(evenement);
}

int32_t TGestionBaseUtilisateurs::OuvrirBase(bool AEnregistrer, bool AOptionCreation, bool AOptionLecture) {
  FDernierMessage.clear();
  if (FNomFichier.empty()) return robuSansFichier;
  int32_t code;
  String message;
  if (FAcces->Existe(FNomFichier)) {
    RestreindreDroitsFichier();
    switch (LireFichier(FNomFichier, AOptionLecture, ModesLecture, message)) {
      case 0:
        code = robuLue;
        message.clear();
        break;
      case 1:
        code = robuEchec;
        break;
      default: {
        FDernierMessage = message;
        AfficherMessageErreur(message);
        message.clear();
        String raison;
        const String copie = CopierFichierIllisible(raison);
        if (copie.empty()) {
          // Nothing may replace a file nobody could rescue.
          message = Format(Res(RS_CopieIllisibleImpossible_SS), {FNomFichier, raison});
          code = robuEchec;
        } else if (!FCreationSurFichierIllisible) {
          message = Format(Res(RS_CreationSurIllisibleRefusee_S), {copie});
          code = robuEchec;
        } else {
          code = CreerFichier(AOptionCreation, message) ? robuIllisibleRecreee : robuEchec;
        }
        break;
      }
    }
  } else {
    code = CreerFichier(AOptionCreation, message) ? robuCreee : robuCreationImpossible;
  }
  if (code == robuLue || code == robuIllisibleRecreee || code == robuCreee) {
    // A file read as it stands is current: rewriting it all would only slow
    // the start. The base marks whatever the file does not hold yet
    // (appended commands, changes made while reading, another version).
    const bool aJour = code == robuLue && !FNetBaseUTI->EstEtat(EtatCommandesJournalisees);
    String cause;
    if (AEnregistrer && !aJour && !Enregistrer(cause)) {
      code = robuEnregistrementEchoue;
      FDernierMessage = Format(Res(RS_EnregistrementBaseUtilisateursImpossible_SS), {FNomFichier, cause});
    }
  } else if (!message.empty()) {
    FDernierMessage = FDernierMessage.empty() ? message : FDernierMessage + u"\r\n\r\n" + message;
    AfficherMessageErreur(message);
  }
  return code;
}

bool TGestionBaseUtilisateurs::Enregistrer() {
  String cause;
  return Enregistrer(cause);
}

bool TGestionBaseUtilisateurs::Enregistrer(String& ACause) {
  ACause.clear();
  if (!FNetBaseUTI) return false;
  switch (FNetBaseUTI->DernierModeOuverture()) {
    case TypeModeOuvertureFichier::GOF_Aucun:
    case TypeModeOuvertureFichier::GOF_LectureSeule:
    case TypeModeOuvertureFichier::GOF_LectureSeuleExclusive:
      return true;
    default:
      break;
  }
  try {
    TRef<IResultat> r = FNetBaseUTI->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
    // A write that reports an error did not reach the file either.
    if (!(r && r->EstErreur())) return true;
    ACause = TexteCompletResultat(r.Get(), false, u" : ");
  } catch (EResultat& e) {
    ACause = TexteCompletResultat(e.GetResultat().Get(), false, u" : ");
  } catch (const std::exception& e) {
    ACause = MessageException(e);
  } catch (...) {
  }
  return false;
}

void TGestionBaseUtilisateurs::EcrireDansFlux(TStream* AFlux) {
  // The base's image as one length-prefixed block, so that the servers'
  // states can follow it in the same stream: written straight from the
  // image the base builds, not from a copy of it.
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, false));
  TRef<IResultat> r = FNetBaseUTI->Ecrire(f.get(), OptionEcritureIntegree, 0, 0, nullptr);
  if (r && r->EstErreur()) throw EExceptionNet(r.Get());
  FNetBaseUTI->EcrireEtatsServeurs(f.get());
}

void TGestionBaseUtilisateurs::LireDepuisFlux(TStream* AFlux) {
  AFlux->SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, false));
  TRef<IResultat> r =
      FNetBaseUTI->LireBaseDepuisStream(f.get(), nullptr, nullptr, OptionFluxPartiel | OptionFluxAgglomere, nullptr,
                                        nullptr);
  if (r && r->EstErreur()) throw EExceptionNet(r.Get());
  FNetBaseUTI->LireEtatsServeurs(f.get());
}

bool TGestionBaseUtilisateurs::RemplacerBase(const String& ANomFichier) {
  String message;
  bool lu = false;
  std::unique_ptr<Exception> echec;
  try {
    LibererBase();
    CreerBase();
    if (FNotifieurEventImpactantSession)
      FNotifieurEventImpactantSession->GetInvocateurMultiple()->Invocateur()->BasculerSurLaSessionApplicative();
    lu = LireFichier(ANomFichier, true, {TypeModeOuvertureFichier::GOF_LectureEcritureExclusive}, message) == 0;
    if (lu) {
      TRef<IResultat> r = FNetBaseUTI->EnregistrerCopieSous(FNomFichier, 0, false, true, 0);
      if (r && r->EstErreur()) message = r->GetMessage();
    }
  } catch (Exception& e) {
    echec.reset(e.Cloner());
  }
  LibererBase();
  CreerBase();
  const int32_t code = OuvrirBase(false, false, false);
  if (echec) echec->Relancer();
  if (!message.empty()) throw Exception(message);
  if (code != robuLue) throw Exception(Res(RS_RelectureApresRemplacement));
  return true;
}

bool TGestionBaseUtilisateurs::FusionnerBase(const String& ANomFichier, bool AAvecPolitiquesSecurite, String* ARefus) {
  TBytes octets;
  {
    std::unique_ptr<TFichierDisqueMft> fichier = FAcces->Ouvrir(ANomFichier, TypeOuvertureDisqueMft::odLecture);
    octets.resize(static_cast<size_t>(fichier->Taille()));
    if (!octets.empty()) fichier->LireA(0, octets.data(), static_cast<int64_t>(octets.size()));
  }
  TypeOptionsRecuperation options{TypeOptionRecuperation::OR_Creer, TypeOptionRecuperation::OR_MettreAJour,
                                  TypeOptionRecuperation::OR_UtilisateurOrphelin};
  if (AAvecPolitiquesSecurite) options.Inclure(TypeOptionRecuperation::OR_PolitiquesSecurite);
  TRef<IServiceImportBaseUtilisateurs> service =
      Supports<IServiceImportBaseUtilisateurs>(FBaseXiUTI->GetService(IServiceImportBaseUtilisateurs::IID));
  if (!service) return false;
  uint32_t groupesCrees = 0, groupesModifies = 0, utilisateursCrees = 0, utilisateursModifies = 0;
  TRef<IResultat> r = service->FusionnerDonnees(
      octets, TypeGenresClientMetier{TypeGenreClientMetier::GCM_ORVIK, TypeGenreClientMetier::GCM_DODOZEZAVOD},
      options, groupesCrees, groupesModifies, utilisateursCrees, utilisateursModifies);
  if (ARefus) *ARefus = TexteRefusImport(r.Get());
  return !r || !r->EstErreur();
}

TStream* TGestionBaseUtilisateurs::FluxFichier() {
  if (!FNetBaseUTI) return nullptr;
  TRef<IFichierNetBase> fichier = FNetBaseUTI->GetFichierNetBase();
  TFichierReseau* reseau = fichier ? fichier->GetFichierReseau() : nullptr;
  return reseau ? reseau->Flux() : nullptr;
}

} // namespace Quorlin
