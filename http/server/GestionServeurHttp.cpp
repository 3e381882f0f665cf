/*
 * Runs one HTTP site: it builds the router, compressors, journals and server, keeps the site's
 * settings in an XML section, and starts or stops the listening. AfterConstruction declares the
 * handlers, reads the settings and creates the server, which stays idle until Demarrer gives it a
 * certificate, a URL and a base path and activates it. The setters for remote journal access save
 * the section and then push the resulting address blocks to the journal handlers. Failures caught
 * while starting or stopping go to the application journal, and those of a start are also
 * signalled.
 */
#include "http/server/GestionServeurHttp.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/XMLUtils.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "http/journals/TraitementRequeteConsultationJournalHttp.h"
#include "operations/journals/JournalCommun.h"
#include "security/Certificat.h"
#include "security/CertificatAutoSigne.h"

namespace Quorlin {

namespace DetailGestionServeurHttp {

constexpr int32_t VersionSection = 1;
constexpr const char16_t* NoeudOptions = u"OPTIONS";
constexpr const char16_t* NoeudAutoriserLog = u"AUTORISERLOGADISTANCE";
constexpr const char16_t* NoeudLogo = u"LOGODEPARTEMENT";
constexpr const char16_t* NoeudUrlImage = u"URLIMAGE";
constexpr const char16_t* NoeudUrlLien = u"URLLIEN";
constexpr const char16_t* NoeudCollectivite = u"COLLECTIVITE";
constexpr const char16_t* NoeudGenre = u"GENRECOLLECTIVITE";
constexpr const char16_t* NoeudBlocs = u"BLOCSLOGADISTANCE";
constexpr const char16_t* NoeudBloc = u"BLOC";

// Looks at direct children only and compares names exactly. With no match it returns an empty
// node, which tests as false, as the loops and conditions of the callers expect.
TNoeudXml FilsNomme(const TNoeudXml& APere, StringView ANom) {
  for (const TNoeudXml& f : APere.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) return f;
  return TNoeudXml();
}

// A fresh child in place of the old one.
TNoeudXml RemplacerFils(TNoeudXml APere, StringView ANom) {
  while (TNoeudXml ancien = FilsNomme(APere, ANom)) APere.RetirerFils(ancien);
  // The loop above removes every child of that name, so a section that held duplicates ends with a
  // single node.
  return TXMLUtils::AjouterNoeudFils(APere, ANom);
}

// The binding's certificate for the address and port: the address's own
// binding first, then the wildcard ones, then any of the port.
TRef<ICertificat> CertificatLiePort(const String& AAdresse, uint16_t APort) {
  // Bindings hold their port as text, so the number is converted once and compared as a string.
  const String port = UIntToStr(APort);
  std::vector<TypeLiaisonCertificat> candidates;
  for (TypeLiaisonCertificat& l : TAdminConfigHttp().ListerLiaisonsCertificats())
    if (l.StrPortTcp == port) candidates.push_back(std::move(l));
  // A lower rank is tried first. The brackets of an IPv6 host are taken off before comparing, so
  // "[::]" counts as the wildcard "::". With an empty AAdresse no binding gets rank 0.
  auto rang = [&](const TypeLiaisonCertificat& L) {
    String hote = L.StrHote;
    if (hote.size() > 2 && hote.front() == u'[' && hote.back() == u']') hote = hote.substr(1, hote.size() - 2);
    if (!AAdresse.empty() && SameText(hote, AAdresse)) return 0;
    if (hote == u"0.0.0.0" || hote == u"::") return 1;
    return 2;
  };
  // The sort is stable, so bindings of equal rank keep the order in which they were listed: ranks
  // 1, 2, 0 are tried as third, first, second.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const TypeLiaisonCertificat& A, const TypeLiaisonCertificat& B) { return rang(A) < rang(B); });
  // A binding that yields no certificate is passed over for the next one; nullptr comes back only
  // when none of the candidates has one.
  for (const TypeLiaisonCertificat& l : candidates)
    if (TRef<ICertificat> c = l.Certificat()) return c;
  return nullptr;
}

// Whether a binding names the port, whatever its address.
bool PortLie(uint16_t APort) {
  // The answer is true even when the binding yields no certificate. Demarrer then stays with the
  // bound certificates and fails rather than turning to the self-signed one.
  const String port = UIntToStr(APort);
  for (const TypeLiaisonCertificat& l : TAdminConfigHttp().ListerLiaisonsCertificats())
    if (l.StrPortTcp == port) return true;
  return false;
}

} // namespace DetailGestionServeurHttp

using namespace DetailGestionServeurHttp;

TRef<IAdministrationJournal> TUtilitaireGestionServeurHttp::InstancierJournalException(const String& AChemin) {
  TRef<IAdministrationJournal> journal(
      Nouveau<TJournalHttpPeriodiqueSimpleJSON>(u"Exceptions", AChemin + u"/Exceptions/.log", true, true, 50, true));
  journal->SetActif(true);
  return journal;
}

TGestionServeurHttp::TGestionServeurHttp(const String& ANom, uint32_t AVerbesAcceptes,
                                         IPersistanceParametresApplicatif* AParametres, const String& ACheminJournaux,
                                         IInterface* AFournisseurAdresses,
                                         IParametresPublicationServeurHttp* APublication,
                                         IListeJournauxHttp* AJournaux, uint8_t AModeJournaux, IAttente* AAttente)
    : FCheminJournaux(ACheminJournaux), FModeJournaux(AModeJournaux), FNom(ANom), FVerbesAcceptes(AVerbesAcceptes),
      FParametres(AParametres), FJournaux(AJournaux), FPublication(APublication),
      FFournisseurAdresses(AFournisseurAdresses), FAttente(AAttente) {
  FAiguilleur = Nouveau<TAiguilleurHttp>();
  FCompresseurs.AjouterCompresseur(Nouveau<TCompresseurGZip>());
  FCompresseurs.AjouterCompresseur(Nouveau<TCompresseurDeflate>());
  FCompresseurs.SetCompressionActive(true);
  // Without a list of journals both references stay empty, which TracerApplication allows for. An
  // "Application" journal already in the list is reused; otherwise one is created under the site's
  // name and added to the list.
  if (FJournaux) {
    FJournalApplication = FJournaux->GetJournal(u"Application");
    if (!FJournalApplication) {
      auto* journal = Nouveau<TJournalHttpPeriodiqueSimple>(
          u"Application", FCheminJournaux + u"/" + FNom + u"/Application/.log", true, true,
          TypeHorodatageJournal::hjDateHeure, false, 50, true, String());
      FJournalApplication = journal;
      journal->SetActif(true);
      FJournaux->AjouterJournal(journal, String());
    }
    FJournalExceptions = FJournaux->GetJournal(u"Exceptions");
  }
  // In the mode without consultation this handler stays null; the methods that use the journal
  // page test for that and do nothing.
  if (FModeJournaux != ModeJournauxSansConsultation)
    FTraitementJournaux = Nouveau<TTraitementRequeteConsultationJournalHttp>();
}

TGestionServeurHttp::~TGestionServeurHttp() {
  FAiguilleur->Vider();
  if (auto* t = GetTraitementJournaux()) t->Vider();
  LibererServeur();
}

// The order matters: DeclarerJournaux fills the list of journal handlers, and LireParametres ends
// by giving each of them its allowed addresses. The server comes last, so no request can reach a
// handler before its filter is set.
void TGestionServeurHttp::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  ChargerProjets();
  InitialiserJournaux(FCheminJournaux + u"/" + FNom);
  DeclarerTraitements();
  DeclarerJournaux();
  LireParametres();
  CreerServeur();
}

TTraitementRequeteConsultationJournalHttp* TGestionServeurHttp::GetTraitementJournaux() const {
  // The cast is unchecked: it holds because the constructor stores this concrete type in the
  // member. A handler of another type put there would make it undefined.
  return static_cast<TTraitementRequeteConsultationJournalHttp*>(FTraitementJournaux.Get());
}

// The name is put in upper case, so a site named "Portail" uses GESTIONSERVEURHTTP_PORTAIL. Two
// sites whose names differ only by case would share one section.
String TGestionServeurHttp::NomSection() const { return u"GESTIONSERVEURHTTP_" + AnsiUpperCase(FNom); }

void TGestionServeurHttp::CreerServeur() {
  // The URL is left empty until Demarrer sets it. The server receives the addresses of
  // FCompresseurs and FJournauxHttp, members of this object, so it must not outlive them; the
  // destructor releases it through LibererServeur.
  FServeur = Nouveau<TServeurConnexionHttp>(String(), FAiguilleur.Get(), &FCompresseurs, &FJournauxHttp,
                                            FContexteTraitement.Get(), FJournalExceptions.Get(), FVerbesAcceptes,
                                            FAttente.Get());
}

void TGestionServeurHttp::LibererServeur() {
  // Calling this again after a release does nothing, since the reference is cleared once the
  // server is closed.
  if (!FServeur) return;
  FServeur->Fermer();
  FServeur = nullptr;
}

bool TGestionServeurHttp::EstActif() { return FServeur && FServeur->GetActif(); }

bool TGestionServeurHttp::GetAutoriserLogADistance() {
  // The stored choice counts only when the journals can be consulted at all. EnregistrerParametres
  // writes the raw field, so the choice survives a run in the mode without consultation.
  return FModeJournaux != ModeJournauxSansConsultation && FAutoriserLogADistance;
}

void TGestionServeurHttp::SetAutoriserLogADistance(bool AAutoriser) {
  // An unchanged value costs neither a write of the settings file nor a new round over the
  // handlers.
  if (AAutoriser == FAutoriserLogADistance) return;
  FAutoriserLogADistance = AAutoriser;
  EnregistrerParametres();
  AppliquerAdressesAutorisees();
}

void TGestionServeurHttp::SetLogoDepartement(const String& AUrlImage, const String& AUrlLien) {
  FUrlImageLogo = AUrlImage;
  FUrlLienLogo = AUrlLien;
  EnregistrerParametres();
}

void TGestionServeurHttp::SetGenreCollectivite(uint32_t AGenre) {
  FGenreCollectivite = AGenre;
  EnregistrerParametres();
}

void TGestionServeurHttp::SetBlocsLogADistance(const TypeBlocsIp& ABlocs) {
  FBlocsLogADistance = ABlocs;
  EnregistrerParametres();
  AppliquerAdressesAutorisees();
}

String TGestionServeurHttp::PrefixeUrl(bool AHttps, const String& AAdresse, uint16_t APort, const String& AChemin) {
  String hote = AAdresse.empty() || AAdresse == u"0.0.0.0" ? String(u"+") : AAdresse;
  // A colon marks an IPv6 address, which needs brackets to keep it apart from the port: "::"
  // becomes "[::]". One already in brackets is left alone.
  if (hote.find(u':') != String::npos && hote.front() != u'[') hote = u"[" + hote + u"]";
  String chemin = AChemin;
  while (!chemin.empty() && chemin.back() == u'/') chemin.pop_back();
  // Whatever slashes the path came with, the result has one in front and one at the end: "app",
  // "/app" and "app//" all end as "/app/", and an empty path or "/" as "/".
  if (!chemin.empty() && chemin.front() != u'/') chemin.insert(chemin.begin(), u'/');
  return Format(u"%0:s://%1:s:%2:d%3:s/",
                {String(AHttps ? u"https" : u"http"), hote, static_cast<int32_t>(APort), chemin});
}

void TGestionServeurHttp::TracerApplication(const String& ATexte) {
  if (FJournalApplication) FJournalApplication->Tracer(ATexte);
}

void TGestionServeurHttp::Demarrer() {
  // A running site keeps its listener: nothing new starts.
  if (EstActif()) return;
  const String erreursProjets = MessageErreursChargementProjets();
  // Projects that failed to load are reported, but the start goes on with the others.
  if (!erreursProjets.empty()) SignalerErreur(Res(RS_PublicationImpossible), erreursProjets);
  try {
    AvantDemarrage();
    bool https = false;
    uint16_t port = 0;
    String adresse, chemin, texte, machine;
    // The parameters are read at each start, after AvantDemarrage, so a new port or address takes
    // effect the next time the site is started.
    FPublication->GetParametres(https, port, adresse, chemin, texte, machine);
    // Reset first, so that a restart with a bound certificate, or without HTTPS, does not keep the
    // mark of an earlier start.
    FCertificatAutoSigneUtilise = false;
    if (https) {
      TRef<ICertificat> certificat;
      // The self-signed certificate needs both a file name set and a port without any binding; a
      // single binding on the port is enough to rule it out.
      if (!FFichierCertificatAutoSigne.empty() && !PortLie(port)) {
        // Nothing bound to the port: the self-signed certificate, said so.
        certificat = CertificatServeurAutoSigne(FFichierCertificatAutoSigne, FNomHoteCertificatAutoSigne);
        FCertificatAutoSigneUtilise = true;
        TracerApplication(Format(Res(RS_CertificatAutoSigneUtilise_DS),
                                 {static_cast<int32_t>(port), FFichierCertificatAutoSigne}));
      } else {
        // A bound certificate must be one a server can show.
        TAdminConfigHttp().VerifierLiaisonsCertificatsAveclePort(port);
        certificat = CertificatLiePort(adresse, port);
      }
      // The exception is caught below, so a missing certificate ends as a journal line and a
      // signalled error, with the server left inactive.
      if (!certificat) throw Exception(Res(RS_AucuneLiaison_D), {static_cast<int32_t>(port)});
      FServeur->SetCertificat(certificat.Get());
    }
    const String prefixe = PrefixeUrl(https, adresse, port, chemin);
    FServeur->SetUrl(prefixe);
    TypePrefixeUrlHttp lu;
    TypePrefixeUrlHttp::Lire(prefixe, lu);
    // The base path loses its last slash: "/app/" gives "/app", while "/" alone gives an empty
    // base, which LongueurBaseCorrespondante matches with any path at length 0.
    FServeur->SetCheminBase(lu.Chemin.size() > 1 ? lu.Chemin.substr(0, lu.Chemin.size() - 1) : String());
    // Activation comes after the other settings because it compares the URL with those of the
    // sites already listening. On a match this site becomes a guest of that listener and opens
    // none of its own.
    FServeur->SetActif(true);
    TracerApplication(Format(Res(RS_DemarrageServeurHttp_S), {FNom}));
  } catch (const Exception& e) {
    TracerApplication(Format(Res(RS_ErreurDemarrageServeurHttp_SS), {FNom, e.Message()}));
    SignalerErreur(Res(RS_PublicationImpossible), e.Message());
  } catch (const std::exception& e) {
    TracerApplication(Format(Res(RS_ErreurDemarrageServeurHttp_SS), {FNom, MessageException(e)}));
    SignalerErreur(Res(RS_PublicationImpossible), MessageException(e));
  }
}

void TGestionServeurHttp::Arreter(bool AFinal) {
  // Each stage catches its own exceptions so that a failure does not keep the next from running.
  // The projects are stopped even when the server was not active.
  if (EstActif()) {
    TracerApplication(Format(Res(RS_ArretServeurHttp_S), {FNom}));
    try {
      // If other sites are guests of this one's listener, the call also restarts them: the first
      // to succeed takes the port over.
      FServeur->SetActif(false);
    } catch (const Exception& e) {
      TracerApplication(Format(Res(RS_ExceptionArretServeurHttp_SS), {String(e.ClassName()), e.Message()}));
    }
  }
  try {
    ArreterProjets();
  } catch (const Exception& e) {
    TracerApplication(Format(Res(RS_ExceptionArretConteneurProjets_SS), {String(e.ClassName()), e.Message()}));
  }
  if (AFinal) {
    // The links are dropped only on a final stop, once the listener has been told to stop; after
    // an ordinary stop they stay for the next Demarrer.
    FAiguilleur->Vider();
    ApresArretDefinitif();
  }
}

void TGestionServeurHttp::DeclarerJournaux() {
  TTraitementRequeteConsultationJournalHttp* consultation = GetTraitementJournaux();
  if (!consultation) return;
  // Journals hold addresses, logins and exception texts: the page filters
  // its clients whatever the site.
  consultation->SetFiltrageIp(true);
  // The site's own journals, which the page lists first: without them it has
  // nothing to show and answers that it is not there.
  if (FJournaux && consultation->GetListe().empty())
    consultation->AjouterJournauxServeur(FNom, FJournaux.Get(), nullptr, nullptr, nullptr, nullptr);
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"log.html", consultation);
  // Each of these pages has its own URL and can be asked for without passing through log.html, so
  // each needs its own filter. The Id keeps the names apart: an Id of "2" gives "Test2.html". A
  // handler that does not exist gets no link.
  for (const TypeJournauxServeur& r : consultation->GetListe()) {
    auto lien = [&](const TRef<ITraitementRequeteHttp>& ATraitement, const String& AUrl) {
      if (!ATraitement) return;
      ATraitement->SetFiltrageIp(true);
      FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, AUrl, ATraitement.Get());
    };
    lien(r.TraitementConnexionEnCours, u"ConnexionEnCours" + r.Id + u".html");
    lien(r.TraitementBlackListEnCours, u"BlacklistEnCours" + r.Id + u".html");
    lien(r.TraitementTest, u"Test" + r.Id + u".html");
    lien(r.TraitementDiagnosticCAS, u"diagnosticCAS" + r.Id + u".xml");
  }
}

// The local loop is always allowed. The stored blocks are added only while remote access is on, so
// switching it off keeps them in the settings but without effect.
TypeBlocsIp TGestionServeurHttp::AdressesAutoriseesJournaux() {
  TypePlagesIp plages;
  for (const TypeBlocIp& b : TTraitementRequeteConsultationJournalHttp::BlocsBoucleLocale())
    AjouterPlageIp(plages, b.Plage);
  if (GetAutoriserLogADistance())
    for (const TypeBlocIp& b : FBlocsLogADistance) AjouterPlageIp(plages, b.Plage);
  return PlagesVersBlocs(plages);
}

// The handlers are given a finished list and do not consult the settings themselves, so this must
// run after each change to the remote access choice or to its blocks.
void TGestionServeurHttp::AppliquerAdressesAutorisees() {
  TTraitementRequeteConsultationJournalHttp* consultation = GetTraitementJournaux();
  if (!consultation) return;
  const TypeBlocsIp blocs = AdressesAutoriseesJournaux();
  consultation->SetBlocsIpAutorises(blocs);
  for (const TypeJournauxServeur& r : consultation->GetListe())
    for (const TRef<ITraitementRequeteHttp>& t : r.GetTraitements()) t->SetBlocsIpAutorises(blocs);
}

void TGestionServeurHttp::LireParametres() {
  TNoeudXml section;
  bool partage = false;
  int32_t version = 0;
  if (FParametres && FParametres->AtteindreNoeud(NomSection(), section, partage, version)) {
    if (partage) {
      // A shared model is never taken over: the site's own section starts
      // from the defaults.
      EnregistrerParametres();
    } else if (version == VersionSection) {
      // A missing node leaves the field as it was, while a text that is no number reads as 0,
      // which keeps remote access off.
      if (TNoeudXml n = TXMLUtils::NoeudXPath(section, String(NoeudOptions) + u"/" + NoeudAutoriserLog))
        FAutoriserLogADistance = StrToIntDef(Trim(n.Texte()), 0) != 0;
      if (TNoeudXml n = TXMLUtils::NoeudXPath(section, String(NoeudLogo) + u"/" + NoeudUrlImage))
        FUrlImageLogo = n.Texte();
      if (TNoeudXml n = TXMLUtils::NoeudXPath(section, String(NoeudLogo) + u"/" + NoeudUrlLien))
        FUrlLienLogo = n.Texte();
      if (TNoeudXml n = TXMLUtils::NoeudXPath(section, String(NoeudCollectivite) + u"/" + NoeudGenre))
        FGenreCollectivite = static_cast<uint32_t>(StrToIntDef(Trim(n.Texte()), 0));
      if (TNoeudXml blocs = FilsNomme(section, NoeudBlocs)) {
        // The stored list replaces the one in memory instead of adding to it.
        FBlocsLogADistance.clear();
        for (const TNoeudXml& b : blocs.Fils()) {
          TypeBlocIp bloc;
          // A block that does not read is left out rather than widening.
          if (b.Genre() == TypeNoeudXml::nxElement && b.Nom() == NoeudBloc && TryChaineVersBlocIp(Trim(b.Texte()), bloc))
            FBlocsLogADistance.push_back(bloc);
        }
      }
    }
  }
  // Run in every case, even without stored settings, because the handlers already filter and need
  // at least the local loop.
  AppliquerAdressesAutorisees();
}

void TGestionServeurHttp::EnregistrerParametres() {
  // Without a settings store the setters still work, but their values last only as long as this
  // object.
  if (!FParametres) return;
  TNoeudXml section = FParametres->AjouterNoeud(NomSection(), VersionSection, false);
  TXMLUtils::AjouterNoeudTexte(RemplacerFils(section, NoeudOptions), NoeudAutoriserLog,
                               FAutoriserLogADistance ? u"1" : u"0");
  // Both addresses of the logo go under one fresh node; replacing it a second time for the link
  // would lose the image.
  TNoeudXml logo = RemplacerFils(section, NoeudLogo);
  TXMLUtils::AjouterNoeudTexte(logo, NoeudUrlImage, FUrlImageLogo);
  TXMLUtils::AjouterNoeudTexte(logo, NoeudUrlLien, FUrlLienLogo);
  TXMLUtils::AjouterNoeudCard(RemplacerFils(section, NoeudCollectivite), NoeudGenre, FGenreCollectivite);
  while (TNoeudXml ancien = FilsNomme(section, NoeudBlocs)) section.RetirerFils(ancien);
  // The old blocks were removed just above whatever the new list holds, so that clearing the list
  // does not let former addresses back in at the next reading.
  if (!FBlocsLogADistance.empty()) {
    TNoeudXml blocs = TXMLUtils::AjouterNoeudFils(section, NoeudBlocs);
    for (const TypeBlocIp& b : FBlocsLogADistance) TXMLUtils::AjouterNoeudTexte(blocs, NoeudBloc, BlocIpVersChaine(b));
  }
  FParametres->EcrireFichier();
}

} // namespace Quorlin
