/*
 * Turns the update service's journal events into XML attributes and back, and builds their French
 * journal lines. One list per class, DecrireAttributs, drives both directions: EcrireDansXml and
 * LireDepuisXml wrap the element in a TAttributs that carries the direction, and the list copies
 * fields to or from attributes. Reading a journal goes from DocumentJournalSvcMaj to
 * ElementsEvenementsSvcMaj to LireEvenementSvcMaj, which looks the class name up in the metainfo
 * registry before it lets the deserialiser run. The event classes must therefore be registered
 * first, which a constant initialised at load takes care of.
 */
#include "operations/update/EvenementsSvcMaj.h"

#include "common/foundation/FSSerialisationXml.h"
#include "operations/update/TypesSvcMaj.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

// The true passed to TAttributs selects writing, and the virtual DecrireAttributs then reaches the
// list of the event's own class. No list names "metainfo", so this method does not put the class
// name on the element; without that attribute LireEvenementSvcMaj returns nil for it.
void TEvenementSvcMaj::EcrireDansXml(TNoeudXml AElement) {
  TAttributs a(std::move(AElement), true);
  DecrireAttributs(a);
}

// Fields are assigned one by one in list order. If an Entier raises on the way, the event stays
// half read: the fields listed before it hold the new values and those after it keep their old
// ones.
void TEvenementSvcMaj::LireDepuisXml(TNoeudXml AElement) {
  TAttributs a(std::move(AElement), false);
  DecrireAttributs(a);
}

// AValeur is a non-const reference because reading assigns it; writing leaves it unchanged. Name
// and field are given once for both directions, so what is written under a name is read back from
// the same name.
void TEvenementSvcMaj::TAttributs::Chaine(const char16_t* ANom, String& AValeur) {
  if (FEcriture) FElement.AffecterAttribut(ANom, AValeur);
  else AValeur = FElement.Attribut(ANom);
}

// The number is stored in decimal, 1500 as "1500". StrToInt runs before the assignment, so when it
// raises, AValeur keeps its earlier value.
void TEvenementSvcMaj::TAttributs::Entier(const char16_t* ANom, int32_t& AValeur) {
  if (FEcriture) FElement.AffecterAttribut(ANom, IntToStr(AValeur));
  else AValeur = StrToInt(FElement.Attribut(ANom));
}

// Writes exactly as Entier does and differs only in reading: "259" gives 259, while "n/a" gives 0
// instead of an exception. After reading, a bad text cannot be told from a stored 0.
void TEvenementSvcMaj::TAttributs::EntierOuZero(const char16_t* ANom, int32_t& AValeur) {
  if (FEcriture) FElement.AffecterAttribut(ANom, IntToStr(AValeur));
  else AValeur = StrToIntDef(FElement.Attribut(ANom), 0);
}

// The words True and False are what entries hold, so BooleenDepuisTexte has to go on recognising
// both for a written flag to come back unchanged.
void TEvenementSvcMaj::TAttributs::Booleen(const char16_t* ANom, bool& AValeur) {
  if (FEcriture) FElement.AffecterAttribut(ANom, AValeur ? u"True" : u"False");
  else AValeur = BooleenDepuisTexte(FElement.Attribut(ANom));
}

// --- attributes and texts, class by class -----------------------------------

void TEvenementNouvelleVersion::DecrireAttributs(TAttributs& A) {
  // These names belong to the stored format. Renaming one cuts the link with entries already
  // written under the old name, so fields may be renamed freely but attribute names may not.
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"version", FVersion);
}
String TEvenementNouvelleVersion::GetTexteJournal() {
  // The arguments are numbered from 0 and this text uses %1 before %0, so the version comes first
  // here although the product is shown first. With FVersion "12.1" and FProduit "Alpha" the line
  // starts "Alpha – La nouvelle version 12.1".
  return Format(Res(EvenementsSvcMaj_RS_NouvelleVersion_SS), {FVersion, FProduit});
}

void TEvenementServeurOccupe::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementServeurOccupe::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_ServeurOccupe_S), {FProduit}); }

void TEvenementPlaceDisponibleInsuffisante::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  // A text here that is not a number raises after FProduit has been read and before FLecteur is,
  // so the entry fails as a whole and is not shown with a wrong amount.
  A.Entier(u"placelibre", FPlaceLibre);
  A.Chaine(u"lecteur", FLecteur);
}
String TEvenementPlaceDisponibleInsuffisante::GetTexteJournal() {
  // The arguments follow the sentence and not the attribute list: product, drive, then free space.
  // "Alpha", "C:" and 120 end in "sur le lecteur C: est insuffisante (120 Mo restant)".
  return Format(Res(EvenementsSvcMaj_RS_PlaceDisponibleInsuffisante_SSD), {FProduit, FLecteur, FPlaceLibre});
}

void TEvenementFichierNonSigne::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementFichierNonSigne::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_FichierNonSigne_S), {FProduit});
}

void TEvenementFinInstallation::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"chemin", FChemin);
}
String TEvenementFinInstallation::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_FinInstallation_SS), {FProduit, FChemin});
}

void TEvenementDemInst::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"chemin", FChemin);
}
String TEvenementDemInst::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_DemInst_SS), {FProduit, FChemin}); }

// The attributes are the same as those of TEvenementDemInst. In the XML the class name in
// "metainfo" is what tells a cancelled request from an accepted one.
void TEvenementDemInstReEntrante::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"chemin", FChemin);
}
String TEvenementDemInstReEntrante::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_DemInstReEntrante_SS), {FProduit, FChemin});
}

void TEvenementRelServNT::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"servNT", FServNT);
  A.Chaine(u"message", FMessage);
  // The status is stored by value name and not by number, so reordering the enumeration leaves old
  // entries readable, while renaming a value does not. An unknown name becomes -1, for which
  // GetTexteJournal has no sentence.
  A.Enumeration<TypeStatutRelancementServiceWindows>(u"statut", FStatut);
  // Written for every status, even when it is 0, because reading goes through Entier and needs a
  // number to be there.
  A.Entier(u"raisonarret", FRaisonArret);
}
String TEvenementRelServNT::GetTexteJournal() {
  using S = TypeStatutRelancementServiceWindows;
  // The switch compares integers because FStatut may hold -1, which is no value of the
  // enumeration; hence the casts on the case labels.
  switch (FStatut) {
    case static_cast<int32_t>(S::SRSW_Succes):
      // The outcome is a resource of its own, inserted as the second argument. The same sentence
      // serves the slow start below with another ending.
      return Format(Res(EvenementsSvcMaj_RS_RelServNT_SS), {FServNT, Res(EvenementsSvcMaj_RS_OperationReussie)});
    case static_cast<int32_t>(S::SRSW_Echec):
      // A reason other than 0 is worth showing: service "Spooler" with 5 gives "Relancement du
      // service Windows Spooler impossible (raison 5)". With 0 the next line falls back to "raison
      // inconnue".
      if (FRaisonArret != 0) return Format(Res(EvenementsSvcMaj_RS_RelServNTImpossible_SD), {FServNT, FRaisonArret});
      return Format(Res(EvenementsSvcMaj_RS_EchecRelServNT_SS), {FServNT, Res(EvenementsSvcMaj_RS_RaisonInconnue)});
    case static_cast<int32_t>(S::SRSW_Exception):
      // This is the one status whose line shows FMessage. It is passed as an argument and not as
      // the format, so a percent sign in the message is not taken for a placeholder.
      return Format(Res(EvenementsSvcMaj_RS_EchecRelServNT_SS), {FServNT, FMessage});
    case static_cast<int32_t>(S::SRSW_DemarrageLongEnCours):
      return Format(Res(EvenementsSvcMaj_RS_RelServNT_SS), {FServNT, Res(EvenementsSvcMaj_RS_OperationTardive)});
    default:
      // The journal line is empty for a status without a sentence, -1 included. Callers have to
      // expect an empty text from an event that was read without error.
      return {};
  }
}

void TEvenementStopNT::DecrireAttributs(TAttributs& A) { A.Chaine(u"servNT", FServNT); }
String TEvenementStopNT::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_StopNT_S), {FServNT}); }

void TEvenementEchecServiceNT::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"servNT", FServNT);
  A.Chaine(u"message", FMessage);
  A.Enumeration<TypeStatutEchecArretServiceWindows>(u"statut", FStatut);
}
String TEvenementEchecServiceNT::GetTexteJournal() {
  using S = TypeStatutEchecArretServiceWindows;
  // Each case only picks the text that ends the sentence; the sentence itself is the same for all
  // of them and is built once after the switch.
  String detail;
  switch (FStatut) {
    case static_cast<int32_t>(S::SEASW_Echec): detail = Res(EvenementsSvcMaj_RS_RaisonInconnue); break;
    case static_cast<int32_t>(S::SEASW_Exception): detail = FMessage; break;
    // A slow stop is reported inside the failure sentence, whereas TEvenementRelServNT puts a slow
    // start in the same sentence as a success.
    case static_cast<int32_t>(S::SEASW_ArretLongEnCours): detail = Res(EvenementsSvcMaj_RS_OperationTardive); break;
    // Leaves before the common Format, so that an unknown status gives an empty line and not a
    // failure sentence with nothing after its colon.
    default: return {};
  }
  return Format(Res(EvenementsSvcMaj_RS_EchecArretServNT_SS), {FServNT, detail});
}

void TEvenementRelanProc::DecrireAttributs(TAttributs& A) { A.Chaine(u"processus", FProcessus); }
String TEvenementRelanProc::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_RelanProc_S), {FProcessus}); }

void TEvenementEffacTele::DecrireAttributs(TAttributs& A) { A.Chaine(u"chemin", FChemin); }
String TEvenementEffacTele::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_EffacTele_S), {FChemin}); }

void TEvenementPathProcessus::DecrireAttributs(TAttributs& A) { A.Chaine(u"processus", FProcessus); }
String TEvenementPathProcessus::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_PathProcessus_S), {FProcessus});
}

void TEvenementInstChang::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementInstChang::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_InstChang_S), {FProduit}); }

void TEvenementKillProc::DecrireAttributs(TAttributs& A) { A.Chaine(u"processus", FProcessus); }
String TEvenementKillProc::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_KillProc_S), {FProcessus}); }

void TEvenementEchecKillProc::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"processus", FProcessus);
  // Read leniently, unlike the other integers of these events: an entry with a missing or damaged
  // exit code text still loads, and its line then ends in "a échoué : 0."
  A.EntierOuZero(u"exitCode", FExitCode);
}
String TEvenementEchecKillProc::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_EchecKillProc_SD), {FProcessus, FExitCode});
}

void TEvenementDebutInst::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produitTelecharge", FProduitTelecharge);
  A.Chaine(u"cheminInstalle", FCheminInstalle);
  // Kept in the XML but not used by GetTexteJournal, so the installer's parameters can be found in
  // the stored entry and not in the displayed line.
  A.Chaine(u"param", FParam);
}
String TEvenementDebutInst::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_DebutInst_SS), {FProduitTelecharge, FCheminInstalle});
}

void TEvenementArretApp::DecrireAttributs(TAttributs& A) { A.Chaine(u"nomApplication", FNomApplication); }
String TEvenementArretApp::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_ArretApp_S), {FNomApplication}); }

// Strict reading: a text here that is not a number makes LireDepuisXml raise, where exitCode of
// TEvenementEchecKillProc would become 0.
void TEvenementErrImp::DecrireAttributs(TAttributs& A) { A.Entier(u"erreurProc", FErreurProc); }
String TEvenementErrImp::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_ErrImp_D), {FErreurProc}); }

void TEvenementErrPre::DecrireAttributs(TAttributs& A) { A.Chaine(u"stringErreur", FStringErreur); }
String TEvenementErrPre::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_ErrPre_S), {FStringErreur}); }

void TEvenementErrInstCreatProc::DecrireAttributs(TAttributs& A) { A.Entier(u"cardinalErreur", FCardinalErreur); }
String TEvenementErrInstCreatProc::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_ErrInstCreatProc_D), {FCardinalErreur});
}

void TEvenementErreurTeleIna::DecrireAttributs(TAttributs& A) {
  // XML names are case-sensitive, and these two begin with a capital, unlike "stringErreur" in
  // TEvenementErrPre. Making them uniform would stop old entries from being matched.
  A.Chaine(u"StringErreur", FStringErreur);
  A.Chaine(u"CheminExe", FCheminExe);
}
String TEvenementErreurTeleIna::GetTexteJournal() {
  // The file comes before the error text in the sentence, so the arguments are in the reverse
  // order of the attribute list.
  return Format(Res(EvenementsSvcMaj_RS_ErreurTeleIna_SS), {FCheminExe, FStringErreur});
}

void TEvenementTimeOut::DecrireAttributs(TAttributs& A) { A.Entier(u"timeOut", FTimeOut); }
// The text has no placeholder, so it is returned without Format. The delay held in FTimeOut goes
// into the XML and is not displayed.
String TEvenementTimeOut::GetTexteJournal() { return Res(EvenementsSvcMaj_RS_TimeOut); }

void TEvenementEnreProd::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementEnreProd::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_EnreProd_S), {FProduit}); }

// TEvenementEnreProd, this class and TEvenementEnreMajProd all store just the product; what
// differs is the class name and the sentence: first, new or updated registration.
void TEvenementEnreNouvInstProd::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementEnreNouvInstProd::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_EnreNouvInstProd_S), {FProduit});
}

void TEvenementEnreMajProd::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementEnreMajProd::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_EnreMajProd_S), {FProduit}); }

void TEvenementErrConnex::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementErrConnex::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_ErrConnex_S), {FProduit}); }

void TEvenementErrNamedPipe::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"processInfo", FProcessInfo);
}
String TEvenementErrNamedPipe::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_ErrNamedPipe_SS), {FProduit, FProcessInfo});
}

void TEvenementErrNamedPipeMess::DecrireAttributs(TAttributs& A) { A.Chaine(u"message", FMessage); }
String TEvenementErrNamedPipeMess::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_ErrNamedPipeMess_S), {FMessage});
}

void TEvenementChangOpt::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  // Both flags and the time are written whatever their values, so an event that switches updates
  // off still carries the schedule that its line leaves out.
  A.Booleen(u"majAuto", FMajAuto);
  A.Booleen(u"heureFixe", FHeureFixe);
  A.Entier(u"horaire", FHoraire);
}
String TEvenementChangOpt::GetTexteJournal() {
  // Tested first because it overrides the rest: with updates off, FHeureFixe and FHoraire play no
  // part in the line.
  if (!FMajAuto) return Format(Res(EvenementsSvcMaj_RS_DesactivationMaj_S), {FProduit});
  if (FHeureFixe) {
    // FHoraire is split into hours and minutes: 485 gives 485 / 60 = 8 and 485 % 60 = 5, displayed
    // as "8:05". The hour is not padded.
    const int32_t minutes = FHoraire % 60;
    // The padding is done by hand and the minutes are passed as text, since a plain %d would show
    // 485 as "8:5".
    const String texteMinutes = (minutes < 10 ? u"0" : u"") + IntToStr(minutes);
    return Format(Res(EvenementsSvcMaj_RS_ActivationMajSilencieuse_SDS), {FProduit, FHoraire / 60, texteMinutes});
  }
  return Format(Res(EvenementsSvcMaj_RS_ActivationMaj_S), {FProduit});
}

// Attributes are read by name, so the order of this list decides only the order in which they are
// written. The sentence needs the product first, hence the opposite order in Format.
void TEvenementMeillVers::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"version", FVersion);
  A.Chaine(u"produit", FProduit);
}
String TEvenementMeillVers::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_MeillVers_SS), {FProduit, FVersion});
}

void TEvenementTraceInfo::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"version", FVersion);
}
String TEvenementTraceInfo::GetTexteJournal() {
  // FVersion fills the place after "La réponse est", so the line presents it as the server's
  // answer to the product's query.
  return Format(Res(EvenementsSvcMaj_RS_TraceInfo_SS), {FProduit, FVersion});
}

void TEvenementDossierInaccessible::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"dossier", FDossier);
}
String TEvenementDossierInaccessible::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_DossierInaccessible_SS), {FProduit, FDossier});
}

void TEvenementRefusArret::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"message", FMessage);
  A.Chaine(u"chemin", FChemin);
}
String TEvenementRefusArret::GetTexteJournal() {
  // The middle argument is the product's reason for refusing and the last is the path, the same
  // order as the attributes; swapping them would still compile, as all three are texts.
  return Format(Res(EvenementsSvcMaj_RS_RefusArret_SSS), {FProduit, FMessage, FChemin});
}

void TEvenementVersionExacte::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"version", FVersion);
  A.Chaine(u"produit", FProduit);
}
String TEvenementVersionExacte::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_VersionExacte_SS), {FProduit, FVersion});
}

void TEvenementFinTele::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementFinTele::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_FinTele_S), {FProduit}); }

void TEvenementDebTel::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"url", FUrl);
}
String TEvenementDebTel::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_DebTel_SS), {FProduit, FUrl}); }

void TEvenementClean::DecrireAttributs(TAttributs& A) { A.Chaine(u"produit", FProduit); }
String TEvenementClean::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_Clean_S), {FProduit}); }

// With an empty list, EcrireDansXml adds no attribute and LireDepuisXml looks at none. The same
// holds for the five classes that follow: their class name says everything, and their text needs
// no Format.
void TEvenementPertInter::DecrireAttributs(TAttributs&) {}
String TEvenementPertInter::GetTexteJournal() { return Res(EvenementsSvcMaj_RS_PertInter); }
void TEvenementFermeture::DecrireAttributs(TAttributs&) {}
String TEvenementFermeture::GetTexteJournal() { return Res(EvenementsSvcMaj_RS_Fermeture); }
void TEvenementDemarrage::DecrireAttributs(TAttributs&) {}
String TEvenementDemarrage::GetTexteJournal() { return Res(EvenementsSvcMaj_RS_Demarrage); }
void TEvenementChangProx::DecrireAttributs(TAttributs&) {}
String TEvenementChangProx::GetTexteJournal() { return Res(EvenementsSvcMaj_RS_ChangProx); }
void TEvenementInterOK::DecrireAttributs(TAttributs&) {}
String TEvenementInterOK::GetTexteJournal() { return Res(EvenementsSvcMaj_RS_InterOK); }
void TEvenementDegradationProtocole::DecrireAttributs(TAttributs&) {}
String TEvenementDegradationProtocole::GetTexteJournal() { return Res(EvenementsSvcMaj_RS_DegradationProtocole); }

void TEvenementErrTele::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"message", FMessage);
}
String TEvenementErrTele::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_ErrTele_SS), {FProduit, FMessage}); }

void TEvenementTypeMimeInvalid::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produit", FProduit);
  A.Chaine(u"typeMime", FTypeMime);
  A.Chaine(u"message", FMessage);
}
String TEvenementTypeMimeInvalid::GetTexteJournal() {
  // FMessage is shown after "Contenu de la réponse", so it is expected to hold what the server
  // sent and not an error description.
  return Format(Res(EvenementsSvcMaj_RS_TypeMimeInvalid_SSS), {FProduit, FTypeMime, FMessage});
}

// The status is handled as text from end to end, so reading it involves no number conversion that
// could raise.
void TEvenementErrHttp::DecrireAttributs(TAttributs& A) { A.Chaine(u"status", FStatus); }
String TEvenementErrHttp::GetTexteJournal() { return Format(Res(EvenementsSvcMaj_RS_ErrHttp_S), {FStatus}); }

void TEvenementErrConnecWinHttp::DecrireAttributs(TAttributs& A) { A.Entier(u"codeErreur", FCodeErreur); }
String TEvenementErrConnecWinHttp::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_ErreurConnectivite_D), {FCodeErreur});
}

// Same sentence as TEvenementErrConnecWinHttp, but with a text in quotes in place of a number. The
// attribute name differs too, so entries of the two classes are not interchangeable.
void TEvenementErrConnecWinHttpV2::DecrireAttributs(TAttributs& A) { A.Chaine(u"messageerreurhttp", FMessageErreurHttp); }
String TEvenementErrConnecWinHttpV2::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_ErreurConnectiviteV2), {FMessageErreurHttp});
}

void TEvenementErrSoapServeur::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"message", FMessage);
  A.Chaine(u"produit", FProduit);
}
String TEvenementErrSoapServeur::GetTexteJournal() {
  return Format(Res(EvenementsSvcMaj_RS_ErrSoapServeur_SS), {FProduit, FMessage});
}

void TEvenementTelechargementLangue::DecrireAttributs(TAttributs& A) {
  A.Entier(u"natureevenement", FNatureEvenement);
  A.Chaine(u"codehttp", FCodeHttp);
  A.Chaine(u"chaineerreur", FChaineErreur);
  A.Chaine(u"url", FUrl);
  A.Chaine(u"fichier", FFichier);
}
String TEvenementTelechargementLangue::GetTexteJournal() {
  switch (FNatureEvenement) {
    // Success uses the address and the target file; the code and the error text are ignored even
    // if they are set.
    case 0: return Format(Res(EvenementsSvcMaj_RS_LangueReussite_SS), {FUrl, FFichier});
    case 1:
      // The code is optional. Without this test a failure that has no HTTP code would end in an
      // empty "(code )".
      if (!FCodeHttp.empty())
        return Format(Res(EvenementsSvcMaj_RS_LangueEchecCode_SSS), {FUrl, FChaineErreur, FCodeHttp});
      return Format(Res(EvenementsSvcMaj_RS_LangueEchec_SS), {FUrl, FChaineErreur});
    // The sentence names no address, so FUrl and FFichier are stored with the entry but do not
    // appear for this kind.
    case 2: return Format(Res(EvenementsSvcMaj_RS_LangueErreur_S), {FChaineErreur});
    default: return {};
  }
}

void TEvenementUtilisationCacheTelechargement::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"exeinstallation", FExeInstallation);
  A.Chaine(u"erreur", FErreur);
  A.Entier(u"etape", FEtape);
}
String TEvenementUtilisationCacheTelechargement::GetTexteJournal() {
  // A non-empty FErreur is what marks a failure; there is no separate flag. Step 2, "setup.exe"
  // and "accès refusé" give "Echec étape 2 utilisation du cache téléchargement de setup.exe (accès
  // refusé)". On success the step is not shown.
  if (!FErreur.empty()) return Format(Res(EvenementsSvcMaj_RS_CacheEchec_DSS), {FEtape, FExeInstallation, FErreur});
  return Format(Res(EvenementsSvcMaj_RS_CacheReussite_S), {FExeInstallation});
}

void TEvenementInstallationMajeure::DecrireAttributs(TAttributs& A) {
  A.Chaine(u"produitmajeur", FProduitMajeur);
  A.Chaine(u"erreur", FErreur);
  A.Chaine(u"chemininstall", FCheminInstall);
}
String TEvenementInstallationMajeure::GetTexteJournal() {
  // The state is deduced from which fields are filled, and the order of the tests matters: an
  // error wins even if a path is set, a path without an error means success, and neither means
  // that the installation was merely requested.
  if (!FErreur.empty()) return Format(Res(EvenementsSvcMaj_RS_MajeureEchec_SS), {FProduitMajeur, FErreur});
  if (!FCheminInstall.empty()) return Format(Res(EvenementsSvcMaj_RS_MajeureSucces_SS), {FProduitMajeur, FCheminInstall});
  return Format(Res(EvenementsSvcMaj_RS_MajeureDemande_S), {FProduitMajeur});
}

void TEvenementRangeAbsent::DecrireAttributs(TAttributs&) {}
String TEvenementRangeAbsent::GetTexteJournal() { return Res(EvenementsSvcMaj_RS_RangeAbsent); }

// --- registry and reading ---------------------------------------------------

const std::vector<const TClasseObjetSerialisable*>& ClassesEvenementsSvcMaj() {
  // A function-local static is built at the first call, so the list is ready even when that call
  // comes from a static initialiser. A new event class has to be added here, or
  // DeclarerEvenementsSvcMaj will not register it. The base class is left out on purpose of
  // reading: it is not an event.
  static const std::vector<const TClasseObjetSerialisable*> classes{
      &TEvenementNouvelleVersion::ClasseSerialisable(),
      &TEvenementServeurOccupe::ClasseSerialisable(),
      &TEvenementPlaceDisponibleInsuffisante::ClasseSerialisable(),
      &TEvenementFichierNonSigne::ClasseSerialisable(),
      &TEvenementFinInstallation::ClasseSerialisable(),
      &TEvenementDemInst::ClasseSerialisable(),
      &TEvenementDemInstReEntrante::ClasseSerialisable(),
      &TEvenementRelServNT::ClasseSerialisable(),
      &TEvenementStopNT::ClasseSerialisable(),
      &TEvenementEchecServiceNT::ClasseSerialisable(),
      &TEvenementRelanProc::ClasseSerialisable(),
      &TEvenementEffacTele::ClasseSerialisable(),
      &TEvenementPathProcessus::ClasseSerialisable(),
      &TEvenementInstChang::ClasseSerialisable(),
      &TEvenementKillProc::ClasseSerialisable(),
      &TEvenementEchecKillProc::ClasseSerialisable(),
      &TEvenementDebutInst::ClasseSerialisable(),
      &TEvenementArretApp::ClasseSerialisable(),
      &TEvenementErrImp::ClasseSerialisable(),
      &TEvenementErrPre::ClasseSerialisable(),
      &TEvenementErrInstCreatProc::ClasseSerialisable(),
      &TEvenementErreurTeleIna::ClasseSerialisable(),
      &TEvenementTimeOut::ClasseSerialisable(),
      &TEvenementEnreProd::ClasseSerialisable(),
      &TEvenementEnreNouvInstProd::ClasseSerialisable(),
      &TEvenementEnreMajProd::ClasseSerialisable(),
      &TEvenementErrConnex::ClasseSerialisable(),
      &TEvenementErrNamedPipe::ClasseSerialisable(),
      &TEvenementErrNamedPipeMess::ClasseSerialisable(),
      &TEvenementChangOpt::ClasseSerialisable(),
      &TEvenementMeillVers::ClasseSerialisable(),
      &TEvenementTraceInfo::ClasseSerialisable(),
      &TEvenementDossierInaccessible::ClasseSerialisable(),
      &TEvenementRefusArret::ClasseSerialisable(),
      &TEvenementVersionExacte::ClasseSerialisable(),
      &TEvenementFinTele::ClasseSerialisable(),
      &TEvenementDebTel::ClasseSerialisable(),
      &TEvenementClean::ClasseSerialisable(),
      &TEvenementPertInter::ClasseSerialisable(),
      &TEvenementFermeture::ClasseSerialisable(),
      &TEvenementDemarrage::ClasseSerialisable(),
      &TEvenementChangProx::ClasseSerialisable(),
      &TEvenementInterOK::ClasseSerialisable(),
      &TEvenementDegradationProtocole::ClasseSerialisable(),
      &TEvenementErrTele::ClasseSerialisable(),
      &TEvenementTypeMimeInvalid::ClasseSerialisable(),
      &TEvenementErrHttp::ClasseSerialisable(),
      &TEvenementErrConnecWinHttp::ClasseSerialisable(),
      &TEvenementErrConnecWinHttpV2::ClasseSerialisable(),
      &TEvenementErrSoapServeur::ClasseSerialisable(),
      &TEvenementTelechargementLangue::ClasseSerialisable(),
      &TEvenementUtilisationCacheTelechargement::ClasseSerialisable(),
      &TEvenementInstallationMajeure::ClasseSerialisable(),
      &TEvenementRangeAbsent::ClasseSerialisable(),
  };
  return classes;
}

void DeclarerEvenementsSvcMaj() {
  // The call is made for the registration it brings about; its result is dropped.
  for (const TClasseObjetSerialisable* c : ClassesEvenementsSvcMaj()) TObjetSerialisable::MetaInfoClasseDe(*c);
}

namespace {
// The comma expression runs the registration while this unit's globals are initialised, then
// yields true. The order between units is not fixed, so code that reads events from another unit's
// initialiser has to call DeclarerEvenementsSvcMaj itself.
const bool GEvenementsSvcMajDeclares = (DeclarerEvenementsSvcMaj(), true);
} // namespace

TDocumentXml DocumentJournalSvcMaj(StringView ATexte) {
  // The limit is in bytes of UTF-8 and not in characters, so the text is converted before it is
  // measured: an "é" counts for two.
  const std::string utf8 = U8(ATexte);
  // The size is checked before parsing, so an oversized journal never reaches the XML reader. A
  // text of exactly 16777216 bytes still passes.
  if (utf8.size() > TailleMaxJournalSvcMaj) throw EDomXmlLecture(u"Journal du service de mise à jour trop long");
  return TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

TRef<IEvenementJournal> LireEvenementSvcMaj(const TNoeudXml& AElement) {
  const String nom = AElement.Attribut(u"metainfo");
  // An element without a class name is not an error but simply not an event, so callers must be
  // ready for nil.
  if (nom.empty()) return nullptr;
  bool connu = false;
  {
    // The lock covers the lookup and the use of what it returns. metaInfo is declared after it, so
    // the reference is released while the lock is still held; the lock itself ends with the block,
    // before deserialisation starts.
    TVerrouMetaInfo verrou;
    TRef<IMetaInfoClasse> metaInfo = Supports<IMetaInfoClasse>(TSingletonMetaInfo::GetMetaInfoParNom(nom));
    // Four conditions in this order: the name is registered, it has a class, that class is not the
    // bare base, and it descends from the base. The first two protect the calls that follow. The
    // base needs its own test because a class counts as inheriting from itself.
    connu = metaInfo && metaInfo->GetClasse() && metaInfo->GetClasse() != &TEvenementSvcMaj::Classe() &&
            metaInfo->GetClasse()->InheritsFrom(TEvenementSvcMaj::Classe());
  }
  // Refusing here means that a journal naming some other serialisable class of the program does
  // not get an object of that class created.
  if (!connu) throw Exception(Res(RS_MetaInfoInconnue) + nom);
  // The deserialiser gets the whole element and returns a general object; Supports then asks it
  // for the journal interface that callers work with.
  return Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(AElement));
}

std::vector<TNoeudXml> ElementsEvenementsSvcMaj(const TDocumentXml& ADocument) {
  std::vector<TNoeudXml> r;
  // The XPath condition tests for the presence of the attribute and not its content. An element
  // with an empty "metainfo" is therefore in the result, and LireEvenementSvcMaj gives nil for it.
  for (const TNoeudXml& n : ADocument.SelectionnerNoeuds(u"//*[@metainfo]")) r.push_back(n);
  return r;
}

} // namespace Quorlin
