#include "database/persistence/NetXi.h"

#include "database/bases/BaseXi.h"
#include "database/commands/ExceptionNet.h"
#include "database/persistence/ChiffreurBase.h"
#include "database/persistence/DictionnaireConvertisseurs.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/InfoServiceInvocable.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "foundation/FinDePortee.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Empties the cipher stream whatever happens.
class TViderFlux {
public:
  explicit TViderFlux(TBytesStream* AFlux) : FFlux(AFlux) {}
  ~TViderFlux() {
    if (FFlux) FFlux->SetSize(0);
  }
  TViderFlux(const TViderFlux&) = delete;
  TViderFlux& operator=(const TViderFlux&) = delete;

private:
  TBytesStream* FFlux;
};


// What a vetoing hook tells of itself.
String TexteHook(const THookXi* AHook) {
  if (!AHook) return String();
  if (auto* index = dynamic_cast<const TIndexXi*>(AHook)) return index->ToString();
  return String(AHook->ClassName());
}

// The errors of a block read are gathered while fewer than the limit.
void AjouterErreurLimitee(IErreur* AErreur, TRef<IErreur>& AResultat, const String& ATitre) {
  if (!AErreur) return;
  if (AResultat && AResultat->NbSousResultats() >= NombreMaxErreursLecture) return;
  AErreur->ChainerDans(AResultat, ATitre);
}

} // namespace

// --- post-read actions ---------------------------------------------------------------------

TRef<IErreur> TActionPostLectureArticle::DoExecuter(uint32_t ANumeroArticle) {
  if (!FActif) return nullptr;
  try {
    return Executer(ANumeroArticle);
  } catch (const std::exception& e) {
    return CreerErreur(Res(RS_ExceptionActionPostLecture) + MessageException(e));
  }
}

// --- blocks of articles ------------------------------------------------------------------------

TCustomNetTable::TCustomNetTable(TNetBase* ABase, IInfosNetBase* AInfosBase, String ANom, const TypeVersion& AVersion,
                                 TypeInfosArticle AInfosArticle)
    : TCustomNetDonnee(ABase, std::move(ANom), AInfosBase), FInfosArticle(std::move(AInfosArticle)) {
  SetVersion(AVersion);
}

TCustomNetTable::~TCustomNetTable() {
  if (FFormateurChiffrement) FFormateurChiffrement->Liberer();
  if (FEnregistrementTravail) LibererEnregistrement(FEnregistrementTravail);
  LibererEnregistrement(FEnregistrementLibre.exchange(nullptr));
}

void TCustomNetTable::AfterConstruction() {
  TCustomNetDonnee::AfterConstruction();
  FSerialisateur = CreerSerialisateur(FInfosArticle);
  FEnregistrementTravail = CreerEnregistrementTravail();
  if (FInfosArticle.PersistanceChiffree) {
    FFluxChiffrement = std::make_unique<TBytesStream>();
    FFormateurChiffrement = Nouveau<TBinaryFormatter>(TEncoding::UTF8(), FFluxChiffrement.get(), false);
  }
}

std::vector<const TInfoType*> TCustomNetTable::TypesInterdits() {
  return {&InfoType<TypeChaineChiffree>(), &InfoType<TypeChaineChiffreeSensible>()};
}

TRef<ISerialisateurParametre> TCustomNetTable::CreerSerialisateurArticle(const TInfoType& ATypeEnregistrement) {
  return CreerSerialisateurParametre(ATypeEnregistrement, TypesInterdits());
}

TConteneurParametre* TCustomNetTable::CreerEnregistrementTravail() {
  return FSerialisateur->CreerConteneur(ClassName());
}

void TCustomNetTable::LibererEnregistrement(TConteneurParametre* AEnregistrement) {
  if (AEnregistrement) FSerialisateur->LibererConteneur(AEnregistrement, true);
}

TConteneurParametre* TCustomNetTable::PrendreEnregistrement() {
  TConteneurParametre* libre = FEnregistrementLibre.exchange(nullptr);
  return libre ? libre : CreerEnregistrementTravail();
}

void TCustomNetTable::RendreEnregistrement(TConteneurParametre* AEnregistrement) {
  if (!AEnregistrement) return;
  // Its value as a new one's.  Its field containers keep the copies they
  // were last written from, as the work record's do: each is copied again
  // from the value before it is written.
  FSerialisateur->ViderValeur(AEnregistrement->AdresseValeur(), true);
  TConteneurParametre* attendu = nullptr;
  if (!FEnregistrementLibre.compare_exchange_strong(attendu, AEnregistrement)) LibererEnregistrement(AEnregistrement);
}

TRef<IErreur> TCustomNetTable::LireDepuisEnregistrement(TConteneurParametre* AEnregistrement, void* AArticle,
                                                        uint8_t AMode) {
  return ConvertirDepuisPersistance(AEnregistrement->AdresseValeur(), AArticle, AMode);
}

TRef<IErreur> TCustomNetTable::EcrireDansEnregistrement(const void* AArticle, TConteneurParametre* AEnregistrement,
                                                        bool AAvecNumero, uint32_t ANumero) {
  FSerialisateur->ViderValeur(AEnregistrement->AdresseValeur(), true);
  return ConvertirVersPersistance(AArticle, AEnregistrement->AdresseValeur(), AAvecNumero, ANumero);
}

TRef<IErreur> TCustomNetTable::ApresLectureArticle(const void*, uint32_t, void*) { return nullptr; }

void TCustomNetTable::AjouterErreurDeserialisation(TRef<IErreur>& AResultat, const String& AMessage) {
  CreerErreur(AMessage)->ChainerDans(
      AResultat, Format(Res(RS_ErreurConversionDeserialisation_SS), {Nom(), String(ClassName())}));
}

void TCustomNetTable::AjouterErreurSerialisation(TRef<IErreur>& AResultat, const String& AMessage) {
  CreerErreur(AMessage)->ChainerDans(AResultat, Format(Res(RS_ErreurConversionSerialisationNetXi_S), {Nom()}));
}

// --- persisted table ----------------------------------------------------------------------------

TNetXi::TNetXi(const TypeCreationNetXi& ACreation)
    : TImplemente(ACreation.NetBase, ACreation.InfosBase, ACreation.Nom, ACreation.Version,
                  TypeInfosArticle{ACreation.ChiffreurBase, ACreation.PersistanceChiffree,
                                   ACreation.SensibiliteDonnees}),
      FTable(ACreation.Table), FOwner(ACreation.Owner), FSessionDeTravail(ACreation.SessionDeTravail),
      FNombreArticlesParBloc(std::max(16384 / (ACreation.TailleMoyenne + 4), 1)),
      FCacheServeurOptimise(ACreation.CacheServeurOptimise) {
  if (FTable && !Detachee()) FTable->SetDelegueModifications(this);
}

TNetXi::~TNetXi() { Detacher(); }

bool TNetXi::Detachee() const { return InfosBase() && (InfosBase()->GetOptions() & OptionBaseDetachee) != 0; }

void TNetXi::Detacher() {
  if (FTable && FTable->GetDelegueModifications().Get() == static_cast<IPersistanceXi*>(this))
    FTable->SetDelegueModifications(nullptr);
}

void TNetXi::AjouterActionPostLecture(TActionPostLectureArticle* AAction) { FActionsPostLecture.emplace_back(AAction); }

String TNetXi::MessageArticleInexistant() {
  return Format(Res(RS_ArticleInexistantNetXi_SS), {Nom(), String(ClassName())});
}

String TNetXi::GetNomClasseTable() { return FTable ? String(FTable->ClassName()) : String(); }

uint32_t TNetXi::NombreArticles() { return FTable ? static_cast<uint32_t>(FTable->NbArticles()) : 0; }

// Writing.

void TNetXi::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  FNombre = GetEnvoiPartiel() ? static_cast<uint32_t>(IdentsEnvoiPartiel.Nombre()) : NombreArticles();
  TCustomNetDonnee::Serialiser(AFormateur, AFormat);
}

TRef<IResultat> TNetXi::EcrireEnteteDonnee(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireUInt32(FTable ? FTable->DernierIdent() : 0);
  AFormateur->EcrireUInt32(FNombre);
  return nullptr;
}

TRef<IResultat> TNetXi::EcrireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  if (!AFormateur || !FTable) return nullptr;
  const String titre = Format(Res(RS_ErreurEcritureDonneesTable_S), {Nom()});
  TRef<IErreur> resultat;
  if (GetEnvoiPartiel()) {
    for (uint32_t ident : IdentsEnvoiPartiel)
      if (const uint32_t n = FTable->NumeroParIdent(ident))
        if (TRef<IErreur> e = EcrireArticle(AFormateur, AFormat, n, 0)) e->ChainerDans(resultat, titre);
  } else {
    const std::vector<uint32_t> numeros =
        FTable->IndexIdent() ? FTable->IndexIdent()->GetNumeros() : FTable->GetNumeros();
    int32_t index = 0;
    for (uint32_t n : numeros)
      if (TRef<IErreur> e = EcrireArticle(AFormateur, AFormat, n, ++index)) e->ChainerDans(resultat, titre);
    if (static_cast<uint32_t>(index) != FNombre) throw EExceptionEcritureFichier(Res(RS_ErreurNombreArticlesEcrits));
  }
  return TRef<IResultat>(resultat.Get());
}

// An article that fails to convert fails the whole write: writing it as
// not written would lose it at the next read.  Only local articles are not
// written, by design.
TRef<IErreur> TNetXi::EcrireArticle(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, uint32_t ANumero,
                                    int32_t AIndex) {
  const void* article = TCustomXi::DonneesSiExiste(FTable, ANumero);
  TRef<IErreur> erreur;
  const int64_t debut = AFormateur->Flux()->Position();
  if (!article) {
    AFormateur->EcrireUInt32(MarqueurArticleNonEcrit);
    erreur = CreerErreur(Res(RS_DemandeEcritureArticleInexistant));
    TRef<ITraceurArticleNonEcrit> traceur;
    if (FOwner && FOwner->Extensions()->TryGet(traceur)) {
      try {
        traceur->TracerArticleNonEcrit(FTable, ANumero);
      } catch (const std::exception&) {
        // Only a notice.
      }
    }
    return erreur;
  }
  const uint32_t ident = FTable->IdentDeDonnees(article);
  bool ecrit = true;
  if (TXiClientServeur_::EstIdentLocal(ident)) {
    erreur = CreerErreur(Res(RS_ArticleLocalPour) + String(FTable->ClassName()));
    ecrit = false;
  } else {
    TRef<IErreur> conversion;
    try {
      conversion = EcrireDansEnregistrement(article, FEnregistrementTravail, true, ANumero);
    } catch (const std::exception& e) {
      conversion = CreerErreur(u"Exception = " + MessageException(e));
    }
    if (conversion) {
      TRef<IResultat> echec;
      AjouterSousResultatAvecTitre(conversion.Get(), echec, Format(Res(RS_ErreurEcritureDonneesTable_S), {Nom()}));
      throw EExceptionEcritureFichier(echec.Get());
    }
  }
  AFormateur->EcrireUInt32(ecrit ? MarqueurArticleEcrit : MarqueurArticleNonEcrit);
  if (ecrit) EcrireDonneesArticle(AFormateur, AFormat, FEnregistrementTravail);
  if (FObservateur)
    FObservateur->DefinirBlocArticle(FTable, debut, AFormateur->Flux()->Position(), ident, AIndex, FNombre);
  return erreur;
}

void TNetXi::EcrireDonneesArticle(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat,
                                  TConteneurParametre* AEnregistrement) {
  TViderFlux vider(FFluxChiffrement.get());
  try {
    if (!FInfosArticle.PersistanceChiffree) {
      FSerialisateur->SerialiserConteneur(AEnregistrement, AFormateur, AFormat, false);
      return;
    }
    FFormateurChiffrement->SetEncodage(AFormateur->Encodage());
    FSerialisateur->SerialiserConteneur(AEnregistrement, FFormateurChiffrement, AFormat, false);
    AFormateur->EcrireBytes(FInfosArticle.ChiffreurBase->Chiffrer(
        FFluxChiffrement->Bytes(), static_cast<int32_t>(FInfosArticle.SensibiliteDonnees)));
  } catch (const EExceptionEcritureFichier&) {
    throw;
  } catch (const std::exception& e) {
    throw EExceptionEcritureFichier(MessageException(e));
  }
}

// Reading.

TRef<IResultat> TNetXi::LireEnteteDonnee(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  uint32_t dernierIdent = 0;
  try {
    dernierIdent = AFormateur->LireUInt32();
    FNombre = AFormateur->LireUInt32();
  } catch (const std::exception&) {
    // A block too short for its header is a damaged file like any other.
    throw EExceptionLectureFichier(static_cast<IResultat*>(nullptr));
  }
  if (FTable) {
    // Refused before the counter moves: a lower counter would give Idents
    // the table's articles already have.
    if (FTable->NbArticles() != 0 && FNombre != 0)
      throw EExceptionLectureFichier(Format(Res(RS_LectureTableContenantArticles_S), {Nom()}));
    FTable->SetDernierIdent(dernierIdent);
  }
  return nullptr;
}

TRef<IResultat> TNetXi::LireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  if (!AFormateur) return nullptr;
  const String titre = Format(Res(RS_LireDonneeErreurChargement_S), {Nom()});
  TRef<IErreur> resultat;
  // Into an empty table, its indexes may be laid in one pass at the end.
  TFinDePortee chargement([table = FTable] {
    if (table) table->FinChargement(false);
  });
  if (FTable) {
    // Every article takes at least its marker: a damaged count sizes no more
    // than the bytes left could hold.
    int64_t possibles = FNombre;
    if (TStream* flux = AFormateur->Flux()) possibles = std::min(possibles, (flux->Size() - flux->Position()) / 4);
    FTable->DebutChargement(static_cast<int32_t>(std::clamp<int64_t>(possibles, 0, INT32_MAX)));
  }
  for (uint64_t i = 1; i <= FNombre; ++i)
    AjouterErreurLimitee(LireArticle(AFormateur, AFormat, static_cast<int32_t>(i)).Get(), resultat, titre);
  if (FTable) FTable->FinChargement();
  return TRef<IResultat>(resultat.Get());
}

TRef<IErreur> TNetXi::LireArticle(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, int32_t AIndex) {
  const int64_t debut = AFormateur->Flux()->Position();
  uint32_t marqueur = 0;
  try {
    marqueur = AFormateur->LireUInt32();
  } catch (const std::exception&) {
    // No marker where one was due: the bytes ended before the count did.
  }
  if (marqueur == MarqueurArticleNonEcrit) {
    if (FObservateur) FObservateur->MarquerArticleNonEcrit(0);
    if (InfosBase()) InfosBase()->EntrerEtat(EtatCommandesJournalisees);
    return CreerErreur(Format(Res(RS_ArticleNonEcrit_S), {Nom()}));
  }
  if (marqueur != MarqueurArticleEcrit)
    throw EExceptionLectureFichier(Format(Res(RS_CanaryArticleNonVerifie_S), {Nom()}));

  std::unique_ptr<TEnregistrementTemporaireXi> travail;
  if (FTable) travail = std::make_unique<TEnregistrementTemporaireXi>(FTable);
  void* article = travail ? travail->Contenu() : nullptr;
  // Built only when an error needs it: most articles have none.
  const auto titreConversion = [this] { return Format(Res(RS_LireArticleErreurConvertion_S), {Nom()}); };
  TRef<IErreur> resultat;
  LireDonneesArticle(AFormateur, AFormat, FEnregistrementTravail);
  try {
    if (FTable) FTable->InitialiserArticleLu(article);
    for (auto& action : FActionsPostLecture) action->Init();
    TRef<IErreur> conversion = LireDepuisEnregistrement(FEnregistrementTravail, article, 0);
    const uint32_t ident = FTable ? FTable->IdentDeDonnees(article) : 0;
    if (FObservateur)
      FObservateur->DefinirBlocArticle(FTable, debut, AFormateur->Flux()->Position(), ident, AIndex, FNombre);
    if (conversion && Supports<IAbandonLectureArticle>(conversion)) return nullptr;
    if (conversion) conversion->ChainerDans(resultat, titreConversion());
    if (!FTable) return resultat;
    if (ident == 0) {
      CreerErreur(Format(Res(RS_LireArticleIdentZero_S), {Nom()}))->ChainerDans(resultat, titreConversion());
      return resultat;
    }
    if (ident > FTable->DernierIdent()) FTable->SetDernierIdent(ident);
    // The scratch record is not used again: its fields move into the article.
    uint32_t numero = FTable->AjouterEnDeplacant(article);
    if (numero == 0 && FTable->FHookRefus && FTable->FHookRefus->RendreUnique(article))
      numero = FTable->AjouterEnDeplacant(article);
    if (numero == 0) {
      const String texte = Format(Res(RS_LireArticleErreurCreation_SS),
                                  {Nom(), TexteHook(FTable->FHookRefus)});
      CreerErreur(texte)->ChainerDans(resultat, texte);
      return resultat;
    }
    TRef<IErreur> apres = ApresLectureArticle(FEnregistrementTravail->AdresseValeur(), numero,
                                              const_cast<void*>(FTable->DonneesArticle(numero)));
    for (auto& action : FActionsPostLecture)
      if (TRef<IErreur> e = action->DoExecuter(numero)) e->ChainerDans(resultat, titreConversion());
    if (apres) apres->ChainerDans(resultat, titreConversion());
  } catch (EExceptionDeserialisationArticle& e) {
    TRef<IResultat> r = e.GetResultat();
    CreerErreur(r ? r->GetMessage() : e.Message())->ChainerDans(resultat, titreConversion());
  }
  return resultat;
}

void TNetXi::LireDonneesArticle(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat,
                                TConteneurParametre* AEnregistrement) {
  TViderFlux vider(FFluxChiffrement.get());
  try {
    if (!FInfosArticle.PersistanceChiffree) {
      FSerialisateur->DeserialiserConteneur(AEnregistrement, AFormateur, AFormat, false);
      return;
    }
    const TBytes chiffre = AFormateur->LireBytes();
    const TBytes clair = FInfosArticle.ChiffreurBase->Dechiffrer(chiffre, DechiffrementLectureSinonEcriture,
                                                                 static_cast<int32_t>(FInfosArticle.SensibiliteDonnees));
    FFluxChiffrement->SetSize(0);
    FFluxChiffrement->WriteBuffer(clair);
    FFluxChiffrement->SetPosition(0);
    FFormateurChiffrement->SetEncodage(AFormateur->Encodage());
    FSerialisateur->DeserialiserConteneur(AEnregistrement, FFormateurChiffrement, AFormat, false);
  } catch (const std::exception&) {
    throw EExceptionLectureFichier(static_cast<IResultat*>(nullptr));
  }
}

TRef<IResultat> TNetXi::ApresLecture() {
  TRef<IResultat> resultat = TCustomNetDonnee::ApresLecture();
  if (FTable && FOwner)
    FOwner->CreerArticlesInitiaux(&FTable->ClasseDe(), InfosBase() && InfosBase()->InitialisationPartielle());
  if (FConvertisseurs && FTable)
    AjouterSousResultatAvecTitre(FConvertisseurs->TraiterPostTable(&FTable->ClasseDe()).Get(), resultat,
                                 Format(Res(RS_ErreurConvertisseursPostTable_S), {Nom()}));
  return resultat;
}

// For the article serialisers.

void TNetXi::ChargerEnregistrement(uint32_t ANumero, uint32_t& AIdent, TConteneurParametre* AEnregistrement) {
  AIdent = 0;
  const void* article = FTable ? TCustomXi::DonneesSiExiste(FTable, ANumero) : nullptr;
  if (!article) return;
  AIdent = FTable->IdentDeDonnees(article);
  // The record comes from PrendreEnregistrement, empty already: converted
  // into without emptying it again.  A conversion error is dropped.
  ConvertirVersPersistance(article, AEnregistrement->AdresseValeur(), true, ANumero);
}

namespace {
void LeverErreurConversion(IErreur* AErreur) {
  if (!AErreur) return;
  const std::unique_ptr<Exception> exception = AErreur->CreerException();
  exception->Relancer();
}
} // namespace

void TNetXi::LireArticleSerialise(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, void* AArticle) {
  LireDonneesArticle(AFormateur, AFormat, FEnregistrementTravail);
  LeverErreurConversion(LireDepuisEnregistrement(FEnregistrementTravail, AArticle, 0).Get());
}

void TNetXi::EcrireArticleSerialise(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat,
                                    const void* AArticle) {
  LeverErreurConversion(EcrireDansEnregistrement(AArticle, FEnregistrementTravail, false, 0).Get());
  EcrireDonneesArticle(AFormateur, AFormat, FEnregistrementTravail);
}

void TNetXi::EnChaineChiffree(TypeChaineChiffree& AResultat, const TypeNetChaineChiffree& AValeur) {
  AValeur.EnChaineChiffree(AResultat, FInfosArticle.ChiffreurBase.Get());
}

void TNetXi::EnChaineChiffreeSensible(TypeChaineChiffreeSensible& AResultat,
                                      const TypeNetChaineChiffreeSensible& AValeur, bool AEtaitSensible) {
  AValeur.EnChaineChiffreeSensible(AResultat, FInfosArticle.ChiffreurBase.Get(), AEtaitSensible);
}

} // namespace Quorlin
