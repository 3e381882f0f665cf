#include "console/import/ChampsImportUtilisateurs.h"

#include "foundation/CustomCodage.h"
#include "foundation/SauvegardeurProprietes.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "sessions/userbase/UtilitaireMotDePasse.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/TableUTI_FamilleBU.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

#include <algorithm>

namespace Quorlin {

// --- Format options ----------------------------------------------------------

namespace {
// An integer option: a value outside 0..AMax reads as 0.
uint8_t EntierBorne(TProprietes* AProprietes, StringView ACle, int32_t ADefaut, int32_t AMax) {
  const int32_t v = AProprietes->Get(ACle, ADefaut);
  return v >= 0 && v <= AMax ? static_cast<uint8_t>(v) : 0;
}
}  // namespace

TOptionsFormatImportVN::TOptionsFormatImportVN(int32_t AParametre) : TOptionsFormatImportExport(AParametre) {
  FFormatCible = 0;
  FFormatDuree = 1;
  FModeDeploiementListe = 0;
  FSeparateurListe = u',';
  FFermerApresAction = false;
}

void TOptionsFormatImportVN::LireOptions(TProprietes* AProprietes) {
  if (!AProprietes) return;
  FFormatCible = EntierBorne(AProprietes, u"FORMATCIBLE", 0, 2);
  const uint8_t duree = AProprietes->ProprieteExiste(u"DUREEENDECIMAL")
                            ? uint8_t(AProprietes->Get(u"DUREEENDECIMAL", false) ? 0 : 1)
                            : static_cast<uint8_t>(AProprietes->Get(u"FORMATDUREE", int32_t(1)));
  SetFormatDuree(duree);
  FModeDeploiementListe = EntierBorne(AProprietes, u"MODEDEPLOIEMENTLISTE", 0, 3);
  FSeparateurListe = static_cast<char16_t>(AProprietes->Get(u"SEPARATEURLISTE", int32_t(u',')));
  FModeCreationImport = EntierBorne(AProprietes, u"MODECREATIONIMPORT", 0, 2);
  FFermerApresAction = AProprietes->Get(u"FERMERAPRESACTION", false);
  FDetruireAffectationEtudiant = AProprietes->Get(u"DETRUIREAFFECTATIONETUDIANT", false);
  FAccepteDoublon = AProprietes->Get(u"ACCEPTEDOUBLON", true);
  FPremiereLigneSpeciale = AProprietes->Get(u"PREMIERELIGNESPECIALE", false);
  FGarderOptionSiPromoInchangee = AProprietes->Get(u"GARDERTDOPTIONSIPROMOINCHANGEE", true);
}

void TOptionsFormatImportVN::EcrireOptions(TProprietes* AProprietes) {
  if (!AProprietes) return;
  AProprietes->Affecter(u"FORMATCIBLE", TypeValeurProp(int32_t(FFormatCible)));
  AProprietes->Affecter(u"FORMATDUREE", TypeValeurProp(int32_t(FFormatDuree)));
  AProprietes->Affecter(u"MODEDEPLOIEMENTLISTE", TypeValeurProp(int32_t(FModeDeploiementListe)));
  AProprietes->Affecter(u"SEPARATEURLISTE", TypeValeurProp(int32_t(FSeparateurListe)));
  AProprietes->Affecter(u"MODECREATIONIMPORT", TypeValeurProp(int32_t(FModeCreationImport)));
  AProprietes->Affecter(u"FERMERAPRESACTION", TypeValeurProp(FFermerApresAction));
  AProprietes->Affecter(u"DETRUIREAFFECTATIONETUDIANT", TypeValeurProp(FDetruireAffectationEtudiant));
  AProprietes->Affecter(u"ACCEPTEDOUBLON", TypeValeurProp(FAccepteDoublon));
  AProprietes->Affecter(u"PREMIERELIGNESPECIALE", TypeValeurProp(FPremiereLigneSpeciale));
  AProprietes->Affecter(u"GARDERTDOPTIONSIPROMOINCHANGEE", TypeValeurProp(FGarderOptionSiPromoInchangee));
}

// --- Password ----------------------------------------------------------------

TChampImportMotDePasseVN::TChampImportMotDePasseVN(TypeGenreIndividuAuthentifiable AGenre, const String& ANom,
                                                   bool AObligatoire)
    : TChampImportString(ANom, AObligatoire), GenreIndividu(AGenre) {}

void TChampImportMotDePasseVN::Initialiser(TBaseXiUTI* ABase) {
  TypePolitiqueSecurite politique;
  if (ABase && ABase->PolitiqueSecurite()) politique = ABase->PolitiqueSecurite()->GetPolitique(GenreIndividu);
  LongueurMax = 32;
  LongueurMin = politique.TailleMinMotDePasse;
  ValeurParDefaut.clear();
  OptionsGeneration = politique.OptionsGenerationMotDePasse;
  ChainesInterdites.clear();
}

void TChampImportMotDePasseVN::AjouterChaineInterdite(const String& ATexte) {
  if (std::find(ChainesInterdites.begin(), ChainesInterdites.end(), ATexte) == ChainesInterdites.end())
    ChainesInterdites.push_back(ATexte);
}

String TChampImportMotDePasseVN::VerifierContraintes() {
  TypesPwdChar manquants;
  bool tropCourt = false, repetitions = false, interdite = false;
  if (TUtilitaireMotDePasse::VerifContrainte(LongueurMin, OptionsGeneration, Valeur, ChainesInterdites, false, false,
                                             manquants, tropCourt, repetitions, interdite))
    return String();
  static constexpr char16_t FinLigne[] = u"\r\n";
  String r = FinLigne + Res(RS_MotDePasseDoit) + FinLigne;
  if (tropCourt) r += Format(Res(RS_MotDePasseTropCourt), {LongueurMin}) + FinLigne;
  if (manquants.Contient(TypePwdChar::tcNum)) r += Res(RS_MotDePasseSansChiffre) + FinLigne;
  if (manquants.Contient(TypePwdChar::tcLet)) r += Res(RS_MotDePasseSansLettre) + FinLigne;
  if (manquants.Contient(TypePwdChar::tcSpe)) r += Res(RS_MotDePasseSansSpecial) + FinLigne;
  if (manquants.Contient(TypePwdChar::tcMin) || manquants.Contient(TypePwdChar::tcMaj))
    r += Res(RS_MotDePasseCasse) + FinLigne;
  if (interdite) r += Res(RS_MotDePasseInterdit) + FinLigne;
  Valeur = ValeurParDefaut;
  return r;
}

void TChampImportMotDePasseVN::ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) {
  if (AOptions && AOptions->FFormatCible != 0) {
    TChampImportString::ImporterValeur(AValeur, AOptions, ATolerant);
    return;
  }
  TexteRecu = AValeur;
  Valeur = AValeur;
  VerifierContraintes();
}

// --- Families ----------------------------------------------------------------

namespace {
// Nil when the base has no such service.
template <class I> TRef<I> ServiceBase(TBaseXiUTI* ABase) {
  TRef<IInterface> service;
  if (!ABase->TryGetService(I::IID, service)) return TRef<I>();
  return TRef<I>(dynamic_cast<I*>(service.Get()));
}

// The number the search gives after a creation the base may have refused.
// ARefus counts the creations that gave nothing.
template <class FChercher, class FCreer>
uint32_t TrouverOuCreer(FChercher AChercher, FCreer ACreer, bool& ACree, int32_t& ARefus) {
  ACree = false;
  uint32_t n = AChercher();
  if (n) return n;
  try {
    ACreer();
  } catch (const std::exception&) {
    // Refused by the base: the element is skipped.
  }
  n = AChercher();
  ACree = n != 0;
  if (!n) ++ARefus;
  return n;
}
}  // namespace

TChampImportFamillesUTI::TChampImportFamillesUTI(const String& ANom, bool AObligatoire, TypeGenreFamilleBU AGenre)
    : TChampImportFamille(ANom, AObligatoire, LongueurMaxNom, LongueurMaxNom), GenreFamille(AGenre) {}

void TChampImportFamillesUTI::InitialiserBase(TBaseXiUTI* ABase, bool AAffecterUtilisateurs) {
  Base = ABase;
  AffecterUtilisateurs = AAffecterUtilisateurs;
}

void TChampImportFamillesUTI::TraiterElement(const String& AElement, int32_t ANumero) {
  if (!Base) return;
  String famille, rubrique;
  DecomposerElement(AElement, famille, rubrique);
  if (rubrique.empty()) return;
  if (famille.empty()) famille = Res(RS_FamilleARenommer) + u" " + FamilleCourante;
  famille = Trim(StringView(famille).substr(0, size_t(LongueurMaxFamille)));
  rubrique = Trim(StringView(rubrique).substr(0, size_t(LongueurMaxRubrique)));
  bool cree = false;
  const uint32_t numeroFamille = TrouverOuCreerFamille(famille, GenreFamille, cree);
  if (!numeroFamille) return;
  if (cree) ++NbFamillesCreees;
  const uint32_t numeroRubrique = TrouverOuCreerRubrique(rubrique, numeroFamille, GenreFamille, cree);
  if (!numeroRubrique) return;
  if (cree) ++NbRubriquesCreees;
  if (!AffecterUtilisateurs) return;
  AffecterElement(numeroFamille, numeroRubrique, static_cast<uint32_t>(ANumero), GenreFamille, cree);
  if (cree) ++NbAffectations;
}

uint32_t TChampImportFamillesUTI::TrouverOuCreerFamille(const String& ANom, TypeGenreFamilleBU AGenre, bool& ACree) {
  ACree = false;
  if (!Base || ANom.empty()) return 0;
  return TrouverOuCreer([&] { return Base->FamilleBU()->NumeroParNom(ANom); },
                        [&] {
                          uint32_t n = 0;
                          if (auto s = ServiceBase<IServiceFamilleBU>(Base))
                            s->Creer(ANom, TypeGenresFamillesBU{AGenre}, n);
                        },
                        ACree, NbRefus);
}

uint32_t TChampImportFamillesUTI::TrouverOuCreerRubrique(const String& ANom, uint32_t ANumeroFamille,
                                                         TypeGenreFamilleBU AGenre, bool& ACree) {
  ACree = false;
  if (!Base || ANom.empty()) return 0;
  TypeFamilleBU famille;
  if (!Base->FamilleBU()->Lire(ANumeroFamille, famille) || !famille.GenresFamilles.Contient(AGenre) ||
      famille.Nom.empty())
    return 0;
  return TrouverOuCreer([&] { return Base->SousFamilleBU()->NumeroParFamilleEtNom(ANumeroFamille, ANom); },
                        [&] {
                          uint32_t n = 0;
                          if (auto s = ServiceBase<IServiceSousFamilleBU>(Base)) s->Creer(ANom, ANumeroFamille, n);
                        },
                        ACree, NbRefus);
}

uint32_t TChampImportFamillesUTI::AffecterElement(uint32_t ANumeroFamille, uint32_t ANumeroRubrique,
                                                  uint32_t ANumeroElement, TypeGenreFamilleBU AGenre, bool& ACree) {
  ACree = false;
  if (!Base) return 0;
  return TrouverOuCreer(
      [&] {
        return Base->RelationFamilleBU()->NumeroRelation(AGenre, ANumeroElement, ANumeroFamille, ANumeroRubrique);
      },
      [&] {
        uint32_t n = 0;
        if (auto s = ServiceBase<IServiceRelationFamilleBU>(Base)) s->Creer(AGenre, ANumeroElement, ANumeroRubrique, n);
      },
      ACree, NbRefus);
}

} // namespace Quorlin
