#include "console/import/FormatsImport.h"

#include "foundation/SauvegardeurXML.h"
#include "platform/rtl/Format.h"
#include "platform/xml/DomXml.h"
#include "security/OffuscationMemoire.h"
#include "ui/base/I_GUISystemeFichiers.h"

namespace Quorlin {

String NomFormatAffiche(const String& ANom, const String& ANomParDefaut) {
  return ANom == ANomParDefaut ? Res(RS_FormatParDefaut) : ANom;
}

String NomFormatPropose(const String& ANom, const String& ANomParDefaut) {
  return ANom == ANomParDefaut ? Res(RS_NomFormatPropose) : ANom;
}

namespace {

String DossierDe(const String& AChemin) {
  const size_t fin = AChemin.rfind(u'/');
  return fin == String::npos ? String() : AChemin.substr(0, fin + 1);
}

TypeDefinitionsFiltre FiltreFormats() {
  return TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(Res(RS_FiltreFormatsImport), u"." + String(KExtensionFormatImport), String())},
      false);
}

}  // namespace

// --- Format files ------------------------------------------------------------

bool LireOctetsFormatImport(const TBytes& AOctets, TProprietes* AProprietes) {
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisOctets(AOctets);
  } catch (const EDomXml&) {
    return false;
  }
  TNoeudXml racine = document.Racine();
  if (!racine || racine.Nom() != KRacineFormatImport) return false;
  TSauvegardeurXML::LireXML(AProprietes, racine);
  return true;
}

TBytes OctetsFormatImport(TProprietes* AProprietes) {
  TDocumentXml document = TDocumentXml::Nouveau();
  document.DefinirDeclaration(u"1.0", u"UTF-8");
  TNoeudXml racine = document.AjouterFils(document.CreerElement(KRacineFormatImport));
  TSauvegardeurXML::EcrireXML(AProprietes, racine);
  return document.EnOctets();
}

// --- Manager -----------------------------------------------------------------

TGestionFormatImportExportDesUtilisateurs::TGestionFormatImportExportDesUtilisateurs(
    IGUIChoixFichier* AChoixFichier, const String& ACheminFormat, TAfficheurErreurFormatImport AAfficherErreur)
    : FChoixFichier(AChoixFichier), FDossierFormats(DossierDe(ACheminFormat)), FAfficherErreur(std::move(AAfficherErreur)) {}

String TGestionFormatImportExportDesUtilisateurs::CheminFormat(const String& ANom) const {
  String dossier = FDossierFormats;
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  return dossier + ANom + u"." + KExtensionFormatImport;
}

bool TGestionFormatImportExportDesUtilisateurs::LireFichierFormat(const String& AChemin, TProprietes* AProprietes,
                                                                  bool ASignalerErreur) {
  if (!AProprietes || !FChoixFichier) return false;
  TBytes octets;
  try {
    // A chooser on another machine raises what its machine answered (the
    // file missing there, the link lost): the format is then not read.
    if (!FChoixFichier->LireFichier(AChemin, octets)) return false;
  } catch (const Exception& e) {
    if (ASignalerErreur && FAfficherErreur)
      FAfficherErreur(Format(Res(RS_FormatIllisible_SS), {AChemin, e.Message()}), String());
    return false;
  }
  return LireOctetsFormatImport(octets, AProprietes);
}

bool TGestionFormatImportExportDesUtilisateurs::LireFormat(const String& ANom, TProprietes* AProprietes) {
  return LireFichierFormat(CheminFormat(ANom), AProprietes, false);
}

bool TGestionFormatImportExportDesUtilisateurs::EnregistrerFormat(const String& ANom, TProprietes* AProprietes) {
  if (!AProprietes) return false;
  try {
    if (!FChoixFichier || !FChoixFichier->EcrireFichier(CheminFormat(ANom), OctetsFormatImport(AProprietes)))
      throw EInOutError(Format(u"Impossible d'écrire le fichier \"%s\"", {CheminFormat(ANom)}));
    return true;
  } catch (const Exception& e) {
    if (FAfficherErreur) FAfficherErreur(e.Message(), String());
    return false;
  }
}

bool TGestionFormatImportExportDesUtilisateurs::ChoisirEtChargerFormat(int32_t AOption, const TRect&, String& ANom,
                                                                      TProprietes* AProprietes) {
  if (!FChoixFichier) return false;
  String chemin = ANom;
  if (!FChoixFichier->ChoisirFichierAOuvrir(chemin, AOption, Res(RS_OuvrirFormat), String(), FDossierFormats,
                                            KExtensionFormatImport, FiltreFormats()))
    return false;
  FDossierFormats = DossierDe(chemin);
  ANom = chemin;
  // The file chosen, whatever the case of its extension: names differing
  // only in case are different files here.
  return LireFichierFormat(chemin, AProprietes, true);
}

bool TGestionFormatImportExportDesUtilisateurs::ChoisirNomFormat(int32_t AOption, const TRect&, String& ANom) {
  if (!FChoixFichier) return false;
  String chemin = ANom;
  if (!FChoixFichier->ChoisirFichierAEnregistrer(chemin, AOption, Res(RS_EnregistrerFormatSous), String(),
                                                 FDossierFormats, KExtensionFormatImport, FiltreFormats()))
    return false;
  bool utilisable = false;
  String cause;
  try {
    utilisable = FChoixFichier->FichierUtilisable(chemin, true);
  } catch (const Exception& e) {
    cause = e.Message();
  }
  if (!utilisable) {
    if (FAfficherErreur)
      FAfficherErreur(cause.empty() ? Res(RS_FichierDoitEtreAccessibleEnEcriture)
                                    : Res(RS_FichierDoitEtreAccessibleEnEcriture) + u" : " + cause,
                      Res(RS_SauvegardeImpossible));
    return false;
  }
  FDossierFormats = DossierDe(chemin);
  ANom = chemin;
  return true;
}

// --- Settings to and from the views ------------------------------------------

TImportExportSauvegardeFormat::TImportExportSauvegardeFormat() : FProprietes(std::make_unique<TProprietes>()) {}

TImportExportSauvegardeFormat::~TImportExportSauvegardeFormat() = default;

void TImportExportSauvegardeFormat::InitialiserLesParametresDImport(TProprietes* AContenu, TViewImportBase* AViewBase,
                                                                    TViewImportSimulation* AViewSource,
                                                                    TCorrespondanceImport* ACorresp) {
  if (AContenu && AViewSource) AViewSource->LireOptions(CreerSousArbreProprietes(AContenu, KNoeudGeneralFormatImport));
  InitialiserLaCorrespondance(AContenu, AViewBase, AViewSource, ACorresp);
}

void TImportExportSauvegardeFormat::InitialiserLaCorrespondance(TProprietes* AContenu, TViewImportBase* AViewBase,
                                                                TViewImportSimulation* AViewSource,
                                                                TCorrespondanceImport* ACorresp) {
  if (!AContenu || !AViewBase) return;
  AViewBase->LireOptions(AContenu, ACorresp);
  if (AViewSource) AViewSource->LireOptionsTable(AContenu, AViewBase->GetNomRefTableCourante());
}

void TImportExportSauvegardeFormat::CollecterLesParametresDImport(TViewImportBase* AViewBase,
                                                                  TViewImportSimulation* AViewSource,
                                                                  TCorrespondanceImport* ACorresp,
                                                                  TProprietes* AContenu) {
  if (!AContenu) return;
  TProprietes* general = CreerSousArbreProprietes(AContenu, KNoeudGeneralFormatImport);
  general->Vider();
  if (AViewSource) AViewSource->EcrireOptions(general);
  if (AViewBase) AViewBase->EcrireOptions(AContenu, ACorresp);
  if (AViewBase && AViewSource) AViewSource->EcrireOptionsTable(AContenu, AViewBase->GetNomRefTableCourante());
}

// --- Directory connection ----------------------------------------------------

namespace {

// A plain string entry, or "" when absent or of another type.
String ChaineSimple(TProprietes* AGeneral, StringView ANom) {
  TypeValeurProp v;
  if (!AGeneral->TrouverValeur(ANom, v) || v.TypeProp != TypeTypeProp::tvString) return String();
  return U(v.VString);
}

template <class T> T DepuisHexa(const String& AHexa) {
  if (AHexa.empty()) return T{};
  try {
    return T::CreateHexa(AHexa);
  } catch (const Exception&) {
    return T{};
  }
}

}  // namespace

void TParametresConnexionFormatImport::Lire(TViewImportSimulation& AVue, TProprietes* AGeneral) {
  FVersionProprietes = AGeneral->Get(u"VERSION", int32_t(1));
  const bool chiffre = FVersionProprietes >= 3;
  auto lire = [&](StringView ANom) {
    return chiffre ? AVue.LireChaineChiffree(AGeneral, String(ANom)) : ChaineSimple(AGeneral, ANom);
  };
  FURLServeur = lire(u"URL");
  FRacine = lire(u"RACINE");
  FLogin = {};
  if (FVersionProprietes <= 1) {
    const String clair = ChaineSimple(AGeneral, u"LOGIN");
    if (!clair.empty()) FLogin = TypeLoginOffusque::Create(clair);
  } else {
    FLogin = DepuisHexa<TypeLoginOffusque>(lire(u"LOGIN"));
  }
  FLogin.ModeComparaison = TCompareOptions{};
  FAnonyme = AGeneral->Get(u"ANONYME", true);
  FMemoPwd = AGeneral->Get(u"MEMORISERMDP", false);
  FPwd = {};
  if (FMemoPwd && FVersionProprietes >= 2) FPwd = DepuisHexa<TypeMotDePasseOffusque>(lire(u"PWD"));
}

void TParametresConnexionFormatImport::Ecrire(TViewImportSimulation& AVue, TProprietes* AGeneral) const {
  AGeneral->Affecter(u"VERSION", TypeValeurProp(KVersion));
  AVue.EcrireChaineChiffree(AGeneral, u"URL", FURLServeur);
  AVue.EcrireChaineChiffree(AGeneral, u"RACINE", FRacine);
  AVue.EcrireChaineChiffree(AGeneral, u"LOGIN", FLogin.ValeurOffusquee.empty() ? String() : FLogin.GetHexa());
  AGeneral->Affecter(u"MEMORISERMDP", TypeValeurProp(FMemoPwd));
  // Removed first: a password once remembered goes when it no longer is.
  if (AGeneral->ProprieteExiste(u"PWD")) AGeneral->Supprimer(u"PWD", false);
  if (FMemoPwd && !FPwd.ValeurOffusquee.empty()) AVue.EcrireChaineChiffree(AGeneral, u"PWD", FPwd.GetHexa());
  AGeneral->Affecter(u"ANONYME", TypeValeurProp(FAnonyme));
}

// --- Directory queries -------------------------------------------------------

namespace {

String CheObjet(const String& ANomTable, size_t ARang) {
  return EchapperSegmentChemin(u"OBJET_" + ANomTable + u"_" + IntToStr(int64_t(ARang)));
}

String CheFiltre(const String& ANomTable) { return EchapperSegmentChemin(u"FILTRE_" + ANomTable); }

}  // namespace

void TRequetesFormatImport::Lire(TViewImportSimulation& AVue, TProprietes* AContenu, const String& ANomTable,
                                 int32_t AVersion) {
  TProprietes* requetes = CreerSousArbreProprietes(AContenu, KNoeud);
  auto lire = [&](const String& ANom, bool AChiffre) {
    return AChiffre ? AVue.LireChaineChiffree(requetes, ANom) : ChaineSimple(requetes, ANom);
  };
  FObjet.clear();
  for (size_t n = 0; requetes->ProprieteExiste(CheObjet(ANomTable, n)); ++n)
    FObjet.push_back(lire(CheObjet(ANomTable, n), AVersion >= 3));
  FFiltre = lire(CheFiltre(ANomTable), AVersion >= 4);
}

void TRequetesFormatImport::Ecrire(TViewImportSimulation& AVue, TProprietes* AContenu, const String& ANomTable) const {
  TProprietes* requetes = CreerSousArbreProprietes(AContenu, KNoeud);
  for (size_t n = 0; n < FObjet.size(); ++n) AVue.EcrireChaineChiffree(requetes, CheObjet(ANomTable, n), FObjet[n]);
  // Classes left from a longer list go.
  for (size_t n = FObjet.size(); requetes->ProprieteExiste(CheObjet(ANomTable, n)); ++n)
    requetes->Supprimer(CheObjet(ANomTable, n), false);
  AVue.EcrireChaineChiffree(requetes, CheFiltre(ANomTable), FFiltre);
}

} // namespace Quorlin
