// How a persisted base is written: whole into its file, into a caller's
// stream, or as a copy under another name with its per-user files; and the
// removal and copying of the files of a base.
#include "database/persistence/NetBase.h"

#include "database/commands/ExceptionNet.h"
#include "database/persistence/FichierNetBase.h"
#include "database/persistence/GestionnaireFluxPersonnalisationsUtilisateur.h"
#include "database/persistence/NetXi.h"
#include "database/store/AccesDisqueMft.h"
#include "foundation/DisqueInfos.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/Path.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/Erreur.h"
#include "foundation/FinDePortee.h"

#include <filesystem>
#include <memory>

namespace Quorlin {

namespace {

TRef<IResultat> ErreurEcriture(const String& AMessage) { return TRef<IResultat>(CreerErreur(AMessage).Get()); }

bool MemeFichier(const String& A, const String& B) {
  std::error_code ec;
  const std::filesystem::path a(U8(A)), b(U8(B));
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
  return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

} // namespace

void TNetBase::ExecuterRoduruzivasPreEcriture() {
  for (const TRef<IRoduruzivaPreEcriture>& c : std::vector<TRef<IRoduruzivaPreEcriture>>(RoduruzivasPreEcriture))
    c->Controler(this);
}

TRef<IResultat> TNetBase::EnregistrerBase(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                          uint8_t AProduitClient, IProgression* AProgression, uint8_t AModeEcriture,
                                          uint8_t AModeParametresUtilisateur, uint8_t ACodeOptions) {
  DeclencherEvenement(TypeEvenementNetBase::evt_DebutEnregistrer);
  if (AProgression) AProgression->SetTexte(Res(RS_EnregistrementBaseEnCours));
  TRef<IResultat> resultat = EcrireBase(AProgression, AModeEcriture, ACodeOptions);
  if (AModeParametresUtilisateur == 2 || (AModeParametresUtilisateur == 1 && GererParametresUtilisateur(false))) {
    try {
      SauverParametresUtilisateur(FNomFichier, AGenreUtilisateur, AIdentUtilisateur, AProduitClient, AProgression);
    } catch (...) {
      // A user's customisation never fails a save.
    }
  }
  DeclencherEvenement(TypeEvenementNetBase::evt_FinEnregistrer);
  return resultat;
}

TRef<IResultat> TNetBase::EcrireBase(IProgression* AProgression, uint8_t AModeEcriture, uint8_t ACodeOptions) {
  uint8_t options = 0;
  switch (ACodeOptions) {
    case 0: break;
    case 1: options = OptionEcritureObserverAvant; break;
    case 2: options = OptionEcritureObserverApres; break;
    default: throw EArgumentException(Format(Res(RS_CodeOptionsEcritureInconnu_D), {int32_t(ACodeOptions)}));
  }
  return Ecrire(nullptr, options, AModeEcriture, 0, AProgression);
}

TRef<IResultat> TNetBase::Ecrire(IFormatter* AFormateur, uint8_t AOptions, uint8_t AModeEcriture, double ADate,
                                 IProgression* AProgression) {
  if (AOptions & OptionEcritureCopie) EntrerEtat(EtatEcritureCopie);
  bool reussi = false;
  TFinDePortee fin([this, &reussi] {
    try {
      DeclencherEvenement(reussi ? TypeEvenementNetBase::evt_ReussiteEcritureBase
                                 : TypeEvenementNetBase::evt_EchecEcritureBase);
    } catch (...) {
    }
    SortirEtat(EtatEcritureCopie);
  });
  TRef<IResultat> resultat;
  try {
    resultat = EcrireFichier(AFormateur, AOptions, AModeEcriture, ADate, AProgression);
  } catch (EExceptionEcritureFichier& e) {
    Rapporter(e.GetResultat().Get());
    throw;
  }
  Rapporter(resultat.Get());
  reussi = true;
  return resultat;
}

TRef<IResultat> TNetBase::EcrireFichier(IFormatter* AFormateur, uint8_t AOptions, uint8_t AModeEcriture, double ADate,
                                        IProgression* AProgression) {
  const String titre = Res(RS_ErreurEcritureBase);
  TRef<IResultat> resultat;
  ExecuterRoduruzivasPreEcriture();
  PreparerEcriture(AFormateur != nullptr);
  EntrerEtat(EtatEcriture);
  if (!AFormateur) {
    SortirEtat(EtatCommandesJournalisees);
    EntrerEtat(EtatEcritureComplete);
    FVersionEcriture = FVersion;
  }
  TFinDePortee fin([this, complete = AFormateur == nullptr] {
    if (complete) SortirEtat(EtatEcritureComplete);
    SortirEtat(EtatEcriture);
  });
  try {
    if (AProgression) {
      AProgression->SetPosition(0);
      AProgression->SetMax(static_cast<int32_t>(FTables.size()) + 1);
    }
    DeclencherEvenement(TypeEvenementNetBase::evt_AvantEcritureBase);
    if (!(AOptions & OptionEcritureSansTraitement))
      AjouterSousResultatAvecTitre(TraiterEvenement(TypeEvenementNetBase::evt_AvantEcritureBase).Get(), resultat, titre);
    TRef<IResultat> r;
    FFichier->Ecrire(r, AFormateur, AModeEcriture, ADate, (AOptions & OptionEcritureIntegree) != 0,
                     (AOptions & OptionEcritureObserverAvant) != 0, (AOptions & OptionEcritureObserverApres) != 0,
                     AProgression, true);
    AjouterSousResultatAvecTitre(r.Get(), resultat, titre);
    if (AProgression) AProgression->Avancer(1);
    if (!(AOptions & OptionEcritureGarderSession) && FSessionDeTravail) FSessionDeTravail->FermerSession();
    if (!AFormateur && FEcritureDirecte && FObservateurEcriture) FObservateurEcriture->SurEcriture();
  } catch (EExceptionNet& e) {
    AjouterSousResultatAvecTitre(e.GetResultat().Get(), resultat, titre);
    throw EExceptionEcritureFichier(resultat.Get());
  } catch (const std::exception& e) {
    AjouterSousResultatAvecTitre(ErreurEcriture(MessageException(e)).Get(), resultat, titre);
    throw EExceptionEcritureFichier(resultat.Get());
  }
  return resultat;
}

TRef<IResultat> TNetBase::EcrireDansFlux(TStream* AFlux, uint8_t AModeEcriture, double ADate, uint8_t AOptions,
                                         IProgression* AProgression) {
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, false));
  return Ecrire(formateur.get(), AOptions, AModeEcriture, ADate, AProgression);
}

TRef<IResultat> TNetBase::EnregistrerCopieSous(const String& ADestination, uint8_t AModeEcriture,
                                               bool AAvecFichiersUtilisateur, bool ASupprimerExistants, double ADate) {
  try {
    const String destination = TPath::Make(String(), ADestination, true);
    if (!FNomFichier.empty() && MemeFichier(destination, FNomFichier))
      return ErreurEcriture(Format(Res(RS_CopieSousNomOrigine_S), {ADestination}));
    String message;
    const size_t barre = destination.find_last_of(u'/');
    const String dossier = barre == String::npos ? String(u".") : destination.substr(0, barre + 1);
    if (!TDisqueInfos::LeDisqueEstPret(dossier, &message, false)) return ErreurEcriture(message);
    try {
      ExecuterRoduruzivasPreEcriture();
    } catch (EExceptionControlePreEcriture& e) {
      return ErreurEcriture(e.GetResultat() ? e.GetResultat()->GetMessage() : e.Message());
    }
    {
      std::unique_ptr<TNetBase, TLibereurObjet> copie(CreerCopie());
      TRef<IFichierNetBase> fichier = copie->GetFichierNetBase();
      if (!fichier) return ErreurEcriture(Format(Res(RS_CopieFichierImpossible_SS), {FNomFichier, ADestination}));
      bool ecrit = false;
      bool existait = false;
      TFinDePortee fin([f = fichier.Get(), &ecrit, &existait] {
        f->Fermer();
        // The image replaces the destination by a rename: a failed copy
        // leaves an earlier file of that name whole, and removes only a
        // file it created.
        if (!ecrit && !existait) f->Supprimer();
      });
      copie->DefinirNomFichier(destination, false);
      if (ASupprimerExistants && !copie->SupprimerFichiersExistants())
        return ErreurEcriture(Res(RS_SuppressionFichiersImpossible));
      existait = fichier->Existe();
      TRef<IResultat> r;
      if (existait) fichier->Ouvrir(r, TypeModeOuvertureFichier::GOF_LectureEcriture, false);
      else fichier->Creer(r, TypeModeOuvertureFichier::GOF_LectureEcriture);
      if (r) return r;
      copie->PreparerEcriture(true);
      copie->TraiterEvenement(TypeEvenementNetBase::evt_AvantEcritureBase);
      fichier->Ecrire(r, nullptr, AModeEcriture, ADate, false, false, false, nullptr, true);
      ecrit = true;
    }
    if (EstFichierOuvert()) {
      const String avecExtension = ChangerExtension(destination, ExtensionFichier(FNomFichier));
      if (!MemeFichier(avecExtension, FNomFichier))
        CopierFichiers(FNomFichier, avecExtension, ListerFichiers(FNomFichier, AAvecFichiersUtilisateur, FFichier.Get()));
    }
    return nullptr;
  } catch (const std::exception& e) {
    return ErreurEcriture(MessageException(e));
  }
}

bool TNetBase::SupprimerFichiersExistants() {
  if (!FFichier || !FFichier->Supprimer()) return false;
  for (const String& nom : ListerFichiers(FNomFichier, true, nullptr)) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(U8(nom)), ec);
  }
  return true;
}

void TNetBase::VerifierValiditeFichiersOuverts(IFormatter* AFormateur, bool AAgglomere) {
  try {
    FFichier->VerifierOuverture(true);
  } catch (...) {
    throw EExceptionEcritureFichier(ErreurEcriture(Res(RS_EchecVerifierValiditeFichiersOuverts)).Get());
  }
  FFichier->Exporter(AFormateur, AAgglomere);
}

std::vector<String> TNetBase::ListerFichiers(const String& ANomBase, bool AAvecFichiersUtilisateur,
                                             IFichierNetBase* AFichier) {
  std::vector<String> liste;
  liste.reserve(100);
  if (!AFichier) liste.push_back(ANomBase);
  if (AAvecFichiersUtilisateur) {
    const String dossier =
        TGestionnaireFluxPersonnalisationsUtilisateur::DossierBase(ANomBase) + u"/" + DossierParametresUtilisateurs;
    if (TDirectory::Exists(dossier)) {
      std::unique_ptr<TQLStringList> noms = TDirectory::GetFiles(dossier, u"*.*", true);
      for (const String& nom : noms->Chaines()) liste.push_back(dossier + u"/" + nom);
    }
  }
  return liste;
}

TRef<IResultat> TNetBase::CopierFichiers(const String& ANomSource, const String& ANomDestination,
                                         const std::vector<String>& AListe) {
  const String source = TGestionnaireFluxPersonnalisationsUtilisateur::DossierBase(ANomSource);
  const String destination = TGestionnaireFluxPersonnalisationsUtilisateur::DossierBase(ANomDestination);
  std::shared_ptr<TAccesDisqueMft> acces = AccesDisqueMftSysteme();
  try {
    for (const String& fichier : AListe) {
      if (!acces->Existe(fichier)) continue;
      String cible = fichier;
      const size_t p = cible.find(source);
      if (p != String::npos) cible.replace(p, source.size(), destination);
      if (cible == fichier) continue;
      const size_t barre = cible.find_last_of(u'/');
      if (barre != String::npos) TDirectory::CreateDirectory(cible.substr(0, barre));
      try {
        auto flux = acces->Ouvrir(fichier, TypeOuvertureDisqueMft::odLecture);
        TBytes octets(static_cast<size_t>(flux->Taille()));
        if (!octets.empty()) flux->LireA(0, octets.data(), static_cast<int64_t>(octets.size()));
        TBytesStream contenu(std::move(octets));
        EcrireFichierParRenommage(*acces, cible, contenu);
      } catch (const std::exception&) {
        throw EInOutError(Format(Res(RS_ErreurCopieFichier_SS), {fichier, cible}));
      }
    }
  } catch (const std::exception& e) {
    return ErreurEcriture(MessageException(e));
  }
  return nullptr;
}

} // namespace Quorlin
